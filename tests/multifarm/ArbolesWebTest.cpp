// The analysis trees of the group's results on a real farm file.

#include "support/FincaPrueba.h"
#include "support/PaginaDorada.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "multifarm/ArbolesWeb.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

using ArbolesWeb::Arbol;

// Fixture that empties the results table of a test farm and puts back two base rows. Tests then
// add the rows they need, build a page as a string and read single boxes out of it by id. Tests
// that expect a failure also script the answers to the dialog box and collect the reported errors.
class ArbolesWebTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        // The base set-up must run first, as the next statements already use finca.
        FincaTest::SetUp();
        finca->ejecutar("DELETE FROM MultifincaUltimo");  // only the rows each test writes
        // The cut-off date fixes the period: the pages are expected to start at 2-mar-2023, 365
        // days earlier, though no row gives a start date.
        fila("dfdfFechaCorte", "2024-3-1");
        fila("dfdfNumFincas", "10");
    }
    // A whole-range row: its median and its sum.
    void fila(const QString& n, const QVariant& valor, const QVariant& suma = QVariant())
    {
        // Deleting first leaves one row per name, so a test can call this again to replace a value
        // written by SetUp or medianas.
        finca->ejecutar("DELETE FROM MultifincaUltimo WHERE NomCampo = ?", {n});
        finca->ejecutar("INSERT INTO MultifincaUltimo (NomCampo, Valor, Sumatoria) VALUES (?, ?, ?)", {n, valor, suma});
    }
    // Takes names without the suffix and adds "_0", the whole-range row. The sum is written as 0,
    // so a test of the sums view must overwrite the rows it relies on through fila.
    void medianas(const std::map<QString, QString>& valores)
    {
        for (const auto& [k, v] : valores)
            fila(k + "_0", v, 0);
    }
    QString pagina(Arbol a, bool enMedianas = true)
    {
        return ArbolesWeb::Pagina(*FarmHandles::farmConnection(), a, enMedianas);
    }
    // The text of the box with that id; "(ausente)" when the page lacks it.
    static QString caja(const QString& pagina, const QString& id)
    {
        // The space after the id stops a short id from matching a longer one that begins with it,
        // as lblPartosVacas would with lblPartosVacasGestación. The text may be empty, so a box
        // that is present but blank gives "" and not "(ausente)".
        const auto m = QRegularExpression("id=" + id + " [^>]*>([^<]*)</SPAN>").match(pagina);
        return m.hasMatch() ? m.captured(1) : QStringLiteral("(ausente)");
    }
};

TEST_F(ArbolesWebTest, ReproduccionSumaLasPartesYRedondeaAlPar)
{
    medianas({{"dfpobtNumHembrasAdulto", "0"},
              {"dfpobtNumHembrasFinalizacion", "20"},
              {"dfreprodtEdadConcepcionNovillas", "245.9"},
              {"dfreprodtGestacionNovilla", "150.4"},
              {"dfreprodtIntervaloAptaConcep", "30.6"},
              {"dfreprodtHembraCrecimientoII", "6.5"},
              {"dfreprodtNumPartosNovillas", "10"},
              {"dfreprodtNumPartosVacas", ""}});
    const QString p = pagina(Arbol::Reproduccion);
    // The whole page is compared with the stored one; the box checks below then point at the
    // figure that moved. This has to use the page built before the rows change further down.
    EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/ArbolWebReproduccion.htm"), p));
    EXPECT_TRUE(p.contains(">No de Granjas Analizadas en medianas:</SPAN>"));
    EXPECT_EQ(caja(p, "lblFechaInicial"), "2-mar-2023");
    EXPECT_EQ(caja(p, "lblFechaFinal"), "1-mar-2024");
    EXPECT_EQ(caja(p, "lblFinca"), "10");
    EXPECT_EQ(caja(p, "lblPartosVacaAno"), "0");         // no adult females: no division
    // 10 births over 20 females in a 365-day period give 0.5.
    EXPECT_EQ(caja(p, "lblPartosNovillaAno"), "0.5");
    // 245.9 shows as 245: this box drops the fraction, unlike the next one.
    EXPECT_EQ(caja(p, "lblEdadConcepcionNovillas"), "245");
    // 6.5 goes to the even 6. The sums view below turns 7.5 into 8; the two together rule out both
    // plain truncation and rounding halves up.
    EXPECT_EQ(caja(p, "lblEdadAptaNovillas"), "6");
    // The sum is taken before any shortening: 150.4 + 30.6 = 181, where the whole parts alone
    // would give 180.
    EXPECT_EQ(caja(p, "lblIntervaloAptaPartoNovillas"), "181");
    EXPECT_EQ(caja(p, "lblPartosVacas"), "");            // empty as stored
    // The empty count of cows' births adds nothing, leaving the 10 of the heifers.
    EXPECT_EQ(caja(p, "lblPartosEnElPeriodo"), "10");
    EXPECT_EQ(caja(p, "lblPartosVacasGestación"), "(ausente)");  // no row

    // Valor is 0 here, so the expected 8 can only come from Sumatoria.
    fila("dfreprodtHembraCrecimientoII_0", "0", "7.5");
    fila("dfpobtNumHembrasFinalizacion_0", "0", "0");
    const QString sumas = pagina(Arbol::Reproduccion, false);
    EXPECT_TRUE(sumas.contains(">No de Granjas Analizadas en sumatorias:</SPAN>"));
    EXPECT_EQ(caja(sumas, "lblEdadAptaNovillas"), "8");
    EXPECT_EQ(caja(sumas, "lblPartosHembraAno"), "0");   // no females at all
}

