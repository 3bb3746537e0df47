// The milk and meat reports by breed purity on a small crossbred flock whose
// cells are worked out by hand: main breed A, two intervals, March 2024, the
// clock at 30 June 2024.

#include "FincaInformes.h"

#include "core/ControlErrores.h"
#include "core/ControlErroresPaso.h"
#include "core/DialogService.h"
#include "core/db/DbError.h"
#include "reports/ProduccionPureza.h"
#include "reports/basInformes.h"
#include "support/TablaApartada.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QRegularExpression>

#include <map>

namespace {

using Esperado = std::map<int, std::array<double, 3>>;

class ProduccionPurezaTest : public informes::FincaInformes {
protected:
    ProduccionPurezaTest() : FincaInformes(QDateTime(QDate(2024, 6, 30), QTime(9, 0))) {}

    qint32 raza(const QString& nombre)
    {
        sql(QStringLiteral("INSERT INTO Razas (Nombre, NombreCorto) VALUES (?, ?)"), {nombre, nombre.left(3)});
        return uno(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    }
    // Share 1 of A, half A and half B, or pure B.
    void composicion(qint32 id, double deA)
    {
        const QVariantList v = deA == 1.0   ? QVariantList{id, A, 1, 1, 0, 0, 0}
                               : deA == 0.0 ? QVariantList{id, B, 1, 1, 0, 0, 0}
                                            : QVariantList{id, A, 1, 2, B, 1, 2};
        sql(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2, IDRaza3, "
                           "Num3, Den3, IDRaza4, Num4, Den4) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0)"),
            v);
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
    void pesaje(qint32 id, const QDate& fecha, double peso)
    {
        sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)"), {id, fecha, peso});
    }
    void destete(qint32 id, const QDate& fecha)
    {
        sql(QStringLiteral("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, ?)"), {id, fecha});
    }
    // The central handler's questions while `correr` runs ("number/procedure/
    // module"), the first `respuestas` of them answered "go on".
    template <typename F>
    static QStringList alManejador(int respuestas, F&& correr)
    {
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        QStringList avisos;
        ControlErrores::setObservador([&](long numero, const QString& p, const QString& m) {
            if (numero != ControlErrores::Err::Registro)
                avisos << QString::number(numero) + u'/' + p + u'/' + m;
        });
        for (int i = 0; i < respuestas; ++i)
            dialogos.encolarRespuesta(Dialogos::vbIgnore);
        correr();
        ControlErrores::setObservador(nullptr);
        EXPECT_TRUE(dialogos.colasVacias());
        return avisos;
    }

    void SetUp() override
    {
        FincaInformes::SetUp();
        A = raza(QStringLiteral("A"));
        B = raza(QStringLiteral("B"));
        const QVariant H = -1, M = 0;
        using D = QDate;

        e1 = animal({"E1", H, D(2022, 6, 1), D(2023, 1, 1)});
        composicion(e1, 1);
        parto(e1, 1, D(2024, 1, 10));
        control(e1, D(2024, 1, 15), 1.5, true);
        control(e1, D(2024, 3, 5), 2.0);
        control(e1, D(2024, 3, 20), 3.0);
        pesaje(e1, D(2024, 3, 15), 60);

        e2 = animal({"E2", H, D(2020, 1, 1), D(2022, 1, 1)});
        composicion(e2, 0.5);
        parto(e2, 1, D(2023, 10, 28));
        control(e2, D(2023, 11, 1), 2.0, true);
        control(e2, D(2023, 12, 1), 3.0);
        control(e2, D(2024, 1, 30), 2.0);
        secado(e2, D(2024, 3, 10));

        e3 = animal({"E3", H, D(2020, 1, 1), D(2022, 1, 1)});
        composicion(e3, 0.5);
        parto(e3, 1, D(2023, 3, 1));
        control(e3, D(2023, 3, 5), 2.0, true);
        secado(e3, D(2023, 12, 1));
        parto(e3, 2, D(2024, 3, 15));
        control(e3, D(2024, 3, 20), 4.0, true);

        l1 = animal({"L1", H, D(2024, 1, 1), {}, D(2024, 3, 1)});
        composicion(l1, 1);
        destete(l1, D(2024, 3, 1));
        pesaje(l1, D(2024, 2, 25), 8);
        pesaje(l1, D(2024, 3, 5), 10);
        pesaje(l1, D(2024, 3, 30), 13);

        const qint32 l2 = animal({"L2", H, D(2024, 1, 15), {}, D(2024, 3, 10)});
        composicion(l2, 0.5);
        destete(l2, D(2024, 3, 10));
        pesaje(l2, D(2024, 3, 25), 11);

        const qint32 m1 = animal({"M1", M, D(2024, 2, 10)});
        composicion(m1, 1);
        pesaje(m1, D(2024, 3, 20), 12);

        const qint32 m2 = animal({"M2", M, D(2023, 3, 1), {}, {}, 0});
        composicion(m2, 1);
        pesaje(m2, D(2024, 3, 1), 40);
        pesaje(m2, D(2024, 3, 12), 45);
        salida(m2, D(2024, 3, 25), 1);

        // Pure B, adult and milking: in no column.
        const qint32 b1 = animal({"B1", H, D(2020, 1, 1)});
        composicion(b1, 0);
        parto(b1, 1, D(2024, 1, 5));
        control(b1, D(2024, 1, 8), 5.0, true);
        control(b1, D(2024, 3, 8), 6.0);
        pesaje(b1, D(2024, 3, 8), 70);

        // Each animal's entry into the herd, as the record writes it.
        sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) SELECT IDAnimal, FechaIngresoGranja FROM Animales"));

