/*
 * Loads a query's result into memory and writes changes of its rows back to one base table. load()
 * first looks for that table and for a key that finds each row again, either the primary key or
 * the rowid, and then reads all rows. Edits go through updateRow, insertRow and deleteRow, which
 * write with SQL of their own or hand the row to an owner. After an update or an insert the row is
 * read back, so defaults and triggers show in the cached values. Rows, deleted marks and, when
 * keyed by rowid, rowids are parallel vectors, and a deleted row keeps its index.
 */
#include "RowSet.h"

#include <QRegularExpression>

namespace db {

namespace {

// Names the extra first column of queries keyed by rowid; load() strips it, so it does not appear
// among the columns.
const QString kRowIdAlias = QStringLiteral("__vesk_rowid");

// Queries whose rows are not rows of one table.
bool isAggregateShape(const QString& sql)
{
    static const QRegularExpression re(
        QStringLiteral("\\b(GROUP\\s+BY|UNION|INTERSECT|EXCEPT|DISTINCT)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // The words are looked for anywhere in the text, so one inside a subquery or a quoted string
    // also makes the query read-only.
    return re.match(sql).hasMatch();
}

// The table's primary key in key order, and the query's columns that select
// each part of it: no columns unless the query selects the whole key.
struct SelectedKey {
    QStringList names;
    std::vector<int> columns;
};

SelectedKey selectedPrimaryKey(Connection& conn, const Statement& probe, const QString& table)
{
    Statement info = conn.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)));
    std::vector<std::pair<int, QString>> pkOrdered;
    while (info.next()) {
        // Column 5 of table_info is the place in the primary key, counted from 1, with 0 for
        // columns outside it; column 1 is the name.
        const int pos = int(info.value(5).toLongLong());
        if (pos > 0)
            pkOrdered.emplace_back(pos, info.value(1).toString());
    }
    // table_info lists columns in table order, so they are sorted by key place: a key declared (b,
    // a) yields b, then a.
    std::sort(pkOrdered.begin(), pkOrdered.end());
    SelectedKey key;
    for (const auto& [pos, k] : pkOrdered)
        key.names << k;
    for (const QString& k : key.names) {
        int found = -1;
        // Matched by origin, not by result name, so a key column selected under an alias is still
        // found.
        for (int c = 0; c < probe.columnCount() && found < 0; ++c)
            if (probe.originTable(c).compare(table, Qt::CaseInsensitive) == 0
                && probe.originColumn(c).compare(k, Qt::CaseInsensitive) == 0)
                found = c;
        if (found < 0) {
            // Part of a key could match several rows, so one missing column discards them all; the
            // names stay.
            key.columns.clear();
            break;
        }
        key.columns.push_back(found);
    }
    return key;
}

}  // namespace

QVariant RowSet::now() const
{
    // The SQL Now(): the clock tests can pin, to the whole second.
    return m_conn->scalar(QStringLiteral("SELECT Now()"));
}

