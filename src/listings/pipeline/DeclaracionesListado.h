#pragma once

#include "listings/pages/MarcoListado.h"

#include <QString>
#include <QStringList>

#include <vector>

// Every coded listing declared once, one row per code: its title, its
// columns (the page's heading, width and format of each, and the column of
// the source it shows), its source, its fast builder and its benchmark
// entry. The descriptors, the code-to-source table, the work table's
// columns and the benchmark's listings read their row; adding a column to
// a listing whose row declares its columns is one change of its row.
namespace basListados::inline camino {

// Whether the page shows a declared column: always; only while the
// alternate identification is on and the rows carry it (NombreAlterno); or
// never, the work table keeping it (a filter narrows the rows by it).
enum class Mostrada { Siempre, ConIdentAlterna, Nunca };

// One shown column: the source's column it shows and the page's column.
struct ColumnaDeclarada {
    QString fuente;         // the column of the source, by its name
    ColumnaListado pagina;  // heading, width, format (sort and totals kinds), group
    Mostrada mostrada = Mostrada::Siempre;
    // The work table's name for it when another column already shows the
    // same source; empty: the source's name (the totals and the computed
    // columns know a column by that name).
    QString como;

    QString nombre() const { return como.isEmpty() ? fuente : como; }
    // The same column under a work table's name of its own.
    ColumnaDeclarada bajoNombre(const QString& nombreEnTabla) const
    {
        ColumnaDeclarada c = *this;
        c.como = nombreEnTabla;
        return c;
    }
};

// A group head over the columns that name it (their `pagina.grupo`), as
// many as it spans: it stands after the column at `despuesDe` (-1: before
// the first), `ancho` percent wide; `textoTotal`, when given, is its text in
// the totals.
struct GrupoDeclarado {
    int despuesDe = -1;
    int ancho = 30;
    QString texto;
    QString textoTotal{};
};

// A builder that makes the source's rows faster than the copy of the source.
// It makes the source's own columns, in its order: a row that asks for
// other columns of the source is copied from the source instead
// (ConstruirTabla). `respaldo` says when the builder itself hands the rows
// back to the copy; `prueba` names the test that holds the two equal
// ("Suite.Caso").
struct ConstructorDeclarado {
    QString nombre;
    QString respaldo;
    QString prueba;
};

// How bench_catalogo runs the listing: not at all, over the benchmark's
// period, over that period and over the farm's whole history too, or as a
// control chart's data.
enum class Banco { Ninguno, Listado, ConHistoria, Grafico };

// The area whose frame writes the page from the row: the population
// listings', the reproduction, health and fattening listings', the field,
// economic and asset listings', the genetic evaluation's, or another (its
// own writer, or none).
enum class Familia { Otra, Poblacion, Reproduccion, Campo, Genetica };

struct DeclaracionListado {
    int codigo = 0;
    Familia familia = Familia::Otra;
    QString titulo{};  // the page's title line text; empty where the page writes its own
    QString fuente{};  // the view (or table) the rows are copied from; empty: built otherwise or not at all
    // The source's column that keys each row (the row's id on the page),
    // then the shown columns in the page's order. None declared: the page's
    // columns are the source's, as its own writer lays them out. A page
    // that shows every column of its rows, the first too, has no key: its
    // declared columns are all the source's.
    QString clave{};
    std::vector<ColumnaDeclarada> columnas{};
    std::vector<GrupoDeclarado> grupos{};
    ConstructorDeclarado constructor{};  // empty name: none
    Banco banco = Banco::Ninguno;
    // The name the page's writer gives the error handler; empty where its
    // area's writer names its own.
    QString escritor{};
    // The page head shows the projection date; false: the listing period.
    bool proyeccion = true;
    // Columns this listing's own rules type otherwise than the name table
    // does (name, DAO type), for its totals and their section.
    std::vector<std::pair<QString, int>> tiposPropios{};
};

// The rows, by code.
const std::vector<DeclaracionListado>& DeclaracionesListado();
// The row of a code; null for a code no row declares.
const DeclaracionListado* DeclaracionDe(int codigo);
// The codes of a family's rows, in the rows' order.
std::vector<int> CodigosDeFamilia(Familia familia);

// The work table's columns of a row that declares its columns: the key (if
// any), then each declared column's name. Empty for one that declares none.
QStringList ColumnasDeclaradas(const DeclaracionListado& d);
// The page's columns of a row, in its order (none the page never shows).
std::vector<ColumnaListado> ColumnasDePagina(const DeclaracionListado& d);
// The alternate identification's column, after the animal's. `dosFilas`:
// the page's head has a group row, and the frame spans the two rows itself;
// otherwise the column's attribute does.
ColumnaDeclarada ColumnaIdentAlterna(bool dosFilas);
// The page's group heads of a row, each spanning the columns that name it;
// `despuesDe` counts the columns the page may show (the alternate one too).
std::vector<GrupoListado> GruposDePagina(const DeclaracionListado& d);
// The page's title line of a row ("<H2>...</H2>").
QString TituloDePagina(const DeclaracionListado& d);

}  // namespace basListados::camino
