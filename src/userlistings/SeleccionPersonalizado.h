#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <memory>

namespace db {
class Connection;
}

// The criteria of Filtro judged for the whole flock at once. Each kind, in
// the fixed order, reads what it needs for every animal in one or two
// statements and keeps the rows of Incluidos whose animal's result differs
// from the inversion box; a failed read fails the animals of that kind.
namespace personalizado {

struct OpcionesSeleccion {
    bool verFiltro = true;
    bool invertir = false;
    // The coded listing being run (its paddock rule); 0 for the farmer's
    // own listings and reports.
    int codigoListado = 0;
};

// Incluidos rebuilt from Personalizado's rows and narrowed by Filtro; the
// in-vitro, treatment and paddock kinds cut Personalizado in the same
// transaction. False after a failure (reported): the tables then stay as
// they were.
bool GenerarSeleccionados(const std::shared_ptr<db::Connection>& c, const OpcionesSeleccion& o);

// Days of gestation at the date for every animal, by its latest pregnancy
// check since its latest calving (the check's days plus the days since it);
// 0 without one.
QHash<qint32, double> DiasGestacionPorPalpacion(db::Connection& c, const QDate& fecha);
// Days from the latest service up to the date: -1 males and animals without
// sex, 0 without a service or with a calving after it.
QHash<qint32, double> DiasUltimoServicio(db::Connection& c, const QDate& fecha);

// The whole-flock readings of the listings' selection (basListados'
// TextosIdentidad, EstadosReproductivos, LactantesSecas) for the animals of
// a key table (column id) only, each looked up by its own rows; the
// lactation state reads "-" for an animal without calving.
QHash<qint32, QString> TextosIdentidad(db::Connection& c, const QString& item, const QString& claves);
QHash<qint32, QString> EstadosReproductivos(db::Connection& c, const QDate& proyeccion, const QString& claves);
QHash<qint32, QString> LactantesSecas(db::Connection& c, const QDate& proyeccion, const QString& claves);
// The same for basListados' UltimosPesos, EdadesMeses, DiasAbiertosAnimales.
QHash<qint32, double> UltimosPesos(db::Connection& c, const QDate& fecha, const QString& claves);
QHash<qint32, double> EdadesMeses(db::Connection& c, const QDate& proyeccion, const QString& claves);
QHash<qint32, double> DiasAbiertosAnimales(db::Connection& c, const QDate& fecha, const QString& claves);

}  // namespace personalizado
