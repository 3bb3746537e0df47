/*
 * Loads, validates, saves and deletes the rows of CaloresServicios, and finds the service that
 * matters for a given date. ValidarServicio leaves the days since the earlier service, the
 * pregnancy check it found and an embryo-transfer mark in the object, and Guardar uses them to
 * decide what else to record or delete. Many reads compare the reader's failure count before and
 * after, so that a failed read is not taken for an empty result. The writing methods that take a
 * connection open no transaction here and leave that to their caller.
 */
#include "records/CCalorServicio.h"

#include "core/CTransferenciaEmbriones.h"

#include "core/CParametrosVarios.h"
#include "core/EscritorTabla.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "records/RegistroComun.h"
#include "records/UltimoEvento.h"

#include <algorithm>
#include <cmath>

using namespace registro;

namespace {

const QString kModulo = QStringLiteral("CCalorServicio");
const QString kTabla = QStringLiteral("CaloresServicios");
const QString kColumnas = QStringLiteral(
    "IDAnimal, IDToro, IDEmpleado, Fecha, FechaFinPeriodoMonta, Observaciones, EsServicio, IDTipoServicio, "
    "EsEstacional, Modificado, Creado, GuidCalorServicio");
constexpr int kTablaCaloresServicios = 15;
const QString kNoSeLeyo = QStringLiteral("No se pudo leer la finca para comprobar el servicio.\r\n");
// The female's history could not be read: the service is refused.
const QString kErrorValidando = QStringLiteral("Error validando servicio.\r\n");

// The saving test: on when the text reads as a non-zero number (or "true").
bool encendidoAlGuardar(const QString& texto)
{
    // "-1", "1" and "0.5" are on; "0", an empty text and words other than the two below are off.
    // The decimal mark must be a point.
    const QString t = texto.trimmed();
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || t.compare(QStringLiteral("verdadero"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok && d != 0;
}
// The 70-day notice's test: on only for the whole number -1.
bool encendidoMenosUno(const QString& texto)
{
    // Stricter than the test used when saving: "1" and "true" are on there but off here.
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok && v == -1;
}
// The pregnancy notices' test: off for "0" and empty.
bool apagadoCeroVacio(const QString& texto)
{
    // Only these exact texts are off, apart from surrounding spaces; "0.0" is not.
    const QString t = texto.trimmed();
    return t.isEmpty() || t == QStringLiteral("0");
}

// Limits a day count to what 16 bits hold: 40000 becomes 32767 instead of wrapping round to a
// negative number.
qint16 a16(qint64 d)
{
    return static_cast<qint16>(std::clamp<qint64>(d, -32768, 32767));
}

// Turns a refused deletion into an exception, so that it stops the transaction it is called in.
void eliminarTransferencias(db::Connection& c, qint32 idAnimal)
{
    CTransferenciaEmbriones t(c);
    if (!t.EliminarDeAnimal(idAnimal))
        throw db::Error(db::err::kEngine, t.Error);
}

}  // namespace

// Shares ownership of the connection, so it lives at least as long as this object. The caller's
// connection must already be owned by a shared_ptr, or shared_from_this throws.
CCalorServicio::CCalorServicio(db::Connection& c) : m_c(c.shared_from_this()), m_lectura(c) {}

CParto& CCalorServicio::parto()
{
    // Made on first use and then kept, so later calls see the birth that an earlier search loaded.
    if (!m_parto)
        m_parto = std::make_unique<CParto>(*m_c);
    return *m_parto;
}

CPalpacion& CCalorServicio::palpacion()
{
    // Guardar looks at the pointer itself, without this method, and takes an object never made as
    // zero days of gestation.
    if (!m_palpacion)
        m_palpacion = std::make_unique<CPalpacion>(*m_c);
    return *m_palpacion;
}

void CCalorServicio::CargarPropiedades(const db::Statement& st)
{
    // The columns in kColumnas' order.
    Cargar(st, 0, IDAnimal);
    Cargar(st, 1, IDToro);
    Cargar(st, 2, IDEmpleado);
    Cargar(st, 3, Fecha);
    Cargar(st, 4, FechaFinPeriodoMonta);
    Cargar(st, 5, Observaciones);
    Cargar(st, 6, EsServicio);
    Cargar(st, 7, IDTipoServicio);
    Cargar(st, 8, EsEstacional);
    Cargar(st, 9, Modificado);
    Cargar(st, 10, Creado);
    Cargar(st, 11, GuidCalorServicio);
}

bool CCalorServicio::leer(const QString& procedimiento, const QString& donde, const QVariantList& params, bool* hallado)
{
    // The result says whether the read ran, and `hallado` whether a row came. The flag is only
    // ever set to true here, so the caller must start it at false.
    return m_lectura.Fila(procedimiento, kModulo, QStringLiteral("SELECT %1 FROM CaloresServicios %2").arg(kColumnas, donde),
                          params, [&](const db::Statement& st) {
                              if (hallado)
                                  *hallado = true;
                              CargarPropiedades(st);
                          });
}

bool CCalorServicio::Init(qint32 idAnimal)
{
    // Set before the read, so the object names this animal even when it has no row.
    IDAnimal = idAnimal;
    return leer(QStringLiteral("Init"), QStringLiteral("WHERE IDAnimal = ? LIMIT 1"), {idAnimal});
}

bool CCalorServicio::InitByGuid(const QString& guid)
{
    // An empty GUID loads nothing and still counts as a read that ran; callers tell by
    // GuidCalorServicio whether a service was found.
    if (guid.isEmpty())
        return true;
    return leer(QStringLiteral("InitByGuid"), QStringLiteral("WHERE GuidCalorServicio = ?"), {basFunciones::NormalizarGuid(guid)});
}

QString CCalorServicio::ValidarDatos()
{
    // Collects the messages, one per line; an empty text means the data passed.
    QString t;
    const auto inicio = LeerFecha(Fecha);
    if (Fecha.isEmpty())
        t += QStringLiteral("Debe capturar la fecha del servicio.") + kCrLf;
    else if (!inicio || EsFechaCero(*inicio))
        t += QStringLiteral("Fecha de servicio inválida.") + kCrLf;
    // The end date is required only for a seasonal mating. The two dates are compared only while
    // no message stands, which means both were read; a period that starts and ends on the same day
    // is accepted.
    if (EsEstacional) {
        const auto fin = LeerFecha(FechaFinPeriodoMonta);
        if (FechaFinPeriodoMonta.isEmpty())
            t += QStringLiteral("Debe capturar la fecha de finalización de monta.") + kCrLf;
        else if (!fin || EsFechaCero(*fin))
            t += QStringLiteral("Fecha de finalización de período de monta inválida.") + kCrLf;
        else if (t.isEmpty() && inicio && *fin < *inicio)
            t += QStringLiteral("La fecha de inicio de monta no puede ser mayor a la fecha de fin de monta.") + kCrLf;
    }
    // Type 4 is the one type accepted without a sire.
    if (IDTipoServicio <= 0)
        t += QStringLiteral("Debe seleccionar el tipo de servicio.") + kCrLf;
    else if (IDTipoServicio != 4 && IDToro <= 0)
        t += QStringLiteral("Debe seleccionar el reproductor del servicio.") + kCrLf;
    // The database is asked only when the fields themselves passed. The range from the day to the
    // next one also catches services stored with a time of day.
    if (t.isEmpty() && inicio) {
        const int fallos = m_lectura.Fallos();
        const QVariant v = m_lectura.Escalar(QStringLiteral("SELECT 1 FROM CaloresServicios WHERE IDAnimal = ? AND Fecha >= ? "
                                                            "AND Fecha < ? AND EsServicio <> 0"),
                                             {IDAnimal, *inicio, DiaSiguiente(*inicio)}, QStringLiteral("ValidarDatos"), kModulo);
        // A failed read would otherwise look like a day with no service and let a duplicate
        // through.
        if (m_lectura.Fallos() != fallos)
            t += kNoSeLeyo;
        else if (!v.isNull())
            t += QStringLiteral("Ya existe un servicio registrado en esta fecha.") + kCrLf;
    }
    return t;
}

bool CCalorServicio::ultimoServicioPrevio(const QDate& desde, bool desdeIncluido, const QDate& fecha,
                                         QDate* fechaServicio, bool* esTransferencia)
{
    // From the calving day to the day itself, both counted; with no calving,
    // every service before the day.
    UltimoEvento::Evento servicio;
    bool transferencia = false;
    // Both reads run in one guarded step, so a failure in either is counted by m_lectura.
    m_lectura.Leer(QStringLiteral("ValidarServicio"), kModulo, [&](db::Connection& c) {
        servicio = UltimoEvento::UltimoServicio(c, IDAnimal,
                                                desdeIncluido ? UltimoEvento::Periodo::HastaElDia(fecha).DesdeElDia(desde)
                                                              : UltimoEvento::Periodo::AntesDelDia(fecha));
        if (servicio)
            transferencia = c.scalar(QStringLiteral("SELECT EsTransferencia FROM CaloresServicios WHERE rowid = ?"),
                                     {servicio.fila})
                                .toDouble() != 0;
    });
    // False stands both for no service and for a failed read; the caller must look at the failure
    // count to tell them apart. The outputs are written only when the answer is true.
    if (!servicio || !servicio.fecha.isValid())
        return false;
    *fechaServicio = servicio.fecha;
    *esTransferencia = transferencia;
    return true;
}

QString CCalorServicio::ValidarServicio(bool)
{
    // Starts from a clean state, so an error or transfer mark from an earlier validation does not
    // reach this one. The argument has no effect.
    Error.clear();
    m_servicioPrevioEsTransferencia = false;
    QString t = ValidarDatos();
    if (!t.isEmpty())
        return t;
    const QDate fecha = FechaDe(Fecha);
    const QString reabsorcion = CParametrosVarios::RegistrarReabsorcionAutomatico(*m_c);
    const QString aborto = CParametrosVarios::RegistrarAbortoAutomatico(*m_c);

    // The notices stand on the female's history: a read that failed refuses
    // the service rather than passing it as "no calving", "no check".
    const int fallos = m_lectura.Fallos();
    if (!parto().BuscarUltimoParto(IDAnimal, fecha))
        return t + kErrorValidando;
    // Chooses which pregnancy check counts. After a calving, it is sought between the calving and
    // this service; without one, between the previous service and this one; with neither, the
    // latest check up to this date is taken. A check from before the last calving thus cannot make
    // the female look pregnant.
    const bool parida = parto().NumParto() > 0;
    if (parida) {
        palpacion().BuscarPalpacionEntreFechas(IDAnimal, parto().sFecha, Fecha);
    } else {
        QDate previo;
        bool transferencia = false;
        if (ultimoServicioPrevio({}, false, fecha, &previo, &transferencia))
            palpacion().BuscarPalpacionEntreFechas(IDAnimal, TextoFecha(previo), Fecha);
        else
            palpacion().ObtenerUltimaPalpacion(IDAnimal, Fecha);
    }

    QDate previo;
    bool transferencia = false;
    const QDate fechaParto = parto().FechaComoFecha();
    // A known calving limits the search to services from that day on, so the days are not counted
    // from a service that belongs to an earlier pregnancy.
    const bool hayPrevio = !EsFechaCero(fechaParto)
                               ? ultimoServicioPrevio(fechaParto, true, fecha, &previo, &transferencia)
                               : ultimoServicioPrevio({}, false, fecha, &previo, &transferencia);
    // Tested once, after all the look-ups, because ultimoServicioPrevio hides a failure behind
    // false. The palpation is asked separately, as it reads through its own object.
    if (m_lectura.Fallos() != fallos || palpacion().LecturaFallida())
        return t + kErrorValidando;

    // No pregnancy is known. Without an earlier service there is nothing to measure, so the
    // service passes.
    if (palpacion().DiasGestacion <= 0) {
        if (!hayPrevio)
            return t;
        if (transferencia)
            m_servicioPrevioEsTransferencia = true;
        // A service on 1 March and a new one on 15 March are 14 days apart and bring the first
        // notice. A new one on 20 May is 80 days later and brings the second, unless the setting
        // is -1. From 18 to 70 days, and from 100 on, there is no notice.
        m_diasDesdeServicio = a16(previo.daysTo(fecha));
        if (m_diasDesdeServicio >= 1 && m_diasDesdeServicio <= 17)
            t += QStringLiteral("Han trascurrido MENOS de 18 días desde el último servicio.") + kCrLf;
        else if (m_diasDesdeServicio >= 71 && m_diasDesdeServicio <= 99 &&
                 !encendidoMenosUno(reabsorcion))
            t += QStringLiteral("Han trascurrido MAS de 70 días desde el último servicio. Debería registrar una "
                                "reabsorción embrionaria.") + kCrLf;
        return t;
    }

    // A pregnancy is known. Its days run from the previous service or, without one, from a
    // conception date worked back from the check: 40 days of gestation on 10 June give 1 May, so a
    // service on 20 June counts 50 days.
    if (hayPrevio) {
        m_diasDesdeServicio = a16(previo.daysTo(fecha));
    } else {
        const QDate concepcion = FechaDe(palpacion().Fecha).addDays(-palpacion().DiasGestacion);
        m_diasDesdeServicio = a16(concepcion.daysTo(fecha));
    }
    const QString n = QString::number(m_diasDesdeServicio);
    // The two ranges overlap. With both settings off, 120 days bring both notices, 80 only the
    // resorption one and 160 only the abortion one.
    if (m_diasDesdeServicio < 150 && apagadoCeroVacio(reabsorcion))
        t += QStringLiteral("La hembra tiene ") + n +
             QStringLiteral(" días de Preñada. Debería registar una reabsorción embrionaria.") + kCrLf;
    if (m_diasDesdeServicio >= 100 && apagadoCeroVacio(aborto))
        t += QStringLiteral("La hembra tiene ") + n +
             QStringLiteral(" días de Preñada. Es posible que haya abortado. Se recomienda al usuario analizar el caso "
                            "del animal y decidir si se registra o no un aborto para este animal.") + kCrLf;
    return t;
}

bool CCalorServicio::Guardar(bool omitir, bool validar)
{
    // Any text stops the save, notices included. Without validation, the Error already held
    // decides, and the day count, palpation and transfer mark are those an earlier ValidarServicio
    // left, so a caller who saves past a notice must empty Error first.
    if (validar)
        Error = ValidarServicio(omitir);
    if (!Error.isEmpty())
        return false;
    const auto fecha = LeerFecha(Fecha);
    if (!fecha) {
        Error = QStringLiteral("Fecha de servicio inválida.") + kCrLf;
        return false;
    }
    const bool reabsorcion = encendidoAlGuardar(CParametrosVarios::RegistrarReabsorcionAutomatico(*m_c));
    const bool aborto = encendidoAlGuardar(CParametrosVarios::RegistrarAbortoAutomatico(*m_c));
    // Copied now, because the abortion step below replaces the palpation object.
    const qint32 diasGestacion = m_palpacion ? m_palpacion->DiasGestacion : 0;
    const qint32 suma = m_diasDesdeServicio + diasGestacion;
    QString guidNuevo;

    const bool ok = Atrapar(QStringLiteral("Guardar"), kModulo, [&] {
        auto& c = m_c;
        db::Transaction t(c);
        // A row of the same day is updated, not doubled. After validation it can only be one not
        // marked as a service, since a day with a service was refused; without validation it may
        // be any row of that day.
        QVariant rowid = c->scalar(
            QStringLiteral("SELECT rowid FROM CaloresServicios WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? LIMIT 1"),
            {IDAnimal, *fecha, DiaSiguiente(*fecha)});
        // The short form leaves the type, the seasonal mark and the end of the mating period of an
        // existing row alone, and stores NULL for a missing employee or empty remarks. The full
        // form writes those two as they stand.
        const EscritorTabla::Valores valores =
            SoloDatosDelServicio
                ? EscritorTabla::Valores{{QStringLiteral("IDToro"), IDToro},
                                         {QStringLiteral("IDEmpleado"), IDEmpleado > 0 ? QVariant(IDEmpleado) : QVariant()},
                                         {QStringLiteral("Observaciones"),
                                          Observaciones.isEmpty() ? QVariant() : QVariant(Observaciones)},
                                         {QStringLiteral("EsServicio"), EsServicio}}
                : EscritorTabla::Valores{{QStringLiteral("FechaFinPeriodoMonta"), ParamFecha(FechaFinPeriodoMonta)},
                                         {QStringLiteral("IDToro"), IDToro},
                                         {QStringLiteral("IDEmpleado"), IDEmpleado},
                                         {QStringLiteral("Observaciones"), Observaciones},
                                         {QStringLiteral("EsServicio"), EsServicio},
                                         {QStringLiteral("EsEstacional"), EsEstacional},
                                         {QStringLiteral("IDTipoServicio"), IDTipoServicio}};
        guidNuevo.clear();
        // The animal and the date are written only on insertion; for an existing row they are what
        // found it.
        if (rowid.isNull()) {
            EscritorTabla::Valores fila{{QStringLiteral("IDAnimal"), IDAnimal}, {QStringLiteral("Fecha"), *fecha}};
            fila.insert(fila.end(), valores.begin(), valores.end());
            rowid = EscritorTabla::Insertar(*c, kTabla, fila);
            // Read back from the stored row, because the GUID is not among the values passed to
            // the insertion.
            guidNuevo = c->scalar(QStringLiteral("SELECT GuidCalorServicio FROM CaloresServicios WHERE rowid = ?"), {rowid})
                            .toString();
        } else {
            EscritorTabla::Actualizar(*c, kTabla, valores, QStringLiteral("rowid = ?"), {rowid});
        }

        // A gap of 71 to 99 days with the setting on records the resorption that the notice speaks
        // of, and removes the animal's embryo transfers with it.
        if (m_diasDesdeServicio >= 71 && m_diasDesdeServicio <= 99 && reabsorcion) {
            CPalpacion::RegistrarReabsorcion(*c, IDAnimal, *fecha);
            eliminarTransferencias(*c, IDAnimal);
        }
        if (diasGestacion > 0 && suma < 100 && reabsorcion)
            CPalpacion::RegistrarReabsorcion(*c, IDAnimal, *fecha);
        // The mark was set by the validation when the previous service was a transfer and no
        // pregnancy was found. The deletion belongs to this transaction, so it is undone if the
        // service is not saved.
        if (m_servicioPrevioEsTransferencia)
            eliminarTransferencias(*c, IDAnimal);
        t.commit();
    });
    if (!ok) {
        Error += QStringLiteral("No se pudo guardar el servicio satisfactoriamente.") + kCrLf;
        return false;
    }
    // Taken over only after the commit, so a failed save does not leave the object with the GUID
    // of a row that was rolled back.
    if (!guidNuevo.isEmpty())
        GuidCalorServicio = guidNuevo;
    // Used up by this save; left on, it would make a later save without validation delete
    // transfers again.
    m_servicioPrevioEsTransferencia = false;

    // The abortion check runs its own checks and save; a refusal is reported
    // without undoing the service.
    if (diasGestacion > 0 && suma > 100 && aborto) {
        // A new object, so nothing the validation loaded is carried into the abortion record. It
        // is saved after the service's transaction has been committed.
        m_palpacion = std::make_unique<CPalpacion>(*m_c);
        m_palpacion->Fecha = Fecha;
        m_palpacion->IDAnimal = IDAnimal;
        m_palpacion->DiasGestacion = 0;
        m_palpacion->EstimarPorPalpacion = false;
        m_palpacion->IDHallazgoUtero = 44;
        if (!m_palpacion->Guardar(false))
            Error += QStringLiteral("No se pudo ingresar la palpación de aborto.") + kCrLf;
    }
    // True means that the service was stored; Error may still hold the palpation message.
    return true;
}

bool CCalorServicio::ObtenerUltimoServicio(qint32 idAnimal, const QString& fecha)
{
    // Without a date nothing is loaded, and the properties stay as they were.
    if (fecha.trimmed().isEmpty())
        return true;
    UltimoEvento::Evento servicio;
    if (!UltimoEvento::UltimoServicioTrasElParto(m_lectura, idAnimal, FechaDe(fecha), servicio))
        return false;
    // Finding no service is not a failure. Only a read that failed answers false, so the result
    // alone does not say that a service was loaded.
    if (!servicio)
        return true;
    return leer(QStringLiteral("ObtenerUltimoServicio"), QStringLiteral("WHERE rowid = ?"), {servicio.fila});
}

bool CCalorServicio::ObtenerServicioDeConcepcion(qint32 idAnimal, const QString& fechaParto)
{
    if (fechaParto.trimmed().isEmpty())
        return true;
    // Without a gestation length no conception day can be worked out, so nothing is loaded. The
    // length may have a fraction: 283.5 days are counted back as 284.
    const auto gestacion = CParametrosVarios::DiasGestacion(*m_c);
    if (!gestacion)
        return true;
    // Counted back from the birth, a part of a day lands within the day before.
    const QDate concepcion = FechaDe(fechaParto).addDays(-qint64(std::ceil(*gestacion)));
    const QString proc = QStringLiteral("ObtenerServicioDeConcepcion");
    // Seasonal matings come first: one whose period contains the conception day is taken. Only
    // when there is none does the search go on to single services near that day.
    bool hallado = false;
    if (!leer(proc,
              QStringLiteral("WHERE IDAnimal = ? AND EsServicio <> 0 AND EsEstacional <> 0 AND Fecha < ? AND "
                             "FechaFinPeriodoMonta >= ? ORDER BY Fecha DESC LIMIT 1"),
              {idAnimal, DiaSiguiente(concepcion), concepcion}, &hallado))
        return false;
    if (hallado)
        return true;
    // Accepts services up to 15 days either side of the conception day; the upper bound is 16
    // because it is excluded. For 20 May that is 5 May to 4 June, and the latest service in the
    // range wins, not the nearest.
    return leer(proc,
                QStringLiteral("WHERE IDAnimal = ? AND EsServicio <> 0 AND EsEstacional = 0 AND Fecha >= ? AND Fecha < ? "
                               "ORDER BY Fecha DESC LIMIT 1"),
                {idAnimal, concepcion.addDays(-15), concepcion.addDays(16)});
}

qint16 CCalorServicio::DiasUltimoServicio(qint32 idAnimal, const QDate& fecha)
{
    const QVariant sexo =
        m_lectura.Escalar(QStringLiteral("SELECT CAST(Sexo AS INTEGER) FROM Animales WHERE IDAnimal = ?"), {idAnimal},
                          QStringLiteral("DiasUltimoServicio"), kModulo);
    // An unknown number counts as a female; a known animal must be one,
    // stored as -1: any other mark (1 too) is no female here.
    const bool existe = !m_lectura.Escalar(QStringLiteral("SELECT 1 FROM Animales WHERE IDAnimal = ?"), {idAnimal},
                                           QStringLiteral("DiasUltimoServicio"), kModulo)
                             .isNull();
    // Here -1 means that the animal is not a female. A 0 further down means that there is no
    // service to count from, or a calving since; a service on the very day gives 0 too.
    if (existe && (sexo.isNull() || sexo.toLongLong() != -1))
        return -1;
    QDateTime servicio;
    m_lectura.Leer(QStringLiteral("DiasUltimoServicio"), kModulo, [&](db::Connection& c) {
        if (const auto e = UltimoEvento::UltimoServicio(c, idAnimal, UltimoEvento::Periodo::HastaElDia(fecha)))
            servicio = QDateTime(e.fecha, QTime(0, 0));
    });
    if (!servicio.isValid())
        return 0;
    // Counts calvings after the service's day, up to and including the given day. With a service
    // on 1 March and a calving on 5 March, the answer for 10 March is 0.
    const QVariant partos =
        m_lectura.Escalar(QStringLiteral("SELECT COUNT(*) FROM Partos WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ?"),
                          {idAnimal, DiaSiguiente(servicio.date()), DiaSiguiente(fecha)}, QStringLiteral("DiasUltimoServicio"),
                          kModulo);
    if (partos.toInt() > 0)
        return 0;
    return a16(servicio.date().daysTo(fecha));
}

bool CCalorServicio::EliminarDesdeGuid(const QString& guid)
{
    Error.clear();
    // A separate object does the look-up, so this one's properties are not overwritten.
    CCalorServicio otro(*m_c);
    // A failed look-up is no "nothing to delete".
    if (!otro.InitByGuid(guid)) {
        Error = QStringLiteral("Error a eliminar el servicio");
        return false;
    }
    // No service with this GUID: there is nothing to delete, which counts as success.
    if (otro.GuidCalorServicio.isEmpty())
        return true;
    // Brought to the same form that InitByGuid searched with, so the deletion matches the row just
    // found.
    const QString g = basFunciones::NormalizarGuid(guid);
    const bool ok = Atrapar(QStringLiteral("EliminarDesdeGuid"), kModulo, [&] {
        basFunciones::EliminarConRegistro(m_c, kTablaCaloresServicios,
                                          QStringLiteral("GuidCalorServicio = ?"), {g});
    });
    if (!ok)
        Error = QStringLiteral("Error a eliminar el servicio");
    return ok;
}

bool CCalorServicio::EliminarDesdeIDSalidaSemen(qint32 idSalidaSemen)
{
    // The semen exit keeps the GUID of the service that used its straw.
    const int fallos = m_lectura.Fallos();
    const QVariant guid = m_lectura.Escalar(QStringLiteral("SELECT GuidServicio FROM SalidasSemen WHERE IDSalidaSemen = ?"),
                                            {idSalidaSemen}, QStringLiteral("EliminarDesdeIDSalidaSemen"), kModulo);
    // A failed read must not pass for an exit without a service, which the next test reports as
    // success.
    if (m_lectura.Fallos() != fallos) {
        Error = QStringLiteral("Error a eliminar el servicio");
        return false;
    }
    if (guid.isNull() || guid.toString().isEmpty())
        return true;
    return EliminarDesdeGuid(guid.toString());
}

void CCalorServicio::BorrarDesde(db::Connection& c, qint32 idAnimal, const QDate& desde)
{
    // Comparing by date() ignores the time of day, so the whole first day is included.
    EscritorTabla::Borrar(c, QStringLiteral("CaloresServicios"), QStringLiteral("IDAnimal = ? AND date(Fecha) >= date(?)"), {idAnimal, desde});
}

void CCalorServicio::BorrarEntre(db::Connection& c, qint32 idAnimal, const QDate& desde, const QDate& hasta)
{
    // Both end days are deleted whole, whatever the time stored with them.
    EscritorTabla::Borrar(c, QStringLiteral("CaloresServicios"),
                          QStringLiteral("IDAnimal = ? AND date(Fecha) >= date(?) AND date(Fecha) <= date(?)"),
                          {idAnimal, desde, hasta});
}

void CCalorServicio::Corregir(db::Connection& c, qint64 clave, const EscritorTabla::Valores& columnas)
{
    // The key is the rowid; only the columns given are passed on to be written.
    EscritorTabla::Actualizar(c, QStringLiteral("CaloresServicios"), columnas, QStringLiteral("rowid = ?"), {clave});
}

CCalorServicio::Filas::Filas() : PropietarioFilas(QStringLiteral("CaloresServicios")) {}

void CCalorServicio::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // The checks use the value the row would end up with, so they also hold when an edit brings
    // only some of the columns.
    const QVariant hembra = ValorFinal(c, fila, valores, QStringLiteral("IDAnimal"));
    if (hembra.isNull() || hembra.toLongLong() <= 0)
        Rechazar(QStringLiteral("Debe seleccionar primero la hembra."));
    const QDate dia = db::toDateTime(ValorFinal(c, fila, valores, QStringLiteral("Fecha"))).date();
    if (!dia.isValid())
        Rechazar(QStringLiteral("Debe capturar la fecha."));
    // Any row of that day counts, service or not. The row being edited is left out by its key, so
    // it does not clash with itself; a new row has no key, and -1 is used for it.
    if (!c.scalar(QStringLiteral("SELECT 1 FROM CaloresServicios WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = ?"
                                 " AND _rowid_ <> ? LIMIT 1"),
                  {hembra.toLongLong(), dia.toString(Qt::ISODate), fila.value_or(-1)})
             .isNull())
        Rechazar(QStringLiteral("Ya existe un Servicio para esta hembra el día %1.").arg(registro::TextoFecha(dia)));
}

void CCalorServicio::BorrarFila(db::Connection& c, qint64 clave)
{
    EscritorTabla::Borrar(c, QStringLiteral("CaloresServicios"), QStringLiteral("rowid = ?"), {clave});
}

bool CCalorServicio::RegistrarServicioDelDia(db::Connection& c, qint32 idAnimal, qint32 idToro, const QDate& fecha)
{
    // Only a row marked as a service blocks the day; a heat without service does not, and a second
    // row is then added. False means that nothing was written.
    if (!c.scalar(QStringLiteral("SELECT 1 FROM CaloresServicios WHERE IDAnimal = ? AND EsServicio <> 0 AND substr(Fecha, 1, 10) = ? LIMIT 1"),
                  {idAnimal, fecha.toString(QStringLiteral("yyyy-MM-dd"))})
             .isNull())
        return false;
    EscritorTabla::Insertar(c, QStringLiteral("CaloresServicios"),
                            {{QStringLiteral("IDAnimal"), idAnimal},
                             {QStringLiteral("IDToro"), idToro},
                             {QStringLiteral("Fecha"), fecha},
                             {QStringLiteral("EsServicio"), -1}});
    return true;
}

qint64 CCalorServicio::InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas)
{
    // Inserts the columns as given, with none of the checks of ValidarDatos or Filas::Comprobar
    // run here, and returns the new row's key.
    return EscritorTabla::Insertar(c, QStringLiteral("CaloresServicios"), columnas);
}
