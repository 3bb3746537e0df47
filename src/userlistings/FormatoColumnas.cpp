#include "userlistings/FormatoColumnas.h"

#include "core/db/SqlFunctions.h"
#include "listings/columns/ColumnasCalculadas.h"
#include "listings/columns/ValoresAnimal.h"

#include <QDateTime>

#include <cmath>

using namespace Qt::StringLiterals;

namespace personalizado {

namespace {

const char16_t* const kMeses[] = {u"ene", u"feb", u"mar", u"abr", u"may", u"jun",
                                  u"jul", u"ago", u"sep", u"oct", u"nov", u"dic"};

// The whole text as a number, blanks around it ignored.
std::optional<double> numero(const QString& t)
{
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

// The whole number a two-way test compares (halves to even); nullopt for
// a text that is no number, which takes the test's first branch.
std::optional<long long> entero(const QString& t)
{
    const auto v = numero(t);
    if (!v)
        return std::nullopt;
    return static_cast<long long>(std::nearbyint(*v));
}

QString dosVias(const QString& t, long long valor, const QString& si, const QString& no)
{
    const auto n = entero(t);
    return !n || *n == valor ? si : no;
}

// A sex stored as a number shows its letter; one that is already a text
// (a view's or a query's "H" or "M") shows as stored, never read as 0.
std::optional<QString> sexo(const QString& t, const QString& macho, const QString& hembra)
{
    if (!entero(t))
        return std::nullopt;
    return dosVias(t, 0, macho, hembra);
}

std::optional<QString> importe(const QString& t, QStringView patron)
{
    const auto v = numero(t);
    if (!v)
        return std::nullopt;
    return db::formatNumber(*v, patron);
}

std::optional<QString> edad(const QString& t)
{
    const auto v = numero(t);
    if (!v)
        return std::nullopt;
    return basListados::CalculeEdad(*v);
}

std::optional<QString> fechaHora(const QString& t)
{
    QDateTime dt = QDateTime::fromString(t.trimmed(), Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(t.trimmed(), u"yyyy-MM-dd HH:mm:ss"_s);
    if (!dt.isValid()) {
        const QDate d = FechaCelda(t);
        if (!d.isValid())
            return std::nullopt;
        dt = QDateTime(d, QTime(0, 0));
    }
    const QTime h = dt.time();
    const int doce = h.hour() % 12 == 0 ? 12 : h.hour() % 12;
    return dt.date().toString(u"yyyy/MM/dd"_s) + u' ' + QTime(doce, h.minute(), h.second()).toString(u"hh:mm:ss"_s) +
           (h.hour() < 12 ? u" AM"_s : u" PM"_s);
}

bool esValorGenetico(const QString& n)
{
    static const QStringView kGeneticos[] = {
        u"PesoNacimiento", u"PesoDestete", u"PesoAlAno", u"FacilidadPartoInd", u"TotalMaternal",
        u"PesoDesteteMaternal", u"CircunferenciaEscrotal", u"Peso4Meses", u"Peso16Meses", u"Peso4MesesMaterno",
        u"EdadPrimerParto", u"IntervaloEntrePartos"};
    for (const QStringView g : kGeneticos)
        if (n == g)
            return true;
    return false;
}

bool esImporte(const QString& n)
{
    static const QStringView kImportes[] = {u"Valor", u"ValorAnterior", u"Depreciacion", u"ValorInicial",
                                            u"ValorFinal", u"ValorSalida", u"Margen", u"Capitalizacion"};
    for (const QStringView g : kImportes)
        if (n == g)
            return true;
    return false;
}

}  // namespace

std::optional<QString> FormatearColumna(const QString& n, const QString& t)
{
    if (n == u"Sexo" || n == u"sexo")
        return sexo(t, u"M"_s, u"H"_s);
    if (n == u"Presente")
        return dosVias(t, 0, u"NP"_s, u"P"_s);
    if (n == u"Activo")
        return dosVias(t, 0, u"I"_s, u"A"_s);
    if (n == u"Edad" || n == u"Parto 1ero Edad" || n == u"EdadEntrada" || n == u"EdadSalida")
        return edad(t);
    if (n == u"Fecha") {
        const QDate d = FechaCelda(t);
        return d.isValid() ? std::optional(d.toString(u"yyyy/MM/dd"_s)) : std::nullopt;
    }
    if (n == u"FechaHora")
        return fechaHora(t);
    if (n == u"Madre" || n == u"Padre")
        return t == u"0" ? std::optional(u" -"_s) : std::nullopt;
    if (n == u"Es pajilla (Si/No)")
        return dosVias(t, -1, u"Si"_s, u"No"_s);
    if (esImporte(n))
        return importe(t, u"$##,###,###.00");
    // The offspring's sex is compared as it reads with no (0), never taken
    // to a whole number first: "0.4" is no 0.
    if (n == u"SexoCr") {
        const auto v = numero(t);
        if (!v)
            return std::nullopt;
        return *v == 0 ? u"  M"_s : u"  H"_s;
    }
    // "Total" shows the amount alone: a cell tag in the data would follow it
    // into the table, its exports and every page that escapes its cells.
    if (n == u"ValUnitario" || n == u"Total")
        return importe(t, u"$##,###,##0");
    if (esValorGenetico(n))
        return t == u"0" ? std::optional(u" -"_s) : std::nullopt;
    return std::nullopt;
}

std::optional<QString> PrimeraRamaSiDesborda(const QString& n, const QString& t)
{
    QString primera;
    if (n == u"Sexo" || n == u"sexo")
        primera = u"M"_s;
    else if (n == u"Presente")
        primera = u"NP"_s;
    else if (n == u"Activo")
        primera = u"I"_s;
    else if (n == u"Es pajilla (Si/No)")
        primera = u"Si"_s;
    else
        return std::nullopt;
    const auto v = entero(t);
    if (!v || (*v >= -32768 && *v <= 32767))
        return std::nullopt;
    return primera;
}

QDate FechaCelda(const QString& texto)
{
    if (const QDate d = basListados::FechaDeCelda(texto); d.isValid())
        return d;
    const QStringList partes = texto.trimmed().split(u'/');
    if (partes.size() != 3)
        return {};
    bool okDia = false, okAnio = false;
    const int dia = partes.at(0).toInt(&okDia);
    const int anio = partes.at(2).toInt(&okAnio);
    if (!okDia || !okAnio || partes.at(2).size() != 4)
        return {};
    for (int m = 0; m < 12; ++m)
        if (partes.at(1).compare(QStringView(kMeses[m]), Qt::CaseInsensitive) == 0)
            return QDate(anio, m + 1, dia);
    return {};
}

QString DiaMesAnio(const QDate& fecha)
{
    if (!fecha.isValid())
        return QString();
    // A listing writes many: built by hand as the "d/mmm/yyyy" format
    // writes it, the format itself for a year of other than four digits.
    const int anio = fecha.year();
    if (anio < 1000 || anio > 9999)
        return db::formatDateTime(fecha, QTime(), u"d/mmm/yyyy");
    char16_t t[11];
    qsizetype n = 0;
    if (fecha.day() >= 10)
        t[n++] = char16_t(u'0' + fecha.day() / 10);
    t[n++] = char16_t(u'0' + fecha.day() % 10);
    t[n++] = u'/';
    for (const char16_t* m = kMeses[fecha.month() - 1]; *m; ++m)
        t[n++] = *m;
    t[n++] = u'/';
    for (int d = 1000; d > 0; d /= 10)
        t[n++] = char16_t(u'0' + anio / d % 10);
    return QString(reinterpret_cast<const QChar*>(t), n);
}

}  // namespace personalizado
