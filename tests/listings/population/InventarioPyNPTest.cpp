// The present and non-present inventory builds its rows from look-ups made
// for the whole flock at once; the rows must be those of the template's
// vw_InventarioPyNP, which other readers keep using.
#include "FincaPoblacion.h"

#include "listings/pipeline/DeclaracionesListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"
#include "listings/population/InventarioPyNP.h"
#include "listings/population/ListadosPoblacion.h"

using namespace basListados;
using namespace basListados::poblacion;

namespace {

class InventarioPyNP : public FincaPoblacionTest {
protected:
    void estancia(const QVariant& potrero, const QVariant& animal, const QVariant& entrada, const QVariant& salida)
    {
        finca->ejecutar("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES (?, ?, ?, ?)",
                        {potrero, animal, entrada, salida});
    }
    void pesada(qint32 id, const QVariant& fecha, const QVariant& peso)
    {
        finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)", {id, fecha, peso});
    }
};

TEST_F(InventarioPyNP, LaPaginaYLasFilasSonLasDeLaVista)
{
    rebano();
    // The page from the builder's work table is the stored one.
    ASSERT_TRUE(TablaInventarioPyNP(finca->conexion()));
    ASSERT_TRUE(LlenarTotales(finca->conexion()));
    ASSERT_TRUE(EscribirListado(*finca->conexion(), *DescriptorPoblacion(41), ruta, {}));
    compararConReferencia(QStringLiteral("listado-41.htm"), leer(ruta));

    // The cases the look-ups decide: weighings of one day (the last entered
    // wins), after the projection's day (left out), with a time of day, on
    // the projection's day itself; an open stay before a later closed one,
    // two open stays entered the same day (the first entered wins), stays
    // without an entry date, a stay of no animal.
    const qint32 mismoDia = alta("MismoDia", -1, "2022-01-01"), despues = alta("Despues", 0, "2022-01-01");
    const qint32 conHora = alta("ConHora", -1, "2022-01-01"), abiertas = alta("Abiertas", -1, "2022-01-01");
    const qint32 sinEntrada = alta("SinEntrada", 0, "2022-01-01", 0, 0, false);
    const qint32 cerradas = alta("Cerradas", -1, "2022-01-01");
    pesada(mismoDia, "2024-05-01", 30);
    pesada(mismoDia, "2024-05-01", 29);
    pesada(mismoDia, "2024-04-01", 28);
    pesada(despues, "2024-06-01", 40);
    pesada(despues, "2024-06-16", 45);
    pesada(conHora, "2024-06-15 18:00:00", 33);
    pesada(conHora, "2024-06-15", 32);
    pesada(sinEntrada, QVariant(), 20);
    estancia(norte, abiertas, "2024-02-01", QVariant());
    estancia(sur, abiertas, "2024-03-01", "2024-05-01");
    estancia(sur, abiertas, "2024-02-01", QVariant());
    estancia(norte, sinEntrada, QVariant(), QVariant());
    estancia(sur, sinEntrada, QVariant(), QVariant());
    estancia(norte, cerradas, "2024-01-01", "2024-02-01");
    estancia(sur, cerradas, "2024-03-01", "2024-04-01");
    estancia(sur, QVariant(), "2024-05-01", QVariant());
    // The parents and weighings the joins on the animal's key find or not: a
    // dam without a name, a sire and a weighing given as a fraction next to
    // an animal's key, a dam given as text, a weighing of no animal.
    const qint32 sinNombre = alta("SinNombre", -1, "2021-01-01");
    finca->ejecutar("UPDATE Animales SET Nombre = NULL WHERE IDAnimal = ?", {sinNombre});
    const qint32 hija = alta("Hija", -1, "2023-02-02", sinNombre, carnero);
    finca->ejecutar("UPDATE Animales SET IDPadre = ? WHERE IDAnimal = ?", {carnero + 0.5, mismoDia});
    finca->ejecutar("UPDATE Animales SET IDMadre = 'Oveja' WHERE IDAnimal = ?", {despues});
    pesada(hija, "2024-03-03", 25);
    finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2024-06-01', 99), (999999, '2024-06-01', 98)",
                    {hija + 0.5});

    const QStringList vista = filas("vw_InventarioPyNP");
    PrepararInventarioPyNP(finca->conexion());
    EXPECT_EQ(filas(QString::fromLatin1(kVistaInventarioPyNP)), vista);
    // Not a vacuous agreement: what the cases stand for.
    QStringList corrales, pesos;
    for (const char* nombre : {"MismoDia", "Despues", "ConHora", "Abiertas", "SinEntrada", "Cerradas"}) {
        const QVariantList fila = {nombre};
        corrales << finca->conexion()
                        ->scalar("SELECT IFNULL(Corral, '<null>') FROM vw_InventarioPyNPListado WHERE Nombre = ?", fila)
                        .toString();
        pesos << finca->conexion()
                     ->scalar("SELECT IFNULL(Kg, '<null>') FROM vw_InventarioPyNPListado WHERE Nombre = ?", fila)
                     .toString();
    }
    EXPECT_EQ(corrales, QStringList({"<null>", "<null>", "<null>", "Norte", "Norte", "Sur"}));
    EXPECT_EQ(pesos, QStringList({"29", "40", "33", "<null>", "<null>", "<null>"}));
    QStringList padres;
    for (const char* nombre : {"Hija", "MismoDia", "Despues"})
        padres << finca->conexion()
                      ->scalar("SELECT IFNULL(Madre, '<null>') || '/' || IFNULL(Padre, '<null>') || '/' || IFNULL(Kg, '<null>') "
                               "FROM vw_InventarioPyNPListado WHERE Nombre = ?",
                               {nombre})
                      .toString();
    EXPECT_EQ(padres, QStringList({"<null>/Carnero 1/25.0", "<null>/<null>/29.0", "<null>/<null>/40.0"}));

    // The listing's work tables are those the view's copy gives.
    ASSERT_NO_FATAL_FAILURE(mismasTablasQueLaVista("vw_InventarioPyNP", TablaInventarioPyNP));

    // A second build starts from the rows as they are then.
    pesada(abiertas, "2024-06-10", 50);
    estancia(norte, cerradas, "2024-06-01", QVariant());
    ASSERT_TRUE(TablaInventarioPyNP(finca->conexion()));
    EXPECT_EQ(filas(QString::fromLatin1(kVistaInventarioPyNP)), filas("vw_InventarioPyNP"));
    EXPECT_EQ(finca->conexion()->scalar("SELECT Corral FROM vw_InventarioPyNPListado WHERE Nombre = 'Cerradas'"), "Norte");
    EXPECT_EQ(finca->conexion()->scalar("SELECT Kg FROM vw_InventarioPyNPListado WHERE Nombre = 'Abiertas'"), 50);
}

