#include "FincaPaso.h"

#include "core/db/SqlFunctions.h"
#include "listings/pipeline/TotalesListado.h"
#include "userlistings/FormatoColumnas.h"
#include "userlistings/NombresCalculados.h"

#include <QSet>

#include <gtest/gtest.h>

#include <tuple>

using personalizado::FormatearColumna;

namespace {

using PasoCalculado = FincaPasoTest;

TEST(NombresCalculados, SonLosCientoTreintaYNueveSinRepetir)
{
    std::size_t n = 0;
    const personalizado::NombreCalculado* t = personalizado::NombresCalculados(&n);
    QSet<QString> vistos;
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_FALSE(vistos.contains(QString::fromUtf16(t[i].nombre))) << QString::fromUtf16(t[i].nombre).toStdString();
    for (std::size_t i = 0; i < n; ++i)
        vistos.insert(QString::fromUtf16(t[i].nombre));
    EXPECT_EQ(n, 139u);
    EXPECT_EQ(vistos.size(), 139);
    // Exact names: another case or a stray blank is no computed name.
    EXPECT_NE(personalizado::BuscarNombreCalculado("Raza"), nullptr);
    EXPECT_EQ(personalizado::BuscarNombreCalculado("raza"), nullptr);
    EXPECT_EQ(personalizado::BuscarNombreCalculado("Raza "), nullptr);
}

TEST(FormatoColumnas, PorNombreExacto)
{
    struct Caso {
        const char* columna;
        const char* valor;
        const char* esperado;  // nullptr: left as stored
    };
    const Caso casos[] = {
        {"Sexo", "0", "M"}, {"Sexo", "-1", "H"}, {"Sexo", "1", "H"}, {"sexo", "-1", "H"},
        // A sex already written as its letter, or any other text, shows as stored.
        {"Sexo", "H", nullptr}, {"Sexo", "M", nullptr}, {"Sexo", "x", nullptr}, {"SexoCr", "H", nullptr},
        {"SEXO", "0", nullptr}, {"Presente", "-1", "P"}, {"Presente", "0", "NP"}, {"Activo", "0", "I"},
        {"Activo", "-1", "A"}, {"Es pajilla (Si/No)", "-1", "Si"}, {"Es pajilla (Si/No)", "0", "No"},
        {"Es pajilla (Si/No)", "1", "No"}, {"SexoCr", "0", "  M"}, {"SexoCr", "-1", "  H"},
        // "SexoCr" compares the value as it reads with no (0), not its whole number.
        {"SexoCr", "0.4", "  H"}, {"SexoCr", "-70000", "  H"}, {"SexoCr", "0.0", "  M"},
        {"Madre", "0", " -"}, {"Padre", "0", " -"}, {"Madre", "125", nullptr}, {"Madre", "0.0", nullptr},
        {"PesoNacimiento", "0", " -"}, {"IntervaloEntrePartos", "0.0", nullptr},
        {"Valor", "1234567.891", "$1,234,567.89"}, {"Margen", "0.5", "$.50"}, {"Valor", "abc", nullptr},
        {"ValUnitario", "1234.6", "$1,235"}, {"Total", "0", "$0"}, {"Total", "2500.4", "$2,500"},
        {"Edad", "6", "0.06"}, {"EdadSalida", "22.5", "1.10"}, {"Edad", "30", "2.06"}, {"Edad", "x", nullptr},
        {"Fecha", "2024-05-20", "2024/05/20"}, {"Fecha", "2024-05-20 00:00:00", "2024/05/20"},
        {"Fecha", "20/05/2024", "2024/05/20"}, {"Fecha", "hoy", nullptr},
        {"FechaHora", "2024-05-20 14:05:09", "2024/05/20 02:05:09 PM"},
        {"Animal ID", "0", nullptr}, {"Otra", "0", nullptr},
    };
    for (const Caso& c : casos) {
        const std::optional<QString> r = FormatearColumna(c.columna, c.valor);
        if (c.esperado)
            EXPECT_EQ(r.value_or("<sin cambio>").toStdString(), c.esperado) << c.columna << " " << c.valor;
        else
            EXPECT_FALSE(r.has_value()) << c.columna << " " << c.valor << " -> " << r->toStdString();
    }
}

TEST(FormatoColumnas, LeeLasFechasDeCadaFormaQueEscribe)
{
    for (const char* t : {"2024-07-29", "2024/07/29", "29/07/2024", "29/07/24", "29/jul/2024", "2024-07-29 10:00:00"})
        EXPECT_EQ(personalizado::FechaCelda(t), QDate(2024, 7, 29)) << t;
    EXPECT_FALSE(personalizado::FechaCelda("29/xyz/2024").isValid());
    EXPECT_EQ(personalizado::DiaMesAnio(QDate(2024, 9, 3)), "3/sep/2024");
}

// The day-month-year text is the "d/mmm/yyyy" format's, every day of
// years around the ones a farm holds and at the edges of four digits.
TEST(FormatoColumnas, DiaMesAnioEsElDelFormato)
{
    EXPECT_TRUE(personalizado::DiaMesAnio(QDate()).isEmpty());
    for (const int anio : {1, 999, 1000, 1999, 2000, 2024, 2028, 9999}) {
        for (QDate d(anio, 1, 1); d.isValid() && d.year() == anio; d = d.addDays(1)) {
            const QString esperado = db::formatDateTime(d, QTime(), u"d/mmm/yyyy");
            ASSERT_EQ(personalizado::DiaMesAnio(d).toStdString(), esperado.toStdString()) << d.toString().toStdString();
        }
    }
}

TEST_F(PasoCalculado, BlancosMarcasYNombresDesconocidos)
{
    tabla({"Vacia", "Blancos", "Marca", "Minusculas", "Desconocida", "Sexo", "Espacios"},
          {{"", QVariant(), "   ", "Calc", "calc", "Calculado", "0", " x "},
           {"7", "x", "Calcular", "Cal.", "Calculado", "Calculado", "-1", QString::fromUtf8("\t\u00a0 ")}});
    const QVariant antes = finca->escalar("SELECT COUNT(*) FROM RegistroErrores");
    pasar();
    EXPECT_EQ(columna("Personalizado", "Animal"), QStringList({"", "7"}));  // never touched
    EXPECT_EQ(columna("Personalizado", "Vacia"), QStringList({"-", "x"}));
    EXPECT_EQ(columna("Personalizado", "Blancos"), QStringList({"-", "Calcular"}));
    EXPECT_EQ(columna("Personalizado", "Marca"), QStringList({"Calc", "Cal."}));
    EXPECT_EQ(columna("Personalizado", "Minusculas"), QStringList({"calc", "-"}));
    EXPECT_EQ(columna("Personalizado", "Desconocida"), QStringList({"-", "-"}));
    EXPECT_EQ(columna("Personalizado", "Sexo"), QStringList({"M", "H"}));
    // A text with blanks around it is kept; blanks alone are blank, while a
    // tab or a no-break space is text.
    EXPECT_EQ(columna("Personalizado", "Espacios"), QStringList({" x ", QString::fromUtf8("\t\u00a0 ")}));
    // One log row per marker cell.
    EXPECT_EQ(finca->escalar("SELECT COUNT(*) FROM RegistroErrores").toInt() - antes.toInt(), 3);
    EXPECT_EQ(finca->escalar("SELECT COUNT(*) FROM RegistroErrores WHERE Descripcion = ?",
                             {"Pendiente implementar la funciónMarca en el listado personalizado"})
                  .toInt(),
              2);
}

// Texts of any script reach the table as they were, beside plain ASCII and
// empty cells of the same row, whether the pass computed them or kept them.
TEST_F(PasoCalculado, LosTextosDeCualquierEscrituraLleganComoEran)
{
    const QString vaca = QString::number(animal("vaca"));
    tabla({"Nota", "Estado reproductivo hembra", "Corta"},
          {{vaca, "Peña añeja", "Calculado", "x"},
           {vaca, QString::fromUtf8("ok \u00e9\u4e2d\U0001F404 fin"), "Calculado", "ñ"},
           {vaca, "abc", "Calculado", QString()}});
    pasar();
    EXPECT_EQ(columna("Personalizado", "Nota"),
              QStringList({"Peña añeja", QString::fromUtf8("ok \u00e9\u4e2d\U0001F404 fin"), "abc"}));
    EXPECT_EQ(columna("Personalizado", "[Estado reproductivo hembra]"), QStringList({"Vacía", "Vacía", "Vacía"}));
    EXPECT_EQ(columna("Personalizado", "Corta"), QStringList({"x", "ñ", "-"}));
}

TEST_F(PasoCalculado, UnaTablaVaciaOQueNoExisteNoCambiaNada)
{
    tabla({"Raza"}, {});
    EXPECT_NO_THROW(pasar());
    EXPECT_TRUE(columna("Personalizado", "Raza").isEmpty());
    EXPECT_NO_THROW(personalizado::PasoCalculado().Calcular(*finca->conexion(), "NoEsta"));
}

// The table keeps its rows under their rowids and in their order, and the
// first cell as stored, its type too, whatever the other cells become.
TEST_F(PasoCalculado, LaPrimeraColumnaYLasFilasQuedanComoEstaban)
{
    const qint32 vaca = animal("vaca");
    finca->ejecutar("DROP TABLE IF EXISTS Personalizado");
    finca->ejecutar("CREATE TABLE Personalizado (Animal, Sexo TEXT, Raza TEXT)");
    finca->ejecutar("INSERT INTO Personalizado (rowid, Animal, Sexo, Raza) VALUES (10, ?, '-1', 'Calculado'), "
                    "(3, ?, '0', 'Calculado'), (7, NULL, '', 'Calculado'), (20, 2.5, '-1', 'Calculado')",
                    {vaca, QString::number(vaca) + " "});
    pasar();
    QStringList filas;
    db::Statement st = finca->conexion()->prepare(
        "SELECT rowid, typeof(Animal), quote(Animal), quote(Sexo), quote(Raza) FROM Personalizado");
    while (st.next())
        filas << QStringList{st.text(0), st.text(1), st.text(2), st.text(3), st.text(4)}.join(u'|');
    const QString n = QString::number(vaca);
    EXPECT_EQ(filas, (QStringList{"3|text|'" + n + " '|'M'|'-'", "7|null|NULL|'-'|'-'", "10|integer|" + n + "|'H'|'-'",
                                  "20|real|2.5|'H'|'-'"}));
}

// A row the pass leaves as it was keeps its cells; every other row is
// written, a number stored as such too: its text is what the table then holds.
TEST_F(PasoCalculado, UnaFilaSinCambiosQuedaYLasDemasSeEscriben)
{
    finca->ejecutar("DROP TABLE IF EXISTS Personalizado");
    finca->ejecutar("CREATE TABLE Personalizado (Animal, Nota, Sexo TEXT)");
    finca->ejecutar("INSERT INTO Personalizado (rowid, Animal, Nota, Sexo) VALUES (1, '1', 'abc', 'M'), "
                    "(2, '2', 12, 'M'), (3, '3', 2.5, 'M'), (4, '4', 'abc', '-1'), (5, '5', '', 'M'), "
                    "(6, '6', 'abc', NULL), (7, '7', x'616263', 'M')");
    pasar();
    QStringList filas;
    db::Statement st = finca->conexion()->prepare("SELECT rowid, typeof(Nota), quote(Nota), quote(Sexo) FROM Personalizado");
    while (st.next())
        filas << QStringList{st.text(0), st.text(1), st.text(2), st.text(3)}.join(u'|');
    EXPECT_EQ(filas, (QStringList{"1|text|'abc'|'M'", "2|text|'12'|'M'", "3|text|'2.5'|'M'", "4|text|'abc'|'H'",
                                  "5|text|'-'|'M'", "6|text|'abc'|'-'", "7|text|'abc'|'M'"}));
}

// The totals the pass gathers from the rows it writes are those a read of
// the table gives (nulls, empty and blank texts, a first column of mixed
// types, any script); a column that keeps a text in another form than
// written, or a table of no rows, has the totals read from the table.
TEST_F(PasoCalculado, LosTotalesDeLasFilasEscritasSonLosDeLeerLaTabla)
{
    const qint32 vaca = animal("vaca");
    const QString filas = "(3, ?, NULL, '1,200.5', '1/03/2024', '-1', 'Calculado'), "
                          "(5, 2.5, '', '-', '-', '0', 'Calculado'), "
                          "(8, NULL, '  ', 'nada', '3/03/2024', NULL, 'Calculado'), "
                          "(9, ' 12', 'Ñandú 🐄', '1.50', '31/02/2024', '-1', 'Calc'), "
                          "(11, x'3132', x'616263', 12, 2.5, '', 'Calculado')";
    struct Caso {
        const char* peso;  // Peso's declared type
        bool conFilas;
        bool delPaso;  // whether the pass's rows stand for the read
    };
    const QList<Caso> casos = {{"TEXT", true, true},     {"", true, true},      {"VARCHAR(20)", true, true},
                               {"BLOB", true, true},     {"TEXT", false, false}, {"REAL", true, false},
                               {"DOUBLE", true, false},  {"INTEGER", true, false}, {"NUMERIC", true, false}};
    const auto totales = [&] {
        finca->ejecutar("DROP TABLE IF EXISTS Totales");
        finca->ejecutar("CREATE TABLE Totales (Animal TEXT, Nota TEXT, Peso TEXT, Fecha TEXT, Sexo TEXT, Edad TEXT)");
    };
    const auto leidos = [&] {
        totales();
        EXPECT_TRUE(basListados::LlenarTotales(finca->conexion(), basListados::ReglasTotales::Personalizado));
        return this->filas("Totales");
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.peso) + (c.conFilas ? "" : ", sin filas"));
        finca->ejecutar("DROP TABLE IF EXISTS Personalizado");
        finca->ejecutar(QStringLiteral("CREATE TABLE Personalizado (Animal, Nota, Peso %1, Fecha TEXT, Sexo TEXT, "
                                       "Edad TEXT)")
                            .arg(c.peso));
        if (c.conFilas)
            finca->ejecutar("INSERT INTO Personalizado (rowid, Animal, Nota, Peso, Fecha, Sexo, Edad) VALUES " + filas,
                            {vaca});
        personalizado::PasoCalculado paso;
        paso.Calcular(*finca->conexion(), "Personalizado");
        const std::unique_ptr<basListados::TotalesDeLectura> delPaso = paso.TomarTotales();
        ASSERT_EQ(bool(delPaso), c.delPaso);
        if (!delPaso)
            continue;
        totales();
        ASSERT_TRUE(delPaso->llenar(finca->conexion(), basListados::ReglasTotales::Personalizado));
        const QStringList escritos = this->filas("Totales");
        EXPECT_EQ(escritos, leidos());
    }
}