        estado().FechaInicialInforme = D(2024, 3, 1);
        estado().FechaFinalInforme = D(2024, 3, 31);
        estado().NumeroPeriodos = 2;
        estado().UnidadPeriodo = QStringLiteral("m");  // as the breed-purity dialog leaves them
        estado().Periodicidad = 1;
        estado().IDRazaPrincipal = qint16(A);
        estado().ListaRazasSecundarias.clear();
    }

    static Esperado leche()
    {
        return {{151, {0, 2, 1}},       {152, {0, 1, 1}},         {153, {0, 50, 100}},  {154, {0, 70, 76}},
                {155, {0, 4, 2.5}},     {156, {0, 84.0 / 31, 2.5}}, {157, {0, 84, 77.5}}, {158, {0, 4, 0}},
                {160, {0, 0, 2.5}},     {169, {0, 1, 0}},         {170, {0, 130, 0}},   {171, {0, 105, 0}},
                {172, {0, 225, 0}},     {173, {0, 225.0 / 130, 0}}, {174, {0, 225, 0}}};
    }
    static Esperado carne()
    {
        return {{175, {0, 55, 60}}, {176, {0, 0, 9}},   {179, {0, 11, 10}}, {180, {0, 0, 13}},
                {194, {0, 0, 60}},  {207, {0, 0, 12}},  {234, {0, 0, 12}},  {235, {0, 11, 13}},
                {241, {0, 0, 60}},  {243, {0, 11, 85}}, {251, {0, 0, 45}},  {254, {0, 0, 45}}};
    }
    // Every cell of the table: the expected ones, 0 elsewhere.
    static void comprobar(const TablaIndicadores& t, const Esperado& esperado)
    {
        ASSERT_EQ(t.columnas(), 3);
        for (int fila = t.primeraFila(); fila <= t.ultimaFila(); ++fila)
            for (int col = 1; col <= 3; ++col) {
                const auto it = esperado.find(fila);
                const double v = it == esperado.end() ? 0.0 : it->second[size_t(col - 1)];
                EXPECT_NEAR(t.valor(fila, col), v, 1e-9) << "fila " << fila << ", columna " << col;
            }
    }

    // The page of (5, subtipo) as the engine writes it, one line per entry.
    QStringList pagina(int subtipo)
    {
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 5, subtipo, ruta));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList l = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        for (QString& x : l)
            x = x.trimmed();
        return l;
    }
    // The lines after the row start holding `id` up to its "</TR>", the
    // label or title cell left out.
    static QStringList celdas(const QStringList& l, const QString& id)
    {
        const qsizetype i = l.indexOf(QRegularExpression(QStringLiteral(".*id='%1'.*").arg(id)));
        if (i < 0)
            return {QStringLiteral("sin fila ") + id};
        const qsizetype fin = l.indexOf(QStringLiteral("</TR>"), i);
        return l.mid(i + 2, fin - i - 2);
    }
    // The lines after the title cell `titulo` up to its "</TR>".
    static QStringList rellenos(const QStringList& l, const QString& titulo)
    {
        const qsizetype i = l.indexOf(titulo);
        if (i < 0)
            return {QStringLiteral("sin título")};
        return l.mid(i + 1, l.indexOf(QStringLiteral("</TR>"), i) - i - 1);
    }
    static QStringList td(std::initializer_list<const char*> textos)
    {
        QStringList r;
        for (const char* t : textos)
            r << QStringLiteral("<TD>%1</TD>").arg(QString::fromUtf8(t));
        return r;
    }

    qint32 A = 0, B = 0, e1 = 0, e2 = 0, e3 = 0, l1 = 0;
};

