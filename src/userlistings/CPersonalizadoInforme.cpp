/*
 * Reduces the text cells of Personalizado to the values, categories and totals a report prints,
 * and runs a report over time whose periods share one build. Statements for one value come from a
 * common builder that reads either the table or a stored block. In the shared build AnotarPeriodo
 * notes the dates, CrearPeriodos reads the first period into m_periodos, GuardarSeleccionPeriodo
 * writes a block per filter, ValorPeriodo computes from those blocks, and TerminarPeriodos writes
 * the tables out before DejarPeriodos drops the state. A cell that cannot be finished there raises
 * a flag and a false answer, which PeriodosPorRehacer explains while the state lives. The end of
 * the code keeps the program's engine for the open farm and registers it with the wizard and the
 * listing pages.
 */
#include "userlistings/CPersonalizado.h"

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
#include "reports/LecturaInforme.h"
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
#include <set>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace personalizado {

using namespace apoyo;

ConsultaCalculo CPersonalizado::ObtenerConsultaCalculo(int operacion, const QString& campo)
{
    // The empty category column makes consultaCalculo leave the category condition out, so the
    // whole table is read.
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
    // Three things must hold: the selection is stored, its run of rowids is known, and no pass is
    // pending, since a pending pass means the cells are not in their final form yet.
    if (m_calculoPendiente || !m_guardados.contains(k) || rango == m_rangos.cend())
        return {};
    // Stays false when the lookup below fails, so a failure also ends in an empty statement.
    bool servible = false;
    AtraparErrores(u"ObtenerConsultaCalculo"_s, kModulo, [&] {
        const QStringList propias = m_c->columnNames(kPersonalizado);
        const QStringList delBloque = m_c->columnNames(kFiltrados);
        const QString col = columnaReal(kPersonalizado, campo);
        // A name of the block's own would read its key or its date.
        const bool ajenas = std::none_of(propias.begin(), propias.end(), [](const QString& n) {
            // SQLite lets a declared column called rowid, _rowid_ or oid hide the real row number,
            // and the BETWEEN further down depends on the real one.
            for (const QString& propio : {u"IDFiltroPersonalizado"_s, u"Fecha"_s, u"rowid"_s, u"_rowid_"_s, u"oid"_s})
                if (n.compare(propio, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        });
        // The column is looked up in Personalizado but read from the block's table, so both must
        // have it.
        servible = ajenas && !col.isEmpty() && delBloque.contains(col, Qt::CaseInsensitive);
    }, kPasoOperacion);
    if (!servible)
        return {};
    // The source text ends in AND because consultaCalculo appends its own conditions directly
    // after it. Its four placeholders come first in the statement, so their values are listed in
    // the same order: first rowid, last rowid, filter, date.
    return consultaCalculo(operacion, campo, {}, {},
                           u" FROM PersonalizadoFiltradoTmp WHERE rowid BETWEEN ? AND ? AND IDFiltroPersonalizado = ? "
                           "AND Fecha = ? AND "_s,
                           {rango->first, rango->second, idFiltroPersonalizado, fecha});
}

// Builds the text in two halves, the aggregate and the shared FROM and WHERE in `donde`. Summing a
// column Peso gives, identifier quoting aside, SELECT SUM(CDbl(Peso)) AS C FROM Personalizado
// WHERE Peso IS NOT NULL AND Peso <> '-' AND IsNumeric(Peso). An empty sql is the sign that
// nothing can be computed.
ConsultaCalculo CPersonalizado::consultaCalculo(int operacion, const QString& campo, const QString& campoCategoria,
                                                const QString& categoria, const QString& fuente,
                                                const QVariantList& deLaFuente)
{
    ConsultaCalculo r;
    const QString col = columnaReal(kPersonalizado, campo);
    if (col.isEmpty() || operacion < kContar || operacion > kDistintos)
        return r;
    const QString x = db::quoteIdentifier(col);
    // The source's placeholders stand before the category's in the text, so its values must be
    // first in the list.
    r.parametros = deLaFuente;
    // No datum: Null or "-"; the numeric operations also leave out text
    // that is no number.
    QString donde = (fuente.isEmpty() ? u" FROM Personalizado WHERE "_s : fuente) + u"%1 IS NOT NULL AND %1 <> '-'"_s.arg(x);
    // Counting and counting distinct values accept any text; the other operations pass the cell
    // through CDbl and so need a number.
    if (operacion != kContar && operacion != kDistintos)
        donde += u" AND IsNumeric(%1)"_s.arg(x);
    if (!campoCategoria.isEmpty()) {
        // The category column is looked up in Personalizado even when the rows come from another
        // source. If it is unknown the sql stays empty, although the value list may already hold
        // the source's values.
        const QString cat = columnaReal(kPersonalizado, campoCategoria);
        if (cat.isEmpty())
            return r;
        // As every comparison the database makes: letter case does not count.
        donde += u" AND %1 COLLATE NOCASE_ES = ?"_s.arg(db::quoteIdentifier(cat));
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
        // The cells are texts, and compared as texts "9" would come after "10"; CDbl makes the
        // comparison numeric.
        r.sql = u"SELECT MAX(CDbl(%1)) AS C"_s.arg(x) + donde;
        break;
    case kMinimo:
        r.sql = u"SELECT MIN(CDbl(%1)) AS C"_s.arg(x) + donde;
        break;
    case kMediana: {
        // Computed now; the statement gives the constant (0 without values).
        std::vector<double> v;
        // Unlike the other operations, this one reads the rows during the call. It can therefore
        // fail here, and changes made to the rows afterwards do not alter the answer.
        db::Statement st = m_c->prepare(u"SELECT CDbl(%1)"_s.arg(x) + donde);
        st.bindAll(r.parametros);
        while (st.next())
            v.push_back(st.value(0).toDouble());
        r.sql = u"SELECT "_s + textoNumero(basFunciones::fncMedianaCollection(std::move(v))) + u" AS C"_s;
        // The statement is now a constant without placeholders, so no value may be left to bind.
        r.parametros.clear();
        break;
    }
    case kDistintos:
        // The conditions go inside the subquery, so Null and "-" are gone before the outer count.
        // Cells "Vaca", "VACA", "-" and Null give 1.
        r.sql = u"SELECT COUNT(a.Campo) AS C FROM (SELECT DISTINCT %1 COLLATE NOCASE_ES AS Campo"_s.arg(x) + donde +
                u") AS a"_s;
        break;
    }
    return r;
}

// Computes in memory what consultaCalculo would ask of the database, so the conditions, the
// letter-case rule and the treatment of Null must stay equal in both. There is no AtraparErrores
// here: a database error reaches the caller.
std::optional<double> CPersonalizado::ValorPeriodo(int operacion, const QString& campo, qint32 idFiltro)
{
    const QString col = columnaReal(kPersonalizado, campo);
    if (!m_periodos || col.isEmpty() || operacion < kContar || operacion > kDistintos)
        return std::nullopt;
    Periodos& p = *m_periodos;
    // The position in p.nombres is also the index of the cell within each row, which is what
    // p.celda expects.
    const qsizetype j = p.nombres.indexOf(col);
    if (j < 0)
        return std::nullopt;
    static const std::vector<Periodos::FilaBloque> kNinguna;
    const auto b = p.bloques.find(idFiltro);
    // A filter without a block in the current period reads as one that kept no rows, so its
    // operations give 0 rather than nullopt.
    const auto& filas = b == p.bloques.end() ? kNinguna : b->second.filas;
    // The statement's own conditions: no datum (Null or "-") is left out.
    const QByteArray kSinDato("-");
    if (operacion == kContar || operacion == kDistintos) {
        qint64 n = 0;
        // Values told apart as the statement's DISTINCT does: letter case
        // does not count.
        const auto menor = [](const db::NoCaseKey& a, const db::NoCaseKey& b) {
            return db::compareNoCaseKeys(a, b) < 0;
        };
        std::set<db::NoCaseKey, decltype(menor)> distintos(menor);
        for (const auto& fila : filas) {
            const QByteArray* v = p.celda(fila.fila, fila.delDia, size_t(j));
            if (!v || *v == kSinDato)
                continue;
            ++n;
            if (operacion == kDistintos)
                distintos.insert(db::noCaseKey(reinterpret_cast<const unsigned char*>(v->constData()), int(v->size())));
        }
        // For the cells "Vaca", "VACA", "-" and Null, kContar gives 2 and kDistintos gives 1.
        return double(operacion == kContar ? n : distintos.size());
    }
    // The numeric operations take the texts IsNumeric takes, at their CDbl,
    // each text asked of the engine once a run; the sum adds them in the
    // block's order, as the engine's aggregates do.
    std::unique_ptr<db::Statement> numero;
    // Returns whether the text is a number and, if so, its value, which may itself be missing when
    // CDbl gives Null. Answers are kept in p.numeros, so a text repeated over rows, filters or
    // periods is asked once. The pointer must not be null; the loops skip Null cells first.
    const auto deTexto = [&](const QByteArray* t) -> std::pair<bool, std::optional<double>> {
        auto it = p.numeros.constFind(*t);
        if (it != p.numeros.cend())
            return *it;
        // Prepared at the first text not known yet; a block whose texts are all in p.numeros needs
        // no statement.
        if (!numero)
            numero = std::make_unique<db::Statement>(
                m_c->prepare(u"SELECT IsNumeric(?1), CASE WHEN IsNumeric(?1) THEN CDbl(?1) END"_s));
        numero->reset();
        ligarCelda(*numero, 1, t);
        if (!numero->next())
            throw db::makeError(db::err::kItemNotFound, u"ValorPeriodo"_s);
        std::pair<bool, std::optional<double>> r{numero->int32(0) != 0, std::nullopt};
        if (!numero->isNull(1))
            r.second = numero->real(1);
        numero->reset();
        p.numeros.insert(*t, r);
        return r;
    };
    std::vector<double> valores;
    double suma = 0;
    std::optional<double> extremo;
    qint64 n = 0;
    // One walk collects what all the numeric operations need: the list for the median, or the
    // count, sum and extreme for the rest. The switch below then picks one.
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
        // An empty `extremo` takes the first number, so negative values work without a starting
        // limit. With 3, 12 and 7 the maximum moves from 3 to 12 and the minimum stays at 3.
        if (!extremo || (operacion == kMaximo ? *x > *extremo : *x < *extremo))
            extremo = *x;
    }
    switch (operacion) {
    case kSumar:
        return n ? suma : 0.0;
    case kPromediar:
        // Divides by the numbers found, not by the rows: "10", "20", "-" and a text that is no
        // number give 30 / 2 = 15.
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

// COUNT(DISTINCT) leaves Null out but "-" counts as a value here, unlike in kDistintos: "A", "a",
// "-" and Null give 2. An unknown column gives 0.
qint64 CPersonalizado::ObtenerCantidadGrupo(const QString& campo)
{
    const QString col = columnaReal(kPersonalizado, campo);
    if (col.isEmpty())
        return 0;
    return m_c
        ->scalar(u"SELECT COUNT(DISTINCT %1 COLLATE NOCASE_ES) FROM Personalizado"_s.arg(db::quoteIdentifier(col)))
        .toLongLong();
}

// Reads Incluidos for the animals, lets the selection engine work out their windows in the period
// and stores them. A false answer has two meanings: the work failed, or no criterion applied and
// the table was written all the same.
bool CPersonalizado::CrearTablaIncluidosDinamicos(const QDate& inicio, const QDate& fin, bool filtroParto, bool dinamico)
{
    bool enVigor = false;
    const bool ok = AtraparErrores(u"CrearTablaIncluidosDinamicos"_s, kModulo, [&] {
        // Rows without an animal are skipped, and the set stays empty when there is no Incluidos
        // table.
        QSet<qint32> incluidos;
        if (m_c->hasTable(u"Incluidos"_s)) {
            db::Statement st = m_c->prepare(u"SELECT IDAnimal FROM Incluidos WHERE IDAnimal IS NOT NULL"_s);
            while (st.next())
                incluidos.insert(st.value(0).toInt());
        }
        ParametrosInforme p;
        p.FechaFinalInforme = fin;
        p.FechaInicialInforme = inicio;
        // A group or paddock that names nothing only adds no stay.
        SeleccionInformes::Reglas reglas;
        reglas.avisarInexistente = false;
        SeleccionInformes::MotorSeleccion m(m_c, p, SeleccionInformes::Criterios::DelFiltro, reglas);
        if (filtroParto) {
            // The calving windows the caller left in TempParto.
            SeleccionInformes::Ventanas partos;
            if (m_c->hasTable(u"TempParto"_s)) {
                db::Statement st = m_c->prepare(u"SELECT IDAnimal, FechaInicial, FechaFinal FROM TempParto "
                                                u"WHERE IDAnimal IS NOT NULL"_s);
                // Each row of TempParto adds a window, so an animal with two rows gets both.
                while (st.next())
                    partos[st.int32(0)].push_back({LecturaInforme::Fecha(st, 1), LecturaInforme::Fecha(st, 2)});
            }
            m.FijarVentanasParto(std::move(partos));
        } else {
            // Without the calving windows the calving criterion is taken out before judging, so
            // that only the group and paddock criteria decide.
            m.QuitarCriterioParto();
        }
        m.RestringirA(incluidos);
        SeleccionInformes::SeleccionPeriodo s = m.Dinamica(inicio, fin);
        // Copied before the override below, so the method still answers false when no criterion
        // applied.
        enVigor = s.enVigor;
        if (!enVigor && dinamico) {
            // Wanted only under a criterion: the table stays empty.
            s.enVigor = true;
            // Marked as in force but with no windows, the selection writes no rows; left as not in
            // force, it would write each animal's stay on the farm.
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
        // SQLite refuses to drop a table while a statement is still reading it, so open readings
        // are ended before the drop.
        basListados::TerminarLecturas(*m_c, u"Totales"_s);
        // Must be tested before the transaction: dropping and creating Totales moves the schema
        // and change figures the seal is made of, and a later comparison would fail even with
        // Personalizado untouched. Testing m_sello on its own keeps two missing seals from passing
        // as equal.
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
    }, kPasoOperacion);
}

// Has two sources for the same totals: those the pass gathered while writing the rows, and a fresh
// read of Personalizado when they are missing or the seal no longer matches. GeneraTablaTotales
// goes first, since it makes the empty table and renews the seal.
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
    // Null covers both a number that is not in the catalogue and a field without a name.
    return nombre.isNull() ? 0 : ObtenerCantidadGrupo(nombre.toString());
}

bool CPersonalizado::ObtenerCategoriasPersonalizado(qint32& idCampo)
{
    if (idCampo == 1)
        idCampo = 2;
    // Leaving the lambda early for an unknown field or column is no error to AtraparErrores, so
    // `ok` alone would report success.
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
        // DISTINCT under the collation joins spellings that differ only in letter case and keeps
        // one Null row. Cells "Vaca", "VACA", "-", "-" and Null give three rows.
        m_c->execute(u"INSERT INTO CategoriasPersonalizado (N) "
                     "SELECT DISTINCT %1 COLLATE NOCASE_ES FROM Personalizado"_s.arg(
            db::quoteIdentifier(col)));
        t.commit();
        hecho = true;
    }, kPasoOperacion);
    return ok && hecho;
}

bool CPersonalizado::ObtenerCategoriasPersonalizadoTabla(QStringList& valores)
{
    return AtraparErrores(u"ObtenerCategoriasPersonalizadoTabla"_s, kModulo, [&] {
        // Cleared first, so the caller's earlier values do not survive; a failure during the read
        // leaves the values read up to then.
        valores.clear();
        db::Statement st = m_c->prepare(u"SELECT * FROM CategoriasPersonalizado ORDER BY rowid"_s);
        while (st.next())
            valores << st.value(0).toString();
    }, kPasoOperacion);
}

bool CPersonalizado::IniciarInformePorTiempoPersonalizado()
{
    return AtraparErrores(u"IniciarInformePorTiempoPersonalizado"_s, kModulo, [&] {
        // Without a WHERE the update reaches every line; the lines themselves stay and only their
        // three choices go back to 0.
        m_c->execute(u"UPDATE InformePorTiempoPersonalizado SET IDFiltro = 0, IDVariable = 0, IDOperacion = 0"_s);
    }, kPasoOperacion);
}

// Copies FechasListados as it stands at the call, so the caller must have written the period's
// dates there before. The copies let one statement read any period later by its number.
bool CPersonalizado::AnotarPeriodo(int n, const QString& procedimiento, const QString& modulo, int paso)
{
    return AtraparErrores(procedimiento, modulo, [&] {
        // Period 0 starts a new run: the previous run's table goes, and WHERE 0 copies the columns
        // of FechasListados without rows. Starting at another number would add to the old run's
        // periods or find no table.
        if (n == 0) {
            m_c->execute(u"DROP TABLE IF EXISTS temp.PeriodosInforme"_s);
            m_c->execute(u"CREATE TEMP TABLE PeriodosInforme AS SELECT 0 AS n, * FROM FechasListados WHERE 0"_s);
        }
        m_c->execute(u"INSERT INTO temp.PeriodosInforme SELECT ?, * FROM FechasListados"_s, {n});
    }, paso);
}

// Decides first, from the criteria and the column expressions, whether sharing is possible, and
// only then reads rows. It can still give up while reading, when a cell needs the pass or an
// animal repeats. m_periodos is set only on success, so after false or nullopt there is no shared
// build.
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
    }, kPasoOperacion);
    if (!ok)
        return false;
    // A computed column, or one that reads the period other than through
    // fl, is worked out by the pass or the build of each period.
    static const QRegularExpression periodo(u"\\bfl\\b"_s, QRegularExpression::CaseInsensitiveOption);
    // Starts at 2 because the first two columns are the animal's own and not catalogue fields.
    for (size_t i = 2; i < cols.size() && compartible; ++i) {
        const QString& e = cols[i].expresion;
        if (!e.startsWith(u"CAST(("_s) || e.contains(u"FechasListados"_s, Qt::CaseInsensitive))
            compartible = false;
        else if (e.contains(periodo)) {
            // The two lists run in parallel: position j gives the column's place in the table in
            // one and its SQL in the other. The word boundaries in the pattern keep a longer name
            // that merely contains fl from counting as a period column.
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
        // Comes before the select is prepared because the select may read these temporary tables;
        // when it uses neither, there is nothing to fill.
        leerUltimos(usados ? std::optional(false) : std::nullopt, usados);
        // As reconstruir stores each cell, and as the stored animal reads.
        QStringList celdas;
        for (const Columna& k : cols)
            celdas << u"CAST(x.%1 AS TEXT)"_s.arg(db::quoteIdentifier(k.nombre));
        // Result column 0 is the animal as an integer, 1 tells whether it is Null and the table's
        // cells start at 2. The flag is needed because a Null read as an integer cannot be told
        // from a real 0.
        db::Statement st = m_c->prepare(u"SELECT CAST(%1 AS INTEGER), %1 IS NULL, %2 FROM (%3) AS x"_s.arg(
            celdas.front(), celdas.join(u", "_s), sel + cola(false, usados != 0)));
        const int n = st.columnCount();
        for (const Columna& k : cols)
            p->nombres << k.nombre;
        // The pass's forms, once per column and text (the animal's own
        // column is not the pass's).
        std::vector<QHash<QByteArray, QByteArray>> formas(cols.size());
        std::vector<std::optional<QByteArray>> nulas(cols.size());
        const auto forma = [&](size_t j, const std::optional<QString>& v) -> std::optional<QByteArray> {
            // Nothing returned means the cell cannot be finished from its own text, which ends the
            // shared build.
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
                const QByteArrayView celda = st.utf8(i);
                const char* t = celda.data();
                if (j == 0) {
                    fila.push_back(t ? std::optional(celda.toByteArray()) : std::nullopt);
                    continue;
                }
                // A null pointer is SQL Null; an empty text has a pointer and length 0 and goes
                // through the forms like any other text.
                if (!t) {
                    if (!nulas[j])
                        nulas[j] = forma(j, std::nullopt);
                    if (!nulas[j])
                        compartible = false;  // a cell the pass computes or logs
                    fila.push_back(nulas[j]);
                    continue;
                }
                // Borrows the statement's bytes without copying, which is enough for the lookup
                // but valid only until the statement moves on.
                const QByteArray texto = QByteArray::fromRawData(t, celda.size());
                auto f = formas[j].constFind(texto);
                if (f == formas[j].cend()) {
                    const std::optional<QByteArray> escrita = forma(j, QString::fromUtf8(texto));
                    if (!escrita) {
                        compartible = false;
                        break;
                    }
                    // The stored key needs its own copy of the bytes, since the borrowed ones
                    // vanish with the next row.
                    f = formas[j].insert(QByteArray(texto.constData(), texto.size()), *escrita);
                }
                fila.push_back(*f);
            }
            // Each animal one row: a block is its animals' rows.
            if (st.int32(1) == 0 && p->filaDe.contains(st.int32(0)))
                compartible = false;
            // A row without animal is in no block, and the periods' rows are
            // their animals'.
            if (st.int32(1) != 0)
                compartible = false;
            const qint32 id = st.int32(0);
            // Holds only while the numbers strictly rise: 3, 7, 12 keeps it, 3, 12, 7 clears it.
            // filasDelPeriodo relies on it to pass rows on as they are read.
            if (!p->animales.empty() && id <= p->animales.back())
                p->enOrden = false;
            // The size is taken before the row is added, so it is the index the row is about to
            // get.
            p->filaDe.insert(id, int(p->filas.size()));
            p->animales.push_back(id);
            p->filas.push_back(std::move(fila));
        }
        // Ends the read of the farm before the table is dropped, also when the loop stopped
        // halfway.
        st.reset();
        // Not an error: `ok` stays true and the check after the lambda turns it into nullopt, with
        // Personalizado not yet touched.
        if (!compartible)
            return;
        db::Transaction t(m_c, db::Durability::WorkTables);
        db::dropWorkTable(*m_c, u"Personalizado"_s);
        m_c->execute(crear(kPersonalizado, p->nombres));
        t.commit();
    }, kPasoOperacion);
    if (!ok)
        return false;
    QStringList nombres;
    for (const Columna& k : cols)
        nombres << k.nombre;
    if (!compartible || nombres != p->nombres)
        return std::nullopt;
    // The inverse of delDia: for each table column its place among the period cells, or -1. With
    // six columns and delDia 3 and 5 it holds -1, -1, -1, 0, -1, 1.
    p->enDelDia.assign(cols.size(), -1);
    for (size_t k = 0; k < p->delDia.size(); ++k)
        p->enDelDia[size_t(p->delDia[k])] = int(k);
    // The table's animals drive the periods' readings: the presence view is
    // joined only for an expression that reads it.
    const bool presentes = std::any_of(p->expresiones.begin(), p->expresiones.end(), [](const QString& e) {
        return e.contains(u"sb_Presentes"_s, Qt::CaseInsensitive);
    });
    // SQLite keeps the written order of a CROSS JOIN, so the period row and the key table lead and
    // Animales is looked up per key.
    p->desde = u" CROSS JOIN Animales AS a"_s;
    if (presentes)
        p->desde += u" INNER JOIN sb_Presentes ON a.IDAnimal = sb_Presentes.IDAnimal"_s;
    if (usaUltimos(p->expresiones.join(u", "_s)))
        p->desde += u" LEFT JOIN temp.PersonalizadoUltimoParto AS upart ON a.IDAnimal = upart.IDAnimal "
                    "LEFT JOIN temp.PersonalizadoUltimoPesaje AS upe ON a.IDAnimal = upe.IDAnimal"_s;
    // Remembered so that DejarPeriodos can take back the judgings of a run that is given up.
    p->evaluaciones = m_evaluaciones;
    m_periodos = std::move(p);
    return true;
}

