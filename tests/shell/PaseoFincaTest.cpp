// Walk: a farmer starts the program and creates a farm from the
// application menu, typing its name into the save dialog.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/TestEnv.h"

#include "core/AppPaths.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/ui/ServicioImpresion.h"
#include "core/ui/WindowManager.h"
#include "shell/AperturaFinca.h"
#include "shell/CommandDispatcher.h"
#include "shell/Ribbon.h"
#include "shell/frmPrincipal.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/frmInforme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

#include <QComboBox>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <set>

namespace {

TEST(PaseoFinca, CrearFincaDesdeElMenu)
{
    paseo::Paseo p;
    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("Los Almendros.fin"));
    p.crearFinca(ruta);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(QFile::exists(ruta));
    EXPECT_TRUE(p.principal().windowTitle().startsWith(QStringLiteral("Los Almendros - Veskarol")))
        << p.principal().windowTitle().toStdString();
    EXPECT_TRUE(fincaprueba::abrir(ruta)->hasTable(QStringLiteral("Animales")));
}

// "Crear Granja" through the program's real save dialog: a name typed
// without extension makes that very file; over a farm that exists the one
// question is the program's own, after the open farm's closing question.
TEST(PaseoFinca, CrearGranjaUsaElNombreComoSeEscribeYPreguntaUnaVez)
{
    paseo::Paseo p;
    const QString carpeta = testenv::newTempDir();
    const QString ruta = carpeta + QStringLiteral("/Granja Sur");
    p.crearFinca(ruta);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(QFile::exists(ruta));
    EXPECT_FALSE(QFile::exists(ruta + QStringLiteral(".fin")));
    EXPECT_TRUE(p.principal().windowTitle().startsWith(QStringLiteral("Granja Sur - Veskarol")))
        << p.principal().windowTitle().toStdString();

    p.olvidarMensajes();
    // The hourglass over the main window from before the dialog to the end.
    Qt::CursorShape puntero = Qt::ArrowCursor;
    p.alAparecer(QStringLiteral("open dialog over the farm that exists"), [ruta, &p, &puntero](QWidget* w) {
        puntero = p.principal().cursor().shape();
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(d->fileMode(), QFileDialog::AnyFile);
        paseo::Paseo::escribir(ruta);
        paseo::Paseo::tecla(Qt::Key_Return);
    });
    p.responder(QStringLiteral("Está seguro de que desea cerrar la finca actual ?"));
    p.responder(QStringLiteral(" ya existe"), QStringLiteral("Sí"));
    p.pulsar(402);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(paseo::Paseo::esperar([] { return FarmHandles::isFarmOpen(); }));
    ASSERT_EQ(p.mensajes().size(), 2) << p.mensajes().join(u'|').toStdString();
    EXPECT_TRUE(p.mensajes()[1].startsWith(QStringLiteral("La granja ") + QDir::toNativeSeparators(ruta) + QStringLiteral(" ya existe")))
        << p.mensajes()[1].toStdString();
    EXPECT_EQ(puntero, Qt::WaitCursor);
    EXPECT_EQ(p.principal().cursor().shape(), Qt::ArrowCursor);
}

