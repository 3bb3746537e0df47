/*
 * Runs listings through the pipeline against a scripted screen and checks how each run ends, which
 * screen calls it made and in what order, and what it left in the database. The fixture installs
 * the screen double, puts small views behind the listing codes and registers page writers that log
 * their code. A run then goes from the period dialog to the work table Personalizado, the optional
 * criteria wizard, the totals, the page writer and the window, and a cancel or failure cuts that
 * path short. The dates and estadoListado() are shared between the steps, so the tests set them
 * before a run and read them after it.
 */
#include "FincaListados.h"

#include "support/LecturaRechazada.h"
#include "support/TrampaEscuchada.h"

#include <functional>

#include "core/basFuncionesArchivos.h"
#include "core/basFuncionesDatos.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/PeriodoListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/basListados.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace basListados;
using namespace basFunciones;

namespace {

// The screen of a run, scripted: the period dialog accepts with its dates or
// cancels; every call is written down.
struct VentanasGuion : IVentanasListado {
    // Serves two dialogs: the period one and the sampling one both cancel on it.
    bool cancelarPeriodo = false;
    // Reaches the run only through a dialog that is accepted: PeriodoProyeccion and
    // ParametrosMuestreo copy it into the state, and on a cancel they return before doing so.
    bool verFiltro = false;
    bool cancelarAsistente = false;
    bool fechasDelDialogo = false;  // accept the dialog's own dates, stored as it stores them
    // Deliberately not 15 June 2024, the day the tests take as today, so a stored date shows
    // whether it came from this dialog or from the run itself.
    QDate proyeccion{2024, 5, 10};
    QStringList llamadas;
    QStringList titulos;
    // Kept apart from llamadas, so it goes on counting when a test clears that list between runs.
    int ventanas = 0;

