/*
 * Checks how the analysis records and their feed rows are saved, read, averaged and deleted in a
 * test farm database. A page is a header record plus a vector of rows: GuardarPagina writes the
 * header, matches rows by their position and removes the surplus, and tests follow this through
 * identifiers, row counts and tombstones in RegistroEliminado. SQLite triggers and renamed tables
 * make chosen steps fail, while TrampaEscuchada supplies the handler's answer and lists the
 * operations that failed. Those answers decide whether a page is undone or goes on without the
 * failed row. Tests that break the schema midway restore it before their next step.
 */
#include "drones/RegistroAnalisis.h"

#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

// Adds a tombstone counter and a builder of feed rows to the farm fixture.
class Analisis : public fincaprueba::FincaRegistros {
protected:
    // Counts the tombstones left for one table, whose name is bound as a parameter.
    qint64 tumbas(const QString& tabla)
    {
        return cuenta(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = ?"), {tabla});
    }
    // Builds n unsaved nutrition rows numbered from 1, with KgAlimento at 1.5, 2.5, 3.5 and so on,
    // so text and number both reveal a row's position. The vector holds the base type by value:
    // each detail object is cut down to its RegistroAnalisis part, which has to carry the fields
    // and the table definition.
    static std::vector<RegistroAnalisis> filas(int n, const QString& prefijo = QStringLiteral("Heno"))
    {
        std::vector<RegistroAnalisis> v;
        for (int i = 0; i < n; ++i) {
            CAnalisisNutricionalDetalle f;
            f.Poner(QStringLiteral("Alimento"), QStringLiteral("%1 %2").arg(prefijo).arg(i + 1));
            f.Poner(QStringLiteral("KgAlimento"), i + 1.5);
            v.push_back(f);
        }
        return v;
    }
};

TEST_F(Analisis, GuardarInsertaConClaveYLuegoActualizaSoloModificado)
{
    CAnalisisAforo a;
    a.Poner(QStringLiteral("IDPotrero"), 2);
    a.Poner(QStringLiteral("Fecha"), QDate(2024, 3, 15));
    a.Poner(QStringLiteral("Tipo"), QStringLiteral("AforoCargaLeche"));
    a.Poner(QStringLiteral("CapacidadCarga"), 12.5);
    // A name that is not a column is refused with false, which keeps text like this out of the SQL
    // built from field names.
    EXPECT_FALSE(a.Poner(QStringLiteral("Creado; DROP TABLE Animales"), 1));
    ASSERT_TRUE(a.Guardar());
    ASSERT_GT(a.Id(), 0);
    const QVariantList id{a.Id()};
    // On insert both timestamps are equal and the GUID starts with a brace. They are compared as
    // text inside SQLite, which yields 1 when both conditions hold.
    EXPECT_EQ(uno(QStringLiteral("SELECT CAST(Creado AS TEXT) = CAST(Modificado AS TEXT) AND GuidAnalisisAforo LIKE '{%}'"
                                 " FROM AnalisisAforo WHERE IDAnalisisAforo = ?"),
                  id)
                  .toInt(),
              1);
    // Both dates are pushed back so the next save shows which one it touches: Creado must keep
    // 2000-01-01 while Modificado moves on to 2022-06-01.
    sql(QStringLiteral("UPDATE AnalisisAforo SET Creado = '2000-01-01', Modificado = '2000-01-01'"));
    a.Poner(QStringLiteral("CapacidadCarga"), 13);
    ASSERT_TRUE(a.Guardar());
    // Still one row: a record that already has an identifier is updated, not inserted again.
    EXPECT_EQ(cuenta(QStringLiteral("AnalisisAforo")), 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT substr(Creado, 1, 10) || ' ' || substr(Modificado, 1, 10) || ' ' || CapacidadCarga"
                                 " FROM AnalisisAforo")),
              QStringLiteral("2000-01-01 2022-06-01 13.0"));

    // A separate object proves that the date comes from the table and not from memory.
    CAnalisisAforo leida;
    ASSERT_TRUE(leida.Init(a.Id()));
    EXPECT_EQ(leida.Valor(QStringLiteral("Fecha")).toDate(), QDate(2024, 3, 15));
    EXPECT_FALSE(CAnalisisAforo().Init(999));

    sql(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON AnalisisAforo BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    CAnalisisAforo rechazada;
    EXPECT_FALSE(rechazada.Guardar());
    // A refused insert must leave the identifier at 0, otherwise the next save would take the
    // record for a stored one.
    EXPECT_EQ(rechazada.Id(), 0);
    EXPECT_EQ(cuenta(QStringLiteral("AnalisisAforo")), 1);
}

