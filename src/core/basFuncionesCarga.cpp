#include "basFuncionesCarga.h"

#include "core/IDataBase.h"

#include "core/ControlErrores.h"
#include "core/basFunciones.h"
#include "core/db/DaoConstants.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"

#include <cmath>
#include <optional>

namespace basFunciones {

namespace {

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

// ADO numbers a field type differently (7 is a date there, 11 yes/no): the
// rules below go by the DAO number of the same kind of column.
int tipoDao(const IDataBase::Field& f)
{
    if (!f.ado)
        return f.Type;
    switch (f.Type) {
    case 11: return dao::dbBoolean;
    case 16: case 17: return dao::dbByte;
    case 2: return dao::dbInteger;
    case 3: return dao::dbLong;
    case 6: return dao::dbCurrency;
    case 4: return dao::dbSingle;
    case 5: case 14: case 131: return dao::dbDouble;
    case 20: return 16;  // big integer
    case 7: case 133: case 134: case 135: return dao::dbDate;
    case 72: return dao::dbGUID;
    case 8: case 129: case 130: case 200: case 201: case 202: return dao::dbText;
    case 203: return dao::dbMemo;
    default: return 0;  // no rule: the property is left as it is
    }
}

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
void noCabe(const IDataBase::Field& f)
{
    ControlErrores::ManejoErrores(ControlErrores::Err::TiposNoCoinciden,
                                  QStringLiteral("No coinciden los tipos: %1").arg(f.Name),
                                  QStringLiteral("CargarPropiedad"), QStringLiteral("basFunciones"));
}

// The number a numeric property takes from the field; nothing when the
// property keeps its value (a mismatch has gone to the handler).
std::optional<double> numeroDe(const IDataBase::Field& f)
{
    if (f.isNothing)
        return std::nullopt;
    const int tipo = tipoDao(f);
    if (tipo == dao::dbBoolean) {
        if (f.Value.isNull())
            return std::nullopt;
        return f.Value.toBool() ? -1.0 : 0.0;
    }
    if (!esNumero(tipo) && !esTexto(tipo))
        return std::nullopt;
    if (f.Value.isNull()) {
        if (esNumero(tipo))
            return -1.0;
        noCabe(f);
        return std::nullopt;
    }
    bool ok = false;
    const double d = f.Value.toDouble(&ok);
    if (!ok) {
        noCabe(f);
        return std::nullopt;
    }
    return d;
}

IDataBase::Field campoDe(const db::Statement& st, int col)
{
    IDataBase::Field f;
    f.Name = st.columnName(col);
    f.Value = st.value(col);
    db::ColumnType tipo = st.columnType(col);
    if (tipo == db::ColumnType::Unknown && !f.Value.isNull()) {
        switch (f.Value.typeId()) {
        case QMetaType::LongLong: tipo = db::ColumnType::Integer; break;
        case QMetaType::Double: tipo = db::ColumnType::Real; break;
        case QMetaType::QByteArray: tipo = db::ColumnType::Blob; break;
        default: tipo = db::ColumnType::Text; break;
        }
    }
    f.Type = dao::typeOf(tipo);
    f.isNothing = false;
    return f;
}

void cargar(const IDataBase::Field& f, qint32& destino);
void cargar(const IDataBase::Field& f, double& destino);
void cargar(const IDataBase::Field& f, bool& destino);
void cargar(const IDataBase::Field& f, QString& destino);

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

void cargar(const IDataBase::Field& f, qint32& destino)
{
    const std::optional<double> d = numeroDe(f);
    if (!d)
        return;
    if (*d > 2147483647.0 || *d < -2147483648.0) {
        noCabe(f);
        return;
    }
    destino = static_cast<qint32>(std::nearbyint(*d));  // ties to even, as the engine converts
}

void cargar(const IDataBase::Field& f, double& destino)
{
    if (const std::optional<double> d = numeroDe(f))
        destino = *d;
}

void cargar(const IDataBase::Field& f, bool& destino)
{
    if (f.isNothing || f.Value.isNull())
        return;
    const int tipo = tipoDao(f);
    if (tipo == dao::dbBoolean || esNumero(tipo)) {
        destino = f.Value.toDouble() != 0;
        return;
    }
    noCabe(f);
}

void cargar(const IDataBase::Field& f, QString& destino)
{
    if (f.isNothing)
        return;
    const int tipo = tipoDao(f);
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

template <class Campo>
void CargarPropiedad(const Campo& f, qint32& destino)
{
    cargar(f, destino);
}
template <class Campo>
void CargarPropiedad(const Campo& f, double& destino)
{
    cargar(f, destino);
}
template <class Campo>
void CargarPropiedad(const Campo& f, bool& destino)
{
    cargar(f, destino);
}
template <class Campo>
void CargarPropiedad(const Campo& f, QString& destino)
{
    cargar(f, destino);
}

template void CargarPropiedad<IDataBase::Field>(const IDataBase::Field&, qint32&);
template void CargarPropiedad<IDataBase::Field>(const IDataBase::Field&, double&);
template void CargarPropiedad<IDataBase::Field>(const IDataBase::Field&, bool&);
template void CargarPropiedad<IDataBase::Field>(const IDataBase::Field&, QString&);

}  // namespace basFunciones
