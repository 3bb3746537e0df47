/*
 * Drives the animal selection behind a listing against a scratch farm database and checks which
 * rows survive it. A run has three steps that must go in order: GeneraTabla fills Personalizado
 * from the view vw_Prueba, GenerarSeleccionados writes to Incluidos the animals that meet the
 * criteria, and FiltrarPersonalizado cuts Personalizado down to those animals. The steps pass data
 * through tables on one connection, along with the saved projection date and the criteria rows in
 * Filtro, so each test must reset whatever an earlier run left there. Tests of failures queue the
 * user's answer in dialogos, make a read or a drop fail, and then compare the error log, the
 * reported step and the rows left.
 */
#include "FincaListados.h"

#include "core/ControlErrores.h"
#include "core/ControlErroresPaso.h"
#include "core/basFuncionesDatos.h"
#include "listings/pipeline/Incluidos.h"
#include "listings/pipeline/SeleccionListado.h"
#include "listings/pipeline/TablasListado.h"
#include "support/LecturaRechazada.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <optional>

using namespace basListados;
using namespace basFunciones;

namespace {

// Base fixture for the listing tests. It supplies one plain view and fixed dates, so that a test
// only has to add animals, events and criteria.
class SeleccionListado : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        // The first date is the projection date, the day on which animals are judged. The other
        // two bound the listing's period, here 1 January to 1 June 2024.
        GuardarFechasListados(QDate(2024, 6, 1), QDate(2024, 1, 1), QDate(2024, 6, 1));
        // The key is exposed under the name Animal because the filter matches that column with
        // Incluidos. The order by IDAnimal is what lets the tests write their expected names in
        // the order the animals were created.
        vista("vw_Prueba", "SELECT IDAnimal AS Animal, Nombre FROM Animales ORDER BY IDAnimal");
    }
    // Animals named by weight ("sin" never weighed); the listing's names kept.
    QStringList pesosQuePasan(const QStringList& valores, const QList<QPair<QString, QVariant>>& animales)
    {
        for (const auto& [nombre, peso] : animales) {
            const qint32 id = animal(nombre);
            // An invalid QVariant means that the animal has no weighing up to the projection date,
            // which is not the same as a weighing stored without a weight.
            if (peso.isValid())
                pesaje(id, QDate(2024, 5, 1), peso);
            // Dated one day after the projection. If it were read, "sin" would weigh 1000 and pass
            // ">250", and "a" would fail "<300", so the weight tests would notice.
            pesaje(id, QDate(2024, 6, 2), 1000);  // after the projection date: never read
        }
        // Each value becomes a Filtro row of its own, and several rows for one item are read
        // together as a single test. The 2 is the type given to the quantity criteria in these
        // tests; the text criteria use 1.
        for (const QString& v : valores)
            criterio(kProduccion, "Peso", 2, v);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so cannot be
        // used in a function that returns a QStringList.
        EXPECT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
        EXPECT_TRUE(GenerarSeleccionados(finca->conexion(), true));
        EXPECT_TRUE(FiltrarPersonalizado(finca->conexion()));
        return columna("Personalizado", "Nombre");
    }
};

// The bound is strict: 299.9 passes and 300 does not. An animal without a weight passes too, as a
// weight of 0 would.
TEST_F(SeleccionListado, PesoMenorQue)
{
    EXPECT_EQ(pesosQuePasan({"<300"}, {{"a", 299.9}, {"b", 300}, {"sin", {}}}), QStringList({"a", "sin"}));
}

// Strict on this side as well: 250 is out and 250.5 is in. The unweighed animal, which passes any
// "<" with a positive bound, fails here.
TEST_F(SeleccionListado, PesoMayorQueDejaFueraLosNoPesados)
{
    EXPECT_EQ(pesosQuePasan({">250"}, {{"a", 250}, {"b", 250.5}, {"sin", {}}}), QStringList({"b"}));
}

// With three rows the "=" value takes over as the lower bound, so the range is above 270 and below
// 300. 260 is out although it exceeds 250, 270 and 300 are out as the ends, and only 280 remains.
TEST_F(SeleccionListado, PesoConTresFilasEsUnRangoDesdeElIgual)
{
    EXPECT_EQ(pesosQuePasan({">250", "=270", "<300"}, {{"a", 260}, {"b", 270}, {"c", 280}, {"d", 300}, {"sin", {}}}),
              QStringList({"c"}));
}

// Equality has no tolerance: 250.1 is not 250.
TEST_F(SeleccionListado, PesoIgual)
{
    EXPECT_EQ(pesosQuePasan({"=250"}, {{"a", 250}, {"b", 250.1}, {"sin", {}}}), QStringList({"a"}));
}

TEST_F(SeleccionListado, SinVerFiltroEntranTodosLosAnimalesDeLaFinca)
{
    animal("a");
    // This animal left the farm in 2023, before the projection date, and still has to be listed
    // when the filter is not used.
    animal("b", false, QDate(2019, 1, 1), QDate(2023, 1, 1));
    ASSERT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
    // No animal here could meet this, so reading the criterion despite the false passed below
    // would leave the listing empty.
    criterio(kProduccion, "Peso", 2, ">5000");
    ASSERT_TRUE(GenerarSeleccionados(finca->conexion(), false));
    // The counts can be compared because the view gives exactly one row per animal.
    EXPECT_EQ(finca->contar("Incluidos"), finca->contar("Animales"));
    ASSERT_TRUE(FiltrarPersonalizado(finca->conexion()));
    EXPECT_EQ(columna("Personalizado", "Nombre"), QStringList({"a", "b"}));
}

// The filtering tells each failing step by its number: the drop of the
// last filtering's copy is 1, the cut 5. Retry runs the step again; going
// on past the drop reaches the cut, past the cut the rows stay uncut; a
// leave at the drop ends the filtering before its cut.
TEST_F(SeleccionListado, CadaPasoDelFiltradoSeDiceConSuNumero)
{
    animal("a");
    // Kept because every case takes b out of Incluidos. A cut that works therefore leaves only
    // "a", and a cut that did not happen shows as "a", "b".
    const qint32 b = animal("b");
    const struct {
        const char* tabla;  // the one refused
        bool borrado;       // its drop, else its read
        int respuesta;
        int paso;
        // What FiltrarPersonalizado returns, which does not tell whether rows were cut. Leaving at
        // the drop gives false, while leaving at the cut gives true with an empty table.
        bool cortado;
        QStringList quedan;  // the rows listed after it
    } casos[] = {
        {"Personalizado2", true, Dialogos::vbIgnore, 1, true, {"a"}},
        {"Personalizado2", true, Dialogos::vbRetry, 1, true, {"a"}},
        {"Personalizado2", true, Dialogos::vbAbort, 1, false, {"a", "b"}},
        // A cut not made leaves the filtered table without rows either way.
        {"Incluidos", false, Dialogos::vbIgnore, 5, true, {}},
        {"Incluidos", false, Dialogos::vbRetry, 5, true, {"a"}},
        {"Incluidos", false, Dialogos::vbAbort, 5, true, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + " " + std::to_string(c.respuesta));
        // Rebuilt for each case, since the case before has cut or emptied Personalizado.
        ASSERT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
        ASSERT_TRUE(GenerarSeleccionados(finca->conexion(), false));
        finca->ejecutar("DELETE FROM Incluidos WHERE IDAnimal = ?", {b});
        // A copy from an earlier filtering is put in place so that step 1 has something to drop.
        // Its presence afterwards also shows whether that drop took effect.
        finca->ejecutar("DROP TABLE IF EXISTS Personalizado2");
        finca->ejecutar("CREATE TABLE Personalizado2 (Animal TEXT)");
        dialogos.limpiar();
        dialogos.encolarRespuesta(c.respuesta);
        QStringList pasos;
        // The observer writes into pasos by reference, so it must be taken off before this
        // iteration ends and pasos is destroyed.
        ControlErrores::setObservadorPaso([&](long, const QString& procedimiento, const QString& modulo, int paso) {
            pasos << QStringLiteral("%1.%2 %3").arg(modulo, procedimiento).arg(paso);
        });
        bool cortado = false;
        {
            // Both start empty and only one is filled, so a case refuses either the read or the
            // drop. They are destroyed when the block closes, before the checks below run queries
            // of their own.
            std::optional<fincaprueba::LecturaRechazada> lectura;
            std::optional<fincaprueba::BorradoRechazado> borrado;
            if (c.borrado)
                borrado.emplace(*finca->conexion(), QString::fromLatin1(c.tabla));
            else
                lectura.emplace(*finca->conexion(), QString::fromLatin1(c.tabla));
            cortado = FiltrarPersonalizado(finca->conexion());
        }
        ControlErrores::setObservadorPaso({});
        // Exactly one step is expected, even after a retry: the refusal strikes once and the
        // second attempt goes through without a report.
        EXPECT_EQ(pasos, QStringList{QStringLiteral("basListados.FiltrarPersonalizado %1").arg(c.paso)});
        EXPECT_EQ(cortado, c.cortado);
        EXPECT_EQ(columna("Personalizado", "Nombre"), c.quedan);
        // The copy is gone once its drop has run.
        EXPECT_EQ(finca->conexion()->hasTable("Personalizado2"), c.borrado && c.respuesta != Dialogos::vbRetry);
    }
}

