// The event-entry window on a farm file made from the template: what each of
// the 32 tab keys lays out and lists, the births override, re-layouts that
// wait for a row being typed, the close guard and the multiple-heat query.
// The case tables leave trailing fields at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "support/FincaPrueba.h"

#include "records/basAnimales.h"
#include "core/db/AdoRecordset.h"
#include "core/grid/DataGrid.h"
#include "entry/DisenosEntrada.h"
#include "entry/IGrid.h"
#include "entry/frmDatos.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// Expectations for one column, filled by position, so the field order matters to the tables below.
// A later field needs the earlier ones spelled out: in {1, 0, {}, 1} the width and the format are
// skipped with their unchecked values and the column must be locked.
struct Extra {
    // Index among all the grid's columns, hidden ones counted.
    int pos;
    int ancho = 0;            // 0: not checked
    QString formato;          // empty: not checked
    int bloqueada = -1;       // -1 not checked
    QStringList items;        // drop-down texts in the order shown; empty: not checked
    int maxLargo = 0;
};

// What one tab key must produce. The column count takes in hidden columns, while visibles lists
// the shown captions alone: Palpaciones has 10 columns but 5 captions.
struct Caso {
    const char* clave;
    int columnas;
    QStringList visibles;
    int filas;
    std::vector<Extra> extras = {};
    std::vector<std::tuple<int, int, QString>> celdas = {};  // row, column, shown text
};

// Follows presentedOrder, which gives indexes into the item list, so the result is compared with
// what the user sees in the list and not with the order in which the items are stored.
QStringList textosLista(const DataGridColumn& c)
{
    QStringList r;
    for (int i : c.ValueItems().presentedOrder())
        r << c.ValueItems().Item(i).DisplayValue;
    return r;
}

// Keeps the column order but drops hidden columns, so a position in the result is not a column
// index. In Castraciones "ID Macho" comes first here and is column 1 of the grid.
QStringList captionsVisibles(DataGrid& g)
{
    QStringList r;
    for (int i = 0; i < g.Columns().Count(); ++i)
        if (g.Columns()[i].Visible())
            r << g.Columns()[i].Caption();
    return r;
}

const QString F = QStringLiteral("dd-MMM-yyyy");

