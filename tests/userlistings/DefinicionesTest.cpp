/*
 * Exercises saved listings, filters and reports through their classes and checks the resulting
 * rows with direct SQL. A listing ties columns and filters to its number, and a design not yet
 * saved keeps them under number 0 until it is formalised or cancelled. A filter copies its
 * criteria between the working table Filtro and its saved detail, and a report owns lines.
 * Deletions are followed through RegistroEliminado, where the tests expect one row, a tombstone,
 * for each row removed. Messages accumulate during a test, so their order and number are checked
 * too.
 */
#include "listings/FincaListados.h"

#include "core/db/DbError.h"
#include "userlistings/FiltrosPersonalizados.h"
#include "userlistings/ListadosPersonalizados.h"
#include "userlistings/ReportesPersonalizados.h"
#include "utilities/basReportes.h"

#include <gtest/gtest.h>

using namespace personalizado;

// The saved listings, filters and reports over a template farm.
class DefinicionesTest : public FincaListadosTest {
protected:
    std::shared_ptr<db::Connection> c() { return finca->conexion(); }
    // Tombstones of one table; the overload without arguments counts those of all tables.
    qint64 lapidas(const QString& tabla) { return finca->contar("RegistroEliminado", "NombreTabla = ?", {tabla}); }
    qint64 lapidas() { return finca->contar("RegistroEliminado"); }
    // Column rows of listing 5 with the given positions (Null as -1) and
    // grouping levels, keys from 7 on; their keys.
    QList<qint32> columnas(const QList<int>& ordenes, const QList<int>& agrupados = {})
    {
        finca->ejecutar("DELETE FROM CampoListadoPersonalizado");
        // AUTOINCREMENT continues from the stored seq, so 6 makes the next key 7. The old entry is
        // deleted first because sqlite_sequence has no unique name: a plain insert could leave two
        // entries for the table.
        finca->ejecutar("DELETE FROM sqlite_sequence WHERE name = 'CampoListadoPersonalizado'");
        finca->ejecutar("INSERT INTO sqlite_sequence (name, seq) VALUES ('CampoListadoPersonalizado', 6)");
        QList<qint32> claves;
        for (int i = 0; i < ordenes.size(); ++i) {
            // Columns beyond the end of agrupados get no level: with {1, 3} and three columns, the
            // third is stored as Null. Level 0 is kept as a real level, distinct from Null.
            const int g = i < agrupados.size() ? agrupados[i] : -1;
            finca->ejecutar("INSERT INTO CampoListadoPersonalizado (IDListadoPersonalizado, IDCampoPersonalizado, Orden, "
                            "Agrupado) VALUES (5, ?, ?, ?)",
                            {i + 1, ordenes[i] < 0 ? QVariant() : QVariant(ordenes[i]), g < 0 ? QVariant() : QVariant(g)});
            claves << qint32(c()->lastInsertRowId());
        }
        return claves;
    }
    // Positions by key, "key:position".
    QStringList posiciones()
    {
        QStringList r;
        // Rows with equal positions come out by key, so the text is the same on every run.
        db::Statement st = c()->prepare(
            "SELECT IDCampoListadoPersonalizado, Orden FROM CampoListadoPersonalizado ORDER BY Orden, 1");
        while (st.next())
            r << st.value(0).toString() + ":" + st.value(1).toString();
        return r;
    }
    QVariant nivel(int campo)
    {
        // Looks up by field number, not by row key. That is unambiguous here because columnas()
        // numbers the fields 1, 2, 3 and so on, each once.
        return c()->scalar("SELECT Agrupado FROM CampoListadoPersonalizado WHERE IDCampoPersonalizado = ?", {campo});
    }
};

