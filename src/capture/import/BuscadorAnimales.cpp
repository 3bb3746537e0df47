#include "capture/import/BuscadorAnimales.h"

#include "core/basDatos.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace importacion {

namespace {

// The animal of number `id` in a list by number; null when none.
template <typename Lista>
auto* porNumero(Lista& animales, qint64 id)
{
    // Numbers are given in turn: most animals sit at their number's offset.
    if (!animales.empty()) {
        const qint64 k = id - animales.front().id;
        if (k >= 0 && k < qint64(animales.size()) && animales[size_t(k)].id == id)
            return &animales[size_t(k)];
    }
    const auto it = std::lower_bound(animales.begin(), animales.end(), id,
                                     [](const AnimalBuscado& a, qint64 n) { return a.id < n; });
    return it != animales.end() && it->id == id ? &*it : nullptr;
}

// The animals by number. Numbers are given in turn: with none missing
// (the table's key, none twice), each animal goes straight to its place
// instead of a sort of the whole flock.
void ordenarPorNumero(std::vector<AnimalBuscado>& animales)
{
    const auto menorNumero = [](const AnimalBuscado& x, const AnimalBuscado& y) { return x.id < y.id; };
    const auto [menor, mayor] = std::minmax_element(animales.begin(), animales.end(), menorNumero);
    if (animales.empty() || quint64(mayor->id) - quint64(menor->id) != animales.size() - 1) {
        std::sort(animales.begin(), animales.end(), menorNumero);
        return;
    }
    const qint64 desde = menor->id;
    std::vector<AnimalBuscado> enSuSitio(animales.size());
    for (AnimalBuscado& a : animales)
        enSuSitio[size_t(a.id - desde)] = std::move(a);
    animales = std::move(enSuSitio);
}

bool digito(QChar c) { return c >= u'0' && c <= u'9'; }

// Digits only: their number (up to 18 of them).
std::optional<quint64> cifras(QStringView t)
{
    quint64 n = 0;
    for (QChar c : t) {
        if (!digito(c))
            return std::nullopt;
        n = n * 10 + quint64(c.unicode() - u'0');
    }
    return n;
}

// A normalised chip of 15 digits, "ddd dddddddddddd": its digits' number.
std::optional<quint64> numeroDeChip(QStringView t)
{
    if (t.size() != 16 || t[3] != u' ')
        return std::nullopt;
    const auto alto = cifras(t.first(3));
    const auto bajo = cifras(t.sliced(4));
    if (!alto || !bajo)
        return std::nullopt;
    return *alto * 1000000000000ULL + *bajo;
}

}  // namespace

QString NormalizarChip(const QString& chip)
{
    // Nearly every chip a file holds is its 15 digits: given their blank
    // in one string, as the general rule below writes them.
    if (chip.size() == 15 && std::all_of(chip.begin(), chip.end(), digito)) {
        QString r(16, Qt::Uninitialized);
        QChar* p = r.data();
        std::copy(chip.begin(), chip.begin() + 3, p);
        p[3] = u' ';
        std::copy(chip.begin() + 3, chip.end(), p + 4);
        return r;
    }
    // And every chip the farm stores has it already: the rule leaves it so.
    if (numeroDeChip(chip))
        return chip;
    return basDatos::FormatearCodigoChip(chip.trimmed());
}

