#pragma once

#include <QHash>
#include <QString>

#include <cstring>

namespace basListados::inline columnas {

// The texts of figures that repeat across a flock (gains, weights, values
// by age), each written once. Keyed by the figure's bits, so every figure
// keeps the text its own formatting gives.
class TextosDeCifras {
public:
    template <typename Formato>
    QString texto(double v, Formato&& formatear)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        auto t = m_textos.constFind(bits);
        if (t == m_textos.cend())
            t = m_textos.insert(bits, formatear(v));
        return *t;
    }

private:
    QHash<quint64, QString> m_textos;
};

}  // namespace basListados::columnas
