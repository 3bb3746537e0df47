// The multi-event window's paddock and group moves and the exit.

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

// ---- Paddock and group --------------------------------------------------------------------

std::vector<registromultiple::Entrada> basRegistroMultiple::ListaPotreros()
{
    std::vector<registromultiple::Entrada> r;
    // Rows whose Activo is not -1 are left out, and the order by Nombre is the order in which the
    // entries are returned.
    auto st = m_conexion->prepare(
        QStringLiteral("SELECT IDPotrero, Nombre FROM Potreros WHERE Activo = -1 ORDER BY Nombre"));
    while (st.next())
        r.push_back({st.value(0).toInt(), st.value(1).toString()});
    return r;
}

std::vector<registromultiple::Entrada> basRegistroMultiple::ListaGrupos()
{
    std::vector<registromultiple::Entrada> r;
    auto st = m_conexion->prepare(QStringLiteral("SELECT IDGrupo, Descripcion FROM ListaGrupo ORDER BY Descripcion"));
    while (st.next())
        r.push_back({st.value(0).toInt(), st.value(1).toString()});
    return r;
}

// The tests run from the cheapest to the reads and stop at the first refusal, so an animal gets
// one message here at most. On success the origin stays in IDPotreroOrigen for
// RegistrarCambioPotrero.
bool basRegistroMultiple::ValidarPotrero(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    if (m.potreroDestino <= 0) {
        agregar(QStringLiteral("Debe seleccionar un potrero destino"));
        return false;
    }
    m_pasoChequeo = 2;
    // The origin is the newest stay still open that began on or before the event's day; rowid
    // settles two entries with the same moment. An open stay entered on 10 May is not found for an
    // event dated 8 May, and the move is refused.
    const QVariant origen = m_conexion->scalar(
        QStringLiteral("SELECT IDPotrero FROM Pastoreo WHERE IDAnimal = ? AND substr(FechaEntrada, 1, 10) <= ? "
                       "AND FechaSalida IS NULL ORDER BY FechaEntrada DESC, rowid DESC LIMIT 1"),
        {idAnimal, db::dateText(fecha)});
    if (origen.isNull()) {
        agregar(QStringLiteral("El animal ") + nombre
                + QStringLiteral(" ya fue trasladado antes de la fecha seleccionada. Por favor verifique la fecha."));
        return false;
    }
    // Kept in a member, not in m, so it belongs to the animal checked last. A check of another
    // animal before the write would replace it.
    IDPotreroOrigen = origen.toInt();
    if (IDPotreroOrigen == m.potreroDestino) {
        agregar(QStringLiteral("El animal ") + nombre + QStringLiteral(" ya se encuentra en el potrero ") + m.potreroDestinoTexto
                + QStringLiteral(". El potrero origen no puede ser igual al potrero destino."));
        return false;
    }
    m_pasoChequeo = 5;
    // This count also takes in stays already closed. An animal that entered paddock 7, left for 9
    // and is sent back to 7 on the same day is refused here, though its open stay is in 9.
    if (m_conexion
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM Pastoreo WHERE IDAnimal = ? AND IDPotrero = ? AND substr(FechaEntrada, 1, 10) = ?"),
                     {idAnimal, m.potreroDestino, db::dateText(fecha)})
            .toLongLong()
        > 0) {
        agregar(QStringLiteral("El animal ") + nombre + QStringLiteral(" tuvo un ingreso al potrero ") + m.potreroDestinoTexto
                + QStringLiteral(" en la fecha seleccionada."));
        return false;
    }
    return true;
}

// Needs a ValidarPotrero that returned true for this same animal, since IDPotreroOrigen is not
// looked up again here.
void basRegistroMultiple::RegistrarCambioPotrero(qint32 idAnimal, const MarcosRegistro& m)
{
    // The open stay the check found closes on the day and the destination's opens.
    CPastoreo::TrasladarDesde(*m_conexion, idAnimal, IDPotreroOrigen, m.potreroDestino, m.fecha);
}

