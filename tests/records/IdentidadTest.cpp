/*
 * Checks the records that say who an animal is: its identifiers, its breed fractions and its stays
 * on farms. The tests save through the record objects and read the tables back with raw SQL, so a
 * fault hidden by the object's own loading still shows. The full identification save follows one
 * path: a setting holds a type number, the type's name selects a column of Identificacion, and
 * that column's value becomes the animal's name in Animales. Breed texts are built from stored
 * numerators and denominators, and undoing a stay deletes the open ones and reopens the latest
 * closed one.
 */
#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/TrampaEscuchada.h"

#include "records/CAnimalRaza.h"
#include "records/CIdentificacion.h"
#include "records/CTrazabilidad.h"

#include <functional>

using namespace fincaprueba;

namespace {

using IdentidadTest = FincaRegistros;

TEST_F(IdentidadTest, GuardarYGrabarNombreConservaLosDemasIdentificadores)
{
    animal(1, true);
    CIdentificacion vacio;
    // A new object carries no animal number, so the save is refused before a row is written and
    // the reason is left in Error.
    EXPECT_FALSE(vacio.Guardar());
    EXPECT_EQ(vacio.Error, "El animal no existe.\r\n");
    EXPECT_EQ(cuenta("Identificacion"), 0);

    CIdentificacion i;
    i.IDAnimal = 1;
    i.Orejera = "OR-1";
    i.CertificadoADN = "ADN";
    i.Transponder = "123";
    // Both kinds of quote must come back unchanged; an apostrophe joined into the SQL text would
    // end the literal early.
    i.Otra = "O'Hara \"x\"";
    ASSERT_TRUE(i.Guardar());
    // The repeated save must land on the row the first one made. If it inserted again, the count
    // below would be 2.
    ASSERT_TRUE(i.Guardar());
    EXPECT_EQ(cuenta("Identificacion"), 1);
    EXPECT_TRUE(uno("SELECT GuidIdentificacion FROM Identificacion").toString().startsWith(u'{'));

    CIdentificacion otro;
    // This object was not loaded, so its other identifiers are empty in memory. The call must
    // write the name column alone, because saving the whole object here would blank the ear tag,
    // DNA certificate and transponder stored above. An empty result means success.
    EXPECT_EQ(otro.GrabarNombrePorId(1, "Nueva"), "");
    otro.Init(1);
    EXPECT_EQ(otro.Nombre, "Nueva");
    EXPECT_EQ(otro.Orejera, "OR-1");
    EXPECT_EQ(otro.CertificadoADN, "ADN");
    EXPECT_EQ(otro.Transponder, "123");
    EXPECT_EQ(otro.Otra, "O'Hara \"x\"");
    EXPECT_EQ(otro.ObtenerIDAnimalPorNombre("Nueva"), 1);
    // A value that no row holds gives 0, which callers must read as no animal.
    EXPECT_EQ(otro.ObtenerIDAnimalPorOrejera("nada"), 0);

    // An animal without a row empties what the object held.
    otro.Init(2);
    EXPECT_TRUE(otro.Orejera.isEmpty());
    EXPECT_EQ(otro.IDIdentificacion, 0);
}

TEST_F(IdentidadTest, TransponderEnAmbasFormas)
{
    // The first number is stored padded with zeros to 15 digits, the second is short, and the
    // third contains a space.
    sql("INSERT INTO Identificacion (IDAnimal, Transponder) VALUES (1, '000000000000123'), (2, '456'), (3, '982 000123456789')");
    CIdentificacion i;
    // The look-up bridges the padding in both directions: the short 123 finds the padded row, and
    // the padded 456 finds the short one.
    EXPECT_EQ(i.ObtenerIDAnimalPorTransponder("123"), 1);
    EXPECT_EQ(i.ObtenerIDAnimalPorTransponder("000000000000456"), 2);
    EXPECT_EQ(i.ObtenerIDAnimalPorTransponder("982 000123456789"), 3);
    // The space belongs to the stored value. With it the row is found; without it the answer is 0,
    // so blanks are not dropped from the comparison.
    EXPECT_EQ(i.ObtenerIDAnimalPorTransponder("982000123456789"), 0);
}

// The main identification's column comes from data; only a real
// identifier column of Identificacion is accepted, named as the type is
// stored (a type " Orejera" is not the ear tag's).
TEST_F(IdentidadTest, IdentificacionCompletaSoloColumnasReales)
{
    animal(1, true);
    // Type 91 names a column that exists but is no identifier, 92 carries SQL text in its name,
    // and 93 differs from 90 by a leading space.
    sql("INSERT INTO TipoIdentificacion (IDTipoIdentificacion, NombreTipoIdentificacion) VALUES (90, 'Orejera'), "
        "(91, 'IDAnimal'), (92, 'Nombre FROM Identificacion; --'), (93, ' Orejera')");
    CIdentificacion i;
    i.IDAnimal = 1;
    i.Nombre = "N1";
    i.Orejera = "E-77";
    struct Caso {
        const char* tipo;
        const char* nombre;
    };
    // The order matters: the refused types come first, and each must leave the name at A1. Type 90
    // goes last because it renames the animal to E-77, after which a refused type could no longer
    // be checked against A1. Number 999 has no type row at all.
    for (const Caso& c : {Caso{"91", "A1"}, Caso{"92", "A1"}, Caso{"999", "A1"}, Caso{"93", "A1"}, Caso{"90", "E-77"}}) {
        parametro("TipoIdentificacion", QString::fromLatin1(c.tipo));
        i.GrabarIdentificacionCompleta();
        EXPECT_EQ(uno("SELECT Nombre FROM Animales WHERE IDAnimal = 1").toString(), QString::fromLatin1(c.nombre)) << c.tipo;
    }
    // Upper and lower case are not told apart here, while the GUID column is refused although the
    // table has it.
    EXPECT_TRUE(CIdentificacion::EsColumnaIdentificador("transponder"));
    EXPECT_FALSE(CIdentificacion::EsColumnaIdentificador("GuidIdentificacion"));

    // A type the settings added is a column of its own and names the animal too.
    CIdentificacion::AgregarColumna(conexion(), QStringLiteral("Tatuaje"));
    sql("INSERT INTO TipoIdentificacion (IDTipoIdentificacion, NombreTipoIdentificacion) VALUES (94, 'Tatuaje')");
    // The value goes in by SQL, not through the object. The save that follows must leave this
    // column as it is and then read the name from the stored row.
    sql("UPDATE Identificacion SET Tatuaje = 'T-5' WHERE IDAnimal = 1");
    parametro("TipoIdentificacion", QStringLiteral("94"));
    i.GrabarIdentificacionCompleta();
    EXPECT_EQ(uno("SELECT Nombre FROM Animales WHERE IDAnimal = 1").toString(), QStringLiteral("T-5"));
}

// The animal's new name is written by the name-only save: a failure there
// reaches the handler as CAnimal.GrabarSoloNombre; retried, it is written.
TEST_F(IdentidadTest, IdentificacionCompletaGrabaElNombreBajoGrabarSoloNombre)
{
    animal(1, true);
    sql("INSERT INTO TipoIdentificacion (IDTipoIdentificacion, NombreTipoIdentificacion) VALUES (90, 'Orejera')");
    parametro("TipoIdentificacion", QStringLiteral("90"));
    // The trigger refuses the rename while the error log is empty. The first attempt therefore
    // fails, the logged failure makes the condition false, and the retry passes without the test
    // having to step in.
    sql("CREATE TRIGGER no_nombre BEFORE UPDATE OF Nombre ON Animales WHEN (SELECT COUNT(*) FROM RegistroErrores) = 0 "
        "BEGIN SELECT RAISE(ABORT, 'no'); END");
    TrampaEscuchada trampa({Dialogos::vbRetry});
    CIdentificacion i;
    i.IDAnimal = 1;
    i.Orejera = "E-77";
    i.GrabarIdentificacionCompleta();
    // One entry shows that the write failed once and that the retry raised nothing more.
    EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("CAnimal.GrabarSoloNombre")});
    EXPECT_EQ(uno("SELECT Nombre FROM Animales WHERE IDAnimal = 1").toString(), QStringLiteral("E-77"));
    sql("DROP TRIGGER no_nombre");
}

