// Walk: a farmer charts a female's weighings and lactations from the animal
// window: the same chart asked twice stays one window until it is closed, a
// double-click turns the lines into bars, and a calving without recordings
// refuses the persistence chart; a closed milk-recording chart asked again
// is drawn in a new window; a choice of only an undated calving opens an
// empty window under the default caption.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/LecturaRechazada.h"

#include "animals/frmAnimal.h"
#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/ui/ChartControl.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmGraficas.h"
#include "core/ui/ServicioImpresion.h"
#include "support/TestEnv.h"
#include "shell/frmPrincipal.h"

#include <QComboBox>
#include <QFile>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

// The calving choice: every calving ticked, accepted.
void todosLosPartos(QWidget* w)
{
    auto* lista = w->findChild<QListWidget*>();
    ASSERT_NE(lista, nullptr);
    for (int i = 0; i < lista->count(); ++i)
        lista->item(i)->setCheckState(Qt::Checked);
    paseo::Paseo::clicBoton(QStringLiteral("Aceptar"), w);
}

using paseo::Paseo;

constexpr int kAnimal = 801;

void sembrar()
{
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja) "
                             "VALUES (30, 'Blanca', -1, -1, 0, 0, '2020-01-01', '2020-01-01')"));
    c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (30, 1, '2021-03-01', 0), (30, 2, '2022-03-01', 0)"));
    // Weighings 10 days apart: the 20 points sample most days twice, so
    // ages repeat.
    c.execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, '2020-01-11', 5), (30, '2020-01-21', 9)"));
    c.execute(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES "
                             "(30, '2021-03-06', 2.0, -1), (30, '2021-04-01', 2.4, 0), (30, '2021-05-01', 2.2, 0), "
                             "(30, '2021-06-01', 1.9, 0), (30, '2021-08-01', 1.5, 0), (30, '2022-03-05', 3.0, -1), "
                             "(30, '2022-04-10', 3.1, 0), (30, '2022-06-10', 2.5, 0)"));
}

QList<QWidget*> abiertas(const QString& titulo)
{
    QList<QWidget*> l;
    for (QWidget* w : WindowManager::instancia().cargadas())
        if (w->windowTitle() == titulo && w->isVisible())
            l << w;
    return l;
}

QPushButton* boton(frmAnimal* f, const char* nombre)
{
    return f->panelParto()->findChild<QPushButton*>(QString::fromLatin1(nombre));
}

