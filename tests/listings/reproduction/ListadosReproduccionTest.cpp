#include "listings/FincaListados.h"

#include "core/ControlErrores.h"
#include "core/basFuncionesDatos.h"
#include "listings/columns/ColumnasCalculadas.h"
#include "listings/columns/ContadorOcurrencias.h"
#include "listings/columns/MotorCalculo.h"
#include "listings/fast/FormasListado.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/PeriodoListado.h"
#include "listings/pipeline/SeleccionListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/basListados.h"
#include "listings/reproduction/GraficosMonitor.h"
#include "listings/reproduction/HistorialPesajes.h"
#include "listings/reproduction/Lactancias.h"
#include "listings/pipeline/DeclaracionesListado.h"
#include "listings/reproduction/ListadosReproduccion.h"
#include "listings/reproduction/PreventivaEjecutada.h"
#include "listings/reproduction/PreventivaPlan.h"
#include "support/PaginaDorada.h"
#include "utilities/basReportes.h"

#include <QFile>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace basListados;
using namespace basListados::reproduccion;
using namespace basFunciones;

namespace {

// The screen of a run: the period dialog accepts the dates the code's mode
// asks for; charts are written down.
struct Guion : IVentanasListado {
    QDate proyeccion{2024, 6, 15};
    QDate inicio{2024, 1, 1}, fin{2024, 6, 30};
    QStringList titulos;
    QList<int> graficos;
    void PeriodoProyeccion(EstadoListado& e) override
    {
        if (ModoDePeriodo(e.iCodigoListado) == ModoPeriodo::Proyeccion)
            GuardarFechasListados(proyeccion, QDate(1950, 1, 1), proyeccion);
        else
            GuardarFechasListados(fin, inicio, fin);
        e.bVerFiltro = !criterios.isEmpty();
    }
    void PeriodoContable(EstadoListado& e) override { e.bListadoCancelado = true; }
    QString FiltroPotreros(EstadoListado&) override { return {}; }
    // With "Ver Filtro": the criteria accepted as the wizard accepts them,
    // the listing named.
    void AsistenteCriterios(EstadoListado& e) override
    {
        if (criterios.isEmpty()) {
            e.bListadoCancelado = true;
            return;
        }
        auto c = basFunciones::ConexionFinca();
        for (const QStringList& k : criterios)
            basReportes::AgregarCriterio(*c, k[0], k[1], k[2], 2);
        ASSERT_TRUE(GenerarSeleccionados(c, true) && FiltrarPersonalizado(c));
        e.sTituloListado = QStringLiteral("Adultas");
    }
    QList<QStringList> criterios;  // subsystem, item, value of each
    void NuevaVentana(EstadoListado&) override {}
    void Titulo(EstadoListado&, const QString& t) override { titulos << t; }
    void MostrarVentana(EstadoListado&) override {}
    void ParametrosMuestreo(EstadoListado& e) override { e.bListadoCancelado = true; }
    void ElegirAnimal(EstadoListado& e) override { e.bListadoCancelado = true; }
    void MostrarEnviarAGrupo(EstadoListado&) override {}
    void AbrirLibro(const QString&) override {}
    bool Grafico(int codigo) override
    {
        graficos << codigo;
        return true;
    }
    void Espera(bool) override {}
};

QString leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Compares a page with its stored file under golden/reproduccion.
void compararConReferencia(const QString& nombre, const QString& pagina)
{
    EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/reproduccion/") + nombre, pagina));
}

// A small flock with a year of reproduction, milk, weight and health.
class ListadosReproduccionTest : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        instalarVentanas(&guion);
        RegistrarEscritoresReproduccion();
        parametro("DiasGestacion", "150");
        parametro("EdadDestete", "3");
        sinParametro("FilasPorListado");
        finca->ejecutar("DELETE FROM DatosFinca WHERE Control IN ('txtNomFinca', 'txtNomProp0')");
        finca->ejecutar("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtNomFinca', 'La Esperanza')");

        blanca = animal("Blanca", true, QDate(2021, 2, 1));
        nube = animal("Nube", true, QDate(2022, 1, 15));
        luna = animal("Luna", true, QDate(2021, 5, 1));
        rosa = animal("Rosa", true, QDate(2020, 3, 1));
        tizon = animal("Tizón", false, QDate(2019, 4, 1));
        copo = animal("Copo", false, QDate(2023, 9, 10));
        lucero = animal("Lucero", true, QDate(2024, 2, 10));
        ceniza = animal("Ceniza", false, QDate(2023, 5, 1), QDate(2024, 4, 20));
        finca->ejecutar("UPDATE Animales SET IDMadre = ? WHERE IDAnimal = ?", {blanca, copo});
        finca->ejecutar("UPDATE Animales SET IDMadre = ? WHERE IDAnimal = ?", {luna, lucero});
        finca->ejecutar("UPDATE Animales SET FechaIngresoGranja = '2023-11-01', MotivoSalida = 1 WHERE IDAnimal = ?",
                        {ceniza});

        parto(blanca, 1, "2023-09-10", copo);
        parto(rosa, 3, "2023-06-01", 0);
        parto(luna, 2, "2024-02-10", lucero);
        for (auto [id, f, l] : {std::tuple{blanca, "2023-09-20", 2.0}, {blanca, "2023-10-20", 1.8},
                                {blanca, "2024-05-20", 1.2}, {rosa, "2023-06-10", 2.5}, {rosa, "2023-12-10", 1.5},
                                {luna, "2024-03-01", 2.2}, {luna, "2024-06-01", 2.0}})
            finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)", {id, f, l});
        finca->ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, '2024-02-01')", {rosa});
        servicio(blanca, "2024-01-20", true);
        servicio(blanca, "2024-03-01", true);
        servicio(luna, "2024-05-20", true);
        servicio(nube, "2024-06-05", false);
        finca->ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, '2024-04-10', 40)", {blanca});
        finca->ejecutar("INSERT INTO Abortos (IDAnimal, Fecha, EdadFeto, Sexo) VALUES (?, '2024-03-15', 60, -1)", {rosa});
        finca->ejecutar("INSERT INTO Destetes (IDAnimal, Fecha, idTipoDestete) VALUES (?, '2024-05-10', NULL)", {lucero});
        finca->ejecutar("UPDATE Animales SET FechaDestete = '2024-05-10' WHERE IDAnimal = ?", {lucero});
        pesaje(nube, QDate(2024, 5, 1), 47);
        pesaje(nube, QDate(2024, 3, 1), 40);
        pesaje(nube, QDate(2024, 4, 1), 43);
        pesaje(copo, QDate(2024, 1, 10), 18);
        pesaje(copo, QDate(2024, 5, 1), 30);
        pesaje(lucero, QDate(2024, 5, 10), 16);
        pesaje(ceniza, QDate(2023, 11, 1), 20);
        pesaje(ceniza, QDate(2024, 4, 20), 38);
        finca->ejecutar("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (?, '2024-05-01', 3.5)", {nube});
        finca->ejecutar("INSERT INTO ControlMastitis (IDAnimal, Fecha, Izquierdo, Derecho) VALUES (?, '2024-05-10', '1', '0')",
                        {blanca});
        finca->ejecutar("INSERT INTO Lana (IDAnimal, Fecha, LanaKilos) VALUES (?, '2024-04-01', 3.2)", {blanca});
        finca->ejecutar("INSERT INTO MedicionUltrasonido (IDAnimal, Fecha, AreaLomo, Profundidad, Peso) "
                        "VALUES (?, '2024-05-01', 12, 25, 30)", {copo});
        const qint64 vacuna = tratamiento("Vacuna Clostridial"), desparasitacion = tratamiento("Desparasitación");
        finca->ejecutar("INSERT INTO ParamPreventiva (IDTratamiento, Fecha) VALUES (?, '2024-06-20')", {vacuna});
        finca->ejecutar("INSERT INTO ParamPreventiva (IDTratamiento, Fecha) VALUES (?, '2024-08-30')", {desparasitacion});
        finca->ejecutar("INSERT INTO PreventivaAplicada (IDAnimal, Fecha, IDPreventiva, Valor) VALUES (?, '2024-02-01', ?, 1500)",
                        {blanca, vacuna});
        finca->ejecutar("INSERT INTO ListaDiagnosticos (Descripcion) VALUES ('Cojera')");
        finca->ejecutar("INSERT INTO Curativa (IDAnimal, Fecha, IDDiagnostico, Tratamiento, Valor) "
                        "VALUES (?, '2024-03-05', last_insert_rowid(), 'Antibiótico', 800)", {nube});
        finca->ejecutar("UPDATE VeskObjetos SET Modificado = '2024-05-20 08:00:00' WHERE Nombre = 'Animales'");
    }
    void TearDown() override
    {
        QuitarEscritores();
        instalarVentanas(nullptr);
        FincaListadosTest::TearDown();
    }

    void parto(qint32 madre, int numero, const char* fecha, qint32 cria)
    {
        finca->ejecutar("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria, Sexo, Peso) VALUES (?, ?, ?, ?, 0, 3.5)",
                        {madre, numero, fecha, cria});
    }
    void servicio(qint32 hembra, const char* fecha, bool esServicio)
    {
        finca->ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) VALUES (?, ?, ?, ?)",
                        {hembra, fecha, esServicio ? -1 : 0, esServicio ? QVariant(tizon) : QVariant()});
    }
    qint64 tratamiento(const QString& nombre)
    {
        finca->ejecutar("INSERT INTO ListaPreventiva (DescripcionTratamiento) VALUES (?)", {nombre});
        return finca->conexion()->lastInsertRowId();
    }
    // The rows of the page (the cells of each data row, joined by "|").
    QStringList filas()
    {
        QStringList r;
        const QString pagina = leer(RutaInforme());
        // Cells follow their row's opening, one per line.
        const QStringList lineas = pagina.split(QStringLiteral("\r\n"));
        for (int i = 0; i < lineas.size(); ++i) {
            if (!lineas[i].startsWith(QStringLiteral("<TR id='Animal")))
                continue;
            QStringList fila;
            for (int j = i + 1; j < lineas.size() && lineas[j].startsWith(QStringLiteral("<TD>")); ++j)
                fila << QString(lineas[j]).remove(QStringLiteral("<TD><NOBR>")).remove(QStringLiteral("</NOBR></TD>"));
            r << fila.join(u'|');
        }
        return r;
    }

    // Every row of a table or view in its order, each value with its type.
    QStringList filasDe(const QString& fuente)
    {
        return fincaprueba::filasConTipos(*ConexionFinca(), "SELECT * FROM " + fuente);
    }

    // After a builder's copy whose rows are all of the farm's animals, the
    // cut of every animal keeps the rows it would keep when run: all of them
    // when nothing is written in between; else it runs, and the animal `ida`
    // gone drops its `menos` rows.
    void corteTrasLaCopia(const std::function<bool(const std::shared_ptr<db::Connection>&)>& construir, qint32 ida,
                          int menos)
    {
        auto c = ConexionFinca();
        const struct {
            const char* caso;
            QString entre;  // written between the copy and the cut
            int menos;      // rows of the copy the cut drops
        } casos[] = {
            {"nada escrito", {}, 0},
            {"una fila de otro animal", QStringLiteral("INSERT INTO Personalizado (Animal) VALUES ('999999')"), 0},
            {"un animal que se fue", QStringLiteral("DELETE FROM Animales WHERE IDAnimal = %1").arg(ida), menos},
        };
        for (const auto& caso : casos) {
            SCOPED_TRACE(caso.caso);
            ASSERT_TRUE(construir(c));
            const qsizetype copiadas = filasDe("Personalizado").size();
            if (!caso.entre.isEmpty())
                c->execute(caso.entre);
            const QStringList quedan = fincaprueba::filasConTipos(
                *c,
                "SELECT * FROM Personalizado WHERE CAST(Animal AS INTEGER) IN (SELECT IDAnimal FROM Animales) ORDER BY rowid");
            ASSERT_TRUE(GenerarSeleccionados(c, false) && FiltrarPersonalizado(c));
            EXPECT_EQ(filasDe("Personalizado"), quedan);
            EXPECT_EQ(quedan.size(), copiadas - caso.menos);
        }
    }

    // The plan's builder leaves the tables the engine's pass over the
    // template view's copy leaves, less the rows it finds no day for.
    void planComoLaCopiaDeLaVista(const std::shared_ptr<db::Connection>& c)
    {
        ASSERT_TRUE(GeneraTabla(c, "vw_ListPreventivaPlan"));
        c->execute("DELETE FROM Personalizado WHERE FechaAplica = '-' OR FechaAplica IS NULL");
        const QStringList personalizado = filasDe("Personalizado"), totales = filasDe("Totales");
        ASSERT_TRUE(TablaPreventiva(c));
        EXPECT_EQ(filasDe("Personalizado"), personalizado);
        EXPECT_EQ(filasDe("Totales"), totales);
    }

    Guion guion;
    qint32 blanca = 0, nube = 0, luna = 0, rosa = 0, tizon = 0, copo = 0, lucero = 0, ceniza = 0;
    // A body-condition score as stored, of any animal key and day form.
    void condicion(const QVariant& id, const QVariant& fecha, double valor)
    {
        finca->ejecutar("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (?, ?, ?)", {id, fecha, valor});
    }
};

