// The exits and re-entries window over a real farm file, driven through its
// grid the way keys and clicks drive it: what each mode lays out, the cell
// and row checks with their exact messages, and what one saved row leaves in
// the file.
#include "records/basAnimales.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "core/Reloj.h"
#include "core/CatalogoAjustes.h"
#include "core/VariablesGlobales.h"
#include "core/grid/DataGrid.h"
#include "entry/CEntradasSalidas.h"
#include "entry/VariablesEntrada.h"
#include "entry/frmEntradas.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Dialogos::vbNo;
using Dialogos::vbYes;

QDate D(const char* iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Today is 15 June 2024 for every case.
const QDate kHoy = D("2024-06-15");

enum Animal : int { Canela = 1, Aurora = 2, Bruno = 3, Pajilla = 4, Zafiro = 5 };

class Entradas : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reloj::Fijar(QDateTime(kHoy, QTime(10, 0)));
        finca = std::make_unique<fincaprueba::FincaAbierta>();
        installed = std::make_unique<Dialogos::ServicioInstalado>(&dialogos);
        basAnimales::DesdeFichaAnimal = false;
        basEntrada::ComboSeleccionado = false;
        // Canela and Aurora are on the farm; Bruno left and may come back;
        // a straw and an animal without exit date are never offered back.
        animal(Canela, "Canela", -1, D("2023-01-10"), {});
        animal(Aurora, "Aurora", -1, D("2024-05-01"), {});
        animal(Bruno, "Bruno", 0, D("2022-03-01"), D("2024-02-01"));
        animal(Pajilla, "Pajilla", 0, {}, D("2024-01-01"));
        sql("UPDATE Animales SET EsPajilla = -1 WHERE IDAnimal = 4");
        animal(Zafiro, "Zafiro", 0, {}, {});
        // Canela: a closed stay in paddock 1, then the open one in paddock 2.
        sql("INSERT INTO Potreros (IDPotrero, Nombre, Activo, IDPotreroPadre) VALUES (2, 'Loma', -1, 0)");
        sql("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida, GuidPastoreo) "
            "VALUES (1, 1, '2024-01-01', '2024-03-01', '{P1}'), (2, 1, '2024-03-01', NULL, '{P2}')");
        sql("INSERT INTO ListaDestino (IDDestino, Descripcion) VALUES (7, 'Matadero Sur')");
        sql("INSERT INTO ListaOrigen (IDOrigen, Descripcion) VALUES (3, 'Finca Vieja')");
    }
    void TearDown() override
    {
        ventana.reset();
        installed.reset();
        finca.reset();
        Reloj::Liberar();
    }

    void animal(int id, const char* nombre, int presente, const QDate& ingreso, const QDate& salida)
    {
        finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Presente, FechaIngresoGranja, "
                                       "FechaDeSalida, EsPajilla) VALUES (?, ?, ?, ?, ?, 0)"),
                        {id, QString::fromUtf8(nombre), presente, ingreso.isValid() ? QVariant(ingreso) : QVariant(),
                         salida.isValid() ? QVariant(salida) : QVariant()});
    }
    qint64 sql(const char* s, const QVariantList& p = {}) { return finca->ejecutar(QString::fromUtf8(s), p); }
    QVariant uno(const char* s, const QVariantList& p = {}) { return finca->escalar(QString::fromUtf8(s), p); }
    qint64 cuenta(const char* s, const QVariantList& p = {}) { return uno(s, p).toLongLong(); }

    frmEntradas& abrir(int modo)
    {
        ventana = std::make_unique<frmEntradas>(modo);
        ventana->setAttribute(Qt::WA_DeleteOnClose, false);
        QObject::connect(ventana.get(), &frmEntradas::Aceptar, [this] { ++aceptados; });
        return *ventana;
    }
    DataGrid& grid() { return ventana->grdRegistro(); }
    // Position of an entry in the drop-down as shown (sorted by text).
    int indice(int col, const QString& texto)
    {
        const GridValueItems& items = grid().Columns()[col].ValueItems();
        const auto orden = items.presentedOrder();
        for (int i = 0; i < int(orden.size()); ++i)
            if (items.Item(orden[size_t(i)]).DisplayValue == texto)
                return i;
        return -1;
    }
    bool elegir(int fila, int col, const QString& texto) { return grid().pickFromList(fila, col, indice(col, texto)); }
    QStringList mensajes() const { return dialogos.textosMostrados(); }

    std::unique_ptr<fincaprueba::FincaAbierta> finca;
    Dialogos::ScriptedDialogService dialogos;
    std::unique_ptr<Dialogos::ServicioInstalado> installed;
    std::unique_ptr<frmEntradas> ventana;
    int aceptados = 0;
};

QStringList captions(DataGrid& g)
{
    QStringList c;
    for (int i = 0; i < g.Columns().Count(); ++i)
        c << g.Columns()[i].Caption() + (g.Columns()[i].Visible() ? "" : "(oculta)");
    return c;
}

QStringList textosLista(DataGrid& g, int col)
{
    QStringList t;
    const GridValueItems& items = g.Columns()[col].ValueItems();
    for (int i : items.presentedOrder())
        t << items.Item(i).DisplayValue;
    return t;
}

