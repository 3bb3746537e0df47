// The heat-service-conception report by time: the day counters on one
// animal's history, a March whose 62 rows are worked out by hand (table,
// stored cells and golden page), the collar rows and their selection, and
// the page's frame for one, three and twelve periods.

#include "FincaInformes.h"

#include "GeneradorFinca.h"
#include "core/AppPaths.h"

#include "core/ControlErrores.h"
#include "core/ControlErroresPaso.h"
#include "core/DialogService.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/CelosPorTiempo.h"
#include "reports/ContadoresReproduccion.h"
#include "reports/basInformes.h"
#include "support/PaginaDorada.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

#include <map>
#include <vector>

namespace {

using informes::Animal;
using ContadoresDias::HistoriaReproductiva;

QDate d(int mes, int dia, int anio = 2024) { return QDate(anio, mes, dia); }

// ---- Counters --------------------------------------------------------------

TEST(ContadoresReproduccion, DiasDeUnMachoEnElPeriodo)
{
    const QDate i = d(3, 1), f = d(3, 31);
    struct Caso {
        QDate entrada, salida;
        qint64 dias;
    } casos[] = {
        {QDate(2023, 1, 1), d(3, 10), 10},  // left during it: to the exit day included
        {QDate(2023, 1, 1), d(2, 29), 0},   // left the day before
        {d(3, 31), {}, 1},                  // came on the last day
        {d(4, 1), {}, 0},                   // came after it
        {{}, {}, 31},                       // no dates: the whole period
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ContadoresDias::NumeroDiasToro(i, f, c.entrada, c.salida), c.dias) << c.entrada.toString().toStdString();
}

TEST(ContadoresReproduccion, DiasVaciosDeUnaBorrega)
{
    const QDate i = d(3, 1), f = d(3, 31);
    HistoriaReproductiva sola;
    HistoriaReproductiva conCheque;             // check on 20 Apr of 30 days: conceived 21 Mar
    conCheque.concepciones = {d(3, 21)};
    HistoriaReproductiva parida;                // lambing 1 on 25 Mar
    parida.partos = parida.partosNumerados = {d(3, 25)};
    HistoriaReproductiva cubierta;              // conceived before the period
    cubierta.concepciones = {d(2, 20)};
    HistoriaReproductiva dosConcepciones;       // the earliest in the window ends it
    dosConcepciones.concepciones = {d(3, 15), d(3, 25)};
    HistoriaReproductiva soloCero;              // a calving numbered 0 is no lambing here
    soloCero.partos = {d(3, 5)};
    const QDate madurez = d(3, 10);
    EXPECT_EQ(ContadoresDias::NumeroDiasNovillaVacia(i, f, {}, {}, madurez, sola), 22);
    EXPECT_EQ(ContadoresDias::NumeroDiasNovillaVacia(i, f, {}, {}, d(4, 1), sola), 0);
    EXPECT_EQ(ContadoresDias::NumeroDiasNovillaVacia(i, f, {}, {}, d(3, 31), sola), 1);  // mature on the last day
    EXPECT_EQ(ContadoresDias::NumeroDiasNovillaVacia(i, f, {}, {}, madurez, conCheque), 12);
    EXPECT_EQ(ContadoresDias::NumeroDiasNovillaVacia(i, f, {}, {}, madurez, parida), 0);
    EXPECT_EQ(ContadoresDias::NumeroDiasNovillaVacia(i, f, {}, {}, madurez, cubierta), 0);
    EXPECT_EQ(ContadoresDias::NumeroDiasNovillaVacia(i, f, {}, {}, madurez, dosConcepciones), 6);
    EXPECT_EQ(ContadoresDias::NumeroDiasNovillaVacia(i, f, {}, {}, madurez, soloCero), 22);
    EXPECT_EQ(ContadoresDias::NumeroDiasNovillaVacia(i, f, {}, d(3, 20), madurez, sola), 11);  // left on the 20th
    EXPECT_EQ(ContadoresDias::NumeroDiasNovillaVacia(i, f, {}, {}, QDate(), sola), 0);          // no birth date
}

TEST(ContadoresReproduccion, DiasVaciosDeUnaOveja)
{
    const QDate i = d(3, 1), f = d(3, 31);
    HistoriaReproductiva concibe;     // lambed 15 Jan, check 30 Apr of 40 days: conceived 21 Mar
    concibe.partos = {d(1, 15)};
    concibe.concepciones = {d(3, 21)};
    HistoriaReproductiva prenada;     // lambed 15 Jan, check 25 Mar of 34 days: conceived 20 Feb
    prenada.partos = {d(1, 15)};
    prenada.concepciones = {d(2, 20)};
    HistoriaReproductiva pareDentro;  // lambed 10 Mar
    pareDentro.partos = {d(3, 10)};
    HistoriaReproductiva vuelvePare;  // lambed long ago and again on 11 Mar, an old conception before
    vuelvePare.partos = {QDate(2021, 1, 1), d(3, 11)};
    vuelvePare.concepciones = {QDate(2023, 10, 1)};
    EXPECT_EQ(ContadoresDias::NumeroDiasVacaVacia(i, f, {}, {}, concibe), 21);
    EXPECT_EQ(ContadoresDias::NumeroDiasVacaVacia(i, f, {}, {}, prenada), 0);
    EXPECT_EQ(ContadoresDias::NumeroDiasVacaVacia(i, f, {}, {}, pareDentro), 22);
    EXPECT_EQ(ContadoresDias::NumeroDiasVacaVacia(i, f, {}, {}, HistoriaReproductiva{}), 0);
    EXPECT_EQ(ContadoresDias::NumeroDiasVacaVacia(i, f, {}, {}, vuelvePare), 21);
    EXPECT_EQ(ContadoresDias::NumeroDiasVacaVacia(i, f, d(3, 5), {}, concibe), 17);  // bought on the 5th

    // The checks looked up step by step: nothing found (gone on past a
    // failed read) leaves the step's test to fail, none (left) gives 0.
    std::vector<int> pasos;
    const std::vector<QDate> ninguna, el20{d(3, 20)};
    auto leer = [&pasos](const std::vector<QDate>* r) {
        return [&pasos, r](int paso) {
            pasos.push_back(paso);
            return r;
        };
    };
    EXPECT_EQ(ContadoresDias::NumeroDiasVacaVacia(i, f, {}, {}, pareDentro, leer(&el20)), 11);
    EXPECT_EQ(ContadoresDias::NumeroDiasVacaVacia(i, f, {}, {}, pareDentro, leer(nullptr)), 0);
    EXPECT_EQ(pasos, (std::vector<int>{4, 4}));
    pasos.clear();
    EXPECT_EQ(ContadoresDias::NumeroDiasVacaVacia(i, f, {}, {}, prenada, leer(&ninguna)), 31);
    EXPECT_EQ(ContadoresDias::NumeroDiasVacaVacia(i, f, {}, {}, vuelvePare, leer(&ninguna)), 21);
    EXPECT_EQ(pasos, (std::vector<int>{3, 3, 3}));
}

class ContadoresEnLaFinca : public informes::FincaInformes {};

TEST_F(ContadoresEnLaFinca, PorNumeroDeAnimalLeenSuHistoria)
{
    const qint32 id = animal({"Oveja", -1, QDate(2021, 1, 1)});
    parto(id, 1, d(1, 15));
    sql(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, 40), (?, ?, 20)"),
        {id, d(4, 30), id, d(3, 30)});  // conceived 21 Mar; the 20-day check is none
    for (const QVariant& f : {QVariant(d(3, 1)), QVariant(d(3, 15)), QVariant(QDateTime(d(3, 31), QTime(18, 0))),
                              QVariant(d(4, 1))})
        sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, ?, 0)"), {id, f});
    db::Connection& c = *finca->conexion();
    EXPECT_EQ(ContadoresDias::NumeroCaloresPeriodoAnimal(c, id, d(3, 1), d(3, 31)), 3);
    EXPECT_EQ(ContadoresDias::NumeroDiasVacaVacia(c, id, d(3, 1), d(3, 31), {}, {}), 21);
    EXPECT_EQ(ContadoresDias::NumeroDiasNovillaVacia(c, id, d(3, 1), d(3, 31), {}, {}, d(3, 10)), 0);  // she has lambed
    EXPECT_EQ(ContadoresDias::FechaMadurez(QDate(2023, 1, 15), ContadoresDias::MaximaCrecimientoII(c)),
              QDate(2023, 1, 15).addDays(364));  // Int(12 × 30.416)
}