    // A cancel returns before any date is stored, so the dates of the previous run survive it;
    // CalendarioMueveElFinalSoloAlAceptar relies on that.
    void PeriodoProyeccion(EstadoListado& e) override
    {
        llamadas << "periodo";
        if (cancelarPeriodo) {
            e.bListadoCancelado = true;
            return;
        }
        // The first branch takes the default dates of the listing's own code and tells
        // GuardarPeriodo whether its mode is other than projection. The second ignores the code
        // and stores the scripted date as both projection and end, with 1 January 1950 as the
        // start.
        if (fechasDelDialogo)
            GuardarPeriodo(ModoDePeriodo(e.iCodigoListado) != ModoPeriodo::Proyeccion,
                           FechasPorDefecto(e.iCodigoListado, QDate(2024, 6, 15)));
        else
            GuardarFechasListados(proyeccion, QDate(1950, 1, 1), proyeccion);
        e.bVerFiltro = verFiltro;
    }
    void PeriodoContable(EstadoListado&) override { llamadas << "contable"; }
    // The empty filter means no choice of paddocks: FiltrarLabores keeps all the rows when given
    // one.
    QString FiltroPotreros(EstadoListado&) override
    {
        llamadas << "potreros";
        return {};
    }
    void AsistenteCriterios(EstadoListado& e) override
    {
        llamadas << "asistente";
        // Assigned either way, so an accepted wizard also clears a cancel flag that was already
        // set.
        e.bListadoCancelado = cancelarAsistente;
    }
    void NuevaVentana(EstadoListado&) override
    {
        llamadas << "ventana";
        ++ventanas;
    }
    // Titles go to their own list, which keeps the expected call sequences free of them.
    void Titulo(EstadoListado&, const QString& t) override { titulos << t; }
    void MostrarVentana(EstadoListado&) override { llamadas << "mostrar"; }
    void MostrarEnviarAGrupo(EstadoListado&) override { llamadas << "enviar a grupo"; }
    void ParametrosMuestreo(EstadoListado& e) override
    {
        llamadas << "muestreo";
        if (cancelarPeriodo) {
            e.bListadoCancelado = true;
            return;
        }
        GuardarFechasListados(proyeccion, QDate(1950, 1, 1), proyeccion);
        // Read by position as sample type, test, sampler and destination. The empty test must come
        // out as "&nbsp;" and the angle brackets of the destination must come out escaped.
        e.datosMuestreo = {"Sangre", "", "Ana", "Laboratorio <Sur>"};
        e.bVerFiltro = verFiltro;
    }
    void ElegirAnimal(EstadoListado& e) override
    {
        llamadas << "elegir animal";
        // Zero stands for no animal chosen and cancels the run; the identifier in the state is
        // then left as it was.
        if (animalElegido)
            e.IDAnimalHistorial = animalElegido;
        else
            e.bListadoCancelado = true;
    }
    qint32 animalElegido = 0;
    // Only the file name is written down, because the folder is a new temporary one on each call
    // to newTempDir.
    void AbrirLibro(const QString& ruta) override { llamadas << "libro " + QFileInfo(ruta).fileName(); }
    bool Grafico(int codigo) override
    {
        llamadas << QStringLiteral("grafico %1").arg(codigo);
        return true;
    }
    // The two words bracket a run: "espera" opens the expected sequences and "puntero" closes
    // them, also when the run is cancelled.
    void Espera(bool activa) override { llamadas << (activa ? "espera" : "puntero"); }
};

class PasosListados : public FincaListadosTest {
protected:
    // The base set-up goes first because the lines below already use the farm's database.
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        instalarVentanas(&guion);
        animal("a");
        animal("b");
        // One query behind six views: with the two animals above, each of them yields two rows,
        // which is the count the tests expect in Personalizado.
        const QString select = "SELECT IDAnimal AS Animal, Nombre, 5 AS Peso FROM Animales ORDER BY IDAnimal";
        for (const char* v : {"vw_ListInventario", "vw_ListSalidas", "vw_MonitorGraficoReproduccion",
                              "vw_ListInventarioVisible", "vw_ListDiferenciasInvPot", "vw_ListLluvias"})
            vista(v, select);
        // One row and a single column, Litros, unlike the other views. The row count or the column
        // name therefore tells whether this listing or another one filled the work table.
        vista("vw_MercadoLeche", "SELECT 'x' AS Litros");
        GuardarFechasListados(QDate(2024, 1, 1), QDate(2023, 1, 1), QDate(2024, 1, 1));
        // Codes 2, 35 and 64 are not here: the tests that use them register their own writer. The
        // lambda holds the fixture's pointer, so it must not outlive the fixture.
        for (int codigo : {1, 7, 34, 77, 79, 80, 110})
            RegistrarEscritor(codigo, [this](int codigo) {
                escritos << codigo;
                return EscribirPagina(RutaInforme(), "<p>listado</p>");
            });
    }
    // Writers and screen both point into this fixture, so they are taken out before the base class
    // tears down and before guion and escritos are destroyed.
    void TearDown() override
    {
        QuitarEscritores();
        instalarVentanas(nullptr);
        FincaListadosTest::TearDown();
    }
    // Reads the stored dates anew on each call, so a test sees what the last run left and not a
    // copy taken earlier.
    FechasListados fechas() { return ObtenerFechasListados(); }

    VentanasGuion guion;
    QList<int> escritos;
};

TEST_F(PasosListados, UnListadoCorreDeLaFechaALaVentana)
{
    // The namespace is needed: inside a test the plain name PasosListados finds the fixture class
    // before the function.
    EXPECT_EQ(basListados::PasosListados(1), Fin::Mostrado);
    EXPECT_EQ(guion.llamadas, QStringList({"espera", "periodo", "ventana", "mostrar", "puntero"}));
    EXPECT_EQ(guion.titulos, QStringList({"Inventario por Animal"}));
    EXPECT_EQ(finca->contar("Personalizado"), 2);
    EXPECT_EQ(finca->contar("Totales"), 7);
    // With no selection table beforehand, the run leaves one with as many entries as there are
    // animals.
    EXPECT_EQ(finca->contar("Incluidos"), finca->contar("Animales"));
    EXPECT_EQ(estadoListado().iCodigoListado, 1);
    EXPECT_FALSE(estadoListado().bGenerandoListado);
    // A second run of the same code opens another window instead of reusing the first, hence the
    // count of 2.
    EXPECT_EQ(basListados::PasosListados(1), Fin::Mostrado);
    EXPECT_EQ(guion.ventanas, 2);
}

