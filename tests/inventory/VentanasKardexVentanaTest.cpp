// The supplies entries, stock-count and exits windows over a real farm from
// the template, their grids driven cell by cell and their boxes answered by
// the scripted service: what each row writes through its owner, the
// mirrors, the linked deletions as one unit and the low-stock mail after
// the commit (the stand-in SMTP server on 127.0.0.1).
#include "FincaKardex.h"

#include "inventory/frmKardex.h"
#include "inventory/frmKardexEntradas.h"
#include "inventory/frmKardexInventario.h"
#include "inventory/frmKardexSalidas.h"
#include "inventory/FrmSemenEntradas.h"
#include "inventory/FrmSemenInventario.h"
#include "inventory/FrmSemenSalidas.h"
#include "inventory/MovimientoSemen.h"
#include "inventory/frmSemenMovimiento.h"

#include "core/CLoginInterno.h"
#include "core/DialogService.h"
#include "core/FincaPrueba.h"
#include "core/basLoginInterno.h"
#include "core/grid/Twips.h"
#include "core/grid/DataGrid.h"
#include "core/ui/CajaFecha.h"

#include <QFocusEvent>
#include <QLabel>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using fincakardex::Contar;
using fincakardex::Lapidas;

// The fixture seeds the farm and a local mail server, and its helpers turn "pick this" or "type
// that" into grid calls. A test usually fills the grid's new row, calls Update or deleteRow, then
// compares three things: the boxes shown, the rows in the farm, and the error log or the
// tombstones of deleted rows. Answers to boxes must be queued before the call that shows them. All
// the tests share one farm connection with the windows, so a table renamed by a test is missing
// for the window at once.
class VentanasKardexVentana : public fincaprueba::FincaTest {
public:
    VentanasKardexVentana() : FincaTest({QDateTime(QDate(2024, 4, 20), QTime(9, 0)), {}}) {}

protected:
    void SetUp() override
    {
        FincaTest::SetUp();
        Dialogos::instalar(&dialogos);
        if (!servidor.iniciar()) {
            if (servidor.sinPermiso())
                GTEST_SKIP() << qPrintable(servidor.error());
            FAIL() << qPrintable(servidor.error());
        }
        // Seeding takes the server as an argument, so it comes after the server has started, and
        // the ids it returns in f are what the tests use to find their rows.
        f = fincakardex::Sembrar(c(), servidor);
    }
    void TearDown() override
    {
        // The hook, the certificate default and the dialog service are static or global, so each
        // is put back before the base closes the farm. A lambda left in the hook would also hold
        // references to a finished test's locals.
        basLoginInterno::setMostrarVentanaLogin({});
        clsCDOmail::setArchivoCertificadosPorDefecto(QString());
        Dialogos::instalar(nullptr);
        FincaTest::TearDown();
    }
    db::Connection& c() { return fincaprueba::conexion(); }
    // Columns are looked up by field name because the three windows lay them out differently:
    // "Cantidad" is the third visible column in exits and the fourth in counts.
    static int columna(DataGrid& g, const char* campo)
    {
        return g.Columns().indexOf(QString::fromLatin1(campo));
    }
    // The grid row whose key column `campo` holds `id`, -1 when none does.
    static int filaDe(DataGrid& g, const char* campo, qint64 id)
    {
        for (int i = 0; i < g.ApproxCount(); ++i)
            if (g.cellValue(i, columna(g, campo)).toLongLong() == id)
                return i;
        return -1;
    }
    // Picks the entry shown as `texto` from the cell's list.
    static bool elegir(DataGrid& g, int fila, const char* campo, const QString& texto)
    {
        const int col = columna(g, campo);
        // The list may be shown in another order than it is stored. The loop walks the shown
        // positions, uses orden to reach the stored entry and compare its text, and passes the
        // shown position to pickFromList. A text the list lacks returns false, which the tests'
        // ASSERTs catch.
        const auto& items = g.Columns()[col].ValueItems();
        const auto orden = items.presentedOrder();
        for (int i = 0; i < int(orden.size()); ++i)
            if (items.Item(orden[size_t(i)]).DisplayValue == texto)
                return g.pickFromList(fila, col, i) && g.leaveCell();
        return false;
    }
    // Types and then leaves the cell, because leaving is what runs the cell's check. It returns
    // false if either step is refused. Typed text is not the same as a picked entry: the windows
    // treat it as something not in the list, so the choice between this and elegir matters in each
    // test.
    static bool escribir(DataGrid& g, int fila, const char* campo, const QString& texto)
    {
        return g.typeText(fila, columna(g, campo), texto) && g.leaveCell();
    }
    // The last row shown is the blank one for a new record. Once a cell is written it is a row in
    // progress, so tests continue with g.Row() and do not call this again for the same record.
    static int filaNueva(DataGrid& g) { return g.displayRowCount() - 1; }
    // The date typed into a picker, then the picker left for another control.
    static void fechaYSalir(CajaFecha* d, const QDate& fecha)
    {
        d->setDate(fecha);
        // The window checks the date when the picker loses the focus, so that event is sent by
        // hand, as the Tab key would cause it. Without the flush of posted events below, a caller
        // would look at the grid before the check had run.
        QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(d, &salida);
        QCoreApplication::sendPostedEvents();  // the check runs once the focus has moved
    }
    QStringList textos() const { return dialogos.textosMostrados(); }

    ServidorSmtpPrueba servidor{QStringLiteral("avisos@finca.test"), fincakardex::kClaveCorreo};
    Dialogos::ScriptedDialogService dialogos;
    fincakardex::Finca f;
};

// The available quantity that cannot be read is the label's routine's
// failure for the handler; going on leaves the label as it was, no figure.
TEST_F(VentanasKardexVentana, UnDisponibleQueNoSeLeeVaAlManejadorYNoCambiaLaEtiqueta)
{
    // The window and the row are prepared while the tables are readable, so the label first shows
    // a true 5. Only then can the test tell a label that was left alone from one that was emptied
    // or set to 0.
    frmKardexSalidas w;
    DataGrid& g = *w.grdKardex;
    int n = filaNueva(g);
    ASSERT_TRUE(escribir(g, n, "Fecha", QStringLiteral("12/04/2024")));
    n = g.Row();
    ASSERT_TRUE(elegir(g, n, "Elemento", QStringLiteral("Sal mineral")));
    ASSERT_EQ(w.lblDisponible->text(), QStringLiteral("Cantidad Disponible: 5"));
    // A count day that cannot be read is the figure's step 2, a quantity
    // that cannot be summed its step 8.
    const char* cantidades[] = {"2", "3"};
    int i = 0;
    for (const auto& [tabla, paso] : {std::pair{"InventarioKardex", "2"}, std::pair{"EntradasKardex", "8"}}) {
        SCOPED_TRACE(tabla);
        const QString nombre = QString::fromLatin1(tabla);
        // Renaming the table makes the query that reads it fail with a real database error. The
        // name is put back right after the write, before the checks.
        c().execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1Fuera").arg(nombre));
        dialogos.limpiar();
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        ASSERT_TRUE(escribir(g, n, "Cantidad", QString::fromLatin1(cantidades[i++])));
        c().execute(QStringLiteral("ALTER TABLE %1Fuera RENAME TO %1").arg(nombre));
        EXPECT_EQ(w.lblDisponible->text(), QStringLiteral("Cantidad Disponible: 5"));
        // The log row is read as procedure, object and step in one string, so a failure shows all
        // three at once.
        EXPECT_EQ(c().scalar(QStringLiteral("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores "
                                            "WHERE Procedimiento = 'CargarDisponible' ORDER BY rowid"))
                      .toString(),
                  QStringLiteral("CargarDisponible|frmKardexSalidas|") + QLatin1String(paso));
        // The query above takes the oldest row for the procedure, so the log is emptied after each
        // pass. Otherwise the second pass would read the first one's step 2 instead of its own 8.
        c().execute(QStringLiteral("DELETE FROM RegistroErrores"));
    }
    g.cancelEdit();
}

// A grid that cannot be loaded is told under AlistarRejilla: as step 2 in
// the stock-count window, step 0 in the entries and exits windows.
TEST_F(VentanasKardexVentana, UnaRejillaQueNoCargaSeDiceConElPasoDeSuVentana)
{
    // All three windows are built before a table is renamed, so their first load works and the
    // failure can only come from the AlistarRejilla call in the loop.
    frmKardexInventario conteos;
    frmKardexEntradas entradas;
    frmKardexSalidas salidas;
    const struct {
        frmKardexMovimiento* w;
        const char* tabla;
        const char* esperado;
    } casos[] = {{&conteos, "InventarioKardex", "AlistarRejilla|frmKardexInventario|2"},
                 {&entradas, "EntradasKardex", "AlistarRejilla|frmKardexEntradas|0"},
                 {&salidas, "SalidasKardex", "AlistarRejilla|frmKardexSalidas|0"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tabla);
        const QString tabla = QString::fromLatin1(caso.tabla);
        c().execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1Fuera").arg(tabla));
        dialogos.limpiar();
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        caso.w->AlistarRejilla(QString());
        c().execute(QStringLiteral("ALTER TABLE %1Fuera RENAME TO %1").arg(tabla));
        // The newest log row is taken here, so rows left by the earlier windows do not disturb the
        // comparison and the log need not be emptied.
        EXPECT_EQ(c().scalar(QStringLiteral("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores "
                                            "ORDER BY rowid DESC LIMIT 1"))
                      .toString(),
                  QString::fromLatin1(caso.esperado));
    }
}

// The entries and exits windows check a typed date under their own trap
// too, as its step 0: a closing date that cannot be read refuses the date,
// whatever the handler answers.
TEST_F(VentanasKardexVentana, EntradasYSalidasRechazanLaFechaCuyoCierreNoSeLee)
{
    const QString cerrada =
        QStringLiteral("No se puede crear el registro, pues la fecha que intenta ingresar ya está cerrada.\r\n");
    // The view's CREATE statement is saved from sqlite_master, so that running it later restores
    // exactly the same view.
    const QString vista =
        c().scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'cns_InventarioKardexAnioMes'")).toString();
    for (const bool entradas : {true, false}) {
        SCOPED_TRACE(entradas);
        std::unique_ptr<frmKardexMovimiento> w;
        if (entradas)
            w = std::make_unique<frmKardexEntradas>();
        else
            w = std::make_unique<frmKardexSalidas>();
        DataGrid& g = *w->grdKardex;
        // The view is dropped only after the window has been built and is restored straight after
        // the typing. The date, 15 April, is in an open month, so the refusal comes from the
        // failed reading and not from the date itself.
        c().execute(QStringLiteral("DROP VIEW cns_InventarioKardexAnioMes"));
        dialogos.limpiar();
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        const int n = filaNueva(g);
        // The result is kept because the two windows refuse differently. In entries the cell does
        // not let go and this is false; in exits the edit may end, and the sign of the refusal is
        // the emptied cell.
        const bool tomada = escribir(g, n, "Fecha", QStringLiteral("15/04/2024"));
        c().execute(vista);
        // The entries window keeps the edit from ending; the exits window
        // ends it with the cell emptied.
        if (entradas)
            EXPECT_FALSE(tomada);
        else
            EXPECT_TRUE(g.cellValue(g.Row(), columna(g, "Fecha")).toString().isEmpty());
        EXPECT_EQ(c().scalar(QStringLiteral("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores "
                                            "ORDER BY rowid DESC LIMIT 1"))
                      .toString(),
                  QStringLiteral("ValidarEntradaKardex|%1|0").arg(w->objectName()));
        EXPECT_TRUE(textos().contains(cerrada)) << textos().join(u'|').toStdString();
        g.cancelEdit();
        g.cancelEdit();
    }
}

