// Walks: the supplies exits, entries and stock-count windows from the
// ribbon on 20 April 2024, rows typed with keys and picked from the lists
// with the arrow keys, as the farmer keeps the ledger; the low-stock mail
// goes to the stand-in SMTP server once the exit is written.
#include "FincaKardex.h"

#include "inventory/frmKardex.h"
#include "inventory/frmKardexEntradas.h"
#include "inventory/frmKardexInventario.h"
#include "inventory/frmKardexSalidas.h"

#include "core/Reloj.h"
#include "core/grid/DataGrid.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"
#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using fincakardex::Contar;
using paseo::Paseo;

class PaseoKardex : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reloj::Fijar(QDateTime(QDate(2024, 4, 20), QTime(9, 0)));
        if (!servidor.iniciar()) {
            if (servidor.sinPermiso())
                GTEST_SKIP() << qPrintable(servidor.error());
            FAIL() << qPrintable(servidor.error());
        }
    }
    void TearDown() override
    {
        clsCDOmail::setArchivoCertificadosPorDefecto(QString());
        Reloj::Liberar();
    }
    void abrir(Paseo& p, const QString& nombre)
    {
        ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(nombre)));
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::asentar();
        f = fincakardex::Sembrar(fincaprueba::conexion(), servidor);
    }
    template <class Ventana>
    Ventana* abrirVentana(Paseo& p, int comando)
    {
        p.pulsar(comando);
        EXPECT_TRUE(p.esperarRespuestas());
        Ventana* w = nullptr;
        Paseo::esperar([&] {
            w = WindowManager::instancia().ventana<Ventana>(Ventana::kNombreVentana);
            return w && w->isVisible();
        });
        return w;
    }
    static int col(DataGrid& g, const char* campo) { return g.Columns().indexOf(QString::fromLatin1(campo)); }
    // A list cell: its list opened with Alt+Down, the entry reached with the arrows.
    static void elegir(Paseo& p, DataGrid& g, int fila, const char* campo, const QString& texto)
    {
        Paseo::clicCelda(&g, fila, col(g, campo));
        Paseo::tecla(Qt::Key_F2);
        ASSERT_TRUE(Paseo::esperar([] { return qobject_cast<QComboBox*>(Paseo::foco()) != nullptr; }));
        auto* combo = qobject_cast<QComboBox*>(Paseo::foco());
        const int i = combo->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        const int desde = std::max(combo->currentIndex(), 0);
        p.alAparecer(QStringLiteral("lista de ") + texto, [i, desde](QWidget*) {
            for (int k = desde; k < i; ++k)
                Paseo::tecla(Qt::Key_Down);
            for (int k = desde; k > i; --k)
                Paseo::tecla(Qt::Key_Up);
            Paseo::tecla(Qt::Key_Return);
        });
        Paseo::tecla(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::asentar();
    }
    static void teclear(DataGrid& g, int fila, const char* campo, const QString& texto)
    {
        Paseo::clicCelda(&g, fila, col(g, campo));
        Paseo::escribir(texto);
        Paseo::tecla(Qt::Key_Return);
        Paseo::asentar();
    }
    static int nueva(DataGrid& g) { return g.displayRowCount() - 1; }

    ServidorSmtpPrueba servidor{QStringLiteral("avisos@finca.test"), fincakardex::kClaveCorreo};
    fincakardex::Finca f;
};

// The stock beside the grid is summed as it comes and taken to the whole
// number once: 3.496 units show 3, not 3.5 and then 4.
TEST_F(PaseoKardex, ElDisponibleSeRedondeaUnaSolaVez)
{
    Paseo p;
    abrir(p, QStringLiteral("Disponible.fin"));
    fincaprueba::conexion().execute(
        QStringLiteral("INSERT INTO SalidasKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (?, '2024-04-08', 1.504, 1)"),
        {f.sal});
    auto* w = abrirVentana<frmKardexSalidas>(p, 604);
    ASSERT_NE(w, nullptr);
    DataGrid& g = *w->grdKardex;
    teclear(g, nueva(g), "Fecha", QStringLiteral("12/04/2024"));
    elegir(p, g, g.Row(), "Elemento", QStringLiteral("Sal mineral"));
    // 5 less 1.504: 3.496.
    EXPECT_EQ(w->lblDisponible->text(), QStringLiteral("Cantidad Disponible: 3"));
}

