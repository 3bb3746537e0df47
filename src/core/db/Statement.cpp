/*
 * Runs one prepared SQLite statement: values are bound, next steps it, and the column calls read
 * the current row until the next step, reset or rewind. The shared connection supplies error
 * messages, counts calls into the engine and takes borrowed statements back. Values can leave as
 * variants, as views into SQLite's memory or as owned Cells. The rest parses ISO dates and times
 * straight from stored text, using day numbers computed at compile time for the commonest years.
 */
#include "Statement.h"

#include "Connection.h"
#include "WriteGate.h"
#include "core/db/EngineCells.h"

#include <sqlite3.h>

#include <array>

namespace db {

// Sharing ownership keeps the connection object alive for as long as the statement may have to be
// given back to it.
Statement::Statement(std::shared_ptr<Connection> connection, sqlite3_stmt* st, QString sql)
    : m_conn(std::move(connection)), m_st(st), m_sql(std::move(sql))
{
}

Statement::Statement(std::shared_ptr<Connection> connection, sqlite3_stmt* st, QString sql, bool borrowed)
    : m_conn(std::move(connection)), m_st(st), m_sql(std::move(sql)), m_borrowed(borrowed)
{
}

// Does nothing on an empty or moved-from statement, so the destructor and the move assignment can
// call it freely. The cached column types go too, since they describe the statement just let go.
void Statement::release()
{
    if (!m_st)
        return;
    if (m_borrowed && m_conn)
        m_conn->giveBack(m_st);
    else
        sqlite3_finalize(m_st);
    m_st = nullptr;
    m_types.clear();
}

Statement::Statement(Statement&& o) noexcept
    : m_conn(std::move(o.m_conn)), m_st(o.m_st), m_sql(std::move(o.m_sql)),
      m_borrowed(o.m_borrowed), m_types(std::move(o.m_types))
{
    // Leaves the source empty, so its destructor does not release the statement a second time.
    o.m_st = nullptr;
}

Statement& Statement::operator=(Statement&& o) noexcept
{
    if (this != &o) {
        // Must come before m_conn is replaced: a borrowed statement goes back to the connection
        // that lent it.
        release();
        m_conn = std::move(o.m_conn);
        m_st = o.m_st;
        m_sql = std::move(o.m_sql);
        m_borrowed = o.m_borrowed;
        m_types = std::move(o.m_types);
        o.m_st = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    release();
}

void Statement::check(int rc) const
{
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return;
    // An open connection words the error itself; otherwise the code alone has to do, as there is
    // no handle to ask.
    if (m_conn && m_conn->isOpen())
        throw m_conn->error(rc, kind());
    throw errorFromHandle(nullptr, rc, kind());
}

void Statement::checkBind(int rc) const
{
    // Counted after the call: a bind is a call into the engine like a step.
    if (m_conn)
        m_conn->engineCall();
    if (rc != SQLITE_OK)
        throw errorFromHandle(m_conn && m_conn->isOpen() ? m_conn->handle() : nullptr, rc, kind());
}

int Statement::parameterCount() const
{
    return m_st ? sqlite3_bind_parameter_count(m_st) : 0;
}

void Statement::bind(int index, const QVariant& value)
{
    // Unlike the typed binds, this one looks at the statement and the connection first and raises
    // kInvalidObject.
    if (!m_st || !m_conn || !m_conn->isOpen())
        throw makeError(err::kInvalidObject);
    check(bindValue(m_st, index, value));
}

// The count is compared before anything is bound, so a wrong list leaves the old bindings
// untouched. The list counts from 0 and SQLite from 1: params.at(0) goes to parameter 1.
void Statement::bindAll(const QVariantList& params)
{
    const int expected = parameterCount();
    if (params.size() != expected)
        throw Error(err::kTooFewParameters,
                    QStringLiteral("La instrucción espera %1 parámetros y recibió %2.").arg(expected).arg(params.size()));
    for (int i = 0; i < params.size(); ++i)
        bind(i + 1, params.at(i));
}

// The typed binds ask nothing of the connection beyond the engine's own
// check: they run once per row of a bulk insert.
void Statement::bindNull(int index)
{
    checkBind(sqlite3_bind_null(m_st, index));
}

void Statement::bindInt64(int index, qint64 v)
{
    checkBind(sqlite3_bind_int64(m_st, index, v));
}

void Statement::bindReal(int index, double v)
{
    checkBind(sqlite3_bind_double(m_st, index, v));
}

void Statement::bindText(int index, QStringView v)
{
    // A null view binds an empty text, not a null: bindNull says that.
    static const char16_t kEmpty = 0;
    // SQLite takes a null pointer as NULL whatever the length, so a null view needs a real
    // address. The length is in bytes, two per UTF-16 unit: 'abc' passes 6.
    const void* data = v.data() ? static_cast<const void*>(v.utf16()) : &kEmpty;
    checkBind(sqlite3_bind_text16(m_st, index, data, int(v.size() * 2), SQLITE_TRANSIENT));
}

void Statement::bindUtf8(int index, QByteArrayView utf8)
{
    checkBind(sqlite3_bind_text(m_st, index, utf8.data() ? utf8.data() : "", int(utf8.size()), SQLITE_TRANSIENT));
}

void Statement::lendUtf8(int index, QByteArrayView utf8)
{
    // SQLITE_STATIC makes SQLite keep this pointer instead of copying; bindUtf8 is the copying
    // twin.
    checkBind(sqlite3_bind_text(m_st, index, utf8.data() ? utf8.data() : "", int(utf8.size()), SQLITE_STATIC));
}

void Statement::lendBlob(int index, QByteArrayView bytes)
{
    // An empty view may carry a null pointer, which sqlite3_bind_blob would store as NULL; a
    // zeroblob of length 0 stays a blob.
    if (bytes.empty())
        checkBind(sqlite3_bind_zeroblob(m_st, index, 0));
    else
        checkBind(sqlite3_bind_blob(m_st, index, bytes.data(), int(bytes.size()), SQLITE_STATIC));
}

void Statement::bindBlob(int index, QByteArrayView bytes)
{
    // An empty blob is a blob of no bytes, not a null.
    if (bytes.empty())
        checkBind(sqlite3_bind_zeroblob(m_st, index, 0));
    else
        checkBind(sqlite3_bind_blob(m_st, index, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT));
}

void Statement::bindCell(int index, const Statement& from, int col)
{
    // sqlite3_bind_value copies the value, so `from` may step on afterwards.
    checkBind(sqlite3_bind_value(m_st, index, sqlite3_column_value(from.m_st, col)));
}

void Statement::bind(int index, const Cell& value)
{
    // A Cell holding no value stands for null.
    checkBind(value.m_v ? sqlite3_bind_value(m_st, index, value.m_v) : sqlite3_bind_null(m_st, index));
}

void Statement::clearBindings()
{
    if (m_st) {
        if (m_conn)
            m_conn->engineCall();
        // Sets the parameters to NULL, which also lets go of any lent bytes.
        sqlite3_clear_bindings(m_st);
    }
}

bool Statement::next()
{
    if (!m_st || !m_conn || !m_conn->isOpen())
        throw makeError(err::kInvalidObject);
    m_conn->engineCall();
    // A write outside a transaction may leave the engine to wait for the
    // check's gate, and then runs again: nothing of it was done.
    const auto paso = [this] {
        // The mark spans just this one step, and its flag is true only when the connection has a
        // write gate and no transaction is open.
        const GateStep marca(m_conn->writeGate() && sqlite3_get_autocommit(m_conn->handle()) != 0);
        return sqlite3_step(m_st);
    };
    int rc = paso();
    // The mask keeps the primary code, so extended forms count as busy too: SQLITE_BUSY_SNAPSHOT
    // is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    while ((rc & 0xff) == SQLITE_BUSY && GateStep::left()) {
        // Makes the next step start from the beginning; sqlite3_reset keeps the bindings, so
        // nothing has to be bound again. If the wait fails, rc is still busy and is raised below.
        sqlite3_reset(m_st);
        if (!GateStep::waitOutside(*m_conn))
            break;
        rc = paso();
    }
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Take the message before reset clears it.
    Error e = m_conn->error(rc, kind());
    sqlite3_reset(m_st);
    throw e;
}

// Rows the statement returns are passed over. sqlite3_changes reports the connection's latest
// INSERT, UPDATE or DELETE, so after another kind of statement the number is that of an earlier
// write.
qint64 Statement::run()
{
    while (next()) {
    }
    return sqlite3_changes(m_conn->handle());
}

void Statement::reset()
{
    if (m_st) {
        if (m_conn)
            m_conn->engineCall();
        // The code sqlite3_reset returns repeats the failure of the last step, which next has
        // already raised, so it is dropped here.
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
    }
}

void Statement::rewind()
{
    if (m_st) {
        if (m_conn)
            m_conn->engineCall();
        sqlite3_reset(m_st);
    }
}

#if defined(__SANITIZE_THREAD__)
sqlite3_stmt* Statement::raw() const
{
    if (m_conn)
        m_conn->engineCall();
    return m_st;
}
#endif

int Statement::columnCount() const
{
    return m_st ? sqlite3_column_count(m_st) : 0;
}

QString Statement::columnName(int col) const
{
    return QString::fromUtf8(sqlite3_column_name(m_st, col));
}

QString Statement::declaredType(int col) const
{
    // SQLite gives a null pointer for an expression, which becomes a null string.
    return QString::fromUtf8(sqlite3_column_decltype(m_st, col));
}

ColumnType Statement::columnType(int col) const
{
    return columnTypeFromDeclaration(declaredType(col));
}

QString Statement::originTable(int col) const
{
    // Names the real table, not the query's alias. This and originColumn need SQLite built with
    // SQLITE_ENABLE_COLUMN_METADATA.
    return QString::fromUtf8(sqlite3_column_table_name(m_st, col));
}

QString Statement::originColumn(int col) const
{
    return QString::fromUtf8(sqlite3_column_origin_name(m_st, col));
}

QVariant Statement::value(int col) const
{
    // Filled on the first read rather than at preparation, so statements read through the typed
    // calls do not pay for it.
    if (m_types.empty() && m_st) {
        const int n = sqlite3_column_count(m_st);
        m_types.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            m_types.push_back(columnType(i));
    }
    // A column out of range reads as Unknown instead of indexing past the cache.
    const ColumnType type = col >= 0 && size_t(col) < m_types.size() ? m_types[size_t(col)] : ColumnType::Unknown;
    return readValue(m_st, col, type);
}

bool Statement::isNull(int col) const
{
    return sqlite3_column_type(m_st, col) == SQLITE_NULL;
}

qint64 Statement::int64(int col) const
{
    return sqlite3_column_int64(m_st, col);
}

double Statement::real(int col) const
{
    return sqlite3_column_double(m_st, col);
}

QString Statement::text(int col) const
{
    const QByteArrayView t = utf8(col);
    // Tells null from empty: a null has no data pointer and gives a null QString, while an empty
    // text gives an empty one that is not null.
    return t.data() ? QString::fromUtf8(t) : QString();
}

QByteArrayView Statement::utf8(int col) const
{
    // The cell looked up once for its text and length: each column call
    // takes the connection's lock, and a page reads thousands of cells.
    sqlite3_value* v = sqlite3_column_value(m_st, col);
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    if (!p)
        return {};
    // The length is asked after the text, because the conversion sets it: the integer 120 becomes
    // "120", 3 bytes.
    return QByteArrayView(p, sqlite3_value_bytes(v));
}

CellType cellTypeOf(int t)
{
    switch (t) {
    case SQLITE_INTEGER:
        return CellType::Integer;
    case SQLITE_FLOAT:
        return CellType::Real;
    case SQLITE_TEXT:
        return CellType::Text;
    case SQLITE_BLOB:
        return CellType::Blob;
    default:
        return CellType::Null;
    }
}

// Ask before reading the column as another type: SQLite leaves the reported type undefined after a
// conversion.
CellType Statement::cellType(int col) const
{
    return cellTypeOf(sqlite3_column_type(m_st, col));
}

int Statement::int32(int col) const
{
    // Keeps the low 32 bits of a larger integer: 4294967297 reads 1.
    return sqlite3_column_int(m_st, col);
}

int Statement::bytes(int col) const
{
    return sqlite3_column_bytes(m_st, col);
}

QByteArrayView Statement::blob(int col) const
{
    // The pointer first, then its length: the engine's own order.
    const auto* p = static_cast<const char*>(sqlite3_column_blob(m_st, col));
    // SQLite returns a null pointer for a blob of no bytes as well, so an empty blob and a null
    // look alike here; isNull separates them.
    return p ? QByteArrayView(p, sqlite3_column_bytes(m_st, col)) : QByteArrayView();
}

// Reads with the accessor that matches the stored type, so a number is not turned into text.
// Fields of the other types keep their defaults, and a null keeps all of them.
CellView viewOf(sqlite3_value* v)
{
    CellView c;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        c.type = CellType::Integer;
        c.integer = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        c.type = CellType::Real;
        c.real = sqlite3_value_double(v);
        break;
    case SQLITE_TEXT:
        c.type = CellType::Text;
        c.bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
        c.size = sqlite3_value_bytes(v);
        break;
    case SQLITE_BLOB:
        c.type = CellType::Blob;
        c.bytes = static_cast<const char*>(sqlite3_value_blob(v));
        c.size = sqlite3_value_bytes(v);
        break;
    default:
        break;
    }
    return c;
}