// The selection works row by row and not animal by animal, so an animal listed twice must keep
// both of its rows or lose both.
TEST_F(SeleccionListado, FilasRepetidasDeUnAnimalQuedanOSeVanJuntas)
{
    const qint32 a = animal("a");
    animal("b");
    pesaje(a, QDate(2024, 1, 1), 10);
    // Joining with a two-row subquery lists each animal twice. Ordering by the first column,
    // Animal, keeps the repeated rows together.
    vista("vw_Prueba", "SELECT a.IDAnimal AS Animal, a.Nombre FROM Animales a, (SELECT 1 UNION ALL SELECT 2) ORDER BY 1");
    criterio(kProduccion, "Peso", 2, "=10");
    ASSERT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
    ASSERT_TRUE(GenerarSeleccionados(finca->conexion(), true));
    // Incluidos gets one entry for each listed row of a chosen animal, so "a" is there twice.
    EXPECT_EQ(columna("Incluidos", "IDAnimal"), QStringList({QString::number(a), QString::number(a)}));
    ASSERT_TRUE(FiltrarPersonalizado(finca->conexion()));
    // Two rows and not four: the repeated entries in Incluidos must not multiply the listing's
    // rows, as a plain join between the two would.
    EXPECT_EQ(columna("Personalizado", "Nombre"), QStringList({"a", "a"}));
}

TEST_F(SeleccionListado, CategoriaSinDistinguirMayusculasYCombinadaConPeso)
{
    // Ages at the projection date 1 June 2024.
    finca->ejecutar("UPDATE Categorias SET Maxima = 3 WHERE Etiqueta IN ('Hembra Lactante', 'Macho Lactante')");
    finca->ejecutar("UPDATE Categorias SET Maxima = 6 WHERE Etiqueta IN ('Hembra Crecimiento I', 'Macho Crecimiento I')");
    finca->ejecutar("UPDATE Categorias SET Maxima = 12 WHERE Etiqueta IN ('Hembra Crecimiento II', 'Macho Crecimiento II')");
    // The criterion holds the category's Nombre, so it is looked up by the Etiqueta instead of
    // being written into the test.
    const QString vaca = finca->escalar("SELECT Nombre FROM Categorias WHERE Etiqueta = 'Vaca'").toString();
    const qint32 madre = animal("madre", true, QDate(2020, 1, 1));
    const qint32 novilla = animal("novilla", true, QDate(2021, 1, 1));
    const qint32 tarde = animal("tarde", true, QDate(2021, 1, 1));
    animal("macho", false, QDate(2020, 1, 1));
    finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2023-01-01', 1)", {madre});
    // This calving falls a month after the projection date. On 1 June 2024 "tarde" has not calved,
    // so she must not count as a cow, while "madre", who calved in 2023, does.
    finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2024-07-01', 1)", {tarde});
    pesaje(madre, QDate(2024, 1, 1), 60);
    pesaje(novilla, QDate(2024, 1, 1), 60);
    // Given in capitals to show that case does not matter when the category is compared.
    criterio(kPoblacion, "Categoría", 1, vaca.toUpper());
    ASSERT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
    ASSERT_TRUE(GenerarSeleccionados(finca->conexion(), true));
    ASSERT_TRUE(FiltrarPersonalizado(finca->conexion()));
    EXPECT_EQ(columna("Personalizado", "Nombre"), QStringList({"madre"}));
    Q_UNUSED(novilla);
}

// The filter keeps the rows the template's delete keeps, whether every row
// stays or some go: cells of no value, texts the cast reads a number
// from, cells of no animal, chosen animals held as no whole number, none
// chosen (no row, or only a row of no animal), numbers past 32 and 64 bits,
// fractions, blanks, blobs and numbers past the marks by number. Each case
// is checked against that delete on a twin.
TEST_F(SeleccionListado, FiltroQuedaConLasFilasDelBorrado)
{
    // One case of table contents. The rows are SQL text pasted into the INSERT, so each literal
    // keeps the storage class it is written with: '2', 2 and 2.7 are different cells.
    struct Caso {
        const char* nombre;
        const char* animales;   // (Animal, Nombre) rows
        const char* incluidos;  // Incluidos rows, or empty
        QStringList quedan;
    };
    // In "textos", ' 2', '2x' and 2.7 all cast to 2 and stay, while 'x' and '' cast to 0 and go.
    // In "fueraDe32Bits", 4294967298 is 2^32 + 2, so a filter that kept only 32 bits would wrongly
    // match it with the chosen animal 2.
    const Caso casos[] = {
        {"todas", "('1', 'a'), (2, 'b'), ('2', 'c')", "(1), (2), (NULL)", {"a", "b", "c"}},
        {"sinAnimal", "(NULL, 'a'), ('1', 'b')", "(1)", {"b"}},
        {"textos", "(' 2', 'a'), ('2x', 'b'), ('x', 'c'), (2.7, 'd'), ('', 'e')", "(2)", {"a", "b", "d"}},
        {"cero", "('x', 'a'), ('1', 'b')", "(0), (1)", {"a", "b"}},
        {"noEnteros", "('1', 'a'), ('2', 'b'), ('3', 'c')", "('uno'), (1.5), (2), (3.0)", {"b", "c"}},
        {"grandes", "('1099511627776', 'a'), ('-3', 'b'), ('5', 'c')", "(1099511627776), (-3), (5)", {"a", "b", "c"}},
        {"grandesSinUno", "('1099511627776', 'a'), ('6', 'b')", "(1099511627776), (5)", {"a"}},
        {"ninguno", "('1', 'a'), ('2', 'b')", "", {}},
        {"soloNulos", "('1', 'a'), (NULL, 'b'), ('x', 'c')", "(NULL)", {}},
        {"fueraDe32Bits",
         "('4294967298', 'a'), (4294967298, 'b'), ('2', 'c'), ('-4294967294', 'd'), ('9223372036854775807', 'e')",
         "(2)", {"c"}},
        {"fueraDe64Bits", "('99999999999999999999', 'a'), (1e30, 'b'), (-1e30, 'c'), ('3', 'd')", "(3), (NULL)", {"d"}},
        {"fraccionesYBlancos", "(3.999, 'a'), (-0.5, 'b'), ('  3  ', 'c'), ('', 'd'), (' ', 'e'), ('3e2', 'f')",
         "(3), (0)", {"a", "b", "c", "d", "e", "f"}},
        {"blob", "(x'33', 'a'), (x'', 'b'), ('4', 'c')", "(3)", {"a"}},
        {"negativosElegidos", "('-1', 'a'), ('1', 'b'), (NULL, 'c')", "(-1)", {"a"}},
        {"elegidoFueraDeLasMarcas", "('16777216', 'a'), ('1', 'b')", "(16777216), (2)", {"a"}},
        {"animalFueraDeLasMarcas", "('16777216', 'a'), ('5', 'b'), ('6', 'c')", "(5)", {"b"}},
        {"sinFilas", "", "(1)", {}},
    };
    // Both null checks matter. NOT IN over a list holding a NULL is never true, so without the
    // inner one the NULL in "todas" would stop every deletion. A null Animal compared with a list
    // that is not empty gives NULL as well, so the outer check is what removes it.
    const QString borrado = "DELETE FROM Gemela WHERE Animal IS NULL OR CAST(Animal AS INTEGER) NOT IN "
                            "(SELECT IDAnimal FROM Incluidos WHERE IDAnimal IS NOT NULL)";
    // Describes each row by rowid, storage class, quoted value and name. The filter must therefore
    // leave the surviving cells and their row numbers as the delete does, not just the same names.
    // quote() turns a NULL into text, which keeps the joined string from becoming NULL.
    auto filas = [&](const QString& tabla) {
        QStringList r;
        db::Statement st = finca->conexion()->prepare(
            "SELECT rowid || ':' || typeof(Animal) || ':' || quote(Animal) || ':' || Nombre FROM " + tabla + " ORDER BY rowid");
        while (st.next())
            r << st.value(0).toString();
        return r;
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        for (const char* tabla : {"Personalizado", "Gemela"}) {
            finca->ejecutar(QString("DROP TABLE IF EXISTS %1").arg(tabla));
            // Animal has no declared type, so SQLite stores each value as given. A TEXT or INTEGER
            // column would convert the odd cells before the filter saw them.
            finca->ejecutar(QString("CREATE TABLE %1 (Animal, Nombre TEXT (255))").arg(tabla));
            // A case without rows skips the INSERT, because VALUES needs at least one row.
            if (*caso.animales)
                finca->ejecutar(QString("INSERT INTO %1 VALUES %2").arg(tabla, caso.animales));
        }
        finca->ejecutar("DROP TABLE IF EXISTS Incluidos");
        // IDAnimal does have INTEGER affinity: 3.0 is stored as the whole number 3 and can match,
        // whereas 1.5 and 'uno' stay as they are and match no animal.
        finca->ejecutar("CREATE TABLE Incluidos (IDAnimal INTEGER, Confirmado BOOLEAN)");
        if (*caso.incluidos)
            finca->ejecutar(QString("INSERT INTO Incluidos (IDAnimal) VALUES %1").arg(caso.incluidos));
        finca->ejecutar(borrado);
        ASSERT_TRUE(FiltrarPersonalizado(finca->conexion()));
        // The written list is checked as well as the twin, so that a mistake common to the delete
        // and the filter would still show.
        EXPECT_EQ(columna("Personalizado", "Nombre"), caso.quedan);
        EXPECT_EQ(filas("Personalizado"), filas("Gemela"));
    }
    finca->ejecutar("DROP TABLE Gemela");
}

