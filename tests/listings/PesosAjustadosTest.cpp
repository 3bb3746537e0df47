// The adjusted-weight listings build their rows from weighings picked in
// memory; the rows must be those of the template's vw_PesosAjustados, the
// view other readers keep using.
#include "FincaListados.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "listings/columns/ColumnasCalculadas.h"
#include "listings/columns/MedidasCalculo.h"
#include "listings/fast/FilasEnMemoria.h"
#include "listings/genetics/PaginasGeneticas.h"
#include "listings/genetics/PesosAjustados.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/TablasListado.h"
#include "support/LecturaRechazada.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace basListados;

namespace {

class PesosAjustadosTest : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        finca->ejecutar("DELETE FROM ParametrosVarios WHERE Nombre = 'EdadAjustePeso'");
        finca->ejecutar("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('EdadAjustePeso', '100')");
    }
    // A weighing whose date is stored as the text given (a time of day, a
    // missing date).
    void pesajeTexto(qint32 id, const QVariant& fecha, const QVariant& peso)
    {
        finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)", {id, fecha, peso});
    }
    // The listing built from the template view and then by the builder:
    // the same tables, cell by cell with their types.
    void elConstructorComoLaVista()
    {
        basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(2024, 1, 1), QDate(2024, 6, 15));
        ASSERT_TRUE(GeneraTabla(finca->conexion(), "vw_PesosAjustados"));
        const QStringList personalizado = filas("Personalizado"), totales = filas("Totales");
        ASSERT_TRUE(TablaPesosAjustados(finca->conexion()));
        EXPECT_EQ(filas("Personalizado"), personalizado);
        EXPECT_EQ(filas("Totales"), totales);
    }
};

TEST_F(PesosAjustadosTest, LosPesosElegidosEnMemoriaDanLasFilasDeLaVista)
{
    const QDate n(2024, 1, 1);  // adjusted at 2024-04-10
    const QDate t = n.addDays(100);
    const qint32 exacto = animal("exacto", true, n), mismoDia = animal("mismoDia", true, n);
    const qint32 antes = animal("antes", false, n), despues = animal("despues", true, n);
    const qint32 una = animal("una", true, n), conHora = animal("conHora", true, n);
    const qint32 ultimoSinPeso = animal("ultimoSinPeso", true, n), unDia = animal("unDia", true, n);
    const qint32 sinNacimiento = animal("sinNacimiento", true, QDate()), sinFecha = animal("sinFecha", true, n);
    animal("sinPesajes", true, n);
    const qint32 ultimoEmpate = animal("ultimoEmpate", true, n);
    pesaje(exacto, t.addDays(-10), 30);
    pesaje(exacto, t, 35);
    pesaje(exacto, t.addDays(10), 40);
    pesaje(mismoDia, t.addDays(-10), 32);
    pesaje(mismoDia, t.addDays(-10), 31);  // entered last: the one taken, lighter
    pesaje(mismoDia, t.addDays(10), 41);
    pesaje(antes, t.addDays(-30), 20);
    pesaje(antes, t.addDays(-20), 26);
    pesaje(antes, t.addDays(-20), 24);
    pesaje(despues, t.addDays(20), 45);    // entered first, a later day
    pesaje(despues, t.addDays(10), 41);    // entered first on its day: the one taken
    pesaje(despues, t.addDays(10), 40);
    pesaje(una, t.addDays(-3), 33);
    pesajeTexto(conHora, "2024-04-05 18:00:00", 30);
    pesajeTexto(conHora, "2024-04-05 08:00:00", 29);
    pesaje(conHora, t.addDays(5), 40);
    pesaje(ultimoSinPeso, t.addDays(-10), 30);
    pesaje(ultimoSinPeso, t.addDays(10), 40);
    pesaje(ultimoSinPeso, t.addDays(20), QVariant());
    pesaje(unDia, t.addDays(-10), 30);
    pesaje(unDia, t.addDays(-10), 32);
    pesaje(sinNacimiento, t.addDays(-10), 30);
    pesaje(sinNacimiento, t.addDays(10), 40);
    pesajeTexto(sinFecha, QVariant(), 30);
    pesajeTexto(sinFecha, QVariant(), 31);
    pesaje(ultimoEmpate, t.addDays(-10), 30);
    pesaje(ultimoEmpate, t.addDays(10), 41);
    pesaje(ultimoEmpate, t.addDays(10), 40);  // entered last: her last weighing is still the heavier

    const QStringList vista = filas("vw_PesosAjustados");
    PrepararPesosAjustados(finca->conexion());
    EXPECT_EQ(filas(QString::fromLatin1(kVistaPesosAjustados)), vista);
    // Not a vacuous agreement: the weights the cases stand for.
    EXPECT_EQ(columna(kVistaPesosAjustados, "PesoAjustado"),
              QStringList({"35", "36", "32", "37", "<null>", "35", "35", "<null>", "<null>", "35.5"}));
    EXPECT_EQ(columna(kVistaPesosAjustados, "Identificacion").size(), 10);
    EXPECT_EQ(columna(kVistaPesosAjustados, "UltimoPeso").at(6), "<null>");
    EXPECT_EQ(columna(kVistaPesosAjustados, "UltimoPeso").at(9), "41");

    // The listing's work tables are those the view's copy gives.
    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(2024, 1, 1), QDate(2024, 6, 15));
    ASSERT_NO_FATAL_FAILURE(mismasTablasQueLaVista("vw_PesosAjustados", TablaPesosAjustados));

    // A second build starts from the weighings as they are then.
    pesaje(una, t.addDays(7), 40);
    ASSERT_TRUE(TablaPesosAjustados(finca->conexion()));
    EXPECT_EQ(filas(QString::fromLatin1(kVistaPesosAjustados)), filas("vw_PesosAjustados"));
    EXPECT_EQ(columna("Personalizado", "PesoAjustado").at(4), "35.1");
}

