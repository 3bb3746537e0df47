// The ledger users tab, the password window and the ledger option windows,
// over a farm file made from the template.
#include "ComportamientosPrueba.h"

#include "core/ControlErrores.h"
#include "core/PasswordHash.h"
#include "entry/CGridUsuarioKardex.h"
#include "entry/frmConfirmarPassword.h"
#include "entry/frmKardexAdministracion.h"
#include "entry/frmKardexDatos.h"
#include "core/grid/Twips.h"
#include "entry/frmParametrosKardex.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using comportamientos::Ventana;
using U = CGridUsuarioKardex;

namespace {

// It joins the gtest fixture with Ventana, so that the cases call g(), escribir(), ultimo() and
// the SQL helpers as their own members. The TEST cases further down hold a Ventana as a local
// variable instead.
class UsuariosKardex : public ::testing::Test, public Ventana {
protected:
    void SetUp() override
    {
        // The users go in before the grid opens, so that it lists them from the start. The cases
        // rely on the row numbers that follow: 0 is Ana, 1 is beto, and 2, one past the stored
        // rows, is the row for a new user.
        ejecutar(QStringLiteral("INSERT INTO Usuario (Usuario, Nombre) VALUES ('Ana', 'Ana Pérez'), ('beto', 'Beto Ríos')"));
        abrir(QStringLiteral("Usuarios"), 6);
    }
};

TEST_F(UsuariosKardex, ListaPorNombreYRechazaUnNombreRepetidoSinImportarMayusculas)
{
    ASSERT_EQ(g().ApproxCount(), 2);
    EXPECT_EQ(g().cellText(0, U::kUsuario), QStringLiteral("Ana"));
    EXPECT_EQ(g().cellText(1, U::kContrasena), QStringLiteral("Definir Contraseña"));
    EXPECT_EQ(g().Columns()[U::kContrasena].Caption(), QStringLiteral("Contraseña"));
    EXPECT_FALSE(g().Columns()[U::kID].Visible());

    // Row 2 is the new row. "ana" differs from the stored "Ana" in letter case alone, so only a
    // comparison that ignores case refuses it.
    ASSERT_TRUE(escribir(2, U::kUsuario, QStringLiteral("ana")));
    ASSERT_TRUE(escribir(2, U::kNombre, QStringLiteral("Otra Ana")));
    // The refused row stays in edit with its values: below, only the user name is typed again and
    // the same row is then accepted.
    EXPECT_FALSE(g().Update());
    EXPECT_EQ(ultimo(), QStringLiteral("Ya existe un usuario con el nombre ana."));
    ASSERT_TRUE(escribir(2, U::kUsuario, QStringLiteral("carla")));
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    // Two users from SetUp plus carla make 3, so the refused attempt left no row of its own.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Usuario")), 3);
    // Renaming a stored user to its own name in other letters is no repeat.
    ASSERT_TRUE(escribir(0, U::kUsuario, QStringLiteral("ANA")));
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
}

TEST_F(UsuariosKardex, LaContrasenaSePideParaUnUsuarioGuardadoYSeGuardaCifrada)
{
    // A new row not stored yet: the window opens for the name it shows.
    QString nombrado;
    // The name is typed without a call to Update(), so the row is still being edited when its
    // button is pressed.
    ASSERT_TRUE(g().typeText(2, U::kUsuario, QStringLiteral("nuevo")));
    // The password window is modal, and clickButton() does not return until it closes. The timer
    // is therefore set first: it fires inside the window's own event loop, reads the label and
    // presses the button that closes it. Set after the click, it would never get to run.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmConfirmarPassword*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        nombrado = d->lblUsuario->text();
        d->cmdCacelar->click();
    });
    g().clickButton(2, U::kContrasena);
    EXPECT_EQ(nombrado, QStringLiteral("nuevo"));
    // The typed row is abandoned here, so that the second half works on the stored rows only and
    // "nuevo" is not saved by moving to another row.
    g().cancelEdit();
    g().cancelEdit();

    // A stored one: the window names the user; Cancelar stores nothing.
    nombrado.clear();
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmConfirmarPassword*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        nombrado = d->lblUsuario->text();
        d->cmdCacelar->click();
    });
    g().clickButton(1, U::kContrasena);
    EXPECT_EQ(nombrado, QStringLiteral("beto"));
    // SetUp gives no value for Password, so the column starts as NULL. Finding it still NULL shows
    // that not even an empty text was written.
    EXPECT_TRUE(uno(QStringLiteral("SELECT Password FROM Usuario WHERE Usuario = 'beto'")).isNull());
}