// ---- The March of the report -----------------------------------------------

class CelosPorTiempoTest : public informes::FincaInformes {
protected:
    qint32 T1 = 0, T2 = 0, B1 = 0, B2 = 0, V1 = 0, V2 = 0, V3 = 0;

    void calor(qint32 id, const QDate& f, bool servicio = false)
    {
        sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, ?, ?)"),
            {id, f, servicio ? -1 : 0});
    }
    void palpacion(qint32 id, const QDate& f, int dias)
    {
        sql(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, ?)"), {id, f, dias});
    }
    void collar(const QString& tx, const QDateTime& cuando, qint32 hembra, qint32 toro, const QVariant& bateria,
                const QVariant& senal, const QVariant& lector)
    {
        sql(QStringLiteral("INSERT INTO GraviloCelos (FechaHora, IDHembra, IDToro, TransmisorImei, TransmisorBateria, "
                           "TransmisorSenal, LectorBateria) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {cuando, hembra, toro, tx, bateria, senal, lector});
    }

    void SetUp() override
    {
        FincaInformes::SetUp();
        const QVariant H = -1, M = 0;
        T1 = animal({"T1", M, QDate(2020, 1, 1), {}, {}, -1});
        T2 = animal({"T2", M, QDate(2022, 1, 1), d(3, 17), {}, -1});
        animal({"Cordero", M, QDate(2023, 10, 1)});  // a male that is no sire
        B1 = animal({"B1", H, QDate(2023, 1, 15)});
        calor(B1, d(3, 15));
        calor(B1, d(3, 16), true);
        palpacion(B1, d(4, 30), 45);
        B2 = animal({"B2", H, QDate(2023, 6, 1)});
        calor(B2, d(3, 10));
        V1 = animal({"V1", H, QDate(2022, 1, 1)});
        parto(V1, 1, QDate(2023, 12, 1));
        calor(V1, d(3, 5));
        calor(V1, d(3, 6), true);
        palpacion(V1, d(5, 5), 60);
        V2 = animal({"V2", H, QDate(2019, 1, 1)});
        parto(V2, 1, QDate(2021, 1, 1));
        parto(V2, 2, d(3, 11));
        calor(V2, d(3, 29));
        V3 = animal({"V3", H, QDate(2021, 6, 1)});
        parto(V3, 1, QDate(2023, 6, 1));
        calor(V3, QDate(2023, 12, 20), true);
        palpacion(V3, d(2, 3), 45);

        const QString A = QStringLiteral("TX-A"), B = QStringLiteral("TX-B");
        collar(A, QDateTime(d(3, 5), QTime(6, 59, 59)), V1, T1, "80", "60", "90");
        collar(A, QDateTime(d(3, 15), QTime(7, 0)), B1, T1, "70", "50", "88");
        collar(A, QDateTime(d(3, 29), QTime(23, 30)), V2, T1, "60", "40", "86");
        collar(B, QDateTime(d(3, 20), QTime(0, 0)), V2, T2, "91", "71", "85");
        collar(A, QDateTime(d(4, 1), QTime(10, 0)), V1, T1, "99", "99", "99");  // outside
        periodo(d(3, 31), 1);
    }

    // The cells of the month that are not 0.
    static const std::map<int, double>& esperado()
    {
        static const std::map<int, double> m{
            {91, 2},    {92, 75},     {93, 55},  {94, 87},     {95, 1},   {96, 1},   {97, 0},
            {98, 3},    {99, 0},      {100, 4},  {101, 1},     {102, 2},  {103, 0.5}, {104, 4},
            {105, 1},   {106, 2},     {107, 262.5}, {108, 3},  {109, 233.33}, {110, 5}, {111, 244.19},
            {112, 1},   {118, 1},     {119, 1},  {135, 1},     {136, 1},  {137, 50},  {138, 1},
            {139, 33},  {140, 2},     {141, 40}, {142, 1},     {143, 50}, {144, 100}, {145, 262.5},
            {146, 1},   {147, 33.3333333333333}, {148, 100},   {149, 233.333333333333},
            {150, 2},   {151, 100},   {152, 244.186046511628},
        };
        return m;
    }
    static double celda(int fila)
    {
        const auto it = esperado().find(fila);
        return it == esperado().end() ? 0.0 : it->second;
    }
};

TEST_F(CelosPorTiempoTest, LasSesentaYDosFilasDeMarzo)
{
    const TablaIndicadores t = CelosPorTiempo::Calcular(finca->conexion(), estado());
    ASSERT_EQ(t.columnas(), 1);
    for (int fila = 91; fila <= 152; ++fila)
        EXPECT_DOUBLE_EQ(t.valor(fila, 1), celda(fila)) << "fila " << fila;
    EXPECT_EQ(estado().FechasDesde[1], d(3, 1));
    EXPECT_EQ(estado().FechasHasta[1], d(3, 31));
    EXPECT_FALSE(estado().SeleccionDinamica);
}

TEST_F(CelosPorTiempoTest, LaPaginaEsLaEsperadaYLaTablaQuedaGuardada)
{
    sql(QStringLiteral("UPDATE InformePorTiempo SET \"2\" = 77 WHERE \"Número\" BETWEEN 91 AND 152"));
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    ASSERT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 1, 5, ruta));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/CelosPorTiempo.htm"), pagina));

    // Page rows by number: the text of the one value cell.
    auto valor = [&](int k) {
        const int desde = pagina.indexOf(QStringLiteral("id='Fila%1'").arg(k));
        const int hasta = pagina.indexOf(QStringLiteral("</TR>"), desde);
        static const QRegularExpression td(QStringLiteral("<TD>([^<]*)</TD>"));
        return td.match(pagina.mid(desde, hasta - desde)).captured(1);
    };
    const std::pair<int, const char*> celdas[] = {{5, "1"},      {8, "3"},  {17, "262.5"}, {19, "233.3"},
                                                  {21, "244.2"}, {22, "1"}, {62, "244.2"}, {23, "0"}};
    for (const auto& [k, texto] : celdas)
        EXPECT_EQ(valor(k), QString::fromUtf8(texto)) << "Fila" << k;

    for (int fila = 91; fila <= 152; ++fila)
        EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" = ?"), {fila}).toDouble(),
                         celda(fila))
            << fila;
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM InformePorTiempo WHERE \"Número\" BETWEEN 91 AND 152 AND \"2\" = 77"))
                  .toInt(),
              62);
}