// With no criterion every row's animal is chosen without reading the rows
// out: the same table the read gives EscribirIncluidos, odd cells included.
TEST_F(SeleccionListado, SinCriteriosLasFilasComoLasLeeLaLectura)
{
    // The values sit at the edges of the reading. '3.9' casts to 3, '1e30' to 1 because the cast
    // stops at the "e", and the blob x'3132' to 12. '4294967301' is 2^32 + 5, which becomes 5 when
    // read as a 32-bit integer.
    const char* animales[] = {
        "('1', 'a'), (2, 'b'), ('2', 'c'), ('1', 'd')",
        "(NULL, 'a'), ('x', 'b'), ('', 'c'), (' 7', 'd'), ('7x', 'e'), (2.7, 'f'), (-2.7, 'g'), ('3.9', 'h')",
        "('2147483647', 'a'), ('2147483648', 'b'), ('-2147483648', 'c'), ('-2147483649', 'd'), "
        "('4294967301', 'e'), ('9223372036854775807', 'f'), ('-9223372036854775808', 'g'), ('1e30', 'h'), "
        "(x'3132', 'i')",
        "",
    };
    // Includes the rowid and the types, so both ways of filling Incluidos must agree on row order
    // and stored types and not only on the animals.
    auto incluidos = [&] {
        return fincaprueba::filasConTipos(*finca->conexion(), "SELECT rowid, IDAnimal, Confirmado FROM Incluidos");
    };
    for (const char* filas : animales) {
        SCOPED_TRACE(filas);
        finca->ejecutar("DROP TABLE IF EXISTS Personalizado");
        // Here Animal is TEXT, so the numbers among the rows are stored as text: 2.7 becomes '2.7'
        // and is cast back to 2.
        finca->ejecutar("CREATE TABLE Personalizado (Animal TEXT (255), Nombre TEXT (255))");
        if (*filas)
            finca->ejecutar(QString("INSERT INTO Personalizado VALUES %1").arg(filas));
        // There are two ways of having no criterion: no Filtro table at all, and a Filtro table
        // without rows. Both must choose every row.
        for (const bool conFiltro : {false, true}) {
            finca->ejecutar("DROP TABLE IF EXISTS Filtro");
            if (conFiltro)  // a saved filter with no values
                finca->ejecutar("CREATE TABLE Filtro (Subsistema TEXT, Item TEXT, Tipo INTEGER, Valor TEXT)");
            ASSERT_TRUE(GenerarSeleccionados(finca->conexion(), true));
            // Copied now, because EscribirIncluidos fills the same table below.
            const QStringList hechos = incluidos();
            std::vector<qint32> leidos;
            db::Statement st = finca->conexion()->prepare("SELECT CAST(Animal AS INTEGER) FROM Personalizado ORDER BY rowid");
            // sqlite3_column_int keeps the low 32 bits, so 2147483648 is read as -2147483648, and
            // a NULL is read as 0. The selection made without reading the rows out has to give
            // these same numbers.
            while (st.next())
                leidos.push_back(sqlite3_column_int(st.raw(), 0));
            // Assigning an empty Statement lets go of the read before EscribirIncluidos writes on
            // the same connection.
            st = db::Statement();
            EscribirIncluidos(*finca->conexion(), leidos);
            EXPECT_EQ(hechos, incluidos());
            // One entry per listed row, with repeated animals and rows of no animal counted too.
            EXPECT_EQ(hechos.size(), qsizetype(leidos.size()));
        }
    }
}

// Which of the named animals a criterion keeps, at the projection date.
class CriteriosCuantitativos : public SeleccionListado {
protected:
    // Runs one quantity criterion from start to finish and returns the names kept, in listing
    // order. Each call saves its own dates and starts a new filter, so a test can call it many
    // times over the same animals.
    QStringList quedan(const QString& subsistema, const QString& item, const QStringList& filas, QDate proyeccion)
    {
        // The period opens in 1950, long before the events in these tests, and closes on the
        // projection date.
        GuardarFechasListados(proyeccion, QDate(1950, 1, 1), proyeccion);
        // Without this the rows of the previous call would stay in Filtro and be read together
        // with the new ones as a range.
        finca->ejecutar("DROP TABLE IF EXISTS Filtro");
        for (const QString& v : filas)
            criterio(subsistema, item, 2, v);
        EXPECT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
        EXPECT_TRUE(GenerarSeleccionados(finca->conexion(), true));
        EXPECT_TRUE(FiltrarPersonalizado(finca->conexion()));
        return columna("Personalizado", "Nombre");
    }
};

TEST_F(CriteriosCuantitativos, EdadEnMesesCumplidosConLimitesEnteros)
{
    const QDate p(2024, 6, 1);
    // 2024 has a 29 February, so 365 days before 1 June 2024 is 2 June 2023. The animal is a day
    // short of its calendar anniversary and "=12" still takes it as twelve months old.
    animal("anio", true, p.addDays(-365));
    animal("dos", true, p.addDays(-730));
    animal("sinFecha", true, QDate());
    // Age stops at the exit: 11 months from January to December 2020, although 53 would have
    // passed by the projection date. That is why it passes "<13".
    animal("salio", true, QDate(2020, 1, 1), QDate(2020, 12, 1));  // 11 months at its exit
    EXPECT_EQ(quedan(kPoblacion, "EdadMeses", {">12"}, p), QStringList({"anio", "dos"}));
    EXPECT_EQ(quedan(kPoblacion, "EdadMeses", {"<13"}, p), QStringList({"anio", "salio"}));
    // A fractional bound is not used as written. Against a true 12.5 the twelve-month animal would
    // pass, yet only the one of 11 months does.
    EXPECT_EQ(quedan(kPoblacion, "EdadMeses", {"<12.5"}, p), QStringList({"salio"}));
    EXPECT_EQ(quedan(kPoblacion, "EdadMeses", {">11.5"}, p), QStringList({"anio", "dos"}));
    EXPECT_EQ(quedan(kPoblacion, "EdadMeses", {"=12"}, p), QStringList({"anio"}));
    // Two rows make a range. "dos", born 730 days before, has reached 24 months and fails the
    // upper bound.
    EXPECT_EQ(quedan(kPoblacion, "EdadMeses", {"<24", ">12"}, p), QStringList({"anio"}));
}

