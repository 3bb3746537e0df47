// The reproduction reports on five ewes whose figures are worked out by hand
// (two maiden, three adult), by time, by calving number and for the
// reproduction tree; the rules at their edges on small flocks of their own;
// and the pages written from the tables.

#include "FincaInformes.h"
#include "RespuestasCorrida.h"

#include "core/CDatosFinca.h"
#include "core/ControlErrores.h"
#include "core/ControlErroresPaso.h"
#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "reports/ArbolReproduccion.h"
#include "reports/ColumnasPorParto.h"
#include "reports/FilasReproduccion.h"
#include "reports/LecturaInforme.h"
#include "reports/PaginasArbol.h"
#include "reports/ReproduccionPorParto.h"
#include "reports/ReproduccionPorTiempo.h"
#include "reports/basInformes.h"
#include "support/PaginaDorada.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

using informes::Animal;

constexpr double kTercio = 1.0 / 3.0;

class ReproduccionTest : public informes::FincaInformes {
protected:
    ReproduccionTest() : FincaInformes(QDateTime(QDate(2025, 1, 15), QTime(9, 0))) {}

    static QDate d(int mes, int dia, int anio = 2024) { return QDate(anio, mes, dia); }

    qint32 oveja(const char* nombre, const QDate& nacimiento) { return animal({nombre, -1, nacimiento}); }
    // A calving with one live lamb (a slot holding a young).
    void parir(qint32 id, int numero, const QDate& fecha)
    {
        sql(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, ?, ?, 9000)"), {id, numero, fecha});
    }
    void servicio(qint32 id, const QVariant& fecha, bool esServicio = true)
    {
        sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, ?, ?)"),
            {id, fecha, esServicio ? -1 : 0});
    }
    // A check finding `dias` days of gestation.
    void palpacion(qint32 id, const QDate& fecha, int dias = 45)
    {
        sql(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, ?)"), {id, fecha, dias});
    }
    // A conception on `dia` (a check 45 days later).
    void concepcion(qint32 id, const QDate& dia) { palpacion(id, dia.addDays(45)); }

    // The five ewes of the hand-worked figures, present all of 2024.
    void cincoOvejas()
    {
        const qint32 n1 = oveja("N1", d(1, 1, 2023));
        servicio(n1, d(1, 10), false);
        servicio(n1, d(1, 11));
        servicio(n1, d(2, 1));
        palpacion(n1, d(3, 17));
        sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, 40), (?, ?, 42)"),
            {n1, d(1, 5), n1, d(1, 20)});
        // Twins, one born dead: the live one in its slot, the dead one the
        // dam's treatment row of diagnosis 21, as the entry window writes it.
        sql(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria, IDCria2) VALUES (?, 1, ?, 9001, 0)"),
            {n1, d(6, 30)});
        sql(QStringLiteral("INSERT INTO Curativa (IDAnimal, Fecha, IDDiagnostico) VALUES (?, ?, 21)"), {n1, d(6, 30)});

        const qint32 n2 = oveja("N2", d(2, 1, 2023));
        servicio(n2, d(2, 20));
        palpacion(n2, d(4, 5));
        parir(n2, 1, d(7, 19));

        const qint32 a1 = oveja("A1", d(1, 1, 2020));
        parir(a1, 1, d(3, 1, 2022));
        parir(a1, 2, d(12, 1, 2023));
        parir(a1, 3, d(7, 29));
        servicio(a1, d(1, 20));
        servicio(a1, d(2, 10));
        servicio(a1, d(3, 1));
        palpacion(a1, d(4, 15));

        const qint32 a2 = oveja("A2", d(6, 1, 2019));
        parir(a2, 1, d(2, 1, 2021));
        parir(a2, 2, d(11, 20, 2023));
        servicio(a2, d(2, 8));
        palpacion(a2, d(3, 24));
        sql(QStringLiteral("INSERT INTO Abortos (IDAnimal, Fecha) VALUES (?, ?)"), {a2, d(5, 1)});

        const qint32 a3 = oveja("A3", d(3, 1, 2020));
        parir(a3, 1, d(4, 1, 2022));
        parir(a3, 2, d(5, 1));
        servicio(a3, d(7, 10));
        servicio(a3, d(10, 1));
        palpacion(a3, d(11, 15));
    }

    // One period: 2024 as twelve months to its last day.
    static void anio2024() { periodo(d(12, 31), 1, QStringLiteral("m"), 12); }

    TablaIndicadores porTiempo() { return ReproduccionPorTiempo::Calcular(finca->conexion(), estado()); }
    // Calving numbers 1 to 3 over 2024.
    void porPartos(int desde = 1, int columnas = 3)
    {
        estado().FechaInicialInforme = d(1, 1);
        estado().FechaFinalInforme = d(12, 31);
        estado().PartoDesde = desde;
        estado().NumeroPeriodos = columnas;
    }
    TablaIndicadores porParto() { return ReproduccionPorParto::Calcular(finca->conexion(), estado()); }

    // The reports that count the days between two stored moments alike:
    // by time, the animated series over the same year, and the tree (its
    // own rows only), each over 2024.
    void comprobarDiasReales(const std::map<int, double>& filas)
    {
        anio2024();
        const TablaIndicadores tiempo = porTiempo();
        const TablaIndicadores serie = ReproduccionPorTiempo::Columnas(finca->conexion(), estado(), {{d(1, 1), d(12, 31)}});
        sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {d(1, 1), d(12, 31)});
        const TablaIndicadores arbol = ArbolReproduccion::Calcular(finca->conexion(), estado());
        anio2024();
        for (const auto& [fila, v] : filas) {
            EXPECT_NEAR(tiempo.valor(fila, 1), v, 1e-9) << "por tiempo, fila " << fila;
            EXPECT_NEAR(serie.valor(fila, 1), v, 1e-9) << "serie, fila " << fila;
            if (std::find(std::begin(ArbolReproduccion::kFilas), std::end(ArbolReproduccion::kFilas), fila) !=
                std::end(ArbolReproduccion::kFilas)) {
                EXPECT_NEAR(arbol.valor(fila, 1), v, 1e-9) << "árbol, fila " << fila;
            }
        }
    }

    using Filas = std::map<int, std::vector<double>>;
    // Every row 89 to 150 but 137 of every column: as `esperado`, else 0.
    static void comprobar(const TablaIndicadores& t, const Filas& esperado)
    {
        for (int fila = 89; fila <= 150; ++fila) {
            if (fila == 137)
                continue;
            for (int col = 1; col <= t.columnas(); ++col) {
                const auto it = esperado.find(fila);
                const double v = it == esperado.end() ? 0.0 : it->second.at(size_t(col - 1));
                EXPECT_NEAR(t.valor(fila, col), v, 1e-9) << "fila " << fila << ", columna " << col;
            }
        }
    }
};