// ---- layouts --------------------------------------------------------------------------

TEST_F(Entradas, DisenoPorModo)
{
    struct Caso {
        int modo;
        QString titulo, pestana;
        QStringList columnas;
        QList<int> anchos;
        QStringList animales;
        int colLista;
        QStringList lista;
    };
    const Caso casos[] = {
        {1, "Salida de animales", "Salidas",
         {"Fecha", "ID Animal", "Motivo Salida", "Destino/Cliente", "Peso", "Valor Salida"},
         {1000, 1500, 1500, 1500, 600, 1200}, {"Aurora", "Canela"}, 3, {"Matadero Sur"}},
        {2, "Reingreso de animales", "Entradas", {"Fecha", "ID Animal", "Origen", "Peso", "Valor"},
         {1500, 1500, 1500, 1000, 1000}, {"Bruno"}, 2, {"Finca Vieja"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        frmEntradas& w = abrir(c.modo);
        EXPECT_EQ(w.windowTitle(), c.titulo);
        EXPECT_EQ(w.tabEntradaSalida().tabText(0), c.pestana);
        EXPECT_EQ(captions(grid()), c.columnas);
        for (int i = 0; i < c.anchos.size(); ++i)
            EXPECT_EQ(grid().Columns()[i].Width(), c.anchos[i]) << i;
        EXPECT_EQ(grid().Columns()[0].NumberFormat(), "dd-MMM-yyyy");
        EXPECT_EQ(grid().Columns()[c.columnas.size() - 1].NumberFormat(), "Currency");
        EXPECT_EQ(textosLista(grid(), 1), c.animales);
        EXPECT_EQ(textosLista(grid(), c.colLista), c.lista);
        EXPECT_EQ(grid().ApproxCount(), 0);  // opens empty: stored events are not listed
        // The tab strip lays the grid out again, to the same columns.
        w.CargarRejilla();
        w.CargarRejilla();
        EXPECT_EQ(captions(grid()), c.columnas);
    }
}

// ---- an exit, whole -------------------------------------------------------------------

// The grid takes the display mode read at start-up: a mode switched in the
// registry during the run waits for the next start, as every other window.
TEST_F(Entradas, LaRejillaSigueElModoDeArranque)
{
    const int modo = ModoPantalla::g_TipoDispositivo;
    const QVariant guardado = ajustes::Valor(ajustes::registro::TipoDispositivo);
    for (const int m : {ModoPantalla::kTablet, ModoPantalla::kComputador}) {
        SCOPED_TRACE(m);
        ModoPantalla::g_TipoDispositivo = m;
        const bool tableta = m == ModoPantalla::kTablet;
        ajustes::Guardar(ajustes::registro::TipoDispositivo, tableta ? QStringLiteral("Computador") : QStringLiteral("Tablet"));
        abrir(1);
        EXPECT_EQ(grid().font().pointSize() == DataGrid::kTabletPointSize, tableta);
        ventana.reset();
    }
    ModoPantalla::g_TipoDispositivo = modo;
    ajustes::Guardar(ajustes::registro::TipoDispositivo, guardado.isValid() ? guardado.toString() : QString());
}

// The tab, the grid and the buttons are laid out inside the window at its
// first size and follow it when it grows: the grid is where the farmer types.
TEST_F(Entradas, PestanaRejillaYBotonesOcupanLaVentana)
{
    frmEntradas& w = abrir(CEntradasSalidas::Salidas);
    w.show();
    const auto dentro = [&w](QWidget& control) {
        const QRect r(control.mapTo(&w, QPoint(0, 0)), control.size());
        return control.isVisible() && r.width() > 40 && r.height() > 15 && w.rect().contains(r);
    };
    for (const QSize tamano : {w.size(), w.size() + QSize(300, 200)}) {
        w.resize(tamano);
        SCOPED_TRACE(tamano.width());
        EXPECT_TRUE(dentro(w.tabEntradaSalida()));
        EXPECT_TRUE(dentro(grid()));
        EXPECT_GT(grid().height(), w.height() / 2);
        for (const char* boton : {"cmdCancel", "cmdApply"}) {
            auto* b = w.findChild<QPushButton*>(QString::fromLatin1(boton));
            ASSERT_TRUE(b);
            EXPECT_TRUE(dentro(*b)) << boton;
            EXPECT_GT(b->mapTo(&w, QPoint(0, 0)).y(), grid().mapTo(&w, QPoint(0, 0)).y() + grid().height());
        }
    }
}

TEST_F(Entradas, SalidaGuardaAnimalPastoreoPesoYFila)
{
    abrir(1);
    dialogos.encolarRespuesta(vbYes);  // "Feria del Norte" is new: create it
    ASSERT_TRUE(grid().addNew());
    ASSERT_TRUE(grid().typeText(0, 0, "15/02/2024"));
    ASSERT_TRUE(elegir(0, 1, "Canela"));
    ASSERT_TRUE(elegir(0, 2, "Venta"));
    ASSERT_TRUE(grid().typeText(0, 3, "Feria del Norte"));
    ASSERT_TRUE(grid().typeText(0, 4, "41,5"));
    ASSERT_TRUE(grid().typeText(0, 5, "1200"));
    ASSERT_TRUE(grid().Update());

    EXPECT_EQ(mensajes(), QStringList{"El registro no existe. Desea crearlo?."});
    EXPECT_EQ(aceptados, 1);
    const qint64 destino = uno("SELECT IDDestino FROM ListaDestino WHERE Descripcion = 'Feria del Norte' "
                               "AND Creado IS NOT NULL AND GuidListaDestino LIKE '{%}'").toLongLong();
    ASSERT_GT(destino, 7);
    EXPECT_EQ(grid().cellText(0, 3), "Feria del Norte");
    EXPECT_EQ(cuenta("SELECT count(*) FROM SalidaAnimales WHERE IDAnimal = 1 AND Fecha = '2024-02-15' "
                     "AND IDMotivoSalida = 1 AND Destino = ? AND Creado LIKE '2024-06-15%' "
                     "AND Modificado LIKE '2024-06-15%' AND GuidAnimalSalida LIKE '{%}'",
                     {destino}),
              1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Animales WHERE IDAnimal = 1 AND Presente = 0 AND "
                     "FechaDeSalida = '2024-02-15' AND MotivoSalida = 1 AND Destino = ? AND ValorSalida = 1200 "
                     "AND Modificado LIKE '2024-06-15%'",
                     {destino}),
              1);
    // The stay begun after the exit is gone with its tombstone; the one
    // before is reopened and closed on the exit day.
    EXPECT_EQ(cuenta("SELECT count(*) FROM Pastoreo WHERE IDAnimal = 1"), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Pastoreo WHERE GuidPastoreo = '{P1}' AND FechaSalida = '2024-02-15'"), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM RegistroEliminado WHERE GuidRegistro = '{P2}'"), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Pesajes WHERE IDAnimal = 1 AND Fecha = '2024-02-15' AND Peso = 41.5 "
                     "AND Creado IS NOT NULL"),
              1);
    // The computed cells show what the row wrote.
    EXPECT_DOUBLE_EQ(grid().cellValue(0, 4).toDouble(), 41.5);
    EXPECT_DOUBLE_EQ(grid().cellValue(0, 5).toDouble(), 1200.0);
    EXPECT_EQ(ventana->ultimaFecha(), D("2024-02-15"));
}

