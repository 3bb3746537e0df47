/*
 * Checks the saving of a ewe's first milking, the list of females offered for it, and the
 * lactation date look-ups, against a small farm database rebuilt by the fixture. The saving tests
 * call PrimerOrdeno::Grabar, then compare the dialogs shown with what ControlLechero and Partos
 * hold, so a wrong message and a half-done write both show up. Failures are provoked by SQL
 * triggers that abort a write, or by a refused table read answered through a queued dialog reply.
 * The look-up tests run tables of cases through one FechasLactancia object, whose
 * LitrosFechaControl carries the litres beside the returned date. Dialogs and the error log are
 * shared state, so they are cleared where a test compares their exact contents.
 */
#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/TrampaEscuchada.h"

#include "capture/FechasLactancia.h"
#include "capture/PrimerOrdeno.h"

using namespace fincaprueba;

namespace {

// Clock at 1 March 2024. Ewes Blanca (30: two calvings lacking a first
// milking, one that has it, her placeholder) and Nube (40: no calving); ram
// Toro (50).
class PrimerOrdenoTest : public FincaAnimales {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the inserts below work on what it prepares.
        FincaAnimales::SetUp();
        animal(30, QStringLiteral("Blanca"), true, QDate(2019, 1, 1));
        animal(40, QStringLiteral("Nube"), true, QDate(2020, 1, 1));
        animal(50, QStringLiteral("Toro"), false, QDate(2020, 1, 1));
        // Just one of these rows has a FechaPrimerControl. The tests where nothing may be written
        // rely on it: they expect the count of dated calvings to stay at 1.
        ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, FechaPrimerControl, IDCria) VALUES "
                                "(30, 0, NULL, NULL, 0), (30, 1, '2021-02-01', '2021-02-05', 0), "
                                "(30, 2, '2022-02-01', NULL, 0), (30, 3, '2024-02-01', NULL, 0)"));
        // Drops any dialog left by the set-up, because tests compare the whole list of texts
        // shown.
        m_dialogos.limpiar();
    }
    // Litres go in as text, the way they are typed. The default day, 20 February, falls after the
    // last calving of 1 February and before the clock's 1 March.
    PrimerOrdeno::Datos datos(qint32 hembra, const char* litros, QDate fecha = QDate(2024, 2, 20)) const
    {
        return {hembra, QString::fromUtf8(litros), fecha};
    }
};

TEST_F(PrimerOrdenoTest, LosDatosRechazadosNoEscribenNada)
{
    struct Caso {
        PrimerOrdeno::Datos d;
        const char* mensaje;
    };
    // The cases without a female or a date are built by hand because datos() takes both as plain
    // values. Text that is no number shares the general message, while -1.5 does parse and so
    // reaches the message about the amount.
    const std::vector<Caso> casos = {
        {{std::nullopt, QStringLiteral("5"), QDate(2024, 2, 20)}, "Error en los datos"},
        {datos(30, ""), "Error en los datos"},
        {datos(30, "  "), "Error en los datos"},
        {datos(30, "abc"), "Error en los datos"},
        {{30, QStringLiteral("5"), std::nullopt}, "Error en los datos"},
        {datos(30, "-1.5"), "La cantidad de leche debe ser mayor a 0."},
    };
    for (const Caso& c : casos) {
        m_dialogos.limpiar();
        EXPECT_FALSE(PrimerOrdeno::Grabar(con(), c.d)) << c.mensaje;
        // Comparing the full list also proves that a rejected entry shows one message and no
        // second one.
        EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{QString::fromUtf8(c.mensaje)});
    }
    // Checked once after the loop: a write by one of the cases would still be there to be counted.
    EXPECT_EQ(contar(QStringLiteral("ControlLechero")), 0);
    EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("FechaPrimerControl IS NOT NULL")), 1);
}

