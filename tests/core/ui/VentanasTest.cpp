// The window manager, the progress window, the common dialog over the
// scripted dialog service, and the window helpers.
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/RegTool.h"
#include "core/ui/ArrastreTexto.h"
#include "core/ui/CommonDialog.h"
#include "core/ui/MemoryHTMLDocument.h"
#include "core/ui/QtDialogService.h"
#include "core/ui/SelectorFecha.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basDatosVentanas.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmBarra.h"
#include "core/ui/ServicioImpresion.h"

#include "support/TestEnv.h"
#include "support/TrampaEscuchada.h"

#include <QCloseEvent>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A window that may refuse to unload and tells when it goes.
class VentanaPrueba : public QWidget {
public:
    // Both pointers belong to the caller and must outlive the window. `rehusar` is read at each
    // close, not copied, so a test can change the answer while the window is open; null means that
    // it does not refuse.
    explicit VentanaPrueba(QStringList* descargas, bool* rehusar = nullptr)
        : m_descargas(descargas), m_rehusar(rehusar) {}

protected:
    void closeEvent(QCloseEvent* ev) override
    {
        // A refusal returns before the name is noted, so the list holds the windows that agreed to
        // close, in the order in which they did.
        if (m_rehusar && *m_rehusar) {
            ev->ignore();
            return;
        }
        m_descargas->append(objectName());
        ev->accept();
    }

private:
    QStringList* m_descargas;
    bool* m_rehusar;
};

// Fixture around the shared window manager: each test gets an area of its own, and the windows
// made through `registrar` report to its `descargas` list and obey its `rehusar` flag.
class GestorVentanas : public ::testing::Test {
protected:
    void SetUp() override
    {
        area.resize(1000, 700);
        area.show();
        gestor().setMdiArea(&area);
    }
    void TearDown() override
    {
        // The order matters: with the flag still up a window could refuse and stay loaded; the
        // deferred deletions are then delivered while the list and the flag still exist; the area
        // is let go last.
        rehusar = false;
        gestor().descargarTodas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gestor().setMdiArea(nullptr);
    }
    static WindowManager& gestor() { return WindowManager::instancia(); }
    void registrar(const QString& nombre, bool puedeRehusar = false)
    {
        // The factory runs when the window is first needed, not here, and it refers to this
        // fixture, so it is good for the running test. The name of the widget is not set here; the
        // manager gives it.
        gestor().registrar(nombre, [this, puedeRehusar] {
            return new VentanaPrueba(&descargas, puedeRehusar ? &rehusar : nullptr);
        });
    }

    QMdiArea area;
    QStringList descargas;
    bool rehusar = false;
};

TEST_F(GestorVentanas, SingleInstanceIsMadeAtFirstUseAndShownAgain)
{
    registrar("frmAnimal");
    EXPECT_FALSE(gestor().estaCargada("frmAnimal"));
    QWidget* a = gestor().mostrar("frmAnimal");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->objectName(), "frmAnimal");
    EXPECT_TRUE(WindowManager::marco(a));
    EXPECT_EQ(gestor().mostrar("frmAnimal"), a);
    EXPECT_EQ(gestor().ventana("frmAnimal"), a);
    // An unknown name gives null instead of an error, so callers have to check.
    EXPECT_EQ(gestor().ventana("frmNoRegistrada"), nullptr);

    ASSERT_TRUE(gestor().descargar("frmAnimal"));
    EXPECT_FALSE(gestor().estaCargada("frmAnimal"));
    // Unloading forgets the window at once but its deletion may be deferred, so it is carried out
    // here. The new window is not compared with the old by address, since memory may be reused.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* b = gestor().mostrar("frmAnimal");
    ASSERT_TRUE(b);
    EXPECT_TRUE(gestor().estaCargada("frmAnimal"));
}

TEST_F(GestorVentanas, UnloadAllGoesInLoadOrderAndStopsAtARefusal)
{
    registrar("frmDatos");
    registrar("frmPotreros");
    registrar("frmTerca", true);
    registrar("frmListado");
    for (const char* n : {"frmDatos", "frmPotreros", "frmTerca", "frmListado"})
        gestor().mostrar(n);

    rehusar = true;
    // The list names windows to spare. `frmDatos` goes, `frmPotreros` is spared and `frmTerca`
    // refuses, yet `frmListado`, loaded after it, goes as well: a refusal makes the answer false
    // but does not keep the later windows open.
    EXPECT_FALSE(gestor().descargarTodas({"frmPotreros"}));
    EXPECT_EQ(descargas, (QStringList{"frmDatos", "frmListado"}));
    EXPECT_TRUE(gestor().estaCargada("frmTerca"));
    EXPECT_TRUE(gestor().estaCargada("frmPotreros"));

    rehusar = false;
    EXPECT_TRUE(basFunciones::CerrarTodosFormularios(false));
    // The list carries on from the first round, so its last two names are the ones unloaded now,
    // again in load order.
    EXPECT_EQ(descargas, (QStringList{"frmDatos", "frmListado", "frmPotreros", "frmTerca"}));
    EXPECT_TRUE(gestor().cargadas().isEmpty());
}

