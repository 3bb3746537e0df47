/*
 * Brings the JSON objects of one table's download into its local rows. The constructor works out,
 * from the SQL expressions that read the table's keys, which column takes which key, and leaves
 * out columns the local table lacks. Aplicar then takes the objects lot by lot: one marked as
 * deleted goes, and for the others the values are converted, the row to update is looked for, the
 * table's rule has its say, and the result is saved. Ids and places found once are kept for later
 * objects, so one writer serves one run over one table. References of new rows to other rows are
 * filled in after the last lot, when the rows they name can already be there.
 */
#include "EscritorDescarga.h"

#include "climate/CRegistroITH.h"
#include "core/ControlErrores.h"
#include "core/EscritorTabla.h"
#include "core/PasswordHash.h"
#include "core/basSincronizador.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"
#include "paddocks/LugaresGranja.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Column names may hold a letter such as "ñ" ("Año").
const QRegularExpression kPropia(QStringLiteral("^(\\w+)\\.(\\w+)$"), QRegularExpression::UseUnicodePropertiesOption);
// Characters 2 to 37 of the stored text: the 36 of a GUID without its opening and closing brace.
// The lookups below put the braces back before they compare with a GUID column.
const QRegularExpression kGuid(QStringLiteral("^Mid\\((\\w+)\\.(\\w+),\\s*2,\\s*36\\)$"), QRegularExpression::CaseInsensitiveOption);
// Capture 3 is the text for a stored 0 and capture 4 the text for anything else: IIF(a.X = 0, 'M',
// 'H') gives "H" as the text that means non-zero. Mapa reads capture 4 alone.
const QRegularExpression kBandera(QStringLiteral("^IIF\\((\\w+)\\.(\\w+)\\s*=\\s*0,\\s*'([^']*)',\\s*'([^']*)'\\)$"),
                                  QRegularExpression::CaseInsensitiveOption);
// A Null sent as 0. Mapa takes the column from the first pair of captures and writes the key back
// as a plain value.
const QRegularExpression kCero(QStringLiteral("^IIF\\(IsNull\\((\\w+)\\.(\\w+)\\),\\s*0,\\s*(\\w+)\\.(\\w+)\\)$"),
                               QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
// Captures: 1 and 2 the alias and GUID column read, 3 and 4 the table and its alias, 5 and 6 the
// optional alias and the id column of the condition, 7 and 8 the outer alias and our column. Mapa
// checks that 1, 4 and 5 agree and that 7 is the table's own alias.
const QRegularExpression kSubconsulta(
    QStringLiteral("^\\(select\\s+Mid\\((\\w+)\\.(\\w+),\\s*2,\\s*36\\)\\s+from\\s+(\\w+)\\s+(?:as\\s+)?(\\w+)\\s+where\\s+"
                   "(?:(\\w+)\\.)?(\\w+)\\s*=\\s*(\\w+)\\.(\\w+)\\)$"),
    QRegularExpression::CaseInsensitiveOption);
// A day, perhaps its clock time, perhaps a zone: "2024-05-20T14:30:00 +0100",
// "2024-05-20 14:30:00Z", "2024-05-20T14:30:00.000-05:00", "2024-05-20".
const QRegularExpression kFechaServidor(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[T ]+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.,]\\d+)?)?)?"
                                                       "\\s*(?:[Zz]|[+-]\\d{2}(?::?\\d{2})?)?$"));
// Not anchored, as it is run over the whole text of the table's row source and finds one join
// after another. Captures 1 and 2 are the joined table and its alias, 3 to 6 the two sides of the
// equality in the order they were written.
const QRegularExpression kUnion(QStringLiteral("join\\s+(\\w+)\\s+(?:as\\s+)?(\\w+)\\s+on\\s+(\\w+)\\.(\\w+)\\s*=\\s*(\\w+)\\.(\\w+)"),
                                QRegularExpression::CaseInsensitiveOption);

}  // namespace

// Where one JSON key goes: the column, its declared type and how the value is read. For a
// Referencia the value is a GUID and what is stored is idRef of the row of tablaRef whose guidRef
// holds it; the other two forms leave those three names empty.
struct EscritorDescarga::Destino {
    QString clave;
    QString columna;
    db::ColumnType tipo = db::ColumnType::Unknown;
    enum class Forma { Valor, Referencia, Bandera } forma = Forma::Valor;
    QString unoSi;           // Bandera: the text that stands for true
    QString tablaRef, idRef, guidRef;  // Referencia
    bool entidades = false;  // memo with braces and backslashes as entities
    bool conHora = false;    // a date column that keeps the clock time
};

// Builds m_destinos in two parts, first the keys Mapa understands and then the rule's own extra
// keys. valoresDe walks the list in this order, so the values of an object come out in it too. The
// rule may be null, and then the table has nothing but its map.
EscritorDescarga::EscritorDescarga(db::Connection& c, const TablasSincronizacion::Tabla& tabla,
                                   const ReglasDescarga::Regla* regla, const std::set<int>* atrasadas,
                                   std::vector<EnlacePendiente>* pendientes)
    : m_c(c), m_tabla(tabla), m_regla(regla), m_atrasadas(atrasadas), m_pendientes(pendientes)
{
    m_local = basSincronizador::TablaLocal(tabla.indice);
    m_columnaGuid = basSincronizador::ColumnaGuid(tabla.indice);
    m_claveGuid = TablasSincronizacion::ClaveGuid(tabla);
    QHash<QString, db::ColumnType> tipos;
    db::Statement info = c.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(db::quoteIdentifier(m_local)));
    while (info.next())
        tipos.insert(info.text(1).toLower(), db::columnTypeFromDeclaration(info.text(2)));

    for (const Columna& k : Mapa(tabla)) {
        // A column the local table does not have is passed over, since a statement that named it
        // would fail for every object. The keys in sinLeer are compared letter case included.
        if (!tipos.contains(k.columna.toLower()) ||
            (regla && std::any_of(regla->sinLeer.begin(), regla->sinLeer.end(),
                                  [&](const char* c) { return k.clave == QLatin1String(c); })))
            continue;
        Destino d;
        d.clave = k.clave;
        d.columna = k.columna;
        d.unoSi = k.unoSi;
        // A reference wins over a flag: a filled tablaRef decides by itself, and the flag is
        // looked at just when there is none.
        d.forma = !k.tablaRef.isEmpty() ? Destino::Forma::Referencia
                  : k.bandera           ? Destino::Forma::Bandera
                                        : Destino::Forma::Valor;
        d.tablaRef = k.tablaRef;
        d.idRef = k.idRef;
        d.guidRef = k.guidRef;
        d.tipo = tipos.value(d.columna.toLower());
        // Asked with the key's name, as CuerpoSubida asks with the column name it writes as the
        // key, so a memo sent with entities is turned back by convertir. The rule's extra keys
        // below are not asked about and keep their text as it comes.
        d.entidades = TablasSincronizacion::EsMemoConEntidades(tabla.indice, k.clave);
        m_destinos.push_back(d);
    }
    if (regla)
        for (const ReglasDescarga::Regla::MasClave& k : regla->masClaves) {
            const QString col = QString::fromLatin1(k.columna);
            if (!tipos.contains(col.toLower()))
                continue;
            Destino d;
            d.clave = QString::fromLatin1(k.clave);
            d.columna = col;
            // With `dia` the value is read as a date whatever the column was declared as;
            // otherwise the declaration decides, as for the mapped keys.
            d.tipo = k.dia ? db::ColumnType::DateTime : tipos.value(col.toLower());
            if (k.tabla) {
                d.forma = Destino::Forma::Referencia;
                d.tablaRef = QString::fromLatin1(k.tabla);
                d.idRef = QString::fromLatin1(k.id);
                d.guidRef = QString::fromLatin1(k.guid);
            }
            m_destinos.push_back(d);
        }
    // Done once both parts of the list are in, so an extra key of the rule can keep its clock time
    // as well. A date column not named here loses the time in FechaCorta.
    for (Destino& d : m_destinos)
        d.conHora = d.clave == QLatin1String("fechaCreacion") || d.clave == QLatin1String("fechaActualizacion") ||
                    (regla && std::any_of(regla->conHora.begin(), regla->conHora.end(),
                                          [&](const char* c) { return d.clave == QLatin1String(c); }));
}

