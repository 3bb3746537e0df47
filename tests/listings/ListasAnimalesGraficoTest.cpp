/*
 * Checks the six graphic animal lists, from the rows read out of the work table to the HTML page
 * made of them. The fixture fills Personalizado with a small herd that has gaps, dashes and a name
 * needing escapes. Cargar turns the table into ordered rows for one list, and Pagina writes them
 * with their totals under the common head. The tests look at each stage: the statistics alone, the
 * row order, whole pages against reference files, and single rows of the totals.
 */
#include "FincaListados.h"

#include "listings/pages/ListasAnimalesGrafico.h"
#include "listings/pages/PaginaListado.h"
#include "support/PaginaDorada.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace basListados::ListasAnimalesGrafico;

namespace {

class ListasGrafico : public FincaListadosTest {
protected:
    // The base set-up runs first because the statements after it work on finca. All columns are
    // TEXT, so a list that orders by value has to convert its cells itself.
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        finca->ejecutar(
            "CREATE TABLE Personalizado (Animal TEXT, Nombre TEXT, NumUltimoParto TEXT, DiasAbiertos TEXT, FechaUltPalpacion TEXT, "
            "Hallazgos TEXT, Izq TEXT, Der TEXT, Mastitis TEXT, [Leche Lts Ultimo Control] TEXT, DiasLactancia TEXT, Edad TEXT, "
            "Sexo TEXT, FechaUltimoPesaje TEXT, UltimoPeso TEXT)");
        // Open days 4, 1, 3, 5, 2 and a "-"; milk 10, 9, -, 30, 2; ages as text.
        const char* filas[][15] = {
            {"123", "<&'", "1", "4", "2024-01-02", "Preñada", "1", "0", "1", "10", "30", "9", "H", "2024-02-01", "40"},
            {"7", "Blanca", "2", "1", "", "", "0", "2", "2", "9", "12", "10", "M", "2024-02-02", "35.5"},
            {"8", "Canela", "1", "3", "", "", "1", "1", "2", "-", "3", "2", "-", "2024-02-03", "-"},
            {"9", "Duna", "3", "5", "", "", "0", "0", "0", "30", "", "1", "H", "", "50"},
            {"10", "Estrella", "1", "2", "", "", "1", "0", "1", "2", "7", "3", "H", "", "20"},
            {"11", "Faro", "0", "-", "", "", "", "", "", "", "", "", "M", "", ""},
        };
        // Values are bound by position, so the cells of each row must keep the column order of the
        // CREATE TABLE above.
        for (const auto& f : filas) {
            QVariantList v;
            for (const char* x : f)
                v << QString::fromUtf8(x);
            finca->ejecutar("INSERT INTO Personalizado VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", v);
        }
        // Only two columns are given, so the other thirteen are Null. This animal is left out of
        // the open-days list, which counts 6 rows, but is in the weight list, which counts 7.
        finca->ejecutar("INSERT INTO Personalizado (Animal, Nombre) VALUES ('12', 'Gris')");
    }
    // The page after its common head.
    QString cuerpo(Lista l, const Tabla& t)
    {
        // Page and head get the same fixed date; with the current day the reference pages would
        // differ from one day to the next.
        const QString pagina = Pagina(*finca->conexion(), l, t, QDate(2024, 6, 1));
        const QString cabeza = basListados::Encabezado(*finca->conexion(), QDate(2024, 6, 1), true, QString());
        // Cutting by length is right only if the page really begins with this head. A mismatch is
        // reported here, but the test goes on with the cut.
        EXPECT_TRUE(pagina.startsWith(cabeza));
        return pagina.mid(cabeza.size());
    }
    // Cell 1 of a loaded row is the animal's name; value() gives an empty text for a shorter row
    // instead of failing.
    QStringList nombres(const Tabla& t)
    {
        QStringList n;
        for (const QStringList& f : t)
            n << f.value(1);
        return n;
    }
};

}  // namespace

