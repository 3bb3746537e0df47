// The sorting script on a grouped page of the farmer's own listing: a head
// click sorts each group's tables together and no row leaves its group.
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

// Group "A" over a page break (tables 1 and 2), group "B" in table 3.
const char* const kPagina = R"HTML(<HTML>
<HEAD>
<meta charset='utf-8'>
<script src='js/Utils.js' type='text/javascript'></script>
</HEAD><BODY>
<H3>Raza= A</H3>
<TABLE border='1' cellspacing='0' width='90%' class='tablaListado' id='tablaDatos1' data-grupo='1'>
<THEAD>
<TR>
<TH onclick='sortReport(0, "numero");' width='50%'>Peso</TH>
</TR>
</THEAD>
<TBODY>
<TR id='a'><TD><NOBR>30</NOBR></TD></TR>
<TR id='b'><TD><NOBR>10</NOBR></TD></TR>
</TBODY></TABLE>
<HR class='Salto'>
<TABLE border='1' cellspacing='0' width='90%' class='tablaListado' id='tablaDatos2' data-grupo='1'>
<THEAD><TR><TH>Peso</TH></TR></THEAD>
<TBODY>
<TR id='c'><TD><NOBR>20</NOBR></TD></TR>
</TBODY></TABLE>
<H3>Raza= B</H3>
<TABLE border='1' cellspacing='0' width='90%' class='tablaListado' id='tablaDatos3' data-grupo='2'>
<THEAD><TR><TH>Peso</TH></TR></THEAD>
<TBODY>
<TR id='d'><TD><NOBR>5</NOBR></TD></TR>
<TR id='e'><TD><NOBR>1</NOBR></TD></TR>
</TBODY></TABLE>
</BODY></HTML>
)HTML";

using testenv::esperarHasta;

// Fixture that loads the grouped page in a real listing window, so the sort runs as the page's own
// JavaScript; clicPeso() drives it and orden() reads the result back from the document.
class OrdenGrupos : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString carpeta = testenv::newTempDir();
        QDir().mkpath(carpeta + "/js");
        // The page names its script by the relative path js/Utils.js, so the copy must sit beside
        // Informe.htm before the page is loaded.
        ASSERT_TRUE(QFile::copy(testenv::shareDir() + "/js/Utils.js", carpeta + "/js/Utils.js"));
        QFile f(carpeta + "/Informe.htm");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kPagina);
        f.close();
        ventana.resize(700, 500);
        ventana.show();
        // Nothing here waits for the load to finish; the test does that by polling orden().
        ventana.Cargar("file://" + carpeta + "/Informe.htm");
    }
    void clicPeso()
    {
        bool hecho = false;
        // The first TH is the only one with an onclick, yet its click has to sort all three
        // tables.
        ventana.webListado->page()->runJavaScript(QStringLiteral("document.querySelectorAll('th')[0].click(); true"),
                                                  [&](const QVariant&) { hecho = true; });
        ASSERT_TRUE(esperarHasta([&] { return hecho; }));
    }
    QStringList orden()
    {
        QStringList r;
        for (const char* tabla : {"tablaDatos1", "tablaDatos2", "tablaDatos3"}) {
            QString ids;
            // Row ids are joined per table, so a row that changes table shows as well as one that
            // changes place.
            for (const auto& fila : html::filasCuerpo(ventana.webListado->Document()->getElementById(tabla)))
                ids += fila->id();
            r << ids;
        }
        return r;
    }

    basListados::frmListado ventana;
};

TEST_F(OrdenGrupos, CadaGrupoSeOrdenaPorSuCuenta)
{
    ASSERT_TRUE(esperarHasta([&] { return orden() == QStringList({"ab", "c", "de"}); }));
    clicPeso();
    // Ascending: group A's 10, 20, 30 are b, c, a, refilled as two rows and one; group B's 1, 5
    // are e, d.
    EXPECT_EQ(orden(), QStringList({"bc", "a", "ed"}));
    clicPeso();
    // The second click reverses it: 30, 20, 10 gives a, c, then b across the page break, and 5, 1
    // gives d, e.
    EXPECT_EQ(orden(), QStringList({"ac", "b", "de"}));
}

}  // namespace
