// The capitalisation window in its valuation mode and the undo of the last
// valued month, driven with keys on a farm from the template; boxes
// answered by the scripted service.

#include "support/FincaPrueba.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "inventory/ComandosValorizacion.h"
#include "inventory/frmCapitalizar.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ValorizacionMensual : public fincaprueba::FincaTest {
public:
    ValorizacionMensual() : FincaTest({QDateTime(QDate(2024, 4, 10), QTime(9, 0)), {}}) {}

protected:
    void SetUp() override
    {
        FincaTest::SetUp();
        Dialogos::instalar(&dialogos);
        // A ewe lamb and a ewe; amounts for January of 2023 and 2024.
        finca->ejecutar(QStringLiteral(
            "INSERT INTO Animales (IDAnimal, Nombre, Sexo, Rep, Presente, EsPajilla, Nacimiento, ValorIngreso) VALUES"
            " (1, 'C1', -1, 0, -1, 0, '2023-10-15', 200), (4, 'E1', -1, -1, -1, 0, '2019-04-10', 400)"));
        finca->ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (4, 1, '2020-05-02')"));
        finca->ejecutar(QStringLiteral("INSERT INTO Capitalizacion (IDCategoria, Anio, Mes, Valor) VALUES"
                                       " (0, 2023, 1, 10), (0, 2024, 1, 300)"));
        parametro(QStringLiteral("EdadDeSalvamento"), QStringLiteral("60"));
        parametro(QStringLiteral("ValorDeSalvamento"), QStringLiteral("100"));
    }
    void TearDown() override
    {
        Dialogos::instalar(nullptr);
        FincaTest::TearDown();
    }
    db::Connection& c() { return fincaprueba::conexion(); }
    qint64 filas(const QString& donde = QStringLiteral("1"))
    {
        return finca->contar(QStringLiteral("AnimalValorizacion"), donde, {});
    }

    Dialogos::ScriptedDialogService dialogos;
};

TEST_F(ValorizacionMensual, ElegirEneroConLasTeclasYCapitalizar)
{
    frmCapitalizar ventana(c(), nullptr, frmCapitalizar::Modo::Valorizacion);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Capitalizar"));
    EXPECT_EQ(ventana.lblTitulo->text(), QStringLiteral("Seleccione el año y el mes a capitalizar"));
    EXPECT_EQ(ventana.cmdCapitalizar->text(), QStringLiteral("Capitalizar"));
    // The list labels carry no access key.
    QStringList etiquetas;
    for (const QLabel* l : ventana.findChildren<QLabel*>())
        etiquetas << l->text();
    EXPECT_TRUE(etiquetas.contains(QStringLiteral("Año")) && etiquetas.contains(QStringLiteral("Mes")))
        << etiquetas.join(u'|').toStdString();
    // The years of the amounts, none chosen; no month before a year.
    ASSERT_EQ(ventana.cboAnio->count(), 2);
    EXPECT_EQ(ventana.cboAnio->currentIndex(), -1);
    EXPECT_EQ(ventana.cboMes->count(), 0);

    // Without a month nothing runs and the window stays.
    ASSERT_EQ(QApplication::focusWidget(), ventana.cboAnio);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    EXPECT_EQ(ventana.cboAnio->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(ventana.cboMes->count(), 4);  // January to April, the current month
    // Enter presses no button; the month runs on the button's click.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(dialogos.textosMostrados().isEmpty());
    // No month chosen: the run cannot start; the handler says so with its
    // fixed text and the window stays, nothing valued.
    QTest::mouseClick(ventana.cmdCapitalizar, Qt::LeftButton);
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{QStringLiteral("No se selecciono Ningún Animal")});
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(filas(), 0);

    // Back to the month.
    dialogos.limpiar();
    ASSERT_EQ(QApplication::focusWidget(), ventana.cmdCapitalizar);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), ventana.cboMes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(ventana.cboMes->currentText(), QStringLiteral("Enero"));
    QTest::mouseClick(ventana.cmdCapitalizar, Qt::LeftButton);
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{QStringLiteral("Valoración generada correctamente")});
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(filas(QStringLiteral("Anio = 2024 AND Mes = 1 AND IDAnimal = 1 AND Proceso = 'C' AND Valor = 500")), 1);
    EXPECT_EQ(filas(QStringLiteral("Anio = 2024 AND Mes = 1 AND IDAnimal = 4 AND Proceso = 'D' AND Valor = 325")), 1);
}

