/*
 * Sets up the weaning import on the shared event frame and, when the base's click calls Correr,
 * gathers the chosen columns for CargaDestete. Columns are fetched by combo name, so the
 * constructor's list can be reordered freely, but a name that differs between the two places
 * yields 0, the value for "not in the file".
 */
#include "capture/import/frmCargaDestete.h"

#include "capture/import/CargaDestete.h"
#include "capture/import/VentanaCarga.h"

using namespace importacion;

frmCargaDestete::frmCargaDestete(QWidget* parent)
    : frmCargaEventos(parent, QStringLiteral("frmCargaDestete"), QStringLiteral("Carga electrónica de destetes"),
                      {{"cboNombreAnimal", QStringLiteral("Nombre Animal")},
                       {"cboMicrochip", QStringLiteral("Microchip")},
                       {"cboFecha", QStringLiteral("Fecha")},
                       {"cboPesoCria", QStringLiteral("Peso Cria")},
                       {"cboSecarMadre", QStringLiteral("Secar Madre")},
                       {"cboTipoDestete", QStringLiteral("Tipo Destete")}},
                      "cboFecha")
{
    separarFechas(QStringLiteral(" ó"));
    setCargarPorDefecto(false);  // no default button: Enter presses only a focused one
}

ResultadoCarga frmCargaDestete::Correr(const Progreso& progreso)
{
    CargaDestete::Columnas col;
    col.nombre = columna("cboNombreAnimal");
    col.chip = columna("cboMicrochip");
    col.fecha = columna("cboFecha");
    col.peso = columna("cboPesoCria");
    col.secarMadre = columna("cboSecarMadre");
    col.tipo = columna("cboTipoDestete");
    CargaDestete carga(ConexionFinca());
    // The picker's date is passed even when cboFecha shows a real header; it is null when the
    // combo holds text matching no entry.
    return carga.Cargar(archivo, iHeaderRow, col, fechaSinColumna("cboFecha"), progreso);
}