TEST_F(ArbolesWebTest, LecheConSusLitrosDelPeriodoYLasSecas)
{
    medianas({{"dfprodtProduccionDia", "1200"},
              {"dfprodtInventarioVacas", "120.7"},
              {"dfprodtVacasOrdeno", "95.2"},
              {"dfprodtPorcentVacasProd", "78.5"}});
    // Replaces the row medianas has just written, keeping the same median but giving it a sum for
    // the other view.
    fila("dfprodtPorcentVacasProd_0", "78.5", 850);
    const QString p = pagina(Arbol::Leche);
    EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/ArbolWebLeche.htm"), p));
    // 1200 litres a day over 365 days, with a thousands separator.
    EXPECT_EQ(caja(p, "lblLtsLechePeriodo"), "438,000");
    EXPECT_EQ(caja(p, "lblProduccionDia"), "1,200");
    EXPECT_EQ(caja(p, "lblInventarioPromedioVacas1"), "120");
    EXPECT_EQ(caja(p, "lblInventarioPromedioVacas2"), "120");
    // 120.7 cows less 95.2 in milk leaves 25.5, and the box shows the whole part.
    EXPECT_EQ(caja(p, "lblNoVacasSecas"), "25");
    EXPECT_EQ(caja(p, "lblPeriodo"), "365");
    EXPECT_EQ(caja(p, "lblPorcentajeVacasEnProduccion"), "78.5");
    EXPECT_EQ(caja(pagina(Arbol::Leche, false), "lblPorcentajeVacasEnProduccion"), "85");  // 850 over 10 farms
    // No farm: the division goes to the handler's abort/retry/ignore box;
    // ignore leaves the box out, abort ends the page there.
    fila("dfdfNumFincas", "0");
    // The scripted service is declared before the object that installs it, so it is destroyed
    // after it and the installed pointer stays valid throughout.
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    QStringList informes;
    // The observer receives the procedure before the module, while the collected text puts the
    // module first.
    ControlErrores::setObservador([&](long n, const QString& proc, const QString& modulo) {
        informes << QStringLiteral("%1 %2.%3").arg(n).arg(modulo, proc);
    });
    // An answer must be queued before the page that will ask for it. Each page built with zero
    // farms takes one.
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    const QString ignorada = pagina(Arbol::Leche, false);
    EXPECT_EQ(caja(ignorada, "lblPorcentajeVacasEnProduccion"), "(ausente)");
    EXPECT_NE(caja(ignorada, "lblLtsLechePeriodo"), "(ausente)");  // the steps after it ran
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    const QString dejada = pagina(Arbol::Leche, false);
    EXPECT_EQ(caja(dejada, "lblLtsLechePeriodo"), "(ausente)");
    EXPECT_NE(caja(dejada, "lblInventarioPromedioVacas2"), "(ausente)");  // the boxes before it stay
    EXPECT_FALSE(dejada.contains("</BODY>"));
    // Both failing pages report the same error: 11 is Visual Basic's division by zero.
    EXPECT_EQ(informes, QStringList({"11 basInformes.ImprimirArbolWebProduccionLeche",
                                     "11 basInformes.ImprimirArbolWebProduccionLeche"}));
    EXPECT_TRUE(dialogos.colasVacias());
    // The lambda refers to the local informes, so it is removed before that list goes out of
    // scope.
    ControlErrores::setObservador(nullptr);
    // The medians view does not divide.
    EXPECT_EQ(caja(pagina(Arbol::Leche), "lblPorcentajeVacasEnProduccion"), "78.5");
}

