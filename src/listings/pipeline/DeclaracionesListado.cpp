#include "listings/pipeline/DeclaracionesListado.h"

#include "listings/columns/TiposColumna.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace basListados::inline camino {

namespace {

const QString C = u"Cadena"_s;
const QString N = u"numero"_s;

// A column of a page with sortable heads whose totals head repeats its data
// head; the totals kind follows the sort's unless given.
ColumnaDeclarada col(const QString& fuente, const QString& cabeza, int ancho, const QString& orden,
                     const QString& grupo = {}, const QString& tipoTotal = {})
{
    ColumnaDeclarada c;
    c.fuente = fuente;
    c.pagina.cabeza = cabeza;
    c.pagina.ancho = ancho;
    c.pagina.orden = orden;
    c.pagina.grupo = grupo;
    c.pagina.tipoTotal = tipoTotal.isEmpty() ? (orden == N ? u"Numero"_s : C) : tipoTotal;
    return c;
}

// The same with a totals head of its own.
ColumnaDeclarada col(const QString& fuente, const QString& cabeza, int ancho, const QString& orden,
                     const QString& grupo, const QString& cabezaTotal, int anchoTotal, const QString& tipoTotal)
{
    ColumnaDeclarada c = col(fuente, cabeza, ancho, orden, grupo, tipoTotal);
    c.pagina.cabezaTotal = cabezaTotal;
    c.pagina.anchoTotal = anchoTotal;
    return c;
}

// A column of a page with plain heads.
ColumnaDeclarada plano(const QString& fuente, const QString& cabeza, int ancho, const QString& cabezaTotal = {},
                       int anchoTotal = 0)
{
    ColumnaDeclarada c;
    c.fuente = fuente;
    c.pagina.cabeza = cabeza;
    c.pagina.ancho = ancho;
    c.pagina.cabezaTotal = cabezaTotal;
    c.pagina.anchoTotal = anchoTotal;
    return c;
}

ColumnaDeclarada conAtributo(ColumnaDeclarada c, const QString& atributo)
{
    c.pagina.atributo = atributo;
    return c;
}

ColumnaDeclarada conTotalPlano(ColumnaDeclarada c, const QString& total)
{
    c.pagina.totalPlano = total;
    return c;
}

std::vector<ColumnaDeclarada> inventario()
{
    const QString P = u"Pesaje"_s;
    return {col(u"Nombre"_s, u"Nombre"_s, 10, C),       col(u"Madre"_s, u"Madre"_s, 6, C),
            col(u"Padre"_s, u"Padre"_s, 6, C),          col(u"Raza"_s, u"Raza(%)"_s, 10, C),
            col(u"TipoParto"_s, u"Tipo Parto"_s, 10, C), col(u"Edad"_s, u"Edad"_s, 13, N),
            col(u"Sexo"_s, u"Sexo"_s, 6, C),            col(u"Color"_s, u"Color"_s, 10, C),
            col(u"UltPesaje"_s, u"Fecha"_s, 10, C, P),  col(u"Kg"_s, u"kg."_s, 6, N, P),
            col(u"Categoria"_s, u"Categoría"_s, 21, C)};
}

std::vector<ColumnaDeclarada> vigenteVacas()
{
    const QString S = u"Ultimo Servicio"_s, L = u"Ultimo Control Leche"_s, K = u"Cond. Corp"_s;
    return {col(u"Nombre"_s, u"ID Animal"_s, 15, C, {}, u"ID Animal"_s, 10, C),
            col(u"Madre"_s, u"Madre"_s, 10, C),
            col(u"Padre"_s, u"Padre"_s, 10, C),
            col(u"Raza"_s, u"Raza"_s, 10, C),
            col(u"TipoParto"_s, u"Tipo Parto"_s, 10, C),
            col(u"Edad"_s, u"Edad"_s, 15, N, {}, N),
            col(u"NumParto"_s, u"No. Parto"_s, 10, N, {}, N),
            col(u"fUltParto"_s, u"Fecha Parto"_s, 10, C),
            col(u"Prolificidad"_s, u"Prolificidad"_s, 10, C, {}, N),
            col(u"DiasAbiertos"_s, u"Dias Abier"_s, 10, N, {}, u"Dias Abiertos"_s, 10, N),
            col(u"NumServicio"_s, u"No"_s, 10, N, S, u"No."_s, 10, N),
            col(u"fUltServicio"_s, u"Fecha"_s, 10, C, S),
            col(u"MachoServicio"_s, u"Macho"_s, 10, C, S),
            col(u"PartoEsperado"_s, u"Parto Esper"_s, 10, C, {}, u"Parto Esperado"_s, 10, C),
            col(u"UltControl"_s, u"Fecha"_s, 10, C, L),
            col(u"Litros"_s, u"Lts"_s, 10, N, L, u"Litros"_s, 10, N),
            col(u"DiasLactancia"_s, u"Días"_s, 10, N, L, u"Días_Lac"_s, 10, N),
            col(u"LitrosAcumulados"_s, u"Acum"_s, 8, N, L, u"Lts_Acum"_s, 8, N),
            conAtributo(col(u"LactanteSeca"_s, u"L/S"_s, 5, C, L, u"L/S"_s, 10, C), u" title='Lactante o Seca'"_s),
            col(u"UltCondicion"_s, u"Fecha"_s, 10, C, K),
            col(u"Condicion"_s, u"C.C"_s, 10, N, K, u"Cond."_s, 10, N)};
}

std::vector<ColumnaDeclarada> vigenteNovillas()
{
    const QString S = u"Ultimo servicio"_s, P = u"Ultimo Pesaje"_s;
    return {col(u"Nombre"_s, u"ID Hembra"_s, 10, C),
            col(u"Categoria"_s, u"Categoría"_s, 35, C),
            col(u"Madre"_s, u"Madre"_s, 10, C),
            col(u"Padre"_s, u"Padre"_s, 10, C),
            col(u"Raza"_s, u"Raza"_s, 30, C),
            col(u"TipoParto"_s, u"Tipo Parto"_s, 30, C),
            col(u"Edad"_s, u"Edad"_s, 28, N, {}, N),
            col(u"DiasAbiertos"_s, u"Días abiertos"_s, 10, N, {}, N),
            conTotalPlano(col(u"NumServicio"_s, u"No."_s, 6, N, S), u"<TH  width='6%'>No.</TH>"_s),
            col(u"fUltServicio"_s, u"Fecha"_s, 10, C, S),
            col(u"MachoServicio"_s, u"Macho"_s, 10, C, S),
            col(u"PartoEsperado"_s, u"Parto Esperado"_s, 10, C),
            col(u"UltPesaje"_s, u"Fecha"_s, 10, C, P),
            col(u"Kg"_s, u"Kg."_s, 10, N, P, C),
            col(u"GananciaDiaria"_s, u" Kgs/Dia."_s, 10, N, P, u"Gan.Diaria"_s, 10, C),
            col(u"GananciaAcumulada"_s, u"Gan.Acum."_s, 10, N, P, C)};
}

std::vector<ColumnaDeclarada> vigenteMachos()
{
    const QString P = u"Ultimo Pesaje"_s;
    return {col(u"Nombre"_s, u"ID Animal"_s, 10, C),
            col(u"Categoria"_s, u"Categoría"_s, 15, C),
            col(u"Madre"_s, u"Madre"_s, 10, C),
            col(u"Padre"_s, u"Padre"_s, 10, C),
            col(u"Raza"_s, u"Raza"_s, 10, C),
            col(u"TipoParto"_s, u"Tipo Parto"_s, 10, C),
            col(u"Edad"_s, u"Edad"_s, 12, N, {}, N),
            col(u"UltPesaje"_s, u"Fecha"_s, 10, C, P),
            col(u"Kg"_s, u"Kg."_s, 10, N, P, N),
            col(u"GananciaDiaria"_s, u"Gan.Diaria"_s, 10, N, P, N),
            col(u"GananciaAcumulada"_s, u"Gan.Acum."_s, 10, N, P, N)};
}

std::vector<ColumnaDeclarada> entradas()
{
    return {col(u"Nombre"_s, u"ID Animal"_s, 10, C),
            col(u"FechaEntrada"_s, u"Fecha"_s, 10, C),
            col(u"Madre"_s, u"Madre"_s, 10, C),
            col(u"Padre"_s, u"Padre"_s, 10, C),
            col(u"EdadEntrada"_s, u"Edad Entrada"_s, 12, N, {}, u"Edad"_s, 12, C),
            col(u"Sexo"_s, u"Sexo"_s, 6, C),
            col(u"Raza"_s, u"Raza"_s, 10, C),
            col(u"Categoria"_s, u"Categ.Fin.Int."_s, 15, C, {}, u"Categoría"_s, 15, C),
            col(u"Peso"_s, u"Peso"_s, 8, N, {}, C),
            col(u"Valor"_s, u"Valor"_s, 10, N, {}, C),
            col(u"Motivo"_s, u"Motivo"_s, 10, C),
            col(u"Origen"_s, u"Origen"_s, 10, C)};
}

std::vector<ColumnaDeclarada> salidas()
{
    return {col(u"Nombre"_s, u"ID Animal"_s, 10, C),
            col(u"FechaSalida"_s, u"Fecha"_s, 10, C),
            col(u"Madre"_s, u"Madre"_s, 10, C),
            col(u"Padre"_s, u"Padre"_s, 10, C),
            col(u"EdadSalida"_s, u"Edad"_s, 12, N, {}, N),
            col(u"Sexo"_s, u"Sexo"_s, 6, C),
            col(u"Raza"_s, u"Raza"_s, 10, C),
            col(u"Categoria"_s, u"Categoría"_s, 15, C),
            col(u"UltPesaje"_s, u"Fecha Ult_Pesaje"_s, 8, C),
            col(u"UltimoPeso"_s, u"Ult_Peso"_s, 15, N, {}, N),
            col(u"GananciaDiaria"_s, u"Gan_Diar"_s, 8, N, {}, N),
            col(u"GananciaAcumulada"_s, u"Gan_Acum"_s, 8, N, {}, N),
            col(u"Valor"_s, u"Valor"_s, 10, C),
            col(u"Motivo"_s, u"Motivo"_s, 10, C),
            col(u"Destino"_s, u"Destino"_s, 10, C)};
}

std::vector<ColumnaDeclarada> novillasVacias()
{
    const QString P = u"Ultimo Pesaje"_s, K = u"Cond. Corp"_s, S = u"Ultimo servicio"_s, R = u"Ctrl.Repr."_s;
    return {col(u"Nombre"_s, u"ID Animal"_s, 10, C),
            col(u"Edad"_s, u"Edad"_s, 12, N, {}, C),
            col(u"Madre"_s, u"Madre"_s, 10, C, {}, N),
            col(u"Padre"_s, u"Padre"_s, 10, C),
            col(u"Raza"_s, u"Raza"_s, 10, C),
            col(u"DiasAbiertos"_s, u"Días abiertos"_s, 10, N, {}, N),
            col(u"UltPesaje"_s, u"Fecha"_s, 10, N, P, C),
            col(u"Kg"_s, u"Kg."_s, 10, N, P, N),
            col(u"GananciaDiaria"_s, u"Gan.Diaria"_s, 10, N, P, N),
            col(u"GananciaAcumulada"_s, u"Gan.Acum."_s, 10, N, P, N),
            col(u"UltCondicion"_s, u"Fecha"_s, 10, C, K),
            col(u"Condicion"_s, u"Cond."_s, 10, N, K, N),
            col(u"NumServicio"_s, u"No."_s, 6, N, S, N),
            col(u"fUltServicio"_s, u"Fecha"_s, 10, C, S),
            col(u"MachoServicio"_s, u"Macho"_s, 10, C, S),
            col(u"FechaUltPalpacion"_s, u"Fecha"_s, 10, C, R)};
}

std::vector<ColumnaDeclarada> vacasVacias()
{
    const QString P = u"Ultimo Pesaje"_s, K = u"Cond. Corp"_s, U = u"Ultimo Parto"_s, S = u"Ultimo servicio"_s,
                  R = u"Ctrl.Repr."_s;
    return {col(u"Nombre"_s, u"ID Hembra"_s, 10, C),
            col(u"Edad"_s, u"Edad"_s, 12, N, {}, N),
            col(u"Madre"_s, u"Madre"_s, 10, C),
            col(u"Padre"_s, u"Padre"_s, 10, C),
            col(u"Raza"_s, u"Raza"_s, 10, C),
            col(u"UltPesaje"_s, u"Fecha"_s, 10, C, P),
            col(u"Kg"_s, u"Kg."_s, 10, N, P, N),
            col(u"UltCondicion"_s, u"Fecha"_s, 10, C, K),
            col(u"Condicion"_s, u"Cond."_s, 10, N, K, N),
            col(u"NumParto"_s, u"No."_s, 10, N, U, N),
            col(u"fUltParto"_s, u"Fecha"_s, 10, C, U),
            col(u"DiasAbiertos"_s, u"Días abiertos"_s, 10, N, {}, u"Días Abiertos"_s, 10, N),
            col(u"NumServicio"_s, u"No."_s, 6, N, S, N),
            col(u"fUltServicio"_s, u"Fecha"_s, 10, C, S),
            col(u"MachoServicio"_s, u"Macho"_s, 10, C, S),
            col(u"FechaUltPalpacion"_s, u"Fecha"_s, 10, C, R)};
}

std::vector<ColumnaDeclarada> transfEntradas()
{
    return {plano(u"Nombre"_s, u"Animal"_s, 8),
            plano(u"Madre"_s, u"Madre"_s, 8),
            plano(u"Padre"_s, u"Padre"_s, 8),
            plano(u"Raza"_s, u"Raza"_s, 9),
            plano(u"Nacimiento"_s, u"Nacimiento"_s, 9),
            plano(u"Edad"_s, u"Edad"_s, 8),
            plano(u"Categoria"_s, u"Categoría"_s, 9),
            plano(u"EdadEntrada"_s, u"Edad Traslado"_s, 8),
            plano(u"CorralOrigen"_s, u"Corral Origen"_s, 10, {}, 8),
            plano(u"CorralDestino"_s, u"Corral Destino"_s, 10, {}, 8),
            plano(u"FechaTraslado"_s, u"Fecha Traslado"_s, 9),
            plano(u"FechaSalida"_s, u"Presente Hasta"_s, 9),
            plano(u"DiasPresente"_s, u"Días Presente"_s, 8)};
}

std::vector<ColumnaDeclarada> transfSalidas()
{
    return {plano(u"Nombre"_s, u"Animal"_s, 8),
            plano(u"Madre"_s, u"Madre"_s, 8),
            plano(u"Padre"_s, u"Padre"_s, 8),
            plano(u"Raza"_s, u"Raza"_s, 9),
            plano(u"Nacimiento"_s, u"Nacimiento"_s, 9),
            plano(u"Edad"_s, u"Edad"_s, 8),
            plano(u"Categoria"_s, u"Categoría"_s, 9),
            plano(u"EdadSalida"_s, u"Edad Traslado"_s, 8),
            plano(u"CorralOrigen"_s, u"Corral Origen"_s, 10, {}, 8),
            plano(u"CorralDestino"_s, u"Corral Destino"_s, 10, {}, 8),
            plano(u"PresenteDesde"_s, u"Presente Desde"_s, 9, u"Presente Desde en Origen"_s, 9),
            plano(u"FechaTraslado"_s, u"Fecha Traslado"_s, 9),
            plano(u"DiasPresente"_s, u"Días Presente"_s, 8)};
}

std::vector<ColumnaDeclarada> presentesNoPresentes()
{
    return {plano(u"Nombre"_s, u"Animal"_s, 8),   plano(u"Presente"_s, u"Presente"_s, 8),
            plano(u"Corral"_s, u"Corral"_s, 8),   plano(u"Madre"_s, u"Madre"_s, 8),
            plano(u"Padre"_s, u"Padre"_s, 8),     plano(u"Raza"_s, u"Raza"_s, 9),
            plano(u"Edad"_s, u"Edad"_s, 8),       plano(u"Sexo"_s, u"Sexo"_s, 9),
            plano(u"Color"_s, u"Color"_s, 8),     plano(u"UltPesaje"_s, u"Ult. Pesaje"_s, 8),
            plano(u"Kg"_s, u"Kg."_s, 9),          plano(u"Categoria"_s, u"Categoría"_s, 9)};
}

// Where a builder hands its rows to the copy of its source, in its own words.
const QString kSinVista = u"a file without the template's view: the view copied, which says so"_s;
const QString kCopiaPedida = u"the copy asked for (the forms' switch)"_s;

const ConstructorDeclarado kTraslados{
    u"TablaTraslados"_s,
    u"a cell the copy must count (a placeholder) or an animal whose breed or category the engine's pass gives"_s,
    u"TrasladosPotrero.LasFilasYSuOrdenSonLosDeLaVista"_s};
const ConstructorDeclarado kPesosAjustados{u"TablaPesosAjustados"_s, {},
                                           u"PesosAjustadosTest.LosPesosElegidosEnMemoriaDanLasFilasDeLaVista"_s};
const ConstructorDeclarado kAnalisis{
    u"TablaAnalisis"_s,
    kSinVista + u"; a paddock's records fewer than the rows served from memory: the view copied"_s,
    u"ListadosCampo.AnalisisComoLaVista"_s};
const ConstructorDeclarado kMovimientos{
    {}, kSinVista + u"; the period's moves fewer than half the animals (or "_s + kCopiaPedida +
            u"): the view copied with the moves' cells made beforehand"_s,
    {}};
// The next heats and the calendar have no source to copy: their tests hold
// their rows to the dates the farm's events give.
const ConstructorDeclarado kProximosCalores{u"TablaProximosCalores"_s, {},
                                            u"ListadosReproduccionTest.ProximosCaloresConSuTablaYLosCriterios"_s};
const ConstructorDeclarado kCalendario{u"TablaCalendario"_s, {},
                                       u"ListadosReproduccionTest.TratamientoDelPeriodoEnPreventivaYCalendario"_s};
// Copies of the lactations' and the plan's temporary views, the engine's
// cells made beforehand; nothing to fall back to.
const ConstructorDeclarado kLactancias{u"TablaLactancias"_s, {},
                                       u"ListadosReproduccionTest.LactanciasConLasFilasYElOrdenDeLasVistas"_s};
const ConstructorDeclarado kPreventiva{u"TablaPreventiva"_s, {},
                                       u"ListadosReproduccionTest.PlanPreventivoConLasFilasYElOrdenDeLaVista"_s};
const ConstructorDeclarado kPesajes{
    u"TablaPesajes"_s,
    kCopiaPedida + u", or a farm whose columns convert a value read otherwise than the work table: the history's "
                   "view copied"_s,
    u"ListadosReproduccionTest.HistorialDePesajesDesdeLaMemoriaComoLaCopiaDeLaVista"_s};
const ConstructorDeclarado kPreventivaEjecutada{
    u"TablaPreventivaEjecutada"_s, kCopiaPedida + u", or "_s + kSinVista,
    u"ListadosReproduccionTest.PreventivaEjecutadaComoLaCopiaDeLaVista"_s};

ConstructorDeclarado movimientos(const QString& nombre, const QString& prueba)
{
    ConstructorDeclarado c = kMovimientos;
    c.nombre = nombre;
    c.prueba = prueba;
    return c;
}

// The reproduction, health and fattening pages: names 12 wide, dates 10,
// figures 8, texts 14; the sort and totals kinds follow the listing
// column types of the source's name.
ColumnaDeclarada tipada(const QString& fuente, const QString& cabeza, int ancho)
{
    bool numero = false;
    switch (TipoColumna(fuente)) {
    case kByte: case kEntero: case kLargo: case kMoneda: case kSimple: case kDoble:
        numero = true;
        break;
    default:
        break;
    }
    return col(fuente, cabeza, ancho, numero ? N : C);
}
ColumnaDeclarada rnombre() { return tipada(u"Nombre"_s, u"Nombre"_s, 12); }
ColumnaDeclarada rfecha(const QString& n, const QString& cabeza) { return tipada(n, cabeza, 10); }
ColumnaDeclarada rcifra(const QString& n, const QString& cabeza) { return tipada(n, cabeza, 8); }
ColumnaDeclarada rtexto(const QString& n, const QString& cabeza) { return tipada(n, cabeza, 14); }

}  // namespace

