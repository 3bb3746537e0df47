#include "listings/field/ListadosCampo.h"

#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "listings/columns/ColumnasCalculadas.h"
#include "listings/fast/FilasEnMemoria.h"
#include "listings/field/ProduccionPotreros.h"
#include "listings/pages/CeldasListado.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/TablasCampo.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/basListados.h"
#include "listings/population/OrdenGuardado.h"

#include <QVariant>

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados::campo {

namespace {

// A sortable column: data head, width, sort type; totals width and type.
ColumnaListado col(const QString& cabeza, int ancho, const QString& orden, int anchoTotal, const QString& tipoTotal,
                   const QString& grupo = {})
{
    ColumnaListado c;
    c.cabeza = cabeza;
    c.ancho = ancho;
    c.orden = orden;
    c.anchoTotal = anchoTotal;
    c.tipoTotal = tipoTotal;
    c.grupo = grupo;
    return c;
}

QString titulo1(const QString& texto) { return u"<H2>"_s + texto + u"</H2>\r\n<br>\r\n<br>"_s; }
QString titulo2(const QString& texto) { return u"<H2>"_s + texto + u"</H2>"_s; }

// The standard page: one head row whose cells still span two rows, row ids,
// pages of FilasPorListado rows, totals and the closing tags.
DescriptorListado estandar(const QString& procedimiento, const QString& titulo)
{
    DescriptorListado d;
    d.procedimiento = procedimiento;
    d.titulo = titulo1(titulo);
    d.antesOnclick = u" rowspan='2' "_s;
    d.antesId = u" "_s;
    d.finUltimaTabla = {u"</TBODY>"_s, u"</TABLE>"_s};
    d.saltoPagina = {u"</TBODY>"_s, u"</TABLE>"_s, u"<HR Class='salto'>"_s};
    d.esquina = u"<TH  width='5%'>&nbsp;</TH>"_s;
    return d;
}

bool tieneColumna(db::Connection& c, const QString& nombre)
{
    return c.hasTable(u"Personalizado"_s) &&
           c.columnNames(u"Personalizado"_s).contains(nombre, Qt::CaseInsensitive);
}

// The alternate identification after the first column while the option is
// on and the rows carry it; otherwise its cells stay off the page.
void identificacionAlterna(db::Connection& c, DescriptorListado& d, bool dosFilas)
{
    const bool hay = tieneColumna(c, u"NombreAlterno"_s);
    if (!estadoListado().MostrarIdentAlterna || !hay) {
        d.columnasOcultas << u"NombreAlterno"_s;
        return;
    }
    ColumnaListado alterna;
    alterna.cabeza = u"Ident. Alterna"_s;
    alterna.ancho = 10;
    alterna.orden.clear();
    alterna.atributo = dosFilas ? QString() : u" rowspan='2'"_s;
    alterna.totalPlano = u"<TH  width='5%'>Ident. Alterna</TH>"_s;
    d.columnas.insert(d.columnas.begin() + 1, alterna);
}

QString celdaTexto(const QVariant& v) { return v.isNull() ? QString() : EscaparHtml(v.toString()); }

// Pasture analyses (96, 102, 103, 104): the paddock and the date, then the values.
DescriptorListado analisis(db::Connection& c, const QString& procedimiento, const QString& titulo,
                           const QStringList& valores, const QStringList& totales = {})
{
    DescriptorListado d = estandar(procedimiento, titulo);
    d.columnas.push_back(col(u"Potrero"_s, 10, u"Cadena"_s, 5, u"Cadena"_s));
    d.columnas.push_back(col(totales.isEmpty() ? u"Fecha"_s : u"Data"_s, 8, u"Cadena"_s, 8, u"Cadena"_s));
    for (const QString& v : valores)
        d.columnas.push_back(col(v, 8, u"numero"_s, 8, u"numero"_s));
    for (int i = 0; i < totales.size() && i < int(d.columnas.size()); ++i)
        d.columnas[size_t(i)].cabezaTotal = totales.at(i);
    identificacionAlterna(c, d, false);
    return d;
}

// Biological assets, two head rows with the weighing under "Pesaje".
enum class Activo { Entrada, Salida, Capitalizacion, Depreciacion };

DescriptorListado activo(db::Connection& c, int codigo, const QString& procedimiento, const QString& titulo)
{
    DescriptorListado d = estandar(procedimiento, titulo);
    d.antesOnclick = u" "_s;
    const bool salida = codigo == 86 || codigo == 89;
    const bool mes = codigo == 85 || codigo == 88;
    const int ancho = salida ? 6 : mes ? 7 : 8;
    const int anchoPadres = codigo == 86 ? 7 : ancho;
    d.columnas.push_back(col(u"ID Animal"_s, 10, u"Cadena"_s, 5, u"Cadena"_s));
    if (!mes)
        d.columnas.push_back(col(u"Fecha"_s, salida ? 6 : 8, u"Cadena"_s, salida ? 6 : 8, u"Cadena"_s));
    d.columnas.push_back(col(u"Madre"_s, codigo == 85 ? 6 : anchoPadres, u"Cadena"_s, codigo == 85 ? 6 : anchoPadres, u"Cadena"_s));
    d.columnas.push_back(col(u"Padre"_s, codigo == 85 ? 6 : anchoPadres, u"Cadena"_s, codigo == 85 ? 6 : anchoPadres, u"Cadena"_s));
    d.columnas.push_back(col(u"Raza(%)"_s, salida ? anchoPadres : 10, u"Cadena"_s, salida ? anchoPadres : 10, u"Cadena"_s));
    const int resto = codigo == 85 ? 6 : ancho;
    d.columnas.push_back(col(u"Edad"_s, resto, u"numero"_s, resto, u"Numero"_s));
    d.columnas.push_back(col(u"Sexo"_s, resto, u"Cadena"_s, resto, u"Cadena"_s));
    d.columnas.push_back(col(u"Color"_s, resto, u"Cadena"_s, resto, u"Cadena"_s));
    const int pesaje = codigo == 90 || codigo == 87 ? 10 : 5;
    const int pesajeTotal = salida ? 4 : pesaje;
    d.columnas.push_back(col(u"Fecha"_s, pesaje, u"Cadena"_s, pesajeTotal, u"Cadena"_s, u"Pesaje"_s));
    d.columnas.push_back(col(u"kg."_s, pesaje, u"numero"_s, pesajeTotal, u"Numero"_s, u"Pesaje"_s));
    const int categoria = codigo == 85 ? 8 : codigo == 88 ? 9 : salida ? anchoPadres : 10;
    d.columnas.push_back(col(u"Categoría"_s, categoria, u"Cadena"_s, categoria, u"Cadena"_s));
    switch (codigo) {
    case 90: case 87:
        d.columnas.push_back(col(u"Valor"_s, 10, u"Cadena"_s, 10, u"Cadena"_s));
        break;
    case 89: case 86:
        for (const QString& h : {u"Ingreso venta"_s, u"Valor final"_s, u"Valor inicial"_s,
                                 codigo == 89 ? u"Valor capitalizado"_s : u"Valor depreciado"_s, u"Margen"_s})
            d.columnas.push_back(col(h, 6, u"Cadena"_s, 6, u"Cadena"_s));
        break;
    case 88:
        d.columnas.push_back(col(u"Capitalización mes"_s, 8, u"Cadena"_s, 8, u"Cadena"_s));
        d.columnas.push_back(col(u"Valor final activo"_s, 8, u"Cadena"_s, 8, u"Cadena"_s));
        break;
    case 85:
        d.columnas.push_back(col(u"Valor"_s, 7, u"Cadena"_s, 7, u"Cadena"_s));
        d.columnas.push_back(col(u"Depreciación mes"_s, 8, u"Cadena"_s, 8, u"Cadena"_s));
        d.columnas.push_back(col(u"Valor final"_s, 7, u"Cadena"_s, 7, u"Cadena"_s));
        break;
    default:
        break;
    }
    identificacionAlterna(c, d, true);
    const int grupo = codigo == 90 || codigo == 87 ? 20 : codigo == 88 || codigo == 85 ? 10 : 8;
    for (size_t i = 0; i < d.columnas.size(); ++i)
        if (d.columnas[i].cabeza == u"Color")
            d.grupos.push_back({int(i), u"<TH  width='%1%' colspan='2'>Pesaje</TH>"_s.arg(grupo), {}});
    return d;
}

// Depreciation over an interval (97) or the whole life (98): one head row.
DescriptorListado depreciacion(db::Connection& c, int codigo, const QString& procedimiento, const QString& titulo)
{
    const bool vida = codigo == 98;
    DescriptorListado d = estandar(procedimiento, titulo);
    d.columnas.push_back(col(u"ID Animal"_s, 10, u"Cadena"_s, 5, u"Cadena"_s));
    for (const QString& h : {u"Madre"_s, u"Padre"_s})
        d.columnas.push_back(col(h, 6, u"Cadena"_s, 6, u"Cadena"_s));
    d.columnas.push_back(col(u"Raza(%)"_s, 10, u"Cadena"_s, 10, u"Cadena"_s));
    d.columnas.push_back(col(u"Edad"_s, 6, u"numero"_s, 6, u"Numero"_s));
    for (const QString& h : {u"Sexo"_s, u"Color"_s})
        d.columnas.push_back(col(h, 6, u"Cadena"_s, 6, u"Cadena"_s));
    d.columnas.push_back(col(u"Categoría"_s, vida ? 6 : 8, u"Cadena"_s, vida ? 6 : 8, u"Cadena"_s));
    d.columnas.push_back(col(u"Fecha Val. Inic."_s, vida ? 6 : 7, u"Cadena"_s, vida ? 6 : 7, u"Cadena"_s));
    d.columnas.push_back(col(u"Valor Inicial"_s, vida ? 6 : 7, u"Cadena"_s, vida ? 6 : 7, u"Cadena"_s));
    d.columnas.push_back(col(u"Fecha Val. Final"_s, vida ? 6 : 7, u"Cadena"_s, vida ? 6 : 8, u"Cadena"_s));
    d.columnas.push_back(col(u"Valor Final"_s, 8, u"Cadena"_s, vida ? 6 : 8, u"Cadena"_s));
    d.columnas.push_back(col(u"Margen"_s, vida ? 6 : 7, u"Cadena"_s, 7, u"Cadena"_s));
    if (vida)
        d.columnas.push_back(col(u"Fecha Salida"_s, 6, u"Cadena"_s, 7, u"Cadena"_s));
    identificacionAlterna(c, d, false);
    return d;
}

// 77 and 78: one head row of colspan 1, rows without ids, plain cells.
DescriptorListado datosCampo(const QString& procedimiento, const QString& titulo,
                             const std::vector<std::tuple<QString, int, QString, int, QString>>& columnas)
{
    DescriptorListado d;
    d.procedimiento = procedimiento;
    d.titulo = titulo2(titulo);
    d.proyeccion = false;
    d.antesOnclick = u" "_s;
    for (const auto& [cabeza, ancho, orden, anchoTotal, tipo] : columnas) {
        ColumnaListado c = col(cabeza, ancho, orden, anchoTotal, tipo);
        c.atributo = u" colspan='1'"_s;
        c.totalPlano = u"<TH  width='%1%' rowspan='1' id='totalColumna%2' tipoDato='%3' %4>%5</TH>"_s.arg(
            QString::number(anchoTotal), QString::number(d.columnas.size()), tipo, AtributosFilaListado(), cabeza);
        d.columnas.push_back(c);
    }
    d.formaFila = DescriptorListado::FormaFila::SinId;
    d.celdaPropia = [](const QString&, const QVariant& v) -> std::optional<QString> {
        return u"<TD>"_s + celdaTexto(v) + u"</TD>"_s;
    };
    d.finUltimaTabla = {u"</TABLE>"_s};
    d.saltoPagina = {u"</TABLE>"_s, u"<HR class='Salto'>"_s};
    d.esquina = u"<TH  width='10%' rowspan='1'>&nbsp;</TH>"_s;
    d.cierreSinDatos = {u"</BODY>"_s, u"</HTML>"_s};
    d.columnasOcultas << u"NombreAlterno"_s;
    return d;
}

// The plain page of the economic listings: fixed plain heads, rows without
// a closing tag, plain totals heads and no closing tags.
DescriptorListado plana(const QString& procedimiento, const QString& titulo, const QStringList& cabezas,
                        const QString& esquina)
{
    DescriptorListado d;
    d.procedimiento = procedimiento;
    d.titulo = titulo2(titulo);
    d.aperturaTabla = u"<TABLE border='1' cellspacing='0' width='90%'><TR>"_s;
    d.idTabla = false;
    d.lineasCabezas = cabezas;
    d.lineasCabezas << u"</TR>"_s;
    d.lineasCabezasTotales = cabezas;
    d.cierreFila = false;
    d.finUltimaTabla = {u"</TABLE>"_s};
    d.saltoPagina = {u"</TABLE>"_s, u"<HR class='Salto'>"_s};
    d.aperturaTotales = {u"<H2>Totales</H2>"_s, u"<TABLE border='1' cellspacing='0' width='90%'><TR>"_s};
    d.esquina = esquina;
    d.cierre = {u"</TABLE>"_s};
    return d;
}

QString cabezaPlana(int ancho, const QString& texto) { return u"<TH  width='%1%'>%2</TH>"_s.arg(ancho).arg(texto); }

// The plain pages without a row key show every column: a blank first
// column stands in for the key.
const QString kSinClave = u"SELECT NULL AS SinClave, * FROM Personalizado"_s;

DescriptorListado suplementacion()
{
    DescriptorListado d;
    d.procedimiento = u"Suplementacion"_s;
    d.titulo = titulo2(u"Listado Suplementación"_s);
    d.aperturaTabla = u"<BR><BR>\r\n<TABLE border='1' cellspacing='0' width='90%' class='tablaListado' id='tablaDatos"_s;
    auto orden = [](int i, const char* tipo) { return u"onclick='sortReport(%1, \"%2\");'"_s.arg(i).arg(QLatin1String(tipo)); };
    d.lineasCabezas = {
        u"<THEAD>"_s, u"<TR>"_s,
        u"<TH  width='20%' rowspan='2' "_s + orden(0, "Cadena") + u">ID animal</TH>"_s,
        u"<TH  width='5%' colspan='2'>Ult. parto</TH>"_s,
        u"<TH  width='10%' rowspan='2' "_s + orden(3, "numero") + u">Días lactancia</TH>"_s,
        u"<TH  width='10%' rowspan='2' "_s + orden(4, "numero") + u">Prom. Acumulado</TH>"_s,
        u"<TH  width='15%' colspan='2'>Ult. Producción</TH>"_s,
        u"<TH  width='10%' rowspan='2' "_s + orden(7, "numero") + u">Kg Alimento</TH>"_s,
        u"<TH  width='10%' rowspan='2' "_s + orden(8, "numero") + u">grs Sal</TH>"_s,
        u"<TH  width='20%' rowspan='2' "_s + orden(9, "Cadena") + u">Alimento</TH>"_s,
        u"</TR>"_s, u"<TR>"_s,
        u"<TH "_s + orden(1, "numero") + u">No.</TH>"_s,
        u"<TH "_s + orden(2, "Cadena") + u">Fecha</TH>"_s,
        u"<TH "_s + orden(5, "Cadena") + u">Fecha</TH>"_s,
        u"<TH "_s + orden(6, "numero") + u">Litros</TH>"_s,
        u"</TR>"_s, u"</THEAD>"_s, u"<TBODY>"_s};
    const QString a = AtributosFilaListado();
    auto total = [&](const QString& apertura, const QString& cierre) { return apertura + a + cierre; };
    d.lineasCabezasTotales = {
        total(u"<TH  width='15%' rowspan='2' id='totalColumna0' tipoDato='Cadena' "_s, u">ID animal</TH>"_s),
        u"<TH  width='5%' colspan='2'>Ult. parto</TH>"_s,
        total(u"<TH  width='10%' rowspan='2' id='totalColumna3' tipoDato='numero' "_s, u">Días lactancia</TH>"_s),
        total(u"<TH  width='10%' rowspan='2' id='totalColumna4' tipoDato='Cadena' "_s, u">Prom. Acumulado</TH>"_s),
        u"<TH  width='15%' colspan='2'>Ult. Producción</TH>"_s,
        total(u"<TH  width='10%' rowspan='2' id='totalColumna7' tipoDato='numero' "_s, u">Kg Alimento</TH>"_s),
        total(u"<TH  width='10%' rowspan='2' id='totalColumna8' tipoDato='numero' "_s, u">grs Sal</TH>"_s),
        total(u"<TH  width='20%' rowspan='2' id='totalColumna9' tipoDato='Cadena' "_s, u">Alimento</TH>"_s),
        u"</TR>"_s, u"<TR>"_s,
        total(u"<TH  id='totalColumna1' tipoDato='Cadena' "_s, u">No.</TH>"_s),
        total(u"<TH  id='totalColumna2' tipoDato='Cadena' "_s, u">Fecha</TH>"_s),
        total(u"<TH id='totalColumna5' tipoDato='Cadena' "_s, u" >Fecha</TH>"_s),
        total(u"<TH  id='totalColumna6' tipoDato='numero' "_s, u">Litros</TH>"_s)};
    d.celdaPropia = [](const QString&, const QVariant& v) -> std::optional<QString> {
        return u"<TD align='center'>"_s + celdaTexto(v) + u"</TD>"_s;
    };
    // Every page is whole and followed by its break, the last one too.
    d.filasMenosPrimera = 0;
    d.finUltimaTabla = {u"</TBODY>"_s, u"</TABLE>"_s, u"<HR class='Salto'>"_s};
    d.saltoPagina = d.finUltimaTabla;
    d.aperturaTotales = {u"<BR><BR>"_s, u"<TABLE border='1' cellspacing='0' width='90%'>"_s, u"<TR>"_s};
    d.esquina = u"<TH  width='5%' rowspan='2'>&nbsp;</TH>"_s;
    d.cierre = {u"</TABLE>"_s};
    return d;
}

DescriptorListado valorInventario(db::Connection& c)
{
    const QString modo = CParametrosVarios::Valorizacion(c);
    QStringList primera;
    const std::pair<const char16_t*, int> cabezas[] = {{u"Nombre", 10}, {u"Madre", 30}, {u"Padre", 20}, {u"Raza", 20},
                                                       {u"Edad", 20},   {u"Sexo", 20},  {u"Color", 20}};
    for (const auto& [t, w] : cabezas)
        primera << u"<TH  width='%1%' rowspan='2'>%2</TH>"_s.arg(w).arg(QString::fromUtf16(t));
    primera << u"<TH  width='20%' colspan='2'>Pesaje</TH>"_s << u"<TH  width='20%' rowspan='2'>Categoría</TH>"_s
            << u"<TH  width='20%' rowspan='2'>Valor</TH>"_s << u"</TR><TR>"_s << u"<TH  width='7%'>Fecha</TH>"_s
            << u"<TH  width='7%'>Kg.</TH></TR>"_s;
    DescriptorListado d = plana(u"ValorInventario"_s, u"Valorización del Inventario por "_s + EscaparHtml(modo), {},
                                u"<TH  width='10%' rowspan='2'>&nbsp;</TH>"_s);
    d.lineasCabezas = primera;
    d.lineasCabezasTotales = primera;
    d.finFilaTotales.clear();
    d.formaFila = DescriptorListado::FormaFila::Id;
    d.celdaPropia = [](const QString& columna, const QVariant& v) -> std::optional<QString> {
        if (columna.compare(u"Valor"_s, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        const QString t = v.toString().trimmed();
        bool ok = false;
        const double n = t.toDouble(&ok);
        return u"<TD align='right'><NOBR>"_s + (ok ? db::formatNumber(n, u"Currency") : EscaparHtml(v.toString())) +
               u"</NOBR></TD>"_s;
    };
    return d;
}

DescriptorListado economia(int codigo)
{
    QStringList cabezas;
    for (const auto& [w, t] : std::initializer_list<std::pair<int, QString>>{
             {10, u"Fecha"_s}, {30, u"Concepto"_s}, {15, u"Soporte"_s}, {10, u"Valor"_s}, {10, u"Saldo"_s}})
        cabezas << cabezaPlana(w, t);
    DescriptorListado d = plana(codigo == 28 ? u"Ingresos"_s : u"Egresos"_s,
                                codigo == 28 ? u"Listado de Ingresos"_s : u"Listado de Egresos"_s, cabezas,
                                u"<TH  width='10%'>&nbsp;</TH>"_s);
    d.consulta = kSinClave;
    d.formaFila = DescriptorListado::FormaFila::Simple;
    d.celdaPropia = [](const QString& columna, const QVariant& v) -> std::optional<QString> {
        if (columna.compare(u"Valor"_s, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        return u"<TD align='right'>"_s + celdaTexto(v) + u"</TD>"_s;
    };
    return d;
}

DescriptorListado kardex(int codigo)
{
    const bool entradas = codigo == 31;
    QStringList cabezas = {cabezaPlana(10, u"Fecha"_s), cabezaPlana(30, u"Elemento"_s), cabezaPlana(6, u"Cantidad"_s),
                           cabezaPlana(10, entradas ? u"Valor unitario"_s : u"Valor promedio"_s),
                           cabezaPlana(10, u"Valor total"_s), cabezaPlana(10, u"Saldo"_s)};
    DescriptorListado d = plana(entradas ? u"EntradasKardex"_s : u"SalidasKardex"_s,
                                entradas ? u"Entrada de elementos"_s : u"Salida de elementos"_s, cabezas,
                                u"<TH  width='10%'>&nbsp;</TH>"_s);
    d.consulta = kSinClave;
    d.formaFila = DescriptorListado::FormaFila::Simple;
    if (entradas) {
        d.celdaPropia = [](const QString& columna, const QVariant& v) -> std::optional<QString> {
            for (const char16_t* n : {u"ValUnitario", u"Total", u"Cantidad", u"Saldo"})
                if (columna.compare(QString::fromUtf16(n), Qt::CaseInsensitive) == 0)
                    return u"<TD align='right'>"_s + celdaTexto(v) + u"</TD>"_s;
            return std::nullopt;
        };
    }
    return d;
}

}  // namespace

std::optional<DescriptorListado> DescriptorCampo(db::Connection& c, int codigo)
{
    switch (codigo) {
    case 25: {
        DescriptorListado d;
        d.procedimiento = u"LaboresPotreros"_s;
        d.titulo = titulo2(u"Labores en potreros"_s);
        d.antesOnclick = u" "_s;
        d.antesId = u" "_s;
        d.columnas = {col(u"Potrero"_s, 8, u"Cadena"_s, 7, u"Cadena"_s), col(u"Fecha"_s, 20, u"Cadena"_s, 19, u"Cadena"_s),
                      col(u"Evento"_s, 40, u"Cadena"_s, 39, u"Cadena"_s),
                      col(u"Cantidad"_s, 8, u"numero"_s, 7, u"Numero"_s), col(u"Unidad"_s, 20, u"Cadena"_s, 19, u"Cadena"_s),
                      col(u"Valor"_s, 40, u"Cadena"_s, 39, u"Cadena"_s)};
        d.formaFila = DescriptorListado::FormaFila::Simple;
        d.finUltimaTabla = {u"</TBODY>"_s, u"</TABLE>"_s};
        d.saltoPagina = {u"</TBODY>"_s, u"</TABLE>"_s, u"<HR class='Salto'>"_s};
        d.aperturaTotales = {u"<H2>Totales</H2>"_s, u"<TABLE border='1' cellspacing='0' width='90%'>"_s, u"<THEAD>"_s,
                             u"<TR>"_s};
        d.finFilaTotales = u"</TR>\r\n</THEAD>"_s;
        d.columnasOcultas << u"idlabor"_s;
        return d;
    }
    case 96:
        return analisis(c, u"ListBromatologico"_s, u"Bromatológico"_s,
                        {u"Proteína"_s, u"Enl Mj"_s, u"EM Mcal"_s, u"FDN"_s, u"FDA"_s});
    case 102:
        return analisis(c, u"ListMinerales"_s, u"Minerales"_s,
                        {u"Potasio"_s, u"Fósforo"_s, u"Magnesio"_s, u"Calcio"_s, u"Cobre"_s, u"Hierro"_s, u"Zinc"_s,
                         u"Manganeso"_s, u"Boro"_s, u"Azufre"_s});
    case 103:
        return analisis(c, u"ListAforo"_s, u"Aforo Técnica RGB"_s,
                        {u"Aforo"_s, u"Proteína"_s, u"FDN"_s, u"FDA"_s, u"Energía"_s});
    case 104: {
        DescriptorListado d = analisis(c, u"ListHuellaCarbono"_s, u"Captura de CO2 Técnica RGB"_s, {u"CO2 kg/mt2"_s},
                                       {u"Potrero"_s, u"Fecha"_s, u"CO2"_s});
        d.aperturaTotales[0] = u"<H2>Totais</H2>"_s;
        return d;
    }
    case 101: {
        DescriptorListado d = estandar(u"ListGeoposicionAnimales"_s, u"Geoposición de Animales"_s);
        d.columnas = {col(u"ID Animal"_s, 10, u"Cadena"_s, 5, u"Cadena"_s),
                      col(u"Fecha hora"_s, 8, u"Cadena"_s, 8, u"Cadena"_s),
                      col(u"Latitud"_s, 8, u"numero"_s, 8, u"numero"_s), col(u"Longitud"_s, 8, u"numero"_s, 8, u"numero"_s),
                      col(u"Batería"_s, 8, u"numero"_s, 8, u"numero"_s)};
        identificacionAlterna(c, d, false);
        return d;
    }
    case 77: {
        DescriptorListado d = datosCampo(u"ListLluvias"_s, u"Lluvias en un periodo"_s,
                                         {{u"Fecha"_s, 10, u"Cadena"_s, 45, u"Cadena"_s},
                                          {u"Milímetros de Lluvia"_s, 10, u"numero"_s, 45, u"Numero"_s}});
        // The day as the listing writes it, whatever form the copy gave it.
        // A table of just these columns is read whole, the totals from that read.
        const QStringList columnas{u"guidlluviaregistro"_s, u"fecha"_s, u"Cantidad"_s};
        d.consulta = c.hasTable(u"Personalizado"_s) && c.columnNames(u"Personalizado"_s) == columnas
                         ? u"SELECT * FROM Personalizado"_s
                         : u"SELECT guidlluviaregistro, fecha, Cantidad FROM Personalizado"_s;
        d.celdaPropia = [](const QString& columna, const QVariant& v) -> std::optional<QString> {
            QString t = v.isNull() ? QString() : v.toString();
            if (columna.compare(u"fecha"_s, Qt::CaseInsensitive) == 0) {
                const QDate dia = FechaDeCelda(t);
                if (dia.isValid())
                    t = dia.toString(u"yyyy/MM/dd"_s);
            }
            return u"<TD>"_s + EscaparHtml(t) + u"</TD>"_s;
        };
        return d;
    }
    case 78:
        return datosCampo(u"ListVideodata"_s, u"Listado de videodata"_s,
                          {{u"Periodo"_s, 20, u"numero"_s, 18, u"Numero"_s},
                           {u"Indicador"_s, 20, u"Cadena"_s, 18, u"Cadena"_s},
                           {u"Fecha Inicial"_s, 20, u"Cadena"_s, 18, u"Cadena"_s},
                           {u"Fecha Final"_s, 20, u"Cadena"_s, 18, u"Cadena"_s},
                           {u"Valor"_s, 20, u"numero"_s, 18, u"Numero"_s}});
    case 90:
        return activo(c, 90, u"ListEntradaActBioEngorde"_s,
                      u"Entradas Activo Biológico entradas de animales a crecimiento y engorde"_s);
    case 89:
        return activo(c, 89, u"ListSalidaActBioEngorde"_s, u"Salidas Activo Biológico Proceso de crecimiento - engorde"_s);
    case 88:
        return activo(c, 88, u"ListCapitalizacionActFijBio"_s,
                      u"Capitalización  Activo Biológico en proceso  de crecimiento y/o engorde"_s);
    case 87:
        return activo(c, 87, u"ListEntradaActFijBio"_s,
                      u"Entradas Activo Fijo Biológico (Novillas al parto, entrada vacas  y/o toros) "_s);
    case 86:
        return activo(c, 86, u"ListSalidaActFijBio"_s, u"Salidas Activo Fijo  Biológico (Vacas y Toros)"_s);
    case 85:
        return activo(c, 85, u"ListDepreciacionActFijBio"_s, u"Depreciación Activo Fijo Biológico (Vacas y Toros)"_s);
    case 97:
        return depreciacion(c, 97, u"ListDepreciacionPeriodo"_s, u"Depreciación Activo Fijo Biológico en un Periodo"_s);
    case 98:
        return depreciacion(c, 98, u"ListDepreciacionVida"_s,
                            u"Depreciación Activo Fijo Biológico en el Ciclo de Vida"_s);
    case 27:
        return suplementacion();
    case 28: case 29:
        return economia(codigo);
    case 30:
        return valorInventario(c);
    case 31: case 32:
        return kardex(codigo);
    default:
        return std::nullopt;
    }
}

bool ListadoCampo(int codigo)
{
    auto c = basFunciones::ConexionFinca();
    // The labour's number narrowed the rows; the page shows six columns.
    // Both tables lose it together or neither does.
    // A copy that kept it beside the rows leaves their keys to number again
    // as the rebuilt table would have numbered them.
    if (codigo == 25) {
        db::Transaction t(c);
        if (!QuitarColumna(c, u"Personalizado"_s, u"idlabor"_s) || !QuitarColumna(c, u"Totales"_s, u"idlabor"_s)
            || !QuitarLaboresDeFilas(c))
            return false;
        t.commit();
    }
    const auto d = DescriptorCampo(*c, codigo);
    return d && EscribirListado(*c, *d);
}

namespace {

// The template's supplementation view with each animal's last calving,
// drying and recording worked out for the present animals only, the only
// ones it keeps. Each is read over its covering index, one animal's rows
// in the index's order as the view's whole-index scans read them, so a
// maximum shared by two rows brings the same row's other columns: the
// last recording is the index's last day up to the projection, its litres
// those of that day's first row in the index.
const QString kVistaSuplementacion = uR"(
CREATE TEMP VIEW IF NOT EXISTS vw_ListSuplementacionListado AS
SELECT pa.IDAnimal AS Animal, a.Nombre AS Identificacion, pa.IDParto AS NumUltimoParto, pa.Fecha AS UltParto,
       'Calculado' AS DiasLactancia, 'Calculado' AS "Promedio Acumulado Leche",
       cl.Fecha AS UltCont, cl2.Litros AS LitrosUltimoCl,
       'Calculado' AS KgAlimento, 'Calculado' AS KgSal, 'Calculado' AS Alimento
FROM (SELECT p.IDAnimal AS IDAnimal, MAX(p.Fecha) AS Fecha, p.IDParto AS IDParto
      FROM Animales v CROSS JOIN Partos p INDEXED BY ix_Partos_IDAnimal_Fecha_IDParto
      CROSS JOIN (SELECT Proyeccion FROM FechasListados LIMIT 1) f
      WHERE v.Presente <> 0 AND p.IDAnimal = v.IDAnimal
        AND p.IDParto > 0 AND p.Fecha IS NOT NULL AND date(p.Fecha) <= date(f.Proyeccion)
      GROUP BY p.IDAnimal) pa
INNER JOIN Animales a ON a.IDAnimal = pa.IDAnimal
LEFT JOIN (SELECT s.IDAnimal AS IDAnimal, MAX(s.Fecha) AS Fecha
           FROM Animales v CROSS JOIN Secado s INDEXED BY ix_Secado_IDAnimal_Fecha
           CROSS JOIN (SELECT Proyeccion FROM FechasListados LIMIT 1) f
           WHERE v.Presente <> 0 AND s.IDAnimal = v.IDAnimal AND date(s.Fecha) <= date(f.Proyeccion)
           GROUP BY s.IDAnimal) se ON se.IDAnimal = pa.IDAnimal
LEFT JOIN (SELECT v.IDAnimal AS IDAnimal,
                  (SELECT c.Fecha FROM ControlLechero c INDEXED BY ix_ControlLechero_IDAnimal_Fecha_Litros
                   WHERE c.IDAnimal = v.IDAnimal
                     AND date(c.Fecha) <= (SELECT date(Proyeccion) FROM FechasListados LIMIT 1)
                   ORDER BY c.Fecha DESC LIMIT 1) AS Fecha
           FROM Animales v WHERE v.Presente <> 0) cl
       ON cl.IDAnimal = pa.IDAnimal AND date(cl.Fecha) >= date(pa.Fecha)
LEFT JOIN ControlLechero cl2
       ON cl2.rowid = (SELECT c.rowid FROM ControlLechero c INDEXED BY ix_ControlLechero_IDAnimal_Fecha_Litros
                       WHERE c.IDAnimal = cl.IDAnimal AND c.Fecha = cl.Fecha
                       ORDER BY c.Fecha, c.Litros, c.rowid LIMIT 1)
WHERE a.Presente <> 0 AND (se.Fecha IS NULL OR date(se.Fecha) < date(pa.Fecha))
ORDER BY a.Nombre, pa.IDAnimal)"_s;

bool TablaSuplementacion(const std::shared_ptr<db::Connection>& c)
{
    // A file without the view or the indexes gets the view itself, as before.
    const qint64 indices = c->scalar(u"SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                                     "('ix_Partos_IDAnimal_Fecha_IDParto', 'ix_Secado_IDAnimal_Fecha', "
                                     "'ix_ControlLechero_IDAnimal_Fecha_Litros')"_s)
                               .toLongLong();
    if (indices != 3 || !c->hasView(u"vw_ListSuplementacion"_s))
        return GeneraTabla(c, u"vw_ListSuplementacion"_s);
    if (!AtraparErrores(u"GenerarTabla"_s, u"basListados"_s, [&] { c->execute(kVistaSuplementacion); }))
        return false;
    return GeneraTabla(c, u"vw_ListSuplementacionListado"_s);
}

// The pasture analyses', the labours' and the rain's views with the period
// read once: the template's views join the period after each record, so
// every record converts both of its dates again. The same columns, test and order, the
// records read in the same order (a day's rains stay as they came). Each
// record's day is date()'s, a plain one read without the engine's parser
// (DiaDe): the test reads every record of the table.
const QString kPeriodo = u"(SELECT date(Inicial) AS Inicial, date(Final) AS Final FROM FechasListados LIMIT 1) f"_s;

// A paddock's records of `tabla` (key `clave`) with `columnas` after the
// paddock and the day; the view orders them by paddock name, day and entry.
struct PorPotrero {
    QString tabla, clave, columnas;

    // The view's rows without its order; `mas` after its columns.
    QString filas(const QString& mas = {}) const
    {
        return uR"(SELECT x.IDPotrero AS IDPotrero, p.Nombre AS Potrero, x.Fecha AS Fecha, %2%5
FROM %3
CROSS JOIN %1 x
LEFT JOIN Potreros p ON p.IDPotrero = x.IDPotrero
WHERE %4 BETWEEN f.Inicial AND f.Final)"_s.arg(tabla, columnas, kPeriodo, DiaDe(u"x.Fecha"_s), mas);
    }
    // The same records without their paddock's name, the key last.
    QString registros() const
    {
        return uR"(SELECT x.IDPotrero, x.Fecha, %2, x.%3
FROM %4
CROSS JOIN %1 x
WHERE %5 BETWEEN f.Inicial AND f.Final)"_s.arg(tabla, columnas, clave, kPeriodo, DiaDe(u"x.Fecha"_s));
    }
    // The view's rows in its order.
    QString consulta() const { return u"%1\nORDER BY p.Nombre, x.Fecha, x.%2"_s.arg(filas(), clave); }
    QString vista(const QString& plantilla) const
    {
        return u"CREATE TEMP VIEW IF NOT EXISTS %1Listado AS\n%2"_s.arg(plantilla, consulta());
    }
};

struct VistaAnalisis {
    // The view of the rows `consulta` gives; the template's view is the
    // code's declared source.
    VistaAnalisis(int codigo, const QString& consulta)
        : codigo(codigo), plantilla(FuenteListado(codigo)),
          vista(u"CREATE TEMP VIEW IF NOT EXISTS %1Listado AS\n%2"_s.arg(plantilla, consulta)), consulta(consulta)
    {
    }
    VistaAnalisis(int codigo, const PorPotrero& p)
        : codigo(codigo), plantilla(FuenteListado(codigo)), vista(p.vista(plantilla)), consulta(p.consulta()),
          porPotrero(p)
    {
    }
    int codigo;
    QString plantilla;
    QString vista, consulta;
    std::optional<PorPotrero> porPotrero;
};

// Made on first use: the declared rows are read then, not while statics
// are being made.
const std::vector<VistaAnalisis>& vistasAnalisis()
{
    static const std::vector<VistaAnalisis> vistas = {
    VistaAnalisis{96,
     PorPotrero{u"HistoricoDron"_s, u"IDHistoricoDron"_s,
                u"x.Proteina AS Proteina, x.Energia AS Energia, NULL AS EnergiaMcal, x.FDN AS FDN, x.FDA AS FDA"_s}},
    VistaAnalisis{102,
     PorPotrero{u"HistoricoDron"_s, u"IDHistoricoDron"_s,
                u"x.Potasio AS Potasio, x.Fosforo AS Fosforo, x.Magnesio AS Magnesio, x.Calcio AS Calcio, "
                "x.Cobre AS Cobre, x.Hierro AS Hierro, x.Zinc AS Zinc, x.Manganeso AS Manganeso, "
                "x.Boro AS Boro, x.Azufre AS Azufre"_s}},
    VistaAnalisis{103,
     PorPotrero{u"HistoricoDron"_s, u"IDHistoricoDron"_s,
                u"x.Aforo AS Aforo, x.Proteina AS Proteina, x.FDN AS FDN, x.FDA AS FDA, x.Energia AS Energia"_s}},
    VistaAnalisis{104, PorPotrero{u"Carbono"_s, u"IDCarbono"_s, u"x.Carbono AS Carbono"_s}},
    // The labours' names and units by their keys: one row each at most,
    // and the order ends on the labour's own key.
    VistaAnalisis{25, uR"(SELECT l.IDPotrero AS idpotrero, p.Nombre AS Potrero, l.Fecha AS Fecha, ll.Descripcion AS Evento,
       l.Cantidad AS Cant, u.Unidad AS Unidad, l.Valor AS ValorLabor, l.Detalle AS idlabor
FROM %1
CROSS JOIN Labores l
LEFT JOIN Potreros p ON p.IDPotrero = l.IDPotrero
LEFT JOIN ListaLabores ll ON ll.IDLabor = l.Detalle
LEFT JOIN ListaUnidad u ON u.IDUnidad = l.Unidades
WHERE %2 BETWEEN f.Inicial AND f.Final
ORDER BY p.Nombre, l.Fecha, l.IDLabor)"_s.arg(kPeriodo, DiaDe(u"l.Fecha"_s))},
    VistaAnalisis{77, uR"(SELECT l.GuidLluviaRegistro AS guidlluviaregistro, l.Fecha AS fecha, l.Cantidad AS Cantidad
FROM %1
CROSS JOIN Lluvias l
WHERE %2 BETWEEN f.Inicial AND f.Final
ORDER BY l.Fecha)"_s.arg(kPeriodo, DiaDe(u"l.Fecha"_s))},
    };
    return vistas;
}

// Whether a column's collation is the names' (true) or the bytes' (false);
// nothing for any other, or a column the file lacks.
std::optional<bool> cotejoDe(db::Connection& c, const QString& tabla, const QString& columna)
{
    const std::optional<db::ColumnInfo> info = c.columnInfo(tabla, columna);
    if (!info || info->collation.isEmpty())
        return std::nullopt;
    if (info->collation.compare(u"NOCASE_ES", Qt::CaseInsensitive) == 0)
        return true;
    if (info->collation.compare(u"BINARY", Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// The records by name's and day's ranks, then key, into f.orden. The keys
// rise as the table's scan gives them, so a record's place read stands for
// its key and the order is one number a record; false for any other keys
// (two alike, or out of the scan's order), which the view orders.
bool ordenar(FilasEnMemoria& f, const std::vector<int>& nombre, const std::vector<int>& dia,
             const std::vector<Valor>& claves)
{
    const size_t filas = f.filas();
    if (filas >= (size_t(1) << 21))
        return false;
    for (size_t i = 0; i < filas; ++i)
        if (claves[i].tipo != kTipoEntero || (i > 0 && claves[i - 1].entero >= claves[i].entero))
            return false;
    std::vector<quint64> orden(filas);
    for (size_t i = 0; i < filas; ++i)
        orden[i] = (quint64(nombre[i]) << 42) | (quint64(dia[i]) << 21) | quint64(i);
    std::sort(orden.begin(), orden.end());
    f.orden.resize(filas);
    for (size_t i = 0; i < filas; ++i)
        f.orden[i] = int(orden[i] & ((quint64(1) << 21) - 1));
    return true;
}

constexpr size_t kFilasEnMemoria = 1000;

// The view's rows, read without its order and sorted here: the engine's sort
// carried every cell of every row through its sorter, several times the
// read. Names, days and values repeat over the records, so each column's
// cells are made once per value. False when the order cannot be told as
// the view's (a collation of another kind, keys that are not the scan's
// rising numbers). `numeros` bounds the records' count.
bool leerPorPotrero(db::Connection& c, const VistaAnalisis& v, qint64 numeros, FilasEnMemoria& f)
{
    const PorPotrero& p = *v.porPotrero;
    const std::optional<bool> cotejoNombre = cotejoDe(c, u"Potreros"_s, u"Nombre"_s);
    const std::optional<bool> cotejoFecha = cotejoDe(c, p.tabla, u"Fecha"_s);
    if (!cotejoNombre || !cotejoFecha)
        return false;
    DeclararComoVista(c, v.plantilla + u"Listado"_s, f);
    const int n = f.columnas;
    std::vector<Agrupador> grupos(static_cast<size_t>(n));
    std::vector<Valor> claves;
    // The store is made once.
    if (numeros < (qint64(1) << 22)) {
        f.celdas.reserve(size_t(numeros) * size_t(n));
        claves.reserve(size_t(numeros));
    }
    // The paddocks' names by their keys, as the view's join finds them: a
    // record's paddock a whole number as stored (the key finds no text,
    // fraction or blob).
    std::unordered_map<qint64, Valor> nombres;
    {
        db::Statement st = c.prepare(u"SELECT IDPotrero, Nombre FROM Potreros"_s);
        while (st.next())
            nombres.emplace(st.int64(0), guardar(f, st, 1));
    }
    {
        db::Statement st = c.prepare(p.registros());
        // Most values are the previous record's (a run of empty analyses, a
        // day's records): those are the group's again without a look-up.
        std::vector<Valor> anterior(static_cast<size_t>(n));
        std::vector<bool> hayAnterior(static_cast<size_t>(n), false);
        auto igual = [&](const Valor& a, int col, int tipo) {
            if (a.tipo != tipo)
                return false;
            switch (tipo) {
            case kTipoNulo: return true;
            case kTipoEntero: return a.entero == st.int64(col);
            case kTipoReal: return std::bit_cast<qint64>(a.real) == std::bit_cast<qint64>(st.real(col));
            case kTipoTexto: {
                const QByteArrayView t = st.utf8(col);
                const int largo = int(t.size());
                return a.largo == largo &&
                       (largo == 0 || std::memcmp(f.bytes.constData() + a.entero, t.data(), size_t(largo)) == 0);
            }
            default: return false;
            }
        };
        // The previous record's paddock: none yet (-1), no key (0), a key (1).
        int potreroAnterior = -1;
        qint64 clavePotreroAnterior = 0;
        while (st.next()) {
            const Valor potrero = guardar(f, st, 0);
            f.celdas.push_back(potrero);
            const int conClave = potrero.tipo == kTipoEntero ? 1 : 0;
            if (potreroAnterior == conClave && (!conClave || potrero.entero == clavePotreroAnterior)) {
                f.celdas.push_back(grupos[1].repetir());
            } else {
                const auto it = conClave ? nombres.find(potrero.entero) : nombres.end();
                f.celdas.push_back(grupos[1].poner(f, it != nombres.end() ? it->second : Valor{}));
                potreroAnterior = conClave;
                clavePotreroAnterior = potrero.entero;
            }
            for (int i = 2; i < n; ++i) {
                const size_t k = size_t(i);
                if (hayAnterior[k] && igual(anterior[k], i - 1, TipoDe(st, i - 1))) {
                    f.celdas.push_back(grupos[k].repetir());
                    continue;
                }
                anterior[k] = grupos[k].guardar(f, st, i - 1);
                hayAnterior[k] = true;
                f.celdas.push_back(anterior[k]);
            }
            claves.push_back(guardar(f, st, n - 1));
        }
    }
    const std::vector<int> nombre = rangos(f, 1, *cotejoNombre, grupos[1].grupos());
    const std::vector<int> dia = rangos(f, 2, *cotejoFecha, grupos[2].grupos());
    if (!ordenar(f, nombre, dia, claves))
        return false;
    // The order is of the values as stored: the cells come after it. The
    // first column is copied as the number it is.
    const size_t tope = f.filas() / 8 + 64;
    for (int col = 1; col < n; ++col) {
        const Grupos& g = grupos[size_t(col)].grupos();
        if (g.ejemplo.size() > tope)
            continue;
        PrepararCopia(c);
        Celdas celdas(c, f, col);
        std::vector<Valor> hechas;
        hechas.reserve(g.ejemplo.size());
        bool tal = true;
        for (const size_t fila : g.ejemplo) {
            hechas.push_back(celdas.hacer(f, f.en(fila, col)));
            tal = tal && celdaTal(f, hechas.back());
        }
        // A placeholder the copy must count, as a cell it would rewrite, is
        // left to it.
        if (!tal || CopiaConMarcas())
            continue;
        for (size_t i = 0; i < f.filas(); ++i)
            f.en(i, col) = hechas[size_t(g.deFila[i])];
        f.hechas << f.nombres.at(col);
    }
    return true;
}

bool TablaAnalisis(const std::shared_ptr<db::Connection>& c, const VistaAnalisis& v)
{
    // A file without the template's view says so through the copy, as before.
    if (!c->hasView(v.plantilla))
        return GeneraTabla(c, v.plantilla);
    std::optional<FilasEnMemoria> leidas;
    if (!AtraparErrores(u"GenerarTabla"_s, u"basListados"_s, [&] {
            RegistrarDiasEntre(*c);
            if (!v.porPotrero)
                return;
            // A short list costs the copy less than serving it; the records'
            // numbers bound their count.
            const qint64 numeros =
                c->scalar(u"SELECT max(rowid) FROM %1"_s.arg(v.porPotrero->tabla)).toLongLong();
            if (numeros < qint64(kFilasEnMemoria))
                return;
            c->execute(v.vista);
            const int columnas = int(c->columnNames(v.plantilla + u"Listado"_s).size());
            leidas.emplace(columnas);
            if (!leerPorPotrero(*c, v, numeros, *leidas))
                leidas.reset();
        }))
        return false;
    if (leidas)
        return CopiarFilasEnMemoria(c, *leidas, u"FilasAnalisisPotrero"_s, u"vw_AnalisisPotreroFilas"_s, [] {});
    // The copy reads the view's query: made only to be copied, the view
    // cost its compilation twice over.
    return GeneraTablaDeConsulta(c, v.consulta);
}

// The labours' copy without their idlabor column: the view's rows wait,
// as the view gives them, in LaboresDeFilas with each labour's cell as
// the copy would have written it, and the chosen labours narrow the rows
// by it, key for key; the writer has no column to take out of both tables
// (two tables made again, their rows copied twice). Its columns are
// declared as the view's, so the copy reads the same types. The cells are
// made as the rows are read, not by a second pass over the table. The rows
// are read through the view's own query, and copied from LaboresDeFilas by
// a query too: made on a connection just opened, a view cost as much as its
// compilation. A copy with placeholders (the engine fills them over the
// whole table), in the labours' cells or the copy's, is made from the view
// as before, with the column.
bool TablaLabores(const std::shared_ptr<db::Connection>& c, const VistaAnalisis& v)
{
    if (!c->hasView(v.plantilla))
        return GeneraTabla(c, v.plantilla);
    const QString vista = v.plantilla + u"Listado"_s;
    const QString filas = u"(%1)"_s.arg(v.consulta);
    bool conMarcas = false;
    QStringList nombres;
    if (!AtraparErrores(u"GenerarTabla"_s, u"basListados"_s, [&] {
            RegistrarDiasEntre(*c);
            QStringList definicion;
            QString celda;
            {
                db::Statement st = c->prepare(u"SELECT * FROM %1 LIMIT 0"_s.arg(filas));
                for (int i = 0; i < st.columnCount(); ++i) {
                    const QString nombre = db::quoteIdentifier(st.columnName(i)), tipo = st.declaredType(i);
                    definicion << (tipo.isEmpty() ? nombre : nombre + u" "_s + tipo);
                    if (st.columnName(i) == u"idlabor"_s)
                        celda = CeldaDeFuente(st.columnName(i), tipo, nombre);
                    else
                        nombres << nombre;
                }
            }
            TerminarLecturas(*c, u"LaboresDeFilas"_s);
            db::Transaction t(c, db::Durability::WorkTables);
            c->execute(u"DROP TABLE IF EXISTS temp.LaboresDeFilas"_s);
            c->execute(u"CREATE TEMP TABLE LaboresDeFilas (%1, celda TEXT (255))"_s.arg(definicion.join(u", "_s)));
            PrepararCopia(*c);
            c->execute(u"INSERT INTO temp.LaboresDeFilas SELECT *, %2 FROM %1"_s.arg(filas, celda));
            conMarcas = CopiaConMarcas();
            t.commit();
        }))
        return false;
    if (!GeneraTablaDeConsulta(c, u"SELECT %1 FROM temp.LaboresDeFilas"_s.arg(nombres.join(u", "_s))))
        return false;
    if (!conMarcas && !CopiaConMarcas())
        return true;
    return QuitarLaboresDeFilas(c)
           && AtraparErrores(u"GenerarTabla"_s, u"basListados"_s, [&] { c->execute(v.vista); })
           && GeneraTabla(c, vista);
}

}  // namespace

void RegistrarEscritoresCampo()
{
    for (int codigo : {27, 28, 29, 30, 31, 32, 78, 85, 86, 87, 88, 89, 90, 97, 98, 101})
        RegistrarEscritor(codigo, [](int c) { return ListadoCampo(c); });
    // Their pages read the whole table: the totals come from that read.
    for (int codigo : {25, 77, 96, 102, 103, 104})
        RegistrarEscritorConTotales(codigo, [](int c) { return ListadoCampo(c); });
    RegistrarEscritor(26, [](int c) { return ListProduccionPotreros(c); });
    RegistrarConstructorTabla(27, TablaSuplementacion);
    for (const VistaAnalisis& v : vistasAnalisis())
        RegistrarConstructorTabla(v.codigo, [&v](const std::shared_ptr<db::Connection>& c) {
            return v.codigo == 25 ? TablaLabores(c, v) : TablaAnalisis(c, v);
        });
}

}  // namespace basListados::campo