// Bound to another file, the object saves its row there, and takes the
// settings, types and row that name the animal from the open farm.
TEST_F(IdentidadTest, IdentificacionCompletaLeeLaGranjaAbierta)
{
    animal(1, true);
    sql("INSERT INTO TipoIdentificacion (IDTipoIdentificacion, NombreTipoIdentificacion) VALUES (90, 'Orejera')");
    parametro("TipoIdentificacion", QStringLiteral("90"));
    // The two files get different ear tags for the same animal, E-77 in the open farm and X-1 in
    // the copy, so the checks can tell which file each value was read from.
    sql("INSERT INTO Identificacion (IDAnimal, Orejera) VALUES (1, 'E-77')");
    auto otra = fincaprueba::abrir(fincaprueba::copiarPlantilla(QStringLiteral("Otra.fin")));
    CIdentificacion i(*otra);
    i.IDAnimal = 1;
    i.Orejera = QStringLiteral("X-1");
    i.GrabarIdentificacionCompleta();
    EXPECT_EQ(otra->scalar(QStringLiteral("SELECT Orejera FROM Identificacion WHERE IDAnimal = 1")).toString(), QStringLiteral("X-1"));
    EXPECT_EQ(uno("SELECT Nombre FROM Animales WHERE IDAnimal = 1").toString(), QStringLiteral("E-77"));
}

