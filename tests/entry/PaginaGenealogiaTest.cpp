// The genealogy page of a five-generation fixture: the fifteen boxes with
// their texts, the inbred ram in both of his boxes, no fifth generation,
// escaped values, empty branches behind unrecorded or deleted parents, and
// a page file kept when the animal is unknown.
#include "entry/PaginaGenealogia.h"

#include "core/db/Connection.h"
#include "support/FincaPrueba.h"
#include "support/TestEnv.h"
#include "support/TrampaEscuchada.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class PaginaGenealogiaTest : public fincaprueba::FincaTest {
public:
    db::Connection& c() { return fincaprueba::conexion(); }
    void SetUp() override
    {
        FincaTest::SetUp();
        // X 1234: father 10, mother 20; grandparents 30/40 and 50/60; the ram 100
        // is the father of both 30 and 50; 100's own father 200 is a fifth generation.
        finca->ejecutar(QStringLiteral(
            "INSERT INTO Animales (IDAnimal, Nombre, NumAsoc, IDPadre, IDMadre, Sexo, Presente) VALUES "
            "(1234, 'X <Equis> & ''cia''', 'AS-1', 10, 20, -1, -1), (10, 'Padre', 'AS-10', 30, 40, 0, -1), "
            "(20, 'Madre', NULL, 50, 60, -1, -1), (30, 'AbueloP', NULL, 100, 110, 0, -1), (40, 'AbuelaP', NULL, 120, 130, -1, -1), "
            "(50, 'AbueloM', NULL, 100, 140, 0, -1), (60, 'AbuelaM', NULL, 150, 160, -1, -1), (100, 'Carnero', 'R-100', 200, 0, 0, -1), "
            "(110, 'B110', NULL, 0, 0, -1, -1), (120, 'B120', NULL, 0, 0, 0, -1), (130, 'B130', NULL, 0, 0, -1, -1), "
            "(140, 'B140', NULL, 0, 0, -1, -1), (150, 'B150', NULL, 0, 0, 0, -1), (160, 'B160', NULL, 0, 0, -1, -1), "
            "(200, 'Quinta', NULL, 0, 0, 0, -1), "
            // Y 2000: its father 2010 has no father and a mother 2020; its dam 9999 was deleted.
            "(2000, 'Ye', NULL, 2010, 9999, -1, -1), (2010, 'PadreY', NULL, 0, 2020, 0, -1), (2020, 'AbuelaY', NULL, 0, 0, -1, -1)"));
        finca->ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (501, 'Lacaune', 'LAC'), "
                                       "(502, 'Assaf', 'ASF')"));
        finca->ejecutar(QStringLiteral(
            "INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2) VALUES "
            "(1234, 501, 1, 2, 502, 1, 2), (10, 501, 1, 8, NULL, 0, 0), (20, 502, 3, 8, NULL, NULL, NULL)"));
        finca->ejecutar(QStringLiteral("DELETE FROM DatosFinca WHERE Control = 'txtNomFinca'"));
        finca->ejecutar(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtNomFinca', 'la <finca>')"));
    }
};

TEST_F(PaginaGenealogiaTest, CincoGeneraciones)
{
    const auto cajas = PaginaGenealogia::Cargar(c(), 1234);
    ASSERT_TRUE(cajas);
    const qint64 ids[15] = {1234, 10, 30, 100, 110, 40, 120, 130, 20, 50, 100, 140, 60, 150, 160};
    for (int i = 0; i < 15; ++i) {
        EXPECT_TRUE((*cajas)[i].registrado) << i;
        EXPECT_EQ((*cajas)[i].id, ids[i]) << i;
    }
    EXPECT_EQ((*cajas)[0].raza, QStringLiteral("50% LAC 50% ASF"));
    EXPECT_EQ((*cajas)[1].raza, QStringLiteral("12% LAC"));
    EXPECT_EQ((*cajas)[8].raza, QStringLiteral("38% ASF"));
    EXPECT_EQ((*cajas)[2].raza, QStringLiteral("100% Desconocida"));

    const auto html = PaginaGenealogia::ArmaHTML(c(), 1234);
    ASSERT_TRUE(html);
    EXPECT_FALSE(html->contains(QStringLiteral("Quinta"))) << "no fifth generation";
    EXPECT_EQ(html->count(QStringLiteral("<TR id='Animal000000000100'")), 2) << "the ram in both boxes";
    EXPECT_TRUE(html->contains(QStringLiteral("<B>GRANJA LA &lt;FINCA&gt;</B>")));
    EXPECT_TRUE(html->contains(QStringLiteral("charset=utf-8")));
    const QString primera =
        QStringLiteral("<TD Width=\"25%\" rowspan=\"8\"><TABLE border='1' cellspacing=0 cellpadding=0 borderColor='#777777' "
                       "Width=\"100%\"><TR><TH colspan=2 >Animal</TH></TR><TR id='Animal000000001234' "
                       "onmouseover=\"style.cursor='pointer'; style.color='brown'\" onmouseout=\"style.color='black'\">"
                       "<TD Width='50%'>Identificación :</TD><TD Width='50%'>X &lt;Equis&gt; &amp; &#39;cia&#39;&nbsp;</TD></TR>"
                       "<TR><TD Width='50%'>No. Asoc :</TD><TD Width='50%'>AS-1&nbsp;</TD></TR>"
                       "<TR><TD Width='50%'>Raza :</TD><TD Width='50%'>50% LAC 50% ASF&nbsp;</TD></TR></TABLE>\n");
    EXPECT_TRUE(html->contains(QStringLiteral("<TABLE border='0' width='100%'>\n<TR>\n") + primera)) << qPrintable(*html);
    EXPECT_EQ(html->count(QStringLiteral("<TR>\n")), 8);
    EXPECT_EQ(html->count(QStringLiteral("<TH colspan=2 >")), 15);
}

