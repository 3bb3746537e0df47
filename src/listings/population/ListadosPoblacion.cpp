/*
 * Describes the population pages and ties their writers and table builders to listing codes. A
 * page starts from a shared base descriptor, which its own function copies and alters; forma picks
 * that function by code, and DescriptorPoblacion adds the title, columns and groups of the code's
 * declaration. ListadoPoblacion passes the result to EscribirListado. The sampling page, 64, goes
 * round forma with a descriptor of its own, and the animal history, 2, is written elsewhere.
 * RegistrarEscritoresPoblacion makes all these links.
 */
#include "listings/population/ListadosPoblacion.h"

#include "listings/pipeline/FiltroLeche.h"

#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "listings/pipeline/DeclaracionesListado.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/basListados.h"
#include "listings/population/HistorialAnimal.h"
#include "listings/population/InventarioPyNP.h"
#include "listings/population/Salidas.h"
#include "listings/population/TrasladosPotrero.h"

using namespace Qt::StringLiterals;

namespace basListados::poblacion {

namespace {

// A column whose totals head repeats its data head.
ColumnaListado col(const QString& cabeza, int ancho, const QString& orden, const QString& grupo = {},
                   const QString& tipoTotal = {})
{
    ColumnaListado c;
    c.cabeza = cabeza;
    c.ancho = ancho;
    c.orden = orden;
    c.grupo = grupo;
    // With no type given, the total follows the sort order: "numero" gives "Numero", anything else
    // "Cadena". The comparison is exact, so "Numero" passed as orden would count as text.
    c.tipoTotal = tipoTotal.isEmpty() ? (orden == u"numero" ? u"Numero"_s : u"Cadena"_s) : tipoTotal;
    return c;
}

const QString C = u"Cadena"_s;
const QString N = u"numero"_s;

// The frame in its plainest form: listings 1 and 80.
DescriptorListado inventario()
{
    DescriptorListado d;
    d.procedimiento = u"ListInventario"_s;
    d.consulta = u"SELECT * FROM Personalizado;"_s;
    return d;
}

// Listings 3, 4 and 5 share the two-row heads and totals.
DescriptorListado vigente()
{
    // Only a base: it has no procedimiento or pasos, which the functions built on it must set. The
    // corner cell spans two rows to stand beside both head rows.
    DescriptorListado d;
    d.finUltimaTabla = {u"</TBODY>"_s, u"</TABLE>"_s};
    d.saltoPagina = {u"</TBODY>"_s, u"</TABLE>"_s, u"<HR class='Salto'>"_s};
    d.gruposEnTotales = true;
    d.esquina = u"<TH  width='10%' rowspan='2'>&nbsp;</TH>"_s;
    return d;
}

DescriptorListado vigenteVacas()
{
    DescriptorListado d = vigente();
    d.procedimiento = u"ListVigenteVacas"_s;
    d.pasos = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 16, 17, 18, 19, 20, 21, 21, 21, 22, 22};
    d.tablaActualizacion = u"Partos"_s;
    // The text stops inside the quotes of the id, so whatever is written next has to complete the
    // id and close the tag.
    d.aperturaTabla = u"<TABLE border='1' cellspacing='0' width='90%'class='tablaListado' id='tablaDatos"_s;
    d.celdaNula = u"<TD>&nbsp;</TD>"_s;
    d.finFilaTotales = u"</TR> "_s;
    return d;
}

DescriptorListado vigenteNovillas()
{
    DescriptorListado d = vigente();
    d.procedimiento = u"ListVigenteNovillas"_s;
    // Repeats and the step back from 21 to 20 belong to the list, which has 22 entries like the
    // other step lists here. Sorting it or dropping duplicates would shift the entries.
    d.pasos = {1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 19, 21, 20, 21};
    d.aperturaTabla = u"<TABLE border='1' cellspacing='0' width='90%'class='tablaListado' id='tablaDatos"_s;
    d.celdaNula = u"<TD>&nbsp;</TD>"_s;
    return d;
}

DescriptorListado vigenteMachos()
{
    // Unlike the cow and heifer pages, this one keeps the descriptor's default table opening and
    // null cell.
    DescriptorListado d = vigente();
    d.procedimiento = u"ListVigenteMachos"_s;
    d.pasos = {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 33, 34, 35, 36, 37, 38, 38, 38, 39, 39};
    d.esquina = u"<TH  width='10%' rowspan='2' >&nbsp;</TH>"_s;
    d.antesId = u" "_s;
    return d;
}

// Listings 6 and 7: one head row.
DescriptorListado entradasSalidas()
{
    DescriptorListado d;
    d.antesId = u" "_s;
    d.saltoPagina = {u"</TBODY>"_s, u"</TABLE>"_s, u"<HR class='Salto'>"_s};
    d.finUltimaTabla = {u"</TBODY>"_s, u"</TABLE>"_s};
    return d;
}

DescriptorListado entradas()
{
    DescriptorListado d = entradasSalidas();
    d.procedimiento = u"ListEntradas"_s;
    d.pasos = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 12, 13, 14, 15, 16, 17, 18, 18, 18, 19, 19};
    // Its body group stays open, as the sorting script expects of this page.
    d.finUltimaTabla = {u"</TABLE>"_s};
    // Leaves out the end of the body group just as finUltimaTabla does, so tables before a page
    // break and the last one end alike; change both together.
    d.saltoPagina = {u"</TABLE>"_s, u"<HR class='Salto'>"_s};
    d.esquina = u"<TH  width='10%'>&nbsp;</TH>"_s;
    return d;
}

