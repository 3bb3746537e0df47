/*
 * Sets up the shared import window for air readings with its four column lists. Correr gathers the
 * chosen columns and hands the file to CargaITH, which stores the rows.
 */
#include "climate/import/frmCargaITHExcel.h"

#include "capture/import/CargaAnimales.h"

#include "capture/import/VentanaCarga.h"
#include "climate/import/CargaITH.h"
#include "core/DialogService.h"

#include <QComboBox>

using namespace importacion;

// The list names serve as keys: ValidarOpciones and Correr look the lists up by the same text, so
// a renamed list has to change there too.
frmCargaITHExcel::frmCargaITHExcel(QWidget* parent)
    : frmCargaEventos(parent, QStringLiteral("frmCargaITHExcel"), QStringLiteral("Carga ITH"),
                      {{"cboNumeroDispositivo", QStringLiteral("Nº Dispositivo")},
                       {"cboTemperatura", QStringLiteral("Temperatura")},
                       {"cboHumedad", QStringLiteral("Humedad")},
                       {"cboFecha", QStringLiteral("Fecha")}},
                      "cboFecha")
{
    rotularCabecera(QStringLiteral("Seleccione los campos"));
    setCargarPorDefecto(false);  // no default button: Enter presses only a focused one
    soloElegirDeLaLista();
}

// Returns an empty text when no column is repeated; otherwise it shows the repeated name and
// returns a longer message holding it.
QString frmCargaITHExcel::ValidarOpciones() const
{
    // The window's order: date, humidity, temperature, device.
    QStringList textos;
    for (const char* uno : {"cboFecha", "cboHumedad", "cboTemperatura", "cboNumeroDispositivo"})
        textos << combo(uno)->currentText();
    const QString repetido = ValidarCombosRepetidos(textos);
    if (repetido.isEmpty())
        return {};
    Dialogos::MsgBox(repetido, Dialogos::vbOKOnly);
    return kMensajeComboRepetido + QStringLiteral(".\n") + repetido;
}

ResultadoCarga frmCargaITHExcel::Correr(const Progreso& progreso)
{
    CargaITH::Columnas col;
    col.dispositivo = columna("cboNumeroDispositivo");
    col.temperatura = columna("cboTemperatura");
    col.humedad = columna("cboHumedad");
    // When this is 0 there is no date column, and the rows take fechaElegida() instead.
    col.fecha = columna("cboFecha");
    CargaITH carga(ConexionFinca());
    return carga.Cargar(archivo, iHeaderRow, col, fechaElegida(), progreso);
}
