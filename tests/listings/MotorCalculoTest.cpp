#include "FincaListados.h"
#include "support/LecturaRechazada.h"

#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "listings/columns/ColumnasCalculadas.h"
#include "listings/columns/MedidasCalculo.h"
#include "listings/columns/MotorCalculo.h"
#include "listings/custom/PaginaPersonalizado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

using namespace basListados;

namespace {

TEST(ValorMostrado, ConversionesPorNombreDeColumna)
{
    const struct {
        const char* columna;
        const char* valor;
        const char* mostrado;
    } casos[] = {
        {"Sexo", "0", "M"}, {"SEXO", "-1", "H"}, {"Sexo", "palabra", "M"}, {"SexoCr", "0", "  M"},
        {"SexoCr", "-1", "  H"}, {"SexoCr", "0.4", "  H"}, {"Sexo", "0.4", "M"}, {"Presente", "0", "NP"}, {"Presente", "-1", "P"},
        {"Es pajilla (Si/No)", "-1", "Si"}, {"Es pajilla (Si/No)", "5", "No"}, {"Es pajilla (Si/No)", "x", "Si"},
        {"Edad", "0", "0.00"},
        {"Edad", "11", "0.11"}, {"Edad", "12", "1.00"}, {"EdadEntrada", "30.5", "2.06"}, {"EdadSalida", "37", "3.01"},
        {"Edad", "palabra", "palabra"}, {"FECHA", "7/03/2021", "7/03/21"}, {"FechaParto", "7/03/2021", "7/03/2021"},
        {"Madre", "0", " -"}, {"Padre", "00", "00"}, {"Madre", "Canela", "Canela"}, {"Valor", "2.5", "$3"},
        {"Valor", "0.4", "$0"}, {"ValUnitario", "1200000.5", "$1,200,001"}, {"Total", "0", "$0"},
        // 1.15 × 10 is held just below 11.5 and reads 11.5: the pattern takes it up.
        {"Total", "11.499999999999998", "$12"}, {"Valor", "2.4999999999999996", "$3"},
        {"ValUnitario", "-2.4999999999999996", "-$3"}, {"Valor", "2.4999999", "$2"},
        {"Total", "700", "$700"}, {"Cantidad", "12.50", "12.50"}, {"Saldo", "x", "x"}, {"Otra", "0", "0"},
    };
    for (const auto& c : casos) {
        bool cambia = false;
        EXPECT_EQ(ValorMostrado(QString::fromUtf8(c.columna), QString::fromUtf8(c.valor), &cambia),
                  QString::fromUtf8(c.mostrado))
            << c.columna << " " << c.valor;
    }
}

class MotorCalculo : public FincaListadosTest {};

TEST_F(MotorCalculo, ColumnasCalculadasMarcasYPrimeraColumna)
{
    finca->ejecutar("INSERT INTO Razas (IDRaza, NombreCorto) VALUES (101, 'A'), (102, 'B'), (103, 'C'), (104, 'D')");
    const qint32 mitad = animal("mitad"), octavos = animal("octavos"), sin = animal("sin");
    finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2) "
                    "VALUES (?, 101, 1, 2, 102, 1, 2), (?, 103, 1, 8, 104, 3, 8)", {mitad, octavos});
    finca->ejecutar("CREATE TABLE Personalizado (Calculado TEXT, Raza TEXT, Categoria TEXT, "
                    "Columna_para_anotaciones TEXT, Otra TEXT, Nota TEXT, Nombre TEXT)");
    finca->ejecutar("INSERT INTO Personalizado VALUES (?, 'Calculado', 'calculado', 'Calculado', 'Calculado', "
                    "'CALC.', NULL)", {mitad});
    finca->ejecutar("INSERT INTO Personalizado VALUES (?, 'Calculado', 'Calculado', '', 'x', 'Cal', '')", {octavos});
    finca->ejecutar("INSERT INTO Personalizado VALUES (?, 'Calculado', 'Calculado', 'y', 'y', 'y', 'y')", {sin});
    finca->ejecutar("INSERT INTO Personalizado VALUES ('zz', 'Calculado', 'Calculado', 'y', 'y', 'y', 'y')");
    const qint64 registros = finca->contar("RegistroErrores");
    Calcular(*finca->conexion());
    EXPECT_EQ(columna("Personalizado", "Calculado"),
              QStringList({QString::number(mitad), QString::number(octavos), QString::number(sin), "zz"}));
    // An animal that is no number: breed and category keep the placeholder.
    EXPECT_EQ(columna("Personalizado", "Raza"), QStringList({"50A_50B", "12C_38D", "-", "Calculado"}));
    EXPECT_EQ(columna("Personalizado", "Categoria").at(3), "Calculado");
    EXPECT_EQ(columna("Personalizado", "Columna_para_anotaciones").first(), "." + QString(28, ' ') + ".");
    EXPECT_EQ(columna("Personalizado", "Columna_para_anotaciones").at(1), "-");
    EXPECT_EQ(columna("Personalizado", "Otra").first(), "-");
    EXPECT_EQ(columna("Personalizado", "Nota"), QStringList({"CALC.", "Cal", "y", "y"}));
    EXPECT_EQ(columna("Personalizado", "Nombre"), QStringList({"-", "-", "y", "y"}));
    EXPECT_EQ(finca->contar("RegistroErrores") - registros, 2);
}

