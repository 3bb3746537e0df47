// The upload rows, the parameters and the four calculators of the
// projections over small flocks laid down by hand, and the derived values.

#include "FincaInformes.h"
#include "support/TrampaEscuchada.h"

#include "core/ParametrosInforme.h"
#include "core/db/DbError.h"
#include "webanalysis/stochastic/CalculadoresEstocasticos.h"
#include "webanalysis/stochastic/EstadoEstocastico.h"

#include <QRegularExpression>

#include <functional>
#include <map>
#include <tuple>

using namespace basEstocastico;

namespace {

// The siglas and values of an upload text, in order.
std::vector<std::pair<std::string, std::string>> filas(const QString& texto)
{
    // Finds the rows wherever they stand and skips the brackets and commas between them. A row of
    // another shape is left out of the list, so the size checks on the result also notice a badly
    // written row.
    std::vector<std::pair<std::string, std::string>> r;
    auto it = QRegularExpression(QStringLiteral("\\{\"IdFinca\":\"[^\"]*\", \"Sigla\":\"([^\"]*)\", \"Valor\":\"([^\"]*)\"\\}"))
                  .globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        r.emplace_back(m.captured(1).toStdString(), m.captured(2).toStdString());
    }
    return r;
}

// Gives the first row with the sigla, which matters in a full set, where CF can appear both as a
// parameter and as a derived value. The text for a missing row differs from an empty value, so the
// two cannot be confused.
std::string valorDe(const QString& texto, const std::string& sigla)
{
    for (const auto& [s, v] : filas(texto))
        if (s == sigla)
            return v;
    return "(ninguno)";
}

// The calculators read the farm's tables and leave their results in three places: the returned
// rows, the values kept in s, and the lines of InformePorTiempo. The tests look at all three. s
// also carries seleccionDinamica from the population calculator to the others, so the order of the
// calls matters wherever a criterion is set.
class Estocastico : public informes::FincaInformes {
protected:
    void SetUp() override
    {
        FincaInformes::SetUp();
        // With no parameters left from the template, a calculator that falls back on one gets 0
        // unless the test has laid it down.
        sql(QStringLiteral("DELETE FROM ParamEstocastico"));
        periodoAnalisis(QDate(2023, 1, 1), QDate(2023, 12, 31));
        s.finca.codigoWeb = QStringLiteral("1234");
    }
    void periodoAnalisis(const QDate& inicio, const QDate& fin)
    {
        sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {inicio, fin});
    }
    // Adds the animal together with its entry row, dated at its arrival or, for one without an
    // arrival date, at its birth. The calculators expect that row: the test that deletes it sees
    // the central handler called.
    qint32 oveja(const informes::Animal& x)
    {
        const qint32 id = animal(x);
        sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, ?)"),
            {id, x.ingreso.isValid() ? x.ingreso : x.nacimiento});
        return id;
    }
    // An adult ewe: born 2015, first calving 2017.
    qint32 adulta()
    {
        const qint32 id = oveja({"A", -1, QDate(2015, 1, 1), QDate(2015, 2, 1)});
        parto(id, 1, QDate(2017, 3, 1));
        return id;
    }
    // The sigla serves as the name too; the lookup goes by the sigla.
    void parametro(const char* sigla, double valor)
    {
        sql(QStringLiteral("INSERT INTO ParamEstocastico (Nombre, Sigla, Valor) VALUES (?, ?, ?)"),
            {QString::fromLatin1(sigla), QString::fromLatin1(sigla), valor});
    }
    void control(qint32 id, const QDate& dia, double litros, bool primero = false)
    {
        sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, ?)"),
            {id, dia, litros, primero ? -1 : 0});
    }
    void secado(qint32 id, const QDate& dia) { sql(QStringLiteral("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)"), {id, dia}); }
    // Empties the flock and the parameters and starts a new state, so that no value from one case
    // reaches the next. FechasListados, Categorias and InformePorTiempo are left alone: a case
    // that depends on them has to set them itself.
    void limpiar()
    {
        for (const char* t : {"SalidaAnimales", "EntradaAnimales", "Partos", "Animales", "ParamEstocastico",
                              "ControlLechero", "Secado", "Pesajes", "Destetes"})
            sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        s = EstadoEstocastico{};
        s.finca.codigoWeb = QStringLiteral("1234");
    }
    // The value that a calculator stored in the first period column of InformePorTiempo, looked up
    // by line number.
    double guardada(int fila)
    {
        return uno(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" = ?"), {fila}).toDouble();
    }
    EstadoEstocastico s;
};

// ---- Rows and parameters --------------------------------------------------------

