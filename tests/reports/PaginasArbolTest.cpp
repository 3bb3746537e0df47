// The analysis-tree pages: the number patterns, the frame and the milk page
// drawn from stored rows of a real farm file.

#include "FincaInformes.h"

#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/FormatoInforme.h"
#include "reports/ArbolesAnalisis.h"
#include "reports/PaginasArbol.h"
#include "support/TrampaEscuchada.h"
#include "support/PaginaDorada.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QRegularExpression>

namespace {

TEST(PatronNumerico, LosPatronesDeLasPaginasDeArbol)
{
    struct Caso {
        double valor;
        const char* patron;
        const char* texto;
    };
    // The cases pin what each pattern does at its edges. With "#0.##" and "###.##" unused decimals
    // vanish together with the point, and zero is "0". "###,###,###,###" rounds to a whole number,
    // groups by thousands and prints nothing for zero. "#.00" keeps two decimals and a leading
    // zero. A value that rounds to nothing, such as 0.0001, prints as "0".
    const Caso casos[] = {
        {0, "#0.##", "0"},
        {2, "#0.##", "2"},
        {1234.567, "#0.##", "1234.57"},
        {0, "###.##", "0"},
        {2, "###.##", "2"},
        {0.85, "###.##", "0.85"},
        {1234.567, "###.##", "1234.57"},
        {0, "###,###,###,###", ""},
        {2, "###,###,###,###", "2"},
        {1234.567, "###,###,###,###", "1,235"},
        {1234567.5, "###,###,###,###", "1,234,568"},
        {0.5, "#.00", "0.50"},
        {12.5, "#.00", "12.50"},
        {66.666666, "#.00", "66.67"},
        {0, "#.00", "0.00"},
        {21, "###,###0.#", "21"},
        {0.2273, "###0.###", "0.227"},
        {4.0, "###,###,###0.#", "4"},
        {-1.5, "#0.##", "-1.5"},
        {0.0001, "#0.##", "0"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FormatoInforme::PatronNumerico(c.valor, QString::fromLatin1(c.patron)), QString::fromUtf8(c.texto))
            << c.valor << " " << c.patron;
    // A null value gives an empty text and not "0", so a page can tell a missing figure from a
    // zero one.
    EXPECT_EQ(FormatoInforme::PatronNumerico(QVariant(), u"#0.##"), QString());
    // The engine's "#.#" runs through the same rules.
    EXPECT_EQ(FormatoInforme::Patron(0.46, 1), QStringLiteral("0.5"));
}

class PaginaArbolLeche : public informes::FincaInformes {
protected:
    // The value goes into the column named "1" of a row that must exist already: an UPDATE on a
    // missing number changes nothing. A null QVariant empties the cell.
    void fila(int numero, const QVariant& valor)
    {
        sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = ? WHERE \"Número\" = ?"), {valor, numero});
    }
    // There is no WHERE, so every row of the table gets the same dates.
    void periodo(const QDate& inicial, const QDate& final)
    {
        sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {inicial, final});
    }
    // The check is an EXPECT because the ASSERT macros return without a value and cannot be used
    // in a function that returns a QString. A page that cannot be opened comes back as an empty
    // text, so the checks on its boxes then fail.
    QString imprimir()
    {
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        QString error;
        EXPECT_TRUE(PaginasArbol::ImprimirArbolProduccionLeche(*finca->conexion(), ruta, &error))
            << error.toStdString();
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The space after the id makes the match exact at its end, so an id is not found as the
    // beginning of a longer one. A box that was not drawn gives "<sin caja>", a text no box can
    // yield because the capture stops at "<"; an empty box gives an empty text. The id goes into
    // the expression unescaped and must be free of special characters.
    static QString caja(const QString& pagina, const QString& id)
    {
        const QRegularExpression re(QStringLiteral("id=%1 [^>]*>([^<]*)</SPAN>").arg(id));
        const auto m = re.match(pagina);
        return m.hasMatch() ? m.captured(1) : QStringLiteral("<sin caja>");
    }
};