TEST_F(PasosListados, CodigosSinDialogoGuardanHoyYElDiaCero)
{
    for (int codigo : {80, 110}) {
        // Put back for each code; otherwise the second one could pass on the dates stored by the
        // first.
        GuardarFechasListados(QDate(2024, 1, 1), QDate(2023, 1, 1), QDate(2024, 1, 1));
        EXPECT_EQ(basListados::PasosListados(codigo), Fin::Mostrado) << codigo;
        EXPECT_EQ(fechas().Proyeccion, QDate(2024, 6, 15));
        EXPECT_EQ(fechas().Inicial, QDate(1899, 12, 30));
        EXPECT_EQ(fechas().Final, QDate(2024, 6, 15));
    }
    EXPECT_FALSE(guion.llamadas.contains("periodo"));
}

TEST_F(PasosListados, CalendarioMueveElFinalSoloAlAceptar)
{
    guion.cancelarPeriodo = true;
    EXPECT_EQ(basListados::PasosListados(34), Fin::Cancelado);
    // Still the end date from SetUp: neither the dialog nor the calendar's extra days touched it.
    EXPECT_EQ(fechas().Final, QDate(2024, 1, 1));
    guion.cancelarPeriodo = false;
    basListados::PasosListados(34);
    // The dialog stored 10 May as the end and the run moved it 31 days on, to 10 June 2024. The
    // projection date stays on the day accepted.
    EXPECT_EQ(fechas().Final, QDate(2024, 5, 10).addDays(31));
    EXPECT_EQ(fechas().Proyeccion, QDate(2024, 5, 10));
}

// The period each listing leaves for what runs after it, its dialog's
// dates accepted as they open (today is 15 June 2024).
TEST_F(PasosListados, CadaListadoDejaSuPeriodo)
{
    guion.fechasDelDialogo = true;
    struct Caso {
        int codigo;
        QDate inicial, final, proyeccion;
    };
    // For code 34 the end is 15 June plus 31 days, 16 July, while the projection stays on 15 June.
    // For code 7 the projection follows the end of the interval, 15 July, and not today.
    const Caso casos[] = {
        {1, {1950, 1, 1}, {2024, 6, 15}, {2024, 6, 15}},    // projection date
        {7, {2024, 6, 15}, {2024, 7, 15}, {2024, 7, 15}},   // interval, its end as projection
        {34, {1950, 1, 1}, {2024, 7, 16}, {2024, 6, 15}},   // the calendar looks a month past
        {80, {1899, 12, 30}, {2024, 6, 15}, {2024, 6, 15}}, // no dialog: today and the zero day
    };
    for (const Caso& c : casos) {
        // None of these dates is an expected one, so a date that a run fails to store shows up as
        // a mismatch.
        GuardarFechasListados(QDate(2020, 1, 1), QDate(2019, 1, 1), QDate(2019, 12, 31));
        EXPECT_EQ(basListados::PasosListados(c.codigo), Fin::Mostrado) << c.codigo;
        EXPECT_EQ(fechas().Inicial, c.inicial) << c.codigo;
        EXPECT_EQ(fechas().Final, c.final) << c.codigo;
        EXPECT_EQ(fechas().Proyeccion, c.proyeccion) << c.codigo;
    }
}

TEST_F(PasosListados, CancelarElPeriodoNoConstruyeNadaNiAbreVentana)
{
    guion.cancelarPeriodo = true;
    EXPECT_EQ(basListados::PasosListados(1), Fin::Cancelado);
    // The table's absence is what is checked: a cancelled period ends the run before the view is
    // copied, and no earlier run in this test could have created it.
    EXPECT_FALSE(finca->conexion()->hasTable("Personalizado"));
    EXPECT_EQ(guion.ventanas, 0);
    EXPECT_EQ(guion.llamadas.last(), "puntero");
}

