#pragma once

#include "userlistings/IPasoCalculado.h"
#include "userlistings/PasoCalculado.h"
#include "userlistings/SeleccionPersonalizado.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace db {
class Connection;
}

// The engine of the farmer's own listings and reports: it builds the work
// table Personalizado (every cell a text) from saved field definitions, a
// view or an SQL text, judges the criteria of Filtro for the whole flock at
// once into Incluidos, keeps the selections of saved filters for the run,
// and gives the statements of the report operations. One instance serves
// the program (Personalizado()); tests make their own.
namespace personalizado {

// One field of a saved listing or of the catalogue.
struct CampoListado {
    QString nombre;
    QString consulta;   // the SQL expression; empty: a computed field
    int agrupado = -1;  // grouping position; -1 not grouped
};

// The report operations (TotalesOperaciones' numbers).
enum Operacion : int {
    kContar = 1,
    kSumar = 2,
    kPromediar = 3,
    kMaximo = 4,
    kMinimo = 5,
    kMediana = 6,
    kDistintos = 7,
};

// A report operation's statement and the values it binds.
struct ConsultaCalculo {
    QString sql;
    QVariantList parametros;
};

class CPersonalizado {
public:
    explicit CPersonalizado(std::shared_ptr<db::Connection> c, IPasoCalculado* paso = nullptr);
    ~CPersonalizado();

    // The pass every build but CrearTablaPersonalizadoDeSql ends with; null
    // puts the stand-in back.
    void setPasoCalculado(IPasoCalculado* paso);
    std::shared_ptr<db::Connection> conexion() const { return m_c; }

    // Grouping and ordering columns of the page.
    QStringList Agrupamiento;
    QStringList Orden;

    // ---- Builders. Each checks first (fields, source, columns) and then
    // rebuilds Personalizado in one transaction; false after a failure
    // (reported), which leaves the previous table.

    // A saved listing: Animal, the grouped fields in grouping order, Animal
    // ID (unless every field is grouped), the other fields in their order.
    bool CrearTablaPersonalizadoFromListado(qint32 idListadoPersonalizado, bool incluirNoPresentes);
    // The same from fields in hand (grouped fields first, then the rest).
    bool CrearTablaPersonalizadoDeCampos(const QList<CampoListado>& campos, bool incluirNoPresentes);
    // A report's table: Animal, Animal ID, then the catalogue fields of
    // those numbers (numbers or their texts; unknown ones skipped), present
    // animals only.
    bool CrearTablaPersonalizado(const QVariantList& campos);
    // CrearTablaPersonalizado, then PersonalizadoTmp as its copy; the build's
    // answer.
    bool CrearTablaPersonalizadoTemporal(const QVariantList& campos);
    // The next period's table over the previous one, PersonalizadoTmp as
    // CrearTablaPersonalizadoTemporal(campos) or this left it, under the new
    // period's FechasListados: the same rows, the cells of the columns that
    // read the period worked out again for their animals and finished as
    // the default pass finishes them. Both tables anew; nullopt, with
    // nothing changed, when the whole build is needed (another pass, a cell
    // the pass computes, a column that may read what the run writes, a row
    // without its animal, other columns); false after a failure (reported).
    // With `soloLaCopia` only PersonalizadoTmp gets the rows and
    // Personalizado is left empty with its columns: for a run whose next
    // step is ObtenerSeleccionadosDeLaCopia, which fills it with the rows
    // the filter keeps instead of cutting a whole table written for nothing.
    std::optional<bool> CrearTablaDelPeriodo(const QVariantList& campos, bool soloLaCopia = false);
    // A view or table of the farm, with an optional condition the program
    // writes (never the user's text).
    bool CrearTablaPersonalizadoDesdeVista(const QString& vista, const QString& condicion = {});
    // An SQL text; every column becomes text.
    bool CrearTablaPersonalizadoDesdeSQL(const QString& sql);
    // An SQL text without the pass; a final ";" is taken off (in `sql` too).
    bool CrearTablaPersonalizadoDeSql(QString& sql);
    // Personalizado back from PersonalizadoTmp.
    bool RecargarPersonalizado();
    bool EliminarTablasPersonalizado();
    bool EliminarColumnasPersonalizado(const QString& tabla, const QStringList& columnas);

