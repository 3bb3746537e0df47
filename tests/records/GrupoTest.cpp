/*
 * Saves, loads and deletes animal groups and their memberships, then checks the rows left in
 * ListaGrupo, Grupos, RegistroEliminado and RegistroErrores. The tests drive the record objects
 * over the fixture's connection and use raw SQL both to plant rows and to count results, so stored
 * data is judged as well as return values. Failures are forced with SQLite temp triggers that
 * abort an insert or update. Within a test, steps build on rows and object fields left by earlier
 * ones, so their order matters.
 */
#include "support/FincaPrueba.h"

#include "records/CGrupoAnimal.h"
#include "records/CListaGrupo.h"

using namespace fincaprueba;

namespace {

using GrupoTest = FincaRegistros;

TEST_F(GrupoTest, ListaGrupoGuardarPorNombreYTemporal)
{
    CListaGrupo g(conexion());
    g.Descripcion = "D'Artagnan";
    ASSERT_TRUE(g.Guardar());
    const qint32 id = g.IDGrupo;
    EXPECT_GT(id, 0);
    // The second save finds the name already stored and must update, not insert, so the count
    // stays 1. The apostrophe in the name also has to survive both the save and the lookup.
    ASSERT_TRUE(g.Guardar());
    EXPECT_EQ(cuenta("ListaGrupo", "Descripcion = ?", {"D'Artagnan"}), 1);
    // A name already in the table updates the object's own group only: a
    // fresh object writes nothing and keeps no number; another group saved
    // under that name keeps its own number, the named row untouched.
    sql("UPDATE ListaGrupo SET Modificado = '2000-01-01 00:00:00'");
    CListaGrupo fresco(conexion());
    fresco.Descripcion = "D'Artagnan";
    ASSERT_TRUE(fresco.Guardar());
    EXPECT_EQ(fresco.IDGrupo, 0);
    CListaGrupo otro(conexion());
    otro.Descripcion = "Otro";
    ASSERT_TRUE(otro.Guardar());
    const qint32 idOtro = otro.IDGrupo;
    otro.Descripcion = "D'Artagnan";
    ASSERT_TRUE(otro.Guardar());
    EXPECT_EQ(otro.IDGrupo, idOtro);
    // The 2000 date planted above serves as a marker: it is still there only if neither save
    // rewrote the named row.
    EXPECT_EQ(cuenta("ListaGrupo", "IDGrupo = ? AND Modificado LIKE '2000%'", {id}), 1);
    EXPECT_EQ(cuenta("ListaGrupo", "IDGrupo = ? AND Descripcion = ?", {idOtro, "D'Artagnan"}), 1);
    // At this point two groups share the name, so the lookup below could find either; removing
    // this one leaves id as the only match. Raw SQL writes no tombstone, which the total of 1 at
    // the end of the test depends on.
    sql("DELETE FROM ListaGrupo WHERE IDGrupo = ?", {idOtro});

    CListaGrupo l(conexion());
    // The lookup ignores case: the lower-case name finds the row stored as D'Artagnan.
    l.ObtenerGrupoPorNombre("d'artagnan");
    EXPECT_EQ(l.IDGrupo, id);
    // Loading a number that does not exist must clear the object, not leave the group found just
    // before.
    l.Init(9999);
    EXPECT_EQ(l.IDGrupo, 0);
    EXPECT_EQ(l.Modificado, "0");

    EXPECT_EQ(CListaGrupo::ObtenerIDGrupoTemporal(conexion()), 0);
    CListaGrupo::CrearGrupoTemporal(conexion());
    // The repeated call must not add a second Temporal row.
    CListaGrupo::CrearGrupoTemporal(conexion());
    const qint32 temporal = CListaGrupo::ObtenerIDGrupoTemporal(conexion());
    EXPECT_GT(temporal, 0);
    EXPECT_EQ(cuenta("ListaGrupo", "Descripcion = 'Temporal'"), 1);
    // One membership goes in the temporary group and one in an ordinary group, so the single row
    // left afterwards shows that the deletion is limited to the temporary group.
    sql("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada) VALUES (?, 1, '2022-01-01'), (?, 2, '2022-01-01')", {temporal, id});
    l.EliminarGrupoTemporal();
    EXPECT_EQ(cuenta("Grupos"), 1);
    EXPECT_EQ(cuenta("ListaGrupo", "Descripcion = 'Temporal'"), 1);
    // Its memberships were uploaded like any group's: each leaves its tombstone.
    EXPECT_EQ(cuenta("RegistroEliminado"), 1);
    // With the total also 1, this shows that the ListaGrupo row itself got no tombstone: the group
    // is emptied but stays listed.
    EXPECT_EQ(cuenta("RegistroEliminado", "NombreTabla = 'Grupos'"), 1);
}

TEST_F(GrupoTest, EliminarGrupoEscribeUnaLapidaPorFila)
{
    CListaGrupo g(conexion());
    g.Descripcion = "Lote";
    ASSERT_TRUE(g.Guardar());
    for (int a = 1; a <= 3; ++a)
        sql("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada) VALUES (?, ?, '2022-01-01')", {g.IDGrupo, a});
    EXPECT_TRUE(g.EliminarGrupo(g.IDGrupo));
    EXPECT_EQ(cuenta("RegistroEliminado", "NombreTabla = 'Grupos'"), 3);
    EXPECT_EQ(cuenta("RegistroEliminado", "NombreTabla = 'ListaGrupo'"), 1);
    EXPECT_EQ(cuenta("Grupos"), 0);
    EXPECT_EQ(cuenta("ListaGrupo", "Descripcion = 'Lote'"), 0);
}

// A refused insert answers false and, the number coming from the
// insert itself, no other group is overwritten.
TEST_F(GrupoTest, GuardarFallidoNoReportaExitoNiPisaOtroGrupo)
{
    sql("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (500, 'Existente')");
    // RAISE(ABORT) makes the insert fail and undoes that statement. A temp trigger is seen only by
    // the connection that created it, so it must be created on the one the records use.
    sql("CREATE TEMP TRIGGER rechaza BEFORE INSERT ON ListaGrupo BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    CListaGrupo g(conexion());
    g.Descripcion = "Nuevo";
    EXPECT_FALSE(g.Guardar());
    EXPECT_EQ(g.IDGrupo, 0);
    EXPECT_EQ(uno("SELECT Descripcion FROM ListaGrupo WHERE IDGrupo = 500").toString(), "Existente");

    sql("DROP TRIGGER temp.rechaza");
    sql("CREATE TEMP TRIGGER rechaza2 BEFORE INSERT ON Grupos BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    CGrupoAnimal m(conexion());
    m.IDAnimal = 1;
    m.IDGrupo = 500;
    m.FechaEntrada = "01/01/2022";
    EXPECT_FALSE(m.Guardar());
    // Animal and group are both valid here, so the text can only come from the refused insert.
    EXPECT_FALSE(m.GuardarValidando().isEmpty());

    // The milking-machine save: with no machine group open it falls back to
    // the plain save; with one open, the refused insert also undoes the
    // closing of the old group.
    sql("INSERT INTO ListaGrupo (IDGrupo, Descripcion, EsGrupoMaquinaOrdeno) VALUES (501, 'A', -1), (502, 'B', -1)");
    m.IDGrupo = 501;
    EXPECT_FALSE(m.GuardarMaquinaOrdeno());
    EXPECT_EQ(cuenta("Grupos"), 0);
    // The trigger has to go before the open membership can be planted, and a new one is then
    // created to refuse the move to group 502.
    sql("DROP TRIGGER temp.rechaza2");
    sql("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada) VALUES (501, 1, '2022-01-01')");
    sql("CREATE TEMP TRIGGER rechaza3 BEFORE INSERT ON Grupos BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    m.IDGrupo = 502;
    EXPECT_FALSE(m.GuardarMaquinaOrdeno());
    EXPECT_EQ(cuenta("Grupos"), 1);
    EXPECT_EQ(cuenta("Grupos", "IDGrupo = 501 AND FechaSalida IS NULL"), 1);
}

// A failed save tells the handler how far it got: 4 at the insert of a new
// name, 10 at the update of the object's own group.
TEST_F(GrupoTest, GuardarFallidoDiceSuPaso)
{
    sql("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (500, 'Existente')");
    sql("CREATE TEMP TRIGGER sin_alta BEFORE INSERT ON ListaGrupo BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    CListaGrupo nuevo(conexion());
    nuevo.Descripcion = "Nuevo";
    EXPECT_FALSE(nuevo.Guardar());
    sql("DROP TRIGGER temp.sin_alta");
    sql("CREATE TEMP TRIGGER sin_cambio BEFORE UPDATE ON ListaGrupo BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    CListaGrupo cargado(conexion());
    // Loading group 500 gives the object a number and a name already in the table, so the save
    // goes to the update instead of the insert.
    cargado.Init(500);
    EXPECT_FALSE(cargado.Guardar());
    sql("DROP TRIGGER temp.sin_cambio");
    EXPECT_EQ(uno("SELECT group_concat(Procedimiento || '/' || Objeto || '/' || Paso) FROM RegistroErrores").toString(),
              "Guardar/CLISTAGRUPO/4,Guardar/CLISTAGRUPO/10");
}

TEST_F(GrupoTest, ValidacionYMembresias)
{
    CGrupoAnimal vacio(conexion());
    // Messages accumulate in a fixed order, each ending in a line break, instead of stopping at
    // the first missing field.
    EXPECT_EQ(vacio.ValidarDatosBasicos(),
              "Debe ingresar el animal.\r\nDebe ingresar el grupo.\r\nDebe ingresar la fecha de entrada al grupo.\r\n");
    CGrupoAnimal m(conexion());
    m.IDAnimal = 1;
    m.IDGrupo = 77;
    m.FechaEntrada = "01/01/2022";
    // Group 77 passes the basic check because it is not zero, but has no row in ListaGrupo.
    EXPECT_EQ(m.ValidarDatos(), "El grupo no es válido.\r\n");
    CListaGrupo g(conexion());
    g.Descripcion = "Lote";
    g.Guardar();
    m.IDGrupo = g.IDGrupo;
    // An empty string means the save succeeded; the same call repeated is refused because animal 1
    // is now in the group.
    EXPECT_EQ(m.GuardarValidando(), "");
    EXPECT_EQ(m.GuardarValidando(), "El animal ya está en el grupo.\r\n");
    // The copy is taken before an exit date is set, so animal 2 is stored with FechaSalida NULL.
    CGrupoAnimal otro = m;
    otro.IDAnimal = 2;
    ASSERT_TRUE(otro.Guardar());
    // Fields hold day/month/year and the table holds ISO dates: 01/03/2022 is stored as
    // 2022-03-01. Closing animal 1's membership must leave animal 2's open in the same group.
    m.FechaSalida = "01/03/2022";
    ASSERT_TRUE(m.Guardar());
    EXPECT_EQ(cuenta("Grupos", "IDAnimal = 1 AND FechaSalida = '2022-03-01'"), 1);
    EXPECT_EQ(cuenta("Grupos", "IDAnimal = 2 AND FechaSalida IS NULL"), 1);
}

TEST_F(GrupoTest, MaquinaDeOrdenoCierraLaAnteriorConLaFechaDeHoy)
{
    sql("INSERT INTO ListaGrupo (IDGrupo, Descripcion, EsGrupoMaquinaOrdeno) VALUES (1, 'A', -1), (2, 'B', -1)");
    sql("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada) VALUES (1, 9, '2022-01-01')");
    CGrupoAnimal m(conexion());
    m.IDAnimal = 9;
    m.IDGrupo = 1;
    m.FechaEntrada = "01/05/2022";
    // Animal 9 is already in group 1, so this save succeeds without adding a row.
    ASSERT_TRUE(m.GuardarMaquinaOrdeno());
    EXPECT_EQ(cuenta("Grupos"), 1);
    m.IDGrupo = 2;
    ASSERT_TRUE(m.GuardarMaquinaOrdeno());
    // The exit date does not come from FechaEntrada, which is 2022-05-01 and goes only to the new
    // membership.
    EXPECT_EQ(cuenta("Grupos", "IDGrupo = 1 AND FechaSalida = '2022-06-01'"), 1);  // today, as the farm code does
    EXPECT_EQ(cuenta("Grupos", "IDGrupo = 2 AND FechaSalida IS NULL AND FechaEntrada = '2022-05-01'"), 1);
}

}  // namespace
