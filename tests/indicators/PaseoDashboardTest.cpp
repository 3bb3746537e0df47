// Walk: the farmer opens "Parámetros generales" from the ribbon, sets up the
// chart of one dashboard indicator on the tab "Dashboard" with a colour
// band, applies it twice, types a limit that is not a number, and then
// chooses the active indicators, all and none, and backs out once.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/LugaresTwips.h"
#include "support/Paseo.h"
#include "support/PaseoParametros.h"

#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/frmInforme.h"
#include "indicators/PestanaDashboard.h"
#include "indicators/frmSeleccionGenerica.h"
#include "settings/frmParametros.h"
#include "shell/PaginaInicio.h"
#include "shell/frmPrincipal.h"
#include "core/CDatosFinca.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

using paseo::Paseo;


void clicPestana(QTabBar* t, const QString& texto)
{
    for (int i = 0; i < t->count(); ++i)
        if (t->tabText(i) == texto)
            QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(i).center());
    Paseo::asentar();
}

// The combo's entry chosen with the arrow keys, as from the keyboard.
void elegir(QComboBox* combo, const QString& texto)
{
    combo->setFocus();
    ASSERT_TRUE(Paseo::esperar([combo] { return Paseo::foco() == combo; }, 2000));
    const int destino = combo->findText(texto);
    ASSERT_GE(destino, 0) << texto.toStdString();
    while (combo->currentIndex() < destino)
        Paseo::tecla(Qt::Key_Down);
    while (combo->currentIndex() > destino)
        Paseo::tecla(Qt::Key_Up);
    Paseo::asentar();
}

void escribirEn(QLineEdit* e, const QString& texto)
{
    Paseo::clic(e);
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(texto);
    Paseo::asentar();
}

// A band typed on the grid's new row: minimum, maximum and order.
void escribirBanda(DataGrid* g, const QStringList& valores)
{
    const int nueva = g->displayRowCount() - 1;
    for (int i = 0; i < valores.size(); ++i) {
        Paseo::clicCelda(g, nueva, i + 1);
        Paseo::escribir(valores[i]);
        Paseo::tecla(Qt::Key_Return);
        Paseo::asentar();
    }
    // Leaving the row writes it.
    Paseo::clicCelda(g, g->displayRowCount() - 1, 1);
    Paseo::asentar();
}

// The list's entries ticked as given, with the arrow keys and the space bar.
void marcar(QListWidget* l, const QList<int>& filas)
{
    l->setFocus();
    ASSERT_TRUE(Paseo::esperar([l] { return Paseo::foco() == l; }, 2000));
    Paseo::tecla(Qt::Key_Home);
    for (int i = 0; i < l->count(); ++i) {
        if (i > 0)
            Paseo::tecla(Qt::Key_Down);
        const bool quiero = filas.contains(i);
        if ((l->item(i)->checkState() == Qt::Checked) != quiero)
            Paseo::tecla(Qt::Key_Space);
    }
    Paseo::asentar();
}

