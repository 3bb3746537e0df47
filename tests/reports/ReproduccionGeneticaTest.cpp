// The reproduction report by breed purity on two crossbred ewes whose cells
// are known, its page, and small flocks for the edges of single rows.

#include "FincaInformes.h"
#include "RespuestasCorrida.h"

#include "core/ControlErrores.h"
#include "core/ControlErroresPaso.h"
#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "reports/ReproduccionPorGenetica.h"
#include "reports/basInformes.h"
#include "support/TestEnv.h"

#include <QFile>

#include <functional>
#include <map>
#include <vector>

namespace {

// Builds small flocks of half Manchega, half Lacaune ewes in a test farm and checks the figures
// that ReproduccionPorGenetica computes from them by row number and breed column. The fixture's
// helpers write the animals, services, conceptions and calvings, and each test then either calls
// Calcular and reads the table or writes the HTML page and picks cells out of it. SetUp must
// create the two breeds before any ewe, since each ewe's composition stores their ids. Calcular
// and the page both take their interval and principal breed from the shared estado(), so a test
// that changes it does so before running the report.
QDate d(int mes, int dia, int anno = 2023) { return QDate(anno, mes, dia); }

class ReproduccionGeneticaTest : public informes::FincaInformes {
protected:
    // The id comes from last_insert_rowid(), so no other insert may run between the two
    // statements. The short name is the first three letters, "Man" for Manchega.
    qint32 raza(const QString& nombre)
    {
        sql(QStringLiteral("INSERT INTO Razas (Nombre, NombreCorto) VALUES (?, ?)"), {nombre, nombre.left(3)});
        return uno(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    }
    // A ewe on the farm since birth, Manchega ½ Lacaune ½ (column 2 of 3).
    qint32 oveja(const char* nombre, const QVariant& nacimiento)
    {
        // A null QVariant asks for a ewe with no birth date, which a plain QDate argument could
        // not tell apart from a mistake in the date. Both branches return the new id, and the
        // halves of M and L inserted next are what put the ewe in column 2.
        const qint32 id = nacimiento.isNull() ? animalSinNacimiento(nombre)
                                              : animal({nombre, -1, nacimiento.toDate()});
        sql(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2) "
                           "VALUES (?, ?, 1, 2, ?, 1, 2)"),
            {id, M, L});
        return id;
    }
    // The birth date column is left out of the insert, so it stays null, while the ewe is present
    // and alive from 2020 on. She also gets a calving number 0 with no date and no young, which
    // the report must not count as a calving.
    qint32 animalSinNacimiento(const char* nombre)
    {
        sql(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, FechaIngresoGranja, Presente, Vivo) "
                           "VALUES (?, -1, '2020-01-01', -1, -1)"),
            {QString::fromUtf8(nombre)});
        const qint32 id = uno(QStringLiteral("SELECT last_insert_rowid()")).toInt();
        sql(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, IDCria) VALUES (?, 0, 0)"), {id});
        return id;
    }
    void servicio(qint32 id, const QDate& fecha)
    {
        sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, ?, -1)"), {id, fecha});
    }
    // A pregnancy check 30 days after the conception.
    void concepcion(qint32 id, const QDate& fecha)
    {
        sql(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, 30)"),
            {id, fecha.addDays(30)});
    }

    // The base must be set up first because raza() already writes to the farm. The interval is 1
    // January to 31 July 2023, and a NumeroPeriodos of 2 gives three columns. The list of
    // secondary breeds is cleared because a chosen one changes which animals the pure column
    // selects.
    void SetUp() override
    {
        FincaInformes::SetUp();
        M = raza(QStringLiteral("Manchega"));
        L = raza(QStringLiteral("Lacaune"));
        estado().FechaInicialInforme = d(1, 1);
        estado().FechaFinalInforme = d(7, 31);
        estado().NumeroPeriodos = 2;
        estado().Periodicidad = 1;
        estado().UnidadPeriodo = QStringLiteral("m");
        estado().IDRazaPrincipal = qint16(M);
        estado().ListaRazasSecundarias.clear();
    }

    // H1 and A1 of the worked report.
    void dosOvejas()
    {
        // H1 reaches 365 days on 1 January 2023, so her first service comes 9 days later and her
        // conception 30 days later. The services are 21 days apart, and from 31 January to the
        // calving on 30 June there are 150 days.
        const qint32 h1 = oveja("H1", d(1, 1, 2022));
        servicio(h1, d(1, 10));
        servicio(h1, d(1, 31));
        concepcion(h1, d(1, 31));
        parto(h1, 1, d(6, 30));
        // A1 is the adult. Her calvings of 1 February 2022 and 2023 are 365 days apart, and the
        // conception of 4 September 2022 gives a gestation of 150 days. After the last calving,
        // the first service comes at 70 days and the conception at 91. She is still pregnant when
        // the interval ends.
        const qint32 a1 = oveja("A1", d(1, 1, 2019));
        parto(a1, 1, d(1, 1, 2021));
        parto(a1, 2, d(2, 1, 2022));
        parto(a1, 3, d(2, 1));
        servicio(a1, d(9, 4, 2022));
        concepcion(a1, d(9, 4, 2022));
        servicio(a1, d(4, 12));
        servicio(a1, d(5, 3));
        concepcion(a1, d(5, 3));
    }

    QString generarPagina()
    {
        // Every call writes into a new directory, so a second page in the same test cannot be
        // confused with the first.
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 5, 2, ruta));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }
    // The value cells of page row FilaK.
    static QStringList celdas(const QStringList& lineas, int k, int columnas)
    {
        // The closing quote and the space keep Fila1 from matching Fila10. The cells are expected
        // one to a line, starting two lines below the line that holds the id. An id that is not on
        // the page gives an empty list, which the tests use to prove that a row is absent.
        const QString id = QStringLiteral("id='Fila%1' ").arg(k);
        for (qsizetype i = 0; i < lineas.size(); ++i)
            if (lineas[i].contains(id)) {
                QStringList r;
                for (int j = 0; j < columnas; ++j)
                    r << lineas[i + 2 + j].chopped(5).mid(4);  // "<TD>" … "</TD>"
                return r;
            }
        return {};
    }

    // Row ids of the two breeds, 0 until SetUp fills them in.
    qint32 M = 0, L = 0;
};