// A window's own "Cerrar" closes the widget, not its frame: the frame must
// go with it, every time, and a refusal keeps both.
TEST_F(GestorVentanas, AWindowClosedFromInsideTakesItsFrameWith)
{
    registrar("frmEntradas");
    registrar("frmTerca", true);
    QWidget* terca = gestor().mostrar("frmTerca");
    // Done twice, because the second window of the same name is a new one and must take its new
    // frame along just as the first did.
    for (int vez = 0; vez < 2; ++vez) {
        QWidget* w = gestor().mostrar("frmEntradas");
        // A guarded pointer turns null when the frame is deleted, which is how the wait below sees
        // it go without touching freed memory.
        QPointer<QMdiSubWindow> sub = WindowManager::marco(w);
        ASSERT_TRUE(sub);
        ASSERT_TRUE(w->close());
        EXPECT_TRUE(QTest::qWaitFor([&] { return sub.isNull(); }, 5000)) << "vez " << vez;
        EXPECT_FALSE(gestor().estaCargada("frmEntradas"));
    }
    EXPECT_EQ(area.subWindowList().size(), 1);

    rehusar = true;
    EXPECT_FALSE(terca->close());
    // Any deletion still pending is carried out before counting, so that a frame wrongly given up
    // would be missing from the area below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.subWindowList().front()->widget(), terca);
    EXPECT_TRUE(gestor().estaCargada("frmTerca"));
}

TEST_F(GestorVentanas, PositionsRoundTripThroughTheRegistry)
{
    registrar("frmPosicion");
    QWidget* w = gestor().mostrar("frmPosicion");
    QMdiSubWindow* sub = WindowManager::marco(w);
    sub->setGeometry(40, 30, 420, 260);
    ASSERT_TRUE(gestor().descargar(w));
    // Stored as top, left, height, width, while `setGeometry` takes x, y, width, height: 40, 30,
    // 420, 260 becomes "30,40,260,420". A reader that kept the order of Qt would swap both pairs.
    EXPECT_EQ(RegTool::QueryKeyValue(RegTool::HKEY_CURRENT_USER, RegTool::kClaveWinpos, "frmPosicion").toString(),
              "30,40,260,420");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QWidget* otra = gestor().mostrar("frmPosicion");
    EXPECT_EQ(WindowManager::marco(otra)->geometry(), QRect(40, 30, 420, 260));
    WindowManager::marco(otra)->showMaximized();
    ASSERT_TRUE(gestor().descargar(otra));
    // A maximized window stores this word in place of four numbers, so whoever reads the value
    // must look for it before splitting at the commas.
    EXPECT_EQ(RegTool::QueryKeyValue(RegTool::HKEY_CURRENT_USER, RegTool::kClaveWinpos, "frmPosicion").toString(),
              "Maximized");

    // A damaged value goes to the handler and leaves a window as made.
    const struct {
        const char* valor;
        // The number expected depends on the damage: a part that is not a number gives 13, fewer
        // than four parts 9, a height of zero 380. "abc" is both short and not a number and gives
        // 9, so the missing parts are what gets reported.
        long numero;
    } danados[] = {{"1,x,3,4", 13}, {"1,2,3", 9}, {"abc", 9}, {"1,2,0,4", 380}};
    for (const auto& d : danados) {
        SCOPED_TRACE(d.valor);
        RegTool::SetKeyValue(RegTool::HKEY_CURRENT_USER, RegTool::kClaveWinpos, "frmPosicion", d.valor, RegTool::REG_SZ);
        // Answers the error with "continue" and notes it, so the load returns false instead of
        // ending the test. Made anew for each value, so that each list starts empty.
        TrampaEscuchada trampa({ControlErrores::Continuar}, true);
        QWidget suelta;
        suelta.setObjectName("frmPosicion");
        // Numbers unlike those in any damaged value, so that a position applied in part before the
        // error would show.
        suelta.setGeometry(5, 6, 70, 80);
        EXPECT_FALSE(basDatos::LoadFormPosition(&suelta));
        EXPECT_EQ(suelta.geometry(), QRect(5, 6, 70, 80));
        EXPECT_EQ(trampa.atrapados, QStringList{QString::number(d.numero) + " basDatos.LoadFormPosition"});
    }
    // No value at all is no failure.
    RegTool::DeleteValue(RegTool::HKEY_CURRENT_USER, RegTool::kClaveWinpos, "frmPosicion");
    // A fresh listener, since this time the list must stay empty: a window that was not stored
    // before is an ordinary case, told by false alone.
    TrampaEscuchada trampa;
    QWidget suelta;
    suelta.setObjectName("frmPosicion");
    EXPECT_FALSE(basDatos::LoadFormPosition(&suelta));
    EXPECT_TRUE(trampa.atrapados.isEmpty());
}

TEST(Barra, ValueStaysWithinTheRange)
{
    frmBarra barra;
    barra.setMensaje(QString::fromUtf8("Calculando índices…"));
    barra.setMaximo(10);
    barra.setValor(4);
    EXPECT_EQ(barra.ProgressBar1->value(), 4);
    // Out of range is drawn to the nearer end and not rejected: with a maximum of 10, 25 becomes
    // 10 and -3 becomes 0.
    barra.setValor(25);
    EXPECT_EQ(barra.valor(), 10);
    barra.setValor(-3);
    EXPECT_EQ(barra.valor(), 0);
    EXPECT_EQ(barra.findChild<QLabel*>("lbMensaje")->text(), QString::fromUtf8("Calculando índices…"));
}