// Reads the table's expressions backwards: from how a key is produced to the column that must
// receive it. An expression counts when it matches one of the five shapes whole and speaks of the
// table's own alias, or of a joined one tied to it; what matches none gets no entry.
std::vector<EscritorDescarga::Columna> EscritorDescarga::Mapa(const TablasSincronizacion::Tabla& tabla)
{
    const QString claveGuid = TablasSincronizacion::ClaveGuid(tabla);
    const QString filas = QString::fromUtf8(tabla.filas);
    const QString propio = QString::fromLatin1(tabla.alias);

    // Joined alias -> (table, its id column, our column).
    struct Union {
        QString tabla, id, nuestra;
    };
    QHash<QString, Union> uniones;
    // The equality may be written either way round. With own alias a, both "join Lotes l on
    // a.NumLote = l.IDLote" and the same with its sides swapped store under "l" the table Lotes,
    // its id IDLote and our column NumLote. A join between two other tables is not stored, so a
    // GUID read through it is not mapped.
    for (auto it = kUnion.globalMatch(filas); it.hasNext();) {
        const auto m = it.next();
        const QString alias = m.captured(2).toLower();
        if (m.captured(3).compare(propio, Qt::CaseInsensitive) == 0 && m.captured(5).toLower() == alias)
            uniones.insert(alias, {m.captured(1), m.captured(6), m.captured(4)});
        else if (m.captured(5).compare(propio, Qt::CaseInsensitive) == 0 && m.captured(3).toLower() == alias)
            uniones.insert(alias, {m.captured(1), m.captured(4), m.captured(6)});
    }

    const auto propia = [&](const QString& alias) { return alias.compare(propio, Qt::CaseInsensitive) == 0; };
    std::vector<Columna> mapa;
    for (const TablasSincronizacion::Clave& k : tabla.claves) {
        const QString clave = QString::fromLatin1(k.clave);
        const QString e = QString::fromUtf8(k.expresion).trimmed();
        // The row's own GUID is no destination: aplicarLote reads it apart and it serves to find
        // the row.
        if (clave == claveGuid)
            continue;
        Columna d;
        d.clave = clave;
        QRegularExpressionMatch m;
        // The alias has to be the table's own. A plain column of a joined table belongs to that
        // other table's row and must not be written into a column of ours that happens to share
        // its name.
        if ((m = kPropia.match(e)).hasMatch() && propia(m.captured(1))) {
            d.columna = m.captured(2);
        } else if ((m = kCero.match(e)).hasMatch() && propia(m.captured(1))) {
            d.columna = m.captured(2);
        } else if ((m = kBandera.match(e)).hasMatch() && propia(m.captured(1))) {
            d.columna = m.captured(2);
            d.bandera = true;
            d.unoSi = m.captured(4);
        } else if ((m = kGuid.match(e)).hasMatch() && uniones.contains(m.captured(1).toLower())) {
            // The GUID arrives but the number is stored: the column written is our side of the
            // join, and the joined table's id is what buscarId will fetch for it.
            const Union& u = uniones[m.captured(1).toLower()];
            d.columna = u.nuestra;
            d.tablaRef = u.tabla;
            d.idRef = u.id;
            d.guidRef = m.captured(2);
        } else if ((m = kSubconsulta.match(e)).hasMatch() && m.captured(1).compare(m.captured(4), Qt::CaseInsensitive) == 0 &&
                   (m.captured(5).isEmpty() || m.captured(5).compare(m.captured(4), Qt::CaseInsensitive) == 0) &&
                   propia(m.captured(7))) {
            // The GUID of a row read by its number: the same reference.
            d.columna = m.captured(8);
            d.tablaRef = m.captured(3);
            d.idRef = m.captured(6);
            d.guidRef = m.captured(2);
        } else {
            continue;  // a table's own rule
        }
        mapa.push_back(d);
    }
    // A column a GUID reference fills is never also written from the number
    // the other farm knows the row by (a labour's Detalle).
    const auto porGuid = [&mapa](const Columna& c) {
        return c.tablaRef.isEmpty() && std::any_of(mapa.begin(), mapa.end(), [&](const Columna& r) {
                   return !r.tablaRef.isEmpty() && r.columna.compare(c.columna, Qt::CaseInsensitive) == 0;
               });
    };
    mapa.erase(std::remove_if(mapa.begin(), mapa.end(), porGuid), mapa.end());
    return mapa;
}

// Defined here because Destino is complete only in this file, and destroying the list of
// destinations needs the whole type.
EscritorDescarga::~EscritorDescarga() = default;

