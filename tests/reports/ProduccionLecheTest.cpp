// The milk reports on four ewes whose every figure is worked by hand (by
// one month and by calving numbers 1 and 2), the edges of the days in milk
// and of the ended lactations, the views, and the pages.

#include "FincaInformes.h"

#include "core/CDatosFinca.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "reports/ColumnasPorParto.h"
#include "reports/IndicadoresLeche.h"
#include "reports/PaginaLeche.h"
#include "reports/ProduccionLeche.h"
#include "reports/ProduccionLechePorParto.h"
#include "reports/basInformes.h"
#include "support/PaginaDorada.h"
#include "support/TablaApartada.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QRegularExpression>

#include <map>
#include <optional>
#include <vector>

namespace {

using informes::Animal;

QDate D(int a, int m, int d) { return QDate(a, m, d); }

class LecheTest : public informes::FincaInformes {
protected:
    qint32 oveja(const char* nombre, const QDate& nacimiento)
    {
        const qint32 id = animal({nombre, -1, nacimiento});
        sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, ?)"), {id, nacimiento});
        return id;
    }
    void control(qint32 id, const QDate& fecha, const QVariant& litros, bool primero = false)
    {
        sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, ?)"),
            {id, fecha, litros, primero ? -1 : 0});
    }
    void secado(qint32 id, const QDate& fecha)
    {
        sql(QStringLiteral("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)"), {id, fecha});
    }
    int criteriosParto()
    {
        return uno(QStringLiteral("SELECT COUNT(*) FROM Filtro WHERE Item = 'NumeroParto'")).toInt();
    }
    void porParto(int desde, int columnas)
    {
        estado().FechaInicialInforme = D(2023, 4, 1);
        estado().FechaFinalInforme = D(2024, 3, 31);
        estado().PartoDesde = desde;
        estado().NumeroPeriodos = columnas;
        estado().Periodicidad = 1;
        estado().UnidadPeriodo = QStringLiteral("m");
    }
    static void comparar(const TablaIndicadores& t, const std::map<int, std::vector<double>>& esperado)
    {
        for (int fila = 151; fila <= 174; ++fila)
            for (int col = 1; col <= t.columnas(); ++col) {
                const auto it = esperado.find(fila);
                const double e = it == esperado.end() ? 0.0 : it->second[size_t(col - 1)];
                EXPECT_NEAR(t.valor(fila, col), e, 1e-9) << "fila " << fila << ", columna " << col;
            }
    }
};

// A, B, C and D of the worked example; the clock stands at 1 May 2024.
class LecheEjemploTest : public LecheTest {
protected:
    void SetUp() override
    {
        LecheTest::SetUp();
        const qint32 a = oveja("A", D(2022, 1, 1));
        parto(a, 1, D(2024, 1, 20));
        control(a, D(2024, 1, 25), 2.0, true);
        control(a, D(2024, 2, 24), 2.6);
        control(a, D(2024, 3, 10), 2.4);
        control(a, D(2024, 3, 25), 2.2);
        const qint32 b = oveja("B", D(2021, 1, 1));
        parto(b, 1, D(2023, 3, 1));
        parto(b, 2, D(2024, 3, 15));
        control(b, D(2023, 3, 6), 1.6, true);
        control(b, D(2024, 3, 20), 1.5, true);
        control(b, D(2024, 3, 30), 1.9);
        secado(b, D(2023, 10, 1));
        const qint32 c = oveja("C", D(2021, 6, 1));
        parto(c, 1, D(2023, 9, 1));
        control(c, D(2023, 9, 6), 2.0, true);
        control(c, D(2023, 12, 5), 3.0);
        control(c, D(2024, 3, 4), 1.0);
        secado(c, D(2024, 3, 5));
        salida(c, D(2024, 3, 20), 1);
        oveja("D", D(2023, 6, 1));
    }

    static const std::map<int, std::vector<double>>& porTiempo()
    {
        static const std::map<int, std::vector<double>> m{
            {151, {3}},   {152, {2}},         {153, {66.7}},   {154, {86}},  {155, {1.8}},
            {156, {84.6 / 31}}, {157, {84.6}}, {158, {1.7}},   {160, {2.3}}, {164, {1}},
            {169, {1}},   {170, {181}},       {171, {166}},    {172, {405}}, {173, {405.0 / 181}},
            {174, {405}},
        };
        return m;
    }
    static const std::map<int, std::vector<double>>& porPartos()
    {
        const double media = 15.2 / 7;
        static const std::map<int, std::vector<double>> m{
            {151, {2, 0}},          {152, {1, 0}},       {153, {50, 0}},         {154, {152, 11}},
            {155, {media, 1.7}},    {156, {431 * media / 366, 18.7 / 366}},     {157, {431 * media, 18.7}},
            {158, {2, 1.7}},        {159, {2.6, 0}},     {160, {2.3, 0}},        {161, {3, 0}},
            {164, {1, 0}},          {169, {2, 0}},       {170, {195, 0}},        {171, {0, 166}},
            {172, {202.5, 0}},      {173, {202.5 / 195, 0}},                     {174, {202.5, 0}},
        };
        return m;
    }
};

TEST_F(LecheEjemploTest, PorTiempoUnMes)
{
    periodo(D(2024, 3, 31), 1);
    const TablaIndicadores t = ProduccionLeche::CalcularPorTiempo(finca->conexion(), estado());
    ASSERT_EQ(t.columnas(), 1);
    comparar(t, porTiempo());
    EXPECT_EQ(estado().FechasDesde[1], D(2024, 3, 1));
    EXPECT_FALSE(estado().SeleccionDinamica);
    EXPECT_EQ(uno(QStringLiteral("SELECT date(Inicial) || ' ' || date(Final) FROM FechasListados")).toString(),
              QStringLiteral("2024-03-01 2024-03-31"));
    // The stored queries give what the report counted: 154 is their mean.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM vw_ControlLechero")).toInt(), 4);
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Fecha || ':' || Dias, ' ') FROM "
                                 "(SELECT * FROM sb_DiasProduccion ORDER BY Fecha)"))
                  .toString(),
              QStringLiteral("2024-03-05:181 2024-03-31:66 2024-03-31:11"));
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT AVG(Dias) FROM sb_DiasProduccion")).toDouble(), 86);
}

