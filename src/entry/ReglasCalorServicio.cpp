/*
 * Weighs a new heat or service against the female's history and picks the question to put to the
 * user. Evaluar looks for her last calving, then her last check, and counts days either from that
 * check's gestation or, when it gives none, from her last service; TextoPregunta words the result.
 * TipoParaToro and RechazoTipo deal with the type that fits the chosen male and must agree, so
 * that a proposed type is also an accepted one. Nothing is written to the database.
 */
#include "entry/ReglasCalorServicio.h"

#include "core/db/Connection.h"
#include "records/UltimoEvento.h"

namespace ReglasCalorServicio {

namespace {

// 0 covers both no check at all and a check without gestation days, and Evaluar treats the two
// alike.
int diasGestacionDe(db::Connection& c, const UltimoEvento::Evento& revision)
{
    if (!revision)
        return 0;
    return int(c.scalar(QStringLiteral("SELECT DiasGestacion FROM Palpaciones WHERE rowid = ?"), {revision.fila})
                   .toLongLong());
}

}  // namespace

Historia Evaluar(db::Connection& c, qint32 idHembra, const QDate& dia)
{
    using UltimoEvento::Periodo;
    Historia h;
    // The calving-0 row only marks a female with no calving yet; a date that
    // strayed into it starts no gestation.
    const auto parto = UltimoEvento::UltimoParto(c, idHembra, Periodo::AntesDelDia(dia), UltimoEvento::Partos::Numerados);

    // The period of the checks: from the calving, else from her last
    // service before the day, else everything before the day.
    Periodo revisiones = Periodo::HastaElDia(dia);
    UltimoEvento::Evento servicio;
    if (parto) {
        revisiones.DesdeElDia(parto.fecha);
    } else {
        servicio = UltimoEvento::UltimoServicio(c, idHembra, Periodo::AntesDelDia(dia));
        if (servicio)
            revisiones.DesdeElDia(servicio.fecha);
        else
            revisiones = Periodo::AntesDelDia(dia);
    }
    const auto revision = UltimoEvento::UltimaRevision(c, idHembra, revisiones);
    h.diasGestacion = diasGestacionDe(c, revision);

    if (h.diasGestacion == 0) {
        Periodo p = parto ? Periodo::HastaElDia(dia) : Periodo::AntesDelDia(dia);
        if (parto)
            p.DesdeElDia(parto.fecha);
        const auto ultimo = UltimoEvento::UltimoServicio(c, idHembra, p);
        if (!ultimo)
            return h;
        // A service 10 days before gives 10 and asks about the short interval; one 60 days before
        // asks about a reabsorption. From 15 to 45 days, and from 100 on, no question is set.
        h.dias = int(ultimo.fecha.daysTo(dia));
        if (h.dias < 15)
            h.pregunta = Pregunta::MenosDe15Dias;
        else if (h.dias > 45 && h.dias < 100)
            h.pregunta = Pregunta::ReabsorcionSinPrenez;
        return h;
    }
    // Gestation on `dia` is the days found at the check plus the days since. A check of 60 days
    // made 30 days earlier gives 90 and asks about a reabsorption; made 50 days earlier it gives
    // 110 and asks about an abortion.
    h.dias = int(revision.fecha.daysTo(dia)) + h.diasGestacion;
    if (h.dias < 100)
        h.pregunta = Pregunta::ReabsorcionPrenada;
    else if (h.dias > 100)
        h.pregunta = Pregunta::Aborto;
    return h;
}

QString TextoPregunta(const Historia& h)
{
    switch (h.pregunta) {
    case Pregunta::Ninguna:
        return {};
    case Pregunta::MenosDe15Dias:
        return QStringLiteral("Han trascurrido MENOS de 15 días desde el último servicio. Es correcto?");
    case Pregunta::ReabsorcionSinPrenez:
        return QStringLiteral("Han trascurrido MAS de 45 días desde el último servicio. Desea registrar una "
                              "Reabsorción embrionaria?.");
    case Pregunta::ReabsorcionPrenada:
        return QStringLiteral("La vaca tiene %1 días de Preñada. Desea registar una Reabsorción embrionaria?").arg(h.dias);
    case Pregunta::Aborto:
        return QStringLiteral("La hembra tiene %1 días de Preñada. Es posible que haya abortado. Se recomienda al "
                              "usuario analizar el caso del animal y decidir si se registra o no un aborto para este "
                              "animal.\r\n¿Desea registrar el aborto para ésta hembra?")
            .arg(h.dias);
    }
    return {};
}

int TipoParaToro(qint32 idToro, bool esPajilla)
{
    if (idToro == 0)
        return kTipoCeloNoServido;
    return esPajilla ? kTipoPajilla : kTipoMontaNatural;
}

// An empty text means the type is accepted. Number 0 is tested before the straw flag, as in
// TipoParaToro, so the flag has no effect when no male was chosen.
QString RechazoTipo(qint32 idToro, bool esPajilla, int tipo)
{
    if (idToro == 0)
        return tipo == kTipoCeloNoServido ? QString() : QStringLiteral("Solo puede seleccionar celo no servido.");
    if (esPajilla)
        return tipo == kTipoPajilla || tipo == kTipoInseminacion
                   ? QString()
                   : QStringLiteral("Solo puede seleccionar IATF o inseminación artificial.");
    return tipo == kTipoMontaNatural ? QString()
                                     : QStringLiteral("Solo puede seleccionar monta natural pues seleccionó un toro.");
}

}  // namespace ReglasCalorServicio