TEST(PaseoDashboard, GraficoBandasYIndicadoresActivos)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Tablero.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    // Three indicators configured already (inactive), besides the one set up here.
    c.execute(QStringLiteral("INSERT INTO ConfiguracionChart (IDListaIndicadorMultifinca, LimiteInferior, LimiteSuperior, "
                             "Activo, Modificado) VALUES (25, 0, 100, 0, '2000-01-01'), (28, 0, 100, 0, '2000-01-01'), "
                             "(45, 0, 10, 0, '2000-01-01')"));

    frmParametros* f = abrirParametros(p);
    ASSERT_NE(f, nullptr);
    clicPestana(f->tabParam(), QStringLiteral("Dashboard"));
    auto* tab = f->findChild<PestanaDashboard*>();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->isVisible());
    auto* inferior = tab->findChild<QLineEdit*>(QStringLiteral("txtLimiteInferior"));
    auto* superior = tab->findChild<QLineEdit*>(QStringLiteral("txtLimiteSuperior"));
    auto* aplicar = tab->findChild<QPushButton*>(QStringLiteral("cmdAplicarDashboard"));

    // The day's inventory: limits 12.5 and 13.5, active, one band.
    const QString indicador = QStringLiteral("Inventario de hembras adultas (día)");
    elegir(tab->cboIndicador(), indicador);
    escribirEn(inferior, QStringLiteral("12.5"));
    escribirEn(superior, QStringLiteral("13.5"));
    elegir(tab->cboTema(), QStringLiteral("Campo"));
    Paseo::clic(tab->findChild<QCheckBox*>(QStringLiteral("chkActivo")));
    escribirBanda(tab->grdRangos(), {QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1")});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ColorRango WHERE IDConfiguracionChart IS NULL")).toInt(), 1);
    Paseo::captura(QStringLiteral("parametros-dashboard"), f);
    const QString guardada = QStringLiteral("Configuración del indicador \"%1\" guardada satisfactoriamente").arg(indicador);
    // The outcome in a plain box: OK alone, no icon.
    p.alAparecer(guardada, [&](QWidget* w) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(caja, nullptr);
        EXPECT_EQ(caja->text(), guardada);
        EXPECT_EQ(caja->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(caja->buttons().size(), 1);
        Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    Paseo::clic(aplicar);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT LimiteInferior || '|' || LimiteSuperior || '|' || Activo || '|' || Tema "
                                      "FROM ConfiguracionChart WHERE IDListaIndicadorMultifinca = 23")).toString(),
              QStringLiteral("12|14|1|Campo"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ColorRango r JOIN ConfiguracionChart k "
                                      "ON k.IDConfiguracionChart = r.IDConfiguracionChart "
                                      "WHERE k.IDListaIndicadorMultifinca = 23 AND r.MaxValor = 2")).toInt(),
              1);

    // Applied again: the same row, its creation and the farm's uploaded
    // value kept (a 0 would show on the gauges until the next upload).
    c.execute(QStringLiteral("UPDATE ConfiguracionChart SET Creado = '2000-01-01', Valor = 7.5 "
                             "WHERE IDListaIndicadorMultifinca = 23"));
    escribirEn(superior, QStringLiteral("20"));
    p.responder(guardada);
    Paseo::clic(aplicar);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) || '|' || LimiteSuperior || '|' || substr(Creado, 1, 10) || '|' || Valor "
                                      "FROM ConfiguracionChart WHERE IDListaIndicadorMultifinca = 23")).toString(),
              QStringLiteral("1|20|2000-01-01|7.5"));

    // A limit that is not a number is refused; nothing changes.
    escribirEn(inferior, QStringLiteral("abc"));
    p.responder(QStringLiteral("«abc» de Límite inferior no es un número"));
    Paseo::clic(aplicar);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT LimiteInferior FROM ConfiguracionChart WHERE IDListaIndicadorMultifinca = 23"))
                  .toInt(),
              12);

    // A band typed and left unapplied goes when another indicator is chosen.
    escribirBanda(tab->grdRangos(), {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("2")});
    elegir(tab->cboIndicador(), QStringLiteral("Porcentaje de hembras en producción"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ColorRango WHERE IDConfiguracionChart IS NULL")).toInt(), 0);
    EXPECT_EQ(inferior->text(), QStringLiteral("0"));
    EXPECT_EQ(superior->text(), QStringLiteral("100"));

    // The bands show in the order they were added, whatever their "Orden".
    c.execute(QStringLiteral("INSERT INTO ColorRango (IDColor, IDConfiguracionChart, MinValor, MaxValor, Orden) "
                             "SELECT 1, IDConfiguracionChart, 5, 9, 0 FROM ConfiguracionChart "
                             "WHERE IDListaIndicadorMultifinca = 23"));
    elegir(tab->cboIndicador(), indicador);
    ASSERT_EQ(tab->grdRangos()->ApproxCount(), 2);
    EXPECT_EQ(tab->grdRangos()->cellValue(0, 2).toInt(), 2);
    EXPECT_EQ(tab->grdRangos()->cellValue(1, 2).toInt(), 9);

    // "Indicadores activos": three ticked of the four configured.
    const auto abrirSeleccion = [&]() -> frmSeleccionGenerica* {
        Paseo::clic(tab->findChild<QPushButton*>(QStringLiteral("cmdActivarIndicadores")));
        if (!Paseo::esperar([&] { return tab->seleccion() && tab->seleccion()->isVisible(); }))
            return nullptr;
        frmSeleccionGenerica* s = tab->seleccion();
        // The hidden window's activation settles first on this platform.
        Paseo::esperar([s] {
            s->activateWindow();
            return s->isActiveWindow();
        }, 2000);
        return s;
    };
    frmSeleccionGenerica* d = abrirSeleccion();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Active/Desactive indicadores"));
    EsperarTamanoFijoTwips(d, 4365, 4575);  // a fixed dialog border
    // No cancel button: Esc leaves it open.
    Paseo::tecla(Qt::Key_Escape);
    Paseo::asentar();
    ASSERT_TRUE(d->isVisible());
    EXPECT_FALSE(f->isVisible());
    ASSERT_EQ(d->lista()->count(), 4);
    marcar(d->lista(), {0, 1, 3});
    Paseo::captura(QStringLiteral("dashboard-indicadores-activos"), d);
    const QString activados = QStringLiteral("Indicadores de dashboard activados/desactivados satisfactoriamente");
    // The choice is gone before its result is told; the parameters window comes back after it.
    QPointer<frmSeleccionGenerica> eleccion = d;
    bool eleccionVisible = true, parametrosVisibles = true;
    p.alAparecer(activados, [&](QWidget* w) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        EXPECT_TRUE(caja && caja->text() == activados) << (caja ? caja->text().toStdString() : std::string());
        eleccionVisible = eleccion && eleccion->isVisible();
        parametrosVisibles = f->isVisible();
        Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    Paseo::clic(d->findChild<QPushButton*>(QStringLiteral("cmdAceptar")));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_FALSE(eleccionVisible);
    EXPECT_FALSE(parametrosVisibles);
    ASSERT_TRUE(Paseo::esperar([f] { return f->isVisible(); }));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ConfiguracionChart WHERE Activo = 1")).toInt(), 3);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ConfiguracionChart WHERE Modificado < '2001'")).toInt(), 0);

    // "Todos" twice: none ticked, every indicator inactive, the same message.
    d = abrirSeleccion();
    ASSERT_NE(d, nullptr);
    Paseo::clic(d->todos());
    Paseo::clic(d->todos());
    p.responder(activados);
    Paseo::clic(d->findChild<QPushButton*>(QStringLiteral("cmdAceptar")));
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([f] { return f->isVisible(); }));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ConfiguracionChart WHERE Activo <> 0")).toInt(), 0);

    // The close box: the parameters window comes back, nothing changes.
    d = abrirSeleccion();
    ASSERT_NE(d, nullptr);
    marcar(d->lista(), {0});
    p.alAparecer(QStringLiteral("Parámetros generales de nuevo"), [](QWidget*) {});
    Paseo::cerrar(d);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([f] { return f->isVisible(); }));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ConfiguracionChart WHERE Activo <> 0")).toInt(), 0);

    f->activateWindow();
    Paseo::clic(inferior);
    Paseo::cerrar(frmParametros::abierta());  // its close box: Esc does nothing there
    ASSERT_TRUE(Paseo::esperar([] { return frmParametros::abierta() == nullptr; }));

    // Active charts leave the start page as it is: without a saved
    // dashboard of the farm it is the gauges page.
    c.execute(QStringLiteral("UPDATE ConfiguracionChart SET Activo = 1 WHERE IDListaIndicadorMultifinca IN (23, 25)"));
    QDir(PaginaInicio::carpetaDashBoards()).removeRecursively();
    p.principal().MostrarPantallaInicial();
    ASSERT_NE(p.principal().paginaInicio(), nullptr);
    p.principal().paginaInicio()->webInforme->esperarCarga();
    EXPECT_TRUE(p.principal().paginaInicio()->webInforme->LocationURL().endsWith(QStringLiteral("/VeskarolGauges.html")));
    Paseo::captura(QStringLiteral("inicio-medidores"), &p.principal());
}