TEST_F(LecheEjemploTest, PorPartosUnoYDos)
{
    criterio(QStringLiteral("Poblacion"), QStringLiteral("NumeroParto"), QStringLiteral("=1"), 2);
    porParto(1, 2);
    // An earlier listing's period, unrelated to the window.
    sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {D(2019, 1, 1), D(2019, 2, 28)});
    const TablaIndicadores t = ProduccionLechePorParto::Calcular(finca->conexion(), estado());
    ASSERT_EQ(t.columnas(), 2);
    // Row 154 counts up to the window's end, whatever FechasListados holds.
    comparar(t, porPartos());
    // The run leaves the criterion of the number after its last column.
    EXPECT_EQ(criteriosParto(), 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT Valor FROM Filtro WHERE Item = 'NumeroParto'")).toString(), QStringLiteral("=3"));
    // The report by calving number leaves FechasListados as it found it.
    EXPECT_EQ(uno(QStringLiteral("SELECT date(Inicial) || ' ' || date(Final) FROM FechasListados")).toString(),
              QStringLiteral("2019-01-01 2019-02-28"));
    // Over the window the stored query gives what the report counted.
    sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {D(2023, 4, 1), D(2024, 3, 31)});
    EXPECT_EQ(uno(QStringLiteral("SELECT AVG(Dias) FROM sb_DiasProduccion s WHERE EXISTS (SELECT * FROM "
                                 "IncluidosDinamicos i WHERE i.IDAnimal = s.IDAnimal AND s.Fecha BETWEEN "
                                 "date(i.FechaInicio) AND date(i.FechaFin))"))
                  .toDouble(),
              11);  // column 2's windows are the last drawn
    EXPECT_EQ(estado().FechasDesde[1], D(2023, 4, 1));
    EXPECT_EQ(estado().FechasHasta[2], D(2024, 3, 31));
}

TEST_F(LecheEjemploTest, ConElFiltroDelInformeLasColumnasSiguenSiendoSusPartos)
{
    // The report filter replaced the dialog's "=1" by the user's ">1".
    criterio(QStringLiteral("Poblacion"), QStringLiteral("NumeroParto"), QStringLiteral(">1"), 2);
    porParto(1, 2);
    comparar(ProduccionLechePorParto::Calcular(finca->conexion(), estado()), porPartos());
    EXPECT_EQ(criteriosParto(), 1);  // "=3", the user's ">1" gone with the swaps
}

// A range of no calving number has no column and still its page (none
// asked for: the page's width is a division by zero for the handler); one
// that starts at calving 0 has its columns; more than 12 columns, the run's
// failure (9) for the handler under its own name, no box of its own, and
// left, a page with no table.
TEST_F(LecheEjemploTest, UnRangoSinPartosDaLaPaginaYUnoMayorDeDoceSinTabla)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    const std::pair<int, int> casos[] = {{1, 0}, {13, -2}, {0, 2}, {1, 13}};  // from, columns
    for (const auto& [desde, columnas] : casos) {
        porParto(desde, columnas);
        dialogos.limpiar();
        QStringList procedimientos;
        ControlErrores::setObservador([&](long n, const QString& p, const QString&) {
            if (n == ControlErrores::Err::DivisionPorCero || n == ControlErrores::Err::SubindiceFueraDeRango)
                procedimientos << QStringLiteral("%1 %2").arg(n).arg(p);
        });
        if (columnas == 0)
            dialogos.encolarRespuesta(Dialogos::vbIgnore);
        QFile::remove(ruta);
        const bool pagina = columnas <= 12;
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 7, 3, ruta)) << desde << columnas;
        ControlErrores::setObservador(nullptr);
        EXPECT_EQ(informes::esPaginaSinTabla(informes::leerPagina(ruta)), !pagina) << desde << columnas;
        const QStringList esperados = columnas == 0 ? QStringList{QStringLiteral("11 ImprimirProduccionLechePorParto")}
                                      : !pagina     ? QStringList{QStringLiteral("9 ProduccionCamadaPorParto")}
                                                    : QStringList();
        EXPECT_EQ(procedimientos, esperados) << desde << columnas;
        EXPECT_FALSE(dialogos.textosMostrados().contains(ColumnasPorParto::kSinRango)) << desde << columnas;
    }
}

// A selected female without an entry day (no birth date, no entry row) has
// no day to count from: each column of either report sends her to the
// handler under the report's name; gone on from, she adds no days.
TEST_F(LecheTest, UnaHembraSinEntradaVaAlManejadorEnCadaColumna)
{
    const qint32 conFecha = oveja("ConFecha", D(2020, 1, 1));
    parto(conFecha, 1, D(2022, 3, 1));
    const qint32 sinFecha = animal({"SinEntrada", -1, QDate()});
    parto(sinFecha, 1, D(2022, 3, 1));
    const struct {
        bool porPartos;
        QStringList avisos;
    } casos[] = {
        {false, QStringList(2, QStringLiteral("94 ProduccionPorTiempo"))},
        {true, QStringList(1, QStringLiteral("94 ProduccionCamadaPorParto"))},
    };
    for (const auto& caso : casos) {
        informes::ManejadorEscuchado manejador;
        manejador.responder(Dialogos::vbIgnore, int(caso.avisos.size()));
        TablaIndicadores t(151, 174, 0);
        if (caso.porPartos) {
            porParto(1, 1);
            t = ProduccionLechePorParto::Calcular(finca->conexion(), estado());
        } else {
            periodo(D(2024, 2, 29), 2);
            t = ProduccionLeche::CalcularPorTiempo(finca->conexion(), estado());
        }
        EXPECT_EQ(manejador.avisos, caso.avisos) << caso.porPartos;
        EXPECT_TRUE(manejador.dialogos.colasVacias()) << caso.porPartos;
        EXPECT_EQ(t.valor(151, 1), 1) << caso.porPartos;  // ConFecha alone
    }
}

