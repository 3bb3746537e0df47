// Walks: the breed registry's check-list from its ribbon button (ticks by
// click and Space, select all and invert, a chip read by the reader over a
// pseudo-terminal, a repeated chip refused, sorting by a heading), then the
// export dialog with all four choices and a producer value missing.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/Paseo.h"

#include "capture/SimuladorLector.h"

#include "capture/frmMicrochipCaptura.h"
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"
#include "core/PuertosSerie.h"
#include "core/VerificacionFinca.h"
#include "core/grid/DataGrid.h"
#include "core/ui/WindowManager.h"
#include "core/ui/IHTMLDocument.h"
#include "core/ui/WebBrowser.h"
#include "listings/frmListado.h"
#include "registry/ArchivosIlvo.h"
#include "registry/ProductorIlvo.h"
#include "registry/frmIlvoEnvioDatos.h"
#include "registry/frmIlvoImprimir.h"
#include "core/grid/Twips.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace {

using paseo::Paseo;
using simulador::SimuladorLector;

constexpr int kEnvioDatosIlvo = 1430;

// The desktop of the walk: a folder of its own, named in the user's dirs file.
QString escritorioDelPaseo()
{
    const QString escritorio = testenv::newTempDir() + QStringLiteral("/Escritorio");
    QDir().mkpath(escritorio);
    QFile dirs(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs"));
    EXPECT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DESKTOP_DIR=\"" + escritorio.toUtf8() + "\"\n");
    return escritorio;
}

