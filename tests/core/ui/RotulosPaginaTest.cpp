// Captions at fixed spots of a page fit their boxes in the program's
// browser whatever the font at hand: a little too long, a smaller font on
// one line; far too long, a wider box; never cut, never on two lines.
#include "support/TestEnv.h"
#include "core/ui/WebBrowser.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using testenv::esperarHasta;

QVariant ejecutar(WebBrowser& w, const QString& js)
{
    QVariant r;
    bool hecho = false;
    w.page()->runJavaScript(js, [&](const QVariant& v) {
        r = v;
        hecho = true;
    });
    esperarHasta([&] { return hecho; });
    return r;
}

constexpr const char* kTextos[] = {"Cabe", "Prom. Lts/hembra/dia", "Intervalo entre partos promedio"};

QString rotulo(int i, const QString& ancho)
{
    return QStringLiteral("<SPAN class=LabelStyle id=r%1 style='FONT-WEIGHT: 700; HEIGHT: 15px; LEFT: 10px; "
                          "OVERFLOW: hidden; PADDING-LEFT: 1px; POSITION: absolute; TOP: %2px; WIDTH: %3'>%4</SPAN>\n")
        .arg(i)
        .arg(10 + 30 * i)
        .arg(ancho, QString::fromUtf8(kTextos[i]));
}

bool cargar(WebBrowser& w, const QString& ruta, const QString& rotulos)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(QStringLiteral("<HTML><HEAD><META http-equiv='Content-Type' content='text/html; charset=utf-8'>"
                           "<STYLE>.LabelStyle { FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}</STYLE></HEAD><BODY>"
                           "<DIV style='POSITION: relative; HEIGHT: 200px; WIDTH: 600px'>\n%1</DIV></BODY></HTML>")
                .arg(rotulos)
                .toUtf8());
    f.close();
    w.Navigate(QStringLiteral("file://") + ruta);
    return w.esperarCarga();
}

TEST(RotulosPagina, CadaRotuloCabeEnSuCajaSinCortarseNiPartirse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WebBrowser w;
    w.resize(800, 400);
    w.show();

    // The texts' own widths on one line in the font this machine gives.
    ASSERT_TRUE(cargar(w, dir.filePath(QStringLiteral("medida.htm")),
                       rotulo(0, QStringLiteral("auto")) + rotulo(1, QStringLiteral("auto")) + rotulo(2, QStringLiteral("auto"))));
    const QVariantList propios = ejecutar(w, QStringLiteral(
        "[0,1,2].map(function(i){var e=document.getElementById('r'+i);e.style.whiteSpace='nowrap';"
        "return e.getBoundingClientRect().width;})")).toList();
    ASSERT_EQ(propios.size(), 3);

    // Wide enough; a tenth too narrow; less than half.
    const double anchos[] = {propios[0].toDouble() + 20, propios[1].toDouble() * 0.9, propios[2].toDouble() * 0.4};
    QString rotulos;
    for (int i = 0; i < 3; ++i)
        rotulos += rotulo(i, QString::number(int(anchos[i])) + QStringLiteral("px"));
    ASSERT_TRUE(cargar(w, dir.filePath(QStringLiteral("arbol.htm")), rotulos));

    const QVariantList medidas = ejecutar(w, QStringLiteral(
        "[0,1,2].map(function(i){var e=document.getElementById('r'+i),s=getComputedStyle(e);"
        "return [e.scrollWidth<=e.clientWidth+1&&e.scrollHeight<=e.clientHeight+1, parseFloat(s.fontSize),"
        " e.getBoundingClientRect().width, e.getClientRects().length, s.whiteSpace];})")).toList();
    ASSERT_EQ(medidas.size(), 3);
    const double propia = medidas[0].toList()[1].toDouble();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kTextos[i]);
        const QVariantList m = medidas[i].toList();
        EXPECT_TRUE(m[0].toBool()) << "cortado";
        EXPECT_EQ(m[3].toInt(), 1);
    }
    // The one that fits is left as written.
    EXPECT_EQ(medidas[0].toList()[4].toString(), QStringLiteral("normal"));
    // A little long: the same box, a smaller font, not below seven tenths.
    EXPECT_LT(medidas[1].toList()[1].toDouble(), propia);
    EXPECT_GE(medidas[1].toList()[1].toDouble(), propia * 0.7 - 0.01);
    EXPECT_NEAR(medidas[1].toList()[2].toDouble(), anchos[1] + 1, 1.5);  // its width and padding
    // Far too long: its box grows to the text.
    EXPECT_GT(medidas[2].toList()[2].toDouble(), anchos[2] + 1.5);
}

}  // namespace