TEST_F(DefinicionesTest, ElNivelDeAgrupamientoSigueAlMayorDeLosDemas)
{
    CCampoListadoPersonalizado campo(c());
    columnas({1});
    ASSERT_TRUE(campo.ActivarAgrupamiento(5, 1));
    EXPECT_EQ(nivel(1), QVariant(0)) << "the only column";
    columnas({1, 2, 3});
    ASSERT_TRUE(campo.ActivarAgrupamiento(5, 2));
    EXPECT_EQ(nivel(2), QVariant(1)) << "none groups";
    // The largest level among the other columns is 3, so the new one gets 3 + 1 = 4; the unused
    // level 2 is not filled.
    columnas({1, 2, 3}, {1, 3});
    ASSERT_TRUE(campo.ActivarAgrupamiento(5, 3));
    EXPECT_EQ(nivel(3), QVariant(4)) << "after 1 and 3";
    ASSERT_TRUE(campo.DesactivarAgrupamiento(5, 3));
    // Ungrouping has to leave Null and not 0, because 0 is the level a lone column receives.
    EXPECT_TRUE(nivel(3).isNull());
    // Listing 5 has positions 1 to 3, so its last is 3; listing 6 has no columns and gives 0.
    EXPECT_EQ(campo.ObtenerUltimoOrden(5), 3);
    EXPECT_EQ(campo.ObtenerUltimoOrden(6), 0);
}

TEST_F(DefinicionesTest, LasPosicionesSeRenumeranYSeMueven)
{
    CListadoPersonalizado l(c());
    // The listing is not loaded or saved: its number is enough for the two ordering methods, which
    // work on the stored rows.
    l.IDListadoPersonalizado = 5;
    // Keys 7 to 10 get positions 2, Null, 5 and 5. Renumbering closes the gaps: 7 becomes 1, the
    // tie at 5 is settled by key (9 then 10), and the Null of key 8 goes last as 4.
    columnas({2, -1, 5, 5});
    ASSERT_TRUE(l.AsignarOrdenCampos());
    EXPECT_EQ(posiciones(), QStringList({"7:1", "9:2", "10:3", "8:4"}));

    struct Caso {
        int orden, movimiento;
        QStringList despues;
    };
    // Starting from 7, 8, 9, 10, the column at position 3 is key 9. Moving it by -2 puts it first
    // and pushes 7 and 8 down one; moving it by 1 swaps it with 10. A zero move, or a position no
    // column has, changes nothing and still succeeds.
    const Caso casos[] = {
        {3, -2, {"9:1", "7:2", "8:3", "10:4"}},
        {3, 1, {"7:1", "8:2", "10:3", "9:4"}},
        {3, 0, {"7:1", "8:2", "9:3", "10:4"}},
        {6, 1, {"7:1", "8:2", "9:3", "10:4"}},  // no column there
    };
    for (const Caso& caso : casos) {
        // Rebuilt for each case, so the keys start at 7 again and no move carries over into the
        // next.
        columnas({1, 2, 3, 4});
        ASSERT_TRUE(l.MoverOrdenCampos(caso.orden, caso.movimiento));
        EXPECT_EQ(posiciones(), caso.despues) << caso.orden << " " << caso.movimiento;
    }
}

