#pragma once

#include <QWidget>

#include <functional>

class QPushButton;
class WebBrowser;

namespace basListados {

// "Listado": a child window showing one listing page in its browser. A new
// window per run; it loads its page (Informe.htm unless told another
// address) on first use, so the writer finishes the file before the window
// reads it, and it hands its page to the main window whenever it is in front.
class frmListado : public QWidget {
    Q_OBJECT
public:
    explicit frmListado(QWidget* parent = nullptr);

    QPushButton* cmdGuardar = nullptr;
    QPushButton* cmdEnviarAGrupo = nullptr;
    QPushButton* cmdPrint = nullptr;
    WebBrowser* webListado = nullptr;

    // The save behaviour of "Guardar" (dashboards); none: the button does nothing.
    std::function<void(WebBrowser*)> GuardarBehaviour;
    // What "Enviar a grupo" does (the custom listing's window).
    std::function<void()> EnviarAGrupo;

    // Loads the page once (Form_Load); later calls do nothing.
    void Cargar(const QString& direccion = {});
    bool cargado() const { return m_cargado; }
    void setCaption(const QString& titulo);

    void cmdPrint_Click();
    void cmdGuardar_Click();
    void cmdEnviarAGrupo_Click();

    // Browser height, in twips, for an inner height in twips: the page fills
    // the window below the 240-twip strip of buttons.
    static int AlturaNavegador(int altoInternoTwips);
    static constexpr int kTwipsPorPixel = 15;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Form_Resize();
    bool m_cargado = false;
};

}  // namespace basListados
