/*
 * Turns a source tree into flat lists of table writes, quoted includes and CMake libraries, then
 * compares those lists with a set of rules. Each C++ file is lexed into tokens, which
 * LectorArchivo scans for SQL text, writer calls and descriptor rows; the CMake files are read
 * with a regular expression. All reading happens while the checker is constructed, libraries
 * first, then the writes and includes. The query methods work from those stored lists and return
 * findings, so they can be called in any order. Files are named by their path relative to the
 * root, and that path is the key joining includes, libraries and rules.
 */
#include "VerificadorArquitectura.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

namespace arquitectura {

using namespace Qt::StringLiterals;

namespace {

// ---------------------------------------------------------------------------
// A small C++ lexer: enough to tell code from comments, to join the string
// literals the compiler joins ("INSERT INTO "\n"Pesajes"), and to read the
// arguments of a call.

struct Token {
    enum Tipo { Identificador, Numero, Cadena, Simbolo, Directiva } tipo;
    QString texto;
    // Counted from 1, at the place where the token starts, so a literal or directive of several
    // lines reports its first.
    int linea;
};

bool esInicioIdentificador(QChar c) { return c.isLetter() || c == u'_'; }
bool esIdentificador(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// One pass with a single index i. Each branch consumes its piece, keeps linea in step with the
// line breaks it crosses, and goes back to the top of the loop. Comments leave no token, so later
// code can compare neighbouring tokens directly.
std::vector<Token> lexico(const QString& s)
{
    std::vector<Token> t;
    const qsizetype n = s.size();
    qsizetype i = 0;
    int linea = 1;
    bool inicioLinea = true;
    // Counts line breaks in a stretch that is about to be skipped in one jump; it does not move i.
    auto saltoLineas = [&](qsizetype desde, qsizetype hasta) {
        for (qsizetype k = desde; k < hasta && k < n; ++k)
            if (s[k] == u'\n')
                ++linea;
    };
    auto sufijo = [&] {
        // A user-defined literal's suffix (u"..."_s) belongs to the literal.
        if (i < n && s[i] == u'_')
            while (i < n && esIdentificador(s[i]))
                ++i;
    };
    // Unescapes \n and \t; after another escape just the character behind the backslash is kept,
    // so \" yields a quote without ending the literal. The text must be unescaped because the SQL
    // pattern looks for real white space between words.
    auto cadena = [&](int lineaInicio) {
        // s[i] is the opening quote.
        QString v;
        ++i;
        while (i < n && s[i] != u'"') {
            if (s[i] == u'\\' && i + 1 < n) {
                const QChar e = s[i + 1];
                v += e == u'n' ? QChar(u'\n') : e == u't' ? QChar(u'\t') : e;
                i += 2;
                continue;
            }
            if (s[i] == u'\n')
                ++linea;
            v += s[i++];
        }
        // Steps over the closing quote. In an unclosed literal i ends up past n, which is why
        // sufijo and the main loop test i < n before reading.
        ++i;
        sufijo();
        t.push_back({Token::Cadena, v, lineaInicio});
    };
    auto cruda = [&](int lineaInicio) {
        // s[i] is the quote after R: R"delim( ... )delim".
        const qsizetype abre = s.indexOf(u'(', i);
        if (abre < 0) {
            i = n;
            return;
        }
        // The closing mark repeats the delimiter: for R"re(x)re" the text between quote and
        // parenthesis is re, so the search is for )re" and a plain )" inside the literal does not
        // end it.
        const QString cierre = u')' + s.mid(i + 1, abre - i - 1) + u'"';
        qsizetype fin = s.indexOf(cierre, abre + 1);
        // An unclosed raw literal runs to the end of the text; the std::min below then keeps i
        // within it.
        if (fin < 0)
            fin = n;
        saltoLineas(i, fin);
        t.push_back({Token::Cadena, s.mid(abre + 1, fin - abre - 1), lineaInicio});
        i = std::min(n, fin + cierre.size());
        sufijo();
    };

    while (i < n) {
        const QChar c = s[i];
        if (c == u'\n') {
            ++linea;
            ++i;
            inicioLinea = true;
            continue;
        }
        // White space leaves inicioLinea as it was, so an indented # still starts a directive.
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // Stops before the line break, so that the branch above counts it and marks the start of a
        // line.
        if (c == u'/' && i + 1 < n && s[i + 1] == u'/') {
            while (i < n && s[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            qsizetype fin = s.indexOf(QStringLiteral("*/"), i + 2);
            fin = fin < 0 ? n : fin + 2;
            saltoLineas(i, fin);
            i = fin;
            continue;
        }
        // A # counts as a directive just when nothing but white space or comments came before it
        // on its line; elsewhere it becomes an ordinary symbol.
        const bool directiva = inicioLinea && c == u'#';
        inicioLinea = false;
        if (directiva) {
            const int l = linea;
            qsizetype fin = i;
            // A backslash at the end of a line carries the directive on: the inner step passes the
            // backslash and the outer one the line break. Keeping the whole directive as one token
            // also keeps macro bodies away from the searches for calls and constants.
            while (fin < n && s[fin] != u'\n') {
                if (s[fin] == u'\\' && fin + 1 < n && s[fin + 1] == u'\n')
                    ++fin;
                ++fin;
            }
            saltoLineas(i, fin);
            t.push_back({Token::Directiva, s.mid(i, fin - i), l});
            i = fin;
            continue;
        }
        if (c == u'"') {
            cadena(linea);
            continue;
        }
        // The content is thrown away, since a literal such as '"' or '(' would otherwise open a
        // string or a group. An escaped character is skipped as a pair, so '\'' closes at the
        // right quote.
        if (c == u'\'') {
            ++i;
            while (i < n && s[i] != u'\'') {
                if (s[i] == u'\\')
                    ++i;
                ++i;
            }
            ++i;
            t.push_back({Token::Simbolo, QStringLiteral("'c'"), linea});
            continue;
        }
        if (esInicioIdentificador(c)) {
            const qsizetype inicio = i;
            while (i < n && esIdentificador(s[i]))
                ++i;
            const QString id = s.mid(inicio, i - inicio);
            // A name touching a quote may be an encoding prefix or a raw marker. It is then
            // swallowed with the literal; any other name falls through and becomes an identifier
            // followed by a string.
            if (i < n && s[i] == u'"') {
                static const QStringList prefijos{u"u8"_s, u"u"_s, u"U"_s, u"L"_s};
                static const QStringList crudos{u"R"_s, u"u8R"_s, u"uR"_s, u"UR"_s, u"LR"_s};
                if (prefijos.contains(id)) {
                    cadena(linea);
                    continue;
                }
                if (crudos.contains(id)) {
                    cruda(linea);
                    continue;
                }
            }
            if (i < n && s[i] == u'\'' && (id == u"u8" || id == u"u" || id == u"U" || id == u"L")) {
                continue;  // the character literal follows
            }
            t.push_back({Token::Identificador, id, linea});
            continue;
        }
        // Letters, dots and digit separators are swallowed too, so 1'000, 0x1F and 1.5f are one
        // token each. Whether the text is a usable integer is decided later, in valorDe.
        if (c.isDigit()) {
            const qsizetype inicio = i;
            while (i < n && (esIdentificador(s[i]) || s[i] == u'.' || s[i] == u'\''))
                ++i;
            t.push_back({Token::Numero, s.mid(inicio, i - inicio), linea});
            continue;
        }
        // Both pairs must be single tokens: the matchers look for "::" as a whole, and the > of an
        // arrow must not pass for the end of a template argument list.
        if (i + 1 < n && ((c == u':' && s[i + 1] == u':') || (c == u'-' && s[i + 1] == u'>'))) {
            t.push_back({Token::Simbolo, s.mid(i, 2), linea});
            i += 2;
            continue;
        }
        t.push_back({Token::Simbolo, QString(c), linea});
        ++i;
    }

    // Adjacent literals are one literal.
    std::vector<Token> r;
    // The joined token keeps the line of its first piece. Comments between the pieces are already
    // gone, but a directive between them keeps them apart.
    for (Token& k : t) {
        if (k.tipo == Token::Cadena && !r.empty() && r.back().tipo == Token::Cadena)
            r.back().texto += k.texto;
        else
            r.push_back(std::move(k));
    }
    return r;
}

// A name before a call that makes it a declaration (`qint64 Insertar(`),
// unless it is a statement keyword.
bool esDeclaracion(const std::vector<Token>& t, size_t i)
{
    // These words can stand before a call: `return Insertar(` is a call, while `qint64 Insertar(`
    // has a type there and is a declaration.
    static const QSet<QString> claves{u"return"_s, u"else"_s, u"do"_s, u"case"_s, u"throw"_s, u"co_return"_s};
    return i > 0 && t[i - 1].tipo == Token::Identificador && !claves.contains(t[i - 1].texto);
}

// An index past the end gives false, so callers can look ahead without checking the size. Strings
// never match, so a literal whose text is "(" is not taken for a parenthesis.
bool es(const std::vector<Token>& t, size_t i, const QString& texto)
{
    return i < t.size() && t[i].tipo != Token::Cadena && t[i].texto == texto;
}

using Tramo = std::pair<size_t, size_t>;  // [begin, end) into the tokens

// The arguments of the group opened at t[abre] ('(' or '{'), split at its
// top-level commas. Empty when the group does not close.
std::vector<Tramo> argumentos(const std::vector<Token>& t, size_t abre, size_t* cierre = nullptr)
{
    // The scan starts on the opening symbol itself, which takes nivel to 1; commas at that level
    // split. For `(a, g(b, c))` the inner comma is seen at level 2, so the result is two
    // stretches: `a` and `g(b, c)`.
    std::vector<Tramo> r;
    int nivel = 0;
    size_t inicio = abre + 1;
    for (size_t j = abre; j < t.size(); ++j) {
        if (t[j].tipo != Token::Simbolo)
            continue;
        const QString& x = t[j].texto;
        if (x == u"(" || x == u"{" || x == u"[") {
            ++nivel;
        } else if (x == u")" || x == u"}" || x == u"]") {
            if (--nivel == 0) {
                // `()` gives no arguments, but a trailing comma adds an empty last stretch: `{x,}`
                // counts as two.
                if (j > inicio || !r.empty())
                    r.push_back({inicio, j});
                // Written just when the group closes, so a caller has to set its variable
                // beforehand and can read the old value as "not closed".
                if (cierre)
                    *cierre = j;
                return r;
            }
        } else if (x == u"," && nivel == 1) {
            r.push_back({inicio, j});
            inicio = j + 1;
        }
    }
    return {};
}

// What an argument names when it is a literal: a text, a number, or a
// constant of the file. Empty when it is computed.
struct Valor {
    // entero has meaning just for Entero and texto just for Texto. Ninguno, the default, stands
    // for a value that could not be read from the tokens.
    enum { Ninguno, Texto, Entero } tipo = Ninguno;
    QString texto;
    int entero = 0;
};

using Constantes = std::map<QString, Valor>;

// Resolves the three shapes below, in order: a bare literal, a name found in constantes, and a
// literal inside a known text wrapper. Anything else, such as a sum or a function's result, gives
// Ninguno.
Valor valorDe(const std::vector<Token>& t, Tramo a, const Constantes& constantes)
{
    std::vector<const Token*> k;
    // Drops * and & just while nothing has been kept yet, so `&kTabla` resolves like `kTabla`, but
    // an operator in the middle stays and makes the argument a computed one.
    for (size_t j = a.first; j < a.second; ++j)
        if (!(t[j].tipo == Token::Simbolo && (t[j].texto == u"*" || t[j].texto == u"&")) || !k.empty())
            k.push_back(&t[j]);
    auto literal = [](const Token& x) {
        Valor v;
        if (x.tipo == Token::Cadena) {
            v.tipo = Valor::Texto;
            v.texto = x.texto;
        } else if (x.tipo == Token::Numero) {
            bool ok = false;
            // Base ten with nothing left over: 92 is read, while 0x1F, 92u or 1.5 fail the
            // conversion and remain Ninguno.
            v.entero = x.texto.toInt(&ok);
            if (ok)
                v.tipo = Valor::Entero;
        }
        return v;
    };
    if (k.size() == 1 && (k[0]->tipo == Token::Cadena || k[0]->tipo == Token::Numero))
        return literal(*k[0]);
    if (k.size() == 1 && k[0]->tipo == Token::Identificador) {
        const auto it = constantes.find(k[0]->texto);
        return it != constantes.end() ? it->second : Valor{};
    }
    // QStringLiteral("T"), QLatin1String("T"), QString::fromLatin1("T") ...
    if (k.size() >= 4 && k[k.size() - 3]->texto == u"(" && k[k.size() - 2]->tipo == Token::Cadena
        && k.back()->texto == u")") {
        // Just the last four tokens are tested: name, parenthesis, string, parenthesis. In
        // `QString::fromLatin1("T")` the name is fromLatin1, and the tokens before it do not
        // matter.
        static const QStringList envolturas{u"QStringLiteral"_s, u"QLatin1String"_s, u"QLatin1StringView"_s,
                                            u"QString"_s, u"QStringView"_s, u"fromLatin1"_s, u"fromUtf8"_s};
        if (envolturas.contains(k[k.size() - 4]->texto))
            return literal(*k[k.size() - 2]);
    }
    return {};
}

// The file's named constants: `const QString kTabla = QStringLiteral("X");`,
// `constexpr int kTablaPastoreo = 92;`. A name declared twice with
// different values stays unresolved.
void leerConstantes(const std::vector<Token>& t, Constantes& c, QSet<QString>& ambiguas)
{
    // Starts at 1 because the token before the name has to be examined. Scope is not tracked: a
    // local variable counts as much as a constant at namespace level, which is why clashing names
    // are gathered in ambiguas.
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        if (t[i].tipo != Token::Identificador)
            continue;
        // A declared name follows a type word or the > that closes a template. A plain assignment,
        // `x = 3;`, has neither and is passed over.
        if (!esDeclaracion(t, i) && !es(t, i - 1, u">"_s))
            continue;
        Tramo valor;
        if (es(t, i + 1, u"="_s)) {
            size_t fin = i + 2;
            // Looks at no more than six tokens of value, exactly the length of
            // `QString::fromLatin1("T")`. Stopping at a comma or running out of room fails the
            // test for ";" and the name is skipped.
            while (fin < t.size() && !es(t, fin, u";"_s) && !es(t, fin, u","_s) && fin < i + 8)
                ++fin;
            if (!es(t, fin, u";"_s))
                continue;
            valor = {i + 2, fin};
        } else if (es(t, i + 1, u"{"_s)) {
            size_t cierre = 0;
            const auto a = argumentos(t, i + 1, &cierre);
            // The ";" must come straight after the brace, which leaves out function bodies and
            // longer expressions; more than one value is no single constant.
            if (a.size() != 1 || !es(t, cierre + 1, u";"_s))
                continue;
            valor = a[0];
        } else {
            continue;
        }
        // The empty map means a constant defined through another constant is not followed and
        // stays unresolved.
        const Valor v = valorDe(t, valor, {});
        if (v.tipo == Valor::Ninguno)
            continue;
        const QString& nombre = t[i].texto;
        const auto it = c.find(nombre);
        if (it == c.end()) {
            // The first value is stored and repeats of the same value change nothing. A differing
            // one just marks the name, and the caller must erase the marked names once it has read
            // all its token lists.
            c[nombre] = v;
        } else if (it->second.tipo != v.tipo || it->second.texto != v.texto || it->second.entero != v.entero) {
            ambiguas.insert(nombre);
        }
    }
}

// SQL that writes a named table, and SQL that writes a table given by a
// placeholder or by the text that follows ("DELETE FROM " + tabla).
const QRegularExpression kSqlEscritura(
    QStringLiteral(R"((?<![\w.])(INSERT(?:\s+OR\s+\w+)?\s+INTO|REPLACE\s+INTO|UPDATE(?:\s+OR\s+\w+)?|DELETE\s+FROM)\s+)"
                   R"(((?:[\[`"]?\w+[\]`"]?\.)?)([\[`"]?)([A-Za-z_]\w*|%\d)?)"),
    QRegularExpression::CaseInsensitiveOption);

// Words that the SQL pattern can capture where a table name would stand. In "ON CONFLICT DO UPDATE
// SET n = 1" it matches UPDATE and captures SET, which must not be recorded as a table.
bool esPalabraSql(const QString& w)
{
    static const QSet<QString> palabras{u"set"_s, u"on"_s, u"of"_s, u"or"_s, u"from"_s, u"where"_s,
                                        u"select"_s, u"into"_s, u"table"_s, u"values"_s};
    return palabras.contains(w.toLower());
}

// The dot must come after the last slash, so a dot in a folder's name is not cut. "core/db/X.cpp"
// gives "core/db/X"; a name without a dot comes back unchanged.
QString sinExtension(const QString& archivo)
{
    const qsizetype punto = archivo.lastIndexOf(u'.');
    const qsizetype barra = archivo.lastIndexOf(u'/');
    return punto > barra ? archivo.left(punto) : archivo;
}

// An entry that ends in a slash covers everything below that folder. Another entry must equal the
// path without its extension, so a single entry "core/X" covers both core/X.h and core/X.cpp, and
// entries have to be written without one.
bool nombra(const QStringList& archivos, const QString& archivo)
{
    const QString base = sinExtension(archivo);
    for (const QString& a : archivos) {
        if (a.endsWith(u'/') ? archivo.startsWith(a) : a == base)
            return true;
    }
    return false;
}

// A file that cannot be opened reads as empty text, and so yields no tokens and no CMake commands.
QString leerTexto(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The writes and includes of one file.
class LectorArchivo {
public:
    // Constants of the file and of its header share one map. The ambiguous names are erased after
    // both have been read, so a name whose value differs between the two resolves to nothing
    // instead of to whichever came first.
    LectorArchivo(const QDir& raiz, const QString& archivo, const std::vector<Token>& tokens,
                  const std::vector<Token>* cabecera, const Reglas& reglas)
        : m_raiz(raiz), m_archivo(archivo), t(tokens), m_reglas(reglas)
    {
        QSet<QString> ambiguas;
        leerConstantes(t, m_constantes, ambiguas);
        if (cabecera)
            leerConstantes(*cabecera, m_constantes, ambiguas);
        for (const QString& a : ambiguas)
            m_constantes.erase(a);
    }

    // Appends to the caller's lists, which gather the results of all files. The matchers look
    // ahead from token i without moving it, so a string inside a writer call is still examined as
    // SQL when the loop reaches it.
    void leer(std::vector<Escritura>& escrituras, std::vector<Inclusion>& inclusiones)
    {
        m_escrituras = &escrituras;
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i].tipo == Token::Directiva) {
                inclusion(i, inclusiones);
            } else if (t[i].tipo == Token::Cadena) {
                sql(i);
            } else if (t[i].tipo == Token::Identificador) {
                // A matcher returns true once it has recognised the construct, even when it
                // records nothing, as with a declaration. That stops the later ones from trying
                // the same token.
                if (!escritorTabla(i) && !porNumero(i))
                    descriptor(i);
            }
        }
    }

private:
    // Settles the table name that the checks compare. "*" stands for a table that cannot be told
    // from the source, including text that is empty or still has a % placeholder.
    void escritura(int linea, const Valor& v, const QString& via)
    {
        QString tabla = QStringLiteral("*");
        if (v.tipo == Valor::Texto && !v.texto.contains(u'%') && !v.texto.isEmpty()) {
            tabla = v.texto;
        } else if (v.tipo == Valor::Entero && m_reglas.tablaDeNumero) {
            const QString n = m_reglas.tablaDeNumero(v.entero);
            // A number without a name keeps its identity as text: 92 becomes "#92", so the finding
            // shows which number was written instead of counting as computed.
            tabla = n.isEmpty() ? QStringLiteral("#%1").arg(v.entero) : n;
        }
        m_escrituras->push_back({m_archivo, linea, tabla, via});
    }

