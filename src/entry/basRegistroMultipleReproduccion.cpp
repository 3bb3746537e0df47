// The multi-event window's heat and service, pregnancy check, birth and weaning.

#include "entry/basRegistroMultipleComun.h"

#include "core/LectorNumero.h"
#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basDatos.h"
#include "core/basFunciones.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "entry/ReglasEntradaConsultas.h"
#include "entry/ReglasEntradaUtil.h"
#include "core/basFuncionesConsultas.h"
#include "records/CAnimal.h"
#include "entry/ReglasPalpacion.h"
#include "entry/ReglasEntradaFila.h"
#include "core/CLoginInterno.h"
#include "core/basLoginInterno.h"
#include "records/CCalorServicio.h"
#include "records/CPalpacion.h"
#include "records/CParto.h"
#include "records/CControlLechero.h"
#include "records/CCurativa.h"
#include "records/CListaDiagnosticos.h"
#include "records/CPreventivaAplicada.h"
#include "records/CDestete.h"
#include "records/CGrupoAnimal.h"
#include "records/CPastoreo.h"
#include "records/CSalidaAnimal.h"
#include "records/CCondicionCorporal.h"
#include "records/CPesaje.h"
#include "records/CSecado.h"
#include "records/basDatosRegistros.h"
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

using registromultiple::Marco;
using registromultiple::MarcosRegistro;
using registromultiple::Precarga;
using namespace registromultiple::comun;
namespace util = ReglasEntradaUtil;

// ---- Heat and service ---------------------------------------------------------------------

std::vector<registromultiple::Entrada> basRegistroMultiple::CargarComboToro(qint32 tipoServicio, const QDate& fecha)
{
    // The service type picks the filter. Types 2 and 5 offer straws, type 1 the live males present
    // on the farm by the service date, type 4 has no list and skips the database, and any other
    // type offers every male flagged for reproduction.
    QString condicion;
    QVariantList p;
    switch (tipoServicio) {
    case 2:
    case 5:
        condicion = QStringLiteral("Sexo = 0 AND Rep = -1 AND EsPajilla = -1");
        break;
    case 1:
        // The first ten characters cut off any time of day, so a male that entered the farm at
        // 14:00 on the service day is still offered for that day.
        condicion = QStringLiteral("Sexo = 0 AND Rep = -1 AND Presente = -1 AND substr(FechaIngresoGranja, 1, 10) <= ? "
                                   "AND EsPajilla = 0");
        // Only this filter has a placeholder. In the other cases the list must stay empty, or
        // bindAll would get a value with nowhere to go.
        p << db::dateText(fecha);
        break;
    case 4:
        return {};
    default:
        condicion = QStringLiteral("Sexo = 0 AND Rep = -1");
    }
    // A list that cannot be read is the handler's; the sires read stay.
    std::vector<registromultiple::Entrada> r;
    AtraparErrores(QStringLiteral("CargarComboToro"), QStringLiteral("frmDatosGeneral"), [&] {
        // A retry runs this block again from the top; without the clear, sires read before the
        // failure would appear twice.
        r.clear();
        auto st = m_conexion->prepare(QStringLiteral("SELECT IDAnimal, Nombre FROM Animales WHERE ") + condicion
                                      + QStringLiteral(" ORDER BY Nombre"));
        st.bindAll(p);
        while (st.next())
            r.push_back({st.value(0).toInt(), st.value(1).toString()});
    });
    return r;
}

