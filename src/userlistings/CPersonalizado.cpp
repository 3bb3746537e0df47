#include "userlistings/CPersonalizado.h"

#include "core/AtraparErrores.h"
#include "core/basFunciones.h"
#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "reports/SeleccionInformes.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/KeyTable.h"
#include "core/db/MultiRowInsert.h"
#include "core/db/SchemaObjects.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "core/DialogService.h"
#include "listings/AsistenteReportes.h"
#include "listings/basListados.h"
#include "userlistings/FiltrosPersonalizados.h"
#include "userlistings/ImprimirPersonalizado.h"
#include "userlistings/IndicePorAnimal.h"
#include "listings/ComposicionPersonalizado.h"
#include "listings/EstadoListado.h"
#include "listings/GruposListado.h"
#include "listings/Incluidos.h"
#include "listings/MarcasSql.h"
#include "listings/SeleccionListado.h"
#include "listings/TablasListado.h"
#include "listings/TiposColumna.h"
#include "listings/TotalesListado.h"
#include "listings/ValoresAnimal.h"
#include "userlistings/NombresCalculados.h"
#include "userlistings/SeleccionPersonalizado.h"
#include "utilities/basReportes.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace personalizado {

namespace {

const QString kModulo = u"CPersonalizado"_s;
const QString kPersonalizado = u"Personalizado"_s;

// A saved filter loaded into Filtro, and the options its judging takes in a
// report (its criteria are judged whatever bVerFiltro says); nullopt when
// the filter could not be loaded.
std::optional<OpcionesSeleccion> juicioDeFiltro(const std::shared_ptr<db::Connection>& c, qint32 idFiltro,
                                                LecturasInforme* lecturas, EventosReproductivos* eventos)
{
    const bool ok = AtraparErrores(u"ObtenerSeleccionados"_s, kModulo, [&] {
        db::Transaction t(c, db::Durability::WorkTables);
        basReportes::CargarFiltroGuardado(*c, idFiltro);
        t.commit();
    });
    if (!ok)
        return std::nullopt;
    const EstadoListado& e = estadoListado();
    OpcionesSeleccion o;
    o.verFiltro = true;
    o.invertir = e.bInvertirSeleccion;
    o.codigoListado = e.bGenerandoListado ? e.iCodigoListado : 0;
    o.lecturas = lecturas;
    o.eventos = eventos;
    return o;
}
const QString kTemporal = u"PersonalizadoTmp"_s;
const QString kFiltrados = u"PersonalizadoFiltradoTmp"_s;

// The FROM tail of the builders from fields: the period row and every animal
// (present ones only unless asked), with its latest calving and weighing when
// it has them (LEFT JOINs: males and unweighed animals are listed), read
// from the tables ultimos() fills; without `conUltimos` the fields name
// neither, and neither is joined.
QString cola(bool incluirNoPresentes, bool conUltimos = true, const QString& fechas = u"FechasListados"_s)
{
    const QString animales = incluirNoPresentes ? u"Animales AS a"_s
                                                : u"(Animales AS a "
                                                  "INNER JOIN sb_Presentes ON a.IDAnimal = sb_Presentes.IDAnimal)"_s;
    if (!conUltimos)
        return u" FROM %1 AS fl, "_s.arg(fechas) + animales;
    return u" FROM %1 AS fl, ("_s.arg(fechas) + animales
           + u" LEFT JOIN temp.PersonalizadoUltimoParto AS upart ON a.IDAnimal = upart.IDAnimal) "
             "LEFT JOIN temp.PersonalizadoUltimoPesaje AS upe ON a.IDAnimal = upe.IDAnimal"_s;
}

// Filling each of the latest calving and weighing costs a read of its table
// for every listed animal, so a build fills only those its list names.
int ultimosUsados(const QString& seleccion) { return basListados::UltimosUsados(seleccion); }

bool usaUltimos(const QString& seleccion) { return ultimosUsados(seleccion) != 0; }

// The rows sb_UltimoParto and sb_UltimoPesaje give, for the animals a build
// lists only: joined as views, SQLite works them out for every animal ever
// recorded before the join.
void ultimos(db::Connection& c, bool incluirNoPresentes, int tablas)
{
    basListados::LlenarUltimos(c, incluirNoPresentes ? u"Animales"_s : u"sb_Presentes"_s, tablas,
                               u"PersonalizadoUltimoParto"_s, u"PersonalizadoUltimoPesaje"_s);
}

struct Columna {
    QString nombre;
    QString expresion;
};

// A computed field's expression: every cell waits for the pass.
const QString kCalculadoConstante = u"'Calculado'"_s;

// The select list and Personalizado's CREATE TABLE of the columns, every
// one a text.
QString seleccion(const std::vector<Columna>& cols)
{
    QStringList l;
    for (const Columna& c : cols)
        l << c.expresion + u" AS "_s + db::quoteIdentifier(c.nombre);
    return u"SELECT "_s + l.join(u", "_s);
}

QString crear(const QString& tabla, const QStringList& nombres)
{
    QStringList l;
    for (const QString& n : nombres)
        l << db::quoteIdentifier(n) + u" TEXT"_s;
    return u"CREATE TABLE %1 (%2)"_s.arg(db::quoteIdentifier(tabla), l.join(u", "_s));
}

void agregar(std::vector<Columna>& cols, const CampoListado& campo)
{
    // A column of that name already there keeps the first.
    if (std::any_of(cols.begin(), cols.end(),
                    [&](const Columna& c) { return c.nombre.compare(campo.nombre, Qt::CaseInsensitive) == 0; }))
        return;
    cols.push_back({campo.nombre, campo.consulta.trimmed().isEmpty()
                                      ? kCalculadoConstante
                                      : u"CAST((%1) AS TEXT)"_s.arg(campo.consulta)});
}

QString textoNumero(double v) { return QString::number(v, 'g', 15); }

// A report table's columns: Animal, Animal ID, then the catalogue fields of
// those numbers (unknown ones skipped).
std::vector<Columna> columnasInforme(db::Connection& c, const QVariantList& campos)
{
    std::vector<Columna> cols{{u"Animal"_s, u"CAST(a.IDAnimal AS TEXT)"_s}, {u"Animal ID"_s, u"CAST(a.Nombre AS TEXT)"_s}};
    db::Statement st = c.prepare(
        u"SELECT Nombre, Consulta FROM CampoPersonalizado WHERE IDCampoPersonalizado = ? AND IDCampoPersonalizado > 0"_s);
    for (const QVariant& v : campos) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            continue;  // a number that is none names no field
        st.reset();
        st.bind(1, n);
        if (!st.next() || st.value(1).toString() == u"a.IDAnimal"_s)
            continue;
        agregar(cols, {st.value(0).toString(), st.value(1).toString(), -1});
    }
    return cols;
}

// A block of the run's selections: the table made on first use, with the
// columns of the table it comes from added when missing.
void prepararBloques(db::Connection& c, const QStringList& cols)
{
    if (!c.hasTable(kFiltrados)) {
        c.execute(crear(kFiltrados, QStringList{u"IDFiltroPersonalizado"_s, u"Fecha"_s} + cols));
        return;
    }
    const QStringList tiene = c.columnNames(kFiltrados);
    for (const QString& n : cols)
        if (std::none_of(tiene.begin(), tiene.end(), [&](const QString& t) { return t.compare(n, Qt::CaseInsensitive) == 0; }))
            c.execute(u"ALTER TABLE PersonalizadoFiltradoTmp ADD COLUMN %1 TEXT"_s.arg(db::quoteIdentifier(n)));
}

// Binds a cell's text as the table holds it (UTF-8), which outlives the
// statement's run; null for a Null.
void ligarCelda(db::Connection& c, sqlite3_stmt* raw, int i, const QByteArray* v)
{
    const int rc = v ? sqlite3_bind_text(raw, i, v->constData(), int(v->size()), SQLITE_STATIC) : sqlite3_bind_null(raw, i);
    if (rc != SQLITE_OK)
        throw db::errorFromHandle(c.handle(), rc, db::StatementKind::Insert);
}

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
    void escribir()
    {
        sqlite3_stmt* st = m_insertar.statement(int(m_celdas.size()) / m_insertar.columns());
        for (size_t i = 0; i < m_celdas.size(); ++i)
            ligarCelda(m_c, st, int(i) + 1, m_celdas[i]);
        m_insertar.run();
        m_celdas.clear();
        m_copias.clear();
    }
    db::Connection& m_c;
    db::MultiRowInsert m_insertar;
    std::vector<const QByteArray*> m_celdas;
    std::deque<QByteArray> m_copias;  // a deque: the cells named stay where they are
};

// A table's columns when every one is a plain TEXT (no key, default or
// NOT NULL); empty otherwise.
QStringList columnasDeTexto(db::Connection& c, const QString& tabla)
{
    QStringList r;
    db::Statement st = c.prepare(u"PRAGMA table_info(%1)"_s.arg(db::quoteIdentifier(tabla)));
    while (st.next()) {
        if (st.value(2).toString() != u"TEXT"_s || st.value(3).toInt() != 0 || !st.value(4).isNull()
            || st.value(5).toInt() != 0)
            return QStringList();
        r << st.value(1).toString();
    }
    return r;
}

// Whether Personalizado is what CREATE TABLE ... AS SELECT * FROM
// PersonalizadoTmp would make of it: the same columns in the same order,
// each a plain TEXT (the copy's type for a text column), and nothing else
// on it that a drop would take.
bool comoSuCopia(db::Connection& c)
{
    const QStringList propias = columnasDeTexto(c, kPersonalizado);
    if (propias.isEmpty() || propias != columnasDeTexto(c, kTemporal))
        return false;
    return c.scalar(u"SELECT count(*) FROM sqlite_master WHERE type IN ('index', 'trigger') AND tbl_name = ? COLLATE NOCASE"_s,
                    {kPersonalizado})
               .toLongLong()
           == 0;
}

// PersonalizadoTmp (dropped before) made as the copy CREATE TABLE ... AS
// SELECT * FROM Personalizado makes. With every column a plain TEXT, the
// same table is made first and filled by a whole-table INSERT, which copies
// the stored rows as they are where the CREATE takes each row apart and
// builds it again; both number the rows 1… in Personalizado's order (the
// copy has no key nor index to keep the old numbers by).
void copiarATemporal(db::Connection& c)
{
    const QStringList nombres = columnasDeTexto(c, kPersonalizado);
    // A column the table's list leaves out (a hidden one) takes the CREATE.
    const bool todas = !nombres.isEmpty() && c.prepare(u"SELECT * FROM Personalizado"_s).columnCount() == nombres.size();
    if (!todas) {
        c.execute(u"CREATE TABLE PersonalizadoTmp AS SELECT * FROM Personalizado"_s);
        return;
    }
    c.execute(crear(kTemporal, nombres));
    c.execute(u"INSERT INTO PersonalizadoTmp SELECT * FROM Personalizado"_s);
}

// Whether the default pass fills each row of Personalizado from that row
// and its animal's own records alone: then a pass over the rows a saved
// filter keeps gives them what a pass over the whole table gives them
// (the filters judge the animals, not the cells). The rules counted are
// those that read one animal (gestation and open days, the reproductive
// state); a column without a rule only gets its format or "-". A cell the
// pass would report (a marker), or one of another rule waiting for its
// value, keeps the pass over every row. `constantes`: the columns the build
// fills with "Calculado" alone, which need no look.
bool calculoPorFila(db::Connection& c, const QStringList& constantes)
{
    const QStringList cols = c.columnNames(kPersonalizado);
    QStringList celdas;
    for (qsizetype i = 1; i < cols.size(); ++i) {
        const NombreCalculado* r = BuscarNombreCalculado(cols.at(i));
        const bool porFila = !r || r->familia == Familia::Gestacion || r->familia == Familia::Pendiente
                             || (r->familia == Familia::Comun && r->comun && QStringView(r->comun) == u"VSP");
        if (constantes.contains(cols.at(i))) {
            if (!porFila)
                return false;
            continue;
        }
        // Every such text sorts from "Cal" to "Calcular": the range spares
        // most cells the list.
        celdas << u"(%1 BETWEEN 'Cal' AND 'Calcular' AND %1 IN ('Cal', 'Cal.', 'Calc', 'Calc.', 'Calcular'%2))"_s.arg(
            db::quoteIdentifier(cols.at(i)), porFila ? QString() : u", 'Calculado'"_s);
    }
    return celdas.isEmpty()
           || c.scalar(u"SELECT EXISTS (SELECT 1 FROM Personalizado WHERE %1)"_s.arg(celdas.join(u" OR "_s))).toLongLong()
                  == 0;
}

