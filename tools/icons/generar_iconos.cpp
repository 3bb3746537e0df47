// Draws the ribbon's command images: a rounded square in the colour of the
// command's area, a simple white glyph and a short label, 32 x 32 pixels
// (the battery images and the program image included).
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Paints the images in the table kIconos and saves them in the folder named on the command line.
// For each row, main calls dibujar, which paints the background, has glifo add the small shape on
// the same painter, and writes the label last. The shape chosen here also decides where the label
// goes: Ninguno leaves it the whole square, the others push it to the lower part. Adding an image
// therefore takes only a new row, while a new shape needs a value here and a case in glifo.
enum class Glifo { Ninguno, Lista, Barras, Hoja, Flecha, Gota, Marcador, Engranaje, Bateria, Chip };

struct Icono {
    // File name inside the target folder; its extension selects the image format when saving.
    const char* archivo;
    // Label in UTF-8, since some rows use signs such as ° and ²; its length sets the font size.
    const char* texto;
    // Base colour as #rrggbb; the gradient and the outline are derived from it.
    const char* color;
    Glifo glifo;
};

// Area colours: file blue, farm green, supplies brown, paddocks olive,
// population teal, reproduction purple, milk sky, meat red, health pink,
// economy gold, tools grey, reports indigo.
const Icono kIconos[] = {
    {"vesk32.png", "V", "#2e7d32", Glifo::Ninguno},
    {"Abrir32.png", "Ab", "#1565c0", Glifo::Flecha},
    {"Cerrar32.png", "X", "#1565c0", Glifo::Ninguno},
    {"Nuevo32.png", "+", "#1565c0", Glifo::Hoja},
    {"Guardar32.png", "G", "#1565c0", Glifo::Hoja},
    {"Actualizar.png", "Ac", "#1565c0", Glifo::Flecha},
    {"Backup32.png", "Bk", "#1565c0", Glifo::Ninguno},
    {"Imprimir32.png", "Im", "#1565c0", Glifo::Hoja},
    {"Finca32.png", "Gr", "#2e7d32", Glifo::Ninguno},
    {"Filtro32.png", "Fi", "#3949ab", Glifo::Ninguno},
    {"PersonalizadoList32.png", "Li", "#3949ab", Glifo::Lista},
    {"PorTiempo32.png", "Ti", "#3949ab", Glifo::Barras},
    {"Personalizado32.png", "Ca", "#3949ab", Glifo::Barras},
    {"ExportarRep32.png", "Ex", "#3949ab", Glifo::Flecha},
    {"CalendarioEventosList32.png", "Cal", "#00838f", Glifo::Lista},
    {"CalendarioWeb32.png", "@", "#00838f", Glifo::Ninguno},
    {"InteligenciaArtificial32.png", "IA", "#6a1b9a", Glifo::Ninguno},
    {"Anova32.png", "An", "#3949ab", Glifo::Barras},
    {"Estocastico32.png", "Pr", "#3949ab", Glifo::Barras},
    {"Eventos32.png", "Ev", "#00838f", Glifo::Ninguno},
    {"Videodata32.png", "Vd", "#00838f", Glifo::Barras},
    {"Grupo32.png", "Gp", "#00897b", Glifo::Ninguno},
    {"ProductividadList32.png", "VR", "#00897b", Glifo::Lista},
    {"EntradaManual.png", "EM", "#00897b", Glifo::Hoja},
    {"EconomiaList32.png", "$", "#b8860b", Glifo::Lista},
    {"BateriaGpsGreen.png", "GPS", "#2e7d32", Glifo::Bateria},
    {"BateriaGpsRed.png", "GPS", "#c62828", Glifo::Bateria},
    {"BateriaArnesGreen.png", "Ch", "#2e7d32", Glifo::Bateria},
    {"BateriaArnesRed.png", "Ch", "#c62828", Glifo::Bateria},
    {"Drone32.png", "Dr", "#558b2f", Glifo::Ninguno},
    {"Potrero32.png", "Po", "#689f38", Glifo::Ninguno},
    {"DroneInforme32.png", "Dr", "#3949ab", Glifo::Barras},
    {"DroneMinerales32.png", "Mi", "#558b2f", Glifo::Ninguno},
    {"Simulador32.png", "Si", "#5e35b1", Glifo::Engranaje},
    {"SimuladorPoblacion32.png", "Si", "#00897b", Glifo::Engranaje},
    {"Mapa32.png", "Ma", "#2e7d32", Glifo::Marcador},
    {"LluviasEntrada32.png", "Ll", "#0277bd", Glifo::Gota},
    {"LluviasListado32.png", "Ll", "#0277bd", Glifo::Lista},
    {"LluviasInforme32.png", "Ll", "#0277bd", Glifo::Barras},
    {"Humedad32.png", "EC", "#ef6c00", Glifo::Gota},
    {"OpcionesPantalla.png", "Op", "#546e7a", Glifo::Engranaje},
    {"LectorTemperatura32.png", "T°", "#ef6c00", Glifo::Ninguno},
    {"LectorHumedadITH32.png", "H", "#ef6c00", Glifo::Gota},
    {"LectorITH32.png", "ITH", "#ef6c00", Glifo::Ninguno},
    {"SuplementacionList32.png", "In", "#795548", Glifo::Lista},
    {"KardexInventario32.png", "Inv", "#795548", Glifo::Ninguno},
    {"KardexEntradas32.png", "En", "#795548", Glifo::Flecha},
    {"KardexSalidas32.png", "Sa", "#795548", Glifo::Flecha},
    {"KardexEntradasList32.png", "En", "#795548", Glifo::Lista},
    {"KardexSalidasList32.png", "Sa", "#795548", Glifo::Lista},
    {"KardexSaldoList32.png", "Sd", "#795548", Glifo::Lista},
    {"Economia32.png", "$", "#b8860b", Glifo::Ninguno},
    {"SemenInventario32.png", "Inv", "#8d6e63", Glifo::Ninguno},
    {"SemenEntradas32.png", "En", "#8d6e63", Glifo::Flecha},
    {"SemenSalidas32.png", "Sa", "#8d6e63", Glifo::Flecha},
    {"SemenEntradasList32.png", "En", "#8d6e63", Glifo::Lista},
    {"SemenSalidasList32.png", "Sa", "#8d6e63", Glifo::Lista},
    {"SemenSaldoList32.png", "Sd", "#8d6e63", Glifo::Lista},
    {"LechePasto.png", "Lc", "#0288d1", Glifo::Gota},
    {"CarnePasto.png", "Cn", "#c62828", Glifo::Ninguno},
    {"PotreroLaboresPotreroList32.png", "Co", "#689f38", Glifo::Lista},
    {"PotreroProduccion32.png", "Pd", "#689f38", Glifo::Barras},
    {"PotreroEntradaGanadoList32.png", "En", "#689f38", Glifo::Lista},
    {"PotreroSalidaGanadoList32.png", "Sa", "#689f38", Glifo::Lista},
    {"Animal32.png", "An", "#00897b", Glifo::Ninguno},
    {"Poblacion32.png", "Po", "#00897b", Glifo::Ninguno},
    {"GraficoControl32.png", "GC", "#3949ab", Glifo::Barras},
    {"PoblacionList32.png", "Po", "#00897b", Glifo::Lista},
    {"PorProductividad32.png", "Pr", "#3949ab", Glifo::Barras},
    {"Parto32.png", "NP", "#3949ab", Glifo::Barras},
    {"Cruzamiento32.png", "Cz", "#3949ab", Glifo::Barras},
    {"Reproductor32.png", "Rp", "#7b1fa2", Glifo::Ninguno},
    {"ReproduccionNatural32.png", "Re", "#7b1fa2", Glifo::Ninguno},
    {"ReproduccionNaturalList32.png", "Re", "#7b1fa2", Glifo::Lista},
    {"Genetica32.png", "h²", "#3949ab", Glifo::Barras},
    {"Leche32.png", "Le", "#0288d1", Glifo::Gota},
    {"LecheList32.png", "Le", "#0288d1", Glifo::Lista},
    {"Carne32.png", "Ca", "#c62828", Glifo::Ninguno},
    {"CarneList32.png", "Ca", "#c62828", Glifo::Lista},
    {"LanaReg32.png", "La", "#8e7cc3", Glifo::Ninguno},
    {"LanaList32.png", "La", "#8e7cc3", Glifo::Lista},
    {"Salud32.png", "+", "#d81b60", Glifo::Ninguno},
    {"SaludList32.png", "Sa", "#d81b60", Glifo::Lista},
    {"Mercado32.png", "Me", "#b8860b", Glifo::Ninguno},
    {"MercadoList32.png", "Me", "#b8860b", Glifo::Lista},
    {"Excel32.png", "XL", "#2e7d32", Glifo::Hoja},
    {"SensorMicrochip32.png", "Mc", "#546e7a", Glifo::Chip},
    {"Camara32.png", "Fo", "#546e7a", Glifo::Ninguno},
    {"SincronizacionInternet32.png", "Web", "#1565c0", Glifo::Flecha},
    {"Ilvo32.png", "IL", "#546e7a", Glifo::Ninguno},
    {"Notepad32.png", "No", "#546e7a", Glifo::Hoja},
    {"PantallaInicial32.png", "In", "#1565c0", Glifo::Ninguno},
    {"Calculadora32.png", "=", "#546e7a", Glifo::Ninguno},
    {"CalculadoraFechas32.png", "31", "#546e7a", Glifo::Ninguno},
    {"Configuracion32.png", "Pa", "#546e7a", Glifo::Engranaje},
    {"AjustarImpresion32.png", "Aj", "#546e7a", Glifo::Hoja},
    // The chart picture of the heat-service-conception page (heats by hour).
    {"Graficos.jpg", "Hr", "#7b1fa2", Glifo::Barras},
    // The chart picture of the milk pages' days-in-milk section.
    {"Grafico.jpg", "Lt", "#1565c0", Glifo::Barras},
};

