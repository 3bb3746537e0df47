#include "FincaListados.h"
#include "support/LecturaRechazada.h"

#include "core/ControlErrores.h"
#include "core/ControlErroresPaso.h"
#include "core/basFuncionesDatos.h"
#include "listings/columns/MotorCalculo.h"
#include "listings/pipeline/CriteriosPotrero.h"
#include "listings/pipeline/TablasListado.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace basListados;

namespace {

class TablasListado : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        const qint32 a = animal(QStringLiteral("Nube"));
        pesaje(a, QDate(2021, 3, 7), 12.0);
        pesaje(a, QDate(2021, 4, 1), 12.5);
        vista(QStringLiteral("vw_Prueba"),
              QStringLiteral("SELECT p.IDAnimal AS Animal, a.Nombre, p.Peso, p.Fecha AS UltPesaje, p.Fecha, "
                             "p.Peso * 2 AS Edad, NULL AS Color "
                             "FROM Pesajes p JOIN Animales a ON a.IDAnimal = p.IDAnimal ORDER BY p.Fecha"));
    }
    QStringList tipos(const QString& tabla)
    {
        QStringList r;
        db::Statement st = finca->conexion()->prepare(QStringLiteral("PRAGMA table_info(%1)").arg(tabla));
        while (st.next())
            r << st.value(1).toString() + QLatin1Char(':') + st.value(2).toString();
        return r;
    }
    // The copy's cell for an SQL literal of the source, its kind and display
    // code (0: the cell as the copy reads it, before any display rule).
    QVariant celda(const char* literal, int clase, int codigo)
    {
        return finca->conexion()->scalar(
            QStringLiteral("SELECT CeldaListado(%1, %2, %3)").arg(QLatin1String(literal)).arg(clase).arg(codigo));
    }
};

TEST_F(TablasListado, CopiaCadaColumnaComoTextoSegunSuTipoYSuNombre)
{
    ASSERT_TRUE(GeneraTabla(finca->conexion(), QStringLiteral("vw_Prueba")));
    EXPECT_EQ(tipos(QStringLiteral("Personalizado")),
              QStringList({"Animal:TEXT (255)", "Nombre:TEXT (255)", "Peso:TEXT (255)", "UltPesaje:TEXT (255)",
                           "Fecha:TEXT (255)", "Edad:TEXT (255)", "Color:TEXT (255)"}));
    EXPECT_EQ(tipos(QStringLiteral("Totales")),
              QStringList({"Animal:DOUBLE", "Nombre:TEXT (50)", "Peso:DOUBLE", "UltPesaje:TEXT (120)",
                           "Fecha:TEXT (120)", "Edad:DOUBLE", "Color:TEXT (50)"}));
    // Numbers as CStr writes them, dates "d/mm/yyyy"; then shown as the
    // column's name asks: "Fecha" short, "Edad" from months to years.months,
    // no value "-".
    EXPECT_EQ(columna(QStringLiteral("Personalizado"), QStringLiteral("Peso")), QStringList({"12", "12.5"}));
    EXPECT_EQ(columna(QStringLiteral("Personalizado"), QStringLiteral("UltPesaje")),
              QStringList({"7/03/2021", "1/04/2021"}));
    EXPECT_EQ(columna(QStringLiteral("Personalizado"), QStringLiteral("Fecha")), QStringList({"7/03/21", "1/04/21"}));
    EXPECT_EQ(columna(QStringLiteral("Personalizado"), QStringLiteral("Edad")), QStringList({"2.00", "2.01"}));
    EXPECT_EQ(columna(QStringLiteral("Personalizado"), QStringLiteral("Color")), QStringList({"-", "-"}));
    EXPECT_EQ(finca->contar(QStringLiteral("Totales")), 0);
    EXPECT_TRUE(mensajes().isEmpty());
}

// A missing source: the old tables are dropped first, then its failed read
// goes to the central handler.
TEST_F(TablasListado, UnaVistaQueFaltaBorraLasTablasYVaAlManejador)
{
    ASSERT_TRUE(GeneraTabla(finca->conexion(), QStringLiteral("vw_Prueba")));
    QStringList avisos;
    ControlErrores::setObservadorPaso([&](long numero, const QString& p, const QString& m, int paso) {
        avisos << QStringLiteral("%1 %2 %3 %4").arg(numero).arg(p, m).arg(paso);
    });
    EXPECT_FALSE(GeneraTabla(finca->conexion(), QStringLiteral("vw_NoEsta")));
    ControlErrores::setObservadorPaso(nullptr);
    EXPECT_EQ(avisos, QStringList({"3078 GeneraTabla basListados 3"}));
    EXPECT_FALSE(finca->conexion()->hasTable(QStringLiteral("Personalizado")));
    EXPECT_FALSE(finca->conexion()->hasTable(QStringLiteral("Totales")));
}

