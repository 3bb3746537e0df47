// The multi-event window's weighing, body condition, milk recording and drying-off.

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

// ---- Weighing and body condition ----------------------------------------------------------

bool basRegistroMultiple::ValidarControlPeso(const QString&, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    // The result is carried to the end instead of returning at once, so a missing or wrong weight
    // and a second weighing on the same day are reported together.
    bool resultado = true;
    const QString texto = m.kgs;
    if (texto.isEmpty()) {
        agregar(QStringLiteral("Debe capturar el peso para continuar."));
        resultado = false;
    } else if (!util::EsNumerico(texto)) {
        agregar(QStringLiteral("El valor del control de peso debe ser numérico"));
        resultado = false;
    } else if (texto == QLatin1String("0")) {
        // Catches the exact text "0" with its own message. Other forms such as "0.0" or a negative
        // number go on to the test of the parsed value.
        agregar(QStringLiteral("Debe capturar un dato diferente en el control de peso"));
        resultado = false;
    } else {
        const double peso = util::Val(texto);
        if (!(peso > 0)) {
            agregar(QStringLiteral("El peso debe ser mayor a 0"));
            resultado = false;
        } else {
            // Newest first by the moment stored: of a day's two, the later.
            m_pasoChequeo = 4;
            // Takes the last weighing of an earlier day as the base for the gain. Rows with a zero
            // weight are passed over, since they would make the gain look enormous; a weighing on
            // the event's own day is left to ValidarPesajeFecha.
            auto st = m_conexion->prepare(
                QStringLiteral("SELECT %1, Peso FROM Pesajes WHERE IDAnimal = ? AND Peso > 0 AND %1 < ? "
                               "ORDER BY Fecha DESC LIMIT 1")
                    .arg(kDia));
            st.bindAll({idAnimal, db::dateText(fecha)});
            if (st.next()) {
                const QDate ultima = QDate::fromString(st.value(0).toString(), Qt::ISODate);
                const double ultimoPeso = st.value(1).toDouble();
                // The floor of 1 keeps the divisor from being zero or negative. From 200 kg to 220
                // kg in 10 days the gain is 2.0 a day and the question is asked; at 215 kg it is
                // exactly 1.5 and it is not.
                const int dias = std::max(1, util::Dias(ultima, fecha));
                const double ganancia = (peso - ultimoPeso) / dias;
                if (ganancia > 1.5) {
                    const QString pregunta = QStringLiteral("El último pesaje fue de ") + util::Numero(ultimoPeso)
                                             + QStringLiteral(" Kg, el ") + util::FormatoMedio(ultima)
                                             + QStringLiteral(" y la ganancia de peso fue superior a 1.5, es correcto?");
                    // A No refuses the weight without adding a message, as the user has just
                    // answered the question.
                    if (Dialogos::MsgBox(pregunta, Dialogos::vbYesNo) == Dialogos::vbNo)
                        resultado = false;
                }
            }
        }
    }
    // After the gain's question: a retry reads again without asking it.
    m_pasoChequeo = 6;
    bool sinOtro = true;
    // ValidarPesajeFecha adds its message after its count has been read, so a retry of a failed
    // read does not repeat the text. If the statement never ran, the check ends refused whatever
    // the weight was.
    if (!SentenciaDelChequeo(QStringLiteral("ValidarControlPeso"), 6, [&] { sinOtro = ValidarPesajeFecha(idAnimal, fecha); }))
        return false;
    if (!sinOtro)
        resultado = false;
    return resultado;
}

