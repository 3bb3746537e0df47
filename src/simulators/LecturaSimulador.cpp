/*
 * Turns page texts into numbers and numbers into page texts, without keeping any state. Reading
 * tries the whole text first and falls back on the number it begins with. Pattern writing goes
 * through Digitos, which rounds on decimal digits instead of the binary value, and Patron then
 * lays those digits out. A value that is not finite is written as the empty text, which Numero
 * reads back as 0.
 */
#include "simulators/LecturaSimulador.h"

#include "core/LectorFecha.h"
#include "core/LectorNumero.h"
#include "reports/PaginaArbol.h"

#include <cmath>

#include <limits>

using namespace Qt::StringLiterals;

namespace LecturaSimulador {

namespace {

// Only these four characters are skipped; another kind of space, such as a non-breaking one, ends
// the number in NumeroInicial.
bool esBlanco(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Digits of |valor| rounded half away from zero to `decimales` places, as
// the whole part and the decimal part (exactly `decimales` digits). The
// value is taken to 15 significant digits first, so 1.005 is 1.01.
std::pair<QString, QString> Digitos(double valor, int decimales)
{
    // One digit before the point and 14 after it make the 15 significant digits. For 1.005 the
    // mantissa is 100500000000000 and the exponent 0, so with two decimals the first dropped digit
    // is the 5, and 1.00 goes up to 1.01.
    const QString e = QString::number(std::fabs(valor), 'e', 14);  // d.dddddddddddddde±x
    const int pe = e.indexOf(u'e');
    QString mantisa = e.left(pe);
    mantisa.remove(u'.');
    const int exponente = e.mid(pe + 1).toInt();
    // Digit string with the point after position `punto`.
    QString d = mantisa;
    int punto = exponente + 1;
    // A value below 1 gets leading zeros, so that one whole digit stands before the point: 0.05
    // has punto -1, gains two zeros and becomes 005..., read as 0.05.
    if (punto <= 0) {
        d = QString(-punto + 1, u'0') + d;
        punto = 1;
    }
    if (d.size() < punto)
        d += QString(punto - d.size(), u'0');
    // fin is the index of the first dropped digit; the padding below makes sure that it exists
    // before it is tested.
    const int fin = punto + decimales;
    if (d.size() < fin + 1)
        d += QString(fin + 1 - d.size(), u'0');
    const bool sube = d[fin] >= u'5';
    d.truncate(fin);
    if (sube) {
        // The carry runs left over the nines. With one decimal, 9.99 is cut to "99", turns into
        // "00", and the prepended 1 moves the point: "10" and "0".
        int i = fin - 1;
        while (i >= 0 && d[i] == u'9') {
            d[i] = u'0';
            --i;
        }
        if (i >= 0)
            d[i] = QChar(d[i].unicode() + 1);
        else {
            d.prepend(u'1');
            ++punto;
        }
    }
    QString entero = d.left(punto);
    while (entero.size() > 1 && entero[0] == u'0')
        entero.remove(0, 1);
    // A zero whole part is returned empty, so that the pattern decides whether a 0 is shown.
    if (entero == u"0"_s)
        entero.clear();
    return {entero, d.mid(punto)};
}

QString Agrupar(const QString& entero)
{
    QString r;
    const int n = int(entero.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in wherever a multiple of three digits is left: 1234567 gets one before the
        // 2 and one before the 5.
        if (i > 0 && (n - i) % 3 == 0)
            r += u',';
        r += entero[i];
    }
    return r;
}

}  // namespace

double NumeroInicial(QStringView texto)
{
    QString t;
    t.reserve(texto.size());
    for (QChar c : texto)
        if (!esBlanco(c))
            t += c;
    if (t.size() >= 2 && t[0] == u'&') {
        const QChar k = t[1].toUpper();
        const int base = k == u'H' ? 16 : (k == u'O' ? 8 : 0);
        if (base) {
            double v = 0;
            // Reads digits until the first one that is not of the base: "&HFF" is 15 * 16 + 15 =
            // 255, and "&H" alone is 0.
            for (int i = 2; i < t.size(); ++i) {
                const int d = t[i].isDigit() ? t[i].digitValue()
                              : (base == 16 && t[i].toUpper() >= u'A' && t[i].toUpper() <= u'F')
                                  ? t[i].toUpper().unicode() - u'A' + 10
                                  : -1;
                if (d < 0 || d >= base)
                    break;
                v = v * base + d;
            }
            return v;
        }
    }
    int i = 0;
    const int n = int(t.size());
    QString numero;
    if (i < n && (t[i] == u'-' || t[i] == u'+'))
        numero += t[i++];
    bool digitos = false;
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
        numero += t[i++];
        digitos = true;
    }
    if (i < n && t[i] == u'.') {
        numero += t[i++];
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            numero += t[i++];
            digitos = true;
        }
    }
    if (!digitos)
        return 0;
    if (i < n && (t[i].toUpper() == u'E' || t[i].toUpper() == u'D')) {
        QString exp = u"e"_s;
        int j = i + 1;
        if (j < n && (t[j] == u'-' || t[j] == u'+'))
            exp += t[j++];
        bool conDigitos = false;
        while (j < n && t[j].isDigit() && t[j].unicode() < 128) {
            exp += t[j++];
            conDigitos = true;
        }
        if (conDigitos)
            numero += exp;
    }
    bool ok = false;
    const double v = numero.toDouble(&ok);
    // A number too large for a double fails the conversion and counts as 0.
    return ok ? v : 0;
}

