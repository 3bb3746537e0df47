/*
 * Sets up the shared event import window for weighings and hands the chosen columns to CargaPeso.
 */
#include "capture/import/frmCargaPeso.h"

#include "capture/import/CargaPeso.h"
#include "capture/import/VentanaCarga.h"

using namespace importacion;

frmCargaPeso::frmCargaPeso(QWidget* parent)
    : frmCargaEventos(parent, QStringLiteral("frmCargaPeso"), QStringLiteral("Carga electrónica de peso"),
                      {{"cboNombreAnimal", QStringLiteral("Nombre Animal")},
                       {"cboMicrochip", QStringLiteral("Microchip")},
                       {"cboPeso", QStringLiteral("Peso")},
                       {"cboFecha", QStringLiteral("Fecha")}},
                      "cboFecha")
{
    hacerVentanaHerramienta();
    fijarTamano(5550, 3255);
}

// Each name passed to columna must match one given in the constructor. The date combo is asked
// twice, once for its column and once through fechaSinColumna.
ResultadoCarga frmCargaPeso::Correr(const Progreso& progreso)
{
    CargaPeso carga(ConexionFinca());
    return carga.Cargar(archivo, iHeaderRow, columna("cboNombreAnimal"), columna("cboMicrochip"), columna("cboPeso"),
                        columna("cboFecha"), fechaSinColumna("cboFecha"), progreso);
}