// The flag lives in the shared build, so it must be asked before DejarPeriodos; afterwards the
// answer is false.
bool CPersonalizado::PeriodosPorRehacer() const { return m_periodos && m_periodos->rehacer; }

void CPersonalizado::DejarPeriodos(bool olvidar)
{
    if (m_periodos && olvidar)
        m_evaluaciones = m_periodos->evaluaciones;
    m_periodos.reset();
}

// Calls `celda` with a row index and its finished period cells, from readings held in memory or
// from a statement over the period's row. Animals without a reading are skipped silently;
// filasDelPeriodo notices the gap. The cells may sit in a buffer that the next row overwrites, so
// a callback that keeps them must copy them unless delDiaFijas says they stay.
void CPersonalizado::recorrerDelDia(int n, const std::vector<qint32>& animales,
                                    const std::function<void(int, const std::vector<QByteArray>&)>& celda)
{
    Periodos& p = *m_periodos;
    // A negative value means the in-memory reading has not been tried. Afterwards 1 selects it and
    // any other value falls through to the statement.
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
            // The index of the entry that holds this animal's readings; animals with the same
            // index share one entry.
            const int r = p.representante.buscar(id);
            if (fila < 0 || r < 0)
                continue;
            std::optional<Periodos::DelDia>& d = (*periodo)[size_t(r)];
            if (!d)
                continue;
            // Formed at first use and kept for later filters of the period. The list is stored
            // only once complete, so a rehacer() in the middle leaves no half-formed entry.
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
    // Column 0 is the animal and period column j is at j + 1. An INNER JOIN in p.desde can drop an
    // animal that the first period had.
    const QString sql = u"SELECT a.IDAnimal, "_s + p.expresiones.join(u", "_s)
                        + u" FROM temp.PeriodosInforme AS fl CROSS JOIN %1 AS k"_s.arg(claves) + p.desde
                        + u" WHERE fl.n = ? AND a.IDAnimal = k.id"_s;
    db::Statement st = m_c->prepare(sql);
    st.bind(1, n);
    // The pass's forms, once per text.
    std::vector<QHash<QByteArray, QByteArray>> formas(p.delDia.size());
    std::vector<std::optional<QByteArray>> nulas(p.delDia.size());
    std::vector<QByteArray> celdas(p.delDia.size());
    while (st.next()) {
        const int fila = p.filaDe.buscar(st.int32(0));
        // An animal outside the first period's table has no row to complete.
        if (fila < 0)
            continue;
        for (size_t j = 0; j < p.delDia.size(); ++j) {
            const QByteArrayView t = st.utf8(int(j) + 1);
            if (!t.data()) {
                if (!nulas[j])
                    nulas[j] = formaDelDia(j, std::nullopt);
                celdas[j] = *nulas[j];
                continue;
            }
            const QByteArray texto = QByteArray::fromRawData(t.data(), t.size());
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
    // Set before the throw, because the callers' handlers look at the flag to tell this planned
    // exit from a real database error.
    m_periodos->rehacer = true;
    throw db::Error(db::err::kEngine, u"PeriodosInforme"_s);
}

QByteArray CPersonalizado::formaDelDia(size_t j, const std::optional<QString>& v)
{
    const Periodos& p = *m_periodos;
    // Here j counts the period columns only; p.delDia turns it into the table's column, whose name
    // decides the form.
    const std::optional<QString> escrita = CeldaGuardada(p.nombres.at(p.delDia[j]), v);
    if (!escrita)
        rehacer();  // a cell the pass computes or logs
    return escrita->toUtf8();
}

// Gives each animal's row exactly once and in the order of `animales`, or abandons the shared
// build. The animals must belong to the first period's table, since their rows are looked up
// without a check.
void CPersonalizado::filasDelPeriodo(int n, const std::vector<qint32>& animales,
                                     const std::function<void(int, const std::vector<QByteArray>*)>& fila)
{
    Periodos& p = *m_periodos;
    // The stored rows already hold the first period's cells, so a null pointer tells the callback
    // to use them as they are.
    if (n == 0 || p.delDia.empty()) {
        for (qint32 id : animales)
            fila(p.filaDe.value(id), nullptr);
        return;
    }
    if (p.enOrden) {
        // The reading's order is the table's: each row goes as it comes.
        size_t i = 0;
        recorrerDelDia(n, animales, [&](int f, const std::vector<QByteArray>& celdas) {
            // Finds a gap as soon as it passes: with animals 3, 7 and 9 and readings for 3 and 9
            // only, the second reading meets 7 and stops. A missing last animal shows only in the
            // count after the loop.
            if (i >= animales.size() || p.filaDe.value(animales[i]) != f)
                rehacer();
            fila(f, &celdas);
            ++i;
        });
        if (i != animales.size())
            rehacer();  // the period's statement missed an animal of the first period
        return;
    }
    // The reading comes in number order and the table is in another, so all cells are copied first
    // and then handed out in the table's order.
    QHash<int, std::vector<QByteArray>> leidas;
    recorrerDelDia(n, animales, [&](int f, const std::vector<QByteArray>& celdas) { leidas.insert(f, celdas); });
    for (qint32 id : animales) {
        const auto it = leidas.constFind(p.filaDe.value(id));
        if (it == leidas.cend())
            rehacer();
        fila(it.key(), &*it);
    }
}

// Judges the filter in memory over the shared animals, then writes the kept rows to the run's
// store and keeps them in p.bloques for ValorPeriodo. Needs a successful CrearPeriodos before it.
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
    // The kept animals go to this local list, which the last lines move into ultimaSeleccion for
    // TerminarPeriodos.
    o->seleccion = &quedan;
    o->animales = &p.animales;
    // Counted before the judging runs, so one that fails counts as well.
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
        // Blocks are held for one period at a time; the first filter of another period discards
        // the previous ones, so a period's values must be read before moving on.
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
            // The block keeps a pointer to the cells. When they sit in a reused buffer they are
            // copied into `copias` first, whose elements must not move while the block lives.
            if (delDia && !p.delDiaFijas()) {
                bloque.copias.push_back(*delDia);
                delDia = &bloque.copias.back();
            }
            ins.celda(&filtro);
            // A date without text is stored as Null.
            ins.celda(dia.isEmpty() ? nullptr : &dia);
            for (size_t j = 0; j < columnas; ++j)
                ins.celda(p.celda(fila, delDia, j));
            ins.fila();
            bloque.filas.push_back({fila, delDia});
        });
        ins.terminar();
        t.commit();
        // Set after the commit: if the transaction is undone, so is the preparation of the store,
        // and the next block must repeat it.
        p.bloquesListos = true;
    };
    const bool ok = AtraparErrores(u"GuardarSeleccionadosFiltradosInforme"_s, kModulo, [&] {
        try {
            escrito();
        } catch (const db::Error&) {
            // Swallows only the error rehacer() raised, so AtraparErrores does not report it as a
            // failure; the flag is checked again just below. Other errors go on to be reported.
            if (!p.rehacer)
                throw;
        }
    }, kPasoOperacion);
    if (!ok || p.rehacer)
        return false;
    // Recorded only once the block is committed, so a failed store is tried again instead of being
    // taken as done.
    m_guardados.insert(k);
    p.ultimaSeleccion = std::move(quedan);
    p.juzgado = true;
    return true;
}