// On many rows each row keeps its own cells under its own key, the last
// rows too, with texts of every length and script, blanks and nulls
// beside them.
TEST_F(PasoCalculado, MuchasFilasGuardanCadaUnaSusCeldas)
{
    finca->ejecutar("DROP TABLE IF EXISTS Personalizado");
    finca->ejecutar("CREATE TABLE Personalizado (Animal, Nota TEXT, Sexo TEXT, Desconocida TEXT)");
    const int filas = 150;
    QStringList esperadas;
    for (int i = 0; i < filas; ++i) {
        const qint64 clave = 1000 - 3 * i;  // keys against the rows' order
        QString nota = QStringLiteral("n%1-").arg(i).repeated(i % 7);
        if (i % 5 == 0)
            nota += QString::fromUtf8(" ñ\U0001F404");
        const QVariant celda = i % 11 == 0 ? QVariant() : QVariant(nota);
        const QVariant primera = i % 4 == 0 ? QVariant(i) : QVariant(QString::number(i));
        finca->ejecutar("INSERT INTO Personalizado (rowid, Animal, Nota, Sexo, Desconocida) VALUES (?, ?, ?, ?, 'Calculado')",
                        {clave, primera, celda, i % 2 ? "-1" : "0"});
        esperadas.prepend(QStringList{QString::number(clave), i % 4 == 0 ? "integer" : "text", QString::number(i),
                                      celda.isNull() || nota.isEmpty() ? "-" : nota, i % 2 ? "H" : "M", "-"}
                              .join(u'|'));
    }
    pasar();
    QStringList leidas;
    db::Statement st =
        finca->conexion()->prepare("SELECT rowid, typeof(Animal), Animal, Nota, Sexo, Desconocida FROM Personalizado ORDER BY rowid");
    while (st.next())
        leidas << QStringList{st.text(0), st.text(1), st.text(2), st.text(3), st.text(4), st.text(5)}.join(u'|');
    EXPECT_EQ(leidas, esperadas);
}

