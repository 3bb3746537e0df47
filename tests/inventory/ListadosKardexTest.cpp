// The supplies listings, byte for byte against their stored pages, on a
// small ledger: "Sal mineral" counted twice with an entry and an exit,
// "Urea" never counted, "Cal" without rows.
#include "inventory/ListadosKardex.h"
#include "inventory/ReglasKardex.h"
#include "listings/pipeline/TotalesFilas.h"

#include "core/db/Connection.h"
#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/PaginaDorada.h"
#include "support/TrampaEscuchada.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using fincaprueba::D;

namespace {

// The golden directory reaches the test as a build macro, so its path is fixed when the binary is
// compiled.
const QString kDorados = QStringLiteral(VESKAROL_GOLDEN_DIR);

// Every test starts from the ledger that SetUp writes, so the figures expected below can be traced
// to these few rows. A row added here moves the stored pages and the hand-worked numbers of
// several tests at once.
class ListadosKardexTest : public fincaprueba::FincaTest {
protected:
    ListadosKardexTest() : FincaTest({QDateTime(QDate(2024, 5, 31), QTime(9, 0)), {}}) {}
    void SetUp() override
    {
        FincaTest::SetUp();
        // InstalarTotales is static, so what it installs outlives a test. One test below puts a
        // throwing function in its place, and installing the real one at each SetUp keeps that
        // from reaching the tests that follow.
        ListadosKardex::InstalarTotales(basListados::TotalesDeFilas);
        sal = item("Sal mineral");
        urea = item("Urea");
        item("Cal");
        // Supplier, purchase reason and accounts are stored before the movements because the
        // movements refer to them by the ids returned here.
        const qint64 agro = insertar("INSERT INTO Proveedores (Nombre) VALUES ('Agro')");
        const qint64 compra = insertar("INSERT INTO ListaMotivosCompraKardex (Descripcion) VALUES ('Compra')");
        ovejas = insertar("INSERT INTO ListaCuentasKardex (Descripcion) VALUES ('Ovejas')");
        pastos = insertar("INSERT INTO ListaCuentasKardex (Descripcion) VALUES ('Pastos')");
        // Sal mineral has two counts so the listings must choose one: 10 worth 50 in March, 8
        // worth 52 in April. From the April count, the entry of 5 worth 39 makes 13 worth 91, that
        // is 7.00 a unit; the exit of 2 worth 14 leaves 11 worth 77.
        fila("InventarioKardex", sal, "2024-03-01", 10, 50);
        fila("InventarioKardex", sal, "2024-04-01", 8, 52);
        // This entry bears the same date as the second count, which shows that an entry made on
        // the day of a count is added to it: 8 + 5 = 13.
        const qint64 e = fila("EntradasKardex", sal, "2024-04-01", 5, 39);
        // The helper fila writes just the columns that the three ledger tables share, so the
        // supplier, invoice and reason of an entry are set afterwards.
        finca->ejecutar(QStringLiteral("UPDATE EntradasKardex SET IDProveedor = ?, Factura = 'F-1', "
                                       "IDMotivoCompraKardex = ? WHERE IDEntradaKardex = ?"),
                        {agro, compra, e});
        cuenta(fila("SalidasKardex", sal, "2024-04-10", 2, 14), ovejas);
        // Urea has no count, so its balance is built from movements alone: 20 in and 5 out leave
        // 15.
        fila("EntradasKardex", urea, "2024-03-15", 20, 40);
        cuenta(fila("SalidasKardex", urea, "2024-04-05", 5, 10), pastos);
    }
    db::Connection& c() { return fincaprueba::conexion(); }
    // The id is read back with last_insert_rowid(), which answers for the latest insert on the
    // connection. No other insert may come between the two statements.
    qint64 insertar(const char* sql, const QVariantList& p = {})
    {
        finca->ejecutar(QString::fromUtf8(sql), p);
        return finca->escalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
    qint64 item(const char* nombre)
    {
        return insertar("INSERT INTO ListaElementos (Descripcion) VALUES (?)", {QString::fromUtf8(nombre)});
    }
    // A table name cannot be bound as a parameter, so it is joined into the text, while the values
    // are bound. The date travels as text exactly as given, which lets a test store days in odd or
    // impossible forms. The temporary byte array behind constData() lives until the whole call to
    // insertar has ended.
    qint64 fila(const char* tabla, qint64 id, const char* dia, double cantidad, double valor)
    {
        return insertar(QStringLiteral("INSERT INTO %1 (IDElemento, Fecha, Cantidad, Valor) VALUES (?, ?, ?, ?)")
                            .arg(QLatin1String(tabla))
                            .toUtf8()
                            .constData(),
                        {id, QString::fromLatin1(dia), cantidad, valor});
    }
    // An exit gets its account in a second step, with the id that fila returned for it.
    void cuenta(qint64 salida, qint64 idCuenta)
    {
        finca->ejecutar(QStringLiteral("UPDATE SalidasKardex SET IDListaCuentasKardex = ? WHERE IDSalidaKardex = ?"),
                        {idCuenta, salida});
    }
    static QString dorado(const char* nombre) { return kDorados + u'/' + QString::fromLatin1(nombre); }

    // The id of "Cal" is not kept; tests that give it rows look it up by its description.
    qint64 sal = 0, urea = 0, ovejas = 0, pastos = 0;
};

// All cases read the same ledger and add nothing to it, so their order does not matter. The
// balance of 15 April starts from the count of 1 April: 8 + 5 - 2 = 11.0. The balance of 1 April
// starts from the March count and still takes that day's entry: 10 + 5 = 15.0. The unfiltered
// balance of the same day does use the April count, 8 + 5, and prints 13 without a decimal.
TEST_F(ListadosKardexTest, LasPaginasCoincidenConLasGuardadas)
{
    // Each case: the fields as the dialog sets them, the page, and what the
    // farmer reads in it, worked out by hand.
    struct Caso {
        // The name finds the stored page and also labels the failures of the case.
        const char* archivo;
        // Runs before the page is made, because the listing reads its filters from these fields.
        std::function<void(ListadosKardex&)> campos;
        // The unfiltered listings are static and ignore the object they are handed; the parameter
        // is there to give every case the same signature.
        std::function<QString(ListadosKardex&)> pagina;
        // These fragments are checked apart from the stored page, so a page stored anew with a
        // wrong figure would still fail.
        QStringList contiene;
        QStringList noContiene;
    };
    // A local reference that the lambdas of the table can capture; inside this test it hides the
    // method of the same name.
    auto& c = this->c();
    // Builds a row as most of the listings write it, hiding the fixture's fila. The costing page
    // has another cell form, without the blank, so its rows are spelt out in full.
    const auto fila = [](const QStringList& celdas) {
        QString t = QStringLiteral("<TR>");
        // The blank follows the text in every cell, so an empty string stands for a cell holding
        // just "&nbsp;".
        for (const auto& x : celdas)
            t += QStringLiteral("\r\n<TD>") + x + QStringLiteral("&nbsp;</TD>");
        return t + QStringLiteral("\r\n</TR>");
    };
    // In the totals of the April exits, the quantities 5 and 2 give a sum of 7 and a mean of 3.5,
    // the values 10 and 14 a mean of $12.00, and the days 5 and 10 April a mean day of 7 April.
    // The product sheet from 5 April opens at 8 + 5 = 13, and the exit of 2 brings it to 11.
    const Caso casos[] = {
        {"kardex-saldos-0415.htm", [](ListadosKardex&) {},
         [&](ListadosKardex& l) { return l.ListadoSaldos(c, D("2024-04-15")); },
         {fila({"Cal", "", "", "", "", ""}), fila({"Sal mineral", "01-abr-2024", "8", "5", "2", "11.0"}),
          fila({"Urea", "", "", "20", "5", "15.0"})},
         {}},
        {"kardex-saldos-0401.htm", [](ListadosKardex&) {},
         [&](ListadosKardex& l) { return l.ListadoSaldos(c, D("2024-04-01")); },
         {fila({"Sal mineral", "01-mar-2024", "10", "5", "", "15.0"})},
         {}},
        {"kardex-saldos-sin-filtro-0401.htm", [](ListadosKardex&) {},
         [&](ListadosKardex&) { return ListadosKardex::ListadoSaldosSinFiltro(c, D("2024-04-01")); },
         {fila({"Sal mineral", "01-abr-2024", "8", "5", "", "13"})},
         {QStringLiteral("Utils.js")}},
        {"kardex-sin-filtro-entradas-minuscula.htm", [](ListadosKardex&) {},
         [&](ListadosKardex&) {
             // The lowercase kind yields the page of exits, with its heading and its Motivo
             // column. The two exits fall on the first and last day asked for, so both ends of the
             // period are included.
             return ListadosKardex::ListadoMovimientosSinFiltro(c, QStringLiteral("entradas"), D("2024-04-05"),
                                                                D("2024-04-10"));
         },
         {QStringLiteral("<H2>Salidas</H2>"), QStringLiteral("<TH >Motivo</TH>"),
          fila({"05-abr-2024", "Urea", "", "5"}), fila({"10-abr-2024", "Sal mineral", "", "2"})},
         {QStringLiteral("Utils.js"), QStringLiteral("Totales")}},
        {"kardex-saldos-excluir.htm", [](ListadosKardex& l) { l.bExcluirNulos = true; },
         [&](ListadosKardex& l) { return l.ListadoSaldos(c, D("2024-04-15")); },
         {QStringLiteral("Sal mineral"), QStringLiteral("Urea")},
         {QStringLiteral("<TD>Cal")}},
        {"kardex-movimientos-abril.htm", [](ListadosKardex&) {},
         [&](ListadosKardex& l) { return l.ListadoSaldosPeriodo(c, D("2024-04-01"), D("2024-04-30")); },
         {fila({"Cal", "", "", "", "0"}), fila({"Sal mineral", "8", "5", "2", "11"}),
          fila({"Urea", "", "20", "5", "15"}), QStringLiteral("<BR>\r\n<BR>\r\n<TABLE")},
         {}},
        {"kardex-movimientos-pastos.htm",
         [&](ListadosKardex& l) {
             // The account filter acts on the exits column and not on the balance. The exit of Sal
             // mineral belongs to Ovejas, so its cell is empty here, yet the balance still takes
             // it off: 8 + 5 - 2 = 11.
             l.sIdCuentasKardex = {pastos};
             // With accounts chosen, sFacturas carries their names for the heading; the filtering
             // goes by the ids.
             l.sFacturas = {QStringLiteral("Pastos")};
         },
         [&](ListadosKardex& l) { return l.ListadoSaldosPeriodo(c, D("2024-04-01"), D("2024-04-30")); },
         {fila({"Sal mineral", "8", "5", "", "11"}), fila({"Urea", "", "20", "5", "15"}),
          QStringLiteral("<H3>Cuentas de kardex: Pastos</H3><BR>")},
         {}},
        {"kardex-salidas-abril.htm", [](ListadosKardex&) {},
         [&](ListadosKardex& l) { return l.ListadoKardex(c, QStringLiteral("Salidas"), D("2024-04-01"), D("2024-04-30")); },
         {fila({"2024-04-05", "Urea", "", "5", "10.0", "Pastos", "", ""}) + QStringLiteral("\r\n<TR>\r\n<TD>2024-04-10"),
          fila({"2024-04-10", "Sal mineral", "", "2", "14.0", "Ovejas", "", ""}),
          // Cantidad by the farmer's listings' rules: count, sum, mean, max, min, median, distinct.
          QStringLiteral("<TH  width='6%'>No.Datos</TH>\r\n<TD><NOBR>2</NOBR></TD>\r\n<TD><NOBR>2</NOBR></TD>\r\n"
                         "<TD><NOBR>0</NOBR></TD>\r\n<TD><NOBR>2</NOBR></TD>"),
          // The mean of a quantity is a quantity, never an amount.
          QStringLiteral("<TH  width='6%'>Promedio</TH>\r\n<TD><NOBR>7/abr/2024</NOBR></TD>\r\n<TD><NOBR>&nbsp;</NOBR></TD>"
                         "\r\n<TD><NOBR>&nbsp;</NOBR></TD>\r\n<TD><NOBR>3.5</NOBR></TD>\r\n<TD><NOBR>$12.00</NOBR></TD>"),
          QStringLiteral("<TH  width='6%'>Sumatoria</TH>\r\n<TD><NOBR>&nbsp;</NOBR></TD>\r\n<TD><NOBR>&nbsp;</NOBR></TD>"
                         "\r\n<TD><NOBR>&nbsp;</NOBR></TD>\r\n<TD><NOBR>7</NOBR></TD>")},
         {QStringLiteral("Cuentas de kardex")}},
        {"kardex-salidas-ovejas.htm",
         [&](ListadosKardex& l) {
             // In the listing of exits the same filter drops whole rows: the exit of Urea belongs
             // to Pastos and disappears.
             l.sIdCuentasKardex = {ovejas};
             // Here the field again holds account names for the heading. In the entries case that
             // follows it holds invoice numbers and does filter, and "F'2" shows that an
             // apostrophe in an invoice does not break the query.
             l.sFacturas = {QStringLiteral("Ovejas")};
         },
         [&](ListadosKardex& l) { return l.ListadoKardex(c, QStringLiteral("Salidas"), D("2024-04-01"), D("2024-04-30")); },
         {QStringLiteral("<H2>Cuentas de kardex: Ovejas</H2><BR>"), QStringLiteral("Sal mineral")},
         {QStringLiteral("<TD>Urea")}},
        {"kardex-entradas-f1.htm", [](ListadosKardex& l) { l.sFacturas = {QStringLiteral("F-1"), QStringLiteral("F'2")}; },
         [&](ListadosKardex& l) { return l.ListadoKardex(c, QStringLiteral("Entradas"), D("2024-03-01"), D("2024-04-30")); },
         {fila({"2024-04-01", "Sal mineral", "Agro", "F-1", "Compra", "5", "39", ""})},
         {QStringLiteral("<TD>Urea"), QStringLiteral("Cuentas de kardex")}},
        {"kardex-costeo-abril.htm", [](ListadosKardex&) {},
         [&](ListadosKardex& l) { return l.ListadoSaldosContabilidad(c, D("2024-04-01"), D("2024-04-30")); },
         {QStringLiteral("<TR><TD>Sal mineral</TD>\r\n<TD>8.00</TD>\r\n<TD>$52.00</TD>\r\n<TD>5.00</TD>\r\n<TD>$39.00</TD>\r\n"
                         "<TD>13.00</TD>\r\n<TD>$91.00</TD>\r\n<TD>$7.00</TD>\r\n<TD>2.00</TD>\r\n<TD>$14.00</TD>\r\n"
                         "<TD>11.00</TD>\r\n<TD>$77.00</TD>\r\n</TR>"),
          // Urea has no count by the first of April: it opens at zero, not
          // at what entered before, and counts its movements from the start.
          QStringLiteral("<TR><TD>Urea</TD>\r\n<TD>0.00</TD>\r\n<TD>$0.00</TD>\r\n<TD>0.00</TD>\r\n<TD>$0.00</TD>\r\n"
                         "<TD>0.00</TD>\r\n<TD>$0.00</TD>\r\n<TD>$0.00</TD>\r\n<TD>5.00</TD>\r\n<TD>$10.00</TD>\r\n"
                         "<TD>-5.00</TD>\r\n"),
          QStringLiteral("<TR><TD>Cal</TD>\r\n<TD>0.00</TD>\r\n<TD>$0.00</TD>"),
          // Three items, each figure a datum, a 0 as much as any other.
          QStringLiteral("<TH  width='6%'>No.Datos</TH>\r\n") + QStringLiteral("<TD><NOBR>3</NOBR></TD>\r\n").repeated(12)},
         {}},
        {"kardex-ficha-sal.htm", [&](ListadosKardex& l) { l.sIdElementos = {sal}; },
         [&](ListadosKardex& l) { return l.ListadoFichaProducto(c, D("2024-04-05"), D("2024-04-30")); },
         {fila({"Saldo Anterior", "", "13", "13"}), fila({"Salida", "10/04/2024", "2", "11"}),
          QStringLiteral("<H2>Producto: Sal mineral</H2><BR>")},
         {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.archivo);
        // A new listing for each case, so the filters set by one do not carry over to the next.
        ListadosKardex l;
        caso.campos(l);
        const QString pagina = caso.pagina(l);
        // An expectation and not an assertion, so the fragments are still checked when the stored
        // page differs and the report tells which figure moved.
        EXPECT_TRUE(paginadorada::Comparar(dorado(caso.archivo), pagina));
        for (const auto& t : caso.contiene)
            EXPECT_TRUE(pagina.contains(t)) << t.toStdString();
        for (const auto& t : caso.noContiene)
            EXPECT_FALSE(pagina.contains(t)) << t.toStdString();
        // The charset comes first in the page because descriptions may hold accented letters and
        // the pages are written as UTF-8.
        EXPECT_TRUE(pagina.startsWith(QStringLiteral("<HTML><HEAD><meta charset='utf-8'>")));
    }
}

TEST_F(ListadosKardexTest, LaFichaSigueLosConteosDelDiaYLasEntradas)
{
    // Counted 40 before the period with an entry of 10 and an exit of 5:
    // 45; in the period a count of 30 and another of 5 the same day are
    // its stock, 35, and an entry of 10 that day brings it to 45. An entry
    // on the start date is a movement, not part of the opening.
    const qint64 cal = finca->escalar(QStringLiteral("SELECT IDElemento FROM ListaElementos WHERE Descripcion = 'Cal'"))
                           .toLongLong();
    // These three rows make the opening: 40 counted, 10 entered the same day and 5 taken out on
    // the 3rd, that is 45.
    fila("InventarioKardex", cal, "2024-05-01", 40, 0);
    fila("EntradasKardex", cal, "2024-05-01", 10, 0);
    fila("SalidasKardex", cal, "2024-05-03", 5, 0);
    // The entry is stored before the counts of its day, yet the page must show it after them, so
    // the order of the rows cannot come from the order of insertion.
    fila("EntradasKardex", cal, "2024-05-10", 10, 0);
    // The first count of the day replaces the running 45 with 30 and does not add to it.
    fila("InventarioKardex", cal, "2024-05-10", 30, 0);
    // The second count of the same day adds to the first: 30 + 5 = 35. The entry then makes 45
    // again.
    fila("InventarioKardex", cal, "2024-05-10", 5, 0);
    ListadosKardex l;
    l.sIdElementos = {cal};
    const QString p = l.ListadoFichaProducto(c(), D("2024-05-10"), D("2024-05-31"));
    // Each fragment ends in the running balance, so a wrong step in the sum shows in the row where
    // it happens.
    const QStringList saldos = {QStringLiteral("Saldo Anterior&nbsp;</TD>\r\n<TD>&nbsp;</TD>\r\n<TD>45&nbsp;</TD>\r\n<TD>45"),
                                QStringLiteral("<TD>30&nbsp;</TD>\r\n<TD>30&nbsp;"), QStringLiteral("<TD>5&nbsp;</TD>\r\n<TD>35&nbsp;"),
                                QStringLiteral("Entrada&nbsp;</TD>\r\n<TD>10/05/2024&nbsp;</TD>\r\n<TD>10&nbsp;</TD>\r\n<TD>45")};
    qsizetype desde = 0;
    for (const auto& s : saldos) {
        // Searching on from the previous match checks the order as well as the presence. A
        // fragment not found gives -1 and fails; the next search would then start at the last
        // character, so just the first failure reported is meaningful.
        const qsizetype en = p.indexOf(s, desde);
        EXPECT_GE(en, desde) << s.toStdString();
        desde = en;
    }
}

TEST_F(ListadosKardexTest, LosDatosSeEscapanYLaPaginaSeEscribeEntera)
{
    finca->ejecutar(QStringLiteral("UPDATE ListaElementos SET Descripcion = 'Cal <viva> & más' WHERE Descripcion = 'Cal'"));
    ListadosKardex l;
    QString error;
    // The balance page uses the second date: the file is compared below with ListadoSaldos for 15
    // April.
    ASSERT_TRUE(l.Escribir(c(), ListadosKardex::Saldos, D("2024-04-01"), D("2024-04-15"), &error)) << error.toStdString();
    // Opened without text mode, so the "\r\n" line ends are compared as they were written.
    QFile f(ListadosKardex::Ruta(ListadosKardex::Saldos));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString escrita = QString::fromUtf8(f.readAll());
    EXPECT_EQ(escrita, l.ListadoSaldos(c(), D("2024-04-15")));
    EXPECT_TRUE(escrita.contains(QStringLiteral("Cal &lt;viva&gt; &amp; más")));
    // The kardex window's balance page is the entries and exits windows'.
    ASSERT_TRUE(ListadosKardex::EscribirSaldosSinFiltro(c(), D("2024-04-01"), &error));
    // Both balance pages go to the same path, so the file is closed and opened again to read what
    // the latest write left.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), ListadosKardex::ListadoSaldosSinFiltro(c(), D("2024-04-01")));
    // Puts the filtered balance back on disk, since the last check expects that text to survive a
    // write that fails.
    ASSERT_TRUE(l.Escribir(c(), ListadosKardex::Saldos, D("2024-04-01"), D("2024-04-15"), &error));
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The movements of kinds 4 and the costing share one page file.
    EXPECT_EQ(ListadosKardex::Ruta(ListadosKardex::Movimientos), ListadosKardex::Ruta(ListadosKardex::Costeo));
    // An unreadable ledger leaves the old page.
    finca->ejecutar(QStringLiteral("ALTER TABLE TempInventarioKardex RENAME TO TempInventarioKardexFuera"));
    // With the table renamed the listing cannot be read, so the write must answer false, fill the
    // error and leave the file untouched.
    EXPECT_FALSE(l.Escribir(c(), ListadosKardex::Saldos, D("2024-04-01"), D("2024-04-16"), &error));
    EXPECT_FALSE(error.isEmpty());
    f.seek(0);
    EXPECT_EQ(QString::fromUtf8(f.readAll()), escrita);
}

// Totals that cannot be assembled are the listing's step 17 for the
// handler: going on writes the page without them, leaving writes none.
TEST_F(ListadosKardexTest, UnosTotalesQueFallanSonElPasoDiecisieteDelListado)
{
    // Stands in for the real totals with one that throws, until the next SetUp installs the real
    // one again.
    ListadosKardex::InstalarTotales([](db::Connection&, const QStringList&, const QList<QStringList>&) -> QString {
        throw db::Error(3078, QStringLiteral("No se encuentra la tabla Totales."));
    });
    // Reads the newest row of the error log as procedure, object and step joined by bars, so one
    // comparison covers all three.
    const auto ultimo = [this] {
        return c().scalar(QStringLiteral("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores "
                                         "ORDER BY rowid DESC LIMIT 1"))
            .toString();
    };
    // Entries and exits are logged under the same procedure because one method writes both; the
    // costing has its own.
    const struct {
        ListadosKardex::Tipo tipo;
        const char* esperado;
    } casos[] = {{ListadosKardex::Salidas, "ListadoKardex|frmKardexInventario|17"},
                 {ListadosKardex::Entradas, "ListadoKardex|frmKardexInventario|17"},
                 {ListadosKardex::Costeo, "ListadoSaldosContabilidad|frmKardexInventario|17"}};
    ListadosKardex l;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.esperado);
        // Without a page from an earlier round, the file's presence afterwards speaks of this
        // write alone.
        QFile::remove(ListadosKardex::Ruta(caso.tipo));
        {
            // The answer is to abort. The inner block ends this trap before the one that answers
            // ignore is set up.
            TrampaEscuchada trampa({Dialogos::vbAbort});
            EXPECT_FALSE(l.Escribir(c(), caso.tipo, D("2024-04-01"), D("2024-04-30")));
            // One failure asks once; a second question would mean that the error was handled twice
            // on its way out.
            EXPECT_EQ(trampa.atrapados.size(), 1);
        }
        EXPECT_EQ(ultimo(), QString::fromLatin1(caso.esperado));
        // The page reaches the disk after the totals are assembled, so aborting there leaves no
        // file at all.
        EXPECT_FALSE(QFile::exists(ListadosKardex::Ruta(caso.tipo)));
        // The same failure answered with ignore: the write goes on and reports success.
        TrampaEscuchada trampa({Dialogos::vbIgnore});
        EXPECT_TRUE(l.Escribir(c(), caso.tipo, D("2024-04-01"), D("2024-04-30")));
        EXPECT_TRUE(QFile::exists(ListadosKardex::Ruta(caso.tipo)));
    }
}

// The fill itself refused as it saves the totals: it tells the handler
// under its own name and, whatever the answer, each supplies listing goes
// on to its page, its rows listed and its totals table without rows.
TEST_F(ListadosKardexTest, UnaSumaQueNoSeGuardaDejaLaPaginaConSusFilas)
{
    const ListadosKardex::Tipo tipos[] = {ListadosKardex::Entradas, ListadosKardex::Salidas, ListadosKardex::Costeo};
    ListadosKardex l;
    // Both answers are tried for each kind because the outcome must not depend on them.
    for (const ListadosKardex::Tipo tipo : tipos)
    for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
        SCOPED_TRACE(std::to_string(int(tipo)) + ' ' + std::to_string(respuesta));
        QFile::remove(ListadosKardex::Ruta(tipo));
        TrampaEscuchada trampa({respuesta});
        {
            // The rejection lasts for this block, so it covers the write and is lifted before the
            // tables are counted.
            fincaprueba::InsercionRechazada rechazo(c(), QStringLiteral("Totales"));
            EXPECT_TRUE(l.Escribir(c(), tipo, D("2024-04-01"), D("2024-04-30")));
            // Exactly one report is expected, from the routine that fills the totals and not from
            // the listing that called it.
            EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basListados.LlenarTotales")});
        }
        // Personalizado has rows and Totales none, which places the failure at saving the totals,
        // after the listing's rows were stored.
        EXPECT_GT(finca->contar("Personalizado"), 0);
        EXPECT_EQ(finca->contar("Totales"), 0);
        QFile f(ListadosKardex::Ruta(tipo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString pagina = QString::fromUtf8(f.readAll());
        // A row, the totals heading and the closing tag together show that the page was written
        // through to its end.
        EXPECT_TRUE(pagina.contains(QStringLiteral("Sal mineral")));
        EXPECT_TRUE(pagina.contains(QStringLiteral("<H2>Totales</H2>")));
        EXPECT_TRUE(pagina.contains(QStringLiteral("</HTML>")));
    }
}

// The ledger's cells: each character the page escapes, alone in its cell
// (a cell without one is written as it stands), and the apostrophe, which
// it leaves.
TEST_F(ListadosKardexTest, LasCeldasDelLibroSeEscapanCaracterPorCaracter)
{
    // Each pair holds the stored invoice and the text its cell must show. The last two need no
    // escaping and must come out unchanged.
    const std::pair<const char*, const char*> facturas[] = {
        {"F\"1", "F&quot;1"}, {"F<2", "F&lt;2"}, {"F>3", "F&gt;3"}, {"F&4", "F&amp;4"}, {"F'5", "F'5"}, {"F-6", "F-6"}};
    // The entry is inserted while the arguments of the update are evaluated, so the row exists
    // before its invoice is set. Each invoice has its own entry, all within April.
    for (const auto& [factura, celda] : facturas)
        finca->ejecutar(QStringLiteral("UPDATE EntradasKardex SET Factura = ? WHERE IDEntradaKardex = ?"),
                        {QString::fromUtf8(factura), fila("EntradasKardex", urea, "2024-04-20", 1, 2)});
    const QString pagina = ListadosKardex().ListadoKardex(c(), QStringLiteral("Entradas"), D("2024-04-01"), D("2024-04-30"));
    for (const auto& [factura, celda] : facturas)
        EXPECT_TRUE(pagina.contains(QStringLiteral("\r\n<TD>%1&nbsp;</TD>").arg(QString::fromUtf8(celda)))) << factura;
}

TEST_F(ListadosKardexTest, UnaSalidaSinValorTomaElCostoMedioDeSusEntradas)
{
    // Entries of 10 worth 50 and 10 worth 70 in the last six months: 6.00 a
    // unit, 12.0 for 2; one without entries in the window stays empty; a
    // stored value shows with one or two decimals. Nothing listed: the
    // paragraph and a totals table without rows.
    parametro(QStringLiteral("PeriodoCostoPromedio"), QStringLiteral("6"));
    const qint64 cal = finca->escalar(QStringLiteral("SELECT IDElemento FROM ListaElementos WHERE Descripcion = 'Cal'"))
                           .toLongLong();
    // The window is counted back from the day of the exit: 20 May less six months is 20 November,
    // so this entry is just inside. Both entries give (50 + 70) / (10 + 10) = 6.00 a unit.
    fila("EntradasKardex", cal, "2023-11-20", 10, 50);
    fila("EntradasKardex", cal, "2024-05-20", 10, 70);
    // Were this entry taken in, the mean would be 1120 / 120 and the exit of 2 would show 18.67
    // instead of 12.0.
    fila("EntradasKardex", cal, "2023-11-19", 100, 1000);  // a day before the window
    // A stored value of 0 counts as no value, which is what makes the listing work out the cost.
    fila("SalidasKardex", cal, "2024-05-20", 2, 0);
    fila("SalidasKardex", urea, "2024-05-21", 1, 0);
    // The fixture's entry of 15 March falls inside the window and would price this exit at 2.0, so
    // it is removed to leave Urea without a cost.
    finca->ejecutar(QStringLiteral("DELETE FROM EntradasKardex WHERE IDElemento = ?"), {urea});
    // A value above zero is shown as stored and never replaced by the mean: 15.456 is rounded to
    // 15.46 and 12 becomes 12.0.
    fila("SalidasKardex", sal, "2024-05-22", 1, 15.456);
    fila("SalidasKardex", sal, "2024-05-23", 1, 12);
    ListadosKardex l;
    const QString p = l.ListadoKardex(c(), QStringLiteral("Salidas"), D("2024-05-01"), D("2024-05-31"));
    EXPECT_TRUE(p.contains(QStringLiteral("<TD>Cal&nbsp;</TD>\r\n<TD>&nbsp;</TD>\r\n<TD>2&nbsp;</TD>\r\n<TD>12.0&nbsp;")));
    EXPECT_TRUE(p.contains(QStringLiteral("<TD>Urea&nbsp;</TD>\r\n<TD>&nbsp;</TD>\r\n<TD>1&nbsp;</TD>\r\n<TD>&nbsp;</TD>")));
    EXPECT_TRUE(p.contains(QStringLiteral("<TD>15.46&nbsp;")));
    EXPECT_TRUE(p.contains(QStringLiteral("<TD>12.0&nbsp;")));
    // The period is read afresh at each listing: a row changed in the file
    // (a download) counts at once. One month keeps only the entry worth 70.
    finca->ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = '1' WHERE Nombre = 'PeriodoCostoPromedio'"));
    // One month back from 20 May is 20 April, so the mean is 70 / 10 = 7.00 and the exit of 2
    // shows 14.0. The same listing object is used, which shows that it does not hold on to the old
    // period.
    EXPECT_TRUE(l.ListadoKardex(c(), QStringLiteral("Salidas"), D("2024-05-01"), D("2024-05-31"))
                    .contains(QStringLiteral("<TD>Cal&nbsp;</TD>\r\n<TD>&nbsp;</TD>\r\n<TD>2&nbsp;</TD>\r\n<TD>14.0&nbsp;")));
    const QString nada = l.ListadoKardex(c(), QStringLiteral("Salidas"), D("2025-01-01"), D("2025-01-31"));
    EXPECT_TRUE(nada.contains(QStringLiteral("<P><B>No hay movimientos en el kardex registrados para el período</B></P>\r\n"
                                             "<H2>Totales</H2>")));
    EXPECT_FALSE(nada.contains(QStringLiteral("No.Datos")));
    EXPECT_TRUE(nada.endsWith(QStringLiteral("</THEAD>\r\n</BODY>\r\n</HTML>\r\n")));
}

TEST_F(ListadosKardexTest, ElCosteoValeLoDisponibleAlPromedio)
{
    // Opening 0, entries of 3 worth 10.00: 3.33 a unit; an exit of 1 at
    // 3.33 leaves 2 worth 6.67. No item listed: the no-costing line and a
    // totals table without rows.
    finca->ejecutar(QStringLiteral("DELETE FROM InventarioKardex"));
    // The ledger is emptied because the fixture's count and April movements would otherwise give
    // June an opening stock.
    finca->ejecutar(QStringLiteral("DELETE FROM EntradasKardex"));
    finca->ejecutar(QStringLiteral("DELETE FROM SalidasKardex"));
    fila("EntradasKardex", sal, "2024-06-03", 3, 10);
    // The 2 that remain must be worth $6.67, which is 10.00 less 3.33. Twice the printed 3.33
    // would be 6.66, so the rounded unit cost is not what values them.
    fila("SalidasKardex", sal, "2024-06-04", 1, 3.33);
    ListadosKardex l;
    l.sIdElementos = {sal};
    const QString p = l.ListadoSaldosContabilidad(c(), D("2024-06-01"), D("2024-06-30"));
    // Quantities in the number format, with their two decimals.
    EXPECT_TRUE(p.contains(QStringLiteral("<TD>3.00</TD>\r\n<TD>$10.00</TD>\r\n<TD>$3.33</TD>\r\n<TD>1.00</TD>\r\n<TD>$3.33</TD>"
                                          "\r\n<TD>2.00</TD>\r\n<TD>$6.67</TD>")))
        << p.toStdString();
    // An id that the fixture does not create, so the filter matches no item.
    l.sIdElementos = {9999};
    const QString nada = l.ListadoSaldosContabilidad(c(), D("2024-06-01"), D("2024-06-30"));
    EXPECT_TRUE(nada.contains(QStringLiteral("<P><B>No hay costeos en el kardex registrados para el período</B></P>")));
    EXPECT_FALSE(nada.contains(QStringLiteral("No.Datos")));
    EXPECT_TRUE(nada.endsWith(QStringLiteral("</THEAD>\r\n</BODY>\r\n</HTML>\r\n")));
}

// The day column as the ledger's rule reads each stored form: a plain
// yyyy-MM-dd is written back as its own text, anything else through the
// typed reading, the same day either way.
TEST_F(ListadosKardexTest, ElDiaDeCadaMovimientoEsElDeLaReglaDelKardex)
{
    // Besides plain days, the list has years either side of 1000, a 29 February that exists and
    // one that does not, a month 13, a day 0, other separators, a one-digit month and days with a
    // time.
    const char* guardados[] = {"2024-04-02", "0999-12-31", "1000-01-01", "2024-02-29", "2023-02-29", "2024-13-01",
                               "2024-04-00", "2024/04/03", "2024-4-03", "2024-04-03 10:30:00", "2024-04-03T10:30"};
    ListadosKardex l;
    for (const char* guardado : guardados) {
        // Leaves a single entry in the table, so the first row of the page is certain to be the
        // one under test.
        finca->ejecutar(QStringLiteral("DELETE FROM EntradasKardex"));
        fila("EntradasKardex", sal, guardado, 1, 1);
        // The date is read back from the table, so the rule gets the value as the database returns
        // it and not the literal that was written.
        const QVariant leido = finca->escalar(QStringLiteral("SELECT Fecha FROM EntradasKardex"));
        const auto dia = ReglasKardex::Dia(ReglasKardex::TextoFecha(leido));
        // The expected text comes from the ledger's own rule, which holds the listing to it for
        // every form. A text that the rule cannot read as a day must give an empty cell.
        const QString esperado = dia ? dia->toString(Qt::ISODate) : QString();
        for (const char* tipo : {"Entradas", "Salidas"}) {
            // The exits are emptied for the same reason, since the fixture stores two of them.
            if (QByteArray(tipo) == "Salidas") {
                finca->ejecutar(QStringLiteral("DELETE FROM SalidasKardex"));
                fila("SalidasKardex", sal, guardado, 1, 0);
            }
            // The period is wide enough to take in the year 0999 as well as the days of 2024.
            const QString p = l.ListadoKardex(c(), QString::fromLatin1(tipo), D("0900-01-01"), D("9998-12-31"));
            // Starting the fragment at <TBODY> ties it to the first cell of the first row, so the
            // day cannot match elsewhere in the page.
            EXPECT_TRUE(p.contains(QStringLiteral("<TBODY>\r\n<TR>\r\n<TD>") + esperado + QStringLiteral("&nbsp;</TD>")))
                << tipo << " " << guardado << " -> " << esperado.toStdString();
        }
    }
}

// One decimal is always shown and a second one when it is needed: 10 gives 10.0 and 15.456 gives
// 15.46. A small negative such as -0.001 rounds to zero and must lose its sign.
TEST(ListadosKardexFormato, UnoODosDecimales)
{
    const struct {
        double v;
        const char* t;
    } casos[] = {{10, "10.0"}, {12.5, "12.5"}, {-2, "-2.0"}, {15.456, "15.46"}, {0, "0.0"}, {-0.001, "0.0"}};
    for (const auto& k : casos)
        EXPECT_EQ(ListadosKardex::UnoODosDecimales(k.v), QString::fromLatin1(k.t)) << k.v;
}

}  // namespace