// A copy that fails tells the step it failed at: the old tables' drops 1
// and 2, the source's opening 3, the definitions and the insert 7.
TEST_F(TablasListado, CadaPasoDeLaCopiaQueFallaSeDiceConSuNumero)
{
    using Rechazo = std::function<std::unique_ptr<fincaprueba::LecturaRechazada>(db::Connection&)>;
    const struct {
        const char* que;
        Rechazo rechazo;
        int paso;
    } casos[] = {
        {"el borrado de Personalizado", [](db::Connection& c) { return std::make_unique<fincaprueba::BorradoRechazado>(c, "Personalizado"); }, 1},
        {"el borrado de Totales", [](db::Connection& c) { return std::make_unique<fincaprueba::BorradoRechazado>(c, "Totales"); }, 2},
        {"la lectura de la fuente", [](db::Connection& c) { return std::make_unique<fincaprueba::LecturaRechazada>(c, "Pesajes"); }, 3},
        {"la creación de Totales", [](db::Connection& c) { return std::make_unique<fincaprueba::CreacionRechazada>(c, "Totales"); }, 7},
        {"la copia de las filas", [](db::Connection& c) { return std::make_unique<fincaprueba::InsercionRechazada>(c, "Personalizado"); }, 7},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        // Tables of other columns, which the copy drops and makes again.
        finca->ejecutar(QStringLiteral("DROP TABLE IF EXISTS Personalizado"));
        finca->ejecutar(QStringLiteral("DROP TABLE IF EXISTS Totales"));
        finca->ejecutar(QStringLiteral("CREATE TABLE Personalizado (x)"));
        finca->ejecutar(QStringLiteral("CREATE TABLE Totales (x)"));
        dialogos.limpiar();
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        QList<int> pasos;
        ControlErrores::setObservadorPaso([&](long, const QString& p, const QString&, int paso) {
            if (p == QLatin1String("GeneraTabla"))
                pasos << paso;
        });
        {
            const auto rechazo = k.rechazo(*finca->conexion());
            EXPECT_FALSE(GeneraTabla(finca->conexion(), QStringLiteral("vw_Prueba")));
        }
        ControlErrores::setObservadorPaso(nullptr);
        EXPECT_EQ(pasos, QList<int>{k.paso});
        // One transaction: the tables stay as they were.
        EXPECT_EQ(finca->conexion()->columnNames(QStringLiteral("Personalizado")), QStringList{"x"});
    }
}

TEST_F(TablasListado, ReconstruyeMientrasOtraLecturaRecorrePersonalizado)
{
    ASSERT_TRUE(GeneraTabla(finca->conexion(), QStringLiteral("vw_Prueba")));
    db::Statement grilla = finca->conexion()->prepare(QStringLiteral("SELECT * FROM Personalizado"));
    ASSERT_TRUE(grilla.next());
    // A read still running on another table (whose name holds the work
    // table's) is not cut short: the rebuild is refused and says so, the
    // old tables stay, and the read goes on.
    finca->ejecutar(QStringLiteral("INSERT INTO GruposPersonalizado (Listado, Campo) VALUES ('a', 'x'), ('b', 'y')"));
    db::Statement otra = finca->conexion()->prepare(QStringLiteral("SELECT Campo FROM GruposPersonalizado ORDER BY rowid"));
    ASSERT_TRUE(otra.next());
    EXPECT_FALSE(GeneraTabla(finca->conexion(), QStringLiteral("vw_Prueba")));
    EXPECT_EQ(mensajes().size(), 1);
    EXPECT_EQ(finca->contar(QStringLiteral("Personalizado")), 2);
    ASSERT_TRUE(otra.next());
    EXPECT_EQ(otra.value(0).toString(), QStringLiteral("y"));
}

// A computed column's read that fails during the copy of a listing's view
// is the engine's, told under "Calcular": whatever the answer, the copy
// stands and the listing goes on with it (left, with the cells as the run
// left them; gone on past, the cell in hand as with no rows).
TEST_F(TablasListado, UnaLecturaFallidaDeLasCalculadasNoDetieneLaCopia)
{
    finca->ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = '150' WHERE Nombre = 'DiasGestacion'"));
    basFunciones::GuardarFechasListados(QDate(2024, 1, 1), QDate(2023, 1, 1), QDate(2024, 1, 1));
    const qint32 a = animal(QStringLiteral("Alba")), b = animal(QStringLiteral("Brisa"));
    for (const qint32 id : {a, b}) {
        finca->ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2023-03-01', 1)"), {id});
        finca->ejecutar(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) "
                                       "VALUES (?, '2023-08-01', 60)"), {id});
    }
    const QString vista = QStringLiteral("vw_MonitorGraficoReproduccion");
    ASSERT_TRUE(GeneraTabla(finca->conexion(), vista));
    const QStringList dias = columna(QStringLiteral("Personalizado"), QStringLiteral("DiasAbiertos"));
    const QStringList partos = columna(QStringLiteral("Personalizado"), QStringLiteral("PartoEsperado"));
    ASSERT_EQ(dias, QStringList({QStringLiteral("93"), QStringLiteral("93")}));
    const QString calculado = QStringLiteral("Calculado");
    const struct {
        int respuesta;
        QStringList dias, partos;
    } casos[] = {
        {Dialogos::vbRetry, dias, partos},
        // Her conception unread, the open days run to the projection date.
        {Dialogos::vbIgnore, {QStringLiteral("306"), dias.at(1)}, partos},
        {Dialogos::vbAbort, {calculado, calculado}, {calculado, calculado}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.respuesta);
        dialogos.limpiar();
        dialogos.encolarRespuesta(k.respuesta);
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("Palpaciones"));
            EXPECT_TRUE(GeneraTabla(finca->conexion(), vista));
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{QStringLiteral("basListados.Calcular")});
        EXPECT_EQ(columna(QStringLiteral("Personalizado"), QStringLiteral("Nombre")),
                  QStringList({QStringLiteral("Alba"), QStringLiteral("Brisa")}));
        EXPECT_EQ(columna(QStringLiteral("Personalizado"), QStringLiteral("DiasAbiertos")), k.dias);
        EXPECT_EQ(columna(QStringLiteral("Personalizado"), QStringLiteral("PartoEsperado")), k.partos);
    }
}

