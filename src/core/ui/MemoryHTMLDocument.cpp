/*
 * Turns markup text into a tree of nodes, completes it into a page with HTML, HEAD and BODY, and
 * answers element reads and writes from that tree. Loading a file picks a character set and then
 * follows the same path as loading text: parse first, normalise second. Parents own their children
 * through shared pointers and children point back with plain ones, so code that moves a node has
 * to update both sides. Element handles share the document's state and the node itself, so a write
 * through one handle is seen by the next lookup. Events go straight to one registered handler, and
 * the current event sits in the shared state while that handler runs.
 */
#include "core/ui/MemoryHTMLDocument.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <vector>

namespace {

// An element or a piece of text, told apart by esTexto. The root is an element with an empty tag,
// which is how parentElement knows to stop below it.
struct Nodo {
    bool esTexto = false;
    QString tag;                             // capitals; empty for text and the root
    QList<QPair<QString, QString>> attrs;    // names as written
    QString texto;                           // text nodes
    // Kept apart from attrs: setValue changes what value() answers but leaves the attribute alone,
    // so outerHTML still writes the attribute's text.
    QString valor;                           // `value` property once written
    bool valorEscrito = false;
    // Plain pointer because a shared one would form a cycle with hijos and the nodes would never
    // be freed. Taking a node out of hijos does not reset it.
    Nodo* padre = nullptr;
    std::vector<std::shared_ptr<Nodo>> hijos;
};
using NodoPtr = std::shared_ptr<Nodo>;

// Elements without content. abrir keeps them off the stack, so nothing can nest in them, and
// serializar writes no end tag for them; both rely on this one list.
bool esVacio(const QString& tag)
{
    static const QStringList v = {"AREA", "BASE", "BR", "COL", "EMBED", "HR", "IMG", "INPUT",
                                  "LINK", "META", "PARAM", "SOURCE", "TRACK", "WBR"};
    return v.contains(tag);
}

// Elements whose content is read as one run of text up to their own end tag, so a less-than sign
// inside a script does not open an element.
bool esTextoCrudo(const QString& tag)
{
    return tag == QLatin1String("SCRIPT") || tag == QLatin1String("STYLE")
        || tag == QLatin1String("TEXTAREA") || tag == QLatin1String("TITLE");
}

// Replaces the entities it knows and leaves the others as they were written, ampersand included.
// Names are matched with their case, since Aacute and aacute are different letters.
QString decodificarEntidades(const QString& s)
{
    if (!s.contains('&'))
        return s;
    static const QHash<QString, QChar> nombres = {
        {"amp", '&'},         {"lt", '<'},          {"gt", '>'},          {"quot", '"'},
        {"apos", '\''},       {"nbsp", QChar(0xA0)}, {"aacute", QChar(0xE1)}, {"eacute", QChar(0xE9)},
        {"iacute", QChar(0xED)}, {"oacute", QChar(0xF3)}, {"uacute", QChar(0xFA)}, {"ntilde", QChar(0xF1)},
        {"Aacute", QChar(0xC1)}, {"Eacute", QChar(0xC9)}, {"Iacute", QChar(0xCD)}, {"Oacute", QChar(0xD3)},
        {"Uacute", QChar(0xDA)}, {"Ntilde", QChar(0xD1)}, {"uuml", QChar(0xFC)},  {"Uuml", QChar(0xDC)},
        {"iexcl", QChar(0xA1)},  {"iquest", QChar(0xBF)}, {"deg", QChar(0xB0)},   {"copy", QChar(0xA9)},
        {"ordm", QChar(0xBA)},   {"ordf", QChar(0xAA)},   {"middot", QChar(0xB7)}, {"bull", QChar(0x2022)}};
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        // The semicolon must come within ten characters of the ampersand, which leaves room for
        // nine characters between them. In "a & b; c" one is found, but " b" is no known name, so
        // the text stays as it is.
        const int fin = s.indexOf(';', i + 1);
        if (fin < 0 || fin - i > 10) {
            out += s[i];
            continue;
        }
        const QString ent = s.mid(i + 1, fin - i - 1);
        bool ok = false;
        if (ent.startsWith('#')) {
            // "#x41" is read in base 16 and "#65" in base 10, and both give "A". When the digits
            // do not parse, ok stays false and the ampersand is copied as plain text.
            uint cp = (ent.size() > 1 && (ent[1] == 'x' || ent[1] == 'X')) ? ent.mid(2).toUInt(&ok, 16)
                                                                         : ent.mid(1).toUInt(&ok, 10);
            if (ok && cp > 0 && cp <= 0x10FFFF) {
                // Goes through UCS-4 because a code point above 0xFFFF takes two QChars.
                out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
                // Moves to the semicolon; the loop's own increment then steps past it.
                i = fin;
                continue;
            }
        } else if (nombres.contains(ent)) {
            out += nombres.value(ent);
            i = fin;
            continue;
        }
        out += s[i];
    }
    return out;
}

