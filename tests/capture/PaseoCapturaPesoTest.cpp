// Walks: the weighing, body-condition and weaning chute windows from the
// ribbon, the reader and the scale on pseudo-terminals, values typed with
// keys into the row a tag started, the next tag writing it.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "SimuladorLector.h"

#include "capture/VentanaLector.h"
#include "capture/frmMicrochipCondicionCorporal.h"
#include "capture/frmMicrochipControlLechero.h"
#include "capture/frmMicrochipSecado.h"
#include "core/ui/CajaFecha.h"
#include "capture/frmMicrochipDestetes.h"
#include "capture/frmMicrochipPesajes.h"
#include "core/CParametrosVarios.h"
#include "core/PuertosSerie.h"
#include "core/Reloj.h"
#include "core/grid/DataGrid.h"
#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

using paseo::Paseo;
using simulador::SimuladorLector;

// The farm open from the ribbon's file, Lucera (30, ...030) and Nube (31,
// ...031), Nube's lamb Copo (32, ...032); reader on port 7, scale on 8.
struct Manga {
    SimuladorLector lector;
    SimuladorLector bascula;
    Paseo p;

    explicit Manga(const QString& nombre)
    {
        const QString archivo = fincaprueba::copiarPlantilla(nombre);
        EXPECT_TRUE(p.principal().AbrirArchivo(archivo));
        EXPECT_TRUE(p.esperarRespuestas());
        Paseo::asentar();
        db::Connection& c = fincaprueba::conexion();
        c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre IN ('PuertoSensor', 'PuertoBascula')"));
        c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PuertoSensor', '7'), ('PuertoBascula', '8')"));
        c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja, "
                                 "NumeroMicrochip, IDMadre) VALUES "
                                 "(30, 'Lucera', -1, -1, 0, 0, '2020-01-01', '2020-01-01', '982 000000000030', NULL), "
                                 "(31, 'Nube', -1, -1, 0, 0, '2020-01-01', '2020-01-01', '982 000000000031', NULL), "
                                 "(32, 'Copo', 0, -1, 0, 0, '2024-01-01', '2024-01-01', '982 000000000032', 31)"));
        CParametrosVarios::LiberarInstancia();
        EXPECT_TRUE(PuertosSerie::AsignarRuta(7, lector.ruta()));
        EXPECT_TRUE(PuertosSerie::AsignarRuta(8, bascula.ruta()));
    }
    ~Manga()
    {
        PuertosSerie::AsignarRuta(7, QString());
        PuertosSerie::AsignarRuta(8, QString());
    }

    template <class V>
    V* abrir(int comando)
    {
        p.pulsar(comando);
        V* w = nullptr;
        const bool visible = Paseo::esperar([&] {
            w = qobject_cast<V*>(WindowManager::instancia().ventana(QString::fromLatin1(V::kNombre)));
            return w && w->isVisible();
        });
        EXPECT_TRUE(visible);
        if (w) {
            w->activateWindow();
            Paseo::esperar([&] { return w->isActiveWindow(); });
            w->grdDatos()->setFocus();
        }
        return w;
    }
    static db::Connection& c() { return fincaprueba::conexion(); }
    static QString uno(const QString& sql) { return c().scalar(sql).toString(); }
};