// ---- Collars ------------------------------------------------------------------

TEST_F(CelosPorTiempoTest, HorasDelDiaYPromediosDeLosNiveles)
{
    sql(QStringLiteral("DELETE FROM GraviloCelos"));
    // Two events at the day's edges; levels 45 and 46 average 45.5, 46 and 47
    // average 46.5: both written 46. A level that is no number is left out.
    collar(QStringLiteral("TX-A"), QDateTime(d(3, 2), QTime(0, 0)), V1, T1, "45", "46", "sin dato");
    collar(QStringLiteral("TX-A"), QDateTime(d(3, 31), QTime(23, 59, 59)), V1, T1, " 46 ", "47", "30");
    const TablaIndicadores t = CelosPorTiempo::Calcular(finca->conexion(), estado());
    EXPECT_EQ(t.valor(91, 1), 1);
    EXPECT_EQ(t.valor(92, 1), 46);
    EXPECT_EQ(t.valor(93, 1), 46);
    EXPECT_EQ(t.valor(94, 1), 30);
    EXPECT_EQ(t.valor(112, 1), 1);
    EXPECT_EQ(t.valor(135, 1), 1);
    for (int fila = 113; fila <= 134; ++fila)
        EXPECT_EQ(t.valor(fila, 1), 0) << fila;
}

TEST_F(CelosPorTiempoTest, UnPeriodoSinEventosDeCollar)
{
    periodo(d(2, 29), 1);
    const TablaIndicadores t = CelosPorTiempo::Calcular(finca->conexion(), estado());
    for (int fila : {91, 92, 93, 94, 102, 103})
        EXPECT_EQ(t.valor(fila, 1), 0) << fila;
    for (int fila = 112; fila <= 135; ++fila)
        EXPECT_EQ(t.valor(fila, 1), 0) << fila;
    EXPECT_EQ(t.valor(95, 1), 1);  // T1 all February
    EXPECT_GT(t.valor(104, 1), 0);
}

