/*
 * Checks the text that listing cells show, the names found for entry and exit reasons, and the
 * HTML rows of totals. The first test calls the conversions directly, with no farm behind them.
 * The others run on the fixture's farm database: the reason look-ups meet a refused read with the
 * dialog's answer queued beforehand, and the totals are built in order, GeneraTabla, then
 * LlenarTotales, then ArmarTotales.
 */
#include "FincaListados.h"

#include "listings/pages/CeldasListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"
#include "support/LecturaRechazada.h"

#include <gtest/gtest.h>

using namespace basListados;

namespace {

TEST(CeldasListado, TextoHtmYTextoControl)
{
    // Zero is a value and is shown; a null string or variant gives the non-breaking space instead.
    EXPECT_EQ(TextoHtm(0), "0");
    EXPECT_EQ(TextoHtm(QString()), "&nbsp;");
    EXPECT_EQ(TextoHtm(QVariant()), "&nbsp;");
    EXPECT_EQ(TextoHtm(QDate(2024, 3, 5)), "5-mar-2024");
    EXPECT_EQ(TextoHtm(QString("<b>&'")), "&lt;b&gt;&amp;&#39;");
    EXPECT_EQ(TextoHtm(true), "true");
    // The same boolean that TextoHtm spells out is blank here.
    EXPECT_EQ(TextoControl(true), "");
    EXPECT_EQ(TextoControl(QVariant()), "");
    EXPECT_EQ(TextoControl(12.5), "12.5");
    EXPECT_EQ(TextoControl(QDate(2024, 3, 5)), "5-mar-2024");
    // A currency column's amount: the dollar sign, whole units, thousands grouped.
    EXPECT_EQ(TextoControl(1234567.6, u"CURRENCY"), "$1,234,568");
    // The column type matches in either case; a type such as DOUBLE leaves the number as it is.
    EXPECT_EQ(TextoControl(30, u"currency"), "$30");
    EXPECT_EQ(TextoControl(QVariant(), u"CURRENCY"), "");
    EXPECT_EQ(TextoControl(30, u"DOUBLE"), "30");
    EXPECT_EQ(Valido0(QVariant()), 0.0);
    EXPECT_EQ(Valido0(QString("12.5")), 12.5);
    EXPECT_EQ(Valido0(QString("abc")), 0.0);
    EXPECT_EQ(AtributosFilaListado(),
              " onmouseover=\"style.cursor='hand'; style.color='brown'\" onmouseout=\"style.color='black'\"");
}

class MotivosTest : public FincaListadosTest {};

// A reason read that fails goes to the handler under the look-up's own
// name: again reads it, going on or leaving gives no name.
TEST_F(MotivosTest, UnaLecturaFallidaVaAlManejadorBajoSuNombre)
{
    finca->ejecutar("INSERT INTO ListaMotivosEntrada (IDMotivoEntrada, NombreMotivo) VALUES (901, 'Compra')");
    finca->ejecutar("INSERT INTO ListaMotivosSalida (IDMotivoSalida, NombreMotivo) VALUES (902, 'Venta')");
    const struct {
        int respuesta;
        const char* entrada;
        const char* salida;
    } casos[] = {{Dialogos::vbRetry, "Compra", "Venta"}, {Dialogos::vbIgnore, "", ""}, {Dialogos::vbAbort, "", ""}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.respuesta);
        dialogos.limpiar();
        // The answer has to be waiting before the look-up runs, because the failed read asks for
        // it at once.
        dialogos.encolarRespuesta(k.respuesta);
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), "ListaMotivosEntrada");
            EXPECT_EQ(MotivoIngreso(*finca->conexion(), 901), k.entrada);
            EXPECT_EQ(rechazo.informados, QStringList{"basListados.MotivoIngreso"});
        }
        // The first look-up used up its answer, so the second needs its own.
        dialogos.encolarRespuesta(k.respuesta);
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), "ListaMotivosSalida");
            EXPECT_EQ(MotivoSalida(*finca->conexion(), 902), k.salida);
            EXPECT_EQ(rechazo.informados, QStringList{"basListados.MotivoSalida"});
        }
    }
    EXPECT_EQ(MotivoIngreso(*finca->conexion(), 901), "Compra");
    // An unknown or null ID gives the same empty text as a failed read that was passed over.
    EXPECT_EQ(MotivoIngreso(*finca->conexion(), 999), "");
    EXPECT_EQ(MotivoIngreso(*finca->conexion(), QVariant()), "");
}

class ArmarTotalesTest : public FincaListadosTest {};

TEST_F(ArmarTotalesTest, SieteFilasEtiquetadasYCeldasPorColumna)
{
    finca->ejecutar("CREATE TABLE tOrigen (Animal INTEGER, Peso REAL, Valor REAL, Edad TEXT, Lactante TEXT)");
    finca->ejecutar("INSERT INTO tOrigen VALUES (1, 12.345, 1000, 18, '<b>'), (2, 12.345, 3000, 30, 'Macho')");
    ASSERT_TRUE(GeneraTabla(finca->conexion(), "tOrigen"));
    // The table exists but its totals are not filled yet, so there is no text at all.
    EXPECT_EQ(ArmarTotales(*finca->conexion()), "");
    ASSERT_TRUE(LlenarTotales(finca->conexion()));
    const QString t = ArmarTotales(*finca->conexion());
    const QStringList filas = t.split("<TR>\r\n", Qt::SkipEmptyParts);
    // Stops here on a wrong count, since the loop below indexes seven rows.
    ASSERT_EQ(filas.size(), 7);
    const char* etiquetas[] = {"No.Datos", "Sumatoria", "Promedio", "Máximo", "Mínimo", "Mediana", "Agrupamientos"};
    for (int p = 0; p < 7; ++p) {
        EXPECT_TRUE(filas[p].startsWith(QStringLiteral("<TH  width='6%'>%1</TH>\r\n").arg(QString::fromUtf8(etiquetas[p]))));
        EXPECT_EQ(filas[p].count("<TD><NOBR>"), 4) << p;  // the first column shows no cell
    }
    // Cell texts of row p: mid(1) drops the heading, so index 0 is Peso, 1 Valor, 2 Edad and 3
    // Lactante.
    auto celdas = [&](int p) {
        QStringList r;
        for (const QString& c : filas[p].split("<TD><NOBR>").mid(1))
            r << c.section("</NOBR>", 0, 0);
        return r;
    };
    EXPECT_EQ(celdas(0), QStringList({"2", "2", "2", "2"}));
    EXPECT_EQ(celdas(1)[1].contains('$'), true);       // Valor in currency
    EXPECT_EQ(celdas(1)[3], "&lt;b&gt;=1,Macho=1");      // value groups, escaped
    EXPECT_EQ(celdas(2)[0], "12.3");                     // a number's mean, one decimal
    // Ages 18 and 30 average 24, shown as 2.00.
    EXPECT_EQ(celdas(2)[2], "2.00");                     // the mean age as its age text
    EXPECT_TRUE(celdas(3)[1].contains('$'));
    // The maximum keeps all its decimals, unlike the mean of the same two weights.
    EXPECT_EQ(celdas(3)[0], "12.345");
}

}  // namespace