// The progress window: a fixed frame without caption buttons, centred on
// its owner; a longer message makes it taller, never cut.
TEST(Barra, FijaSinBotonesYCentradaEnSuDueno)
{
    QWidget dueno;
    // Placed away from the corner of the screen, so that a window merely opened at the default
    // spot would not pass as centred.
    dueno.setGeometry(200, 150, 800, 600);
    dueno.show();
    frmBarra barra(&dueno);
    barra.show();
    QApplication::processEvents();
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(barra.minimumSize(), barra.maximumSize());
    EXPECT_FALSE(barra.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(barra.windowFlags() & Qt::WindowMinMaxButtonsHint);
    // Two pixels of slack, because the centre of a rectangle is rounded to whole pixels.
    EXPECT_LE((barra.frameGeometry().center() - dueno.frameGeometry().center()).manhattanLength(), 2);
    const int alto = barra.height();
    barra.setMensaje(QString::fromUtf8("Calculando los índices de reproducción, producción de leche y de carne de "
                                       "cada uno de los doce periodos del informe, animal por animal"));
    QLabel* mensaje = barra.findChild<QLabel*>("lbMensaje");
    EXPECT_GT(barra.height(), alto);
    // The label must be at least as tall as its text needs once wrapped at the present width; a
    // taller window alone would not prove that.
    EXPECT_GE(mensaje->height(), mensaje->heightForWidth(mensaje->width()));
    // Growing has to move both limits together, or the window would become resizable after a long
    // message.
    EXPECT_EQ(barra.minimumSize(), barra.maximumSize());
}

TEST(DialogoComun, OpenSaveAndCancelGoThroughTheDialogService)
{
    Dialogos::ScriptedDialogService guion;
    // Installed after the service is made and destroyed before it, so the pointer it holds stays
    // good for as long as it is in use.
    Dialogos::ServicioInstalado instalado(&guion);
    CommonDialog cmDialog;
    cmDialog.Filter = "Archivos de excel 2007|*.xlsx";
    cmDialog.DialogTitle = QString::fromUtf8("Nombre de la hoja de cálculo destino");
    cmDialog.InitDir = "/datos";
    cmDialog.FileName = "Inicial.xlsx";

    // One answer is queued and the save dialog uses it up. The two open dialogs further down find
    // the queue empty, which counts as Cancel.
    guion.encolarRuta("/datos/Libro.xlsx");
    EXPECT_TRUE(cmDialog.ShowSave());
    EXPECT_EQ(cmDialog.FileName, "/datos/Libro.xlsx");
    EXPECT_EQ(cmDialog.FileTitle(), "Libro.xlsx");
    ASSERT_EQ(guion.solicitudes().size(), 1u);
    EXPECT_EQ(guion.solicitudes()[0].tipo, Dialogos::Solicitud::Guardar);
    EXPECT_EQ(guion.solicitudes()[0].carpeta, "/datos");
    // The request keeps the name proposed before the answer, although `FileName` has already been
    // replaced by the chosen path.
    EXPECT_EQ(guion.solicitudes()[0].nombre, "Inicial.xlsx");

    // Cancel: the name stays; the error only with CancelError.
    EXPECT_FALSE(cmDialog.ShowOpen());
    EXPECT_EQ(cmDialog.FileName, "/datos/Libro.xlsx");
    EXPECT_EQ(cmDialog.Err(), 0);
    // With this set, a cancel is also told through `Err()`; the return value is false either way.
    cmDialog.CancelError = true;
    EXPECT_FALSE(cmDialog.ShowOpen());
    EXPECT_EQ(cmDialog.Err(), CommonDialog::cdlCancel);
}

TEST(DialogoComun, FiltersAreWrittenTheQtWay)
{
    // The input alternates description and patterns, split by bars; each pair becomes "description
    // (patterns)" with spaces for semicolons, and pairs are joined by ";;". Parentheses already in
    // a description stay, so the patterns may appear twice. Text without a bar passes unchanged.
    // The extension is the first one found: "*.htm;*.html" gives "htm".
    const struct {
        const char* entrada;
        const char* qt;
        const char* ext;
    } casos[] = {
        {"Archivos de excel 2007|*.xlsx", "Archivos de excel 2007 (*.xlsx)", "xlsx"},
        {"Página web, completa (*.htm;*.html)|*.htm;*.html", "Página web, completa (*.htm;*.html) (*.htm *.html)", "htm"},
        {"Archivos de Imagen (bmp, gif, jpg)|*.bmp;*.gif;*.jpg", "Archivos de Imagen (bmp, gif, jpg) (*.bmp *.gif *.jpg)",
         "bmp"},
        {"Texto|*.txt|Todos|*.*", "Texto (*.txt);;Todos (*.*)", "txt"},
        {"Imágenes (*.png *.jpg)", "Imágenes (*.png *.jpg)", "png"},
        {"", "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Dialogos::filtroQt(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.qt)) << c.entrada;
        EXPECT_EQ(Dialogos::extensionFiltro(QString::fromUtf8(c.entrada)), c.ext) << c.entrada;
    }
    EXPECT_EQ(Dialogos::textoBoton(Dialogos::vbYes), QString::fromUtf8("Sí"));
    EXPECT_EQ(Dialogos::textoBoton(Dialogos::vbAbort), "Anular");
}

// What the program's real save dialog showed and was answered, met as a
// farmer meets it: the dialog first (its folder read, the name typed into
// the focused field, Return), then any box of Qt's own (answered Yes).
struct DialogoVisto {
    // The folder shown when the dialog was met, and the texts of the boxes that came after it, in
    // order.
    QString carpeta;
    QStringList preguntas;
};

// Runs `abrir` (which shows the save dialog) and drives the windows it shows.
template <class F>
DialogoVisto guardarTecleando(const QString& escrito, F&& abrir)
{
    DialogoVisto visto;
    QTimer vigia;
    // Windows already dealt with. The timer goes on firing while a window is open, and without
    // this list the name would be typed again at each tick.
    QList<QPointer<QWidget>> atendidas;
    // Each window found is answered from the event queue, so the watch
    // keeps running while an answer waits inside a box it opened in turn.
    const auto responder = [&visto, escrito](QWidget* w) {
        if (auto* d = qobject_cast<QFileDialog*>(w)) {
            visto.carpeta = d->directory().absolutePath();
            // The name field, where the dialog puts the focus as it opens.
            auto* campo = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!campo) {
                ADD_FAILURE() << "the dialog has no name field";
                // Closes the dialog so that the blocked call returns and the test fails instead of
                // hanging.
                d->reject();
                return;
            }
            d->activateWindow();
            campo->setFocus();
            QTest::keyClicks(campo, escrito);
            // The name's completion list, when a file starts with it, is
            // closed as a farmer closes it before Return.
            if (QWidget* lista = QApplication::activePopupWidget())
                QTest::keyClick(lista, Qt::Key_Escape);
            // When Qt asks about an existing file, this key press does not return until that box
            // is answered: the box runs its own event loop inside it, and the timer finds it
            // there.
            QTest::keyClick(campo, Qt::Key_Return);
        } else if (auto* caja = qobject_cast<QMessageBox*>(w)) {
            // The text is read before the click, which may close the box and delete it.
            visto.preguntas << caja->text();
            if (QAbstractButton* si = caja->button(QMessageBox::Yes))
                si->click();
            else
                caja->accept();
        }
    };
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        // Windows that are gone or hidden are dropped, so that one shown again later, or a new one
        // at the same address, is answered too.
        atendidas.removeIf([](const QPointer<QWidget>& a) { return !a || !a->isVisible(); });
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || atendidas.contains(w))
            return;
        atendidas.append(w);
        // The window is the context of the call, so the call is dropped if the window dies first;
        // the guarded pointer covers the rest.
        QMetaObject::invokeMethod(
            w, [responder, ventana = QPointer<QWidget>(w)] {
                if (ventana)
                    responder(ventana);
            },
            Qt::QueuedConnection);
    });
    vigia.start(10);
    // Blocks until the dialogs are closed, hence the timer started before it. The timer is a local
    // and stops when the function returns.
    abrir();
    return visto;
}

