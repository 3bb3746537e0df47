#pragma once

#include "core/db/DaoConstants.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace dao {

class Database;
class Recordset;

// A column of a table definition (or of a relation, with ForeignName).
struct FieldDef {
    QString Name;
    int Type = dbText;
    int Size = 0;
    long Attributes = 0;        // dbAutoIncrField for a counter key
    bool Required = false;
    QVariant DefaultValue;      // a literal value, or the text "Now()"
    QString ForeignName;        // relations only
    int OrdinalPosition = 0;
};

struct IndexDef {
    QString Name;
    bool Primary = false;
    bool Unique = false;
    bool IgnoreNulls = false;
    QList<FieldDef> Fields;     // only Name is used; a '-' before it sorts descending
    void appendField(const QString& name) { FieldDef f; f.Name = name; Fields << f; }
};

// A table of the file, or a new one not yet appended to TableDefs.
class TableDef {
public:
    TableDef() = default;
    TableDef(std::shared_ptr<Database> db, QString name, bool appended);

    QString Name() const { return m_name; }
    void setName(const QString& name);  // renames the table once appended
    QString Connect() const { return {}; }
    long Attributes() const;
    QDateTime DateCreated() const;
    QDateTime LastUpdated() const;
    long RecordCount() const;
    bool isAppended() const { return m_appended; }

    QList<FieldDef> Fields() const;
    FieldDef field(const QString& name) const;  // 3265 when missing
    FieldDef CreateField(const QString& name, int type = dbText, int size = 0) const;
    void appendField(const FieldDef& field);    // ALTER TABLE ADD COLUMN once appended

    QList<IndexDef> Indexes() const;
    IndexDef CreateIndex(const QString& name) const;
    void appendIndex(const IndexDef& index);
    void deleteIndex(const QString& name);

    // CREATE TABLE text for this definition's pending fields and keys.
    QString createSql() const;
    QList<IndexDef> pendingIndexes() const { return m_indexes; }

private:
    std::shared_ptr<Database> m_db;
    QString m_name;
    bool m_appended = false;
    QList<FieldDef> m_fields;   // before Append
    QList<IndexDef> m_indexes;  // before Append
};

class TableDefCollection {
public:
    explicit TableDefCollection(std::shared_ptr<Database> db) : m_db(std::move(db)) {}
    int Count() const;
    TableDef Item(int index) const;             // 3265 out of range
    TableDef Item(const QString& name) const;   // 3265 when missing
    bool contains(const QString& name) const;
    void Append(TableDef& table);               // 3010 when it exists
    void Delete(const QString& name);           // 3265 when missing
    void Refresh() {}
    QStringList names() const;

private:
    std::shared_ptr<Database> m_db;
};

// A saved query. A SELECT without parameters is a view; any other saved
// text (action queries, queries with '?' parameters) is kept in VeskObjetos.
class QueryDef {
public:
    QueryDef() = default;
    QueryDef(std::shared_ptr<Database> db, QString name, QString sql, QDateTime created, QDateTime updated,
             bool isView);
    QString Name() const { return m_name; }
    QString SQL() const { return m_sql; }
    QDateTime DateCreated() const { return m_created; }
    QDateTime LastUpdated() const { return m_updated; }
    bool isView() const { return m_isView; }
    std::shared_ptr<Recordset> OpenRecordset(int type = dbOpenSnapshot, const QVariantList& params = {}) const;
    void Execute(const QVariantList& params = {}) const;

private:
    std::shared_ptr<Database> m_db;
    QString m_name, m_sql;
    QDateTime m_created, m_updated;
    bool m_isView = false;
};

class QueryDefCollection {
public:
    explicit QueryDefCollection(std::shared_ptr<Database> db) : m_db(std::move(db)) {}
    int Count() const;
    QueryDef Item(int index) const;
    QueryDef Item(const QString& name) const;   // 3265 when missing
    bool contains(const QString& name) const;
    void Delete(const QString& name);           // 3265 when missing
    // Renames a saved text (a view cannot be renamed: 3125); 3265 when
    // missing, 3012 when the new name is in use by another object.
    void Rename(const QString& name, const QString& newName);
    void Refresh() {}

private:
    QList<QueryDef> all() const;
    std::shared_ptr<Database> m_db;
};

// Relations are recorded, not enforced (the program deletes in its own
// order): the table VeskRelaciones keeps them.
struct Relation {
    QString Name;
    QString Table;          // the primary table
    QString ForeignTable;
    long Attributes = 0;
    QList<FieldDef> Fields; // Name in Table, ForeignName in ForeignTable
    FieldDef CreateField(const QString& name) const { FieldDef f; f.Name = name; return f; }
};

class RelationCollection {
public:
    explicit RelationCollection(std::shared_ptr<Database> db) : m_db(std::move(db)) {}
    int Count() const;
    Relation Item(int index) const;
    Relation Item(const QString& name) const;
    void Append(const Relation& relation);  // 3012 when the name exists
    void Delete(const QString& name);
    void Refresh() {}

private:
    QList<Relation> all() const;
    std::shared_ptr<Database> m_db;
};

}  // namespace dao
