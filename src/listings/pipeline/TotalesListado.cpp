#include "listings/pipeline/TotalesListado.h"

#include "core/AtraparErrores.h"
#include "core/ExigirFinca.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SqlFunctions.h"
#include "listings/columns/TipoCampo.h"
#include "listings/columns/TiposColumna.h"
#include "listings/columns/ValoresAnimal.h"
#include "listings/fast/FormasListado.h"

#include <QDate>
#include <QStringList>


#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados::inline camino {

namespace {

enum class Clase { SiNo, Numero, Moneda, Fecha, Texto };

Clase claseDe(int tipo, ReglasTotales reglas)
{
    if (reglas != ReglasTotales::Listado && tipo == kMoneda)
        return Clase::Moneda;
    if (EsTipoNumerico(tipo))
        return Clase::Numero;
    switch (tipo) {
    case 1:
        return Clase::SiNo;
    case 8: case 22: case 23:
        return Clase::Fecha;
    default:
        return Clase::Texto;
    }
}

// As the patterns "0.00" and "0.000" write it, read back: a half as the
// figure reads goes up, though the sum may hold it a hair below.
double redondear(double v, int decimales)
{
    return db::redondeoComoSeLee(v, decimales);
}

// "d/mm/yyyy" as the copy writes dates, read by hand (a listing has many);
// other forms through the slower readers.
QDate lecturaFecha(const QByteArray& t)
{
    int partes[3] = {0, 0, 0};
    int k = 0, cifras = 0;
    for (char ch : t) {
        if (ch >= '0' && ch <= '9') {
            partes[k] = partes[k] * 10 + (ch - '0');
            ++cifras;
        } else if (ch == '/' && k < 2 && cifras > 0) {
            ++k;
            cifras = 0;
        } else {
            k = -1;
            break;
        }
    }
    if (k == 2 && cifras == 4)
        return QDate(partes[2], partes[1], partes[0]);
    // A two-digit year as the display form of a date column writes it.
    if (k == 2 && cifras == 2)
        return QDate(partes[2] < 30 ? 2000 + partes[2] : 1900 + partes[2], partes[1], partes[0]);
    // A stored yyyy-MM-dd (with a time or not) read by hand too; what does
    // not make a valid day goes the slow way.
    if (t.size() >= 10 && t[4] == '-' && t[7] == '-') {
        bool digitos = true;
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
            digitos = digitos && t[i] >= '0' && t[i] <= '9';
        if (digitos) {
            const QDate dia((t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0'),
                            (t[5] - '0') * 10 + (t[6] - '0'), (t[8] - '0') * 10 + (t[9] - '0'));
            if (dia.isValid())
                return dia;
        }
    }
    // Both forms left hold a '-': a text without one (the farmer's own
    // listings write "d/MMM/yyyy") is no day, told without the readers.
    if (!t.contains('-'))
        return {};
    const QString s = QString::fromUtf8(t).trimmed();
    for (const QString& formato : {u"yyyy-MM-dd"_s, u"d-M-yyyy"_s}) {
        const QDate d = QDate::fromString(s.left(formato == u"yyyy-MM-dd"_s ? 10 : s.size()), formato);
        if (d.isValid())
            return d;
    }
    return {};
}

QString textoFecha(const QDate& d) { return d.toString(u"d/MM/yyyy"_s); }

// The middle value of the sorted values (the mean of the two middle ones
// for an even count), placed without sorting the rest.
double mediana(std::vector<double> v)
{
    const size_t n = v.size();
    const auto medio = v.begin() + qsizetype(n / 2);
    std::nth_element(v.begin(), medio, v.end());
    if (n % 2)
        return *medio;
    return (*std::max_element(v.begin(), medio) + *medio) / 2.0;
}

// A column's cells as UTF-8 bytes from the statement. The cells' bytes lie
// end to end in `bytes` and each cell is a view into them, made when it is
// read: a listing has millions of cells, not worth a block (nor a kept view)
// each. A cell of the bytes of the one before it points at the same bytes,
// not a copy: a listing's rows of one animal repeat most of their cells.
struct Celdas {
    QString nombre;
    std::string bytes;
    // Each cell's start (its low 40 bits) and size (the high 24), one word
    // a cell: the store of a long page's cells is most of its memory. A size
    // that does not fit is kept in `largos`, by cell.
    std::vector<quint64> tramos;
    std::unordered_map<size_t, qsizetype> largos;

    static constexpr int kBitsInicio = 40;
    static constexpr quint64 kSinValor = (quint64(1) << kBitsInicio) - 1;  // the start of a cell of no value
    static constexpr quint64 kLargoAparte = (quint64(1) << (64 - kBitsInicio)) - 1;

    size_t size() const { return tramos.size(); }
    void reservar(size_t n) { tramos.reserve(n); }
    void anadirNulo() { tramos.push_back(kSinValor); }
    // A cell's bytes, after the others (or the last cell's, when the same).
    void anadir(const char* t, qsizetype largo)
    {
        if (!tramos.empty()) {
            const quint64 ultimo = tramos.back();
            const quint64 inicio = ultimo & kSinValor;
            if (inicio != kSinValor && qsizetype(ultimo >> kBitsInicio) == largo && largo != qsizetype(kLargoAparte) &&
                (largo == 0 || std::memcmp(bytes.data() + inicio, t, size_t(largo)) == 0)) {
                tramos.push_back(ultimo);
                return;
            }
        }
        const quint64 inicio = quint64(bytes.size());
        if (inicio >= kSinValor)
            throw std::length_error("celdas de los totales");
        if (quint64(largo) < kLargoAparte) {
            tramos.push_back(inicio | (quint64(largo) << kBitsInicio));
        } else {
            largos.emplace(tramos.size(), largo);
            tramos.push_back(inicio | (kLargoAparte << kBitsInicio));
        }
        bytes.append(t, size_t(largo));
    }
    // The cell's bytes (no copy); nullopt: no value.
    std::optional<QByteArray> operator[](size_t k) const
    {
        const quint64 tramo = tramos[k];
        const quint64 inicio = tramo & kSinValor;
        if (inicio == kSinValor)
            return std::nullopt;
        quint64 largo = tramo >> kBitsInicio;
        const qsizetype n = largo == kLargoAparte ? largos.at(k) : qsizetype(largo);
        return QByteArray::fromRawData(bytes.data() + inicio, n);
    }
};

bool es(const QByteArray& v, char c) { return v.size() == 1 && v.front() == c; }
bool presente(const std::optional<QByteArray>& v) { return v && !es(*v, '-'); }

// A set of byte strings held as views (the caller keeps the bytes alive):
// an open table that grows with the values seen, so a column of few values
// stays small and a lookup reads one slot, not a chain of nodes.
class Vistos {
public:
    Vistos() : m_ranuras(64) {}
    // True when `v` was not in the set; its view is kept.
    bool anadir(std::string_view v)
    {
        const size_t h = std::hash<std::string_view>{}(v);
        size_t k = h & (m_ranuras.size() - 1);
        for (;; k = (k + 1) & (m_ranuras.size() - 1)) {
            const Ranura& r = m_ranuras[k];
            if (!r.datos)
                break;
            if (r.hash == h && r.largo == v.size() && std::memcmp(r.datos, v.data(), v.size()) == 0)
                return false;
        }
        // An empty text still needs a pointer that is not null.
        m_ranuras[k] = {h, v.data() ? v.data() : "", v.size()};
        if (++m_cuenta * 2 > m_ranuras.size())
            crecer();
        return true;
    }
    bool contiene(std::string_view v) const
    {
        const size_t h = std::hash<std::string_view>{}(v);
        for (size_t k = h & (m_ranuras.size() - 1);; k = (k + 1) & (m_ranuras.size() - 1)) {
            const Ranura& r = m_ranuras[k];
            if (!r.datos)
                return false;
            if (r.hash == h && r.largo == v.size() && std::memcmp(r.datos, v.data(), v.size()) == 0)
                return true;
        }
    }
    size_t size() const { return m_cuenta; }

private:
    struct Ranura {
        size_t hash = 0;
        const char* datos = nullptr;  // null: free
        size_t largo = 0;
    };

    void crecer()
    {
        std::vector<Ranura> viejas(m_ranuras.size() * 2);
        viejas.swap(m_ranuras);
        for (const Ranura& r : viejas) {
            if (!r.datos)
                continue;
            size_t k = r.hash & (m_ranuras.size() - 1);
            while (m_ranuras[k].datos)
                k = (k + 1) & (m_ranuras.size() - 1);
            m_ranuras[k] = r;
        }
    }

    std::vector<Ranura> m_ranuras;
    size_t m_cuenta = 0;
};

std::string_view vista(const QByteArray& t) { return {t.constData(), size_t(t.size())}; }

// The distinct cells of a column, equal when their bytes are (as with
// QByteArray), over views of the cells' bytes: no block per cell. Texts go
// in lower case; only a new value's lowered bytes are kept here, and a cell
// whose bytes were seen before is not lowered again.
class Distintos {
public:
    void anadir(const QByteArray& t) { m_valores.anadir(vista(t)); }
    void anadirMinusculas(const QByteArray& t)
    {
        // A text already in lower case (an identification, a code) is its
        // own lowered form: one look-up, where the set of texts as written
        // and a lowered copy cost two more.
        if (std::none_of(t.cbegin(), t.cend(),
                         [](char ch) { return static_cast<unsigned char>(ch) >= 0x80 || (ch >= 'A' && ch <= 'Z'); })) {
            m_valores.anadir(vista(t));
            return;
        }
        if (!m_crudos.anadir(vista(t)))
            return;
        m_baja.assign(t.constData(), size_t(t.size()));
        bool ascii = true;
        for (char& ch : m_baja) {
            if (static_cast<unsigned char>(ch) >= 0x80) {
                ascii = false;
                break;
            }
            if (ch >= 'A' && ch <= 'Z')
                ch = char(ch - 'A' + 'a');
        }
        if (!ascii) {
            const QByteArray u = QString::fromUtf8(t).toLower().toUtf8();
            m_baja.assign(u.constData(), size_t(u.size()));
        }
        if (m_valores.contiene(m_baja))
            return;
        // A deque's strings never move, so the views into them stay good.
        m_bajas.emplace_back(m_baja);
        m_valores.anadir(m_bajas.back());
    }
    qsizetype size() const { return qsizetype(m_valores.size()); }

private:
    Vistos m_valores, m_crudos;
    std::string m_baja;
    std::deque<std::string> m_bajas;
};

double lecturaBytes(const QByteArray& t)
{
    // Most cells are plain numbers: read them without a detour.
    char buf[64];
    qsizetype n = 0;
    qsizetype i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t'))
        ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        buf[n++] = t[i++];
    // Amounts are shown with their currency sign ("$1,200", "-$3").
    if (i < t.size() && t[i] == '$')
        ++i;
    bool digitos = false, punto = false;
    for (; i < t.size() && n < qsizetype(sizeof buf) - 1; ++i) {
        const char ch = t[i];
        if (ch >= '0' && ch <= '9') {
            buf[n++] = ch;
            digitos = true;
        } else if (ch == ',' && digitos && !punto) {
            continue;  // thousands separator
        } else if (ch == '.' && !punto) {
            buf[n++] = ch;
            punto = true;
        } else {
            break;
        }
    }
    if (!digitos)
        return 0.0;
    // Read as strtod reads it (both round correctly), without its locale.
    const char* inicio = buf[0] == '+' ? buf + 1 : buf;
    double v = 0.0;
    std::from_chars(inicio, buf + n, v);
    return v;
}

// Whether the whole text is one number (blanks around it, a sign, a
// currency sign and thousands separators allowed).
bool esNumero(const QByteArray& t)
{
    const QByteArray s = t.trimmed();
    qsizetype i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    if (i < s.size() && s[i] == '$')
        ++i;
    bool digitos = false, punto = false;
    for (; i < s.size(); ++i) {
        const char ch = s[i];
        if (ch >= '0' && ch <= '9')
            digitos = true;
        else if (ch == ',' && digitos && !punto)
            continue;
        else if (ch == '.' && !punto)
            punto = true;
        else
            return false;
    }
    return digitos;
}

// A yes/no column's value groups: the first two values in row order with
// their counts (the farmer's own listings, `propias`, never tally "-" as a
// value); none without a value.
std::optional<QString> gruposSiNo(const Celdas& col, bool propias)
{
    auto igual = [](const std::optional<QByteArray>& v, const QString& w) {
        if (!v)
            return false;
        // ASCII against ASCII needs no conversion: its case folds A-Z only.
        if (w.size() == v->size() && std::all_of(v->begin(), v->end(), [](char ch) { return uchar(ch) < 0x80; })) {
            bool ascii = true, iguales = true;
            for (qsizetype i = 0; i < w.size() && ascii; ++i) {
                const char16_t u = w.at(i).unicode();
                ascii = u < 0x80;
                auto baja = [](char16_t x) { return x >= u'A' && x <= u'Z' ? char16_t(x - u'A' + u'a') : x; };
                iguales = iguales && baja(u) == baja(char16_t(uchar(v->at(i))));
            }
            if (ascii)
                return iguales;
        }
        return QString::fromUtf8(*v).compare(w, Qt::CaseInsensitive) == 0;
    };
    auto contar = [&](const QString& w) {
        qint64 n = 0;
        for (size_t k = 0; k < col.size(); ++k)
            n += igual(col[k], w);
        return n;
    };
    size_t primero = 0;
    while (primero < col.size() && !(col[primero] && !col[primero]->isEmpty() && *col[primero] != "-"))
        ++primero;
    if (primero == col.size())
        return std::nullopt;
    const QString a = QString::fromUtf8(*col[primero]);
    QString celda = a + u'=' + QString::number(contar(a));
    size_t segundo = 0;
    while (segundo < col.size()) {
        const std::optional<QByteArray> v = col[segundo];
        if (v && !v->isEmpty() && !igual(v, a) && !(propias && *v == "-"))
            break;
        ++segundo;
    }
    if (segundo < col.size()) {
        const QString b = QString::fromUtf8(*col[segundo]);
        celda += u',' + b + u'=' + QString::number(contar(b));
    }
    return celda;
}

// The seven cells of one column; an empty optional is a cell without value.
std::array<std::optional<QString>, 7> resumen(const Celdas& col, ReglasTotales reglas)
{
    std::array<std::optional<QString>, 7> r;
    const bool propias = reglas != ReglasTotales::Listado;
    const Clase clase = claseDe(propias ? TipoCampo(col.nombre) : TipoColumna(col.nombre), reglas);
    const bool edad = col.nombre.compare(u"Edad"_s, Qt::CaseInsensitive) == 0;
    // An age is read once per distinct text: the rows of one animal repeat it.
    std::unordered_map<std::string_view, double> edades;
    auto numero = [&](const QByteArray& t) {
        if (!edad)
            return lecturaBytes(t);
        const auto [it, nueva] = edades.try_emplace(vista(t), 0.0);
        if (nueva)
            it->second = MesesDeEdad(QString::fromUtf8(t));
        return it->second;
    };
    auto escribir = [&](double v) {
        if (edad)
            return CalculeEdad(v);
        return clase == Clase::Moneda ? db::formatNumber(v, u"Currency") : TextoNumero(v);
    };
    auto textoDia = [&](const QDate& d) {
        return propias ? db::formatDateTime(d, QTime(), u"d/MMM/yyyy") : textoFecha(d);
    };

    qint64 cuenta = 0;
    // Texts are told apart without regard to case; numbers and dates as written.
    Distintos distintos;
    std::vector<double> numeros;
    std::vector<qint64> dias;
    // A cell of the bytes of the last one read counts as it did, without
    // being looked up or read again: a listing's rows of one animal or one
    // day repeat their cells.
    std::string_view ultima;
    bool hayUltima = false, ultimaCuenta = false, conNumero = false, conDia = false;
    double ultimoNumero = 0;
    qint64 ultimoDia = 0;
    for (size_t k = 0; k < col.size(); ++k) {
        const std::optional<QByteArray> v = col[k];
        if (!presente(v))
            continue;
        // The same bytes (a repeated cell points at them) or equal ones.
        if (hayUltima && v->size() == qsizetype(ultima.size()) &&
            (v->constData() == ultima.data() || vista(*v) == ultima)) {
            cuenta += ultimaCuenta;
            if (conNumero)
                numeros.push_back(ultimoNumero);
            if (conDia)
                dias.push_back(ultimoDia);
            continue;
        }
        hayUltima = true;
        ultima = vista(*v);
        conNumero = conDia = false;
        if (clase == Clase::Texto || clase == Clase::SiNo)
            distintos.anadirMinusculas(*v);
        else
            distintos.anadir(*v);
        ultimaCuenta = clase == Clase::SiNo || reglas == ReglasTotales::Libro || !es(*v, '0');
        cuenta += ultimaCuenta;
        // The farmer's own listings leave out text that is no number.
        if ((clase == Clase::Numero || clase == Clase::Moneda) && (!propias || edad || esNumero(*v))) {
            ultimoNumero = numero(*v);
            conNumero = true;
            numeros.push_back(ultimoNumero);
        } else if (clase == Clase::Fecha) {
            const QDate d = lecturaFecha(*v);
            if (d.isValid()) {
                ultimoDia = d.toJulianDay();
                conDia = true;
                dias.push_back(ultimoDia);
            }
        }
    }
    r[0] = QString::number(cuenta);
    r[6] = QString::number(distintos.size());

    switch (clase) {
    case Clase::SiNo:
        r[1] = gruposSiNo(col, propias);
        break;
    case Clase::Numero:
    case Clase::Moneda: {
        double suma = 0;
        for (double x : numeros)
            suma += x;
        // Money goes to the cent once, by its format; numbers first to two
        // and three decimals.
        const double promedio = numeros.empty() ? 0.0 : suma / double(numeros.size());
        r[1] = escribir(clase == Clase::Moneda ? suma : redondear(suma, 2));
        r[2] = escribir(clase == Clase::Moneda ? promedio : redondear(promedio, 3));
        if (!numeros.empty()) {
            r[3] = escribir(*std::max_element(numeros.begin(), numeros.end()));
            r[4] = escribir(*std::min_element(numeros.begin(), numeros.end()));
            r[5] = escribir(mediana(numeros));
        }
        break;
    }
    case Clase::Fecha:
        if (!dias.empty()) {
            double suma = 0;
            for (qint64 d : dias)
                suma += double(d);
            r[2] = textoDia(QDate::fromJulianDay(qint64(std::floor(suma / double(dias.size())))));
            r[3] = textoDia(QDate::fromJulianDay(*std::max_element(dias.begin(), dias.end())));
            r[4] = textoDia(QDate::fromJulianDay(*std::min_element(dias.begin(), dias.end())));
        }
        break;
    case Clase::Texto:
        break;
    }
    return r;
}

}  // namespace

double LecturaNumerica(QStringView texto)
{
    return lecturaBytes(texto.toUtf8());
}

QString TextoNumero(double valor)
{
    if (std::isfinite(valor) && valor == std::floor(valor) && std::fabs(valor) < 1e15)
        return QString::number(qint64(valor));
    QString t = QString::number(valor, 'f', 10);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t;
}

namespace {
// The seven rows of the columns' cells appended to Totales.
bool escribirTotales(const std::shared_ptr<db::Connection>& c, std::vector<Celdas>& columnas, ReglasTotales reglas);
}  // namespace

namespace {

// A cell of the statement's current row as the totals read it: its text
// read once; only a cell without text asks whether it holds no value.
void leerCelda(Celdas& col, const db::Statement& st, int i)
{
    const QByteArrayView t = st.utf8(i);
    if (!t.data() && st.isNull(i)) {
        col.anadirNulo();
        return;
    }
    col.anadir(t.data() ? t.data() : "", int(t.size()));
}

std::vector<Celdas> columnasDe(const db::Statement& st)
{
    const int n = st.columnCount();
    std::vector<Celdas> columnas(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        columnas[size_t(i)].nombre = st.columnName(i);
    return columnas;
}

// The user-defined listing's totals report under its engine's name; every
// other listing's under the listings module.
QString moduloTotales(ReglasTotales reglas)
{
    return reglas == ReglasTotales::Personalizado ? u"CPersonalizado"_s : u"basListados"_s;
}

}  // namespace

bool LlenarTotales(const std::shared_ptr<db::Connection>& c, ReglasTotales reglas)
{
    bool guardadas = false;
    return AtraparErrores(u"LlenarTotales"_s, moduloTotales(reglas), [&] {
        basFunciones::ExigirFinca(c);
        std::vector<Celdas> columnas;
        {
            db::Statement st = c->prepare(u"SELECT * FROM Personalizado ORDER BY rowid"_s);
            columnas = columnasDe(st);
            const int n = int(columnas.size());
            while (st.next())
                for (int i = 0; i < n; ++i)
                    leerCelda(columnas[size_t(i)], st, i);
        }
        guardadas = escribirTotales(c, columnas, reglas);
    }) && guardadas;
}

struct TotalesDeLectura::Columnas {
    std::vector<Celdas> celdas;
};

TotalesDeLectura::TotalesDeLectura(const db::Statement& st, size_t filas) : m_columnas(std::make_unique<Columnas>())
{
    m_columnas->celdas = columnasDe(st);
    // Room for the rows foreseen, untouched until used: a long listing's
    // cells are not moved again each time a column grows.
    for (Celdas& col : m_columnas->celdas)
        col.reservar(filas);
}

TotalesDeLectura::~TotalesDeLectura() = default;

void TotalesDeLectura::leer(const db::Statement& st, int i) { leerCelda(m_columnas->celdas[size_t(i)], st, i); }

void TotalesDeLectura::valor(int i, const db::Cell& v)
{
    Celdas& col = m_columnas->celdas[size_t(i)];
    const QByteArrayView t = v.utf8();
    if (!t.data() && v.isNull()) {
        col.anadirNulo();
        return;
    }
    col.anadir(t.data() ? t.data() : "", int(t.size()));
}

void TotalesDeLectura::texto(int i, QByteArrayView t)
{
    m_columnas->celdas[size_t(i)].anadir(t.data(), t.size());
}

void TotalesDeLectura::nulo(int i) { m_columnas->celdas[size_t(i)].anadirNulo(); }

bool TotalesDeLectura::llenar(const std::shared_ptr<db::Connection>& c, ReglasTotales reglas)
{
    bool guardadas = false;
    return AtraparErrores(u"LlenarTotales"_s, moduloTotales(reglas),
                          [&] { guardadas = escribirTotales(c, m_columnas->celdas, reglas); })
           && guardadas;
}

bool LlenarTotales(const std::shared_ptr<db::Connection>& c, ReglasTotales reglas, const QStringList& nombres,
                   const QList<QByteArrayList>& filas)
{
    bool guardadas = false;
    return AtraparErrores(u"LlenarTotales"_s, moduloTotales(reglas), [&] {
        std::vector<Celdas> columnas(size_t(nombres.size()));
        for (qsizetype i = 0; i < nombres.size(); ++i) {
            Celdas& col = columnas[size_t(i)];
            col.nombre = nombres.at(i);
            col.reservar(size_t(filas.size()));
            for (const QByteArrayList& f : filas) {
                // As Personalizado keeps them: an empty cell holds no value.
                if (i >= f.size() || f.at(i).isEmpty())
                    col.anadirNulo();
                else
                    col.anadir(f.at(i).constData(), f.at(i).size());
            }
        }
        guardadas = escribirTotales(c, columnas, reglas);
    }) && guardadas;
}

namespace {

// Rows from which the columns' totals are worked out side by side: below
// it a thread costs more than it spares. A column of 20,000 cells takes
// 0.05 to 3 ms, a thread's start some tens of microseconds.
constexpr size_t kFilasALaVez = 10000;

// Each column's seven cells into `resumenes`. A column's totals read its
// own cells alone (nothing of the connection), so over many rows the
// columns are summed up on threads of their own; one that cannot be
// started is summed up here.
void resumirColumnas(const std::vector<Celdas>& columnas, ReglasTotales reglas,
                     std::vector<std::array<std::optional<QString>, 7>>& resumenes)
{
    std::vector<std::future<void>> tareas;
    if (columnas.size() > 1 && columnas.front().size() >= kFilasALaVez && UsarRapida(ConForma::TotalesEnHilos, true)) {
        tareas.reserve(columnas.size() - 1);
        for (size_t i = 1; i < columnas.size(); ++i) {
            try {
                tareas.push_back(
                    std::async(std::launch::async, [&, i] { resumenes[i] = resumen(columnas[i], reglas); }));
            } catch (const std::system_error&) {
                resumenes[i] = resumen(columnas[i], reglas);
            }
        }
    } else {
        for (size_t i = 1; i < columnas.size(); ++i)
            resumenes[i] = resumen(columnas[i], reglas);
    }
    resumenes[0] = resumen(columnas[0], reglas);
    // A failure in any column is the totals' failure, once all are done.
    for (std::future<void>& t : tareas)
        t.wait();
    for (std::future<void>& t : tareas)
        t.get();
}

// The seven rows into Totales, the columns by their names.
// The seven rows are saved in their order. A row the farm file refuses goes
// to the central handler under the fill's module: a retry saves that row
// again; any other answer ends the fill with the rows saved before it, as
// the page labels the rows by their place (a later row saved in its stead
// would stand under the wrong label). True when all seven are saved.
bool guardarResumenes(const std::shared_ptr<db::Connection>& c, const QStringList& columnas,
                      const std::vector<std::array<std::optional<QString>, 7>>& resumenes, const QString& modulo)
{
    QStringList marcas, nombres;
    for (const QString& nombre : columnas) {
        marcas << u"?"_s;
        nombres << db::quoteIdentifier(nombre);
    }
    db::Statement ins = c->prepare(
        u"INSERT INTO Totales (%1) VALUES (%2)"_s.arg(nombres.join(u", "_s), marcas.join(u", "_s)));
    int fila = 0, guardadas = 0;
    for (;;) {
        std::optional<db::Error> fallo;
        try {
            db::Transaction t(c, db::Durability::WorkTables);
            try {
                for (; fila < 7; ++fila) {
                    ins.reset();
                    for (qsizetype i = 0; i < columnas.size(); ++i) {
                        const auto& v = resumenes[size_t(i)][size_t(fila)];
                        ins.bind(int(i) + 1, v ? QVariant(*v) : QVariant());
                    }
                    ins.run();
                }
            } catch (const db::Error& e) {
                fallo = e;
            }
            // The rows before a refused one stay.
            t.commit();
            guardadas = fila;
        } catch (const db::Error& e) {
            // Not even those could be kept: they are saved again on a retry.
            if (!fallo)
                fallo = e;
            fila = guardadas;
        }
        if (!fallo)
            return true;
        const int respuesta =
            ControlErrores::ManejoErrores(fallo->number, fallo->description, u"LlenarTotales"_s, modulo, 0);
        if (ControlErrores::Interpretar(respuesta) != ControlErrores::Accion::Reintentar)
            return false;
    }
}

bool escribirTotales(const std::shared_ptr<db::Connection>& c, std::vector<Celdas>& columnas, ReglasTotales reglas)
{
    if (columnas.empty() || columnas.front().size() == 0)
        return true;
    std::vector<std::array<std::optional<QString>, 7>> resumenes(columnas.size());
    resumirColumnas(columnas, reglas, resumenes);
    QStringList nombres;
    for (const Celdas& col : columnas)
        nombres << col.nombre;
    return guardarResumenes(c, nombres, resumenes, moduloTotales(reglas));
}

}  // namespace

struct TotalesEnMemoria::Estado {
    Celda celda;
    size_t filas = 0;
    ReglasTotales reglas = ReglasTotales::Listado;
    QStringList nombres;
    std::vector<std::array<std::optional<QString>, 7>> resumenes;
    std::vector<char> enHilo;  // by column: left to a thread
    // Last, so that it goes first: each thread is waited for before what it uses.
    std::vector<std::future<void>> tareas;