// For text nodes. The no-break space is written as an entity so that it stays distinct from an
// ordinary blank in the markup, and decodificarEntidades turns it back.
QString escaparTexto(const QString& s)
{
    QString out;
    for (QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case 0xA0: out += QLatin1String("&nbsp;"); break;
        default: out += c;
        }
    }
    return out;
}

QString escaparAtributo(const QString& s)
{
    QString out = s;
    // The ampersand goes first; after the quotes, it would escape the ampersand of each new &quot;
    // a second time. Angle brackets can stay, because the parser reads a quoted value up to its
    // closing quote.
    out.replace('&', QLatin1String("&amp;")).replace('"', QLatin1String("&quot;"));
    out.replace(QChar(0xA0), QLatin1String("&nbsp;"));
    return out;
}

// --- Parser -------------------------------------------------------------

class Parser {
public:
    // Keeps a reference to the text, not a copy, so the string has to outlive the parser.
    explicit Parser(const QString& s) : m_s(s) {}

    // Parses into children of `raiz`.
    void parsear(const NodoPtr& raiz)
    {
        // The stack holds the open elements, innermost last, as plain pointers; the tree owns the
        // nodes. Entry 0 is the node being filled, and the closing loops stop at k > 0, so stray
        // end tags cannot remove it.
        m_pila = {raiz.get()};
        m_raiz = raiz.get();
        const int n = m_s.size();
        int i = 0;
        while (i < n) {
            if (m_s[i] == '<') {
                // Comments leave no node, so outerHTML does not give them back. One without an end
                // swallows the rest of the text.
                if (m_s.mid(i, 4) == QLatin1String("<!--")) {
                    const int f = m_s.indexOf(QLatin1String("-->"), i + 4);
                    i = f < 0 ? n : f + 3;
                    continue;
                }
                // Doctypes and processing instructions are dropped in the same way, up to the next
                // greater-than sign.
                if (i + 1 < n && (m_s[i + 1] == '!' || m_s[i + 1] == '?')) {
                    const int f = m_s.indexOf('>', i);
                    i = f < 0 ? n : f + 1;
                    continue;
                }
                if (i + 1 < n && m_s[i + 1] == '/') {
                    const int f = m_s.indexOf('>', i);
                    // Trimmed and put in capitals to match the stored tags. With no closing sign,
                    // the rest of the text counts as the name.
                    const QString nombre = m_s.mid(i + 2, (f < 0 ? n : f) - i - 2).trimmed().toUpper();
                    cerrar(nombre);
                    i = f < 0 ? n : f + 1;
                    continue;
                }
                if (i + 1 < n && m_s[i + 1].isLetter()) {
                    i = etiqueta(i);
                    continue;
                }
            }
            // The search starts one character further on, so a less-than sign that opens no tag is
            // kept as text and the loop still advances. "a < b" becomes two text nodes, "a " and
            // "< b".
            int f = m_s.indexOf('<', i + 1);
            if (f < 0)
                f = n;
            agregarTexto(decodificarEntidades(m_s.mid(i, f - i)));
            i = f;
        }
    }

private:
    Nodo* actual() const { return m_pila.back(); }

    void agregarTexto(const QString& t)
    {
        if (t.isEmpty())
            return;
        auto nodo = std::make_shared<Nodo>();
        nodo->esTexto = true;
        nodo->texto = t;
        nodo->padre = actual();
        actual()->hijos.push_back(nodo);
    }

    // Tells whether tag is open, looking outwards from the innermost element and giving up at the
    // first limit. A row that holds a nested table does not count as open from inside that table.
    bool abierto(const QString& tag, const QStringList& limites) const
    {
        for (int k = int(m_pila.size()) - 1; k > 0; --k) {
            if (m_pila[k]->tag == tag)
                return true;
            if (limites.contains(m_pila[k]->tag))
                return false;
        }
        return false;
    }

    // Closes the innermost open element among tags, with everything opened inside it, unless a
    // limit comes first. The limit is tested before the tag, so a tag in both lists would act as a
    // limit.
    void cerrarHasta(const QStringList& tags, const QStringList& limites)
    {
        for (int k = int(m_pila.size()) - 1; k > 0; --k) {
            if (limites.contains(m_pila[k]->tag))
                return;
            if (tags.contains(m_pila[k]->tag)) {
                m_pila.resize(k);
                return;
            }
        }
    }

    // Closes the nearest open element of that name and whatever is still open inside it. An end
    // tag that matches nothing is ignored.
    void cerrar(const QString& tag)
    {
        for (int k = int(m_pila.size()) - 1; k > 0; --k) {
            if (m_pila[k]->tag == tag) {
                m_pila.resize(k);
                return;
            }
        }
    }

