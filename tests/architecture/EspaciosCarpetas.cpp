/*
 * Works out, from the text of each header, which namespace every declaration stands in, and checks
 * it against a table that gives each folder its namespace. The text is first reduced to code, then
 * walked with a stack of open namespaces, stepping over the bodies of types and functions. The row
 * that owns a declaration's namespace must be the row of the header's own folder. Offsets survive
 * the blanking, so the line reported is the line in the header.
 */
#include "EspaciosCarpetas.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace arquitectura {

namespace {

// Only the code left: comments, the insides of strings and characters, and
// preprocessor lines blanked, line breaks kept, so no brace or keyword in
// them is read.
QString soloCodigo(const QString& t)
{
    // The original is read and the copy is written, so blanking never affects what the scan sees
    // next. The helper stops at the end of the text, which lets callers pass an end beyond it.
    QString r = t;
    const qsizetype n = t.size();
    const auto blanquear = [&](qsizetype desde, qsizetype hasta) {
        for (qsizetype k = desde; k < hasta && k < n; ++k)
            if (r[k] != u'\n')
                r[k] = u' ';
    };
    // Stays true through leading spaces, so an indented #define is still a directive, while a #
    // after other code on the line is not.
    bool inicioDeLinea = true;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = t[i];
        const QChar sig = i + 1 < n ? t[i + 1] : QChar();
        if (inicioDeLinea && c == u'#') {  // a directive, with its continued lines
            qsizetype fin = i;
            // A backslash before a line break steps over both, so a macro of several lines goes as
            // one piece. Its braces need not balance, and leaving them in would upset the depth
            // count later.
            while (fin < n && t[fin] != u'\n')
                fin += t[fin] == u'\\' && fin + 1 < n && t[fin + 1] == u'\n' ? 2 : 1;
            blanquear(i, fin);
            i = fin;
        } else if (c == u'/' && sig == u'/') {
            const qsizetype fin = t.indexOf(u'\n', i);
            blanquear(i, fin < 0 ? n : fin);
            i = fin < 0 ? n : fin;
        } else if (c == u'/' && sig == u'*') {
            const qsizetype fin = t.indexOf(QStringLiteral("*/"), i + 2);
            blanquear(i, fin < 0 ? n : fin + 2);
            i = fin < 0 ? n : fin + 2;
        } else if (c == u'"' && i > 0 && t[i - 1] == u'R') {  // R"x( ... )x"
            const qsizetype abre = t.indexOf(u'(', i);
            const QString cierre = u')' + t.mid(i + 1, abre - i - 1) + u'"';
            const qsizetype fin = abre < 0 ? -1 : t.indexOf(cierre, abre);
            const qsizetype hasta = fin < 0 ? n : fin + cierre.size();
            // Only what lies between the outer quotes is blanked. The quotes stay, so the
            // declaration still shows that a string stood there.
            blanquear(i + 1, hasta - 1);
            i = hasta;
        } else if (c == u'"' || (c == u'\'' && !(i > 0 && t[i - 1].isDigit() && sig.isDigit()))) {
            qsizetype k = i + 1;
            // The line's end also stops the scan, so an unpaired quote can blank no more than the
            // rest of its own line.
            while (k < n && t[k] != c && t[k] != u'\n')
                k += t[k] == u'\\' ? 2 : 1;
            blanquear(i + 1, k);
            i = k + 1;
        } else {
            ++i;
        }
        // Looks at the last character consumed: a line break sets the flag, a space keeps it,
        // anything else clears it. The upper bound is needed because a string cut off by the end
        // of the text leaves `i` one past it.
        if (i > 0 && i <= n)
            inicioDeLinea = t[i - 1] == u'\n' || (inicioDeLinea && t[i - 1].isSpace());
    }
    return r;
}

// The index just past the bracket that closes the one at `abre`.
qsizetype cierreDe(const QString& s, qsizetype abre, QChar a, QChar b)
{
    // The depth is counted from `abre` itself, so that position must hold the opening bracket. For
    // {a{b}c} starting at 0 the result is 7. If the bracket never closes, the result is the text's
    // size, which ends the caller's walk.
    int profundidad = 0;
    for (qsizetype i = abre; i < s.size(); ++i) {
        if (s[i] == a)
            ++profundidad;
        else if (s[i] == b && --profundidad == 0)
            return i + 1;
    }
    return s.size();
}

struct Declaracion {
    int linea = 0;
    QString espacio;  // "" global
    QString texto;    // up to its ';' or body, spaces collapsed
    bool adelantada = false;
    bool usingNamespace = false;
};

