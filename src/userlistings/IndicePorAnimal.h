#pragma once

#include <QHash>

#include <algorithm>
#include <vector>

namespace personalizado {

// A row or set index (never negative) by animal, asked once for every row of
// a whole flock: the farm's numbers index a vector; an odd large number goes
// to the hash.
class IndicePorAnimal {
public:
    void insert(qint32 id, int v)
    {
        if (id >= 0 && id < kDenso) {
            if (size_t(id) >= m_denso.size())
                m_denso.resize(size_t(id) + 1, -1);
            m_denso[size_t(id)] = v;
        } else {
            m_resto.insert(id, v);
        }
    }
    // -1 for an animal without one.
    int buscar(qint32 id) const
    {
        if (id >= 0 && id < kDenso)
            return size_t(id) < m_denso.size() ? m_denso[size_t(id)] : -1;
        return m_resto.value(id, -1);
    }
    bool contains(qint32 id) const { return buscar(id) >= 0; }
    int value(qint32 id) const { return std::max(buscar(id), 0); }
    void clear()
    {
        m_denso.clear();
        m_resto.clear();
    }

private:
    static constexpr qint32 kDenso = 1 << 20;
    std::vector<int> m_denso;
    QHash<qint32, int> m_resto;
};

}  // namespace personalizado