// A closing date that cannot be read: the cell check's failure goes to the
// handler as its step 1 and the typed date is refused as closed, whether the
// handler says to go on or to leave; a deletion likewise deletes nothing.
TEST_F(VentanasKardexVentana, UnCierreQueNoSeLeeRechazaLaFechaYNoBorraElConteo)
{
    const QString cerrada =
        QStringLiteral("No se puede crear el registro, pues la fecha que intenta ingresar ya está cerrada.\r\n");
    const qint64 conteos = Contar(c(), QStringLiteral("InventarioKardex"));
    // Both answers are tried because neither may let the date through: going on after a failed
    // check must not count as the check having passed.
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        frmKardexInventario w;
        DataGrid& g = *w.grdKardex;
        const QString vista =
            c().scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'cns_InventarioKardexAnioMes'")).toString();
        c().execute(QStringLiteral("DROP VIEW cns_InventarioKardexAnioMes"));
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        EXPECT_FALSE(escribir(g, filaNueva(g), "Fecha", QStringLiteral("15/04/2024")));
        c().execute(vista);
        EXPECT_EQ(c().scalar(QStringLiteral("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores "
                                            "ORDER BY rowid DESC LIMIT 1"))
                      .toString(),
                  QStringLiteral("ValidarEntradaKardex|frmKardexInventario|1"));
        EXPECT_TRUE(textos().contains(cerrada)) << textos().join(u'|').toStdString();
        g.cancelEdit();
        g.cancelEdit();
    }
    EXPECT_EQ(Contar(c(), QStringLiteral("InventarioKardex")), conteos);

    // Nor is a stored count deleted: the deletion's check is its step 1.
    const qint64 conteo = fincakardex::insertar(
        c(), QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (?, '2024-04-11', 1, 10)"),
        {f.urea});
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        // A new window is built in each pass, so its grid loads the count just inserted and the
        // row can be found by its id.
        frmKardexInventario w;
        DataGrid& g = *w.grdKardex;
        const int fila = filaDe(g, "IDInventarioKardex", conteo);
        ASSERT_GE(fila, 0);
        const QString vista =
            c().scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'cns_InventarioKardexAnioMes'")).toString();
        c().execute(QStringLiteral("DROP VIEW cns_InventarioKardexAnioMes"));
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        EXPECT_FALSE(g.deleteRow(fila));
        c().execute(vista);
        EXPECT_EQ(c().scalar(QStringLiteral("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores "
                                            "ORDER BY rowid DESC LIMIT 1"))
                      .toString(),
                  QStringLiteral("grdKardex_BeforeDelete|frmKardexInventario|1"));
        EXPECT_EQ(Contar(c(), QStringLiteral("InventarioKardex"), QStringLiteral("IDInventarioKardex = ?"), {conteo}), 1);
    }
    // A deletion leaves a tombstone, so none here shows that the refused attempts stopped before
    // they left any trace.
    EXPECT_EQ(Lapidas(c(), "InventarioKardex"), 0);
}

// Each supplies and semen window is made at its own designed inner size,
// and can be resized.
TEST_F(VentanasKardexVentana, CadaVentanaAbreConSuTamanoDisenado)
{
    frmKardexEntradas entradas;
    frmKardexInventario conteos;
    frmKardexSalidas salidas;
    FrmSemenEntradas semenEntradas;
    FrmSemenInventario semenConteos;
    FrmSemenSalidas semenSalidas;
    // The sizes are in twips and are turned into pixels for the comparison. Where a layout needs
    // more room than the design gives, its minimum size hint wins, hence expandedTo in the
    // expected size.
    const struct {
        QWidget* w;
        int ancho, alto;
    } casos[] = {{&entradas, 8310, 4725},     {&conteos, 8175, 4815},      {&salidas, 5160, 4500},
                 {&semenEntradas, 5895, 4650}, {&semenConteos, 5895, 4650}, {&semenSalidas, 5895, 4650}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.w->objectName().toStdString());
        // A window with equal minimum and maximum sizes could not be resized, so the two must
        // differ.
        EXPECT_NE(caso.w->minimumSize(), caso.w->maximumSize());
        EXPECT_EQ(caso.w->size(), QSize(Twips::toPixels(caso.ancho), Twips::toPixels(caso.alto))
                                      .expandedTo(caso.w->minimumSizeHint()));
    }
}

TEST_F(VentanasKardexVentana, UnaListaDeElementosQueNoSeLeeSeDiceComoDeSuVentana)
{
    frmKardexInventario conteos;
    frmKardexEntradas entradas;
    frmKardexSalidas salidas;
    // No row in the range: the grid's own query reads no item, the list does.
    c().execute(QStringLiteral("DELETE FROM SalidasKardex"));
    c().execute(QStringLiteral("DELETE FROM EntradasKardex"));
    c().execute(QStringLiteral("DELETE FROM InventarioKardex"));
    c().execute(QStringLiteral("ALTER TABLE ListaElementos RENAME TO ListaElementosFuera"));
    // The view takes the table's name and has one item whose text cannot be computed: the absolute
    // value of the smallest 64-bit integer overflows, and SQLite raises an error. The query is
    // therefore accepted and fails only when the description is read, as a damaged list would.
    c().execute(QStringLiteral("CREATE VIEW ListaElementos AS SELECT 1 AS IDElemento, "
                               "abs(-9223372036854775808) AS Descripcion"));
    const struct {
        frmKardexMovimiento* w;
        const char* esperado;
    } casos[] = {{&conteos, "CargarComboElementos|frmKardexInventario|0"},
                 {&entradas, "CargarComboElementos|frmKardexEntradas|0"},
                 {&salidas, "CargarComboElementos|frmKardexSalidas|0"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.esperado);
        dialogos.limpiar();
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        caso.w->AlistarRejilla(QString());
        EXPECT_EQ(c().scalar(QStringLiteral("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores "
                                            "ORDER BY rowid DESC LIMIT 1"))
                      .toString(),
                  QString::fromLatin1(caso.esperado));
    }
    {
        // The compact kardex window fills its item list as it opens.
        dialogos.limpiar();
        // The answer is queued before the window is declared, because the constructor fills the
        // list and shows the failure then.
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        frmKardex compacta;
        EXPECT_EQ(c().scalar(QStringLiteral("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores "
                                            "ORDER BY rowid DESC LIMIT 1"))
                      .toString(),
                  QStringLiteral("CargarComboElementos|frmKardex|0"));
        // Sizable, made 5160 x 4365 twips inside.
        EXPECT_NE(compacta.minimumSize(), compacta.maximumSize());
        EXPECT_EQ(compacta.size(),
                  QSize(Twips::toPixels(5160), Twips::toPixels(4365)).expandedTo(compacta.minimumSizeHint()));
    }
    // The view goes first, as the table cannot take its name back while the view holds it.
    c().execute(QStringLiteral("DROP VIEW ListaElementos"));
    c().execute(QStringLiteral("ALTER TABLE ListaElementosFuera RENAME TO ListaElementos"));
}

TEST_F(VentanasKardexVentana, UnaSalidaValoradaAvisaUnaVezTrasGuardarseYUnaDeMasSeRechaza)
{
    frmKardexSalidas w;
    DataGrid& g = *w.grdKardex;
    EXPECT_EQ(g.ApproxCount(), 3);  // from 20 March: Urea's of the 28th, Sal mineral's, the service's

    int n = filaNueva(g);
    ASSERT_TRUE(escribir(g, n, "Fecha", QStringLiteral("12/04/2024")));
    n = g.Row();
    ASSERT_TRUE(elegir(g, n, "Elemento", QStringLiteral("Sal mineral")));
    EXPECT_EQ(w.lblDisponible->text(), QStringLiteral("Cantidad Disponible: 5"));
    // The cell accepts 6 although only 5 are available. The stock is compared when the whole row
    // is checked, in the Update that follows.
    ASSERT_TRUE(escribir(g, n, "Cantidad", QStringLiteral("6")));
    EXPECT_FALSE(g.Update());
    // The reason and account are still empty, so one box gathers three lines in a fixed order:
    // reason, account, stock.
    EXPECT_EQ(textos(), QStringList{QStringLiteral(
                            "Debe seleccionar un motivo de salida.\r\nDebe seleccionar una cuenta de kardex\r\n"
                            "No puede sacar 6 unidad(es) de Sal mineral, pues hay 5 unidad(es) disponible(s) en la "
                            "fecha 2024-04-12.\r\n")});
    EXPECT_EQ(dialogos.mensajes().back().titulo, QStringLiteral("Kardex"));
    // The refused row keeps the window open until Esc.
    EXPECT_TRUE(w.FilaRechazada());

    dialogos.limpiar();
    // The same pending row is completed instead of starting another. Five is exactly what is left,
    // so the limit itself is allowed, and at 7 a unit it is stored with a value of 35.
    ASSERT_TRUE(escribir(g, n, "Cantidad", QStringLiteral("5")));
    ASSERT_TRUE(elegir(g, n, "IDMotivoSalidaKardex", QStringLiteral("Consumo")));
    ASSERT_TRUE(elegir(g, n, "IDListaCuentasKardex", QStringLiteral("Sanidad")));
    ASSERT_TRUE(g.Update()) << qPrintable(textos().join(u'|'));
    EXPECT_FALSE(w.FilaRechazada());
    EXPECT_EQ(Contar(c(), QStringLiteral("SalidasKardex"),
                     QStringLiteral("IDElemento = ? AND date(Fecha) = '2024-04-12' AND Cantidad = 5 AND Valor = 35 "
                                    "AND Modificado IS NOT NULL AND GuidKardexSalida IS NOT NULL"),
                     {f.sal}),
              1);
    // The message below is shown only once the mail has gone, and the count of one is the base for
    // the edit that follows.
    ASSERT_EQ(servidor.correos().size(), 1u);  // 8 - 3 - 5 = 0: under the limit of 4
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Correo de insumo por debajo del límite enviado satisfactoriamente")});

    // An edit of it sends nothing.
    ASSERT_TRUE(escribir(g, n, "Cantidad", QStringLiteral("4")));
    ASSERT_TRUE(g.Update());
    EXPECT_EQ(servidor.correos().size(), 1u);
    EXPECT_EQ(Contar(c(), QStringLiteral("SalidasKardex"), QStringLiteral("Cantidad = 4 AND Valor = 28")), 1);
}