// Every page of the family from one dated farm, each run from its code
// through the road with its period, against its stored file.
TEST_F(ListadosReproduccionTest, CadaCodigoEscribeSuPagina)
{
    for (int codigo : basListados::CodigosDeFamilia(basListados::Familia::Reproduccion)) {
        const basListados::DeclaracionListado* fila = basListados::DeclaracionDe(codigo);
        ASSERT_NE(fila, nullptr) << codigo;
        guion.titulos.clear();
        ASSERT_EQ(basListados::PasosListados(codigo), Fin::Mostrado) << codigo;
        EXPECT_EQ(guion.titulos, QStringList{TituloListado(codigo)}) << codigo;
        const QString pagina = leer(RutaInforme());
        EXPECT_TRUE(pagina.contains(basListados::TituloDePagina(*fila) + QStringLiteral("\r\n"))) << codigo;
        EXPECT_EQ(pagina.contains(QStringLiteral("<H2>Totales</H2>")), codigo != 10 && codigo != 34) << codigo;
        compararConReferencia(QStringLiteral("listado-%1.htm").arg(codigo), pagina);
        // The head shows the projection date where the period dialog asks for one.
        EXPECT_EQ(fila->proyeccion, ModoDePeriodo(codigo) == ModoPeriodo::Proyeccion) << codigo;
    }
    EXPECT_EQ(basListados::CodigosDeFamilia(basListados::Familia::Reproduccion).size(), 24u);
}

// Left at the handler where its page opens the work table, or gone on past
// there, every listing of the family still gets its window and caption, over
// the head and title line written before.
TEST_F(ListadosReproduccionTest, UnListadoDejadoEnElManejadorMuestraLoEscrito)
{
    for (int codigo : basListados::CodigosDeFamilia(basListados::Familia::Reproduccion))
    for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
        SCOPED_TRACE(respuesta);
        const basListados::DeclaracionListado* fila = basListados::DeclaracionDe(codigo);
        ASSERT_NE(fila, nullptr) << codigo;
        guion.titulos.clear();
        const CorridaDejada r = correrDejada(codigo, [](int c) { return EscribirListadoReproduccion(c); },
                                             QStringLiteral("Personalizado"), respuesta);
        dejadaTrasSuCabeza(r, basListados::TituloDePagina(*fila), codigo);
        EXPECT_EQ(guion.titulos, QStringList(2, TituloListado(codigo))) << codigo;
        EXPECT_EQ(mensajes().size(), 1) << codigo;  // the handler's box alone
    }
}

// The weaning age is a number of months as typed, a decimal comma included:
// a young five whole months old is due at 5 or 4,5 months, not at 5,5.
TEST_F(ListadosReproduccionTest, LaEdadDeDesteteSeLeeComoSeEscribio)
{
    GuardarFechasListados(QDate(2024, 6, 15), QDate(1950, 1, 1), QDate(2024, 6, 15));
    animal("Brote", true, QDate(2024, 1, 10));
    auto c = ConexionFinca();
    for (auto [edad, listada] : {std::pair{"5", true}, {"5,5", false}, {"5.5", false}, {"4,5", true}, {" 4,5", true}, {"6", false}}) {
        parametro("EdadDestete", edad);
        EXPECT_EQ(c->scalar("SELECT count(*) FROM vw_ListDestetes WHERE Nombre = 'Brote'").toInt(), listada ? 1 : 0)
            << edad;
    }
}

TEST_F(ListadosReproduccionTest, PartoEsperadoDeUnaOvejaServidaYPalpada)
{
    ASSERT_EQ(basListados::PasosListados(13), Fin::Mostrado);
    EXPECT_EQ(filas(), QStringList({"Blanca|3.04|1|10/09/2023|1/03/2024|106|2024/07/29"}));
    // Over a month past the expected calving she is no longer listed.
    guion.proyeccion = QDate(2024, 8, 28);
    ASSERT_EQ(basListados::PasosListados(13), Fin::Mostrado);
    EXPECT_EQ(filas().size(), 1);
    guion.proyeccion = QDate(2024, 8, 29);
    ASSERT_EQ(basListados::PasosListados(13), Fin::Mostrado);
    EXPECT_TRUE(filas().isEmpty());

    // The calendar holds the day when its month ahead does.
    guion.proyeccion = QDate(2024, 7, 1);
    ASSERT_EQ(basListados::PasosListados(34), Fin::Mostrado);
    EXPECT_TRUE(filas().contains("Blanca|Parto esperado|29/07/24")) << filas().join('\n').toStdString();
    guion.proyeccion = QDate(2024, 6, 15);
    ASSERT_EQ(basListados::PasosListados(34), Fin::Mostrado);
    EXPECT_FALSE(filas().join('\n').contains("Parto esperado"));
}

TEST_F(ListadosReproduccionTest, TratamientoDelPeriodoEnPreventivaYCalendario)
{
    guion.inicio = QDate(2024, 6, 1);
    ASSERT_EQ(basListados::PasosListados(21), Fin::Mostrado);
    const QString preventiva = filas().join('\n');
    EXPECT_TRUE(preventiva.contains("Vacuna Clostridial|2024/06/20|Fecha")) << preventiva.toStdString();
    EXPECT_FALSE(preventiva.contains("Desparasitación"));

    ASSERT_EQ(basListados::PasosListados(34), Fin::Mostrado);
    const QString calendario = filas().join('\n');
    EXPECT_TRUE(calendario.contains("Blanca|Vacuna Clostridial|20/06/24")) << calendario.toStdString();
    EXPECT_FALSE(calendario.contains("Desparasitación"));
    EXPECT_TRUE(calendario.contains("Nube|Celo esperado|22/06/24")) << calendario.toStdString();
}

// A plan line counted from calving: the engine finds the calving and the
// day; rows it finds none for in the period go.
TEST_F(ListadosReproduccionTest, PlanPorPartoGuardaSoloLasFilasConDia)
{
    finca->ejecutar("DELETE FROM ParamPreventiva");
    const qint64 vitamina = tratamiento("Vitamina AD");
    finca->ejecutar("INSERT INTO ParamPreventiva (IDTratamiento, Dias) VALUES (?, 15)", {vitamina});
    guion.inicio = QDate(2024, 2, 1);
    guion.fin = QDate(2024, 4, 30);
    ASSERT_EQ(basListados::PasosListados(21), Fin::Mostrado);
    EXPECT_EQ(filas(), QStringList({"Luna|2.11|H|Hembra adulta|3|2024/02/10|Vitamina AD|2024/02/25|Dias|15"}));
    EXPECT_EQ(finca->contar("Personalizado"), 1);
}

// A period read refused at the run's start and gone on past: the lines
// counted from calving are dated at the period the run took then (1950 to
// today), not at the listing dates read again.
TEST_F(ListadosReproduccionTest, PlanPorPartoConElPeriodoDeLaCorrida)
{
    finca->ejecutar("DELETE FROM ParamPreventiva");
    const qint64 vitamina = tratamiento("Vitamina AD");
    finca->ejecutar("INSERT INTO ParamPreventiva (IDTratamiento, Dias) VALUES (?, 15)", {vitamina});
    const auto c = finca->conexion();
    GuardarFechasListados(QDate(2024, 4, 30), QDate(2024, 2, 1), QDate(2024, 4, 30));
    ASSERT_TRUE(TablaPreventiva(c));
    const QString dia = QStringLiteral("SELECT FechaAplica FROM Personalizado WHERE Por = 'Dias'");
    ASSERT_EQ(c->scalar(dia).toString(), "2024/02/25");

    EmpezarCorridaCalculo();
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    {
        fincaprueba::LecturaRechazada rechazo(*c, QStringLiteral("FechasListados"));
        const std::optional<PeriodoCalculo> periodo = PeriodoCorridaListado(*c);
        ASSERT_TRUE(periodo);
        EXPECT_EQ(periodo->inicial, QDate(1950, 1, 1));
        EXPECT_EQ(rechazo.informados, QStringList{"basListados.Calcular"});
    }
    CeldasPlanPorParto(*c);
    EXPECT_EQ(c->scalar(dia).toString(), "-");
}

// The calvings a line counted from calving looks at run from three calendar
// months before the period's end: from 31 May that is 29 February, the
// month's last day (the engine's own month step would give 2 March, and a
// ewe calved on 29 February or 1 March lost her treatment).
TEST_F(ListadosReproduccionTest, PlanPorPartoMiraTresMesesDeCalendarioHastaElFinal)
{
    finca->ejecutar("DELETE FROM ParamPreventiva");
    finca->ejecutar("DELETE FROM Palpaciones");
    const qint64 vitamina = tratamiento("Vitamina AD");
    finca->ejecutar("INSERT INTO ParamPreventiva (IDTratamiento, Dias) VALUES (?, 85)", {vitamina});
    const struct {
        const char* nombre;
        const char* parto;
        const char* fila;  // the row's dates, none when she has no row
    } casos[] = {
        {"Bisiesta", "2024-02-29", "2024/02/29|Vitamina AD|2024/05/24"},
        {"Marcera", "2024-03-01", "2024/03/01|Vitamina AD|2024/05/25"},
        {"Tempranera", "2024-02-28", nullptr},
    };
    for (const auto& k : casos)
        parto(animal(k.nombre, true, QDate(2020, 1, 1)), 1, k.parto, 0);
    guion.inicio = QDate(2024, 5, 1);
    guion.fin = QDate(2024, 5, 31);
    ASSERT_EQ(basListados::PasosListados(21), Fin::Mostrado);
    const QStringList todas = filas();
    for (const auto& k : casos) {
        QStringList suyas;
        for (const QString& f : todas)
            if (f.startsWith(QString::fromUtf8(k.nombre) + u'|'))
                suyas << f;
        if (!k.fila) {
            EXPECT_TRUE(suyas.isEmpty()) << k.nombre;
            continue;
        }
        ASSERT_EQ(suyas.size(), 1) << k.nombre << todas.join('\n').toStdString();
        EXPECT_TRUE(suyas.first().contains(QStringLiteral("|%1|Dias|85").arg(QString::fromUtf8(k.fila))))
            << suyas.first().toStdString();
    }
}

