#pragma once

#include "core/ui/WebHTMLDocument.h"

#include <QWebEngineView>
#include <memory>

class QPrinter;

// The embedded browser of the page windows: navigation to "about:blank", a
// "file://" address of a page the program wrote (its local styles and
// scripts load with it) or a web address; the document of the page shown;
// printing and saving as with the user prompted; the document-complete and
// download-complete notices.
class WebBrowser : public QWebEngineView {
    Q_OBJECT
public:
    // The print and save-as commands and their options.
    enum Comando { OLECMDID_SAVEAS = 4, OLECMDID_PRINT = 6 };
    enum Opcion { OLECMDEXECOPT_DODEFAULT = 0, OLECMDEXECOPT_PROMPTUSER = 1, OLECMDEXECOPT_DONTPROMPTUSER = 2 };

    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    // "file://" followed by a path (either slash), a web address, or
    // "about:blank".
    void Navigate(const QString& direccion);
    static QUrl aUrl(const QString& direccion);

    QString LocationURL() const;
    HTMLDocumentPtr Document() const { return m_doc; }
    std::shared_ptr<WebHTMLDocument> documentoWeb() const { return m_doc; }
    bool Busy() const { return m_cargando; }

    // Print (6) and save as (4). Printing asks for the printer when prompted;
    // saving asks for the file. False when the user cancelled or the command
    // could not start; the end is told by PrintFinished / SaveFinished.
    bool ExecWB(int comando, int opcion = OLECMDEXECOPT_PROMPTUSER);
    bool Imprimir(bool preguntar = true);
    bool GuardarComo(const QString& carpetaInicial = QString());
    // Saves the page to a file without asking.
    bool GuardarEn(const QString& archivo, bool completa = true);

    // Waits (in a local event loop) until the page in progress has loaded
    // and its bridge answers, or the time runs out. True when it is ready.
    bool esperarCarga(int ms = 15000);

signals:
    void DocumentComplete(const QString& url);
    // A navigation ended, loaded or not.
    void DownloadComplete();
    void PrintFinished(bool ok);
    void SaveFinished(bool ok, const QString& archivo);

private:
    std::shared_ptr<WebHTMLDocument> m_doc;
    std::unique_ptr<QPrinter> m_impresora;
    bool m_cargando = false;
    bool m_cargaOk = false;
};