// Writes period n from the rows in memory and the period's cells, then the copy and Incluidos, all
// in one transaction. As in GuardarSeleccionPeriodo, a rehacer() gives false without a report.
bool CPersonalizado::TerminarPeriodos(int n)
{
    Periodos& p = *m_periodos;
    const bool ok = AtraparErrores(u"RecargarPersonalizado"_s, kModulo, [&] {
        try {
            basListados::TerminarLecturas(*m_c, kPersonalizado);
            basListados::TerminarLecturas(*m_c, kTemporal);
            // Both describe the tables about to be replaced, so CrearTablaDelPeriodo must not
            // build on them.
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
                // Cells of the first period's rows and fixed readings stay in place while a batch
                // waits, so they are passed by pointer. Period cells in a reused buffer would be
                // overwritten by the next row and are copied instead.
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
            // Comes after ins.terminar() so that the last, partly filled batch is in the table
            // when it is copied.
            copiarATemporal(*m_c);
            // Incluidos as the run's last judging left it.
            if (p.juzgado)
                basListados::EscribirIncluidos(*m_c, p.ultimaSeleccion);
            t.commit();
        } catch (const db::Error&) {
            if (!p.rehacer)
                throw;
        }
    }, kPasoOperacion);
    return ok && !p.rehacer;
}