// Coordinates are pixels of the 32 x 32 image, with y growing downwards. The shapes stay in the
// upper right corner, roughly x 20 to 30 and y 2 to 13, to leave room for the label. The painter's
// pen and brush are changed and not restored, so the caller must set its own afterwards.
void glifo(QPainter& p, Glifo g)
{
    const QColor blanco(255, 255, 255, 230);
    // Without this the shapes would get the dark outline pen that dibujar used for the square.
    p.setPen(Qt::NoPen);
    p.setBrush(blanco);
    switch (g) {
    case Glifo::Ninguno:
        break;
    case Glifo::Lista:
        // Lines start at y 4, 7 and 10 and are 1.6 high, which leaves gaps of 1.4 between them.
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(22, 4 + i * 3, 7, 1.6));
        break;
    case Glifo::Barras:
        // Top plus height is 13 for the three bars (10 + 3, 7 + 6, 4 + 9), so they stand on one
        // baseline and rise to the right.
        p.drawRect(QRectF(21, 10, 2, 3));
        p.drawRect(QRectF(24, 7, 2, 6));
        p.drawRect(QRectF(27, 4, 2, 9));
        break;
    case Glifo::Hoja: {
        QPainterPath h;
        h.moveTo(22, 3);
        h.lineTo(27, 3);
        // The slanted step from (27, 3) to (29, 5) cuts the sheet's corner.
        h.lineTo(29, 5);
        h.lineTo(29, 12);
        h.lineTo(22, 12);
        h.closeSubpath();
        p.drawPath(h);
        break;
    }
    case Glifo::Flecha: {
        // The shaft is 3 high (y 7 to 10) and the head 9 high (y 4 to 13), both centred on the tip
        // at y 8.5.
        QPolygonF f({QPointF(21, 7), QPointF(25, 7), QPointF(25, 4), QPointF(29.5, 8.5), QPointF(25, 13),
                     QPointF(25, 10), QPointF(21, 10)});
        p.drawPolygon(f);
        break;
    }
    case Glifo::Gota: {
        QPainterPath d;
        d.moveTo(25.5, 3);
        d.cubicTo(28, 7, 29, 9, 29, 10);
        // Qt measures angles from three o'clock and a negative sweep runs clockwise, so this half
        // turn goes from the right side through the bottom to the left side, where the last curve
        // climbs back to the tip.
        d.arcTo(QRectF(22, 7, 7, 6.5), 0, -180);
        d.cubicTo(22, 9, 23, 7, 25.5, 3);
        p.drawPath(d);
        break;
    }
    case Glifo::Marcador:
        p.drawEllipse(QRectF(22, 3, 7, 7));
        // The triangle starts at y 8, inside the circle that ends at y 10, so that the two join
        // into one pin.
        p.drawPolygon(QPolygonF({QPointF(23, 8), QPointF(28, 8), QPointF(25.5, 13)}));
        break;
    case Glifo::Engranaje:
        p.drawEllipse(QRectF(21.5, 3.5, 8, 8));
        // The hub is a translucent black disc on the same centre as the white one, (25.5, 7.5), so
        // the area colour darkens it slightly.
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawEllipse(QRectF(24, 6, 3, 3));
        break;
    case Glifo::Bateria:
        p.drawRect(QRectF(20, 5, 9, 6));
        // The terminal begins at x 29, where the body ends (20 + 9), and is centred on its height.
        p.drawRect(QRectF(29, 7, 1.5, 2));
        break;
    case Glifo::Chip:
        p.drawRect(QRectF(22, 4, 7, 7));
        for (int i = 0; i < 3; ++i) {
            // Each strip runs from y 2.5 to 12.5 across the body, which spans 4 to 11, so 1.5
            // pixels stick out above and below as pins.
            p.drawRect(QRectF(23 + i * 2.2, 2.5, 1, 10));
        }
        break;
    }
}