TEST_F(Estocastico, LaFilaDeUnIndicadorYElParametroDeUnaSigla)
{
    // Each row opens with its own comma and ends with a line break, so rows can simply be joined.
    // The member form takes the web code from the state.
    EXPECT_EQ(ArmarFilaIndicador(QStringLiteral("1234"), QStringLiteral("TD"), QStringLiteral("0.3")),
              QStringLiteral(", {\"IdFinca\":\"1234\", \"Sigla\":\"TD\", \"Valor\":\"0.3\"}\r\n"));
    EXPECT_EQ(s.ArmarFilaIndicador(QStringLiteral("TR"), QString()),
              QStringLiteral(", {\"IdFinca\":\"1234\", \"Sigla\":\"TR\", \"Valor\":\"\"}\r\n"));
    EXPECT_EQ(ArmarFilaIndicador(QStringLiteral("1"), QStringLiteral("A\"B"), QStringLiteral("1")),
              QStringLiteral(", {\"IdFinca\":\"1\", \"Sigla\":\"A\\\"B\", \"Valor\":\"1\"}\r\n"));

    parametro("TD", 0.25);
    sql(QStringLiteral("INSERT INTO ParamEstocastico (Nombre, Sigla, Valor) VALUES ('x', 'PNAC', NULL)"));
    EXPECT_DOUBLE_EQ(BuscarParametroEstocastico(*finca->conexion(), QStringLiteral("TD")), 0.25);
    // A sigla without a row gives 0 quietly, unlike the row with a NULL value below, which goes to
    // the handler first.
    EXPECT_DOUBLE_EQ(BuscarParametroEstocastico(*finca->conexion(), QStringLiteral("TR")), 0.0);
    {
        // A value without a value: the central handler, then 0.
        informes::ManejadorEscuchado manejador;
        EXPECT_DOUBLE_EQ(BuscarParametroEstocastico(*finca->conexion(), QStringLiteral("PNAC")), 0.0);
        EXPECT_EQ(manejador.avisos, QStringList{QStringLiteral("94 BuscarParametroEstocastico")});
    }
    EXPECT_DOUBLE_EQ(s.valor(QStringLiteral("TR")), 0.0);  // a sigla without a value
}

TEST_F(Estocastico, ElCodigoWebYLosRedondeos)
{
    // Spaces around the digits and zeros in front are accepted, but the number must be greater
    // than zero, so "00" fails.
    for (const char* bueno : {"1234", " 7 ", "0012"})
        EXPECT_TRUE(CodigoWebValido(QString::fromLatin1(bueno))) << bueno;
    for (const char* malo : {"0", "", "12a", "-5", "00", "1.5"})
        EXPECT_FALSE(CodigoWebValido(QString::fromLatin1(malo))) << malo;
    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.6 is no half and
    // gives 3.
    const std::pair<double, qint64> pares[] = {{2.5, 2}, {3.5, 4}, {4.5, 4}, {-2.5, -2}, {2.6, 3}};
    for (const auto& [v, r] : pares)
        EXPECT_EQ(RedondearPar(v), r) << v;
    EXPECT_EQ(Formato(30), QStringLiteral("30."));
    EXPECT_EQ(Formato(4.0 / 3), QStringLiteral("1.33"));
}

// The identity read afresh: a farm without rows gets empty values, not the
// values of the farm read before, and an owner without e-mail a made-up one.
TEST_F(Estocastico, LaIdentidadDeLaFincaSeLeeCadaVez)
{
    sql(QStringLiteral("DELETE FROM DatosFinca"));
    for (const auto& [k, v] : {std::pair{"txtCodigoWeb", "77"}, {"txtAliasFinca", "la_loma"}, {"txtPassword", "s3cr+t"},
                               {"txtMailProp0", "dueno@example.org"}, {"txtNomFinca", "La Loma"}})
        sql(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES (?, ?)"),
            {QString::fromLatin1(k), QString::fromLatin1(v)});
    IdentidadFinca f = LeerIdentidad(finca->conexion(), QStringLiteral("correo.test")).value();
    EXPECT_EQ(f.codigoWeb, QStringLiteral("77"));
    EXPECT_EQ(f.alias, QStringLiteral("la_loma"));
    EXPECT_EQ(f.password, QStringLiteral("s3cr+t"));
    EXPECT_EQ(f.correo, QStringLiteral("dueno@example.org"));
    EXPECT_EQ(f.nombreFinca, QStringLiteral("La Loma"));
    sql(QStringLiteral("DELETE FROM DatosFinca WHERE Control IN ('txtAliasFinca', 'txtMailProp0')"));
    f = LeerIdentidad(finca->conexion(), QStringLiteral("correo.test")).value();
    EXPECT_EQ(f.alias, QString());
    // Without an owner's address, the web code is put before the domain passed in: 77 and
    // correo.test.
    EXPECT_EQ(f.correo, QStringLiteral("77@correo.test"));
}

// ---- Calculators ------------------------------------------------------------------

