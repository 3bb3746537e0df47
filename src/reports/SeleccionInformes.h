#pragma once

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

struct ParametrosInforme;

namespace db {
class Connection;
}

// Which animals, and which stretches of time, a report speaks of: the
// criteria of Filtro turned into the included animals (Incluidos), the
// calving-number windows (TempParto) and, per period, the windows of groups,
// paddocks and calvings together (IncluidosDinamicos). Each source table is
// read once per run; the rules are applied in memory, and each work table is
// written once.
namespace SeleccionInformes {

// An inclusive date pair; an invalid date is an empty end (open).
struct Intervalo {
    QDate inicio;
    QDate fin;
    bool operator==(const Intervalo&) const = default;
};

using Ventanas = std::unordered_map<qint32, std::vector<Intervalo>>;

// One row of the report view: an animal's stay on the farm.
struct Estancia {
    qint32 id = 0;
    QDate entrada, salida;
    int sexo = -1;  // -1 null, 0 male, 1 female
    QDate nacimiento, destete;
    int rep = -1;   // -1 null, 0 false, 1 true
    int motivoSalida = -1;  // -1 null
};

// The entries of the stays as vw_InfEntrada gives them, one per entry: each
// dated entry row of the animal, and the stay's own entry (a birth, or a
// farm entry no row records) on a day no row has. One read of the rows: all
// of them, or those of the days from `desde` to `hasta` through the date
// index, when only the entries of those days are asked for.
class EntradasVista {
public:
    // No entry at all, not even a stay's own: a read the run went on past.
    EntradasVista() : m_ninguna(true) {}
    explicit EntradasVista(db::Connection& c);
    EntradasVista(db::Connection& c, const QDate& desde, const QDate& hasta);
    // Calls `f` with each entry day of the stay.
    template <class F>
    void cada(const Estancia& s, F&& f) const
    {
        if (m_ninguna)
            return;
        bool conSuEntrada = false;
        const auto [desde, hasta] = filasDe(s.id);
        for (auto it = desde; it != hasta; ++it) {
            conSuEntrada = conSuEntrada || it->second == s.entrada;
            f(it->second);
        }
        if (s.entrada.isValid() && !conSuEntrada)
            f(s.entrada);
    }
    // The latest day of an animal's dated entry rows; invalid without one.
    QDate ultimaFila(qint32 id) const;
    qint64 filasLeidas() const { return m_filas_leidas; }

private:
    using Filas = std::vector<std::pair<qint32, QDate>>;
    std::pair<Filas::const_iterator, Filas::const_iterator> filasDe(qint32 id) const;
    Filas m_filas;  // by animal
    // Where each animal's rows begin, by its number, when the numbers are
    // small enough: the reports ask once per stay and period.
    std::vector<quint32> m_inicio;
    qint64 m_filas_leidas = 0;
    bool m_ninguna = false;
};

// One calving row; an animal's rows come by IDParto, then as stored.
struct Parto {
    qint32 numero = 0;
    QDate fecha;
    int segundos = 0;  // its time of day, 0 for a bare date
};
using Partos = std::unordered_map<qint32, std::vector<Parto>>;

// The dynamic selection of one period: whether groups, paddocks or calving
// windows are in force, and each animal's windows in the period.
struct SeleccionPeriodo {
    bool enVigor = false;
    Ventanas ventanas;
};

// Which animals a calculator counts: those of the criteria's windows, as
// the reports do, or every included animal, whatever groups, paddocks or
// calving windows the criteria name and whatever its stay on the farm: the
// self-diagnosis's static form takes each event of the period of an
// included animal (the day counts still run from her entry to her exit).
enum class Forma { Ventanas, Incluidos };

// Where the criteria come from: the report's Filtro, or none (the whole
// herd, as the animated charts count it whatever a report left in Filtro).
enum class Criterios { DelFiltro, Ninguno };

// Where the rules of the engine's users differ.
struct Reglas {
    // "Machos" takes an animal of no recorded sex, as the reports' selection
    // reads the sex; false: such an animal is of neither sex, as the report
    // criteria table reads it.
    bool sinSexoEsMacho = true;
    // A group or paddock value that names nothing goes to the central
    // handler; false: it only adds no stay, without a message.
    bool avisarInexistente = true;
};

// While one lives, the engines made on its connection (on this thread)
// share the first one's reads of Filtro, Animales, the report view, Partos,
// Categorias and the entries of a period: a run of several calculators over tables it does not
// change reads them once. The criteria are still applied per engine, and
// a selection table (Incluidos, TempParto, IncluidosDinamicos) is written
// again only when its rows differ from the last ones an engine of the scope
// wrote there: nothing else in the scope may write those tables.
//
// `trampaCorrida`: the run's trap for the engines of the scope that name
// none of their own (see MotorSeleccion).
class LecturaCompartida {
public:
    explicit LecturaCompartida(const std::shared_ptr<db::Connection>& c, const QString& trampaCorrida = {});
    ~LecturaCompartida();
    LecturaCompartida(const LecturaCompartida&) = delete;
    LecturaCompartida& operator=(const LecturaCompartida&) = delete;

    // Whether a scope is open on `c`: a read another calculator could share.
    static bool Activa(const std::shared_ptr<db::Connection>& c);