TEST_F(CelosPorTiempoTest, UnEventoCuentaSiSuMachoEstaEnLaSeleccion)
{
    // Males only: no female is selected, yet T1's and T2's events count.
    criterio(QStringLiteral("Poblacion"), QStringLiteral("Sexo"), QStringLiteral("Machos"));
    const TablaIndicadores t = CelosPorTiempo::Calcular(finca->conexion(), estado());
    EXPECT_EQ(t.valor(91, 1), 2);
    EXPECT_EQ(t.valor(92, 1), 75);
    EXPECT_EQ(t.valor(100, 1), 0);
    EXPECT_EQ(t.valor(106, 1) + t.valor(108, 1) + t.valor(140, 1) + t.valor(150, 1), 0);
    EXPECT_EQ(t.valor(95, 1), 1);
}

TEST_F(CelosPorTiempoTest, UnGrupoLimitaAnimalesYEventosYCadaAnimalCuentaUnaVez)
{
    // V1 in the group twice in March (two windows), T2 from the 20th: the
    // events of V1 (TX-A, 5 Mar) and of T2 (TX-B, 20 Mar) count; V1's days
    // count once.
    const qint32 lote = grupo(QStringLiteral("Lote celos"));
    enGrupo(V1, lote, d(2, 1), d(3, 8));
    enGrupo(V1, lote, d(3, 9));
    enGrupo(T2, lote, d(3, 20));
    criterio(QStringLiteral("Poblacion"), QStringLiteral("Grupo"), QStringLiteral("Lote celos"));
    const TablaIndicadores t = CelosPorTiempo::Calcular(finca->conexion(), estado());
    EXPECT_EQ(t.valor(91, 1), 2);
    EXPECT_EQ(t.valor(92, 1), std::nearbyint((80 + 91) / 2.0));
    EXPECT_EQ(t.valor(118, 1), 1);
    EXPECT_EQ(t.valor(112, 1), 1);
    EXPECT_EQ(t.valor(119, 1) + t.valor(135, 1), 0);
    EXPECT_EQ(t.valor(98, 1), 1);   // V1's 31 days once, not twice
    EXPECT_EQ(t.valor(99, 1), 0);   // 6 open days
    EXPECT_EQ(t.valor(108, 1), 2);  // her heat and service
    EXPECT_EQ(t.valor(138, 1), 1);
    EXPECT_EQ(t.valor(146, 1), 1);
    EXPECT_EQ(t.valor(95, 1), 0);   // T2's 15 days: no sire on average
    EXPECT_EQ(t.valor(104, 1), 0);
}

// Reads of one table refused by the engine until the handler has heard
// `veces` failures (-1: all along); the handler answers from a queue.
struct LecturaNegada {
    LecturaNegada(db::Connection& c, const char* tabla, int veces, const std::vector<int>& respuestas)
        : m_c(c), m_tabla(tabla), m_veces(veces)
    {
        for (int r : respuestas)
            dialogos.encolarRespuesta(r);
        ControlErrores::setObservador([this](long, const QString&, const QString&) {
            if (m_veces > 0)
                --m_veces;
        });
        sqlite3_set_authorizer(m_c.handle(), &autorizar, this);
    }
    ~LecturaNegada()
    {
        sqlite3_set_authorizer(m_c.handle(), nullptr, nullptr);
        ControlErrores::setObservador(nullptr);
    }
    LecturaNegada(const LecturaNegada&) = delete;
    LecturaNegada& operator=(const LecturaNegada&) = delete;

    static int autorizar(void* p, int accion, const char* tabla, const char*, const char*, const char*)
    {
        const auto* self = static_cast<const LecturaNegada*>(p);
        return self->m_activa && self->m_veces != 0 && accion == SQLITE_READ && tabla &&
                       qstricmp(tabla, self->m_tabla) == 0
                   ? SQLITE_DENY
                   : SQLITE_OK;
    }

    // The refusal starts once a statement holding `texto` has run: a later
    // run of a statement kept prepared is prepared again, and refused.
    db::TraceScope desdeQueCorra(const QString& texto)
    {
        m_activa = false;
        return m_c.onStatementEnd([this, texto](const QString& sql, qint64, qint64) {
            if (m_activa || !sql.contains(texto))
                return;
            m_activa = true;
            sqlite3_set_authorizer(m_c.handle(), &autorizar, this);
        });
    }

    db::Connection& m_c;
    const char* m_tabla;
    int m_veces;
    bool m_activa = true;
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
};

