/*
 * Reads and changes the file's tables, indexes, queries and relations through DAO-shaped objects.
 * Collections and saved TableDefs keep no copy of the schema: they query it again at each call, so
 * positions in a collection can shift after a change. A new TableDef gathers fields and indexes in
 * memory until TableDefCollection::Append creates the table; m_appended tells the two states
 * apart. Queries live either as SQL views or as text in VeskObjetos, and relations as rows in
 * VeskRelaciones. Changes to tables and views are followed by touchSchemaObject or
 * forgetSchemaObject, which keep the object records in step.
 */
#include "DaoSchema.h"

#include "core/db/DaoDatabase.h"
#include "core/db/SchemaObjects.h"

#include <QRegularExpression>

namespace dao {

using db::Error;
using db::makeError;
using db::quoteIdentifier;
using db::validObjectName;
namespace err = db::err;

namespace {

// Both dates are invalid when VeskObjetos does not exist or has no row for the name. The table
// test comes first because preparing the SELECT would fail without the table.
std::pair<QDateTime, QDateTime> objectDates(db::Connection& c, const QString& name)
{
    if (!c.hasTable(QLatin1String(db::kObjectsTable)))
        return {};
    db::Statement st = c.prepare(QStringLiteral("SELECT Creado, Modificado FROM VeskObjetos WHERE Nombre = ?"));
    st.bindAll({name});
    if (!st.next())
        return {};
    return {st.value(0).toDateTime(), st.value(1).toDateTime()};
}

// A DAO default value as an SQL literal.
QString defaultLiteral(const QVariant& v)
{
    // An empty result means that the column gets no DEFAULT clause.
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    if (v.typeId() != QMetaType::QString)
        return v.toString();
    QString t = v.toString().trimmed();
    // The text may be written as an expression with a leading equals sign: =Now() and Now() give
    // the same literal.
    if (t.startsWith(u'='))
        t = t.mid(1).trimmed();
    if (t.isEmpty())
        return {};
    // SQLite needs parentheses around an expression used as a default, and evaluates it for each
    // inserted row.
    if (t.compare(u"Now()", Qt::CaseInsensitive) == 0)
        return QStringLiteral("(datetime('now','localtime'))");
    if (t.compare(u"Date()", Qt::CaseInsensitive) == 0)
        return QStringLiteral("(date('now','localtime'))");
    // These words give the same -1 and 0 as a real Bool above.
    const QString u = t.toUpper();
    if (u == u"YES" || u == u"TRUE" || u == u"SI" || u == u"SÍ")
        return QStringLiteral("-1");
    if (u == u"NO" || u == u"FALSE")
        return QStringLiteral("0");
    bool ok = false;
    t.toDouble(&ok);
    if (ok)
        return t;
    // Outer double quotes come off and single quotes are doubled: "O'Brien" becomes 'O''Brien'.
    if (t.size() >= 2 && t.front() == u'"' && t.back() == u'"')
        t = t.mid(1, t.size() - 2);
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

// Gives one column definition for CREATE TABLE or, with forAlter, for ALTER TABLE ADD COLUMN.
// FieldDef::Size plays no part, as the declaration comes from the type alone.
QString columnSql(const FieldDef& f, bool forAlter)
{
    // SQLite allows AUTOINCREMENT just on an INTEGER PRIMARY KEY column, so Type, Required and
    // DefaultValue are ignored for a counter.
    if (f.Attributes & dbAutoIncrField)
        return quoteIdentifier(f.Name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    QString s = quoteIdentifier(f.Name) + u' ' + db::declarationOf(columnTypeOf(f.Type));
    const QString def = defaultLiteral(f.DefaultValue);
    // An added column cannot be NOT NULL without a default: older rows.
    if (f.Required && (!forAlter || !def.isEmpty()))
        s += QStringLiteral(" NOT NULL");
    if (!def.isEmpty())
        s += QStringLiteral(" DEFAULT ") + def;
    return s;
}

// A sign before the field name sets the direction: -Fecha gives the quoted Fecha with DESC, while
// +Fecha and Fecha are ascending. The result serves PRIMARY KEY clauses and CREATE INDEX alike.
QString indexColumns(const IndexDef& ix)
{
    QStringList cols;
    for (const FieldDef& f : ix.Fields) {
        QString n = f.Name.trimmed();
        bool desc = false;
        if (n.startsWith(u'-') || n.startsWith(u'+')) {
            desc = n.startsWith(u'-');
            n = n.mid(1);
        }
        cols << quoteIdentifier(n) + (desc ? QStringLiteral(" DESC") : QString());
    }
    return cols.join(u',');
}

}  // namespace

// --- TableDef --------------------------------------------------------------

TableDef::TableDef(std::shared_ptr<Database> db, QString name, bool appended)
    : m_db(std::move(db)), m_name(std::move(name)), m_appended(appended)
{
}

// An unsaved definition just changes its name in memory. For a saved table m_name is set last, so
// if the ALTER throws, the object still refers to the table by the name it has in the file.
void TableDef::setName(const QString& name)
{
    if (m_appended) {
        auto c = m_db->connection();
        c->execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdentifier(m_name), quoteIdentifier(name)));
        db::forgetSchemaObject(c->handle(), m_name);
        db::touchSchemaObject(c->handle(), name, QStringLiteral("Tabla"));
    }
    m_name = name;
}

long TableDef::Attributes() const
{
    return 0;
}

QDateTime TableDef::DateCreated() const
{
    // An unsaved table gives an invalid date, and so does a table without a row in VeskObjetos.
    return m_appended ? objectDates(*m_db->connection(), m_name).first : QDateTime();
}

QDateTime TableDef::LastUpdated() const
{
    return m_appended ? objectDates(*m_db->connection(), m_name).second : QDateTime();
}

long TableDef::RecordCount() const
{
    if (!m_appended)
        return 0;
    // A count(*) runs at each call, so a loop does better to keep the result.
    return long(m_db->connection()->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(m_name))).toLongLong());
}

