#pragma once

#include <QString>

#include <optional>

// The keys of the economy tree's nodes, built and read in one place: an
// activity "A" + number, its type + "T" + number, a concept + "D" + number,
// an item + "I" + the item's name (numbers hold no letters, so the name may).
namespace ClavesEconomia {

struct Clave {
    qint32 actividad = 0;
    std::optional<qint32> tipo;
    std::optional<qint32> concepto;
    std::optional<QString> rubro;
};

QString Actividad(qint32 actividad);
QString Tipo(qint32 actividad, qint32 tipo);
QString Concepto(qint32 actividad, qint32 tipo, qint32 concepto);
QString Rubro(qint32 actividad, qint32 tipo, qint32 concepto, const QString& nombre);

// nullopt for a text that is no node key.
std::optional<Clave> Leer(const QString& clave);

}  // namespace ClavesEconomia
