/*
 * Delegates each look-up to ReglasEntradaConsultas, giving it the look-up's own name and
 * m_ventana, then copies the litres left in the shared EstadoEntrada::numLitrosControl into
 * LitrosFechaControl. A window reads LitrosFechaControl before its next call, since every look-up
 * here overwrites it.
 */
#include "capture/FechasLactancia.h"

#include "entry/ReglasEntradaConsultas.h"
#include "entry/ReglasEntradaEstado.h"

// The entry's look-ups are the one implementation; these windows keep their
// litres apart from the entry grid's.

QDate FechasLactancia::FechaControlLechero(qint32 idAnimal, const QDate& fechaParto, int modo)
{
    const QDate f = ReglasEntradaConsultas::FechaControlLechero(idAnimal, fechaParto, modo,
                                                                {QStringLiteral("FechaControlLechero"), m_ventana});
    // The copy follows the query at once, because numLitrosControl is shared state and holds this
    // recording's litres only until something else sets it.
    LitrosFechaControl = EstadoEntrada::numLitrosControl;
    return f;
}

QDate FechasLactancia::FechaControlLechero2(qint32 idAnimal, const QDate& fechaParto, const QDate& limite, int modo)
{
    const QDate f = ReglasEntradaConsultas::FechaControlLechero2(idAnimal, fechaParto, limite, modo,
                                                                 {QStringLiteral("FechaControlLechero2"), m_ventana});
    LitrosFechaControl = EstadoEntrada::numLitrosControl;
    return f;
}

QDate FechasLactancia::FechaControlLecheroDia(qint32 idAnimal, const QDate& fechaParto, const QDate& dia, int modo)
{
    // Runs the shared FechaControlLechero3, but hands it the name FechaControlLecheroDia.
    const QDate f = ReglasEntradaConsultas::FechaControlLechero3(idAnimal, fechaParto, dia, modo,
                                                                 {QStringLiteral("FechaControlLecheroDia"), m_ventana});
    LitrosFechaControl = EstadoEntrada::numLitrosControl;
    return f;
}