TEST_F(ReproduccionGeneticaTest, DosOvejasCruzadasDanLasCeldasDeLaColumnaDeSuPureza)
{
    dosOvejas();
    // Worked from the two ewes: row 89 is 21 over H1's 9 days, and row 92 is her 374 days divided
    // by 30.416 and rounded to 12.3. Row 104 is 21 over A1's 70 days less 45, as a percentage: 21
    // / 25 = 84. Rows 135 and 138 are 50 because A1 is pregnant at the end and H1 has already
    // calved.
    const std::map<int, double> columna2{
        {89, 21.0 / 9},         {91, 1},   {92, 12.3},  {93, 9},    {94, 1},   {95, 21},  {96, 1},  {97, 2},
        {99, 395 / 30.416},     {100, 30}, {101, 1},    {102, 545 / 30.416},   {103, 150}, {104, 84}, {105, 1},
        {106, 70},              {107, 1},  {108, 21},   {109, 100}, {110, 2},  {112, 21}, {113, 91}, {114, 1},
        {115, 365},             {116, 150}, {122, 1},   {128, 2},   {129, 2},  {130, 100}, {135, 50}, {138, 50}};
    const TablaIndicadores t = ReproduccionPorGenetica::Calcular(finca->conexion(), estado());
    ASSERT_EQ(t.columnas(), 3);
    for (int fila = 89; fila <= 150; ++fila) {
        // Row 137 is not computed, so its cell must be null and not merely 0.
        if (fila == 137) {
            EXPECT_TRUE(t.celda(fila, 2).isNull());
            continue;
        }
        for (int col = 1; col <= 3; ++col) {
            const auto it = columna2.find(fila);
            // A row missing from the map must be 0 in column 2, and columns 1 and 3 must be 0
            // throughout, since neither ewe is of those purities. A new figure that leaks into
            // another row or column therefore fails here.
            const double v = col == 2 && it != columna2.end() ? it->second : 0.0;
            EXPECT_NEAR(t.valor(fila, col), v, 1e-12) << "fila " << fila << ", columna " << col;
        }
    }

    const QStringList l = generarPagina().split(QStringLiteral("\r\n"));
    const std::map<int, QString> pagina{{1, QStringLiteral("233.3")}, {4, QStringLiteral("12.3")},
                                        {5, QStringLiteral("9")},    {7, QStringLiteral("21")},
                                        {11, QStringLiteral("13")},  {14, QStringLiteral("17.9")},
                                        {16, QStringLiteral("84")},  {27, QStringLiteral("365")},
                                        {34, QStringLiteral("100")}, {40, QStringLiteral("2")},
                                        {41, QStringLiteral("2")},   {42, QStringLiteral("100")},
                                        {47, QStringLiteral("50")},  {49, QStringLiteral("50")}};
    // Fila48 shows row 136, Fila49 row 138: row 137 is passed over.
    for (int k = 1; k <= 61; ++k) {
        // Page rows are numbered without a gap while table rows skip 137: Fila48 is 88 + 48 = 136,
        // Fila49 is 89 + 49 = 138 and Fila61 is 150. This is also why there is no Fila62.
        const int numero = k <= 48 ? 88 + k : 89 + k;
        const QStringList c = celdas(l, k, 3);
        ASSERT_EQ(c.size(), 3) << "Fila" << k;
        EXPECT_EQ(c[0], QStringLiteral("0")) << "Fila" << k;
        EXPECT_EQ(c[2], QStringLiteral("0")) << "Fila" << k;
        // The page rounds to one decimal and shows row 89 as a percentage, so 21 / 9 prints as
        // 233.3 and 395 / 30.416 as 13. Cells are compared with the listed texts, or with 0 where
        // the table has no figure.
        if (const auto it = pagina.find(k); it != pagina.end()) {
            EXPECT_EQ(c[1], it->second) << "Fila" << k;
        } else if (!columna2.contains(numero)) {
            EXPECT_EQ(c[1], QStringLiteral("0")) << "Fila" << k;
        }
    }
    EXPECT_TRUE(celdas(l, 62, 3).isEmpty());
}