TEST_F(ProduccionPurezaTest, CadaAnimalCuentaEnLaColumnaDeSuPureza)
{
    comprobar(ProduccionPureza::CalcularLeche(finca->conexion(), estado()), leche());
    comprobar(ProduccionPureza::CalcularCarne(finca->conexion(), estado()), carne());
    EXPECT_EQ(uno(QStringLiteral("SELECT Inicial FROM FechasListados")).toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(uno(QStringLiteral("SELECT Final FROM FechasListados")).toDate(), QDate(2024, 3, 31));
}

// A secondary breed keeps only the crossbreeds that carry it: the pure
// column is empty, the half-bred column unchanged.
TEST_F(ProduccionPurezaTest, ConRazaSecundariaLaColumnaPuraQuedaVacia)
{
    estado().ListaRazasSecundarias = QStringLiteral(", %1").arg(B);
    for (auto [calcular, esperado] :
         {std::pair{&ProduccionPureza::CalcularLeche, leche()}, std::pair{&ProduccionPureza::CalcularCarne, carne()}}) {
        for (auto& [fila, v] : esperado)
            v[2] = 0;
        comprobar(calcular(finca->conexion(), estado(), {}, nullptr), esperado);
    }
}

// Without windows, a female gone before the last day still counts her adult
// days but no other milk row, and her weighings count nowhere; the exit
// counts.
TEST_F(ProduccionPurezaTest, QuienSaleAntesDelUltimoDiaSoloCuentaSusDiasYSuSalida)
{
    salida(e1, QDate(2024, 3, 25), 1);
    const TablaIndicadores l = ProduccionPureza::CalcularLeche(finca->conexion(), estado());
    EXPECT_EQ(l.valor(151, 3), 1);  // 25 of 31 days
    for (int fila : {152, 153, 154, 155, 157, 160})
        EXPECT_EQ(l.valor(fila, 3), 0) << fila;
    const TablaIndicadores c = ProduccionPureza::CalcularCarne(finca->conexion(), estado());
    EXPECT_EQ(c.valor(194, 3), 0);
    EXPECT_EQ(c.valor(241, 3), 0);
    EXPECT_EQ(c.valor(252, 3), 60);  // adult at her exit, weighed 10 days before
}

// With a group criterion the events count inside the windows over the whole
// interval (not the last N months), whoever is on the farm on the last day:
// E1 in the group from 10 March loses her recording of the 5th, E2 keeps her
// January one; E3 and L1 are in no group.
TEST_F(ProduccionPurezaTest, ConGrupoCuentaSoloLoQueCaeEnLasVentanas)
{
    estado().FechaInicialInforme = QDate(2024, 1, 1);
    const qint32 g = grupo(QStringLiteral("Ordeño"));
    enGrupo(e1, g, QDate(2024, 3, 10));
    enGrupo(e2, g, QDate(2023, 1, 1));
    criterio(QStringLiteral("Poblacion"), QStringLiteral("Grupo"), QStringLiteral("Ordeño"));
    const TablaIndicadores l = ProduccionPureza::CalcularLeche(finca->conexion(), estado());
    EXPECT_TRUE(estado().SeleccionDinamica);
    EXPECT_EQ(l.valor(155, 3), 3);
    EXPECT_EQ(l.valor(160, 3), 3);
    EXPECT_EQ(l.valor(155, 2), 2);
    EXPECT_EQ(l.valor(169, 2), 1);  // E2's drying-off
    EXPECT_EQ(l.valor(158, 2), 0);  // E3's recording
    EXPECT_EQ(uno(QStringLiteral("SELECT MIN(FechaInicio) FROM IncluidosDinamicos WHERE IDAnimal = ?"), {e2}).toDate(),
              QDate(2024, 1, 1));
    const TablaIndicadores c = ProduccionPureza::CalcularCarne(finca->conexion(), estado());
    EXPECT_EQ(c.valor(241, 3), 60);
    EXPECT_EQ(c.valor(175, 3), 0);
    EXPECT_EQ(c.valor(243, 3), 60);
}

// Both pages from the engine: the breed escaped in the title and the first
// header cell, the purity bounds, the values by row number in their patterns
// and the chart icons of every column.
TEST_F(ProduccionPurezaTest, LasPaginasMuestranLasColumnasDePureza)
{
    sql(QStringLiteral("UPDATE Razas SET Nombre = 'A<&>' WHERE IDRaza = ?"), {A});
    const QStringList leche = pagina(3);
    EXPECT_TRUE(leche.contains(QStringLiteral("<H2>Producción por Raza A&lt;&amp;&gt;</H2>")));
    EXPECT_EQ(celdas(leche, QStringLiteral("Desde")),
              (QStringList{QStringLiteral("<TH  width='13%'>>0%</TH>"),
                           QStringLiteral("<TH  width='13%'>> = 50%</TH>"),
                           QStringLiteral("<TH  width='13%'>100%</TH>")}));
    EXPECT_TRUE(leche.contains(QStringLiteral("<TH  width='35%'>% de Raza A&lt;&amp;&gt;</TH>")));
    EXPECT_EQ(celdas(leche, QStringLiteral("Hasta")),
              (QStringList{QStringLiteral("<TH  width='21.6666666666667%'> < 50%</TH>"),
                           QStringLiteral("<TH  width='21.6666666666667%'> < 100%</TH>"),
                           QStringLiteral("<TH  width='21.6666666666667%'>&nbsp;</TH>")}));
    const std::pair<const char*, QStringList> filasLeche[] = {
        {"Fila1", td({"0", "2", "1"})}, {"Fila3", td({"0", "50", "100"})}, {"Fila4", td({"0", "70", "76"})},
        {"Fila6", td({"0", "3", "3"})}, {"Fila7", td({"0", "84", "78"})},  {"Fila23", td({"0", "1.7", "0"})},
        {"Fila24", td({"0", "225", "0"})}};
    for (const auto& [id, esperado] : filasLeche)
        EXPECT_EQ(celdas(leche, QString::fromUtf8(id)), esperado) << id;
    // One filler more in the first two title rows; an icon per column.
    EXPECT_EQ(rellenos(leche, QStringLiteral("<TD class='Tit2'>&nbsp;Lactancias vigentes</TD>")).size(), 4);
    EXPECT_EQ(rellenos(leche, QStringLiteral("<TD class='Tit2'>&nbsp;Lactancias terminadas</TD>")).size(), 3);
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(leche.contains(QStringLiteral("<TD name='LecheMes' id='LecheMes%1'><img src='res/Grafico.jpg' "
                                                  "onmouseover=\"style.cursor='hand'\"></TD>")
                                       .arg(k)));
    EXPECT_EQ(leche.filter(QStringLiteral("id='Fila")).size(), 24);
    EXPECT_TRUE(leche.contains(QStringLiteral("<HR color='white'>")));

    const QStringList carne = pagina(4);
    const std::pair<const char*, QStringList> filasCarne[] = {{"Fila25", td({"0", "55", "60"})},
                                                               {"Fila26", td({"0", "0", "9"})},
                                                               {"Fila93", td({"0", "11", "85"})},
                                                               {"Fila101", td({"0", "0", "45"})},
                                                               {"Fila104", td({"0", "0", "45"})}};
    for (const auto& [id, esperado] : filasCarne)
        EXPECT_EQ(celdas(carne, QString::fromUtf8(id)), esperado) << id;
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(carne.contains(QStringLiteral("<TD Name='PesoMesHembra' id='PesoMesHembra%1'><img "
                                                  "src='res/Grafico.jpg' onmouseover=\"style.cursor='hand'\"></TD>")
                                       .arg(k)));
        EXPECT_TRUE(carne.contains(QStringLiteral("<TD name='PesoMesMacho' id='PesoMesMacho%1'><img "
                                                  "src='res/Grafico.jpg' onclick=\"style.cursor='hand'\"></TD>")
                                       .arg(k)));
    }
    EXPECT_EQ(carne.filter(QStringLiteral("id='Fila")).size(), 80);
    EXPECT_TRUE(carne.contains(QStringLiteral("<TD class='Elem'>&nbsp;&nbsp;Kgs Total</TD>")));
}

