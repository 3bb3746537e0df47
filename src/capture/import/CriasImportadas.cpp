#include "capture/import/CriasImportadas.h"

#include "core/basFunciones.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "entry/GuardarEntradaCria.h"
#include "records/CPesaje.h"

namespace importacion {

namespace {
constexpr int kVentanaServicio = 165;
constexpr int kMortinato = 4;  // the stillborn state of the birth path

// The import's routine that writes each step of the newborn: the animal row
// and what it is made of, the entry with the paddock stay, the calving-0
// row. The breed composition has its own trap; a failure it lets through is
// the offspring's.
QString rutinaDelPaso(int paso)
{
    switch (paso) {
    case 11:
        return QStringLiteral("CreaParto0");
    case 12:
    case 13:
        return QStringLiteral("RegistraEntrada");
    case 14:
        return {};
    default:
        return QStringLiteral("CreaCria");
    }
}

// Answered other than retry: the offspring is given up whole, since going
// on would leave a lamb without its entry, paddock stay or calving row.
struct CriaDejada {};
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
    const QString kCreaCria = QStringLiteral("CreaCria");
    const QString kModulo = QStringLiteral("frmCargaParto");
    // Trailing blanks only: a tab or a no-break space is a name.
    if (basFunciones::RTrim(nombre).isEmpty()) {
        if (nacimiento.isValid()
            && !AtraparErrores(kCreaCria, kModulo,
                               [&] { GuardarEntradaCria::CrearCurativaParto(c, kMortinato, madre, nacimiento); })
            && limpia)
            *limpia = false;
        return 0;
    }
    QString nombreFinal = nombre;
    // Taken as the farm compares names: in any letter case (a second "ana"
    // beside "Ana" would be the same name to every look-up).
    qint64 tomados = 0;
    if (!AtraparErrores(kCreaCria, kModulo, [&] {
            tomados = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Nombre = ?"), {nombre}).toLongLong();
        })) {
        if (limpia)
            *limpia = false;
        return 0;
    }
    if (tomados > 0) {
        nombreFinal = nombre + QStringLiteral("++");
        log.agregar(QStringLiteral("Identificacion repetida. El animal ") + nombre + QStringLiteral(" se creó con el nombre ") +
                    nombreFinal);
    }
    long dam = madre;
    long sire = padre > 0 ? padre : -1;
    // The import leaves a newborn without breed when none can be computed
    // and says nothing of it: no box during a run, no line either.
    const CAnimal::PasoCria pasos = [](int paso, const std::function<void()>& sentencia) {
        const QString rutina = rutinaDelPaso(paso);
        if (rutina.isEmpty())
            return sentencia();
        if (!AtraparErrores(rutina, QStringLiteral("frmCargaParto"), sentencia))
            throw CriaDejada{};
    };
    long id = 0;
    try {
        // The offspring's own savepoint: given up, none of its rows stay.
        db::Transaction t(c.shared_from_this());
        id = GuardarEntradaCria::CrearFichaAnimal(c, nombreFinal, hembra ? -1 : 0, nacimiento, dam, sire, 1,
                                                  padre > 0 ? padre : -1, [](const QString&) {},
                                                  CAnimal::ReglaCria::Importacion(), pasos);
        t.commit();
    } catch (const CriaDejada&) {
        if (limpia)
            *limpia = false;
        return 0;
    }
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
