// The frame of the pages by breed purity: the title with its breed names,
// the two header rows of purity bounds, and the body rows with their cells
// taken by row number.

#include "FincaInformes.h"

#include "support/TrampaEscuchada.h"

#include <functional>

#include "core/ParametrosInforme.h"
#include "reports/ColumnasPureza.h"
#include "reports/GeneticaPoblacion.h"
#include "reports/PaginaPureza.h"
#include "reports/PaginasPureza.h"
#include "reports/ReproduccionPorGenetica.h"
#include "reports/TablaIndicadores.h"

namespace {

class PaginaPurezaTest : public informes::FincaInformes {
protected:
    // The id is read back with last_insert_rowid(), which SQLite keeps per connection and which
    // any later insert replaces, so the two statements must stay together.
    qint32 raza(const QString& nombre)
    {
        sql(QStringLiteral("INSERT INTO Razas (Nombre, NombreCorto) VALUES (?, ?)"), {nombre, nombre.left(3)});
        return uno(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    }
    // The writer appends to the caller's list, so the lines outlive the temporary PaginaPureza.
    // The result of Encabezado is dropped here; the test of failed reads checks it.
    QStringList encabezado(const ColumnasPureza& col)
    {
        QStringList l;
        PaginaPureza(col, l).Encabezado(*finca->conexion(), QStringLiteral("Reproducción por Raza "));
        return l;
    }
};

TEST_F(PaginaPurezaTest, CabecerasConLimitesYAnchosSegunLosIntervalos)
{
    const qint32 a = raza(QStringLiteral("Manchega"));
    struct Caso {
        int n;
        QStringList lineas;
    };
    // N intervals give N + 1 columns, the last one for pure animals. The bounds advance by 100/N
    // with up to two decimals: N = 3 gives 33.33 and 66.67. The label cell takes 35% and leaves
    // 65% to share: the "Desde" row divides it by N + 3 (65/7 = 9.28571428571429 for N = 4) and
    // the "Hasta" row by N + 1 (65/5 = 13). In ">>0%" the second sign is text of the cell, not
    // part of the tag.
    const Caso casos[] = {
        {4,
         {QStringLiteral("<H2>Reproducción por Raza Manchega</H2>"), QStringLiteral("<TABLE id='MyTable' width='100%'>"),
          QStringLiteral("<TR id='Desde'>"), QStringLiteral("<TH  width='35%'>% de Raza Manchega</TH>"),
          QStringLiteral("<TH  width='9.28571428571429%'>>0%</TH>"),
          QStringLiteral("<TH  width='9.28571428571429%'>> = 25%</TH>"),
          QStringLiteral("<TH  width='9.28571428571429%'>> = 50%</TH>"),
          QStringLiteral("<TH  width='9.28571428571429%'>> = 75%</TH>"),
          QStringLiteral("<TH  width='9.28571428571429%'>100%</TH>"), QStringLiteral("</TR>"),
          QStringLiteral("<TR id='Hasta'>"), QStringLiteral("<TH  width='35%'>&nbsp;</TH>"),
          QStringLiteral("<TH  width='13%'> < 25%</TH>"), QStringLiteral("<TH  width='13%'> < 50%</TH>"),
          QStringLiteral("<TH  width='13%'> < 75%</TH>"), QStringLiteral("<TH  width='13%'> < 100%</TH>"),
          QStringLiteral("<TH  width='13%'>&nbsp;</TH>"), QStringLiteral("</TR>")}},
        {3,
         {QStringLiteral("<H2>Reproducción por Raza Manchega</H2>"), QStringLiteral("<TABLE id='MyTable' width='100%'>"),
          QStringLiteral("<TR id='Desde'>"), QStringLiteral("<TH  width='35%'>% de Raza Manchega</TH>"),
          QStringLiteral("<TH  width='10.8333333333333%'>>0%</TH>"),
          QStringLiteral("<TH  width='10.8333333333333%'>> = 33.33%</TH>"),
          QStringLiteral("<TH  width='10.8333333333333%'>> = 66.67%</TH>"),
          QStringLiteral("<TH  width='10.8333333333333%'>100%</TH>"), QStringLiteral("</TR>"),
          QStringLiteral("<TR id='Hasta'>"), QStringLiteral("<TH  width='35%'>&nbsp;</TH>"),
          QStringLiteral("<TH  width='16.25%'> < 33.33%</TH>"), QStringLiteral("<TH  width='16.25%'> < 66.67%</TH>"),
          QStringLiteral("<TH  width='16.25%'> < 100%</TH>"), QStringLiteral("<TH  width='16.25%'>&nbsp;</TH>"),
          QStringLiteral("</TR>")}},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(encabezado(ColumnasPureza(a, {}, k.n)), k.lineas) << "N = " << k.n;
}

// The breeds are created in the order E, B, C, D, F, so their ids rise in that order and not
// alphabetically. That lets the cases tell an order by id from one by name or by the order of the
// request.
TEST_F(PaginaPurezaTest, TituloUneLasRazasSecundariasPorIdYEscapaLosNombres)
{
    const qint32 a = raza(QStringLiteral("Manchega"));
    const qint32 e = raza(QStringLiteral("E"));
    const qint32 b = raza(QStringLiteral("B<&>"));
    const qint32 c = raza(QStringLiteral("C"));
    const qint32 d = raza(QStringLiteral("D"));
    const qint32 f = raza(QStringLiteral("F"));
    struct Caso {
        qint32 principal;
        std::vector<qint32> secundarias;
        QString titulo;
    };
    // The expected joints are part of the text: two secondary names take a comma, while of five
    // the third and fourth are joined with " y ". The id 9999 belongs to no breed, so its name is
    // empty and the title starts with the space before "cruzada".
    const Caso casos[] = {
        {a, {}, QStringLiteral("Manchega")},
        {a, {c, b}, QStringLiteral("Manchega cruzada con B&lt;&amp;&gt;, C")},
        {a, {f, e, b, c, d}, QStringLiteral("Manchega cruzada con E, B&lt;&amp;&gt;, C y D, F")},
        {9999, {b}, QStringLiteral(" cruzada con B&lt;&amp;&gt;")},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(PaginaPureza::TituloRazas(*finca->conexion(), ColumnasPureza(k.principal, k.secundarias, 2)),
                  k.titulo);
    // A main breed not found leaves the first header cell without a name.
    EXPECT_EQ(encabezado(ColumnasPureza(9999, {}, 2)).at(3), QStringLiteral("<TH  width='35%'>% de Raza </TH>"));
}

TEST_F(PaginaPurezaTest, FilasConUnaCeldaPorColumnaYValoresPorNumeroDeFila)
{
    // Two intervals make three value columns, which is why the table below is built with three.
    const ColumnasPureza col(raza(QStringLiteral("Manchega")), {}, 2);
    // The table covers rows 89 to 150, and its columns count from 1. Column 3 is left unset in
    // both rows, so a stored 0 can be told from no value: the first prints "0", the second an
    // empty cell.
    TablaIndicadores t(89, 150, 3);
    t.fijar(89, 1, 0.25);
    t.fijar(89, 2, 0);
    t.fijar(95, 1, 45.678);
    t.fijar(95, 2, 7);
    QStringList l;
    PaginaPureza p(col, l);
    p.Espaciador(PaginaPureza::kEspacioSubseccion);
    p.Subseccion(QStringLiteral("Hembras Crecimiento"));
    // The 1 asks for one blank cell more than the three columns, so four follow the given cell,
    // against three after the subsection title.
    p.Titulo(QStringLiteral("<TD>x</TD>"), 1);
    // The name goes into each icon cell with the column number behind it, from
    // ConcepcionDiasPosparto1 to ConcepcionDiasPosparto3, which keeps the ids distinct within the
    // row.
    p.TituloGrafico(QStringLiteral("<TD class='Tit2'>&nbsp;t</TD>"), QStringLiteral("ConcepcionDiasPosparto"));
    p.Vacia();
    // The first number names the row on the page (Fila1) and the later one picks the row of the
    // table (89); they are independent. The last two are the decimals and a factor: 0.25 × 100
    // prints as 25.
    p.Valor(t, 1, QStringLiteral("% obser. calores 1er serv."), 89, 1, 100);
    // The same stored 45.678 is printed with two decimals here and with one in the next call,
    // 45.68 and 45.7, while the whole 7 gets no decimals in either.
    p.Valor(t, 7, QStringLiteral("Intervalo 1-2 serv."), 95, 2);
    p.Valor(t, 20, QStringLiteral("Intervalo 1-2 serv."), 95, 1);
    // Row 300 lies outside 89 to 150: the row is still drawn, with its label and three empty
    // cells.
    p.Valor(t, 99, QStringLiteral("fuera"), 300, 0);
    const QString fila1 = QStringLiteral(
        "<TR class='Normal' id='Fila1' onmouseover=\"style.cursor='hand'; style.color='brown'\" "
        "onmouseout=\"style.color='black'\">");
    const QString icono = QStringLiteral(
        "'><img src='res/Grafico.jpg' onmouseover=\"style.cursor='hand'\"></TD>");
    // The whole list is compared, so a missing, extra or displaced line fails even when the values
    // are right. The repeated opening tag is built from fila1 by replacing its id.
    const QStringList esperado{
        QStringLiteral("<TR>"), QStringLiteral("<TD><BR></TD>"), QStringLiteral("</TR>"),
        QStringLiteral("<TR>"), QStringLiteral("<TD class='Tit2'>&nbsp;Hembras Crecimiento</TD>"),
        QStringLiteral("<TD>&nbsp;</TD>"), QStringLiteral("<TD>&nbsp;</TD>"), QStringLiteral("<TD>&nbsp;</TD>"),
        QStringLiteral("</TR>"),
        QStringLiteral("<TR>"), QStringLiteral("<TD>x</TD>"), QStringLiteral("<TD>&nbsp;</TD>"),
        QStringLiteral("<TD>&nbsp;</TD>"), QStringLiteral("<TD>&nbsp;</TD>"), QStringLiteral("<TD>&nbsp;</TD>"),
        QStringLiteral("</TR>"),
        QStringLiteral("<TR>"), QStringLiteral("<TD class='Tit2'>&nbsp;t</TD>"),
        QStringLiteral("<TD name='ConcepcionDiasPosparto' id='ConcepcionDiasPosparto1") + icono,
        QStringLiteral("<TD name='ConcepcionDiasPosparto' id='ConcepcionDiasPosparto2") + icono,
        QStringLiteral("<TD name='ConcepcionDiasPosparto' id='ConcepcionDiasPosparto3") + icono,
        QStringLiteral("</TR>"),
        QStringLiteral("<TR></TR>"),
        fila1, QStringLiteral("<TD class='Elem'>&nbsp;&nbsp;% obser. calores 1er serv.</TD>"),
        QStringLiteral("<TD>25</TD>"), QStringLiteral("<TD>0</TD>"), QStringLiteral("<TD></TD>"),
        QStringLiteral("</TR>"),
        QString(fila1).replace(QStringLiteral("Fila1"), QStringLiteral("Fila7")),
        QStringLiteral("<TD class='Elem'>&nbsp;&nbsp;Intervalo 1-2 serv.</TD>"),
        QStringLiteral("<TD>45.68</TD>"), QStringLiteral("<TD>7</TD>"), QStringLiteral("<TD></TD>"),
        QStringLiteral("</TR>"),
        QString(fila1).replace(QStringLiteral("Fila1"), QStringLiteral("Fila20")),
        QStringLiteral("<TD class='Elem'>&nbsp;&nbsp;Intervalo 1-2 serv.</TD>"),
        QStringLiteral("<TD>45.7</TD>"), QStringLiteral("<TD>7</TD>"), QStringLiteral("<TD></TD>"),
        QStringLiteral("</TR>"),
        QString(fila1).replace(QStringLiteral("Fila1"), QStringLiteral("Fila99")),
        QStringLiteral("<TD class='Elem'>&nbsp;&nbsp;fuera</TD>"),
        QStringLiteral("<TD></TD>"), QStringLiteral("<TD></TD>"), QStringLiteral("<TD></TD>"),
        QStringLiteral("</TR>"),
    };
    EXPECT_EQ(l, esperado);
}

// A breed read that fails is a step of the page writer's own trap: gone on
// from, the names stay empty and the page is written; left, the page stops
// before its title.
TEST_F(PaginaPurezaTest, UnaRazaQueNoSeLeeVaALaTrampaDelEscritor)
{
    const qint32 a = raza(QStringLiteral("Manchega"));
    const qint32 b = raza(QStringLiteral("Lacaune"));
    // From here to the end of the test no query finds the table Razas, so every read of a breed
    // name fails.
    sql(QStringLiteral("ALTER TABLE Razas RENAME TO RazasAparte"));
    struct Caso {
        std::vector<qint32> secundarias;
        std::initializer_list<int> respuestas;
        int atrapados;
        bool escrita;
    };
    // By the expected results, 5 goes on and 3 leaves. One answer is used up per failed read: the
    // main breed alone needs one, a secondary breed a second. In the last case the answer to the
    // main breed ends the header, so the secondary one is not read and a single error is heard.
    // The arrays behind the initializer lists live as long as casos because they are initialized
    // in place; a copy of a Caso kept for longer would point to dead arrays.
    const Caso casos[] = {
        {{}, {5}, 1, true},
        {{b}, {5, 5}, 2, true},
        {{b}, {3}, 1, false},
    };
    for (const Caso& k : casos) {
        // Built before the header is written, so its answers are ready for the first failure, and
        // destroyed at the end of the turn, so no answer passes to the next case.
        TrampaEscuchada trampa(k.respuestas);
        const ColumnasPureza col(a, k.secundarias, 2);
        QStringList l;
        EXPECT_EQ(PaginaPureza(col, l).Encabezado(*finca->conexion(), QStringLiteral("Reproducción por Raza "),
                                                  QStringLiteral("ImprimirReproduccionPorGenetica")),
                  k.escrita);
        // Both the main and the secondary read are heard under the name given to Encabezado, so
        // the expected list repeats one text as many times as there are failures.
        EXPECT_EQ(trampa.atrapados,
                  QStringList(qsizetype(k.atrapados), QStringLiteral("basInformes.ImprimirReproduccionPorGenetica")));
        if (k.escrita) {
            // The title and the table tag, plus two header rows of six lines each (the row's two
            // tags, the label and three columns), make 14. The assertion also protects the at(3)
            // below.
            ASSERT_EQ(l.size(), 14);
            EXPECT_EQ(l.front(), QStringLiteral("<H2>Reproducción por Raza </H2>"));
            EXPECT_EQ(l.at(3), QStringLiteral("<TH  width='35%'>% de Raza </TH>"));
        } else {
            // The names are read before the first line is added, so leaving does not leave half a
            // header in the list.
            EXPECT_TRUE(l.isEmpty());
        }
    }

    // Each writer under its own name, its page written to the end.
    ParametrosInforme e;
    // The field takes 16 bits while raza returns 32, so the cast keeps the id intact up to 32767;
    // the few breeds created here stay far below.
    e.IDRazaPrincipal = qint16(a);
    e.NumeroPeriodos = 2;
    db::Connection& c = *finca->conexion();
    // The four row ranges follow one another from 1 to 254 without overlap, one per page. The
    // tables stay unfilled since the test looks at the frame, and each has NumeroPeriodos + 1
    // columns.
    const TablaIndicadores poblacion(1, 88, 3), reproduccion(89, 150, 3), leche(151, 174, 3), carne(175, 254, 3);
    // The pages are kept as functions so that each is written inside the loop, once its own trap
    // is listening. They capture e by reference and see its fields as they are when called, so the
    // secondary breeds must be set after the loop.
    const std::pair<QString, std::function<QStringList()>> paginas[] = {
        {QStringLiteral("GeneticaAnimales"), [&] { return GeneticaPoblacion::Pagina(c, poblacion, e); }},
        {QStringLiteral("ImprimirReproduccionPorGenetica"),
         [&] { return ReproduccionPorGenetica::Pagina(c, reproduccion, e); }},
        {QStringLiteral("ImprimirProduccionGeneticaLec"), [&] { return PaginasPureza::Leche(c, leche, e); }},
        {QStringLiteral("ImprimirProduccionGenetica"), [&] { return PaginasPureza::Carne(c, carne, e); }},
    };
    for (const auto& [nombre, escribir] : paginas) {
        TrampaEscuchada trampa({5});
        const QStringList pagina = escribir();
        // No secondary breed is set yet, so one failed read and one answer per page are enough.
        EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("basInformes.") + nombre});
        ASSERT_FALSE(pagina.isEmpty()) << nombre.toStdString();
        // The title ends right after "Raza ", which shows the empty name, and the closing rule
        // below shows that the writer reached the end of the page.
        EXPECT_TRUE(pagina.front().endsWith(QStringLiteral("Raza </H2>"))) << nombre.toStdString();
        EXPECT_TRUE(pagina.back().startsWith(QStringLiteral("<HR color="))) << nombre.toStdString();
    }

    // The population page reads the main name, then the secondary names:
    // two steps, each with its own answer.
    e.ListaRazasSecundarias = QStringLiteral(", %1").arg(b);
    const struct {
        std::initializer_list<int> respuestas;
        bool escrita;
    } poblacionCasos[] = {{{5, 5}, true}, {{5, 3}, false}};
    // Both cases hear two errors, since the first answer goes on in each. What differs is the
    // answer to the secondary names: leaving there returns an empty page, although the main name
    // had already been passed.
    for (const auto& k : poblacionCasos) {
        TrampaEscuchada trampa(k.respuestas);
        const QStringList pagina = GeneticaPoblacion::Pagina(c, poblacion, e);
        EXPECT_EQ(trampa.atrapados, QStringList(2, QStringLiteral("basInformes.GeneticaAnimales")));
        if (k.escrita) {
            ASSERT_FALSE(pagina.isEmpty());
            EXPECT_EQ(pagina.front(), QStringLiteral("<H2>Genética de Animales - Raza </H2>"));
            EXPECT_EQ(pagina.back(), QStringLiteral("<HR color='White'>"));
        } else {
            EXPECT_TRUE(pagina.isEmpty());
        }
    }
}

}  // namespace