const std::map<int, std::vector<double>> kPorTiempo{
    {89, {1.44827586206897}}, {90, {41}}, {91, {2}}, {92, {12.5}}, {93, {14.5}}, {94, {1}}, {95, {21}}, {96, {1}},
    {97, {3}}, {99, {12.8221988427144}}, {100, {25}}, {101, {2}}, {102, {17.7538137822199}}, {103, {150}},
    {104, {84}}, {105, {3}}, {106, {70}}, {107, {2}}, {108, {52}}, {109, {40.3846153846154}}, {110, {6}},
    {112, {62}}, {113, {91}}, {114, {2}}, {115, {501}}, {116, {150}}, {117, {50}}, {118, {33}}, {121, {kTercio}},
    {122, {kTercio}}, {124, {kTercio}}, {128, {1.5}}, {129, {2}}, {130, {100}}, {135, {20}}, {138, {20}},
    {141, {1}}, {142, {50}}, {143, {1}}, {144, {25}}, {145, {1}}, {146, {33.33}}, {149, {1}}, {150, {20}},
};

TEST_F(ReproduccionTest, PorTiempoCincoOvejasDe2024)
{
    cincoOvejas();
    anio2024();
    sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 7 WHERE \"Número\" = 137"));
    QStringList cuerpo;
    const TablaIndicadores t = ReproduccionPorTiempo::Generar(finca->conexion(), estado(), cuerpo);
    comprobar(t, kPorTiempo);
    EXPECT_EQ(estado().FechasDesde[1], d(1, 1));
    EXPECT_EQ(estado().FechasHasta[1], d(12, 31));
    EXPECT_FALSE(estado().SeleccionDinamica);
    // Stored, row 137 left as it was.
    EXPECT_NEAR(uno(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" = 102")).toDouble(),
                17.7538137822199, 1e-9);
    EXPECT_EQ(uno(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" = 137")).toInt(), 7);
}

TEST_F(ReproduccionTest, PorPartoCadaColumnaEsUnNumeroDeParto)
{
    cincoOvejas();
    porPartos();
    // A report filter's ">1" still gives calving numbers 1 to 3 and is gone
    // after the run.
    criterio(QStringLiteral("Poblacion"), QStringLiteral("NumeroParto"), QStringLiteral(">1"), 2);
    const Filas esperado{
        {101, {2, 0, 0}},    {102, {17.7538137822199, 0, 0}}, {103, {150, 0, 0}},       {104, {0, 84, 0}},
        {105, {0, 3, 0}},    {106, {0, 70, 0}},               {107, {0, 2, 0}},         {108, {0, 52, 0}},
        {109, {0, 40.3846153846154, 0}},                      {110, {0, 6, 0}},         {112, {0, 62, 0}},
        {113, {0, 91, 0}},   {114, {0, 1, 1}},                {115, {0, 761, 241}},     {116, {0, 0, 150}},
        {118, {0, 33, 0}},   {121, {0, kTercio, 0}},          {122, {0, kTercio, 0}},   {124, {0, kTercio, 0}},
        {129, {0, 2, 0}},    {135, {0, 100.0 / 3, 0}},        {138, {0, 100.0 / 3, 0}}, {141, {0, 1, 0}},
        {142, {0, 100, 0}},  {143, {0, 1, 0}},                {144, {0, 100, 0}},       {145, {1, 0, 0}},
        {146, {33.33, 0, 0}}, {149, {1, 0, 0}},               {150, {33.33, 0, 0}},
    };
    comprobar(porParto(), esperado);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Filtro WHERE Item = 'NumeroParto'")).toInt(), 0);
    EXPECT_FALSE(estado().SeleccionDinamica);
}

TEST_F(ReproduccionTest, ArbolDe2024YAniosDeHembra)
{
    cincoOvejas();
    sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {d(1, 1), d(12, 31)});
    sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 7 WHERE \"Número\" IN (89, 102, 150)"));
    sql(QStringLiteral("UPDATE InformePorTiempo SET \"2\" = 7 WHERE \"Número\" = 99"));
    ArbolReproduccion::DiasHembras dias;
    const TablaIndicadores t = ArbolReproduccion::Calcular(finca->conexion(), estado(), {}, nullptr, &dias);
    t.GuardarInformePorTiempo(finca->conexion());
    for (int fila : ArbolReproduccion::kFilas) {
        const auto it = kPorTiempo.find(fila);
        const double v = fila == 151 ? 3 : fila == 152 ? 0 : it == kPorTiempo.end() ? 0.0 : it->second[0];
        EXPECT_NEAR(t.valor(fila, 1), v, 1e-9) << fila;
        EXPECT_NEAR(uno(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" = ?"), {fila}).toDouble(), v,
                    1e-9)
            << fila;
    }
    // Each day once, the last day of the year in: 3 × 366 + 185 + 166
    // adult days; N1 and N2 of breeding age until they calve.
    EXPECT_EQ(dias.adultas, 1449);
    EXPECT_EQ(dias.crecimiento, 351);
    // No other cell changed.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM InformePorTiempo WHERE \"1\" = 7 OR \"2\" = 7")).toInt(), 4);
}

// The tree shows rows 99 and 100 of the maiden rows alone: a maiden
// conception without a birth date fails there twice (age, breeding-age
// date) under the tree's name, and her growing days of row 152 once more,
// while her first service (rows 92, 93, not in the tree) asks nothing.
TEST_F(ReproduccionTest, ArbolUnaConcepcionSinNacimientoVaAlManejador)
{
    const qint32 b = animal({"B", -1, QDate(), d(1, 1, 2023)});
    servicio(b, d(3, 1));
    concepcion(b, d(3, 1));
    sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {d(1, 1), d(12, 31)});
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbIgnore, 3);
    ArbolReproduccion::Generar(finca->conexion(), estado());
    EXPECT_EQ(manejador.avisos, QStringList(3, QStringLiteral("94 ArbolReproduccion")));
    // Gone on from, her days stay out of the female-years.
    EXPECT_EQ(uno(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" = 152")).toInt(), 0);
    EXPECT_TRUE(manejador.dialogos.colasVacias());
    manejador.avisos.clear();
    ArbolReproduccion::Calcular(finca->conexion(), estado());  // for another reader: silent
    EXPECT_TRUE(manejador.avisos.isEmpty());
}

TEST_F(ReproduccionTest, ArbolUnaOvejaAdultaTodo2023EsUnAnio)
{
    const qint32 v = oveja("V", d(1, 1, 2019));
    parir(v, 1, d(3, 1, 2020));
    parir(v, 2, d(12, 1, 2022));
    sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {d(1, 1, 2023), d(12, 31, 2023)});
    ArbolReproduccion::DiasHembras dias;
    const TablaIndicadores t = ArbolReproduccion::Calcular(finca->conexion(), estado(), {}, nullptr, &dias);
    EXPECT_EQ(dias.adultas, 365);
    EXPECT_EQ(t.valor(151, 1), 1);
    EXPECT_EQ(t.valor(152, 1), 0);
}