TEST_F(Estocastico, PoblacionTasasDeDescarteYReposicion)
{
    struct Caso {
        const char* nombre;
        std::function<void()> rebanio;
        const char* td;
        const char* tr;
    };
    // In the first case 20 ewes present all year make 20 years. The six that leave on 2 January
    // and the three that calve on the last day add almost nothing, so TD is 6 / 20 = 0.3 and TR is
    // 3 / 20 = 0.15. In the second, one ewe gone by 1 April stays well under 365 days, so the
    // rates come from the parameters.
    const Caso casos[] = {
        {"5 salidas y 1 muerte en 20 años de hembra; 3 primeros partos", [&] {
             for (int i = 0; i < 20; ++i)
                 adulta();
             // The first of the six leaves with motive 2, the death, and the other five with
             // motive 1.
             for (int i = 0; i < 6; ++i)  // a day or two of presence each
                 salida(adulta(), QDate(2023, 1, 2), i == 0 ? 2 : 1);
             for (int i = 0; i < 3; ++i)
                 parto(oveja({"N", -1, QDate(2021, 1, 1)}), 1, QDate(2023, 12, 31));
         }, "0.3", "0.15"},
        {"menos de 365 días de hembra adulta: los parámetros", [&] {
             salida(adulta(), QDate(2023, 4, 1), 1);
             parametro("TD", 0.25);
             parametro("TR", 0.4);
         }, "0.25", "0.4"},
        {"sin salidas: el parámetro; sin su fila, 0", [&] {
             for (int i = 0; i < 4; ++i)
                 adulta();
             parametro("TD", 0.18);
         }, "0.18", "0."},
    };
    for (const Caso& c : casos) {
        limpiar();
        c.rebanio();
        const QString r = CalcularIndicadoresPoblacion(finca->conexion(), estado(), s);
        const auto f = filas(r);
        ASSERT_EQ(f.size(), 2u) << c.nombre;
        EXPECT_EQ(f[0], std::make_pair(std::string("TD"), std::string(c.td))) << c.nombre;
        EXPECT_EQ(f[1], std::make_pair(std::string("TR"), std::string(c.tr))) << c.nombre;
        // The number kept in the state has to match the text sent, because the derived values are
        // worked out from the state.
        EXPECT_DOUBLE_EQ(s.valor(QStringLiteral("TD")), QString::fromLatin1(c.td).toDouble()) << c.nombre;
    }
    EXPECT_EQ(guardada(64), 0);  // the rows stored are this run's
}

TEST_F(Estocastico, CarneLasCincoSiglas)
{
    // Replaces the limit of 6 that the loop sets before each case.
    auto limites = [&] {
        sql(QStringLiteral("UPDATE Categorias SET Maxima = 3 WHERE IDCategoria IN (1, 2)"));
    };
    struct Caso {
        const char* nombre;
        std::function<void()> rebanio;
        std::map<std::string, std::string> esperado;
    };
    const Caso casos[] = {
        {"sin partos", [&] { adulta(); }, {{"BDP", "0."}, {"CRD", "0."}}},
        {"más crías salidas y muertas que entradas: BDP negativo", [&] {
             limites();
             parto(adulta(), 2, QDate(2023, 3, 1));
             // One lamb comes in here, and the next two animals go out, one by sale and one by
             // death: 1 - 2 gives the BDP of -1.
             oveja({"C", 0, QDate(2023, 3, 1)});
             salida(oveja({"D", 0, QDate(2022, 12, 1)}), QDate(2023, 1, 20), 1);
             salida(oveja({"E", 0, QDate(2022, 12, 1)}), QDate(2023, 1, 20), 2);
         }, {{"BDP", "-1."}}},
        {"sin destetes: EDES y GDES de los parámetros", [&] {
             parametro("EDES", 90);
             parametro("GDES", 0.15);
             adulta();
         }, {{"EDES", "90."}, {"GDES", "0.15"}}},
        {"sin peso al nacer: PNAC 2.5 es 2", [&] { parametro("PNAC", 2.5); }, {{"PNAC", "2."}}},
        {"sin peso al nacer: PNAC 3.5 es 4", [&] { parametro("PNAC", 3.5); }, {{"PNAC", "4."}}},
        {"un destete pesado", [&] {
             parto(adulta(), 2, QDate(2023, 4, 1));
             const qint32 l = oveja({"L", 0, QDate(2023, 4, 1), {}, QDate(2023, 6, 15)});
             // From 4 to 19 in the 75 days between 1 April and 15 June: 15 / 75 = 0.2 for GDES.
             sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, 4), (?, ?, 19)"),
                 {l, QDate(2023, 4, 1), l, QDate(2023, 6, 15)});
             sql(QStringLiteral("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, ?)"), {l, QDate(2023, 6, 15)});
         }, {{"PNAC", "4."}, {"EDES", "75."}, {"GDES", "0.2"}, {"BDP", "1."}}},
        {"edades al destete de 60 y 61 días: 60, al par", [&] {
             // The two ages meet at 60.5, and the half goes to the even 60.
             for (int dias : {60, 61}) {
                 const qint32 l = oveja({"L", 0, QDate(2023, 4, 1), {}, QDate(2023, 4, 1).addDays(dias)});
                 sql(QStringLiteral("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, ?)"), {l, QDate(2023, 4, 1).addDays(dias)});
             }
         }, {{"EDES", "60."}}},
    };
    for (const Caso& c : casos) {
        limpiar();
        // Set before the flock is laid down, so that a case can still put its own limit over it.
        sql(QStringLiteral("UPDATE Categorias SET Maxima = 6 WHERE IDCategoria IN (1, 2)"));
        c.rebanio();
        const QString r = CalcularIndicadoresProduccionCarne(finca->conexion(), estado(), s);
        const auto f = filas(r);
        ASSERT_EQ(f.size(), 5u) << c.nombre;
        // The first and last siglas and the count fix the frame of the answer; each case then
        // names just the values it is about.
        EXPECT_EQ(f[0].first, "PNAC");
        EXPECT_EQ(f[4].first, "CRD");
        for (const auto& [sigla, v] : c.esperado)
            EXPECT_EQ(valorDe(r, sigla), v) << c.nombre << ", " << sigla;
    }
}