// The error log exported through the real save dialog: a name typed
// without extension is the file written, and a file that exists gets one
// question, the program's own.
TEST(PaseoFinca, ElRegistroDeErroresSeExportaConElNombreEscritoYUnaPregunta)
{
    paseo::Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Errores.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    const QString archivo = testenv::newTempDir() + QStringLiteral("/errores");
    QFile viejo(archivo);
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("viejo");
    viejo.close();

    p.olvidarMensajes();
    p.responder(QStringLiteral("Por favor indique el nombre del archivo al que desea exportar"));
    p.alAparecer(QStringLiteral("save dialog for the log"), [archivo](QWidget* w) {
        ASSERT_NE(qobject_cast<QFileDialog*>(w), nullptr) << w->metaObject()->className();
        paseo::Paseo::escribir(archivo);
        paseo::Paseo::tecla(Qt::Key_Return);
    });
    p.responder(QStringLiteral("El archivo que usted ha seleccionado ya existe."), QStringLiteral("Sí"));
    p.responder(QStringLiteral("Se exportaron "));
    // Reached by its key: it has no ribbon entry.
    paseo::Paseo::tecla(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(p.mensajes().size(), 3) << p.mensajes().join(u'|').toStdString();
    EXPECT_FALSE(QFile::exists(archivo + QStringLiteral(".txt")));
    ASSERT_TRUE(viejo.open(QIODevice::ReadOnly));
    EXPECT_NE(viejo.readAll(), QByteArray("viejo"));
}

// The folder a farm file dialog shows, checked; then the farm's name is
// typed (a bare name lands in that folder) and Return pressed.
// With `titulo`, the dialog's title and the first entry of its type list,
// as the farmer reads them, are checked too.
std::function<void(QWidget*)> enCarpeta(const QString& carpeta, const QString& escrito, const QString& titulo = {},
                                        const QString& tipo = {})
{
    return [carpeta, escrito, titulo, tipo](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        if (!titulo.isEmpty()) {
            EXPECT_EQ(d->windowTitle(), titulo);
            auto* tipos = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(tipos, nullptr);
            EXPECT_EQ(tipos->itemText(0), tipo);
        }
        EXPECT_EQ(QDir(d->directory()).canonicalPath().toStdString(), QDir(carpeta).canonicalPath().toStdString())
            << d->windowTitle().toStdString();
        if (escrito.isEmpty()) {
            paseo::Paseo::tecla(Qt::Key_Escape);
            return;
        }
        paseo::Paseo::escribir(escrito);
        paseo::Paseo::tecla(Qt::Key_Return);
    };
}

// A new user's farm dialogs open in his documents folder, where a file
// manager shows what he saves, never in the hidden program folder; once a
// farm is made or opened, in that farm's folder, start after start.
TEST(PaseoFinca, LosDialogosDeGranjaAbrenEnDocumentosYLuegoDondeQuedoLaGranja)
{
    // A new user's home and program folder, given back to the other walks
    // afterwards.
    struct Casa {
        const QByteArray antes = qgetenv("HOME");
        const QByteArray programaAntes = qgetenv("VESKAROL_HOME");
        const QString nueva = testenv::newTempDir();
        Casa()
        {
            qputenv("HOME", nueva.toUtf8());
            qputenv("VESKAROL_HOME", (nueva + QStringLiteral("/.local/share/veskarol")).toUtf8());
        }
        ~Casa()
        {
            qputenv("HOME", antes);
            qputenv("VESKAROL_HOME", programaAntes);
        }
    } casaNueva;
    const QString& casa = casaNueva.nueva;
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documentos.startsWith(casa)) << documentos.toStdString();
    ASSERT_TRUE(QDir().mkpath(documentos));
    const QString otra = testenv::newTempDir();
    {
        paseo::Paseo p;
        p.alAparecer(QStringLiteral("Crear Granja en documentos"), enCarpeta(documentos, QStringLiteral("Primera.fin"),
                                                                         QStringLiteral("Crear nueva granja en Veskarol"),
                                                                         QStringLiteral("Archivos de granja Veskarol")));
        p.pulsar(402);
        ASSERT_TRUE(p.esperarRespuestas());
        ASSERT_TRUE(paseo::Paseo::esperar([] { return FarmHandles::isFarmOpen(); }));
        EXPECT_TRUE(QFile::exists(documentos + QStringLiteral("/Primera.fin")));

        // The next one opens where that farm is; a farm made elsewhere moves it.
        p.alAparecer(QStringLiteral("Crear Granja junto a la primera"),
                     enCarpeta(documentos, otra + QStringLiteral("/Segunda.fin")));
        p.responder(QStringLiteral("Está seguro de que desea cerrar la finca actual ?"));
        p.pulsar(402);
        ASSERT_TRUE(p.esperarRespuestas());
        ASSERT_TRUE(paseo::Paseo::esperar([] { return FarmHandles::isFarmOpen(); }));
        EXPECT_TRUE(QFile::exists(otra + QStringLiteral("/Segunda.fin")));
        // Open gives the dialog no title of its own.
        p.alAparecer(QStringLiteral("Abrir Granja junto a la segunda"), enCarpeta(otra, QString(), QStringLiteral("Abrir"),
                                                                                QStringLiteral("Archivos de granja Veskarol")));
        p.pulsar(400);
        ASSERT_TRUE(p.esperarRespuestas());
    }
    {
        paseo::Paseo p;
        p.alAparecer(QStringLiteral("Abrir Granja en el arranque siguiente"), enCarpeta(otra, QString()));
        p.pulsar(400);
        ASSERT_TRUE(p.esperarRespuestas());
    }
}

