#pragma once

#include "core/PropietarioFilas.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace db {
class Connection;
}

// The flock valued as biological assets, one row per animal and month
// (table AnimalValorizacion, synchronised as catalogue 13).
//
// A month's run values every animal whose stay holds the month's end: the
// growing categories take their share of the month's Capitalizacion amount
// ("C"), categories 9 and 10 (a female that has calved, a breeding male) are
// depreciated in a straight line towards the salvage value ("D"). The run
// reads the flock in a few statements and writes its rows in one
// transaction; a month run again keeps each row's key, GUID and Creado.
class CAnimalValorizacion {
public:
    explicit CAnimalValorizacion(db::Connection& c) : m_c(c) {}

    // One computed row of a month.
    struct Fila {
        qint32 idAnimal = 0;
        qint32 idCategoria = 0;
        int edad = 0;  // whole months at the month's end
        double valorAnterior = 0;
        double valor = 0;
        QString proceso;  // "C" or "D"
    };

    // The month's end and the previous month's end.
    static QDate FinDeMes(int anio, int mes);
    static QDate FinDeMesAnterior(int anio, int mes);

    // The rows a run of that month would store, in IDAnimal order; reads
    // only. An animal whose category is outside 1 to 10, and a month's
    // amount without its value, go to the central handler: going on leaves
    // them out, anything else gives false. False with Error() too when
    // salvage settings are missing with animals to depreciate. Throws
    // db::Error when a read fails.
    bool Calcular(int anio, int mes, std::vector<Fila>& filas);

    // Computes and stores the month in one transaction. A failed read or
    // write goes to the central handler (nothing written unless a retry
    // succeeds); false after a refusal, a failure, or a step passed over on
    // the handler's word (the rest of the month is then written).
    bool GenerarValorizacion(int anio, int mes);

    // The latest valued month (highest year, then its highest month); 0 and
    // 0 for an empty table. A failed read goes to the central handler (a
    // retry reads again); past it 0 and 0 with Error() set.
    std::pair<int, int> ObtenerUltimaValorizacion();

    // Deletes the latest valued month, each row's tombstone first, in one
    // transaction. False when there was nothing to delete or it failed; a
    // failure goes to the central handler (a retry deletes again), with
    // Error() set and nothing deleted.
    bool EliminarUltimaValorizacion();

    // The creation time of the animal's latest valuation in the table's
    // latest year (null when it has none there). Throws db::Error.
    QVariant ObtenerFechaUltimaValorizacion(qint32 idAnimal);

    // The rows written by the last run (inserted plus updated).
    int FilasEscritas() const { return m_escritas; }
    const QString& Error() const { return m_error; }

    // The rows of the entry window's "Valorizacion" tab: one row per
    // animal, year and month.
    class Filas : public PropietarioFilas {
    public:
        Filas();

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

private:
    std::pair<int, int> UltimaLeida();  // throws db::Error
    db::Connection& m_c;
    QString m_error;
    int m_escritas = 0;
    bool m_fallo = false;  // a step of the run failed and was passed over
};
