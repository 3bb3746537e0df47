#include "listings/columns/MotorCalculo.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/ExigirFinca.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/KeyTable.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "listings/columns/ColumnasCalculadas.h"
#include "listings/columns/ContadorOcurrencias.h"
#include "listings/columns/MedidasCalculo.h"
#include "listings/columns/TiposColumna.h"
#include "listings/columns/ValoresAnimal.h"

#include <QStringList>


#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados::inline columnas {

namespace {

QDate g_proyeccion;
// A run left at the handler while a builder worked its cells out ahead of
// the copy: the walk over the copy writes nothing more.
bool g_dejada = false;
// The build's run period as its start step left it: read (a period, or
// none when the run was left there) or not read yet.
struct PeriodoLeido {
    bool leido = false;
    std::optional<PeriodoCalculo> periodo;
};
PeriodoLeido g_periodo;

bool igual(const QString& a, const char16_t* b) { return a.compare(QStringView(b), Qt::CaseInsensitive) == 0; }

std::optional<double> numero(const QString& t)
{
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

// A whole number as the conversions read it: halves to the even one.
std::optional<qint64> entero(const QString& t)
{
    const auto v = numero(t);
    return v ? std::optional(qint64(std::nearbyint(*v))) : std::nullopt;
}

QString moneda(double v)
{
    // A half as the figure reads goes away from zero, as the pattern writes it.
    const double r = db::redondeoComoSeLee(v, 0);
    const QString cifras = db::formatNumber(std::fabs(r), u"#,##0");
    return (r < 0 ? u"-$"_s : u"$"_s) + cifras;
}

QDate fechaDe(const QString& t)
{
    // The usual forms ("yyyy-mm-dd", a time after it, and "d/mm/yyyy") read
    // by hand; the rest through the slower readers.
    const QStringView v = QStringView(t).trimmed();
    const bool iso = v.size() >= 10 && v[4] == u'-' && v[7] == u'-';
    const bool larga = v.count(u'/') == 2 && v.size() - v.lastIndexOf(u'/') - 1 == 4 && v.indexOf(u'/') <= 2;
    if (iso || larga)
        if (const QDate d = FechaDeCelda(t); d.isValid())
            return d;
    for (const QString& f : {u"d/M/yyyy"_s, u"yyyy-MM-dd"_s, u"d/M/yy"_s}) {
        const QDate d = QDate::fromString(t.trimmed().left(f == u"yyyy-MM-dd"_s ? 10 : t.size()), f);
        if (d.isValid())
            return d;
    }
    const QDateTime dt = QDateTime::fromString(t.trimmed(), u"yyyy-MM-dd HH:mm:ss"_s);
    return dt.isValid() ? dt.date() : QDate();
}

// The unfinished markers a listing may still carry.
bool esMarcador(const QString& t)
{
    // Most cells are none: a cheap look first.
    if (t.size() < 3 || t.size() > 8 || (t.front() != u'c' && t.front() != u'C'))
        return false;
    for (const char16_t* m : {u"Cal", u"Cal.", u"Calc", u"Calc.", u"Calcular"})
        if (igual(t, m))
            return true;
    return false;
}

}  // namespace

QDate FechaProyeccionListado() { return g_proyeccion; }

void EmpezarCorridaCalculo()
{
    g_dejada = false;
    g_periodo = {};
}

bool EsMarcaMotor(const QString& celda)
{
    return esMarcador(celda) || (celda.size() == 9 && igual(celda, u"Calculado"));
}

namespace {

// The run's period, read under the run's error policy: going on past a
// failed read takes the default period; leaving gives none.
std::optional<PeriodoCalculo> PeriodoDeLaCorrida(db::Connection& c)
{
    PeriodoCalculo periodo{Reloj::Hoy(), QDate(1950, 1, 1), Reloj::Hoy()};
    g_periodo.leido = true;
    g_periodo.periodo.reset();
    if (!AtraparErrores(u"Calcular"_s, u"basListados"_s, [&] { periodo = PeriodoDelListado(c); }).siguio())
        return std::nullopt;
    g_periodo.periodo = periodo;
    return periodo;
}

}  // namespace

std::optional<PeriodoCalculo> PeriodoCorridaListado(db::Connection& c)
{
    if (g_periodo.leido)
        return g_periodo.periodo;
    return PeriodoDeLaCorrida(c);
}

namespace {

// Each animal's cells by the engine, in `animales`' order: `tomar` gets the
// animal, the column's place in `columnas` and its cell.
void recorrerCeldas(db::Connection& c, const QList<qint64>& filas, const QList<qint64>& animales,
                    const QList<int>& columnas,
                    const std::function<void(qint64, qsizetype, std::optional<QString>&&)>& tomar,
                    const std::function<void(ColumnasCalculadas&)>& preparar = {})
{
    std::optional<PeriodoCalculo> periodo = PeriodoDeLaCorrida(c);
    if (!periodo) {
        // Left at the handler: the cells keep their placeholders.
        g_dejada = true;
        return;
    }
    ColumnasCalculadas calculo(c, *periodo);
    calculo.AnimalesDeFilas([&filas] { return filas; });
    if (preparar)
        preparar(calculo);
    // No row cells: the value is the animal's alone.
    struct Fila : FilaCalculo {
        qint32 id = 0;
        std::optional<qint32> animal() const override { return id; }
        std::optional<QString> celda(const QString&) const override { return std::nullopt; }
        bool escribir(const QString&, const QString&) override { return false; }
    } fila;
    try {
        for (const qint64 id : animales) {
            fila.id = qint32(id);
            for (qsizetype i = 0; i < columnas.size(); ++i)
                tomar(id, i, calculo.calcular(columnas[i], fila));
        }
    } catch (const FinCalculo&) {
        // Left at the handler: the cells not reached keep their placeholders.
        g_dejada = true;
    }
}

}  // namespace

bool AnexarAscii(std::string& destino, QStringView texto)
{
    const auto* t = reinterpret_cast<const char16_t*>(texto.utf16());
    if (!std::all_of(t, t + texto.size(), [](char16_t ch) { return ch < 0x80; }))
        return false;
    destino.append(t, t + texto.size());
    return true;
}

void CeldasPorAnimal(db::Connection& c, const QList<qint64>& filas, const QList<qint64>& animales,
                     const QList<int>& columnas, const QString& insertar,
                     const std::function<bool(int, const QString&)>& seGuarda)
{
    // A row a step, written as its animal's last cell comes.
    const size_t ancho = size_t(columnas.size());
    db::Statement ins = c.prepare(insertar + u' ' + db::rowOfParameters(int(ancho) + 1));
    qint64 animal = 0;
    std::vector<std::optional<QString>> valores;
    valores.reserve(ancho);
    // An ASCII cell (nearly every breed and category) is lent as its
    // bytes, a row's in one buffer: bound as UTF-16, each was converted
    // into a buffer of its own. Any other is copied as UTF-16 and left to
    // the engine's conversion, an unpaired surrogate its own way.
    std::string ascii;
    auto ligar = [&](int k, const QString& v) {
        const size_t desde = ascii.size();
        if (!AnexarAscii(ascii, v))
            ins.bindText(k, v);
        else
            ins.lendUtf8(k, QByteArrayView(ascii.data() + desde, v.size()));
    };
    auto escribir = [&] {
        // Room for every cell at once: the bound bytes never move.
        size_t largo = 0;
        for (const std::optional<QString>& v : valores)
            largo += v ? size_t(v->size()) : 0;
        ascii.clear();
        ascii.reserve(largo);
        // A refused bind throws: a cell left null would pass for a placeholder.
        ins.bindInt64(1, animal);
        for (size_t i = 0; i < ancho; ++i) {
            const std::optional<QString>& v = valores[i];
            if (v && !v->isEmpty() && !EsMarcaMotor(*v) && (!seGuarda || seGuarda(int(i), *v)))
                ligar(int(i) + 2, *v);
            else
                ins.bindNull(int(i) + 2);
        }
        ins.run();
        // What was lent must not stay pointed at.
        ins.reset();
        valores.clear();
    };
    recorrerCeldas(c, filas, animales, columnas, [&](qint64 id, qsizetype i, std::optional<QString>&& v) {
        if (i == 0)
            animal = id;
        valores.push_back(std::move(v));
        if (size_t(i) + 1 == ancho)
            escribir();
    });
}

void CeldasPorAnimal(db::Connection& c, const QList<qint64>& filas, const QList<qint64>& animales,
                     const QList<int>& columnas, const std::function<void(qint64, qsizetype, const QString*)>& tomar,
                     const std::function<void(ColumnasCalculadas&)>& preparar)
{
    recorrerCeldas(
        c, filas, animales, columnas,
        [&](qint64 id, qsizetype i, std::optional<QString>&& v) {
            tomar(id, i, v && !v->isEmpty() && !EsMarcaMotor(*v) ? &*v : nullptr);
        },
        preparar);
}

int CodigoMostrado(const QString& columna)
{
    static const char16_t* const nombres[] = {u"Sexo", u"Presente", u"Edad", u"EdadEntrada", u"EdadSalida", u"Fecha",
                                              u"FechaHora", u"Madre", u"Padre", u"Es pajilla (Si/No)", u"Valor",
                                              u"SexoCr", u"ValUnitario", u"Total"};
    for (int i = 0; i < int(std::size(nombres)); ++i)
        if (igual(columna, nombres[i]))
            return i + 1;
    return 0;
}

QString ValorMostrado(const QString& columna, const QString& valor, bool* cambia)
{
    return MostrarPorCodigo(CodigoMostrado(columna), valor, cambia);
}

QString MostrarPorCodigo(int codigo, const QString& valor, bool* cambia)
{
    *cambia = true;
    switch (codigo) {
    case 1: {  // Sexo
        const auto n = entero(valor);
        return !n || *n == 0 ? u"M"_s : u"H"_s;
    }
    case 2: {  // Presente
        const auto n = entero(valor);
        return !n || *n == 0 ? u"NP"_s : u"P"_s;
    }
    case 3: case 4: case 5:  // ages in months
        if (const auto n = numero(valor))
            return CalculeEdad(*n);
        break;
    case 6: {  // Fecha
        const QDate d = fechaDe(valor);
        if (d.isValid())
            return d.toString(u"d/MM/yy"_s);
        break;
    }
    case 7: {  // FechaHora
        QDateTime dt = QDateTime::fromString(valor.trimmed().left(19), u"yyyy-MM-dd HH:mm:ss"_s);
        if (!dt.isValid())
            dt = QDateTime(fechaDe(valor), QTime(0, 0));
        if (dt.isValid())
            return db::formatDateTime(dt.date(), dt.time(), u"yyyy/mm/dd hh:nn:ss AM/PM");
        break;
    }
    case 8: case 9:  // Madre, Padre
        if (valor == u"0")
            return u" -"_s;
        break;
    case 10: {  // Es pajilla (Si/No): unreadable takes the test's first branch
        const auto n = entero(valor);
        return !n || *n == -1 ? u"Si"_s : u"No"_s;
    }
    case 11: case 13:  // Valor, ValUnitario
        if (const auto n = numero(valor))
            return moneda(*n);
        break;
    case 12: {  // SexoCr: compared as it reads with no (0), not as a whole number
        const auto n = numero(valor);
        return !n || *n == 0 ? u"  M"_s : u"  H"_s;
    }
    case 14:  // Total: the amount alone, the page closes the cell
        if (const auto n = numero(valor))
            return moneda(*n);
        break;
    default:
        break;
    }
    *cambia = false;
    return valor;
}

namespace {

// A composition row as its breed text reads it, per slot: the share as
// written (its bits), the breed's key, and whether the slot puts a
// separator before it (a share given) or ends the text (no known breed).
// Shares are kept once worked out: a flock stores many numerators and
// divisors for the same few percentages.
struct CeldasComposicion {
    std::array<qint64, 12> v{};
    bool operator==(const CeldasComposicion& o) const { return v == o.v; }
};
size_t qHash(const CeldasComposicion& k, size_t semilla = 0) { return qHashRange(k.v.cbegin(), k.v.cend(), semilla); }

enum : qint64 { kConParte = 1, kSinRaza = 2 };

qint64 bits(double x)
{
    qint64 b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

}  // namespace

std::vector<std::pair<qint32, QString>> RazasAnimalesEnOrden(db::Connection& c, const QString& claves,
                                                             const std::function<void(int)>& alPaso)
{
    const auto paso = [&](int n) {
        if (alPaso)
            alPaso(n);
    };
    QHash<qint32, QString> cortos;
    {
        paso(4);
        db::Statement st = c.prepare(u"SELECT IDRaza, NombreCorto FROM Razas"_s);
        while (st.next())
            if (!st.value(1).isNull())
                cortos.insert(st.value(0).toInt(), st.value(1).toString());
    }
    std::vector<std::pair<qint32, QString>> r;  // in the read's order
    // A flock's shares are a few percentages of a few breeds.
    QHash<std::pair<qint64, qint64>, QString> piezas;
    // A flock repeats a few compositions: each one's text is written once,
    // where every row built its own.
    QHash<CeldasComposicion, QString> textos;
    // Limited, through the animal index: each animal's rows come together,
    // in entry order there too.
    paso(1);
    db::Statement st = c.prepare(u"SELECT IDAnimal, Num1, Den1, IDRaza1, Num2, Den2, IDRaza2, Num3, Den3, IDRaza3, "
                                 "Num4, Den4, IDRaza4 FROM RazaAnimales"_s +
                                 (claves.isEmpty()
                                      ? u" ORDER BY rowid"_s
                                      : u" WHERE IDAnimal IN (SELECT id FROM %1) ORDER BY IDAnimal, rowid"_s.arg(claves)));
    while (st.next()) {
        const qint32 id = st.int32(0);
        if (!r.empty() && r.back().first == id)
            continue;  // the first composition row of an animal counts
        // The text stops at the first slot without a known breed; a share
        // in that slot still puts its "_" first, so the slots after it are
        // not read.
        CeldasComposicion celdas;
        for (int i = 0; i < 4; ++i) {
            const int col = 1 + 3 * i;
            const size_t k = size_t(3 * i);
            const int clave = st.int32(col + 2);
            const double n = st.real(col);
            const bool conParte = !st.isNull(col) && n != 0;
            if (st.isNull(col + 2) || !cortos.contains(clave)) {
                celdas.v[k + 2] = kSinRaza | (conParte ? qint64(kConParte) : qint64(0));
                break;
            }
            const double d = st.real(col + 1);
            double parte = 0;
            if (conParte) {
                celdas.v[k + 2] = kConParte;
                parte = n;
            }
            if (!st.isNull(col + 1) && d != 0)
                parte = std::nearbyint(parte / d * 100.0);
            celdas.v[k] = bits(parte);
            celdas.v[k + 1] = clave;
        }
        auto hecho = textos.constFind(celdas);
        if (hecho == textos.cend()) {
            QString texto;
            for (int i = 0; i < 4; ++i) {
                const size_t k = size_t(3 * i);
                if ((celdas.v[k + 2] & kConParte) && i > 0 && !texto.isEmpty())
                    texto += u'_';
                if (celdas.v[k + 2] & kSinRaza)
                    break;
                double parte = 0;
                std::memcpy(&parte, &celdas.v[k], sizeof parte);
                if (parte == 0)
                    continue;
                // Each share of a breed ("50A") written once.
                auto pieza = piezas.constFind({celdas.v[k], celdas.v[k + 1]});
                if (pieza == piezas.cend())
                    pieza = piezas.insert({celdas.v[k], celdas.v[k + 1]},
                                          db::formatNumber(parte, u"General Number") +
                                              cortos.value(int(celdas.v[k + 1])));
                texto += *pieza;
            }
            hecho = textos.insert(celdas, texto.isEmpty() ? u"-"_s : texto);
        }
        r.emplace_back(id, *hecho);
    }
    // Sorted by animal without reordering an animal's rows, whose first
    // (in the read's order) is kept.
    const auto porAnimal = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(r.cbegin(), r.cend(), porAnimal))
        std::stable_sort(r.begin(), r.end(), porAnimal);
    r.erase(std::unique(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.first == b.first; }), r.end());
    return r;
}