// A line by age falls due the given calendar months after birth, on the
// month's last day when the birth day is past it: lambs born on 30 and 31
// August are due at six months on 28 February, not on 2 or 3 March.
TEST_F(ListadosReproduccionTest, PlanPorEdadVenceElUltimoDiaDelMesMasCorto)
{
    finca->ejecutar("DELETE FROM ParamPreventiva");
    const qint64 vacuna = tratamiento("Refuerzo");
    finca->ejecutar("INSERT INTO ParamPreventiva (IDTratamiento, Sexo, Edad) VALUES (?, 2, 6)", {vacuna});
    const struct {
        const char* nombre;
        QDate nacimiento;
        const char* fecha;  // the row's due day, none when it is not in February
    } casos[] = {
        {"Agostina", QDate(2024, 8, 31), "2025/02/28"},
        {"Treintena", QDate(2024, 8, 30), "2025/02/28"},
        {"Veintiocho", QDate(2024, 8, 28), "2025/02/28"},
        {"Septembrina", QDate(2024, 9, 1), nullptr},
    };
    for (const auto& k : casos)
        animal(k.nombre, false, k.nacimiento);
    guion.inicio = QDate(2025, 2, 1);
    guion.fin = QDate(2025, 2, 28);
    ASSERT_EQ(basListados::PasosListados(21), Fin::Mostrado);
    const QStringList todas = filas();
    for (const auto& k : casos) {
        QStringList suyas;
        for (const QString& f : todas)
            if (f.startsWith(QString::fromUtf8(k.nombre) + u'|'))
                suyas << f;
        if (!k.fecha) {
            EXPECT_TRUE(suyas.isEmpty()) << k.nombre;
            continue;
        }
        ASSERT_EQ(suyas.size(), 1) << k.nombre;
        EXPECT_TRUE(suyas.first().contains(QStringLiteral("|Refuerzo|%1|Edad|6").arg(QString::fromUtf8(k.fecha))))
            << suyas.first().toStdString();
    }
}

// The plan's rows come from a temporary view over the present animals picked
// once; they are the template view's, in its order, tied rows included: one
// name for several animals (and in another case), one treatment by age
// twice, by date and by calving for each of them.
TEST_F(ListadosReproduccionTest, PlanPreventivoConLasFilasYElOrdenDeLaVista)
{
    const qint32 gemela = animal("Gemela", true, QDate(2023, 12, 1));
    animal("gemela", false, QDate(2023, 11, 20));
    const qint32 otra = animal("Gemela", true, QDate(2023, 12, 1));
    animal("Gemela", true, QDate(2023, 10, 5), QDate(2024, 1, 2));  // gone before the projection
    parto(gemela, 1, "2024-05-01", 0);
    finca->ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, '2024-06-01', 30)", {otra});
    const QVariant vacuna = finca->conexion()->scalar(
        "SELECT IDPreventiva FROM ListaPreventiva WHERE DescripcionTratamiento = 'Vacuna Clostridial'");
    for (const auto& [sexo, edad] : {std::pair{2, 2}, {1, 3}, {2, 1}, {0, 4}})
        finca->ejecutar("INSERT INTO ParamPreventiva (IDTratamiento, Sexo, Edad) VALUES (?, ?, ?)", {vacuna, sexo, edad});
    finca->ejecutar("INSERT INTO ParamPreventiva (IDTratamiento, Dias) VALUES (?, 20)", {vacuna});
    finca->ejecutar("INSERT INTO ParamPreventiva (IDTratamiento, Fecha) VALUES (?, '2024-03-03')", {vacuna});
    GuardarFechasListados(QDate(2024, 6, 30), QDate(2023, 1, 1), QDate(2024, 6, 30));
    auto c = ConexionFinca();
    const QStringList vista = filasDe("vw_ListPreventivaPlan");
    PrepararPreventivaPlan(c);
    EXPECT_EQ(filasDe(QString::fromLatin1(kVistaPreventivaPlan)), vista);
    // Not a vacuous agreement: the ties are there, from every branch.
    EXPECT_EQ(c->scalar("SELECT group_concat(Por, ',') FROM vw_ListPreventivaPlan WHERE Nombre = 'Gemela' "
                        "AND DescripcionTratamiento = 'Vacuna Clostridial'")
                  .toString()
                  .toStdString(),
              "Edad,Edad,Edad,Edad,Edad,Edad,Edad,Edad,Edad,Fecha,Fecha,Fecha,Fecha,Fecha,Fecha,Dias,Dias");

    // The copy's tables are those the template view's copy gives.
    auto esquema = [&](const QString& t) { return c->scalar("SELECT sql FROM sqlite_master WHERE name = ?", {t}); };
    ASSERT_TRUE(GeneraTabla(c, "vw_ListPreventivaPlan"));
    const QStringList personalizado = filasDe("Personalizado"), totales = filasDe("Totales");
    const QVariant esquemaPersonalizado = esquema("Personalizado"), esquemaTotales = esquema("Totales");
    ASSERT_TRUE(GeneraTabla(c, QString::fromLatin1(kVistaPreventivaPlan)));
    EXPECT_EQ(filasDe("Personalizado"), personalizado);
    EXPECT_EQ(filasDe("Totales"), totales);
    EXPECT_EQ(esquema("Personalizado"), esquemaPersonalizado);
    EXPECT_EQ(esquema("Totales"), esquemaTotales);

    // A second build starts from the animals as they are then.
    finca->ejecutar("UPDATE Animales SET FechaDeSalida = '2024-02-01' WHERE IDAnimal = ?", {otra});
    PrepararPreventivaPlan(c);
    EXPECT_EQ(filasDe(QString::fromLatin1(kVistaPreventivaPlan)), filasDe("vw_ListPreventivaPlan"));
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM " + QString::fromLatin1(kVistaPreventivaPlan) + " WHERE Animal = ?", {otra}),
              0);
}

// The builder's copy writes each animal's category and its expected calving
// on the rows by age and by date, as the engine would after it; the rows by
// calving get the plan's day and their own dates by the engine's rule after
// the copy. A category the farm lacks is an empty cell, left to the engine.
TEST_F(ListadosReproduccionTest, ElPlanCopiaLaCategoriaYElPartoDelMotor)
{
    const qint64 vitamina = tratamiento("Vitamina AD");
    finca->ejecutar("INSERT INTO ParamPreventiva (IDTratamiento, Dias) VALUES (?, 15)", {vitamina});
    finca->ejecutar("INSERT INTO ParamPreventiva (IDTratamiento, Sexo, Edad) VALUES (?, 2, 36)", {vitamina});
    finca->ejecutar("INSERT INTO ParamPreventiva (IDTratamiento, Fecha) VALUES (?, '2024-03-03')", {vitamina});
    finca->ejecutar("DELETE FROM Categorias WHERE Etiqueta LIKE 'Macho%'");
    GuardarFechasListados(QDate(2024, 4, 30), QDate(2024, 2, 1), QDate(2024, 4, 30));
    auto c = ConexionFinca();

    ASSERT_NO_FATAL_FAILURE(planComoLaCopiaDeLaVista(c));

    // Not a vacuous agreement: each kind of cell is there.
    auto una = [&](const char* donde) {
        return c->scalar(QStringLiteral("SELECT Categoria || '|' || PartoEsperadoPalpacion || '|' || FechaAplica "
                                        "FROM Personalizado WHERE %1")
                             .arg(QString::fromLatin1(donde)))
            .toString()
            .toStdString();
    };
    EXPECT_EQ(una("Por = 'Dias'"), "Hembra adulta|2024/02/10|2024/02/25");
    EXPECT_EQ(una("Por = 'Fecha' AND Nombre = 'Blanca'"), "Hembra adulta|2024/07/29|2024/03/03");
    EXPECT_EQ(una("Por = 'Fecha' AND Nombre = 'Copo'"), "|-|2024/03/03");
    // The values served the copy alone.
    EXPECT_EQ(c->scalar("SELECT count(*) FROM sqlite_temp_master WHERE name LIKE '%CalculadasPreventiva%' "
                        "OR name = ?", {QString::fromLatin1(kVistaCopiaPreventiva)}),
              0);
}

// The rows by calving get, after the copy, the cells the engine's pass over
// the template view's copy writes, for every kind of row: a calving in the
// three months up to the period's end (stored with its hour, and on the
// window's first day), one stored in another form, an expected calving from
// a check alone, a day after calving and one before it (a negative count),
// a count with decimals, one treatment with two counts, and rows whose day
// falls outside the period or that find no calving, which go.
TEST_F(ListadosReproduccionTest, PlanPorPartoComoElPasoDelMotor)
{
    finca->ejecutar("DELETE FROM ParamPreventiva");
    for (const auto& [nombre, dias] : {std::pair{"Vitamina AD", 15.0}, {"Vitamina AD", 40.0}, {"Selenio", -10.0},
                                       {"Hierro", 12.5}, {"Calcio", 200.0}}) {
        QVariant id = finca->conexion()->scalar("SELECT IDPreventiva FROM ListaPreventiva WHERE DescripcionTratamiento = ?",
                                                {QString::fromLatin1(nombre)});
        if (id.isNull())
            id = tratamiento(QString::fromLatin1(nombre));
        finca->ejecutar("INSERT INTO ParamPreventiva (IDTratamiento, Dias) VALUES (?, ?)", {id, dias});
    }
    struct Caso {
        const char* nombre;
        const char* parto;       // stored as given; null: none
        const char* palpacion;   // a check's day; null: none
        int diasGestacion;
    };
    for (const Caso& k : {Caso{"Espiga", "2024-03-20 08:30:00", nullptr, 0}, Caso{"Borde", "2024-01-30", nullptr, 0},
                          Caso{"Trigal", "2024/03/05", "2024-01-20", 90}, Caso{"Avena", nullptr, "2024-01-15", 100},
                          Caso{"Cebada", nullptr, "2023-11-01", 30}, Caso{"Vacia", nullptr, "2024-02-10", 0},
                          Caso{"Lejana", "2023-10-01", "2024-04-01", 5}}) {
        const qint32 id = animal(QString::fromLatin1(k.nombre), true, QDate(2021, 1, 1));
        if (k.parto)
            finca->ejecutar("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria, Sexo, Peso) VALUES (?, 1, ?, 0, 0, 3)",
                            {id, QString::fromLatin1(k.parto)});
        if (k.palpacion)
            finca->ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, ?)",
                            {id, QString::fromLatin1(k.palpacion), k.diasGestacion});
    }
    GuardarFechasListados(QDate(2024, 4, 30), QDate(2024, 2, 1), QDate(2024, 4, 30));
    auto c = ConexionFinca();

    ASSERT_NO_FATAL_FAILURE(planComoLaCopiaDeLaVista(c));

    // Not a vacuous agreement: days after calving and before it, and rows gone.
    EXPECT_GT(c->scalar("SELECT count(*) FROM Personalizado WHERE FechaAplica > PartoEsperadoPalpacion").toInt(), 2);
    EXPECT_GT(c->scalar("SELECT count(*) FROM Personalizado WHERE FechaAplica < PartoEsperadoPalpacion").toInt(), 0);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM Personalizado WHERE DescripcionTratamiento = 'Calcio'").toInt(), 0);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM Personalizado WHERE Nombre = 'Vacia'").toInt(), 0);
}

