// A 4000 × 3000 drone photo: read, analysed into 200 × 200 cells of 30
// samples, painted (aim: within 1 s); then a zoom into a rectangle and its
// repaint (aim: within 0.2 s).

#include "drones/frmGraficaDron.h"

#include <QApplication>
#include <QImage>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QTemporaryDir* carpeta()
{
    static QTemporaryDir dir;
    return &dir;
}

const QString& foto()
{
    // The photo is made once, on the first call. Callers ask for it before their timed loop, so
    // generating and compressing it stays out of the figures.
    static const QString ruta = [] {
        QImage im(4000, 3000, QImage::Format_RGB32);
        // The fixed seed gives the same pixels on every run. bounded() excludes its limit, so red
        // is 40 to 79, green 90 to 169 and blue 20 to 59: green is the strongest channel in every
        // generated pixel.
        QRandomGenerator azar(7);
        for (int y = 0; y < im.height(); ++y) {
            auto* linea = reinterpret_cast<QRgb*>(im.scanLine(y));
            for (int x = 0; x < im.width(); ++x)
                linea[x] = qRgb(40 + int(azar.bounded(40)), 90 + int(azar.bounded(80)), 20 + int(azar.bounded(40)));
        }
        const QString r = carpeta()->filePath(QStringLiteral("potrero.jpg"));
        QImageWriter w(r, "jpeg");
        w.setQuality(90);
        w.write(im);
        return r;
    }();
    return ruta;
}

void Raton(QWidget* w, QEvent::Type tipo, const QPoint& p)
{
    // Qt's buttons state describes the moment after the event, so a release reports no button held
    // while a press reports the left one. sendEvent delivers before it returns, which lets the
    // event live on the stack.
    QMouseEvent e(tipo, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton,
                  tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void BM_FotoPintada(benchmark::State& state)
{
    const QString ruta = foto();
    for (auto _ : state) {
        // A new window per iteration puts its construction, first show and destruction inside the
        // measured time, along with reading the photo.
        frmGraficaDron v(0);
        v.m_RutaArchivo = ruta;
        v.show();
        if (!v.ProcesarImagen()) {
            state.SkipWithError("no se leyó la foto");
            return;
        }
        v.PintarProteina();
        // repaint() paints at once, whereas update() would leave the work to an event loop that
        // does not run here.
        v.repaint();
        benchmark::DoNotOptimize(v.Pintura().celdasBanda);
    }
}

void BM_RepintarTrasZoom(benchmark::State& state)
{
    frmGraficaDron v(0);
    v.m_RutaArchivo = foto();
    v.show();
    if (!v.ProcesarImagen()) {
        state.SkipWithError("no se leyó la foto");
        return;
    }
    v.PintarProteina();
    LienzoCeldasDron* lienzo = v.Lienzo();
    auto* zoomIn = v.findChild<QPushButton*>(QStringLiteral("cmdZoomIn"));
    for (auto _ : state) {
        // The press and release mark a rectangle from cell (20, 20) to cell (180, 150) before the
        // button is clicked. The zoom out and its repaint are timed too, so one iteration covers
        // both directions.
        Raton(lienzo, QEvent::MouseButtonPress, lienzo->CentroDe(20, 20));
        Raton(lienzo, QEvent::MouseButtonRelease, lienzo->CentroDe(180, 150));
        zoomIn->click();
        v.repaint();
        v.cmdZoomOut_Click();
        v.repaint();
    }
}

}  // namespace

BENCHMARK(BM_FotoPintada)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RepintarTrasZoom)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    // The platform is chosen when QApplication is constructed, so this has to come first. A value
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
