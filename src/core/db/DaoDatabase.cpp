/*
 * Runs SQL and opens recordsets for one DAO-shaped database object on top of a db::Connection that
 * others may share. check() guards Execute, OpenRecordset and the collections, and Close() or the
 * destructor clears the shared m_alive flag, which the recordsets opened here also test. Execute
 * picks a path by the text: SELECT ... INTO is split and handed to createTableFromSelect, the rest
 * is prepared, bound and run, then passed to noteSchemaChange. Collections and table definitions
 * are built from shared_from_this(), so the object has to be owned by a shared_ptr.
 */
#include "DaoDatabase.h"

#include "core/db/SchemaObjects.h"

#include <QRegularExpression>

namespace dao {

using db::Error;
using db::makeError;
using db::StatementKind;
namespace err = db::err;

namespace {

// Brings exactly one capture group, which the patterns below count on: a name in double quotes,
// brackets or backticks, or a bare run that stops at white space, ( or ;. The quotes stay in the
// capture, so it goes through unquoteName afterwards. In CREATE TABLE T(a) the name taken is T.
const QString kName = QStringLiteral("(\"(?:[^\"]|\"\")+\"|\\[[^\\]]+\\]|`[^`]+`|[^\\s(;]+)");

// [Lotes 2] gives Lotes 2, and "a""b" gives a"b. A name without a matching pair of quotes comes
// back trimmed.
QString unquoteName(QString n)
{
    n = n.trimmed();
    if (n.size() >= 2 && ((n.front() == u'"' && n.back() == u'"') || (n.front() == u'[' && n.back() == u']')
                          || (n.front() == u'`' && n.back() == u'`'))) {
        n = n.mid(1, n.size() - 2);
        n.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    return n;
}

QRegularExpression ci(const QString& pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption);
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

}  // namespace

// *table and *select are written just when the result is true.
bool splitSelectInto(const QString& sql, QString* table, QString* select)
{
    static const QRegularExpression lead = ci(QStringLiteral("^\\s*SELECT\\b"));
    if (!lead.match(sql).hasMatch())
        return false;
    // Find INTO at the top level before the first top-level FROM, skipping
    // quoted text and parentheses.
    int depth = 0;
    const int n = sql.size();
    // Matches w as a whole word: the characters on both sides must not be word characters, so FROM
    // is not found inside X_FROM or FROMS.
    auto wordAt = [&](int i, QLatin1String w) {
        if (i + w.size() > n || (i > 0 && isWordChar(sql[i - 1])))
            return false;
        if (i + w.size() < n && isWordChar(sql[i + w.size()]))
            return false;
        return QStringView(sql).mid(i, w.size()).compare(w, Qt::CaseInsensitive) == 0;
    };
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        // A doubled quote such as 'it''s' reads as two quoted runs back to back, which skips the
        // same text.
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            ++i;
            while (i < n && sql[i] != close)
                ++i;
            continue;
        }
        if (c == u'(') {
            ++depth;
            continue;
        }
        if (c == u')') {
            --depth;
            continue;
        }
        if (depth != 0)
            continue;
        if (wordAt(i, QLatin1String("FROM")))
            return false;
        if (wordAt(i, QLatin1String("INTO"))) {
            static const QRegularExpression nameRe = ci(QStringLiteral("^\\s*") + kName);
            // The match starts after INTO, so capturedEnd() counts from i + 4. In SELECT a INTO T
            // FROM b, INTO is at 9 and the match ends at 2, so the text resumes at 15 and *select
            // reads SELECT a FROM b with some extra spaces.
            const auto m = nameRe.match(QStringView(sql).mid(i + 4));
            if (!m.hasMatch())
                return false;
            *table = unquoteName(m.captured(1));
            *select = sql.left(i) + u' ' + sql.mid(i + 4 + m.capturedEnd());
            return true;
        }
    }
    return false;
}