TEST_F(ArbolesWebTest, CarneComoElEjemploTrabajado)
{
    // Medians in Valor, sums in Sumatoria; the offspring movements from the
    // period rows' Valor in both views.
    const std::map<QString, std::pair<QString, QString>> filas{
        {"dfpobtNumHembrasAdulto", {"40", "400"}},      {"dfpobtNumHembrasFinalizacion", {"20", "200"}},
        {"dfreprodtNumPartosVacas", {"55", "550"}},     {"dfreprodtNumPartosNovillas", {"10", "100"}},
        {"dfprodtEdadDesteteHembras", {"90", "0"}},     {"dfprodtEdadDesteteMachos", {"95.6", "0"}},
        {"dfprodtPesoDesteteHembras", {"25.9", "0"}},   {"dfprodtPesoDesteteMachos", {"28.4", "0"}},
        {"dfprodtPesoNacimientoHembras", {"3.8", "0"}}, {"dfprodtPesoNacimientoMachos", {"4.2", "0"}}};
    for (const auto& [k, v] : filas)
        fila(k + "_0", v.first, v.second);
    // The monthly entries add up to 90 + 7 = 97, with rows 1 and 12 marking both ends of the
    // range. The "_0" row of 1000 is there to show that it stays out of the sum.
    fila("dfreprodtEntradasLactantes_1", "90", 900);
    fila("dfreprodtEntradasLactantes_12", "7", 70);
    fila("dfreprodtEntradasLactantes_0", "1000", 1000);
    fila("dfreprodtSalidasLactantes_3", "5", 50);
    fila("dfreprodtMuertesLactantes_3", "8", 80);
    const QString p = pagina(Arbol::Carne);
    EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/ArbolWebCarne.htm"), p));
    // Births are 55 + 10 = 65, females 40 + 20 = 60, and weaned offspring 97 - 5 - 8 = 84. So
    // 97/65 = 1.49, 5/97 = 5.15 %, 8/97 = 8.25 %, 84/65 = 1.29 and 65/60 = 1.08. In this tree
    // lblPartosNovillaAno holds weaned offspring per female, 84/60 = 1.4. Ages and weights lose
    // their fractions before averaging: (90 + 95)/2 = 92.5, (25 + 28)/2 = 26.5, (3 + 4)/2 = 3.5.
    // The gain is 23/92.5 = 0.249 and the total 84 × 26.5 = 2,226.
    const std::pair<const char*, const char*> esperadas[] = {
        {"lblNacidosVivosPorParto", "1.49"}, {"lblPorcentajeDescarteCrias", "5.15"}, {"lblMortalidadPredestete", "8.25"},
        {"lblCriasDestetasPorParto", "1.29"}, {"lblPartosHembraPorAno", "1.08"},     {"lblPartosNovillaAno", "1.4"},
        {"lblAnosHembraAcumulados", "60"},   {"lblCriasDestetas", "84"},             {"lblEdadDestete", "92.5"},
        {"lblPesoDestete", "26.5"},          {"lblPesoNacimiento", "3.5"},           {"lblPesoGanado", "23"},
        {"lblGananciaDiaria", "0.249"},      {"lblKgsCarneDestetaPeriodo", "2,226"}};
    for (const auto& [id, texto] : esperadas)
        EXPECT_EQ(caja(p, id), texto) << id;
    // The sums view divides the group's sums but keeps the same offspring.
    const QString sumas = pagina(Arbol::Carne, false);
    // 650 births over 600 females give the same ratio as the medians.
    EXPECT_EQ(caja(sumas, "lblPartosHembraPorAno"), "1.08");
    // 97/650 = 0.15. Had the offspring come from Sumatoria, 970/650 would have given 1.49 again.
    EXPECT_EQ(caja(sumas, "lblNacidosVivosPorParto"), "0.15");

    // Without offspring rows each of the three sums fails through the
    // handler's box; on ignore each count stays 0, and so does every box
    // built on them.
    finca->ejecutar("DELETE FROM MultifincaUltimo WHERE NomCampo LIKE 'dfreprodt%Lactantes%'");
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    QStringList informes;
    ControlErrores::setObservador([&](long n, const QString& proc, const QString& modulo) {
        informes << QStringLiteral("%1 %2.%3").arg(n).arg(modulo, proc);
    });
    // One answer for each of the three sums: entries, exits and deaths.
    for (int i = 0; i < 3; ++i)
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
    const QString vacia = pagina(Arbol::Carne);
    for (const char* id : {"lblNacidosVivosPorParto", "lblCriasDestetasPorParto", "lblPartosNovillaAno",
                           "lblCriasDestetas", "lblKgsCarneDestetaPeriodo"})
        EXPECT_EQ(caja(vacia, id), "0") << id;
    // The list constructor repeats the text, so exactly three identical reports are expected.
    EXPECT_EQ(informes, QStringList(3, "94 basInformes.ImprimirArbolWebProduccionCarne"));
    EXPECT_TRUE(dialogos.colasVacias());
    ControlErrores::setObservador(nullptr);
}