    // Closes or opens what the markup leaves out before a new element. It has to run before abrir,
    // which hangs the new node from whatever is innermost at that moment.
    void implicitos(const QString& tag)
    {
        static const QStringList tabla = {"TABLE"};
        static const QStringList seccion = {"TABLE", "TBODY", "THEAD", "TFOOT"};
        if (tag == QLatin1String("TD") || tag == QLatin1String("TH")) {
            // A second cell in a row closes the first. The TABLE limit keeps a cell of a nested
            // table from closing the outer cell that contains it.
            cerrarHasta({"TD", "TH"}, {"TR", "TABLE"});
        } else if (tag == QLatin1String("TR")) {
            // Closing the row also closes its open cell. The current element is then the section
            // or the table, which the next test depends on.
            if (abierto("TR", tabla))
                cerrar("TR");
            // Also applies when setInnerHTML fills a TABLE, because actual() is then the table
            // itself at entry 0. Rows after the first find the TBODY still open and join it.
            if (actual()->tag == QLatin1String("TABLE"))
                abrir("TBODY", {});
        } else if (tag == QLatin1String("TBODY") || tag == QLatin1String("THEAD")
                   || tag == QLatin1String("TFOOT")) {
            // mid(1) leaves TABLE out of the list, so a new section closes the open one, implied
            // or written, but not the table around it.
            cerrarHasta(seccion.mid(1), tabla);
        } else if (tag == QLatin1String("LI")) {
            // Stops at the list, so an item of a nested list does not close the outer item.
            cerrarHasta({"LI"}, {"UL", "OL"});
        } else if (tag == QLatin1String("OPTION")) {
            // Without this, a list of options with no end tags would nest each one inside the one
            // before.
            cerrarHasta({"OPTION"}, {"SELECT"});
        } else if (tag == QLatin1String("P") && actual()->tag == QLatin1String("P")) {
            // Closes a paragraph only when it is the innermost element; with a B still open inside
            // it, the new P goes into the B.
            m_pila.pop_back();
        }
    }

    // Appends the node to the innermost open element and makes it the innermost one, unless it is
    // a void element. The plain pointer it returns stays valid because the parent's list owns the
    // node.
    Nodo* abrir(const QString& tag, const QList<QPair<QString, QString>>& attrs)
    {
        auto nodo = std::make_shared<Nodo>();
        nodo->tag = tag;
        nodo->attrs = attrs;
        nodo->padre = actual();
        actual()->hijos.push_back(nodo);
        if (!esVacio(tag))
            m_pila.push_back(nodo.get());
        return nodo.get();
    }

    // Reads a start tag from its less-than sign at i and returns the position where reading goes
    // on. For raw text elements that is past the end tag, since their content is consumed here
    // too.
    int etiqueta(int i)
    {
        const int n = m_s.size();
        int j = i + 1;
        while (j < n && !m_s[j].isSpace() && m_s[j] != '>' && m_s[j] != '/')
            ++j;
        const QString tag = m_s.mid(i + 1, j - i - 1).toUpper();
        QList<QPair<QString, QString>> attrs;
        bool autoCerrada = false;
        while (j < n && m_s[j] != '>') {
            if (m_s[j].isSpace()) {
                ++j;
                continue;
            }
            if (m_s[j] == '/') {
                // Counts only if no attribute follows, because each attribute resets it.
                autoCerrada = true;
                ++j;
                continue;
            }
            int k = j;
            while (k < n && !m_s[k].isSpace() && m_s[k] != '=' && m_s[k] != '>' && m_s[k] != '/')
                ++k;
            // May be empty when a stray equals sign comes first. The sign and its value are then
            // skipped without adding an attribute, and the loop still moves on.
            const QString nombre = m_s.mid(j, k - j);
            while (k < n && m_s[k].isSpace())
                ++k;
            QString valor;
            if (k < n && m_s[k] == '=') {
                ++k;
                while (k < n && m_s[k].isSpace())
                    ++k;
                if (k < n && (m_s[k] == '"' || m_s[k] == '\'')) {
                    const QChar q = m_s[k];
                    const int f = m_s.indexOf(q, k + 1);
                    // A quoted value may hold blanks and greater-than signs. Without its closing
                    // quote it runs to the end of the text.
                    valor = m_s.mid(k + 1, (f < 0 ? n : f) - k - 1);
                    k = f < 0 ? n : f + 1;
                } else {
                    // A slash belongs to an unquoted value: in a DIV written with id=x/ the id is
                    // "x/", and the element is not self-closed.
                    int f = k;
                    while (f < n && !m_s[f].isSpace() && m_s[f] != '>')
                        ++f;
                    valor = m_s.mid(k, f - k);
                    k = f;
                }
            }
            autoCerrada = false;
            if (!nombre.isEmpty()) {
                bool repetido = false;
                for (const auto& a : attrs)
                    repetido |= a.first.compare(nombre, Qt::CaseInsensitive) == 0;
                if (!repetido)  // the browser keeps the first of a repeated attribute
                    attrs.append({nombre, decodificarEntidades(valor)});
            }
            j = k;
        }
        const int despues = j < n ? j + 1 : n;
        implicitos(tag);
        Nodo* nodo = abrir(tag, attrs);
        if (esVacio(tag))
            return despues;
        if (esTextoCrudo(tag)) {
            const QRegularExpression fin(QStringLiteral("</%1\\s*>").arg(tag),
                                         QRegularExpression::CaseInsensitiveOption);
            // Searches from just after the start tag, ignoring case and allowing blanks before the
            // closing sign. With no end tag, the rest of the text becomes the content.
            const auto m = fin.match(m_s, despues);
            const int f = m.hasMatch() ? int(m.capturedStart()) : n;
            QString t = m_s.mid(despues, f - despues);
            // SCRIPT and STYLE stay as written, and serializar writes them back unescaped.
            // TEXTAREA and TITLE are decoded here and escaped there, so the two steps must stay in
            // agreement.
            if (tag == QLatin1String("TEXTAREA") || tag == QLatin1String("TITLE"))
                t = decodificarEntidades(t);
            agregarTexto(t);
            m_pila.pop_back();
            return m.hasMatch() ? int(m.capturedEnd()) : n;
        }
        // A self-closed element takes no content, whatever its tag: what follows becomes its
        // sibling.
        if (autoCerrada && m_pila.back() == nodo)
            m_pila.pop_back();
        return despues;
    }