// The marks by row number of the rows whose animal Incluidos holds, from
// the rows' numbers and animals (CAST(Animal AS INTEGER), Animal not
// Null); nullopt when Incluidos holds other than whole numbers or a row
// number is out of the marks' reach: the engine's comparison then.
std::optional<std::vector<char>> filasQueQuedan(db::Connection& c, const std::vector<std::pair<qint64, qint64>>& filas)
{
    std::vector<qint64> incluidos;
    {
        db::Statement st = c.prepare(u"SELECT IDAnimal FROM Incluidos WHERE IDAnimal IS NOT NULL"_s);
        while (st.next()) {
            if (sqlite3_column_type(st.raw(), 0) != SQLITE_INTEGER)
                return std::nullopt;
            incluidos.push_back(sqlite3_column_int64(st.raw(), 0));
        }
    }
    std::sort(incluidos.begin(), incluidos.end());
    qint64 mayor = 0;
    for (const auto& [fila, animal] : filas) {
        if (fila < 0 || fila >= (qint64(1) << 26))
            return std::nullopt;
        mayor = std::max(mayor, fila);
    }
    std::vector<char> quedan(filas.empty() ? 0 : size_t(mayor) + 1, 0);
    for (const auto& [fila, animal] : filas)
        if (std::binary_search(incluidos.begin(), incluidos.end(), animal))
            quedan[size_t(fila)] = 1;
    return quedan;
}

// Whether a kind of the saved filter in Filtro cuts Personalizado by its cells.
bool filtroLeeCeldas(db::Connection& c)
{
    db::Statement st = c.prepare(u"SELECT Subsistema, Item, Tipo FROM Filtro"_s);
    while (st.next())
        if (CortaPersonalizado(st.value(0).toString(), st.value(1).toString(), st.value(2).toInt()))
            return true;
    return false;
}

}  // namespace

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

namespace {

// The animals' columns the expressions may read: every one they name
// (IDAnimal for the rowid's names); nullopt when they may read
// another table than the animals and the periods (they name one, or one
// of the engine's), or call a function whose value may change from row to
// row. Naming is enough: a column or table is read only by its name (a
// table's name after an alias and a dot is a column's).
std::optional<QSet<QString>> columnasNombradas(db::Connection& c, const QString& expresiones)
{
    static const QRegularExpression palabra(u"\\w+"_s, QRegularExpression::UseUnicodePropertiesOption);
    QSet<QString> tablas;
    bool sombra = false;
    db::Statement st = c.prepare(u"SELECT lower(name), 0 FROM sqlite_master WHERE type IN ('table', 'view') UNION ALL "
                                 "SELECT lower(name), 1 FROM sqlite_temp_master WHERE type IN ('table', 'view')"_s);
    while (st.next()) {
        const QString n = st.value(0).toString();
        if (st.value(1).toInt() == 1 && n == u"animales"_s)
            sombra = true;  // a temporary table would stand for the animals
        tablas.insert(n);
    }
    if (sombra)
        return std::nullopt;
    QSet<QString> columnas;
    QHash<QString, QString> deAnimales;
    for (const QString& n : c.columnNames(u"Animales"_s)) {
        deAnimales.insert(n.toLower(), n);
        if (palabra.match(n).capturedLength() != n.size() && expresiones.contains(n, Qt::CaseInsensitive))
            columnas.insert(n);
    }
    // A name after another and a dot is a column, unless the first is a
    // schema's.
    const auto columnaDeAlias = [&](qsizetype desde) {
        const auto saltar = [&](qsizetype i) {
            while (i > 0 && (expresiones[i - 1].isSpace() || QStringView(u"\"[]`").contains(expresiones[i - 1])))
                --i;
            return i;
        };
        qsizetype i = saltar(desde);
        if (i == 0 || expresiones[i - 1] != u'.')
            return false;
        const qsizetype fin = saltar(i - 1);
        qsizetype inicio = fin;
        while (inicio > 0 && (expresiones[inicio - 1].isLetterOrNumber() || expresiones[inicio - 1] == u'_'))
            --inicio;
        const QStringView esquema = QStringView(expresiones).sliced(inicio, fin - inicio);
        return esquema.compare(u"main", Qt::CaseInsensitive) != 0 && esquema.compare(u"temp", Qt::CaseInsensitive) != 0;
    };
    for (auto it = palabra.globalMatch(expresiones); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString w = m.captured().toLower();
        if (w == u"animales"_s || w == u"periodosinforme"_s)
            continue;
        const bool tabla = tablas.contains(w) && !columnaDeAlias(m.capturedStart());
        // 'now' also as the date functions' argument.
        if (tabla || w == u"now"_s || db::isVolatileFunction(w) || w.startsWith(u"sqlite_"_s)
            || w.startsWith(u"pragma_"_s))
            return std::nullopt;
        if (w == u"rowid"_s || w == u"oid"_s || w == u"_rowid_"_s)
            columnas.insert(u"IDAnimal"_s);
        else if (const auto k = deAnimales.constFind(w); k != deAnimales.cend())
            columnas.insert(*k);
    }
    return columnas;
}

// A column value's type and bytes: equal keys, the same value.
void anadirValor(QByteArray& k, sqlite3_stmt* raw, int i)
{
    const int tipo = sqlite3_column_type(raw, i);
    k.append(char(tipo));
    if (tipo == SQLITE_INTEGER) {
        const qint64 v = sqlite3_column_int64(raw, i);
        k.append(reinterpret_cast<const char*>(&v), sizeof v);
    } else if (tipo == SQLITE_FLOAT) {
        const double v = sqlite3_column_double(raw, i);
        k.append(reinterpret_cast<const char*>(&v), sizeof v);
    } else if (tipo != SQLITE_NULL) {
        const char* d = tipo == SQLITE_TEXT ? reinterpret_cast<const char*>(sqlite3_column_text(raw, i))
                                            : static_cast<const char*>(sqlite3_column_blob(raw, i));
        const qint32 n = sqlite3_column_bytes(raw, i);
        k.append(reinterpret_cast<const char*>(&n), sizeof n);
        k.append(d, n);
    }
}

// The statement's animals (column 0) in sets alike in every other column:
// one animal of each set goes to `primeros`, each animal's set to `de`.
void agruparParecidos(db::Statement& st, std::vector<qint64>& primeros, IndicePorAnimal& de)
{
    QHash<QByteArray, int> conjuntos;
    sqlite3_stmt* raw = st.raw();
    const int n = sqlite3_column_count(raw);
    QByteArray clave;
    while (st.next()) {
        clave.clear();
        for (int i = 1; i < n; ++i)
            anadirValor(clave, raw, i);
        auto it = conjuntos.constFind(clave);
        if (it == conjuntos.cend()) {
            it = conjuntos.insert(clave, int(primeros.size()));
            primeros.push_back(sqlite3_column_int64(raw, 0));
        }
        de.insert(sqlite3_column_int(raw, 0), *it);
    }
}

}  // namespace

// The period-reading expressions depend on the period row and, when they
// read no other table, on the animal's own columns only: animals alike in
// every column they read get the same cells. So each period's cells are
// read once a run for one animal of each such set (the bench farm's ages
// read the birth day alone: some 2,400 sets for 20,000 animals), in one
// statement over every period, instead of once per block for every animal
// kept. Left per call (delDiaLeidas 0) when an expression reads anything
// else, or when the sets are hardly fewer than the animals.
void CPersonalizado::Periodos::leerDelDia(db::Connection& c)
{
    delDiaLeidas = 0;
    if (desde != u" CROSS JOIN Animales AS a"_s)
        return;  // the presence view or the latest calvings and weighings
    const std::optional<QSet<QString>> leidas = columnasNombradas(c, expresiones.join(u", "_s));
    if (!leidas)
        return;
    // Over the periods and the animals alone they must stand: a name of the
    // key table's or none at all fails here.
    {
        const QByteArray sql =
            (u"SELECT "_s + expresiones.join(u", "_s) + u" FROM temp.PeriodosInforme AS fl"_s + desde).toUtf8();
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v2(c.handle(), sql.constData(), int(sql.size()), &raw, nullptr);
        sqlite3_finalize(raw);
        if (rc != SQLITE_OK)
            return;
    }
    const QString claves = db::fillKeyTable(c, u"PeriodosClaves"_s, QList<qint64>(animales.begin(), animales.end()));
    QStringList columnas;
    for (const QString& k : *leidas)
        columnas << u", a."_s + db::quoteIdentifier(k);
    std::vector<qint64> primeros;
    {
        db::Statement st = c.prepare(u"SELECT k.id"_s + columnas.join(QString()) + u" FROM %1 AS k"_s.arg(claves) + desde
                                     + u" WHERE a.IDAnimal = k.id"_s);
        agruparParecidos(st, primeros, representante);
    }
    representantes = int(primeros.size());
    // Every period's cells of each set against the blocks' animals read per
    // call: not worth it when the sets are nearly the animals.
    if (qint64(representantes) * 3 > qint64(animales.size())) {
        representante.clear();
        return;
    }
    const QString reps = db::fillKeyTable(c, u"PeriodosClaves"_s, QList<qint64>(primeros.begin(), primeros.end()));
    QHash<qint64, int> indice;
    for (int i = 0; i < representantes; ++i)
        indice.insert(primeros[size_t(i)], i);
    // Each set's animal sought once, the periods walked under it: with the
    // periods outside, every period sought every animal again.
    db::Statement st = c.prepare(u"SELECT fl.n, a.IDAnimal, "_s + expresiones.join(u", "_s) + u" FROM %1 AS k"_s.arg(reps)
                                 + desde + u" CROSS JOIN temp.PeriodosInforme AS fl WHERE fl.n > 0 AND a.IDAnimal = k.id"_s);
    sqlite3_stmt* raw = st.raw();
    while (st.next()) {
        const qint64 n = sqlite3_column_int64(raw, 0);
        const auto r = indice.constFind(sqlite3_column_int64(raw, 1));
        if (n <= 0 || n > 100000 || r == indice.cend()) {
            representante.clear();
            return;
        }
        if (delDiaPorPeriodo.size() <= size_t(n))
            delDiaPorPeriodo.resize(size_t(n) + 1);
        auto& celdas = delDiaPorPeriodo[size_t(n)];
        if (celdas.empty())
            celdas.resize(size_t(representantes));
        auto& d = celdas[size_t(*r)];
        if (d) {
            // Two period rows of one number: each block reads both.
            representante.clear();
            delDiaPorPeriodo.clear();
            return;
        }
        d.emplace();
        d->crudas.reserve(size_t(expresiones.size()));
        for (int j = 0; j < int(expresiones.size()); ++j) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(raw, j + 2));
            d->crudas.push_back(t ? std::optional(QByteArray(t, sqlite3_column_bytes(raw, j + 2))) : std::nullopt);
        }
    }
    delDiaLeidas = 1;
}

QString SinPuntoYComaFinal(const QString& sql)
{
    QString r = sql;
    while (!r.isEmpty() && r.back().isSpace())
        r.chop(1);
    if (r.endsWith(u';'))
        r.chop(1);
    return r;
}

CPersonalizado::CPersonalizado(std::shared_ptr<db::Connection> c, IPasoCalculado* paso) : m_c(std::move(c)), m_paso(paso) {}

CPersonalizado::~CPersonalizado() = default;

void CPersonalizado::setPasoCalculado(IPasoCalculado* paso) { m_paso = paso; }

void CPersonalizado::MantenerUltimos(bool mantener)
{
    m_mantenerUltimos = mantener;
    if (m_conjuntos)
        m_conjuntos->olvidarEscrita();
    m_ultimosLeidos.reset();
    m_eventos = mantener ? std::make_unique<EventosReproductivos>() : nullptr;
}

void CPersonalizado::CompartirLecturas(const QList<QDate>& fechas)
{
    m_lecturas = fechas.isEmpty() ? nullptr : std::make_unique<LecturasInforme>(fechas);
}

void CPersonalizado::calcular(const QString* filas, const QStringList& esperan)
{
    m_totalesDelPaso.reset();
    m_sello.reset();
    if (m_paso) {
        m_paso->Calcular(*m_c, kPersonalizado);
        return;
    }
    if (filas)
        m_pasoPorDefecto.CalcularFilas(*m_c, kPersonalizado, *filas, esperan);
    else
        m_pasoPorDefecto.Calcular(*m_c, kPersonalizado);
    m_totalesDelPaso = m_pasoPorDefecto.TomarTotales();
}

std::optional<CPersonalizado::Sello> CPersonalizado::sello() const
{
    try {
        return Sello{sqlite3_total_changes(m_c->handle()), m_c->scalar(u"PRAGMA schema_version"_s).toLongLong(),
                     m_c->scalar(u"PRAGMA data_version"_s).toLongLong(), m_c->rollbacks()};
    } catch (const db::Error&) {
        return std::nullopt;
    }
}