TEST_F(VentanasKardexVentana, LaSalidaGuardadaSeEditaContraSuPropiaExistencia)
{
    frmKardexSalidas w;
    DataGrid& g = *w.grdKardex;
    const int fila = filaDe(g, "IDSalidaKardex", f.salidaSal);
    ASSERT_GE(fila, 0);
    // The stored exit is 3 of the 8 counted. Measured against the 5 left, 6 would be refused; with
    // its own 3 given back there are 8, so it passes and is valued at 6 x 7 = 42.
    ASSERT_TRUE(escribir(g, fila, "Cantidad", QStringLiteral("6")));
    ASSERT_TRUE(g.Update()) << qPrintable(textos().join(u'|'));
    EXPECT_EQ(Contar(c(), QStringLiteral("SalidasKardex"), QStringLiteral("IDSalidaKardex = ? AND Cantidad = 6 AND Valor = 42"),
                     {f.salidaSal}),
              1);
}

// Typed, not picked, a value is no entry of its list even when it reads as
// one: an item is refused and its cell emptied; a reason or an account is
// offered as new, and Yes adds it as typed beside the one of that text.
TEST_F(VentanasKardexVentana, LoEscritoNoSeBuscaElElementoSeRechazaYMotivoOCuentaSePreguntan)
{
    frmKardexSalidas w;
    DataGrid& g = *w.grdKardex;
    const int n = filaNueva(g);
    ASSERT_TRUE(escribir(g, n, "Fecha", QStringLiteral("12/04/2024")));
    // The last of the three is spelled exactly as the list has it and is refused like the others,
    // which shows that the window judges how the value was entered and not what it says.
    for (const char* item : {"Sal", "sal mineral", "Sal mineral"}) {
        SCOPED_TRACE(item);
        dialogos.limpiar();
        ASSERT_TRUE(escribir(g, g.Row(), "Elemento", QString::fromUtf8(item)));
        EXPECT_EQ(textos(), QStringList{QStringLiteral(
                                "El registro no existe. Si desea registrarlo debe hacerlo con una entrada a kardex.")});
        EXPECT_TRUE(g.cellValue(g.Row(), columna(g, "Elemento")).isNull());
    }
    // The refused texts must not have made items: Sal mineral is still the only one that begins
    // with Sal.
    EXPECT_EQ(Contar(c(), QStringLiteral("ListaElementos"), QStringLiteral("Descripcion LIKE 'Sal%'")), 1);

    // The number of reasons called Consumo is taken first because Yes adds another with the same
    // text. Asking whether one exists would prove nothing, so the test expects one more than
    // before.
    const qint64 motivos = Contar(c(), QStringLiteral("ListaMotivosSalidaKardex"), QStringLiteral("Descripcion = 'Consumo'"));
    ASSERT_GE(motivos, 1);
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbYes);
    ASSERT_TRUE(escribir(g, g.Row(), "IDMotivoSalidaKardex", QStringLiteral("Consumo")));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("¿Está seguro que desea crear el motivo de salida Consumo?")});
    EXPECT_EQ(Contar(c(), QStringLiteral("ListaMotivosSalidaKardex"), QStringLiteral("Descripcion = 'Consumo'")), motivos + 1);
    const qint64 nuevo = g.cellValue(g.Row(), columna(g, "IDMotivoSalidaKardex")).toLongLong();
    // The new id is read from the cell and looked up with a binary comparison, so the stored text
    // has to match letter by letter and not merely under the column's own rules.
    EXPECT_EQ(Contar(c(), QStringLiteral("ListaMotivosSalidaKardex"),
                     QStringLiteral("IDListaMotivosSalidaKardex = ? AND Descripcion = 'Consumo' COLLATE BINARY"), {nuevo}),
              1);

    const qint64 cuentas = Contar(c(), QStringLiteral("ListaCuentasKardex"));
    dialogos.limpiar();
    // The account is answered with No, the other branch of the same question. The lower-case
    // spelling is repeated in the box as typed, and the list does not grow.
    dialogos.encolarRespuesta(Dialogos::vbNo);
    ASSERT_TRUE(escribir(g, g.Row(), "IDListaCuentasKardex", QStringLiteral("sanidad")));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("¿Está seguro que desea crear la cuenta de kardex sanidad?")});
    EXPECT_EQ(Contar(c(), QStringLiteral("ListaCuentasKardex")), cuentas);
}

TEST_F(VentanasKardexVentana, UnMesCerradoNoSeTocaNiSeEstrena)
{
    frmKardexSalidas w;
    DataGrid& g = *w.grdKardex;
    // The next lines address the closed exit as row 0, so the test first makes sure that the March
    // exit of Urea is indeed the one in that row.
    ASSERT_EQ(g.cellValue(0, columna(g, "IDSalidaKardex")).toLongLong(), f.salidaUrea);
    dialogos.limpiar();
    ASSERT_TRUE(escribir(g, 0, "Cantidad", QStringLiteral("1")));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("No se puede modificar el registro, pues ya está cerrado.\r\n")});
    EXPECT_TRUE(g.cellValue(0, columna(g, "Cantidad")).isNull());  // this window empties the cell
    g.cancelEdit();
    g.cancelEdit();

    dialogos.limpiar();
    // The other side of the rule: a new row cannot be started on a closed day either. Here it is
    // the typed date that is judged, and the wording of the refusal differs.
    ASSERT_TRUE(escribir(g, filaNueva(g), "Fecha", QStringLiteral("30/03/2024")));
    EXPECT_EQ(textos(), QStringList{QStringLiteral(
                            "No se puede crear el registro, pues la fecha que intenta ingresar ya está cerrada.\r\n")});
}

TEST_F(VentanasKardexVentana, LaSalidaDeSemenSeReflejaYSuElementoNoCambia)
{
    // The parameter that mirrors semen movements is set before the window is built and the exit is
    // saved.
    fincakardex::parametro(c(), QStringLiteral("SemenEnKardex"), QStringLiteral("SI"));
    frmKardexSalidas w;
    DataGrid& g = *w.grdKardex;
    const int n = filaNueva(g);
    ASSERT_TRUE(escribir(g, n, "Fecha", QStringLiteral("12/04/2024")));
    const int fila = g.Row();
    ASSERT_TRUE(elegir(g, fila, "Elemento", QStringLiteral("Semen_R12")));
    ASSERT_TRUE(escribir(g, fila, "Cantidad", QStringLiteral("2")));
    ASSERT_TRUE(elegir(g, fila, "IDMotivoSalidaKardex", QStringLiteral("Consumo")));
    ASSERT_TRUE(elegir(g, fila, "IDListaCuentasKardex", QStringLiteral("Sanidad")));
    ASSERT_TRUE(g.Update()) << qPrintable(textos().join(u'|'));
    // The supply exit keeps the id of its semen exit. The check follows that link, and the
    // mirrored row must name the sire (f.toro), not the supply item that stands for its straws
    // (f.semen).
    const QVariant semen = c().scalar(
        QStringLiteral("SELECT IDSalidaSemen FROM SalidasKardex WHERE IDElemento = ? AND date(Fecha) = '2024-04-12'"),
        {f.semen});
    ASSERT_FALSE(semen.isNull());
    EXPECT_EQ(Contar(c(), QStringLiteral("SalidasSemen"), QStringLiteral("IDSalidaSemen = ? AND IDElemento = ? AND Cantidad = 2"),
                     {semen, f.toro}),
              1);

    dialogos.limpiar();
    // Picking another item is accepted in the cell and refused only by Update. If it were saved,
    // the linked semen exit would still name the old sire.
    ASSERT_TRUE(elegir(g, fila, "Elemento", QStringLiteral("Sal mineral")));
    EXPECT_FALSE(g.Update());
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Elimine la salida y regístrela de nuevo.\r\n")});
}

