// Walk: the farm's properties in a modal farm window captioned with the
// file's name, edited with the keys and saved; the tutorial window and its
// browser, which fills it.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/AppPaths.h"
#include "core/db/Connection.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "paddocks/frmGranja.h"
#include "shell/frmPrincipal.h"
#include "shell/frmTutorial.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>

namespace {

using paseo::Paseo;

TEST(PaseoPropiedades, LaGranjaModalLlevaElNombreDelArchivoYGuardaLoTecleado)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Lomas.Altas.fin"));
    // Written before the farm is opened, so the properties window has a stored name for the typed
    // one to replace.
    fincaprueba::abrir(ruta)->execute(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtNomFinca', 'Lomas')"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();

    // Registered before the command because the window is modal: the handler itself has to fill it
    // in and close it with cmdAceptar.
    p.alAparecer(QStringLiteral("Propiedades de la granja"), [](QWidget* w) {
        auto* granja = qobject_cast<frmGranja*>(w);
        ASSERT_NE(granja, nullptr);
        // Of "Lomas.Altas.fin" the caption shows just what comes before the first dot.
        EXPECT_EQ(granja->windowTitle(), QStringLiteral("Propiedades de la granja - Lomas"));
        EXPECT_TRUE(granja->isModal());
        auto* nombre = granja->findChild<QLineEdit*>(QStringLiteral("txtNomFinca"));
        ASSERT_NE(nombre, nullptr);
        Paseo::clic(nombre);
        // With the old text selected, "Las Lomas" replaces "Lomas" instead of being added to it.
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(QStringLiteral("Las Lomas"));
        Paseo::clic(granja->findChild<QPushButton*>(QStringLiteral("cmdAceptar")));
    });
    p.principal().mnuArPropiedades_Click();
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = 'txtNomFinca'")).toString(),
              QStringLiteral("Las Lomas"));
    EXPECT_FALSE(WindowManager::instancia().estaCargada(QStringLiteral("frmGranja")));
}

TEST(PaseoPropiedades, ElTutorialAbreElDocumentoDeAyudaYSuNavegadorLoLlena)
{
    Paseo p;
    const QString documento = AppPaths::programFolder() + QStringLiteral("/documentacion/default.doc");
    // The second half of this test writes the document and leaves it there, so an earlier run may
    // have left one; removing it makes the first half start without it.
    QFile::remove(documento);
    // Without the document the window still opens on it, asking nothing;
    // its browser shows what it finds there.
    p.principal().mnuHeWeb_Click();
    {
        auto* t = WindowManager::instancia().ventana<frmTutorial>(frmTutorial::kNombre);
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(Paseo::esperar([t] { return t->isVisible(); }));
        // requestedUrl is the address asked for, whether or not the load succeeds, so it can be
        // checked even with the file absent.
        EXPECT_EQ(t->webTutorial()->page()->requestedUrl(), QUrl::fromLocalFile(documento));
    }
    EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'|').toStdString();

    ASSERT_TRUE(QDir().mkpath(QFileInfo(documento).absolutePath()));
    QFile f(documento);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The content does not matter to the checks, which compare the address and the layout.
    f.write("Tutorial");
    f.close();
    p.principal().mnuHeWeb_Click();
    auto* t = WindowManager::instancia().ventana<frmTutorial>(frmTutorial::kNombre);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(Paseo::esperar([t] { return t->isVisible(); }));
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Tutorial"));
    WebBrowser* web = t->findChild<WebBrowser*>(QStringLiteral("webTutorial"));
    ASSERT_EQ(web, t->webTutorial());
    EXPECT_EQ(web->page()->requestedUrl(), QUrl::fromLocalFile(documento));
    // One size after the other, so the browser has to follow the window when it grows too. The
    // frame is what gets resized, and geometry equals rect only if the browser starts at 0,0 and
    // has the window's full size.
    for (const QSize tam : {QSize(420, 300), QSize(700, 520)}) {
        WindowManager::marco(t)->resize(tam);
        Paseo::asentar();
        EXPECT_EQ(web->geometry(), t->rect());
    }
}

}  // namespace
