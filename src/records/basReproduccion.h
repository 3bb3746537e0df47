#pragma once

#include <QDate>
#include <QString>

// The reproductive state of a female at the listing's projection date:
// "Parida", "Seca" or "Servida", "Palpada" + " preñada"/" vacía", or
// "Vacía"; the empty text for a male.
namespace basReproduccion {

QString ObtenerEstadoReproductivoHembra(qint32 idAnimal);
// The same at a given date (the listing passes its projection date).
QString ObtenerEstadoReproductivoHembra(qint32 idAnimal, const QDate& fecha);

}  // namespace basReproduccion