// The save dialog the program shows, with each of its options: the name as
// typed or with the filter's extension, Qt's own question about a file that
// exists on or off, and the folder it starts in (the nearest one that
// exists when the one asked for does not).
TEST(DialogoReal, GuardarConSusOpciones)
{
    const QString carpeta = testenv::newTempDir();
    // Two files to run into: one matches a name exactly as typed, the other matches "Norte" once
    // the extension of the filter is added.
    QFile existente(carpeta + QStringLiteral("/Granja Sur"));
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
    existente.close();
    QFile conExtension(carpeta + QStringLiteral("/Norte.fin"));
    ASSERT_TRUE(conExtension.open(QIODevice::WriteOnly));
    conExtension.close();
    const QString filtro = QStringLiteral("Archivos de granja Veskarol|*.fin");
    const struct {
        const char* caso;
        // In the pairs written out, the first flag adds the extension of the filter and the second
        // lets Qt ask before overwriting. "Norte" with both becomes "Norte.fin", which exists, so
        // one question comes; with the second off the same name is taken silently.
        Dialogos::OpcionesGuardar opciones;
        const char* escrito;
        const char* inicio;     // below the temporary folder; "" is the folder itself
        const char* archivo;    // the name chosen
        bool preguntaQt;        // Qt asked about the file that exists
    } casos[] = {
        {"como se escribe, nuevo", Dialogos::kNombreComoSeEscribe, "Granja Este", "", "Granja Este", false},
        {"como se escribe, existe", Dialogos::kNombreComoSeEscribe, "Granja Sur", "", "Granja Sur", false},
        {"con la extension del filtro", {true, true}, "Granja Oeste", "", "Granja Oeste.fin", false},
        {"la pregunta de Qt", {true, true}, "Norte", "", "Norte.fin", true},
        {"sin pregunta, con extension", {true, false}, "Norte", "", "Norte.fin", false},
        {"carpeta que no existe", Dialogos::kNombreComoSeEscribe, "Otra", "no/existe", "Otra", false},
    };
    Dialogos::QtDialogService real;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // An empty start gives the folder itself; "no/existe" gives a path below it that is not
        // there, and the dialog must then open in the folder that is.
        const QString inicio = carpeta + (*c.inicio ? QStringLiteral("/") + QString::fromUtf8(c.inicio) : QString());
        QString elegido;
        const DialogoVisto visto = guardarTecleando(QString::fromUtf8(c.escrito), [&] {
            elegido = real.GuardarArchivo(QStringLiteral("Crear"), inicio, filtro, QString(), c.opciones);
        });
        // Compared in canonical form, because the temporary folder may be reached through a
        // symbolic link and so have two spellings.
        EXPECT_EQ(QDir(visto.carpeta).canonicalPath(), QDir(carpeta).canonicalPath());
        EXPECT_EQ(QFileInfo(elegido).fileName(), QString::fromUtf8(c.archivo));
        EXPECT_EQ(QDir(QFileInfo(elegido).absolutePath()).canonicalPath(), QDir(carpeta).canonicalPath());
        EXPECT_EQ(visto.preguntas.size(), c.preguntaQt ? 1 : 0) << visto.preguntas.join(u'|').toStdString();
    }
}

// The print dialog as the program shows it: its title, and the choice of
// pages offered or not.
TEST(DialogoReal, ImprimirConYSinRangoDePaginas)
{
    QPrinter impresora;
    for (const bool rango : {true, false}) {
        QPrintDialog dlg(&impresora);
        // The title is left empty in the pass with a page range and given in the other, yet both
        // expect the same text: an empty title falls back to "Imprimir".
        Impresion::PrepararDialogoImpresion(dlg, rango ? QString() : QStringLiteral("Imprimir"), {rango});
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Imprimir"));
        EXPECT_EQ(dlg.testOption(QAbstractPrintDialog::PrintPageRange), rango);
        EXPECT_FALSE(dlg.testOption(QAbstractPrintDialog::PrintSelection));
    }
    // A text with a selection: the selection offered and chosen.
    QPrintDialog dlg(&impresora);
    Impresion::PrepararDialogoImpresion(dlg, QString(), {.rangoPaginas = false, .seleccion = true});
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Imprimir"));
    EXPECT_FALSE(dlg.testOption(QAbstractPrintDialog::PrintPageRange));
    EXPECT_TRUE(dlg.testOption(QAbstractPrintDialog::PrintSelection));
    // Offering the selection is not enough: it must also be the choice already made when the
    // dialog opens.
    EXPECT_EQ(dlg.printRange(), QAbstractPrintDialog::Selection);
}

