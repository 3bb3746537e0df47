/*
 * Computes medians in memory; the work-table routines load their column into a vector and end in
 * the same function, so both ways treat even and empty sets alike. The tables must exist before
 * use, and reading leaves their rows in place, so a table has to be emptied before the next set of
 * values.
 */
#include "reports/Medianas.h"

#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace Medianas {

double Mediana(std::vector<double> valores) { return basFunciones::fncMedianaCollection(std::move(valores)); }

void CrearTemporales(db::Connection& c)
{
    // An existing table keeps its rows: creating is no substitute for emptying.
    c.execute(u"CREATE TABLE IF NOT EXISTS tempmediana (valor REAL)"_s);
    c.execute(u"CREATE TABLE IF NOT EXISTS tempmediana1 (valor REAL)"_s);
}

void BorrarTemporal(db::Connection& c) { c.execute(u"DELETE FROM tempmediana"_s); }
void BorrarTemporal1(db::Connection& c) { c.execute(u"DELETE FROM tempmediana1"_s); }

void IngresarDatoMediana(db::Connection& c, double valor)
{
    c.execute(u"INSERT INTO tempmediana (valor) VALUES (?)"_s, {valor});
}

namespace {
double medianaDe(db::Connection& c, const QString& tabla)
{
    std::vector<double> v;
    // A table name cannot be a bound parameter, so it goes into the text; the callers here pass
    // fixed names. Null values are left out and do not count as 0.
    db::Statement st = c.prepare(u"SELECT valor FROM %1 WHERE valor IS NOT NULL ORDER BY valor"_s.arg(tabla));
    while (st.next())
        v.push_back(st.value(0).toDouble());
    return Mediana(std::move(v));
}
}  // namespace

double MedianaTemporal(db::Connection& c) { return medianaDe(c, u"tempmediana"_s); }
double MedianaTemporal1(db::Connection& c) { return medianaDe(c, u"tempmediana1"_s); }

}  // namespace Medianas
