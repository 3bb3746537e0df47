#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// The central error handler. Every procedure passes its trapped errors here
// and obeys the answer: 3 leave, 4 run the failing step again, 5 go on. Any
// other value counts as 3 (see Interpretar).
//
// Decision, in order:
//   - no farm open: the abort/retry/ignore box at once, nothing recorded;
//   - a write the read-only farm refused: its notice once per window, 3;
//   - silent numbers (13, 91, 1004, 3021, 3061, 3075, 3076, 3371, 3376, 3705): 5;
//   - 5, 381, 3022, 3113: a fixed message, then 5;  53: its message, then 3;
//   - anything on a farm found damaged: recorded in ErrCrit.txt, 3; a save
//     it refused says so in a box of its own;
//   - the farm file's own failures (3043, 3049, 3260): recorded in
//     ErrCrit.txt (never in the file that failed), then the box with their
//     own text (ControlErroresVerificacion.h);
//   - 380: the box, nothing recorded;
//   - 0: records the missing-exit text, answers 3;  -1: records the caller's
//     text (a logging call), answers 3;
//   - anything else: records the row, then the box.
// Recording goes through the installed RegistroWriter (the open farm's
// RegistroErrores). When there is none, or it fails, the line goes to
// ErrCrit.txt in the program folder and the decision carries on.
namespace ControlErrores {

enum Respuesta : int {
    Salir = 3,       // leave the procedure
    Reintentar = 4,  // run the failing step again
    Continuar = 5,   // go on with the next step
};

// Error numbers the program raises and tests for by name.
namespace Err {
constexpr long SinDatos = 5;
constexpr long Desbordamiento = 6;
constexpr long SubindiceFueraDeRango = 9;
constexpr long DivisionPorCero = 11;
constexpr long TiposNoCoinciden = 13;
constexpr long ArchivoNoEncontrado = 53;
constexpr long ErrorAccesoRuta = 75;
constexpr long ObjetoNoEstablecido = 91;
constexpr long ArregloSinDimensionar = 92;
constexpr long UsoNoValidoDeNull = 94;
constexpr long ValorPropiedadNoValido = 380;
constexpr long NingunAnimal = 381;
constexpr long ClaveDuplicada = 3022;
constexpr long ElementoNoEncontrado = 3265;
constexpr long ErrorDisco = 3043;
constexpr long SinRegistroActual = 3021;
constexpr long DatoIncompatible = 3113;
constexpr long Registro = -1;     // a logging call, not an error
constexpr long FaltaSalida = 0;   // the trap was reached without an error
}  // namespace Err

// The RegistroErrores row, already cut to the column widths.
struct RegistroError {
    qint32 Numero = 0;
    QString Descripcion;    // first 255 characters
    QString Objeto;         // module or window, first 50
    QString Procedimiento;  // first 50
    qint16 Paso = 0;
    qint32 IDAnimal = 0;
    QDateTime Fecha_Hora;
};

// Writes one row to the open farm; answers false when the row was not stored.
// Code it calls may itself report through ManejoErrores: such a nested report
// goes straight to ErrCrit.txt and answers 3, so recording never loops and
// never shows a box.
using RegistroWriter = std::function<bool(const RegistroError&)>;
void setRegistroWriter(RegistroWriter writer);
RegistroWriter registroWriter();

// Tells whether a farm database is open (the database layer installs it).
void setFincaAbiertaProbe(std::function<bool()> probe);
bool hayFincaAbierta();

// The open farm could only be opened for reading (set by whoever opens it;
// false when it closes). A write it refused (db::readOnlyFarmText) is not
// recorded and answers 3; each window (module) says so once per opening.
void setFincaSoloLectura(bool soloLectura);

// Tells whether the open farm's check found it damaged (the database layer
// installs it). Its writes are refused until it closes, which the damaged
// farm's own message explains: such a report is only logged and answers 3.
void setFincaDanadaProbe(std::function<bool()> probe);

// Sees every report as it arrives, before the decision: a test tells by it
// which error a procedure reported, silent ones included. Null removes it.
using Observador = std::function<void(long numero, const QString& procedimiento, const QString& modulo)>;
void setObservador(Observador observador);

int ManejoErrores(long numero, const QString& descripcion, const QString& procedimiento,
                  const QString& modulo, int paso = 0, long idAnimal = 0);

// How a caller acts on an answer; anything but 4 and 5 leaves.
enum class Accion { Salir, Reintentar, Continuar };
Accion Interpretar(int respuesta);

// Texts the handler shows and records, for callers and tests.
QString textoMensajeFijo(long numero);  // "" for numbers without a fixed text
extern const char* const kTextoCaja;
extern const char* const kTituloCaja;
extern const char* const kTextoFaltaSalida;

// The fallback log and its first lines.
QString rutaErrCrit();
extern const char* const kInicioErrCrit;
extern const char* const kEncabezadoErrCrit;
extern const char* const kSeparadorErrCrit;

// Appends one line to ErrCrit.txt, starting the file when it is new.
bool EscribirErrCrit(const RegistroError& r);

}  // namespace ControlErrores
