/*
 * Checks the milk sales filter from its criteria to the finished page. ArmarTabla turns a
 * Criterios into the rows of Personalizado, Listar carries on to the totals, the HTML page and its
 * window, and Validar words what is wrong with the criteria. Most tests share a fixture with eight
 * sales dated back from today and read Personalizado by rowid, so the order of rows counts as much
 * as their content. Some refuse the inserts into one table and script the answer at the error
 * handler, to fix how far a run goes after a failure. Page writers and the window hook are
 * registered before Listar is called.
 */
#include "support/FincaPrueba.h"

#include "core/AppPaths.h"
#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "farmfile/ActualizadorFinca.h"
#include "listings/pages/MarcoListado.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/FiltroLeche.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"
#include "listings/pipeline/basListados.h"
#include "listings/population/ListadosPoblacion.h"
#include "listings/VentanasContadas.h"
#include "support/LecturaRechazada.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using basListados::FiltroLeche::Criterios;

namespace {

// Sales of two listed buyers, one of a buyer missing from the list, one
// whose other-bonus reason matches nothing, frequencies 1 to 4.
class FiltroLecheFinca : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        // The base class goes first: the inserts below need the farm it provides.
        fincaprueba::FincaTest::SetUp();
        hoy = QDate::currentDate();
        finca->ejecutar("INSERT INTO ListaCompradores (IDComprador, Descripcion) VALUES (1, 'Alfa'), (2, 'Beta')");
        finca->ejecutar("INSERT OR REPLACE INTO ListaMotivosBonificacionLeche (IDMotivoBonificacion, Descripcion) VALUES (1, 'Calidad')");
        venta(1, 1, -10, 1, 1, 5, 5);
        venta(2, 1, -20, 2, 9, 5, 3);
        venta(3, 2, -5, 3, 0, 2, 2);
        venta(4, 2, -30, 4, 0, 8, 8);
        // Buyer 3 is not in ListaCompradores, so this sale is missing from every listing although
        // its date is well inside the period.
        venta(5, 3, -3, 1, 0, 5, 5);
        // At 400 days back it lies outside the 365 days of criterios(). It turns up just where the
        // view's copy is listed without the period applied.
        venta(6, 1, -400, 1, 0, 5, 5);
        // A bonus of 2.5 sits between the whole numbers, to try strict limits and a decimal comma.
        venta(7, 2, -15, 1, 0, 2.5, 9);
        venta(8, 2, -25, 1, 0, 9, 1);
    }
    // Adds one sale dated the given number of days from today, negative for the past. The invoice
    // number derives from the id and the litres are fixed, so the tests vary just the values the
    // filter looks at.
    void venta(int id, int comprador, int dias, int frecuencia, int otros, double proteina, double grasa)
    {
        finca->ejecutar("INSERT INTO Mercado (IDMercado, IDComprador, Fecha, Numero, FrecRecoleccion, Otros, "
                        "BonifProteina, BonifGrasa, LitrosLeche) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 100)",
                        {id, comprador, hoy.addDays(dias), QStringLiteral("F%1").arg(id), frecuencia, otros, proteina, grasa});
    }
    // The widest choice: the last 365 days, buyer 0 for all of them, no bonus and no values. Tests
    // start from it and narrow one thing at a time.
    Criterios criterios() const { return {hoy.addDays(-365), hoy, 0, {}, {}, {}, {}}; }
    // The ids in the order the rows were inserted, which is the order of the listing; comparing
    // this list checks choice and order together.
    QList<int> listados()
    {
        QList<int> r;
        auto st = finca->conexion()->prepare("SELECT CAST(IDMercado AS INTEGER) FROM Personalizado ORDER BY rowid");
        while (st.next())
            r << st.value(0).toInt();
        return r;
    }
    // One cell of a sale as text. The column name is placed in the statement between double quotes
    // because names such as "Frec Recol" contain a space; the id is bound as a value.
    QString celda(int id, const char* columna)
    {
        return finca->escalar(QStringLiteral("SELECT \"%1\" FROM Personalizado WHERE CAST(IDMercado AS INTEGER) = ?")
                                  .arg(QString::fromUtf8(columna)),
                              {id})
            .toString();
    }

    QDate hoy;
};

