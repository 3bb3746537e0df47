#include "capture/EnsambladorChip.h"

#include "core/basDatos.h"

namespace {

bool sonDigitos(QStringView t)
{
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool esApagado(const QString& linea)
{
    return linea.contains(QLatin1String("inac"), Qt::CaseInsensitive);
}

} // namespace

bool EnsambladorChip::EsCodigo(const QString& texto)
{
    if (texto.size() == 15)
        return sonDigitos(texto);
    return texto.size() == 16 && texto.at(3) == u' ' && sonDigitos(QStringView(texto).left(3))
           && sonDigitos(QStringView(texto).mid(4));
}

void EnsambladorChip::Reiniciar()
{
    m_linea.clear();
    m_tomado = false;
}

EnsambladorChip::Suceso::Tipo EnsambladorChip::cerrarLinea(std::vector<Suceso>& sucesos)
{
    const QString linea = m_linea;
    const bool tomado = m_tomado;
    Reiniciar();
    if (esApagado(linea)) {
        sucesos.push_back({Suceso::Apagado, {}});
        return Suceso::Apagado;
    }
    if (linea.isEmpty() || (tomado && EsCodigo(linea)))
        return Suceso::Codigo;
    if (EsCodigo(linea)) {
        sucesos.push_back({Suceso::Codigo, basDatos::FormatearCodigoChip(linea)});
        return Suceso::Codigo;
    }
    sucesos.push_back({Suceso::NoReconocida, {}});
    return Suceso::NoReconocida;
}

std::vector<EnsambladorChip::Suceso> EnsambladorChip::Agregar(const QByteArray& datos)
{
    std::vector<Suceso> sucesos;
    for (char c : datos) {
        if (c == '\0')
            continue; // readers pad with NULs
        if (c == '\r' || c == '\n') {
            if (cerrarLinea(sucesos) == Suceso::Apagado)
                return sucesos;
            continue;
        }
        // Readers speak ASCII; anything else can only make the line no code.
        m_linea.append(QChar::fromLatin1(c));
        if (m_linea.size() >= kLargoMaximo && !esApagado(m_linea)) {
            // A reader at the wrong speed never ends its lines.
            Reiniciar();
            sucesos.push_back({Suceso::NoReconocida, {}});
        }
    }
    if (esApagado(m_linea)) {
        Reiniciar();
        sucesos.push_back({Suceso::Apagado, {}});
    } else if (!m_tomado && EsCodigo(m_linea)) {
        m_tomado = true;
        sucesos.push_back({Suceso::Codigo, basDatos::FormatearCodigoChip(m_linea)});
    }
    return sucesos;
}