// The active-indicator list that cannot be read is told under the general
// list-view filler; going on opens the choice with the list empty.
TEST(PaseoDashboard, UnaListaDeIndicadoresQueNoSeLeeSeDiceConSuCargador)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("TableroRechazo.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    fincaprueba::conexion().execute(
        QStringLiteral("INSERT INTO ConfiguracionChart (IDListaIndicadorMultifinca, LimiteInferior, LimiteSuperior, Activo, "
                       "Modificado) VALUES (25, 0, 100, 0, '2000-01-01')"));
    frmParametros* f = abrirParametros(p);
    ASSERT_NE(f, nullptr);
    clicPestana(f->tabParam(), QStringLiteral("Dashboard"));
    auto* tab = f->findChild<PestanaDashboard*>();
    ASSERT_NE(tab, nullptr);
    QStringList informados;
    {
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("ConfiguracionChart"));
        Paseo::clic(tab->findChild<QPushButton*>(QStringLiteral("cmdActivarIndicadores")));
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("basFunciones.CargarListViewGral")});
    ASSERT_TRUE(Paseo::esperar([&] { return tab->seleccion() && tab->seleccion()->isVisible(); }));
    frmSeleccionGenerica* d = tab->seleccion();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Active/Desactive indicadores"));
    EXPECT_EQ(d->lista()->count(), 0);
    Paseo::cerrar(d);
    ASSERT_TRUE(Paseo::esperar([f] { return f->isVisible(); }));
    Paseo::cerrar(f);
    ASSERT_TRUE(Paseo::esperar([] { return frmParametros::abierta() == nullptr; }));
}