// Three intervals: widths 65/6 and 65/4, five fillers in the milk page's
// first title rows, four everywhere else; the secondary breed in the title.
TEST_F(ProduccionPurezaTest, TresIntervalosConRazaSecundaria)
{
    estado().NumeroPeriodos = 3;
    estado().ListaRazasSecundarias = QStringLiteral(", %1").arg(B);
    const QStringList leche = pagina(3);
    EXPECT_TRUE(leche.contains(QStringLiteral("<H2>Producción por Raza A cruzada con B</H2>")));
    EXPECT_EQ(celdas(leche, QStringLiteral("Desde")),
              (QStringList{QStringLiteral("<TH  width='10.8333333333333%'>>0%</TH>"),
                           QStringLiteral("<TH  width='10.8333333333333%'>> = 33.33%</TH>"),
                           QStringLiteral("<TH  width='10.8333333333333%'>> = 66.67%</TH>"),
                           QStringLiteral("<TH  width='10.8333333333333%'>100%</TH>")}));
    EXPECT_EQ(celdas(leche, QStringLiteral("Hasta")).first(), QStringLiteral("<TH  width='16.25%'> < 33.33%</TH>"));
    EXPECT_EQ(rellenos(leche, QStringLiteral("<TD class='Tit1'>PRODUCCION LECHE (litros)</TD>")).size(), 5);
    EXPECT_EQ(rellenos(leche, QStringLiteral("<TD class='Tit2'>&nbsp;Prod. por días de lactancia (lts.)</TD>")).size(),
              4);
    EXPECT_EQ(celdas(leche, QStringLiteral("Fila1")).size(), 4);
    const QStringList carne = pagina(4);
    EXPECT_EQ(rellenos(carne, QStringLiteral("<TD class='Tit1'>PRODUCCION CARNE</TD>")).size(), 4);
    EXPECT_EQ(celdas(carne, QStringLiteral("Fila104")).size(), 4);
}