class PaseoRegistro : public ::testing::Test {
protected:
    void abrirFinca()
    {
        const QString archivo = fincaprueba::copiarPlantilla(QStringLiteral("Registro.fin"));
        ASSERT_TRUE(p.principal().AbrirArchivo(archivo));
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::asentar();
        db::Connection& c = fincaprueba::conexion();
        const std::pair<const char*, const char*> datos[] = {
            {"txtProductor", "Juan Pérez"}, {"txtFolioProd", "P-17"}, {"txtCentroProd", "La Loma"},
            {"txtFolioCentroProd", "C-9"}, {"txtTecnico", "Ana Ruiz"}, {"txtFolioTecnico", "T-3"},
            {"txtAsociacion", "Asociación Merino"}, {"cboDepto", "Florida"}};
        for (const auto& [control, valor] : datos) {
            c.execute(QStringLiteral("DELETE FROM DatosFinca WHERE Control = ?"), {QString::fromUtf8(control)});
            c.execute(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES (?, ?)"),
                      {QString::fromUtf8(control), QString::fromUtf8(valor)});
        }
        const QDate hoy = QDate::currentDate();
        const std::tuple<const char*, int, QVariant> animales[] = {
            {"Lucera", 300, QStringLiteral("982 000123456789")}, {"Brisa", 500, QVariant()}, {"Alba", 700, QVariant()}};
        for (const auto& [nombre, dias, chip] : animales)
            c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Presente, EsPajilla, Nacimiento, NumeroMicrochip) "
                                     "VALUES (?, -1, -1, 0, ?, ?)"),
                      {QString::fromUtf8(nombre), hoy.addDays(-dias), chip});
        c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'PuertoSensor'"));
        c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PuertoSensor', '7')"));
        CParametrosVarios::LiberarInstancia();
        ASSERT_TRUE(PuertosSerie::AsignarRuta(7, sim.ruta()));
    }
    // The farm's check has said it is sound: the handler's rows go into it.
    static bool fincaSana()
    {
        return Paseo::esperar([] {
            const auto v = FarmHandles::verificacion();
            return !v || v->estado() == VerificacionFinca::Estado::Sana;
        });
    }
    frmIlvoEnvioDatos* abrirLista()
    {
        p.pulsar(kEnvioDatosIlvo);
        frmIlvoEnvioDatos* f = nullptr;
        EXPECT_TRUE(Paseo::esperar([&] {
            f = qobject_cast<frmIlvoEnvioDatos*>(WindowManager::instancia().ventana(QString::fromLatin1(frmIlvoEnvioDatos::kNombre)));
            return f && f->isVisible();
        }));
        if (f) {
            // The designed places, in twips; the grid, the button and the
            // title follow the window's size.
            const auto px = [](int t) { return Twips::toPixels(t); };
            EXPECT_EQ(f->chkInvertir()->geometry(), QRect(px(240), px(480), px(1935), px(255)));
            const QRect grilla = f->grdDatosIlvo()->geometry();
            EXPECT_EQ(grilla.topLeft(), QPoint(px(120), px(840)));
            EXPECT_EQ(grilla.width(), f->width() - px(200));
            if (f->height() > px(2000)) {
                EXPECT_EQ(grilla.height(), f->height() - px(2000));
            }
            EXPECT_EQ(f->cmdGrabar()->geometry(), QRect(px(5280), f->height() - px(600), px(1455), px(495)));
        }
        return f;
    }
    // Every row ticked and "Grabar": the export dialog it opens.
    static frmIlvoImprimir* grabarTodo(frmIlvoEnvioDatos* f)
    {
        Paseo::clic(f->chkSeleccionarTodo());
        Paseo::clic(f->cmdGrabar());
        frmIlvoImprimir* d = nullptr;
        EXPECT_TRUE(Paseo::esperar([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if ((d = qobject_cast<frmIlvoImprimir*>(w)) && d->isVisible())
                    return true;
            return false;
        }));
        if (d) {
            // The designed size and places, in twips.
            const auto twips = [](int x, int y, int an, int al) {
                return QRect(Twips::toPixels(x), Twips::toPixels(y), Twips::toPixels(an), Twips::toPixels(al));
            };
            // At least the designed size: widened where its title needs it.
            EXPECT_GE(d->width(), Twips::toPixels(3870));
            EXPECT_EQ(d->height(), Twips::toPixels(4230));
            EXPECT_EQ(d->minimumSize(), d->maximumSize());
            EXPECT_EQ(d->chkImpInfInv->geometry(), twips(120, 600, 3375, 375));
            EXPECT_EQ(d->chkExportarExcel->parentWidget()->geometry(), twips(120, 2280, 3615, 1095));
            EXPECT_EQ(d->cmdCancelar->geometry(), twips(2160, 3720, 1215, 375));
        }
        return d;
    }
    QStringList columna(int col)
    {
        QStringList r;
        auto st = fincaprueba::conexion().prepare(QStringLiteral("SELECT %1 FROM SeleccionIlvo ORDER BY nombre")
                                                      .arg(QLatin1String(col == 0 ? "seleccion" : "numeromicrochip")));
        while (st.next())
            r << st.value(0).toString();
        return r;
    }
    QStringList nombresEnLaGrilla(DataGrid* g)
    {
        QStringList r;
        for (int i = 0; i < g->ApproxCount(); ++i)
            r << g->cellText(i, 5);
        return r;
    }
    void clicCabeza(DataGrid* g, int col)
    {
        QHeaderView* h = g->horizontalHeader();
        g->scrollTo(g->model()->index(0, col));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(col) + 4, h->height() / 2));
        Paseo::asentar();
    }
    // A click on the tick box of the row's selection cell.
    void clicMarca(DataGrid* g, int fila)
    {
        const QModelIndex i = g->model()->index(fila, 0);
        g->scrollTo(i);
        const QRect r = g->visualRect(i);
        QStyleOptionButton o;
        const int ancho = g->style()->pixelMetric(QStyle::PM_IndicatorWidth, &o, g);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 3 + ancho / 2, r.center().y()));
    }
    void dobleClic(DataGrid* g, int fila, int col)
    {
        const QModelIndex i = g->model()->index(fila, col);
        g->scrollTo(i);
        const QPoint punto = g->visualRect(i).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, punto);
    }

    SimuladorLector sim;
    QString escritorio = escritorioDelPaseo();
    Paseo p;
};