// Every fixed label of a tree stands on one of the tree's label rows (px from
// the section's top; 1 cm = 37.8 px), the header's labels aside.
TEST_F(ArbolesWebTest, LosRotulosEstanEnLasFilasDeSuArbol)
{
    struct Caso {
        Arbol arbol;
        std::vector<int> filas;
    };
    const Caso casos[] = {
        {Arbol::Reproduccion, {8, 68, 125, 185, 238, 295, 351, 6, 34, 64}},
        {Arbol::Leche, {8, 68, 125, 178, 231}},
        {Arbol::Carne, {4, 68, 125, 178, 231}},
    };
    // Captures the top, its unit and the text, and takes only bold labels whose style gives the
    // weight before the top.
    const QRegularExpression rotulo("<SPAN class=LabelStyle style='[^']*FONT-WEIGHT: 700;[^']*TOP: ([0-9.]+)(px|cm);"
                                    "[^']*'[^>]*>([^<]*)</SPAN>");
    for (const Caso& k : casos) {
        const QString p = pagina(k.arbol);
        int n = 0;
        for (auto it = rotulo.globalMatch(p); it.hasNext();) {
            const auto m = it.next();
            const QString texto = m.captured(3);
            if (k.arbol != Arbol::Reproduccion && (texto.contains("Analizadas") || texto.startsWith("Fecha") ||
                                                   texto.startsWith("Arbol ")))
                continue;  // the header, placed by the page
            // Brings both units to pixels; a top of 3.31 cm becomes about 125.1 and fits row 125.
            const double top = m.captured(1).toDouble() * (m.captured(2) == "cm" ? 37.795 : 1.0);
            ++n;
            EXPECT_TRUE(std::any_of(k.filas.begin(), k.filas.end(), [&](int f) { return std::abs(top - f) < 1; }))
                << texto.toStdString() << " at " << top << " px";
        }
        // Without this, a pattern that no longer matched the markup would let the test pass with
        // no label checked.
        EXPECT_GT(n, 10);
    }
}

