#pragma once

#include "core/ui/IHTMLDocument.h"

#include <memory>

// An HTML document held in memory: a tolerant parser for the pages the
// program writes (elements with ids, names and values, tables, inputs,
// labels, spans), the same reading and writing as the browser's document,
// and events raised by calling click()/keyup(). Scripts are not run.
//
// The parser follows the browser where the page events can tell the
// difference: the page always has HTML, HEAD and BODY; a row put straight
// into a table gets an implied TBODY; cells and rows close the open one.
class MemoryHTMLDocument final : public IHTMLDocument {
public:
    static std::shared_ptr<MemoryHTMLDocument> desdeTexto(const QString& html,
                                                          const QString& url = QString());
    // Null with a Spanish message when the file cannot be read.
    static std::shared_ptr<MemoryHTMLDocument> desdeArchivo(const QString& path,
                                                            QString* error = nullptr);

    ~MemoryHTMLDocument() override;

    QString URL() const override;
    HTMLElementPtr getElementById(const QString& id) const override;
    int allLength() const override;
    HTMLElementPtr allItem(int index) const override;
    HTMLElementPtr allItem(const QString& idOrName) const override;
    HTMLElementPtr body() const override;
    void setEventos(IHTMLDocumentEvents* eventos) override;
    IHTMLDocumentEvents* eventos() const override;
    HTMLEvent eventoActual() const override;
    bool isAlive() const override { return true; }

    // The whole page as markup.
    QString outerHTML() const;

    // Raise the page's events as the browser would. click() answers whether
    // the default action may take place.
    bool click(const HTMLElementPtr& elemento);
    void keyup(const HTMLElementPtr& elemento, int keyCode);
    void datasetchanged();
    void datasetcomplete();

    struct Estado;

private:
    MemoryHTMLDocument();
    std::shared_ptr<Estado> d;
};
