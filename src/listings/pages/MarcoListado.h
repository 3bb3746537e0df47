#pragma once

#include "listings/pages/PaginaListado.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The page frame of the coded listings: the common head, a title line, the
// rows of Personalizado cut into numbered data tables of FilasPorListado
// rows (13 fewer on the first), a break between two tables, the totals
// section and the closing tags; or, with no row, a one-line notice.
//
// Each listing is a DescriptorListado: its heads, widths, sort and totals
// types, and the few markup variants its page keeps (the sorting script and
// the totals charts read the ids and attributes, so they stay as they are).
// The defaults are the inventory's page, the frame in its plainest form.
// The page is streamed into a temporary file that replaces Informe.htm once
// whole, or once the farmer leaves or goes on past a failure at the central
// handler: the page then stops at the failed statement and is shown as it
// stands. A file
// that cannot be written leaves the old page and is reported.
namespace basListados::inline rapidos { class CopiaEnMemoria; class UsoDeCopia; }

namespace basListados::inline paginas {

// Rows per data table: the number at the start of FilasPorListado (blanks
// skipped, "." the decimal sign), rounded half to even; 54 when the row is
// missing or the value gives no whole number from 1 to 32767.
//
// `Entero16` is the rule of the ANOVA page: the rounded number as it stands
// (0 for no number, 54 still for a missing row), and one beyond 16 bits an
// overflow (db::Error 6) for the caller's trap.
enum class ReglaLongitud { Listados, Entero16 };
int LongitudPagina(db::Connection& c, ReglaLongitud regla = ReglaLongitud::Listados);
// The same rule on a stored text; nullopt for a missing row.
int LongitudPagina(const std::optional<QString>& valor, ReglaLongitud regla = ReglaLongitud::Listados);

inline constexpr int kFilasPrimeraPagina = 13;  // the first table holds this many rows fewer
inline const QString kSinDatos = QStringLiteral("<P> No hay datos para generar el listado</P>");

// One shown column, by its position in the data rows.
struct ColumnaListado {
    QString cabeza;                  // data head text
    int ancho = 10;                  // data head width in percent
    QString orden = QStringLiteral("Cadena");  // sortReport's type: "Cadena", "numero"; empty: no sort call
    QString grupo;                   // group head it stands under (second head row); empty: spans the rows
    QString atributo;                // written right after the width's "%'", e.g. " title='...'"
    QString cabezaTotal;             // totals head text; empty: the data head's
    int anchoTotal = 0;              // totals head width; 0: the data head's
    QString tipoTotal = QStringLiteral("Cadena");  // tipoDato of the totals head; empty: no totals head
    QString totalPlano;              // when set, the whole totals head as written (no id: charts nothing)
};

// A group head of the first head row, written whole.
struct GrupoListado {
    int despuesDe = -1;  // position of the column after which it stands (-1: before the first)
    QString html;        // in the data tables
    QString htmlTotal;   // in the totals table; empty: the same as in the data tables
};

// Where the writer stands, kept as it goes so that a failure is reported
// under the step number its listing gives that phase.
enum class FaseListado : std::uint8_t {
    Apertura,           // until the file is open
    Cabeza,             // page head, title line, page length
    AbrirTabla,         // opening the work table
    ProbarTabla,        // testing it for rows
    ConFilas,           // it has rows
    TablaDatos,         // a data table and its heads
    Bucle,              // the page loop's test
    AperturaFila,       // a row's opening
    AntesCeldas,        // before its cells (a running number)
    Celda,              // a cell
    FinFila,            // the end of a row
    FinPagina,          // the end of a page's rows
    TrasTabla,          // after its table is closed
    FinUltima,          // the end of the last data table
    Salto,              // a page break
    Caja,               // the "Error recorriendo" box
    CabezasTotales,     // the totals heads
    FilasTotales,       // the totals rows
    Etiquetas,          // the closing tags
    CierreTrasTotales,  // closing the file after the totals
    SinDatos,           // the notice of an empty work table
    CierreSinDatos,     // closing the file after it
    Fases
};
using PasosListado = std::array<std::int16_t, std::size_t(FaseListado::Fases)>;
// One step per phase, in FaseListado's order. The inventory's numbering is
// every writer's unless its own differs.
inline constexpr PasosListado kPasosInventario = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 13, 16, 17, 17, 19, 18, 19};

struct DescriptorListado {
    QString procedimiento;  // name given to the error handler
    PasosListado pasos = kPasosInventario;  // step reported in each phase
    QString titulo;         // the title line, e.g. "<H2>Inventario</H2>"

    // Page head: the update date is the last change of this table's
    // definition (empty: today); the date row shows the projection date or
    // the listing period.
    QString tablaActualizacion = QStringLiteral("Animales");
    bool proyeccion = true;
    // The period the head shows instead of the stored one.
    std::optional<PeriodoEncabezado> periodo;
    // A head of its own (the sample-taking page): given the update date.
    std::function<QString(db::Connection&, const QDate&)> cabezaPagina;

    QString consulta = QStringLiteral("SELECT * FROM Personalizado");