TEST_F(VentanasKardexVentana, BorrarLaSalidaDeUnServicioEsUnaSolaUnidad)
{
    // The row is looked up again before each attempt and never kept as a number, because a refused
    // or undone deletion may reload the grid.
    const auto filaServicio = [&](DataGrid& g) {
        for (int i = 0; i < g.ApproxCount(); ++i)
            if (g.cellValue(i, columna(g, "IDSalidaKardex")).toLongLong() == f.salidaSemen)
                return i;
        return -1;
    };
    // Counts the three linked records together: the service, its semen exit and the supply exit.
    // They must move as one, from (1, 1, 1) to (0, 0, 0), with nothing in between ever left
    // behind.
    const auto cuenta = [&] {
        return std::tuple{Contar(c(), QStringLiteral("CaloresServicios")), Contar(c(), QStringLiteral("SalidasSemen")),
                          Contar(c(), QStringLiteral("SalidasKardex"), QStringLiteral("IDSalidaKardex = ?"), {f.salidaSemen})};
    };
    frmKardexSalidas w;
    DataGrid& g = *w.grdKardex;

    // No to the question: nothing goes. The question names the day as the
    // date cell shows it, not as the file stores it.
    const QString dia = g.cellText(filaServicio(g), columna(g, "Fecha"));
    EXPECT_NE(dia, QStringLiteral("2024-04-08"));
    dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_FALSE(g.deleteRow(filaServicio(g)));
    EXPECT_EQ(cuenta(), std::tuple(qint64(1), qint64(1), qint64(1)));
    ASSERT_EQ(textos().size(), 1);
    EXPECT_EQ(textos()[0].toStdString(),
              (QStringLiteral("¿Está seguro que desea eliminar el elemento Semen_R12, con fecha ") + dia
               + QStringLiteral(" y cantidad 1 y el servicio que esta asociado a esta salida de semen?"))
                  .toStdString());

    // The semen exit's delete fails, then No: the service already deleted comes back.
    dialogos.limpiar();
    // The trigger makes the second step of the chain fail. The service has been deleted by then,
    // so only a rollback can bring its count back to 1.
    c().execute(QStringLiteral("CREATE TRIGGER falla BEFORE DELETE ON SalidasSemen BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    // The answers are used in the order the boxes appear: Yes to the deletion, OK to the failure's
    // report, and No to the last box, which tells of the semen exit that could not be deleted.
    dialogos.encolarRespuesta(Dialogos::vbYes);
    dialogos.encolarRespuesta(Dialogos::vbOK);  // the failure's own report
    dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_FALSE(g.deleteRow(filaServicio(g)));
    ASSERT_EQ(textos().size(), 3);
    EXPECT_TRUE(textos()[2].startsWith(QStringLiteral("Error eliminando la salida de semen asociada a esta salida de kárdex:")));
    EXPECT_EQ(cuenta(), std::tuple(qint64(1), qint64(1), qint64(1)));
    // The service's tombstone was part of the same unit, so it has to vanish with the rollback.
    // One left here would record the deletion of a service that still exists.
    EXPECT_EQ(Contar(c(), QStringLiteral("RegistroEliminado")), 0);

    // Yes: service, semen exit and row go, each with its tombstone.
    dialogos.limpiar();
    c().execute(QStringLiteral("DROP TRIGGER falla"));
    // One Yes covers the whole chain when nothing fails; no further question is asked for the
    // linked records.
    dialogos.encolarRespuesta(Dialogos::vbYes);
    EXPECT_TRUE(g.deleteRow(filaServicio(g))) << qPrintable(textos().join(u'|'));
    EXPECT_EQ(cuenta(), std::tuple(qint64(0), qint64(0), qint64(0)));
    EXPECT_EQ(Lapidas(c(), "CaloresServicios"), 1);
    EXPECT_EQ(Lapidas(c(), "SalidasSemen"), 1);
    EXPECT_EQ(Lapidas(c(), "SalidasKardex"), 1);
}

// A new reason is asked about in the words it was typed, blanks and all.
TEST_F(VentanasKardexVentana, ElMotivoDeEntradaNuevoSePreguntaComoSeEscribio)
{
    frmKardexEntradas w;
    DataGrid& g = *w.grdKardex;
    int n = filaNueva(g);
    ASSERT_TRUE(escribir(g, n, "Fecha", QStringLiteral("15/04/2024")));
    n = g.Row();
    dialogos.encolarRespuesta(Dialogos::vbNo);
    // The result is not looked at, since the test is about the question's wording: two blanks
    // before the word and one after it must all appear in the box.
    escribir(g, n, "IDMotivoCompraKardex", QStringLiteral("  Trueque "));
    ASSERT_FALSE(textos().isEmpty());
    EXPECT_EQ(textos().first(), QStringLiteral("¿Está seguro que desea crear el motivo de entrada   Trueque ?"));
    EXPECT_EQ(Contar(c(), QStringLiteral("ListaMotivosCompraKardex"), QStringLiteral("trim(Descripcion) = 'Trueque'")), 0);
}

// A reason typed, not picked, is asked about however closely it spells a
// listed one, and Yes adds it as typed beside the listed one.
TEST_F(VentanasKardexVentana, UnMotivoEscritoComoUnoDeLaListaSePregunta)
{
    frmKardexEntradas w;
    DataGrid& g = *w.grdKardex;
    int n = filaNueva(g);
    ASSERT_TRUE(escribir(g, n, "Fecha", QStringLiteral("15/04/2024")));
    n = g.Row();
    // The first spelling is the listed one itself; the others differ in case, outer blanks and
    // accent. Each is answered No and then Yes, and since every Yes adds a reason, the total is
    // read again in each pass.
    for (const char* caso : {"Donación", "donación", " DONACIÓN ", "Donacion"}) {
        const QString escrito = QString::fromUtf8(caso);
        SCOPED_TRACE(escrito.toStdString());
        const qint64 motivos = Contar(c(), QStringLiteral("ListaMotivosCompraKardex"));
        dialogos.limpiar();
        dialogos.encolarRespuesta(Dialogos::vbNo);
        escribir(g, n, "IDMotivoCompraKardex", escrito);
        EXPECT_EQ(textos().value(0),
                  QStringLiteral("¿Está seguro que desea crear el motivo de entrada ") + escrito + QLatin1Char('?'));
        EXPECT_EQ(Contar(c(), QStringLiteral("ListaMotivosCompraKardex")), motivos);

        dialogos.limpiar();
        dialogos.encolarRespuesta(Dialogos::vbYes);
        escribir(g, n, "IDMotivoCompraKardex", escrito);
        EXPECT_EQ(textos().size(), 1);
        EXPECT_EQ(Contar(c(), QStringLiteral("ListaMotivosCompraKardex")), motivos + 1);
        // The cell must hold the id of the reason just added. The binary comparison tells it from
        // the listed one, which may differ only in case or blanks.
        const qint64 id = g.cellValue(n, columna(g, "IDMotivoCompraKardex")).toLongLong();
        EXPECT_EQ(Contar(c(), QStringLiteral("ListaMotivosCompraKardex"),
                         QStringLiteral("IDListaMotivosCompraKardex = ? AND Descripcion = ? COLLATE BINARY"), {id, escrito}),
                  1);
    }
}

TEST_F(VentanasKardexVentana, UnaEntradaSeGuardaConUsuarioYLlevaSusValoresALaSiguiente)
{
    frmKardexEntradas w;
    DataGrid& g = *w.grdKardex;
    int n = filaNueva(g);
    ASSERT_TRUE(escribir(g, n, "Fecha", QStringLiteral("15/04/2024")));
    n = g.Row();
    ASSERT_TRUE(elegir(g, n, "Elemento", QStringLiteral("Sal mineral")));
    ASSERT_TRUE(escribir(g, n, "Cantidad", QStringLiteral("10")));
    // The amount is typed with a decimal comma and must be stored as the number 65.
    ASSERT_TRUE(escribir(g, n, "Valor", QStringLiteral("65,00")));
    ASSERT_TRUE(escribir(g, n, "Factura", QStringLiteral("F-1")));
    // The reason is typed, so it is asked about, and the Yes queued here creates it before the row
    // is saved. The query below then finds the reason by its text to prove that the entry points
    // at it.
    dialogos.encolarRespuesta(Dialogos::vbYes);
    ASSERT_TRUE(escribir(g, n, "IDMotivoCompraKardex", QStringLiteral("Compra")));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("¿Está seguro que desea crear el motivo de entrada Compra?")});
    ASSERT_TRUE(elegir(g, n, "IDProveedor", QStringLiteral("Agroinsumos")));
    ASSERT_TRUE(g.Update()) << qPrintable(textos().join(u'|'));
    EXPECT_EQ(Contar(c(), QStringLiteral("EntradasKardex"),
                     QStringLiteral("IDElemento = ? AND date(Fecha) = '2024-04-15' AND Cantidad = 10 AND Valor = 65 AND "
                                    "Factura = 'F-1' AND IDProveedor = ? AND Usuario = '' AND Modificado IS NOT NULL AND "
                                    "IDMotivoCompraKardex = (SELECT IDListaMotivosCompraKardex FROM "
                                    "ListaMotivosCompraKardex WHERE Descripcion = 'Compra')"),
                     {f.sal, f.proveedor}),
              1);

    // Begun in "Cantidad": invoice, reason, supplier and date come along.
    n = filaNueva(g);
    // Only typed, not left: the first keystroke alone must start the new row and bring the earlier
    // values along.
    ASSERT_TRUE(g.typeText(n, columna(g, "Cantidad"), QStringLiteral("2")));
    const int nueva = g.Row();
    EXPECT_EQ(g.cellValue(nueva, columna(g, "Factura")).toString(), QStringLiteral("F-1"));
    EXPECT_EQ(g.cellValue(nueva, columna(g, "IDProveedor")).toLongLong(), f.proveedor);
    EXPECT_FALSE(g.cellValue(nueva, columna(g, "IDMotivoCompraKardex")).isNull());
    EXPECT_EQ(g.cellText(nueva, 0), g.cellText(0, 0));
    g.cancelEdit();
    g.cancelEdit();

    // Begun with a digit in the date: no date; with the space bar: the date.
    ASSERT_TRUE(g.typeText(filaNueva(g), 0, QStringLiteral("1")));
    EXPECT_EQ(g.cellText(g.Row(), columna(g, "Factura")), QStringLiteral("F-1"));
    g.cancelEdit();
    g.cancelEdit();
    // The space bar is the window's: it starts the row on the date (the
    // blank is not typed over it).
    const int vacia = filaNueva(g);
    EXPECT_FALSE(g.typeText(vacia, 0, QStringLiteral(" ")));
    // The window starts the row from a posted step, so the events have to be processed before the
    // pending row can be seen.
    QCoreApplication::processEvents();
    ASSERT_TRUE(g.isPendingNewRow(vacia));
    EXPECT_EQ(g.cellText(vacia, 0), g.cellText(0, 0));
    g.cancelEdit();
    g.cancelEdit();

    // A delete leaves one tombstone.
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbYes);
    // The entry saved above is the only one in the farm, so it is row 0, and after the deletion
    // the table is empty.
    ASSERT_TRUE(g.deleteRow(0));
    EXPECT_EQ(Lapidas(c(), "EntradasKardex"), 1);
    EXPECT_EQ(Contar(c(), QStringLiteral("EntradasKardex")), 0);
}