TEST_F(DefinicionesTest, UnListadoSeGuardaSeFormalizaYSeBorraConSusLapidas)
{
    CFiltroPersonalizado f(c());
    f.Nombre = "Hembras";
    ASSERT_TRUE(f.Guardar());
    CFiltroPersonalizado g(c());
    g.Nombre = "Todos";
    ASSERT_TRUE(g.Guardar());

    CListadoPersonalizado l(c());  // a design never saved: number 0
    ASSERT_NE(l.AgregarFiltro(f.IDFiltroPersonalizado), 0);
    ASSERT_NE(l.AgregarFiltro(g.IDFiltroPersonalizado), 0);
    for (int campo : {2, 3, 4})
        ASSERT_NE(l.AgregarCampo(campo), 0);
    // A return of 0 means the row was refused. Neither the repeated column nor the repeated filter
    // may add a row, as the count of 3 below confirms for the columns.
    EXPECT_EQ(l.AgregarCampo(3), 0);
    EXPECT_EQ(l.AgregarFiltro(g.IDFiltroPersonalizado), 0);
    EXPECT_EQ(mensajes(), QStringList({kCampoRepetido, db::messageFor(db::err::kDuplicateKey), kFiltroRepetido}));
    EXPECT_EQ(finca->contar("CampoListadoPersonalizado", "IDListadoPersonalizado = 0 ORDER BY Orden"), 3);

    l.Nombre = "Mis d'ovejas";
    // Gives the design a real number and moves its rows from 0 to it, so that no row is left
    // behind for the next unsaved design to pick up.
    ASSERT_TRUE(l.FormalizarTemporal());
    ASSERT_GT(l.IDListadoPersonalizado, 0);
    EXPECT_EQ(finca->contar("CampoListadoPersonalizado", "IDListadoPersonalizado = 0"), 0);
    CListadoPersonalizado leido(c());
    ASSERT_TRUE(leido.Init(l.IDListadoPersonalizado));
    EXPECT_EQ(leido.Nombre, "Mis d'ovejas");
    // Filters and fields must come back in the order they were added.
    EXPECT_EQ(leido.Filtros, QList<qint32>({f.IDFiltroPersonalizado, g.IDFiltroPersonalizado}));
    EXPECT_EQ(leido.campos, QList<qint32>({2, 3, 4}));

    // A filter a listing uses stays.
    EXPECT_FALSE(f.EliminarFiltroGuardado());
    EXPECT_EQ(mensajes().last(), "El filtro está en uso en Mis d'ovejas.");

    // Deletions are measured as a difference, so tombstones left by earlier steps do not matter.
    const qint64 antes = lapidas();
    ASSERT_TRUE(l.EliminarListado(l.IDListadoPersonalizado));
    // Three columns, two filter links and the listing itself make 6.
    EXPECT_EQ(lapidas() - antes, 6);
    EXPECT_EQ(lapidas("ListadoPersonalizado"), 1);
    EXPECT_EQ(finca->contar("ListadoPersonalizado"), 0);
    EXPECT_EQ(finca->contar("CampoListadoPersonalizado") + finca->contar("FiltroListadoPersonalizado"), 0);
    // Deleting a number that does not exist succeeds and must not write a tombstone.
    EXPECT_TRUE(l.EliminarListado(999));
    EXPECT_EQ(lapidas() - antes, 6);

    // Now unused, the filter goes with its criteria.
    finca->ejecutar("INSERT INTO FiltroPersonalizadoDetalle (IDFiltroPersonalizado, Subsistema, Item, Tipo, Valor) "
                    "VALUES (?, 'Poblacion', 'Sexo', 1, 'Hembras')",
                    {f.IDFiltroPersonalizado});
    ASSERT_TRUE(f.EliminarFiltroGuardado());
    EXPECT_EQ(lapidas("FiltroPersonalizadoDetalle"), 1);
    EXPECT_EQ(lapidas("FiltroPersonalizado"), 1);
}

TEST_F(DefinicionesTest, UnDisenoCanceladoNoDejaFilasCero)
{
    CListadoPersonalizado l(c());
    ASSERT_NE(l.AgregarCampo(2), 0);
    ASSERT_NE(l.AgregarFiltro(1), 0);
    ASSERT_TRUE(l.EliminarTemporales());
    EXPECT_EQ(finca->contar("CampoListadoPersonalizado") + finca->contar("FiltroListadoPersonalizado"), 0);
    // One for the column and one for the filter: rows of an unsaved design leave tombstones as
    // well.
    EXPECT_EQ(lapidas(), 2);
}