const std::vector<DeclaracionListado>& DeclaracionesListado()
{
    static const std::vector<DeclaracionListado> filas = {
        {.codigo = 1, .familia = Familia::Poblacion,
         .titulo = u"Inventario"_s, .fuente = u"vw_ListInventario"_s, .clave = u"Animal"_s,
         .columnas = inventario(), .grupos = {{7, 10, u"Pesaje"_s}}, .banco = Banco::Listado},
        {.codigo = 2, .banco = Banco::Listado},
        {.codigo = 3, .familia = Familia::Poblacion,
         .titulo = u"Información vigente hembras adultas"_s, .fuente = u"vw_ListVigenteVacas"_s,
         .clave = u"Animal"_s, .columnas = vigenteVacas(),
         .grupos = {{9, 30, u"Ultimo Servicio"_s},
                    {13, 30, u"Ultimo Control Leche"_s, u"Ultimo Control Lechero"_s},
                    {20, 30, u"Cond. Corp"_s}},
         .banco = Banco::Listado},
        {.codigo = 4, .familia = Familia::Poblacion,
         .titulo = u"Información vigente Hembras en Crecimiento"_s, .fuente = u"vw_ListVigenteNovillas"_s,
         .clave = u"Animal"_s, .columnas = vigenteNovillas(),
         .grupos = {{7, 30, u"Ultimo servicio"_s, u"Ultimo Servicio"_s}, {11, 30, u"Ultimo Pesaje"_s}},
         .banco = Banco::Listado},
        {.codigo = 5, .familia = Familia::Poblacion,
         .titulo = u"Información vigente machos"_s, .fuente = u"vw_ListVigenteMachos"_s,
         .clave = u"Animal"_s, .columnas = vigenteMachos(), .grupos = {{6, 30, u"Ultimo Pesaje"_s}},
         .banco = Banco::Listado},
        {.codigo = 6, .familia = Familia::Poblacion,
         .titulo = u"Entradas de animales"_s, .fuente = u"vw_ListEntradas"_s, .clave = u"Animal"_s,
         .columnas = entradas(),
         .constructor = movimientos(u"TablaEntradas"_s, u"Salidas.LasEntradasSonLasDeLaVista"_s),
         .banco = Banco::ConHistoria},
        {.codigo = 7, .familia = Familia::Poblacion,
         .titulo = u"Salidas de animales"_s, .fuente = u"vw_ListSalidas"_s, .clave = u"Animal"_s,
         .columnas = salidas(),
         .constructor = movimientos(u"TablaSalidas"_s, u"Salidas.LaPaginaYLasFilasSonLasDeLaVista"_s),
         .banco = Banco::ConHistoria},
        {.codigo = 8, .familia = Familia::Poblacion,
         .titulo = u"Información hembras en crecimiento vacías"_s, .fuente = u"vw_ListNovillasVacias"_s,
         .clave = u"Animal"_s, .columnas = novillasVacias(),
         .grupos = {{5, 30, u"Ultimo Pesaje"_s}, {5, 30, u"Cond. Corp"_s}, {5, 30, u"Ultimo servicio"_s},
                    {5, 30, u"Ctrl.Repr."_s}},
         .banco = Banco::Listado},
        {.codigo = 9, .familia = Familia::Poblacion,
         .titulo = u"Información Hembras Adultas vacías"_s, .fuente = u"vw_ListVacasVacias"_s,
         .clave = u"Animal"_s, .columnas = vacasVacias(),
         .grupos = {{4, 30, u"Ultimo Pesaje"_s}, {4, 30, u"Cond. Corp"_s}, {4, 30, u"Ultimo Parto"_s},
                    {11, 30, u"Ultimo servicio"_s}, {11, 30, u"Ctrl.Repr."_s}},
         .banco = Banco::Listado},
        {.codigo = 10, .familia = Familia::Reproduccion, .titulo = u"Próximos Calores"_s, .clave = u"Animal"_s,
         .columnas = {rnombre(), rcifra(u"NumUltimoParto"_s, u"Número Parto"_s),
                      rfecha(u"fultcelo"_s, u"Último Celo/Servicio"_s), rfecha(u"Fecha"_s, u"Próximo Celo"_s)},
         .constructor = kProximosCalores, .banco = Banco::Listado, .escritor = u"ListProximosCalores"_s},
        {.codigo = 11, .familia = Familia::Reproduccion,
         .titulo = u"Historial de servicios"_s, .fuente = u"vw_ListServicios"_s, .clave = u"Animal"_s,
         .columnas = {rnombre(), rfecha(u"Fecha"_s, u"Fecha Servicio"_s), rcifra(u"NumServ"_s, u"Número Servicio"_s),
                      rtexto(u"Servicio"_s, u"Tipo Servicio"_s), rtexto(u"Macho"_s, u"Macho"_s),
                      rtexto(u"Empleado"_s, u"Empleado"_s), rtexto(u"Observaciones"_s, u"Observaciones"_s)},
         .banco = Banco::ConHistoria, .escritor = u"ListServicios"_s, .proyeccion = false},
        {.codigo = 12, .familia = Familia::Reproduccion,
         .titulo = u"Hembras para Control Reproductivo"_s, .fuente = u"vw_ListPalpaciones"_s,
         .clave = u"Animal"_s,
         .columnas = {rnombre(), rcifra(u"Edad"_s, u"Edad"_s), rcifra(u"NumUltimoParto"_s, u"Número Parto"_s),
                      rfecha(u"fUltParto"_s, u"Último Parto"_s), rfecha(u"fUltServicio"_s, u"Último Servicio"_s),
                      rcifra(u"DiasPosibleGestacion"_s, u"Días desde Servicio"_s)},
         .banco = Banco::Listado, .escritor = u"ListPalpaciones"_s},
        {.codigo = 13, .familia = Familia::Reproduccion,
         .titulo = u"Información de hembras preñadas"_s, .fuente = u"vw_ListHembrasPreñadas"_s,
         .clave = u"Animal"_s,
         .columnas = {rnombre(), rcifra(u"Edad"_s, u"Edad"_s), rcifra(u"NumUltimoParto"_s, u"Número Parto"_s),
                      rfecha(u"fUltParto"_s, u"Último Parto"_s), rfecha(u"FechaConcepcion"_s, u"Fecha Concepción"_s),
                      rcifra(u"DGestacion"_s, u"Días Gestación"_s), rfecha(u"PartoEsperado"_s, u"Parto Esperado"_s)},
         .banco = Banco::Listado, .escritor = u"HembrasPreñadas"_s},
        {.codigo = 14, .familia = Familia::Reproduccion,
         .titulo = u"Partos ocurridos"_s, .fuente = u"vw_ListPartosOcurridos"_s, .clave = u"Animal"_s,
         .columnas = {rnombre(), rfecha(u"Fecha"_s, u"Fecha Parto"_s), rcifra(u"NumParto"_s, u"Número Parto"_s),
                      rtexto(u"Tipo"_s, u"Tipo Parto"_s), rcifra(u"Prolificidad"_s, u"Crías"_s),
                      rtexto(u"Cria1"_s, u"Cría"_s), rcifra(u"SexoCr"_s, u"Sexo Cría"_s),
                      rcifra(u"PesoCr"_s, u"Peso Cría"_s)},
         .banco = Banco::ConHistoria, .escritor = u"PartosOcurridos"_s, .proyeccion = false},
        {.codigo = 15, .familia = Familia::Reproduccion,
         .titulo = u"Lactancias vigentes"_s, .fuente = u"vw_ListLactVigentes"_s, .clave = u"Animal"_s,
         .columnas = {rnombre(), rcifra(u"NumUltimoParto"_s, u"Número Parto"_s),
                      rfecha(u"fUltParto"_s, u"Fecha Parto"_s), rcifra(u"DiasLactancia"_s, u"Días Lactancia"_s),
                      rfecha(u"UltControl"_s, u"Último Control"_s),
                      rcifra(u"UltLitros"_s, u"Litros Último Control"_s),
                      rcifra(u"AcumuladoLeche"_s, u"Acumulado Lts"_s), rcifra(u"PromAcum"_s, u"Promedio Lts/Día"_s)},
         .constructor = kLactancias, .banco = Banco::Listado, .escritor = u"LactanciasVigentes"_s},
        {.codigo = 16, .familia = Familia::Reproduccion,
         .titulo = u"Lactancias terminadas"_s, .fuente = u"vw_ListLactTerminadas"_s,
         .clave = u"Animal"_s,
         .columnas = {rnombre(), rcifra(u"NumParto"_s, u"Número Parto"_s), rfecha(u"fParto"_s, u"Fecha Parto"_s),
                      rfecha(u"Fecha"_s, u"Fecha Secado"_s), rcifra(u"DiasLactancia"_s, u"Días Lactancia"_s),
                      rcifra(u"AcumuladoLeche"_s, u"Acumulado Lts"_s), rcifra(u"PromAcum"_s, u"Promedio Lts/Día"_s),
                      rcifra(u"Acumulado305"_s, u"Leche 305 Días"_s)},
         .constructor = kLactancias, .banco = Banco::Listado, .escritor = u"LactanciasTerminadas"_s,
         .proyeccion = false},
        {.codigo = 17, .familia = Familia::Reproduccion,
         .titulo = u"Hembras a secar"_s, .fuente = u"vw_ListVacasSecar"_s, .clave = u"Animal"_s,
         .columnas = {rnombre(), rcifra(u"NumUltimoParto"_s, u"Número Parto"_s),
                      rfecha(u"fUltParto"_s, u"Fecha Parto"_s), rcifra(u"DiasLactancia"_s, u"Días Lactancia"_s),
                      rfecha(u"FechaConcepcion"_s, u"Fecha Concepción"_s),
                      rfecha(u"PartoEsperado"_s, u"Parto Esperado"_s), rfecha(u"FechaSecar"_s, u"Fecha Secado"_s)},
         .escritor = u"VacasSecar"_s},
        {.codigo = 18, .familia = Familia::Reproduccion,
         .titulo = u"Animales a Destetar"_s, .fuente = u"vw_ListDestetes"_s, .clave = u"Animal"_s,
         .columnas = {rnombre(), rtexto(u"Sexo"_s, u"Sexo"_s), rfecha(u"Nacimiento"_s, u"Nacimiento"_s),
                      rcifra(u"Edad"_s, u"Edad"_s), rtexto(u"Madre"_s, u"Madre"_s),
                      rcifra(u"Peso"_s, u"Último Peso"_s), rfecha(u"FechaUltimoPesaje"_s, u"Fecha Último Pesaje"_s)},
         .banco = Banco::Listado, .escritor = u"Destetes"_s},
        {.codigo = 19, .familia = Familia::Reproduccion,
         .titulo = u"Ultimo pesaje y/o condición corporal"_s, .fuente = u"vw_ListGanPeso"_s,
         .clave = u"Animal"_s,
         .columnas = {rnombre(), rtexto(u"Sexo"_s, u"Sexo"_s), rcifra(u"Edad"_s, u"Edad"_s),
                      rfecha(u"UltPesaje"_s, u"Fecha Pesaje"_s), rcifra(u"Peso"_s, u"Peso Kg"_s),
                      rcifra(u"GDP"_s, u"Ganancia Diaria Gr"_s), rfecha(u"UltCondicion"_s, u"Fecha Condición"_s),
                      rcifra(u"Condicion"_s, u"Condición Corporal"_s)},
         .banco = Banco::ConHistoria, .escritor = u"ListUltimoPesaje"_s},
        {.codigo = 20, .familia = Familia::Reproduccion,
         .titulo = u"Historial Pesajes y Condiciones Corporales"_s, .clave = u"Animal"_s,
         .columnas = {rnombre(), rtexto(u"Sexo"_s, u"Sexo"_s), rfecha(u"Fecha"_s, u"Fecha"_s),
                      rcifra(u"Peso"_s, u"Peso Kg"_s), rcifra(u"Condicion"_s, u"Condición Corporal"_s),
                      rcifra(u"GDP"_s, u"Ganancia Diaria Gr"_s)},
         .constructor = kPesajes, .banco = Banco::ConHistoria, .escritor = u"Pesajes"_s, .proyeccion = false},
        {.codigo = 21, .familia = Familia::Reproduccion,
         .titulo = u"Medicina preventiva (por aplicar)"_s, .clave = u"Animal"_s,
         .columnas = {rnombre(), rcifra(u"Edad"_s, u"Edad"_s), rtexto(u"Sexo"_s, u"Sexo"_s),
                      rtexto(u"Categoria"_s, u"Categoría"_s), rcifra(u"NProxParto"_s, u"Próximo Parto"_s),
                      rfecha(u"PartoEsperadoPalpacion"_s, u"Parto Esperado"_s),
                      rtexto(u"DescripcionTratamiento"_s, u"Tratamiento"_s),
                      rfecha(u"FechaAplica"_s, u"Fecha Aplicación"_s), rtexto(u"Por"_s, u"Según"_s),
                      rcifra(u"Dias"_s, u"Días/Meses"_s)},
         .constructor = kPreventiva, .banco = Banco::Listado, .escritor = u"PreventivaAplicar"_s, .proyeccion = false},
        // 22 and 23 show the period's treatments: their source is the
        // period's view, not the whole record's (vw_ListPreventEjecutado,
        // vw_ListCurativa) the animal's history reads.
        {.codigo = 22, .familia = Familia::Reproduccion,
         .titulo = u"Medicina preventiva (ejecutado)"_s, .fuente = u"vw_ListPreventEjecutadoPeriodo"_s,
         .clave = u"Animal"_s,
         .columnas = {rnombre(), rfecha(u"fPrevent"_s, u"Fecha"_s), rtexto(u"Tratamiento"_s, u"Tratamiento"_s),
                      rcifra(u"Valor"_s, u"Valor"_s)},
         .constructor = kPreventivaEjecutada, .banco = Banco::ConHistoria, .escritor = u"PreventivaEjecutado"_s,
         .proyeccion = false},
        {.codigo = 23, .familia = Familia::Reproduccion,
         .titulo = u"Tratamientos clínicos"_s, .fuente = u"vw_ListCurativaPeriodo"_s,
         .clave = u"Animal"_s,
         .columnas = {rnombre(), rfecha(u"fCurativa"_s, u"Fecha"_s), rtexto(u"Diagnostico"_s, u"Diagnóstico"_s),
                      rtexto(u"Tratamiento"_s, u"Tratamiento"_s), rcifra(u"Valor"_s, u"Valor"_s)},
         .banco = Banco::ConHistoria, .escritor = u"CasosClinicos"_s, .proyeccion = false},
        {.codigo = 24, .familia = Familia::Reproduccion,
         .titulo = u"Prueba de mastitis"_s, .fuente = u"vw_ListPruebaMastitis"_s, .clave = u"Animal"_s,
         .columnas = {rnombre(), rfecha(u"Fecha"_s, u"Fecha"_s), rcifra(u"Izquierdo"_s, u"Izquierdo"_s),
                      rcifra(u"Derecho"_s, u"Derecho"_s), rcifra(u"MastitisTotal"_s, u"Total Mastitis"_s)},
         .banco = Banco::Listado, .escritor = u"Mastitis"_s, .proyeccion = false},
        {.codigo = 25, .fuente = u"vw_ListLaboresPotreros"_s,
         .constructor = {u"TablaLabores"_s, kSinVista + u"; a copy with placeholders: the view copied"_s,
                         u"ListadosCampo.LaboresFiltradasEnOrden"_s}, .banco = Banco::Listado},
        {.codigo = 26, .banco = Banco::Listado},
        {.codigo = 27, .fuente = u"vw_ListSuplementacion"_s,
         .constructor = {u"TablaSuplementacion"_s,
                         u"a file without the view or the three indexes its reads go by: the view copied"_s,
                         u"ListadosCampo.SuplementacionComoLaVista"_s},
         .banco = Banco::Listado},
        {.codigo = 28, .fuente = u"vw_ListIngresos"_s},
        {.codigo = 29, .fuente = u"vw_ListEgresos"_s},
        {.codigo = 30, .fuente = u"vw_ListValorInventario"_s},
        {.codigo = 31, .fuente = u"vw_ListEntradasKardex"_s},
        {.codigo = 32, .fuente = u"vw_ListSalidasKardex"_s},
        {.codigo = 34, .familia = Familia::Reproduccion, .titulo = u"Calendario de eventos"_s, .clave = u"Animal"_s,
         .columnas = {rnombre(), rtexto(u"NombreEvento"_s, u"Evento"_s), rfecha(u"Fecha"_s, u"Fecha"_s)},
         .constructor = kCalendario, .banco = Banco::Listado, .escritor = u"CalendarioEventos"_s},
        {.codigo = 35},
        {.codigo = 36, .fuente = u"vw_PesosAjustados"_s, .constructor = kPesosAjustados, .banco = Banco::Listado},
        {.codigo = 37, .fuente = u"vw_ListValRelativoVacas"_s, .banco = Banco::Listado},
        {.codigo = 39, .familia = Familia::Poblacion,
         .titulo = u"Transferencias Entrantes"_s, .fuente = u"vw_ListTransfEntradas"_s,
         .clave = u"Animal"_s, .columnas = transfEntradas(), .constructor = kTraslados, .banco = Banco::ConHistoria},
        {.codigo = 40, .familia = Familia::Poblacion,
         .titulo = u"Transferencias Salientes"_s, .fuente = u"vw_ListTransfSalidas"_s,
         .clave = u"Animal"_s, .columnas = transfSalidas(), .constructor = kTraslados, .banco = Banco::ConHistoria},
        {.codigo = 41, .familia = Familia::Poblacion,
         .titulo = u"Inventario de Animales Presentes y No Presentes"_s, .fuente = u"vw_InventarioPyNP"_s,
         .clave = u"Animal"_s, .columnas = presentesNoPresentes(),
         .constructor = {u"TablaInventarioPyNP"_s, kCopiaPedida + u": the view copied"_s,
                         u"InventarioPyNP.LaPaginaYLasFilasSonLasDeLaVista"_s},
         .banco = Banco::Listado},
        {.codigo = 46, .familia = Familia::Reproduccion,
         .titulo = u"Abortos"_s, .fuente = u"vw_AbortosAnimales"_s, .clave = u"Animal"_s,
         .columnas = {rnombre(), rfecha(u"Fecha"_s, u"Fecha"_s), rtexto(u"EdadFeto"_s, u"Edad Feto"_s),
                      rtexto(u"Sexo"_s, u"Sexo Feto"_s), rtexto(u"Observaciones"_s, u"Observaciones"_s)},
         .banco = Banco::ConHistoria, .escritor = u"ListAbortos"_s, .proyeccion = false},
        {.codigo = 47, .familia = Familia::Reproduccion,
         .titulo = u"Destetes"_s, .fuente = u"vw_Destetes"_s, .clave = u"Animal"_s,
         .columnas = {rnombre(), rtexto(u"Sexo"_s, u"Sexo"_s), rfecha(u"Fecha"_s, u"Fecha Destete"_s),
                      rcifra(u"Edad"_s, u"Edad"_s), rtexto(u"Tipo"_s, u"Tipo Destete"_s),
                      rcifra(u"Peso"_s, u"Peso Kg"_s)},
         .banco = Banco::ConHistoria, .escritor = u"ListDestetes"_s, .proyeccion = false},
        {.codigo = 49, .fuente = u"vw_MonitorGraficoReproduccion"_s, .banco = Banco::Grafico},
        {.codigo = 50, .fuente = u"vw_MonitorGraficoProduccion"_s, .banco = Banco::Grafico},
        {.codigo = 51, .fuente = u"vw_MonitorGraficoPoblacion"_s, .banco = Banco::Grafico},
        {.codigo = 53, .fuente = u"vw_ListMonitorPeso"_s, .banco = Banco::Grafico},
        {.codigo = 59},
        {.codigo = 60},
        {.codigo = 61, .fuente = u"vw_SeleccionIlvoParaRegistro"_s},
        {.codigo = 62, .familia = Familia::Reproduccion,
         .titulo = u"Ultima Esquila"_s, .fuente = u"vw_ListUltimaEsquila"_s, .clave = u"Animal"_s,
         .columnas = {rnombre(), rtexto(u"Sexo"_s, u"Sexo"_s), rcifra(u"Edad"_s, u"Edad"_s),
                      rfecha(u"FechaUltimaEsquila"_s, u"Fecha Esquila"_s), rcifra(u"UltimaEsquila"_s, u"Lana Kg"_s)},
         .banco = Banco::Listado, .escritor = u"ListUltimaEsquila"_s},
        {.codigo = 63, .familia = Familia::Reproduccion,
         .titulo = u"Ultimo medición ultrasonido"_s, .fuente = u"vw_ListMedicionUltrasonido"_s,
         .clave = u"Animal"_s,
         .columnas = {rnombre(), rtexto(u"Sexo"_s, u"Sexo"_s), rcifra(u"Edad"_s, u"Edad"_s),
                      rfecha(u"Fecha"_s, u"Fecha"_s), rcifra(u"Peso"_s, u"Peso Kg"_s),
                      rcifra(u"UltimaAreaLomo"_s, u"Área Lomo"_s), rcifra(u"UltimaProfundidad"_s, u"Profundidad"_s),
                      rtexto(u"Cobertura"_s, u"Cobertura"_s), rtexto(u"Marmoleo"_s, u"Marmoleo"_s)},
         .banco = Banco::Listado, .escritor = u"ListUltimaMedicionUltrasonido"_s},
        {.codigo = 64, .fuente = u"vw_ListTomaMuestras"_s},
        {.codigo = 66, .familia = Familia::Reproduccion,
         .titulo = u"Controles Reproductivos Realizados"_s, .fuente = u"vw_ListPalpado"_s,
         .clave = u"Animal"_s,
         .columnas = {rnombre(), rfecha(u"Fecha"_s, u"Fecha"_s), rcifra(u"DiasGestacion"_s, u"Días Gestación"_s),
                      rtexto(u"Hallazgo"_s, u"Hallazgo"_s), rtexto(u"Tratamiento"_s, u"Tratamiento"_s)},
         .banco = Banco::ConHistoria, .escritor = u"ListPalpado"_s},
        {.codigo = 67, .fuente = u"vw_PesosAjustados"_s, .constructor = kPesosAjustados, .banco = Banco::Listado},
        {.codigo = 68, .fuente = u"vw_ListLactTerminadasHeredabilidad"_s, .banco = Banco::Listado},
        {.codigo = 69},
        {.codigo = 71, .fuente = u"vw_ListVigenteVacas"_s, .banco = Banco::Listado},
        {.codigo = 75, .fuente = u"vw_MonitorGraficoMastitis"_s, .banco = Banco::Grafico},
        {.codigo = 77, .fuente = u"vw_ListLluvias"_s, .constructor = kAnalisis, .banco = Banco::Listado},
        {.codigo = 78, .fuente = u"vw_ListVideoData"_s},
        // Its heads are the view's column names, those the milk-market filter keeps.
        {.codigo = 79, .familia = Familia::Poblacion, .titulo = u"Mercado Leche"_s, .fuente = u"vw_MercadoLeche"_s},
        {.codigo = 80, .familia = Familia::Poblacion,
         .titulo = u"Inventario"_s, .fuente = u"vw_ListInventarioVisible"_s, .clave = u"Animal"_s,
         .columnas = inventario(), .grupos = {{7, 10, u"Pesaje"_s}}},
        {.codigo = 83, .familia = Familia::Reproduccion,
         .titulo = u"Engorde Salida de Animales"_s, .fuente = u"vw_ListSalidaEngorde"_s,
         .clave = u"Animal"_s,
         .columnas = {rnombre(), rtexto(u"Sexo"_s, u"Sexo"_s), rfecha(u"FechaEntrada"_s, u"Fecha Entrada"_s),
                      rcifra(u"PesoEntrada"_s, u"Peso Entrada"_s), rfecha(u"FechaSalida"_s, u"Fecha Salida"_s),
                      rcifra(u"Peso"_s, u"Peso Salida"_s), rcifra(u"DiasPermanencia"_s, u"Días Permanencia"_s),
                      rcifra(u"GanEntSal"_s, u"Ganancia Diaria Gr"_s)},
         .banco = Banco::Listado, .escritor = u"ListSalidaEngorde"_s, .proyeccion = false},
        {.codigo = 84, .familia = Familia::Reproduccion,
         .titulo = u"Engorde Seguimiento Animales"_s, .fuente = u"vw_ListSeguimientoEngorde"_s,
         .clave = u"Animal"_s,
         .columnas = {rnombre(), rtexto(u"Sexo"_s, u"Sexo"_s), rcifra(u"Edad"_s, u"Edad"_s),
                      rfecha(u"FechaEntrada"_s, u"Fecha Entrada"_s), rcifra(u"PesoEntrada"_s, u"Peso Entrada"_s),
                      rfecha(u"UltPesaje"_s, u"Último Pesaje"_s), rcifra(u"Peso"_s, u"Último Peso"_s),
                      rcifra(u"DiasPermanencia"_s, u"Días Permanencia"_s),
                      rcifra(u"GanEntSal"_s, u"Ganancia Diaria Gr"_s)},
         .banco = Banco::Listado, .escritor = u"SeguimientoEngorde"_s},
        {.codigo = 85, .fuente = u"vw_ListValDepActFijoBio"_s},
        {.codigo = 86, .fuente = u"vw_ListSalidaActFijBio"_s},
        {.codigo = 87, .fuente = u"vw_ListEntradaActFijBio"_s},
        {.codigo = 88, .fuente = u"vw_ListCapActFijBio"_s},
        {.codigo = 89, .fuente = u"vw_ListSalidaActFijBioEngorde"_s},
        {.codigo = 90, .fuente = u"vw_ListEntradaActFijBioEngorde"_s},
        {.codigo = 93, .fuente = u"vw_ListResultadoPreinspeccion"_s},
        {.codigo = 94, .fuente = u"vw_ListResultadoPostinspeccion"_s},
        {.codigo = 95, .familia = Familia::Reproduccion,
         .titulo = u"Hembras vistas en celo"_s, .fuente = u"vw_ListHembrasVistasCelo"_s,
         .clave = u"Animal"_s,
         .columnas = {rnombre(), rfecha(u"Fecha"_s, u"Fecha Celo"_s), rcifra(u"NumUltimoParto"_s, u"Número Parto"_s),
                      rtexto(u"Observaciones"_s, u"Observaciones"_s)},
         .banco = Banco::Listado, .escritor = u"ListHembrasVistasCelo"_s, .proyeccion = false},
        {.codigo = 96, .fuente = u"vw_ListBromatologico"_s, .constructor = kAnalisis, .banco = Banco::Listado},
        {.codigo = 97, .fuente = u"vw_ListDepreciacionPeriodo"_s},
        {.codigo = 98, .fuente = u"vw_ListDepreciacionVida"_s},
        {.codigo = 99, .fuente = u"vw_ListInventarioRegistro"_s},
        {.codigo = 101, .fuente = u"vw_ListGeoPosicionAnimal"_s},
        {.codigo = 102, .fuente = u"vw_ListMinerales"_s, .constructor = kAnalisis, .banco = Banco::Listado},
        {.codigo = 103, .fuente = u"vw_ListAforo"_s, .constructor = kAnalisis, .banco = Banco::Listado},
        {.codigo = 104, .fuente = u"vw_ListCarbono"_s, .constructor = kAnalisis, .banco = Banco::Listado},
        {.codigo = 105, .fuente = u"vw_ListInventarioDummy"_s},
        {.codigo = 110, .fuente = u"vw_ListDiferenciasInvPot"_s, .banco = Banco::Listado},
    };
    return filas;
}