QList<FieldDef> TableDef::Fields() const
{
    if (!m_appended)
        return m_fields;
    auto c = m_db->connection();
    db::Statement st = c->prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(m_name)));
    QList<FieldDef> fields;
    int pkCount = 0;
    while (st.next()) {
        FieldDef f;
        f.Name = st.value(1).toString();
        const db::ColumnType t = db::columnTypeFromDeclaration(st.value(2).toString());
        f.Type = typeOf(t);
        f.Size = sizeOf(t);
        f.Required = st.value(3).toLongLong() != 0;
        // This is the default's SQL text, so a text default comes back with its quotes.
        f.DefaultValue = st.value(4);
        f.OrdinalPosition = int(st.value(0).toLongLong());
        f.Attributes = t == db::ColumnType::Text || t == db::ColumnType::Blob ? dbVariableField : dbFixedField;
        // The counter flag is provisional here, since the number of key columns is known just
        // after the last row. With a key of two integers, Finca and Lote, both are marked in this
        // loop and both are cleared below.
        if (st.value(5).toLongLong() > 0) {
            ++pkCount;
            if (t == db::ColumnType::Integer)
                f.Attributes |= dbAutoIncrField;
        }
        fields << f;
    }
    // Only a single integer key is a counter.
    if (pkCount > 1)
        for (FieldDef& f : fields)
            f.Attributes &= ~long(dbAutoIncrField);
    return fields;
}

FieldDef TableDef::field(const QString& name) const
{
    for (const FieldDef& f : Fields())
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    throw makeError(err::kItemNotFound, name);
}

FieldDef TableDef::CreateField(const QString& name, int type, int size) const
{
    FieldDef f;
    f.Name = name;
    f.Type = type;
    // Size 0 asks for the type's default: 255 for dbText, 4 for dbLong. The field belongs to no
    // table until appendField gets it.
    f.Size = size ? size : sizeOf(columnTypeOf(type));
    return f;
}