TEST_F(PaginaArbolLeche, LasCajasTomanSusFilasPorNumeroYSusTextos)
{
    periodo(QDate(2023, 1, 1), QDate(2023, 12, 31));
    // Deleting before inserting leaves a single farm name, whether or not the file already had
    // one. The name holds characters that HTML must escape.
    sql(QStringLiteral("DELETE FROM DatosFinca WHERE Control = 'txtNomFinca'"));
    sql(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtNomFinca', ?)"), {QStringLiteral("<&'")});
    // The values are chosen so that each box shows its own treatment: 120.7 is drawn by its whole
    // part, 80.9 with its decimal, and 1234.6 rounded and grouped as 1,235.
    fila(151, 120.7);
    fila(152, 80.9);
    fila(153, 66.7);
    fila(154, 210);
    fila(155, 0.85);
    fila(156, 0);
    fila(157, 1234.6);
    fila(163, 4);
    // A row missing from the table leaves its own box empty and moves no
    // other value.
    sql(QStringLiteral("DELETE FROM InformePorTiempo WHERE \"Número\" = 154"));
    const QString p = imprimir();
    EXPECT_EQ(caja(p, QStringLiteral("lblInventarioPromedioVacas1")), QStringLiteral("120"));
    EXPECT_EQ(caja(p, QStringLiteral("lblInventarioPromedioVacas2")), QStringLiteral("120"));
    EXPECT_EQ(caja(p, QStringLiteral("lblVacasEnProduccion")), QStringLiteral("80.9"));
    EXPECT_EQ(caja(p, QStringLiteral("lblNoVacasSecas")), QStringLiteral("40"));
    EXPECT_EQ(caja(p, QStringLiteral("lblPorcentajeVacasEnProduccion")), QStringLiteral("66.7"));
    // Two boxes end up empty for different reasons: this one because row 154 was deleted,
    // lblProduccionDia because row 156 holds 0 and its format prints nothing for zero.
    EXPECT_EQ(caja(p, QStringLiteral("lblDiasEnProduccion")), QString());
    EXPECT_EQ(caja(p, QStringLiteral("lblPromLtsVacaAno")), QStringLiteral("0.85"));
    EXPECT_EQ(caja(p, QStringLiteral("lblProduccionDia")), QString());
    EXPECT_EQ(caja(p, QStringLiteral("lblLtsLechePeriodo")), QStringLiteral("1,235"));
    EXPECT_EQ(caja(p, QStringLiteral("lblPromocionA150Dias")), QStringLiteral("4"));
    // The period is the difference between the two dates, without counting both ends: 1 January to
    // 31 December 2023 gives 364, not 365.
    EXPECT_EQ(caja(p, QStringLiteral("lblPeriodo")), QStringLiteral("364"));
    EXPECT_EQ(caja(p, QStringLiteral("lblArbolFechaInicial")), QStringLiteral("1-ene-2023"));
    EXPECT_EQ(caja(p, QStringLiteral("lblArbolFechaFinal")), QStringLiteral("31-dic-2023"));
    EXPECT_EQ(caja(p, QStringLiteral("lblFechaInicial")), QStringLiteral("1-ene-2023"));
    EXPECT_EQ(caja(p, QStringLiteral("lblFinca")), QStringLiteral("&lt;&amp;&#39;"));
    EXPECT_TRUE(p.endsWith(QStringLiteral("</BODY>\r\n</HTML>\r\n")));
    EXPECT_FALSE(p.contains(QStringLiteral("</DIV>")));  // the container stays open, as drawn
}

// The dry females subtract rows 151 and 152: an empty one is the invalid
// use of Null, told under the writer; going on leaves the count as it was,
// leaving ends the page where it stopped.
TEST_F(PaginaArbolLeche, UnaFilaVaciaQueSeRestaSeDiceBajoElEscritor)
{
    fila(151, 120.7);
    fila(152, QVariant());
    {
        // The second argument puts the error number in front of the heard name, hence the "94 " in
        // the expected text.
        TrampaEscuchada trampa({Dialogos::vbIgnore}, true);
        const QString p = imprimir();
        EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("94 basInformes.ImprimirArbolProduccionLeche")});
        EXPECT_EQ(caja(p, QStringLiteral("lblVacasEnProduccion")), QString());
        // Row 151 was already counted when the subtraction met the empty 152, so going on leaves
        // its 120 without anything taken away.
        EXPECT_EQ(caja(p, QStringLiteral("lblNoVacasSecas")), QStringLiteral("120"));
    }
    // Now the first operand is the empty one. The earlier trap is gone by the end of its block, so
    // this second run hears its own errors alone.
    fila(151, QVariant());
    fila(152, 80);
    {
        TrampaEscuchada trampa({Dialogos::vbAbort}, true);
        // The print still reports success, as imprimir checks: leaving at the dialog is not a
        // failure to write the file. The page keeps what was drawn up to the first inventory box
        // and lacks the second and the closing tags.
        const QString p = imprimir();
        EXPECT_EQ(trampa.atrapados.size(), 1);
        EXPECT_EQ(caja(p, QStringLiteral("lblInventarioPromedioVacas1")), QString());
        EXPECT_EQ(caja(p, QStringLiteral("lblInventarioPromedioVacas2")), QStringLiteral("<sin caja>"));
        EXPECT_FALSE(p.contains(QStringLiteral("</HTML>")));
    }
}

