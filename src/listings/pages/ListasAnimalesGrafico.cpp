/*
 * Builds the HTML page that lists the animals behind a chart, with a table of totals below, and
 * saves it as the report file. ListaDe turns the chart's kind into a list, Cargar runs that list's
 * query into rows of text, and Escribir has Pagina lay them out before writing the result. Pagina
 * takes heads, shown columns and totalled columns from the list's Definicion. These refer to
 * columns by their position in the query, so a query and its definition have to change together.
 */
#include "listings/pages/ListasAnimalesGrafico.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "listings/pages/MarcoListado.h"
#include "listings/pages/PaginaListado.h"

#include <QLocale>

#include <algorithm>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace basListados::ListasAnimalesGrafico {

namespace {

// Column numbers count from 0 in the query's select list. Column 0 is the animal, which is not
// shown but gives each table row its id.
struct Definicion {
    // Null for the two lists whose text consulta() puts together.
    const char* consulta;
    QStringList columnas;   // of Personalizado, in the table's order
    QList<int> mostradas;   // table columns shown
    // The order here is also the order of the cells in the totals table, so it has to follow the
    // heads in `cabeceraTotales`.
    QList<int> totales;     // table columns totalled
    const char* titulo;
    QStringList cabeceras;
    const char* cabeceraTotales;
    int celdasDatos;        // totals-header cells after the first
};

// A whole-number order that never fails: numeric texts by value, highest
// first, then the rest.
QString ordenEntero(const QString& columna)
{
    // The first CASE puts numeric texts ahead; the second gives null for the others, so CLng is
    // not asked to convert them. "9", "-" and "120" come out as 120, 9, "-", where a descending
    // order of texts would put 9 before 120.
    return u"CASE WHEN IsNumeric(%1) THEN 0 ELSE 1 END, CASE WHEN IsNumeric(%1) THEN CLng(%1) END DESC"_s.arg(columna);
}

// The work table's columns compare as bytes: a name is put in the farm's
// order of names (case ignored, accents and ñ in their place) by hand.
const Definicion& definicion(Lista l)
{
    static const Definicion palpacion{
        "SELECT Animal, Nombre, NumUltimoParto, DiasAbiertos, FechaUltPalpacion, Hallazgos FROM Personalizado "
        "ORDER BY Nombre COLLATE NOCASE_ES, rowid",
        {}, {1, 2, 3, 4, 5}, {2, 3}, "<h2>Lista Animales Gráfico Palpación</h2>",
        {u"Nombre Animal"_s, u"Número de Parto"_s, u"Dias Abiertos"_s, u"Fecha ûltima palpación"_s, u"Hallazgos"_s},
        "<TR><TH>&nbsp;</TH><TH>Nombre Animal</TH><TH>Número de Parto</TH><TH>Dias Abiertos</TH></TR>", 3};
    static const Definicion mastitis{
        "SELECT Animal, Nombre, Izq, Der, Mastitis FROM Personalizado ORDER BY Nombre COLLATE NOCASE_ES, rowid", {},
        {1, 2, 3, 4}, {2, 3, 4},
        "<h2>Lista Animales Gráfico Mastitis</h2>", {u"Nombre Animal"_s, u"Izquierdo"_s, u"Derecho"_s, u"Total Mastitis"_s},
        "<TR><TH>&nbsp<TH>Nombre Animal</TH><TH>Izquierdo</TH><TH>Derecho</TH><TH>Total Mastitis</TH></TR>", 4};
    static const Definicion reproduccion{
        nullptr, {}, {1, 2, 3}, {2, 3}, "<h2>Lista Animales Gráfico Reproducción</h2>",
        {u"Nombre Animal"_s, u"Número de Parto"_s, u"Dias Abiertos"_s},
        "<TR><TH>&nbsp;</TH><TH>Nombre Animal</TH><TH>Número de Parto</TH><TH>Dias Abiertos</TH></TR>", 3};
    static const Definicion produccion{
        nullptr, {}, {1, 2, 3}, {2, 3}, "<h2>Lista Animales Gráfico Producción</h2>",
        {u"Nombre Animal"_s, u"Ultima Producción Lts."_s, u"Dias Lactancia"_s},
        "<TR><TH>&nbsp;</TH><TH>Nombre Animal</TH><TH>Ultima Producción Lts.</TH><TH>Dias Lactancia</TH></TR>", 3};
    static const Definicion poblacion{
        "SELECT Animal, Nombre, NumUltimoParto, Edad, Sexo FROM Personalizado ORDER BY Edad DESC", {}, {1, 2, 3, 4}, {2, 3},
        "<h2>Lista Animales Gráfico Población</h2>", {u"Nombre Animal"_s, u"Número de Parto"_s, u"Edad"_s, u"Sexo"_s},
        "<TR><TH>&nbsp;</TH><TH>Nombre Animal</TH><TH>Número de Parto</TH><TH>Edad</TH></TR>", 3};
    // The totals name column 4 before column 2 because the totals head shows Peso before Edad.
    static const Definicion peso{
        "SELECT Animal, Nombre, Edad, FechaUltimoPesaje, UltimoPeso, Sexo FROM Personalizado "
        "ORDER BY Nombre COLLATE NOCASE_ES, rowid",
        {}, {1, 2, 3, 4, 5}, {4, 2}, "<h2>Lista Animales Gráfico Población</h2>",
        {u"Nombre Animal"_s, u"Edad"_s, u"Fecha Ult. Pesaje"_s, u"Ult. Pesaje"_s, u"Sexo"_s},
        "<TR><TH>&nbsp;</TH><TH>Nombre Animal</TH><TH>Peso</TH><TH>Edad</TH><TH>Sexo</TH></TR>", 4};
    switch (l) {
    case Lista::Palpacion: return palpacion;
    case Lista::Mastitis: return mastitis;
    case Lista::Reproduccion: return reproduccion;
    case Lista::Produccion: return produccion;
    case Lista::Poblacion: return poblacion;
    case Lista::Peso: return peso;
    }
    return palpacion;
}

QString consulta(Lista l)
{
    // These two lists are answered first, because their definitions hold no query. Reproduction
    // leaves out the rows without days open; production keeps the rows without a milk figure.
    if (l == Lista::Reproduccion)
        return u"SELECT Animal, Nombre, NumUltimoParto, DiasAbiertos FROM Personalizado WHERE DiasAbiertos IS NOT NULL ORDER BY "_s
               + ordenEntero(u"DiasAbiertos"_s);
    if (l == Lista::Produccion)
        return u"SELECT Animal, Nombre, [Leche Lts Ultimo Control], DiasLactancia FROM Personalizado ORDER BY "_s
               + ordenEntero(u"[Leche Lts Ultimo Control]"_s);
    return QString::fromUtf8(definicion(l).consulta);
}

std::optional<double> numero(const QString& celda)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(celda.trimmed(), &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// The shortest text of a double, "." as the point.
QString texto(double v)
{
    // Fifteen significant digits hide the residue of binary sums: 0.1 + 0.2 prints as 0.3. From
    // 1e15 on the text takes the exponent form.
    return QString::number(v, 'g', 15);
}

QString animalId(const QString& animal)
{
    bool ok = false;
    const qlonglong n = animal.trimmed().toLongLong(&ok);
    // A whole number is filled with zeros to 12 digits, so " 45" gives 000000000045. Other texts
    // are escaped, since the result goes inside an attribute.
    return ok ? u"%1"_s.arg(n, 12, 10, QLatin1Char('0')) : basListados::EscaparHtml(animal);
}

}  // namespace

QString Procedimiento(Lista lista)
{
    switch (lista) {
    case Lista::Palpacion: return u"GenerarListaPalpación"_s;
    case Lista::Mastitis: return u"GenerarListaMastitis"_s;
    case Lista::Reproduccion: return u"GenerarListaReproduccion"_s;
    case Lista::Produccion: return u"GenerarListaProduccion"_s;
    case Lista::Poblacion: return u"GenerarListaPoblacion"_s;
    // Shares the return below, which also answers a value outside the enumeration.
    case Lista::Peso: break;
    }
    return u"GenerarListaPeso"_s;
}

bool ListaDe(bool xy, int tipo, Lista* lista)
{
    // The same `tipo` means different lists with and without `xy`: 1 is mastitis without it and
    // reproduction with it. For an unknown pair `*lista` is left as it was, and a null `lista`
    // just asks whether the pair has a list.
    Lista l;
    if (!xy && tipo == 0)
        l = Lista::Palpacion;
    else if (!xy && tipo == 1)
        l = Lista::Mastitis;
    else if (xy && tipo == 1)
        l = Lista::Reproduccion;
    else if (xy && tipo == 2)
        l = Lista::Produccion;
    else if (xy && tipo == 3)
        l = Lista::Poblacion;
    else if (xy && tipo == 4)
        l = Lista::Peso;
    else
        return false;
    if (lista)
        *lista = l;
    return true;
}

Tabla Cargar(db::Connection& c, Lista lista)
{
    db::Statement st = c.prepare(consulta(lista));
    Tabla t;
    const int k = st.columnCount();
    while (st.next()) {
        QStringList fila;
        fila.reserve(k);
        // A null becomes an empty text here, so the page sees no difference between the two.
        for (int i = 0; i < k; ++i)
            fila << st.value(i).toString();
        t.push_back(std::move(fila));
    }
    return t;
}

// Takes its own copy, because it sorts the values. With no values `datos` is 0 and the other
// figures keep their initial values, so callers look at `datos` first.
Estadisticas CalcularEstadisticas(std::vector<double> v)
{
    Estadisticas e;
    e.datos = int(v.size());
    if (v.empty())
        return e;
    std::sort(v.begin(), v.end());
    for (double x : v)
        e.suma += x;
    e.minimo = v.front();
    e.maximo = v.back();
    const size_t n = v.size();
    // For 1, 2, 6, 9 the median is (2 + 6) / 2 = 4; for 1, 2, 9 it is the middle value, 2.
    e.mediana = n % 2 == 0 ? (v[n / 2 - 1] + v[n / 2]) / 2 : v[n / 2];
    return e;
}

QString Pagina(db::Connection& c, Lista lista, const Tabla& datos, const QDate& actualizacion)
{
    const Definicion& d = definicion(lista);
    QString h = basListados::Encabezado(c, actualizacion, true, QString());
    const QString fin = u"\r\n"_s;
    h += u"<br/>"_s + fin + u"<br/>"_s + fin + QString::fromUtf8(d.titulo) + fin;
    h += u"<TABLE border='1' cellspacing='0' >"_s + fin + u"<TR>"_s;
    for (const QString& t : d.cabeceras)
        h += u"<TH>"_s + t + u"</TH>"_s;
    h += u"</TR>"_s + fin;

    // One list of values per totalled column, in the order of `totales`; the rows are walked once
    // for both the table and these lists.
    std::vector<std::vector<double>> valores(size_t(d.totales.size()));
    int hembras = 0, machos = 0;
    for (const QStringList& fila : datos) {
        // A row shorter than the definition expects gives empty cells instead of an access past
        // its end.
        auto celda = [&](int i) { return i < fila.size() ? fila[i] : QString(); };
        h += u"<TR id='Animal"_s + animalId(celda(0))
             + u"' onmouseover=\"style.cursor='hand'; style.color='brown'\" onmouseout=\"style.color='black'\">"_s;
        for (int col : d.mostradas)
            h += u"<TD>"_s + basListados::EscaparHtml(celda(col)) + u"</TD>"_s;
        h += u"</TR>"_s + fin;
        // Every row counts in a column's totals: a "-" or an empty cell
        // is 0 in the sum, the extremes and the median.
        for (int t = 0; t < d.totales.size(); ++t)
            valores[size_t(t)].push_back(numero(celda(d.totales[t])).value_or(0.0));
        // Column 5 is Sexo in the weight list's query. A text other than "H", an empty one
        // included, adds to the second count.
        if (lista == Lista::Peso)
            (celda(5) == u"H"_s ? hembras : machos)++;
    }
    std::vector<Estadisticas> e;
    for (auto& v : valores)
        e.push_back(CalcularEstadisticas(v));

    h += u"</TABLE>"_s + fin + u"<H2>Totales</H2>"_s + fin + u"<TABLE border='1' cellspacing='0'>"_s + fin;
    h += QString::fromUtf8(d.cabeceraTotales) + fin;

    // Appends one totals row: its name, a blank cell under the animal's name, then a cell for each
    // totalled column. `cola` is placed before the last closing tag, so it has to begin by closing
    // a cell and opening the next.
    auto fila = [&](const QString& nombre, const std::function<QString(const Estadisticas&)>& f, const QString& cola) {
        QStringList partes;
        // With no rows the cells are blank, which also keeps the mean from dividing by 0.
        for (const Estadisticas& x : e)
            partes << (x.datos > 0 ? f(x) : u"&nbsp;"_s);
        h += u"<TR><TD>"_s + nombre + u"</TD><TD>&nbsp;</TD><TD>"_s + partes.join(u"</TD><TD>"_s) + cola + u"</TD></TR>"_s + fin;
    };
    // The rows listed, under every head but the corner.
    QStringList cuentas;
    // `celdasDatos` counts the heads after the corner, so this row fills the name's column too:
    // with 3 heads and 20 animals it shows 20 three times.
    while (cuentas.size() < d.celdasDatos)
        cuentas << QString::number(datos.size());
    h += u"<TR><TD>No.Datos</TD><TD>"_s + cuentas.join(u"</TD><TD>"_s) + u"</TD></TR>"_s + fin;
    const bool peso = lista == Lista::Peso;
    // The weight list has one more head, Sexo, with no figures of its own. The sum row fills it
    // with the counts, as in H=12,M=3, and the rows after it need a blank cell there to keep the
    // table's width.
    const QString vacia = peso ? u"</TD><TD>&nbsp;"_s : QString();
    fila(u"Sumatoria"_s, [](const Estadisticas& x) { return texto(x.suma); },
         peso ? u"</TD><TD>H=%1,M=%2"_s.arg(hembras).arg(machos) : QString());
    fila(u"Promedio"_s, [](const Estadisticas& x) { return db::formatNumber(x.suma / x.datos, u"##.##"); }, vacia);
    fila(u"Máximo"_s, [](const Estadisticas& x) { return texto(x.maximo); }, vacia);
    fila(u"Mínimo"_s, [](const Estadisticas& x) { return texto(x.minimo); }, vacia);
    fila(u"Mediana"_s, [](const Estadisticas& x) { return texto(x.mediana); }, vacia);
    h += u"</TABLE>"_s + fin + u"</BODY>"_s + fin + u"</HTML>"_s + fin;
    return h;
}

bool Escribir(db::Connection& c, Lista lista, const Tabla& datos, QString* ruta, QString* error, int* paso)
{
    // `paso` is 2 while the page is built and 1 while it is saved, so after a failure it still
    // tells which part was running.
    if (paso)
        *paso = 2;
    const QString pagina = Pagina(c, lista, datos, basListados::FechaActualizacion(c, u"Animales"_s));
    if (paso)
        *paso = 1;
    const QString destino = basListados::RutaInforme();
    // The path is handed over before the write, so the caller has it even when the write fails.
    if (ruta)
        *ruta = destino;
    return basListados::EscribirPagina(destino, pagina, error);
}

}  // namespace basListados::ListasAnimalesGrafico