// A box on screen as a farmer meets it: Esc, then the title bar's close,
// then the named button when the box is still up. A Yes/No box answers only
// through Sí or No; a box with Cancel, or a lone OK, takes Esc as that.
TEST(DialogoReal, EscYLaEquisSoloCierranLasCajasQueTienenConQue)
{
    struct Caso {
        const char* caso;
        int estilo;
        const char* boton;  // pressed when Esc and the close leave the box up
        int respuesta;
        bool cerradaSinBoton;
    };
    // Where Esc and close do nothing, the named button decides: Yes/No answers Yes even with No as
    // default, so neither key nor close fell back on the default. Where they work, the button
    // named in the row is not reached, and the answer is Cancel, or OK for a lone OK.
    const Caso casos[] = {
        {"Sí/No", Dialogos::vbYesNo | Dialogos::vbQuestion, "Sí", Dialogos::vbYes, false},
        {"Sí/No, No por defecto", Dialogos::vbYesNo | Dialogos::vbDefaultButton2, "Sí", Dialogos::vbYes, false},
        {"Sí/No/Cancelar", Dialogos::vbYesNoCancel, "Sí", Dialogos::vbCancel, true},
        {"Aceptar/Cancelar", Dialogos::vbOKCancel, "Aceptar", Dialogos::vbCancel, true},
        {"Aceptar", Dialogos::vbOKOnly | Dialogos::vbInformation, "Aceptar", Dialogos::vbOK, true},
        {"Anular/Reintentar/Omitir", Dialogos::vbAbortRetryIgnore | Dialogos::vbDefaultButton3, "Omitir",
         Dialogos::vbIgnore, false},
    };
    Dialogos::QtDialogService real;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        bool cerradaSinBoton = false;
        bool vista = false;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja || vista)
                return;
            // Marks the box as taken, so that later ticks do not queue the same keys again. It
            // also proves afterwards that a box was met at all.
            vista = true;
            QMetaObject::invokeMethod(
                caja,
                [&c, &cerradaSinBoton, caja = QPointer<QMessageBox>(caja)] {
                    // Keys go to the widget with the focus, as from a keyboard, or to the box
                    // itself when none has it.
                    QWidget* foco = caja->focusWidget() ? caja->focusWidget() : caja.data();
                    QTest::keyClick(foco, Qt::Key_Escape);
                    // Looked at again after each step, because Esc may already have closed the box
                    // and the pointer may have become null.
                    if (caja && caja->isVisible())
                        caja->close();
                    if (!caja || !caja->isVisible()) {
                        cerradaSinBoton = true;
                        return;
                    }
                    for (QAbstractButton* b : caja->buttons())
                        if (b->text() == QString::fromUtf8(c.boton)) {
                            QTest::mouseClick(b, Qt::LeftButton);
                            return;
                        }
                    ADD_FAILURE() << "no button " << c.boton;
                    // Ends the box so that `MsgBox` returns; the failure is recorded, and the run
                    // does not hang.
                    caja->done(0);
                },
                Qt::QueuedConnection);
        });
        vigia.start(10);
        const int r = real.MsgBox(Dialogos::mensajeDesdeEstilo(QStringLiteral("¿Desea continuar?"), c.estilo, {}));
        vigia.stop();
        EXPECT_TRUE(vista);
        EXPECT_EQ(r, c.respuesta);
        EXPECT_EQ(cerradaSinBoton, c.cerradaSinBoton);
    }
}

// The buttons stand in the box's own order, left to right, whatever order
// the desktop gives dialog buttons (here a desktop that puts the
// affirmative button last).
TEST(DialogoReal, LosBotonesDeLaCajaVanEnSuOrdenEnCualquierEscritorio)
{
    // The style sheet belongs to the whole application, so the old one is kept here and put back
    // at the end for the tests that follow.
    const QString hoja = qApp->styleSheet();
    qApp->setStyleSheet(QStringLiteral("QDialogButtonBox { button-layout: 3; }"));
    struct Caso {
        int estilo;
        QStringList botones;
    };
    const Caso casos[] = {
        {Dialogos::vbYesNo, {QStringLiteral("Sí"), QStringLiteral("No")}},
        {Dialogos::vbYesNoCancel, {QStringLiteral("Sí"), QStringLiteral("No"), QStringLiteral("Cancelar")}},
        {Dialogos::vbOKCancel, {QStringLiteral("Aceptar"), QStringLiteral("Cancelar")}},
        {Dialogos::vbRetryCancel, {QStringLiteral("Reintentar"), QStringLiteral("Cancelar")}},
        {Dialogos::vbAbortRetryIgnore, {QStringLiteral("Anular"), QStringLiteral("Reintentar"), QStringLiteral("Omitir")}},
    };
    Dialogos::QtDialogService real;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.botones.join(u'/').toStdString());
        QStringList vistos;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The list of captions doubles as the sign that this box has been read.
            if (!caja || !vistos.isEmpty())
                return;
            QList<QAbstractButton*> botones = caja->buttons();
            // Sorted by place on the screen, because the order in which `buttons()` lists them
            // need not be the order in which they are seen.
            std::sort(botones.begin(), botones.end(), [](QAbstractButton* a, QAbstractButton* b) {
                return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
            });
            for (QAbstractButton* b : botones)
                vistos << b->text();
            // Ends the box through its rightmost button, since a Yes/No box does not close on Esc.
            // Queued, so that the timer handler is finished before the box goes away.
            QMetaObject::invokeMethod(
                caja,
                [b = QPointer<QAbstractButton>(botones.last())] {
                    if (b)
                        b->click();
                },
                Qt::QueuedConnection);
        });
        vigia.start(10);
        real.MsgBox(Dialogos::mensajeDesdeEstilo(QStringLiteral("¿Desea continuar?"), c.estilo, {}));
        vigia.stop();
        EXPECT_EQ(vistos.join(u' ').toStdString(), c.botones.join(u' ').toStdString());
    }
    // The input box alike: Aceptar, then Cancelar.
    QStringList vistos;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!d || !vistos.isEmpty())
            return;
        // An input dialog has no list of its buttons to ask for, so they are looked up among its
        // children.
        QList<QPushButton*> botones = d->findChildren<QPushButton*>();
        std::sort(botones.begin(), botones.end(), [](QPushButton* a, QPushButton* b) {
            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        });
        for (QPushButton* b : botones)
            vistos << b->text();
        // Rejecting is the Cancel of this dialog, which is why `InputBox` is expected to give
        // nothing back.
        QMetaObject::invokeMethod(d, &QDialog::reject, Qt::QueuedConnection);
    });
    vigia.start(10);
    EXPECT_FALSE(real.InputBox(QStringLiteral("Escriba el nombre del nuevo tema."), QStringLiteral("Adicionar"), {}));
    vigia.stop();
    EXPECT_EQ(vistos.join(u' ').toStdString(), "Aceptar Cancelar");
    qApp->setStyleSheet(hoja);
}