TEST_F(PrimerOrdenoTest, LaFechaLlegaATodosLosPartosSinElla)
{
    // The blanks around the number are deliberate: " 4.5 " must be stored as 4.5.
    ASSERT_TRUE(PrimerOrdeno::Grabar(con(), datos(30, " 4.5 ")));
    EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{QStringLiteral("Primer ordeño grabado exitósamente")});
    // Every calving lacking it (older ones too), the one that has it kept,
    // the placeholder untouched; each stamped.
    db::Statement st = con()->prepare(QStringLiteral("SELECT IDParto, substr(FechaPrimerControl, 1, 10), "
                                                     "substr(Modificado, 1, 10) = '2024-03-01' "
                                                     "FROM Partos WHERE IDAnimal = 30 ORDER BY IDParto"));
    // Each calving becomes number/date/stamped today. A NULL date reads as an empty string, hence
    // "0//0". The final 0 means the row carries a stamp of another day, as comparing a NULL stamp
    // would give an empty text instead.
    QStringList partos;
    while (st.next())
        partos << st.value(0).toString() + u'/' + st.value(1).toString() + u'/' + st.value(2).toString();
    EXPECT_EQ(partos, (QStringList{"0//0", "1/2021-02-05/0", "2/2024-02-20/1", "3/2024-02-20/1"}));
    // The recording is found by its day, marked, without days in lactation.
    EXPECT_EQ(escalar(QStringLiteral("SELECT Litros || '/' || EsPrimero || '/' || ifnull(DiasLactancia, 'null') || '/' || "
                                     "(GuidControlLechero IS NOT NULL AND Creado IS NOT NULL) FROM ControlLechero "
                                     "WHERE IDAnimal = 30 AND substr(Fecha, 1, 10) = '2024-02-20'"))
                  .toString(),
              "4.5/-1/null/1");
}

TEST_F(PrimerOrdenoTest, SinPartoOConControlDelDiaQuedaUnaSolaFilaMarcada)
{
    // 0 litres pass.
    EXPECT_TRUE(PrimerOrdeno::Grabar(con(), datos(40, "0", QDate(2024, 2, 19))));
    // The three calls for ewe 40 use different days (19 February, 2 March, 20 February), so none
    // meets an earlier recording and the litres are enough to tell the rows apart.
    EXPECT_EQ(contar(QStringLiteral("ControlLechero"), QStringLiteral("IDAnimal = 40 AND EsPrimero = -1 AND Litros = 0")), 1);
    // A date after the clock passes too.
    EXPECT_TRUE(PrimerOrdeno::Grabar(con(), datos(40, "2", QDate(2024, 3, 2))));
    EXPECT_EQ(contar(QStringLiteral("ControlLechero"), QStringLiteral("IDAnimal = 40 AND EsPrimero = -1 AND Litros = 2 "
                                                                      "AND substr(Fecha, 1, 10) = '2024-03-02'")),
              1);
    // No calving: the recording is still stored.
    EXPECT_TRUE(PrimerOrdeno::Grabar(con(), datos(40, "3")));
    EXPECT_EQ(contar(QStringLiteral("ControlLechero"), QStringLiteral("IDAnimal = 40 AND EsPrimero = -1 AND Litros = 3")), 1);
    // A recording already on the day takes the mark and the litres.
    ejecutar(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (30, '2024-02-20', 2, 0)"));
    // Read before saving, to prove below that the existing row is updated and not replaced by one
    // with a new identifier.
    const QString guid = escalar(QStringLiteral("SELECT GuidControlLechero FROM ControlLechero WHERE IDAnimal = 30")).toString();
    EXPECT_TRUE(PrimerOrdeno::Grabar(con(), datos(30, "1.5")));
    // The litres are added to those of the day: 2 + 1.5 = 3.5. A second row would appear after a
    // comma in group_concat, so the comparison also proves there is just one.
    EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Litros || '/' || EsPrimero || '/' || GuidControlLechero) "
                                     "FROM ControlLechero WHERE IDAnimal = 30"))
                  .toString(),
              QStringLiteral("3.5/-1/") + guid);
}

TEST_F(PrimerOrdenoTest, UnFalloAlGrabarNoDejaNadaNiDiceExito)
{
    ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON ControlLechero BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    m_dialogos.limpiar();
    EXPECT_FALSE(PrimerOrdeno::Grabar(con(), datos(30, "4")));
    // Looks only for the absence of the success text, since the failure may show a dialog of its
    // own.
    EXPECT_FALSE(m_dialogos.textosMostrados().contains(QStringLiteral("Primer ordeño grabado exitósamente")));
    // Had the calvings kept their new date without the recording, this would be 3: the one from
    // the fixture plus calvings 2 and 3.
    EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("FechaPrimerControl IS NOT NULL")), 1);
    EXPECT_EQ(contar(QStringLiteral("ControlLechero")), 0);
}

