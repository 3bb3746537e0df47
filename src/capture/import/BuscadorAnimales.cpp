#include "capture/import/BuscadorAnimales.h"

#include "core/basDatos.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"

#include <algorithm>
#include <iterator>

namespace importacion {

namespace {

// The animal of number `id` in a list by number; null when none.
template <typename Lista>
auto* porNumero(Lista& animales, qint64 id)
{
    const auto it = std::lower_bound(animales.begin(), animales.end(), id,
                                     [](const AnimalBuscado& a, qint64 n) { return a.id < n; });
    return it != animales.end() && it->id == id ? &*it : nullptr;
}

}  // namespace

QString NormalizarChip(const QString& chip)
{
    // Nearly every chip a file holds is its 15 digits: given their blank
    // in one string, as the general rule below writes them.
    if (chip.size() == 15 && std::all_of(chip.begin(), chip.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        QString r(16, Qt::Uninitialized);
        QChar* p = r.data();
        std::copy(chip.begin(), chip.begin() + 3, p);
        p[3] = u' ';
        std::copy(chip.begin() + 3, chip.end(), p + 4);
        return r;
    }
    return basDatos::FormatearCodigoChip(chip.trimmed());
}

bool BuscadorAnimales::PorNombreMenor::operator()(const QString& a, const QString& b) const
{
    return db::compareTextNoCase(a, b) < 0;
}

BuscadorAnimales::BuscadorAnimales(db::Connection& c)
{
    // A whole flock is read: rows come in key order, so the animals are a
    // list searched by halves and each map grows at its end.
    auto st = c.prepare(QStringLiteral("SELECT IDAnimal, Nombre, NumeroMicrochip, Presente FROM Animales ORDER BY IDAnimal"));
    while (st.next()) {
        AnimalBuscado a;
        a.id = st.int64(0);
        a.nombre = st.text(1);
        if (!st.isNull(2))
            a.chip = st.text(2);
        a.presente = st.int64(3) != 0;
        m_animales.push_back(std::move(a));
    }
    // The maps sized once for the flock instead of growing row by row.
    m_chips.reserve(qsizetype(m_animales.size()));
    for (const AnimalBuscado& a : m_animales)
        if (!a.chip.isNull()) {
            const QString chip = a.chip.toString();
            if (!chip.trimmed().isEmpty())
                m_chips[NormalizarChip(chip)].push_back(a.id);
        }
    m_nombresExactos.reserve(qsizetype(m_animales.size()));
    // The names in the farm's collation, from their index (which holds the
    // number too): one comparison with the last name instead of a search
    // for each animal, the names' texts those already read.
    auto nombres = c.prepare(QStringLiteral("SELECT IDAnimal FROM Animales ORDER BY Nombre, IDAnimal"));
    while (nombres.next()) {
        const AnimalBuscado* a = animal(nombres.int64(0));
        if (!a)
            continue;
        std::vector<qint64>* grupo;
        if (!m_nombres.empty() && db::compareTextNoCase(std::prev(m_nombres.end())->first, a->nombre) == 0)
            grupo = &std::prev(m_nombres.end())->second;
        else
            grupo = &m_nombres.emplace_hint(m_nombres.end(), a->nombre, std::vector<qint64>{})->second;
        grupo->push_back(a->id);
        m_nombresExactos.insert(a->nombre, grupo);
    }
}

const AnimalBuscado* BuscadorAnimales::animal(qint64 id) const
{
    return porNumero(m_animales, id);
}

const AnimalBuscado* BuscadorAnimales::elegir(const std::vector<qint64>& ids) const
{
    const AnimalBuscado* mejor = nullptr;
    for (qint64 id : ids) {
        const AnimalBuscado& a = *animal(id);
        if (!mejor || (a.presente && !mejor->presente) || (a.presente == mejor->presente && a.id < mejor->id))
            mejor = &a;
    }
    return mejor;
}

std::optional<AnimalBuscado> BuscadorAnimales::PorNombre(const QString& nombre) const
{
    // A name written as the farm spells it is found by its text alone; any
    // other spelling is compared letter by letter in the farm's collation.
    if (const auto exacto = m_nombresExactos.constFind(nombre); exacto != m_nombresExactos.cend())
        return *elegir(**exacto);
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
    AnimalBuscado* a = porNumero(m_animales, id);
    if (!a)
        return;
    if (!a->chip.isNull()) {
        auto& v = m_chips[NormalizarChip(a->chip.toString())];
        v.erase(std::remove(v.begin(), v.end(), id), v.end());
    }
    a->chip = chipNormalizado;
    m_chips[chipNormalizado].push_back(id);
}

}  // namespace importacion
