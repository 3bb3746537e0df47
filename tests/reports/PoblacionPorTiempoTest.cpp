// The population report by time on ten animals whose rows are known, the
// page written from it, the table stored, and the balance of the inventory
// on a generated farm.

#include "FincaInformes.h"

#include "GeneradorFinca.h"
#include "core/AppPaths.h"
#include "core/CDatosFinca.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/PoblacionPorTiempo.h"
#include "reports/basInformes.h"
#include "support/PaginaDorada.h"
#include "support/TestEnv.h"

#include <QFile>

#include <algorithm>
#include <map>

namespace {

using informes::Animal;

class PoblacionPorTiempoTest : public informes::FincaInformes {
protected:
    void SetUp() override
    {
        FincaInformes::SetUp();
        const QVariant H = -1, M = 0;
        animal({"A", H, QDate(2024, 3, 10)});
        animal({"B", H, QDate(2024, 2, 15), {}, QDate(2024, 4, 30)});
        animal({"C", H, QDate(2023, 5, 6)});
        const qint32 d = animal({"D", H, QDate(2022, 10, 1)});
        parto(d, 1, QDate(2024, 4, 30));
        animal({"E", M, QDate(2022, 6, 15), {}, {}, -1});
        const qint32 f = animal({"F", H, QDate(2024, 2, 10)});
        salida(f, QDate(2024, 4, 15), 2);
        const qint32 g = animal({"G", M, QDate(2023, 12, 31), {}, QDate(2024, 4, 10)});
        salida(g, QDate(2024, 4, 30), 1);
        animal({"H", QVariant(), QDate(2023, 1, 1)});
        const qint32 i = animal({"I", H, QDate(2023, 10, 10), QDate(2024, 3, 5)});
        parto(i, 1, QDate(2024, 3, 20));
        animal({"J", M, QDate(2023, 7, 1), QDate(2024, 3, 5), {}, 0});
        periodo(QDate(2024, 4, 30), 3);
    }

    // The non-zero cells of the ten animals, by row; every other cell is 0.
    static const std::map<int, std::array<double, 3>>& esperado()
    {
        static const std::map<int, std::array<double, 3>> m{
            {1, {2, 3, 1}},   {2, {1, 0, 0}},   {3, {3, 3, 1}},     {4, {0, 0, 1}},   {5, {0, 1, 0}},
            {6, {0, 1, 1}},   {7, {1, 1, 0}},   {8, {0, 1, 1}},     {9, {1, 2, 1}},   {10, {1, 1, 1}},
            {12, {1, 1, 1}},  {13, {0, 1, 2}},  {14, {1, 1, 1}},    {15, {1, 2, 3}},  {16, {6, 9, 7}},
            {17, {4, 5, 3}},  {18, {1, 2, 1}},  {19, {0, 5, 1.5}},  {20, {0, 2, 0.5}}, {21, {1, 2, 3}},
            {22, {1, 2, 3}},  {23, {2, 1, 0}},  {24, {2, 1, 0}},    {29, {0, 0, 1}},  {30, {0, 0, 1}},
            {35, {0, 0, 1}},  {37, {0, 0, 1}},  {41, {0, 1, 0}},    {43, {0, 1, 0}},  {59, {0, 1, 0}},
            {60, {0, 1, 1}},  {61, {0, 1, 0}},  {72, {0, 0, 4}},    {79, {0, 0, 2}},
        };
        return m;
    }
};

TEST_F(PoblacionPorTiempoTest, LasOchentaYOchoFilasDeCadaPeriodo)
{
    const TablaIndicadores t = PoblacionPorTiempo::Calcular(finca->conexion(), estado());
    ASSERT_EQ(t.columnas(), 3);
    for (int fila = 1; fila <= 88; ++fila)
        for (int col = 1; col <= 3; ++col) {
            const auto it = esperado().find(fila);
            const double e = it == esperado().end() ? 0.0 : it->second[size_t(col - 1)];
            EXPECT_DOUBLE_EQ(t.valor(fila, col), e) << "fila " << fila << ", columna " << col;
        }
    // The columns run from the oldest period; each date is moved from the final date.
    EXPECT_EQ(estado().FechasDesde[1], QDate(2024, 1, 31));
    EXPECT_EQ(estado().FechasHasta[1], QDate(2024, 2, 29));
    EXPECT_EQ(estado().FechasDesde[2], QDate(2024, 3, 1));
    EXPECT_EQ(estado().FechasHasta[2], QDate(2024, 3, 30));
    EXPECT_EQ(estado().FechasDesde[3], QDate(2024, 3, 31));
    EXPECT_EQ(estado().FechasHasta[3], QDate(2024, 4, 30));
    EXPECT_FALSE(estado().SeleccionDinamica);
}

// K, born here on 2 April, came in again by its entry row on 20 April: two
// entries of the last period, as the entries view gives them.
TEST_F(PoblacionPorTiempoTest, UnAnimalQueEntroDosVecesCuentaDosEntradas)
{
    auto entradas = [this] {
        const TablaIndicadores t = PoblacionPorTiempo::Calcular(finca->conexion(), estado());
        double n = t.valor(59, 3);
        for (int k = 0; k < 4; ++k)
            n += t.valor(23 + 9 * k, 3);
        return n;
    };
    const double antes = entradas();
    const qint32 k = animal({"K", 0, QDate(2024, 4, 2)});
    sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, ?)"), {k, QDate(2024, 4, 20)});
    EXPECT_EQ(entradas(), antes + 2);
}