CellView Statement::view(int col) const
{
    if (m_conn)
        m_conn->engineCall();
    return viewOf(sqlite3_column_value(m_st, col));
}

Cell Statement::cell(int col) const
{
    if (m_conn)
        m_conn->engineCall();
    sqlite3_value* v = sqlite3_value_dup(sqlite3_column_value(m_st, col));
    // A null copy of a value that is not null means memory ran out. If copying a null fails, the
    // empty Cell still reads as null, so no error is needed.
    if (!v && sqlite3_column_type(m_st, col) != SQLITE_NULL)
        throw errorFromSqlite(SQLITE_NOMEM, QString::fromUtf8(sqlite3_errstr(SQLITE_NOMEM)), kind());
    return Cell(v);
}

// Takes ownership of v and frees the value held before; passing the value already held would leave
// a freed pointer. Null empties the Cell.
void Cell::reset(sqlite3_value* v)
{
    if (m_v)
        sqlite3_value_free(m_v);
    m_v = v;
}

CellType Cell::type() const
{
    return m_v ? cellTypeOf(sqlite3_value_type(m_v)) : CellType::Null;
}

bool Cell::isNull() const
{
    // Null has two forms: no value held, or a held value of SQLite's NULL type.
    return !m_v || sqlite3_value_type(m_v) == SQLITE_NULL;
}

