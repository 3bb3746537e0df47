// The shared helpers of the self-diagnosis: the safe division, the number
// format the expert system reads and the hidden-field line.

#include "webanalysis/basAnalisisAutomatico.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace basAnalisisAutomatico;

// Minus zero compares equal to zero, so a divisor of -0.0 takes the same way out as 0.
TEST(DividirSeguro, UnDivisorCeroDaCero)
{
    const struct {
        double dividendo, divisor, cociente;
    } casos[] = {{7, 0, 0}, {0, 0, 0}, {5, -0.0, 0}, {1, 4, 0.25}, {-3, 2, -1.5}};
    for (const auto& c : casos)
        EXPECT_EQ(DividirSeguro(c.dividendo, c.divisor), c.cociente) << c.dividendo << " / " << c.divisor;
    // An equality check cannot tell -0.0 from 0, so the sign is asked for separately: the result
    // must be a plain zero even with a negative dividend.
    EXPECT_FALSE(std::signbit(DividirSeguro(-5, -0.0)));
}

// At most two decimals, final zeros dropped and the point kept: 18 gives "18.". Halves go away
// from zero, 0.125 to 0.13, and -2.005 gives -2.01 although its binary value lies a little nearer
// to zero. A value that rounds to nothing loses its minus.
TEST(FormatoIndicador, SiempreEscribeElPunto)
{
    const struct {
        double valor;
        const char* texto;
    } casos[] = {{183.333, "183.33"}, {7.5, "7.5"},      {-1.5, "-1.5"}, {18, "18."},     {0, "0."},
                 {1.256, "1.26"},     {0.125, "0.13"},   {-0.001, "0."}, {1234567, "1234567."},
                 {2.999, "3."},       {0.05, "0.05"},    {-2.005, "-2.01"}};
    for (const auto& c : casos)
        EXPECT_EQ(FormatoIndicador(c.valor).toStdString(), c.texto) << c.valor;
}

TEST(CampoOculto, LaLineaDelCampoConSuValorEscapado)
{
    EXPECT_EQ(CampoOculto(QStringLiteral("txtPesoEdadApta"), QString()).toStdString(),
              "<input type='hidden' name='txtPesoEdadApta' value='' />\r\n");
    EXPECT_EQ(CampoOculto(QStringLiteral("txtNombreFinca"), QStringLiteral("O'Hara <b>")).toStdString(),
              "<input type='hidden' name='txtNombreFinca' value='O&#39;Hara &lt;b&gt;' />\r\n");
    // The page is Latin-1: "ñ" stays, a character beyond it is referenced.
    EXPECT_EQ(CampoOculto(QStringLiteral("x"), QString::fromUtf8("Peña & € \"")),
              QString::fromUtf8("<input type='hidden' name='x' value='Peña &amp; &#8364; &quot;' />\r\n"));
}
