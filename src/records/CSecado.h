#pragma once

#include "core/EscritorTabla.h"
#include "records/FilasEvento.h"

#include "records/RegistroComun.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace db {
class Connection;
}

// One drying-off of one female (Secado, keyed by female and day): at most one
// per lactation, with the lactation's length in days. The object reads and
// writes the file of the connection it is built on, so a caller's
// transaction covers its checks and its save.
class CSecado {
public:
    // The rows of Secado a grid saves through this owner: an animal and a date up to today.
    class Filas : public FilasEvento {
    public:
        Filas() : FilasEvento(QStringLiteral("Secado")) {}
    };

    // A row brought whole from another farm file (its columns as the
    // caller mapped them to this file's animals). Returns the row's key.
    static qint64 InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas);
    explicit CSecado(db::Connection& c);

    qint32 IDAnimal = 0;
    QString Fecha;
    qint16 DiasLactancia = 0;
    QString Modificado;
    QString Creado;
    QString GuidSecado;
    // Messages accumulate across calls on one object.
    QString Error;

    // True when the read ran, whether or not the day had a drying-off;
    // false when it failed (the handler told). A check whose reads failed
    // refuses the drying-off.
    bool Init(qint32 idAnimal, const QString& fecha);
    // True once a read of this object has failed.
    bool LecturaFallida() const { return m_lectura.Fallo(); }
    bool ValidarDatos();
    bool ValidarSecado();
    qint16 ObtenerDiasLactancia(qint32 idAnimal, const QString& fecha);
    bool Guardar();
    QDate ObtenerFechaSecadoPorFecha(qint32 idAnimal, const QString& fecha);
    // Projected calving less 60 days, in the short form; "" without one.
    QString ObtenerFechaProyectadaSecado(qint32 idAnimal, const QString& fecha);

    // Writes of the entry rules
    // The female's drying-off of the day when the day has none. True when a
    // row was written. Without days in milk the column keeps its default.
    static bool AgregarDelDia(db::Connection& c, qint32 idAnimal, const QDate& fecha, std::optional<int> diasLactancia);

    // The animal's rows dated on `desde` or later go, each tombstone first.
    // On the caller's connection; throws db::Error.
    static void BorrarDesde(db::Connection& c, qint32 idAnimal, const QDate& desde);

    // One row by its key (rowid): the given columns corrected, stamped.
    static void Corregir(db::Connection& c, qint64 clave, const EscritorTabla::Valores& columnas);
    // One row by its key goes, its tombstone first.
    static void BorrarFila(db::Connection& c, qint64 clave);

private:
    std::shared_ptr<db::Connection> m_c;
    registro::Lectura m_lectura;
};
