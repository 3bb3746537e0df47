// Walks: the economy and accounting sections behind their passwords, met
// from the ribbon with keys as a farmer meets them.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/PasswordHash.h"
#include "core/AppPaths.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmAutenticar.h"
#include "core/ui/frmCrearClave.h"
#include "core/ui/frmEconomiaAutenticar.h"
#include "core/ui/frmEconomiaCrearClave.h"
#include "economy/frmEconoWeb.h"
#include "entry/frmDatos.h"
#include "entry/frmKardexAdministracion.h"
#include "inventory/frmCapitalizar.h"
#include "shell/frmPrincipal.h"

#include <QFile>
#include <QMdiSubWindow>
#include <QLineEdit>

namespace {

using paseo::Paseo;

const QString kCerrar = QStringLiteral("Está seguro de que desea cerrar la finca actual ?");

void abrirFinca(Paseo& p, const QString& ruta, bool otraAbierta = false)
{
    if (otraAbierta)
        p.responder(kCerrar, QStringLiteral("Aceptar"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

// A password dialog of class D met with keys: the password, its
// confirmation on the creation dialogs, then Return (or Escape when empty).
template <class D>
std::function<void(QWidget*)> teclear(QString* titulo, const QString& clave = {}, bool confirmar = false)
{
    return [=](QWidget* w) {
        auto* d = qobject_cast<D*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        *titulo = d->windowTitle();
        if (clave.isEmpty()) {
            Paseo::tecla(Qt::Key_Escape);
            return;
        }
        Paseo::clic(d->txtPassword);
        Paseo::escribir(clave);
        if (confirmar) {
            Paseo::tecla(Qt::Key_Tab);
            Paseo::escribir(clave);
        }
        Paseo::tecla(Qt::Key_Return);
    };
}

QString guardada(const char* nombre)
{
    return fincaprueba::conexion()
        .scalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = ?"), {QString::fromUtf8(nombre)})
        .toString();
}

template <class W>
W* visible(const QString& nombre)
{
    W* w = nullptr;
    Paseo::esperar([&] {
        w = WindowManager::instancia().ventana<W>(nombre);
        return w && w->isVisible();
    });
    return w;
}

TEST(PaseoClavesSeccion, LaContabilidadSeCreaSePreguntaUnaVezPorFincaYNuncaSeGuardaEnClaro)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Contabilidad.fin"));
    abrirFinca(p, ruta);

    // No password yet: the creation dialog, and the new one opens at once.
    QString titulo;
    p.alAparecer(QStringLiteral("Password contabilidad"),
                 teclear<frmCrearClave>(&titulo, QStringLiteral("Campo-77"), true));
    p.pulsar(1345);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(titulo, QStringLiteral("Password contabilidad"));
    auto* admin = visible<frmKardexAdministracion>(frmKardexAdministracion::kNombreVentana);
    ASSERT_NE(admin, nullptr);
    // A fixed border without minimise or maximise buttons, centred.
    QMdiSubWindow* marco = WindowManager::marco(admin);
    ASSERT_NE(marco, nullptr);
    EXPECT_FALSE(marco->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(marco->minimumSize(), marco->maximumSize());
    const QRect area = marco->parentWidget()->rect();
    EXPECT_LE(std::abs(marco->geometry().center().x() - area.center().x()), 2);
    Paseo::clicBoton(QStringLiteral("Cancelar"), admin);
    const QString valor = guardada("PasswordContabilidad");
    EXPECT_NE(valor, QStringLiteral("Campo-77"));
    EXPECT_TRUE(PasswordHash::Verificar(QStringLiteral("Campo-77"), valor));

    // Accepted once: the section's other commands open without a question.
    p.pulsar(1326);
    ASSERT_TRUE(p.esperarRespuestas());
    auto* entrada = visible<frmDatos>(frmDatos::kNombreVentana);
    ASSERT_NE(entrada, nullptr);
    Paseo::clicBoton(QStringLiteral("Cerrar"), entrada);

    // The farm opened again asks again; a wrong password is refused and the
    // dialog stays until the right one.
    abrirFinca(p, ruta, true);
    EXPECT_FALSE(p.principal().bAutenticadoContabilidad);
    p.alAparecer(QStringLiteral("Autenticación contabilidad"), [&titulo](QWidget* w) {
        auto* d = qobject_cast<frmAutenticar*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        titulo = d->windowTitle();
        Paseo::clic(d->txtPassword);
        Paseo::escribir(QStringLiteral("campo-77"));
        Paseo::tecla(Qt::Key_Return);
        ASSERT_TRUE(d->isVisible());
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(QStringLiteral("Campo-77"));
        Paseo::tecla(Qt::Key_Return);
    });
    p.responder(QStringLiteral("Clave no válida."));
    p.pulsar(1344);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(titulo, QStringLiteral("Autenticación contabilidad"));
    entrada = visible<frmDatos>(frmDatos::kNombreVentana);
    ASSERT_NE(entrada, nullptr);
    Paseo::clicBoton(QStringLiteral("Cerrar"), entrada);
}

TEST(PaseoClavesSeccion, CadaSeccionPideLaSuyaYUnCancelarNoAbreNada)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Economia.fin"));
    abrirFinca(p, ruta);

    // Economy: the new password leads straight to the listing's period.
    QString titulo;
    QString periodo;
    p.alAparecer(QStringLiteral("Password Economía"),
                 teclear<frmEconomiaCrearClave>(&titulo, QStringLiteral("Ovejas-2024"), true));
    p.alAparecer(QStringLiteral("period of the income listing"), [&periodo](QWidget* w) {
        periodo = w->metaObject()->className();
        Paseo::clicBoton(QStringLiteral("Cancelar"), w);
    });
    p.pulsar(1310);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(titulo, QStringLiteral("Password Economía"));
    EXPECT_EQ(periodo, QStringLiteral("frmPeriodoListado"));
    EXPECT_TRUE(PasswordHash::Verificar(QStringLiteral("Ovejas-2024"), guardada("PasswordEconomia")));

    // The economy's acceptance opens nothing of accounting; its cancel
    // leaves the section closed and opens nothing.
    p.alAparecer(QStringLiteral("Password contabilidad"), teclear<frmCrearClave>(&titulo));
    p.pulsar(1328);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(titulo, QStringLiteral("Password contabilidad"));
    EXPECT_FALSE(p.principal().bAutenticadoContabilidad);
    EXPECT_TRUE(guardada("PasswordContabilidad").isEmpty());

    // The farm opened again asks the economy again: a wrong password is
    // refused, then a cancel opens nothing.
    abrirFinca(p, ruta, true);
    p.alAparecer(QStringLiteral("Autenticación Economía"), [&titulo](QWidget* w) {
        auto* d = qobject_cast<frmEconomiaAutenticar*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        titulo = d->windowTitle();
        Paseo::clic(d->txtPassword);
        Paseo::escribir(QStringLiteral("Ovejas-2025"));
        Paseo::tecla(Qt::Key_Return);
        ASSERT_TRUE(d->isVisible());
        Paseo::tecla(Qt::Key_Escape);
    });
    p.responder(QStringLiteral("Clave no válida."));
    p.pulsar(1312);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(titulo, QStringLiteral("Autenticación Economía"));
    EXPECT_FALSE(p.principal().bAutenticadoEconomia);
}

// The general economic report: the economy's new password, then today's
// date accepted with Return, and the page in a new economy page window
// "Economia".
TEST(PaseoClavesSeccion, ElInformeEconomicoGeneralPasaPorLaEconomiaYAbreSuPagina)
{
    Paseo p;
    abrirFinca(p, fincaprueba::copiarPlantilla(QStringLiteral("EconomiaGeneral.fin")));
    const QString pagina = AppPaths::programFolder() + QStringLiteral("/Economia.htm");
    QFile::remove(pagina);

    QString titulo, dialogo;
    p.alAparecer(QStringLiteral("Password Economía"),
                 teclear<frmEconomiaCrearClave>(&titulo, QStringLiteral("Ovejas-2024"), true));
    p.alAparecer(QStringLiteral("projection date"), [&dialogo](QWidget* w) {
        dialogo = w->windowTitle();
        Paseo::tecla(Qt::Key_Return);
    });
    p.pulsar(1314);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(titulo, QStringLiteral("Password Economía"));
    EXPECT_EQ(dialogo, QStringLiteral("Fecha de proyección"));
    EXPECT_TRUE(QFile::exists(pagina));
    frmEconoWeb* ventana = nullptr;
    Paseo::esperar([&] {
        for (frmEconoWeb* f : p.principal().findChildren<frmEconoWeb*>())
            if (f->windowTitle() == QStringLiteral("Economia") && f->isVisible())
                ventana = f;
        return ventana != nullptr;
    });
    EXPECT_NE(ventana, nullptr);
}

TEST(PaseoClavesSeccion, ElCierreDelKardexPideLaContabilidadUnaVezPorFinca)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Cierre.fin"));
    abrirFinca(p, ruta);
    const QString pregunta = QStringLiteral("¿Está seguro que desea eliminar el último costeo de kardex?");

    // The first closing command makes the password and opens its window.
    QString titulo;
    p.alAparecer(QStringLiteral("Password contabilidad"),
                 teclear<frmCrearClave>(&titulo, QStringLiteral("Campo-77"), true));
    p.alAparecer(QStringLiteral("Costear Inventario Kardex"), [](QWidget* w) {
        ASSERT_NE(qobject_cast<frmCapitalizar*>(w), nullptr) << w->metaObject()->className();
        Paseo::clicBoton(QStringLiteral("Cancelar"), w);
    });
    p.pulsar(1339);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(titulo, QStringLiteral("Password contabilidad"));

    // The undo asks only its own question while the farm stays open.
    p.responder(pregunta, QStringLiteral("No"));
    p.pulsar(1340);
    ASSERT_TRUE(p.esperarRespuestas());

    // Opened again, the farm asks for the password before the question.
    abrirFinca(p, ruta, true);
    titulo.clear();
    p.alAparecer(QStringLiteral("Autenticación contabilidad"), [&titulo](QWidget* w) {
        auto* d = qobject_cast<frmAutenticar*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        titulo = d->windowTitle();
        Paseo::clic(d->txtPassword);
        Paseo::escribir(QStringLiteral("Campo-77"));
        Paseo::tecla(Qt::Key_Return);
    });
    p.responder(pregunta, QStringLiteral("No"));
    p.pulsar(1340);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(titulo, QStringLiteral("Autenticación contabilidad"));
}

}  // namespace
