#include "capture/LecturaSalida.h"

#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "records/CAnimal.h"
#include "records/CPastoreo.h"
#include "records/CSalidaAnimal.h"

bool LecturaSalida::ValidarSalidaExistente(const AnimalLeido& a, const QDate& fecha)
{
    const QVariant existente = m_c->scalar(QStringLiteral("SELECT substr(Fecha, 1, 10) FROM SalidaAnimales WHERE IDAnimal = ? "
                                                          "AND date(Fecha) >= date(?) ORDER BY Fecha LIMIT 1"),
                                           {a.idAnimal, fecha});
    if (existente.isNull())
        return true;
    Dialogos::MsgBox(QStringLiteral("Ya existe una salida en la fecha #%1# para el animal . %2").arg(existente.toString(), a.nombre));
    return false;
}

std::optional<AnimalLeido> LecturaSalida::ProcesarMicrochip(const QString& codigo, const Opciones& o)
{
    const std::optional<AnimalLeido> a = BusquedaChip::BuscarAnimalPorChip(*m_c, codigo);
    if (!a || !ValidarSalidaExistente(*a, o.fecha))
        return std::nullopt;
    // Without a reason or a destination selected the read ends here, unsaid.
    if (o.idMotivo <= 0 || o.idDestino <= 0)
        return std::nullopt;
    QString error;
    try {
        db::Transaction t(m_c);
        // An animal that left before and came back has its one exit row
        // rewritten, as every exit window does.
        CSalidaAnimal::GuardarDelAnimal(*m_c, a->idAnimal,
                                        {{QStringLiteral("Fecha"), o.fecha},
                                         {QStringLiteral("IDMotivoSalida"), o.idMotivo},
                                         {QStringLiteral("Destino"), o.idDestino}});
        CPastoreo::CerrarAbiertas(*m_c, a->idAnimal, o.fecha);
        // The value stays unknown; the destination lives on the exit row.
        CAnimal::RegistrarSalida(*m_c, a->idAnimal, o.fecha, QVariant(), QVariant(), o.idMotivo);
        t.commit();
        return a;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    Dialogos::MsgBox(QStringLiteral("No se pudo registrar la salida del animal %1: %2").arg(a->nombre, error));
    return std::nullopt;
}
