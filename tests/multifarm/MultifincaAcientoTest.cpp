// The owner of the multi-farm value rows on a real farm file.

#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"

#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "multifarm/MultifincaAciento.h"

namespace {

class MultifincaAcientoTest : public fincaprueba::FincaTest {
protected:
    void sql(const QString& s) { finca->ejecutar(s); }
};

TEST_F(MultifincaAcientoTest, ElValorSeGuardaComoTextoYElNombreCeroVacia)
{
    auto c = FarmHandles::farmConnection();
    sql("DROP TABLE MultifincaAciento");
    MultifincaAciento::DatoMultifinca(*c, "0", "0");  // a file without the table gets it
    EXPECT_TRUE(c->hasTable("MultifincaAciento"));
    MultifincaAciento::DatoMultifinca(*c, "a_1", 12.5);
    MultifincaAciento::DatoMultifinca(*c, "b_1", 0);
    MultifincaAciento::DatoMultifinca(*c, "c_1", QVariant());
    MultifincaAciento::DatoMultifinca(*c, "d'1", "o'clock");
    MultifincaAciento::DatoMultifinca(*c, "0", "1");
    MultifincaAciento::DatoMultifinca(*c, "a_1", 13);  // one row per name
    const MultifincaAciento::Filas esperadas = {
        {"a_1", "13"}, {"b_1", "0"}, {"c_1", ""}, {"d'1", "o'clock"}, {"0", "1"}};
    EXPECT_EQ(MultifincaAciento::Leer(*c), esperadas);
    MultifincaAciento::DatoMultifinca(*c, "0", 0);
    EXPECT_TRUE(MultifincaAciento::Leer(*c).empty());
}

// A statement that fails goes to the central handler under the store's own
// name; past it the row is not stored.
TEST_F(MultifincaAcientoTest, UnFalloVaAlManejadorConSuNombre)
{
    auto c = FarmHandles::farmConnection();
    sql("CREATE TRIGGER falla BEFORE INSERT ON MultifincaAciento BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    TrampaEscuchada trampa({Dialogos::vbIgnore});
    MultifincaAciento::DatoMultifinca(*c, "dftxtCodigoWeb", "518");
    EXPECT_EQ(trampa.atrapados, QStringList{"basInformes.DatoMultifinca"});
    EXPECT_TRUE(trampa.dialogos.colasVacias());
    EXPECT_TRUE(MultifincaAciento::Leer(*c, u"dftxt").empty());
}

TEST_F(MultifincaAcientoTest, LasFilasDeUnaCorridaReemplazanTodasOQuedanLasAnteriores)
{
    auto c = FarmHandles::farmConnection();
    MultifincaAciento::Reemplazar(c, {{"a_1", "1"}, {"b_1", "2"}});
    MultifincaAciento::Reemplazar(c, {{"c_1", "3"}});
    EXPECT_EQ(MultifincaAciento::Leer(*c), (MultifincaAciento::Filas{{"c_1", "3"}}));

    sql("CREATE TRIGGER falla BEFORE INSERT ON MultifincaAciento WHEN NEW.NomCampo = 'e_1' "
        "BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    EXPECT_THROW(MultifincaAciento::Reemplazar(c, {{"d_1", "4"}, {"e_1", "5"}}), db::Error);
    EXPECT_EQ(MultifincaAciento::Leer(*c), (MultifincaAciento::Filas{{"c_1", "3"}}));
}

// The rows of a prefix in any case, in the order stored; a name that is
// no text (null, a number) is read as its text.
TEST_F(MultifincaAcientoTest, LasFilasDeUnPrefijoEnCualquierCaso)
{
    auto c = FarmHandles::farmConnection();
    sql("DELETE FROM MultifincaAciento");
    sql("INSERT INTO MultifincaAciento (NomCampo, Valor) VALUES ('pobt_1', '1'), ('DFuno', '2'), ('xdf', '3'), "
        "(NULL, '4'), ('df', NULL), ('d', '5'), (12, '6'), ('dFñ', 'ñ'), ('Df_2', '7')");
    EXPECT_EQ(MultifincaAciento::Leer(*c, u"df"),
              (MultifincaAciento::Filas{{"DFuno", "2"}, {"df", ""}, {"dFñ", "ñ"}, {"Df_2", "7"}}));
    EXPECT_EQ(MultifincaAciento::Leer(*c, u"1"), (MultifincaAciento::Filas{{"12", "6"}}));
    EXPECT_EQ(MultifincaAciento::Leer(*c).size(), 9u);
    EXPECT_TRUE(MultifincaAciento::Leer(*c, u"zz").empty());
}

}  // namespace
