/*
 * Runs SQL over a shared db::Connection and turns engine errors into the ADO form. A command first
 * works out what its text means, then hands the SQL to the connection, which either loads rows
 * into a recordset or runs the statement and counts. Each recordset gets the connection's alive
 * flag, so closing the connection here closes them as well, even while others still hold the
 * db::Connection.
 */
#include "AdoConnection.h"

#include "core/db/SchemaObjects.h"

#include <QRegularExpression>

namespace adodb {

using db::Error;
using db::makeError;
namespace err = db::err;

namespace {

template <typename F>
auto ado(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const Error& e) {
        // A closed object keeps its own number; callers would otherwise see it as a refused
        // statement.
        if (e.number == err::kInvalidObject)
            throw;
        throw db::asAdoError(e);
    }
}

}  // namespace

Connection::Connection(std::shared_ptr<db::Connection> connection)
    : m_conn(std::move(connection)), m_alive(std::make_shared<bool>(true))
{
}

std::shared_ptr<Connection> Connection::open(const QString& path, const QString& key, const db::OpenOptions& options)
{
    return std::make_shared<Connection>(ado([&] { return db::Connection::open(path, key, options); }));
}

void Connection::check() const
{
    if (!*m_alive || !m_conn || !m_conn->isOpen())
        throw makeError(err::kInvalidObject);
}

int Connection::State() const
{
    return *m_alive && m_conn && m_conn->isOpen() ? adStateOpen : adStateClosed;
}

void Connection::Close()
{
    check();
    *m_alive = false;
    // Lets go of this share only. The db::Connection is not told to close, and other holders can
    // go on using it.
    m_conn.reset();
}

QString Connection::Name() const
{
    check();
    return m_conn->path();
}

std::shared_ptr<db::Connection> Connection::connection() const
{
    check();
    return m_conn;
}

std::shared_ptr<Recordset> Connection::Execute(const QString& sql, const QVariantList& params, qint64* recordsAffected)
{
    check();
    return ado([&]() -> std::shared_ptr<Recordset> {
        // Prepared first to learn its kind; for a query the rows are then loaded apart, through a
        // RowSet. A statement that gives columns but also writes fails the second test and is run
        // as an action, so its rows are not handed back.
        db::Statement probe = m_conn->prepare(sql);
        if (probe.columnCount() > 0 && probe.isReadOnly()) {
            auto rows = db::RowSet::load(m_conn, sql, params, false);
            if (recordsAffected)
                *recordsAffected = 0;
            return std::make_shared<Recordset>(std::move(rows), false, m_alive);
        }
        probe.bindAll(params);
        const qint64 n = probe.run();
        if (recordsAffected)
            *recordsAffected = n;
        return nullptr;
    });
}

std::shared_ptr<Recordset> Connection::OpenRecordset(const QString& sql, const QVariantList& params,
                                                     const QString& baseTable)
{
    check();
    return ado([&] {
        auto rows = db::RowSet::load(m_conn, sql, params, true, baseTable);
        return std::make_shared<Recordset>(std::move(rows), true, m_alive);
    });
}

std::shared_ptr<Recordset> Command::Execute(qint64* recordsAffected)
{
    if (!m_conn)
        throw Error(3709, QStringLiteral("La orden no tiene una conexión abierta."));
    auto c = m_conn->connection();
    QString sql = CommandText.trimmed();
    // Matches one name and nothing more, bare, in brackets or in quotes. "[Lista Toros]" matches
    // and loses its brackets below; "SELECT * FROM Animales" has blanks outside them and goes on
    // as SQL.
    static const QRegularExpression bareName(QStringLiteral("^(?:\\[[^\\]]+\\]|\"[^\"]+\"|[\\w]+)$"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    if (CommandType != adCmdText && bareName.match(sql).hasMatch()) {
        QString name = sql;
        if (name.startsWith(u'[') || name.startsWith(u'"'))
            name = name.mid(1, name.size() - 2);
        if (c->hasTable(name) || c->hasView(name)) {
            sql = QStringLiteral("SELECT * FROM %1").arg(db::quoteIdentifier(name));
        } else {
            QVariant saved;
            // Without this test, a file that lacks the table of saved queries would fail in the
            // query and not with the error below.
            if (c->hasTable(QLatin1String(db::kObjectsTable)))
                saved = c->scalar(QStringLiteral("SELECT SQL FROM VeskObjetos WHERE Nombre = ? AND Tipo = 'Consulta'"),
                                  {name});
            if (saved.isNull())
                throw db::asAdoError(makeError(err::kInputTableNotFound, name));
            sql = saved.toString();
        }
    }
    return m_conn->Execute(sql, Parameters, recordsAffected);
}

}  // namespace adodb