// Without criteria a lamb bought already weaned brings its weaning at the
// seller's into the ages; the windows' form keeps its stay.
TEST_F(Estocastico, CarneSinVentanasCuentaElDesteteAnteriorALaEntrada)
{
    // Born on 1 April, weaned on 15 June and bought on 1 July, so the weaning at 75 days comes
    // before the entry.
    const qint32 l = oveja({"L", 0, QDate(2023, 4, 1), QDate(2023, 7, 1), QDate(2023, 6, 15)});
    sql(QStringLiteral("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, ?)"), {l, QDate(2023, 6, 15)});
    // The population calculator runs first because it decides the flag that the meat calculator
    // reads.
    CalcularIndicadoresPoblacion(finca->conexion(), estado(), s);
    ASSERT_FALSE(s.seleccionDinamica);
    EXPECT_EQ(valorDe(CalcularIndicadoresProduccionCarne(finca->conexion(), estado(), s), "EDES"), "75.");
    // Set by hand to reach the other form with the same flock. The weaning lies outside the stay,
    // and with no EDES parameter the result falls to 0.
    s.seleccionDinamica = true;
    EXPECT_EQ(valorDe(CalcularIndicadoresProduccionCarne(finca->conexion(), estado(), s), "EDES"), "0.");
}

// A weaning whose age needs a birth date the lamb lacks goes to the central
// handler under the calculator; going on leaves that age out.
TEST_F(Estocastico, CarneUnDesteteSinNacimientoVaAlManejadorDelCalculador)
{
    // L1 has a birth date and is weaned at 75 days. L2 has none, so its later weaning cannot give
    // an age and must not move the result away from 75.
    for (const auto& [nombre, nacimiento, dias] :
         {std::tuple{"L1", QDate(2023, 4, 1), 75}, std::tuple{"L2", QDate(), 90}}) {
        const QDate destete = QDate(2023, 4, 1).addDays(dias);
        const qint32 l = oveja({nombre, 0, nacimiento, QDate(2023, 4, 1), destete});
        sql(QStringLiteral("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, ?)"), {l, destete});
    }
    // One answer for each call of the handler: the single bad weaning is met twice, and both times
    // the run is told to go on.
    TrampaEscuchada trampa({Dialogos::vbIgnore, Dialogos::vbIgnore}, true);
    const QString r = CalcularIndicadoresProduccionCarne(finca->conexion(), estado(), s);
    EXPECT_EQ(valorDe(r, "EDES"), "75.");
    EXPECT_EQ(trampa.atrapados,
              QStringList(2, QStringLiteral("94 basEstocastico.CalcularIndicadoresProduccionCarne")));
}