// The rows go in many to a statement: a flock of more rows than one
// statement takes keeps every animal's texts (names, dates with a time of
// day, a weight stored as text) as its own, batch after batch.
TEST_F(PesosAjustadosTest, MuchasFilasDanLasFilasDeLaVista)
{
    const QDate n(2024, 1, 1);  // adjusted at 2024-04-10
    const qint32 madre = animal("madre", true, n);
    for (int i = 0; i < 150; ++i) {
        const qint32 id = animal(QStringLiteral("a%1").arg(i), i % 2 == 0, n.addDays(i % 5));
        if (i % 3 == 0)
            finca->ejecutar("UPDATE Animales SET IDMadre = ? WHERE IDAnimal = ?", {madre, id});
        pesajeTexto(id, QStringLiteral("2024-04-0%1 0%1:00:00").arg(1 + i % 9), QStringLiteral("%1.5").arg(20 + i % 7));
        pesaje(id, n.addDays(100 + i % 11), 30 + i % 13);
        if (i % 4 == 0)
            pesaje(id, n.addDays(150), QVariant());
    }
    const QStringList vista = filas("vw_PesosAjustados");
    PrepararPesosAjustados(finca->conexion());
    EXPECT_EQ(filas(QString::fromLatin1(kVistaPesosAjustados)), vista);
    ASSERT_EQ(vista.size(), 150);
    EXPECT_EQ(columna(kVistaPesosAjustados, "Identificacion").back(), "a149");
    ASSERT_NO_FATAL_FAILURE(elConstructorComoLaVista());
}

// The weight worked out before the engine rounds it is the expression's, in
// each of its three branches, with weights of two decimals whose figures
// fall near a half of the rounding; the rows left to the expression are
// too: no days between two picks (February 30th is March 1st to the
// engine), figures that overflow, days with a time of day.
TEST_F(PesosAjustadosTest, ElPesoCalculadoEsElDeLaExpresion)
{
    const QDate n(2024, 1, 1);  // adjusted at 2024-04-10
    const QDate t = n.addDays(100);
    struct Caso {
        int dia1, dia2;  // the two weighings' days from the adjustment day
        double peso1, peso2;
        const char* ajustado;
    };
    const Caso casos[] = {
        {-11, 4, 15.35, 15.35 + 1.5, "16.4"},   // on each side
        {-11, -6, 10.15 - 1.5, 10.15, "12"},    // both before
        {6, 11, 10.15, 10.15 + 1.5, "8.4"},     // both after
        {-7, 3, 10.1, 10.1 + 1.5, "11.2"},
    };
    QStringList esperados;
    for (const Caso& k : casos) {
        const qint32 id = animal(QStringLiteral("caso%1").arg(esperados.size()), true, n);
        pesaje(id, t.addDays(k.dia1), k.peso1);
        pesaje(id, t.addDays(k.dia2), k.peso2);
        esperados << k.ajustado;
    }
    const qint32 rodado = animal("rodado", true, n), enorme = animal("enorme", true, n);
    const qint32 conHora = animal("conHora", false, n);
    pesajeTexto(rodado, "2024-02-30", 20);
    pesajeTexto(rodado, "2024-03-01", 22);
    pesaje(enorme, t.addDays(-5), -1.5e308);
    pesaje(enorme, t.addDays(5), 1.5e308);
    pesajeTexto(conHora, "2024-04-08 07:30:00", 33.35);
    pesajeTexto(conHora, "2024-04-13T18:00:00", 34.15);

    const QStringList vista = filas("vw_PesosAjustados");
    PrepararPesosAjustados(finca->conexion());
    EXPECT_EQ(filas(QString::fromLatin1(kVistaPesosAjustados)), vista);
    QStringList pesos = columna(kVistaPesosAjustados, "PesoAjustado");
    ASSERT_EQ(pesos.size(), esperados.size() + 3);
    EXPECT_EQ(pesos.takeLast(), "33.7");
    pesos.removeLast();
    EXPECT_EQ(pesos.takeLast(), "<null>");  // no days between the two picks
    EXPECT_EQ(pesos, esperados);
    ASSERT_NO_FATAL_FAILURE(elConstructorComoLaVista());
}