TEST_F(TablasListado, CodigosSinFuenteDejanLasTablasYMarcanLaGeneracion)
{
    ASSERT_TRUE(GeneraTabla(finca->conexion(), QStringLiteral("vw_Prueba")));
    estadoListado().bGenerandoListado = false;
    for (int codigo : {2, 10, 26, 33, 500}) {
        EXPECT_TRUE(GenerarTabla(finca->conexion(), codigo));
        EXPECT_TRUE(estadoListado().bGenerandoListado);
    }
    EXPECT_EQ(finca->contar(QStringLiteral("Personalizado")), 2);
    EXPECT_EQ(FuenteListado(36), FuenteListado(67));
    EXPECT_EQ(FuenteListado(3), FuenteListado(71));
}

// The breeds the copy fills beforehand are the engine's, cell for cell:
// the exact placeholder of a listed animal is filled, every other cell
// (another spelling, a text or too large animal, an animal not listed, a
// placeholder of another column) is left to the engine as before.
TEST_F(TablasListado, LaRazaHechaAntesEsLaDelMotor)
{
    // A breed of letters beyond ASCII among plain ones: the cells made
    // before the copy are stored as the engine stores its own.
    finca->ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, NombreCorto) VALUES (101, 'A'), (102, 'B'), (103, 'Ñú')"));
    const qint32 mitad = animal(QStringLiteral("mitad")), pura = animal(QStringLiteral("pura")),
                 sin = animal(QStringLiteral("sin")), fuera = animal(QStringLiteral("fuera")),
                 mezcla = animal(QStringLiteral("mezcla"));
    finca->ejecutar(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2) "
                                   "VALUES (?, 101, 1, 2, 102, 1, 2), (?, 102, 1, 1, NULL, NULL, NULL), "
                                   "(?, 101, 1, 1, NULL, NULL, NULL), (?, 103, 1, 2, 101, 1, 2)"),
                    {mitad, pura, fuera, mezcla});
    finca->ejecutar(QStringLiteral("CREATE TABLE FuenteRaza (Orden INTEGER, Animal, Nombre TEXT, Raza, Nota TEXT)"));
    const QVariantList fuente[] = {
        {1, mitad, "a", "Calculado", "x"},
        {2, sin, "b", "Calculado", "Calculado"},
        {3, QString::number(pura), "c", "Calculado", "x"},
        {4, pura, "d", "calculado", "x"},
        {5, pura, "e", "Merino", "x"},
        {6, pura, "f", QVariant(), "x"},
        {7, fuera, "g", "Calculado", "x"},
        {8, "zz", "h", "Calculado", "x"},
        {9, qint64(5000000000), "i", "Calculado", "x"},
        {10, pura, "j", "Calculado", "x"},
        {11, QString::number(pura) + ".0", "k", "Calculado", "x"},
        {12, mezcla, "l", "Calculado", "x"},
        {13, mitad, "m", "Calculado", "x"},
    };
    for (const QVariantList& f : fuente)
        finca->ejecutar(QStringLiteral("INSERT INTO FuenteRaza VALUES (?, ?, ?, ?, ?)"), f);
    vista(QStringLiteral("vw_ConRaza"),
          QStringLiteral("SELECT Animal, Nombre, Raza, Nota FROM FuenteRaza ORDER BY Orden DESC"));

    auto c = finca->conexion();
    // An animal that is no number keeps the placeholder; "n.0" is n.
    ASSERT_TRUE(GeneraTabla(c, QStringLiteral("vw_ConRaza")));
    const QStringList motor = filas(QStringLiteral("Personalizado"));
    const QString personalizado = esquema(QStringLiteral("Personalizado")), totales = esquema(QStringLiteral("Totales"));
    EXPECT_EQ(columna(QStringLiteral("Personalizado"), QStringLiteral("Raza")),
              QStringList({"50A_50B", "50Ñú_50A", "100B", "100B", "-", "Calculado", "100A", "-", "Merino", "100B", "100B",
                           "-", "50A_50B"}));

    ASSERT_TRUE(GeneraTablaConRaza(c, QStringLiteral("vw_ConRaza"), [&] {
        return QList<qint64>{mitad, sin, pura, pura, pura, pura, pura, pura, 5000000000, mezcla, mitad};
    }));
    EXPECT_EQ(filas(QStringLiteral("Personalizado")), motor);
    EXPECT_EQ(esquema(QStringLiteral("Personalizado")), personalizado);
    EXPECT_EQ(esquema(QStringLiteral("Totales")), totales);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE name IN "
                                       "('CopiaConRaza', 'RazasCopia')")).toLongLong(), 0);
    EXPECT_TRUE(mensajes().isEmpty());

    // A source without a breed column is copied as GeneraTabla copies it.
    bool pedidos = false;
    ASSERT_TRUE(GeneraTablaConRaza(c, QStringLiteral("vw_Prueba"), [&] {
        pedidos = true;
        return QList<qint64>{};
    }));
    EXPECT_FALSE(pedidos);
    EXPECT_EQ(finca->contar(QStringLiteral("Personalizado")), 2);
    EXPECT_FALSE(GeneraTablaConRaza(c, QStringLiteral("vw_NoEsta"), [] { return QList<qint64>{}; }));
    EXPECT_FALSE(c->hasTable(QStringLiteral("Personalizado")));
}