QHash<qint32, QString> RazasAnimales(db::Connection& c, const QString& claves)
{
    QHash<qint32, QString> r;
    for (auto& [id, texto] : RazasAnimalesEnOrden(c, claves))
        r.insert(id, std::move(texto));
    return r;
}

PeriodoCalculo PeriodoDelListado(db::Connection& c)
{
    PeriodoCalculo p{Reloj::Hoy(), QDate(1950, 1, 1), Reloj::Hoy()};
    db::Statement st = c.prepare(u"SELECT Proyeccion, Final, Inicial FROM FechasListados LIMIT 1"_s);
    const bool fila = st.next();
    p.sinFilaFechas = !fila;
    if (fila && !st.value(0).isNull()) {
        p.proyeccion = st.value(0).toDate();
        if (!st.value(1).isNull())
            p.final = st.value(1).toDate();
        if (!st.value(2).isNull())
            p.inicial = st.value(2).toDate();
    }
    return p;
}

namespace {

// One row of the listing's table as read.
struct FilaLeida {
    qint64 rowid;
    QString animal;
    std::vector<std::optional<QString>> celdas;  // the first, the animal, included
};

struct TablaLeida {
    QStringList nombres;
    std::vector<FilaLeida> filas;
};

TablaLeida LeerPersonalizado(db::Connection& c)
{
    TablaLeida t;
    db::Statement st = c.prepare(u"SELECT rowid, * FROM Personalizado"_s);
    const int n = st.columnCount();
    for (int i = 1; i < n; ++i)
        t.nombres << st.columnName(i);
    while (st.next()) {
        FilaLeida f{st.int64(0), {}, {}};
        f.celdas.reserve(size_t(n - 1));
        for (int i = 1; i < n; ++i) {
            std::optional<QString> v;
            if (const QByteArrayView u = st.utf8(i); u.data())
                v = QString::fromUtf8(u);
            f.celdas.push_back(std::move(v));
        }
        f.animal = f.celdas.empty() || !f.celdas.front() ? QString() : *f.celdas.front();
        t.filas.push_back(std::move(f));
    }
    return t;
}

QList<qint64> IdsDeFilas(const std::vector<FilaLeida>& filas)
{
    QList<qint64> ids;
    ids.reserve(qsizetype(filas.size()));
    for (const FilaLeida& f : filas) {
        bool ok = false;
        const qint32 id = f.animal.trimmed().toInt(&ok);
        if (ok) {
            ids << id;
            continue;
        }
        // An animal written as another number ("12.0"), which breed and
        // category still convert.
        const double d = f.animal.trimmed().toDouble(&ok);
        if (ok && std::isfinite(d) && std::abs(std::nearbyint(d)) <= double(std::numeric_limits<qint32>::max()))
            ids << qint32(std::nearbyint(d));
    }
    return ids;
}

// Past a third of the flock one whole-flock read of a table costs less
// than looking each listed animal up.
void LimitarAFilas(db::Connection& c, ColumnasCalculadas& columnas, const std::vector<FilaLeida>& filas,
                   bool soloFilas)
{
    QList<qint64> ids;
    if (soloFilas) {
        ids = IdsDeFilas(filas);
        if (3 * qint64(ids.size()) >= c.scalar(u"SELECT COUNT(*) FROM Animales"_s).toLongLong())
            ids.clear();
    }
    if (!ids.isEmpty())
        columnas.LimitarAnimales([&c, ids] { return db::fillKeyTable(c, u"AnimalesFilasCalculo"_s, ids); });
    else
        // Category and breed are of the rows' animals alone: a listing of
        // part of the flock reads no other's.
        columnas.AnimalesDeFilas([&filas] { return IdsDeFilas(filas); });
}

// What each column is, worked out once from its name.
struct Columnas {
    std::vector<int> numeros, mostrados;
    std::vector<char> numericas;
    QHash<QString, int> indices, exactos;

