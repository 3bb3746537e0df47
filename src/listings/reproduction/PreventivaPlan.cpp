#include "listings/reproduction/PreventivaPlan.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/KeyTable.h"
#include "core/db/Statement.h"
#include "listings/columns/ColumnasCalculadas.h"
#include "listings/columns/MotorCalculo.h"
#include "listings/pipeline/TablasListado.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados::reproduccion {

namespace {

// sb_PresentesListado's columns the plan reads, typed as the view gives
// them (the copy types the listing's columns by the declared type; age and
// calving number are expressions there, so they have none here).
const QString kTabla =
    u"CREATE TEMP TABLE IF NOT EXISTS PresentesPreventiva (IDAnimal INTEGER PRIMARY KEY, "
    "Nombre TEXT COLLATE NOCASE_ES, Sexo BOOLEAN, Nacimiento DATETIME, Edad, NumUltimoParto)"_s;

const QString kPresentes = uR"(
INSERT INTO temp.PresentesPreventiva (IDAnimal, Nombre, Sexo, Nacimiento, Edad, NumUltimoParto)
SELECT IDAnimal, Nombre, Sexo, Nacimiento, Edad, NumUltimoParto FROM sb_PresentesListado)"_s;

// The category and the expected calving (a plan row counted by age or by
// date) the engine would compute after the copy; null where it still has to
// (no column type: the copy reads the kind of a placeholder's column from
// its name).
const QString kTablaCalculadas =
    u"CREATE TEMP TABLE IF NOT EXISTS CalculadasPreventiva (IDAnimal INTEGER PRIMARY KEY, Categoria, PartoEsperado)"_s;

// The template view's three branches over the table above. The template
// orders by name and treatment only; its plan walks the animals by the name
// index (of one name, in key order) with each animal's plan rows in their
// order, sorts each name's rows by treatment keeping that order, and merges
// the branches first to last. The hidden keys below spell that order out.
QString ramas(bool calculadas)
{
    const QString categoria = calculadas ? u"IFNULL(x.Categoria, 'Calculado')"_s : u"'Calculado'"_s;
    const QString parto = calculadas ? u"IFNULL(x.PartoEsperado, 'Calculado')"_s : u"'Calculado'"_s;
    const QString junta = calculadas ? u"\nLEFT JOIN temp.CalculadasPreventiva x ON x.IDAnimal = s.IDAnimal"_s : QString();
    // A line by age falls due its calendar months after birth, on the
    // shorter month's last day when the birth day is past it.
    // The rows by calving get their dates after the copy (CeldasPlanPorParto).
    // Their calvings run from three calendar months before the end: the same
    // day, or that month's last day when it is shorter (the engine's own
    // month step would carry 31 May back to 2 March).
    const QString porParto = calculadas ? u"'-'"_s : u"'Calculado'"_s;
    // The day of a plan line by date, and the first day of the calvings
    // counted, are worked out once, not once per animal: the LIMIT keeps
    // those subqueries from being merged into the joins.
    return uR"(
SELECT Animal, Nombre, Edad, Sexo, Categoria, NProxParto, PartoEsperadoPalpacion, DescripcionTratamiento, FechaAplica,
       Por, Dias
FROM (
SELECT s.IDAnimal AS Animal, s.Nombre AS Nombre, s.Edad AS Edad, s.Sexo AS Sexo, %2 AS Categoria,
       CASE WHEN s.Sexo <> 0 THEN IFNULL(s.NumUltimoParto, 0) + 1 END AS NProxParto,
       %3 AS PartoEsperadoPalpacion, l.DescripcionTratamiento AS DescripcionTratamiento,
       replace(MIN(date(substr(s.Nacimiento, 1, 10), 'start of month', '+' || CAST(p.Edad AS INTEGER) || ' months',
                '+' || (CAST(strftime('%d', substr(s.Nacimiento, 1, 10)) AS INTEGER) - 1) || ' days'),
           date(substr(s.Nacimiento, 1, 10), 'start of month', '+' || (CAST(p.Edad AS INTEGER) + 1) || ' months',
                '-1 day')), '-', '/') AS FechaAplica,
       'Edad' AS Por, p.Edad AS Dias, 1 AS Rama, p.rowid AS Fila
FROM ParamPreventiva p
JOIN ListaPreventiva l ON l.IDPreventiva = p.IDTratamiento
JOIN temp.PresentesPreventiva s ON (p.Sexo = 2 OR (p.Sexo = 1 AND s.Sexo <> 0) OR (p.Sexo = 0 AND s.Sexo = 0)),
     sb_FechasListado k%4
WHERE p.Sexo IS NOT NULL AND p.Edad IS NOT NULL AND s.Nacimiento IS NOT NULL
  AND MIN(date(substr(s.Nacimiento, 1, 10), 'start of month', '+' || CAST(p.Edad AS INTEGER) || ' months',
                '+' || (CAST(strftime('%d', substr(s.Nacimiento, 1, 10)) AS INTEGER) - 1) || ' days'),
           date(substr(s.Nacimiento, 1, 10), 'start of month', '+' || (CAST(p.Edad AS INTEGER) + 1) || ' months',
                '-1 day')) BETWEEN k.I AND k.F
UNION ALL
SELECT s.IDAnimal, s.Nombre, s.Edad, s.Sexo, %2,
       CASE WHEN s.Sexo <> 0 THEN IFNULL(s.NumUltimoParto, 0) + 1 END,
       %3, q.DescripcionTratamiento, q.FechaAplica, 'Fecha', NULL, 2, q.Fila
FROM (SELECT l.DescripcionTratamiento AS DescripcionTratamiento, replace(date(p.Fecha), '-', '/') AS FechaAplica,
             p.rowid AS Fila
      FROM ParamPreventiva p
      JOIN ListaPreventiva l ON l.IDPreventiva = p.IDTratamiento, sb_FechasListado k
      WHERE p.Fecha IS NOT NULL AND p.Sexo IS NULL AND date(p.Fecha) BETWEEN k.I AND k.F
      LIMIT -1) q,
     temp.PresentesPreventiva s%4
UNION ALL
SELECT s.IDAnimal, s.Nombre, s.Edad, s.Sexo, %2, IFNULL(s.NumUltimoParto, 0) + 1,
       %5, l.DescripcionTratamiento, NULL, 'Dias', p.Dias, 3, p.rowid
FROM ParamPreventiva p
JOIN ListaPreventiva l ON l.IDPreventiva = p.IDTratamiento,
     (SELECT MIN(date(F, 'start of month', '-3 months', '+' || (CAST(strftime('%d', F) AS INTEGER) - 1) || ' days'),
                 date(F, 'start of month', '-2 months', '-1 day')) AS Desde, F1
      FROM sb_FechasListado LIMIT -1) k, temp.PresentesPreventiva s%4
WHERE p.Dias IS NOT NULL AND p.Dias <> 0 AND p.Sexo IS NULL AND p.Fecha IS NULL AND s.Sexo <> 0
  AND (EXISTS (SELECT 1 FROM Partos x WHERE x.IDAnimal = s.IDAnimal AND x.IDParto > 0
                 AND x.Fecha >= k.Desde AND x.Fecha < k.F1)
       OR EXISTS (SELECT 1 FROM Palpaciones x WHERE x.IDAnimal = s.IDAnimal AND x.DiasGestacion > 0)))
)"_s
        .arg(categoria, parto, junta, porParto);
}