// The lactation listings read temporary views; their rows are the template
// views', in their order and with their value types, and so are the copy's
// tables: one name for several animals (and in another case), two
// recordings of one day, one without litres and one with its hour, a
// lactation without recordings, one past 305 days, a recording on the day
// of its drying-off, two drying-offs of one female in the period (one of
// them entered twice), two of one name on one day (the later animal's
// entered first) and one with no calving before it.
TEST_F(ListadosReproduccionTest, LactanciasConLasFilasYElOrdenDeLasVistas)
{
    const qint32 a = animal("Gemela", true, QDate(2021, 1, 1));
    const qint32 b = animal("gemela", true, QDate(2021, 1, 1));
    const qint32 d = animal("Gemela", true, QDate(2021, 1, 1));
    const qint32 e = animal("Abeja", true, QDate(2021, 1, 1));
    const qint32 sinParto = animal("Zarza", true, QDate(2021, 1, 1));
    const qint32 f = animal("Abeja", true, QDate(2021, 1, 1));
    parto(a, 1, "2024-03-01", 0);
    parto(b, 1, "2023-01-05", 0);
    parto(b, 2, "2024-01-20", 0);
    parto(d, 1, "2024-04-01", 0);
    parto(e, 1, "2023-02-01", 0);
    parto(f, 1, "2023-08-01", 0);
    for (auto [id, f, l] : {std::tuple{a, "2024-03-10", QVariant(2.5)}, {a, "2024-04-10", QVariant(1.5)},
                            {a, "2024-04-10", QVariant(2.25)}, {a, "2024-05-10 08:00:00", QVariant(1.75)},
                            {a, "2024-06-01", QVariant()}, {a, "2024-06-20", QVariant(1.1)},
                            {b, "2023-01-15", QVariant(3.0)}, {b, "2023-03-15", QVariant(2.0)},
                            {b, "2023-03-15", QVariant(2.0)}, {b, "2023-05-01", QVariant(1.3)},
                            {b, "2024-02-01", QVariant(2.7)}, {b, "2024-03-01", QVariant(2.1)},
                            {e, "2023-02-10", QVariant(2.0)}, {e, "2023-09-01", QVariant(1.6)},
                            {e, "2024-01-15", QVariant(1.0)}, {e, "2024-02-20", QVariant(0.8)}, {e, "2024-03-01", QVariant(0.5)},
                            {f, "2023-08-20", QVariant(2.0)}, {f, "2024-01-10", QVariant(1.2)},
                            {sinParto, "2024-02-01", QVariant(1.0)}})
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)", {id, f, l});
    for (auto [id, f] : {std::pair{b, "2023-05-02"}, {b, "2023-05-02"}, {f, "2024-03-01"}, {e, "2024-03-01"},
                         {sinParto, "2024-03-01"}})
        finca->ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)", {id, f});
    GuardarFechasListados(QDate(2024, 6, 30), QDate(2023, 1, 1), QDate(2024, 6, 30));
    auto c = ConexionFinca();
    PrepararLactancias(*c);
    auto esquema = [&](const QString& t) { return c->scalar("SELECT sql FROM sqlite_master WHERE name = ?", {t}); };
    for (const auto& [plantilla, temporal, filasMinimas] :
         {std::tuple{"vw_ListLactVigentes", kVistaLactanciasVigentes, 5}, {"vw_ListLactTerminadas", kVistaLactanciasTerminadas, 5}}) {
        SCOPED_TRACE(plantilla);
        const QStringList vista = filasDe(QString::fromLatin1(plantilla));
        ASSERT_GE(vista.size(), filasMinimas);  // not a vacuous agreement
        EXPECT_EQ(filasDe(QString::fromLatin1(temporal)), vista);
        ASSERT_TRUE(GeneraTabla(c, QString::fromLatin1(plantilla)));
        const QStringList personalizado = filasDe("Personalizado"), totales = filasDe("Totales");
        const QVariant esquemaPersonalizado = esquema("Personalizado"), esquemaTotales = esquema("Totales");
        ASSERT_TRUE(GeneraTabla(c, QString::fromLatin1(temporal)));
        EXPECT_EQ(filasDe("Personalizado"), personalizado);
        EXPECT_EQ(filasDe("Totales"), totales);
        EXPECT_EQ(esquema("Personalizado"), esquemaPersonalizado);
        EXPECT_EQ(esquema("Totales"), esquemaTotales);
    }
    // The three of one name in key order, each day's two recordings counted
    // from the one before, the next from the larger; none without recordings.
    EXPECT_EQ(c->scalar("SELECT group_concat(IFNULL(AcumuladoLeche, '-'), ',') FROM (SELECT AcumuladoLeche FROM "
                        + QString::fromLatin1(kVistaLactanciasVigentes) + " WHERE Nombre = 'Gemela')")
                  .toString()
                  .toStdString(),
              "228.0,72.0,-");
}

// The weighing history's rows come from its work tables; they are the
// template view's, in its order and with its value types: one name for
// several animals (and in another case), weighings sharing a date, one of
// the same day with its hour, one without a weight, the previous weighing
// before the period, a score on a weighing's date, an animal only scored.
TEST_F(ListadosReproduccionTest, HistorialDePesajesConLasFilasYElOrdenDeLaVista)
{
    const qint32 a = animal("Gemela", true, QDate(2023, 1, 1));
    const qint32 b = animal("gemela", false, QDate(2023, 1, 1));
    const qint32 d = animal("Gemela", true, QDate(2023, 1, 1));
    const qint32 e = animal("Abeja", true, QDate(2023, 1, 1));
    auto pesar = [&](qint32 id, const char* fecha, QVariant peso, QVariant condicion = {}) {
        finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso, Condicion) VALUES (?, ?, ?, ?)",
                        {id, fecha, peso, condicion});
    };
    // Entered out of date order, so entry order and date order differ.
    pesar(d, "2024-03-01", 30);
    pesar(a, "2024-03-01", 31, 2.5);
    pesar(a, "2024-03-01", 29);
    pesar(a, "2023-12-01", 25);
    pesar(a, "2024-04-01 08:30", 33);
    pesar(a, "2024-04-01", 32);
    pesar(a, "2024-05-01", QVariant(), 3.0);
    pesar(b, "2024-02-10", 20);
    pesar(b, "2024-02-10", 21);
    pesar(b, "2024-07-15", 26);
    condicion(a, "2024-03-01", 3.0);
    condicion(b, "2024-02-10", 2.0);
    condicion(e, "2024-02-01", 3.5);
    GuardarFechasListados(QDate(2024, 6, 30), QDate(2024, 1, 1), QDate(2024, 6, 30));
    auto c = ConexionFinca();
    const QString propia = QString::fromLatin1(kVistaHistorialPesajes);
    const QStringList vista = filasDe("vw_ListHistorialPesajes");
    PrepararHistorialPesajes(c);
    EXPECT_EQ(filasDe(propia).join("\n").toStdString(), vista.join("\n").toStdString());
    // Not a vacuous agreement: the ties and the previous weighings are there.
    EXPECT_EQ(c->scalar("SELECT group_concat(Animal || ':' || IFNULL(Peso, '-') || ':' || IFNULL(GDP, '-'), ',') "
                        "FROM vw_ListHistorialPesajes WHERE Nombre = 'gemela'")
                  .toString()
                  .toStdString(),
              QStringLiteral("%1:31.0:66.0,%1:29.0:44.0,%1:-:-,%1:32.0:97.0,%1:33.0:129.0,%2:20.0:-,%2:21.0:-,%2:-:-,"
                             "%3:30.0:-")
                  .arg(a)
                  .arg(b)
                  .arg(d)
                  .toStdString());

    // The copy's tables are those the template view's copy gives.
    auto esquema = [&](const QString& t) { return c->scalar("SELECT sql FROM sqlite_master WHERE name = ?", {t}); };
    ASSERT_TRUE(GeneraTabla(c, "vw_ListHistorialPesajes"));
    const QStringList personalizado = filasDe("Personalizado"), totales = filasDe("Totales");
    const QVariant esquemaPersonalizado = esquema("Personalizado"), esquemaTotales = esquema("Totales");
    ASSERT_TRUE(GeneraTabla(c, propia));
    EXPECT_EQ(filasDe("Personalizado"), personalizado);
    EXPECT_EQ(filasDe("Totales"), totales);
    EXPECT_EQ(esquema("Personalizado"), esquemaPersonalizado);
    EXPECT_EQ(esquema("Totales"), esquemaTotales);

    // A second build reads the weighings as they are then, over the whole history.
    finca->ejecutar("DELETE FROM Pesajes WHERE IDAnimal = ? AND Fecha = '2023-12-01'", {a});
    GuardarFechasListados(QDate(2024, 12, 31), QDate(1900, 1, 1), QDate(2024, 12, 31));
    PrepararHistorialPesajes(c);
    EXPECT_EQ(filasDe(propia).join("\n").toStdString(), filasDe("vw_ListHistorialPesajes").join("\n").toStdString());
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM " + propia + " WHERE Animal = ? AND Fecha = '2024-07-15'", {b}), 1);
}

// A history that lists each animal several times takes each animal's name
// and sex made once: the copy's tables are those of the template view's
// copy; with a name like the placeholder, the copy makes and counts them.
TEST_F(ListadosReproduccionTest, HistorialDePesajesConLasCeldasDeCadaAnimalComoLaVista)
{
    auto c = ConexionFinca();
    finca->ejecutar("UPDATE Animales SET Sexo = NULL WHERE Nombre = 'Copo'");
    for (int mes = 1; mes <= 4; ++mes)
        finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) SELECT IDAnimal, ?, 20 + IDAnimal % 7 + ? "
                        "FROM Animales",
                        {QDate(2024, mes, 10).toString(Qt::ISODate), mes});
    GuardarFechasListados(QDate(2024, 6, 30), QDate(2024, 1, 1), QDate(2024, 6, 30));
    for (const char* nombre : {"Rosa", "Calculado"}) {
        SCOPED_TRACE(nombre);
        finca->ejecutar("UPDATE Animales SET Nombre = ? WHERE IDAnimal = ?", {QString::fromLatin1(nombre), rosa});
        ASSERT_TRUE(GeneraTabla(c, "vw_ListHistorialPesajes"));
        const QStringList personalizado = filasDe("Personalizado"), totales = filasDe("Totales");
        const bool marcas = CopiaConMarcas();
        ASSERT_TRUE(TablaPesajes(c));
        EXPECT_EQ(filasDe("Personalizado"), personalizado);
        EXPECT_EQ(filasDe("Totales"), totales);
        EXPECT_EQ(CopiaConMarcas(), marcas);
    }
    EXPECT_TRUE(CopiaConMarcas());
}