TEST_F(PaseoKardex, UnaSalidaSeTecleaSeValoraYAvisaDelLimite)
{
    Paseo p;
    abrir(p, QStringLiteral("Salidas.fin"));
    auto* w = abrirVentana<frmKardexSalidas>(p, 604);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Salidas Kardex"));
    DataGrid& g = *w->grdKardex;

    teclear(g, nueva(g), "Fecha", QStringLiteral("12/04/2024"));
    const int fila = g.Row();
    elegir(p, g, fila, "Elemento", QStringLiteral("Sal mineral"));
    EXPECT_EQ(w->lblDisponible->text(), QStringLiteral("Cantidad Disponible: 5"));
    teclear(g, fila, "Cantidad", QStringLiteral("5"));
    elegir(p, g, fila, "IDMotivoSalidaKardex", QStringLiteral("Consumo"));
    elegir(p, g, fila, "IDListaCuentasKardex", QStringLiteral("Sanidad"));
    Paseo::captura(QStringLiteral("frmKardexSalidas"), w);
    // Leaving the row writes it; the mail goes once it is on disk.
    p.responder(QStringLiteral("Correo de insumo por debajo del límite enviado satisfactoriamente"));
    Paseo::clicCelda(&g, 0, 0);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(Contar(fincaprueba::conexion(), QStringLiteral("SalidasKardex"),
                     QStringLiteral("IDElemento = ? AND date(Fecha) = '2024-04-12' AND Cantidad = 5 AND Valor = 35"),
                     {f.sal}),
              1);
    EXPECT_EQ(servidor.correos().size(), 1u);

    // Pressed again, the same window comes to the front.
    p.pulsar(604);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(WindowManager::instancia().ventana(frmKardexSalidas::kNombreVentana), w);
    EXPECT_EQ(p.principal().findChild<QMdiArea*>()->activeSubWindow(), WindowManager::marco(w));
}

// A new row begun with the space bar in the date cell of the empty line
// starts on the window's date (today on opening), the whole date selected so
// that what is typed next replaces it (the count window; the entries and
// exits carry over the last row's date, none before the first).
TEST_F(PaseoKardex, UnaFilaEmpezadaConEspacioTomaLaFechaSeleccionada)
{
    Paseo p;
    abrir(p, QStringLiteral("FechaConEspacio.fin"));
    const std::function<frmKardexMovimiento*()> ventanas[] = {
        [this, &p] { return abrirVentana<frmKardexInventario>(p, 602); },
    };
    for (const auto& abrirla : ventanas) {
        frmKardexMovimiento* w = abrirla();
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->windowTitle().toStdString());
        DataGrid& g = *w->grdKardex;
        const int fila = nueva(g);
        Paseo::clicCelda(&g, fila, 1);
        Paseo::tecla(Qt::Key_Home);
        Paseo::tecla(Qt::Key_Space);
        Paseo::asentar();
        auto* caja = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(caja, nullptr);
        EXPECT_FALSE(caja->text().trimmed().isEmpty());
        EXPECT_EQ(caja->text(), g.cellText(fila, 0));
        EXPECT_EQ(caja->selectedText(), caja->text());
        EXPECT_EQ(g.cellValue(fila, 0).toDate(), QDate(2024, 4, 20)) << g.cellText(fila, 0).toStdString();
        Paseo::tecla(Qt::Key_Escape);
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        WindowManager::instancia().descargar(w);
        Paseo::asentar();
    }
}

// The stock of the row's item cannot be read (its entries' table is out of
// reach): the farmer hears it from the central handler and, going on, the
// label keeps the quantity it showed.
TEST_F(PaseoKardex, UnDisponibleQueNoSeLeeNoCambiaLaEtiqueta)
{
    Paseo p;
    abrir(p, QStringLiteral("DisponibleFallido.fin"));
    auto* w = abrirVentana<frmKardexSalidas>(p, 604);
    ASSERT_NE(w, nullptr);
    DataGrid& g = *w->grdKardex;
    teclear(g, nueva(g), "Fecha", QStringLiteral("12/04/2024"));
    const int fila = g.Row();
    elegir(p, g, fila, "Elemento", QStringLiteral("Sal mineral"));
    ASSERT_EQ(w->lblDisponible->text(), QStringLiteral("Cantidad Disponible: 5"));
    fincaprueba::conexion().execute(QStringLiteral("ALTER TABLE EntradasKardex RENAME TO EntradasKardexFuera"));
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Omitir"));
    teclear(g, fila, "Cantidad", QStringLiteral("2"));
    ASSERT_TRUE(p.esperarRespuestas());
    fincaprueba::conexion().execute(QStringLiteral("ALTER TABLE EntradasKardexFuera RENAME TO EntradasKardex"));
    EXPECT_EQ(w->lblDisponible->text(), QStringLiteral("Cantidad Disponible: 5"));
    Paseo::tecla(Qt::Key_Escape);
    Paseo::tecla(Qt::Key_Escape);
}