    // While on, the builds read the latest calvings and weighings (which no
    // period date bounds) once and reuse them, and a build over the previous
    // table that writes the copy alone keeps what it wrote for the next build
    // and the judgings over the copy: for the periods of one report run, when
    // nothing else writes the farm. Off reads them at every build.
    void MantenerUltimos(bool mantener);
    // While on, the saved filters' judgings at these dates share one reading
    // of what their costly kinds need (see LecturasInforme): for the periods
    // of one report run, when nothing else writes the farm. Empty: off.
    void CompartirLecturas(const QList<QDate>& fechas);

    // While on (a saved listing's run under its saved filters), a build
    // from fields whose every column the default pass fills from its own
    // row and animal alone leaves the pass for later: the first saved
    // filter runs it on the rows it keeps (before judging, when one of its
    // kinds reads Personalizado's cells), or CalcularPendiente() does. The
    // rows kept get what a pass over the whole table gives them.
    void DiferirCalculo(bool diferir) { m_diferirCalculo = diferir; }
    // The pass a build left for later, if any; false after a failure (reported).
    bool CalcularPendiente();

    // Incluidos anew with one confirmed row per row of Personalizado.
    bool CrearTablaIncluidos();
    // The same from a table of the farm or a derived table the program
    // writes ("(SELECT IDAnimal AS Animal FROM sb_Presentes) AS a"), each
    // with a column Animal. Checked first; a failure keeps the old table.
    bool CrearTablaIncluidos(const QString& fuente);

    // ---- Criteria.
    // Adds the criterion's row to Filtro unless an equal one is there;
    // removes every row equal to the four values (a saved filter loaded
    // twice holds two). False after a failure (reported).
    bool AgregarCriterio(const QString& subsistema, const QString& item, const QString& valor, int tipo);
    bool QuitarCriterio(const QString& subsistema, const QString& item, const QString& valor, int tipo);
    // Judges Filtro's criteria over Personalizado's rows into Incluidos, kind
    // by kind, with the run state's bVerFiltro and bInvertirSeleccion. Kinds
    // that cut Personalizado themselves do it in the same transaction.
    bool GenerarSeleccionados();
    // Keeps in Incluidos the animals whose value by the named function
    // ("Categoria", "Lactante/Seca"; any other gives an empty text) equals
    // one of Filtro's values of the criterion, exactly; never inverted, the
    // kept rows confirmed as not bInvertirSeleccion. A criterion without
    // values keeps every animal; a row without animal goes.
    bool FiltrarIncluidos(const QString& subsistema, const QString& item, int tipo, const QString& funcion);
    // Keeps the rows of Personalizado whose Animal is in Incluidos; a row
    // without animal goes; a table without Animal stays whole.
    bool FiltrarPersonalizado();
    // The rows of Personalizado a saved filter keeps at a date: judged once
    // per filter and date in a run, then served from PersonalizadoFiltradoTmp.
    bool ObtenerSeleccionados(qint32 idFiltroPersonalizado, const QDate& fecha);
    // The same while PersonalizadoTmp holds the whole table and Personalizado
    // it or some of its rows: a filter judged over the copy's rows, as if
    // the table were reloaded from it first.
    bool ObtenerSeleccionadosDeLaCopia(qint32 idFiltroPersonalizado, const QDate& fecha);
    // The same for a run that reads the filter's rows at the date only
    // through its stored block (ObtenerConsultaCalculoDelBloque): the block
    // written straight from the copy's rows the filter keeps, Personalizado
    // left as it is, and a block stored already left where it is; what
    // cannot be done so is done as ObtenerSeleccionadosDeLaCopia does it.
    bool GuardarBloqueDeLaCopia(qint32 idFiltroPersonalizado, const QDate& fecha);
    // Whether the run holds the selection of a filter at a date already.
    bool SeleccionGuardada(qint32 idFiltroPersonalizado, const QDate& fecha) const
    {
        return m_guardados.contains(clave(idFiltroPersonalizado, fecha));
    }
    // Forgets the run's selections (and drops their table).
    bool EliminarTablaPersonalizadoFiltradoTmp();
    // Personalizado anew from the run's stored block of a filter: the one
    // stored at a date, or its rows whose category column (the first but
    // the keys and the animal's) holds `categoria`.
    bool ObtenerSeleccionadosFiltrados(qint32 idFiltroPersonalizado, const QDate& fecha);
    bool ObtenerSeleccionadosFiltradosCategoria(qint32 idFiltroPersonalizado, const QString& categoria);
    // The animals behind a value of a user-defined report, as listing 35
    // with its totals.
    bool GenerarListadoReporte(qint32 idFiltro, const QDate& fecha);
    bool GenerarListadoReporteCategorico(qint32 idFiltro, const QString& categoria);
    // How many times a filter was judged (not served from the run's store).
    int Evaluaciones() const { return m_evaluaciones; }

