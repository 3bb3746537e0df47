// The in-system login window and the section-password windows over a real
// farm file, driven offscreen through their buttons; messages go through
// the scripted dialog service.
#include "support/FincaPrueba.h"

#include "core/CLoginInterno.h"
#include "core/CUsuario.h"
#include "core/DialogService.h"
#include "core/RegTool.h"
#include "core/basLoginInterno.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmAutenticar.h"
#include "core/ui/frmCrearClave.h"
#include "core/ui/frmEconomiaAutenticar.h"
#include "core/ui/frmEconomiaCrearClave.h"
#include "core/ui/frmLoginInterno.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using fincaprueba::FincaAbierta;

namespace {

// Fixture that sends the message boxes of the code under test to a scripted service, so a test can
// read what was said instead of waiting for someone to press a button.
class ConDialogos : public ::testing::Test {
protected:
    ConDialogos() : m_guard(&dialogos) {}
    Dialogos::ScriptedDialogService dialogos;

private:
    // Declared after `dialogos`, which it points to: members are built in order and destroyed in
    // reverse, so the guard goes first and does not outlive the service it was given.
    Dialogos::ServicioInstalado m_guard;
};

// ------------------------------------------------------- section passwords

using VentanasClave = ConDialogos;

// One creation window and the question that checks what it stored.
struct ParClave {
    const char* nombre;
    // Factories rather than finished windows, so that each window is made inside the loop, once
    // the farm file of that pass is open.
    std::function<std::unique_ptr<DialogoClave>()> crear;
    std::function<std::unique_ptr<DialogoClave>()> autenticar;
    const char* tituloCrear;
    const char* tituloAutenticar;
};

TEST_F(VentanasClave, CreateThenAskWithMessagesFocusAndHiding)
{
    // The two constructors do not share one numbering: what `frmCrearClave(2)` stores is what
    // `frmAutenticar(0)` checks, while 1 goes with 1. Change one side of a pair only together with
    // the other.
    const ParClave pares[] = {
        {"contabilidad", [] { return std::make_unique<frmCrearClave>(1); },
         [] { return std::make_unique<frmAutenticar>(1); }, "Password contabilidad", "Form1"},
        {"economía compartida", [] { return std::make_unique<frmCrearClave>(2); },
         [] { return std::make_unique<frmAutenticar>(0); }, "Password economía", "Form1"},
        {"economía", [] { return std::make_unique<frmEconomiaCrearClave>(); },
         [] { return std::make_unique<frmEconomiaAutenticar>(); }, "Password Economía", "Autenticación Economía"},
    };
    for (const ParClave& par : pares) {
        SCOPED_TRACE(par.nombre);
        // Each pair gets its own open farm, declared before the windows so that it is destroyed
        // after them.
        FincaAbierta finca;
        dialogos.limpiar();

        auto crear = par.crear();
        EXPECT_EQ(crear->windowTitle(), QString::fromUtf8(par.tituloCrear));
        ASSERT_NE(crear->txtConfirmacionPassword, nullptr);
        crear->show();
        struct Paso { const char* pw; const char* conf; const char* mensaje; bool enConfirmacion; };
        // Inputs refused in turn by the same window: blanks count as nothing entered, three
        // characters are too short, and two texts that differ in the case of one letter do not
        // match. The first two put the focus back on the password, the mismatch on the
        // confirmation.
        const Paso rechazos[] = {
            {"   ", "   ", ClavesSeccion::kDebeIngresar, false},
            {"abc", "abc", ClavesSeccion::kMuyCorto, false},
            {"Ordeño7", "ordeño7", ClavesSeccion::kNoCoincide, true},
        };
        for (const Paso& p : rechazos) {
            crear->txtPassword->setText(QString::fromUtf8(p.pw));
            crear->txtConfirmacionPassword->setText(QString::fromUtf8(p.conf));
            crear->cmdAceptar->click();
            EXPECT_TRUE(crear->isVisible()) << p.pw;
            EXPECT_FALSE(crear->bAceptar());
            // An assertion that ends the test, since `back()` on an empty container is undefined.
            ASSERT_FALSE(dialogos.mensajes().empty());
            EXPECT_EQ(dialogos.mensajes().back().texto, QString::fromUtf8(p.mensaje));
            EXPECT_EQ(crear->focusWidget(), p.enConfirmacion ? crear->txtConfirmacionPassword : crear->txtPassword);
        }
        crear->txtPassword->setText(QStringLiteral("Ordeño7"));
        crear->txtConfirmacionPassword->setText(QStringLiteral("Ordeño7"));
        // Each typed character shows as "*".
        EXPECT_EQ(crear->txtPassword->displayText(), QStringLiteral("*******"));
        EXPECT_EQ(crear->txtConfirmacionPassword->displayText(), QStringLiteral("*******"));
        crear->cmdAceptar->click();
        EXPECT_TRUE(crear->bAceptar());
        EXPECT_FALSE(crear->isVisible());
        // Acceptance is told in two ways that must agree, the `bAceptar()` flag and the result of
        // the dialog.
        EXPECT_EQ(crear->result(), QDialog::Accepted);

        auto pedir = par.autenticar();
        EXPECT_EQ(pedir->windowTitle(), QString::fromUtf8(par.tituloAutenticar));
        // Both kinds of window are handled as `DialogoClave`, so the confirmation field exists as
        // a member in the asking one too, but is null there; shared code has to test it before
        // use.
        EXPECT_EQ(pedir->txtConfirmacionPassword, nullptr);
        pedir->show();
        pedir->txtPassword->setText(QStringLiteral("ORDEÑO7"));  // case counts
        pedir->cmdAceptar->click();
        EXPECT_TRUE(pedir->isVisible());
        EXPECT_EQ(dialogos.mensajes().back().texto, QString::fromUtf8(ClavesSeccion::kClaveNoValida));
        pedir->txtPassword->setText(QStringLiteral("Ordeño7"));
        pedir->cmdAceptar->click();
        EXPECT_TRUE(pedir->bAceptar());
        EXPECT_FALSE(pedir->isVisible());
    }
}

TEST_F(VentanasClave, CancelAndEscapeLeaveBAceptarFalse)
{
    FincaAbierta finca;
    frmCrearClave crear(1);
    crear.show();
    // A password that would be accepted, typed twice alike, so that an empty stored value can come
    // from the cancel alone and not from a failed check.
    crear.txtPassword->setText(QStringLiteral("secreto1"));
    crear.txtConfirmacionPassword->setText(QStringLiteral("secreto1"));
    crear.cmdCancelar->click();
    EXPECT_FALSE(crear.bAceptar());
    EXPECT_FALSE(crear.isVisible());
    EXPECT_TRUE(finca.escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'PasswordContabilidad'"))
                    .toString()
                    .isEmpty());

    frmEconomiaAutenticar pedir;
    pedir.show();
    QTest::keyClick(&pedir, Qt::Key_Escape);
    EXPECT_FALSE(pedir.bAceptar());
    EXPECT_FALSE(pedir.isVisible());
    // Neither way out says anything: no message was shown by Cancel or by Esc.
    EXPECT_TRUE(dialogos.mensajes().empty());
}

// ------------------------------------------------------------ login window

class VentanaLogin : public ConDialogos {
protected:
    // The farm comes first because the user and the parameter row are stored in it. The last user
    // name goes to the registry, from where the window fills its user field, and `Instalar()`
    // comes last, with all of that in place.
    void SetUp() override
    {
        finca = std::make_unique<FincaAbierta>();
        CUsuario u;
        u.setUsuario(QStringLiteral("pedro"));
        u.setPassword(QStringLiteral("Cabra#77"));
        ASSERT_TRUE(u.Guardar());
        finca->ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('UsuarioKardex', 'SI')"));
        RegTool::SaveSetting(QStringLiteral("Registro"), QStringLiteral("UsuarioUltimo"), QStringLiteral("pedro"));
        frmLoginInterno::Instalar();
    }
    // The login hook is emptied before the farm closes, so that no later test reaches this window
    // through it.
    void TearDown() override
    {
        basLoginInterno::setMostrarVentanaLogin({});
        finca.reset();
    }