// The declarations at namespace scope of a header's code, with the
// namespace each stands in. Bodies of classes and functions are skipped.
std::vector<Declaracion> declaraciones(const QString& original)
{
    // `namespace a::inline b {` (C++20) names a::b.
    static const QRegularExpression espacio(QStringLiteral(R"(\G(?:inline\s+)?namespace\s*((?:\w|::|inline\s+)*)\s*\{)"));
    static const QRegularExpression enLinea(QStringLiteral(R"(\binline\s+)"));
    // Matches a name in capitals followed by a bracket. Such a macro may stand without a
    // semicolon, and read as a declaration it would swallow the one after it.
    static const QRegularExpression macro(QStringLiteral(R"(\G[A-Z][A-Z0-9_]*\s*\()"));
    static const QRegularExpression plantilla(QStringLiteral(R"(^template\s*<)"));
    // The whole text has to fit: a class or struct with just its name, or an enum that is scoped
    // or gives its underlying type.
    static const QRegularExpression adelantada(
        QStringLiteral(R"(^(?:(?:class|struct|union)\s+(?:\w|::)+|enum\s+(?:class|struct)\s+\w+(?:\s*:\s*[\w:\s]+)?|enum\s+\w+\s*:\s*[\w:\s]+)$)"));
    // Tells which bodies are followed by a semicolon that still belongs to them: those of types,
    // and braces that initialise a variable, where the text before the brace ends in "=". After
    // other bodies the walk goes on right behind the closing brace.
    static const QRegularExpression conCuerpoYPuntoYComa(QStringLiteral(R"(^(?:class|struct|union|enum)\b|=$)"));

    const QString s = soloCodigo(original);
    const qsizetype n = s.size();
    const auto lineaDe = [&](qsizetype i) { return int(s.left(i).count(u'\n')) + 1; };
    const auto saltarEspacios = [&](qsizetype i) {
        while (i < n && s[i].isSpace())
            ++i;
        return i;
    };
    // One entry per namespace block, not per name: `namespace a::b {` pushes "a::b" once, because
    // a single brace closes it.
    std::vector<QString> pila;
    std::vector<Declaracion> r;
    qsizetype i = 0;
    while ((i = saltarEspacios(i)) < n) {
        // The other bodies are stepped over whole, so a closing brace met here ends a namespace.
        if (s[i] == u'}') {
            if (!pila.empty())
                pila.pop_back();
            i = saltarEspacios(i + 1);
            if (i < n && s[i] == u';')
                ++i;
            continue;
        }
        if (s[i] == u';') {
            ++i;
            continue;
        }
        if (const auto m = espacio.match(s, i); m.hasMatch()) {
            // The made-up name keeps an anonymous namespace from looking global. Inside a folder's
            // namespace it counts as nested in it; at the top level it belongs to no row.
            pila.push_back(m.captured(1).isEmpty() ? QStringLiteral("(anónimo)") : m.captured(1).remove(enLinea));
            i = m.capturedEnd();
            continue;
        }
        if (const auto m = macro.match(s, i); m.hasMatch()) {  // Q_DECLARE_METATYPE(...) and the like
            i = saltarEspacios(cierreDe(s, m.capturedEnd() - 1, u'(', u')'));
            if (i < n && s[i] == u';')
                ++i;
            continue;
        }
        const qsizetype desde = i;
        int parentesis = 0;
        // A semicolon or brace inside brackets does not end the declaration, so a default argument
        // such as `T a = {}` stays part of the function's text.
        while (i < n && !(parentesis == 0 && (s[i] == u';' || s[i] == u'{'))) {
            if (s[i] == u'(' || s[i] == u'[')
                ++parentesis;
            else if (s[i] == u')' || s[i] == u']')
                --parentesis;
            ++i;
        }
        QString texto = s.mid(desde, i - desde).simplified();
        // Removes template heads one at a time, for a member template may have two. What is left
        // of `template <class T> class X` is `class X`, which can then be recognised as a forward
        // declaration.
        while (plantilla.match(texto).hasMatch())
            texto = texto.mid(cierreDe(texto, texto.indexOf(u'<'), u'<', u'>')).trimmed();
        const bool conCuerpo = i < n && s[i] == u'{';
        if (conCuerpo) {
            i = cierreDe(s, i, u'{', u'}');
            if (conCuerpoYPuntoYComa.match(texto).hasMatch()) {
                const qsizetype fin = s.indexOf(u';', i);
                i = fin < 0 ? n : fin + 1;
            }
        } else {
            ++i;
        }
        if (texto.startsWith(u"static_assert"))
            continue;
        Declaracion d;
        d.linea = lineaDe(desde);
        for (const QString& e : pila)
            d.espacio += (d.espacio.isEmpty() ? QString() : QStringLiteral("::")) + e;
        d.texto = texto;
        // The text stops before the body, so `class X;` and `class X { ... };` both read `class
        // X`. Only the missing body makes the first one a forward declaration.
        d.adelantada = !conCuerpo && adelantada.match(texto).hasMatch();
        d.usingNamespace = texto.startsWith(u"using namespace ");
        r.push_back(std::move(d));
    }
    return r;
}