    // #include "area/X.h", or a header beside the file.
    void inclusion(size_t i, std::vector<Inclusion>& inclusiones) const
    {
        // Matches the quoted form alone; includes in angle brackets are left out.
        static const QRegularExpression incluye(QStringLiteral(R"re(^#\s*include\s*"([^"]+)")re"));
        const auto m = incluye.match(t[i].texto);
        if (!m.hasMatch())
            return;
        const QString nombre = m.captured(1);
        const QString carpeta = m_archivo.section(u'/', 0, -2);
        // The file's own folder is tried before the root, as the preprocessor does for quoted
        // includes. Cleaning turns "core/db/../X.h" into "core/X.h", the form under which the file
        // itself is listed. A header found in neither place is dropped.
        const QString local = QDir::cleanPath(carpeta + u'/' + nombre);
        if (!carpeta.isEmpty() && QFileInfo::exists(m_raiz.filePath(local)))
            inclusiones.push_back({m_archivo, t[i].linea, local});
        else if (QFileInfo::exists(m_raiz.filePath(nombre)))
            inclusiones.push_back({m_archivo, t[i].linea, QDir::cleanPath(nombre)});
    }

    // A text may hold several statements, and each match is a write of its own. In kSqlEscritura
    // capture 1 is the verb, 2 a schema prefix, 3 an opening quote and 4 the table or a
    // placeholder. The last two are optional together, so "DELETE FROM " still matches with an
    // empty table.
    void sql(size_t i)
    {
        const Token& k = t[i];
        auto m = kSqlEscritura.globalMatch(k.texto);
        while (m.hasNext()) {
            const auto x = m.next();
            // Keeps the first word of the verb: "insert or replace into" is reported as INSERT.
            const QString verbo = x.captured(1).section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toUpper();
            const QString tabla = x.captured(4);
            if (!tabla.isEmpty() && !tabla.startsWith(u'%')) {
                if (!esPalabraSql(tabla))
                    escritura(k.linea, {Valor::Texto, tabla, 0}, verbo);
            } else if (tabla.startsWith(u'%') || x.capturedEnd(0) == k.texto.size()) {
                // The table comes from .arg() or from what is added after.
                escritura(k.linea, {}, verbo);
            }
        }
    }

    // EscritorTabla::Insertar(c, "T", ...), EscritorTabla::Insercion ins(c, "T", ...)
    bool escritorTabla(size_t i)
    {
        static const QStringList metodos{u"Insertar"_s, u"Actualizar"_s, u"Guardar"_s,
                                         u"Borrar"_s,   u"Insercion"_s,  u"RegistrarLapida"_s};
        if (t[i].texto != u"EscritorTabla" || !es(t, i + 1, u"::"_s) || i + 2 >= t.size()
            || !metodos.contains(t[i + 2].texto))
            return false;
        const QString metodo = t[i + 2].texto;
        size_t abre = i + 3;
        // Insercion is a type, so a variable name may come before the arguments, or a > when it is
        // a template argument, as in `std::make_unique<EscritorTabla::Insercion>(c, "T")`. Both
        // are stepped over to reach the opening symbol.
        if (metodo == u"Insercion") {
            if (abre < t.size() && t[abre].tipo == Token::Identificador)
                ++abre;
            if (es(t, abre, u">"_s))
                ++abre;
        }
        // A declaration (the writer's own definitions) names no table.
        if ((!es(t, abre, u"("_s) && !es(t, abre, u"{"_s)) || esDeclaracion(t, i))
            return true;
        const auto a = argumentos(t, abre);
        // The table is the second argument. A call with fewer than two arguments records nothing,
        // while a second argument that cannot be resolved is recorded as "*".
        if (a.size() >= 2)
            escritura(t[i].linea, valorDe(t, a[1], m_constantes), u"EscritorTabla::"_s + metodo);
        return true;
    }

    // Deletes and tombstones by catalogue number.
    bool porNumero(size_t i)
    {
        // The number beside each function is the position, from zero, of the argument that names
        // the table: `EliminarConRegistro(c, 92)` is read at position 1, the others at 0. A new
        // function of this kind needs its entry here.
        static const std::map<QString, int> funciones{{u"EliminarConRegistro"_s, 1},
                                                     {u"RegistrarEliminacion"_s, 0},
                                                     {u"RegistrarEliminacionDao"_s, 0},
                                                     {u"RegistrarEliminacionesPorCondicion"_s, 0}};
        const auto f = funciones.find(t[i].texto);
        if (f == funciones.end() || !es(t, i + 1, u"("_s))
            return false;
        if (esDeclaracion(t, i))
            return true;
        const auto a = argumentos(t, i + 1);
        if (int(a.size()) > f->second) {
            const Valor v = valorDe(t, a[size_t(f->second)], m_constantes);
            // The number is kept in the description even when it resolves to a name, giving for
            // instance "EliminarConRegistro(92)".
            escritura(t[i].linea, v, v.tipo == Valor::Entero ? QStringLiteral("%1(%2)").arg(f->first).arg(v.entero) : f->first);
        }
        return true;
    }

    // A descriptor's variable: FilaLibro::Tabla kFila{kTabla, ...}; each
    // innermost brace group of its initializer is one row.
    void descriptor(size_t i)
    {
        // The type of a descriptor is split at its first "::", so "FilaLibro::Tabla" must appear
        // as the three tokens FilaLibro, :: and Tabla.
        for (const Descriptor& d : m_reglas.descriptores) {
            if (t[i].texto != d.tipo.section(QStringLiteral("::"), 0, 0) || !es(t, i + 1, u"::"_s)
                || !es(t, i + 2, d.tipo.section(QStringLiteral("::"), 1)))
                continue;
            // Past a template's closing (std::array<T, 7>) to the variable.
            size_t j = i + 3;
            // For `std::array<FilaLibro::Tabla, 7> kFilas` this passes the comma, the 7 and the >,
            // and stops on kFilas.
            while (j < t.size() && (es(t, j, u","_s) || es(t, j, u">"_s) || t[j].tipo == Token::Numero))
                ++j;
            // With no name here, as in a reference parameter or a nested member access, the type
            // is being used and not initialised, so there are no rows to read.
            if (j >= t.size() || t[j].tipo != Token::Identificador)
                return;
            if (es(t, ++j, u"="_s))
                ++j;
            if (!es(t, j, u"{"_s))
                return;
            // Stays 0 if the initializer never closes, and then the loop below does not run.
            size_t cierre = 0;
            argumentos(t, j, &cierre);
            for (size_t g = j; g < cierre; ++g) {
                if (!es(t, g, u"{"_s))
                    continue;
                size_t fin = 0;
                const auto campos = argumentos(t, g, &fin);
                // A group that holds another brace is a container, not a row. In `{{kA, 1}, {kB,
                // 2}}` the outer group is rejected and the two inner ones are read.
                const bool interior = std::none_of(t.begin() + long(g) + 1, t.begin() + long(fin),
                                                   [](const Token& x) { return x.tipo == Token::Simbolo && x.texto == u"{"; });
                // A row whose campoDueno field resolves to text is not recorded as a write. A
                // negative campoDueno switches the test off, and an unresolved field does not
                // exclude the row.
                const bool ajena = d.campoDueno >= 0 && int(campos.size()) > d.campoDueno
                                   && valorDe(t, campos[size_t(d.campoDueno)], m_constantes).tipo == Valor::Texto;
                if (interior && !ajena && int(campos.size()) > d.campo)
                    escritura(t[g].linea, valorDe(t, campos[size_t(d.campo)], m_constantes), d.tipo);
            }
            return;
        }
    }

    // The root, the tokens and the rules are references, so they must outlive the reader.
    // leerFuentes keeps them in its own locals and members while it uses each one.
    const QDir& m_raiz;
    const QString m_archivo;
    const std::vector<Token>& t;
    const Reglas& m_reglas;
    Constantes m_constantes;
    std::vector<Escritura>* m_escrituras = nullptr;
};

}  // namespace

// There is no default case, so a compiler can warn when a new Regla has no text here. The empty
// result is for a value outside the enumeration.
QString NombreRegla(Regla r)
{
    switch (r) {
    case Regla::EscrituraAjena: return QStringLiteral("escribe una tabla ajena");
    case Regla::TablaSinDueno: return QStringLiteral("escribe una tabla sin dueño");
    case Regla::TablaCalculada: return QStringLiteral("escribe una tabla calculada");
    case Regla::InclusionSuperior: return QStringLiteral("incluye hacia arriba");
    case Regla::EnlaceSuperior: return QStringLiteral("enlaza hacia arriba");
    case Regla::VentanasEnLogica: return QStringLiteral("lógica con ventanas");
    case Regla::AreaSinCapa: return QStringLiteral("área sin capa");
    case Regla::Ciclo: return QStringLiteral("ciclo de bibliotecas");
    case Regla::ExcepcionSinUso: return QStringLiteral("excepción sin uso");
    case Regla::LecturaPorRecordset: return QStringLiteral("lee por recordset");
    }
    return {};
}

// The last three texts go into one arg call, which fills their places together; a % inside objeto
// or detalle is therefore not taken for a placeholder. Findings without a particular line show 0.
QString Violacion::texto() const
{
    return QStringLiteral("%1:%2: %3: %4 (%5)").arg(archivo).arg(linea).arg(NombreRegla(regla), objeto, detalle);
}

// The rules must be in place before leerFuentes runs, because resolving table numbers and
// descriptors depends on them. Later changes on disk are not noticed; a new object is needed to
// see them.
VerificadorArquitectura::VerificadorArquitectura(const QString& raizFuentes, Reglas reglas)
    : m_raiz(QDir(raizFuentes).absolutePath()), m_reglas(std::move(reglas))
{
    leerFuentes();
}

// The order matters: the list of files first, then the CMake files, then the map from file to
// library, and last the contents of the sources.
void VerificadorArquitectura::leerFuentes()
{
    const QDir raiz(m_raiz);
    QStringList cmakes;
    QDirIterator it(m_raiz, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = raiz.relativeFilePath(it.next());
        if (rel.endsWith(u".cpp") || rel.endsWith(u".h"))
            m_archivos << rel;
        else if (rel.section(u'/', -1) == u"CMakeLists.txt")
            cmakes << rel;
    }
    // QDirIterator promises no order, so sorting is what keeps the findings in the same sequence
    // from one run to the next.
    m_archivos.sort();
    cmakes.sort();
    for (const QString& c : cmakes)
        leerCMake(c);
    // A header belongs to the library of its .cpp.
    for (const auto& [nombre, b] : m_bibliotecas)
        for (const QString& f : b.fuentes)
            if (f.endsWith(u".cpp")) {
                m_bibliotecaDeArchivo[f] = nombre;
                const QString cabecera = sinExtension(f) + u".h"_s;
                // A header that already has a library keeps it, so a second .cpp with the same
                // base path does not move it.
                if (!m_bibliotecaDeArchivo.count(cabecera))
                    m_bibliotecaDeArchivo[cabecera] = nombre;
            }

    // Everything is lexed before anything is read, since a .cpp may need the tokens of its header.
    // The readers hold references into this std::map, whose elements do not move.
    std::map<QString, std::vector<Token>> tokens;
    for (const QString& rel : m_archivos)
        tokens[rel] = lexico(leerTexto(raiz.filePath(rel)));
    for (const QString& rel : m_archivos) {
        // A .cpp sees its own header's constants.
        const auto h = rel.endsWith(u".cpp") ? tokens.find(sinExtension(rel) + u".h"_s) : tokens.end();
        LectorArchivo lector{raiz, rel, tokens[rel], h != tokens.end() ? &h->second : nullptr, m_reglas};
        lector.leer(m_escrituras, m_inclusiones);
    }
}

// Recognises a small part of CMake: set, the commands that create a library or program, and
// target_link_libraries. Conditions are not evaluated, so commands in each branch are read.
void VerificadorArquitectura::leerCMake(const QString& relativo)
{
    const QString texto = leerTexto(QDir(m_raiz).filePath(relativo));
    const QString carpeta = relativo.section(u'/', 0, -2);
    // Comments out, line numbers kept.
    QString limpio;
    bool comentario = false;
    // Comment characters become spaces instead of being removed, and line breaks stay, so offsets
    // in limpio give the same line numbers as the original text.
    for (QChar c : texto) {
        if (c == u'\n')
            comentario = false;
        else if (c == u'#')
            comentario = true;
        limpio += comentario ? QChar(u' ') : c;
    }
    // Lives for this one file: a variable set in another CMakeLists.txt is unknown here and
    // expands to nothing.
    std::map<QString, QStringList> variables;
    // The argument part admits no parentheses, so of a nested expression just the innermost pair
    // is matched.
    const QRegularExpression orden(QStringLiteral(R"((\w+)\s*\(([^()]*)\))"));
    auto m = orden.globalMatch(limpio);
    while (m.hasNext()) {
        const auto x = m.next();
        const QString comando = x.captured(1).toLower();
        const int linea = int(limpio.left(x.capturedStart(0)).count(u'\n')) + 1;
        QStringList args;
        for (const QString& a : x.captured(2).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            const QRegularExpression var(QStringLiteral(R"(^\$\{(\w+)\}$)"));
            const auto v = var.match(a);
            // An argument that is wholly `${NAME}` is replaced by its list of values. After `set(F
            // a.cpp b.cpp)`, `${F}` adds two arguments; a reference inside a longer word stays as
            // written.
            if (v.hasMatch())
                args << variables[v.captured(1)];
            else
                args << a;
        }
        // Guards the uses of args[0] below; `endif()` and the like end here.
        if (args.isEmpty())
            continue;
        if (comando == u"set") {
            variables[args[0]] = args.mid(1);
            continue;
        }
        // CMake names sources from its own folder. "core/db" with "../X.cpp" gives "core/X.cpp",
        // which matches the paths in m_archivos.
        auto fuente = [&](const QString& f) { return QDir::cleanPath(carpeta + u'/' + f); };
        if (comando == u"vesk_add_library" || comando == u"add_library" || comando == u"add_executable") {
            // Creates the entry or completes one that an earlier target_link_libraries had already
            // started, so links gathered before are kept.
            Biblioteca& b = m_bibliotecas[args[0]];
            b.nombre = args[0];
            b.carpeta = carpeta;
            b.cmake = relativo;
            b.linea = linea;
            b.ejecutable = comando == u"add_executable";
            // Arguments of vesk_add_library count just after SOURCES or LINKS, while the standard
            // commands list their sources straight after the name. Words such as STATIC drop out
            // because they do not end in .cpp or .h.
            QString modo = comando == u"vesk_add_library" ? QString() : QStringLiteral("SOURCES");
            for (const QString& a : args.mid(1)) {
                if (a == u"SOURCES" || a == u"LINKS") {
                    modo = a;
                } else if (modo == u"SOURCES") {
                    if (a.endsWith(u".cpp") || a.endsWith(u".h"))
                        b.fuentes << fuente(a);
                } else if (modo == u"LINKS") {
                    b.enlaces.push_back({a, relativo, linea});
                }
            }
        } else if (comando == u"target_link_libraries") {
            // May create an entry for a target that none of the read commands declares. Its cmake
            // stays empty, and that is how the other methods tell it from a library of the tree.
            Biblioteca& b = m_bibliotecas[args[0]];
            b.nombre = args[0];
            for (const QString& a : args.mid(1))
                if (a != u"PUBLIC" && a != u"PRIVATE" && a != u"INTERFACE")
                    b.enlaces.push_back({a, relativo, linea});
        }
    }
}

QStringList VerificadorArquitectura::bibliotecas() const
{
    QStringList r;
    for (const auto& [nombre, b] : m_bibliotecas)
        if (!b.cmake.isEmpty())
            r << nombre;
    return r;
}

// Adding the slash before comparing keeps "corex" from counting as part of "core". The result is
// empty when no area holds the folder.
QString VerificadorArquitectura::area(const QString& carpeta) const
{
    // The longest area that holds the folder: core/db before core.
    QString mejor;
    for (const QString& a : m_reglas.capas)
        if ((carpeta == a || carpeta.startsWith(a + u'/')) && a.size() > mejor.size())
            mejor = a;
    return mejor;
}

// A unit is an area plus a flag for windows. An executable, a name ending in "_ui" or a place in
// bibliotecasDeVentanas is enough to set the flag.
VerificadorArquitectura::Unidad VerificadorArquitectura::unidadDeBiblioteca(const Biblioteca& b) const
{
    return {area(b.carpeta),
            b.ejecutable || b.nombre.endsWith(u"_ui") || m_reglas.bibliotecasDeVentanas.contains(b.nombre)};
}

// A file that belongs to a library takes that library's unit. For another file the folder decides
// if it has window libraries alone; a folder with both kinds or with none leaves it to the
// includes.
VerificadorArquitectura::Unidad VerificadorArquitectura::unidadDeArchivo(const QString& archivo) const
{
    const auto b = m_bibliotecaDeArchivo.find(archivo);
    if (b != m_bibliotecaDeArchivo.end())
        return unidadDeBiblioteca(m_bibliotecas.at(b->second));
    // A header of its own (no .cpp): a window header when its folder has
    // only window libraries, or when it includes a window header.
    const QString carpeta = archivo.section(u'/', 0, -2);
    Unidad u{area(carpeta), false};
    bool logica = false, ventanas = false;
    for (const auto& [nombre, lib] : m_bibliotecas) {
        if (lib.carpeta != carpeta)
            continue;
        (unidadDeBiblioteca(lib).ventanas ? ventanas : logica) = true;
    }
    if (ventanas && !logica) {
        u.ventanas = true;
        return u;
    }
    const auto memo = m_cabeceraDeVentanas.find(archivo);
    if (memo != m_cabeceraDeVentanas.end()) {
        u.ventanas = memo->second;
        return u;
    }
    // The provisional entry has to be stored before the recursion: if A.h includes B.h and B.h
    // includes A.h, the inner question about A.h is answered from here and the calls end.
    m_cabeceraDeVentanas[archivo] = false;  // a cycle of headers reads as logic
    for (const Inclusion& i : m_inclusiones)
        if (i.archivo == archivo && unidadDeArchivo(i.cabecera).ventanas)
            u.ventanas = true;
    m_cabeceraDeVentanas[archivo] = u.ventanas;
    return u;
}

// Two separate conditions. Logic may not use windows, whatever the areas; and the target's
// position in capas must not be higher than the user's. Position 1 may use 0 or 1, but 0 may not
// use 1. An unknown area has position -1, so callers discard empty areas first.
bool VerificadorArquitectura::permitido(const Unidad& de, const Unidad& a) const
{
    if (!de.ventanas && a.ventanas)
        return false;
    return m_reglas.capas.indexOf(a.area) <= m_reglas.capas.indexOf(de.area);
}

// Both the table, without regard to case, and the file must match. The pointer leads into the
// given list and lasts as long as it does.
const Permiso* VerificadorArquitectura::permisoPara(const std::vector<Permiso>& lista, const Escritura& e) const
{
    for (const Permiso& p : lista)
        if (p.tabla.compare(e.tabla, Qt::CaseInsensitive) == 0 && nombra(p.archivos, e.archivo))
            return &p;
    return nullptr;
}

std::vector<Violacion> VerificadorArquitectura::violacionesDeEscritura() const
{
    std::vector<Violacion> r;
    for (const Escritura& e : m_escrituras) {
        // Exceptions come before the other tests, so they can also excuse a computed table or one
        // without an owner.
        if (permisoPara(m_reglas.excepcionesDocumentadas, e) || permisoPara(m_reglas.excepcionesConocidas, e))
            continue;
        if (e.tabla == u"*") {
            // A generic writer is excused through an entry whose table is itself "*", as that is
            // the text being compared.
            if (!permisoPara(m_reglas.escritoresGenericos, e))
                r.push_back({Regla::TablaCalculada, e.archivo, e.linea, e.tabla, e.via});
            continue;
        }
        // Unlike permisoPara it ignores the file: it must find the owner even when another file is
        // writing, so that the finding can name it. The first entry for a table decides alone.
        auto buscar = [&](const std::vector<Permiso>& lista) -> const Permiso* {
            for (const Permiso& p : lista)
                if (p.tabla.compare(e.tabla, Qt::CaseInsensitive) == 0)
                    return &p;
            return nullptr;
        };
        const Permiso* dueno = buscar(m_reglas.duenos);
        if (!dueno)
            dueno = buscar(m_reglas.tablasDeTrabajo);
        if (!dueno)
            r.push_back({Regla::TablaSinDueno, e.archivo, e.linea, e.tabla, e.via});
        else if (!nombra(dueno->archivos, e.archivo))
            r.push_back({Regla::EscrituraAjena, e.archivo, e.linea, e.tabla,
                         e.via + QStringLiteral("; su dueño: ") + dueno->archivos.join(QStringLiteral(", "))});
    }
    return r;
}

std::vector<Violacion> VerificadorArquitectura::excepcionesSinUso() const
{
    std::vector<Violacion> r;
    auto revisar = [&](const std::vector<Permiso>& lista, const QString& cual) {
        for (const Permiso& p : lista) {
            // Each file is checked separately: if an exception lists two files and just one still
            // writes the table, the other is reported.
            for (const QString& archivo : p.archivos) {
                const bool usada = std::any_of(m_escrituras.begin(), m_escrituras.end(), [&](const Escritura& e) {
                    return p.tabla.compare(e.tabla, Qt::CaseInsensitive) == 0 && nombra({archivo}, e.archivo);
                });
                if (!usada)
                    r.push_back({Regla::ExcepcionSinUso, archivo, 0, p.tabla, cual + QStringLiteral(": ") + p.motivo});
            }
        }
    };
    revisar(m_reglas.excepcionesDocumentadas, QStringLiteral("documentada"));
    revisar(m_reglas.excepcionesConocidas, QStringLiteral("conocida"));
    revisar(m_reglas.escritoresGenericos, QStringLiteral("escritor genérico"));
    return r;
}

// Looks at direct includes. A recordset header reached through another header is reported where
// that other header includes it. The path must equal the one in cabecerasDeRecordsets, extension
// included.
std::vector<Violacion> VerificadorArquitectura::violacionesDeLectura() const
{
    auto nombrado = [&](const std::vector<Lector>& lista, const QString& archivo) {
        return std::any_of(lista.begin(), lista.end(), [&](const Lector& l) { return nombra(l.archivos, archivo); });
    };
    std::vector<Violacion> r;
    for (const Inclusion& i : m_inclusiones) {
        if (!m_reglas.cabecerasDeRecordsets.contains(i.cabecera))
            continue;
        if (nombrado(m_reglas.lectoresDeRecordsets, i.archivo) || nombrado(m_reglas.lectoresPorMover, i.archivo))
            continue;
        r.push_back({Regla::LecturaPorRecordset, i.archivo, i.linea, i.cabecera,
                     QStringLiteral("fuera de los adaptadores y de las ventanas que atan un recordset")});
    }
    return r;
}

std::vector<Violacion> VerificadorArquitectura::lectoresSinUso() const
{
    std::vector<Violacion> r;
    // Just lectoresPorMover is examined, file by file, so an entry shows up here once its file no
    // longer includes a recordset header. Entries in lectoresDeRecordsets may stay without use.
    for (const Lector& l : m_reglas.lectoresPorMover) {
        for (const QString& archivo : l.archivos) {
            const bool usado = std::any_of(m_inclusiones.begin(), m_inclusiones.end(), [&](const Inclusion& i) {
                return m_reglas.cabecerasDeRecordsets.contains(i.cabecera) && nombra({archivo}, i.archivo);
            });
            if (!usado)
                r.push_back({Regla::ExcepcionSinUso, archivo, 0, QStringLiteral("recordset"),
                             QStringLiteral("lector por mover: ") + l.motivo});
        }
    }
    return r;
}

std::vector<Violacion> VerificadorArquitectura::violacionesDeCapas() const
{
    std::vector<Violacion> r;
    auto describir = [](const Unidad& u) {
        return u.area + (u.ventanas ? QStringLiteral(" (ventanas)") : QStringLiteral(" (lógica)"));
    };

    for (const QString& archivo : m_archivos) {
        if (area(archivo.section(u'/', 0, -2)).isEmpty())
            r.push_back({Regla::AreaSinCapa, archivo, 0, archivo.section(u'/', 0, -2), QStringLiteral("carpeta fuera de las capas")});
    }
    for (const Inclusion& i : m_inclusiones) {
        const Unidad de = unidadDeArchivo(i.archivo);
        const Unidad a = unidadDeArchivo(i.cabecera);
        // Files outside the areas were reported by the loop above; comparing them here would only
        // add findings without a meaningful position.
        if (de.area.isEmpty() || a.area.isEmpty())
            continue;
        if (!permitido(de, a))
            r.push_back({Regla::InclusionSuperior, i.archivo, i.linea, i.cabecera,
                         describir(de) + QStringLiteral(" incluye ") + describir(a)});
    }

    // Links between the tree's own libraries; widgets modules from logic.
    std::map<QString, QStringList> grafo;
    for (const auto& [nombre, b] : m_bibliotecas) {
        if (b.cmake.isEmpty())
            continue;
        const Unidad de = unidadDeBiblioteca(b);
        if (de.area.isEmpty()) {
            r.push_back({Regla::AreaSinCapa, b.cmake, b.linea, nombre, QStringLiteral("biblioteca fuera de las capas")});
            continue;
        }
        for (const Biblioteca::Enlace& e : b.enlaces) {
            // These modules are not targets to place in an area: a window library may link them, a
            // logic one may not, and they stay out of the graph.
            if (m_reglas.modulosDeVentanas.contains(e.nombre)) {
                if (!de.ventanas)
                    r.push_back({Regla::VentanasEnLogica, e.cmake, e.linea, nombre + QStringLiteral(" -> ") + e.nombre,
                                 describir(de)});
                continue;
            }
            const auto otra = m_bibliotecas.find(e.nombre);
            // Names that the tree does not declare, such as external libraries, have no area and
            // cannot be part of its cycles.
            if (otra == m_bibliotecas.end() || otra->second.cmake.isEmpty())
                continue;
            // The edge is stored before the permission is judged, so a forbidden link still counts
            // when looking for cycles.
            grafo[nombre] << e.nombre;
            const Unidad a = unidadDeBiblioteca(otra->second);
            if (!a.area.isEmpty() && !permitido(de, a))
                r.push_back({Regla::EnlaceSuperior, e.cmake, e.linea, nombre + QStringLiteral(" -> ") + e.nombre,
                             describir(de) + QStringLiteral(" enlaza ") + describir(a)});
        }
    }

    // Cycles among libraries (within one area the order is the links' own).
    std::map<QString, int> estado;  // 0 unseen, 1 on the path, 2 done
    QStringList camino;
    // Depth-first search. camino holds the libraries from the starting point to the current one,
    // and they are the ones in state 1, so a link to such a library closes a cycle.
    std::function<void(const QString&)> visitar = [&](const QString& n) {
        estado[n] = 1;
        camino << n;
        // Indexing adds an empty entry for a library without links. The loops over grafo continue
        // undisturbed because inserting into a std::map leaves its iterators and references valid;
        // a container that moves its elements would break them.
        for (const QString& m : grafo[n]) {
            if (estado[m] == 1) {
                // With a -> b -> c on the path and a link from c to a, the path is cut from a
                // onwards and a is added again: "a -> b -> c -> a". A library that links itself
                // gives "a -> a".
                const QStringList ciclo = camino.mid(camino.indexOf(m)) << m;
                const Biblioteca& b = m_bibliotecas.at(n);
                r.push_back({Regla::Ciclo, b.cmake, b.linea, ciclo.join(QStringLiteral(" -> ")), {}});
            } else if (estado[m] == 0) {
                visitar(m);
            }
        }
        camino.removeLast();
        // A finished library is not entered again, so each link is examined once and the search
        // ends even when there are cycles.
        estado[n] = 2;
    };
    // Starts again from each library not yet reached, since the graph may consist of separate
    // parts.
    for (const auto& [nombre, destinos] : grafo)
        if (estado[nombre] == 0)
            visitar(nombre);
    return r;
}

}  // namespace arquitectura
