#pragma once

#include <QStringList>

class TablaIndicadores;
struct ParametrosInforme;

namespace db {
class Connection;
}

// The pages of the milk and meat reports by breed purity, on the frame every
// page by purity shares (title with the breed names, the purity bounds of
// the columns): the milk rows as Fila1 to Fila24 with the lactation-curve
// icons `LecheMes`, the meat rows as Fila25 to Fila104 with the growth-curve
// icons `PesoMesHembra` and `PesoMesMacho`. Values come by row number from
// the computed table. Lines without ends.
namespace PaginasPureza {

QStringList Leche(db::Connection& c, const TablaIndicadores& tabla, const ParametrosInforme& estado);
QStringList Carne(db::Connection& c, const TablaIndicadores& tabla, const ParametrosInforme& estado);

}  // namespace PaginasPureza