TEST_F(Entradas, SalidaSinDestinoGuardaCeroYUnaFilaPorAnimal)
{
    // An exit already on file for Aurora (with a permit the record window
    // typed), and a weighing on the day of the new exit.
    sql("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida, GuiaMovilizacion, GuidAnimalSalida) "
        "VALUES (2, '2024-05-20', 2, 'G-77', '{S1}')");
    sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso, GuidPesaje) VALUES (2, '2024-06-01', 30, '{W1}')");
    abrir(1);
    ASSERT_TRUE(grid().typeText(0, 0, "01/06/2024"));
    ASSERT_TRUE(elegir(0, 1, "Aurora"));
    ASSERT_TRUE(elegir(0, 2, "Venta"));
    ASSERT_TRUE(grid().typeText(0, 4, "35"));
    ASSERT_TRUE(grid().Update());

    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join('|').toStdString();
    EXPECT_EQ(cuenta("SELECT count(*) FROM SalidaAnimales WHERE IDAnimal = 2"), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM SalidaAnimales WHERE GuidAnimalSalida = '{S1}' AND Fecha = '2024-06-01' "
                     "AND IDMotivoSalida = 1 AND Destino = 0 AND GuiaMovilizacion = 'G-77'"),
              1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Animales WHERE IDAnimal = 2 AND Destino = 0 AND ValorSalida = 0"), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Pesajes WHERE IDAnimal = 2"), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Pesajes WHERE GuidPesaje = '{W1}' AND Peso = 35"), 1);

    // Saved again from the grid: the same rows change, none is added.
    ASSERT_TRUE(grid().typeText(0, 4, "36"));
    ASSERT_TRUE(grid().Update());
    EXPECT_EQ(cuenta("SELECT count(*) FROM SalidaAnimales WHERE IDAnimal = 2"), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Pesajes WHERE IDAnimal = 2 AND Peso = 36"), 1);
    EXPECT_EQ(aceptados, 2);
    // ...but not onto another animal.
    ASSERT_TRUE(elegir(0, 1, "Canela"));
    EXPECT_FALSE(grid().Update());
    EXPECT_TRUE(mensajes().last().startsWith("Esta fila ya registró el movimiento de otro animal"));
    EXPECT_EQ(cuenta("SELECT count(*) FROM Animales WHERE IDAnimal = 1 AND Presente = -1"), 1);
}

