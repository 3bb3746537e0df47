#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace db {
class Connection;
}

// What the template says of an indicator of a report or simulator page
// (its name, description, normal values and associated factors), and the
// literature search for a factor.
namespace IndicadorFactores {

struct Indicador {
    bool encontrado = false;
    QString nombre;
    QString texto;  // description and normal values as the window shows them
    QStringList factores;
};

// From the template's tables, by the page element's id (bound).
Indicador Leer(db::Connection& plantilla, const QString& codigo);

// The farm's country as stored (an empty text too); nothing without a row
// or with a Null value.
std::optional<QString> Pais(db::Connection& finca);

// The literature-search site, a program setting.
QString SitioBusqueda();

// The search page for a factor of sheep in the country: the query
// "ovinos <factor> <country>" encoded as UTF-8, so no character of it can
// cut the query short. A stored country, even an empty one, adds its "+".
QUrl UrlBusqueda(const QString& sitio, const QString& factor, const std::optional<QString>& pais);

}  // namespace IndicadorFactores
