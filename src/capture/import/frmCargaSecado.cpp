/*
 * Sets up the event import window for drying-offs and hands the five chosen columns to
 * CargaSecado. The combo names in the constructor are the keys Correr uses to find each column
 * again.
 */
#include "capture/import/frmCargaSecado.h"

#include "capture/import/CargaSecado.h"
#include "capture/import/VentanaCarga.h"

using namespace importacion;

frmCargaSecado::frmCargaSecado(QWidget* parent)
    : frmCargaEventos(parent, QStringLiteral("frmCargaSecado"), QStringLiteral("Carga electrónica de secado"),
                      {{"cboNombreHembra", QStringLiteral("Nombre Hembra")},
                       {"cboMicrochip", QStringLiteral("Microchip")},
                       {"cboFecha", QStringLiteral("Fecha")},
                       {"cboUltimaProduccion", QStringLiteral("Ultima Producción")},
                       {"cboCondicionCorporal", QStringLiteral("Condición Corporal")}},
                      "cboFecha")
{
    rotularCabecera(QStringLiteral("Seleccion Los Campos"));
    setCargarPorDefecto(false);  // no default button: Enter presses only a focused one
}

ResultadoCarga frmCargaSecado::Correr(const Progreso& progreso)
{
    // Fields are set by name, so their order here is free, but the names differ from the combos':
    // litros takes the last yield and nombre the female's name.
    CargaSecado::Columnas col;
    col.nombre = columna("cboNombreHembra");
    col.chip = columna("cboMicrochip");
    col.fecha = columna("cboFecha");
    col.litros = columna("cboUltimaProduccion");
    col.condicion = columna("cboCondicionCorporal");
    CargaSecado carga(ConexionFinca());
    return carga.Cargar(archivo, iHeaderRow, col, fechaSinColumna("cboFecha"), progreso);
}