TEST_F(ArbolesWebTest, SinResultadosLaPaginaSaleIgual)
{
    finca->ejecutar("DELETE FROM MultifincaUltimo");
    const QString p = pagina(Arbol::Reproduccion);
    EXPECT_EQ(caja(p, "lblFinca"), "0");
    // With no cut-off row the date falls back to day zero of Visual Basic dates.
    EXPECT_EQ(caja(p, "lblFechaFinal"), "30-dic-1899");
    // A box that shows a stored value needs its row, while the calculated one below counts the
    // missing row as 0.
    EXPECT_EQ(caja(p, "lblEdadConcepcionNovillas"), "(ausente)");
    EXPECT_EQ(caja(p, "lblEdadAptaNovillas"), "0");
    EXPECT_TRUE(p.endsWith("</BODY>\r\n</HTML>\r\n"));
    // Halves go to the even number here too: 2.5 gives 2, not 3.
    EXPECT_EQ(ArbolesWeb::Entero(2.5), 2);
    EXPECT_EQ(ArbolesWeb::Entero(40000.5), 40000);  // no 16-bit limit
}

// Without the results table each tree's read fails through the handler's
// box under the writer's name: ignore gives the page of no results, leave a
// page of the drawing alone, its labels and lines without a value, unclosed.
TEST_F(ArbolesWebTest, SinLaTablaDeResultadosLaLecturaVaAlManejador)
{
    finca->ejecutar("DROP TABLE MultifincaUltimo");
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) {
        informes << modulo + u'.' + proc;
    });
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    const QString p = pagina(Arbol::Reproduccion);
    EXPECT_EQ(caja(p, "lblFinca"), "0");
    EXPECT_EQ(caja(p, "lblFechaFinal"), "30-dic-1899");
    EXPECT_EQ(caja(p, "lblEdadAptaNovillas"), "0");
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    const QString sinArbol = pagina(Arbol::Leche);
    EXPECT_EQ(caja(sinArbol, "lblFinca"), "(ausente)");
    EXPECT_TRUE(sinArbol.contains(QStringLiteral("Lts de leche / Período")));
    // A page ending in a line break splits into a last empty piece, so the last written line is
    // the one before it. The size check protects that index.
    const QStringList lineas = sinArbol.split("\r\n");
    ASSERT_GE(lineas.size(), 2);
    EXPECT_EQ(lineas.last(), "");
    EXPECT_TRUE(lineas.at(lineas.size() - 2).startsWith("<HR")) << lineas.at(lineas.size() - 2).toStdString();
    EXPECT_FALSE(sinArbol.contains("</BODY>"));
    EXPECT_EQ(informes, (QStringList{"basInformes.ImprimirArbolWebReproduccion",
                                     "basInformes.ImprimirArbolWebProduccionLeche"}));
    EXPECT_TRUE(dialogos.colasVacias());
    ControlErrores::setObservador(nullptr);
}

// The trees are written one byte a letter, as they declare: the milk tree
// Latin-1, the other two Windows-1252.
TEST_F(ArbolesWebTest, LosArbolesSeEscribenEnUnBytePorLetra)
{
    QTemporaryDir carpeta;
    const struct {
        Arbol arbol;
        const char* declarado;
    } casos[] = {{Arbol::Reproduccion, "<META content='text/html; charset=windows-1252' http-equiv=Content-Type>"},
                 {Arbol::Leche, "<META http-equiv='Content-Type' content='text/html; charset=iso-8859-1'>"},
                 {Arbol::Carne, "<META content='text/html; charset=windows-1252' http-equiv=Content-Type>"}};
    for (const auto& k : casos) {
        // The three trees share one path, so each write must replace the previous page.
        const QString ruta = carpeta.filePath("Reporte.htm");
        ASSERT_TRUE(ArbolesWeb::Imprimir(*FarmHandles::farmConnection(), k.arbol, true, ruta));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The raw bytes are checked because decoding them would hide the encoding.
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.contains(k.declarado)) << k.declarado;
        // 0xE1 is "á" in both declared character sets; UTF-8 would have written two bytes and the
        // search would fail.
        EXPECT_TRUE(bytes.contains("<TITLE>Arbol de An\xe1lisis Web")) << k.declarado;
    }
}

}  // namespace
