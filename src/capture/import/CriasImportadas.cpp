#include "capture/import/CriasImportadas.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "entry/GuardarEntradaCria.h"
#include "records/CPesaje.h"

namespace importacion {

namespace {
constexpr int kVentanaServicio = 165;
constexpr int kMortinato = 4;  // the stillborn state of the birth path
}  // namespace

long BuscarPadre(db::Connection& c, long madre, const QDate& nacimiento)
{
    if (!nacimiento.isValid())
        return 0;
    const QString desde = nacimiento.addDays(-kVentanaServicio).toString(QStringLiteral("yyyy-MM-dd"));
    const QString hasta = nacimiento.toString(QStringLiteral("yyyy-MM-dd"));
    auto st = c.prepare(QStringLiteral(
        "SELECT IDToro, substr(Fecha, 1, 10) FROM CaloresServicios WHERE IDAnimal = ? AND EsServicio <> 0 "
        "AND substr(Fecha, 1, 10) > ? AND substr(Fecha, 1, 10) < ? ORDER BY Fecha DESC, rowid LIMIT 1"));
    st.bindAll({qlonglong(madre), desde, hasta});
    if (!st.next())
        return 0;
    const long toro = long(st.value(0).toLongLong());
    const QString servicio = st.value(1).toString();
    // A birth after that service belongs to it: this one has no known sire.
    const qint64 entre = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Partos WHERE IDAnimal = ? "
                                                 "AND substr(Fecha, 1, 10) > ? AND substr(Fecha, 1, 10) < ?"),
                                  {qlonglong(madre), servicio, hasta})
                             .toLongLong();
    return entre > 0 ? 0 : toro;
}

long CreaFichaAnimal(db::Connection& c, const QString& nombre, bool hembra, double peso, const QDate& nacimiento,
                     long madre, long padre, Bitacora& log, bool* limpia)
{
    if (nombre.trimmed().isEmpty()) {
        if (nacimiento.isValid())
            GuardarEntradaCria::CrearCurativaParto(c, kMortinato, madre, nacimiento);
        return 0;
    }
    QString nombreFinal = nombre;
    // Taken as the farm compares names: in any letter case (a second "ana"
    // beside "Ana" would be the same name to every look-up).
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Nombre = ?"), {nombre}).toLongLong() > 0) {
        nombreFinal = nombre + QStringLiteral("++");
        log.agregar(QStringLiteral("Identificacion repetida. El animal ") + nombre + QStringLiteral(" se creó con el nombre ") +
                    nombreFinal);
    }
    long dam = madre;
    long sire = padre > 0 ? padre : -1;
    // The import leaves a newborn without breed when none can be computed
    // and says nothing of it: no box during a run, no line either.
    const long id = GuardarEntradaCria::CrearFichaAnimal(c, nombreFinal, hembra ? -1 : 0, nacimiento, dam, sire, 1,
                                                         padre > 0 ? padre : -1, [](const QString&) {},
                                                         CAnimal::ReglaCria::Importacion());
    if (peso != 0) {
        bool guardado = true;
        const ResultadoPaso r = AtraparErrores(QStringLiteral("RegistraPesaje"), QStringLiteral("frmCargaParto"), [&] {
            guardado = CPesaje::GuardarDelDia(c, qint32(id), nacimiento, peso, CPesaje::PesajeDelDia::Conservar);
        });
        if (!r && limpia)
            *limpia = false;
        else if (r && !guardado)
            log.agregar(QStringLiteral("Se intento registrar un pesaje repetido para la cria ") + nombre +
                        QStringLiteral(" en la fecha ") + nacimiento.toString(QStringLiteral("yyyy-MM-dd")));
    }
    return id;
}

}  // namespace importacion
