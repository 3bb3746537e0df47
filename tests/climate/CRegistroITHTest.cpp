/*
 * Tests the temperature and humidity readings of CRegistroITH and the index computed from them.
 * Readings are written in three ways: the static Guardar, which overwrites a reading of the same
 * device and moment; a CRegistroITH object filled through its setters; and the grid rows of Filas,
 * which refuse such a clash. Whichever way is used, the tests read the stored index back from the
 * table and expect it to match the current temperature and humidity. Deletions must leave a
 * tombstone or not happen.
 */
#include "support/FincaPrueba.h"

#include "climate/CRegistroITH.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kMomento(QDate(2024, 5, 2), QTime(10, 15));

TEST(IndiceITH, FormulaSinRedondear)
{
    struct Caso {
        double t, h, ith;
    };
    // The expected values fit 1.8T + 32 - (0.55 - 0.0055H)(1.8T - 26). For 25 and 60 that is 77 -
    // 0.22 × 19 = 72.82. The tolerance of 1e-9 would expose a rounded result.
    const Caso casos[] = {{25, 60, 72.82}, {30, 80, 82.92}, {20, 50, 65.25}, {0, 0, 46.3},
                          // saturated air: the index is the temperature in °F
                          {10, 100, 50},
                          // 1.8 T = 26: humidity has no effect
                          {130.0 / 9, 0, 58}, {130.0 / 9, 50, 58}, {130.0 / 9, 100, 58}};
    for (const Caso& c : casos)
        EXPECT_NEAR(CRegistroITH::CalcularITH(c.t, c.h), c.ith, 1e-9) << c.t << " " << c.h;
}

class RegistroITH : public fincaprueba::FincaTest {
protected:
    RegistroITH() : FincaTest({QDateTime(QDate(2024, 5, 2), QTime(12, 0)), {}}) {}

    // Device and moment m form the key, so calls that leave m out write to the same reading of
    // that device. An empty t or h is stored as NULL.
    qint64 guardar(int dispositivo, std::optional<double> t, std::optional<double> h, const QDateTime& m = kMomento)
    {
        return CRegistroITH::Guardar(*finca->conexion(), {dispositivo, m, t, h, {}});
    }
    // Values come back in SELECT order, so tests use f[3] for ITH, f[4] for Modificado and f[5]
    // for the GUID; a change to the column list shifts these positions. An id with no row gives an
    // empty list.
    QVariantList fila(qint64 id)
    {
        auto st = finca->conexion()->prepare(QStringLiteral(
            "SELECT NumeroDispositivo, Temperatura, Humedad, ITH, Modificado, GuidRegistroITH, Creado "
            "FROM RegistroITH WHERE IDRegistroITH = ?"));
        st.bindAll({id});
        QVariantList r;
        if (st.next())
            for (int i = 0; i < 7; ++i)
                r << st.value(i);
        return r;
    }
};

TEST_F(RegistroITH, UnaLecturaPorDispositivoYMomento)
{
    const qint64 id = guardar(3, 25, 60);
    QVariantList f = fila(id);
    ASSERT_EQ(f.size(), 7);
    EXPECT_NEAR(f[3].toDouble(), 72.82, 1e-9);
    EXPECT_TRUE(f[5].toString().startsWith(u'{'));
    EXPECT_FALSE(f[6].isNull());
    const QString guid = f[5].toString();
    const QDateTime antes = f[4].toDateTime();

    // Modificado must come out strictly later than after the first save, so the clock is moved on
    // before saving again.
    Reloj::Fijar(QDateTime(QDate(2024, 5, 2), QTime(13, 0)));
    // Same device and moment: the existing row takes the new values and index but keeps its ID and
    // GUID.
    EXPECT_EQ(guardar(3, 30, 80), id);
    f = fila(id);
    EXPECT_EQ(f[1].toDouble(), 30);
    EXPECT_NEAR(f[3].toDouble(), 82.92, 1e-9);
    EXPECT_GT(f[4].toDateTime(), antes);
    EXPECT_EQ(f[5].toString(), guid);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroITH")), 1);

    // Another device at the same moment, and the same device an hour on.
    EXPECT_NE(guardar(4, 30, 80), id);
    EXPECT_NE(guardar(3, 30, 80, kMomento.addSecs(3600)), id);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroITH")), 3);
}

TEST_F(RegistroITH, UnValorVacioNoDaIndice)
{
    const qint64 id = guardar(1, 25, std::nullopt);
    const QVariantList f = fila(id);
    EXPECT_TRUE(f[2].isNull());
    EXPECT_TRUE(f[3].isNull());
    // Filled in later: the index comes with it.
    guardar(1, 25, 60);
    EXPECT_NEAR(fila(id)[3].toDouble(), 72.82, 1e-9);
}

