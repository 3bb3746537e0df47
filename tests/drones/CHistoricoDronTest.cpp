/*
 * Saves drone estimates and carbon records through CHistoricoDron and CCarbono, then reads the
 * rows back with SQL, so most checks are made on what the database holds and not on the object.
 * New rows come from the Crear calls or from Guardar on a fresh object; Init followed by Guardar
 * updates an existing row. Refused writes are staged with SQLite triggers that abort the
 * statement. The tests share the fixture's database, so they empty a table or take a count before
 * relying on totals, and they drop their triggers afterwards.
 */
#include "drones/CCarbono.h"
#include "drones/CHistoricoDron.h"

#include "support/FincaPrueba.h"

#include <gtest/gtest.h>

namespace {

// Adds to the farm fixture the expected time stamp and a reader for a single column of a
// HistoricoDron row.
class HistoricoDron : public fincaprueba::FincaRegistros {
protected:
    // Stamps are compared with this exact text, so the clock that the records read must stand at
    // this instant while the tests run.
    QString ahora() const { return QStringLiteral("2022-06-01 10:00:00"); }
    // The column text is pasted into the SELECT and not bound, which lets callers pass an
    // expression such as substr(Fecha, 1, 10). The id alone is a bound parameter.
    QVariant columna(qint32 id, const char* col)
    {
        return uno(QStringLiteral("SELECT %1 FROM HistoricoDron WHERE IDHistoricoDron = ?").arg(QLatin1String(col)), {id});
    }
};

// CrearBromatologico rounds protein, energy, FDN and FDA to two decimals but stores the forage as
// given: 18.488 becomes 18.49, while 1234.56789 keeps its five decimals. CrearAforo, tested
// further down, does round the forage.
TEST_F(HistoricoDron, UnaEstimacionGuardadaEsUnaFilaNuevaSellada)
{
    // The count at the end expects exactly the two rows saved here.
    sql(QStringLiteral("DELETE FROM HistoricoDron"));
    CHistoricoDron h;
    ASSERT_TRUE(h.CrearBromatologico(QDate(2024, 3, 15), 2, 18.488, 5.339, 52.2925, 23.9625, 1234.56789));
    // The test gets only success or failure from the create call, so it finds the new row by the
    // highest id.
    const qint32 id = uno(QStringLiteral("SELECT max(IDHistoricoDron) FROM HistoricoDron")).toInt();
    EXPECT_DOUBLE_EQ(columna(id, "Proteina").toDouble(), 18.49);
    EXPECT_DOUBLE_EQ(columna(id, "Energia").toDouble(), 5.34);
    EXPECT_DOUBLE_EQ(columna(id, "FDN").toDouble(), 52.29);
    EXPECT_DOUBLE_EQ(columna(id, "FDA").toDouble(), 23.96);
    EXPECT_DOUBLE_EQ(columna(id, "Aforo").toDouble(), 1234.56789);
    EXPECT_DOUBLE_EQ(columna(id, "Potasio").toDouble(), 0);
    EXPECT_EQ(columna(id, "substr(Fecha, 1, 10)").toString(), QStringLiteral("2024-03-15"));
    EXPECT_EQ(columna(id, "CAST(Creado AS TEXT)").toString(), ahora());
    EXPECT_EQ(columna(id, "CAST(Modificado AS TEXT)").toString(), ahora());
    EXPECT_TRUE(columna(id, "GuidHistoricoDron").toString().startsWith(u'{'));

    // Two saves for the same paddock and day are two rows.
    ASSERT_TRUE(h.CrearBromatologico(QDate(2024, 3, 15), 2, 18, 5, 52, 23, 0));
    EXPECT_EQ(cuenta(QStringLiteral("HistoricoDron")), 2);
}

// The same Guardar inserts for a fresh object and updates for one filled by Init. The insert puts
// the new id into the object; the update keeps the id, the GUID and Creado, and renews Modificado.
TEST_F(HistoricoDron, GuardarUnaFilaCargadaLaActualizaYUnFalloNoEscribe)
{
    CHistoricoDron nueva;
    nueva.Fecha = QDate(2024, 3, 1);
    nueva.IDPotrero = 1;
    nueva.Aforo = 2.5;
    ASSERT_TRUE(nueva.Guardar());
    ASSERT_GT(nueva.IDHistoricoDron, 0);
    const qint32 id = nueva.IDHistoricoDron;
    // Both stamps are moved back to 2000 because the insert has already set them to ahora().
    // Otherwise the later check on Modificado would pass even if the update did not write it.
    sql(QStringLiteral("UPDATE HistoricoDron SET Modificado = '2000-01-01', Creado = '2000-01-01' WHERE IDHistoricoDron = ?"),
        {id});
    const QString guid = columna(id, "GuidHistoricoDron").toString();

    CHistoricoDron cargada;
    ASSERT_TRUE(cargada.Init(id));
    EXPECT_EQ(cargada.GuidHistoricoDron, guid);
    EXPECT_DOUBLE_EQ(cargada.Aforo, 2.5);
    cargada.Aforo = 3;
    ASSERT_TRUE(cargada.Guardar());
    EXPECT_EQ(cargada.IDHistoricoDron, id);
    EXPECT_DOUBLE_EQ(columna(id, "Aforo").toDouble(), 3);
    EXPECT_EQ(columna(id, "CAST(Modificado AS TEXT)").toString(), ahora());
    // Comparing ten characters leaves out any time part that the stamp gains when the loaded
    // record is written back.
    EXPECT_EQ(columna(id, "substr(CAST(Creado AS TEXT), 1, 10)").toString(), QStringLiteral("2000-01-01"));
    EXPECT_EQ(columna(id, "GuidHistoricoDron").toString(), guid);

    // An id that does not exist makes Init return false and leaves the object as it was: the 77
    // set beforehand survives.
    CHistoricoDron ausente;
    ausente.IDPotrero = 77;
    EXPECT_FALSE(ausente.Init(99999));
    EXPECT_EQ(ausente.IDPotrero, 77);

    const qint64 antes = cuenta(QStringLiteral("HistoricoDron"));
    // A TEMP trigger fires only for statements on the connection that created it, so the records
    // must save through the one that sql() uses.
    sql(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON HistoricoDron BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    CHistoricoDron rechazada;
    rechazada.Fecha = QDate(2024, 3, 2);
    EXPECT_FALSE(rechazada.Guardar());
    // After a refused insert the id stays 0, so the object does not pass for a stored row.
    EXPECT_EQ(rechazada.IDHistoricoDron, 0);
    EXPECT_FALSE(CHistoricoDron().CrearAforo(QDate(2024, 3, 2), 1, 4));
    EXPECT_EQ(cuenta(QStringLiteral("HistoricoDron")), antes);
    sql(QStringLiteral("DROP TRIGGER falla"));
}

TEST_F(HistoricoDron, ElForrajeRedondeaYUnaHoraDelDiaSeGuarda)
{
    sql(QStringLiteral("DELETE FROM HistoricoDron"));
    // 0.125 is exact in binary, so it is a true tie: it goes away from zero, to 0.13, and its
    // negative to -0.13.
    const struct {
        double valor, guardado;
    } casos[] = {{0.125, 0.13}, {1234.567, 1234.57}, {0.004, 0}, {-0.125, -0.13}};
    for (const auto& c : casos) {
        CHistoricoDron h;
        ASSERT_TRUE(h.CrearAforo(QDate(2024, 3, 15), 2, c.valor));
        const qint32 id = uno(QStringLiteral("SELECT max(IDHistoricoDron) FROM HistoricoDron")).toInt();
        EXPECT_DOUBLE_EQ(columna(id, "Aforo").toDouble(), c.guardado) << c.valor;
        EXPECT_DOUBLE_EQ(columna(id, "Proteina").toDouble(), 0);
    }
    ASSERT_TRUE(CHistoricoDron().CrearAforo(QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5)), 2, 1));
    const qint32 id = uno(QStringLiteral("SELECT max(IDHistoricoDron) FROM HistoricoDron")).toInt();
    EXPECT_EQ(columna(id, "CAST(Fecha AS TEXT)").toString(), QStringLiteral("2024-03-15 14:30:05"));
    CHistoricoDron cargada;
    ASSERT_TRUE(cargada.Init(id));
    // Init splits the stored moment, leaving the time of day in Hora.
    EXPECT_EQ(cargada.Hora, QTime(14, 30, 5));
}