TEST(CalcularEstadisticasTest, MaximoMinimoYMediana)
{
    // The values come unsorted. With an odd count the median is the middle one, 3 of 1 to 5; with
    // an even count it is the mean of the middle two, (2 + 3) / 2 = 2.5 for 1 to 4.
    struct Caso {
        std::vector<double> v;
        double max, min, mediana;
    } casos[] = {{{4, 1, 3, 5, 2}, 5, 1, 3}, {{4, 1, 3, 2}, 4, 1, 2.5}, {{7, 1, 4}, 7, 1, 4}, {{6}, 6, 6, 6}};
    for (const Caso& c : casos) {
        const Estadisticas e = CalcularEstadisticas(c.v);
        EXPECT_EQ(e.maximo, c.max);
        EXPECT_EQ(e.minimo, c.min);
        EXPECT_EQ(e.mediana, c.mediana);
    }
    EXPECT_EQ(CalcularEstadisticas({}).datos, 0);
}

TEST_F(ListasGrafico, OrdenesDeCadaLista)
{
    auto cargar = [&](Lista l) { return nombres(Cargar(*finca->conexion(), l)); };
    // Open days by value, highest first, the "-" last, empty rows left out.
    EXPECT_EQ(cargar(Lista::Reproduccion), (QStringList{"Duna", "<&'", "Canela", "Estrella", "Blanca", "Faro"}));
    // Milk 30, 10, 9, 2 is ordered by value; as text, "9" would come first. Only the four rows
    // with a number are compared.
    EXPECT_EQ(cargar(Lista::Produccion).mid(0, 4), (QStringList{"Duna", "<&'", "Blanca", "Estrella"}));
    // Age as text: "9" above "10".
    EXPECT_EQ(cargar(Lista::Poblacion).mid(0, 3), (QStringList{"<&'", "Estrella", "Canela"}));
    EXPECT_EQ(cargar(Lista::Palpacion).first(), QStringLiteral("<&'"));
    // The number is read together with the flag: 4 with true is the weight list, while 2 with
    // false and 0 with true name no list and return false.
    Lista l;
    EXPECT_TRUE(ListaDe(true, 4, &l));
    EXPECT_EQ(l, Lista::Peso);
    EXPECT_FALSE(ListaDe(false, 2, &l));
    EXPECT_FALSE(ListaDe(true, 0, &l));
}

// The work table compares its texts as bytes; the lists by name follow the
// farm's order of names: case ignored, accents and ñ in their place, equal
// names in the order they were written.
TEST_F(ListasGrafico, LasListasPorNombreSiguenElOrdenDeLosNombres)
{
    // The herd from SetUp would mix into the expected order, so it goes first.
    finca->ejecutar("DELETE FROM Personalizado");
    int n = 1;
    for (const char* nombre : {"Zafra", "blanca", "Oveja", "Ñandú", "abeja", "Blanca", "Árbol", "azul"})
        finca->ejecutar("INSERT INTO Personalizado (Animal, Nombre) VALUES (?, ?)",
                        {QString::number(n++), QString::fromUtf8(nombre)});
    // By bytes "Blanca", "Oveja" and "Zafra" would lead and "Árbol" and "Ñandú" would close the
    // list. "blanca" stands before "Blanca" only because it was inserted earlier.
    const QStringList esperado{"abeja", "Árbol", "azul", "blanca", "Blanca", "Ñandú", "Oveja", "Zafra"};
    for (Lista l : {Lista::Palpacion, Lista::Mastitis, Lista::Peso})
        EXPECT_EQ(nombres(Cargar(*finca->conexion(), l)), esperado) << Procedimiento(l).toStdString();
}

TEST_F(ListasGrafico, PaginasDeReferencia)
{
    const std::pair<Lista, const char*> listas[] = {{Lista::Palpacion, "palpacion"},     {Lista::Mastitis, "mastitis"},
                                                    {Lista::Reproduccion, "reproduccion"}, {Lista::Produccion, "produccion"},
                                                    {Lista::Poblacion, "poblacion"},     {Lista::Peso, "peso"}};
    // Each body is compared without its head. A page that differs does not stop the loop, so one
    // run reports every list that changed.
    for (const auto& [lista, nombre] : listas) {
        const QString actual = cuerpo(lista, Cargar(*finca->conexion(), lista));
        EXPECT_TRUE(paginadorada::Comparar(
            QStringLiteral(VESKAROL_GOLDEN_DIR "/lista-grafico-%1.htm").arg(QString::fromLatin1(nombre)), actual));
    }
}

