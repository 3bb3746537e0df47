/*
 * Produces an HTML page of half-circle gauges in three steps that run in order: the active charts
 * and their bands are read, each chart's value is filled in, and the page text is put together.
 * The steps share just the vector of Medidor, and the last one works without the database. A gauge
 * whose value was not filled in is still drawn, with a dash and no needle.
 */
#include "PaginaMedidores.h"

#include "indicators/IndicadoresTablero.h"

#include "core/db/Connection.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace PaginaMedidores {

std::vector<Medidor> LeerActivos(db::Connection& c)
{
    std::vector<Medidor> r;
    // Chart key to position in r. Positions stay right while the vector grows, where pointers to
    // its elements would not.
    std::map<qint64, size_t> porConfiguracion;
    {
        // A chart with a NULL Activo counts as switched off. The surrounding block ends this
        // statement before the next one is prepared.
        db::Statement st = c.prepare(
            u"SELECT k.IDConfiguracionChart, l.Sigla, l.Descripcion, k.LimiteInferior, k.LimiteSuperior, "
            "k.SufijoNumero, k.MostrarValor FROM ConfiguracionChart k JOIN ListaIndicadorMultifinca l "
            "ON l.IDListaIndicadorMultifinca = k.IDListaIndicadorMultifinca "
            "WHERE COALESCE(k.Activo, 0) <> 0 AND l.IDListaIndicadorMultifinca IN ("_s
            + IndicadoresTablero::ObtenerIndicadoresDashboard() + u") ORDER BY l.IDListaIndicadorMultifinca"_s);
        while (st.next()) {
            Medidor m;
            m.sigla = st.text(1);
            m.descripcion = st.text(2);
            m.inferior = st.int64(3);
            m.superior = st.int64(4);
            m.sufijo = st.text(5);
            m.mostrarValor = st.int64(6) != 0;
            // Taken before the push_back, so the size is the index the new gauge will get.
            porConfiguracion.emplace(st.int64(0), r.size());
            r.push_back(std::move(m));
        }
    }
    if (r.empty())
        return r;
    // The left join keeps a band whose colour is missing and gives it 0, black. The order matters
    // beyond reading, since a later band is drawn over an earlier one where they overlap.
    db::Statement st = c.prepare(u"SELECT b.IDConfiguracionChart, b.MinValor, b.MaxValor, COALESCE(k.Color, 0) "
                                 "FROM ColorRango b LEFT JOIN Color k ON k.IDColor = b.IDColor "
                                 "WHERE b.IDConfiguracionChart IS NOT NULL ORDER BY b.Orden, b.IDColorRango"_s);
    while (st.next()) {
        // The query returns the bands of every chart; those of charts not read above are dropped
        // here.
        auto it = porConfiguracion.find(st.int64(0));
        if (it != porConfiguracion.end())
            r[it->second].bandas.push_back({st.int64(1), st.int64(2), st.int64(3)});
    }
    return r;
}

void Calcular(db::Connection& c, std::vector<Medidor>& medidores, const QDate& hoy)
{
    // Lives for this call, so the codes share its reads and the next call starts with fresh ones.
    IndicadoresTablero::CalculoTablero calculo(c, hoy);
    for (Medidor& m : medidores)
        m.valor = calculo.Valor(m.sigla);
}

QString Cifra(const QString& sigla, double valor)
{
    // The codes stored with the pattern "0.0" keep their one decimal.
    if (sigla == u"PVP" || sigla == u"LTD")
        return QString::number(valor, 'f', 1);
    // Two decimals guarantee a point, so cutting zeros cannot eat into the whole part: 12.50
    // becomes "12.5", and 100.00 becomes "100." and then "100".
    QString t = QString::number(IndicadoresTablero::Redondear(valor, 2), 'f', 2);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t == u"-0" ? u"0"_s : t;
}