// A ewe bought as an adult without calving records counts in the tree as a
// growing female until her first calving, as the tree's rows 99 to 103 take
// the females without a calving before the event. Comprada (born 10 Jan
// 2015, bought in 2020, fit on 10 Jan 2016 at 12 months) conceives on
// 1 Feb 2024: 3309 days old, 2944 days from her fit date. Joven (born
// 15 Jan 2023): 411 days, 46 days. Madre calved in 2023 and counts in
// neither. On a farm whose bought ewes wait years for their first service,
// these figures reach thousands of days: that is what the rows compute.
TEST_F(ReproduccionTest, ArbolCompradaAdultaSinPartosCuentaComoEnCrecimiento)
{
    const qint32 comprada = animal({"Comprada", -1, d(1, 10, 2015), d(3, 1, 2020)});
    sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha, IDMotivoEntrada) VALUES (?, ?, 2)"),
        {comprada, d(3, 1, 2020)});
    servicio(comprada, d(2, 1));
    concepcion(comprada, d(2, 1));
    parir(comprada, 1, d(6, 30));
    const qint32 joven = oveja("Joven", d(1, 15, 2023));
    servicio(joven, d(3, 1));
    concepcion(joven, d(3, 1));
    const qint32 madre = oveja("Madre", d(6, 1, 2019));
    parir(madre, 1, d(1, 5, 2023));
    servicio(madre, d(2, 10));
    concepcion(madre, d(2, 10));
    sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {d(1, 1), d(12, 31)});
    const TablaIndicadores t = ArbolReproduccion::Calcular(finca->conexion(), estado(), {});
    EXPECT_NEAR(t.valor(99, 1), (3309 + 411) / 2.0 / 30.416, 1e-9);
    EXPECT_EQ(t.valor(100, 1), (2944 + 46) / 2.0);
    EXPECT_EQ(t.valor(101, 1), 1);
    EXPECT_EQ(t.valor(103, 1), 150);  // from her service to her calving
    EXPECT_EQ(t.valor(113, 1), 401);  // Madre alone, the adult: 5 Jan 2023 to 10 Feb 2024
    EXPECT_EQ(t.valor(112, 1), 0);    // conceived on the day of her first service

    // The page adds the fit-to-conception median and the gestation.
    t.GuardarInformePorTiempo(finca->conexion());
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    ASSERT_TRUE(PaginasArbol::ImprimirArbolReproduccion(*finca->conexion(), ruta));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f.readAll());
    for (const auto& [caja, texto] : {std::pair{"lblIntervaloAptaConcepcionNovillas", "1495"},
                                      std::pair{"lblIntervaloAptaPartoNovillas", "1645"},
                                      std::pair{"lblEdadConcepcionNovillas", "61"}}) {
        const QRegularExpression re(QStringLiteral("id=%1 [^>]*>([^<]*)</SPAN>").arg(QString::fromLatin1(caja)));
        EXPECT_EQ(re.match(pagina).captured(1), QString::fromLatin1(texto)) << caja;
    }
}

TEST_F(ReproduccionTest, BordesDeLosPeriodos)
{
    struct Caso {
        QDate final;
        QString unidad;
        int periodicidad, periodos;
        std::vector<std::pair<QDate, QDate>> columnas;
    };
    const std::vector<Caso> casos{
        {d(6, 30), QStringLiteral("m"), 1, 3, {{d(3, 31), d(4, 30)}, {d(5, 1), d(5, 30)}, {d(5, 31), d(6, 30)}}},
        {d(3, 31), QStringLiteral("m"), 1, 3, {{d(1, 1), d(1, 31)}, {d(2, 1), d(2, 29)}, {d(3, 1), d(3, 31)}}},
        {d(1, 14), QStringLiteral("ww"), 2, 2, {{d(12, 18, 2023), d(12, 31, 2023)}, {d(1, 1), d(1, 14)}}},
    };
    for (const Caso& c : casos) {
        periodo(c.final, c.periodos, c.unidad, c.periodicidad);
        const TablaIndicadores t = porTiempo();
        ASSERT_EQ(t.columnas(), c.periodos);
        for (int k = 1; k <= c.periodos; ++k) {
            EXPECT_EQ(estado().FechasDesde[size_t(k)], c.columnas[size_t(k - 1)].first) << k;
            EXPECT_EQ(estado().FechasHasta[size_t(k)], c.columnas[size_t(k - 1)].second) << k;
        }
    }
    // Progress: twelve columns close at 96, ten after the ninth, eleven
    // after the tenth, six end at 102.
    using ReproduccionPorTiempo::Avance;
    EXPECT_EQ(Avance(11, 12), 88);
    EXPECT_EQ(Avance(12, 12), 100);
    EXPECT_EQ(Avance(8, 10), 80);
    EXPECT_EQ(Avance(9, 10), 100);
    EXPECT_EQ(Avance(9, 11), 81);
    EXPECT_EQ(Avance(10, 11), 100);
    EXPECT_EQ(Avance(1, 1), 100);
}

// First services of adult ewes at given days after calving; `concebidas` of
// them conceived at that service.
TEST_F(ReproduccionTest, ServiciosDeAdultasAlBorde)
{
    struct Caso {
        std::vector<int> dias;
        int concebidas;
        std::map<int, double> filas;
        bool sinFila104 = false;  // 21 ÷ 0: to the handler, gone on from, the row unset
    };
    const std::vector<Caso> casos{
        {{40, 50, 60, 70}, 0, {{106, 55}, {104, 210}, {105, 4}}},
        {{38}, 0, {{106, 38}, {104, -300}}},
        {{45}, 0, {{106, 45}}, true},
        {{50, 50, 50, 50, 50, 50, 50, 50}, 1, {{118, 12}}},
        {{50, 50, 50, 50, 50, 50, 50, 50}, 3, {{118, 38}}},
    };
    anio2024();
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(n++);
        sql(QStringLiteral("DELETE FROM CaloresServicios"));
        sql(QStringLiteral("DELETE FROM Palpaciones"));
        sql(QStringLiteral("DELETE FROM Partos"));
        sql(QStringLiteral("DELETE FROM Animales"));
        int i = 0;
        for (int dias : c.dias) {
            const qint32 id = oveja("V", d(1, 1, 2020));
            parir(id, 1, d(3, 1, 2022));
            parir(id, 2, d(1, 1));
            servicio(id, d(1, 1).addDays(dias));
            if (i++ < c.concebidas)
                concepcion(id, d(1, 1).addDays(dias));
        }
        informes::ManejadorEscuchado manejador;
        if (c.sinFila104)
            manejador.responder(Dialogos::vbIgnore);
        const TablaIndicadores t = porTiempo();
        for (const auto& [fila, v] : c.filas)
            EXPECT_NEAR(t.valor(fila, 1), v, 1e-9) << fila;
        EXPECT_EQ(t.celda(104, 1).isNull(), c.sinFila104);
        EXPECT_EQ(manejador.avisos, c.sinFila104 ? QStringList{QStringLiteral("11 ReproduccionPorTiempo")} : QStringList{});
    }
}