// The cell a copy writes, by the source value, its kind and the column's
// display code; and whether it counts as a placeholder the engine fills.
TEST_F(TablasListado, LaCeldaCopiadaSeMuestraYCuentaLasMarcas)
{
    struct Caso {
        const char* valor;
        const char* clase;
        const char* mostrado;
        QVariant celda;
        bool marca;
    };
    const Caso casos[] = {
        {"7", "0", "NULL", QStringLiteral("7"), false},  // the animal, as text
        {"NULL", "0", "NULL", QVariant(), false},
        {"NULL", "1", "0", QStringLiteral("-"), false},
        {"''", "0", "0", QStringLiteral("-"), false},
        {"12.0", "1", "0", QStringLiteral("12"), false},
        {"12.25", "3", "0", QStringLiteral("12.25"), false},
        {"-0.1", "1", "0", QStringLiteral("-0.1"), false},
        {"1.5e20", "1", "0", QStringLiteral("1.5E+20"), false},
        {"-2.5e-7", "3", "0", QStringLiteral("-2.5E-07"), false},
        {"1e15", "1", "0", QStringLiteral("1E+15"), false},
        {"123456.789012345678", "1", "0", QStringLiteral("123456.789012346"), false},
        {"-9223372036854775808", "1", "0", QStringLiteral("-9223372036854775808"), false},
        {"'2021-03-07'", "2", "0", QStringLiteral("7/03/2021"), false},
        {"'2021-03-07'", "2", "6", QStringLiteral("7/03/21"), false},
        {"'Calculado'", "0", "0", QStringLiteral("Calculado"), true},
        {"'cALC.'", "0", "0", QStringLiteral("cALC."), true},
        {"'Calcula'", "0", "0", QStringLiteral("Calcula"), false},
        {"'Cálculo'", "0", "0", QStringLiteral("Cálculo"), false},
        {"0", "1", "8", QStringLiteral(" -"), false},
        {"'0'", "0", "9", QStringLiteral(" -"), false},
        {"105", "1", "8", QStringLiteral("105"), false},
        {"-1", "1", "1", QStringLiteral("H"), false},
        {"0", "1", "1", QStringLiteral("M"), false},
        {"'Ñandú'", "0", "1", QStringLiteral("M"), false},
        {"1", "1", "10", QStringLiteral("No"), false},
        {"-1", "1", "10", QStringLiteral("Si"), false},
        {"5", "1", "2", QStringLiteral("P"), false},
        {"'0'", "0", "2", QStringLiteral("NP"), false},
        {"0", "1", "12", QStringLiteral("  M"), false},
        {"'Ñandú'", "0", "0", QStringLiteral("Ñandú"), false},
    };
    for (const Caso& c : casos) {
        PrepararCopia(*finca->conexion());
        const QVariant v = finca->conexion()->scalar(
            QStringLiteral("SELECT CeldaListado(%1, %2, %3)").arg(QString::fromUtf8(c.valor), QLatin1String(c.clase),
                                                                  QLatin1String(c.mostrado)));
        EXPECT_EQ(v, c.celda) << qPrintable(v.toString()) << " " << c.valor << " " << c.clase << " " << c.mostrado;
        EXPECT_EQ(CopiaConMarcas(), c.marca) << c.valor;
    }
}

// Amounts are shown as the engine's own conversion shows them, whatever
// number the copy read.
TEST_F(TablasListado, LaCeldaDeUnImporteEsLaDelMotor)
{
    PrepararCopia(*finca->conexion());
    const char* const numeros[] = {"0", "5", "-5", "999", "1000", "-1234567", "2.5", "-2.5", "0.4", "-0.4", "-0.5",
                                   "1234.49", "1234.5", "999999.5", "123456789012345", "1e15", "1.5e20", "-7e-3",
                                   "2.4999999999999996", "-0.0", "'1234'", "'12,5'"};
    for (const char* n : numeros)
        for (int codigo : {11, 13, 14})
            for (int clase : {0, 1, 3}) {
                const QString fuente = celda(n, clase, 0).toString();
                bool cambia = false;
                EXPECT_EQ(celda(n, clase, codigo).toString(), MostrarPorCodigo(codigo, fuente, &cambia))
                    << n << " " << codigo << " " << clase;
            }
}

