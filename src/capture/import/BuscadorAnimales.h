#pragma once

// The look-ups of an import run, built once: animals by chip (normalised)
// and by name (the farm's collation). Of several, the present one, then
// the lowest number. A run that changes a chip tells the maps.

#include <QHash>
#include <QSet>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>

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
};

class BuscadorAnimales {
public:
    explicit BuscadorAnimales(db::Connection& c);

    std::optional<AnimalBuscado> PorNombre(const QString& nombre) const;
    std::optional<AnimalBuscado> PorChip(const QString& chip) const;
    // The same without a copy: null when none; good until the next CambiarChip.
    const AnimalBuscado* BuscarPorNombre(const QString& nombre) const;
    const AnimalBuscado* BuscarPorChip(const QString& chip) const;
    // Other animals than `id` that hold the chip.
    std::optional<AnimalBuscado> OtroConChip(const QString& chip, qint64 id) const;
    void CambiarChip(qint64 id, const QString& chipNormalizado);

private:
    // Nearly every name and chip belongs to one animal: kept inline.
    using Ids = QVarLengthArray<qint64, 1>;
    struct Grupo {
        QString nombre;  // the first spelling met
        Ids ids;
    };
    const AnimalBuscado* elegir(const Ids& ids) const;
    const AnimalBuscado* animal(qint64 id) const;
    bool presente(qint64 id) const;
    void leerPresentes() const;
    const Ids* idsDeChip(const QString& chip) const;
    Ids& idsDeChipNormalizado(const QString& chipNormalizado);

    db::Connection* m_c;
    std::vector<AnimalBuscado> m_animales;  // by number
    // The present animals: read as the run starts where a name or chip has
    // several, else when a moved chip first makes such a group.
    mutable std::optional<QSet<qint64>> m_presentes;
    // The names' groups in the farm's collation order, searched by halves.
    std::vector<Grupo> m_nombres;
    // Each stored name's exact text -> its group.
    QHash<QString, qsizetype> m_nombresExactos;
    // The normalised chips: "ddd dddddddddddd" as its 15 digits' number,
    // any other text as it is.
    QHash<quint64, Ids> m_chipsNumero;
    QHash<QString, Ids> m_chips;
};

// A chip as stored and looked up: trimmed, 15 digits given their blank.
QString NormalizarChip(const QString& chip);

}  // namespace importacion
