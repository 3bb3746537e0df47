#include "listings/custom/ComposicionPersonalizado.h"

#include "core/db/Connection.h"
#include "core/db/SavedQueries.h"
#include "core/db/DbError.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace basListados::inline personalizados {

namespace {

bool delimitador(QChar ch) { return ch == u' ' || ch == u',' || ch == u'\r' || ch == u'\n' || ch == u';'; }

}  // namespace

QString ColaConsultaPersonalizado()
{
    // LEFT JOINs: an animal that never calved or was never weighed (every
    // male among them) is still listed.
    return u" FROM FechasListados AS fl, "
           "((Animales AS a INNER JOIN sb_Presentes ON a.IDAnimal = sb_Presentes.IDAnimal) "
           "LEFT JOIN sb_UltimoParto AS upart ON a.IDAnimal = upart.IDAnimal) "
           "LEFT JOIN sb_UltimoPesaje AS upe ON a.IDAnimal = upe.IDAnimal;"_s;
}

void LlenarUltimos(db::Connection& c, const QString& desde, int tablas, const QString& parto, const QString& pesaje)
{
    // A table not named is made empty, with the same columns; the calvings'
    // grouped pass is emptied too, or it reads every calving first.
    const auto vacia = [&](int t) { return (tablas & t) ? QString() : u" WHERE 0"_s; };
    const QString sinPartos = (tablas & 1) ? QString() : u" AND 0"_s;
    const QString sinPesajes = (tablas & 2) ? QString() : u" AND 0"_s;
    c.execute(u"DROP TABLE IF EXISTS temp.%1"_s.arg(parto));
    c.execute(u"DROP TABLE IF EXISTS temp.%1"_s.arg(pesaje));
    // Each column takes its source's affinity, which keeps every value as
    // stored. The calvings are few: one grouped pass over the animal-and-date
    // index gives each animal's last day (the unary plus keeps the planner
    // off the date-only index), then the higher number of that day. The
    // weighings are many and most animals are gone: each listed animal's
    // last weighing is the first entry of a backward read of the (animal,
    // date, weight) index, the heavier of a moment as the view takes it
    // (named: on the day alone the planner takes the date-only index, and
    // reads every weighing of the day for each animal); the weight and day
    // come from that index too, not from the weighing's scattered row.
    c.execute(u"CREATE TEMP TABLE %4 AS SELECT k.IDAnimal AS IDAnimal, p.Fecha AS FechaUltimoParto, "
              "p.IDParto AS NumUltimoParto, p.IDCria AS IDCria "
              "FROM (SELECT q.IDAnimal AS IDAnimal, MAX(q.Fecha) AS F FROM Partos q WHERE q.IDParto > 0 "
              "AND +q.Fecha IS NOT NULL%3 GROUP BY q.IDAnimal) g "
              "JOIN %1 k ON k.IDAnimal = g.IDAnimal "
              "JOIN Partos p ON p.rowid = (SELECT r.rowid FROM Partos r WHERE r.IDAnimal = g.IDAnimal AND +r.Fecha = g.F "
              "AND r.IDParto > 0 ORDER BY r.IDParto DESC LIMIT 1)%2"_s.arg(desde, vacia(1), sinPartos, parto));
    c.execute(u"CREATE TEMP TABLE %3 AS SELECT IDAnimal, UltimoPeso, FechaUltimoPesaje "
              "FROM (SELECT k.IDAnimal AS IDAnimal, "
              "(SELECT x.Peso FROM Pesajes x INDEXED BY ix_Pesajes_IDAnimal_Fecha_Peso WHERE x.IDAnimal = k.IDAnimal "
              "AND x.Fecha IS NOT NULL ORDER BY x.Fecha DESC, x.Peso DESC, x.rowid DESC LIMIT 1) AS UltimoPeso, "
              "(SELECT MAX(x.Fecha) FROM Pesajes x WHERE x.IDAnimal = k.IDAnimal) AS FechaUltimoPesaje "
              "FROM %1 k) WHERE FechaUltimoPesaje IS NOT NULL%2"_s.arg(desde, sinPesajes, pesaje));
    c.execute(u"CREATE UNIQUE INDEX temp.ix_%1 ON %1 (IDAnimal)"_s.arg(parto));
    c.execute(u"CREATE UNIQUE INDEX temp.ix_%1 ON %1 (IDAnimal)"_s.arg(pesaje));
}

QString ColaConsultaUltimos(const QString& parto, const QString& pesaje)
{
    return u" FROM FechasListados AS fl, "
           "((Animales AS a INNER JOIN sb_Presentes ON a.IDAnimal = sb_Presentes.IDAnimal) "
           "LEFT JOIN temp.%1 AS upart ON a.IDAnimal = upart.IDAnimal) "
           "LEFT JOIN temp.%2 AS upe ON a.IDAnimal = upe.IDAnimal;"_s.arg(parto, pesaje);
}

int UltimosUsados(const QString& seleccion)
{
    // An unqualified IDAnimal could be either's (the joins make it
    // ambiguous, as over the views): both.
    // The report builder's own copies of both are named too: its select
    // lists may read them by name.
    static const QRegularExpression parto(u"\\b(upart|FechaUltimoParto|NumUltimoParto|IDCria|PersonalizadoUltimoParto)\\b"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression pesaje(u"\\b(upe|UltimoPeso|FechaUltimoPesaje|PersonalizadoUltimoPesaje)\\b"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression suelto(u"(^|[^.\\w\\[\"`])[\\[\"`]?IDAnimal\\b"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    if (seleccion.contains(suelto))
        return 3;
    return (seleccion.contains(parto) ? 1 : 0) | (seleccion.contains(pesaje) ? 2 : 0);
}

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
            if (ch == u',')
                inicio = pos + 2;  // past the comma and its blank
            ++pos;
            trasAs = false;
        } else if (corchetes) {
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
    db::Statement st = c.prepare(u"SELECT * FROM %1 LIMIT 0"_s.arg(db::quoteIdentifier(vista)));
    for (int i = 1; i < st.columnCount(); ++i)
        r << st.columnName(i);
    return r;
}

QString ComponerConsulta(const QStringList& columnas, const QString& textoCatalogo, QStringList* faltantes)
{
    QStringList lista;
    QStringList sinExpresion;
    for (const QString& columna : columnas) {
        const QString expresion = ObtenerInstruccion(u'[' + columna + u']', textoCatalogo).trimmed();
        if (expresion.isEmpty())
            sinExpresion << columna;
        lista << expresion + u" AS ["_s + columna + u']';
    }
    if (faltantes)
        *faltantes = sinExpresion;
    return u"SELECT a.IDAnimal AS Animal, "_s + lista.join(u", "_s) + ColaConsultaPersonalizado();
}

void GuardarConsultaTrabajo(const std::shared_ptr<db::Connection>& c, const QString& sql)
{
    db::replaceSavedQuery(c, kConsultaPersonalizado, sql);
}

}  // namespace basListados::personalizados
