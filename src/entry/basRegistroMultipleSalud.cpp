// The multi-event window's preventive and curative treatments.

#include "entry/basRegistroMultipleComun.h"

#include "core/LectorNumero.h"
#include "core/basFunciones.h"
#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basDatos.h"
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

// ---- Preventive and curative treatments ---------------------------------------------------

namespace {

const QString kNoAutorizado = QStringLiteral("No está autorizado para registrar salidas de kárdex.");

// A line the stock no longer covers when its turn to be written comes (an
// earlier line of the save took the product), or whose month closed, is told
// and left out; the next line goes on. An exit that then fails to be written
// fails the save.
bool lineaCubierta(ISalidaKardex& kardex, long tratamiento, double cantidad, const QDate& fecha)
{
    const QStringList faltas =
        kardex.ValidarSalidasDesdePreventiva({{tratamiento, cantidad}}, {}, fecha, ISalidaKardex::MesCerrado::Rechaza);
    if (faltas.isEmpty())
        return true;
    Dialogos::MsgBox(faltas.join(QString()).trimmed(), Dialogos::vbOKOnly);
    return false;
}

}  // namespace

bool basRegistroMultiple::loginKardex()
{
    // A login window closed without a user refuses both treatment frames
    // of the run; it is not shown a second time for the second frame.
    if (!m_loginRechazado)
        m_loginRechazado = !basLoginInterno::ValidarLoginInterno(LoginInternoActual());
    return !*m_loginRechazado;
}

std::shared_ptr<CLoginInterno>& basRegistroMultiple::LoginInternoActual()
{
    static std::shared_ptr<CLoginInterno> login;
    return login;
}

bool basRegistroMultiple::ValidarPreventiva(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    bool resultado = true;
    if (std::any_of(m.preventivas.begin(), m.preventivas.end(), [](const auto& l) { return !util::EsNumerico(l.valor); })) {
        agregar(QStringLiteral("El valor asignado para el tratamiento no es válido."));
        resultado = false;
    }
    if (std::all_of(m.preventivas.begin(), m.preventivas.end(), [](const auto& l) { return l.tratamiento == 0; })) {
        agregar(QStringLiteral("Debe seleccionar al menos un tratamiento."));
        resultado = false;
    }
    // Each line's stock on its own, then its repeat: two lines of one product
    // may each pass, the write refusing the one the stock no longer covers.
    ISalidaKardex* kardex = ServiciosEntrada::salidaKardex();
    m_pasoChequeo = 3;
    for (const auto& l : m.preventivas) {
        if (l.tratamiento == 0)
            continue;
        if (kardex && util::EsNumerico(l.valor)) {
            // The stock alone: a closed month refuses the line when it is written.
            const QStringList faltas = kardex->ValidarSalidasDesdePreventiva({{l.tratamiento, util::Val(l.valor)}}, {}, fecha,
                                                                             ISalidaKardex::MesCerrado::NoSeMira);
            for (const QString& falta : faltas) {
                agregar(falta);
                resultado = false;
            }
        }
        const QVariant hay = m_conexion->scalar(
            QStringLiteral("SELECT 1 FROM PreventivaAplicada WHERE IDAnimal = ? AND IDPreventiva = ? AND %1 = ? LIMIT 1").arg(kDia),
            {idAnimal, l.tratamiento, db::dateText(fecha)});
        if (!hay.isNull()) {
            agregar(QStringLiteral("El animal ") + nombre
                    + QStringLiteral(" ya tiene un registro de preventiva con el tratamiento seleccionado ") + l.tratamientoTexto
                    + QStringLiteral(" en la fecha."));
            resultado = false;
        }
    }
    m_pasoChequeo = 4;
    if (!loginKardex()) {
        agregar(kNoAutorizado);
        resultado = false;
    }
    return resultado;
}

void basRegistroMultiple::RegistrarPreventiva(qint32 idAnimal, const MarcosRegistro& m)
{
    const QString usuario = LoginInternoActual() ? LoginInternoActual()->Usuario() : QString();
    ISalidaKardex* kardex = ServiciosEntrada::salidaKardex();
    for (const auto& l : m.preventivas) {
        if (l.tratamiento == 0 || !util::EsNumerico(l.valor))
            continue;
        const double valor = util::Val(l.valor);
        QString error;
        if (kardex && !lineaCubierta(*kardex, l.tratamiento, valor, m.fecha))
            continue;
        if (kardex && !kardex->CrearSalidaKardexDesdePreventiva(l.tratamiento, m.fecha, 3, valor, l.cuenta, idAnimal, usuario, error))
            throw db::Error(db::err::kAdoFailure, error);
        CPreventivaAplicada::Insertar(*m_conexion, idAnimal, l.tratamiento, m.fecha, valor, l.cuenta);
    }
}