// Each read of either report, and the store of its table, is one statement
// of the run's trap (its procedure, step 0). Tried again once its table is
// back, it reads again and the run gives its clean table; gone on past, the
// run goes on as if it had read no rows, and still stores its table and
// writes its page; left, there is no table. A female without an entry day
// asks in each column she counts in (two by time, the first calving's
// alone), so a whole run tried again would ask for her again.
TEST_F(LecheEjemploTest, UnaLecturaQueFallaSeReintentaOSeSaltaSola)
{
    const qint32 sinEntrada = animal({"SinEntrada", -1, QDate()});
    parto(sinEntrada, 1, D(2022, 3, 1));
    const auto c = finca->conexion();
    // Rows 151 to 174 of the two columns, as stored and as computed.
    auto guardadas = [&] {
        std::vector<double> v;
        db::Statement st = c->prepare(QStringLiteral("SELECT \"1\", \"2\" FROM InformePorTiempo "
                                                     "WHERE \"Número\" BETWEEN 151 AND 174 ORDER BY \"Número\""));
        while (st.next())
            v.insert(v.end(), {st.real(0), st.real(1)});
        return v;
    };
    auto valores = [](const TablaIndicadores& t) {
        std::vector<double> v;
        for (int f = 151; f <= 174; ++f)
            v.insert(v.end(), {t.valor(f, 1), t.valor(f, 2)});
        return v;
    };
    informes::ManejadorEscuchado manejador;
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    const struct {
        bool porPartos;
        const char* procedimiento;
        int ellas;  // her asks in a run
    } informesLeche[] = {{false, "ProduccionPorTiempo", 2}, {true, "ProduccionCamadaPorParto", 1}};
    for (const auto& inf : informesLeche) {
        if (inf.porPartos) {
            criterio(QStringLiteral("Poblacion"), QStringLiteral("NumeroParto"), QStringLiteral("=1"), 2);
            porParto(1, 2);
        } else {
            periodo(D(2024, 3, 31), 2);
        }
        const int subtipo = inf.porPartos ? 7 : 1;
        const QString nombre = QString::fromUtf8(inf.procedimiento);
        const QString ella = QStringLiteral("94 %1 0").arg(nombre);
        const QString falla = QStringLiteral("3078 %1 0").arg(nombre);
        // The table a run gives with the rows of `tabla` gone (none: all of them).
        auto sinFilas = [&](const char* tabla) {
            manejador.responder(Dialogos::vbIgnore, inf.ellas);
            db::Transaction t(c);
            if (tabla)
                sql(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(tabla)));
            return valores(inf.porPartos ? ProduccionLechePorParto::Calcular(c, estado())
                                         : ProduccionLeche::CalcularPorTiempo(c, estado()));
        };
        const std::vector<double> limpia = sinFilas(nullptr);
        manejador.responder(Dialogos::vbIgnore, inf.ellas);
        ASSERT_TRUE(basInformes::GenerarReporte(c, estado(), subtipo, 3, ruta));
        ASSERT_EQ(guardadas(), limpia) << inf.procedimiento;
        const QString paginaLimpia = informes::leerPagina(ruta);
        const struct {
            const char* tabla;
            int respuesta;
            const char* sinFilas;  // the rows the table is computed without
            int lecturas;          // the reads that fail, or 0: the store
            bool guardada;
            bool porPartos;        // the report by calving number has it too
        } casos[] = {
            {"Secado", Dialogos::vbRetry, nullptr, 1, true, true},
            {"Secado", Dialogos::vbIgnore, "Secado", 1, true, true},
            // Its first milkings and its recordings: two reads.
            {"ControlLechero", Dialogos::vbIgnore, "ControlLechero", 2, true, true},
            // The last period's dates, kept for the stored queries.
            {"FechasListados", Dialogos::vbIgnore, nullptr, 0, true, false},
            {"InformePorTiempo", Dialogos::vbRetry, nullptr, 0, true, true},
            {"InformePorTiempo", Dialogos::vbIgnore, nullptr, 0, false, true},
            {"Secado", Dialogos::vbAbort, nullptr, 1, false, true},
        };
        for (const auto& k : casos) {
            if (inf.porPartos && !k.porPartos)
                continue;
            const QString tabla = QString::fromUtf8(k.tabla);
            const std::string donde = (nombre + u' ' + tabla + u' ' + QString::number(k.respuesta)).toStdString();
            const std::vector<double> esperada = k.respuesta == Dialogos::vbIgnore ? sinFilas(k.sinFilas) : limpia;
            sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = -1, \"2\" = -1 WHERE \"Número\" BETWEEN 151 AND 174"));
            const std::vector<double> antes = guardadas();
            QStringList esperados = QStringList(k.lecturas, falla);
            if (k.respuesta != Dialogos::vbAbort)
                esperados << QStringList(inf.ellas, ella);
            if (k.lecturas == 0)
                esperados << falla;
            for (const QString& p : esperados)
                manejador.responder(p == falla ? k.respuesta : Dialogos::vbIgnore);
            QFile::remove(ruta);
            QStringList avisos;
            {
                fincaprueba::TablaApartada apartada(c, tabla, k.respuesta == Dialogos::vbRetry);
                EXPECT_TRUE(basInformes::GenerarReporte(c, estado(), subtipo, 3, ruta)) << donde;
                avisos = apartada.avisos;
            }
            EXPECT_EQ(avisos, esperados) << donde;
            EXPECT_TRUE(manejador.dialogos.colasVacias()) << donde;
            EXPECT_EQ(guardadas(), k.guardada ? esperada : antes) << donde;
            const QString pagina = informes::leerPagina(ruta);
            if (k.respuesta == Dialogos::vbAbort) {
                EXPECT_TRUE(informes::esPaginaSinTabla(pagina)) << donde;
            } else {
                EXPECT_TRUE(pagina.contains(QStringLiteral("<H2>Producción de Leche por"))) << donde;
                if (esperada == limpia) {
                    EXPECT_EQ(pagina, paginaLimpia) << donde;
                }
            }
        }
        // Gone on past a source, the table differs from the clean one.
        EXPECT_NE(sinFilas("Secado"), limpia) << inf.procedimiento;
        EXPECT_NE(sinFilas("ControlLechero"), limpia) << inf.procedimiento;
    }
}