// The weighing history handed to the copy from memory gives the tables of
// the template view's copy: names equal under the collation, none, one
// holding a zero; weighings sharing a day, with its hour, with slashes, a
// leading blank, a day's number; a text weight, whole weights and scores,
// none; gains the engine must round; rows of no animal the farm has. Its
// cells made once, not made (values too many to make one by one) or left
// to the copy (a name like the placeholder), over a period and the whole
// history; the history's own view, asked for, gives them too.
TEST_F(ListadosReproduccionTest, HistorialDePesajesDesdeLaMemoriaComoLaCopiaDeLaVista)
{
    const qint32 a = animal("Gemela", true, QDate(2023, 1, 1));
    const qint32 b = animal("gemela", false, QDate(2023, 1, 1));
    const qint32 sinNombre = animal("x", true, QDate(2023, 1, 1));
    const qint32 conCero = animal(QStringLiteral("Ana") + QChar(0) + QStringLiteral("b"), true, QDate(2023, 1, 1));
    finca->ejecutar("UPDATE Animales SET Nombre = NULL WHERE IDAnimal = ?", {sinNombre});
    auto pesar = [&](const QVariant& id, const QVariant& fecha, const QVariant& peso, const QVariant& condicion = {}) {
        finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso, Condicion) VALUES (?, ?, ?, ?)",
                        {id, fecha, peso, condicion});
    };
    pesar(a, "2023-12-01", 25);
    pesar(a, "2024-03-01", 31, 3);
    pesar(a, "2024-03-01", 29);
    pesar(a, "2024-03-01 08:30:00", 30.5, 2.5);
    pesar(a, "2024/03/05", 32);
    pesar(a, " 2024-04-01", 33);
    pesar(a, "2024-05-01", QVariant(), 3.0);
    pesar(a, "2024-05-17", 34);  // a gain of 62.5 a day: the engine rounds it
    pesar(b, 2460400, 20);
    pesar(b, "2024-02-10", 21);
    pesar(b, "2024-02-20", "23,5");
    pesar(sinNombre, "2024-02-10", 40);
    pesar(sinNombre, "2024-03-10", 41.25, 4);
    pesar(conCero, "2024-02-10", 12);
    pesar(999999, "2024-02-10", 50);
    pesar("abc", "2024-02-10", 50);
    condicion(a, "2024-03-01", 3.0);
    condicion(a, "2024-03-01 07:00", 2);
    condicion(b, "2024-02-10", 2.0);
    condicion(999999, "2024-02-10", 2.0);

    auto c = ConexionFinca();
    auto esquema = [&](const QString& t) { return c->scalar("SELECT sql FROM sqlite_master WHERE name = ?", {t}); };
    const struct {
        const char* caso;
        QStringList sql;
    } casos[] = {
        {"celdas hechas", {}},
        // A weight and a day of its own for each of many weighings.
        {"muchos valores",
         {QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) WITH RECURSIVE n (i) AS "
                         "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                         "SELECT %1, date('2024-01-01', '+' || i || ' days'), 60 + i / 7.0 FROM n")
              .arg(b)}},
        {"nombre marcador", {QStringLiteral("UPDATE Animales SET Nombre = 'Calculado' WHERE IDAnimal = %1").arg(b)}},
    };
    for (const auto& caso : casos) {
        for (const QString& sql : caso.sql)
            finca->ejecutar(sql);
        for (const QDate inicio : {QDate(2024, 1, 1), QDate(1900, 1, 1)}) {
            SCOPED_TRACE(std::string(caso.caso) + " " + inicio.toString(Qt::ISODate).toStdString());
            GuardarFechasListados(QDate(2024, 6, 30), inicio, QDate(2024, 6, 30));
            ASSERT_TRUE(GeneraTabla(c, "vw_ListHistorialPesajes"));
            const QStringList personalizado = filasDe("Personalizado"), totales = filasDe("Totales");
            const QVariant esquemaPersonalizado = esquema("Personalizado"), esquemaTotales = esquema("Totales");
            const bool marcas = CopiaConMarcas();
            ASSERT_TRUE(TablaPesajes(c));
            EXPECT_EQ(filasDe("Personalizado").join("\n").toStdString(), personalizado.join("\n").toStdString());
            EXPECT_EQ(filasDe("Totales"), totales);
            EXPECT_EQ(esquema("Personalizado"), esquemaPersonalizado);
            EXPECT_EQ(esquema("Totales"), esquemaTotales);
            EXPECT_EQ(CopiaConMarcas(), marcas);
            // Not a vacuous agreement: only the rows whose gain the engine
            // works out went through the work table, and nothing served
            // stays.
            const qint64 porMotor = c->scalar("SELECT COUNT(*) FROM temp.FilasHistorialPesajes").toLongLong();
            EXPECT_GT(porMotor, 0);
            EXPECT_LT(porMotor, personalizado.size() / 4);
            EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM sqlite_temp_master WHERE name LIKE '%Memoria%'"), 0);

            // The history's own temporary view, the form for a farm typed
            // otherwise, asked for here: the same tables, every row through
            // its work table.
            {
                const struct Vuelta {
                    ~Vuelta() { PedirForma(ConForma::HistorialPesajes, Forma::Elegida); }
                } vuelta;
                PedirForma(ConForma::HistorialPesajes, Forma::Sencilla);
                ASSERT_TRUE(TablaPesajes(c));
            }
            EXPECT_EQ(filasDe("Personalizado").join("\n").toStdString(), personalizado.join("\n").toStdString());
            EXPECT_EQ(filasDe("Totales"), totales);
            EXPECT_EQ(esquema("Personalizado"), esquemaPersonalizado);
            EXPECT_EQ(esquema("Totales"), esquemaTotales);
            EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM temp.FilasHistorialPesajes"),
                      c->scalar("SELECT COUNT(*) FROM Personalizado"));
        }
    }
    EXPECT_TRUE(CopiaConMarcas());
}

// A long weighing history's page is begun while its rows commit and is the
// page written after: the same bytes and totals as the read of its table.
TEST_F(ListadosReproduccionTest, LaPaginaDeUnHistorialDePesajesSeEmpiezaConLaCopia)
{
    for (const char* nombre : {"Una", "Otra", "Tercera"}) {
        const qint32 id = animal(QString::fromLatin1(nombre), true, QDate(2020, 1, 1));
        finca->ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) WITH RECURSIVE n (i) AS "
                                       "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                                       "SELECT %1, date('2021-01-01', '+' || (3 * i) || ' days'), 20 + i / 9.0 FROM n")
                            .arg(id));
    }
    GuardarFechasListados(QDate(2024, 6, 30), QDate(1900, 1, 1), QDate(2024, 6, 30));
    auto c = ConexionFinca();
    ASSERT_TRUE(TablaPesajes(c));
    QByteArray paginas[2];
    QStringList totales[2];
    ASSERT_NO_FATAL_FAILURE(paginaEmpezadaYLeida(*DescriptorReproduccion(20), paginas, totales));
    EXPECT_GT(int(paginas[0].count("<TR id='Animal")), 800);
    EXPECT_TRUE(paginas[0] == paginas[1]);
    EXPECT_EQ(totales[0], totales[1]);
}

// A farm whose scores are not typed as the work table's (a text stays a
// text there) keeps the tables of the former build through its view.
TEST_F(ListadosReproduccionTest, HistorialDePesajesConOtrosTiposComoAntes)
{
    finca->ejecutar("DROP TABLE CondicionCorporal");
    finca->ejecutar("CREATE TABLE CondicionCorporal (Condicion TEXT, Fecha DATETIME, IDAnimal INTEGER)");
    for (const char* puntaje : {"3.50", "2"})
        finca->ejecutar("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (?, '2024-05-01', ?)",
                        {nube, QString::fromLatin1(puntaje)});
    GuardarFechasListados(QDate(2024, 6, 30), QDate(2024, 1, 1), QDate(2024, 6, 30));
    auto c = ConexionFinca();
    PrepararHistorialPesajes(c);
    ASSERT_TRUE(GeneraTabla(c, QString::fromLatin1(kVistaHistorialPesajes)));
    const QStringList anterior = filasDe("Personalizado");
    ASSERT_TRUE(TablaPesajes(c));
    EXPECT_EQ(filasDe("Personalizado").join("\n").toStdString(), anterior.join("\n").toStdString());
    // Not a vacuous agreement: the work table made the scores numbers.
    EXPECT_EQ(c->scalar("SELECT group_concat(Condicion, ',') FROM Personalizado WHERE Condicion <> '-'").toString().toStdString(),
              "3.5,2");
}

// After the weighing history's copy from memory, whose rows are all of the
// farm's animals, the cut of every animal keeps the rows it would keep when
// run: all of them when nothing is written in between; else it runs and
// drops the rows of an animal that went.
TEST_F(ListadosReproduccionTest, HistorialDePesajesYElCorteDeTodosLosAnimales)
{
    const qint32 ida = animal("Ida", true, QDate(2023, 1, 1));
    for (const QVariant& id : {QVariant(ida), QVariant(999999), QVariant("abc"), QVariant(double(nube) + 0.5),
                               QVariant(QString::number(luna))})
        finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2024-03-01', 20)", {id});
    pesaje(ida, QDate(2024, 4, 1), 22);
    condicion(ida, "2024-04-01", 3.0);
    condicion(999999, "2024-04-01", 3.0);
    GuardarFechasListados(QDate(2024, 6, 30), QDate(2024, 1, 1), QDate(2024, 6, 30));
    corteTrasLaCopia(TablaPesajes, ida, 3);
}

// The whole history makes the listing's tables again while its long reads
// run, in the build's transaction: when the engine refuses to empty the last
// listing's rows there, to take the rows whose gain the view works out while
// the rows are filled on threads, or to copy the new ones after, the failure
// is reported, the build leaves nothing, and those rows stay whole.
TEST_F(ListadosReproduccionTest, HistorialDePesajesQueFallaDejaLasTablasAnteriores)
{
    GuardarFechasListados(QDate(2024, 6, 30), QDate(1900, 1, 1), QDate(2024, 6, 30));
    auto c = ConexionFinca();
    ASSERT_TRUE(TablaPesajes(c));
    const QStringList anteriores = filasDe("Personalizado"), totales = filasDe("Totales");
    ASSERT_FALSE(anteriores.isEmpty());
    pesaje(nube, QDate(2024, 6, 1), 50);  // a build would change them
    // A text weight: its gain is the view's.
    finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2024-06-10', '52,5')", {nube});
    const struct {
        const char* caso;
        int (*negar)(void*, int, const char*, const char*, const char*, const char*);
    } casos[] = {
        {"vaciar", [](void*, int accion, const char* tabla, const char*, const char*, const char*) {
             return (accion == SQLITE_DELETE || accion == SQLITE_DROP_TABLE) && qstricmp(tabla, "Personalizado") == 0
                        ? SQLITE_DENY
                        : SQLITE_OK;
         }},
        {"ganancias", [](void*, int accion, const char* tabla, const char*, const char*, const char*) {
             return accion == SQLITE_INSERT && qstricmp(tabla, "FilasHistorialPesajes") == 0 ? SQLITE_DENY : SQLITE_OK;
         }},
        {"copiar", [](void*, int accion, const char* tabla, const char*, const char*, const char*) {
             return accion == SQLITE_INSERT && qstricmp(tabla, "Personalizado") == 0 ? SQLITE_DENY : SQLITE_OK;
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        QStringList informados;
        ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
            informados << modulo + u'.' + procedimiento;
        });
        sqlite3_set_authorizer(c->handle(), caso.negar, nullptr);
        const bool hecha = TablaPesajes(c);
        sqlite3_set_authorizer(c->handle(), nullptr, nullptr);
        ControlErrores::setObservador(nullptr);
        EXPECT_FALSE(hecha);
        EXPECT_FALSE(informados.isEmpty());
        EXPECT_EQ(c->transactionDepth(), 0);
        EXPECT_EQ(filasDe("Personalizado").join("\n").toStdString(), anteriores.join("\n").toStdString());
        EXPECT_EQ(filasDe("Totales"), totales);
        EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM sqlite_temp_master WHERE name LIKE '%Memoria%'"), 0);
    }
    ASSERT_TRUE(TablaPesajes(c));
    EXPECT_EQ(filasDe("Personalizado").size(), anteriores.size() + 2);
}

// The period's preventive treatments read in one pass keep the rows, the
// types and the order of the former form (the date index read row by row):
// ties of day and name (one animal twice, two names equal but for case)
// in the order entered, a day with its hour, the period's bounds, no date,
// no treatment, no cost, an animal the farm no longer has.
TEST_F(ListadosReproduccionTest, PreventivaEjecutadaConLasFilasYElOrdenDeLaFormaAnterior)
{
    const qint32 a = animal("Gemela", true, QDate(2023, 1, 1));
    const qint32 b = animal("gemela", true, QDate(2023, 1, 1));
    const qint64 vacuna = tratamiento("Vitamina AD3");
    auto aplicar = [&](QVariant id, QVariant fecha, QVariant preventiva, QVariant valor) {
        finca->ejecutar("INSERT INTO PreventivaAplicada (IDAnimal, Fecha, IDPreventiva, Valor) VALUES (?, ?, ?, ?)",
                        {id, fecha, preventiva, valor});
    };
    aplicar(b, "2024-03-01", vacuna, 10);
    aplicar(a, "2024-03-01", vacuna, 11);
    aplicar(b, "2024-03-01", QVariant(), 12);
    aplicar(a, "2024-03-01", vacuna, QVariant());
    aplicar(a, "2024-03-01 08:30:00", vacuna, 13);
    aplicar(a, "2023-12-31", vacuna, 14);
    aplicar(a, "2024-01-01", vacuna, 15);
    aplicar(b, "2024-06-30 23:00:00", vacuna, 16);
    aplicar(b, "2024-07-01", vacuna, 17);
    aplicar(a, QVariant(), vacuna, 18);
    aplicar(999999, "2024-03-01", vacuna, 19);
    auto c = ConexionFinca();
    const QString anterior = QStringLiteral("SELECT v.* FROM vw_ListPreventEjecutado v, sb_FechasListado k "
                                            "WHERE v.fPrevent >= k.I AND v.fPrevent < k.F1 ORDER BY v.fPrevent, v.Nombre");
    for (const QDate inicio : {QDate(2024, 1, 1), QDate(1900, 1, 1)}) {
        GuardarFechasListados(QDate(2024, 6, 30), inicio, QDate(2024, 6, 30));
        EXPECT_EQ(filasDe("vw_ListPreventEjecutadoPeriodo").join("\n").toStdString(),
                  fincaprueba::filasConTipos(*c, anterior).join("\n").toStdString());
    }
    // Not a vacuous agreement: the tied rows in the order entered.
    EXPECT_EQ(c->scalar("SELECT group_concat(Animal || ':' || IFNULL(Valor, '-'), ',') FROM vw_ListPreventEjecutadoPeriodo "
                        "WHERE fPrevent LIKE '2024-03-01%'")
                  .toString()
                  .toStdString(),
              QStringLiteral("%2:10,%1:11,%2:12,%1:-,%1:13").arg(a).arg(b).toStdString());
}

