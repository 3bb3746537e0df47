/*
 * Turns a JPEG file into a packed pixel buffer and passes it to basDrones for analysis.
 * AnalizarArchivo calls LeerJpeg first and stops at its failure, with the error text already
 * written there. The error pointer may be null.
 */
#include "drones/LectorImagenDron.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cstring>

namespace LectorImagenDron {

std::optional<ImagenRGB> LeerJpeg(const QString& ruta, QString* error)
{
    const QString nombre = QFileInfo(ruta).fileName();
    if (!QFileInfo::exists(ruta)) {
        if (error)
            *error = QStringLiteral("No se pudo leer la imagen %1: el archivo no existe.").arg(nombre);
        return std::nullopt;
    }
    // With the format fixed and content detection off, another kind of picture renamed to .jpg
    // fails here. Orientation data in the photo is ignored.
    QImageReader lector(ruta, "jpeg");
    lector.setDecideFormatFromContent(false);
    lector.setAutoTransform(false);
    QImage imagen = lector.read();
    if (imagen.isNull() || imagen.width() <= 0 || imagen.height() <= 0) {
        if (error)
            *error = QStringLiteral("No se pudo leer la imagen %1: no es un archivo JPEG válido.").arg(nombre);
        return std::nullopt;
    }
    // The row copy below needs exactly four bytes per pixel, which this format gives whatever the
    // JPEG held, greyscale included. Each pixel is then 0xffRRGGBB, with red in the third byte,
    // unlike the colours of MRGBHSL.
    imagen = imagen.convertToFormat(QImage::Format_RGB32);
    ImagenRGB salida;
    salida.ancho = imagen.width();
    salida.alto = imagen.height();
    salida.pixeles.resize(static_cast<std::size_t>(salida.ancho) * static_cast<std::size_t>(salida.alto));
    const std::size_t bytesFila = static_cast<std::size_t>(salida.ancho) * sizeof(std::uint32_t);
    for (int y = 0; y < salida.alto; ++y)
        std::memcpy(salida.pixeles.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(salida.ancho),
                    imagen.constScanLine(y), bytesFila);
    return salida;
}

std::optional<RejillaDron> AnalizarArchivo(const QString& ruta, int filas, int columnas, int muestras,
                                           const basDrones::FuenteAzar& azar, QString* error,
                                           const std::function<void(int)>& avance)
{
    const std::optional<ImagenRGB> imagen = LeerJpeg(ruta, error);
    if (!imagen)
        return std::nullopt;
    RejillaDron rejilla = basDrones::AnalizarImagenDron(*imagen, filas, columnas, muestras, azar, avance);
    if (rejilla.Vacia()) {
        if (error)
            *error = QStringLiteral("No se pudo analizar la imagen %1.").arg(QFileInfo(ruta).fileName());
        return std::nullopt;
    }
    return rejilla;
}

}  // namespace LectorImagenDron
