#pragma once

class QWidget;
class frmMultifinca;

// The upload run as the multi-farm command starts it: the transport from
// the settings, the progress window while it uploads, the plain messages.
namespace basMultifinca {

// True when the farm's data and its chapters were sent: the result page is
// then shown in a new frmMultifinca (handed back through `ventana`).
bool ProcesarMultifinca(QWidget* principal, frmMultifinca** ventana = nullptr);

// The multi-farm command: the farm made ready and checked (the farm window
// opens for missing data), the service probed (a No, the default, ends it),
// then the upload. True when the upload was complete.
bool ComparacionMultifinca(QWidget* principal, frmMultifinca** ventana = nullptr);

}  // namespace basMultifinca