// A birth date, or a latest weight, body-condition score or calving number
// that is empty, is an invalid use of Null for the handler, once per animal
// judged: going on judges the animal without it, leaving ends the run with
// the rows that stood before.
TEST_F(CriteriosCuantitativos, UnValorVacioVaAlManejadorPorAnimal)
{
    const QDate p(2024, 6, 1);
    animal("anio", true, p.addDays(-365));
    animal("sinFecha", true, QDate());
    const qint32 pesada = animal("pesada"), vacia = animal("vacia");
    pesaje(pesada, QDate(2024, 5, 1), 40);
    pesaje(vacia, QDate(2024, 4, 1), 45);
    // An earlier weighing of 45 exists, but the latest one decides, and its empty weight is what
    // reaches the handler. "anio" and "sinFecha" have no weighing at all, which is no error.
    pesaje(vacia, QDate(2024, 5, 1), QVariant());  // the latest, without a weight
    // Likewise her latest score and her calving, stored without a number.
    finca->ejecutar("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (?, '2024-05-01', 3), "
                    "(?, '2024-04-01', 3), (?, '2024-05-01', NULL)",
                    {pesada, vacia, vacia});
    finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2024-03-01', 1), (?, '2024-03-01', NULL)",
                    {pesada, vacia});
    struct Caso {
        QString subsistema;
        const char* item;
        const char* valor;
        int respuesta;
        QStringList quedan;
    };
    // Leaving gives back all four animals whatever the criterion. Going on differs by item: the
    // weight test keeps "vacia" while the condition and calving tests drop her, so these cases
    // cannot be reduced to one rule.
    const Caso casos[] = {
        {kPoblacion, "EdadMeses", ">6", Dialogos::vbIgnore, {"anio", "pesada", "vacia"}},
        {kPoblacion, "EdadMeses", ">6", Dialogos::vbAbort, {"anio", "sinFecha", "pesada", "vacia"}},
        {kProduccion, "Peso", ">30", Dialogos::vbIgnore, {"pesada", "vacia"}},
        {kProduccion, "Peso", ">30", Dialogos::vbAbort, {"anio", "sinFecha", "pesada", "vacia"}},
        {kProduccion, "CondicionCorporal", ">1", Dialogos::vbIgnore, {"pesada"}},
        {kProduccion, "CondicionCorporal", ">1", Dialogos::vbAbort, {"anio", "sinFecha", "pesada", "vacia"}},
        {kPoblacion, "NumeroParto", ">0", Dialogos::vbIgnore, {"pesada"}},
        {kPoblacion, "NumeroParto", ">0", Dialogos::vbAbort, {"anio", "sinFecha", "pesada", "vacia"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.respuesta));
        dialogos.limpiar();
        dialogos.encolarRespuesta(c.respuesta);
        // The log is not emptied between cases, so the check is on how much it grew.
        const qint64 antes = finca->contar("RegistroErrores");
        EXPECT_EQ(quedan(c.subsistema, c.item, {c.valor}, p), c.quedan);
        // In each case a single animal has the empty value, so a single question is expected.
        EXPECT_EQ(dialogos.mensajes().size(), 1u);
        EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
        // The newest log row must carry 94, the number for the invalid use of Null, under the name
        // of the run itself.
        EXPECT_EQ(finca->conexion()->scalar("SELECT Numero || '|' || Procedimiento FROM RegistroErrores ORDER BY rowid DESC "
                                            "LIMIT 1").toString(),
                  "94|GenerarSeleccionados");
    }
}

// A bound that is no number is a type mismatch for the handler, which goes
// on without a word. The value or lower bound of the age, calving, services,
// condition and milk criteria is read inside each animal's test: the test
// fails and going on confirms every animal. An upper bound, read before the
// tests, and the weight's bounds leave the criterion keeping no animal.
TEST_F(CriteriosCuantitativos, UnLimiteQueNoEsNumeroVaAlManejador)
{
    const QDate p(2024, 6, 1);
    const qint32 pesada = animal("pesada");
    pesaje(pesada, QDate(2024, 5, 1), 40);
    animal("anio", true, p.addDays(-365));
    const QStringList todos{"pesada", "anio"};
    // Which bound is bad decides the outcome. In "<3", ">x" the lower one fails inside the test
    // and both animals stay; in "<x", ">1" the upper one fails beforehand and none does.
    const struct {
        QString subsistema;
        const char* item;
        QStringList filas;
        QStringList quedan;
    } casos[] = {
        {kProduccion, "Peso", {"<abc"}, {}},
        {kProduccion, "Peso", {">abc"}, {}},
        {kPoblacion, "EdadMeses", {">doce"}, todos},
        {kPoblacion, "EdadMeses", {"<doce"}, {}},
        {kPoblacion, "NumeroParto", {"=uno"}, todos},
        {kReproduccion, "NumeroServicios", {"<3", ">x"}, todos},
        {kProduccion, "CondicionCorporal", {"<x", ">1"}, {}},
        {kProduccion, "UltProdLeche", {"<50", "x"}, todos},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.item) + " " + c.filas.join(' ').toStdString());
        dialogos.limpiar();
        QStringList oidos;
        // Errors that show no dialog can only be followed through this observer. It holds a
        // reference to oidos and so is removed in the same iteration.
        ControlErrores::setObservador([&oidos](long n, const QString& procedimiento, const QString& modulo) {
            oidos << QStringLiteral("%1|%2|%3").arg(n).arg(procedimiento, modulo);
        });
        EXPECT_EQ(quedan(c.subsistema, c.item, c.filas, p), c.quedan);
        ControlErrores::setObservador({});
        EXPECT_TRUE(dialogos.mensajes().empty());
        // 13 is the type mismatch. One notice is expected per run, although two animals are
        // judged.
        EXPECT_EQ(oidos, QStringList{QStringLiteral("13|GenerarSeleccionados|basListados")});
    }
}

TEST_F(CriteriosCuantitativos, NumeroDePartoDelUltimoHastaLaProyeccion)
{
    const qint32 vaca = animal("vaca"), tres = animal("tres");
    animal("novilla");
    animal("macho", false);
    // IDParto is the stored calving number and is not worked out by counting rows: "tres" has a
    // single calving, numbered 3, and passes ">1" below.
    finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2022-03-01', 1), (?, '2024-02-01', 2), "
                    "(?, '2023-01-01', 3)", {vaca, vaca, tres});
    // On 30 June 2023 the cow's second calving is still to come, so her number is 1.
    EXPECT_EQ(quedan(kPoblacion, "NumeroParto", {"=1"}, QDate(2023, 6, 30)), QStringList({"vaca"}));
    // A calving on the projection date itself already counts.
    EXPECT_EQ(quedan(kPoblacion, "NumeroParto", {"=2"}, QDate(2024, 2, 1)), QStringList({"vaca"}));
    // Animals that never calved do not equal 0, though the next check shows that they do pass
    // "<1". A search for "=0" therefore finds nobody.
    EXPECT_EQ(quedan(kPoblacion, "NumeroParto", {"=0"}, QDate(2024, 6, 1)), QStringList());
    EXPECT_EQ(quedan(kPoblacion, "NumeroParto", {"<1"}, QDate(2024, 6, 1)), QStringList({"novilla", "macho"}));
    EXPECT_EQ(quedan(kPoblacion, "NumeroParto", {">0"}, QDate(2024, 6, 1)), QStringList({"vaca", "tres"}));
    EXPECT_EQ(quedan(kPoblacion, "NumeroParto", {"<4", ">1"}, QDate(2024, 6, 1)), QStringList({"vaca", "tres"}));
}

TEST_F(CriteriosCuantitativos, ServiciosDesdeElUltimoPartoSoloHembras)
{
    const qint32 h = animal("hembra");
    animal("macho", false);
    // EsServicio is -1 for a service and 0 for a heat without one, so the record of 20 January
    // must not be counted.
    finca->ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, '2023-01-10', -1), "
                    "(?, '2023-01-20', 0), (?, '2023-02-05', -1)", {h, h, h});
    EXPECT_EQ(quedan(kReproduccion, "NumeroServicios", {"=2"}, QDate(2023, 3, 1)), QStringList({"hembra"}));
    // By 31 January only the service of the 10th has taken place.
    EXPECT_EQ(quedan(kReproduccion, "NumeroServicios", {"=1"}, QDate(2023, 1, 31)), QStringList({"hembra"}));
    // The male has no services and would pass "<5" as a 0. He is left out because the criterion
    // applies to females only.
    EXPECT_EQ(quedan(kReproduccion, "NumeroServicios", {"<5"}, QDate(2023, 3, 1)), QStringList({"hembra"}));
    // A calving on the day of the second service: that service counts.
    finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2023-02-05', 1)", {h});
    // The calving of 5 February leaves the January service behind it, and the one on the same day
    // remains: one service and no longer two.
    EXPECT_EQ(quedan(kReproduccion, "NumeroServicios", {"=1"}, QDate(2023, 3, 1)), QStringList({"hembra"}));
}