// Finished lactations of the period, one in the pure column (20 L at day
// 0, 10 L at day 100) and one of a quarter-bred ewe past day 305 (20 L, 10 L
// at day 300, 6 L at day 330): the milk of 305 days is fixed at day 305 and
// a later recording leaves it alone.
TEST_F(ProduccionPurezaTest, LecheEn305DiasSeFijaEnElDia305)
{
    const qint32 p = animal({"P", -1, QDate(2020, 1, 1)});
    composicion(p, 1);
    parto(p, 1, QDate(2023, 4, 25));
    control(p, QDate(2023, 5, 1), 20, true);
    control(p, QDate(2023, 5, 1).addDays(100), 10);
    secado(p, QDate(2024, 3, 15));
    const qint32 q = animal({"Q", -1, QDate(2020, 1, 1)});
    sql(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2) "
                       "VALUES (?, ?, 1, 4, ?, 3, 4)"),
        {q, A, B});
    parto(q, 1, QDate(2023, 3, 25));
    const QDate inicio(2023, 4, 1);
    control(q, inicio, 20, true);
    control(q, inicio.addDays(300), 10);
    control(q, inicio.addDays(330), 6);
    secado(q, QDate(2024, 3, 28));

    TablaIndicadores t = ProduccionPureza::CalcularLeche(finca->conexion(), estado());
    EXPECT_EQ(t.valor(172, 3), 1500);
    EXPECT_EQ(t.valor(174, 3), 1500);
    EXPECT_EQ(t.valor(172, 1), 4740);
    // The litres to day 300 and the days after it up to day 305 at the mean
    // of its two recordings, as the lactation walk of every milk report.
    EXPECT_EQ(t.valor(174, 1), 4500 + 4 * 8);
    control(q, inicio.addDays(360), 4);
    t = ProduccionPureza::CalcularLeche(finca->conexion(), estado());
    EXPECT_EQ(t.valor(172, 1), 4890);
    EXPECT_EQ(t.valor(174, 1), 4500 + 4 * 8);
}

// One to eleven intervals: a cell per column on both pages, the pure column
// stored in InformePorTiempo column N + 1.
TEST_F(ProduccionPurezaTest, DeUnoAOnceIntervalosUnaCeldaPorColumna)
{
    for (int n : {1, 4, 11}) {
        estado().NumeroPeriodos = n;
        const QStringList leche = pagina(3);
        EXPECT_EQ(celdas(leche, QStringLiteral("Fila1")).size(), n + 1) << n;
        EXPECT_EQ(celdas(leche, QStringLiteral("Fila1")).last(), QStringLiteral("<TD>1</TD>")) << n;
        EXPECT_EQ(uno(QStringLiteral("SELECT \"%1\" FROM InformePorTiempo WHERE Número = 151").arg(n + 1)).toInt(), 1)
            << n;
        EXPECT_EQ(celdas(pagina(4), QStringLiteral("Fila104")).size(), n + 1) << n;
    }
}

// A recording without litres that a days-in-milk row takes, and a weighing
// without a weight that a growth bucket takes, go to the central handler
// under the run's name; gone on from, they count nowhere.
TEST_F(ProduccionPurezaTest, SinLitrosYSinPesoAlManejador)
{
    control(e1, QDate(2024, 3, 10), QVariant());
    sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, NULL)"), {l1, QDate(2024, 3, 12)});
    const QString insert = QStringLiteral("3134/ProduccionPorTiempo/basInformes");
    EXPECT_EQ(alManejador(1, [&] { comprobar(ProduccionPureza::CalcularLeche(finca->conexion(), estado()), leche()); }),
              QStringList{insert});
    EXPECT_EQ(alManejador(1, [&] { comprobar(ProduccionPureza::CalcularCarne(finca->conexion(), estado()), carne()); }),
              QStringList{insert});
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores WHERE Descripcion LIKE ?"),
                  {QStringLiteral("%pesajes sin peso%")})
                  .toInt(),
              0);
}