TEST_F(Entradas, FilaFallidaNoDejaNadaEscrito)
{
    // A weighing the file refuses: the animal must not be left marked gone.
    sql("CREATE TRIGGER rechazo BEFORE INSERT ON Pesajes BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    abrir(1);
    ASSERT_TRUE(grid().typeText(0, 0, "01/06/2024"));
    ASSERT_TRUE(elegir(0, 1, "Canela"));
    ASSERT_TRUE(elegir(0, 2, "Venta"));
    ASSERT_TRUE(grid().typeText(0, 4, "40"));
    EXPECT_FALSE(grid().Update());
    EXPECT_EQ(aceptados, 0);
    EXPECT_TRUE(grid().DataChanged());  // the row stays as typed
    EXPECT_EQ(cuenta("SELECT count(*) FROM Animales WHERE IDAnimal = 1 AND Presente = -1 AND FechaDeSalida IS NULL"), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM SalidaAnimales"), 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Pastoreo WHERE IDAnimal = 1 AND FechaSalida IS NULL"), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM RegistroEliminado"), 0);
}

TEST_F(Entradas, UnaFilaQueFallaObedeceAlManejador)
{
    // The file refuses the weighing once; the handler's answer decides: a
    // retry stores the whole exit, going on or leaving stores none of it.
    struct Caso {
        int respuesta;
        bool guardada;
    };
    for (const Caso c : {Caso{ControlErrores::Reintentar, true}, Caso{ControlErrores::Continuar, false},
                         Caso{ControlErrores::Salir, false}}) {
        SCOPED_TRACE(c.respuesta);
        sql("DELETE FROM SalidaAnimales");
        sql("UPDATE Animales SET Presente = -1, FechaDeSalida = NULL WHERE IDAnimal = 1");
        sql("DELETE FROM Pesajes");
        sql("CREATE TRIGGER rechazo BEFORE INSERT ON Pesajes BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
        aceptados = 0;
        abrir(1);
        ASSERT_TRUE(grid().typeText(0, 0, "01/06/2024"));
        ASSERT_TRUE(elegir(0, 1, "Canela"));
        ASSERT_TRUE(elegir(0, 2, "Venta"));
        ASSERT_TRUE(grid().typeText(0, 4, "40"));
        QStringList oidos;
        ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
            oidos << modulo + u'.' + procedimiento;
            sql("DROP TRIGGER IF EXISTS rechazo");  // the disk has room again
        });
        dialogos.encolarRespuesta(c.respuesta);
        EXPECT_EQ(grid().Update(), c.guardada);
        ControlErrores::setObservador({});
        sql("DROP TRIGGER IF EXISTS rechazo");
        EXPECT_EQ(oidos, QStringList{"frmEntradas.ValidaFila"});
        EXPECT_EQ(aceptados, c.guardada ? 1 : 0);
        EXPECT_EQ(cuenta("SELECT count(*) FROM SalidaAnimales WHERE IDAnimal = 1"), c.guardada ? 1 : 0);
        EXPECT_EQ(cuenta("SELECT count(*) FROM Pesajes WHERE IDAnimal = 1 AND Peso = 40"), c.guardada ? 1 : 0);
        EXPECT_EQ(cuenta("SELECT count(*) FROM Animales WHERE IDAnimal = 1 AND Presente = 0"), c.guardada ? 1 : 0);
        if (!c.guardada)
            grid().cancelEdit();
        ventana.reset();
    }
}

// ---- a re-entry, whole ----------------------------------------------------------------

TEST_F(Entradas, ReingresoDevuelveAnimalAlPotreroUno)
{
    sql("INSERT INTO EntradaAnimales (IDAnimal, Fecha, IDMotivoEntrada, GuidAnimalEntrada) "
        "VALUES (3, '2022-03-01', 1, '{E1}')");
    sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso, GuidPesaje) VALUES (3, '2024-06-10', 50, '{W3}')");
    abrir(2);
    ASSERT_TRUE(grid().typeText(0, 0, "10/06/2024"));
    ASSERT_TRUE(elegir(0, 1, "Bruno"));
    ASSERT_TRUE(elegir(0, 2, "Finca Vieja"));
    ASSERT_TRUE(grid().typeText(0, 3, "52.5"));
    ASSERT_TRUE(grid().typeText(0, 4, "800"));
    ASSERT_TRUE(grid().Update());

    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join('|').toStdString();
    EXPECT_EQ(aceptados, 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM ListaOrigen"), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Animales WHERE IDAnimal = 3 AND Presente = -1 AND FechaDeSalida IS NULL "
                     "AND MotivoSalida = 0 AND Destino IS NULL AND ValorSalida = 0 "
                     "AND FechaIngresoGranja = '2024-06-10' AND ValorIngreso = 800 AND Origen = '3' "
                     "AND MotivodeIngreso = 5 AND Modificado LIKE '2024-06-15%'"),
              1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM EntradaAnimales WHERE IDAnimal = 3"), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM EntradaAnimales WHERE GuidAnimalEntrada = '{E1}' AND Fecha = '2024-06-10' "
                     "AND IDMotivoEntrada = 3 AND Modificado LIKE '2024-06-15%'"),
              1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Pastoreo WHERE IDAnimal = 3 AND IDPotrero = 1 AND "
                     "FechaEntrada = '2024-06-10' AND FechaSalida IS NULL AND Creado LIKE '2024-06-15%' "
                     "AND GuidPastoreo LIKE '{%}'"),
              1);
    // One weighing per animal and day: the day's weighing takes the new weight.
    EXPECT_EQ(cuenta("SELECT count(*) FROM Pesajes WHERE IDAnimal = 3"), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Pesajes WHERE GuidPesaje = '{W3}' AND Peso = 52.5"), 1);

    // Saving the row again moves its stay instead of opening a second one.
    ASSERT_TRUE(grid().typeText(0, 0, "11/06/2024"));
    ASSERT_TRUE(grid().Update());
    EXPECT_EQ(cuenta("SELECT count(*) FROM Pastoreo WHERE IDAnimal = 3"), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Pastoreo WHERE IDAnimal = 3 AND FechaEntrada = '2024-06-11'"), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM EntradaAnimales WHERE IDAnimal = 3 AND Fecha = '2024-06-11'"), 1);

    // Back on the farm, Bruno is offered in the exits list.
    abrir(1);
    EXPECT_EQ(textosLista(grid(), 1), (QStringList{"Aurora", "Bruno", "Canela"}));
}