TEST(PaseoGraficos, PesajesYLactacionesDesdeLaFicha)
{
    Paseo p;
    const QString archivo = fincaprueba::copiarPlantilla(QStringLiteral("Graficos.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(archivo));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    sembrar();

    p.pulsar(kAnimal);
    ASSERT_TRUE(p.esperarRespuestas());
    frmAnimal* f = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        f = qobject_cast<frmAnimal*>(WindowManager::instancia().ventana(QString::fromLatin1(frmAnimal::kNombre)));
        return f && f->isVisible();
    }));
    f->cboIdentifica()->setFocus();
    Paseo::escribir(QStringLiteral("Bla"));
    Paseo::tecla(Qt::Key_Return);
    ASSERT_TRUE(Paseo::esperar([&] { return f->cboIdentifica()->currentData().toLongLong() == 30 && f->tabHistoria()->count() == 7; }));
    QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(5).center());
    ASSERT_TRUE(Paseo::esperar([&] { return f->tabHistoria()->currentIndex() == 5; }));

    // The history's chart buttons under their captions: both weight charts
    // read "Graf. Peso", the condition chart "Graf. C.C.".
    EXPECT_EQ(boton(f, "cmdGrafPeso")->text(), QStringLiteral("Graf. Peso"));
    EXPECT_EQ(boton(f, "cmdCriaGrafPeso")->text(), QStringLiteral("Graf. Peso"));
    EXPECT_EQ(boton(f, "cmdGrafCondicion")->text(), QStringLiteral("Graf. C.C."));

    // The weight chart, asked twice: one window.
    const QString titulo = QStringLiteral("Pesajes - Animal ") + f->cboIdentifica()->currentText();
    Paseo::clic(boton(f, "cmdGrafPeso"));
    ASSERT_TRUE(Paseo::esperar([&] { return abiertas(titulo).size() == 1; }));
    auto* grafica = qobject_cast<frmGraficas*>(abiertas(titulo).first());
    ASSERT_NE(grafica, nullptr);
    EXPECT_EQ(grafica->m_Tipo, 2);
    EXPECT_EQ(grafica->MyChart->Content().series[0].puntos.size(), 20u);
    Paseo::captura(QStringLiteral("grafico-pesajes"), WindowManager::marco(grafica));
    WindowManager::instancia().mostrar(QString::fromLatin1(frmAnimal::kNombre));
    Paseo::clic(boton(f, "cmdGrafPeso"));
    Paseo::asentar();
    EXPECT_EQ(abiertas(titulo).size(), 1);

    // "Imprimir" of the application menu on the chart in front: the chart
    // prints on the printer chosen in a dialog titled "Imprimir" that
    // offers no choice of pages.
    {
        const QString pdf = testenv::newTempDir() + QStringLiteral("/grafica.pdf");
        Impresion::ServicioImpresionArchivo impresora(pdf);
        Impresion::instalar(&impresora);
        p.principal().mdiArea()->setActiveSubWindow(WindowManager::marco(grafica));
        ASSERT_TRUE(Paseo::esperar([&] { return p.principal().mdiArea()->activeSubWindow() == WindowManager::marco(grafica); }));
        p.principal().mnuArImprimir_Click();
        Impresion::instalar(nullptr);
        EXPECT_EQ(impresora.vecesPreguntado(), 1);
        EXPECT_EQ(impresora.ultimoTitulo(), QStringLiteral("Imprimir"));
        EXPECT_FALSE(impresora.ultimasOpciones().rangoPaginas);
        EXPECT_TRUE(QFile::exists(pdf));
    }

    // A double-click on the chart turns the line into bars.
    auto* vista = grafica->MyChart->findChild<QGraphicsView*>();
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, vista->viewport()->rect().center());
    EXPECT_EQ(grafica->MyChart->Content().series[0].estilo, EstiloSerie::Barra);

    // Closed, it opens anew.
    grafica->close();
    ASSERT_TRUE(Paseo::esperar([&] { return abiertas(titulo).isEmpty(); }));
    WindowManager::instancia().mostrar(QString::fromLatin1(frmAnimal::kNombre));
    Paseo::clic(boton(f, "cmdGrafPeso"));
    ASSERT_TRUE(Paseo::esperar([&] { return abiertas(titulo).size() == 1; }));
    abiertas(titulo).first()->close();

    // Both lactations in one chart through the calving choice.
    WindowManager::instancia().mostrar(QString::fromLatin1(frmAnimal::kNombre));
    p.alAparecer(QStringLiteral("calving choice"), todosLosPartos);
    Paseo::clic(boton(f, "cmdGrafLeche"));
    ASSERT_TRUE(p.esperarRespuestas());
    const QString leche = QStringLiteral("Control Lechero - Animal ") + f->cboIdentifica()->currentText();
    ASSERT_TRUE(Paseo::esperar([&] { return abiertas(leche).size() == 1; }));
    auto* xy = qobject_cast<frmGraficasXY*>(abiertas(leche).first());
    ASSERT_NE(xy, nullptr);
    ASSERT_EQ(xy->MyChart->Content().series.size(), 2u);
    EXPECT_EQ(xy->MyChart->Content().series[1].nombre, QStringLiteral("Parto 2"));
    Paseo::captura(QStringLiteral("grafico-lactaciones"), WindowManager::marco(xy));
    QPointer<QWidget> cerrada = xy;
    xy->close();
    Paseo::asentar();

    // Closed, the milk-recording chart asked again is drawn in a new window.
    ASSERT_TRUE(Paseo::esperar([&] { return cerrada.isNull() && abiertas(leche).isEmpty(); }));
    WindowManager::instancia().mostrar(QString::fromLatin1(frmAnimal::kNombre));
    p.alAparecer(QStringLiteral("calving choice again"), [](QWidget* w) {
        auto* lista = w->findChild<QListWidget*>();
        ASSERT_NE(lista, nullptr);
        lista->item(0)->setCheckState(Qt::Checked);
        Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    Paseo::clic(boton(f, "cmdGrafLeche"));
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return abiertas(leche).size() == 1; }));
    auto* otra = qobject_cast<frmGraficasXY*>(abiertas(leche).first());
    ASSERT_NE(otra, nullptr);
    EXPECT_FALSE(otra->MyChart->Content().series.empty());
    otra->close();
    Paseo::asentar();

    // The first lactation's chart, asked twice: one window, captioned with
    // the ewe and the calving, brought to the front the second time.
    WindowManager::instancia().mostrar(QString::fromLatin1(frmAnimal::kNombre));
    const int primera = int(f->clavesPestanas().indexOf(QStringLiteral("Parto01")));
    ASSERT_GE(primera, 0);
    QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(primera).center());
    ASSERT_TRUE(Paseo::esperar([&] { return f->tabHistoria()->currentIndex() == primera; }));
    const QString actual = QStringLiteral("Control Lechero - Oveja ") + f->cboIdentifica()->currentText()
                           + QStringLiteral(" - Parto 1");
    Paseo::clic(boton(f, "cmdGrafLecheActual"));
    ASSERT_TRUE(Paseo::esperar([&] { return abiertas(actual).size() == 1; }));
    QWidget* lactancia = abiertas(actual).first();
    WindowManager::instancia().mostrar(QString::fromLatin1(frmAnimal::kNombre));
    Paseo::clic(boton(f, "cmdGrafLecheActual"));
    Paseo::asentar();
    EXPECT_EQ(abiertas(actual).size(), 1);
    EXPECT_EQ(p.principal().mdiArea()->activeSubWindow(), WindowManager::marco(lactancia));
    lactancia->close();
    Paseo::asentar();

    // The first calving's recordings cannot be read: the central handler
    // hears it from GraficaLecheVarias, step 15; going on, or leaving that
    // calving's drawing, the second is still drawn.
    for (const QString& respuesta : {QStringLiteral("Omitir"), QStringLiteral("Anular")}) {
        SCOPED_TRACE(respuesta.toStdString());
        fincaprueba::conexion().execute(QStringLiteral("DELETE FROM RegistroErrores"));
        fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("ControlLechero"));
        WindowManager::instancia().mostrar(QString::fromLatin1(frmAnimal::kNombre));
        p.alAparecer(QStringLiteral("calving choice, one unread"), todosLosPartos);
        p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), respuesta);
        Paseo::clic(boton(f, "cmdGrafLeche"));
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmAnimal.GraficaLecheVarias")});
        ASSERT_TRUE(Paseo::esperar([&] { return abiertas(leche).size() == 1; }));
        auto* parcial = qobject_cast<frmGraficasXY*>(abiertas(leche).first());
        ASSERT_NE(parcial, nullptr);
        ASSERT_EQ(parcial->MyChart->Content().series.size(), 1u);
        EXPECT_EQ(parcial->MyChart->Content().series[0].nombre, QStringLiteral("Parto 2"));
        EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT Paso FROM RegistroErrores")).toInt(), 15);
        parcial->close();
        Paseo::asentar();
    }

    // Only an undated calving ticked: its message, then the window still
    // opens, empty and under its default caption.
    fincaprueba::conexion().execute(QStringLiteral("UPDATE Partos SET Fecha = NULL WHERE IDAnimal = 30 AND IDParto = 2"));
    WindowManager::instancia().mostrar(QString::fromLatin1(frmAnimal::kNombre));
    p.alAparecer(QStringLiteral("calving choice, undated"), [](QWidget* w) {
        auto* lista = w->findChild<QListWidget*>();
        ASSERT_NE(lista, nullptr);
        ASSERT_EQ(lista->count(), 2);
        lista->item(1)->setCheckState(Qt::Checked);
        Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    p.responder(QStringLiteral("Imposible generar gráfico, el parto actual no tiene fecha asociada"));
    Paseo::clic(boton(f, "cmdGrafLeche"));
    ASSERT_TRUE(p.esperarRespuestas());
    const QString vacia = QStringLiteral("Gráfica de...");
    ASSERT_TRUE(Paseo::esperar([&] { return abiertas(vacia).size() == 1; }));
    auto* sinPartos = qobject_cast<frmGraficasXY*>(abiertas(vacia).first());
    ASSERT_NE(sinPartos, nullptr);
    EXPECT_TRUE(sinPartos->MyChart->Content().series.empty());
    EXPECT_TRUE(sinPartos->MyChart->Content().titulos.isEmpty());
    EXPECT_TRUE(abiertas(leche).isEmpty());
    sinPartos->close();
    Paseo::asentar();
}

// Walk: a calving tab whose offspring cannot be read still shows the
// calving and the services of its period; its reproduction chart takes
// the expected calving the tab shows, whatever else cannot be read.
TEST(PaseoGraficos, UnaCriaIlegibleYLaReproduccionDesdeLaPestanaDelParto)
{
    Paseo p;
    const QString archivo = fincaprueba::copiarPlantilla(QStringLiteral("GraficosParto.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(archivo));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    sembrar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, IDMadre) "
                             "VALUES (31, 'Copo', -1, -1, 0, 0, '2022-03-01', 30)"));
    c.execute(QStringLiteral("UPDATE Partos SET IDCria = 31, IDObservacion = 1 WHERE IDAnimal = 30 AND IDParto = 2"));
    c.execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (31, '2022-03-11', 5)"));
    c.execute(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (30, '2021-06-01', -1), "
                             "(30, '2022-05-01', -1)"));
    c.execute(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, FechaPartoEsperado, DiasGestacion) "
                             "VALUES (30, '2022-06-15', '2022-10-01', 45)"));

    p.pulsar(kAnimal);
    ASSERT_TRUE(p.esperarRespuestas());
    frmAnimal* f = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        f = qobject_cast<frmAnimal*>(WindowManager::instancia().ventana(QString::fromLatin1(frmAnimal::kNombre)));
        return f && f->isVisible();
    }));
    f->cboIdentifica()->setFocus();
    Paseo::escribir(QStringLiteral("Bla"));
    Paseo::tecla(Qt::Key_Return);
    ASSERT_TRUE(Paseo::esperar([&] { return f->cboIdentifica()->currentData().toLongLong() == 30; }));
    const int segundo = int(f->clavesPestanas().indexOf(QStringLiteral("Parto02")));
    ASSERT_GE(segundo, 0);

    {
        fincaprueba::LecturaRechazada rechazo(c, QStringLiteral("Pesajes"));
        p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
        QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(segundo).center());
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmAnimal.CargarDatosParto")});
    }
    ASSERT_TRUE(Paseo::esperar([&] { return f->tabHistoria()->currentIndex() == segundo; }));
    QWidget* parto = f->panelParto();
    EXPECT_FALSE(parto->findChild<QLineEdit*>(QStringLiteral("txtFechaParto"))->text().isEmpty());
    EXPECT_EQ(parto->findChild<QComboBox*>(QStringLiteral("cboServicioParto"))->count(), 1);
    ASSERT_FALSE(parto->findChild<QLineEdit*>(QStringLiteral("txtFechaEsperada"))->text().isEmpty());

    const QString titulo = QStringLiteral("Gráfico de Reproducción - Animal ") + f->cboIdentifica()->currentText()
                           + QStringLiteral(" - Parto 2");
    {
        fincaprueba::LecturaRechazada rechazo(c, QStringLiteral("Lana"));
        Paseo::clic(boton(f, "cmdGrafReproduccion"));
        ASSERT_TRUE(Paseo::esperar([&] { return abiertas(titulo).size() == 1; }));
        EXPECT_TRUE(rechazo.informados.isEmpty());
    }
    auto* puntos = qobject_cast<frmGraficaXYPuntos*>(abiertas(titulo).first());
    ASSERT_NE(puntos, nullptr);
    ASSERT_EQ(puntos->MyChart->Content().series.size(), 4u);
    EXPECT_EQ(puntos->MyChart->Content().series[2].puntos.size(), 1u);
    puntos->close();
    Paseo::asentar();
}