TEST_F(PaginaArbolLeche, PaginaEnteraDesdeFilasGuardadas)
{
    periodo(QDate(2024, 3, 1), QDate(2024, 3, 31));
    // The rows the page draws are set to fixed values, so the output can be compared byte by byte
    // with the stored page.
    const std::pair<int, double> filas[] = {{151, 120}, {152, 80},    {153, 66.7}, {154, 185.5},
                                            {155, 1.42}, {156, 113.6}, {157, 3407}, {163, 1.8}};
    for (const auto& [n, v] : filas)
        fila(n, v);
    const QString p = imprimir();
    // The directory macro must expand to a string literal, since it is joined to the file name at
    // compile time. The check of the period below does not depend on the golden file and still
    // holds if that file is regenerated.
    EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/ArbolLeche.htm"), p));
    EXPECT_EQ(caja(p, QStringLiteral("lblPeriodo")), QStringLiteral("30"));
}

}  // namespace

namespace {

// The population and reproduction fixtures derive from this one to reuse filas and cajas, so a
// change in either helper reaches the tests of three pages.
class PaginaArbolCarne : public informes::FincaInformes {
protected:
    // Rows not named keep their earlier value, and several tests rely on it by changing a few rows
    // between two prints. The values are QVariant so that a row can also be emptied.
    void filas(const std::vector<std::pair<int, QVariant>>& valores)
    {
        for (const auto& [n, v] : valores)
            sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = ? WHERE \"Número\" = ?"), {v, n});
    }
    QString imprimir()
    {
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        QString error;
        EXPECT_TRUE(PaginasArbol::ImprimirArbolProduccionCarne(*finca->conexion(), ruta, &error)) << error.toStdString();
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The value boxes in writing order.
    static QStringList cajas(const QString& pagina)
    {
        QStringList r;
        // Only spans with an onmouseout attribute are taken, which leaves out the title of the
        // page. An empty box adds an empty text, so the positions the tests use do not shift.
        auto it = QRegularExpression(QStringLiteral("onmouseout=[^>]*>([^<]*)</SPAN>")).globalMatch(pagina);
        while (it.hasNext())
            r << it.next().captured(1);
        return r;
    }
};

// Three young born of two calvings, one sold and one dead before weaning,
// four female-years; weaned at 75 days and 21 kg, born at 4 kg.
TEST_F(PaginaArbolCarne, LasCatorceCajasDeLaFincaDeEjemplo)
{
    // Rows 101 and 114 add up to 2 calvings, and 151 and 152 to 4 female-years. That gives 3/2 =
    // 1.5 born per calving, 1/3 = 33.33% sold and the same dead, (3 − 1 − 1)/2 = 0.5 weaned per
    // calving, 2/4 = 0.5 calvings per female-year and 0.5 × 0.5 = 0.25 weaned per female-year. The
    // gain is 21 − 4 = 17 kg, or 17/75 = 0.227 a day, and one weaned animal makes 21 kilos.
    filas({{23, 3}, {26, 1}, {29, 1}, {101, 1}, {114, 1}, {151, 3}, {152, 1}, {175, 75}, {176, 21}, {177, 4}});
    const QString p = imprimir();
    // The list stands in its own parentheses because the preprocessor would otherwise split the
    // macro arguments at the commas inside the braces.
    EXPECT_EQ(cajas(p), (QStringList{"1.5", "33.33", "33.33", "0.5", "0.5", "0.25", "4", "1", "75", "21", "4", "17",
                                      "0.227", "21"}));
    EXPECT_TRUE(p.contains(QStringLiteral("TOP: 4px; WIDTH: 384px' >Arbol de Análisis de la Producción de Carne </SPAN>")));
    EXPECT_TRUE(p.contains(QStringLiteral("<TITLE>Arbol de Análisis de la Producción de Carne</TITLE>")));
    EXPECT_TRUE(p.contains(QStringLiteral(".LabelStyle {FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}")));
}

