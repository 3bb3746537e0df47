/*
 * Records a preventive treatment from one chip read. ProcesarMicrochip checks the typed quantity,
 * the treatment, the animal, the day's duplicate and the login in that order, and GrabarPreventiva
 * then writes the supply exit and the treatment together. The additional slots follow, but only
 * the main treatment decides the returned animal.
 */
#include "capture/LecturaPreventiva.h"

#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "entry/ReglasEntradaUtil.h"
#include "inventory/CKardexSalida.h"
#include "records/CPreventivaAplicada.h"

namespace {

// Exit reason of a preventive treatment in ListaMotivosSalidaKardex.
constexpr qint64 kMotivoPreventiva = 3;

} // namespace

std::optional<AnimalLeido> LecturaPreventiva::ProcesarMicrochip(const QString& codigo, const Opciones& o)
{
    if (!ReglasEntradaUtil::EsNumerico(o.cantidad)) {
        Dialogos::MsgBox(QStringLiteral("El valor debe ser numérico."));
        return std::nullopt;
    }
    if (o.idTratamiento <= 0) {
        Dialogos::MsgBox(QStringLiteral("Debe seleccionar un tratamiento."));
        return std::nullopt;
    }
    const std::optional<AnimalLeido> a = BusquedaChip::BuscarAnimalPorChip(*m_c, codigo);
    if (!a)
        return std::nullopt;
    // Compares whole days, so a record stored with a time of day still blocks a second one of the
    // same treatment.
    const bool existe = !m_c->scalar(QStringLiteral("SELECT 1 FROM PreventivaAplicada WHERE IDAnimal = ? AND IDPreventiva = ? "
                                                    "AND date(Fecha) = date(?) LIMIT 1"),
                                     {a->idAnimal, o.idTratamiento, o.fecha})
                             .isNull();
    if (existe) {
        Dialogos::MsgBox(QStringLiteral("El animal %1 ya tiene un registro de preventiva con el tratamiento seleccionado en la fecha.")
                             .arg(a->nombre));
        return std::nullopt;
    }
    // A refused login ends the read before anything is written, the additional slots included.
    if (!m_tratamientos.ValidarLogin())
        return std::nullopt;
    const bool grabada = GrabarPreventiva(*a, o);
    // The additional slots go whatever became of the main treatment.
    m_tratamientos.GrabarTratamientosAdicionales(m_c, a->idAnimal, o.fecha, o.adicionales);
    return grabada ? a : std::nullopt;
}

bool LecturaPreventiva::GrabarPreventiva(const AnimalLeido& a, const Opciones& o)
{
    // The caller has already passed this text through EsNumerico, so Val gets a numeric quantity.
    const double q = ReglasEntradaUtil::Val(o.cantidad);
    QString error;
    bool grabada = false;
    try {
        CKardexSalida control(*m_c);
        // The stock check runs before the transaction opens, so its message box holds none open. A
        // refusal here stops the main treatment, while the caller still records the additional
        // slots.
        if (!control.ValidarSalidaEnFechaDesdePreventiva(q, o.idTratamiento, o.fecha)) {
            Dialogos::MsgBox(control.Error().trimmed());
            return false;
        }
        db::Transaction t(m_c);
        CKardexSalida salida(*m_c);
        // A refused supply exit is told; the treatment is given all the same.
        if (!salida.CrearSalidaKardexDesdePreventiva(o.idTratamiento, o.fecha, kMotivoPreventiva, q, o.cuenta, a.idAnimal,
                                                     m_tratamientos.Usuario()))
            error = salida.Error();
        CPreventivaAplicada::Insertar(*m_c, a.idAnimal, o.idTratamiento, o.fecha, q, o.cuenta);
        t.commit();
        grabada = true;
    } catch (const std::exception& e) {
        // Replaces any text kept from a refused supply exit, since the treatment itself was not
        // recorded.
        error = QStringLiteral("No se pudo registrar el tratamiento: %1").arg(QString::fromUtf8(e.what()));
    }
    // The message waits until the transaction's scope has ended. It can appear with grabada true,
    // when only the supply exit was refused.
    if (!error.isEmpty())
        Dialogos::MsgBox(error.trimmed());
    return grabada;
}
