#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

// The listing's work tables: Personalizado with the source's rows, every
// cell a text, and Totales empty with the same columns typed for the
// totals. The source is a view of the farm file chosen by the listing code.
namespace basListados::inline columnas { struct BandaValor; }
namespace basListados::inline camino { struct DeclaracionListado; }

namespace basListados::inline camino {

inline const QString kMensajeNoDisponible = QStringLiteral("El listado no está disponible en esta finca.");

// The view a listing code builds from; empty for codes that build nothing
// (among them 2, 10, 26, 33 and the codes whose builder belongs to their
// own family: 20, 21, 34).
QString FuenteListado(int codigo);

// A code whose work tables its own family builds (the weighing history,
// the preventive plan, the calendar, ...): GenerarTabla calls the builder
// instead of copying the code's view. False after a reported failure.
using ConstructorTabla = std::function<bool(const std::shared_ptr<db::Connection>&)>;
void RegistrarConstructorTabla(int codigo, ConstructorTabla constructor);
// The codes with a builder registered, in no order.
QList<int> CodigosConConstructor();

// Builds the work tables of a listing code (GenerarTabla) as its row of the
// declarations says: its builder, while the row's declared columns are the
// source's own; else the copy of the declared columns from the source.
// Codes without a source leave the previous tables. False after a failure,
// reported to the user; the previous tables then stay as they were. With no
// farm open (`c` null) each step of the copy that reads it is reported in
// turn and nothing is built.
bool GenerarTabla(const std::shared_ptr<db::Connection>& c, int codigo);

// Whether a row asks for columns of its source other than the source's own
// (in its order): its builder, which makes those, then gives way to the
// copy. Throws db::Error when the source does not read.
bool PideOtrasColumnas(db::Connection& c, const DeclaracionListado& d);
// A row's builder unless the row asks for other columns (PideOtrasColumnas);
// then GeneraTablaDeclarada.
bool ConstruirTabla(const std::shared_ptr<db::Connection>& c, const DeclaracionListado& d,
                    const ConstructorTabla& constructor);

// Where a builder puts each of the columns it makes (`hechas`, by name) in
// its row's work table (the key first, then the declared columns): once per
// build, so a row's order moves the builder's cells with it. None when the
// row's columns are not exactly those (one the builder cannot make, or one
// it makes left out): the builder takes the row's copy instead.
std::optional<std::vector<int>> LugaresDeclarados(const DeclaracionListado& d, const QStringList& hechas);
// The select list of a builder's own view in its row's order,
// "expression AS name" by the builder's expression of each column (name,
// expression); none as LugaresDeclarados gives none.
std::optional<QString> ListaDeclarada(const DeclaracionListado& d,
                                      const std::vector<std::pair<QString, QString>>& expresiones);

// The copy of a declared listing: GeneraTabla from its source, of the
// columns its row declares (the key, then each shown column under its
// name) where they are not the source's own; a row that declares none, or
// a source that lacks a declared column, copies the source whole.
bool GeneraTablaDeclarada(const std::shared_ptr<db::Connection>& c, const DeclaracionListado& d);

// The columns of a view or table, in its order; none when there is no such
// source. Throws db::Error when it does not read.
QStringList ColumnasDeFuente(db::Connection& c, const QString& fuente);

// Rebuilds Personalizado and Totales from one view or table in one
// transaction (GeneraTabla): one INSERT ... SELECT converting each column by
// its type (numbers as CStr gives them, dates "d/mm/yyyy", text as stored).
// A missing source drops the old tables, then its failed read goes to the
// central handler ("GeneraTabla") and nothing is built.
// Statements still reading the work tables are finished first. The columns
// named in `hechas` hold cells the source already made as the listing shows
// them (its builder computed them): they are copied as they stand. Those
// named in `textos` hold such cells as texts, none null and none an ISO
// date under a date column (which the cell function would rewrite): they
// are copied without the cell function. `antesDeConfirmar` runs once the
// rows are copied and computed, before the commit.
bool GeneraTabla(const std::shared_ptr<db::Connection>& c, const QString& fuente, const QStringList& hechas = {},
                 const QStringList& textos = {}, const std::function<void()>& antesDeConfirmar = {});

// GeneraTabla from the rows of a query, its failures reported as the
// copy's: a builder's temporary view made only to be copied costs its
// compilation twice over on a connection just opened.
bool GeneraTablaDeConsulta(const std::shared_ptr<db::Connection>& c, const QString& consulta);

// Personalizado and Totales made again, empty, as GeneraTabla makes them for
// a source of these columns (names, and declared types empty for none), in
// the connection's transaction; GeneraTabla then only empties them again.
// A builder that waits on reads of its own frees the last listing's rows
// there, which cold reads every page of them, off the copy's path.
void RehacerTablasListado(db::Connection& c, const QStringList& nombres, const QStringList& declarados);

// The cell GeneraTabla makes of a source column named `nombre` of declared
// type `declarado` (empty for none), as an SQL expression over
// `expresion`: a builder that makes the cells of a column once per animal
// makes them as the copy would. PrepararCopia registers its function.
QString CeldaDeFuente(const QString& nombre, const QString& declarado, const QString& expresion);

// GeneraTabla from a temporary view (`copia`) that joins the cells a builder
// worked out per animal into a temporary table (`celdas`); the view and the
// table are dropped after the copy, whether it succeeded or not.
bool GeneraTablaConCeldas(const std::shared_ptr<db::Connection>& c, const QString& copia, const QString& celdas);

// GeneraTabla with the breed column's placeholders ("Calculado") filled by
// the copy itself: each animal's breed is worked out once beforehand, as the
// engine computes it, so the engine is not run over every row to write one
// cell. `animales` gives the animals of the rows the source will hold
// (repeats kept), as CeldasPorAnimal takes them. A source without a breed
// column, a row whose animal is no whole number, or a cell left unworked
// goes to the engine as before.
bool GeneraTablaConRaza(const std::shared_ptr<db::Connection>& c, const QString& fuente,
                        const std::function<QList<qint64>()>& animales);

// The by-age valuation the inventory valuation listing (code 30) loads at
// its projection date, for its computed values.
const std::vector<BandaValor>& TablaValorListado();
// Whether a listing has loaded the value table since the program started.
bool TablaValorListadoCargada();

// Finishes the read statements of this connection that read the named
// table, so the table can be dropped under them.
void TerminarLecturas(db::Connection& c, const QString& tabla);

// The copy of a work table built elsewhere (the custom listings) into
// Personalizado, as GeneraTabla copies: CeldaCopiada is the select
// expression of one source column of declared DAO type `tipoDao` (0 when
// it has none: numbers are then shown by their value, texts kept), made
// ready for the page by its name; the animal's column is copied as it
// stands. PrepararCopia registers the copy's function on the connection
// before the INSERT ... SELECT; CopiaConMarcas then says whether the copy
// left placeholders for the engine.
QString CeldaCopiada(const QString& columna, int tipoDao, bool animal);

// The days from date `b` to date `a` (SQL expressions) as
// julianday(substr(a, 1, 10)) - julianday(substr(b, 1, 10)) gives them, the
// same value, with plain dates read without the engine's parser. A view
// that uses it needs RegistrarDiasEntre on its connection.
QString DiasEntre(const QString& a, const QString& b);
// The value DiasEntre gives two texts that begin as plain days; none for
// any other pair (the engine's parser then decides).
std::optional<double> DiasEntreTextos(std::string_view a, std::string_view b);
// The day after a date (an SQL expression) as date(x, '+1 day') gives it,
// by the same rule; RegistrarDiasEntre registers it too.
QString DiaSiguiente(const QString& fecha);
// DiaSiguiente's day into `r` for a text of `largo` bytes that is a plain
// "yyyy-mm-dd" of a real day; false for any other, which the engine decides.
bool DiaSiguienteTexto(const char* t, int largo, char r[10]);
// A date's day (an SQL expression) as date(x) gives it, by the same rule;
// RegistrarDiasEntre registers it too.
QString DiaDe(const QString& fecha);
// Registers these functions and the copy's cell function on the
// connection, once for its handle.
void RegistrarDiasEntre(db::Connection& c);
void PrepararCopia(db::Connection& c);
bool CopiaConMarcas();

// While set, every cell the copy's function makes is handed to `receptor`
// as well, in the order made: its bytes, or none (a null) for no value.
// One receptor at a time, on the thread that runs the copy; null unsets.
using ReceptorCeldas = void (*)(void* datos, const char* texto, int largo);
void RecibirCeldas(ReceptorCeldas receptor, void* datos);

}  // namespace basListados::camino
