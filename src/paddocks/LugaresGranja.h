#pragma once

#include "core/PropietarioFilas.h"

#include <QString>

#include "paddocks/CorrerPaso.h"

#include <functional>
#include <memory>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

// Where the farm lies: countries, their departments and the departments'
// municipalities, listed for the farm window's combos and created as they
// are typed, and the checks of its position.
namespace LugaresGranja {

struct Lugar {
    qint32 id = 0;
    QString texto;   // as the combo shows it: a country as "Nombre (Codigo)"
    QString nombre;  // as stored
};


// The set-up the farm window runs on opening, in five steps: 1 the country
// table made when missing, 2 seeded when empty, 3 departments without a
// country given Colombia, 4 and 5 the farm-data rows the window saves into.
// A missing table, field or constraint is passed over at steps 2 to 5.
// `correr` runs each step (the window's trap); without it each step runs
// straight and a failure throws db::Error.
void PrepararDatosGranja(db::Connection& c, const CorrerPaso& correr = {});

// Each list sorted as the combos show it: by text, ignoring case, Spanish order.
std::vector<Lugar> Paises(db::Connection& c);
// The departments of a country; of every country when none is given.
std::vector<Lugar> Departamentos(db::Connection& c, std::optional<qint32> pais);
std::vector<Lugar> Municipios(db::Connection& c, qint32 departamento);
std::vector<Lugar> Explotaciones(db::Connection& c);

// The code a country takes from the answer to its prompt: the first two
// characters in upper case; an empty answer, or a cancelled prompt, gives
// an empty code (the country is made all the same).
QString CodigoPais(const std::optional<QString>& respuesta);
// Each returns the new place's number. Throws db::Error.
qint32 CrearPais(db::Connection& c, const QString& nombre, const QString& codigo);
qint32 CrearDepartamento(db::Connection& c, const QString& nombre, qint32 pais);
// The farm window numbers a municipality within its department; the
// download's resolver numbers it over the whole table.
enum class NumeroMunicipio { EnDepartamento, EnTabla };
qint32 CrearMunicipio(db::Connection& c, const QString& nombre, qint32 departamento,
                      NumeroMunicipio numero = NumeroMunicipio::EnDepartamento);

// The farm window's position check: a latitude or longitude is blank, or a
// number within −180…180. Returns the message to show, "" when both pass.
QString ValidarPosicion(const QString& latitud, const QString& longitud);

// The owner of the farm window's terrain (DatosFincaTopografia) or equipment
// (DatosFincaEquipos) rows: written as typed, stamped as synchronised rows.
std::shared_ptr<PropietarioFilas> FilasDeLaGranja(bool topografia);

}  // namespace LugaresGranja