// A column that takes the row key's usual name leaves the rows under
// their own keys, that column's cells as any other's.
TEST_F(PasoCalculado, UnaColumnaLlamadaRowidNoEsLaClaveDeLaFila)
{
    finca->ejecutar("DROP TABLE IF EXISTS Personalizado");
    finca->ejecutar("CREATE TABLE Personalizado (Animal, rowid TEXT, Sexo TEXT)");
    finca->ejecutar("INSERT INTO Personalizado (_rowid_, Animal, rowid, Sexo) VALUES (9, '1', 'a', '-1'), "
                    "(4, '2', '', '0')");
    pasar();
    QStringList filas;
    db::Statement st = finca->conexion()->prepare("SELECT _rowid_, quote(Animal), quote(rowid), quote(Sexo) FROM Personalizado");
    while (st.next())
        filas << QStringList{st.text(0), st.text(1), st.text(2), st.text(3)}.join(u'|');
    EXPECT_EQ(filas, (QStringList{"4|'2'|'-'|'M'", "9|'1'|'a'|'H'"}));
}

TEST_F(PasoCalculado, NingunCalculadoQuedaEnLaTabla)
{
    animal("A1");
    animal("M1", false);
    construir({"Raza", "Número abortos", "Valor", "Nombre", "VSP", "Localización potrero", "PartoEsperado", "GPA",
               "DiasAbiertosServicio", "FechaSecar"},
              {"Sexo", "Nacimiento"});
    pasar();
    const QStringList cols{"Raza", "Número abortos", "Valor", "Nombre", "VSP", "Localización potrero",
                           "PartoEsperado", "GPA", "DiasAbiertosServicio", "FechaSecar"};
    for (const QString& c : cols)
        EXPECT_FALSE(columna("Personalizado", "[" + c + "]").contains("Calculado")) << c.toStdString();
}

