// The income window from the ribbon, as a farmer drives it: the month's
// rows, a query of one month, and closing over a row left half typed.

#include "support/Escritorio.h"
#include "support/FincaPrueba.h"
#include "support/LugaresTwips.h"
#include "support/Paseo.h"

#include "GeneradorFinca.h"
#include "animals/frmAnimal.h"
#include "core/AppPaths.h"
#include "core/ControlErrores.h"
#include "core/Reloj.h"
#include "core/basFunciones.h"
#include "core/grid/DataGrid.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/ChartControl.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesVentanas.h"
#include "economy/frmDatosGrafico.h"
#include "economy/frmEconomia.h"
#include "economy/frmMercadoLeche.h"
#include "entry/frmDatos.h"
#include "records/basAnimales.h"
#include "reports/basInformes.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QTabBar>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTableWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using paseo::Paseo;

// Command 1307 (its password given): the income window, once shown.
frmEconomia* abrirIngresos(Paseo& p)
{
    p.pulsar(1307);
    frmEconomia* w = nullptr;
    Paseo::esperar([&] {
        w = qobject_cast<frmEconomia*>(WindowManager::instancia().ventana(frmEconomiaIngresos::kNombreVentana));
        return w && w->isVisible();
    });
    return w;
}

// A copy of the template with the activity "Ovinos" and its two items.
QString fincaConOvinos(const QString& nombre)
{
    const QString ruta = fincaprueba::copiarPlantilla(nombre);
    auto c = fincaprueba::abrir(ruta);
    c->execute(QStringLiteral("INSERT INTO ListaActividades (IDActividad, Descripcion) VALUES (501, 'Ovinos')"));
    c->execute(QStringLiteral("INSERT INTO ListaRubros (IDRubro, IDActividad, IDTipo, Descripcion) VALUES"
                              " (601, 501, 1, 'Venta de corderos'), (602, 501, 2, 'Concentrado')"));
    return ruta;
}

// The concept of row 0 taken from its list (F2 opens it), then the detail
// and the value typed; Return ends the value's cell.
void teclearRestoDeLaFila(Paseo& p, DataGrid* g)
{
    Paseo::clicCelda(g, 0, MovimientosEconomia::kConcepto);
    Paseo::asentar();
    ASSERT_EQ(g->Col(), int(MovimientosEconomia::kConcepto));
    p.alAparecer(QStringLiteral("lista de conceptos"), [](QWidget*) {
        Paseo::escribir(QStringLiteral("Venta de corderos"));
        Paseo::tecla(Qt::Key_Return);
    });
    Paseo::tecla(Qt::Key_F2);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("Doce corderos"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("1800"));
    Paseo::tecla(Qt::Key_Return);
}

TEST(PaseoEconomia, LosIngresosDelMesUnaConsultaYCerrarSinGuardar)
{
    Reloj::Fijar(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Ingresos.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        c->execute(QStringLiteral("INSERT INTO ListaActividades (IDActividad, Descripcion) VALUES (501, 'Ovinos')"));
        c->execute(QStringLiteral("INSERT INTO ListaRubros (IDRubro, IDActividad, IDTipo, Descripcion) VALUES"
                                  " (601, 501, 1, 'Venta de corderos'), (602, 501, 2, 'Concentrado')"));
        c->execute(QStringLiteral("INSERT INTO Economia (Fecha, IDActividad, IDRubro, Detalle, Valor, Ingreso) VALUES"
                                  " ('2024-03-15', 501, 601, 'Doce corderos', 1800, -1),"
                                  " ('2023-03-10', 501, 601, 'Ocho corderos', 1100, -1),"
                                  " ('2024-03-20', 501, 602, 'Concentrado', 300, 0)"));
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // The economy password was given earlier in this session.
    p.principal().bAutenticadoEconomia = true;

    frmEconomia* w = abrirIngresos(p);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ingresos Economia"));
    EXPECT_EQ(w->grdEconomia->ApproxCount(), 1);
    // The activity and the concept stand left-aligned, the activity's number shown as its name.
    for (int col : {int(MovimientosEconomia::kActividad), int(MovimientosEconomia::kConcepto)}) {
        const QModelIndex celda = w->grdEconomia->model()->index(0, col);
        EXPECT_TRUE(w->grdEconomia->model()->data(celda, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft)
            << col;
    }
    Paseo::captura(QStringLiteral("ingresos"), w);
    // Its frame's corner dragged far in: it stops at 9200 by 2000 twips.
    {
        QMdiSubWindow* marco = WindowManager::marco(w);
        marco->showNormal();
        marco->resize(900, 400);
        Paseo::asentar();
        const QPoint esquina(marco->width() - 2, marco->height() - 2);
        QTest::mouseMove(marco, esquina);
        QTest::mousePress(marco, Qt::LeftButton, {}, esquina);
        QTest::mouseMove(marco, QPoint(120, 40));
        QTest::mouseRelease(marco, Qt::LeftButton, {}, QPoint(120, 40));
        Paseo::asentar();
        EXPECT_GE(w->width(), basFunciones::twipsAPixeles(9200));
        EXPECT_GE(w->height(), basFunciones::twipsAPixeles(2000));
        EXPECT_LT(marco->width(), 900);  // the drag itself took
    }

    // "Consultas por Fecha", then March of every year with the keys.
    Paseo::clic(w->optAllMovement);
    EXPECT_EQ(w->grdEconomia->ApproxCount(), 2);
    Paseo::clic(w->cboMes);
    // The list opens on its first month.
    p.alAparecer(QStringLiteral("month list"), [](QWidget*) {
        for (int i = 0; i < 2; ++i)
            Paseo::tecla(Qt::Key_Down);
        Paseo::tecla(Qt::Key_Return);
    });
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->cboMes->currentText(), QStringLiteral("Mar"));
    EXPECT_EQ(w->grdEconomia->ApproxCount(), 2);

    // A detail typed into the first row: the window's X asks, and No keeps
    // it; "Aceptar" then writes the complete row and closes, asking nothing.
    Paseo::clicCelda(w->grdEconomia, 0, MovimientosEconomia::kDetalle);
    Paseo::escribir(QStringLiteral("Sin factura"));
    p.responder(QStringLiteral("Quiere perder el registro"), QStringLiteral("No"));
    Paseo::clicEnLaEquis(WindowManager::marco(w));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(w->isVisible());
    p.olvidarMensajes();
    Paseo::clic(w->cmdOK);
    EXPECT_TRUE(Paseo::esperar([&] { return !WindowManager::instancia().estaCargada(frmEconomiaIngresos::kNombreVentana); }));
    EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'|').toStdString();
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Economia WHERE Detalle = 'Sin factura'")).toInt(), 1);
    Reloj::Liberar();
}