TEST_F(ReproduccionGeneticaTest, LaPaginaSaltaLaFila137YCierraLaTabla)
{
    dosOvejas();
    // The angle brackets in the name make the heading prove that breed names are escaped for HTML.
    sql(QStringLiteral("UPDATE Razas SET Nombre = 'Lacaune <F1>' WHERE IDRaza = ?"), {L});
    estado().ListaRazasSecundarias = QStringLiteral(", %1").arg(L);
    const QString html = generarPagina();
    const QStringList l = html.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(html.contains(QStringLiteral("<H2>Reproducción por Raza Manchega cruzada con Lacaune &lt;F1&gt;</H2>")));
    // The pure column selects nobody when a secondary breed is chosen.
    EXPECT_EQ(celdas(l, 47, 3), QStringList({QStringLiteral("0"), QStringLiteral("50"), QStringLiteral("0")}));
    // Fila48 is row 136 and Fila49 row 138, whatever row 137 holds.
    sql(QStringLiteral("UPDATE InformePorTiempo SET \"2\" = 99 WHERE \"Número\" = 137"));
    const QStringList l2 = generarPagina().split(QStringLiteral("\r\n"));
    EXPECT_EQ(celdas(l2, 48, 3)[1], QStringLiteral("0"));
    EXPECT_EQ(celdas(l2, 49, 3)[1], QStringLiteral("50"));
    for (const QString& clave : {QStringLiteral("ConcepcionDiasPosparto"), QStringLiteral("ConcepcionEdadNovillas")})
        for (int j = 1; j <= 3; ++j)
            EXPECT_TRUE(html.contains(QStringLiteral("<TD name='%1' id='%1%2'><img src='res/Grafico.jpg'").arg(clave).arg(j)));
    // indexOf gives -1 when the closing sequence is missing, so that is asserted first; otherwise
    // the search for later rows would not start at the table's end.
    const qsizetype fin = html.indexOf(QStringLiteral("</TABLE>\r\n<HR color='White'>\r\n"));
    ASSERT_GE(fin, 0);
    EXPECT_EQ(html.indexOf(QStringLiteral("<TR"), fin), -1);
}

