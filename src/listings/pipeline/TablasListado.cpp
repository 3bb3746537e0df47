#include "listings/pipeline/TablasListado.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/ExigirFinca.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/FunctionRegistry.h"
#include "core/db/SchemaObjects.h"
#include "core/db/SqlFunctions.h"
#include "listings/columns/ColumnasCalculadas.h"
#include "listings/columns/MotorCalculo.h"
#include "listings/columns/TiposColumna.h"
#include "listings/columns/ValorPorEdad.h"
#include "listings/genetics/ValorRelativo.h"
#include "listings/pipeline/DeclaracionesListado.h"
#include "listings/pipeline/EstadoListado.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>

using namespace Qt::StringLiterals;

namespace basListados::inline camino {

namespace {

const QString kModulo = u"basListados"_s;

// The copy's step under way (GeneraTabla's numbering), which its trap tells
// the handler: 1 and 2 the old tables' drops, 3 the source's opening, 4 the
// walk of its columns, 7 the definitions and the insert, 9 the computed
// columns, 10 the relative values.
int g_pasoCopia = 0;

// The trap of a copy, telling the step it failed at.
struct TrampaCopia : Trampa {
    TrampaCopia()
    {
        g_pasoCopia = 0;
        antes = [this](const db::Error&) { paso = g_pasoCopia; };
    }
    TrampaCopia(const TrampaCopia&) = delete;
    TrampaCopia& operator=(const TrampaCopia&) = delete;
};

QString corchetes(const QString& nombre) { return db::quoteIdentifier(nombre); }

// A cell's text without a copy of its own: the engine's text of the value,
// or the digits written into the caller's buffer.
struct Texto {
    const char* datos = nullptr;
    int largo = 0;
    int anio = 0, mes = 0, dia = 0;  // of a date the copy wrote as "d/mm/yyyy"
};

// The text "%.15g" writes of a fraction of a few places from 1e-4 to 1e15
// (a weight, an age in months), its length; -1 for any other value. At
// the least places p where the rounded |d| x 10^p, divided back, gives |d|
// (`a`) again (two exact numbers, the division rounded as reading the
// decimal text rounds it), those digits read back as d: with at most
// fifteen of them they are the nearest fifteen-digit decimal, found
// without a conversion.
int textoCorto(double d, double a, char (&buf)[64])
{
    static constexpr double kPotencias[] = {1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    for (int p = 0; p < int(std::size(kPotencias)); ++p) {
        const double m = std::nearbyint(a * kPotencias[p]);
        if (!(m < 1e15))
            return -1;  // more than fifteen digits
        if (m / kPotencias[p] != a)
            continue;
        char cifras[24];
        const int n = int(std::to_chars(cifras, cifras + sizeof cifras, static_cast<long long>(m)).ptr - cifras);
        int fin = n;
        while (cifras[fin - 1] == '0')  // the fraction is never all zeros: d is no whole number
            --fin;
        const int entero = n - (p + 1);  // digits before the point
        int k = 0;
        if (d < 0)
            buf[k++] = '-';
        for (int i = 0; i < entero; ++i)
            buf[k++] = cifras[i];
        if (entero <= 0)
            buf[k++] = '0';
        buf[k++] = '.';
        for (int i = entero; i < 0; ++i)
            buf[k++] = '0';
        for (int i = std::max(entero, 0); i < fin; ++i)
            buf[k++] = cifras[i];
        return k;
    }
    return -1;
}

// The engine's text of a real into `buf`, its length; -1 when it is left to
// the engine. The engine writes "%!.15g": fifteen significant digits,
// trailing zeros dropped but one kept after the point, no exponent from
// 1e-4 to 1e15. Where the shortest exact form has at most fifteen digits,
// those are the engine's: the nearest fifteen-digit decimal is then far
// from a rounding edge, beyond the engine's own error. A long listing of
// ages would pay the engine's slower conversion on every row.
int textoMotorReal(double d, char (&buf)[64])
{
    const double a = std::fabs(d);
    if (!(a >= 1e-4 && a < 1e15))
        return -1;
    if (a != std::trunc(a))
        if (const int n = textoCorto(d, a, buf); n > 0)
            return n;
    char sci[40];
    const char* fin = std::to_chars(sci, sci + sizeof sci, a, std::chars_format::scientific).ptr;
    const char* e = std::find(static_cast<const char*>(sci), fin, 'e');
    if (e == fin)
        return -1;
    char cifras[20];
    int n = 0;
    for (const char* p = sci; p < e; ++p)
        if (*p != '.') {
            if (n == 15)
                return -1;
            cifras[n++] = *p;
        }
    int exponente = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), fin, exponente);
    int k = 0;
    if (d < 0)
        buf[k++] = '-';
    if (exponente < 0) {
        buf[k++] = '0';
        buf[k++] = '.';
        for (int i = exponente + 1; i < 0; ++i)
            buf[k++] = '0';
        for (int i = 0; i < n; ++i)
            buf[k++] = cifras[i];
        return k;
    }
    for (int i = 0; i <= exponente; ++i)
        buf[k++] = i < n ? cifras[i] : '0';
    buf[k++] = '.';
    if (n <= exponente + 1)
        buf[k++] = '0';
    for (int i = exponente + 1; i < n; ++i)
        buf[k++] = cifras[i];
    return k;
}

// The source value as text, by its kind (1 numbers as CStr writes them,
// 12.0 → "12"; 2 dates "d/mm/yyyy", 2021-03-07 → "7/03/2021"; 3 a column of
// no declared type: numbers as kind 1, texts kept); a text that is no
// number or date is kept. False for no value. `buf` holds the digits.
bool textoFuente(const db::FunctionArgs& a, int i, int clase, char (&buf)[64], Texto& out)
{
    auto escrito = [&](int n) {
        out.datos = buf;
        out.largo = n < 0 ? 0 : std::min(n, int(sizeof buf) - 1);
        return true;
    };
    switch (a.cellType(i)) {
    case db::CellType::Null:
        return false;
    case db::CellType::Integer:
        // Of every kind: the engine's text of a whole number is its digits.
        return escrito(int(std::to_chars(buf, buf + sizeof buf, a.int64(i)).ptr - buf));
    case db::CellType::Real:
        if (clase == 1 || clase == 3) {
            const double d = a.real(i);
            if (d == std::trunc(d) && std::fabs(d) < 1e15)
                return escrito(int(std::to_chars(buf, buf + sizeof buf, static_cast<long long>(d)).ptr - buf));
            // A fraction whose shortest exact form has at most fifteen
            // digits: "%.15G" gives those digits without an exponent, as the
            // engine's form does, found far faster than a fixed precision.
            if (const int n = textoMotorReal(d, buf); n > 0)
                return escrito(n);
            // As printf's "%.15G" writes it, without its locale look-ups.
            char* fin = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15).ptr;
            for (char* c = buf; c < fin; ++c)
                if (*c >= 'a' && *c <= 'z')
                    *c = char(*c - 'a' + 'A');
            return escrito(int(fin - buf));
        }
        // The engine's own text, its conversion spared where it is known.
        if (const int n = textoMotorReal(a.real(i), buf); n > 0)
            return escrito(n);
        break;
    case db::CellType::Text:
        if (clase == 2 && a.bytes(i) >= 10) {
            const char* t = a.utf8(i).data();
            auto digitos = [t](int desde, int largo) {
                for (int i = desde; i < desde + largo; ++i)
                    if (t[i] < '0' || t[i] > '9')
                        return false;
                return true;
            };
            if (digitos(0, 4) && t[4] == '-' && digitos(5, 2) && t[7] == '-' && digitos(8, 2)) {
                // "%d/%c%c/%c%c%c%c", by hand: a listing has many dates.
                const int dia = (t[8] - '0') * 10 + (t[9] - '0');
                int n = 0;
                if (dia >= 10)
                    buf[n++] = char('0' + dia / 10);
                buf[n++] = char('0' + dia % 10);
                const char resto[] = {'/', t[5], t[6], '/', t[0], t[1], t[2], t[3]};
                for (char ch : resto)
                    buf[n++] = ch;
                out.anio = (t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0');
                out.mes = (t[5] - '0') * 10 + (t[6] - '0');
                out.dia = dia;
                return escrito(n);
            }
        }
        break;
    default:
        break;
    }
    const QByteArrayView t = a.utf8(i);
    out.datos = t.data() ? t.data() : "";
    out.largo = int(t.size());
    return true;
}

// Whether the text is one of the engine's placeholders; the engine's own
// test runs only on the few texts that could be one.
bool esMarca(const Texto& t)
{
    if (t.largo < 3 || t.largo > 9 || (t.datos[0] != 'C' && t.datos[0] != 'c'))
        return false;
    return EsMarcaMotor(QString::fromUtf8(t.datos, t.largo));
}

// The fixed text MostrarPorCodigo gives a whole number for the codes that
// read it as a flag (sex, presence, straw); null for the other codes.
const char* textoDeEntero(int codigo, qint64 n)
{
    switch (codigo) {
    case 1: return n == 0 ? "M" : "H";
    case 2: return n == 0 ? "NP" : "P";
    case 10: return n == -1 ? "Si" : "No";
    case 12: return n == 0 ? "  M" : "  H";
    default: return nullptr;
    }
}

// A money code's text ("$1,234", "-$5") for a number the copy wrote itself,
// rounded as MostrarPorCodigo rounds it: a half as the figure reads away from zero. False when
// the amount is too large for the short form.
bool textoMoneda(const Texto& t, char (&out)[64], int& largo)
{
    double v = 0;
    const auto [fin, error] = std::from_chars(t.datos, t.datos + t.largo, v);
    if (error != std::errc() || fin != t.datos + t.largo || !(std::fabs(v) < 1e15))
        return false;
    const double r = db::redondeoComoSeLee(v, 0);
    unsigned long long n = static_cast<unsigned long long>(std::fabs(r));
    char cifras[32];
    int k = 0;
    do {
        if (k % 4 == 3)
            cifras[k++] = ',';
        cifras[k++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    largo = 0;
    if (r < 0)
        out[largo++] = '-';
    out[largo++] = '$';
    while (k > 0)
        out[largo++] = cifras[--k];
    return true;
}

// An age code's text ("2.05": years, then months) for a number of months
// the copy wrote itself, read and split as MostrarPorCodigo does with
// CalculeEdad. False when the number is too large for the short form.
bool textoEdad(const Texto& t, char (&out)[64], int& largo)
{
    double meses = 0;
    const auto [fin, error] = std::from_chars(t.datos, t.datos + t.largo, meses);
    if (error != std::errc() || fin != t.datos + t.largo || !(std::fabs(meses) < 1e15))
        return false;
    const double anios = std::floor(meses / 12.0);
    const qint64 m = qint64(std::floor(meses - 12.0 * anios + 1e-9));
    char* p = std::to_chars(out, out + 32, qint64(anios)).ptr;
    *p++ = '.';
    if (m < 10)
        *p++ = '0';
    p = std::to_chars(p, out + sizeof out, m).ptr;
    largo = int(p - out);
    return true;
}

// Placeholders the engine fills after the copy, counted during it.
int g_marcas = 0;

// Where the cells made are handed as well (RecibirCeldas), and the result.
ReceptorCeldas g_receptor = nullptr;
void* g_datosReceptor = nullptr;

// A fixed text (`fijo`, a literal) is lent to the engine; any other copied.
void resultado(db::FunctionResult& r, const char* texto, int largo, bool fijo)
{
    if (texto && largo < 0)
        largo = int(std::strlen(texto));
    if (g_receptor)
        g_receptor(g_datosReceptor, texto, largo);
    if (!texto)
        r.setNull();
    else if (fijo)
        r.lendUtf8(texto, largo);
    else
        r.setUtf8(QByteArrayView(texto, largo));
}

// CeldaListado(value, kind, display): a source value as the listing's
// cell, read once per cell (a view's column may be a subquery). With a
// display code (every column but the animal, whose code is null) the cell
// is made ready for the page as the engine would: no value "-", a stored
// value converted for display by its column's name (CodigoMostrado);
// placeholders are kept for the engine. Most cells are copied as the
// engine holds them; only a code that rewrites the text goes through
// QString.
void celdaListado(const db::FunctionArgs& a, db::FunctionResult& ctx)
{
    char buf[64];
    Texto t;
    const db::CellType tipo = a.cellType(0);  // before the text is read
    const bool hay = textoFuente(a, 0, a.int32(1), buf, t);
    if (a.count() < 3 || a.isNull(2)) {
        if (!hay)
            resultado(ctx, nullptr, 0, true);
        else
            resultado(ctx, t.datos, t.largo, false);
        return;
    }
    if (!hay || t.largo == 0) {
        resultado(ctx, "-", 1, true);
        return;
    }
    if (esMarca(t)) {
        ++g_marcas;
    } else if (const int codigo = a.int32(2); codigo == 8 || codigo == 9) {
        // A parent's code changes only the number 0.
        if (t.largo == 1 && t.datos[0] == '0') {
            resultado(ctx, " -", 2, true);
            return;
        }
    } else if (const char* fijo = tipo == db::CellType::Integer
                                      ? textoDeEntero(codigo, a.int64(0))
                                      : nullptr) {
        resultado(ctx, fijo, -1, true);
        return;
    } else if (codigo == 6 && t.anio >= 1000 && QDate::isValid(t.anio, t.mes, t.dia)) {
        // A date the copy wrote, short ("d/MM/yy") as MostrarPorCodigo writes it.
        char texto[16];
        int largo = t.dia >= 10 ? 2 : 1;
        std::memcpy(texto, t.datos, size_t(largo));
        const char resto[] = {'/', char('0' + t.mes / 10), char('0' + t.mes % 10), '/',
                              char('0' + t.anio / 10 % 10), char('0' + t.anio % 10)};
        for (char ch : resto)
            texto[largo++] = ch;
        resultado(ctx, texto, largo, false);
        return;
    } else if (codigo > 0) {
        // An amount or an age from a number (written by the copy, or the
        // engine's text of a stored number, as in a column of no numeric
        // type) needs no QString.
        char texto[64];
        int largo = 0;
        const bool numero = t.datos == buf || tipo == db::CellType::Integer || tipo == db::CellType::Real;
        if ((codigo == 11 || codigo == 13 || codigo == 14) && numero && textoMoneda(t, texto, largo)) {
            resultado(ctx, texto, largo, false);
            return;
        }
        if (codigo >= 3 && codigo <= 5 && numero && t.anio == 0 && textoEdad(t, texto, largo)) {
            resultado(ctx, texto, largo, false);
            return;
        }
        bool cambia = false;
        const QString mostrado = MostrarPorCodigo(codigo, QString::fromUtf8(t.datos, t.largo), &cambia);
        if (cambia) {
            const QByteArray u = mostrado.toUtf8();
            resultado(ctx, u.constData(), int(u.size()), false);
            return;
        }
    }
    resultado(ctx, t.datos, t.largo, false);
}

// The day of a text that begins "yyyy-mm-dd", in milliseconds, as
// julianday(substr(t, 1, 10)) counts it (the engine's own arithmetic, a day
// past the month's end included); false for any other value, which is left
// to the engine.
bool diaJuliano(const char* t, qsizetype largo, qint64& ms)
{
    if (largo < 10)
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < '0' || t[i] > '9')
            return false;
    if (t[4] != '-' || t[7] != '-')
        return false;
    int y = (t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0');
    int m = (t[5] - '0') * 10 + (t[6] - '0');
    const int d = (t[8] - '0') * 10 + (t[9] - '0');
    if (m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    if (m <= 2) {
        --y;
        m += 12;
    }
    const int a = y / 100;
    const int b = 2 - a + a / 4;
    const int x1 = 36525 * (y + 4716) / 100;
    const int x2 = 306001 * (m + 1) / 10000;
    ms = static_cast<qint64>((x1 + x2 + d + b - 1524.5) * 86400000);
    return true;
}

// DiasEntreFechas(a, b): julianday(substr(a, 1, 10)) - julianday(substr(b,
// 1, 10)) for two plain dates, null otherwise (DiasEntre falls back to the
// engine then). A long listing would parse each date twice per cell.
void diasEntreFechas(const db::FunctionArgs& a, db::FunctionResult& r)
{
    auto texto = [&a](int i) {
        if (a.cellType(i) != db::CellType::Text)
            return std::string_view();
        const QByteArrayView t = a.utf8(i);
        return std::string_view(t.data(), size_t(t.size()));
    };
    if (const auto d = DiasEntreTextos(texto(0), texto(1)))
        r.setReal(*d);
    else
        r.setNull();
}

// DiaSiguienteFecha(x): date(x, '+1 day') for a plain "yyyy-mm-dd" text of
// a real day, null for any other value (DiaSiguiente falls back to the
// engine then): the engine parses and formats every move's date.
void diaSiguienteFecha(const db::FunctionArgs& a, db::FunctionResult& res)
{
    char r[10];
    const QByteArrayView t = a.cellType(0) == db::CellType::Text ? a.utf8(0) : QByteArrayView();
    if (!t.data() || !DiaSiguienteTexto(t.data(), int(t.size()), r)) {
        res.setNull();
        return;
    }
    res.setUtf8(QByteArrayView(r, 10));
}

// DiaDeFecha(x): date(x) for a plain "yyyy-mm-dd" text of a real day, alone
// or with a time of that day ("hh:mm:ss" after a blank or a T, milliseconds
// after it), null for any other value (DiaDe falls back to the engine then):
// a period's test parses every record's date.
void diaDeFecha(const db::FunctionArgs& a, db::FunctionResult& r)
{
    const QByteArrayView texto = a.cellType(0) == db::CellType::Text ? a.utf8(0) : QByteArrayView();
    const int largo = int(texto.size());
    if (largo != 10 && largo != 19 && largo != 23) {
        r.setNull();
        return;
    }
    const char* t = texto.data();
    auto digitos = [t](std::initializer_list<int> posiciones) {
        for (int i : posiciones)
            if (t[i] < '0' || t[i] > '9')
                return false;
        return true;
    };
    auto numero = [t](int i) { return (t[i] - '0') * 10 + (t[i + 1] - '0'); };
    if (!digitos({0, 1, 2, 3, 5, 6, 8, 9}) || t[4] != '-' || t[7] != '-') {
        r.setNull();
        return;
    }
    // An hour of 24 or a second of 60 moves the day: the engine's.
    if (largo > 10
        && ((t[10] != ' ' && t[10] != 'T') || t[13] != ':' || t[16] != ':' || !digitos({11, 12, 14, 15, 17, 18})
            || numero(11) > 23 || numero(14) > 59 || numero(17) > 59
            || (largo == 23 && (t[19] != '.' || !digitos({20, 21, 22}))))) {
        r.setNull();
        return;
    }
    const int y = (t[0] - '0') * 1000 + (t[1] - '0') * 100 + numero(2);
    const int m = numero(5), d = numero(8);
    const bool bisiesto = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    static constexpr int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A day past the month's end the engine carries into the next month.
    if (m < 1 || m > 12 || d < 1 || d > kDias[m - 1] + (m == 2 && bisiesto ? 1 : 0)) {
        r.setNull();
        return;
    }
    r.setUtf8(QByteArrayView(t, 10));
}

}  // namespace

std::optional<double> DiasEntreTextos(std::string_view a, std::string_view b)
{
    qint64 x = 0, y = 0;
    if (!diaJuliano(a.data(), qsizetype(a.size()), x) || !diaJuliano(b.data(), qsizetype(b.size()), y))
        return std::nullopt;
    return double(x) / 86400000.0 - double(y) / 86400000.0;
}

bool DiaSiguienteTexto(const char* t, int largo, char r[10])
{
    if (largo != 10)
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < '0' || t[i] > '9')
            return false;
    int y = (t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0');
    int m = (t[5] - '0') * 10 + (t[6] - '0');
    int d = (t[8] - '0') * 10 + (t[9] - '0');
    const bool bisiesto = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    static constexpr int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A day past the month's end, and the last day the engine can count,
    // are left to the engine.
    if (t[4] != '-' || t[7] != '-' || m < 1 || m > 12 || d < 1
        || d > kDias[m - 1] + (m == 2 && bisiesto ? 1 : 0) || (y == 9999 && m == 12 && d == 31))
        return false;
    if (++d > kDias[m - 1] + (m == 2 && bisiesto ? 1 : 0)) {
        d = 1;
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    const char dia[10] = {char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10),
                          '-', char('0' + m / 10), char('0' + m % 10), '-', char('0' + d / 10), char('0' + d % 10)};
    std::memcpy(r, dia, 10);
    return true;
}

void RegistrarDiasEntre(db::Connection& c)
{
    try {
        db::defineOnce(c, "listados.funciones", [](db::FunctionSet& f) {
            f.define(u"DiasEntreFechas"_s, 2, diasEntreFechas);
            f.define(u"DiaSiguienteFecha"_s, 1, diaSiguienteFecha);
            f.define(u"DiaDeFecha"_s, 1, diaDeFecha);
            f.define(u"CeldaListado"_s, 2, celdaListado);
            f.define(u"CeldaListado"_s, 3, celdaListado);
        });
    } catch (const db::Error&) {
        // Tried again by the next build; the statements that need them say so.
    }
}

QString DiaSiguiente(const QString& fecha)
{
    return u"IFNULL(DiaSiguienteFecha(%1), date(%1, '+1 day'))"_s.arg(fecha);
}

QString DiaDe(const QString& fecha)
{
    return u"IFNULL(DiaDeFecha(%1), date(%1))"_s.arg(fecha);
}

QString DiasEntre(const QString& a, const QString& b)
{
    return u"IFNULL(DiasEntreFechas(%1, %2), julianday(substr(%1, 1, 10)) - julianday(substr(%2, 1, 10)))"_s.arg(a, b);
}

QString FuenteListado(int codigo)
{
    const DeclaracionListado* d = DeclaracionDe(codigo);
    return d ? d->fuente : QString();
}

namespace {
TablaValor& tablaValor()
{
    static TablaValor t;
    return t;
}
}  // namespace

const std::vector<BandaValor>& TablaValorListado() { return tablaValor(); }

namespace {
bool& tablaValorCargada()
{
    static bool cargada = false;
    return cargada;
}
}  // namespace

bool TablaValorListadoCargada() { return tablaValorCargada(); }

namespace {
QHash<int, ConstructorTabla>& constructores()
{
    static QHash<int, ConstructorTabla> c;
    return c;
}
}  // namespace

void RegistrarConstructorTabla(int codigo, ConstructorTabla constructor)
{
    constructores().insert(codigo, std::move(constructor));
}

QList<int> CodigosConConstructor() { return constructores().keys(); }

namespace {

// GeneraTabla with no farm open: the two drops, the source's opening, the
// walk of its fields and its closing, the definitions and the copy, and the
// database's reopening fail in turn (the texts between need no farm); gone
// on past them all, the computed columns' engine fails in its own start.
void generaTablaSinFinca()
{
    if (basFunciones::PasosSinFinca(u"GeneraTabla"_s, kModulo, {1, 2, 3, 4, 5, 7, 8}))
        CalcularSinFinca();
}

}  // namespace

bool GenerarTabla(const std::shared_ptr<db::Connection>& c, int codigo)
{
    estadoListado().bGenerandoListado = true;
    EmpezarCorridaCalculo();
    // With no farm (only the devices group's listing runs so) a listing of a
    // source view goes through its copy's steps; nothing is built.
    if (!c) {
        const DeclaracionListado* d = DeclaracionDe(codigo);
        if (d && !d->fuente.isEmpty() && !constructores().contains(codigo))
            generaTablaSinFinca();
        return false;
    }
    if (codigo == 30) {
        // Valued at the projection date, today when there is none.
        const QVariant p = c->scalar(u"SELECT Proyeccion FROM FechasListados LIMIT 1"_s);
        const QDate fecha = p.isNull() ? Reloj::Hoy() : p.toDate();
        // An empty age, value or sex fails the load; gone on from, the
        // rows before it stay.
        if (!AtraparErrores(u"GenerarTabla"_s, u"basListados"_s,
                            [&] {
                                tablaValorCargada() = true;  // an empty table values every animal at 0
                                CargarTablaValorPorEdad(*c, fecha, tablaValor());
                            })
                 .siguio())
            return false;
    }
    const DeclaracionListado* d = DeclaracionDe(codigo);
    if (const auto it = constructores().constFind(codigo); it != constructores().cend())
        return d ? ConstruirTabla(c, *d, *it) : (*it)(c);
    if (!d || d->fuente.isEmpty())
        return true;  // builds nothing: the previous tables stay
    return GeneraTablaDeclarada(c, *d);
}

namespace {

// Whether a row asks for columns other than the source's own, all of them
// the source's: a source that lacks one (a farm file's older view) is
// copied whole, its columns as it gives them.
bool pideOtrasColumnas(const DeclaracionListado& d, const QStringList& propias)
{
    if (d.columnas.empty() || propias == ColumnasDeclaradas(d) || (!d.clave.isEmpty() && !propias.contains(d.clave)))
        return false;
    for (const ColumnaDeclarada& col : d.columnas)
        if (!propias.contains(col.fuente))
            return false;
    return true;
}

}  // namespace

bool PideOtrasColumnas(db::Connection& c, const DeclaracionListado& d)
{
    return !d.columnas.empty() && pideOtrasColumnas(d, ColumnasDeFuente(c, d.fuente));
}

std::optional<std::vector<int>> LugaresDeclarados(const DeclaracionListado& d, const QStringList& hechas)
{
    const QStringList columnas = ColumnasDeclaradas(d);
    if (columnas.size() != hechas.size())
        return std::nullopt;
    std::vector<int> r;
    r.reserve(size_t(hechas.size()));
    std::vector<bool> puestas(size_t(columnas.size()));
    for (const QString& h : hechas) {
        const qsizetype i = columnas.indexOf(h);
        if (i < 0 || puestas[size_t(i)])
            return std::nullopt;
        puestas[size_t(i)] = true;
        r.push_back(int(i));
    }
    return r;
}

std::optional<QString> ListaDeclarada(const DeclaracionListado& d,
                                      const std::vector<std::pair<QString, QString>>& expresiones)
{
    QStringList nombres;
    for (const auto& e : expresiones)
        nombres << e.first;
    const std::optional<std::vector<int>> lugares = LugaresDeclarados(d, nombres);
    if (!lugares)
        return std::nullopt;
    QStringList lista(nombres.size());
    for (size_t i = 0; i < expresiones.size(); ++i)
        lista[(*lugares)[i]] = expresiones[i].second + u" AS "_s + expresiones[i].first;
    return lista.join(u", "_s);
}

bool ConstruirTabla(const std::shared_ptr<db::Connection>& c, const DeclaracionListado& d,
                    const ConstructorTabla& constructor)
{
    // The builder makes the source's own columns: a row that asks for
    // others is copied from the source.
    if (d.columnas.empty())
        return constructor(c);
    bool otras = false;
    try {
        otras = PideOtrasColumnas(*c, d);
    } catch (const db::Error&) {
        // A source that cannot be read is the builder's to report: it reads
        // it in its own way, or hands it to the copy, which says why.
    }
    return otras ? GeneraTablaDeclarada(c, d) : constructor(c);
}

QStringList ColumnasDeFuente(db::Connection& c, const QString& fuente)
{
    if (!c.hasView(fuente) && !c.hasTable(fuente))
        return {};
    QStringList r;
    db::Statement st = c.prepare(u"SELECT * FROM %1 LIMIT 0"_s.arg(corchetes(fuente)));
    for (int i = 0; i < st.columnCount(); ++i)
        r << st.columnName(i);
    return r;
}

void TerminarLecturas(db::Connection& c, const QString& tabla)
{
    // The table's own name, not a longer one that contains it
    // (GruposPersonalizado, IncluidosDinamicos).
    const QRegularExpression nombre(u"(^|[^\\w])"_s + QRegularExpression::escape(tabla) + u"($|[^\\w])"_s,
                                    QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    c.finishReads([&nombre](const QString& sql) { return nombre.match(sql).hasMatch(); });
}

namespace {

// A source column's type: the declared one, else the one its name gives.
int tipoFuente(const QString& nombre, const QString& declarado)
{
    const int tipo = TipoDaoDeclarado(declarado);
    return tipo != 0 ? tipo : TipoColumna(nombre);
}

// The cell function's kind of a column's type: 1 numbers, 2 dates, 0 the rest.
int claseDeTipo(int tipo)
{
    switch (tipo) {
    case kSiNo: case kByte: case kEntero: case kLargo: case kMoneda: case kSimple: case kDoble:
        return 1;
    case kFecha:
        return 2;
    default:
        return 0;
    }
}

QString celda(const QString& expresion, int tipo, const QString& mostrado)
{
    return u"CeldaListado(%1, %2, %3)"_s.arg(expresion, QString::number(claseDeTipo(tipo)), mostrado);
}

}  // namespace

QString CeldaDeFuente(const QString& nombre, const QString& declarado, const QString& expresion)
{
    return celda(expresion, tipoFuente(nombre, declarado), QString::number(CodigoMostrado(nombre)));
}

void RehacerTablasListado(db::Connection& c, const QStringList& nombres, const QStringList& declarados)
{
    QStringList defPersonalizado, defTotales;
    for (qsizetype i = 0; i < nombres.size(); ++i) {
        const QString col = corchetes(nombres.at(i));
        defPersonalizado << col + u" TEXT (255)"_s;
        defTotales << col + TipoColumnaSQL(tipoFuente(nombres.at(i), declarados.value(i)));
    }
    g_pasoCopia = 1;
    TerminarLecturas(c, u"Personalizado"_s);
    TerminarLecturas(c, u"Totales"_s);
    db::remakeWorkTables(
        c,
        {{u"Personalizado"_s, u"CREATE TABLE Personalizado (%1)"_s.arg(defPersonalizado.join(u", "_s))},
         {u"Totales"_s, u"CREATE TABLE Totales (%1)"_s.arg(defTotales.join(u", "_s))}},
        [](qsizetype tabla, bool crear) { g_pasoCopia = crear ? 7 : int(tabla) + 1; });
    g_pasoCopia = 7;
}

namespace {

// GeneraTabla's copy, in its trap, from `desde`: a source's name, or a
// query in brackets.
void copiar(const std::shared_ptr<db::Connection>& c, QString desde, const QStringList& hechas,
            const QStringList& textos, const std::function<void()>& antesDeConfirmar, bool valorRelativo,
            const DeclaracionListado* declaracion = nullptr)
{
    QStringList nombres, declarados, destino, origen;
    {
        g_pasoCopia = 3;
        std::optional<db::Statement> leida(c->prepare(u"SELECT * FROM %1 LIMIT 0"_s.arg(desde)));
        if (declaracion) {
            // The declared columns, when they are not the source's own.
            QStringList propias;
            for (int i = 0; i < leida->columnCount(); ++i)
                propias << leida->columnName(i);
            if (pideOtrasColumnas(*declaracion, propias)) {
                QStringList lista;
                if (!declaracion->clave.isEmpty())
                    lista << corchetes(declaracion->clave);
                for (const ColumnaDeclarada& col : declaracion->columnas)
                    lista << (col.como.isEmpty() ? corchetes(col.fuente)
                                                 : corchetes(col.fuente) + u" AS "_s + corchetes(col.como));
                desde = u"(SELECT %1 FROM %2)"_s.arg(lista.join(u", "_s), desde);
                leida.reset();
                leida.emplace(c->prepare(u"SELECT * FROM %1 LIMIT 0"_s.arg(desde)));
            }
        }
        g_pasoCopia = 4;
        db::Statement& st = *leida;
        const int n = st.columnCount();
        for (int i = 0; i < n; ++i) {
            const QString nombre = st.columnName(i);
            nombres << nombre;
            declarados << st.declaredType(i);
            const int tipo = tipoFuente(nombre, declarados.back());
            const QString col = corchetes(nombre);
            destino << col;
            if (i > 0 && textos.contains(nombre, Qt::CaseInsensitive)) {
                origen << col;
                continue;
            }
            // The animal's column is copied as the number it is, a cell
            // the source made ready as it stands.
            const bool tal = i == 0 || hechas.contains(nombre, Qt::CaseInsensitive);
            origen << celda(col, tipo, tal ? u"NULL"_s : QString::number(CodigoMostrado(nombre)));
        }
    }
    g_pasoCopia = 1;
    db::Transaction t(c, db::Durability::WorkTables);
    RehacerTablasListado(*c, nombres, declarados);
    RegistrarDiasEntre(*c);
    g_marcas = 0;
    c->execute(u"INSERT INTO Personalizado (%1) SELECT %2 FROM %3"_s.arg(destino.join(u", "_s), origen.join(u", "_s),
                                                                      desde));
    // The computed columns, only where the copy left placeholders; the
    // margins by age are of this build alone.
    g_pasoCopia = 9;
    VaciarMargenPorEdad();
    if (g_marcas > 0)
        Calcular(*c, true);
    g_pasoCopia = 10;
    if (valorRelativo)
        CalcularValorRelativo(*c);
    // The caller's own cells, and the commit, close the copy's writes.
    g_pasoCopia = 7;
    if (antesDeConfirmar)
        antesDeConfirmar();
    t.commit();
}

}  // namespace

namespace {

// A source that is not there: the work tables are dropped first, then the
// failed read goes to the central handler; no answer builds anything.
bool fuenteQueFalta(const std::shared_ptr<db::Connection>& c, const QString& fuente)
{
    // Each drop is a step of its own; a leave ends the copy there.
    int paso = 0;
    for (const QString& tabla : {u"Personalizado"_s, u"Totales"_s})
        if (!AtraparErrores(u"GeneraTabla"_s, kModulo, [&] {
                TerminarLecturas(*c, tabla);
                db::dropWorkTable(*c, tabla);
            }, ++paso).siguio())
            return false;
    AtraparErrores(u"GeneraTabla"_s, kModulo, [&] { throw db::makeError(db::err::kInputTableNotFound, fuente); }, 3);
    return false;
}

}  // namespace

bool GeneraTabla(const std::shared_ptr<db::Connection>& c, const QString& fuente, const QStringList& hechas,
                 const QStringList& textos, const std::function<void()>& antesDeConfirmar)
{
    estadoListado().bGenerandoListado = true;
    // A builder's own source may be a temporary view of this connection.
    const bool temporal =
        c->scalar(u"SELECT count(*) FROM sqlite_temp_master WHERE type = 'view' AND name = ? COLLATE NOCASE"_s, {fuente})
            .toLongLong() > 0;
    if (!temporal && !c->hasView(fuente) && !c->hasTable(fuente))
        return fuenteQueFalta(c, fuente);
    TrampaCopia trampa;
    return AtraparErrores(u"GeneraTabla"_s, kModulo, [&] {
        copiar(c, corchetes(fuente), hechas, textos, antesDeConfirmar,
               fuente.compare(u"vw_ListValRelativoVacas"_s, Qt::CaseInsensitive) == 0);
    }, trampa);
}

bool GeneraTablaDeclarada(const std::shared_ptr<db::Connection>& c, const DeclaracionListado& d)
{
    if (d.columnas.empty())
        return GeneraTabla(c, d.fuente);
    estadoListado().bGenerandoListado = true;
    if (!c->hasView(d.fuente) && !c->hasTable(d.fuente))
        return fuenteQueFalta(c, d.fuente);
    TrampaCopia trampa;
    return AtraparErrores(u"GeneraTabla"_s, kModulo, [&] {
        copiar(c, corchetes(d.fuente), {}, {}, {},
               d.fuente.compare(u"vw_ListValRelativoVacas"_s, Qt::CaseInsensitive) == 0, &d);
    }, trampa);
}

bool GeneraTablaDeConsulta(const std::shared_ptr<db::Connection>& c, const QString& consulta)
{
    estadoListado().bGenerandoListado = true;
    TrampaCopia trampa;
    return AtraparErrores(u"GeneraTabla"_s, kModulo, [&] { copiar(c, u"(%1)"_s.arg(consulta), {}, {}, {}, false); },
                          trampa);
}

bool GeneraTablaConCeldas(const std::shared_ptr<db::Connection>& c, const QString& copia, const QString& celdas)
{
    const bool copiada = GeneraTabla(c, copia);
    // They serve the copy alone: the next build makes them again.
    const bool quitadas = AtraparErrores(u"GenerarTabla"_s, u"basListados"_s, [&] {
        TerminarLecturas(*c, celdas);
        c->execute(u"DROP VIEW IF EXISTS temp.\"%1\""_s.arg(copia));
        c->execute(u"DROP TABLE IF EXISTS temp.\"%1\""_s.arg(celdas));
    });
    return copiada && quitadas;
}

bool GeneraTablaConRaza(const std::shared_ptr<db::Connection>& c, const QString& fuente,
                        const std::function<QList<qint64>()>& animales)
{
    const QString copia = u"CopiaConRaza"_s, celdas = u"RazasCopia"_s;
    bool preparada = false;
    const bool ok = AtraparErrores(u"GeneraTabla"_s, kModulo, [&] {
        if (!c->hasView(fuente) && !c->hasTable(fuente))
            return;  // GeneraTabla says so
        QStringList columnas;
        {
            db::Statement st = c->prepare(u"SELECT * FROM %1 LIMIT 0"_s.arg(corchetes(fuente)));
            for (int i = 0; i < st.columnCount(); ++i)
                columnas << st.columnName(i);
        }
        const int raza = NumeroColumnaCalculada(u"Raza"_s);
        QStringList select;
        bool hay = false;
        for (qsizetype i = 0; i < columnas.size(); ++i) {
            const QString col = u"v."_s + corchetes(columnas.at(i));
            QString expr = col;
            // The engine fills only the exact placeholder, in the columns
            // after the animal's, from the animal the row's first cell reads
            // (a whole number's digits).
            if (i > 0 && NumeroColumnaCalculada(columnas.at(i)) == raza) {
                hay = true;
                expr = u"CASE WHEN typeof(%1) = 'text' AND %1 = 'Calculado' COLLATE BINARY AND typeof(%2) = 'integer' "
                       "THEN IFNULL((SELECT x.Raza FROM temp.RazasCopia x WHERE x.Animal = %2), %1) ELSE %1 END"_s
                           .arg(col, u"v."_s + corchetes(columnas.front()));
            }
            select << expr + u" AS "_s + corchetes(columnas.at(i));
        }
        if (!hay)
            return;
        const QList<qint64> filas = animales();
        QList<qint64> ids;
        for (const qint64 id : filas)
            if (id >= INT32_MIN && id <= INT32_MAX)  // the engine reads a row's animal as a 32-bit number
                ids << id;
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        TerminarLecturas(*c, celdas);
        c->execute(u"DROP VIEW IF EXISTS temp.CopiaConRaza"_s);
        c->execute(u"DROP TABLE IF EXISTS temp.RazasCopia"_s);
        c->execute(u"CREATE TEMP TABLE RazasCopia (Animal INTEGER PRIMARY KEY, Raza)"_s);
        {
            db::Transaction t(c, db::Durability::WorkTables);
            CeldasPorAnimal(*c, filas, ids, {raza}, u"INSERT INTO temp.RazasCopia (Animal, Raza) VALUES"_s);
            t.commit();
        }
        // The source's columns by name, so their declared types are read as
        // from the source itself, and its order as it gives it.
        c->execute(u"CREATE TEMP VIEW CopiaConRaza AS SELECT %1 FROM %2 v"_s.arg(select.join(u", "_s), corchetes(fuente)));
        preparada = true;
    });
    if (!ok)
        return false;
    return preparada ? GeneraTablaConCeldas(c, copia, celdas) : GeneraTabla(c, fuente);
}

// ---- The copy of a built work table (custom listings) ------------------------

QString CeldaCopiada(const QString& columna, int tipoDao, bool animal)
{
    const QString col = corchetes(columna);
    if (animal)
        return u"CeldaListado(%1, 0)"_s.arg(col);
    // A column of no declared kind: numbers as numbers, texts kept (3).
    int clase = claseDeTipo(tipoDao);
    if (clase == 0 && tipoDao != kTexto && tipoDao != kMemo)
        clase = 3;
    return u"CeldaListado(%1, %2, %3)"_s.arg(col, QString::number(clase), QString::number(CodigoMostrado(columna)));
}

void PrepararCopia(db::Connection& c)
{
    RegistrarDiasEntre(c);
    g_marcas = 0;
}

bool CopiaConMarcas() { return g_marcas > 0; }

void RecibirCeldas(ReceptorCeldas receptor, void* datos)
{
    g_receptor = receptor;
    g_datosReceptor = datos;
}

}  // namespace basListados::camino