    explicit Columnas(const QStringList& nombres)
        : numeros(size_t(nombres.size()), 0), mostrados(size_t(nombres.size()), 0),
          numericas(size_t(nombres.size()), 0)
    {
        for (int i = 1; i < nombres.size(); ++i) {
            numeros[size_t(i)] = NumeroColumnaCalculada(nombres.at(i));
            mostrados[size_t(i)] = CodigoMostrado(nombres.at(i));
            numericas[size_t(i)] = EsTipoNumerico(TipoColumna(nombres.at(i)));
            indices.insert(nombres.at(i).toLower(), i);
            exactos.insert(nombres.at(i), i);
        }
    }
};

// The row as the walk leaves it, for the computations that read or write
// other cells of their row.
struct FilaEnCurso : FilaCalculo {
    const QHash<QString, int>* indices = nullptr;
    const QHash<QString, int>* exactos = nullptr;  // as spelled: most look-ups, without a lower-case copy
    int indice(const QString& nombre) const
    {
        const auto it = exactos->constFind(nombre);
        return it != exactos->cend() ? *it : indices->value(nombre.toLower(), -1);
    }
    std::vector<std::optional<QString>> celdas;
    std::vector<char> cambiadas;  // per cell: written by the engine
    std::vector<char> sinValor;   // per cell: a numeric cell computed without a value
    std::optional<qint32> id;
    std::optional<qint32> animal() const override { return id; }
    std::optional<QString> celda(const QString& nombre) const override
    {
        const int i = indice(nombre);
        return i < 0 ? std::nullopt : celdas[size_t(i)];
    }
    bool tieneColumna(const QString& nombre) const override { return indice(nombre) >= 0; }
    bool escribir(const QString& nombre, const QString& valor) override
    {
        const int i = indice(nombre);
        if (i < 1)
            return false;
        celdas[size_t(i)] = valor;
        cambiadas[size_t(i)] = 1;
        sinValor[size_t(i)] = 0;
        return true;
    }
};

// Fills the row's cells the engine owns; true when one changed.
bool CalcularFila(FilaEnCurso& fila, const QStringList& nombres, const Columnas& columnas,
                  ColumnasCalculadas& calculadas, bool copiaLista)
{
    fila.cambiadas.assign(size_t(nombres.size()), 0);
    fila.sinValor.assign(size_t(nombres.size()), 0);
    for (int i = 1; i < nombres.size(); ++i) {
        std::optional<QString>& v = fila.celdas[size_t(i)];
        char& marca = fila.cambiadas[size_t(i)];
        const QString& nombre = nombres.at(i);
        if (copiaLista && !(v && EsMarcaMotor(*v))) {
            continue;
        } else if (!v || v->isEmpty()) {
            v = u"-"_s;
            marca = 1;
        } else if (esMarcador(*v)) {
            ControlErrores::ManejoErrores(ControlErrores::Err::Registro,
                                          u"Pendiente implementar la función"_s + nombre +
                                              u" en el listado personalizado"_s,
                                          u"Calcular"_s, u"basListados"_s, 0);
        } else if (igual(*v, u"Calculado")) {
            // A name no family lists is written "-". A cell its family
            // leaves without a value shows "-" too; in a numeric column it
            // is stored empty once the row is done, so totals, pages and
            // workbooks see no text there. The rest of the row still reads
            // the "-" its rules expect.
            const int numero = columnas.numeros[size_t(i)];
            // Breed and category convert the row's animal to a whole number:
            // a row whose animal converts to none keeps its placeholder.
            static const int kRaza = NumeroColumnaCalculada(u"Raza"_s);
            static const int kCategoria = NumeroColumnaCalculada(u"Categoria"_s);
            const bool deAnimal = numero == kRaza || numero == kCategoria;
            const std::optional<qint32> propio = fila.id;
            if (deAnimal && !fila.id) {
                bool esNumero = false;
                fila.id = AnimalComoEntero(fila.celdas.front(), &esNumero);
                if (!esNumero)
                    continue;
            }
            const std::optional<QString> calculado =
                numero == 0 ? std::nullopt : calculadas.calcular(numero, fila);
            fila.id = propio;
            v = calculado.value_or(u"-"_s);
            marca = 1;
            fila.sinValor[size_t(i)] = numero != 0 && !calculado && columnas.numericas[size_t(i)];
        } else if (columnas.mostrados[size_t(i)] != 0) {
            bool convertido = false;
            QString mostrado = MostrarPorCodigo(columnas.mostrados[size_t(i)], *v, &convertido);
            if (convertido && mostrado != *v) {
                v = std::move(mostrado);
                marca = 1;
            }
        }
    }
    for (size_t i = 0; i < fila.sinValor.size(); ++i)
        if (fila.sinValor[i])
            fila.celdas[i].reset();
    bool cambia = false;
    for (const char m : fila.cambiadas)
        cambia = cambia || m;
    return cambia;
}

// Each row writes back only its changed cells; rows changed alike share
// one statement. Past a few shapes a row writes all its cells.
class EscritorFilas {
public:
    EscritorFilas(db::Connection& c, const QStringList& nombres) : c_(c), nombres_(nombres) {}

