// The milk market by time over invoices worked by hand, and the pages of the
// user-defined reports from stored rows.

#include "FincaInformes.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "reports/FormatoInforme.h"
#include "reports/MercadoLeche.h"
#include "reports/PaginaPersonalizada.h"
#include "reports/basInformes.h"
#include "support/LecturaRechazada.h"
#include "support/TablaApartada.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QRegularExpression>

#include <map>
#include <optional>

namespace {

QDate D(int a, int m, int d) { return QDate(a, m, d); }

// A file that cannot be opened gives a null text, so a page that was not written shows up as a
// failed content check, not as a stop in the test.
QString leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The cells of the page row `id` (the lines after its <TR> up to </TR>).
QStringList celdas(const QStringList& l, const QString& id)
{
    // A list search by expression must match the whole line, hence the closing `.*` for the rest
    // of the tag. The quote after the id keeps Fila2 from matching Fila25.
    const int i = int(l.indexOf(QRegularExpression(QStringLiteral("<TR[^>]* id='%1'.*").arg(id))));
    QStringList r;
    // A row that is not on the page gives i = -1, and k would then start at the page's first line.
    // The test of i keeps the result empty in that case.
    for (int k = i + 1; i >= 0 && k < l.size() && l[k] != QStringLiteral("</TR>"); ++k)
        r << l[k];
    return r;
}

// Fixture of the milk market tests: factura stores invoices in Mercado, facturasDelEjemplo lays
// down the worked example, and celda reads back what a run stored in InformePorTiempo.
class MercadoTest : public informes::FincaInformes {
protected:
    // An invoice: every figure 0 but those given (a null stays null).
    void factura(const QVariant& fecha, const std::map<QString, QVariant>& cifras)
    {
        // Names, marks and values grow together, the date first and then kColumnas in its own
        // order, so that the nth mark binds the nth column.
        QString columnas = QStringLiteral("Fecha"), marcas = QStringLiteral("?");
        QVariantList valores{fecha};
        for (const char* col : MercadoLeche::kColumnas) {
            const QString nombre = QString::fromLatin1(col);
            columnas += QStringLiteral(", ") + nombre;
            marcas += QStringLiteral(", ?");
            const auto it = cifras.find(nombre);
            // A column missing from the map is stored as 0, while one given as an empty QVariant
            // is stored as null. A key that is not spelled as in kColumnas is not looked up at
            // all, so its figure would not reach the table.
            valores << (it == cifras.end() ? QVariant(0.0) : it->second);
        }
        sql(QStringLiteral("INSERT INTO Mercado (%1) VALUES (%2)").arg(columnas, marcas), valores);
    }
    // The December invoice lies one day before the January to March span and carries figures so
    // large that counting it would change a median. January has one invoice, February two, one of
    // them with a null, and March three, entered out of order of price. This covers the single
    // value, the mean of two and the middle of three.
    void facturasDelEjemplo()
    {
        factura(D(2023, 12, 31), {{"PrecioBase", 9.0}, {"LitrosLeche", 9999.0}, {"BonifOtros", 99.0}});
        factura(D(2024, 1, 15), {{"PrecioBase", 0.50}, {"LitrosLeche", 1000.0}, {"BonifOtros", 5.0}});
        factura(D(2024, 2, 10), {{"PrecioBase", 0.52}, {"LitrosLeche", 900.0}, {"BonifOtros", QVariant()}});
        factura(D(2024, 2, 29), {{"PrecioBase", 0.56}, {"LitrosLeche", 1150.0}, {"BonifOtros", 3.0}});
        factura(D(2024, 3, 1), {{"PrecioBase", 0.50}, {"LitrosLeche", 800.0}});
        factura(D(2024, 3, 15), {{"PrecioBase", 0.60}, {"LitrosLeche", 1300.0}});
        // A stored time of day does not move the invoice out of its day.
        factura(QDateTime(D(2024, 3, 31), QTime(18, 0)), {{"PrecioBase", 0.58}, {"LitrosLeche", 1200.0}});
    }
    double celda(int fila, int col)
    {
        // A column name cannot be bound, so its number is written in as a quoted identifier;
        // without the quotes SELECT 1 would return the number 1 itself. The row is bound as usual.
        return uno(QStringLiteral("SELECT \"%1\" FROM InformePorTiempo WHERE \"Número\" = ?").arg(col), {fila}).toDouble();
    }
};

// Runs the example through to the page and compares three places: the rows stored in
// InformePorTiempo, the periods left in the state and in FechasListados, and the cells of the
// written file.
TEST_F(MercadoTest, MedianasPorMesDeLasFacturasDelEjemploYSuPagina)
{
    facturasDelEjemplo();
    // The 77 marks column 4, which lies past the three periods asked for, and two rows past 198,
    // so that a write outside the run's own cells would show.
    sql(QStringLiteral("UPDATE InformePorTiempo SET \"4\" = 77 WHERE \"Número\" BETWEEN 175 AND 200"));
    periodo(D(2024, 3, 31), 3);
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    ASSERT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 6, 1, ruta));

    // Base price in row 175: 0.50 alone, (0.52 + 0.56) / 2 = 0.54, and 0.58 as the middle of 0.50,
    // 0.58 and 0.60. Litres in row 176: 1000, (900 + 1150) / 2 = 1025, and 1200, where a mean
    // would give 1100. BonifOtros in row 194: 5, then 3 because the null is left out, then 0.
    const std::map<int, std::array<double, 3>> esperado{
        {175, {0.50, 0.54, 0.58}}, {176, {1000.0, 1025.0, 1200.0}}, {194, {5.0, 3.0, 0.0}}};
    for (int fila = 175; fila <= 198; ++fila)
        for (int col = 1; col <= 3; ++col) {
            // A row without an entry in the map is expected to be 0 in the three columns, since
            // its figures were stored as 0. Column 1 is the oldest month, so the arrays run from
            // January to March.
            const auto it = esperado.find(fila);
            EXPECT_NEAR(celda(fila, col), it == esperado.end() ? 0.0 : it->second[size_t(col - 1)], 1e-12)
                << "fila " << fila << ", columna " << col;
        }
    EXPECT_EQ(celda(175, 4), 77) << "a column above n keeps its value";
    EXPECT_EQ(celda(199, 4), 77);
    // FechasListados is left with the period of column 1, January, and not with the whole span of
    // the report.
    EXPECT_EQ(uno(QStringLiteral("SELECT date(Inicial) || ' ' || date(Final) FROM FechasListados")).toString(),
              QStringLiteral("2024-01-01 2024-01-31"));
    // The period arrays are indexed by column from 1, so index 2 is February, which ends on the
    // 29th in 2024.
    EXPECT_EQ(estado().FechasDesde[2], D(2024, 2, 1));
    EXPECT_EQ(estado().FechasHasta[2], D(2024, 2, 29));

    const QStringList l = leer(ruta).split(QStringLiteral("\r\n"));
    // The page numbers its rows 150 below the table: 175 is Fila25, 176 is Fila26 and 194 is
    // Fila44. The first cell, dropped by mid(1), is not a period's figure. The page shows one
    // decimal, so the stored 0.54 and 0.58 appear as 0.5 and 0.6.
    EXPECT_EQ(celdas(l, QStringLiteral("Fila25")).mid(1), (QStringList{"<TD>0.5</TD>", "<TD>0.5</TD>", "<TD>0.6</TD>"}));
    EXPECT_EQ(celdas(l, QStringLiteral("Fila26")).mid(1),
              (QStringList{"<TD>1000</TD>", "<TD>1025</TD>", "<TD>1200</TD>"}));
    EXPECT_EQ(celdas(l, QStringLiteral("Fila44")).mid(1), (QStringList{"<TD>5</TD>", "<TD>3</TD>", "<TD>0</TD>"}));
    const QString pagina = l.join(QString());
    // The angle brackets around the text require the date to fill its cell. Both the start and the
    // end of the three months must be there.
    for (const char* texto : {"ene-01-2024", "feb-01-2024", "mar-01-2024", "ene-31-2024", "feb-29-2024", "mar-31-2024"})
        EXPECT_TRUE(pagina.contains(QStringLiteral(">%1<").arg(QLatin1StringView(texto)))) << texto;
    // The three columns share 65 percent of the width, 65 / 3 = 21.67, and the six matches fit
    // three start dates and three end dates.
    EXPECT_EQ(pagina.count(QStringLiteral("width='21.6666666666667%'")), 6);
}