TEST_F(Analisis, LaPaginaGuardaSusFilasYQuitaLasQueSobran)
{
    CAnalisisNutricional n;
    n.Poner(QStringLiteral("Fecha"), QDate(2024, 3, 15));
    // The apostrophes here and in the feed names would break any statement that pasted values into
    // its text.
    n.Poner(QStringLiteral("Tipo"), QStringLiteral("L'Pastoreo"));
    auto tres = filas(3, QStringLiteral("Trébol d'Alba"));
    ASSERT_TRUE(FilasAnalisis::GuardarPagina(n, tres));
    const qint32 id = n.Id();
    EXPECT_EQ(cuenta(QStringLiteral("AnalisisNutricionalDetalle"), QStringLiteral("IDAnalisisNutricional = ?"), {id}), 3);
    // The third row's GUID is read now because the next save deletes that row; its tombstone is
    // later looked up by this value.
    const QString guid3 =
        uno(QStringLiteral("SELECT GuidAnalisisNutricionalDetalle FROM AnalisisNutricionalDetalle WHERE Fila = 3")).toString();
    const qint32 clave1 = tres[0].Id();

    // These rows are new objects without identifiers. They are matched to the stored ones by row
    // number, so row 1 takes over the existing key, row 2 is updated and row 3 goes.
    auto dos = filas(2);
    ASSERT_TRUE(FilasAnalisis::GuardarPagina(n, dos));
    EXPECT_EQ(n.Id(), id);
    EXPECT_EQ(dos[0].Id(), clave1);  // updated in place
    EXPECT_EQ(cuenta(QStringLiteral("AnalisisNutricionalDetalle")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("RegistroEliminado"), QStringLiteral("GuidRegistro = ?"), {guid3}), 1);

    // Growing from two rows to four updates the first two and inserts the others.
    auto cuatro = filas(4);
    ASSERT_TRUE(FilasAnalisis::GuardarPagina(n, cuatro));
    const auto detalle = FilasAnalisis::Detalle(DefinicionNutricionalDetalle(), id);
    ASSERT_EQ(detalle.size(), 4u);
    EXPECT_EQ(detalle[3].Texto(QStringLiteral("Alimento")), QStringLiteral("Heno 4"));

    CAnalisisNutricionalDetalle segunda;
    ASSERT_TRUE(FilasAnalisis::ObtenerPorFila(segunda, id, 2));
    // Row numbers start at 1, so row 2 was built with i = 1 and holds 1 + 1.5 = 2.5.
    EXPECT_DOUBLE_EQ(segunda.Numero(QStringLiteral("KgAlimento")), 2.5);

    CAnalisisNutricional porFecha;
    ASSERT_TRUE(porFecha.ObtenerPorFecha(QDate(2024, 3, 15)));
    EXPECT_EQ(porFecha.Texto(QStringLiteral("Tipo")), QStringLiteral("L'Pastoreo"));
    EXPECT_FALSE(CAnalisisNutricional().ObtenerPorFecha(QDate(2024, 3, 16)));
    // Only a row dated at midnight of the day is found.
    sql(QStringLiteral("UPDATE AnalisisNutricional SET Fecha = '2024-03-15 10:30:00'"));
    EXPECT_FALSE(CAnalisisNutricional().ObtenerPorFecha(QDate(2024, 3, 15)));
    sql(QStringLiteral("UPDATE AnalisisNutricional SET Fecha = '2024-03-15'"));

    // A refused feed row answered "leave" undoes the whole page.
    sql(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON AnalisisNutricionalDetalle BEGIN SELECT RAISE(ABORT, 'x'); END"));
    // A fresh header, so the undo has to take back its insert as well: the identifier returns to 0
    // and the table keeps only the earlier analysis.
    CAnalisisNutricional otra;
    auto una = filas(1);
    {
        TrampaEscuchada trampa{ControlErrores::Salir};
        EXPECT_FALSE(FilasAnalisis::GuardarPagina(otra, una));
    }
    EXPECT_EQ(otra.Id(), 0);
    EXPECT_EQ(cuenta(QStringLiteral("AnalisisNutricional")), 1);
    sql(QStringLiteral("DROP TRIGGER falla"));

    // Rows after the given number go and the number itself stays: of rows 1 to 4 only the fourth
    // is removed.
    ASSERT_TRUE(FilasAnalisis::EliminarFilasPosterioresA(DefinicionNutricionalDetalle(), id, 3));
    EXPECT_EQ(cuenta(QStringLiteral("AnalisisNutricionalDetalle")), 3);

    // Saved with no feed line: every feed row goes, each after its tombstone.
    const qint64 lapidas = cuenta(QStringLiteral("RegistroEliminado"));
    std::vector<RegistroAnalisis> ninguna;
    ASSERT_TRUE(FilasAnalisis::GuardarPagina(n, ninguna));
    EXPECT_EQ(cuenta(QStringLiteral("AnalisisNutricionalDetalle"), QStringLiteral("IDAnalisisNutricional = ?"), {id}), 0);
    EXPECT_EQ(cuenta(QStringLiteral("RegistroEliminado")), lapidas + 3);
}

TEST_F(Analisis, CadaEscrituraDeLaPaginaFallaBajoSuOperacionYSuRegistro)
{
    // An existing ration of three rows, saved again with two.
    CAnalisisNutricional n;
    n.Poner(QStringLiteral("Fecha"), QDate(2024, 3, 15));
    auto tres = filas(3);
    ASSERT_TRUE(FilasAnalisis::GuardarPagina(n, tres));
    const qint32 id = n.Id();
    // Each case gives the trigger that fails, the answer to the handler, the operation expected in
    // the trap, the result of the save and the rows left. The cases follow the page's writes:
    // header, feed row, surplus rows.
    const struct {
        const char* disparador;
        int respuesta;
        const char* trampa;
        bool guardada;
        qint64 filasQuedan;
    } casos[] = {
        {"BEFORE UPDATE ON AnalisisNutricional", ControlErrores::Salir, "CANALISISNUTRICIONAL.Guardar", false, 3},
        {"BEFORE UPDATE ON AnalisisNutricionalDetalle WHEN NEW.Fila = 2", ControlErrores::Salir,
         "CANALISISNUTRICIONALDETALLE.Guardar", false, 3},
        // Going on passes the failed row by and the rest of the page is saved.
        {"BEFORE UPDATE ON AnalisisNutricionalDetalle WHEN NEW.Fila = 2", ControlErrores::Continuar,
         "CANALISISNUTRICIONALDETALLE.Guardar", true, 2},
        {"BEFORE DELETE ON AnalisisNutricionalDetalle", ControlErrores::Salir,
         "CANALISISNUTRICIONALDETALLE.EliminarFilasPosterioresA", false, 3},
    };
    // Every case relies on starting with three stored rows. A failed save gets back there by its
    // own undo; the one that succeeds has to be refilled at the end of its pass.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.trampa);
        sql(QStringLiteral("CREATE TEMP TRIGGER falla %1 BEGIN SELECT RAISE(ABORT, 'x'); END").arg(QLatin1String(c.disparador)));
        auto dos = filas(2, QStringLiteral("Avena"));
        // Declared inside the loop so each case starts with an empty list. The exact comparison
        // below also rules out a second report of the same failure.
        TrampaEscuchada trampa{c.respuesta};
        EXPECT_EQ(FilasAnalisis::GuardarPagina(n, dos), c.guardada);
        EXPECT_EQ(trampa.atrapados, QStringList{QLatin1String(c.trampa)});
        // The header was stored before, so even an undone save keeps its identifier, unlike a new
        // header, which returns to 0.
        EXPECT_EQ(n.Id(), id);
        EXPECT_EQ(cuenta(QStringLiteral("AnalisisNutricionalDetalle"), QStringLiteral("IDAnalisisNutricional = ?"), {id}),
                  c.filasQuedan);
        sql(QStringLiteral("DROP TRIGGER falla"));
        if (c.guardada) {
            // Row 1 took the new text, row 2 kept the old one because its update was refused, and
            // row 3 was still removed as surplus.
            EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Alimento, '|') FROM (SELECT Alimento FROM "
                                         "AnalisisNutricionalDetalle WHERE IDAnalisisNutricional = ? ORDER BY Fila)"),
                          {id}),
                      QStringLiteral("Avena 1|Heno 2"));
            // Saves three rows again so that the delete case has a third row to remove; with two
            // stored there would be nothing for its trigger to refuse.
            auto otra = filas(3);
            ASSERT_TRUE(FilasAnalisis::GuardarPagina(n, otra));
        }
    }

    // A new mineral page whose feed row is refused: its own record's name.
    sql(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON AnalisisMineralDetalle BEGIN SELECT RAISE(ABORT, 'x'); END"));
    CAnalisisMineral m;
    // One blank row is enough, since the trigger rejects the insert whatever it holds.
    std::vector<RegistroAnalisis> una(1, CAnalisisMineralDetalle());
    TrampaEscuchada trampa{ControlErrores::Salir};
    EXPECT_FALSE(FilasAnalisis::GuardarPagina(m, una));
    EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("CANALISISMINERALDETALLE.Guardar")});
    EXPECT_EQ(m.Id(), 0);
    EXPECT_EQ(cuenta(QStringLiteral("AnalisisMineral")), 0);
}

