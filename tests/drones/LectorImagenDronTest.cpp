/*
 * Writes a two-coloured picture to a temporary folder and has LectorImagenDron reduce it to a grid
 * of cells, whose colours and classes are then checked. A second test feeds it unreadable files
 * and expects no grid and a message naming the file.
 */
#include "drones/GraficaDron.h"
#include "drones/LectorImagenDron.h"

#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Top half (200, 40, 40), bottom half grey 128: after a JPEG round trip at
// quality 95 only the boundary line changes.
QImage DosMitades()
{
    // With 320 pixels over 20 rows, each row covers 16, so the colour edge at 160 falls between
    // two rows.
    QImage im(320, 320, QImage::Format_RGB32);
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 320; ++x)
            im.setPixel(x, y, y < 160 ? qRgb(200, 40, 40) : qRgb(128, 128, 128));
    }
    return im;
}

TEST(LectorImagenDron, UnJpegDelDisco)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("potrero.jpg"));
    QImageWriter escritor(ruta, "jpeg");
    escritor.setQuality(95);
    ASSERT_TRUE(escritor.write(DosMitades())) << escritor.errorString().toStdString();

    QString error;
    const auto rejilla = LectorImagenDron::AnalizarArchivo(ruta, 20, 20, 30, basDrones::AzarDelReloj(), &error);
    ASSERT_TRUE(rejilla.has_value()) << error.toStdString();
    ASSERT_EQ(rejilla->Columnas(), 20);
    for (int x = 1; x <= 20; ++x) {
        // Rows count from the bottom of the picture, so the low ones are grey. Rows 10 and 11
        // touch the edge, where JPEG blurs the colours, and are left out.
        for (int y = 1; y <= 9; ++y) {
            const CeldaDron& c = rejilla->Celda(x, y);
            EXPECT_DOUBLE_EQ(c.Rojo, 128);
            EXPECT_DOUBLE_EQ(c.RojoAjustado, 106);
            EXPECT_DOUBLE_EQ(c.VerdeAzulAjustado, 212);
            EXPECT_EQ(GraficaDron::ClasificarCelda(c, 0), GraficaDron::kCielo);
        }
        for (int y = 12; y <= 20; ++y) {
            const CeldaDron& c = rejilla->Celda(x, y);
            EXPECT_DOUBLE_EQ(c.Rojo, 200);
            EXPECT_DOUBLE_EQ(c.Verde, 40);
            EXPECT_EQ(GraficaDron::ClasificarCelda(c, 0), GraficaDron::kCielo);
        }
    }
}

TEST(LectorImagenDron, UnArchivoIlegibleDaElMensaje)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("falso.jpg"));
    // PNG data under a .jpg name must be refused although Qt can decode it: the content decides,
    // not the extension.
    ASSERT_TRUE(DosMitades().save(png, "PNG"));
    const struct {
        QString ruta;
        const char* nombre;
    } casos[] = {{png, "falso.jpg"}, {dir.filePath(QStringLiteral("no.jpg")), "no.jpg"}};
    for (const auto& c : casos) {
        QString error;
        EXPECT_FALSE(LectorImagenDron::AnalizarArchivo(c.ruta, 200, 200, 30, basDrones::AzarDelReloj(), &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("No se pudo leer la imagen "))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.nombre))) << error.toStdString();
    }
}

}  // namespace