TEST_F(Estocastico, LecheRendimientosYPeriodoSeco)
{
    const QDate parto2(2023, 1, 1);
    // An adult ewe whose second calving opens the period, with one recording 150 days after it and
    // one at 180 days.
    auto recien = [&](double a150, double a180) {
        const qint32 a = adulta();
        parto(a, 2, parto2);
        control(a, parto2.addDays(150), a150);
        control(a, parto2.addDays(180), a180);
    };
    struct Caso {
        const char* nombre;
        std::function<void()> rebanio;
        std::map<std::string, std::string> esperado;
    };
    // DELT is the fall between the two recordings over the 30 days that separate them: (2.1 - 1.8)
    // / 30 = 0.01. With equal recordings the fall is 0 and the parameter takes its place, or 0 if
    // there is none. PPL is rounded with halves to the even number.
    const Caso casos[] = {
        {"2.1 y 1.8 litros", [&] { recien(2.1, 1.8); }, {{"DELT", "0.01"}, {"PPL", "2."}, {"IPHA", "1."}}},
        {"iguales: el parámetro DELT", [&] { recien(3, 3); parametro("DELT", 0.02); }, {{"DELT", "0.02"}}},
        {"iguales sin parámetro", [&] { recien(3, 3); }, {{"DELT", "0."}}},
        {"PPL 2.5 es 2", [&] { recien(2.5, 2.5); }, {{"PPL", "2."}}},
        {"PPL 3.5 es 4", [&] { recien(3.5, 3.5); }, {{"PPL", "4."}}},
        {"periodos secos de 60 y 61 días", [&] {
             // Dry periods of 60 and 61 days give 60.5, which DS keeps, unlike the weaning age
             // among the meat values.
             for (int dias : {60, 61}) {
                 const qint32 a = adulta();
                 control(a, QDate(2022, 1, 11), 5, true);
                 secado(a, QDate(2023, 3, 1).addDays(-dias));
                 parto(a, 2, QDate(2023, 3, 1));
             }
         }, {{"DS", "60.5"}}},
    };
    for (const Caso& c : casos) {
        limpiar();
        c.rebanio();
        const QString r = CalcularIndicadoresProduccionLeche(finca->conexion(), estado(), s);
        const auto f = filas(r);
        ASSERT_EQ(f.size(), 4u) << c.nombre;
        EXPECT_EQ(f[0].first, "DS");
        EXPECT_EQ(f[3].first, "IPHA");
        for (const auto& [sigla, v] : c.esperado)
            EXPECT_EQ(valorDe(r, sigla), v) << c.nombre << ", " << sigla;
    }
    // A one-day period: no litres per day, and no division to fail.
    limpiar();
    recien(3.5, 3.5);
    // The period starts and ends on 31 May, the day of the recording at 150 days, so its length in
    // days is 0.
    periodoAnalisis(parto2.addDays(150), parto2.addDays(150));
    // A value planted beforehand: finding 0 afterwards shows that the run wrote the line and did
    // not merely leave it alone.
    sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 7 WHERE \"Número\" = 156"));
    TrampaEscuchada trampa({}, true);
    CalcularIndicadoresProduccionLeche(finca->conexion(), estado(), s);
    EXPECT_EQ(trampa.atrapados, QStringList{});
    EXPECT_EQ(guardada(156), 0);
    // The recording made on that one day still counts; it is just the division by the length that
    // is left out.
    EXPECT_EQ(guardada(155), 3.5);
}

// A lactation whose ewe has no entry row goes to the handler under the
// upload's own calculator and module; gone on from, the rows are still sent.
TEST_F(Estocastico, LecheUnaLactanciaSinEntradaVaAlManejadorDelCalculador)
{
    const qint32 a = adulta();
    // The first recording and the drying-off ten days later make one closed lactation; deleting
    // the entry row is what leaves it incomplete.
    control(a, QDate(2023, 3, 1), 5, true);
    secado(a, QDate(2023, 3, 11));
    sql(QStringLiteral("DELETE FROM EntradaAnimales WHERE IDAnimal = ?"), {a});
    TrampaEscuchada trampa({Dialogos::vbIgnore}, true);
    const QString r = CalcularIndicadoresProduccionLeche(finca->conexion(), estado(), s);
    EXPECT_EQ(trampa.atrapados, QStringList{"94 basEstocastico.CalcularIndicadoresProduccionLeche"});
    EXPECT_EQ(filas(r).size(), 4u);
}

// With a group criterion (the flag the population calculator sets) a
// recording counts only inside the animal's time in the group.
TEST_F(Estocastico, LecheConVentanasSoloCuentanLosControlesDentro)
{
    const qint32 a = adulta();
    parto(a, 2, QDate(2023, 1, 1));
    control(a, QDate(2023, 1, 1).addDays(150), 3);   // 31 May, before the group
    control(a, QDate(2023, 1, 1).addDays(180), 2);   // 30 June, before the group
    enGrupo(a, grupo(QStringLiteral("Lote")), QDate(2023, 7, 1));
    control(a, QDate(2023, 1, 1).addDays(185), 1);   // 5 July, in the group: 180-day band
    criterio(QStringLiteral("Poblacion"), QStringLiteral("Grupo"), QStringLiteral("Lote"));
    // Has to come before the milk calculator: it finds the group criterion and sets the flag.
    CalcularIndicadoresPoblacion(finca->conexion(), estado(), s);
    ASSERT_TRUE(s.seleccionDinamica);
    QString r = CalcularIndicadoresProduccionLeche(finca->conexion(), estado(), s);
    EXPECT_EQ(valorDe(r, "PPL"), "0.");
    EXPECT_EQ(valorDe(r, "DELT"), "-0.03");  // (0 - 1) / 30
    // Flock and criterion stay the same and the flag alone changes, so the recordings from before
    // the group now count again and PPL goes from 0 to 3.
    s.seleccionDinamica = false;
    r = CalcularIndicadoresProduccionLeche(finca->conexion(), estado(), s);
    EXPECT_EQ(valorDe(r, "PPL"), "3.");
    EXPECT_EQ(valorDe(r, "DELT"), "0.05");  // (3 - median(2, 1)) / 30
}