// Each case lays down its own ewes (column 2) and names the cells it fixes.
TEST_F(ReproduccionGeneticaTest, BordesDeLasFilas)
{
    // The cells name only the rows a case is about; all of them are read in column 2.
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        std::map<int, double> celdas;
    };
    // Ewes served on one day, of which the first `concebidas` conceive at that service. With 1 of
    // 8 the rate is 12.5 and row 117 must be 12, with 2 of 3 it is 66.7 and must be 67: halves go
    // to the even number, and nothing is simply cut off.
    const auto novillas = [this](int n, int concebidas) {
        for (int i = 0; i < n; ++i) {
            const qint32 id = oveja("N", d(1, 1, 2022));
            servicio(id, d(3, 1));
            if (i < concebidas)
                concepcion(id, d(3, 1));
        }
    };
    // Each ewe conceives on 1 March, x days after her calving. Days 30 and 31 fall on either side
    // of the border between rows 119 and 120, and 241 falls in row 127; each row holds its share
    // of the conceptions, not a percentage.
    const auto posparto = [this](std::initializer_list<int> dias) {
        for (int x : dias) {
            const qint32 id = oveja("V", d(1, 1, 2019));
            parto(id, 1, d(3, 1).addDays(-x));
            concepcion(id, d(3, 1));
        }
    };
    const Caso casos[] = {
        {"medianas 1, 2, 3 y 10",
         [&] {
             // These are 1, 2, 3 and 10 days past the 365th, so the median is the middle of 2 and
             // 3, and row 89 is 21 / 2.5 = 8.4.
             for (int dias : {366, 367, 368, 375}) {
                 const qint32 id = oveja("N", d(1, 1, 2022));
                 servicio(id, d(1, 1, 2022).addDays(dias));
             }
         },
         {{93, 2.5}, {89, 8.4}}},
        {"mediana 0 del intervalo apta-servicio",
         [&] {
             const qint32 id = oveja("N", d(1, 1, 2022));
             servicio(id, d(1, 1, 2022).addDays(365));
         },
         {{93, 0}, {89, 0}}},
        {"mediana de 45 días del parto al primer servicio",
         [&] {
             const qint32 id = oveja("V", d(1, 1, 2019));
             parto(id, 2, d(2, 1));
             // A median of exactly 45 makes the divisor of row 104 zero, and the row must read 0.
             servicio(id, d(2, 1).addDays(45));
         },
         {{106, 45}, {104, 0}, {105, 1}}},
        {"del parto con hora al primer servicio, días entre los momentos",
         [&] {
             const qint32 id = oveja("V", d(1, 1, 2019));
             sql(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) "
                                "VALUES (?, 2, '2023-02-01 20:00:00', 0)"),
                 {id});
             // From 20:00 on the calving day to the start of the 45th day after it there are 44
             // days and 4 hours, which counts as 44.
             servicio(id, d(2, 1).addDays(45));
         },
         {{106, 44}, {105, 1}}},
        {"un primer servicio más tarde el día del parto",
         [&] {
             const qint32 id = oveja("V", d(1, 1, 2019));
             parto(id, 2, d(2, 1));
             sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) "
                                "VALUES (?, '2023-02-01 20:00:00', -1)"),
                 {id});
             // The service at 20:00 on the calving day still counts as the first one after it. To
             // the conception there are 30 days and 4 hours from the service, hence 30, and 31
             // from the calving.
             concepcion(id, d(3, 4));
         },
         {{112, 30}, {113, 31}, {120, 1}}},
        {"del celo con hora al primer parto, días entre los momentos",
         [&] {
             const qint32 id = oveja("N", d(1, 1, 2022));
             // EsServicio is 0, so this is a heat without service, and the gestation is still
             // counted from it: 148 days and 10 hours give 148.
             sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) "
                                "VALUES (?, '2023-01-10 20:00:00', 0)"),
                 {id});
             sql(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) "
                                "VALUES (?, 1, '2023-06-08 06:00:00', 0)"),
                 {id});
         },
         {{101, 1}, {103, 148}}},
        {"primeros servicios a 300, 365 y 400 días",
         [&] {
             for (int dias : {300, 365, 400}) {
                 const qint32 id = oveja("N", d(1, 1, 2023).addDays(-dias));
                 servicio(id, d(1, 1));
             }
         },
         {{92, 12.0}}},
        {"primeros servicios a 300 y 400 días",
         [&] {
             // The middle of 300 and 400 days is 350, or 11.507 months, which rounds to 11.5.
             // Rounding each age first would give 9.9 and 13.2, whose middle is 11.55.
             for (int dias : {300, 400}) {
                 const qint32 id = oveja("N", d(1, 1, 2023).addDays(-dias));
                 servicio(id, d(1, 1));
             }
         },
         {{92, 11.5}}},
        {"1 de 8 primeros servicios concibe", [&] { novillas(8, 1); }, {{117, 12}}},
        {"2 de 3 primeros servicios conciben", [&] { novillas(3, 2); }, {{117, 67}}},
        {"posparto de 30, 31 y 241 días", [&] { posparto({30, 31, 241}); },
         {{119, 1.0 / 3}, {120, 1.0 / 3}, {121, 0}, {126, 0}, {127, 1.0 / 3}}},
        {"clases 1, 1, 3 y 9", [&] { posparto({10, 20, 75, 300}); },
         {{119, 0.5}, {120, 0}, {121, 0.25}, {127, 0.25}}},
        {"gestaciones de 59 a 170 días",
         [&] {
             // Of six ewes, 59 days falls in row 134, 60 and 104 in row 135, and 105 and 169 in
             // row 136. At 170 days a ewe no longer counts as pregnant, so row 138 is five of six.
             for (int dias : {59, 60, 104, 105, 169, 170}) {
                 const qint32 id = oveja("G", d(1, 1, 2020));
                 concepcion(id, d(7, 31).addDays(-dias));
             }
         },
         {{134, 100.0 / 6}, {135, 200.0 / 6}, {136, 200.0 / 6}, {138, 500.0 / 6}}},
        {"un parto 0 fechado",
         [&] {
             const qint32 id = oveja("C", d(1, 1, 2020));
             // Dating calving 0 moves the ewe only in some rows. Her two services per conception
             // stay in row 128 with the ewes that have not calved, while her abortion and
             // stillbirth count in rows 141 and 147, not in 139 and 145.
             sql(QStringLiteral("UPDATE Partos SET Fecha = '2022-06-01' WHERE IDAnimal = ? AND IDParto = 0"), {id});
             servicio(id, d(2, 1));
             servicio(id, d(3, 1));
             concepcion(id, d(3, 1));
             sql(QStringLiteral("INSERT INTO Abortos (IDAnimal, Fecha) VALUES (?, '2023-04-01')"), {id});
             sql(QStringLiteral("INSERT INTO Curativa (IDAnimal, Fecha, IDDiagnostico) VALUES (?, '2023-04-01', 21)"),
                 {id});
         },
         {{128, 2}, {129, 0}, {139, 0}, {141, 1}, {143, 1}, {145, 0}, {147, 1}}},
        {"mortinatos sobre los partos del grupo",
         [&] {
             for (int i = 0; i < 4; ++i) {
                 const qint32 id = oveja("P", d(1, 1, 2021));
                 parto(id, 1, d(3, 1));
                 // One stillbirth over the four calvings of the group gives 25 percent.
                 if (i == 0)
                     sql(QStringLiteral("INSERT INTO Curativa (IDAnimal, Fecha, IDDiagnostico) VALUES (?, ?, 21)"),
                         {id, d(3, 1)});
             }
         },
         {{145, 1}, {146, 25}, {148, 0}, {149, 1}, {150, 25}}},
        {"servicio con hora el último día del periodo",
         [&] {
             const qint32 id = oveja("H", d(1, 1, 2022));
             sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) "
                                "VALUES (?, '2023-07-31 10:00:00', -1)"),
                 {id});
         },
         {{91, 1}, {93, 211}, {97, 1}}},
        {"edad de cría: el fin menos M días, en día entero",
         [&] {
             oveja("J", d(7, 31).addDays(-364));  // 12 × 30.416 = 364.992 days: not yet
             oveja("K", d(7, 31).addDays(-365));
             const qint32 id = oveja("G", d(1, 1, 2020));
             // K and G make up the group and only G is pregnant, so both rows are 50; counting J
             // as well would make them a third.
             concepcion(id, d(7, 31).addDays(-80));
         },
         {{135, 50}, {138, 50}}},
        {"servicios y concepciones sin fecha de nacimiento",
         [&] {
             const qint32 id = oveja("S", QVariant());
             servicio(id, d(3, 1));
             concepcion(id, d(3, 1));
         },
         {{91, 1}, {92, 0}, {93, 0}, {99, 0}, {100, 0}, {117, 100}}},
    };
    for (const Caso& k : casos) {
        // Each case needs an empty farm, or ewes of the case before would enter its medians and
        // shares. Razas is left alone because M and L must stay valid.
        for (const char* tabla : {"Animales", "Partos", "CaloresServicios", "Palpaciones", "RazaAnimales", "Abortos",
                                  "Curativa"})
            sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(tabla)));
        k.preparar();
        const TablaIndicadores t = ReproduccionPorGenetica::Calcular(finca->conexion(), estado());
        for (const auto& [fila, v] : k.celdas)
            EXPECT_NEAR(t.valor(fila, 2), v, 1e-12) << k.nombre << ": fila " << fila;
    }
}

