/*
 * Drives the first-milking dialog with simulated keys and clicks, then checks what it shows and
 * what reaches the ControlLechero and Partos tables. The fixture seeds three animals and one
 * calving, and abrir returns a dialog already loaded and shown. Each test types litres and then
 * saves, cancels or is refused. The outcome is read from bolExito, the window's visibility, the
 * texts recorded in m_dialogos and row counts.
 */
#include "support/FincaPrueba.h"

#include "capture/frmPrimerOrdeno.h"

#include <QComboBox>
#include "core/grid/Twips.h"
#include "core/ui/CajaFecha.h"
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace fincaprueba;

namespace {

// Clock at 1 March 2024; ewe Blanca (30) with a calving lacking its first
// milking, ram Toro (50).
class frmPrimerOrdenoTest : public FincaAnimales {
protected:
    void SetUp() override
    {
        FincaAnimales::SetUp();
        animal(30, QStringLiteral("Blanca"), true, QDate(2019, 1, 1));
        animal(40, QStringLiteral("Alba"), true, QDate(2019, 1, 1));
        animal(50, QStringLiteral("Toro"), false, QDate(2020, 1, 1));
        // FechaPrimerControl is left out here; the saving test expects the dialog to fill it with
        // the milking's date.
        ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (30, 1, '2024-02-01', 0)"));
        // Texts recorded during set-up are dropped, because the tests compare the whole list of
        // shown texts.
        m_dialogos.limpiar();
    }
    // The dialog as a caller opens it, shown and focused.
    std::unique_ptr<frmPrimerOrdeno> abrir(qint32 animal)
    {
        auto d = std::make_unique<frmPrimerOrdeno>();
        // These are set before show, as the tests expect the animal, chip and date on screen once
        // the window is active.
        d->IDAnimal = animal;
        d->strMicrochip = QStringLiteral("982000000000001");
        d->strFecha = QStringLiteral("20/02/2024");
        d->show();
        d->activateWindow();
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which this
        // function's return type does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        return d;
    }
};

TEST_F(frmPrimerOrdenoTest, LaOvejaFijaLitrosTecleadosYEnterGraba)
{
    auto d = abrir(30);
    // Its place on the screen is the layout's, 5370 x 3765 twips from the corner.
    EXPECT_EQ(d->pos(), d->screen()->geometry().topLeft() + QPoint(Twips::toPixels(5370), Twips::toPixels(3765)));
    EXPECT_EQ(d->cboAnimal->currentText(), "Blanca");
    EXPECT_FALSE(d->cboAnimal->isEnabled());
    EXPECT_EQ(d->txtMicrochip->text(), "982000000000001");
    EXPECT_EQ(d->dpFecha->date(), QDate(2024, 2, 20));
    ASSERT_EQ(QApplication::focusWidget(), d->txtLitros);
    // A typo refused first, then the real yield.
    QTest::keyClicks(d->txtLitros, QStringLiteral("4,x"));
    QTest::keyClick(d->txtLitros, Qt::Key_Return);
    EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{QStringLiteral("Error en los datos")});
    EXPECT_TRUE(d->isVisible());
    // Selecting the refused text makes the next keys replace it; otherwise the box would hold
    // "4,x" and "4.5" together.
    d->txtLitros->selectAll();
    QTest::keyClicks(d->txtLitros, QStringLiteral("4.5"));
    QTest::keyClick(d->txtLitros, Qt::Key_Return);
    EXPECT_TRUE(d->bolExito);
    EXPECT_FALSE(d->isVisible());
    // Yes is stored as -1, and the first ten characters compare the day whatever time follows it.
    EXPECT_EQ(contar(QStringLiteral("ControlLechero"), QStringLiteral("IDAnimal = 30 AND Litros = 4.5 AND EsPrimero = -1 "
                                                                      "AND substr(Fecha, 1, 10) = '2024-02-20'")),
              1);
    EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 30 AND substr(FechaPrimerControl, 1, 10) = '2024-02-20'")), 1);
}

TEST_F(frmPrimerOrdenoTest, CancelarOEscapeNoGraban)
{
    for (const bool escape : {false, true}) {
        auto d = abrir(30);
        QTest::keyClicks(d->txtLitros, QStringLiteral("3"));
        if (escape)
            QTest::keyClick(d->txtLitros, Qt::Key_Escape);
        else
            QTest::mouseClick(d->btnCancelar, Qt::LeftButton);
        EXPECT_FALSE(d->bolExito);
        EXPECT_FALSE(d->isVisible());
    }
    // Counted after both rounds, so a row left by either way out fails here.
    EXPECT_EQ(contar(QStringLiteral("ControlLechero")), 0);
}

TEST_F(frmPrimerOrdenoTest, UnAnimalQueNoEsHembraPresenteNoSePuedeGrabar)
{
    // 50 is the ram and 999 is an animal the set-up never adds.
    for (const qint32 animal : {50, 999}) {
        m_dialogos.limpiar();
        auto d = abrir(animal);
        EXPECT_EQ(d->cboAnimal->currentIndex(), -1);
        // The litres are filled in, so the refusal comes from the missing animal and not from an
        // empty box.
        QTest::keyClicks(d->txtLitros, QStringLiteral("3"));
        QTest::mouseClick(d->btnGrabar, Qt::LeftButton);
        EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{QStringLiteral("Error en los datos")});
        EXPECT_FALSE(d->bolExito);
    }
    EXPECT_EQ(contar(QStringLiteral("ControlLechero")), 0);
}

}  // namespace