// A row without its animal: breed and category are each an invalid use of an
// empty value for the handler; going on keeps the placeholder, leaving ends
// the run with the row as it stood.
TEST_F(MotorCalculo, SinAnimalRazaYCategoriaVanAlManejador)
{
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        finca->ejecutar("DROP TABLE IF EXISTS Personalizado");
        finca->ejecutar("CREATE TABLE Personalizado (Animal TEXT, Raza TEXT, Categoria TEXT, Nombre TEXT)");
        finca->ejecutar("INSERT INTO Personalizado VALUES (NULL, 'Calculado', 'Calculado', NULL)");
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        dialogos.encolarRespuesta(respuesta);
        const qint64 antes = finca->contar("RegistroErrores");
        Calcular(*finca->conexion());
        const bool seguir = respuesta == Dialogos::vbIgnore;
        EXPECT_EQ(finca->contar("RegistroErrores") - antes, seguir ? 2 : 1);
        EXPECT_EQ(finca->conexion()->scalar("SELECT Numero || '|' || Procedimiento FROM RegistroErrores "
                                            "ORDER BY rowid DESC LIMIT 1").toString(),
                  "94|Calcular");
        EXPECT_EQ(columna("Personalizado", "Raza"), QStringList({"Calculado"}));
        EXPECT_EQ(columna("Personalizado", "Nombre"), QStringList({seguir ? "-" : "<null>"}));
    }
}

// The open groups in entry order among entries stored as numbers, reals,
// texts, blobs and Nulls, ties across them included, each animal's rows
// entered against the groups' order: the engine's order by animal as
// stored, entry, then entry order.
TEST_F(MotorCalculo, LosGruposEnOrdenDeEntradaEntreFechasDeOtrosTipos)
{
    finca->ejecutar("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (1, 'G1'), (2, 'G2'), (3, 'G3')");
    const QVariant nulo;
    struct Membresia {
        QVariant grupo, entrada;
        double desvio = 0;  // added to the animal's number as stored
    };
    struct Caso {
        const char* nombre;
        std::vector<Membresia> grupos;
        const char* nombres;
    };
    const Caso casos[] = {
        {"MISMO DIA", {{2, "2024-01-01"}, {1, "2024-01-01"}}, "G2, G1"},
        {"ENTEROS", {{3, 20240101}, {1, 20240101}}, "G3, G1"},
        {"REALES", {{2, 1e20}, {1, 1e20}, {3, 5}}, "G3, G2, G1"},
        {"REAL Y ENTERO", {{2, 5.5}, {1, 5}}, "G1, G2"},
        {"TEXTO Y BLANCO", {{2, "2024-01-01 "}, {1, "2024-01-01"}}, "G1, G2"},
        {"TEXTO Y NUMERO", {{1, "2024-01-01"}, {2, 20240101}}, "G2, G1"},
        {"BLOB", {{1, QByteArray("2024-01-01")}, {2, "2024-01-01"}}, "G2, G1"},
        {"SIN FECHA", {{3, nulo}, {2, "2024-01-01"}, {1, nulo}}, "G3, G1, G2"},
        // A group missing from the list, or named by a text or a real, is none.
        {"FUERA DE LA LISTA", {{9, "2024-01-01"}, {"x1", "2024-01-01"}, {1.5, "2024-01-01"}, {1, "2024-02-01"}}, "G1"},
        // A number stored with a fraction reads as the animal's, after her own rows.
        {"NUMERO CON FRACCION", {{1, "2024-01-01", 0.5}, {2, "2024-01-01"}}, "G2, G1"},
    };
    std::vector<qint32> ids;
    for (const Caso& caso : casos) {
        ids.push_back(animal(caso.nombre));
        for (const Membresia& m : caso.grupos)
            finca->ejecutar("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada) VALUES (?, ?, ?)",
                            {m.grupo, m.desvio == 0 ? QVariant(ids.back()) : QVariant(ids.back() + m.desvio), m.entrada});
    }
    finca->ejecutar("CREATE TABLE Personalizado (Calculado TEXT, [Grupos nombres] TEXT)");
    for (const qint32 id : ids)
        finca->ejecutar("INSERT INTO Personalizado VALUES (?, 'Calculado')", {QString::number(id)});
    Calcular(*finca->conexion());
    const QStringList nombres = columna("Personalizado", "[Grupos nombres]");
    for (size_t i = 0; i < std::size(casos); ++i) {
        EXPECT_EQ(nombres.at(qsizetype(i)).toStdString(), casos[i].nombres) << casos[i].nombre;
        QStringList motor;
        db::Statement st = finca->conexion()->prepare(
            "SELECT l.Descripcion FROM Grupos g JOIN ListaGrupo l ON l.IDGrupo = g.IDGrupo "
            "WHERE CAST(g.IDAnimal AS INTEGER) = ? AND g.FechaSalida IS NULL "
            "ORDER BY g.IDAnimal, g.FechaEntrada, g.rowid");
        st.bindAll({ids[i]});
        while (st.next())
            motor << st.text(0);
        EXPECT_EQ(motor.join(", ").toStdString(), casos[i].nombres) << casos[i].nombre;
    }
}