TEST(PaseoCapturaPeso, PesajeTecleadoYDeLaBascula)
{
    Manga m(QStringLiteral("PesajesManga.fin"));
    auto* w = m.abrir<frmMicrochipPesajes>(1426);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->bascula().abierta());
    DataGrid* g = w->grdDatos();

    m.lector.Enviar("982000000000030\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return !g->isCellEmpty(g->Row(), frmMicrochipPesajes::colAnimal); }));
    EXPECT_EQ(g->Columns()[frmMicrochipPesajes::colAnimal].Text(), "Lucera");
    // The farmer moves to the weight and types it.
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("38.5"));
    Paseo::tecla(Qt::Key_Tab);
    m.lector.Enviar("982000000000031\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return m.uno(QStringLiteral("SELECT group_concat(IDAnimal || '/' || Peso) FROM Pesajes")) == "30/38.5"; }));
    // Nube's weight from the scale.
    m.bascula.Enviar("41.25\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return g->cellValue(g->Row(), frmMicrochipPesajes::colPeso).toString() == "41.25"; }));
    Paseo::captura(QStringLiteral("manga-pesajes"), w);
    WindowManager::instancia().descargar(w);
}

TEST(PaseoCapturaPeso, CondicionTecleadaYRedondeada)
{
    Manga m(QStringLiteral("CondicionManga.fin"));
    auto* w = m.abrir<frmMicrochipCondicionCorporal>(1427);
    ASSERT_TRUE(w);
    DataGrid* g = w->grdDatos();
    m.lector.Enviar("982000000000030\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return !g->isCellEmpty(g->Row(), frmMicrochipCondicionCorporal::colAnimal); }));
    EXPECT_EQ(g->Col(), int(frmMicrochipCondicionCorporal::colCondicion));
    // The score typed; the next tag writes the row (the last column: no Tab onwards).
    Paseo::escribir(QStringLiteral("3.3"));
    m.lector.Enviar("982000000000031\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] {
        return m.uno(QStringLiteral("SELECT group_concat(IDAnimal || '/' || Condicion) FROM CondicionCorporal")) == "30/3.25";
    }));
    EXPECT_EQ(m.uno(QStringLiteral("SELECT date(Fecha) FROM CondicionCorporal")), Reloj::Hoy().toString(Qt::ISODate));
    Paseo::escribir(QStringLiteral("2"));
    Paseo::captura(QStringLiteral("manga-condicion"), w);
    WindowManager::instancia().descargar(w);
}