// Stored forms the program does not write: a date stored as a number or
// as a blob, a weight stored as text, weighings without an animal.
TEST_F(PesosAjustadosTest, LasFormasGuardadasRarasDanLasFilasDeLaVista)
{
    const QDate n(2024, 1, 1);  // adjusted at 2024-04-10
    const qint32 numero = animal("numero", false, n), blob = animal("blob", true, n);
    const qint32 texto = animal("texto", false, n);
    pesaje(numero, n.addDays(30), 25);
    pesajeTexto(numero, 20240405, 33);
    pesaje(blob, n.addDays(30), 25);
    pesajeTexto(blob, QByteArray("2024-04-20"), 36);
    pesaje(texto, n.addDays(30), "24.5");
    pesaje(texto, n.addDays(110), "31 kg");
    for (const int peso : {50, 51})
        finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (NULL, '2024-03-01', ?)", {peso});
    ASSERT_EQ(finca->conexion()->scalar("SELECT typeof(Fecha) FROM Pesajes WHERE IDAnimal = ? AND Peso = 36", {blob}),
              "blob");

    const QStringList vista = filas("vw_PesosAjustados");
    PrepararPesosAjustados(finca->conexion());
    EXPECT_EQ(filas(QString::fromLatin1(kVistaPesosAjustados)), vista);
    EXPECT_EQ(columna(kVistaPesosAjustados, "PesoAjustado"), QStringList({"25", "34.6", "30.2"}));

    ASSERT_NO_FATAL_FAILURE(elConstructorComoLaVista());
}

// The animal's own cells and its parents' names come from one read of
// Animales: parents entered later, missing, or named by a stored form no
// animal key takes; names, sexes and birth days stored in odd forms.
TEST_F(PesosAjustadosTest, LasFichasYLosPadresDanLasFilasDeLaVista)
{
    const QDate n(2024, 1, 1);  // adjusted at 2024-04-10
    const qint32 padreNulo = animal("padreNulo", false, n);
    finca->ejecutar("UPDATE Animales SET Nombre = NULL WHERE IDAnimal = ?", {padreNulo});
    struct Caso {
        const char* nombre;
        QVariant madre, padre, sexo;
    };
    const qint32 madreLuego = qint32(finca->conexion()->scalar("SELECT max(IDAnimal) FROM Animales").toInt()) + 7;
    const Caso casos[] = {
        {"madreLuego", madreLuego, 999999, -1},       // the dam entered after, a sire the farm lacks
        {"madreTexto", "x", 0, "h"},                  // keys no animal takes, a sex as text
        {"madreReal", 2.5, padreNulo, 0.5},           // a key with a fraction, a sire without a name
        {"sinPadres", QVariant(), QVariant(), QVariant()},
        {"madreDigitos", QString::number(madreLuego), madreLuego, 1},  // digits stored as a number
    };
    std::vector<qint32> ids;
    for (const Caso& k : casos) {
        finca->ejecutar("INSERT INTO Animales (Nombre, Sexo, Nacimiento, IDMadre, IDPadre) VALUES (?, ?, ?, ?, ?)",
                        {k.nombre, k.sexo, n, k.madre, k.padre});
        ids.push_back(qint32(finca->conexion()->lastInsertRowId()));
    }
    finca->ejecutar("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Nacimiento) VALUES (?, 'laMadre', -1, ?)",
                    {madreLuego, n});
    // A name stored as a blob, none at all, and a birth with a time of day.
    finca->ejecutar("UPDATE Animales SET Nombre = ? WHERE IDAnimal = ?", {QByteArray("blob"), ids[1]});
    finca->ejecutar("UPDATE Animales SET Nombre = NULL, Nacimiento = '2024-01-01 10:00:00' WHERE IDAnimal = ?",
                    {ids[3]});
    ASSERT_EQ(finca->conexion()->scalar("SELECT typeof(IDMadre) || typeof(Sexo) FROM Animales WHERE IDAnimal = ?",
                                        {ids[1]}),
              "texttext");
    for (const qint32 id : ids) {
        pesaje(id, n.addDays(90), 30);
        pesaje(id, n.addDays(110), 36);
    }
    pesaje(madreLuego, n.addDays(90), 60);

    const QStringList vista = filas("vw_PesosAjustados");
    PrepararPesosAjustados(finca->conexion());
    EXPECT_EQ(filas(QString::fromLatin1(kVistaPesosAjustados)), vista);
    // Not a vacuous agreement: the parents' names the cases stand for.
    EXPECT_EQ(columna(kVistaPesosAjustados, "Madre"),
              QStringList({"laMadre", "<null>", "<null>", "<null>", "laMadre", "<null>"}));
    EXPECT_EQ(columna(kVistaPesosAjustados, "Padre"),
              QStringList({"<null>", "<null>", "<null>", "<null>", "laMadre", "<null>"}));
    EXPECT_EQ(columna(kVistaPesosAjustados, "FechaEdadAjuste").at(3), "2024-04-10");

    ASSERT_NO_FATAL_FAILURE(elConstructorComoLaVista());
}