TEST_F(FiltroLecheFinca, EligeLasVentasPorPeriodoCompradorYBonificacion)
{
    // A case changes the widest criteria through elegir and names the ids it expects, in order.
    struct Caso {
        const char* nombre;
        std::function<void(Criterios&)> elegir;
        QList<int> esperadas;
    };
    // Buyers come by name and each one's sales newest first: Alfa has 1 and 2, at 10 and 20 days
    // back, then Beta has 3, 7, 8 and 4, at 5, 15, 25 and 30. Sales 5 and 6 drop out for their
    // buyer and their date.
    const std::vector<Caso> casos = {
        {"todo el periodo, por comprador y factura mas nueva", [](Criterios&) {}, {1, 2, 3, 7, 8, 4}},
        {"un comprador", [](Criterios& k) { k.comprador = 2; }, {3, 7, 8, 4}},
        {"dos bonificaciones igual a 5", [](Criterios& k) {
             // Every chosen bonus must meet the condition. Sale 1 has 5 and 5; sale 2 has protein
             // 5 but fat 3 and is out. By the lower limit of 1 alone, sales 2, 3, 7 and 4 would
             // have come in too.
             k.bonificaciones = {"Proteina", "Grasa"};
             k.igual = "5";
             k.mayor = "1";
         }, {1}},
        {"mayor que 2, estricto", [](Criterios& k) {
             // Sale 3, with exactly 2, is left out, while sale 7 with 2.5 passes.
             k.bonificaciones = {"Proteina"};
             k.mayor = "2";
         }, {1, 2, 7, 8, 4}},
        {"menor que 2,5", [](Criterios& k) {
             // The comma is read as a decimal mark. Sale 7 has exactly 2.5 and stays out, so just
             // sale 3, with 2, remains.
             k.bonificaciones = {"Proteina"};
             k.menor = "2,5";
         }, {3}},
        {"de 2 a 8 con sus extremos", [](Criterios& k) {
             // With both limits given, the ends are included, unlike with one alone: sale 3 at 2
             // and sale 4 at 8 are in, sale 8 at 9 is out.
             k.bonificaciones = {"Proteina"};
             k.mayor = "2";
             k.menor = "8";
         }, {1, 2, 3, 7, 4}},
        {"8 y 2 en ese orden: nada", [](Criterios& k) {
             // The limits are not swapped into order: no bonus is at least 8 and at most 2 at
             // once, so the table is built but empty.
             k.bonificaciones = {"Proteina"};
             k.mayor = "8";
             k.menor = "2";
         }, {}},
        {"valores sin bonificacion elegida", [](Criterios& k) { k.igual = "5"; }, {1, 2, 3, 7, 8, 4}},
        {"un solo dia", [this](Criterios& k) { k.inicio = k.fin = hoy.addDays(-15); }, {7}},
    };
    for (const Caso& c : casos) {
        // Fresh criteria for each case, so one case's choices do not carry over to the next.
        Criterios k = criterios();
        c.elegir(k);
        ASSERT_TRUE(basListados::FiltroLeche::ArmarTabla(finca->conexion(), k)) << c.nombre;
        EXPECT_EQ(listados(), c.esperadas) << c.nombre;
    }
    // The last case left sale 7 alone in the table; it is rebuilt whole before the cells of other
    // sales are read.
    ASSERT_TRUE(basListados::FiltroLeche::ArmarTabla(finca->conexion(), criterios()));
    EXPECT_EQ(celda(1, "Frec Recol"), QStringLiteral("1 día"));
    EXPECT_EQ(celda(2, "Frec Recol"), QStringLiteral("2 días"));
    // Frequencies 1 and 2 become a text in days, but sale 4's value of 4 comes out as "0".
    EXPECT_EQ(celda(4, "Frec Recol"), QStringLiteral("0"));
    EXPECT_EQ(celda(1, "Otras Bon"), QStringLiteral("Calidad"));
    EXPECT_NE(celda(2, "Otras Bon"), QStringLiteral("Calidad"));  // no reason matches
    EXPECT_EQ(celda(3, "Cliente"), QStringLiteral("Beta"));
}