TEST_F(PaseoKardex, UnaSalidaRechazadaTieneAbiertaLaVentanaHastaEsc)
{
    Paseo p;
    abrir(p, QStringLiteral("Rechazo.fin"));
    auto* w = abrirVentana<frmKardexSalidas>(p, 604);
    ASSERT_NE(w, nullptr);
    DataGrid& g = *w->grdKardex;
    teclear(g, nueva(g), "Fecha", QStringLiteral("12/04/2024"));
    p.responder(QStringLiteral("Debe relacionar algún elemento en la transacción."));
    Paseo::clicCelda(&g, 0, 0);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(w->FilaRechazada());
    Paseo::clic(w->cmdOK);
    Paseo::asentar();
    EXPECT_TRUE(w->isVisible());
    Paseo::clicCelda(&g, g.Row(), 1);  // back on the refused row, no other row met
    Paseo::tecla(Qt::Key_Escape);
    Paseo::tecla(Qt::Key_Escape);
    EXPECT_FALSE(w->FilaRechazada());
    Paseo::clic(w->cmdOK);
    EXPECT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(frmKardexSalidas::kNombreVentana); }));
}

TEST_F(PaseoKardex, UnaEntradaSeTecleaConSuMotivoNuevo)
{
    Paseo p;
    abrir(p, QStringLiteral("Entradas.fin"));
    auto* w = abrirVentana<frmKardexEntradas>(p, 603);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Entradas Kardex"));
    DataGrid& g = *w->grdKardex;
    teclear(g, nueva(g), "Fecha", QStringLiteral("15/04/2024"));
    const int fila = g.Row();
    elegir(p, g, fila, "Elemento", QStringLiteral("Sal mineral"));
    teclear(g, fila, "Cantidad", QStringLiteral("10"));
    teclear(g, fila, "Valor", QStringLiteral("65,00"));
    teclear(g, fila, "Factura", QStringLiteral("F-1"));
    p.responder(QStringLiteral("¿Está seguro que desea crear el motivo de entrada Compra?"), QStringLiteral("Sí"));
    teclear(g, fila, "IDMotivoCompraKardex", QStringLiteral("Compra"));
    ASSERT_TRUE(p.esperarRespuestas());
    elegir(p, g, fila, "IDProveedor", QStringLiteral("Agroinsumos"));
    // The invoice, the reason and the supplier stand right-aligned.
    for (const char* campo : {"Factura", "IDMotivoCompraKardex", "IDProveedor"}) {
        const QModelIndex celda = g.model()->index(fila, g.Columns().indexOf(QString::fromLatin1(campo)));
        EXPECT_TRUE(g.model()->data(celda, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight) << campo;
    }
    Paseo::captura(QStringLiteral("frmKardexEntradas"), w);
    Paseo::clicCelda(&g, nueva(g), 0);  // the only row: the empty line below leaves it
    Paseo::asentar();
    EXPECT_EQ(Contar(fincaprueba::conexion(), QStringLiteral("EntradasKardex"),
                     QStringLiteral("IDElemento = ? AND Cantidad = 10 AND Valor = 65 AND Factura = 'F-1' AND "
                                    "IDProveedor = ? AND Modificado IS NOT NULL"),
                     {f.sal, f.proveedor}),
              1);
}

// An item typed with a stray blank, so not as the list spells it, is asked
// about; "No" makes it the listed item, and the entry is written for it with
// no second item.
TEST_F(PaseoKardex, UnaEntradaConElElementoTecleadoPregunta)
{
    Paseo p;
    abrir(p, QStringLiteral("EntradaTecleada.fin"));
    auto* w = abrirVentana<frmKardexEntradas>(p, 603);
    ASSERT_NE(w, nullptr);
    DataGrid& g = *w->grdKardex;
    const qint64 elementos = Contar(fincaprueba::conexion(), QStringLiteral("ListaElementos"));
    teclear(g, nueva(g), "Fecha", QStringLiteral("15/04/2024"));
    const int fila = g.Row();
    p.responder(QStringLiteral("Si desea crear un evento, oprima SI.\r\nSi desea crear un insumo, oprima NO.\r\n"
                               "Cancelar para Salir."),
                QStringLiteral("No"));
    teclear(g, fila, "Elemento", QStringLiteral("Sal mineral "));
    ASSERT_TRUE(p.esperarRespuestas());
    teclear(g, fila, "Cantidad", QStringLiteral("4"));
    Paseo::clicCelda(&g, nueva(g), 0);
    Paseo::asentar();
    EXPECT_EQ(Contar(fincaprueba::conexion(), QStringLiteral("EntradasKardex"),
                     QStringLiteral("IDElemento = ? AND Cantidad = 4 AND date(Fecha) = '2024-04-15'"), {f.sal}),
              1);
    EXPECT_EQ(Contar(fincaprueba::conexion(), QStringLiteral("ListaElementos")), elementos);
}

// A reason typed with a stray blank, so not picked from the list, is asked
// about although it reads as the listed one; "Sí" adds it as typed and the
// entry is written with that new reason.
TEST_F(PaseoKardex, UnaEntradaConElMotivoTecleadoComoElListadoPregunta)
{
    Paseo p;
    abrir(p, QStringLiteral("MotivoTecleado.fin"));
    auto* w = abrirVentana<frmKardexEntradas>(p, 603);
    ASSERT_NE(w, nullptr);
    DataGrid& g = *w->grdKardex;
    db::Connection& c = fincaprueba::conexion();
    const qint64 motivos = Contar(c, QStringLiteral("ListaMotivosCompraKardex"));
    teclear(g, nueva(g), "Fecha", QStringLiteral("15/04/2024"));
    const int fila = g.Row();
    elegir(p, g, fila, "Elemento", QStringLiteral("Sal mineral"));
    teclear(g, fila, "Cantidad", QStringLiteral("3"));
    p.responder(QStringLiteral("¿Está seguro que desea crear el motivo de entrada Donación ?"), QStringLiteral("Sí"));
    teclear(g, fila, "IDMotivoCompraKardex", QStringLiteral("Donación "));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::clicCelda(&g, nueva(g), 0);
    Paseo::asentar();
    EXPECT_EQ(Contar(c, QStringLiteral("ListaMotivosCompraKardex")), motivos + 1);
    EXPECT_EQ(Contar(c, QStringLiteral("EntradasKardex"),
                     QStringLiteral("IDElemento = ? AND Cantidad = 3 AND IDMotivoCompraKardex = (SELECT "
                                    "IDListaMotivosCompraKardex FROM ListaMotivosCompraKardex WHERE "
                                    "Descripcion = 'Donación ' COLLATE BINARY)"),
                     {f.sal}),
              1);
}

TEST_F(PaseoKardex, UnConteoEmpiezaHoyYSeGuarda)
{
    Paseo p;
    abrir(p, QStringLiteral("Conteos.fin"));
    auto* w = abrirVentana<frmKardexInventario>(p, 602);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Inventario Kardex"));
    DataGrid& g = *w->grdKardex;
    elegir(p, g, nueva(g), "Elemento", QStringLiteral("Urea"));
    const int fila = g.Row();
    EXPECT_EQ(g.cellValue(fila, 0).toDate(), QDate(2024, 4, 20));
    teclear(g, fila, "Cantidad", QStringLiteral("12"));
    teclear(g, fila, "Valor", QStringLiteral("60"));
    Paseo::captura(QStringLiteral("frmKardexInventario"), w);
    Paseo::clicCelda(&g, 0, 0);
    Paseo::asentar();
    EXPECT_EQ(Contar(fincaprueba::conexion(), QStringLiteral("InventarioKardex"),
                     QStringLiteral("IDElemento = ? AND date(Fecha) = '2024-04-20' AND Cantidad = 12 AND "
                                    "length(GuidKardexInventario) = 38"),
                     {f.urea}),
              1);
}

// In the count window too an item typed with a stray blank is asked about;
// "No" makes it the listed item and the count is saved for it.
TEST_F(PaseoKardex, UnConteoConElElementoTecleadoPregunta)
{
    Paseo p;
    abrir(p, QStringLiteral("ConteoTecleado.fin"));
    auto* w = abrirVentana<frmKardexInventario>(p, 602);
    ASSERT_NE(w, nullptr);
    DataGrid& g = *w->grdKardex;
    const qint64 elementos = Contar(fincaprueba::conexion(), QStringLiteral("ListaElementos"));
    teclear(g, nueva(g), "Cantidad", QStringLiteral("7"));
    const int fila = g.Row();
    p.responder(QStringLiteral("Si desea crear un evento, oprima SI.\r\nSi desea crear un insumo, oprima NO.\r\n"
                               "Cancelar para Salir."),
                QStringLiteral("No"));
    teclear(g, fila, "Elemento", QStringLiteral("Urea "));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::clicCelda(&g, 0, 0);
    Paseo::asentar();
    EXPECT_EQ(Contar(fincaprueba::conexion(), QStringLiteral("InventarioKardex"),
                     QStringLiteral("IDElemento = ? AND date(Fecha) = '2024-04-20' AND Cantidad = 7"), {f.urea}),
              1);
    EXPECT_EQ(Contar(fincaprueba::conexion(), QStringLiteral("ListaElementos")), elementos);
}

// The range is checked each time a picker is left, its date changed or
// not: a "Hasta" typed after today is put back with its message and the
// rows stay; leaving a picker untouched reloads the range.
TEST_F(PaseoKardex, ElRangoSeRevisaAlSalirDeCadaFecha)
{
    Paseo p;
    abrir(p, QStringLiteral("Rango.fin"));
    auto* w = abrirVentana<frmKardexEntradas>(p, 603);
    ASSERT_NE(w, nullptr);
    DataGrid& g = *w->grdKardex;
    // Into "Hasta": the picker left on the way is checked (and the rows read).
    Paseo::clic(w->dtpKardexHasta);
    Paseo::asentar();
    const int antes = g.ApproxCount();
    fincaprueba::conexion().execute(QStringLiteral("INSERT INTO EntradasKardex (IDElemento, Fecha, Cantidad) VALUES (?, '2024-04-16', 2)"),
                                    {f.urea});

    p.responder(QStringLiteral("La fecha \"hasta\" no debe ser mayor a la fecha actual"));
    Paseo::escribir(QStringLiteral("25/04/2024"));
    Paseo::clic(w->dtpKardexDesde);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->dtpKardexHasta->date(), QDate(2024, 4, 20));
    EXPECT_EQ(g.ApproxCount(), antes) << "a correction reloads nothing";

    // "Desde" left as it was: the range passes and the rows are read again.
    ASSERT_EQ(Paseo::foco(), static_cast<QWidget*>(w->dtpKardexDesde));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::asentar();
    EXPECT_EQ(g.ApproxCount(), antes + 1);
    EXPECT_EQ(p.mensajes().size(), 1) << p.mensajes().join(u'|').toStdString();
}