namespace {

// A point of the half circle (centre 95,100, radius 80) at fraction f of
// the scale, 0 the left end.
QString punto(double f)
{
    // The angle runs from pi at f = 0 down to 0 at f = 1, and sine is subtracted because SVG's y
    // grows downwards. So 0 gives "15.0 100.0", 0.5 gives "95.0 20.0" and 1 gives "175.0 100.0".
    const double angulo = M_PI * (1.0 - std::clamp(f, 0.0, 1.0));
    return u"%1 %2"_s.arg(95.0 + 80.0 * std::cos(angulo), 0, 'f', 1).arg(100.0 - 80.0 * std::sin(angulo), 0, 'f', 1);
}

// Returns the point held to the arc's ends, while *f receives the unclamped fraction. On a scale
// of 20 to 60 a value of 50 gives 0.75; a scale without positive width puts everything at the left
// end.
QString fraccion(const Medidor& m, double v, double* f)
{
    const double ancho = double(m.superior - m.inferior);
    *f = ancho > 0 ? (v - double(m.inferior)) / ancho : 0.0;
    return punto(*f);
}

QString medidor(const Medidor& m)
{
    QString svg = u"      <path d=\"M15 100 A80 80 0 0 1 175 100\" fill=\"none\" stroke=\"#d7dee4\" stroke-width=\"16\"/>\n"_s;
    for (const Banda& b : m.bandas) {
        double f0 = 0, f1 = 0;
        const QString desde = fraccion(m, double(b.minimo), &f0);
        const QString hasta = fraccion(m, double(b.maximo), &f1);
        // Skips a band with no length inside the scale, such as 100 to 120 on a scale of 0 to 100,
        // where both ends clamp to 1.
        if (!(std::clamp(f1, 0.0, 1.0) > std::clamp(f0, 0.0, 1.0)))
            continue;
        // The colour is cut to 24 bits and padded to six digits, so 255 becomes "0000ff".
        svg += u"      <path class=\"banda\" d=\"M%1 A80 80 0 0 1 %2\" fill=\"none\" stroke=\"#%3\" stroke-width=\"16\"/>\n"_s
                   .arg(desde, hasta, u"%1"_s.arg(b.color & 0xFFFFFF, 6, 16, QChar(u'0')));
    }
    if (m.valor) {
        double f = 0;
        // A value beyond the scale leaves the needle at the nearer end, though the figure below
        // still tells the real number.
        svg += u"      <line class=\"aguja\" x1=\"95\" y1=\"100\" x2=\"%1\" y2=\"%2\" stroke=\"#24323f\" stroke-width=\"3\"/>\n"_s
                   .arg(fraccion(m, *m.valor, &f).section(u' ', 0, 0), fraccion(m, *m.valor, &f).section(u' ', 1, 1));
    }
    // The dash for a missing value appears even when the chart hides its value; a hidden value
    // leaves the line empty.
    const QString valor = !m.valor ? u"–"_s : (m.mostrarValor ? Cifra(m.sigla, *m.valor) + m.sufijo : QString());
    // All texts go into one arg call, which replaces in a single pass, so a "%1" inside a
    // description stays as text. The svg is markup built above and goes in unescaped.
    return u"    <div class=\"indicador\" id=\"%1\">\n      <h2>%2</h2>\n"
           "      <svg width=\"190\" height=\"110\" viewBox=\"0 0 190 110\" aria-hidden=\"true\">\n%3      </svg>\n"
           "      <div class=\"valor\">%4</div>\n      <div class=\"nota\">%5 a %6%7</div>\n    </div>\n"_s
        .arg(m.sigla.toHtmlEscaped(), m.descripcion.toHtmlEscaped(), svg, valor.toHtmlEscaped(),
             QString::number(m.inferior), QString::number(m.superior), m.sufijo.toHtmlEscaped());
}

}  // namespace

QString Pagina(const QString& nombreFinca, const std::vector<Medidor>& medidores, const QDate& hoy)
{
    const QString nombre = nombreFinca.trimmed().isEmpty() ? u"Granja"_s : nombreFinca.trimmed();
    // Fixed so that the month name is Spanish whatever the system's language.
    const QLocale es(QLocale::Spanish);
    QString cuerpo;
    for (const Medidor& m : medidores)
        cuerpo += medidor(m);
    // The style text is part of the pattern, so a percent sign followed by a digit there would be
    // taken for a placeholder.
    return u"<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1 - Veskarol</title>\n<style>\n"
           "  body { margin: 0; font-family: \"DejaVu Sans\", Arial, sans-serif; background: #eef2f5; color: #24323f; }\n"
           "  header { background: #2b5f8a; color: #fff; padding: 18px 28px; }\n"
           "  header h1 { margin: 0; font-size: 26px; font-weight: normal; }\n"
           "  header p { margin: 4px 0 0; font-size: 14px; opacity: .85; }\n"
           "  main { padding: 24px 28px; }\n"
           "  .indicadores { display: flex; flex-wrap: wrap; gap: 18px; }\n"
           "  .indicador { background: #fff; border-radius: 8px; box-shadow: 0 1px 3px rgba(0,0,0,.15);\n"
           "               width: 220px; padding: 14px; text-align: center; }\n"
           "  .indicador h2 { font-size: 15px; margin: 0 0 8px; font-weight: bold; color: #2b5f8a; min-height: 36px; }\n"
           "  .indicador .valor { font-size: 22px; margin-top: -4px; min-height: 26px; }\n"
           "  .indicador .nota { font-size: 12px; color: #6b7b88; }\n"
           "</style>\n</head>\n<body>\n<header>\n  <h1>%1</h1>\n  <p>Indicadores del tablero al %2</p>\n</header>\n"
           "<main>\n  <div class=\"indicadores\">\n%3  </div>\n</main>\n</body>\n</html>\n"_s
        .arg(nombre.toHtmlEscaped(), es.toString(hoy, u"d 'de' MMMM 'de' yyyy"_s).toHtmlEscaped(), cuerpo);
}

}  // namespace PaginaMedidores