TEST_F(PoblacionPorTiempoTest, ElAvanceSumaSuPasoAlEmpezarCadaPeriodoYCierraDesdeNoventa)
{
    // Each period adds 100 / n rounded half to even (8 periods: 12.5 → 12)
    // before it is computed; from 90 on the bar is full.
    for (const auto& [n, pasos] : {std::pair{8, std::vector<int>{0, 12, 24, 36, 48, 60, 72, 84, 100}},
                                   std::pair{12, std::vector<int>{0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 100}},
                                   std::pair{1, std::vector<int>{0, 100}}}) {
        periodo(QDate(2024, 4, 30), n);
        std::vector<int> vistos;
        PoblacionPorTiempo::Calcular(finca->conexion(), estado(), [&](const QString&, int p) {
            vistos.push_back(p);
            return true;
        });
        EXPECT_EQ(vistos, pasos) << n;
    }
}

// Beyond 12 columns (a state the dialog refuses, from the multi-farm run or
// the wizard) each period without a column fails its two dates and its 88
// row writes for the run's own trap (the writes a number the handler passes
// over in silence): gone on past, the twelve earlier periods fill the table;
// left, the run ends at the first.
TEST_F(PoblacionPorTiempoTest, UnPeriodoMasAllaDeDoceColumnasVaALaTrampaDeLaCorrida)
{
    periodo(QDate(2024, 4, 30), 14);
    {
        informes::ManejadorEscuchado manejador;
        manejador.responder(Dialogos::vbIgnore, 4);
        const TablaIndicadores t = PoblacionPorTiempo::Calcular(finca->conexion(), estado());
        QStringList periodo{"9 GenerarReporte", "9 GenerarReporte"};
        for (int i = 0; i < 88; ++i)
            periodo << QStringLiteral("3061 GenerarReporte");
        EXPECT_EQ(manejador.avisos, periodo + periodo);
        EXPECT_TRUE(manejador.dialogos.colasVacias());
        ASSERT_EQ(t.columnas(), 12);
        // Column 12 is the third period before the final date's.
        EXPECT_EQ(estado().FechasHasta[12], QDate(2024, 2, 29));
        EXPECT_DOUBLE_EQ(t.valor(16, 12), esperado().at(16)[0]);
    }
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbAbort);
    EXPECT_THROW(PoblacionPorTiempo::Calcular(finca->conexion(), estado()), db::Error);
    EXPECT_EQ(manejador.avisos, QStringList({"9 GenerarReporte"}));
}