TEST_F(PasosListados, VerFiltroAbreElAsistenteYSuCancelacionNoMuestraNada)
{
    guion.verFiltro = true;
    guion.cancelarAsistente = true;
    EXPECT_EQ(basListados::PasosListados(7), Fin::Cancelado);
    // The window is created before the wizard opens, so "ventana" is recorded although "mostrar"
    // never follows.
    EXPECT_EQ(guion.llamadas, QStringList({"espera", "periodo", "ventana", "asistente", "puntero"}));
    // The work table is already filled when the wizard is cancelled, but the totals and the page
    // come later: 2 rows, no totals and no writer called.
    EXPECT_EQ(finca->contar("Personalizado"), 2);
    EXPECT_EQ(finca->contar("Totales"), 0);
    EXPECT_TRUE(escritos.isEmpty());
}

TEST_F(PasosListados, SinSeleccionGuardaTodasLasFilasAunConVerFiltro)
{
    guion.verFiltro = true;
    // The selection table exists but is empty. The run then skips the wizard although the filter
    // was asked for, keeps both rows and leaves the selection empty.
    finca->ejecutar("CREATE TABLE Incluidos (IDAnimal INTEGER, Confirmado BOOLEAN)");
    EXPECT_EQ(basListados::PasosListados(77), Fin::Mostrado);
    EXPECT_FALSE(guion.llamadas.contains("asistente"));
    EXPECT_EQ(finca->contar("Personalizado"), 2);
    EXPECT_EQ(finca->contar("Incluidos"), 0);
}

TEST_F(PasosListados, GraficosNoEscribenPagina)
{
    EXPECT_EQ(basListados::PasosListados(49), Fin::Grafico);
    EXPECT_TRUE(guion.llamadas.contains("grafico 49"));
    EXPECT_FALSE(guion.llamadas.contains("mostrar"));
    // A chart still gets its totals; what it skips is the page writer and the showing of a window.
    EXPECT_EQ(finca->contar("Totales"), 7);
    EXPECT_TRUE(escritos.isEmpty());
}

// A totals fill that fails answers the handler under its own name; left or
// gone on past, the run goes on to its page and window, with the totals
// saved so far (none here).
TEST_F(PasosListados, UnosTotalesQueFallanNoDetienenElListado)
{
    // Both answers must give the same outcome here, unlike a failed copy of the view, which ends
    // the run.
    for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
        SCOPED_TRACE(respuesta);
        guion.llamadas.clear();
        guion.titulos.clear();
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        {
            // The refusal lives only as long as this block, so it covers the run and not the
            // checks after it.
            fincaprueba::InsercionRechazada rechazo(*finca->conexion(), QStringLiteral("Totales"));
            EXPECT_EQ(basListados::PasosListados(1), Fin::Mostrado);
            EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basListados.LlenarTotales")});
        }
        EXPECT_EQ(guion.llamadas, QStringList({"espera", "periodo", "ventana", "mostrar", "puntero"}));
        EXPECT_EQ(guion.titulos, QStringList({"Inventario por Animal"}));
        EXPECT_EQ(finca->contar("Totales"), 0);
    }
}

TEST_F(PasosListados, CodigosSinTotalesDejanLosAnteriores)
{
    basListados::PasosListados(1);
    EXPECT_EQ(finca->contar("Totales"), 7);
    // Code 34 is one of those for which SinTotales holds, so its run neither refills nor empties
    // the table.
    EXPECT_EQ(basListados::PasosListados(34), Fin::Mostrado);
    EXPECT_EQ(finca->contar("Totales"), 7);  // the previous listing's, untouched
    EXPECT_TRUE(SinTotales(2) && SinTotales(10) && SinTotales(34));
}