TEST_F(DefinicionesTest, LosFiltrosGuardadosSeNumeranYGuardanSusCriterios)
{
    CFiltroPersonalizado f(c());
    EXPECT_EQ(f.ObtenerSiguienteID(), 1);
    finca->ejecutar("INSERT INTO FiltroPersonalizado (IDFiltroPersonalizado, Nombre) VALUES (3, 'a'), (8, 'b')");
    // The highest number plus one: after 3 and 8 comes 9, and the gaps below stay unused. An empty
    // table gives 1.
    EXPECT_EQ(f.ObtenerSiguienteID(), 9);

    f.Nombre = "L'Hembras";
    ASSERT_TRUE(f.Guardar());
    EXPECT_EQ(f.IDFiltroPersonalizado, 9);
    CFiltroPersonalizado otra(c());
    otra.Nombre = "L'Hembras";
    ASSERT_TRUE(otra.Guardar());
    // Saving under a name already stored adopts that row's number instead of adding a second
    // filter.
    EXPECT_EQ(otra.IDFiltroPersonalizado, 9) << "one row per name";
    CFiltroPersonalizado buscada(c());
    ASSERT_TRUE(buscada.BuscarPorNombre("L'Hembras"));
    EXPECT_EQ(buscada.IDFiltroPersonalizado, 9);

    // Filtro is emptied first so that only the two criteria below are copied into the saved
    // filter.
    ASSERT_TRUE(basReportes::BorrarFiltro(*c()));
    criterio("Poblacion", "Sexo", 1, "Hembras");
    criterio("Poblacion", "Raza", 1, "Merino");
    CFiltroPersonalizadoDetalle d(c());
    ASSERT_TRUE(d.InsertarFiltros(9));
    // Saving again replaces the stored criteria: 2 rows remain instead of 4, and the 2 replaced
    // ones leave tombstones.
    ASSERT_TRUE(d.InsertarFiltros(9));
    EXPECT_EQ(finca->contar("FiltroPersonalizadoDetalle", "IDFiltroPersonalizado = 9"), 2);
    EXPECT_EQ(lapidas("FiltroPersonalizadoDetalle"), 2) << "the first copy's rows";

    // Emptied again so that what is read next can only come from the saved criteria, now copied in
    // the opposite direction.
    ASSERT_TRUE(basReportes::BorrarFiltro(*c()));
    ASSERT_TRUE(d.InsertarFiltrosGuardados(9));
    EXPECT_EQ(columna("Filtro", "Subsistema || '|' || Item || '|' || Tipo || '|' || Valor"),
              QStringList({"Poblacion|Sexo|1|Hembras", "Poblacion|Raza|1|Merino"}));
    // Appended to what Filtro holds: twice leaves every criterion twice, a
    // filter without criteria leaves it unchanged.
    ASSERT_TRUE(d.InsertarFiltrosGuardados(9));
    ASSERT_TRUE(d.InsertarFiltrosGuardados(12345));
    // Two rows from the first load, two from the second and none from filter 12345 make 4.
    EXPECT_EQ(finca->contar("Filtro", "1"), 4);

    // Names as typed, blanks too, and no box of the window's own.
    const qsizetype vistos = mensajes().size();
    // QString() compares equal to an empty text, so the last round accepts either Null or "" in
    // the column.
    for (const QString& nombre : {QStringLiteral("Ovejas"), QStringLiteral("  "), QString()}) {
        ASSERT_TRUE(f.Renombrar(nombre));
        EXPECT_EQ(c()->scalar("SELECT Nombre FROM FiltroPersonalizado WHERE IDFiltroPersonalizado = 9").toString(), nombre);
    }
    CFiltroPersonalizado nueva(c());
    nueva.Nombre = "  ";
    ASSERT_TRUE(nueva.Agregar());
    EXPECT_EQ(c()->scalar("SELECT Nombre FROM FiltroPersonalizado WHERE IDFiltroPersonalizado = ?",
                          {nueva.IDFiltroPersonalizado})
                  .toString(),
              "  ");
    EXPECT_EQ(mensajes().size(), vistos);
}

TEST_F(DefinicionesTest, UnReporteSeBorraConSusLineas)
{
    CPersonalizadoDatos r(c());
    r.Nombre = "Peso d'hembras";
    r.Tipo = "T";
    ASSERT_TRUE(r.Guardar());
    for (int op : {1, 2, 3})
        ASSERT_NE(r.AgregarLinea(1, 2, op), 0);
    // A repeated line is refused; only a report by category says so.
    EXPECT_EQ(r.AgregarLinea(1, 2, 3), 0);
    EXPECT_EQ(mensajes(), QStringList());
    CPersonalizadoDatos porCategoria(c());
    porCategoria.Tipo = "C";
    ASSERT_TRUE(porCategoria.Guardar());
    const qint32 linea = porCategoria.AgregarLinea(1, 2, 1);
    ASSERT_NE(linea, 0);
    EXPECT_EQ(porCategoria.AgregarLinea(1, 2, 1), 0);
    EXPECT_EQ(mensajes(), QStringList({kLineaRepetida}));
    ASSERT_NE(r.AgregarLinea(1, 3, 1), 0);
    // The inner call adds line (1, 4, 1) and the change would make it equal to (1, 3, 1), so it is
    // refused. The line keeps its row and is counted in the deletions below. The message list
    // still holds just the earlier entry.
    EXPECT_FALSE(r.CambiarLinea(r.AgregarLinea(1, 4, 1), 1, 3, 1));
    EXPECT_EQ(mensajes(), QStringList({kLineaRepetida}));
    ASSERT_TRUE(porCategoria.EliminarReporte(porCategoria.IDPersonalizadoDatos));
    CPersonalizadoDatos leido(c());
    ASSERT_TRUE(leido.Init(r.IDPersonalizadoDatos));
    EXPECT_EQ(leido.Nombre, "Peso d'hembras");
    ASSERT_TRUE(r.EliminarReporte(r.IDPersonalizadoDatos));
    // The report by category leaves 2 tombstones, its header and one line. The other leaves 6: its
    // header, three lines for the operations, (1, 3, 1) and (1, 4, 1).
    EXPECT_EQ(lapidas(), 8);
    EXPECT_EQ(finca->contar("PersonalizadoDetalle") + finca->contar("PersonalizadoDatos"), 0);
}