Database::Database(std::shared_ptr<db::Connection> connection, bool stampObjects)
    : m_conn(std::move(connection)), m_alive(std::make_shared<bool>(true))
{
    if (stampObjects && m_conn && m_conn->isOpen() && !m_conn->isReadOnly())
        db::stampSchemaObjects(m_conn->handle());
}

Database::~Database()
{
    *m_alive = false;
}

std::shared_ptr<Database> Database::open(const QString& path, const QString& key, const db::OpenOptions& options)
{
    return std::make_shared<Database>(db::Connection::open(path, key, options));
}

void Database::check() const
{
    // m_alive covers this object's own Close(); the connection is tested as well because it is
    // shared and may have been closed elsewhere.
    if (!*m_alive || !m_conn || !m_conn->isOpen())
        throw makeError(err::kInvalidObject);
}

std::shared_ptr<db::Connection> Database::connection() const
{
    check();
    return m_conn;
}

bool Database::isOpen() const
{
    return *m_alive && m_conn && m_conn->isOpen();
}

QString Database::Name() const
{
    check();
    return m_conn->path();
}

// A second Close() raises kInvalidObject, as check() runs first. Clearing the flag ends the
// recordsets made here, while resetting m_conn gives up just this object's share, so other holders
// keep the connection.
void Database::Close()
{
    check();
    *m_alive = false;
    m_conn.reset();
}

void Database::Execute(const QString& sql, const QVariantList& params)
{
    check();
    QString table, select;
    if (splitSelectInto(sql, &table, &select)) {
        m_affected = db::createTableFromSelect(m_conn, table, select, params);
        return;
    }
    QString text = sql;
    const StatementKind kind = db::statementKindOf(sql);
    // Without fail-on-error, rows an INSERT ... SELECT cannot take are left
    // out; a single-row INSERT still reports its failure.
    static const QRegularExpression insertSelect =
        ci(QStringLiteral("^(\\s*INSERT)(\\s+INTO\\s+") + kName + QStringLiteral("\\s*(?:\\([^)]*\\))?\\s*(?:SELECT|WITH)\\b)"));
    // INSERT INTO T SELECT ... runs as INSERT OR IGNORE INTO T SELECT ...: group 1 ends right
    // after INSERT and the rest of the text follows unchanged.
    const auto m = insertSelect.match(sql);
    if (m.hasMatch())
        text = m.captured(1) + QStringLiteral(" OR IGNORE") + sql.mid(m.capturedEnd(1));
    db::Statement st = m_conn->prepare(text);
    if (kind == StatementKind::Query && st.isReadOnly() && !sql.trimmed().startsWith(u"PRAGMA", Qt::CaseInsensitive))
        throw Error(3065, QStringLiteral("No se puede ejecutar una consulta de selección."));
    st.bindAll(params);
    m_affected = st.run();
    // Reached once run() has returned, so a statement that throws records nothing.
    noteSchemaChange(sql);
}