// Each row writes back only the cells it changed; rows changed in many
// different ways still keep every other cell as it was.
// Animals sharing a composition share its text; compositions alike up to
// one cell (a later slot, a denominator, a missing breed, a second row of
// the animal) each keep their own.
TEST_F(MotorCalculo, LasComposicionesCompartidasDanElTextoDeCadaAnimal)
{
    finca->ejecutar("INSERT INTO Razas (IDRaza, NombreCorto) VALUES (101, 'A'), (102, 'B'), (103, 'C')");
    struct Caso {
        const char* nombre;
        QVariant raza1, num1, den1, raza2, num2, den2;
        const char* texto;
    };
    const Caso casos[] = {
        {"mitades", 101, 1, 2, 102, 1, 2, "50A_50B"},
        {"mitadesOtra", 101, 1, 2, 102, 1, 2, "50A_50B"},
        {"segundaDistinta", 101, 1, 2, 103, 1, 2, "50A_50C"},
        {"sinSegunda", 101, 1, 2, QVariant(), 1, 2, "50A_"},
        {"razaQueFalta", 101, 1, 2, 999, 1, 2, "50A_"},
        {"otroDenominador", 101, 1, 4, 102, 3, 4, "25A_75B"},
        {"sinDenominador", 101, 1, QVariant(), 102, 1, 2, "1A_50B"},
        {"ceroPrimero", 101, 0, 2, 102, 1, 1, "100B"},
        {"primeraNula", QVariant(), 1, 1, 102, 1, 1, "-"},
        {"otroSegundoDenominador", 101, 1, 2, 102, 1, 4, "50A_25B"},
        {"otroSegundoNumerador", 101, 1, 2, 102, 3, 4, "50A_75B"},
        {"cifrasEnTexto", "101", "1", "2", 102, "1", 2, "50A_50B"},
        {"mismasPartesOtrasCifras", 101, 2, 4, 102, 3, 6, "50A_50B"},
        {"primeraSinParte", 101, 1, 1000, 102, 1, 2, "50B"},
        {"segundaSinParte", 101, 1, 2, 102, 1, 1000, "50A_"},
    };
    std::vector<qint32> ids;
    for (const Caso& k : casos) {
        ids.push_back(animal(k.nombre));
        finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?)",
                        {ids.back(), k.raza1, k.num1, k.den1, k.raza2, k.num2, k.den2});
    }
    // A second row of an animal does not count.
    finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (?, 103, 1, 1)", {ids[0]});
    // The text ends at the first slot without a known breed, whatever
    // the slots after it hold; a share there still puts its "_".
    const qint32 tercera = animal("terceraTrasUnaQueFalta");
    const qint32 cuarta = animal("cuartaTrasTres");
    finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2, IDRaza3, Num3, Den3) "
                    "VALUES (?, 101, 1, 2, 999, 1, 4, 103, 1, 4), (?, 101, 1, 4, 102, 1, 4, 103, 1, 4)",
                    {tercera, cuarta});
    finca->ejecutar("UPDATE RazaAnimales SET IDRaza4 = 101, Num4 = 1, Den4 = 4 WHERE IDAnimal = ?", {cuarta});
    const QHash<qint32, QString> razas = RazasAnimales(*finca->conexion());
    for (size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(razas.value(ids[i]), casos[i].texto) << casos[i].nombre;
    EXPECT_EQ(razas.value(tercera), "50A_");
    EXPECT_EQ(razas.value(cuarta), "25A_25B_25C_25A");
}