BuscadorAnimales::BuscadorAnimales(db::Connection& c) : m_c(&c)
{
    // The flock is read from the indexes of names and chips alone: an
    // animal's row is far wider, and reading every row cost more than all
    // the rest. The names come in the farm's collation with their numbers,
    // so each group grows at its end.
    auto nombres = c.prepare(QStringLiteral("SELECT IDAnimal, Nombre FROM Animales ORDER BY Nombre, IDAnimal"));
    std::vector<qsizetype> grupoDe;  // each animal's group, in name order
    // The index keeps the same collation: should its order ever differ,
    // the groups are sorted and joined below, as the searches by halves
    // need. Each group's name is compared with the one before it once,
    // telling both a new group and the order.
    bool enOrden = true;
    while (nombres.next()) {
        AnimalBuscado a;
        a.id = nombres.int64(0);
        a.nombre = nombres.text(1);
        const int orden = m_nombres.empty() ? -1 : db::compareTextNoCase(m_nombres.back().nombre, a.nombre);
        if (orden != 0) {
            enOrden = enOrden && orden < 0;
            m_nombres.push_back({a.nombre, {}});
        }
        m_nombres.back().ids.push_back(a.id);
        grupoDe.push_back(qsizetype(m_nombres.size()) - 1);
        m_animales.push_back(std::move(a));
    }
    const auto menor = [](const Grupo& x, const Grupo& y) { return db::compareTextNoCase(x.nombre, y.nombre) < 0; };
    m_nombresExactos.reserve(qsizetype(m_animales.size()));
    if (enOrden)
        // A spelling repeated in a row is in the hash already.
        for (size_t i = 0; i < m_animales.size(); ++i)
            if (i == 0 || grupoDe[i] != grupoDe[i - 1] || m_animales[i].nombre != m_animales[i - 1].nombre)
                m_nombresExactos.insert(m_animales[i].nombre, grupoDe[i]);
    ordenarPorNumero(m_animales);
    if (!enOrden) {
        std::stable_sort(m_nombres.begin(), m_nombres.end(), menor);
        std::vector<Grupo> unidos;
        for (Grupo& g : m_nombres)
            if (!unidos.empty() && !menor(unidos.back(), g))
                unidos.back().ids.append(g.ids.constData(), g.ids.size());
            else
                unidos.push_back(std::move(g));
        m_nombres = std::move(unidos);
        for (qsizetype k = 0; k < qsizetype(m_nombres.size()); ++k)
            for (qint64 id : m_nombres[size_t(k)].ids)
                m_nombresExactos.insert(animal(id)->nombre, k);
    }

    // The maps sized once for the flock instead of growing row by row.
    m_chipsNumero.reserve(qsizetype(m_animales.size()));
    auto chips = c.prepare(QStringLiteral("SELECT IDAnimal, NumeroMicrochip FROM Animales WHERE NumeroMicrochip IS NOT NULL"));
    while (chips.next()) {
        AnimalBuscado* a = porNumero(m_animales, chips.int64(0));
        if (!a)
            continue;
        const QString chip = chips.text(1);
        a->chip = chip;
        // A stored chip of 15 digits is its own normal form.
        if (const auto n = numeroDeChip(chip))
            m_chipsNumero[*n].push_back(a->id);
        else if (!chip.trimmed().isEmpty())
            idsDeChipNormalizado(NormalizarChip(chip)).push_back(a->id);
    }

    // Presence decides among several animals of a name or chip, as the run
    // found them: read before any row of it (an exit) can change it.
    const auto varios = [](const auto& ids) { return ids.size() > 1; };
    if (std::any_of(m_nombres.begin(), m_nombres.end(), [&](const Grupo& g) { return varios(g.ids); }) ||
        std::any_of(m_chipsNumero.cbegin(), m_chipsNumero.cend(), varios) ||
        std::any_of(m_chips.cbegin(), m_chips.cend(), varios))
        leerPresentes();
}

void BuscadorAnimales::leerPresentes() const
{
    m_presentes.emplace();
    // The term lets the flag come from the flock's covering index.
    auto st = m_c->prepare(QStringLiteral("SELECT IDAnimal, Presente FROM Animales WHERE typeof(IDAnimal) = 'integer'"));
    while (st.next())
        if (st.int64(1) != 0)
            m_presentes->insert(st.int64(0));
}