QString CPersonalizado::columnaReal(const QString& tabla, const QString& nombre) const
{
    const QString buscado = basListados::SinCorchetes(nombre);
    for (const QString& n : m_c->columnNames(tabla))
        if (n.compare(buscado, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

void CPersonalizado::leerUltimos(std::optional<bool> ultimosDe, int tablas)
{
    if (ultimosDe && !(m_mantenerUltimos && m_ultimosLeidos == ultimosDe && (m_ultimosTablas & tablas) == tablas)) {
        m_ultimosLeidos.reset();
        ultimos(*m_c, *ultimosDe, tablas);
        m_ultimosLeidos = ultimosDe;
        m_ultimosTablas = tablas;
    }
}

bool CPersonalizado::reconstruir(const QString& procedimiento, const QString& select, bool deCampos,
                                 std::optional<bool> ultimosDe, int tablas, const QStringList& constantes)
{
    return AtraparErrores(procedimiento, kModulo, [&] {
        basListados::TerminarLecturas(*m_c, kPersonalizado);
        leerUltimos(ultimosDe, tablas);
        // The source is checked (compiled) before anything changes.
        QStringList nombres;
        {
            db::Statement st = m_c->prepare(select);
            for (int i = 0; i < st.columnCount(); ++i)
                nombres << st.columnName(i);
        }
        if (nombres.isEmpty())
            throw db::makeError(db::err::kItemNotFound, procedimiento);
        QStringList celdas;
        for (const QString& n : nombres)
            celdas << u"CAST(x.%1 AS TEXT)"_s.arg(db::quoteIdentifier(n));
        m_calculoPendiente = false;
        m_periodoVerificado.reset();
        m_conjuntos.reset();
        db::Transaction t(m_c, db::Durability::WorkTables);
        db::dropWorkTable(*m_c, u"Personalizado"_s);
        m_c->execute(crear(kPersonalizado, nombres));
        // Every cell a text or Null, which the TEXT columns keep as given.
        const auto filas = [&](const QStringList& cuales) {
            return u"SELECT %1 FROM (%2) AS x"_s.arg(cuales.join(u", "_s), select);
        };
        bool diferido = false;
        if (deCampos && !m_paso && !m_diferirCalculo && nombres.size() > 1) {
            // The default pass takes the rows as the select gives them and
            // writes each once, finished: the table is not filled first to
            // be read back and emptied. The columns that only wait for it
            // are not read.
            QStringList leidas;
            for (qsizetype i = 0; i < nombres.size(); ++i)
                if (i == 0 || !constantes.contains(nombres.at(i)))
                    leidas << celdas.at(i);
            const QString sql = filas(leidas);
            calcular(&sql, constantes);
        } else {
            m_c->execute(u"INSERT INTO Personalizado "_s + filas(celdas));
            diferido = m_diferirCalculo && !m_paso && calculoPorFila(*m_c, constantes);
            if (!diferido)
                calcular();
        }
        t.commit();
        m_sello = sello();
        m_calculoPendiente = diferido;
    });
}

bool CPersonalizado::CalcularPendiente()
{
    if (!m_calculoPendiente)
        return true;
    return AtraparErrores(u"CrearTablaPersonalizadoFromListado"_s, kModulo, [&] {
        basListados::TerminarLecturas(*m_c, kPersonalizado);
        db::Transaction t(m_c, db::Durability::WorkTables);
        calcular();
        t.commit();
        m_sello = sello();
        m_calculoPendiente = false;
    });
}

bool CPersonalizado::CrearTablaPersonalizadoFromListado(qint32 idListadoPersonalizado, bool incluirNoPresentes)
{
    QList<CampoListado> campos;
    const bool leidos = AtraparErrores(u"CrearTablaPersonalizadoFromListado"_s, kModulo, [&] {
        // Grouped fields first, in grouping order, then the rest in column order.
        db::Statement st = m_c->prepare(
            u"SELECT c.Nombre, c.Consulta, IFNULL(l.Agrupado, -1) FROM CampoListadoPersonalizado l "
            "JOIN CampoPersonalizado c ON c.IDCampoPersonalizado = l.IDCampoPersonalizado "
            "WHERE l.IDListadoPersonalizado = ? "
            "ORDER BY CASE WHEN IFNULL(l.Agrupado, -1) >= 0 THEN 0 ELSE 1 END, l.Agrupado, l.Orden, l.rowid"_s);
        st.bind(1, idListadoPersonalizado);
        while (st.next())
            campos.append({st.value(0).toString(), st.value(1).toString(), st.value(2).toInt()});
    });
    return leidos && CrearTablaPersonalizadoDeCampos(campos, incluirNoPresentes);
}

bool CPersonalizado::CrearTablaPersonalizadoDeCampos(const QList<CampoListado>& campos, bool incluirNoPresentes)
{
    std::vector<Columna> cols{{u"Animal"_s, u"CAST(a.IDAnimal AS TEXT)"_s}};
    bool conNombre = false;
    for (const CampoListado& c : campos) {
        // The animal's number is the column Animal already.
        if (c.consulta == u"a.IDAnimal"_s)
            continue;
        if (!conNombre && c.agrupado < 0) {
            cols.push_back({u"Animal ID"_s, u"CAST(a.Nombre AS TEXT)"_s});
            conNombre = true;
        }
        agregar(cols, c);
    }
    const QString sel = seleccion(cols);
    const int usados = ultimosUsados(sel);
    QStringList constantes;
    for (const Columna& c : cols)
        if (c.expresion == kCalculadoConstante)
            constantes << c.nombre;
    return reconstruir(u"CrearTablaPersonalizadoFromListado"_s, sel + cola(incluirNoPresentes, usados != 0), true,
                       usados ? std::optional(incluirNoPresentes) : std::nullopt, usados, constantes);
}

bool CPersonalizado::CrearTablaPersonalizado(const QVariantList& campos)
{
    std::vector<Columna> cols;
    const bool leidos =
        AtraparErrores(u"CrearTablaPersonalizado"_s, kModulo, [&] { cols = columnasInforme(*m_c, campos); });
    if (!leidos)
        return false;
    const QString sel = seleccion(cols);
    const int usados = ultimosUsados(sel);
    return reconstruir(u"CrearTablaPersonalizado"_s, sel + cola(false, usados != 0), true,
                       usados ? std::optional(false) : std::nullopt, usados);
}

bool CPersonalizado::CrearTablaPersonalizadoTemporal(const QVariantList& campos)
{
    const bool r = CrearTablaPersonalizado(campos);
    if (r)
        AtraparErrores(u"CrearTablaPersonalizadoTemporal"_s, kModulo, [&] {
            db::Transaction t(m_c, db::Durability::WorkTables);
            db::dropWorkTable(*m_c, u"PersonalizadoTmp"_s);
            copiarATemporal(*m_c);
            t.commit();
        });
    return r;
}

std::optional<bool> CPersonalizado::CrearTablaDelPeriodo(const QVariantList& campos, bool soloLaCopia)
{
    if (m_paso || m_diferirCalculo)
        return std::nullopt;  // another pass may read the whole row
    std::vector<Columna> cols;
    if (!AtraparErrores(u"CrearTablaPersonalizado"_s, kModulo, [&] { cols = columnasInforme(*m_c, campos); }))
        return false;
    QStringList nombres;
    for (const Columna& k : cols)
        nombres << k.nombre;
    // With these three the pass compares the rows with each other.
    if (nombres.contains(u"ValorRelativoVaca"_s) && nombres.contains(u"MargenVaca"_s) && nombres.contains(u"Edad"_s))
        return std::nullopt;
    if (!m_c->hasTable(kTemporal) || m_c->columnNames(kTemporal) != nombres)
        return std::nullopt;
    // The columns that read the period are worked out again; the others
    // keep the previous period's cells once a reading of theirs has given
    // what the pass left in them (the first time over a build): they read
    // the animal and its latest calving and weighing alone, which the run
    // does not write.
    static const QRegularExpression periodo(u"\\bfl\\b"_s, QRegularExpression::CaseInsensitiveOption);
    const bool verificar = m_periodoVerificado != campos;
    if (verificar)
        m_conjuntos.reset();
    std::vector<size_t> leidas;
    std::vector<bool> delPeriodo(cols.size(), false);
    QStringList celdas{u"previo.Animal"_s, cols.front().expresion}, fijas;
    for (size_t i = 1; i < cols.size(); ++i) {
        const QString& e = cols[i].expresion;
        if (e == kCalculadoConstante)
            return std::nullopt;
        delPeriodo[i] = e.contains(periodo) || e.contains(u"FechasListados"_s, Qt::CaseInsensitive);
        if (!delPeriodo[i])
            fijas << e;
        if (delPeriodo[i] || verificar) {
            leidas.push_back(i);
            celdas << e;
        }
    }
    const QString sel = seleccion(cols);
    const int usados = ultimosUsados(sel);
    // Each animal sought by its number, the rows in the previous order; the
    // presence view is not joined (the rows are present animals), so a cell
    // that names it takes the whole build. The previous row's cells come
    // after the ones worked out, so the previous table is read once.
    const int previas = int(celdas.size());
    QString sql = u"SELECT "_s + celdas.join(u", "_s)
                  + u", previo.* FROM PersonalizadoTmp AS previo CROSS JOIN FechasListados AS fl "
                    "CROSS JOIN Animales AS a ON a.IDAnimal = CAST(previo.Animal AS INTEGER)"_s;
    // The latest calving and weighing are joined only when a cell read here
    // names them: each a unique key of its animal, they add no row, and
    // once the kept cells are checked only the period's are read.
    if (usados && ultimosUsados(celdas.join(u", "_s)))
        sql += u" LEFT JOIN temp.PersonalizadoUltimoParto AS upart ON a.IDAnimal = upart.IDAnimal "
               "LEFT JOIN temp.PersonalizadoUltimoPesaje AS upe ON a.IDAnimal = upe.IDAnimal"_s;
    sql += u" ORDER BY previo.rowid"_s;
    // The previous cells' bytes one after another in one buffer, each cell
    // by its place there or as worked out: no allocation per cell.
    using Celda = ConjuntosDelPeriodo::Celda;
    QByteArray previos;
    std::vector<Celda> cuadro;
    std::vector<qint32> animalesPrevios;  // the rows' animals, when read with the sets
    bool servible = true;
    const bool ok = AtraparErrores(u"CrearTablaPersonalizado"_s, kModulo, [&] {
        if (verificar && !fijas.isEmpty() && !columnasNombradas(*m_c, fijas.join(u", "_s))) {
            servible = false;  // they may read what the run writes
            return;
        }
        basListados::TerminarLecturas(*m_c, kPersonalizado);
        basListados::TerminarLecturas(*m_c, kTemporal);
        leerUltimos(usados ? std::optional(false) : std::nullopt, usados);
        // A name the previous table hides or makes ambiguous, or one only
        // the whole build resolves: that build, which reports what fails.
        {
            const QByteArray texto = sql.toUtf8();
            sqlite3_stmt* prueba = nullptr;
            const int rc = sqlite3_prepare_v2(m_c->handle(), texto.constData(), int(texto.size()), &prueba, nullptr);
            sqlite3_finalize(prueba);
            if (rc != SQLITE_OK) {
                servible = false;
                return;
            }
        }
        // The join leaves out a previous row without its animal.
        const qint64 previasFilas = m_c->scalar(u"SELECT COUNT(*) FROM PersonalizadoTmp"_s).toLongLong();
        db::Statement st = m_c->prepare(sql);
        sqlite3_stmt* raw = st.raw();
        // A cell as the pass leaves it, once per column and text.
        std::vector<QHash<QByteArray, std::optional<QByteArray>>> formas(cols.size());
        std::vector<std::optional<std::optional<QByteArray>>> nulas(cols.size());
        const auto forma = [&](size_t j, const char* t, int n) -> const std::optional<QByteArray>& {
            if (!t) {
                if (!nulas[j]) {
                    const std::optional<QString> e = CeldaGuardada(nombres.at(qsizetype(j)), std::nullopt);
                    nulas[j] = e ? std::optional(e->toUtf8()) : std::nullopt;
                }
                return *nulas[j];
            }
            const QByteArray texto = QByteArray::fromRawData(t, n);
            auto f = formas[j].constFind(texto);
            if (f == formas[j].cend()) {
                const std::optional<QString> e = CeldaGuardada(nombres.at(qsizetype(j)), QString::fromUtf8(texto));
                f = formas[j].insert(QByteArray(t, n), e ? std::optional(e->toUtf8()) : std::nullopt);
            }
            return *f;
        };
        cuadro.reserve(size_t(std::max<qint64>(previasFilas, 0)) * cols.size());
        // A previous cell's text kept in the previous cells' buffer.
        const auto celdaPrevia = [&](sqlite3_stmt* fila, int i) {
            Celda k;
            if (const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(fila, i))) {
                k.desde = previos.size();
                k.largo = sqlite3_column_bytes(fila, i);
                previos.append(t, k.largo);
            }
            return k;
        };
        // Past the check of the kept cells, animals alike in every value of
        // theirs the period cells read get the same period cells: those are
        // worked out once per set, and the previous cells read straight from
        // the previous table, with no look-up of each row's animal. Anything
        // else (or anything odd in the rows) takes the join below.
        const auto porConjuntos = [&]() -> bool {
            QStringList delDia;
            for (size_t j : leidas)
                delDia << cols[j].expresion;
            const QString expresiones = delDia.join(u", "_s);
            if (!m_conjuntos || m_conjuntos->expresiones != expresiones) {
                m_conjuntos = std::make_unique<ConjuntosDelPeriodo>();
                m_conjuntos->expresiones = expresiones;
                // Neither the latest calvings and weighings nor another table.
                if (delDia.isEmpty() || ultimosUsados(expresiones))
                    return false;
                const std::optional<QSet<QString>> nombradas = columnasNombradas(*m_c, expresiones);
                if (!nombradas)
                    return false;
                for (const QString& k : *nombradas)
                    m_conjuntos->columnas << u", a."_s + db::quoteIdentifier(k);
                // Over the period row and the animal alone they must stand.
                const QByteArray prueba =
                    (u"SELECT "_s + expresiones + u" FROM FechasListados AS fl CROSS JOIN Animales AS a"_s).toUtf8();
                sqlite3_stmt* p = nullptr;
                const int rc = sqlite3_prepare_v2(m_c->handle(), prueba.constData(), int(prueba.size()), &p, nullptr);
                sqlite3_finalize(p);
                m_conjuntos->servibles = rc == SQLITE_OK;
            }
            ConjuntosDelPeriodo& cs = *m_conjuntos;
            if (!cs.servibles)
                return false;
            // The previous rows, each with its animal as the join finds it:
            // the text of its number, nothing else; as the last build wrote
            // them, when it wrote the copy alone in this run.
            std::vector<qint32>& animalDe = animalesPrevios;
            animalDe.clear();
            if (cs.escrita && m_mantenerUltimos) {
                animalDe = std::move(cs.animales);
                cuadro = std::move(cs.cuadro);
                previos = std::move(cs.previos);
                cs.olvidarEscrita();
                if (cuadro.size() != animalDe.size() * cols.size())
                    return false;
            } else {
                db::Statement previa = m_c->prepare(u"SELECT * FROM PersonalizadoTmp ORDER BY rowid"_s);
                sqlite3_stmt* raw = previa.raw();
                if (sqlite3_column_count(raw) != int(cols.size()))
                    return false;
                animalDe.reserve(size_t(std::max<qint64>(previasFilas, 0)));
                previos.reserve(cs.bytes);
                while (previa.next()) {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
                    if (!t)
                        return false;
                    // Digits without a leading zero, within an animal's range.
                    const int n = sqlite3_column_bytes(raw, 0);
                    if (n < 1 || n > 10 || (t[0] == '0' && n > 1))
                        return false;
                    qint64 animal = 0;
                    for (int i = 0; i < n; ++i) {
                        if (t[i] < '0' || t[i] > '9')
                            return false;
                        animal = animal * 10 + (t[i] - '0');
                    }
                    if (animal > std::numeric_limits<qint32>::max())
                        return false;
                    animalDe.push_back(qint32(animal));
                    for (int i = 0; i < int(cols.size()); ++i)
                        cuadro.push_back(celdaPrevia(raw, i));
                }
            }
            if (qint64(animalDe.size()) != previasFilas)
                return false;
            cs.bytes = previos.size();
            if (!cs.hechos) {
                // The previous rows' animals (numbers written as such, above).
                db::Statement st = m_c->prepare(u"SELECT a.IDAnimal"_s + cs.columnas.join(QString())
                                                + u" FROM Animales AS a WHERE a.IDAnimal IN "
                                                  "(SELECT CAST(Animal AS INTEGER) FROM PersonalizadoTmp)"_s);
                agruparParecidos(st, cs.primeros, cs.conjuntoDe);
                cs.hechos = true;
                // Not worth a period's own statements when the sets are nearly the rows.
                if (qint64(cs.primeros.size()) * 3 > qint64(animalDe.size())) {
                    cs.servibles = false;
                    return false;
                }
            }
            // Each set's period cells as the pass leaves them.
            const size_t sets = cs.primeros.size();
            std::vector<std::optional<QByteArray>> delSet(sets * leidas.size());
            std::vector<char> leido(sets, 0);
            // The sets' animals bound as numbers, a batch to a statement: no
            // table of keys, whose making and dropping would have the
            // connection's statements prepared again every period.
            constexpr size_t kPorLote = 500;
            for (size_t desde = 0; desde < sets; desde += kPorLote) {
                const size_t lote = std::min(kPorLote, sets - desde);
                QStringList marcas(qsizetype(lote), u"?"_s);
                db::Statement st = m_c->prepare(u"SELECT a.IDAnimal, "_s + expresiones
                                                + u" FROM FechasListados AS fl CROSS JOIN Animales AS a "
                                                  "WHERE a.IDAnimal IN (%1)"_s.arg(marcas.join(u", "_s)));
                for (size_t i = 0; i < lote; ++i)
                    st.bind(int(i) + 1, cs.primeros[desde + i]);
                sqlite3_stmt* raw = st.raw();
                while (st.next()) {
                    const qint64 id = sqlite3_column_int64(raw, 0);
                    const int s = id >= 0 && id <= std::numeric_limits<qint32>::max() ? cs.conjuntoDe.buscar(qint32(id)) : -1;
                    // Two period rows, or an animal not its set's own.
                    if (s < 0 || leido[size_t(s)] || cs.primeros[size_t(s)] != id)
                        return false;
                    leido[size_t(s)] = 1;
                    for (size_t k = 0; k < leidas.size(); ++k) {
                        const int i = int(k) + 1;
                        const std::optional<QByteArray>& v = forma(
                            leidas[k], reinterpret_cast<const char*>(sqlite3_column_text(raw, i)), sqlite3_column_bytes(raw, i));
                        if (!v)
                            return false;  // the pass computes or logs it
                        delSet[size_t(s) * leidas.size() + k] = *v;
                    }
                }
            }
            if (std::find(leido.begin(), leido.end(), 0) != leido.end())
                return false;
            for (size_t f = 0; f < animalDe.size(); ++f) {
                const int s = cs.conjuntoDe.buscar(animalDe[f]);
                if (s < 0)
                    return false;  // an animal gone
                for (size_t k = 0; k < leidas.size(); ++k) {
                    Celda& celda = cuadro[f * cols.size() + leidas[k]];
                    celda.hecha = true;
                    celda.texto = *delSet[size_t(s) * leidas.size() + k];
                }
            }
            return true;
        };
        const bool porSets = !verificar && porConjuntos();
        if (!porSets) {
            cuadro.clear();
            previos.clear();
        }
        size_t r = porSets ? cuadro.size() / cols.size() : 0;
        while (servible && !porSets && st.next()) {
            const auto* previo = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
            const auto* animal = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
            if (!previo || !animal || std::strcmp(previo, animal) != 0) {
                servible = false;
                break;
            }
            const size_t base = cuadro.size();
            for (int i = previas; i < previas + int(cols.size()); ++i)
                cuadro.push_back(celdaPrevia(raw, i));
            ++r;
            for (size_t k = 0; k < leidas.size(); ++k) {
                const size_t j = leidas[k];
                const int i = int(k) + 2;
                const std::optional<QByteArray>& v =
                    forma(j, reinterpret_cast<const char*>(sqlite3_column_text(raw, i)), sqlite3_column_bytes(raw, i));
                Celda& celda = cuadro[base + j];
                // A cell the pass computes or logs needs the whole build; so
                // does a kept cell that is not what the pass makes of its value.
                if (!v
                    || (!delPeriodo[j]
                        && (celda.desde < 0
                            || QByteArrayView(previos.constData() + celda.desde, celda.largo) != QByteArrayView(*v)))) {
                    servible = false;
                    break;
                }
                celda.hecha = true;
                celda.texto = *v;
            }
        }
        st.reset();
        if (qint64(r) != previasFilas)
            servible = false;
        if (!servible)
            return;
        // The buffer holds still now: the previous cells name their bytes.
        for (Celda& k : cuadro)
            if (!k.hecha && k.desde >= 0)
                k.texto = QByteArray::fromRawData(previos.constData() + k.desde, k.largo);
        m_calculoPendiente = false;
        db::Transaction t(m_c, db::Durability::WorkTables);
        db::dropWorkTable(*m_c, u"Personalizado"_s);
        m_c->execute(crear(kPersonalizado, nombres));
        // Written straight into the copy, both tables are what the copy of
        // the written table makes: the same plain TEXT columns, the rows
        // numbered 1… in order.
        if (soloLaCopia) {
            db::dropWorkTable(*m_c, u"PersonalizadoTmp"_s);
            m_c->execute(crear(kTemporal, nombres));
        }
        {
            Lotes ins(*m_c, soloLaCopia ? u"INSERT INTO PersonalizadoTmp VALUES "_s : u"INSERT INTO Personalizado VALUES "_s,
                      int(nombres.size()));
            for (size_t i = 0; i < cuadro.size(); ++i) {
                const Celda& k = cuadro[i];
                ins.celda(k.hecha || k.desde >= 0 ? &k.texto : nullptr);
                if ((i + 1) % cols.size() == 0)
                    ins.fila();
            }
            ins.terminar();
        }
        if (!soloLaCopia) {
            db::dropWorkTable(*m_c, u"PersonalizadoTmp"_s);
            copiarATemporal(*m_c);
        }
        t.commit();
        if (soloLaCopia && porSets && m_mantenerUltimos && m_conjuntos) {
            ConjuntosDelPeriodo& cs = *m_conjuntos;
            for (Celda& k : cuadro)
                if (!k.hecha)
                    k.texto = QByteArray();  // named again from the buffer at the next build
            cs.previos = std::move(previos);
            cs.cuadro = std::move(cuadro);
            cs.animales = std::move(animalesPrevios);
            cs.escrita = true;
        }
    });
    if (!ok)
        return false;
    if (!servible)
        return std::nullopt;
    m_periodoVerificado = campos;
    return true;
}

bool CPersonalizado::CrearTablaPersonalizadoDesdeVista(const QString& vista, const QString& condicion)
{
    if (!m_c->hasTable(vista)) {
        ControlErrores::ManejoErrores(db::err::kItemNotFound, u"No existe la vista %1."_s.arg(vista),
                                      u"CrearTablaPersonalizadoDesdeVista"_s, kModulo, 1);
        return false;
    }
    QString sql = u"SELECT * FROM "_s + db::quoteIdentifier(vista);
    if (!condicion.trimmed().isEmpty())
        sql += u" WHERE "_s + condicion;
    return reconstruir(u"CrearTablaPersonalizadoDesdeVista"_s, sql, false);
}

bool CPersonalizado::CrearTablaPersonalizadoDesdeSQL(const QString& sql)
{
    return reconstruir(u"CrearTablaPersonalizadoDesdeSQL"_s, SinPuntoYComaFinal(sql), false);
}

bool CPersonalizado::CrearTablaPersonalizadoDeSql(QString& sql)
{
    sql = SinPuntoYComaFinal(sql);
    return AtraparErrores(u"CrearTablaPersonalizadoDeSql"_s, kModulo, [&] {
        basListados::TerminarLecturas(*m_c, kPersonalizado);
        { db::Statement st = m_c->prepare(sql); }
        db::Transaction t(m_c, db::Durability::WorkTables);
        db::dropWorkTable(*m_c, u"Personalizado"_s);
        m_c->execute(u"CREATE TABLE Personalizado AS SELECT * FROM (%1) AS a"_s.arg(sql));
        t.commit();
    });
}

bool CPersonalizado::RecargarPersonalizado()
{
    return AtraparErrores(u"RecargarPersonalizado"_s, kModulo, [&] {
        if (!m_c->hasTable(kTemporal))
            throw db::makeError(db::err::kItemNotFound, kTemporal);
        basListados::TerminarLecturas(*m_c, kPersonalizado);
        db::Transaction t(m_c, db::Durability::WorkTables);
        // A table already as the copy would make it is refilled: a change of
        // the schema has the connection's statements prepared again.
        if (comoSuCopia(*m_c)) {
            m_c->execute(u"DELETE FROM Personalizado"_s);
            m_c->execute(u"INSERT INTO Personalizado SELECT * FROM PersonalizadoTmp"_s);
        } else {
            db::dropWorkTable(*m_c, u"Personalizado"_s);
            m_c->execute(u"CREATE TABLE Personalizado AS SELECT * FROM PersonalizadoTmp"_s);
        }
        t.commit();
    });
}

bool CPersonalizado::EliminarTablasPersonalizado()
{
    return AtraparErrores(u"EliminarTablasPersonalizado"_s, kModulo, [&] {
        basListados::TerminarLecturas(*m_c, kPersonalizado);
        basListados::TerminarLecturas(*m_c, kTemporal);
        m_periodoVerificado.reset();
        m_conjuntos.reset();
        db::Transaction t(m_c, db::Durability::WorkTables);
        db::dropWorkTable(*m_c, u"Personalizado"_s);
        db::dropWorkTable(*m_c, u"PersonalizadoTmp"_s);
        t.commit();
    });
}

bool CPersonalizado::EliminarColumnasPersonalizado(const QString& tabla, const QStringList& columnas)
{
    return AtraparErrores(u"EliminarColumnasPersonalizado"_s, kModulo, [&] {
        if (tabla.compare(kPersonalizado, Qt::CaseInsensitive) != 0 && tabla.compare(kTemporal, Qt::CaseInsensitive) != 0)
            throw db::makeError(db::err::kItemNotFound, tabla);
        basListados::TerminarLecturas(*m_c, tabla);
        if (m_conjuntos)
            m_conjuntos->olvidarEscrita();
        db::Transaction t(m_c, db::Durability::WorkTables);
        for (const QString& n : columnas) {
            const QString real = columnaReal(tabla, n);
            if (!real.isEmpty())
                m_c->execute(u"ALTER TABLE %1 DROP COLUMN %2"_s.arg(db::quoteIdentifier(tabla), db::quoteIdentifier(real)));
        }
        t.commit();
    });
}

bool CPersonalizado::CrearTablaIncluidos()
{
    return AtraparErrores(u"CrearTablaIncluidos"_s, kModulo, [&] {
        std::vector<qint32> filas;
        db::Statement st = m_c->prepare(u"SELECT CAST(Animal AS INTEGER) FROM Personalizado WHERE Animal IS NOT NULL "
                                        "ORDER BY rowid"_s);
        while (st.next())
            filas.push_back(st.value(0).toInt());
        st.reset();
        db::Transaction t(m_c, db::Durability::WorkTables);
        basListados::EscribirIncluidos(*m_c, filas);
        t.commit();
    });
}

bool CPersonalizado::CrearTablaIncluidos(const QString& fuente)
{
    return AtraparErrores(u"CrearTablaIncluidos"_s, kModulo, [&] {
        // A plain name must be a table or view of the farm; anything else is
        // a derived table of the program's own.
        const QString f = fuente.trimmed();
        const bool nombre = !f.contains(u'(') && !f.contains(u' ');
        if (nombre && !m_c->hasTable(f))
            throw db::makeError(db::err::kItemNotFound, f);
        std::vector<qint32> filas;
        db::Statement st = m_c->prepare(u"SELECT CAST(Animal AS INTEGER) FROM %1 WHERE Animal IS NOT NULL"_s.arg(
            nombre ? db::quoteIdentifier(f) : f));
        while (st.next())
            filas.push_back(st.value(0).toInt());
        st.reset();
        basListados::TerminarLecturas(*m_c, u"Incluidos"_s);
        db::Transaction t(m_c, db::Durability::WorkTables);
        basListados::EscribirIncluidos(*m_c, filas);
        t.commit();
    });
}

bool CPersonalizado::FiltrarIncluidos(const QString& subsistema, const QString& item, int tipo, const QString& funcion)
{
    return AtraparErrores(u"FiltrarIncluidos"_s, kModulo, [&] {
        QStringList valores;
        {
            db::Statement st = m_c->prepare(
                u"SELECT Valor FROM Filtro WHERE Subsistema = ? AND Item = ? AND Tipo = ? ORDER BY rowid"_s);
            st.bindAll({subsistema, item, tipo});
            while (st.next())
                valores << st.value(0).toString();
        }
        // Every animal's value at once; an animal the function misses reads
        // as an empty text ("-" for a female without calving).
        QHash<qint32, QString> v;
        QString falta;
        if (funcion == u"Categoria"_s) {
            const basFunciones::FechasListados f = basFunciones::ObtenerFechasListados();
            v = basListados::Categorias(*m_c, f.Proyeccion, f.Final);
        } else if (funcion == u"Lactante/Seca"_s) {
            v = basListados::LactantesSecas(*m_c, basFunciones::ObtenerFechasListados().Proyeccion);
            falta = u"-"_s;
        }
        // The rows kept, in their order; a row without animal goes.
        std::vector<qint32> quedan;
        {
            db::Statement st = m_c->prepare(u"SELECT IDAnimal FROM Incluidos WHERE IDAnimal IS NOT NULL ORDER BY rowid"_s);
            while (st.next()) {
                const qint32 id = st.value(0).toInt();
                const auto it = v.constFind(id);
                if (valores.isEmpty() || valores.contains(it == v.cend() ? falta : *it))
                    quedan.push_back(id);
            }
        }
        basListados::TerminarLecturas(*m_c, u"Incluidos"_s);
        db::Transaction t(m_c, db::Durability::WorkTables);
        basListados::EscribirIncluidos(*m_c, quedan, !estadoListado().bInvertirSeleccion);
        t.commit();
    });
}

bool CPersonalizado::GenerarSeleccionados()
{
    const EstadoListado& e = estadoListado();
    OpcionesSeleccion o;
    o.verFiltro = e.bVerFiltro;
    o.invertir = e.bInvertirSeleccion;
    // The paddock rule of a coded listing holds only while it runs.
    o.codigoListado = e.bGenerandoListado ? e.iCodigoListado : 0;
    return personalizado::GenerarSeleccionados(m_c, o);
}

bool CPersonalizado::FiltrarPersonalizado() { return basListados::FiltrarPersonalizado(m_c); }

QString CPersonalizado::clave(qint32 idFiltro, const QDate& fecha) const
{
    return QString::number(idFiltro) + u'-' + fecha.toString(Qt::ISODate);
}

bool CPersonalizado::ObtenerSeleccionados(qint32 idFiltroPersonalizado, const QDate& fecha)
{
    return obtenerSeleccionados(idFiltroPersonalizado, fecha, false);
}

bool CPersonalizado::ObtenerSeleccionadosDeLaCopia(qint32 idFiltroPersonalizado, const QDate& fecha)
{
    return obtenerSeleccionados(idFiltroPersonalizado, fecha, true);
}

bool CPersonalizado::GuardarBloqueDeLaCopia(qint32 idFiltroPersonalizado, const QDate& fecha)
{
    return obtenerSeleccionados(idFiltroPersonalizado, fecha, true, true);
}

bool CPersonalizado::obtenerSeleccionados(qint32 idFiltroPersonalizado, const QDate& fecha, bool deLaCopia,
                                          bool soloBloque)
{
    const QString k = clave(idFiltroPersonalizado, fecha);
    const QStringList cols = m_c->columnNames(kPersonalizado);
    if (cols.isEmpty())
        return false;
    QStringList citadas;
    for (const QString& n : cols)
        citadas << db::quoteIdentifier(n);
    if (soloBloque && m_guardados.contains(k) && !m_calculoPendiente)
        return true;
    if (m_guardados.contains(k))
        return AtraparErrores(u"ObtenerSeleccionados"_s, kModulo, [&] {
            basListados::TerminarLecturas(*m_c, kPersonalizado);
            db::Transaction t(m_c, db::Durability::WorkTables);
            m_c->execute(u"DELETE FROM Personalizado"_s);
            // The rows the block's store wrote, when it is known, bound the
            // reading: the run's blocks pile up in the table.
            const auto rango = m_rangos.constFind(k);
            if (rango != m_rangos.cend())
                m_c->execute(u"INSERT INTO Personalizado (%1) SELECT %1 FROM PersonalizadoFiltradoTmp "
                             "WHERE rowid BETWEEN ? AND ? AND IDFiltroPersonalizado = ? AND Fecha = ? ORDER BY rowid"_s.arg(
                                 citadas.join(u", "_s)),
                             {rango->first, rango->second, idFiltroPersonalizado, fecha});
            else
                m_c->execute(u"INSERT INTO Personalizado (%1) SELECT %1 FROM PersonalizadoFiltradoTmp "
                             "WHERE IDFiltroPersonalizado = ? AND Fecha = ? ORDER BY rowid"_s.arg(citadas.join(u", "_s)),
                             {idFiltroPersonalizado, fecha});
            t.commit();
            m_calculoPendiente = false;  // a block holds its rows as the pass left them
        });

    // Judged once: the saved filter into Filtro, the run, the block kept.
    std::optional<OpcionesSeleccion> o = juicioDeFiltro(m_c, idFiltroPersonalizado, m_lecturas.get(), m_eventos.get());
    if (!o)
        return false;
    ++m_evaluaciones;
    // A pass left for later runs over the rows the filter keeps, unless
    // one of its kinds reads the cells.
    bool leeCeldas = false;
    if (!AtraparErrores(u"ObtenerSeleccionados"_s, kModulo, [&] { leeCeldas = filtroLeeCeldas(*m_c); }))
        return false;
    if (m_calculoPendiente && leeCeldas && !CalcularPendiente())
        return false;
    // The rows' animals are read with their numbers and the cut marks the
    // rows Incluidos keeps: what FiltrarPersonalizado's delete leaves. Over
    // the copy, the filter judges the copy's animals and Personalizado is
    // filled with the rows it keeps (their numbers kept): what reloading the
    // whole table and cutting it leaves, without writing every row twice. A
    // kind that cuts the table itself or a pass still to run takes the
    // judging over the table as it is; a table unlike its copy, the reload.
    // A column named as the row number would hide it.
    const bool numerables = std::none_of(cols.begin(), cols.end(), [](const QString& n) {
        return n.compare(u"rowid"_s, Qt::CaseInsensitive) == 0 || n.compare(u"_rowid_"_s, Qt::CaseInsensitive) == 0
               || n.compare(u"oid"_s, Qt::CaseInsensitive) == 0;
    });
    const bool marcada = numerables && !leeCeldas && !m_calculoPendiente && basListados::TieneColumnaAnimal(*m_c);
    bool sobreCopia = false;
    if (deLaCopia) {
        if (!AtraparErrores(u"ObtenerSeleccionados"_s, kModulo,
                            [&] { sobreCopia = marcada && m_c->hasTable(kTemporal) && comoSuCopia(*m_c); }))
            return false;
        if (!sobreCopia && !RecargarPersonalizado())
            return false;
    }
    if (marcada) {
        std::vector<qint32> animales;
        std::vector<std::pair<qint64, qint64>> filas;
        if (!AtraparErrores(u"ObtenerSeleccionados"_s, kModulo, [&] {
                basListados::TerminarLecturas(*m_c, kPersonalizado);
                // The copy as its build wrote it: rows 1… of those animals,
                // each written as its number.
                if (sobreCopia && m_mantenerUltimos && m_conjuntos && m_conjuntos->escrita) {
                    const std::vector<qint32>& escritos = m_conjuntos->animales;
                    animales = escritos;
                    filas.reserve(escritos.size());
                    for (size_t i = 0; i < escritos.size(); ++i)
                        filas.emplace_back(qint64(i) + 1, escritos[i]);
                    return;
                }
                db::Statement st = m_c->prepare(u"SELECT rowid, CAST(Animal AS INTEGER) FROM %1 "
                                                "WHERE Animal IS NOT NULL ORDER BY rowid"_s.arg(
                                                    sobreCopia ? kTemporal : kPersonalizado));
                sqlite3_stmt* raw = st.raw();
                while (st.next()) {
                    animales.push_back(sqlite3_column_int(raw, 1));
                    filas.emplace_back(sqlite3_column_int64(raw, 0), sqlite3_column_int64(raw, 1));
                }
            }))
            return false;
        o->animales = &animales;
        if (!personalizado::GenerarSeleccionados(m_c, *o))
            return false;
        std::optional<std::pair<qint64, qint64>> directo;  // the block's rows, when stored from the copy
        const bool cortada = AtraparErrores(u"FiltrarPersonalizado"_s, kModulo, [&] {
            basListados::MarcasSql* marcas = basListados::MarcasDe(*m_c);
            const std::optional<std::vector<char>> quedan =
                marcas ? filasQueQuedan(*m_c, filas) : std::optional<std::vector<char>>();
            if (sobreCopia && soloBloque && quedan) {
                // The copy's kept rows in their order, as the table filled
                // from them and then stored gives them.
                QStringList deLaCopia;
                for (const QString& n : citadas)
                    deLaCopia << u"t."_s + n;
                db::Transaction t(m_c, db::Durability::WorkTables);
                prepararBloques(*m_c, cols);
                const qint64 n = basListados::ConMarcas(
                    *marcas, *m_c, *quedan,
                    u"INSERT INTO PersonalizadoFiltradoTmp (IDFiltroPersonalizado, Fecha, %1) SELECT ?, ?, %2 "
                    "FROM PersonalizadoTmp AS t WHERE Marcado(t.rowid) ORDER BY t.rowid"_s.arg(citadas.join(u", "_s),
                                                                                             deLaCopia.join(u", "_s)),
                    {idFiltroPersonalizado, fecha});
                const qint64 ultima = n > 0 ? m_c->lastInsertRowId() : 0;
                t.commit();
                directo = std::pair{ultima - n + 1, ultima};
                return;
            }
            const QString queda = quedan ? u"Marcado(rowid)"_s
                                         : u"(Animal IS NOT NULL AND CAST(Animal AS INTEGER) IN "
                                           "(SELECT IDAnimal FROM Incluidos WHERE IDAnimal IS NOT NULL))"_s;
            QString sql;
            if (sobreCopia)
                sql = u"INSERT INTO Personalizado (rowid, %1) SELECT rowid, %1 FROM PersonalizadoTmp WHERE %2 "
                      "ORDER BY rowid"_s.arg(citadas.join(u", "_s), queda);
            else
                sql = u"DELETE FROM Personalizado WHERE NOT %1"_s.arg(queda);
            basListados::TerminarLecturas(*m_c, kPersonalizado);
            db::Transaction t(m_c, db::Durability::WorkTables);
            if (sobreCopia)
                m_c->execute(u"DELETE FROM Personalizado"_s);
            if (quedan)
                basListados::ConMarcas(*marcas, *m_c, *quedan, sql);
            else
                m_c->execute(sql);
            t.commit();
        });
        if (!cortada)
            return false;
        if (directo) {
            m_guardados.insert(k);
            m_rangos.insert(k, *directo);
            return true;
        }
    } else if (!personalizado::GenerarSeleccionados(m_c, *o) || !FiltrarPersonalizado() || !CalcularPendiente()) {
        return false;
    }
    std::pair<qint64, qint64> rango;
    const bool ok = AtraparErrores(u"GuardarSeleccionadosFiltradosInforme"_s, kModulo, [&] {
        db::Transaction t(m_c, db::Durability::WorkTables);
        prepararBloques(*m_c, cols);
        // The block's rows as the insert numbered them: one after another,
        // ending at its last.
        const qint64 n = m_c->execute(u"INSERT INTO PersonalizadoFiltradoTmp (IDFiltroPersonalizado, Fecha, %1) "
                                      "SELECT ?, ?, %1 FROM Personalizado ORDER BY rowid"_s.arg(citadas.join(u", "_s)),
                                      {idFiltroPersonalizado, fecha});
        rango.second = n > 0 ? m_c->lastInsertRowId() : 0;
        rango.first = rango.second - n + 1;
        t.commit();
    });
    if (ok) {
        m_guardados.insert(k);
        m_rangos.insert(k, rango);
    }
    return ok;
}

bool CPersonalizado::desdeBloque(const QString& procedimiento, qint32 idFiltro, const QVariant& valor,
                                 bool porCategoria)
{
    if (!m_c->hasTable(kFiltrados)) {
        Dialogos::MsgBox(u"Los animales de este valor ya no están guardados: genere el informe otra vez."_s,
                         Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return false;
    }
    return AtraparErrores(procedimiento, kModulo, [&] {
        QStringList nombres, citadas;
        QString categoria;
        for (const QString& n : m_c->columnNames(kFiltrados)) {
            if (n.compare(u"IDFiltroPersonalizado"_s, Qt::CaseInsensitive) == 0 ||
                n.compare(u"Fecha"_s, Qt::CaseInsensitive) == 0)
                continue;
            nombres << n;
            citadas << db::quoteIdentifier(n);
            if (categoria.isEmpty() && n.compare(u"Animal"_s, Qt::CaseInsensitive) != 0 &&
                n.compare(u"Animal ID"_s, Qt::CaseInsensitive) != 0)
                categoria = n;
        }
        if (nombres.isEmpty() || (porCategoria && categoria.isEmpty()))
            throw db::makeError(db::err::kItemNotFound, procedimiento);
        const QString condicion = porCategoria ? db::quoteIdentifier(categoria) + u" = ?"_s : u"Fecha = ?"_s;
        basListados::TerminarLecturas(*m_c, kPersonalizado);
        db::Transaction t(m_c, db::Durability::WorkTables);
        db::dropWorkTable(*m_c, u"Personalizado"_s);
        m_c->execute(crear(kPersonalizado, nombres));
        m_c->execute(u"INSERT INTO Personalizado (%1) SELECT %1 FROM PersonalizadoFiltradoTmp "
                     "WHERE IDFiltroPersonalizado = ? AND %2 ORDER BY rowid"_s.arg(citadas.join(u", "_s), condicion),
                     {idFiltro, valor});
        t.commit();
    });
}

bool CPersonalizado::ObtenerSeleccionadosFiltrados(qint32 idFiltroPersonalizado, const QDate& fecha)
{
    return desdeBloque(u"ObtenerSeleccionadosFiltrados"_s, idFiltroPersonalizado, fecha, false);
}

bool CPersonalizado::ObtenerSeleccionadosFiltradosCategoria(qint32 idFiltroPersonalizado, const QString& categoria)
{
    return desdeBloque(u"ObtenerSeleccionadosFiltradosCategoria"_s, idFiltroPersonalizado, categoria, true);
}

bool CPersonalizado::listarBloque()
{
    if (!GeneraTablaTotales() || !LlenarTotales())
        return false;
    EstadoListado& e = estadoListado();
    e.bVerFiltro = false;
    const basListados::Salida salida = basListados::GenerarListado(35);
    if (salida == basListados::Salida::Ventana && basListados::ventanas())
        basListados::ventanas()->MostrarVentana(e);
    return salida != basListados::Salida::Fallo;
}

bool CPersonalizado::GenerarListadoReporte(qint32 idFiltro, const QDate& fecha)
{
    return ObtenerSeleccionadosFiltrados(idFiltro, fecha) && listarBloque();
}

bool CPersonalizado::GenerarListadoReporteCategorico(qint32 idFiltro, const QString& categoria)
{
    return ObtenerSeleccionadosFiltradosCategoria(idFiltro, categoria) && listarBloque();
}

bool CPersonalizado::EliminarTablaPersonalizadoFiltradoTmp()
{
    m_guardados.clear();
    m_rangos.clear();
    return AtraparErrores(u"EliminarTablaPersonalizadoFiltradoTmp"_s, kModulo, [&] {
        basListados::TerminarLecturas(*m_c, kFiltrados);
        db::dropWorkTable(*m_c, u"PersonalizadoFiltradoTmp"_s);
    });
}

ConsultaCalculo CPersonalizado::ObtenerConsultaCalculo(int operacion, const QString& campo)
{
    return ObtenerConsultaCalculoCategoria(operacion, campo, {}, {});
}

ConsultaCalculo CPersonalizado::ObtenerConsultaCalculoCategoria(int operacion, const QString& campo,
                                                                const QString& campoCategoria, const QString& categoria)
{
    return consultaCalculo(operacion, campo, campoCategoria, categoria);
}

ConsultaCalculo CPersonalizado::ObtenerConsultaCalculoDelBloque(int operacion, const QString& campo,
                                                                qint32 idFiltroPersonalizado, const QDate& fecha)
{
    const QString k = clave(idFiltroPersonalizado, fecha);
    const auto rango = m_rangos.constFind(k);
    if (m_calculoPendiente || !m_guardados.contains(k) || rango == m_rangos.cend())
        return {};
    bool servible = false;
    AtraparErrores(u"ObtenerConsultaCalculo"_s, kModulo, [&] {
        const QStringList propias = m_c->columnNames(kPersonalizado);
        const QStringList delBloque = m_c->columnNames(kFiltrados);
        const QString col = columnaReal(kPersonalizado, campo);
        // A name of the block's own would read its key or its date.
        const bool ajenas = std::none_of(propias.begin(), propias.end(), [](const QString& n) {
            for (const QString& propio : {u"IDFiltroPersonalizado"_s, u"Fecha"_s, u"rowid"_s, u"_rowid_"_s, u"oid"_s})
                if (n.compare(propio, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        });
        servible = ajenas && !col.isEmpty() && delBloque.contains(col, Qt::CaseInsensitive);
    });
    if (!servible)
        return {};
    return consultaCalculo(operacion, campo, {}, {},
                           u" FROM PersonalizadoFiltradoTmp WHERE rowid BETWEEN ? AND ? AND IDFiltroPersonalizado = ? "
                           "AND Fecha = ? AND "_s,
                           {rango->first, rango->second, idFiltroPersonalizado, fecha});
}

ConsultaCalculo CPersonalizado::consultaCalculo(int operacion, const QString& campo, const QString& campoCategoria,
                                                const QString& categoria, const QString& fuente,
                                                const QVariantList& deLaFuente)
{
    ConsultaCalculo r;
    const QString col = columnaReal(kPersonalizado, campo);
    if (col.isEmpty() || operacion < kContar || operacion > kDistintos)
        return r;
    const QString x = db::quoteIdentifier(col);
    r.parametros = deLaFuente;
    // No datum: Null or "-"; the numeric operations also leave out text
    // that is no number.
    QString donde = (fuente.isEmpty() ? u" FROM Personalizado WHERE "_s : fuente) + u"%1 IS NOT NULL AND %1 <> '-'"_s.arg(x);
    if (operacion != kContar && operacion != kDistintos)
        donde += u" AND IsNumeric(%1)"_s.arg(x);
    if (!campoCategoria.isEmpty()) {
        const QString cat = columnaReal(kPersonalizado, campoCategoria);
        if (cat.isEmpty())
            return r;
        donde += u" AND %1 = ?"_s.arg(db::quoteIdentifier(cat));
        r.parametros << categoria;
    }
    switch (operacion) {
    case kContar:
        r.sql = u"SELECT COUNT(%1) AS C"_s.arg(x) + donde;
        break;
    case kSumar:
        r.sql = u"SELECT SUM(CDbl(%1)) AS C"_s.arg(x) + donde;
        break;
    case kPromediar:
        r.sql = u"SELECT AVG(CDbl(%1)) AS C"_s.arg(x) + donde;
        break;
    case kMaximo:
        r.sql = u"SELECT MAX(CDbl(%1)) AS C"_s.arg(x) + donde;
        break;
    case kMinimo:
        r.sql = u"SELECT MIN(CDbl(%1)) AS C"_s.arg(x) + donde;
        break;
    case kMediana: {
        // Computed now; the statement gives the constant (0 without values).
        std::vector<double> v;
        db::Statement st = m_c->prepare(u"SELECT CDbl(%1)"_s.arg(x) + donde);
        st.bindAll(r.parametros);
        while (st.next())
            v.push_back(st.value(0).toDouble());
        r.sql = u"SELECT "_s + textoNumero(basFunciones::fncMedianaCollection(std::move(v))) + u" AS C"_s;
        r.parametros.clear();
        break;
    }
    case kDistintos:
        r.sql = u"SELECT COUNT(a.Campo) AS C FROM (SELECT DISTINCT %1 AS Campo"_s.arg(x) + donde + u") AS a"_s;
        break;
    }
    return r;
}

std::optional<double> CPersonalizado::ValorPeriodo(int operacion, const QString& campo, qint32 idFiltro)
{
    const QString col = columnaReal(kPersonalizado, campo);
    if (!m_periodos || col.isEmpty() || operacion < kContar || operacion > kDistintos)
        return std::nullopt;
    Periodos& p = *m_periodos;
    const qsizetype j = p.nombres.indexOf(col);
    if (j < 0)
        return std::nullopt;
    static const std::vector<Periodos::FilaBloque> kNinguna;
    const auto b = p.bloques.find(idFiltro);
    const auto& filas = b == p.bloques.end() ? kNinguna : b->second.filas;
    // The statement's own conditions: no datum (Null or "-") is left out.
    const QByteArray kSinDato("-");
    if (operacion == kContar || operacion == kDistintos) {
        qint64 n = 0;
        QSet<QByteArray> distintos;
        for (const auto& fila : filas) {
            const QByteArray* v = p.celda(fila.fila, fila.delDia, size_t(j));
            if (!v || *v == kSinDato)
                continue;
            ++n;
            if (operacion == kDistintos)
                distintos.insert(*v);
        }
        return double(operacion == kContar ? n : distintos.size());
    }
    // The numeric operations take the texts IsNumeric takes, at their CDbl,
    // each text asked of the engine once a run; the sum adds them in the
    // block's order, as the engine's aggregates do.
    std::unique_ptr<db::Statement> numero;
    const auto deTexto = [&](const QByteArray* t) -> std::pair<bool, std::optional<double>> {
        auto it = p.numeros.constFind(*t);
        if (it != p.numeros.cend())
            return *it;
        if (!numero)
            numero = std::make_unique<db::Statement>(
                m_c->prepare(u"SELECT IsNumeric(?1), CASE WHEN IsNumeric(?1) THEN CDbl(?1) END"_s));
        numero->reset();
        ligarCelda(*m_c, numero->raw(), 1, t);
        if (!numero->next())
            throw db::makeError(db::err::kItemNotFound, u"ValorPeriodo"_s);
        sqlite3_stmt* raw = numero->raw();
        std::pair<bool, std::optional<double>> r{sqlite3_column_int(raw, 0) != 0, std::nullopt};
        if (sqlite3_column_type(raw, 1) != SQLITE_NULL)
            r.second = sqlite3_column_double(raw, 1);
        numero->reset();
        p.numeros.insert(*t, r);
        return r;
    };
    std::vector<double> valores;
    double suma = 0;
    std::optional<double> extremo;
    qint64 n = 0;
    for (const auto& fila : filas) {
        const QByteArray* v = p.celda(fila.fila, fila.delDia, size_t(j));
        if (!v || *v == kSinDato)
            continue;
        const auto [esNumero, x] = deTexto(v);
        if (!esNumero)
            continue;
        if (operacion == kMediana) {
            valores.push_back(x.value_or(0.0));  // a Null reads as 0
            continue;
        }
        if (!x)
            continue;  // the aggregates leave a Null out
        ++n;
        suma += *x;
        if (!extremo || (operacion == kMaximo ? *x > *extremo : *x < *extremo))
            extremo = *x;
    }
    switch (operacion) {
    case kSumar:
        return n ? suma : 0.0;
    case kPromediar:
        return n ? suma / double(n) : 0.0;
    case kMaximo:
    case kMinimo:
        return extremo.value_or(0.0);
    case kMediana:
        // As the statement gives it: the median written as a constant.
        return m_c->scalar(u"SELECT "_s + textoNumero(basFunciones::fncMedianaCollection(std::move(valores))) + u" AS C"_s)
            .toDouble();
    }
    return std::nullopt;
}

qint64 CPersonalizado::ObtenerCantidadGrupo(const QString& campo)
{
    const QString col = columnaReal(kPersonalizado, campo);
    if (col.isEmpty())
        return 0;
    return m_c->scalar(u"SELECT COUNT(DISTINCT %1) FROM Personalizado"_s.arg(db::quoteIdentifier(col))).toLongLong();
}

bool CPersonalizado::CrearTablaIncluidosDinamicos(const QDate& inicio, const QDate& fin, bool filtroParto, bool dinamico)
{
    bool enVigor = false;
    const bool ok = AtraparErrores(u"CrearTablaIncluidosDinamicos"_s, kModulo, [&] {
        QSet<qint32> incluidos;
        if (m_c->hasTable(u"Incluidos"_s)) {
            db::Statement st = m_c->prepare(u"SELECT IDAnimal FROM Incluidos WHERE IDAnimal IS NOT NULL"_s);
            while (st.next())
                incluidos.insert(st.value(0).toInt());
        }
        ParametrosInforme p;
        p.FechaFinalInforme = fin;
        p.FechaInicialInforme = inicio;
        SeleccionInformes::MotorSeleccion m(m_c, p);
        if (!filtroParto)
            m.QuitarCriterioParto();
        m.RestringirA(incluidos);
        SeleccionInformes::SeleccionPeriodo s = m.Dinamica(inicio, fin);
        enVigor = s.enVigor;
        if (!enVigor && dinamico) {
            // Wanted only under a criterion: the table stays empty.
            s.enVigor = true;
            s.ventanas.clear();
        }
        m.GuardarIncluidosDinamicos(s, inicio, fin);
    });
    return ok && enVigor;
}

bool CPersonalizado::GeneraTablaTotales()
{
    return AtraparErrores(u"GeneraTablaTotales"_s, kModulo, [&] {
        const QStringList cols = m_c->columnNames(kPersonalizado);
        // Never a table without columns: the old one stays.
        if (cols.isEmpty())
            throw db::makeError(db::err::kItemNotFound, kPersonalizado);
        QStringList l;
        for (const QString& n : cols)
            l << db::quoteIdentifier(n) + basListados::TipoColumnaSQL(basListados::kTexto);
        basListados::TerminarLecturas(*m_c, u"Totales"_s);
        const bool sigue = m_totalesDelPaso && m_sello && m_sello == sello();
        db::Transaction t(m_c, db::Durability::WorkTables);
        db::dropWorkTable(*m_c, u"Totales"_s);
        m_c->execute(u"CREATE TABLE Totales (%1)"_s.arg(l.join(u", "_s)));
        t.commit();
        // Totales made anew leaves Personalizado as it was.
        if (sigue)
            m_sello = sello();
        else
            m_totalesDelPaso.reset();
    });
}

bool CPersonalizado::LlenarTotales()
{
    // The pass's rows stand for a read of the table while nothing changed it.
    const std::unique_ptr<basListados::TotalesDeLectura> delPaso = std::move(m_totalesDelPaso);
    if (delPaso && m_sello && m_sello == sello())
        return delPaso->llenar(m_c, basListados::ReglasTotales::Personalizado);
    return basListados::LlenarTotales(m_c, basListados::ReglasTotales::Personalizado);
}

qint64 CPersonalizado::ObtenerCantidadGrupo(qint32 idCampo)
{
    const QVariant nombre =
        m_c->scalar(u"SELECT Nombre FROM CampoPersonalizado WHERE IDCampoPersonalizado = ?"_s, {idCampo});
    return nombre.isNull() ? 0 : ObtenerCantidadGrupo(nombre.toString());
}

bool CPersonalizado::ObtenerCategoriasPersonalizado(qint32& idCampo)
{
    if (idCampo == 1)
        idCampo = 2;
    bool hecho = false;
    const bool ok = AtraparErrores(u"ObtenerCategoriasPersonalizado"_s, kModulo, [&] {
        const QVariant nombre =
            m_c->scalar(u"SELECT Nombre FROM CampoPersonalizado WHERE IDCampoPersonalizado = ?"_s, {idCampo});
        const QString col = nombre.isNull() ? QString() : columnaReal(kPersonalizado, nombre.toString());
        if (col.isEmpty())
            return;
        basListados::TerminarLecturas(*m_c, u"CategoriasPersonalizado"_s);
        db::Transaction t(m_c, db::Durability::WorkTables);
        db::dropWorkTable(*m_c, u"CategoriasPersonalizado"_s);
        m_c->execute(u"CREATE TABLE CategoriasPersonalizado (N TEXT)"_s);
        m_c->execute(u"INSERT INTO CategoriasPersonalizado (N) SELECT DISTINCT %1 FROM Personalizado"_s.arg(
            db::quoteIdentifier(col)));
        t.commit();
        hecho = true;
    });
    return ok && hecho;
}

bool CPersonalizado::ObtenerCategoriasPersonalizadoTabla(QStringList& valores)
{
    return AtraparErrores(u"ObtenerCategoriasPersonalizadoTabla"_s, kModulo, [&] {
        valores.clear();
        db::Statement st = m_c->prepare(u"SELECT * FROM CategoriasPersonalizado ORDER BY rowid"_s);
        while (st.next())
            valores << st.value(0).toString();
    });
}

bool CPersonalizado::IniciarInformePorTiempoPersonalizado()
{
    return AtraparErrores(u"IniciarInformePorTiempoPersonalizado"_s, kModulo, [&] {
        m_c->execute(u"UPDATE InformePorTiempoPersonalizado SET IDFiltro = 0, IDVariable = 0, IDOperacion = 0"_s);
    });
}

bool CPersonalizado::AnotarPeriodo(int n)
{
    return AtraparErrores(u"AnotarPeriodo"_s, kModulo, [&] {
        if (n == 0) {
            m_c->execute(u"DROP TABLE IF EXISTS temp.PeriodosInforme"_s);
            m_c->execute(u"CREATE TEMP TABLE PeriodosInforme AS SELECT 0 AS n, * FROM FechasListados WHERE 0"_s);
        }
        m_c->execute(u"INSERT INTO temp.PeriodosInforme SELECT ?, * FROM FechasListados"_s, {n});
    });
}

std::optional<bool> CPersonalizado::CrearPeriodos(const QVariantList& campos, const QList<qint32>& filtros)
{
    m_periodos.reset();
    if (m_paso)
        return std::nullopt;  // another pass may read the whole row
    auto p = std::make_unique<Periodos>();
    std::vector<Columna> cols;
    bool compartible = true;
    bool ok = AtraparErrores(u"CrearTablaPersonalizado"_s, kModulo, [&] {
        // A filter that cuts the table itself needs each period's table.
        db::Statement st = m_c->prepare(u"SELECT Subsistema, Item, Tipo FROM FiltroPersonalizadoDetalle "
                                        "WHERE IDFiltroPersonalizado = ?"_s);
        for (qint32 f : filtros) {
            st.reset();
            st.bind(1, f);
            while (st.next())
                if (CortaPersonalizado(st.value(0).toString(), st.value(1).toString(), st.value(2).toInt()))
                    compartible = false;
        }
        cols = columnasInforme(*m_c, campos);
    });
    if (!ok)
        return false;
    // A computed column, or one that reads the period other than through
    // fl, is worked out by the pass or the build of each period.
    static const QRegularExpression periodo(u"\\bfl\\b"_s, QRegularExpression::CaseInsensitiveOption);
    for (size_t i = 2; i < cols.size() && compartible; ++i) {
        const QString& e = cols[i].expresion;
        if (!e.startsWith(u"CAST(("_s) || e.contains(u"FechasListados"_s, Qt::CaseInsensitive))
            compartible = false;
        else if (e.contains(periodo)) {
            p->delDia.push_back(int(i));
            p->expresiones << e;
        }
    }
    // The pass compares the females' margins across the table's rows when
    // it has these three columns: a row alone cannot be finished then.
    const auto tiene = [&](const QString& n) {
        return std::any_of(cols.begin(), cols.end(), [&](const Columna& k) { return k.nombre == n; });
    };
    if (tiene(u"ValorRelativoVaca"_s) && tiene(u"MargenVaca"_s) && tiene(u"Edad"_s))
        compartible = false;
    if (!compartible)
        return std::nullopt;
    // The first period's rows come straight from the build's select, each
    // cell as the pass leaves a row without computed cells; Personalizado
    // holds only the columns (the lines' operations look them up) until
    // TerminarPeriodos writes the table once.
    const QString sel = seleccion(cols);
    const int usados = ultimosUsados(sel);
    ok = AtraparErrores(u"CrearTablaPersonalizado"_s, kModulo, [&] {
        basListados::TerminarLecturas(*m_c, kPersonalizado);
        leerUltimos(usados ? std::optional(false) : std::nullopt, usados);
        // As reconstruir stores each cell, and as the stored animal reads.
        QStringList celdas;
        for (const Columna& k : cols)
            celdas << u"CAST(x.%1 AS TEXT)"_s.arg(db::quoteIdentifier(k.nombre));
        db::Statement st = m_c->prepare(u"SELECT CAST(%1 AS INTEGER), %1 IS NULL, %2 FROM (%3) AS x"_s.arg(
            celdas.front(), celdas.join(u", "_s), sel + cola(false, usados != 0)));
        sqlite3_stmt* raw = st.raw();
        const int n = sqlite3_column_count(raw);
        for (const Columna& k : cols)
            p->nombres << k.nombre;
        // The pass's forms, once per column and text (the animal's own
        // column is not the pass's).
        std::vector<QHash<QByteArray, QByteArray>> formas(cols.size());
        std::vector<std::optional<QByteArray>> nulas(cols.size());
        const auto forma = [&](size_t j, const std::optional<QString>& v) -> std::optional<QByteArray> {
            const std::optional<QString> escrita = CeldaGuardada(p->nombres.at(qsizetype(j)), v);
            if (!escrita)
                return std::nullopt;
            return escrita->toUtf8();
        };
        while (st.next() && compartible) {
            std::vector<std::optional<QByteArray>> fila;
            fila.reserve(size_t(n - 2));
            for (int i = 2; i < n && compartible; ++i) {
                const size_t j = size_t(i - 2);
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(raw, i));
                if (j == 0) {
                    fila.push_back(t ? std::optional(QByteArray(t, sqlite3_column_bytes(raw, i))) : std::nullopt);
                    continue;
                }
                if (!t) {
                    if (!nulas[j])
                        nulas[j] = forma(j, std::nullopt);
                    if (!nulas[j])
                        compartible = false;  // a cell the pass computes or logs
                    fila.push_back(nulas[j]);
                    continue;
                }
                const QByteArray texto = QByteArray::fromRawData(t, sqlite3_column_bytes(raw, i));
                auto f = formas[j].constFind(texto);
                if (f == formas[j].cend()) {
                    const std::optional<QByteArray> escrita = forma(j, QString::fromUtf8(texto));
                    if (!escrita) {
                        compartible = false;
                        break;
                    }
                    f = formas[j].insert(QByteArray(texto.constData(), texto.size()), *escrita);
                }
                fila.push_back(*f);
            }
            // Each animal one row: a block is its animals' rows.
            if (sqlite3_column_int(raw, 1) == 0 && p->filaDe.contains(sqlite3_column_int(raw, 0)))
                compartible = false;
            // A row without animal is in no block, and the periods' rows are
            // their animals'.
            if (sqlite3_column_int(raw, 1) != 0)
                compartible = false;
            const qint32 id = sqlite3_column_int(raw, 0);
            if (!p->animales.empty() && id <= p->animales.back())
                p->enOrden = false;
            p->filaDe.insert(id, int(p->filas.size()));
            p->animales.push_back(id);
            p->filas.push_back(std::move(fila));
        }
        st.reset();
        if (!compartible)
            return;
        db::Transaction t(m_c, db::Durability::WorkTables);
        db::dropWorkTable(*m_c, u"Personalizado"_s);
        m_c->execute(crear(kPersonalizado, p->nombres));
        t.commit();
    });
    if (!ok)
        return false;
    QStringList nombres;
    for (const Columna& k : cols)
        nombres << k.nombre;
    if (!compartible || nombres != p->nombres)
        return std::nullopt;
    p->enDelDia.assign(cols.size(), -1);
    for (size_t k = 0; k < p->delDia.size(); ++k)
        p->enDelDia[size_t(p->delDia[k])] = int(k);
    // The table's animals drive the periods' readings: the presence view is
    // joined only for an expression that reads it.
    const bool presentes = std::any_of(p->expresiones.begin(), p->expresiones.end(), [](const QString& e) {
        return e.contains(u"sb_Presentes"_s, Qt::CaseInsensitive);
    });
    p->desde = u" CROSS JOIN Animales AS a"_s;
    if (presentes)
        p->desde += u" INNER JOIN sb_Presentes ON a.IDAnimal = sb_Presentes.IDAnimal"_s;
    if (usaUltimos(p->expresiones.join(u", "_s)))
        p->desde += u" LEFT JOIN temp.PersonalizadoUltimoParto AS upart ON a.IDAnimal = upart.IDAnimal "
                    "LEFT JOIN temp.PersonalizadoUltimoPesaje AS upe ON a.IDAnimal = upe.IDAnimal"_s;
    p->evaluaciones = m_evaluaciones;
    m_periodos = std::move(p);
    return true;
}

bool CPersonalizado::PeriodosPorRehacer() const { return m_periodos && m_periodos->rehacer; }

void CPersonalizado::DejarPeriodos(bool olvidar)
{
    if (m_periodos && olvidar)
        m_evaluaciones = m_periodos->evaluaciones;
    m_periodos.reset();
}

void CPersonalizado::recorrerDelDia(int n, const std::vector<qint32>& animales,
                                    const std::function<void(int, const std::vector<QByteArray>&)>& celda)
{
    Periodos& p = *m_periodos;
    if (p.delDiaLeidas < 0)
        p.leerDelDia(*m_c);
    if (p.delDiaLeidas == 1) {
        // As the statement below gives them: each animal once, in its
        // number's order, those of the table's rows and of the farm only.
        std::vector<qint32> orden(animales);
        std::sort(orden.begin(), orden.end());
        orden.erase(std::unique(orden.begin(), orden.end()), orden.end());
        auto* periodo = size_t(n) < p.delDiaPorPeriodo.size() ? &p.delDiaPorPeriodo[size_t(n)] : nullptr;
        if (!periodo || periodo->empty())
            return;  // no period row
        for (qint32 id : orden) {
            const int fila = p.filaDe.buscar(id);
            const int r = p.representante.buscar(id);
            if (fila < 0 || r < 0)
                continue;
            std::optional<Periodos::DelDia>& d = (*periodo)[size_t(r)];
            if (!d)
                continue;
            if (!d->formadas) {
                std::vector<QByteArray> formadas;
                formadas.reserve(p.delDia.size());
                for (size_t j = 0; j < p.delDia.size(); ++j) {
                    const std::optional<QByteArray>& v = d->crudas[j];
                    formadas.push_back(formaDelDia(j, v ? std::optional(QString::fromUtf8(*v)) : std::nullopt));
                }
                d->formadas = std::move(formadas);
            }
            celda(fila, *d->formadas);
        }
        return;
    }
    // The animals drive the reading, in their numbers' order.
    const QString claves =
        db::fillKeyTable(*m_c, u"PeriodosClaves"_s, QList<qint64>(animales.begin(), animales.end()));
    const QString sql = u"SELECT a.IDAnimal, "_s + p.expresiones.join(u", "_s)
                        + u" FROM temp.PeriodosInforme AS fl CROSS JOIN %1 AS k"_s.arg(claves) + p.desde
                        + u" WHERE fl.n = ? AND a.IDAnimal = k.id"_s;
    db::Statement st = m_c->prepare(sql);
    st.bind(1, n);
    sqlite3_stmt* raw = st.raw();
    // The pass's forms, once per text.
    std::vector<QHash<QByteArray, QByteArray>> formas(p.delDia.size());
    std::vector<std::optional<QByteArray>> nulas(p.delDia.size());
    std::vector<QByteArray> celdas(p.delDia.size());
    while (st.next()) {
        const int fila = p.filaDe.buscar(sqlite3_column_int(raw, 0));
        if (fila < 0)
            continue;
        for (size_t j = 0; j < p.delDia.size(); ++j) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(raw, int(j) + 1));
            if (!t) {
                if (!nulas[j])
                    nulas[j] = formaDelDia(j, std::nullopt);
                celdas[j] = *nulas[j];
                continue;
            }
            const QByteArray texto = QByteArray::fromRawData(t, sqlite3_column_bytes(raw, int(j) + 1));
            auto f = formas[j].constFind(texto);
            if (f == formas[j].cend())
                f = formas[j].insert(QByteArray(texto.constData(), texto.size()),
                                     formaDelDia(j, QString::fromUtf8(texto)));
            celdas[j] = *f;
        }
        celda(fila, celdas);
    }
}

void CPersonalizado::rehacer()
{
    m_periodos->rehacer = true;
    throw db::Error(db::err::kEngine, u"PeriodosInforme"_s);
}

QByteArray CPersonalizado::formaDelDia(size_t j, const std::optional<QString>& v)
{
    const Periodos& p = *m_periodos;
    const std::optional<QString> escrita = CeldaGuardada(p.nombres.at(p.delDia[j]), v);
    if (!escrita)
        rehacer();  // a cell the pass computes or logs
    return escrita->toUtf8();
}

void CPersonalizado::filasDelPeriodo(int n, const std::vector<qint32>& animales,
                                     const std::function<void(int, const std::vector<QByteArray>*)>& fila)
{
    Periodos& p = *m_periodos;
    if (n == 0 || p.delDia.empty()) {
        for (qint32 id : animales)
            fila(p.filaDe.value(id), nullptr);
        return;
    }
    if (p.enOrden) {
        // The reading's order is the table's: each row goes as it comes.
        size_t i = 0;
        recorrerDelDia(n, animales, [&](int f, const std::vector<QByteArray>& celdas) {
            if (i >= animales.size() || p.filaDe.value(animales[i]) != f)
                rehacer();
            fila(f, &celdas);
            ++i;
        });
        if (i != animales.size())
            rehacer();  // the period's statement missed an animal of the first period
        return;
    }
    QHash<int, std::vector<QByteArray>> leidas;
    recorrerDelDia(n, animales, [&](int f, const std::vector<QByteArray>& celdas) { leidas.insert(f, celdas); });
    for (qint32 id : animales) {
        const auto it = leidas.constFind(p.filaDe.value(id));
        if (it == leidas.cend())
            rehacer();
        fila(it.key(), &*it);
    }
}

bool CPersonalizado::GuardarSeleccionPeriodo(qint32 idFiltro, int n, const QDate& fecha)
{
    const QString k = clave(idFiltro, fecha);
    if (m_guardados.contains(k))
        return true;
    std::optional<OpcionesSeleccion> o = juicioDeFiltro(m_c, idFiltro, m_lecturas.get(), m_eventos.get());
    if (!o)
        return false;
    Periodos& p = *m_periodos;
    std::vector<qint32> quedan;
    o->seleccion = &quedan;
    o->animales = &p.animales;
    ++m_evaluaciones;
    if (!personalizado::GenerarSeleccionados(m_c, *o))
        return false;
    // The block: the period's rows of the animals kept, in the table's
    // order, written to the run's store and kept for the lines' values.
    const auto escrito = [&] {
        basListados::TerminarLecturas(*m_c, kFiltrados);
        db::Transaction t(m_c, db::Durability::WorkTables);
        // The store has the run's columns after its first block.
        if (!p.bloquesListos)
            prepararBloques(*m_c, p.nombres);
        QStringList citadas;
        for (const QString& c : p.nombres)
            citadas << db::quoteIdentifier(c);
        if (p.periodoBloques != n) {
            p.bloques.clear();
            p.periodoBloques = n;
        }
        Periodos::Bloque& bloque = p.bloques[idFiltro];
        bloque.filas.clear();
        bloque.copias.clear();
        bloque.filas.reserve(quedan.size());
        // The filter's number and the day as the store's text columns keep
        // them.
        Lotes ins(*m_c,
                  u"INSERT INTO PersonalizadoFiltradoTmp (IDFiltroPersonalizado, Fecha, %1) VALUES "_s.arg(
                      citadas.join(u", "_s)),
                  int(p.nombres.size()) + 2);
        const QByteArray filtro = QByteArray::number(idFiltro);
        const QByteArray dia = db::dateText(fecha).toUtf8();
        const size_t columnas = size_t(p.nombres.size());
        filasDelPeriodo(n, quedan, [&](int fila, const std::vector<QByteArray>* delDia) {
            if (delDia && !p.delDiaFijas()) {
                bloque.copias.push_back(*delDia);
                delDia = &bloque.copias.back();
            }
            ins.celda(&filtro);
            ins.celda(dia.isEmpty() ? nullptr : &dia);
            for (size_t j = 0; j < columnas; ++j)
                ins.celda(p.celda(fila, delDia, j));
            ins.fila();
            bloque.filas.push_back({fila, delDia});
        });
        ins.terminar();
        t.commit();
        p.bloquesListos = true;
    };
    const bool ok = AtraparErrores(u"GuardarSeleccionadosFiltradosInforme"_s, kModulo, [&] {
        try {
            escrito();
        } catch (const db::Error&) {
            if (!p.rehacer)
                throw;
        }
    });
    if (!ok || p.rehacer)
        return false;
    m_guardados.insert(k);
    p.ultimaSeleccion = std::move(quedan);
    p.juzgado = true;
    return true;
}

bool CPersonalizado::TerminarPeriodos(int n)
{
    Periodos& p = *m_periodos;
    const bool ok = AtraparErrores(u"RecargarPersonalizado"_s, kModulo, [&] {
        try {
            basListados::TerminarLecturas(*m_c, kPersonalizado);
            basListados::TerminarLecturas(*m_c, kTemporal);
            m_periodoVerificado.reset();
            m_conjuntos.reset();
            db::Transaction t(m_c, db::Durability::WorkTables);
            db::dropWorkTable(*m_c, u"Personalizado"_s);
            db::dropWorkTable(*m_c, u"PersonalizadoTmp"_s);
            m_c->execute(crear(kPersonalizado, p.nombres));
            Lotes ins(*m_c, u"INSERT INTO Personalizado VALUES "_s, int(p.nombres.size()));
            const size_t columnas = size_t(p.nombres.size());
            // Every row has its animal (CrearPeriodos): the table's rows are its animals'.
            filasDelPeriodo(n, p.animales, [&](int fila, const std::vector<QByteArray>* delDia) {
                const bool fijas = !delDia || p.delDiaFijas();
                for (size_t j = 0; j < columnas; ++j) {
                    const QByteArray* v = p.celda(fila, delDia, j);
                    if (fijas || !v || p.enDelDia[j] < 0)
                        ins.celda(v);
                    else
                        ins.copia(*v);
                }
                ins.fila();
            });
            ins.terminar();
            copiarATemporal(*m_c);
            // Incluidos as the run's last judging left it.
            if (p.juzgado)
                basListados::EscribirIncluidos(*m_c, p.ultimaSeleccion);
            t.commit();
        } catch (const db::Error&) {
            if (!p.rehacer)
                throw;
        }
    });
    return ok && !p.rehacer;
}

qint64 CPersonalizado::EnviarAnimalesAGrupo(const QList<qint32>& grupos)
{
    return basListados::EnviarAnimalesAGrupo(m_c, grupos);
}

namespace {

struct Compartido {
    std::shared_ptr<db::Connection> c;
    std::unique_ptr<CPersonalizado> motor;
};

Compartido& compartido()
{
    static Compartido s;
    return s;
}

// The criteria wizard's finish through the engine.
class SeleccionPersonalizada : public AsistenteReportes::ISeleccion {
public:
    // The wizard's criteria were asked for: they are judged whatever
    // bVerFiltro says.
    bool GenerarSeleccionados(const std::shared_ptr<db::Connection>& c) override
    {
        const EstadoListado& e = estadoListado();
        OpcionesSeleccion o;
        o.invertir = e.bInvertirSeleccion;
        o.codigoListado = e.bGenerandoListado ? e.iCodigoListado : 0;
        return personalizado::GenerarSeleccionados(c, o);
    }
    bool FiltrarPersonalizado(const std::shared_ptr<db::Connection>& c) override
    {
        CPersonalizado motor(c);
        return motor.FiltrarPersonalizado();
    }
};

}  // namespace

CPersonalizado& Personalizado()
{
    Compartido& s = compartido();
    auto c = basFunciones::ConexionFinca();
    if (!s.motor || s.c != c) {
        s.c = c;
        s.motor = std::make_unique<CPersonalizado>(c);
    }
    return *s.motor;
}

void Instalar()
{
    InstalarFiltrosGuardados();
    static SeleccionPersonalizada s;
    AsistenteReportes::instalarSeleccion(&s);
    basListados::RegistrarEscritor(110, [](int) {
        QString error;
        bool escrito = false;
        AtraparErrores(u"Imprimir"_s, kModulo, [&] { escrito = Imprimir(*basFunciones::ConexionFinca(), {}, {}, &error); });
        if (!escrito && !error.isEmpty())
            Dialogos::MsgBox(u"No se pudo escribir el listado: "_s + error, Dialogos::vbOKOnly | Dialogos::vbCritical);
        return escrito;
    });
}

void InstalarPaginaListado()
{
    basListados::RegistrarEscritor(35, [](int) {
        const EstadoListado& e = estadoListado();
        QString error;
        bool escrito = false;
        AtraparErrores(u"Imprimir"_s, kModulo, [&] {
            escrito = Imprimir(*basFunciones::ConexionFinca(), e.gruposExcel, e.ordenExcel, &error);
        });
        if (!escrito && !error.isEmpty())
            Dialogos::MsgBox(u"No se pudo escribir el listado: "_s + error, Dialogos::vbOKOnly | Dialogos::vbCritical);
        return escrito;
    });
}

}  // namespace personalizado
