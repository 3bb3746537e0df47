// The economy's page window: one new window per run in the main window's
// area, its caption from the caller, its page's document handed to the main
// window, printing refused while no page is shown, and "Cerrar".

#include "support/TestEnv.h"
#include "core/DialogService.h"
#include "core/ui/PaginaSeguida.h"
#include "core/ui/ServicioImpresion.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "economy/frmEconoWeb.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Page loads and window activation arrive through the event loop, so the tests poll a condition,
// with this one limit for every such wait, instead of checking it once.
bool esperarHasta(const std::function<bool()>& condicion) { return testenv::esperarHasta(condicion, 15000); }

// `cuerpo` goes into the page unescaped, so it must already be HTML. The text is encoded as UTF-8
// to agree with the page's own charset. The file object closes as the function returns, so the
// caller gets a path whose content is no longer in a buffer.
QString escribirPagina(const QTemporaryDir& dir, const QString& nombre, const QString& cuerpo)
{
    const QString ruta = dir.filePath(nombre);
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write((u"<HTML><HEAD><meta charset='utf-8'></HEAD><BODY>"_qs + cuerpo + u"</BODY></HTML>"_qs).toUtf8());
    return ruta;
}

// Plays the main window for the economy page. The MDI area, the document receiver and the dialog
// service are program-wide settings that point into this object, so whatever SetUp installs
// TearDown must withdraw before the members are destroyed.
class frmEconoWebTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_area.resize(900, 700);
        m_area.show();
        WindowManager::instancia().setMdiArea(&m_area);
        // Keeps just the latest document handed over; the tests compare it with the Document() of
        // each window.
        PaginaSeguida::setReceptor([this](const HTMLDocumentPtr& d) { m_recibido = d; });
        Dialogos::instalar(&m_dialogos);
    }
    void TearDown() override
    {
        Dialogos::instalar(nullptr);
        // The receiver captures `this`. It is withdrawn before the windows are deleted, so a
        // closing page cannot reach the test any more.
        PaginaSeguida::setReceptor(nullptr);
        // subWindowList() returns its list by value, so deleting the frames, which takes them out
        // of the area, does not disturb the loop.
        for (QMdiSubWindow* s : m_area.subWindowList())
            delete s;
        WindowManager::instancia().setMdiArea(nullptr);
    }

    QMdiArea m_area;
    HTMLDocumentPtr m_recibido;
    Dialogos::ScriptedDialogService m_dialogos;
    QTemporaryDir m_dir;
};

TEST_F(frmEconoWebTest, CadaCorridaAbreSuVentanaConSuTituloYEntregaSuPagina)
{
    const QString pagina = escribirPagina(m_dir, u"Economia.htm"_qs, u"<P id='x'>Leche</P>"_qs);

    frmEconoWeb* a = frmEconoWeb::Abrir(nullptr, u"Economia"_qs, pagina);
    ASSERT_TRUE(a->webEconomia->esperarCarga());
    // The second run gives a file URL where the first gave a plain path, and an empty caption,
    // which must fall back to the default one.
    frmEconoWeb* b = frmEconoWeb::Abrir(nullptr, QString(), QUrl::fromLocalFile(pagina).toString());
    ASSERT_TRUE(b->webEconomia->esperarCarga());

    // Two runs, two windows in the area; no caption given keeps the default.
    ASSERT_NE(a, b);
    EXPECT_EQ(m_area.subWindowList().size(), 2);
    EXPECT_EQ(WindowManager::marco(a)->mdiArea(), &m_area);
    EXPECT_EQ(a->windowTitle(), u"Economia"_qs);
    EXPECT_EQ(b->windowTitle(), u"Informe económico"_qs);
    EXPECT_EQ(a->cmdImprimir->text(), u"Imprimir"_qs);
    EXPECT_EQ(a->cmdCerrar->text(), u"&Cerrar"_qs);
    EXPECT_EQ(b->webEconomia->url(), QUrl::fromLocalFile(pagina));

    // The page loaded last is followed; activating the other hands in its own.
    EXPECT_TRUE(esperarHasta([&] { return m_recibido == b->webEconomia->Document(); }));
    // The area activates frames, not the widgets inside them, hence marco(a).
    m_area.setActiveSubWindow(WindowManager::marco(a));
    EXPECT_TRUE(esperarHasta([&] { return m_recibido == a->webEconomia->Document(); }));
    EXPECT_EQ(PaginaSeguida::actual(), a->webEconomia->Document());
    ASSERT_TRUE(a->webEconomia->Document()->getElementById(u"x"_qs));

    // "Cerrar" unloads its window only.
    QPointer<frmEconoWeb> cerrada = a;
    QTest::mouseClick(a->cmdCerrar, Qt::LeftButton);
    EXPECT_TRUE(esperarHasta([&] { return cerrada.isNull() && m_area.subWindowList().size() == 1; }));
    EXPECT_TRUE(m_dialogos.mensajes().empty());
}

TEST_F(frmEconoWebTest, SinPaginaCargadaLaImpresionEstaDesabilitadaYConPaginaImprime)
{
    auto* w = frmEconoWeb::Abrir(nullptr, u"Economia"_qs, m_dir.filePath(u"NoExiste.htm"_qs));
    // The page was never written. The load only has to end here, so its result is not asserted.
    w->webEconomia->esperarCarga();
    EXPECT_FALSE(w->ImpresionHabilitada());
    // The button still takes the click; the refusal shows as one recorded message, not as a greyed
    // button.
    QTest::mouseClick(w->cmdImprimir, Qt::LeftButton);
    ASSERT_EQ(m_dialogos.mensajes().size(), 1u);
    EXPECT_EQ(m_dialogos.mensajes()[0].texto, u"El comando de impresión está actualmente desabilitado."_qs);
    EXPECT_EQ(m_dialogos.mensajes()[0].icono, Dialogos::SinIcono);

    // A page shown prints through the print service, with no message.
    w->Navegar(escribirPagina(m_dir, u"Ingresos.htm"_qs, u"<H2>Ingresos</H2>"_qs));
    ASSERT_TRUE(w->webEconomia->esperarCarga());
    ASSERT_TRUE(w->ImpresionHabilitada());
    const QString pdf = m_dir.filePath(u"Ingresos.pdf"_qs);
    // The service is a local object installed by pointer, so it is withdrawn below, before the end
    // of the test destroys it.
    Impresion::ServicioImpresionArchivo servicio(pdf);
    Impresion::instalar(&servicio);
    // The spy is connected before the click so that an early finish is not missed.
    QSignalSpy fin(w->webEconomia, &WebBrowser::PrintFinished);
    QTest::mouseClick(w->cmdImprimir, Qt::LeftButton);
    // The service has been asked by the time the click returns, while the PDF is finished later,
    // which is why the signal is waited for.
    EXPECT_EQ(servicio.vecesPreguntado(), 1);
    EXPECT_TRUE(fin.wait(30000));
    Impresion::instalar(nullptr);
    ASSERT_EQ(fin.size(), 1);
    EXPECT_TRUE(fin[0][0].toBool());
    EXPECT_TRUE(QFile::exists(pdf));
    // The log was not cleared, so the one message is still the refusal from the first half:
    // printing added none.
    EXPECT_EQ(m_dialogos.mensajes().size(), 1u);
}

}  // namespace
