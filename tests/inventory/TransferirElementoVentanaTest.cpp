// The supplies transfer window's form checks and run, driven with keys on a
// farm from the template; boxes and the file dialog by the scripted service.
#include "inventory/frmTransferirElemento.h"

#include "core/CDatosFinca.h"
#include "core/DialogService.h"
#include "core/FincaPrueba.h"
#include "core/basLoginInterno.h"
#include "core/ui/SelectorFecha.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The message boxes join their problem lines with a carriage return and line feed, so the expected
// texts need the same pair; a plain line feed would make the comparisons fail.
const QString kCrLf = QStringLiteral("\r\n");

// The fixture opens a farm whose today is 5 April 2024, stocks it, and copies the template to a
// second farm file that receives the transfers. Tests drive the window's own controls by key and
// mouse, read the boxes from the scripted dialog service, and then open the second file to see
// what arrived. A test that replaces the login hook relies on TearDown to clear it.
class VentanaTransferencia : public fincaprueba::FincaTest {
public:
    VentanaTransferencia() : FincaTest({QDateTime(QDate(2024, 4, 5), QTime(9, 0)), {}}) {}

protected:
    void SetUp() override
    {
        // The base goes first because the parameters and inserts below need its open farm, and the
        // dialog service is installed before a test builds a window. A fatal failure here keeps
        // the test body from running.
        FincaTest::SetUp();
        Dialogos::instalar(&dialogos);
        parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
        ASSERT_TRUE(CDatosFinca::Instancia().Guardar(QStringLiteral("txtNomFinca"), QStringLiteral("La Loma")));
        finca->ejecutar(QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES ('Sal mineral'), ('Vacuna')"));
        // Sal mineral is counted at 6 units on 1 April, four days before the farm's today, while
        // Vacuna gets no count. That gives the cases one item with stock and one without.
        finca->ejecutar(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) SELECT "
                                       "IDElemento, '2024-04-01', 6, 40.80 FROM ListaElementos WHERE "
                                       "Descripcion = 'Sal mineral'"));
        norte = fincaprueba::copiarPlantilla(QStringLiteral("Norte.fin"));
    }
    void TearDown() override
    {
        // The login hook is static and would outlive the test, so it is emptied here. The dialog
        // service is taken out for a like reason: it points at a member that is destroyed with the
        // fixture.
        basLoginInterno::setMostrarVentanaLogin({});
        Dialogos::instalar(nullptr);
        FincaTest::TearDown();
    }
    db::Connection& c() { return fincaprueba::conexion(); }
    // Home goes to the first entry and Down walks on until the text matches. The index bound ends
    // the walk at the last entry, so a text the list lacks raises no failure and simply leaves
    // that last entry chosen.
    static void elegir(QComboBox* combo, const QString& texto)
    {
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        while (combo->currentText() != texto && combo->currentIndex() < combo->count() - 1)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    }
    static void teclear(QLineEdit* caja, const QString& texto)
    {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Delete);
        QTest::keyClicks(QApplication::focusWidget(), texto);
    }
    qint64 entradasEnNorte()
    {
        return fincaprueba::abrir(norte)->scalar(QStringLiteral("SELECT count(*) FROM EntradasKardex")).toLongLong();
    }

    Dialogos::ScriptedDialogService dialogos;
    QString norte;
};

