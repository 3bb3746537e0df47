/*
 * Drives the drone paddock picker, the drone report dialog and the drone chart window against a
 * test farm database, checking what they show, store and log. The fixture adds a small paddock
 * tree; each test then builds the dialogs, acts through the helpers of ArbolPotrerosDron or real
 * key presses, and reads back the tree, the public fields or the tables. Failures are provoked in
 * the database itself, by renaming a table or adding a trigger, so the real error path runs.
 * Message boxes are caught by a scripted dialog service, which has to be installed before the
 * action that speaks.
 */
#include "drones/frmPotreroDron.h"

#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/grid/Twips.h"
#include "core/ui/CajaFecha.h"
#include "drones/frmGraficaDron.h"

#include "core/ui/basFuncionesVentanas.h"
#include "support/FincaPrueba.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Adds a branch three levels deep and one inactive paddock to the base fixture's farm, so tests
// can tell a loaded level from one not yet read.
class PotreroDron : public fincaprueba::FincaRegistros {
protected:
    void SetUp() override
    {
        // The base goes first: the inserts below need the database it prepares.
        FincaRegistros::SetUp();
        // 0 "Todos los potreros" is the root; 7 under it, 1234 under 7, 99 under 1234.
        const char* filas[] = {"INSERT INTO Potreros (IDPotrero, Nombre, IDPotreroPadre, Activo) VALUES (7, 'Alto', 0, -1)",
                               "INSERT INTO Potreros (IDPotrero, Nombre, IDPotreroPadre, Activo) VALUES (1234, 'Bajo', 7, -1)",
                               "INSERT INTO Potreros (IDPotrero, Nombre, IDPotreroPadre, Activo) VALUES (99, 'Hondo', 1234, -1)",
                               "INSERT INTO Potreros (IDPotrero, Nombre, IDPotreroPadre, Activo) VALUES (8, 'Cerrado', 0, 0)"};
        for (const char* f : filas)
            sql(QString::fromLatin1(f));
    }
    // Keys of the direct children only, in tree order. Grandchildren are left out, so a level that
    // has not been read gives an empty list.
    static QStringList claves(const QTreeWidgetItem* n)
    {
        QStringList r;
        for (int i = 0; i < n->childCount(); ++i)
            r << basFunciones::claveItem(n->child(i));
        return r;
    }
};

TEST_F(PotreroDron, ElArbolLeeCadaNivelUnaVezYElPresetSoloTomaUnNodoCargado)
{
    frmPotreroDron picker;
    QTreeWidget* arbol = picker.Arbol();
    ASSERT_EQ(arbol->topLevelItemCount(), 1);
    QTreeWidgetItem* raiz = arbol->topLevelItem(0);
    EXPECT_EQ(arbol->currentItem(), raiz);
    // A key is "k" plus the number padded to at least three digits: 0 gives k000, 7 gives k007,
    // and 1234 stays k1234.
    EXPECT_EQ(basFunciones::claveItem(raiz), QStringLiteral("k000"));
    // Active children by name; the closed paddock is left out.
    EXPECT_EQ(claves(raiz), (QStringList{QStringLiteral("k007"), QStringLiteral("k001")}));
    QTreeWidgetItem* alto = raiz->child(0);
    // The first click reads the children of 7. The second must not add them again, or the list
    // below would hold k1234 twice.
    ArbolPotrerosDron::AlClic(arbol, alto);
    ArbolPotrerosDron::AlClic(arbol, alto);
    EXPECT_EQ(claves(alto), QStringList{QStringLiteral("k1234")});
    EXPECT_EQ(ArbolPotrerosDron::Numero(alto->child(0)), 1234);
    // Each node, a branch read on its click too, with the paddock picture.
    for (const QTreeWidgetItem* n : {raiz, alto, alto->child(0)})
        EXPECT_FALSE(n->icon(0).isNull()) << basFunciones::claveItem(n).toStdString();

    // A preset takes a loaded node only: a root's child is selected, a
    // paddock further down (or none of the farm's) leaves the first root.
    const struct {
        qint32 preset;
        qint32 elegido;
    } casos[] = {{7, 7}, {1234, 0}, {99, 0}, {5555, 0}};
    // A new dialog for each case, so no branch opened earlier can help. 7 is loaded with the root
    // and gets selected; 1234 lies under the unread 7, so the selection stays on 0. The last check
    // shows that the preset did not read the branch of 7 while searching.
    for (const auto& c : casos) {
        frmPotreroDron otro;
        otro.ConfigurarAnalisis(QDate(2024, 3, 15), c.preset);
        ASSERT_NE(otro.Arbol()->currentItem(), nullptr) << c.preset;
        EXPECT_EQ(ArbolPotrerosDron::Numero(otro.Arbol()->currentItem()), c.elegido) << c.preset;
        EXPECT_EQ(otro.Arbol()->topLevelItem(0)->child(0)->childCount(), 0) << c.preset;
    }
}

