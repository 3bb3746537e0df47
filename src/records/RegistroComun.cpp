/*
 * Gives the record classes their date conversions, rounding and trapped reads. Date texts are
 * parsed in one place, and from there become a QDate, the zero date or a null bound value. Reads
 * go through Lectura, which picks its own connection or the open farm's at the moment of use, runs
 * the query inside Atrapar and counts the steps that did not run.
 */
#include "records/RegistroComun.h"

#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/LectorFecha.h"
#include "core/Reloj.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"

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
    const auto f = LectorFecha::Momento(texto);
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
    // The zero date is a valid QDate, so it is bound as 30 December 1899 and not as null;
    // TextoFecha, by contrast, turns it into empty text.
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
    // As the pattern writes it: a half as the figure reads goes away from zero
    // (23.455, held as 23.45499.., gives 23.46), and a loss that rounds to
    // nothing is written without a sign.
    const double r = db::redondeoComoSeLee(v, decimales);
    // Negative zero also equals 0, so this test is what drops its sign.
    return QString::number(r == 0 ? 0.0 : r, 'f', decimales);
}


std::shared_ptr<db::Connection> ConexionFinca()
{
    if (auto c = FarmHandles::farmConnection())
        return c;
    throw db::Error(ControlErrores::Err::ObjetoNoEstablecido,
                    QStringLiteral("La variable de objeto no está establecida: no hay base de datos."));
}

QVariant Escalar(db::Connection& c, const QString& sql, const QVariantList& params, const QString& procedimiento,
                 const QString& modulo)
{
    QVariant v;
    Atrapar(procedimiento, modulo, [&] { v = c.scalar(sql, params); });
    return v;
}

// shared_from_this needs a connection already held by a shared_ptr; the object then keeps it alive
// as a co-owner.
Lectura::Lectura(db::Connection& c) : m_c(c.shared_from_this()) {}

std::shared_ptr<db::Connection> Lectura::compartida() const
{
    return m_c ? m_c : ConexionFinca();
}

db::Connection& Lectura::conexion() const
{
    // The pointer from compartida() is released on return, so the reference lasts no longer than
    // another owner holds the connection. Callers that must keep it take compartida() instead.
    return *compartida();
}

bool Lectura::Fila(const QString& procedimiento, const QString& modulo, const QString& sql, const QVariantList& params,
                   const std::function<void(const db::Statement&)>& cargar, int numeroPaso) const
{
    // The callback runs inside the trap too, so an error it throws counts as a failed read.
    return Leer(
        procedimiento, modulo,
        [&](db::Connection& c) {
            db::Statement st = c.prepare(sql);
            st.bindAll(params);
            if (st.next())
                cargar(st);
        },
        numeroPaso);
}

bool Lectura::Filas(const QString& procedimiento, const QString& modulo, const QString& sql, const QVariantList& params,
                    const std::function<void(const db::Statement&)>& cargar) const
{
    // A failure midway leaves the rows already handed over with the caller, and a step run again
    // starts from the first row, so a callback that appends can meet the same row twice.
    return Leer(procedimiento, modulo, [&](db::Connection& c) {
        db::Statement st = c.prepare(sql);
        st.bindAll(params);
        while (st.next())
            cargar(st);
    });
}

QVariant Lectura::Escalar(const QString& sql, const QVariantList& params, const QString& procedimiento,
                          const QString& modulo) const
{
    QVariant v;
    Leer(procedimiento, modulo, [&](db::Connection& c) { v = c.scalar(sql, params); });
    return v;
}

}  // namespace registro