QImage dibujar(const Icono& icono)
{
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; clearing it also keeps the area outside the rounded
    // corners transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QColor base(QString::fromLatin1(icono.color));
    QLinearGradient fondo(0, 0, 0, 32);
    fondo.setColorAt(0, base.lighter(125));
    fondo.setColorAt(1, base.darker(115));
    p.setPen(QPen(base.darker(150), 1));
    p.setBrush(fondo);
    // The half-pixel offsets make the outline, one pixel wide, fall on whole pixels: centred on
    // 1.5 it covers 1 to 2, and on 30.5 it covers 30 to 31. One clear pixel remains at each edge.
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);

    glifo(p, icono.glifo);

    const QString texto = QString::fromUtf8(icono.texto);
    QFont fuente(QStringLiteral("DejaVu Sans"));
    fuente.setBold(true);
    // Counted on the decoded text, not on its bytes: "h²" is two characters and gets 13 pixels,
    // although it takes three bytes in UTF-8. "GPS" gets 10 and "V" gets 17.
    fuente.setPixelSize(texto.size() >= 3 ? 10 : (texto.size() == 2 ? 13 : 17));
    p.setFont(fuente);
    p.setPen(Qt::white);
    const bool arriba = icono.glifo == Glifo::Ninguno;
    // With a shape present the label is centred in y 12 to 30, below it; otherwise in nearly the
    // whole square.
    const QRectF zona = arriba ? QRectF(2, 2, 28, 28) : QRectF(2, 12, 28, 18);
    p.drawText(zona, Qt::AlignCenter, texto);
    p.end();
    return img;
}

}  // namespace

