/*
 * Keeps the run's rows as a list in insertion order, with an index from key to list position, so
 * that a lookup needs no scan. Positions stay valid because rows are appended or overwritten in
 * place.
 */
#include "multifarm/ValoresMultifinca.h"

#include "reports/FormatoInforme.h"

#include <cmath>

void ValoresMultifinca::Poner(const QString& nombre, int periodo, const QString& valor)
{
    PonerFila(nombre + u'_' + QString::number(periodo), valor);
}

void ValoresMultifinca::PonerFila(const QString& clave, const QString& valor)
{
    const auto it = m_indice.find(clave);
    if (it != m_indice.end()) {
        m_filas[it->second].second = valor;
        return;
    }
    // The size before the append is the new row's position, so this must precede the next line.
    m_indice.emplace(clave, m_filas.size());
    m_filas.emplace_back(clave, valor);
}

QString ValoresMultifinca::valor(const QString& clave) const
{
    const auto it = m_indice.find(clave);
    return it == m_indice.end() ? QString() : m_filas[it->second].second;
}

QString ValoresMultifinca::Numero(double v) { return FormatoInforme::TextoNumero(v); }

QString ValoresMultifinca::Formato(double v, int decimales)
{
    // Two decimals give "0.00"; zero or fewer give "0".
    const QString patron = decimales > 0 ? QStringLiteral("0.") + QString(decimales, u'0') : QStringLiteral("0");
    return FormatoInforme::PatronNumerico(v, patron);
}

// For example, 2.5 gives 2 and 3.5 gives 4.
qint64 ValoresMultifinca::RedondeoPar(double v)
{
    // The default rounding mode takes a half to the even neighbour.
    return qint64(std::nearbyint(v));
}