// A calving and services stamped with a time of day: each is found by its
// day, and the days between two of them are the moments' difference rounded
// to a whole day, a half to the even one.
TEST_F(ReproduccionTest, ServiciosDeAdultasConHoraCuentanDiasReales)
{
    struct Caso {
        const char* nombre;
        QString parto;
        std::vector<QString> servicios;
        std::map<int, double> filas;
    };
    const std::vector<Caso> casos{
        {"14 hours past the 50th day", u"2024-01-01 06:00:00"_s, {u"2024-02-20 20:00:00"_s},
         {{105, 1}, {106, 51}, {104, 350}}},
        {"half a day, down to even", u"2024-01-01 06:00:00"_s, {u"2024-02-20 18:00:00"_s}, {{106, 50}}},
        {"half a day, up to even", u"2024-01-01 06:00:00"_s, {u"2024-02-21 18:00:00"_s}, {{106, 52}}},
        {"a bare calving day, a service in the evening", u"2024-01-01"_s, {u"2024-02-20 20:00:00"_s}, {{106, 51}}},
        {"between two services", u"2024-01-01"_s, {u"2024-02-20 06:00:00"_s, u"2024-03-12 20:00:00"_s},
         {{105, 1}, {107, 1}, {108, 22}, {109, 21.0 / 22.0 * 100.0}}},
        {"a calving earlier on the service's day is not before it", u"2024-02-20 05:00:00"_s,
         {u"2024-02-20 20:00:00"_s}, {{105, 1}, {106, 722}}},
    };
    anio2024();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM CaloresServicios"));
        sql(QStringLiteral("DELETE FROM Partos"));
        sql(QStringLiteral("DELETE FROM Animales"));
        const qint32 id = oveja("V", d(1, 1, 2020));
        parir(id, 1, d(3, 1, 2022));
        sql(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, 2, ?, 9000)"), {id, c.parto});
        for (const QString& f : c.servicios)
            servicio(id, f);
        comprobarDiasReales(c.filas);
    }
}

// Conceptions and later calvings after a calving or a service stamped with
// a time of day: the days between them are the moments' difference rounded
// to a whole day, and the bands of days after calving take that count.
TEST_F(ReproduccionTest, ConcepcionesYPartosConHoraCuentanDiasReales)
{
    struct Caso {
        const char* nombre;
        std::vector<std::pair<int, QString>> partos;
        QString servicio;  // none when empty
        QDate concepcion;
        std::map<int, double> filas;
    };
    const std::vector<Caso> casos{
        {"a conception 30 days and 4 hours after the calving", {{1, u"2022-03-01"_s}, {2, u"2024-01-01 20:00:00"_s}},
         {}, d(2, 1), {{113, 30}, {119, 1}, {120, 0}}},
        {"from a first service in the evening", {{1, u"2022-03-01"_s}, {2, u"2024-01-01"_s}}, u"2024-01-10 20:00:00"_s,
         d(2, 1), {{112, 21}, {113, 31}, {120, 1}}},
        {"from a first service later on the calving day", {{1, u"2022-03-01"_s}, {2, u"2024-01-01"_s}},
         u"2024-01-01 20:00:00"_s, d(2, 1), {{112, 30}, {113, 31}, {120, 1}}},
        {"between calvings", {{1, u"2023-01-01 20:00:00"_s}, {2, u"2024-03-01 06:00:00"_s}}, {}, {},
         {{114, 1}, {115, 424}}},
        {"a gestation of 299 days and 20 hours is 300", {{1, u"2022-03-01"_s}, {2, u"2024-03-26 20:00:00"_s}}, {},
         d(6, 1, 2023), {{114, 1}, {116, 0}}},
        {"a gestation of 299 days and 6 hours is 299", {{1, u"2022-03-01"_s}, {2, u"2024-03-26 06:00:00"_s}}, {},
         d(6, 1, 2023), {{114, 1}, {116, 299}}},
    };
    anio2024();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* tabla : {"CaloresServicios", "Palpaciones", "Partos", "Animales"})
            sql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabla));
        const qint32 id = oveja("V", d(1, 1, 2020));
        for (const auto& [numero, momento] : c.partos)
            sql(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, ?, ?, 9000)"),
                {id, numero, momento});
        if (!c.servicio.isEmpty())
            servicio(id, c.servicio);
        if (c.concepcion.isValid())
            concepcion(id, c.concepcion);
        comprobarDiasReales(c.filas);
    }
}

// By calving number too, a service later on the calving day is the first
// one since the calving; the days are counted by the calendar there.
TEST_F(ReproduccionTest, PorPartoUnServicioMasTardeElDiaDelPartoEsElPrimero)
{
    const qint32 id = oveja("V", d(1, 1, 2020));
    parir(id, 1, d(3, 1, 2022));
    parir(id, 2, d(1, 1));
    servicio(id, u"2024-01-01 20:00:00"_s);
    concepcion(id, d(2, 1));
    porPartos();
    const TablaIndicadores t = porParto();
    int columna = 0;
    for (int col = 1; col <= t.columnas(); ++col)
        if (t.valor(113, col) == 31)
            columna = col;
    ASSERT_NE(columna, 0);
    EXPECT_EQ(t.valor(112, columna), 31);
}

// A maiden female's heats, services and first calving stamped with a time
// of day: the days between two of them, and from her breeding-age day to
// her first service, are the moments' difference rounded to a whole day.
TEST_F(ReproduccionTest, ServiciosYGestacionesDeNovillasConHoraCuentanDiasReales)
{
    anio2024();
    const auto limpiar = [this] {
        for (const char* tabla : {"CaloresServicios", "Partos", "Animales"})
            sql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabla));
    };
    limpiar();
    qint32 n = oveja("N", d(1, 1, 2023));
    servicio(n, u"2024-02-01 06:00:00"_s);
    servicio(n, u"2024-02-21 20:00:00"_s);
    comprobarDiasReales({{94, 1}, {95, 21}});

    limpiar();
    n = oveja("N", d(1, 1, 2023));
    servicio(n, u"2024-01-10 20:00:00"_s, false);
    sql(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, 1, ?, 9000)"),
        {n, u"2024-06-08 06:00:00"_s});
    comprobarDiasReales({{101, 1}, {103, 149}});

    std::vector<double> aptaServicio;
    for (const QString& momento : {u"2024-03-01"_s, u"2024-03-01 20:00:00"_s}) {
        limpiar();
        servicio(oveja("N", d(1, 1, 2023)), momento);
        aptaServicio.push_back(porTiempo().valor(93, 1));
    }
    EXPECT_EQ(aptaServicio[1], aptaServicio[0] + 1);
    comprobarDiasReales({{93, aptaServicio[1]}});
}

