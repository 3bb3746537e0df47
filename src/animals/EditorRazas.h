#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <array>

namespace db {
class Connection;
}

// The breed composition dialog without its widgets: four rows of breed,
// numerator and denominator (texts as typed), the breed list shared by the
// rows, the checks of acceptance and the pending composition it leaves.
//
// A row's selection is a position in Razas(): -1 none, 0 "(Ninguna)",
// then the breeds. Choosing in rows 2 to 4 (by the user or by the checks)
// copies row 1's denominator text into the row.
class EditorRazas {
public:
    struct Fila {
        int seleccion = -1;
        QString num;
        QString den;
    };

    // Kept from one showing to the next, as callers expect.
    double Animal = 0;
    QString txtNombre;
    QString txtNumero;

    // (IDRaza, Nombre); position 0 is "(Ninguna)" with 0.
    const QList<QPair<qint64, QString>>& Razas() const { return m_razas; }
    const Fila& fila(int k) const { return m_filas[size_t(k - 1)]; }  // k = 1..4
    void setNumerador(int k, const QString& t) { m_filas[size_t(k - 1)].num = t; }
    void setDenominador(int k, const QString& t) { m_filas[size_t(k - 1)].den = t; }
    void Seleccionar(int k, int posicion);

    // A new showing: rows emptied, list rebuilt; the stored composition of
    // Animal is shown only while TextoRazaActual holds text.
    void Cargar();

    // "Crear": adds the breed as typed and appends it to the list. False
    // with the message shown when a box is blank (focus: 1 name, 2 short name).
    bool CrearRaza(const QString& nombre, const QString& abreviacion, int* foco = nullptr);
    // The one insert of a new breed, on the caller's connection; its number
    // from the insert. Throws db::Error.
    static qint64 Insertar(db::Connection& c, const QString& nombre, const QString& abreviacion);

    // "&Aceptar": the checks in order; the first failure shows its message
    // and answers false (FilaFoco() names the numerator to focus, 0 none).
    // On success the composition is pending for Animal and strRazaN holds
    // its text.
    bool Aceptar();
    int FilaFoco() const { return m_filaFoco; }

    // The composition text of the rows (full breed names).
    QString CalcularRaza() const;

private:
    QList<QPair<qint64, QString>> m_razas;
    std::array<Fila, 4> m_filas;
    int m_filaFoco = 0;
};
