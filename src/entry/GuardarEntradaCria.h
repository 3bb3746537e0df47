#pragma once

#include "records/CAnimal.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

// The records a birth or a pregnancy check implies besides the grid's row:
// the newborn's animal record with its companions, the dam's treatment for
// an offspring not born alive. They run on the caller's connection and
// transaction and throw db::Error on failure, so one row's writes stand or
// fall together.
namespace GuardarEntradaCria {

// Creates the newborn through the one birth path (CAnimal::CrearCria) and
// shows its breed message when no breed could be given. Returns the new
// IDAnimal. `aviso`, when set, takes that message instead of a box (an
// import writes it as a line of its row). `pasos`, when set, runs each of
// the newborn's steps under the caller's traps (CAnimal::CrearCria).
long CrearFichaAnimal(db::Connection& c, const QString& nombre, int sexo, const QDate& nacimiento, long& madre,
                      long& padre, int motivoIngreso, std::optional<long> padreAceptado = std::nullopt,
                      const std::function<void(const QString&)>& aviso = {},
                      const CAnimal::ReglaCria& regla = CAnimal::ReglaCria::Entrada(),
                      const CAnimal::PasoCria& pasos = {});

// The sire look-up and its question, as the one birth path has them.
using PadreDeServicios = CAnimal::PadreDeServicios;
inline PadreDeServicios BuscarPadreDeServicios(db::Connection& c, long madre, const QDate& nacimiento)
{
    return CAnimal::BuscarPadreDeServicios(c, madre, nacimiento);
}
inline const QString& kPreguntaPadre = CAnimal::kPreguntaPadre;
inline bool TieneTransferencia(db::Connection& c, long madre, bool conMadre)
{
    return CAnimal::TieneTransferencia(c, madre, conMadre);
}

// Mummified (3) or stillborn (4) offspring: a treatment row of the dam with
// diagnosis 20 or 21; any other state writes nothing.
void CrearCurativaParto(db::Connection& c, int tipoParto, long idMadre, const QDate& fecha);

}  // namespace GuardarEntradaCria