// Maiden services on the period's last day count in every row alike,
// stored with a time of day or without.
TEST_F(ReproduccionTest, ServiciosDeNovillasElUltimoDiaConHoraCuentanEnTodasLasFilas)
{
    anio2024();
    std::vector<std::vector<double>> filas;
    for (const QString& hora : {QString(), QStringLiteral(" 10:00:00")}) {
        SCOPED_TRACE(hora.toStdString());
        sql(QStringLiteral("DELETE FROM CaloresServicios"));
        sql(QStringLiteral("DELETE FROM Animales"));
        servicio(oveja("N1", d(1, 1, 2023)), QStringLiteral("2024-12-31") + hora);
        const qint32 n2 = oveja("N2", d(1, 1, 2023));
        servicio(n2, d(12, 1));
        servicio(n2, QStringLiteral("2024-12-31") + hora);
        const TablaIndicadores t = porTiempo();
        EXPECT_EQ(t.valor(91, 1), 2);
        EXPECT_EQ(t.valor(94, 1), 1);
        EXPECT_EQ(t.valor(95, 1), 30);
        EXPECT_EQ(t.valor(97, 1), 3);
        filas.emplace_back();
        for (int fila = 89; fila <= 98; ++fila)
            filas.back().push_back(t.valor(fila, 1));
    }
    EXPECT_EQ(filas[0], filas[1]);
}

TEST_F(ReproduccionTest, ConcepcionesYGestacionesAlBorde)
{
    anio2024();
    // Conceptions 30, 31, 240 and 241 days after calving: one in each band.
    for (int dias : {30, 31, 240, 241}) {
        const qint32 id = oveja("V", d(1, 1, 2019));
        parir(id, 1, d(1, 1));
        concepcion(id, d(1, 1).addDays(dias));
    }
    // Later calvings 299 and 300 days after a conception (of 2023).
    for (int dias : {299, 300}) {
        const qint32 id = oveja("G", d(1, 1, 2019));
        parir(id, 1, d(1, 1, 2022));
        concepcion(id, d(1, 10).addDays(-dias));
        parir(id, 2, d(1, 10));
    }
    const TablaIndicadores t = porTiempo();
    EXPECT_NEAR(t.valor(119, 1), 0.25, 1e-12);
    EXPECT_NEAR(t.valor(120, 1), 0.25, 1e-12);
    EXPECT_NEAR(t.valor(126, 1), 0.25, 1e-12);
    EXPECT_NEAR(t.valor(127, 1), 0.25, 1e-12);
    EXPECT_EQ(t.valor(116, 1), 299);  // 300 days is no gestation
}

TEST_F(ReproduccionTest, UnaConcepcionVistaEnDosChequeosCuentaUnaVez)
{
    anio2024();
    // A later check confirming the same conception, and a check of 0 days:
    // neither adds one, so each band keeps its quarter.
    for (int dias : {30, 31, 240, 241}) {
        const qint32 id = oveja("V", d(1, 1, 2019));
        parir(id, 1, d(1, 1));
        const QDate dia = d(1, 1).addDays(dias);
        concepcion(id, dia);
        if (dias == 30)
            palpacion(id, dia.addDays(70), 70);
        if (dias == 240)
            palpacion(id, dia.addDays(10), 0);
    }
    const TablaIndicadores t = porTiempo();
    EXPECT_NEAR(t.valor(119, 1), 0.25, 1e-12);
    EXPECT_NEAR(t.valor(120, 1), 0.25, 1e-12);
    EXPECT_NEAR(t.valor(126, 1), 0.25, 1e-12);
    EXPECT_NEAR(t.valor(127, 1), 0.25, 1e-12);
}

TEST_F(ReproduccionTest, EtapaTresDeGestacionPorTiempoYPorParto)
{
    // Conceived 165 days before the year's end, no calving since.
    const qint32 id = oveja("V", d(1, 1, 2020));
    parir(id, 1, d(5, 1, 2023));
    concepcion(id, d(12, 31).addDays(-165));
    anio2024();
    const TablaIndicadores tiempo = porTiempo();
    EXPECT_EQ(tiempo.valor(136, 1), 100);
    EXPECT_EQ(tiempo.valor(138, 1), 100);
    porPartos(1, 1);
    const TablaIndicadores parto = porParto();
    EXPECT_EQ(parto.valor(136, 1), 0);
    EXPECT_EQ(parto.valor(138, 1), 0);

    // Of breeding age at the end: born the end less M days as a whole day
    // (12 × 30.416 = 364.992 reaches back to 365 days), not 364 days old.
    oveja("J", d(12, 31).addDays(-364));
    oveja("K", d(12, 31).addDays(-365));
    const TablaIndicadores conNovillas = porTiempo();
    EXPECT_EQ(conNovillas.valor(136, 1), 50);
    EXPECT_EQ(conNovillas.valor(138, 1), 50);
}

TEST_F(ReproduccionTest, SinMedianaNiEdadLasFilasTomanSuForma)
{
    // Two maiden services on one day: no interval, so no median and rows 95,
    // 96 take 0; a first service on the breeding-age day gives a median of 0
    // (row 93), and 21 ÷ 0 for row 89 goes to the handler: gone on from, the
    // row is not set. A dam without a birth date is served twice and
    // conceives: her empty age at each first service (rows 92, 93) and at
    // conception (rows 99, 100) goes to the handler too; gone on from, she
    // joins no median and falls in the band of 36 months or more.
    const qint32 a = oveja("A", d(1, 1, 2023));
    servicio(a, d(1, 1));
    const qint32 b = animal({"B", -1, QDate(), d(1, 1, 2023)});
    servicio(b, d(3, 1));
    servicio(b, d(3, 1));
    concepcion(b, d(3, 1));
    anio2024();
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbIgnore, 7);
    const TablaIndicadores t = porTiempo();
    QStringList avisos(6, QStringLiteral("94 ReproduccionPorTiempo"));
    avisos.insert(4, QStringLiteral("11 ReproduccionPorTiempo"));
    EXPECT_EQ(manejador.avisos, avisos);
    EXPECT_TRUE(manejador.dialogos.colasVacias());
    EXPECT_EQ(t.valor(91, 1), 3);
    EXPECT_EQ(t.valor(93, 1), 0);
    EXPECT_TRUE(t.celda(89, 1).isNull());
    EXPECT_EQ(t.valor(92, 1), 12);  // A's age alone
    EXPECT_EQ(t.valor(94, 1), 0);
    EXPECT_EQ(t.valor(96, 1), 0);
    EXPECT_EQ(t.valor(99, 1), 0);
    for (int fila = 130; fila <= 132; ++fila)
        EXPECT_EQ(t.valor(fila, 1), 0) << fila;
    EXPECT_EQ(t.valor(133, 1), 100);
    EXPECT_EQ(t.valor(128, 1), 2);  // her services still count per conception
}

// The value cells of a row of the page.
QStringList celdas(const QString& pagina, const QString& id, const QString& etiqueta = QStringLiteral("TD"))
{
    const qsizetype desde = pagina.indexOf(id);
    const qsizetype hasta = pagina.indexOf(QStringLiteral("</TR>"), desde);
    QStringList r;
    const QRegularExpression re(QStringLiteral("<%1[^>]*>([^<]*)</%1>").arg(etiqueta));
    auto it = re.globalMatch(pagina.mid(desde, hasta - desde));
    while (it.hasNext())
        r << it.next().captured(1);
    return r;
}

