#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
class Statement;
}

// The families of computed columns of a listing table. Each family reads
// what it needs for the whole flock once per engine run (one ordered or
// grouped read per source table, kept in maps by animal) the first time one
// of its columns asks; a cell is then computed from the maps and the cells
// of its row as the walk left them.
namespace basListados::calculadas { struct Datos; }

namespace basListados::inline columnas {

struct AnimalCategoria;
struct ControlLeido;
struct PesadaLeida;
class EventosListados;

// The engine's dispatch number of a computed column's name, letter case
// aside, the first of the table that matches; 0 for a name no row lists.
int NumeroColumnaCalculada(const QString& nombre);

// The row being computed: its animal and its other cells by column name,
// as the walk left them (a cell to the left already computed or converted).
class FilaCalculo {
public:
    virtual ~FilaCalculo() = default;
    virtual std::optional<qint32> animal() const = 0;
    // nullopt: no such column or no value.
    virtual std::optional<QString> celda(const QString& nombre) const = 0;
    // Whether the row has the column at all; a row that cannot tell says so.
    virtual bool tieneColumna(const QString&) const { return true; }
    // Whether the row has the column, for a rule that tells a Null cell from
    // a missing column even where the run passes over a missing one.
    virtual bool tieneCelda(const QString& nombre) const { return tieneColumna(nombre); }
    // Writes another cell of the row by name; false when there is none.
    virtual bool escribir(const QString& nombre, const QString& valor) = 0;
};

struct PeriodoCalculo {
    QDate proyeccion;
    QDate inicial;
    QDate final;
    bool sinFilaFechas = false;  // FechasListados had no row: the dates are the defaults
};

// Where one name has two rules, the rule the calling engine keeps.
struct ReglasCalculo {
    // The user-defined listings cap "KgAlimento" at ParamSup's
    // LimiteSuplementacionKg (a first calver's 1.2 applied after the cap).
    bool limiteSuplemento = false;
    // The user-defined listings' plan calving ("PartoEsperadoPalpacion" by
    // days): a check counts when its conception + gestation + the plan's days
    // falls in the period; after calving, the latest calving before the
    // period's end (however old) wins over the checks, and the dates are
    // written when that calving lies strictly inside the period.
    bool planPorCalvingAnterior = false;
    // The user-defined listings' gains from birth of an animal last weighed
    // on the day it was born: "Ganacia acumulada" 0 and "GanPesoAcum" "-" on
    // either birth weight; the coded listings divide by the zero days when
    // the default birth weight stands.
    bool gananciaNulaAlNacer = false;
    // The user-defined listings' margins ("MargenLeche", "MargenCarne") in a
    // row without one of their input columns: no value, where the coded
    // listings' "-" test takes the missing cell as "-" and writes "0".
    bool margenSinColumnaSinValor = false;
    // The user-defined listings' "PromedioLactancia" is any whole number; the
    // coded listings hold it in 16 bits, past which it overflows for the
    // handler.
    bool promedioLactanciaSinLimite = false;
    // The user-defined listings' "RazaToro" over a "Toro" cell the pass has
    // not reached yet (still Null): an invalid use of Null for the handler,
    // going on leaving no value; the coded listings read it as "-".
    bool toroNuloAlManejador = false;
};

// A dated weighing in its animal's series as the weights family keeps it:
// the day read as a stored "yyyy-mm-dd" (invalid for another form), the
// weight as stored (none for a null).
struct PesadaSerie {
    QDate fecha;
    std::optional<double> peso;
    qint64 entrada = 0;  // rowid: the order of a day's weighings
    // Its place in the animal's weighings as the (animal, date, weight)
    // index gives them: of one moment the lighter first.
    qint32 leida = 0;
};
// An animal's dated weighings in the family's order: by stored date, and
// by day then entry wherever two of them fall on one day.
using SeriePesadas = std::pair<qint32, std::vector<PesadaSerie>>;
// A series read by stored date put in the family's order: where two
// weighings fall on one day (a day's lie together), by day then entry.
void OrdenarDiasDeSerie(std::vector<PesadaSerie>& serie);

class ColumnasCalculadas {
public:
    ColumnasCalculadas(db::Connection& c, const PeriodoCalculo& periodo, const ReglasCalculo& reglas = {});
    ~ColumnasCalculadas();
    ColumnasCalculadas(const ColumnasCalculadas&) = delete;
    ColumnasCalculadas& operator=(const ColumnasCalculadas&) = delete;

    // The cell of the column with dispatch number `numero`; nullopt leaves
    // the placeholder in the cell (the engine shows "-" once the row is done).
    // Throws db::Error.
    std::optional<QString> calcular(int numero, FilaCalculo& fila);

