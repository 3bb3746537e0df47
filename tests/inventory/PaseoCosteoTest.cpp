// Walks: the monthly close and its undo from the accounting group's "Kardex"
// menu, on a new farm, as the farmer runs them at the start of May; the
// supplies transfer window from its button.
#include "support/FincaPrueba.h"
#include "shell/frmPrincipal.h"
#include "support/Paseo.h"

#include "inventory/ComandosCosteo.h"
#include "inventory/frmCapitalizar.h"
#include "inventory/frmTransferirElemento.h"

#include "core/ControlErrores.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using paseo::Paseo;

// Drives the kardex close, its undo and the supplies transfer through the main window's commands,
// then reads the farm's tables to see what was written. Each test queues its handlers and answers
// before pressing the command that raises those windows, and waits for them to be used up before
// checking anything. The clock stands at 2 May 2024, and the accounting gate is replaced by one
// that counts its calls, so a test can tell which commands ask it. Clock and gate are shared by
// the whole process and are put back after each test.
class PaseoCosteo : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reloj::Fijar(QDateTime(QDate(2024, 5, 2), QTime(9, 0)));
        ComandosCosteo::InstalarPuertaContabilidad([this](QWidget*) {
            ++puertas;
            return true;
        });
    }
    void TearDown() override
    {
        // The installed gate holds this fixture and, after atravesarPuerta, the test's own Paseo
        // by reference. Both are gone once the test ends, so the gate must be removed here.
        ComandosCosteo::InstalarPuertaContabilidad({});
        Reloj::Liberar();
    }
    // The condition goes into the query as written, so "1" counts every row of the table.
    static qint64 contar(const char* donde)
    {
        return fincaprueba::conexion()
            .scalar(QStringLiteral("SELECT count(*) FROM InventarioKardex WHERE %1").arg(QLatin1String(donde)))
            .toLongLong();
    }
    // The main window's own gate, already passed: its dialogs have walks of
    // their own; here each command must still ask it.
    void atravesarPuerta(Paseo& p)
    {
        // Set beforehand so that entrarContabilidad lets the command through without its dialogs.
        p.principal().bAutenticadoContabilidad = true;
        // Takes the place of the gate from SetUp but adds to the same counter, so the totals hold
        // with either one.
        ComandosCosteo::InstalarPuertaContabilidad([this, &p](QWidget*) {
            ++puertas;
            return p.principal().entrarContabilidad();
        });
    }
    int puertas = 0;
};

TEST_F(PaseoCosteo, CostearMarzoYDeshacerlo)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Costeo.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    atravesarPuerta(p);
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES ('Sal mineral')"));
    const QVariant sal = c.scalar(QStringLiteral("SELECT max(IDElemento) FROM ListaElementos"));
    c.execute(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (?, '2024-03-01', 10, 50)"),
              {sal});
    c.execute(QStringLiteral("INSERT INTO SalidasKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (?, '2024-03-08', 4, 20)"),
              {sal});

    // A failed ASSERT inside this handler leaves the handler only, not the test; the test itself
    // stops at the esperarRespuestas check or a later one.
    p.alAparecer(QStringLiteral("Costear Inventario Kardex"), [](QWidget* w) {
        auto* ventana = qobject_cast<frmCapitalizar*>(w);
        ASSERT_NE(ventana, nullptr);
        Paseo::captura(QStringLiteral("frmCapitalizar"), w);
        // The window proposes the month of the only count there is, March, although the clock says
        // May.
        EXPECT_EQ(ventana->cboAnio->currentText(), QStringLiteral("2024"));
        EXPECT_EQ(ventana->cboMes->currentText(), QStringLiteral("Marzo"));
        Paseo::clicBoton(QStringLiteral("Costear"), w);
    });
    p.responder(QStringLiteral("Costeo generado correctamente"));
    p.pulsar(1339);
    ASSERT_TRUE(p.esperarRespuestas());
    // The close of March writes a count on the first day of April: 10 - 4 = 6 units, worth 50 - 20
    // = 30.
    EXPECT_EQ(contar("date(Fecha) = '2024-04-01' AND Cantidad = 6 AND Valor = 30"), 1);

    // "No" must leave the new count in place, which the next query confirms before the same
    // command is answered with "Sí".
    p.responder(QStringLiteral("¿Está seguro que desea eliminar el último costeo de kardex?"), QStringLiteral("No"));
    p.pulsar(1340);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(contar("date(Fecha) = '2024-04-01'"), 1);

    p.responder(QStringLiteral("¿Está seguro que desea eliminar el último costeo de kardex?"), QStringLiteral("Sí"));
    p.pulsar(1340);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(contar("date(Fecha) = '2024-04-01'"), 0);
    // The undo takes away the count that the close made and leaves the one typed for 1 March.
    EXPECT_EQ(contar("1"), 1);
    // One close and two undos. The undo answered "No" counts too, because the gate is asked each
    // time the command is pressed.
    EXPECT_EQ(puertas, 3);
}