TEST_F(Estocastico, ReproduccionPartosPorAnioDeHembra)
{
    struct Caso {
        const char* nombre;
        QDate inicio;
        std::function<void()> rebanio;
        std::map<std::string, std::string> esperado;
    };
    // The calving numbers start at 2 because adulta() already lays down the first one in 2017,
    // outside these periods. Three calvings over the 730 days of 2022 and 2023 give 3 / 2 = 1.5,
    // and four over the 1095 days from 2021 give 4 / 3 = 1.33.
    const Caso casos[] = {
        {"3 partos en 730 días de adulta", QDate(2022, 1, 1), [&] {
             const qint32 a = adulta();
             // The calvings fall 200, 300 and 400 days after the start, the last of them early in
             // 2023.
             for (int n : {2, 3, 4})
                 parto(a, n, QDate(2022, 1, 1).addDays(100 * n));
         }, {{"PHAA", "1.5"}, {"PBVA", "0."}}},
        {"4 partos en 1095 días", QDate(2021, 1, 1), [&] {
             const qint32 a = adulta();
             for (int n : {2, 3, 4, 5})
                 parto(a, n, QDate(2021, 1, 1).addDays(200 * n));
         }, {{"PHA", "1.33"}, {"PHAA", "1.33"}}},
        {"3 años de hembra en crecimiento", QDate(2023, 1, 1), [&] {
             // Three females without a calving, present all year, make the three growing years.
             for (int i = 0; i < 3; ++i)
                 oveja({"N", -1, QDate(2020, 1, 1)});
         }, {{"IPBV", "3."}, {"PHA", "0."}}},
        {"sin hembras", QDate(2023, 1, 1), [] {}, {{"PHAA", "0."}, {"PBVA", "0."}, {"PHA", "0."}, {"IPBV", "0."}}},
    };
    for (const Caso& c : casos) {
        limpiar();
        // The cases differ in the start of the period, and limpiar() does not put it back, so it
        // is set on every turn.
        periodoAnalisis(c.inicio, QDate(2023, 12, 31));
        c.rebanio();
        const QString r = CalcularIndicadoresReproduccion(finca->conexion(), estado(), s);
        const auto f = filas(r);
        ASSERT_EQ(f.size(), 4u) << c.nombre;
        EXPECT_EQ(f[0].first, "PBVA");
        EXPECT_EQ(f[3].first, "IPBV");
        for (const auto& [sigla, v] : c.esperado)
            EXPECT_EQ(valorDe(r, sigla), v) << c.nombre << ", " << sigla;
    }
}

// With a group criterion (the flag the population calculator sets) a
// calving counts only inside the animal's time in the group; without the
// flag every calving of the period of an included animal counts.
TEST_F(Estocastico, ReproduccionConVentanasSoloCuentanLosPartosDentro)
{
    const qint32 a = adulta();
    parto(a, 2, QDate(2023, 3, 1));  // before she joined the group
    parto(a, 3, QDate(2023, 9, 1));
    enGrupo(a, grupo(QStringLiteral("Lote")), QDate(2023, 7, 1));
    criterio(QStringLiteral("Poblacion"), QStringLiteral("Grupo"), QStringLiteral("Lote"));
    CalcularIndicadoresPoblacion(finca->conexion(), estado(), s);
    ASSERT_TRUE(s.seleccionDinamica);
    CalcularIndicadoresReproduccion(finca->conexion(), estado(), s);
    EXPECT_EQ(guardada(114), 1);
    // With the flag off, the calving of March counts beside the one of September, though the
    // criterion is still in the table.
    s.seleccionDinamica = false;
    CalcularIndicadoresReproduccion(finca->conexion(), estado(), s);
    EXPECT_EQ(guardada(114), 2);
}

// Without criteria a bought ewe's calving of the period before her entry
// counts, as her recordings do.
TEST_F(Estocastico, ReproduccionSinVentanasCuentaElPartoAnteriorALaEntrada)
{
    const qint32 c = oveja({"C", -1, QDate(2019, 6, 1), QDate(2023, 7, 1)});
    parto(c, 1, QDate(2020, 3, 1));
    parto(c, 2, QDate(2023, 3, 1));  // at the seller's
    CalcularIndicadoresPoblacion(finca->conexion(), estado(), s);
    ASSERT_FALSE(s.seleccionDinamica);
    CalcularIndicadoresReproduccion(finca->conexion(), estado(), s);
    // The calving of March 2023 is the one counted; that of 2020 lies outside the period.
    EXPECT_EQ(guardada(114), 1);
}

