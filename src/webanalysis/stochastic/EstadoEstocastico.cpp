/*
 * Holds the parts the stochastic calculators share: the sigla values, the upload rows, the lookup
 * of a stored parameter and the farm's identity. Rows are plain text that callers concatenate,
 * each starting with a comma and ending in a line break, so whoever closes the array drops the
 * first comma.
 */
#include "webanalysis/stochastic/EstadoEstocastico.h"

#include "core/AtraparErrores.h"
#include "core/CDatosFinca.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "webanalysis/basAnalisisAutomatico.h"

#include <cfenv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace basEstocastico {

double EstadoEstocastico::valor(const QString& sigla) const
{
    // A sigla never set reads as 0, just like one set to 0; callers cannot tell them apart.
    const auto it = valores.find(sigla);
    return it == valores.end() ? 0.0 : it->second;
}

QString EstadoEstocastico::ArmarFilaIndicador(const QString& sigla, const QString& valorTexto) const
{
    return basEstocastico::ArmarFilaIndicador(finca.codigoWeb, sigla, valorTexto);
}

// Works in one pass over the source, so a backslash added before a quote is not itself escaped
// again.
QString EscaparJson(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar ch : texto) {
        switch (ch.unicode()) {
        case u'"': r += u"\\\""_s; break;
        case u'\\': r += u"\\\\"_s; break;
        case u'\n': r += u"\\n"_s; break;
        case u'\r': r += u"\\r"_s; break;
        case u'\t': r += u"\\t"_s; break;
        default:
            if (ch.unicode() < 0x20)
                r += QStringLiteral("\\u%1").arg(uint(ch.unicode()), 4, 16, QChar(u'0'));
            else
                r += ch;
        }
    }
    return r;
}

QString ArmarFilaIndicador(const QString& codigoWeb, const QString& sigla, const QString& valorTexto)
{
    // The value is quoted like the other two, so a number travels as text.
    return u", {\"IdFinca\":\""_s + EscaparJson(codigoWeb) + u"\", \"Sigla\":\""_s + EscaparJson(sigla) +
           u"\", \"Valor\":\""_s + EscaparJson(valorTexto) + u"\"}\r\n"_s;
}

double BuscarParametroEstocastico(db::Connection& c, const QString& sigla)
{
    // A value that cannot be read goes to the central handler; past it, or
    // after leaving, the answer is 0.
    double r = 0.0;
    AtraparErrores(u"BuscarParametroEstocastico"_s, u"basEstocastico"_s, [&] {
        db::Statement st = c.prepare(u"SELECT Valor FROM ParamEstocastico WHERE Sigla = ? LIMIT 1"_s);
        st.bind(1, sigla);
        // A missing sigla is no error: the lambda just ends and the answer stays 0.
        if (!st.next())
            return;
        if (st.isNull(0))
            throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s);
        bool ok = false;
        const double v = st.value(0).toDouble(&ok);
        if (!ok)
            throw db::Error(ControlErrores::Err::TiposNoCoinciden, u"No coinciden los tipos"_s);
        // Assigned only after both checks, so a null or unreadable value leaves r at 0.
        r = v;
    });
    return r;
}

std::optional<IdentidadFinca> LeerIdentidad(const std::shared_ptr<db::Connection>& c, const QString& dominioCorreo,
                                            std::function<void()> alFallar)
{
    // A fresh object: the shared one may hold the rows of a farm opened earlier.
    const CDatosFinca datos(c, {u"GenerarIndicadoresEstocasticoService"_s, u"basEstocastico"_s, 5, std::move(alFallar)});
    // An abandoned read gives no identity at all, not a half-filled one.
    if (datos.LecturaAbandonada())
        return std::nullopt;
    IdentidadFinca f;
    // The service gets the code and the e-mail as the farm file holds them.
    f.codigoWeb = datos.CodigoWeb();
    f.alias = datos.AliasFinca();
    f.password = datos.Password();
    f.correo = datos.PropietarioCorreo();
    f.nombreFinca = datos.NombreFinca();
    // Without an owner's e-mail one is built from the code: 123 gives 123, an at sign and
    // dominioCorreo.
    if (f.correo.isEmpty())
        f.correo = f.codigoWeb + u'@' + dominioCorreo;
    return f;
}

bool CodigoWebValido(const QString& codigo)
{
    // Blanks at the ends are forgiven for the check only; the caller's text is not changed.
    const QString t = codigo.trimmed();
    if (t.isEmpty())
        return false;
    bool alguno = false;
    // Only the ASCII digits pass, and at least one must not be zero: "007" is valid, "000" and
    // "12a" are not.
    for (const QChar ch : t) {
        if (ch < u'0' || ch > u'9')
            return false;
        alguno = alguno || ch != u'0';
    }
    return alguno;
}

QString Formato(double valor) { return basAnalisisAutomatico::FormatoIndicador(valor); }

qint64 RedondearPar(double valor)
{
    // nearbyint obeys the current rounding mode, so the mode is set to nearest and put back
    // afterwards for other code. Halves go to the even number: 2.5 gives 2 and 3.5 gives 4, where
    // std::round would give 3 for the first.
    const int modo = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(valor);
    std::fesetround(modo);
    return qint64(r);
}

}  // namespace basEstocastico