// The rows come in the view's order, sorted before the copy: present
// first by Presente = 0 (a null before both), then the name under its
// collation (case and accents alike, the key deciding), nulls, numbers of
// either kind and blobs where the engine puts them.
TEST_F(InventarioPyNP, ElOrdenEsElDeLaVista)
{
    rebano();
    const struct {
        QVariant nombre, presente;
    } casos[] = {
        {"zorro", -1},   {"Ana", -1},      {"ANA", -1},       {"ána", -1},        {"Ñu", -1},
        {"nu", -1},      {"Élan", 0},      {"elan", 0},       {"ana", 0},         {QVariant(), -1},
        {QVariant(), 0}, {"beta", QVariant()}, {"Alfa", QVariant()}, {7, -1},     {7.0, -1},
        {2.5, -1},       {-3, -1},         {QByteArray("\x01" "b"), -1}, {QByteArray("\x01" "a"), -1},
        {"Ana", 2},      {"ana", "si"},
        // Names that begin alike past the first bytes the sort reads, or one
        // that begins another.
        {"Cordero 000012", -1}, {"cordero 000011b", -1}, {"Cordero 0000111", -1}, {"Anabel", -1},
        {"ANAB", -1},    {"Cordero", -1},  {"Cordero\u00e9", -1}, {"Corderó", -1},
    };
    for (const auto& c : casos)
        finca->ejecutar("INSERT INTO Animales (Nombre, Sexo, Nacimiento, Presente) VALUES (?, -1, '2022-01-01', ?)",
                        {c.nombre, c.presente});
    PrepararInventarioPyNP(finca->conexion());
    const QStringList vista = filas("vw_InventarioPyNP");
    EXPECT_EQ(filas(QString::fromLatin1(kVistaInventarioPyNP)), vista);
    ASSERT_NO_FATAL_FAILURE(mismasTablasQueLaVista("vw_InventarioPyNP", TablaInventarioPyNP));
}

