/*
 * Supplies the pieces from which a custom listing is built: the SQL text of its columns and FROM
 * clause, its work tables, and tests that decide whether a shorter way of computing cells can be
 * taken. Those tests are conservative: when the data or an expression does not fit what they can
 * prove, they answer false or nullopt and the caller keeps the general way. The period reading at
 * the end ties several of them together: it finds which animal columns the expressions read,
 * groups animals alike in those columns, and evaluates the expressions once per group and period.
 */
#include "userlistings/ApoyoPersonalizado.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/ParametrosInforme.h"
#include "core/basFunciones.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/KeyTable.h"
#include "core/db/MultiRowInsert.h"
#include "core/db/SchemaObjects.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "listings/columns/TiposColumna.h"
#include "listings/columns/ValoresAnimal.h"
#include "listings/custom/AsistenteReportes.h"
#include "listings/custom/ComposicionPersonalizado.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/GruposListado.h"
#include "listings/pipeline/Incluidos.h"
#include "listings/pipeline/MarcasSql.h"
#include "listings/pipeline/SeleccionListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"
#include "listings/pipeline/basListados.h"
#include "reports/SeleccionInformes.h"
#include "userlistings/FiltrosPersonalizados.h"
#include "userlistings/ImprimirPersonalizado.h"
#include "userlistings/IndicePorAnimal.h"
#include "userlistings/NombresCalculados.h"
#include "userlistings/SeleccionPersonalizado.h"
#include "utilities/basReportes.h"

#include <QRegularExpression>


#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace personalizado {

namespace apoyo {

// Gives nullopt only when Filtro could not be emptied. The emptying is committed before the saved
// criteria are copied in, so the two steps must keep this order. `lecturas` and `eventos` are
// stored as plain pointers and must outlive the options returned.
std::optional<OpcionesSeleccion> juicioDeFiltro(const std::shared_ptr<db::Connection>& c, qint32 idFiltro,
                                                LecturasInforme* lecturas, EventosReproductivos* eventos)
{
    // IniciarFiltro: Filtro made anew, then the saved filter's criteria
    // copied into it, which traps its own failure; past that the filter is
    // judged on what Filtro holds. A Filtro not made anew would still hold
    // the last filter's criteria: the filter is not judged.
    if (!AtraparErrores(u"BorrarFiltro"_s, kModulo, [&] {
            db::Transaction t(c, db::Durability::WorkTables);
            basReportes::VaciarFiltro(*c);
            t.commit();
        }, 1))
        return std::nullopt;
    CFiltroPersonalizadoDetalle(c).InsertarFiltrosGuardados(idFiltro);
    const basListados::EstadoListado& e = basListados::estadoListado();
    OpcionesSeleccion o;
    o.verFiltro = true;
    o.invertir = e.bInvertirSeleccion;
    o.codigoListado = e.bGenerandoListado ? e.iCodigoListado : 0;
    o.lecturas = lecturas;
    o.eventos = eventos;
    return o;
}

// Builds the tail that follows seleccion(), hence the leading blank. The comma joins each row of
// `fechas` with each animal, and the expressions rely on the aliases fl, a, upart and upe. With
// `fechas` "X" and both flags false but incluirNoPresentes true, the result is " FROM X AS fl,
// Animales AS a". The LEFT JOINs keep animals without a calving or weighing, with NULL in those
// columns.
QString cola(bool incluirNoPresentes, bool conUltimos, const QString& fechas)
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

int ultimosUsados(const QString& seleccion) { return basListados::UltimosUsados(seleccion); }

bool usaUltimos(const QString& seleccion) { return ultimosUsados(seleccion) != 0; }

// Run before a statement whose cola() was built with `conUltimos`, since the two names given here
// are the tables joined there. The source follows the same presence choice as cola().
void ultimos(db::Connection& c, bool incluirNoPresentes, int tablas)
{
    basListados::LlenarUltimos(c, incluirNoPresentes ? u"Animales"_s : u"sb_Presentes"_s, tablas,
                               u"PersonalizadoUltimoParto"_s, u"PersonalizadoUltimoPesaje"_s);
}

QString seleccion(const std::vector<Columna>& cols)
{
    QStringList l;
    for (const Columna& c : cols)
        l << c.expresion + u" AS "_s + db::quoteIdentifier(c.nombre);
    return u"SELECT "_s + l.join(u", "_s);
}

// Plain TEXT columns without constraints or defaults are the shape columnasDeTexto() accepts, so a
// change here would make it refuse these tables.
QString crear(const QString& tabla, const QStringList& nombres)
{
    QStringList l;
    for (const QString& n : nombres)
        l << db::quoteIdentifier(n) + u" TEXT"_s;
    // Both arguments go into a single arg() call, so a "%2" inside a column name is left as text.
    return u"CREATE TABLE %1 (%2)"_s.arg(db::quoteIdentifier(tabla), l.join(u", "_s));
}

// SQLite compares column names without regard to case, so "Peso" and "PESO" in one CREATE TABLE
// would fail. A field with a blank query gets the constant expression; the parentheses keep any
// other query whole inside the CAST.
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

// Starts with the two fixed columns, then follows the order of `campos`. Entries that are not
// numbers, are zero or negative, or match no field are skipped: from "12", "x" and "0" only 12 can
// add a column.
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
        // The statement is reused for each field, and SQLite refuses a new binding on one that has
        // been stepped but not reset.
        st.reset();
        st.bind(1, n);
        // A field that is just the animal's number would repeat the first fixed column.
        if (!st.next() || st.value(1).toString() == u"a.IDAnimal"_s)
            continue;
        agregar(cols, {st.value(0).toString(), st.value(1).toString(), -1});
    }
    return cols;
}

