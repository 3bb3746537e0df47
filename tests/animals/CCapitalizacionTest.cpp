// The capitalisation amounts' record over a farm from the template: one row
// per category and month, loads that keep what they did not find, and a
// failed save told through the central handler.
#include "animals/CCapitalizacion.h"

#include "core/DialogService.h"
#include "support/FincaPrueba.h"

#include <gtest/gtest.h>

namespace {

// Runs the capitalisation tests with a scripted dialog service, so a message raised during a save
// is recorded and answered from a queue.
class Capitalizacion : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        FincaTest::SetUp();
        Dialogos::instalar(&dialogos);
    }
    void TearDown() override
    {
        // The service is a member of this fixture, so its pointer is withdrawn before the object
        // is destroyed and nothing is left pointing at it.
        Dialogos::instalar(nullptr);
        FincaTest::TearDown();
    }
    db::Connection& c() { return fincaprueba::conexion(); }
    Dialogos::ScriptedDialogService dialogos;
};

TEST_F(Capitalizacion, UnaFilaPorCategoriaYMesYSusCargas)
{
    CCapitalizacion a(c());
    a.setIDCategoria(3);
    a.setAnio(2024);
    a.setMes(5);
    a.setValor(1200);
    ASSERT_TRUE(a.Guardar());
    EXPECT_GT(a.IDCapitalizacion(), 0);
    EXPECT_FALSE(a.Creado().isEmpty());
    EXPECT_FALSE(a.Modificado().isEmpty());

    CCapitalizacion b(c());  // a fresh object over the same triple updates that row
    b.setIDCategoria(3);
    b.setAnio(2024);
    b.setMes(5);
    b.setValor(900);
    ASSERT_TRUE(b.Guardar());
    EXPECT_EQ(b.IDCapitalizacion(), a.IDCapitalizacion());
    EXPECT_EQ(finca->contar(QStringLiteral("Capitalizacion")), 1);
    // Gives May 2024 a second row, for category 4, with NULL amount and date. The load by year and
    // month below can therefore match two categories, and only year and month are checked after
    // it.
    finca->ejecutar(QStringLiteral("INSERT INTO Capitalizacion (IDCategoria, Anio, Mes, Valor, Modificado) VALUES (4, 2024, 5, NULL, NULL)"));

    CCapitalizacion m(c());
    ASSERT_TRUE(m.BuscarPorAnioMes(2024, 5));
    EXPECT_EQ(m.Anio(), 2024);
    EXPECT_EQ(m.Mes(), 5);
    EXPECT_FALSE(m.BuscarPorAnioMes(2024, 6));
    EXPECT_EQ(m.Mes(), 5);  // nothing found: kept

    CCapitalizacion nulo(c());
    ASSERT_TRUE(nulo.BuscarExistente(4, 2024, 5));
    // A NULL amount reads as -1, which keeps it apart from a stored 0.
    EXPECT_EQ(nulo.Valor(), -1);
    EXPECT_EQ(nulo.Modificado(), QString());
    EXPECT_FALSE(nulo.Init(999));
    // A failed Init still takes the number asked for, while the category stays 4 from the load
    // before.
    EXPECT_EQ(nulo.IDCapitalizacion(), 999);
    EXPECT_EQ(nulo.IDCategoria(), 4);
    EXPECT_TRUE(dialogos.mensajes().empty());
}

TEST_F(Capitalizacion, UnaGrabacionFallidaVaAlManejadorYDevuelveFalso)
{
    // SQLite keeps a TEMP trigger on the connection that created it, so the save must run over
    // that same one to be refused.
    finca->ejecutar(QStringLiteral("CREATE TEMP TRIGGER rechaza BEFORE INSERT ON Capitalizacion "
                                   "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    CCapitalizacion a(c());
    a.setIDCategoria(3);
    a.setAnio(2024);
    a.setMes(5);
    // Queued before Guardar, because the message is answered while the save is still running.
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    EXPECT_FALSE(a.Guardar());
    EXPECT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroErrores"),
                            QStringLiteral("Procedimiento = 'Guardar' AND Objeto = 'CCapitalizacion'")),
              1);
    EXPECT_EQ(finca->contar(QStringLiteral("Capitalizacion")), 0);
}

}  // namespace