TEST_F(PaginaGenealogiaTest, RamasVaciasYAnimalDesconocido)
{
    const auto cajas = PaginaGenealogia::Cargar(c(), 2000);
    ASSERT_TRUE(cajas);
    const bool registrados[15] = {true, true, false, false, false, true, false, false, false, false, false, false, false, false, false};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ((*cajas)[i].registrado, registrados[i]) << i;
    EXPECT_EQ((*cajas)[5].nombre, QStringLiteral("AbuelaY"));
    const QString vacia =
        QStringLiteral("<TD Width=\"25%\" rowspan=\"4\"><TABLE border='1' cellspacing=0 cellpadding=0 borderColor='#777777' "
                       "Width=\"100%\"><TR><TH colspan=2 >Madre</TH></TR><TR><TD Width='50%'>Identificación :</TD>"
                       "<TD Width='50%'>&nbsp;</TD></TR><TR><TD Width='50%'>No. Asoc :</TD><TD Width='50%'>&nbsp;</TD></TR>"
                       "<TR><TD Width='50%'>Raza :</TD><TD Width='50%'>&nbsp;</TD></TR></TABLE>\n");
    const auto html = PaginaGenealogia::ArmaHTML(c(), 2000);
    ASSERT_TRUE(html);
    EXPECT_TRUE(html->contains(vacia));

    // An unknown animal writes nothing: the previous page stays.
    const QString ruta = testenv::newTempDir() + QStringLiteral("/ArbolGene.htm");
    ASSERT_TRUE(PaginaGenealogia::Escribir(ruta, *html));
    EXPECT_FALSE(PaginaGenealogia::ArmaHTML(c(), 777777));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), *html);
}

// A fraction over a zero denominator is the page's own division error: it
// reaches the handler under the page's breed routine, and going on leaves
// that breed out while the next one is still written.
TEST_F(PaginaGenealogiaTest, DenominadorCeroVaAlManejadorDeLaPagina)
{
    finca->ejecutar(QStringLiteral("UPDATE RazaAnimales SET Den1 = 0 WHERE IDAnimal = 1234"));
    TrampaEscuchada trampa({Dialogos::vbIgnore}, true);
    EXPECT_EQ(PaginaGenealogia::ArmaRaza(c(), 1234), QStringLiteral(" 50% ASF"));
    EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("11 frmGene.ArmaRaza")});
}

// A breed read that fails reaches the handler under the breed routine and
// the page is still written, going on showing the unknown breed.
TEST_F(PaginaGenealogiaTest, UnaRazaQueNoSeLeeVaAlManejadorYLaPaginaSigue)
{
    // A work table that hides the view makes the read fail.
    finca->ejecutar(QStringLiteral("CREATE TEMP TABLE cns_Razas (x INTEGER)"));
    {
        TrampaEscuchada trampa({Dialogos::vbIgnore}, false);
        EXPECT_EQ(PaginaGenealogia::ArmaRaza(c(), 1234), QStringLiteral("100% Desconocida"));
        EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("frmGene.ArmaRaza")});
    }
    {
        TrampaEscuchada trampa;
        for (int i = 0; i < 15; ++i)
            trampa.dialogos.encolarRespuesta(Dialogos::vbIgnore);
        const auto html = PaginaGenealogia::ArmaHTML(c(), 1234);
        ASSERT_TRUE(html);
        EXPECT_TRUE(html->contains(QStringLiteral("'Animal000000001234'")));
        EXPECT_EQ(trampa.atrapados.size(), 15);
    }
    finca->ejecutar(QStringLiteral("DROP TABLE temp.cns_Razas"));
}

}  // namespace