// A last weighing without a weight cannot be added to the kilos nor to an
// exit's weight: the handler is asked (the growth bucket it falls in too)
// and, gone on from, the animal and the exit are passed over.
TEST_F(ProduccionPurezaTest, UltimoPesajeSinPesoAlManejadorYNoSuma)
{
    const qint32 m1 = uno(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'M1'")).toInt();
    const qint32 m2 = uno(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'M2'")).toInt();
    for (const auto& [id, dia] : {std::pair{m1, QDate(2024, 3, 25)}, std::pair{m2, QDate(2024, 3, 20)}})
        sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, NULL)"), {id, dia});
    Esperado esperado = carne();
    esperado[234] = {0, 0, 0};
    esperado[243] = {0, 11, 73};
    esperado.erase(251);
    esperado.erase(254);
    EXPECT_EQ(alManejador(3, [&] { comprobar(ProduccionPureza::CalcularCarne(finca->conexion(), estado()), esperado); })
                  .size(),
              3);
}

// An animal without a birth date: her weaning and her weighing of the
// period have no age, and each goes to the handler.
TEST_F(ProduccionPurezaTest, SinNacimientoAlManejador)
{
    const qint32 sin = animal({"L3", -1, QDate(2024, 1, 1), {}, QDate(2024, 3, 5)});
    sql(QStringLiteral("UPDATE Animales SET Nacimiento = NULL WHERE IDAnimal = ?"), {sin});
    composicion(sin, 1);
    destete(sin, QDate(2024, 3, 5));
    pesaje(sin, QDate(2024, 3, 6), 9);
    const QString nulo = QStringLiteral("94/ProduccionPorTiempo/basInformes");
    EXPECT_EQ(alManejador(2, [&] { ProduccionPureza::CalcularCarne(finca->conexion(), estado()); }),
              QStringList({nulo, nulo}));
}

// A recording without litres inside a lactation the period's drying-off
// ends is no number to sum: the central handler is asked under the run's
// name; gone on from, the lactation sums without it.
TEST_F(ProduccionPurezaTest, SinLitrosEnUnaLactanciaTerminadaAlManejador)
{
    control(e2, QDate(2024, 2, 15), QVariant());
    EXPECT_EQ(alManejador(1, [&] { comprobar(ProduccionPureza::CalcularLeche(finca->conexion(), estado()), leche()); }),
              QStringList{QStringLiteral("94/ProduccionPorTiempo/basInformes")});
}

// A lactation whose ewe has no entry row has no day to begin from in the
// static form: the run's handler is asked in her column; gone on from, she
// counts from her stay's start.
TEST_F(ProduccionPurezaTest, UnaLactanciaSinEntradaAlManejador)
{
    sql(QStringLiteral("DELETE FROM EntradaAnimales WHERE IDAnimal = ?"), {e1});
    EXPECT_EQ(alManejador(1, [&] { comprobar(ProduccionPureza::CalcularLeche(finca->conexion(), estado()), leche()); }),
              QStringList{QStringLiteral("94/ProduccionPorTiempo/basInformes")});
}

// A source of a purity run that cannot be read, or one of the run's
// stores, is asked alone under the run's name at step 0. Retried once the
// table is back, the run is a clean one; gone on past, every column is worked
// out as if that read had found nothing (no weighings: the weaning ages
// alone; no weanings: all but their two rows; no drying-offs: a run of its
// own without them), the table stored and the page written, or with the
// table's store gone on past, the page written and the stored cells as they
// were; left, the page has no table and nothing is stored.
TEST_F(ProduccionPurezaTest, UnaLecturaQueFallaSeReintentaOSeSigueSinElla)
{
    const Esperado sinPesajes{{175, {0, 55, 60}}};
    Esperado sinDestetes = carne();
    sinDestetes.erase(175);
    sinDestetes.erase(176);
    // The milk run's figures without drying-offs: the run on the flock with
    // its two drying-offs taken away.
    Esperado sinSecados;
    {
        sql(QStringLiteral("DELETE FROM Secado"));
        const TablaIndicadores t = ProduccionPureza::CalcularLeche(finca->conexion(), estado());
        for (int fila = t.primeraFila(); fila <= t.ultimaFila(); ++fila)
            sinSecados[fila] = {t.valor(fila, 1), t.valor(fila, 2), t.valor(fila, 3)};
        secado(e2, QDate(2024, 3, 10));
        secado(e3, QDate(2023, 12, 1));
        EXPECT_EQ(sinSecados[169][1], 0);
        EXPECT_EQ(sinSecados[174][1], 0);
        EXPECT_EQ(sinSecados[151], leche()[151]);
    }
    const Esperado limpiaLeche = leche(), limpiaCarne = carne();
    struct Caso {
        int subtipo;
        const char* tabla;
        int respuesta;
        const Esperado* guardado;  // none: the cells keep the earlier run's 7
        const char* fila;          // a page row and its cells, or none: no table
        QStringList celdas;
    };
    const QStringList lecheLimpia = td({"0", "225", "0"}), carneLimpia = td({"0", "11", "85"});
    const Caso casos[] = {
        {3, "Secado", Dialogos::vbRetry, &limpiaLeche, "Fila24", lecheLimpia},
        {3, "Secado", Dialogos::vbIgnore, &sinSecados, "Fila24", td({"0", "0", "0"})},
        {3, "InformePorTiempo", Dialogos::vbIgnore, nullptr, "Fila24", lecheLimpia},
        {3, "Secado", Dialogos::vbAbort, nullptr, nullptr, {}},
        {4, "Pesajes", Dialogos::vbRetry, &limpiaCarne, "Fila93", carneLimpia},
        {4, "Pesajes", Dialogos::vbIgnore, &sinPesajes, "Fila93", td({"0", "0", "0"})},
        {4, "Destetes", Dialogos::vbIgnore, &sinDestetes, "Fila93", carneLimpia},
        {4, "FechasListados", Dialogos::vbIgnore, &limpiaCarne, "Fila93", carneLimpia},
        {4, "InformePorTiempo", Dialogos::vbRetry, &limpiaCarne, "Fila93", carneLimpia},
        {4, "InformePorTiempo", Dialogos::vbIgnore, nullptr, "Fila93", carneLimpia},
        {4, "Destetes", Dialogos::vbAbort, nullptr, nullptr, {}},
    };
    for (const Caso& c : casos) {
        const QString tabla = QString::fromUtf8(c.tabla);
        const int primera = c.subtipo == 3 ? 151 : 175, ultima = c.subtipo == 3 ? 174 : 254;
        sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 7, \"2\" = 7, \"3\" = 7 WHERE \"Número\" > 150"));
        sql(QStringLiteral("DELETE FROM FechasListados"));
        sql(QStringLiteral("INSERT INTO FechasListados (Inicial, Final) VALUES ('2023-01-01', '2023-01-31')"));
        QStringList avisos;
        informes::ManejadorEscuchado manejador;
        manejador.responder(c.respuesta);
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        {
            // The table comes back as the handler is asked, before its answer.
            fincaprueba::TablaApartada apartada(finca->conexion(), tabla, true);
            EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 5, c.subtipo, ruta)) << c.tabla;
            avisos = apartada.avisos;
        }
        EXPECT_EQ(avisos, QStringList{QStringLiteral("3078 ProduccionPorTiempo 0")}) << c.tabla << c.respuesta;
        EXPECT_TRUE(manejador.dialogos.colasVacias()) << c.tabla << c.respuesta;
        for (int fila = primera; fila <= ultima; ++fila)
            for (int col = 1; col <= 3; ++col) {
                double v = 7;
                if (c.guardado) {
                    const auto it = c.guardado->find(fila);
                    v = it == c.guardado->end() ? 0.0 : it->second[size_t(col - 1)];
                }
                const double guardado =
                    uno(QStringLiteral("SELECT \"%1\" FROM InformePorTiempo WHERE \"Número\" = ?").arg(col), {fila})
                        .toDouble();
                EXPECT_NEAR(guardado, v, 1e-9) << c.tabla << c.respuesta << " fila " << fila << ", columna " << col;
            }
        const QString texto = informes::leerPagina(ruta);
        if (c.fila) {
            QStringList l = texto.split(QStringLiteral("\r\n"));
            for (QString& x : l)
                x = x.trimmed();
            EXPECT_EQ(celdas(l, QString::fromUtf8(c.fila)), c.celdas) << c.tabla << c.respuesta;
        } else {
            EXPECT_TRUE(informes::esPaginaSinTabla(texto)) << c.tabla;
        }
        // FechasListados holds the interval, unless its store was gone past
        // or the run left before it.
        EXPECT_EQ(uno(QStringLiteral("SELECT Inicial FROM FechasListados")).toDate(),
                  tabla == QStringLiteral("FechasListados") || !c.fila ? QDate(2023, 1, 1) : QDate(2024, 3, 1))
            << c.tabla << c.respuesta;
    }
}