TEST_F(MercadoTest, UnaFacturaSeCopiaDosDanSuMediaYSinFacturasTodoEsCero)
{
    // With two periods up to March, column 1 is February and column 2 is March. The March invoices
    // sit on the first and last day of the month, so both limits must count as inside.
    factura(D(2024, 3, 1), {{"PrecioBase", 0.555}, {"UFC", 10.0}});
    factura(D(2024, 3, 31), {{"PrecioBase", QVariant()}, {"UFC", 15.0}});
    factura(D(2024, 2, 29), {{"PrecioBase", 0.4}, {"UFC", 1.0}});
    periodo(D(2024, 3, 31), 2);
    // The null figure goes to the central handler: gone on from, it is left
    // out; leaving ends the run.
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbIgnore);
    const TablaIndicadores t = MercadoLeche::Calcular(finca->conexion(), estado());
    EXPECT_EQ(manejador.avisos, QStringList({"94 ProduccionPorTiempo"}));
    // March keeps just 0.555 once the null is dropped, and it is rounded to 0.56. In row 184 the
    // UFC figures 10 and 15 give their mean, 12.5.
    EXPECT_DOUBLE_EQ(t.valor(175, 2), 0.56) << "one value, two decimals; the null left out";
    EXPECT_DOUBLE_EQ(t.valor(184, 2), 12.5);
    EXPECT_DOUBLE_EQ(t.valor(175, 1), 0.4) << "the last day of February is February's";
    // The same null asks again in the second run. Leaving at that question comes out of Calcular
    // as a db::Error, so no table is returned.
    manejador.responder(Dialogos::vbAbort);
    EXPECT_THROW(MercadoLeche::Calcular(finca->conexion(), estado()), db::Error);
    EXPECT_TRUE(manejador.dialogos.colasVacias());
    sql(QStringLiteral("DELETE FROM Mercado"));
    const TablaIndicadores vacia = MercadoLeche::Calcular(finca->conexion(), estado());
    // An empty cell would also convert to 0, so the test asks for a valid value as well: a month
    // without invoices must hold a real zero.
    for (int fila = 175; fila <= 198; ++fila)
        EXPECT_TRUE(vacia.celda(fila, 1).isValid() && vacia.valor(fila, 1) == 0.0) << fila;
}