// Creates the table or widens it. Rows already there stay, with NULL in the added columns, and
// added columns go at the end, so the table's order can differ from `cols`.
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

// Gives the column names only if every column is declared exactly TEXT, with no NOT NULL, default
// or primary key. One exception, such as a VARCHAR column, empties the whole answer, as does a
// table that does not exist; callers read an empty list as "not plain".
QStringList columnasDeTexto(db::Connection& c, const QString& tabla)
{
    QStringList r;
    db::Statement st = c.prepare(u"PRAGMA table_info(%1)"_s.arg(db::quoteIdentifier(tabla)));
    while (st.next()) {
        // table_info yields name, type, not-null flag, default and key position in columns 1 to 5.
        if (st.value(2).toString() != u"TEXT"_s || st.value(3).toInt() != 0 || !st.value(4).isNull()
            || st.value(5).toInt() != 0)
            return QStringList();
        r << st.value(1).toString();
    }
    return r;
}

// True when both tables are plain text with the same names in the same order and letter case, and
// Personalizado has no index or trigger. The index that SQLite makes for a UNIQUE constraint is
// counted too.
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

// Both branches create PersonalizadoTmp, so it must not exist beforehand.
void copiarATemporal(db::Connection& c)
{
    const QStringList nombres = columnasDeTexto(c, kPersonalizado);
    // A column the table's list leaves out (a hidden one) takes the CREATE.
    const bool todas = !nombres.isEmpty() && c.prepare(u"SELECT * FROM Personalizado"_s).columnCount() == nombres.size();
    // The INSERT below matches columns by position, which holds only when SELECT * returns exactly
    // the columns that were listed.
    if (!todas) {
        c.execute(u"CREATE TABLE PersonalizadoTmp AS SELECT * FROM Personalizado"_s);
        return;
    }
    c.execute(crear(kTemporal, nombres));
    c.execute(u"INSERT INTO PersonalizadoTmp SELECT * FROM Personalizado"_s);
}