// No calvings and no female-years: the ratios show 0 with the point, the
// kilos nothing; culled and dead above the born turn the weaned negative.
TEST_F(PaginaArbolCarne, SinPartosNiAniosYDescartesMayoresQueLosNacidos)
{
    // With every divisor at zero the first eight boxes still print "0". The weaning data stand on
    // their own: 25 − 4 = 21 kg gained in 84 days is 0.25 a day.
    filas({{23, 0}, {26, 0}, {29, 0}, {101, 0}, {114, 0}, {151, 0}, {152, 0}, {175, 84}, {176, 25}, {177, 4}});
    QStringList c = cajas(imprimir());
    EXPECT_EQ(c, (QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "84", "25", "4", "21", "0.25", ""}));

    // Rows 175 and 177 keep the 84 days and 4 kg of the first print. With the weaning weight at 0,
    // a plain subtraction would give −4, and the checks below ask for 0 in both the gain and the
    // daily gain.
    filas({{23, 2}, {26, 2}, {29, 1}, {101, 1}, {114, 1}, {151, 1}, {152, 0}, {176, 0}});
    c = cajas(imprimir());
    EXPECT_EQ(c[3], QStringLiteral("-0.5"));  // 1 − 1 − 0.5 weaned per calving
    EXPECT_EQ(c[11], QStringLiteral("0"));    // no weaning weight: nothing gained
    EXPECT_EQ(c[12], QStringLiteral("0"));
}

}  // namespace