TEST_F(HistoricoDron, ElCarbonoSeGuardaComoElHistorial)
{
    sql(QStringLiteral("DELETE FROM Carbono"));
    // Does for Carbono what columna() does for HistoricoDron.
    const auto col = [&](qint32 id, const char* c) {
        return uno(QStringLiteral("SELECT %1 FROM Carbono WHERE IDCarbono = ?").arg(QLatin1String(c)), {id});
    };
    ASSERT_TRUE(CCarbono().CrearCarbono(QDate(2024, 3, 15), 3, 0.125));
    ASSERT_TRUE(CCarbono().CrearCarbono(QDateTime(QDate(2024, 3, 15), QTime(9, 5)), 3, 0.004));
    ASSERT_EQ(cuenta(QStringLiteral("Carbono")), 2);
    // The lowest and highest ids tell the two rows apart in the order they were saved.
    const qint32 primero = uno(QStringLiteral("SELECT min(IDCarbono) FROM Carbono")).toInt();
    const qint32 segundo = uno(QStringLiteral("SELECT max(IDCarbono) FROM Carbono")).toInt();
    EXPECT_DOUBLE_EQ(col(primero, "Carbono").toDouble(), 0.13);
    EXPECT_DOUBLE_EQ(col(segundo, "Carbono").toDouble(), 0);
    EXPECT_EQ(col(segundo, "CAST(Fecha AS TEXT)").toString(), QStringLiteral("2024-03-15 09:05:00"));
    EXPECT_EQ(col(primero, "CAST(Creado AS TEXT)").toString(), ahora());
    EXPECT_TRUE(col(primero, "GuidCarbono").toString().startsWith(u'{'));

    sql(QStringLiteral("UPDATE Carbono SET Modificado = '2000-01-01', Creado = '2000-01-01' WHERE IDCarbono = ?"),
        {primero});
    const QString guid = col(primero, "GuidCarbono").toString();
    CCarbono cargado;
    ASSERT_TRUE(cargado.Init(primero));
    EXPECT_EQ(cargado.IDPotrero, 3);
    cargado.Carbono = 0.5;
    ASSERT_TRUE(cargado.Guardar());
    EXPECT_EQ(cargado.IDCarbono, primero);
    EXPECT_EQ(col(primero, "GuidCarbono").toString(), guid);
    EXPECT_EQ(col(primero, "CAST(Modificado AS TEXT)").toString(), ahora());
    EXPECT_EQ(col(primero, "substr(CAST(Creado AS TEXT), 1, 10)").toString(), QStringLiteral("2000-01-01"));

    CCarbono ausente;
    ausente.IDPotrero = 77;
    EXPECT_FALSE(ausente.Init(99999));
    EXPECT_EQ(ausente.IDPotrero, 77);

    sql(QStringLiteral("CREATE TEMP TRIGGER fallaC BEFORE INSERT ON Carbono BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    CCarbono rechazado;
    rechazado.Fecha = QDate(2024, 3, 2);
    EXPECT_FALSE(rechazado.Guardar());
    EXPECT_EQ(rechazado.IDCarbono, 0);
    EXPECT_FALSE(CCarbono().CrearCarbono(QDate(2024, 3, 2), 1, 4));
    EXPECT_EQ(cuenta(QStringLiteral("Carbono")), 2);
    sql(QStringLiteral("DROP TRIGGER fallaC"));
}

// Needs no database. The double nearest to 2.675 lies slightly below it, so rounding its exact
// binary value would give 2.67; the expected 2.68 treats it as the decimal tie it was written as.
TEST(HistoricoDronRedondeo, DosDecimalesConLasMitadesHaciaAfuera)
{
    const struct {
        double valor, guardado;
    } casos[] = {{0.125, 0.13}, {1234.567, 1234.57}, {0.004, 0}, {0, 0}, {-0.125, -0.13}, {2.675, 2.68}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(CHistoricoDron::Redondear(c.valor), c.guardado) << c.valor;
}

// The create operations write through the record's own save, whose trap
// reports a refused write.
TEST_F(HistoricoDron, UnaFilaNuevaQueFallaSeRegistraBajoGuardar)
{
    // The highest rowid is the latest log entry. Joining both columns lets one comparison check
    // the procedure and the object.
    const auto ultimo = [this] {
        return uno(QStringLiteral("SELECT Procedimiento || '|' || Objeto FROM RegistroErrores ORDER BY rowid DESC LIMIT 1"))
            .toString();
    };
    sql(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON HistoricoDron BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    EXPECT_FALSE(CHistoricoDron().CrearAforo(QDate(2024, 3, 1), 1, 10));
    EXPECT_EQ(ultimo(), "Guardar|CHISTORICODRON");
    EXPECT_FALSE(CHistoricoDron().CrearBromatologico(QDate(2024, 3, 1), 1, 1, 2, 3, 4, 0));
    EXPECT_EQ(ultimo(), "Guardar|CHISTORICODRON");
    EXPECT_FALSE(CHistoricoDron().CrearMinerales(QDate(2024, 3, 1), 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13));
    EXPECT_EQ(ultimo(), "Guardar|CHISTORICODRON");
    sql(QStringLiteral("DROP TRIGGER falla"));
}

// The carbon record's statements answer a refusal with false, without the
// handler: its callers say that the save failed.
TEST_F(HistoricoDron, UnCarbonoRehusadoRespondeFalsoSinElManejador)
{
    const qint64 errores = cuenta(QStringLiteral("RegistroErrores"));
    sql(QStringLiteral("CREATE TEMP TRIGGER fallaC BEFORE INSERT ON Carbono BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    EXPECT_FALSE(CCarbono().CrearCarbono(QDate(2024, 3, 1), 1, 5));
    sql(QStringLiteral("DROP TRIGGER fallaC"));
    // The update refusal needs a stored row, so the insert trigger has to be dropped before this
    // save.
    ASSERT_TRUE(CCarbono().CrearCarbono(QDate(2024, 3, 1), 1, 5));
    CCarbono guardado;
    ASSERT_TRUE(guardado.Init(uno(QStringLiteral("SELECT max(IDCarbono) FROM Carbono")).toInt()));
    sql(QStringLiteral("CREATE TEMP TRIGGER fallaU BEFORE UPDATE ON Carbono BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    guardado.Carbono = 9;
    EXPECT_FALSE(guardado.Guardar());
    sql(QStringLiteral("DROP TRIGGER fallaU"));
    // Counted after both the refused insert and the refused update, so neither has added a log
    // entry.
    EXPECT_EQ(cuenta(QStringLiteral("RegistroErrores")), errores);
    EXPECT_EQ(cuenta(QStringLiteral("Carbono"), QStringLiteral("Carbono = 9")), 0);
}

}  // namespace