TEST_F(IdentidadTest, ComposicionRacial)
{
    sql("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (101, 'Alfa', 'A'), (102, 'Beta', 'B'), (103, 'Gama', 'C')");
    for (qint32 id : {1, 2, 3, 4, 5})
        animal(id, true);
    sql("UPDATE Animales SET IDPadre = 1 WHERE IDAnimal = 5");
    CAnimalRaza r;
    r.IDAnimal = 1;
    // A breed is found by its name in another case ("alfa") or by its short name ("B"). Slots are
    // counted from 1 here but from 0 in the arrays, so slot 1 fills IDRaza[0].
    r.setRaza(1, "alfa");
    r.setRaza(2, "B");
    r.setRaza(3, "Gama");
    // The fractions are 1/2, 1/4 and 1/4, shown below as 50%, 25% and 25%. The fourth slot is
    // unused and its zero denominator must not be divided by.
    r.Num = {1, 1, 1, 0};
    r.Den = {2, 4, 4, 0};
    ASSERT_TRUE(r.Guardar());
    EXPECT_EQ(r.IDRaza[0], 101);
    EXPECT_EQ(r.IDRaza[1], 102);
    // With slot 1 empty, the blank that separates the parts still comes out, which is why the
    // expected text for animal 2 starts with a space.
    sql("INSERT INTO RazaAnimales (IDAnimal, IDRaza2, Num2, Den2) VALUES (2, 102, 1, 2)");
    // Halves round to the even neighbour: 1/8 is 12.5 and gives 12, 3/8 is 37.5 and gives 38, so
    // the parts still add up to 100.
    sql("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2) VALUES (3, 101, 1, 8, 102, 3, 8)");
    // A zero numerator adds no part, so the text is "-", the same as for animal 99, which has no
    // row.
    sql("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (4, 101, 0, 1)");
    struct Caso {
        qint32 id;
        const char* texto;
    };
    for (const Caso& c : {Caso{1, "50% A 25% B 25% C"}, Caso{2, " 50% B"}, Caso{3, "12% A 38% B"}, Caso{4, "-"}, Caso{99, "-"}})
        EXPECT_EQ(r.RazaAnimal(c.id), QString::fromLatin1(c.texto)) << c.id;
    // Animal 5 has animal 1 as its father and therefore shows that animal's composition; no mother
    // was set, which gives "-".
    EXPECT_EQ(r.RazaPadre(5), "50% A 25% B 25% C");
    EXPECT_EQ(r.RazaMadre(5), "-");

    // The parent's number comes from the animal look-up: a failed read is
    // told under its name, and leaving gives no parent ("-").
    const std::pair<const char*, std::function<QString()>> padres[] = {
        {"CAnimal.ObtenerIDPadre", [&] { return r.RazaPadre(5); }},
        {"CAnimal.ObtenerIDMadre", [&] { return r.RazaMadre(5); }},
    };
    for (const auto& [nombre, leer] : padres) {
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        // The answer must be queued before the read, because the dialog opens while the read is
        // failing.
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("Animales"));
        EXPECT_EQ(leer(), QStringLiteral("-")) << nombre;
        EXPECT_EQ(rechazo.informados, QStringList{QString::fromLatin1(nombre)});
    }

    // No check of the number: animal 0 gets its row as any other.
    CAnimalRaza cero;
    cero.setRaza(1, "Desconocido");
    EXPECT_GT(cero.IDRaza[0], 0);
    EXPECT_EQ(cero.IDAnimal, 0);
    EXPECT_TRUE(cero.Guardar());
    EXPECT_EQ(cuenta("RazaAnimales", "IDAnimal = 0 AND IDRaza1 = ?", {cero.IDRaza[0]}), 1);
}

