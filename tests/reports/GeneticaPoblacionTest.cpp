// The population report by breed purity on a small crossbred flock whose
// cells are known, its page, the purity columns on their own (bounds,
// captions, compositions that fall in no column) and the ages at the class
// boundaries.

#include "FincaInformes.h"
#include "RespuestasCorrida.h"

#include "core/ControlErrores.h"
#include "core/ControlErroresPaso.h"
#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "reports/ColumnasPureza.h"
#include "reports/GeneticaPoblacion.h"
#include "reports/basInformes.h"
#include "support/TestEnv.h"

#include <QFile>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

using Composicion = ColumnasPureza::Composicion;

class GeneticaPoblacionTest : public informes::FincaInformes {
protected:
    qint32 raza(const QString& nombre)
    {
        sql(QStringLiteral("INSERT INTO Razas (Nombre, NombreCorto) VALUES (?, ?)"), {nombre, nombre.left(3)});
        return uno(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    }
    // A RazaAnimales row: up to four (breed, num, den) slots.
    void composicion(qint32 animal, std::initializer_list<std::tuple<qint32, double, double>> ranuras)
    {
        QVariantList v{animal};
        int i = 0;
        for (const auto& [r, num, den] : ranuras) {
            v << r << num << den;
            ++i;
        }
        for (; i < 4; ++i)
            v << 0 << 0 << 0;
        sql(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2, IDRaza3, "
                           "Num3, Den3, IDRaza4, Num4, Den4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            v);
    }

    void SetUp() override
    {
        FincaInformes::SetUp();
        M = raza(QStringLiteral("Manchega"));
        L = raza(QStringLiteral("Lacaune"));
        const QVariant H = -1, Ma = 0;
        const qint32 p1 = animal({"P1", H, QDate(2019, 1, 10), QDate(2019, 2, 1)});
        parto(p1, 1, QDate(2020, 3, 1));
        composicion(p1, {{M, 1, 1}});
        const qint32 p2 = animal({"P2", Ma, QDate(2020, 1, 5), {}, {}, -1});
        composicion(p2, {{M, 1, 1}});
        const qint32 x1 = animal({"X1", H, QDate(2023, 9, 15)});
        composicion(x1, {{M, 1, 2}, {L, 1, 2}});
        const qint32 x2 = animal({"X2", Ma, QDate(2023, 11, 20)});
        composicion(x2, {{L, 3, 4}, {M, 1, 4}});
        const qint32 x3 = animal({"X3", H, QDate(2021, 5, 1)});
        parto(x3, 1, QDate(2023, 6, 1));
        salida(x3, QDate(2023, 12, 1), 2);
        composicion(x3, {{M, 3, 4}, {L, 1, 4}});
        const qint32 w = animal({"W", Ma, QDate(2022, 1, 10), {}, {}, 0});
        salida(w, QDate(2023, 8, 10), 1);
        composicion(w, {{L, 1, 2}, {M, 1, 2}});
        const qint32 y = animal({"Y", H, QDate(2019, 6, 1)});
        parto(y, 1, QDate(2021, 2, 1));
        composicion(y, {{L, 1, 1}});

        estado().FechaInicialInforme = QDate(2023, 1, 1);
        estado().FechaFinalInforme = QDate(2023, 12, 31);
        estado().NumeroPeriodos = 2;
        estado().Periodicidad = 1;
        estado().UnidadPeriodo = QStringLiteral("m");
        estado().IDRazaPrincipal = qint16(M);
        estado().ListaRazasSecundarias.clear();
    }

    // The cells that are not 0, by row.
    static std::map<int, std::array<double, 3>> esperado()
    {
        return {{2, {1, 0, 0}},  {3, {1, 0, 0}},  {4, {0, 1, 0}},  {6, {0, 1, 0}},   {13, {0, 0, 1}},
                {14, {0, 0, 1}}, {15, {0, 0, 2}}, {16, {1, 1, 2}}, {17, {0, 1, 0}},  {18, {1, 0, 0}},
                {21, {0, 0, 1}}, {22, {0, 0, 1}}, {23, {1, 1, 0}}, {24, {0, 1, 0}},  {25, {1, 0, 0}},
                {53, {0, 1, 0}}, {55, {0, 1, 0}}, {60, {1, 1, 1}}, {66, {0, 1, 0}},  {67, {0, 1, 0}},
                {76, {0, 19, 0}}, {87, {0, 31, 0}}};
    }
    static void comprobar(const TablaIndicadores& t, bool pureVacia = false)
    {
        ASSERT_EQ(t.columnas(), 3);
        for (int fila = 1; fila <= 88; ++fila)
            for (int col = 1; col <= 3; ++col) {
                const auto e = esperado();
                const auto it = e.find(fila);
                double v = it == e.end() ? 0.0 : it->second[size_t(col - 1)];
                // Row 60 counts the first calvings of every selected animal,
                // whatever its breed: the pure column keeps it.
                if (pureVacia && col == 3 && fila != 60)
                    v = 0;
                EXPECT_DOUBLE_EQ(t.valor(fila, col), v) << "fila " << fila << ", columna " << col;
            }
    }
    QString generarPagina()
    {
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 5, 1, ruta));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }

    qint32 M = 0, L = 0;
};

TEST_F(GeneticaPoblacionTest, CadaAnimalCuentaEnLaColumnaDeSuPureza)
{
    const TablaIndicadores t = GeneticaPoblacion::Calcular(finca->conexion(), estado());
    comprobar(t);
    EXPECT_EQ(estado().FechasDesde[3], QDate(2023, 1, 1));
    EXPECT_EQ(estado().FechasHasta[3], QDate(2023, 12, 31));
}

TEST_F(GeneticaPoblacionTest, ConRazaSecundariaLaColumnaPuraQuedaVaciaYElTituloLaNombra)
{
    estado().ListaRazasSecundarias = QStringLiteral(", %1").arg(L);
    comprobar(GeneticaPoblacion::Calcular(finca->conexion(), estado()), true);
    const QString pagina = generarPagina();
    EXPECT_TRUE(pagina.contains(QStringLiteral("<H2>Genética de Animales - Raza Manchega cruzada con Lacaune</H2>")));
}

TEST_F(GeneticaPoblacionTest, LaPaginaMuestraLosLimitesYLosValores)
{
    sql(QStringLiteral("UPDATE InformePorTiempo SET \"4\" = 77 WHERE \"Número\" <= 88"));
    sql(QStringLiteral("UPDATE Razas SET Nombre = 'Manchega <pura>' WHERE IDRaza = ?"), {M});
    const QString pagina = generarPagina();
    for (const char* trozo :
         {"<H2>Genética de Animales - Raza Manchega &lt;pura&gt;</H2>", "<TH  width='35%'>% de Raza Manchega &lt;pura&gt;</TH>",
          "<TH  width='13%'>>0%</TH>", "<TH  width='13%'>> = 50%</TH>", "<TH  width='13%'>100%</TH>",
          "<TH  width='21.6666666666667%'> < 50%</TH>", "<TH  width='21.6666666666667%'> < 100%</TH>",
          "<TH  width='21.6666666666667%'>&nbsp;</TH>", "Inv. final hemb. adult</TD>",
          "<tr><td>&nbsp;</TD></tr>\r\n<TR></TR>\r\n<TR>\r\n<TD class='Tit1'>MOVIMIENTOS DE INVENTARIO</TD>",
          "<TD width='50%' align='right'>01-ene-2023 a 31-dic-2023</TD>"})
        EXPECT_TRUE(pagina.contains(QString::fromUtf8(trozo))) << trozo;
    auto celdas = [&](int fila) {
        const qsizetype i = pagina.indexOf(QStringLiteral("id='Fila%1'").arg(fila));
        const qsizetype j = pagina.indexOf(QStringLiteral("</TR>"), i);
        QStringList r;
        for (const QString& linea : pagina.mid(i, j - i).split(QStringLiteral("\r\n")))
            if (linea.startsWith(QStringLiteral("<TD>")))
                r << linea;
        return r;
    };
    EXPECT_EQ(celdas(16), (QStringList{"<TD>1</TD>", "<TD>1</TD>", "<TD>2</TD>"}));
    EXPECT_EQ(celdas(76), (QStringList{"<TD>0</TD>", "<TD>19</TD>", "<TD>0</TD>"}));
    EXPECT_EQ(celdas(88).size(), 3);
    // Columns above N + 1 keep what they held.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM InformePorTiempo WHERE \"Número\" <= 88 AND \"4\" = 77")).toInt(), 88);
    EXPECT_EQ(uno(QStringLiteral("SELECT \"2\" FROM InformePorTiempo WHERE \"Número\" = 87")).toDouble(), 31);
}