TEST_F(PoblacionPorTiempoTest, LaPaginaEsLaEsperadaYLaTablaQuedaGuardada)
{
    // Columns above the run keep what an earlier run wrote.
    sql(QStringLiteral("UPDATE InformePorTiempo SET \"4\" = 77 WHERE \"Número\" <= 88"));
    ASSERT_TRUE(CDatosFinca::Instancia().Guardar(QStringLiteral("txtNomFinca"), QStringLiteral("La Loma")));
    ASSERT_TRUE(CDatosFinca::Instancia().Guardar(QStringLiteral("txtNomProp0"), QStringLiteral("Ana Ruiz")));
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    ASSERT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 1, 1, ruta));

    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/PoblacionPorTiempo.htm"), pagina));
    for (const char* celda : {"<TD>1.5</TD>", "<TD>0</TD>", "<TD>0.5</TD>", "<TD>5</TD>", "id='Fila88'"})
        EXPECT_TRUE(pagina.contains(QString::fromUtf8(celda))) << celda;

    for (const auto& [fila, valores] : esperado())
        for (int col = 1; col <= 3; ++col)
            EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT \"%1\" FROM InformePorTiempo WHERE \"Número\" = ?").arg(col), {fila})
                                 .toDouble(),
                             valores[size_t(col - 1)])
                << fila;
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM InformePorTiempo WHERE \"Número\" <= 88 AND \"4\" = 77")).toInt(), 88);
    EXPECT_EQ(uno(QStringLiteral("SELECT \"3\" FROM InformePorTiempo WHERE \"Número\" = 89")).toDouble(), 0.0);
}

