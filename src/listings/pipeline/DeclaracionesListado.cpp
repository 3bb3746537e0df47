/*
 * Holds one table with a row per listing code, giving its title, source, key, columns, group heads
 * and row builder, and answers questions about it. Small helpers above the table build the column
 * lists, so pages with like heads share widths and kinds. The table is made on the first call of
 * DeclaracionesListado and never changes; DeclaracionDe and CodigosDeFamilia search it, and the
 * remaining functions turn one row into column names, page columns, group heads or a title. The
 * helpers use string constants built at start-up in the order written, so the table must first be
 * asked for after that.
 */
#include "listings/pipeline/DeclaracionesListado.h"

#include "listings/columns/TiposColumna.h"
#include "listings/pages/CeldasListado.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace basListados::inline camino {

namespace {

// The kind of a text column, the same word for sorting and for totals; suplementacion also writes
// it by hand in a finished head, as tipoDato='Cadena'.
const QString C = u"Cadena"_s;
// The kind of a figure when sorting, in lower case. As a totals kind it is a different text from
// the "Numero" that col gives by default, and QString's comparison tells the two apart.
const QString N = u"numero"_s;

// A column of a page with sortable heads whose totals head repeats its data
// head; the totals kind follows the sort's unless given.
ColumnaDeclarada col(const QString& fuente, const QString& cabeza, int ancho, const QString& orden,
                     const QString& grupo = {}, const QString& tipoTotal = {})
{
    // The totals head's text and width are left at their defaults here; the longer form below is
    // the one that sets them.
    ColumnaDeclarada c;
    c.fuente = fuente;
    c.pagina.cabeza = cabeza;
    c.pagina.ancho = ancho;
    c.pagina.orden = orden;
    c.pagina.grupo = grupo;
    // With no kind given, a column sorted by N gets "Numero" and one sorted otherwise gets
    // "Cadena". A kind that is given stays as it is: Kg in vigenteMachos passes N and so gets
    // "numero", while Kg in inventario passes none and gets "Numero".
    c.pagina.tipoTotal = tipoTotal.isEmpty() ? (orden == N ? u"Numero"_s : C) : tipoTotal;
    return c;
}

// The same with a totals head of its own.
ColumnaDeclarada col(const QString& fuente, const QString& cabeza, int ancho, const QString& orden,
                     const QString& grupo, const QString& cabezaTotal, int anchoTotal, const QString& tipoTotal)
{
    // The number of arguments picks the form, and the sixth changes its meaning with it: with six
    // arguments it is the totals kind, with eight it is the totals head's text. Edad in
    // vigenteVacas passes six and sets only a kind; Litros passes eight and sets a head, its width
    // and a kind.
    ColumnaDeclarada c = col(fuente, cabeza, ancho, orden, grupo, tipoTotal);
    c.pagina.cabezaTotal = cabezaTotal;
    c.pagina.anchoTotal = anchoTotal;
    return c;
}

// A column of a page with plain heads.
ColumnaDeclarada plano(const QString& fuente, const QString& cabeza, int ancho, const QString& cabezaTotal = {},
                       int anchoTotal = 0)
{
    // No sort kind, totals kind or group is set, so these columns keep what ColumnaListado starts
    // with. The totals head can be given a width without a text, as the corral columns of the
    // transfers do (10 wide over the data, 8 in the totals).
    ColumnaDeclarada c;
    c.fuente = fuente;
    c.pagina.cabeza = cabeza;
    c.pagina.ancho = ancho;
    c.pagina.cabezaTotal = cabezaTotal;
    c.pagina.anchoTotal = anchoTotal;
    return c;
}

// Takes the column by value and hands back the changed copy, so it can be wrapped round a col call
// inside a list. The attribute is markup and brings its own leading blank, as in " title='Lactante
// o Seca'".
ColumnaDeclarada conAtributo(ColumnaDeclarada c, const QString& atributo)
{
    c.pagina.atributo = atributo;
    return c;
}

// Gives the column a finished totals head, a whole TH element with its own width and attributes.
// The markup is kept as given: the column's other totals members are not worked into it, so a
// changed width has to be changed in the text too.
ColumnaDeclarada conTotalPlano(ColumnaDeclarada c, const QString& total)
{
    c.pagina.totalPlano = total;
    return c;
}

// Columns of listings 1 and 80, which read different views, so a change here shows on both. There
// are eleven, and both rows place the Pesaje group with the number 7, the zero-based position of
// Color, the last column before UltPesaje and Kg. A column put in or taken out before the group
// moves that number.
std::vector<ColumnaDeclarada> inventario()
{
    // Must equal the group's text in the table letter for letter: GruposDePagina counts the
    // columns by this text, two of them here.
    const QString P = u"Pesaje"_s;
    return {col(u"Nombre"_s, u"Nombre"_s, 10, C),       col(u"Madre"_s, u"Madre"_s, 6, C),
            col(u"Padre"_s, u"Padre"_s, 6, C),          col(u"Raza"_s, u"Raza(%)"_s, 10, C),
            col(u"TipoParto"_s, u"Tipo Parto"_s, 10, C), col(u"Edad"_s, u"Edad"_s, 13, N),
            col(u"Sexo"_s, u"Sexo"_s, 6, C),            col(u"Color"_s, u"Color"_s, 10, C),
            col(u"UltPesaje"_s, u"Fecha"_s, 10, C, P),  col(u"Kg"_s, u"kg."_s, 6, N, P),
            col(u"Categoria"_s, u"Categoría"_s, 21, C)};
}

// Columns of listings 3 and 71, both over vw_ListVigenteVacas, so a change here shows on both
// pages. The 21 columns hold three groups, and gruposVigenteVacas has to be kept in step with
// them.
std::vector<ColumnaDeclarada> vigenteVacas()
{
    // Matched by equality with the texts in gruposVigenteVacas. In the order S, L, K they cover
    // three, five and two columns.
    const QString S = u"Ultimo Servicio"_s, L = u"Ultimo Control Leche"_s, K = u"Cond. Corp"_s;
    // Columns whose data head and totals head differ use the eight-argument col. Nombre is 15 wide
    // over the data and 10 over the totals; LitrosAcumulados reads "Acum" under its group but
    // "Lts_Acum" in the totals, where the text has to say more.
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

// Kept apart from the table because two of its rows, 3 and 71, use these groups along with the
// columns of vigenteVacas.
std::vector<GrupoDeclarado> gruposVigenteVacas()
{
    // The first number is the zero-based position of the column the group follows: 9 is
    // DiasAbiertos, just before the three service columns, and 13 is PartoEsperado, just before
    // the milk control. The second is the width in percent. The milk group has a fourth member, so
    // its totals head reads "Ultimo Control Lechero", while its five columns are still counted by
    // "Ultimo Control Leche".
    return {{9, 30, u"Ultimo Servicio"_s},
            {13, 30, u"Ultimo Control Leche"_s, u"Ultimo Control Lechero"_s},
            {20, 30, u"Cond. Corp"_s}};
}

// Columns of listing 4, sixteen in all. The service group follows DiasAbiertos (position 7) and
// the weighing group follows PartoEsperado (position 11), the numbers that its row in the table
// gives.
std::vector<ColumnaDeclarada> vigenteNovillas()
{
    // The small s of "servicio" is part of the match: the row declares the group by this text and
    // uses "Ultimo Servicio" for the totals head only. With the capital here, that group would be
    // counted as 0 columns.
    const QString S = u"Ultimo servicio"_s, P = u"Ultimo Pesaje"_s;
    // NumServicio carries its totals head as finished markup, so its 6 percent stands twice, once
    // as the column's width and once inside that text; a new width has to go into both.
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

// Columns of listing 5. The last four share the weighing group, which the row places after
// position 6, Edad. The figures pass N as totals kind, which gives "numero" and not col's default
// "Numero".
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

// Columns of listing 6, without groups. EdadEntrada and Categoria use the long form of col because
// their totals heads read "Edad" and "Categoría" where the data heads read "Edad Entrada" and
// "Categ.Fin.Int."; their widths, 12 and 15, are the same in both heads.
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

// Columns of listing 7, the leaving side of what entradas shows. No column has a group, so the
// weighing's date needs its full head, "Fecha Ult_Pesaje", where grouped pages can write just
// "Fecha" under the group's text.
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

// Columns of listing 8. The ten from UltPesaje on all belong to groups, and the four groups stand
// side by side. The row therefore gives all four the same position, 5 (DiasAbiertos), and lists
// them in the order of their columns.
std::vector<ColumnaDeclarada> novillasVacias()
{
    // In this order the texts cover four, two, three and one columns. The last is a group of a
    // single column, so its head gets colspan='1'.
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

// Columns of listing 9. DiasAbiertos stands alone between the groups: three lie before it and
// follow position 4 (Raza), two lie after it and follow its own position, 11. Moving it, or adding
// a column before it, means changing those numbers in the table.
std::vector<ColumnaDeclarada> vacasVacias()
{
    // Declared in the order of the columns they cover: two each for P, K and U, then three for S
    // and one for R. Each needs its equal among the five groups of listing 9.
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

// Columns of listing 39, all with plain heads. The builder record kTraslados goes with this list
// and with transfSalidas; the two differ in the age column, EdadEntrada here, and in the other end
// of the stay, FechaSalida here, headed "Presente Hasta".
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

// Columns of listing 40. PresenteDesde stands before FechaTraslado, while transfEntradas puts its
// FechaSalida after it, so on both pages the dates read from the start of a stay to its end.
// PresenteDesde is the one column with a totals text of its own, "Presente Desde en Origen".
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

// Columns of listing 41. There are no groups, so the weighing's date is headed "Ult. Pesaje" and
// its weight "Kg." beside it. No column gives a text or a width for the totals.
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
// Joined into the second text of several builders below. These phrases must stay above the
// builders that use them, since the constants are built from top to bottom and one used too early
// would still be empty.
const QString kCopiaPedida = u"the copy asked for (the forms' switch)"_s;
// Ends the texts of the transfers, of the period's moves and of listing 41: asking their rows for
// a column outside the declared ones brings the copy back.
const QString kOtraColumna = u"a column of the row the builder does not make: the row's copy"_s;

// Shared by listings 39 and 40. The three texts are the builder's name, the cases in which a copy
// of the source gives the rows instead, and the test that compares the builder with the view.
const ConstructorDeclarado kTraslados{
    u"TablaTraslados"_s,
    u"a cell the copy must count (a placeholder) or an animal whose breed or category the engine's pass gives; "_s +
        kOtraColumna,
    u"TrasladosPotrero.LasFilasYSuOrdenSonLosDeLaVista"_s};
// Shared by listings 36 and 67, which read the same view. The second text is empty: no case of
// going back to a copy is recorded for this builder.
const ConstructorDeclarado kPesosAjustados{u"TablaPesosAjustados"_s, {},
                                           u"PesosAjustadosTest.LosPesosElegidosEnMemoriaDanLasFilasDeLaVista"_s};
// Shared by the pasture analyses 96, 102, 103 and 104 and by the rainfall of listing 77, so one
// builder name and one test name stand for five listings.
const ConstructorDeclarado kAnalisis{
    u"TablaAnalisis"_s,
    kSinVista + u"; a paddock's records fewer than the rows served from memory: the view copied"_s,
    u"ListadosCampo.AnalisisComoLaVista"_s};
// A pattern, not for a row as it stands: its name and its test are empty, and movimientos fills
// them for listings 6 and 7. A row given this constant directly would declare a builder without a
// name.
const ConstructorDeclarado kMovimientos{
    {}, kSinVista + u"; the period's moves fewer than half the animals (or "_s + kCopiaPedida +
            u"): the view copied with the moves' cells made beforehand; "_s + kOtraColumna,
    {}};
// The next heats and the calendar have no source to copy: their tests hold
// their rows to the dates the farm's events give.
const ConstructorDeclarado kProximosCalores{u"TablaProximosCalores"_s, {},
                                            u"ListadosReproduccionTest.ProximosCaloresConSuTablaYLosCriterios"_s};
// For listing 34, whose row names no source view; the same goes for listing 10 with
// kProximosCalores.
const ConstructorDeclarado kCalendario{u"TablaCalendario"_s, {},
                                       u"ListadosReproduccionTest.TratamientoDelPeriodoEnPreventivaYCalendario"_s};
// Copies of the lactations' and the plan's temporary views, the engine's
// cells made beforehand; nothing to fall back to.
const ConstructorDeclarado kLactancias{u"TablaLactancias"_s, {},
                                       u"ListadosReproduccionTest.LactanciasConLasFilasYElOrdenDeLasVistas"_s};
// For listing 21, whose row names no source view, unlike the lactations 15 and 16, which name
// theirs beside the shared kLactancias.
const ConstructorDeclarado kPreventiva{u"TablaPreventiva"_s, {},
                                       u"ListadosReproduccionTest.PlanPreventivoConLasFilasYElOrdenDeLaVista"_s};
// For listing 20. Its row names no source view, so the second text here is where the declaration
// says when the history's view is read.
const ConstructorDeclarado kPesajes{
    u"TablaPesajes"_s,
    kCopiaPedida + u", or a farm whose columns convert a value read otherwise than the work table: the history's "
                   "view copied"_s,
    u"ListadosReproduccionTest.HistorialDePesajesDesdeLaMemoriaComoLaCopiaDeLaVista"_s};
// For listing 22. Its second text is made of two of the shared phrases, which kMovimientos uses as
// well, so a new wording of either shows in both.
const ConstructorDeclarado kPreventivaEjecutada{
    u"TablaPreventivaEjecutada"_s, kCopiaPedida + u", or "_s + kSinVista,
    u"ListadosReproduccionTest.PreventivaEjecutadaComoLaCopiaDeLaVista"_s};

// Copies kMovimientos and fills in what differs between the two listings, the builder's name and
// its test. The text about copying the view thus stays one for listings 6 and 7.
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
    // A column is a figure when TipoColumna gives one of these six kinds for the source's name;
    // whatever else it answers leaves the column a text. The head and the width play no part in
    // it.
    bool numero = false;
    switch (TipoColumna(fuente)) {
    case kByte: case kEntero: case kLargo: case kMoneda: case kSimple: case kDoble:
        numero = true;
        break;
    default:
        break;
    }
    // Passing no totals kind lets col take it from the sort kind: "Numero" for a figure, "Cadena"
    // for a text.
    return col(fuente, cabeza, ancho, numero ? N : C);
}
// The lists made with these helpers all start with this column.
ColumnaDeclarada rnombre() { return tipada(u"Nombre"_s, u"Nombre"_s, 12); }
// rfecha, rcifra and rtexto choose only the width, 10, 8 or 14; the kind still comes from the
// source's name in tipada. A source that TipoColumna takes for a text stays a text under rcifra,
// so swapping one helper for another changes the layout and not the sorting.
ColumnaDeclarada rfecha(const QString& n, const QString& cabeza) { return tipada(n, cabeza, 10); }
ColumnaDeclarada rcifra(const QString& n, const QString& cabeza) { return tipada(n, cabeza, 8); }
ColumnaDeclarada rtexto(const QString& n, const QString& cabeza) { return tipada(n, cabeza, 14); }

// The field, economic and asset pages: each totals head as wide as given,
// of the kind given ("Numero" the assets' and labours' figures, "numero"
// the analyses').
const QString T = u"Numero"_s;

// Unlike col, this derives nothing: the totals kind is used as given and the totals width has no
// default, so each call states both. The fifth argument is the totals width here but the group in
// col, so a call cannot be moved from one to the other unchanged.
ColumnaDeclarada campo(const QString& fuente, const QString& cabeza, int ancho, const QString& orden, int anchoTotal,
                       const QString& tipoTotal, const QString& grupo = {})
{
    ColumnaDeclarada c;
    c.fuente = fuente;
    c.pagina.cabeza = cabeza;
    c.pagina.ancho = ancho;
    c.pagina.orden = orden;
    c.pagina.anchoTotal = anchoTotal;
    c.pagina.tipoTotal = tipoTotal;
    c.pagina.grupo = grupo;
    return c;
}
// A text column whose totals head is as wide as its data head unless given.
ColumnaDeclarada texto(const QString& fuente, const QString& cabeza, int ancho, int anchoTotal = 0)
{
    // A totals width of 0 or less stands for the data width: a call with 8 gives 8 and 8, a call
    // with 8 and 7 gives 8 and 7. A totals width of 0 beside a wider data head can therefore not
    // be had here and has to go through campo.
    return campo(fuente, cabeza, ancho, C, anchoTotal > 0 ? anchoTotal : ancho, C);
}
// An analysis's value: sorted and totalled as a figure, 8 wide.
ColumnaDeclarada valor(const QString& fuente, const QString& cabeza) { return campo(fuente, cabeza, 8, N, 8, N); }

// The column stays in the declaration, so ColumnasDeclaradas still names it, but ColumnasDePagina
// leaves it out. Listing 25 uses this for idlabor, which has an empty head and a width of 0.
ColumnaDeclarada oculta(ColumnaDeclarada c)
{
    c.mostrada = Mostrada::Nunca;
    return c;
}

// 27: the grouped heads have no width of their own; the page writes the
// second totals head of the last recording as it always has.
std::vector<ColumnaDeclarada> suplementacion()
{
    // Each group covers two columns. Those have a width of 0, and the group heads carry the widths
    // instead, 5 and 15 in the row of listing 27.
    const QString P = u"Ult. parto"_s, U = u"Ult. Producción"_s;
    // The finished totals head of UltCont has the id totalColumna5, and 5 is the column's
    // zero-based position in this list; a column put in before it calls for a new number in that
    // text. AtributosFilaListado is asked once, when the table is built, and its answer stays in
    // the text from then on.
    return {campo(u"Identificacion"_s, u"ID animal"_s, 20, C, 15, C),
            campo(u"NumUltimoParto"_s, u"No."_s, 0, N, 0, C, P),
            campo(u"UltParto"_s, u"Fecha"_s, 0, C, 0, C, P),
            campo(u"DiasLactancia"_s, u"Días lactancia"_s, 10, N, 10, N),
            campo(u"Promedio Acumulado Leche"_s, u"Prom. Acumulado"_s, 10, N, 10, C),
            conTotalPlano(campo(u"UltCont"_s, u"Fecha"_s, 0, C, 0, C, U),
                          u"<TH id='totalColumna5' tipoDato='Cadena' "_s + AtributosFilaListado() + u" >Fecha</TH>"_s),
            campo(u"LitrosUltimoCl"_s, u"Litros"_s, 0, N, 0, N, U),
            campo(u"KgAlimento"_s, u"Kg Alimento"_s, 10, N, 10, N),
            campo(u"KgSal"_s, u"grs Sal"_s, 10, N, 10, N),
            campo(u"Alimento"_s, u"Alimento"_s, 20, C, 20, C)};
}

// Income and expenses by date, and the supplies' entries and issues: the
// rows have no key, every column shown.
std::vector<ColumnaDeclarada> economia()
{
    // Used for income (28) and for expenses (29), so a change here shows on both.
    return {plano(u"Fecha"_s, u"Fecha"_s, 10), plano(u"Concepto"_s, u"Concepto"_s, 30),
            plano(u"Soporte"_s, u"Soporte"_s, 15), plano(u"Valor"_s, u"Valor"_s, 10), plano(u"Saldo"_s, u"Saldo"_s, 10)};
}

// Serves the entries (31) and the issues (32) of supplies. Only the head of ValUnitario differs,
// passed in as unitario: "Valor unitario" on 31 and "Valor promedio" on 32. The source's column
// has the same name in both.
std::vector<ColumnaDeclarada> kardex(const QString& unitario)
{
    return {plano(u"Fecha"_s, u"Fecha"_s, 10),      plano(u"Elemento"_s, u"Elemento"_s, 30),
            plano(u"Cantidad"_s, u"Cantidad"_s, 6), plano(u"ValUnitario"_s, unitario, 10),
            plano(u"Total"_s, u"Valor total"_s, 10), plano(u"Saldo"_s, u"Saldo"_s, 10)};
}

// The genetic pages' two-row heads: each totals head as wide as its data
// head unless given.
std::vector<ColumnaDeclarada> pesosAjustados()
{
    // Covers the four columns from FechaUltimoPesaje on; both rows that use this list place the
    // group after position 4, Sexo.
    const QString P = u"Ultimo Pesaje"_s;
    // Used by listings 36 and 67, so a change shows on both. Two of the source names contain
    // blanks and have to be kept exactly as written. PesoAjustado is 10 wide over the data but 30
    // in the totals, so the two widths must be looked at separately.
    return {texto(u"Identificacion"_s, u"ID Animal"_s, 10),
            texto(u"Madre"_s, u"Madre"_s, 10),
            texto(u"Padre"_s, u"Padre"_s, 10),
            texto(u"Raza"_s, u"Raza"_s, 10),
            texto(u"Sexo"_s, u"Sexo"_s, 10),
            campo(u"FechaUltimoPesaje"_s, u"Fecha"_s, 10, C, 10, T, P),
            campo(u"UltimoPeso"_s, u"Kg."_s, 10, N, 10, T, P),
            campo(u"Ganancia Diaria Peso"_s, u"Gan.Diaria"_s, 10, N, 10, T, P),
            campo(u"Ganacia acumulada"_s, u"Gan.Acum."_s, 10, N, 10, T, P),
            texto(u"FechaEdadAjuste"_s, u"Fecha Edad Ajuste"_s, 10),
            campo(u"PesoAjustado"_s, u"Peso Ajustado"_s, 10, N, 30, T),
            campo(u"ValorRelativo"_s, u"Valor Relativo"_s, 30, N, 30, T)};
}

// Columns of listing 68, fifteen in all. The first two groups stand side by side, and the table
// gives the second the position of the first one's last column: "Parto" follows 3 (Edad), "Cond.
// corp." follows 6 (IDCria) and "Ult. control" follows 12 (Acumulado305T).
std::vector<ColumnaDeclarada> lactanciasHeredabilidad()
{
    // These cover three, two and two columns. The full stops and small letters count in the match
    // with the table: "Cond. corp." here is not the "Cond. Corp" of the population pages.
    const QString P = u"Parto"_s, K = u"Cond. corp."_s, U = u"Ult. control"_s;
    return {texto(u"Hembra"_s, u"Hembra"_s, 10),
            texto(u"Madre"_s, u"Madre"_s, 8),
            texto(u"Padre"_s, u"Padre"_s, 8),
            campo(u"Edad"_s, u"Edad"_s, 8, N, 8, T),
            campo(u"NumeroParto"_s, u"No."_s, 6, N, 6, T, P),
            campo(u"FechaParto"_s, u"Fecha"_s, 10, C, 10, C, P),
            campo(u"IDCria"_s, u"IDCría"_s, 10, C, 10, C, P),
            campo(u"FechaCondicion"_s, u"Fecha"_s, 10, C, 10, C, K),
            campo(u"Condicion"_s, u"Cond."_s, 10, N, 10, T, K),
            campo(u"DiasLactancia"_s, u"Días en lactancia"_s, 10, N, 10, T),
            campo(u"AcumuladoLecheT"_s, u"Total leche"_s, 10, N, 10, T),
            campo(u"PromAcumT"_s, u"Promedio diario"_s, 10, N, 10, T),
            campo(u"Acumulado305T"_s, u"Leche_305"_s, 10, N, 10, T),
            campo(u"FechaUltimoControl"_s, u"Fecha"_s, 10, C, 10, C, U),
            campo(u"LitrosUltimoControl"_s, u"Litros"_s, 10, N, 10, T, U)};
}

// One plain head row; the totals name the adjusted weight's age.
std::vector<ColumnaDeclarada> valorRelativo()
{
    // Columns of listing 37, without groups. PesoAjustadoCrias is the one with a totals text of
    // its own; the 270 in it is fixed text here and follows no setting.
    return {plano(u"Identificacion"_s, u"ID Animal"_s, 15),
            plano(u"Madre"_s, u"Madre"_s, 10),
            plano(u"Padre"_s, u"Padre"_s, 10),
            plano(u"Raza"_s, u"Raza"_s, 10),
            plano(u"Edad"_s, u"Edad"_s, 15),
            plano(u"NumeroParto"_s, u"Numero Parto"_s, 10),
            plano(u"PartoVacaAño"_s, u"Parto/Madre Año"_s, 10),
            plano(u"NumLactEval"_s, u"Lactancias Evaluadas"_s, 10),
            plano(u"PromedioLactancia"_s, u"Promedio Lactancias"_s, 10),
            plano(u"PesoAjustadoCrias"_s, u"Peso Ajustado"_s, 10, u"Peso Ajustado 270"_s),
            plano(u"MargenLeche"_s, u"Margen Leche"_s, 10),
            plano(u"MargenCarne"_s, u"Margen Carne"_s, 10),
            plano(u"MargenVaca"_s, u"Margen Total"_s, 10),
            plano(u"ValorRelativoVaca"_s, u"Valor Relativo Hembra"_s, 10)};
}

// Column lists one after the other.
std::vector<ColumnaDeclarada> unir(std::initializer_list<std::vector<ColumnaDeclarada>> partes)
{
    // The parts go in as passed and duplicates are not looked for, so the order of the arguments
    // is the order on the page. The elements of an initializer_list are read-only, so each column
    // is copied. The parts are temporaries that last until the full expression of the call ends,
    // which is enough, as r owns its copies.
    std::vector<ColumnaDeclarada> r;
    for (const auto& p : partes)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

// The animal, then its alternate identification.
std::vector<ColumnaDeclarada> animal(bool dosFilas)
{
    // Both columns count in the group positions of the table. On listing 85 the Pesaje group
    // follows 7, Color, and that 7 includes the alternate identification at position 1, although
    // the column is marked ConIdentAlterna and not as an ordinary one.
    return {texto(u"Identificacion"_s, u"ID Animal"_s, 10, 5), ColumnaIdentAlterna(dosFilas)};
}

// An asset's parents (`padres` wide), breed, then its age, sex and colour
// (`resto` wide).
std::vector<ColumnaDeclarada> descriptivas(int padres, int raza, int resto)
{
    // Always six columns in this order, which the group positions in the table rely on. After the
    // two of animal they fill positions 2 to 7 on listings 85 and 88, and 3 to 8 on 86, 87, 89 and
    // 90, where the movement's date comes in between.
    return {texto(u"Madre"_s, u"Madre"_s, padres), texto(u"Padre"_s, u"Padre"_s, padres),
            texto(u"Raza"_s, u"Raza(%)"_s, raza),  campo(u"Edad"_s, u"Edad"_s, resto, N, resto, T),
            texto(u"Sexo"_s, u"Sexo"_s, resto),    texto(u"Color"_s, u"Color"_s, resto)};
}

// The last weighing under its group head.
const QString kPesaje = u"Pesaje"_s;
// Both columns carry the constant kPesaje, which the rows of 85 to 90 also use as the text of
// their group, so on these pages a new group text is a single change and the count of two cannot
// be lost by a slip in spelling.
std::vector<ColumnaDeclarada> pesaje(int ancho, int anchoTotal)
{
    // The totals kinds are given one by one: a text for the date, "Numero" for the weight.
    return {campo(u"UltPesaje"_s, u"Fecha"_s, ancho, C, anchoTotal, C, kPesaje),
            campo(u"UltimoPeso"_s, u"kg."_s, ancho, N, anchoTotal, T, kPesaje)};
}

// The biological-asset pages: the animal, the movement's date (not on the
// month's pages 85 and 88), the descriptive columns, the weighing, the
// category and the page's values.
std::vector<ColumnaDeclarada> activoEntrada()
{
    // Thirteen columns for listings 87 and 90: two for the animal, the date, six descriptive ones,
    // two for the weighing, the category and the value. Color is at position 8, hence the 8 of the
    // group in both rows. Each inner pair of braces is a list of its own for unir to join.
    return unir({animal(true), {texto(u"FechaEntrada"_s, u"Fecha"_s, 8)}, descriptivas(8, 10, 8), pesaje(10, 10),
                 {texto(u"Categoria"_s, u"Categoría"_s, 10), texto(u"ValorEntrada"_s, u"Valor"_s, 10)}});
}

// Listings 86 and 89 share this list and differ in one value column, passed in as its source name
// and its head: Depreciacion with "Valor depreciado" on 86, Capitalizacion with "Valor
// capitalizado" on 89.
std::vector<ColumnaDeclarada> activoSalida(int descriptiva, const QString& variacion, const QString& cabezaVariacion)
{
    // descriptiva is the width of each parent, of the breed and of the category: 7 on listing 86
    // and 6 on 89. Age, sex, colour and the value columns are 6 wide whichever it is. The
    // movement's date puts Color at position 8, which the groups of both rows give.
    return unir({animal(true), {texto(u"Fecha"_s, u"Fecha"_s, 6)}, descriptivas(descriptiva, descriptiva, 6),
                 pesaje(5, 4),
                 {texto(u"Categoria"_s, u"Categoría"_s, descriptiva), texto(u"ValorSalida"_s, u"Ingreso venta"_s, 6),
                  texto(u"ValorFinal"_s, u"Valor final"_s, 6), texto(u"ValorInicial"_s, u"Valor inicial"_s, 6),
                  texto(variacion, cabezaVariacion, 6), texto(u"Margen"_s, u"Margen"_s, 6)}});
}

// 97 and 98: the values at the interval's (or the life's) first and last
// month, one head row.
std::vector<ColumnaDeclarada> depreciacion(bool vida)
{
    // The width of both valuation dates, of the first value and of the margin: 6 on the life's
    // page, which has one column more, and 7 on the period's.
    const int w = vida ? 6 : 7;
    // Data and totals widths part ways in some columns. On the period's page FechaValFinal is 7
    // over the data and 8 in the totals, and ValorFinal 8 in both; on the life's page they are 6
    // and 6, and 8 and 6. Margen has 7 in the totals on both pages.
    std::vector<ColumnaDeclarada> r =
        unir({animal(false), descriptivas(6, 10, 6),
              {texto(u"Categoria"_s, u"Categoría"_s, vida ? 6 : 8), texto(u"FechaValInicial"_s, u"Fecha Val. Inic."_s, w),
               texto(u"ValorInicial"_s, u"Valor Inicial"_s, w),
               texto(u"FechaValFinal"_s, u"Fecha Val. Final"_s, w, vida ? 6 : 8),
               texto(u"ValorFinal"_s, u"Valor Final"_s, 8, vida ? 6 : 8), texto(u"Margen"_s, u"Margen"_s, w, 7)}});
    // Only the life's page ends on the leaving date, so listing 98 has fifteen columns and 97 has
    // fourteen.
    if (vida)
        r.push_back(texto(u"FechaSalida"_s, u"Fecha Salida"_s, 6, 7));
    return r;
}

// The pasture analyses (96, 102, 103, 104): the paddock and the day, then
// the values.
std::vector<ColumnaDeclarada> analisis(std::initializer_list<ColumnaDeclarada> valores)
{
    // Two fixed columns, then the values as given: the five of listing 96 make seven columns, the
    // ten of 102 make twelve. Listing 104 spells out its three columns in the table, where its
    // heads over data and totals differ ("Data" and "Fecha", "CO2 kg/mt2" and "CO2").
    return unir({{texto(u"Potrero"_s, u"Potrero"_s, 10, 5), texto(u"Fecha"_s, u"Fecha"_s, 8)}, valores});
}

}  // namespace

// The one place where the listings are declared; the functions below all work from it or from one
// of its rows. The reference stays good until the program ends, and so do pointers to single rows,
// because the vector is const and is built only once.
const std::vector<DeclaracionListado>& DeclaracionesListado()
{
    // Built by the first caller; C++ makes other threads wait until it is done. Designated
    // initializers have to follow the order in which the struct declares its members, and a member
    // left out keeps its default, as in row 69, which gives only its code. The codes rise with
    // gaps (33 has no row) and must not repeat, which nothing here checks. A group's text must
    // equal the grupo of its columns, and its first number counts the declared columns from 0.
    static const std::vector<DeclaracionListado> filas = {
        {.codigo = 1, .familia = Familia::Poblacion,
         .titulo = u"Inventario"_s, .fuente = u"vw_ListInventario"_s, .clave = u"Animal"_s,
         .columnas = inventario(), .grupos = {{7, 10, u"Pesaje"_s}}, .banco = Banco::Listado},
        {.codigo = 2, .banco = Banco::Listado},
        {.codigo = 3, .familia = Familia::Poblacion,
         .titulo = u"Información vigente hembras adultas"_s, .fuente = u"vw_ListVigenteVacas"_s,
         .clave = u"Animal"_s, .columnas = vigenteVacas(), .grupos = gruposVigenteVacas(),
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
        {.codigo = 25, .familia = Familia::Campo, .titulo = u"Labores en potreros"_s, .fuente = u"vw_ListLaboresPotreros"_s,
         .clave = u"idpotrero"_s,
         .columnas = {texto(u"Potrero"_s, u"Potrero"_s, 8, 7), texto(u"Fecha"_s, u"Fecha"_s, 20, 19),
                      texto(u"Evento"_s, u"Evento"_s, 40, 39), campo(u"Cant"_s, u"Cantidad"_s, 8, N, 7, T),
                      texto(u"Unidad"_s, u"Unidad"_s, 20, 19), texto(u"ValorLabor"_s, u"Valor"_s, 40, 39),
                      oculta(texto(u"idlabor"_s, {}, 0))},
         .constructor = {u"TablaLabores"_s, kSinVista + u"; a copy with placeholders: the view copied"_s,
                         u"ListadosCampo.LaboresFiltradasEnOrden"_s},
         .banco = Banco::Listado, .escritor = u"LaboresPotreros"_s},
        {.codigo = 26, .banco = Banco::Listado},
        {.codigo = 27, .familia = Familia::Campo, .titulo = u"Listado Suplementación"_s, .fuente = u"vw_ListSuplementacion"_s,
         .clave = u"Animal"_s, .columnas = suplementacion(),
         .grupos = {{0, 5, u"Ult. parto"_s}, {4, 15, u"Ult. Producción"_s}},
         .constructor = {u"TablaSuplementacion"_s,
                         u"a file without the view or the three indexes its reads go by: the view copied"_s,
                         u"ListadosCampo.SuplementacionComoLaVista"_s},
         .banco = Banco::Listado, .escritor = u"Suplementacion"_s},
        // 28 to 32: plain heads of a text and a width.
        {.codigo = 28, .familia = Familia::Campo, .titulo = u"Listado de Ingresos"_s, .fuente = u"vw_ListIngresos"_s,
         .columnas = economia(), .escritor = u"Ingresos"_s},
        {.codigo = 29, .familia = Familia::Campo, .titulo = u"Listado de Egresos"_s, .fuente = u"vw_ListEgresos"_s,
         .columnas = economia(), .escritor = u"Egresos"_s},
        // Its title ends on the valuation's mode, a setting.
        {.codigo = 30, .familia = Familia::Campo, .titulo = u"Valorización del Inventario por"_s, .fuente = u"vw_ListValorInventario"_s,
         .clave = u"Animal"_s,
         .columnas = {plano(u"Nombre"_s, u"Nombre"_s, 10), plano(u"Madre"_s, u"Madre"_s, 30),
                      plano(u"Padre"_s, u"Padre"_s, 20), plano(u"Raza"_s, u"Raza"_s, 20),
                      plano(u"Edad"_s, u"Edad"_s, 20), plano(u"Sexo"_s, u"Sexo"_s, 20),
                      plano(u"Color"_s, u"Color"_s, 20), col(u"UltPesaje"_s, u"Fecha"_s, 7, C, kPesaje),
                      col(u"UltimoPeso"_s, u"Kg."_s, 7, C, kPesaje), plano(u"Categoria"_s, u"Categoría"_s, 20),
                      plano(u"Valor"_s, u"Valor"_s, 20)},
         .grupos = {{6, 20, kPesaje}}, .escritor = u"ValorInventario"_s},
        {.codigo = 31, .familia = Familia::Campo, .titulo = u"Entrada de elementos"_s, .fuente = u"vw_ListEntradasKardex"_s,
         .columnas = kardex(u"Valor unitario"_s), .escritor = u"EntradasKardex"_s},
        {.codigo = 32, .familia = Familia::Campo, .titulo = u"Salida de elementos"_s, .fuente = u"vw_ListSalidasKardex"_s,
         .columnas = kardex(u"Valor promedio"_s), .escritor = u"SalidasKardex"_s},
        {.codigo = 34, .familia = Familia::Reproduccion, .titulo = u"Calendario de eventos"_s, .clave = u"Animal"_s,
         .columnas = {rnombre(), rtexto(u"NombreEvento"_s, u"Evento"_s), rfecha(u"Fecha"_s, u"Fecha"_s)},
         .constructor = kCalendario, .banco = Banco::Listado, .escritor = u"CalendarioEventos"_s},
        {.codigo = 35},
        // 36 and 67 show the adjusted weights with the same heads, plain on
        // 36; their titles say the adjusting age, a setting.
        {.codigo = 36, .familia = Familia::Genetica,
         .titulo = u"Pesos Ajustados"_s, .fuente = u"vw_PesosAjustados"_s, .clave = u"Animal"_s,
         .columnas = pesosAjustados(), .grupos = {{4, 30, u"Ultimo Pesaje"_s}}, .constructor = kPesosAjustados,
         .banco = Banco::Listado, .escritor = u"ListPesosAjustados"_s},
        {.codigo = 37, .familia = Familia::Genetica,
         .titulo = u"Valor Relativo Hembras"_s, .fuente = u"vw_ListValRelativoVacas"_s,
         .clave = u"Animal"_s, .columnas = valorRelativo(), .banco = Banco::Listado,
         .escritor = u"ListValorRelativoVaca"_s},
        {.codigo = 39, .familia = Familia::Poblacion,
         .titulo = u"Transferencias Entrantes"_s, .fuente = u"vw_ListTransfEntradas"_s,
         .clave = u"Animal"_s, .columnas = transfEntradas(), .constructor = kTraslados, .banco = Banco::ConHistoria},
        {.codigo = 40, .familia = Familia::Poblacion,
         .titulo = u"Transferencias Salientes"_s, .fuente = u"vw_ListTransfSalidas"_s,
         .clave = u"Animal"_s, .columnas = transfSalidas(), .constructor = kTraslados, .banco = Banco::ConHistoria},
        {.codigo = 41, .familia = Familia::Poblacion,
         .titulo = u"Inventario de Animales Presentes y No Presentes"_s, .fuente = u"vw_InventarioPyNP"_s,
         .clave = u"Animal"_s, .columnas = presentesNoPresentes(),
         .constructor = {u"TablaInventarioPyNP"_s, kCopiaPedida + u": the view copied; "_s + kOtraColumna,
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
        // Its page numbers the rows before these columns and leaves a
        // blank for the comment after them.
        {.codigo = 64, .titulo = u"Toma de Muestras"_s, .fuente = u"vw_ListTomaMuestras"_s, .clave = u"Animal"_s,
         .columnas = {col(u"Identificacion"_s, u"Identificación"_s, 10, C), col(u"Madre"_s, u"Madre"_s, 6, C),
                      col(u"Padre"_s, u"Padre"_s, 6, C), col(u"Raza"_s, u"Raza(%)"_s, 10, C),
                      col(u"Edad"_s, u"Edad"_s, 13, N), col(u"Sexo"_s, u"Sexo"_s, 6, C),
                      col(u"Categoria"_s, u"Categoría"_s, 21, C)},
         .escritor = u"ListTomaMuestrasAnimales"_s},
        {.codigo = 66, .familia = Familia::Reproduccion,
         .titulo = u"Controles Reproductivos Realizados"_s, .fuente = u"vw_ListPalpado"_s,
         .clave = u"Animal"_s,
         .columnas = {rnombre(), rfecha(u"Fecha"_s, u"Fecha"_s), rcifra(u"DiasGestacion"_s, u"Días Gestación"_s),
                      rtexto(u"Hallazgo"_s, u"Hallazgo"_s), rtexto(u"Tratamiento"_s, u"Tratamiento"_s)},
         .banco = Banco::ConHistoria, .escritor = u"ListPalpado"_s},
        {.codigo = 67, .familia = Familia::Genetica,
         .titulo = u"Heredabilidad de peso"_s, .fuente = u"vw_PesosAjustados"_s, .clave = u"Animal"_s,
         .columnas = pesosAjustados(), .grupos = {{4, 30, u"Ultimo Pesaje"_s}}, .constructor = kPesosAjustados,
         .banco = Banco::Listado, .escritor = u"ListPesosHeredabilidad"_s},
        {.codigo = 68, .familia = Familia::Genetica,
         .titulo = u"Heredabildad a 305 días"_s, .fuente = u"vw_ListLactTerminadasHeredabilidad"_s,
         .clave = u"Animal"_s, .columnas = lactanciasHeredabilidad(),
         .grupos = {{3, 10, u"Parto"_s}, {6, 10, u"Cond. corp."_s}, {12, 10, u"Ult. control"_s}},
         .banco = Banco::Listado, .escritor = u"LactanciasTerminadasHeredabilidad"_s},
        {.codigo = 69},
        // The females' current record (3) with the heritability of their
        // prolificacy: the same columns and heads.
        {.codigo = 71, .familia = Familia::Genetica,
         .titulo = u"Heredabildad de prolificidad"_s, .fuente = u"vw_ListVigenteVacas"_s,
         .clave = u"Animal"_s, .columnas = vigenteVacas(), .grupos = gruposVigenteVacas(), .banco = Banco::Listado,
         .escritor = u"ListProlificidadHeredabilidad"_s},
        {.codigo = 75, .fuente = u"vw_MonitorGraficoMastitis"_s, .banco = Banco::Grafico},
        {.codigo = 77, .familia = Familia::Campo, .titulo = u"Lluvias en un periodo"_s, .fuente = u"vw_ListLluvias"_s,
         .clave = u"guidlluviaregistro"_s,
         .columnas = {texto(u"fecha"_s, u"Fecha"_s, 10, 45), campo(u"Cantidad"_s, u"Milímetros de Lluvia"_s, 10, N, 45, T)},
         .constructor = kAnalisis, .banco = Banco::Listado, .escritor = u"ListLluvias"_s, .proyeccion = false},
        {.codigo = 78, .familia = Familia::Campo, .titulo = u"Listado de videodata"_s, .fuente = u"vw_ListVideoData"_s, .clave = u"Clave"_s,
         .columnas = {campo(u"Periodo"_s, u"Periodo"_s, 20, N, 18, T), texto(u"Indicador"_s, u"Indicador"_s, 20, 18),
                      texto(u"FechaInicial"_s, u"Fecha Inicial"_s, 20, 18),
                      texto(u"FechaFinal"_s, u"Fecha Final"_s, 20, 18),
                      campo(u"ValorCalculado"_s, u"Valor"_s, 20, N, 18, T)},
         .escritor = u"ListVideodata"_s, .proyeccion = false},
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
        {.codigo = 85, .familia = Familia::Campo, .titulo = u"Depreciación Activo Fijo Biológico (Vacas y Toros)"_s,
         .fuente = u"vw_ListValDepActFijoBio"_s, .clave = u"Animal"_s,
         .columnas = unir({animal(true), descriptivas(6, 10, 6), pesaje(5, 5),
                           {texto(u"Categoria"_s, u"Categoría"_s, 8), texto(u"ValorAnterior"_s, u"Valor"_s, 7),
                            texto(u"Depreciacion"_s, u"Depreciación mes"_s, 8),
                            texto(u"ValorFinal"_s, u"Valor final"_s, 7)}}),
         .grupos = {{7, 10, kPesaje}}, .escritor = u"ListDepreciacionActFijBio"_s},
        {.codigo = 86, .familia = Familia::Campo, .titulo = u"Salidas Activo Fijo  Biológico (Vacas y Toros)"_s,
         .fuente = u"vw_ListSalidaActFijBio"_s, .clave = u"Animal"_s,
         .columnas = activoSalida(7, u"Depreciacion"_s, u"Valor depreciado"_s), .grupos = {{8, 8, kPesaje}},
         .escritor = u"ListSalidaActFijBio"_s},
        {.codigo = 87, .familia = Familia::Campo, .titulo = u"Entradas Activo Fijo Biológico (Novillas al parto, entrada vacas  y/o toros) "_s,
         .fuente = u"vw_ListEntradaActFijBio"_s, .clave = u"Animal"_s, .columnas = activoEntrada(),
         .grupos = {{8, 20, kPesaje}}, .escritor = u"ListEntradaActFijBio"_s},
        {.codigo = 88, .familia = Familia::Campo, .titulo = u"Capitalización  Activo Biológico en proceso  de crecimiento y/o engorde"_s,
         .fuente = u"vw_ListCapActFijBio"_s, .clave = u"Animal"_s,
         .columnas = unir({animal(true), descriptivas(7, 10, 7), pesaje(5, 5),
                           {texto(u"Categoria"_s, u"Categoría"_s, 9),
                            texto(u"Capitalizacion"_s, u"Capitalización mes"_s, 8),
                            texto(u"ValorFinal"_s, u"Valor final activo"_s, 8)}}),
         .grupos = {{7, 10, kPesaje}}, .escritor = u"ListCapitalizacionActFijBio"_s},
        {.codigo = 89, .familia = Familia::Campo, .titulo = u"Salidas Activo Biológico Proceso de crecimiento - engorde"_s,
         .fuente = u"vw_ListSalidaActFijBioEngorde"_s, .clave = u"Animal"_s,
         .columnas = activoSalida(6, u"Capitalizacion"_s, u"Valor capitalizado"_s), .grupos = {{8, 8, kPesaje}},
         .escritor = u"ListSalidaActBioEngorde"_s},
        {.codigo = 90, .familia = Familia::Campo, .titulo = u"Entradas Activo Biológico entradas de animales a crecimiento y engorde"_s,
         .fuente = u"vw_ListEntradaActFijBioEngorde"_s, .clave = u"Animal"_s, .columnas = activoEntrada(),
         .grupos = {{8, 20, kPesaje}}, .escritor = u"ListEntradaActBioEngorde"_s},
        {.codigo = 93, .fuente = u"vw_ListResultadoPreinspeccion"_s},
        {.codigo = 94, .fuente = u"vw_ListResultadoPostinspeccion"_s},
        {.codigo = 95, .familia = Familia::Reproduccion,
         .titulo = u"Hembras vistas en celo"_s, .fuente = u"vw_ListHembrasVistasCelo"_s,
         .clave = u"Animal"_s,
         .columnas = {rnombre(), rfecha(u"Fecha"_s, u"Fecha Celo"_s), rcifra(u"NumUltimoParto"_s, u"Número Parto"_s),
                      rtexto(u"Observaciones"_s, u"Observaciones"_s)},
         .banco = Banco::Listado, .escritor = u"ListHembrasVistasCelo"_s, .proyeccion = false},
        {.codigo = 96, .familia = Familia::Campo, .titulo = u"Bromatológico"_s, .fuente = u"vw_ListBromatologico"_s, .clave = u"IDPotrero"_s,
         .columnas = analisis({valor(u"Proteina"_s, u"Proteína"_s), valor(u"Energia"_s, u"Enl Mj"_s),
                               valor(u"EnergiaMcal"_s, u"EM Mcal"_s), valor(u"FDN"_s, u"FDN"_s),
                               valor(u"FDA"_s, u"FDA"_s)}),
         .constructor = kAnalisis, .banco = Banco::Listado, .escritor = u"ListBromatologico"_s},
        {.codigo = 97, .familia = Familia::Campo, .titulo = u"Depreciación Activo Fijo Biológico en un Periodo"_s,
         .fuente = u"vw_ListDepreciacionPeriodo"_s, .clave = u"Animal"_s, .columnas = depreciacion(false),
         .escritor = u"ListDepreciacionPeriodo"_s},
        {.codigo = 98, .familia = Familia::Campo, .titulo = u"Depreciación Activo Fijo Biológico en el Ciclo de Vida"_s,
         .fuente = u"vw_ListDepreciacionVida"_s, .clave = u"Animal"_s, .columnas = depreciacion(true),
         .escritor = u"ListDepreciacionVida"_s},
        {.codigo = 99, .fuente = u"vw_ListInventarioRegistro"_s},
        {.codigo = 101, .familia = Familia::Campo, .titulo = u"Geoposición de Animales"_s, .fuente = u"vw_ListGeoPosicionAnimal"_s,
         .clave = u"Animal"_s,
         .columnas = unir({animal(false),
                           {texto(u"FechaHora"_s, u"Fecha hora"_s, 8), valor(u"Latitud"_s, u"Latitud"_s),
                            valor(u"Longitud"_s, u"Longitud"_s), valor(u"Bateria"_s, u"Batería"_s)}}),
         .escritor = u"ListGeoposicionAnimales"_s},
        {.codigo = 102, .familia = Familia::Campo, .titulo = u"Minerales"_s, .fuente = u"vw_ListMinerales"_s, .clave = u"IDPotrero"_s,
         .columnas = analisis({valor(u"Potasio"_s, u"Potasio"_s), valor(u"Fosforo"_s, u"Fósforo"_s),
                               valor(u"Magnesio"_s, u"Magnesio"_s), valor(u"Calcio"_s, u"Calcio"_s),
                               valor(u"Cobre"_s, u"Cobre"_s), valor(u"Hierro"_s, u"Hierro"_s),
                               valor(u"Zinc"_s, u"Zinc"_s), valor(u"Manganeso"_s, u"Manganeso"_s),
                               valor(u"Boro"_s, u"Boro"_s), valor(u"Azufre"_s, u"Azufre"_s)}),
         .constructor = kAnalisis, .banco = Banco::Listado, .escritor = u"ListMinerales"_s},
        {.codigo = 103, .familia = Familia::Campo, .titulo = u"Aforo Técnica RGB"_s, .fuente = u"vw_ListAforo"_s, .clave = u"IDPotrero"_s,
         .columnas = analisis({valor(u"Aforo"_s, u"Aforo"_s), valor(u"Proteina"_s, u"Proteína"_s),
                               valor(u"FDN"_s, u"FDN"_s), valor(u"FDA"_s, u"FDA"_s),
                               valor(u"Energia"_s, u"Energía"_s)}),
         .constructor = kAnalisis, .banco = Banco::Listado, .escritor = u"ListAforo"_s},
        {.codigo = 104, .familia = Familia::Campo, .titulo = u"Captura de CO2 Técnica RGB"_s, .fuente = u"vw_ListCarbono"_s,
         .clave = u"IDPotrero"_s,
         .columnas = {col(u"Potrero"_s, u"Potrero"_s, 10, C, {}, u"Potrero"_s, 5, C),
                      col(u"Fecha"_s, u"Data"_s, 8, C, {}, u"Fecha"_s, 8, C),
                      col(u"Carbono"_s, u"CO2 kg/mt2"_s, 8, N, {}, u"CO2"_s, 8, N)},
         .constructor = kAnalisis, .banco = Banco::Listado, .escritor = u"ListHuellaCarbono"_s},
        {.codigo = 105, .fuente = u"vw_ListInventarioDummy"_s},
        {.codigo = 110, .fuente = u"vw_ListDiferenciasInvPot"_s, .banco = Banco::Listado},
    };
    return filas;
}

// Gives nullptr for a code without a row, 33 for example, so the caller has to test the pointer.
// The row belongs to the table and must not be deleted.
const DeclaracionListado* DeclaracionDe(int codigo)
{
    // Filled once, by the lambda on the first call, which also builds the table if nobody has
    // asked for it yet. It holds the addresses of the table's rows, which works because that
    // vector never grows and so never moves them.
    static const QHash<int, const DeclaracionListado*> porCodigo = [] {
        QHash<int, const DeclaracionListado*> r;
        // The loop variable has to be a reference: with a copy, its address would be that of a
        // local gone after the turn. insert replaces an entry with the same key, so of two rows
        // with one code the later would be the one found.
        for (const DeclaracionListado& d : DeclaracionesListado())
            r.insert(d.codigo, &d);
        return r;
    }();
    // For an unknown key value() gives a default entry, nullptr for a pointer, and adds nothing to
    // the hash.
    return porCodigo.value(codigo);
}

// The codes come in the table's order, which is rising. The rows that name Familia::Genetica give
// 36, 37, 67, 68 and 71. A row that names no family takes part with the struct's default.
std::vector<int> CodigosDeFamilia(Familia familia)
{
    std::vector<int> r;
    for (const DeclaracionListado& d : DeclaracionesListado())
        if (d.familia == familia)
            r.push_back(d.codigo);
    return r;
}

// The key first, then every declared column, hidden ones too. Listing 25 gives eight names:
// idpotrero, its six shown columns and idlabor. For the same row ColumnasDePagina gives six, so
// the two results cannot be paired by position.
QStringList ColumnasDeclaradas(const DeclaracionListado& d)
{
    // A row without columns gives an empty list even when it has a source or a family, as 49 and
    // 79 do. Without this test, a row with a key but no columns would look like a listing of one
    // column.
    if (d.columnas.empty())
        return {};
    QStringList r;
    // Some listings have no key, such as 28 with its five columns; an empty name must not get into
    // the list.
    if (!d.clave.isEmpty())
        r << d.clave;
    for (const ColumnaDeclarada& c : d.columnas)
        r << c.nombre();
    return r;
}

// The columns that get a head, in the declared order and cut down to their page part. Those marked
// ConIdentAlterna are kept, and since the mark is not part of the result, a caller that has to
// tell them apart must look at the declaration.
std::vector<ColumnaListado> ColumnasDePagina(const DeclaracionListado& d)
{
    std::vector<ColumnaListado> r;
    // An upper bound: hidden columns leave the result shorter.
    r.reserve(d.columnas.size());
    for (const ColumnaDeclarada& c : d.columnas)
        if (c.mostrada != Mostrada::Nunca)
            r.push_back(c.pagina);
    return r;
}

// Also used by animal further up, through the header's declaration. Listings 85 to 90, with a
// Pesaje group, pass true and get no attribute; 97, 98 and 101 pass false, and the data head then
// carries rowspan='2' itself.
ColumnaDeclarada ColumnaIdentAlterna(bool dosFilas)
{
    ColumnaDeclarada c;
    c.fuente = u"NombreAlterno"_s;
    // A mark apart from the Nunca that oculta sets: ColumnasDePagina lets this column through.
    c.mostrada = Mostrada::ConIdentAlterna;
    c.pagina.cabeza = u"Ident. Alterna"_s;
    c.pagina.ancho = 10;
    // Emptied whatever ColumnaListado starts with, so this head has no sort kind.
    c.pagina.orden.clear();
    c.pagina.atributo = dosFilas ? QString() : u" rowspan='2'"_s;
    // Finished markup, so the totals head is 5 percent wide while the data head has 10, and a
    // change of ancho does not reach it.
    c.pagina.totalPlano = u"<TH  width='5%'>Ident. Alterna</TH>"_s;
    return c;
}

// Turns each declared group into finished heads for the data and for the totals, counting the
// columns under it so that the count need not be declared. On listing 85 the group with 7, 10 and
// "Pesaje" covers UltPesaje and UltimoPeso, which gives a TH with width='10%' and colspan='2', to
// follow position 7.
std::vector<GrupoListado> GruposDePagina(const DeclaracionListado& d)
{
    std::vector<GrupoListado> r;
    for (const GrupoDeclarado& g : d.grupos) {
        // Counted over the whole declaration, hidden columns included, by equal text with case and
        // stops. A group whose text no column carries would get colspan='0'.
        qsizetype columnas = 0;
        for (const ColumnaDeclarada& c : d.columnas)
            columnas += c.pagina.grupo == g.texto ? 1 : 0;
        // Holds the group and its count by reference, so it serves for both heads but only within
        // this turn of the loop.
        const auto cabeza = [&](const QString& texto) {
            // Each arg replaces the lowest numbered mark left, so the text goes in last: put in
            // earlier, a mark inside it could be taken for one still to be filled. The percent
            // sign after %1 belongs to the width, so 30 becomes 30%.
            return u"<TH  width='%1%' colspan='%2'>%3</TH>"_s.arg(g.ancho).arg(columnas).arg(texto);
        };
        // An empty second head says that no totals text was declared for the group. The count goes
        // by texto for both heads: the milk group of listing 3 gives "Ultimo Control Leche" and
        // "Ultimo Control Lechero", each over five columns.
        r.push_back({g.despuesDe, cabeza(g.texto), g.textoTotal.isEmpty() ? QString() : cabeza(g.textoTotal)});
    }
    return r;
}

// Wraps the title in an H2 element as it stands, with no escaping, so a title in the table has to
// be written as HTML text. Titles that a setting completes, such as that of listing 30, come out
// here without their ending.
QString TituloDePagina(const DeclaracionListado& d) { return u"<H2>%1</H2>"_s.arg(d.titulo); }

}  // namespace basListados::camino