TEST_F(Entradas, ReingresoSinPotreroUnoNoEscribeNada)
{
    sql("DELETE FROM Potreros WHERE IDPotrero = 1");
    abrir(2);
    ASSERT_TRUE(grid().typeText(0, 0, "10/06/2024"));
    ASSERT_TRUE(elegir(0, 1, "Bruno"));
    ASSERT_TRUE(elegir(0, 2, "Finca Vieja"));
    EXPECT_FALSE(grid().Update());
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_TRUE(mensajes().first().startsWith("No existe el potrero número 1"));
    EXPECT_EQ(cuenta("SELECT count(*) FROM Animales WHERE IDAnimal = 3 AND Presente = 0"), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM EntradaAnimales"), 0);
    EXPECT_EQ(aceptados, 0);
}

// ---- cell checks ----------------------------------------------------------------------

TEST_F(Entradas, ComprobacionesDeCelda)
{
    struct Caso {
        const char* nombre;
        int modo;
        int col;
        const char* texto;
        int respuesta;        // answer to a question, 0 for none
        const char* mensaje;  // "" for none
        bool aceptada;
    };
    const Caso casos[] = {
        // An animal is picked from the list: a typed one is refused, even as
        // the list shows it.
        {"animal_tecleado", 1, 1, "canela", 0, "Debe seleccionar un registro de la lista desplegable.", false},
        {"animal_tecleado_reingreso", 2, 1, "Bruno", 0, "Debe seleccionar un registro de la lista desplegable.", false},
        {"animal_fuera_de_lista", 1, 1, "Bruno", 0, "Debe seleccionar un registro de la lista desplegable.", false},
        {"no_es_fecha_salida", 1, 0, "31/02/2024", 0, "No es fecha", false},
        {"no_es_fecha_reingreso", 2, 0, "ayer", 0, "Debe capturar una fecha válida. Formato día/mes/año", false},
        {"manana", 1, 0, "16/06/2024", 0, "La fecha no puede ser mayor a hoy.", false},
        {"manana_reingreso", 2, 0, "16/06/2024", 0, "La fecha no puede ser mayor a hoy.", false},
        {"hoy", 1, 0, "15/06/2024", 0, "", true},
        {"peso_texto", 1, 4, "abc", 0, "Debe capturar un dato numérico.", false},
        {"valor_texto_reingreso", 2, 4, "mil", 0, "Debe capturar un dato numérico.", false},
        {"peso_con_coma", 1, 4, "41,5", 0, "", true},
        // A reason or destination typed is a new one: the question comes
        // even for a text the list holds, and No refuses it.
        {"motivo_nuevo_no", 1, 2, "Regalo", vbNo, "El registro no existe. Desea crearlo?.", false},
        {"motivo_existente_otra_grafia", 1, 2, "vénta", vbNo, "El registro no existe. Desea crearlo?.", false},
        {"destino_existente_mayusculas", 1, 3, "MATADERO SUR", vbNo, "El registro no existe. Desea crearlo?.", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir(c.modo);
        dialogos.limpiar();
        if (c.respuesta)
            dialogos.encolarRespuesta(c.respuesta);
        const qint64 motivos = cuenta("SELECT count(*) FROM ListaMotivosSalida");
        ASSERT_TRUE(grid().typeText(0, c.col, QString::fromUtf8(c.texto)));
        EXPECT_EQ(grid().leaveCell(), c.aceptada);
        EXPECT_EQ(mensajes(), QString::fromUtf8(c.mensaje).isEmpty() ? QStringList{}
                                                                      : QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(cuenta("SELECT count(*) FROM ListaMotivosSalida"), motivos);
        EXPECT_FALSE(basEntrada::ComboSeleccionado);
    }
    // Yes to the name of an existing destination, asked all the same: a new
    // destination as typed, blanks and all, and the cell takes it.
    for (const char* tecleado : {"Matadero Sur", " Matadero Sur "}) {
        SCOPED_TRACE(tecleado);
        abrir(1);
        dialogos.limpiar();
        dialogos.encolarRespuesta(vbYes);
        ASSERT_TRUE(grid().typeText(0, 3, tecleado));
        ASSERT_TRUE(grid().leaveCell());
        EXPECT_EQ(mensajes(), QStringList{"El registro no existe. Desea crearlo?."});
        const qint64 id = grid().cellValue(0, 3).toLongLong();
        EXPECT_GT(id, 7);
        EXPECT_EQ(uno("SELECT Descripcion FROM ListaDestino WHERE IDDestino = ?", {id}).toString(), QString::fromUtf8(tecleado));
    }
    EXPECT_EQ(cuenta("SELECT count(*) FROM ListaDestino WHERE Descripcion = 'Matadero Sur'"), 2);
}

TEST_F(Entradas, MotivoNuevoConApostrofe)
{
    abrir(1);
    dialogos.encolarRespuesta(vbYes);
    ASSERT_TRUE(grid().typeText(0, 2, "Venta a D'Angelo"));
    ASSERT_TRUE(grid().leaveCell());
    const QVariant id = uno("SELECT IDMotivoSalida FROM ListaMotivosSalida WHERE NombreMotivo = 'Venta a D''Angelo'");
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(grid().cellValue(0, 2).toLongLong(), id.toLongLong());
    EXPECT_EQ(grid().cellText(0, 2), "Venta a D'Angelo");
    EXPECT_TRUE(textosLista(grid(), 2).contains("Venta a D'Angelo"));
}

TEST_F(Entradas, ReglaFechaDeIngreso)
{
    // Aurora entered on 1 May 2024.
    struct Caso {
        const char* nombre;
        int modo;
        bool fechaPrimero;  // date typed before the animal is picked
        const char* fecha;
        QDate esperada;
        bool aviso;
    };
    const Caso casos[] = {
        {"salida_fecha_tras_animal", 1, false, "01/04/2024", D("2024-05-01"), true},
        {"salida_animal_tras_fecha", 1, true, "01/04/2024", D("2024-05-01"), true},
        {"misma_fecha_pasa", 1, true, "01/05/2024", D("2024-05-01"), false},
        {"reingreso_al_elegir", 2, true, "01/01/2022", D("2022-03-01"), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir(c.modo);
        dialogos.limpiar();
        const QString quien = c.modo == 1 ? "Aurora" : "Bruno";
        if (c.fechaPrimero) {
            ASSERT_TRUE(grid().typeText(0, 0, c.fecha));
            ASSERT_TRUE(grid().leaveCell());
            ASSERT_TRUE(elegir(0, 1, quien));
        } else {
            ASSERT_TRUE(elegir(0, 1, quien));
            ASSERT_TRUE(grid().typeText(0, 0, c.fecha));
            ASSERT_TRUE(grid().leaveCell());  // replaced, not refused
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(grid().cellValue(0, 0).toDate(), c.esperada);
        EXPECT_EQ(mensajes(), c.aviso ? QStringList{"La fecha de salida es anterior a la de ingreso"} : QStringList{});
        if (c.aviso) {
            EXPECT_EQ(grid().Col(), 0);
        }
    }
}

// A failed read of the entry date is told under the check it runs in: the
// date cell's check, or the pick of the animal.
TEST_F(Entradas, UnaLecturaFallidaDeLaFechaDeIngresoSeInformaDondeCorre)
{
    abrir(1);
    ASSERT_TRUE(elegir(0, 1, "Aurora"));
    {
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("Animales"));
        ASSERT_TRUE(grid().typeText(0, 0, "01/04/2024"));
        grid().leaveCell();
        ASSERT_FALSE(rechazo.informados.isEmpty());
        EXPECT_EQ(rechazo.informados.front(), QStringLiteral("frmEntradas.ValidaSalida"));
    }
    grid().cancelEdit();
    grid().cancelEdit();
    abrir(1);
    ASSERT_TRUE(grid().typeText(0, 0, "01/04/2024"));
    ASSERT_TRUE(grid().leaveCell());
    {
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("Animales"));
        elegir(0, 1, "Aurora");
        ASSERT_FALSE(rechazo.informados.isEmpty());
        EXPECT_EQ(rechazo.informados.front(), QStringLiteral("frmEntradas.grdRegistro_ComboSelect"));
    }
}

TEST_F(Entradas, UnaLecturaDeLaFechaDeIngresoReintentadaAplicaLaRegla)
{
    // Aurora came in on 01/05/2024: read again on "Reintentar", the exit
    // dated before takes her entry date; passed over, it keeps its own.
    for (const int respuesta : {int(ControlErrores::Reintentar), int(ControlErrores::Continuar)}) {
        SCOPED_TRACE(respuesta);
        const bool leida = respuesta == ControlErrores::Reintentar;
        abrir(1);
        dialogos.limpiar();
        ASSERT_TRUE(elegir(0, 1, "Aurora"));
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("Animales"));
            dialogos.encolarRespuesta(respuesta);
            ASSERT_TRUE(grid().typeText(0, 0, "01/04/2024"));
            grid().leaveCell();
            EXPECT_EQ(rechazo.informados, QStringList{"frmEntradas.ValidaSalida"});
        }
        EXPECT_EQ(mensajes().contains("La fecha de salida es anterior a la de ingreso"), leida);
        EXPECT_EQ(grid().cellValue(0, 0).toDate(), leida ? D("2024-05-01") : D("2024-04-01"));
        grid().cancelEdit();
        grid().cancelEdit();
        ventana.reset();
    }
}

// A list that cannot be read goes to the handler as the window's list
// loader, and its answer is obeyed: retry reads the list again, going on
// opens the window with that list empty.
TEST_F(Entradas, UnaListaQueNoSeLeeObedeceAlManejador)
{
    const struct {
        int modo;
        const char* tabla;
        int col;
        int respuesta;
        QStringList lista;
    } casos[] = {
        {1, "ListaDestino", 3, int(ControlErrores::Reintentar), {"Matadero Sur"}},
        {1, "ListaDestino", 3, int(ControlErrores::Continuar), {}},
        {2, "ListaOrigen", 2, int(ControlErrores::Reintentar), {"Finca Vieja"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + " " + std::to_string(c.respuesta));
        dialogos.limpiar();
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QString::fromLatin1(c.tabla));
            dialogos.encolarRespuesta(c.respuesta);
            abrir(c.modo);
            EXPECT_EQ(rechazo.informados, QStringList{"frmEntradas.CargarComboGeneral"});
        }
        EXPECT_EQ(textosLista(grid(), c.col), c.lista);
        EXPECT_EQ(textosLista(grid(), 1).isEmpty(), false);
        ventana.reset();
    }
}