    // Runs `pasos` on the login window once it is up, while it runs modally.
    // Waits for the modal login, then runs `pasos` on it; each wait holds
    // its own copy, so nothing outlives the walk.
    static void alAbrir(std::function<void(frmLoginInterno&)> pasos)
    {
        // The walk must be scheduled before the call that opens the window, because that call
        // blocks; a zero timer fires once the window's own event loop runs.
        QTimer::singleShot(0, [pasos] { intentar(pasos); });
    }
    static void intentar(const std::function<void(frmLoginInterno&)>& pasos)
    {
        auto* ventana = qobject_cast<frmLoginInterno*>(QApplication::activeModalWidget());
        if (!ventana) {
            // No login window yet, or another modal one in front: look again in 20 ms. The steps
            // must end by closing the window, or the blocked call does not return.
            QTimer::singleShot(20, [pasos] { intentar(pasos); });
            return;
        }
        pasos(*ventana);
    }

    std::unique_ptr<FincaAbierta> finca;
};

TEST_F(VentanaLogin, PrefilledRetriesAfterARefusalAndHandsBackTheAcceptedLogin)
{
    QStringList vistos;
    alAbrir([&](frmLoginInterno& v) {
        vistos << v.txtUsuario->text();
        EXPECT_EQ(v.txtPassword->echoMode(), QLineEdit::Password);
        v.txtPassword->setText(QStringLiteral("cabra#77"));
        EXPECT_EQ(v.txtPassword->displayText(), QStringLiteral("********"));
        v.cmdAceptar->click();
        EXPECT_TRUE(v.isVisible());  // stays for another try
        EXPECT_EQ(v.focusWidget(), v.txtPassword);
        v.txtPassword->setText(QStringLiteral("Cabra#77"));
        v.cmdAceptar->click();
    });
    auto login = std::make_shared<CLoginInterno>();
    // Keeps the first object alive, so that its address cannot be reused and the later comparison
    // really shows whether `login` was replaced.
    const auto propio = login;
    EXPECT_TRUE(basLoginInterno::ValidarLoginInterno(login));
    EXPECT_EQ(vistos, QStringList{QStringLiteral("pedro")});
    EXPECT_NE(login, propio);
    EXPECT_TRUE(login->Aceptar());
    EXPECT_EQ(login->Usuario(), QStringLiteral("pedro"));
    // One message for two tries: the refused password is reported, the accepted one is not.
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes()[0].icono, int(Dialogos::vbCritical));