// The run's entries read (once per period) and the store of its table are
// each one statement of the run's trap ("GenerarReporte", step 0): retried
// once the table is back, the run is as a clean one; gone on past, the run
// goes on without what failed (each period without its entries, or the
// table left unstored under a page written all the same); left, the page
// has no table. The selection's reads go first to the routine that reads
// them at the run's start, under its own name: gone on past or left there,
// the run goes on without that source, and a source the run reads too
// (the calvings) is then asked under the run's name.
TEST_F(PoblacionPorTiempoTest, CadaLecturaYElGuardadoSonSentenciasDeLaTrampaDeLaCorrida)
{
    const QString antes = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    ASSERT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 1, 1, antes));
    const QString limpia = informes::leerPagina(antes);
    ASSERT_TRUE(limpia.contains(QStringLiteral("id='Fila88'")));
    const std::vector<int> filasEntrada{23, 24, 25, 32, 33, 34, 41, 42, 43, 50, 51, 52, 59, 61, 62};

    // The entries' table renamed, with the report view kept over it: only
    // the run's own read of the entries fails, once per period.
    const QString vista =
        uno(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'vw_InformePorTiempo'")).toString();
    auto renombrar = [this, vista](const QString& tabla, bool quitar) {
        sql(quitar ? QStringLiteral("ALTER TABLE %1 RENAME TO Guardada").arg(tabla)
                   : QStringLiteral("ALTER TABLE Guardada RENAME TO %1").arg(tabla));
        if (tabla != u"EntradaAnimales")
            return;
        sql(QStringLiteral("DROP VIEW vw_InformePorTiempo"));
        sql(quitar ? QString(vista).replace(QStringLiteral("FROM EntradaAnimales e"), QStringLiteral("FROM Guardada e"))
                   : vista);
    };
    // The criterion of a case: none, one group (C in it all along), or a
    // calving number.
    enum Criterio { Ninguno, Grupo, Parto };
    const qint32 lote = grupo(QStringLiteral("Lote 1"));
    enGrupo(uno(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'C'")).toInt(), lote, QDate(2023, 6, 1));
    auto conCriterio = [this](Criterio k) {
        sql(QStringLiteral("DROP TABLE IF EXISTS Filtro"));
        if (k == Grupo)
            criterio(QStringLiteral("Poblacion"), QStringLiteral("Grupo"), QStringLiteral("Lote 1"));
        if (k == Parto)
            criterio(QStringLiteral("Poblacion"), QStringLiteral("NumeroParto"), QStringLiteral(">0"), 2);
    };
    // A clean run's table with the criterion, and with `vacia` (if any) as
    // an empty table of its columns: what a source gone on past leaves.
    using Tabla = std::map<std::pair<int, int>, double>;
    auto tablaDe = [&](Criterio k, const QString& vacia) {
        conCriterio(k);
        if (!vacia.isEmpty()) {
            sql(QStringLiteral("ALTER TABLE %1 RENAME TO Llena").arg(vacia));
            sql(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM Llena WHERE 0").arg(vacia));
        }
        const TablaIndicadores t = PoblacionPorTiempo::Calcular(finca->conexion(), estado());
        if (!vacia.isEmpty()) {
            sql(QStringLiteral("DROP TABLE %1").arg(vacia));
            sql(QStringLiteral("ALTER TABLE Llena RENAME TO %1").arg(vacia));
        }
        conCriterio(Ninguno);
        Tabla r;
        for (int fila = 1; fila <= 88; ++fila)
            for (int col = 1; col <= 3; ++col)
                r[{fila, col}] = t.valor(fila, col);
        return r;
    };
    const Tabla sinPartos = tablaDe(Ninguno, QStringLiteral("Partos"));
    const Tabla grupoLimpio = tablaDe(Grupo, {}), grupoSinEstancias = tablaDe(Grupo, QStringLiteral("Grupos"));
    const Tabla partoSinPartos = tablaDe(Parto, QStringLiteral("Partos"));
    // Without its calvings no female is adult, and the herd is all there.
    ASSERT_EQ(sinPartos.at({13, 3}), 0);
    ASSERT_EQ(sinPartos.at({16, 3}), esperado().at(16)[2]);
    ASSERT_EQ(grupoLimpio.at({16, 3}), 1);
    ASSERT_EQ(grupoSinEstancias.at({16, 3}), 0);
    Tabla ceros;
    for (const auto& [celda, v] : sinPartos)
        ceros[celda] = 0;

    enum Respuesta { Reintentar, Seguir, Salir };
    const QString corrida = QStringLiteral("GenerarReporte");
    const QString seleccion = QStringLiteral("GenerarSeleccionadosInformes");
    const QString dinamica = QStringLiteral("GenerarSeleccionadosDinamicos");
    struct Caso {
        const char* nombre;
        const char* tabla;  // renamed for the run
        Respuesta respuesta;
        QStringList preguntas;  // the procedures asked, each at step 0
        bool sinEntradas;   // the table as a clean run's, but no entry in any period
        bool guardada;      // InformePorTiempo holds the run's table
        bool conTabla;      // the page shows it
        Criterio criterio = Ninguno;
        const Tabla* tabla_ = nullptr;  // the table stored, when not the clean run's
    };
    const Caso casos[] = {
        {"entradas, reintentar", "EntradaAnimales", Reintentar, {corrida}, false, true, true},
        {"entradas, seguir", "EntradaAnimales", Seguir, {corrida, corrida, corrida}, true, true, true},
        {"entradas, salir", "EntradaAnimales", Salir, {corrida}, false, false, false},
        {"guardado, reintentar", "InformePorTiempo", Reintentar, {corrida}, false, true, true},
        {"guardado, seguir", "InformePorTiempo", Seguir, {corrida}, false, false, true},
        {"guardado, salir", "InformePorTiempo", Salir, {corrida}, false, false, false},
        // The calvings, which no routine reads without a calving criterion,
        // are the run's own: gone on past, no female is adult.
        {"partos, reintentar", "Partos", Reintentar, {corrida}, false, true, true},
        {"partos, seguir", "Partos", Seguir, {corrida}, false, true, true, Ninguno, &sinPartos},
        {"partos, salir", "Partos", Salir, {corrida}, false, false, false},
        // With one, the selection reads them first, then the run.
        {"partos con criterio, seguir", "Partos", Seguir, {seleccion, corrida}, false, true, true, Parto,
         &partoSinPartos},
        // The stays are the selection's first read, then the run's own.
        {"animales, reintentar", "Animales", Reintentar, {seleccion}, false, true, true},
        {"animales, seguir", "Animales", Seguir, {seleccion, corrida}, false, true, true, Ninguno, &ceros},
        {"animales, salir", "Animales", Salir, {seleccion, corrida}, false, false, false},
        // The group stays are the dynamic selection's: gone on past or left
        // there, the group has no stay and the run goes on.
        {"grupos, reintentar", "Grupos", Reintentar, {dinamica}, false, true, true, Grupo, &grupoLimpio},
        {"grupos, seguir", "Grupos", Seguir, {dinamica}, false, true, true, Grupo, &grupoSinEstancias},
        {"grupos, salir", "Grupos", Salir, {dinamica}, false, true, true, Grupo, &grupoSinEstancias},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString tabla = QString::fromUtf8(c.tabla);
        conCriterio(c.criterio);
        sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 77, \"2\" = 77, \"3\" = 77 WHERE \"Número\" <= 88"));
        sql(QStringLiteral("DELETE FROM RegistroErrores"));
        renombrar(tabla, true);
        bool fuera = true;
        QStringList avisos;
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        ControlErrores::setObservador([&](long numero, const QString& procedimiento, const QString&) {
            if (numero == ControlErrores::Err::Registro || numero == ControlErrores::Err::SinRegistroActual)
                return;
            avisos << procedimiento;
            if (c.respuesta == Reintentar && fuera) {
                renombrar(tabla, false);
                fuera = false;
            }
        });
        for (int i = 0; i < 8; ++i)
            dialogos.encolarRespuesta(c.respuesta == Reintentar ? Dialogos::vbRetry
                                      : c.respuesta == Seguir   ? Dialogos::vbIgnore
                                                                : Dialogos::vbAbort);
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 1, 1, ruta));
        ControlErrores::setObservador(nullptr);
        if (fuera)
            renombrar(tabla, false);
        conCriterio(Ninguno);

        EXPECT_EQ(avisos, c.preguntas);
        QStringList pasos;
        for (const QString& p : c.preguntas)
            pasos << p + QStringLiteral(" 0");
        EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Procedimiento || ' ' || Paso) FROM (SELECT * FROM "
                                     "RegistroErrores WHERE Numero NOT IN (?, ?) ORDER BY rowid)"),
                      {qint64(ControlErrores::Err::Registro), qint64(ControlErrores::Err::SinRegistroActual)})
                      .toString(),
                  pasos.join(u','));
        const QString pagina = informes::leerPagina(ruta);
        if (!c.conTabla)
            EXPECT_TRUE(informes::esPaginaSinTabla(pagina));
        else if (!c.sinEntradas && !c.tabla_)
            EXPECT_EQ(pagina, limpia);
        else
            EXPECT_TRUE(pagina.contains(QStringLiteral("id='Fila88'")));
        for (int fila = 1; fila <= 88; ++fila)
            for (int col = 1; col <= 3; ++col) {
                const auto it = esperado().find(fila);
                double e = it == esperado().end() ? 0.0 : it->second[size_t(col - 1)];
                if (c.tabla_)
                    e = c.tabla_->at({fila, col});
                if (c.sinEntradas && std::find(filasEntrada.begin(), filasEntrada.end(), fila) != filasEntrada.end())
                    e = 0.0;
                if (!c.guardada)
                    e = 77;
                EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT \"%1\" FROM InformePorTiempo WHERE \"Número\" = ?").arg(col),
                                     {fila})
                                     .toDouble(),
                                 e)
                    << "fila " << fila << ", columna " << col;
            }
    }
}

