/*
 * Sets up the milk recording import on the shared event frame, with a picker beside cboFecha, and
 * passes the chosen columns to CargaControlLechero when the base's click calls Correr.
 */
#include "capture/import/frmCargaControlLechero.h"

#include "capture/import/CargaControlLechero.h"
#include "capture/import/VentanaCarga.h"

using namespace importacion;

frmCargaControlLechero::frmCargaControlLechero(QWidget* parent)
    : frmCargaEventos(parent, QStringLiteral("frmCargaControlLechero"), QStringLiteral("Carga de control lechero electrónica"),
                      {{"cboNombreHembra", QStringLiteral("Nombre Hembra")},
                       {"cboMicrochip", QStringLiteral("Microchip")},
                       {"cboLitros", QStringLiteral("Litros")},
                       {"cboFecha", QStringLiteral("Fecha")}},
                      "cboFecha")
{
    rotularCabecera(QStringLiteral("Seleccione los campos"));
    separarFechas(QStringLiteral(" ó"));
    // Comes after the texts are set, so that the size takes them into account.
    fijarTamano();
}

ResultadoCarga frmCargaControlLechero::Correr(const Progreso& progreso)
{
    CargaControlLechero carga(ConexionFinca());
    // The columns are plain numbers in a fixed order; two swapped by mistake would still compile.
    return carga.Cargar(archivo, iHeaderRow, columna("cboNombreHembra"), columna("cboMicrochip"), columna("cboLitros"),
                        columna("cboFecha"), fechaSinColumna("cboFecha"), progreso);
}
