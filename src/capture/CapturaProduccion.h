#pragma once

#include "capture/TratamientosLector.h"

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

// The checks the chute windows of weighing, body condition and weaning run
// on the animal just read, before its row is made, and again on a row being
// committed. They look at the animal read (not at the row the cursor stands
// on), so a second read of the same animal the same day is refused at once
// instead of leaving a row that blocks every later read.
//
// `propio`: the row being checked is already stored with this animal and
// day (a saved row committed again); that stored row is not "another" one.
namespace CapturaPesaje {

// A weighing of the animal on the day besides the row's own.
bool TieneOtroPesaje(db::Connection& c, qint32 animal, const QDate& fecha, bool propio = false);

// The capture check: no other weighing of the animal that day ("El animal
// tiene otro pesaje registrado en la fecha seleccionada."), and a number in
// every chosen treatment's quantity (a message per slot). Shows each
// failure; false after any.
bool ValidaCaptura(db::Connection& c, qint32 animal, const QDate& fecha, const SlotsTratamiento& tratamientos,
                   bool propio = false);

// The row check of a weighing being committed: a weight, above zero, and the
// capture check on the row's animal and date (treatments are not the row's).
// Shows the refusal; false when refused.
bool ValidaFila(db::Connection& c, qint32 animal, const QDate& fecha, const std::optional<double>& peso, bool propio);

}  // namespace CapturaPesaje

namespace CapturaCondicion {

// A score of the animal on the day besides the row's own.
bool TieneOtraCondicion(db::Connection& c, qint32 animal, const QDate& fecha, bool propio = false);

// The chip check, every part run and the failures told together in one box:
// a score of the row in hand's animal on its day (the row the read is about
// to commit; `propio`: that row is already stored as it stands), a number
// in each chosen treatment's quantity, the kardex login of the window
// (asked at every read until one is accepted). False after any.
bool ValidarCaptura(db::Connection& c, qint32 animal, const QDate& fecha, const SlotsTratamiento& tratamientos,
                    TratamientosLector& login, bool propio = false);

// The row check of a score being committed: a score, and no other score of
// the animal that day. Shows the refusal; false when refused.
bool ValidaFila(db::Connection& c, qint32 animal, const QDate& fecha, const std::optional<double>& condicion, bool propio);

}  // namespace CapturaCondicion

namespace CapturaDestete {

// The chip check: the lamb of the row in hand (the row the read is about to
// write) has no weaning yet, besides the row's own when it is stored and left
// as it was; else "El animal ya fué destetado anteriormente." and false.
bool VerificarDesteteAnterior(db::Connection& c, qint32 animal, bool propio = false);

}  // namespace CapturaDestete