// The date and time of a text, or Null when there is none to read; a number or a boolean is no
// date. A text of the service's shape is settled by the pattern alone, and db::parseDateTime gets
// just the texts of some other shape.
QVariant EscritorDescarga::FechaHora(const JSON::JsonValue& v)
{
    if (!v.esTexto())
        return {};
    const QString s = v.aTexto().trimmed();
    // The clock time as the service wrote it: an offset, any or none, is
    // dropped and never applied.
    const QRegularExpressionMatch m = kFechaServidor.match(s);
    // Groups that took no part are empty and read as 0, so "2024-05-20 14:30" has 0 seconds and a
    // day alone is midnight. "2024-05-20T14:30:00 +0100" stays 14:30. A text that fits the pattern
    // but names no real day, such as 2024-02-30, is Null here and is not tried again below.
    if (m.hasMatch()) {
        const QDate dia(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        const QTime hora = m.captured(4).isEmpty()
                               ? QTime(0, 0)
                               : QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        return dia.isValid() && hora.isValid() ? QVariant(QDateTime(dia, hora)) : QVariant();
    }
    const QDateTime dt = db::parseDateTime(s);
    return dt.isValid() ? QVariant(dt) : QVariant();
}

QVariant EscritorDescarga::FechaCorta(const JSON::JsonValue& v)
{
    // The whole text must be valid before its time is cut off, so a good day with an hour of 25
    // gives no date at all.
    const QVariant f = FechaHora(v);
    if (f.isNull())
        return {};
    const QDate dia = f.toDateTime().date();
    // The zero date of the farms that wrote it stands for "no day".
    return dia == QDate(1899, 12, 30) ? QDate(1900, 1, 1) : dia;
}

// True only for its own word: blanks or a tab around it make another text.
bool EscritorDescarga::Booleano(const JSON::JsonValue& v) { return Eliminado(v) == 1; }

// Three answers: 1 for true, 0 for false and -1 for what is neither, a number among them.
// aplicarLote needs the third to leave an object alone, while Booleano takes it as false.
int EscritorDescarga::Eliminado(const JSON::JsonValue& v)
{
    if (v.esBooleano())
        return v.aBool() ? 1 : 0;
    if (!v.esTexto())
        return -1;
    // The word alone: with blanks or a tab around it the mark is neither,
    // and no row goes on its account.
    const QString s = v.aTexto();
    for (const char* si : {"true", "verdadero"})
        if (s.compare(QLatin1String(si), Qt::CaseInsensitive) == 0)
            return 1;
    for (const char* no : {"false", "falso"})
        if (s.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
            return 0;
    return -1;
}

// The id of the row a GUID names, or 0 when no row has it; a Null id reads as 0 too. Both results
// are kept in m_ids, the 0 as well, so a row saved after the first search for it is not seen from
// here. Links to such rows are what the late passes are for.
qint64 EscritorDescarga::buscarId(const Destino& d, const QString& guid)
{
    const QString llave = d.tablaRef + u'|' + guid.toUpper();
    // The GUID goes into the key in capitals, so the same one sent in two letter cases shares one
    // entry.
    const auto it = m_ids.constFind(llave);
    if (it != m_ids.constEnd())
        return *it;
    // The service sends the GUID bare and the column holds it in braces, so they are added for the
    // comparison. The order by rowid makes the choice among repeated GUIDs the same on each run.
    const QVariant id = m_c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid LIMIT 1")
                                       .arg(db::quoteIdentifier(d.idRef), db::quoteIdentifier(d.tablaRef),
                                            db::quoteIdentifier(d.guidRef)),
                                   {u'{' + guid + u'}'});
    qint64 r = id.isNull() ? 0 : id.toLongLong();
    // When the table itself gave no id, the rule may name a second table, with its own id and GUID
    // columns, where the row can still be found.
    if (!r && m_regla)
        for (const ReglasDescarga::Regla::Respaldo& x : m_regla->respaldos)
            if (d.tablaRef.compare(QLatin1String(x.tabla), Qt::CaseInsensitive) == 0) {
                const QVariant otro = m_c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid LIMIT 1")
                                                     .arg(db::quoteIdentifier(QString::fromLatin1(x.id)),
                                                          db::quoteIdentifier(QString::fromLatin1(x.respaldo)),
                                                          db::quoteIdentifier(QString::fromLatin1(x.guid))),
                                                 {u'{' + guid + u'}'});
                r = otro.isNull() ? 0 : otro.toLongLong();
            }
    m_ids.insert(llave, r);
    return r;
}

// Turns a JSON value into what the column stores. Null means "no value", and valoresDe decides
// whether that is written or passed over. A reference with some text in it does not give Null but
// 0 when its row is not found, and a flag gives -1, 1 or 0.
QVariant EscritorDescarga::convertir(const Destino& d, const JSON::JsonValue& v)
{
    if (v.esNull() || v.esVacio())
        return {};
    switch (d.forma) {
    case Destino::Forma::Referencia:
        return buscarId(d, v.aTexto());
    case Destino::Forma::Bandera: {
        // True only for its own word ("true" or "verdadero" for a flag) or
        // letter (a sex, an income); any other text is false.
        const bool uno = d.unoSi.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                             ? Booleano(v)
                             : v.aTexto().compare(d.unoSi, Qt::CaseInsensitive) == 0;
        // True is -1 in a column declared Boolean and 1 in any other. With unoSi "H" and an
        // integer column, both "H" and "h" store 1 and "M" stores 0.
        return uno ? (d.tipo == db::ColumnType::Boolean ? -1 : 1) : 0;
    }
    case Destino::Forma::Valor: break;
    }
    switch (d.tipo) {
    case db::ColumnType::DateTime:
        return d.conHora ? FechaHora(v) : FechaCorta(v);  // Null: no date
    case db::ColumnType::Boolean:
        // Numbers are tested first because Booleano knows just booleans and words and would read a
        // 1 as false. Any number but 0 is true, so 2 gives -1 as well.
        if (v.esNumero())
            return v.aDouble() != 0 ? -1 : 0;  // a flag sent as its number
        return Booleano(v) ? -1 : 0;
    case db::ColumnType::Integer: {
        // A number with decimals, sent as such or as text, goes to its
        // nearest whole number, halves to the even one; one beyond the
        // column's range is no value it can hold. A flag is -1 or 0.
        if (v.esBooleano())
            return QVariant(qint64(v.aBool() ? -1 : 0));
        bool ok = false;
        const QString t = v.esNumero() ? QString() : v.aTexto().trimmed();
        // A whole number in text is read as such before a double is tried: 9007199254740993 would
        // lose its last digit in a double. For a JSON number the text is left empty, so this
        // attempt fails and the double is used. "2.5" goes on to the rounding below and ends as 2,
        // "3.5" as 4.
        if (const qint64 n = t.toLongLong(&ok); ok)
            return QVariant(n);
        ok = v.esNumero();
        const double x = ok ? v.aDouble() : t.toDouble(&ok);
        // A 64-bit integer ends a little above 9.22e18, and converting a double beyond its range
        // is undefined, so the limit is set just under it. Infinities and not-a-number stop here
        // too.
        if (!ok || !std::isfinite(x) || std::fabs(x) >= 9.2e18)
            return {};
        return QVariant(qint64(std::nearbyint(x)));
    }
    case db::ColumnType::Real:
    case db::ColumnType::Currency: {
        if (v.esBooleano())
            return QVariant(v.aBool() ? -1.0 : 0.0);
        bool ok = false;
        const double x = v.esNumero() ? v.aDouble() : v.aTexto().trimmed().toDouble(&ok);
        return v.esNumero() || ok ? QVariant(x) : QVariant();
    }
    default: {
        QString s = v.aTexto();
        // The way back of the three replacements CuerpoSubida makes in the same memos. None of the
        // entities holds a brace or a backslash, so the order of these lines does not change the
        // result.
        if (d.entidades) {
            s.replace(QLatin1String("&#123;"), QLatin1String("{"));
            s.replace(QLatin1String("&#125;"), QLatin1String("}"));
            s.replace(QLatin1String("&#92;"), QLatin1String("\\"));
        }
        return s;
    }
    }
}