TEST(ConfirmarPassword, RevisaLasDosEntradasYGuardaPorCUsuario)
{
    // Declared before the dialog and so destroyed after it: the farm file and the message recorder
    // outlive the window that uses them.
    Ventana v;
    v.ejecutar(QStringLiteral("INSERT INTO Usuario (Usuario, Nombre) VALUES ('Ana', 'Ana Pérez')"));
    struct Caso {
        const char* clave;
        const char* confirmacion;
        const char* mensaje;
    };
    // Two empty boxes give both complaints in one message. "secreta" with an empty confirmation
    // also differs from it, but only the missing confirmation is told, so the mismatch is reported
    // only once both are filled. The last pair differs in one capital letter, which is enough to
    // refuse it.
    const Caso casos[] = {
        {"", "", "Debe ingresar la contraseña.\r\nDebe confirmar la contraseña.\r\n"},
        {"secreta", "", "Debe confirmar la contraseña.\r\n"},
        {"Secreta", "secreta",
         "La contraseña ingresada no coincide con la confirmación. Por favor ingréselas de nuevo.\r\n"},
    };
    // One dialog serves the three refusals and the final success, so a refusal must leave it
    // usable for another try.
    frmConfirmarPassword d;
    // The stored name is "Ana". The save must find that row from "ana", while the closing message
    // repeats the name as it was given here.
    d.setUsuario(QStringLiteral("ana"));
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.clave);
        d.txtContrasena->setText(QString::fromUtf8(k.clave));
        d.txtContrasenaConfirmar->setText(QString::fromUtf8(k.confirmacion));
        d.cmdAceptar->click();
        EXPECT_EQ(v.ultimo(), QString::fromUtf8(k.mensaje));
        EXPECT_TRUE(v.uno(QStringLiteral("SELECT Password FROM Usuario")).isNull());
    }
    EXPECT_EQ(d.txtContrasena->echoMode(), QLineEdit::Password);
    d.txtContrasena->setText(QStringLiteral("Secreta"));
    d.txtContrasenaConfirmar->setText(QStringLiteral("Secreta"));
    d.cmdAceptar->click();
    EXPECT_EQ(v.ultimo(), QStringLiteral("Contraseña asignada satisfactoriamente para el usuario ana"));
    // The table holds a single user, so the query needs no WHERE. A save that matched no row would
    // leave NULL here, which reads as an empty text and fails Verificar below.
    const QString guardada = v.uno(QStringLiteral("SELECT Password FROM Usuario")).toString();
    EXPECT_NE(guardada, QStringLiteral("Secreta"));  // never in the clear
    EXPECT_TRUE(PasswordHash::Verificar(QStringLiteral("Secreta"), guardada));
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST(ParametrosKardex, MuestraSoloSIComoEncendidoYGuardaLosTresAlAceptar)
{
    Ventana v;
    v.ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre IN ('SemenEnKardex', 'EmbrionesEnKardex',"
                              " 'GrabarMovimientosKardex')"));
    // The pair "si" and "SI" shows that the comparison is exact: only the capitals count as on.
    v.ajuste(QStringLiteral("SemenEnKardex"), QStringLiteral("si"));
    v.ajuste(QStringLiteral("EmbrionesEnKardex"), QStringLiteral("SI"));
    v.ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'GrabarMovimientosKardex'"));
    // The rows above were changed by direct SQL. Releasing the shared settings object keeps the
    // dialogs from working with one created before those changes.
    CParametrosVarios::LiberarInstancia();
    {
        frmParametrosKardex d;
        // In each group button 0 means on and button 1 off. This setting has no row at all, and a
        // missing row shows as off.
        EXPECT_TRUE(d.optKardex[1]->isChecked());
        EXPECT_TRUE(d.optSemenKardex[1]->isChecked());  // "si" is off
        EXPECT_TRUE(d.optEmbrionKardex[0]->isChecked());
        d.optKardex[0]->setChecked(true);
        d.cmdCancelar->click();
    }
    // A count of 0 is stricter than looking for "SI": Cancelar must not create a row holding "NO"
    // either.
    EXPECT_EQ(v.cuenta(QStringLiteral("SELECT count(*) FROM ParametrosVarios WHERE Nombre = 'GrabarMovimientosKardex'")),
              0);
    frmParametrosKardex d;
    // Only this choice is changed; the other two are saved as the window shows them. The "si" of
    // SemenEnKardex was shown as off, so Aceptar rewrites it as "NO", while "SI" comes back
    // unchanged.
    d.optKardex[0]->setChecked(true);
    d.cmdAceptar->click();
    // A missing row would read as an empty text and fail the comparison, so each check also proves
    // that the row exists.
    const auto valor = [&](const char* n) {
        return v.uno(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = ?"), {QString::fromLatin1(n)})
            .toString();
    };
    EXPECT_EQ(valor("GrabarMovimientosKardex"), QStringLiteral("SI"));
    EXPECT_EQ(valor("SemenEnKardex"), QStringLiteral("NO"));
    EXPECT_EQ(valor("EmbrionesEnKardex"), QStringLiteral("SI"));
}