TEST_F(PrimerOrdenoTest, CadaEscrituraFallidaVaASuTrampaYNoQuedaNada)
{
    struct Caso {
        const char* disparador;
        const char* trampa;
    };
    // Each trigger blocks one of the two writes, and the trap expected beside it tells which step
    // of the saving reported the failure.
    const std::vector<Caso> casos = {
        {"CREATE TRIGGER falla BEFORE UPDATE ON Partos BEGIN SELECT RAISE(ABORT, 'disco lleno'); END",
         "frmPrimerOrdeno.ValidarRegistro"},
        {"CREATE TRIGGER falla BEFORE INSERT ON ControlLechero BEGIN SELECT RAISE(ABORT, 'disco lleno'); END",
         "frmPrimerOrdeno.btnGrabar_Click"},
    };
    for (const Caso& c : casos) {
        ejecutar(QString::fromUtf8(c.disparador));
        // Created anew in each pass, so its list of trapped names starts afresh. The error log is
        // not emptied between passes, which is why only its newest row is read below.
        TrampaEscuchada trampa({3});
        EXPECT_FALSE(PrimerOrdeno::Grabar(con(), datos(30, "4"))) << c.trampa;
        EXPECT_EQ(trampa.atrapados, QStringList{QString::fromUtf8(c.trampa)});
        // The handler's row outlives the rollback.
        EXPECT_EQ(QStringLiteral("frmPrimerOrdeno.") +
                      escalar(QStringLiteral("SELECT Procedimiento FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toString(),
                  QString::fromUtf8(c.trampa));
        EXPECT_FALSE(trampa.dialogos.textosMostrados().contains(QStringLiteral("Primer ordeño grabado exitósamente")));
        EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("FechaPrimerControl IS NOT NULL")), 1) << c.trampa;
        EXPECT_EQ(contar(QStringLiteral("ControlLechero")), 0) << c.trampa;
        // The next case creates a trigger with the same name, which SQLite would refuse while this
        // one exists.
        ejecutar(QStringLiteral("DROP TRIGGER falla"));
    }
}

TEST_F(PrimerOrdenoTest, LasHembrasPresentesPorNombre)
{
    // Alba would sort ahead of Blanca and make three, so the size and the first name both fail if
    // a ewe with a departure date is listed.
    ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, FechaDeSalida) VALUES (60, 'Alba', -1, '2023-01-01')"));
    const auto h = PrimerOrdeno::Hembras(*con());
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h[0].second, "Blanca");
    EXPECT_EQ(h[1].first, 40);
}

// The lactation look-ups. Ewe 30: calvings 1 March 2022 and 2023, first
// milkings 3 March of each year, later recordings (one stored with a time of
// day); ewe 40 no calving, one first milking.
TEST_F(PrimerOrdenoTest, FechasDeLactancia)
{
    ejecutar(QStringLiteral("DELETE FROM Partos"));
    // Ewe 40 does have a calving here, on 1 June 2023, later than her only milking. Her cases pass
    // the zero date in its place, and the milking of 2021 must still be found.
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES "
                            "(30, 1, '2022-03-01', 0), (30, 2, '2023-03-01', 0), (40, 1, '2023-06-01', 0)"));
    ejecutar(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES "
                            "(30, '2022-03-03', 2, -1), (30, '2022-05-10', 3, 0), "
                            "(30, '2023-03-03', 4, -1), (30, '2023-04-01 08:30:00', 5, 0), (30, '2023-04-04', 6, 0), "
                            "(40, '2021-05-05', 1.5, -1)"));
    enum class Via { Ultimo, Antes, Dia };
    struct Caso {
        const char* que;
        Via via;
        qint32 animal;
        QDate parto;
        QDate otra;  // the limit day or the day
        // 1 asks for the first milking, 2 for the newest recording.
        int modo;
        QDate fecha;
        double litros;
    };
    // The zero of OLE dates. It stands for "no calving" when passed in and for "nothing found"
    // when returned.
    const QDate cero(1899, 12, 30);
    // In mode 1 the next calving closes the lactation: from 1 March 2022 the answer is 3 March
    // 2022, not the marked row of 2023. Mode 2 has no such end and reaches 4 April 2023 from the
    // same calving. By day, mode 1 ignores the day asked for: 2 April has no recording, yet 3
    // March is returned.
    const std::vector<Caso> casos = {
        {"first milking on the calving's lactation", Via::Ultimo, 30, {2022, 3, 1}, {}, 1, {2022, 3, 3}, 2},
        {"the later lactation's own", Via::Ultimo, 30, {2023, 3, 1}, {}, 1, {2023, 3, 3}, 4},
        {"newest since the calving", Via::Ultimo, 30, {2022, 3, 1}, {}, 2, {2023, 4, 4}, 6},
        {"none found after a hit", Via::Ultimo, 30, {2024, 1, 1}, {}, 2, cero, 0},
        {"no calving: any first milking", Via::Ultimo, 40, cero, {}, 1, {2021, 5, 5}, 1.5},
        {"no calving: newest of all", Via::Ultimo, 40, cero, {}, 2, {2021, 5, 5}, 1.5},
        {"limit day excluded", Via::Antes, 30, {2023, 3, 1}, {2023, 4, 4}, 2, {2023, 4, 1}, 5},
        {"before the limit, none", Via::Antes, 30, {2023, 3, 1}, {2023, 3, 3}, 2, cero, 0},
        {"on a day with a time of day", Via::Dia, 30, cero, {2023, 4, 1}, 2, {2023, 4, 1}, 5},
        {"on a day without one", Via::Dia, 30, cero, {2023, 4, 2}, 2, cero, 0},
        {"on a day, mode 1 is the first milking", Via::Dia, 30, {2023, 3, 1}, {2023, 4, 2}, 1, {2023, 3, 3}, 4},
    };
    FechasLactancia f(QStringLiteral("frmMicrochipControlLechero"));
    for (const Caso& c : casos) {
        // No recording has 99 litres, so a look-up that finds nothing and leaves the previous
        // value in place fails against the expected 0.
        f.LitrosFechaControl = 99;
        QDate r;
        switch (c.via) {
        case Via::Ultimo: r = f.FechaControlLechero(c.animal, c.parto, c.modo); break;
        case Via::Antes: r = f.FechaControlLechero2(c.animal, c.parto, c.otra, c.modo); break;
        case Via::Dia: r = f.FechaControlLecheroDia(c.animal, c.parto, c.otra, c.modo); break;
        }
        EXPECT_EQ(r, c.fecha) << c.que;
        EXPECT_DOUBLE_EQ(f.LitrosFechaControl, c.litros) << c.que;
    }
}