// On an unsaved table this collects the field and refuses a repeated name, whatever its case. On a
// saved one it adds the column at once and leaves a repeated name for the engine to refuse.
void TableDef::appendField(const FieldDef& field)
{
    if (!m_appended) {
        for (const FieldDef& f : m_fields)
            if (f.Name.compare(field.Name, Qt::CaseInsensitive) == 0)
                throw makeError(3191, field.Name);
        m_fields << field;
        return;
    }
    // A counter has to be the primary key, and SQLite cannot add a PRIMARY KEY column to an
    // existing table.
    if (field.Attributes & dbAutoIncrField)
        throw Error(err::kEngine, QStringLiteral("No se puede agregar un campo autonumérico a la tabla existente '%1'.")
                                      .arg(m_name));
    auto c = m_db->connection();
    c->execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdentifier(m_name), columnSql(field, true)));
    db::touchSchemaObject(c->handle(), m_name, QStringLiteral("Tabla"));
}

// A saved table's key can take two forms: one declared in CREATE TABLE, read from table_info, or a
// unique index named after the table with _PrimaryKey, which appendIndex makes. Either is shown as
// PrimaryKey, and the declared one wins when both exist.
QList<IndexDef> TableDef::Indexes() const
{
    if (!m_appended)
        return m_indexes;
    auto c = m_db->connection();
    QList<IndexDef> result;
    IndexDef pk;
    pk.Name = QStringLiteral("PrimaryKey");
    pk.Primary = pk.Unique = true;
    {
        // The key is read from table_info because an INTEGER PRIMARY KEY has no entry in
        // index_list.
        db::Statement st = c->prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(m_name)));
        std::vector<std::pair<qlonglong, QString>> cols;
        while (st.next())
            if (st.value(5).toLongLong() > 0)
                cols.emplace_back(st.value(5).toLongLong(), st.value(1).toString());
        // table_info lists columns in table order, while the first half of each pair is the place
        // in the key. For columns A and B with PRIMARY KEY (B, A) it gives A 2 and B 1, and
        // sorting restores B, A.
        std::sort(cols.begin(), cols.end());
        for (const auto& col : cols)
            pk.appendField(col.second);
    }
    if (!pk.Fields.isEmpty())
        result << pk;
    db::Statement list = c->prepare(QStringLiteral("PRAGMA index_list(%1)").arg(quoteIdentifier(m_name)));
    std::vector<IndexDef> found;
    while (list.next()) {
        IndexDef ix;
        ix.Name = list.value(1).toString();
        ix.Unique = list.value(2).toLongLong() != 0;
        // Column 3 is the origin of the index; pk marks the one SQLite made for a declared key.
        if (list.value(3).toString() == u"pk")
            continue;  // listed above
        const QString primaryName = m_name + QStringLiteral("_PrimaryKey");
        if (ix.Name.compare(primaryName, Qt::CaseInsensitive) == 0) {
            ix.Name = QStringLiteral("PrimaryKey");
            ix.Primary = true;
        }
        found.push_back(ix);
    }
    for (IndexDef& ix : found) {
        // The first loop replaced the real name with PrimaryKey, so it has to be rebuilt before
        // index_info can find the index.
        const QString sqlName = ix.Primary ? m_name + QStringLiteral("_PrimaryKey") : ix.Name;
        db::Statement info = c->prepare(QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdentifier(sqlName)));
        while (info.next())
            ix.appendField(info.value(2).toString());
        // The declared key is already in the result, so a second PrimaryKey entry is left out.
        if (ix.Primary && !pk.Fields.isEmpty())
            continue;
        result << ix;
    }
    return result;
}

IndexDef TableDef::CreateIndex(const QString& name) const
{
    IndexDef ix;
    ix.Name = name;
    return ix;
}