// No column or no periodicity (both pass the period dialog) is no failure
// of the run: no period, or periods that hold no invoice, and the page;
// only the page's width of no column goes to its own trap.
TEST_F(MercadoTest, SinColumnasOSinPeriodicidadLaCorridaSigueHastaLaPagina)
{
    facturasDelEjemplo();
    // The 2019 dates are a mark: if they are still there after the run, FechasListados was not
    // written.
    sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {D(2019, 1, 1), D(2019, 2, 28)});
    const struct {
        int columnas, periodicidad;
        QStringList avisos;
        // With no columns there is no period to write, so the 2019 dates stay. With a periodicity
        // of 0 the period starts on April 1 and ends on March 31, the day before, so no invoice
        // date can fall inside it.
        QString fechasListados;
    } casos[] = {
        {0, 1, {"11 ImprimirProduccionPorTiempoMercadoLeche"}, "2019-01-01 2019-02-28"},
        {2, 0, {}, "2024-04-01 2024-03-31"},
    };
    for (const auto& caso : casos) {
        periodo(D(2024, 3, 31), caso.columnas, QStringLiteral("m"), caso.periodicidad);
        informes::ManejadorEscuchado manejador;
        // As many answers are queued as notices are expected, so the second case queues none.
        manejador.responder(Dialogos::vbIgnore, int(caso.avisos.size()));
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 6, 1, ruta)) << caso.columnas;
        EXPECT_EQ(manejador.avisos, caso.avisos) << caso.columnas;
        EXPECT_TRUE(leer(ruta).contains(QStringLiteral("<H2>Venta de Leche por Tiempo</H2>"))) << caso.columnas;
        EXPECT_EQ(uno(QStringLiteral("SELECT date(Inicial) || ' ' || date(Final) FROM FechasListados")).toString(),
                  caso.fechasListados)
            << caso.columnas;
        // Row 176 holds the litres, which the example's invoices would make non-zero if one of
        // them were counted. With no columns the loop does not run.
        for (int k = 1; k <= caso.columnas; ++k)
            EXPECT_EQ(celda(176, k), 0) << "an empty period's litres, column " << k;
    }
}

// Each source of the run is one statement under the run's trap, step 0:
// the invoices' read, the FechasListados write and the table's store. A
// retry runs that statement again (the table back, the run as a clean one);
// going on passes over it alone (no invoice read: every figure 0; no
// FechasListados; nothing stored, the page still written); leaving ends the
// run with no table and a page without it.
TEST_F(MercadoTest, CadaSentenciaQueFallaSeRepiteSeSaltaOTerminaLaCorrida)
{
    facturasDelEjemplo();  // February's null figure asks once, gone on past
    periodo(D(2024, 3, 31), 3);
    const auto fechasListados = [&] {
        return uno(QStringLiteral("SELECT date(Inicial) || ' ' || date(Final) FROM FechasListados")).toString();
    };
    // Reads the 24 rows by 3 columns in one flat list of 72 texts, row by row, the same shape as
    // the expected lists built below.
    const auto guardadas = [&] {
        QStringList l;
        for (int fila = 175; fila <= 198; ++fila)
            for (int col = 1; col <= 3; ++col)
                l << QString::number(celda(fila, col));
        return l;
    };
    // One run from a known start: the cells are set to 77 and the dates to 2019, so that a step
    // passed over can be told from one that wrote zeros. With a table name given, that table is
    // set aside during the run; `volver` says whether it comes back for a retry. Returns the page
    // and leaves the notices in `avisos`.
    const auto correr = [&](QStringList& avisos, const QString& tabla, bool volver, const QList<int>& respuestas) {
        sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 77, \"2\" = 77, \"3\" = 77 "
                           "WHERE \"Número\" BETWEEN 175 AND 198"));
        sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {D(2019, 1, 1), D(2019, 2, 28)});
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        for (int r : respuestas)
            dialogos.encolarRespuesta(r);
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        {
            // The inner block ends the setting aside before the caller reads the tables again,
            // which is why the notices are copied out before it closes. Without a table name
            // nothing is set aside and `avisos` stays as it was.
            std::optional<fincaprueba::TablaApartada> apartada;
            if (!tabla.isEmpty())
                apartada.emplace(finca->conexion(), tabla, volver);
            EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 6, 1, ruta)) << tabla.toStdString();
            if (apartada)
                avisos = apartada->avisos;
        }
        EXPECT_TRUE(dialogos.colasVacias()) << tabla.toStdString();
        return leer(ruta);
    };
    QStringList sinFalla;
    // The run without a missing table gives the page and the cells that the other cases are
    // compared with. Its one answer is for February's null.
    const QString paginaLimpia = correr(sinFalla, {}, false, {Dialogos::vbIgnore});
    const QStringList tablaLimpia = guardadas();
    QStringList ceros, setentaYSiete;
    for (int i = 0; i < 72; ++i) {
        ceros << QStringLiteral("0");
        setentaYSiete << QStringLiteral("77");
    }
    // A notice reads number, procedure and step. The place of this one in a case's list shows
    // whether the missing table is met before or after the medians are worked out.
    const QString nulo = QStringLiteral("94 ProduccionPorTiempo 0");
    const QString falta = QStringLiteral("%1 ProduccionPorTiempo 0").arg(db::err::kInputTableNotFound);
    enum class Pagina { Limpia, Ceros, SinTabla };
    // Mercado fails before the null is met, so ignoring it leaves a single notice; the other two
    // tables fail after it. Ignoring FechasListados or InformePorTiempo still gives the clean
    // page, although the first keeps 2019 and the second keeps 77: the page is made from the table
    // worked out in memory and not from those stored rows.
    const struct {
        const char* tabla;
        int respuesta;
        QStringList avisos;
        QStringList guardadas;
        QString fechasListados;
        Pagina pagina;
    } casos[] = {
        {"Mercado", Dialogos::vbRetry, {falta, nulo}, tablaLimpia, "2024-01-01 2024-01-31", Pagina::Limpia},
        {"Mercado", Dialogos::vbIgnore, {falta}, ceros, "2024-01-01 2024-01-31", Pagina::Ceros},
        {"Mercado", Dialogos::vbAbort, {falta}, setentaYSiete, "2019-01-01 2019-02-28", Pagina::SinTabla},
        {"FechasListados", Dialogos::vbIgnore, {nulo, falta}, tablaLimpia, "2019-01-01 2019-02-28", Pagina::Limpia},
        {"InformePorTiempo", Dialogos::vbRetry, {nulo, falta}, tablaLimpia, "2024-01-01 2024-01-31", Pagina::Limpia},
        {"InformePorTiempo", Dialogos::vbIgnore, {nulo, falta}, setentaYSiete, "2024-01-01 2024-01-31",
         Pagina::Limpia},
    };
    for (const auto& caso : casos) {
        const QString tabla = QString::fromLatin1(caso.tabla);
        SCOPED_TRACE(tabla.toStdString() + " " + std::to_string(caso.respuesta));
        QList<int> respuestas;
        // The null is passed over in each case, so that the case's own answer goes to the missing
        // table alone.
        for (const QString& a : caso.avisos)
            respuestas << (a == nulo ? Dialogos::vbIgnore : caso.respuesta);
        QStringList avisos;
        // The table comes back just for a retry, because the repeated statement must find it in
        // order to succeed.
        const QString pagina = correr(avisos, tabla, caso.respuesta == Dialogos::vbRetry, respuestas);
        EXPECT_EQ(avisos.join(u'|').toStdString(), caso.avisos.join(u'|').toStdString());
        EXPECT_EQ(guardadas().join(u' ').toStdString(), caso.guardadas.join(u' ').toStdString());
        EXPECT_EQ(fechasListados().toStdString(), caso.fechasListados.toStdString());
        switch (caso.pagina) {
        case Pagina::Limpia:
            // On a mismatch the message shows the last 400 characters instead of the whole page.
            EXPECT_TRUE(pagina == paginaLimpia) << pagina.right(400).toStdString();
            break;
        case Pagina::Ceros:
            EXPECT_TRUE(pagina.contains(QStringLiteral("<H2>Venta de Leche por Tiempo</H2>")));
            EXPECT_EQ(celdas(pagina.split(QStringLiteral("\r\n")), QStringLiteral("Fila25")).mid(1),
                      (QStringList{"<TD>0</TD>", "<TD>0</TD>", "<TD>0</TD>"}));
            break;
        case Pagina::SinTabla:
            EXPECT_TRUE(informes::esPaginaSinTabla(pagina));
            break;
        }
    }
}

