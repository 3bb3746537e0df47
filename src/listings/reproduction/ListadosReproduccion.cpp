/*
 * Builds the work tables of several listings and writes the page of each code in the family. A
 * builder fills Personalizado, and the page is then laid out from the code's declared row by way
 * of DescriptorReproduccion. The builders share that table name, so a new run replaces the rows of
 * the one before. Most of them run inside construir, which makes their steps one transaction. The
 * calendar runs the preventive builder first and reads its rows from Personalizado before it
 * replaces that table. The last function ties code numbers to writers and builders.
 */
#include "listings/reproduction/ListadosReproduccion.h"
#include "listings/reproduction/HistorialPesajes.h"
#include "listings/reproduction/Lactancias.h"
#include "listings/reproduction/PreventivaEjecutada.h"
#include "listings/reproduction/PreventivaPlan.h"

#include "core/AtraparErrores.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/SchemaObjects.h"
#include "listings/columns/MotorCalculo.h"
#include "listings/columns/TiposColumna.h"
#include "listings/pages/MarcoListado.h"
#include "listings/pipeline/DeclaracionesListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/basListados.h"


using namespace Qt::StringLiterals;

namespace basListados::reproduccion {

namespace {

const QString kModulo = u"basListados"_s;

// A date of the query as the pages show dates ("d/mm/yyyy").
QString dma(const QString& expresion)
{
    // Only the day loses its leading zero: 2024-03-05 gives 5/03/2024. A null date gives null,
    // since || with a null operand is null.
    return u"ltrim(strftime('%d', %1), '0') || strftime('/%m/%Y', %1)"_s.arg(expresion);
}

// The next heat of the present females not pregnant (ISO dates).
QString consultaCalores()
{
    const QString ciclo = QString::number(kDiasCicloCelo);
    // Adds to the last heat or service (L) the smallest whole number of cycles, at least one, that
    // reaches the projection date k.P. With L 20 days before it, (20 + 16) / 17 truncates to 2, so
    // the heat falls 34 days after L; with L 17 days before, 33 / 17 gives 1 and the heat falls on
    // k.P itself. Females whose L is more than 51 days old drop out, as do those with a conception
    // on record or a birth after L.
    return uR"(SELECT u.IDAnimal AS Animal, u.Nombre AS Nombre, u.NumUltimoParto AS NumUltimoParto, u.L AS fultcelo,
       date(substr(u.L, 1, 10), '+' || (%1 * MAX(1, CAST((julianday(k.P) - julianday(substr(u.L, 1, 10)) + %1 - 1) / %1 AS INTEGER)))
            || ' days') AS Fecha
FROM (SELECT s.IDAnimal AS IDAnimal, s.Nombre AS Nombre, s.NumUltimoParto AS NumUltimoParto,
             (SELECT MAX(c.Fecha) FROM CaloresServicios c WHERE c.IDAnimal = s.IDAnimal AND c.Fecha < k.P1) AS L
      FROM sb_PresentesListado s, sb_FechasListado k WHERE s.Sexo <> 0) u, sb_FechasListado k
WHERE u.L IS NOT NULL AND julianday(k.P) - julianday(substr(u.L, 1, 10)) <= %2
  AND NOT EXISTS (SELECT 1 FROM sb_FechaConcepcion f WHERE f.IDAnimal = u.IDAnimal)
  AND NOT EXISTS (SELECT 1 FROM Partos p WHERE p.IDAnimal = u.IDAnimal AND p.IDParto > 0 AND p.Fecha > u.L
                    AND p.Fecha < k.P1))"_s.arg(ciclo, QString::number(kDiasCicloCelo * kCiclosPrevistos));
}

// A builder's steps as one transaction (a nested builder's is a savepoint
// of it); a failure goes to the central handler and rolls everything back.
// WorkTables only for steps that write no farm row outside a farm
// transaction of their own.
bool construir(const std::shared_ptr<db::Connection>& c, const QString& procedimiento,
               const std::function<bool()>& pasos, db::Durability durabilidad = db::Durability::Farm)
{
    bool hecho = false;
    const bool sinError = AtraparErrores(procedimiento, kModulo, [&] {
        db::Transaction t(c, durabilidad);
        hecho = pasos();
        // Steps that return false leave the transaction uncommitted, so it is undone when t goes
        // out of scope.
        if (hecho)
            t.commit();
    });
    // Both flags are needed: a commit that throws leaves hecho true, and steps that return false
    // without throwing leave sinError true.
    return sinError && hecho;
}

}  // namespace

// The two formatted dates carry no alias, so ORDER BY Fecha sorts by the table's ISO column. Under
// the alias Fecha the rows would sort by the shown text, with 10/03 ahead of 5/02.
QString ConsultaProximosCalores()
{
    return u"SELECT Animal, Nombre, IFNULL(NumUltimoParto, '-'), %1, %2 FROM Personalizado "
           "ORDER BY Fecha, Nombre COLLATE NOCASE_ES"_s.arg(dma(u"substr(fultcelo, 1, 10)"_s), dma(u"Fecha"_s));
}