// Parents are found by number whether the flock's keys lie close together
// or far apart: a dam entered with a key far past the others, a sire with
// the smallest key, and parents with keys below, between and above every
// animal's.
TEST_F(PesosAjustadosTest, LosPadresSeHallanConClavesLejanas)
{
    const QDate n(2024, 1, 1);
    const qint32 padre = animal("elPadre", false, n);
    const qint32 lejana = 50000000;
    finca->ejecutar("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Nacimiento) VALUES (?, 'laLejana', -1, ?)",
                    {lejana, n});
    struct Caso {
        const char* nombre;
        QVariant madre, padre;
        const char *nombreMadre, *nombrePadre;
    };
    const Caso casos[] = {
        {"hijaLejana", lejana, padre, "laLejana", "elPadre"},
        {"fueraDeRango", lejana + 100, -3, "<null>", "<null>"},
        {"entreClaves", lejana - 1, padre + 1000, "<null>", "<null>"},
    };
    QStringList madres, padres;
    for (const Caso& k : casos) {
        finca->ejecutar("INSERT INTO Animales (Nombre, Sexo, Nacimiento, IDMadre, IDPadre) VALUES (?, -1, ?, ?, ?)",
                        {k.nombre, n, k.madre, k.padre});
        const qint32 id = qint32(finca->conexion()->lastInsertRowId());
        pesaje(id, n.addDays(90), 30);
        pesaje(id, n.addDays(110), 36);
        madres << k.nombreMadre;
        padres << k.nombrePadre;
    }
    const QStringList vista = filas("vw_PesosAjustados");
    PrepararPesosAjustados(finca->conexion());
    EXPECT_EQ(filas(QString::fromLatin1(kVistaPesosAjustados)), vista);
    EXPECT_EQ(columna(kVistaPesosAjustados, "Madre"), madres);
    EXPECT_EQ(columna(kVistaPesosAjustados, "Padre"), padres);
}

// The adjustment day is the engine's date() of each distinct birth day:
// days it rolls over (February 30th), births stored as a number (a Julian
// day to date()), a blob, empty or with a time of day, and settings it
// reads as a fraction, as text, a null or none at all.
TEST_F(PesosAjustadosTest, ElDiaDeAjusteEsElDeLaVista)
{
    struct Caso {
        const char* nombre;
        std::optional<QVariant> valor;  // the EdadAjustePeso row
        QStringList dias;               // the expected FechaEdadAjuste column
    };
    const QStringList conCien = {"2023-06-10", "2024-04-10", "2024-04-10", "50703-391123-27", "2024-04-10", "<null>",
                                 "2024-04-10"};
    const Caso casos[] = {
        {"cien", QVariant("100"), conCien},
        {"fraccion", QVariant("100.9"), conCien},
        {"texto", QVariant("x"),
         {"2023-03-02", "2024-01-01", "2024-01-01", "50703-391120-19", "2024-01-01", "<null>", "2024-01-01"}},
        {"nulo", QVariant(), QStringList(7, "<null>")},
        {"ninguno", std::nullopt, QStringList(7, "<null>")},
    };
    const qint32 rodado = animal("rodado", true, QDate());
    const qint32 comun = animal("comun", true, QDate(2024, 1, 1)), otro = animal("otro", false, QDate(2024, 1, 1));
    const qint32 numero = animal("numero", true, QDate()), blob = animal("blob", true, QDate());
    const qint32 vacio = animal("vacio", true, QDate()), conHora = animal("conHora", true, QDate());
    finca->ejecutar("UPDATE Animales SET Nacimiento = '2023-02-30' WHERE IDAnimal = ?", {rodado});
    finca->ejecutar("UPDATE Animales SET Nacimiento = 20240101 WHERE IDAnimal = ?", {numero});
    finca->ejecutar("UPDATE Animales SET Nacimiento = ? WHERE IDAnimal = ?", {QByteArray("2024-01-01"), blob});
    finca->ejecutar("UPDATE Animales SET Nacimiento = '' WHERE IDAnimal = ?", {vacio});
    finca->ejecutar("UPDATE Animales SET Nacimiento = '2024-01-01 10:00:00' WHERE IDAnimal = ?", {conHora});
    for (const qint32 id : {rodado, comun, otro, numero, blob, vacio, conHora}) {
        pesaje(id, QDate(2024, 3, 1), 30);
        pesaje(id, QDate(2024, 5, 1), 40);
    }
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        finca->ejecutar("DELETE FROM ParametrosVarios WHERE Nombre = 'EdadAjustePeso'");
        if (k.valor)
            finca->ejecutar("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('EdadAjustePeso', ?)", {*k.valor});
        const QStringList vista = filas("vw_PesosAjustados");
        PrepararPesosAjustados(finca->conexion());
        EXPECT_EQ(filas(QString::fromLatin1(kVistaPesosAjustados)), vista);
        // Not a vacuous agreement: the days the cases stand for.
        EXPECT_EQ(columna(kVistaPesosAjustados, "FechaEdadAjuste"), k.dias);
        ASSERT_NO_FATAL_FAILURE(elConstructorComoLaVista());
    }
}

