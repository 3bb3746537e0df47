// The income window from the ribbon, as a farmer drives it: the month's
// rows, a query of one month, and closing over a row left half typed.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/Reloj.h"
#include "core/grid/DataGrid.h"
#include "core/ui/WindowManager.h"
#include "economy/frmEconomia.h"
#include "shell/frmPrincipal.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using paseo::Paseo;

TEST(PaseoEconomia, LosIngresosDelMesUnaConsultaYCerrarSinGuardar)
{
    Reloj::Fijar(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Ingresos.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        c->execute(QStringLiteral("INSERT INTO ListaActividades (IDActividad, Descripcion) VALUES (501, 'Ovinos')"));
        c->execute(QStringLiteral("INSERT INTO ListaRubros (IDRubro, IDActividad, IDTipo, Descripcion) VALUES"
                                  " (601, 501, 1, 'Venta de corderos'), (602, 501, 2, 'Concentrado')"));
        c->execute(QStringLiteral("INSERT INTO Economia (Fecha, IDActividad, IDRubro, Detalle, Valor, Ingreso) VALUES"
                                  " ('2024-03-15', 501, 601, 'Doce corderos', 1800, -1),"
                                  " ('2023-03-10', 501, 601, 'Ocho corderos', 1100, -1),"
                                  " ('2024-03-20', 501, 602, 'Concentrado', 300, 0)"));
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // The economy password was given earlier in this session.
    p.principal().bAutenticadoEconomia = true;

    p.pulsar(1307);
    frmEconomia* w = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        w = qobject_cast<frmEconomia*>(WindowManager::instancia().ventana(frmEconomiaIngresos::kNombreVentana));
        return w && w->isVisible();
    }));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ingresos Economia"));
    EXPECT_EQ(w->grdEconomia->ApproxCount(), 1);
    Paseo::captura(QStringLiteral("ingresos"), w);

    // "Consultas por Fecha", then March of every year with the keys.
    Paseo::clic(w->optAllMovement);
    EXPECT_EQ(w->grdEconomia->ApproxCount(), 2);
    Paseo::clic(w->cboMes);
    // The list opens on its first month.
    p.alAparecer(QStringLiteral("month list"), [](QWidget*) {
        for (int i = 0; i < 2; ++i)
            Paseo::tecla(Qt::Key_Down);
        Paseo::tecla(Qt::Key_Return);
    });
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->cboMes->currentText(), QStringLiteral("Mar"));
    EXPECT_EQ(w->grdEconomia->ApproxCount(), 2);

    // A detail typed into the first row, then "Aceptar": No keeps it, Yes drops it.
    Paseo::clicCelda(w->grdEconomia, 0, MovimientosEconomia::kDetalle);
    Paseo::escribir(QStringLiteral("Sin factura"));
    p.responder(QStringLiteral("Quiere perder el registro"), QStringLiteral("No"));
    Paseo::clic(w->cmdOK);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(w->isVisible());
    p.responder(QStringLiteral("Quiere perder el registro"), QStringLiteral("Sí"));
    Paseo::clic(w->cmdOK);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(Paseo::esperar([&] { return !WindowManager::instancia().estaCargada(frmEconomiaIngresos::kNombreVentana); }));
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Economia WHERE Detalle = 'Sin factura'")).toInt(), 0);
    Reloj::Liberar();
}

}  // namespace