TEST_F(PaseoRegistro, LaListaDeChequeoMarcaLeeChipsYOrdena)
{
    abrirFinca();
    frmIlvoEnvioDatos* f = abrirLista();
    ASSERT_NE(f, nullptr);
    DataGrid* g = f->grdDatosIlvo();
    EXPECT_EQ(nombresEnLaGrilla(g), (QStringList{"Alba", "Brisa", "Lucera"}));
    const QDate hoy = QDate::currentDate();
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT date(Inicial) || ' ' || date(Final) FROM FechasListados")).toString(),
              hoy.addDays(-1825).toString(Qt::ISODate) + u' ' + hoy.toString(Qt::ISODate));
    Paseo::captura(QStringLiteral("registro-lista"), f);

    // A tick by click on Alba, by Space on Brisa; each row is written as the grid leaves it.
    clicMarca(g, 0);
    Paseo::clicCelda(g, 1, 0);
    Paseo::tecla(Qt::Key_Space);
    Paseo::clicCelda(g, 2, 2);
    ASSERT_TRUE(Paseo::esperar([&] { return columna(0) == QStringList{"true", "true", "false"}; })) << columna(0).join(u',').toStdString();

    Paseo::clic(f->chkSeleccionarTodo());
    EXPECT_EQ(columna(0), (QStringList{"true", "true", "true"}));
    fincaprueba::conexion().execute(QStringLiteral("UPDATE SeleccionIlvo SET seleccion = NULL WHERE nombre = 'Alba'"));
    Paseo::clic(f->chkInvertir());
    EXPECT_EQ(columna(0), (QStringList{"true", "false", "false"}));  // a tick without value becomes true

    // The reader's chip into Alba's cell.
    p.alAparecer(QStringLiteral("chip capture for Alba"), [&](QWidget* w) {
        auto* d = qobject_cast<frmMicrochipCaptura*>(w);
        ASSERT_NE(d, nullptr);
        sim.Enviar("982000555555555\r\n");
        ASSERT_TRUE(Paseo::esperar([&] { return d->txtMicrochip()->text() == QStringLiteral("982 000555555555"); }));
        Paseo::captura(QStringLiteral("registro-captura"), d);
        Paseo::clicBoton(QStringLiteral("Aceptar"), d);
    });
    dobleClic(g, 0, 1);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(columna(1).value(0), "982 000555555555");

    // The same chip read for Brisa: refused, her cell keeps its value.
    p.alAparecer(QStringLiteral("chip capture for Brisa"), [&](QWidget* w) {
        auto* d = qobject_cast<frmMicrochipCaptura*>(w);
        ASSERT_NE(d, nullptr);
        sim.Enviar("982000555555555\r\n");
        ASSERT_TRUE(Paseo::esperar([&] { return !d->txtMicrochip()->text().isEmpty(); }));
        Paseo::clicBoton(QStringLiteral("Aceptar"), d);
    });
    // A plain box: no icon.
    p.alAparecer(QStringLiteral("repeated chip box"), [](QWidget* w) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(caja, nullptr);
        EXPECT_EQ(caja->text(), QStringLiteral("El número de chip ya está asociado a otro animal"));
        EXPECT_EQ(caja->icon(), QMessageBox::NoIcon);
        Paseo::clicBoton(QStringLiteral("Aceptar"), caja);
    });
    dobleClic(g, 1, 1);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(columna(1).value(1), "");

    // Lucera's chip typed without its blank on Brisa's row: refused and put back.
    p.responder(QStringLiteral("El número de chip ya está asociado a otro animal"));
    Paseo::clicCelda(g, 1, 2);
    Paseo::clicCelda(g, 1, 1);
    Paseo::escribir(QStringLiteral("982000123456789"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::clicCelda(g, 2, 2);
    EXPECT_EQ(columna(1).value(1), "");
    EXPECT_EQ(g->cellText(1, 1), "");

    // Headings 5 and 9 both sort by the name; the year of birth otherwise.
    clicCabeza(g, 3);
    EXPECT_EQ(nombresEnLaGrilla(g), (QStringList{"Alba", "Brisa", "Lucera"}));
    clicCabeza(g, 9);
    const QStringList porNombre = nombresEnLaGrilla(g);
    clicCabeza(g, 5);
    EXPECT_EQ(nombresEnLaGrilla(g), porNombre);
    EXPECT_EQ(porNombre, (QStringList{"Alba", "Brisa", "Lucera"}));

    WindowManager::instancia().descargar(QString::fromLatin1(frmIlvoEnvioDatos::kNombre));
    PuertosSerie::AsignarRuta(7, QString());
}

// The list is the farmer's to shape: a row typed on the new-row line comes
// ticked, a name can be edited, a row deleted goes from the table.
TEST_F(PaseoRegistro, LaListaAceptaFilasNuevasNombresYBorrados)
{
    abrirFinca();
    frmIlvoEnvioDatos* f = abrirLista();
    ASSERT_NE(f, nullptr);
    DataGrid* g = f->grdDatosIlvo();
    ASSERT_EQ(g->ApproxCount(), 3);
    const auto valor = [](const char* sql) { return fincaprueba::conexion().scalar(QString::fromUtf8(sql)); };

    // A new animal typed under the last row.
    Paseo::clicCelda(g, 3, 5);
    Paseo::escribir(QStringLiteral("Nueva"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::clicCelda(g, 0, 2);
    ASSERT_TRUE(Paseo::esperar([&] { return valor("SELECT COUNT(*) FROM SeleccionIlvo").toInt() == 4; }));
    EXPECT_TRUE(valor("SELECT seleccion FROM SeleccionIlvo WHERE Nombre = 'Nueva'").toBool());

    // Alba's name edited.
    Paseo::clicCelda(g, 0, 5);
    Paseo::escribir(QStringLiteral("Albita"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::clicCelda(g, 1, 2);
    ASSERT_TRUE(Paseo::esperar([&] { return valor("SELECT COUNT(*) FROM SeleccionIlvo WHERE Nombre = 'Albita'").toInt() == 1; }));

    // Brisa's row deleted.
    int brisa = -1;
    for (int i = 0; i < g->ApproxCount(); ++i)
        if (g->cellText(i, 5) == QStringLiteral("Brisa"))
            brisa = i;
    ASSERT_GE(brisa, 0);
    Paseo::clicCelda(g, brisa, 3);
    Paseo::tecla(Qt::Key_Delete);
    Paseo::asentar();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM SeleccionIlvo WHERE Nombre = 'Brisa'").toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM SeleccionIlvo").toInt(), 3);

    WindowManager::instancia().descargar(QString::fromLatin1(frmIlvoEnvioDatos::kNombre));
    PuertosSerie::AsignarRuta(7, QString());
}

// A request file that cannot be written (a folder stands in its place) goes
// to the central handler under its writer, leaves the inventory file written
// all the same, and the summary says so.
TEST_F(PaseoRegistro, SinSolicitudElInventarioSeEscribeIgual)
{
    abrirFinca();
    frmIlvoEnvioDatos* f = abrirLista();
    ASSERT_NE(f, nullptr);
    frmIlvoImprimir* d = grabarTodo(f);
    ASSERT_NE(d, nullptr);
    const QString carpeta = escritorio + QStringLiteral("/Ilvo");
    ASSERT_TRUE(QDir().mkpath(carpeta + QStringLiteral("/SolReg.txt")));
    ASSERT_TRUE(fincaSana());
    Paseo::clic(d->chkEnvioIlvo);
    // Enter presses no button: nothing is produced until Aceptar; Esc
    // does not close it (it has no cancel button).
    Paseo::tecla(Qt::Key_Return);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::asentar();
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(QFile::exists(carpeta + QStringLiteral("/InfInv.txt")));
    // Brisa and Alba have no chip: the central handler tells each, and going
    // on leaves their lines out; then it tells the file it could not write.
    for (int i = 0; i < 3; ++i)
        p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Omitir"));
    p.alAparecer(QStringLiteral("the summary"), [&](QWidget* caja) {
        EXPECT_TRUE(paseo::textoDe(caja).startsWith(QStringLiteral("Los archivos planos no fueron generados: ")))
            << paseo::textoDe(caja).toStdString();
        // A plain box: no icon.
        auto* m = qobject_cast<QMessageBox*>(caja);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->icon(), QMessageBox::NoIcon);
        Paseo::clicBoton(QStringLiteral("Aceptar"), caja);
    });
    Paseo::clic(d->cmdAceptar);
    ASSERT_TRUE(p.esperarRespuestas());
    QFile inventario(carpeta + QStringLiteral("/InfInv.txt"));
    ASSERT_TRUE(inventario.open(QIODevice::ReadOnly));
    EXPECT_FALSE(inventario.readAll().isEmpty());
    EXPECT_EQ(fincaprueba::conexion()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores WHERE Procedimiento = "
                                         "'EnviarAutomaticoIlvoSolReg' AND Objeto = 'frmIlvoImprimir' "
                                         "AND Descripcion LIKE 'No se pudo%'"))
                  .toInt(),
              1);

    WindowManager::instancia().descargarTodas({QStringLiteral("frmPotreros")});
    PuertosSerie::AsignarRuta(7, QString());
}