bool basRegistroMultiple::ValidarCondicionCorporal(const QString&, qint32 idAnimal, const QDate& fecha,
                                                   MarcosRegistro& m)
{
    bool resultado = true;
    // The score is trimmed before it is tested, while ValidarControlPeso takes its text as typed.
    const QString texto = basFunciones::Trim(m.condCorporal);
    if (texto.isEmpty()) {
        agregar(QStringLiteral("Debe capturar la condición corporal para continuar."));
        resultado = false;
    } else if (!util::EsNumerico(texto)) {
        agregar(QStringLiteral("La condición corporal debe ser un valor numérico"));
        resultado = false;
    } else {
        const double valor = util::Val(texto);
        if (valor < 1 || valor > 5) {
            agregar(QStringLiteral("La Condición Corporal debe ser un valor entre 1 y 5."));
            resultado = false;
        } else if (std::fmod(valor, 0.25) != 0) {
            // The adjusted score is written back to m, which is where RegistrarCondicionCorporal
            // reads it. 3.25 leaves no remainder and stays as typed; 3.3 leaves 0.05 and is
            // replaced. Quarters are exact in binary, so the comparison with 0 is reliable.
            m.condCorporal = util::Numero(util::RedondeoCuarto(valor));
        }
    }
    // This check asks the user nothing, so its last read runs directly, without the
    // SentenciaDelChequeo that ValidarControlPeso needs.
    m_pasoChequeo = 5;
    if (!ValidarCondicionFecha(idAnimal, fecha))
        resultado = false;
    return resultado;
}

// Compares days, not moments, so a weighing at another hour of the same day counts. It adds the
// message itself; the caller has just the result to combine.
bool basRegistroMultiple::ValidarPesajeFecha(qint32 idAnimal, const QDate& fecha)
{
    const qint64 n = m_conexion
                         ->scalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes WHERE IDAnimal = ? AND %1 = ?").arg(kDia),
                                  {idAnimal, db::dateText(fecha)})
                         .toLongLong();
    if (n == 0)
        return true;
    agregar(QStringLiteral("El animal tiene otro pesaje registrado en la fecha seleccionada."));
    return false;
}

// The counterpart of ValidarPesajeFecha for the scores' own table: a weighing and a score on the
// same day do not get in each other's way.
bool basRegistroMultiple::ValidarCondicionFecha(qint32 idAnimal, const QDate& fecha)
{
    const qint64 n =
        m_conexion
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM CondicionCorporal WHERE IDAnimal = ? AND %1 = ?").arg(kDia),
                     {idAnimal, db::dateText(fecha)})
            .toLongLong();
    if (n == 0)
        return true;
    agregar(QStringLiteral("El animal tiene otra condición corporal registrada en la fecha seleccionada."));
    return false;
}

void basRegistroMultiple::RegistrarControlPeso(qint32 idAnimal, const MarcosRegistro& m)
{
    // An animal id of -1 writes nothing and leaves PasoActual untouched.
    if (idAnimal == -1)
        return;
    PasoActual = 70;
    // The key returned here is what lets the next call correct this very row, so the two cannot
    // change places.
    const qint64 clave = CPesaje::Escribir(*m_conexion, 0, idAnimal, m.fecha, util::Val(m.kgs));
    // The score goes to its own table: the weighing row holds none.
    CPesaje::Corregir(*m_conexion, clave, {{QStringLiteral("Condicion"), 0}});
}

void basRegistroMultiple::RegistrarCondicionCorporal(qint32 idAnimal, const MarcosRegistro& m)
{
    if (idAnimal == -1)
        return;
    PasoActual = 70;
    // ValidarCondicionFecha has already refused a day with a score, so after a passed check there
    // is normally no score of that day to update.
    CCondicionCorporal::GuardarDelDia(*m_conexion, idAnimal, m.fecha, util::Val(m.condCorporal),
                                      CCondicionCorporal::CondicionDelDia::Actualizar);
}