// "Guardar como... (reportes)" over a page and the error log's export open
// where the farmer keeps his files, the folder of the farm he made, as the
// farm dialogs do: never the hidden folder above the program folder.
TEST(PaseoFinca, GuardarComoYElRegistroDeErroresAbrenDondeQuedoLaGranja)
{
    const QString carpeta = testenv::newTempDir();
    paseo::Paseo p;
    p.crearFinca(carpeta + QStringLiteral("/Guardar.fin"));
    ASSERT_TRUE(p.esperarRespuestas());
    const QString oculta = QDir(AperturaFinca::NivelAnterior(AppPaths::programFolder())).canonicalPath();
    ASSERT_NE(QDir(carpeta).canonicalPath(), oculta);

    p.pulsar(CommandDispatcher::kIdPantallaInicial);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(paseo::Paseo::esperar([&p] {
        QMdiSubWindow* activa = p.principal().mdiArea()->activeSubWindow();
        return activa && activa->widget() == p.principal().paginaInicio();
    }));
    p.alAparecer(QStringLiteral("Guardar como de la página"), enCarpeta(carpeta, QString()));
    p.pulsar(403);
    ASSERT_TRUE(p.esperarRespuestas());

    p.responder(QStringLiteral("Por favor indique el nombre del archivo al que desea exportar"));
    p.alAparecer(QStringLiteral("exportar el registro de errores"),
                 enCarpeta(carpeta, QString(), QStringLiteral("Guardar como"),
                           QStringLiteral("Archivo de registro de errores (*.txt)")));
    p.principal().mnuHeRegistroErrores_Click();
    ASSERT_TRUE(p.esperarRespuestas());
}

// Archivo → Salir with a farm open asks to close the farm, as the window's X
// does, and on Aceptar closes the farm and ends the program: with the mouse
// (a click on Salir and on Aceptar) and with the keys (Salir reached from
// the bottom of the menu, both taken with Return).
TEST(PaseoFinca, SalirConUnaGranjaAbiertaCierraLaGranjaYTerminaElPrograma)
{
    const QString pregunta = QStringLiteral("Está seguro de que desea cerrar la finca actual ?");
    for (const bool teclas : {false, true}) {
        SCOPED_TRACE(teclas ? "teclas" : "ratón");
        paseo::Paseo p;
        p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Salir.fin")));
        ASSERT_TRUE(p.esperarRespuestas());
        ASSERT_TRUE(WindowManager::instancia().estaCargada(QStringLiteral("frmPotreros")));
        if (!teclas) {
            p.responder(pregunta);
            p.pulsar(412);
        } else {
            p.alAparecer(QStringLiteral("menú de la aplicación → ↑ Intro"), [](QWidget* w) {
                auto* menu = qobject_cast<QMenu*>(w);
                ASSERT_NE(menu, nullptr) << w->metaObject()->className();
                QTest::keyClick(menu, Qt::Key_Up);
                ASSERT_NE(menu->activeAction(), nullptr);
                EXPECT_EQ(menu->activeAction()->text(), QStringLiteral("Salir"));
                QTest::keyClick(menu, Qt::Key_Return);
            });
            p.alAparecer(QStringLiteral("pregunta → Intro"), [pregunta](QWidget* w) {
                EXPECT_TRUE(paseo::textoDe(w).contains(pregunta)) << paseo::textoDe(w).toStdString();
                paseo::Paseo::tecla(Qt::Key_Return);
            });
            paseo::Paseo::clic(p.principal().ribbon()->botonAplicacion());
        }
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_TRUE(paseo::Paseo::esperar([&p] { return p.principal().isHidden(); }))
            << "la ventana principal sigue abierta";
        EXPECT_FALSE(FarmHandles::isFarmOpen());
        EXPECT_TRUE(WindowManager::instancia().cargadas().isEmpty());
        // Nothing is left on the screen to keep the program running.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible() && w->isWindow() && w->windowType() == Qt::Window)
                << w->metaObject()->className() << " \"" << w->windowTitle().toStdString() << "\"";
    }
}