// The four computed cells of the builder's listing are those the pass gives
// over the template view's rows, on the rows where the rules differ.
TEST_F(PesosAjustadosTest, LasCeldasCalculadasSonLasDelPaso)
{
    const QDate n(2024, 1, 1);  // adjusted at 2024-04-10
    const QDate t = n.addDays(100);
    // Breed names outside ASCII, one of them beyond 16 bits, in the cells.
    finca->ejecutar("INSERT INTO Razas (IDRaza, NombreCorto) VALUES (101, 'Á'), (102, '𝔹')");
    const qint32 una = animal("una", true, n), mismoDia = animal("mismoDia", false, n);
    const qint32 cruce = animal("cruce", true, n), pura = animal("pura", false, n), sinRaza = animal("sinRaza", true, n);
    const qint32 sinNacimiento = animal("sinNacimiento", true, QDate()), tarde = animal("tarde", false, n);
    animal("nunca", true, n);
    const qint32 igual = animal("igual", true, n);
    // An animal number no 32-bit cell names: the pass leaves its numeric cell empty.
    finca->ejecutar("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Nacimiento) VALUES (3000000000, 'grande', -1, ?)", {n});
    finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2) VALUES "
                    "(?, 101, 1, 2, 102, 1, 2), (?, 102, 1, 1, NULL, NULL, NULL), (?, 101, 1, 1, NULL, NULL, NULL)",
                    {cruce, pura, mismoDia});
    pesaje(una, t.addDays(-3), 33);
    pesaje(mismoDia, t.addDays(-10), 30);
    pesaje(mismoDia, t.addDays(-10), 31);
    for (const qint32 id : {cruce, pura, sinRaza, sinNacimiento}) {
        pesaje(id, t.addDays(-10), 30 + id % 3);
        pesaje(id, t.addDays(10), 40 + id % 5);
    }
    pesaje(tarde, t.addDays(-20), 30);
    pesaje(tarde, t.addDays(-10), 30);  // no gain: an empty cell
    finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (3000000000, ?, 29), (3000000000, ?, 39)",
                    {t.addDays(-10), t.addDays(10)});
    // The same adjusted weight as the last one's, met first: its relative
    // value is no guide to the other's.
    pesaje(igual, t.addDays(-10), 29);
    pesaje(igual, t.addDays(10), 39);

    ASSERT_NO_FATAL_FAILURE(elConstructorComoLaVista());

    // Not a vacuous agreement: the cells the cases stand for, in the
    // animals' order (the unweighed one is not listed).
    EXPECT_EQ(columna("Personalizado", "Identificacion"),
              QStringList({"una", "mismoDia", "cruce", "pura", "sinRaza", "sinNacimiento", "tarde", "igual", "grande"}));
    EXPECT_EQ(columna("Personalizado", "Raza"),
              QStringList({"-", "100Á", "50Á_50𝔹", "100𝔹", "-", "-", "-", "-", "-"}));
    const QStringList diaria = columna("Personalizado", "\"Ganancia Diaria Peso\"");
    EXPECT_EQ(diaria.at(1), "");
    EXPECT_EQ(diaria.at(6), "");
    EXPECT_EQ(diaria.at(0), "-");
    EXPECT_EQ(columna("Personalizado", "\"Ganacia acumulada\"").at(5), "-");
    const QStringList relativo = columna("Personalizado", "ValorRelativo");
    EXPECT_EQ(relativo.at(0), "-");
    EXPECT_NE(relativo.at(2), "-");
    EXPECT_EQ(columna("Personalizado", "PesoAjustado").mid(7), QStringList({"34", "34"}));
    EXPECT_NE(relativo.at(7), "-");
    EXPECT_EQ(relativo.at(8), "<null>");
}