// Listing 22's tables, its rows sorted in memory, are those the copy of the
// template view gives, for a period and the whole history: names equal
// under the collation (case) or not (accents), none, empty or holding a
// zero, shared by two animals treated the same day; a day in several forms
// (with its hour, slashes, a leading blank, a number); animal and treatment
// keys the joins find (a number's text) or not (a text, a fraction, one the
// farm lacks).
TEST_F(ListadosReproduccionTest, PreventivaEjecutadaComoLaCopiaDeLaVista)
{
    const qint32 a = animal("José", true, QDate(2023, 1, 1));
    const qint32 b = animal("JOSÉ", true, QDate(2023, 1, 1));
    const qint32 d = animal("Jose", true, QDate(2023, 1, 1));
    const qint32 e = animal("jose", true, QDate(2023, 1, 1));
    const qint32 sinNombre = animal("x", true, QDate(2023, 1, 1));
    const qint32 otroSinNombre = animal("y", true, QDate(2023, 1, 1));
    const qint32 vacio = animal("", true, QDate(2023, 1, 1));
    const qint32 conCero = animal(QStringLiteral("Ana") + QChar(0) + QStringLiteral("b"), true, QDate(2023, 1, 1));
    finca->ejecutar("UPDATE Animales SET Nombre = NULL WHERE IDAnimal IN (?, ?)", {sinNombre, otroSinNombre});
    const qint64 vacuna = tratamiento("Vacuna enterotoxemia");
    auto aplicar = [&](QVariant id, QVariant fecha, QVariant valor) {
        finca->ejecutar("INSERT INTO PreventivaAplicada (IDAnimal, Fecha, IDPreventiva, Valor) VALUES (?, ?, ?, ?)",
                        {id, fecha, vacuna, valor});
    };
    int valor = 0;
    for (const QVariant& dia : {QVariant("2024-03-01"), QVariant("2024-03-01 08:30:00"), QVariant("2024/03/01"),
                                QVariant(" 2024-03-01"), QVariant(45352), QVariant("2024-02-10")})
        for (const qint32 id : {e, d, b, a, otroSinNombre, vacio, sinNombre, a, e, blanca})
            aplicar(id, dia, ++valor);
    aplicar(QString::number(b), "2024-03-01", 100.4);
    aplicar(conCero, "2024-03-01", 300);
    for (const QVariant& id : {QVariant("abc"), QVariant(double(a) + 0.5), QVariant(999999)})
        aplicar(id, "2024-03-01", 7);
    finca->ejecutar("INSERT INTO PreventivaAplicada (IDAnimal, Fecha) VALUES (?, '2024-01-05')", {luna});
    // Treatment keys the join finds (a number's text) or not.
    for (const QVariant& t : {QVariant(QString::number(vacuna)), QVariant(999), QVariant("abc"), QVariant(double(vacuna) + 0.5)})
        finca->ejecutar("INSERT INTO PreventivaAplicada (IDAnimal, Fecha, IDPreventiva, Valor) VALUES (?, '2024-02-10', ?, 80)",
                        {a, t});

    auto c = ConexionFinca();
    auto esquema = [&](const QString& t) { return c->scalar("SELECT sql FROM sqlite_master WHERE name = ?", {t}); };
    for (const QDate inicio : {QDate(2024, 1, 1), QDate(1900, 1, 1)}) {
        GuardarFechasListados(QDate(2024, 6, 30), inicio, QDate(2024, 6, 30));
        ASSERT_TRUE(GeneraTabla(c, "vw_ListPreventEjecutadoPeriodo"));
        const QStringList personalizado = filasDe("Personalizado"), totales = filasDe("Totales");
        const QVariant esquemaPersonalizado = esquema("Personalizado"), esquemaTotales = esquema("Totales");
        ASSERT_TRUE(TablaPreventivaEjecutada(c));
        EXPECT_EQ(filasDe("Personalizado").join("\n").toStdString(), personalizado.join("\n").toStdString());
        EXPECT_EQ(filasDe("Totales"), totales);
        EXPECT_EQ(esquema("Personalizado"), esquemaPersonalizado);
        EXPECT_EQ(esquema("Totales"), esquemaTotales);
        // A name holding a zero is copied whole.
        EXPECT_EQ(c->scalar("SELECT length(CAST(Nombre AS BLOB)) FROM Personalizado WHERE Valor = '$300'"), 5);
        // Nothing of the build stays on the connection.
        EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM sqlite_temp_master WHERE name LIKE '%PreventEjecutado%' "
                            "OR name LIKE '%PreventivaEjecutada%'"),
                  0);
    }
    // Not a vacuous agreement: the plain day's rows, no name first, then
    // the empty one, the names equal but for case in the order entered,
    // accents apart.
    EXPECT_EQ(c->scalar("SELECT group_concat(Valor, ',') FROM (SELECT Valor FROM Personalizado "
                        "WHERE (CAST(substr(Valor, 2) AS INTEGER) BETWEEN 1 AND 10 AND Valor NOT LIKE '%,%') OR Valor = '$100' "
                        "ORDER BY rowid)")
                  .toString()
                  .toStdString(),
              "$5,$7,$6,$10,$1,$2,$9,$3,$4,$8,$100");
}

// Listing 22 makes each name's, day's, treatment's and value's cell once:
// its tables stay those of the template view's copy when those cells are
// made, when the values are too many to make one by one, and when a name or
// a treatment is a placeholder the copy must count.
TEST_F(ListadosReproduccionTest, PreventivaEjecutadaConSusCeldasComoLaCopiaDeLaVista)
{
    const qint64 vacuna = tratamiento("Vacuna enterotoxemia");
    const qint64 vitamina = tratamiento("Vitamina AD3E");
    for (const qint32 id : {blanca, nube, luna, rosa})
        for (const char* dia : {"2024-02-10", "2024-03-01", "2024-03-01 08:30:00"})
            for (const qint64 t : {vacuna, vitamina})
                finca->ejecutar("INSERT INTO PreventivaAplicada (IDAnimal, Fecha, IDPreventiva, Valor) VALUES (?, ?, ?, ?)",
                                {id, QString::fromLatin1(dia), t, t == vacuna ? QVariant(2) : QVariant(1.5)});
    GuardarFechasListados(QDate(2024, 6, 30), QDate(2024, 1, 1), QDate(2024, 6, 30));
    auto c = ConexionFinca();
    // Each case's statements run on the farm as the previous case left it;
    // the values' insert doubles the rows, each with a value of its own.
    const QString valores = QStringLiteral(
        "INSERT INTO PreventivaAplicada (IDAnimal, Fecha, IDPreventiva, Valor) "
        "SELECT IDAnimal, '2024-04-0' || (1 + IDAnimal % 9), IDPreventiva, Valor + 0.25 * rowid FROM PreventivaAplicada");
    const struct {
        const char* caso;
        QStringList sql;
    } casos[] = {
        {"celdas hechas", {}},
        {"muchos valores", {valores, valores, valores, valores}},
        {"nombre marcador", {QStringLiteral("UPDATE Animales SET Nombre = 'Calculado' WHERE Nombre = 'Luna'")}},
        {"tratamiento marcador",
         {QStringLiteral("UPDATE Animales SET Nombre = 'Luna' WHERE Nombre = 'Calculado'"),
          QStringLiteral("UPDATE ListaPreventiva SET DescripcionTratamiento = 'Calculado' "
                         "WHERE DescripcionTratamiento = 'Vitamina AD3E'")}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        for (const QString& sql : caso.sql)
            finca->ejecutar(sql);
        ASSERT_TRUE(GeneraTabla(c, "vw_ListPreventEjecutadoPeriodo"));
        const QStringList personalizado = filasDe("Personalizado"), totales = filasDe("Totales");
        const bool marcas = CopiaConMarcas();
        ASSERT_TRUE(TablaPreventivaEjecutada(c));
        EXPECT_EQ(filasDe("Personalizado").join("\n").toStdString(), personalizado.join("\n").toStdString());
        EXPECT_EQ(filasDe("Totales"), totales);
        EXPECT_EQ(CopiaConMarcas(), marcas);
    }
    EXPECT_TRUE(CopiaConMarcas());
}

// After listing 22's copy, whose rows are all of the farm's animals, the cut
// of every animal keeps the rows it would keep when run: all of them when
// nothing is written in between; else it runs and drops a row whose animal
// went or that another write brought.
TEST_F(ListadosReproduccionTest, PreventivaEjecutadaYElCorteDeTodosLosAnimales)
{
    const qint64 vacuna = tratamiento("Vacuna enterotoxemia");
    const qint32 ida = animal("Ida", true, QDate(2023, 1, 1));
    for (const QVariant& id : {QVariant(blanca), QVariant(ida), QVariant(ida), QVariant(999999), QVariant("abc"),
                               QVariant(double(nube) + 0.5), QVariant(QString::number(luna))})
        finca->ejecutar("INSERT INTO PreventivaAplicada (IDAnimal, Fecha, IDPreventiva, Valor) VALUES (?, '2024-03-01', ?, 5)",
                        {id, vacuna});
    GuardarFechasListados(QDate(2024, 6, 30), QDate(2024, 1, 1), QDate(2024, 6, 30));
    corteTrasLaCopia(TablaPreventivaEjecutada, ida, 2);
}

// The fattening follow-up, each weighing looked up once per animal, keeps
// the rows, the types and the order of the former form: names equal but
// for case (the name's index by animal), entries from the farm's entry
// day, an entry row and the birth, weighings tied on a day, one with its
// hour, one before the entry, one after the projection, an animal without
// a weighing by then, one that calved, a straw, one that left.
TEST_F(ListadosReproduccionTest, SeguimientoEngordeConLasFilasYElOrdenDeLaFormaAnterior)
{
    const qint32 b = animal("gemelo", false, QDate(2023, 10, 1));
    const qint32 a = animal("Gemelo", false, QDate(2023, 10, 1));
    const qint32 c = animal("Cordero", true, QDate(2023, 12, 1));
    const qint32 d = animal("Tardío", false, QDate(2024, 1, 1));
    const qint32 e = animal("Pajilla", false, QDate(2023, 1, 1));
    const qint32 f = animal("Vendido", false, QDate(2023, 1, 1), QDate(2024, 5, 1));
    finca->ejecutar("UPDATE Animales SET FechaIngresoGranja = '2024-01-15 10:00:00' WHERE IDAnimal = ?", {a});
    finca->ejecutar("UPDATE Animales SET EsPajilla = -1 WHERE IDAnimal = ?", {e});
    finca->ejecutar("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, '2024-02-01')", {c});
    pesaje(a, QDate(2024, 1, 10), 9);
    pesaje(a, QDate(2024, 1, 15), 11);
    pesaje(a, QDate(2024, 1, 15), 10);
    pesaje(a, QDate(2024, 6, 1), 30);
    pesaje(a, QDate(2024, 6, 1), 31);
    pesaje(a, QDate(2024, 8, 1), 40);
    finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2024-03-01 09:00:00', NULL)", {b});
    pesaje(b, QDate(2024, 3, 1), 20);
    pesaje(c, QDate(2024, 1, 20), 12);
    pesaje(c, QDate(2024, 6, 30), 25);
    pesaje(d, QDate(2024, 7, 10), 15);
    pesaje(e, QDate(2024, 3, 1), 14);
    pesaje(f, QDate(2024, 3, 1), 14);
    auto conexion = ConexionFinca();
    const QString anterior = QStringLiteral(R"(
SELECT x.Animal, x.Nombre, x.Sexo, x.Edad, x.FechaEntrada, x.PesoEntrada, x.UltPesaje, x.Peso,
       CAST(julianday(k.P) - julianday(substr(x.FechaEntrada, 1, 10)) AS INTEGER) AS DiasPermanencia,
       CASE WHEN x.Peso IS NOT NULL AND x.PesoEntrada IS NOT NULL
                 AND julianday(substr(x.UltPesaje, 1, 10)) > julianday(substr(x.FechaEntrada, 1, 10))
            THEN ROUND((x.Peso - x.PesoEntrada) * 1000.0
                       / (julianday(substr(x.UltPesaje, 1, 10)) - julianday(substr(x.FechaEntrada, 1, 10)))) END AS GanEntSal
FROM (SELECT e.IDAnimal AS Animal, e.Nombre AS Nombre, e.Sexo AS Sexo, s.Edad AS Edad, e.FechaEntrada AS FechaEntrada,
             (SELECT w.Peso FROM Pesajes w WHERE w.IDAnimal = e.IDAnimal AND w.Fecha >= substr(e.FechaEntrada, 1, 10)
              ORDER BY w.Fecha, w.rowid LIMIT 1) AS PesoEntrada,
             (SELECT w.Fecha FROM Pesajes w, sb_FechasListado k WHERE w.IDAnimal = e.IDAnimal AND w.Fecha < k.P1
              ORDER BY w.Fecha DESC, w.rowid DESC LIMIT 1) AS UltPesaje,
             (SELECT w.Peso FROM Pesajes w, sb_FechasListado k WHERE w.IDAnimal = e.IDAnimal AND w.Fecha < k.P1
              ORDER BY w.Fecha DESC, w.rowid DESC LIMIT 1) AS Peso
      FROM sb_EstanciaEngorde e JOIN sb_PresentesListado s ON s.IDAnimal = e.IDAnimal) x, sb_FechasListado k
WHERE x.UltPesaje IS NOT NULL
ORDER BY x.Nombre)");
    for (const QDate proyeccion : {QDate(2024, 6, 30), QDate(2024, 3, 1), QDate(2025, 1, 1)}) {
        GuardarFechasListados(proyeccion, QDate(2024, 1, 1), proyeccion);
        EXPECT_EQ(filasDe("vw_ListSeguimientoEngorde").join("\n").toStdString(),
                  fincaprueba::filasConTipos(*conexion, anterior).join("\n").toStdString())
            << proyeccion.toString(Qt::ISODate).toStdString();
    }
    // Not a vacuous agreement: the tied names by animal, the tied weighings
    // in the order entered, the one with its hour after its day.
    GuardarFechasListados(QDate(2024, 6, 30), QDate(2024, 1, 1), QDate(2024, 6, 30));
    EXPECT_EQ(conexion->scalar("SELECT group_concat(Animal || ':' || IFNULL(PesoEntrada, '-') || ':' || IFNULL(Peso, '-'), ',') "
                               "FROM vw_ListSeguimientoEngorde WHERE Nombre LIKE 'gemelo'")
                  .toString()
                  .toStdString(),
              QStringLiteral("%1:20.0:-,%2:11.0:31.0").arg(b).arg(a).toStdString());
}

// The condition scores keep the template view's places among the
// weighings: several on one date entered out of order, one with its hour
// on a weighing's day, one on each bound of the period, one before it,
// one of no animal and one of an animal the farm no longer has.
TEST_F(ListadosReproduccionTest, HistorialDePesajesConLasCondicionesEnSuLugar)
{
    const qint32 a = animal("Gemela", true, QDate(2023, 1, 1));
    const qint32 b = animal("gemela", false, QDate(2023, 1, 1));
    auto pesar = [&](qint32 id, const char* fecha, double peso) {
        finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)", {id, fecha, peso});
    };
    pesar(a, "2024-03-01", 31);
    pesar(a, "2024-02-01", 30);
    pesar(b, "2024-03-01", 20);
    condicion(a, "2024-03-01", 3.5);
    condicion(a, "2024-02-15", 2.0);
    condicion(a, "2024-03-01", 2.5);
    condicion(a, "2024-03-01 07:00", 3.0);
    condicion(b, "2024-01-01", 1.5);
    condicion(b, "2024-06-30", 4.0);
    condicion(b, "2024-06-29 23:59", 4.5);
    condicion(b, "2023-12-31", 1.0);
    condicion(QVariant(), "2024-03-01", 2.0);
    condicion(999999, "2024-03-01", 2.0);
    GuardarFechasListados(QDate(2024, 6, 30), QDate(2024, 1, 1), QDate(2024, 6, 30));
    auto c = ConexionFinca();
    PrepararHistorialPesajes(c);
    const QStringList propias = filasDe(QString::fromLatin1(kVistaHistorialPesajes));
    EXPECT_EQ(propias.join("\n").toStdString(), filasDe("vw_ListHistorialPesajes").join("\n").toStdString());
    // Not a vacuous agreement: the scores of one date stay in entry order.
    EXPECT_EQ(c->scalar("SELECT group_concat(IFNULL(Condicion, '-'), ',') FROM " +
                        QString::fromLatin1(kVistaHistorialPesajes) + " WHERE Animal = ?", {a})
                  .toString()
                  .toStdString(),
              "-,2.0,-,3.5,2.5,3.0");
}

