#pragma once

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

// Creates the newborn: Animales row (its number is the insert's key), the
// dam or the embryo transfer's genetic parents, family, the sire from the
// dam's services (MotivoIngreso 1), a calving-0 row for a female, paddock 1,
// the entry "Nacimiento" and the breed composition. `madre` returns the
// genetic dam after a transfer, `padre` the sire used (-1 none). Returns the
// new IDAnimal.
// `padreAceptado`: the sire the caller already settled from the services
// (-1 none); empty: looked up here, asking the user when it is off the
// expected date.
// `aviso`, when set, takes the notice a window would show in a box (an
// import writes it as a line of its row instead).
long CrearFichaAnimal(db::Connection& c, const QString& nombre, int sexo, const QDate& nacimiento, long& madre,
                      long& padre, int motivoIngreso, std::optional<long> padreAceptado = std::nullopt,
                      const std::function<void(const QString&)>& aviso = {});

// The sire the dam's services give a birth on `nacimiento`: the latest
// service that can have given it, by the farm's gestation length; -1 when
// there is none or no length. `fueraDeFecha` when the service lies more
// than 15 days off the expected one: the user accepts it or not.
struct PadreDeServicios {
    long padre = -1;
    bool fueraDeFecha = false;
};
PadreDeServicios BuscarPadreDeServicios(db::Connection& c, long madre, const QDate& nacimiento);
inline const QString kPreguntaPadre = QStringLiteral(
    "La fecha del parto se aleja más de 15 días de lo esperado, ¿Acepta el Macho del último servicio como Padre?");

// The dam carries a transferred embryo: its parents are the newborns'.
bool TieneTransferencia(db::Connection& c, long madre);

// Mummified (3) or stillborn (4) offspring: a treatment row of the dam with
// diagnosis 20 or 21; any other state writes nothing.
void CrearCurativaParto(db::Connection& c, int tipoParto, long idMadre, const QDate& fecha);

}  // namespace GuardarEntradaCria