// The tab's theme and colour lists are the general fillers': one that
// cannot be read is told under that filler's name, the tab opens with the
// other lists filled.
TEST(PaseoDashboard, UnaListaDeLaPestanaQueNoSeLeeSeDiceConSuCargador)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("TableroListas.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    frmParametros* f = abrirParametros(p);
    ASSERT_NE(f, nullptr);
    const struct {
        const char* tabla;
        const char* cargador;
        bool temas, colores;
    } casos[] = {{"ChartTema", "basFunciones.CargarComboGral", false, true},
                 {"Color", "basFunciones.CargarComboColumnaGrilla", true, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        clicPestana(f->tabParam(), QStringLiteral("Categorías"));
        QStringList informados;
        {
            Dialogos::ScriptedDialogService dialogos;
            Dialogos::ServicioInstalado instalado(&dialogos);
            dialogos.encolarRespuesta(Dialogos::vbIgnore);
            fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QString::fromLatin1(c.tabla));
            clicPestana(f->tabParam(), QStringLiteral("Dashboard"));
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{QString::fromLatin1(c.cargador)});
        auto* tab = f->findChild<PestanaDashboard*>();
        ASSERT_NE(tab, nullptr);
        EXPECT_TRUE(tab->isVisible());
        EXPECT_GT(tab->cboIndicador()->count(), 1);
        EXPECT_EQ(tab->cboTema()->count() > 1, c.temas);
        ASSERT_GT(tab->grdRangos()->Columns().Count(), 0);
        EXPECT_EQ(tab->grdRangos()->Columns()[0].ValueItems().Count() > 0, c.colores);
    }
    Paseo::cerrar(f);
    ASSERT_TRUE(Paseo::esperar([] { return frmParametros::abierta() == nullptr; }));
}