int main(int argc, char** argv)
{
    // Drawing text with QPainter needs the font system that QGuiApplication sets up, so it must
    // exist before dibujar runs.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: generar_iconos <carpeta res>\n");
        return 2;
    }
    QDir destino(QString::fromLocal8Bit(argv[1]));
    // The path "." creates the folder itself, together with missing parents.
    if (!destino.exists() && !destino.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "no se pudo crear la carpeta %s\n", argv[1]);
        return 1;
    }
    // A failed save is counted and the loop goes on, so a single run names every image that could
    // not be written.
    int fallos = 0;
    for (const Icono& i : kIconos) {
        const QString ruta = destino.filePath(QString::fromLatin1(i.archivo));
        // A JPEG has no transparency: the page's white behind the picture.
        QImage imagen = dibujar(i);
        if (ruta.endsWith(QStringLiteral(".jpg"))) {
            QImage opaca(imagen.size(), QImage::Format_RGB32);
            opaca.fill(Qt::white);
            QPainter p(&opaca);
            p.drawImage(0, 0, imagen);
            // The painter is closed before the image it draws on is shared with imagen.
            p.end();
            imagen = opaca;
        }
        if (!imagen.save(ruta)) {
            std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(ruta));
            ++fallos;
        }
    }
    return fallos == 0 ? 0 : 1;
}
