#include "indicators/IndicadoresFincaMultifinca.h"

#include "core/db/Connection.h"
#include "indicators/CConfiguracionChart.h"
#include "indicators/IndicadoresTablero.h"
#include "utilities/basReportes.h"

#include <optional>

using namespace Qt::StringLiterals;

bool IndicadoresFincaMultifinca::ActualizarValores(const std::shared_ptr<db::Connection>& c, const QDate& hoy,
                                                   const Paso& paso)
{
    // The lactation criterion the summary's milk figures select on; one
    // row however many runs there are. The figures themselves take the
    // females in milk alone, whatever other state Filtro holds: a "Seca"
    // left by a report's filter would count dry ewes as lactating.
    if (!paso([&] { basReportes::AgregarCriterio(*c, u"Produccion"_s, u"Lactante/Seca"_s, u"Lactante"_s, 1); }))
        return false;
    std::optional<IndicadoresTablero::CalculoTablero> calculo;
    if (!paso([&] { calculo.emplace(*c, hoy); }))
        return false;
    for (const auto& indicador : IndicadoresTablero::Catalogo()) {
        const QString sigla = QString::fromLatin1(indicador.sigla);
        const bool sigue = paso([&] {
            CConfiguracionChart fila;
            if (!calculo || !fila.ObtenerBySiglaIndicador(sigla) || fila.IDConfiguracionChart == 0)
                return;
            const std::optional<double> valor = calculo->Valor(sigla);
            if (!valor)
                return;
            fila.Valor = *valor;
            fila.Escribir(*c, true);
        });
        if (!sigue)
            return false;
    }
    return true;
}