// The computed weight of an exit row: a read that fails is told under the
// cell fetch, and "Reintentar" reads it again.
TEST_F(Entradas, UnPesoQueNoSeLeeSeReintentaEnLaCelda)
{
    sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (2, '2024-06-10', 420)");
    abrir(1);
    ASSERT_TRUE(grid().typeText(0, 0, "10/06/2024"));
    ASSERT_TRUE(grid().leaveCell());
    ASSERT_TRUE(elegir(0, 1, "Aurora"));
    const int colPeso = 4;
    QVariant peso;
    {
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("Pesajes"));
        dialogos.encolarRespuesta(int(ControlErrores::Reintentar));
        grid().Refresh();
        peso = grid().cellValue(0, colPeso);
        EXPECT_EQ(rechazo.informados, QStringList{"frmEntradas.grdRegistro_UnboundColumnFetch"});
    }
    EXPECT_DOUBLE_EQ(peso.toDouble(), 420);
    grid().cancelEdit();
    grid().cancelEdit();
}

// ---- row check ------------------------------------------------------------------------

TEST_F(Entradas, FaltaColumnaPreguntaYNoGuarda)
{
    abrir(1);
    ASSERT_TRUE(grid().typeText(0, 0, "01/06/2024"));
    ASSERT_TRUE(elegir(0, 1, "Canela"));
    dialogos.limpiar();
    dialogos.encolarRespuesta(vbNo);
    EXPECT_FALSE(grid().Update());
    EXPECT_EQ(mensajes(), QStringList{"Falta información columna Motivo Salida. Quiere perder el registro que está "
                                      "modificando?"});
    ASSERT_FALSE(dialogos.mensajes().empty());
    EXPECT_EQ(dialogos.mensajes().back().botones, Dialogos::vbYesNo);
    EXPECT_EQ(dialogos.mensajes().back().icono, Dialogos::SinIcono);  // Yes and No, no icon
    EXPECT_TRUE(grid().DataChanged());  // No: the row stays in editing
    EXPECT_EQ(cuenta("SELECT count(*) FROM Animales WHERE IDAnimal = 1 AND Presente = -1"), 1);

    dialogos.encolarRespuesta(vbYes);
    EXPECT_FALSE(grid().Update());
    EXPECT_FALSE(grid().DataChanged());  // Yes: the row is dropped
    EXPECT_EQ(grid().ApproxCount(), 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM SalidaAnimales"), 0);
    EXPECT_EQ(aceptados, 0);
}

// A cell is missing only when its text is empty: an animal named by a tab
// or a no-break space (names are stored as typed) is an animal.
TEST_F(Entradas, UnAnimalDeNombreTabuladorOEspacioDuroNoFalta)
{
    const struct {
        int id;
        const char* nombre;
    } casos[] = {{6, "\t"}, {7, "\u00A0"}};
    for (const auto& c : casos)
        animal(c.id, c.nombre, -1, D("2023-01-10"), {});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        abrir(1);
        ASSERT_TRUE(grid().typeText(0, 0, "01/06/2024"));
        ASSERT_TRUE(elegir(0, 1, QString::fromUtf8(c.nombre)));
        ASSERT_TRUE(elegir(0, 2, "Venta"));
        dialogos.limpiar();
        EXPECT_TRUE(grid().Update()) << mensajes().join(" | ").toStdString();
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" | ").toStdString();
        EXPECT_EQ(cuenta("SELECT count(*) FROM SalidaAnimales WHERE IDAnimal = ?", {c.id}), 1);
    }
}