TEST(Ayudantes, CombosFillSelectAndReadItemData)
{
    QComboBox combo;
    // Names that plain character codes would put in another order: Nube, Zafiro, Áurea, Ñandú. In
    // Spanish the accent does not move Á away from A, and Ñ comes right after N.
    basFunciones::FilasLista filas{{3, "Zafiro"}, {1, QString::fromUtf8("Ñandú")}, {2, QString::fromUtf8("Áurea")},
                                   {4, "Nube"}};
    basFunciones::ordenarFilasEspanol(filas);
    QStringList orden;
    for (const auto& f : filas)
        orden << f.second;
    EXPECT_EQ(orden, (QStringList{QString::fromUtf8("Áurea"), "Nube", QString::fromUtf8("Ñandú"), "Zafiro"}));

    basFunciones::CargarComboFilas(&combo, filas, true);
    // Four rows and one more entry, which the last argument asks for. Nothing is selected after
    // loading.
    EXPECT_EQ(combo.count(), 5);
    EXPECT_EQ(combo.currentIndex(), -1);
    // With nothing selected the id reads as 0, so 0 cannot serve as the id of a real row.
    EXPECT_EQ(basFunciones::fncGetItemData(&combo), 0);
    basFunciones::SeleccionarComboPorId(&combo, 1);
    EXPECT_EQ(combo.currentText(), QString::fromUtf8("Ñandú"));
    // The two ways to select differ on a miss: an unknown id clears the selection, while an
    // unknown text, further down, leaves the former one. The text is matched without regard to
    // case, Ñ included.
    basFunciones::SeleccionarComboPorId(&combo, 99);
    EXPECT_EQ(combo.currentIndex(), -1);
    basFunciones::fncSelLista(&combo, QString::fromUtf8("ÑANDÚ"));
    EXPECT_EQ(basFunciones::fncGetItemData(&combo), 1);
    basFunciones::fncSelLista(&combo, "nadie");
    EXPECT_EQ(basFunciones::fncGetItemData(&combo), 1);
}

TEST(Ayudantes, CheckedListsGiveTheirIdsAndTexts)
{
    QListWidget lista;
    basFunciones::CargarListaFilas(&lista, {{7, "O'Brien"}, {8, "Lola"}, {9, "Pepa"}}, false, true);
    EXPECT_EQ(basFunciones::ObtenerListaIdsSeleccionados(&lista, true), "");
    // Nothing ticked gives a list holding a single 0, not an empty list, so callers cannot rely on
    // `isEmpty()`.
    EXPECT_EQ(basFunciones::ObtenerArregloIdsSeleccionados(&lista), (QList<qint64>{0}));
    // Ticked as 9 and then 7, but read back as "7, 9": the results follow the rows, not the order
    // of ticking.
    basFunciones::SeleccionarListaPorId(&lista, 9);
    basFunciones::SeleccionarListaPorId(&lista, 7);
    EXPECT_EQ(basFunciones::ObtenerListaIdsSeleccionados(&lista, true), "7, 9");
    // The texts come quoted for use in SQL, with an inner quote doubled: O'Brien becomes
    // 'O''Brien'.
    EXPECT_EQ(basFunciones::ObtenerListaIdsSeleccionados(&lista, false), "'O''Brien', 'Pepa'");
    EXPECT_EQ(basFunciones::ObtenerItemDataPrimerSeleccionado(&lista), 7);
    // The argument is a row, not an id: row 1 holds id 8. It was not ticked before and ends up as
    // the one ticked, so the call also ticks the row it keeps.
    basFunciones::DeseleccionarOtrosItemsLista(&lista, 1);
    EXPECT_EQ(basFunciones::ObtenerArregloIdsSeleccionados(&lista), (QList<qint64>{8}));
}