    void escribir(FilaEnCurso& fila, qint64 rowid)
    {
        db::Statement& upd = para(fila.cambiadas);
        upd.reset();
        int k = 0;
        for (int i = 1; i < nombres_.size(); ++i) {
            if (!fila.cambiadas[size_t(i)])
                continue;
            ++k;
            if (const auto& v = fila.celdas[size_t(i)])
                upd.bindText(k, *v);
            else
                upd.bindNull(k);
        }
        upd.bindInt64(k + 1, rowid);
        upd.run();
        upd.clearBindings();
    }

private:
    db::Statement& para(std::vector<char>& cambiadas)
    {
        std::string clave(cambiadas.data(), cambiadas.size());
        auto it = escritores_.find(clave);
        if (it == escritores_.end() && escritores_.size() >= 32) {
            std::fill(cambiadas.begin() + 1, cambiadas.end(), 1);
            clave.assign(cambiadas.data(), cambiadas.size());
            it = escritores_.find(clave);
        }
        if (it == escritores_.end()) {
            QStringList asignaciones;
            for (int i = 1; i < nombres_.size(); ++i)
                if (cambiadas[size_t(i)])
                    asignaciones << db::quoteIdentifier(nombres_.at(i)) + u" = ?"_s;
            it = escritores_
                     .emplace(std::move(clave),
                              c_.prepare(u"UPDATE Personalizado SET %1 WHERE rowid = ?"_s.arg(asignaciones.join(u", "_s))))
                     .first;
        }
        return it->second;
    }

