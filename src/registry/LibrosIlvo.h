#pragma once

#include "registry/CSeleccionIlvo.h"
#include "registry/ProductorIlvo.h"

#include <QString>

#include <functional>
#include <vector>

namespace db {
class Connection;
}

// The registry's two print-ready workbooks. Each cell is written once with
// its final format; the file is written under a temporary name and renamed
// over the old one, after the replace question when it exists.
namespace LibrosIlvo {

inline constexpr const char* kReemplazar = "Se va a reemplazar el archivo existente. ¿Desea reemplazarlo?";
inline constexpr const char* kNoGrabado = "El archivo no fue grabado";

// The request page's picture: <program folder>/imagenes/RegistroIlvoCompleto.JPG.
QString Imagen();

// SolReg.xlsx: the ticked rows in the order given, seven to a 70-row page,
// sheet numbers, print set-up. True when the file was written; otherwise
// the user was told "El archivo no fue grabado" (declined or failed).
bool Solicitud(const QString& ruta, const ProductorIlvo& p, const std::vector<CSeleccionIlvo::Fila>& filas);
// The same, its rows read by `leer` under the writer's own trap: a read
// that fails writes no request.
bool Solicitud(const QString& ruta, const ProductorIlvo& p,
               const std::function<std::vector<CSeleccionIlvo::Fila>()>& leer);

// InfInv.xlsx: headings in row 3, one row per row of the inventory view from
// row 4 on.
bool Inventario(const QString& ruta, const ProductorIlvo& p, db::Connection& c);

}  // namespace LibrosIlvo
