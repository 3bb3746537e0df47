#pragma once

// The look-ups of an import run, built once: animals by chip (normalised)
// and by name (the farm's collation). Of several, the present one, then
// the lowest number. A run that changes a chip tells the maps.

#include <QHash>
#include <QString>
#include <QVariant>

#include <map>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace importacion {

struct AnimalBuscado {
    qint64 id = 0;
    QString nombre;
    QVariant chip;  // as stored; NULL when none
    bool presente = false;
};

class BuscadorAnimales {
public:
    explicit BuscadorAnimales(db::Connection& c);

    std::optional<AnimalBuscado> PorNombre(const QString& nombre) const;
    std::optional<AnimalBuscado> PorChip(const QString& chip) const;
    // Other animals than `id` that hold the chip.
    std::optional<AnimalBuscado> OtroConChip(const QString& chip, qint64 id) const;
    void CambiarChip(qint64 id, const QString& chipNormalizado);

private:
    struct PorNombreMenor {
        bool operator()(const QString& a, const QString& b) const;
    };
    const AnimalBuscado* elegir(const std::vector<qint64>& ids) const;
    const AnimalBuscado* animal(qint64 id) const;

    std::vector<AnimalBuscado> m_animales;  // by number
    std::map<QString, std::vector<qint64>, PorNombreMenor> m_nombres;
    // Each stored name's exact text -> its entry of m_nombres.
    QHash<QString, const std::vector<qint64>*> m_nombresExactos;
    QHash<QString, std::vector<qint64>> m_chips;  // exact normalised texts
};

// A chip as stored and looked up: trimmed, 15 digits given their blank.
QString NormalizarChip(const QString& chip);

}  // namespace importacion