TEST_F(GeneticaPoblacionTest, LasEdadesEnLosLimitesDeClase)
{
    // Inventory age is days \ 30: 59 days is 1 month (suckling), 60 days 2.
    // Exit age is by calendar months: born 31 Jan, gone 1 Feb is 1 month.
    const QVariant Ma = 0;
    const qint32 a = animal({"A59", Ma, QDate(2023, 12, 31).addDays(-59)});
    const qint32 b = animal({"B60", Ma, QDate(2023, 12, 31).addDays(-60)});
    const qint32 c = animal({"C", Ma, QDate(2023, 1, 31)});
    salida(c, QDate(2023, 2, 1), 1);
    const qint32 d = animal({"SinNacimiento", Ma, QDate(), QDate(2022, 5, 1)});
    salida(d, QDate(2023, 3, 1), 1);
    for (qint32 id : {a, b, c, d})
        composicion(id, {{M, 1, 4}, {L, 3, 4}});
    sql(QStringLiteral("UPDATE Categorias SET Maxima = 2 WHERE IDCategoria IN (1, 2)"));
    // Adding the empty age of the exit without a birth date goes to the
    // central handler; gone on from, the exit stays counted without its age.
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbIgnore);
    const TablaIndicadores t = GeneticaPoblacion::Calcular(finca->conexion(), estado());
    EXPECT_EQ(manejador.avisos, QStringList({"94 GeneticaAnimales"}));
    EXPECT_EQ(t.valor(2, 1), 2);  // X2 and A59 sucklings
    EXPECT_EQ(t.valor(5, 1), 1);  // B60 in growth I
    EXPECT_EQ(t.valor(28, 1), 1);  // C leaves a suckling
    EXPECT_EQ(t.valor(70, 1), 1);  // at one month
    // Without a birth date every age test fails: counted, kept out of the age.
    EXPECT_EQ(t.valor(55, 1), 1);
    EXPECT_EQ(t.valor(76, 1), 0);
    // Leaving ends the run.
    manejador.responder(Dialogos::vbAbort);
    EXPECT_THROW(GeneticaPoblacion::Calcular(finca->conexion(), estado()), db::Error);
    EXPECT_TRUE(manejador.dialogos.colasVacias());
}

// An entry of the interval without a birth date has no age at entry: the
// handler is asked, and gone on from, the entry still counts.
TEST_F(GeneticaPoblacionTest, UnaEntradaSinNacimientoVaAlManejador)
{
    const qint32 x = animal({"Comprado", 0, QDate(), QDate(2023, 6, 1)});
    composicion(x, {{M, 1, 4}, {L, 3, 4}});
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbIgnore);
    const TablaIndicadores antes = [&] {
        sql(QStringLiteral("UPDATE Animales SET FechaIngresoGranja = '2022-01-01' WHERE IDAnimal = ?"), {x});
        return GeneticaPoblacion::Calcular(finca->conexion(), estado());
    }();
    EXPECT_TRUE(manejador.avisos.isEmpty());  // entered before the interval: no age needed
    sql(QStringLiteral("UPDATE Animales SET FechaIngresoGranja = '2023-06-01' WHERE IDAnimal = ?"), {x});
    const TablaIndicadores t = GeneticaPoblacion::Calcular(finca->conexion(), estado());
    EXPECT_EQ(manejador.avisos, QStringList{QStringLiteral("94 GeneticaAnimales")});
    EXPECT_TRUE(manejador.dialogos.colasVacias());
    double entradas = 0, entradasAntes = 0;
    for (int fila = 23; fila <= 59; ++fila) {
        entradas += t.valor(fila, 1);
        entradasAntes += antes.valor(fila, 1);
    }
    EXPECT_GT(entradas, entradasAntes);  // the entry still counts
}

