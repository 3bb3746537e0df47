#pragma once

#include "core/ui/IHTMLDocument.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <memory>

class QWebEnginePage;
class QWebChannel;

// The document of a page shown in the embedded browser. One object serves a
// browser for its whole life and always stands for the page loaded at the
// moment, so a window may take it right after asking for a navigation.
//
// Reads are synchronous for the callers: each one runs a script in the
// page's bridge world and waits for the answer in a local event loop,
// bounded by a time limit (an empty answer when it runs out). Events come
// back through a web channel.
//
// Clicks: the page decides at once whether to cancel a click's default
// action, before the program has answered. It follows the answer the bound
// object gave to the previous click (the first click is cancelled while an
// object is bound, as the main window's dispatcher always cancels); when the
// object allows a click that was cancelled, a link is followed afterwards.
class WebHTMLDocument final : public QObject,
                              public IHTMLDocument,
                              public std::enable_shared_from_this<WebHTMLDocument> {
    Q_OBJECT
public:
    static std::shared_ptr<WebHTMLDocument> crear(QWebEnginePage* page);
    ~WebHTMLDocument() override;

    QString URL() const override;
    HTMLElementPtr getElementById(const QString& id) const override;
    int allLength() const override;
    HTMLElementPtr allItem(int index) const override;
    HTMLElementPtr allItem(const QString& idOrName) const override;
    HTMLElementPtr body() const override;
    void setEventos(IHTMLDocumentEvents* eventos) override;
    IHTMLDocumentEvents* eventos() const override { return m_eventos; }
    HTMLEvent eventoActual() const override { return m_evento; }
    bool isAlive() const override { return !m_page.isNull(); }
    QList<QStringList> filasTablas(const QString& prefijo, const QList<int>& celdas, int desde = 0) const override;

    // True once the bridge of the current page answers events.
    bool listo() const { return m_listo; }
    int tiempoEsperaMs() const { return m_esperaMs; }
    void setTiempoEsperaMs(int ms) { m_esperaMs = ms; }

    // Runs a script in the bridge world and waits for its result.
    QVariant evaluar(const QString& script) const;
    // Runs a script in the bridge world without waiting.
    void ejecutar(const QString& script) const;
    // A text as a script literal.
    static QString literal(const QString& texto);

    // Called by the browser when a new page starts loading.
    void paginaNueva();

    // From the page's bridge.
    void recibirListo(const QString& token, const QString& url);
    void recibirClic(const QString& token, int handle, const QString& tag);
    void recibirTecla(const QString& token, int handle, int keyCode, const QString& tag);
    void recibirDataset(const QString& token, const QString& tipo, int handle, const QString& tag);

signals:
    // The bridge of a newly loaded page is ready.
    void Listo(const QString& url);

private:
    explicit WebHTMLDocument(QWebEnginePage* page);
    HTMLElementPtr elemento(const QVariant& tokenYHandle) const;
    HTMLElementPtr elemento(const QString& token, int handle, const QString& tag = {}) const;
    void aplicarCancelacion();

    QPointer<QWebEnginePage> m_page;
    QWebChannel* m_canal = nullptr;
    QObject* m_puente = nullptr;
    IHTMLDocumentEvents* m_eventos = nullptr;
    HTMLEvent m_evento;
    bool m_listo = false;
    bool m_cancelarClics = true;  // prediction for the next click
    int m_esperaMs = 5000;
};