namespace {

// The key as the service sent it; the GUID columns compare letter case aside.
QString conLlaves(const QString& guid)
{
    // Looks at the opening brace alone, so it can be applied to a GUID that already has its braces
    // without doubling them.
    return guid.startsWith(u'{') ? guid : u'{' + guid + u'}';
}

// A row another listed table brings down whose download failed or left
// rows waiting earlier in this run: not the table's own rows (the animals'
// two passes find those), nor the fixed catalogues found only by their
// GUIDs, nor a table that has not run yet (its rows come after).
bool padreAtrasado(const QString& local, const QString& tablaRef, const std::set<int>* atrasadas)
{
    if (!atrasadas || tablaRef.compare(local, Qt::CaseInsensitive) == 0)
        return false;
    const int indice = basSincronizador::IndicePorTabla(tablaRef);
    return indice >= 0 && TablasSincronizacion::Buscar(indice) != nullptr && atrasadas->count(indice) > 0;
}

// What counts as nothing sent: a null, an empty value or an empty text. A text of blanks is
// something and goes on to be converted.
bool vacio(const JSON::JsonValue& v)
{
    return v.esNull() || v.esVacio() || (v.esTexto() && v.aTexto().isEmpty());
}

}  // namespace

// The object's name when the table's rule matches rows by name, otherwise empty. A name that is
// not empty therefore proves there is a rule, and buscarDestino relies on that when it uses
// m_regla without asking.
QString EscritorDescarga::nombreDe(const JSON::JsonValue& o) const
{
    if (!m_regla || !m_regla->claveNombre)
        return {};
    const JSON::JsonValue& v = o[QString::fromLatin1(m_regla->claveNombre)];
    if (vacio(v))
        return {};
    // Matched as it came: edge blanks or a tab make another name.
    return v.aTexto();
}

void EscritorDescarga::borrar(const JSON::JsonValue& o, const QString& guid)
{
    EscritorTabla::Descarga::Borrar(m_c, m_local, guid);
    const QString nombre = nombreDe(o);
    if (!m_regla || m_regla->borrado != ReglasDescarga::Borrado::GuidYNombre || nombre.isEmpty())
        return;
    // Every row of that name goes too, each by its own GUID.
    QStringList guids;
    // The GUIDs are gathered before anything is removed, so the query is not still walking the
    // table while its rows go. Rows with an empty GUID are passed over, as Borrar finds its row by
    // it.
    db::Statement st = m_c.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? COLLATE NOCASE")
                                       .arg(db::quoteIdentifier(m_columnaGuid), db::quoteIdentifier(m_local),
                                            db::quoteIdentifier(QString::fromLatin1(m_regla->columnaNombre))));
    st.bind(1, nombre);
    while (st.next())
        guids << st.text(0);
    for (const QString& g : guids)
        if (!g.isEmpty())
            EscritorTabla::Descarga::Borrar(m_c, m_local, g);
}

// Turns the names of country, department and municipality into ids, making the ones that do not
// exist yet, and adds the columns the rule names for them. Without a country or a department
// nothing is added; the municipality may be missing.
void EscritorDescarga::lugar(const JSON::JsonValue& o, EscritorTabla::Valores& valores, Cuenta& cuenta)
{
    const ReglasDescarga::Regla::Lugar& l = m_regla->lugar;
    const auto nombre = [&](const char* clave) {
        const JSON::JsonValue& v = o[QString::fromLatin1(clave)];
        // Looked up and added as sent, blanks and all.
        QString s = vacio(v) ? QString() : v.aTexto();
        bool numero = false;
        s.toDouble(&numero);
        // With sinNumeros a name that reads whole as a number, such as "12", counts as not sent.
        // For a country or a department that means no place at all.
        return l.sinNumeros && numero ? QString() : s;
    };
    const QString pais = nombre(l.pais), departamento = nombre(l.departamento), municipio = nombre(l.municipio);
    if (pais.isEmpty() || departamento.isEmpty())
        return;
    const QString llave = pais.toLower() + u'|' + departamento.toLower() + u'|' + municipio.toLower();
    auto it = m_lugares.constFind(llave);
    // A place is resolved once per writer and reused by the objects that name it again. One that
    // failed is not kept, so the next object that names it tries anew and is counted again if it
    // fails.
    if (it == m_lugares.constEnd()) {
        std::array<qint64, 3> ids = {0, 0, 0};
        try {
            // A failed resolution leaves no place half made.
            db::Transaction tx(m_c.shared_from_this());
            QVariant id = m_c.scalar(QStringLiteral("SELECT IDPais FROM Paises WHERE Nombre = ? ORDER BY IDPais LIMIT 1"), {pais});
            // Each level is searched under the id of the one above, so the three steps cannot
            // change places. A department of the same name in another country is a different one
            // and does not match.
            ids[0] = id.isNull() ? LugaresGranja::CrearPais(m_c, pais, pais.left(2)) : id.toLongLong();
            id = m_c.scalar(QStringLiteral("SELECT IDDepartamento FROM Departamentos WHERE IDPais = ? AND NombreDepartamento = ? "
                                           "ORDER BY IDDepartamento LIMIT 1"),
                            {ids[0], departamento});
            ids[1] = id.isNull() ? LugaresGranja::CrearDepartamento(m_c, departamento, qint32(ids[0])) : id.toLongLong();
            if (!municipio.isEmpty()) {
                id = m_c.scalar(QStringLiteral("SELECT IDMunicipio FROM Municipios WHERE IDDepartamento = ? AND NombreMunicipio = ? "
                                               "ORDER BY IDMunicipio LIMIT 1"),
                                {ids[1], municipio});
                ids[2] = id.isNull() ? LugaresGranja::CrearMunicipio(m_c, municipio, qint32(ids[1]),
                                                                     LugaresGranja::NumeroMunicipio::EnTabla)
                                     : id.toLongLong();
            }
            tx.commit();
        } catch (const db::Error&) {
            ++cuenta.lugaresFallidos;  // no place column is written
            return;
        }
        // Kept after the commit and not before: ids of places the transaction undid would
        // otherwise be written into later rows.
        it = m_lugares.insert(llave, ids);
    }
    const char* const columnas[] = {l.columnaPais, l.columnaDepartamento, l.columnaMunicipio};
    // Without a municipality its id is still 0, and the column is left out instead of being
    // written with that 0.
    for (int i = 0; i < 3; ++i)
        if (columnas[i] && (i < 2 || !municipio.isEmpty()))
            valores.emplace_back(QString::fromLatin1(columnas[i]), (*it)[i]);
}

