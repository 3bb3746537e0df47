/*
 * Turns single page fields into optional numbers through NumeroEstricto, so a caller can tell a
 * zero from text that is no number, and caps percentage boxes in place.
 */
#include "simulators/ValoresPagina.h"

#include "simulators/LecturaSimulador.h"

using namespace Qt::StringLiterals;

namespace basSimuladores {

std::optional<double> LeerNumero(const PaginaModelo& pagina, const QString& id)
{
    if (!pagina.tiene(id))
        return std::nullopt;
    const QString t = pagina.texto(id);
    if (t.isEmpty())
        return 0.0;
    return LecturaSimulador::NumeroEstricto(t);
}

std::optional<double> LeerFraccion(const PaginaModelo& pagina, const QString& id)
{
    const auto v = LeerNumero(pagina, id);
    if (!v)
        return std::nullopt;
    return *v / 100;
}

void LimitarPorcentaje(PaginaModelo& pagina, const QString& id)
{
    const QString t = pagina.texto(id);
    if (t.isEmpty())
        return;
    if (const auto v = LecturaSimulador::NumeroEstricto(t); v && *v > 100)
        pagina.escribir(id, u"100"_s);
}

std::optional<double> LeerResultado(const PaginaModelo& pagina, const QString& id)
{
    // Trimmed before the test, so a "." with spaces around it also reads as 0; LeerNumero passes
    // its text on untrimmed.
    const QString t = pagina.texto(id).trimmed();
    if (t == u"."_s || t == u"-."_s)
        return 0.0;
    return LecturaSimulador::NumeroEstricto(t);
}

}  // namespace basSimuladores