TEST_F(ReproduccionGeneticaTest, ConGrupoLasVentanasCubrenElIntervaloYUnServicioEnDosCuentaUnaVez)
{
    const qint32 id = oveja("N", d(1, 1, 2022));
    servicio(id, d(3, 1));
    const qint32 lote = grupo(QStringLiteral("Lote"));
    enGrupo(id, lote, d(1, 1), d(6, 30));
    // The second stay has no end date and overlaps the first, so the service of 1 March lies in
    // both windows. It must count once, and the open window must close on the report's last day.
    enGrupo(id, lote, d(2, 1));
    criterio(QStringLiteral("Poblacion"), QStringLiteral("Grupo"), QStringLiteral("Lote"));
    const TablaIndicadores t = ReproduccionPorGenetica::Calcular(finca->conexion(), estado());
    EXPECT_EQ(t.valor(91, 2), 1);
    EXPECT_EQ(t.valor(97, 2), 1);
    // The windows span the report's interval, whatever the count of columns.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(FechaInicio || ' ' || FechaFin, '; ') FROM "
                                 "(SELECT * FROM IncluidosDinamicos WHERE IDAnimal = ? ORDER BY FechaInicio)"),
                  {id})
                  .toString(),
              QStringLiteral("2023-01-01 2023-06-30; 2023-02-01 2023-07-31"));
}

