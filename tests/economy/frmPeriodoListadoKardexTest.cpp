// The supplies listing dialog offscreen: its lists and captions by kind,
// the product card's one item, the dates it starts on, and what OK and
// Cancel write and open.

#include "support/FincaPrueba.h"
#include "support/LugaresTwips.h"

#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WindowManager.h"
#include "economy/frmEconoWeb.h"
#include "economy/frmPeriodoListadoKardex.h"
#include "inventory/ListadosKardex.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Prepares a farm with a few supplies and entries, a fixed clock and an area for the page windows.
// The dialogs under test are local to each test and borrow the farm's connection, so they are gone
// before the fixture's members.
class frmPeriodoListadoKardexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 31 May is chosen because April has no day 31: the start date one month back has to fall
        // on 30 April.
        Reloj::Fijar(QDateTime(QDate(2024, 5, 31), QTime(10, 0)));
        Dialogos::instalar(&dialogos);
        area.resize(900, 700);
        area.show();
        WindowManager::instancia().setMdiArea(&area);
        auto& c = *f.conexion();
        // Inserted out of alphabetical order, so that a list sorted by name can be told from one
        // in order of insertion.
        for (const char* t : {"Urea", "Sal mineral", "Cal"})
            c.execute(QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES (?)"), {QString::fromUtf8(t)});
        c.execute(QStringLiteral("INSERT INTO Proveedores (Nombre) VALUES ('Agro')"));
        c.execute(QStringLiteral("INSERT INTO ListaMotivosSalidaKardex (Descripcion) VALUES ('Consumo')"));
        c.execute(QStringLiteral("INSERT INTO ListaCuentasKardex (Descripcion) VALUES ('Ovejas')"));
        c.execute(QStringLiteral("INSERT INTO ListaCuentasKardex (Descripcion) VALUES ('Pastos')"));
        // F-1 is on two entries, to show that an invoice is listed once. The apostrophe in F'2
        // would break a query that put the text between quotes without escaping it.
        for (const char* factura : {"F-1", "F-1", "F'2"})
            c.execute(QStringLiteral("INSERT INTO EntradasKardex (IDElemento, Fecha, Cantidad, Valor, Factura) "
                                     "VALUES (1, '2024-05-10', 1, 1, ?)"),
                      {QString::fromUtf8(factura)});
    }
    void TearDown() override
    {
        // The page windows are deleted while the area is still the manager's; the area is
        // withdrawn after that, and the clock is released last.
        qDeleteAll(area.subWindowList());
        WindowManager::instancia().setMdiArea(nullptr);
        Dialogos::instalar(nullptr);
        Reloj::Liberar();
    }
    // Keeps the order shown, so comparing the result checks the sorting along with the content.
    static QStringList textos(const QListWidget* l)
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    }
    // Changing the check state raises the list's change signal just as a click does, and that lets
    // the dialog apply its rule of a single item. A text that is not in the list marks nothing.
    static void marcar(QListWidget* l, const QString& texto)
    {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text() == texto)
                l->item(i)->setCheckState(Qt::Checked);
    }
    static QStringList marcados(const QListWidget* l)
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->checkState() == Qt::Checked)
                r << l->item(i)->text();
        return r;
    }

    // Declared first and so destroyed last, after the dialog service and the area.
    fincaprueba::FincaAbierta f;
    Dialogos::ScriptedDialogService dialogos;
    QMdiArea area;
};