// Converts the keys the object carries into pairs of column and value. False means the object must
// wait because a parent is missing, and then `valores` is half filled and must not be used.
// `animal` stays unset when the object names no IDAnimal, and is 0 when it names one that was not
// found; admitido tells the two apart.
bool EscritorDescarga::valoresDe(const JSON::JsonValue& o, EscritorTabla::Valores& valores,
                                 std::optional<qint64>& animal, Cuenta& cuenta)
{
    for (const Destino& d : m_destinos) {
        if (!o.objeto()->contiene(d.clave))
            continue;  // a key the object lacks is neither matched on nor written
        const JSON::JsonValue& v = o[d.clave];
        const bool nada = vacio(v);
        if (nada && m_regla &&
            std::any_of(m_regla->soloSiNoVacio.begin(), m_regla->soloSiNoVacio.end(),
                        [&](const char* k) { return d.clave == QLatin1String(k); }))
            continue;
        QVariant x = convertir(d, v);
        // Cut to the rule's length in UTF-16 units, and just when the value is a text: a number or
        // a date would become text by going through here.
        if (m_regla && x.typeId() == QMetaType::QString)
            for (const auto& [clave, largo] : m_regla->recortes)
                if (d.clave == QLatin1String(clave))
                    x = x.toString().left(largo);
        if (x.isNull() && d.forma == Destino::Forma::Valor && d.tipo == db::ColumnType::DateTime && !v.esNull())
            continue;  // a date that reads as none, the empty text among them: the column keeps its own
        // Only a JSON null gets this far as a date without value. Normally it is written and
        // clears the column; under this rule it is an error, and if the user lets the run continue
        // the column is left as it was.
        if (v.esNull() && d.forma == Destino::Forma::Valor && d.tipo == db::ColumnType::DateTime && m_regla &&
            m_regla->fechaNulaEsError) {
            fechaNula();
            continue;
        }
        if (x.isNull() && !nada && d.forma == Destino::Forma::Valor) {
            ++cuenta.clavesOmitidas;  // a text a number column cannot hold
            continue;
        }
        // Comes before the check on parents so that a reference not found, a 0, becomes Null in
        // the columns listed. Those same columns are then excused from that check: the row is
        // saved without its parent instead of waiting for it.
        if (m_regla && !x.isNull() && x.toDouble() == 0 &&
            std::any_of(m_regla->nulosSiCero.begin(), m_regla->nulosSiCero.end(),
                        [&](const char* c) { return d.columna.compare(QLatin1String(c), Qt::CaseInsensitive) == 0; }))
            x = QVariant();
        if (d.columna.compare(QLatin1String("IDAnimal"), Qt::CaseInsensitive) == 0)
            animal = x.isNull() ? 0 : x.toLongLong();
        if (!nada && d.forma == Destino::Forma::Referencia && x.toLongLong() == 0 &&
            padreAtrasado(m_local, d.tablaRef, m_atrasadas) &&
            (!m_regla || std::none_of(m_regla->nulosSiCero.begin(), m_regla->nulosSiCero.end(), [&](const char* c) {
                return d.columna.compare(QLatin1String(c), Qt::CaseInsensitive) == 0;
            }))) {
            ++cuenta.sinPadre;  // never a 0 in place of a parent whose table failed in this run
            return false;
        }
        valores.emplace_back(d.columna, std::move(x));
    }
    return true;
}

// Asks through the error handler what to do about a null date. Continuar returns and the caller
// skips the column, Salir ends in a db::Error that leaves valoresDe, and any other answer asks
// again.
void EscritorDescarga::fechaNula() const
{
    // Retry reads the same null again.
    for (;;) {
        const ControlErrores::Accion a = ControlErrores::Interpretar(
            ControlErrores::ManejoErrores(ControlErrores::Err::UsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"),
                                          ReglasDescarga::Escritor(m_tabla.indice), QStringLiteral("basSincronizador")));
        if (a == ControlErrores::Accion::Continuar)
            return;
        if (a == ControlErrores::Accion::Salir)
            throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"));
    }
}