TEST_F(VentanasKardexVentana, EnEntradasUnProveedorDesconocidoSeRechazaYUnElementoNuevoSePregunta)
{
    frmKardexEntradas w;
    DataGrid& g = *w.grdKardex;
    ASSERT_TRUE(escribir(g, filaNueva(g), "Fecha", QStringLiteral("15/04/2024")));
    const int n = g.Row();
    escribir(g, n, "IDProveedor", QStringLiteral("Desconocido"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral(
                            "El proveedor no existe. Debe crearlo primero en el registro de proveedores.\r\n")});
    // Only the list's entries, spelled as listed, are suppliers: another
    // spelling, or one stored after the list was read, is refused like any
    // other text until the grid is loaded again.
    c().execute(QStringLiteral("INSERT INTO Proveedores (Nombre) VALUES ('Semillas del Valle')"));
    for (const char* t : {"Semillas del Valle", "agroinsumos", "Agroinsumos "}) {
        SCOPED_TRACE(t);
        dialogos.limpiar();
        EXPECT_FALSE(escribir(g, n, "IDProveedor", QString::fromUtf8(t)));
        EXPECT_EQ(textos(), QStringList{QStringLiteral(
                                "El proveedor no existe. Debe crearlo primero en el registro de proveedores.\r\n")});
    }
    // Refusing a supplier is an ordinary answer of the check and must not pass through the error
    // handler, so the log stays empty.
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT count(*) FROM RegistroErrores")).toLongLong(), 0);
    dialogos.limpiar();
    ASSERT_TRUE(escribir(g, n, "IDProveedor", QStringLiteral("Agroinsumos")));  // as the list holds it
    EXPECT_EQ(g.cellValue(n, columna(g, "IDProveedor")).toLongLong(), f.proveedor);

    // Yes: a treatment, and no item in the cell.
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbYes);
    // Yes means an event and not a supply, so the cell stays empty although the question was
    // answered. The Update below then fails for lack of an item, and no supply item of that name
    // has been created.
    ASSERT_TRUE(escribir(g, n, "Elemento", QStringLiteral("Urea granulada")));
    EXPECT_TRUE(g.cellValue(n, columna(g, "Elemento")).isNull());
    ASSERT_TRUE(escribir(g, n, "Cantidad", QStringLiteral("1")));
    EXPECT_FALSE(g.Update());
    EXPECT_EQ(textos().back(), QStringLiteral("Debe relacionar algún elemento en la transacción.\r\n"));
    EXPECT_EQ(Contar(c(), QStringLiteral("ListaElementos"), QStringLiteral("Descripcion = 'Urea granulada'")), 0);

    // No: the supply item is made and goes into the cell.
    dialogos.limpiar();
    // The same text again on the same row, now answered No: this time the supply item is created,
    // its id goes into the cell, and the row that was refused before can be saved.
    dialogos.encolarRespuesta(Dialogos::vbNo);
    ASSERT_TRUE(escribir(g, n, "Elemento", QStringLiteral("Urea granulada")));
    const QVariant nuevo = c().scalar(QStringLiteral("SELECT IDElemento FROM ListaElementos WHERE Descripcion = 'Urea granulada'"));
    ASSERT_FALSE(nuevo.isNull());
    EXPECT_EQ(g.cellValue(n, columna(g, "Elemento")).toLongLong(), nuevo.toLongLong());
    ASSERT_TRUE(g.Update()) << qPrintable(textos().join(u'|'));
}

// A supply item, a purchase reason or a straw sire typed as blanks, a tab or
// a no-break space is typed text like any other: asked about, and added as
// typed on the answer that creates it; the exits window refuses it with its
// message. A cell left empty asks nothing (it would add a nameless entry).
TEST_F(VentanasKardexVentana, UnaCeldaDeBlancosSePreguntaYUnaVaciaNo)
{
    const auto tipo = [](const QString&) {
        return QStringList{QStringLiteral("Si desea crear un evento, oprima SI.\r\nSi desea crear un insumo, oprima NO.\r\n"
                                          "Cancelar para Salir.")};
    };
    // One row describes a window, the column typed into, the answer given and the boxes expected,
    // which are built from the text because some questions repeat it. The last three fields form
    // the query that tells whether an entry was added.
    struct Caso {
        const char* nombre;
        std::function<QWidget*()> crear;
        const char* campo;
        int respuesta;
        std::function<QStringList(const QString&)> pregunta;
        // Where the answer adds the entry; none for the exits window.
        const char* tabla;
        const char* clave;
        const char* donde;
    };
    const std::vector<Caso> casos = {
        {"entradas, elemento", [] { return new frmKardexEntradas; }, "Elemento", Dialogos::vbNo, tipo, "ListaElementos",
         "IDElemento", "Descripcion = ? COLLATE BINARY"},
        {"entradas, motivo", [] { return new frmKardexEntradas; }, "IDMotivoCompraKardex", Dialogos::vbYes,
         [](const QString& t) { return QStringList{QStringLiteral("¿Está seguro que desea crear el motivo de entrada ") + t + u'?'}; },
         "ListaMotivosCompraKardex", "IDListaMotivosCompraKardex", "Descripcion = ? COLLATE BINARY"},
        {"conteos, elemento", [] { return new frmKardexInventario; }, "Elemento", Dialogos::vbNo, tipo, "ListaElementos",
         "IDElemento", "Descripcion = ? COLLATE BINARY"},
        // The exits first: a sire the entries add is then a listed name.
        {"salidas de semen", [] { return new FrmSemenSalidas; }, "Elemento", Dialogos::vbOK,
         [](const QString&) { return QStringList{MovimientoSemen::kNoExisteSalida}; }, "Animales", "IDAnimal",
         "EsPajilla = -1 AND ? IS NOT NULL"},
        // A straw sire is an animal: one named by blanks is saved under its
        // number, and the record's breed step asks for a name.
        {"entradas de semen", [] { return new FrmSemenEntradas; }, "Elemento", Dialogos::vbYes,
         [](const QString& t) {
             // The extra box is expected for plain blanks only. QString::trimmed also removes tabs
             // and no-break spaces, so the two contains tests are needed to keep those texts out:
             // two blanks give two boxes, a tab gives one.
             QStringList r{MovimientoSemen::kPreguntaCrear};
             if (t.trimmed().isEmpty() && !t.contains(u'\t') && !t.contains(QChar(0xA0)))
                 r << QStringLiteral("Debe capturar el nombre y número de animal para continuar");
             return r;
         },
         "Animales", "IDAnimal", "EsPajilla = -1 AND ? IS NOT NULL"},
    };
    // The supplies and semen windows have different bases and name their grids differently, so the
    // grid is fetched by testing for the first base and falling back to the second.
    const auto grilla = [](QWidget* w) {
        if (auto* k = qobject_cast<frmKardexMovimiento*>(w))
            return k->grdKardex;
        return qobject_cast<frmSemenMovimiento*>(w)->grdSemen;
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        std::unique_ptr<QWidget> w(caso.crear());
        DataGrid& g = *grilla(w.get());
        const int col = columna(g, caso.campo);
        const bool crea = std::string(caso.nombre) != "salidas de semen";
        // Gives the number of matching entries and the highest id as "count|id", with 0 for the id
        // when there are none. The semen rows do not search by text, and their "? IS NOT NULL"
        // only gives the bound text a place in the query.
        const auto contar = [&](const QString& texto) {
            return c().scalar(QStringLiteral("SELECT count(*) || '|' || coalesce(max(%1), 0) FROM %2 WHERE %3")
                                  .arg(QLatin1String(caso.clave), QLatin1String(caso.tabla), QLatin1String(caso.donde)),
                              {texto})
                .toString();
        };
        for (const QString& texto : {QStringLiteral("  "), QStringLiteral("\t"), QStringLiteral("\u00A0")}) {
            SCOPED_TRACE(QString(texto).replace(u'\t', QStringLiteral("\\t")).toStdString());
            // An item of blanks made by an earlier window would be found again.
            c().execute(QStringLiteral("DELETE FROM ListaElementos WHERE trim(Descripcion, ' ' || char(9) || char(160)) = ''"));
            // Taken after the cleaning above and before the cell is written, so the difference can
            // only come from this text.
            const QString antes = contar(texto);
            ASSERT_TRUE(escribir(g, filaNueva(g), "Fecha", QStringLiteral("15/04/2024")));
            const int n = g.Row();
            dialogos.limpiar();
            dialogos.encolarRespuesta(caso.respuesta);
            escribir(g, n, caso.campo, texto);
            EXPECT_EQ(textos(), caso.pregunta(texto)) << qPrintable(textos().join(u'|'));
            const QStringList despues = contar(texto).split(u'|');
            if (crea) {
                // One entry more than before, and the cell must hold the highest id, which is the
                // entry just made.
                EXPECT_EQ(despues.value(0).toInt(), antes.section(u'|', 0, 0).toInt() + 1);
                EXPECT_EQ(g.cellValue(n, col).toLongLong(), despues.value(1).toLongLong());
            } else {
                // A refused text leaves both the count and the highest id as they were, and the
                // cell ends empty.
                EXPECT_EQ(despues.join(u'|'), antes);
                EXPECT_TRUE(g.cellValue(n, col).isNull()) << qPrintable(g.cellValue(n, col).toString());
            }
            g.cancelEdit();
            g.cancelEdit();
        }
        // Typed and taken back: an empty cell is no text, and nothing is asked.
        ASSERT_TRUE(escribir(g, filaNueva(g), "Fecha", QStringLiteral("15/04/2024")));
        const int n = g.Row();
        dialogos.limpiar();
        // The character is typed and removed before the cell is left, so the check sees an edited
        // cell with nothing in it. Leaving it untouched would not show that the edit itself asks
        // nothing.
        ASSERT_TRUE(g.typeText(n, col, QStringLiteral("x")));
        ASSERT_TRUE(g.typeText(n, col, QString()));
        g.leaveCell();
        EXPECT_TRUE(textos().isEmpty()) << qPrintable(textos().join(u'|'));
        g.cancelEdit();
        g.cancelEdit();
    }
}

// An item typed instead of picked, in another spelling than the list's, is
// asked about in the entries and count windows even when it names a listed
// item: "No" takes that item (no second one), "Cancelar" records nothing.
TEST_F(VentanasKardexVentana, UnElementoEscritoComoLaListaLoNombraSePregunta)
{
    const QString pregunta = QStringLiteral("Si desea crear un evento, oprima SI.\r\nSi desea crear un insumo, oprima NO.\r\n"
                                            "Cancelar para Salir.");
    const qint64 elementos = Contar(c(), QStringLiteral("ListaElementos"));
    {
        frmKardexEntradas w;
        DataGrid& g = *w.grdKardex;
        ASSERT_TRUE(escribir(g, filaNueva(g), "Fecha", QStringLiteral("15/04/2024")));
        const int n = g.Row();
        dialogos.limpiar();
        // No means a supply and not an event. Since the name matches a listed item apart from its
        // case, the cell takes that item's id, and the total at the end of the test shows that
        // none was added.
        dialogos.encolarRespuesta(Dialogos::vbNo);
        ASSERT_TRUE(escribir(g, n, "Elemento", QStringLiteral("sal MINERAL")));
        EXPECT_EQ(textos(), QStringList{pregunta});
        EXPECT_EQ(g.cellValue(n, columna(g, "Elemento")).toLongLong(), f.sal);
        g.cancelEdit();
        g.cancelEdit();
    }
    {
        frmKardexInventario w;
        DataGrid& g = *w.grdKardex;
        ASSERT_TRUE(escribir(g, filaNueva(g), "Fecha", QStringLiteral("20/04/2024")));
        const int n = g.Row();
        dialogos.limpiar();
        // Cancel in the count window must leave neither a supply nor a treatment called "urea",
        // which the last two checks look for.
        dialogos.encolarRespuesta(Dialogos::vbCancel);
        escribir(g, n, "Elemento", QStringLiteral("urea"));
        EXPECT_EQ(textos(), QStringList{pregunta});
        g.cancelEdit();
        g.cancelEdit();
    }
    EXPECT_EQ(Contar(c(), QStringLiteral("ListaElementos")), elementos);
    EXPECT_EQ(Contar(c(), QStringLiteral("ListaPreventiva"), QStringLiteral("DescripcionTratamiento = 'urea' COLLATE BINARY")), 0);
}