// Each row of Personalizado in its order, every cell with its type.
QStringList filasCitadas(db::Connection& c)
{
    QStringList citadas;
    // Each cell becomes its type and its quoted value, so an integer 5, a real 5.0 and a text '5'
    // all differ. A Null turns into "null:NULL"; joined without quote it would make the whole row
    // Null, as || does in SQLite.
    for (const QString& n : c.columnNames(QStringLiteral("Personalizado")))
        citadas << QStringLiteral("typeof(%1) || ':' || quote(%1)").arg(db::quoteIdentifier(n));
    QStringList r;
    auto st = c.prepare(QStringLiteral("SELECT CAST(IDMercado AS INTEGER), %1 FROM Personalizado ORDER BY rowid")
                            .arg(citadas.join(QStringLiteral(" || '|' || "))));
    // The id goes first, followed by a space, so that a caller can cut it off and tell which sale
    // the row belongs to.
    while (st.next())
        r << st.value(0).toString() + u' ' + st.value(1).toString();
    return r;
}

// Only the chosen sales are copied: the table is the copy of every sale with
// the others taken out, row for row, in order and with the cells' types.
// Same-day sales of a buyer, days stored with a time or in another form, a
// sale without day and a bonus without value are among them.
TEST_F(FiltroLecheFinca, LasElegidasSonLaCopiaEnteraSinLasDemas)
{
    // These three share buyer and day with sale 1 and are inserted with their ids out of order, so
    // a different order among equals would show up.
    venta(20, 1, -10, 2, 1, 4, 4);
    venta(12, 1, -10, 3, 0, 6, 6);
    venta(15, 1, -10, 1, 0, 3, 3);
    venta(30, 2, -12, 1, 0, 7, 7);
    venta(31, 2, -12, 1, 0, 7, 7);
    // The day now has a time behind it, after a space here and after a T in the next line.
    // Compared as plain text, such a value sorts after the bare day and would fall out of a period
    // ending that day.
    finca->ejecutar("UPDATE Mercado SET Fecha = Fecha || ' 10:30:00' WHERE IDMercado = 30");
    finca->ejecutar("UPDATE Mercado SET Fecha = Fecha || 'T08:00:00' WHERE IDMercado = 31");
    // A Null is not greater than 3, so the sale drops out of the bonus case but stays in those
    // that do not look at the bonus.
    finca->ejecutar("UPDATE Mercado SET BonifProteina = NULL WHERE IDMercado = 12");
    venta(40, 1, 0, 1, 0, 5, 5);
    // Without a date no BETWEEN holds, so sale 40 belongs to no case, although the copy of the
    // view may be compared against it.
    finca->ejecutar("UPDATE Mercado SET Fecha = NULL WHERE IDMercado = 40");
    struct Caso {
        const char* nombre;
        std::function<void(Criterios&)> elegir;
        const char* condicion;  // the same choice over Mercado
    };
    const std::vector<Caso> casos = {
        {"todo el periodo", [](Criterios&) {}, "date(Fecha) BETWEEN date(?1) AND date(?2)"},
        {"un comprador", [](Criterios& k) { k.comprador = 1; }, "date(Fecha) BETWEEN date(?1) AND date(?2) AND IDComprador = 1"},
        {"bonificacion mayor que 3", [](Criterios& k) {
             k.bonificaciones = {"Proteina"};
             k.mayor = "3";
         }, "date(Fecha) BETWEEN date(?1) AND date(?2) AND BonifProteina > 3"},
        {"el dia guardado con hora", [this](Criterios& k) { k.inicio = k.fin = hoy.addDays(-12); },
         "date(Fecha) BETWEEN date(?1) AND date(?2)"},
    };
    auto c = finca->conexion();
    for (const Caso& caso : casos) {
        Criterios k = criterios();
        caso.elegir(k);
        // Chosen straight from Mercado, so it can hold sales the view leaves out, such as sale 5.
        // That does no harm: the set is used just to pick rows out of the copy.
        QSet<qint64> elegidas;
        auto st = c->prepare(QStringLiteral("SELECT IDMercado FROM Mercado WHERE %1").arg(QString::fromUtf8(caso.condicion)));
        // Every condition uses ?1 and ?2 for the first and last day, so one binding serves all the
        // cases.
        st.bindAll({k.inicio, k.fin});
        while (st.next())
            elegidas.insert(st.value(0).toLongLong());
        // Fills Personalizado with the whole view. Its rows must be read before ArmarTabla runs
        // below, as that rebuilds the same table.
        ASSERT_TRUE(basListados::GeneraTabla(c, QStringLiteral("vw_MercadoLeche"))) << caso.nombre;
        QStringList esperadas;
        for (const QString& f : filasCitadas(*c))
            if (elegidas.contains(f.section(u' ', 0, 0).toLongLong()))
                esperadas << f;
        ASSERT_TRUE(basListados::FiltroLeche::ArmarTabla(c, k)) << caso.nombre;
        EXPECT_EQ(filasCitadas(*c), esperadas) << caso.nombre;
        // Two empty lists would be equal and prove nothing, so each case must choose at least one
        // sale.
        EXPECT_FALSE(esperadas.isEmpty()) << caso.nombre;
    }
}