// Dates are shown as the engine's own conversion shows them, whatever
// text or number the copy read.
TEST_F(TablasListado, LaCeldaDeUnaFechaEsLaDelMotor)
{
    PrepararCopia(*finca->conexion());
    const char* const fechas[] = {"'2021-03-07'", "'2021-12-31'", "'2021-03-17 10:20:00'", "'2021-03-07T08:00'",
                                  "'2000-01-01'", "'1999-11-09'", "'2024-02-29'", "'2023-02-29'", "'2021-13-01'",
                                  "'2021-00-10'", "'2021-04-31'", "'2021-04-00'", "'0000-05-05'", "'0999-05-05'",
                                  "'1000-05-05'", "'1905-10-10'", "'9999-12-31'", "'2021-3-7'", "'07/03/2021'",
                                  "'2021-03-0x'", "'2021/03/07'", "20210307", "2021.5", "'Calculado'", "''"};
    for (const char* f : fechas)
        for (int codigo : {6, 7})
            for (int clase : {0, 2, 3}) {
                const QString fuente = celda(f, clase, 0).toString();
                bool cambia = false;
                const QString esperado =
                    fuente == QStringLiteral("-") ? fuente : MostrarPorCodigo(codigo, fuente, &cambia);
                EXPECT_EQ(celda(f, clase, codigo).toString(), esperado) << f << " " << codigo << " " << clase;
            }
}

// Ages in months are shown as years and months the engine's way, whatever
// number the copy read.
TEST_F(TablasListado, LaCeldaDeUnaEdadEsLaDelMotor)
{
    PrepararCopia(*finca->conexion());
    const char* const meses[] = {"0", "1", "9", "10", "11", "12", "13", "23.999999999", "24", "-1", "-12", "-13.5",
                                 "0.5", "11.9999999999", "35.99999999999999", "119.5", "1e15", "999999999999999",
                                 "1.5e20", "-7e-3", "2.4999999999999996", "24.00", "-0.0", "9007199254740993",
                                 "'36'", "'12,5'", "'x'"};
    for (const char* n : meses)
        for (int codigo : {3, 4, 5})
            for (int clase : {0, 1, 3}) {
                const QString fuente = celda(n, clase, 0).toString();
                bool cambia = false;
                EXPECT_EQ(celda(n, clase, codigo).toString(), MostrarPorCodigo(codigo, fuente, &cambia))
                    << n << " " << codigo << " " << clase;
            }
}