// One check serves both directions, chosen by m.ingresoGrupo: an entry needs no open stay in the
// group, an exit needs one that began no later than the event's day.
bool basRegistroMultiple::ValidarCambioGrupo(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    if (m.grupo <= 0) {
        agregar(QStringLiteral("Debe seleccionar un grupo para el cambio de grupo "));
        return false;
    }
    m_pasoChequeo = m.ingresoGrupo ? 2 : 3;  // the entry's reads, or the exit's
    // The query has no date condition, so an open stay that begins after the event's day still
    // blocks an entry. For an exit, that same row gives the entry day compared further down.
    auto st = m_conexion->prepare(QStringLiteral("SELECT substr(FechaEntrada, 1, 10) FROM Grupos WHERE IDAnimal = ? AND IDGrupo = ? "
                                                 "AND FechaSalida IS NULL ORDER BY FechaEntrada DESC LIMIT 1"));
    st.bindAll({idAnimal, m.grupo});
    const bool abierta = st.next();
    const QString entrada = abierta ? st.value(0).toString() : QString();
    if (m.ingresoGrupo) {
        if (abierta) {
            agregar(QStringLiteral("El animal ") + nombre + QStringLiteral(" ya se encuentra presente en el grupo ") + m.grupoTexto);
            return false;
        }
        // Reached when no stay is open: what it finds is a stay that began on this day and is
        // already closed. It keeps a group from having two entries of one animal on the same day.
        if (m_conexion
                ->scalar(QStringLiteral("SELECT COUNT(*) FROM Grupos WHERE IDAnimal = ? AND IDGrupo = ? AND substr(FechaEntrada, 1, 10) = ?"),
                         {idAnimal, m.grupo, db::dateText(fecha)})
                .toLongLong()
            > 0) {
            agregar(QStringLiteral("El animal ") + nombre + QStringLiteral(" tuvo un ingreso al grupo ") + m.grupoTexto
                    + QStringLiteral(" en la fecha seleccionada."));
            return false;
        }
        return true;
    }
    if (!abierta) {
        agregar(QStringLiteral("El animal ") + nombre + QStringLiteral(" no se encuentra presente en el grupo."));
        return false;
    }
    // Both sides are year-first day texts, so comparing them as strings compares the dates. Entry
    // "2024-05-10" against event "2024-05-08" is refused; equal days pass, so an animal may enter
    // and leave on one day.
    if (entrada > db::dateText(fecha)) {
        agregar(QStringLiteral("El animal ") + nombre + QStringLiteral(" ingreso al grupo ") + m.grupoTexto
                + QStringLiteral(" en la fecha ") + entrada);
        return false;
    }
    return true;
}

void basRegistroMultiple::RegistrarIngresoGrupo(qint32 idAnimal, const MarcosRegistro& m)
{
    CGrupoAnimal g(*m_conexion);
    g.IDGrupo = m.grupo;
    g.IDAnimal = idAnimal;
    g.FechaEntrada = db::dateText(m.fecha);
    // Guardar reports failure by returning false, which would go unnoticed by a caller of this
    // void method. It is turned into an exception carrying the record's own text, or a fixed one
    // when that text is blank.
    if (!g.Guardar())
        throw db::Error(db::err::kAdoFailure, g.Error.trimmed().isEmpty() ? QStringLiteral("No se pudo grabar el ingreso al grupo.")
                                                                         : g.Error.trimmed());
}

void basRegistroMultiple::RegistrarSalidaGrupo(qint32 idAnimal, const MarcosRegistro& m)
{
    CGrupoAnimal::SacarDeGrupo(*m_conexion, idAnimal, m.grupo, m.fecha);
}

// ---- Exit ---------------------------------------------------------------------------------