// The order matters: the base table and its key decide how the query text is rewritten, and so
// where the caller's columns start. When no base table is found the rows still load.
std::shared_ptr<RowSet> RowSet::load(const std::shared_ptr<Connection>& connection, const QString& sql,
                                     const QVariantList& params, bool wantUpdatable, const QString& baseTable)
{
    std::shared_ptr<RowSet> rs(new RowSet());
    rs->m_conn = connection;
    rs->m_sql = sql;
    if (wantUpdatable && !baseTable.isEmpty())
        rs->useNamedBaseTable(sql, baseTable);
    else if (wantUpdatable)
        rs->findBaseTable(sql, params);
    if (rs->isUpdatable()) {
        // Finds the table's two time stamp columns, which updateRow and insertRow fill in when the
        // caller gives no value. The query need not select them.
        for (const QString& name : connection->columnNames(rs->m_table)) {
            if (name.compare(QLatin1String("Modificado"), Qt::CaseInsensitive) == 0)
                rs->m_modifiedColumn = name;
            else if (name.compare(QLatin1String("Creado"), Qt::CaseInsensitive) == 0)
                rs->m_createdColumn = name;
        }
    }

    // Keyed by rowid, the query is run with the rowid in front.
    QString text = sql;
    if (rs->m_keyIsRowId) {
        static const QRegularExpression lead(QStringLiteral("^\\s*SELECT\\s"), QRegularExpression::CaseInsensitiveOption);
        const auto m = lead.match(sql);
        const QString id = rs->m_rowIdQualifier.isEmpty() ? QStringLiteral("_rowid_")
                                                          : quoteIdentifier(rs->m_rowIdQualifier) + QStringLiteral("._rowid_");
        // For example, "SELECT a FROM T" becomes "SELECT _rowid_ AS __vesk_rowid, a FROM T". The
        // pattern has matched here before, since the rowid is chosen as key only after the same
        // test.
        text = QStringLiteral("SELECT %1 AS %2, ").arg(id, kRowIdAlias) + sql.mid(m.capturedEnd());
    }
    Statement st = connection->prepare(text);
    st.bindAll(params);
    // Statement columns are shifted by one when the rowid leads: statement column 1 is then column
    // 0 of the recordset.
    const int first = rs->m_keyIsRowId ? 1 : 0;
    const int n = st.columnCount();
    for (int c = first; c < n; ++c) {
        Column col;
        col.name = st.columnName(c);
        col.declared = st.declaredType(c);
        col.type = columnTypeFromDeclaration(col.declared);
        col.originTable = st.originTable(c);
        col.originColumn = st.originColumn(c);
        rs->m_columns.push_back(std::move(col));
    }
    // Columns whose type is not declared take the first stored value's.
    std::vector<ColumnType> readAs;
    // A copy of the declared types, so every row is read by the same rule; types worked out from
    // values are set only after reading.
    for (const Column& c : rs->m_columns)
        readAs.push_back(c.type);
    while (st.next()) {
        std::vector<QVariant> row;
        row.reserve(n - first);
        for (int c = first; c < n; ++c)
            row.push_back(readValue(st.raw(), c, readAs[c - first]));
        if (first)
            rs->m_rowIds.push_back(st.value(0).toLongLong());
        rs->m_rows.push_back(std::move(row));
    }
    rs->m_deleted.assign(rs->m_rows.size(), 0);
    for (int c = 0; c < rs->columnCount(); ++c) {
        Column& col = rs->m_columns[c];
        if (col.type != ColumnType::Unknown)
            continue;
        // The first value that is not null decides; a column with nothing but nulls stays Unknown.
        for (const auto& row : rs->m_rows) {
            const QVariant& v = row[c];
            if (v.isNull())
                continue;
            switch (v.typeId()) {
            case QMetaType::LongLong: col.type = ColumnType::Integer; break;
            case QMetaType::Double: col.type = ColumnType::Real; break;
            case QMetaType::QByteArray: col.type = ColumnType::Blob; break;
            default: col.type = ColumnType::Text; break;
            }
            break;
        }
    }
    return rs;
}

// Works out the base table from the columns' origins. The members are set only once all checks
// have passed, so each early return leaves the recordset read-only.
void RowSet::findBaseTable(const QString& sql, const QVariantList& params)
{
    Q_UNUSED(params);
    if (isAggregateShape(sql))
        return;
    Statement probe = m_conn->prepare(sql);
    if (!probe.isReadOnly())
        return;
    QString table;
    for (int c = 0; c < probe.columnCount(); ++c) {
        const QString t = probe.originTable(c);
        // Computed columns have no origin table; they neither name a base table nor rule one out.
        if (t.isEmpty())
            continue;
        if (table.isEmpty())
            table = t;
        else if (t.compare(table, Qt::CaseInsensitive) != 0)
            return;  // a join of several tables: read-only
    }
    if (table.isEmpty())
        return;

    // The primary key, when the query selects every column of it.
    const SelectedKey key = selectedPrimaryKey(*m_conn, probe, table);
    // Names without columns mean the table has a primary key that the query does not fully select;
    // the rowid is then tried.
    if (!key.names.isEmpty() && !key.columns.empty()) {
        m_table = table;
        m_keyColumns = key.columns;
        m_keyNames = key.names;
        return;
    }
    // Otherwise the rowid, when the query is a plain SELECT of one table.
    static const QRegularExpression lead(QStringLiteral("^\\s*SELECT\\s"), QRegularExpression::CaseInsensitiveOption);
    const auto m = lead.match(sql);
    if (!m.hasMatch())
        return;
    // The rewritten query is only prepared, not run: this shows whether the rowid can be read and
    // whether it comes from the expected table.
    try {
        Statement withId = m_conn->prepare(QStringLiteral("SELECT _rowid_ AS %1, ").arg(kRowIdAlias) + sql.mid(m.capturedEnd()));
        if (withId.originTable(0).compare(table, Qt::CaseInsensitive) != 0)
            return;
    } catch (const Error&) {
        return;  // e.g. an ambiguous rowid in a join: stays read-only
    }
    m_table = table;
    m_keyIsRowId = true;
}