TEST_F(LecheEjemploTest, UnaColumnaSinDatosEsCeroYUnaOvejaTodoElMesEsUna)
{
    // February 2020: nothing at all; then A alone in February 2024, when she
    // is an adult female present every day.
    periodo(D(2020, 2, 29), 1);
    comparar(ProduccionLeche::CalcularPorTiempo(finca->conexion(), estado()), {});
    criterio(QStringLiteral("Poblacion"), QStringLiteral("Identificación"), QStringLiteral("A"));
    periodo(D(2024, 2, 29), 1);
    const TablaIndicadores t = ProduccionLeche::CalcularPorTiempo(finca->conexion(), estado());
    EXPECT_EQ(t.valor(151, 1), 1);
    EXPECT_EQ(t.valor(152, 1), 1);
    EXPECT_DOUBLE_EQ(t.valor(153, 1), 100);
}

TEST_F(LecheEjemploTest, LasPaginasSonLasEsperadas)
{
    ASSERT_TRUE(CDatosFinca::Instancia().Guardar(QStringLiteral("txtNomFinca"), QStringLiteral("La Loma")));
    const QString dir = testenv::newTempDir();
    auto pagina = [&](int tipo, const char* dorado) {
        const QString ruta = dir + QStringLiteral("/Reporte.htm");
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), tipo, 3, ruta));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/") + QString::fromLatin1(dorado), texto));
        return texto;
    };
    periodo(D(2024, 3, 31), 1);
    const QString tiempo = pagina(1, "LechePorTiempo.htm");
    for (const char* celda : {"<TD>3</TD>", "<TD>85</TD>", "<TD>0</TD>", "<TD>2.2</TD>", "<TD>1</TD>",
                              "id='LecheMes1'", "<TH  width='65%'>"})
        EXPECT_TRUE(tiempo.contains(QString::fromUtf8(celda))) << celda;
    EXPECT_FALSE(tiempo.contains(QStringLiteral("Fila24")));  // row 174 is not shown
    // The table stored is the one computed.
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" = 157")).toDouble(), 84.6);

    criterio(QStringLiteral("Poblacion"), QStringLiteral("NumeroParto"), QStringLiteral("=1"), 2);
    porParto(1, 2);
    const QString partos = pagina(7, "LechePorParto.htm");
    EXPECT_TRUE(partos.contains(QStringLiteral("<TH  width='32.5%'>2</TH>")));
    EXPECT_FALSE(partos.contains(QStringLiteral("'Hasta'")));
}

// Day counts and litres at their edges, one ewe each.
class LecheBordesTest : public LecheTest {};

TEST_F(LecheBordesTest, DiasEnLecheEnSusVentanas)
{
    const std::pair<qint64, int> casos[] = {{1, 158},   {15, 158},  {16, 159}, {44, 159}, {45, 160},
                                            {284, 167}, {285, 0},   {289, 0},  {290, 168}, {319, 168},
                                            {320, 0}};
    for (const auto& [dias, fila] : casos)
        EXPECT_EQ(IndicadoresLeche::FilaDiasLeche(dias), fila) << dias;

    // Recordings 15, 45, 284, 285, 289, 290 and 320 days after a calving in
    // 2023; a second calving on day 290 leaves that day's recording to the
    // first and takes the one of day 320 (30 days after it).
    const qint32 e = oveja("E", D(2020, 1, 1));
    const QDate p = D(2023, 1, 1);
    parto(e, 1, p);
    parto(e, 2, p.addDays(290));
    const std::pair<int, double> controles[] = {{15, 1}, {45, 2}, {284, 3}, {285, 4}, {289, 5}, {290, 6}, {320, 7}};
    for (const auto& [dias, litros] : controles)
        control(e, p.addDays(dias), litros, dias == 15);
    periodo(D(2023, 12, 31), 1, QStringLiteral("yyyy"));
    const TablaIndicadores t = ProduccionLeche::CalcularPorTiempo(finca->conexion(), estado());
    // In milk from day 15 to the second calving: 275 days.
    comparar(t, {{151, {1}}, {152, {1}}, {153, {100}}, {154, {275}}, {155, {4}}, {156, {275.0 * 4 / 365}},
                 {157, {275.0 * 4}}, {158, {1}}, {159, {7}}, {160, {2}}, {167, {3}}, {168, {6}}});
}

// A time of day on the recording or on the calving makes the days in milk
// a fraction: 15 days and 18 hours are past the first 15 days, 44 days and
// 6 hours still short of 45.
TEST_F(LecheBordesTest, DiasEnLecheConHoraCuentanSuFraccion)
{
    const std::pair<double, int> casos[] = {{15.0, 158}, {15.75, 159}, {44.25, 159}, {44.999, 159},
                                            {284.5, 167}, {289.5, 0},  {319.5, 168}};
    for (const auto& [dias, fila] : casos)
        EXPECT_EQ(IndicadoresLeche::FilaDiasLeche(dias), fila) << dias;

    const qint32 a = oveja("A", D(2020, 1, 1));
    parto(a, 1, D(2023, 5, 1));
    sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, 0)"),
        {a, QDateTime(D(2023, 5, 16), QTime(18, 0)), 3});
    const qint32 b = oveja("B", D(2020, 1, 1));
    parto(b, 1, QDateTime(D(2023, 6, 1), QTime(18, 0)));
    control(b, D(2023, 7, 16), 5);
    periodo(D(2023, 12, 31), 1, QStringLiteral("yyyy"));
    const TablaIndicadores t = ProduccionLeche::CalcularPorTiempo(finca->conexion(), estado());
    EXPECT_DOUBLE_EQ(t.valor(158, 1), 0);
    EXPECT_DOUBLE_EQ(t.valor(159, 1), 4);
    EXPECT_DOUBLE_EQ(t.valor(160, 1), 0);
}