QString vista(const char* nombre, bool calculadas)
{
    return u"CREATE TEMP VIEW IF NOT EXISTS %1 AS%2\nORDER BY Nombre, DescripcionTratamiento, Rama, Animal, Fila"_s.arg(
        QString::fromLatin1(nombre), ramas(calculadas));
}

// Each listed animal's category, and its expected calving as the engine
// computes it for a plan row by age or by date (the animal's alone there),
// so the copy writes them and the engine is left the rows by calving only.
// A value the copy would not keep as it stands (empty, or one of the
// engine's markers: the two columns have no display conversion, and a day
// in the stored form the copy would rewrite) stays a placeholder, for the
// engine as before.
void calculadas(db::Connection& c)
{
    // The animal of each row the copy will hold, as the engine lists them:
    // its reads are of these animals alone when they are few.
    QList<qint64> filas;
    {
        db::Statement st = c.prepare(u"SELECT Animal FROM (%1)"_s.arg(ramas(false)));
        while (st.next()) {
            // The engine reads the animal of a row as a 32-bit number.
            const qint64 id = st.int64(0);
            if (st.cellType(0) == db::CellType::Integer && id >= INT32_MIN && id <= INT32_MAX)
                filas << id;
        }
    }
    QList<qint64> ids = filas;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // A day in the stored form the copy would rewrite stays with the engine.
    CeldasPorAnimal(c, filas, ids,
                    {NumeroColumnaCalculada(u"Categoria"_s), NumeroColumnaCalculada(u"PartoEsperadoPalpacion"_s)},
                    u"INSERT INTO temp.CalculadasPreventiva (IDAnimal, Categoria, PartoEsperado) VALUES"_s,
                    [](int i, const QString& v) { return !(i == 1 && v.size() >= 10 && v.at(4) == u'-'); });
}

const QString kAnimalesPorParto = u"AnimalesPlanPorParto"_s;

}  // namespace

