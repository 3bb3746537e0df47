/*
 * Turns one chip read into a paddock change. ValidarCambioPotrero finds the stay to close and
 * passes its paddock back, TrasladarDesde moves the animal from there in one transaction, and the
 * treatments are recorded afterwards. Only a committed move returns the animal.
 */
#include "capture/LecturaPotrero.h"

#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "records/CPastoreo.h"

bool LecturaPotrero::ValidarCambioPotrero(const AnimalLeido& a, const Opciones& o, qint32& idPotreroActual)
{
    bool ok = true;
    // Takes the newest open stay begun by the read's date, the rowid settling equal entry dates.
    // With open stays from the 3rd and the 7th, a read dated the 5th picks the one of the 3rd.
    const QVariant actual = m_c->scalar(
        QStringLiteral("SELECT IDPotrero FROM Pastoreo WHERE IDAnimal = ? AND date(FechaEntrada) <= date(?) "
                       "AND FechaSalida IS NULL ORDER BY FechaEntrada DESC, rowid DESC LIMIT 1"),
        {a.idAnimal, o.fecha});
    if (actual.isNull())
        return false;  // no stay to close: nothing else is checked, said or written
    idPotreroActual = qint32(actual.toLongLong());
    // Closed stays count as well as open ones, so a paddock entered and left that day still
    // refuses the move.
    const bool ingreso = m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM Pastoreo WHERE IDAnimal = ? AND IDPotrero = ? "
                                                    "AND date(FechaEntrada) = date(?)"),
                                     {a.idAnimal, o.idPotreroDestino, o.fecha})
                             .toLongLong()
                         > 0;
    if (ingreso) {
        Dialogos::MsgBox(QStringLiteral("El animal %1 tuvo un ingreso al potrero %2 en la fecha seleccionada.")
                             .arg(a.nombre, o.potreroDestino));
        ok = false;
    }
    // ValidarCantidades stands left of the && so that it runs even when ok is already false.
    return TratamientosLector::ValidarCantidades(o.tratamientos) && ok;
}

std::optional<AnimalLeido> LecturaPotrero::ProcesarMicrochip(const QString& codigo, const Opciones& o)
{
    const std::optional<AnimalLeido> a = BusquedaChip::BuscarAnimalPorChip(*m_c, codigo);
    if (!a)
        return std::nullopt;
    // With no paddock to move to (an empty list) no move is recorded.
    if (o.idPotreroDestino <= 0)
        return std::nullopt;
    qint32 actual = 0;
    if (!ValidarCambioPotrero(*a, o, actual))
        return std::nullopt;
    bool movido = false;
    QString error;
    try {
        db::Transaction t(m_c);
        CPastoreo::TrasladarDesde(*m_c, a->idAnimal, actual, o.idPotreroDestino, o.fecha);
        // A throw from TrasladarDesde skips the commit and leaves movido false, which brings up
        // the message below.
        t.commit();
        movido = true;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!movido)
        Dialogos::MsgBox(QStringLiteral("No se pudo registrar el cambio de potrero del animal %1: %2").arg(a->nombre, error));
    // The treatments go even when the move failed, as the read passed its checks.
    m_tratamientos.GrabarTratamientos(m_c, a->idAnimal, o.fecha, o.tratamientos);
    return movido ? a : std::nullopt;
}