TEST_F(CriteriosCuantitativos, CondicionCorporalSinPuntajePasaSoloElMenorQue)
{
    const qint32 a = animal("a");
    animal("sin");
    finca->ejecutar("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (?, '2024-01-01', 3.5)", {a});
    // "sin" has no score and passes "<", as with weights, while 3.5 does not. The next check shows
    // that she fails ">".
    EXPECT_EQ(quedan(kProduccion, "CondicionCorporal", {"<3"}, QDate(2024, 6, 1)), QStringList({"sin"}));
    EXPECT_EQ(quedan(kProduccion, "CondicionCorporal", {">3"}, QDate(2024, 6, 1)), QStringList({"a"}));
    // The score dates from January 2024 and the projection is June 2023, so there is nothing to
    // compare yet and even the exact value finds no one.
    EXPECT_EQ(quedan(kProduccion, "CondicionCorporal", {"=3.5"}, QDate(2023, 6, 1)), QStringList());
}

TEST_F(CriteriosCuantitativos, LecheDelUltimoControlYDeLaLactancia)
{
    const qint32 vaca = animal("vaca"), cero = animal("cero");
    animal("sin");
    animal("macho", false);
    finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2024-01-01', 1)", {vaca});
    finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, '2024-01-05', 10), "
                    "(?, '2024-01-15', 12), (?, '2024-02-01', 0)", {vaca, vaca, cero});
    // A recording of 0 litres passes, but "sin" and "macho", with no recording at all, do not.
    // Milk differs here from weight and condition, where a missing value passes "<".
    EXPECT_EQ(quedan(kProduccion, "UltProdLeche", {"<5"}, QDate(2024, 3, 1)), QStringList({"cero"}));
    EXPECT_EQ(quedan(kProduccion, "UltProdLeche", {"=12"}, QDate(2024, 1, 15)), QStringList({"vaca"}));
    // On 14 January the recording of the 15th is still ahead, so the cow's latest is the 10 litres
    // of the 5th. The check before this one shows that the day of a recording is included.
    EXPECT_EQ(quedan(kProduccion, "UltProdLeche", {"=10"}, QDate(2024, 1, 14)), QStringList({"vaca"}));
    // Two recordings of the latest moment: the first row of the look-up by
    // that moment, through the index by animal, date and litres, is the lower.
    const qint32 empate = animal("empate");
    // The 20 goes in before the 8, so an answer of 8 cannot come from the order of insertion.
    finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?1, '2024-02-10', 20), "
                    "(?1, '2024-02-10', 8)", {empate});
    // Confirms first that SQLite itself returns the 8 for this tie. If that changed, the test
    // would stop here instead of blaming the criterion.
    ASSERT_EQ(finca->escalar("SELECT ControlLechero.Litros FROM ControlLechero WHERE ControlLechero.Fecha = "
                             "(SELECT Max(ControlLechero.Fecha) FROM ControlLechero WHERE ControlLechero.IDAnimal = ?1 "
                             "AND ControlLechero.Fecha <= '2024-03-01') AND ControlLechero.IDAnimal = ?1",
                             {empate})
                  .toDouble(),
              8.0);
    EXPECT_EQ(quedan(kProduccion, "UltProdLeche", {"<10"}, QDate(2024, 3, 1)), QStringList({"cero", "empate"}));
    finca->ejecutar("DELETE FROM ControlLechero WHERE IDAnimal = ?", {empate});
    // Days in milk from 5 January to 1 March, both counted: 57.
    EXPECT_EQ(quedan(kProduccion, "ProdPromLeche", {"=57"}, QDate(2024, 3, 1)), QStringList({"vaca"}));
    // Only the cow has both a calving and recordings. The others do not pass with a total of 0,
    // even though the bound is an upper one.
    EXPECT_EQ(quedan(kProduccion, "ProdAcumulada", {"<1000"}, QDate(2024, 3, 1)), QStringList({"vaca"}));
}

// A cut-off the day before a female's first milking gives her lactation no
// days in milk: its average is a division by zero for the lactation's own
// trap, once per such female. A retry divides again; going on keeps the
// figures; leaving keeps only the total, set before it.
TEST_F(CriteriosCuantitativos, LaLactanciaSinDiasVaAlManejador)
{
    const qint32 vaca = animal("vaca"), otra = animal("otra");
    finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2024-01-01', 1), (?, '2023-12-01', 1)",
                    {vaca, otra});
    // The cut-off will be 4 January. "vaca" is first milked on the 5th, which gives zero days.
    // "otra" starts on 10 December and has 26 days, so her division is sound and she fails "<5".
    finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, '2024-01-05', 10), "
                    "(?, '2023-12-10', 8)", {vaca, otra});
    // The cases show what is already set when the division fails. After leaving, "ProdAcumulada"
    // still matches its 10 litres, but "Prod305dias" matches only if the run goes on, since it is
    // filled in after the division.
    const struct {
        const char* item;
        const char* valor;
        std::vector<int> respuestas;
        QStringList quedan;
    } casos[] = {
        {"ProdPromLeche", "<5", {Dialogos::vbIgnore}, {"vaca"}},
        {"ProdPromLeche", "<5", {Dialogos::vbRetry, Dialogos::vbIgnore}, {"vaca"}},
        {"ProdPromLeche", "<5", {Dialogos::vbAbort}, {}},
        {"ProdAcumulada", "=10", {Dialogos::vbAbort}, {"vaca"}},
        {"Prod305dias", "=10", {Dialogos::vbAbort}, {}},
        {"Prod305dias", "=10", {Dialogos::vbIgnore}, {"vaca"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.respuestas.back()));
        dialogos.limpiar();
        // A retry fails again because the data has not changed, so that case needs a second answer
        // to get out of the loop.
        for (const int r : c.respuestas)
            dialogos.encolarRespuesta(r);
        const qint64 antes = finca->contar("RegistroErrores");
        EXPECT_EQ(quedan(kProduccion, c.item, {c.valor}, QDate(2024, 1, 4)), c.quedan);
        // One question and one log row for each answer given, the retried attempt included.
        EXPECT_EQ(dialogos.mensajes().size(), c.respuestas.size());
        EXPECT_EQ(finca->contar("RegistroErrores") - antes, qint64(c.respuestas.size()));
        // 11 is the division by zero. It is logged under ProduccionLechera and not under
        // GenerarSeleccionados, which shows that the lactation's own trap caught it.
        EXPECT_EQ(finca->conexion()->scalar("SELECT Numero || '|' || Procedimiento || '|' || Objeto FROM RegistroErrores "
                                            "ORDER BY rowid DESC LIMIT 1").toString(),
                  "11|ProduccionLechera|basListados");
    }
    // A cut-off on the first milking day counts one day and asks nothing.
    dialogos.limpiar();
    // What is compared under this item is the days in milk, here 1, and not the 10 litres recorded
    // that day.
    EXPECT_EQ(quedan(kProduccion, "ProdPromLeche", {"=1"}, QDate(2024, 1, 5)), QStringList({"vaca"}));
    EXPECT_TRUE(dialogos.mensajes().empty());
}

TEST_F(CriteriosCuantitativos, LactanteOSeca)
{
    const qint32 lactante = animal("lactante"), seca = animal("seca");
    animal("novilla");
    animal("macho", false);
    finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2024-01-01', 1), (?, '2024-01-01', 1)",
                    {lactante, seca});
    // Dried off on the projection date itself, and already dry on that day.
    finca->ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, '2024-03-01')", {seca});
    GuardarFechasListados(QDate(2024, 3, 1), QDate(1950, 1, 1), QDate(2024, 3, 1));
    // This test writes its own filter so that it can grow it below. The fixture's helper would
    // drop the first value before the second run.
    finca->ejecutar("DROP TABLE IF EXISTS Filtro");
    criterio(kProduccion, "Lactante/Seca", 1, "lactante");
    ASSERT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
    ASSERT_TRUE(GenerarSeleccionados(finca->conexion(), true));
    ASSERT_TRUE(FiltrarPersonalizado(finca->conexion()));
    EXPECT_EQ(columna("Personalizado", "Nombre"), QStringList({"lactante"}));
    // Filtro is kept, so this adds a second value to "lactante". The two values widen the
    // selection to both cows, while "novilla" and "macho", who have no lactation, stay out.
    criterio(kProduccion, "Lactante/Seca", 1, "Seca");
    ASSERT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
    ASSERT_TRUE(GenerarSeleccionados(finca->conexion(), true));
    ASSERT_TRUE(FiltrarPersonalizado(finca->conexion()));
    EXPECT_EQ(columna("Personalizado", "Nombre"), QStringList({"lactante", "seca"}));
}

