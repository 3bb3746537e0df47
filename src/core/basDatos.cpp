// The database procedures of basDatos, on the open farm.

#include "basDatos.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/CTransferenciaEmbriones.h"
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"
#include "core/CatalogoAjustes.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"

#include <array>
#include <cmath>

namespace basDatos {

namespace {

const QString kModulo = QStringLiteral("basDatos");

// Static inside the function, so it is built on first use; an empty string means no address has
// been loaded yet.
QString& urlMultifinca()
{
    static QString url;
    return url;
}

std::shared_ptr<db::Connection> conexionAdo()
{
    auto c = FarmHandles::farmConnection();
    return c ? c : basFunciones::ConexionFinca();
}

// Gives the stored speed, or writes the default back and returns it when the value counts as
// missing. Empty and "0" do so under either rule; "-5" is kept under VaciaOCero and replaced
// otherwise. Text that is no number throws before the write, so it is left as stored.
long leerVelocidad(const ajustes::Ajuste& nombre, VelocidadFaltante regla)
{
    const long kPorDefecto = nombre.defecto().toLong();
    auto c = conexionAdo();
    const QString guardado = CParametrosVarios::Texto(*c, nombre);
    const QString texto = guardado.trimmed();
    long velocidad = 0;
    // Only an empty value is none; blanks alone are a value that is no number.
    if (!guardado.isEmpty()) {
        bool ok = !texto.isEmpty();
        const double v = ok ? texto.toDouble(&ok) : 0.0;
        // A whole number as the port takes it: halves to the even neighbour.
        velocidad = long(std::nearbyint(v));
        if (!ok)
            throw db::Error(ControlErrores::Err::TiposNoCoinciden,
                            QStringLiteral("No coinciden los tipos de datos: la velocidad \"%1\" no es un número.").arg(guardado));
    }
    if (velocidad > 0 || (regla == VelocidadFaltante::VaciaOCero && velocidad != 0))
        return velocidad;
    CParametrosVarios::Escribir(*c, nombre, QString::number(kPorDefecto));
    return kPorDefecto;
}

}  // namespace

QDate CalculaFechaParto(const QDate& fecha, int dias)
{
    QDate resultado;
    AtraparErrores(QStringLiteral("CalculaFechaParto"), kModulo, [&] {
        const auto gestacion = CParametrosVarios::DiasGestacion(*basFunciones::ConexionFinca());
        if (!gestacion)
            throw db::Error(ControlErrores::Err::TiposNoCoinciden,
                            QStringLiteral("No coinciden los tipos de datos: los días de gestación no son un número."));
        // With 283.5 days stored and dias 90, llround gives 284 (halves away from zero, unlike the
        // speeds above) and 194 days are added. If an error comes first, resultado stays the null
        // date.
        resultado = fecha.addDays(std::llround(*gestacion) - dias);
    });
    return resultado;
}

long LeerVelocidadSensor(VelocidadFaltante regla) { return leerVelocidad(ajustes::finca::VelocidadSensor, regla); }
long LeerVelocidadBascula(VelocidadFaltante regla) { return leerVelocidad(ajustes::finca::VelocidadBascula, regla); }

QString ContarAnimalesEnFinca()
{
    const QDate hoy = Reloj::Hoy();
    // An animal that leaves today still counts, since only exits before today exclude it. substr
    // keeps the day part of each stamp: with its time left on, an entry made today would sort
    // after today's bare date and be missed.
    const QVariant n = conexionAdo()->scalar(
        QStringLiteral("SELECT COUNT(*) FROM Animales a WHERE IFNULL(a.EsPajilla, 0) = 0 "
                       "AND EXISTS (SELECT 1 FROM EntradaAnimales e WHERE e.IDAnimal = a.IDAnimal AND substr(e.Fecha, 1, 10) <= ?) "
                       "AND NOT EXISTS (SELECT 1 FROM SalidaAnimales s WHERE s.IDAnimal = a.IDAnimal AND substr(s.Fecha, 1, 10) < ?)"),
        {hoy, hoy});
    return QString::number(n.toLongLong());
}

void CargarURLMultifinca()
{
    const QString porDefecto =
        ajustes::Texto(ajustes::programa::MultifincaURLPorDefecto);
    QString url;
    AtraparErrores(QStringLiteral("CargarURLMultifinca"), kModulo, [&] {
        db::OpenOptions lectura;
        lectura.access = db::Access::ReadOnly;
        auto c = db::Connection::open(AppPaths::templateFarmFile(), FarmHandles::farmKey(), lectura);
        url = CParametrosVarios::URLMultifinca(*c);
        c->close();
    });
    // Assigned after the guarded read, so a template that fails to open or holds no address still
    // leaves the default here.
    urlMultifinca() = url.isEmpty() ? porDefecto : url;
}

QString URLMultifinca()
{
    if (urlMultifinca().isEmpty())
        CargarURLMultifinca();
    return urlMultifinca();
}

bool EliminarTransferenciaEmbrion(long idAnimal)
{
    std::shared_ptr<db::Connection> c;
    // This guard covers only getting the connection, which must exist before it is dereferenced
    // below; the deletion itself runs outside it and its own answer is returned.
    if (!AtraparErrores(QStringLiteral("EliminarTransferenciaEmbrion"), kModulo,
                        [&] { c = basFunciones::ConexionFinca(); }))
        return false;
    return CTransferenciaEmbriones(*c).EliminarDeAnimal(idAnimal);
}

}  // namespace basDatos