TEST_F(PaseoKardex, ElKardexCompactoSeAbreDesdeLaVentanaPrincipalYTeclea)
{
    Paseo p;
    abrir(p, QStringLiteral("Compacto.fin"));
    p.principal().AbrirKardex();
    frmKardex* w = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        w = WindowManager::instancia().ventana<frmKardex>(frmKardex::kNombreVentana);
        return w && w->isVisible();
    }));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Kardex"));
    DataGrid& g = *w->grdKardex;
    QTest::mouseClick(w->tabKardex, Qt::LeftButton, {}, w->tabKardex->tabRect(frmKardex::Entradas).center());
    ASSERT_TRUE(Paseo::esperar([&] { return w->tabKardex->currentIndex() == frmKardex::Entradas; }));
    teclear(g, nueva(g), "Fecha", QStringLiteral("18/04/2024"));
    const int fila = g.Row();
    elegir(p, g, fila, "Elemento", QStringLiteral("Urea"));
    teclear(g, fila, "Proveedor", QStringLiteral("Agroinsumos"));
    teclear(g, fila, "Cantidad", QStringLiteral("3"));
    Paseo::captura(QStringLiteral("frmKardex"), w);
    Paseo::clicCelda(&g, nueva(g), 0);
    Paseo::asentar();
    EXPECT_EQ(Contar(fincaprueba::conexion(), QStringLiteral("EntradasKardex"),
                     QStringLiteral("IDElemento = ? AND date(Fecha) = '2024-04-18' AND Cantidad = 3 AND "
                                    "Proveedor = 'Agroinsumos'"),
                     {f.urea}),
              1);
}