TEST_F(frmPeriodoListadoKardexTest, CadaTipoMuestraSusListasYFechas)
{
    // The template's accounts with the farm's own, by name.
    const QStringList kCuentas{"Ovejas", "Pastos", "Reproducción", "Sanidad"};
    // One row per listing code with what its dialog must show. An empty caption means that the
    // list is hidden. Code 33 is the one without a start date, and codes 91 and 100 must look the
    // same.
    const struct {
        int codigo;
        const char* titulo;
        const char* segunda;  // "" when hidden
        const char* tercera;
        bool excluir, inicio;
        QStringList segundaLista, terceraLista;
    } casos[] = {
        {33, "Saldos", "", "", true, false, {}, {}},
        {31, "Entradas", "Proveedores", "Factura", false, true, {"Agro"}, {"F'2", "F-1"}},
        {32, "Salidas", "Motivos", "Cuenta kardex", false, true, {"Consumo"}, kCuentas},
        {91, "Movimientos", "", "Cuenta kardex", true, true, {}, kCuentas},
        {92, "Ficha Insumo", "", "", true, true, {}, {}},
        {100, "Movimientos", "", "Cuenta kardex", true, true, {}, kCuentas},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.codigo);
        // A fresh dialog for each code, so no list or caption is left over from the kind before.
        frmPeriodoListadoKardex dlg(*f.conexion(), frmPeriodoListadoKardex::TipoDeCodigo(k.codigo));
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(k.titulo));
        EXPECT_EQ(textos(dlg.lstElementos), (QStringList{"Cal", "Sal mineral", "Urea"}));
        const bool segunda = *k.segunda != 0, tercera = *k.tercera != 0;
        // isHidden() is used because the dialog has not been shown yet; isVisible() would be false
        // for every child at this point.
        EXPECT_EQ(!dlg.lstProveedorMotivo->isHidden(), segunda);
        EXPECT_EQ(!dlg.lstFacturaCuenta->isHidden(), tercera);
        if (segunda) {
            EXPECT_EQ(dlg.lblProveedorMotivo->text(), QString::fromUtf8(k.segunda));
            // The farm's own among the template's, by name.
            const QStringList t = textos(dlg.lstProveedorMotivo);
            // The template brings entries of its own, so the test asks only that the farm's entry
            // is present and that the whole list equals a copy sorted without regard to case.
            EXPECT_TRUE(t.contains(k.segundaLista.front()));
            QStringList ordenados = t;
            ordenados.sort(Qt::CaseInsensitive);
            EXPECT_EQ(t, ordenados);
        }
        if (tercera) {
            EXPECT_EQ(dlg.lblFacturaCuenta->text(), QString::fromUtf8(k.tercera));
            EXPECT_EQ(textos(dlg.lstFacturaCuenta), k.terceraLista);  // an invoice of several entries once
        }
        EXPECT_EQ(!dlg.chkExcluirNulos->isHidden(), k.excluir);
        EXPECT_EQ(!dlg.dtpFechaIni->isHidden(), k.inicio);
        EXPECT_FALSE(dlg.dtpFechaFin->isHidden());
        // Checked for each kind, even code 33, where the box is hidden: the date is set all the
        // same.
        EXPECT_EQ(dlg.dtpFechaIni->date(), QDate(2024, 4, 30));
        EXPECT_EQ(dlg.dtpFechaFin->date(), QDate(2024, 5, 31));
        // The layout must fit a screen of 1280 by 720.
        EXPECT_LE(dlg.sizeHint().width(), 1280);
        EXPECT_LE(dlg.sizeHint().height(), 720);
        EXPECT_FALSE(dlg.imgLogo->pixmap().isNull());  // the ledger's picture from the program's images
        // A fixed dialog: no minimise or maximise button, no resizing.
        dlg.show();
        // The flags are read after show(), when the window has its final form.
        EXPECT_FALSE(dlg.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EsperarTamanoFijoTwips(&dlg, 7350, 4110);
    }
}

TEST_F(frmPeriodoListadoKardexTest, LaFichaPideUnElementoYSoloUno)
{
    frmPeriodoListadoKardex dlg(*f.conexion(), ListadosKardex::Ficha);
    dlg.show();
    // Nothing is marked yet. The product card must answer with a message, stay open and open no
    // page window.
    dlg.cmdOK_Click();
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes().front().texto,
              QStringLiteral("Debe seleccionar un elemento de la lista, para generar el listado"));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(area.subWindowList().isEmpty());

    // Cal is marked first and Urea second. Marking the second must clear the first, so the last
    // one marked is the one that remains.
    marcar(dlg.lstElementos, QStringLiteral("Cal"));
    marcar(dlg.lstElementos, QStringLiteral("Urea"));
    EXPECT_EQ(marcados(dlg.lstElementos), QStringList{QStringLiteral("Urea")});
    dlg.cmdOK_Click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Programa() holds the choices of the last accepted dialog, outside any dialog, so they can be
    // read after OK.
    EXPECT_EQ(ListadosKardex::Programa().sIdElementos.size(), 1);
    ASSERT_EQ(area.subWindowList().size(), 1);
    // The page on disk is read as well, to see that the mark kept in the list is the one that was
    // listed.
    QFile pagina(ListadosKardex::Ruta(ListadosKardex::Ficha));
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pagina.readAll().contains("<H2>Producto: Urea</H2>"));
}

