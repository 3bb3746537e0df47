#pragma once

#include <QHash>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace basListados {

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

// A figure as the pattern "0." followed by `decimales` zeros writes it
// (db::formatNumber), without going through the pattern's parse: the
// value's 15 significant digits, halves away from zero, at least one whole
// digit, and "-" only before a figure that is not all zeros; NaN and the
// infinities write as zero. A flock's gains are nearly all different, so
// the general formatter ran once per animal.
inline QString TextoDecimalesFijos(double v, int decimales)
{
    char cifras[24];  // 15 digits and the carry's one
    int n = 0, exponente = 0;
    const double a = std::fabs(v);
    if (a != 0.0 && std::isfinite(a)) {
        char buf[40];
        const char* fin = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14).ptr;
        const char* e = std::find(static_cast<const char*>(buf), fin, 'e');
        for (const char* p = buf; p < e; ++p)
            if (*p != '.')
                cifras[n++] = *p;
        int x = 0;
        std::from_chars(e + 1 + (e + 1 < fin && e[1] == '+'), fin, x);
        exponente = x + 1;
        while (n > 0 && cifras[n - 1] == '0')
            --n;
    }
    const int guardar = exponente + decimales;
    if (guardar < 0) {
        n = 0;
    } else if (guardar < n) {
        const bool arriba = cifras[guardar] >= '5';
        n = guardar;
        if (arriba) {
            int i = n - 1;
            while (i >= 0 && cifras[i] == '9')
                cifras[i--] = '0';
            if (i >= 0) {
                ++cifras[i];
            } else {
                std::memmove(cifras + 1, cifras, size_t(n));
                cifras[0] = '1';
                ++n;
                ++exponente;
            }
        }
        while (n > 0 && cifras[n - 1] == '0')
            --n;
    }
    std::string t;
    if (n > 0 && v < 0)
        t += '-';
    std::string fraccion;
    if (n == 0) {
        t += '0';
    } else if (exponente > 0) {
        const int enteras = std::min(n, exponente);
        t.append(cifras, size_t(enteras));
        t.append(size_t(exponente - enteras), '0');
        if (exponente < n)
            fraccion.assign(cifras + exponente, size_t(n - exponente));
    } else {
        t += '0';
        fraccion.assign(size_t(-exponente), '0');
        fraccion.append(cifras, size_t(n));
    }
    fraccion.resize(size_t(decimales), '0');
    t += '.';
    t += fraccion;
    return QString::fromLatin1(t.data(), qsizetype(t.size()));
}

}  // namespace basListados