TEST_F(PotreroDron, ElInformeSoloCambiaSuPotreroConAceptar)
{
    frmInformeDron informe;
    EXPECT_EQ(informe.iSeleccionado, 0);
    // Runs the dialog once with a scripted answer. exec() blocks until the dialog closes, so the
    // answer is queued first and fires inside its event loop. Seleccionar reaches 1234 although it
    // is two levels down, unlike the preset of the picker.
    const auto responder = [&](qint32 elegir, bool aceptar) {
        QTimer::singleShot(0, &informe, [&informe, elegir, aceptar] {
            ArbolPotrerosDron::Seleccionar(informe.Arbol(), elegir);
            if (aceptar)
                informe.cmdAceptar_Click();
            else
                informe.cmdCancelar_Click();
        });
        informe.exec();
    };
    responder(1234, true);
    EXPECT_EQ(informe.iSeleccionado, 1234);
    EXPECT_FALSE(informe.bCancelar);
    // Cancelling with 7 selected must leave the 1234 accepted before; only bCancelar tells the two
    // endings apart.
    responder(7, false);
    EXPECT_EQ(informe.iSeleccionado, 1234);
    EXPECT_TRUE(informe.bCancelar);
}

// Neither picker has a button that answers Enter: a paddock chosen by keys
// is taken only by a press of Guardar or Aceptar.
TEST_F(PotreroDron, EnterNoPulsaNingunBoton)
{
    frmPotreroDron picker;
    int aceptados = 0;
    // Counts the picker's accept signal, since a dialog that stayed visible could still have
    // emitted it.
    QObject::connect(&picker, &frmPotreroDron::Aceptar, &picker, [&] { ++aceptados; });
    ArbolPotrerosDron::Seleccionar(picker.Arbol(), 7);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    // Both places where the keyboard may rest are tried. The casts give the list one element type,
    // and the event loop runs after each key so that a queued close would show.
    for (QWidget* w : {static_cast<QWidget*>(picker.Arbol()), static_cast<QWidget*>(picker.Fecha())}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(picker.isVisible()) << w->objectName().toStdString();
    }
    EXPECT_EQ(aceptados, 0);

    frmInformeDron informe;
    ArbolPotrerosDron::Seleccionar(informe.Arbol(), 7);
    informe.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&informe));
    informe.Arbol()->setFocus();
    QTest::keyClick(informe.Arbol(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(informe.isVisible());
    // Paddock 7 is highlighted, yet the result stays 0 because nothing accepted it.
    EXPECT_EQ(informe.iSeleccionado, 0);

    // Neither has a cancel button: Esc leaves both open.
    QTest::keyClick(informe.Arbol(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(informe.isVisible());
    EXPECT_FALSE(informe.bCancelar);
    // The report dialog was shown last, so focus returns to the picker's tree before its Esc.
    picker.Arbol()->setFocus();
    QTest::keyClick(picker.Arbol(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(picker.isVisible());
}

// A stored drone estimate says so without an icon; one whose history row
// is refused says so with the error icon.
TEST_F(PotreroDron, UnaEstimacionGuardadaLoDiceSinIconoYUnaQueNoSeGuardaConElDeError)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::instalar(&dialogos);
    {
        // The window lives in its own block and is gone before the table is emptied for the
        // failing case.
        frmGraficaDron ventana(0);
        ventana.fPotreroDron_Aceptar(QDate(2022, 5, 1), 7);
    }
    ASSERT_FALSE(dialogos.mensajes().empty());
    EXPECT_EQ(dialogos.mensajes().back().texto.toStdString(), "Información almacenada exitosamente.");
    EXPECT_EQ(dialogos.mensajes().back().icono, 0);
    EXPECT_EQ(cuenta(QStringLiteral("HistoricoDron")), 1);
    // Starting from zero rows lets the final count of 0 prove that the refused estimate left
    // nothing behind.
    sql(QStringLiteral("DELETE FROM HistoricoDron"));
    // RAISE(ABORT) makes SQLite reject the insert, so the save fails at the history row.
    sql(QStringLiteral("CREATE TRIGGER NoHistorico BEFORE INSERT ON HistoricoDron BEGIN SELECT RAISE(ABORT, 'no'); END"));
    frmGraficaDron ventana(0);
    ventana.fPotreroDron_Aceptar(QDate(2022, 5, 1), 7);
    // The service is a local object, so its pointer is withdrawn before the test ends. The
    // messages already recorded stay readable.
    Dialogos::instalar(nullptr);
    ASSERT_FALSE(dialogos.mensajes().empty());
    EXPECT_EQ(dialogos.mensajes().back().texto.toStdString(), "Hubo errores al guardar la información");
    EXPECT_EQ(dialogos.mensajes().back().icono, int(Dialogos::vbCritical));
    EXPECT_EQ(cuenta(QStringLiteral("HistoricoDron")), 0);
}

// A failed read of the paddocks is reported under the window the tree
// stands in, each loading and a branch's click under its own name: the
// picker's "CargarPotreros", the report dialog's own load "Form_Load".
TEST_F(PotreroDron, UnaLecturaQueFallaSeRegistraConSuVentana)
{
    // The newest log row as procedure|object|step. Ordering by rowid picks the last one written.
    const auto ultimo = [this] {
        return uno(QStringLiteral("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores "
                                  "ORDER BY rowid DESC LIMIT 1"))
            .toString();
    };
    // Both dialogs are built while the table still exists. The picker needs a loaded tree for the
    // later click, whereas the report dialog reads its paddocks when it is run.
    frmInformeDron informe;
    frmPotreroDron picker;
    QTreeWidgetItem* raiz = picker.Arbol()->topLevelItem(0);
    ASSERT_NE(raiz, nullptr);
    sql(QStringLiteral("ALTER TABLE Potreros RENAME TO PotrerosAparte"));
    // Queued before exec(), which would otherwise wait forever for an answer.
    QTimer::singleShot(0, &informe, [&informe] { informe.cmdCancelar_Click(); });
    informe.exec();
    EXPECT_EQ(ultimo(), QStringLiteral("Form_Load|frmInformeDron|0"));
    {
        // The picker reads during construction, so building it is enough to fail, and its tree is
        // left without even a root.
        frmPotreroDron otro;
        EXPECT_EQ(otro.Arbol()->topLevelItemCount(), 0);
    }
    EXPECT_EQ(ultimo(), QStringLiteral("CargarPotreros|frmPotreroDron|0"));
    // Paddock 7 has not been clicked in this picker, so the click has to query the renamed table.
    ArbolPotrerosDron::AlClic(picker.Arbol(), raiz->child(0));
    EXPECT_EQ(ultimo(), QStringLiteral("tvwPotreros_NodeClick|frmPotreroDron|0"));
    sql(QStringLiteral("ALTER TABLE PotrerosAparte RENAME TO Potreros"));
}

// The picker's refusals are plain OK boxes, without icons.
TEST_F(PotreroDron, LosRechazosDelSelectorSonAvisosSinIcono)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    frmPotreroDron picker;
    EXPECT_EQ(picker.width(), basFunciones::twipsAPixeles(3195));
    EXPECT_EQ(frmInformeDron().height(), basFunciones::twipsAPixeles(5430));
    // The controls at their designed places, in twips.
    const auto en = [](int x, int y, int w, int h) {
        return QRect(Twips::toPixels(x), Twips::toPixels(y), Twips::toPixels(w), Twips::toPixels(h));
    };
    frmInformeDron informe;
    const struct {
        QDialog* ventana;
        const char* nombre;
        QRect lugar;
    } lugares[] = {{&picker, "lblTitulo", en(240, 0, 2655, 495)},      {&picker, "tvwPotreros", en(120, 480, 2895, 4335)},
                   {&picker, "dtpFecha", en(1440, 4920, 1575, 315)},   {&picker, "cmdCancelar", en(1560, 5400, 1335, 375)},
                   {&informe, "tvwPotreros", en(120, 480, 2895, 4215)}, {&informe, "cmdAceptar", en(240, 4920, 1215, 375)}};
    // Controls are found by object name; renaming one makes the lookup return null and stops the
    // test here.
    for (const auto& l : lugares) {
        const QWidget* w = l.ventana->findChild<QWidget*>(QString::fromLatin1(l.nombre));
        ASSERT_NE(w, nullptr) << l.nombre;
        EXPECT_EQ(w->geometry(), l.lugar) << l.nombre;
    }
    // No current node at all, which differs from the root being selected.
    picker.Arbol()->setCurrentItem(nullptr);
    picker.cmdGuardar_Click();
    ASSERT_FALSE(dialogos.mensajes().empty());
    EXPECT_EQ(dialogos.mensajes().back().texto.toStdString(), "Debe seleccionar un potrero.");
    EXPECT_EQ(dialogos.mensajes().back().icono, 0);
    // A valid paddock is needed to get past the first refusal; tomorrow is the nearest date that
    // triggers the second.
    ArbolPotrerosDron::Seleccionar(picker.Arbol(), 7);
    picker.Fecha()->setDate(Reloj::Hoy().addDays(1));
    picker.cmdGuardar_Click();
    EXPECT_EQ(dialogos.mensajes().back().texto.toStdString(), "La fecha no puede ser superior a la actual.");
    EXPECT_EQ(dialogos.mensajes().back().icono, 0);
}

}  // namespace