    std::vector<ColumnaListado> columnas;
    std::vector<GrupoListado> grupos;
    // Heads: sortable (two rows under THEAD when a column has a group) or
    // plain, one row of `formaPlana` heads (%1 width, %2 text) without
    // THEAD/TBODY; with `cabezasDeColumnas`, the plain heads are the names
    // of Personalizado's shown columns, each `anchoPlano` wide.
    bool cabezasPlanas = false;
    QString formaPlana = QStringLiteral("<TH width='%1%' rowspan='1'>%2</TH>");
    bool cabezasDeColumnas = false;
    int anchoPlano = 10;
    bool anchoRepartido = false;  // with `cabezasDeColumnas`: 100% shared evenly (15 significant digits)
    QString antesOnclick;  // between a one-row head's "%'" and "onclick": "" or " "
    QString antesId;       // between a totals head's "%'" (or "rowspan='2'") and "id": "" or " "

    QString aperturaTabla = QStringLiteral("<TABLE border='1' cellspacing='0' width='90%' class='tablaListado' id='tablaDatos");
    bool idTabla = true;  // the page number and "'>" follow the opening
    QStringList finUltimaTabla = {QStringLiteral("</TBODY>"), QStringLiteral("</TR>"), QStringLiteral("</TABLE>")};
    QStringList saltoPagina = {QStringLiteral("</TBODY>"), QStringLiteral("</TABLE>"), QStringLiteral("<HR Class='salto'>")};

    // Rows: the id is this prefix and column 0, in twelve digits when it is
    // a number (else as it stands).
    QString prefijoFila = QStringLiteral("Animal");
    bool idDoceCifras = true;
    QString celdaNula = QStringLiteral("<TD><NOBR></NOBR></TD>");
    bool puntoNuloOCero = false;     // "." for Null and for the text "0"
    bool consecutivo = false;        // a running-number cell first
    QString celdaFinal;              // a last cell written after the data, as it stands
    QString sufijoCelda;             // written after a value inside its cell (not after a Null)

    // Totals: the corner head, then the heads in position order (two rows
    // when `gruposEnTotales` and a column has a group), then ArmarTotales.
    bool totales = true;
    QString esquina = QStringLiteral("<TH  width='6%'>&nbsp;</TH>");
    bool gruposEnTotales = false;
    QString finFilaTotales = QStringLiteral("</TR>");  // empty: nothing written

    // Variants of the pages that lay their rows out otherwise (the field,
    // economic and asset listings).
    enum class FormaFila { Id, SinId, Simple };  // "<TR id=... hover>", "<TR hover>", "<TR>"
    FormaFila formaFila = FormaFila::Id;
    bool cierreFila = true;                       // "</TR>" after a row's cells
    int filasMenosPrimera = kFilasPrimeraPagina;  // rows fewer in the first table
    // Lines written as they stand in place of the columns' heads: in each
    // data table after its opening line; in the totals after the corner.
    QStringList lineasCabezas;
    QStringList lineasCabezasTotales;
    QStringList aperturaTotales = {QStringLiteral("<H2>Totales</H2>"),
                                   QStringLiteral("<TABLE border='1' cellspacing='0' width='90%'>"), QStringLiteral("<TR>")};
    QStringList cierre = {QStringLiteral("</TABLE>"), QStringLiteral("</BODY>"), QStringLiteral("</HTML>")};
    QStringList cierreSinDatos;  // after the no-data notice
    // A column's own cell (by its name in Personalizado); nullopt: the frame's.
    std::function<std::optional<QString>(const QString& columna, const QVariant& valor)> celdaPropia;
    // Columns of Personalizado left off the rows and the totals (any case).
    QStringList columnasOcultas;
};

// Writes the listing's page into `ruta`; true when the page is whole or was
// left at the central handler, or gone on past there, as far as written (the
// caller shows it). On any other failure the old page stays and the user has
// been told why. `dejada` tells a page left at the handler from the others.
bool EscribirListado(db::Connection& c, const DescriptorListado& d, const QString& ruta, const QString& titulo,
                     bool* dejada = nullptr);

// The same into RutaInforme() with the run's title (the criteria's name when
// the listing's filter was shown).
bool EscribirListado(db::Connection& c, const DescriptorListado& d);
// The same on the open farm; with none the page is begun and its head's
// read goes to the handler under the writer's step for it.
bool EscribirListadoDeLaFinca(const DescriptorListado& d);

// The page EscribirListado(c, d) would write from `copia`, the copy a build
// is about to keep, begun on a thread of its own while the build commits:
// kept by the copy, it is taken only when the page written after is this
// very one (the same head, title, form of rows and copy, untouched);
// otherwise it is dropped with its temporary file. None when the page does
// not come from the copy or cannot be begun. On the build's connection,
// inside its transaction.
std::unique_ptr<UsoDeCopia> EmpezarListado(db::Connection& c, const DescriptorListado& d, const CopiaEnMemoria& copia);

// Pieces shared with writers that lay their rows out by hand.
QString IdFila(const QString& prefijo, const QString& valor, bool doceCifras);
QString CabezaDatos(const ColumnaListado& col, int posicion, bool dosFilas, const QString& antesOnclick);
QString CabezaTotal(const ColumnaListado& col, int posicion, bool dosFilas, const QString& antesId);
// The update date of a page head: the last change of the table's definition,
// as VeskObjetos keeps it (none on a file without it). Throws db::Error when
// the read fails.
QDate FechaActualizacion(db::Connection& c, const QString& tabla);

}  // namespace basListados::paginas