// The compact editor's refused row: its box tells the one reason as worded,
// the row stays until Escape.
TEST_F(PaseoKardex, ElKardexCompactoRechazaLaFilaSinElemento)
{
    Paseo p;
    abrir(p, QStringLiteral("CompactoRechazo.fin"));
    p.principal().AbrirKardex();
    frmKardex* w = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        w = WindowManager::instancia().ventana<frmKardex>(frmKardex::kNombreVentana);
        return w && w->isVisible();
    }));
    DataGrid& g = *w->grdKardex;
    QTest::mouseClick(w->tabKardex, Qt::LeftButton, {}, w->tabKardex->tabRect(frmKardex::Entradas).center());
    ASSERT_TRUE(Paseo::esperar([&] { return w->tabKardex->currentIndex() == frmKardex::Entradas; }));
    const int antes = g.ApproxCount();
    teclear(g, nueva(g), "Fecha", QStringLiteral("18/04/2024"));
    // Leaving for another tab checks the pending row; the tab stays.
    p.responder(QStringLiteral("Debe relacionar algún elemento en la transacción."));
    QTest::mouseClick(w->tabKardex, Qt::LeftButton, {}, w->tabKardex->tabRect(frmKardex::Salidas).center());
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_FALSE(p.mensajes().isEmpty());
    EXPECT_EQ(p.mensajes().back(), QStringLiteral("Debe relacionar algún elemento en la transacción."));
    EXPECT_EQ(w->tabKardex->currentIndex(), frmKardex::Entradas);
    EXPECT_EQ(g.Col(), 1);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::tecla(Qt::Key_Escape);
    EXPECT_FALSE(w->FilaRechazada());
    Paseo::asentar();
    EXPECT_EQ(g.ApproxCount(), antes);
}

