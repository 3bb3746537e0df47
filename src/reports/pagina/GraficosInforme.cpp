/*
 * Builds chart contents from the table rows of a report page. Each builder finds its rows by
 * element id, copies their cells into a Fila, and pairs heading cells with value cells by position
 * to make the points of a single series. Most of the care goes into cells that are absent or hold
 * no number, which are left out or drawn as 0 depending on the chart. The builders only read the
 * page and open no window; a missing row that prevents a chart is described through falta.
 */
#include "reports/pagina/GraficosInforme.h"

#include "core/LectorNumero.h"
#include "reports/pagina/GraficosListado.h"

using namespace Qt::StringLiterals;

namespace pagina {

namespace {

// A row's cells, read once: the browser answers each read over the bridge.
struct Fila {
    // False for an element that is not on the page; a row without cells has it true with empty
    // lists.
    bool existe = false;
    QStringList textos;
    QList<HTMLElementPtr> celdas;

    explicit Fila(const HTMLElementPtr& e)
    {
        if (!e)
            return;
        existe = true;
        celdas = html::celdas(e);
        textos.reserve(celdas.size());
        // A null cell still adds an empty text, so that textos and celdas keep the same index.
        for (const HTMLElementPtr& c : celdas)
            textos.append(c ? c->innerText() : QString());
    }
    Fila(const IHTMLDocument& pagina, const QString& id) : Fila(pagina.getElementById(id)) {}