// A maiden conception without a birth date has no age: the handler hears of
// it under the upload's calculator (twice for the conception, once for her
// growing days), and going on still sends the four rows.
TEST_F(Estocastico, ReproduccionUnaConcepcionSinNacimientoVaAlManejadorDelCalculador)
{
    const qint32 m = oveja({"M", -1, QDate(), QDate(2022, 1, 1)});
    // Thirty days of gestation on 1 June put the conception at the start of May, inside the
    // period.
    sql(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, 30)"),
        {m, QDate(2023, 6, 1)});
    // Three answers, one for each time the handler is expected; the check below asks for exactly
    // that number.
    TrampaEscuchada trampa({Dialogos::vbIgnore, Dialogos::vbIgnore, Dialogos::vbIgnore}, true);
    const QString r = CalcularIndicadoresReproduccion(finca->conexion(), estado(), s);
    EXPECT_EQ(trampa.atrapados, QStringList(3, QStringLiteral("94 basEstocastico.CalcularIndicadoresReproduccion")));
    EXPECT_EQ(filas(r).size(), 4u);
}

// ---- The set ----------------------------------------------------------------------

TEST_F(Estocastico, LosValoresDerivados)
{
    struct Caso {
        const char* nombre;
        std::map<QString, double> valores;
        std::map<std::string, std::string> esperado;
    };
    // The values are given by hand, so no calculator takes part. For the squared rate, 0.2 x 0.2 x
    // 100 x 50 = 200. In the case without litres, the values that would divide by them come out as
    // 0, and that does not count as an error.
    const Caso casos[] = {
        {"el ejemplo", {{"PHAA", 1.2}, {"IPEHA", 10}, {"TD", 0.2}, {"DS", 60}},
         {{"DAA", "39."}, {"DAP", "32.3"}, {"DL", "242.3"}}},
        {"descarte al cuadrado", {{"PHAA", 1}, {"TD", 0.2}, {"IPHA", 100}, {"VTD", 50}}, {{"ITD", "200."}}},
        {"PPL 0 y LL 0", {{"PHAA", 1.2}, {"IPHA", 10}, {"CPPL", 3}, {"PRAD", 5}, {"PCAL", 2}},
         {{"TVCPPL", "0."}, {"LL", "0."}, {"COSTLL", "0."}}},
        {"costos por litro", {{"PHAA", 1}, {"IPHA", 1}, {"PPL", 1}, {"PRAD", 100}, {"PCAL", 2}, {"CF", 1500}},
         {{"DL", "365."}, {"LL", "365."}, {"COSTLL", "8.77"}, {"PYG", "-1600."}, {"CF", "1500."}}},
    };
    for (const Caso& c : casos) {
        EstadoEstocastico e;
        for (const auto& [k, v] : c.valores)
            e.fijar(k, v);
        const QString r = FilasDerivadas(e, QDate(2023, 1, 1), QDate(2023, 1, 31));
        const auto f = filas(r);
        ASSERT_EQ(f.size(), 17u) << c.nombre;
        // PER is the difference between the two dates and does not count both ends: 1 to 31
        // January gives 30.
        EXPECT_EQ(f[0], std::make_pair(std::string("PER"), std::string("30."))) << c.nombre;
        EXPECT_EQ(f[16].first, "CFA");
        for (const auto& [sigla, v] : c.esperado)
            EXPECT_EQ(valorDe(r, sigla), v) << c.nombre << ", " << sigla;
        EXPECT_FALSE(e.conErrores) << c.nombre;
    }
    // No calvings and no open days: DAA 365 leaves no DAP to divide by.
    EstadoEstocastico e;
    e.fijar(QStringLiteral("DS"), 60);
    const QString r = FilasDerivadas(e, QDate(2023, 1, 1), QDate(2023, 1, 1));
    EXPECT_EQ(valorDe(r, "DAA"), "365.");
    EXPECT_EQ(valorDe(r, "DAP"), "0.");
    EXPECT_EQ(valorDe(r, "DL"), "0.");
    EXPECT_EQ(valorDe(r, "PER"), "0.");
    // The missing divisor is told through this flag; the rows are still made, with 0 in the places
    // that depended on it.
    EXPECT_TRUE(e.conErrores);
}