// Finds the local row an object belongs to: by GUID, then by name, then as the table's one row,
// then by the rule's other columns, each step tried when those before found nothing. `destino`
// comes in as the service's GUID and goes out as the GUID the row has now. False means the object
// must not be written.
bool EscritorDescarga::buscarDestino(const JSON::JsonValue& o, EscritorTabla::Valores& valores, QString& destino,
                                     bool& existe)
{
    existe = !m_c.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                             .arg(db::quoteIdentifier(m_local), db::quoteIdentifier(m_columnaGuid)),
                         {destino})
                  .isNull();
    const QString nombre = nombreDe(o);
    if (!existe && !nombre.isEmpty()) {
        // A row of the same name takes the service's GUID.
        const QVariant local = m_c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? COLLATE NOCASE ORDER BY rowid LIMIT 1")
                                              .arg(db::quoteIdentifier(m_columnaGuid), db::quoteIdentifier(m_local),
                                                   db::quoteIdentifier(QString::fromLatin1(m_regla->columnaNombre))),
                                          {nombre});
        if (!local.isNull() && !local.toString().isEmpty()) {
            // With nombreLocal the row keeps the spelling of its name, so the one sent is taken
            // out of the values.
            if (m_regla->nombreLocal) {
                const QString col = QString::fromLatin1(m_regla->columnaNombre);
                valores.erase(std::remove_if(valores.begin(), valores.end(),
                                             [&](const auto& p) { return p.first.compare(col, Qt::CaseInsensitive) == 0; }),
                              valores.end());
            }
            // The order of these two lines matters. With {A} from the service and {B} in the local
            // row, {A} is added as a value to write and then `destino` becomes {B}: the save finds
            // the row by {B} and leaves it with {A}.
            valores.emplace_back(m_columnaGuid, destino);
            destino = local.toString();
            existe = true;
        }
    }
    // A table meant to hold one row: whatever GUID its first row has, the object updates it and
    // does not add a second.
    if (!existe && m_regla && m_regla->filaUnica) {
        const QVariant unica = m_c.scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
                                              .arg(db::quoteIdentifier(m_columnaGuid), db::quoteIdentifier(m_local)));
        if (!unica.isNull() && !unica.toString().isEmpty()) {
            valores.emplace_back(m_columnaGuid, destino);
            destino = unica.toString();
            existe = true;
        }
    }
    if (!existe && m_regla && !m_regla->alternas.empty())
        return porAlternas(valores, destino, existe);
    return true;
}

// Looks for a row that agrees with the object in all of the rule's columns. If one of them is
// missing, Null or an unresolved reference there is no search, and true with `existe` still false
// lets the object be inserted.
bool EscritorDescarga::porAlternas(EscritorTabla::Valores& valores, QString& destino, bool& existe)
{
    QStringList donde;
    QVariantList valoresDonde;
    for (const char* columna : m_regla->alternas) {
        const QString col = QString::fromLatin1(columna);
        const auto it = std::find_if(valores.begin(), valores.end(), [&](const auto& p) {
            return p.first.compare(col, Qt::CaseInsensitive) == 0;
        });
        // A reference that did not resolve (0) matches nothing.
        if (it == valores.end() || it->second.isNull() ||
            (col.startsWith(QLatin1String("ID"), Qt::CaseInsensitive) && it->second.toLongLong() == 0))
            return true;
        // Dates are compared by day on both sides, so a stored 2024-05-20 14:30 matches an object
        // of 2024-05-20. Other values are compared as they are.
        const bool fecha = it->second.typeId() == QMetaType::QDateTime || it->second.typeId() == QMetaType::QDate;
        donde << (fecha ? QStringLiteral("date(%1) = date(?)") : QStringLiteral("%1 = ?")).arg(db::quoteIdentifier(col));
        valoresDonde << (fecha ? QVariant(it->second.toDate().toString(Qt::ISODate)) : it->second);
    }
    if (donde.isEmpty())
        return true;
    // The second column of the query is the rule's mark on the local row, or a constant 0 when
    // there is none, so the reading below is the same in both cases and an unmarked table refuses
    // nothing.
    const QString marca = m_regla->noSiLocal ? db::quoteIdentifier(QString::fromLatin1(m_regla->noSiLocal))
                                             : QStringLiteral("0");
    db::Statement st = m_c.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY rowid LIMIT 1")
                                       .arg(db::quoteIdentifier(m_columnaGuid), marca, db::quoteIdentifier(m_local),
                                            donde.join(QLatin1String(" AND "))));
    for (int i = 0; i < valoresDonde.size(); ++i)
        st.bind(i + 1, valoresDonde[i]);
    if (st.next() && !st.text(0).isEmpty()) {
        if (st.value(1).toLongLong() != 0)
            return false;  // the local row stands
        // Without alternaTomaGuid the row is updated but keeps the GUID it had.
        if (m_regla->alternaTomaGuid)
            valores.emplace_back(m_columnaGuid, destino);
        destino = st.text(0);
        existe = true;
    }
    return true;
}

// The last check before the values are completed, so a 0 that completarColumnas would add is not
// taken into account. It needs `existe` and `destino` as buscarDestino left them.
bool EscritorDescarga::admitido(const EscritorTabla::Valores& valores, std::optional<qint64> animal, bool existe,
                                const QString& destino) const
{
    // An animal that was named must have been found. When none is named, an existing row passes
    // because it has its own already, and a new one is refused.
    if (m_regla && m_regla->exigeAnimal && (animal ? *animal == 0 : !existe))
        return false;  // no animal named at all
    if (m_regla && m_regla->columnaMinima) {
        // The row as it would be saved: without a value of its own (Null),
        // or below the least, it is refused.
        const QString col = QString::fromLatin1(m_regla->columnaMinima);
        const auto it = std::find_if(valores.begin(), valores.end(),
                                     [&](const auto& p) { return p.first.compare(col, Qt::CaseInsensitive) == 0; });
        // The value sent comes first, even when it is Null; then the one stored, when the row
        // exists. With a least of 1, an object that sends 0 is refused, while one that does not
        // send the column passes if the row holds 3.
        const QVariant valor = it != valores.end() ? it->second
                               : existe            ? m_c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                                    .arg(db::quoteIdentifier(col), db::quoteIdentifier(m_local),
                                                                         db::quoteIdentifier(m_columnaGuid)),
                                                                {destino})
                                                   : QVariant();
        if (valor.isNull() || valor.toDouble() < m_regla->minimo)
            return false;
    }
    return true;
}

