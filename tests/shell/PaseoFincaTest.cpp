// Walk: a farmer starts the program and creates a farm from the
// application menu, typing its name into the save dialog.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "shell/CommandDispatcher.h"
#include "shell/Ribbon.h"
#include "shell/frmPrincipal.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/frmInforme.h"

#include <QFile>
#include <QUrl>

#include <QMenu>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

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

void mostrarPestana(Ribbon& ribbon, RibbonTab* tab)
{
    QTabBar* barra = ribbon.pestanas()->tabBar();
    for (int i = 0; i < barra->count(); ++i)
        if (barra->tabText(i) == tab->caption())
            QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
}

// Every button of the tabs that holds a list opens it from a click on its
// icon, not only from its arrow; the list entries with nothing behind them
// run nothing and show nothing.
TEST(PaseoFinca, CadaBotonConListaSeAbreDesdeSuIcono)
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
        QMenu* abierto = nullptr;
        p.alAparecer(QStringLiteral("lista de %1").arg(c->caption()), [&abierto](QWidget* w) {
            abierto = qobject_cast<QMenu*>(w);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QTest::mouseClick(boton, Qt::LeftButton, {}, paseo::parteDeBoton(boton, true));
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

// The start page, shown again from "Ventanas" after animals were entered,
// counts them: it follows the farm, not the moment the farm opened.
TEST(PaseoFinca, LaPaginaDeInicioSigueALaGranja)
{
    paseo::Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Inicio.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    paseo::Paseo::asentar();
    const auto pagina = [&p] {
        frmInforme* inicio = p.principal().paginaInicio();
        if (!inicio)
            return QString();
        inicio->webInforme->esperarCarga();
        QFile f(QUrl(inicio->webInforme->LocationURL()).toLocalFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString presentes = QStringLiteral("<div class=\"valor\">%1</div>");
    ASSERT_TRUE(pagina().contains(presentes.arg(0))) << pagina().left(400).toStdString();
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
    ASSERT_TRUE(paseo::Paseo::esperar([&] { return pagina().contains(presentes.arg(3)); })) << pagina().left(400).toStdString();
}

}  // namespace