// Past the password, the income and expense commands end the animal
// record's hand-over (its exits window then takes no more of the record's
// exit date); a cancelled password leaves it as it was.
TEST(PaseoEconomia, IngresosYEgresosTrasLaClaveTerminanLaEntregaDeLaFicha)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("EntregaFicha.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();

    basAnimales::DesdeFichaAnimal = true;
    p.alAparecer(QStringLiteral("Password Economía"), [](QWidget*) { Paseo::tecla(Qt::Key_Escape); });
    p.pulsar(1307);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_FALSE(WindowManager::instancia().estaCargada(frmEconomiaIngresos::kNombreVentana));
    EXPECT_TRUE(basAnimales::DesdeFichaAnimal);

    p.principal().bAutenticadoEconomia = true;  // the password given earlier
    for (const auto& [id, ventana] : {std::pair{1307, frmEconomiaIngresos::kNombreVentana},
                                      std::pair{1308, frmEconomiaEgresos::kNombreVentana}}) {
        basAnimales::DesdeFichaAnimal = true;
        p.pulsar(id);
        EXPECT_TRUE(Paseo::esperar([&] {
            QWidget* w = WindowManager::instancia().ventana(ventana);
            return w && w->isVisible();
        })) << id;
        EXPECT_FALSE(basAnimales::DesdeFichaAnimal) << id;
    }
    basAnimales::DesdeFichaAnimal = false;
}