TEST_F(Analisis, EliminarDejaUnaLapidaPorFilaYUnNumeroAusenteNoEscribe)
{
    CAnalisisMineral m;
    m.Poner(QStringLiteral("Fecha"), QDate(2024, 3, 15));
    std::vector<RegistroAnalisis> tres;
    for (int i = 0; i < 3; ++i) {
        CAnalisisMineralDetalle f;
        f.Poner(QStringLiteral("Alimento"), QStringLiteral("Sal"));
        tres.push_back(f);
    }
    ASSERT_TRUE(FilasAnalisis::GuardarPagina(m, tres));
    // Baseline for the attempts below, none of which may leave a tombstone.
    const qint64 antes = cuenta(QStringLiteral("RegistroEliminado"));
    {
        // A number not stored answers false without a word from the handler.
        TrampaEscuchada trampa;
        // Only one mineral analysis and no nutrition analysis exist here, so this number is absent
        // from both tables.
        EXPECT_FALSE(CAnalisisMineral().Eliminar(m.Id() + 100));
        EXPECT_FALSE(CAnalisisNutricional().Eliminar(m.Id() + 100));
        EXPECT_TRUE(trampa.atrapados.isEmpty()) << trampa.atrapados.join(u',').toStdString();
    }
    EXPECT_EQ(cuenta(QStringLiteral("RegistroEliminado")), antes);
    {
        // The analysis is looked up by the record's own load: its failure is the load's.
        sql(QStringLiteral("ALTER TABLE AnalisisMineral RENAME TO AnalisisMineralAparte"));
        TrampaEscuchada trampa{ControlErrores::Salir};
        EXPECT_FALSE(CAnalisisMineral().Eliminar(m.Id()));
        EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("CANALISISMINERAL.Init")});
        sql(QStringLiteral("ALTER TABLE AnalisisMineralAparte RENAME TO AnalisisMineral"));
    }
    EXPECT_EQ(cuenta(QStringLiteral("RegistroEliminado")), antes);

    // Only the header's deletion is refused. The three feed rows and the tombstone count must come
    // out unchanged, so whatever was done before that point is undone with it.
    sql(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE DELETE ON AnalisisMineral BEGIN SELECT RAISE(ABORT, 'x'); END"));
    EXPECT_FALSE(CAnalisisMineral().Eliminar(m.Id()));
    EXPECT_EQ(cuenta(QStringLiteral("AnalisisMineralDetalle")), 3);
    EXPECT_EQ(cuenta(QStringLiteral("RegistroEliminado")), antes);
    sql(QStringLiteral("DROP TRIGGER falla"));

    ASSERT_TRUE(CAnalisisMineral().Eliminar(m.Id()));
    EXPECT_EQ(cuenta(QStringLiteral("AnalisisMineral")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("AnalisisMineralDetalle")), 0);
    // One tombstone for the header plus one for each of the three feed rows makes 4.
    EXPECT_EQ(tumbas(QStringLiteral("AnalisisMineral")) + tumbas(QStringLiteral("AnalisisMineralDetalle")), 4);
}

