/*
 * Collects bytes into a line and, at a CR or LF, has Interpretar sort it into a plain weight, a
 * number with a unit or something unrecognised. The pending line and the discard flag outlive the
 * call, so one reading may span several batches.
 */
#include "capture/EnsambladorPeso.h"

#include "core/LectorNumero.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& reConUnidad()
{
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)\s*[A-Za-z]+\.?$)"));
    return re;
}

} // namespace

EnsambladorPeso::Lectura EnsambladorPeso::Interpretar(const QString& linea)
{
    // A scale's "," only groups thousands: "1,250.5" is 1250.5 and "1,5" is 15.
    QString t = linea;
    t.remove(u',');
    t = t.trimmed();
    // Writing the value with 15 significant digits drops trailing zeros, so 31.0 gives the text
    // "31".
    if (const auto v = LectorNumero::Numero(t, {.coma = LectorNumero::Coma::Ignorada}))
        return {Lectura::Peso, QString::number(*v, 'g', 15), *v};
    if (reConUnidad().match(t).hasMatch())
        return {Lectura::ConUnidad, t, 0};
    return {Lectura::NoReconocida, t, 0};
}

std::vector<EnsambladorPeso::Lectura> EnsambladorPeso::Agregar(const QByteArray& datos)
{
    std::vector<Lectura> lecturas;
    for (const char b : datos) {
        if (b == '\0')
            continue;
        if (b == '\r' || b == '\n') {
            // After a CR, the LF of the same pair finds an empty line and adds nothing.
            if (!m_descartando && !m_linea.trimmed().isEmpty())
                lecturas.push_back(Interpretar(m_linea));
            m_linea.clear();
            m_descartando = false;
            continue;
        }
        if (m_descartando)
            continue;
        m_linea.append(QChar::fromLatin1(b));
        // 64 characters still fit; the 65th gives the line up.
        if (m_linea.size() > kLargoMaximo) {
            // Said once; the rest of the line up to its end is dropped.
            lecturas.push_back({Lectura::NoReconocida, m_linea, 0});
            m_linea.clear();
            m_descartando = true;
        }
    }
    return lecturas;
}