// The weights and valuation cells take each animal's birth and sex from the
// builder's offered animals: the same cells as the pass over the template
// view gives, with numbers close together and far apart.
TEST_F(PesosAjustadosTest, LasCeldasConLosAnimalesOfrecidosSonLasDelPaso)
{
    const std::pair<const char*, const char*> ajustes[] = {
        {"DiasPrimerPeso", "15"}, {"PDefectoHembras", "3.5"}, {"PDefectoMachos", "4.25"}};
    for (const auto& [nombre, valor] : ajustes) {
        finca->ejecutar("DELETE FROM ParametrosVarios WHERE Nombre = ?", {nombre});
        finca->ejecutar("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES (?, ?)", {nombre, valor});
    }
    struct Caso {
        const char* nombre;
        QVariant sexo;
        int nacimiento;  // days after 2024-01-01; -1 none
        int primera;     // the first weighing, days after 2024-01-01
    };
    const Caso casos[] = {
        {"pronto", -1, 0, 5},          // weighed early: her first weight stands for her birth's
        {"tardeHembra", -1, 0, 40},    // the females' default birth weight
        {"tardeMacho", 0, 10, 60},     // the males'
        {"tardeSinSexo", QVariant(), 0, 40},
        {"sinNacimiento", -1, -1, 40},
        {"mismoDia", 0, 30, 30},
    };
    const qint64 saltos[] = {1, 10000000};
    for (const qint64 salto : saltos) {
        SCOPED_TRACE(salto);
        finca->ejecutar("DELETE FROM Pesajes");
        finca->ejecutar("DELETE FROM Animales");
        qint64 id = 7;
        for (const Caso& k : casos) {
            const QDate n(2024, 1, 1);
            finca->ejecutar("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Nacimiento) VALUES (?, ?, ?, ?)",
                            {id, k.nombre, k.sexo, k.nacimiento < 0 ? QVariant() : QVariant(n.addDays(k.nacimiento))});
            finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, 12.5), (?, ?, 41)",
                            {id, n.addDays(k.primera), id, n.addDays(k.primera + 120)});
            id += salto;
        }
        ASSERT_NO_FATAL_FAILURE(elConstructorComoLaVista());
        // Not a vacuous agreement: a gain from each kind of birth weight.
        const QStringList acumulada = columna("Personalizado", "\"Ganacia acumulada\"");
        ASSERT_EQ(acumulada.size(), 6);
        EXPECT_NE(acumulada.at(0), acumulada.at(1));
        EXPECT_NE(acumulada.at(1), acumulada.at(3));
        EXPECT_EQ(acumulada.at(4), "-");
        EXPECT_NE(columna("Personalizado", "ValorRelativo").at(0), "-");
    }
}

// With no adjusted weight in the flock the median is zero: every relative
// value is "-", as the pass gives it. The copy writes the computed cells
// itself, so the pass never reads the table back.
TEST_F(PesosAjustadosTest, LaCopiaEscribeLasCeldasSinElPaso)
{
    const QDate n(2024, 1, 1);
    const qint32 una = animal("una", true, n), sinNacimiento = animal("sinNacimiento", false, QDate());
    const qint32 mismoDia = animal("mismoDia", true, n);
    pesaje(una, QDate(2024, 3, 1), 30);
    pesaje(sinNacimiento, QDate(2024, 3, 1), 30);
    pesaje(sinNacimiento, QDate(2024, 5, 1), 38);
    pesaje(mismoDia, QDate(2024, 3, 1), 30);
    pesaje(mismoDia, QDate(2024, 3, 1), 31);
    ASSERT_NO_FATAL_FAILURE(elConstructorComoLaVista());
    EXPECT_EQ(columna("Personalizado", "ValorRelativo"), QStringList({"-", "-", "-"}));

    MedirCalculo(true);
    MedidasUltimoCalculo() = {};
    const bool hecho = TablaPesosAjustados(finca->conexion());
    const MedidasCalculo medidas = MedidasUltimoCalculo();
    MedirCalculo(false);
    ASSERT_TRUE(hecho);
    EXPECT_EQ(medidas.tablaNs, 0);
    EXPECT_EQ(finca->conexion()->scalar("SELECT count(*) FROM Personalizado WHERE Raza = 'Calculado' OR "
                                        "\"Ganancia Diaria Peso\" = 'Calculado' OR \"Ganacia acumulada\" = 'Calculado' "
                                        "OR ValorRelativo = 'Calculado'")
                  .toInt(),
              0);
}

// The period read refused at the run's start and gone on past: the copy's
// cells are worked out at the period the run took then, and the build goes
// on to its table with them.
TEST_F(PesosAjustadosTest, LasCeldasDeLaCopiaConElPeriodoDeLaCorrida)
{
    const QDate n(2024, 1, 1);
    const qint32 una = animal("una", true, n);
    pesaje(una, QDate(2024, 3, 1), 30);
    pesaje(una, QDate(2024, 5, 1), 38);
    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(2024, 1, 1), QDate(2024, 6, 15));
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    bool hecho = false;
    {
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("FechasListados"));
        hecho = TablaPesosAjustados(finca->conexion());
        EXPECT_EQ(rechazo.informados, QStringList{"basListados.Calcular"});
    }
    ASSERT_TRUE(hecho);
    EXPECT_EQ(finca->contar("Personalizado"), 1);
    EXPECT_EQ(finca->conexion()->scalar("SELECT count(*) FROM Personalizado WHERE Raza = 'Calculado' OR "
                                        "\"Ganancia Diaria Peso\" = 'Calculado' OR ValorRelativo = 'Calculado'")
                  .toInt(),
              0);
}