TEST_F(PoblacionPorTiempoTest, ConCriteriosCuentaSoloLasElegidas)
{
    // Females only: the males leave every row.
    criterio(QStringLiteral("Poblacion"), QStringLiteral("Sexo"), QStringLiteral("Hembras"));
    const TablaIndicadores t = PoblacionPorTiempo::Calcular(finca->conexion(), estado());
    EXPECT_EQ(t.valor(16, 2), 6);  // A, B, C, D, F, I
    EXPECT_EQ(t.valor(18, 2), 0);
    EXPECT_EQ(t.valor(14, 3), 0);
    EXPECT_EQ(t.valor(37, 3), 0);
    EXPECT_EQ(t.valor(30, 3), 1);
}

TEST_F(PoblacionPorTiempoTest, UnGrupoCuentaSoloLosDiasEnElGrupo)
{
    const qint32 lote = grupo(QStringLiteral("Lote 1"));
    const qint32 c = uno(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'C'")).toInt();
    const qint32 e = uno(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'E'")).toInt();
    enGrupo(c, lote, QDate(2023, 6, 1));                        // all along
    enGrupo(e, lote, QDate(2024, 3, 10), QDate(2024, 4, 5));    // in March and early April
    criterio(QStringLiteral("Poblacion"), QStringLiteral("Grupo"), QStringLiteral("Lote 1"));
    const TablaIndicadores t = PoblacionPorTiempo::Calcular(finca->conexion(), estado());
    EXPECT_TRUE(estado().SeleccionDinamica);
    EXPECT_EQ(t.valor(16, 1), 1);  // C
    EXPECT_EQ(t.valor(16, 2), 2);  // C, E
    EXPECT_EQ(t.valor(16, 3), 2);  // E was in it during the period, before its last day
    // The last period computed (the oldest) stays in IncluidosDinamicos.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM IncluidosDinamicos")).toInt(), 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT FechaInicio || ' ' || FechaFin FROM IncluidosDinamicos")).toString(),
              QStringLiteral("2024-01-31 2024-02-29"));
}

TEST_F(PoblacionPorTiempoTest, ConUnNumeroDePartoCuentaSoloDentroDeSusVentanas)
{
    // "=1": the adult females D and I, each from her first calving on.
    criterio(QStringLiteral("Poblacion"), QStringLiteral("NumeroParto"), QStringLiteral("=1"), 2);
    const TablaIndicadores t = PoblacionPorTiempo::Calcular(finca->conexion(), estado());
    EXPECT_TRUE(estado().FiltroPorParto);
    EXPECT_TRUE(estado().SeleccionDinamica);
    const std::map<int, std::array<double, 3>> esperado{{13, {0, 1, 2}}, {15, {0, 1, 2}}, {16, {0, 1, 2}},
                                                        {21, {0, 1, 2}}, {60, {0, 1, 1}}};
    for (int fila = 1; fila <= 88; ++fila)
        for (int col = 1; col <= 3; ++col) {
            const auto it = esperado.find(fila);
            EXPECT_DOUBLE_EQ(t.valor(fila, col), it == esperado.end() ? 0.0 : it->second[size_t(col - 1)])
                << "fila " << fila << ", columna " << col;  // I's entry on 5 March lies before her window
        }
}

class PoblacionSinNacimientoTest : public informes::FincaInformes {};

TEST_F(PoblacionSinNacimientoTest, UnaSalidaSinNacimientoCuentaPeroNoEntraEnLaEdadMedia)
{
    const qint32 k = animal({"K", -1, QDate(), QDate(2023, 1, 1)});
    salida(k, QDate(2024, 4, 10), 1);
    const qint32 l = animal({"L", -1, QDate(2022, 1, 1)});
    salida(l, QDate(2024, 4, 20), 1);
    const qint32 m = animal({"M", 0, QDate(), QDate(2024, 4, 2), {}, 0});  // bought without a birth date
    Q_UNUSED(m);
    periodo(QDate(2024, 4, 30), 1);
    // K's empty age at exit and M's at entry each go to the handler; gone on
    // from, both stay counted, classed as animals of no age.
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbIgnore, 2);
    const TablaIndicadores t = PoblacionPorTiempo::Calcular(finca->conexion(), estado());
    EXPECT_EQ(manejador.avisos, QStringList({"94 GenerarReporte", "94 GenerarReporte"}));
    EXPECT_TRUE(manejador.dialogos.colasVacias());
    // The run's trap names step 0 and animal 0, whichever animal failed.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Paso || '/' || IDAnimal) FROM RegistroErrores "
                                 "WHERE Procedimiento = 'GenerarReporte' AND Numero = 94"))
                  .toString(),
              QStringLiteral("0/0,0/0"));
    EXPECT_EQ(t.valor(53, 1), 2);   // both exits, as females of breeding age
    EXPECT_EQ(t.valor(54, 1), 2);
    EXPECT_EQ(t.valor(75, 1), 27);  // L's 27 months alone
    EXPECT_EQ(t.valor(52, 1), 1);   // M enters as a male for fattening
    EXPECT_EQ(t.valor(11, 1), 1);
    // Leaving ends the run.
    manejador.responder(Dialogos::vbAbort);
    EXPECT_THROW(PoblacionPorTiempo::Calcular(finca->conexion(), estado()), db::Error);

    // April as the thirteenth period, past the table's columns: after its
    // two dates it is still worked out, and asks for both ages again.
    manejador.avisos.clear();
    manejador.responder(Dialogos::vbIgnore, 200);
    periodo(QDate(2024, 4, 30), 13);
    PoblacionPorTiempo::Calcular(finca->conexion(), estado());
    QStringList vistas;
    for (const QString& a : manejador.avisos)
        if (!a.startsWith(QStringLiteral("3061 ")))  // the row writes pass in silence
            vistas << a;
    EXPECT_EQ(vistas, QStringList({"9 GenerarReporte", "9 GenerarReporte", "94 GenerarReporte", "94 GenerarReporte"}));
}