// A check or heat table that cannot be read for the whole flock: each day
// counter asks under its own name and step, female by female in the
// report's order (maidens, then adults), until a read succeeds; the run's
// services and conceptions ask last. Retry reads again, go on runs the step
// on nothing found, leave gives the counter 0.
TEST_F(CelosPorTiempoTest, UnaLecturaFallidaSePideEnCadaContadorConSuPaso)
{
    const int R = Dialogos::vbRetry, O = Dialogos::vbIgnore, A = Dialogos::vbAbort;
    const QString nv = QStringLiteral("NumeroDiasNovillaVacia|5"), nv6 = QStringLiteral("NumeroDiasNovillaVacia|6"),
                  vv = QStringLiteral("NumeroDiasVacaVacia|3"), nc = QStringLiteral("NumeroCaloresPeriodoAnimal|1"),
                  corrida = QStringLiteral("ReproduccionPorTiempoTasaPrenez|0");
    struct Caso {
        const char* nombre;
        const char* tabla;
        int veces;
        std::vector<int> respuestas;
        QStringList pedidos;
        std::map<int, double> celdas;  // the March's cells that change
    } casos[] = {
        {"cheques, reintentar", "Palpaciones", 1, {R}, {nv}, {}},
        // B1 left at her first look-up: no open maiden days.
        {"cheques, anular", "Palpaciones", 1, {A}, {nv},
         {{101, 0}, {103, 0}, {105, 0}, {107, 0}, {111, 388.89}, {145, 0}, {152, 388.888888888889}}},
        // Nothing found all along: every female open from her window's start
        // (B1 31 days, V1 31, V2 21 from her lambing, V3 31), no conception.
        {"cheques, omitir siempre", "Palpaciones", -1, std::vector<int>(8, O),
         {nv, nv6, vv, vv, vv, vv, vv, corrida},
         {{97, 1}, {99, 2}, {101, 3}, {103, 1.5}, {105, 3}, {107, 135.48}, {109, 75.9}, {111, 92.11},
          {142, 0}, {143, 0}, {144, 0}, {145, 0}, {146, 0}, {147, 0}, {148, 0}, {149, 0}, {150, 0}, {151, 0},
          {152, 0}}},
        // B1's heats gone on past: none for the maidens; V1's read succeeds.
        {"celos, omitir", "CaloresServicios", 1, {O}, {nc},
         {{106, 0}, {107, 0}, {110, 3}, {111, 146.51}, {137, 0}, {141, 67}, {143, 0}, {145, 0},
          {152, 146.511627906977}}},
        {"celos, omitir siempre", "CaloresServicios", -1, std::vector<int>(5, O), {nc, nc, nc, nc, corrida},
         {{106, 0}, {107, 0}, {108, 0}, {109, 0}, {110, 0}, {111, 0}, {136, 0}, {137, 0}, {138, 0}, {139, 0},
          {140, 0}, {141, 0}, {143, 0}, {144, 0}, {145, 0}, {147, 0}, {148, 0}, {149, 0}, {151, 0}, {152, 0}}},
    };
    auto pedidos = [&](qint64 desde) {
        const QString l = uno(QStringLiteral("SELECT group_concat(p, ' ') FROM (SELECT Procedimiento || '|' || Paso AS p "
                                             "FROM RegistroErrores WHERE rowid > ? AND Objeto = 'basInformes' "
                                             "ORDER BY rowid)"),
                              {desde})
                              .toString();
        return l.isEmpty() ? QStringList() : l.split(u' ');
    };
    auto ultimo = [&] { return uno(QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM RegistroErrores")).toLongLong(); };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const qint64 desde = ultimo();
        const TablaIndicadores t = [&] {
            LecturaNegada negada(*finca->conexion(), caso.tabla, caso.veces, caso.respuestas);
            return CelosPorTiempo::Calcular(finca->conexion(), estado());
        }();
        EXPECT_EQ(pedidos(desde), caso.pedidos);
        for (int fila = 91; fila <= 152; ++fila) {
            const auto it = caso.celdas.find(fila);
            EXPECT_DOUBLE_EQ(t.valor(fila, 1), it == caso.celdas.end() ? celda(fila) : it->second) << "fila " << fila;
        }
    }

    // Left at the run's own services read: the run ends without its table.
    const qint64 desde = ultimo();
    {
        LecturaNegada negada(*finca->conexion(), "CaloresServicios", -1, {O, O, O, O, A});
        EXPECT_THROW(CelosPorTiempo::Calcular(finca->conexion(), estado()), db::Error);
    }
    EXPECT_EQ(pedidos(desde), (QStringList{nc, nc, nc, nc, corrida}));
}

// Every ask of the handler as "procedure|step", silent ones too.
struct PasosOidos {
    PasosOidos()
    {
        ControlErrores::setObservadorPaso([this](long numero, const QString& p, const QString&, int paso) {
            if (numero == ControlErrores::Err::Registro)
                return;
            pasos << QStringLiteral("%1|%2").arg(p).arg(paso);
            conNumero << QStringLiteral("%1 %2|%3").arg(numero).arg(p).arg(paso);
        });
    }
    ~PasosOidos() { ControlErrores::setObservadorPaso(nullptr); }
    PasosOidos(const PasosOidos&) = delete;
    PasosOidos& operator=(const PasosOidos&) = delete;
    QStringList pasos, conNumero;
};

// A source of the run that cannot be read, or the table's store refused,
// asks once under the run's trap at step 0 and obeys: retry runs that
// statement alone again (a category with no maximum, asked before it, is
// not asked again), going on computes, stores and writes the report
// without it, leaving ends the run with a page without its table.
TEST_F(CelosPorTiempoTest, UnaFuenteOElGuardadoQueFallaSePideSolaYSeObedece)
{
    const int R = Dialogos::vbRetry, O = Dialogos::vbIgnore, A = Dialogos::vbAbort;
    const QString edades = QStringLiteral("CargarEdadesCategorias|0"),
                  corrida = QStringLiteral("ReproduccionPorTiempoTasaPrenez|0");
    std::map<int, double> sinCollares{{91, 0}, {92, 0}, {93, 0}, {94, 0}, {102, 0}, {103, 0},
                                      {112, 0}, {118, 0}, {119, 0}, {135, 0}};
    enum Fin { Guardada, SinGuardar, SinTabla };
    struct Caso {
        const char* nombre;
        const char* tabla;
        int veces;  // asks heard before the table reads again (-1: never)
        std::vector<int> respuestas;
        QStringList pedidos;
        Fin fin;
        std::map<int, double> celdas;  // the March's cells that change
        const char* desde = nullptr;   // refused once a statement with this text ran
    } casos[] = {
        {"collar, reintentar", "GraviloCelos", 2, {O, R}, {edades, corrida}, Guardada, {}},
        {"collar, omitir", "GraviloCelos", -1, {O}, {corrida}, Guardada, sinCollares},
        {"collar, anular", "GraviloCelos", -1, {A}, {corrida}, SinTabla, {}},
        {"guardado, reintentar", "InformePorTiempo", 2, {O, R}, {edades, corrida}, Guardada, {}},
        {"guardado, omitir", "InformePorTiempo", -1, {O}, {corrida}, SinGuardar, {}},
        // The age limit, read first by the selection with the same statement.
        {"edad, reintentar", "Categorias", 2, {O, R}, {edades, corrida}, Guardada, {}, "Etiqueta"},
        // Without it B1 has no age for breeding: no maiden days nor heats.
        {"edad, omitir", "Categorias", -1, {O}, {corrida}, Guardada,
         {{96, 0}, {100, 3}, {101, 0}, {102, 1.5}, {103, 0}, {104, 3}, {105, 0}, {106, 0}, {107, 0}, {110, 3},
          {111, 233.33}, {137, 0}, {141, 67}, {143, 0}, {145, 0}, {152, 233.333333333333}},
         "Etiqueta"},
    };
    // The page's value cell of a row.
    auto valor = [](const QString& pagina, int k) {
        const int desde = pagina.indexOf(QStringLiteral("id='Fila%1'").arg(k));
        const int hasta = pagina.indexOf(QStringLiteral("</TR>"), desde);
        static const QRegularExpression td(QStringLiteral("<TD>([^<]*)</TD>"));
        return td.match(pagina.mid(desde, hasta - desde)).captured(1);
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 77 WHERE \"Número\" BETWEEN 91 AND 152"));
        const bool conEdades = caso.pedidos.front() == edades;
        const QVariant maxima = uno(QStringLiteral("SELECT Maxima FROM Categorias WHERE IDCategoria = 1"));
        if (conEdades)
            sql(QStringLiteral("UPDATE Categorias SET Maxima = NULL WHERE IDCategoria = 1"));
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        PasosOidos oidos;
        {
            LecturaNegada negada(*finca->conexion(), caso.tabla, caso.veces, caso.respuestas);
            const db::TraceScope traza =
                caso.desde ? negada.desdeQueCorra(QString::fromUtf8(caso.desde)) : db::TraceScope();
            EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 1, 5, ruta));
            EXPECT_TRUE(negada.dialogos.colasVacias());
        }
        sql(QStringLiteral("UPDATE Categorias SET Maxima = ? WHERE IDCategoria = 1"), {maxima});
        EXPECT_EQ(oidos.pasos.join(u' '), caso.pedidos.join(u' '));
        const QString pagina = informes::leerPagina(ruta);
        EXPECT_EQ(informes::esPaginaSinTabla(pagina), caso.fin == SinTabla);
        for (int fila = 91; fila <= 152; ++fila) {
            const auto it = caso.celdas.find(fila);
            const double esperada = caso.fin == Guardada ? (it == caso.celdas.end() ? celda(fila) : it->second) : 77.0;
            EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" = ?"), {fila}).toDouble(),
                             esperada)
                << "fila " << fila;
        }
        if (caso.fin != SinTabla) {
            EXPECT_EQ(valor(pagina, 1), caso.celdas.count(91) ? QStringLiteral("0") : QStringLiteral("2"));
            EXPECT_EQ(valor(pagina, 5), QStringLiteral("1"));
        }
    }
}