// Unlike findBaseTable, this accepts a join, because the caller says which table is written. At
// least one column must come from that table; columns from elsewhere become held ones.
void RowSet::useNamedBaseTable(const QString& sql, const QString& table)
{
    if (isAggregateShape(sql))
        return;
    Statement probe = m_conn->prepare(sql);
    if (!probe.isReadOnly())
        return;
    // Takes the name as the schema spells it. Views are not matched, so naming one leaves the
    // recordset read-only.
    const QString name = m_conn->scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                       "AND name = ? COLLATE NOCASE"),
                                        {table})
                             .toString();
    if (name.isEmpty())
        return;
    bool selected = false;
    for (int c = 0; c < probe.columnCount() && !selected; ++c)
        selected = probe.originTable(c).compare(name, Qt::CaseInsensitive) == 0;
    if (!selected)
        return;

    // The primary key, when the query selects every column of it.
    const SelectedKey key = selectedPrimaryKey(*m_conn, probe, name);
    if (!key.names.isEmpty() && !key.columns.empty()) {
        m_table = name;
        m_keyColumns = key.columns;
        m_keyNames = key.names;
        m_baseNamed = true;
        return;
    }
    // Otherwise the base table's rowid, read through its alias in the FROM
    // clause when it has one.
    static const QRegularExpression lead(QStringLiteral("^\\s*SELECT\\s"), QRegularExpression::CaseInsensitiveOption);
    const auto m = lead.match(sql);
    if (!m.hasMatch())
        return;
    // Captures the word after the table name as its alias: "FROM T AS p" and "JOIN T p" both give
    // p, and "FROM T" gives nothing.
    const QRegularExpression from(
        QStringLiteral("\\b(?:FROM|JOIN)\\s+[\"\\[`]?%1[\"\\]`]?(?:\\s+(?:AS\\s+)?([A-Za-z_][A-Za-z0-9_]*))?")
            .arg(QRegularExpression::escape(name)),
        QRegularExpression::CaseInsensitiveOption);
    // Words that may follow a table without an alias: in "FROM T WHERE x = 1" the pattern captures
    // WHERE, which must not be taken for one.
    static const QStringList kPalabras = {QStringLiteral("WHERE"), QStringLiteral("LEFT"),  QStringLiteral("INNER"),
                                          QStringLiteral("JOIN"),  QStringLiteral("ON"),    QStringLiteral("ORDER"),
                                          QStringLiteral("GROUP"), QStringLiteral("CROSS"), QStringLiteral("OUTER"),
                                          QStringLiteral("NATURAL"), QStringLiteral("LIMIT"), QStringLiteral("USING")};
    const auto f = from.match(sql);
    if (!f.hasMatch())
        return;
    QString qualifier = f.captured(1);
    if (qualifier.isEmpty() || kPalabras.contains(qualifier, Qt::CaseInsensitive))
        qualifier = name;
    // The text match is only a guess, so the engine confirms it: a wrong qualifier fails to
    // prepare, and a rowid from another table is refused.
    try {
        Statement withId = m_conn->prepare(QStringLiteral("SELECT %1._rowid_ AS %2, ")
                                               .arg(quoteIdentifier(qualifier), kRowIdAlias)
                                           + sql.mid(m.capturedEnd()));
        if (withId.originTable(0).compare(name, Qt::CaseInsensitive) != 0)
            return;
    } catch (const Error&) {
        return;
    }
    m_table = name;
    m_keyIsRowId = true;
    m_rowIdQualifier = qualifier;
    m_baseNamed = true;
}

// A held column belongs to a recordset with a named base table but does not come from that table.
// Its edits stay in memory and are not written, whereas in other recordsets such an edit is an
// error.
bool RowSet::isColumnHeld(int col) const
{
    return m_baseNamed && isUpdatable() && !isColumnUpdatable(col);
}

