#pragma once

// What every import window does around its run: the hourglass and the
// progress window while it works, the closing message, the log shown when
// rows were refused.

#include "capture/import/CargaElectronica.h"

#include <QCursor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QPushButton;

namespace importacion {

std::shared_ptr<db::Connection> ConexionFinca();

// How the "Cargar" click goes on after its run.
enum class TrasCarga {
    Terminada,     // the run ended and the farmer was told
    Cerrar,        // it failed and the handler said to go on: close, no summary
    DejarAbierta,  // it failed and the handler said to leave: the window stays
};

// Runs `carga` over `ventana` under the hourglass alone (no progress
// window), then tells the farmer. A run that fails goes to the handler
// under the window's "cmdCargar_Click", step 0: retry runs the whole load
// again; no end message, no log shown.
TrasCarga CorrerCarga(QWidget* ventana, const std::function<ResultadoCarga(const Progreso&)>& carga);

// The file asked for, read whole and previewed; the header row chosen.
// False when the farmer turned it down or the file could not be read.
bool ElegirArchivo(QWidget* padre, QString& ruta, QStringList& encabezados, int& filaEncabezado, bool& esLibro,
                   ArchivoLeido& archivo);

// The opener's own window shows the hourglass while the command lasts,
// the file dialog and the import window included; its own pointer comes
// back afterwards.
class RelojVentana {
public:
    explicit RelojVentana(QWidget* ventana);
    ~RelojVentana();
    RelojVentana(const RelojVentana&) = delete;
    RelojVentana& operator=(const RelojVentana&) = delete;

private:
    QPointer<QWidget> m_ventana;
    std::optional<QCursor> m_anterior;
};

// The import commands' sequence: the file, then the window shown with its
// inputs.
template <class Ventana>
bool AbrirCarga(QWidget* padre)
{
    RelojVentana reloj(padre);
    Ventana v(padre);
    if (!ElegirArchivo(padre, v.strFileName, v.strHeaders, v.iHeaderRow, v.bExcel, v.archivo))
        return false;
    v.CargarCombos();
    v.exec();
    return true;
}

// The windows' "Cargar" (default) and "Cancelar" buttons on one row,
// centred or to the right.
QHBoxLayout* BotonesCarga(QWidget* ventana, QPushButton*& cargar, QPushButton*& cancelar, bool centrados = true);

// The desktop's text viewer for the log, unless a test set its own.
void InstalarVisorLog();

}  // namespace importacion