TEST_F(VentanasKardexVentana, LaEntradaDeSemenRedondeaLasPajillasYSeActualiza)
{
    fincakardex::parametro(c(), QStringLiteral("SemenEnKardex"), QStringLiteral("SI"));
    frmKardexEntradas w;
    DataGrid& g = *w.grdKardex;
    ASSERT_TRUE(escribir(g, filaNueva(g), "Fecha", QStringLiteral("15/04/2024")));
    const int n = g.Row();
    ASSERT_TRUE(elegir(g, n, "Elemento", QStringLiteral("Semen_R12")));
    // Straws are whole, so the mirror rounds, with halves going to the even number: 2.5 becomes 2
    // here and 3.5 becomes 4 in the edit below. Rounding halves up would give 3 for the first.
    ASSERT_TRUE(escribir(g, n, "Cantidad", QStringLiteral("2,5")));
    ASSERT_TRUE(escribir(g, n, "Valor", QStringLiteral("50")));
    ASSERT_TRUE(elegir(g, n, "IDMotivoCompraKardex", QStringLiteral("Donación")));
    ASSERT_TRUE(elegir(g, n, "IDProveedor", QStringLiteral("Agroinsumos")));
    ASSERT_TRUE(g.Update()) << qPrintable(textos().join(u'|'));
    EXPECT_EQ(Contar(c(), QStringLiteral("EntradasSemen"), QStringLiteral("IDElemento = ? AND Cantidad = 2 AND Proveedor = 'Agroinsumos'"),
                     {f.toro}),
              1);
    ASSERT_TRUE(escribir(g, n, "Cantidad", QStringLiteral("3,5")));
    ASSERT_TRUE(g.Update()) << qPrintable(textos().join(u'|'));
    // The edit must rewrite the mirrored entry it made before. A second row would count the straws
    // twice.
    EXPECT_EQ(Contar(c(), QStringLiteral("EntradasSemen")), 1);
    EXPECT_EQ(Contar(c(), QStringLiteral("EntradasSemen"), QStringLiteral("Cantidad = 4")), 1);
}

// A reason or supplier cell left empty reaches the semen entry as 0 (none),
// so the semen entry's own checks refuse it; the supply entry is written.
TEST_F(VentanasKardexVentana, LaEntradaDeSemenSinMotivoNiProveedorNoSeRefleja)
{
    fincakardex::parametro(c(), QStringLiteral("SemenEnKardex"), QStringLiteral("SI"));
    frmKardexEntradas w;
    DataGrid& g = *w.grdKardex;
    ASSERT_TRUE(escribir(g, filaNueva(g), "Fecha", QStringLiteral("15/04/2024")));
    const int n = g.Row();
    ASSERT_TRUE(elegir(g, n, "Elemento", QStringLiteral("Semen_R12")));
    ASSERT_TRUE(escribir(g, n, "Cantidad", QStringLiteral("2")));
    ASSERT_TRUE(escribir(g, n, "Valor", QStringLiteral("50")));
    // The save succeeds even though the mirror is refused: the supply entry stands by itself, with
    // its reason and supplier stored as null, and the boxes tell what the semen entry lacked.
    ASSERT_TRUE(g.Update()) << qPrintable(textos().join(u'|'));
    EXPECT_EQ(Contar(c(), QStringLiteral("EntradasSemen")), 0);
    const QString dicho = textos().join(u'|');
    EXPECT_TRUE(dicho.contains(QStringLiteral("Debe ingresar el motivo de entrada del semen"))) << qPrintable(dicho);
    EXPECT_TRUE(dicho.contains(QStringLiteral("Debe ingresar el proveedor del semen"))) << qPrintable(dicho);
    EXPECT_EQ(Contar(c(), QStringLiteral("EntradasKardex"),
                     QStringLiteral("IDElemento = ? AND IDMotivoCompraKardex IS NULL AND IDProveedor IS NULL"), {f.semen}),
              1);
}

TEST_F(VentanasKardexVentana, UnConteoNuevoTomaFechaYGuidYElCerradoNoSeBorra)
{
    frmKardexInventario w;
    DataGrid& g = *w.grdKardex;
    // Picking an item in the blank row is enough to start it. The date is not typed, so the window
    // fills in today, 20 April, and gives the row its identifier at once.
    ASSERT_TRUE(elegir(g, filaNueva(g), "Elemento", QStringLiteral("Urea")));
    int n = g.Row();
    EXPECT_EQ(g.cellValue(n, 0).toDate(), QDate(2024, 4, 20));
    const QString guid = g.cellValue(n, columna(g, "GuidKardexInventario")).toString();
    // A GUID has 36 characters with its hyphens, and the two braces make 38. Letters are expected
    // in upper case.
    EXPECT_EQ(guid.size(), 38);
    EXPECT_TRUE(guid.startsWith(u'{') && guid.endsWith(u'}') && guid == guid.toUpper());
    ASSERT_TRUE(escribir(g, n, "Fecha", QStringLiteral("12/04/2024")));
    ASSERT_TRUE(escribir(g, n, "Cantidad", QStringLiteral("4")));
    ASSERT_TRUE(g.Update()) << qPrintable(textos().join(u'|'));
    // The stored row must carry the identifier shown while it was being edited, not a new one made
    // on saving.
    EXPECT_EQ(Contar(c(), QStringLiteral("InventarioKardex"), QStringLiteral("GuidKardexInventario = ?"), {guid}), 1);
    // The next new row starts on the last saved row's date.
    ASSERT_TRUE(elegir(g, filaNueva(g), "Elemento", QStringLiteral("Sal mineral")));
    EXPECT_EQ(g.cellValue(g.Row(), 0).toDate(), QDate(2024, 4, 12));
    g.cancelEdit();
    g.cancelEdit();

    // The range is widened back to 20 February so that the closed March count is among the rows
    // and can be chosen for deletion.
    w.dtpKardexDesde->setDate(QDate(2024, 2, 20));
    const int marzo = filaDe(g, "IDInventarioKardex", f.conteoUrea);
    ASSERT_GE(marzo, 0);
    dialogos.limpiar();
    // No answer is queued and a single message is expected: the closed month is told before the
    // user is asked to confirm anything.
    EXPECT_FALSE(g.deleteRow(marzo));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("No puede eliminar este inventario, pues ya está cerrado.")});
    EXPECT_EQ(Contar(c(), QStringLiteral("InventarioKardex"), QStringLiteral("IDInventarioKardex = ?"), {f.conteoUrea}), 1);
}

TEST_F(VentanasKardexVentana, UnConteoConEmbrionSalidoNoSeBorra)
{
    // The count is on an open day, so its month does not protect it. What does is the embryo
    // linked to it below, which has already left on 15 April.
    const qint64 conteo = fincakardex::insertar(
        c(), QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (?, '2024-04-11', 1, 10)"),
        {f.urea});
    const qint64 embrion = fincakardex::insertar(c(), QStringLiteral("INSERT INTO Embrion (Nombre) VALUES ('E-1')"));
    c().execute(QStringLiteral("INSERT INTO EmbrionKardexInventario (IDEmbrion, IDKardexInventario, Fecha) VALUES (?, ?, '2024-04-11')"),
                {embrion, conteo});
    c().execute(QStringLiteral("INSERT INTO EmbrionKardexSalida (IDEmbrion, Fecha) VALUES (?, '2024-04-15')"), {embrion});
    frmKardexInventario w;
    DataGrid& g = *w.grdKardex;
    const int fila = filaDe(g, "IDInventarioKardex", conteo);
    ASSERT_GE(fila, 0);
    // The deletion is confirmed, and still the second box refuses it. The embryo's exit would
    // otherwise remain without the count that brought the embryo in.
    dialogos.encolarRespuesta(Dialogos::vbYes);
    EXPECT_FALSE(g.deleteRow(fila));
    ASSERT_EQ(textos().size(), 2);
    EXPECT_EQ(textos()[1], QStringLiteral("El embrión E-1 tiene registrada una salida el 2024-04-15.\r\n\r\n"
                                          "Elimine primero la salida para poder eliminar este inventario."));
    EXPECT_EQ(Contar(c(), QStringLiteral("InventarioKardex"), QStringLiteral("IDInventarioKardex = ?"), {conteo}), 1);
}

TEST_F(VentanasKardexVentana, ElLoginDelConteoSePideAlPrimerGuardadoSolamente)
{
    fincakardex::parametro(c(), QStringLiteral("UsuarioKardex"), QStringLiteral("SI"));
    c().execute(QStringLiteral("INSERT INTO Usuario (Usuario, Nombre, Password) VALUES ('ana', 'Ana', 'clave')"));
    // The hook counts how often a login is requested and reads cancela by reference, so the test
    // can turn the next login from a cancelled one into ana's without replacing the hook.
    int pedidos = 0;
    bool cancela = true;
    basLoginInterno::setMostrarVentanaLogin([&] {
        ++pedidos;
        if (cancela)
            return std::shared_ptr<CLoginInterno>();
        // The user is logged in before being returned, since the window receives a finished login
        // and not just a name and a password.
        auto l = std::make_shared<CLoginInterno>();
        l->setUsuario(QStringLiteral("ana"));
        l->setPassword(QStringLiteral("clave"));
        l->LoguearUsuario();
        return l;
    });
    frmKardexInventario w;
    DataGrid& g = *w.grdKardex;
    ASSERT_TRUE(elegir(g, filaNueva(g), "Elemento", QStringLiteral("Urea")));
    const int n = g.Row();
    ASSERT_TRUE(escribir(g, n, "Cantidad", QStringLiteral("4")));
    EXPECT_EQ(pedidos, 0);  // no login in the cells
    EXPECT_FALSE(g.Update());
    EXPECT_EQ(textos(), QStringList{QStringLiteral("No está autorizado para registrar inventario de kárdex.\r\n")});
    // The same row is saved again once the login works, so a cancelled login costs the user
    // nothing that was typed.
    cancela = false;
    ASSERT_TRUE(g.Update()) << qPrintable(textos().join(u'|'));
    ASSERT_TRUE(elegir(g, filaNueva(g), "Elemento", QStringLiteral("Sal mineral")));
    ASSERT_TRUE(escribir(g, g.Row(), "Cantidad", QStringLiteral("1")));
    ASSERT_TRUE(g.Update());
    // One cancelled and one accepted login make two. The second row was saved without a third, and
    // both rows carry the user, so the window remembers who logged in.
    EXPECT_EQ(pedidos, 2);
    EXPECT_EQ(Contar(c(), QStringLiteral("InventarioKardex"), QStringLiteral("Usuario = 'ana'")), 2);
}

