#include "paddocks/ClavesEconomia.h"

namespace ClavesEconomia {

QString Actividad(qint32 actividad)
{
    return QStringLiteral("A%1").arg(actividad);
}

QString Tipo(qint32 actividad, qint32 tipo)
{
    return Actividad(actividad) + QStringLiteral("T%1").arg(tipo);
}

QString Concepto(qint32 actividad, qint32 tipo, qint32 concepto)
{
    return Tipo(actividad, tipo) + QStringLiteral("D%1").arg(concepto);
}

QString Rubro(qint32 actividad, qint32 tipo, qint32 concepto, const QString& nombre)
{
    return Concepto(actividad, tipo, concepto) + u'I' + nombre;
}

namespace {
// The digits from `desde` up to the next letter; nullopt when there are none.
std::optional<qint32> numero(const QString& clave, int desde, int* fin)
{
    int i = desde;
    while (i < clave.size() && clave[i].isDigit())
        ++i;
    *fin = i;
    bool ok = false;
    const qint32 n = clave.mid(desde, i - desde).toInt(&ok);
    return ok && i > desde ? std::optional<qint32>(n) : std::nullopt;
}
}  // namespace

std::optional<Clave> Leer(const QString& clave)
{
    if (!clave.startsWith(u'A'))
        return std::nullopt;
    Clave r;
    int i = 0;
    const auto actividad = numero(clave, 1, &i);
    if (!actividad)
        return std::nullopt;
    r.actividad = *actividad;
    if (i == clave.size())
        return r;
    if (clave[i] != u'T' || !(r.tipo = numero(clave, i + 1, &i)))
        return std::nullopt;
    if (i == clave.size())
        return r;
    if (clave[i] != u'D' || !(r.concepto = numero(clave, i + 1, &i)))
        return std::nullopt;
    if (i == clave.size())
        return r;
    if (clave[i] != u'I')
        return std::nullopt;
    r.rubro = clave.mid(i + 1);
    return r;
}

}  // namespace ClavesEconomia