    // Limits the reads whose figures serve only the row's own animal to the
    // animals of a key table (temp, one `id` column) that `tabla` names on
    // first use: a run over a few animals then reads none of the others'
    // events. The animals' rows are read for the listed ones, then for the
    // sires and offspring the cells name, a generation at a time; reads
    // that serve the whole flock (sires' breeds, the median weight, a name
    // looked up as text) stay whole-flock.
    void LimitarAnimales(std::function<QString()> tabla);
    // The animals the rows hold, asked on first use, for the reads that
    // serve only the row's own animal's cell and no other family (category,
    // breed): those read just these animals when they are a small part of
    // the flock. The other families still read the whole flock.
    void AnimalesDeFilas(std::function<QList<qint64>()> animales);
    // The end date of the last lactation "PromedioLactancia" averages for
    // the animal (the one whose figures that column leaves); none when it
    // averages none. Throws db::Error.
    std::optional<QDate> FinUltimaLactanciaPromediada(qint32 id);
    // The limited run's milk recordings of its animals, read once for the
    // lactation figures here and the caller's own (null when not limited).
    const std::vector<ControlLeido>* ControlesLeche();
    // The same of their dated weighings.
    const std::vector<PesadaLeida>* PesadasListadas();
    // The same of their calvings, services, checks and drying-offs.
    EventosListados* EventosDeListados();
    // Told by a limited run whose other families read the calvings too:
    // the category's calved then come from the same read.
    void CompartirPartos();
    // Told by a limited run whose columns want both the listed animals'
    // weighings and their offspring's adjusted weights: one read gives both.
    void CompartirPesadasCrias();
    // Handed by a builder that read every dated weighing of the file, by
    // animal in key order, each series as the weights family orders it: an
    // unlimited run reads Pesajes no more. Nothing may write it meanwhile.
    void TomarPesadas(std::vector<SeriePesadas> series);
    // Handed by a builder that read every animal's row in key order
    // (LeerAnimalCategoria): a category over the whole flock reads Animales
    // no more.
    void TomarAnimalesCategoria(std::vector<AnimalCategoria> animales);

    // The run's whole-flock reads and each family's cells.
    using Datos = calculadas::Datos;

private:
    std::unique_ptr<Datos> d;
};

// Whether two connections are one file's same handle.
bool MismaConexion(db::Connection& a, db::Connection& b);

// A builder's read of every row of one table, offered to the unlimited
// passes run on its connection while the offer lives, so the pass that
// follows the build reads that table no more. The builder keeps it no
// longer than its own build: nothing may write the table meanwhile.
template <class Fila>
class Oferta {
public:
    Oferta(db::Connection& c, std::vector<Fila> filas) : m_c(c), m_filas(std::move(filas)), m_anterior(s_ultima)
    {
        s_ultima = this;
    }
    ~Oferta() { s_ultima = m_anterior; }
    Oferta(const Oferta&) = delete;
    Oferta& operator=(const Oferta&) = delete;
    // The rows offered on the connection; null when none are.
    static const std::vector<Fila>* De(db::Connection& c)
    {
        for (const Oferta* o = s_ultima; o; o = o->m_anterior)
            if (MismaConexion(o->m_c, c))
                return &o->m_filas;
        return nullptr;
    }

private:
    db::Connection& m_c;
    std::vector<Fila> m_filas;
    const Oferta* m_anterior;
    static inline const Oferta* s_ultima = nullptr;  // the innermost live offer
};

// An Animales row as the computed families read it.
struct AnimalRebano {
    qint32 id = 0;
    std::optional<bool> hembra;  // Sexo: true female, none for a null
    std::optional<QString> nombre;
    std::optional<qint64> padre;
    QDate nacimiento;  // invalid unless stored as "yyyy-mm-dd..."
    qint64 madre = 0;
    std::optional<qint64> tipoParto;
};

// The statement's row read as the families read it, from its columns of
// IDAnimal, Sexo, Nombre, IDPadre, Nacimiento, IDMadre and IDTipoParto in
// that order: a builder reading Animales itself converts them the same way.
AnimalRebano AnimalDeFila(const db::Statement& st, const std::array<int, 7>& columnas);

// The fields of an Animales row the weights and valuation cells look an
// animal up for, read as AnimalDeFila reads them, from its columns of
// IDAnimal, Sexo, Nacimiento and IDMadre in that order.
struct NacimientoRebano {
    qint32 id = 0;
    std::optional<bool> hembra;
    QDate nacimiento;
    qint64 madre = 0;
};
NacimientoRebano NacimientoDeFila(const db::Statement& st, const std::array<int, 4>& columnas);

// Those fields of every row of Animales, in key order: a whole-flock run
// over them builds none of the families' maps of animals for those cells.
using NacimientosOfrecidos = Oferta<NacimientoRebano>;

// The margin-by-age table (MargenPorEdad): per whole year of age, 0 to 25,
// the sum and count of the positive female margins the last engine run
// added (ValorRelativoVaca); emptied when a run starts.
struct MargenEdad {
    double suma = 0;
    qint64 cuenta = 0;
};
const std::array<MargenEdad, 26>& MargenPorEdad();
// Empties it (each listing build starts from nothing).
void VaciarMargenPorEdad();

// The number an animal's name stands for (IdentificacionAnimal): the first
// animal bearing exactly that name, the name bound as a value; 0 for none.
qint32 IdentificacionAnimal(db::Connection& c, const QString& nombre);

// A listing cell read as a date: "d/mm/yyyy" as the copy writes dates,
// "yyyy-mm-dd" (a time of day after it ignored), "yyyy/mm/dd", "d/mm/yy".
QDate FechaDeCelda(const QString& texto);

}  // namespace basListados::columnas