TEST_F(PasoCalculado, PedigriEIdentificacion)
{
    const qint32 toro = animal("TORO", false);
    const qint32 madre = animal("MADRE");
    const qint32 abuela = animal("ABUELA");
    const qint32 abuelo = animal("ABUELO", false);
    const qint32 bisabuela = animal("BISA");
    const qint32 cria = animal("CRIA");
    padres(cria, toro, madre);
    padres(madre, abuelo, abuela);
    padres(abuela, QVariant(), bisabuela);
    finca->ejecutar("UPDATE Animales SET NumAsoc = 'R-77' WHERE IDAnimal = ?", {abuelo});
    orejera(abuelo, " 0042");
    orejera(cria, "   ");
    orejera(madre, " M-1");
    orejera(bisabuela, "\t");
    construir({"AbueloPaterno", "AbuelaPaterna", "BisabueloPaternoPaterno", "AbueloMaterno",
               "AbueloMaternoNombreFamiliar", "AbueloMaternoRegistro", "AbuelaMaterna", "BisabuelaMaternaMaterna",
               "BisabuelaPaternaMaterna", "Nombre", "Siniiga"});
    pasar();
    struct Caso {
        const char* columna;
        QString esperado;
    };
    const Caso casos[] = {
        // The sire's parents are not recorded: empty, never "-".
        {"AbueloPaterno", ""}, {"AbuelaPaterna", ""}, {"BisabueloPaternoPaterno", ""},
        {"AbueloMaterno", "ABUELO"}, {"AbueloMaternoNombreFamiliar", " 0042"}, {"AbueloMaternoRegistro", "R-77"},
        {"AbuelaMaterna", "ABUELA"},
        // The mother of the mother's mother; not the mother of the mother's father.
        {"BisabuelaMaternaMaterna", "BISA"}, {"BisabuelaPaternaMaterna", ""},
        // "Nombre" is the ear tag: blanks only show "-".
        {"Nombre", "-"}, {"Siniiga", "-"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(celda(cria, c.columna), c.esperado) << c.columna;
    EXPECT_EQ(celda(madre, "Nombre"), " M-1");
    EXPECT_EQ(celda(bisabuela, "Nombre"), "\t");  // a tab is no blank
    // The pass leaves the pedigree work table to its own callers.
    EXPECT_EQ(finca->escalar("SELECT COUNT(*) FROM ANTEPASADOS").toInt(), 0);
}

// An animal's cells do not depend on where its row stands: rows out of key
// order, an animal listed twice, and animals with a figure between others
// without one give the cells the rows in key order give.
TEST_F(PasoCalculado, LasCeldasDeUnAnimalNoDependenDelLugarDeSuFila)
{
    QList<qint32> ids;
    for (int i = 0; i < 7; ++i)
        ids << animal(QStringLiteral("A%1").arg(i), i != 3, QDate(2022, 1, 1).addDays(40 * i));
    padres(ids[4], ids[3], ids[0]);
    padres(ids[6], QVariant(), ids[4]);
    for (const int i : {0, 2, 5})
        orejera(ids[i], QStringLiteral("E-%1").arg(i));
    for (const int i : {1, 4})
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, '2024-06-01', ?)", {ids[i], i + 0.5});
    for (const int i : {2, 6})
        finca->ejecutar("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (?, '2024-05-01', ?)",
                        {ids[i], 2 + i / 4.0});
    finca->ejecutar("INSERT INTO Abortos (IDAnimal, Fecha) VALUES (?, '2024-02-01')", {ids[5]});
    for (const int i : {1, 5}) {
        pesaje(ids[i], QDate(2024, 1, 10), 30 + i);
        pesaje(ids[i], QDate(2024, 4, 10), 50 + i);
    }
    finca->ejecutar("INSERT INTO ParamValor (Fecha, Edad, Valor, Sexo, PorKilo) VALUES "
                    "('2024-01-01', 24, 100, -1, 0), ('2024-01-01', 36, 150, -1, 0)");
    const QStringList columnas{"Nombre", "LitrosUltimoCl", "CondicionCorporal", "Número abortos", "AbueloMaterno",
                               "AbuelaMaterna", "Ganacia acumulada", "Peso de entore", "Valor", "Raza",
                               "Estado reproductivo hembra"};
    QStringList citadas;
    for (const QString& c : columnas)
        citadas << "[" + c + "]";
    const QString fila = "Animal || '#' || " + citadas.join(" || '|' || ");
    construir(columnas);
    pasar();
    QHash<QString, QString> enOrden;
    for (const QString& f : columna("Personalizado", fila))
        enOrden.insert(f.section(u'#', 0, 0), f);
    ASSERT_EQ(enOrden.size(), ids.size());
    EXPECT_EQ(celda(ids[1], "Nombre"), "-");
    EXPECT_EQ(celda(ids[2], "Nombre"), "E-2");
    EXPECT_EQ(celda(ids[3], "LitrosUltimoCl"), "0");
    EXPECT_EQ(celda(ids[4], "LitrosUltimoCl"), "4.5");

    construir(columnas);
    finca->ejecutar("CREATE TEMP TABLE Leida AS SELECT * FROM Personalizado");
    finca->ejecutar("DELETE FROM Personalizado");
    for (const int i : {5, 2, 6, 0, 0, 3, 1, 4, 2, 6})
        finca->ejecutar("INSERT INTO Personalizado SELECT * FROM temp.Leida WHERE Animal = ?", {QString::number(ids[i])});
    pasar();
    const QStringList otroOrden = columna("Personalizado", fila);
    ASSERT_EQ(otroOrden.size(), 10);
    for (const QString& f : otroOrden)
        EXPECT_EQ(f, enOrden.value(f.section(u'#', 0, 0)));
}

TEST_F(PasoCalculado, UltimoControlAbortosYValor)
{
    const qint32 oveja = animal("O1", true, QDate(2024, 6, 30).addDays(-182));
    const qint32 seca = animal("O2", true, QDate(2024, 6, 30).addDays(-183));
    const qint32 vieja = animal("O3", true, QDate(2021, 12, 30));
    finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, DuracionOrdeno, CantidadComida) "
                    "VALUES (?, '2024-06-01', 3.5, 7, 1.25), (?, '2024-06-30', 4, 8, 2), (?, '2024-07-01', 9, 9, 9)",
                    {oveja, oveja, oveja});
    finca->ejecutar("INSERT INTO Abortos (IDAnimal, Fecha) VALUES (?, '2024-02-01'), (?, '2024-08-01')", {seca, seca});
    finca->ejecutar("INSERT INTO ParamValor (Fecha, Edad, Valor, Sexo, PorKilo) VALUES "
                    "('2024-01-01', 6, 100, -1, 0), ('2024-01-01', 12, 150, -1, 0), ('2024-01-01', 24, 200, -1, 0)");
    construir({"LitrosUltimoCl", "DuracionOrdeno", "CantidadComida", "Número abortos", "Valor"});
    pasar();
    EXPECT_EQ(celda(oveja, "LitrosUltimoCl"), "4");
    EXPECT_EQ(celda(oveja, "DuracionOrdeno"), "8");
    EXPECT_EQ(celda(oveja, "CantidadComida"), "2");
    EXPECT_EQ(celda(seca, "LitrosUltimoCl"), "0");  // no recording: 0, never "-"
    EXPECT_EQ(celda(seca, "Número abortos"), "1");  // the later one is after the projection date
    EXPECT_EQ(celda(oveja, "Número abortos"), "-");
    // Value items of 6, 12 and 24 months: 182 days, 183 days, 30 months.
    EXPECT_EQ(celda(oveja, "Valor"), "100");
    EXPECT_EQ(celda(seca, "Valor"), "150");
    EXPECT_EQ(celda(vieja, "Valor"), "200");
}

