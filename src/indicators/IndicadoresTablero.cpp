/*
 * Turns a dashboard code into its figure as of one day: the code picks a period and a selection of
 * animals, a CIndicador does the reading, and the result is rounded or passed on as it is. Figures
 * are kept in the object after the first request, so the order in which codes are asked only
 * decides which request pays for a shared read. Kept figures are not refreshed, so another day or
 * changed data needs a new object. A fixed catalogue beside it pairs ids with codes and supplies
 * the id list for SQL.
 */
#include "IndicadoresTablero.h"

#include "reports/FormatoInforme.h"

#include <functional>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace IndicadoresTablero {

// Built on first use and alive until the program ends, so callers may keep the reference.
const std::vector<Indicador>& Catalogo()
{
    static const std::vector<Indicador> k = {
        {23, "INVVL"},   {25, "PVP"},    {28, "PVPRL"},  {45, "LVD"},    {47, "LTD"},   {48, "EDH"},
        {76, "PDH"},     {77, "EDM"},    {106, "PDM"},   {115, "INVVC"}, {134, "PVPRC"}, {136, "PVPA"},
        {149, "UFC"},    {150, "CCSS"},  {153, "PROTP"}, {154, "ENEP"},  {156, "PROT"}, {157, "ENE"},
        {158, "CALP"},   {159, "FOSP"},  {161, "POTP"},  {168, "CAL"},   {172, "FOS"},  {173, "POT"},
        {174, "AFOP"},   {175, "CCP"},   {176, "AFO"},   {177, "CC"},    {178, "KCO2LP"}, {179, "KCO2CP"},
        {180, "KCO2L"},  {181, "KCO2C"}, {182, "ECN"},   {183, "IPC"},   {184, "PA+M"}, {185, "TD"},
    };
    return k;
}

QString ObtenerIndicadoresDashboard()
{
    QStringList n;
    // The ids are integers from the fixed table, which is why the text can be joined into a query
    // without binding.
    for (const Indicador& i : Catalogo())
        n << QString::number(i.id);
    return n.join(u", "_s);
}

double Redondear(double v, int decimales)
{
    // As the report pages round: 0.285 as stored (0.28499…) gives 0.29.
    const double r = FormatoInforme::Redondear(v, decimales);
    return r == 0.0 ? 0.0 : r;  // no "-0"
}

// The period ends at m_hoy in each call, so the start day and the selection are enough as a key.
// "PVP" asked after "INVVL" finds yesterday's herd already stored.
qint64 CalculoTablero::inventario(const QDate& desde, CIndicador::Seleccion s)
{
    const auto clave = std::make_pair(desde.toJulianDay(), int(s));
    auto it = m_inventarios.find(clave);
    // The figure is read before anything is stored, so a read that throws leaves no entry and the
    // next request tries again.
    if (it == m_inventarios.end())
        it = m_inventarios.emplace(clave, calculador(s).ObtenerInventarioPromedioVacasPeriodo(desde, m_hoy)).first;
    return it->second;
}