// A saved report whose columns are empty loads its numbers as -1 and its
// texts empty; a Null working-copy flag loads as none.
TEST_F(DefinicionesTest, UnReporteConColumnasVaciasCargaMenosUno)
{
    finca->ejecutar("INSERT INTO PersonalizadoDatos (Nombre, Tipo, IDCampoCategorico, Periodos, Periodicidad, "
                    "TipoPeriodo, Fecha, Temporal) VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    const qint32 vacio = qint32(c()->lastInsertRowId());
    CPersonalizadoDatos r(c());
    // Name and flag are set beforehand so that the test fails if loading skips Null columns and
    // leaves old values in place.
    r.Nombre = "anterior";
    r.Temporal = true;
    ASSERT_TRUE(r.Init(vacio));
    EXPECT_EQ(r.IDPersonalizadoDatos, vacio);
    EXPECT_EQ(r.Nombre, "");
    EXPECT_EQ(r.Tipo, "");
    EXPECT_EQ(r.IDCampoCategorico, -1);
    EXPECT_EQ(r.Periodos, -1);
    EXPECT_EQ(r.Periodicidad, -1);
    EXPECT_EQ(r.TipoPeriodo, -1);
    EXPECT_FALSE(r.Fecha.isValid());
    EXPECT_FALSE(r.Temporal);

    // A report over time saved without a category field loads back -1.
    CPersonalizadoDatos t(c());
    t.Nombre = "Pesos";
    t.Tipo = "T";
    t.IDCampoCategorico = -1;
    t.Periodos = 6;
    ASSERT_TRUE(t.Guardar());
    // The column stores Null, not the number -1; the -1 exists only in the object.
    EXPECT_TRUE(c()->scalar("SELECT IDCampoCategorico FROM PersonalizadoDatos WHERE IDPersonalizadoDatos = ?",
                            {t.IDPersonalizadoDatos})
                    .isNull());
    CPersonalizadoDatos leido(c());
    ASSERT_TRUE(leido.Init(t.IDPersonalizadoDatos));
    EXPECT_EQ(leido.IDCampoCategorico, -1);
    EXPECT_EQ(leido.Periodos, 6);
    EXPECT_EQ(mensajes(), QStringList());
}

// The unnamed report is the first whose name is the empty text: a header
// whose name is Null (as a download may leave it) keeps its lines.
TEST_F(DefinicionesTest, LasLineasQueSeBorranSonLasDelPrimerReporteDeNombreVacio)
{
    // Inserted before the report with the empty name, so a search that took Null for empty text
    // would reach this one first and delete the wrong lines.
    finca->ejecutar("INSERT INTO PersonalizadoDatos (Nombre, Tipo) VALUES (NULL, 'T')");
    CPersonalizadoDatos nulo(c());
    ASSERT_TRUE(nulo.Init(qint32(c()->lastInsertRowId())));
    ASSERT_NE(nulo.AgregarLinea(1, 2, 1), 0);
    CPersonalizadoDatos vacio(c());
    vacio.Tipo = "T";
    ASSERT_TRUE(vacio.Guardar());
    ASSERT_NE(vacio.AgregarLinea(1, 2, 1), 0);
    ASSERT_NE(vacio.AgregarLinea(1, 3, 2), 0);

    ASSERT_TRUE(vacio.EliminarDetalleTemporal());
    const auto lineas = [&](qint32 id) {
        return finca->contar("PersonalizadoDetalle", "IDPersonalizadoDatos = ?", {id});
    };
    EXPECT_EQ(lineas(nulo.IDPersonalizadoDatos), 1);
    EXPECT_EQ(lineas(vacio.IDPersonalizadoDatos), 0);
    // Only lines are deleted; both headers stay.
    EXPECT_EQ(finca->contar("PersonalizadoDatos"), 2);
}