// The latest recording's figures and the body condition keep every digit
// of the number stored, with no exponent.
TEST_F(PasoCalculado, LasCifrasSeEscribenConTodosSusDigitos)
{
    const qint32 oveja = animal("O1", true, QDate(2022, 1, 1));
    finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, DuracionOrdeno, CantidadComida) "
                    "VALUES (?, '2024-06-01', 12.3456789, 1234567.5, 123456.75)",
                    {oveja});
    finca->ejecutar("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (?, '2024-05-01', 3.1234567)", {oveja});
    const std::pair<const char*, const char*> casos[] = {
        {"LitrosUltimoCl", "12.3456789"},
        {"DuracionOrdeno", "1234567.5"},
        {"CantidadComida", "123456.75"},
        {"CondicionCorporal", "3.1234567"},
    };
    QStringList columnas;
    for (const auto& [columna, texto] : casos)
        columnas << columna;
    construir(columnas);
    pasar();
    for (const auto& [columna, texto] : casos)
        EXPECT_EQ(celda(oveja, columna), texto) << columna;
}

// The mating weight's cell: the weighing nearest the latest seasonal
// service within the margin, each animal's own though several share one
// figure; none or a weight of 0 shows "-".
TEST_F(PasoCalculado, PesoDeEntoreDeCadaAnimal)
{
    parametro("MargenPesoAjustado", "20");
    struct Caso {
        const char* nombre;
        const char* servicio;  // or null
        const char* pesada;
        double peso;
        const char* celda;
    };
    const Caso casos[] = {
        {"A", "2024-03-01", "2024-03-05", 58.5, "58.5"},   {"B", "2024-03-01", "2024-02-27", 58.5, "58.5"},
        {"C", "2024-03-01", "2024-03-02", 61.25, "61.25"}, {"D", nullptr, "2024-03-02", 70, "-"},
        {"E", "2024-03-01", "2024-03-01", 0, "-"},          {"F", "2024-03-01", "2024-04-01", 58.5, "-"},
        {"G", "2024-05-01", "2024-05-01", 1234567.5, "1234567.5"}, {"H", "2024-05-01", "2024-05-01", 58.1234567, "58.1234567"},
    };
    std::vector<qint32> ids;
    for (const Caso& caso : casos) {
        ids.push_back(animal(caso.nombre, true, QDate(2022, 1, 1)));
        if (caso.servicio)
            finca->ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, EsEstacional) VALUES (?, ?, -1, -1)",
                            {ids.back(), caso.servicio});
        finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)", {ids.back(), caso.pesada, caso.peso});
    }
    construir({"Peso de entore"});
    pasar();
    for (size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(celda(ids[i], "Peso de entore"), casos[i].celda) << casos[i].nombre;
}

