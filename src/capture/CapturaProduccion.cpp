/*
 * Runs the checks made on an animal at weighing, body condition scoring and weaning, both when it
 * is read and when its row is committed. The first two share a count of the animal's rows on a
 * day; weaning counts rows whatever their date. They query the database and show message boxes but
 * write nothing, and a false result tells the caller to stop.
 */
#include "capture/CapturaProduccion.h"

#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"
#include "entry/ReglasEntradaUtil.h"
#include "entry/ReglasProduccion.h"

namespace {

// Indexed by treatment slot from 0, so slot 0 reads "uno"; a further slot would need its word
// here.
const char* const kNumeros[] = {"uno", "dos", "tres"};

// Rows of the animal on the day in `tabla` (dates stored with or without a time).
qint64 delDia(db::Connection& c, const QString& tabla, qint32 animal, const QDate& fecha)
{
    // The first ten characters are the day, so a row stored with a time of day still matches. A
    // table name cannot be a bound parameter, so it is quoted into the text.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = ?")
                        .arg(db::quoteIdentifier(tabla)),
                    {animal, db::dateText(fecha)})
        .toLongLong();
}

bool otroDelDia(db::Connection& c, const QString& tabla, qint32 animal, const QDate& fecha, bool propio)
{
    // Without an animal or a valid date there is nothing to compare: the answer is no and no query
    // runs.
    if (animal <= 0 || !fecha.isValid())
        return false;
    // One row found is a rival for a new row (1 > 0) but not for a stored one, which counts itself
    // (1 > 1 is false); two rows are a rival in both cases.
    return delDia(c, tabla, animal, fecha) > (propio ? 1 : 0);
}

QString textoCantidad(size_t i)
{
    return QStringLiteral("El valor del tratamiento %1 no es válido").arg(QLatin1String(kNumeros[i]));
}

void rechazar(const QString& texto)
{
    Dialogos::MsgBox(texto, Dialogos::vbOKOnly | Dialogos::vbInformation);
}

const QString kOtroPesaje = QStringLiteral("El animal tiene otro pesaje registrado en la fecha seleccionada.");
const QString kOtraCondicion = QStringLiteral("El animal tiene otra condición corporal registrada en la fecha seleccionada.");

}  // namespace

namespace CapturaPesaje {

bool TieneOtroPesaje(db::Connection& c, qint32 animal, const QDate& fecha, bool propio)
{
    return otroDelDia(c, QStringLiteral("Pesajes"), animal, fecha, propio);
}

bool ValidaCaptura(db::Connection& c, qint32 animal, const QDate& fecha, const SlotsTratamiento& tratamientos, bool propio)
{
    bool ok = true;
    if (TieneOtroPesaje(c, animal, fecha, propio)) {
        Dialogos::MsgBox(kOtroPesaje);
        ok = false;
    }
    // The quantities stand first in the && so that their messages appear even after a repeated
    // weighing; the other way round, a false ok would skip them.
    return TratamientosLector::ValidarCantidades(tratamientos) && ok;
}

bool ValidaFila(db::Connection& c, qint32 animal, const QDate& fecha, const std::optional<double>& peso, bool propio)
{
    ReglasProduccion::OpcionesKilos opciones = ReglasProduccion::opcionesPeso();
    opciones.noPositivo = QStringLiteral("El peso debe ser mayor a 0");
    // A value returned here is a refusal with its message; an empty result lets the weight pass.
    // The first refusal ends the check, so the day's query runs only for an accepted weight.
    if (const auto r = ReglasProduccion::RevisarKilos(peso, opciones)) {
        rechazar(r->mensaje);
        return false;
    }
    if (TieneOtroPesaje(c, animal, fecha, propio)) {
        Dialogos::MsgBox(kOtroPesaje);
        return false;
    }
    return true;
}

}  // namespace CapturaPesaje

namespace CapturaCondicion {

bool TieneOtraCondicion(db::Connection& c, qint32 animal, const QDate& fecha, bool propio)
{
    return otroDelDia(c, QStringLiteral("CondicionCorporal"), animal, fecha, propio);
}

bool ValidarCaptura(db::Connection& c, qint32 animal, const QDate& fecha, const SlotsTratamiento& tratamientos,
                    TratamientosLector& login, bool propio)
{
    // Failures gather here, one line each, and an empty text at the end means that all the parts
    // passed.
    QString texto;
    if (TieneOtraCondicion(c, animal, fecha, propio))
        texto += kOtraCondicion + QStringLiteral("\r\n");
    // A slot with idPreventiva 0 has no treatment chosen, so its quantity is not looked at.
    for (size_t i = 0; i < tratamientos.size(); ++i)
        if (tratamientos[i].idPreventiva != 0 && !ReglasEntradaUtil::EsNumerico(tratamientos[i].cantidad))
            texto += textoCantidad(i) + QStringLiteral("\r\n");
    // Asked even when earlier parts have failed, so the box can list this refusal with the others.
    if (!login.Autorizado())
        texto += QStringLiteral("No está autorizado para registrar salidas de kárdex.\r\n");
    if (texto.isEmpty())
        return true;
    Dialogos::MsgBox(texto, Dialogos::vbOKOnly);
    return false;
}

bool ValidaFila(db::Connection& c, qint32 animal, const QDate& fecha, const std::optional<double>& condicion, bool propio)
{
    if (const auto r = ReglasProduccion::RevisarCondicion(condicion)) {
        rechazar(r->mensaje);
        return false;
    }
    if (TieneOtraCondicion(c, animal, fecha, propio)) {
        rechazar(kOtraCondicion);
        return false;
    }
    return true;
}

}  // namespace CapturaCondicion

namespace CapturaDestete {

bool VerificarDesteteAnterior(db::Connection& c, qint32 animal, bool propio)
{
    if (animal <= 0)
        return true;
    const qint64 destetes = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Destetes WHERE IDAnimal = ?"), {animal}).toLongLong();
    // The day plays no part: one earlier weaning refuses a new row, while a stored row is allowed
    // its own.
    if (destetes <= (propio ? 1 : 0))
        return true;
    Dialogos::MsgBox(QStringLiteral("El animal ya fué destetado anteriormente."), Dialogos::vbOKOnly);
    return false;
}

}  // namespace CapturaDestete