void RowSet::keepHeld(int row, const std::vector<std::pair<int, QVariant>>& values)
{
    for (const auto& [col, v] : values)
        if (isColumnHeld(col))
            m_rows[row][col] = normalizeForColumn(m_columns[col].type, v);
}

int RowSet::columnIndex(const QString& name) const
{
    for (int c = 0; c < columnCount(); ++c)
        if (m_columns[c].name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// Computed columns have no origin column and so are not updatable, and neither are columns of
// other tables in a join.
bool RowSet::isColumnUpdatable(int col) const
{
    return isUpdatable() && !m_columns.at(col).originColumn.isEmpty()
        && m_columns.at(col).originTable.compare(m_table, Qt::CaseInsensitive) == 0;
}

QVariant RowSet::coerce(int col, const QVariant& value) const
{
    return coerceForColumn(m_columns.at(col).type, value, m_columns.at(col).name);
}

void RowSet::requireUpdatable() const
{
    if (!isUpdatable())
        throw makeError(err::kNotUpdatable);
}

// The placeholders come in the order keyOf() gives its values; the two must change together. A key
// (a, b) gives two comparisons joined by AND.
QString RowSet::keyWhere() const
{
    if (m_keyIsRowId)
        return QStringLiteral("_rowid_ = ?");
    QStringList parts;
    for (const QString& k : m_keyNames)
        parts << quoteIdentifier(k) + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" AND "));
}

std::optional<qint64> RowSet::rowIdOf(int row) const
{
    if (!m_keyIsRowId || row < 0 || row >= int(m_rowIds.size()))
        return std::nullopt;
    return m_rowIds[size_t(row)];
}

// In a join one stored row can appear in several places, so rows are compared by key, not by
// index. Deleted or out-of-range rows match only themselves.
bool RowSet::sameStoredRow(int a, int b) const
{
    if (a == b)
        return true;
    if (a < 0 || b < 0 || a >= rowCount() || b >= rowCount() || isDeleted(a) || isDeleted(b))
        return false;
    if (m_keyIsRowId)
        return m_rowIds[size_t(a)] == m_rowIds[size_t(b)];
    const QVariantList ka = keyOf(a);
    return !ka.isEmpty() && ka == keyOf(b);
}

// Reads the key from the cached values, so it follows any change made to the cache; take it before
// the cache changes when the old key is needed.
QVariantList RowSet::keyOf(int row) const
{
    if (m_keyIsRowId)
        return {m_rowIds.at(row)};
    QVariantList key;
    for (int c : m_keyColumns)
        key << m_rows.at(row).at(c);
    return key;
}

// Reads back only the columns that come from the base table; joined and computed ones keep their
// cached values. Returns false, with the cache untouched, when no row matches.
bool RowSet::refreshRow(int row, const QString& where, const QVariantList& whereParams)
{
    QStringList cols;
    std::vector<int> map;
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnUpdatable(c)) {
            cols << quoteIdentifier(m_columns[c].originColumn);
            map.push_back(c);
        }
    }
    // The rowid goes last, so its index equals map.size(): with columns 0 and 2 updatable, map is
    // {0, 2} and the rowid is result column 2.
    cols << QStringLiteral("_rowid_");
    Statement st = m_conn->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                       .arg(cols.join(u','), quoteIdentifier(m_table), where));
    st.bindAll(whereParams);
    if (!st.next())
        return false;
    for (size_t i = 0; i < map.size(); ++i)
        m_rows[row][map[i]] = readValue(st.raw(), int(i), m_columns[map[i]].type);
    if (m_keyIsRowId)
        m_rowIds[row] = st.value(int(map.size())).toLongLong();
    return true;
}

// Drops held columns and names the rest as the table does. Inserts skip nulls so that defaults
// apply; updates keep them, since there a null is a value to write.
RowOwner::Values RowSet::ownerValues(const std::vector<std::pair<int, QVariant>>& values, bool skipNull) const
{
    RowOwner::Values out;
    out.reserve(values.size());
    for (const auto& [col, v] : values) {
        if (isColumnHeld(col))
            continue;
        if (!isColumnUpdatable(col))
            throw makeError(err::kFieldNotUpdatable, m_columns.at(col).name);
        if (skipNull && v.isNull())
            continue;
        out.emplace_back(m_columns[col].originColumn, v);
    }
    return out;
}