namespace {

// It takes the row and box helpers from the meat fixture and adds its own print, because the
// inherited imprimir writes the meat page.
class PaginaArbolPoblacion : public PaginaArbolCarne {
protected:
    QString imprimirPoblacion()
    {
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        QString error;
        EXPECT_TRUE(PaginasArbol::ImprimirDinamicaPoblacional(*finca->conexion(), ruta, &error)) << error.toStdString();
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(PaginaArbolPoblacion, TasasConDosDecimalesYLaFincaEscapada)
{
    sql(QStringLiteral("DELETE FROM DatosFinca WHERE Control = 'txtNomFinca'"));
    sql(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtNomFinca', ?)"), {QStringLiteral("<&'")});
    // The rates divide by row 151 alone, not by its sum with 152: (10 + 5)/120 = 12.50% and (2 +
    // 0)/120 = 1.67%. Dividing by 150 would give 10.00% and fail.
    filas({{12, 118}, {13, 121}, {61, 5}, {64, 2}, {67, 0}, {101, 10}, {151, 120}, {152, 30}});
    QString p = imprimirPoblacion();
    // Ten calvings and five entries over 120; two exits over 120.
    EXPECT_EQ(cajas(p), (QStringList{"118", "30", "10", "5", "12.50%", "120", "1.67%", "0", "2", "121"}));
    EXPECT_TRUE(p.contains(QStringLiteral("title=Etiqueta11>&lt;&amp;&#39;</SPAN>")));
    EXPECT_TRUE(p.contains(QStringLiteral("<TITLE>poblacion</TITLE>")));

    // One entry and no calvings over 200 give 0.50%, which keeps both the leading and the trailing
    // zero.
    filas({{61, 1}, {101, 0}, {151, 200}, {64, 0}});
    EXPECT_EQ(cajas(imprimirPoblacion())[4], QStringLiteral("0.50%"));
    // The exits were already set to 0 above, so this is 0 over 0, and the box must still show a
    // rate with its two decimals.
    filas({{151, 0}});
    EXPECT_EQ(cajas(imprimirPoblacion())[6], QStringLiteral("0.00%"));
}

}  // namespace

namespace {

class PaginaArbolReproduccion : public PaginaArbolCarne {
protected:
    QString imprimirReproduccion()
    {
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        QString error;
        EXPECT_TRUE(PaginasArbol::ImprimirArbolReproduccion(*finca->conexion(), ruta, &error)) << error.toStdString();
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// Boxes 13 to 19 come after the twelve rows: apt age, apt-to-calving
// interval, the three ratios, female-years and calvings.
TEST_F(PaginaArbolReproduccion, SinAniosDeHembraYElIntervaloAptaParto)
{
    // Calvings are the sum of rows 101 and 114, 3 + 7 = 10, and they are drawn even though both
    // female-year rows are 0. The fractions in rows 99 and 100 show where the page takes the whole
    // part and where it prints the decimal.
    filas({{99, 14.8}, {100, 10.5}, {101, 3}, {103, 150}, {106, 62.5}, {112, 21}, {113, 83.5}, {114, 7},
           {115, 236}, {116, 150}, {151, 0}, {152, 0}});
    QStringList c = cajas(imprimirReproduccion());
    // Stops the test if a box is missing, since the indexes and mid(14) below would otherwise read
    // displaced or absent boxes.
    ASSERT_EQ(c.size(), 19);
    EXPECT_EQ(c[0], QStringLiteral("14"));     // age at conception by its whole part
    EXPECT_EQ(c[1], QStringLiteral("10.5"));
    EXPECT_EQ(c[12], QStringLiteral("12"));    // the template's "Hembra Crecimiento II"
    EXPECT_EQ(c[13], QStringLiteral("160"));   // 10.5 → 10, + 150
    EXPECT_EQ(c.mid(14), (QStringList{"0", "0", "0", "0", "10"}));

    // Each ratio has its own divisor: 7/4 = 1.75, 3/1 = 3, and for both groups 10/5 = 2. The 5
    // female-years and the 10 calvings follow.
    filas({{151, 4}, {152, 1}});
    c = cajas(imprimirReproduccion());
    EXPECT_EQ(c.mid(14), (QStringList{"1.75", "3", "2", "5", "10"}));
}

// A row a tree page cannot read is that read's failure, told under the
// page writer's name with its own number, not as a page that could not be
// written; leaving, the run ends with no page.
TEST_F(PaginaArbolCarne, UnaFilaQueNoSeLeeSeDiceConSuNumeroBajoElEscritor)
{
    using Imprimir = bool (*)(db::Connection&, const QString&, QString*);
    // The four writers share one signature, so each can be called through a pointer and paired
    // with the name it must be heard under.
    const struct {
        const char* escritor;
        Imprimir imprimir;
    } casos[] = {
        {"ImprimirArbolProduccionLeche", &PaginasArbol::ImprimirArbolProduccionLeche},
        {"ImprimirArbolProduccionCarne", &PaginasArbol::ImprimirArbolProduccionCarne},
        {"ImprimirDinamicaPoblacional", &PaginasArbol::ImprimirDinamicaPoblacional},
        {"ImprimirArbolReproduccion", &PaginasArbol::ImprimirArbolReproduccion},
    };
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    for (const auto& k : casos) {
        SCOPED_TRACE(k.escritor);
        // Renaming the table makes the first read of an indicator fail for any of the four pages.
        sql(QStringLiteral("ALTER TABLE InformePorTiempo RENAME TO InformeAparte"));
        {
            TrampaEscuchada trampa({Dialogos::vbAbort}, true);
            // The writer runs inside EscribirArbol, and the answer to leave comes out of it as a
            // db::Error, unlike the empty indicator, where the page writer simply ends.
            EXPECT_THROW(ArbolesAnalisis::EscribirArbol(QString::fromLatin1(k.escritor),
                                                        [&](QString* error) { return k.imprimir(*finca->conexion(), ruta, error); }),
                         db::Error);
            ASSERT_EQ(trampa.atrapados.size(), 1);
            const QString& oido = trampa.atrapados.first();
            EXPECT_TRUE(oido.endsWith(QStringLiteral(" basInformes.") + QString::fromLatin1(k.escritor))) << oido.toStdString();
            // The space after the number keeps a longer number that begins with the same digits
            // from being taken for the disk error.
            EXPECT_FALSE(oido.startsWith(QString::number(db::err::kDiskError) + u' ')) << oido.toStdString();
        }
        // Restored inside the loop, because the next turn renames the table again and would fail
        // if it were still set aside.
        sql(QStringLiteral("ALTER TABLE InformeAparte RENAME TO InformePorTiempo"));
        // The path is shared by the four turns, so a page left behind by any of them would be
        // found here.
        EXPECT_FALSE(QFile::exists(ruta));
    }
}

// An empty indicator the page adds or divides is the invalid use of Null,
// told under the writer's name: going on counts it 0; leaving ends the page
// where it stopped.
TEST_F(PaginaArbolCarne, UnIndicadorVacioQueSeCuentaSeDiceYLuegoCuentaCero)
{
    using Imprimir = bool (*)(db::Connection&, const QString&, QString*);
    // For reproduction the emptied row is 101: counted as 0, the calvings in box 18 are 0 + 1 = 1,
    // the 1 coming from row 114. Three boxes are already drawn when that row is added. The other
    // two pages meet their empty row before drawing a box, hence the 0 in the last column.
    const struct {
        const char* escritor;
        Imprimir imprimir;
        int filaVacia;
        int caja;           // a box drawn from the empty row
        const char* cero;   // that box with the row counted 0
        int antes;          // boxes written before the row is counted
    } casos[] = {
        {"ImprimirArbolProduccionCarne", &PaginasArbol::ImprimirArbolProduccionCarne, 23, 0, "0", 0},
        {"ImprimirDinamicaPoblacional", &PaginasArbol::ImprimirDinamicaPoblacional, 12, 0, "0", 0},
        {"ImprimirArbolReproduccion", &PaginasArbol::ImprimirArbolReproduccion, 101, 18, "1", 3},
    };
    filas({{12, 118}, {13, 121}, {23, 3}, {26, 1}, {29, 1}, {61, 5}, {64, 2}, {67, 0}, {99, 14}, {100, 10},
           {101, 1}, {103, 150}, {106, 62}, {112, 21}, {113, 83}, {114, 1}, {115, 236}, {116, 150}, {151, 3},
           {152, 1}, {175, 75}, {176, 21}, {177, 4}});
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    // It opens the file anew at each call, so it must be called after the print whose page is
    // wanted; both prints of a case write to the same path.
    auto leer = [&] {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.escritor);
        // The earlier value is kept so the row can be put back at the end of the turn; the next
        // writer then finds a single empty row.
        const QVariant antes = finca->conexion()->scalar(
            QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" = %1").arg(k.filaVacia));
        filas({{k.filaVacia, QVariant()}});
        {
            TrampaEscuchada trampa({Dialogos::vbIgnore}, true);
            QString error;
            ASSERT_TRUE(k.imprimir(*finca->conexion(), ruta, &error)) << error.toStdString();
            // A single entry shows that the same empty row is not told again once it has been
            // counted as 0.
            EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("94 basInformes.") + QString::fromLatin1(k.escritor)});
            const QStringList c = cajas(leer());
            ASSERT_GT(c.size(), k.caja);
            EXPECT_EQ(c[k.caja], QString::fromLatin1(k.cero));
        }
        {
            TrampaEscuchada trampa({Dialogos::vbAbort}, true);
            QString error;
            // Leaving still returns true: the file was written, although cut short. The number of
            // boxes also shows that this run replaced the complete page of the previous one.
            ASSERT_TRUE(k.imprimir(*finca->conexion(), ruta, &error)) << error.toStdString();
            EXPECT_EQ(trampa.atrapados.size(), 1);
            const QString p = leer();
            EXPECT_EQ(cajas(p).size(), k.antes);
            EXPECT_FALSE(p.contains(QStringLiteral("</HTML>")));
        }
        filas({{k.filaVacia, antes}});
    }
}

// A page that cannot be written is the page file's failure (path or file
// access), not the farm file's: its row goes to the farm's log like any
// other, and the run ends with no page.
TEST_F(PaginaArbolCarne, UnaPaginaQueNoSeEscribeEsErrorDeAccesoAlArchivo)
{
    // The intermediate folders do not exist and QFile does not create them, so opening the page
    // fails while the farm file stays readable.
    const QString ruta = testenv::newTempDir() + QStringLiteral("/no/existe/Reporte.htm");
    // The four names run over the same meat writer on purpose: the name heard is the one given to
    // EscribirArbol, whichever function does the writing.
    for (const char* escritor : {"ImprimirArbolProduccionLeche", "ImprimirArbolProduccionCarne",
                                 "ImprimirDinamicaPoblacional", "ImprimirArbolReproduccion"}) {
        SCOPED_TRACE(escritor);
        TrampaEscuchada trampa({Dialogos::vbAbort}, true);
        EXPECT_THROW(ArbolesAnalisis::EscribirArbol(QString::fromLatin1(escritor),
                                                    [&](QString* error) {
                                                        return PaginasArbol::ImprimirArbolProduccionCarne(
                                                            *finca->conexion(), ruta, error);
                                                    }),
                     db::Error);
        // The number must be the one for path access. With the heard list compared whole, a second
        // error raised while leaving would also fail the test.
        EXPECT_EQ(trampa.atrapados, QStringList{QString::number(ControlErrores::Err::ErrorAccesoRuta)
                                                + QStringLiteral(" basInformes.") + QString::fromLatin1(escritor)});
        EXPECT_FALSE(QFile::exists(ruta));
    }
}

}  // namespace