// A thirteenth period (the newest, beyond the table's twelve columns) is
// still worked out between its failing statements: its dates, its rows up
// to the sires, its maiden pass's counters, its maiden rows, its adult
// pass's, the rows to the hour block, the services read, its service rows,
// the conceptions read and its last rows, each in turn; then the twelve
// older periods ask and fill the table as a twelve-period run does.
TEST_F(CelosPorTiempoTest, UnPeriodoMasAllaDeDoceColumnasSeCalculaEntreSusPasos)
{
    const auto c = finca->conexion();
    const long sinColumna = [&] {
        try {
            c->prepare(QStringLiteral("UPDATE InformePorTiempo SET \"13\" = 0 WHERE \"Número\" = 1"));
        } catch (const db::Error& e) {
            return e.number;
        }
        return 0L;
    }();
    ASSERT_NE(sinColumna, 0);
    // The heats cannot be read all along, every ask gone on past; weeks as
    // periods, so that the twelve weeks to 24 March are the thirteen to the
    // 31st but its last.
    const int O = Dialogos::vbIgnore;
    auto correr = [&](const QDate& fin, int n, int cajas, long* negado, QStringList& pedidos) {
        periodo(fin, n, QStringLiteral("ww"));
        PasosOidos oidos;
        LecturaNegada negada(*c, "CaloresServicios", -1, std::vector<int>(size_t(cajas), O));
        if (negado) {
            try {
                c->prepare(QStringLiteral("SELECT IDAnimal FROM CaloresServicios"));
            } catch (const db::Error& e) {
                *negado = e.number;
            }
        }
        TablaIndicadores t = CelosPorTiempo::Calcular(c, estado());
        pedidos = oidos.conNumero;
        return std::pair(std::move(t), negada.dialogos.colasVacias());
    };
    long negado = 0;
    QStringList doce, trece;
    const TablaIndicadores referencia = correr(d(3, 24), 12, 200, &negado, doce).first;
    ASSERT_NE(negado, 0);
    ASSERT_GT(doce.size(), 12);  // each week's counters and services read

    const QString p = QStringLiteral("ReproduccionPorTiempoTasaPrenez|0");
    const QString fila = QStringLiteral("%1 ").arg(sinColumna) + p, fecha = QStringLiteral("9 ") + p,
                  calores = QStringLiteral("%1 NumeroCaloresPeriodoAnimal|1").arg(negado),
                  servicios = QStringLiteral("%1 ").arg(negado) + p;
    auto veces = [](int n, const QString& s) {
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << s;
        return l;
    };
    // B1 the maiden; V1, V2 and V3 the adults; V2's collar heat of the 29th
    // at 23:30 counts up the last hour row.
    const QStringList delTrece = veces(2, fecha) + veces(5, fila) + veces(1, calores) + veces(2, fila) +
                                 veces(3, calores) + veces(14 + 1 + 1, fila) + QStringList{servicios} +
                                 veces(6, fila) + veces(11, fila);
    const auto [t, respondido] = correr(d(3, 31), 13, int(doce.size()) + 2 + 4 + 1, nullptr, trece);
    EXPECT_TRUE(respondido);
    EXPECT_EQ(trece.mid(0, delTrece.size()).join(u'\n'), delTrece.join(u'\n'));
    EXPECT_EQ(trece.mid(delTrece.size()).join(u'\n'), doce.join(u'\n'));
    ASSERT_EQ(t.columnas(), 12);
    for (int f = 91; f <= 152; ++f)
        for (int k = 1; k <= 12; ++k)
            ASSERT_EQ(t.celda(f, k), referencia.celda(f, k)) << f << " " << k;
}

