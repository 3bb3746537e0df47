#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

// The computed-column engine: turns a freshly built Personalizado into the
// text the pages show. Cells holding "Calculado" are computed from their
// column's name (one left without a value shows "-", or stays empty in a
// numeric column by TipoColumna), empty cells become "-", unfinished markers
// are logged and kept, and stored values are converted for display by the
// column's name.
// The first column (the animal) is never touched. Values are read for the
// whole flock once per run and each changed row is written once.
namespace basListados::inline columnas {

class ColumnasCalculadas;
struct PeriodoCalculo;

inline const QString kCalculado = QStringLiteral("Calculado");

// The projection date of the last run (FechaProyeccionListado).
QDate FechaProyeccionListado();
// A build starts its engine run afresh: a run its builder's cells worked
// out ahead of the copy left at the handler (CeldasPorAnimal) is over, and
// the walk over that copy then writes nothing; a new build forgets it.
void EmpezarCorridaCalculo();

// The period the engine judges its cells at: the listing dates, today for
// a projection or an end not given, 1950 for a start not given.
PeriodoCalculo PeriodoDelListado(db::Connection& c);
// The period of the build's engine run, the one its start step read under
// the run's error policy (read now, the same way, when no step has yet);
// nothing when the run was left at the handler. A builder's own cells take
// it, so a single read serves the run.
std::optional<PeriodoCalculo> PeriodoCorridaListado(db::Connection& c);

// Runs the engine over Personalizado (Calcular), inside the caller's
// transaction when one is open. `copiaLista`: the cells were already made
// ready by the copy (GeneraTabla), so only placeholders are worked on.
// `soloFilas`: every family reads just the rows' animals (and the sires and
// offspring their cells name) when those are under a third of the flock,
// as the user-defined pass does; the figures are the whole-flock run's.
// Throws db::Error.
void Calcular(db::Connection& c, bool copiaLista = false, bool soloFilas = false);

// The engine with no farm open: each read of its start fails in turn under
// its one step (the gestation setting's opening, its row test and its read,
// the period's opening and its test, the listing table's opening), which
// leaves no row to walk. The handler's leave ends it at once.
void CalcularSinFinca();

// A cell's division by zero, as the run's error policy takes it: the
// handler (error 11, "Calcular") is asked until it says to go on (the cell
// then takes its text for no figure) or to leave, which ends the run where
// it stands (FinCalculo, caught by Calcular: the row in hand is not
// written).
struct FinCalculo {};
void DivisionPorCero();
// The same for an index outside a fixed table (error 9) and for an empty
// value a cell's arithmetic takes (error 94).
void SubindiceFueraDeRango();
void UsoNoValidoDeNull();
// The same for a whole number past the 16 bits a cell's figure is held in
// (error 6).
void Desbordamiento();
// The same for a cell read by name that the row lacks (error 3265).
void ElementoNoEncontrado(const QString& columna);
// The row's animal converted to a whole number (halves to even); `numero`
// tells whether the cell held a number at all. An empty cell is an invalid
// use of an empty value for the handler; a text that is no number gives
// none silently, as does a number past 32 bits (no animal has one).
std::optional<qint32> AnimalComoEntero(const std::optional<QString>& celda, bool* numero);

// Whether a cell is a placeholder the engine works on ("Calculado", or an
// unfinished marker it logs), letter case aside.
bool EsMarcaMotor(const QString& celda);

// A stored cell as shown, by its column's name; nullopt-like: `cambia`
// false when the name has no conversion or the text cannot be read.
QString ValorMostrado(const QString& columna, const QString& valor, bool* cambia);
// The same in two steps, for a whole column: the conversion of a column's
// name (0: none), then a cell by it.
int CodigoMostrado(const QString& columna);
QString MostrarPorCodigo(int codigo, const QString& valor, bool* cambia);

// Cells of computed columns that are of a row's animal alone, worked out
// per animal before a copy so the engine need not rewrite every row for
// them. `filas`: the animals of the rows the copy will hold (repeats kept),
// from which the families choose to read those animals alone or the whole
// flock, as the engine would; `animales`: the distinct animals to compute.
// One row per animal goes through `insertar`, the statement up to its row
// ("INSERT INTO T (animal, cells...) VALUES"; the animal, then a cell per
// column of `columnas`, by number). An empty cell, an engine marker, or one
// `seGuarda(i, cell)` refuses is bound null: a placeholder the engine fills
// as before. Throws db::Error.
void CeldasPorAnimal(db::Connection& c, const QList<qint64>& filas, const QList<qint64>& animales,
                     const QList<int>& columnas, const QString& insertar,
                     const std::function<bool(int, const QString&)>& seGuarda = {});
// The same cells handed to `tomar` instead, in `animales`' order: the
// animal, the column's place in `columnas` and its cell, null where the
// engine keeps its placeholder (an empty cell or a marker). `preparar`
// hands the computing what the caller has read already.
void CeldasPorAnimal(db::Connection& c, const QList<qint64>& filas, const QList<qint64>& animales,
                     const QList<int>& columnas, const std::function<void(qint64, qsizetype, const QString*)>& tomar,
                     const std::function<void(ColumnasCalculadas&)>& preparar = {});

// Appends `texto`'s bytes to `destino` when it is all ASCII, as nearly
// every breed and category is: bound as those bytes it needs no
// conversion. False, and `destino` as it was, for any other text.
bool AnexarAscii(std::string& destino, QStringView texto);

// Every animal's breed composition (RazaAnimal): whole percentages joined
// to the breeds' short names, "_" between breeds ("50A_50B"); "-" for an
// animal without composition. `claves`, a key table, limits them to its
// animals.
QHash<qint32, QString> RazasAnimales(db::Connection& c, const QString& claves = {});
// The same by animal in key order, each animal once.
// `alPaso` is told the step each read is: 4 the breeds' names, 1 the
// compositions.
std::vector<std::pair<qint32, QString>> RazasAnimalesEnOrden(db::Connection& c, const QString& claves = {},
                                                             const std::function<void(int)>& alPaso = {});

}  // namespace basListados::columnas