// One case for each dispatch key, which the layout test checks by count. Row counts and cell texts
// depend on the history that SetUp loads, so a change to that data has to be followed here.
std::vector<Caso> casos()
{
    // An empty list is an expectation too: the keys that use it must show no column at all.
    const QStringList nada;
    return {
        {"Usuarios", 0, nada, 0},
        {"Calores", 0, nada, 0},
        {"EmbrionInventario", 0, nada, 0},
        {"EmbrionEntrada", 0, nada, 0},
        {"EmbrionSalida", 0, nada, 0},
        {"Transferencia", 6,
         {"Fecha", "ID Hembra Receptora", "ID Macho", "ID Madre Genética", "ID Cría", "Edad Embrión (Días)"}, 0,
         {{0, 1500, F, 1}, {1, 0, {}, 1}, {5, 0, {}, 1}}},
        {"Palpaciones", 10, {"Fecha", "ID Hembra", "Estimar por", "Días Gestación", "Fecha esperada parto"}, 0,
         {{0, 1500, F}, {2, 1500, {}, -1, {"Ctrl.Repr.", "Servicio"}}, {3, 2000},
          {4, 1500, {}, -1, {"Cuerpo lúteo", "Quiste"}}, {5, 1500, {}, -1, {"Cuerpo lúteo", "Quiste"}},
          {6, 1500, {}, -1, {"Metritis"}}, {7, 1500, {}, -1, {"Purulenta"}}, {8, 2000}, {9, 1500, F}}},
        {"Partos", 24,
         {"Fecha", "ID Madre", "Tipo Parto", "Cria1", "Cria2", "Cria3", "Cria4", "Cria5"}, 0,
         {{0, 1500, F}, {1, 1500}, {2, 1500}, {3, 0, {}, 0}}},
        {"Castraciones", 3, {"ID Macho", "Fecha Castración"}, 2, {{1, 1500}, {2, 1500, F}},
         {{0, 1, "Trueno"}, {1, 1, "Zorro"}}},
        {"Ordeno", 4, {"Fecha", "ID Hembra Receptora", "Litros 1er Ordeño"}, 0},
        {"Leche", 8,
         {"Fecha", "ID Hembra", "Litros", "Días Lactancia", "Días desde ultimo control", "Fecha Ult.Ordeño",
          "Litros Ult. Ordeño"},
         0, {{4, 2000}}},
        {"Peso", 5, {"Fecha", "ID Animal", "Peso", "Días últ. pesaje", "GDP (Kgs)"}, 0,
         {{2, 1500, {}, 0}, {3, 0, {}, 1}, {4, 0, {}, 1}}},
        {"Destetes", 9,
         {"Fecha", "ID Animal", "Tipo Destete", "Peso cria", "Secar Madre", "Cond. Corporal Madre",
          "Ultima producción Madre"},
         0,
         {{3, 1000}, {4, 1200, {}, 0, {"No", "Sí"}}, {5, 1800, {}, 1}, {6, 2000, {}, 1}}},
        {"Secado", 5, {"Fecha", "ID Hembra", "Días Lactancia", "Ultima Producción", "Condición Corporal"}, 0},
        {"Preventiva", 5, {"Fecha", "ID Animal", "Tratamiento", "Valor", "Cuenta kardex"}, 0,
         {{2, 1500, {}, -1, {"Desparasitación", "Vacuna aftosa"}}, {3, 1500, "Currency"},
          {4, 2000, {}, -1, {"Ordeño", "Sanidad"}}}},
        {"Curativa", 7, {"Fecha", "ID Animal", "Diagnóstico", "Tratamiento", "Cantidad", "Cuenta kardex", "Detalle"},
         0,
         {{2, 1500, {}, -1, {}, 50}, {3, 1500, {}, -1, {"Vacuna aftosa"}, 100}, {4, 1500},
          {5, 2000, {}, -1, {"Ordeño", "Sanidad"}}}},
        {"Mastitis", 5, {"Fecha", "ID Animal", "Izquierdo ", "Derecho ", "Total"}, 0, {{4, 1500}}},
        {"CondicionCorporal", 3, {"Fecha", "ID Animal", "Cond. Corporal"}, 0},
        {"Lana", 3, {"Fecha", "ID Animal", "Lana (Kgs)"}, 0, {{1, 1500}, {2, 1500}}},
        {"MedicionUltrasonido", 7,
         {"Fecha", "ID Animal", "Area Lomo", "Profundidad", "Peso", "Cód. Técn. Muestreador",
          "Cód. Técn. Interpretador"},
         0, {{4, 1500}, {5, 2500}, {6, 2500}}},
        {"Proveedores", 8, {"Proveedor", "Teléfono", "Dirección", "Mail", "Contacto"}, 2, {{1, 2000}},
         {{0, 1, "Agro Sur"}, {1, 1, "Forrajes Ñuble"}}},
        {"Capitalizacion", 7, {"Categoria", "Año", "Mes", "Valor"}, 2, {{1, 2000}, {4, 1500, "Currency"}},
         {{0, 1, "Hembra Lactante"}, {0, 3, "Enero"}, {1, 1, "-Todas-"}, {1, 3, "Marzo"}}},
        {"Valorizacion", 10,
         {"ID Animal", "Edad", "Categoría", "Año", "Mes", "Valor", "Valor Actualizado", "Proceso"}, 0,
         {{6, 1500, "Currency", 1, {}, 50}, {7, 1500, "Currency", 1, {}, 50}, {8, 1500, {}, 0, {}, 50}}},
        {"Insumos", 4, {"Elemento"}, 3, {{0, 4500}, {1, 5500}}, {{0, 1, "Avena"}, {2, 1, "Sal mineral"}}},
        {"Eventos", 5, {"Evento", "Activo"}, 2, {{1, 5500}, {2, 1200}}, {{0, 1, "Desparasitación"}}},
        {"DispositivoGravilo", 7, {"Tipo Dispositivo", "Imei", "Id. Animal Gravilo", "Id. Animal Veskarol"}, 1,
         {{1, 1500, {}, -1, {"Bolo", "Collar"}}, {4, 2000}, {5, 1200, {}, 1}},
         {{0, 1, "Collar"}, {0, 4, "Canela"}}},
        {"ProgramarToros", 6, {"Hembra", "Toro 1", "Toro 2"}, 1,
         {{1, 1500, {}, -1, {"Aurora", "Canela", "Lucero", "Nieve"}}, {2, 1500, {}, -1, {"Trueno"}}, {3, 1500}},
         {{0, 1, "Canela"}, {0, 2, "Trueno"}}},
        {"RegistroDispositivo", 5, {"Imei", "Tipo Dispositivo"}, 2, {{1, 2000}, {2, 1500, {}, -1, {"Bolo"}}},
         {{1, 2, "Bolo"}}},
        {"DatosDronBromatologico", 8, {"Fecha", "Potrero", "Proteina", "Energía", "FDN", "FDA"}, 2, {},
         {{0, 1, "General"}}},
        {"DatosDronAforo", 5, {"Fecha", "Potrero", "Aforo"}, 2},
        {"DatosDronMinerales", 14,
         {"Fecha", "Potrero", "Potasio", "Fosforo", "Magnesio", "Calcio", "Cobre", "Hierro", "Zinc", "Manganeso",
          "Boro", "Azufre"},
         2},
        {"DatosDronCarbono", 5, {"Fecha", "Potrero", "Carbono"}, 1, {}, {{0, 1, "Norte"}}},
    };
}