const DeclaracionListado* DeclaracionDe(int codigo)
{
    static const QHash<int, const DeclaracionListado*> porCodigo = [] {
        QHash<int, const DeclaracionListado*> r;
        for (const DeclaracionListado& d : DeclaracionesListado())
            r.insert(d.codigo, &d);
        return r;
    }();
    return porCodigo.value(codigo);
}

std::vector<int> CodigosDeFamilia(Familia familia)
{
    std::vector<int> r;
    for (const DeclaracionListado& d : DeclaracionesListado())
        if (d.familia == familia)
            r.push_back(d.codigo);
    return r;
}

QStringList ColumnasDeclaradas(const DeclaracionListado& d)
{
    if (d.columnas.empty())
        return {};
    QStringList r{d.clave};
    for (const ColumnaDeclarada& c : d.columnas)
        r << c.nombre();
    return r;
}

std::vector<ColumnaListado> ColumnasDePagina(const DeclaracionListado& d)
{
    std::vector<ColumnaListado> r;
    r.reserve(d.columnas.size());
    for (const ColumnaDeclarada& c : d.columnas)
        r.push_back(c.pagina);
    return r;
}

std::vector<GrupoListado> GruposDePagina(const DeclaracionListado& d)
{
    std::vector<GrupoListado> r;
    for (const GrupoDeclarado& g : d.grupos) {
        qsizetype columnas = 0;
        for (const ColumnaDeclarada& c : d.columnas)
            columnas += c.pagina.grupo == g.texto ? 1 : 0;
        const auto cabeza = [&](const QString& texto) {
            return u"<TH  width='%1%' colspan='%2'>%3</TH>"_s.arg(g.ancho).arg(columnas).arg(texto);
        };
        r.push_back({g.despuesDe, cabeza(g.texto), g.textoTotal.isEmpty() ? QString() : cabeza(g.textoTotal)});
    }
    return r;
}

QString TituloDePagina(const DeclaracionListado& d) { return u"<H2>%1</H2>"_s.arg(d.titulo); }

}  // namespace basListados::camino