// An income typed with the keys: the activity and the concept are taken
// from their lists (a bare number that names no activity is refused in
// words, and the farmer types the name over it), and the row is written
// with the concept's item.
TEST(PaseoEconomia, UnIngresoSeTecleaConSusListas)
{
    Reloj::Fijar(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    Paseo p;
    const QString ruta = fincaConOvinos(QStringLiteral("IngresoListas.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    p.principal().bAutenticadoEconomia = true;  // the password given earlier
    frmEconomia* w = abrirIngresos(p);
    ASSERT_NE(w, nullptr);
    DataGrid* g = w->grdEconomia;

    Paseo::clicCelda(g, 0, MovimientosEconomia::kFecha);
    Paseo::escribir(QStringLiteral("20/03/2024"));
    // The activity's list opens by itself: closed, the farmer types a number.
    p.alAparecer(QStringLiteral("lista de actividades"), [](QWidget*) { Paseo::tecla(Qt::Key_Escape); });
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    ASSERT_EQ(g->Col(), int(MovimientosEconomia::kActividad));
    Paseo::escribir(QStringLiteral("7"));
    p.responder(QStringLiteral("El valor \"7\" no está en la lista de IDActividad"));
    Paseo::tecla(Qt::Key_Return);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // After the box the list stays shut (a list shown now would fail the
    // walk) and the refused text waits in the cell, offered for typing over.
    auto* lista = qobject_cast<QComboBox*>(Paseo::foco());
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(g->isAncestorOf(lista));
    QLineEdit* caja = lista->lineEdit();
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->selectedText(), QStringLiteral("7"));
    Paseo::escribir(QStringLiteral("Ovinos"));
    EXPECT_EQ(caja->text(), QStringLiteral("Ovinos"));
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    EXPECT_EQ(g->cellText(0, MovimientosEconomia::kActividad), QStringLiteral("Ovinos"));
    // On to the concept, whose list (the activity's items) F2 opens.
    teclearRestoDeLaFila(p, g);
    EXPECT_EQ(g->cellText(0, MovimientosEconomia::kConcepto), QStringLiteral("Venta de corderos"));
    Paseo::tecla(Qt::Key_Down);
    Paseo::asentar();
    EXPECT_FALSE(g->DataChanged());
    EXPECT_EQ(fincaprueba::conexion()
                  .scalar(QStringLiteral("SELECT IDActividad || '/' || IDRubro || '/' || Valor || '/' || Ingreso || '/' || date(Fecha)"
                                         " FROM Economia"))
                  .toString(),
              QStringLiteral("501/601/1800.0/-1/2024-03-20"));
    Reloj::Liberar();
}

// On a farm the generator made: its activity and items are in the lists,
// and an income typed through them is stored with both.
TEST(PaseoEconomia, UnIngresoEnUnaFincaGenerada)
{
    QString error;
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    const QString ruta = testenv::newTempDir() + QStringLiteral("/generada.fin");
    farmgen::Opciones o;
    o.animales = 60;
    o.semilla = 5;
    farmgen::Generar(AppPaths::templateFarmFile(), ruta, o);
    // A month after the history: the grid starts empty.
    Reloj::Fijar(QDateTime(o.fin.addDays(40), QTime(9, 0)));
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    p.principal().bAutenticadoEconomia = true;  // the password given earlier
    frmEconomia* w = abrirIngresos(p);
    ASSERT_NE(w, nullptr);
    DataGrid* g = w->grdEconomia;
    ASSERT_EQ(g->ApproxCount(), 0);

    const QDate dia = o.fin.addDays(35);
    Paseo::clicCelda(g, 0, MovimientosEconomia::kFecha);
    Paseo::escribir(dia.toString(QStringLiteral("dd/MM/yyyy")));
    p.alAparecer(QStringLiteral("lista de actividades"), [](QWidget*) {
        Paseo::escribir(QStringLiteral("Ovinos y caprinos"));
        Paseo::tecla(Qt::Key_Return);
    });
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(g->cellText(0, MovimientosEconomia::kActividad), QStringLiteral("Ovinos y caprinos"));
    Paseo::clicCelda(g, 0, MovimientosEconomia::kConcepto);
    Paseo::asentar();
    p.alAparecer(QStringLiteral("lista de conceptos"), [](QWidget*) {
        Paseo::escribir(QStringLiteral("Venta de lana"));
        Paseo::tecla(Qt::Key_Return);
    });
    Paseo::tecla(Qt::Key_F2);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(g->cellText(0, MovimientosEconomia::kConcepto), QStringLiteral("Venta de lana"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("Esquila de primavera"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("2350"));
    Paseo::tecla(Qt::Key_Return);
    Paseo::tecla(Qt::Key_Down);
    Paseo::asentar();
    EXPECT_FALSE(g->DataChanged());
    EXPECT_EQ(fincaprueba::conexion()
                  .scalar(QStringLiteral("SELECT la.Descripcion || '/' || r.Descripcion || '/' || e.Valor || '/' || e.Ingreso "
                                         "|| '/' || date(e.Fecha) || '/' || e.Detalle FROM Economia e "
                                         "JOIN ListaActividades la ON la.IDActividad = e.IDActividad "
                                         "JOIN ListaRubros r ON r.IDRubro = e.IDRubro AND r.IDActividad = e.IDActividad"))
                  .toString(),
              QStringLiteral("Ovinos y caprinos/Venta de lana/2350.0/-1/%1/Esquila de primavera").arg(dia.toString(Qt::ISODate)));
    Reloj::Liberar();
}

// Leaving the grid for another control of the window with a row that fails
// its check: the check's one message, the focus back in the grid on the
// cell to mend, the control's click undone and the row kept as typed.
TEST(PaseoEconomia, SalirDeLaRejillaConUnaFilaIncompletaLaRevisa)
{
    Reloj::Fijar(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("IngresosFoco.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    p.principal().bAutenticadoEconomia = true;  // the password given earlier
    frmEconomia* w = abrirIngresos(p);
    ASSERT_NE(w, nullptr);
    DataGrid* g = w->grdEconomia;
    ASSERT_EQ(g->ApproxCount(), 0);

    Paseo::clicCelda(g, 0, MovimientosEconomia::kFecha);
    Paseo::escribir(QStringLiteral("20/03/2024"));
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    ASSERT_TRUE(g->DataChanged());
    p.responder(QStringLiteral("Debe relacionar el asiento con una actividad y un concepto"));
    Paseo::clic(w->optAllMovement);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // The check's one message and nothing else, although the farm has no activity yet.
    EXPECT_EQ(p.mensajes(), QStringList{QStringLiteral("Debe relacionar el asiento con una actividad y un concepto")})
        << p.mensajes().join(u'|').toStdString();
    EXPECT_TRUE(w->optLastMonth->isChecked());
    EXPECT_FALSE(w->cboMes->isVisible());
    QWidget* foco = Paseo::foco();
    EXPECT_TRUE(foco == g || g->isAncestorOf(foco)) << (foco ? foco->metaObject()->className() : "-");
    EXPECT_EQ(g->Col(), int(MovimientosEconomia::kActividad));
    EXPECT_TRUE(g->DataChanged());
    EXPECT_EQ(g->cellValue(0, MovimientosEconomia::kFecha).toDate(), QDate(2024, 3, 20));

    // Dropped with Escape, the grid is left without a question.
    Paseo::tecla(Qt::Key_Escape);
    Paseo::asentar();
    EXPECT_FALSE(g->DataChanged());
    Paseo::clic(w->optAllMovement);
    Paseo::asentar();
    EXPECT_TRUE(w->optAllMovement->isChecked());
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Economia")).toInt(), 0);
    Reloj::Liberar();
}

// On a farm just made with "Crear Granja" the income window reaches the
// activity's cell without a word of its own (the farm has no activity yet);
// a row left with an activity the farm lacks does not hold the window's X,
// which asks the usual question and, answered "Sí", closes without writing
// it. On the offscreen screen and on a desktop, where the click on the X
// takes the focus from the grid.
TEST(PaseoEconomia, EnUnaGranjaNuevaLaActividadSeAlcanzaSinAvisoYLaEquisCierraLaFila)
{
    Reloj::Fijar(QDateTime(QDate(2025, 8, 25), QTime(9, 0)));
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Economia nueva.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    p.principal().bAutenticadoEconomia = true;  // the password given earlier
    frmEconomia* w = abrirIngresos(p);
    ASSERT_NE(w, nullptr);
    DataGrid* g = w->grdEconomia;
    Paseo::clicCelda(g, 0, MovimientosEconomia::kFecha);
    Paseo::escribir(QStringLiteral("20/08/2025"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::asentar();
    ASSERT_EQ(g->Col(), int(MovimientosEconomia::kActividad));
    Paseo::clicCelda(g, 0, MovimientosEconomia::kFecha);
    Paseo::clicCelda(g, 0, MovimientosEconomia::kActividad);
    Paseo::asentar();
    EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'|').toStdString();
    p.responder(QStringLiteral("El valor \"Ovinos\" no está en la lista de IDActividad"));
    Paseo::escribir(QStringLiteral("Ovinos"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();

    p.responder(QStringLiteral("Quiere perder el registro que está modificando?"), QStringLiteral("Sí"));
    Paseo::clicEnLaEquis(WindowManager::marco(w));
    Paseo::asentar();
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(frmEconomiaIngresos::kNombreVentana); }));
    EXPECT_EQ(p.mensajes().filter(QStringLiteral("no está en la lista")).size(), 1) << p.mensajes().join(u'|').toStdString();
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Economia")).toInt(), 0);
    Reloj::Liberar();
}

// After the refusal box of a row that lacks its activity (a click on
// "Aceptar" took the focus from the grid), the window's X asks at its first
// click. A complete row followed by "Aceptar" is written and the window
// closes without offering it for loss.
TEST(PaseoEconomia, TrasUnRechazoLaEquisPreguntaYAceptarGuardaLaFilaCompleta)
{
    Reloj::Fijar(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    Paseo p;
    const QString ruta = fincaConOvinos(QStringLiteral("IngresoAceptar.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    p.principal().bAutenticadoEconomia = true;  // the password given earlier
    frmEconomia* w = abrirIngresos(p);
    ASSERT_NE(w, nullptr);
    DataGrid* g = w->grdEconomia;

    // A date only, then "Aceptar": the check's box, and the window stays.
    Paseo::clicCelda(g, 0, MovimientosEconomia::kFecha);
    Paseo::escribir(QStringLiteral("20/03/2024"));
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    ASSERT_TRUE(g->DataChanged());
    // The box comes as the button is pressed; the farmer's release goes
    // to the box, so the button is never released.
    p.responder(QStringLiteral("Debe relacionar el asiento con una actividad y un concepto"));
    QTest::mousePress(w->cmdOK, Qt::LeftButton);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    ASSERT_TRUE(WindowManager::instancia().estaCargada(frmEconomiaIngresos::kNombreVentana));
    // The X asks at once; "No" keeps the row.
    p.responder(QStringLiteral("Quiere perder el registro que está modificando?"), QStringLiteral("No"));
    Paseo::clicEnLaEquis(WindowManager::marco(w));
    Paseo::asentar();
    EXPECT_TRUE(p.esperarRespuestas()) << p.mensajes().join(u'|').toStdString();
    Paseo::asentar();
    ASSERT_TRUE(WindowManager::instancia().estaCargada(frmEconomiaIngresos::kNombreVentana));
    EXPECT_TRUE(g->DataChanged());

    // The row completed, "Aceptar" writes it and closes.
    ASSERT_EQ(g->Col(), int(MovimientosEconomia::kActividad));
    Paseo::escribir(QStringLiteral("Ovinos"));
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    ASSERT_EQ(g->cellText(0, MovimientosEconomia::kActividad), QStringLiteral("Ovinos"));
    teclearRestoDeLaFila(p, g);
    Paseo::asentar();
    ASSERT_TRUE(g->DataChanged());
    p.olvidarMensajes();
    Paseo::clic(w->cmdOK);
    EXPECT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(frmEconomiaIngresos::kNombreVentana); }));
    EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'|').toStdString();
    EXPECT_EQ(fincaprueba::conexion()
                  .scalar(QStringLiteral("SELECT IDActividad || '/' || IDRubro || '/' || Valor || '/' || Ingreso FROM Economia"))
                  .toString(),
              QStringLiteral("501/601/1800.0/-1"));
    Reloj::Liberar();
}

TEST(PaseoEconomia, EnUnEscritorioTrasUnRechazoLaEquisPreguntaYAceptarGuarda)
{
    escritorio::correrEnEscritorio(QStringLiteral("PaseoEconomia.TrasUnRechazoLaEquisPreguntaYAceptarGuardaLaFilaCompleta"));
}

TEST(PaseoEconomia, EnUnEscritorioLaEquisCierraLaFilaAMedias)
{
    escritorio::correrEnEscritorio(
        QStringLiteral("PaseoEconomia.EnUnaGranjaNuevaLaActividadSeAlcanzaSinAvisoYLaEquisCierraLaFila"));
}

// The milk sales window: a blank invoice refused, one typed with the keys
// and applied twice into one row, the list of sales, and the arrows back
// to it.
TEST(PaseoEconomia, UnaFacturaDeLecheSeRevisaSeGuardaUnaVezYSeVuelveAVer)
{
    Reloj::Fijar(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Leche.fin"));
    fincaprueba::abrir(ruta)->execute(
        QStringLiteral("INSERT INTO ListaCompradores (IDComprador, Descripcion) VALUES (71, 'Lácteos del Valle')"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();

    p.pulsar(1316);
    frmMercadoLeche* w = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        w = qobject_cast<frmMercadoLeche*>(WindowManager::instancia().ventana(frmMercadoLeche::kNombreVentana));
        return w && w->isVisible();
    }));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Mercado de Leche"));
    EsperarTamanoFijoTwips(w, 11055, 5790);  // a fixed dialog border
    // The two quota boxes stand side by side, each under its centred caption;
    // the other values have their caption to their left.
    {
        const auto rotuloDe = [&](QWidget* caja) -> QLabel* {
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->buddy() == caja)
                    return l;
            return nullptr;
        };
        const auto en = [&](QWidget* x) { return QRect(x->mapTo(w, QPoint(0, 0)), x->size()); };
        QLabel* litros = rotuloDe(w->txtLitrosCuota);
        QLabel* precio = rotuloDe(w->txtPrecioCuota);
        ASSERT_TRUE(litros && precio);
        EXPECT_EQ(litros->text(), QStringLiteral("Litros Cuota Periodo"));
        EXPECT_EQ(precio->text(), QStringLiteral("Precio Cuota"));
        EXPECT_EQ(en(w->txtLitrosCuota).top(), en(w->txtPrecioCuota).top());
        EXPECT_LT(en(w->txtLitrosCuota).right(), en(w->txtPrecioCuota).left());
        for (auto [rotulo, caja] : {std::pair<QLabel*, QWidget*>{litros, w->txtLitrosCuota}, {precio, w->txtPrecioCuota}}) {
            EXPECT_LE(en(rotulo).bottom(), en(caja).top());
            EXPECT_LE(qAbs(en(rotulo).center().x() - en(caja).center().x()), 2);
        }
        QLabel* total = rotuloDe(w->txtPrecioTotal);
        ASSERT_TRUE(total);
        EXPECT_LT(en(total).right(), en(w->txtPrecioTotal).left());
    }
    // A blank sale shows today in its three dates.
    const auto fechasDeHoy = [&] {
        for (CajaFecha* f : {w->dpFecha, w->dpFechaInicio, w->dpFechaFinal})
            EXPECT_EQ(f->text(), QStringLiteral("31/03/2024"));
    };
    fechasDeHoy();
    // The window opens on the buyer; Tab walks the header, the three columns
    // of values, the buttons that can be pressed and last the three dates.
    const auto en = [](QWidget* w) { return Paseo::foco() == w || (w && w->isAncestorOf(Paseo::foco())); };
    EXPECT_TRUE(Paseo::esperar([&] { return en(w->cboComprador); }));
    {
        const QList<QWidget*> orden{
            w->txtFactura,        w->txtPrecioBase,     w->txtLitrosLeche,   w->txtBonVolumen,   w->txtPorGrasa,
            w->txtBonGrasa,       w->txtUFC,            w->txtBonUFC,        w->txtReductasa,    w->txtBonReductasa,
            w->txtPorProteinas,   w->txtBonProteinas,   w->txtPorSolidosTot, w->txtBonSolTot,    w->txtCCSS,
            w->txtBonCCSS,        w->txtTemperatura,    w->txtBonTemperatura, w->cboFrecRecoleccion, w->txtBonFrecRecol,
            w->cboOtros,          w->txtBonOtros,       w->txtLitrosCuota,   w->txtPrecioCuota,  w->txtPrecioPromedio,
            w->txtPrecioTotal,    w->cmdIrPrimero,      w->cmdIrAnterior,    w->cmdIrPosterior,  w->cmdIrUltimo,
            w->cmdVerMas,         w->cmdAceptar,        w->cmdCancelar,      w->cmdAplicar,      w->cmdAgrNuevo,
            w->dpFechaInicio,     w->dpFechaFinal,      w->dpFecha,          w->cboComprador};
        for (QWidget* siguiente : orden) {
            if (!siguiente->isVisible() || !siguiente->isEnabled())
                continue;
            Paseo::tecla(Qt::Key_Tab);
            EXPECT_TRUE(en(siguiente)) << siguiente->objectName().toStdString() << " / "
                                       << (Paseo::foco() ? Paseo::foco()->objectName().toStdString() : "-");
        }
    }
    auto filas = [] { return fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Mercado")).toInt(); };

    // A blank invoice: the problems, and the window stays.
    p.responder(QStringLiteral("Debe ingresar algún comprador"));
    Paseo::clic(w->cmdAplicar);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(filas(), 0);

    Paseo::clic(w->cboComprador->lineEdit());
    Paseo::tecla(Qt::Key_Down);
    EXPECT_EQ(w->cboComprador->currentText(), QStringLiteral("Lácteos del Valle"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("F-1"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("0.5"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("1,200"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("0.02"));
    Paseo::tecla(Qt::Key_Tab);
    EXPECT_EQ(w->txtPrecioTotal->text(), QStringLiteral("624"));
    EXPECT_EQ(w->txtPrecioPromedio->text(), QStringLiteral(".52"));
    Paseo::captura(QStringLiteral("mercado_leche"), w);
    Paseo::clic(w->cmdAplicar);
    Paseo::clic(w->cmdAplicar);
    EXPECT_EQ(filas(), 1);
    EXPECT_FALSE(w->txtIDMercado->text().isEmpty());

    // The list of sales: the entry window, on its one tab "Comercio Leche",
    // in front of the market window, which stays open behind it.
    Paseo::clic(w->cmdVerMas);
    frmDatos* datos = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        datos = WindowManager::instancia().ventana<frmDatos>(frmDatos::kNombreVentana);
        return datos && datos->isVisible();
    }));
    ASSERT_EQ(datos->tabDatos()->count(), 1);
    EXPECT_EQ(datos->tabDatos()->tabText(0), QStringLiteral("Comercio Leche"));
    EXPECT_EQ(datos->DisenoActual(), QStringLiteral("Mercado"));
    EXPECT_TRUE(w->isVisible());

    // The walk keeps the sales of the window's opening: from a new blank
    // sale, "<" finds none to show until the window opens again.
    Paseo::clic(w->cmdAgrNuevo);
    EXPECT_TRUE(w->txtFactura->text().isEmpty());
    fechasDeHoy();
    Paseo::clic(w->cmdIrAnterior);
    EXPECT_TRUE(w->txtFactura->text().isEmpty());
    Paseo::clic(w->cmdCancelar);
    EXPECT_TRUE(Paseo::esperar([&] { return !WindowManager::instancia().estaCargada(frmMercadoLeche::kNombreVentana); }));

    // Esc is the cancel button: an edited sale is left as it was stored.
    p.pulsar(1316);
    ASSERT_TRUE(Paseo::esperar([&] {
        w = qobject_cast<frmMercadoLeche*>(WindowManager::instancia().ventana(frmMercadoLeche::kNombreVentana));
        return w && w->isVisible();
    }));
    Paseo::clic(w->cmdIrPrimero);
    ASSERT_EQ(w->txtFactura->text(), QStringLiteral("F-1"));
    Paseo::clic(w->txtFactura);
    Paseo::escribir(QStringLiteral("2"));
    Paseo::tecla(Qt::Key_Escape);
    EXPECT_TRUE(Paseo::esperar([&] { return !WindowManager::instancia().estaCargada(frmMercadoLeche::kNombreVentana); }));
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT Numero FROM Mercado")).toString(), QStringLiteral("F-1"));

    // The milk market report reads the stored sale: its litres in the
    // month it was sold, the last of the twelve columns.
    p.alAparecer(QStringLiteral("Fecha del Período"), [](QWidget* w) { Paseo::clicBoton(QStringLiteral("Aceptar"), w); });
    p.pulsar(1320);
    ASSERT_TRUE(p.esperarRespuestas());
    QFile f(basInformes::RutaReporte());
    ASSERT_TRUE(Paseo::esperar([&] { return f.exists(); }));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f.readAll()).remove(QStringLiteral("\r\n"));
    const qsizetype fila = pagina.indexOf(QStringLiteral("Volumen en Litros</TD>"));
    ASSERT_GE(fila, 0);
    EXPECT_TRUE(pagina.mid(fila, pagina.indexOf(QStringLiteral("</TR>"), fila) - fila).endsWith(QStringLiteral("<TD>1200</TD>")))
        << pagina.mid(fila, 300).toStdString();
    Reloj::Liberar();
}

// The milk sales window's buyer and reason lists: a text the list holds in
// another case is that entry, unasked; a text it lacks (a trailing blank
// too) is asked about and stored as typed, and its new row chosen.
TEST(PaseoEconomia, UnCompradorOUnMotivoTecleadoSeAgregaComoSeEscribio)
{
    Reloj::Fijar(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("LecheListas.fin"));
    fincaprueba::abrir(ruta)->execute(
        QStringLiteral("INSERT INTO ListaCompradores (IDComprador, Descripcion) VALUES (71, 'Lácteos del Valle')"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    p.pulsar(1316);
    frmMercadoLeche* w = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        w = qobject_cast<frmMercadoLeche*>(WindowManager::instancia().ventana(frmMercadoLeche::kNombreVentana));
        return w && w->isVisible();
    }));
    db::Connection& c = fincaprueba::conexion();
    auto teclear = [](QComboBox* combo, const QString& texto) {
        Paseo::clic(combo->lineEdit());
        combo->lineEdit()->selectAll();
        Paseo::escribir(texto);
    };

    teclear(w->cboComprador, QStringLiteral("lácteos del valle"));
    Paseo::tecla(Qt::Key_Tab);
    EXPECT_EQ(w->cboComprador->currentData().toLongLong(), 71);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaCompradores")).toInt(), 1);

    teclear(w->cboComprador, QStringLiteral("Lácteos del Valle "));
    p.responder(QStringLiteral("¿Desea agregarlo?"), QStringLiteral("Sí"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    const qint64 comprador =
        c.scalar(QStringLiteral("SELECT IDComprador FROM ListaCompradores WHERE Descripcion = 'Lácteos del Valle '")).toLongLong();
    ASSERT_GT(comprador, 71);
    EXPECT_FALSE(c.scalar(QStringLiteral("SELECT GuidListaComprador FROM ListaCompradores WHERE IDComprador = ?"), {comprador})
                     .toString()
                     .isEmpty());
    EXPECT_EQ(w->cboComprador->currentData().toLongLong(), comprador);

    const int motivos = c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaMotivosBonificacionLeche")).toInt();
    teclear(w->cboOtros, QStringLiteral(" Bono de invierno"));
    p.responder(QStringLiteral("¿Desea agregarlo?"), QStringLiteral("Sí"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaMotivosBonificacionLeche")).toInt(), motivos + 1);
    const qint64 motivo = c.scalar(QStringLiteral("SELECT IDMotivoBonificacion FROM ListaMotivosBonificacionLeche "
                                                  "WHERE Descripcion = ' Bono de invierno'"))
                              .toLongLong();
    ASSERT_GT(motivo, 0);
    EXPECT_EQ(w->cboOtros->currentData().toLongLong(), motivo);

    // A reason the farm file refuses is the window's own leaving of the list.
    c.execute(QStringLiteral("CREATE TRIGGER motivoRechazado BEFORE INSERT ON ListaMotivosBonificacionLeche "
                             "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    teclear(w->cboOtros, QStringLiteral("Bono de verano"));
    p.responder(QStringLiteral("¿Desea agregarlo?"), QStringLiteral("Sí"));
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    ControlErrores::setObservador(nullptr);
    c.execute(QStringLiteral("DROP TRIGGER motivoRechazado"));
    EXPECT_EQ(informes, QStringList{QStringLiteral("frmMercadoLeche.cboOtros_LostFocus")});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaMotivosBonificacionLeche")).toInt(), motivos + 1);
    Paseo::clic(w->cmdCancelar);
    Reloj::Liberar();
}

// Return in a typed buyer or reason only ends the typing: the lists keep the
// table's rows in their order, a name refused as new enters neither the
// table nor the list, and a name that begins like a listed one is not
// completed into it.
TEST(PaseoEconomia, UnTextoTecleadoConIntroNoEntraEnLasListas)
{
    Reloj::Fijar(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("LecheListasIntro.fin"));
    fincaprueba::abrir(ruta)->execute(
        QStringLiteral("INSERT INTO ListaCompradores (IDComprador, Descripcion) VALUES "
                       "(71, 'Zona Láctea'), (72, 'Árbol Lechero'), (73, 'lácteos del Valle')"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    p.pulsar(1316);
    frmMercadoLeche* w = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        w = qobject_cast<frmMercadoLeche*>(WindowManager::instancia().ventana(frmMercadoLeche::kNombreVentana));
        return w && w->isVisible();
    }));
    db::Connection& c = fincaprueba::conexion();
    auto textos = [](const QComboBox* combo) {
        QStringList r;
        for (int i = 0; i < combo->count(); ++i)
            r << combo->itemText(i);
        return r;
    };
    const QStringList compradores{QStringLiteral("Árbol Lechero"), QStringLiteral("lácteos del Valle"),
                                  QStringLiteral("Zona Láctea")};
    ASSERT_EQ(textos(w->cboComprador), compradores);
    const QStringList motivos = textos(w->cboOtros);
    const int motivosEnTabla = c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaMotivosBonificacionLeche")).toInt();

    for (QComboBox* combo : {w->cboComprador, w->cboOtros}) {
        SCOPED_TRACE(combo->objectName().toStdString());
        Paseo::clic(combo->lineEdit());
        combo->lineEdit()->selectAll();
        Paseo::escribir(QStringLiteral("Bodega Nueva"));
        Paseo::tecla(Qt::Key_Return);
        p.responder(QStringLiteral("¿Desea agregarlo?"), QStringLiteral("No"));
        Paseo::tecla(Qt::Key_Tab);
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_EQ(combo->currentText(), QStringLiteral("Bodega Nueva"));
    }
    EXPECT_EQ(textos(w->cboComprador), compradores);
    EXPECT_EQ(textos(w->cboOtros), motivos);

    // A name that only begins like a listed buyer is a name of its own.
    Paseo::clic(w->cboComprador->lineEdit());
    w->cboComprador->lineEdit()->selectAll();
    Paseo::escribir(QStringLiteral("Zona"));
    p.responder(QStringLiteral("¿Desea agregarlo?"), QStringLiteral("No"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->cboComprador->currentText(), QStringLiteral("Zona"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaCompradores")).toInt(), 3);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaMotivosBonificacionLeche")).toInt(), motivosEnTabla);
    Paseo::clic(w->cmdCancelar);
    Reloj::Liberar();
}

// A sale the farm file refuses: the central handler's box alone, under the
// save's name; a retry saves again, and past the second refusal the window
// keeps the typed sale and nothing is stored.
TEST(PaseoEconomia, UnaVentaDeLecheRechazadaVaAlManejadorYLaVentanaLaConserva)
{
    Reloj::Fijar(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("LecheRechazada.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        c->execute(QStringLiteral("INSERT INTO ListaCompradores (IDComprador, Descripcion) VALUES (71, 'Lácteos del Valle')"));
        c->execute(QStringLiteral("CREATE TRIGGER ventaRechazada BEFORE INSERT ON Mercado BEGIN SELECT RAISE(ABORT, 'no'); END"));
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    p.pulsar(1316);
    frmMercadoLeche* w = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        w = qobject_cast<frmMercadoLeche*>(WindowManager::instancia().ventana(frmMercadoLeche::kNombreVentana));
        return w && w->isVisible();
    }));
    Paseo::clic(w->cboComprador->lineEdit());
    Paseo::tecla(Qt::Key_Down);
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("F-9"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("0.5"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("100"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("0"));
    Paseo::tecla(Qt::Key_Tab);
    EXPECT_EQ(w->txtPrecioTotal->text(), QStringLiteral("50"));
    // A base price beyond a double's range is an overflow for the handler;
    // leaving it empties the total.
    Paseo::clic(w->txtPrecioBase);
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(u'1' + QString(308, u'0'));
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(w->txtPrecioTotal->text(), QString());
    // Back to the base price: a box left on the way recalculates once more.
    if (Paseo::foco() != w->txtPrecioBase) {
        p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
        Paseo::clic(w->txtPrecioBase);
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::asentar();
    }
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(QStringLiteral("0.5"));
    Paseo::tecla(Qt::Key_Tab);
    EXPECT_EQ(w->txtPrecioTotal->text(), QStringLiteral("50"));
    p.olvidarMensajes();
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Reintentar"));
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
    Paseo::clic(w->cmdAceptar);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, (QStringList{QStringLiteral("frmMercadoLeche.insertarRegistro"),
                                     QStringLiteral("frmMercadoLeche.insertarRegistro")}));
    EXPECT_TRUE(WindowManager::instancia().estaCargada(frmMercadoLeche::kNombreVentana));
    EXPECT_EQ(w->txtFactura->text(), QStringLiteral("F-9"));
    EXPECT_TRUE(w->txtIDMercado->text().isEmpty());
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Mercado")).toInt(), 0);
    Paseo::clic(w->cmdCancelar);
    ASSERT_TRUE(Paseo::esperar([&] { return !WindowManager::instancia().estaCargada(frmMercadoLeche::kNombreVentana); }));

    // Sales that cannot be read: the handler's box alone, then a blank window.
    fincaprueba::conexion().execute(QStringLiteral("ALTER TABLE Mercado RENAME TO MercadoAparte"));
    informes.clear();
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Omitir"));
    p.pulsar(1316);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] {
        w = qobject_cast<frmMercadoLeche*>(WindowManager::instancia().ventana(frmMercadoLeche::kNombreVentana));
        return w && w->isVisible();
    }));
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, QStringList{QStringLiteral("frmMercadoLeche.Form_Load")});
    EXPECT_TRUE(w->txtFactura->text().isEmpty());
    // A duplicate invoice look-up that cannot read goes under its own name;
    // past it nothing is stored and the window keeps the sale.
    Paseo::clic(w->cboComprador->lineEdit());
    Paseo::tecla(Qt::Key_Down);
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("F-10"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("0.5"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("100"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("0"));
    Paseo::tecla(Qt::Key_Tab);
    informes.clear();
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
    Paseo::clic(w->cmdAceptar);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, QStringList{QStringLiteral("frmMercadoLeche.validarFactura")});
    EXPECT_TRUE(WindowManager::instancia().estaCargada(frmMercadoLeche::kNombreVentana));
    EXPECT_EQ(w->txtFactura->text(), QStringLiteral("F-10"));
    Paseo::clic(w->cmdCancelar);
    fincaprueba::conexion().execute(QStringLiteral("ALTER TABLE MercadoAparte RENAME TO Mercado"));
    Reloj::Liberar();
}

// The value history from the animal window's "Valor" button: the animal's
// rows, its entry value and its curve.
TEST(PaseoEconomia, ElValorDeUnAnimalMuestraSuHistoria)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Historia.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Nacimiento, ValorIngreso) "
                                  "VALUES (1, 'C1', -1, -1, '2023-01-01', 200)"));
        c->execute(QStringLiteral("INSERT INTO AnimalValorizacion (IDAnimal, IDCategoria, Anio, Mes, Edad, ValorAnterior, Valor, Proceso) VALUES"
                                  " (1, 1, 2023, 1, 0, 200, 250, 'C'), (1, 3, 2023, 2, 1, 250, 300, 'C'), (1, 3, 2023, 3, 2, 300, 360, 'C')"));
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // The animal window on C1, then its "Valor" button.
    basFunciones::CargarFichaAnimal(QStringLiteral("1"));
    frmAnimal* ficha = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        ficha = qobject_cast<frmAnimal*>(WindowManager::instancia().ventana(QString::fromLatin1(frmAnimal::kNombre)));
        return ficha && ficha->isVisible() && ficha->txtNombre()->text() == QLatin1String("C1");
    }));
    Paseo::clic(ficha->cmdValor());
    QPointer<frmDatosGrafico> w;
    ASSERT_TRUE(Paseo::esperar([&] {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* g = qobject_cast<frmDatosGrafico*>(v); g && g->isVisible())
                w = g;
        for (QWidget* v : WindowManager::instancia().cargadas())
            if (auto* g = qobject_cast<frmDatosGrafico*>(v); g && g->isVisible())
                w = g;
        return !w.isNull();
    }));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Entrada de datos"));
    EXPECT_EQ(w->grdDatos->rowCount(), 3);
    // The two values in the program's money form, as every money column.
    EXPECT_EQ(w->grdDatos->item(0, 5)->text().toStdString(), "$200.00");
    EXPECT_EQ(w->grdDatos->item(2, 6)->text().toStdString(), "$360.00");
    EXPECT_EQ(w->lblValorEntrada->text(), QStringLiteral("200"));
    EXPECT_FALSE(w->lblValorSalida->isVisible());
    ASSERT_EQ(w->chartGeneral->Content().series.size(), 1u);
    EXPECT_EQ(w->chartGeneral->Content().series[0].puntos.size(), 10u);
    Paseo::captura(QStringLiteral("historia_valor"), w);
    Paseo::clic(w->cmdCancel);
    EXPECT_TRUE(Paseo::esperar([&] { return !w || !w->isVisible(); }));
}

}  // namespace