// A thirteenth period (beyond the table's columns, from the multi-farm run or
// the wizard) is worked out as any other, the latest first: its dates and
// each row write fail in turn, and a null figure of its own invoices asks
// between the writes of the rows before and after it.
TEST_F(MercadoTest, UnPeriodoMasAllaDeDoceColumnasSeCalculaYPreguntaEnSuOrden)
{
    // Over 13 months ending in April, April is column 13 and March column 12. April's null is in
    // BonifOtros, row 194, and March's in the price, row 175, so each should ask at a different
    // point of the run.
    factura(D(2024, 4, 10), {{"PrecioBase", 0.5}, {"BonifOtros", QVariant()}});
    factura(D(2024, 3, 15), {{"PrecioBase", QVariant()}, {"LitrosLeche", 700.0}});
    periodo(D(2024, 4, 30), 13);
    // Asks the database itself for the error number it gives when the table has no column "13".
    // Preparing the statement is enough to fail, so no row is touched; 0 would mean that the
    // column exists.
    const long sinColumna = [&] {
        try {
            finca->conexion()->prepare(QStringLiteral("UPDATE InformePorTiempo SET \"13\" = 0 WHERE \"Número\" = 1"));
        } catch (const db::Error& e) {
            return e.number;
        }
        return 0L;
    }();
    const QString p = QStringLiteral(" ProduccionPorTiempo");
    // The expected order is two notices for the start and end dates, then the 24 row writes from
    // 175 to 198, with April's null just before the write of row 194. March's null comes last, as
    // the periods go backwards: 2 + 24 + 1 + 1 = 28 notices.
    QStringList esperados{QStringLiteral("9") + p, QStringLiteral("9") + p};
    for (int fila = 175; fila <= 198; ++fila) {
        if (fila == 194)
            esperados << QStringLiteral("94") + p;
        esperados << QString::number(sinColumna) + p;
    }
    esperados << QStringLiteral("94") + p;  // March's own null
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbIgnore, 4);
    const TablaIndicadores t = MercadoLeche::Calcular(finca->conexion(), estado());
    EXPECT_EQ(manejador.avisos.join(u'|').toStdString(), esperados.join(u'|').toStdString());
    EXPECT_TRUE(manejador.dialogos.colasVacias());
    // The returned table stays at twelve columns even though thirteen periods were worked out, so
    // April's figures have no cell in it.
    ASSERT_EQ(t.columnas(), 12);
    EXPECT_DOUBLE_EQ(t.valor(176, 12), 700) << "March is column 12";
    EXPECT_DOUBLE_EQ(t.valor(175, 12), 0) << "its null left out";
}

