#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

namespace basListados::inline camino { struct EstadoListado; }

// What the period and paddock dialogs of the field and accounting listings
// decide, apart from their windows: the proposed and stored dates, the
// lists they offer and the id lists they hand the listing road.
namespace basListados::inline camino {

// The accounting period dialog (listings 85 and 88).
// The date it proposes: the last day of the current month.
QDate FechaPropuestaContable(const QDate& hoy);
// The period's end for a chosen date: the first day of the next month.
QDate FinPeriodoContable(const QDate& elegida);
// Accepting: FechasListados gets (end, 1 January 1950, end); the filter,
// alternate identification and spreadsheet options are set. False after a
// failure (reported); nothing is set then.
bool AceptarPeriodoContable(EstadoListado& e, const QDate& elegida, bool verFiltro, bool identAlterna);

// An entry of a dialog's list: its text and the number it stands for.
struct ElementoFiltro {
    qint32 id = 0;
    QString texto;
};
// The active paddocks by name, each pair once (the tree's root too).
QList<ElementoFiltro> PotrerosActivos(db::Connection& c);
// Every labour by description, each pair once.
QList<ElementoFiltro> LaboresFiltro(db::Connection& c);

// Numbers as the road takes them: each between apostrophes, joined by
// ", " ("'12', '15'"); empty for none.
QString ListaIds(const QList<qint32>& ids);

// The pasture-analysis filter: its dates when it opens (a month back to
// today), the paddocks ticked on Aceptar, and the paddock the paddock map's
// chooser hands it (that path shows the dates only and returns that paddock).
struct FiltroAnalisis {
    QDate inicio;
    QDate fin;
    // In: the ids ticked at opening ("15", the chooser's paddock); out,
    // after Aceptar: "'12', '15'". Cancelar leaves it as it was.
    QString idPotreros;
    std::optional<qint32> soloPotrero; // the chooser's paddock
};
FiltroAnalisis& filtroAnalisis();
// Accepting: stores (end, start, end) and the ticked paddocks; with the
// chooser's paddock, that one. False after a failure (reported).
bool AceptarFiltroAnalisis(FiltroAnalisis& f, const QDate& inicio, const QDate& fin, const QList<qint32>& marcados);

// The labours filter: today to a month ahead; accepting stores (end,
// start, end) and returns the chosen paddocks and labours as lists.
bool AceptarFiltroLabores(const QDate& inicio, const QDate& fin, const QList<qint32>& potreros,
                          const QList<qint32>& labores, QString* idPotreros, QString* idLabores);

}  // namespace basListados::camino