// Compares the code with one block after another and returns at the first match. An empty result
// and 0.0 differ: with no animals "PVP" gives 0.0, while "PVPRC", "PVPA" and "TD" give no value.
std::optional<double> CalculoTablero::Valor(const QString& siglaPedida)
{
    using S = CIndicador::Seleccion;
    const QString sigla = siglaPedida.trimmed().toUpper();
    const QDate diaA = m_hoy.addDays(-1);
    const QDate diaB = m_hoy.addMonths(-6);
    // Going back by months stops at the last day of a shorter month: from 31 March this is 28 or
    // 29 February.
    const QDate diaC = m_hoy.addMonths(-1);
    const QDate diaD = m_hoy.addMonths(-4);
    const QDate diaE = m_hoy.addYears(-1);
    const auto enLeche = [&] {
        if (!m_enLeche)
            m_enLeche = calculador(S::Presentes).ObtenerVacasProduccion(diaA, m_hoy);
        return *m_enLeche;
    };
    // One read brings both sexes and stores both entries, so a single empty test covers either. A
    // sexo other than 0 leads to the entry under -1.
    const auto destete = [&](int sexo) -> const CDatoRepresentativoDestete& {
        if (m_destetes.empty()) {
            const auto ambos = calculador(S::Presentes).ObtenerDatosDesteteHembrasYMachos(diaB, m_hoy);
            m_destetes.emplace(-1, ambos[0]);
            m_destetes.emplace(0, ambos[1]);
        }
        return m_destetes.at(sexo != 0 ? -1 : 0);
    };
    // Fills the cache on first use and returns a reference into it; with plain auto as the return
    // type it would return a copy. If calcular throws, the cache stays empty and a later request
    // reads again.
    const auto una = [&](auto& cache, auto&& calcular) -> decltype(auto) {
        if (!cache)
            cache = calcular();
        return *cache;
    };
    // This wrapper and those below return by plain auto, so their callers get a copy of the cached
    // figures.
    const auto mercado = [&] {
        return una(m_mercado, [&] { return calculador(S::Presentes).ObtenerDatosMercadoLeche(diaC, m_hoy); });
    };
    const auto minProm = [&] {
        return una(m_minProm, [&] { return calculador(S::Presentes).ObtenerDatosRepresentativosAnalisisMineralPromedio(diaC, m_hoy); });
    };
    const auto minUlt = [&] {
        return una(m_minUlt, [&] { return calculador(S::Presentes).ObtenerDatosRepresentativosAnalisisMineralUltimo(m_hoy); });
    };
    const auto bromProm = [&] {
        return una(m_bromProm,
                   [&] { return calculador(S::Presentes).ObtenerDatosRepresentativosAnalisisBromatologicoPromedio(diaC, m_hoy); });
    };
    const auto bromUlt = [&] {
        return una(m_bromUlt, [&] { return calculador(S::Presentes).ObtenerDatosRepresentativosAnalisisBromatologicoUltimo(m_hoy); });
    };
    const auto aforoProm = [&] {
        return una(m_aforoProm, [&] { return calculador(S::Presentes).ObtenerDatosRepresentativosAnalisisAforoPromedio(diaC, m_hoy); });
    };
    const auto aforoUlt = [&] {
        return una(m_aforoUlt, [&] { return calculador(S::Presentes).ObtenerDatosRepresentativosAnalisisAforoUltimo(m_hoy); });
    };
    const auto co2Prom = [&] {
        return una(m_co2Prom, [&] { return calculador(S::Presentes).ObtenerDatosRepresentativosAnalisisCO2Promedio(diaC, m_hoy); });
    };
    // Milk and meat need a cache each because the read depends on the type passed; with one cache
    // the second code would get the first one's analysis.
    const auto co2Ult = [&](bool leche) {
        auto& cache = leche ? m_co2Leche : m_co2Carne;
        return una(cache, [&] {
            return calculador(S::Presentes).ObtenerDatosRepresentativosAnalisisCO2Ultimo(
                m_hoy, leche ? u"CO2Leche"_s : u"CO2Carne"_s);
        });
    };

    // Block A: yesterday and today, the animals present.
    if (sigla == u"INVVL")
        return double(inventario(diaA, S::Presentes));
    // 30 in milk in a herd of 40 give 30 * 100 / 40 = 75.0. The herd is checked first, so an empty
    // one causes neither a division by zero nor the read of the milk count.
    if (sigla == u"PVP") {
        const qint64 inv = inventario(diaA, S::Presentes);
        return inv < 1 ? 0.0 : Redondear(double(enLeche()) * 100.0 / double(inv), 1);
    }
    if (sigla == u"PVPRL")
        return una(m_prenez, [&] { return calculador(S::Presentes).ObtenerDatoRepresentativoPrenezVacas(); })
            .PorcentajeVacasPrenadas;
    if (sigla == u"LVD")
        return una(m_lactActiva, [&] { return calculador(S::Presentes).ObtenerDatoRepresentativoLactanciaActiva(m_hoy); })
            .LitrosVacaDia;
    if (sigla == u"LTD")
        return Redondear(double(enLeche()) * double(calculador(S::Presentes).ObtenerProduccionPromedioVacaDia()), 1);
    // Block B: six months, the animals present.
    if (sigla == u"EDH")
        return double(destete(-1).EdadDestete);
    if (sigla == u"PDH")
        return destete(-1).PesoDestete;
    if (sigla == u"EDM")
        return double(destete(0).EdadDestete);
    if (sigla == u"PDM")
        return destete(0).PesoDestete;
    // Block C: one month; the lactating females for the lactation figures.
    if (sigla == u"INVVC")
        return double(inventario(diaC, S::Presentes));
    // Both codes divide by the same month's herd, so the check for an empty one comes before they
    // part.
    if (sigla == u"PVPRC" || sigla == u"PVPA") {
        const qint64 inv = inventario(diaC, S::Presentes);
        if (inv < 1)
            return std::nullopt;
        // A ratio and not a percentage: 30 lactating of 40 give 0.75.
        if (sigla == u"PVPA")
            return Redondear(double(inventario(diaC, S::Lactantes)) / double(inv), 2);
        // Only the dry-offs of the finished lactations' figures count here.
        const qint64 secados = una(m_secados, [&] { return calculador(S::Lactantes).ObtenerNumeroSecados(diaC, m_hoy); });
        // A herd of 40 with 4 dry-offs gives (40 - 4) / 40 * 100 = 90.0.
        return Redondear(double(inv - secados) / double(inv) * 100.0, 2);
    }
    if (sigla == u"UFC")
        return mercado().UFC;
    if (sigla == u"CCSS")
        return mercado().CCSS;
    // Built anew on each call that gets this far, since the entries capture this call's locals by
    // reference and would dangle in a static table. Building it reads nothing; just the entry
    // found below is run.
    const std::unordered_map<QString, std::function<double()>> analisis = {
        {u"PROTP"_s, [&] { return bromProm().Proteina; }},  {u"ENEP"_s, [&] { return bromProm().Energia; }},
        {u"PROT"_s, [&] { return bromUlt().Proteina; }},    {u"ENE"_s, [&] { return bromUlt().Energia; }},
        {u"CALP"_s, [&] { return minProm().Calcio; }},      {u"FOSP"_s, [&] { return minProm().Fosforo; }},
        {u"POTP"_s, [&] { return minProm().Potasio; }},     {u"CAL"_s, [&] { return minUlt().Calcio; }},
        {u"FOS"_s, [&] { return minUlt().Fosforo; }},       {u"POT"_s, [&] { return minUlt().Potasio; }},
        {u"AFOP"_s, [&] { return aforoProm().Aforo; }},     {u"CCP"_s, [&] { return aforoProm().CapacidadCarga; }},
        {u"AFO"_s, [&] { return aforoUlt().Aforo; }},       {u"CC"_s, [&] { return aforoUlt().CapacidadCarga; }},
        {u"KCO2LP"_s, [&] { return co2Prom().KilosCO2LitroLeche; }},
        {u"KCO2CP"_s, [&] { return co2Prom().KilosCO2KiloCarne; }},
        {u"KCO2L"_s, [&] { return co2Ult(true).KilosCO2LitroLeche; }},
        {u"KCO2C"_s, [&] { return co2Ult(false).KilosCO2KiloCarne; }},
    };
    if (auto it = analisis.find(sigla); it != analisis.end())
        return it->second();
    // Block D: four months, every animal of the farm.
    if (sigla == u"ECN")
        return Redondear(calculador(S::Todos).ObtenerEdadConcepcionNovillas(diaD, m_hoy), 2);
    if (sigla == u"IPC")
        return una(m_concepcion, [&] { return calculador(S::Todos).ObtenerDatoRepresentativoConcepcion(diaD, m_hoy); })
            .IntervaloPartoConcepcion;
    if (sigla == u"PA+M") {
        // One read gives both percentages, and their sum is passed on unrounded.
        const auto& p = una(m_patologia,
                            [&] { return calculador(S::Todos).ObtenerDatosRepresentativosPatologias(diaD, m_hoy); });
        return double(p.PorcentajeTotalAbortos + p.PorcentajeTotalMortinatos);
    }
    // Block E: one year; the adult females that left or died per 100 of the herd.
    if (sigla == u"TD") {
        // 3 that left and 2 that died against a herd of 40 give 5 * 100 / 40 = 12.5.
        const qint64 inv = inventario(diaE, S::Presentes);
        if (inv < 1)
            return std::nullopt;
        const auto& d = una(m_descarte, [&] { return calculador(S::Todos).ObtenerDatoRepresentativoDescarte(diaE, m_hoy); });
        return Redondear(double(d.NumeroHembrasAdultoSalida() + d.NumeroHembrasAdultoMuerte()) * 100.0 / double(inv), 2);
    }
    // A code added to the catalogue without a rule above also ends here, without a value.
    return std::nullopt;
}

}  // namespace IndicadoresTablero