// Runs the same refused row through any of the three windows. It stands outside the fixture, so it
// is given the dialog service, and it returns void because the fatal ASSERT macros require that.
template <class Ventana>
void RechazoDetieneLaPestanaYElCierre(Dialogos::ScriptedDialogService& dialogos)
{
    Ventana w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    DataGrid& g = *w.grdKardex;
    // A quantity alone: no date, no item.
    ASSERT_TRUE(g.typeText(g.displayRowCount() - 1, g.Columns().indexOf(QStringLiteral("Cantidad")), QStringLiteral("1")) &&
                g.leaveCell());
    const int filas = g.ApproxCount();
    dialogos.limpiar();
    // The tab's signal is emitted directly, as a click on it would do. The tab has to save the
    // pending row before loading anything, so the refusal shows one box and the row count stays
    // the same.
    emit w.tabKardex->tabBarClicked(0);
    EXPECT_EQ(dialogos.textosMostrados().size(), 1);
    EXPECT_EQ(g.ApproxCount(), filas);
    EXPECT_FALSE(g.Update());
    // Closing must be refused while the row is pending, or its data would be lost in silence. Two
    // Esc keys then give the row up, after which the window may close.
    EXPECT_FALSE(w.close());
    QTest::keyClick(&g, Qt::Key_Escape);
    QTest::keyClick(&g, Qt::Key_Escape);
    EXPECT_TRUE(w.close());
}

TEST_F(VentanasKardexVentana, EnCadaVentanaUnaFilaRechazadaEsperaAEsc)
{
    RechazoDetieneLaPestanaYElCierre<frmKardexEntradas>(dialogos);
    RechazoDetieneLaPestanaYElCierre<frmKardexInventario>(dialogos);
    RechazoDetieneLaPestanaYElCierre<frmKardexSalidas>(dialogos);
}

TEST_F(VentanasKardexVentana, UnaFechaCorregidaNoRecargaYUnEncabezadoOrdena)
{
    frmKardexSalidas w;
    DataGrid& g = *w.grdKardex;
    const int filas = g.ApproxCount();
    // The row is inserted behind the window's back. It works as a marker: while the grid does not
    // show it, the grid has not been loaded again.
    c().execute(QStringLiteral("INSERT INTO SalidasKardex (IDElemento, Fecha, Cantidad) VALUES (?, '2024-04-19', 1)"), {f.urea});
    fechaYSalir(w.dtpKardexHasta, QDate(2024, 4, 21));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("La fecha \"hasta\" no debe ser mayor a la fecha actual")});
    EXPECT_EQ(w.dtpKardexHasta->date(), QDate(2024, 4, 20));
    EXPECT_EQ(g.ApproxCount(), filas);  // the rows shown before stay
    // A header click queries again, in the items' order.
    g.clickHeader(columna(g, "Elemento"));
    // The marker now appears, so the header click did run the query again, and the names below
    // come in alphabetical order.
    ASSERT_EQ(g.ApproxCount(), filas + 1);
    QStringList items;
    for (int i = 0; i < g.ApproxCount(); ++i)
        items << g.cellText(i, columna(g, "Elemento"));
    EXPECT_EQ(items, (QStringList{QStringLiteral("Sal mineral"), QStringLiteral("Semen_R12"), QStringLiteral("Urea"),
                                  QStringLiteral("Urea")}));
}

// Column by column as each window lays its grid out: caption, width in
// twips and the side of the cells; no heading is centred (the windows set
// none, so each keeps the grid's own).
struct ColumnaDisenada {
    const char* campo;
    const char* titulo;
    int ancho;
    int alineacion;
};

template <class Ventana>
void ColumnasComoSeDisenan(const std::vector<ColumnaDisenada>& esperadas)
{
    Ventana w;
    DataGrid& g = *w.grdKardex;
    // The visible columns are counted so that an extra one is noticed; the loop below finds only
    // those that are missing or differ. It looks them up by field name, so it does not check their
    // order.
    int visibles = 0;
    for (int i = 0; i < g.Columns().Count(); ++i)
        if (g.Columns()[i].Visible())
            ++visibles;
    EXPECT_EQ(visibles, int(esperadas.size())) << qPrintable(w.objectName());
    for (const ColumnaDisenada& e : esperadas) {
        SCOPED_TRACE(std::string(qPrintable(w.objectName())) + " " + e.campo);
        const int i = g.Columns().indexOf(QString::fromLatin1(e.campo));
        ASSERT_GE(i, 0);
        const DataGridColumn& col = g.Columns()[i];
        EXPECT_TRUE(col.Visible());
        EXPECT_EQ(col.Caption(), QString::fromUtf8(e.titulo));
        EXPECT_EQ(col.Width(), e.ancho);
        EXPECT_EQ(col.Alignment(), e.alineacion);
        EXPECT_NE(col.HeadAlignment(), int(dbgCenter));
    }
}

TEST_F(VentanasKardexVentana, CadaRejillaLlevaSusColumnasYSusEncabezadosSinCentrar)
{
    ColumnasComoSeDisenan<frmKardexEntradas>({{"Fecha", "Fecha", 1500, dbgGeneral},
                                              {"Elemento", "Elemento (Referencia)", 4000, dbgLeft},
                                              {"Cantidad", "Cantidad (Und, ml o Kg)", 1800, dbgRight},
                                              {"Valor", "Valor", 1800, dbgRight},
                                              {"Factura", "Factura", 1800, dbgRight},
                                              {"IDMotivoCompraKardex", "Motivo", 1800, dbgRight},
                                              {"IDProveedor", "Proveedor", 4000, dbgRight},
                                              {"Usuario", "Usuario", 1500, dbgGeneral}});
    ColumnasComoSeDisenan<frmKardexInventario>({{"Fecha", "Fecha", 1500, dbgGeneral},
                                                {"Elemento", "Elemento", 2000, dbgLeft},
                                                {"Observaciones", "Observaciones", 2000, dbgLeft},
                                                {"Cantidad", "Cantidad (Und o Kg)", 1800, dbgRight},
                                                {"Valor", "Valor", 1800, dbgRight},
                                                {"Usuario", "Usuario", 1800, dbgRight}});
    ColumnasComoSeDisenan<frmKardexSalidas>({{"Fecha", "Fecha", 1500, dbgGeneral},
                                             {"Elemento", "Elemento", 2000, dbgLeft},
                                             {"Cantidad", "Cantidad (Und, ml o Kg)", 1800, dbgRight},
                                             {"IDMotivoSalidaKardex", "Motivo", 2000, dbgLeft},
                                             {"IDListaCuentasKardex", "Cuenta kardex", 2000, dbgLeft},
                                             {"Usuario", "Usuario", 1500, dbgLeft}});
}

TEST_F(VentanasKardexVentana, UnaFilaRechazadaDetieneLaPestanaYElCierre)
{
    frmKardexSalidas w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    DataGrid& g = *w.grdKardex;
    // Only the date is given, so the row lacks its item and cannot be saved by the tab, by Update
    // or by closing.
    ASSERT_TRUE(escribir(g, filaNueva(g), "Fecha", QStringLiteral("12/04/2024")));
    const int filas = g.ApproxCount();
    emit w.tabKardex->tabBarClicked(0);
    EXPECT_EQ(textos().size(), 1);  // the row check told why
    EXPECT_EQ(g.ApproxCount(), filas);
    EXPECT_FALSE(g.Update());
    EXPECT_TRUE(w.FilaRechazada());
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&g, Qt::Key_Escape);
    QTest::keyClick(&g, Qt::Key_Escape);
    // Giving up the row must also clear the mark of the refusal, since that mark is what keeps the
    // window open.
    EXPECT_FALSE(w.FilaRechazada());
    EXPECT_TRUE(w.close());
}

}  // namespace

namespace {

// The compact editor on 15 May 2024, over the same ledger and a few entries.
class KardexCompacto : public VentanasKardexVentana {
protected:
    void SetUp() override
    {
        VentanasKardexVentana::SetUp();
        // The clock moves on to 15 May after the base has seeded the farm for April, so the seeded
        // rows are now about a month old and fall at the edge of the editor's range.
        Reloj::Fijar(QDateTime(QDate(2024, 5, 15), QTime(9, 0)));
        // The days test the one-month range that ends on 15 May: 15 April is its first day and is
        // shown, 14 April lies just outside.
        for (const char* dia : {"2024-04-14", "2024-04-15", "2024-05-15"})
            c().execute(QStringLiteral("INSERT INTO EntradasKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (?, ?, 1, 7)"),
                        {f.sal, QString::fromLatin1(dia)});
    }
    // The dates are written as year, month and day, so sorting them as text sorts them by day, and
    // the tests do not depend on the order in which the grid lists its rows.
    static QStringList fechas(DataGrid& g)
    {
        QStringList r;
        for (int i = 0; i < g.ApproxCount(); ++i)
            r << g.cellValue(i, 0).toDate().toString(Qt::ISODate);
        r.sort();
        return r;
    }
};

TEST_F(KardexCompacto, LasPestanasMuestranSuDiaOSuMes)
{
    frmKardex w;
    DataGrid& g = *w.grdKardex;
    // Counts: those of the latest count day on or before the date.
    EXPECT_EQ(fechas(g), QStringList{QStringLiteral("2024-04-10")});
    w.tabKardex->setCurrentIndex(frmKardex::Entradas);
    EXPECT_EQ(fechas(g), (QStringList{QStringLiteral("2024-04-15"), QStringLiteral("2024-05-15")}));
    EXPECT_EQ(g.Columns()[2].Caption(), QStringLiteral("Proveedor"));
    fechaYSalir(w.dtpKardex, QDate(2024, 3, 31));  // from 29 February
    // One row on each side of the limit: a month back from 31 March is 29 February, so the row of
    // the 29th is shown and that of the 28th is not.
    c().execute(QStringLiteral("INSERT INTO EntradasKardex (IDElemento, Fecha, Cantidad) VALUES (?, '2024-02-29', 1), "
                               "(?, '2024-02-28', 1)"),
                {f.sal, f.sal});
    // The rows were inserted after the date change had loaded the grid, so it is asked to load
    // again.
    w.AlistarRejilla(frmKardex::Entradas);
    EXPECT_EQ(fechas(g), QStringList{QStringLiteral("2024-02-29")});
    fechaYSalir(w.dtpKardex, QDate(2024, 5, 16));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("La fecha no debe ser mayor a la fecha actual")});
    EXPECT_EQ(w.dtpKardex->date(), QDate(2024, 5, 15));
    // Today's range would show the May entry. The February row is still there, so moving the date
    // back to today did not reload the grid.
    EXPECT_EQ(fechas(g), QStringList{QStringLiteral("2024-02-29")});  // no reload after the correction
}