qint64 CPersonalizado::EnviarAnimalesAGrupo(const QList<qint32>& grupos)
{
    return basListados::EnviarAnimalesAGrupo(m_c, grupos);
}

namespace {

// Pairs the engine with the connection it was made for, so Personalizado() can tell when the farm
// has changed.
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
class SeleccionPersonalizada : public basListados::AsistenteReportes::ISeleccion {
public:
    // The wizard's criteria were asked for: they are judged whatever
    // bVerFiltro says.
    bool GenerarSeleccionados(const std::shared_ptr<db::Connection>& c) override
    {
        const basListados::EstadoListado& e = basListados::estadoListado();
        OpcionesSeleccion o;
        o.invertir = e.bInvertirSeleccion;
        // The listing's code counts only while a listing is being generated; otherwise a code left
        // from an earlier one would be passed on, so 0 goes instead.
        o.codigoListado = e.bGenerandoListado ? e.iCodigoListado : 0;
        return personalizado::GenerarSeleccionados(c, o);
    }
    bool FiltrarPersonalizado(const std::shared_ptr<db::Connection>& c) override
    {
        // A temporary engine on the connection handed in, which leaves the shared engine's stored
        // selections and pending work alone.
        CPersonalizado motor(c);
        return motor.FiltrarPersonalizado();
    }
};

}  // namespace

// Makes the engine at first use and again when the farm's connection is another one. The old
// engine is destroyed then, with its stored selections and any shared build, so a caller must not
// hold the reference across a change of farm.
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
    // Static because the wizard is given a pointer, which must stay valid after this function
    // returns.
    static SeleccionPersonalizada s;
    basListados::AsistenteReportes::instalarSeleccion(&s);
    basListados::RegistrarEscritor(110, [](int) { return EscribirParaVentana({}, {}); });
}

void InstalarPaginaListado()
{
    basListados::RegistrarEscritor(35, [](int) {
        // The state is read when the page is written, not at registration, so each run uses the
        // grouping and ordering it has just left.
        const basListados::EstadoListado& e = basListados::estadoListado();
        return EscribirParaVentana(e.gruposExcel, e.ordenExcel);
    });
}

}  // namespace personalizado