TEST(FechaMesDia, SeLeeComoSeEscribe)
{
    // The dates cover a leap day, a one-digit day and the first and last months. Going there and
    // back would pass with any reversible format, so the check after the loop fixes the text
    // itself.
    for (const QDate& d : {D(2024, 1, 31), D(2024, 2, 29), D(2023, 9, 5), D(2024, 12, 1)})
        EXPECT_EQ(FormatoInforme::LeerFechaMesDia(FormatoInforme::FechaMesDia(d)), d) << d.toString().toStdString();
    EXPECT_EQ(FormatoInforme::FechaMesDia(D(2024, 1, 31)), QStringLiteral("ene-31-2024"));
    // An empty text, an unknown month, a day that does not exist, a one-digit day and a two-digit
    // year must each give an invalid date, not a near guess.
    for (const char* malo : {"", "xyz-01-2024", "feb-30-2024", "ene-1-2024", "ene-01-24"})
        EXPECT_FALSE(FormatoInforme::LeerFechaMesDia(QString::fromLatin1(malo)).isValid()) << malo;
}

// Fixture of the user-defined reports: two lines of InformePorTiempoPersonalizado with their
// filter, variable and operation, and a period of three months up to March 2024.
class PersonalizadoTest : public informes::FincaInformes {
protected:
    void SetUp() override
    {
        FincaInformes::SetUp();
        // The name holds the three characters that HTML needs escaped, so the page must show it as
        // Ovejas &lt;&amp;&gt;.
        sql(QStringLiteral("INSERT INTO FiltroPersonalizado (IDFiltroPersonalizado, Nombre) VALUES (7, 'Ovejas <&>')"));
        sql(QStringLiteral("INSERT INTO FiltroPersonalizado (IDFiltroPersonalizado, Nombre) VALUES (8, 'Borrado')"));
        // Emptied first, so that id 3 is free and the variable's name can come from this row
        // alone. TotalesOperaciones is treated the same way for id 2.
        sql(QStringLiteral("DELETE FROM CampoPersonalizado"));
        sql(QStringLiteral("INSERT INTO CampoPersonalizado (IDCampoPersonalizado, Nombre) VALUES (3, 'Peso')"));
        sql(QStringLiteral("DELETE FROM TotalesOperaciones"));
        sql(QStringLiteral("INSERT INTO TotalesOperaciones (IDTotalesOperaciones, Operacion) VALUES (2, 'Promedio')"));
                sql(QStringLiteral("UPDATE InformePorTiempoPersonalizado SET IDFiltro = 8, IDVariable = 3, IDOperacion = 2, "
                           "\"1\" = 1 WHERE \"Número\" = 2"));
        // The 0 must print as a value and not as a gap. The 99 in column 4 lies past the three
        // periods and must stay off the page until more columns are asked for.
        sql(QStringLiteral("UPDATE InformePorTiempoPersonalizado SET IDFiltro = 7, IDVariable = 3, IDOperacion = 2, "
                           "\"1\" = 12, \"2\" = 0, \"3\" = 0.5, \"4\" = 99 WHERE \"Número\" = 1"));
        periodo(D(2024, 3, 31), 3);
    }
    // The lines between the headings and the first data row. They begin by closing the heading
    // row, so they must follow directly after the last heading.
    static const QStringList& espaciadores()
    {
        static const QStringList l{"</TR>", "<TR>", "<TD><BR><BR></TD>", "</TR>", "<TR>", "<TD><BR></TD>", "</TR>"};
        return l;
    }
};

TEST_F(PersonalizadoTest, PorTiempoUnaFilaPorLineaConSuFiltroYSusPeriodos)
{
    sql(QStringLiteral("DELETE FROM FiltroPersonalizado WHERE IDFiltroPersonalizado = 8"));
    const QStringList l = informes::escrito([&](QStringList& p) { PaginaPersonalizada::PorTiempo(*finca->conexion(), estado(), p); });
    // The three fixed headings take 10 percent each and the periods share the other 70: 70 / 3 =
    // 23.33. Periods are headed by their end date, and idmes is the column plus 2, so columns 1 to
    // 3 carry 3, 4 and 5.
    const QStringList esperado = QStringList{
        "<H2>Personalizado por tiempo</H2>", "<TABLE width='100%'>", "<TR ID='Desde'>",
        "<TH rowspan='2' width='10%'>Filtro</TH>", "<TH rowspan='2' width='10%'>Variable</TH>",
        "<TH rowspan='2' width='10%'>Operación</TH>",
        "<TH rowspan='2' width='23.3333333333333%'>ene-31-2024</TH>",
        "<TH rowspan='2' width='23.3333333333333%'>feb-29-2024</TH>",
        "<TH rowspan='2' width='23.3333333333333%'>mar-31-2024</TH>"} + espaciadores() + QStringList{
        "<TR class='Normal' id='Fila1' idfiltro='7' onmouseover=\"style.cursor='hand'; style.color='brown'\" "
        "onmouseout=\"style.color='black'\">",
        "<TD>Ovejas &lt;&amp;&gt;</TD>", "<TD>Peso</TD>", "<TD>Promedio</TD>",
        "<TD idmes='3'><SUBRPT>12</SUBRPT></TD>", "<TD idmes='4'><SUBRPT>0</SUBRPT></TD>",
        "<TD idmes='5'><SUBRPT>0.5</SUBRPT></TD>", "</TR>", "</TABLE>"};
    EXPECT_EQ(l, esperado);
    // The writer also fills the state's dates by column, from 1 for January to 3 for March.
    EXPECT_EQ(estado().FechasHasta[1], D(2024, 1, 31));
    EXPECT_EQ(estado().FechasDesde[3], D(2024, 3, 1));
}

