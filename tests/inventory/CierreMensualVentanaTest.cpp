// The monthly close window in costing mode and the undo command, driven with
// keys on a farm from the template; boxes answered by the scripted service.
#include "inventory/ComandosCosteo.h"
#include "inventory/frmCapitalizar.h"

#include "core/DialogService.h"
#include "core/FincaPrueba.h"
#include "core/grid/Twips.h"
#include "support/LecturaRechazada.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A farm with one supply counted in December 2023 and March 2024, scripted dialogs, and an
// accounting gate the test can open or shut. Results are read from the counts left in
// InventarioKardex.
class CierreMensual : public fincaprueba::FincaTest {
public:
    // The base gets 2 May 2024, later than both counts and than the count of 1 April that costing
    // March writes.
    CierreMensual() : FincaTest({QDateTime(QDate(2024, 5, 2), QTime(9, 0)), {}}) {}

protected:
    void SetUp() override
    {
        FincaTest::SetUp();
        Dialogos::instalar(&dialogos);
        finca->ejecutar(QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES ('Sal mineral')"));
        sal = finca->escalar(QStringLiteral("SELECT max(IDElemento) FROM ListaElementos")).toLongLong();
        // Two years with one month each, so choosing the other year always changes the list of
        // months.
        for (const char* dia : {"2023-12-01", "2024-03-01"})
            finca->ejecutar(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) "
                                           "VALUES (?, ?, 10, 50)"),
                            {sal, QString::fromLatin1(dia)});
        // Stands in for the permission question of the accounting commands. It counts how often it
        // is asked and answers with abrePuerta; since it holds this fixture's pointer, TearDown
        // has to remove it.
        ComandosCosteo::InstalarPuertaContabilidad([this](QWidget*) {
            ++preguntasPuerta;
            return abrePuerta;
        });
    }
    void TearDown() override
    {
        ComandosCosteo::InstalarPuertaContabilidad({});
        Dialogos::instalar(nullptr);
        FincaTest::TearDown();
    }
    db::Connection& c() { return fincaprueba::conexion(); }
    // Compares the date part alone, so a count stored with a time of day is found too.
    qint64 conteosDel(const char* dia)
    {
        return finca->contar(QStringLiteral("InventarioKardex"), QStringLiteral("date(Fecha) = ?"),
                             {QString::fromLatin1(dia)});
    }

    Dialogos::ScriptedDialogService dialogos;
    qint64 sal = 0;
    int preguntasPuerta = 0;
    bool abrePuerta = true;
};

TEST_F(CierreMensual, ElegirMarzoConLasTeclasYCostear)
{
    frmCapitalizar ventana(c());
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Costear Inventario Kardex"));
    EXPECT_EQ(ventana.size(), QSize(Twips::toPixels(4155), Twips::toPixels(2340)));
    // Equal minimum and maximum sizes mean the window can't be resized.
    EXPECT_EQ(ventana.minimumSize(), ventana.maximumSize());
    // The earliest year and its first month come chosen.
    EXPECT_EQ(ventana.cboAnio->currentText(), QStringLiteral("2023"));
    EXPECT_EQ(ventana.cboMes->currentText(), QStringLiteral("Diciembre"));
    ASSERT_EQ(QApplication::focusWidget(), ventana.cboAnio);
    // No cancel button: Esc leaves it open.
    QTest::keyClick(ventana.cboAnio, Qt::Key_Escape);
    ASSERT_TRUE(ventana.isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // Another year refills the months and leaves none chosen: nothing runs
    // until the farmer picks one.
    EXPECT_EQ(ventana.cboAnio->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(ventana.cboMes->count(), 1);
    // An index of -1 is what the button later meets as "no month chosen", although the list does
    // hold one.
    EXPECT_EQ(ventana.cboMes->currentIndex(), -1);
    // Enter presses no button; the month runs on the button's click.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(dialogos.textosMostrados().isEmpty());
    // No month chosen: the handler's fixed text, the window stays.
    QTest::mouseClick(ventana.cmdCapitalizar, Qt::LeftButton);
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{QStringLiteral("No se selecciono Ningún Animal")});
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(conteosDel("2024-04-01"), 0);
    ASSERT_EQ(QApplication::focusWidget(), ventana.cmdCapitalizar);
    // The click left the focus on the button, so Shift+Tab goes back to the months.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), ventana.cboMes);
    // From no selection, Down picks the first entry, March.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(ventana.cboMes->currentText(), QStringLiteral("Marzo"));
    dialogos.limpiar();
    QTest::mouseClick(ventana.cmdCapitalizar, Qt::LeftButton);
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{QStringLiteral("Costeo generado correctamente")});
    EXPECT_FALSE(ventana.isVisible());
    // Costing a month writes its result as a count on the first day of the next one: March 2024
    // gives 2024-04-01.
    EXPECT_EQ(conteosDel("2024-04-01"), 1);
}