// Reals of every size, sign and digit count, with ages and days the way
// the listings compute them.
std::vector<double> realesDePrueba()
{
    std::vector<double> reales = {0.0, -0.0, 1e-4, -1e-4, 9.999999999999999e-5, 1.00000000000001e-4, 0.1, 0.5,
                                  0.30000000000000004, 1.0 / 3.0, 2.675, 12.0, -12.0, 23.45, 100.0, 1e14,
                                  99999999999999.9, 999999999999999.0, 999999999999999.9, 1e15, 123456789012345.6,
                                  12345678901234.5, 1.5e20, -2.5e-7, 4503599627370496.5, 0.000123456789012345,
                                  1e300, -1e-300, 0.1 + 0.2, 1.0 - 1e-15, 123456.789012345678, 12345.6789012345,
                                  std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (int dias = -400; dias < 40000; dias += 7) {
        reales.push_back(std::round(dias / 30.416 * 100.0) / 100.0);
        reales.push_back(dias / 30.416);
    }
    std::mt19937_64 azar(7);
    for (int i = 0; i < 20000; ++i) {
        const double mantisa = std::uniform_real_distribution<double>(1.0, 10.0)(azar);
        const int exponente = std::uniform_int_distribution<int>(-7, 17)(azar);
        const double v = mantisa * std::pow(10.0, exponente);
        reales.push_back(i % 2 ? v : -v);
        reales.push_back(std::round(v * 100.0) / 100.0);
        reales.push_back(std::round(v * 1000.0) / 1000.0);
    }
    return reales;
}

// A number in a column of text or of dates is the engine's own text of it,
// "12.0" for a whole real, whatever its size, sign or digits.
TEST_F(TablasListado, LaCeldaDeUnNumeroSinTipoEsElTextoDelMotor)
{
    PrepararCopia(*finca->conexion());
    db::Statement st = finca->conexion()->prepare(
        QStringLiteral("SELECT CeldaListado(?1, 0, 0), CeldaListado(?1, 2, 0), CAST(?1 AS TEXT)"));
    auto comparar = [&](const QString& que) {
        ASSERT_TRUE(st.next());
        EXPECT_EQ(st.value(0).toString(), st.value(2).toString()) << qPrintable(que);
        EXPECT_EQ(st.value(1).toString(), st.value(2).toString()) << qPrintable(que);
        st.reset();
    };
    for (double v : realesDePrueba()) {
        sqlite3_bind_double(st.raw(), 1, v);
        comparar(QString::number(v, 'g', 17));
    }
    for (qint64 n : {qint64(0), qint64(-7), qint64(123456789012345678), std::numeric_limits<qint64>::min(),
                     std::numeric_limits<qint64>::max()}) {
        sqlite3_bind_int64(st.raw(), 1, n);
        comparar(QString::number(n));
    }
}

// A real in a column of numbers, or of no declared type, is written as CStr
// writes it: a whole one as its digits below 1e15, any other as "%.15G"
// (fifteen significant digits, trailing zeros dropped, an upper-case
// exponent outside 1e-4 to 1e15).
TEST_F(TablasListado, LaCeldaDeUnRealEsLaDeCStr)
{
    PrepararCopia(*finca->conexion());
    db::Statement st =
        finca->conexion()->prepare(QStringLiteral("SELECT CeldaListado(?1, 1, 0), CeldaListado(?1, 3, 0)"));
    for (double v : realesDePrueba()) {
        char esperado[64];
        char* fin = esperado;
        if (v == std::trunc(v) && std::fabs(v) < 1e15) {
            fin = std::to_chars(esperado, esperado + sizeof esperado, static_cast<long long>(v)).ptr;
        } else {
            fin = std::to_chars(esperado, esperado + sizeof esperado, v, std::chars_format::general, 15).ptr;
            std::transform(esperado, fin, esperado, [](char ch) { return ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch; });
        }
        const QString texto = QString::fromLatin1(esperado, fin - esperado);
        sqlite3_bind_double(st.raw(), 1, v);
        ASSERT_TRUE(st.next());
        EXPECT_EQ(st.value(0).toString(), texto) << QString::number(v, 'g', 17).toStdString();
        EXPECT_EQ(st.value(1).toString(), texto) << QString::number(v, 'g', 17).toStdString();
        st.reset();
    }
}

// The days between two dates are the engine's julianday difference to the
// last bit, for plain dates of every month and year edge and for any value
// the engine reads otherwise (times, numbers, texts that are no date, none).
TEST_F(TablasListado, LosDiasEntreFechasSonLosDelMotor)
{
    RegistrarDiasEntre(*finca->conexion());
    db::Statement st = finca->conexion()->prepare(
        QStringLiteral("SELECT %1, julianday(substr(?1, 1, 10)) - julianday(substr(?2, 1, 10))")
            .arg(DiasEntre(QStringLiteral("?1"), QStringLiteral("?2"))));
    auto comparar = [&](const QString& que) {
        ASSERT_TRUE(st.next());
        sqlite3_stmt* r = st.raw();
        ASSERT_EQ(sqlite3_column_type(r, 0), sqlite3_column_type(r, 1)) << qPrintable(que);
        const double a = sqlite3_column_double(r, 0), b = sqlite3_column_double(r, 1);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << qPrintable(que) << " " << a << " " << b;
        st.reset();
    };
    // Every day 1 to 31 of every month, around the century and leap edges.
    QStringList dias;
    for (int anio : {0, 1, 4, 99, 100, 999, 1000, 1582, 1899, 1900, 1904, 1999, 2000, 2001, 2023, 2024, 2100, 9999})
        for (int mes = 1; mes <= 12; ++mes)
            for (int dia = 1; dia <= 31; ++dia)
                dias << QString::asprintf("%04d-%02d-%02d", anio, mes, dia);
    for (const QString& otro : {QStringLiteral("2021-03-07"), QStringLiteral("0000-01-01 10:00"),
                                QStringLiteral("9999-12-31")})
        for (const QString& d : dias) {
            sqlite3_bind_text(st.raw(), 1, d.toUtf8().constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st.raw(), 2, otro.toUtf8().constData(), -1, SQLITE_TRANSIENT);
            comparar(d + QLatin1Char(' ') + otro);
        }
    // Values off the plain form, either side.
    const QStringList raros = {"2021-03-17 10:20:00", "2021-03-07T08:00", "2021-13-01", "2021-00-10", "2021-04-00",
                               "2021-04-32", "2021-3-7", "07/03/2021", "2021-03-0x", "2021/03/07", "-2021-03-07",
                               "2021-03-07x", "Calculado", "", "2021-03", "2021-03-07\xc3\xb1", "\xc3\xb1" "2021-03-07"};
    for (const QString& r : raros)
        for (const QString& otro : {QStringLiteral("2021-03-07"), r}) {
            for (int lado = 0; lado < 2; ++lado) {
                const QByteArray t = r.toUtf8(), o = otro.toUtf8();
                sqlite3_bind_text(st.raw(), 1 + lado, t.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st.raw(), 2 - lado, o.constData(), -1, SQLITE_TRANSIENT);
                comparar(r + QLatin1Char(' ') + otro);
            }
        }
    for (int lado = 0; lado < 2; ++lado) {
        sqlite3_bind_text(st.raw(), 1 + lado, "2021-03-07", -1, SQLITE_STATIC);
        sqlite3_bind_double(st.raw(), 2 - lado, 2459280.5);
        comparar(QStringLiteral("real"));
        sqlite3_bind_int64(st.raw(), 2 - lado, 20210307);
        comparar(QStringLiteral("entero"));
        sqlite3_bind_null(st.raw(), 2 - lado);
        comparar(QStringLiteral("nulo"));
        sqlite3_bind_blob(st.raw(), 2 - lado, "2021-03-08", 10, SQLITE_STATIC);
        comparar(QStringLiteral("blob"));
    }
}

// A statement whose two columns, ours and the engine's, must agree in type
// and bytes for each value bound to ?1.
class DosColumnas {
public:
    DosColumnas(db::Connection& c, const QString& sql) : m_st(c.prepare(sql)) {}
    sqlite3_stmt* raw() { return m_st.raw(); }
    void comparar(const QString& que)
    {
        ASSERT_TRUE(m_st.next());
        sqlite3_stmt* r = m_st.raw();
        ASSERT_EQ(sqlite3_column_type(r, 0), sqlite3_column_type(r, 1)) << qPrintable(que);
        const QByteArray a(reinterpret_cast<const char*>(sqlite3_column_blob(r, 0)), sqlite3_column_bytes(r, 0));
        const QByteArray b(reinterpret_cast<const char*>(sqlite3_column_blob(r, 1)), sqlite3_column_bytes(r, 1));
        EXPECT_EQ(a, b) << qPrintable(que);
        m_st.reset();
    }
    void texto(const QByteArray& t)
    {
        sqlite3_bind_text(m_st.raw(), 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        comparar(QString::fromUtf8(t));
    }

private:
    db::Statement m_st;
};

// The day after a date is the engine's date(x, '+1 day'), the same type and
// bytes, for every day of the months around the year and leap edges and
// for any value the engine reads otherwise.
TEST_F(TablasListado, ElDiaSiguienteEsElDelMotor)
{
    RegistrarDiasEntre(*finca->conexion());
    DosColumnas st(*finca->conexion(),
                   QStringLiteral("SELECT %1, date(?1, '+1 day')").arg(DiaSiguiente(QStringLiteral("?1"))));
    for (int anio : {0, 1, 4, 99, 100, 999, 1000, 1582, 1899, 1900, 1904, 1999, 2000, 2001, 2023, 2024, 2100, 9999})
        for (int mes = 1; mes <= 12; ++mes)
            for (int dia = 1; dia <= 31; ++dia)
                st.texto(QString::asprintf("%04d-%02d-%02d", anio, mes, dia).toLatin1());
    for (const char* raro : {"2021-03-07 10:20:00", "2021-03-07T08:00", "2021-03-07 ", " 2021-03-07", "2021-13-01",
                             "2021-00-10", "2021-04-00", "2021-04-32", "2021-3-7", "07/03/2021", "2021/03/07",
                             "-2021-03-07", "2021-03-07x", "2021-03-0x", "Calculado", "", "2021-03",
                             "2021-03-07\xc3\xb1", "\xc3\xb1" "2021-03"})
        st.texto(QByteArray(raro));
    sqlite3_bind_double(st.raw(), 1, 2459280.5);
    st.comparar(QStringLiteral("real"));
    sqlite3_bind_int64(st.raw(), 1, 20210307);
    st.comparar(QStringLiteral("entero"));
    sqlite3_bind_null(st.raw(), 1);
    st.comparar(QStringLiteral("nulo"));
    sqlite3_bind_blob(st.raw(), 1, "2021-03-08", 10, SQLITE_STATIC);
    st.comparar(QStringLiteral("blob"));
    // Plain dates take the function's own path, not the engine's.
    EXPECT_EQ(finca->conexion()->scalar(QStringLiteral("SELECT DiaSiguienteFecha('2024-12-31')")).toString(),
              QStringLiteral("2025-01-01"));
}

// A date's day is the engine's date(x), the same type and bytes, for every
// day of the months around the year and leap edges, alone and with a time,
// and for any value the engine reads otherwise (times that move the day,
// other forms, numbers).
TEST_F(TablasListado, ElDiaDeUnaFechaEsElDelMotor)
{
    RegistrarDiasEntre(*finca->conexion());
    DosColumnas st(*finca->conexion(), QStringLiteral("SELECT %1, date(?1)").arg(DiaDe(QStringLiteral("?1"))));
    for (int anio : {0, 1, 4, 99, 100, 999, 1000, 1582, 1899, 1900, 1904, 1999, 2000, 2001, 2023, 2024, 2100, 9999})
        for (int mes = 0; mes <= 13; ++mes)
            for (int dia = 0; dia <= 32; ++dia) {
                const QByteArray d = QString::asprintf("%04d-%02d-%02d", anio, mes, dia).toLatin1();
                st.texto(d);
                if (dia % 7 == 0 || dia >= 28)
                    for (const char* hora : {" 00:00:00", "T23:59:59", " 23:59:59.999", "T12:30:00.000"})
                        st.texto(d + hora);
            }
    for (const char* raro :
         {"2023-12-31 24:00:00", "2023-12-31 23:60:00", "2023-12-31 23:59:60", "2021-03-07 24:00:00.000",
          "2021-03-07 10:20", "2021-03-07T08:00", "2021-03-07 10:20:00Z", "2021-03-07 10:20:00+05:00",
          "2021-03-07 10:20:00.5", "2021-03-07 10:20:00.12345", "2021-03-07  10:20:00", "2021-03-07x10:20:00",
          "2021-03-07 1x:20:00", "2021-03-07 10-20-00", "2021-03-07 10:20:00,000", "2021-03-07 ", " 2021-03-07",
          "2021-3-7", "07/03/2021", "2021/03/07", "-2021-03-07", "2021-03-07x", "2021-03-0x", "Calculado", "",
          "2021-03", "2021-03-07\xc3\xb1", "\xc3\xb1" "2021-03", "10000-01-01", "2021-03-07 10:20:00 "})
        st.texto(QByteArray(raro));
    sqlite3_bind_double(st.raw(), 1, 2459280.5);
    st.comparar(QStringLiteral("real"));
    sqlite3_bind_int64(st.raw(), 1, 2459280);
    st.comparar(QStringLiteral("entero"));
    sqlite3_bind_null(st.raw(), 1);
    st.comparar(QStringLiteral("nulo"));
    sqlite3_bind_blob(st.raw(), 1, "2021-03-08", 10, SQLITE_STATIC);
    st.comparar(QStringLiteral("blob"));
    // Plain dates take the function's own path, not the engine's.
    EXPECT_EQ(finca->conexion()->scalar(QStringLiteral("SELECT DiaDeFecha('2024-02-29T23:59:59.999')")).toString(),
              QStringLiteral("2024-02-29"));
    EXPECT_TRUE(finca->conexion()->scalar(QStringLiteral("SELECT DiaDeFecha('2023-02-29')")).isNull());
}

// The listings' functions go on a handle once: registered again they would
// expire every statement the connection keeps prepared. A function of one
// of their names registered over them takes the handle's mark with it, and
// another handle on the file gets its own.
TEST_F(TablasListado, LasFuncionesSeRegistranUnaVezPorConexion)
{
    auto c = finca->conexion();
    RegistrarDiasEntre(*c);
    db::Statement st = c->prepare(QStringLiteral("SELECT DiaDeFecha(?1), CeldaListado(?1, 0)"));
    RegistrarDiasEntre(*c);
    EXPECT_EQ(sqlite3_expired(st.raw()), 0);

    sqlite3_create_function_v2(
        c->handle(), "CeldaListado", 3, SQLITE_UTF8, nullptr,
        [](sqlite3_context* x, int, sqlite3_value**) { sqlite3_result_text(x, "otra", -1, SQLITE_STATIC); }, nullptr,
        nullptr, nullptr);
    RegistrarDiasEntre(*c);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT CeldaListado('Nube', 0, 0)")).toString(), QStringLiteral("Nube"));

    auto otra = fincaprueba::abrir(finca->ruta());
    RegistrarDiasEntre(*otra);
    EXPECT_EQ(otra->scalar(QStringLiteral("SELECT DiaDeFecha('2021-03-07')")).toString(), QStringLiteral("2021-03-07"));
}

}  // namespace

namespace {

// "Filtro Animales": the work table holds the stays at or under the paddock
// that cover the day, one row a stay, by the animal's name; the listing
// table is built from it and, cancelled, the listing flag is not left set.
TEST_F(FincaListadosTest, ElFiltroDelPotreroCopiaLasEstanciasDelDiaBajoElPotrero)
{
    finca->ejecutar(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, IDPotreroPadre, Activo) "
                                   "VALUES (5, 'Lote', 0, -1), (6, 'Corral', 5, -1), (7, 'Otro', 0, -1)"));
    const qint32 zeta = animal(QStringLiteral("Zeta"));
    const qint32 alba = animal(QStringLiteral("Alba"));
    const qint32 salio = animal(QStringLiteral("Salio"));
    const qint32 despues = animal(QStringLiteral("Despues"));
    const qint32 otro = animal(QStringLiteral("Otro"));
    const auto estancia = [&](qint32 potrero, qint32 a, QDate entrada, QDate salida) {
        finca->ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES (?, ?, ?, ?)"),
                        {potrero, a, entrada, salida.isValid() ? QVariant(salida) : QVariant()});
    };
    estancia(6, zeta, QDate(2024, 1, 1), {});
    estancia(5, alba, QDate(2024, 2, 1), QDate(2024, 3, 5));
    estancia(5, salio, QDate(2024, 1, 1), QDate(2024, 3, 1));
    estancia(5, despues, QDate(2024, 3, 2), {});
    estancia(7, otro, QDate(2024, 1, 1), {});

    FiltrarAnimalesPotrero(5, QDate(2024, 3, 1));
    EXPECT_FALSE(estadoListado().bGenerandoListado);
    db::Statement st = finca->conexion()->prepare(
        QStringLiteral("SELECT animal, IDPotrero, FechaSalida IS NULL FROM tmpPastoreo ORDER BY rowid"));
    QList<QVariantList> filas;
    while (st.next())
        filas << QVariantList{st.value(0).toInt(), st.value(1).toInt(), st.value(2).toInt()};
    EXPECT_EQ(filas, (QList<QVariantList>{{alba, 5, 0}, {zeta, 6, 1}}));
    EXPECT_EQ(finca->conexion()->scalar(QStringLiteral("SELECT group_concat(animal) FROM Personalizado")).toString(),
              QStringLiteral("%1,%2").arg(alba).arg(zeta));
}