// The tab's own routines tell the handler step 1: the band grid that
// cannot be read at the opening, and a pending band that cannot be
// deleted when an indicator is chosen.
TEST(PaseoDashboard, LasRutinasDeLaPestanaDicenElPasoUno)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("TableroPasos.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    frmParametros* f = abrirParametros(p);
    ASSERT_NE(f, nullptr);
    const auto ultimo = [] {
        return fincaprueba::conexion()
            .scalar(QStringLiteral("SELECT Objeto || '.' || Procedimiento || '/' || Paso FROM RegistroErrores "
                                   "ORDER BY rowid DESC LIMIT 1"))
            .toString();
    };
    QStringList informados;
    {
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("ColorRango"));
        clicPestana(f->tabParam(), QStringLiteral("Dashboard"));
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("basDashboard.AlistarGridRangos")});
    EXPECT_EQ(ultimo(), QStringLiteral("basDashboard.AlistarGridRangos/1"));

    auto* tab = f->findChild<PestanaDashboard*>();
    ASSERT_NE(tab, nullptr);
    {
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("ColorRango"));
        elegir(tab->cboIndicador(), tab->cboIndicador()->itemText(1));
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("CCOLORRANGO.EliminarNulos")});
    EXPECT_EQ(ultimo(), QStringLiteral("CCOLORRANGO.EliminarNulos/1"));
    Paseo::cerrar(f);
    ASSERT_TRUE(Paseo::esperar([] { return frmParametros::abierta() == nullptr; }));
}

// The farm's name that cannot be read goes to the central handler under the
// command's name and step 1; leaving opens no list.
TEST(PaseoDashboard, VisualizarConElNombreIlegibleVaAlManejadorDelComando)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("TablerosIlegibles.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    QStringList informados;
    {
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("DatosFinca"));
        p.pulsar(530);
        informados = rechazo.informados;
        EXPECT_TRUE(dialogos.colasVacias());
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmPrincipal.mnuDashBoardView_Click")});
    EXPECT_EQ(fincaprueba::conexion()
                  .scalar(QStringLiteral("SELECT Objeto || '.' || Procedimiento || '/' || Paso FROM RegistroErrores "
                                         "ORDER BY rowid DESC LIMIT 1"))
                  .toString(),
              QStringLiteral("frmPrincipal.mnuDashBoardView_Click/1"));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<frmSeleccionGenerica*>(w) && w->isVisible());
}

TEST(PaseoDashboard, VisualizarListaSoloLosTablerosDeLaGranjaAbierta)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Tableros.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    ASSERT_TRUE(CDatosFinca::Instancia().Guardar(QStringLiteral("txtNomFinca"), QStringLiteral("La Loma")));
    const QString carpeta = PaginaInicio::carpetaDashBoards();
    QDir(carpeta).removeRecursively();
    QDir().mkpath(carpeta);
    for (const char* nombre : {"La Loma_20240101_080000.htm", "La Loma_20240131_153045.htm", "El Alto_20240131_153045.htm",
                               "La Loma_notas.htm"}) {
        QFile f(carpeta + u'/' + QLatin1String(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><h1>Tablero</h1></body></html>");
    }

    // The choice does not block the program: it is met as a window of its own.
    p.pulsar(530);
    ASSERT_TRUE(p.esperarRespuestas());
    frmSeleccionGenerica* d = nullptr;
    ASSERT_TRUE(Paseo::esperar([&d] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* x = qobject_cast<frmSeleccionGenerica*>(w); x && x->isVisible())
                d = x;
        return d != nullptr;
    }));
    EXPECT_FALSE(d->isModal());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Seleccione el Dashboard a visualizar"));
    EXPECT_FALSE(d->todos()->isVisible());
    ASSERT_EQ(d->lista()->count(), 2);
    // One at a time: ticking the second unticks the first.
    d->activateWindow();
    marcar(d->lista(), {0});
    Paseo::tecla(Qt::Key_Space);
    EXPECT_EQ(d->lista()->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(d->lista()->item(1)->checkState(), Qt::Checked);
    Paseo::captura(QStringLiteral("dashboard-visualizar"), d);
    Paseo::clic(d->findChild<QPushButton*>(QStringLiteral("cmdAceptar")));
    QMdiArea* area = p.principal().mdiArea();
    ASSERT_TRUE(Paseo::esperar([area] {
        for (QMdiSubWindow* s : area->subWindowList())
            if (s->widget() && s->widget()->windowTitle() == QStringLiteral("Dashboard La Loma_20240131_153045.htm"))
                return true;
        return false;
    }));
    QDir(carpeta).removeRecursively();
}

}  // namespace