// Fixes the number of columns and the places of some of them; mid counts from 0, so mid(23, 3)
// takes the 24th to the 26th.
TEST_F(FiltroLecheFinca, LaTablaTieneLasTreintaYUnaColumnas)
{
    ASSERT_TRUE(basListados::FiltroLeche::ArmarTabla(finca->conexion(), criterios()));
    const QStringList nombres = finca->conexion()->columnNames(QStringLiteral("Personalizado"));
    ASSERT_EQ(nombres.size(), 31);
    EXPECT_EQ(nombres.mid(0, 4), (QStringList{"IDMercado", "Cliente", "Fecha", "Fact Nº"}));
    EXPECT_EQ(nombres.mid(23, 3), (QStringList{"Frec Recol", "Bon Recol", "Otras Bon"}));
    EXPECT_EQ(nombres.last(), QStringLiteral("Prec Cuota"));
    const QStringList bonos = basListados::FiltroLeche::Bonificaciones(*finca->conexion());
    EXPECT_TRUE(bonos.contains(QStringLiteral("Grasa")));
    EXPECT_EQ(bonos.size(), 10);
    // A name that is no column of Mercado never reaches the statement.
    Criterios k = criterios();
    k.bonificaciones = {QStringLiteral("Grasa = 0 OR 1")};
    k.igual = "5";
    // The unknown name ends in an exception and not in a false result, so a caller of ArmarTabla
    // has both outcomes to reckon with.
    EXPECT_THROW(basListados::FiltroLeche::ArmarTabla(finca->conexion(), k), db::Error);
}

