// Walks: the small tools from the ribbon, driven with keys and clicks.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/ui/CajaFecha.h"
#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"
#include "utilities/frmFechas.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using paseo::Paseo;

void abrirFinca(Paseo& p, const QString& nombre)
{
    EXPECT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(nombre)));
    EXPECT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

template <class T>
T* ventana(const QString& nombre)
{
    T* v = nullptr;
    Paseo::esperar([&] {
        v = qobject_cast<T*>(WindowManager::instancia().estaCargada(nombre) ? WindowManager::instancia().ventana(nombre)
                                                                            : nullptr);
        return v && v->isVisible();
    });
    return v;
}

// Clicks a box and types over all it holds.
void teclear(QWidget* caja, const QString& texto)
{
    Paseo::clic(caja);
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(texto);
}

TEST(PaseoUtilidades, CalculadoraDeFechas)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Fechas.fin"));
    p.pulsar(1446);
    auto* f = ventana<frmFechas>(frmFechas::kNombre);
    ASSERT_NE(f, nullptr);
    // The template carries no gestation setting: the flock's 150 days.
    EXPECT_EQ(f->txtDiasGest->text(), QStringLiteral("150"));
    EXPECT_EQ(f->txtDiasGest2->text(), QStringLiteral("150"));

    Paseo::clic(f->dpFechaServ);
    Paseo::escribir(QStringLiteral("01032024"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::clic(f->dpPartoEsp2);
    Paseo::escribir(QStringLiteral("29072024"));
    Paseo::tecla(Qt::Key_Tab);
    teclear(f->txtSumar, QStringLiteral("10"));
    teclear(f->txtRestar, QStringLiteral("abc"));
    Paseo::tecla(Qt::Key_Tab);
    EXPECT_TRUE(f->txtRestar->text().isEmpty());  // letters do not stay
    Paseo::clic(f->cmdCalcular);

    const QDate hoy = QDate::currentDate();
    EXPECT_EQ(f->dpPartoEsp->date(), QDate(2024, 7, 29));
    EXPECT_EQ(f->dpFechaServ2->date(), QDate(2024, 3, 1));
    EXPECT_EQ(f->dpFechaAnt->date(), hoy);
    EXPECT_EQ(f->dpFechaPos->date(), hoy.addDays(10));
    EXPECT_EQ(f->txtDias->text(), QStringLiteral("0"));
    Paseo::captura(QStringLiteral("calculadora-fechas"), f);

    // A second use brings the open window forward as it stands.
    p.pulsar(1446);
    EXPECT_EQ(ventana<frmFechas>(frmFechas::kNombre), f);
    EXPECT_EQ(f->txtSumar->text(), QStringLiteral("10"));
}

}  // namespace