TEST(KardexAdministracion, ElUsuarioKardexSeGuardaSoloAlAceptar)
{
    Ventana v;
    frmKardexAdministracion w;
    // A fixed border: at least 4560 x 1995 twips, and no shrinking.
    const QSize tam = w.size();
    EXPECT_GE(tam.width(), Twips::toPixels(4560));
    EXPECT_GE(tam.height(), Twips::toPixels(1995));
    // Qt keeps a resize within the minimum size, so asking for 100 x 60 must leave the window as
    // it was.
    w.resize(100, 60);
    EXPECT_EQ(w.size(), tam);
    EXPECT_FALSE(w.chkSolicitarUsuario->isChecked());
    w.chkSolicitarUsuario->setChecked(true);
    w.cmdCancelar->click();
    EXPECT_NE(CParametrosVarios::Instancia().Valor(QStringLiteral("UsuarioKardex")), QStringLiteral("SI"));
    // The same window is used again after Cancelar, so the load is run by hand. The box is ticked
    // after it, because loading sets the box from the stored setting.
    w.Form_Load();
    w.chkSolicitarUsuario->setChecked(true);
    w.cmdAceptar->click();
    EXPECT_EQ(CParametrosVarios::Instancia().Valor(QStringLiteral("UsuarioKardex")), QStringLiteral("SI"));
}

// "Aceptar" saves and closes: a setting the file refuses is told by the
// central handler, and the window closes all the same.
TEST(ParametrosKardex, UnAjusteQueNoSeGuardaLoDiceElManejadorYLaVentanaSeCierra)
{
    Ventana v;
    // A setting can be saved by updating its row or by inserting a new one. Each path has its own
    // trigger, so the save fails whether or not the file already holds the row.
    v.ejecutar(QStringLiteral("CREATE TRIGGER sin_ajustes BEFORE UPDATE ON ParametrosVarios BEGIN"
                              " SELECT RAISE(ABORT, 'sin permiso'); END"));
    v.ejecutar(QStringLiteral("CREATE TRIGGER sin_ajustes_nuevos BEFORE INSERT ON ParametrosVarios BEGIN"
                              " SELECT RAISE(ABORT, 'sin permiso'); END"));
    QStringList atrapados;
    ControlErrores::setObservador(
        [&](long, const QString& proc, const QString& modulo) { atrapados << modulo + u'.' + proc; });
    // One answer for each failed save, queued before the clicks that need them: three settings in
    // the first window and one in the second, the same 4 that are counted at the end.
    for (int i = 0; i < 4; ++i)
        v.dialogos.encolarRespuesta(Dialogos::vbAbort);
    frmParametrosKardex d;
    // The window has to be shown first. One that was never shown is not visible anyway, and the
    // check after the click would prove nothing.
    d.show();
    d.cmdAceptar->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
    frmKardexAdministracion w;
    w.show();
    w.chkSolicitarUsuario->setChecked(true);
    w.cmdAceptar->click();
    EXPECT_FALSE(w.isVisible());
    // The observer writes to a local list by reference, so it must be removed before this test
    // returns.
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(atrapados.size(), 4) << atrapados.join(QStringLiteral(", ")).toStdString();
    v.ejecutar(QStringLiteral("DROP TRIGGER sin_ajustes"));
    v.ejecutar(QStringLiteral("DROP TRIGGER sin_ajustes_nuevos"));
}

TEST(KardexDatos, PideMotivoYCuentaYAnunciaCuentaPrimero)
{
    Ventana v;
    frmKardexDatos d;
    QList<QPair<long, long>> aceptados;
    int cancelados = 0;
    QObject::connect(&d, &frmKardexDatos::DatosKardexAceptados,
                     [&](long cuenta, long motivo) { aceptados.append({cuenta, motivo}); });
    QObject::connect(&d, &frmKardexDatos::DatosKardexCancelados, [&] { ++cancelados; });
    // 4590 by 2055 twips, a fixed border without minimise or maximise.
    EXPECT_EQ(d.size(), QSize(Twips::toPixels(4590), Twips::toPixels(2055)));
    // Equal minimum and maximum sizes are what fixes the border: Qt then has no other size to give
    // the window.
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_FALSE(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Both lists start with nothing chosen. The message names the reason first and the account
    // second, the opposite of the order in which the signal carries them.
    d.cmbAceptar->click();
    EXPECT_EQ(v.ultimo(), QStringLiteral("Debe seleccionar el motivo de salida\r\nDebe seleccionar la cuenta de kárdex\r\n"));
    EXPECT_EQ(v.dialogos.mensajes().back().titulo, QStringLiteral("Errores en datos"));
    // The item is looked up by its stored number, not by its text. If 2 were not in the list,
    // findData() would give -1, nothing would be selected, and the account would still be
    // complained about below.
    d.cboCuentaKardex->setCurrentIndex(d.cboCuentaKardex->findData(2));
    d.cmbAceptar->click();
    EXPECT_EQ(v.ultimo(), QStringLiteral("Debe seleccionar el motivo de salida\r\n"));
    EXPECT_TRUE(aceptados.isEmpty());
    d.cboMotivoSalida->setCurrentIndex(d.cboMotivoSalida->findData(9));
    d.cmbAceptar->click();
    ASSERT_EQ(aceptados.size(), 1);
    // The numbers differ on purpose: with the arguments swapped the pair would be (9, 2).
    EXPECT_EQ(aceptados[0], qMakePair(2L, 9L));
    EXPECT_EQ(cancelados, 0);
}

}  // namespace