TEST_F(Analisis, LosPromediosCuentanElUltimoDiaYLasClasesQueLlenanLaColumna)
{
    // An ASSERT inside this lambda leaves only the lambda; the test itself goes on after recording
    // the failure.
    const auto aforo = [&](const QDate& d, double capacidad, qint32 potrero) {
        CAnalisisAforo a;
        a.Poner(QStringLiteral("Fecha"), d);
        a.Poner(QStringLiteral("IDPotrero"), potrero);
        a.Poner(QStringLiteral("CapacidadCarga"), capacidad);
        ASSERT_TRUE(a.Guardar());
    };
    // The 10 and 20 lie on the first and last day of March and the 90 on the day after. Both ends
    // count, so the mean is (10 + 20) / 2 = 15; letting in the 90 would give 40, and losing the
    // last day would give 10.
    aforo(QDate(2024, 3, 1), 10, 1);
    aforo(QDate(2024, 3, 31), 20, 2);
    aforo(QDate(2024, 4, 1), 90, 1);
    const CAnalisisAforo a;
    EXPECT_DOUBLE_EQ(a.ObtenerPromedioCapacidadCarga(QDate(2024, 3, 1), QDate(2024, 3, 31)), 15);
    // The optional third argument narrows the mean to one paddock, here the single value 20.
    EXPECT_DOUBLE_EQ(a.ObtenerPromedioCapacidadCarga(QDate(2024, 3, 1), QDate(2024, 3, 31), 2), 20);
    // A period without analyses gives 0, not an error or a division by zero.
    EXPECT_DOUBLE_EQ(a.ObtenerPromedioCapacidadCarga(QDate(2025, 1, 1), QDate(2025, 1, 31)), 0);

    const auto co2 = [&](const char* tipo, double leche, double carne) {
        CAnalisisCO2 c;
        c.Poner(QStringLiteral("Fecha"), QDate(2024, 3, 10));
        c.Poner(QStringLiteral("Tipo"), QString::fromLatin1(tipo));
        c.Poner(QStringLiteral("KilosCO2LitroLeche"), leche);
        c.Poner(QStringLiteral("KilosCO2KiloCarne"), carne);
        ASSERT_TRUE(c.Guardar());
    };
    // Four analyses, so milk is (0 + 1.2 + 0 + 1.8) / 4 = 0.75 and meat is (0 + 0 + 8 + 12) / 4 =
    // 5. Leaving the zeros out would give 1.5 and 10.
    co2("CO2Praderas", 0, 0);
    co2("CO2Leche", 1.2, 0);
    co2("CO2Carne", 0, 8);
    co2("CO2DobleProposito", 1.8, 12);
    // Every analysis of the period counts, whatever its kind: a capture
    // analysis holds 0 in both and counts as 0.
    const CAnalisisCO2 c;
    EXPECT_DOUBLE_EQ(c.ObtenerPromedioKilosCO2KiloLeche(QDate(2024, 3, 1), QDate(2024, 3, 31)), 0.75);
    EXPECT_DOUBLE_EQ(c.ObtenerPromedioKilosCO2KiloCarne(QDate(2024, 3, 1), QDate(2024, 3, 31)), 5);
    EXPECT_DOUBLE_EQ(c.LeerPromedioKilosCO2KiloLeche(QDate(2024, 3, 1), QDate(2024, 3, 31)), 0.75);
    EXPECT_DOUBLE_EQ(c.LeerPromedioKilosCO2KiloCarne(QDate(2024, 3, 1), QDate(2024, 3, 31)), 5);
}