// With the check-list table gone, each of the window's clicks tells its
// failure to the central handler under the click's own name.
TEST_F(PaseoRegistro, CadaClicQueFallaSeDiceConSuNombre)
{
    abrirFinca();
    frmIlvoEnvioDatos* f = abrirLista();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(fincaSana());
    fincaprueba::conexion().execute(QStringLiteral("ALTER TABLE SeleccionIlvo RENAME TO Apartada"));
    const QString caja = QStringLiteral("Error en los Datos Ingresados por el Usuario.");
    for (int i = 0; i < 2; ++i)
        p.responder(caja, QStringLiteral("Anular"));
    Paseo::clic(f->chkSeleccionarTodo());
    ASSERT_TRUE(p.esperarRespuestas());
    for (int i = 0; i < 2; ++i)
        p.responder(caja, QStringLiteral("Anular"));
    Paseo::clic(f->chkInvertir());
    ASSERT_TRUE(p.esperarRespuestas());
    const auto registrados = [](const char* procedimiento, const char* modulo) {
        return fincaprueba::conexion()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores WHERE Procedimiento = ? AND Objeto = ?"),
                    {QString::fromLatin1(procedimiento), QString::fromLatin1(modulo)})
            .toInt();
    };
    EXPECT_EQ(registrados("chkSelTodo_Click", "frmIlvoEnvioDatos"), 2);
    EXPECT_EQ(registrados("chkInvSel_Click", "frmIlvoEnvioDatos"), 2);

    fincaprueba::conexion().execute(QStringLiteral("ALTER TABLE Apartada RENAME TO SeleccionIlvo"));
    WindowManager::instancia().descargar(QString::fromLatin1(frmIlvoEnvioDatos::kNombre));
    PuertosSerie::AsignarRuta(7, QString());
}