// A source of the run that cannot be read (the services, the breeds every
// column is cut by), or the store of its table, is asked alone under the
// run's name at step 0 and the answer acts on it: tried again once it is
// back, the run is the clean one; gone on past (at once or after a retry
// that fails again), the columns are computed as if it had no rows, stored
// and written; left, the page has no table and the stored figures stay as
// they were. The young per calving are no source of this report: without
// their view the run is the clean one, and nothing is asked.
TEST_F(ReproduccionGeneticaTest, UnaFuenteQueNoSeLeeSePideSolaYLaRespuestaObraSobreElla)
{
    dosOvejas();
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    struct Corrida {
        QString pagina;
        std::vector<double> guardado;  // columns 1 to 3, rows 89 to 150
    };
    // The run after `antes`, on stored figures of -7.
    const auto correr = [&](const std::function<void()>& antes = {}) {
        sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = -7, \"2\" = -7, \"3\" = -7 "
                           "WHERE \"Número\" BETWEEN 89 AND 150"));
        if (antes)
            antes();
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 5, 2, ruta));
        Corrida r{informes::leerPagina(ruta), {}};
        for (int col = 1; col <= 3; ++col)
            for (int fila = 89; fila <= 150; ++fila)
                r.guardado.push_back(
                    uno(QStringLiteral("SELECT \"%1\" FROM InformePorTiempo WHERE \"Número\" = ?").arg(col), {fila})
                        .toDouble());
        return r;
    };
    const Corrida limpia = correr();
    ASSERT_FALSE(informes::esPaginaSinTabla(limpia.pagina));
    const std::vector<double> sinGuardar(limpia.guardado.size(), -7);

    // The view's own CREATE statement is kept so that running it again restores the view exactly
    // after the drop.
    const QString crias =
        uno(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'vw_NumCriasParto'")).toString();
    {
        informes::ManejadorEscuchado manejador;
        const Corrida sinCrias = correr([&] { sql(QStringLiteral("DROP VIEW vw_NumCriasParto")); });
        sql(crias);
        EXPECT_TRUE(manejador.avisos.isEmpty()) << manejador.avisos.join(u',').toStdString();
        EXPECT_EQ(sinCrias.pagina, limpia.pagina);
        EXPECT_EQ(sinCrias.guardado, limpia.guardado);
    }

    const auto renombrar = [&](const char* de, const char* a) {
        sql(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QString::fromLatin1(de), QString::fromLatin1(a)));
    };
    // `vaciar` and `llenar` are null for the store, which has no meaning as an empty source; the
    // loop then takes the clean page and untouched figures as the result expected when the run
    // goes on.
    struct Caso {
        const char* fuente;
        std::function<void()> quitar, reponer;  // the failure and its end
        std::function<void()> vaciar, llenar;   // the source with no rows, and back
    };
    const std::vector<Caso> casos{
        {"CaloresServicios", [&] { renombrar("CaloresServicios", "Guardada"); },
         [&] { renombrar("Guardada", "CaloresServicios"); },
         [&] {
             renombrar("CaloresServicios", "Guardada");
             // The view takes the table's name with the same columns and no rows, so reads succeed
             // and find nothing. It must be dropped before the table can have its name back.
             sql(QStringLiteral("CREATE VIEW CaloresServicios AS SELECT * FROM Guardada WHERE 0"));
         },
         [&] {
             sql(QStringLiteral("DROP VIEW CaloresServicios"));
             renombrar("Guardada", "CaloresServicios");
         }},
        {"RazaAnimales", [&] { renombrar("RazaAnimales", "Guardada"); },
         [&] { renombrar("Guardada", "RazaAnimales"); },
         [&] {
             // The copy keeps the column order, which the later INSERT ... SELECT * relies on to
             // put the rows back by position.
             sql(QStringLiteral("CREATE TABLE Guardada AS SELECT * FROM RazaAnimales"));
             sql(QStringLiteral("DELETE FROM RazaAnimales"));
         },
         [&] {
             sql(QStringLiteral("INSERT INTO RazaAnimales SELECT * FROM Guardada"));
             sql(QStringLiteral("DROP TABLE Guardada"));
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
            // If emptying the source left the page unchanged, the comparisons that follow could
            // not tell a skipped source from one that was read.
            EXPECT_NE(sin.pagina, limpia.pagina) << c.fuente;  // the source counts in the figures
            EXPECT_FALSE(informes::esPaginaSinTabla(sin.pagina)) << c.fuente;
        } else {
            sin = {limpia.pagina, sinGuardar};
        }
        informes::CadaRespuesta(std::string(c.fuente), QStringLiteral("ReproduccionPorTiempo"),
                                std::string(c.fuente) == "InformePorTiempo", c.quitar, c.reponer, correr, limpia, sin,
                                sinGuardar);
    }
}

