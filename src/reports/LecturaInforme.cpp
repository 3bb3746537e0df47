#include "reports/LecturaInforme.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include <sqlite3.h>

namespace LecturaInforme {

namespace {
int digitos(const unsigned char* t, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (t[i] < '0' || t[i] > '9')
            return -1;
        v = v * 10 + (t[i] - '0');
    }
    return v;
}
}  // namespace

QDate Fecha(sqlite3_stmt* st, int columna)
{
    switch (sqlite3_column_type(st, columna)) {
    case SQLITE_NULL:
        return QDate();
    case SQLITE_TEXT: {
        const unsigned char* t = sqlite3_column_text(st, columna);
        const int n = sqlite3_column_bytes(st, columna);
        if (n >= 10 && t[4] == '-' && t[7] == '-') {
            const int a = digitos(t, 4), m = digitos(t + 5, 2), d = digitos(t + 8, 2);
            if (a >= 0 && m >= 0 && d >= 0)
                return QDate(a, m, d);
        }
        return db::parseDateTime(QString::fromUtf8(reinterpret_cast<const char*>(t), n)).date();
    }
    default:
        return db::toDateTime(QVariant(sqlite3_column_double(st, columna))).date();
    }
}

int SiNo(sqlite3_stmt* st, int columna)
{
    if (sqlite3_column_type(st, columna) == SQLITE_NULL)
        return -1;
    return sqlite3_column_int64(st, columna) != 0 ? 1 : 0;
}

DiasEntre DiaEntre(const QString& columna, const QDate& desde, const QDate& hasta, int primero)
{
    // Numeric affinity turns a bound like '0' into the number 0: the outer
    // bounds are texts no number reads.
    const QString p = QStringLiteral("?%1");
    DiasEntre r;
    r.sql = QStringLiteral("(%1 < '0-' OR %1 >= %4 AND %1 < %5 OR %1 >= ':') AND date(%1) BETWEEN %2 AND %3")
                .arg(columna, p.arg(primero), p.arg(primero + 1), p.arg(primero + 2), p.arg(primero + 3));
    const QDate milenio(2000, 1, 1);
    const bool cercaMilenio = desde <= milenio.addDays(7) && hasta >= milenio.addDays(-7);
    // A day outside the years 0 to 9999 has no ISO text: the range runs to the end.
    const QString inicio = cercaMilenio ? QString() : desde.addDays(-7).toString(Qt::ISODate);
    const QString fin = cercaMilenio ? QString() : hasta.addDays(8).toString(Qt::ISODate);
    r.valores = {desde.toString(Qt::ISODate), hasta.toString(Qt::ISODate),
                 inicio.isEmpty() ? QStringLiteral("0-") : inicio, fin.isEmpty() ? QStringLiteral(":") : fin};
    return r;
}

std::optional<std::vector<PesajeLeido>> PesajesEnOrden(db::Connection& c, const QString& desde,
                                                       const QVariantList& valores)
{
    // The binary collation compares texts in the file's encoding.
    if (c.scalar(QStringLiteral("PRAGMA encoding")).toString() != QStringLiteral("UTF-8"))
        return std::nullopt;
    struct Fila {
        qint64 animal;
        std::array<char, 24> fecha;
        quint8 largo;
        bool conPeso;
        double peso;
        qint64 fila;
        QDate dia;
    };
    std::vector<Fila> filas;
    {
        db::Statement st = c.prepare(QStringLiteral("SELECT IDAnimal, Fecha, Peso, rowid FROM Pesajes ") + desde);
        st.bindAll(valores);
        sqlite3_stmt* r = st.raw();
        while (st.next()) {
            const int tipoPeso = sqlite3_column_type(r, 2);
            const int largo = sqlite3_column_bytes(r, 1);
            if (sqlite3_column_type(r, 0) != SQLITE_INTEGER || sqlite3_column_type(r, 1) != SQLITE_TEXT || largo > 24 ||
                tipoPeso == SQLITE_TEXT || tipoPeso == SQLITE_BLOB ||
                (tipoPeso == SQLITE_INTEGER && std::llabs(sqlite3_column_int64(r, 2)) > (qint64(1) << 53)))
                return std::nullopt;
            Fila x{sqlite3_column_int64(r, 0), {}, quint8(largo), tipoPeso != SQLITE_NULL, sqlite3_column_double(r, 2),
                   sqlite3_column_int64(r, 3), Fecha(r, 1)};
            std::memcpy(x.fecha.data(), sqlite3_column_text(r, 1), size_t(largo));
            filas.push_back(x);
        }
    }
    std::sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) {
        if (a.animal != b.animal)
            return a.animal < b.animal;
        // Text under the binary collation: bytes, then length.
        const int k = std::memcmp(a.fecha.data(), b.fecha.data(), std::min(a.largo, b.largo));
        if (k != 0)
            return k < 0;
        if (a.largo != b.largo)
            return a.largo < b.largo;
        // A null weight before any number.
        if (a.conPeso != b.conPeso)
            return !a.conPeso;
        if (a.conPeso && a.peso != b.peso)
            return a.peso < b.peso;
        return a.fila < b.fila;
    });
    std::vector<PesajeLeido> r;
    r.reserve(filas.size());
    for (const Fila& x : filas)
        r.push_back({x.animal, x.dia, x.conPeso ? std::optional(x.peso) : std::nullopt});
    return r;
}

DiasAntes::DiasAntes(db::Connection& c) : m_c(c) {}
DiasAntes::~DiasAntes() = default;

QDate DiasAntes::operator()(sqlite3_stmt* st, int fecha, int dias)
{
    if (sqlite3_column_type(st, fecha) == SQLITE_TEXT && sqlite3_column_type(st, dias) == SQLITE_INTEGER) {
        const unsigned char* t = sqlite3_column_text(st, fecha);
        const int n = sqlite3_column_bytes(st, fecha);
        bool hora = n == 10;
        if (n == 19 && t[10] == ' ' && t[13] == ':' && t[16] == ':') {
            const int h = digitos(t + 11, 2), m = digitos(t + 14, 2), s = digitos(t + 17, 2);
            hora = h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 59;
        }
        if (hora && t[4] == '-' && t[7] == '-') {
            const int a = digitos(t, 4), m = digitos(t + 5, 2), d = digitos(t + 8, 2);
            const QDate dia = a >= 1 && m >= 0 && d >= 0 ? QDate(a, m, d) : QDate();
            const qint64 k = sqlite3_column_int64(st, dias);
            if (dia.isValid() && k >= 0 && k <= 3650000) {
                const QDate r = dia.addDays(-k);
                if (r.isValid() && r.year() >= 1)
                    return r;
            }
        }
    }
    if (!m_motor)
        m_motor = std::make_unique<db::Statement>(m_c.prepare(QStringLiteral("SELECT date(?1, '-' || ?2 || ' days')")));
    sqlite3_stmt* m = m_motor->raw();
    sqlite3_reset(m);
    sqlite3_bind_value(m, 1, sqlite3_column_value(st, fecha));
    sqlite3_bind_value(m, 2, sqlite3_column_value(st, dias));
    const QDate r = sqlite3_step(m) == SQLITE_ROW ? Fecha(m, 0) : QDate();
    sqlite3_reset(m);
    return r;
}

}  // namespace LecturaInforme