// Fixture for the criteria that compare text, such as names, sex or group. It keeps the dates from
// the base set-up, so the projection is 1 June 2024.
class CriteriosIdentidad : public SeleccionListado {
protected:
    QStringList quedan(const QString& item, const QStringList& filas)
    {
        // Drops the filter of the previous call, whose values would otherwise join the new ones.
        finca->ejecutar("DROP TABLE IF EXISTS Filtro");
        for (const QString& v : filas)
            criterio(kPoblacion, item, 1, v);
        EXPECT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
        EXPECT_TRUE(GenerarSeleccionados(finca->conexion(), true));
        EXPECT_TRUE(FiltrarPersonalizado(finca->conexion()));
        return columna("Personalizado", "Nombre");
    }
};

TEST_F(CriteriosIdentidad, SexoPadresChipFamiliaEIdentificacion)
{
    const qint32 toro = animal("Toro", false), madre = animal("Madre");
    const qint32 cria = animal("Cría", true);
    // Without a value for the sex, to see on which side such an animal falls.
    animal("SinSexo", std::nullopt);
    // The chip number is a single blank. It counts as having a chip, as the "Tiene" check below
    // expects.
    finca->ejecutar("UPDATE Animales SET IDPadre = ?, IDMadre = ?, NumeroMicrochip = ' ', Familia = 'Merino' "
                    "WHERE IDAnimal = ?", {toro, madre, cria});
    // An animal of unknown sex is listed with the males.
    EXPECT_EQ(quedan("Sexo", {"machos"}), QStringList({"Toro", "SinSexo"}));
    // Two values of this item add up: males and females together give all four animals.
    EXPECT_EQ(quedan("Sexo", {"Machos", "Hembras"}).size(), 4);
    EXPECT_EQ(quedan("Toro Padre", {"toro"}), QStringList({"Cría"}));
    // "Toro" is the calf's father, so asking for him as a mother must find nothing.
    EXPECT_EQ(quedan("Vaca Madre", {"Toro"}), QStringList());
    EXPECT_EQ(quedan("Microchip", {"Tiene"}), QStringList({"Cría"}));
    EXPECT_EQ(quedan("Microchip", {"No tiene"}), QStringList({"Toro", "Madre", "SinSexo"}));
    EXPECT_EQ(quedan("Familia", {"MERINO"}), QStringList({"Cría"}));
    // Several names also add up, and one that matches no animal is passed over. The result follows
    // the listing's order and not that of the filter.
    EXPECT_EQ(quedan("Identificación", {"madre", "Nadie", "Toro"}), QStringList({"Toro", "Madre"}));
    EXPECT_EQ(quedan("Identificación", {"Nadie"}), QStringList());
}

TEST_F(CriteriosIdentidad, TipoDePartoGuardadoOPorSuLugarEnElParto)
{
    const qint32 madre = animal("Madre"), primera = animal("Primera"), segunda = animal("Segunda");
    const qint32 guardado = animal("Guardado");
    animal("Huérfana");
    finca->ejecutar("INSERT OR REPLACE INTO ListaTipoParto (IDTipoParto, descripcion) VALUES (1, 'Simple'), (2, 'Doble')");
    // The birth row names two calves and has 0 in the third place, so it is a double birth for
    // both of them.
    finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto, IDCria, IDCria2, IDCria3) VALUES (?, '2023-01-01', 1, ?, ?, 0)",
                    {madre, primera, segunda});
    finca->ejecutar("UPDATE Animales SET IDTipoParto = 1 WHERE IDAnimal = ?", {guardado});
    // Neither calf was given a birth type here; it follows from the birth row. "Guardado" has no
    // such row and is found by its stored type, and "Huérfana", who has neither, appears in no
    // list.
    EXPECT_EQ(quedan("TipoParto", {"doble"}), QStringList({"Primera", "Segunda"}));
    EXPECT_EQ(quedan("TipoParto", {"Simple"}), QStringList({"Guardado"}));
}

TEST_F(CriteriosIdentidad, GruposEnLaFechaDeProyeccionUnoTrasOtro)
{
    const qint32 a = animal("a"), b = animal("b"), c = animal("c"), d = animal("d");
    finca->ejecutar("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (1, 'Lote 1'), (2, 'Lote 2')");
    // The stay counts from its first day up to, but not including, its last. On 1 June "a", who
    // enters that day, is in, "b", who leaves that day, is out, and "d", who leaves in July, is
    // still in. "c" is in both groups.
    finca->ejecutar("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada, FechaSalida) VALUES "
                    "(1, ?, '2024-06-01', NULL), (1, ?, '2024-01-01', '2024-06-01'), (1, ?, '2024-01-01', NULL), "
                    "(2, ?, '2024-01-01', NULL), (1, ?, '2024-01-01', '2024-07-01')",
                    {a, b, c, c, d});
    // Projection date 1 June 2024.
    EXPECT_EQ(quedan("Grupo", {"lote 1"}), QStringList({"a", "c", "d"}));
    // Unlike sex or names, several groups narrow the selection: an animal must be in all of them,
    // and only "c" is.
    EXPECT_EQ(quedan("Grupo", {"Lote 1", "Lote 2"}), QStringList({"c"}));
    // A group that is not in the list keeps no animal; it is not ignored.
    EXPECT_EQ(quedan("Grupo", {"Ya no existe"}), QStringList());
}

TEST_F(CriteriosIdentidad, OrigenDestinoYMotivosCadaValorEstrecha)
{
    const qint32 a = animal("a"), b = animal("b");
    animal("presente");
    finca->ejecutar("INSERT INTO ListaDestino (IDDestino, Descripcion) VALUES (501, 'Matadero')");
    finca->ejecutar("INSERT INTO ListaMotivosSalida (IDMotivoSalida, NombreMotivo) VALUES (501, 'Venta a vecino'), (502, 'Muerte por rayo')");
    finca->ejecutar("INSERT INTO SalidaAnimales (IDAnimal, Fecha, Destino, IDMotivoSalida) VALUES "
                    "(?, '2024-01-01', 501, 501), (?, '2024-02-01', 501, 502)", {a, b});
    // Here the origin is stored as text, while the destination above is a key into its list. The
    // doubled quote is SQL's way of writing one apostrophe, which the criterion has to carry
    // through as an ordinary character.
    finca->ejecutar("INSERT INTO EntradaAnimales (IDAnimal, Fecha, Origen) VALUES (?, '2023-01-01', 'Finca O''Higgins')",
                    {a});
    auto quedanEn = [&](const QString& item, const QStringList& filas) {
        finca->ejecutar("DROP TABLE IF EXISTS Filtro");
        for (const QString& v : filas)
            criterio(kOrigenDestino, item, 1, v);
        EXPECT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
        EXPECT_TRUE(GenerarSeleccionados(finca->conexion(), true));
        EXPECT_TRUE(FiltrarPersonalizado(finca->conexion()));
        return columna("Personalizado", "Nombre");
    };
    EXPECT_EQ(quedanEn("Destinos", {"matadero"}), QStringList({"a", "b"}));
    EXPECT_EQ(quedanEn("Motivo_Salida", {"venta a vecino"}), QStringList({"a"}));
    // Each reason narrows what the one before left, and an exit has only one reason, so asking for
    // two leaves nobody.
    EXPECT_EQ(quedanEn("Motivo_Salida", {"Venta a vecino", "Muerte por rayo"}), QStringList());
    EXPECT_EQ(quedanEn("Origenes", {"finca o'higgins"}), QStringList({"a"}));
    EXPECT_EQ(quedanEn("Motivo_Entrada", {"No existe"}), QStringList());
}