// An index without fields is refused in both states. For an unsaved table it waits in m_indexes
// until Append runs; for a saved one it is created at once.
void TableDef::appendIndex(const IndexDef& index)
{
    if (index.Fields.isEmpty())
        throw Error(3264, QStringLiteral("No hay campos definidos: no se puede agregar el índice '%1'.").arg(index.Name));
    if (!m_appended) {
        m_indexes << index;
        return;
    }
    auto c = m_db->connection();
    // A key added to an existing table becomes a unique index.
    const QString sqlName = index.Primary ? m_name + QStringLiteral("_PrimaryKey") : index.Name;
    // Index names are unique across a SQLite database, so a key carries its table's name: for
    // Lotes it is Lotes_PrimaryKey. Indexes() and deleteIndex translate between this name and
    // PrimaryKey, so the three must agree on the form.
    c->execute(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                   .arg(index.Unique || index.Primary ? QStringLiteral("UNIQUE ") : QString(), quoteIdentifier(sqlName),
                        quoteIdentifier(m_name), indexColumns(index)));
    db::touchSchemaObject(c->handle(), m_name, QStringLiteral("Tabla"));
}

void TableDef::deleteIndex(const QString& name)
{
    auto c = m_db->connection();
    const QString sqlName = name.compare(u"PrimaryKey", Qt::CaseInsensitive) == 0 ? m_name + QStringLiteral("_PrimaryKey") : name;
    // A key declared in CREATE TABLE has no index of this name, so deleting PrimaryKey raises
    // kItemNotFound for it; a key added by appendIndex can be dropped.
    if (c->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name = ? COLLATE NOCASE"),
                  {sqlName}).toLongLong() == 0)
        throw makeError(err::kItemNotFound, name);
    c->execute(QStringLiteral("DROP INDEX %1").arg(quoteIdentifier(sqlName)));
    db::touchSchemaObject(c->handle(), m_name, QStringLiteral("Tabla"));
}

// Builds the statement from the pending fields and a Primary index. The other indexes are not part
// of it: Append creates them afterwards with their own statements.
QString TableDef::createSql() const
{
    QStringList cols;
    bool hasCounter = false;
    for (const FieldDef& f : m_fields) {
        cols << columnSql(f, false);
        hasCounter = hasCounter || (f.Attributes & dbAutoIncrField);
    }
    // A counter column already declares the primary key and SQLite takes one per table, so the
    // clause is left out when there is a counter. A dbLong field Id without the counter attribute
    // and a Primary index on it give PRIMARY KEY with the quoted Id.
    for (const IndexDef& ix : m_indexes)
        if (ix.Primary && !hasCounter)
            cols << QStringLiteral("PRIMARY KEY (%1)").arg(indexColumns(ix));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(m_name), cols.join(QStringLiteral(", ")));
}

// --- TableDefCollection ------------------------------------------------------

QStringList TableDefCollection::names() const
{
    auto c = m_db->connection();
    // This order, which ignores case, gives the positions that Item(index) takes. Internal tables
    // are filtered out below, so Count() and Item() do not see them.
    db::Statement st = c->prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name COLLATE NOCASE"));
    QStringList names;
    while (st.next()) {
        const QString n = st.value(0).toString();
        if (!db::isInternalTable(n))
            names << n;
    }
    return names;
}

int TableDefCollection::Count() const
{
    return int(names().size());
}

TableDef TableDefCollection::Item(int index) const
{
    const QStringList n = names();
    if (index < 0 || index >= n.size())
        throw makeError(err::kItemNotFound, QString::number(index));
    return TableDef(m_db, n.at(index), true);
}

TableDef TableDefCollection::Item(const QString& name) const
{
    // The TableDef gets the name as the file spells it, not as the caller typed it.
    for (const QString& n : names())
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return TableDef(m_db, n, true);
    throw makeError(err::kItemNotFound, name);
}

bool TableDefCollection::contains(const QString& name) const
{
    return m_db->connection()->hasTable(name);
}

// Creates the table, its indexes and its object record inside one transaction, and an error on the
// way keeps commit() from being reached. Afterwards the caller's object is replaced by a saved
// one, so from then on its methods read and change the file directly.
void TableDefCollection::Append(TableDef& table)
{
    if (table.isAppended())
        throw makeError(err::kTableExists, table.Name());
    if (table.Fields().isEmpty())
        throw Error(3264, QStringLiteral("No hay campos definidos: no se puede agregar la tabla '%1'.").arg(table.Name()));
    auto c = m_db->connection();
    db::Transaction tx(c);
    c->execute(table.createSql());
    for (const IndexDef& ix : table.pendingIndexes()) {
        if (ix.Primary)
            continue;  // in the CREATE TABLE
        c->execute(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                       .arg(ix.Unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdentifier(ix.Name),
                            quoteIdentifier(table.Name()), indexColumns(ix)));
    }
    db::touchSchemaObject(c->handle(), table.Name(), QStringLiteral("Tabla"));
    tx.commit();
    table = TableDef(m_db, table.Name(), true);
}