TEST_F(LecheBordesTest, LactanciaTerminadaPasadoElDia305)
{
    // First milking day 0 4 L, day 300 4 L, day 310 6 L, dried day 310.
    const qint32 e = oveja("E", D(2020, 1, 1));
    parto(e, 1, D(2022, 12, 27));
    const QDate f = D(2023, 1, 1);
    control(e, f, 4, true);
    control(e, f.addDays(300), 4);
    control(e, f.addDays(310), 6);
    secado(e, f.addDays(310));
    periodo(f.addDays(310), 1);
    const TablaIndicadores t = ProduccionLeche::CalcularPorTiempo(finca->conexion(), estado());
    EXPECT_EQ(t.valor(169, 1), 1);
    EXPECT_EQ(t.valor(170, 1), 310);
    EXPECT_DOUBLE_EQ(t.valor(172, 1), 1250);
    EXPECT_DOUBLE_EQ(t.valor(174, 1), 1220);
    EXPECT_DOUBLE_EQ(t.valor(173, 1), 1250.0 / 310);
}

// A test's litres held in single precision once read, each mean of two
// rounded to it, the sum in double: 1.1 and 2.3 litres a week apart.
TEST_F(LecheBordesTest, LactanciaTerminadaEnPrecisionSimple)
{
    const qint32 e = oveja("E", D(2020, 1, 1));
    parto(e, 1, D(2022, 12, 27));
    const QDate f = D(2023, 1, 1);
    control(e, f, 1.1, true);
    control(e, f.addDays(7), 2.3);
    secado(e, f.addDays(7));
    periodo(f.addDays(7), 1);
    const TablaIndicadores t = ProduccionLeche::CalcularPorTiempo(finca->conexion(), estado());
    const double media = double(float((double(1.1f) + 2.3) / 2));
    EXPECT_NE(media * 7, 1.7 * 7);
    EXPECT_EQ(t.valor(172, 1), media * 7);
    EXPECT_EQ(t.valor(174, 1), media * 7);
}

// Two milkings of one day walk by their time, whatever order they were
// keyed in: the evening's 8 L, the later one, meets the next recording; the
// ten hours between them count as a fraction of a day.
TEST_F(LecheBordesTest, LactanciaTerminadaRecorreLosOrdenosDelDiaPorSuHora)
{
    const qint32 e = oveja("E", D(2020, 1, 1));
    parto(e, 1, D(2022, 12, 27));
    const QDate f = D(2023, 1, 1);
    control(e, f, 4, true);
    const auto ordeno = [&](int hora, double litros) {
        sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, 0)"),
            {e, QDateTime(f.addDays(10), QTime(hora, 0)), litros});
    };
    ordeno(18, 8);
    ordeno(8, 2);
    control(e, f.addDays(30), 4);
    secado(e, f.addDays(30));
    periodo(f.addDays(30), 1);
    const TablaIndicadores t = ProduccionLeche::CalcularPorTiempo(finca->conexion(), estado());
    // (4 + 2) / 2 × 10 days and 8 hours, (2 + 8) / 2 × 10 hours, (8 + 4) / 2
    // × 19 days and 6 hours.
    const double litros = 3 * (10 + 8.0 / 24) + 5 * 10.0 / 24 + 6 * 19.25;
    EXPECT_DOUBLE_EQ(t.valor(172, 1), litros);
    EXPECT_DOUBLE_EQ(t.valor(174, 1), litros);
}

// Recordings of one moment come as the lactation's read by date gives them,
// by their litres: 30 and then 10 L keyed on day 20, 40 and then 24 L at
// 08:00 on day 60, so the 10 and the 24 L come first of their moments. The
// farm's own answer to that read is the measure, by time and by calving
// number; the order of keying gave 1790 litres.
TEST_F(LecheBordesTest, LactanciaTerminadaRecorreLosControlesDeUnMomentoPorSusLitros)
{
    const qint32 e = oveja("E", D(2020, 1, 1));
    parto(e, 1, D(2022, 12, 27));
    const QDate f = D(2023, 1, 1);
    control(e, f, 10, true);
    control(e, f.addDays(20), 30);
    control(e, f.addDays(20), 10);
    const auto ordeno = [&](int hora, double litros) {
        sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, 0)"),
            {e, QDateTime(f.addDays(60), QTime(hora, 0)), litros});
    };
    ordeno(18, 6);
    ordeno(8, 40);
    ordeno(8, 24);
    control(e, f.addDays(90), 20);
    secado(e, f.addDays(90));

    double litros = 0;
    {
        db::Statement st = finca->conexion()->prepare(QStringLiteral(
            "SELECT Fecha, Litros FROM ControlLechero WHERE IDAnimal = ? AND Fecha BETWEEN ? AND ? ORDER BY Fecha"));
        st.bindAll({e, f, f.addDays(90)});
        std::optional<std::pair<QDateTime, float>> previo;
        while (st.next()) {
            const QDateTime momento = db::toDateTime(st.value(0));
            const float l = float(st.real(1));
            if (previo)
                litros += double(previo->first.msecsTo(momento)) / 86400000.0 *
                          double(float((double(previo->second) + l) / 2));
            previo = {momento, l};
        }
    }
    EXPECT_DOUBLE_EQ(litros, 10 * 20 + 27 * (40 + 8.0 / 24) + 23 * 10.0 / 24 + 13 * 29.25);

    periodo(f.addDays(90), 1);
    const TablaIndicadores t = ProduccionLeche::CalcularPorTiempo(finca->conexion(), estado());
    EXPECT_DOUBLE_EQ(t.valor(172, 1), litros);
    EXPECT_DOUBLE_EQ(t.valor(174, 1), litros);

    criterio(QStringLiteral("Poblacion"), QStringLiteral("NumeroParto"), QStringLiteral("=1"), 2);
    porParto(1, 1);
    estado().FechaInicialInforme = f;
    estado().FechaFinalInforme = f.addDays(90);
    const TablaIndicadores p = ProduccionLechePorParto::Calcular(finca->conexion(), estado());
    EXPECT_DOUBLE_EQ(p.valor(172, 1), litros);
    EXPECT_DOUBLE_EQ(p.valor(174, 1), litros);
}