std::optional<double> NumeroEstricto(QStringView texto)
{
    return LectorNumero::Numero(texto, {.exponente = true});
}

double Numero(QStringView texto)
{
    // The order matters for a decimal comma: "10,5" is 10.5 as a whole text, while NumeroInicial
    // would stop at 10.
    if (const auto v = NumeroEstricto(texto))
        return *v;
    return NumeroInicial(texto);
}

QString Patron(double valor, QStringView patron)
{
    if (!std::isfinite(valor))
        return {};
    const qsizetype punto = patron.indexOf(u'.');
    const QStringView entero = punto < 0 ? patron : patron.left(punto);
    const QStringView decimal = punto < 0 ? QStringView() : patron.mid(punto + 1);
    const bool agrupa = entero.contains(u',');
    const int minimoEntero = int(entero.count(u'0'));
    int maxDecimales = 0, minDecimales = 0;
    for (QChar c : decimal) {
        if (c == u'0' || c == u'#')
            ++maxDecimales;
        // The last "0" after the point sets how many decimals must stay: "#0.0#" allows two and
        // keeps at least one, so 3 is "3.0" and 3.25 is "3.25".
        if (c == u'0')
            minDecimales = maxDecimales;
    }
    auto [e, d] = Digitos(valor, maxDecimales);
    while (d.size() > minDecimales && d.endsWith(u'0'))
        d.chop(1);
    if (e.size() < minimoEntero)
        e = QString(minimoEntero - e.size(), u'0') + e;
    if (agrupa)
        e = Agrupar(e);
    // Tested on the rounded digits, so a small negative value does not show a minus: -0.001 in
    // "0.00" is "0.00".
    const bool cero = e.count(u'0') + e.count(u',') == e.size() && d.count(u'0') == d.size();
    QString r = (valor < 0 && !cero) ? u"-"_s : QString();
    r += e;
    if (punto >= 0)
        r += u'.' + d;
    return r;
}

QString TextoPlano(double valor)
{
    if (!std::isfinite(valor))
        return {};
    if (valor == 0)
        return u"0"_s;
    QString t = QString::number(valor, 'g', 15);
    // The 'g' form turns to an exponent for very small or large values. 0.00002 is then printed
    // with 14 + 5 = 19 decimals, and the trimming below brings it back to "0.00002".
    if (!t.contains(u'e'))
        return t;
    // Large or small values stay in plain digits.
    t = QString::number(valor, 'f', std::max(0, 14 - int(std::floor(std::log10(std::fabs(valor))))));
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t;
}

QString TextoEntero(double valor)
{
    // The limit lies just under 2^53, up to which a double holds whole numbers exactly; the result
    // also fits a qint64.
    if (!std::isfinite(valor) || std::fabs(valor) > 9.0e15)
        return {};
    return QString::number(qint64(std::nearbyint(valor)));
}

QString TextoFecha(const QDate& fecha) { return PaginaArbol::TextoFecha(fecha); }

QDate LeerFecha(const QString& texto) { return LectorFecha::Fecha(texto); }

}  // namespace LecturaSimulador