// ---- Services, conceptions and progress ----------------------------------------

class ServiciosYConcepciones : public informes::FincaInformes {
protected:
    void calor(qint32 id, const QDate& f, bool servicio)
    {
        sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, ?, ?)"),
            {id, f, servicio ? -1 : 0});
    }
    void palpacion(qint32 id, const QDate& f, int dias)
    {
        sql(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, ?)"), {id, f, dias});
    }
};

TEST_F(ServiciosYConcepciones, CadaUnaSegunLosPartosQueLaPreceden)
{
    // F: her only dated calving is numbered 0; her service is an adult's, her
    // conception a maiden's; two checks date it alike, a 20-day one none.
    const qint32 f = animal({"F", -1, QDate(2022, 1, 1)});
    sql(QStringLiteral("UPDATE Partos SET Fecha = ? WHERE IDAnimal = ? AND IDParto = 0"), {d(1, 10), f});
    calor(f, d(3, 10), true);
    palpacion(f, d(4, 24), 45);
    palpacion(f, d(4, 29), 50);
    palpacion(f, d(3, 30), 20);
    // G: served on the day of her first calving: a maiden's service.
    const qint32 g = animal({"G", -1, QDate(2022, 1, 1)});
    parto(g, 1, d(3, 12));
    calor(g, d(3, 12), true);
    periodo(d(3, 31), 1);
    const TablaIndicadores t = CelosPorTiempo::Calcular(finca->conexion(), estado());
    EXPECT_EQ(t.valor(136, 1), 1);  // G
    EXPECT_EQ(t.valor(138, 1), 1);  // F
    EXPECT_EQ(t.valor(142, 1), 1);  // F's one conception
    EXPECT_EQ(t.valor(146, 1), 0);
    EXPECT_EQ(t.valor(144, 1), 100);
}

TEST_F(ServiciosYConcepciones, ElAvanceLlegaACienYSeCierraDesdeNoventa)
{
    for (const auto& [n, pasos] : {std::pair{12, std::vector<int>{0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 100}},
                                   std::pair{11, std::vector<int>{0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 100, 100}},
                                   std::pair{1, std::vector<int>{0, 100}}}) {
        periodo(d(3, 31), n);
        std::vector<int> vistos;
        CelosPorTiempo::Calcular(finca->conexion(), estado(), [&](const QString&, int p) {
            vistos.push_back(p);
            return true;
        });
        EXPECT_EQ(vistos, pasos) << n;
    }
    // Cancelled from the progress window: the run stops.
    periodo(d(3, 31), 3);
    EXPECT_THROW(CelosPorTiempo::Calcular(finca->conexion(), estado(), [](const QString&, int p) { return p < 30; }),
                 db::Error);
}

// ---- The page's frame -------------------------------------------------------

class PaginaCelos : public informes::FincaInformes {};

// The cells of the page line that opens with `marca`, up to its "</TR>".
int celdas(const QString& pagina, const QString& marca)
{
    const int desde = pagina.indexOf(marca);
    const int hasta = pagina.indexOf(QStringLiteral("</TR>"), desde);
    return int(pagina.mid(desde, hasta - desde).count(QRegularExpression(QStringLiteral("<T[DH][ >]"))));
}

