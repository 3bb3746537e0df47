/*
 * Lists, stores, replaces, renames and deletes named queries held in two places: views in
 * sqlite_master, and other texts as 'Consulta' rows of VeskObjetos. Reading merges both into one
 * sorted list, and lookup by name scans that list. The writing functions open a transaction, check
 * the name through that lookup, change the file and commit last, so an error thrown midway never
 * reaches the commit.
 */
#include "SavedQueries.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SchemaObjects.h"
#include "core/db/Statement.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>

namespace db {

namespace {

const QString kInsertText = QStringLiteral(
    "INSERT INTO VeskObjetos (Nombre, Tipo, SQL, Creado, Modificado) VALUES (?, 'Consulta', ?, Now(), Now())");

QList<SavedQuery> all(Connection& c)
{
    // Captures what follows the header's AS: CREATE VIEW "v" (a) AS SELECT 1 gives SELECT 1. The
    // name may be quoted, bracketed, backticked or bare; text that does not match is returned
    // whole.
    static const QRegularExpression body(
        QStringLiteral("^\\s*CREATE\\s+(?:TEMP\\w*\\s+)?VIEW\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?"
                       "(?:\"(?:[^\"]|\"\")+\"|\\[[^\\]]+\\]|`[^`]+`|\\S+)\\s*(?:\\([^)]*\\))?\\s+AS\\s+(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Without VeskObjetos the statements below could not be prepared; views are then listed with
    // null dates and there are no stored texts.
    const bool catalogue = c.hasTable(QLatin1String(kObjectsTable));
    QList<SavedQuery> r;
    Statement views = c.prepare(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'view'"));
    while (views.next()) {
        SavedQuery q;
        q.name = views.value(0).toString();
        const auto m = body.match(views.value(1).toString());
        q.sql = m.hasMatch() ? m.captured(1).trimmed() : views.value(1).toString();
        q.isView = true;
        r << q;
    }
    if (catalogue) {
        Statement dates = c.prepare(QStringLiteral("SELECT Creado, Modificado FROM VeskObjetos WHERE Nombre = ?"));
        for (SavedQuery& q : r) {
            // One statement serves all the views, so it must be reset before SQLite accepts new
            // bindings.
            dates.reset();
            dates.bindAll({q.name});
            if (dates.next()) {
                q.created = dates.value(0).toDateTime();
                q.updated = dates.value(1).toDateTime();
            }
        }
        Statement saved = c.prepare(
            QStringLiteral("SELECT Nombre, SQL, Creado, Modificado FROM VeskObjetos WHERE Tipo = 'Consulta'"));
        while (saved.next())
            r << SavedQuery{saved.value(0).toString(), saved.value(1).toString(), saved.value(2).toDateTime(),
                            saved.value(3).toDateTime(), false};
    }
    std::sort(r.begin(), r.end(), [](const SavedQuery& a, const SavedQuery& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return r;
}

void refuseTaken(Connection& c, const QString& name)
{
    if (!validObjectName(name))
        throw makeError(err::kInvalidName, name);
    if (findSavedQuery(c, name) || c.hasTable(name))
        throw makeError(err::kObjectExists, name);
}

void drop(Connection& c, const SavedQuery& q)
{
    // A stored text exists just as its catalogue row, so forgetting the row deletes it; a view
    // needs DROP VIEW as well.
    if (q.isView)
        c.execute(QStringLiteral("DROP VIEW %1").arg(quoteIdentifier(q.name)));
    forgetSchemaObject(c.handle(), q.name);
}

}  // namespace

QStringList savedQueryNames(Connection& c)
{
    QStringList r;
    for (const SavedQuery& q : all(c))
        r << q.name;
    return r;
}

std::optional<SavedQuery> findSavedQuery(Connection& c, const QString& name)
{
    for (const SavedQuery& q : all(c))
        if (q.name.compare(name, Qt::CaseInsensitive) == 0)
            return q;
    return std::nullopt;
}

void saveQueryText(const std::shared_ptr<Connection>& c, const QString& name, const QString& sql)
{
    Transaction t(c);
    refuseTaken(*c, name);
    // Creates VeskObjetos when missing and clears rows of vanished tables and views, whose names
    // would collide with the insert's primary key.
    stampSchemaObjects(c->handle());
    // The text is stored without being prepared, so one that does not compile is accepted here.
    c->execute(kInsertText, {name, sql});
    t.commit();
}

void replaceSavedQuery(const std::shared_ptr<Connection>& c, const QString& name, const QString& sql)
{
    Transaction t(c);
    // The old query goes first, or refuseTaken would find its name taken. The new text therefore
    // cannot read the view it replaces, and Creado starts afresh.
    if (const auto antes = findSavedQuery(*c, name))
        drop(*c, *antes);
    refuseTaken(*c, name);
    // Prepared first: a query that does not compile is refused here.
    Statement probe = c->prepare(sql);
    // SQLite allows no parameters in a view, so SELECT ? (count 1) is stored as text while SELECT
    // 1 becomes a view.
    const bool view = probe.isReadOnly() && statementKindOf(sql) == StatementKind::Query && probe.parameterCount() == 0;
    if (view) {
        c->execute(QStringLiteral("CREATE VIEW %1 AS %2").arg(quoteIdentifier(name), sql));
        touchSchemaObject(c->handle(), name, QStringLiteral("Vista"));
    } else {
        stampSchemaObjects(c->handle());
        c->execute(kInsertText, {name, sql});
    }
    t.commit();
}

void renameSavedQuery(const std::shared_ptr<Connection>& c, const QString& name, const QString& newName)
{
    Transaction t(c);
    const auto q = findSavedQuery(*c, name);
    if (!q)
        throw makeError(err::kItemNotFound, name);
    if (q->isView || !validObjectName(newName))
        throw makeError(err::kInvalidName, q->isView ? name : newName);
    // A change of letter case alone, ventas to Ventas, skips this test because the query would
    // find itself.
    if (name.compare(newName, Qt::CaseInsensitive) != 0 && (findSavedQuery(*c, newName) || c->hasTable(newName)))
        throw makeError(err::kObjectExists, newName);
    // Matches on the stored spelling: the lookup folds accented letters too, but the NOCASE key
    // folds ASCII alone, so the caller's spelling could miss the row.
    c->execute(QStringLiteral("UPDATE VeskObjetos SET Nombre = ?, Modificado = Now() WHERE Nombre = ? AND Tipo = 'Consulta'"),
               {newName, q->name});
    t.commit();
}

void deleteSavedQuery(const std::shared_ptr<Connection>& c, const QString& name)
{
    Transaction t(c);
    const auto q = findSavedQuery(*c, name);
    if (!q)
        throw makeError(err::kItemNotFound, name);
    drop(*c, *q);
    t.commit();
}

}  // namespace db
