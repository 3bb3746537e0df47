#pragma once

#include "listings/pages/MarcoListado.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The reproduction, lactation, weight, health and fattening listings of the
// listing road (codes 10-24, 34, 46, 47, 62, 63, 66, 83, 84, 95): each is
// one row of the descriptor table below, which drives the common page
// frame, and the codes whose tables their family builds (15, 16, 20, 21, 34).
namespace basListados::reproduccion {

// The length of a ewe's heat cycle in days, which no setting holds: the
// expected heats of listing 10 and of the calendar step by it.
inline constexpr int kDiasCicloCelo = 17;
// Heats are foreseen only for a female seen in heat or served within this
// many cycles; after that the prediction says nothing.
inline constexpr int kCiclosPrevistos = 3;

// One shown column: its name in the source (its type, and so its sort and
// totals type, comes from the listing column types), head and width.
struct ColumnaReproduccion {
    QString nombre;
    QString cabeza;
    int ancho = 10;
};

// A listing of the family: code, writer, heading line, source (the view
// GeneraTabla copies, or the builder's view), whether the page head shows
// the projection date, and the shown columns after Animal, in the source's
// order. The update date of the page head is that of Animales.
struct ListadoReproduccion {
    int codigo = 0;
    QString escritor;
    QString titulo;
    QString fuente;
    bool proyeccion = true;
    std::vector<ColumnaReproduccion> columnas;
};

// Every listing of the family, by code.
const std::vector<ListadoReproduccion>& ListadosReproduccion();
const ListadoReproduccion* ListadoDeCodigo(int codigo);

// Sort type of a column by its name: "numero" where the column types read
// a number, else "Cadena".
QString OrdenColumna(const QString& nombre);

// The page of a code as the frame's descriptor; nothing for other codes.
std::optional<DescriptorListado> DescriptorReproduccion(int codigo);

// The page query of listing 10 over its table: Animal, Nombre,
// NumUltimoParto, the last heat or service and the next heat ("d/mm/yyyy").
QString ConsultaProximosCalores();
// The table of listing 10 (Personalizado, no totals): the present females
// not pregnant, seen in heat or served within kCiclosPrevistos cycles of the
// projection date, with their next heat on or after it (ISO dates). Built
// as a table so that the selection and the criteria narrow it as they do
// every listing's. False after a reported failure.
bool TablaProximosCalores(const std::shared_ptr<db::Connection>& c);

// The writers: the code's page into Informe.htm. False after a failure,
// which the user has been told of.
bool EscribirListadoReproduccion(int codigo);

// The tables of listings 20, 21 and 34, each dropped, created and filled in
// one transaction (Personalizado and Totales; 34 Personalizado only).
// Throw nothing; false after a reported failure.
bool TablaPesajes(const std::shared_ptr<db::Connection>& c);
bool TablaPreventiva(const std::shared_ptr<db::Connection>& c);
bool TablaCalendario(const std::shared_ptr<db::Connection>& c);
// The tables of listings 15 and 16 (Personalizado and Totales), from the
// lactations' temporary views; false after a reported failure.
bool TablaLactancias(const std::shared_ptr<db::Connection>& c, int codigo);

// Registers the writers and table builders of these codes with the road.
void RegistrarEscritoresReproduccion();

}  // namespace basListados::reproduccion
