/*
 * Lets the user pick animals among those staying in a paddock on one day. The stays are copied
 * into a work table, GeneraTabla is run on it, the criteria wizard narrows the choice, and the
 * animals left in Personalizado are read back. The order matters, as each stage works on what the
 * one before it left, and a stage that fails or is cancelled ends the run with nullopt. An empty
 * list is a different answer: the run went through and no animal was left.
 */
#include "listings/pipeline/CriteriosPotrero.h"

#include "core/AtraparErrores.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/SchemaObjects.h"
#include "core/db/Statement.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/basListados.h"

using namespace Qt::StringLiterals;

namespace basListados::inline camino {

std::optional<QList<qint64>> FiltrarAnimalesPotrero(qint32 potrero, const QDate& dia)
{
    EstadoListado& e = estadoListado();
    e.bListadoCancelado = false;
    auto c = basFunciones::ConexionFinca();
    if (!basFunciones::GuardarFechasListados(dia, QDate(1950, 1, 1), dia))
        return std::nullopt;
    e.bGenerandoListado = true;
    e.bVerFiltro = true;
    // Lowers the flag on every way out, the early returns below included.
    struct Fin {
        EstadoListado& e;
        ~Fin() { e.bGenerandoListado = false; }
    } fin{e};
    // The command's steps: 5 the old table dropped, 6 the day's stays
    // copied, 9 the included animals read.
    Trampa trampa(5);
    const bool tabla = AtraparErrores(u"mnuFiltroPotrero_Click"_s, u"frmPopup"_s, [&] {
        trampa.paso = 5;
        db::Transaction t(c, db::Durability::WorkTables);
        db::dropWorkTable(*c, u"tmpPastoreo"_s);
        trampa.paso = 6;
        c->execute(u"CREATE TABLE tmpPastoreo (animal INTEGER, IDPotrero INTEGER, FechaEntrada DATETIME, FechaSalida DATETIME)"_s);
        // The stays at or under the paddock (any of the four levels) that
        // cover the day: entered by it, not left before the day after.
        db::Statement ins = c->prepare(
            u"INSERT INTO tmpPastoreo (animal, IDPotrero, FechaEntrada, FechaSalida) "
            u"SELECT IDAnimal, IDPotrero, FechaEntrada, FechaSalida FROM cns_PastoreoGalpon "
            u"WHERE (IDJaula = ?1 OR IDCorral = ?1 OR IDGalpon = ?1 OR IDGranja = ?1) AND FechaEntrada < ?2 "
            u"AND (FechaSalida IS NULL OR FechaSalida >= ?2) ORDER BY Nombre, IDAnimal"_s);
        ins.bind(1, potrero);
        // With 2024-03-05 the bound value is 2024-03-06: a stay entered on the 5th is below it and
        // counts, one left on the 5th is below it too and drops out.
        ins.bind(2, dia.addDays(1));
        ins.run();
        t.commit();
    }, trampa);
    if (!tabla || !GeneraTabla(c, u"tmpPastoreo"_s))
        return std::nullopt;
    // With no windows to ask through, the run counts as cancelled.
    if (IVentanasListado* v = ventanas())
        v->AsistenteCriterios(e);
    else
        e.bListadoCancelado = true;
    if (e.bListadoCancelado)
        return std::nullopt;
    QList<qint64> incluidos;
    const bool leido = AtraparErrores(u"mnuFiltroPotrero_Click"_s, u"frmPopup"_s, [&] {
        incluidos.clear();
        db::Statement st = c->prepare(u"SELECT DISTINCT CAST(Animal AS INTEGER) FROM Personalizado"_s);
        while (st.next())
            incluidos << st.value(0).toLongLong();
    }, 9);
    if (!leido)
        return std::nullopt;
    return incluidos;
}

}  // namespace basListados::camino
