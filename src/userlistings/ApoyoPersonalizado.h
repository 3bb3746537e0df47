#pragma once

// What the CPersonalizado files share: the work tables' names, the SQL of
// their columns, the cell batches, the judged filters, and the period
// build's state. Not for use outside them.

#include "userlistings/CPersonalizado.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/MultiRowInsert.h"
#include "listings/custom/ComposicionPersonalizado.h"
#include "userlistings/IndicePorAnimal.h"

#include <deque>
#include <optional>
#include <vector>

namespace personalizado {

namespace apoyo {

using Qt::StringLiterals::operator""_s;

inline const QString kModulo = u"CPersonalizado"_s;
// The step the engine's operations report their failures under.
inline constexpr int kPasoOperacion = 1;
inline const QString kPersonalizado = u"Personalizado"_s;
inline const QString kTemporal = u"PersonalizadoTmp"_s;
inline const QString kFiltrados = u"PersonalizadoFiltradoTmp"_s;

struct Columna {
    QString nombre;
    QString expresion;
};

// A computed field's expression: every cell waits for the pass.
inline const QString kCalculadoConstante = u"'Calculado'"_s;

// A saved filter loaded into Filtro, and the options its judging takes in a
// report (its criteria are judged whatever bVerFiltro says); nullopt when
// the filter could not be loaded.
std::optional<OpcionesSeleccion> juicioDeFiltro(const std::shared_ptr<db::Connection>& c, qint32 idFiltro,
                                                LecturasInforme* lecturas, EventosReproductivos* eventos);

// The FROM tail of the builders from fields: the period row and every animal
// (present ones only unless asked), with its latest calving and weighing when
// it has them (LEFT JOINs: males and unweighed animals are listed), read
// from the tables ultimos() fills; without `conUltimos` the fields name
// neither, and neither is joined.
QString cola(bool incluirNoPresentes, bool conUltimos = true, const QString& fechas = u"FechasListados"_s);

// Filling each of the latest calving and weighing costs a read of its table
// for every listed animal, so a build fills only those its list names.
int ultimosUsados(const QString& seleccion);

bool usaUltimos(const QString& seleccion);

// The rows sb_UltimoParto and sb_UltimoPesaje give, for the animals a build
// lists only: joined as views, SQLite works them out for every animal ever
// recorded before the join.
void ultimos(db::Connection& c, bool incluirNoPresentes, int tablas);

// The select list and Personalizado's CREATE TABLE of the columns, every
// one a text.
QString seleccion(const std::vector<Columna>& cols);

QString crear(const QString& tabla, const QStringList& nombres);

void agregar(std::vector<Columna>& cols, const CampoListado& campo);

inline QString textoNumero(double v) { return QString::number(v, 'g', 15); }

// A report table's columns: Animal, Animal ID, then the catalogue fields of
// those numbers (unknown ones skipped).
std::vector<Columna> columnasInforme(db::Connection& c, const QVariantList& campos);

// A block of the run's selections: the table made on first use, with the
// columns of the table it comes from added when missing.
void prepararBloques(db::Connection& c, const QStringList& cols);

// Binds a cell's text as the table holds it (UTF-8); null for a Null.
inline void ligarCelda(db::Statement& st, int i, const QByteArray* v)
{
    if (v)
        st.bindUtf8(i, *v);
    else
        st.bindNull(i);
}

// A table's columns when every one is a plain TEXT (no key, default or
// NOT NULL); empty otherwise.
QStringList columnasDeTexto(db::Connection& c, const QString& tabla);

// Whether Personalizado is what CREATE TABLE ... AS SELECT * FROM
// PersonalizadoTmp would make of it: the same columns in the same order,
// each a plain TEXT (the copy's type for a text column), and nothing else
// on it that a drop would take.
bool comoSuCopia(db::Connection& c);

// PersonalizadoTmp (dropped before) made as the copy CREATE TABLE ... AS
// SELECT * FROM Personalizado makes. With every column a plain TEXT, the
// same table is made first and filled by a whole-table INSERT, which copies
// the stored rows as they are where the CREATE takes each row apart and
// builds it again; both number the rows 1… in Personalizado's order (the
// copy has no key nor index to keep the old numbers by).
void copiarATemporal(db::Connection& c);

// Whether the default pass fills each row of Personalizado from that row
// and its animal's own records alone: then a pass over the rows a saved
// filter keeps gives them what a pass over the whole table gives them
// (the filters judge the animals, not the cells). The rules counted are
// those that read one animal (gestation and open days, the reproductive
// state); a column without a rule only gets its format or "-". A cell the
// pass would report (a marker), or one of another rule waiting for its
// value, keeps the pass over every row. `constantes`: the columns the build
// fills with "Calculado" alone, which need no look.
bool calculoPorFila(db::Connection& c, const QStringList& constantes);

// The marks by row number of the rows whose animal Incluidos holds, from
// the rows' numbers and animals (CAST(Animal AS INTEGER), Animal not
// Null); nullopt when Incluidos holds other than whole numbers or a row
// number is out of the marks' reach: the engine's comparison then.
std::optional<std::vector<char>> filasQueQuedan(db::Connection& c, const std::vector<std::pair<qint64, qint64>>& filas);

// Whether a kind of the saved filter in Filtro cuts Personalizado by its cells.
bool filtroLeeCeldas(db::Connection& c);

// The animals' columns the expressions may read: every one they name
// (IDAnimal for the rowid's names); nullopt when they may read
// another table than the animals and the periods (they name one, or one
// of the engine's), or call a function whose value may change from row to
// row. Naming is enough: a column or table is read only by its name (a
// table's name after an alias and a dot is a column's).
std::optional<QSet<QString>> columnasNombradas(db::Connection& c, const QString& expresiones);

// A column value's type and bytes: equal keys, the same value.
void anadirValor(QByteArray& k, const db::Statement& st, int i);

// The statement's animals (column 0) in sets alike in every other column:
// one animal of each set goes to `primeros`, each animal's set to `de`.
void agruparParecidos(db::Statement& st, std::vector<qint64>& primeros, IndicePorAnimal& de);

// Rows of text cells written many to a statement: a statement per row costs
// more than binding its cells. A cell is named where it lives, which must
// hold it until its batch is written (the last one by terminar()); one
// that does not live so long is copied.
class Lotes {
public:
    // `cabeza` up to VALUES, for rows of `porFila` cells.
    Lotes(db::Connection& c, QString cabeza, int porFila) : m_c(c), m_insertar(c, std::move(cabeza), porFila, 50)
    {
        m_celdas.reserve(size_t(porFila * m_insertar.rowsPerStatement()));
    }
    // Null for a Null.
    void celda(const QByteArray* v) { m_celdas.push_back(v); }
    void copia(const QByteArray& v)
    {
        m_copias.push_back(v);
        m_celdas.push_back(&m_copias.back());
    }
    // After a row's cells.
    void fila()
    {
        if (m_celdas.size() == size_t(m_insertar.columns() * m_insertar.rowsPerStatement()))
            escribir();
    }
    void terminar()
    {
        if (!m_celdas.empty())
            escribir();
    }

private:
    void escribir();
    db::Connection& m_c;
    db::MultiRowInsert m_insertar;
    std::vector<const QByteArray*> m_celdas;
    std::deque<QByteArray> m_copias;  // a deque: the cells named stay where they are
};

}  // namespace apoyo

// The sets of the previous table's animals alike in every value of theirs
// the period cells read (CrearTablaDelPeriodo), made once past the check of
// the kept cells: the run does not write the animals.
struct CPersonalizado::ConjuntosDelPeriodo {
    // A previous cell by its place in the previous cells' buffer (none for
    // a Null), or as worked out.
    struct Celda {
        qsizetype desde = -1;
        int largo = 0;
        bool hecha = false;
        QByteArray texto;
    };
    QString expresiones;       // the period cells' expressions they are for
    bool servibles = false;    // false: the expressions read more than the animal and the period
    bool hechos = false;       // the sets read
    QStringList columnas;      // ", a.<column>" of each animal's column they read
    IndicePorAnimal conjuntoDe;    // an animal's set
    std::vector<qint64> primeros;  // one animal of each set
    qsizetype bytes = 0;           // the previous table's cells, for the next read's buffer
    // The copy as the last build wrote it alone, while the run keeps its
    // readings (nothing else writes the farm then): the next build's
    // previous rows and the judgings' animals, with no reading of it back.
    bool escrita = false;
    QByteArray previos;
    std::vector<Celda> cuadro;       // its cells row by row, those worked out with their text
    std::vector<qint32> animales;    // its rows' animals, row 1 first
    void olvidarEscrita()
    {
        escrita = false;
        previos.clear();
        cuadro.clear();
        animales.clear();
    }
};

// The shared build of a report's periods: the first period's cells, and
// which columns read the period.
struct CPersonalizado::Periodos {
    QStringList nombres;
    std::vector<int> delDia;   // the columns whose expression reads the period row
    QStringList expresiones;   // theirs, in that order
    QString desde;             // the build's joins after the period row (fl) and the animals' keys
    int periodoBloques = -1;   // the period `bloques` holds
    bool bloquesListos = false;  // the run's store made with the table's columns
    // That period's blocks by filter, each row as the store got it (its table
    // row and its period cells): the lines' values are worked out from them.
    struct FilaBloque {
        int fila = 0;
        const std::vector<QByteArray>* delDia = nullptr;
    };
    struct Bloque {
        std::vector<FilaBloque> filas;
        std::deque<std::vector<QByteArray>> copias;  // period cells not kept where they were read
    };
    std::unordered_map<qint32, Bloque> bloques;  // its nodes stay put: the rows name their copies
    std::vector<int> enDelDia;  // by column: its place among the period cells, -1 for none
    // Row `fila`'s cell j with those period cells over the first period's
    // (null for a Null).
    const QByteArray* celda(int fila, const std::vector<QByteArray>* dia, size_t j) const
    {
        if (dia && enDelDia[j] >= 0)
            return &(*dia)[size_t(enDelDia[j])];
        const std::optional<QByteArray>& v = filas[size_t(fila)][j];
        return v ? &*v : nullptr;
    }
    // Whether the period cells filasDelPeriodo gives stay where they are for
    // the run (those read once a run, in the table's order).
    bool delDiaFijas() const { return delDiaLeidas == 1 && enOrden; }
    // Of each text a value read: whether IsNumeric takes it, and its CDbl
    // (Null for one the engine gives as Null).
    QHash<QByteArray, std::pair<bool, std::optional<double>>> numeros;
    std::vector<std::vector<std::optional<QByteArray>>> filas;  // as stored (UTF-8)
    IndicePorAnimal filaDe;  // an animal's row
    std::vector<qint32> animales;  // the rows' animals in the table's order
    bool enOrden = true;           // and in their numbers' order
    std::vector<qint32> ultimaSeleccion;
    bool juzgado = false;
    int evaluaciones = 0;  // the count before the run
    bool rehacer = false;
    // The period cells read once a run, for one animal of each set of the
    // values the expressions read (see leerDelDia): -1 not tried yet, 0 read
    // per call, 1 read.
    int delDiaLeidas = -1;
    IndicePorAnimal representante;  // an animal's index in each period's cells
    int representantes = 0;
    struct DelDia {
        std::vector<std::optional<QByteArray>> crudas;   // as the statement gives them
        std::optional<std::vector<QByteArray>> formadas;  // the pass's forms, once asked
    };
    std::vector<std::vector<std::optional<DelDia>>> delDiaPorPeriodo;  // by n, then representative
    void leerDelDia(db::Connection& c);
};

}  // namespace personalizado