TEST_F(PasosListados, MercadoLecheSinAnimalGuardaSuTituloYSusFilas)
{
    EXPECT_EQ(basListados::PasosListados(79), Fin::Mostrado);
    // The window is shown, yet this code sends no title to the screen.
    EXPECT_TRUE(guion.titulos.isEmpty());
    EXPECT_EQ(finca->contar("Personalizado"), 1);
}

TEST_F(PasosListados, VistaQueFaltaOCodigoSinEscritorAvisanYNoAbrenVentana)
{
    finca->ejecutar("DROP VIEW vw_ListSalidas");
    // A missing view ends in Fallo, with the handler's message; a writer that returns false,
    // further down, ends in SinPagina.
    EXPECT_EQ(basListados::PasosListados(7), Fin::Fallo);
    EXPECT_EQ(mensajes().size(), 1);  // the central handler's box
    EXPECT_FALSE(guion.llamadas.contains("mostrar"));

    // Takes the place of the writer that SetUp registered for code 1.
    RegistrarEscritor(1, [](int) { return false; });
    EXPECT_EQ(basListados::PasosListados(1), Fin::SinPagina);
    EXPECT_FALSE(guion.llamadas.contains("mostrar"));
    // Covers both runs above: the title is set only once a page has been written.
    EXPECT_TRUE(guion.titulos.isEmpty());
}

// The copy of the view refused: it is one transaction, so the work table
// still holds the last listing's rows, which going on would list under this
// one. Whatever the answer, both entries end there, with no window.
TEST_F(PasosListados, UnaCopiaQueFallaNoMuestraLasFilasDelListadoAnterior)
{
    // Both entries are wrapped in one signature so that the same checks run on each, with each
    // answer: four passes in all.
    const std::function<Fin()> entradas[] = {[] { return basListados::PasosListados(1); },
                                             [] { return GenerarListadoDirecto(1, false, false); }};
    for (const auto& entrada : entradas)
    for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
        SCOPED_TRACE(respuesta);
        // Run again in each pass to leave a known earlier listing in the work table, the one whose
        // only column is Litros.
        ASSERT_EQ(basListados::PasosListados(79), Fin::Mostrado);
        guion.llamadas.clear();
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        {
            fincaprueba::InsercionRechazada rechazo(*finca->conexion(), QStringLiteral("Personalizado"));
            EXPECT_EQ(entrada(), Fin::Fallo);
            EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basListados.GeneraTabla")});
        }
        EXPECT_FALSE(guion.llamadas.contains("mostrar"));
        // Had the copy gone through, the columns would be Animal, Nombre and Peso; finding Litros
        // alone proves that the earlier table is intact.
        EXPECT_EQ(finca->conexion()->columnNames("Personalizado"), QStringList{"Litros"});
    }
}

TEST_F(PasosListados, EntradaDirectaIgnoraUnAsistenteCancelado)
{
    guion.cancelarAsistente = true;
    EXPECT_EQ(GenerarListadoDirecto(1, true, true), Fin::Mostrado);
    // The same cancelled wizard ends PasosListados with Cancelado. This entry goes on to show the
    // window, and it asks for no period.
    EXPECT_EQ(guion.llamadas, QStringList({"espera", "ventana", "asistente", "mostrar", "puntero"}));
    EXPECT_EQ(finca->contar("Personalizado"), 2);
}