// A row refused as the grid wrote it, then corrected in place: leaving for
// another tab checks it again, writes it and changes the tab.
TEST_F(PaseoKardex, ElKardexCompactoCambiaDePestanaConLaFilaRechazadaYaCorregida)
{
    Paseo p;
    abrir(p, QStringLiteral("CompactoCorregida.fin"));
    p.principal().AbrirKardex();
    frmKardex* w = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        w = WindowManager::instancia().ventana<frmKardex>(frmKardex::kNombreVentana);
        return w && w->isVisible();
    }));
    DataGrid& g = *w->grdKardex;
    QTest::mouseClick(w->tabKardex, Qt::LeftButton, {}, w->tabKardex->tabRect(frmKardex::Entradas).center());
    ASSERT_TRUE(Paseo::esperar([&] { return w->tabKardex->currentIndex() == frmKardex::Entradas; }));
    teclear(g, nueva(g), "Fecha", QStringLiteral("18/04/2024"));
    const int fila = g.Row();
    teclear(g, fila, "Cantidad", QStringLiteral("3"));
    p.responder(QStringLiteral("Debe relacionar algún elemento en la transacción."));
    Paseo::clicCelda(&g, nueva(g), 0);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(w->FilaRechazada());
    elegir(p, g, fila, "Elemento", QStringLiteral("Urea"));
    QTest::mouseClick(w->tabKardex, Qt::LeftButton, {}, w->tabKardex->tabRect(frmKardex::Salidas).center());
    ASSERT_TRUE(Paseo::esperar([&] { return w->tabKardex->currentIndex() == frmKardex::Salidas; }));
    EXPECT_FALSE(w->FilaRechazada());
    EXPECT_EQ(Contar(fincaprueba::conexion(), QStringLiteral("EntradasKardex"),
                     QStringLiteral("IDElemento = ? AND date(Fecha) = '2024-04-18' AND Cantidad = 3"), {f.urea}),
              1);
}