DescriptorListado salidas()
{
    DescriptorListado d = entradasSalidas();
    d.procedimiento = u"ListSalidas"_s;
    d.pasos = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 12, 13, 14, 15, 16, 17, 18, 18, 20, 19, 20};
    d.esquina = u"<TH  width='10%' >&nbsp;</TH>"_s;
    return d;
}

// Listings 8 and 9: the longest-open first. A DiasAbiertos that is no
// whole number sorts last instead of failing the listing.
DescriptorListado vacias()
{
    DescriptorListado d = vigente();
    // The test looks only at the first character after trimming, or the first two after a minus.
    // Values 45, 120, -3 and n/a come out as 120, 45, -3, n/a: the cast compares numbers where
    // text order would put 45 before 120. A null matches neither pattern and goes to the last
    // group too.
    d.consulta =
        u"SELECT * FROM Personalizado ORDER BY CASE WHEN trim(DiasAbiertos) GLOB '[0-9]*' OR trim(DiasAbiertos) GLOB '-[0-9]*' "
        "THEN 0 ELSE 1 END, CAST(trim(DiasAbiertos) AS INTEGER) DESC;"_s;
    d.aperturaTabla = u"<TABLE border='1' cellspacing='0' width='90%'class='tablaListado' id='tablaDatos"_s;
    return d;
}

DescriptorListado novillasVacias()
{
    DescriptorListado d = vacias();
    d.procedimiento = u"ListNovillasVacias"_s;
    d.pasos = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 12, 13, 14, 15, 16, 17, 18, 19, 21, 20, 21};
    d.esquina = u"<TH  width='10%' rowspan='2' >&nbsp;</TH>"_s;
    d.antesId = u" "_s;
    return d;
}

DescriptorListado vacasVacias()
{
    DescriptorListado d = vacias();
    d.procedimiento = u"ListVacasVacias"_s;
    d.pasos = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 12, 13, 14, 15, 16, 17, 18, 18, 20, 19, 20};
    return d;
}

// Listings 39, 40, 41: plain heads, no ids, rows ids as they stand.
DescriptorListado plana(const QString& procedimiento, const QString& esquina)
{
    // No consulta is set, so these pages keep the descriptor's default query. A page that needs an
    // update table, a projection or twelve-digit ids must turn them on again, as mercadoLeche
    // does.
    DescriptorListado d;
    d.procedimiento = procedimiento;
    d.tablaActualizacion.clear();
    d.proyeccion = false;
    d.cabezasPlanas = true;
    d.aperturaTabla = u"<TABLE border='1' cellspacing='0' width='90%'>"_s;
    d.idTabla = false;
    d.finUltimaTabla = {u"</TABLE>"_s};
    d.saltoPagina = {u"</TABLE>"_s, u"<HR class='Salto'>"_s};
    d.idDoceCifras = false;
    d.esquina = esquina;
    return d;
}

// Listings 39 and 40 share this form; they differ by the title and columns DescriptorPoblacion
// takes from each code's declaration.
DescriptorListado transferencias() { return plana(u"ListTransferencias"_s, u"<TH width='10%' rowspan='1'>&nbsp;</TH>"_s); }

DescriptorListado presentesNoPresentes()
{
    return plana(u"ListInventarioPresentesNoPresentes"_s, u"<TH width='8%' rowspan='1'>&nbsp;</TH>"_s);
}

// Listing 79: its heads are the view's column names; its rows are sales.
DescriptorListado mercadoLeche()
{
    DescriptorListado d = plana(u"ListMercadoLeche"_s, u"<TH>&nbsp;</TH>"_s);
    d.tablaActualizacion = u"Animales"_s;
    d.proyeccion = true;
    d.consulta = u"SELECT * FROM Personalizado;"_s;
    d.cabezasDeColumnas = true;
    d.formaPlana = u"<TH  width='%1%' rowspan='1'>%2</TH>"_s;
    d.saltoPagina = {u"</TABLE><HR Class='salto'>"_s};
    d.prefijoFila = u"MercadoLeche"_s;
    d.idDoceCifras = true;
    d.puntoNuloOCero = true;
    // A run of the milk-market filter heads the page with its own period.
    d.periodo = FiltroLeche::PeriodoDelFiltro();
    return d;
}