TEST_F(PasosListados, PersonalizadoVaASuVentanaOAlLibro)
{
    RegistrarEscritor(35, [this](int codigo) {
        escritos << codigo;
        return EscribirPagina(RutaInforme(), "<p>personalizado</p>");
    });
    // GenerarListado is called here without the steps that come before it, so the work table has
    // to be filled by hand.
    ASSERT_TRUE(GeneraTabla(finca->conexion(), "vw_ListInventario"));
    EXPECT_EQ(GenerarListado(35), Salida::Ventana);
    // The customised listing ends in the window for sending to a group, where the other listings
    // record "mostrar".
    EXPECT_EQ(guion.llamadas, QStringList({"ventana", "enviar a grupo"}));
    EXPECT_EQ(guion.titulos, QStringList({"Personalizado"}));

    guion.llamadas.clear();
    estadoListado().bExportarExcel = true;
    // The function returns a reference, so this assignment sets the path that the export itself
    // will read.
    RutaLibroExcelDestino() = testenv::newTempDir() + "/destino.xlsx";
    EXPECT_EQ(GenerarListado(35), Salida::SinVentana);
    EXPECT_EQ(guion.llamadas, QStringList({"libro destino.xlsx"}));
    EXPECT_TRUE(QFileInfo(RutaLibroExcelDestino()).size() > 0);

    // With the filter to be seen the criteria wizard shows first; cancelled,
    // the workbook is still written.
    guion.llamadas.clear();
    estadoListado().bVerFiltro = true;
    guion.cancelarAsistente = true;
    EXPECT_EQ(GenerarListado(35), Salida::SinVentana);
    EXPECT_EQ(guion.llamadas, QStringList({"asistente", "libro destino.xlsx"}));
    // Turned off again because the wizard comes before the export: left on, it would add
    // "asistente" to the calls that the failure cases below expect to be empty.
    estadoListado().bVerFiltro = false;
    guion.cancelarAsistente = false;

    // No workbook to write into: the handler hears it under the export,
    // nothing opened.
    guion.llamadas.clear();
    RutaLibroExcelDestino().clear();
    {
        TrampaEscuchada trampa({int(Dialogos::vbAbort)});
        EXPECT_EQ(GenerarListado(35), Salida::Fallo);
        EXPECT_EQ(trampa.atrapados, QStringList({"basListados.ExcelPersonalizado"}));
        EXPECT_EQ(trampa.dialogos.mensajes().size(), 1u);  // the handler's box alone
    }
    EXPECT_TRUE(guion.llamadas.isEmpty());
    // Each failure names the export's step: the workbook (1), the rows'
    // query with a sort column the listing lacks (9), the save (11).
    auto ultimoPaso = [this] {
        // Joins procedure and step of the newest row in the error log, for example
        // "ExcelPersonalizado 1". Ordering by rowid downwards picks the last failure, since the
        // cases below add up in the same table.
        return finca->conexion()
            ->scalar("SELECT Procedimiento || ' ' || Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")
            .toString();
    };
    EXPECT_EQ(ultimoPaso(), "ExcelPersonalizado 1");
    RutaLibroExcelDestino() = testenv::newTempDir() + "/destino.xlsx";
    estadoListado().gruposExcel = QStringList{"NoEsColumna"};
    {
        TrampaEscuchada trampa({int(Dialogos::vbAbort)});
        EXPECT_EQ(GenerarListado(35), Salida::Fallo);
        EXPECT_EQ(ultimoPaso(), "ExcelPersonalizado 9");
    }
    // Cleared so that the next case gets past the rows' query, step 9, and can fail at the save,
    // step 11.
    estadoListado().gruposExcel.clear();
    // The folders of this path do not exist, so the workbook can be built but not saved.
    RutaLibroExcelDestino() = testenv::newTempDir() + "/no/existe/destino.xlsx";
    {
        TrampaEscuchada trampa({int(Dialogos::vbAbort)});
        EXPECT_EQ(GenerarListado(35), Salida::Fallo);
        EXPECT_EQ(ultimoPaso(), "ExcelPersonalizado 11");
    }
    EXPECT_TRUE(guion.llamadas.isEmpty());
    estadoListado().bExportarExcel = false;
}

