/*
 * Turns the date, flag and weight cells of a statement into plain values, reading the common ISO
 * text directly and leaving other forms to the general parser or to the SQL engine. Fecha and
 * SegundosDelDia split a cell into day and seconds, which HorasDePartos and DiasDesdeParto combine
 * into fractional days. DiaEntre builds a date filter with its bound values, PesajesEnOrden sorts
 * weighings in memory, and DiasAntes subtracts days. Each shortcut must give the engine's own
 * answer, so a value outside its checks is passed on, not approximated.
 */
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

namespace LecturaInforme {

namespace {
// Gives -1 as soon as one byte is no digit, so "05" is 5 and "1a" is -1. The caller must make sure
// that `n` bytes can be read.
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

QDate FechaDeTexto(const char* texto, int n)
{
    const auto* t = reinterpret_cast<const unsigned char*>(texto);
    // The length test comes first because the dashes and digits are read by fixed position.
    // Whatever follows the tenth byte is ignored. "2024-02-30" has the right shape and returns an
    // invalid QDate from here, without reaching the general parser.
    if (n >= 10 && t[4] == '-' && t[7] == '-') {
        const int a = digitos(t, 4), m = digitos(t + 5, 2), d = digitos(t + 8, 2);
        if (a >= 0 && m >= 0 && d >= 0)
            return QDate(a, m, d);
    }
    return db::parseDateTime(QString::fromUtf8(texto, n)).date();
}

QDate FechaDeNumero(double serie) { return db::toDateTime(QVariant(serie)).date(); }

QDate Fecha(const db::Statement& st, int columna)
{
    switch (st.cellType(columna)) {
    case db::CellType::Null:
        return QDate();
    case db::CellType::Text: {
        const QByteArrayView t = st.utf8(columna);
        return FechaDeTexto(t.data(), int(t.size()));
    }
    default:
        return FechaDeNumero(st.real(columna));
    }
}

int SegundosDelDia(const db::Statement& st, int columna)
{
    const db::CellType tipo = st.cellType(columna);
    // Ten bytes hold just the date, so such a text has no time to parse.
    if (tipo == db::CellType::Null || (tipo == db::CellType::Text && st.utf8(columna).size() <= 10))
        return 0;
    const QDateTime dt = db::toDateTime(st.value(columna));
    return dt.isValid() ? dt.time().msecsSinceStartOfDay() / 1000 : 0;
}

HorasPartos HorasDePartos(db::Connection& c)
{
    HorasPartos r;
    db::Statement st = c.prepare(QStringLiteral("SELECT IDAnimal, Fecha FROM Partos WHERE Fecha IS NOT NULL "
                                                "AND (typeof(Fecha) <> 'text' OR length(Fecha) > 10)"));
    while (st.next()) {
        const QDate dia = Fecha(st, 1);
        const int s = SegundosDelDia(st, 1);
        if (!dia.isValid() || s == 0)
            continue;
        // A new key starts at 0 and the larger value stays: calvings at 08:00 and 14:00 on one day
        // leave 50400. Midnight is skipped above, so a missing key means no time of day.
        int& h = r[{st.int32(0), dia.toJulianDay()}];
        h = std::max(h, s);
    }
    return r;
}

double DiasDesdeParto(const HorasPartos& horas, qint32 id, const QDate& parto, const QDate& dia, int segundos)
{
    // A calving on 1 March at 18:00 and a recording on 11 March at 06:00 give 10 + (21600 - 64800)
    // / 86400 = 9.5 days.
    const auto h = horas.find({id, parto.toJulianDay()});
    return double(parto.daysTo(dia)) + (segundos - (h == horas.end() ? 0 : h->second)) / 86400.0;
}

int SiNo(const db::Statement& st, int columna)
{
    if (st.isNull(columna))
        return -1;
    return st.int64(columna) != 0 ? 1 : 0;
}

DiasEntre DiaEntre(const QString& columna, const QDate& desde, const QDate& hasta, int primero)
{
    // Numeric affinity turns a bound like '0' into the number 0: the outer
    // bounds are texts no number reads.
    const QString p = QStringLiteral("?%1");
    DiasEntre r;
    // The parentheses around the three ranges matter, since AND binds tighter than OR: without
    // them date() would judge the last range alone.
    r.sql = QStringLiteral("(%1 < '0-' OR %1 >= %4 AND %1 < %5 OR %1 >= ':') AND date(%1) BETWEEN %2 AND %3")
                .arg(columna, p.arg(primero), p.arg(primero + 1), p.arg(primero + 2), p.arg(primero + 3));
    const QDate milenio(2000, 1, 1);
    // Seven days of margin on both sides: a period from 3 to 20 January 2000 counts as near, and
    // both bounds then open to take every text that starts with a digit.
    const bool cercaMilenio = desde <= milenio.addDays(7) && hasta >= milenio.addDays(-7);
    // A day outside the years 0 to 9999 has no ISO text: the range runs to the end.
    const QString inicio = cercaMilenio ? QString() : desde.addDays(-7).toString(Qt::ISODate);
    // Eight days, not seven, because this bound is left out of the range: for 1 to 10 March 2024
    // the texts run from "2024-02-23" up to, but not including, "2024-03-18".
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
    // The date text is kept inside the row, with its length in `largo` since it has no terminator,
    // so that it can be compared byte by byte after the statement has moved on.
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
        while (st.next()) {
            using db::CellType;
            const CellType tipoPeso = st.cellType(2);
            // Whole weights beyond 2^53 are turned away because a double can't hold them all
            // exactly, and two different ones could compare as equal.
            if (st.cellType(0) != CellType::Integer || st.cellType(1) != CellType::Text ||
                tipoPeso == CellType::Text || tipoPeso == CellType::Blob ||
                (tipoPeso == CellType::Integer && std::llabs(st.int64(2)) > (qint64(1) << 53)))
                return std::nullopt;
            const QByteArrayView fecha = st.utf8(1);
            if (fecha.size() > 24)
                return std::nullopt;
            Fila x{st.int64(0), {}, quint8(fecha.size()), tipoPeso != CellType::Null, st.real(2), st.int64(3),
                   FechaDeTexto(fecha.data(), int(fecha.size()))};
            std::memcpy(x.fecha.data(), fecha.data(), size_t(fecha.size()));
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
        // With equal leading bytes the shorter text goes first: "2024-03-10" before "2024-03-10
        // 08:00:00".
        if (a.largo != b.largo)
            return a.largo < b.largo;
        // A null weight before any number.
        if (a.conPeso != b.conPeso)
            return !a.conPeso;
        if (a.conPeso && a.peso != b.peso)
            return a.peso < b.peso;
        // The rowid settles the remaining ties, so the result doesn't depend on std::sort, which
        // is not stable.
        return a.fila < b.fila;
    });
    std::vector<PesajeLeido> r;
    r.reserve(filas.size());
    for (const Fila& x : filas)
        r.push_back({x.animal, x.dia, x.conPeso ? std::optional(x.peso) : std::nullopt});
    return r;
}

DiasAntes::DiasAntes(db::Connection& c) : m_c(c) {}
// Defined here because the unique_ptr needs the complete db::Statement, which the header only
// declares.
DiasAntes::~DiasAntes() = default;

QDate DiasAntes::operator()(const db::Statement& st, int fecha, int dias)
{
    if (st.cellType(fecha) == db::CellType::Text && st.cellType(dias) == db::CellType::Integer) {
        const QByteArrayView texto = st.utf8(fecha);
        const auto* t = reinterpret_cast<const unsigned char*>(texto.data());
        const qsizetype n = texto.size();
        // Here `hora` means that the time part is acceptable: absent, or a valid "hh:mm:ss" after
        // a space. Other shapes, such as one with a "T", go to the engine.
        bool hora = n == 10;
        if (n == 19 && t[10] == ' ' && t[13] == ':' && t[16] == ':') {
            const int h = digitos(t + 11, 2), m = digitos(t + 14, 2), s = digitos(t + 17, 2);
            hora = h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 59;
        }
        if (hora && t[4] == '-' && t[7] == '-') {
            const int a = digitos(t, 4), m = digitos(t + 5, 2), d = digitos(t + 8, 2);
            const QDate dia = a >= 1 && m >= 0 && d >= 0 ? QDate(a, m, d) : QDate();
            const qint64 k = st.int64(dias);
            // "2024-03-10" less 10 gives 2024-02-29 here. A negative count is left to the engine,
            // which sees it as '--5 days'.
            if (dia.isValid() && k >= 0 && k <= 3650000) {
                const QDate r = dia.addDays(-k);
                if (r.isValid() && r.year() >= 1)
                    return r;
            }
        }
    }
    // Prepared at the first value that needs it, then reused for later rows.
    if (!m_motor)
        m_motor = std::make_unique<db::Statement>(m_c.prepare(QStringLiteral("SELECT date(?1, '-' || ?2 || ' days')")));
    db::Statement& m = *m_motor;
    // SQLite takes new bindings only on a reset statement. The rewind after the read ends the
    // query again, and so must come after Fecha has taken the day.
    m.rewind();
    m.bindCell(1, st, fecha);
    m.bindCell(2, st, dias);
    const QDate r = m.next() ? Fecha(m, 0) : QDate();
    m.rewind();
    return r;
}

}  // namespace LecturaInforme