// A listing of grown animals alone, or of young ones alone, still names
// the calved and the weaned.
TEST_F(PasoCalculado, CategoriaDeUnaSeleccionSoloDeAdultasOSoloDeCrias)
{
    finca->ejecutar("UPDATE Categorias SET Nombre = 'N-' || Etiqueta");
    const qint32 vaca = animal("vaca", true, QDate(2020, 1, 1));
    const qint32 cria = animal("cria", true, QDate(2024, 5, 15));
    parto(vaca, "2023-01-01", 1, cria);
    finca->ejecutar("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, '2024-06-01')", {cria});
    for (const auto& [nombre, id, categoria] : {std::tuple{"vaca", vaca, "N-Vaca"}, {"cria", cria, "N-Hembra Crecimiento I"}}) {
        construir({"Categoria"}, {}, QStringLiteral("a.Nombre = '%1'").arg(nombre));
        pasar();
        EXPECT_EQ(celda(id, "Categoria"), categoria) << nombre;
    }
}

TEST_F(PasoCalculado, UnaSegundaConstruccionNumeraDesdeUno)
{
    const qint32 a = animal("A1");
    construir({"NumServ", "Numero de Servicios"});
    pasar();
    // Two counting columns of a row advance one count.
    EXPECT_EQ(celda(a, "NumServ"), "1");
    EXPECT_EQ(celda(a, "Numero de Servicios"), "2");
    construir({"NumServ"});
    pasar();
    EXPECT_EQ(celda(a, "NumServ"), "1");
}

}  // namespace

