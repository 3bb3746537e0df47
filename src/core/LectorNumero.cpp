/*
 * Reads a number from text whose commas and points may mean decimals or thousands, depending on
 * the Coma mode in Opciones. Leer strips the sign and any exponent, counts the marks, decides
 * which one is the decimal and which one groups, and rewrites the digits in plain form for
 * std::from_chars. The limits on sign and whole numbers are tested last, on the value obtained.
 * Numero reduces the result to a value or nothing, and Mensaje words the reason for a refusal.
 */
#include "core/LectorNumero.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>

namespace LectorNumero {

namespace {

bool esCifra(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Digits grouped by `separador` in threes, the first group of one to three.
bool agrupaTres(QStringView t, QChar separador)
{
    // Everything except separador counts as a digit, so callers pass text that holds no other
    // mark. "1,500" passes, "1,50" and ",500" fail, and text without a separator passes whatever
    // its length.
    qsizetype grupo = 0;
    bool primero = true;
    for (const QChar c : t) {
        if (c != separador) {
            ++grupo;
            continue;
        }
        if (primero ? grupo < 1 || grupo > 3 : grupo != 3)
            return false;
        primero = false;
        grupo = 0;
    }
    return primero || grupo == 3;
}

// An exponent's digits after "e": a sign and at least one digit.
bool esExponente(QStringView t)
{
    if (!t.isEmpty() && (t.front() == u'+' || t.front() == u'-'))
        t = t.mid(1);
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (!esCifra(c))
            return false;
    return true;
}

// The amount's sign and "$" around its digits: "-$1,500.00", "$-1,500.00"
// and "(1,500.00)" are negative. False when they leave no digits to read.
bool quitarMoneda(QStringView& t, bool& negativo)
{
    if (t.startsWith(u'(') && t.endsWith(u')')) {
        negativo = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        // Combined with what the brackets gave, not assigned over it; negativo therefore has to
        // come in as false.
        negativo = negativo != (t.front() == u'-');
        t = t.mid(1).trimmed();
    }
    if (t.startsWith(u'$')) {
        t = t.mid(1).trimmed();
        if (t.startsWith(u'-')) {
            negativo = !negativo;
            t = t.mid(1).trimmed();
        }
    }
    // A sign still in front means one too many, as in "--5" or "$+5".
    return !t.isEmpty() && t.front() != u'-' && t.front() != u'+';
}

// Whether the one comma of an amount is its decimal mark: one or two digits
// after it to the end, or a point before it.
bool comaDecimal(QStringView t)
{
    const qsizetype coma = t.indexOf(u',');
    if (coma < 0 || t.indexOf(u',', coma + 1) >= 0)
        return false;
    // "1.500,25" is settled here. Without a point before the comma the digits after it decide:
    // "12,5" is a decimal, "1,500" is left to be read as thousands.
    if (t.left(coma).contains(u'.'))
        return true;
    const qsizetype despues = t.size() - coma - 1;
    return despues >= 1 && despues <= 2;
}

}  // namespace

Lectura Leer(QStringView texto, const Opciones& o)
{
    Lectura r;
    QStringView t = texto.trimmed();
    if (t.isEmpty())
        return r;
    // Set ahead of the parsing, so each early return below refuses the text as NoEsNumero.
    r.motivo = Motivo::NoEsNumero;
    bool negativo = false;
    if (o.coma == Coma::Moneda) {
        if (!quitarMoneda(t, negativo))
            return r;
    } else {
        negativo = t.front() == u'-';
        if (negativo || t.front() == u'+')
            t = t.mid(1);
    }
    QStringView exponente;
    if (o.exponente) {
        qsizetype e = t.indexOf(u'e');
        if (e < 0)
            e = t.indexOf(u'E');
        if (e >= 0) {
            // The exponent is cut off before the marks are counted, so a point or comma inside it
            // fails esExponente instead of being taken for a decimal.
            exponente = t.mid(e + 1);
            t = t.left(e);
            if (!esExponente(exponente))
                return r;
        }
    }

    qsizetype puntos = 0, comas = 0, cifras = 0, ultimo = -1;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (esCifra(c)) {
            ++cifras;
        } else if (c == u'.' || c == u',') {
            (c == u'.' ? puntos : comas) += 1;
            ultimo = i;
        } else {
            return r;
        }
    }
    if (cifras == 0)
        return r;