// Validar gives an empty text for good criteria and otherwise lines that each start with a line
// break and a dash.
TEST(ValidarFiltroLeche, UnaLineaPorFalta)
{
    // Today is passed in as an argument, so the cases can use a fixed date and do not depend on
    // the clock.
    const QDate hoy(2025, 6, 10);
    struct Caso {
        const char* nombre;
        Criterios k;
        const char* texto;
    };
    // Two future dates give one line, not two. An empty value counts as not given, but one of
    // blanks counts as not numeric, and values are checked even when no bonus is chosen, though
    // ArmarTabla then ignores them.
    const Caso casos[] = {
        {"bien", {hoy.addDays(-5), hoy, 0, {}, {}, {}, {}}, ""},
        {"final antes del inicio", {hoy.addDays(-5), hoy.addDays(-9), 0, {}, {}, {}, {}},
         "\r\n- La fecha inicial no puede ser mayor a la fecha inicial"},
        {"ambas en el futuro", {hoy.addDays(2), hoy.addDays(3), 0, {}, {}, {}, {}},
         "\r\n- Las fechas de proyección no pueden ser mayores a la fecha actual"},
        {"letras sin bonificacion", {hoy.addDays(-5), hoy, 0, {}, {}, "abc", {}},
         "\r\n- Los valores de las bonificaciones deben ser numéricos"},
        {"solo blancos", {hoy.addDays(-5), hoy, 0, {}, "  ", {}, {}},
         "\r\n- Los valores de las bonificaciones deben ser numéricos"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(basListados::FiltroLeche::Validar(c.k, hoy), QString::fromUtf8(c.texto)) << c.nombre;
}

// The page must show the filter's own period while the dates stored in FechasListados stay as they
// were, since Listar does not pass its period through that table.
TEST_F(FiltroLecheFinca, LaPaginaLlevaElPeriodoDelFiltroYNoTocaLasFechasDeListados)
{
    basListados::poblacion::RegistrarEscritoresPoblacion();
    const QVariant antes = finca->escalar("SELECT Inicial FROM FechasListados");
    Criterios k = criterios();
    // A start different from the default, so the heading can be traced to these criteria. Sale 8,
    // at 25 days back, is still inside; sale 5 is missing for its buyer.
    k.inicio = hoy.addDays(-40);
    EXPECT_EQ(basListados::FiltroLeche::Listar(k), basListados::Fin::Mostrado);
    QFile f(basListados::RutaInforme());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(pagina.contains(basListados::FechaEncabezado(hoy.addDays(-40)) + QStringLiteral("   a ") +
                                basListados::FechaEncabezado(hoy)));
    EXPECT_TRUE(pagina.contains(QStringLiteral("MercadoLeche000000000008")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("MercadoLeche000000000005")));
    EXPECT_EQ(finca->escalar("SELECT Inicial FROM FechasListados"), antes);
    // The period is held for the length of the run; left set, it would still be there for a later
    // listing.
    EXPECT_FALSE(basListados::FiltroLeche::PeriodoDelFiltro().has_value());
}

// There are two ways to the totals: gathered as the page is written, or computed by LlenarTotales
// from the table. This keeps their results the same, row for row.
TEST_F(FiltroLecheFinca, LosTotalesDeLaPaginaSonLosDeLaTabla)
{
    basListados::poblacion::RegistrarEscritoresPoblacion();
    // Dropped so that the rows read after Listar can come from no earlier run.
    finca->ejecutar("DROP TABLE IF EXISTS Totales");
    ASSERT_EQ(basListados::FiltroLeche::Listar(criterios()), basListados::Fin::Mostrado);
    auto& c = *finca->conexion();
    const QStringList dePagina = fincaprueba::filasDeTabla(c, QStringLiteral("Totales"));
    ASSERT_EQ(dePagina.size(), 7);
    // Emptied but kept, so LlenarTotales has to fill it anew from the Personalizado that Listar
    // left behind.
    finca->ejecutar("DELETE FROM Totales");
    ASSERT_TRUE(basListados::LlenarTotales(finca->conexion()));
    // Compared as standard strings, which the test library prints readably, with the differing
    // lines, when they are not equal.
    EXPECT_EQ(fincaprueba::filasDeTabla(c, QStringLiteral("Totales")).join(u'\n').toStdString(),
              dePagina.join(u'\n').toStdString());
}

// Totals refused as they are saved, whether the filter fills them itself
// or the page gathers them from its read: left or gone on past at the
// handler, the filter goes on to the page, whole with its totals table
// empty, and its window opens.
TEST_F(FiltroLecheFinca, UnosTotalesQueFallanNoDetienenElListado)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
    VentanasContadas ventanas;
    basListados::instalarVentanas(&ventanas);
    // Four rounds: each of the two ways to the totals, with each of the two answers at the
    // handler.
    for (const bool enPagina : {false, true})
    for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
        SCOPED_TRACE(std::to_string(enPagina) + ' ' + std::to_string(respuesta));
        // The writers decide which way is taken, so those of the previous round are removed first.
        basListados::QuitarEscritores();
        // The full registration lets the page gather the totals itself; registering plain
        // ListadoPoblacion for 79 leaves the filter to fill them. Both report a failure under the
        // same name.
        if (enPagina)
            basListados::poblacion::RegistrarEscritoresPoblacion();
        else
            basListados::RegistrarEscritor(79, [](int c) { return basListados::poblacion::ListadoPoblacion(c); });
        ventanas.mostradas = 0;
        // Without this, a run that wrote no page would be judged by the page of the round before.
        QFile::remove(basListados::RutaInforme());
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        {
            // Refuses inserts into Totales until the block ends, so the checks after it run on a
            // database that works normally again.
            fincaprueba::InsercionRechazada rechazo(*finca->conexion(), QStringLiteral("Totales"));
            EXPECT_EQ(basListados::FiltroLeche::Listar(criterios()), basListados::Fin::Mostrado);
            EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basListados.LlenarTotales")});
        }
        EXPECT_EQ(ventanas.mostradas, 1);
        EXPECT_EQ(finca->contar("Totales"), 0);
        QFile f(basListados::RutaInforme());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString pagina = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(pagina.contains(QStringLiteral("MercadoLeche000000000008")));
        EXPECT_TRUE(pagina.contains(QStringLiteral("<H2>Totales</H2>")));
        // The closing tag shows that the page was written to its end and not cut off at the
        // failure.
        EXPECT_TRUE(pagina.endsWith(QStringLiteral("</HTML>\r\n")));
    }
    basListados::QuitarEscritores();
    // The hook points to a local object of this test, so it has to be cleared before that object
    // is gone.
    basListados::instalarVentanas(nullptr);
}

