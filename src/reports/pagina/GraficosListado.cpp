/*
 * Turns columns of a listing page into bar charts by two routes. One reads a column's texts,
 * counts them into ordered categories and plots the counts; the other plots one bar per row at the
 * row's label. Both prepare the chart through the same helper, which drops the series and titles
 * it held, so the same content object can be filled again. A `tipoDato` other than "Cadena" is
 * treated as numeric, and its texts go through the leading-number reader.
 */
#include "reports/pagina/GraficosListado.h"

#include <map>

using namespace Qt::StringLiterals;

namespace pagina {

// Scans sign, digits, point and digits, and converts only that prefix: "1 2.5 kg" loses its
// blanks, the scan stops at "k" and the result is 12.5. A lone sign or point has no digit and
// gives 0.
double NumeroDelante(const QString& texto)
{
    QString t;
    for (QChar c : texto)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            t.append(c);
    qsizetype i = 0;
    const auto digitos = [&] {
        const qsizetype desde = i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128)
            ++i;
        return i - desde;
    };
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    qsizetype cifras = digitos();
    if (i < t.size() && t[i] == u'.') {
        ++i;
        cifras += digitos();
    }
    if (cifras == 0)
        return 0;
    // `fin` moves past the "e" only when digits follow it, so "3 en total" reads 3 and "3e2" reads
    // 300.
    qsizetype fin = i;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        if (digitos() > 0)
            fin = i;
    }
    return t.left(fin).toDouble();
}

QList<Categoria> ContarOcurrencias(const QStringList& textos, const QString& tipoDato)
{
    QList<Categoria> out;
    if (tipoDato == u"Cadena"_s) {
        std::map<QString, qint32> m;  // QString orders by character codes
        for (const QString& x : textos)
            ++m[x];
        for (const auto& [dato, n] : m)
            out.append({dato, n});
        return out;
    }
    // The number is the key and the text only the label: "5 kg" followed by "5.0" gives one
    // category "5 kg" with 2. Texts without a leading number all fall under the key 0, together
    // with a real "0".
    std::map<double, Categoria> m;
    for (const QString& x : textos) {
        auto [it, nuevo] = m.try_emplace(NumeroDelante(x), Categoria{x, 0});
        ++it->second.ocurrencias;
    }
    for (const auto& [numero, c] : m)
        out.append(c);
    return out;
}

namespace {

SerieGrafico& barras(ContenidoGrafico& g, const QString& encabezado, const QString& tituloY)
{
    g.quitarSeries();
    g.titulos.clear();
    SerieGrafico& s = g.agregarSerie(u"La serie"_s, EstiloSerie::Barra);
    s.etiquetasValor = true;  // a fresh bar style shows each bar's value
    g.titulos.append(encabezado);
    g.leyendaVisible = false;
    g.ejeY.titulo = tituloY;
    g.ejeY.tituloVisible = true;
    g.ejeX.titulo = u"Grupo"_s;
    g.ejeX.tituloVisible = true;
    g.ejeX.anguloEtiquetas = 270;
    g.ejeY.decimales = 1;
    return s;
}

}  // namespace

void LlenarOcurrencias(ContenidoGrafico& g, const QList<Categoria>& categorias, const QString& encabezado)
{
    SerieGrafico& s = barras(g, encabezado, u"Ocurrencias"_s);
    for (const Categoria& c : categorias)
        s.agregarPunto(c.dato, c.ocurrencias);
}

void LlenarValores(ContenidoGrafico& g, const QList<QStringList>& filas, const QString& encabezado,
                   const QString& tipoDato)
{
    SerieGrafico& s = barras(g, encabezado, u"Valores"_s);
    const bool cadena = tipoDato == u"Cadena"_s;
    // A row shorter than two cells yields an empty text here, which plots as 0.
    for (const QStringList& f : filas)
        s.agregarPunto(f.value(0), cadena ? 1.0 : NumeroDelante(f.value(1)));
}

void GraficoOcurrencias(const IHTMLDocument& pagina, int columna, const QString& encabezado,
                        const QString& tipoDato, ContenidoGrafico& g)
{
    QStringList textos;
    const QList<QStringList> filas = pagina.filasTablas(u"tablaDatos"_s, {columna});
    textos.reserve(filas.size());
    for (const QStringList& f : filas)
        textos.append(f.value(0));
    LlenarOcurrencias(g, ContarOcurrencias(textos, tipoDato), encabezado);
}

void GraficoValores(const IHTMLDocument& pagina, int columna, const QString& encabezado,
                    const QString& tipoDato, ContenidoGrafico& g)
{
    // The columns are asked for as label first, value second, the order in which LlenarValores
    // reads each row.
    LlenarValores(g, pagina.filasTablas(u"tablaValores"_s, {0, columna}, 1), encabezado, tipoDato);
}

}  // namespace pagina
