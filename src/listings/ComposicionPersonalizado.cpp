/*
 * Builds the SQL of a custom listing by reusing expressions from a catalogue query. TextoVista
 * fetches that query's saved text and ColumnasCatalogo the names it offers; ComponerConsulta cuts
 * each chosen column's expression out of the text with ObtenerInstruccion and joins them before a
 * fixed FROM tail. GuardarConsultaTrabajo then saves the result under kConsultaPersonalizado.
 */
#include "listings/ComposicionPersonalizado.h"

#include "core/db/Connection.h"
#include "core/db/SavedQueries.h"
#include "core/db/DbError.h"

using namespace Qt::StringLiterals;

namespace basListados {

namespace {

bool delimitador(QChar ch) { return ch == u' ' || ch == u',' || ch == u'\r' || ch == u'\n' || ch == u';'; }

}  // namespace

// The expressions are copied unchanged from the catalogue text, so the aliases they use (fl, a,
// upart, upe) have to exist here. The leading blank separates FROM from the select list it is
// appended to.
QString ColaConsultaPersonalizado()
{
    // LEFT JOINs: an animal that never calved or was never weighed (every
    // male among them) is still listed.
    return u" FROM FechasListados AS fl, "
           "((Animales AS a INNER JOIN sb_Presentes ON a.IDAnimal = sb_Presentes.IDAnimal) "
           "LEFT JOIN sb_UltimoParto AS upart ON a.IDAnimal = upart.IDAnimal) "
           "LEFT JOIN sb_UltimoPesaje AS upe ON a.IDAnimal = upe.IDAnimal;"_s;
}

// Each side is treated on its own: "[Peso]", "[Peso" and "Peso]" all give Peso. Only one bracket
// per side goes.
QString SinCorchetes(const QString& texto)
{
    const bool abre = texto.startsWith(u'[');
    const bool cierra = texto.endsWith(u']');
    if (abre && cierra)
        return texto.size() >= 2 ? texto.mid(1, texto.size() - 2) : QString();
    if (abre)
        return texto.mid(1);
    if (cierra)
        return texto.left(texto.size() - 1);
    return texto;
}

// Walks the text word by word, noting where an entry starts (inicio) and where its AS begins
// (fin), and returns what lies between once the alias matches. In "SELECT a.X AS Animal, a.Y AS
// [B] FROM", B has inicio 23 and fin 26, so three characters, "a.Y", come back. Empty when the
// alias isn't found.
QString ObtenerInstruccion(const QString& columna, const QString& sql)
{
    // Positions from 1 as the select list is described; the text's last
    // character never joins a word.
    const qsizetype largo = sql.size();
    auto en = [&](qsizetype p) { return p >= 1 && p <= largo ? sql.at(p - 1) : QChar(u' '); };
    const QString buscada = SinCorchetes(columna);
    qsizetype pos = 1, inicio = 0, fin = 0;
    bool corchetes = false, trasAs = false;
    QString palabra;
    while (pos < largo) {
        QChar ch = en(pos);
        while (!delimitador(ch) && pos < largo) {
            if (ch == u'[')
                corchetes = true;
            else if (ch == u']')
                corchetes = false;
            palabra += ch;
            ch = en(++pos);
        }
        // Only an upper-case AS standing as a whole word counts.
        if (palabra == u"AS") {
            fin = pos - 3;  // the blank before AS
            trasAs = true;
            palabra.clear();
            ++pos;
        } else if (trasAs && !corchetes) {
            if (SinCorchetes(palabra) == buscada) {
                // The first entry has no start: it is the animal, never a column.
                if (inicio < 1 || fin < inicio)
                    return {};
                return sql.mid(inicio - 1, fin - inicio);
            }
            palabra.clear();
            // inicio moves only at a comma right after an alias, so the comma in IFNULL(x, 0)
            // doesn't split its expression.
            if (ch == u',')
                inicio = pos + 2;  // past the comma and its blank
            ++pos;
            trasAs = false;
        } else if (corchetes) {
            // A delimiter inside brackets belongs to the name, so [Fecha Parto] is gathered as one
            // word.
            palabra += ch;
            ++pos;
        } else {
            palabra.clear();
            if (ch == u',')
                pos += 2;
            else if (ch == u'\r' || ch == u'\n')
                pos += (en(pos + 1) == u'\r' || en(pos + 1) == u'\n') ? 2 : 1;
            else
                ++pos;
        }
    }
    return {};
}

QString TextoVista(db::Connection& c, const QString& vista)
{
    const auto q = db::findSavedQuery(c, vista);
    if (!q)
        throw db::makeError(db::err::kItemNotFound, vista);
    return q->sql;
}

QStringList ColumnasCatalogo(db::Connection& c, const QString& vista)
{
    QStringList r;
    // LIMIT 0 gives the column names without reading rows. The loop starts at 1 because column 0
    // is the animal, which ComponerConsulta adds itself.
    db::Statement st = c.prepare(u"SELECT * FROM %1 LIMIT 0"_s.arg(db::quoteIdentifier(vista)));
    for (int i = 1; i < st.columnCount(); ++i)
        r << st.columnName(i);
    return r;
}

// All or nothing: one column without an expression, or an empty list, gives an empty text.
// faltantes, when given, is overwritten with the names that failed, and is left empty if none did.
QString ComponerConsulta(const QStringList& columnas, const QString& textoCatalogo, QStringList* faltantes)
{
    QStringList lista;
    QStringList sinExpresion;
    for (const QString& columna : columnas) {
        const QString expresion = ObtenerInstruccion(u'[' + columna + u']', textoCatalogo).trimmed();
        if (expresion.isEmpty()) {
            sinExpresion << columna;
            continue;
        }
        lista << expresion + u" AS ["_s + columna + u']';
    }
    if (faltantes)
        *faltantes = sinExpresion;
    if (!sinExpresion.isEmpty() || lista.isEmpty())
        return {};
    return u"SELECT a.IDAnimal AS Animal, "_s + lista.join(u", "_s) + ColaConsultaPersonalizado();
}

void GuardarConsultaTrabajo(const std::shared_ptr<db::Connection>& c, const QString& sql)
{
    db::replaceSavedQuery(c, kConsultaPersonalizado, sql);
}

}  // namespace basListados