// An exit without a birth date counts among the exits of its class (the
// last one of its sex), but its unknown age stays out of that class's
// average age: W's 19 months stay 19, not halved.
TEST_F(GeneticaPoblacionTest, UnaSalidaSinNacimientoNoBajaLaEdadMedia)
{
    const qint32 x = animal({"SinFecha", 0, QDate(), QDate(2022, 1, 1), {}, 0});
    salida(x, QDate(2023, 9, 1), 1);
    composicion(x, {{L, 1, 2}, {M, 1, 2}});
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbIgnore);
    const TablaIndicadores t = GeneticaPoblacion::Calcular(finca->conexion(), estado());
    EXPECT_EQ(manejador.avisos, QStringList{QStringLiteral("94 GeneticaAnimales")});
    EXPECT_EQ(t.valor(55, 2), 2);  // W and the one without a date
    EXPECT_EQ(t.valor(76, 2), 19);
}

TEST_F(GeneticaPoblacionTest, ElPeriodoIncluyeSusDosDiasYLasSecundariasVanPorId)
{
    // Born on the first day, gone on the last: both counted. The dates come
    // in either order.
    const qint32 a = animal({"Primero", 0, QDate(2023, 1, 1)});
    const qint32 b = animal({"Ultimo", -1, QDate(2022, 12, 1)});
    salida(b, QDate(2023, 12, 31), 1);
    const qint32 churra = raza(QStringLiteral("Churra"));
    for (qint32 id : {a, b})
        composicion(id, {{M, 1, 4}, {churra, 1, 4}, {L, 2, 4}});
    std::swap(estado().FechaInicialInforme, estado().FechaFinalInforme);
    estado().ListaRazasSecundarias = QStringLiteral(", %1, %2").arg(churra).arg(L);
    const TablaIndicadores t = GeneticaPoblacion::Calcular(finca->conexion(), estado());
    EXPECT_EQ(t.valor(23, 1), 1);  // Primero's entry
    EXPECT_EQ(t.valor(54, 1), 1);  // Ultimo leaves at 12 months, of breeding age
    EXPECT_EQ(t.valor(25, 1), 1);  // X2 does not carry Churra: only Primero
    const QString pagina = generarPagina();
    EXPECT_TRUE(pagina.contains(QStringLiteral("<H2>Genética de Animales - Raza Manchega cruzada con Lacaune, Churra</H2>")));
}

