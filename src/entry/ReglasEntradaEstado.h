#pragma once

#include "entry/EleccionesCaptura.h"
#include "entry/ReglasPalpacion.h"
#include "entry/ReglasParto.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// Program-wide values of the entry rules, shared with the reader capture
// windows; everything runs on the one GUI thread, one grid event at a time.
namespace EstadoEntrada {

// A check refused: the grid handler that called it cancels the pending
// update and clears the flag.
inline bool bCancelar = false;
// (The drop-down pick flag is basEntrada::ComboSeleccionado.)
// The number of the calving being entered (the dam's highest IDParto + 1).
inline qint16 iNumeroParto = 0;
// Litres of the milk recording the latest milk look-up found (0 when none).
inline double numLitrosControl = 0;

}  // namespace EstadoEntrada

// What one entry window remembers between events.
struct VariablesVentanaEntrada {
    int iKeyAscii = -1;                // key that opened the last edit of column 0
    QDate dFechaAnterior;              // date of the last accepted row (today at start)
    int iTipoDesteteAnterior = 0;
    QString sCodigoTecnicoMuestra;
    QString sCodigoTecnicoInterpreta;
    int iEdadFeto = 0;
    QString sObservacionesAborto;
    int DiasGestacion = 0;
    QDate FechaOrdeno;                 // first milking of the chosen female's lactation
    QDate FechaUltimoControl;
    bool bDialogoAbierto = false;
    QString sInsumoActual;
    // The offspring states the birth-detail dialog gave for the row of this
    // dam, date and birth type. The state columns are Yes/No fields in the
    // file: a mummified, stillborn or absent offspring (3, 4, 5) would read
    // back from the row as "Hembra", so the row saving takes them from here.
    struct EstadosCrias {
        long madre = 0;
        QDate fecha;
        int tipo = 0;
        std::vector<int> estados;
    };
    std::optional<EstadosCrias> estadosCrias;

    // The window's own texts and thresholds on the shared birth and check
    // rules, and the name its errors are reported under; the entry grid's
    // by default (the chute windows set theirs).
    ReglasParto::Opciones opcionesParto;
    ReglasPalpacion::Opciones opcionesPalpacion;
    QString modulo = QStringLiteral("frmDatos");
    // The step of the row check a failure under "ValidaFila" is told at:
    // the one whose statement failed, each window by its own numbering
    // (the entry grid's checks 2 and companion records 5).
    struct PasosFila {
        int revision = 2;          // the row's checks
        int numeroParto = 2;       // the calving number of a birth
        int guardado = 5;          // the records that go with the row
        int palpacionParto = 5;    // a check: her latest calving
        int palpacionMismoDia = 5; // a check: another one of the day
        int palpacionPrevia = 5;   // a check: her previous one and the gestation length
        int condicionSecado = 5;   // a drying-off: the female's condition of the day
        // A weaning: the dam's condition, milk and drying-off of the day.
        int condicionMadre = 5;
        int lecheMadre = 5;
        int secadoMadre = 5;
        // A weaning's row update: the lamb's record and its weighing.
        int desteteAnimal = 2;
        int destetePeso = 2;
        // A drying-off's last recording, with a trap of its own at this step
        // (0: the row's trap, whose answers act on the whole row).
        int controlSecado = 0;
        // A drying-off's condition of the day, its write (after the read)
        // with a trap of its own at this step (0: the row's trap).
        int condicionSecadoEscrita = 0;
        // The birth chute: the kind refused at 4, the calving number 3.
        static PasosFila Partos() { return {4, 3, 5, 5, 5, 5, 5, 5, 5, 5, 2, 2}; }
        // The pregnancy-check chute's row check, steps 2 to 6.
        static PasosFila Palpacion() { return {2, 2, 5, 5, 6, 4, 5, 5, 5, 5, 2, 2}; }
        // The drying-off chute's row check: the last recording written at 3,
        // the condition of the day read and written at 4.
        static PasosFila Secado() { return {0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 3, 4}; }
        // The weaning chute: the lamb's weanings 3, the dam's condition 4,
        // milk 5 and drying-off 6; the row update's lamb 3 and weighing 5.
        static PasosFila Destete() { return {3, 0, 0, 0, 0, 0, 0, 4, 5, 6, 3, 5}; }
        // A window whose row check counts no steps.
        static PasosFila Ninguno() { return {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }
    };
    PasosFila pasosFila;
    // The name a list pick's failures are told under: the entry grid's
    // row handler's, the chute windows' own pick handler.
    QString procedimientoSeleccion = QStringLiteral("grdDatos_BeforeUpdate");
    // The reader capture window's own choices on the shared rules.
    EleccionesCaptura captura;
};