TEST_F(PersonalizadoTest, LasLineasSalenEnElOrdenDeSuNumero)
{
    // The lines' numbers swapped: the table's first row becomes line 2.
    sql(QStringLiteral("UPDATE InformePorTiempoPersonalizado SET \"Número\" = 999 WHERE \"Número\" = 1"));
    // Number 1 is free because the first line was parked at 999. A direct swap would leave two
    // lines with the same number, and the next WHERE would match both.
    sql(QStringLiteral("UPDATE InformePorTiempoPersonalizado SET \"Número\" = 1 WHERE \"Número\" = 2"));
    sql(QStringLiteral("UPDATE InformePorTiempoPersonalizado SET \"Número\" = 2 WHERE \"Número\" = 999"));
    const QStringList l = informes::escrito([&](QStringList& p) { PaginaPersonalizada::PorTiempo(*finca->conexion(), estado(), p); });
    // Filter 8 is kept in this test, so both lines print. Fila1 must now carry filter 8, although
    // its row comes second in the table.
    EXPECT_EQ(l.filter(QStringLiteral("id='Fila1' idfiltro='8'")).size(), 1);
    EXPECT_EQ(l.filter(QStringLiteral("id='Fila2' idfiltro='7'")).size(), 1);
}

TEST_F(PersonalizadoTest, PorCategoriaCincoCabecerasDelMismoAnchoYSinTablaSoloLasTres)
{
    sql(QStringLiteral("DELETE FROM FiltroPersonalizado WHERE IDFiltroPersonalizado = 8"));
    // No table is a failed read of the values: gone on from, none.
    {
        informes::ManejadorEscuchado manejador;
        manejador.responder(Dialogos::vbIgnore);
        QStringList sinTabla = informes::escrito([&](QStringList& p) { PaginaPersonalizada::Categorico(*finca->conexion(), p); });
        EXPECT_EQ(manejador.avisos, QStringList{QStringLiteral("3078 ImprimirPersonalizadoPorTiempo")});
        // In this report the width is 65 divided by the categories plus one, and the three fixed
        // headings use it too. With none it is 65 / 1 = 65, and with the two categories below 65 /
        // 3 = 21.67.
        EXPECT_EQ(sinTabla.filter(QStringLiteral("<TH rowspan='2' width='65%'>")).size(), 3);
        EXPECT_EQ(sinTabla.filter(QStringLiteral("SUBRPTCAT")).size(), 0);
        EXPECT_EQ(sinTabla.last(), QStringLiteral("</TABLE>"));
    }

    sql(QStringLiteral("CREATE TABLE CategoriasPersonalizado (N TEXT)"));
    sql(QStringLiteral("INSERT INTO CategoriasPersonalizado (N) VALUES ('A'), ('B<')"));
    const QStringList l = informes::escrito([&](QStringList& p) { PaginaPersonalizada::Categorico(*finca->conexion(), p); });
    EXPECT_EQ(l.mid(0, 3), (QStringList{"<H2>Personalizado categórico</H2>", "<TABLE width='100%'>",
                                        "<TR ID='Desde' Tipo='Categorico'>"}));
    EXPECT_EQ(l.filter(QStringLiteral("<TH rowspan='2' width='21.6666666666667%'>")).size(), 5);
    EXPECT_TRUE(l.contains(QStringLiteral("<TH rowspan='2' width='21.6666666666667%'>B&lt;</TH>")));
    // The first three cells are filter, variable and operation. Two categories give two value
    // cells, so the 0.5 stored in column 3 is not printed.
    EXPECT_EQ(celdas(l, QStringLiteral("Fila1")).mid(3),
              (QStringList{"<TD idmes='3'><SUBRPTCAT>12</SUBRPTCAT></TD>", "<TD idmes='4'><SUBRPTCAT>0</SUBRPTCAT></TD>"}));

    sql(QStringLiteral("DELETE FROM CategoriasPersonalizado"));
    for (int i = 0; i < 55; ++i)
        sql(QStringLiteral("INSERT INTO CategoriasPersonalizado (N) VALUES (?)"), {i});
    // Of the 55 categories 50 get a heading, which with the three fixed ones makes 53.
    EXPECT_EQ(informes::escrito([&](QStringList& p) { PaginaPersonalizada::Categorico(*finca->conexion(), p); }).filter(QStringLiteral("<TH")).size(), 53);
}