// The pages of 36 and 67 made from the cells the builder's copy kept are
// those made by reading the table back, with the same totals: names to
// escape and outside ASCII, parents, animals without a weight or a birth,
// relative values of several weights; and the kept cells spare the read.
TEST_F(PesosAjustadosTest, LaPaginaDeLasCeldasGuardadasEsLaDeLaTabla)
{
    const QDate n(2024, 1, 1);
    const qint32 madre = animal("Ñandú <M>", true, QDate(2020, 1, 1)), padre = animal("P&1", false, QDate(2019, 1, 1));
    for (int i = 0; i < 30; ++i) {
        const qint32 id = animal(QStringLiteral("A'%1").arg(i), i % 3 != 0, i % 7 == 0 ? QDate() : n.addDays(i));
        finca->ejecutar("UPDATE Animales SET IDMadre = ?, IDPadre = ? WHERE IDAnimal = ?",
                        {i % 2 ? QVariant(madre) : QVariant(), i % 4 ? QVariant(padre) : QVariant(), id});
        if (i % 5 == 4)
            continue;
        pesaje(id, n.addDays(i + 60), 20 + i % 6);
        pesaje(id, n.addDays(i + 120), i % 9 == 0 ? QVariant() : QVariant(30 + i % 11 + 0.5 * (i % 2)));
    }
    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(2024, 1, 1), QDate(2024, 6, 15));
    for (const int codigo : {36, 67}) {
        SCOPED_TRACE(codigo);
        QByteArray paginas[2];
        QStringList totales[2];
        ASSERT_NO_FATAL_FAILURE(paginasSinYConCopia([&] { return TablaPesosAjustados(finca->conexion()); },
                                                    [&] { return EscribirListadoGenetico(codigo); }, paginas, totales));
        EXPECT_EQ(paginas[1], paginas[0]);
        EXPECT_EQ(totales[1], totales[0]);
        // Not a vacuous agreement: escapes, letters outside ASCII and relative values.
        EXPECT_TRUE(paginas[0].contains("P&amp;1"));
        EXPECT_TRUE(paginas[0].contains("Ñandú &lt;M&gt;"));
        EXPECT_EQ(totales[0].size(), 7);
    }
    const QStringList relativos = columna("Personalizado", "ValorRelativo");
    EXPECT_GT(QSet<QString>(relativos.cbegin(), relativos.cend()).size(), 3);
}

// The pass after the builder takes the weighings the builder read: its
// gains are those of its own read where a day's weighings were entered out
// of their stored order, a date cannot be read, or the last has no weight.
TEST_F(PesosAjustadosTest, LasGananciasConLasPesadasDelConstructorSonLasDelPaso)
{
    const QDate n(2024, 1, 1);
    const qint32 horas = animal("horas", true, n), invalida = animal("invalida", false, n);
    const qint32 repetida = animal("repetida", true, n), ultimaNula = animal("ultimaNula", true, n);
    const qint32 una = animal("una", false, n);
    pesajeTexto(horas, "2024-01-20 18:00:00", 30);  // entered first, the later hour: the one before the last
    pesajeTexto(horas, "2024-01-20 08:00:00", 32);  // entered last, the earlier hour
    pesaje(horas, QDate(2024, 5, 1), 47);
    pesajeTexto(invalida, "2024-02-30", 31);
    pesajeTexto(invalida, "05/04/2024", 33);
    pesaje(invalida, QDate(2024, 3, 10), 30);
    pesaje(invalida, QDate(2024, 3, 20), 35);
    pesaje(invalida, QDate(2024, 3, 20), 36);
    pesaje(repetida, QDate(2024, 2, 1), 25);
    pesaje(repetida, QDate(2024, 2, 1), 25);
    pesaje(repetida, QDate(2024, 3, 1), 28.5);
    pesaje(ultimaNula, QDate(2024, 2, 1), 25);
    pesaje(ultimaNula, QDate(2024, 3, 1), 29);
    pesaje(ultimaNula, QDate(2024, 4, 1), QVariant());
    pesaje(una, QDate(2024, 2, 1), 20);

    std::vector<SeriePesadas> pesadas;
    PrepararPesosAjustados(finca->conexion(), &pesadas);
    // Offered: every weighing in a form the pass reads the same, each series
    // by day and then entry where two share a day (the first two of
    // "horas" and "invalida" are stored the other way round).
    const std::pair<qint32, const char*> orden[] = {
        {horas, "30 32 47"}, {invalida, "31 33 30 35 36"}, {repetida, "25 25 28.5"},
        {ultimaNula, "25 29 ~"}, {una, "20"},
    };
    ASSERT_EQ(pesadas.size(), std::size(orden));
    for (size_t i = 0; i < pesadas.size(); ++i) {
        SCOPED_TRACE(i);
        QStringList pesos;
        for (const PesadaSerie& x : pesadas[i].second)
            pesos << (x.peso ? QString::number(*x.peso) : QStringLiteral("~"));
        EXPECT_EQ(pesadas[i].first, orden[i].first);
        EXPECT_EQ(pesos.join(u' '), QString::fromLatin1(orden[i].second));
    }
    ASSERT_NO_FATAL_FAILURE(elConstructorComoLaVista());
    // Not a vacuous agreement: the gain counts from the last of the first
    // day's weighings by their time of day, as the weighings index gives
    // them, not by entry (17 kg in 102 days, in grams).
    EXPECT_EQ(columna("Personalizado", "\"Ganancia Diaria Peso\"").at(0), "167");
}

