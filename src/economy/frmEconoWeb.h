#pragma once

#include <QWidget>

class QPushButton;
class WebBrowser;

// The economy's page window: a child of the main window with its browser
// `webEconomia` under a strip of two buttons, "Imprimir" and "&Cerrar". The
// economic reports, the income and expense listings, the semen pages and the
// supplies listings each open a new one per run, so several stand side by
// side. It hands its page's document to the main window when it becomes
// active and whenever its page has loaded (PaginaSeguida), so the main
// window's page events and charts act on the page in front.
class frmEconoWeb : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kCaptionPorDefecto = "Informe económico";

    explicit frmEconoWeb(QWidget* parent = nullptr);

    // The page viewer: a new window captioned `caption` ("Informe
    // económico" when empty) showing the page at `rutaPagina` (a path or a
    // "file://" address), in the main window's area. The caller has written
    // the page; a page that could not be written opens no window.
    static frmEconoWeb* Abrir(QWidget* principal, const QString& caption, const QString& rutaPagina);

    // The page shown, by path or "file://" address.
    void Navegar(const QString& rutaPagina);

    // Printing is on once a page has loaded and no print is running.
    bool ImpresionHabilitada() const;

    void cmdImprimir_Click();
    void cmdCerrar_Click();

    QPushButton* cmdImprimir = nullptr;
    QPushButton* cmdCerrar = nullptr;
    WebBrowser* webEconomia = nullptr;

private:
    bool m_paginaCargada = false;
    bool m_imprimiendo = false;
};