qint32 basRegistroMultiple::AdicionaDatosCombo(const QString& texto)
{
    // Its own trap, each statement a step: a retry runs the failed one again,
    // never the check's question before it (a second "Sí" would add a second
    // row). Added as typed, a new entry even when the list has the text; the
    // line then takes the list's first entry of that text (any case,
    // accented capitals too: the farm's comparison, not SQLite's ASCII-only
    // NOCASE), as the reloaded list offers it. A read-back not done leaves
    // the line with no diagnosis chosen.
    const QString proc = QStringLiteral("AdicionaDatosCombo");
    const QString modulo = QStringLiteral("frmDatos");
    qint64 nuevo = 0;
    if (AtraparErrores(proc, modulo, [&] { nuevo = CListaDiagnosticos::Crear(*m_conexion, texto); }, Trampa(1)).fin
        == FinPaso::Salida)
        return 0;
    QVariant primero;
    if (!AtraparErrores(proc, modulo, [&] {
            primero = m_conexion->scalar(
                QStringLiteral("SELECT IDDiagnostico FROM ListaDiagnosticos WHERE Descripcion = ? COLLATE NOCASE_ES "
                               "ORDER BY Descripcion, IDDiagnostico LIMIT 1"),
                {texto});
        }, Trampa(3)))
        return 0;
    return qint32(primero.isNull() ? nuevo : primero.toLongLong());
}

bool basRegistroMultiple::ValidarCurativa(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    bool resultado = true;
    // A typed diagnosis counts as given: its amount is checked too.
    for (int i = 0; i < 2; ++i) {
        const auto& l = m.curativas[i];
        if ((l.diagnostico != 0 || !basFunciones::Trim(l.diagnosticoTexto).isEmpty()) && !util::EsNumerico(l.valor)) {
            agregar(QStringLiteral("La cantidad asignada para el tratamiento curativo %1 no es válido.").arg(i + 1));
            resultado = false;
        }
    }
    for (int i = 0; i < 2; ++i) {
        auto& l = m.curativas[i];
        // Asked and added as typed; blanks alone (the runtime's Trim) are no diagnosis.
        const QString texto = l.diagnosticoTexto;
        if (l.diagnostico != 0 || basFunciones::Trim(texto).isEmpty())
            continue;
        m_pasoChequeo = 2 + i;  // each line's question is a step of its own
        const QString pregunta = QStringLiteral("El diagnóstico ") + texto + QStringLiteral(" no existe. Desea crearlo?.");
        if (Dialogos::MsgBox(pregunta, Dialogos::vbYesNo) == Dialogos::vbYes) {
            l.diagnostico = AdicionaDatosCombo(texto);
            l.diagnosticoCreado = true;
        } else {
            if (i == 1)
                agregar(QStringLiteral("El diagnóstico seleccionado no es válido."));
            resultado = false;
        }
    }
    m_pasoChequeo = 4;
    for (const auto& l : m.curativas) {
        if (l.diagnostico == 0)
            continue;
        const QVariant hay = m_conexion->scalar(
            QStringLiteral("SELECT 1 FROM Curativa WHERE IDAnimal = ? AND IDDiagnostico = ? AND %1 = ? LIMIT 1").arg(kDia),
            {idAnimal, l.diagnostico, db::dateText(fecha)});
        if (!hay.isNull()) {
            agregar(QStringLiteral("El animal ") + nombre
                    + QStringLiteral(" ya tiene un tratamiento de curativa con el diagnóstico seleccionado ")
                    + l.diagnosticoTexto + QStringLiteral(" en la fecha."));
            resultado = false;
        }
    }
    // Each line with a treatment, on its own (one without a diagnosis too).
    m_pasoChequeo = 5;
    if (ISalidaKardex* kardex = ServiciosEntrada::salidaKardex()) {
        for (const auto& l : m.curativas) {
            if (l.tratamiento == 0 || !util::EsNumerico(l.valor))
                continue;
            // The stock alone: a closed month refuses the line when it is written.
            const QStringList faltas = kardex->ValidarSalidasDesdePreventiva({{l.tratamiento, util::Val(l.valor)}}, {}, fecha,
                                                                             ISalidaKardex::MesCerrado::NoSeMira);
            for (const QString& falta : faltas) {
                agregar(falta);
                resultado = false;
            }
        }
    }
    if (m.curativas[0].diagnostico == 0 && m.curativas[1].diagnostico == 0) {
        agregar(QStringLiteral("Debe seleccionar al menos un diagnóstico."));
        resultado = false;
    }
    m_pasoChequeo = 7;
    if (!loginKardex()) {
        agregar(kNoAutorizado);
        resultado = false;
    }
    return resultado;
}

void basRegistroMultiple::RegistrarCurativa(qint32 idAnimal, const MarcosRegistro& m)
{
    const QString usuario = LoginInternoActual() ? LoginInternoActual()->Usuario() : QString();
    ISalidaKardex* kardex = ServiciosEntrada::salidaKardex();
    for (const auto& l : m.curativas) {
        if (l.diagnostico == 0 || !util::EsNumerico(l.valor))
            continue;
        const double valor = util::Val(l.valor);
        QString error;
        if (kardex && !lineaCubierta(*kardex, l.tratamiento, valor, m.fecha))
            continue;
        if (kardex && !kardex->CrearSalidaKardexDesdePreventiva(l.tratamiento, m.fecha, 2, valor, l.cuenta, idAnimal, usuario, error))
            throw db::Error(db::err::kAdoFailure, error);
        CCurativa::Insertar(*m_conexion, idAnimal, l.diagnostico, m.fecha, QStringLiteral("Entrada múltiple"), valor, l.tratamiento,
                            l.cuenta);
    }
}