// The days between two weighings are the template view's for dates that
// are no plain day too: a previous weighing dated by a julian day's number
// (before any day, and a day to the engine), one dated with slashes, a
// weighing of a month without its zero, a day the calendar lacks; the
// weighings of two animals without a name, in number order.
TEST_F(ListadosReproduccionTest, HistorialDePesajesConFechasQueNoSonDias)
{
    const qint32 a = animal("x", true, QDate(2023, 1, 1));
    const qint32 b = animal("x", false, QDate(2023, 1, 1));
    finca->ejecutar("UPDATE Animales SET Nombre = NULL WHERE IDAnimal IN (?, ?)", {a, b});
    auto pesar = [&](qint32 id, const QVariant& fecha, double peso) {
        finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)", {id, fecha, peso});
    };
    pesar(b, "2024-02-01", 20);
    pesar(b, "2024-3-7", 23);
    pesar(b, "2024-02-30", 22);
    pesar(b, "2024/03/05", 24);
    pesar(a, 2460311, 10);
    pesar(a, "2024-02-01", 12);
    GuardarFechasListados(QDate(2024, 12, 31), QDate(2024, 1, 1), QDate(2024, 12, 31));
    auto c = ConexionFinca();
    const QString propia = QString::fromLatin1(kVistaHistorialPesajes);
    PrepararHistorialPesajes(c);
    EXPECT_EQ(filasDe(propia).join("\n").toStdString(), filasDe("vw_ListHistorialPesajes").join("\n").toStdString());
    // Not a vacuous agreement: the engine finds days between the number
    // and the day.
    EXPECT_EQ(c->scalar("SELECT group_concat(Animal || ':' || IFNULL(GDP, '-'), ',') FROM " + propia +
                        " WHERE Animal IN (?, ?)",
                        {a, b})
                  .toString()
                  .toStdString(),
              QStringLiteral("%1:66.0,%2:-,%2:69.0,%2:-,%2:-").arg(a).arg(b).toStdString());
}

// The daily gain worked out by the builder is the template view's
// expression's, each case an animal weighed twice: gains far from a half
// and on one (the engine's rounding decides), a loss, a loss rounding to
// zero, no change, whole weights, a text weight, dates with their hour, a
// gain too large for the quick rounding.
TEST_F(ListadosReproduccionTest, HistorialDePesajesConLaGananciaDeLaVista)
{
    struct Caso {
        const char* nombre;
        QVariant antes, despues;
        const char *fechaAntes, *fechaDespues;
    };
    const Caso casos[] = {
        {"tercio", 10.0, 11.0, "2024-01-01", "2024-01-04"},
        {"media", 10.0, 11.0, "2024-01-01", "2024-01-17"},
        {"media baja", 11.0, 10.0, "2024-01-01", "2024-01-17"},
        {"casi media", 10.0, 10.0025, "2024-01-01", "2024-01-02"},
        {"perdida", 30.5, 29.25, "2024-01-01", "2024-01-04"},
        {"cero negativo", 20.0, 19.9999, "2024-01-01", "2024-01-02"},
        {"igual", 20.0, 20.0, "2024-01-01", "2024-02-01"},
        {"enteros", 20, 23, "2024-01-01", "2024-01-08"},
        {"texto", 20.0, "23,5", "2024-01-01", "2024-01-08"},
        {"con hora", 20.0, 21.7, "2024-01-01 18:00", "2024-01-05 06:00"},
        {"enorme", 1.0, 1e6, "2024-01-01", "2024-01-02"},
    };
    for (const Caso& k : casos) {
        const qint32 id = animal(k.nombre, true, QDate(2023, 1, 1));
        for (const auto& [fecha, peso] : {std::pair{k.fechaAntes, k.antes}, std::pair{k.fechaDespues, k.despues}})
            finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)", {id, fecha, peso});
    }
    GuardarFechasListados(QDate(2024, 12, 31), QDate(2024, 1, 1), QDate(2024, 12, 31));
    auto c = ConexionFinca();
    const QString propia = QString::fromLatin1(kVistaHistorialPesajes);
    PrepararHistorialPesajes(c);
    EXPECT_EQ(filasDe(propia).join("\n").toStdString(), filasDe("vw_ListHistorialPesajes").join("\n").toStdString());
    // Not a vacuous agreement: some gains come worked out, the others from
    // the expression.
    EXPECT_EQ(c->scalar("SELECT group_concat(a.Nombre, ',') FROM temp.FilasHistorialPesajes f "
                        "JOIN Animales a ON a.IDAnimal = f.Animal WHERE f.PesoAnterior IS NOT NULL "
                        "AND f.Ganancia IS NULL AND f.Fecha >= '2024-01-02' AND f.Fecha < '2024-01-18'")
                  .toString()
                  .toStdString(),
              "casi media,enorme,media,media baja,texto");
    EXPECT_EQ(c->scalar("SELECT group_concat(Nombre || ':' || quote(GDP), ',') FROM " + propia +
                        " WHERE GDP IS NOT NULL AND Nombre IN ('media', 'media baja', 'cero negativo', 'enteros')")
                  .toString()
                  .toStdString(),
              "cero negativo:0.0,enteros:429.0,media:62.0,media baja:-62.0");
}

// Weighings and scores the listing's connection holds uncommitted (the
// listing run inside a save) are the listing's rows as the template view
// reads them: a handle beside the connection would not see them.
TEST_F(ListadosReproduccionTest, HistorialDePesajesConFilasSinConfirmar)
{
    const qint32 id = animal("pendiente", true, QDate(2023, 1, 1));
    finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2024-01-10', 10)", {id});
    GuardarFechasListados(QDate(2024, 12, 31), QDate(2024, 1, 1), QDate(2024, 12, 31));
    auto c = ConexionFinca();
    db::Transaction guardar(c);
    c->execute("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2024-02-10', 13)", {id});
    c->execute("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (?, '2024-03-01', 3.5)", {id});
    const QString propia = QString::fromLatin1(kVistaHistorialPesajes);
    PrepararHistorialPesajes(c);
    EXPECT_EQ(filasDe(propia).join("\n").toStdString(), filasDe("vw_ListHistorialPesajes").join("\n").toStdString());
    EXPECT_EQ(c->scalar("SELECT group_concat(Fecha || ':' || IFNULL(Peso, '-') || ':' || IFNULL(Condicion, '-'), ',') "
                        "FROM " + propia + " WHERE Animal = ?", {id})
                  .toString()
                  .toStdString(),
              "2024-01-10:10.0:-,2024-02-10:13.0:-,2024-03-01:-:3.5");
    guardar.rollback();
}