    // ---- Dynamic intervals: IncluidosDinamicos for the animals of
    // Incluidos in the period, from the group and paddock criteria of Filtro
    // and, with `filtroParto`, the calving-number windows (else the period).
    // True when a criterion applies; otherwise each animal's stay on the
    // farm, or no row when `dinamico`, and false.
    bool CrearTablaIncluidosDinamicos(const QDate& inicio, const QDate& fin, bool filtroParto, bool dinamico);

    // ---- Report operations: the statement of one value ("C") over
    // Personalizado's column; cells "-", empty or no number are left out of
    // the numeric operations. Empty text for an unknown column or operation.
    ConsultaCalculo ObtenerConsultaCalculo(int operacion, const QString& campo);
    // The same over the rows whose category column holds `categoria`.
    ConsultaCalculo ObtenerConsultaCalculoCategoria(int operacion, const QString& campo, const QString& campoCategoria,
                                                    const QString& categoria);
    // The same statement over the block the run stored for a filter at a
    // date, read where it is kept: the rows, in their order, that
    // ObtenerSeleccionados would put back in Personalizado, which is left
    // as it is. Empty when the block cannot stand for the table (not known
    // as one run of rows, a pass still to run, a column the block's table
    // names otherwise) or the column or operation is unknown.
    ConsultaCalculo ObtenerConsultaCalculoDelBloque(int operacion, const QString& campo, qint32 idFiltroPersonalizado,
                                                    const QDate& fecha);
    // The value of the same statement over a filter's block of the period
    // last stored (see GuardarSeleccionPeriodo), worked out from the block's
    // cells as they were stored (0 without a value, as for a Null answer);
    // nullopt for an unknown column or operation.
    std::optional<double> ValorPeriodo(int operacion, const QString& campo, qint32 idFiltro);
    // Distinct non-Null values of a column.
    qint64 ObtenerCantidadGrupo(const QString& campo);
    // The same for a catalogue field by its number; 0 for an unknown one.
    qint64 ObtenerCantidadGrupo(qint32 idCampo);
    // CategoriasPersonalizado (one column N) anew with every distinct value
    // of the field's column, Null and "-" among them; field 1 (the animal's
    // number) stands for field 2, and `idCampo` says so. False for an
    // unknown field or a column Personalizado lacks.
    bool ObtenerCategoriasPersonalizado(qint32& idCampo);
    // The first column of CategoriasPersonalizado in the table's order (Null
    // as an empty text); false when it cannot be read.
    bool ObtenerCategoriasPersonalizadoTabla(QStringList& valores);
    // Every line of the report over time back to no filter, field and
    // operation.
    bool IniciarInformePorTiempoPersonalizado();