// Recognises the DDL statement by its text and returns quietly on a closed connection instead of
// raising. The rename pattern has to be tried before the alter pattern, which also matches a
// rename and would touch the old name. ALTER TABLE A RENAME TO B forgets A and touches B; ALTER
// TABLE A ADD COLUMN x touches A.
void Database::noteSchemaChange(const QString& sql)
{
    if (!m_conn || !m_conn->isOpen())
        return;
    sqlite3* h = m_conn->handle();
    // Group 1 is TABLE or VIEW, so the name from kName is group 2 here and group 1 in the patterns
    // without a group of their own.
    static const QRegularExpression create =
        ci(QStringLiteral("^\\s*CREATE\\s+(?:TEMP\\w*\\s+)?(TABLE|VIEW)\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?") + kName);
    static const QRegularExpression drop =
        ci(QStringLiteral("^\\s*DROP\\s+(?:TABLE|VIEW)\\s+(?:IF\\s+EXISTS\\s+)?") + kName);
    static const QRegularExpression rename =
        ci(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+") + kName + QStringLiteral("\\s+RENAME\\s+TO\\s+") + kName);
    static const QRegularExpression alter = ci(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+") + kName);
    static const QRegularExpression index = ci(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?\\S+\\s+ON\\s+") + kName);
    if (auto m = create.match(sql); m.hasMatch()) {
        const bool view = m.captured(1).compare(u"VIEW", Qt::CaseInsensitive) == 0;
        db::touchSchemaObject(h, unquoteName(m.captured(2)), view ? QStringLiteral("Vista") : QStringLiteral("Tabla"));
    } else if (auto m = drop.match(sql); m.hasMatch()) {
        db::forgetSchemaObject(h, unquoteName(m.captured(1)));
    } else if (auto m = rename.match(sql); m.hasMatch()) {
        db::forgetSchemaObject(h, unquoteName(m.captured(1)));
        db::touchSchemaObject(h, unquoteName(m.captured(2)), QStringLiteral("Tabla"));
    } else if (auto m = alter.match(sql); m.hasMatch()) {
        db::touchSchemaObject(h, unquoteName(m.captured(1)), QStringLiteral("Tabla"));
    } else if (auto m = index.match(sql); m.hasMatch()) {
        db::touchSchemaObject(h, unquoteName(m.captured(1)), QStringLiteral("Tabla"));
    }
}

// A bare name is looked up as a table or view first, then as a saved query whose SQL takes its
// place; kInputTableNotFound is raised when neither has it.
std::shared_ptr<Recordset> Database::OpenRecordset(const QString& sql, int type, const QVariantList& params)
{
    check();
    QString text = sql.trimmed();
    // A bare table or query name opens all its rows.
    static const QRegularExpression bare = ci(QStringLiteral("^") + kName + QStringLiteral("$"));
    if (bare.match(text).hasMatch() && !text.startsWith(u"SELECT", Qt::CaseInsensitive)) {
        const QString name = unquoteName(text);
        if (m_conn->hasTable(name) || m_conn->hasView(name)) {
            text = QStringLiteral("SELECT * FROM %1").arg(db::quoteIdentifier(name));
        } else {
            QueryDefCollection q(shared_from_this());
            if (!q.contains(name))
                throw makeError(err::kInputTableNotFound, name);
            text = q.Item(name).SQL();
        }
    }
    const bool updatable = type == dbOpenDynaset || type == dbOpenTable;
    auto rows = db::RowSet::load(m_conn, text, params, updatable);
    // The recordset gets the flag itself, not its present value, so a later Close() here makes the
    // recordset's own check() raise.
    return std::make_shared<Recordset>(std::move(rows), type, m_alive);
}

TableDefCollection Database::TableDefs()
{
    check();
    return TableDefCollection(shared_from_this());
}

QueryDefCollection Database::QueryDefs()
{
    check();
    return QueryDefCollection(shared_from_this());
}

RelationCollection Database::Relations()
{
    check();
    return RelationCollection(shared_from_this());
}

TableDef Database::CreateTableDef(const QString& name)
{
    check();
    // The false marks a definition held in memory: nothing reaches the file until
    // TableDefCollection::Append gets it.
    return TableDef(shared_from_this(), name, false);
}

// Fills in a Relation without storing it or looking at the tables; RelationCollection::Append does
// both.
Relation Database::CreateRelation(const QString& name, const QString& table, const QString& foreignTable,
                                  long attributes) const
{
    check();
    Relation r;
    r.Name = name;
    r.Table = table;
    r.ForeignTable = foreignTable;
    r.Attributes = attributes;
    return r;
}

void Database::NewPassword(const QString& oldPassword, const QString& newPassword)
{
    check();
    // The old key is tested before anything changes, so a wrong one leaves the file's key as it
    // was.
    if (!m_conn->isKey(oldPassword))
        throw makeError(err::kBadPassword, m_conn->path());
    m_conn->changeKey(newPassword);
}

}  // namespace dao