QString leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void dorado(const QString& nombre, const QString& pagina)
{
    EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/") + nombre, pagina));
}

TEST_F(ReproduccionTest, PaginaPorTiempo)
{
    cincoOvejas();
    anio2024();
    ASSERT_TRUE(CDatosFinca::Instancia().Guardar(QStringLiteral("txtNomFinca"), QStringLiteral("La Loma")));
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    ASSERT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 1, 2, ruta));
    const QString pagina = leer(ruta);
    dorado(QStringLiteral("ReproduccionPorTiempo.htm"), pagina);
    EXPECT_EQ(celdas(pagina, QStringLiteral("ID='Desde'"), QStringLiteral("TH")),
              (QStringList{QStringLiteral("&nbsp;"), QStringLiteral("ene-01-2024"), QStringLiteral("Meta")}));
    EXPECT_EQ(celdas(pagina, QStringLiteral("ID='Hasta'"), QStringLiteral("TH")),
              (QStringList{QStringLiteral("&nbsp;"), QStringLiteral("dic-31-2024"), QStringLiteral("Meta")}));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TH  width='32.5%'>ene-01-2024</TH>\r\n<TH  WIDTH='32.5%'>Meta</TH>")));
    const std::pair<const char*, const char*> filas[] = {
        {"'Fila1'", "144.8"}, {"'Fila7'", "21"}, {"'Fila8'", "100"}, {"'Fila40'", "1.5"}, {"'Fila49'", "20"}};
    for (const auto& [id, texto] : filas)
        EXPECT_EQ(celdas(pagina, QString::fromLatin1(id)).mid(1), QStringList{QString::fromLatin1(texto)}) << id;
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD class='Elem'>&nbsp;&nbsp;% Hembras gestantes</TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("id='ConcepcionDiasPosparto1'><img src='res/Grafico.jpg'")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("id='Fila62'")));
}

TEST_F(ReproduccionTest, PaginaPorParto)
{
    cincoOvejas();
    porPartos();
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    ASSERT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 7, 2, ruta));
    const QString pagina = leer(ruta);
    dorado(QStringLiteral("ReproduccionPorParto.htm"), pagina);
    EXPECT_EQ(celdas(pagina, QStringLiteral("ID='Desde'"), QStringLiteral("TH")),
              (QStringList{QStringLiteral("&nbsp;"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TH  width='10.8333333333333%'>1</TH>")));
    EXPECT_EQ(celdas(pagina, QStringLiteral("'Fila26'")).mid(1).join(QStringLiteral(" | ")), QStringLiteral("0 | 1 | 1"));
    EXPECT_EQ(celdas(pagina, QStringLiteral("'Fila33'")).mid(1).join(QStringLiteral(" | ")), QStringLiteral("0 | 33.3 | 0"));
    EXPECT_EQ(celdas(pagina, QStringLiteral("'Fila57'")).mid(1).join(QStringLiteral(" | ")), QStringLiteral("33.3 | 0 | 0"));
    EXPECT_TRUE(pagina.contains(QStringLiteral("id='ConcepcionEdadNovillas3'")));
}

TEST_F(ReproduccionTest, CuerpoConNulosYDoceColumnas)
{
    // A cell nothing wrote prints empty; twelve columns, a width of 65/15.
    TablaIndicadores t(89, 150, 12);
    t.fijar(89, 12, 0.5);
    estado().PartoDesde = 1;
    const QStringList l = informes::escrito([&](QStringList& p) { ReproduccionPorParto::Pagina(t, estado(), p); });
    const QString pagina = l.join(QStringLiteral("\n"));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TH  width='4.33333333333333%'>12</TH>")));
    const QStringList fila1 = celdas(pagina, QStringLiteral("'Fila1'"));
    ASSERT_EQ(fila1.size(), 13);
    EXPECT_EQ(fila1[1], QString());
    EXPECT_EQ(fila1[12], QStringLiteral("50"));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD></TD>")));
    EXPECT_EQ(l.count(QStringLiteral("<TD>&nbsp;</TD>")), 12 * 10);  // ten section rows
}

// Crossed bounds can leave a count of -3: the width divides by zero for the
// page's trap; gone on from, the page keeps its labels and no column. A
// count of -2 divides by one and asks nothing.
TEST_F(ReproduccionTest, UnaCuentaDeMenosTresDivideElAnchoPorCero)
{
    cincoOvejas();
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    for (int columnas : {-3, -2}) {
        porPartos(4, columnas);
        informes::ManejadorEscuchado manejador;
        if (columnas == -3)
            manejador.responder(Dialogos::vbIgnore);
        QFile::remove(ruta);
        ASSERT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 7, 2, ruta)) << columnas;
        EXPECT_EQ(manejador.avisos, columnas == -3 ? QStringList{QStringLiteral("11 ImprimirReproduccionPorParto")}
                                                   : QStringList())
            << columnas;
        EXPECT_TRUE(manejador.dialogos.colasVacias()) << columnas;
        const QString pagina = leer(ruta);
        EXPECT_EQ(celdas(pagina, QStringLiteral("ID='Desde'"), QStringLiteral("TH")), QStringList{QStringLiteral("&nbsp;")});
        EXPECT_EQ(celdas(pagina, QStringLiteral("'Fila1'")).size(), 1) << columnas;
    }
}

// A farm file that lost a view the reports read: each run asks once, under
// the by-time run's name, and the box's own answer goes on past that read
// alone: both pages have their table, with no stillbirths.
TEST_F(ReproduccionTest, UnFalloSeAvisaConElNombreDelInformeYSeSigueSinEsaLectura)
{
    cincoOvejas();
    sql(QStringLiteral("DROP VIEW vw_Mortinatos"));
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    QStringList procedimientos;
    ControlErrores::setObservador([&](long, const QString& p, const QString&) { procedimientos << p; });
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    porPartos();
    EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 7, 2, ruta));
    const QString porParto = leer(ruta);
    anio2024();
    EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 1, 2, ruta));
    const QString porTiempo = leer(ruta);
    ControlErrores::setObservador(nullptr);
    // The report by calving number reports under the by-time run's name too.
    EXPECT_EQ(procedimientos.count(QStringLiteral("ReproduccionPorTiempo")), 2) << procedimientos.join(u',').toStdString();
    EXPECT_FALSE(procedimientos.contains(QStringLiteral("ReproduccionPorParto")));
    EXPECT_EQ(dialogos.mensajes().size(), 2u);  // one box a run
    EXPECT_TRUE(porParto.contains(QStringLiteral("<H2>Reproducción por parto</H2>")));
    EXPECT_TRUE(porTiempo.contains(QStringLiteral("<H2>Reproducción por tiempo</H2>")));
    for (const QString& pagina : {porParto, porTiempo})
        EXPECT_FALSE(informes::esPaginaSinTabla(pagina));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Filtro WHERE Item = 'NumeroParto'")).toInt(), 0);
}