    // ---- A report over time whose periods share one build. Each period's
    // FechasListados is noted first (AnotarPeriodo, 0 first); then the first
    // period's table is built and kept, and another period's cells are the
    // first's but in the columns whose expression reads the period row (fl),
    // worked out for the animals of a block only. The first period's rows are
    // kept in memory, finished as the pass finishes them; Personalizado has
    // only the columns until TerminarPeriodos writes it.
    // A failure is the run's: it goes to the handler under the caller's
    // procedure, module and step.
    bool AnotarPeriodo(int n, const QString& procedimiento, const QString& modulo, int paso);
    // Builds it with FechasListados on the first period; nullopt when the
    // report needs every period's own build: a computed column, one reading
    // FechasListados itself, a filter whose criteria cut the table, a pass
    // other than the engine's own, a table whose rows are not one per animal.
    std::optional<bool> CrearPeriodos(const QVariantList& campos, const QList<qint32>& filtros);
    // What ObtenerSeleccionados stores for a filter at period n (its end
    // `fecha`), judged once per filter and date; Incluidos is written by
    // TerminarPeriodos.
    bool GuardarSeleccionPeriodo(qint32 idFiltroPersonalizado, int n, const QDate& fecha);
    // Personalizado and PersonalizadoTmp as period n's table, Incluidos as
    // the last judging left it.
    bool TerminarPeriodos(int n);
    // After a false answer of the shared steps: a cell needs the pass (one
    // it computes or logs), so the run must build every period.
    bool PeriodosPorRehacer() const;
    // Ends the shared build; `olvidar` (a run given up) forgets the
    // judgings it counted.
    void DejarPeriodos(bool olvidar = false);

    // ---- Totals.
    // Totales anew and empty with Personalizado's columns (all text); the
    // previous table stays when Personalizado cannot be read.
    bool GeneraTablaTotales();
    // The seven rows of every column, by the farmer's listings' rules.
    // False after a failure, which the handler has been told of: its
    // callers go on with the rows saved so far.
    bool LlenarTotales();

    // ---- Output.
    // Sends the listed animals to the groups (open memberships kept).
    qint64 EnviarAnimalesAGrupo(const QList<qint32>& grupos);

private:
    // `ultimosDe`: the latest calvings and weighings are read first, of the
    // present animals (false) or of all (true); `tablas` which of them (1
    // the calvings, 2 the weighings), the other left empty.
    // `constantes`: the columns the select fills with "Calculado" alone.
    // `deCampos`: the select is the builders' own from fields, whose text
    // reads the same wrapped in another statement (a view's condition or an
    // SQL text may end in a comment, which fails the INSERT with its own
    // error).
    bool reconstruir(const QString& procedimiento, const QString& select, bool deCampos,
                     std::optional<bool> ultimosDe = {}, int tablas = 3, const QStringList& constantes = {});
    // The default pass over Personalizado, or over the rows of `filas` and
    // the columns that wait in every row (PasoCalculado::CalcularFilas); a
    // pass handed in reads the table.
    void calcular(const QString* filas = nullptr, const QStringList& esperan = {});
    // The latest calvings and weighings as reconstruir reads them, unless
    // those of the run's builds already are.
    void leerUltimos(std::optional<bool> ultimosDe, int tablas);
    QString columnaReal(const QString& tabla, const QString& nombre) const;
    QString clave(qint32 idFiltro, const QDate& fecha) const;
    bool obtenerSeleccionados(qint32 idFiltroPersonalizado, const QDate& fecha, bool deLaCopia,
                              bool soloBloque = false);
    bool desdeGuardado(const QString& k, const QStringList& citadas, qint32 idFiltroPersonalizado,
                       const QDate& fecha);
    bool filasMarcables(bool sobreCopia, std::vector<qint32>& animales, std::vector<std::pair<qint64, qint64>>& filas);
    bool cortarMarcadas(const std::vector<std::pair<qint64, qint64>>& filas, const QStringList& cols,
                        const QStringList& citadas, bool sobreCopia, bool soloBloque, qint32 idFiltroPersonalizado,
                        const QDate& fecha, std::optional<std::pair<qint64, qint64>>& directo);
    bool guardarBloque(const QString& k, const QStringList& cols, const QStringList& citadas,
                       qint32 idFiltroPersonalizado, const QDate& fecha);
    bool desdeBloque(const QString& procedimiento, qint32 idFiltro, const QVariant& valor, bool porCategoria);
    bool listarBloque();
    // `fuente`: the FROM clause and the first conditions of the rows read
    // (Personalizado's, all of them, when empty), whose values `deLaFuente`
    // binds first.
    ConsultaCalculo consultaCalculo(int operacion, const QString& campo, const QString& campoCategoria,
                                    const QString& categoria, const QString& fuente = {},
                                    const QVariantList& deLaFuente = {});
    struct Periodos;
    // The cells of the period-reading columns at period n (n > 0) of the
    // animals' rows, in the order of the animals' numbers.
    void recorrerDelDia(int n, const std::vector<qint32>& animales,
                        const std::function<void(int, const std::vector<QByteArray>&)>& celda);
    // Each animal's row of period n in the given order, with its period
    // cells (none in the first period or without such columns).
    void filasDelPeriodo(int n, const std::vector<qint32>& animales,
                         const std::function<void(int, const std::vector<QByteArray>*)>& fila);
    // Gives the shared build up: the run must build every period.
    [[noreturn]] void rehacer();
    // A period cell as the table writes it (rehacer() when the pass owns it).
    QByteArray formaDelDia(size_t j, const std::optional<QString>& v);