TEST(Ayudantes, ListViewsAndTreesKeepKeysTicksAndNodes)
{
    QTreeWidget vista;
    basFunciones::CargarListViewFilas(&vista, {{"k12", "Potrero Norte", {}, true, QColor(Qt::red)},
                                               {"k7", "Potrero Sur", {}, false, {}}},
                                      false, true);
    ASSERT_EQ(vista.topLevelItemCount(), 2);
    EXPECT_EQ(basFunciones::claveItem(vista.topLevelItem(0)), "k12");
    // The item text is not just the text given: it ends in two spaces and the name, so code that
    // compares it must allow for what stands in front.
    EXPECT_TRUE(vista.topLevelItem(0)->text(0).endsWith("  Potrero Norte"));
    EXPECT_EQ(vista.topLevelItem(0)->foreground(0).color(), QColor(Qt::red));
    EXPECT_EQ(basFunciones::ObtenerItemsMarcadosListView(&vista).size(), 1);
    basFunciones::MarcarTodosItemsListView(&vista, true);
    EXPECT_EQ(basFunciones::ObtenerItemsMarcadosListView(&vista).size(), 2);

    QTreeWidget arbol;
    QTreeWidgetItem* raiz = basFunciones::AgregarNodo(&arbol, nullptr, "k001", "Finca");
    basFunciones::AgregarNodo(&arbol, raiz, "k012", "Lote 12");
    // The number is matched with the digits of the key, leading zeros aside: 12 finds "k012". When
    // no node fits, as with 5, the answer is false and the current node stays.
    EXPECT_TRUE(basFunciones::fncSetTreeViewSelectedNode(&arbol, 12));
    EXPECT_EQ(arbol.currentItem()->text(0), "Lote 12");
    EXPECT_FALSE(basFunciones::fncSetTreeViewSelectedNode(&arbol, 5));
    EXPECT_EQ(arbol.currentItem()->text(0), "Lote 12");
}

TEST(Ayudantes, PageDataIsReadAndWrittenByTag)
{
    // The tag decides what is read: the value of an input, the text of a span or label, and an
    // empty string for a div. An id that is not there reads as empty too, so the two cases look
    // alike to the caller.
    auto doc = MemoryHTMLDocument::desdeTexto(
        "<input id='txtPeso' value='12'><span id='spnTotal'>3</span><label id='lblA'>Hola</label>"
        "<div id='divX'>x</div>");
    HTMLDocumentPtr d = doc;
    EXPECT_EQ(basFunciones::LeerDatoHTML(d, "txtPeso"), "12");
    EXPECT_EQ(basFunciones::LeerDatoHTML(d, "spnTotal"), "3");
    EXPECT_EQ(basFunciones::LeerDatoHTML(d, "lblA"), "Hola");
    EXPECT_EQ(basFunciones::LeerDatoHTML(d, "divX"), "");
    EXPECT_EQ(basFunciones::LeerDatoHTML(d, "falta"), "");
    basFunciones::AsignarDatoHTML(d, "spnTotal", "<b>9</b>");
    basFunciones::AsignarDatoHTML(d, "txtPeso", "15");
    // Writing to an id that is not in the page does nothing and raises no error.
    basFunciones::AsignarDatoHTML(d, "falta", "1");
    // Text written to a span is escaped, so markup in the data shows as characters and does not
    // become elements.
    EXPECT_EQ(doc->getElementById("spnTotal")->innerHTML(), "&lt;b&gt;9&lt;/b&gt;");
    EXPECT_EQ(doc->getElementById("txtPeso")->value(), "15");
}

TEST(Ayudantes, DatePickerCanBeEmpty)
{
    // The clock is fixed just while the picker is built, since that is when it takes its starting
    // date, and is freed at once so that other tests see the real time.
    Reloj::Fijar(QDateTime(QDate(2021, 6, 9), QTime(12, 0)));
    SelectorFecha fecha;
    Reloj::Liberar();
    EXPECT_EQ(fecha.Value().toDate(), QDate(2021, 6, 9));  // starts on the program's today
    int cambios = 0;
    QObject::connect(&fecha, &SelectorFecha::Change, [&] { ++cambios; });
    fecha.setValue(QDate(2024, 2, 29));
    EXPECT_EQ(fecha.Value().toDate(), QDate(2024, 2, 29));
    fecha.setValue(QVariant());
    EXPECT_TRUE(fecha.vacio());
    EXPECT_FALSE(fecha.Value().isValid());
    fecha.setValue("2023-12-31");
    EXPECT_EQ(fecha.Value().toDate(), QDate(2023, 12, 31));
    // At least one signal for each of the three values set, emptying included; more are allowed,
    // so listeners must bear repeated calls.
    EXPECT_GE(cambios, 3);
    fecha.setPermiteVacio(false);
    fecha.setValue(QVariant());
    // Once empty is not permitted, an empty value is ignored and the former date stays.
    EXPECT_EQ(fecha.Value().toDate(), QDate(2023, 12, 31));
}