// Compositions entered against key order, each animal's second row later
// with another breed: every animal once, in key order, with its first row's
// text, the same as the look-up by animal gives.
TEST_F(MotorCalculo, LasComposicionesEnOrdenDeClaveGuardanLaPrimeraFila)
{
    finca->ejecutar("INSERT INTO Razas (IDRaza, NombreCorto) VALUES (101, 'A'), (102, 'B')");
    std::vector<qint32> ids;
    for (int i = 0; i < 40; ++i)
        ids.push_back(animal(QStringLiteral("c%1").arg(i)));
    for (auto it = ids.crbegin(); it != ids.crend(); ++it)
        finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (?, 101, 1, ?)",
                        {*it, 1 + (*it % 3)});
    for (const qint32 id : ids)
        finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (?, 102, 1, 1)", {id});
    const auto enOrden = RazasAnimalesEnOrden(*finca->conexion());
    const QHash<qint32, QString> porAnimal = RazasAnimales(*finca->conexion());
    ASSERT_EQ(enOrden.size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        const QString esperado = QStringLiteral("%1A").arg(qRound(100.0 / (1 + ids[i] % 3)));
        EXPECT_EQ(enOrden[i].first, ids[i]) << i;
        EXPECT_EQ(enOrden[i].second, esperado) << ids[i];
        EXPECT_EQ(porAnimal.value(ids[i]), esperado) << ids[i];
    }
}

TEST_F(MotorCalculo, CadaFilaEscribeSoloLoQueCambio)
{
    const int n = 40;
    QStringList defs{"Animal TEXT"};
    for (int i = 1; i <= n; ++i)
        defs << QStringLiteral("c%1 TEXT").arg(i);
    finca->ejecutar("CREATE TABLE Personalizado (" + defs.join(", ") + ")");
    // Row r leaves column r empty; the rest hold "x".
    for (int r = 1; r <= n; ++r) {
        QVariantList v{r};
        for (int i = 1; i <= n; ++i)
            v << (i == r ? QVariant() : QVariant("x"));
        finca->ejecutar("INSERT INTO Personalizado VALUES (" + QStringList(n + 1, "?").join(", ") + ")", v);
    }
    Calcular(*finca->conexion());
    for (int i = 1; i <= n; ++i) {
        QStringList esperada(n, "x");
        esperada[i - 1] = "-";
        EXPECT_EQ(columna("Personalizado", QStringLiteral("c%1").arg(i)), esperada) << i;
    }
}

TEST_F(MotorCalculo, LaCopiaDeUnaVistaCalculaSusMarcas)
{
    finca->ejecutar("INSERT INTO Razas (IDRaza, NombreCorto) VALUES (101, 'Dorper')");
    const qint32 a = animal("a");
    finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (?, 101, 1, 1)", {a});
    vista("vw_Prueba", "SELECT IDAnimal AS Animal, 'Calculado' AS Raza, Sexo FROM Animales");
    ASSERT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
    EXPECT_EQ(columna("Personalizado", "Raza"), QStringList({"100Dorper"}));
    EXPECT_EQ(columna("Personalizado", "Sexo"), QStringList({"H"}));
}

