#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace db {
class Connection;
}

// What a female's reproductive history says when she is picked for a heat
// or service on a day: her gestation at the latest check and the question
// the heats-and-services entry asks about it. Reads only.
namespace ReglasCalorServicio {

enum class Pregunta {
    Ninguna,
    MenosDe15Dias,         // last service fewer than 15 days back: is it right?
    ReabsorcionSinPrenez,  // 46 to 99 days since the last service, not found pregnant
    ReabsorcionPrenada,    // pregnant, fewer than 100 days at the day
    Aborto,                // pregnant, more than 100 days at the day
};

struct Historia {
    int diasGestacion = 0;   // of her latest check in the period looked at; 0 when none
    int dias = 0;            // days since the last service, or days pregnant at the day
    Pregunta pregunta = Pregunta::Ninguna;
};

// Her latest calving before the day bounds the period: checks and services
// from that calving to the day count; without one, the latest service
// before the day does, and without that any check before the day.
Historia Evaluar(db::Connection& c, qint32 idHembra, const QDate& dia);

// The question's text, as the entry shows it.
QString TextoPregunta(const Historia& h);

// Service types of TipoServicio the entry relies on.
constexpr int kTipoMontaNatural = 1;
constexpr int kTipoPajilla = 2;
constexpr int kTipoTransferencia = 3;
constexpr int kTipoCeloNoServido = 4;
constexpr int kTipoInseminacion = 5;
constexpr int kTipoFueraDeLista = 6;

// The type a sire pick sets: 4 for "(Calor no servido)" (sire 0), 2 for a
// straw, 1 for a live male.
int TipoParaToro(qint32 idToro, bool esPajilla);
// The refusal of a type picked for that sire; empty when the type fits.
QString RechazoTipo(qint32 idToro, bool esPajilla, int tipo);

}  // namespace ReglasCalorServicio