// "&Cerrar" over a row being typed closes at once: no question, nothing
// written, no Aceptar; the row goes with the window.
TEST_F(Entradas, CerrarConUnaFilaAMedioEscribirCierraSinPreguntar)
{
    abrir(1);
    ventana->show();
    ASSERT_TRUE(grid().typeText(0, 0, "01/06/2024"));
    ASSERT_TRUE(elegir(0, 1, "Canela"));
    ASSERT_TRUE(elegir(0, 2, "Venta"));
    ASSERT_TRUE(grid().DataChanged());
    auto* cerrar = ventana->findChild<QPushButton*>(QStringLiteral("cmdApply"));
    ASSERT_NE(cerrar, nullptr);
    EXPECT_EQ(cerrar->text(), QStringLiteral("&Cerrar"));
    dialogos.limpiar();
    QTest::mouseClick(cerrar, Qt::LeftButton);
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" | ").toStdString();
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_EQ(cuenta("SELECT count(*) FROM SalidaAnimales"), 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Animales WHERE IDAnimal = 1 AND Presente = -1"), 1);
    EXPECT_EQ(aceptados, 0);
}

// "Cancelar" over a row being typed raises Cancelar and closes unasked: the
// farmer's cancel is the word that the row goes.
TEST_F(Entradas, CancelarConUnaFilaAMedioEscribirCierraSinPreguntar)
{
    abrir(1);
    ventana->show();
    int cancelados = 0;
    QObject::connect(ventana.get(), &frmEntradas::Cancelar, [&cancelados] { ++cancelados; });
    ASSERT_TRUE(grid().typeText(0, 0, "01/06/2024"));
    ASSERT_TRUE(elegir(0, 1, "Canela"));
    auto* cancelar = ventana->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    ASSERT_NE(cancelar, nullptr);
    dialogos.limpiar();
    QTest::mouseClick(cancelar, Qt::LeftButton);
    EXPECT_EQ(mensajes(), QStringList{});
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_EQ(cancelados, 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM SalidaAnimales"), 0);
    EXPECT_EQ(aceptados, 0);
}

// ---- new-row defaults -----------------------------------------------------------------

TEST_F(Entradas, FechaDeFilaNuevaYDatosDeLaFicha)
{
    abrir(1);
    ASSERT_TRUE(grid().addNew());
    ASSERT_TRUE(grid().typeText(0, 1, "x"));  // any key starts the row
    EXPECT_EQ(grid().cellValue(0, 0).toDate(), kHoy);
    grid().cancelEdit();
    grid().cancelEdit();

    ASSERT_TRUE(grid().typeText(0, 0, "03/06/2024"));
    ASSERT_TRUE(elegir(0, 1, "Canela"));
    ASSERT_TRUE(elegir(0, 2, "Muerte"));
    ASSERT_TRUE(grid().Update());
    EXPECT_EQ(cuenta("SELECT count(*) FROM Pesajes"), 0);  // no weight typed, no weighing
    ASSERT_TRUE(elegir(1, 1, "Aurora"));  // the next row starts with the last date
    EXPECT_EQ(grid().cellValue(1, 0).toDate(), D("2024-06-03"));
    grid().cancelEdit();

    // Working for the animal record: its exit date, animal and reason come in.
    basAnimales::DesdeFichaAnimal = true;
    abrir(1);
    ventana->setFuenteFicha([] { return frmEntradas::DatosFicha{"20/05/2024", Aurora, 2}; });
    ASSERT_TRUE(grid().typeText(0, 4, "33"));
    EXPECT_EQ(grid().cellValue(0, 0).toDate(), D("2024-05-20"));
    EXPECT_EQ(grid().cellText(0, 1), "Aurora");
    EXPECT_EQ(grid().cellText(0, 2), "Muerte");
    ASSERT_TRUE(grid().Update());
    EXPECT_EQ(cuenta("SELECT count(*) FROM Animales WHERE IDAnimal = 2 AND Presente = 0 AND MotivoSalida = 2"), 1);
    basAnimales::DesdeFichaAnimal = false;
}

// ---- the logic's own rules --------------------------------------------------------------

TEST(ClaveTextoLista, IgnoraMayusculasYAcentosPeroNoLaEnie)
{
    EXPECT_EQ(claveTextoLista("  Fínca VIEJA "), claveTextoLista("finca vieja"));
    EXPECT_EQ(claveTextoLista("ÉXITO"), claveTextoLista("exito"));
    EXPECT_NE(claveTextoLista("Año"), claveTextoLista("Ano"));
    EXPECT_EQ(claveTextoLista("AÑO"), claveTextoLista("año"));
}

TEST_F(Entradas, FilasPorAnimalSegunElIndiceDelArchivo)
{
    CEntradasSalidas reingresos(CEntradasSalidas::Reingresos);
    EXPECT_TRUE(reingresos.unaFilaPorAnimal());
    // A file that keeps every entry: a re-entry on another day adds its row.
    sql("DROP INDEX ix_EntradaAnimales_IDAnimal");
    sql("CREATE INDEX ix_EntradaAnimales_IDAnimal ON EntradaAnimales (IDAnimal)");
    EXPECT_FALSE(reingresos.unaFilaPorAnimal());
    sql("INSERT INTO EntradaAnimales (IDAnimal, Fecha, IDMotivoEntrada) VALUES (3, '2022-03-01', 1)");
    CEntradasSalidas::Guardado g;
    QString error;
    ASSERT_TRUE(reingresos.guardar({D("2024-06-10"), Bruno, 3, 0, {}, {}}, g, &error)) << error.toStdString();
    EXPECT_EQ(cuenta("SELECT count(*) FROM EntradaAnimales WHERE IDAnimal = 3"), 2);
    ASSERT_TRUE(reingresos.guardar({D("2024-06-10"), Bruno, 3, 0, {}, {}}, g, &error));
    EXPECT_EQ(cuenta("SELECT count(*) FROM EntradaAnimales WHERE IDAnimal = 3"), 2);
}

}  // namespace