namespace {

enum class Campo { Destino, Guia, Factura, Peso, Valor, Causa, Acta };
enum class Regla { Rechazado, Requerido };
// One rule of a reason class: the field is either refused when filled or demanded when missing. A
// field with no rule in the class's list is accepted either way, as Factura is for VENTA.
struct ReglaSalida {
    Campo campo;
    Regla regla;
};

// Each reason class's fields, in the order its lines come.
const std::vector<ReglaSalida>& reglasDe(const QString& clase)
{
    using enum Campo;
    using enum Regla;
    // The lists are static because the function returns a reference: they are built on the first
    // call and outlive it. The position of a rule in its list is the position of its line in the
    // message.
    static const std::vector<ReglaSalida> robo{{Destino, Rechazado}, {Guia, Rechazado}, {Peso, Rechazado},
                                               {Valor, Rechazado},   {Causa, Rechazado}, {Acta, Rechazado}};
    static const std::vector<ReglaSalida> donacion{{Valor, Rechazado}, {Destino, Requerido}, {Causa, Rechazado}, {Acta, Rechazado}};
    static const std::vector<ReglaSalida> venta{{Causa, Rechazado}, {Destino, Requerido}, {Acta, Rechazado}};
    static const std::vector<ReglaSalida> muerte{{Destino, Rechazado}, {Guia, Rechazado}, {Causa, Requerido}, {Acta, Requerido}};
    static const std::vector<ReglaSalida> otro{{Destino, Rechazado}, {Guia, Rechazado}, {Factura, Rechazado}, {Peso, Rechazado},
                                               {Valor, Rechazado},   {Causa, Rechazado}, {Acta, Rechazado}};
    if (clase == QLatin1String("ROBO"))
        return robo;
    if (clase == QLatin1String("DONACION"))
        return donacion;
    if (clase == QLatin1String("VENTA"))
        return venta;
    if (clase == QLatin1String("MUERTE"))
        return muerte;
    return otro;
}

// Reduces the reason's text to one of five class names, which reglasDe, CamposSalidaInactivos and
// ValidarSalida compare literally. Case is ignored but the words must match whole; an unknown
// reason becomes OTRO, the strictest class.
QString claseDe(const QString& motivo)
{
    const QString t = motivo.toUpper();
    if (t == QLatin1String("ROBO"))
        return t;
    // The accented spelling needs QStringLiteral: QLatin1String would read the two UTF-8 bytes of
    // the accented letter as two characters and never match. Transferencia follows the rules of a
    // donation.
    if (t == QStringLiteral("DONACIÓN") || t == QLatin1String("DONACION") || t == QLatin1String("TRANSFERENCIA"))
        return QStringLiteral("DONACION");
    if (t == QLatin1String("VENTA"))
        return t;
    if (t == QLatin1String("MUERTE") || t == QLatin1String("MUERTO"))
        return QStringLiteral("MUERTE");
    return QStringLiteral("OTRO");
}

}  // namespace

// Returns the names of the controls that do not apply to the reason, using the same classes as
// ValidarSalida. No weight control is in these lists, so a weight given for ROBO or OTRO is met by
// the check.
QStringList basRegistroMultiple::CamposSalidaInactivos(const QString& motivo)
{
    const QString clase = claseDe(motivo);
    if (clase == QLatin1String("ROBO"))
        return {QStringLiteral("txtGuiaMovilizacion"), QStringLiteral("cboDestino"), QStringLiteral("txtValorSalida"),
                QStringLiteral("cboCausaMuerte"), QStringLiteral("txtActaDefuncion"), QStringLiteral("txtFactura")};
    if (clase == QLatin1String("DONACION"))
        return {QStringLiteral("txtValorSalida"), QStringLiteral("cboCausaMuerte"), QStringLiteral("txtActaDefuncion"),
                QStringLiteral("txtFactura")};
    if (clase == QLatin1String("VENTA"))
        return {QStringLiteral("cboCausaMuerte"), QStringLiteral("txtActaDefuncion")};
    if (clase == QLatin1String("MUERTE"))
        return {QStringLiteral("cboDestino"), QStringLiteral("txtFactura"), QStringLiteral("txtValorSalida"),
                QStringLiteral("txtGuiaMovilizacion")};
    return {QStringLiteral("txtGuiaMovilizacion"), QStringLiteral("cboDestino"), QStringLiteral("txtValorSalida"),
            QStringLiteral("txtFactura"), QStringLiteral("cboCausaMuerte"), QStringLiteral("txtActaDefuncion")};
}