// Progress by columns done; a "stop" from the progress window ends the run.
TEST_F(ProduccionPurezaTest, ElAvanceVaPorColumnasYSePuedeParar)
{
    std::vector<int> avance;
    ProduccionPureza::CalcularLeche(finca->conexion(), estado(), [&](const QString&, int p) {
        avance.push_back(p);
        return true;
    });
    // Two intervals, three columns: 100 / 2 more each, full from the second.
    EXPECT_EQ(avance, (std::vector<int>{5, 50, 100, 100}));
    const Progreso parar = [](const QString&, int p) { return p < 30; };
    EXPECT_THROW(ProduccionPureza::CalcularCarne(finca->conexion(), estado(), parar), db::Error);
}

// No interval: the pure column alone, computed as with intervals, stored in
// InformePorTiempo column 1 and shown on both pages (the header's pure-breed
// cells at 65/3 and 65). A negative count computes no column and writes no
// cell, and the page is still written, with its labels and no value. Above
// eleven intervals the run is refused.
TEST_F(ProduccionPurezaTest, SinIntervalosSoloLaColumnaPuraYConNegativosNinguna)
{
    estado().NumeroPeriodos = 0;
    const TablaIndicadores leche0 = ProduccionPureza::CalcularLeche(finca->conexion(), estado());
    const TablaIndicadores carne0 = ProduccionPureza::CalcularCarne(finca->conexion(), estado());
    ASSERT_EQ(leche0.columnas(), 1);
    ASSERT_EQ(carne0.columnas(), 1);
    for (const auto& [fila, v] : leche())
        EXPECT_NEAR(leche0.valor(fila, 1), v[2], 1e-9) << fila;
    for (const auto& [fila, v] : carne())
        EXPECT_NEAR(carne0.valor(fila, 1), v[2], 1e-9) << fila;

    sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 7, \"2\" = 7 WHERE \"Número\" > 150"));
    const QStringList l = pagina(3);
    EXPECT_EQ(celdas(l, QStringLiteral("Desde")), QStringList{QStringLiteral("<TH  width='21.6666666666667%'>100%</TH>")});
    EXPECT_EQ(celdas(l, QStringLiteral("Hasta")), QStringList{QStringLiteral("<TH  width='65%'>&nbsp;</TH>")});
    EXPECT_EQ(celdas(l, QStringLiteral("Fila1")), td({"1"}));
    EXPECT_EQ(rellenos(l, QStringLiteral("<TD class='Tit2'>&nbsp;Lactancias vigentes</TD>")).size(), 2);
    EXPECT_EQ(l.filter(QStringLiteral("id='LecheMes")).size(), 1);
    EXPECT_EQ(celdas(pagina(4), QStringLiteral("Fila104")), td({"45"}));
    EXPECT_EQ(uno(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE Número = 151")).toInt(), 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT \"2\" FROM InformePorTiempo WHERE Número = 151")).toInt(), 7);

    sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 7 WHERE \"Número\" > 150"));
    sql(QStringLiteral("DELETE FROM FechasListados"));
    const QString siete = QStringLiteral("SELECT COUNT(*) FROM InformePorTiempo WHERE \"Número\" > 150 AND \"1\" = 7");
    const int antes = uno(siete).toInt();
    EXPECT_GE(antes, 104);
    const struct {
        int n;
        const char* ancho;
    } negativos[] = {{-1, "32.5"}, {-2, "65"}};
    for (const auto& [n, ancho] : negativos) {
        estado().NumeroPeriodos = n;
        EXPECT_EQ(ProduccionPureza::CalcularLeche(finca->conexion(), estado()).columnas(), 0) << n;
        for (int subtipo : {3, 4}) {
            const QStringList p = pagina(subtipo);
            EXPECT_TRUE(p.contains(QStringLiteral("<TABLE id='MyTable' width='100%'>"))) << n;
            EXPECT_EQ(celdas(p, QStringLiteral("Desde")),
                      QStringList{QStringLiteral("<TH  width='%1%'>100%</TH>").arg(QString::fromUtf8(ancho))})
                << n;
            EXPECT_TRUE(celdas(p, subtipo == 3 ? QStringLiteral("Fila1") : QStringLiteral("Fila104")).isEmpty()) << n;
            EXPECT_TRUE(p.contains(QStringLiteral("<HR color='white'>"))) << n;
        }
    }
    EXPECT_EQ(uno(siete).toInt(), antes);
    // No column ran: the period of none was written.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM FechasListados")).toInt(), 0);

    estado().NumeroPeriodos = 12;
    EXPECT_THROW(ProduccionPureza::CalcularLeche(finca->conexion(), estado()), db::Error);
    EXPECT_THROW(ProduccionPureza::CalcularCarne(finca->conexion(), estado()), db::Error);
}

}  // namespace
