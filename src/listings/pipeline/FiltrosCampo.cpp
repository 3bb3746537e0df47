/*
 * Turns the choices of the accounting, analysis and labour filters into saved dates and quoted id
 * lists. Each accept function checks its dates, saves them through basFunciones, and only then
 * changes the state or outputs its caller reads, so a false return leaves those as they were. The
 * paddock and labour choices are read from the farm's tables.
 */
#include "listings/pipeline/FiltrosCampo.h"

#include "core/AtraparErrores.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "listings/pipeline/EstadoListado.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace basListados::inline camino {

// Goes to the next month's first day and back one, so month lengths and leap years take care of
// themselves: 15 February 2024 gives 29 February.
QDate FechaPropuestaContable(const QDate& hoy) { return QDate(hoy.year(), hoy.month(), 1).addMonths(1).addDays(-1); }

// Gives the first day of the month after the chosen one: 31 January 2024 clamps to 29 February,
// then becomes 1 February.
QDate FinPeriodoContable(const QDate& elegida)
{
    const QDate siguiente = elegida.addMonths(1);  // the day clamped to the new month's length
    return QDate(siguiente.year(), siguiente.month(), 1);
}

bool AceptarPeriodoContable(EstadoListado& e, const QDate& elegida, bool verFiltro, bool identAlterna)
{
    if (!elegida.isValid())
        return false;
    const QDate fin = FinPeriodoContable(elegida);
    // The dialog's own trap: a retry saves again, going on keeps the period
    // held before and closes the dialog, leaving keeps it open.
    if (!AtraparErrores(u"cmdAceptar_Click"_s, u"frmPeriodoProyContab"_s,
                        [&] { basFunciones::EscribirFechasListados(fin, QDate(1950, 1, 1), fin); })
             .siguio())
        return false;
    // Also reached when the save failed and the user went on: these choices then apply over the
    // period held before.
    e.bVerFiltro = verFiltro;
    if (!verFiltro)
        e.sTituloListado.clear();
    e.MostrarIdentAlterna = identAlterna;
    e.bUsarExcel = false;
    return true;
}

namespace {

// The query must give the id first and the name second; its ORDER BY sets the list's order.
QList<ElementoFiltro> lista(db::Connection& c, const QString& sql)
{
    QList<ElementoFiltro> r;
    db::Statement st = c.prepare(sql);
    while (st.next())
        r.append({st.value(0).toInt(), st.value(1).toString()});
    return r;
}

}  // namespace

QList<ElementoFiltro> PotrerosActivos(db::Connection& c)
{
    // Every active paddock, the tree's root (0, "Todos los potreros") too.
    return lista(c, u"SELECT DISTINCT IDPotrero, Nombre FROM Potreros WHERE Activo = -1 "
                    "ORDER BY Nombre COLLATE NOCASE_ES, IDPotrero"_s);
}

QList<ElementoFiltro> LaboresFiltro(db::Connection& c)
{
    return lista(c, u"SELECT DISTINCT IDLabor, Descripcion FROM ListaLabores "
                    "ORDER BY Descripcion COLLATE NOCASE_ES, IDLabor"_s);
}

QString ListaIds(const QList<qint32>& ids)
{
    // Ids 3 and 12 give '3', '12'; no ids give an empty string.
    QStringList t;
    for (qint32 id : ids)
        t << u"'%1'"_s.arg(id);
    return t.join(u", "_s);
}


FiltroAnalisis& filtroAnalisis()
{
    static FiltroAnalisis f;
    return f;
}

bool AceptarFiltroAnalisis(FiltroAnalisis& f, const QDate& inicio, const QDate& fin, const QList<qint32>& marcados)
{
    if (!inicio.isValid() || !fin.isValid())
        return false;
    if (!basFunciones::GuardarFechasListados(fin, inicio, fin))
        return false;
    f.inicio = inicio;
    f.fin = fin;
    // A paddock set in soloPotrero overrides the ticked ones.
    f.idPotreros = f.soloPotrero ? ListaIds({*f.soloPotrero}) : ListaIds(marcados);
    return true;
}

bool AceptarFiltroLabores(const QDate& inicio, const QDate& fin, const QList<qint32>& potreros,
                          const QList<qint32>& labores, QString* idPotreros, QString* idLabores)
{
    if (!inicio.isValid() || !fin.isValid())
        return false;
    if (!basFunciones::GuardarFechasListados(fin, inicio, fin))
        return false;
    *idPotreros = ListaIds(potreros);
    *idLabores = ListaIds(labores);
    return true;
}

}  // namespace basListados::camino
