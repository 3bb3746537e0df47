/*
 * Records up to three treatments per animal, each as a PreventivaAplicada row paired with a supply
 * exit. The saving methods share one slot filter but differ in the order of the two writes and in
 * what a refused exit does to the row. Each slot has its own transaction, so a failure in one
 * leaves the others standing. The login kept in m_login supplies the user name of the exits and is
 * shared by later reads of the same object.
 */
#include "capture/TratamientosLector.h"

#include "core/CLoginInterno.h"

#include <algorithm>
#include "core/DialogService.h"
#include "core/basLoginInterno.h"
#include "core/db/Connection.h"
#include "entry/ReglasEntradaUtil.h"
#include "inventory/CKardexSalida.h"
#include "records/CPreventivaAplicada.h"

namespace {

// Exit reason of a preventive treatment in ListaMotivosSalidaKardex.
constexpr qint64 kMotivoPreventiva = 3;

// The filter of the saving loops: a treatment chosen and a numeric quantity. A slot with a
// treatment and "abc" is passed over silently there, so ValidarCantidades is what tells the user
// about it.
bool cuenta(const SlotTratamiento& s)
{
    return s.idPreventiva != 0 && ReglasEntradaUtil::EsNumerico(s.cantidad);
}

} // namespace

bool TratamientosLector::ValidarCantidades(const SlotsTratamiento& tratamientos)
{
    static const char* const kNumeros[] = {"uno", "dos", "tres"};
    bool ok = true;
    for (size_t i = 0; i < tratamientos.size(); ++i) {
        // The loop goes on after a bad slot, so "abc" in the first and third gives two boxes. Text
        // left beside an unselected treatment is not checked.
        if (tratamientos[i].idPreventiva != 0 && !ReglasEntradaUtil::EsNumerico(tratamientos[i].cantidad)) {
            Dialogos::MsgBox(QStringLiteral("El valor del tratamiento %1 no es válido").arg(QLatin1String(kNumeros[i])));
            ok = false;
        }
    }
    return ok;
}

int TratamientosLector::GrabarTratamientos(const std::shared_ptr<db::Connection>& c, qint32 idAnimal, const QDate& fecha,
                                           const SlotsTratamiento& tratamientos, const QDate& fechaSalida)
{
    // Tested before the login, so a read without treatments never asks for one.
    if (std::none_of(tratamientos.begin(), tratamientos.end(), cuenta))
        return 0;
    if (!login())
        return 0;
    const QString usuario = m_login ? m_login->Usuario() : QString();
    int grabados = 0;
    for (const SlotTratamiento& s : tratamientos) {
        if (!cuenta(s))
            continue;
        // Told after the slot's transaction has ended.
        if (const QString error = GrabarSalidaYTratamiento(c, idAnimal, fecha, s, usuario, fechaSalida); error.isEmpty())
            ++grabados;
        else
            Dialogos::MsgBox(error);
    }
    return grabados;
}

QString TratamientosLector::GrabarSalidaYTratamiento(const std::shared_ptr<db::Connection>& c, qint32 idAnimal,
                                                     const QDate& fecha, const SlotTratamiento& s, const QString& usuario,
                                                     const QDate& fechaSalida)
{
    const double q = ReglasEntradaUtil::Val(s.cantidad);
    try {
        db::Transaction t(c);
        CKardexSalida salida(*c);
        // Only the exit takes fechaSalida: with fecha 10 March and fechaSalida 12 March the exit
        // is dated the 12th and the treatment row the 10th. A refusal returns before the insert
        // and the commit, so no row is written without its exit.
        if (!salida.CrearSalidaKardexDesdePreventiva(s.idPreventiva, fechaSalida.isValid() ? fechaSalida : fecha,
                                                     kMotivoPreventiva, q, s.cuenta, idAnimal, usuario))
            return salida.Error();
        CPreventivaAplicada::Insertar(*c, idAnimal, s.idPreventiva, fecha, q, s.cuenta);
        t.commit();
        return {};
    } catch (const std::exception& e) {
        // Exceptions become text, so the caller's loop can show it and go on with the next slot.
        return QStringLiteral("No se pudo registrar el tratamiento: %1").arg(QString::fromUtf8(e.what()));
    }
}