// The engine's failure goes to the central handler; the window's own box
// says only its sentence.
TEST_F(CierreMensual, UnCosteoQueFallaLoDiceYNoEscribe)
{
    // Refuses every new count. It is created after SetUp has stored its own two, so only the
    // costing meets it.
    finca->ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON InventarioKardex "
                                   "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    frmCapitalizar ventana(c());
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    // Down picks 2024, Tab moves to the months, and Down picks March.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::mouseClick(ventana.cmdCapitalizar, Qt::LeftButton);
    ASSERT_FALSE(dialogos.textosMostrados().isEmpty());
    // Only the last text is compared, because the central handler may have shown its own before
    // it.
    EXPECT_EQ(dialogos.textosMostrados().back(), QStringLiteral("Hubo errores al costear. Revise los datos."));
    EXPECT_EQ(conteosDel("2024-04-01"), 0);
    // A failed costing closes the window as a finished one does; only a missing month keeps it
    // open.
    EXPECT_FALSE(ventana.isVisible());
}

TEST_F(CierreMensual, DeshacerPreguntaTrasLaPuertaYSoloSiQuitaElUltimoMes)
{
    struct Caso {
        bool puerta;
        int respuesta;  // 0: no question expected
        qint64 marzoQueda;
    };
    // The order matters, as the farm is not rebuilt between turns: the turn that deletes March
    // comes last.
    const Caso casos[] = {
        {false, 0, 1},
        {true, Dialogos::vbNo, 1},
        {true, Dialogos::vbYes, 0},
    };
    for (const Caso& caso : casos) {
        dialogos.limpiar();
        abrePuerta = caso.puerta;
        // An answer is queued only where a question is expected. The empty queue checked
        // afterwards proves that the question was asked.
        if (caso.respuesta)
            dialogos.encolarRespuesta(caso.respuesta);
        ComandosCosteo::EliminarUltimoCosteoKardex(c(), nullptr);
        SCOPED_TRACE(caso.respuesta);
        EXPECT_EQ(dialogos.textosMostrados().size(), caso.respuesta ? 1 : 0);
        EXPECT_TRUE(dialogos.colasVacias());
        EXPECT_EQ(conteosDel("2024-03-01"), caso.marzoQueda);
        // December must survive every turn, since the undo takes away just the latest month.
        EXPECT_EQ(conteosDel("2023-12-01"), 1);
    }
    // The gate is asked once per command, also when it refuses.
    EXPECT_EQ(preguntasPuerta, 3);
}

TEST_F(CierreMensual, SinPuertaInstaladaNingunComandoCorre)
{
    // A missing gate counts as a shut one: both commands return without opening a window or asking
    // anything.
    ComandosCosteo::InstalarPuertaContabilidad({});
    ComandosCosteo::AbrirCierreInventarioMensual(c(), nullptr);
    ComandosCosteo::EliminarUltimoCosteoKardex(c(), nullptr);
    EXPECT_TRUE(dialogos.textosMostrados().isEmpty());
    EXPECT_EQ(conteosDel("2024-03-01"), 1);
}

// The years and the months are read by the general list fillers: a list that
// cannot be read is told under their name, and going on opens the window
// with that list empty.
TEST_F(CierreMensual, UnaListaQueNoSeLeeSeDiceConSuCargador)
{
    {
        // Queued before the window exists, because its constructor already reads the lists.
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        fincaprueba::LecturaRechazada rechazo(c(), QStringLiteral("InventarioKardex"));
        frmCapitalizar ventana(c());
        // One report only, though both lists end up empty.
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basFunciones.CargarComboGral")});
        EXPECT_EQ(ventana.cboAnio->count(), 0);
        EXPECT_EQ(ventana.cboMes->count(), 0);
    }
    frmCapitalizar ventana(c());
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    ASSERT_EQ(QApplication::focusWidget(), ventana.cboAnio);
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    // Put in place after this window has loaded its years, so the refusal meets only the months,
    // which are read again when the year changes.
    fincaprueba::LecturaRechazada rechazo(c(), QStringLiteral("InventarioKardex"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // The chosen year stays even though its months could not be read.
    EXPECT_EQ(ventana.cboAnio->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basFunciones.CargarComboGral")});
    EXPECT_EQ(ventana.cboMes->count(), 0);
}

}  // namespace