std::optional<QString> basRegistroMultiple::txtKgs_Change(const QString& kgs, const QString& ultPesaje,
                                                          const QDate& fechaUltPesaje, const QDate& fecha)
{
    // Texts that are incomplete while the user is typing end here quietly. An empty optional tells
    // the caller to leave the shown gain alone; it does not mean a gain of zero.
    if (kgs.isEmpty() || !util::EsNumerico(kgs) || ultPesaje.trimmed().isEmpty() || !fechaUltPesaje.isValid())
        return std::nullopt;
    const int dias = util::Dias(fechaUltPesaje, fecha);
    const double diferencia = util::Val(kgs) - util::Val(ultPesaje);
    // A last weighing of the event's own day leaves no days to divide by:
    // the central handler hears it (0 / 0 is an overflow), and past it the
    // shown gain stays as it was.
    std::optional<QString> texto;
    AtraparErrores(QStringLiteral("txtKgs_Change"), QStringLiteral("frmDatosGeneral"), [&] {
        // C++ raises no exception when a double is divided by zero, it gives infinity or NaN, so
        // both cases are thrown by hand. The trap around them takes the error and texto stays
        // empty.
        if (dias == 0) {
            if (diferencia == 0)
                throw db::Error(ControlErrores::Err::Desbordamiento, QStringLiteral("Desbordamiento"));
            throw db::Error(ControlErrores::Err::DivisionPorCero, QStringLiteral("División por cero"));
        }
        // For example, 215 kg now against 200 kg ten days ago gives 15 / 10, a gain of 1.5 a day.
        texto = db::formatNumber(diferencia / dias, u"##0.0#");
    });
    return texto;
}

// ---- Milk recording and drying-off --------------------------------------------------------

std::optional<int> basRegistroMultiple::diasLactancia(qint32 idAnimal, const QDate& fecha)
{
    // Two lookups in a chain: the calving found for the day feeds the search for the first milk
    // recording, and the days are counted from that recording, not from the calving.
    const QDate parto = basDatos::FechaUltimoParto(idAnimal, fecha);
    const QDate primero = ReglasEntradaConsultas::FechaControlLechero(idAnimal, parto, 1);
    // No first recording comes back as the zero date or an invalid one. Both become an empty
    // optional, so callers can tell it apart from a count of 0 days.
    if (util::EsFechaCero(primero) || !primero.isValid())
        return std::nullopt;
    return util::Dias(primero, fecha);
}

bool basRegistroMultiple::VerificarPrimerOrdeno(qint32 idAnimal, const QDate& fecha)
{
    // This tests whether there is a count, not its value: an event on the day of the first
    // recording gives 0 days and still passes.
    if (diasLactancia(idAnimal, fecha))
        return true;
    Dialogos::MsgBox(QStringLiteral("Debe registrar el primer ordeño para continuar."), Dialogos::vbInformation);
    // The callback is tested before it is called, as it may not be set. With none set, or when it
    // returns false, the animal stays without a first milking and the check fails.
    if (!registrarPrimerOrdeno || !registrarPrimerOrdeno(idAnimal, BufferLector, fecha))
        return false;
    // The days are looked up again instead of relying on the callback's true, so what counts is
    // that the recording can now be found.
    return diasLactancia(idAnimal, fecha).has_value();
}

void basRegistroMultiple::ObtenerControlLecheroFecha(qint32 idAnimal, const QDate& fecha)
{
    // Both members are cleared before the read, so a day without a recording, or a read that
    // fails, does not leave the previous animal's litres behind.
    LitrosControlExistente = 0;
    ExisteControlLechero = false;
    const QVariant litros = m_conexion->scalar(
        QStringLiteral("SELECT Litros FROM ControlLechero WHERE IDAnimal = ? AND %1 = ? LIMIT 1").arg(kDia),
        {idAnimal, db::dateText(fecha)});
    if (litros.isValid()) {
        // A row holding 0 litres still counts as an existing recording; that is why the flag is
        // kept apart from the amount.
        ExisteControlLechero = true;
        LitrosControlExistente = litros.toDouble();
    }
}

