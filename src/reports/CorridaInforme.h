#pragma once

#include "core/Progreso.h"
#include "core/db/DbError.h"
#include "reports/AvisoInforme.h"
#include "reports/TablaIndicadores.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

struct ParametrosInforme;

namespace db {
class Connection;
}

// What every run of a report family over the indicator table shares: its
// stages timed for the benchmarks, its progress bar, and its last steps
// (the table computed, stored in InformePorTiempo, laid out as the page).
namespace CorridaInforme {

// Seconds per stage, each from the end of the one before; nothing is kept
// without `medidas`.
template <class Medidas>
class Etapas {
public:
    explicit Etapas(Medidas* medidas) : m_medidas(medidas) { m_reloj.start(); }
    void operator()(const QString& nombre)
    {
        if (m_medidas)
            m_medidas->etapas.emplace_back(nombre, double(m_reloj.nsecsElapsed()) / 1e9);
        m_reloj.restart();
    }

private:
    Medidas* m_medidas;
    QElapsedTimer m_reloj;
};

// Moves the bar; a run the farmer stops ends as error 3059.
inline void Reportar(const Progreso& progreso, int porcentaje)
{
    if (progreso && !progreso(QStringLiteral("Avance del Proceso.."), porcentaje))
        throw db::makeError(3059);
}

// The rows read per table: the selection's, then the family's sources.
template <class Medidas>
void FilasLeidas(Medidas* medidas, std::vector<std::pair<QString, qint64>> seleccion,
                 const std::vector<std::pair<QString, qint64>>& fuentes)
{
    if (!medidas)
        return;
    medidas->filasLeidas = std::move(seleccion);
    for (const auto& f : fuentes)
        medidas->filasLeidas.push_back(f);
}

// The table `calcular` gives, stored in InformePorTiempo and written by
// `pagina` into `cuerpo`. A writer that takes the page appends to it line by
// line, so a writer left midway leaves the lines it wrote; one that returns
// its lines has no step that can fail between them. With `trampaGuardado`
// the store is one statement of that run's trap (AvisoInforme::Sentencia):
// gone on past, the page is written from the table unstored.
template <class Medidas, class Calculo, class Pagina>
TablaIndicadores Generar(Calculo&& calcular, Pagina&& pagina, const std::shared_ptr<db::Connection>& c,
                         ParametrosInforme& estado, QStringList& cuerpo, const Progreso& progreso, Medidas* medidas,
                         const QString& trampaGuardado = {})
{
    TablaIndicadores t = calcular(c, estado, progreso, medidas);
    Etapas<Medidas> etapa(medidas);
    if (trampaGuardado.isEmpty())
        t.GuardarInformePorTiempo(c);
    else
        AvisoInforme::Sentencia(trampaGuardado, [&] { t.GuardarInformePorTiempo(c); });
    etapa(QStringLiteral("InformePorTiempo"));
    if constexpr (std::is_invocable_v<Pagina&, const TablaIndicadores&, ParametrosInforme&, QStringList&>)
        pagina(t, estado, cuerpo);
    else
        cuerpo << pagina(t, estado);
    etapa(QStringLiteral("página"));
    return t;
}

}  // namespace CorridaInforme