TEST_F(ValorizacionMensual, UnaCorridaRechazadaLoDiceYCierra)
{
    parametro(QStringLiteral("EdadDeSalvamento"), QString());
    frmCapitalizar ventana(c(), nullptr, frmCapitalizar::Modo::Valorizacion);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::mouseClick(ventana.cmdCapitalizar, Qt::LeftButton);
    // The central handler's box first (it tells why), then the window's own.
    ASSERT_EQ(dialogos.textosMostrados().size(), 2);
    EXPECT_EQ(dialogos.textosMostrados().back(), QStringLiteral("Hubo errores al valorizar. Revise los datos."));
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(filas(), 0);
}

TEST_F(ValorizacionMensual, EliminarLaUltimaPreguntaPorSuMes)
{
    ComandosValorizacion::EliminarUltimaCapitalizacion(c(), nullptr);
    EXPECT_EQ(dialogos.textosMostrados(),
              QStringList{QStringLiteral("No existen capitalizaciones o depreciaciones por eliminar.")});

    finca->ejecutar(QStringLiteral("INSERT INTO AnimalValorizacion (IDAnimal, Anio, Mes, Valor, Proceso) VALUES"
                                   " (4, 2024, 2, 250, 'D'), (4, 2024, 3, 175, 'D'), (1, 2024, 3, 550, 'C')"));
    const QString pregunta = QStringLiteral("¿Está seguro que desea eliminar la última capitalización y depreciación de "
                                            "animales (Año: 2024, Mes: Marzo)?");
    for (const int respuesta : {Dialogos::vbNo, Dialogos::vbYes}) {
        SCOPED_TRACE(respuesta);
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        ComandosValorizacion::EliminarUltimaCapitalizacion(c(), nullptr);
        EXPECT_EQ(dialogos.textosMostrados(), QStringList{pregunta});
        EXPECT_EQ(filas(QStringLiteral("Mes = 3")), respuesta == Dialogos::vbYes ? 0 : 2);
        EXPECT_EQ(filas(QStringLiteral("Mes = 2")), 1);
    }
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'AnimalValorizacion'"), {}), 2);
}

// The command says nothing of its own after a failure the central handler
// has told: no "nothing to delete" after a failed read, no box after a
// refused deletion.
TEST_F(ValorizacionMensual, EliminarLaUltimaQueFallaSoloLaDiceElManejador)
{
    finca->ejecutar(QStringLiteral("INSERT INTO AnimalValorizacion (IDAnimal, Anio, Mes, Valor, Proceso) VALUES"
                                   " (4, 2024, 3, 175, 'D')"));
    finca->ejecutar(QStringLiteral("CREATE TRIGGER noSeBorra BEFORE DELETE ON AnimalValorizacion BEGIN SELECT RAISE(ABORT, 'no'); END"));
    QStringList atrapados;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { atrapados << modulo + u'.' + proc; });
    dialogos.encolarRespuesta(Dialogos::vbYes);
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    ComandosValorizacion::EliminarUltimaCapitalizacion(c(), nullptr);
    EXPECT_EQ(atrapados, QStringList{QStringLiteral("CAnimalValorizacion.EliminarUltimaValorizacion")});
    EXPECT_EQ(dialogos.textosMostrados().size(), 2);  // the question, then the handler's box
    EXPECT_EQ(filas(QStringLiteral("Mes = 3")), 1);

    atrapados.clear();
    dialogos.limpiar();
    finca->ejecutar(QStringLiteral("ALTER TABLE AnimalValorizacion RENAME TO AnimalValorizacionAparte"));
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    ComandosValorizacion::EliminarUltimaCapitalizacion(c(), nullptr);
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(atrapados, QStringList{QStringLiteral("CAnimalValorizacion.ObtenerUltimaValorizacion")});
    EXPECT_EQ(dialogos.textosMostrados().size(), 1);  // the handler's box alone
    finca->ejecutar(QStringLiteral("ALTER TABLE AnimalValorizacionAparte RENAME TO AnimalValorizacion"));
}

}  // namespace
