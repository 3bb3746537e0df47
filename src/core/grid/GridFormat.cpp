/*
 * Turns a cell's value into its text and decides when two values count as equal. formatValue tries
 * the value as a date, then as a yes/no, then as a number, and falls back to its plain text.
 * asNumber is shared with sameValue, so both read numbers the same way.
 */
#include "core/grid/GridFormat.h"

#include "core/basFunciones.h"
#include "core/db/SqlFunctions.h"

#include <cmath>

namespace GridFormat {

namespace {

bool isDateValue(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::QDate || t == QMetaType::QDateTime;
}

bool asNumber(const QVariant& v, double* out)
{
    // Text is read with "." for decimals, so "1,5" is no number. The words "inf" and "nan" do
    // parse, and isfinite turns them away. On false, out is left untouched.
    switch (v.typeId()) {
    case QMetaType::Bool: *out = v.toBool() ? -1.0 : 0.0; return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: *out = v.toDouble(); return true;
    case QMetaType::QString: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d)) {
            *out = d;
            return true;
        }
        return false;
    }
    default: return false;
    }
}

QString plainNumber(double d)
{
    // A whole number goes through an integer, so 1200.0 shows as "1200". Others keep 15
    // significant digits, which hides binary noise: 0.1 + 0.2 shows as "0.3".
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qlonglong(d));
    return QString::number(d, 'g', 15);
}

}  // namespace

QString formatValue(const QVariant& value, const QString& numberFormat, db::ColumnType type)
{
    if (value.isNull() || !value.isValid())
        return {};
    QDateTime moment;
    if (isDateValue(value))
        moment = db::toDateTime(value);
    else if (type == db::ColumnType::DateTime && value.typeId() == QMetaType::QString)
        moment = db::toDateTime(value);
    if (moment.isValid()) {
        if (!numberFormat.isEmpty())
            return db::formatDateTime(moment.date(), moment.time(), numberFormat);
        const QString day = moment.date().toString(basFunciones::kFormatoFechaCorta);
        // Midnight counts as having no time, so a moment at exactly 00:00:00 shows only its day.
        return moment.time() == QTime(0, 0) ? day : day + moment.time().toString(QStringLiteral(" HH:mm:ss"));
    }
    if (value.typeId() == QMetaType::Bool && numberFormat.isEmpty())
        return value.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    double d = 0;
    const bool numeric = value.typeId() != QMetaType::QString || type == db::ColumnType::Integer
                         || type == db::ColumnType::Real || type == db::ColumnType::Currency
                         || !numberFormat.isEmpty();
    if (numeric && asNumber(value, &d)) {
        if (!numberFormat.isEmpty())
            return db::formatNumber(d, numberFormat);
        // Text without a format is shown as it stands, so "007" keeps its zeros; with a format it
        // is converted first.
        if (value.typeId() != QMetaType::QString)
            return plainNumber(d);
    }
    return value.toString();
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    double x = 0, y = 0;
    // Both sides must read as numbers; otherwise texts are compared. So true equals -1 by number,
    // and also equals the text "TRUE".
    if (asNumber(a, &x) && asNumber(b, &y))
        return x == y;
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

}  // namespace GridFormat