// A group criterion's windows span the dialog's whole interval, whatever N
// and the dialog's period unit: P1 in the group all year keeps her window
// from 1 January, not from the last two months.
TEST_F(GeneticaPoblacionTest, LasVentanasDeUnGrupoCubrenTodoElIntervalo)
{
    const qint32 p1 = uno(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'P1'")).toInt();
    const qint32 g = grupo(QStringLiteral("Lote"));
    enGrupo(p1, g, QDate(2022, 6, 1));
    criterio(QStringLiteral("Poblacion"), QStringLiteral("Grupo"), QStringLiteral("Lote"));
    GeneticaPoblacion::Calcular(finca->conexion(), estado());
    EXPECT_TRUE(estado().SeleccionDinamica);
    EXPECT_EQ(uno(QStringLiteral("SELECT MIN(FechaInicio) FROM IncluidosDinamicos WHERE IDAnimal = ?"), {p1}).toDate(),
              QDate(2023, 1, 1));
}

// Under a group criterion an entry or an exit of the period counts for an
// animal the group selects, whether or not the day lies in her stay in the
// group: a ewe comes into the farm before she joins the lot, a ram leaves
// it after he was moved out.
TEST_F(GeneticaPoblacionTest, ConUnGrupoCuentanLasEntradasYSalidasDeLosAnimalesDelGrupo)
{
    const qint32 g = grupo(QStringLiteral("Lote"));
    const qint32 entra = animal({"EntraAntes", -1, QDate(2022, 1, 10), QDate(2023, 3, 1)});
    enGrupo(entra, g, QDate(2023, 6, 1));
    const qint32 sale = animal({"SaleDespues", 0, QDate(2020, 1, 5)});
    enGrupo(sale, g, QDate(2023, 1, 1), QDate(2023, 4, 1));
    salida(sale, QDate(2023, 8, 10), 1);
    const qint32 fuera = animal({"FueraDelGrupo", -1, QDate(2022, 1, 10), QDate(2023, 3, 1)});
    for (qint32 id : {entra, sale, fuera})
        composicion(id, {{M, 1, 1}});
    criterio(QStringLiteral("Poblacion"), QStringLiteral("Grupo"), QStringLiteral("Lote"));
    const TablaIndicadores t = GeneticaPoblacion::Calcular(finca->conexion(), estado());
    ASSERT_TRUE(estado().SeleccionDinamica);
    auto suma = [&](std::initializer_list<int> filas) {
        double s = 0;
        for (int fila : filas)
            s += t.valor(fila, 3);
        return s;
    };
    EXPECT_EQ(suma({23, 32, 41, 50, 59}), 1);  // EntraAntes only
    EXPECT_EQ(suma({26, 35, 44, 53, 63}), 1);  // SaleDespues
    // The final inventory is the flock on the projection date: the ram that
    // was in the lot until April and left in August is no longer in it.
    EXPECT_EQ(t.valor(16, 3), 1);
}

// A source of the run that cannot be read (the breeds every column is cut
// by, the entries of the interval), or the store of its table, is asked
// alone under the run's name at step 0 and the answer acts on it: tried
// again once it is back, the run is the clean one; gone on past (at once
// or after a retry that fails again), the columns are computed as if it had
// no rows, stored and written; left, the page has no table and the stored
// figures stay as they were.
TEST_F(GeneticaPoblacionTest, UnaFuenteQueNoSeLeeSePideSolaYLaRespuestaObraSobreElla)
{
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    struct Corrida {
        QString pagina;
        std::vector<double> guardado;  // columns 1 to 3, rows 1 to 88
    };
    // The run after `antes`, on stored figures of -7.
    const auto correr = [&](const std::function<void()>& antes = {}) {
        sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = -7, \"2\" = -7, \"3\" = -7 WHERE \"Número\" <= 88"));
        if (antes)
            antes();
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 5, 1, ruta));
        Corrida r{informes::leerPagina(ruta), {}};
        for (int col = 1; col <= 3; ++col)
            for (int fila = 1; fila <= 88; ++fila)
                r.guardado.push_back(
                    uno(QStringLiteral("SELECT \"%1\" FROM InformePorTiempo WHERE \"Número\" = ?").arg(col), {fila})
                        .toDouble());
        return r;
    };
    const Corrida limpia = correr();
    ASSERT_TRUE(limpia.pagina.contains(QStringLiteral("id='Fila88'")));
    const std::vector<double> sinGuardar(limpia.guardado.size(), -7);
    // Gone on past the entries, every column as the clean one without them.
    std::vector<double> sinEntradas = limpia.guardado;
    const std::vector<int> filasEntrada{23, 24, 25, 32, 33, 34, 41, 42, 43, 50, 51, 52, 59, 61, 62};
    for (int col = 0; col < 3; ++col)
        for (const int fila : filasEntrada)
            sinEntradas[size_t(col * 88 + fila - 1)] = 0;
    ASSERT_NE(sinEntradas, limpia.guardado);

    // The entries' table renamed, with the report view kept over it: only
    // the run's own read of the entries fails.
    const QString vista =
        uno(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'vw_InformePorTiempo'")).toString();
    const auto entradas = [&](bool quitar) {
        sql(quitar ? QStringLiteral("ALTER TABLE EntradaAnimales RENAME TO Guardada")
                   : QStringLiteral("ALTER TABLE Guardada RENAME TO EntradaAnimales"));
        sql(QStringLiteral("DROP VIEW vw_InformePorTiempo"));
        sql(quitar ? QString(vista).replace(QStringLiteral("FROM EntradaAnimales e"), QStringLiteral("FROM Guardada e"))
                   : vista);
    };
    struct Caso {
        const char* fuente;
        std::function<void()> quitar, reponer;  // the failure and its end
        std::function<Corrida()> sin;           // the run gone on past it
    };
    const std::vector<Caso> casos{
        {"RazaAnimales", [&] { sql(QStringLiteral("ALTER TABLE RazaAnimales RENAME TO Guardada")); },
         [&] { sql(QStringLiteral("ALTER TABLE Guardada RENAME TO RazaAnimales")); },
         [&] {
             sql(QStringLiteral("CREATE TABLE Guardada AS SELECT * FROM RazaAnimales"));
             sql(QStringLiteral("DELETE FROM RazaAnimales"));
             const Corrida r = correr();
             sql(QStringLiteral("INSERT INTO RazaAnimales SELECT * FROM Guardada"));
             sql(QStringLiteral("DROP TABLE Guardada"));
             EXPECT_NE(r.guardado, limpia.guardado);
             return r;
         }},
        {"EntradaAnimales", [&] { entradas(true); }, [&] { entradas(false); },
         [&] { return Corrida{{}, sinEntradas}; }},
        // The store: the page is still written from the table computed.
        {"InformePorTiempo",
         [&] {
             sql(QStringLiteral("CREATE TRIGGER Rechazo BEFORE UPDATE ON InformePorTiempo "
                                "BEGIN SELECT RAISE(ABORT, 'rechazada'); END"));
         },
         [&] { sql(QStringLiteral("DROP TRIGGER Rechazo")); }, [&] { return Corrida{limpia.pagina, sinGuardar}; }},
    };
    for (const Caso& c : casos) {
        const Corrida sin = c.sin();
        informes::CadaRespuesta(std::string(c.fuente), QStringLiteral("GeneticaAnimales"),
                                std::string(c.fuente) == "InformePorTiempo", c.quitar, c.reponer, correr, limpia, sin,
                                sinGuardar);
    }
}