// False as soon as a column or cell needs more than its own row. "Calculado" is accepted in a
// column whose name is unknown or belongs to the families tested below, and refused in the others;
// the shorter texts, such as "Calc.", are refused in both. The first column is not examined.
bool calculoPorFila(db::Connection& c, const QStringList& constantes)
{
    const QStringList cols = c.columnNames(kPersonalizado);
    QStringList celdas;
    for (qsizetype i = 1; i < cols.size(); ++i) {
        const NombreCalculado* r = BuscarNombreCalculado(cols.at(i));
        const bool porFila = !r || r->familia == Familia::Gestacion || r->familia == Familia::Pendiente
                             || (r->familia == Familia::Comun && r->comun && QStringView(r->comun) == u"VSP");
        // A constant column holds the same text in each row, so its name settles the matter
        // without reading cells.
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
    // EXISTS stops at the first matching cell. With no cells left to test the answer is true
    // without a query.
    return celdas.isEmpty()
           || c.scalar(u"SELECT EXISTS (SELECT 1 FROM Personalizado WHERE %1)"_s.arg(celdas.join(u" OR "_s))).toLongLong()
                  == 0;
}

// The result is indexed by row number, not by position in `filas`. With rows (3, animal 10) and
// (5, animal 11) and only 11 in Incluidos, it has six entries and only entry 5 is 1. Empty `filas`
// gives an empty vector.
std::optional<std::vector<char>> filasQueQuedan(db::Connection& c, const std::vector<std::pair<qint64, qint64>>& filas)
{
    std::vector<qint64> incluidos;
    {
        db::Statement st = c.prepare(u"SELECT IDAnimal FROM Incluidos WHERE IDAnimal IS NOT NULL"_s);
        while (st.next()) {
            // The search below compares integers, so an identifier stored as another type hands
            // the decision back to the caller.
            if (st.cellType(0) != db::CellType::Integer)
                return std::nullopt;
            incluidos.push_back(st.int64(0));
        }
    }
    std::sort(incluidos.begin(), incluidos.end());
    qint64 mayor = 0;
    for (const auto& [fila, animal] : filas) {
        // The vector has one byte per number up to the highest row, so the limit of 2^26 keeps it
        // within 64 MiB.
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

// Reads the criteria Filtro holds at this moment, so it must already hold the filter in question.
// One criterion that matches is enough; an empty Filtro gives false.
bool filtroLeeCeldas(db::Connection& c)
{
    db::Statement st = c.prepare(u"SELECT Subsistema, Item, Tipo FROM Filtro"_s);
    while (st.next())
        if (CortaPersonalizado(st.value(0).toString(), st.value(1).toString(), st.value(2).toInt()))
            return true;
    return false;
}

// Gives the columns of Animales the expressions depend on, or nullopt when they may depend on
// something else. It scans words rather than parsing SQL, so a word inside a quoted text counts as
// well; that can only add a column or lead to nullopt.
std::optional<QSet<QString>> columnasNombradas(db::Connection& c, const QString& expresiones)
{
    // With Unicode properties an accented letter belongs to the word, so "Número" is one word and
    // not two pieces.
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
        // A column name with a blank or a sign in it can't match as one word, so it is sought as a
        // piece of the whole text.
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
        // These two are the tables the caller itself joins, so naming them adds no dependency.
        if (w == u"animales"_s || w == u"periodosinforme"_s)
            continue;
        const bool tabla = tablas.contains(w) && !columnaDeAlias(m.capturedStart());
        // 'now' also as the date functions' argument.
        if (tabla || w == u"now"_s || db::isVolatileFunction(w) || w.startsWith(u"sqlite_"_s)
            || w.startsWith(u"pragma_"_s))
            return std::nullopt;
        // The row number is taken as the animal's own identifier. That puts each animal in a set
        // of its own, and leerDelDia then gives up the grouping.
        if (w == u"rowid"_s || w == u"oid"_s || w == u"_rowid_"_s)
            columnas.insert(u"IDAnimal"_s);
        else if (const auto k = deAnimales.constFind(w); k != deAnimales.cend())
            columnas.insert(*k);
    }
    return columnas;
}

// Appends one value so that two keys are equal only if their values are equal in type and content.
// The length before a text or blob keeps neighbours apart: "ab", "c" and "a", "bc" would otherwise
// give the same bytes. A NULL is its type byte alone.
void anadirValor(QByteArray& k, const db::Statement& st, int i)
{
    const db::CellType tipo = st.cellType(i);
    k.append(char(tipo));
    if (tipo == db::CellType::Integer) {
        const qint64 v = st.int64(i);
        k.append(reinterpret_cast<const char*>(&v), sizeof v);
    } else if (tipo == db::CellType::Real) {
        const double v = st.real(i);
        k.append(reinterpret_cast<const char*>(&v), sizeof v);
    } else if (tipo != db::CellType::Null) {
        const QByteArrayView d = tipo == db::CellType::Text ? st.utf8(i) : st.blob(i);
        const qint32 n = qint32(d.size());
        k.append(reinterpret_cast<const char*>(&n), sizeof n);
        k.append(d);
    }
}

// Writes the waiting cells as one multi-row INSERT. m_celdas lies flat, row after row, so 12 cells
// over 4 columns ask for the three-row statement; a null pointer is written as NULL.
void Lotes::escribir()
{
    // The cells are lent where they live: they outlast the run.
    db::Statement& st = m_insertar.statement(int(m_celdas.size()) / m_insertar.columns());
    for (size_t i = 0; i < m_celdas.size(); ++i) {
        const QByteArray* v = m_celdas[i];
        const int k = int(i) + 1;
        if (v)
            st.lendUtf8(k, QByteArrayView(*v));
        else
            st.bindNull(k);
    }
    // The lent bytes are read here, so the lists are emptied only afterwards.
    m_insertar.run();
    m_celdas.clear();
    m_copias.clear();
}

// Column 0 of the statement is the animal and the rest are the columns compared. Animals 7, 8 and
// 9 with birth days A, B and A give `primeros` 7, 8 and the set numbers 0, 1, 0. A set's number is
// its place in `primeros`, which should therefore arrive empty. With no columns to compare, the
// animals form a single set.
void agruparParecidos(db::Statement& st, std::vector<qint64>& primeros, IndicePorAnimal& de)
{
    QHash<QByteArray, int> conjuntos;
    const int n = st.columnCount();
    QByteArray clave;
    while (st.next()) {
        clave.clear();
        for (int i = 1; i < n; ++i)
            anadirValor(clave, st, i);
        auto it = conjuntos.constFind(clave);
        if (it == conjuntos.cend()) {
            it = conjuntos.insert(clave, int(primeros.size()));
            primeros.push_back(st.int64(0));
        }
        de.insert(st.int32(0), *it);
    }
}

}  // namespace apoyo

using namespace apoyo;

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
    // Cleared first and set to 1 only on the last line, so each early return leaves the cells to
    // be read per call.
    delDiaLeidas = 0;
    if (desde != u" CROSS JOIN Animales AS a"_s)
        return;  // the presence view or the latest calvings and weighings
    const std::optional<QSet<QString>> leidas = columnasNombradas(c, expresiones.join(u", "_s));
    if (!leidas)
        return;
    // Over the periods and the animals alone they must stand: a name of the
    // key table's or none at all fails here.
    if (c.syntaxError(u"SELECT "_s + expresiones.join(u", "_s) + u" FROM temp.PeriodosInforme AS fl"_s + desde))
        return;
    const QString claves = db::fillKeyTable(c, u"PeriodosClaves"_s, QList<qint64>(animales.begin(), animales.end()));
    QStringList columnas;
    // A QSet has no fixed order, but the list is built once for a single statement, so the keys of
    // all its rows are laid out alike.
    for (const QString& k : *leidas)
        columnas << u", a."_s + db::quoteIdentifier(k);
    std::vector<qint64> primeros;
    {
        // SQLite keeps the written order of a CROSS JOIN, so the keys are walked and each animal
        // is sought by its identifier. The enclosing block ends this statement before the key
        // table of the same name is filled again.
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
    // Rows come back by animal, so this leads from a representative's identifier to its set
    // number.
    QHash<qint64, int> indice;
    for (int i = 0; i < representantes; ++i)
        indice.insert(primeros[size_t(i)], i);
    // Each set's animal sought once, the periods walked under it: with the
    // periods outside, every period sought every animal again.
    db::Statement st = c.prepare(u"SELECT fl.n, a.IDAnimal, "_s + expresiones.join(u", "_s) + u" FROM %1 AS k"_s.arg(reps)
                                 + desde + u" CROSS JOIN temp.PeriodosInforme AS fl WHERE fl.n > 0 AND a.IDAnimal = k.id"_s);
    while (st.next()) {
        const qint64 n = st.int64(0);
        const auto r = indice.constFind(st.int64(1));
        // The period number becomes a vector index below, so its range is bounded before anything
        // is resized.
        if (n <= 0 || n > 100000 || r == indice.cend()) {
            representante.clear();
            return;
        }
        // Period n lives at index n: period 3 needs a size of 4, and entry 0 stays empty.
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
            // Columns 0 and 1 are the period and the animal, so expression j is column j + 2. The
            // bytes belong to the statement until its next step and are therefore copied; a null
            // pointer is kept as nullopt, apart from any text.
            const QByteArrayView t = st.utf8(j + 2);
            d->crudas.push_back(t.data() ? std::optional(t.toByteArray()) : std::nullopt);
        }
    }
    delDiaLeidas = 1;
}

}  // namespace personalizado