    const QString& m_s;
    std::vector<Nodo*> m_pila;
    Nodo* m_raiz = nullptr;
};

// Gives a parsed page its HTML, HEAD and BODY. It runs once, after parsing a whole page;
// setInnerHTML skips it because a fragment needs none of them.
void normalizar(const NodoPtr& raiz)
{
    auto crear = [](const QString& tag, Nodo* padre) {
        auto n = std::make_shared<Nodo>();
        n->tag = tag;
        n->padre = padre;
        return n;
    };
    NodoPtr htmlNodo;
    // There is no early exit, so with several HTML elements the last is taken as the page's and
    // the others are put inside it.
    for (const auto& h : raiz->hijos)
        if (h->tag == QLatin1String("HTML"))
            htmlNodo = h;
    if (!htmlNodo) {
        htmlNodo = crear("HTML", raiz.get());
        for (auto& h : raiz->hijos) {
            h->padre = htmlNodo.get();
            htmlNodo->hijos.push_back(h);
        }
        raiz->hijos = {htmlNodo};
    } else {
        // Anything outside HTML (text, stray elements) goes into it.
        std::vector<NodoPtr> fuera;
        for (const auto& h : raiz->hijos)
            if (h != htmlNodo && !h->esTexto)
                fuera.push_back(h);
        raiz->hijos = {htmlNodo};
        for (auto& h : fuera) {
            h->padre = htmlNodo.get();
            htmlNodo->hijos.push_back(h);
        }
    }
    NodoPtr head, body;
    for (const auto& h : htmlNodo->hijos) {
        if (h->tag == QLatin1String("HEAD") && !head)
            head = h;
        else if (h->tag == QLatin1String("BODY") && !body)
            body = h;
    }
    // Both are there, so the children of HTML keep the order they were written in.
    if (head && body)
        return;
    static const QStringList deCabecera = {"TITLE", "META", "LINK", "STYLE", "BASE", "SCRIPT"};
    std::vector<NodoPtr> resto;
    if (!head)
        head = crear("HEAD", htmlNodo.get());
    if (!body)
        body = crear("BODY", htmlNodo.get());
    // Turns true at the first child that does not belong in a head and stays true, so a SCRIPT
    // after the first paragraph stays in the body, in its place. Text "a" followed by a STYLE
    // therefore puts both in BODY.
    bool enCuerpo = false;
    for (const auto& h : htmlNodo->hijos) {
        if (h == head || h == body)
            continue;
        if (!enCuerpo && (deCabecera.contains(h->tag) || (h->esTexto && h->texto.trimmed().isEmpty()))) {
            // Blank text ahead of the body content is left out.
            if (!h->esTexto) {
                h->padre = head.get();
                head->hijos.push_back(h);
            }
            continue;
        }
        enCuerpo = true;
        h->padre = body.get();
        body->hijos.push_back(h);
    }
    // Assigned last, because the loop above still walks the old list. It also fixes the order:
    // HEAD first, then BODY.
    htmlNodo->hijos = {head, body};
}