// Builds the record from the window's values and keeps it in m_servicioActual, because
// RegistrarServicio saves that same object rather than building one from the frames again.
bool basRegistroMultiple::ValidarCaloresServicios(const QString&, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    m_servicioActual = std::make_shared<CCalorServicio>(*m_conexion);
    CCalorServicio& s = *m_servicioActual;
    // With no sire chosen the record is a heat alone; a sire id above zero makes it a service.
    s.EsServicio = m.toro > 0;
    s.Fecha = db::dateText(fecha);
    s.IDAnimal = idAnimal;
    s.IDTipoServicio = m.tipoServicio;
    s.IDEmpleado = m.inseminador;
    s.IDToro = m.toro;
    s.Observaciones = basFunciones::Trim(m.observaciones);
    QString lineas = s.ValidarServicio(false);
    // Asked even when the service already has errors, so the user sees the missing stock data
    // together with the other lines.
    if (!SolicitarInfoKardex(m.tipoServicio))
        lineas += QStringLiteral("Debe seleccionar el motivo de salida y la cuenta de kárdex") + kFinLinea;
    if (lineas.isEmpty())
        return true;
    MensajesValidacion += lineas;
    return false;
}

// Returns true when the service may go on: the type uses no straw, the farm does not keep semen in
// stock, or the user gave both the exit reason and the account. The ids stay in members for
// RegistrarServicio.
bool basRegistroMultiple::SolicitarInfoKardex(qint32 tipoServicio)
{
    // The same two types that CargarComboToro limits to straws.
    if (tipoServicio != 5 && tipoServicio != 2)
        return true;
    // Cleared before asking, so that a cancelled or failed request leaves zeros and not the
    // answers given for an earlier animal.
    IDMotivoSalidaServicio = 0;
    IDCuentaKardexServicio = 0;
    KardexConfirmado = false;
    // A request that fails is the handler's; past it, the data count as not given.
    bool dado = false;
    AtraparErrores(QStringLiteral("SolicitarInfoKardex"), QStringLiteral("frmDatosGeneral"), [&] {
        // Without the callback, or when it says semen is not kept in stock, there is nothing to
        // ask: the data count as given and both ids stay at zero.
        if (!kardex.semenEnKardex || !kardex.semenEnKardex()) {
            KardexConfirmado = true;
            dado = true;
            return;
        }
        qint32 motivo = 0, cuenta = 0;
        // A missing dialog counts the same as a cancelled one: KardexConfirmado stays false and
        // the caller adds its line.
        if (kardex.pedirDatos && kardex.pedirDatos(motivo, cuenta)) {
            IDMotivoSalidaServicio = motivo;
            IDCuentaKardexServicio = cuenta;
            KardexConfirmado = true;
        }
        dado = KardexConfirmado;
    }, 1);
    return dado;
}

