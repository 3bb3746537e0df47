/*
 * Scans the .cpp and .h files under a root as plain text and reports settings keys written as
 * literals instead of taken from the catalogue. Comments are blanked first, then the arguments of
 * known store calls are cut out and tested, while names quoted in SQL are gathered per file. One
 * pass feeds two comparisons with the readers' list: quotes beyond the allowance, and allowances
 * beyond the quotes. The search for statements on the settings table walks the tree by itself and
 * uses no list.
 */
#include "ClavesAjustes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <map>

namespace arquitectura {

namespace {

// The catalogue itself is where keys are written.
bool esCatalogo(const QString& relativo)
{
    return relativo == u"core/CatalogoAjustes.h" || relativo == u"core/CatalogoAjustes.cpp";
}

// The text with its comments blanked (line breaks kept), strings untouched.
QString sinComentarios(const QString& t)
{
    // The scan reads `t` and writes only to `r`, which keeps the same length and line breaks, so
    // an offset in the result still gives the line of the real file.
    QString r = t;
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n) {
        const QChar c = t[i];
        if (c == u'"' || c == u'\'') {
            // A quote inside a raw string does not end it. For R"x(a"b)x" the text between the
            // quote and the bracket is x, so the end looked for is )x" and the inner quote is
            // passed over. With no end found, the rest of the text counts as string.
            if (c == u'"' && i > 0 && t[i - 1] == u'R') {  // raw string R"x(...)x"
                const qsizetype abre = t.indexOf(u'(', i);
                const QString fin = u')' + t.mid(i + 1, abre - i - 1) + u'"';
                const qsizetype cierra = t.indexOf(fin, abre);
                i = cierra < 0 ? n : cierra + fin.size();
                continue;
            }
            // A backslash takes the next character with it, so an escaped quote does not close the
            // string. Without this, a // later in the same string would be blanked as a comment.
            for (++i; i < n && t[i] != c; ++i)
                if (t[i] == u'\\')
                    ++i;
            ++i;
        } else if (c == u'/' && i + 1 < n && t[i + 1] == u'/') {
            for (; i < n && t[i] != u'\n'; ++i)
                r[i] = u' ';
        } else if (c == u'/' && i + 1 < n && t[i + 1] == u'*') {
            const qsizetype fin = t.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype hasta = fin < 0 ? n : fin + 2;
            for (; i < hasta; ++i)
                if (r[i] != u'\n')
                    r[i] = u' ';
        } else {
            ++i;
        }
    }
    return r;
}

// The arguments of the call whose "(" is at `abre`, split at its own commas.
QStringList argumentos(const QString& t, qsizetype abre, qsizetype* fin)
{
    // The list always holds at least one entry: a call with no arguments gives one empty string,
    // so the caller may take the last one. For f(a, g(b, c)) it holds "a" and "g(b, c)".
    QStringList args;
    QString actual;
    int profundidad = 0;
    qsizetype i = abre + 1;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'"' || c == u'\'') {
            // Strings are copied whole, so a comma or bracket inside one neither splits an
            // argument nor changes the depth.
            const qsizetype desde = i;
            for (++i; i < t.size() && t[i] != c; ++i)
                if (t[i] == u'\\')
                    ++i;
            actual += t.mid(desde, i - desde + 1);
            continue;
        }
        if (c == u'(' || c == u'{' || c == u'[')
            ++profundidad;
        else if (c == u')' || c == u'}' || c == u']') {
            // A closing bracket at depth zero is the call's own. The index stays on it and goes
            // out through `fin`; if the text ends first, `fin` is the text's size.
            if (profundidad == 0)
                break;
            --profundidad;
        } else if (c == u',' && profundidad == 0) {
            args << actual.trimmed();
            actual.clear();
            continue;
        }
        actual += c;
    }
    args << actual.trimmed();
    if (fin)
        *fin = i;
    return args;
}