// Unlike the move checks, this one does not stop at the first refusal: value, reason, fields and
// earlier exits are all looked at, and their messages pile up so the user can correct them
// together.
bool basRegistroMultiple::ValidarSalida(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    // The messages may already hold lines from other checks, so success is measured as no growth
    // from this size, not as an empty text.
    const qsizetype antes = MensajesValidacion.size();
    // A value that is no number is refused, never stored as 0.
    if (!m.valorSalida.trimmed().isEmpty() && !util::EsNumerico(m.valorSalida))
        agregar(LectorNumero::Mensaje(LectorNumero::Leer(m.valorSalida), m.valorSalida, QStringLiteral("Valor")));
    // Without a reason there is no class to take field rules from, so they are skipped; the search
    // for an existing exit below still runs.
    if (m.motivo <= 0) {
        agregar(QStringLiteral("Debe seleccionar un motivo de salida."));
    } else {
        const QString clase = claseDe(m.motivoTexto);
        // Donación, Transferencia and the reasons under OTRO are quoted as the user chose them,
        // because their class name would not tell which one it was.
        const QString palabra = clase == QLatin1String("ROBO")     ? QStringLiteral("Robo")
                                : clase == QLatin1String("VENTA")  ? QStringLiteral("Venta")
                                : clase == QLatin1String("MUERTE") ? QStringLiteral("Muerte")
                                                                   : m.motivoTexto;
        // A number counts as entered when it is above zero: "12" breaks a Rechazado rule, while an
        // empty text or "0" does not.
        const auto numero = [](const QString& t) { return !t.isEmpty() && util::Val(t) > 0; };
        m_pasoChequeo = 2;
        const QString causa = m.causaMuerte > 0
                                  ? basFunciones::NombreDeCodigo(*m_conexion, QStringLiteral("ListaDiagnosticos"),
                                                                 QStringLiteral("IDDiagnostico"),
                                                                 QStringLiteral("Descripcion"), m.causaMuerte)
                                        .toString()
                                  : QString();
        // The field lines are gathered apart from MensajesValidacion because the OTRO class puts a
        // heading before them, which can be decided only once it is known whether there are lines.
        QString lineas;
        const auto linea = [&](const QString& t) { lineas += t + kFinLinea; };
        // Builds one refusal line from a UTF-8 literal and the quoted reason, for example: No
        // puede ingresar un Peso, con el motivo de salida "Robo".
        const auto rechazo = [&](const char* antesDe) {
            linea(QString::fromUtf8(antesDe) + u'"' + palabra + QStringLiteral("\"."));
        };
        for (const ReglaSalida& r : reglasDe(clase)) {
            switch (r.campo) {
            case Campo::Destino:
                if (r.regla == Regla::Requerido) {
                    if (m.destino <= 0)
                        linea(QStringLiteral("Debe seleccionar un destino para la salida."));
                } else if (m.destino > 0) {
                    rechazo("No puede seleccionar un Destino, con el motivo de salida ");
                    // Besides the message, the destination is cleared in the caller's m. It is the
                    // one field this check changes, so a later check with the same m finds no
                    // destination to refuse.
                    m.destino = 0;
                }
                break;
            case Campo::Guia:
                if (!m.guiaMovilizacion.isEmpty())
                    rechazo("No puede ingresar una Guía de movilización, con el motivo de salida ");
                break;
            case Campo::Factura:
                if (!m.factura.isEmpty())
                    rechazo("No puede ingresar una Factura, con el motivo de salida ");
                break;
            case Campo::Peso:
                if (numero(m.kgs))
                    rechazo("No puede ingresar un Peso, con el motivo de salida ");
                break;
            case Campo::Valor:
                if (numero(m.valorSalida))
                    rechazo("No puede ingresar un Valor, con el motivo de salida ");
                break;
            case Campo::Causa:
                if (r.regla == Regla::Requerido) {
                    if (m.causaMuerte <= 0)
                        linea(QStringLiteral("Debe ingresar la causa de muerte del animal."));
                } else if (m.causaMuerte > 0 && !basFunciones::Trim(causa).isEmpty()) {
                    rechazo("No puede ingresar una Causa de muerte, con el motivo de salida ");
                }
                break;
            case Campo::Acta:
                if (r.regla == Regla::Requerido) {
                    if (m.actaDefuncion.isEmpty())
                        linea(QStringLiteral("Debe ingresar el acta de defunción del animal."));
                } else if (!m.actaDefuncion.isEmpty()) {
                    rechazo("No puede ingresar una Acta de defunción, con el motivo de salida ");
                }
                break;
            }
        }
        // The advice to pick another reason goes first, a blank line apart, and appears only when
        // a field was refused. An OTRO exit with its fields empty gets no message from here.
        if (clase == QLatin1String("OTRO") && !lineas.isEmpty())
            lineas = QStringLiteral("Intente ingresar la salida con los motivos Muerte, Venta, Robo, Donación o Transferencia.")
                     + kFinLinea + kFinLinea + lineas;
        MensajesValidacion += lineas;
    }
    m_pasoChequeo = 3;
    // MIN yields null when no exit matches. With an exit stored on 10 March, an event on 5 March
    // is refused and the message names 10 March; an event on 11 March passes, as exits before the
    // day do not count.
    const QVariant existente = m_conexion->scalar(
        QStringLiteral("SELECT MIN(%1) FROM SalidaAnimales WHERE IDAnimal = ? AND %1 >= ?").arg(kDia), {idAnimal, db::dateText(fecha)});
    if (!existente.isNull())
        agregar(QStringLiteral("Ya existe una salida en la fecha #") + existente.toString() + QStringLiteral("# para el animal . ")
                + nombre);
    return MensajesValidacion.size() == antes;
}