TEST_F(GeneticaPoblacionTest, LaLecturaDeLasComposicionesConvierteComoElValorDeLaCelda)
{
    // A number cell holding text keeps the conversion of a stored value: "2
    // ovejas" is no number, so the denominator is 0 and the animal falls in
    // no column; read as its leading digits it would land in column 2.
    const qint32 texto = animal({"T", QVariant(-1), QDate(2020, 1, 1)});
    sql(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (?, ?, 1, '2 ovejas')"),
        {texto, M});
    // Of two rows of one animal the first counts, whatever its storage.
    const qint32 doble = animal({"D", QVariant(-1), QDate(2020, 1, 1)});
    sql(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (?, ?, '1', 2.0)"),
        {doble, M});
    composicion(doble, {{M, 1, 1}});
    const auto columnas = ColumnasPureza(M, {}, 2).Leer(*finca->conexion());
    EXPECT_FALSE(columnas.contains(texto));
    ASSERT_TRUE(columnas.contains(doble));
    EXPECT_EQ(columnas.at(doble), 2);
}

TEST_F(GeneticaPoblacionTest, LaLecturaPorElIndiceTomaLaPrimeraFilaDeCadaAnimalComoLaTabla)
{
    // The compositions come from the covering index, whose order of an
    // animal's rows is by value, not by row; the ids that are no integer
    // come from the table. Each case's first row must count, as a read of
    // the table in row order gives it.
    const qint32 a = animal({"A", QVariant(-1), QDate(2020, 1, 1)});
    const qint32 b = animal({"B", QVariant(-1), QDate(2020, 1, 1)});
    const struct {
        QVariant id, num1, den1;
    } filas[] = {
        {a, 1, 4},                          // before a row whose Num1 sorts first
        {a, 0.5, 4},
        {b, 3, 4},
        {b, 1, 1},
        {QVariant(), 1, 2},                 // a null animal reads as 0 ...
        {QStringLiteral("sin numero"), 1, 1},  // ... and so does a text, after it
        {qint64(b) + (qint64(1) << 32), 1, 1},  // the same 32-bit id as b, later
        {QVariant(double(a) + 0.5), 1, 1},  // a real id, converted as the value is
    };
    for (const auto& f : filas)
        sql(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (?, ?, ?, ?)"),
            {f.id, M, f.num1, f.den1});

    const ColumnasPureza columnas(M, {}, 4);
    std::map<qint32, int> tabla;
    {
        db::Statement st = finca->conexion()->prepare(
            QStringLiteral("SELECT IDAnimal, IDRaza1, IDRaza2, IDRaza3, IDRaza4, Num1, Num2, Num3, Num4, Den1, Den2, "
                           "Den3, Den4 FROM RazaAnimales ORDER BY rowid"));
        std::set<qint32> vistos;
        while (st.next()) {
            const qint32 id = st.value(0).toInt();
            if (!vistos.insert(id).second)
                continue;
            Composicion r;
            for (int i = 0; i < 4; ++i) {
                r.raza[size_t(i)] = st.value(1 + i).toInt();
                r.num[size_t(i)] = st.value(5 + i).toDouble();
                r.den[size_t(i)] = st.value(9 + i).toDouble();
            }
            if (const int col = columnas.Columna(r))
                tabla[id] = col;
        }
    }
    qint64 leidas = 0;
    const auto leido = columnas.Leer(*finca->conexion(), &leidas);
    const std::map<qint32, int> porId(leido.begin(), leido.end());
    EXPECT_EQ(porId, tabla);
    EXPECT_EQ(leidas, uno(QStringLiteral("SELECT COUNT(*) FROM RazaAnimales")).toLongLong());
    // The cases themselves, in quarters: a at 1/4 (column 2), b at 3/4
    // (column 4), 0 at 1/2 (column 3).
    EXPECT_EQ(tabla[a], 2);
    EXPECT_EQ(tabla[b], 4);
    EXPECT_EQ(tabla[0], 3);
}

