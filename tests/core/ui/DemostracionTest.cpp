// The demonstration window draws its grid, page and chart; its picture is
// kept for a look (VESKAROL_SCREENSHOT_DIR) and checked for content.
#include "core/grid/DataGrid.h"
#include "core/ui/ChartControl.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/frmDemostracion.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QImage>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Distinct colours inside a part of the picture (a blank area has one or two).
int colores(const QImage& img, const QRect& zona)
{
    QSet<QRgb> vistos;
    const QRect r = zona.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            vistos.insert(img.pixel(x, y));
    return int(vistos.size());
}

TEST(Demostracion, GrabShowsGridPageAndChart)
{
    frmDemostracion ventana;
    // The grid shows its array through the column's list and date format.
    EXPECT_EQ(ventana.grdDatos->cellText(0, 1), QStringLiteral("Ñandú"));
    EXPECT_EQ(ventana.grdDatos->cellText(1, 2), QStringLiteral("Manchega"));
    EXPECT_EQ(ventana.grdDatos->cellValue(1, 2).toInt(), 2);
    EXPECT_EQ(ventana.grdDatos->Columns()[3].Caption(), QStringLiteral("Fecha de parto"));
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    ASSERT_TRUE(ventana.cargarPagina());
    QTest::qWait(800);  // let the page paint

    const QImage img = ventana.grab().toImage();
    ASSERT_FALSE(img.isNull());
    const QString archivo = testenv::newTempDir() + "/frmDemostracion.png";
    ASSERT_TRUE(img.save(archivo));
    const QString carpeta = qEnvironmentVariable("VESKAROL_SCREENSHOT_DIR");
    if (!carpeta.isEmpty()) {
        QDir().mkpath(carpeta);
        img.save(carpeta + "/frmDemostracion.png");
    }

    auto zona = [&](QWidget* w) { return QRect(w->mapTo(&ventana, QPoint(0, 0)), w->size()); };
    EXPECT_GT(colores(img, zona(ventana.grdDatos)), 8);
    EXPECT_GT(colores(img, zona(ventana.webInforme)), 8);
    EXPECT_GT(colores(img, zona(ventana.MyChart)), 8);
}

}  // namespace