TEST_F(PersonalizadoTest, SinLineasSoloTituloCabeceraYEspaciadores)
{
    // A line whose filter is 0 counts as unused and is not printed, so the spacers must be
    // followed at once by the end of the table.
    sql(QStringLiteral("UPDATE InformePorTiempoPersonalizado SET IDFiltro = 0"));
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    ASSERT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 10, 1, ruta));
    const QString pagina = leer(ruta);
    EXPECT_TRUE(pagina.contains(QStringLiteral("<H2>Personalizado por tiempo</H2>")));
    EXPECT_TRUE(pagina.contains(espaciadores().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n</TABLE>\r\n")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("Fila1")));
}

// Left at the handler, the page is written and closed with what the writer
// wrote before the failing read: its title and headings, no row.
TEST_F(PersonalizadoTest, UnFalloSeInformaConSuNombreYLaPaginaGuardaLoEscrito)
{
    // The category table exists and is empty, so its read succeeds and the first failure is the
    // read of the lines, which needs the dropped CampoPersonalizado.
    sql(QStringLiteral("CREATE TABLE CategoriasPersonalizado (N TEXT)"));
    sql(QStringLiteral("DROP TABLE CampoPersonalizado"));
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    QStringList procedimientos;
    // The observer writes to a local list, so it must be removed before the test returns; a later
    // error would otherwise reach a list that no longer exists.
    ControlErrores::setObservador([&](long, const QString& p, const QString&) { procedimientos << p; });
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 10, 2, ruta));
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(procedimientos.value(0), QStringLiteral("ImprimirPersonalizadoPorTiempo"));
    EXPECT_EQ(dialogos.mensajes().size(), 1u);
    const QString pagina = leer(ruta);
    // The width is 65 because there are no categories. The body closes right after the spacers
    // with no end of table, since leaving skips the rest of the writer.
    EXPECT_TRUE(pagina.endsWith(QStringLiteral("<TH rowspan='2' width='65%'>Operación</TH>\r\n") +
                                espaciadores().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n</BODY>\r\n</HTML>\r\n")))
        << pagina.right(400).toStdString();
    EXPECT_TRUE(pagina.contains(QStringLiteral("<H2>Personalizado categórico</H2>")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("id='Fila")));
}


// Each statement of the writers answers the handler on its own: a retry
// runs it again, going on runs the next one, leaving ends the page where it
// stood. No column is the width's division by zero (step 3); a thirteenth
// has no place in the column dates (step 2), no date for its header (step 5)
// and no value read (step 7).
TEST_F(PersonalizadoTest, CadaSentenciaQueFallaResponde)
{
    sql(QStringLiteral("DELETE FROM FiltroPersonalizado WHERE IDFiltroPersonalizado = 8"));
    sql(QStringLiteral("CREATE TABLE CategoriasPersonalizado (N TEXT)"));
    sql(QStringLiteral("INSERT INTO CategoriasPersonalizado (N) VALUES ('A'), ('B')"));
    const QStringList titulo{"<H2>Personalizado por tiempo</H2>", "<TABLE width='100%'>", "<TR ID='Desde'>"};
    const QStringList tres{"<TH rowspan='2' width='10%'>Filtro</TH>", "<TH rowspan='2' width='10%'>Variable</TH>",
                           "<TH rowspan='2' width='10%'>Operación</TH>"};
    const QStringList titulo2{"<H2>Personalizado categórico</H2>", "<TABLE width='100%'>",
                              "<TR ID='Desde' Tipo='Categorico'>"};
    const auto tresDe = [](const QString& ancho) {
        QStringList l;
        for (const char* n : {"Filtro", "Variable", "Operación"})
            l << QStringLiteral("<TH rowspan='2' width='%1%'>%2</TH>").arg(ancho, QString::fromUtf8(n));
        return l;
    };
    // Builds the headings of the periods or categories with a given width. The texts are taken as
    // they are, so a name that needs escaping would have to be passed already escaped.
    const auto cabeceras = [](const QString& ancho, const QStringList& textos) {
        QStringList l;
        for (const QString& t : textos)
            l << QStringLiteral("<TH rowspan='2' width='%1%'>%2</TH>").arg(ancho, t);
        return l;
    };
    // The one line, filter 7, with `n` value cells.
    const auto fila = [](int n, const QString& elemento = QStringLiteral("SUBRPT")) {
        QStringList l{"<TR class='Normal' id='Fila1' idfiltro='7' onmouseover=\"style.cursor='hand'; "
                      "style.color='brown'\" onmouseout=\"style.color='black'\">",
                      "<TD>Ovejas &lt;&amp;&gt;</TD>", "<TD>Peso</TD>", "<TD>Promedio</TD>"};
        // Column 4 has its 99 here, and value() gives an empty text from the fifth on, so a row of
        // twelve cells ends in eight empty ones.
        const QStringList valores{"12", "0", "0.5", "99"};
        for (int c = 1; c <= n; ++c)
            l << QStringLiteral("<TD idmes='%1'><%2>%3</%2></TD>").arg(c + 2).arg(elemento, valores.value(c - 1));
        return l << QStringLiteral("</TR>");
    };
    QStringList trece;  // the end dates of columns 1 to 12 of 13 months to March 2024
    // Counts back from 12 months to 1, that is from mar-31-2023 to feb-29-2024. March 2024 would
    // be column 13 and gets no heading.
    for (int k = 12; k >= 1; --k)
        trece << FormatoInforme::FechaMesDia(ParametrosInforme::MoverFecha(D(2024, 3, 31), QStringLiteral("m"), -k));
    const QString ancho13 = QStringLiteral("5.38461538461539");
    const QStringList tabla{"</TABLE>"};

    // The expected body shows where each answer leaves the writer. Without columns, leaving at
    // step 3 keeps the title but not the fixed headings. With thirteen columns the four failures
    // are two dates, one heading and one value, and the row still closes after twelve cells. The
    // categories are read at step 1, before the title, so leaving there gives an empty body.
    const struct {
        const char* nombre;
        int subtipo, columnas;
        const char* rechazada;  // a table whose read fails once
        QList<int> respuestas;
        QStringList registro;   // number/step of each failure the handler logged
        QStringList cuerpo;
    } casos[] = {
        {"sin columnas, Ignorar", 1, 0, nullptr, {Dialogos::vbIgnore}, {"11/3"},
         titulo + tres + espaciadores() + fila(0) + tabla},
        {"sin columnas, Reintentar y Anular", 1, 0, nullptr, {Dialogos::vbRetry, Dialogos::vbAbort}, {"11/3", "11/3"},
         titulo},
        {"trece columnas, Ignorar", 1, 13, nullptr,
         {Dialogos::vbIgnore, Dialogos::vbIgnore, Dialogos::vbIgnore, Dialogos::vbIgnore},
         {"9/2", "9/2", "9/5", "3265/7"}, titulo + tres + cabeceras(ancho13, trece) + espaciadores() + fila(12) + tabla},
        {"trece columnas, Anular", 1, 13, nullptr, {Dialogos::vbAbort}, {"9/2"}, titulo},
        {"filas rechazadas, Reintentar", 1, 3, "TotalesOperaciones", {Dialogos::vbRetry}, {"3000/7"},
         titulo + tres + cabeceras(QStringLiteral("23.3333333333333"), {"ene-31-2024", "feb-29-2024", "mar-31-2024"}) +
             espaciadores() + fila(3) + tabla},
        {"filas rechazadas, Ignorar", 1, 3, "TotalesOperaciones", {Dialogos::vbIgnore}, {"3000/7"},
         titulo + tres + cabeceras(QStringLiteral("23.3333333333333"), {"ene-31-2024", "feb-29-2024", "mar-31-2024"}) +
             espaciadores() + tabla},
        {"categorías rechazadas, Reintentar", 2, 3, "CategoriasPersonalizado", {Dialogos::vbRetry}, {"3000/1"},
         titulo2 + tresDe(QStringLiteral("21.6666666666667")) + cabeceras(QStringLiteral("21.6666666666667"), {"A", "B"}) +
             espaciadores() + fila(2, QStringLiteral("SUBRPTCAT")) + tabla},
        {"categorías rechazadas, Ignorar", 2, 3, "CategoriasPersonalizado", {Dialogos::vbIgnore}, {"3000/1"},
         titulo2 + tresDe(QStringLiteral("65")) + espaciadores() + fila(0, QStringLiteral("SUBRPTCAT")) + tabla},
        {"categorías rechazadas, Anular", 2, 3, "CategoriasPersonalizado", {Dialogos::vbAbort}, {"3000/1"}, {}},
    };
    for (const auto& caso : casos) {
        // The log is emptied for each case, because the query below compares all the entries of
        // this procedure with the case's own list.
        sql(QStringLiteral("DELETE FROM RegistroErrores"));
        periodo(D(2024, 3, 31), caso.columnas);
        // Cleared so that end dates left by the case before cannot pass for dates set by this run.
        estado().FechasHasta = {};
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        {
            Dialogos::ScriptedDialogService dialogos;
            Dialogos::ServicioInstalado instalado(&dialogos);
            for (int r : caso.respuestas)
                dialogos.encolarRespuesta(r);
            std::optional<fincaprueba::LecturaRechazada> rechazo;
            if (caso.rechazada)
                rechazo.emplace(*finca->conexion(), QString::fromUtf8(caso.rechazada));
            EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 10, caso.subtipo, ruta)) << caso.nombre;
            EXPECT_TRUE(dialogos.colasVacias()) << caso.nombre;
            // One message for each queued answer, together with the empty queue, shows that every
            // failure asked exactly once.
            EXPECT_EQ(dialogos.mensajes().size(), size_t(caso.respuestas.size())) << caso.nombre;
        }
        QStringList registro;
        // The order of rowid is the order in which the failures were logged, so the joined text
        // also checks their sequence.
        db::Statement st = finca->conexion()->prepare(QStringLiteral(
            "SELECT Numero || '/' || Paso FROM RegistroErrores WHERE Procedimiento = 'ImprimirPersonalizadoPorTiempo' "
            "AND Objeto = 'basInformes' ORDER BY rowid"));
        while (st.next())
            registro << st.text(0);
        EXPECT_EQ(registro.join(u' ').toStdString(), caso.registro.join(u' ').toStdString()) << caso.nombre;
        QStringList l = leer(ruta).split(QStringLiteral("\r\n"));
        const qsizetype inicio = l.indexOf(QRegularExpression(QStringLiteral("<H2>Personalizado.*")));
        // The body runs from the report's title up to, but not including, the closing BODY tag.
        // Without a title it is an empty list, which is what leaving at the categories expects.
        const QStringList cuerpo = inicio < 0 ? QStringList() : l.mid(inicio, l.lastIndexOf(QStringLiteral("</BODY>")) - inicio);
        EXPECT_EQ(cuerpo.join(u'\n').toStdString(), caso.cuerpo.join(u'\n').toStdString()) << caso.nombre;
        // Only the thirteen-column case that was gone on from has more than one answer. The failed
        // column 13 must not disturb the others: column 12 ends in February 2024 and column 1
        // covers March 2023.
        if (caso.columnas == 13 && caso.respuestas.size() > 1) {
            EXPECT_EQ(estado().FechasHasta[12], D(2024, 2, 29)) << caso.nombre;
            EXPECT_EQ(estado().FechasHasta[1], D(2023, 3, 31)) << caso.nombre;
            EXPECT_EQ(estado().FechasDesde[1], D(2023, 3, 1)) << caso.nombre;
        }
    }
}

}  // namespace