// GoogleTest builds a new fixture for each test, so each starts with its own farm, its own
// scripted dialogs and its own window. Only static state, such as the animal record's flag and the
// grid factory, could pass from one test to the next.
class EntradaDatos : public ::testing::Test {
protected:
    // The farm comes first because the window works on its connection. The device types are
    // trimmed before a tab is opened, as the drop-downs checked below expect just "Bolo" and
    // "Collar".
    void SetUp() override
    {
        fincaprueba::abrirConHistoriaEntrada();
        // The lists below name the history's own device types only.
        fincaprueba::conexion().execute(QStringLiteral("DELETE FROM TipoDispositivo WHERE IDTipoDispositivo NOT IN (5, 6)"));
        // A static flag that a test which stopped early may have left set, so it is put back
        // before the window is built.
        basAnimales::DesdeFichaAnimal = false;
        ventana = std::make_unique<frmDatos>();
    }
    // The window goes while the farm is still open, because its grid can hold recordsets of that
    // connection. The empty factory then takes out whatever a test installed, and the farm is
    // closed last.
    void TearDown() override
    {
        ventana.reset();
        instalarFabricaGrid({});
        fincaprueba::cerrarFinca();
    }

    // Leaves a single tab, so selecting the first one selects this key and lays out the grid.
    // Callers read the grid straight afterwards. The tabs are cleared first so that the same
    // window can serve one key after another.
    void abrirTab(const QString& clave)
    {
        ventana->LimpiarTabs();
        ventana->AgregarTab(clave, clave);
        ventana->SeleccionarPrimerTab();
    }

    // The declaration order counts: instalado keeps a pointer to dialogos, so dialogos must be
    // built before it and destroyed after it. The window, declared last, is the first of the three
    // to go.
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
    std::unique_ptr<frmDatos> ventana;
};

// The drone histories: every shown column 1500 wide, its heading centred,
// its cells left-aligned, in the grid's own form (no display format).
TEST_F(EntradaDatos, LasHistoriasDelDronSonDeColumnasIgualesALaIzquierda)
{
    for (const char* clave : {"DatosDronBromatologico", "DatosDronAforo", "DatosDronMinerales", "DatosDronCarbono"}) {
        SCOPED_TRACE(clave);
        abrirTab(QString::fromUtf8(clave));
        DataGrid& g = ventana->grdDatos();
        int vistas = 0;
        for (int i = 0; i < g.Columns().Count(); ++i) {
            const DataGridColumn& col = g.Columns()[i];
            // Hidden columns are not held to the common width and alignment.
            if (!col.Visible())
                continue;
            ++vistas;
            EXPECT_EQ(col.Width(), 1500) << col.Caption().toStdString();
            EXPECT_EQ(col.Alignment(), int(dbgLeft)) << col.Caption().toStdString();
            EXPECT_EQ(col.HeadAlignment(), int(dbgCenter)) << col.Caption().toStdString();
            EXPECT_TRUE(col.NumberFormat().isEmpty()) << col.Caption().toStdString();
        }
        // Keeps the loop from passing with nothing checked. The smallest of these layouts,
        // DatosDronCarbono, shows exactly three columns: Fecha, Potrero and Carbono.
        EXPECT_GE(vistas, 3);
    }
}

