/*
 * Sets up the shared event import window for services and hands the chosen columns to
 * CargaServicio.
 */
#include "capture/import/frmCargaServicio.h"

#include "capture/import/CargaServicio.h"
#include "capture/import/VentanaCarga.h"

using namespace importacion;

frmCargaServicio::frmCargaServicio(QWidget* parent)
    : frmCargaEventos(parent, QStringLiteral("frmCargaServicio"), QStringLiteral("Carga electrónica de servicios"),
                      {{"cboNombreAnimal", QStringLiteral("Nombre Animal")},
                       {"cboMicrochip", QStringLiteral("Microchip")},
                       {"cboToro", QStringLiteral("Reproductor")},
                       {"cboFecha", QStringLiteral("Fecha")}},
                      "cboFecha")
{
    hacerVentanaHerramienta();
    fijarTamano(4995, 3210);
    setEscCancela(true);  // "Cancelar" is this window's cancel button
}

ResultadoCarga frmCargaServicio::Correr(const Progreso& progreso)
{
    // The order of arguments matters: the sire's column stands between the chip and the date, and
    // a swap would still compile.
    CargaServicio carga(ConexionFinca());
    return carga.Cargar(archivo, iHeaderRow, columna("cboNombreAnimal"), columna("cboMicrochip"), columna("cboToro"),
                        columna("cboFecha"), fechaSinColumna("cboFecha"), progreso);
}