bool esLiteral(const QString& arg)
{
    // Only the start of the argument is looked at, so u"Clave"_s passes whatever suffix follows,
    // and so does a literal wrapped in one of the Qt types listed. An argument that starts with a
    // constant's name does not match.
    static const QRegularExpression literal(QStringLiteral(
        R"(^(?:u8?|U|L)?"|^(?:QStringLiteral|QLatin1String|QLatin1StringView|QStringView)\s*\(\s*u?"|^QString::from(?:Latin1|Utf8)\s*\(\s*")"));
    return literal.match(arg).hasMatch();
}

// A store call and which of its arguments name the key; -1 marks a list of
// {key, value} pairs in the last argument.
struct Llamada {
    // Must end at the call's opening bracket: the search takes the last matched character as the
    // place where the arguments begin.
    QRegularExpression patron;
    // Positions count from zero. With several of them, one literal among those arguments is enough
    // to report the call.
    std::vector<int> claves;
};

const std::vector<Llamada>& Llamadas()
{
    static const std::vector<Llamada> l = {
        {QRegularExpression(QStringLiteral(
             R"(\bCParametrosVarios::(?:Existe|Leer|Valores|Texto|Numero|Entero|Fecha|Booleano|Escribir|Quitar)\s*\()")),
         {1}},
        {QRegularExpression(QStringLiteral(
             R"(\bInstancia\(\)\s*\.\s*(?:Texto|Numero|Entero|Fecha|Booleano|Valor|Existe|Refrescar)\s*\()")),
         {0}},
        {QRegularExpression(QStringLiteral(R"(\bGuardarParametro\s*\()")), {0}},
        {QRegularExpression(QStringLiteral(R"(\bProgramSettings::(?:value|setValue)\s*\()")), {0}},
        {QRegularExpression(QStringLiteral(R"(\bRegTool::(?:GetSetting|SaveSetting)\s*\()")), {0, 1}},
        {QRegularExpression(QStringLiteral(R"(\bRegTool::(?:QueryKeyValue|SetKeyValue|DeleteValue|CreateNewKey)\s*\()")),
         {1, 2}},
        {QRegularExpression(QStringLiteral(R"(\bAjustesFinca::(?:Guardar|LeerOAgregar)\s*\()")), {-1}},
    };
    return l;
}

// Counts the line breaks before the offset, so an offset on the first line gives 1.
int lineaDe(const QString& t, qsizetype i) { return int(t.left(i).count(u'\n')) + 1; }

struct Hallazgos {
    std::vector<ClaveLiteral> llamadas;
    // Kept by file and apart from the calls, because the allowance for SQL is a number per file
    // and can be judged only once the whole file is read.
    std::map<QString, std::vector<ClaveLiteral>> sql;
};

Hallazgos buscar(const QString& raiz, const QStringList& clavesFinca)
{
    Hallazgos h;
    // Finds a brace followed directly by a literal anywhere in the argument, so in {{"Clave",
    // valor}} the inner brace matches.
    static const QRegularExpression par(QStringLiteral(R"(\{\s*((?:u8?|U|L)?"|QStringLiteral\s*\(|QLatin1String\s*\())"));
    static const QRegularExpression qsettings(QStringLiteral(R"(\bQSettings\b)"));
    static const QRegularExpression citada(QStringLiteral(R"('(\w+)')"));
    const QDir base(raiz);
    QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QString relativo = base.relativeFilePath(ruta);
        if (esCatalogo(relativo))
            continue;
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString texto = sinComentarios(QString::fromUtf8(f.readAll()));
        for (const Llamada& l : Llamadas()) {
            for (auto m = l.patron.globalMatch(texto); m.hasNext();) {
                const auto c = m.next();
                qsizetype fin = 0;
                const QStringList args = argumentos(texto, c.capturedEnd() - 1, &fin);
                bool literal = false;
                // A negative position tests the pairs in the last argument. The size check covers
                // calls written with fewer arguments than the position asks for.
                for (int k : l.claves)
                    literal = literal || (k < 0 ? par.match(args.last()).hasMatch() : k < args.size() && esLiteral(args[k]));
                if (literal)
                    h.llamadas.push_back({relativo, lineaDe(texto, c.capturedStart()),
                                          texto.mid(c.capturedStart(), fin + 1 - c.capturedStart()).simplified()});
            }
        }
        // QSettings belongs to the two stores that keep the settings file.
        if (relativo != u"core/ProgramSettings.cpp" && relativo != u"core/RegTool.cpp")
            for (auto m = qsettings.globalMatch(texto); m.hasNext();) {
                const auto c = m.next();
                h.llamadas.push_back({relativo, lineaDe(texto, c.capturedStart()),
                                      texto.mid(c.capturedStart(), 60).section(u'\n', 0, 0).simplified()});
            }
        // A setting's name between single quotes may be an ordinary word elsewhere, so it counts
        // only in a file that mentions the table. The test is for a substring: naming the class
        // CParametrosVarios is enough to pass it.
        if (texto.contains(QLatin1String("ParametrosVarios")))
            for (auto m = citada.globalMatch(texto); m.hasNext();) {
                const auto c = m.next();
                if (clavesFinca.contains(c.captured(1)))
                    h.sql[relativo].push_back({relativo, lineaDe(texto, c.capturedStart()), c.captured(0)});
            }
    }
    return h;
}

}  // namespace

std::vector<ClaveLiteral> clavesLiterales(const QString& raiz, const QStringList& clavesFinca,
                                          const std::vector<LectorSql>& lectores)
{
    Hallazgos h = buscar(raiz, clavesFinca);
    std::vector<ClaveLiteral> r = std::move(h.llamadas);
    // Several rows for one file add up. Once the sum is exceeded, every quote of the file is
    // returned, not just the excess: with 2 allowed and 3 found, 3 come back, since the count
    // cannot tell which one is new.
    for (const auto& [archivo, citas] : h.sql) {
        int permitidas = 0;
        for (const LectorSql& l : lectores)
            if (l.archivo == archivo)
                permitidas += l.cuantas;
        if (int(citas.size()) > permitidas)
            r.insert(r.end(), citas.begin(), citas.end());
    }
    return r;
}

QStringList lectoresSobrantes(const QString& raiz, const QStringList& clavesFinca,
                              const std::vector<LectorSql>& lectores)
{
    const Hallazgos h = buscar(raiz, clavesFinca);
    QStringList r;
    for (const LectorSql& l : lectores) {
        // A file without quotes has no entry in the map and counts as zero. Each row is compared
        // alone here, so two rows for one file are not added together.
        const auto it = h.sql.find(l.archivo);
        const int hay = it == h.sql.end() ? 0 : int(it->second.size());
        if (hay < l.cuantas)
            r << QStringLiteral("%1: %2 en la lista, %3 en el código").arg(l.archivo).arg(l.cuantas).arg(hay);
    }
    return r;
}

// While the list is empty the allowance is zero for every file, so a single quoted farm setting is
// reported.
const std::vector<LectorSql>& LectoresSqlPrograma()
{
    // None: a set-based read binds the value its owner read.
    static const std::vector<LectorSql> lista;
    return lista;
}

std::vector<ClaveLiteral> lecturasAjustesFinca(const QString& raiz)
{
    // Takes the table's name bare or after an opening quote or bracket, in upper or lower case as
    // SQL allows. DELETE FROM and INSERT INTO are caught by their second word.
    static const QRegularExpression tabla(QStringLiteral(R"(\b(?:FROM|JOIN|UPDATE|INTO)\s+["'`\[]?ParametrosVarios\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    std::vector<ClaveLiteral> r;
    const QDir base(raiz);
    QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QString relativo = base.relativeFilePath(ruta);
        // The dot at the end limits the exception to the owner's own source and header; a file
        // whose name merely starts the same way is still read.
        if (relativo.startsWith(u"core/CParametrosVarios."))
            continue;
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString texto = sinComentarios(QString::fromUtf8(f.readAll()));
        for (auto m = tabla.globalMatch(texto); m.hasNext();) {
            const auto c = m.next();
            r.push_back({relativo, lineaDe(texto, c.capturedStart()),
                         texto.mid(c.capturedStart(), 80).section(u'\n', 0, 0).simplified()});
        }
    }
    return r;
}

}  // namespace arquitectura