TEST_F(EntradaDatos, CadaClaveDisponeSusColumnasYFilas)
{
    const auto lista = casos();
    // Compares counts, so a key added to the dispatch without a case in the table stops the test
    // here.
    ASSERT_EQ(int(lista.size()), DisenosEntrada::clavesDespacho().size());
    // The date range plays no part in any of the window's own layouts.
    ventana->setFechaInicial(QDate(2024, 3, 1));
    ventana->setFechaFinal(QDate(2024, 3, 31));
    // One window goes through all the keys in turn, so each layout must also replace whatever the
    // previous key left in the grid.
    for (const Caso& c : lista) {
        SCOPED_TRACE(c.clave);
        abrirTab(QString::fromUtf8(c.clave));
        DataGrid& g = ventana->grdDatos();
        EXPECT_EQ(ventana->TabActual(), QString::fromUtf8(c.clave));
        EXPECT_EQ(g.Columns().Count(), c.columnas);
        EXPECT_EQ(captionsVisibles(g), c.visibles);
        // A grid without a data source counts as zero rows, which lets the keys that bind nothing
        // share the same check.
        const int filas = g.DataSource() ? g.DataSource()->rowCount() : 0;
        EXPECT_EQ(filas, c.filas);
        for (const Extra& e : c.extras) {
            SCOPED_TRACE(e.pos);
            const DataGridColumn& col = g.Columns()[e.pos];
            if (e.ancho) {
                EXPECT_EQ(col.Width(), e.ancho);
            }
            if (!e.formato.isEmpty()) {
                EXPECT_EQ(col.NumberFormat(), e.formato);
            }
            // The field has three states: -1 skips the check, 0 demands an editable column and 1 a
            // locked one.
            if (e.bloqueada >= 0) {
                EXPECT_EQ(col.Locked(), e.bloqueada == 1);
            }
            if (!e.items.isEmpty()) {
                EXPECT_EQ(textosLista(col), e.items);
            }
            if (e.maxLargo) {
                EXPECT_EQ(col.DataWidth(), e.maxLargo);
            }
        }
        // Rows and columns count from 0 and hidden columns are included, so {0, 3, "Enero"} is the
        // fourth column of the first row, although the caption "Mes" is the third one visible.
        for (const auto& [fila, columna, texto] : c.celdas)
            EXPECT_EQ(g.cellText(fila, columna), texto) << fila << "," << columna;
        // Behaviour keys without a behaviour say so; no layout reports an error.
        EXPECT_EQ(ventana->lblAviso()->isVisibleTo(ventana.get()),
                  DisenosEntrada::esClaveComportamiento(QString::fromUtf8(c.clave)));
        // The messages are not cleared between keys, so a box raised by one key also fails the
        // cases after it. The first trace reported is the one to look at.
        EXPECT_TRUE(dialogos.mensajes().empty()) << dialogos.textosMostrados().join(" | ").toStdString();
    }
}

// A layout whose query fails reports it with its own step: 0 for the wool,
// body-condition, weaning, health and ultrasound layouts, 1 for drying-off
// and the economy and supplies layouts.
TEST_F(EntradaDatos, UnaConsultaQueFallaSeInformaConElPasoDeSuDiseno)
{
    // Pairs each key with a table its layout reads and with the step under which the failure must
    // be logged.
    const struct {
        const char* clave;
        const char* tabla;
        int paso;
    } casos[] = {
        {"Lana", "Lana", 0},
        {"CondicionCorporal", "CondicionCorporal", 0},
        {"Destetes", "Destetes", 0},
        {"Secado", "Secado", 1},
        {"Preventiva", "PreventivaAplicada", 0},
        {"Curativa", "Curativa", 0},
        {"Mastitis", "ControlMastitis", 0},
        {"MedicionUltrasonido", "MedicionUltrasonido", 0},
        {"Capitalizacion", "Capitalizacion", 1},
        {"Insumos", "ListaElementos", 1},
        {"Eventos", "ListaPreventiva", 1},
    };
    db::Connection& c = fincaprueba::conexion();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.clave);
        const QString tabla = QString::fromLatin1(caso.tabla);
        // The procedure name is taken from the layout's own definition, so the test looks for the
        // name the layout declares and not for a copy of it.
        const QString proc = DisenosEntrada::porClave(QString::fromLatin1(caso.clave))->procedimiento;
        // Emptied for each case, as the check below joins every step logged under the procedure.
        c.execute(QStringLiteral("DELETE FROM RegistroErrores"));
        // Renaming makes the layout's query fail for want of its table while the rows are kept.
        // With Lana the table becomes Lana_Fuera for the length of one layout.
        c.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1_Fuera").arg(tabla));
        dialogos.limpiar();
        abrirTab(QString::fromLatin1(caso.clave));
        // The table gets its name back before anything is checked, so a failed expectation does
        // not spoil the remaining cases.
        c.execute(QStringLiteral("ALTER TABLE %1_Fuera RENAME TO %1").arg(tabla));
        // group_concat joins all the steps found, so this also proves there is exactly one entry:
        // two would read "0,0", and none would give NULL, an empty text here.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(Paso) FROM RegistroErrores WHERE Procedimiento = ?"), {proc})
                      .toString(),
                  QString::number(caso.paso));
    }
}