// Fills in the columns the rule treats apart. The caller must have checked that there is a rule.
void EscritorDescarga::completarColumnas(const JSON::JsonValue& o, EscritorTabla::Valores& valores,
                                         const QString& destino, bool existe)
{
    // A Null that was sent becomes 0 in any case. A column not sent gets its 0 just in a new row:
    // in an existing one it keeps what it has.
    for (const char* columna : m_regla->ceroSiNulo) {
        const QString col = QString::fromLatin1(columna);
        auto it = std::find_if(valores.begin(), valores.end(),
                               [&](const auto& p) { return p.first.compare(col, Qt::CaseInsensitive) == 0; });
        if (it != valores.end() && it->second.isNull())
            it->second = qint64(0);
        else if (it == valores.end() && !existe)
            valores.emplace_back(col, qint64(0));
    }
    // These GUIDs are stored as text, with no search for the row they name. A null in the object
    // is stored as an empty pair of braces.
    for (const auto& [clave, columna] : m_regla->guidsSinBuscar)
        if (o.objeto()->contiene(QString::fromLatin1(clave)))
            valores.emplace_back(QString::fromLatin1(columna),
                                 u'{' + (o[clave].esNull() ? QString() : o[clave].aTexto()) + u'}');
    // The service sends a yes or no where the column holds several non-zero states. A yes keeps
    // the state stored: 3 stays 3, while a stored 0 or Null, or a new row, takes `nuevo`. A no,
    // being 0 or Null, is written as it came.
    for (const auto& [columna, nuevo] : m_regla->letrasConservadas) {
        const QString col = QString::fromLatin1(columna);
        auto it = std::find_if(valores.begin(), valores.end(),
                               [&](const auto& p) { return p.first.compare(col, Qt::CaseInsensitive) == 0; });
        if (it == valores.end() || it->second.isNull() || it->second.toLongLong() == 0)
            continue;
        const QVariant actual = existe ? m_c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                        .arg(db::quoteIdentifier(col), db::quoteIdentifier(m_local),
                                                             db::quoteIdentifier(m_columnaGuid)),
                                                    {destino})
                                       : QVariant();
        it->second = !actual.isNull() && actual.toLongLong() != 0 ? actual : QVariant(qint64(nuevo));
    }
    // Written as Null even when the row exists, so what it held is cleared. It comes last, and a
    // column that already has a value from the steps above keeps it.
    for (const char* columna : m_regla->nulosAntes) {
        const QString col = QString::fromLatin1(columna);
        if (std::none_of(valores.begin(), valores.end(),
                         [&](const auto& p) { return p.first.compare(col, Qt::CaseInsensitive) == 0; }))
            valores.emplace_back(col, QVariant());
    }
}

// Makes the object stand for the whole row: mapped and place columns without a value are set to
// Null. That includes the keys valoresDe passed over, not just those the object lacks. The two
// dates of creation and update are spared.
void EscritorDescarga::vaciarLoQueFalta(EscritorTabla::Valores& valores) const
{
    const auto falta = [&valores](const QString& col) {
        return std::none_of(valores.begin(), valores.end(),
                            [&](const auto& p) { return p.first.compare(col, Qt::CaseInsensitive) == 0; });
    };
    QStringList columnas;
    for (const Destino& d : m_destinos)
        if (d.clave != QLatin1String("fechaCreacion") && d.clave != QLatin1String("fechaActualizacion"))
            columnas << d.columna;
    const ReglasDescarga::Regla::Lugar& l = m_regla->lugar;
    for (const char* c : {l.columnaPais, l.columnaDepartamento, l.columnaMunicipio})
        if (c)
            columnas << QString::fromLatin1(c);
    // Asked again for each name after the ones before were added, so a column that two keys share
    // gets a single Null.
    for (const QString& col : columnas)
        if (falta(col))
            valores.emplace_back(col, QVariant());
}

// The steps of tables that need more than a conversion. It runs once the target row is known,
// because two of the hooks depend on whether it exists. The caller must have checked that there is
// a rule.
void EscritorDescarga::aplicarGanchos(const JSON::JsonValue& o, EscritorTabla::Valores& valores,
                                      const QString& destino, bool existe, Cuenta& cuenta)
{
    if (m_regla->gancho == ReglasDescarga::Gancho::Contrasena)
        for (auto& [columna, valor] : valores)
            if (columna.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 && !valor.isNull() &&
                !valor.toString().isEmpty() && !PasswordHash::esHash(valor.toString())) {
                // No plain password lands on disk; none is ever logged.
                const QString forma = PasswordHash::Crear(valor.toString());
                // Stopping here keeps the plain text out of the row: going on would save the value
                // as it came.
                if (forma.isEmpty())
                    throw db::Error(db::err::kEngine, QStringLiteral("No se pudo proteger la contraseña descargada."));
                valor = forma;
            }
    if (m_regla->gancho == ReglasDescarga::Gancho::SexoPlan && o.objeto()->contiene(QStringLiteral("sexo"))) {
        const QString sexo = o["sexo"].aTexto();
        QVariant x;
        if (sexo.isEmpty()) {
            // no sex of its own: Null
        } else if (sexo.compare(QLatin1String("H"), Qt::CaseInsensitive) != 0) {
            x = qint64(0);
        } else {
            // "H" stands for every non-zero state: a held one is kept.
            const QVariant actual = existe ? m_c.scalar(QStringLiteral("SELECT Sexo FROM %1 WHERE %2 = ?")
                                                            .arg(db::quoteIdentifier(m_local), db::quoteIdentifier(m_columnaGuid)),
                                                        {destino})
                                           : QVariant();
            // A stored 2 stays 2 when "H" arrives, while a stored 0 or Null, or a new row, becomes
            // 1.
            x = !actual.isNull() && actual.toLongLong() != 0 ? actual : QVariant(qint64(1));
        }
        valores.emplace_back(QStringLiteral("Sexo"), x);
    }
    if (m_regla->lugar.pais)
        lugar(o, valores, cuenta);
    if (!existe && m_regla->gancho == ReglasDescarga::Gancho::NumeroAnimal) {
        // New animals are numbered in steps of 1000 from the highest: 1 in an empty table, then
        // 1001, then 2001. The number is worked out anew for each insert, so the ones saved
        // earlier in the run count. An animal that exists keeps its own.
        const QVariant mayor = m_c.scalar(QStringLiteral("SELECT MAX(IDAnimal) FROM Animales"));
        valores.emplace_back(QStringLiteral("IDAnimal"), mayor.isNull() ? qint64(1) : mayor.toLongLong() + 1000);
    }
}

