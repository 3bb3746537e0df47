#pragma once

#include <QString>

#include <functional>

class FilaEntrada;
struct VariablesVentanaEntrada;

// The row check and saving of the entry grid: what a committed row of each
// event tab must hold, and the records it implies besides the grid's own
// row (newborns, birth weighings, abortions, the dam's treatments, first
// milkings, drying-off and weaning records of the dam, ultrasound weighings,
// supplies exits).
//
// This is the grids' adapter: it reads the row by name into typed values,
// runs the named rules (ReglasParto, ReglasPalpacion, ReglasProduccion,
// ReglasSanidad) with the entry window's texts, asks their questions through
// the dialog service and hands the answers to their writes. Windows without
// a grid call the rules themselves.
//
// All of one row's writes run in one transaction on the farm's connection:
// nested inside the grid's own when the grid commits (so the grid's row
// and its companions stand or fall together), or alone when called
// directly. A refused or failed row leaves nothing written. Companion
// records are written only for a row being added: committing an already
// saved row again checks it but does not repeat them.
namespace GuardarEntrada {

// The handler of the grid's BeforeUpdate: the tab's row check and saving
// with its column extent, the weaning write-back to the animal and its
// weighings, and the defaults remembered for the next new row. True when
// the row must not be written (the grid's Cancel); EstadoEntrada::bCancelar
// is always false afterwards.
bool AntesDeActualizar(FilaEntrada& fila, VariablesVentanaEntrada& vars);

// What another grid's row save does differently from the entry grid's.
struct OpcionesFila {
    // A weaning writes its type on the weaned animal's record as well as its date.
    bool tipoDesteteEnFicha = true;
};
bool AntesDeActualizar(FilaEntrada& fila, VariablesVentanaEntrada& vars, const OpcionesFila& opciones);

// The row check and saving of one tab; refusal through EstadoEntrada::bCancelar.
void ValidaFila(FilaEntrada& fila, VariablesVentanaEntrada& vars, int columnas);

// The chute's milk row that passed its check: a recording of a day already
// stored is summed into it, the before-update's own step (4).
void SumarControlDelDia(FilaEntrada& fila, VariablesVentanaEntrada& vars);


// The column extent of the tab's empty-cell pass; -1 for tabs without a row check.
int ColumnasDeTab(const QString& tab, const FilaEntrada& fila);

// Called between the writes of a birth (tests stop the process there).
void setGanchoPrueba(std::function<void(const QString& paso)> gancho);

}  // namespace GuardarEntrada
