#include "capture/import/ValoresImportacion.h"

#include "core/LectorFecha.h"
#include "core/LectorNumero.h"
#include "core/basFunciones.h"

namespace importacion {

std::optional<double> LeerNumero(const QString& texto)
{
    // A workbook's number cell arrives as its shortest text, sometimes with
    // an exponent; a typed text cell as the farmer wrote it.
    return LectorNumero::Numero(texto, {.exponente = true});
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
    // A two-digit year takes the century window of the regional settings
    // files are written under: 1930 to 2029.
    LectorFecha::Opciones o = LectorFecha::Guardada();
    o.primerAnioDosCifras = 1930;
    const auto f = LectorFecha::Momento(limpio, o);
    if (!f)
        return std::nullopt;
    return f->date();
}

const AnimalBuscado* AnimalDeLaFila(const BuscadorAnimales& b, const QString& nombre, const QString& chip, bool& porChip)
{
    // Only an empty cell carries no chip: one of blanks is looked up, and
    // no animal has it.
    porChip = !chip.isEmpty();
    return porChip ? b.BuscarPorChip(chip) : b.BuscarPorNombre(nombre);
}

QString IdentificadorDeFila(const QString& nombre, const QString& chip, bool porChip)
{
    return porChip ? QStringLiteral("Microchip ") + chip : QStringLiteral("nombre ") + nombre;
}

AnimalDeFila BuscarAnimalDeFila(const BuscadorAnimales& b, const QString& nombre, const QString& chip)
{
    AnimalDeFila r;
    if (const AnimalBuscado* a = AnimalDeLaFila(b, nombre, chip, r.porChip))
        r.animal = *a;
    r.identificador = IdentificadorDeFila(nombre, chip, r.porChip);
    return r;
}

}  // namespace importacion
