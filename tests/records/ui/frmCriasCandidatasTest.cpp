#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"

#include "records/frmCriasCandidatas.h"
#include "core/DialogService.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace fincaprueba;

namespace {

using frmCriasCandidatasTest = FincaRegistros;

TEST_F(frmCriasCandidatasTest, MarcarEsExclusivoYAceptarAsigna)
{
    animal(1, true);
    parto(1, 1, D("2022-03-01"));
    animal(60, true, D("2022-03-01"));
    animal(61, false, D("2022-03-01"));
    frmCriasCandidatas f;
    f.pIdMadre = 1;
    f.pNacimiento = D("2022-03-01");
    f.CargarCandidatas();
    auto* lista = f.lstCriasCandidatas();
    ASSERT_EQ(lista->count(), 2);
    lista->item(0)->setCheckState(Qt::Checked);
    lista->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(lista->item(0)->checkState(), Qt::Unchecked);
    f.cmdAceptar()->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(uno("SELECT IDCria FROM Partos WHERE IDAnimal = 1 AND IDParto = 1").toInt(),
              lista->item(1)->data(Qt::UserRole).toInt());
}

// "Aceptar" takes the list's current item: a candidate clicked after
// another was ticked is the one assigned.
TEST_F(frmCriasCandidatasTest, AceptarTomaLaCandidataActualDeLaLista)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    animal(1, true);
    parto(1, 1, D("2022-03-01"));
    animal(60, true, D("2022-03-01"));
    animal(61, false, D("2022-03-01"));
    frmCriasCandidatas f;
    f.pIdMadre = 1;
    f.pNacimiento = D("2022-03-01");
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto* lista = f.lstCriasCandidatas();
    ASSERT_EQ(lista->count(), 2);
    lista->item(0)->setCheckState(Qt::Checked);
    ASSERT_EQ(lista->currentItem(), lista->item(0));
    // A click on the second one's text makes it current, its tick untouched.
    const QRect texto = lista->visualItemRect(lista->item(1));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, QPoint(texto.right() - 4, texto.center().y()));
    ASSERT_EQ(lista->currentItem(), lista->item(1));
    EXPECT_EQ(lista->item(1)->checkState(), Qt::Unchecked);
    QTest::mouseClick(f.cmdAceptar(), Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(uno("SELECT IDCria FROM Partos WHERE IDAnimal = 1 AND IDParto = 1").toInt(),
              lista->item(1)->data(Qt::UserRole).toInt());
}

// Neither button is the default or the cancel one: Enter in the list and
// Esc assign nothing and leave the dialog open; Enter on "Aceptar" in focus
// assigns the ticked one.
TEST_F(frmCriasCandidatasTest, EnterEnLaListaYEscNoAsignanNiCierran)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    animal(1, true);
    parto(1, 1, D("2022-03-01"));
    animal(60, true, D("2022-03-01"));
    frmCriasCandidatas f;
    f.pIdMadre = 1;
    f.pNacimiento = D("2022-03-01");
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto* lista = f.lstCriasCandidatas();
    ASSERT_EQ(lista->count(), 1);
    lista->setFocus();
    lista->setCurrentRow(0);
    QTest::keyClick(lista, Qt::Key_Space);  // ticks it
    ASSERT_EQ(lista->item(0)->checkState(), Qt::Checked);
    QTest::keyClick(lista, Qt::Key_Return);
    QTest::keyClick(lista, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(uno("SELECT IDCria FROM Partos WHERE IDAnimal = 1 AND IDParto = 1").toInt(), 0);
    f.cmdAceptar()->setFocus();
    QTest::keyClick(f.cmdAceptar(), Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(uno("SELECT IDCria FROM Partos WHERE IDAnimal = 1 AND IDParto = 1").toInt(), 60);
}

// The dialog has a fixed border: it cannot be resized.
TEST_F(frmCriasCandidatasTest, TieneBordeFijo)
{
    frmCriasCandidatas f;
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_GE(f.width(), 360);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Crías nacidas en el día de parto"));
    EXPECT_FALSE(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

TEST_F(frmCriasCandidatasTest, SinCriaMarcadaNoCierra)
{
    animal(1, true);
    parto(1, 1, D("2022-03-01"));
    frmCriasCandidatas f;
    f.pIdMadre = 1;
    f.pNacimiento = D("2022-03-01");
    f.CargarCandidatas();
    f.cmdAceptar()->click();
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(cuenta("Partos", "IDCria > 0"), 0);
}

// A refusal shows its words with OK alone and no icon, as the success does.
TEST_F(frmCriasCandidatasTest, LosAvisosSoloLlevanAceptar)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    animal(1, true);
    animal(60, true, D("2022-03-01"));
    frmCriasCandidatas f;
    f.pIdMadre = 1;
    f.pNacimiento = D("2022-03-01");
    f.CargarCandidatas();
    f.cmdAceptar()->click();  // nothing ticked
    ASSERT_EQ(f.lstCriasCandidatas()->count(), 1);
    f.lstCriasCandidatas()->item(0)->setCheckState(Qt::Checked);
    f.cmdAceptar()->click();  // no birth on that day
    ASSERT_EQ(dialogos.mensajes().size(), 2u);
    // The birth cannot be read: past the handler, the failure's own words.
    parto(1, 1, D("2022-03-01"));
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    {
        LecturaRechazada rechazo(conexion(), QStringLiteral("Partos"));
        f.cmdAceptar()->click();
        EXPECT_EQ(rechazo.informados.size(), 1);
    }
    ASSERT_EQ(dialogos.mensajes().size(), 4u);  // the handler's box, then the refusal
    EXPECT_EQ(dialogos.mensajes()[3].texto, QStringLiteral("Error al asignar la cría a ese parto"));
    for (size_t i : {size_t(0), size_t(1), size_t(3)}) {
        const auto& m = dialogos.mensajes()[i];
        EXPECT_EQ(m.botones, Dialogos::vbOKOnly) << m.texto.toStdString();
        EXPECT_EQ(m.icono, Dialogos::SinIcono) << m.texto.toStdString();
    }
    EXPECT_NE(f.result(), QDialog::Accepted);
}

}  // namespace
