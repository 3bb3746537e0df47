#pragma once

#include "indicators/CIndicador.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The 36 dashboard indicators and the value of each code for the open farm.
namespace IndicadoresTablero {

struct Indicador {
    int id;             // ListaIndicadorMultifinca.IDListaIndicadorMultifinca
    const char* sigla;  // ListaIndicadorMultifinca.Sigla
};
// In the catalogue's order: 23 "INVVL" … 185 "TD".
const std::vector<Indicador>& Catalogo();
// "23, 25, 28, …, 185": the numbers pasted into the lists' IN (…).
QString ObtenerIndicadoresDashboard();

// The value of each code as of `hoy`, every period ending that day. One
// object per page: each block's figures are read once and shared by the
// codes that use them.
class CalculoTablero {
public:
    CalculoTablero(db::Connection& c, const QDate& hoy) : m_c(c), m_hoy(hoy) {}

    // No value for an unknown code, or where the rule stores none (a herd
    // below one female for "PVPRC", "PVPA" and "TD").
    std::optional<double> Valor(const QString& sigla);

private:
    qint64 inventario(const QDate& desde, CIndicador::Seleccion s);
    CIndicador calculador(CIndicador::Seleccion s) { return CIndicador(m_c, s, m_lecturas); }

    db::Connection& m_c;
    QDate m_hoy;
    std::shared_ptr<CIndicador::Lecturas> m_lecturas = std::make_shared<CIndicador::Lecturas>();
    std::map<std::pair<qint64, int>, qint64> m_inventarios;
    std::optional<qint64> m_enLeche, m_secados;
    std::optional<CDatoRepresentativoLact> m_lactActiva;
    std::optional<CDatoRepresentativoPrenez> m_prenez;
    std::map<int, CDatoRepresentativoDestete> m_destetes;
    std::optional<CDatoRepresentativoMercLeche> m_mercado;
    std::optional<CDatoRepresentativoConcep> m_concepcion;
    std::optional<CDatoRepresentativoPatologia> m_patologia;
    std::optional<CDatoRepresentativoDescarte> m_descarte;
    std::optional<CDatoRepresentativoAnalMin> m_minProm, m_minUlt;
    std::optional<CDatoRepresentativoAnalBrom> m_bromProm, m_bromUlt;
    std::optional<CDatoRepresentativoAnalAforo> m_aforoProm, m_aforoUlt;
    std::optional<CDatoRepresentativoAnalCO2> m_co2Prom, m_co2Leche, m_co2Carne;
};

// Rounded as the code's pattern formats it, halves away from zero.
double Redondear(double v, int decimales);

}  // namespace IndicadoresTablero