// An item picked from the list and then typed over is the text typed, in
// every supplies window: an unknown name gets the not-found message or
// question, and is never kept as the pick it replaced.
TEST_F(PaseoKardex, UnElementoElegidoYLuegoTecleadoEsLoTecleado)
{
    Paseo p;
    abrir(p, QStringLiteral("TecleadoTrasElegir.fin"));
    // Picked from the open list, or with the arrow in the closed box; then
    // typed straight on, the cell still current.
    const auto sobreescribir = [&](DataGrid& g, int fila, bool flecha, const QString& pregunta, const QString& boton) {
        if (flecha) {
            Paseo::clicCelda(&g, fila, col(g, "Elemento"));
            Paseo::tecla(Qt::Key_F2);
            ASSERT_TRUE(Paseo::esperar([] { return qobject_cast<QComboBox*>(Paseo::foco()) != nullptr; }));
            Paseo::tecla(Qt::Key_Down);
            Paseo::asentar();
            ASSERT_FALSE(g.isCellEmpty(fila, col(g, "Elemento")));
        } else {
            elegir(p, g, fila, "Elemento", QStringLiteral("Sal mineral"));
        }
        p.responder(pregunta, boton);
        Paseo::escribir(QStringLiteral("Melaza"));
        Paseo::tecla(Qt::Key_Return);
        ASSERT_TRUE(p.esperarRespuestas());
    };
    const auto cerrar = [](QPushButton* ok, const QString& nombre) {
        Paseo::tecla(Qt::Key_Escape);
        Paseo::tecla(Qt::Key_Escape);
        Paseo::clic(ok);
        ASSERT_TRUE(Paseo::esperar([&] { return !WindowManager::instancia().estaCargada(nombre); })) << qPrintable(nombre);
    };

    auto* salidas = abrirVentana<frmKardexSalidas>(p, 604);
    ASSERT_NE(salidas, nullptr);
    DataGrid& gs = *salidas->grdKardex;
    teclear(gs, nueva(gs), "Fecha", QStringLiteral("12/04/2024"));
    sobreescribir(gs, gs.Row(), false,
                  QStringLiteral("El registro no existe. Si desea registrarlo debe hacerlo con una entrada a kardex."),
                  QStringLiteral("Aceptar"));
    EXPECT_TRUE(gs.isCellEmpty(gs.Row(), col(gs, "Elemento")));
    cerrar(salidas->cmdOK, frmKardexSalidas::kNombreVentana);

    auto* entradas = abrirVentana<frmKardexEntradas>(p, 603);
    ASSERT_NE(entradas, nullptr);
    DataGrid& ge = *entradas->grdKardex;
    teclear(ge, nueva(ge), "Fecha", QStringLiteral("15/04/2024"));
    sobreescribir(ge, ge.Row(), true,
                  QStringLiteral("Si desea crear un evento, oprima SI.\r\nSi desea crear un insumo, oprima NO.\r\n"
                                 "Cancelar para Salir."),
                  QStringLiteral("Sí"));
    EXPECT_TRUE(ge.isCellEmpty(ge.Row(), col(ge, "Elemento")));
    cerrar(entradas->cmdOK, frmKardexEntradas::kNombreVentana);

    p.principal().AbrirKardex();
    frmKardex* compacto = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        compacto = WindowManager::instancia().ventana<frmKardex>(frmKardex::kNombreVentana);
        return compacto && compacto->isVisible();
    }));
    DataGrid& gc = *compacto->grdKardex;
    QTest::mouseClick(compacto->tabKardex, Qt::LeftButton, {},
                      compacto->tabKardex->tabRect(frmKardex::Entradas).center());
    ASSERT_TRUE(Paseo::esperar([&] { return compacto->tabKardex->currentIndex() == frmKardex::Entradas; }));
    teclear(gc, nueva(gc), "Fecha", QStringLiteral("18/04/2024"));
    const int fila = gc.Row();
    sobreescribir(gc, fila, true, QStringLiteral("El registro no existe. Desea crearlo?."), QStringLiteral("Sí"));
    const QString nuevo = gc.cellText(fila, col(gc, "Elemento"));
    EXPECT_TRUE(nuevo.endsWith(QStringLiteral("Melaza"))) << qPrintable(nuevo);
    EXPECT_EQ(Contar(fincaprueba::conexion(), QStringLiteral("ListaElementos"), QStringLiteral("Descripcion = ?"),
                     {nuevo}),
              1);
}

}  // namespace