bool TablaProximosCalores(const std::shared_ptr<db::Connection>& c)
{
    return construir(c, u"TablaProximosCalores"_s, [&] {
        // SQLite refuses to drop a table that a statement is still reading, so this comes before
        // the drops.
        TerminarLecturas(*c, u"Personalizado"_s);
        TerminarLecturas(*c, u"Totales"_s);
        db::dropWorkTable(*c, u"Personalizado"_s);
        db::dropWorkTable(*c, u"Totales"_s);
        c->execute(u"CREATE TABLE Personalizado (Animal TEXT (255), Nombre TEXT (255), NumUltimoParto TEXT (255), "
                   "fultcelo TEXT (255), Fecha TEXT (255))"_s);
        // No order is given here because ConsultaProximosCalores sorts when the page is read.
        c->execute(u"INSERT INTO Personalizado (Animal, Nombre, NumUltimoParto, fultcelo, Fecha) "
                   "SELECT Animal, Nombre, NumUltimoParto, fultcelo, Fecha FROM (%1)"_s.arg(consultaCalores()));
        return true;
    });
}

std::optional<DescriptorListado> DescriptorReproduccion(int codigo)
{
    const DeclaracionListado* fila = DeclaracionDe(codigo);
    // The null test must come first, as a code without a declaration has no family to compare.
    if (!fila || fila->familia != Familia::Reproduccion)
        return std::nullopt;
    DescriptorListado d;
    d.procedimiento = fila->escritor;
    d.titulo = TituloDePagina(*fila);
    d.proyeccion = fila->proyeccion;
    d.columnas = ColumnasDePagina(*fila);
    // Neither the next heats nor the calendar have totals.
    if (codigo == 10)
        d.consulta = ConsultaProximosCalores();
    if (codigo == 10 || codigo == 34)
        d.totales = false;
    return d;
}

bool EscribirListadoReproduccion(int codigo)
{
    const auto d = DescriptorReproduccion(codigo);
    if (!d)
        return false;
    return EscribirListadoDeLaFinca(*d);
}

bool TablaPesajes(const std::shared_ptr<db::Connection>& c)
{
    // The history writes temporary tables and the listing's copy alone. A
    // long history's page is begun while its rows commit.
    const auto empezar = [](db::Connection& conexion, const CopiaEnMemoria& copia) {
        const auto d = DescriptorReproduccion(20);
        return d ? EmpezarListado(conexion, *d, copia) : nullptr;
    };
    return construir(c, u"TablaPesajes"_s, [&] { return CopiarHistorialPesajes(c, empezar); },
                     db::Durability::WorkTables);
}

bool TablaPreventiva(const std::shared_ptr<db::Connection>& c)
{
    return construir(c, u"TablaPreventiva"_s, [&] {
        // Its own run: the plan's dates take the period this run reads.
        EmpezarCorridaCalculo();
        PrepararPreventivaPlan(c);
        if (!GeneraTablaConCeldas(c, QString::fromLatin1(kVistaCopiaPreventiva),
                                  QString::fromLatin1(kCalculadasPreventiva)))
            return false;
        // Works on the copied rows, so it follows the copy; the delete below then judges
        // FechaAplica as this step leaves it.
        CeldasPlanPorParto(*c);
        // Plan rows the engine found no day for in the period.
        c->execute(u"DELETE FROM Personalizado WHERE FechaAplica = '-' OR FechaAplica IS NULL"_s);
        // Made after the delete, so only the rows that stay are indexed. Dropping the table drops
        // its index too, which frees the name for the next run.
        c->execute(u"CREATE INDEX IF NOT EXISTS Personalizado_FechaAplica ON Personalizado (FechaAplica)"_s);
        return true;
    });
}

bool TablaLactancias(const std::shared_ptr<db::Connection>& c, int codigo)
{
    // The views are of this connection alone; the copy is its own transaction.
    if (!AtraparErrores(u"TablaLactancias"_s, kModulo, [&] { PrepararLactancias(*c); }))
        return false;
    // Any code but 15 takes the ended lactations; the registered builders pass only 15 and 16.
    return GeneraTabla(c, QString::fromLatin1(codigo == 15 ? kVistaLactanciasVigentes : kVistaLactanciasTerminadas));
}

