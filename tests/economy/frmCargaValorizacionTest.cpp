// The value-table load window driven with keys: the same column twice and
// no sex are refused, then a load for the ewes.

#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"
#include "support/VigiaBarra.h"

#include "capture/import/CargaElectronica.h"
#include "capture/import/ImportFixtures.h"
#include "core/DialogService.h"
#include "core/ui/frmBarra.h"
#include "economy/frmCargaValorizacion.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using fincaprueba::VigiaBarra;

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
        EXPECT_EQ(w.size(), QSize(328, 200));  // 4920 x 3000 twips
        for (const QComboBox* c : {w.cboEdad, w.cboValor, w.cboFecha})
            EXPECT_TRUE(c->isEditable());
        // The column labels carry no access key.
        QStringList etiquetas;
        for (const QLabel* l : w.findChildren<QLabel*>())
            etiquetas << l->text();
        for (const QString& t : {QStringLiteral("Edad"), QStringLiteral("Valor"), QStringLiteral("Fecha")})
            EXPECT_TRUE(etiquetas.contains(t)) << etiquetas.join(u'|').toStdString();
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
    // A fixed border: at least 4920 x 3000 twips, and no shrinking.
    const QSize tam = w.size();
    EXPECT_GE(tam.width(), 328);
    EXPECT_GE(tam.height(), 200);
    w.resize(100, 60);
    EXPECT_EQ(w.size(), tam);
    w.cboEdad->setFocus();
    QTest::keyClick(w.cboEdad, Qt::Key_Down);
    w.cboValor->setFocus();
    QTest::keyClick(w.cboValor, Qt::Key_Down);
    QTest::keyClick(w.cboValor, Qt::Key_Down);
    QTest::mouseClick(w.optHembra, Qt::LeftButton);
    // The load runs under the hourglass alone, as every import does.
    VigiaBarra barras;
    QTest::mouseClick(w.cmdCargar, Qt::LeftButton);
    EXPECT_EQ(barras.vistas, 0);
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{QStringLiteral("El proceso finalizo con éxito")});
    EXPECT_EQ(f.escalar(QStringLiteral("SELECT COUNT(*) FROM ParamValor WHERE Sexo = -1 AND Valor IN (40, 90)")).toInt(), 2);
    Dialogos::instalar(nullptr);
}

// A load that fails as a whole (here its commit, over a deferred check the
// rows break) goes to the handler under the button's trap, step 0: retry
// runs the load again, going on closes the window, leaving keeps it open;
// neither the end message nor the log is shown, and nothing is stored.
TEST(frmCargaValorizacion, UnaCargaQueFallaVaALaTrampaDelBoton)
{
    struct Caso {
        std::initializer_list<int> respuestas;
        int atrapadas;
        bool abierta;
    };
    const Caso casos[] = {
        {{ControlErrores::Reintentar, ControlErrores::Salir}, 2, true},
        {{ControlErrores::Continuar}, 1, false},
        {{ControlErrores::Salir}, 1, true},
    };
    fincaprueba::FincaAbierta f;
    f.ejecutar(QStringLiteral("CREATE TEMP TABLE Padre (id INTEGER PRIMARY KEY)"));
    f.ejecutar(QStringLiteral("CREATE TEMP TABLE Hija (p INTEGER REFERENCES Padre(id) DEFERRABLE INITIALLY DEFERRED)"));
    f.ejecutar(QStringLiteral("CREATE TEMP TRIGGER Huerfana AFTER INSERT ON main.ParamValor BEGIN INSERT INTO Hija VALUES (1); END"));
    f.ejecutar(QStringLiteral("PRAGMA foreign_keys = ON"));
    const QString ruta = importprueba::escribir(QStringLiteral("valores.csv"), "Edad,Valor\r\n3,40\r\n12,90\r\n");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.atrapadas * 10 + int(c.abierta));
        TrampaEscuchada trampa(c.respuestas);
        bool logVisto = false;
        importacion::VisorLog() = [&](const QString&) { logVisto = true; };
        frmCargaValorizacion w;
        w.strFileName = ruta;
        w.bExcel = false;
        w.archivo = importacion::LeerArchivo(ruta);
        w.strHeaders = {QStringLiteral("Edad"), QStringLiteral("Valor")};
        w.iHeaderRow = 0;
        w.CargarCombos();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.cboEdad->setFocus();
        QTest::keyClick(w.cboEdad, Qt::Key_Down);
        w.cboValor->setFocus();
        QTest::keyClick(w.cboValor, Qt::Key_Down);
        QTest::keyClick(w.cboValor, Qt::Key_Down);
        QTest::mouseClick(w.optHembra, Qt::LeftButton);
        QTest::mouseClick(w.cmdCargar, Qt::LeftButton);
        EXPECT_EQ(trampa.atrapados,
                  QStringList(qsizetype(c.atrapadas), QStringLiteral("frmCargaValorizacion.cmdCargar_Click")));
        EXPECT_FALSE(trampa.dialogos.textosMostrados().contains(QStringLiteral("El proceso finalizo con éxito")));
        EXPECT_FALSE(trampa.dialogos.textosMostrados().contains(importacion::kMensajeConErrores));
        EXPECT_FALSE(logVisto);
        EXPECT_EQ(w.isVisible(), c.abierta);
        EXPECT_EQ(f.escalar(QStringLiteral("SELECT COUNT(*) FROM ParamValor WHERE Valor IN (40, 90)")).toInt(), 0);
    }
    f.ejecutar(QStringLiteral("PRAGMA foreign_keys = OFF"));
}

}  // namespace