// Whether `espacio` is `de` or nested in it.
bool dentroDe(const QString& espacio, const QString& de)
{
    // The added "::" makes the comparison stop at whole names: a::b is inside a, but ab is not.
    return espacio == de || espacio.startsWith(de + QStringLiteral("::"));
}

// The row whose namespace holds `espacio` most closely, or null.
const EspacioCarpeta* duenoDe(const QString& espacio, const std::vector<EspacioCarpeta>& tabla)
{
    // The longest namespace wins: with rows for a and a::b, a name in a::b::c belongs to a::b.
    // When two rows give the same namespace the first is the owner, so each folder needs one of
    // its own. The pointer refers into `tabla` and lasts as long as it does.
    const EspacioCarpeta* r = nullptr;
    for (const EspacioCarpeta& e : tabla)
        if (dentroDe(espacio, e.espacio) && (!r || e.espacio.size() > r->espacio.size()))
            r = &e;
    return r;
}

std::set<QString> areas(const std::vector<EspacioCarpeta>& tabla)
{
    // A set, so an area with many rows is walked once: "listings/population" and its sister
    // folders all give "listings".
    std::set<QString> r;
    for (const EspacioCarpeta& e : tabla)
        r.insert(e.carpeta.section(u'/', 0, 0));
    return r;
}

}  // namespace

QString NombreFalta(FaltaEspacio f)
{
    switch (f) {
    case FaltaEspacio::Global: return QStringLiteral("declared outside every namespace");
    case FaltaEspacio::OtraCarpeta: return QStringLiteral("declared into another folder's namespace");
    case FaltaEspacio::EspacioAjeno: return QStringLiteral("declared into a namespace no folder owns");
    case FaltaEspacio::UsingNamespace: return QStringLiteral("using namespace at namespace scope in a header");
    case FaltaEspacio::CarpetaSinEspacio: return QStringLiteral("a folder the namespace table does not name");
    }
    return {};
}

QString NombreFuera::texto() const
{
    // The last three values go in with one call, so a percent sign in the declaration is not taken
    // for a place to fill.
    return QStringLiteral("%1:%2: %3 [%4]: %5").arg(archivo).arg(linea).arg(NombreFalta(falta), espacio, declaracion);
}

std::vector<NombreFuera> nombresFueraDeSuEspacio(const QString& raiz, const std::vector<EspacioCarpeta>& tabla)
{
    std::vector<NombreFuera> r;
    const QDir base(raiz);
    for (const QString& area : areas(tabla)) {
        QStringList cabeceras;
        QDirIterator it(base.filePath(area), {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            cabeceras << base.relativeFilePath(it.next());
        // The directory iterator promises no order; sorting keeps the report the same from run to
        // run.
        cabeceras.sort();
        for (const QString& archivo : cabeceras) {
            const QString carpeta = QFileInfo(archivo).path();
            const auto fila = std::find_if(tabla.begin(), tabla.end(), [&](const EspacioCarpeta& e) { return e.carpeta == carpeta; });
            if (fila == tabla.end()) {
                r.push_back({archivo, 1, FaltaEspacio::CarpetaSinEspacio, {}, carpeta});
                continue;
            }
            QFile f(base.filePath(archivo));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            for (const Declaracion& d : declaraciones(QString::fromUtf8(f.readAll()))) {
                const QString cabeza = d.texto.left(80);
                // Tested before ownership, since the directive is refused even inside the folder's
                // own namespace.
                if (d.usingNamespace) {
                    r.push_back({archivo, d.linea, FaltaEspacio::UsingNamespace, d.espacio, cabeza});
                    continue;
                }
                if (d.adelantada)
                    continue;
                const EspacioCarpeta* dueno = duenoDe(d.espacio, tabla);
                // Both pointers refer to rows of the same table, so comparing addresses asks
                // whether the owner is this folder's row. A name in a parent namespace fails here:
                // it is another folder's if a row owns the parent, and nobody's otherwise.
                if (dueno == &*fila)
                    continue;
                const FaltaEspacio falta = d.espacio.isEmpty() ? FaltaEspacio::Global
                                           : dueno            ? FaltaEspacio::OtraCarpeta
                                                              : FaltaEspacio::EspacioAjeno;
                r.push_back({archivo, d.linea, falta, d.espacio, cabeza});
            }
        }
    }
    return r;
}

QStringList carpetasSinCabeceras(const QString& raiz, const std::vector<EspacioCarpeta>& tabla)
{
    QStringList r;
    const QDir base(raiz);
    // Looks only at the folder itself, not below it. A folder that does not exist lists nothing
    // and is reported just like an empty one.
    for (const EspacioCarpeta& e : tabla)
        if (QDir(base.filePath(e.carpeta)).entryList({QStringLiteral("*.h")}, QDir::Files).isEmpty())
            r << e.carpeta;
    return r;
}

}  // namespace arquitectura