TEST_F(KardexCompacto, EscribeComoLosLibrosYUnElementoEscritoEsNuevo)
{
    frmKardex w;
    DataGrid& g = *w.grdKardex;
    w.tabKardex->setCurrentIndex(frmKardex::Entradas);
    ASSERT_TRUE(escribir(g, filaNueva(g), "Fecha", QStringLiteral("14/05/2024")));
    int n = g.Row();
    // A typed item is taken as new, even the text of one there is: asked,
    // and Yes adds a second item of that text, as typed.
    dialogos.encolarRespuesta(Dialogos::vbYes);
    ASSERT_TRUE(escribir(g, n, "Elemento", QStringLiteral("urea")));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("El registro no existe. Desea crearlo?.")});
    const qint64 urea = g.cellValue(n, 1).toLongLong();
    EXPECT_GT(urea, 0);
    // Yes makes a second item even though Urea is listed, so the new id must be neither 0 nor
    // Urea's. The count of 2 further down finds both because that comparison ignores the letter
    // case.
    EXPECT_NE(urea, f.urea);
    EXPECT_EQ(Contar(c(), QStringLiteral("ListaElementos"), QStringLiteral("IDElemento = ? AND Descripcion = 'urea' COLLATE BINARY"),
                     {urea}),
              1);
    ASSERT_TRUE(escribir(g, n, "Cantidad", QStringLiteral("3")));
    dialogos.limpiar();
    ASSERT_TRUE(g.Update()) << qPrintable(textos().join(u'|'));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(Contar(c(), QStringLiteral("ListaElementos"), QStringLiteral("Descripcion = 'Urea'")), 2);
    EXPECT_EQ(Contar(c(), QStringLiteral("EntradasKardex"),
                     QStringLiteral("IDElemento = ? AND date(Fecha) = '2024-05-14' AND Cantidad = 3 AND "
                                    "GuidKardexEntrada IS NOT NULL AND Modificado IS NOT NULL"),
                     {urea}),
              1);

    // This editor applies no closed month: a closed date is taken.
    ASSERT_TRUE(escribir(g, filaNueva(g), "Fecha", QStringLiteral("30/03/2024")));
    // The closed-month message of the other windows must not appear here: 30 March is refused by
    // them and accepted by this editor.
    EXPECT_TRUE(textos().isEmpty()) << qPrintable(textos().join(u'|'));
    // A text no list holds: Yes adds the item alone, stamped, and no
    // treatment of its text; it stays when the row is abandoned.
    dialogos.encolarRespuesta(Dialogos::vbYes);
    ASSERT_TRUE(escribir(g, g.Row(), "Elemento", QStringLiteral("Melaza de caña")));
    EXPECT_EQ(Contar(c(), QStringLiteral("ListaElementos"),
                     QStringLiteral("Descripcion = 'Melaza de caña' AND GuidListaElementoKardex IS NOT NULL "
                                    "AND Creado IS NOT NULL AND Modificado IS NOT NULL")),
              1);
    EXPECT_EQ(Contar(c(), QStringLiteral("ListaPreventiva"), QStringLiteral("DescripcionTratamiento = 'Melaza de caña'")), 0);
    dialogos.limpiar();
    g.cancelEdit();
    g.cancelEdit();

    // The available quantity is the item's own stock, counted from its own
    // latest count: Urea's count of 10 April leaves salt's 8 - 3 and the
    // entries of the 14th and 15th. The exits window shows the same figure
    // for the same item and day. The exit is written without a value.
    w.tabKardex->setCurrentIndex(frmKardex::Salidas);
    EXPECT_FALSE(w.lblDisponible->isHidden());
    ASSERT_TRUE(escribir(g, filaNueva(g), "Fecha", QStringLiteral("20/04/2024")));
    n = g.Row();
    // Typed, even as an item's text, an exit's item is refused and the cell emptied.
    dialogos.limpiar();
    ASSERT_TRUE(escribir(g, n, "Elemento", QStringLiteral("Sal mineral")));
    EXPECT_EQ(textos(),
              QStringList{QStringLiteral("El registro no existe. Si desea registrarlo debe hacerlo con una entrada a kardex.")});
    EXPECT_TRUE(g.isCellEmpty(n, 1));
    ASSERT_TRUE(elegir(g, n, "Elemento", QStringLiteral("Sal mineral")));
    // On 20 April the figure is 8 - 3 + 1 + 1 = 7. The entry of 15 May is later than the exit's
    // day and is not counted.
    EXPECT_EQ(w.lblDisponible->text(), QStringLiteral("Cantidad Disponible: 7"));
    {
        // The full exits window is opened beside this one to compare both labels for the same item
        // and day, and its row is then cancelled so that nothing of it is stored.
        frmKardexSalidas salidas;
        DataGrid& s = *salidas.grdKardex;
        ASSERT_TRUE(escribir(s, filaNueva(s), "Fecha", QStringLiteral("20/04/2024")));
        ASSERT_TRUE(elegir(s, s.Row(), "Elemento", QStringLiteral("Sal mineral")));
        EXPECT_EQ(salidas.lblDisponible->text(), w.lblDisponible->text());
        s.cancelEdit();
        s.cancelEdit();
    }
    // Changing the day works the figure out again: on 9 April the two entries have not yet come
    // in. The date is then set back, so the exit is stored on the 20th.
    ASSERT_TRUE(escribir(g, n, "Fecha", QStringLiteral("09/04/2024")));
    EXPECT_EQ(w.lblDisponible->text(), QStringLiteral("Cantidad Disponible: 5"));  // 8 - 3
    ASSERT_TRUE(escribir(g, n, "Fecha", QStringLiteral("20/04/2024")));
    ASSERT_TRUE(escribir(g, n, "Cantidad", QStringLiteral("2")));
    ASSERT_TRUE(g.Update()) << qPrintable(textos().join(u'|'));
    EXPECT_EQ(Contar(c(), QStringLiteral("SalidasKardex"),
                     QStringLiteral("IDElemento = ? AND date(Fecha) = '2024-04-20' AND Cantidad = 2 AND Valor IS NULL"),
                     {f.sal}),
              1);

    // A delete leaves its tombstone.
    int fila = -1;
    // The exit is found by its day, the only one in this grid on 20 April, and fila stays -1 if it
    // was not stored.
    for (int i = 0; i < g.ApproxCount(); ++i)
        if (g.cellValue(i, 0).toDate() == QDate(2024, 4, 20))
            fila = i;
    ASSERT_GE(fila, 0);
    ASSERT_TRUE(g.deleteRow(fila)) << qPrintable(textos().join(u'|'));
    EXPECT_EQ(Lapidas(c(), "SalidasKardex"), 1);
}

// The compact editor's row check tells one reason, as its box words it (no
// line break after it), and puts the cursor in the column at fault.
TEST_F(KardexCompacto, LaFilaRechazadaDiceSuMotivoEnSuColumna)
{
    struct Caso {
        const char* fecha;
        bool conElemento;
        const char* cantidad;
        const char* mensaje;
        int columna;
    };
    // The first case lacks a date and also has a negative quantity, and only the date is told: the
    // check stops at its first reason, in the order date, item, quantity. Quantity is column 3
    // here because the supplier comes before it.
    const Caso casos[] = {
        {"", true, "-1", "Debe relacionar la transacción con una fecha válida.", 0},
        {"14/05/2024", false, "2", "Debe relacionar algún elemento en la transacción.", 1},
        {"14/05/2024", true, "-1", "Cantidad no válida.", 3},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.mensaje);
        frmKardex w;
        DataGrid& g = *w.grdKardex;
        w.tabKardex->setCurrentIndex(frmKardex::Entradas);
        int n = filaNueva(g);
        // An empty date means that the step is left out, so the row is started by the next cell
        // that is written. The row is read again after each start for that reason.
        if (*k.fecha) {
            ASSERT_TRUE(escribir(g, n, "Fecha", QString::fromUtf8(k.fecha)));
            n = g.Row();
        }
        if (k.conElemento) {
            ASSERT_TRUE(elegir(g, n, "Elemento", QStringLiteral("Sal mineral")));
            n = g.Row();
        }
        // The cell takes -1 without protest; the quantity is judged when the row is saved, so the
        // messages are cleared before Update and the one box left is the row check's.
        ASSERT_TRUE(escribir(g, n, "Cantidad", QString::fromUtf8(k.cantidad)));
        dialogos.limpiar();
        EXPECT_FALSE(g.Update());
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(k.mensaje)});
        ASSERT_FALSE(dialogos.mensajes().empty());
        EXPECT_EQ(dialogos.mensajes().back().titulo, QStringLiteral("Kardex"));
        EXPECT_EQ(g.Col(), k.columna);
        EXPECT_TRUE(w.FilaRechazada());
        g.cancelEdit();
        g.cancelEdit();
    }
}

// The available quantity that cannot be read is the compact editor's own
// failure for the handler; the label keeps what it showed, no 0.
TEST_F(KardexCompacto, UnDisponibleQueNoSeLeeVaAlManejadorDelKardex)
{
    frmKardex w;
    DataGrid& g = *w.grdKardex;
    w.tabKardex->setCurrentIndex(frmKardex::Salidas);
    ASSERT_TRUE(escribir(g, filaNueva(g), "Fecha", QStringLiteral("20/04/2024")));
    int n = g.Row();
    ASSERT_TRUE(elegir(g, n, "Elemento", QStringLiteral("Sal mineral")));
    n = g.Row();
    ASSERT_EQ(w.lblDisponible->text(), QStringLiteral("Cantidad Disponible: 7"));
    // The label is worked out again when the quantity is written, so the entries table is hidden
    // only for that write. It has to be back before the checks and the end of the test.
    c().execute(QStringLiteral("ALTER TABLE EntradasKardex RENAME TO EntradasKardexFuera"));
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    ASSERT_TRUE(escribir(g, n, "Cantidad", QStringLiteral("2")));
    c().execute(QStringLiteral("ALTER TABLE EntradasKardexFuera RENAME TO EntradasKardex"));
    // The 7 is the figure from before the failure. A label set to 0 would tell the user that there
    // is no stock when it only could not be read.
    EXPECT_EQ(w.lblDisponible->text(), QStringLiteral("Cantidad Disponible: 7"));
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores "
                                        "ORDER BY rowid DESC LIMIT 1"))
                  .toString(),
              QStringLiteral("CargarDisponible|frmKardex|0"));
    g.cancelEdit();
    g.cancelEdit();
}

}  // namespace