namespace {

// The value of an animal without a birth date is an invalid use of Null for
// the handler: ignore leaves the cell without a value, retry computes it
// again, abort ends the pass there: that row and the later ones stay as
// they were built.
TEST_F(PasoCalculado, ElValorSinFechaDeNacimientoVaAlManejador)
{
    const auto informes = [&] { return registrados(94, "Calcular", "basListados"); };
    const qint32 primera = animal("O1", true, QDate(2024, 1, 1));
    const qint32 sinFecha = animal("O2", true, QDate(2024, 1, 1));
    const qint32 ultima = animal("O3", true, QDate(2024, 1, 1));
    finca->ejecutar("UPDATE Animales SET Nacimiento = NULL WHERE IDAnimal = ?", {sinFecha});
    finca->ejecutar("INSERT INTO ParamValor (Fecha, Edad, Valor, Sexo, PorKilo) VALUES ('2024-01-01', 24, 200, -1, 0)");
    construir({"Valor", "Número abortos"});
    pasar();
    EXPECT_EQ(celda(sinFecha, "Valor"), "-");
    EXPECT_EQ(informes(), 1);

    construir({"Valor", "Número abortos"});
    dialogos.encolarRespuesta(Dialogos::vbRetry);
    pasar();
    EXPECT_EQ(celda(sinFecha, "Valor"), "-");
    EXPECT_EQ(informes(), 3);

    construir({"Valor", "Número abortos"});
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    pasar();
    EXPECT_EQ(informes(), 4);
    EXPECT_EQ(celda(primera, "Valor"), "200");
    EXPECT_EQ(celda(primera, "Número abortos"), "-");
    EXPECT_EQ(celda(sinFecha, "Valor"), "Calculado");
    EXPECT_EQ(celda(ultima, "Número abortos"), "Calculado");
}

// A valuation row without its value cannot be loaded: the handler hears it
// at the first cell; retry loads it again, going on leaves that cell without
// a value and values the rest from the rows read before the empty one.
TEST_F(PasoCalculado, UnParametroDeValorVacioVaAlManejador)
{
    const auto informes = [&] { return registrados(94, "Calcular", "basListados"); };
    const qint32 una = animal("O1", true, QDate(2024, 1, 1));
    const qint32 otra = animal("O2", true, QDate(2024, 1, 1));
    finca->ejecutar("INSERT INTO ParamValor (Fecha, Edad, Valor, Sexo, PorKilo) VALUES "
                    "('2024-01-01', 24, 200, -1, 0), ('2024-01-01', 36, NULL, -1, 0)");
    const auto celdas = [&] {
        QStringList c{celda(una, "Valor"), celda(otra, "Valor")};
        c.sort();
        return c;
    };
    construir({"Valor"});
    pasar();
    EXPECT_EQ(informes(), 1);
    EXPECT_EQ(celdas(), (QStringList{"-", "200"}));

    construir({"Valor"});
    dialogos.encolarRespuesta(Dialogos::vbRetry);
    pasar();
    EXPECT_EQ(informes(), 3);
    EXPECT_EQ(celdas(), (QStringList{"-", "200"}));
}

}  // namespace