// The page's form of a code, its title and columns aside.
std::optional<DescriptorListado> forma(int codigo)
{
    // A new population code needs a case here as well as its declaration; without one
    // DescriptorPoblacion gives nullopt and ListadoPoblacion returns false.
    switch (codigo) {
    case 1:
    case 80: return inventario();
    case 3: return vigenteVacas();
    case 4: return vigenteNovillas();
    case 5: return vigenteMachos();
    case 6: return entradas();
    case 7: return salidas();
    case 8: return novillasVacias();
    case 9: return vacasVacias();
    case 39:
    case 40: return transferencias();
    case 41: return presentesNoPresentes();
    case 79: return mercadoLeche();
    default: return std::nullopt;
    }
}

}  // namespace

std::optional<DescriptorListado> DescriptorPoblacion(int codigo)
{
    std::optional<DescriptorListado> d = forma(codigo);
    const DeclaracionListado* fila = DeclaracionDe(codigo);
    // The row is tested for null before its family is read. A code that has a form but is declared
    // under another family is refused too.
    if (!d || !fila || fila->familia != Familia::Poblacion)
        return std::nullopt;
    d->titulo = TituloDePagina(*fila);
    // A row that declares no columns leaves the form's own columns and groups as they were.
    if (!fila->columnas.empty()) {
        d->columnas = ColumnasDePagina(*fila);
        d->grupos = GruposDePagina(*fila);
    }
    return d;
}

DescriptorListado DescriptorTomaMuestras(const DatosMuestreo& datos)
{
    // Dereferenced at once, so the declarations must hold a row for 64.
    const DeclaracionListado& fila = *DeclaracionDe(64);
    DescriptorListado d = inventario();
    d.procedimiento = fila.escritor;
    d.titulo = TituloDePagina(fila);
    // The sampling data is captured by copy because the writer calls this after the function has
    // returned. The filter's state is read at that later moment, and its title is passed on only
    // while bVerFiltro is set.
    d.cabezaPagina = [datos](db::Connection& c, const QDate& actualizacion) {
        const EstadoListado& e = estadoListado();
        return EncabezadoTomaMuestra(c, actualizacion, datos, true, e.bVerFiltro ? e.sTituloListado : QString());
    };
    d.antesOnclick = u" "_s;
    ColumnaListado consecutivo = col(u"Consecutivo"_s, 10, N);
    // col has just filled in "Numero" here, and "Cadena" for the comment below; both are emptied
    // so that these two columns carry no total type.
    consecutivo.tipoTotal.clear();
    ColumnaListado comentario = col(u"Comentario"_s, 21, C);
    comentario.tipoTotal.clear();
    // The running number and the comment are the page's own cells, about
    // the row's columns.
    d.columnas = {consecutivo};
    for (const ColumnaListado& k : ColumnasDePagina(fila))
        d.columnas.push_back(k);
    d.columnas.push_back(comentario);
    d.grupos.clear();
    // This flag and celdaFinal supply the cells under the first and last heads, which the query
    // does not give. Removing either head means removing its cell as well.
    d.consecutivo = true;
    d.celdaFinal = u"<TD><NOBR>&nbsp;</NOBR></TD>"_s;
    return d;
}

bool ListadoPoblacion(int codigo)
{
    const auto d = DescriptorPoblacion(codigo);
    // An unknown code ends here, before a connection is asked for.
    if (!d)
        return false;
    auto c = basFunciones::ConexionFinca();
    return EscribirListado(*c, *d);
}

bool ListTomaMuestrasAnimales(const DatosMuestreo& datos)
{
    auto c = basFunciones::ConexionFinca();
    return EscribirListado(*c, DescriptorTomaMuestras(datos));
}

void RegistrarEscritoresPoblacion()
{
    // The codes come from the declarations, so a newly declared population code is registered
    // without a change here.
    for (int codigo : CodigosDeFamilia(Familia::Poblacion))
        RegistrarEscritorConTotales(codigo, [](int c) { return ListadoPoblacion(c); });
    // The animal is read when the listing runs, not at registration, so IDAnimalHistorial must be
    // set before each run. Code 2 has no case in forma and needs this writer of its own.
    RegistrarEscritor(2, [](int) { return ListHistorialAnimal(estadoListado().IDAnimalHistorial); });
    RegistrarEscritor(64, [](int) {
        const QStringList t = estadoListado().datosMuestreo;
        // value() gives an empty string past the end of the list, so a shorter list leaves the
        // remaining fields blank. The order of the four must match the fields of DatosMuestreo.
        return ListTomaMuestrasAnimales({t.value(0), t.value(1), t.value(2), t.value(3)});
    });
    RegistrarConstructorTabla(6, TablaEntradas);
    RegistrarConstructorTabla(7, TablaSalidas);
    RegistrarConstructorTabla(41, TablaInventarioPyNP);
    // The code is captured by value because the builder outlives the loop. One function serves
    // both listings and gets DescriptorPoblacion to look up the page's form.
    for (int codigo : {39, 40})
        RegistrarConstructorTabla(codigo, [codigo](const auto& c) { return TablaTraslados(c, codigo, DescriptorPoblacion); });
}

}  // namespace basListados::poblacion