TEST_F(PaginaCelos, TresMesesDosFilasDeFechasConMetaYValoresConSuPatron)
{
    periodo(d(3, 31), 3);
    TablaIndicadores t(91, 152, 3);
    for (int fila = 91; fila <= 152; ++fila)
        for (int col = 1; col <= 3; ++col)
            if (!(fila == 100 && col == 2))  // one cell never set: an empty cell
                t.fijar(fila, col, 0);
    t.fijar(91, 1, 12);
    t.fijar(98, 1, 7.25);
    t.fijar(152, 3, 0.5);
    for (int k = 0; k < 3; ++k) {
        estado().FechasDesde[size_t(3 - k)] = estado().InicioPeriodo(k);
        estado().FechasHasta[size_t(3 - k)] = estado().FinPeriodo(k);
    }
    const QString pagina = CelosPorTiempo::Pagina(t, estado()).join(u'\n');
    EXPECT_TRUE(pagina.startsWith(QStringLiteral(
        "<H2>Informe de calor-servicio-concepci&oacute;n (Periodicidad m&aacute;xima de un año)</H2>\n<TABLE width='90%'>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TR ID='Desde'>\n<TH  width='25%'>&nbsp;</TH>\n<TH  width='16.25%'>ene-01-2024</TH>\n"
                                               "<TH  width='16.25%'>feb-01-2024</TH>\n<TH  width='16.25%'>mar-01-2024</TH>\n"
                                               "<TH  WIDTH='16.25%'>Meta</TH>\n</TR>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TR ID='Hasta'>\n<TH  width='25%'>&nbsp;</TH>\n<TH  WIDTH='16.25%'>ene-31-2024</TH>\n"
                                               "<TH  WIDTH='16.25%'>feb-29-2024</TH>\n<TH  WIDTH='16.25%'>mar-31-2024</TH>\n"
                                               "<TH  WIDTH='16.25%'>Meta</TH>\n</TR>")));
    EXPECT_EQ(celdas(pagina, QStringLiteral("<TR ID='Desde'>")), 5);
    EXPECT_EQ(celdas(pagina, QStringLiteral("<TR ID='Hasta'>")), 5);
    for (int k = 1; k <= 62; ++k)
        EXPECT_EQ(celdas(pagina, QStringLiteral("id='Fila%1'").arg(k)), 4) << k;
    EXPECT_EQ(pagina.count(QStringLiteral("id='Fila")), 62);
    for (int j = 1; j <= 3; ++j)
        EXPECT_TRUE(pagina.contains(QStringLiteral("<TD name='HorasCelos' id='HorasCelos%1'><img src='res/Graficos.jpg' "
                                                   "onmouseover=\"style.cursor='hand'\"></TD>")
                                        .arg(j)));
    EXPECT_FALSE(pagina.contains(QStringLiteral("HorasCelos4")));
    auto fila = [&](int k) {
        const int desde = pagina.indexOf(QStringLiteral("id='Fila%1'").arg(k));
        return pagina.mid(desde, pagina.indexOf(QStringLiteral("</TR>"), desde) - desde);
    };
    EXPECT_TRUE(fila(1).contains(QStringLiteral("<TD>12</TD>\n<TD>0</TD>")));
    EXPECT_TRUE(fila(8).contains(QStringLiteral("<TD>7.25</TD>")));
    EXPECT_TRUE(fila(22).contains(QStringLiteral("&nbsp;&nbsp;0</TD>\n<TD>0</TD>")));
    EXPECT_TRUE(fila(62).contains(QStringLiteral("<TD>0.5</TD>")));
    EXPECT_TRUE(fila(10).contains(QStringLiteral("<TD>0</TD>\n<TD></TD>\n<TD>0</TD>")));
    EXPECT_TRUE(pagina.endsWith(QStringLiteral("</TABLE>\n<HR color='White'>")));
}

TEST_F(PaginaCelos, AnchoDeLasColumnasParaUnoYDocePeriodos)
{
    for (const auto& [n, ancho] : {std::pair{1, "32.5"}, std::pair{12, "5"}}) {
        periodo(d(3, 31), n);
        const QString pagina = CelosPorTiempo::Pagina(TablaIndicadores(91, 152, n), estado()).join(u'\n');
        EXPECT_EQ(pagina.count(QStringLiteral("width='%1%'").arg(QString::fromUtf8(ancho)), Qt::CaseInsensitive), 2 * n + 2)
            << n;
        EXPECT_EQ(celdas(pagina, QStringLiteral("<TR ID='Hasta'>")), n + 2);
    }
}

TEST_F(PaginaCelos, SinPeriodoNoHayTabla)
{
    periodo(d(3, 31), 0);
    EXPECT_THROW(CelosPorTiempo::Calcular(finca->conexion(), estado()), db::Error);
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    // Left at the handler, the page is written with its header alone.
    EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 1, 5, ruta));
    EXPECT_TRUE(informes::esPaginaSinTabla(informes::leerPagina(ruta)));
}

// ---- A generated farm --------------------------------------------------------

TEST(CelosGenerada, CadaEventoDeCollarDelAnioCuentaEnSuHora)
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
    e.FechaFinalInforme = o.fin;
    e.NumeroPeriodos = 12;
    e.UnidadPeriodo = QStringLiteral("m");
    e.Periodicidad = 1;
    const TablaIndicadores t = CelosPorTiempo::Calcular(f.conexion(), e);
    const qint64 eventos =
        f.escalar(QStringLiteral("SELECT COUNT(*) FROM GraviloCelos WHERE FechaHora >= ?"), {e.InicioInforme()}).toLongLong();
    EXPECT_GT(eventos, 30);
    qint64 contados = 0, servicios = 0, concepciones = 0;
    for (int col = 1; col <= 12; ++col) {
        qint64 delPeriodo = 0;
        for (int fila = 112; fila <= 135; ++fila)
            delPeriodo += qint64(t.valor(fila, col));
        contados += delPeriodo;
        servicios += qint64(t.valor(140, col));
        concepciones += qint64(t.valor(150, col));
        // A month with events has a transmitter and levels the collars give.
        EXPECT_EQ(t.valor(91, col) >= 1, delPeriodo > 0) << col;
        if (delPeriodo > 0) {
            EXPECT_GE(t.valor(92, col), 5) << col;
            EXPECT_LE(t.valor(92, col), 100) << col;
        }
        EXPECT_GE(t.valor(95, col), 1) << col;
        EXPECT_GT(t.valor(100, col), t.valor(101, col)) << col;
        EXPECT_GE(t.valor(140, col), t.valor(150, col)) << col;  // each conception dates a service of that day
    }
    EXPECT_EQ(contados, eventos);
    EXPECT_GT(concepciones, 0);
    EXPECT_GT(servicios, concepciones);
}

}  // namespace
