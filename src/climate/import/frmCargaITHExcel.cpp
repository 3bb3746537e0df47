#include "climate/import/frmCargaITHExcel.h"

#include "capture/import/VentanaCarga.h"
#include "climate/import/CargaITH.h"
#include "core/DialogService.h"

#include <QComboBox>

using namespace importacion;

frmCargaITHExcel::frmCargaITHExcel(QWidget* parent)
    : frmCargaEventos(parent, QStringLiteral("frmCargaITHExcel"), QStringLiteral("Carga ITH"),
                      {{"cboNumeroDispositivo", QStringLiteral("Nº Dispositivo")},
                       {"cboTemperatura", QStringLiteral("Temperatura")},
                       {"cboHumedad", QStringLiteral("Humedad")},
                       {"cboFecha", QStringLiteral("Fecha")}},
                      "cboFecha")
{
}

QString frmCargaITHExcel::ValidarOpciones() const
{
    // The window's order: date, humidity, temperature, device.
    const char* orden[] = {"cboFecha", "cboHumedad", "cboTemperatura", "cboNumeroDispositivo"};
    for (const char* uno : orden) {
        const QString texto = combo(uno)->currentText();
        if (texto == kMarcador)
            continue;
        for (const char* otro : orden) {
            if (otro == uno || combo(otro)->currentText() != texto)
                continue;
            const QString repetido = QStringLiteral("Se repite el dato ") + texto;
            Dialogos::MsgBox(repetido, Dialogos::vbOKOnly);
            return kMensajeComboRepetido + QStringLiteral(".\n") + repetido;
        }
    }
    return {};
}

ResultadoCarga frmCargaITHExcel::Correr(const Progreso& progreso)
{
    CargaITH::Columnas col;
    col.dispositivo = columna("cboNumeroDispositivo");
    col.temperatura = columna("cboTemperatura");
    col.humedad = columna("cboHumedad");
    col.fecha = columna("cboFecha");
    CargaITH carga(ConexionFinca());
    return carga.Cargar(archivo, iHeaderRow, col, fechaElegida(), progreso);
}