bool basRegistroMultiple::ValidarControlLechero(const QString&, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    bool resultado = true;
    const QString texto = basFunciones::Trim(m.controlLechero);
    if (texto.isEmpty()) {
        agregar(QStringLiteral("Debe capturar los litros para continuar."));
        m_pasoChequeo = 1;
        // The first milking is asked for even when the litres are missing, so the user can
        // register it now, though this pass is refused either way.
        if (!VerificarPrimerOrdeno(idAnimal, fecha))
            agregar(QStringLiteral("No se pudo ingresar un primer ordeño."));
        resultado = false;
    } else {
        m_pasoChequeo = 2;
        ObtenerControlLecheroFecha(idAnimal, fecha);
        if (!VerificarPrimerOrdeno(idAnimal, fecha)) {
            agregar(QStringLiteral("No hay un primer control lechero registrado."));
            resultado = false;
        }
    }
    // Parsed before the numeric test but used only in the branches after it, where the text is
    // known to be a number. The limit is strict: 20 litres pass without a question, 20.5 do not.
    const double litros = util::Val(texto);
    if (!util::EsNumerico(texto)) {
        agregar(QStringLiteral("Debe ingresar un valor numérico para los litros del control lechero"));
        resultado = false;
    } else if (litros > 20) {
        if (Dialogos::MsgBox(QStringLiteral("Se obtuvieron mas de 20 litros en el control. ¿Es correcto?"), Dialogos::vbYesNo)
            == Dialogos::vbNo)
            resultado = false;
    } else if (litros <= 0) {
        agregar(QStringLiteral("La cantidad de leche debe ser mayor a 0."));
        resultado = false;
    }
    // A refusal so far ends the check before the comparison with the last recording, so the user
    // is not asked about litres that must be corrected anyway.
    if (!resultado)
        return false;
    // From here each read follows a question the check may have asked.
    const QString chequeo = QStringLiteral("ValidarControlLechero");
    m_pasoChequeo = 4;
    std::optional<std::pair<QDate, double>> anterior;
    if (!SentenciaDelChequeo(chequeo, 4, [&] {
            // The statement may run more than once under the trap, so each run starts with no
            // previous recording and prepares its own query.
            anterior.reset();
            auto st = m_conexion->prepare(
                QStringLiteral("SELECT %1, Litros FROM ControlLechero WHERE IDAnimal = ? AND %1 < ? ORDER BY Fecha DESC LIMIT 1")
                    .arg(kDia));
            st.bindAll({idAnimal, db::dateText(fecha)});
            if (st.next())
                anterior.emplace(QDate::fromString(st.value(0).toString(), Qt::ISODate), st.value(1).toDouble());
        }))
        return false;
    // With 10 litres last time, 15 passes and 16 asks. This is separate from the question about 20
    // litres: 25 after a previous 15 raises both, since the limit here is 22.5.
    if (anterior && litros > anterior->second * 1.5) {
        const QString pregunta = QStringLiteral("El último Control fue de ") + util::Numero(anterior->second)
                                 + QStringLiteral(" Litros, el ") + util::FormatoMedio(anterior->first)
                                 + QStringLiteral(" y se incrementó en más del 50%, es correcto?");
        if (Dialogos::MsgBox(pregunta, Dialogos::vbYesNo) == Dialogos::vbNo)
            return false;
    }
    m_pasoChequeo = 5;
    std::optional<int> dias;
    if (!SentenciaDelChequeo(chequeo, 5, [&] { dias = diasLactancia(idAnimal, fecha); }))
        return false;
    // RegistrarControlLechero stores this member with the litres, so the check must have passed
    // for the same animal before the write. Without a count the earlier value is kept.
    DiasLactanciaActual = dias.value_or(DiasLactanciaActual);
    return true;
}

void basRegistroMultiple::RegistrarControlLechero(qint32 idAnimal, const MarcosRegistro& m)
{
    // A second milking of the day replaces the day's row with the sum.
    CControlLechero::SumarDelDia(*m_conexion, idAnimal, m.fecha, util::Val(m.controlLechero), DiasLactanciaActual, true);
    // Cleared after the write so that the existing recording found for this animal is not taken
    // for the next one's.
    LitrosControlExistente = 0;
    ExisteControlLechero = false;
}