// A refused write is reported under the record class's own name, as step 0
// (the records number no steps); the carrying-capacity and CO2 records
// answer it with a plain false.
TEST_F(Analisis, UnFalloSeRegistraConElNombreDeSuClase)
{
    // Reads the newest log row as procedure|object|step, converted to std::string so it compares
    // directly with the expected literals.
    const auto ultimo = [this] {
        return uno(QStringLiteral("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores "
                                  "ORDER BY rowid DESC LIMIT 1"))
            .toString()
            .toStdString();
    };
    // Each factory returns its record as the base type, so one loop can save all six. An empty
    // last field means the failure must not be logged.
    const std::tuple<const char*, std::function<RegistroAnalisis()>, const char*> casos[] = {
        {"AnalisisAforo", [] { return CAnalisisAforo(); }, ""},
        {"AnalisisCO2", [] { return CAnalisisCO2(); }, ""},
        {"AnalisisMineral", [] { return CAnalisisMineral(); }, "Guardar|CANALISISMINERAL|0"},
        {"AnalisisMineralDetalle", [] { return CAnalisisMineralDetalle(); }, "Guardar|CANALISISMINERALDETALLE|0"},
        {"AnalisisNutricional", [] { return CAnalisisNutricional(); }, "Guardar|CANALISISNUTRICIONAL|0"},
        {"AnalisisNutricionalDetalle", [] { return CAnalisisNutricionalDetalle(); },
         "Guardar|CANALISISNUTRICIONALDETALLE|0"},
    };
    for (const auto& [tabla, nuevo, esperado] : casos) {
        sql(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'x'); END")
                .arg(QLatin1String(tabla)));
        // For the two silent records the log has to stay at this count; reading its last row would
        // only show an older failure.
        const qint64 antes = cuenta(QStringLiteral("RegistroErrores"));
        RegistroAnalisis r = nuevo();
        EXPECT_FALSE(r.Guardar()) << tabla;
        EXPECT_EQ(r.Id(), 0) << tabla;
        if (*esperado)
            EXPECT_EQ(ultimo(), esperado) << tabla;
        else
            EXPECT_EQ(cuenta(QStringLiteral("RegistroErrores")), antes) << tabla;
        sql(QStringLiteral("DROP TRIGGER falla"));
    }
    // A refused deletion of either is a plain false too, the row kept.
    for (const char* tabla : {"AnalisisAforo", "AnalisisCO2"}) {
        // Both branches are converted to the base type because the two record classes share no
        // other type for the conditional.
        RegistroAnalisis r = QLatin1String(tabla) == QLatin1String("AnalisisAforo") ? RegistroAnalisis(CAnalisisAforo())
                                                                                    : RegistroAnalisis(CAnalisisCO2());
        ASSERT_TRUE(r.Guardar()) << tabla;
        sql(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'x'); END")
                .arg(QLatin1String(tabla)));
        const qint64 antes = cuenta(QStringLiteral("RegistroErrores"));
        // The deletion goes through a second record made from the same definition, which knows the
        // row only by the number passed in.
        EXPECT_FALSE(RegistroAnalisis(r.Definicion()).Eliminar(r.Id())) << tabla;
        EXPECT_EQ(cuenta(QStringLiteral("RegistroErrores")), antes) << tabla;
        EXPECT_EQ(cuenta(QString::fromLatin1(tabla)), 1) << tabla;
        sql(QStringLiteral("DROP TRIGGER falla"));
        // Clears the row kept by the refused deletion, leaving the table empty.
        sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
    }

    // An average that cannot be read: under the operation's own name.
    sql(QStringLiteral("ALTER TABLE AnalisisAforo RENAME TO AnalisisAforoAparte"));
    // A failed read returns 0 just like an empty period, so only the log entry tells them apart.
    // The object name is compared with its exact casing.
    EXPECT_DOUBLE_EQ(CAnalisisAforo().ObtenerPromedioCapacidadCarga(QDate(2024, 1, 1), QDate(2024, 1, 31)), 0);
    EXPECT_EQ(ultimo(), "ObtenerPromedioCapacidadCarga|CANALISISAforo|0");
    sql(QStringLiteral("ALTER TABLE AnalisisAforoAparte RENAME TO AnalisisAforo"));
    sql(QStringLiteral("ALTER TABLE AnalisisCO2 RENAME TO AnalisisCO2Aparte"));
    EXPECT_DOUBLE_EQ(CAnalisisCO2().ObtenerPromedioKilosCO2KiloCarne(QDate(2024, 1, 1), QDate(2024, 1, 31)), 0);
    EXPECT_EQ(ultimo(), "ObtenerPromedioKilosCO2KiloCarne|CANALISISCO2|0");
    sql(QStringLiteral("ALTER TABLE AnalisisCO2Aparte RENAME TO AnalisisCO2"));
}

}  // namespace