// A look-up whose read fails is told under its name and the window's, at
// the step that failed: 1 the later calving, 2 the recordings. Leaving after
// the calving gives no date; going on past it looks with no bound; a failed
// recordings' read gives no date and no litres, whatever the answer.
TEST_F(PrimerOrdenoTest, UnaBusquedaDeLactanciaFallidaSigueLaRespuestaEnSuPaso)
{
    ejecutar(QStringLiteral("DELETE FROM Partos"));
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES "
                            "(30, 1, '2022-03-01', 0), (30, 2, '2023-03-01', 0)"));
    ejecutar(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES "
                            "(30, '2022-03-03', 2, -1), (30, '2023-03-03', 4, -1)"));
    const QDate cero(1899, 12, 30);
    struct Caso {
        const char* tabla;
        int modo;
        int respuesta;
        QDate fecha;
        double litros;
        int paso;
    };
    // Retry reads again and succeeds, so it ends with the normal result. After a failed read of
    // Partos, Ignore gives the same date as Retry: without the bound both first milkings qualify,
    // and the older one, 3 March 2022, is taken.
    const std::vector<Caso> casos = {
        {"Partos", 1, Dialogos::vbAbort, cero, 0, 1},
        {"Partos", 1, Dialogos::vbIgnore, {2022, 3, 3}, 2, 1},
        {"Partos", 1, Dialogos::vbRetry, {2022, 3, 3}, 2, 1},
        {"ControlLechero", 1, Dialogos::vbAbort, cero, 0, 2},
        {"ControlLechero", 1, Dialogos::vbIgnore, cero, 0, 2},
        {"ControlLechero", 1, Dialogos::vbRetry, {2022, 3, 3}, 2, 2},
        {"ControlLechero", 2, Dialogos::vbAbort, cero, 0, 2},
        {"ControlLechero", 2, Dialogos::vbRetry, {2023, 3, 3}, 4, 2},
    };
    FechasLactancia f(QStringLiteral("frmMicrochipControlLechero"));
    for (const Caso& c : casos) {
        const std::string que = std::string(c.tabla) + " modo " + std::to_string(c.modo) + " respuesta " +
                                std::to_string(c.respuesta);
        // Leaves only this pass's entry for the check of Paso at the end of the loop.
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        f.LitrosFechaControl = 99;
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(c.respuesta);
        QDate r;
        {
            // The refusal lives only within this block, so the list of reported names has to be
            // checked before it closes. That list holds a single name even when the answer is
            // Retry.
            LecturaRechazada rechazo(*con(), QString::fromLatin1(c.tabla));
            r = f.FechaControlLechero(30, {2022, 3, 1}, c.modo);
            EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmMicrochipControlLechero.FechaControlLechero")})
                << que;
        }
        EXPECT_EQ(r, c.fecha) << que;
        EXPECT_DOUBLE_EQ(f.LitrosFechaControl, c.litros) << que;
        // Also proves there is one logged row: two would join as "1,2", which toInt turns into 0,
        // and an empty log gives 0 as well.
        EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Paso) FROM RegistroErrores")).toInt(), c.paso) << que;
    }
}

}  // namespace
