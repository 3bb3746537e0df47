#pragma once

#include "indicators/frmSeleccionGenerica.h"

#include <QString>

#include <memory>

namespace db {
class Connection;
}

class QWidget;
class WebBrowser;

// The saved dashboard pages of the open farm: the pages of the dashboards
// folder whose names match the farm's pattern, one chosen opens in a
// listing window "Dashboard <name>".
class CSeleccionGenericaDashBoard : public ISeleccionGenericaBhvr {
public:
    CSeleccionGenericaDashBoard(QString carpeta, QString patron)
        : m_carpeta(std::move(carpeta)), m_patron(std::move(patron))
    {
    }
    void ConfigurarForm(frmSeleccionGenerica& dialogo) override;
    void Aceptar(const std::vector<ElementoSeleccion>& elementos) override;

private:
    QString m_carpeta;
    QString m_patron;
};

// "Guardar" of the dashboard page's listing window: the page saved complete
// where the farmer chooses, followed to the end of the save, then moved
// into the dashboards folder under the farm's name and the moment.
class CWebBrowserBehaviour {
public:
    // `script`: the chart script of the program folder, copied beside the page.
    CWebBrowserBehaviour(QString carpeta, QString nombreFinca, QString script = {})
        : m_carpeta(std::move(carpeta)), m_nombreFinca(std::move(nombreFinca)), m_script(std::move(script))
    {
    }
    // The farm's name read from `finca` at each save, under the save's own
    // trap (step 1): leaving saves nothing, going on saves under no name.
    CWebBrowserBehaviour(std::shared_ptr<db::Connection> finca, QString carpeta, QString script = {})
        : m_carpeta(std::move(carpeta)), m_script(std::move(script)), m_finca(std::move(finca))
    {
    }
    // The new page's path; empty after a cancelled or failed save (then
    // the failure message was shown and nothing stays).
    QString Guardar(WebBrowser* navegador);

private:
    QString m_carpeta;
    QString m_nombreFinca;
    QString m_script;
    std::shared_ptr<db::Connection> m_finca;
};

namespace ComandosDashboard {
// Command 530: the choice of the saved pages, shown without blocking.
frmSeleccionGenerica* mnuDashBoardView_Click(QWidget* principal, const QString& carpeta, const QString& patron);
}  // namespace ComandosDashboard