TEST(ColumnasPurezaTest, ColumnasDeCadaComposicion)
{
    const qint32 M = 5, L = 6, S = 7;
    auto comp = [](std::initializer_list<std::tuple<qint32, double, double>> s) {
        Composicion r;
        size_t i = 0;
        for (const auto& [id, n, d] : s) {
            r.raza[i] = id;
            r.num[i] = n;
            r.den[i] = d;
            ++i;
        }
        return r;
    };
    const ColumnasPureza dos(M, {}, 2), tres(M, {}, 3), conL(M, {L}, 2);
    struct Caso {
        const ColumnasPureza* c;
        Composicion r;
        int columna;
    } casos[] = {
        {&dos, comp({{M, 1, 1}}), 3},
        {&dos, comp({{M, 1, 2}, {L, 1, 2}}), 2},
        {&dos, comp({{L, 3, 4}, {M, 1, 4}}), 1},
        {&dos, comp({{M, 0, 1}, {L, 1, 1}}), 0},          // purity 0 in no column
        {&dos, comp({{M, 1, 0}, {L, 1, 2}}), 0},          // denominator 0: none
        {&dos, comp({{L, 1, 1}}), 0},                     // no main breed
        {&dos, comp({{L, 1, 2}, {S, 1, 4}, {L, 0, 1}, {M, 1, 4}}), 1},  // slot 4
        {&dos, comp({{M, 3, 2}}), 0},                     // above 1
        {&tres, comp({{M, 2, 3}, {L, 1, 3}}), 2},         // 2/3 is below the bound's text
        {&conL, comp({{M, 1, 1}}), 0},                    // pure column empty with a secondary breed
        {&conL, comp({{M, 1, 2}, {S, 1, 2}}), 0},         // lacks the secondary breed
        {&conL, comp({{M, 3, 4}, {L, 1, 4}}), 2},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(k.c->Columna(k.r), k.columna) << k.r.num[0] << "/" << k.r.den[0];
    EXPECT_EQ(ColumnasPureza::ListaIds(QStringLiteral(", 3, 7")), (std::vector<qint32>{3, 7}));
}

TEST(ColumnasPurezaTest, RotulosDeLasCabeceras)
{
    const ColumnasPureza cuatro(1, {}, 4), tres(1, {}, 3), once(1, {}, 11);
    EXPECT_EQ(cuatro.AnchoDesde(), QStringLiteral("9.28571428571429"));
    EXPECT_EQ(cuatro.AnchoHasta(), QStringLiteral("13"));
    QStringList desde, hasta;
    for (int c = 1; c <= 5; ++c) {
        desde << cuatro.Desde(c);
        hasta << cuatro.Hasta(c);
    }
    EXPECT_EQ(desde, (QStringList{">0%", "> = 25%", "> = 50%", "> = 75%", "100%"}));
    EXPECT_EQ(hasta, (QStringList{" < 25%", " < 50%", " < 75%", " < 100%", "&nbsp;"}));
    EXPECT_EQ(tres.Desde(2), QStringLiteral("> = 33.33%"));
    EXPECT_EQ(tres.Desde(3), QStringLiteral("> = 66.67%"));
    EXPECT_EQ(tres.AnchoHasta(), QStringLiteral("16.25"));
    EXPECT_EQ(once.columnas(), 12);
    EXPECT_EQ(once.Desde(12), QStringLiteral("100%"));
}

}  // namespace