void serializar(const Nodo* n, QString& out);

void serializarHijos(const Nodo* n, QString& out)
{
    for (const auto& h : n->hijos)
        serializar(h.get(), out);
}

// Writes one node and everything below it, with tags in small letters and attribute names as
// stored. An attribute written without a value comes out with an empty one, as in selected="".
void serializar(const Nodo* n, QString& out)
{
    if (n->esTexto) {
        const bool crudo = n->padre && (n->padre->tag == QLatin1String("SCRIPT")
                                        || n->padre->tag == QLatin1String("STYLE"));
        out += crudo ? n->texto : escaparTexto(n->texto);
        return;
    }
    const QString tag = n->tag.toLower();
    out += '<' + tag;
    for (const auto& a : n->attrs)
        out += ' ' + a.first + QLatin1String("=\"") + escaparAtributo(a.second) + '"';
    out += '>';
    if (esVacio(n->tag))
        return;
    serializarHijos(n, out);
    out += QLatin1String("</") + tag + '>';
}

bool esBloque(const QString& tag)
{
    static const QStringList b = {"P", "DIV", "TR", "TABLE", "LI", "UL", "OL", "H1", "H2", "H3",
                                  "H4", "H5", "H6", "TBODY", "THEAD", "TFOOT", "CAPTION", "FORM"};
    return b.contains(tag);
}

// Text as the browser shows it: runs of blanks collapsed, blocks on lines of
// their own, cells separated by tabs.
void textoVisible(const Nodo* n, QString& out)
{
    if (n->esTexto) {
        QString t = n->texto;
        // The no-break space is not in this set, so it survives as visible spacing.
        t.replace(QRegularExpression(QStringLiteral("[ \\t\\r\\n]+")), QStringLiteral(" "));
        // A blank after another blank, a tab or a line break would not show, so leading ones are
        // dropped there.
        if (out.isEmpty() || out.endsWith('\n') || out.endsWith('\t') || out.endsWith(' '))
            while (t.startsWith(' '))
                t.remove(0, 1);
        out += t;
        return;
    }
    if (n->tag == QLatin1String("SCRIPT") || n->tag == QLatin1String("STYLE")
        || n->tag == QLatin1String("HEAD"))
        return;
    if (n->tag == QLatin1String("BR")) {
        out += '\n';
        return;
    }
    const bool bloque = esBloque(n->tag);
    auto quitarBlancoFinal = [&out] {
        while (out.endsWith(' '))
            out.chop(1);
    };
    if (bloque && !out.isEmpty() && !out.endsWith('\n')) {
        quitarBlancoFinal();
        out += '\n';
    }
    const bool celda = n->tag == QLatin1String("TD") || n->tag == QLatin1String("TH");
    if (celda && n->padre) {
        // a tab between the cells of a row
        bool primera = true;
        for (const auto& h : n->padre->hijos) {
            if (h.get() == n)
                break;
            if (h->tag == QLatin1String("TD") || h->tag == QLatin1String("TH"))
                primera = false;
        }
        if (!primera) {
            // Removes the blank left by white space in the markup between two cells: cells "a" and
            // "b" give "a", a tab, "b", not "a", a blank, a tab, "b".
            quitarBlancoFinal();
            out += '\t';
        }
    }
    for (const auto& h : n->hijos)
        textoVisible(h.get(), out);
    if (bloque) {
        quitarBlancoFinal();
        if (!out.isEmpty() && !out.endsWith('\n'))
            out += '\n';
    }
}

// Starts at the children, so the node's own tag plays no part: asked of a TITLE or SCRIPT it gives
// their text, while inside a larger element a SCRIPT is left out.
QString textoDe(const Nodo* n)
{
    QString out;
    for (const auto& h : n->hijos)
        textoVisible(h.get(), out);
    while (!out.isEmpty() && (out.endsWith('\n') || out.endsWith(' ') || out.endsWith('\t')))
        out.chop(1);
    // Tabs are kept at the start, since a leading one marks an empty first cell: an empty cell
    // followed by "b" reads as a tab and "b".
    while (!out.isEmpty() && (out.startsWith('\n') || out.startsWith(' ')))
        out.remove(0, 1);
    return out;
}

// Joins the text without collapsing blanks or line breaks, which the value of a TEXTAREA must
// keep.
QString textoPlano(const Nodo* n)
{
    if (n->esTexto)
        return n->texto;
    QString t;
    for (const auto& h : n->hijos)
        t += textoPlano(h.get());
    return t;
}