TEST_F(CriteriosIdentidad, PotreroPorLaProyeccionOPorElPeriodoEnLosListadosDeTraslados)
{
    // Projection 1 June 2024, period 1 January to 1 June.
    const qint32 entra = animal("entra"), salio = animal("salio"), abierta = animal("abierta");
    const qint32 despues = animal("despues"), antes = animal("antes"), dos = animal("dos");
    // "Sur" is stored as inactive and must still be found by name.
    finca->ejecutar("INSERT INTO Potreros (IDPotrero, Nombre, Activo, IDPotreroPadre) VALUES "
                    "(901, 'Norte Alto', -1, 0), (902, 'Sur', 0, 0)");
    // The stays are set around the edges: one starts at 10:00 on the last day of the period, one
    // ends at 08:00 that day, one starts the day after, and others start on 31 December and on 1
    // January.
    finca->ejecutar("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES "
                    "(901, ?, '2024-06-01 10:00:00', NULL), (901, ?, '2024-03-01', '2024-06-01 08:00:00'), "
                    "(901, ?, '2024-02-01', NULL), (902, ?, '2024-01-15', NULL), (901, ?, '2024-06-02', NULL), "
                    "(901, ?, '2023-12-31', NULL), (901, ?, '2024-01-01', NULL), (902, ?, '2024-01-01', '2024-05-01')",
                    {entra, salio, abierta, abierta, despues, antes, dos, dos});
    auto quedanEn = [&](int codigo, const QStringList& potreros) {
        // The listing code is shared state that chooses which dates are looked at, so it is set
        // before every run.
        estadoListado().iCodigoListado = codigo;
        finca->ejecutar("DROP TABLE IF EXISTS Filtro");
        for (const QString& v : potreros)
            criterio(kPraderas, "Identificación Pradera", 1, v);
        EXPECT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
        EXPECT_TRUE(GenerarSeleccionados(finca->conexion(), true));
        EXPECT_TRUE(FiltrarPersonalizado(finca->conexion()));
        return columna("Personalizado", "Nombre");
    };
    // Code 1 asks who is in the paddock on the projection date. "salio" left that morning and
    // "despues" arrives the next day, so both are out.
    EXPECT_EQ(quedanEn(1, {"norte alto"}), QStringList({"entra", "abierta", "antes", "dos"}));
    // The paddocks must hold together. "dos" was in both but left "Sur" on 1 May, so only
    // "abierta" remains.
    EXPECT_EQ(quedanEn(1, {"Norte Alto", "Sur"}), QStringList({"abierta"}));
    // Code 39 looks at entries within the period, both end days included whatever the hour.
    // "antes", who came in on 31 December, drops out, and "salio" returns because she entered in
    // March.
    EXPECT_EQ(quedanEn(39, {"Norte Alto"}), QStringList({"entra", "salio", "abierta", "dos"}));
    // Code 40 looks at exits within the period. The one at 08:00 on the last day counts, and the
    // exit of "dos" was from the other paddock.
    EXPECT_EQ(quedanEn(40, {"Norte Alto"}), QStringList({"salio"}));
    // One unknown name empties the result even next to a valid one, because every value narrows.
    EXPECT_EQ(quedanEn(1, {"Norte Alto", "Ya no existe"}), QStringList());
    // The name is compared as the paddock list compares it, accented
    // capitals folded too.
    finca->ejecutar("INSERT INTO Potreros (IDPotrero, Nombre, Activo, IDPotreroPadre) VALUES (903, 'Peña Ñandú', -1, 0)");
    finca->ejecutar("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES (903, ?, '2024-01-01', NULL)",
                    {dos});
    // SQLite's own case folding covers only plain ASCII letters, so matching this name needs a
    // comparison that also folds Ñ and Ú.
    EXPECT_EQ(quedanEn(1, {"PEÑA ÑANDÚ"}), QStringList({"dos"}));
}

TEST_F(CriteriosCuantitativos, EstadoReproductivoToroDeServicioYDias)
{
    const QDate p(2024, 6, 1);
    const qint32 toro = animal("Toro", false);
    const qint32 prenada = animal("preñada"), servida = animal("servida"), vacia = animal("vacía");
    const qint32 novilla = animal("novilla");
    finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2024-01-01', 1), (?, '2024-01-01', 1), "
                    "(?, '2024-01-01', 1)", {prenada, servida, vacia});
    // "novilla" never calved and is pregnant all the same. Her expected date of 1 September is 92
    // days away, which makes 58 days of gestation and keeps her out of the "=89" check.
    finca->ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, FechaPartoEsperado) VALUES "
                    "(?, '2024-05-01', 30, '2024-08-01'), (?, '2024-05-01', 60, '2024-09-01')", {prenada, novilla});
    finca->ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) VALUES (?, '2024-03-01', -1, ?)",
                    {servida, toro});
    // The length of gestation from which the remaining days are subtracted. The results below hold
    // only for 150.
    parametro("DiasGestacion", "150");
    // Like the fixture's helper, but it also takes the type, since this test mixes text criteria
    // (1) with quantities (2).
    auto qk = [&](const QString& subsistema, const QString& item, int tipo, const QStringList& filas) {
        GuardarFechasListados(p, QDate(1950, 1, 1), p);
        finca->ejecutar("DROP TABLE IF EXISTS Filtro");
        for (const QString& v : filas)
            criterio(subsistema, item, tipo, v);
        EXPECT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
        EXPECT_TRUE(GenerarSeleccionados(finca->conexion(), true));
        EXPECT_TRUE(FiltrarPersonalizado(finca->conexion()));
        return columna("Personalizado", "Nombre");
    };
    EXPECT_EQ(qk(kReproduccion, "Vacia/Preñada", 1, {"Preñada"}), QStringList({"preñada", "novilla"}));
    // A service alone does not make a female pregnant: "servida" has no pregnancy check and counts
    // as empty. The bull is in neither list.
    EXPECT_EQ(qk(kReproduccion, "Vacia/Preñada", 1, {"Vacia"}), QStringList({"servida", "vacía"}));
    EXPECT_EQ(qk(kReproduccion, "Toro Servicio", 1, {"toro"}), QStringList({"servida"}));
    // 150 days less the 61 still to go to 1 August.
    EXPECT_EQ(qk(kReproduccion, "DiasGestacion", 2, {"=89"}), QStringList({"preñada"}));
    // From the calving on 1 January to 1 June: 152 days.
    EXPECT_EQ(qk(kReproduccion, "DiasAbiertos", 2, {"=152"}), QStringList({"servida", "vacía"}));
    // The pregnant cow calved on the same day as the other two and is still left out: open days
    // are given here only to cows that are not pregnant.
    EXPECT_EQ(qk(kReproduccion, "DiasAbiertos", 2, {"<200", ">100"}), QStringList({"servida", "vacía"}));
}

// The last recording's litres, the gestation days and the reproductive
// state are look-ups with traps of their own: a read that fails goes to the
// handler under the look-up's name and step; again reads again, going on or
// leaving leaves the look-up with its start (0 litres, 0 days, no state)
// and the run goes on.
TEST_F(CriteriosCuantitativos, UnaLecturaPropiaQueFallaVaASuTrampaYLaCorridaSigue)
{
    const QDate p(2024, 6, 1);
    const qint32 vaca = animal("vaca"), prenada = animal("preñada");
    animal("sin");
    finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, '2024-05-01', 12)", {vaca});
    finca->ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, FechaPartoEsperado) VALUES "
                    "(?, '2024-05-01', 30, '2024-08-01')", {prenada});
    parametro("DiasGestacion", "150");
    // A lost look-up is lost for the whole run and not for one animal. With "<5" litres, all three
    // animals are then taken as 0 and pass, although two of them have no recording and would
    // normally stay out.
    const struct Caso {
        const char* tabla;
        QString subsistema;
        const char* item;
        int tipo;
        QString valor;
        const char* trampa;
        int paso;
        QStringList quedan;      // read again
        QStringList sinLectura;  // gone on, or left
    } casos[] = {
        {"ControlLechero", kProduccion, "UltProdLeche", 2, "<5", "UltimoControlLechero", 2, {}, {"vaca", "preñada", "sin"}},
        {"Palpaciones", kReproduccion, "DiasGestacion", 2, "<10", "DiasGestacion", 1, {"vaca", "sin"}, {"vaca", "preñada", "sin"}},
        // The state's step is the read the first female reaches that fails:
        // the calvings 3, a maiden's checks 6, her services 7.
        {"Palpaciones", kReproduccion, "Vacia/Preñada", 1, "Preñada", "VSP", 6, {"preñada"}, {}},
        {"Partos", kReproduccion, "Vacia/Preñada", 1, "Preñada", "VSP", 3, {"preñada"}, {}},
        {"CaloresServicios", kReproduccion, "Vacia/Preñada", 1, "Preñada", "VSP", 7, {"preñada"}, {}},
    };
    for (const Caso& c : casos) {
        for (const int respuesta : {int(Dialogos::vbRetry), int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
            SCOPED_TRACE(std::string(c.item) + " " + std::to_string(respuesta));
            GuardarFechasListados(p, QDate(1950, 1, 1), p);
            finca->ejecutar("DROP TABLE IF EXISTS Filtro");
            criterio(c.subsistema, c.item, c.tipo, c.valor);
            // Built before the refusal is in place, so the read that fails belongs to the
            // selection.
            ASSERT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
            dialogos.limpiar();
            dialogos.encolarRespuesta(respuesta);
            const qint64 antes = finca->contar("RegistroErrores");
            {
                fincaprueba::LecturaRechazada rechazo(*finca->conexion(), c.tabla);
                EXPECT_TRUE(GenerarSeleccionados(finca->conexion(), true));
                // The report must come from the look-up's own trap, and only once, whichever
                // answer was given.
                EXPECT_EQ(rechazo.informados, QStringList{QString("basListados.") + c.trampa});
            }
            EXPECT_TRUE(FiltrarPersonalizado(finca->conexion()));
            // Going on and leaving share one expected list. Leaving ends the look-up but not the
            // run, whereas an abort at the run's own handler brings all the rows back.
            EXPECT_EQ(columna("Personalizado", "Nombre"), respuesta == Dialogos::vbRetry ? c.quedan : c.sinLectura);
            EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
            EXPECT_EQ(finca->conexion()->scalar("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores "
                                                "ORDER BY rowid DESC LIMIT 1").toString(),
                      QString("%1|basListados|%2").arg(c.trampa).arg(c.paso));
        }
    }
}