TEST_F(EntradaDatos, UnaClaveSinDisenoDejaLaRejillaVaciaYUnAviso)
{
    // Here the tab's key and its caption differ: the key is "Destinos" and the user reads
    // "Destinos/Clientes".
    ventana->CargarDestinosClientes();
    EXPECT_EQ(ventana->TabActual(), QStringLiteral("Destinos"));
    EXPECT_EQ(ventana->tabDatos()->tabText(0), QStringLiteral("Destinos/Clientes"));
    EXPECT_EQ(ventana->grdDatos().Columns().Count(), 0);
    abrirTab(QStringLiteral("Transferencia"));
    // Transferencia does lay out columns, six in the case table, and still carries a notice, with
    // its own text.
    EXPECT_EQ(ventana->lblAviso()->text(), frmDatos::kAvisoTransferencia);
}

TEST_F(EntradaDatos, UnaBanderaDeLaFichaAnimalNoCambiaElDiseno)
{
    // A stale flag (left by the animal record's exit flow) does not turn an
    // opener that keeps it into another layout.
    basAnimales::DesdeFichaAnimal = true;
    ventana->Abrir(*DisenosEntrada::aperturaPorComando(1326));  // capitalisation keeps the flag
    EXPECT_TRUE(basAnimales::DesdeFichaAnimal);
    EXPECT_EQ(ventana->DisenoActual(), QStringLiteral("Capitalizacion"));
    EXPECT_EQ(ventana->grdDatos().Columns().Count(), 7);
    basAnimales::DesdeFichaAnimal = false;
}

TEST_F(EntradaDatos, ReorganizarEsperaMientrasSeEscribeUnaFila)
{
    abrirTab(QStringLiteral("Peso"));
    DataGrid& g = ventana->grdDatos();
    // The tab opens with no rows, so row 0 is the one being entered. Column 2 is the weight, which
    // the layout leaves unlocked.
    ASSERT_TRUE(g.typeText(0, 2, QStringLiteral("41.5")));
    ASSERT_TRUE(g.leaveCell());
    // Leaving the cell ends the edit of that cell but does not save the row. This pending state is
    // what the handlers below have to respect, so without it the test would prove nothing.
    ASSERT_TRUE(g.DataChanged());

    // Both handlers can lay the grid out again, so each is called through a member pointer and
    // must leave the typed row, its text and the columns as they were.
    for (auto reorganizar : {&frmDatos::Form_Activate, &frmDatos::grdDatos_LostFocus}) {
        (ventana.get()->*reorganizar)();
        EXPECT_TRUE(g.DataChanged());
        EXPECT_EQ(g.Columns().Count(), 5);
        EXPECT_EQ(g.cellText(0, 2), QStringLiteral("41.5"));
    }
    // Once the row is dropped the layout is built anew.
    g.setDataChanged(false);
    ASSERT_FALSE(g.DataChanged());
    ventana->Form_Activate();
    EXPECT_EQ(g.Columns().Count(), 5);
    // The row was dropped and not saved: the typed weight never reached the table.
    EXPECT_EQ(fincaprueba::conexion().scalar("SELECT COUNT(*) FROM Pesajes WHERE Peso = 41.5").toInt(), 0);
}