// A null answer means the attribute is absent, and an empty one that it has no text. The selected
// test in value() depends on this, since that attribute is usually written without a value.
QString atributo(const Nodo* n, const QString& nombre)
{
    for (const auto& a : n->attrs)
        if (a.first.compare(nombre, Qt::CaseInsensitive) == 0)
            return a.second.isNull() ? QString(QLatin1String("")) : a.second;
    return QString();
}

// Adds the elements below n in document order, parent before children; n itself and text nodes are
// left out.
void recorrer(const Nodo* n, std::vector<const Nodo*>& out)
{
    for (const auto& h : n->hijos) {
        if (h->esTexto)
            continue;
        out.push_back(h.get());
        recorrer(h.get(), out);
    }
}

}  // namespace

struct MemoryHTMLDocument::Estado {
    NodoPtr raiz = std::make_shared<Nodo>();
    QString url;
    IHTMLDocumentEvents* eventos = nullptr;
    HTMLEvent evento;

    // Rebuilt on each call, so it reflects the current tree, and positions shift when elements are
    // added or removed. A page with a single paragraph gives four: HTML, HEAD, BODY and P.
    std::vector<const Nodo*> todos() const
    {
        std::vector<const Nodo*> v;
        recorrer(raiz.get(), v);
        return v;
    }
    HTMLElementPtr envolver(const Nodo* n) const;
    // Nodes are owned by their parents; a handle keeps its node alive even
    // after the node left the page.
    NodoPtr propio(const Nodo* n) const
    {
        // The root has no parent to own it, so it gets no handle.
        if (!n || !n->padre)
            return nullptr;
        for (const auto& h : n->padre->hijos)
            if (h.get() == n)
                return h;
        return nullptr;
    }
    // Lets envolver hand out shared ownership of the state. It is weak because a shared pointer to
    // itself would keep the state alive forever.
    std::weak_ptr<Estado> yo;
};

namespace {

// A handle to one node. It also shares the document's state, so that state lives as long as any
// handle does. Lookups make a new handle each time, so two handles to the same element are
// different pointers.
class ElementoMemoria final : public IHTMLElement {
public:
    ElementoMemoria(std::shared_ptr<MemoryHTMLDocument::Estado> doc, NodoPtr nodo)
        : m_doc(std::move(doc)), m_n(std::move(nodo))
    {
    }

    QString tagName() const override { return m_n->tag; }
    QString id() const override
    {
        const QString v = atributo(m_n.get(), QStringLiteral("id"));
        return v.isNull() ? QString(QLatin1String("")) : v;
    }
    QString getAttribute(const QString& name) const override { return atributo(m_n.get(), name); }
    void setAttribute(const QString& name, const QString& value) override
    {
        for (auto& a : m_n->attrs) {
            if (a.first.compare(name, Qt::CaseInsensitive) == 0) {
                a.second = value;
                return;
            }
        }
        // Only a new name is put in small letters; an existing attribute keeps the spelling it was
        // written with.
        m_n->attrs.append({name.toLower(), value});
    }

    QString value() const override
    {
        const QString& tag = m_n->tag;
        // A written value hides the attribute from then on. SELECT is the exception, because its
        // written value has to be matched against the options it holds now.
        if (m_n->valorEscrito && tag != QLatin1String("SELECT"))
            return m_n->valor;
        if (tag == QLatin1String("INPUT")) {
            const QString v = atributo(m_n.get(), QStringLiteral("value"));
            const QString tipo = atributo(m_n.get(), QStringLiteral("type")).toLower();
            // Without a value attribute, a checkbox or radio button answers "on" and other inputs
            // an empty string.
            if (v.isNull())
                return (tipo == QLatin1String("checkbox") || tipo == QLatin1String("radio"))
                    ? QStringLiteral("on") : QString(QLatin1String(""));
            return v;
        }
        if (tag == QLatin1String("TEXTAREA"))
            return textoPlano(m_n.get());
        if (tag == QLatin1String("OPTION")) {
            const QString v = atributo(m_n.get(), QStringLiteral("value"));
            return v.isNull() ? textoDe(m_n.get()) : v;
        }
        if (tag == QLatin1String("BUTTON") || tag == QLatin1String("LI")
            || tag == QLatin1String("PARAM")) {
            const QString v = atributo(m_n.get(), QStringLiteral("value"));
            return v.isNull() ? QString(QLatin1String("")) : v;
        }
        if (tag == QLatin1String("SELECT")) {
            std::vector<const Nodo*> opciones;
            recorrer(m_n.get(), opciones);
            const Nodo* elegida = nullptr;
            for (const Nodo* o : opciones) {
                if (o->tag != QLatin1String("OPTION"))
                    continue;
                // The first option is the answer when no other one is chosen, whether none is
                // marked selected or the written value matches none.
                if (!elegida)
                    elegida = o;
                // A written value decides alone and the selected marks are then ignored. The
                // comparison uses the option's own value(), so an option without a value attribute
                // is matched by its text. The first match wins.
                if (m_n->valorEscrito ? ElementoMemoria(m_doc, m_doc->propio(o)).value() == m_n->valor
                                      : !atributo(o, QStringLiteral("selected")).isNull()) {
                    elegida = o;
                    break;
                }
            }
            return elegida ? ElementoMemoria(m_doc, m_doc->propio(elegida)).value()
                           : QString(QLatin1String(""));
        }
        return QString(QLatin1String(""));
    }