// Walk: the measurement tabs of a male's record draw his measurements into
// the chart above their grid, against his age; a double click switches
// line and bars; a tab without measurements shows the no-data label.
TEST(PaseoGraficos, MedicionesDelMachoEnLaFicha)
{
    Paseo p;
    const QString archivo = fincaprueba::copiarPlantilla(QStringLiteral("GraficosMacho.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(archivo));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja) "
                             "VALUES (40, 'Moro', 0, -1, 0, -1, '2020-01-01', '2020-01-01')"));
    c.execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (40, '2020-01-02', 4), (40, '2020-03-01', 40), "
                             "(40, '2020-06-01', 95)"));
    c.execute(QStringLiteral("INSERT INTO PEscrotal (IDAnimal, Fecha, PEscrotal) VALUES (40, '2021-01-01', 30), "
                             "(40, '2021-01-05', 32)"));

    p.pulsar(kAnimal);
    ASSERT_TRUE(p.esperarRespuestas());
    frmAnimal* f = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        f = qobject_cast<frmAnimal*>(WindowManager::instancia().ventana(QString::fromLatin1(frmAnimal::kNombre)));
        return f && f->isVisible();
    }));
    f->cboIdentifica()->setFocus();
    Paseo::escribir(QStringLiteral("Mor"));
    Paseo::tecla(Qt::Key_Return);
    ASSERT_TRUE(Paseo::esperar([&] {
        return f->cboIdentifica()->currentData().toLongLong() == 40 && f->clavesPestanas().contains(QStringLiteral("Peso"));
    }));
    auto pestana = [&](const char* clave) {
        const int i = int(f->clavesPestanas().indexOf(QString::fromLatin1(clave)));
        QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(i).center());
        return Paseo::esperar([&] { return f->tabHistoria()->currentIndex() == i; });
    };
    ChartControl* chart = f->chartPerimetro();

    // Weighings over five months: ten points along the lines, the tag on the line.
    ASSERT_TRUE(pestana("Peso"));
    ASSERT_TRUE(Paseo::esperar([&] { return chart->isVisible(); }));
    EXPECT_FALSE(f->lblNoGraf()->isVisible());
    ASSERT_EQ(chart->Content().series.size(), 1u);
    EXPECT_EQ(chart->Content().series[0].puntos.size(), 10u);
    EXPECT_EQ(chart->Content().series[0].estilo, EstiloSerie::Linea);
    EXPECT_EQ(chart->Content().ejeY.titulo, QStringLiteral("Peso"));
    EXPECT_EQ(chart->Tag, QStringLiteral("0"));
    Paseo::captura(QStringLiteral("ficha-pesos-macho"), f);

    // A double click gives bars, another the line again.
    auto* vista = chart->findChild<QGraphicsView*>();
    ASSERT_NE(vista, nullptr);
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, vista->viewport()->rect().center());
    EXPECT_EQ(chart->Content().series[0].estilo, EstiloSerie::Barra);
    EXPECT_EQ(chart->Tag, QStringLiteral("1"));
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, vista->viewport()->rect().center());
    EXPECT_EQ(chart->Content().series[0].estilo, EstiloSerie::Linea);
    EXPECT_EQ(chart->Tag, QStringLiteral("0"));

    // Perimeter 30 and 32 cm four days apart: a point a day, along the line.
    ASSERT_TRUE(pestana("Perimetro"));
    ASSERT_TRUE(Paseo::esperar([&] { return chart->Content().ejeY.titulo == QStringLiteral("Perimetro Escrotal"); }));
    std::vector<double> valores;
    for (const auto& punto : chart->Content().series[0].puntos)
        valores.push_back(punto.valor);
    EXPECT_EQ(valores, (std::vector<double>{30, 30.5, 31, 31.5, 32}));
    EXPECT_TRUE(chart->isVisible());

    // No wool on record: the label instead of the chart.
    ASSERT_TRUE(pestana("Lana"));
    ASSERT_TRUE(Paseo::esperar([&] { return f->lblNoGraf()->isVisible(); }));
    EXPECT_FALSE(chart->isVisible());

    // Weighed again: back on the weight tab the chart is shown again.
    ASSERT_TRUE(pestana("Peso"));
    ASSERT_TRUE(Paseo::esperar([&] { return chart->isVisible() && !f->lblNoGraf()->isVisible(); }));
    Paseo::asentar();
}

}  // namespace