// Writes the exit row, then closes the paddock stays, then marks the animal's own row, with the
// same day throughout.
void basRegistroMultiple::RegistrarSalida(qint32 idAnimal, const MarcosRegistro& m)
{
    // Worked out once because both the exit row and the animal's row take it. An empty value
    // becomes 0; other text that is not numeric was refused by ValidarSalida.
    const double valor = util::EsNumerico(m.valorSalida) ? util::Val(m.valorSalida) : 0;
    CSalidaAnimal::GuardarDelAnimal(*m_conexion, idAnimal,
                                    {{QStringLiteral("Fecha"), m.fecha},
                                     {QStringLiteral("IDMotivoSalida"), m.motivo},
                                     {QStringLiteral("Destino"), m.destino},
                                     {QStringLiteral("IDDiagnostico"), m.causaMuerte},
                                     {QStringLiteral("Factura"), m.factura},
                                     {QStringLiteral("GuiaMovilizacion"), m.guiaMovilizacion},
                                     {QStringLiteral("ActaDefuncion"), m.actaDefuncion},
                                     {QStringLiteral("Observaciones"), m.observacionesSalida},
                                     {QStringLiteral("Peso"), util::Val(m.kgs)},
                                     {QStringLiteral("Valor"), valor}});
    CPastoreo::CerrarAbiertas(*m_conexion, idAnimal, m.fecha);
    // The destination lives on the exit row; the animal's own row keeps none
    // (a present animal has none: a re-entry empties it).
    CAnimal::RegistrarSalida(*m_conexion, idAnimal, m.fecha, valor, QVariant(), m.motivo);
}