// "&Cerrar" over a pending row asks, Yes and No and no icon. No keeps the
// row; Yes drops it and the window stays open, a second click closing it;
// entering births for the animal record, Yes closes at once.
TEST_F(EntradaDatos, CerrarConUnaFilaPendientePregunta)
{
    // The same clicks are made with the flag off and then on. Each pass builds its own window,
    // because the previous one ends up closed.
    for (const bool desdeFicha : {false, true}) {
        SCOPED_TRACE(desdeFicha);
        ventana = std::make_unique<frmDatos>();
        ventana->show();
        abrirTab(QStringLiteral("Lana"));
        // Set once the tab is laid out, so both passes have the same grid and differ only in how
        // closing behaves.
        basAnimales::DesdeFichaAnimal = desdeFicha;
        DataGrid& g = ventana->grdDatos();
        auto* cerrar = ventana->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
        ASSERT_NE(cerrar, nullptr);
        // Compared again at the end of the pass, to show that neither answer writes the pending
        // row.
        const int antes = fincaprueba::conexion().scalar("SELECT COUNT(*) FROM Lana").toInt();
        ASSERT_TRUE(g.typeText(0, 2, QStringLiteral("3")));
        dialogos.limpiar();

        // The reply is queued before the click because the box opens, and takes its answer, while
        // the click is being handled.
        dialogos.encolarRespuesta(Dialogos::vbNo);
        QTest::mouseClick(cerrar, Qt::LeftButton);
        EXPECT_TRUE(ventana->isVisible());
        EXPECT_TRUE(g.DataChanged());
        ASSERT_EQ(dialogos.mensajes().size(), 1u);
        EXPECT_EQ(dialogos.mensajes().back().texto, frmDatos::kPreguntaPerder);
        EXPECT_EQ(dialogos.mensajes().back().botones, Dialogos::vbYesNo);
        EXPECT_EQ(dialogos.mensajes().back().icono, Dialogos::SinIcono);

        dialogos.encolarRespuesta(Dialogos::vbYes);
        QTest::mouseClick(cerrar, Qt::LeftButton);
        EXPECT_FALSE(g.DataChanged());
        // After Yes the window is still there in the ordinary pass and gone in the animal record's
        // pass.
        EXPECT_EQ(ventana->isVisible(), !desdeFicha);
        if (!desdeFicha) {
            QTest::mouseClick(cerrar, Qt::LeftButton);  // nothing pending: it closes unasked
            EXPECT_FALSE(ventana->isVisible());
        }
        // One box for No and one for Yes. The extra click of the ordinary pass must not add a
        // third.
        EXPECT_EQ(dialogos.mensajes().size(), 2u);
        EXPECT_EQ(fincaprueba::conexion().scalar("SELECT COUNT(*) FROM Lana").toInt(), antes);
    }
    basAnimales::DesdeFichaAnimal = false;
}

// A heat/service behaviour stand-in that binds the grid to what it is given.
class CaloresDePrueba : public IGrid {
public:
    // Keeps plain pointers to a grid and a window it does not own, so both have to outlive it.
    CaloresDePrueba(DataGrid& g, frmDatos& f) : m_grid(&g), m_ventana(&f) {}
    frmDatos* Context() const override { return m_ventana; }
    DataGrid* Grid() const override { return m_grid; }
    // Records each query, the empty one included, before acting on it. An empty text means the
    // behaviour's default query, and here it leaves the grid's data source alone; any other text
    // is run and bound to the grid.
    void AlistarRejilla(QString& sql, const QVariantList& parametros) override
    {
        llamadas << sql;
        this->parametros = parametros;
        if (!sql.isEmpty())
            m_grid->setDataSource(FarmHandles::connection()->OpenRecordset(sql, parametros));
    }
    // Static because the factory hands the object over to the window, and the tests still need to
    // read what it received. The values outlive a test, so a test either clears them first or
    // compares with a count taken beforehand.
    inline static QStringList llamadas;
    inline static QVariantList parametros;

private:
    DataGrid* m_grid;
    frmDatos* m_ventana;
};

