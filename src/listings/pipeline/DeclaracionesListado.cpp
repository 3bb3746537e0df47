#include "listings/pipeline/DeclaracionesListado.h"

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

const ConstructorDeclarado kTraslados{
    u"TablaTraslados"_s,
    u"a cell the copy must count (a placeholder) or an animal whose breed or category the engine's pass gives"_s,
    u"TrasladosPotrero.LasFilasYSuOrdenSonLosDeLaVista"_s};
const ConstructorDeclarado kPesosAjustados{u"TablaPesosAjustados"_s, {},
                                           u"PesosAjustadosTest.LosPesosElegidosEnMemoriaDanLasFilasDeLaVista"_s};
const ConstructorDeclarado kAnalisis{u"TablaAnalisis"_s, {}, u"ListadosCampo.AnalisisComoLaVista"_s};

}  // namespace

const std::vector<DeclaracionListado>& DeclaracionesListado()
{
    static const std::vector<DeclaracionListado> filas = {
        {.codigo = 1, .titulo = u"Inventario"_s, .fuente = u"vw_ListInventario"_s, .clave = u"Animal"_s,
         .columnas = inventario(), .grupos = {{7, 10, u"Pesaje"_s}}, .banco = Banco::Listado},
        {.codigo = 2, .banco = Banco::Listado},
        {.codigo = 3, .titulo = u"Información vigente hembras adultas"_s, .fuente = u"vw_ListVigenteVacas"_s,
         .clave = u"Animal"_s, .columnas = vigenteVacas(),
         .grupos = {{9, 30, u"Ultimo Servicio"_s},
                    {13, 30, u"Ultimo Control Leche"_s, u"Ultimo Control Lechero"_s},
                    {20, 30, u"Cond. Corp"_s}},
         .banco = Banco::Listado},
        {.codigo = 4, .titulo = u"Información vigente Hembras en Crecimiento"_s, .fuente = u"vw_ListVigenteNovillas"_s,
         .clave = u"Animal"_s, .columnas = vigenteNovillas(),
         .grupos = {{7, 30, u"Ultimo servicio"_s, u"Ultimo Servicio"_s}, {11, 30, u"Ultimo Pesaje"_s}},
         .banco = Banco::Listado},
        {.codigo = 5, .titulo = u"Información vigente machos"_s, .fuente = u"vw_ListVigenteMachos"_s,
         .clave = u"Animal"_s, .columnas = vigenteMachos(), .grupos = {{6, 30, u"Ultimo Pesaje"_s}},
         .banco = Banco::Listado},
        {.codigo = 6, .titulo = u"Entradas de animales"_s, .fuente = u"vw_ListEntradas"_s, .clave = u"Animal"_s,
         .columnas = entradas(),
         .constructor = {u"TablaEntradas"_s, {}, u"Salidas.LasEntradasSonLasDeLaVista"_s},
         .banco = Banco::ConHistoria},
        {.codigo = 7, .titulo = u"Salidas de animales"_s, .fuente = u"vw_ListSalidas"_s, .clave = u"Animal"_s,
         .columnas = salidas(),
         .constructor = {u"TablaSalidas"_s, {}, u"Salidas.LaPaginaYLasFilasSonLasDeLaVista"_s},
         .banco = Banco::ConHistoria},
        {.codigo = 8, .titulo = u"Información hembras en crecimiento vacías"_s, .fuente = u"vw_ListNovillasVacias"_s,
         .clave = u"Animal"_s, .columnas = novillasVacias(),
         .grupos = {{5, 30, u"Ultimo Pesaje"_s}, {5, 30, u"Cond. Corp"_s}, {5, 30, u"Ultimo servicio"_s},
                    {5, 30, u"Ctrl.Repr."_s}},
         .banco = Banco::Listado},
        {.codigo = 9, .titulo = u"Información Hembras Adultas vacías"_s, .fuente = u"vw_ListVacasVacias"_s,
         .clave = u"Animal"_s, .columnas = vacasVacias(),
         .grupos = {{4, 30, u"Ultimo Pesaje"_s}, {4, 30, u"Cond. Corp"_s}, {4, 30, u"Ultimo Parto"_s},
                    {11, 30, u"Ultimo servicio"_s}, {11, 30, u"Ctrl.Repr."_s}},
         .banco = Banco::Listado},
        {.codigo = 10, .constructor = {u"TablaProximosCalores"_s, {}, {}}, .banco = Banco::Listado},
        {.codigo = 11, .fuente = u"vw_ListServicios"_s, .banco = Banco::ConHistoria},
        {.codigo = 12, .fuente = u"vw_ListPalpaciones"_s, .banco = Banco::Listado},
        {.codigo = 13, .fuente = u"vw_ListHembrasPreñadas"_s, .banco = Banco::Listado},
        {.codigo = 14, .fuente = u"vw_ListPartosOcurridos"_s, .banco = Banco::ConHistoria},
        {.codigo = 15, .fuente = u"vw_ListLactVigentes"_s, .constructor = {u"TablaLactancias"_s, {}, {}},
         .banco = Banco::Listado},
        {.codigo = 16, .fuente = u"vw_ListLactTerminadas"_s, .constructor = {u"TablaLactancias"_s, {}, {}},
         .banco = Banco::Listado},
        {.codigo = 17, .fuente = u"vw_ListVacasSecar"_s},
        {.codigo = 18, .fuente = u"vw_ListDestetes"_s, .banco = Banco::Listado},
        {.codigo = 19, .fuente = u"vw_ListGanPeso"_s, .banco = Banco::ConHistoria},
        {.codigo = 20, .constructor = {u"TablaPesajes"_s, {}, {}}, .banco = Banco::ConHistoria},
        {.codigo = 21, .constructor = {u"TablaPreventiva"_s, {}, {}}, .banco = Banco::Listado},
        {.codigo = 22, .fuente = u"vw_ListPreventEjecutado"_s,
         .constructor = {u"TablaPreventivaEjecutada"_s, {},
                         u"ListadosReproduccionTest.PreventivaEjecutadaComoLaCopiaDeLaVista"_s},
         .banco = Banco::ConHistoria},
        {.codigo = 23, .fuente = u"vw_ListCurativa"_s, .constructor = {u"GeneraTabla(vw_ListCurativaPeriodo)"_s, {}, {}},
         .banco = Banco::ConHistoria},
        {.codigo = 24, .fuente = u"vw_ListPruebaMastitis"_s, .banco = Banco::Listado},
        {.codigo = 25, .fuente = u"vw_ListLaboresPotreros"_s,
         .constructor = {u"TablaLabores"_s, {}, u"ListadosCampo.LaboresFiltradasEnOrden"_s}, .banco = Banco::Listado},
        {.codigo = 26, .banco = Banco::Listado},
        {.codigo = 27, .fuente = u"vw_ListSuplementacion"_s,
         .constructor = {u"TablaSuplementacion"_s, {}, u"ListadosCampo.SuplementacionComoLaVista"_s},
         .banco = Banco::Listado},
        {.codigo = 28, .fuente = u"vw_ListIngresos"_s},
        {.codigo = 29, .fuente = u"vw_ListEgresos"_s},
        {.codigo = 30, .fuente = u"vw_ListValorInventario"_s},
        {.codigo = 31, .fuente = u"vw_ListEntradasKardex"_s},
        {.codigo = 32, .fuente = u"vw_ListSalidasKardex"_s},
        {.codigo = 34, .constructor = {u"TablaCalendario"_s, {}, {}}, .banco = Banco::Listado},
        {.codigo = 35},
        {.codigo = 36, .fuente = u"vw_PesosAjustados"_s, .constructor = kPesosAjustados, .banco = Banco::Listado},
        {.codigo = 37, .fuente = u"vw_ListValRelativoVacas"_s, .banco = Banco::Listado},
        {.codigo = 39, .titulo = u"Transferencias Entrantes"_s, .fuente = u"vw_ListTransfEntradas"_s,
         .clave = u"Animal"_s, .columnas = transfEntradas(), .constructor = kTraslados, .banco = Banco::ConHistoria},
        {.codigo = 40, .titulo = u"Transferencias Salientes"_s, .fuente = u"vw_ListTransfSalidas"_s,
         .clave = u"Animal"_s, .columnas = transfSalidas(), .constructor = kTraslados, .banco = Banco::ConHistoria},
        {.codigo = 41, .titulo = u"Inventario de Animales Presentes y No Presentes"_s, .fuente = u"vw_InventarioPyNP"_s,
         .clave = u"Animal"_s, .columnas = presentesNoPresentes(),
         .constructor = {u"TablaInventarioPyNP"_s, {}, u"InventarioPyNP.LaPaginaYLasFilasSonLasDeLaVista"_s},
         .banco = Banco::Listado},
        {.codigo = 46, .fuente = u"vw_AbortosAnimales"_s, .banco = Banco::ConHistoria},
        {.codigo = 47, .fuente = u"vw_Destetes"_s, .banco = Banco::ConHistoria},
        {.codigo = 49, .fuente = u"vw_MonitorGraficoReproduccion"_s, .banco = Banco::Grafico},
        {.codigo = 50, .fuente = u"vw_MonitorGraficoProduccion"_s, .banco = Banco::Grafico},
        {.codigo = 51, .fuente = u"vw_MonitorGraficoPoblacion"_s, .banco = Banco::Grafico},
        {.codigo = 53, .fuente = u"vw_ListMonitorPeso"_s, .banco = Banco::Grafico},
        {.codigo = 59},
        {.codigo = 60},
        {.codigo = 61, .fuente = u"vw_SeleccionIlvoParaRegistro"_s},
        {.codigo = 62, .fuente = u"vw_ListUltimaEsquila"_s, .banco = Banco::Listado},
        {.codigo = 63, .fuente = u"vw_ListMedicionUltrasonido"_s, .banco = Banco::Listado},
        {.codigo = 64, .fuente = u"vw_ListTomaMuestras"_s},
        {.codigo = 66, .fuente = u"vw_ListPalpado"_s, .banco = Banco::ConHistoria},
        {.codigo = 67, .fuente = u"vw_PesosAjustados"_s, .constructor = kPesosAjustados, .banco = Banco::Listado},
        {.codigo = 68, .fuente = u"vw_ListLactTerminadasHeredabilidad"_s, .banco = Banco::Listado},
        {.codigo = 69},
        {.codigo = 71, .fuente = u"vw_ListVigenteVacas"_s, .banco = Banco::Listado},
        {.codigo = 75, .fuente = u"vw_MonitorGraficoMastitis"_s, .banco = Banco::Grafico},
        {.codigo = 77, .fuente = u"vw_ListLluvias"_s, .constructor = kAnalisis, .banco = Banco::Listado},
        {.codigo = 78, .fuente = u"vw_ListVideoData"_s},
        // Its heads are the view's column names, those the milk-market filter keeps.
        {.codigo = 79, .titulo = u"Mercado Leche"_s, .fuente = u"vw_MercadoLeche"_s},
        {.codigo = 80, .titulo = u"Inventario"_s, .fuente = u"vw_ListInventarioVisible"_s, .clave = u"Animal"_s,
         .columnas = inventario(), .grupos = {{7, 10, u"Pesaje"_s}}},
        {.codigo = 83, .fuente = u"vw_ListSalidaEngorde"_s, .banco = Banco::Listado},
        {.codigo = 84, .fuente = u"vw_ListSeguimientoEngorde"_s, .banco = Banco::Listado},
        {.codigo = 85, .fuente = u"vw_ListValDepActFijoBio"_s},
        {.codigo = 86, .fuente = u"vw_ListSalidaActFijBio"_s},
        {.codigo = 87, .fuente = u"vw_ListEntradaActFijBio"_s},
        {.codigo = 88, .fuente = u"vw_ListCapActFijBio"_s},
        {.codigo = 89, .fuente = u"vw_ListSalidaActFijBioEngorde"_s},
        {.codigo = 90, .fuente = u"vw_ListEntradaActFijBioEngorde"_s},
        {.codigo = 93, .fuente = u"vw_ListResultadoPreinspeccion"_s},
        {.codigo = 94, .fuente = u"vw_ListResultadoPostinspeccion"_s},
        {.codigo = 95, .fuente = u"vw_ListHembrasVistasCelo"_s, .banco = Banco::Listado},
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
