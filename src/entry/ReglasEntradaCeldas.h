#pragma once

#include <QString>

class FilaEntrada;
struct VariablesVentanaEntrada;

// The cell checks of the entry grid, run when a changed cell is left (the
// cell holds the proposed value). A refusal shows its message and sets
// EstadoEntrada::bCancelar; the grid handler then drops the change. Some
// checks also rewrite the row: dates, expected calving, daily gain, quarter
// points, mastitis total, new list entries.
namespace ReglasEntradaCeldas {

// Palpaciones, Partos, Castraciones.
void ValidaReproduccion(FilaEntrada& fila, int columna);
// A capture window's own check: its failures go to the handler under the
// window's name, a failed read of an offspring name at `pasoNombreCria` and
// a failed insert of a new finding at `pasoHallazgoNuevo` (the chute's
// column check numbers neither).
void ValidaReproduccion(FilaEntrada& fila, int columna, const QString& modulo, int pasoNombreCria = 0,
                        int pasoHallazgoNuevo = 0);
// Leche, Ordeno, Peso, Lana, CondicionCorporal, Destetes, Secado, MedicionUltrasonido.
void ValidaProduccion(FilaEntrada& fila, int columna);

// What another window's weight check does differently from the entry grid's.
struct OpcionesPeso {
    // The word of the gain question (the entry grid's own spelling by default).
    QString ganancia = QStringLiteral("gananacia");
    // A weight at or below zero is refused also on an animal's first weighing
    // (the entry grid refuses it only after an earlier one).
    bool positivoSiempre = false;
    // Going on past a failed read of the last weighing refuses the weight
    // (the gain check could not run); the entry grid takes it as none found.
    bool seguirRechaza = false;
    // The step a failed read of the last weighing is told at (the entry
    // grid's weight check reads it at its step 2; the chute numbers its own).
    int pasoPrevio = 2;
    // The same for the milk check's read of the last recording (the entry
    // grid's litres check: step 4).
    int pasoControlPrevio = 4;
};
void ValidaProduccion(FilaEntrada& fila, int columna, const OpcionesPeso& peso);
// A capture window's own check: its failures go to the handler under the
// window's name (the entry grid's are "frmDatos").
void ValidaProduccion(FilaEntrada& fila, int columna, const OpcionesPeso& peso, const QString& modulo);
// Preventiva, Curativa, Mastitis.
void ValidaSalud(FilaEntrada& fila, int columna);
// DispositivoGravilo.
void ValidarGraviloImei(FilaEntrada& fila, int columna);

}  // namespace ReglasEntradaCeldas
