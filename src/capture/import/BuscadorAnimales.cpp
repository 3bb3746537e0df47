#include "capture/import/BuscadorAnimales.h"

#include "core/basDatos.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"

#include <algorithm>
#include <iterator>

namespace importacion {

QString NormalizarChip(const QString& chip)
{
    return basDatos::FormatearCodigoChip(chip.trimmed());
}

bool BuscadorAnimales::PorNombreMenor::operator()(const QString& a, const QString& b) const
{
    return db::compareTextNoCase(a, b) < 0;
}

BuscadorAnimales::BuscadorAnimales(db::Connection& c)
{
    // A whole flock is read: rows come in key order, so each map grows at
    // its end instead of searching for its place.
    auto st = c.prepare(QStringLiteral("SELECT IDAnimal, Nombre, NumeroMicrochip, Presente FROM Animales ORDER BY IDAnimal"));
    while (st.next()) {
        AnimalBuscado a;
        a.id = st.int64(0);
        a.nombre = st.text(1);
        if (!st.isNull(2)) {
            const QString chip = st.text(2);
            a.chip = chip;
            if (!chip.trimmed().isEmpty())
                m_chips[NormalizarChip(chip)].push_back(a.id);
        }
        a.presente = st.int64(3) != 0;
        m_animales.emplace_hint(m_animales.end(), a.id, std::move(a));
    }
    // The names in the farm's collation, from their index: one comparison
    // with the last name instead of a search for each animal.
    auto nombres = c.prepare(QStringLiteral("SELECT Nombre, IDAnimal FROM Animales ORDER BY Nombre, IDAnimal"));
    while (nombres.next()) {
        const QString nombre = nombres.text(0);
        const qint64 id = nombres.int64(1);
        if (!m_nombres.empty() && db::compareTextNoCase(std::prev(m_nombres.end())->first, nombre) == 0)
            std::prev(m_nombres.end())->second.push_back(id);
        else
            m_nombres.emplace_hint(m_nombres.end(), nombre, std::vector<qint64>{})->second.push_back(id);
    }
}

const AnimalBuscado* BuscadorAnimales::elegir(const std::vector<qint64>& ids) const
{
    const AnimalBuscado* mejor = nullptr;
    for (qint64 id : ids) {
        const AnimalBuscado& a = m_animales.at(id);
        if (!mejor || (a.presente && !mejor->presente) || (a.presente == mejor->presente && a.id < mejor->id))
            mejor = &a;
    }
    return mejor;
}

std::optional<AnimalBuscado> BuscadorAnimales::PorNombre(const QString& nombre) const
{
    const auto it = m_nombres.find(nombre);
    if (it == m_nombres.end())
        return std::nullopt;
    return *elegir(it->second);
}

std::optional<AnimalBuscado> BuscadorAnimales::PorChip(const QString& chip) const
{
    const auto it = m_chips.constFind(NormalizarChip(chip));
    if (it == m_chips.cend() || it->empty())
        return std::nullopt;
    return *elegir(*it);
}

std::optional<AnimalBuscado> BuscadorAnimales::OtroConChip(const QString& chip, qint64 id) const
{
    const auto it = m_chips.constFind(NormalizarChip(chip));
    if (it == m_chips.cend())
        return std::nullopt;
    std::vector<qint64> otros;
    std::copy_if(it->begin(), it->end(), std::back_inserter(otros), [id](qint64 x) { return x != id; });
    if (otros.empty())
        return std::nullopt;
    return *elegir(otros);
}

void BuscadorAnimales::CambiarChip(qint64 id, const QString& chipNormalizado)
{
    auto it = m_animales.find(id);
    if (it == m_animales.end())
        return;
    if (!it->second.chip.isNull()) {
        auto& v = m_chips[NormalizarChip(it->second.chip.toString())];
        v.erase(std::remove(v.begin(), v.end(), id), v.end());
    }
    it->second.chip = chipNormalizado;
    m_chips[chipNormalizado].push_back(id);
}

}  // namespace importacion
