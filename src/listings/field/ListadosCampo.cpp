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
#include "listings/pipeline/DeclaracionesListado.h"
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

QString titulo1(const QString& texto) { return u"<H2>"_s + texto + u"</H2>\r\n<br>\r\n<br>"_s; }
QString titulo2(const QString& texto) { return u"<H2>"_s + texto + u"</H2>"_s; }

// A page of the row: its writer's name, its title line, its head's date.
DescriptorListado deFila(const DeclaracionListado& f, const QString& titulo)
{
    DescriptorListado d;
    d.procedimiento = f.escritor;
    d.titulo = titulo;
    d.proyeccion = f.proyeccion;
    return d;
}

// The standard page: one head row whose cells still span two rows, row ids,
// pages of FilasPorListado rows, totals and the closing tags.
DescriptorListado estandar(const DeclaracionListado& f)
{
    DescriptorListado d = deFila(f, titulo1(f.titulo));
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

bool conIdentAlterna(db::Connection& c)
{
    return estadoListado().MostrarIdentAlterna && tieneColumna(c, u"NombreAlterno"_s);
}

// The row's columns on the page, in its order: the alternate
// identification while the option is on and the rows carry it; a column
// left off the page is left off the rows and the totals too. A group head
// stands after the same column either way.
void columnasDeFila(db::Connection& c, DescriptorListado& d, const DeclaracionListado& f)
{
    const bool alterna = conIdentAlterna(c);
    std::vector<int> ultima;  // for each column the page may show, the page's last column up to it
    int enPagina = -1;
    for (const ColumnaDeclarada& col : f.columnas) {
        if (col.mostrada == Mostrada::Siempre || (col.mostrada == Mostrada::ConIdentAlterna && alterna)) {
            d.columnas.push_back(col.pagina);
            ++enPagina;
        } else {
            d.columnasOcultas << col.nombre();
        }
        if (col.mostrada != Mostrada::Nunca)
            ultima.push_back(enPagina);
    }
    for (const GrupoListado& g : GruposDePagina(f))
        d.grupos.push_back({g.despuesDe < 0 ? -1 : ultima.at(size_t(g.despuesDe)), g.html, g.htmlTotal});
}

QString celdaTexto(const QVariant& v) { return v.isNull() ? QString() : EscaparHtml(v.toString()); }

// Pasture analyses (96, 102, 103, 104). Their views carry no alternate
// identification; a farm's own view copied whole (one that lacks a declared
// column) may, and shows it after the paddock while the option is on.
DescriptorListado analisis(db::Connection& c, const DeclaracionListado& f)
{
    DescriptorListado d = estandar(f);
    columnasDeFila(c, d, f);
    if (!conIdentAlterna(c))
        d.columnasOcultas << u"NombreAlterno"_s;
    else
        d.columnas.insert(d.columnas.begin() + 1, ColumnaIdentAlterna(false).pagina);
    return d;
}

// 77 and 78: one head row of colspan 1, rows without ids, plain cells.
DescriptorListado datosCampo(const DeclaracionListado& f)
{
    DescriptorListado d = deFila(f, titulo2(f.titulo));
    d.antesOnclick = u" "_s;
    for (ColumnaListado c : ColumnasDePagina(f)) {
        c.atributo = u" colspan='1'"_s;
        c.totalPlano = u"<TH  width='%1%' rowspan='1' id='totalColumna%2' tipoDato='%3' %4>%5</TH>"_s.arg(
            QString::number(c.anchoTotal), QString::number(d.columnas.size()), c.tipoTotal, AtributosFilaListado(),
            c.cabeza);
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
    // These writers report step 0 whatever statement failed.
    d.pasos = {};
    return d;
}

QString cabezaPlana(int ancho, const QString& texto) { return u"<TH  width='%1%'>%2</TH>"_s.arg(ancho).arg(texto); }

// The plain page of the economic listings: the row's plain heads (or the
// given ones), rows without a closing tag, plain totals heads and no
// closing tags.
DescriptorListado plana(const DeclaracionListado& f, const QString& titulo, const QString& esquina,
                        QStringList cabezas = {})
{
    if (cabezas.isEmpty()) {
        for (const ColumnaListado& k : ColumnasDePagina(f))
            cabezas << cabezaPlana(k.ancho, k.cabeza);
    }
    DescriptorListado d = deFila(f, titulo2(titulo));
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
    // Their traps report step 0 whatever statement failed.
    d.pasos = {};
    return d;
}

// The plain pages without a row key show every column: a blank first
// column stands in for the key.
const QString kSinClave = u"SELECT NULL AS SinClave, * FROM Personalizado"_s;

// 27: two sortable head rows; the grouped heads, in the second, without a
// width.
DescriptorListado suplementacion(const DeclaracionListado& f)
{
    DescriptorListado d = deFila(f, titulo2(f.titulo));
    d.aperturaTabla = u"<BR><BR>\r\n<TABLE border='1' cellspacing='0' width='90%' class='tablaListado' id='tablaDatos"_s;
    const std::vector<ColumnaListado> columnas = ColumnasDePagina(f);
    const std::vector<GrupoListado> grupos = GruposDePagina(f);
    const QString a = AtributosFilaListado();
    QStringList datos, datosGrupo, totales, totalesGrupo;
    for (int i = -1; i < int(columnas.size()); ++i) {
        if (i >= 0) {
            const ColumnaListado& k = columnas[size_t(i)];
            const QString orden = u"onclick='sortReport(%1, \"%2\");'"_s.arg(i).arg(k.orden);
            const QString total = u"id='totalColumna%1' tipoDato='%2' %3>%4</TH>"_s.arg(i).arg(k.tipoTotal, a, k.cabeza);
            if (k.grupo.isEmpty()) {
                datos << u"<TH  width='%1%' rowspan='2' %2>%3</TH>"_s.arg(k.ancho).arg(orden, k.cabeza);
                totales << u"<TH  width='%1%' rowspan='2' "_s.arg(k.anchoTotal) + total;
            } else {
                datosGrupo << u"<TH %1>%2</TH>"_s.arg(orden, k.cabeza);
                totalesGrupo << (k.totalPlano.isEmpty() ? u"<TH  "_s + total : k.totalPlano);
            }
        }
        for (const GrupoListado& g : grupos) {
            if (g.despuesDe == i) {
                datos << g.html;
                totales << g.html;
            }
        }
    }
    d.lineasCabezas = QStringList{u"<THEAD>"_s, u"<TR>"_s} + datos + QStringList{u"</TR>"_s, u"<TR>"_s} + datosGrupo +
                      QStringList{u"</TR>"_s, u"</THEAD>"_s, u"<TBODY>"_s};
    d.lineasCabezasTotales = totales + QStringList{u"</TR>"_s, u"<TR>"_s} + totalesGrupo;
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
    // Its trap reports step 0 whatever statement failed.
    d.pasos = {};
    return d;
}

// Two plain head rows: a column outside a group spans both, a group's head
// stands after the column its row names and its columns' heads make the
// second row.
QStringList cabezasDosFilas(const DeclaracionListado& f)
{
    const std::vector<GrupoListado> grupos = GruposDePagina(f);
    const std::vector<ColumnaListado> columnas = ColumnasDePagina(f);
    QStringList primera, segunda;
    for (int i = -1; i < int(columnas.size()); ++i) {
        if (i >= 0) {
            const ColumnaListado& k = columnas[size_t(i)];
            if (k.grupo.isEmpty())
                primera << u"<TH  width='%1%' rowspan='2'>%2</TH>"_s.arg(k.ancho).arg(k.cabeza);
            else
                segunda << cabezaPlana(k.ancho, k.cabeza);
        }
        for (const GrupoListado& g : grupos)
            if (g.despuesDe == i)
                primera << g.html;
    }
    if (!segunda.isEmpty()) {
        segunda.back() += u"</TR>"_s;
        primera << u"</TR><TR>"_s << segunda;
    }
    return primera;
}

DescriptorListado valorInventario(db::Connection& c, const DeclaracionListado& f)
{
    const QString modo = CParametrosVarios::Valorizacion(c);
    DescriptorListado d = plana(f, f.titulo + u" "_s + EscaparHtml(modo), u"<TH  width='10%' rowspan='2'>&nbsp;</TH>"_s,
                                cabezasDosFilas(f));
    d.lineasCabezas.removeLast();  // the second head row closes itself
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

DescriptorListado economia(const DeclaracionListado& f)
{
    DescriptorListado d = plana(f, f.titulo, u"<TH  width='10%'>&nbsp;</TH>"_s);
    d.consulta = kSinClave;
    d.formaFila = DescriptorListado::FormaFila::Simple;
    d.celdaPropia = [](const QString& columna, const QVariant& v) -> std::optional<QString> {
        if (columna.compare(u"Valor"_s, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        return u"<TD align='right'>"_s + celdaTexto(v) + u"</TD>"_s;
    };
    return d;
}

DescriptorListado kardex(const DeclaracionListado& f)
{
    DescriptorListado d = plana(f, f.titulo, u"<TH  width='10%'>&nbsp;</TH>"_s);
    d.consulta = kSinClave;
    d.formaFila = DescriptorListado::FormaFila::Simple;
    if (f.codigo == 31) {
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
    // Every page reads its columns from its row.
    const DeclaracionListado* f = DeclaracionDe(codigo);
    if (!f || f->familia != Familia::Campo)
        return std::nullopt;
    switch (codigo) {
    case 27:
        return suplementacion(*f);
    case 25: {
        DescriptorListado d = deFila(*f, titulo2(f->titulo));
        d.antesOnclick = u" "_s;
        d.antesId = u" "_s;
        columnasDeFila(c, d, *f);
        d.formaFila = DescriptorListado::FormaFila::Simple;
        d.finUltimaTabla = {u"</TBODY>"_s, u"</TABLE>"_s};
        d.saltoPagina = {u"</TBODY>"_s, u"</TABLE>"_s, u"<HR class='Salto'>"_s};
        d.aperturaTotales = {u"<H2>Totales</H2>"_s, u"<TABLE border='1' cellspacing='0' width='90%'>"_s, u"<THEAD>"_s,
                             u"<TR>"_s};
        d.finFilaTotales = u"</TR>\r\n</THEAD>"_s;
        // Its trap counts no step before the totals: 16 their heads, 17 on.
        d.pasos = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 17, 17, 17, 0, 0};
        return d;
    }
    case 96: case 102: case 103:
        return analisis(c, *f);
    case 104: {
        DescriptorListado d = analisis(c, *f);
        d.aperturaTotales[0] = u"<H2>Totais</H2>"_s;
        return d;
    }
    case 77: {
        DescriptorListado d = datosCampo(*f);
        // The day as the listing writes it, whatever form the copy gave it.
        // A table of just these columns is read whole, the totals from that read.
        const QStringList columnas = ColumnasDeclaradas(*f);
        d.consulta = c.hasTable(u"Personalizado"_s) && c.columnNames(u"Personalizado"_s) == columnas
                         ? u"SELECT * FROM Personalizado"_s
                         : u"SELECT %1 FROM Personalizado"_s.arg(columnas.join(u", "_s));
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
        return datosCampo(*f);
    case 85: case 86: case 87: case 88: case 89: case 90: {
        // Two head rows, the weighing under "Pesaje".
        DescriptorListado d = estandar(*f);
        d.antesOnclick = u" "_s;
        columnasDeFila(c, d, *f);
        return d;
    }
    case 97: case 98: case 101: {
        DescriptorListado d = estandar(*f);
        columnasDeFila(c, d, *f);
        return d;
    }
    case 28: case 29:
        return economia(*f);
    case 30:
        return valorInventario(c, *f);
    case 31: case 32:
        return kardex(*f);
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
    // The labours' own copy never made the column: there is none to drop.
    if (codigo == 25) {
        db::Transaction t(c);
        const bool aparte = hayLaboresDeFilas(*c);
        if ((!aparte
             && (!QuitarColumna(c, u"Personalizado"_s, u"idlabor"_s, u"LaboresPotreros"_s)
                 || !QuitarColumna(c, u"Totales"_s, u"idlabor"_s, u"LaboresPotreros"_s)))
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
    // These pages read the whole table: the totals come from that read.
    const std::vector<int> conTotales{25, 77, 96, 102, 103, 104};
    for (int codigo : CodigosDeFamilia(Familia::Campo)) {
        if (std::find(conTotales.begin(), conTotales.end(), codigo) != conTotales.end())
            RegistrarEscritorConTotales(codigo, [](int c) { return ListadoCampo(c); });
        else
            RegistrarEscritor(codigo, [](int c) { return ListadoCampo(c); });
    }
    RegistrarEscritor(26, [](int c) { return ListProduccionPotreros(c); });
    RegistrarConstructorTabla(27, TablaSuplementacion);
    for (const VistaAnalisis& v : vistasAnalisis())
        RegistrarConstructorTabla(v.codigo, [&v](const std::shared_ptr<db::Connection>& c) {
            return v.codigo == 25 ? TablaLabores(c, v) : TablaAnalisis(c, v);
        });
}

}  // namespace basListados::campo