void mostrarPestana(Ribbon& ribbon, RibbonTab* tab)
{
    QTabBar* barra = ribbon.pestanas()->tabBar();
    for (int i = 0; i < barra->count(); ++i)
        if (barra->tabText(i) == tab->caption())
            QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
}

// Every split button of the tabs: a click on its button part runs its own
// id, which runs nothing (no list, no box, no window); its arrow opens the
// list. The list entries with nothing behind them run nothing either.
TEST(PaseoFinca, CadaBotonConListaCorreSuIdYSuFlechaAbreLaLista)
{
    const int kConLista[] = {555, 197, 802, 807, 901, 932, 915, 1001, 1005, 1101, 1105, 1201, 1205,
                             1306, 1309, 1313, 1317, 1319, 1325, 1327, 1338, 1401, 1414, 947, 1451};
    const int kSinAccion[] = {934, 948, 949, 1412};
    paseo::Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Cinta.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    Ribbon& ribbon = *p.principal().ribbon();

    // The table names every such button of the tabs, and only those.
    std::set<int> enCinta;
    for (RibbonTab* tab : ribbon.tabs())
        for (RibbonGrupo* g : tab->grupos())
            for (RibbonControl* c : g->controles())
                if (c->menu())
                    enCinta.insert(c->id());
    EXPECT_EQ(enCinta, std::set<int>(std::begin(kConLista), std::end(kConLista)));

    for (int id : kConLista) {
        SCOPED_TRACE(id);
        RibbonControl* c = ribbon.control(id);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->usable());
        QToolButton* boton = c->boton();
        mostrarPestana(ribbon, c->grupo()->tab());
        ASSERT_TRUE(paseo::Paseo::esperar([boton] { return boton->isVisible(); }));
        p.olvidarMensajes();
        QTest::mouseClick(boton, Qt::LeftButton, {}, paseo::parteDeBoton(boton, true));
        paseo::Paseo::asentar();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the button part opened a list";
        EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'|').toStdString();
        EXPECT_EQ(p.principal().dispatcher()->ultimoResultado(), CommandDispatcher::Resultado::Ejecutado);

        QMenu* abierto = nullptr;
        p.alAparecer(QStringLiteral("lista de %1").arg(c->caption()), [&abierto](QWidget* w) {
            abierto = qobject_cast<QMenu*>(w);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QTest::mouseClick(boton, Qt::LeftButton, {}, paseo::parteDeBoton(boton, false));
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_EQ(abierto, c->menu());
        paseo::Paseo::asentar();
    }
    for (int id : kSinAccion) {
        SCOPED_TRACE(id);
        p.olvidarMensajes();
        p.pulsar(id);
        EXPECT_TRUE(p.esperarRespuestas());
        paseo::Paseo::asentar();
        EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'|').toStdString();
        EXPECT_EQ(p.principal().dispatcher()->ultimoResultado(), CommandDispatcher::Resultado::Ejecutado);
    }
}