// A period of a small part of the weighings reads them through the date
// index and, for each animal weighed in it, its latest date before it:
// two weighings of that date (the later entry with the lower weight), one
// after them without a weight, a day's number before them, an animal
// weighed before the period alone and one whose only earlier weighing is
// that number. The rows are the template view's all the same.
TEST_F(ListadosReproduccionTest, HistorialDePesajesDeUnPeriodoCortoConSuPesajeAnterior)
{
    const qint32 a = animal("Alba", true, QDate(2022, 1, 1));
    const qint32 b = animal("Bruma", true, QDate(2022, 1, 1));
    const qint32 d = animal("Duna", true, QDate(2022, 1, 1));
    const qint32 viejo = animal("Viejo", false, QDate(2010, 1, 1));
    auto pesar = [&](qint32 id, const QVariant& fecha, QVariant peso) {
        finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)", {id, fecha, peso});
    };
    // The period holds few of the farm's weighings.
    for (int i = 0; i < 300; ++i)
        pesar(viejo, QDate(2011, 1, 1).addDays(i).toString(Qt::ISODate), 50 + i);
    pesar(a, 2459000, 10);
    pesar(a, "2023-11-20", 20);
    pesar(a, "2023-11-20", 18);
    pesar(a, "2023-12-01", QVariant());
    pesar(a, "2024-02-01", 30);
    pesar(b, "2023-10-01", 15);
    pesar(d, 2459000, 12);
    pesar(d, "2024-03-01", 40);
    // Scores read by date and put in their places: one date's entered out
    // of order, one on a weighing's day, one with its hour, one of an
    // animal only scored, one of no animal the farm has.
    condicion(a, "2024-03-05", 3.5);
    condicion(a, "2024-01-15", 2.5);
    condicion(a, "2024-02-01", 3.0);
    condicion(a, "2024-01-15", 2.0);
    condicion(d, "2024-03-01 07:00", 4.0);
    condicion(b, "2024-05-01", 1.5);
    condicion(999999, "2024-02-01", 2.0);
    GuardarFechasListados(QDate(2024, 6, 30), QDate(2024, 1, 1), QDate(2024, 6, 30));
    auto c = ConexionFinca();
    const QString propia = QString::fromLatin1(kVistaHistorialPesajes);
    PrepararHistorialPesajes(c);
    EXPECT_EQ(filasDe(propia).join("\n").toStdString(), filasDe("vw_ListHistorialPesajes").join("\n").toStdString());
    EXPECT_EQ(c->scalar("SELECT group_concat(Animal || ':' || IFNULL(Peso, '-') || ':' || IFNULL(Condicion, '-'), ',') "
                        "FROM " + propia + " WHERE Animal IN (?, ?, ?)",
                        {a, b, d})
                  .toString()
                  .toStdString(),
              QStringLiteral("%1:-:2.5,%1:-:2.0,%1:30.0:-,%1:-:3.0,%1:-:3.5,%2:-:1.5,%3:40.0:-,%3:-:4.0")
                  .arg(a)
                  .arg(b)
                  .arg(d)
                  .toStdString());
    // Not a vacuous agreement: each gain runs from the weighing before.
    EXPECT_EQ(c->scalar("SELECT group_concat(Animal || ':' || IFNULL(Peso, '-') || ':' || IFNULL(GDP, '-'), ',') FROM " +
                        propia + " WHERE Animal IN (?, ?, ?) AND Peso IS NOT NULL",
                        {a, b, d})
                  .toString()
                  .toStdString(),
              QStringLiteral("%1:30.0:164.0,%2:40.0:20.0").arg(a).arg(d).toStdString());
}

// Rows are written many to a statement: a history of just under, exactly
// and just over one statement's rows, and of several, keeps the template
// view's rows in its order, a score between weighings and the weighing
// before each one across the statements' edges.
TEST_F(ListadosReproduccionTest, HistorialDePesajesLargoConLasFilasDeLaVista)
{
    const qint32 a = animal("Alba", true, QDate(2022, 1, 1));
    const qint32 b = animal("Bruma", false, QDate(2022, 1, 1));
    GuardarFechasListados(QDate(2024, 12, 31), QDate(2024, 1, 1), QDate(2024, 12, 31));
    auto c = ConexionFinca();
    const QString propia = QString::fromLatin1(kVistaHistorialPesajes);
    for (const int filas : {63, 64, 65, 129, 200}) {
        SCOPED_TRACE(filas);
        finca->ejecutar("DELETE FROM Pesajes");
        finca->ejecutar("DELETE FROM CondicionCorporal");
        // A weighing of each animal before the period.
        finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2023-12-20', 9), (?, '2023-12-21', 8)",
                        {a, b});
        // Of every three rows one a score of its own day; both animals.
        for (int i = 0; i < filas; ++i) {
            const qint32 id = i < filas / 2 ? a : b;
            const QString dia = QDate(2024, 1, 1).addDays(i).toString(Qt::ISODate);
            if (i % 3 == 2)
                condicion(id, dia, 1.0 + i % 4);
            else
                finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)", {id, dia, 10 + i});
        }
        PrepararHistorialPesajes(c);
        const QStringList vista = filasDe("vw_ListHistorialPesajes");
        EXPECT_EQ(vista.size(), filas);
        EXPECT_EQ(filasDe(propia).join("\n").toStdString(), vista.join("\n").toStdString());
    }
}

TEST_F(ListadosReproduccionTest, TresPesajesEnOrdenDeFecha)
{
    ASSERT_EQ(basListados::PasosListados(20), Fin::Mostrado);
    QStringList nube;
    for (const QString& f : filas())
        if (f.startsWith("Nube|"))
            nube << f;
    EXPECT_EQ(nube, QStringList({"Nube|H|1/03/24|40|-|-", "Nube|H|1/04/24|43|-|97", "Nube|H|1/05/24|47|-|133",
                                 "Nube|H|1/05/24|-|3.5|-"}));
}

TEST_F(ListadosReproduccionTest, HembrasASecarConSuFecha)
{
    ASSERT_EQ(basListados::PasosListados(17), Fin::Mostrado);
    EXPECT_EQ(filas(), QStringList({"Blanca|1|10/09/2023|279|1/03/2024|2024/07/29|30/05/2024"}));
}

TEST_F(ListadosReproduccionTest, ServiciosNumeradosDesdeUnoEnCadaCorrida)
{
    for (int corrida = 0; corrida < 2; ++corrida) {
        ASSERT_EQ(basListados::PasosListados(11), Fin::Mostrado);
        QStringList numeros;
        for (const QString& f : filas())
            numeros << f.section('|', 0, 0) + f.section('|', 2, 2);
        EXPECT_EQ(numeros, QStringList({"Blanca1", "Blanca2", "Luna1"}));
    }
}

TEST_F(ListadosReproduccionTest, ProximosCaloresConSuTablaYLosCriterios)
{
    // Run first on a farm without a work table.
    finca->ejecutar("DROP TABLE IF EXISTS Personalizado");
    ASSERT_EQ(basListados::PasosListados(10), Fin::Mostrado);
    EXPECT_EQ(filas(), QStringList({"Nube|-|5/06/2024|22/06/2024", "Luna|2|20/05/2024|23/06/2024"}));

    // "Ver Filtro" with the females over 30 months: Nube (28) is left out.
    guion.criterios = {{"Poblacion", "EdadMeses", ">30"}};
    ASSERT_EQ(basListados::PasosListados(10), Fin::Mostrado);
    EXPECT_EQ(filas(), QStringList({"Luna|2|20/05/2024|23/06/2024"}));
    compararConReferencia(QStringLiteral("listado-10-criterios.htm"), leer(RutaInforme()));
}

TEST(ContadorOcurrencias, CuentaCadaValorYSeVaciaAlEmpezarUnaCorrida)
{
    VaciarContadorOcurrencias();
    QList<qint64> r;
    for (qint32 v : {7, 7, 9, 7})
        r << ContadorOcurrencias(v);
    EXPECT_EQ(r, QList<qint64>({1, 2, 1, 3}));
    VaciarContadorOcurrencias();
    EXPECT_EQ(ContadorOcurrencias(7), 1);
}

// The monitors' work tables as the chart windows read them, and the points.
TEST_F(ListadosReproduccionTest, MonitoresDejanSuTablaYSusPuntos)
{
    ASSERT_EQ(basListados::PasosListados(49), Fin::Grafico);
    PrepararMonitor(finca->conexion(), 49);
    EXPECT_EQ(columna("Personalizado", "DiasAbiertos").contains("-"), false);
    EXPECT_FALSE(columna("Personalizado", "NumUltimoParto").contains("-"));
    GraficoMonitor g = DatosMonitor(*finca->conexion(), 49);
    EXPECT_FALSE(g.vacio());

    // Each monitor leaves the fields its chart window reads.
    const std::pair<int, QStringList> campos[] = {
        {50, {"Animal", "Nombre", "Leche Lts Ultimo Control", "DiasLactancia"}},
        {51, {"Animal", "Nombre", "NumUltimoParto", "Edad", "Sexo"}},
        {75, {"Animal", "Nombre", "Izq", "Der", "Mastitis"}},
        {53, {"Animal", "Nombre", "Edad", "FechaUltimoPesaje", "UltimoPeso", "Sexo"}},
    };
    for (const auto& [codigo, nombres] : campos) {
        ASSERT_EQ(basListados::PasosListados(codigo), Fin::Grafico) << codigo;
        QStringList columnas;
        db::Statement st = finca->conexion()->prepare("PRAGMA table_info(Personalizado)");
        while (st.next())
            columnas << st.value(1).toString();
        EXPECT_EQ(columnas, nombres) << codigo;
    }
    EXPECT_EQ(columna("Personalizado", "Sexo"), QStringList({"M", "H", "H"}));  // Copo, Lucero, Nube

    g = DatosMonitor(*finca->conexion(), 53);
    ASSERT_EQ(g.series.size(), 2u);
    EXPECT_EQ(g.series[0].puntos.size(), 2u);  // Nube and Lucero
    EXPECT_EQ(g.series[1].puntos.size(), 1u);  // Copo

    // The index per logger and hour of the period.
    finca->ejecutar("INSERT INTO RegistroITH (NumeroDispositivo, Fecha, ITH) VALUES (1, '2024-03-01 10:15:00', 70), "
                    "(1, '2024-03-02 10:45:00', 74), (1, '2024-03-02 11:00:00', 75), (2, '2024-03-02 10:00:00', 68), "
                    "(2, '2025-01-01 10:00:00', 99)");
    ASSERT_EQ(basListados::PasosListados(70), Fin::Grafico);
    g = DatosMonitor(*finca->conexion(), 70);
    ASSERT_EQ(g.series.size(), 2u);
    ASSERT_EQ(g.series[0].puntos.size(), 2u);
    EXPECT_EQ(g.series[0].puntos[0].x.toInt(), 10);
    EXPECT_DOUBLE_EQ(g.series[0].puntos[0].y, 72);
    ASSERT_EQ(g.series[1].puntos.size(), 1u);
    EXPECT_DOUBLE_EQ(g.series[1].puntos[0].y, 68);
    // One logger chosen: its series alone.
    g = DatosMonitor(*finca->conexion(), 70, 2);
    ASSERT_EQ(g.series.size(), 1u);
    EXPECT_EQ(g.series[0].nombre, QStringLiteral("Dispositivo 2"));
    EXPECT_TRUE(DatosMonitor(*finca->conexion(), 70, 5).vacio());
    EXPECT_EQ(guion.graficos, QList<int>({49, 50, 51, 75, 53, 70}));
}

}  // namespace