// A treatment name typed into a slot and left unpicked is a new treatment,
// created as typed after its kind question, even when the list has that name.
TEST(PaseoCapturaPeso, CondicionTratamientoTecleadoSeCreaComoSeEscribe)
{
    Manga m(QStringLiteral("CondicionTratamientoTecleado.fin"));
    m.c().execute(QStringLiteral("INSERT INTO ListaPreventiva (DescripcionTratamiento, Activo) VALUES ('Vacuna', -1)"));
    auto* w = m.abrir<frmMicrochipCondicionCorporal>(1427);
    ASSERT_TRUE(w);
    auto* trata = w->findChild<QComboBox*>(QStringLiteral("cboTrata1"));
    auto* valor = w->findChild<QLineEdit*>(QStringLiteral("txtValor1"));
    ASSERT_TRUE(trata && valor);
    ASSERT_GE(trata->findText(QStringLiteral("Vacuna")), 0);
    m.p.responder(QStringLiteral("Si desea crear un evento, oprima SI."), QStringLiteral("Sí"));
    Paseo::clic(trata);
    Paseo::escribir(QStringLiteral("Vacuna"));
    Paseo::clic(valor);  // left with the mouse, nothing picked
    ASSERT_TRUE(Paseo::esperar(
        [&] { return m.uno(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva WHERE DescripcionTratamiento = 'Vacuna'")) == "2"; }));
    ASSERT_TRUE(m.p.esperarRespuestas());
    EXPECT_EQ(trata->currentText(), QStringLiteral("Vacuna"));
    WindowManager::instancia().descargar(w);
}

// The weighing's animal is picked from its list (Tab or Return take the
// entry the typing completes): a name typed and left with the mouse is
// refused in the list's words and nothing is written.
// The farmer leaves the weighing grid for the date picker: the grid is read
// again, and a weighing another window wrote meanwhile shows in the row's
// days and gain.
TEST(PaseoCapturaPeso, PesajeDejarLaRejillaLaVuelveALeer)
{
    Manga m(QStringLiteral("PesajeReleido.fin"));
    const QDate hoy = Reloj::Hoy();
    m.c().execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, ?, 25)"), {hoy.addDays(-10)});
    auto* w = m.abrir<frmMicrochipPesajes>(1426);
    ASSERT_TRUE(w);
    DataGrid* g = w->grdDatos();
    m.lector.Enviar("982000000000030\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return !g->isCellEmpty(0, frmMicrochipPesajes::colAnimal); }));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("30"));
    Paseo::tecla(Qt::Key_Down);  // the row is written
    ASSERT_TRUE(Paseo::esperar([&] { return m.uno(QStringLiteral("SELECT COUNT(*) FROM Pesajes WHERE Peso = 30")) == "1"; }));
    EXPECT_EQ(g->cellValue(0, frmMicrochipPesajes::colDias).toString(), "10");
    m.c().execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, ?, 28)"), {hoy.addDays(-2)});
    Paseo::clic(w->dpFecha());
    EXPECT_TRUE(Paseo::esperar([&] { return g->cellValue(0, frmMicrochipPesajes::colDias).toString() == "2"; }))
        << g->cellValue(0, frmMicrochipPesajes::colDias).toString().toStdString();
    EXPECT_EQ(g->cellValue(0, frmMicrochipPesajes::colGanancia).toString(), "1.");
    WindowManager::instancia().descargar(w);
}

TEST(PaseoCapturaPeso, PesajeUnAnimalTecleadoSeRechaza)
{
    Manga m(QStringLiteral("PesajeTecleado.fin"));
    auto* w = m.abrir<frmMicrochipPesajes>(1426);
    ASSERT_TRUE(w);
    DataGrid* g = w->grdDatos();
    const QString motivo = QStringLiteral("Debe seleccionar un registro de la lista desplegable.");
    m.p.responder(motivo);
    Paseo::clicCelda(g, 0, frmMicrochipPesajes::colAnimal);
    Paseo::escribir(QStringLiteral("Nube"));
    Paseo::clicCelda(g, 0, frmMicrochipPesajes::colPeso);
    ASSERT_TRUE(m.p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(m.p.mensajes(), QStringList{motivo});
    EXPECT_TRUE(g->isCellEmpty(0, frmMicrochipPesajes::colAnimal) || g->Col() == frmMicrochipPesajes::colAnimal);
    EXPECT_EQ(m.uno(QStringLiteral("SELECT COUNT(*) FROM Pesajes")), "0");
    WindowManager::instancia().descargar(w);
}

// The chute refuses what the entry refuses, in the entry's words, before
// anything is written: a row begun in one cell and completed in another,
// then left.
void CondicionRechazada(const QString& finca, int primera, const QString& texto1, int segunda, const QString& texto2,
                        const QString& motivo)
{
    Manga m(finca);
    auto* w = m.abrir<frmMicrochipCondicionCorporal>(1427);
    ASSERT_TRUE(w);
    DataGrid* g = w->grdDatos();
    Paseo::clic(w->dpFecha());
    Paseo::escribir(Reloj::Hoy().addDays(1).toString(QStringLiteral("ddMMyyyy")));
    for (const auto& [col, texto] : {std::pair{primera, texto1}, std::pair{segunda, texto2}}) {
        Paseo::clicCelda(g, 0, col);
        Paseo::escribir(texto);
        Paseo::tecla(Qt::Key_Return);
        Paseo::asentar();
    }
    ASSERT_TRUE(g->isPendingNewRow(0));
    EXPECT_EQ(g->Columns()[frmMicrochipCondicionCorporal::colAnimal].Text(), "Nube");
    m.p.responder(motivo);
    Paseo::clicCelda(g, 1, frmMicrochipCondicionCorporal::colCondicion);  // leaving the row
    ASSERT_TRUE(m.p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(m.p.mensajes(), QStringList{motivo});
    EXPECT_EQ(m.uno(QStringLiteral("SELECT COUNT(*) FROM CondicionCorporal")), "0");
    EXPECT_TRUE(g->isPendingNewRow(0));
}

// Begun in its score, the row takes the picker's date: a day ahead.
TEST(PaseoCapturaPeso, CondicionConFechaDeMananaSeRechaza)
{
    CondicionRechazada(QStringLiteral("CondicionManana.fin"), frmMicrochipCondicionCorporal::colCondicion, QStringLiteral("3"),
                       frmMicrochipCondicionCorporal::colAnimal, QStringLiteral("Nube"),
                       QStringLiteral("La fecha no puede ser mayor a hoy."));
}

// Begun by typing its animal, the row takes the picker's date as well.
TEST(PaseoCapturaPeso, CondicionEmpezadaPorElAnimalTomaLaFechaDelSelector)
{
    CondicionRechazada(QStringLiteral("CondicionPorElAnimal.fin"), frmMicrochipCondicionCorporal::colAnimal, QStringLiteral("Nube"),
                       frmMicrochipCondicionCorporal::colCondicion, QStringLiteral("2"),
                       QStringLiteral("La fecha no puede ser mayor a hoy."));
}

TEST(PaseoCapturaPeso, DesteteConPesoDeLaBascula)
{
    Manga m(QStringLiteral("DestetesManga.fin"));
    auto* w = m.abrir<frmMicrochipDestetes>(1425);
    ASSERT_TRUE(w);
    DataGrid* g = w->grdDatos();
    m.lector.Enviar("982000000000032\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return !g->isCellEmpty(g->Row(), frmMicrochipDestetes::colAnimal); }));
    EXPECT_FALSE(g->Columns()[frmMicrochipDestetes::colSecarMadre].Locked());
    m.bascula.Enviar("1,5\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return g->cellValue(g->Row(), frmMicrochipDestetes::colPeso).toString() == "15"; }));
    Paseo::captura(QStringLiteral("manga-destetes"), w);
    // Lucera is no lamb of the list, but read by chip she is taken: Copo's row is written first.
    m.lector.Enviar("982000000000030\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return m.uno(QStringLiteral("SELECT COUNT(*) FROM Destetes WHERE IDAnimal = 32")) == "1"; }));
    EXPECT_DOUBLE_EQ(Manga::c().scalar(QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = 32")).toDouble(), 15);
    // Copo, weaned now, read again: the check reads the row in hand, so
    // Lucera's row is written and Copo takes a row; the next tag meets him.
    ASSERT_TRUE(Paseo::esperar([&] { return g->cellValue(g->Row(), frmMicrochipDestetes::colAnimal).toLongLong() == 30; }));
    m.lector.Enviar("982000000000032\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return m.uno(QStringLiteral("SELECT COUNT(*) FROM Destetes WHERE IDAnimal = 30")) == "1"; }));
    ASSERT_TRUE(Paseo::esperar([&] { return g->cellValue(g->Row(), frmMicrochipDestetes::colAnimal).toLongLong() == 32; }));
    m.p.responder(QStringLiteral("El animal ya fué destetado anteriormente."));
    m.lector.Enviar("982000000000031\r\n", 200);
    ASSERT_TRUE(m.p.esperarRespuestas());
    EXPECT_EQ(g->cellValue(g->Row(), frmMicrochipDestetes::colAnimal).toLongLong(), 32);
    EXPECT_EQ(m.uno(QStringLiteral("SELECT COUNT(*) FROM Destetes WHERE IDAnimal IN (31, 32)")), "1");
    WindowManager::instancia().descargar(w);
}

// A row begun by typing into the date column keeps its date for the user
// to type; begun anywhere else it takes the window's date (the drying-off
// window gives it always).
TEST(PaseoCapturaPeso, LaFilaNuevaTomaSuFechaSalvoEmpezadaEnLaFecha)
{
    const struct {
        int comando;
        const char* ventana;
        int colFecha;
        int colInicio;
        const char* tecla;
        bool despliega;  // the animal list drops down as the name is typed
        bool conFecha;
    } casos[] = {
        {1423, frmMicrochipControlLechero::kNombre, 2, 0, "L", true, true},
        {1423, frmMicrochipControlLechero::kNombre, 2, 2, "1", false, false},
        {1427, frmMicrochipCondicionCorporal::kNombre, 1, 0, "L", false, true},
        {1427, frmMicrochipCondicionCorporal::kNombre, 1, 1, "1", false, false},
        {1425, frmMicrochipDestetes::kNombre, 2, 0, "C", true, true},
        {1425, frmMicrochipDestetes::kNombre, 2, 2, "1", false, false},
        {1424, frmMicrochipSecado::kNombre, 2, 2, "1", false, true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(QStringLiteral("%1 column %2").arg(QString::fromLatin1(k.ventana)).arg(k.colInicio).toStdString());
        Manga m(QStringLiteral("FilaNueva%1-%2.fin").arg(k.comando).arg(k.colInicio));
        m.p.pulsar(k.comando);
        MarcoCapturaGrid* w = nullptr;
        ASSERT_TRUE(Paseo::esperar([&] {
            w = WindowManager::instancia().ventana<MarcoCapturaGrid>(QString::fromLatin1(k.ventana));
            return w && w->isVisible();
        }));
        w->activateWindow();
        Paseo::esperar([&] { return w->isActiveWindow(); });
        DataGrid* g = w->grdDatos();
        if (k.despliega)
            m.p.alAparecer(QStringLiteral("lista de animales"), [](QWidget* lista) { lista->hide(); });
        Paseo::clicCelda(g, 0, k.colInicio);
        Paseo::escribir(QString::fromLatin1(k.tecla));
        Paseo::asentar();
        ASSERT_TRUE(g->isPendingNewRow(0));
        EXPECT_EQ(!g->isCellEmpty(0, k.colFecha), k.conFecha);
        if (k.conFecha) {
            EXPECT_EQ(g->cellValue(0, k.colFecha).toDate(), Reloj::Hoy());
        }
        Paseo::tecla(Qt::Key_Escape);
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        WindowManager::instancia().descargar(w);
    }
}

// Every reader command of the ribbon: its window opens inside the main
// window's area, but the chip's animal record window, which stands apart.
TEST(PaseoCapturaPeso, CadaVentanaDelLectorSeAbreDentroDeLaPrincipal)
{
    Manga m(QStringLiteral("VentanasLector.fin"));
    // The capture grids (1421 to 1427): whether the label "Microchips leídos"
    // stands over the grid and whether the date picker shows (-1: not a
    // capture grid, not looked at). The windows with three treatment slots:
    // which treatment lists and which account lists are open at opening
    // ("1" open), slot 1 first.
    const struct {
        int comando;
        const char* ventana;
        bool dentro;
        int rotulo = -1;
        int selector = -1;
        const char* ranuras = nullptr;
    } casos[] = {
        {1415, "frmMicrochipGeneral", true},         {1416, "frmMicrochipAnimal", false},
        {1417, "frmMicrochipCambioPotrero", true, -1, -1, "100/111"},
        {1418, "frmMicrochipGrupos", true, -1, -1, "100/111"},
        {1419, "frmMicrochipSalida", true},          {1420, "frmMicrochipServicios", true, -1, -1, "100/111"},
        {1421, "frmMicrochipPalpacion", true, 1, 1, "100/111"}, {1422, "frmMicrochipPartos", true, 0, 1},
        {1423, "frmMicrochipControlLechero", true, 0, 0}, {1424, "frmMicrochipSecado", true, 0, 0},
        {1425, "frmMicrochipDestetes", true, 0, 0},  {1426, "frmMicrochipPesajes", true, 1, 1, "100/111"},
        {1427, "frmMicrochipCondicionCorporal", true, 1, 1, "100/100"},
        {1428, "frmMicrochipPreventiva", true, -1, -1, "000/111"},
        {1429, "frmMicrochipCurativa", true},
    };
    auto& wm = WindowManager::instancia();
    for (const auto& k : casos) {
        SCOPED_TRACE(k.ventana);
        m.p.pulsar(k.comando);
        QWidget* w = nullptr;
        ASSERT_TRUE(Paseo::esperar([&] {
            w = wm.ventana(QString::fromLatin1(k.ventana));
            return w && w->isVisible();
        }));
        QMdiSubWindow* marco = WindowManager::marco(w);
        EXPECT_EQ(marco != nullptr, k.dentro);
        if (marco) {
            EXPECT_TRUE(marco->mdiArea()->viewport()->rect().contains(marco->geometry()));
        }
        if (k.rotulo >= 0) {
            int rotulos = 0;
            for (const QLabel* l : w->findChildren<QLabel*>())
                if (l->text() == QStringLiteral("Microchips leídos") && l->isVisibleTo(w))
                    ++rotulos;
            EXPECT_EQ(rotulos, k.rotulo);
        }
        if (k.selector >= 0) {
            const QWidget* fecha = w->findChild<QWidget*>(QStringLiteral("dpFecha"));
            ASSERT_NE(fecha, nullptr);
            EXPECT_EQ(fecha->isVisibleTo(w), k.selector == 1);
        }
        if (k.ranuras) {
            QString abiertas;
            for (const char* lista : {"cboTrata%1", "cboCuenta%1"}) {
                if (!abiertas.isEmpty())
                    abiertas += u'/';
                for (int i = 1; i <= 3; ++i) {
                    const QWidget* c = w->findChild<QWidget*>(QString::fromLatin1(lista).arg(i));
                    ASSERT_NE(c, nullptr) << lista << i;
                    abiertas += c->isEnabled() ? u'1' : u'0';
                }
            }
            EXPECT_EQ(abiertas, QString::fromLatin1(k.ranuras));
        }
        wm.descargar(w);
        Paseo::asentar();
    }
}

// None of the reader windows has a cancel button: Esc, pressed where the
// farmer's focus is and again on the window, leaves each one open with its
// reader; its close button or close box ends it.
TEST(PaseoCapturaPeso, EscNoCierraNingunaVentanaDelLector)
{
    Manga m(QStringLiteral("EscLector.fin"));
    const struct {
        int comando;
        const char* ventana;
    } casos[] = {
        {1416, "frmMicrochipAnimal"},    {1417, "frmMicrochipCambioPotrero"},  {1418, "frmMicrochipGrupos"},
        {1419, "frmMicrochipSalida"},    {1420, "frmMicrochipServicios"},      {1421, "frmMicrochipPalpacion"},
        {1422, "frmMicrochipPartos"},    {1423, "frmMicrochipControlLechero"}, {1424, "frmMicrochipSecado"},
        {1425, "frmMicrochipDestetes"},  {1426, "frmMicrochipPesajes"},        {1427, "frmMicrochipCondicionCorporal"},
        {1428, "frmMicrochipPreventiva"}, {1429, "frmMicrochipCurativa"},
    };
    auto& wm = WindowManager::instancia();
    for (const auto& k : casos) {
        SCOPED_TRACE(k.ventana);
        m.p.pulsar(k.comando);
        QWidget* w = nullptr;
        ASSERT_TRUE(Paseo::esperar([&] {
            w = wm.ventana(QString::fromLatin1(k.ventana));
            return w && w->isVisible();
        }));
        w->activateWindow();
        Paseo::esperar([&] { return w->isActiveWindow(); });
        Paseo::asentar();
        const QPointer<QWidget> ventana(w);
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        if (ventana) {
            ventana->setFocus();
            Paseo::tecla(Qt::Key_Escape);
            Paseo::asentar();
        }
        if (!ventana) {
            ADD_FAILURE() << "Esc closed it";
            continue;
        }
        EXPECT_TRUE(wm.estaCargada(QString::fromLatin1(k.ventana)));
        EXPECT_TRUE(ventana->isVisible());
        EXPECT_TRUE(qobject_cast<VentanaLector*>(ventana.data())->conexion().abierto());
        wm.descargar(ventana);
        Paseo::asentar();
    }
    EXPECT_TRUE(m.p.mensajes().isEmpty()) << m.p.mensajes().join(u'|').toStdString();
}

} // namespace