// The age at entry is taken before the class: an entry without a birth date
// goes to the handler also when she enters as an adult female (calved by the
// period's end) or when the animal's sex is unknown; gone on from, the adult
// still counts as one.
TEST_F(PoblacionSinNacimientoTest, UnaEntradaSinNacimientoVaAlManejadorAunqueSuClaseNoPidaEdad)
{
    const qint32 n = animal({"N", -1, QDate(), QDate(2024, 4, 5)});
    parto(n, 1, QDate(2024, 4, 10));
    animal({"O", QVariant(), QDate(), QDate(2024, 4, 6)});
    periodo(QDate(2024, 4, 30), 1);
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbIgnore, 2);
    const TablaIndicadores t = PoblacionPorTiempo::Calcular(finca->conexion(), estado());
    EXPECT_EQ(manejador.avisos, QStringList({"94 GenerarReporte", "94 GenerarReporte"}));
    EXPECT_EQ(t.valor(59, 1), 1);  // N, an adult entry
}

TEST(PoblacionGenerada, ElInventarioCuadraConLosMovimientos)
{
    QString error;
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    const QString ruta = testenv::newTempDir() + QStringLiteral("/generada.fin");
    farmgen::Opciones o;
    o.animales = 1500;
    o.semilla = 5;
    farmgen::Generar(AppPaths::templateFarmFile(), ruta, o);
    fincaprueba::FincaAbierta f(ruta);
    ParametrosInforme e;
    e.FechaFinalInforme = QDate::fromString(
        f.escalar(QStringLiteral("SELECT substr(MAX(Fecha), 1, 10) FROM Partos")).toString(), Qt::ISODate);
    ASSERT_TRUE(e.FechaFinalInforme.isValid());
    e.NumeroPeriodos = 12;
    e.UnidadPeriodo = QStringLiteral("m");
    e.Periodicidad = 1;
    const TablaIndicadores t = PoblacionPorTiempo::Calcular(f.conexion(), e);
    qint64 movimientos = 0;
    for (int col = 2; col <= 12; ++col) {
        double entradas = 0, salidas = 0, muertes = 0;
        for (int k = 0; k < 4; ++k) {
            entradas += t.valor(23 + 9 * k, col);
            salidas += t.valor(26 + 9 * k, col);
            muertes += t.valor(29 + 9 * k, col);
        }
        entradas += t.valor(59, col);
        salidas += t.valor(63, col);
        muertes += t.valor(66, col);
        movimientos += qint64(entradas + salidas + muertes);
        EXPECT_EQ(t.valor(16, col), t.valor(16, col - 1) + entradas - salidas - muertes) << "columna " << col;
    }
    EXPECT_GT(movimientos, 100);  // the farm moves: the identity is not a trivial one
    EXPECT_GT(t.valor(16, 12), 100);
}

}  // namespace