    db::Connection& c_;
    const QStringList& nombres_;
    std::unordered_map<std::string, db::Statement> escritores_;
};

}  // namespace

void DivisionPorCero()
{
    const auto division = [] { throw db::Error(ControlErrores::Err::DivisionPorCero, u"División por cero"_s); };
    if (!AtraparErrores(u"Calcular"_s, u"basListados"_s, division).siguio())
        throw FinCalculo{};
}

namespace {

void fallaCelda(long numero, const QString& descripcion)
{
    const auto falla = [&] { throw db::Error(numero, descripcion); };
    if (!AtraparErrores(u"Calcular"_s, u"basListados"_s, falla).siguio())
        throw FinCalculo{};
}

}  // namespace

void Desbordamiento() { fallaCelda(ControlErrores::Err::Desbordamiento, u"Desbordamiento"_s); }

void SubindiceFueraDeRango()
{
    fallaCelda(ControlErrores::Err::SubindiceFueraDeRango, u"El subíndice está fuera del intervalo"_s);
}

std::optional<qint32> AnimalComoEntero(const std::optional<QString>& celda, bool* numero)
{
    *numero = false;
    if (!celda) {
        UsoNoValidoDeNull();
        return std::nullopt;
    }
    bool ok = false;
    const double d = celda->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;  // a type mismatch, passed over silently
    *numero = true;
    // No animal is numbered past 32 bits: such a number names none.
    const double r = std::nearbyint(d);
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(r);
}