void CeldasPlanPorParto(db::Connection& c)
{
    // The rows as the engine's walk reads them: every cell as text, the
    // animal from the first.
    struct Fila : FilaCalculo {
        qint64 rowid = 0;
        std::optional<qint32> id;
        std::vector<std::optional<QString>> celdas;
        const QHash<QString, int>* indices = nullptr;  // lower-case name: cell
        std::optional<qint32> animal() const override { return id; }
        std::optional<QString> celda(const QString& nombre) const override
        {
            const int i = indices->value(nombre.toLower(), -1);
            return i < 0 ? std::nullopt : celdas[size_t(i)];
        }
        bool escribir(const QString& nombre, const QString& valor) override
        {
            const int i = indices->value(nombre.toLower(), -1);
            if (i < 1)
                return false;
            celdas[size_t(i)] = valor;
            return true;
        }
    };
    QHash<QString, int> indices;
    std::vector<Fila> filas;
    {
        db::Statement st = c.prepare(u"SELECT rowid, * FROM Personalizado WHERE Por = 'Dias'"_s);
        const int n = st.columnCount();
        // The animal's cell is not one the rules read or write.
        for (int i = 2; i < n; ++i)
            indices.insert(st.columnName(i).toLower(), i - 1);
        while (st.next()) {
            Fila f;
            f.rowid = st.int64(0);
            for (int i = 1; i < n; ++i) {
                std::optional<QString> v;
                if (const QByteArrayView t = st.utf8(i); t.data())
                    v = QString::fromUtf8(t);
                f.celdas.push_back(std::move(v));
            }
            bool ok = false;
            const qint32 id = f.celdas.empty() || !f.celdas.front() ? 0 : f.celdas.front()->trimmed().toInt(&ok);
            f.id = ok ? std::optional(id) : std::nullopt;
            filas.push_back(std::move(f));
        }
    }
    const int parto = indices.value(u"partoesperadopalpacion"_s, -1);
    const int aplica = indices.value(u"fechaaplica"_s, -1);
    if (filas.empty() || parto < 1 || aplica < 1)
        return;
    // At the period the engine's run read: left there, its cells stay.
    const std::optional<PeriodoCalculo> periodo = PeriodoCorridaListado(c);
    if (!periodo)
        return;
    ColumnasCalculadas calculo(c, *periodo);
    // The rule reads the rows' animals' calvings and checks alone: a run
    // limited to them reads those, not the whole flock's, with the same
    // figures.
    QList<qint64> ids;
    for (const Fila& f : filas)
        if (f.id)
            ids << *f.id;
    calculo.LimitarAnimales([&c, &ids] { return db::fillKeyTable(c, kAnimalesPorParto, ids); });
    const int numero = NumeroColumnaCalculada(u"PartoEsperadoPalpacion"_s);
    db::Statement upd = c.prepare(u"UPDATE Personalizado SET PartoEsperadoPalpacion = ?, FechaAplica = ? WHERE rowid = ?"_s);
    for (Fila& f : filas) {
        f.indices = &indices;
        const std::optional<QString> antes = f.celdas[size_t(aplica)];
        // As the engine writes a cell its rule leaves without a value; left
        // at the handler, the rows not reached keep their cells.
        std::optional<QString> calculado;
        try {
            calculado = calculo.calcular(numero, f);
        } catch (const FinCalculo&) {
            break;
        }
        const QString dia = calculado.value_or(u"-"_s);
        const std::optional<QString>& despues = f.celdas[size_t(aplica)];
        if (dia == f.celdas[size_t(parto)] && despues == antes)
            continue;
        upd.reset();
        upd.bindText(1, dia);
        if (despues)
            upd.bindText(2, *despues);
        else
            upd.bindNull(2);
        upd.bindInt64(3, f.rowid);
        upd.run();
        upd.clearBindings();
    }
    db::dropKeyTable(c, kAnimalesPorParto);
}

void PrepararPreventivaPlan(const std::shared_ptr<db::Connection>& conexion)
{
    db::Connection& c = *conexion;
    c.execute(kTabla);
    c.execute(kTablaCalculadas);
    c.execute(vista(kVistaPreventivaPlan, false));
    c.execute(vista(kVistaCopiaPreventiva, true));
    TerminarLecturas(c, u"PresentesPreventiva"_s);
    TerminarLecturas(c, u"CalculadasPreventiva"_s);
    db::Transaction t(conexion);
    c.execute(u"DELETE FROM temp.PresentesPreventiva"_s);
    c.execute(u"DELETE FROM temp.CalculadasPreventiva"_s);
    c.execute(kPresentes);
    calculadas(c);
    t.commit();
}

}  // namespace basListados::reproduccion