// The animal's own cells come from the flock's covering index, not from its
// row: each kind a column can hold reaches the view as stored, the age is
// worked out from the dates as they stand, and the names and colours compare
// under their collation as the template view's do. The category the engine
// gives from the same read (sex, dates and breeding mark) is its own.
TEST_F(InventarioPyNP, LasCeldasDelAnimalSonLasDeSuFila)
{
    rebano();
    const struct {
        QVariant sexo, color, nacimiento, salida, presente, rep;
    } casos[] = {
        {-1, "Blanco", "2022-01-01", QVariant(), -1, 0},
        {"macho", 7, 20220101, "2024-02-30", 0, -1},
        {1.5, 2.25, "2022-01-01 08:30:00", "2024-03-01 23:59:59", QVariant(), QVariant()},
        {QVariant(), QByteArray("\x00" "c"), QByteArray("2022"), 45000.5, "si", -1},
        {" 0 ", "NEGRO", "  2022-05-05", "", 2.5, "si"},
        {0, "négro", QVariant(), "2023-12-31", -1, -1},
        {0, "Gris", "2020-01-01", QVariant(), -1, -1},
        {0, "Gris", "2020-01-01 06:00:00", QVariant(), -1, 2.5},
        {"0", "Gris", "2020-01-01", "2022-06-01", 0, 0.5},
    };
    int i = 0;
    for (const auto& c : casos)
        finca->ejecutar("INSERT INTO Animales (Nombre, Sexo, Color, Nacimiento, FechaDeSalida, Presente, Rep) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?)",
                        {QStringLiteral("Caso %1").arg(++i), c.sexo, c.color, c.nacimiento, c.salida, c.presente, c.rep});
    PrepararInventarioPyNP(finca->conexion());
    EXPECT_EQ(filas(QString::fromLatin1(kVistaInventarioPyNP)), filas("vw_InventarioPyNP"));
    for (const char* filtro : {"Color = 'negro'", "Color = 'blanco'", "Nombre = 'CASO 2'", "Sexo = 0", "Presente = 'si'"})
        EXPECT_EQ(filas(QStringLiteral("%1 WHERE %2").arg(QString::fromLatin1(kVistaInventarioPyNP), filtro)),
                  filas(QStringLiteral("vw_InventarioPyNP WHERE %1").arg(filtro)))
            << filtro;
    ASSERT_NO_FATAL_FAILURE(mismasTablasQueLaVista("vw_InventarioPyNP", TablaInventarioPyNP));
}

// The copy writes the breed and category the engine would have computed
// after it, and leaves it what the copy would not keep as it stands: a
// category the farm lacks is an empty cell, which the copy shows as "-".
TEST_F(InventarioPyNP, LaRazaYLaCategoriaSonLasDelMotor)
{
    rebano();
    finca->ejecutar("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (901, 'Merino', 'ME'), (902, 'Saanen', 'SA')");
    finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, Num1, Den1, IDRaza1, Num2, Den2, IDRaza2) "
                    "VALUES (?, 1, 2, 901, 1, 2, 902), (?, 1, 1, 902, NULL, NULL, NULL)",
                    {oveja, cordera});
    finca->ejecutar("DELETE FROM Categorias WHERE Etiqueta = 'Vaca'");
    // More animals than one statement writes: each batch's cells land on
    // their own animals.
    for (int i = 0; i < 150; ++i) {
        const qint32 id = alta(QStringLiteral("Lote %1").arg(i), i % 2 ? 0 : -1, "2023-01-01");
        if (i % 3)
            finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, Num1, Den1, IDRaza1) VALUES (?, ?, 4, ?)",
                            {id, 1 + i % 4, i % 3 == 1 ? 901 : 902});
    }

    ASSERT_TRUE(GeneraTabla(finca->conexion(), "vw_InventarioPyNP"));
    const QStringList personalizado = filas("Personalizado"), totales = filas("Totales");
    ASSERT_TRUE(TablaInventarioPyNP(finca->conexion()));
    EXPECT_EQ(filas("Personalizado"), personalizado);
    EXPECT_EQ(filas("Totales"), totales);

    QStringList razas, categorias;
    for (const qint32 id : {oveja, cordera, cabra, carnero}) {
        const QVariantList animal = {QString::number(id)};
        razas << finca->conexion()->scalar("SELECT Raza FROM Personalizado WHERE Animal = ?", animal).toString();
        categorias << finca->conexion()->scalar("SELECT Categoria FROM Personalizado WHERE Animal = ?", animal).toString();
    }
    EXPECT_EQ(razas, QStringList({"50ME_50SA", "100SA", "-", "-"}));
    EXPECT_EQ(categorias, QStringList({"", "Hembra apta", "", "Macho Ceba"}));
    // The values served the copy alone.
    EXPECT_EQ(finca->conexion()->scalar("SELECT count(*) FROM sqlite_temp_master WHERE name LIKE 'CalculadasInventario'"), 0);
}