TEST_F(ListasGrafico, FilasTotalesYEscapado)
{
    const QString r = cuerpo(Lista::Reproduccion, Cargar(*finca->conexion(), Lista::Reproduccion));
    // The row id pads the animal number to twelve digits, and the name <&' must reach the page
    // escaped.
    EXPECT_TRUE(r.contains("<TR id='Animal000000000123' onmouseover=\"style.cursor='hand'; style.color='brown'\" "
                           "onmouseout=\"style.color='black'\"><TD>&lt;&amp;&#39;</TD><TD>1</TD><TD>4</TD></TR>"));
    // Open days 4, 1, 3, 5, 2 and a "-", which counts in n and as 0: average
    // 15/6, median of 0, 1, 2, 3, 4, 5; n under every head.
    EXPECT_TRUE(r.contains("<TR><TD>No.Datos</TD><TD>6</TD><TD>6</TD><TD>6</TD></TR>"));
    // Births 1, 2, 1, 3, 1, 0 add up to 8, and 8/6 is cut to two decimals, 1.33.
    EXPECT_TRUE(r.contains("<TR><TD>Promedio</TD><TD>&nbsp;</TD><TD>1.33</TD><TD>2.5</TD></TR>"));
    EXPECT_TRUE(r.contains("<TR><TD>Mínimo</TD><TD>&nbsp;</TD><TD>0</TD><TD>0</TD></TR>"));
    EXPECT_TRUE(r.contains("<TR><TD>Mediana</TD><TD>&nbsp;</TD><TD>1</TD><TD>2.5</TD></TR>"));

    // Weights 40, 35.5, 50, 20 and three empty or "-" cells as 0; females "H" only.
    const QString p = cuerpo(Lista::Peso, Cargar(*finca->conexion(), Lista::Peso));
    EXPECT_TRUE(p.contains("<TR><TD>No.Datos</TD><TD>7</TD><TD>7</TD><TD>7</TD><TD>7</TD></TR>"));
    // Ages 9, 10, 2, 1 and 3 make 25. Whatever is not "H" counts as M, so the "-" and the Null
    // join the two real males: 4.
    EXPECT_TRUE(p.contains("<TR><TD>Sumatoria</TD><TD>&nbsp;</TD><TD>145.5</TD><TD>25</TD><TD>H=3,M=4</TD></TR>"));
    // Seven values have one in the middle: weights 0, 0, 0, 20, 35.5, 40, 50 give 20, and ages 0,
    // 0, 1, 2, 3, 9, 10 give 2.
    EXPECT_TRUE(p.contains("<TR><TD>Mediana</TD><TD>&nbsp;</TD><TD>20</TD><TD>2</TD><TD>&nbsp;</TD></TR>"));

    // Averages of 7/2, 6/2 and 1/4.
    auto promedio = [&](std::vector<QString> valores) {
        // Rows made by hand, with the value under test in the open-days cell; the pattern skips
        // the births average and captures the one after it.
        Tabla t;
        for (const QString& v : valores)
            t.push_back({"1", "a", "0", v});
        const QRegularExpression fila("<TR><TD>Promedio</TD><TD>&nbsp;</TD><TD>[^<]*</TD><TD>([^<]*)</TD></TR>");
        return fila.match(cuerpo(Lista::Reproduccion, t)).captured(1);
    };
    EXPECT_EQ(promedio({"3", "4"}), "3.5");
    // A whole average keeps its decimal point, "3.", and one below 1 has no leading zero, ".25".
    EXPECT_EQ(promedio({"2", "4"}), "3.");
    EXPECT_EQ(promedio({"1", "0", "0", "0"}), ".25");

    // An empty list: counts of 0 and no division.
    const QString vacia = cuerpo(Lista::Mastitis, {});
    EXPECT_TRUE(vacia.contains("<TR><TD>No.Datos</TD><TD>0</TD><TD>0</TD><TD>0</TD><TD>0</TD></TR>"));
    // Dividing by a count of zero in floating point would raise no error and would show up only as
    // "nan" or "inf" in the text.
    EXPECT_FALSE(vacia.contains("nan"));
    EXPECT_FALSE(vacia.contains("inf"));
}
