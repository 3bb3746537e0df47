#pragma once

// What the readers of the import files share, and only they: the refusal of
// a file, a cell put in its place, and numbers and date serials as the
// program writes them. Defined here so each reader keeps them inline in its
// loop over the cells.

#include "capture/import/ArchivoImportacion.h"

#include "core/basFunciones.h"
#include "core/db/Values.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

namespace importacion {

[[noreturn]] inline void fallar(const QString& ruta, const QString& motivo)
{
    throw ErrorLectura(QStringLiteral("No se pudo leer el archivo %1: %2.").arg(QFileInfo(ruta).fileName(), motivo));
}

inline void comprobarCelda(const QString& ruta, qint64 fila, int col, const Celda& c)
{
    if (fila < 1 || fila > kMaxFilas)
        fallar(ruta, QStringLiteral("la hoja pasa de %1 filas").arg(kMaxFilas));
    if (col < 1 || col > kMaxColumnas)
        fallar(ruta, QStringLiteral("la hoja tiene columnas más allá de XFD"));
    if (c.texto.size() > kMaxCaracteresCelda)
        fallar(ruta, QStringLiteral("la celda %1%2 pasa de %3 caracteres").arg(LetrasColumna(col)).arg(fila).arg(kMaxCaracteresCelda));
}

inline void ponerCelda(ArchivoLeido& a, const QString& ruta, qint64 fila, int col, Celda c)
{
    comprobarCelda(ruta, fila, col, c);
    if (qint64(a.filas.size()) < fila)
        a.filas.resize(size_t(fila));
    auto& f = a.filas[size_t(fila - 1)];
    if (int(f.size()) < col) {
        // A row is mostly as wide as the one above: made that wide at its
        // first cell instead of grown cell by cell.
        if (f.empty() && fila >= 2)
            f.reserve(std::max(size_t(col), a.filas[size_t(fila - 2)].size()));
        f.resize(size_t(col));
    }
    f[size_t(col - 1)] = std::move(c);
}

// QString::number's text of a whole number, without its locale machinery
// (a sheet of chips is mostly such numbers).
inline QString textoEntero(qint64 v)
{
    char buf[24];
    const auto fin = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return QString::fromLatin1(buf, qsizetype(fin - buf));
}

// Numbers as the program writes them: "." and up to 15 significant digits,
// whole numbers below 10^15 without exponent.
inline QString textoNumero(double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return textoEntero(qint64(v));
    // A number without exponent whose shortest exact text has at most 15
    // significant digits: that text is the one Qt writes, and the standard
    // library gives it several times faster (a sheet of weights is mostly
    // such numbers). Longer ones round, and rounding is left to Qt.
    if (const double a = std::fabs(v); a >= 1e-4 && a < 1e15) {
        char buf[64];
        const auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        if (ec == std::errc()) {
            int cifras = 0;
            bool empezado = false;
            for (const char* p = buf; p < fin; ++p)
                if (*p >= '0' && *p <= '9' && (empezado = empezado || *p != '0'))
                    ++cifras;
            if (cifras <= 15)
                return QString::fromLatin1(buf, qsizetype(fin - buf));
        }
    }
    return QString::number(v, 'g', 15);
}

// A whole number of up to 15 digits with no sign or leading zero: its text
// is the one textoNumero gives.
inline bool esEnteroCorto(const QString& t)
{
    if (t.isEmpty() || t.size() > 15 || (t.size() > 1 && t[0] == u'0'))
        return false;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A cell's number; locale-free, and quick for the plain forms.
inline std::optional<double> leerDoble(const QString& t)
{
    char buf[64];
    if (t.size() < qsizetype(sizeof buf)) {
        qsizetype n = 0;
        for (const QChar c : t) {
            if (c.unicode() > 0x7F)
                break;
            buf[n++] = char(c.unicode());
        }
        // Only the plain forms: signs, digits, point, exponent; words go the long way.
        if (n == t.size() && n > 0 && (std::isdigit(uchar(buf[0])) || buf[0] == '-' || buf[0] == '.')) {
            double v = 0;
            const auto [fin, ec] = std::from_chars(buf, buf + n, v);
            if (ec == std::errc() && fin == buf + n)
                return v;
        }
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// A serial a date cell can hold: the workbook's days end at 9999-12-31
// (2,958,465). Anything past (1e300, an infinity) is read as the number it
// is, never turned into a day count it does not fit in.
inline bool serialDeFecha(double serial)
{
    return std::fabs(serial) < 2958466.0;
}

inline QDate diaSerial(double serial, bool base1904)
{
    const qint64 dias = qint64(std::floor(serial));
    QDate d;
    if (base1904)
        d = QDate(1904, 1, 1).addDays(dias);
    else if (dias >= 61)
        d = QDate(1899, 12, 30).addDays(dias);
    else
        d = QDate(1899, 12, 31).addDays(dias);  // before the 1900 leap-year slip
    return d;
}

// A date cell's text: the day in the program's short date form
// (basFunciones::kFormatoFechaCorta), the form any date becomes text in;
// a time of day is not part of it. Written by hand for the years a sheet
// holds, a few times quicker than QDate::toString on a sheet of dates.
inline QString textoFechaCorta(qint64 anio, int mes, int dia)
{
    if (anio < 1000 || anio > 9999 || mes < 1 || mes > 12 || dia < 1 || dia > 31) {
        if (anio >= std::numeric_limits<int>::min() && anio <= std::numeric_limits<int>::max() &&
            QDate::isValid(int(anio), mes, dia))
            return QDate(int(anio), mes, dia).toString(basFunciones::kFormatoFechaCorta);
        return QStringLiteral("%1/%2/%3").arg(dia, 2, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0')).arg(anio);
    }
    const char16_t t[10] = {char16_t(u'0' + dia / 10),  char16_t(u'0' + dia % 10),
                            u'/',
                            char16_t(u'0' + mes / 10),  char16_t(u'0' + mes % 10),
                            u'/',
                            char16_t(u'0' + anio / 1000), char16_t(u'0' + anio / 100 % 10),
                            char16_t(u'0' + anio / 10 % 10), char16_t(u'0' + anio % 10)};
    return QString(reinterpret_cast<const QChar*>(t), 10);
}

inline QString textoFechaCorta(const QDate& d)
{
    int anio = 0, mes = 0, dia = 0;
    d.getDate(&anio, &mes, &dia);  // one conversion of the day number, not three
    return textoFechaCorta(anio, mes, dia);
}

// A library's "yyyy-mm-dd" (a year of four digits or more; a time after
// it dropped) in the short form; any other text as it is.
inline QString fechaCortaDeIso(QStringView iso)
{
    qint64 anio = 0;
    qsizetype i = 0;
    for (; i < iso.size() && i < 12 && iso[i] >= u'0' && iso[i] <= u'9'; ++i)
        anio = anio * 10 + (iso[i].unicode() - u'0');
    const auto dosCifras = [&](qsizetype desde) {
        if (desde + 2 > iso.size() || iso[desde] < u'0' || iso[desde] > u'9' || iso[desde + 1] < u'0' || iso[desde + 1] > u'9')
            return -1;
        return (iso[desde].unicode() - u'0') * 10 + (iso[desde + 1].unicode() - u'0');
    };
    const bool forma = i >= 4 && i + 6 <= iso.size() && iso[i] == u'-' && iso[i + 3] == u'-';
    const int mes = forma ? dosCifras(i + 1) : -1, dia = forma ? dosCifras(i + 4) : -1;
    // The day as the library counts it: 1900-02-29 is a day of the book.
    if (mes < 1 || mes > 12 || dia < 1 || dia > 31)
        return iso.left(10).toString();
    return textoFechaCorta(anio, mes, dia);
}

inline QString textoSerialFecha(double serial, bool base1904) { return textoFechaCorta(diaSerial(serial, base1904)); }

// The moment of a serial with a time of day, to the second; empty at midnight.
inline QString momentoSerial(double serial, bool base1904)
{
    const qint64 segundos = std::llround((serial - std::floor(serial)) * 86400.0);
    if (segundos <= 0 || segundos >= 86400)
        return {};
    return db::dateTimeText(QDateTime(diaSerial(serial, base1904), QTime(0, 0).addSecs(int(segundos))));
}

}  // namespace importacion