TEST_F(frmPeriodoListadoKardexTest, AceptarAbreLaPaginaYCancelarNoEscribeNada)
{
    // The page has a fixed path, so one left by an earlier run would make the check after Cancel
    // meaningless.
    QFile::remove(ListadosKardex::Ruta(ListadosKardex::Entradas));
    {
        frmPeriodoListadoKardex dlg(*f.conexion(), ListadosKardex::Entradas);
        dlg.show();
        dlg.cmdCancel->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    EXPECT_FALSE(QFile::exists(ListadosKardex::Ruta(ListadosKardex::Entradas)));
    EXPECT_TRUE(area.subWindowList().isEmpty());

    // Two full runs on the same page file: the second must open its own window, not reuse the
    // first one's.
    for (int corrida = 0; corrida < 2; ++corrida) {
        frmPeriodoListadoKardex dlg(*f.conexion(), ListadosKardex::Entradas);
        marcar(dlg.lstFacturaCuenta, QStringLiteral("F'2"));
        dlg.show();
        dlg.cmdOK->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    // One entry after two runs shows that each run replaces the choices and does not add to them.
    // The text is held as it is in the list, with no doubled apostrophe.
    EXPECT_EQ(ListadosKardex::Programa().sFacturas, QStringList{QStringLiteral("F'2")});
    EXPECT_TRUE(ListadosKardex::Programa().sIdElementos.isEmpty());
    QFile pagina(ListadosKardex::Ruta(ListadosKardex::Entradas));
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    const QByteArray html = pagina.readAll();
    // The apostrophe may appear in the HTML as a character reference or as itself; both display
    // alike.
    EXPECT_TRUE(html.contains("<TD>F&#x27;2&nbsp;</TD>") || html.contains("<TD>F'2&nbsp;</TD>"));
    // The absence of the other invoice proves that the filter was applied, which finding F'2 alone
    // would not.
    EXPECT_FALSE(html.contains("<TD>F-1&nbsp;</TD>"));
    // A window per run, each captioned "Kardex".
    const auto ventanas = area.subWindowList();
    ASSERT_EQ(ventanas.size(), 2);
    for (QMdiSubWindow* s : ventanas) {
        // The area holds frames, so the page window is the widget inside each; the cast gives null
        // if it is of another class.
        auto* w = qobject_cast<frmEconoWeb*>(s->widget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Kardex"));
    }
    EXPECT_TRUE(dialogos.mensajes().empty());
}

// The failure goes to the central handler under the listing's name and is
// recorded; no window opens on an older page.
TEST_F(frmPeriodoListadoKardexTest, UnListadoQueFallaVaAlManejadorYNoAbreVentana)
{
    // Both listings below depend on this table, so one rename makes each of them fail.
    f.conexion()->execute(QStringLiteral("ALTER TABLE TempInventarioKardex RENAME TO OtraTabla"));
    const struct {
        ListadosKardex::Tipo tipo;
        const char* procedimiento;
    } casos[] = {{ListadosKardex::Saldos, "ListadoSaldos"}, {ListadosKardex::Movimientos, "ListadoSaldosPeriodo"}};
    for (const auto& caso : casos) {
        // Queued before OK because the error's dialog is answered inside the click.
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        frmPeriodoListadoKardex dlg(*f.conexion(), caso.tipo);
        dlg.show();
        dlg.cmdOK_Click();
        // The error is recorded under the listing's routine and the object 'frmKardexInventario',
        // not under the dialog that started it. The procedures differ between the cases, so their
        // counts do not mix.
        EXPECT_EQ(f.conexion()
                      ->scalar(QStringLiteral("SELECT count(*) FROM RegistroErrores WHERE Procedimiento = ? "
                                              "AND Objeto = 'frmKardexInventario'"),
                               {QString::fromLatin1(caso.procedimiento)})
                      .toInt(),
                  1)
            << caso.procedimiento;
        for (const auto& m : dialogos.mensajes())
            EXPECT_FALSE(m.texto.startsWith(QStringLiteral("No se pudo escribir la página del kardex")));
        // After a failure the dialog must stay on screen, so it has not accepted.
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(area.subWindowList().isEmpty());
    }
}

// A page that cannot be written is a file access error of the listing's
// own routine; no window opens on an older page.
TEST_F(frmPeriodoListadoKardexTest, UnaPaginaQueNoSeEscribeEsErrorDeAcceso)
{
    const struct {
        ListadosKardex::Tipo tipo;
        const char* procedimiento;
    } casos[] = {{ListadosKardex::Saldos, "ListadoSaldos"}, {ListadosKardex::Movimientos, "ListadoSaldosPeriodo"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.procedimiento);
        // A folder where the page goes: no file can be written there.
        const QString ruta = ListadosKardex::Ruta(caso.tipo);
        // A page already there has to go first: mkpath() cannot create a folder where a file has
        // the same name.
        QFile::remove(ruta);
        ASSERT_TRUE(QDir().mkpath(ruta));
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        frmPeriodoListadoKardex dlg(*f.conexion(), caso.tipo);
        dlg.show();
        dlg.cmdOK_Click();
        // group_concat joins the numbers of all matching records, so the result "75" checks two
        // things at once: the error's number and that it was recorded once. Two records would give
        // "75,75".
        EXPECT_EQ(f.conexion()
                      ->scalar(QStringLiteral("SELECT group_concat(Numero) FROM RegistroErrores WHERE Procedimiento = ? "
                                              "AND Objeto = 'frmKardexInventario'"),
                               {QString::fromLatin1(caso.procedimiento)})
                      .toString(),
                  QStringLiteral("75"));
        EXPECT_TRUE(area.subWindowList().isEmpty());
        // The path is the one the listing normally writes to, so the folder is removed to let
        // later tests create their page.
        QDir(ruta).removeRecursively();
    }
}

}  // namespace