bool TablaCalendario(const std::shared_ptr<db::Connection>& c)
{
    return construir(c, u"TablaCalendario"_s, [&] {
        // The calendar looks ahead from the projection date.
        const basFunciones::FechasListados f = basFunciones::ObtenerFechasListados();
        // Must come before TablaPreventiva, which works over the stored period. With a start of 1
        // March and a projection date of 10 March, the period now starts on 10 March.
        if (f.Inicial < f.Proyeccion && !basFunciones::GuardarFechasListados(f.Proyeccion, f.Proyeccion, f.Final))
            return false;
        if (!TablaPreventiva(c))
            return false;
        const QString ciclo = QString::number(kDiasCicloCelo);
        TerminarLecturas(*c, u"Personalizado"_s);
        db::dropWorkTable(*c, u"Personalizado2"_s);
        // The rows gather under a second name because the insert below still reads the plan from
        // Personalizado.
        c->execute(u"CREATE TABLE Personalizado2 (Animal TEXT (255), Nombre TEXT (255), NombreEvento TEXT (255), "
                   "Fecha TEXT (255))"_s);
        // Each female can give two heats: with a period of 1 to 31 March and a next heat on the
        // 5th, rows fall on the 5th and the 22nd. Drying-off is set 60 days before the expected
        // birth, and only for a conception later than the last birth. The plan's dates swap
        // slashes for hyphens so that they compare as text with the ISO bounds, both included.
        // Orden sorts one day's events: heats, births, drying-offs, treatments.
        c->execute(uR"(INSERT INTO Personalizado2 (Animal, Nombre, NombreEvento, Fecha)
SELECT Animal, Nombre, Evento, Fecha FROM (
  SELECT h.Animal AS Animal, h.Nombre AS Nombre, 'Celo esperado' AS Evento, h.Fecha AS Fecha, 1 AS Orden
  FROM (%1) h, sb_FechasListado k WHERE h.Fecha BETWEEN k.P AND k.F
  UNION ALL
  SELECT h.Animal, h.Nombre, 'Celo esperado', date(h.Fecha, '+%2 days'), 1
  FROM (%1) h, sb_FechasListado k WHERE date(h.Fecha, '+%2 days') BETWEEN k.P AND k.F
  UNION ALL
  SELECT s.IDAnimal, s.Nombre, 'Parto esperado', date(f.FechaConcepcion, '+' || k.G || ' days'), 2
  FROM sb_PresentesListado s JOIN sb_FechaConcepcion f ON f.IDAnimal = s.IDAnimal, sb_FechasListado k
  WHERE s.Sexo <> 0 AND date(f.FechaConcepcion, '+' || k.G || ' days') BETWEEN k.P AND k.F
  UNION ALL
  SELECT l.IDAnimal, l.Nombre, 'Secado', date(f.FechaConcepcion, '+' || (k.G - 60) || ' days'), 3
  FROM sb_LactanciasVigentes l JOIN sb_FechaConcepcion f ON f.IDAnimal = l.IDAnimal, sb_FechasListado k
  WHERE f.FechaConcepcion > substr(l.fUltParto, 1, 10)
    AND date(f.FechaConcepcion, '+' || (k.G - 60) || ' days') BETWEEN k.P AND k.F
  UNION ALL
  SELECT p.Animal, p.Nombre, p.DescripcionTratamiento, replace(p.FechaAplica, '/', '-'), 4
  FROM Personalizado p, sb_FechasListado k
  WHERE length(p.FechaAplica) > 1 AND replace(p.FechaAplica, '/', '-') BETWEEN k.P AND k.F)
ORDER BY Fecha, Orden, Nombre)"_s.arg(consultaCalores(), ciclo));
        db::dropWorkTable(*c, u"Personalizado"_s);
        db::dropWorkTable(*c, u"Totales"_s);
        // The rename needs the name free, so it follows the drop of the plan's table.
        c->execute(u"ALTER TABLE Personalizado2 RENAME TO Personalizado"_s);
        // The second run shows the dates as the pages do.
        Calcular(*c);
        return true;
    });
}

// The writer lambda captures nothing: its own codigo parameter, not the loop's variable, is the
// code it writes.
void RegistrarEscritoresReproduccion()
{
    // Their page is the frame's: it gathers the totals in the read that writes it.
    for (int codigo : CodigosDeFamilia(Familia::Reproduccion))
        RegistrarEscritorConTotales(codigo, [](int codigo) { return EscribirListadoReproduccion(codigo); });
    RegistrarConstructorTabla(10, [](const auto& c) { return TablaProximosCalores(c); });
    RegistrarConstructorTabla(15, [](const auto& c) { return TablaLactancias(c, 15); });
    RegistrarConstructorTabla(16, [](const auto& c) { return TablaLactancias(c, 16); });
    RegistrarConstructorTabla(20, [](const auto& c) { return TablaPesajes(c); });
    RegistrarConstructorTabla(21, [](const auto& c) { return TablaPreventiva(c); });
    RegistrarConstructorTabla(34, [](const auto& c) { return TablaCalendario(c); });
    RegistrarConstructorTabla(22, TablaPreventivaEjecutada);
}

}  // namespace basListados::reproduccion