// Another year in the dialog refills the months and chooses none: the farmer
// picks the month he costs.
TEST_F(PaseoCosteo, OtroAnoDejaElMesPorElegir)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("CosteoOtroAno.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    atravesarPuerta(p);
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES ('Sal mineral')"));
    const QVariant sal = c.scalar(QStringLiteral("SELECT max(IDElemento) FROM ListaElementos"));
    // One count in each year gives the year list two entries, with a single month under each.
    for (const char* dia : {"2023-12-01", "2024-03-01"})
        c.execute(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (?, ?, 10, 50)"),
                  {sal, QString::fromLatin1(dia)});

    p.alAparecer(QStringLiteral("Costear Inventario Kardex"), [](QWidget* w) {
        auto* ventana = qobject_cast<frmCapitalizar*>(w);
        ASSERT_NE(ventana, nullptr);
        // With two counted months the window opens on the older one, December 2023.
        EXPECT_EQ(ventana->cboAnio->currentText(), QStringLiteral("2023"));
        EXPECT_EQ(ventana->cboMes->currentText(), QStringLiteral("Diciembre"));
        // The arrow key goes to whatever has the focus, so the test stops here if that is not the
        // year box.
        ASSERT_EQ(Paseo::foco(), ventana->cboAnio);
        Paseo::tecla(Qt::Key_Down);
        EXPECT_EQ(ventana->cboAnio->currentText(), QStringLiteral("2024"));
        EXPECT_EQ(ventana->cboMes->count(), 1);
        // The list holds March alone, yet no entry is chosen: -1 is Qt's index for no selection.
        EXPECT_EQ(ventana->cboMes->currentIndex(), -1);
        Paseo::tecla(Qt::Key_Tab);
        ASSERT_EQ(Paseo::foco(), ventana->cboMes);
        // From no selection, one press lands on the first entry.
        Paseo::tecla(Qt::Key_Down);
        EXPECT_EQ(ventana->cboMes->currentText(), QStringLiteral("Marzo"));
        Paseo::clicBoton(QStringLiteral("Costear"), w);
    });
    p.responder(QStringLiteral("Costeo generado correctamente"));
    p.pulsar(1339);
    ASSERT_TRUE(p.esperarRespuestas());
    // Costing March writes the count of 1 April. A count on 1 January would mean that the December
    // first proposed had been costed instead.
    EXPECT_EQ(contar("date(Fecha) = '2024-04-01'"), 1);
    EXPECT_EQ(contar("date(Fecha) = '2024-01-01'"), 0);
}

TEST_F(PaseoCosteo, LaTransferenciaAbreConHoyYSinElementoYSeCancela)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Transferir.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    atravesarPuerta(p);
    p.alAparecer(QStringLiteral("Transferir elementos"), [](QWidget* w) {
        auto* ventana = qobject_cast<frmTransferirElemento*>(w);
        ASSERT_NE(ventana, nullptr);
        Paseo::captura(QStringLiteral("frmTransferirElemento"), w);
        EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Transferir elementos"));
        // No item is chosen on opening, so the farmer has to pick one.
        EXPECT_EQ(ventana->cboElemento->currentText(), QString());
        Paseo::clicBoton(QStringLiteral("Cancelar"), w);
    });
    p.pulsar(619);
    ASSERT_TRUE(p.esperarRespuestas());
    // The counting gate is installed, yet the transfer command never asks it, unlike the close and
    // its undo.
    EXPECT_EQ(puertas, 0);
}

// The open dialog takes a typed name of a farm that is not there: the
// transfer's opening of it goes to the handler, leaving says the transfer
// failed, and no file is made under that name.
TEST_F(PaseoCosteo, LaTransferenciaAUnaFincaQueNoExisteLoDice)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("TransferirFalta.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES ('Sal mineral')"));
    // Six units in stock, so the 2 transferred below are within what there is and the missing farm
    // is the only thing in the way.
    c.execute(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) SELECT IDElemento, "
                             "'2024-04-01', 6, 40.80 FROM ListaElementos WHERE Descripcion = 'Sal mineral'"));
    atravesarPuerta(p);
    // Only the path is made here; no farm is created at it.
    const QString falta = fincaprueba::nuevaRuta(QStringLiteral("No está.fin"));
    p.alAparecer(QStringLiteral("Transferir elementos"), [](QWidget* w) {
        auto* ventana = qobject_cast<frmTransferirElemento*>(w);
        ASSERT_NE(ventana, nullptr);
        ventana->cboElemento->setFocus();
        // The second condition ends the loop on the last entry, so a missing item cannot keep it
        // pressing the key for ever.
        while (ventana->cboElemento->currentText() != QStringLiteral("Sal mineral")
               && ventana->cboElemento->currentIndex() < ventana->cboElemento->count() - 1)
            Paseo::tecla(Qt::Key_Down);
        Paseo::clic(ventana->txtCantidad);
        Paseo::escribir(QStringLiteral("2"));
        Paseo::clic(ventana->cmdTransferir);
    });
    // Answers the window that the transfer button opens, typing the full path as the farmer would.
    p.alAparecer(QStringLiteral("open dialog for a missing farm"), [&](QWidget*) {
        Paseo::escribir(falta);
        Paseo::tecla(Qt::Key_Return);
    });
    // The two boxes come one after the other: first the central handler's, left with "Anular",
    // then the transfer's own message.
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Anular"));
    p.responder(QStringLiteral("Hubo errores al realizar la transferencia."));
    p.pulsar(619);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // SQLite by default creates a database file that it is asked to open and does not find, so a
    // plain opening would leave an empty farm here.
    EXPECT_FALSE(QFileInfo::exists(falta));
    // The newest row of the error log names the routine that failed, which shows that the error
    // came from the transfer and not from the window.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Objeto || '.' || Procedimiento FROM RegistroErrores ORDER BY rowid DESC "
                                      "LIMIT 1"))
                  .toString(),
              QStringLiteral("CSALIDASKARDEX.TransferirElemento"));
}

}  // namespace
