// The sorting script of listing pages, run in the listing window's browser:
// a listing printed in two tables, its heads clicked, the order read back
// through the page's document.
#include "core/ui/IHTMLDocument.h"
#include "core/ui/WebBrowser.h"
#include "listings/frmListado.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The writers' markup: heads in THEAD, one spanning two rows, a second-row
// head written without a blank before onclick; rows in TBODY.
const char* const kPagina = R"HTML(<HTML>
<HEAD>
<meta charset='utf-8'>
<script src='js/Utils.js' type='text/javascript'></script>
</HEAD><BODY>
<TABLE border='1' class='tablaListado' id='tablaDatos1'>
<THEAD><TR><TH  width='20%' rowspan='2' onclick='sortReport(0, "Cadena");'>Nombre</TH><TH colspan='2'>Datos</TH></TR>
<TR><TH  width='10%'onclick='sortReport(1, "numero");'>Peso</TH><TH  width='10%'onclick='sortReport(2, "Cadena");'>Fecha</TH></TR></THEAD>
<TBODY>
<TR id='a'><TD>Nube</TD><TD>10</TD><TD>05-mar-2024</TD></TR>
<TR id='b'><TD>Ávila</TD><TD>1,500</TD><TD>&nbsp;</TD></TR>
<TR id='c'><TD>-</TD><TD>0.5</TD><TD>01-feb-2024</TD></TR>
</TBODY></TABLE>
<HR class='Salto'>
<TABLE border='1' class='tablaListado' id='tablaDatos2'>
<THEAD><TR><TH  width='20%' rowspan='2'>Nombre</TH><TH colspan='2'>Datos</TH></TR>
<TR><TH>Peso</TH><TH>Fecha</TH></TR></THEAD>
<TBODY>
<TR id='d'><TD>Ñandú</TD><TD>9</TD><TD>20-dic-2023</TD></TR>
<TR id='e'><TD>burro</TD><TD>&nbsp;</TD><TD>-</TD></TR>
</TBODY></TABLE>
</BODY></HTML>
)HTML";

using testenv::esperarHasta;

class OrdenPagina : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString carpeta = testenv::newTempDir();
        QDir().mkpath(carpeta + "/js");
        ASSERT_TRUE(QFile::copy(testenv::shareDir() + "/js/Utils.js", carpeta + "/js/Utils.js"));
        QFile f(carpeta + "/Informe.htm");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kPagina);
        f.close();
        ventana.resize(700, 500);
        ventana.show();
        ventana.Cargar("file://" + carpeta + "/Informe.htm");
    }
    // A real click on the head's element, as the page receives it.
    void clic(const QString& selector)
    {
        bool hecho = false;
        ventana.webListado->page()->runJavaScript(
            QStringLiteral("document.querySelectorAll('th')[%1].click(); true").arg(selector),
            [&](const QVariant&) { hecho = true; });
        ASSERT_TRUE(esperarHasta([&] { return hecho; }));
    }
    // Each table's row ids, in page order.
    QStringList orden()
    {
        QStringList r;
        for (const char* tabla : {"tablaDatos1", "tablaDatos2"}) {
            QString ids;
            for (const auto& fila : html::filasCuerpo(ventana.webListado->Document()->getElementById(tabla)))
                ids += fila->id();
            r << ids;
        }
        return r;
    }

    basListados::frmListado ventana;
};

TEST_F(OrdenPagina, OrdenaLasDosTablasJuntasYCadaUnaGuardaSuCantidad)
{
    ASSERT_EQ(orden(), QStringList({"abc", "de"}));
    clic("0");  // Nombre, Spanish order; "-" last
    EXPECT_EQ(orden(), QStringList({"bea", "dc"}));
    clic("0");  // again: reversed, "-" still last
    EXPECT_EQ(orden(), QStringList({"dae", "bc"}));
    clic("2");  // Peso as numbers: 0.5 < 9 < 10 < 1,500; empty last
    EXPECT_EQ(orden(), QStringList({"cda", "be"}));
    clic("3");  // Fecha: dates in calendar order; "&nbsp;" and "-" last
    EXPECT_EQ(orden(), QStringList({"dca", "be"}));
    // Run under Xvfb with VESKAROL_SCREENSHOT_DIR set, the sorted page is kept.
    if (const QString carpeta = qEnvironmentVariable("VESKAROL_SCREENSHOT_DIR"); !carpeta.isEmpty()) {
        QTest::qWait(300);
        EXPECT_TRUE(ventana.grab().save(carpeta + "/listado-ordenado.png"));
    }
}

}  // namespace