    std::shared_ptr<db::Connection> m_c;
    IPasoCalculado* m_paso = nullptr;
    PasoCalculado m_pasoPorDefecto;  // the computed-column pass, unless a caller hands another
    // What tells that Personalizado is still as the pass left it: the rows
    // the connection changed, the file's schema, other connections' commits,
    // and the rollbacks (a pass in a transaction undone changes none of the
    // others back).
    struct Sello {
        qint64 cambios = 0;
        qint64 esquema = 0;
        qint64 version = 0;
        quint64 deshechas = 0;
        bool operator==(const Sello&) const = default;
    };
    std::optional<Sello> sello() const;  // none when it cannot be told
    // The totals of the rows the pass wrote, good while m_sello holds.
    std::unique_ptr<basListados::TotalesDeLectura> m_totalesDelPaso;
    std::optional<Sello> m_sello;
    QSet<QString> m_guardados;  // the run's selections, "filter-date"
    QHash<QString, std::pair<qint64, qint64>> m_rangos;  // the rowids a selection's store wrote
    int m_evaluaciones = 0;
    bool m_mantenerUltimos = false;
    std::optional<bool> m_ultimosLeidos;  // of all animals (true) or the present ones
    int m_ultimosTablas = 0;              // which of them were filled
    bool m_diferirCalculo = false;
    bool m_calculoPendiente = false;  // Personalizado's rows still wait for the pass
    // The fields whose kept cells CrearTablaDelPeriodo found as the pass left
    // them, since the last whole build.
    std::optional<QVariantList> m_periodoVerificado;
    struct ConjuntosDelPeriodo;
    // CrearTablaDelPeriodo's steps over one build's state.
    struct CorridaDelPeriodo;
    std::optional<bool> columnasDelPeriodo(const QVariantList& campos, CorridaDelPeriodo& corrida);
    void correrDelPeriodo(CorridaDelPeriodo& corrida, bool soloLaCopia);
    bool periodoPorConjuntos(CorridaDelPeriodo& corrida);
    void escribirDelPeriodo(CorridaDelPeriodo& corrida, bool soloLaCopia, bool porSets);
    std::unique_ptr<ConjuntosDelPeriodo> m_conjuntos;  // the previous table's animals by what its period cells read
    std::unique_ptr<LecturasInforme> m_lecturas;
    std::unique_ptr<EventosReproductivos> m_eventos;  // while the latest readings are kept
    std::unique_ptr<Periodos> m_periodos;
};

// The program's instance on the open farm (made anew when the farm changes).
CPersonalizado& Personalizado();

// Installs the engine as the criteria wizard's selection and the page of
// listing 110 (never grouped nor ordered by what a custom listing left).
void Instalar();
// The farmer's own listing (35) through this engine's page, grouped and
// ordered as its run left them; installed after the coded listings' pages.
void InstalarPaginaListado();

// The final ";" of an SQL text taken off (blanks after it too); a ";"
// inside the text or a quoted value stays.
QString SinPuntoYComaFinal(const QString& sql);

}  // namespace personalizado
