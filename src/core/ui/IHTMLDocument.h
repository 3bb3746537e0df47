#pragma once

#include <QList>
#include <QStringList>
#include <QString>
#include <memory>

// The HTML document of a shown page, as the windows and page events read and
// write it. Two implementations exist: over the embedded browser
// (WebHTMLDocument) and in memory (MemoryHTMLDocument) for tests and for code
// that only needs to read a page the program wrote.
//
// Elements are handles: an element of a page that has since been replaced by
// another page reads as empty and ignores writes. Tag names are given in
// capitals, as the page events compare them; attribute names are matched
// regardless of letter case.

class IHTMLElement;
using HTMLElementPtr = std::shared_ptr<IHTMLElement>;

class IHTMLElement {
public:
    virtual ~IHTMLElement() = default;

    virtual QString tagName() const = 0;
    virtual QString id() const = 0;
    // A null QString when the element lacks the attribute.
    virtual QString getAttribute(const QString& name) const = 0;
    virtual void setAttribute(const QString& name, const QString& value) = 0;

    // Form elements give their current value; other elements give what a
    // script (or setValue) stored in their `value` property, else "".
    virtual QString value() const = 0;
    virtual void setValue(const QString& value) = 0;

    virtual QString innerText() const = 0;
    virtual void setInnerText(const QString& text) = 0;
    virtual QString innerHTML() const = 0;
    virtual void setInnerHTML(const QString& html) = 0;

    virtual HTMLElementPtr parentElement() const = 0;
    virtual QList<HTMLElementPtr> children() const = 0;

    // True while the element still belongs to the page it came from.
    virtual bool isAlive() const = 0;

    QString name() const { return getAttribute(QStringLiteral("name")); }
};

// The document window's current event ("parentWindow.event") as handed to
// the bound events object.
struct HTMLEvent {
    QString type;             // "click", "keyup", "datasetchanged", "datasetcomplete"
    HTMLElementPtr srcElement;
    int keyCode = 0;          // key-up: 13 Enter, 9 Tab, ...
};

// What a window binds to a document to receive its events. One binding per
// document; binding another object replaces it.
class IHTMLDocumentEvents {
public:
    virtual ~IHTMLDocumentEvents() = default;
    // Answer false to cancel the click's default action (following a link,
    // ticking a check box). The page's own scripts run either way.
    virtual bool onclick(const HTMLEvent&) { return true; }
    virtual void onkeyup(const HTMLEvent&) {}
    virtual void ondatasetchanged(const HTMLEvent&) {}
    virtual void ondatasetcomplete(const HTMLEvent&) {}
};

class IHTMLDocument {
public:
    virtual ~IHTMLDocument() = default;

    virtual QString URL() const = 0;

    // The element with that id, else the first with that name; null when
    // there is none.
    virtual HTMLElementPtr getElementById(const QString& id) const = 0;

    // The `all` collection: every element of the page in document order.
    virtual int allLength() const = 0;
    virtual HTMLElementPtr allItem(int index) const = 0;
    // The first element whose id or name equals the text; null when none.
    virtual HTMLElementPtr allItem(const QString& idOrName) const = 0;

    virtual HTMLElementPtr body() const = 0;

    // Binds the events object (nullptr unbinds). The caller keeps it alive
    // for as long as it is bound.
    virtual void setEventos(IHTMLDocumentEvents* eventos) = 0;
    virtual IHTMLDocumentEvents* eventos() const = 0;

    // The event being dispatched to the bound object; an empty event outside
    // a dispatch.
    virtual HTMLEvent eventoActual() const = 0;

    // False once the window that showed the page is gone.
    virtual bool isAlive() const = 0;

    // The inner texts of the cells `celdas` (counted from 0) of the body rows
    // of the tables whose ids are `prefijo` followed by 1, 2, 3... up to the
    // first one missing, tables in that order, from row `desde` of each; a
    // cell a row lacks reads "". Charts read whole tables through it, so the
    // browser answers in one call instead of one per cell.
    virtual QList<QStringList> filasTablas(const QString& prefijo, const QList<int>& celdas, int desde = 0) const;
};

using HTMLDocumentPtr = std::shared_ptr<IHTMLDocument>;

// Helpers over any implementation.
namespace html {

// Cells (TD and TH children) of a row.
QList<HTMLElementPtr> celdas(const HTMLElementPtr& fila);
// Rows (TR) of a table's first body section; those of the table itself when
// it has no TBODY.
QList<HTMLElementPtr> filasCuerpo(const HTMLElementPtr& tabla);
// Text made safe to put into a page.
QString escapar(const QString& texto);

}  // namespace html
