/*
 * Copies one column of a statement's current row into a typed property. Each public overload first
 * takes a snapshot of the column (name, value, type number), then the private overload for the
 * target type applies the rules for nulls and conversions. Both numeric targets share one
 * conversion step, which returns nothing when the property must keep its value. Values that do not
 * fit are reported to the handler and loading goes on, so a caller gets no sign of failure from
 * the call itself.
 */
#include "basFuncionesCarga.h"

#include "core/ControlErrores.h"
#include "core/basFunciones.h"
#include "core/db/DaoConstants.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"

#include <cmath>
#include <optional>

namespace basFunciones {

namespace {

// One column of the current row as the loading rules see it.
struct Campo {
    QString Name;
    QVariant Value;
    int Type = 0;  // the DAO type number
};

// Yes/no is in neither this list nor the text one, so the callers test dbBoolean separately.
bool esNumero(int tipo)
{
    switch (tipo) {
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
    case dao::dbCurrency:
    case dao::dbSingle:
    case dao::dbDouble:
    case 16: case 19: case 20: case 21:
        return true;
    default:
        return false;
    }
}

bool esTexto(int tipo)
{
    switch (tipo) {
    case dao::dbDate:
    case dao::dbText:
    case dao::dbMemo:
    case dao::dbGUID:
    case 17: case 18: case 22: case 23: case 72: case 202:
        return true;
    default:
        return false;
    }
}

// Midnight is read as "no time of day": 5 March 2020 at 00:00 gives 05/03/2020, at 14:30 it gives
// 05/03/2020 14:30:00. A value that cannot be read as a date comes back as its own text.
QString textoDeFecha(const QVariant& v)
{
    const QDateTime dt = db::toDateTime(v);
    if (!dt.isValid())
        return v.toString();
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(basFunciones::kFormatoFechaCorta);
    return dt.toString(basFunciones::kFormatoFechaCorta + QStringLiteral(" HH:mm:ss"));
}

// A value the property cannot hold: the handler is told (it answers 5 for a
// type mismatch) and the property keeps its value.
void noCabe(const Campo& f)
{
    ControlErrores::ManejoErrores(ControlErrores::Err::TiposNoCoinciden,
                                  QStringLiteral("No coinciden los tipos: %1").arg(f.Name),
                                  QStringLiteral("CargarPropiedad"), QStringLiteral("basFunciones"));
}

// The number a numeric property takes from the field; nothing when the
// property keeps its value (a mismatch has gone to the handler).
std::optional<double> numeroDe(const Campo& f)
{
    const int tipo = f.Type;
    // True becomes -1, the stored form of yes, and not the 1 that a plain conversion would give. A
    // null yes/no leaves the property alone.
    if (tipo == dao::dbBoolean) {
        if (f.Value.isNull())
            return std::nullopt;
        return f.Value.toBool() ? -1.0 : 0.0;
    }
    if (!esNumero(tipo) && !esTexto(tipo))
        return std::nullopt;
    // Null depends on the column: a numeric one loads -1, while a null text or date has no number
    // to offer and is reported as a mismatch.
    if (f.Value.isNull()) {
        if (esNumero(tipo))
            return -1.0;
        noCabe(f);
        return std::nullopt;
    }
    bool ok = false;
    // A text column is accepted when its content converts, so "12" loads 12 and "abc" is reported.
    const double d = f.Value.toDouble(&ok);
    if (!ok) {
        noCabe(f);
        return std::nullopt;
    }
    return d;
}

Campo campoDe(const db::Statement& st, int col)
{
    Campo f;
    f.Name = st.columnName(col);
    f.Value = st.value(col);
    db::ColumnType tipo = st.columnType(col);
    // An expression has no declared type, so the value's own type decides. With a null value there
    // is nothing to go by and the kind stays Unknown.
    if (tipo == db::ColumnType::Unknown && !f.Value.isNull()) {
        switch (f.Value.typeId()) {
        case QMetaType::LongLong: tipo = db::ColumnType::Integer; break;
        case QMetaType::Double: tipo = db::ColumnType::Real; break;
        case QMetaType::QByteArray: tipo = db::ColumnType::Blob; break;
        default: tipo = db::ColumnType::Text; break;
        }
    }
    f.Type = dao::typeOf(tipo);
    return f;
}

// Declared ahead because the public overloads below call them before their definitions.
void cargar(const Campo& f, qint32& destino);
void cargar(const Campo& f, double& destino);
void cargar(const Campo& f, bool& destino);
void cargar(const Campo& f, QString& destino);

}  // namespace

void CargarPropiedad(const db::Statement& st, int col, qint32& destino)
{
    cargar(campoDe(st, col), destino);
}

void CargarPropiedad(const db::Statement& st, int col, double& destino)
{
    cargar(campoDe(st, col), destino);
}

void CargarPropiedad(const db::Statement& st, int col, bool& destino)
{
    cargar(campoDe(st, col), destino);
}

void CargarPropiedad(const db::Statement& st, int col, QString& destino)
{
    cargar(campoDe(st, col), destino);
}

namespace {

void cargar(const Campo& f, qint32& destino)
{
    const std::optional<double> d = numeroDe(f);
    if (!d)
        return;
    // The range is tested before the cast, since converting a double outside the range of qint32
    // is undefined. Rounding then takes 2.5 to 2 and 3.5 to 4.
    if (*d > 2147483647.0 || *d < -2147483648.0) {
        noCabe(f);
        return;
    }
    destino = static_cast<qint32>(std::nearbyint(*d));  // ties to even, as the engine converts
}

void cargar(const Campo& f, double& destino)
{
    if (const std::optional<double> d = numeroDe(f))
        destino = *d;
}

void cargar(const Campo& f, bool& destino)
{
    if (f.Value.isNull())
        return;
    const int tipo = f.Type;
    if (tipo == dao::dbBoolean || esNumero(tipo)) {
        destino = f.Value.toDouble() != 0;
        return;
    }
    // Every other non-null kind is reported here, even one in neither list, which the number and
    // text targets pass over silently.
    noCabe(f);
}

void cargar(const Campo& f, QString& destino)
{
    const int tipo = f.Type;
    // A null number becomes the text "-1" and a null text or date clears the property. A null
    // yes/no, or a kind in neither list, leaves it unchanged.
    if (f.Value.isNull()) {
        if (esNumero(tipo))
            destino = QStringLiteral("-1");
        else if (esTexto(tipo))
            destino.clear();
        return;
    }
    if (tipo != dao::dbBoolean && !esNumero(tipo) && !esTexto(tipo))
        return;  // a picture or another kind without a rule
    const int valor = f.Value.typeId();
    // The value's type is tested as well as the column's, because an undeclared expression holding
    // a date is classed as text by campoDe.
    if (tipo == dao::dbDate || valor == QMetaType::QDate || valor == QMetaType::QDateTime) {
        destino = textoDeFecha(f.Value);
        return;
    }
    if (tipo == dao::dbBoolean) {
        destino = f.Value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        return;
    }
    destino = f.Value.toString();
}

}  // namespace

}  // namespace basFunciones