// A check-list that cannot be read is the request writer's failure, told
// under the writer's own name: the inventory file is written all the same,
// and the text files' summary line says they were not made.
TEST_F(PaseoRegistro, UnaListaQueNoSeLeeEsFallaDelEscritorDeLaSolicitud)
{
    abrirFinca();
    frmIlvoEnvioDatos* f = abrirLista();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(fincaSana());
    const QString carpeta = escritorio + QStringLiteral("/Ilvo");
    const struct {
        bool texto;
        const char* trampa;
        const char* inventario;
        const char* resumen;
    } casos[] = {
        {true, "frmIlvoImprimir.EnviarAutomaticoIlvoSolReg", "InfInv.txt", "Los archivos planos no fueron generados: "},
        {false, "frmIlvoEnviaDatos.ExportarSolicitudRegistro", "InfInv.xlsx",
         "Los archivos de excel están ubicados en la ruta "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.inventario);
        frmIlvoImprimir* d = grabarTodo(f);
        ASSERT_NE(d, nullptr);
        Paseo::clic(c.texto ? d->chkEnvioIlvo : d->chkExportarExcel);
        p.responder(QStringLiteral("Error"), QStringLiteral("Omitir"));
        p.alAparecer(QStringLiteral("the summary"), [&](QWidget* caja) {
            EXPECT_TRUE(paseo::textoDe(caja).startsWith(QString::fromUtf8(c.resumen))) << paseo::textoDe(caja).toStdString();
            Paseo::clicBoton(QStringLiteral("Aceptar"), caja);
        });
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("SeleccionIlvo"));
            Paseo::clic(d->cmdAceptar);
            ASSERT_TRUE(p.esperarRespuestas());
            informados = rechazo.informados;
        }
        // First the request writer's failure (the inventory's animals
        // without chip follow it, passed over).
        EXPECT_EQ(informados.value(0), QString::fromLatin1(c.trampa)) << informados.join(u'|').toStdString();
        EXPECT_TRUE(QFile::exists(carpeta + u'/' + QLatin1String(c.inventario)));
        const QPointer<frmIlvoImprimir> cerrado(d);
        ASSERT_TRUE(Paseo::esperar([&] { return cerrado.isNull(); }));
    }
    WindowManager::instancia().descargarTodas({QStringLiteral("frmPotreros")});
    PuertosSerie::AsignarRuta(7, QString());
}

