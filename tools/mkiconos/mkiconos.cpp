// vesk_mkiconos <icon.svg> <hicolor folder> <size>...: the icon drawn at
// each size as <folder>/<size>x<size>/apps/<name>.png.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    // Drawn at build time into images: no application object, no screen
    // (the icon has no text, so no fonts are needed).
    if (argc < 4) {
        std::fprintf(stderr, "Uso: vesk_mkiconos <icono.svg> <carpeta hicolor> <tamaño>...\n");
        return 2;
    }
    const QString svg = QString::fromLocal8Bit(argv[1]);
    QSvgRenderer dibujo(svg);
    if (!dibujo.isValid()) {
        std::fprintf(stderr, "No se pudo leer el icono %s\n", argv[1]);
        return 1;
    }
    const QString nombre = QFileInfo(svg).completeBaseName();
    const QDir destino(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        const int lado = QString::fromLatin1(argv[i]).toInt();
        if (lado <= 0) {
            std::fprintf(stderr, "Tamaño no válido: %s\n", argv[i]);
            return 2;
        }
        const QString carpeta = QStringLiteral("%1x%1/apps").arg(lado);
        QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        {
            QPainter p(&imagen);
            p.setRenderHint(QPainter::Antialiasing);
            dibujo.render(&p, QRectF(0, 0, lado, lado));
        }
        const QString archivo = destino.filePath(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
        if (!destino.mkpath(carpeta) || !imagen.save(archivo, "PNG")) {
            std::fprintf(stderr, "No se pudo escribir %s\n", qPrintable(archivo));
            return 1;
        }
    }
    return 0;
}