TEST_F(VentanaTransferencia, CadaProblemaDelFormularioEnUnaCajaYLaVentanaQueda)
{
    // With UsuarioKardex on, a login that yields no user stands for a cancelled one. It adds the
    // authorization line to every case, which also stops the valid rows from going on to a
    // transfer.
    basLoginInterno::setMostrarVentanaLogin([] { return std::shared_ptr<CLoginInterno>(); });
    parametro(QStringLiteral("UsuarioKardex"), QStringLiteral("SI"));
    frmTransferirElemento v(c());
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    EXPECT_EQ(v.minimumSize(), v.maximumSize());  // a fixed border
    // The captions carry no access key.
    EXPECT_EQ(v.cmdTransferir->text(), QStringLiteral("Transferir"));
    EXPECT_EQ(v.cmdCancelar->text(), QStringLiteral("Cancelar"));
    const QString noAutorizado = QStringLiteral("No está autorizado para registrar salidas de kárdex.") + kCrLf;
    struct Caso {
        const char* nombre;
        QDate fecha;
        QString elemento;
        QString cantidad;
        QString problemas;
    };
    // Each row is wrong in one respect, except the last two, whose only problem is the login.
    // "1.234,5" must read as a number with a thousands dot and a decimal comma, and no stock line
    // is expected for it although only 6 units were counted.
    const Caso casos[] = {
        {"mañana", QDate(2024, 4, 6), QStringLiteral("Sal mineral"), QStringLiteral("1"),
         QStringLiteral("La fecha de transferencia no puede ser superior a la fecha actual") + kCrLf + noAutorizado},
        {"elemento en blanco", QDate(2024, 4, 5), QString(), QStringLiteral("1"),
         QStringLiteral("No hay existencias para el elemento ") + kCrLf + noAutorizado},
        {"sin existencias", QDate(2024, 4, 5), QStringLiteral("Vacuna"), QStringLiteral("1"),
         QStringLiteral("No hay existencias para el elemento Vacuna") + kCrLf + noAutorizado},
        {"letras", QDate(2024, 4, 5), QStringLiteral("Sal mineral"), QStringLiteral("abc"),
         QStringLiteral("Debe ingresar una cantidad válida.") + kCrLf + noAutorizado},
        {"vacía", QDate(2024, 4, 5), QStringLiteral("Sal mineral"), QString(),
         QStringLiteral("Debe ingresar una cantidad válida.") + kCrLf + noAutorizado},
        {"cero", QDate(2024, 4, 5), QStringLiteral("Sal mineral"), QStringLiteral("0"),
         QStringLiteral("La cantidad debe ser mayor a cero") + kCrLf + noAutorizado},
        {"negativa", QDate(2024, 4, 5), QStringLiteral("Sal mineral"), QStringLiteral("-1"),
         QStringLiteral("La cantidad debe ser mayor a cero") + kCrLf + noAutorizado},
        {"solo el ingreso cancelado", QDate(2024, 4, 5), QStringLiteral("Sal mineral"), QStringLiteral("1"),
         noAutorizado},
        {"miles y coma decimal", QDate(2024, 4, 5), QStringLiteral("Sal mineral"), QStringLiteral("1.234,5"),
         noAutorizado},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The window is reused between cases, so the earlier box must be dropped for the count of
        // one to mean this case's box alone.
        dialogos.limpiar();
        v.dpFecha->setValue(caso.fecha);
        elegir(v.cboElemento, caso.elemento);
        teclear(v.txtCantidad, caso.cantidad);
        // Enter presses no button; the transfer's checks run on its click.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(dialogos.mensajes().empty());
        QTest::mouseClick(v.cmdTransferir, Qt::LeftButton);
        ASSERT_EQ(dialogos.mensajes().size(), 1u);
        EXPECT_EQ(dialogos.mensajes()[0].texto, caso.problemas);
        EXPECT_EQ(dialogos.mensajes()[0].icono, int(Dialogos::vbCritical));
        EXPECT_TRUE(v.isVisible());
    }
    EXPECT_EQ(entradasEnNorte(), 0);
}

TEST_F(VentanaTransferencia, SinArchivoElegidoLaVentanaQuedaYConArchivoTransfiere)
{
    frmTransferirElemento v(c());
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    elegir(v.cboElemento, QStringLiteral("Sal mineral"));
    teclear(v.txtCantidad, QStringLiteral("4"));
    // No cancel button: Esc leaves it open with what was typed.
    QTest::keyClick(v.txtCantidad, Qt::Key_Escape);
    ASSERT_TRUE(v.isVisible());
    QTest::mouseClick(v.cmdTransferir, Qt::LeftButton);  // the file dialog cancelled
    EXPECT_TRUE(dialogos.mensajes().empty());
    EXPECT_TRUE(v.isVisible());
    // The click runs the file dialog before it returns, so the path has to be queued first. The
    // earlier click had none queued and behaved as a cancelled dialog.
    dialogos.encolarRuta(norte);
    QTest::mouseClick(v.cmdTransferir, Qt::LeftButton);
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{QStringLiteral("Transferencia exitosa")});
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(entradasEnNorte(), 1);
}

}  // namespace