TEST_F(RegistroITH, ElRegistroPasaLosValoresEnterosAlPar)
{
    struct Caso {
        double guardado;
        int leido;
    };
    // Halves go to the even neighbour: 23.5 to 24, 22.5 to 22 and -0.5 to 0. The offset in
    // seconds, such as 1410 for 23.5 and 1350 for 22.5, gives each case its own moment; otherwise
    // each save would overwrite the last.
    for (const Caso& c : {Caso{23.5, 24}, Caso{22.5, 22}, Caso{23.4, 23}, Caso{-0.5, 0}}) {
        const qint64 id = guardar(1, c.guardado, c.guardado, kMomento.addSecs(int(c.guardado * 60)));
        CRegistroITH r(*finca->conexion());
        ASSERT_TRUE(r.Init(id));
        EXPECT_EQ(r.Temperatura(), c.leido) << c.guardado;
        EXPECT_EQ(r.Humedad(), c.leido) << c.guardado;
    }
    // A key that is not there changes nothing but the key.
    CRegistroITH r(*finca->conexion());
    r.SetNumeroDispositivo(9);
    // Init returns true even when no row has the key, so its result does not tell whether a record
    // was found.
    EXPECT_TRUE(r.Init(999));
    EXPECT_EQ(r.NumeroDispositivo(), 9);
    EXPECT_EQ(r.IDRegistroITH(), 999);

    // A record stored through its properties gets its index.
    r.SetNumeroDispositivo(2);
    r.SetFecha(kMomento);
    r.SetTemperatura(25);
    r.SetHumedad(60);
    ASSERT_TRUE(r.Guardar());
    // The object held 999 before saving, so the row is looked up by the ID it holds afterwards.
    EXPECT_NEAR(fila(r.IDRegistroITH())[3].toDouble(), 72.82, 1e-9);
}

TEST_F(RegistroITH, BorrarDejaLaLapidaPrimero)
{
    const qint64 id = guardar(3, 25, 60);
    const QString guid = fila(id)[5].toString();
    CRegistroITH::Eliminar(*finca->conexion(), id);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroITH")), 0);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'RegistroITH' AND GuidRegistro = ?"),
                            {guid}),
              1);
    // No tombstone, no delete: one transaction.
    const qint64 otra = guardar(3, 25, 60);
    // Added only now, because the first deletion above needed to write its tombstone.
    finca->ejecutar(QStringLiteral("CREATE TRIGGER sin_lapidas BEFORE INSERT ON RegistroEliminado "
                                   "BEGIN SELECT RAISE(ABORT, 'lapida'); END"));
    EXPECT_THROW(CRegistroITH::Eliminar(*finca->conexion(), otra), db::Error);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroITH")), 1);
}

TEST_F(RegistroITH, LasFilasDeLaRejillaCompruebanLaHumedad)
{
    CRegistroITH::Filas filas;
    auto& c = *finca->conexion();
    using V = PropietarioFilas::Valores;
    // One value on each side of the range 0 to 100.
    for (double h : {100.5, -1.0}) {
        try {
            filas.Guardar(c, std::nullopt, V{{"Fecha", kMomento}, {"Temperatura", 25}, {"Humedad", h}});
            // Without this, a save that is wrongly accepted would skip the checks in the catch
            // block and go unnoticed here.
            ADD_FAILURE() << h;
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number, db::err::kOwnerRefused);
            EXPECT_EQ(e.description, CRegistroITH::kHumedadFuera);
        }
    }
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroITH")), 0);
    // No device: device 1; no humidity: no index until it comes.
    const qint64 id = filas.Guardar(c, std::nullopt, V{{"Fecha", kMomento}, {"Temperatura", 25}});
    EXPECT_EQ(fila(id)[0].toInt(), 1);
    EXPECT_TRUE(fila(id)[3].isNull());
    // Only the humidity is passed; the index of 72.82 also needs the 25 already stored in the row,
    // so an update must combine new and stored values.
    filas.Guardar(c, id, V{{"Humedad", 60}});
    EXPECT_NEAR(fila(id)[3].toDouble(), 72.82, 1e-9);
    // Moved onto another stored reading of the device: refused.
    const qint64 otra = filas.Guardar(c, std::nullopt, V{{"Fecha", kMomento.addSecs(3600)}, {"Temperatura", 20}});
    EXPECT_THROW(filas.Guardar(c, otra, V{{"Fecha", kMomento}}), db::Error);
    filas.Eliminar(c, otra);
    // One tombstone, because only otra was deleted; the first reading is still stored.
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'RegistroITH'")), 1);
}

}  // namespace
