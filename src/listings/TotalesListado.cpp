#include "listings/TotalesListado.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SqlFunctions.h"
#include "listings/TipoCampo.h"
#include "listings/TiposColumna.h"
#include "listings/ValoresAnimal.h"

#include <QDate>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados {

namespace {

enum class Clase { SiNo, Numero, Moneda, Fecha, Texto };

Clase claseDe(int tipo, ReglasTotales reglas)
{
    if (reglas == ReglasTotales::Personalizado && tipo == kMoneda)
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

double redondear(double v, int decimales)
{
    const double f = std::pow(10.0, decimales);
    return std::round(v * f) / f;
}

// "d/mm/yyyy" as the copy writes dates, read by hand (a listing has many);
// other forms through the slower readers.
QDate lecturaFecha(QByteArrayView t)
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

bool es(QByteArrayView v, char c) { return v.size() == 1 && v.front() == c; }
bool presente(const std::optional<QByteArrayView>& v) { return v && !es(*v, '-'); }

// What a cell's text reads as, a number or a day; `hay`: it reads as one.
struct Lectura {
    double numero = 0;
    qint64 dia = 0;
    bool hay = false;
};

// A set of byte strings held as views (their owner keeps the bytes alive),
// each with its reading: an open table that grows with the values seen, so
// a column of few values stays small and a lookup reads one slot, not a
// chain of nodes.
class Vistos {
public:
    Vistos() : m_ranuras(64) {}
    // True when `v` was not in the set; the view `guardar` gives of a copy
    // it keeps goes in.
    template <class Guardar>
    bool anadir(std::string_view v, Guardar&& guardar)
    {
        bool nuevo = false;
        leer(v, guardar, [&](std::string_view) {
            nuevo = true;
            return Lectura{};
        });
        return nuevo;
    }
    // The same, with the reading `leer` gives of a new value kept: a value
    // seen before is not read again.
    template <class Guardar, class Leer>
    Lectura leer(std::string_view v, Guardar&& guardar, Leer&& lectura)
    {
        const size_t h = std::hash<std::string_view>{}(v);
        size_t k = h & (m_ranuras.size() - 1);
        for (;; k = (k + 1) & (m_ranuras.size() - 1)) {
            const Ranura& r = m_ranuras[k];
            if (!r.datos)
                break;
            if (r.hash == h && r.largo == v.size() && std::memcmp(r.datos, v.data(), v.size()) == 0)
                return r.lectura;
        }
        const Lectura l = lectura(v);
        v = guardar(v);
        // An empty text still needs a pointer that is not null.
        m_ranuras[k] = {h, v.data() ? v.data() : "", v.size(), l};
        if (++m_cuenta * 2 > m_ranuras.size())
            crecer();
        return l;
    }
    size_t size() const { return m_cuenta; }

private:
    struct Ranura {
        size_t hash = 0;
        const char* datos = nullptr;  // null: free
        size_t largo = 0;
        Lectura lectura;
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

std::string_view vista(QByteArrayView t) { return {t.data(), size_t(t.size())}; }

// The distinct cells of a column, equal when their bytes are (as with
// QByteArray). The cells are the reader's and gone with its next row: a
// value new to the set is copied, one seen before costs one look-up. Texts
// go in lower case; a cell whose bytes were seen before is not lowered
// again.
class Distintos {
public:
    // A cell told apart as written, its reading `leer` run once a value.
    template <class Leer>
    Lectura anadir(QByteArrayView t, Leer&& leer)
    {
        return m_valores.leer(vista(t), guardar(), [&](std::string_view v) {
            return leer(QByteArrayView(v.data(), qsizetype(v.size())));
        });
    }
    void anadirMinusculas(QByteArrayView t)
    {
        // A text already in lower case (an identification, a code) is its
        // own lowered form: one look-up, where the set of texts as written
        // and a lowered copy cost two more.
        if (std::none_of(t.cbegin(), t.cend(),
                         [](char ch) { return static_cast<unsigned char>(ch) >= 0x80 || (ch >= 'A' && ch <= 'Z'); })) {
            m_valores.anadir(vista(t), guardar());
            return;
        }
        if (!m_crudos.anadir(vista(t), guardar()))
            return;
        m_baja.assign(t.data(), size_t(t.size()));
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
        m_valores.anadir(m_baja, guardar());
    }
    qsizetype size() const { return qsizetype(m_valores.size()); }

private:
    // A deque's strings never move, so the views into them stay good.
    struct Guardar {
        std::deque<std::string>* guardados;
        std::string_view operator()(std::string_view v) const { return guardados->emplace_back(v); }
    };
    Guardar guardar() { return {&m_guardados}; }
    Vistos m_valores, m_crudos;
    std::string m_baja;
    std::deque<std::string> m_guardados;
};

double lecturaBytes(QByteArrayView t)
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
bool esNumero(QByteArrayView t)
{
    const QByteArrayView s = t.trimmed();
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

// Whether a cell's text equals `w`, case aside.
bool igual(QByteArrayView v, const QString& w)
{
    // ASCII against ASCII needs no conversion: its case folds A-Z only.
    if (w.size() == v.size() && std::all_of(v.begin(), v.end(), [](char ch) { return uchar(ch) < 0x80; })) {
        bool ascii = true, iguales = true;
        for (qsizetype i = 0; i < w.size() && ascii; ++i) {
            const char16_t u = w.at(i).unicode();
            ascii = u < 0x80;
            auto baja = [](char16_t x) { return x >= u'A' && x <= u'Z' ? char16_t(x - u'A' + u'a') : x; };
            iguales = iguales && baja(u) == baja(char16_t(uchar(v.at(i))));
        }
        if (ascii)
            return iguales;
    }
    return QString::fromUtf8(v).compare(w, Qt::CaseInsensitive) == 0;
}

// The seven cells of one column's totals, its cells handed over in row
// order as they are read: a listing has millions of cells, not worth
// keeping once counted.
class Resumen {
public:
    Resumen(const QString& nombre, ReglasTotales reglas)
        : m_nombre(nombre),
          m_propias(reglas == ReglasTotales::Personalizado),
          m_clase(claseDe(m_propias ? TipoCampo(nombre) : TipoColumna(nombre), reglas)),
          m_edad(nombre.compare(u"Edad"_s, Qt::CaseInsensitive) == 0)
    {
    }
    const QString& nombre() const { return m_nombre; }
    qint64 filas() const { return m_filas; }

    // The next row's cell; nullopt: no value.
    void anadir(std::optional<QByteArrayView> v)
    {
        ++m_filas;
        if (m_clase == Clase::SiNo)
            grupo(v);
        if (!presente(v))
            return;
        if (m_clase == Clase::SiNo || !es(*v, '0'))
            ++m_cuenta;
        if (m_clase == Clase::Texto || m_clase == Clase::SiNo) {
            // A cell the same as the one before it is already among the
            // distinct ones: the rows of one animal repeat most columns.
            if (!m_hayPrevia || std::string_view(m_previa) != vista(*v)) {
                m_distintos.anadirMinusculas(*v);
                m_previa.assign(v->data(), size_t(v->size()));
                m_hayPrevia = true;
            }
            return;
        }
        // Numbers and days are read once a distinct value.
        const Lectura l = m_distintos.anadir(*v, [this](QByteArrayView t) { return leer(t); });
        if (!l.hay)
            return;
        if (m_clase == Clase::Fecha)
            m_dias.push_back(l.dia);
        else
            m_numeros.push_back(l.numero);
    }

    // An empty optional is a cell without value.
    std::array<std::optional<QString>, 7> resultado()
    {
        std::array<std::optional<QString>, 7> r;
        r[0] = QString::number(m_cuenta);
        r[6] = QString::number(m_distintos.size());
        switch (m_clase) {
        case Clase::SiNo:
            if (m_a) {
                QString celda = *m_a + u'=' + QString::number(m_cuentaA);
                if (m_b)
                    celda += u',' + *m_b + u'=' + QString::number(m_cuentaB);
                r[1] = celda;
            }
            break;
        case Clase::Numero:
        case Clase::Moneda: {
            double suma = 0;
            for (double x : m_numeros)
                suma += x;
            r[1] = escribir(redondear(suma, 2));
            r[2] = escribir(m_numeros.empty() ? 0.0 : redondear(suma / double(m_numeros.size()), 3));
            if (!m_numeros.empty()) {
                r[3] = escribir(*std::max_element(m_numeros.begin(), m_numeros.end()));
                r[4] = escribir(*std::min_element(m_numeros.begin(), m_numeros.end()));
                r[5] = escribir(mediana(std::move(m_numeros)));
            }
            break;
        }
        case Clase::Fecha:
            if (!m_dias.empty()) {
                double suma = 0;
                for (qint64 d : m_dias)
                    suma += double(d);
                r[2] = textoDia(QDate::fromJulianDay(qint64(std::floor(suma / double(m_dias.size())))));
                r[3] = textoDia(QDate::fromJulianDay(*std::max_element(m_dias.begin(), m_dias.end())));
                r[4] = textoDia(QDate::fromJulianDay(*std::min_element(m_dias.begin(), m_dias.end())));
            }
            break;
        case Clase::Texto:
            break;
        }
        return r;
    }

private:
    // Value groups: the first value in row order that is no "-", the first
    // other one, each with the count of the cells equal to it. A cell
    // before either is an empty one or "-", so counting from where each
    // appears counts them all.
    void grupo(const std::optional<QByteArrayView>& v)
    {
        if (!v)
            return;
        if (m_a && igual(*v, *m_a)) {
            ++m_cuentaA;
            return;
        }
        if (m_b && igual(*v, *m_b)) {
            ++m_cuentaB;
            return;
        }
        if (v->isEmpty())
            return;
        if (!m_a && *v != "-") {
            m_a = QString::fromUtf8(*v);
            m_cuentaA = 1;
            return;
        }
        // The farmer's own listings never tally "-" as a value.
        if (!m_b && !(m_propias && *v == "-")) {
            m_b = QString::fromUtf8(*v);
            m_cuentaB = 1;
        }
    }
    Lectura leer(QByteArrayView t) const
    {
        Lectura l;
        if (m_clase == Clase::Fecha) {
            const QDate d = lecturaFecha(t);
            l.hay = d.isValid();
            l.dia = l.hay ? d.toJulianDay() : 0;
            return l;
        }
        // The farmer's own listings leave out text that is no number.
        l.hay = !m_propias || m_edad || esNumero(t);
        if (l.hay)
            l.numero = m_edad ? MesesDeEdad(QString::fromUtf8(t)) : lecturaBytes(t);
        return l;
    }
    QString escribir(double v) const
    {
        if (m_edad)
            return CalculeEdad(v);
        return m_clase == Clase::Moneda ? db::formatNumber(v, u"Currency") : TextoNumero(v);
    }
    QString textoDia(const QDate& d) const
    {
        return m_propias ? db::formatDateTime(d, QTime(), u"d/MMM/yyyy") : textoFecha(d);
    }

    QString m_nombre;
    bool m_propias;
    Clase m_clase;
    bool m_edad;
    qint64 m_filas = 0, m_cuenta = 0;
    // Texts are told apart without regard to case; numbers and dates as written.
    Distintos m_distintos;
    std::string m_previa;
    bool m_hayPrevia = false;
    std::vector<double> m_numeros;
    std::vector<qint64> m_dias;
    std::optional<QString> m_a, m_b;
    qint64 m_cuentaA = 0, m_cuentaB = 0;
};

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
// The seven rows of the columns' totals appended to Totales.
void escribirTotales(const std::shared_ptr<db::Connection>& c, std::vector<Resumen>& columnas);
}  // namespace

namespace {

// A cell as the totals read it from the statement's current row.
void leerCelda(Resumen& col, sqlite3_stmt* st, int i)
{
    // The value read once, not by a column call each for its text and
    // length; only a cell without text asks whether it holds no value.
    sqlite3_value* v = sqlite3_column_value(st, i);
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    if (!t && sqlite3_value_type(v) == SQLITE_NULL) {
        col.anadir(std::nullopt);
        return;
    }
    col.anadir(QByteArrayView(t ? t : "", t ? sqlite3_value_bytes(v) : 0));
}

std::vector<Resumen> columnasDe(sqlite3_stmt* st, ReglasTotales reglas)
{
    const int n = sqlite3_column_count(st);
    std::vector<Resumen> columnas;
    columnas.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        columnas.emplace_back(QString::fromUtf8(sqlite3_column_name(st, i)), reglas);
    return columnas;
}

}  // namespace

bool LlenarTotales(const std::shared_ptr<db::Connection>& c, ReglasTotales reglas)
{
    return AtraparErrores(u"LlenarTotales"_s, u"basListados"_s, [&] {
        std::vector<Resumen> columnas;
        {
            db::Statement st = c->prepare(u"SELECT * FROM Personalizado ORDER BY rowid"_s);
            sqlite3_stmt* raw = st.raw();
            columnas = columnasDe(raw, reglas);
            const int n = int(columnas.size());
            while (st.next())
                for (int i = 0; i < n; ++i)
                    leerCelda(columnas[size_t(i)], raw, i);
        }
        escribirTotales(c, columnas);
    });
}

struct TotalesDeLectura::Columnas {
    std::vector<Resumen> celdas;
};

TotalesDeLectura::TotalesDeLectura(sqlite3_stmt* st, ReglasTotales reglas) : m_columnas(std::make_unique<Columnas>())
{
    m_columnas->celdas = columnasDe(st, reglas);
}

TotalesDeLectura::~TotalesDeLectura() = default;

void TotalesDeLectura::leer(sqlite3_stmt* st, int i) { leerCelda(m_columnas->celdas[size_t(i)], st, i); }

void TotalesDeLectura::texto(int i, QByteArrayView t) { m_columnas->celdas[size_t(i)].anadir(t); }

bool TotalesDeLectura::llenar(const std::shared_ptr<db::Connection>& c)
{
    return AtraparErrores(u"LlenarTotales"_s, u"basListados"_s, [&] { escribirTotales(c, m_columnas->celdas); });
}

bool LlenarTotales(const std::shared_ptr<db::Connection>& c, ReglasTotales reglas, const QStringList& nombres,
                   const QList<QStringList>& filas)
{
    return AtraparErrores(u"LlenarTotales"_s, u"basListados"_s, [&] {
        std::vector<Resumen> columnas;
        columnas.reserve(size_t(nombres.size()));
        for (qsizetype i = 0; i < nombres.size(); ++i) {
            Resumen& col = columnas.emplace_back(nombres.at(i), reglas);
            for (const QStringList& f : filas) {
                // As Personalizado keeps them: an empty cell holds no value.
                if (i >= f.size() || f.at(i).isEmpty())
                    col.anadir(std::nullopt);
                else
                    col.anadir(QByteArrayView(f.at(i).toUtf8()));
            }
        }
        escribirTotales(c, columnas);
    });
}

namespace {

void escribirTotales(const std::shared_ptr<db::Connection>& c, std::vector<Resumen>& columnas)
{
    if (columnas.empty() || columnas.front().filas() == 0)
        return;
    std::vector<std::array<std::optional<QString>, 7>> resumenes;
    resumenes.reserve(columnas.size());
    for (Resumen& col : columnas)
        resumenes.push_back(col.resultado());

    QStringList marcas, nombres;
    for (const Resumen& col : columnas) {
        marcas << u"?"_s;
        nombres << db::quoteIdentifier(col.nombre());
    }
    db::Transaction t(c, db::Durability::WorkTables);
    db::Statement ins = c->prepare(
        u"INSERT INTO Totales (%1) VALUES (%2)"_s.arg(nombres.join(u", "_s), marcas.join(u", "_s)));
    for (int fila = 0; fila < 7; ++fila) {
        ins.reset();
        for (size_t i = 0; i < columnas.size(); ++i) {
            const auto& v = resumenes[i][size_t(fila)];
            ins.bind(int(i) + 1, v ? QVariant(*v) : QVariant());
        }
        ins.run();
    }
    t.commit();
}

}  // namespace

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

}  // namespace basListados