qint64 RowSet::storedRowId(int row) const
{
    if (m_keyIsRowId)
        return m_rowIds.at(row);
    // Keyed by primary key, the rowid is not cached and must be asked of the file; no result means
    // the row is gone.
    const QVariant id = m_conn->scalar(
        QStringLiteral("SELECT _rowid_ FROM %1 WHERE %2").arg(quoteIdentifier(m_table), keyWhere()), keyOf(row));
    if (id.isNull())
        throw makeError(err::kRecordDeleted);
    return id.toLongLong();
}

// A null does not count as setting the column, so a time stamp given as null is still filled in.
bool RowSet::setsColumn(const std::vector<std::pair<int, QVariant>>& values, const QString& tableColumn) const
{
    for (const auto& [col, v] : values)
        if (!v.isNull() && m_columns.at(col).originColumn.compare(tableColumn, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Takes in a row already stored in the table: checks that it exists, then appends it to the
// recordset and returns its index.
int RowSet::adoptRow(qint64 rowId, const std::vector<std::pair<int, QVariant>>& values)
{
    requireUpdatable();
    const QString where = QStringLiteral("_rowid_ = ?");
    if (m_conn->scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(quoteIdentifier(m_table), where), {rowId}).isNull())
        throw makeError(3021, m_table);
    // The same stored row may already be loaded, so its live copies are refreshed too. This is
    // done only for recordsets keyed by rowid.
    if (m_keyIsRowId)
        for (int r = 0; r < rowCount(); ++r)
            if (!isDeleted(r) && m_rowIds[r] == rowId)
                refreshRow(r, where, {rowId});
    return appendStored(rowId, values);
}

void RowSet::updateRow(int row, const std::vector<std::pair<int, QVariant>>& changes)
{
    requireUpdatable();
    if (isDeleted(row))
        throw makeError(err::kRecordDeleted);
    if (changes.empty())
        return;
    if (m_owner) {
        const RowOwner::Values written = ownerValues(changes, false);
        if (written.empty()) {
            keepHeld(row, changes);
            return;
        }
        // Found before the owner writes, because the change may alter the primary key that the
        // lookup uses.
        const qint64 rowid = storedRowId(row);
        m_owner->updateRow(*m_conn, m_table, rowid, written);
        if (!refreshRow(row, QStringLiteral("_rowid_ = ?"), {rowid}))
            throw makeError(err::kRecordDeleted);
        keepHeld(row, changes);
        return;
    }
    QStringList sets;
    QVariantList params;
    for (const auto& [col, v] : changes) {
        if (isColumnHeld(col))
            continue;
        if (!isColumnUpdatable(col))
            throw makeError(err::kFieldNotUpdatable, m_columns.at(col).name);
        sets << quoteIdentifier(m_columns[col].originColumn) + QStringLiteral(" = ?");
        params << v;
    }
    if (sets.isEmpty()) {
        keepHeld(row, changes);  // only held columns changed: nothing to write
        return;
    }
    // If the caller passed null for this column it is now in the list twice; SQLite takes the last
    // assignment, so the time stamp wins.
    if (!m_modifiedColumn.isEmpty() && !setsColumn(changes, m_modifiedColumn)) {
        sets << quoteIdentifier(m_modifiedColumn) + QStringLiteral(" = ?");
        params << now();
    }
    // Taken while the cache still holds the old key, which is what the stored row has; its values
    // follow those of the SET list, as the placeholders do.
    const QVariantList key = keyOf(row);
    params << key;
    const qint64 n = m_conn->execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                         .arg(quoteIdentifier(m_table), sets.join(QStringLiteral(", ")), keyWhere()),
                                     params);
    if (n == 0)
        throw makeError(err::kRecordDeleted);  // someone else removed it
    // Read back through the new key (the key itself may have changed).
    for (const auto& [col, v] : changes)
        m_rows[row][col] = normalizeForColumn(m_columns[col].type, v);
    refreshRow(row, keyWhere(), keyOf(row));
}

int RowSet::insertRow(const std::vector<std::pair<int, QVariant>>& values)
{
    requireUpdatable();
    if (m_owner) {
        // With an owner the time stamp columns are not filled in here; only the caller's own
        // values are handed over.
        const qint64 rowid = m_owner->insertRow(*m_conn, m_table, ownerValues(values, true));
        return appendStored(rowid, values);
    }
    QStringList cols, marks;
    QVariantList params;
    for (const auto& [col, v] : values) {
        if (isColumnHeld(col))
            continue;
        if (!isColumnUpdatable(col))
            throw makeError(err::kFieldNotUpdatable, m_columns.at(col).name);
        if (v.isNull())
            continue;  // the column's default applies
        cols << quoteIdentifier(m_columns[col].originColumn);
        marks << QStringLiteral("?");
        params << v;
    }
    // Read at most once, so a new row's created and modified stamps are equal.
    QVariant stamp;
    for (const QString& c : {m_createdColumn, m_modifiedColumn}) {
        if (c.isEmpty() || setsColumn(values, c))
            continue;
        if (stamp.isNull())
            stamp = now();
        cols << quoteIdentifier(c);
        marks << QStringLiteral("?");
        params << stamp;
    }
    // With no column to set, an empty list would not be valid SQL, hence the DEFAULT VALUES form.
    const QString sql = cols.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(m_table))
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(quoteIdentifier(m_table), cols.join(u','), marks.join(u','));
    m_conn->execute(sql, params);
    return appendStored(m_conn->lastInsertRowId(), values);
}

