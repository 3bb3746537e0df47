// The value-table load window driven with keys: the same column twice and
// no sex are refused, then a load for the ewes.

#include "support/FincaPrueba.h"

#include "capture/import/CargaElectronica.h"
#include "capture/import/ImportFixtures.h"
#include "core/DialogService.h"
#include "economy/frmCargaValorizacion.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(frmCargaValorizacion, RechazaLaMismaColumnaYSinSexoLuegoCargaLasHembras)
{
    fincaprueba::FincaAbierta f;
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::instalar(&dialogos);
    importacion::VisorLog() = [](const QString&) {};
    const QString ruta = importprueba::escribir(QStringLiteral("valores.csv"), "Edad,Valor\r\n3,40\r\n12,90\r\n");
    auto abrir = [&](frmCargaValorizacion& w) {
        w.strFileName = ruta;
        w.bExcel = false;
        w.archivo = importacion::LeerArchivo(ruta);
        w.strHeaders = {QStringLiteral("Edad"), QStringLiteral("Valor")};
        w.iHeaderRow = 0;
        w.CargarCombos();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    };
    {
        frmCargaValorizacion w;
        abrir(w);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Carga electrónica de valorización de animales"));
        w.cboEdad->setFocus();
        QTest::keyClick(w.cboEdad, Qt::Key_Down);
        // "Edad" for the value too.
        w.cboValor->setFocus();
        QTest::keyClick(w.cboValor, Qt::Key_Down);
        QTest::mouseClick(w.cmdCargar, Qt::LeftButton);
        EXPECT_EQ(dialogos.textosMostrados(),
                  (QStringList{QStringLiteral("Se ha seleccionado el mismo valor en más de un combo"),
                               QStringLiteral("Debe seleccionar el sexo al cual aplica la lista de valores.")}));
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(f.escalar(QStringLiteral("SELECT COUNT(*) FROM ParamValor WHERE Valor IN (40, 90)")).toInt(), 0);
    }
    dialogos.limpiar();
    frmCargaValorizacion w;
    abrir(w);
    w.cboEdad->setFocus();
    QTest::keyClick(w.cboEdad, Qt::Key_Down);
    w.cboValor->setFocus();
    QTest::keyClick(w.cboValor, Qt::Key_Down);
    QTest::keyClick(w.cboValor, Qt::Key_Down);
    QTest::mouseClick(w.optHembra, Qt::LeftButton);
    QTest::mouseClick(w.cmdCargar, Qt::LeftButton);
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{QStringLiteral("El proceso finalizo con éxito")});
    EXPECT_EQ(f.escalar(QStringLiteral("SELECT COUNT(*) FROM ParamValor WHERE Sexo = -1 AND Valor IN (40, 90)")).toInt(), 2);
    Dialogos::instalar(nullptr);
}

}  // namespace