    // Another read shared the same way: `leer` runs the first time `clave`
    // is asked for on `c` inside a scope, and every time outside one.
    template <typename T, typename F>
    static std::shared_ptr<const T> Compartir(const std::shared_ptr<db::Connection>& c, const QString& clave, F&& leer)
    {
        if (auto hecho = buscar(c, clave))
            return std::static_pointer_cast<const T>(hecho);
        auto r = std::make_shared<const T>(leer());
        guardar(c, clave, r);
        return r;
    }

private:
    static std::shared_ptr<const void> buscar(const std::shared_ptr<db::Connection>& c, const QString& clave);
    static void guardar(const std::shared_ptr<db::Connection>& c, const QString& clave, std::shared_ptr<const void> v);
    friend class MotorSeleccion;
    struct Datos;
    std::unique_ptr<Datos> d;
};

class MotorSeleccion {
public:
    // Reads Filtro, the report view's animals, Animales, Partos, Categorias
    // and the stays in the chosen groups and paddocks, once.
    //
    // Without `trampaCorrida` a failed read throws db::Error to the caller,
    // as one failure of its run. With the run's procedure name each source
    // read is one statement, asked where the first statement that needs it
    // runs: the selection routines run at the run's start, so Filtro, the
    // stays (and, with a calving-number criterion, Partos and the breeding
    // age) go first to "GenerarSeleccionadosInformes", FechasListados to
    // "CalcularIntervaloPorParto", the groups and paddocks to
    // "GenerarSeleccionadosDinamicos", each under that routine's rules (its
    // silent numbers; retry reads again; going on or leaving gives the
    // routine nothing of that source, leaving also what it had still to do;
    // the run goes on). The stays and calvings are the run's own reads too:
    // one the routine gave up, or the calvings where no routine reads them,
    // are then read under the run's trap (AvisoInforme::Sentencia: retry
    // reads again, going on gives no rows, leaving ends the run), as are
    // each period's entries.
    MotorSeleccion(const std::shared_ptr<db::Connection>& c, const ParametrosInforme& estado,
                   Criterios criterios = Criterios::DelFiltro, Reglas reglas = {}, const QString& trampaCorrida = {});
    ~MotorSeleccion();

    // The animals that meet the identification, sex, sire, dam and family
    // criteria and, with a calving-number criterion, are adult females; in
    // IDAnimal order.
    const std::vector<qint32>& incluidos() const;
    bool esIncluido(qint32 id) const;

    // What was read: the report view's stays and every calving.
    const std::vector<Estancia>& estancias() const;
    // The stays' entries of the days from `desde` to `hasta`, read on first
    // use and shared by the engines of a shared read.
    const EntradasVista& entradas(const QDate& desde, const QDate& hasta) const;
    const Partos& partos() const;
    // Every Animales row the report view keeps (no straw, EsPajilla null or
    // 0), by IDAnimal, as read: its key as stored and as a 32-bit number,
    // its sex (-1 null, 0 male, 1 female) and birth.
    void RecorrerAnimalesDeVista(const std::function<void(qint64, qint32, int, const QDate&)>& animal) const;

    // The calving-number windows: true with a calving-number criterion.
    // Without one every included animal gets the report period.
    bool filtroPorParto() const;
    const Ventanas& ventanasParto() const;

    // The calving-number criteria replaced by one ("=3"), in memory, and the
    // calving windows built again from what was read; the reports by calving
    // number do this per column.
    void CambiarCriterioParto(const QString& valor);

    // The calving-number criteria set aside: every included animal gets the
    // report period as its calving window.
    void QuitarCriterioParto();
    // Only these animals stay included (the selection of a listing run).
    void RestringirA(const QSet<qint32>& animales);
    // The calving windows as a caller left them (TempParto), in place of the
    // criteria's: then a calving criterion is in force.
    void FijarVentanasParto(Ventanas ventanas);

    // The windows of one period (first and last day). A group or paddock
    // criterion whose first value names nothing goes to the central handler
    // (each call, as each period rebuilds the windows; not where the rules
    // say so); that criterion then leaves no animal.
    SeleccionPeriodo Dinamica(const QDate& inicio, const QDate& fin) const;

    // The windows without criteria: each included animal's stay on the farm
    // (Animales) that overlaps the period, from its farm entry, not cut to
    // the period, to its exit or the period's last day. An animal without a
    // farm entry date has none.
    Ventanas EstanciasGranja(const QDate& inicio, const QDate& fin) const;

    // Texts of the log row of one run: calvings or births whose dates a
    // window needed and that are empty.
    const QStringList& avisos() const;

    // Incluidos, TempParto and IncluidosDinamicos (of the given period) as the
    // routines leave them; each in one transaction.
    void GuardarIncluidos() const;
    void GuardarTempParto() const;
    void GuardarIncluidosDinamicos(const SeleccionPeriodo& periodo, const QDate& inicio, const QDate& fin) const;

    // Rows read per table, for the benchmark's report.
    const std::vector<std::pair<QString, qint64>>& filasLeidas() const;

private:
    struct Datos;
    std::unique_ptr<Datos> d;
    LecturaCompartida::Datos* compartida() const;
};

// The engine's routines by their names, for the computers and calculators
// that need the tables themselves.
void GenerarSeleccionadosInformes(const std::shared_ptr<db::Connection>& c, const ParametrosInforme& estado);
bool CalcularIntervaloPorParto(const std::shared_ptr<db::Connection>& c, const ParametrosInforme& estado);
bool GenerarSeleccionadosDinamicos(const std::shared_ptr<db::Connection>& c, const ParametrosInforme& estado,
                                   const QDate& inicio, const QDate& fin);

}  // namespace SeleccionInformes