// Thirteen periods have no place in the twelve columns: the newest's dates
// and 61 row writes go to the run's own trap, then the page's dates and
// cells of it to the page's; gone on past, the page holds the twelve older
// ones; left, the page has its header and no table.
TEST_F(ReproduccionTest, TrecePeriodosVanAlManejadorYDejanLosDoceAnteriores)
{
    cincoOvejas();
    periodo(d(12, 31), 13);
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbIgnore, 2 + 4 + 61);  // the row writes pass in silence
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 1, 2, ruta));
    EXPECT_TRUE(manejador.dialogos.colasVacias());
    EXPECT_EQ(manejador.avisos.size(), 2 + 61 + 4 + 61);
    EXPECT_EQ(manejador.avisos.value(0), QStringLiteral("9 ReproduccionPorTiempo"));
    EXPECT_EQ(manejador.avisos.count(QStringLiteral("9 ImprimirReproduccionPorTiempo")), 4);
    EXPECT_EQ(manejador.avisos.count(QStringLiteral("3265 ImprimirReproduccionPorTiempo")), 61);
    const QString pagina = leer(ruta);
    EXPECT_TRUE(pagina.contains(QStringLiteral("dic-01-2023")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("nov-30-2024")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("dic-31-2024")));

    manejador.avisos.clear();
    manejador.responder(Dialogos::vbAbort);
    EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 1, 2, ruta));
    EXPECT_EQ(manejador.avisos, QStringList{QStringLiteral("9 ReproduccionPorTiempo")});
    EXPECT_TRUE(informes::esPaginaSinTabla(leer(ruta)));
}

// A period past the twelfth column is still worked out: a failure of its
// own data (a dam without a birth date served and conceiving in it) is
// asked as that period alone asks it, after its two dates.
TEST_F(ReproduccionTest, ElPeriodoTreceAunPreguntaLosFallosDeSusDatos)
{
    const qint32 b = animal({"B", -1, QDate(), d(1, 1, 2023)});
    servicio(b, d(12, 1));
    servicio(b, d(12, 1));
    concepcion(b, d(12, 1));
    const auto preguntas = [&](int periodos) {
        periodo(d(12, 31), periodos);
        informes::ManejadorEscuchado manejador;
        manejador.responder(Dialogos::vbIgnore, 200);
        porTiempo();
        QStringList vistas;
        for (const QString& a : manejador.avisos)
            if (!a.startsWith(QStringLiteral("3061 ")))  // the row writes pass in silence
                vistas << a;
        return vistas;
    };
    const QStringList solo = preguntas(1);
    ASSERT_FALSE(solo.isEmpty());
    EXPECT_EQ(preguntas(13), QStringList({QStringLiteral("9 ReproduccionPorTiempo"),
                                          QStringLiteral("9 ReproduccionPorTiempo")}) + solo);
}

// A source of the run that cannot be read, or the store of its table, is
// asked alone under the run's name at step 0 (by calving number too) and
// the answer acts on it: tried again once it is back, the run is the clean
// one; gone on past (at once or after a retry that fails again), the
// columns are computed as if it had no rows, stored and written; left, the
// page has no table and the stored figures stay as they were.
TEST_F(ReproduccionTest, UnaFuenteQueNoSeLeeSePideSolaYLaRespuestaObraSobreElla)
{
    cincoOvejas();
    // By time over two periods of six months; by calving numbers 1 and 2.
    const struct {
        const char* nombre;
        int tipo;
        std::function<void()> preparar;
    } informes[] = {
        {"por tiempo", 1, [] { periodo(d(12, 31), 2, QStringLiteral("m"), 6); }},
        {"por parto", 7, [&] { porPartos(1, 2); }},
    };
    for (const auto& informe : informes) {
        informe.preparar();
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        struct Corrida {
            QString pagina;
            std::vector<double> guardado;  // columns 1 and 2, rows 89 to 150
        };
        // The run after `antes`, on stored figures of -7.
        const auto correr = [&](const std::function<void()>& antes = {}) {
            sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = -7, \"2\" = -7 WHERE \"Número\" BETWEEN 89 AND 150"));
            if (antes)
                antes();
            EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), informe.tipo, 2, ruta));
            Corrida r{leer(ruta), {}};
            for (int col = 1; col <= 2; ++col)
                for (int fila = 89; fila <= 150; ++fila)
                    r.guardado.push_back(
                        uno(QStringLiteral("SELECT \"%1\" FROM InformePorTiempo WHERE \"Número\" = ?").arg(col), {fila})
                            .toDouble());
            return r;
        };
        const Corrida limpia = correr();
        ASSERT_FALSE(informes::esPaginaSinTabla(limpia.pagina));
        const std::vector<double> sinGuardar(limpia.guardado.size(), -7);

        const QString vista =
            uno(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'vw_NumCriasParto'")).toString();
        struct Caso {
            const char* fuente;
            std::function<void()> quitar, reponer;  // the failure and its end
            std::function<void()> vaciar, llenar;   // the source with no rows, and back
        };
        const std::vector<Caso> casos{
            {"CaloresServicios",
             [&] { sql(QStringLiteral("ALTER TABLE CaloresServicios RENAME TO Guardada")); },
             [&] { sql(QStringLiteral("ALTER TABLE Guardada RENAME TO CaloresServicios")); },
             [&] {
                 sql(QStringLiteral("ALTER TABLE CaloresServicios RENAME TO Guardada"));
                 sql(QStringLiteral("CREATE VIEW CaloresServicios AS SELECT * FROM Guardada WHERE 0"));
             },
             [&] {
                 sql(QStringLiteral("DROP VIEW CaloresServicios"));
                 sql(QStringLiteral("ALTER TABLE Guardada RENAME TO CaloresServicios"));
             }},
            {"vw_NumCriasParto", [&] { sql(QStringLiteral("DROP VIEW vw_NumCriasParto")); }, [&] { sql(vista); },
             [&] {
                 sql(QStringLiteral("CREATE TABLE Guardada AS SELECT * FROM vw_NumCriasParto WHERE 0"));
                 sql(QStringLiteral("DROP VIEW vw_NumCriasParto"));
                 sql(QStringLiteral("CREATE VIEW vw_NumCriasParto AS SELECT * FROM Guardada"));
             },
             [&] {
                 sql(QStringLiteral("DROP VIEW vw_NumCriasParto"));
                 sql(QStringLiteral("DROP TABLE Guardada"));
                 sql(vista);
             }},
            // The store: the page is still written from the table computed.
            {"InformePorTiempo",
             [&] {
                 sql(QStringLiteral("CREATE TRIGGER Rechazo BEFORE UPDATE ON InformePorTiempo "
                                    "BEGIN SELECT RAISE(ABORT, 'rechazada'); END"));
             },
             [&] { sql(QStringLiteral("DROP TRIGGER Rechazo")); }, nullptr, nullptr},
        };
        for (const Caso& c : casos) {
            Corrida sin;
            if (c.vaciar) {
                c.vaciar();
                sin = correr();
                c.llenar();
                // The source counts in the figures.
                EXPECT_NE(sin.pagina, limpia.pagina) << informe.nombre << ", " << c.fuente;
            } else {
                sin = {limpia.pagina, sinGuardar};
            }
            informes::CadaRespuesta(informe.nombre + std::string(", ") + c.fuente, QStringLiteral("ReproduccionPorTiempo"),
                                    std::string(c.fuente) == "InformePorTiempo", c.quitar, c.reponer, correr, limpia,
                                    sin, sinGuardar);
        }
    }
}