void UsoNoValidoDeNull()
{
    fallaCelda(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s);
}

void ElementoNoEncontrado(const QString& columna)
{
    fallaCelda(ControlErrores::Err::ElementoNoEncontrado, db::messageFor(db::err::kItemNotFound, columna));
}

void CalcularSinFinca()
{
    basFunciones::PasosSinFinca(u"Calcular"_s, u"basListados"_s, {0, 0, 0, 0, 0, 0});
}

void Calcular(db::Connection& c, bool copiaLista, bool soloFilas)
{
    const bool medir = MidiendoCalculo();
    if (medir)
        MedidasUltimoCalculo() = {};
    const auto inicio = medidas::Reloj::now();
    medidas::ContadorFilas contador(c);
    const std::optional<PeriodoCalculo> leido = PeriodoDeLaCorrida(c);
    if (!leido)
        return;  // left before the projection date was kept
    const PeriodoCalculo& periodo = *leido;
    g_proyeccion = periodo.proyeccion;
    // Each run numbers its counted rows from 1.
    VaciarContadorOcurrencias();
    const bool dejada = std::exchange(g_dejada, false);
    if (copiaLista && dejada)
        return;  // left while its cells were worked out ahead

    // Without the table there is no row to walk, whatever the answer.
    TablaLeida tabla;
    if (!AtraparErrores(u"Calcular"_s, u"basListados"_s, [&] { tabla = LeerPersonalizado(c); }))
        return;
    const QStringList& nombres = tabla.nombres;
    if (medir)
        MedidasUltimoCalculo().tablaNs = medidas::ns(inicio);
    if (tabla.filas.empty() || nombres.size() < 2)
        return;

    // Each family reads its whole-flock values once, when a column first asks.
    // The gestation length is read as the run starts: leaving there ends it.
    std::optional<ColumnasCalculadas> enMarcha;
    try {
        enMarcha.emplace(c, periodo);
    } catch (const FinCalculo&) {
        return;
    }
    ColumnasCalculadas& calculadas = *enMarcha;
    LimitarAFilas(c, calculadas, tabla.filas, soloFilas);
    const Columnas columnas(nombres);
    FilaEnCurso fila;
    fila.indices = &columnas.indices;
    fila.exactos = &columnas.exactos;
    EscritorFilas escritor(c, nombres);
    std::int64_t escrituraNs = 0;

    for (FilaLeida& f : tabla.filas) {
        fila.celdas = std::move(f.celdas);
        bool ok = false;
        const qint32 id = f.animal.trimmed().toInt(&ok);
        fila.id = ok ? std::optional(id) : std::nullopt;
        try {
            if (!CalcularFila(fila, nombres, columnas, calculadas, copiaLista))
                continue;
        } catch (const FinCalculo&) {
            break;  // the rows written keep their figures, the rest their placeholders
        }
        const auto escribe = medir ? medidas::Reloj::now() : medidas::Reloj::time_point{};
        // A row whose update fails and is gone on past keeps its stored
        // values; leaving ends the run with the rows written so far.
        const bool sigue =
            AtraparErrores(u"Calcular"_s, u"basListados"_s, [&] { escritor.escribir(fila, f.rowid); }).siguio();
        if (medir)
            escrituraNs += medidas::ns(escribe);
        if (!sigue)
            break;
    }
    if (medir) {
        MedidasUltimoCalculo().escrituraNs = escrituraNs;
        MedidasUltimoCalculo().totalNs = medidas::ns(inicio);
    }
}

}  // namespace basListados::columnas