// Takes one object from its JSON to its saved row. False means it was not written, either because
// a parent is awaited, which valoresDe has counted, or because the rule refused it.
bool EscritorDescarga::aplicarUno(const JSON::JsonValue& o, const QString& guid, Cuenta& cuenta)
{
    EscritorTabla::Valores valores;
    valores.reserve(m_destinos.size() + 2);
    std::optional<qint64> animal;
    if (!valoresDe(o, valores, animal, cuenta))
        return false;
    QString destino = conLlaves(guid);
    bool existe = false;
    // buscarDestino has to run first: it sets `existe` and `destino`, may change the values, and
    // admitido works on the result.
    if (!buscarDestino(o, valores, destino, existe) || !admitido(valores, animal, existe, destino))
        return false;
    if (m_regla) {
        completarColumnas(o, valores, destino, existe);
        aplicarGanchos(o, valores, destino, existe, cuenta);
    }
    // After the hooks, so the columns they and the rule filled are not taken as missing. A new row
    // needs none of this.
    if (existe && m_regla && m_regla->filaEntera)
        vaciarLoQueFalta(valores);
    if (m_regla && m_regla->gancho == ReglasDescarga::Gancho::LecturaClima)
        CRegistroITH::Descargar(m_c, destino, std::move(valores));
    else
        EscritorTabla::Descarga::Guardar(m_c, m_local, destino, valores);
    if (m_pendientes && m_regla && !m_regla->enlacesTardios.empty())
        anotarPendientes(o, valores, destino);
    // Kept for new rows alone, and after the save, so an object the engine refused leaves no entry
    // behind.
    if (!existe && m_regla && m_regla->alInsertar.clave) {
        const JSON::JsonValue& ref = o[QString::fromLatin1(m_regla->alInsertar.clave)];
        if (!vacio(ref))
            m_nuevosConReferencia.emplace_back(destino, ref.aTexto());
    }
    return true;
}

// Notes the references that could not be resolved yet, with all that is needed to search again
// later: the row and column to fill, the table to look in and the GUID the object named. A key
// that is absent or empty is not a link and is not noted.
void EscritorDescarga::anotarPendientes(const JSON::JsonValue& o, const EscritorTabla::Valores& valores,
                                        const QString& destino)
{
    for (const char* clave : m_regla->enlacesTardios) {
        const auto d = std::find_if(m_destinos.begin(), m_destinos.end(), [&](const Destino& x) {
            return x.forma == Destino::Forma::Referencia && x.clave == QLatin1String(clave);
        });
        if (d == m_destinos.end() || !o.objeto()->contiene(d->clave) || vacio(o[d->clave]))
            continue;
        const auto v = std::find_if(valores.begin(), valores.end(),
                                    [&](const auto& p) { return p.first.compare(d->columna, Qt::CaseInsensitive) == 0; });
        // A value other than 0 was found already; a 0 or a Null is what still has to be filled.
        if (v == valores.end() || v->second.toLongLong() != 0)
            continue;
        m_pendientes->push_back({m_local, m_columnaGuid, destino, d->columna, d->tablaRef, d->idRef, d->guidRef,
                                 o[d->clave].aTexto()});
    }
}

// Runs after the last lot because a new row may name one that came later in the download. It asks
// the database directly and not through buscarId, whose kept 0 would hide a row saved since.
void EscritorDescarga::referenciasDeLosNuevos()
{
    const ReglasDescarga::Regla::MasClave& r = m_regla->alInsertar;
    const QString columna = QString::fromLatin1(r.columna);
    const QString buscar = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid LIMIT 1")
                               .arg(db::quoteIdentifier(QString::fromLatin1(r.id)),
                                    db::quoteIdentifier(QString::fromLatin1(r.tabla)),
                                    db::quoteIdentifier(QString::fromLatin1(r.guid)));
    for (const auto& [fila, nombrada] : m_nuevosConReferencia) {
        // A GUID no row holds (a row the service never had) leaves the
        // column as the insert left it.
        const QVariant id = m_c.scalar(buscar, {conLlaves(nombrada)});
        // A row that names itself is left without the reference, as is one whose reference is
        // still not found.
        if (id.isNull() || conLlaves(nombrada).compare(conLlaves(fila), Qt::CaseInsensitive) == 0)
            continue;
        EscritorTabla::Descarga::Guardar(m_c, m_local, fila, {{columna, id}});
    }
    m_nuevosConReferencia.clear();
}

// Takes lots until there are no more and adds them all to one count. The references of new rows
// wait for the end of the last lot, not of each one.
EscritorDescarga::Cuenta EscritorDescarga::Aplicar(ObjetosDescarga& objetos)
{
    Cuenta cuenta;
    JSON::JsonColeccion lote;
    while (objetos.Lote(lote))
        aplicarLote(lote, cuenta);
    if (!m_nuevosConReferencia.empty())
        referenciasDeLosNuevos();
    return cuenta;
}

// The same path for objects already in memory, so both forms treat them alike.
EscritorDescarga::Cuenta EscritorDescarga::Aplicar(const JSON::JsonColeccion& objetos)
{
    ObjetosDescarga todos(objetos);
    return Aplicar(todos);
}

// Each object ends in one count: omitted, deleted, saved, refused or waiting for a parent. An
// error that is not a duplicate leaves the loop, and the objects after it are not tried.
void EscritorDescarga::aplicarLote(const JSON::JsonColeccion& objetos, Cuenta& cuenta)
{
    // A table that never deletes writes every object, whatever its mark.
    const bool borra = !m_regla || m_regla->borrado != ReglasDescarga::Borrado::Nunca;
    for (const JSON::JsonValue& o : objetos) {
        const QString guid = o.esObjeto() ? o[m_claveGuid].aTexto() : QString();
        const int eliminado = borra ? Eliminado(o["eliminado"]) : 0;
        // Without a GUID there is no row to look for, and with a mark that is neither true nor
        // false it is not known whether to write or delete, so the object is left alone. A table
        // that never deletes does not look at the mark.
        if (guid.isEmpty() || !o.esObjeto() || eliminado < 0) {
            ++cuenta.omitidos;
            continue;
        }
        if (eliminado == 1) {
            // Outside the try below: an error in a deletion is not counted as a refusal but ends
            // the lot.
            borrar(o, guid);
            ++cuenta.eliminados;
            continue;
        }
        // An object is written by one statement, which the engine undoes
        // whole when a unique index refuses it: no savepoint of its own,
        // whose journal would copy every page the object touches.
        try {
            // aplicarUno returns false for two reasons. If sinPadre grew meanwhile the object is
            // counted there already; if it is the same, the rule refused it.
            const int sinPadre = cuenta.sinPadre;
            if (aplicarUno(o, guid, cuenta))
                ++cuenta.guardados;
            else if (cuenta.sinPadre == sinPadre)
                ++cuenta.rechazados;
        } catch (const db::Error& e) {
            // Only a unique index's refusal passes the row over: on this
            // engine other constraint failures (3317) are also raised by
            // triggers, and those roll the table back.
            if (e.number != db::err::kDuplicateKey)
                throw;
            ++cuenta.rechazados;
        }
    }
}