    // Accepted once, the window is not asked again.
    EXPECT_TRUE(basLoginInterno::ValidarLoginInterno(login));
}

TEST_F(VentanaLogin, CancelAnswersFalseAndTheCallingWindowIsActiveAgain)
{
    QMdiArea area;
    area.resize(800, 600);
    WindowManager::instancia().setMdiArea(&area);
    QWidget primera;
    QWidget segunda;
    QMdiSubWindow* marco1 = area.addSubWindow(&primera);
    QMdiSubWindow* marco2 = area.addSubWindow(&segunda);
    area.show();
    marco1->show();
    marco2->show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    // The second frame was shown last, so the first is made active on purpose; finding it active
    // after the login then says something.
    area.setActiveSubWindow(marco1);
    ASSERT_EQ(area.currentSubWindow(), marco1);

    alAbrir([](frmLoginInterno& v) {
        v.txtUsuario->clear();
        v.cmdAceptar->click();  // no user: said, and the window stays
        EXPECT_TRUE(v.isVisible());
        v.cmdCancelar->click();
    });
    auto login = std::make_shared<CLoginInterno>();
    const auto propio = login;
    EXPECT_FALSE(basLoginInterno::ValidarLoginInterno(login));
    // On cancel the caller keeps the very object it passed in; a new one is handed back on
    // acceptance.
    EXPECT_EQ(login, propio);
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes()[0].texto, QStringLiteral("Debe ingresar el usuario."));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&area));
    EXPECT_EQ(area.activeSubWindow(), marco1);

    // The widgets live on the stack and are taken out of their frames before they go out of scope.
    // The manager is a single shared instance, so it must also let go of this local area.
    area.removeSubWindow(&primera);
    area.removeSubWindow(&segunda);
    WindowManager::instancia().setMdiArea(nullptr);
}

}  // namespace