void TableDefCollection::Delete(const QString& name)
{
    auto c = m_db->connection();
    // An internal table is reported as not found, the same as a name that does not exist.
    if (!c->hasTable(name) || db::isInternalTable(name))
        throw makeError(err::kItemNotFound, name);
    c->execute(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(name)));
    db::forgetSchemaObject(c->handle(), name);
}

// --- QueryDef ----------------------------------------------------------------

QueryDef::QueryDef(std::shared_ptr<Database> db, QString name, QString sql, QDateTime created, QDateTime updated,
                   bool isView)
    : m_db(std::move(db)), m_name(std::move(name)), m_sql(std::move(sql)), m_created(std::move(created)),
      m_updated(std::move(updated)), m_isView(isView)
{
}

std::shared_ptr<Recordset> QueryDef::OpenRecordset(int type, const QVariantList& params) const
{
    // A view is opened by its name and a saved query by its text. CreateQueryDef makes no view
    // from SQL with parameters, so params matter for saved text.
    return m_db->OpenRecordset(m_isView ? QStringLiteral("SELECT * FROM %1").arg(quoteIdentifier(m_name)) : m_sql, type,
                               params);
}

void QueryDef::Execute(const QVariantList& params) const
{
    // This goes through Database::Execute, so a plain SELECT raises 3065 here too.
    m_db->Execute(m_sql, params);
}

// Merges the views in the schema with the texts saved in VeskObjetos. Views are recorded there
// with the type Vista, so the filter on Consulta keeps them from being listed twice.
QList<QueryDef> QueryDefCollection::all() const
{
    auto c = m_db->connection();
    QList<QueryDef> result;
    // sqlite_master holds the whole CREATE VIEW statement, and group 1, the pattern's single
    // capture, keeps what follows AS: CREATE VIEW V AS SELECT 1 gives SELECT 1. When the pattern
    // does not match, the full statement serves as the SQL.
    static const QRegularExpression body(
        QStringLiteral("^\\s*CREATE\\s+(?:TEMP\\w*\\s+)?VIEW\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?"
                       "(?:\"(?:[^\"]|\"\")+\"|\\[[^\\]]+\\]|`[^`]+`|\\S+)\\s*(?:\\([^)]*\\))?\\s+AS\\s+(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    db::Statement views = c->prepare(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'view'"));
    while (views.next()) {
        const QString name = views.value(0).toString();
        const auto m = body.match(views.value(1).toString());
        const auto dates = objectDates(*c, name);
        result << QueryDef(m_db, name, m.hasMatch() ? m.captured(1).trimmed() : views.value(1).toString(), dates.first,
                           dates.second, true);
    }
    if (c->hasTable(QLatin1String(db::kObjectsTable))) {
        db::Statement saved = c->prepare(
            QStringLiteral("SELECT Nombre, SQL, Creado, Modificado FROM VeskObjetos WHERE Tipo = 'Consulta'"));
        while (saved.next())
            result << QueryDef(m_db, saved.value(0).toString(), saved.value(1).toString(),
                               saved.value(2).toDateTime(), saved.value(3).toDateTime(), false);
    }
    // The two sources arrive one after the other, so the joined list is sorted here; Item(index)
    // counts in this order.
    std::sort(result.begin(), result.end(), [](const QueryDef& a, const QueryDef& b) {
        return a.Name().compare(b.Name(), Qt::CaseInsensitive) < 0;
    });
    return result;
}

int QueryDefCollection::Count() const
{
    return int(all().size());
}

QueryDef QueryDefCollection::Item(int index) const
{
    const auto q = all();
    if (index < 0 || index >= q.size())
        throw makeError(err::kItemNotFound, QString::number(index));
    return q.at(index);
}