// Saves the object left by ValidarCaloresServicios, which must have run for this animal first. The
// service goes in before the straw's exit because the exit is tied to the service's guid.
void basRegistroMultiple::RegistrarServicio(const MarcosRegistro& m)
{
    if (!m_servicioActual)
        return;
    CCalorServicio& s = *m_servicioActual;
    if (!s.Guardar(true, false)) {
        // Told in the service's words; the run's transaction then undoes
        // every event of this reading written before it.
        Dialogos::MsgBox(s.Error, Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Error guardando servicio"));
        // Set before the throw, to record that the user has already been shown this failure in a
        // box.
        m_fallaAvisada = true;
        throw db::Error(db::err::kAdoFailure, s.Error.trimmed());
    }
    // The callback is optional. When it is set and returns false, the throw fails the whole save,
    // so the service is not kept without its straw's exit.
    if (kardex.registrarPajilla) {
        QString guid = s.GuidCalorServicio;
        if (!kardex.registrarPajilla(m.toro, m.fecha, m.inseminadorTexto, IDMotivoSalidaServicio, IDCuentaKardexServicio,
                                     guid))
            throw db::Error(db::err::kAdoFailure, QStringLiteral("No se pudo registrar la salida de la pajilla."));
    }
    // Dropped once written: a second call does nothing until another service is validated.
    m_servicioActual.reset();
}

// True means the animal is not a male and the check may go on, the reverse of what the name
// suggests. Sex 0 is male, as in the sires' query.
bool basRegistroMultiple::ValidarEsMacho(qint32 idAnimal)
{
    if (!basFunciones::ObtenerSexoAnimal(idAnimal))
        return true;
    agregar(QStringLiteral("El animal ") + NombreAnimalActual + QStringLiteral(" es macho."));
    return false;
}

// ---- Pregnancy check ----------------------------------------------------------------------

bool basRegistroMultiple::ValidarPalpacion(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    // Both members carry results to RegistrarPalpacion. They are cleared first so that an early
    // return cannot leave the values of the animal checked before.
    MuerteEmbrionaria = false;
    FechaPartoEsperada = QDate();
    if (!ValidarEsMacho(idAnimal))
        return false;
    bool resultado = true;
    // The estimation type and the days are both checked before stopping, so one pass reports both
    // problems.
    if (!m.estimadoPor) {
        agregar(QStringLiteral("Debe seleccionar el tipo de estimación para la palpación."));
        resultado = false;
    }
    const QString texto = basFunciones::Trim(m.diasGestacion);
    const double dias = util::Val(texto);
    if (texto.isEmpty()) {
        agregar(QStringLiteral("Debe ingresar los días de gestación."));
        resultado = false;
    } else if (!util::EsNumerico(texto) || dias < 0) {
        // A negative count would put the conception after the check.
        agregar(QStringLiteral("El valor ingresado para los días de gestación no es válido."));
        resultado = false;
    }
    // Only the exact "0" is an empty check: it may follow a lost pregnancy.
    // Asked before the conception and the day's other check, which add
    // their lines after it; the death is written only by the save.
    if (m.diasGestacion == QLatin1String("0")) {
        // The comparison uses the text as typed, not the trimmed one: "00" or "0.0" is a valid
        // number of days but does not bring up the question.
        ReglasPalpacion::Palpacion p;
        p.fecha = fecha;
        p.hembra = idAnimal;
        p.dias = 0;
        // Checked on the day's start: one stamped later that day is no
        // previous check (it is this day's other check, refused below).
        ReglasPalpacion::Opciones opciones;
        opciones.previaHastaElComienzoDelDia = true;
        const auto aviso =
            ReglasPalpacion::AvisoTrasVacia(*m_conexion, p, CParametrosVarios::DiasGestacion(*m_conexion), opciones);
        // The two outcomes differ: the first asks and only sets a flag for the save, while the
        // second adds a line but leaves resultado as it was.
        if (aviso == ReglasPalpacion::Aviso::PreguntarMuerteEmbrionaria)
            MuerteEmbrionaria = Dialogos::MsgBox(QStringLiteral("¿Desea registrar una muerte embrionaria?"), Dialogos::vbYesNo)
                                == Dialogos::vbYes;
        else if (aviso == ReglasPalpacion::Aviso::PosibleAborto)
            agregar(QStringLiteral("Es posible que el animal ") + nombre + QStringLiteral(" haya abortado. Verificar."));
    }
    // From here on the dates are worked out from the days, which mean nothing if the text was
    // refused.
    if (!resultado)
        return false;
    // The date less a part day falls in the day before.
    const QDate concepcion = fecha.addDays(-qint64(std::ceil(dias)));
    // The calving's stored moment against the conception's day start: a
    // calving later on the conception day is after it.
    // Each read after the death's question its own statement: a retry
    // reads again without asking it.
    const QString chequeo = QStringLiteral("ValidarPalpacion");
    QVariant ultimoParto;
    if (!SentenciaDelChequeo(chequeo, m_pasoChequeo, [&] {
            ultimoParto = m_conexion->scalar(
                QStringLiteral("SELECT MAX(Fecha) FROM Partos WHERE IDAnimal = ? AND Fecha IS NOT NULL"), {idAnimal});
        }))
        return false;
    // For a check on 30 June with 10.5 days, the days go up to 11 and conception falls on 19 June.
    // A calving stored on 19 June at 08:00 is refused; one stored at 00:00 that day passes.
    if (!ultimoParto.isNull() && db::toDateTime(ultimoParto) > QDateTime(concepcion, QTime(0, 0))) {
        agregar(QStringLiteral("Hay un error en los días de control reproductivo. La concepcion calculada queda antes de la "
                               "fecha del último parto"));
        resultado = false;
    }
    qint64 mismoDia = 0;
    if (!SentenciaDelChequeo(chequeo, m_pasoChequeo, [&] {
            mismoDia = m_conexion
                           ->scalar(QStringLiteral("SELECT COUNT(*) FROM Palpaciones WHERE IDAnimal = ? AND %1 = ?").arg(kDia),
                                    {idAnimal, db::dateText(fecha)})
                           .toLongLong();
        }))
        return false;
    // Compared by day, so a check stored at any hour of the date counts as a repeat.
    if (mismoDia > 0) {
        agregar(QStringLiteral("El animal ") + nombre + QStringLiteral(" tiene otra palpación registrada en la fecha seleccionada."));
        resultado = false;
    }
    // The days rounded half to even, as every whole number of the entry.
    FechaPartoEsperada = ReglasEntradaConsultas::CalculaFechaParto(fecha, int(std::nearbyint(dias)));
    // The expected date is set even when resultado is false; RegistrarPalpacion is meant to use it
    // only after a check that passed.
    return resultado;
}

// Relies on the flag and the expected date that ValidarPalpacion left for this same animal. Days
// are stored whole, with halves going to the even number: 44.5 becomes 44 and 45.5 becomes 46.
void basRegistroMultiple::RegistrarPalpacion(qint32 idAnimal, const MarcosRegistro& m)
{
    if (MuerteEmbrionaria)
        ReglasPalpacion::GuardarMuerteEmbrionaria(*m_conexion, idAnimal, m.fecha);
    // An empty check has no calving to expect, nor has one whose computed date is not after the
    // check; in both cases an invalid date is passed instead.
    const bool conEsperado =
        FechaPartoEsperada.isValid() && FechaPartoEsperada > m.fecha && m.diasGestacion != QLatin1String("0");
    // The whole-number column takes the typed days rounded, a half to even.
    CPalpacion::RegistrarControl(*m_conexion, idAnimal, m.fecha, qint32(std::nearbyint(util::Val(m.diasGestacion))),
                                 m.estimadoPor.value_or(0) == -1, m.tratamientoPalpacion,
                                 conEsperado ? FechaPartoEsperada : QDate());
    // Cleared once used, so the death is not written again by a later save.
    MuerteEmbrionaria = false;
}

// ---- Birth --------------------------------------------------------------------------------

QString basRegistroMultiple::TextoCrias(const std::vector<ReglasParto::Cria>& crias)
{
    QString r;
    // Only an explicit 0 reads as male; any other state, or none, reads as female.
    for (const auto& c : crias)
        r += c.nombre + u' ' + (c.estado.value_or(-1) == 0 ? QStringLiteral("Macho") : QStringLiteral("Hembra")) + kFinLinea;
    return r;
}

// Proposes the age from the animal's latest check: the days elapsed since then plus the gestation
// recorded in it. A check on 1 March at 60 days and an abortion on 31 March give 30 + 60 = 90.
// With no check the age is 0 and the prompt stays plain.
basRegistroMultiple::PreguntaFeto basRegistroMultiple::EdadFeto(qint32 idAnimal, const QDate& fecha)
{
    PreguntaFeto p{QStringLiteral("Introduzca la edad del feto."), 0};
    auto st = m_conexion->prepare(
        QStringLiteral("SELECT %1, DiasGestacion FROM Palpaciones WHERE IDAnimal = ? ORDER BY Fecha DESC LIMIT 1").arg(kDia));
    st.bindAll({idAnimal});
    if (st.next()) {
        p.edad = util::Dias(QDate::fromString(st.value(0).toString(), Qt::ISODate), fecha) + st.value(1).toInt();
        p.mensaje = QStringLiteral("La edad calculada del feto es ") + QString::number(p.edad) + QStringLiteral(". ") + p.mensaje;
    }
    return p;
}

// Cheap checks come first and the questions last, so nobody answers about sires or an abortion for
// a birth already refused. The answers gather in RespuestasParto, which RegistrarParto hands to
// the save.
bool basRegistroMultiple::ValidarParto(const QString&, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    // Starts empty, so the sires or abortion data of an earlier birth do not reach this one.
    RespuestasParto = {};
    if (!ValidarEsMacho(idAnimal))
        return false;
    bool resultado = true;
    const int tipo = m.tipoParto.value_or(0);
    // The type is reviewed with no young, so only the type itself is at stake here; whether young
    // are required is asked only once the type is accepted.
    if (const auto r = ReglasParto::RevisarTipo({fecha, idAnimal, m.tipoParto, {}}, ReglasParto::Opciones::RegistroMultiple())) {
        agregar(QStringLiteral("Debe seleccionar un tipo de parto"));
        resultado = false;
    } else if (ReglasParto::CriasDelTipo(tipo) > 0 && m.crias.empty()) {
        agregar(QStringLiteral("Debe ingresar al menos una cría"));
        resultado = false;
    }
    // The day expression is both read and sorted on, which drops the time and lets the result be
    // compared with the entry date as whole days.
    auto st = m_conexion->prepare(
        QStringLiteral("SELECT %1 FROM Partos WHERE IDAnimal = ? AND Fecha IS NOT NULL ORDER BY %1 DESC LIMIT 1").arg(kDia));
    st.bindAll({idAnimal});
    if (st.next()) {
        const QDate ultimo = QDate::fromString(st.value(0).toString(), Qt::ISODate);
        if (fecha > ultimo) {
            // The box appears only for a short interval, and only Cancel refuses the birth. After
            // a calving on 1 January 2023, 28 August is 239 days and asks; 29 August is exactly
            // 240 and passes unasked.
            if (util::Dias(ultimo, fecha) < 240
                && Dialogos::MsgBox(QStringLiteral("Intervalo entre partos menor a 240 días"), Dialogos::vbOKCancel,
                                    QStringLiteral("Partos"))
                       == Dialogos::vbCancel) {
                agregar(QStringLiteral("Intervalo entre partos menor a 240 días."));
                resultado = false;
            }
        } else if (fecha == ultimo) {
            agregar(QStringLiteral("Ya existe un parto registrado en esta fecha."));
            resultado = false;
        } else {
            agregar(QStringLiteral("Existe un parto registrado posterior a la fecha. Es recomendable verificar y/o redigitar."));
            resultado = false;
        }
    }
    // Stops before the names are looked up and any sire question is shown.
    if (!resultado)
        return false;
    ReglasParto::Parto parto{fecha, idAnimal, m.tipoParto, m.crias};
    // Each read after the interval's box its own statement: a retry reads
    // again without the box, the sire's questions or the abortion's dialog
    // coming a second time.
    const QString chequeo = QStringLiteral("ValidarParto");
    // The young's names: given, new in the birth and in the farm.
    std::optional<Rechazo> rechazo;
    if (!SentenciaDelChequeo(chequeo, m_pasoChequeo, [&] {
            rechazo = ReglasParto::RevisarNueva(*m_conexion, parto, ReglasParto::Opciones::RegistroMultiple());
        }))
        return false;
    // An empty optional means the young were accepted; otherwise its single message ends the
    // validation.
    if (rechazo) {
        agregar(rechazo->mensaje);
        return false;
    }
    std::optional<ReglasParto::PadrePropuesto> padre;
    if (!SentenciaDelChequeo(chequeo, m_pasoChequeo, [&] {
            padre = ReglasParto::PadreDeServicios(*m_conexion, parto, ReglasParto::Opciones::RegistroMultiple());
        }))
        return false;
    // With no sire proposed from the services, no question is asked and the list of sires stays
    // empty.
    if (padre) {
        // The question once per young the birth writes.
        RespuestasParto.padres = ReglasParto::PadresPorCria(
            parto, ReglasParto::Opciones::RegistroMultiple(), *padre,
            [](const QString& pregunta) { return Dialogos::MsgBox(pregunta, Dialogos::vbYesNo) == Dialogos::vbYes; });
    }
    if (tipo == 4) {
        PreguntaFeto p;
        if (!SentenciaDelChequeo(chequeo, m_pasoChequeo, [&] { p = EdadFeto(idAnimal, fecha); }))
            return false;
        // A missing dialog and a cancelled one both give no data. Type 4 then falls back on the
        // calculated age, so its save has abortion data in either case.
        RespuestasParto.aborto = pedirDatosAborto ? pedirDatosAborto(p) : std::nullopt;
        if (!RespuestasParto.aborto)
            RespuestasParto.aborto = ReglasParto::DatosAborto{p.edad, {}};
    }
    return true;
}

// Runs after ValidarParto for the same dam, whose answers it passes on. The birth is saved first
// because the ids of the young it returns are needed to register the calving.
void basRegistroMultiple::RegistrarParto(qint32 idAnimal, const MarcosRegistro& m)
{
    const ReglasParto::Parto parto{m.fecha, idAnimal, m.tipoParto, m.crias};
    // The number is read at the save, from the dam's own calvings.
    IDPartoActual = ReglasParto::NumeroParto(*m_conexion, idAnimal, ReglasParto::Opciones::RegistroMultiple());
    // The calving number has to be read before this call, which adds a birth to the ones it is
    // worked out from.
    const std::vector<long> ids = ReglasParto::Guardar(*m_conexion, parto, RespuestasParto, ReglasParto::Opciones::RegistroMultiple());
    std::vector<CParto::CriaDelParto> crias;
    // Ids and young are matched by position: the save must return an id for each entry of m.crias,
    // in the same order.
    for (size_t i = 0; i < m.crias.size(); ++i)
        crias.push_back({qint32(ids[i]), m.crias[i].estado.value_or(0), m.crias[i].peso.value_or(0)});
    CParto::RegistrarNacimiento(*m_conexion, idAnimal, IDPartoActual, m.tipoParto.value_or(0), m.fecha, crias);
}

// ---- Weaning ------------------------------------------------------------------------------

bool basRegistroMultiple::ValidarDestete(const QString&, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    bool resultado = true;
    // Adds a line and refuses the weaning in one step, so a message cannot be added here without
    // its refusal.
    const auto linea = [&](const char* texto) {
        agregar(QString::fromUtf8(texto));
        resultado = false;
    };
    // An empty box and an unusable value get different lines. Both limits are accepted: 0 and 150
    // pass.
    if (m.kgsDestete.isEmpty())
        linea("Debe ingresar un valor válido para los Kgs. del destete.");
    else if (!util::EsNumerico(m.kgsDestete) || util::Val(m.kgsDestete) < 0 || util::Val(m.kgsDestete) > 150)
        linea("Debe ingresar un valor válido para el peso del destete.");
    // Gives 0 both when the animal has no dam recorded and when its row is not found; the tests
    // below and the save treat 0 as no dam.
    m_madreDestete = m_conexion->scalar(QStringLiteral("SELECT IFNULL(IDMadre, 0) FROM Animales WHERE IDAnimal = ?"), {idAnimal}).toInt();
    // An unanswered box is refused, "SI" in any case checks the dam's drying off, and any other
    // answer skips it.
    if (m.secarMadre.isEmpty()) {
        linea("Debe seleccionar una opción de secar madre para el destete");
    } else if (m.secarMadre.toUpper() == QLatin1String("SI")) {
        CSecado secado(*m_conexion);
        secado.IDAnimal = m_madreDestete;
        secado.Fecha = db::dateText(fecha);
        if (!secado.ValidarSecado()) {
            MensajesValidacion += secado.Error;
            resultado = false;
        }
        // Read after ValidarSecado has run on this object and kept for the save, which writes the
        // drying off under the same "SI" answer.
        m_diasLactanciaMadre = secado.DiasLactancia;
    }
    CDestete destete(*m_conexion);
    destete.IDAnimal = idAnimal;
    destete.Fecha = db::dateText(fecha);
    destete.idTipoDestete = m.tipoDestete;
    if (!destete.Validar()) {
        // Its lines carry their own line ends; one more closes them.
        agregar(destete.Error);
        resultado = false;
    }
    // The dam's weight is optional: an empty box passes, and a filled one must be a number from 0
    // to 3000, both included.
    if (!m.pesoDesteteMadre.isEmpty()
        && (!util::EsNumerico(m.pesoDesteteMadre) || util::Val(m.pesoDesteteMadre) < 0 || util::Val(m.pesoDesteteMadre) > 3000))
        linea("Debe ingresar un valor válido para el peso de la madre al destete.");
    // Also optional, but its scale starts at 1: a typed 0 is refused here, while it passes as a
    // weight.
    if (!m.condicionDesteteMadre.isEmpty()
        && (!util::EsNumerico(m.condicionDesteteMadre) || util::Val(m.condicionDesteteMadre) < 1
            || util::Val(m.condicionDesteteMadre) > 6))
        linea("Debe ingresar un valor válido para la condición corporal de la madre al destete.");
    // The dam's boxes need a recorded dam.
    if ((!m.pesoDesteteMadre.isEmpty() || !m.condicionDesteteMadre.isEmpty()) && m_madreDestete == 0)
        linea("Debe ingresar el animal.");
    return resultado;
}

// Needs the dam and the days in milk left by ValidarDestete for this same animal.
void basRegistroMultiple::RegistrarDestete(qint32 idAnimal, const MarcosRegistro& m)
{
    CAnimal::RegistrarDestete(*m_conexion, idAnimal, m.fecha, std::nullopt);
    const double kgs = util::Val(m.kgsDestete);
    // A weight of 0 passes the validation but writes no weighing.
    if (kgs > 0)
        CPesaje::GuardarDelDia(*m_conexion, idAnimal, m.fecha, kgs, CPesaje::PesajeDelDia::Conservar);
    // Tests the dam as well as the answer, so "SI" for an animal without a recorded dam writes no
    // drying off.
    if (m.secarMadre.toUpper() == QLatin1String("SI") && m_madreDestete != 0)
        CSecado::AgregarDelDia(*m_conexion, m_madreDestete, m.fecha, m_diasLactanciaMadre);
    // A dam's weighing needs a weight; a condition alone is not written.
    const double pesoMadre = util::Val(m.pesoDesteteMadre);
    if (m_madreDestete != 0 && pesoMadre > 0) {
        // Used twice: before the save to learn whether the dam already had a weighing that day,
        // and after it to find the row whose condition is set.
        const QString delDia = QStringLiteral("SELECT rowid FROM Pesajes WHERE IDAnimal = ? AND %1 = ? LIMIT 1").arg(kDia);
        const QVariantList dia{m_madreDestete, db::dateText(m.fecha)};
        // Must be read before the weighing is saved; afterwards the row would exist either way and
        // a new weighing could not be told from an old one.
        const bool nueva = m_conexion->scalar(delDia, dia).isNull();
        CPesaje::GuardarDelDia(*m_conexion, m_madreDestete, m.fecha, pesoMadre, CPesaje::PesajeDelDia::Actualizar);
        // An empty condition box leaves the condition of the day's weighing
        // as it stood, as the weighing's own save does.
        if (nueva || !m.condicionDesteteMadre.isEmpty())
            CPesaje::Corregir(*m_conexion, m_conexion->scalar(delDia, dia).toLongLong(),
                              {{QStringLiteral("Condicion"), util::Val(m.condicionDesteteMadre)}});
    }
    // The date and the type go in through separate calls; if the second throws, undoing the first
    // is left to the run's transaction.
    CDestete::GuardarFecha(*m_conexion, idAnimal, m.fecha);
    CDestete::PonerTipo(*m_conexion, idAnimal, m.tipoDestete);
}