    void resumir(size_t columna)
    {
        Celdas col;
        col.nombre = nombres.at(qsizetype(columna));
        col.reservar(filas);
        QByteArrayView t;
        for (size_t k = 0; k < filas; ++k) {
            if (celda(k, int(columna), t))
                col.anadir(t.data(), t.size());
            else
                col.anadirNulo();
        }
        resumenes[columna] = resumen(col, reglas);
    }
};

TotalesEnMemoria::TotalesEnMemoria(const db::Statement& columnas, size_t filas, Celda celda, ReglasTotales reglas)
    : m_estado(std::make_unique<Estado>())
{
    Estado& e = *m_estado;
    e.celda = std::move(celda);
    e.filas = filas;
    e.reglas = reglas;
    for (int i = 0; i < columnas.columnCount(); ++i)
        e.nombres << columnas.columnName(i);
    const size_t n = size_t(e.nombres.size());
    e.resumenes.resize(n);
    e.enHilo.assign(n, 0);
    if (filas < kFilasALaVez || !UsarRapida(ConForma::TotalesEnHilos, true))
        return;
    e.tareas.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        try {
            e.tareas.push_back(std::async(std::launch::async, [&e, i] { e.resumir(i); }));
        } catch (const std::system_error&) {
            break;  // the rest is summed up by llenar
        }
        e.enHilo[i] = 1;
    }
}

TotalesEnMemoria::~TotalesEnMemoria() = default;

bool TotalesEnMemoria::llenar(const std::shared_ptr<db::Connection>& c)
{
    bool guardadas = true;
    return AtraparErrores(u"LlenarTotales"_s, u"basListados"_s, [&] {
        Estado& e = *m_estado;
        if (e.nombres.isEmpty() || e.filas == 0)
            return;  // nothing was left to a thread either
        for (size_t i = 0; i < e.enHilo.size(); ++i)
            if (!e.enHilo[i])
                e.resumir(i);
        // A failure in any column is the totals' failure, once all are done.
        for (std::future<void>& t : e.tareas)
            t.wait();
        for (std::future<void>& t : std::exchange(e.tareas, {}))
            t.get();
        guardadas = guardarResumenes(c, e.nombres, e.resumenes, u"basListados"_s);
    }) && guardadas;
}

std::optional<double> CalculoMediana(const std::shared_ptr<db::Connection>& c, const QString& tabla,
                                     const QString& columna)
{
    const QStringList columnas = c->columnNames(tabla);
    auto tiene = [&](const QString& n) {
        return std::any_of(columnas.begin(), columnas.end(),
                           [&](const QString& x) { return x.compare(n, Qt::CaseInsensitive) == 0; });
    };
    if (!tiene(columna) || !tiene(u"PesoAjustado"_s))
        throw db::Error(db::err::kItemNotFound, u"El campo %1 no está en %2."_s.arg(columna, tabla));
    std::vector<double> v;
    db::Statement st = c->prepare(
        u"SELECT %1 FROM %2 WHERE %1 IS NOT NULL AND %1 <> '-' AND length(PesoAjustado) >= 1"_s.arg(
            db::quoteIdentifier(columna), db::quoteIdentifier(tabla)));
    while (st.next())
        v.push_back(LecturaNumerica(st.value(0).toString()));
    if (v.empty())
        return std::nullopt;
    return mediana(std::move(v));
}

}  // namespace basListados::camino