    void setValue(const QString& value) override
    {
        m_n->valor = value;
        m_n->valorEscrito = true;
    }

    QString innerText() const override { return textoDe(m_n.get()); }
    // Markup in the text is not read: it stays text and is escaped on output. Each line break
    // becomes a BR, so "a\n\nb" gives "a", two BRs and "b", and innerText reads the same string
    // back.
    void setInnerText(const QString& text) override
    {
        m_n->hijos.clear();
        const QStringList lineas = text.split('\n');
        for (int i = 0; i < lineas.size(); ++i) {
            if (i > 0) {
                auto br = std::make_shared<Nodo>();
                br->tag = QStringLiteral("BR");
                br->padre = m_n.get();
                m_n->hijos.push_back(br);
            }
            if (lineas[i].isEmpty())
                continue;
            auto t = std::make_shared<Nodo>();
            t->esTexto = true;
            t->texto = lineas[i];
            t->padre = m_n.get();
            m_n->hijos.push_back(t);
        }
    }

    QString innerHTML() const override
    {
        QString out;
        serializarHijos(m_n.get(), out);
        return out;
    }
    void setInnerHTML(const QString& html) override
    {
        m_n->hijos.clear();
        // The element itself is the bottom of the parser's stack, so the fragment cannot close it
        // or anything above it.
        Parser(html).parsear(m_n);
        for (auto& h : m_n->hijos)
            h->padre = m_n.get();
    }

    HTMLElementPtr parentElement() const override
    {
        // The parent of HTML is the root, with its empty tag, so HTML answers null.
        if (!m_n->padre || m_n->padre->tag.isEmpty())
            return nullptr;
        return m_doc->envolver(m_n->padre);
    }
    QList<HTMLElementPtr> children() const override
    {
        QList<HTMLElementPtr> out;
        for (const auto& h : m_n->hijos)
            if (!h->esTexto)
                out.append(std::make_shared<ElementoMemoria>(m_doc, h));
        return out;
    }
    bool isAlive() const override
    {
        const Nodo* n = m_n.get();
        while (n->padre) {
            if (!m_doc->propio(n))
                return false;
            n = n->padre;
        }
        return n == m_doc->raiz.get();
    }

    const Nodo* nodo() const { return m_n.get(); }

private:
    std::shared_ptr<MemoryHTMLDocument::Estado> m_doc;
    NodoPtr m_n;
};

}  // namespace

// Defined here because it needs the complete ElementoMemoria, which in turn uses Estado.
HTMLElementPtr MemoryHTMLDocument::Estado::envolver(const Nodo* n) const
{
    NodoPtr p = propio(n);
    if (!p)
        return nullptr;
    return std::make_shared<ElementoMemoria>(yo.lock(), p);
}

MemoryHTMLDocument::MemoryHTMLDocument() : d(std::make_shared<Estado>()) { d->yo = d; }
MemoryHTMLDocument::~MemoryHTMLDocument() = default;

std::shared_ptr<MemoryHTMLDocument> MemoryHTMLDocument::desdeTexto(const QString& html,
                                                                    const QString& url)
{
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<MemoryHTMLDocument> doc(new MemoryHTMLDocument());
    doc->d->url = url.isEmpty() ? QStringLiteral("about:blank") : url;
    Parser(html).parsear(doc->d->raiz);
    normalizar(doc->d->raiz);
    return doc;
}

std::shared_ptr<MemoryHTMLDocument> MemoryHTMLDocument::desdeArchivo(const QString& path,
                                                                     QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("No se pudo abrir la página %1: %2").arg(path, f.errorString());
        return nullptr;
    }
    const QByteArray bytes = f.readAll();
    // The page's declared character set, else UTF-8 (a BOM wins).
    QString juego = QStringLiteral("UTF-8");
    // Looks for the declaration in the first 2048 bytes only, read as Latin-1 so that each byte
    // maps to a character whatever the real encoding is.
    const auto m = QRegularExpression(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_-]+)"),
                                      QRegularExpression::CaseInsensitiveOption)
                       .match(QString::fromLatin1(bytes.left(2048)));
    if (m.hasMatch())
        juego = m.captured(1);
    QStringDecoder dec(juego.toLatin1().constData(), QStringConverter::Flag::ConvertInitialBom);
    // Used when Qt has no decoder for the declared name: the windows-125x and iso-8859 families
    // are read as Latin-1, anything else as UTF-8.
    if (!dec.isValid())
        dec = QStringDecoder(juego.startsWith(QLatin1String("windows-125"), Qt::CaseInsensitive)
                                     || juego.startsWith(QLatin1String("iso-8859"), Qt::CaseInsensitive)
                                 ? QStringConverter::Latin1
                                 : QStringConverter::Utf8);
    // Comes last so that the mark overrides whatever the page declares.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        dec = QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString texto = dec.decode(bytes);
    return desdeTexto(texto, QStringLiteral("file://") + path);
}