bool BuscadorAnimales::presente(qint64 id) const
{
    // Without several animals of a name or chip when the run began, only a
    // chip the run moved can make a group: it changes no presence.
    if (!m_presentes)
        leerPresentes();
    return m_presentes->contains(id);
}

const AnimalBuscado* BuscadorAnimales::animal(qint64 id) const
{
    return porNumero(m_animales, id);
}

const AnimalBuscado* BuscadorAnimales::elegir(const Ids& ids) const
{
    if (ids.size() == 1)
        return animal(ids[0]);
    const AnimalBuscado* mejor = nullptr;
    bool mejorPresente = false;
    for (qint64 id : ids) {
        const AnimalBuscado& a = *animal(id);
        const bool p = presente(id);
        if (!mejor || (p && !mejorPresente) || (p == mejorPresente && a.id < mejor->id)) {
            mejor = &a;
            mejorPresente = p;
        }
    }
    return mejor;
}

const BuscadorAnimales::Ids* BuscadorAnimales::idsDeChip(const QString& chip) const
{
    // A file's chip of 15 digits is keyed without its normal form's text.
    std::optional<quint64> n = chip.size() == 15 ? cifras(chip) : std::nullopt;
    if (!n) {
        const QString normal = NormalizarChip(chip);
        n = numeroDeChip(normal);
        if (!n) {
            const auto it = m_chips.constFind(normal);
            return it == m_chips.cend() ? nullptr : &*it;
        }
    }
    const auto it = m_chipsNumero.constFind(*n);
    return it == m_chipsNumero.cend() ? nullptr : &*it;
}

BuscadorAnimales::Ids& BuscadorAnimales::idsDeChipNormalizado(const QString& chipNormalizado)
{
    if (const auto n = numeroDeChip(chipNormalizado))
        return m_chipsNumero[*n];
    return m_chips[chipNormalizado];
}

const AnimalBuscado* BuscadorAnimales::BuscarPorNombre(const QString& nombre) const
{
    // A name written as the farm spells it is found by its text alone; any
    // other spelling is compared letter by letter in the farm's collation.
    if (const auto exacto = m_nombresExactos.constFind(nombre); exacto != m_nombresExactos.cend())
        return elegir(m_nombres[size_t(*exacto)].ids);
    const auto it = std::lower_bound(m_nombres.begin(), m_nombres.end(), nombre, [](const Grupo& g, const QString& n) {
        return db::compareTextNoCase(g.nombre, n) < 0;
    });
    if (it == m_nombres.end() || db::compareTextNoCase(nombre, it->nombre) < 0)
        return nullptr;
    return elegir(it->ids);
}

const AnimalBuscado* BuscadorAnimales::BuscarPorChip(const QString& chip) const
{
    const Ids* ids = idsDeChip(chip);
    return ids && !ids->isEmpty() ? elegir(*ids) : nullptr;
}

std::optional<AnimalBuscado> BuscadorAnimales::PorNombre(const QString& nombre) const
{
    if (const AnimalBuscado* a = BuscarPorNombre(nombre))
        return *a;
    return std::nullopt;
}

std::optional<AnimalBuscado> BuscadorAnimales::PorChip(const QString& chip) const
{
    if (const AnimalBuscado* a = BuscarPorChip(chip))
        return *a;
    return std::nullopt;
}

std::optional<AnimalBuscado> BuscadorAnimales::OtroConChip(const QString& chip, qint64 id) const
{
    const Ids* ids = idsDeChip(chip);
    if (!ids)
        return std::nullopt;
    Ids otros;
    std::copy_if(ids->begin(), ids->end(), std::back_inserter(otros), [id](qint64 x) { return x != id; });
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
        auto& v = idsDeChipNormalizado(NormalizarChip(a->chip.toString()));
        v.erase(std::remove(v.begin(), v.end(), id), v.end());
    }
    a->chip = chipNormalizado;
    idsDeChipNormalizado(chipNormalizado).push_back(id);
}

}  // namespace importacion