// By calving number, more than twelve columns are refused with the period
// dialog's box before anything runs: no handler, no page, no window; an
// older page stays as it was.
TEST_F(ReproduccionTest, TreceColumnasPorPartoSeRechazanConSuCajaSinPagina)
{
    cincoOvejas();
    porPartos(1, 13);
    informes::ManejadorEscuchado manejador;
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    EXPECT_FALSE(basInformes::GenerarReporte(finca->conexion(), estado(), 7, 2, ruta));
    EXPECT_EQ(manejador.dialogos.textosMostrados(), QStringList{ColumnasPorParto::kSinRango});
    EXPECT_TRUE(manejador.avisos.isEmpty()) << manejador.avisos.join(u',').toStdString();
    EXPECT_EQ(leer(ruta), QStringLiteral("anterior"));
}

// The period's reads go over the date index: they must take the rows the
// former test on every stored form did, "date(Fecha) BETWEEN" over the whole
// table, for weighings and for a view over the treatments alike.
TEST_F(ReproduccionTest, LosPesajesDeUnDiaSeSumanEnElOrdenDelMotor)
{
    // N1's first service (11 January) averages her weighings of 15 days
    // around it. Three more on the 12th whose float sum depends on their
    // order: the engine's is by date text (the one with a time after the
    // plain ones), weight, then row, which neither the row order nor the
    // weight alone gives. The order put in memory must be the engine's, and
    // a read with a key of another kind (a text animal) is sorted by the
    // engine itself: the same figure.
    cincoOvejas();
    anio2024();
    const qint32 n1 = uno(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'N1'")).toInt();
    const double grande = 9007199254740992.0;  // 2^53: adding 1 to it is lost
    sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2024-01-12 08:00:00', ?), "
                       "(?, '2024-01-12', ?), (?, '2024-01-12', 1)"),
        {n1, -grande, n1, grande, n1});
    // 40, then 1, 2^53 and -2^53 of the 12th, then 42.
    const double esperado = (((((40.0 + 1.0) + grande) - grande) + 42.0)) / 5.0;
    EXPECT_EQ(porTiempo().valor(90, 1), esperado);
    sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES ('sin numero', '2024-03-01', 50)"));
    EXPECT_EQ(porTiempo().valor(90, 1), esperado);
}

TEST_F(ReproduccionTest, LaLecturaPorElIndiceTomaLoQueTomabaDateEntre)
{
    const QVariantList formas{
        u"2024-01-01"_s, u"2023-12-31"_s, u"2024-12-31"_s, u"2025-01-01"_s, u"2024-06-15 10:30:00"_s,
        u"2024-06-15T10:30"_s, u"2024-06-15 10:30:00.250"_s,
        // A time zone or hour 24 carries the text to the day beside it; a day
        // past the month's end is read as it stands or carried on.
        u"2023-12-31 23:00-05:00"_s, u"2024-01-01 01:00+05:00"_s, u"2024-12-31 23:00-05:00"_s,
        u"2023-12-31 24:00"_s, u"2024-12-31 24:00:00"_s, u"2024-02-30"_s, u"2023-12-31Z"_s, u"9999-12-31"_s,
        // Texts date() does not read, and texts it reads that are no ISO day.
        u" 2024-06-15"_s, u"2024-6-15"_s, u"15/06/2024"_s, u"2024-06-15 hoy"_s, u"10:00"_s, u"24:00"_s,
        u"23:30-05:00"_s, u"now"_s, u"NOW"_s, u"-2024-06-15"_s, u"Z"_s,
        // Numbers are julian days to date(): 2024-06-15 at midnight and at
        // noon, a serial day, out of range.
        2460476.5, 2460477, 45458, 0, -1, 1e7, 9.1e6,
        QByteArray("2024-06-15"), QVariant()};
    for (int i = 0; i < formas.size(); ++i) {
        sql(u"INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, 30)"_s, {1000 + i, formas[i]});
        sql(u"INSERT INTO Curativa (IDAnimal, Fecha, IDDiagnostico) VALUES (?, ?, 21)"_s, {1000 + i, formas[i]});
    }
    const QDate hoy = uno(u"SELECT date('now')"_s).toDate();
    const std::vector<std::pair<QDate, QDate>> periodos{
        {d(1, 1), d(12, 31)}, {d(6, 15), d(6, 15)}, {d(1, 2), d(12, 30)}, {d(12, 31, 1999), d(1, 2, 2000)},
        {d(1, 1, 2000), d(1, 1, 2000)}, {hoy.addDays(-2), hoy.addDays(2)}, {d(1, 1, 1000), d(12, 31, 9999)},
        {d(12, 25, 9999), d(12, 31, 9999)}};
    for (const QString& tabla : {u"Pesajes"_s, u"vw_Mortinatos"_s})
        for (const auto& [desde, hasta] : periodos) {
            const auto ids = [&](const QString& donde, const QVariantList& p) {
                return uno(u"SELECT group_concat(IDAnimal) FROM (SELECT IDAnimal FROM %1 WHERE %2 ORDER BY IDAnimal)"_s
                               .arg(tabla, donde),
                           p)
                    .toString();
            };
            const QString antes = ids(u"date(Fecha) BETWEEN ? AND ?"_s,
                                      {desde.toString(Qt::ISODate), hasta.toString(Qt::ISODate)});
            const LecturaInforme::DiasEntre dias = LecturaInforme::DiaEntre(u"Fecha"_s, desde, hasta);
            EXPECT_FALSE(antes.isEmpty()) << tabla.toStdString() << " " << desde.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(ids(dias.sql, dias.valores), antes)
                << tabla.toStdString() << " " << desde.toString(Qt::ISODate).toStdString() << " "
                << hasta.toString(Qt::ISODate).toStdString();
        }
}

// From the criteria wizard with no "Datos Partos" since the program
// started: no column, the page with its labels, no cell written.
TEST_F(ReproduccionTest, DesdeElAsistenteSinNumerosDePartoLaPaginaSaleSinColumnas)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 5 WHERE \"Número\" = 114"));
    // The dialog's calving-number criterion does not outlive the run: left
    // in the filter it would narrow every later report.
    criterio(QStringLiteral("Poblacion"), QStringLiteral("NumeroParto"), QStringLiteral("=1"), 2);
    estado().PartoDesde = 0;
    estado().NumeroPeriodos = 0;
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 3, 2, ruta));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Filtro WHERE Item = 'NumeroParto'")).toInt(), 0);
    EXPECT_TRUE(dialogos.textosMostrados().isEmpty());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("<H2>Reproducción por parto</H2>")));
    EXPECT_EQ(uno(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" = 114")).toInt(), 5);
}

}  // namespace