// The paddock filter's copy of the day's stays is the command's step 6: a
// read it cannot make goes to the handler under the command of the pop-up
// menu, and leaving, no listing table is built.
TEST_F(FincaListadosTest, ElFiltroDelPotreroQueNoLeeLasEstanciasDiceSuPaso)
{
    finca->ejecutar(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, IDPotreroPadre, Activo) VALUES (5, 'Lote', 0, -1)"));
    const qint32 alba = animal(QStringLiteral("Alba"));
    finca->ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (5, ?, '2024-01-01')"), {alba});
    finca->ejecutar(QStringLiteral("DROP TABLE IF EXISTS Personalizado"));
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    {
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("Pastoreo"));
        EXPECT_FALSE(FiltrarAnimalesPotrero(5, QDate(2024, 3, 1)).has_value());
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmPopup.mnuFiltroPotrero_Click")});
    }
    EXPECT_EQ(finca->conexion()->scalar(QStringLiteral("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores "
                                                       "ORDER BY rowid DESC LIMIT 1")).toString(),
              QStringLiteral("mnuFiltroPotrero_Click|frmPopup|6"));
    EXPECT_FALSE(finca->conexion()->hasTable(QStringLiteral("Personalizado")));
    EXPECT_FALSE(estadoListado().bGenerandoListado);
}

}  // namespace