    // Both start as the null character, which cannot occur in t after the loop above, so a mark
    // left unset matches nothing when the digits are copied.
    QChar decimal, grupo;
    if (o.coma == Coma::Moneda && comaDecimal(t)) {
        decimal = u',';
        grupo = u'.';
        // "1.500,25" passes and becomes 1500.25; "12.5,3" fails on its group of one digit, and a
        // point after the comma is refused.
        if (t.indexOf(u'.', t.indexOf(u',')) >= 0 || !agrupaTres(t.left(t.indexOf(u',')), grupo))
            return r;
    } else if (o.coma == Coma::Moneda && comas == 0 && puntos > 1) {
        grupo = u'.';  // "1.500.000": points alone, repeated, group threes
        if (!agrupaTres(t, grupo))
            return r;
    } else if (o.coma != Coma::DecimalOMiles) {
        grupo = u',';
        decimal = u'.';
        if (puntos > 1)
            return r;
        if ((o.coma == Coma::Miles || o.coma == Coma::Moneda) && comas > 0) {
            const qsizetype punto = t.indexOf(u'.');
            const QStringView entera = punto < 0 ? t : t.left(punto);
            // The first test catches a comma after the point, as in "1.5,0"; the second refuses
            // uneven groups, as in "1,50".
            if (entera.lastIndexOf(u',') < t.lastIndexOf(u',') || !agrupaTres(entera, grupo))
                return r;
        }
    } else if (puntos > 0 && comas > 0) {
        // With both marks present the last one is the decimal: "1.500,25" and "1,500.25" both give
        // 1500.25. It may occur only once.
        decimal = t[ultimo];
        grupo = decimal == u'.' ? u',' : u'.';
        if ((decimal == u'.' ? puntos : comas) != 1 || !agrupaTres(t.left(ultimo), grupo))
            return r;
    } else if (puntos + comas == 1) {
        // A single mark is the decimal even before three digits, so in this mode "1,500" is 1.5.
        decimal = t[ultimo];
    } else if (puntos + comas > 1) {
        grupo = puntos > 0 ? u'.' : u',';
        if (!agrupaTres(t, grupo))
            return r;
    }

    // from_chars ignores the locale and expects a point, so group marks are dropped and the
    // decimal is written as ".".
    QVarLengthArray<char, 64> buf;
    for (const QChar c : t) {
        if (c == grupo)
            continue;
        buf.append(c == decimal ? '.' : char(c.unicode()));
    }
    if (!exponente.isEmpty()) {
        buf.append('e');
        for (const QChar c : exponente)
            buf.append(char(c.unicode()));
    }
    double v = 0;
    const auto [fin, ec] = std::from_chars(buf.data(), buf.data() + buf.size(), v);
    // Text not consumed to its end is refused, and so is a value too large for a double, such as
    // 1e999.
    if (ec != std::errc() || fin != buf.data() + buf.size() || !std::isfinite(v))
        return r;
    // Tests the sign as written, since v itself is never negative here: "-0" is refused too.
    // "-1.5" is reported as Negativo before the whole-number test.
    if (negativo && !o.negativos) {
        r.motivo = Motivo::Negativo;
        return r;
    }
    // Goes by the value and not the spelling, so "5.0" counts as whole.
    if (o.entero && v != std::floor(v)) {
        r.motivo = Motivo::NoEsEntero;
        return r;
    }
    // Beyond 2^53 a whole number is no longer held exactly.
    if (o.entero && v > 9007199254740992.0)
        return r;
    r.motivo = Motivo::Ninguno;
    r.valor = negativo ? -v : v;
    return r;
}

std::optional<double> Numero(QStringView texto, const Opciones& o)
{
    const Lectura l = Leer(texto, o);
    // Blank and refused text both become nullopt; a caller that has to tell them apart needs Leer.
    return l ? std::optional<double>(l.valor) : std::nullopt;
}

QString Mensaje(const Lectura& l, QStringView texto, const QString& campo)
{
    const QString valor = QStringLiteral("El valor «%1»").arg(texto.trimmed());
    const QString de = campo.isEmpty() ? QString() : QStringLiteral(" de ") + campo;
    switch (l.motivo) {
    case Motivo::Ninguno: return {};
    case Motivo::Vacio: return campo.isEmpty() ? QStringLiteral("Falta el valor.") : QStringLiteral("Falta el valor de %1.").arg(campo);
    case Motivo::NoEsNumero: return valor + de + QStringLiteral(" no es un número.");
    case Motivo::NoEsEntero: return valor + de + QStringLiteral(" debe ser un número entero.");
    case Motivo::Negativo: return valor + de + QStringLiteral(" no puede ser negativo.");
    }
    return {};
}

}  // namespace LectorNumero
