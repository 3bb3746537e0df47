#pragma once

#include <QString>

// What a reader capture window does differently from the entry grid under
// the same tab's rules. The defaults are the entry grid's own; a capture
// window sets its choices in its VariablesVentanaEntrada.
struct EleccionesCaptura {
    // ---- "Leche" ----
    // A second recording of the day is no refusal at the pick: a row being
    // added is summed into the day's stored row at its save.
    bool sumarControlDelDia = false;
    // A female without a first milking loses the row with "Debe registrar el
    // primer ordeño para continuar." (the entry offers to make it the first).
    bool descartarSinPrimerOrdeno = false;
    // The earlier-recording question only for a day before the latest
    // recording (the entry also asks on its day).
    bool preguntarSoloAntes = false;
    // The row check's text for empty litres; empty: only the entry's > 0.
    QString faltaLitros;

    // ---- "Secado" ----
    // No first milking: "Este animal no tiene controles lecheros" and the
    // days cell emptied (the entry leaves it as it was, silently).
    bool avisarSinControles = false;
    // The row needs a last production above 0.
    bool exigirUltimaProduccion = false;
    // The row check refuses another drying-off of the female on the day.
    bool unSecadoPorDia = false;
    // The recording made from the last production stores no days when the
    // row has none (the entry stores 0).
    bool secadoSinDias = false;
    // The pick's steps a failure is told at: the read of a later drying-off
    // and the lactation's look-ups (the entry's 2 and 3).
    int pasoSecadoPosterior = 2;
    int pasoLactanciaSecado = 3;
};