TEST_F(PasosListados, HistorialPideElAnimalYSinElNoMuestraNada)
{
    qint32 historial = 0;
    // The writer keeps a reference to a local variable, so it is valid only while this test's body
    // runs; TearDown removes it afterwards.
    RegistrarEscritor(2, [&historial](int) {
        historial = estadoListado().IDAnimalHistorial;
        return EscribirPagina(RutaInforme(), "<p>historial</p>");
    });
    // A leftover from an earlier history. With no animal chosen it must neither reach the writer,
    // so historial stays 0, nor be wiped from the state.
    estadoListado().IDAnimalHistorial = 77;
    EXPECT_EQ(basListados::PasosListados(2), Fin::Cancelado);
    EXPECT_EQ(historial, 0);
    EXPECT_EQ(estadoListado().IDAnimalHistorial, 77);
    EXPECT_FALSE(guion.llamadas.contains("mostrar"));

    guion.animalElegido = 5;
    EXPECT_EQ(basListados::PasosListados(2), Fin::Mostrado);
    EXPECT_EQ(historial, 5);
    EXPECT_EQ(guion.titulos.last(), "Historial de cada Animal");
}

// The present animals of the selection by name, one entry per row: a
// listing that gave an animal two rows selects it twice.
TEST_F(PasosListados, IncluidosPresentesPorNombreUnaEntradaPorFila)
{
    // Zafiro is created before Abeja, so the order of creation is the reverse of the order by name
    // that is expected.
    const qint32 z = animal("Zafiro"), a = animal("Abeja");
    // Done before Fuera is created: this update has no condition and would mark that animal as
    // present too.
    finca->ejecutar("UPDATE Animales SET Presente = -1");
    const qint32 fuera = animal("Fuera", true, QDate(2020, 1, 1), QDate(2023, 1, 1));
    finca->ejecutar("CREATE TABLE Incluidos (IDAnimal INTEGER, Confirmado BOOLEAN)");
    finca->ejecutar("INSERT INTO Incluidos VALUES (?, -1), (?, -1), (?, -1), (?, -1)", {z, a, z, fuera});
    const auto lista = AnimalesIncluidos(*finca->conexion());
    // Four entries go in and three come out: Abeja, then Zafiro twice; Fuera is dropped. It is an
    // ASSERT because the lines below index the list.
    ASSERT_EQ(lista.size(), 3);
    EXPECT_EQ(lista[0].second, "Abeja");
    EXPECT_EQ(lista[1].first, z);
    EXPECT_EQ(lista[2].first, z);
}

TEST_F(PasosListados, FiltroDePotrerosDejaLosElegidosYLasFilasSinPotrero)
{
    vista("vw_Potreros", "SELECT 5 AS idpotrero, 'a' AS Nombre UNION ALL SELECT 7, 'b' UNION ALL SELECT 12, 'c' "
                         "UNION ALL SELECT NULL, 'd'");
    ASSERT_TRUE(GeneraTabla(finca->conexion(), "vw_Potreros"));
    ASSERT_TRUE(FiltrarLabores(finca->conexion(), ""));
    EXPECT_EQ(finca->contar("Personalizado"), 4);
    // Of paddocks 5, 7, 12 and null only 7 goes. The filter quotes its numbers while the column
    // holds integers, and they must still match.
    ASSERT_TRUE(FiltrarLabores(finca->conexion(), "'5', '12'"));
    EXPECT_EQ(columna("Personalizado", "Nombre"), QStringList({"a", "c", "d"}));
}

TEST_F(PasosListados, FiltroDePotrerosFallidoSigueConTodasLasFilasOTermina)
{
    // A work table without its paddock column: the handler goes on
    // unasked, and the listing keeps every row.
    vista("vw_Potreros", "SELECT 5 AS potrero, 'a' AS Nombre UNION ALL SELECT 7, 'b'");
    ASSERT_TRUE(GeneraTabla(finca->conexion(), "vw_Potreros"));
    {
        // No answer is queued, because this failure is expected to go on without asking.
        TrampaEscuchada trampa;
        EXPECT_TRUE(FiltrarLabores(finca->conexion(), "'5'"));
        EXPECT_EQ(trampa.atrapados, QStringList({"basListados.FiltrarLabores"}));
        EXPECT_EQ(finca->contar("Personalizado"), 2);
    }
    // A delete the engine refuses: going on keeps every row, leaving stops.
    finca->ejecutar("DROP TABLE Personalizado");
    // A view now stands under the work table's name. It has the paddock column, so the filter gets
    // as far as the delete, which a view without triggers does not accept.
    finca->ejecutar("CREATE VIEW Personalizado AS SELECT '5' AS idpotrero UNION ALL SELECT '7'");
    // Each pair is the answer given and the result expected: ignoring returns true and the listing
    // goes on, aborting returns false.
    for (const auto& [respuesta, sigue] : {std::pair{int(Dialogos::vbIgnore), true}, {int(Dialogos::vbAbort), false}}) {
        TrampaEscuchada trampa({respuesta});
        EXPECT_EQ(FiltrarLabores(finca->conexion(), "'5'"), sigue);
        EXPECT_EQ(trampa.atrapados, QStringList({"basListados.FiltrarLabores"}));
        EXPECT_EQ(finca->contar("Personalizado"), 2);
    }
}