QueryDef QueryDefCollection::Item(const QString& name) const
{
    for (const QueryDef& q : all())
        if (q.Name().compare(name, Qt::CaseInsensitive) == 0)
            return q;
    throw makeError(err::kItemNotFound, name);
}

bool QueryDefCollection::contains(const QString& name) const
{
    for (const QueryDef& q : all())
        if (q.Name().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void QueryDefCollection::Delete(const QString& name)
{
    // An unknown name raises before anything is changed, and q.Name() carries the stored spelling.
    // For a saved query the row in VeskObjetos is the query itself, so forgetSchemaObject is what
    // deletes it; a view has to be dropped as well.
    const QueryDef q = Item(name);
    auto c = m_db->connection();
    if (q.isView())
        c->execute(QStringLiteral("DROP VIEW %1").arg(quoteIdentifier(q.Name())));
    db::forgetSchemaObject(c->handle(), q.Name());
}

void QueryDefCollection::Rename(const QString& name, const QString& newName)
{
    const QueryDef q = Item(name);
    // The UPDATE below changes a row in VeskObjetos, while a view also has its name in the schema,
    // so views are refused.
    if (q.isView())
        throw makeError(err::kInvalidName, name);
    if (!validObjectName(newName))
        throw makeError(err::kInvalidName, newName);
    auto c = m_db->connection();
    // A change of case alone, such as ventas to Ventas, skips the test for a name in use, which
    // would find the query itself.
    const bool otra = name.compare(newName, Qt::CaseInsensitive) != 0;
    if (otra && (contains(newName) || c->hasTable(newName)))
        throw makeError(err::kObjectExists, newName);
    c->execute(QStringLiteral("UPDATE VeskObjetos SET Nombre = ?, Modificado = Now() WHERE Nombre = ? AND Tipo = 'Consulta'"),
               {newName, q.Name()});
}

// Because the text is not prepared, an error in it shows up when the query is run, not here.
// Queries and tables share their names, so one used by either is refused.
QueryDef Database::SaveQueryText(const QString& name, const QString& sql)
{
    check();
    if (!validObjectName(name))
        throw makeError(err::kInvalidName, name);
    QueryDefCollection queries(shared_from_this());
    if (queries.contains(name) || m_conn->hasTable(name))
        throw makeError(err::kObjectExists, name);
    // Keep this call ahead of the INSERT, which needs VeskObjetos to exist.
    db::stampSchemaObjects(m_conn->handle());
    m_conn->execute(QStringLiteral("INSERT INTO VeskObjetos (Nombre, Tipo, SQL, Creado, Modificado) VALUES "
                                   "(?, 'Consulta', ?, Now(), Now())"),
                    {name, sql});
    // The query is read back from the file, so the result carries the stored dates.
    return queries.Item(name);
}

QueryDef Database::CreateQueryDef(const QString& name, const QString& sql)
{
    check();
    if (!validObjectName(name))
        throw makeError(err::kInvalidName, name);
    QueryDefCollection queries(shared_from_this());
    if (queries.contains(name) || m_conn->hasTable(name))
        throw makeError(err::kObjectExists, name);
    // Prepared first: a query that does not compile is refused here.
    db::Statement probe = m_conn->prepare(sql);
    const bool select = probe.isReadOnly() && db::statementKindOf(sql) == db::StatementKind::Query;
    // SQLite views cannot hold parameters, so a query that has them is saved as text, like an
    // action statement. SELECT * FROM Lotes becomes a view; SELECT * FROM Lotes WHERE Id = ? and
    // DELETE FROM Lotes go to VeskObjetos.
    const bool view = select && probe.parameterCount() == 0;
    if (view) {
        m_conn->execute(QStringLiteral("CREATE VIEW %1 AS %2").arg(quoteIdentifier(name), sql));
        db::touchSchemaObject(m_conn->handle(), name, QStringLiteral("Vista"));
    } else {
        db::stampSchemaObjects(m_conn->handle());
        m_conn->execute(QStringLiteral("INSERT INTO VeskObjetos (Nombre, Tipo, SQL, Creado, Modificado) VALUES "
                                       "(?, 'Consulta', ?, Now(), Now())"),
                        {name, sql});
    }
    return queries.Item(name);
}

// --- Relations -----------------------------------------------------------------

QList<Relation> RelationCollection::all() const
{
    auto c = m_db->connection();
    QList<Relation> result;
    // Append creates this table when it is first needed, so its absence means that there are no
    // relations yet.
    if (!c->hasTable(QLatin1String(db::kRelationsTable)))
        return result;
    db::Statement st = c->prepare(
        QStringLiteral("SELECT Nombre, Tabla, TablaForanea, Atributos, Campos FROM VeskRelaciones ORDER BY Nombre"));
    while (st.next()) {
        Relation r;
        r.Name = st.value(0).toString();
        r.Table = st.value(1).toString();
        r.ForeignTable = st.value(2).toString();
        r.Attributes = long(st.value(3).toLongLong());
        // Campos holds pairs of fields: Id=IdCliente;Zona=Zona gives two, with Name taken from
        // before the first equals sign and ForeignName from after it. Empty text gives a relation
        // without fields.
        for (const QString& pair : st.value(4).toString().split(u';', Qt::SkipEmptyParts)) {
            FieldDef f;
            f.Name = pair.section(u'=', 0, 0);
            f.ForeignName = pair.section(u'=', 1);
            r.Fields << f;
        }
        result << r;
    }
    return result;
}

int RelationCollection::Count() const
{
    return int(all().size());
}

Relation RelationCollection::Item(int index) const
{
    const auto r = all();
    if (index < 0 || index >= r.size())
        throw makeError(err::kItemNotFound, QString::number(index));
    return r.at(index);
}

Relation RelationCollection::Item(const QString& name) const
{
    for (const Relation& r : all())
        if (r.Name.compare(name, Qt::CaseInsensitive) == 0)
            return r;
    throw makeError(err::kItemNotFound, name);
}

// Records the relation as a row; it adds no foreign key to the tables, so the engine does not
// enforce it. Both tables must exist and the name must be free, whatever its case. These tests
// come before CREATE TABLE, so a refused relation leaves nothing behind.
void RelationCollection::Append(const Relation& relation)
{
    auto c = m_db->connection();
    if (!c->hasTable(relation.Table))
        throw makeError(err::kTableNotFound, relation.Table);
    if (!c->hasTable(relation.ForeignTable))
        throw makeError(err::kTableNotFound, relation.ForeignTable);
    for (const Relation& r : all())
        if (r.Name.compare(relation.Name, Qt::CaseInsensitive) == 0)
            throw makeError(err::kObjectExists, relation.Name);
    c->executeScript(QStringLiteral("CREATE TABLE IF NOT EXISTS VeskRelaciones (Nombre TEXT PRIMARY KEY COLLATE NOCASE, "
                                    "Tabla TEXT, TablaForanea TEXT, Atributos INTEGER, Campos TEXT)"));
    QStringList fields;
    // An empty ForeignName means that the field has the same name in both tables; it is written
    // out in full, as in Zona=Zona.
    for (const FieldDef& f : relation.Fields)
        fields << f.Name + u'=' + (f.ForeignName.isEmpty() ? f.Name : f.ForeignName);
    c->execute(QStringLiteral("INSERT INTO VeskRelaciones (Nombre, Tabla, TablaForanea, Atributos, Campos) VALUES (?,?,?,?,?)"),
               {relation.Name, relation.Table, relation.ForeignTable, qlonglong(relation.Attributes), fields.join(u';')});
}

void RelationCollection::Delete(const QString& name)
{
    // A DELETE that matches no row succeeds quietly, so a missing name has to be caught first.
    Item(name);  // 3265 when missing
    // Nombre is declared COLLATE NOCASE, so the name matches here even when the caller's case
    // differs from the stored one.
    m_db->connection()->execute(QStringLiteral("DELETE FROM VeskRelaciones WHERE Nombre = ?"), {name});
}

}  // namespace dao
