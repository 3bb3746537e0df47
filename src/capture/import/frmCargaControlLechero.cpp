#include "capture/import/frmCargaControlLechero.h"

#include "capture/import/CargaControlLechero.h"
#include "capture/import/VentanaCarga.h"

#include <QComboBox>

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
}

ResultadoCarga frmCargaControlLechero::Correr(const Progreso& progreso)
{
    // A text typed into the date box names no column and is not the marker
    // either: every row then has an empty date, not the picker's.
    const QComboBox* fecha = combo("cboFecha");
    const bool tecleada = fecha->findText(fecha->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0;
    CargaControlLechero carga(ConexionFinca());
    return carga.Cargar(archivo, iHeaderRow, columna("cboNombreHembra"), columna("cboMicrochip"), columna("cboLitros"),
                        columna("cboFecha"), tecleada ? QDate() : fechaElegida(), progreso);
}