bool basRegistroMultiple::ValidarSecado(const QString&, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    bool resultado = true;
    if (!util::EsNumerico(m.litrosSecado)) {
        agregar(QStringLiteral("Debe ingresar un valor numérico para los litros del secado"));
        resultado = false;
    } else if (m.litrosSecado == QLatin1String("0")) {
        agregar(QStringLiteral("Debe capturar un dato diferente en la última producción"));
        resultado = false;
    }
    // The score is optional when drying off: empty text skips these tests here and the write in
    // RegistrarSecado. The range starts at 0, not at 1 as in ValidarCondicionCorporal.
    if (!m.condCorpSecado.isEmpty()) {
        const double c = util::Val(m.condCorpSecado);
        if (!util::EsNumerico(m.condCorpSecado)) {
            agregar(QStringLiteral("Debe capturar un dato numérico para la condición corporal"));
            resultado = false;
        } else if (c < 0 || c > 5) {
            agregar(QStringLiteral("La Condición Corporal debe ser un valor entre 0 y 5."));
            resultado = false;
        } else if (std::fmod(c, 0.25) != 0) {
            // Written back to m for the same reason as in ValidarCondicionCorporal:
            // RegistrarSecado reads the score from there.
            m.condCorpSecado = util::Numero(util::RedondeoCuarto(c));
        }
    }
    m_pasoChequeo = 3;
    CSecado secado(*m_conexion);
    secado.IDAnimal = idAnimal;
    secado.Fecha = db::dateText(fecha);
    // The record applies its own rules to the animal and day set above and leaves its explanation
    // in Error, which joins the other messages.
    if (!secado.ValidarSecado()) {
        MensajesValidacion += secado.Error;
        resultado = false;
    }
    // Read after ValidarSecado and from the same object, then kept in a member because
    // RegistrarSecado has no access to this record.
    DiasLactanciaSecado = secado.DiasLactancia;
    m_pasoChequeo = 4;
    // With the milk frame active, ValidarControlLechero sets this member and it must not be
    // overwritten here. Otherwise the drying-off finds it itself, with 0 when there is no first
    // recording.
    if (!m.activo(Marco::ControlLechero))
        DiasLactanciaActual = diasLactancia(idAnimal, fecha).value_or(0);
    return resultado;
}

void basRegistroMultiple::RegistrarSecado(qint32 idAnimal, const MarcosRegistro& m)
{
    // The last production is the day's recording unless the day has one.
    PasoActual = 70;
    // Both lactation counts come from ValidarSecado or the milk check, so this write relies on a
    // check passed for the same animal.
    CControlLechero::AgregarDelDia(*m_conexion, idAnimal, m.fecha, util::Val(m.litrosSecado), DiasLactanciaActual);
    CSecado::AgregarDelDia(*m_conexion, idAnimal, m.fecha, DiasLactanciaSecado);
    if (!m.condCorpSecado.isEmpty()) {
        // 73 the day's score is looked up, 74 it is replaced, 75 a new one.
        PasoActual = 73;
        // The count serves to choose the step number. The same GuardarDelDia call follows in both
        // cases, so an existing score and a new one differ here just in PasoActual.
        const bool hay = m_conexion
                             ->scalar(QStringLiteral("SELECT COUNT(*) FROM CondicionCorporal WHERE IDAnimal = ? AND "
                                                     "substr(Fecha, 1, 10) = ?"),
                                      {idAnimal, db::dateText(m.fecha)})
                             .toLongLong()
                         > 0;
        PasoActual = hay ? 74 : 75;
        CCondicionCorporal::GuardarDelDia(*m_conexion, idAnimal, m.fecha, util::Val(m.condCorpSecado),
                                          CCondicionCorporal::CondicionDelDia::Actualizar);
    }
}
