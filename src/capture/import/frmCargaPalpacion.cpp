/*
 * Sets up the shared event import window for pregnancy checks and hands the chosen columns to
 * CargaPalpacion.
 */
#include "capture/import/frmCargaPalpacion.h"

#include "capture/import/CargaPalpacion.h"
#include "capture/import/VentanaCarga.h"

using namespace importacion;

// The combo names given here are the keys Correr looks up through columna, so both places must
// change together.
frmCargaPalpacion::frmCargaPalpacion(QWidget* parent)
    : frmCargaEventos(parent, QStringLiteral("frmCargaPalpacion"), QStringLiteral("Carga electrónica de palpaciones"),
                      {{"cboNombreAnimal", QStringLiteral("Nombre Animal")},
                       {"cboMicrochip", QStringLiteral("Microchip")},
                       {"cboDiasGestacion", QStringLiteral("DiasGestacion")},
                       {"cboFecha", QStringLiteral("Fecha")}},
                      "cboFecha")
{
    hacerVentanaHerramienta();
    fijarTamano(5430, 3120);
}

ResultadoCarga frmCargaPalpacion::Correr(const Progreso& progreso)
{
    // The columns go by position and have one type: a swapped pair would compile and read the
    // wrong field.
    CargaPalpacion carga(ConexionFinca());
    return carga.Cargar(archivo, iHeaderRow, columna("cboNombreAnimal"), columna("cboMicrochip"),
                        columna("cboDiasGestacion"), columna("cboFecha"), fechaSinColumna("cboFecha"), progreso);
}
