#include "records/RegistroComun.h"

#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFunciones.h"
#include "core/db/AdoConnection.h"
#include "core/db/Connection.h"
#include "core/db/DaoConstants.h"
#include "core/db/DaoDatabase.h"

#include <cmath>

namespace registro {

QDate FechaCero()
{
    return QDate(1899, 12, 30);
}

bool EsFechaCero(const QDate& d)
{
    return !d.isValid() || d == FechaCero();
}

std::optional<QDate> LeerFecha(const QString& texto)
{
    const auto f = basFunciones::LeerFecha(texto);
    if (!f)
        return std::nullopt;
    return f->date();
}

QDate FechaDe(const QString& texto)
{
    const auto f = LeerFecha(texto);
    return f ? *f : FechaCero();
}

QString TextoFecha(const QDate& d)
{
    if (EsFechaCero(d))
        return {};
    return d.toString(basFunciones::kFormatoFechaCorta);
}

QVariant ParamFecha(const QString& texto)
{
    const auto f = LeerFecha(texto);
    return f ? QVariant(*f) : QVariant();
}

QVariant ParamFecha(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant DiaSiguiente(const QDate& d)
{
    return d.isValid() ? QVariant(d.addDays(1)) : QVariant();
}

QVariant Ahora()
{
    return Reloj::Ahora();
}

qint64 RedondearPar(double v)
{
    return static_cast<qint64>(std::nearbyint(v));  // the default rounding mode is to nearest, ties to even
}

QString FormatoDecimales(double v, int decimales)
{
    const double escala = std::pow(10.0, decimales);
    // A tiny nudge keeps values like 23.455 (held as 23.45499..) rounding up as typed.
    const double r = std::round(v * escala + (v >= 0 ? 1e-9 : -1e-9)) / escala;
    return QString::number(r, 'f', decimales);
}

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

}  // namespace

void Cargar(const IDataBase::Field& f, qint32& destino)
{
    if (f.isNothing)
        return;
    if (f.Type == dao::dbBoolean) {
        if (!f.Value.isNull())
            destino = f.Value.toBool() ? -1 : 0;
        return;
    }
    if (!esNumero(f.Type) && !esTexto(f.Type))
        return;
    if (f.Value.isNull()) {
        if (esNumero(f.Type))
            destino = -1;
        else
            noCabe(f);
        return;
    }
    bool ok = false;
    const double d = f.Value.toDouble(&ok);
    if (!ok || d > 2147483647.0 || d < -2147483648.0) {
        noCabe(f);
        return;
    }
    destino = static_cast<qint32>(RedondearPar(d));
}

void Cargar(const IDataBase::Field& f, double& destino)
{
    if (f.isNothing)
        return;
    if (f.Type == dao::dbBoolean) {
        if (!f.Value.isNull())
            destino = f.Value.toBool() ? -1 : 0;
        return;
    }
    if (!esNumero(f.Type) && !esTexto(f.Type))
        return;
    if (f.Value.isNull()) {
        if (esNumero(f.Type))
            destino = -1;
        else
            noCabe(f);
        return;
    }
    bool ok = false;
    const double d = f.Value.toDouble(&ok);
    if (!ok) {
        noCabe(f);
        return;
    }
    destino = d;
}

void Cargar(const IDataBase::Field& f, bool& destino)
{
    if (f.isNothing || f.Value.isNull())
        return;
    if (f.Type == dao::dbBoolean || esNumero(f.Type)) {
        destino = f.Value.toDouble() != 0;
        return;
    }
    noCabe(f);
}

void Cargar(const IDataBase::Field& f, QString& destino)
{
    if (f.isNothing)
        return;
    if (f.Value.isNull()) {
        if (esNumero(f.Type))
            destino = QStringLiteral("-1");
        else if (esTexto(f.Type))
            destino.clear();
        return;
    }
    if (f.Type == dao::dbDate) {
        destino = textoDeFecha(f.Value);
        return;
    }
    if (f.Type == dao::dbBoolean) {
        destino = f.Value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        return;
    }
    destino = f.Value.toString();
}

std::shared_ptr<db::Connection> Conexion(const IDataBase* base)
{
    if (base) {
        const auto ref = base->Database();
        // A handle closed under us (the farm was reopened) binds to the open farm.
        if (auto d = std::get_if<std::shared_ptr<dao::Database>>(&ref); d && *d && (*d)->isOpen())
            return (*d)->connection();
        if (auto a = std::get_if<std::shared_ptr<adodb::Connection>>(&ref); a && *a) {
            try {
                return (*a)->connection();
            } catch (const db::Error&) {
            }
        }
    }
    if (auto g = FarmHandles::database())
        return g->connection();
    throw db::Error(ControlErrores::Err::ObjetoNoEstablecido,
                    QStringLiteral("La variable de objeto no está establecida: no hay base de datos."));
}

int Manejar(const db::Error& e, const QString& procedimiento, const QString& modulo, int numeroPaso)
{
    return ControlErrores::ManejoErrores(e.number, e.description, procedimiento, modulo, numeroPaso);
}

QVariant Escalar(const IDataBase* base, const QString& sql, const QVariantList& params, const QString& procedimiento,
                 const QString& modulo)
{
    QVariant v;
    Atrapar(procedimiento, modulo, [&] { v = Conexion(base)->scalar(sql, params); });
    return v;
}

}  // namespace registro
