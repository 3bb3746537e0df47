/*
 * Turns computed figures into the hidden form fields of the self-diagnosis page: ratios are
 * divided, values formatted as text and each pair wrapped in an escaped input line. The functions
 * keep no state between calls.
 */
#include "webanalysis/basAnalisisAutomatico.h"

#include "reports/FormatoInforme.h"

using namespace Qt::StringLiterals;

namespace basAnalisisAutomatico {

double DividirSeguro(double dividendo, double divisor)
{
    if (divisor == 0.0)
        return 0.0;
    return dividendo / divisor;
}

QString FormatoIndicador(double valor)
{
    double r = FormatoInforme::Redondear(valor, 2);
    if (r == 0.0)
        r = 0.0;  // -0.001 is "0.", not "-0."
    QString texto = FormatoInforme::PatronNumerico(r, u"###0.##");
    if (texto.isEmpty())
        texto = u"0"_s;
    // Adds the point only where the pattern left it out, so 18 ends as "18." either way and 7.5
    // stays "7.5".
    if (!texto.contains(u'.'))
        texto += u'.';
    return texto;
}

QString EscaparAtributo(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    // A single pass over the source, so the ampersand of a reference just written is not escaped
    // again.
    for (const QChar ch : texto) {
        switch (ch.unicode()) {
        case u'&': r += u"&amp;"_s; break;
        case u'<': r += u"&lt;"_s; break;
        case u'>': r += u"&gt;"_s; break;
        case u'\'': r += u"&#39;"_s; break;
        case u'"': r += u"&quot;"_s; break;
        default:
            if (ch.unicode() > 0xFF)
                r += u"&#"_s + QString::number(ch.unicode()) + u';';
            else
                r += ch;
        }
    }
    return r;
}

QString CampoOculto(const QString& nombre, const QString& valor)
{
    return u"<input type='hidden' name='"_s + EscaparAtributo(nombre) + u"' value='"_s + EscaparAtributo(valor) +
           u"' />\r\n"_s;
}

}  // namespace basAnalisisAutomatico