// Neither button is the default or the cancel one: Enter in a password box
// and Esc leave the window open with nothing stored; Enter on "Aceptar" in
// focus stores.
TEST(ConfirmarPassword, EnterSoloPulsaElBotonConFocoYEscNoCierra)
{
    Ventana v;
    v.ejecutar(QStringLiteral("INSERT INTO Usuario (Usuario, Nombre) VALUES ('Ana', 'Ana Pérez')"));
    frmConfirmarPassword d;
    d.setUsuario(QStringLiteral("ana"));
    d.show();
    // Qt gives keyboard focus only within the active window, so the test waits for activation
    // before it relies on setFocus() and Tab.
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.txtContrasena->setFocus();
    QTest::keyClicks(d.txtContrasena, QStringLiteral("Secreta"));
    QTest::keyClick(d.txtContrasena, Qt::Key_Tab);
    QTest::keyClicks(d.txtContrasenaConfirmar, QStringLiteral("Secreta"));
    // A plain QDialog lets Enter in a text box press an autoDefault button and lets Esc reject the
    // window. Both boxes hold the same valid password at this point, so an Enter that reached
    // "Aceptar" would store it and be noticed below.
    QTest::keyClick(d.txtContrasenaConfirmar, Qt::Key_Return);
    QTest::keyClick(d.txtContrasenaConfirmar, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(v.uno(QStringLiteral("SELECT Password FROM Usuario")).isNull());
    d.cmdAceptar->setFocus();
    QTest::keyClick(d.cmdAceptar, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(PasswordHash::Verificar(QStringLiteral("Secreta"), v.uno(QStringLiteral("SELECT Password FROM Usuario")).toString()));
}

// Both ledger dialogs have plain buttons: Enter and Esc from a choice leave
// them open with nothing written or announced; Enter on a button in focus
// presses it.
TEST(KardexDialogos, EnterSoloPulsaElBotonConFocoYEscNoCierra)
{
    Ventana v;
    // With the row gone, the count of 1 at the end can only come from the "Aceptar" pressed in the
    // loop.
    v.ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'GrabarMovimientosKardex'"));
    CParametrosVarios::LiberarInstancia();
    frmParametrosKardex p;
    int anuncios = 0;
    frmKardexDatos k;
    QObject::connect(&k, &frmKardexDatos::DatosKardexAceptados, [&](long, long) { ++anuncios; });
    QObject::connect(&k, &frmKardexDatos::DatosKardexCancelados, [&] { ++anuncios; });
    // The ledger data window is closed with its cancel button because its accept button would
    // refuse: no reason or account is chosen. The settings window can be accepted as it stands.
    const struct {
        QDialog* dialogo;
        QWidget* eleccion;
        QPushButton* boton;
    } casos[] = {
        {&p, p.optKardex[0], p.cmdAceptar},
        {&k, k.cboCuentaKardex, k.cmdCancelar},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dialogo->objectName().toStdString());
        c.dialogo->show();
        QApplication::setActiveWindow(c.dialogo);
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.dialogo));
        c.eleccion->setFocus();
        QTest::keyClick(c.eleccion, Qt::Key_Return);
        QTest::keyClick(c.eleccion, Qt::Key_Escape);
        EXPECT_TRUE(c.dialogo->isVisible());
        c.boton->setFocus();
        QTest::keyClick(c.boton, Qt::Key_Return);
        EXPECT_FALSE(c.dialogo->isVisible());
    }
    EXPECT_EQ(anuncios, 1);  // the cancel, announced once
    EXPECT_EQ(v.cuenta(QStringLiteral("SELECT count(*) FROM ParametrosVarios WHERE Nombre = 'GrabarMovimientosKardex'")),
              1);
}
