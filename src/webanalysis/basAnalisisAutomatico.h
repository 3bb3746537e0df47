#pragma once

#include <QString>

// What every indicator of the self-diagnosis shares on its way to the
// expert system: the hidden-field line it travels in, the number format of
// computed values and the division of its ratios.
namespace basAnalisisAutomatico {

// The dividend over the divisor; 0 when the divisor is 0 (negative zero
// too), whatever the dividend.
double DividirSeguro(double dividendo, double divisor);

// A computed value as the expert system reads it ("###0.##"): at least one
// integer digit, at most two decimals rounded half away from zero, trailing
// zeros dropped and the point always written: 18 is "18.", 0 "0.", 7.5
// "7.5", 183.333 "183.33", -1.5 "-1.5".
QString FormatoIndicador(double valor);

// One hidden field of the page, ending in CR LF. The value is HTML-escaped
// (a farm's text may hold quotes or angle brackets), and a character
// outside Latin-1 becomes a character reference, since the page is 8-bit.
QString CampoOculto(const QString& nombre, const QString& valor);

// The escaping CampoOculto applies.
QString EscaparAtributo(const QString& texto);

}  // namespace basAnalisisAutomatico