// Grows the parallel vectors together, so that one index fits them all, then fills the row from
// the file. Columns the read-back does not cover stay null unless keepHeld() sets them.
int RowSet::appendStored(qint64 rowid, const std::vector<std::pair<int, QVariant>>& values)
{
    m_rows.emplace_back(m_columns.size());
    m_deleted.push_back(0);
    if (m_keyIsRowId)
        m_rowIds.push_back(rowid);
    const int row = rowCount() - 1;
    refreshRow(row, QStringLiteral("_rowid_ = ?"), {rowid});
    keepHeld(row, values);
    return row;
}

// A copy of the row as held in memory, for restoreRow(); the rowid is 0 when rows are keyed by
// primary key.
RowSet::CachedRow RowSet::cachedRow(int row) const
{
    return {m_rows.at(row), m_keyIsRowId ? m_rowIds.at(row) : 0};
}

void RowSet::restoreRow(int row, CachedRow saved)
{
    // Values saved under another number of columns do not fit this recordset and are ignored. The
    // file is not touched.
    if (saved.values.size() != m_columns.size())
        return;
    m_rows.at(row) = std::move(saved.values);
    if (m_keyIsRowId)
        m_rowIds.at(row) = saved.rowId;
}

// Marks the row deleted in memory only. The test for a row already marked keeps the count in step
// with the marks.
void RowSet::forgetRow(int row)
{
    if (isDeleted(row))
        return;
    m_deleted[row] = 1;
    ++m_deletedCount;
}

// Takes back the mark alone; a row already deleted from the file is not written again.
void RowSet::undeleteRow(int row)
{
    if (!isDeleted(row))
        return;
    m_deleted[row] = 0;
    --m_deletedCount;
}

namespace {
// One hook for the whole program, made on first use, so it can be set however early during
// start-up.
DeleteHook& deleteHook()
{
    static DeleteHook hook;
    return hook;
}
}  // namespace

void setDeleteHook(DeleteHook hook) { deleteHook() = std::move(hook); }

void RowSet::deleteRow(int row)
{
    requireUpdatable();
    if (isDeleted(row))
        throw makeError(err::kRecordDeleted);
    if (m_owner) {
        // Must precede the delete: with a primary key the rowid is read from the row itself.
        const qint64 rowid = storedRowId(row);
        Transaction t(m_conn);
        m_owner->deleteRow(*m_conn, m_table, rowid);
        t.commit();
        m_deleted[row] = 1;
        ++m_deletedCount;
        return;
    }
    Transaction t(m_conn);
    // Runs before the DELETE, while the row can still be read, and within the same transaction.
    // Rows with an owner do not come this way.
    if (deleteHook())
        deleteHook()(*m_conn, m_table, keyWhere(), keyOf(row));
    m_conn->execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoteIdentifier(m_table), keyWhere()), keyOf(row));
    t.commit();
    // Marked only after the commit, so a delete that throws leaves the row live in memory. No
    // matching row is not an error here: the row is marked all the same.
    m_deleted[row] = 1;
    ++m_deletedCount;
}

}  // namespace db
