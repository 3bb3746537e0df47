#pragma once

#include "core/PropietarioFilas.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace db {
class Connection;
}

// The amount capitalised into the growing animals of one category in one
// month (table Capitalizacion, synchronised as catalogue 18). Category 0
// stands for all the growing categories together. One row per category,
// year and month: a save of a stored triple updates its row.
class CCapitalizacion {
public:
    explicit CCapitalizacion(db::Connection& c) : m_c(c) {}

    // Loads the row of that number; false when none has it. A failed read goes
    // to the central handler (module CCapitalizacion) and loads nothing.
    bool Init(qint64 idCapitalizacion);
    // Loads the row of that category, year and month; false when there is none.
    bool BuscarExistente(qint32 idCategoria, int anio, int mes);
    // Loads one of the rows of that year and month; false when there is none.
    bool BuscarPorAnioMes(int anio, int mes);

    // Stores the object as the row of its category, year and month: the
    // stored row updated, else a new one inserted (its key from the insert).
    // A failure goes to the central handler; false when it said to leave.
    bool Guardar();

    qint64 IDCapitalizacion() const { return m_id; }
    qint32 IDCategoria() const { return m_categoria; }
    void setIDCategoria(qint32 v) { m_categoria = v; }
    int Anio() const { return m_anio; }
    void setAnio(int v) { m_anio = v; }
    int Mes() const { return m_mes; }
    void setMes(int v) { m_mes = v; }
    double Valor() const { return m_valor; }
    void setValor(double v) { m_valor = v; }
    QString GuidCapitalizacion() const { return m_guid; }
    QString Creado() const { return m_creado; }
    QString Modificado() const { return m_modificado; }

    // The rows of the entry window's "Capitalización" tab: a category, a
    // year and a month 1 to 12, once each.
    class Filas : public PropietarioFilas {
    public:
        Filas();

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

private:
    bool cargar(const QString& procedimiento, const QString& donde, const QVariantList& params);

    db::Connection& m_c;
    qint64 m_id = 0;
    qint32 m_categoria = 0;
    int m_anio = 0;
    int m_mes = 0;
    double m_valor = 0;
    QString m_guid;
    QString m_creado;
    QString m_modificado;
};