// A weighing the pass reads in a form of its own keeps the builder's
// weighings from it: the pass then reads Pesajes itself.
TEST_F(PesosAjustadosTest, LasFormasQueElPasoLeeAparteNoSeOfrecen)
{
    struct Caso {
        const char* nombre;
        const char* sql;
    };
    const Caso casos[] = {
        {"sinAnimal", "INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (NULL, '2024-03-01', 30)"},
        {"pesoTexto", "INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (%1, '2024-03-01', '30 kg')"},
        {"fechaNumero", "INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (%1, 20240301, 30)"},
        {"animalTexto", "INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES ('x', '2024-03-01', 30)"},
        {"animalGrande", "INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (4294967297, '2024-03-01', 30)"},
    };
    const qint32 id = animal("pesada", true, QDate(2024, 1, 1));
    pesaje(id, QDate(2024, 2, 1), 25);
    std::vector<SeriePesadas> pesadas;
    PrepararPesosAjustados(finca->conexion(), &pesadas);
    ASSERT_EQ(pesadas.size(), 1u);
    ASSERT_EQ(pesadas.front().second.size(), 1u);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        finca->ejecutar(QString::fromLatin1(k.sql).arg(id));
        PrepararPesosAjustados(finca->conexion(), &pesadas);
        EXPECT_TRUE(pesadas.empty());
        ASSERT_NO_FATAL_FAILURE(elConstructorComoLaVista());
        finca->ejecutar("DELETE FROM Pesajes WHERE rowid = (SELECT max(rowid) FROM Pesajes)");
    }
}

// The builder's read of Animales stands for the families' own: each birth,
// sex and dam as their read converts it, whatever the stored form, the rows
// in key order. With the adjustment setting twice the read repeats animals
// and is not handed on.
TEST_F(PesosAjustadosTest, LosAnimalesDelConstructorSonLosQueLeenLasFamilias)
{
    const char* filasRaras[] = {
        "(NULL, NULL, NULL, NULL, NULL, NULL)",
        "('H', 123, '7', '2024-01-05 10:00:00', 3, 2)",
        "(1, 'dos', 2.5, '05/01/2024', '4', NULL)",
        "(0.5, 'tres', 9, 20240105, NULL, '1')",
    };
    animal("normal", false, QDate(2023, 3, 1));
    for (const char* f : filasRaras)
        finca->ejecutar(QStringLiteral("INSERT INTO Animales (Sexo, Nombre, IDPadre, Nacimiento, IDMadre, IDTipoParto) "
                                       "VALUES ") + QString::fromLatin1(f));
    auto texto = [](const AnimalRebano& a) {
        auto o = [](const auto& v) { return v ? QVariant::fromValue(*v).toString() : QStringLiteral("~"); };
        return QStringList({QString::number(a.id), o(a.hembra), o(a.nombre), o(a.padre), a.nacimiento.toString(Qt::ISODate),
                            QString::number(a.madre), o(a.tipoParto)})
            .join(u'|');
    };
    std::vector<AnimalRebano> animales;
    QStringList leidos;
    {
        db::Statement st = finca->conexion()->prepare(
            "SELECT IDAnimal, Sexo, Nombre, IDPadre, Nacimiento, IDMadre, IDTipoParto FROM Animales ORDER BY rowid");
        while (st.next()) {
            animales.push_back(AnimalDeFila(st, {0, 1, 2, 3, 4, 5, 6}));
            leidos << texto(animales.back());
        }
    }
    ASSERT_EQ(leidos.size(), 5);
    // Not a vacuous agreement: the forms the families convert.
    EXPECT_EQ(leidos.at(2).section(u'|', 1), "false|123|7|2024-01-05|3|2");
    EXPECT_EQ(leidos.at(3).section(u'|', 1), "true|dos|2||4|~");
    std::vector<NacimientoRebano> nacimientos;
    PrepararPesosAjustados(finca->conexion(), nullptr, &nacimientos);
    ASSERT_EQ(nacimientos.size(), animales.size());
    for (size_t i = 0; i < animales.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nacimientos[i].id, animales[i].id);
        EXPECT_EQ(nacimientos[i].hembra, animales[i].hembra);
        EXPECT_EQ(nacimientos[i].nacimiento, animales[i].nacimiento);
        EXPECT_EQ(nacimientos[i].madre, animales[i].madre);
    }

    // A file whose settings lost their unique index may hold the setting twice.
    finca->ejecutar("DROP INDEX ix_ParametrosVarios_Nombre");
    finca->ejecutar("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('EdadAjustePeso', '200')");
    PrepararPesosAjustados(finca->conexion(), nullptr, &nacimientos);
    EXPECT_TRUE(nacimientos.empty());
}

}  // namespace