// The statement of the chosen sales runs after the view's copy: refused and
// gone on past at the handler, the page lists that copy, every sale of a
// listed buyer, never the last run's rows; left, no page. The copy itself
// refused ends the run whatever the answer: the copy is one transaction, so
// the table still holds the last run's rows, which going on would list.
TEST_F(FiltroLecheFinca, UnaSentenciaQueFallaListaLaCopiaDeLaVista)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
    VentanasContadas ventanas;
    basListados::instalarVentanas(&ventanas);
    basListados::RegistrarEscritor(79, [](int c) { return basListados::poblacion::ListadoPoblacion(c); });
    // Buyer 2 alone gives the rows 3, 7, 8, 4, easy to tell from the whole copy, which also has
    // Alfa's sales.
    Criterios deBeta = criterios();
    deBeta.comprador = 2;
    const struct {
        const char* tabla;
        int respuesta;
        basListados::Fin fin;
        // What Personalizado holds afterwards. The whole copy is 1, 2, 6, 3, 7, 8, 4: sale 6 is
        // in, as no period has been applied, and sale 5 is out with its unlisted buyer. The short
        // list is the earlier run's table, untouched.
        QList<int> filas;
        const char* informado;
    } casos[] = {
        {"FacturasFiltroLeche", Dialogos::vbIgnore, basListados::Fin::Mostrado, {1, 2, 6, 3, 7, 8, 4},
         "frmFiltroLeche.cmdAceptar_Click"},
        {"FacturasFiltroLeche", Dialogos::vbAbort, basListados::Fin::Fallo, {1, 2, 6, 3, 7, 8, 4},
         "frmFiltroLeche.cmdAceptar_Click"},
        {"Personalizado", Dialogos::vbIgnore, basListados::Fin::Fallo, {3, 7, 8, 4}, "basListados.GeneraTabla"},
        {"Personalizado", Dialogos::vbAbort, basListados::Fin::Fallo, {3, 7, 8, 4}, "basListados.GeneraTabla"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.tabla) + ' ' + std::to_string(k.respuesta));
        // Each round starts from a good run, so that stale rows exist and would be recognised if
        // they were listed.
        ASSERT_TRUE(basListados::FiltroLeche::ArmarTabla(finca->conexion(), deBeta));
        ventanas.mostradas = 0;
        dialogos.limpiar();
        dialogos.encolarRespuesta(k.respuesta);
        {
            fincaprueba::InsercionRechazada rechazo(*finca->conexion(), QString::fromLatin1(k.tabla));
            EXPECT_EQ(basListados::FiltroLeche::Listar(deBeta), k.fin);
            EXPECT_EQ(rechazo.informados, QStringList{QString::fromLatin1(k.informado)});
        }
        EXPECT_EQ(ventanas.mostradas, k.fin == basListados::Fin::Mostrado ? 1 : 0);
        // Checked for the failed runs too: after Abort in the statement of the chosen sales the
        // copy stays in the table, though no window opens.
        EXPECT_EQ(listados(), k.filas);
    }
    basListados::QuitarEscritores();
    basListados::instalarVentanas(nullptr);
}