TEST_F(EntradaDatos, CaloresMultiplesConNumerosEnlazados)
{
    CaloresDePrueba::llamadas.clear();
    // Installed before Abrir, which asks the factory for the behaviour. Command 902 must ask for
    // number 1.
    instalarFabricaGrid([](int numero, DataGrid& g, frmDatos& f) -> std::unique_ptr<IGrid> {
        EXPECT_EQ(numero, 1);
        return std::make_unique<CaloresDePrueba>(g, f);
    });
    ventana->Abrir(*DisenosEntrada::aperturaPorComando(902));
    ASSERT_TRUE(ventana->oGrid);
    EXPECT_FALSE(ventana->lblAviso()->isVisible());
    ASSERT_FALSE(CaloresDePrueba::llamadas.isEmpty());
    EXPECT_TRUE(CaloresDePrueba::llamadas.last().isEmpty());  // the behaviour's own default query

    ASSERT_TRUE(ventana->AlistarRejillaCaloresMultiple(QDate(2024, 3, 5), QStringLiteral("1, 2, 8")));
    // The date is the only bound value, in ISO form.
    EXPECT_EQ(CaloresDePrueba::parametros, (QVariantList{QStringLiteral("2024-03-05")}));  // the animals go by table
    EXPECT_EQ(ventana->grdDatos().DataSource()->rowCount(), 2);  // that day only; 8 has none

    // Anything but whole numbers is refused before any query is made.
    const int antes = int(CaloresDePrueba::llamadas.size());
    // The text would close a parenthesis and add a condition if it were pasted into the SQL. It
    // must return false, and the unchanged call count shows that the behaviour was not reached.
    EXPECT_FALSE(ventana->AlistarRejillaCaloresMultiple(QDate(2024, 3, 5), QStringLiteral("1) OR (1=1")));
    EXPECT_EQ(int(CaloresDePrueba::llamadas.size()), antes);
    EXPECT_EQ(fincaprueba::conexion().scalar("SELECT COUNT(*) FROM CaloresServicios").toInt(), 4);
}

namespace {
// Refuses every row written to the multiple-heat selection while it is set.
int sinSeleccionDeCalores(void*, int accion, const char* tabla, const char*, const char*, const char*)
{
    // For SQLITE_INSERT SQLite passes the table name as the first text argument; for other actions
    // it can be null, hence the test before the comparison. SQLITE_DENY makes the whole statement
    // fail with an error, while everything else goes through.
    return accion == SQLITE_INSERT && tabla
                   && QString::fromUtf8(tabla).compare(QLatin1String(DisenosEntrada::kTablaCaloresMultiple),
                                                       Qt::CaseInsensitive) == 0
               ? SQLITE_DENY
               : SQLITE_OK;
}
}  // namespace

// Putting the animals into the query is the layout's one step: a failure
// there is step 1, and no query is made.
TEST_F(EntradaDatos, CaloresMultiplesQueNoSeSeleccionanSonElPasoUno)
{
    instalarFabricaGrid([](int, DataGrid& g, frmDatos& f) -> std::unique_ptr<IGrid> {
        return std::make_unique<CaloresDePrueba>(g, f);
    });
    ventana->Abrir(*DisenosEntrada::aperturaPorComando(902));
    ASSERT_TRUE(ventana->oGrid);
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("DELETE FROM RegistroErrores"));
    // Abrir has already made the behaviour record a call, so the test compares with this count and
    // not with zero.
    const int antes = int(CaloresDePrueba::llamadas.size());
    // In force for this one call. It is removed before the expectations, so the query on the error
    // log and the closing of the farm run without it.
    sqlite3_set_authorizer(c.handle(), &sinSeleccionDeCalores, nullptr);
    const bool hecho = ventana->AlistarRejillaCaloresMultiple(QDate(2024, 3, 5), QStringLiteral("1, 2"));
    sqlite3_set_authorizer(c.handle(), nullptr, nullptr);
    EXPECT_FALSE(hecho);
    EXPECT_EQ(int(CaloresDePrueba::llamadas.size()), antes);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(Procedimiento || '/' || Paso) FROM RegistroErrores")).toString(),
              QStringLiteral("AlistarRejillaCaloresMultiple/1"));
}