// A builder's cells worked out ahead of its copy: a read that fails there is
// the engine's too. Left at the handler, the run is over: the cells not
// reached keep their placeholders and the walk over the copy writes
// nothing more; the next build's run starts afresh.
TEST_F(MotorCalculo, UnaCeldaHechaAntesQueNoSeLeeDejadaTerminaLaCorrida)
{
    finca->ejecutar("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (1, 'G1')");
    const qint32 a = animal("a"), b = animal("b");
    finca->ejecutar("INSERT INTO Grupos (IDAnimal, IDGrupo, FechaEntrada) VALUES (?, 1, '2024-01-01'), "
                    "(?, 1, '2024-01-02')", {a, b});
    const QList<qint64> ids{a, b};
    const QList<int> columnas{NumeroColumnaCalculada("Grupos nombres")};
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    QStringList tomadas, informados;
    {
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), "ListaGrupo");
        CeldasPorAnimal(*finca->conexion(), ids, ids, columnas,
                        [&](qint64, qsizetype, const QString* celda) { tomadas << (celda ? *celda : "<marca>"); });
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{"basListados.Calcular"});
    EXPECT_TRUE(tomadas.isEmpty());
    finca->ejecutar("CREATE TABLE Personalizado (Animal TEXT, [Grupos nombres] TEXT)");
    finca->ejecutar("INSERT INTO Personalizado VALUES (?, 'Calculado'), (?, 'Calculado')", {a, b});
    Calcular(*finca->conexion(), true);
    EXPECT_EQ(columna("Personalizado", "[Grupos nombres]"), QStringList({"Calculado", "Calculado"}));
    EmpezarCorridaCalculo();
    Calcular(*finca->conexion(), true);
    EXPECT_EQ(columna("Personalizado", "[Grupos nombres]"), QStringList({"G1", "G1"}));
}

// The run's own reads and writes under its policy, each refused once: the
// period (going on takes the default one, leaving keeps the last run's
// projection date and writes nothing), the table (no row to walk but on a
// retry) and the first row's update (going on keeps that row as stored and
// walks on, leaving ends the run). The builder goes on with the table.
TEST_F(MotorCalculo, LasLecturasYEscriturasDeLaCorridaSiguenSuRegla)
{
    const qint32 a = animal("a"), b = animal("b");
    const QString nota = "." + QString(28, ' ') + ".";
    const QDate anterior(2023, 3, 1), actual(2024, 6, 30);
    enum Que { Periodo, Tabla, Fila };
    const struct {
        Que que;
        int respuesta;
        QStringList notas;
        QDate proyeccion;
    } casos[] = {
        {Periodo, Dialogos::vbRetry, {nota, nota}, actual},
        {Periodo, Dialogos::vbIgnore, {nota, nota}, Reloj::Hoy()},
        {Periodo, Dialogos::vbAbort, {kCalculado, kCalculado}, anterior},
        {Tabla, Dialogos::vbRetry, {nota, nota}, actual},
        {Tabla, Dialogos::vbIgnore, {kCalculado, kCalculado}, actual},
        {Tabla, Dialogos::vbAbort, {kCalculado, kCalculado}, actual},
        {Fila, Dialogos::vbRetry, {nota, nota}, actual},
        {Fila, Dialogos::vbIgnore, {kCalculado, nota}, actual},
        {Fila, Dialogos::vbAbort, {kCalculado, kCalculado}, actual},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::to_string(k.que) + " " + std::to_string(k.respuesta));
        finca->ejecutar("DROP TABLE IF EXISTS Personalizado");
        finca->ejecutar("CREATE TABLE Personalizado (Animal TEXT, Columna_para_anotaciones TEXT)");
        basFunciones::GuardarFechasListados(anterior, QDate(2023, 1, 1), anterior);
        Calcular(*finca->conexion());  // an empty table: the projection date alone
        finca->ejecutar("INSERT INTO Personalizado VALUES (?, 'Calculado'), (?, 'Calculado')", {a, b});
        basFunciones::GuardarFechasListados(actual, QDate(2024, 1, 1), actual);
        dialogos.limpiar();
        dialogos.encolarRespuesta(k.respuesta);
        const qint64 antes = finca->contar("RegistroErrores");
        QStringList informados;
        {
            std::optional<fincaprueba::LecturaRechazada> lectura;
            std::optional<fincaprueba::ActualizacionRechazada> escritura;
            if (k.que == Fila)
                escritura.emplace(*finca->conexion(), "Personalizado");
            else
                lectura.emplace(*finca->conexion(), k.que == Periodo ? "FechasListados" : "Personalizado");
            EXPECT_NO_THROW(Calcular(*finca->conexion()));
            informados = lectura ? lectura->informados : escritura->informados;
        }
        EXPECT_EQ(informados, QStringList{"basListados.Calcular"});
        EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
        EXPECT_EQ(finca->conexion()->scalar("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1").toInt(), 0);
        EXPECT_EQ(columna("Personalizado", "Columna_para_anotaciones"), k.notas);
        EXPECT_EQ(FechaProyeccionListado(), k.proyeccion);
    }
}