qint64 Cell::int64() const
{
    return m_v ? sqlite3_value_int64(m_v) : 0;
}

double Cell::real() const
{
    return m_v ? sqlite3_value_double(m_v) : 0.0;
}

QByteArrayView Cell::utf8() const
{
    if (!m_v)
        return {};
    // The view points into the held value, so it ends when the Cell is reset.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(m_v));
    return p ? QByteArrayView(p, sqlite3_value_bytes(m_v)) : QByteArrayView();
}

QString Cell::text() const
{
    const QByteArrayView t = utf8();
    return t.data() ? QString::fromUtf8(t) : QString();
}

std::optional<QDate> diaIso(sqlite3_stmt* st, int col)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return t ? diaIso(t, sqlite3_column_bytes(st, col)) : std::nullopt;
}

namespace {

// The day number of (y, m, d): days from 1 March of year 0 of the
// proleptic calendar, in whole 400-year eras.
constexpr qint64 diaJulianoDe(int y, int m, int d)
{
    // Years run from March, which puts the leap day last; January and February belong to the year
    // before. The divisions truncate, so y must be at least 1, as diaIso ensures.
    const int ya = m <= 2 ? y - 1 : y;
    const int era = ya / 400, anioEra = ya - era * 400;
    // The fraction gives the days before a month counted from March: 0 for March, 155 / 5 = 31 for
    // April, 308 / 5 = 61 for May.
    const int diaAnio = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const qint64 diaEra = qint64(anioEra) * 365 + anioEra / 4 - anioEra / 100 + diaAnio;
    // For 2000-01-01, era is 4, anioEra 399 and diaAnio 306, so diaEra is 146037 and the result
    // 584388 + 146037 + 1721120 = 2451545.
    return qint64(era) * 146097 + diaEra + 1721120;
}

// The day number of the first of each month of the years most dates fall
// in, and of the month after the last: a month's days are the gap to the
// next month's first.
constexpr int kPrimerAnio = 1900, kAnios = 256;
// Built at compile time: 3073 entries, from January 1900 to January 2156, the last there to give
// December 2155 its length.
constexpr auto kPrimeros = [] {
    std::array<qint32, kAnios * 12 + 1> r{};
    for (int k = 0; k <= kAnios * 12; ++k)
        r[size_t(k)] = qint32(diaJulianoDe(kPrimerAnio + k / 12, k % 12 + 1, 1));
    return r;
}();

}  // namespace

