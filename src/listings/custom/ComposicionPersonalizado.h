#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace db {
class Connection;
}

// The composer of a custom listing's work query, shared by the listing
// wizards. A catalogue view offers the columns: its select list is written
// as entries "expression AS alias" joined by ", " (AS in capitals and never
// inside an expression, aliases with blanks in brackets), the first entry
// being the animal, and its expressions use only a (Animales), fl
// (FechasListados), upart (sb_UltimoParto), upe (sb_UltimoPesaje) and
// sb_Presentes, the names the composer's FROM tail gives. A column whose
// value the engine computes yields the text "Calculado".
namespace basListados::inline personalizados {

// The custom listing's catalogue and the work query composed from it.
inline const QString kCatalogoPersonalizado = QStringLiteral("vw_ListPersonalizado");
inline const QString kConsultaPersonalizado = QStringLiteral("sb_Personalizado_tmp");

// The FROM tail of every work query: the one period row and every present
// animal once, with its latest calving and weighing when it has them.
QString ColaConsultaPersonalizado();

// The same tail with the latest calving and weighing read from the
// temporary tables `parto` and `pesaje` that LlenarUltimos fills.
QString ColaConsultaUltimos(const QString& parto, const QString& pesaje);

// Which of the latest calving (1) and weighing (2) a select list may read:
// it names their aliases or columns, or an unqualified IDAnimal (both).
int UltimosUsados(const QString& seleccion);

// Fills the temporary tables `parto` and `pesaje` with the rows
// sb_UltimoParto and sb_UltimoPesaje give (same columns, values as stored,
// the same ties), for the animals of the table `desde` only: joined as
// views, SQLite works them out for every animal ever recorded. `tablas`
// names which to fill (1 the calving, 2 the weighing); the other is made
// empty. Each gets a unique index on IDAnimal.
void LlenarUltimos(db::Connection& c, const QString& desde, int tablas, const QString& parto, const QString& pesaje);

// The text without one leading "[" and one trailing "]", each only where
// present: "[x]", "[x", "x]" and "x" all give "x".
QString SinCorchetes(const QString& texto);

// The expression written in front of the alias `columna` in the select list
// of `sql` (brackets around either ignored, letter case counted); "" when no
// alias matches, and for the first entry, which is never a column.
QString ObtenerInstruccion(const QString& columna, const QString& sql);

// The stored text of a view (the catalogue's select list as written).
// Throws db::Error 3265 when there is no such view.
QString TextoVista(db::Connection& c, const QString& vista);

// The columns a catalogue offers: its fields but the first, in its order.
QStringList ColumnasCatalogo(db::Connection& c, const QString& vista = kCatalogoPersonalizado);

// The work query of the given columns over a catalogue's text:
// "SELECT a.IDAnimal AS Animal, " + each column's expression + " AS [" +
// name + "]" joined by ", ", then the FROM tail. A column the catalogue
// does not have goes in with no expression (a query the engine refuses)
// and to `faltantes`.
QString ComponerConsulta(const QStringList& columnas, const QString& textoCatalogo, QStringList* faltantes = nullptr);

// Replaces the work query with `sql` (a missing one is no error), as a view
// the listing's table is copied from. Throws db::Error.
void GuardarConsultaTrabajo(const std::shared_ptr<db::Connection>& c, const QString& sql);

}  // namespace basListados::personalizados