// Events stamped with a time of day: a lactation's length and a dry period
// are the moments' difference rounded to a whole day, a half to the even
// one; of a drying-off and a first milking of one day the later moment is
// the later; a recording 305 days and 14 hours into the lactation is past
// day 305.
TEST_F(LecheBordesTest, LactanciasTerminadasConHoraCuentanDiasReales)
{
    using namespace Qt::StringLiterals;
    struct Evento {
        char tipo;  // 'p' calving, 'o' first milking, 'c' recording, 's' drying-off
        QString momento;
        double litros = 0;
    };
    struct Caso {
        const char* nombre;
        std::vector<Evento> eventos;
        std::map<int, double> filas;
    };
    const std::vector<Caso> casos{
        {"14 hours past the 60th day",
         {{'p', u"2022-12-27"_s}, {'o', u"2023-01-01 06:00:00"_s, 10}, {'s', u"2023-03-02 20:00:00"_s}},
         {{169, 1}, {170, 61}}},
        {"half a day, down to even",
         {{'p', u"2022-12-27"_s}, {'o', u"2023-01-01 06:00:00"_s, 10}, {'s', u"2023-03-02 18:00:00"_s}},
         {{170, 60}}},
        {"half a day, up to even",
         {{'p', u"2022-12-27"_s}, {'o', u"2023-01-01 06:00:00"_s, 10}, {'s', u"2023-03-03 18:00:00"_s}},
         {{170, 62}}},
        {"a dry period 14 hours short of 60 days",
         {{'p', u"2022-01-01"_s}, {'o', u"2022-01-05"_s, 10}, {'s', u"2023-01-01 20:00:00"_s},
          {'p', u"2023-03-02 06:00:00"_s}},
         {{171, 59}}},
        {"dried in the evening after a first milking that morning",
         {{'p', u"2022-01-01"_s}, {'o', u"2023-01-01 06:00:00"_s, 10}, {'s', u"2023-01-01 18:00:00"_s},
          {'p', u"2023-01-21"_s}},
         {{171, 19}}},
        {"a recording past day 305 by its hours",
         {{'p', u"2022-12-27"_s}, {'o', u"2023-01-01 06:00:00"_s, 4}, {'c', u"2023-10-28 06:00:00"_s, 4},
          {'c', u"2023-11-02 20:00:00"_s, 6}, {'s', u"2023-11-02 20:00:00"_s}},
         {{170, 306}, {172, 1200 + 5 * (5 + 14.0 / 24)}, {174, 1220}}},
    };
    periodo(D(2023, 12, 31), 1, QStringLiteral("yyyy"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* tabla : {"Partos", "ControlLechero", "Secado", "Animales"})
            sql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabla));
        const qint32 e = oveja("E", D(2020, 1, 1));
        int partos = 0;
        for (const Evento& x : c.eventos) {
            if (x.tipo == 'p')
                parto(e, ++partos, x.momento);
            else if (x.tipo == 's')
                sql(QStringLiteral("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)"), {e, x.momento});
            else
                sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, ?)"),
                    {e, x.momento, x.litros, x.tipo == 'o' ? -1 : 0});
        }
        // The animated series over the same year counts them alike.
        const TablaIndicadores t = ProduccionLeche::CalcularPorTiempo(finca->conexion(), estado());
        const TablaIndicadores serie =
            ProduccionLeche::Columnas(finca->conexion(), estado(), {{D(2023, 1, 1), D(2023, 12, 31)}});
        for (const auto& [fila, v] : c.filas) {
            EXPECT_NEAR(t.valor(fila, 1), v, 1e-9) << "por tiempo, fila " << fila;
            EXPECT_NEAR(serie.valor(fila, 1), v, 1e-9) << "serie, fila " << fila;
        }
    }
}

TEST_F(LecheBordesTest, SecadosSinOrdenoYPartosSinPeriodoSeco)
{
    // F: a first milking on the drying-off day opens nothing, so the
    // drying-off counts in 169 alone. G: dried, milked again, then calved
    // without a new drying-off: no dry period.
    const qint32 f = oveja("F", D(2020, 1, 1));
    parto(f, 1, D(2024, 2, 1));
    control(f, D(2024, 3, 10), 2, true);
    secado(f, D(2024, 3, 10));
    const qint32 g = oveja("G", D(2020, 1, 1));
    parto(g, 1, D(2023, 1, 1));
    control(g, D(2023, 1, 5), 2, true);
    secado(g, D(2023, 9, 1));
    control(g, D(2023, 10, 1), 2, true);
    parto(g, 2, D(2024, 3, 20));
    periodo(D(2024, 3, 31), 1);
    const TablaIndicadores t = ProduccionLeche::CalcularPorTiempo(finca->conexion(), estado());
    EXPECT_EQ(t.valor(169, 1), 1);
    EXPECT_EQ(t.valor(170, 1), 0);
    EXPECT_EQ(t.valor(172, 1), 0);
    EXPECT_EQ(t.valor(173, 1), 0);
    EXPECT_EQ(t.valor(171, 1), 0);
}