namespace {

template <typename Caracter>
int segundos(const Caracter* t, qsizetype n)
{
    // Sixteen characters are the shortest form with hours and minutes. This test also guards the
    // fixed positions read below.
    if (!t || n < 16 || (t[10] != ' ' && t[10] != 'T') || t[13] != ':')
        return 0;
    // Reads two digits, or gives -1. A character below '0' wraps to a huge unsigned number, so one
    // comparison rejects both sides.
    const auto cifras = [t](int i) {
        const unsigned a = unsigned(t[i]) - unsigned('0'), b = unsigned(t[i + 1]) - unsigned('0');
        return a > 9 || b > 9 ? -1 : int(a * 10 + b);
    };
    const int h = cifras(11), m = cifras(14);
    // Seconds are optional, and anything after them is ignored.
    const int s = n >= 19 && t[16] == ':' ? cifras(17) : 0;
    if (h < 0 || m < 0 || s < 0)
        return 0;
    // "2024-05-01 07:30:15" gives 25200 + 1800 + 15 = 27015.
    return h * 3600 + m * 60 + s;
}

}  // namespace

int segundosIso(const char* t, qsizetype n) { return segundos(t, n); }
int segundosIso(const QString& t) { return segundos(t.utf16(), t.size()); }

std::optional<QDate> diaIso(const char* t, int n)
{
    // Looks at the first ten bytes only, so a time may follow the day.
    if (!t || n < 10 || t[4] != '-' || t[7] != '-')
        return std::nullopt;
    // Eight digits at fixed places, told from any other byte all together.
    const auto cifra = [t](int i) { return unsigned(t[i] - '0'); };
    const unsigned c[8] = {cifra(0), cifra(1), cifra(2), cifra(3), cifra(5), cifra(6), cifra(8), cifra(9)};
    // The single | joins the comparisons without a branch between them.
    if ((c[0] > 9) | (c[1] > 9) | (c[2] > 9) | (c[3] > 9) | (c[4] > 9) | (c[5] > 9) | (c[6] > 9) | (c[7] > 9))
        return std::nullopt;
    const int y = int(c[0] * 1000 + c[1] * 100 + c[2] * 10 + c[3]), m = int(c[4] * 10 + c[5]), d = int(c[6] * 10 + c[7]);
    // The day number worked out here rather than by QDate's constructor: a
    // listing reads hundreds of thousands of dates. The same checks: no
    // year 0, a month of 1 to 12, a day the month has.
    if (y == 0 || m < 1 || m > 12 || d < 1)
        return QDate();
    // A year of the table: its month looked up, not worked out.
    if (const unsigned desde = unsigned(y - kPrimerAnio); desde < unsigned(kAnios)) {
        // A year before 1900 wraps to a large unsigned value and misses this branch. For February
        // 2024, desde is 124 and the entry is 124 * 12 + 1 = 1489.
        const qint32* mes = kPrimeros.data() + desde * 12 + unsigned(m - 1);
        // The gap already includes the leap day: 29 for February 2024, 28 for February 2023.
        if (d > mes[1] - mes[0])
            return QDate();
        return QDate::fromJulianDay(mes[0] + d - 1);
    }
    static constexpr int kDias[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap only when divisible by 400: 1600 is, 1700 is not.
    const bool bisiesto = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kDias[m - 1] + (m == 2 && bisiesto ? 1 : 0))
        return QDate();
    return QDate::fromJulianDay(diaJulianoDe(y, m, d));
}

std::optional<QDate> Statement::diaIso(int col) const
{
    // The db:: is needed because the member's name hides the free function.
    return db::diaIso(m_st, col);
}

bool Statement::isReadOnly() const
{
    return m_st && sqlite3_stmt_readonly(m_st);
}

// Zero columns give "()".
QString rowOfParameters(int columns)
{
    QString r = QStringLiteral("(");
    for (int i = 0; i < columns; ++i)
        r += i ? QStringLiteral(", ?") : QStringLiteral("?");
    r += u')';
    return r;
}

}  // namespace db
