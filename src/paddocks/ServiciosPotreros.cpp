/*
 * Lists the sires a service may name and records one service for a whole selection of females.
 * Registrar first validates a copy of the dialog's values, then works out with a single query who
 * still needs the service and who must be marked empty, and only then starts writing. For each
 * female the empty check, the service and the semen movement follow in that order, the last one
 * needing the service's identifier. The commit comes after the last female, so leaving the loop
 * early keeps nothing.
 */
#include "paddocks/ServiciosPotreros.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/KeyTable.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "inventory/CSemenSalida.h"
#include "inventory/basKardexSemen.h"
#include "records/CCalorServicio.h"
#include "records/CPalpacion.h"
#include "records/RegistroComun.h"

#include <QHash>
#include <QSet>

namespace ServiciosPotreros {

namespace {
// The dialog's values, as a new service of no animal yet.
void copiar(const CCalorServicio& de, CCalorServicio& a)
{
    a.IDToro = de.IDToro;
    a.IDEmpleado = de.IDEmpleado;
    a.Fecha = de.Fecha;
    a.FechaFinPeriodoMonta = de.FechaFinPeriodoMonta;
    a.Observaciones = de.Observaciones;
    a.EsServicio = de.EsServicio;
    a.EsEstacional = de.EsEstacional;
    a.IDTipoServicio = de.IDTipoServicio;
}
}  // namespace

// Flags are stored as 0 and -1, so the conditions compare with -1 for true.
QList<QPair<qint64, QString>> Reproductores(db::Connection& c, int tipo, const QDate& dia)
{
    QString condicion = QStringLiteral("Sexo = 0 AND Rep = -1");
    QVariantList p;
    if (tipo == 2 || tipo == 5) {
        condicion += QStringLiteral(" AND EsPajilla = -1");
    } else if (tipo == 1 || tipo == 6) {
        // The entry date is cut to its first ten characters because a stored time would make the
        // text sort after the bare day and leave out a sire that entered on that very day.
        condicion += QStringLiteral(" AND Presente = -1 AND substr(FechaIngresoGranja, 1, 10) <= ? AND EsPajilla = 0");
        p << db::dateText(dia);
    }
    QList<QPair<qint64, QString>> r;
    db::Statement st = c.prepare(QStringLiteral("SELECT DISTINCT IDAnimal, Nombre FROM Animales WHERE ") + condicion
                                 + QStringLiteral(" ORDER BY Nombre"));
    st.bindAll(p);
    while (st.next())
        r.append({st.value(0).toLongLong(), st.value(1).toString()});
    return r;
}

Resultado Registrar(db::Connection& c, const CCalorServicio& servicio, const QList<qint32>& animales, const Salida& salida)
{
    Resultado r;
    r.animales = animales;
    // The check runs on a scratch copy, so the caller's service stays untouched and a refusal
    // returns before any write.
    CCalorServicio prueba(c);
    copiar(servicio, prueba);
    r.error = prueba.ValidarServicio(true);
    if (!r.error.isEmpty())
        return r;
    const auto dia = registro::LeerFecha(servicio.Fecha);
    if (!dia) {
        r.error = QStringLiteral("Fecha de servicio inválida.");
        return r;
    }

    // What each female needs, read once for the whole selection.
    QList<qint64> claves;
    for (qint32 a : animales)
        claves << a;
    // The selection is joined as a table of keys, which spares a query per animal and lets the
    // query itself drop the males.
    const QString tabla = db::fillKeyTable(c, QStringLiteral("SeleccionServicios"), claves);
    // Females of the selection without a service that day; vaciar holds those among them that also
    // need an empty check first.
    QSet<qint32> hembrasSinServicio;
    QSet<qint32> vaciar;
    {
        db::Statement st = c.prepare(
            QStringLiteral("SELECT a.IDAnimal, "
                           "(SELECT 1 FROM CaloresServicios s WHERE s.IDAnimal = a.IDAnimal AND s.Fecha >= ?1 AND s.Fecha < ?2), "
                           "(SELECT p.FechaPartoEsperado FROM Palpaciones p WHERE p.IDAnimal = a.IDAnimal AND p.Fecha < ?1 "
                           " AND p.FechaPartoEsperado IS NOT NULL ORDER BY p.Fecha DESC LIMIT 1) "
                           "FROM Animales a INNER JOIN %1 k ON k.id = a.IDAnimal WHERE a.Sexo = -1")
                .arg(tabla));
        // The range takes in the day's start and stops short of the next day's, so a service at
        // any hour of the day is found.
        st.bind(1, *dia);
        st.bind(2, registro::DiaSiguiente(*dia));
        while (st.next()) {
            if (!st.value(1).isNull())
                continue;  // served that day already: her row stays as it is
            const qint32 id = st.value(0).toInt();
            hembrasSinServicio.insert(id);
            const QDate esperado = db::toDateTime(st.value(2)).date();
            // Strictly before: a female expected five days after the service gets the empty check,
            // one expected on the service day does not. Without an expected date there is nothing
            // to close.
            if (esperado.isValid() && *dia < esperado)
                vaciar.insert(id);
        }
    }

    // The kardex login is asked once for the batch, at its first straw.
    basKardexSemen::ReiniciarLoginKardex();
    int servicios = 0;
    int vacias = 0;
    db::Transaction t(c.shared_from_this());
    // Walks the selection rather than the set, whose order is arbitrary, so services are written
    // in the order the animals were chosen.
    for (qint32 a : animales) {
        if (!hembrasSinServicio.contains(a))
            continue;
        // Added even beside a check she already has that day.
        if (vaciar.contains(a) && CPalpacion::RegistrarVacia(c, a, *dia, false))
            ++vacias;
        CCalorServicio s(c);
        copiar(servicio, s);
        s.IDAnimal = a;
        // The service's own trap has told its failure already; the
        // selection is undone with it.
        if (!s.Guardar(true, false)) {
            r.avisado = true;
            r.error = s.Error.isEmpty() ? QStringLiteral("No se pudo guardar el servicio.") : s.Error;
            return r;
        }
        // The semen movement is tied to the service by this identifier, so a service without one
        // stops the batch.
        if (s.GuidCalorServicio.isEmpty())
            throw db::Error(3000, QStringLiteral("No se pudo guardar el servicio."));
        CSemenSalida pajilla(c);
        QString guid = s.GuidCalorServicio;
        if (!pajilla.ActualizarInsumoSemen(servicio.IDToro, *dia, salida.empleado, salida.motivoSalida,
                                           salida.cuentaKardex, guid)) {
            r.avisado = true;
            r.error = pajilla.Error().isEmpty() ? QStringLiteral("No se pudo registrar la salida de semen.")
                                                : pajilla.Error();
            return r;
        }
        ++servicios;
    }
    t.commit();
    // Filled in only after the commit, so a failed batch reports 0 for both counts.
    r.servicios = servicios;
    r.vacias = vacias;
    return r;
}

}  // namespace ServiciosPotreros