// A breed or category that is not all ASCII reaches the copy as the engine
// stores its text: accents, a letter outside the basic plane, and one cell
// ASCII next to another that is not.
TEST_F(InventarioPyNP, LasCeldasNoAsciiSonLasDelMotor)
{
    rebano();
    finca->ejecutar("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (901, 'Merino', 'MÉ'), (902, 'Saanen', ?), "
                    "(903, 'Alpina', 'AL')",
                    {QStringLiteral("S\U0001F410")});
    finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, Num1, Den1, IDRaza1, Num2, Den2, IDRaza2) "
                    "VALUES (?, 1, 2, 901, 1, 2, 903), (?, 1, 1, 902, NULL, NULL, NULL), (?, 1, 1, 903, NULL, NULL, NULL)",
                    {oveja, cordera, cabra});
    finca->ejecutar("UPDATE Categorias SET Nombre = Nombre || ' ñandú' WHERE Nombre LIKE 'Hembra%'");

    ASSERT_TRUE(GeneraTabla(finca->conexion(), "vw_InventarioPyNP"));
    const QStringList personalizado = filas("Personalizado"), totales = filas("Totales");
    ASSERT_TRUE(TablaInventarioPyNP(finca->conexion()));
    EXPECT_EQ(filas("Personalizado"), personalizado);
    EXPECT_EQ(filas("Totales"), totales);
    // Not a vacuous agreement: the cells are the texts above.
    const QVariantList animal = {QString::number(cordera)};
    EXPECT_EQ(finca->conexion()->scalar("SELECT Raza FROM Personalizado WHERE Animal = ?", animal),
              QStringLiteral("100S\U0001F410"));
    EXPECT_TRUE(finca->conexion()
                    ->scalar("SELECT Categoria FROM Personalizado WHERE Animal = ?", animal)
                    .toString()
                    .endsWith(QStringLiteral(" ñandú")));
}

// The page and totals made from the cells the copy kept are those made by
// reading the table back: rows out of the animals' key order, animals
// without a weighing or a paddock, names to escape and outside ASCII, a
// parent's name; and the kept cells spare the read.
TEST_F(InventarioPyNP, LaPaginaDeLasCeldasGuardadasEsLaDeLaTabla)
{
    rebano();
    const qint32 nu = alta(QStringLiteral("Ñu <b>&"), -1, "2022-01-01", oveja, carnero);
    alta("Aa", 0, "2022-05-01", cabra);
    pesada(nu, "2024-03-01", 41.5);
    pesada(oveja, "2024-04-01", 60);
    estancia(norte, nu, "2024-02-01", QVariant());
    QByteArray paginas[2];
    QStringList totales[2];
    ASSERT_NO_FATAL_FAILURE(
        paginasSinYConCopia([&] { return TablaInventarioPyNP(finca->conexion()); },
                            [&] { return EscribirListado(*finca->conexion(), *DescriptorPoblacion(41)); }, paginas, totales));
    EXPECT_EQ(paginas[1], paginas[0]);
    EXPECT_EQ(totales[1], totales[0]);
    // Not a vacuous agreement: escapes, letters outside ASCII, the rows out
    // of key order, the totals.
    EXPECT_TRUE(paginas[0].contains("Ñu &lt;b&gt;&amp;"));
    EXPECT_LT(paginas[0].indexOf("Cabra Ñandú"), paginas[0].indexOf("Carnero 1"));
    EXPECT_FALSE(totales[0].isEmpty());
}

// The builder's views list the row's columns in its order: a row of
// another order gives the row's copy from the template view, and so does
// one that leaves a column out; the code's own row then has its views in
// its own order again.
TEST_F(InventarioPyNP, OtraFilaDaLaCopiaDeSusColumnas)
{
    rebano();
    const qint32 nu = alta(QStringLiteral("Ñu"), -1, "2022-01-01", oveja, carnero);
    pesada(nu, "2024-03-01", 41.5);
    pesada(oveja, "2024-04-01", 60);
    estancia(norte, nu, "2024-02-01", QVariant());
    DeclaracionListado alReves = *DeclaracionDe(41);
    std::reverse(alReves.columnas.begin(), alReves.columnas.end());
    DeclaracionListado sinCorral = *DeclaracionDe(41);
    std::erase_if(sinCorral.columnas, [](const ColumnaDeclarada& c) { return c.fuente == "Corral"; });
    const DeclaracionListado* filasDe[] = {&alReves, &sinCorral, DeclaracionDe(41)};
    for (const DeclaracionListado* fila : filasDe) {
        SCOPED_TRACE(fila == &alReves ? "al revés" : fila == &sinCorral ? "sin corral" : "la suya");
        mismasTablasQueLaFila(*fila, TablaInventarioPyNPDe);
        EXPECT_EQ(ColumnasDeFuente(*finca->conexion(), "Personalizado"), ColumnasDeclaradas(*fila));
    }
    EXPECT_EQ(filas(QString::fromLatin1(kVistaInventarioPyNP)), filas("vw_InventarioPyNP"));
}

}  // namespace
