#pragma once

#include <functional>

class QWidget;
class WebBrowser;

namespace basListados {
class frmListado;
}

// Command 529, "Generar" of the Dashboard group: the farm's data go up to
// the multi-farm service, then the farm's dashboard page opens already
// logged in, in a page window whose save button keeps it.
namespace ComandoDashboard {

struct Dependencias {
    // The farm's upload with its own messages; false when it did not complete.
    std::function<bool()> subir;
    // The window's save behaviour, new for each run.
    std::function<void(WebBrowser*)> guardar;
};

// The question, the upload, the address, the window, in that order. The
// page window, its browser pointed at the login address; nullptr when the
// command ended before (a refused address says why).
basListados::frmListado* mnuDashBoard_Click(QWidget* principal, const Dependencias& d);

}  // namespace ComandoDashboard