// The whole set: the parameters first as stored, the calculators' rows,
// the derived ones; framed as one array.
// A calculator that fails goes to the central handler under its own name;
// left, the run ends without a set to upload (said by the handler alone).
TEST_F(Estocastico, UnCalculadorQueFallaVaAlManejadorConSuNombre)
{
    adulta();
    sql(QStringLiteral("ALTER TABLE Secado RENAME TO SecadoRoto"));
    // The handler is answered with Abort, so the failure leaves the calculator and reaches the
    // caller as an exception.
    TrampaEscuchada trampa({Dialogos::vbAbort});
    try {
        GenerarIndicadoresEstocastico(finca->conexion(), estado(), s, QDate(2023, 1, 1), QDate(2023, 12, 31));
        // Reached just when nothing was thrown, which would mean that a set was made without the
        // milk values.
        ADD_FAILURE() << "a set was made";
    } catch (const db::Error& x) {
        EXPECT_EQ(x.number, ControlErrores::Err::SinRegistroActual);
    }
    // Put back before the checks, so that a failed ASSERT cannot leave the table under its other
    // name.
    sql(QStringLiteral("ALTER TABLE SecadoRoto RENAME TO Secado"));
    ASSERT_FALSE(trampa.atrapados.isEmpty());
    EXPECT_EQ(trampa.atrapados.front(), QStringLiteral("basEstocastico.CalcularIndicadoresProduccionLeche"));
}

TEST_F(Estocastico, ElConjuntoEnmarcado)
{
    adulta();
    QString r = GenerarIndicadoresEstocastico(finca->conexion(), estado(), s, QDate(2023, 1, 1), QDate(2023, 12, 31));
    EXPECT_TRUE(r.startsWith(QStringLiteral("[ {\"IdFinca\":\"1234\", \"Sigla\":\"TD\""))) << r.left(60).toStdString();
    EXPECT_TRUE(r.endsWith(QStringLiteral("}\r\n]")));
    const QStringList lineas = r.split(QStringLiteral("\r\n"));
    // The first line opens the array and the last one closes it, so the loop looks at those
    // between, each of which must begin with its comma.
    for (int i = 1; i + 1 < lineas.size(); ++i)
        EXPECT_TRUE(lineas[i].startsWith(QStringLiteral(", {"))) << lineas[i].toStdString();
    EXPECT_EQ(lineas.last(), QStringLiteral("]"));
    // In order: population, meat, milk, reproduction and the derived values, 32 rows in all. No
    // parameter rows are added, since the table is empty here.
    EXPECT_EQ(filas(r).size(), 2u + 5 + 4 + 4 + 17);

    // A parameter row without its value goes to the central handler; past it
    // the row is not sent.
    {
        informes::ManejadorEscuchado manejador;
        sql(QStringLiteral("INSERT INTO ParamEstocastico (Nombre, Sigla, Valor) VALUES ('x', 'VACIO', NULL)"));
        r = GenerarIndicadoresEstocastico(finca->conexion(), estado(), s, QDate(2023, 1, 1), QDate(2023, 12, 31));
        sql(QStringLiteral("DELETE FROM ParamEstocastico WHERE Sigla = 'VACIO'"));
        // value(0) gives an empty text when the list has no entry, so a handler that was never
        // called fails the check without stopping the test.
        EXPECT_EQ(manejador.avisos.value(0), QStringLiteral("94 GenerarIndicadoresEstocastico"));
        EXPECT_FALSE(r.contains(QStringLiteral("VACIO")));
    }

    parametro("CF", 1500);
    parametro("OTRA", 0.5);
    // The earlier runs left their values in the state; a new one makes sure that what follows
    // comes from the parameters just added.
    s = EstadoEstocastico{};
    s.finca.codigoWeb = QStringLiteral("1234");
    sql(QStringLiteral("DELETE FROM FechasListados"));
    int ultimo = -1;
    std::vector<int> pasos;
    // The last argument is called with a text and a percentage as the run advances. The numbers
    // are collected here to check that it is called five times and in rising order.
    r = GenerarIndicadoresEstocastico(finca->conexion(), estado(), s, QDate(2023, 1, 1), QDate(2023, 12, 31),
                                      [&](const QString&, int p) {
                                          pasos.push_back(p);
                                          ultimo = p;
                                          return true;
                                      });
    const auto f = filas(r);
    EXPECT_EQ(f[0], std::make_pair(std::string("CF"), std::string("1500")));
    EXPECT_EQ(f[1], std::make_pair(std::string("OTRA"), std::string("0.5")));
    EXPECT_EQ(f.back(), std::make_pair(std::string("CFA"), std::string("0.")));
    // CF is sent twice: at the front as stored, "1500", and among the derived values in the
    // indicator format, "1500.". It is read by position because valorDe() would return the first
    // one.
    EXPECT_EQ(f[f.size() - 2], std::make_pair(std::string("CF"), std::string("1500.")));
    // From 1 January to 31 December there are 364 days, again without counting both ends.
    EXPECT_EQ(valorDe(r, "PER"), "364.");
    EXPECT_EQ(pasos, (std::vector<int>{10, 20, 40, 60, 80}));
    // The empty FechasListados took the period the trees read.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM FechasListados")).toInt(), 1);
}

}  // namespace
