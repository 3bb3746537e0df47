/*
 * Turns typed or stored text into a checked date, and puts a refusal into words. Leer cuts the
 * text into runs of digits and letters, takes the order of day, month and year from the number and
 * length of those runs, and hands the three numbers to armar, which tests them against the
 * calendar and the range in Opciones. Momento splits off a time of day first and leaves the date
 * to Leer. Mensaje works from the Lectura that Leer filled in, so it needs the same text and
 * options that were given to Leer.
 */
#include "core/LectorFecha.h"

#include "core/Reloj.h"

#include <QList>
#include <QRegularExpression>

namespace LectorFecha {

namespace {

const char* const kMeses[12] = {"enero", "febrero", "marzo", "abril", "mayo", "junio",
                                "julio", "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
// Read after the Spanish ones, which hold every other English prefix.
const char* const kMonths[12] = {"january", "february", "march",     "april",   "may",      "june",
                                 "july",    "august",   "september", "october", "november", "december"};

// One run of the text, in lower case. An empty texto marks a run that a separator has opened and
// no character has filled yet.
struct Parte {
    QString texto;
    bool digitos = false;
};

bool esSeparador(QChar c)
{
    return c == u'/' || c == u'-' || c == u'.' || c.isSpace();
}

// Runs of digits and runs of letters; nullopt-like empty list with `ok`
// false when another character shows up.
QList<Parte> partes(QStringView texto, bool& ok)
{
    QList<Parte> r;
    ok = true;
    for (const QChar c : texto) {
        if (esSeparador(c)) {
            // Opens a new part only after a filled one, so leading and repeated separators add
            // nothing: "5/Sept./2024" gives "5", "sept" and "2024".
            if (!r.isEmpty() && !r.back().texto.isEmpty())
                r.append(Parte{});
            continue;
        }
        // isDigit also accepts the digits of other scripts; the ASCII limit sends those to the
        // refusal below.
        const bool digito = c.isDigit() && c.unicode() < 0x80;
        if (!digito && !c.isLetter()) {
            ok = false;
            return {};
        }
        if (r.isEmpty())
            r.append(Parte{});
        // A change between digits and letters splits as well, so "10ene2023" gives three parts
        // without separators.
        if (!r.back().texto.isEmpty() && r.back().digitos != digito)
            r.append(Parte{});
        r.back().texto += c.toLower();
        r.back().digitos = digito;
    }
    if (!r.isEmpty() && r.back().texto.isEmpty())
        r.removeLast();
    return r;
}

// 1..12, 0 for a word that is no month, -1 for a number out of range.
int mesDe(const Parte& p)
{
    if (p.digitos) {
        // With -1 instead of 0, Leer passes the month on to armar, and "10/13/2023" is reported as
        // MesInexistente, not as NoEsFecha.
        if (p.texto.size() > 2)
            return -1;
        const int m = p.texto.toInt();
        return m >= 1 && m <= 12 ? m : -1;
    }
    // Two letters can fit several months ("ma" begins marzo and mayo); three are enough to settle
    // on one Spanish name.
    if (p.texto.size() < 3)
        return 0;
    for (int i = 0; i < 12; ++i) {
        const QString nombre = QString::fromLatin1(kMeses[i]);
        if (nombre.startsWith(p.texto) || (i == 8 && QStringLiteral("setiembre").startsWith(p.texto)))
            return i + 1;
    }
    for (int i = 0; i < 12; ++i)
        if (QString::fromLatin1(kMonths[i]).startsWith(p.texto))
            return i + 1;
    return 0;
}

int anioDe(const QString& digitos, const QDate& hoy, int primerAnio)
{
    if (digitos.size() == 4)
        return digitos.toInt();
    if (digitos.size() != 2)
        return 0;
    // With primerAnio 1950, "50" gives 1950 and stays, while "49" gives 1949, falls before the
    // window and becomes 2049.
    if (primerAnio > 0) {
        int anio = primerAnio / 100 * 100 + digitos.toInt();
        if (anio < primerAnio)
            anio += 100;
        return anio;
    }
    // With today in 2026 tope is 2046: "46" stays 2046, while "47" gives 2047 and drops to 1947.
    const int tope = hoy.year() + 20;
    int anio = tope / 100 * 100 + digitos.toInt();
    if (anio > tope)
        anio -= 100;
    return anio;
}

Lectura armar(int dia, int mes, int anio, const Opciones& o)
{
    Lectura l;
    // Stored before the tests, because Mensaje names the month and year of a refused date.
    l.dia = dia;
    l.mes = mes;
    l.anio = anio;
    if (mes < 1 || mes > 12) {
        l.motivo = Motivo::MesInexistente;
        return l;
    }
    // The month has to be tested first, since the length is asked of that month's first day:
    // February 2023 has 28 days, so day 31 stops here.
    if (dia < 1 || dia > QDate(anio, mes, 1).daysInMonth()) {
        l.motivo = Motivo::DiaInexistente;
        return l;
    }
    const QDate f(anio, mes, dia);
    // Both limits are inclusive, and an invalid one is skipped; Guardada relies on that to read a
    // day of any year.
    if ((o.minimo.isValid() && f < o.minimo) || (o.maximo.isValid() && f > o.maximo)) {
        l.motivo = Motivo::FueraDeRango;
        return l;
    }
    l.motivo = Motivo::Ninguno;
    // The one place that sets fecha: after any refusal it stays invalid, which is what Fecha and
    // Momento go by.
    l.fecha = f;
    return l;
}

Lectura noEsFecha()
{
    Lectura l;
    l.motivo = Motivo::NoEsFecha;
    return l;
}

}  // namespace

Lectura Leer(QStringView texto, const Opciones& o)
{
    const QStringView t = texto.trimmed();
    if (t.isEmpty())
        return {};
    const QDate hoy = o.hoy.isValid() ? o.hoy : Reloj::Hoy();
    bool ok = false;
    const QList<Parte> p = partes(t, ok);
    if (!ok)
        return noEsFecha();

    // Digits alone: ddmmyyyy or ddmmyy.
    if (p.size() == 1 && p[0].digitos) {
        const QString& d = p[0].texto;
        if (d.size() != 8 && d.size() != 6)
            return noEsFecha();
        return armar(d.left(2).toInt(), d.mid(2, 2).toInt(), anioDe(d.mid(4), hoy, o.primerAnioDosCifras), o);
    }
    if (p.size() != 3)
        return noEsFecha();

    // Year first: yyyy-mm-dd.
    if (p[0].digitos && p[0].texto.size() == 4) {
        if (!p[2].digitos || p[2].texto.size() > 2)
            return noEsFecha();
        const int mes = mesDe(p[1]);
        if (mes == 0)
            return noEsFecha();
        return armar(p[2].texto.toInt(), mes, p[0].texto.toInt(), o);
    }
    if (!p[0].digitos || p[0].texto.size() > 2 || !p[2].digitos)
        return noEsFecha();
    const int mes = mesDe(p[1]);
    const int anio = anioDe(p[2].texto, hoy, o.primerAnioDosCifras);
    if (mes == 0 || anio == 0)
        return noEsFecha();
    return armar(p[0].texto.toInt(), mes, anio, o);
}

QDate Fecha(QStringView texto, const Opciones& o)
{
    return Leer(texto, o).fecha;
}

std::optional<QDateTime> Momento(QStringView texto, const Opciones& o)
{
    // The first group is lazy and grows until the rest is a complete time or the end. "15/03/2024
    // 17:45" splits at the blank, while "10 01 2023" has no colon and goes whole to Leer.
    static const QRegularExpression conHora(
        QStringLiteral("^(.*?)(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?)?$"));
    const QString t = texto.trimmed().toString();
    const QRegularExpressionMatch m = conHora.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate dia = Leer(m.capturedView(1), o).fecha;
    if (!dia.isValid())
        return std::nullopt;
    if (m.capturedView(2).isEmpty())
        return QDateTime(dia, QTime(0, 0));
    // The fraction is padded on the right, so ".5" means 500 ms and not 5; seconds left out read
    // as 0.
    const QTime hora(m.capturedView(2).toInt(), m.capturedView(3).toInt(), m.capturedView(4).toInt(),
                     m.capturedView(5).isEmpty() ? 0 : m.captured(5).leftJustified(3, u'0').toInt());
    if (!hora.isValid())
        return std::nullopt;
    return QDateTime(dia, hora);
}

QString Texto(const QDate& fecha)
{
    return fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString NombreMes(int mes)
{
    return mes >= 1 && mes <= 12 ? QString::fromLatin1(kMeses[mes - 1]) : QString();
}

QString Mensaje(const Lectura& l, QStringView texto, const QString& campo, const Opciones& o)
{
    const QString de = campo.isEmpty() ? QString() : QStringLiteral(" de ") + campo;
    const QString fecha = QStringLiteral("La fecha «%1»").arg(texto.trimmed()) + de;
    switch (l.motivo) {
    case Motivo::Ninguno: return {};
    case Motivo::Vacio: return campo.isEmpty() ? QStringLiteral("Falta la fecha.") : QStringLiteral("Falta la fecha de %1.").arg(campo);
    case Motivo::NoEsFecha:
        return QStringLiteral("El valor «%1»").arg(texto.trimmed()) + de
            + QStringLiteral(" no es una fecha: escríbala como día/mes/año, por ejemplo 10/01/2023.");
    case Motivo::MesInexistente: return fecha + QStringLiteral(" no existe: el mes va de 1 a 12.");
    case Motivo::DiaInexistente:
        // arg applies to the literal alone, not to the joined text, so a "%1" typed by the user is
        // not taken for a placeholder.
        return fecha
            + QStringLiteral(" no existe: %1 de %2 tiene %3 días.")
                  .arg(NombreMes(l.mes))
                  .arg(l.anio)
                  .arg(QDate(l.anio, l.mes, 1).daysInMonth());
    case Motivo::FueraDeRango: {
        // A limit is named as the box's own only when it is tighter than the default. With the
        // default range, a date in 1850 reaches the last return and is told 01/01/1900.
        const bool conMinimo = o.minimo.isValid() && o.minimo > Opciones{}.minimo;
        const bool conMaximo = o.maximo.isValid() && o.maximo < Opciones{}.maximo;
        if (conMinimo && conMaximo)
            return fecha + QStringLiteral(" debe estar entre el %1 y el %2.").arg(Texto(o.minimo), Texto(o.maximo));
        if (conMaximo)
            return fecha + QStringLiteral(" no puede ser posterior al %1.").arg(Texto(o.maximo));
        return fecha + QStringLiteral(" no puede ser anterior al %1.").arg(Texto(o.minimo.isValid() ? o.minimo : Opciones{}.minimo));
    }
    }
    return {};
}

}  // namespace LectorFecha