// "." for Null and for a text "0" (a byte-order mark before it is dropped
// as the text is read), every other cell its text escaped.
TEST_F(FiltroLecheFinca, LaPaginaMuestraUnPuntoPorNuloOCero)
{
    auto& c = *finca->conexion();
    finca->ejecutar("DROP TABLE IF EXISTS Personalizado");
    // A small table put in the place of the real one, with one column per kind of value. Suelta
    // has no declared type, so SQLite keeps there whatever type it is given.
    finca->ejecutar("CREATE TABLE Personalizado (IDMercado INTEGER, Texto TEXT, Entero INTEGER, Real REAL, Suelta)");
    // An invalid QVariant is bound as Null, unlike the empty QString in the last row, whose cell
    // comes out empty and not as a dot.
    const QVariant nulo;
    // The dot goes by the text of the whole cell: a number 0 or 0.0 and a text "0" get it, while
    // the texts "00", " 0" and "0.0" are shown as they are.
    const QVariantList filas[] = {
        {1, QStringLiteral("0"), 0, 0.0, QStringLiteral("0")},
        {2, nulo, nulo, nulo, nulo},
        {3, QStringLiteral("00"), 5, 2.5, QStringLiteral(" 0")},
        {4, QStringLiteral("a&b<"), -3, 0.5, QStringLiteral("año")},
        {5, QStringLiteral("\uFEFF0"), 10, 1e20, QStringLiteral("0.0")},
        {6, QString(), 0, -1.25, 0},
    };
    for (const QVariantList& f : filas)
        finca->ejecutar("INSERT INTO Personalizado VALUES (?, ?, ?, ?, ?)", f);
    const QString ruta = testenv::newTempDir() + QStringLiteral("/pagina.htm");
    ASSERT_TRUE(basListados::EscribirListado(c, *basListados::poblacion::DescriptorPoblacion(79), ruta, QString()));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f.readAll());
    QStringList celdas;
    // Takes the run of cells of each row. The id is not among them, as it goes into the row's own
    // tag, so five columns give four cells.
    static const QRegularExpression fila(QStringLiteral("<TR id='MercadoLeche\\d+'[^>]*>\r\n((?:<TD><NOBR>.*</NOBR></TD>\r\n)+)"));
    // Drops the opening tags and turns each closing one into a bar, so an empty cell can still be
    // seen as nothing before its bar.
    for (auto it = fila.globalMatch(pagina); it.hasNext();)
        celdas << it.next().captured(1).remove(QStringLiteral("<TD><NOBR>")).replace(QStringLiteral("</NOBR></TD>\r\n"),
                                                                                    QStringLiteral("|"));
    EXPECT_EQ(celdas, (QStringList{
                          ".|.|.|.|",
                          ".|.|.|.|",
                          "00|5|2.5| 0|",
                          "a&amp;b&lt;|-3|0.5|año|",
                          ".|10|1e+20|0.0|",
                          "|.|-1.25|.|",
                      }));
}

// Makes a farm file look older, with a two-column view and a lower version number, and expects the
// updater to replace that view with the full one.
TEST(VistaMercadoLeche, UnaFincaAnteriorLaRecibeConSusTreintaYUnaColumnas)
{
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Anterior.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        c->execute("DROP VIEW vw_MercadoLeche");
        c->execute("CREATE VIEW vw_MercadoLeche AS SELECT x.IDMercado AS IDMercado, x.Numero AS \"Número\" FROM Mercado x");
        // The version stored in the file is set back along with the view, so that the updater
        // finds a file that is behind.
        c->executeScript("PRAGMA user_version = 7");
        // Closed before the updater opens the same file, so that no connection of the test is in
        // its way.
        c->close();
    }
    ActualizadorFinca::Opciones o;
    o.plantilla = AppPaths::templateFarmFile();
    o.clave = FarmHandles::farmKey();
    // Backups go to a fresh temporary folder, which keeps the run from leaving copies elsewhere.
    o.carpetaCopias = testenv::newTempDir() + QStringLiteral("/BackupVesk");
    const auto r = ActualizadorFinca(o).Actualizar(ruta);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    auto c = fincaprueba::abrir(ruta);
    // Opened anew, so the columns are read from the file as the updater left it; 31 is also the
    // size of the table ArmarTabla builds.
    EXPECT_EQ(c->columnNames(QStringLiteral("vw_MercadoLeche")).size(), 31);
}

}  // namespace