TEST_F(PaseoRegistro, LaExportacionHaceLosArchivosYLosDosListados)
{
    abrirFinca();
    fincaprueba::conexion().execute(QStringLiteral("UPDATE DatosFinca SET Valor = NULL WHERE Control = 'txtTecnico'"));
    frmIlvoEnvioDatos* f = abrirLista();
    ASSERT_NE(f, nullptr);
    frmIlvoImprimir* d = grabarTodo(f);
    ASSERT_NE(d, nullptr);
    const QString carpeta = escritorio + QStringLiteral("/Ilvo");
    EXPECT_TRUE(QDir(carpeta).exists());
    for (QCheckBox* c : {d->chkEnvioIlvo, d->chkExportarExcel, d->chkImpInfInv, d->chkImpSolReg})
        Paseo::clic(c);
    Paseo::captura(QStringLiteral("registro-exportacion"), d);

    // The missing technician: asked once, the farm window closed unfilled.
    // The farm window opens once the box is answered; the walk closes it.
    bool granja = false;
    p.alAparecer(QStringLiteral("missing farm data box"), [&granja](QWidget* w) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(caja, nullptr);
        EXPECT_EQ(caja->text(), QString::fromUtf8(ProductorIlvo::kFaltanDatos));
        EXPECT_EQ(caja->icon(), QMessageBox::NoIcon);
        QTimer::singleShot(0, [&granja] {
            granja = Paseo::esperar([] {
                QWidget* v = WindowManager::instancia().ventana(QStringLiteral("frmGranja"));
                return v && v->isVisible();
            });
            Paseo::cerrar(WindowManager::instancia().ventana(QStringLiteral("frmGranja")));
        });
        Paseo::clicBoton(QStringLiteral("Aceptar"), caja);
    });
    // Brisa and Alba have no chip: no request line, in the text file and
    // in the workbook.
    for (int i = 0; i < 4; ++i)
        p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Omitir"));
    const QString resumen = QStringLiteral("Los archivos planos fueron generados automáticamente\r"
                                           "Los archivos de excel están ubicados en la ruta ") +
                            carpeta + QStringLiteral("\rEl formato para imprimir el inventario de animales esta en pantalla\r"
                                                     "El formato para imprimir la solicitud de registro de animales esta en pantalla\r");
    p.responder(resumen);
    Paseo::clic(d->cmdAceptar);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(granja);
    EXPECT_EQ(p.mensajes().count(QString::fromUtf8(ProductorIlvo::kFaltanDatos)), 1);
    for (const char* archivo : {"SolReg.txt", "InfInv.txt", "SolReg.xlsx", "InfInv.xlsx"})
        EXPECT_TRUE(QFile::exists(carpeta + u'/' + QLatin1String(archivo))) << archivo;
    QFile sol(carpeta + QStringLiteral("/SolReg.txt"));
    ASSERT_TRUE(sol.open(QIODevice::ReadOnly));
    EXPECT_EQ(sol.readAll().count("\r\n"), 2);  // the header and the one ticked animal with a chip

    QStringList titulos;
    for (QWidget* w : WindowManager::instancia().cargadas())
        if (auto* l = qobject_cast<basListados::frmListado*>(w))
            titulos << l->windowTitle();
    EXPECT_TRUE(titulos.contains(QStringLiteral("Listado Información Inventario I.L.V.O."))) << titulos.join(u'|').toStdString();
    EXPECT_TRUE(titulos.contains(QStringLiteral("Listado Solicitudes de Registro I.L.V.O."))) << titulos.join(u'|').toStdString();
    // Each window keeps its own page, though both went through Informe.htm.
    for (QWidget* w : WindowManager::instancia().cargadas()) {
        auto* l = qobject_cast<basListados::frmListado*>(w);
        if (!l)
            continue;
        const QString texto = l->webListado->Document()->body()->innerText();
        if (l->windowTitle() == QStringLiteral("Listado Solicitudes de Registro I.L.V.O.")) {
            EXPECT_TRUE(texto.contains(QStringLiteral("Información para Solicitudes de Registro")));
            EXPECT_TRUE(texto.contains(QStringLiteral("982000123456789")));
            Paseo::captura(QStringLiteral("registro-listado-59"), WindowManager::marco(l));
        } else if (l->windowTitle() == QStringLiteral("Listado Información Inventario I.L.V.O.")) {
            EXPECT_TRUE(texto.contains(QStringLiteral("Información Solicitada para Inventario")));
        }
    }
    WindowManager::instancia().descargarTodas({QStringLiteral("frmPotreros")});
    PuertosSerie::AsignarRuta(7, QString());
}

}  // namespace