TEST(Ayudantes, ActiveTextBoxGetsItsDateRewrittenAndAllOfItSelected)
{
    QWidget ventana;
    auto* caja = new QLineEdit(&ventana);
    auto* combo = new QComboBox(&ventana);
    combo->setEditable(true);
    auto* boton = new QPushButton(QStringLiteral("Aceptar"), &ventana);
    ventana.show();
    ventana.activateWindow();
    // The function finds its control through the keyboard focus, which a widget has only in an
    // active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));

    struct Caso {
        // The focused widget and the one holding the text are named apart, because an editable
        // combo keeps its text in an inner line edit.
        QWidget* foco;
        QLineEdit* texto;
        const char* entrada;
        // When false the text stays as typed but is still selected whole. When true, dates read
        // day first: "5/3/2024" and "2024-03-05" both become 05/03/2024, the fifth of March, and
        // "Rosa 12", being no date, is left alone.
        bool normalizar;
        const char* salida;
    } casos[] = {
        {caja, caja, "5/3/2024", true, "05/03/2024"},
        {caja, caja, "5/3/2024", false, "5/3/2024"},
        {caja, caja, "31/12/1975", true, "31/12/1975"},
        {caja, caja, "Rosa 12", true, "Rosa 12"},
        {combo, combo->lineEdit(), "2024-03-05", true, "05/03/2024"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        c.foco->setFocus();
        c.texto->setText(QString::fromUtf8(c.entrada));
        // Cleared first, so that the selection found afterwards can come from the call alone.
        c.texto->deselect();
        ASSERT_TRUE(c.foco->hasFocus());
        bool pendiente = true;
        // Queued, so it runs when events are processed, and nothing but the call below does that
        // before the check. Callers must therefore expect other handlers to run inside that call.
        QMetaObject::invokeMethod(&ventana, [&] { pendiente = false; }, Qt::QueuedConnection);
        basDatos::NormalizarFechaControlActivo(c.normalizar);
        EXPECT_EQ(c.texto->text(), QString::fromUtf8(c.salida));
        EXPECT_EQ(c.texto->selectedText(), QString::fromUtf8(c.salida));
        EXPECT_FALSE(pendiente);  // pending events ran
    }

    // A control that holds no text is passed over.
    caja->setText(QStringLiteral("5/3/2024"));
    boton->setFocus();
    basDatos::NormalizarFechaControlActivo(true);
    EXPECT_EQ(caja->text(), QStringLiteral("5/3/2024"));
}

TEST(Ayudantes, ControlsStackInTabOrderWithTheirLabelsAndTheButtonsBelow)
{
    using basFunciones::twipsAPixeles;
    QWidget ventana;
    // Makes a control at a spot that no placed row uses, so that one left where it was can be told
    // apart. The label is tied to it by name through the "Tag" property, and the order comes from
    // "TabIndex".
    auto control = [&](const char* nombre, int tabIndex, int altoTwips, bool conEtiqueta) {
        auto* w = new QLineEdit(&ventana);
        w->setObjectName(QString::fromLatin1(nombre));
        w->setProperty("TabIndex", tabIndex);
        w->setFixedHeight(twipsAPixeles(altoTwips));
        w->move(300, 5);
        if (conEtiqueta) {
            auto* l = new QLabel(&ventana);
            l->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(nombre));
            l->move(10, 5);
            w->setProperty("Tag", l->objectName());
        }
        return w;
    };
    QWidget* fecha = control("dpFecha", 0, 285, true);
    QWidget* cuenta = control("cboCuenta", 1, 285, true);
    QWidget* notas = control("txtNotas", 2, 600, true);
    QWidget* toro = control("cboToro", 3, 285, false);
    QWidget* fuera = control("cboFuera", 4, 285, true);
    auto* aceptar = new QPushButton(&ventana);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    auto* cancelar = new QPushButton(&ventana);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cancelar->move(120, 5);
    // Hides the label along with the control, so the pair must drop out of the stack together.
    basFunciones::fnOcultarControlEtiqueta(cuenta);

    // Starts at 700 twips and places the controls up to tab index 3, so index 4 is left out.
    basFunciones::PosicionarControles(&ventana, 700, 3);

    auto top = [&](const QString& nombre) { return ventana.findChild<QWidget*>(nombre)->y(); };
    EXPECT_EQ(fecha->pos(), QPoint(300, twipsAPixeles(700)));
    EXPECT_EQ(top("lbldpFecha"), twipsAPixeles(700));
    EXPECT_EQ(cuenta->y(), 5);  // hidden: not placed and takes no room
    EXPECT_EQ(top("lblcboCuenta"), 5);
    // The first row takes 360 twips, so this one stands at 700 + 360 = 1060 with the hidden one
    // skipped. Being 600 tall it takes 720, which puts the next at 1780.
    EXPECT_EQ(notas->y(), twipsAPixeles(1060));
    EXPECT_EQ(top("lbltxtNotas"), twipsAPixeles(1060));
    EXPECT_EQ(toro->y(), twipsAPixeles(1780));  // 720 after the tall one
    EXPECT_EQ(fuera->y(), 5);                   // past the last tab index
    // One more row of 360 below 1780. The buttons share this line and keep their own x, and the
    // window ends 1000 twips lower, at 3140.
    EXPECT_EQ(aceptar->y(), twipsAPixeles(2140));
    EXPECT_EQ(cancelar->pos(), QPoint(120, twipsAPixeles(2140)));
    EXPECT_EQ(ventana.height(), twipsAPixeles(3140));
}

TEST(Ayudantes, DropTargetTakesTextWhereItIsWelcome)
{
    QTreeWidget destino;
    QStringList soltados;
    // The first function judges a text and the second receives it. A drop asks the first again, so
    // "Z1" is refused without the second being run.
    DestinoArrastreTexto d(
        &destino,
        [](const QString& t, const QPoint&) { return t.startsWith("A") ? Qt::MoveAction : Qt::IgnoreAction; },
        [&](const QString& t, const QPoint&, Qt::DropAction) { soltados << t; });
    // Drops are enabled on the viewport, because in a scrolling view that is the widget under the
    // mouse.
    EXPECT_TRUE(destino.viewport()->acceptDrops());
    EXPECT_EQ(d.evaluar("A000000001234", QPoint(10, 10)), Qt::MoveAction);
    EXPECT_EQ(d.evaluar("", QPoint(10, 10)), Qt::IgnoreAction);
    EXPECT_TRUE(d.soltar("A000000001234", QPoint(10, 10)));
    EXPECT_FALSE(d.soltar("Z1", QPoint(10, 10)));
    EXPECT_EQ(soltados, QStringList{"A000000001234"});
}

}  // namespace