// Every open stay deleted leaves its own tombstone, on the same file,
// and the latest closed stay is reopened.
TEST_F(IdentidadTest, DeshacerUltimaTrazabilidad)
{
    sql("INSERT INTO Trazabilidad (IDAnimal, FechaEntrada, FechaSalida) VALUES "
        "(1, '2018-01-01', '2019-05-01'), (1, '2019-06-01', '2021-03-10'), (1, '2021-03-20', NULL), (1, '2021-03-21', NULL)");
    // The GUIDs have to be collected before the undo, since the deleted rows can no longer supply
    // them for the tombstone check.
    const auto guids = uno("SELECT group_concat(GuidTrazabilidad) FROM Trazabilidad WHERE FechaSalida IS NULL").toString();
    CTrazabilidad t;
    EXPECT_EQ(t.DeshacerUltimaTrazabilidad(1), "");
    // Four stays become two: both open ones go, the one entered on 2019-06-01 loses its exit date,
    // and the one from 2018 stays closed.
    EXPECT_EQ(cuenta("Trazabilidad", "IDAnimal = 1"), 2);
    EXPECT_EQ(cuenta("RegistroEliminado", "NombreTabla = 'Trazabilidad'"), 2);
    for (const QString& g : guids.split(u','))
        EXPECT_EQ(cuenta("RegistroEliminado", "GuidRegistro = ?", {g}), 1);
    EXPECT_EQ(cuenta("Trazabilidad", "FechaSalida IS NULL AND FechaEntrada = '2019-06-01'"), 1);

    // Closed stays only: nothing deleted, the latest reopened (already open now).
    sql("INSERT INTO Trazabilidad (IDAnimal, FechaEntrada, FechaSalida) VALUES (2, '2018-01-01', '2019-05-01')");
    t.DeshacerUltimaTrazabilidad(2);
    EXPECT_EQ(cuenta("Trazabilidad", "IDAnimal = 2 AND FechaSalida IS NULL"), 1);
    // The total is still the two tombstones of animal 1, so reopening alone adds none.
    EXPECT_EQ(cuenta("RegistroEliminado"), 2);
}

TEST_F(IdentidadTest, TrazabilidadGuardarYCargar)
{
    CTrazabilidad t;
    t.IDAnimal = 3;
    t.NombreFinca = "La Esperanza";
    t.FechaEntrada = "01/02/2020";
    ASSERT_TRUE(t.Guardar());
    // The object stays tied to the row it inserted, so this save updates that row and the count
    // remains 1.
    t.Vereda = "El Alto";
    ASSERT_TRUE(t.Guardar());
    EXPECT_EQ(cuenta("Trazabilidad", "IDAnimal = 3"), 1);
    CTrazabilidad l;
    // The stay is picked by animal and entry date, given here as year-month-day, while the field
    // holds the same day as 01/02/2020, day first. A missing exit date loads as empty text.
    l.Init(3, "2020-02-01");
    l.CargarPropiedades();
    EXPECT_EQ(l.Vereda, "El Alto");
    EXPECT_EQ(l.FechaEntrada, "01/02/2020");
    EXPECT_TRUE(l.FechaSalida.isEmpty());
}

}  // namespace