QString MemoryHTMLDocument::URL() const { return d->url; }

HTMLElementPtr MemoryHTMLDocument::getElementById(const QString& id) const
{
    if (id.isEmpty())
        return nullptr;
    // Two passes, so an id anywhere on the page wins over a name that comes earlier. Both are
    // compared with their case.
    const auto todos = d->todos();
    for (const Nodo* n : todos)
        if (atributo(n, QStringLiteral("id")) == id)
            return d->envolver(n);
    for (const Nodo* n : todos)
        if (atributo(n, QStringLiteral("name")) == id)
            return d->envolver(n);
    return nullptr;
}

int MemoryHTMLDocument::allLength() const { return int(d->todos().size()); }

HTMLElementPtr MemoryHTMLDocument::allItem(int index) const
{
    const auto todos = d->todos();
    if (index < 0 || index >= int(todos.size()))
        return nullptr;
    return d->envolver(todos[size_t(index)]);
}

HTMLElementPtr MemoryHTMLDocument::allItem(const QString& idOrName) const
{
    if (idOrName.isEmpty())
        return nullptr;
    // One pass, where id and name count the same. If an INPUT named "x" comes before a DIV with id
    // "x", this returns the INPUT and getElementById the DIV.
    for (const Nodo* n : d->todos())
        if (atributo(n, QStringLiteral("id")) == idOrName
            || atributo(n, QStringLiteral("name")) == idOrName)
            return d->envolver(n);
    return nullptr;
}

HTMLElementPtr MemoryHTMLDocument::body() const
{
    for (const Nodo* n : d->todos())
        if (n->tag == QLatin1String("BODY"))
            return d->envolver(n);
    return nullptr;
}

// Kept as a plain pointer and not owned, so the handler must outlive its registration. Null turns
// event delivery off.
void MemoryHTMLDocument::setEventos(IHTMLDocumentEvents* eventos) { d->eventos = eventos; }
IHTMLDocumentEvents* MemoryHTMLDocument::eventos() const { return d->eventos; }
HTMLEvent MemoryHTMLDocument::eventoActual() const { return d->evento; }

QString MemoryHTMLDocument::outerHTML() const
{
    QString out;
    serializarHijos(d->raiz.get(), out);
    return out;
}

namespace {
// Sets the current event for the length of one dispatch.
struct EventoEnCurso {
    // Saves the event in progress, and the destructor puts it back. If a click handler raises
    // datasetchanged, eventoActual answers the click again once the inner call returns.
    EventoEnCurso(HTMLEvent& slot, HTMLEvent ev) : m_slot(slot), m_antes(slot) { m_slot = std::move(ev); }
    ~EventoEnCurso() { m_slot = m_antes; }
    HTMLEvent& m_slot;
    HTMLEvent m_antes;
};
}  // namespace

bool MemoryHTMLDocument::click(const HTMLElementPtr& elemento)
{
    // With no handler nobody can cancel the click, so the default action is allowed.
    if (!d->eventos)
        return true;
    HTMLEvent ev{QStringLiteral("click"), elemento, 0};
    EventoEnCurso en(d->evento, ev);
    return d->eventos->onclick(ev);
}

void MemoryHTMLDocument::keyup(const HTMLElementPtr& elemento, int keyCode)
{
    if (!d->eventos)
        return;
    HTMLEvent ev{QStringLiteral("keyup"), elemento, keyCode};
    EventoEnCurso en(d->evento, ev);
    d->eventos->onkeyup(ev);
}

void MemoryHTMLDocument::datasetchanged()
{
    if (!d->eventos)
        return;
    // Data events concern the page as a whole, so they carry no element and no key.
    HTMLEvent ev{QStringLiteral("datasetchanged"), nullptr, 0};
    EventoEnCurso en(d->evento, ev);
    d->eventos->ondatasetchanged(ev);
}

void MemoryHTMLDocument::datasetcomplete()
{
    if (!d->eventos)
        return;
    HTMLEvent ev{QStringLiteral("datasetcomplete"), nullptr, 0};
    EventoEnCurso en(d->evento, ev);
    d->eventos->ondatasetcomplete(ev);
}
