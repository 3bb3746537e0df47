#pragma once

#include "core/AtraparErrores.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace db {
class Connection;
}

// The criteria with which listings and reports choose their animals, in the
// work table Filtro, and the one writer of that table. The criteria wizard
// prepares Filtro when it opens and adds or removes single rows while the
// user ticks; the paddock map leaves predefined criteria and a period here,
// which every wizard or direct listing writes again until LimpiarFiltros.
// Values are always bound, never spliced into a statement.
namespace basReportes {

inline constexpr int kCualitativo = 1;
inline constexpr int kCuantitativo = 2;

// One predefined criterion.
struct CriterioFiltro {
    QString Subsistema;
    QString Item;
    QVariant Valor;  // written as its text
    qint16 Tipo = kCualitativo;
};

// The predefined period: start and end (the end is also the projection).
extern QDate FechaInicialFiltro;
extern QDate FechaFinalFiltro;

// Drops and recreates Filtro empty (the one place that creates it). False
// after a failure (reported).
bool BorrarFiltro(db::Connection& c);
// The same, a failure reported under the caller's trap (a report command
// empties the table as one of its own steps).
bool BorrarFiltro(db::Connection& c, const QString& procedimiento, const QString& modulo, int paso);
// The same, telling how the step ended: a window's opening goes on past it
// or ends there, as the handler said.
ResultadoPaso RehacerFiltro(db::Connection& c, const QString& procedimiento, const QString& modulo, int paso);

// Empties the predefined list and recreates Filtro empty; the dates stay.
bool LimpiarFiltros();
// Appends a copy of the criterion to the predefined list.
void AgregarFiltro(const CriterioFiltro& criterio);
const QList<CriterioFiltro>& FiltrosPredefinidos();

// The criteria set on Filtro: opened (Filtro made when missing) and closed.
// Closing never fails.
bool AbrirFiltro();
void CerrarFiltro();
bool FiltroAbierto();

// Writes the predefined criteria into Filtro and the predefined period into
// FechasListados; nothing when the list is empty.
bool CrearFiltrosPredefinidos();

// At the wizard's load: copies the three values, then IniciarFiltro,
// AbrirFiltro and CrearFiltrosPredefinidos, in that order.
bool ConfigurarFiltroInforme(bool cargarFiltro, bool guardarFiltro, qint32 idFiltroPersonalizado);

// Adds the row unless an equal one exists; removes one equal row. False
// after a failure (reported).
// A failure goes under the routine's name of `modulo` (this module's when empty):
// a window whose own routine writes the row passes its name.
bool AgregarCriterio(const QString& subsistema, const QString& item, const QString& valor, int tipo,
                     const QString& modulo = {});
bool QuitarCriterio(const QString& subsistema, const QString& item, const QString& valor, int tipo,
                    const QString& modulo = {});
// Removes every row of that subsystem, item and type, whatever its value.
// False after a failure (reported).
bool EliminarCriterio(const QString& subsistema, const QString& item, int tipo);

// The same two writes on a given connection (Filtro made when missing), for
// the report computers that change a criterion from one column to the next;
// they throw db::Error.
void AgregarCriterio(db::Connection& c, const QString& subsistema, const QString& item, const QString& valor, int tipo);
void EliminarCriterio(db::Connection& c, const QString& subsistema, const QString& item, int tipo);
// The rows equal to the four values: the first of them (the report filter's
// rule) or every one (the user-defined listing engine's); nothing when
// Filtro is missing. Throws db::Error.
enum class Iguales { Primera, Todas };
void QuitarCriterio(db::Connection& c, const QString& subsistema, const QString& item, const QString& valor, int tipo,
                    Iguales cuales);
// Every row of that type (the wizard's quantitative criteria, written again
// whole); nothing when Filtro is missing. Throws db::Error.
void EliminarCriteriosDeTipo(db::Connection& c, int tipo);

// The values of one quantitative criterion from its three boxes, sign first
// as the selection reads them: "=2" alone when "igual" holds a value, else
// ">1" and then "<4" for those that do. Blank means empty after trimming; a
// value is kept as typed.
QStringList ValoresCuantitativos(const QString& igual, const QString& mayor, const QString& menor);

// Filtro (made when missing) holds exactly the rows of the saved filter
// (FiltroPersonalizadoDetalle), in their order. Runs in the caller's
// transaction; throws db::Error.
void CargarFiltroGuardado(db::Connection& c, qint32 idFiltroPersonalizado);
// Filtro (made when missing) emptied, in the caller's transaction; throws
// db::Error.
void VaciarFiltro(db::Connection& c);
// The saved filter's rows appended to what Filtro (made when missing)
// holds; a filter without criteria leaves it unchanged.
void AnadirFiltroGuardado(db::Connection& c, qint32 idFiltroPersonalizado);

// Filtro recreated, loaded with the saved filter when asked; the flag is
// consumed.
bool IniciarFiltro();
// The rows of Filtro become the saved filter's, when asked; the flag is
// consumed.
bool GuardarFiltro();

// Loading and storing a saved filter belong to the saved-filter editor;
// until it installs them, a load starts empty and a store does nothing.
using ManejoFiltroGuardado = std::function<bool(db::Connection& c, qint32 idFiltroPersonalizado)>;
ManejoFiltroGuardado& CargadorFiltroGuardado();
ManejoFiltroGuardado& GuardadorFiltroGuardado();

// The wizard's mode back to rest: no load, no store, no saved filter.
void ReiniciarPropiedades();
// The wizard's mode as the store holds it.
bool CargarFiltro();
bool GuardarFiltroActivo();
qint32 IDFiltroPersonalizado();

}  // namespace basReportes