// A numeric column's cell computed without a value is stored empty, so the
// page shows an empty cell and the totals count what they counted when it
// held "-"; a "-" its rule writes, a text column's "-" and the "-" of a
// numeric column no computation names stay.
TEST_F(MotorCalculo, UnaCeldaNumericaSinValorQuedaVacia)
{
    const qint32 guardado = animal("guardado"), sinParto = animal("sinParto");
    finca->ejecutar("UPDATE Animales SET IDTipoParto = 2 WHERE IDAnimal = ?", {guardado});
    vista("vw_Prueba", "SELECT CAST(IDAnimal AS TEXT) AS Animal, Nombre, 'Calculado' AS TipoParto, "
                       "'Calculado' AS Raza, 'Calculado' AS UltimoPeso FROM Animales "
                       "UNION ALL SELECT 'zz', 'nadie', 'Calculado', 'Calculado', 'Calculado'");
    ASSERT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
    EXPECT_EQ(columna("Personalizado", "Animal"), QStringList({QString::number(guardado), QString::number(sinParto), "zz"}));
    EXPECT_EQ(columna("Personalizado", "UltimoPeso"), QStringList({"-", "-", "-"}));
    EXPECT_EQ(columna("Personalizado", "TipoParto"), QStringList({"2", "-", "<null>"}));
    EXPECT_EQ(columna("Personalizado", "Raza").at(2), "Calculado");  // an animal that is no number

    ASSERT_TRUE(LlenarTotales(finca->conexion()));
    EXPECT_EQ(columna("Totales", "TipoParto"), QStringList({"1", "2", "2", "2", "2", "2", "1"}));

    const QString pagina = PaginaPersonalizado(*finca->conexion(), {}, {});
    EXPECT_TRUE(pagina.contains("<TD><NOBR>nadie</NOBR></TD><TD><NOBR></NOBR></TD><TD><NOBR>Calculado</NOBR></TD>"))
        << pagina.toStdString();
}

}  // namespace

// A statement profile set through the measuring keeps every statement while
// a measured run counts rows on the same connection, and after it: the
// profile and the row counter are two callbacks of the connection, each told
// every statement that ends.
TEST_F(MotorCalculo, ElPerfilYElConteoSobreLaConexion)
{
    db::Connection& c = *finca->conexion();
    std::vector<QString> vistas;
    medidas::PerfilarSentencias(c, [&](const QString& sql, std::int64_t ns) {
        EXPECT_GE(ns, 0);
        vistas.push_back(sql);
    });
    MedirCalculo(true);
    MedidasUltimoCalculo() = {};
    {
        medidas::ContadorFilas contador(c);
        c.scalar(u"SELECT count(*) FROM (SELECT 1 UNION ALL SELECT 2)"_s);
        auto st = c.prepare(u"SELECT 1 UNION ALL SELECT 2"_s);
        while (st.next()) {
        }
    }
    c.scalar(u"SELECT 3"_s);
    MedirCalculo(false);
    medidas::PerfilarSentencias(c, {});
    c.scalar(u"SELECT 4"_s);
    EXPECT_EQ(vistas, (std::vector<QString>{u"SELECT count(*) FROM (SELECT 1 UNION ALL SELECT 2)"_s,
                                            u"SELECT 1 UNION ALL SELECT 2"_s, u"SELECT 3"_s}));
    const auto& lecturas = MedidasUltimoCalculo().lecturas;
    ASSERT_EQ(lecturas.size(), 2u);
    EXPECT_EQ(lecturas[0].filas, 1);
    EXPECT_EQ(lecturas[1].sql, u"SELECT 1 UNION ALL SELECT 2"_s);
    EXPECT_EQ(lecturas[1].filas, 2);
    EXPECT_EQ(lecturas[1].veces, 1);
}