bool TratamientosLector::Autorizado()
{
    return basLoginInterno::ValidarLoginInterno(m_login);
}

bool TratamientosLector::login()
{
    if (basLoginInterno::ValidarLoginInterno(m_login))
        return true;
    Dialogos::MsgBox(QStringLiteral("No está autorizado para registrar salidas de kárdex."));
    return false;
}

int TratamientosLector::GrabarTratamientosServicio(const std::shared_ptr<db::Connection>& c, qint32 idAnimal,
                                                   const QDate& fecha, const SlotsTratamiento& tratamientos)
{
    // The order of the two tests matters: login() may show a box, and is reached only when a slot
    // counts.
    if (std::none_of(tratamientos.begin(), tratamientos.end(), cuenta) || !login())
        return 0;
    const QString usuario = m_login ? m_login->Usuario() : QString();
    QString rechazos;
    int grabados = 0;
    for (const SlotTratamiento& s : tratamientos) {
        if (!cuenta(s))
            continue;
        const double q = ReglasEntradaUtil::Val(s.cantidad);
        QString error;
        try {
            CKardexSalida control(*c);
            // The stock check runs before the transaction opens, so a refused slot has nothing to
            // undo and its text can wait for the end.
            if (!control.ValidarSalidaEnFechaDesdePreventiva(q, s.idPreventiva, fecha)) {
                rechazos += control.Error().trimmed() + QStringLiteral("\r\n");
                continue;
            }
            db::Transaction t(c);
            CPreventivaAplicada::Insertar(*c, idAnimal, s.idPreventiva, fecha, q, s.cuenta);
            CKardexSalida salida(*c);
            if (!salida.CrearSalidaKardexDesdePreventiva(s.idPreventiva, fecha, kMotivoPreventiva, q, s.cuenta, idAnimal,
                                                         usuario))
                error = salida.Error();
            // Reached after a refused exit too: the treatment row stays and is counted. With the
            // first slot refused by the stock check, the second fully written and the third
            // refused at the exit, the answer is 2.
            t.commit();
            ++grabados;
        } catch (const std::exception& e) {
            error = QStringLiteral("No se pudo registrar el tratamiento: %1").arg(QString::fromUtf8(e.what()));
        }
        // Shown outside the try block, when the slot's transaction is gone, so no box holds it
        // open.
        if (!error.isEmpty())
            Dialogos::MsgBox(error);
    }
    if (!rechazos.isEmpty())
        Dialogos::MsgBox(rechazos);
    return grabados;
}

QString TratamientosLector::Usuario() const
{
    return m_login ? m_login->Usuario() : QString();
}

// Does not call login() itself: without a prior ValidarLogin or Autorizado the exits carry an
// empty user name. Unlike GrabarTratamientosServicio, stock refusals are shown at once, one box
// per slot.
int TratamientosLector::GrabarTratamientosAdicionales(const std::shared_ptr<db::Connection>& c, qint32 idAnimal,
                                                      const QDate& fecha, const SlotsTratamiento& tratamientos)
{
    int grabados = 0;
    for (const SlotTratamiento& s : tratamientos) {
        if (!cuenta(s))
            continue;
        const double q = ReglasEntradaUtil::Val(s.cantidad);
        QString error;
        try {
            CKardexSalida control(*c);
            if (!control.ValidarSalidaEnFechaDesdePreventiva(q, s.idPreventiva, fecha)) {
                Dialogos::MsgBox(control.Error().trimmed());
                continue;
            }
            db::Transaction t(c);
            CPreventivaAplicada::Insertar(*c, idAnimal, s.idPreventiva, fecha, q, s.cuenta);
            CKardexSalida salida(*c);
            if (!salida.CrearSalidaKardexDesdePreventiva(s.idPreventiva, fecha, kMotivoPreventiva, q, s.cuenta, idAnimal,
                                                         Usuario()))
                error = salida.Error();
            t.commit();
            ++grabados;
        } catch (const std::exception& e) {
            error = QStringLiteral("No se pudo registrar el tratamiento: %1").arg(QString::fromUtf8(e.what()));
        }
        if (!error.isEmpty())
            Dialogos::MsgBox(error.trimmed());
    }
    return grabados;
}
