#include "capture/import/ValoresImportacion.h"

#include "core/basFunciones.h"

#include <QLocale>

#include <charconv>

namespace importacion {

std::optional<double> LeerNumero(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Digits with at most one point, as nearly every weight comes: read
    // without the locale's machinery, to the same value.
    if (t.size() < 32) {
        char buf[32];
        int puntos = 0, digitos = 0;
        qsizetype n = 0;
        for (const QChar c : t) {
            if (c == u'.')
                ++puntos;
            else if (c >= u'0' && c <= u'9')
                ++digitos;
            else
                break;
            buf[n++] = char(c.unicode());
        }
        // Only "d…d" or "d…d.d…d" without a leading zero before a digit;
        // the rest goes the long way.
        const qsizetype punto = t.indexOf(u'.');
        const bool sencillo = n == t.size() && puntos <= 1 && digitos > 0 && punto != 0 && punto != n - 1 &&
                              !(n > 1 && buf[0] == '0' && buf[1] != '.');
        if (sencillo) {
            double v = 0;
            const auto [fin, ec] = std::from_chars(buf, buf + n, v);
            if (ec == std::errc() && fin == buf + n)
                return v;
        }
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

namespace {

// Digits of t[desde, hasta); -1 when any is not a digit.
int numero(QStringView t, qsizetype desde, qsizetype hasta)
{
    int n = 0;
    for (qsizetype i = desde; i < hasta; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// The two forms nearly every file holds, "d/M/yyyy" (or with "-", ".")
// and "yyyy-MM-dd" (or with "/"), without a time, read as the general
// reader reads them but without its patterns: a date a row. Anything
// else: nullopt, and the general reader decides.
std::optional<QDate> fechaSencilla(QStringView t)
{
    if (t.size() < 8 || t.size() > 10)
        return std::nullopt;
    const bool iso = t.size() >= 8 && numero(t, 0, 4) >= 0 && (t[4] == u'-' || t[4] == u'/');
    const QChar sep = iso ? t[4] : (t[1] == u'/' || t[1] == u'.' || t[1] == u'-') ? t[1] : t[2];
    if (!iso && sep != u'/' && sep != u'.' && sep != u'-')
        return std::nullopt;
    const qsizetype a = t.indexOf(sep);
    const qsizetype b = t.indexOf(sep, a + 1);
    if (a < 0 || b < 0 || t.indexOf(sep, b + 1) >= 0)
        return std::nullopt;
    int anio, mes, dia;
    if (iso) {
        if (a != 4 || b - a - 1 < 1 || b - a - 1 > 2 || t.size() - b - 1 < 1 || t.size() - b - 1 > 2)
            return std::nullopt;
        anio = numero(t, 0, 4), mes = numero(t, a + 1, b), dia = numero(t, b + 1, t.size());
    } else {
        if (a < 1 || a > 2 || b - a - 1 < 1 || b - a - 1 > 2 || t.size() - b - 1 != 4)
            return std::nullopt;
        dia = numero(t, 0, a), mes = numero(t, a + 1, b), anio = numero(t, b + 1, t.size());
    }
    if (anio < 100 || mes < 0 || dia < 0)
        return std::nullopt;
    const QDate d(anio, mes, dia);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

}  // namespace

std::optional<QDate> LeerFechaTexto(const QString& texto)
{
    const QString limpio = texto.trimmed();
    if (const auto d = fechaSencilla(limpio))
        return d;
    const auto f = basFunciones::LeerFecha(limpio);
    if (!f)
        return std::nullopt;
    return f->date();
}

AnimalDeFila BuscarAnimalDeFila(const BuscadorAnimales& b, const QString& nombre, const QString& chip)
{
    AnimalDeFila r;
    // A cell of blanks carries no chip.
    if (!chip.trimmed().isEmpty()) {
        r.porChip = true;
        r.identificador = QStringLiteral("Microchip ") + chip;
        r.animal = b.PorChip(chip);
    } else {
        r.identificador = QStringLiteral("nombre ") + nombre;
        r.animal = b.PorNombre(nombre);
    }
    return r;
}

}  // namespace importacion