TEST_F(ReproduccionGeneticaTest, IntervalosFueraDeRangoSeRechazan)
{
    // An interval count of 2 gives three columns, so 12 would need thirteen, one more than the
    // stored table has. Zero and negative counts must throw as well.
    for (int n : {0, -1, 12}) {
        estado().NumeroPeriodos = n;
        EXPECT_THROW(ReproduccionPorGenetica::Calcular(finca->conexion(), estado()), db::Error) << n;
    }
}

TEST_F(ReproduccionGeneticaTest, LaVistaDaUnaFilaPorAnimalConSuPrimeraComposicion)
{
    const qint32 a = oveja("A", d(1, 1, 2020));
    // A second composition for the same ewe, pure Lacaune, must neither add a row to the view nor
    // replace the first one. A join on the view would otherwise count her twice.
    sql(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (?, ?, 1, 1)"), {a, L});
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM vw_Genetica WHERE IDAnimal = ?"), {a}).toInt(), 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT IDRaza1 FROM vw_Genetica WHERE IDAnimal = ?"), {a}).toInt(), M);
    EXPECT_EQ(uno(QStringLiteral("SELECT FechaEntrada FROM vw_Genetica WHERE IDAnimal = ?"), {a}).toString(),
              QStringLiteral("2020-01-01"));
}

}  // namespace