namespace {

// A two-way column beyond a 16-bit whole number overflows for the handler:
// going on shows the test's first branch, retry asks again, leaving ends the
// pass with the row as it was read.
TEST(FormatoColumnas, UnaPruebaDeDosViasMasAllaDeDieciseisBitsDesborda)
{
    const struct {
        const char* nombre;
        const char* valor;
        const char* primera;  // nullptr: no overflow
    } casos[] = {{"Sexo", "40000", "M"},     {"sexo", "-32769", "M"},          {"Presente", "32768", "NP"},
                 {"Activo", "99999", "I"},   {"Es pajilla (Si/No)", "1e6", "Si"}, {"SexoCr", "-70000", nullptr},
                 {"Presente", "32767", nullptr}, {"Sexo", "-32768", nullptr}, {"Sexo", "H", nullptr},
                 {"Edad", "99999", nullptr}, {"SEXO", "40000", nullptr}};
    for (const auto& c : casos) {
        const auto r = personalizado::PrimeraRamaSiDesborda(c.nombre, c.valor);
        if (c.primera)
            EXPECT_EQ(r.value_or("<nada>"), QString::fromUtf8(c.primera)) << c.nombre << " " << c.valor;
        else
            EXPECT_FALSE(r) << c.nombre << " " << c.valor;
    }
}

TEST_F(PasoCalculado, UnaColumnaDeDosViasDesbordadaVaAlManejador)
{
    const auto informes = [&] { return registrados(6, "Calcular", "basListados"); };
    const auto armar = [&] {
        tabla({"Sexo", "Presente", "Nota", "SexoCr"},
              {{"1", "40000", "-1", "x", "-70000"}, {"2", "0", "-40000", " ", "0.4"}});
    };
    armar();
    pasar();
    EXPECT_EQ(columna("Personalizado", "Sexo"), QStringList({"M", "M"}));
    EXPECT_EQ(columna("Personalizado", "Presente"), QStringList({"P", "NP"}));
    // The offspring's sex takes no whole number: nothing to overflow, and
    // a fraction is no 0.
    EXPECT_EQ(columna("Personalizado", "SexoCr"), QStringList({"  H", "  H"}));
    EXPECT_EQ(informes(), 2);

    armar();
    dialogos.encolarRespuesta(Dialogos::vbRetry);
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    pasar();
    EXPECT_EQ(informes(), 4);
    EXPECT_EQ(columna("Personalizado", "Sexo"), QStringList({"40000", "0"}));
    EXPECT_EQ(columna("Personalizado", "Presente"), QStringList({"-1", "-40000"}));
    EXPECT_EQ(columna("Personalizado", "Nota"), QStringList({"x", " "}));
}

}  // namespace