// Far more animals than a statement takes parameters: each one's heat shows.
TEST_F(EntradaDatos, CaloresMultiplesDeCincoMilAnimales)
{
    instalarFabricaGrid([](int, DataGrid& g, frmDatos& f) -> std::unique_ptr<IGrid> {
        return std::make_unique<CaloresDePrueba>(g, f);
    });
    ventana->Abrir(*DisenosEntrada::aperturaPorComando(902));
    ASSERT_TRUE(ventana->oGrid);
    QList<qint64> animales;
    {
        auto c = FarmHandles::connection()->connection();
        // A single transaction spares a separate commit for each of the 5000 rows.
        db::Transaction t(c);
        auto st = c->prepare(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro, EsServicio) "
                                            "VALUES (?, '2024-04-02', 4, -1)"));
        // Both ends are included: 10001 to 15000 makes 5000 animals with one heat each, all on the
        // day asked for below.
        for (qint64 id = 10001; id <= 15000; ++id) {
            st.bind(1, id);
            st.run();
            // SQLite refuses new bindings on a statement that has been run and not reset.
            st.reset();
            animales << id;
        }
        t.commit();
    }
    ASSERT_TRUE(ventana->AlistarRejillaCaloresMultiple(QDate(2024, 4, 2), animales));
    EXPECT_EQ(ventana->grdDatos().DataSource()->rowCount(), 5000);

    // A second selection replaces the first.
    ASSERT_TRUE(ventana->AlistarRejillaCaloresMultiple(QDate(2024, 4, 2), QStringLiteral("10001, 14999")));
    // Rows left from the first selection would show here as 5000 instead of 2.
    EXPECT_EQ(ventana->grdDatos().DataSource()->rowCount(), 2);
}

TEST_F(EntradaDatos, ListasNuevasConservanNumerosGrandes)
{
    abrirTab(QStringLiteral("Curativa"));
    fincaprueba::conexion().execute("INSERT INTO ListaDiagnosticos (IDDiagnostico, Descripcion) VALUES (40000, 'Cojera')");
    // 40000 is above 32767, the most a signed 16-bit number holds. Narrowed to that size it would
    // come back as -25536.
    EXPECT_EQ(ventana->AdicionaDatosCombo(QStringLiteral("ListaDiagnosticos"), 2, 0, 1, 40000), 40000);
    const GridValueItems& lista = ventana->grdDatos().Columns()[2].ValueItems();
    // The new entry is expected at the end of the list.
    EXPECT_EQ(lista.Item(lista.Count() - 1).DisplayValue, QStringLiteral("Cojera"));
}

// The births tab with rows, for a look at the window: with
// VESKAROL_SCREENSHOT_DIR=<folder> its picture is kept there as frmDatos.png.
TEST_F(EntradaDatos, CapturaPartos)
{
    const QString carpeta = qEnvironmentVariable("VESKAROL_SCREENSHOT_DIR");
    // Without the variable the test counts as skipped, so ordinary runs neither wait for a window
    // nor write a picture.
    if (carpeta.isEmpty())
        GTEST_SKIP() << "VESKAROL_SCREENSHOT_DIR sin definir";
    ventana->resize(900, 420);
    ventana->Abrir(*DisenosEntrada::aperturaPorComando(904));
    // Becoming active lays the grid out anew: the rows go in after that.
    ventana->activateWindow();
    (void)QTest::qWaitForWindowActive(ventana.get(), 2000);
    QTest::qWait(100);
    DataGrid& g = ventana->grdDatos();
    ventana->CargarComboIDhembra(1, 0, 1, QStringLiteral("Nombre"), QDate(2024, 3, 15));
    const QStringList fechas = {QStringLiteral("10/03/2024"), QStringLiteral("12/03/2024"),
                                QStringLiteral("15/03/2024")};
    // Each Update stores its row, so the next pass types into the following one. Row i takes the
    // i-th mother of the list, while i % 2 alternates the birth type 0, 1, 0.
    for (int i = 0; i < fechas.size(); ++i) {
        ASSERT_TRUE(g.typeText(i, 0, fechas[i]));
        ASSERT_TRUE(g.pickFromList(i, 1, i));
        ASSERT_TRUE(g.pickFromList(i, 2, i % 2));
        ASSERT_TRUE(g.Update());
    }
    QTest::qWait(200);
    ASSERT_EQ(g.DataSource()->rowCount(), 3);
    const QStringList madres = {QStringLiteral("Aurora"), QStringLiteral("Canela"), QStringLiteral("Lucero")};
    for (int i = 0; i < madres.size(); ++i)
        EXPECT_EQ(g.cellText(i, 1), madres[i]);
    // mkpath also succeeds when the folder already exists, so repeated runs can use the same one.
    ASSERT_TRUE(QDir().mkpath(carpeta));
    ASSERT_TRUE(ventana->grab().save(carpeta + QStringLiteral("/frmDatos.png")));
}

}  // namespace