// The start page, brought to the front from "Ventanas" after animals were
// entered, is the window shown at start as it was: opening a farm and
// coming to the front make no page; it is the gauges page.
TEST(PaseoFinca, LaPaginaDeInicioNoSeRehaceAlVolverAlFrente)
{
    paseo::Paseo p;
    QPointer<frmInforme> alArrancar = p.principal().paginaInicio();
    ASSERT_NE(alArrancar, nullptr);
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Inicio.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    paseo::Paseo::asentar();
    EXPECT_EQ(p.principal().paginaInicio(), alArrancar.data());
    for (int id : {1, 2, 3})
        fincaprueba::conexion().execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, "
                                                       "Nacimiento, FechaIngresoGranja) VALUES (?, ?, -1, -1, 0, '2022-01-10', '2023-01-10')"),
                                        {id, QStringLiteral("Oveja %1").arg(id)});

    auto* boton = p.principal().findChild<QToolButton*>(QStringLiteral("botonVentanas"));
    ASSERT_NE(boton, nullptr);
    p.alAparecer(QStringLiteral("menu Ventanas"), [](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("Inicio")) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        ADD_FAILURE() << "no Inicio in the list";
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    paseo::Paseo::clic(boton);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(paseo::Paseo::esperar([&] {
        return alArrancar && p.principal().mdiArea()->activeSubWindow() == WindowManager::marco(alArrancar);
    }));
    paseo::Paseo::asentar();
    EXPECT_EQ(p.principal().paginaInicio(), alArrancar.data());
    ASSERT_TRUE(alArrancar);
    alArrancar->webInforme->esperarCarga();
    EXPECT_TRUE(alArrancar->webInforme->LocationURL().endsWith(QStringLiteral("/VeskarolGauges.html")))
        << alArrancar->webInforme->LocationURL().toStdString();
}

TEST(PaseoFinca, GuardarComoSobreUnaVentanaSinPaginaLaImprime)
{
    paseo::Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("GuardarComo.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    p.pulsar(902);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(paseo::Paseo::esperar([&p] {
        QMdiSubWindow* activa = p.principal().mdiArea()->activeSubWindow();
        return activa && activa->widget() && activa->widget()->findChildren<WebBrowser*>().isEmpty();
    }));

    const QString dir = testenv::newTempDir();
    const struct {
        const char* archivo;
        bool aceptar;
    } casos[] = {{"cancelado.pdf", false}, {"impreso.pdf", true}};
    for (const auto& caso : casos) {
        const QString pdf = dir + u'/' + QString::fromLatin1(caso.archivo);
        Impresion::ServicioImpresionArchivo impresora(pdf, caso.aceptar);
        Impresion::instalar(&impresora);
        // The command itself: the application menu's item does not come back
        // from a click while the entry window is active offscreen.
        p.principal().GuardarReporteComo();
        Impresion::instalar(nullptr);
        EXPECT_EQ(impresora.vecesPreguntado(), 1) << caso.archivo;
        EXPECT_EQ(QFile::exists(pdf), caso.aceptar) << caso.archivo;
    }
}

// A window holding two pages saves the later one in its control order.
TEST(PaseoFinca, GuardarComoGuardaLaUltimaPaginaDeLaVentana)
{
    paseo::Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("GuardarComoDos.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    const QString dir = testenv::newTempDir();
    auto* ventana = new QWidget;
    ventana->setWindowTitle(QStringLiteral("Dos páginas"));
    for (const char* nombre : {"webUno", "webDos"}) {
        const QString archivo = dir + u'/' + QString::fromLatin1(nombre) + QStringLiteral(".htm");
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body>x</body></html>");
        f.close();
        auto* web = new WebBrowser(ventana);
        web->setObjectName(QString::fromLatin1(nombre));
        web->Navigate(QUrl::fromLocalFile(archivo).toString());
        EXPECT_TRUE(web->esperarCarga());
    }
    WindowManager::instancia().mostrarNueva(ventana);
    ASSERT_TRUE(paseo::Paseo::esperar([&p, ventana] {
        QMdiSubWindow* activa = p.principal().mdiArea()->activeSubWindow();
        return activa && activa->widget() == ventana;
    }));
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    p.principal().GuardarReporteComo();  // the file dialog cancelled
    ASSERT_EQ(dialogos.solicitudes().size(), 1u);
    EXPECT_EQ(dialogos.solicitudes().front().nombre, QStringLiteral("webDos.htm"));
}

}  // namespace