    bool tiene(qsizetype k) const { return k >= 0 && k < textos.size(); }
    // Past the end this gives an empty text, so callers ask tiene first where a missing cell must
    // not pass for an empty one.
    QString texto(qsizetype k) const { return textos.value(k); }
};

void faltante(QString* falta, const QString& que)
{
    if (falta)
        *falta = que;
}

struct TipoVertical {
    const char16_t* nombre;
    // First and last row number, both read: 8 and 18 cover Fila8 to Fila18, eleven points at most.
    int desde;
    int hasta;
    const char16_t* titulo;
    const char16_t* tituloGrafico;  // when it differs from the caption
    bool finSoloConHasta;           // the end is read only when "Hasta" exists
    enum Acabado { Ninguno, PesoHembra, PesoMacho, Clima } acabado;
    // Read only for Clima, whose entries must therefore set it.
    const char16_t* tituloY;
};

// The ranges name fixed row ids of the report page; if its rows are renumbered these numbers must
// follow, or the chart plots other rows without any error.
const TipoVertical kTiposVerticales[] = {
    {u"LecheMes", 8, 18, u"Producción de Leche - ", nullptr, true, TipoVertical::Ninguno, nullptr},
    {u"PesoMesHembra", 27, 53, u"Peso Mes Hembra - ", nullptr, true, TipoVertical::PesoHembra, nullptr},
    {u"PesoMesMacho", 56, 82, u"Peso Mes Macho - ", nullptr, true, TipoVertical::PesoMacho, nullptr},
    {u"ConcepcionEdadNovillas", 42, 45, u"Concepción Edad Hembras Crecimiento - ",
     u"Concepción Edad hembras crecimiento - ", false, TipoVertical::Ninguno, nullptr},
    {u"ConcepcionDiasPosparto", 31, 39, u"Concepción Días Posparto - ", nullptr, false, TipoVertical::Ninguno,
     nullptr},
    {u"TemperaturaPorTiempo", 1, 24, u"Temperatura por tiempo - ", nullptr, false, TipoVertical::Clima,
     u"Temperatura"},
    {u"HumedadPorTiempo", 1, 24, u"Humedad por tiempo - ", nullptr, false, TipoVertical::Clima, u"Humedad"},
    {u"ITHPorTiempo", 1, 24, u"ITH por tiempo - ", nullptr, false, TipoVertical::Clima, u"ITH"},
};

}  // namespace

std::optional<double> NumeroCelda(const QString& texto)
{
    LectorNumero::Opciones o;
    o.exponente = true;
    // The comma groups thousands here; it is not a decimal sign.
    o.coma = LectorNumero::Coma::Miles;
    return LectorNumero::Numero(texto, o);
}

QString ObtenerAtributo(const HTMLElementPtr& elemento, const QString& nombre)
{
    return elemento ? elemento->getAttribute(nombre) : QString();
}

// Birth is month 0; any other label gives its leading number, cut to a whole month.
int MesDeEtiqueta(const QString& etiqueta)
{
    const QString t = etiqueta.trimmed();
    if (t.startsWith(u"Nacimiento"_s, Qt::CaseInsensitive))
        return 0;
    return int(NumeroDelante(t));
}

std::optional<GraficoPagina> GraficoInforme(const IHTMLDocument& pagina, const QString& fila, QString* falta)
{
    const HTMLElementPtr desdeFila = pagina.getElementById(u"Desde"_s);
    const Fila desde(desdeFila);
    const Fila hasta(pagina, u"Hasta"_s);
    const Fila indicador(pagina, fila);
    if (!desde.existe || !indicador.existe || indicador.textos.isEmpty()) {
        faltante(falta, desde.existe ? u"La fila %1 no está en la página."_s.arg(fila)
                                     : u"La página no tiene la fila Desde."_s);
        return std::nullopt;
    }

    const QString textoDesde = desdeFila->innerText();
    QString tituloX;
    bool barras = false;
    // The header's own words come first; only then does a missing Hasta decide, between categories
    // drawn as bars and years drawn as a line.
    if (textoDesde.contains(u"N° de Parto"_s))
        tituloX = u"N° de Parto"_s;
    else if (textoDesde.contains(u"% de Raza"_s))
        tituloX = u"% de Raza"_s;
    else if (!hasta.existe && ObtenerAtributo(desdeFila, u"Tipo"_s) == u"Categorico"_s) {
        tituloX = u"Categorías"_s;
        barras = true;
    } else if (!hasta.existe)
        tituloX = u"Años"_s;
    else
        tituloX = u"Periodo"_s;

    GraficoPagina r;
    const QString nombre = indicador.texto(0);
    r.titulo = nombre;
    ContenidoGrafico& g = r.contenido;
    g.leyendaVisible = true;
    SerieGrafico& s = g.agregarSerie(nombre, barras ? EstiloSerie::Barra : EstiloSerie::Linea);
    s.etiquetasValor = true;  // a fresh style shows each point's value
    // Cell 0 holds the name, so points start at 1, and cell j of the row pairs with cell j of
    // Desde and Hasta.
    for (qsizetype j = 1; j < indicador.textos.size(); ++j) {
        const std::optional<double> v = NumeroCelda(indicador.texto(j));
        if (!desde.tiene(j))
            continue;  // a short header row: that column has no argument
        // Without Hasta a cell that is no number is left out; with it, the column is kept and
        // drawn as 0. Headings "2022" and "2023" give the label "2022-2023".
        if (!hasta.existe) {
            if (v)
                s.agregarPunto(desde.texto(j), *v);
        } else if (hasta.tiene(j)) {
            s.agregarPunto(desde.texto(j) + u'-' + hasta.texto(j), v.value_or(0));
        }
    }
    g.titulos.append(nombre);
    g.ejeY.titulo = u"Unidades"_s;
    g.ejeY.decimales = 0;
    g.ejeX.titulo = tituloX;
    g.ejeX.anguloEtiquetas = 270;
    return r;
}

std::optional<GraficoPagina> GraficoInformeEconomia(const IHTMLDocument& pagina, const QString& fila, QString* falta)
{
    const Fila encabezado(pagina, u"Economia General-Encabezado"_s);
    const Fila montos(pagina, fila);
    if (!encabezado.existe || !montos.existe || encabezado.textos.size() < 3) {
        faltante(falta, encabezado.existe ? u"La fila %1 no está en la página."_s.arg(fila)
                                          : u"La página no tiene la fila de los meses."_s);
        return std::nullopt;
    }
    // Three header cells are not plotted, two in front and one at the end: of 15 cells, 12 are
    // months, at positions 2 to 13.
    const qsizetype meses = encabezado.textos.size() - 3;
    // A row as wide as the header has its amounts at the header's positions; any other row has its
    // name at 0 and its amounts from 1. For the third month (i = 3) the label is header cell 4,
    // and the amount is cell 4 or cell 3.
    const bool forma = montos.textos.size() == encabezado.textos.size();

    GraficoPagina r;
    // A total row is named from its id, by the part after the last hyphen: "Economia
    // General-Ingresos" gives "Ingresos".
    if (forma)
        r.titulo = montos.texto(1) == u"Total"_s ? fila.mid(fila.lastIndexOf(u'-') + 1) : montos.texto(1);
    else
        r.titulo = montos.texto(0);
    ContenidoGrafico& g = r.contenido;
    g.leyendaVisible = false;
    SerieGrafico& s = g.agregarSerie(QString(), EstiloSerie::Linea);
    s.etiquetasValor = true;
    for (qsizetype i = 1; i <= meses; ++i) {
        const qsizetype k = forma ? i + 1 : i;
        if (!montos.tiene(k))
            continue;
        // Scaled to match the axis title: 1500000 is plotted as 1500, and a text that is no number
        // as 0.
        s.agregarPunto(encabezado.texto(i + 1), NumeroCelda(montos.texto(k)).value_or(0) / 1000);
    }
    g.titulos.append(r.titulo);
    g.ejeY.titulo = u"Pesos (Miles)"_s;
    g.ejeY.decimales = 0;
    g.ejeX.titulo = u"Tiempo"_s;
    g.ejeX.anguloEtiquetas = 270;
    return r;
}

GraficoPagina GraficoVertical(const IHTMLDocument& pagina, const QString& tipo, const QString& columna)
{
    GraficoPagina r;
    r.tipo = 6;
    ContenidoGrafico& g = r.contenido;
    SerieGrafico& s = g.agregarSerie(QString(), EstiloSerie::Linea);
    s.etiquetasValor = true;
    g.leyendaVisible = false;

    const TipoVertical* t = nullptr;
    for (const TipoVertical& k : kTiposVerticales)
        if (tipo == QStringView(k.nombre))
            t = &k;
    // An unknown kind gives a chart with one empty series and no title.
    if (!t)
        return r;

    // columna is what followed the kind in the id of the button's cell; "3" reads cell 3 of each
    // row.
    const int j = int(NumeroDelante(columna));
    const bool peso = t->acabado == TipoVertical::PesoHembra || t->acabado == TipoVertical::PesoMacho;
    const QString inicio = Fila(pagina, u"Desde"_s).texto(j);
    const Fila hasta(pagina, u"Hasta"_s);
    const QString prefijo = QString::fromUtf16(t->titulo);
    // For LecheMes with "2024" in Desde, the ending is "2024" when the page has no Hasta and "2024
    // - 2025" when Hasta holds "2025".
    const QString sufijo = t->finSoloConHasta && !hasta.existe ? inicio : inicio + u" - "_s + hasta.texto(j);
    r.titulo = prefijo + sufijo;
    g.titulos.append(t->tituloGrafico ? QString::fromUtf16(t->tituloGrafico) + sufijo : r.titulo);

    for (int n = t->desde; n <= t->hasta; ++n) {
        const Fila f(pagina, u"Fila%1"_s.arg(n));
        // A missing or short row adds no point, while a cell that is there but holds no number is
        // plotted as 0.
        if (!f.tiene(j) || !f.tiene(0))
            continue;
        const double valor = NumeroCelda(f.texto(j)).value_or(0);
        // Weights are placed by month number, so a skipped row leaves its gap on the axis; the
        // other kinds use the label itself as the argument.
        if (peso)
            s.agregarPunto(double(MesDeEtiqueta(f.texto(0))), valor, f.texto(0));
        else
            s.agregarPunto(f.texto(0), valor);
    }

    if (peso) {
        s.lineaTendencia = true;
        s.color = QColor(255, 0, 0);
        // The axis runs from 0 to 40 whatever rows the page has, so weight charts share one
        // horizontal scale.
        g.ejeX.minimo = 0;
        g.ejeX.maximo = 40;
        g.ejeX.rangoAutomatico = false;
    } else if (t->acabado == TipoVertical::Clima) {
        s.estilo = EstiloSerie::Linea;
        g.ejeY.titulo = QString::fromUtf16(t->tituloY);
        g.ejeX.titulo = u"Hora"_s;
        g.ejeY.rangoAutomatico = true;
    }
    return r;
}

std::optional<GraficoPagina> GraficoHorizontal(const IHTMLDocument& pagina, const QString& tipo, QString* falta)
{
    if (tipo != u"BalancePorcentaje"_s)
        return std::nullopt;
    const Fila nombres(pagina, u"trBalancePorcentajeHd"_s);
    const Fila valores(pagina, u"trBalancePorcentaje"_s);
    if (!nombres.existe || !valores.existe) {
        faltante(falta, u"La página no tiene las filas del balance."_s);
        return std::nullopt;
    }
    GraficoPagina r;
    r.titulo = u"Balance porcentaje"_s;
    ContenidoGrafico& g = r.contenido;
    g.leyendaVisible = false;
    SerieGrafico& s = g.agregarSerie(QString(), EstiloSerie::Barra);
    s.etiquetasValor = true;
    // Cell 0 is not plotted, and rows with fewer than eleven cells simply give fewer bars.
    for (qsizetype i = 1; i <= 10; ++i) {
        if (!nombres.tiene(i) || !valores.tiene(i) || !valores.celdas[i])
            continue;
        // The number is read through value() of the cell's first child and not from the cell's
        // text, which is why Fila keeps the elements too.
        const QList<HTMLElementPtr> hijos = valores.celdas[i]->children();
        if (hijos.isEmpty() || !hijos.first())
            continue;
        // A value that is no number cannot be a point (a type mismatch the
        // handler passes over): that column is left out, not drawn as 0.
        const std::optional<double> v = NumeroCelda(hijos.first()->value());
        if (!v)
            continue;
        s.agregarPunto(nombres.texto(i), *v);
    }
    g.titulos.append(r.titulo);
    return r;
}

}  // namespace pagina