// A recording without litres that a days-in-milk row takes goes to the
// central handler under the run's name, by time and by calving number:
// retrying fails again, going on leaves it out, leaving ends the run.
TEST_F(LecheBordesTest, UnControlSinLitrosVaAlManejador)
{
    const qint32 e = oveja("E", D(2020, 1, 1));
    parto(e, 1, D(2024, 2, 1));
    control(e, D(2024, 3, 5), 3, true);
    control(e, D(2024, 3, 6), QVariant());
    periodo(D(2024, 3, 31), 1);
    estado().FechaInicialInforme = D(2024, 3, 1);
    estado().PartoDesde = 1;
    informes::ManejadorEscuchado manejador;
    struct Caso {
        std::vector<int> respuestas;
        bool sigue;
        QStringList avisos;
    };
    for (const bool porParto : {false, true}) {
        const QString nombre =
            porParto ? QStringLiteral("3134 ProduccionCamadaPorParto") : QStringLiteral("3134 ProduccionPorTiempo");
        const Caso casos[] = {{{Dialogos::vbIgnore}, true, {nombre}},
                              {{Dialogos::vbRetry, Dialogos::vbIgnore}, true, {nombre, nombre}},
                              {{Dialogos::vbAbort}, false, {nombre}}};
        for (const Caso& k : casos) {
            manejador.avisos.clear();
            for (int r : k.respuestas)
                manejador.responder(r);
            std::optional<TablaIndicadores> t;
            try {
                t = porParto ? ProduccionLechePorParto::Calcular(finca->conexion(), estado())
                             : ProduccionLeche::CalcularPorTiempo(finca->conexion(), estado());
            } catch (const db::Error&) {
            }
            EXPECT_TRUE(manejador.dialogos.colasVacias());
            EXPECT_EQ(manejador.avisos, k.avisos) << porParto;
            // The run's trap names animal 0, not E.
            EXPECT_EQ(uno(QStringLiteral("SELECT IDAnimal FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toInt(),
                      0)
                << porParto;
            ASSERT_EQ(t.has_value(), k.sigue) << porParto;
            if (t) {
                EXPECT_DOUBLE_EQ(t->valor(155, 1), 3);
                EXPECT_DOUBLE_EQ(t->valor(159, 1), 3);
            }
        }
    }
}

TEST_F(LecheBordesTest, EnOrdenoDesdeLaEntradaALaGranja)
{
    // Two ewes bought in March 2024, calved and first milked before: H
    // without an entry row (her stay begins on 10 March), I with one dated
    // 12 March (her stay still begins on the 10th).
    const qint32 h = animal({"H", -1, D(2020, 1, 1), D(2024, 3, 10)});
    const qint32 i = animal({"I", -1, D(2020, 1, 1), D(2024, 3, 10)});
    sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, ?)"), {i, D(2024, 3, 12)});
    for (const qint32 id : {h, i}) {
        parto(id, 1, D(2024, 2, 1));
        control(id, D(2024, 2, 5), 3, true);
        control(id, D(2024, 3, 15), 2);
    }
    periodo(D(2024, 3, 31), 1);
    // H's lactation has no entry row to begin from: the report's handler
    // is asked once; gone on from, she counts from her stay's start.
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbIgnore, 1);
    const TablaIndicadores t = ProduccionLeche::CalcularPorTiempo(finca->conexion(), estado());
    EXPECT_EQ(manejador.avisos, QStringList(QStringLiteral("94 ProduccionPorTiempo")));
    EXPECT_EQ(t.valor(151, 1), 1);  // (21 + 21) / 31
    EXPECT_DOUBLE_EQ(t.valor(157, 1), (21 + 19) * 2.0);  // in milk from the 10th and from the 12th

    // March as the thirteenth period, past the table's columns: after its
    // two dates it is still worked out, and asks for H's entry as every
    // period does.
    manejador.avisos.clear();
    manejador.responder(Dialogos::vbIgnore, 200);
    periodo(D(2024, 3, 31), 13);
    ProduccionLeche::CalcularPorTiempo(finca->conexion(), estado());
    QStringList vistas;
    for (const QString& a : manejador.avisos)
        if (!a.startsWith(QStringLiteral("3061 ")))  // the row writes pass in silence
            vistas << a;
    EXPECT_EQ(vistas, QStringList(2, QStringLiteral("9 ProduccionPorTiempo")) +
                          QStringList(13, QStringLiteral("94 ProduccionPorTiempo")));
}

// A lactation that ends before the ewe's first calving (milked from
// 1 February, dried on 10 March, calving on the 15th) has no adult day in
// March: it adds none, rather than taking 5 days off the other ewe's 31.
TEST_F(LecheBordesTest, UnaLactanciaAntesDelPrimerPartoNoRestaDias)
{
    const qint32 a = oveja("A", D(2020, 1, 1));
    control(a, D(2024, 2, 1), 3, true);
    secado(a, D(2024, 3, 10));
    parto(a, 1, D(2024, 3, 15));
    const qint32 b = oveja("B", D(2020, 1, 1));
    parto(b, 1, D(2024, 1, 1));
    control(b, D(2024, 1, 5), 2, true);
    control(b, D(2024, 3, 15), 2);
    periodo(D(2024, 3, 31), 1);
    const TablaIndicadores t = ProduccionLeche::CalcularPorTiempo(finca->conexion(), estado());
    EXPECT_DOUBLE_EQ(t.valor(157, 1), 31 * 2.0);
}

TEST_F(LecheBordesTest, ElInventarioMedioRedondeaLaMitadAlPar)
{
    // Two days, 1 and 2 March 2024: X and Y present both, Z leaves on the
    // 1st; 5 female-days are 2.5 females, which is 2; with W, 3.5 is 4.
    for (const char* nombre : {"X", "Y", "Z"}) {
        const qint32 id = oveja(nombre, D(2020, 1, 1));
        parto(id, 1, D(2024, 1, 1));
        if (QByteArray(nombre) == "Z")
            salida(id, D(2024, 3, 1), 1);
    }
    periodo(D(2024, 3, 2), 1, QStringLiteral("d"), 2);
    EXPECT_EQ(ProduccionLeche::CalcularPorTiempo(finca->conexion(), estado()).valor(151, 1), 2);
    parto(oveja("W", D(2020, 1, 1)), 1, D(2024, 1, 1));
    EXPECT_EQ(ProduccionLeche::CalcularPorTiempo(finca->conexion(), estado()).valor(151, 1), 4);
}

// The page markup at one and twelve columns, and the milk-sales page.
class PaginaLecheTest : public ::testing::Test {
protected:
    static int celdas(const QStringList& l, const QString& inicio)
    {
        const int i = int(l.indexOf(inicio));
        int n = 0;
        for (int k = i + 1; k < l.size() && l[k] != QStringLiteral("</TR>"); ++k)
            n += l[k].startsWith(QStringLiteral("<TD")) || l[k].startsWith(QStringLiteral("<TH")) ? 1 : 0;
        return n;
    }
    static QString linea(const QStringList& l, int id)
    {
        const int i = int(l.indexOf(QRegularExpression(QStringLiteral("<TR class='Normal' id='Fila%1' .*").arg(id))));
        QStringList r;
        for (int k = i + 1; k < l.size() && l[k] != QStringLiteral("</TR>"); ++k)
            r << l[k];
        return r.join(QString());
    }
};

