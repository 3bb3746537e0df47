#pragma once

class QString;
class QWidget;
class frmMultifinca;
class FuenteIndicadoresFinca;

// The upload run as the multi-farm command starts it: the transport from
// the settings, the progress window while it uploads, the plain messages.
namespace basMultifinca {

// The run's flag, a property of its frmMultifinca: the portal forms written
// in that window carry the fields of the user-defined listings too.
inline constexpr char kEnviarListadosWeb[] = "enviarListadosWeb";

// The upload under the progress window, a failure said plainly, no result
// page. True when complete; `codigo` then holds the farm's web code. Without
// `rechazoDicho` a check the service refused adds no message of its own.
bool EnviarConProgreso(QWidget* principal, FuenteIndicadoresFinca* indicadores = nullptr, QString* codigo = nullptr,
                       bool rechazoDicho = true);

// True when the farm's data and its chapters were sent: the result page is
// then shown in a new frmMultifinca (handed back through `ventana`). The
// indicator summary refreshes its values through `indicadores`.
bool ProcesarMultifinca(QWidget* principal, frmMultifinca** ventana = nullptr,
                        FuenteIndicadoresFinca* indicadores = nullptr);

// The multi-farm command: the farm made ready and checked (the farm window
// opens for missing data), the service probed (a No, the default, ends it),
// the report criteria emptied, then the upload. True when the upload was
// complete.
bool ComparacionMultifinca(QWidget* principal, frmMultifinca** ventana = nullptr,
                           FuenteIndicadoresFinca* indicadores = nullptr);

}  // namespace basMultifinca