// The service sire is that of the latest service after the calving: when
// that service names a sire no longer on the farm the handler hears of it
// and, gone on from, she has none; an earlier service's sire does not stand
// in for it.
TEST_F(CriteriosCuantitativos, ElToroDeServicioEsElDelUltimoServicio)
{
    const QDate p(2024, 6, 1);
    const qint32 toro = animal("Toro", false), otro = animal("Otro", false);
    const qint32 sinToro = animal("sinToro"), conOtro = animal("conOtro");
    finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2024-01-01', 1), (?, '2024-01-01', 1)",
                    {sinToro, conOtro});
    // 99999 is the key of no animal. "sinToro" had "Toro" in February and this key in April, while
    // "conOtro" had "Toro" in February and "Otro" in April.
    finca->ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) VALUES "
                    "(?, '2024-02-01', -1, ?), (?, '2024-04-01', -1, 99999), (?, '2024-02-01', -1, ?), "
                    "(?, '2024-04-01', -1, ?)",
                    {sinToro, toro, sinToro, conOtro, toro, conOtro, otro});
    GuardarFechasListados(p, QDate(1950, 1, 1), p);
    finca->ejecutar("DROP TABLE IF EXISTS Filtro");
    // Both sires are asked for. If February's service were used in place of April's, "sinToro"
    // would be kept through "toro".
    criterio(kReproduccion, "Toro Servicio", 1, "toro");
    criterio(kReproduccion, "Toro Servicio", 1, "otro");
    EXPECT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    const qint64 antes = finca->contar("RegistroErrores");
    EXPECT_TRUE(GenerarSeleccionados(finca->conexion(), true));
    // Only "sinToro" has a sire that cannot be found, so the log grows by one row.
    EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
    EXPECT_EQ(finca->conexion()->scalar("SELECT Numero || '|' || Procedimiento || '|' || Objeto FROM RegistroErrores "
                                        "ORDER BY rowid DESC LIMIT 1").toString(),
              "94|GenerarSeleccionados|basListados");
    EXPECT_TRUE(FiltrarPersonalizado(finca->conexion()));
    EXPECT_EQ(columna("Personalizado", "Nombre"), QStringList({"conOtro"}));
}

TEST(PruebaCuantitativa, LecturaDeLasFilasDelFiltro)
{
    // A value without a sign is taken as a "greater than".
    EXPECT_EQ(LeerPrueba({"250"}).variante, PruebaCuantitativa::Mayor);
    // The first character is taken as the sign whatever it is, so "250" gives the bound 50. A
    // filter row must carry its sign for the number to be read whole.
    EXPECT_EQ(LeerPrueba({"250"}).a, 50);
    // A bound that cannot be read as a number gives a test that this value does not pass.
    EXPECT_FALSE(LeerPrueba({"<abc"}).pasa(1.0, true));
    EXPECT_EQ(LeerPrueba({"<300", ">250"}).variante, PruebaCuantitativa::Rango);
}

}  // namespace

namespace {

// A criterion whose own reads fail (no trap of their own) stands for one
// look-up per animal: each goes to the run's handler in turn. Going on, a
// text criterion confirms the animal and a quantity compares it with 0;
// the next animal's look-up reads again. Retry reads again for the same
// animal; abort ends the run with the rows that stood before the criterion.
// The criteria that narrow value by value test each animal the same way.
TEST_F(CriteriosCuantitativos, UnaLecturaFallidaVaAlManejadorPorAnimal)
{
    const QDate p(2024, 6, 1);
    const qint32 a = animal("a"), b = animal("b"), c = animal("c");
    pesaje(a, QDate(2024, 5, 1), 40);
    pesaje(b, QDate(2024, 5, 1), 20);
    pesaje(c, QDate(2024, 5, 1), 50);
    finca->ejecutar("INSERT INTO ListaMotivosSalida (IDMotivoSalida, NombreMotivo) VALUES (501, 'Venta a vecino')");
    finca->ejecutar("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida) VALUES (?, '2024-01-01', 501)", {c});
    // With ">30" and going on, "a" is compared as 0 and fails, "b" has 20 and fails, and "c" is
    // read normally with 50 and stays. With "<30" the same 0 lets "a" in. In the text criteria
    // going on keeps "a" untested.
    const struct Caso {
        const char* tabla;
        QString subsistema;
        const char* item;
        int tipo;
        QString valor;
        int respuesta;
        QStringList quedan;
    } casos[] = {
        {"Pesajes", kProduccion, "Peso", 2, ">30", Dialogos::vbIgnore, {"c"}},
        {"Pesajes", kProduccion, "Peso", 2, "<30", Dialogos::vbIgnore, {"a", "b"}},
        {"Pesajes", kProduccion, "Peso", 2, ">30", Dialogos::vbRetry, {"a", "c"}},
        {"Pesajes", kProduccion, "Peso", 2, ">30", Dialogos::vbAbort, {"a", "b", "c"}},
        {"CaloresServicios", kReproduccion, "Toro Servicio", 1, "Nadie", Dialogos::vbIgnore, {"a"}},
        // A value narrowing the selection: its key is one step (gone on
        // past, no key: no animal), each animal's test another.
        {"SalidaAnimales", kOrigenDestino, "Motivo_Salida", 1, "Venta a vecino", Dialogos::vbIgnore, {"a", "c"}},
        {"SalidaAnimales", kOrigenDestino, "Motivo_Salida", 1, "Venta a vecino", Dialogos::vbRetry, {"c"}},
        {"SalidaAnimales", kOrigenDestino, "Motivo_Salida", 1, "Venta a vecino", Dialogos::vbAbort, {"a", "b", "c"}},
        {"ListaMotivosSalida", kOrigenDestino, "Motivo_Salida", 1, "Venta a vecino", Dialogos::vbIgnore, {}},
        {"ListaMotivosSalida", kOrigenDestino, "Motivo_Salida", 1, "Venta a vecino", Dialogos::vbRetry, {"c"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.item) + " " + k.valor.toStdString() + " " + std::to_string(k.respuesta));
        GuardarFechasListados(p, QDate(1950, 1, 1), p);
        finca->ejecutar("DROP TABLE IF EXISTS Filtro");
        criterio(k.subsistema, k.item, k.tipo, k.valor);
        // The listing is built first, so that the single refusal is not spent on it.
        ASSERT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
        dialogos.limpiar();
        dialogos.encolarRespuesta(k.respuesta);
        {
            // Refused once: the first animal's look-up fails.
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), k.tabla);
            EXPECT_TRUE(GenerarSeleccionados(finca->conexion(), true));
            // Reported under the run's own name, since these reads have no trap of their own. Only
            // the animal whose read failed is affected, and the later ones are judged on their
            // real data.
            EXPECT_EQ(rechazo.informados, QStringList{"basListados.GenerarSeleccionados"});
        }
        EXPECT_TRUE(FiltrarPersonalizado(finca->conexion()));
        EXPECT_EQ(columna("Personalizado", "Nombre"), k.quedan);
    }
}

}  // namespace