TEST_F(PasosListados, TomaDeMuestrasConSusDatosEnLaCabeza)
{
    vista("vw_ListTomaMuestras", "SELECT IDAnimal AS Animal, Nombre FROM Animales ORDER BY IDAnimal");
    QString cabeza;
    RegistrarEscritor(64, [&cabeza](int) {
        // Passes on the four texts the sampling dialog stored, in the same order, so the head
        // below shows what the user typed.
        const auto& d = estadoListado().datosMuestreo;
        cabeza = EncabezadoTomaMuestra(*basFunciones::ConexionFinca(), QDate(2024, 1, 1), {d[0], d[1], d[2], d[3]},
                                       true, {});
        return EscribirPagina(RutaInforme(), cabeza);
    });
    guion.cancelarPeriodo = true;
    EXPECT_EQ(ListaTomaMuestras(), Fin::Cancelado);
    // Still empty, so the writer was not called for the cancelled run.
    EXPECT_TRUE(cabeza.isEmpty());
    guion.cancelarPeriodo = false;
    EXPECT_EQ(ListaTomaMuestras(), Fin::Mostrado);
    EXPECT_EQ(guion.titulos.last(), "Toma de muestras");
    EXPECT_EQ(estadoListado().iCodigoListado, 64);
    EXPECT_EQ(finca->contar("Totales"), 7);
    // The sampling table must follow the closing of the general head's table, separated by one
    // line break.
    EXPECT_TRUE(cabeza.contains("</TABLE>\r\n<br>\r\n<TABLE border='1' width='100%'>\r\n<TR>\r\n"
                                "<TH  width='50%' align='right'>Tipo de Muestra :</TH>\r\n"
                                "<TD width='50%' align='right'>Sangre</TD>"));
    EXPECT_TRUE(cabeza.contains("Prueba a Realizar :</TH>\r\n<TD width='50%' align='right'>&nbsp;</TD>"));
    EXPECT_TRUE(cabeza.contains("<TD width='50%' align='right'>Laboratorio &lt;Sur&gt;</TD>\r\n</TR>\r\n</TABLE>\r\n</td>"));
}

// A sample-taking page whose writer gave up (its own trap told the user)
// opens no window, and the run still ends as a listing: a report's criteria
// wizard opened next serves the report.
TEST_F(PasosListados, UnEscritorQueFallaTerminaElListado)
{
    RegistrarEscritor(1, [](int) { return false; });
    // The same failing writer that makes PasosListados answer SinPagina is reported by
    // GenerarListado itself as Fallo.
    EXPECT_EQ(GenerarListado(1), Salida::Fallo);
    // The flag has to be lowered on the failure path too, or what runs next would still be taken
    // for part of a listing.
    EXPECT_FALSE(estadoListado().bGenerandoListado);
}

TEST_F(PasosListados, TomaDeMuestrasFallidaTerminaElListado)
{
    vista("vw_ListTomaMuestras", "SELECT IDAnimal AS Animal, Nombre FROM Animales ORDER BY IDAnimal");
    RegistrarEscritor(64, [](int) { return false; });
    EXPECT_EQ(ListaTomaMuestras(), Fin::SinPagina);
    EXPECT_FALSE(estadoListado().bGenerandoListado);
}

}  // namespace