TEST_F(PaginaLecheTest, UnaYDoceColumnas)
{
    ParametrosInforme e;
    e.FechaFinalInforme = QDate(2024, 3, 31);
    e.UnidadPeriodo = QStringLiteral("m");
    e.Periodicidad = 1;
    for (const auto& [n, ancho] : {std::pair{1, "65"}, {12, "5.41666666666667"}}) {
        e.NumeroPeriodos = n;
        TablaIndicadores t(151, 174, n);
        const double valores[] = {0.5, 0, 12, 12.34};
        for (int k = 0; k < 4; ++k)
            t.fijar(155 + k, n, valores[k]);
        const QStringList l = informes::escrito([&](QStringList& p) { PaginaLeche::PorTiempo(t, e, p); });
        EXPECT_EQ(l.filter(QStringLiteral("<TH  width='%1%'>").arg(QLatin1String(ancho))).size(), 2 * n) << n;
        EXPECT_EQ(celdas(l, QStringLiteral("<TR ID='Desde'>")), n + 1);
        EXPECT_EQ(celdas(l, QStringLiteral("<TR class='Normal' id='Fila23' onmouseover=\"style.cursor='hand'; "
                                           "style.color='brown'\" onmouseout=\"style.color='black'\">")),
                  n + 1);
        EXPECT_EQ(l.filter(QStringLiteral("name='LecheMes'")).size(), n);
        EXPECT_TRUE(l.contains(QStringLiteral("<TD name='LecheMes' id='LecheMes%1'><img src='res/Grafico.jpg' "
                                              "onmouseover=\"style.cursor='hand'\"></TD>")
                                   .arg(n)));
        const QString ultimas = QStringLiteral("<TD class='Elem'>&nbsp;&nbsp;%1</TD>");
        EXPECT_TRUE(linea(l, 5).endsWith(QStringLiteral("<TD>0.5</TD>")));
        EXPECT_TRUE(linea(l, 6).endsWith(QStringLiteral("<TD>0</TD>")));
        EXPECT_TRUE(linea(l, 7).endsWith(QStringLiteral("<TD>12</TD>")));
        EXPECT_TRUE(linea(l, 8).endsWith(QStringLiteral("<TD>12.3</TD>")));
        EXPECT_TRUE(linea(l, 1).startsWith(ultimas.arg(QStringLiteral("Inventario Hembras "))));
        EXPECT_TRUE(linea(l, 1).endsWith(QStringLiteral("</TD><TD></TD>")));  // a cell never set
    }
}

// No column: the width divides by zero for each page's trap; gone on from,
// the page comes with its labels and no column cells.
TEST_F(PaginaLecheTest, SinColumnasElAnchoVaAlManejador)
{
    ParametrosInforme e;
    e.FechaFinalInforme = QDate(2024, 3, 31);
    e.UnidadPeriodo = QStringLiteral("m");
    e.Periodicidad = 1;
    const TablaIndicadores leche(151, 174, 0), mercado(175, 200, 0);
    const struct {
        void (*pagina)(const TablaIndicadores&, const ParametrosInforme&, QStringList&);
        const TablaIndicadores& tabla;
        const char* procedimiento;
    } casos[] = {{PaginaLeche::PorTiempo, leche, "ImprimirProduccionPorTiempo"},
                 {PaginaLeche::PorParto, leche, "ImprimirProduccionLechePorParto"},
                 {PaginaLeche::MercadoLeche, mercado, "ImprimirProduccionPorTiempoMercadoLeche"}};
    for (const auto& c : casos) {
        informes::ManejadorEscuchado manejador;
        manejador.responder(Dialogos::vbIgnore);
        const QStringList l = informes::escrito([&](QStringList& p) { c.pagina(c.tabla, e, p); });
        EXPECT_EQ(manejador.avisos, QStringList{QStringLiteral("11 ") + QString::fromUtf8(c.procedimiento)});
        EXPECT_EQ(l.filter(QStringLiteral("<TH  width=")).size(), l.filter(QStringLiteral("<TR ID=")).size())
            << c.procedimiento;  // the corner cells alone
        EXPECT_FALSE(l.filter(QStringLiteral("<TD class='Elem'>")).isEmpty()) << c.procedimiento;
    }
}

TEST_F(PaginaLecheTest, VentaDeLeche)
{
    ParametrosInforme e;
    e.FechaFinalInforme = QDate(2024, 3, 31);
    e.UnidadPeriodo = QStringLiteral("m");
    e.Periodicidad = 1;
    e.NumeroPeriodos = 2;
    TablaIndicadores t(175, 200, 2);
    for (int fila = 175; fila <= 200; ++fila)
        t.fijar(fila, 2, fila == 198 ? 1234.56 : 0.5);
    t.fijar(199, 1, 9);
    const QStringList l = informes::escrito([&](QStringList& p) { PaginaLeche::MercadoLeche(t, e, p); });
    EXPECT_TRUE(l.contains(QStringLiteral("<H2>Venta de Leche por Tiempo</H2>")));
    EXPECT_TRUE(l.contains(QStringLiteral("<TD class='Tit1'>MERCADO DE LECHE</TD>")));
    EXPECT_TRUE(l.contains(QStringLiteral("<TD class='Tit2'>Valores</TD>")));
    EXPECT_EQ(linea(l, 48), QStringLiteral("<TD class='Elem'>&nbsp;&nbsp;Promedio de Venta Por Litro</TD><TD></TD>"
                                           "<TD>1234.6</TD>"));
    EXPECT_EQ(linea(l, 38), QStringLiteral("<TD class='Elem'>&nbsp;&nbsp;MUN</TD><TD></TD><TD>0.5</TD>"));
    EXPECT_EQ(l.filter(QStringLiteral("id='Fila")).size(), 24);
    EXPECT_EQ(l.filter(QStringLiteral("id='Fila49'")).size(), 0);
    EXPECT_EQ(l.filter(QStringLiteral("<TH  width='32.5%'>")).size(), 4);
}

}  // namespace
