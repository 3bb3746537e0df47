#include "listings/field/ProduccionPotreros.h"

#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/SchemaObjects.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "listings/pages/CeldasListado.h"
#include "listings/pages/MarcoListado.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <string_view>
#include <string>

using namespace Qt::StringLiterals;

namespace basListados::campo {

namespace {

const QString kModulo = u"basListados"_s;
const QString kInsuficientes = u"Datos_Insuficientes"_s;
constexpr int kMaxGrupos = 180;

// Halves to the even number, as every whole-number conversion here.
double entero(double x) { return std::nearbyint(x); }

qint64 jd(const QDate& d) { return d.toJulianDay(); }

// A kept stay without an age fails its row's fill for the handler: going
// on keeps the row without it, leaving gives the paddock no row.
bool edadVacia()
{
    const auto falla = [] { throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s); };
    return AtraparErrores(u"IntervaloDiasRotacion"_s, kModulo, falla).siguio();
}

}  // namespace

// ---------------------------------------------------------------------------
// Occupation periods

std::vector<FilaRotacion> IntervaloDiasRotacion(const std::vector<Estancia>& estancias)
{
    std::vector<FilaRotacion> filas;
    auto largo = [](const Estancia& e) { return double(e.salida.toJulianDay() - e.entrada.toJulianDay()); };
    size_t i = 0;
    while (i < estancias.size() && largo(estancias[i]) <= 1)
        ++i;
    if (i == estancias.size())
        return filas;

    QDate inicio = estancias[i].entrada;
    QDate fin = estancias[i].salida;
    QDate finAnterior;
    int periodo = 1;
    size_t primeraDelPeriodo = 0;

    auto cerrar = [&] {
        qint64 sumaEntrada = 0, sumaSalida = 0;
        const size_t k = filas.size() - primeraDelPeriodo;
        for (size_t j = primeraDelPeriodo; j < filas.size(); ++j) {
            sumaEntrada += inicio.daysTo(filas[j].entradaMedia);
            sumaSalida += filas[j].salidaMedia.daysTo(fin);
        }
        inicio = inicio.addDays(qint64(entero(double(sumaEntrada) / double(k))));
        fin = fin.addDays(-qint64(entero(double(sumaSalida) / double(k))));
        for (size_t j = primeraDelPeriodo; j < filas.size(); ++j) {
            filas[j].descanso = periodo == 1 ? 0 : int(finAnterior.daysTo(inicio));
            filas[j].entradaMedia = inicio;
            filas[j].salidaMedia = fin;
        }
    };
    auto agregar = [&](const Estancia& e, double dias) {
        if (!e.edadMeses && !edadVacia())
            return false;
        FilaRotacion f;
        f.periodo = periodo;
        f.animal = e.animal;
        f.dias = dias;
        f.entradaMedia = e.entrada;  // the stay's own dates until the period closes
        f.salidaMedia = e.salida;
        f.inicioCorrido = inicio;
        f.finCorrido = fin;
        f.edadMeses = e.edadMeses;
        filas.push_back(f);
        return true;
    };

    if (!agregar(estancias[i], largo(estancias[i])))
        return {};
    for (++i; i < estancias.size(); ++i) {
        const Estancia& e = estancias[i];
        if (largo(e) < 1)
            continue;
        if (e.entrada > fin) {
            cerrar();
            finAnterior = fin;
            ++periodo;
            primeraDelPeriodo = filas.size();
            inicio = e.entrada;
        }
        if (e.salida > fin)
            fin = e.salida;
        if (!agregar(e, entero(largo(e))))
            return {};
    }
    cerrar();
    return filas;
}

// ---------------------------------------------------------------------------
// Growth by age

struct CrecimientoPorEdad::Datos {
    // Per age: the weighings' days in order with running sums of weight.
    struct Serie {
        std::vector<qint64> dias;
        std::vector<double> sumas;  // sumas[i]: weight of the first i weighings
    };
    QMap<int, Serie> porEdad;
    std::vector<qint64> hembras;  // days of the female weighings, in order
    std::vector<qint64> machos;
    std::vector<qint64> todos;
    double nacimientoMachos = 32;
    double nacimientoHembras = 30;
    std::function<MediaAlNacer()> mediaNacimiento;
    mutable std::optional<double> media;
    bool sinLectura = false;
    mutable QHash<QPair<qint64, qint64>, std::vector<GrupoEdad>> tablas;

    static qint64 cuenta(const std::vector<qint64>& v, qint64 desde, qint64 hasta)
    {
        // Strictly inside (desde, hasta).
        if (hasta - desde < 2)
            return 0;
        const auto a = std::upper_bound(v.begin(), v.end(), desde);
        const auto b = std::lower_bound(v.begin(), v.end(), hasta);
        return b > a ? b - a : 0;
    }
};

CrecimientoPorEdad::CrecimientoPorEdad(std::vector<PesajeEdad> pesajes, double nacimientoMachos,
                                       double nacimientoHembras, std::function<MediaAlNacer()> mediaNacimiento,
                                       bool sinLectura)
    : d(std::make_unique<Datos>())
{
    d->sinLectura = sinLectura;
    std::sort(pesajes.begin(), pesajes.end(), [](const PesajeEdad& a, const PesajeEdad& b) {
        return a.fecha < b.fecha;
    });
    for (const PesajeEdad& p : pesajes) {
        if (!p.fecha.isValid() || p.edadMeses < 0)
            continue;
        Datos::Serie& s = d->porEdad[p.edadMeses];
        if (s.sumas.empty())
            s.sumas.push_back(0);
        s.dias.push_back(jd(p.fecha));
        s.sumas.push_back(s.sumas.back() + p.peso);
        (p.hembra ? d->hembras : d->machos).push_back(jd(p.fecha));
        d->todos.push_back(jd(p.fecha));
    }
    d->nacimientoMachos = nacimientoMachos;
    d->nacimientoHembras = nacimientoHembras;
    d->mediaNacimiento = std::move(mediaNacimiento);
}

CrecimientoPorEdad::~CrecimientoPorEdad() = default;

std::vector<GrupoEdad> CrecimientoPorEdad::Tabla(const QDate& inicio, const QDate& fin) const
{
    const qint64 desde = jd(inicio), hasta = jd(fin);
    const auto clave = qMakePair(desde, hasta);
    if (const auto it = d->tablas.constFind(clave); it != d->tablas.cend())
        return *it;

    std::vector<GrupoEdad> grupos;
    for (auto it = d->porEdad.cbegin(); it != d->porEdad.cend() && int(grupos.size()) < kMaxGrupos; ++it) {
        const Datos::Serie& s = it.value();
        if (hasta - desde < 2)
            break;
        const auto a = std::upper_bound(s.dias.begin(), s.dias.end(), desde) - s.dias.begin();
        const auto b = std::lower_bound(s.dias.begin(), s.dias.end(), hasta) - s.dias.begin();
        if (b <= a)
            continue;
        grupos.push_back({it.key(), (s.sumas[size_t(b)] - s.sumas[size_t(a)]) / double(b - a), 0});
    }
    const bool hembras = Datos::cuenta(d->hembras, desde, hasta) > 0;
    const bool machos = Datos::cuenta(d->machos, desde, hasta) > 0;
    bool fallida = false;  // a table made past a failed read is not kept: the next one reads again
    for (size_t i = 0; i < grupos.size(); ++i) {
        GrupoEdad& g = grupos[i];
        if (g.edad == 1) {
            double nacimiento = 0;
            if (hembras && machos) {
                if (!d->media) {
                    const MediaAlNacer m = d->mediaNacimiento ? d->mediaNacimiento() : MediaAlNacer{};
                    if (m.dejada)
                        return grupos;  // as left: this and the later groups gain nothing
                    if (m.leida)
                        d->media = m.valor;
                    fallida = !m.leida;
                    nacimiento = m.leida ? m.valor : 0;
                } else {
                    nacimiento = *d->media;
                }
            } else {
                nacimiento = hembras ? d->nacimientoHembras : d->nacimientoMachos;
            }
            g.ganancia = (g.pesoMedio - nacimiento) / 30;
        } else if (i + 1 == grupos.size()) {
            g.ganancia = i == 0 ? kKgSinDatos : grupos[i - 1].ganancia;
        } else {
            const GrupoEdad& s = grupos[i + 1];
            g.ganancia = (s.pesoMedio - g.pesoMedio) / (double(s.edad - g.edad) * 30);
        }
    }
    if (!fallida)
        d->tablas.insert(clave, grupos);
    return grupos;
}

double CrecimientoPorEdad::TotalKgsProducidos(const QDate& inicio, const QDate& fin, int edad) const
{
    if (d->sinLectura)
        return 0;
    if (Datos::cuenta(d->todos, jd(inicio), jd(fin)) < 2)
        return kKgSinDatos;
    const std::vector<GrupoEdad> tabla = Tabla(inicio, fin);
    const double dias = double(inicio.daysTo(fin));
    for (int buscada : {edad, edad - 1, edad + 1}) {
        for (const GrupoEdad& g : tabla)
            if (g.edad == buscada)
                return dias * g.ganancia;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The listing's rows

QStringList ColumnasProduccionPotreros()
{
    return {u"IDPotrero"_s,      u"Potrero"_s,        u"FechaEntrada"_s,   u"FechaSalida"_s,   u"DiasOcupacion"_s,
            u"NumAnimales"_s,    u"ProdTotalLeche"_s, u"ProdPromLeche"_s,  u"ProdLecheHaDia"_s, u"LitrosLecheHaAno"_s,
            u"ProdTotalCarne"_s, u"ProdCarneHaDia"_s, u"ProdCarneHaAno"_s};
}

namespace {

// The milk recordings of the stays' animals, per animal by moment (the
// day in seconds plus its time of day), with running sums: the mean yield
// of any window is two searches.
struct Leche {
    struct Serie {
        std::vector<qint64> momentos;
        std::vector<double> sumas{0.0};
        std::vector<qint64> conLitros{0};  // recordings that hold their litres
    };
    QHash<qint32, Serie> porAnimal;

    static qint64 medianoche(const QDate& d) { return jd(d) * 86400; }

    // The recordings strictly after the entry day's midnight and before the
    // exit day's: a recording later on the entry day is inside, one on the
    // exit day is not. None without one. Every
    // recording counts in the divisor, an empty one too; without litres in
    // any the sum is empty (no mean).
    struct Ventana {
        std::optional<double> media;
    };
    std::optional<Ventana> media(qint32 animal, const QDate& desde, const QDate& hasta) const
    {
        const auto it = porAnimal.constFind(animal);
        if (it == porAnimal.cend())
            return std::nullopt;
        const auto& s = *it;
        const auto a = std::upper_bound(s.momentos.begin(), s.momentos.end(), medianoche(desde)) - s.momentos.begin();
        const auto b = std::lower_bound(s.momentos.begin(), s.momentos.end(), medianoche(hasta)) - s.momentos.begin();
        if (b <= a)
            return std::nullopt;
        if (s.conLitros[size_t(b)] == s.conLitros[size_t(a)])
            return Ventana{};
        return Ventana{(s.sumas[size_t(b)] - s.sumas[size_t(a)]) / double(b - a)};
    }
};

// Leaves the computation when the handler says so.
struct FinProduccion {};

// An empty sum divided by the count: an invalid use of an empty value for
// the handler; going on skips the addition.
void sinLitros()
{
    const auto falla = [] { throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s); };
    if (!AtraparErrores(u"ListProduccionPotreros"_s, u"basListados"_s, falla).siguio())
        throw FinProduccion{};
}

// The age of a stay kept without one, converted to a whole number: an
// invalid use of an empty value for the handler.
void sinEdad()
{
    sinLitros();
}

// A period whose exit is its entry day: its per-year figures divide by
// zero, the handler's; going on leaves the cell "-".
void sinDias()
{
    const auto falla = [] { throw db::Error(ControlErrores::Err::DivisionPorCero, u"División por cero"_s); };
    if (!AtraparErrores(u"ListProduccionPotreros"_s, u"basListados"_s, falla).siguio())
        throw FinProduccion{};
}

QString formato(double v, const char16_t* patron) { return db::formatNumber(v, patron); }

// Cells read for whole flocks at once, with the engine's own calls where the
// stored form allows; any other form through the data layer, as before.
QDate diaGuardado(const db::Statement& st, int col)
{
    if (st.cellType(col) == db::CellType::Text)
        if (const auto d = st.diaIso(col))
            return *d;
    return QDate::fromString(st.value(col).toString().left(10), Qt::ISODate);
}

// A whole number stored as one: the engine's own number (a value out of
// range, a boolean column or any other form through the data layer).
qint32 entero32(const db::Statement& st, int col, db::ColumnType declarado)
{
    if (st.cellType(col) == db::CellType::Integer && declarado != db::ColumnType::Boolean) {
        const qint64 v = st.int64(col);
        if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
            return qint32(v);
    }
    return st.value(col).toInt();
}

// The age as entero32 reads the engine's integer.
qint32 entero32(qint64 v)
{
    if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
        return qint32(v);
    return QVariant(qlonglong(v)).toInt();
}

// A number stored as one, in a column not declared as text (where the data
// layer reads the engine's text of it).
double numero(const db::Statement& st, int col, db::ColumnType declarado)
{
    const db::CellType tipo = st.cellType(col);
    if ((tipo == db::CellType::Integer || tipo == db::CellType::Real) && declarado != db::ColumnType::Text &&
        declarado != db::ColumnType::Boolean)
        return st.real(col);
    return st.value(col).toDouble();
}

// The declared type of each column, read once per statement.
std::vector<db::ColumnType> declarados(const db::Statement& st)
{
    std::vector<db::ColumnType> tipos;
    for (int i = 0; i < st.columnCount(); ++i)
        tipos.push_back(st.columnType(i));
    return tipos;
}

bool hayIndice(db::Connection& c, const QString& nombre)
{
    return c.scalar(u"SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"_s, {nombre}).toLongLong() > 0;
}

// A division whose divisor may be 0: "-" then.
QString cociente(double dividendo, double divisor, const char16_t* patron)
{
    if (divisor == 0 || !std::isfinite(dividendo / divisor))
        return u"-"_s;
    return formato(dividendo / divisor, patron);
}

// vw_ListProduccionPotreros' rows, read over the stays' covering index when
// the file has it; with `ordenar`, in its order, the entry order settling
// ties as the view's scan of the table did. date() of a day stored as
// "yyyy-mm-dd..." is its first ten characters, so the text comparison that
// comes first (with a week to spare) drops no stay the view keeps and
// spares date() on those that ended before the period; a day stored in any
// other form goes through date() alone. Columns 8 and 9: the paddock's key
// and the stay's row.
QString sqlEstancias(db::Connection& c, bool ordenar)
{
    const bool indice = hayIndice(c, u"ix_Pastoreo_IDAnimal_Estancia"_s);
    // The inner query's LIMIT keeps it apart from the outer one, so that each
    // date() is worked out once a stay; its columns keep their collations.
    return uR"(
SELECT Nombre, IDAnimal, e, IFNULL(x, Final), n, Area, FechaEntrada, Nacimiento, k, r FROM (
  SELECT p.Nombre AS Nombre, s.IDAnimal AS IDAnimal, date(s.FechaEntrada) AS e, date(s.FechaSalida) AS x,
         f.Inicial AS Inicial, f.Final AS Final, date(a.Nacimiento) AS n, IFNULL(p.Area, 0) AS Area,
         s.FechaEntrada AS FechaEntrada, s.FechaSalida AS FechaSalida, a.Nacimiento AS Nacimiento, s.rowid AS r,
         p.IDPotrero AS k
  FROM Pastoreo s )"_s + (indice ? u"INDEXED BY ix_Pastoreo_IDAnimal_Estancia"_s : QString()) + uR"(
  CROSS JOIN (SELECT date(Inicial) AS Inicial, date(Final) AS Final FROM FechasListados LIMIT 1) f
  INNER JOIN Potreros p ON p.IDPotrero = s.IDPotrero
  LEFT JOIN Animales a ON a.IDAnimal = s.IDAnimal
  WHERE (s.FechaSalida IS NULL OR substr(s.FechaSalida, 5, 1) <> '-'
         OR s.FechaSalida >= (SELECT date(Inicial, '-7 days') FROM FechasListados LIMIT 1))
    AND s.FechaEntrada IS NOT NULL
  LIMIT -1)
WHERE e <= Final AND (FechaSalida IS NULL OR x >= Inicial))"_s +
           (ordenar ? u"\nORDER BY Nombre, e, IDAnimal, r"_s : QString());
}

// sb_ProduccionCarne's rows inside (?1, ?2), with each weighing's animal
// and row; the text comparison spares date() as on the stays above. The
// whole covering index by animal, in the order its scan fed the view's
// sorter; or, with `enRango` when every stored day is a "dddd-dd-dd" text,
// only the window's range of the date index, unsorted: the engine's sort
// of those rows cost more than their read.
// The inner query's LIMIT keeps it from being merged into the outer one, so
// each date() is worked out once a row, not again in every comparison.
QString sqlPesajes(bool enRango)
{
    return uR"(
SELECT d, n, Peso, Sexo, Fecha, Nacimiento, IDAnimal, r FROM (
  SELECT date(w.Fecha) AS d, date(a.Nacimiento) AS n, w.Peso AS Peso, a.Sexo AS Sexo, w.Fecha AS Fecha,
         a.Nacimiento AS Nacimiento, w.IDAnimal AS IDAnimal, w.rowid AS r
  FROM Pesajes w )"_s + (enRango ? u"INDEXED BY ix_Pesajes_Fecha"_s : QString()) + uR"(
  INNER JOIN Animales a ON a.IDAnimal = w.IDAnimal
  WHERE w.Fecha IS NOT NULL AND w.Peso IS NOT NULL AND a.Nacimiento IS NOT NULL
    AND )"_s +
           (enRango ? u"w.Fecha >= date(?1, '-7 days') AND w.Fecha < date(?2, '+7 days') LIMIT -1)"_s
                    : u"(substr(w.Fecha, 5, 1) <> '-' OR (w.Fecha >= date(?1, '-7 days') AND w.Fecha < date(?2, '+7 days')))\n"
                      u"  ORDER BY w.IDAnimal, w.Fecha, w.Peso, w.rowid LIMIT -1)"_s) +
           u"\nWHERE d > ?1 AND d < ?2 AND d >= n"_s;
}

// A weighing on its animal's birth day. Two days stored as "yyyy-mm-dd..."
// whose first ten characters differ do not count, whatever date() reads.
const QString kAlNacer = uR"(pe.Fecha IS NOT NULL AND (substr(pe.Fecha, 1, 10) = substr(a.Nacimiento, 1, 10)
  OR substr(pe.Fecha, 5, 1) <> '-' OR substr(a.Nacimiento, 5, 1) <> '-') AND date(pe.Fecha) = date(a.Nacimiento))"_s;

// A day stored as a text "dddd-dd-dd...". date() reads it as the day
// written or, with a time zone, as the day of the instant it names: from
// the day before to a few days later (day 31 of a short month, hour 24);
// never more than a week away from its first ten characters, so a text
// range on the date index holds all of them that date() can read as a
// given day.
const QString kDiaIso = uR"(typeof(pe.Fecha) = 'text' AND pe.Fecha GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*')"_s;

const QString kSobreIndice = u" FROM Pesajes pe INDEXED BY ix_Pesajes_Fecha CROSS JOIN Animales a "_s
                             u"WHERE a.IDAnimal = pe.IDAnimal AND "_s;

// The other stored days, found without reading the "dddd-dd-dd" ones: the
// index holds numbers, then texts, then blobs; among the texts each run of
// one "dddd-dd-dd" beginning is passed over with a single seek, the others
// are visited one distinct value at a time.
const QString kOtrosDias = uR"(WITH RECURSIVE otro(v) AS (
  SELECT (SELECT p.Fecha FROM Pesajes p INDEXED BY ix_Pesajes_Fecha WHERE p.Fecha >= '' AND p.Fecha < x'' ORDER BY p.Fecha LIMIT 1)
  UNION ALL
  SELECT CASE WHEN o.v GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*'
    THEN (SELECT p.Fecha FROM Pesajes p INDEXED BY ix_Pesajes_Fecha
          WHERE p.Fecha >= substr(o.v, 1, 9) || char(unicode(substr(o.v, 10, 1)) + 1) AND p.Fecha < x'' ORDER BY p.Fecha LIMIT 1)
    ELSE (SELECT p.Fecha FROM Pesajes p INDEXED BY ix_Pesajes_Fecha
          WHERE p.Fecha > o.v AND p.Fecha < x'' ORDER BY p.Fecha LIMIT 1) END
  FROM otro o WHERE o.v IS NOT NULL)
)"_s;

// Those days' weighings on their animal's birth day: `columnas` of each, with `y` besides.
QString otrosDias(const QString& columnas, const QString& y)
{
    const QString donde = kSobreIndice + kAlNacer + y;
    return u"SELECT "_s + columnas + donde + u" AND pe.Fecha < ''"_s + u" UNION ALL SELECT "_s + columnas +
           u" FROM otro o CROSS JOIN Pesajes pe INDEXED BY ix_Pesajes_Fecha CROSS JOIN Animales a "_s
           u"WHERE o.v IS NOT NULL AND NOT (o.v GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*') "_s
           u"AND pe.Fecha = o.v AND a.IDAnimal = pe.IDAnimal AND "_s +
           kAlNacer + y + u" UNION ALL SELECT "_s + columnas + donde + u" AND pe.Fecha >= x''"_s;
}

// Whether every stored weighing day is a "dddd-dd-dd" text, from the date
// index: no number below the texts, no blob above them and no other text
// in the walk of kOtrosDias.
bool diasSoloIso(db::Connection& c)
{
    if (!hayIndice(c, u"ix_Pesajes_Fecha"_s))
        return false;
    const QString otro = u"SELECT EXISTS (SELECT 1 FROM otro WHERE v IS NOT NULL AND NOT (v GLOB "_s
                         u"'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*')) "_s
                         u"OR EXISTS (SELECT 1 FROM Pesajes INDEXED BY ix_Pesajes_Fecha WHERE Fecha < '') "_s
                         u"OR EXISTS (SELECT 1 FROM Pesajes INDEXED BY ix_Pesajes_Fecha WHERE Fecha >= x'')"_s;
    return c.scalar(kOtrosDias + otro).toLongLong() == 0;
}

}  // namespace

double MediaPesoAlNacer(db::Connection& c)
{
    // The mean of the first day's weights, added as the index on the date
    // gave them to the grouping: the engine's sort keeps ties in the order
    // they came.
    const QString completa = u"SELECT AVG(pe.Peso) FROM Pesajes pe INNER JOIN Animales a ON pe.IDAnimal = a.IDAnimal "
                             u"WHERE "_s + kAlNacer + u" GROUP BY date(pe.Fecha) ORDER BY date(pe.Fecha) LIMIT 1"_s;
    const bool indice = hayIndice(c, u"ix_Pesajes_Fecha"_s);
    if (!indice) {
        const QVariant v = c.scalar(completa);
        return v.isNull() ? 0.0 : v.toDouble();
    }
    // The first day is found without reading every weighing with its animal:
    // the "dddd-dd-dd" ones in index order up to two days past the first
    // match, the others apart.
    const QString iso = u" AND "_s + kDiaIso + u" AND pe.Fecha >= '0000-00-00' AND "_s;
    const QVariant primera = c.scalar(u"SELECT date(pe.Fecha)"_s + kSobreIndice + kAlNacer + iso +
                                      u"pe.Fecha < '9999-99-9:' ORDER BY pe.Fecha LIMIT 1"_s);
    QVariant dia;
    if (!primera.isNull())
        dia = c.scalar(u"SELECT MIN(date(pe.Fecha))"_s + kSobreIndice + kAlNacer + iso +
                           u"pe.Fecha < IFNULL(date(?1, '+2 days'), '9999-99-9:')"_s,
                       {primera.toString()});
    const QVariant otro =
        c.scalar(kOtrosDias + u"SELECT MIN(d) FROM ("_s + otrosDias(u"date(pe.Fecha) AS d"_s, QString()) + u")"_s);
    const bool deOtros = !otro.isNull() && (dia.isNull() || otro.toString() <= dia.toString());
    if (deOtros)
        dia = otro;
    if (dia.isNull())
        return 0.0;
    // That day's weights in the index's order, the others only when one of
    // them is on it.
    const QString columnas = u"pe.Fecha AS f, pe.IDAnimal AS i, pe.Peso AS Peso, pe.rowid AS r"_s;
    const QString elDia = u" AND date(pe.Fecha) = ?1"_s;
    QString filas = u"SELECT "_s + columnas + kSobreIndice + kAlNacer + elDia + u" AND "_s + kDiaIso +
                    u" AND pe.Fecha >= IFNULL(date(?1, '-7 days'), '0000-00-00')"_s
                    u" AND pe.Fecha < IFNULL(date(?1, '+2 days'), '9999-99-9:')"_s;
    if (deOtros)
        filas += u" UNION ALL "_s + otrosDias(columnas, elDia);
    const QVariant v = c.scalar((deOtros ? kOtrosDias : QString()) + u"SELECT AVG(Peso) FROM ("_s + filas +
                                    u" ORDER BY f, i, Peso, r)"_s,
                                {dia.toString()});
    return v.isNull() ? 0.0 : v.toDouble();
}

namespace {

double pesoNacimiento(db::Connection& c, std::optional<double> (*ajuste)(db::Connection&), double porDefecto)
{
    return entero(ajuste(c).value_or(porDefecto));
}

}  // namespace

namespace {

qint64 mesesCumplidos(QByteArrayView dia, QByteArrayView nacimiento)
{
    struct Dia {
        qint64 y = 0, m = 0, d = 0;
    };
    // date() prints "%04d-%02d-%02d"; CAST of the year reads its sign and digits.
    auto leer = [](QByteArrayView t) {
        Dia r;
        const qsizetype n = t.size();
        if (n < 10)
            return r;
        const QByteArrayView anio = t.first(std::min<qsizetype>(4, n - 6));
        const bool negativo = anio[0] == '-';
        for (qsizetype i = negativo ? 1 : 0; i < anio.size() && anio[i] >= '0' && anio[i] <= '9'; ++i)
            r.y = r.y * 10 + (anio[i] - '0');
        if (negativo)
            r.y = -r.y;
        r.m = (t[n - 5] - '0') * 10 + (t[n - 4] - '0');
        r.d = (t[n - 2] - '0') * 10 + (t[n - 1] - '0');
        return r;
    };
    const Dia a = leer(dia), b = leer(nacimiento);
    return (a.y - b.y) * 12 + a.m - b.m - (a.d < b.d ? 1 : 0);
}

}  // namespace

MesesDesde::MesesDesde(db::Connection& c) : m_c(c) {}

MesesDesde::~MesesDesde() = default;

std::optional<qint64> MesesDesde::operator()(const db::Statement& st, int dia, int crudoDia, int nacimiento,
                                             int crudoNacimiento)
{
    if (st.isNull(dia) || st.isNull(nacimiento))
        return std::nullopt;
    const QByteArrayView d = st.utf8(dia), n = st.utf8(nacimiento);
    // date() leaves a time alone at 2000-01-01, where strftime() moves it by
    // its hours and zone.
    if (d != "2000-01-01" && n != "2000-01-01")
        return mesesCumplidos(d, n);
    if (!m_motor.isValid())
        m_motor = m_c.prepare(uR"(SELECT
  (CAST(strftime('%Y', ?1) AS INTEGER) - CAST(strftime('%Y', ?2) AS INTEGER)) * 12
  + CAST(strftime('%m', ?1) AS INTEGER) - CAST(strftime('%m', ?2) AS INTEGER)
  - (CAST(strftime('%d', ?1) AS INTEGER) < CAST(strftime('%d', ?2) AS INTEGER)))"_s);
    m_motor.reset();
    m_motor.bindCell(1, st, crudoDia);
    m_motor.bindCell(2, st, crudoNacimiento);
    if (!m_motor.next() || m_motor.isNull(0))
        return std::nullopt;
    return m_motor.int64(0);
}

std::vector<EstanciaPotrero> EstanciasProduccion(db::Connection& c, MesesDesde& edad)
{
    // The engine's sort of the stays by the paddock's name is a third of
    // their read: they are sorted here, each paddock by the place of its
    // name among all names under the name's own collation (equal names
    // share it; no name goes first), then by entry day, animal and row, as
    // the engine would. An animal stored as anything but a whole number
    // leaves the sort to the engine.
    QHash<qint64, qint64> lugar;
    {
        db::Statement st = c.prepare(
            u"SELECT o.IDPotrero, CASE WHEN o.Nombre IS NULL THEN -1 ELSE "
            "(SELECT count(*) FROM Potreros q WHERE q.Nombre < o.Nombre) END FROM Potreros o"_s);
        while (st.next())
            lugar.insert(st.int64(0), st.int64(1));
    }
    // Each stay's key, as small as the sort can take: the day is the
    // engine's "yyyy-mm-dd" text, whose order is the day's on the stays
    // kept (those whose day reads).
    struct Clave {
        qint64 lugar = 0;
        qint64 dia = 0;
        bool conAnimal = false;  // a stay without an animal goes first
        qint64 animal = 0;
        qint64 fila = 0;
        size_t i = 0;
    };
    std::vector<EstanciaPotrero> leidas;
    std::vector<Clave> claves;
    QHash<qint64, QString> nombres;  // one text per paddock, shared by its stays
    auto leer = [&](bool ordenar) {
        db::Statement st = c.prepare(sqlEstancias(c, ordenar));
        const std::vector<db::ColumnType> tipo = declarados(st);
        while (st.next()) {
            Clave k;
            EstanciaPotrero g;
            if (!ordenar) {
                const db::CellType animal = st.cellType(1);
                if (animal != db::CellType::Integer && animal != db::CellType::Null)
                    return false;
                const qint64 potrero = st.int64(8);
                k.lugar = lugar.value(potrero);
                k.conAnimal = animal != db::CellType::Null;
                k.animal = k.conAnimal ? st.int64(1) : 0;
                k.fila = st.int64(9);
                auto it = nombres.find(potrero);
                if (it == nombres.end())
                    it = nombres.insert(potrero, st.value(0).toString());
                g.potrero = *it;
            } else {
                g.potrero = st.value(0).toString();
            }
            g.estancia.animal = entero32(st, 1, tipo[1]);
            g.estancia.entrada = diaGuardado(st, 2);
            g.estancia.salida = diaGuardado(st, 3);
            if (const auto meses = edad(st, 2, 6, 4, 7))
                g.estancia.edadMeses = entero32(*meses);
            g.area = numero(st, 5, tipo[5]);
            if (g.estancia.entrada.isValid() && g.estancia.salida.isValid()) {
                k.dia = jd(g.estancia.entrada);
                k.i = leidas.size();
                claves.push_back(k);
                leidas.push_back(std::move(g));
            }
        }
        return true;
    };
    if (!leer(false)) {
        leidas.clear();
        leer(true);
        return leidas;
    }
    std::sort(claves.begin(), claves.end(), [](const Clave& a, const Clave& b) {
        return std::tie(a.lugar, a.dia, a.conAnimal, a.animal, a.fila) <
               std::tie(b.lugar, b.dia, b.conAnimal, b.animal, b.fila);
    });
    std::vector<EstanciaPotrero> estancias;
    estancias.reserve(leidas.size());
    for (const Clave& k : claves)
        estancias.push_back(std::move(leidas[k.i]));
    return estancias;
}

std::vector<PesajeEdad> PesajesProduccion(db::Connection& c, MesesDesde& edad, const QDate& desde, const QDate& hasta)
{
    // The view's order, by age and day, kept in a stable sort of the
    // index's order it reads: ties stay as its sorter left them.
    struct Leido {
        bool sinEdad;
        qint64 edad;
        std::pair<quint64, quint32> dia;  // date()'s text, in its byte order
        PesajeEdad p;
    };
    // date() prints ten characters: their bytes, first to last, in two
    // numbers compare as the text does, without a copy of it per row.
    auto orden = [](QByteArrayView t) {
        std::pair<quint64, quint32> k{0, 0};
        for (qsizetype i = 0; i < 10; ++i) {
            const quint64 b = i < t.size() ? quint8(t[i]) : 0;
            if (i < 8)
                k.first |= b << (8 * (7 - i));
            else
                k.second |= quint32(b) << (8 * (9 - i));
        }
        return k;
    };
    // The covering index's order of a row read from the date range:
    // animal, stored day (a text, in byte order), weight and row. Only
    // an animal stored as a whole number and a weight as a real are put
    // in it here; any other leaves the read to the index by animal.
    struct Clave {
        qint64 animal;
        QByteArray fecha;
        double peso;
        qint64 fila;
        size_t i;
    };
    std::vector<Leido> leidos;
    std::vector<Clave> claves;
    auto leer = [&](bool enRango) {
        db::Statement st = c.prepare(sqlPesajes(enRango));
        st.bind(1, desde.toString(Qt::ISODate));
        st.bind(2, hasta.toString(Qt::ISODate));
        const std::vector<db::ColumnType> tipo = declarados(st);
        while (st.next()) {
            if (enRango) {
                if (st.cellType(6) != db::CellType::Integer || st.cellType(2) != db::CellType::Real)
                    return false;
                claves.push_back({st.int64(6), st.utf8(4).toByteArray(), st.real(2), st.int64(7), leidos.size()});
            }
            Leido l;
            const auto meses = edad(st, 0, 4, 1, 5);
            l.sinEdad = !meses;
            l.edad = meses.value_or(0);
            l.dia = orden(st.utf8(0));
            PesajeEdad& p = l.p;
            p.fecha = diaGuardado(st, 0);
            p.edadMeses = meses ? entero32(*meses) : 0;
            p.peso = numero(st, 2, tipo[2]);
            // Any number but 0 is a female, as the boolean column reads.
            p.hembra = !st.isNull(3) && st.value(3).toInt() != 0;
            leidos.push_back(std::move(l));
        }
        return true;
    };
    if (diasSoloIso(c) && leer(true)) {
        std::sort(claves.begin(), claves.end(), [](const Clave& a, const Clave& b) {
            return std::tie(a.animal, a.fecha, a.peso, a.fila) < std::tie(b.animal, b.fecha, b.peso, b.fila);
        });
        std::vector<Leido> enOrden;
        enOrden.reserve(leidos.size());
        for (const Clave& k : claves)
            enOrden.push_back(std::move(leidos[k.i]));
        leidos = std::move(enOrden);
    } else {
        leidos.clear();
        leer(false);
    }
    std::stable_sort(leidos.begin(), leidos.end(), [](const Leido& a, const Leido& b) {
        if (a.sinEdad != b.sinEdad)
            return a.sinEdad;
        if (a.edad != b.edad)
            return a.edad < b.edad;
        return a.dia < b.dia;
    });
    std::vector<PesajeEdad> pesajes;
    pesajes.reserve(leidos.size());
    for (Leido& l : leidos)
        pesajes.push_back(l.p);
    return pesajes;
}

namespace {

qint64 Largo(const EstanciaPotrero& g) { return g.estancia.entrada.daysTo(g.estancia.salida); }

// One paddock's run of records.
struct PotreroRotado {
    QString nombre;
    double area = 0;
    std::vector<FilaRotacion> filas;
};

// Each paddock's run of records, in the view's order, with the days their
// windows span; the first paddock without an area stops the listing.
std::vector<PotreroRotado> PotrerosRotados(const std::vector<EstanciaPotrero>& registros, ResultadoProduccion& r,
                                           QDate& minimo, QDate& maximo)
{
    std::vector<PotreroRotado> potreros;
    for (auto it = registros.begin(); it != registros.end();) {
        auto fin = it;
        std::vector<Estancia> estancias;
        while (fin != registros.end() && fin->potrero.compare(it->potrero, Qt::CaseInsensitive) == 0) {
            estancias.push_back(fin->estancia);
            ++fin;
        }
        const auto clave = std::find_if(it, fin, [&](const EstanciaPotrero& g) { return Largo(g) > 1; });
        if (clave != fin) {
            PotreroRotado p{clave->potrero, clave->area, IntervaloDiasRotacion(estancias)};
            for (const FilaRotacion& f : p.filas) {
                for (const QDate& d : {f.inicioCorrido, f.entradaMedia})
                    if (!minimo.isValid() || d < minimo)
                        minimo = d;
                for (const QDate& d : {f.finCorrido, f.salidaMedia})
                    if (!maximo.isValid() || d > maximo)
                        maximo = d;
            }
            const bool sinArea = !p.filas.empty() && p.area == 0;
            if (sinArea)
                r.potreroSinArea = p.nombre;
            potreros.push_back(std::move(p));
            if (sinArea)
                break;  // the listing stops at its first row
        }
        it = fin;
    }
    return potreros;
}

// The milk the windows can reach, read once.
Leche LeerLeche(db::Connection& c, const QSet<qint32>& animales, const QDate& minimo, const QDate& maximo)
{
    Leche leche;
    // The index on (animal, day, litres) holds every cell read, in order;
    // a range on the day's own index costs a table seek per recording.
    // "+" keeps the planner off that index; it changes no comparison.
    db::Statement st = c.prepare(
        u"SELECT IDAnimal, Fecha, Litros, rowid FROM ControlLechero WHERE "
        "+Fecha > ? AND +Fecha < ? ORDER BY IDAnimal, Fecha"_s);
    st.bind(1, minimo.toString(Qt::ISODate));
    st.bind(2, maximo.addDays(1).toString(Qt::ISODate));
    struct Control {
        qint64 momento;
        int dia;  // the run of recordings with the same stored day
        qint64 fila;
        std::optional<double> litros;
    };
    std::vector<Control> deUnAnimal;
    qint32 actual = 0;
    std::string anterior;  // the last stored day, to tell runs apart
    int dia = 0;
    // Recordings of one animal and day follow each other by row, as the
    // day's index gave them: the running sums add them in that order.
    auto cerrar = [&] {
        if (deUnAnimal.empty())
            return;
        std::sort(deUnAnimal.begin(), deUnAnimal.end(), [](const Control& a, const Control& b) {
            return std::tie(a.momento, a.dia, a.fila) < std::tie(b.momento, b.dia, b.fila);
        });
        Leche::Serie& s = leche.porAnimal[actual];
        for (const Control& k : deUnAnimal) {
            s.momentos.push_back(k.momento);
            s.sumas.push_back(s.sumas.back() + k.litros.value_or(0));
            s.conLitros.push_back(s.conLitros.back() + (k.litros ? 1 : 0));
        }
        deUnAnimal.clear();
    };
    const std::vector<db::ColumnType> tipo = declarados(st);
    while (st.next()) {
        const qint32 animal = entero32(st, 0, tipo[0]);
        if (animal != actual) {
            cerrar();
            actual = animal;
        }
        if (!animales.contains(animal))
            continue;
        const QDate fecha = diaGuardado(st, 1);
        if (!fecha.isValid())
            continue;
        const QByteArrayView guardada = st.utf8(1);
        if (std::string_view(guardada.data(), size_t(guardada.size())) != anterior) {
            anterior.assign(guardada.data(), size_t(guardada.size()));
            ++dia;
        }
        const qint64 momento = Leche::medianoche(fecha) + db::segundosIso(guardada.data(), guardada.size());
        deUnAnimal.push_back({momento, dia, st.int64(3),
                              st.cellType(2) == db::CellType::Null ? std::nullopt
                                                                   : std::optional(numero(st, 2, tipo[2]))});
    }
    cerrar();
    return leche;
}

// The listing's rows of one paddock, a row per period.
void FilasDePotrero(const PotreroRotado& p, const Leche& leche, const CrecimientoPorEdad& crecimiento,
                    ResultadoProduccion& r)
{
    size_t j = 0;
    while (j < p.filas.size()) {
        // Without an area the first row stops at its per-hectare cells.
        const bool cortar = p.area == 0;
        const int periodo = p.filas[j].periodo;
        int estancias = 0;
        double dias = 0, litros = 0, medias = 0, carne = 0;
        bool insuficiente = false;
        QDate entrada, salida;
        for (; j < p.filas.size() && p.filas[j].periodo == periodo; ++j) {
            const FilaRotacion& f = p.filas[j];
            ++estancias;
            dias = entero(dias + f.dias);
            entrada = f.entradaMedia;
            salida = f.salidaMedia;
            if (const auto m = leche.media(f.animal, entrada, salida)) {
                // Each addition fails on its own over an empty sum.
                if (m->media)
                    litros += *m->media * entero(f.dias);
                else
                    sinLitros();
                if (m->media)
                    medias += *m->media;
                else
                    sinLitros();
            }
            // A stay kept without its age fails the age's conversion for the
            // handler again; going on, its meat is missing.
            double kg = kKgSinDatos;
            if (f.edadMeses)
                kg = crecimiento.TotalKgsProducidos(f.inicioCorrido, f.finCorrido, *f.edadMeses);
            else
                sinEdad();
            if (kg > kKgSinDatos)
                carne += kg;
            else
                insuficiente = true;
        }
        const double estancia = entero(dias / estancias);
        const double diasPeriodo = double(entrada.daysTo(salida));
        QStringList fila;
        fila << p.nombre << p.nombre << entrada.toString(u"dd/MM/yyyy"_s) << salida.toString(u"dd/MM/yyyy"_s)
             << QString::number(qint64(estancia)) << QString::number(estancias)
             << formato(litros, u"#,##0")
             // Passed through the pattern and read back: a whole number without separators.
             << QString::number(qint64(LecturaNumerica(formato(medias / estancias, u"#,##0"))));
        if (cortar) {
            r.filaCortada = fila;
            return;
        }
        auto porAnio = [&](double valor, const char16_t* patron) {
            if (diasPeriodo == 0) {
                sinDias();
                return u"-"_s;
            }
            return cociente(365 / diasPeriodo * valor, p.area, patron);
        };
        try {
            fila << cociente(litros, estancia * p.area, u"#,##0") << porAnio(litros, u"#,##0");
            if (insuficiente) {
                fila << kInsuficientes << kInsuficientes << kInsuficientes;
            } else {
                fila << formato(carne, u"0.0#") << cociente(carne, estancia * p.area, u"0.0#") << porAnio(carne, u"0.0#");
            }
        } catch (const FinProduccion&) {
            // Left inside the row's cells: the page has those before.
            r.filaCortada = fila;
            throw;
        }
        r.filas.push_back(fila);
    }
}

}  // namespace

ResultadoProduccion CalcularProduccionPotreros(db::Connection& c)
{
    ResultadoProduccion r;
    CalcularProduccionPotreros(c, r);
    return r;
}

void CalcularProduccionPotreros(db::Connection& c, ResultadoProduccion& r)
{
    r = ResultadoProduccion{};

    MesesDesde edad(c);

    // The stays, in the view's order.
    const std::vector<EstanciaPotrero> registros = EstanciasProduccion(c, edad);
    r.estanciasLeidas = true;
    if (std::none_of(registros.begin(), registros.end(), [](const EstanciaPotrero& g) { return Largo(g) > 1; })) {
        r.sinDatos = true;
        return;
    }
    QDate minimo, maximo;
    const std::vector<PotreroRotado> potreros = PotrerosRotados(registros, r, minimo, maximo);
    if (!minimo.isValid())
        return;

    QSet<qint32> animales;
    for (const PotreroRotado& p : potreros)
        for (const FilaRotacion& f : p.filas)
            animales.insert(f.animal);
    const Leche leche = LeerLeche(c, animales, minimo, maximo);
    // The weighings the windows can reach, read once, as the growth tables'
    // own read: a failure there is told under it, and past it every stay
    // gains 0 kg while the listing goes on.
    std::vector<PesajeEdad> pesajes;
    double machos = 32, hembras = 30;
    const bool leidos = AtraparErrores(u"ProduccionCarne"_s, kModulo, [&] {
        machos = pesoNacimiento(c, &CParametrosVarios::PesoNacimientoMachos, 32);
        hembras = pesoNacimiento(c, &CParametrosVarios::PesoNacimientoHembras, 30);
        pesajes = PesajesProduccion(c, edad, minimo, maximo);
    }, 0);
    // The birth-day mean is the growth tables' read too.
    const auto alNacer = [&c] {
        MediaAlNacer m;
        const ResultadoPaso r = AtraparErrores(u"ProduccionCarne"_s, kModulo, [&] { m.valor = MediaPesoAlNacer(c); }, 0);
        m.leida = bool(r);
        m.dejada = r.fin == FinPaso::Salida;
        if (!m.leida)
            m.valor = 0;
        return m;
    };
    const CrecimientoPorEdad crecimiento(leidos ? std::move(pesajes) : std::vector<PesajeEdad>{}, machos, hembras,
                                         alNacer, !leidos);
    try {
        for (const PotreroRotado& p : potreros)
            FilasDePotrero(p, leche, crecimiento, r);
    } catch (const FinProduccion&) {
        r.dejado = true;
    }
}

// ---------------------------------------------------------------------------
// The page

namespace {

struct Cabecera {
    const char16_t* texto;
    const char16_t* ancho;
    const char16_t* orden;
    const char16_t* anchoTotal;
    const char16_t* tipoTotal;
};

const Cabecera kCabeceras[12] = {
    {u"Nombre potrero", u"8%", u"Cadena", u"7%", u"Cadena"},
    {u"Fecha entrada", u"10%", u"Cadena", u"10%", u"Cadena"},
    {u"Fecha salida", u"10%", u"Cadena", u"10%", u"Cadena"},
    {u"Días ocupación", u"6%", u"numero", u"6%", u"Numero"},
    {u"No. animales", u"6%", u"numero", u"6%", u"Cadena"},
    {u"Producción Total Leche", u"10%", u"numero", u"10%", u"Cadena"},
    {u"Producción Prom. Leche", u"10%", u"numero", u"10%", u"Cadena"},
    {u"Producción Leche/Ha/día", u"10%", u"numero", u"10%", u"Cadena"},
    {u"Litros Leche/Ha/Año", u"10%", u"numero", u"10%", u"Cadena"},
    {u"Producción Total Carne (kg.)", u"10%", u"numero", u"10%", u"Cadena"},
    {u"Producción Carne/Ha/día (kg.)", u"10%", u"numero", u"10%", u"Cadena"},
    {u"Producción Carne/Ha/año (kg.)", u"10%", u"numero", u"10%", u"Cadena"},
};

// Personalizado and Totales anew with the listing's 13 text columns and
// its rows, in one transaction.
void guardarFilas(const std::shared_ptr<db::Connection>& c, const std::vector<QStringList>& filas)
{
    QStringList definicion, marcas;
    for (const QString& col : ColumnasProduccionPotreros()) {
        definicion << col + u" TEXT (255)"_s;
        marcas << u"?"_s;
    }
    TerminarLecturas(*c, u"Personalizado"_s);
    TerminarLecturas(*c, u"Totales"_s);
    db::Transaction t(c, db::Durability::WorkTables);
    db::dropWorkTable(*c, u"Personalizado"_s);
    db::dropWorkTable(*c, u"Totales"_s);
    c->execute(u"CREATE TABLE Personalizado (%1)"_s.arg(definicion.join(u", "_s)));
    c->execute(u"CREATE TABLE Totales (%1)"_s.arg(definicion.join(u", "_s)));
    db::Statement st = c->prepare(u"INSERT INTO Personalizado VALUES (%1)"_s.arg(marcas.join(u", "_s)));
    for (const QStringList& fila : filas) {
        for (int i = 0; i < fila.size(); ++i)
            st.bind(i + 1, fila.at(i));
        st.run();
        st.reset();
    }
    t.commit();
}

}  // namespace

QString PaginaProduccionPotreros(db::Connection& c, const QDate& actualizacion, const QString& titulo,
                                 const std::vector<QStringList>& filas, bool sinDatos,
                                 const QStringList& filaCortada, int* paso, bool dejada, QString* parcial)
{
    if (parcial)
        parcial->clear();
    QStringList l;
    QString pagina = Encabezado(c, actualizacion, true, titulo);
    l << u"<H2>Producción potreros</H2>"_s;
    if (sinDatos) {
        // Left before the stays were read, the title is all there is.
        if (!dejada)
            l << u"<P> No hay datos para generar el listado</P>"_s;
        return pagina + l.join(u"\r\n"_s) + u"\r\n"_s;
    }
    l << u"<TABLE border='1' cellspacing='0' width='90%' class='tablaListado' id='tablaDatos1'>"_s << u"<THEAD>"_s
      << u"<TR>"_s;
    for (int i = 0; i < 12; ++i) {
        const Cabecera& h = kCabeceras[i];
        l << u"<TH  width='%1' onclick='sortReport(%2, \"%3\");'>%4</TH>"_s.arg(
            QString::fromUtf16(h.ancho), QString::number(i), QString::fromUtf16(h.orden), QString::fromUtf16(h.texto));
    }
    l << u"</TR>"_s << u"</THEAD>"_s << u"<TBODY>"_s;
    for (const QStringList& fila : filas) {
        l << u"<TR>"_s;
        for (int i = 1; i < fila.size(); ++i) {
            if (i >= 10 && fila.at(i) == kInsuficientes)
                l << u"<TD>Datos_Insuficientes</TD>"_s;
            else
                l << u"<TD><NOBR>"_s + EscaparHtml(fila.at(i)) + u"</NOBR></TD>"_s;
        }
        l << u"</TR>"_s;
    }
    if (!filaCortada.isEmpty()) {
        // The listing stopped inside this row: nothing follows its cells.
        l << u"<TR>"_s;
        for (int i = 1; i < filaCortada.size(); ++i)
            l << u"<TD><NOBR>"_s + EscaparHtml(filaCortada.at(i)) + u"</NOBR></TD>"_s;
        return pagina + l.join(u"\r\n"_s) + u"\r\n"_s;
    }
    // Left at the handler between two rows: nothing follows the last one.
    if (dejada)
        return pagina + l.join(u"\r\n"_s) + u"\r\n"_s;
    l << u"</TBODY>"_s << u"</TABLE>"_s << u"<H2>Totales</H2>"_s << u"<TABLE border='1' cellspacing='0' width='90%'>"_s
      << u"<THEAD>"_s << u"<TR>"_s << u"<TH  width='6%'>&nbsp;</TH>"_s;
    for (int i = 0; i < 12; ++i) {
        const Cabecera& h = kCabeceras[i];
        l << u"<TH  width='%1' id='totalColumna%2' tipoDato='%3' %4>%5</TH>"_s.arg(
            QString::fromUtf16(h.anchoTotal), QString::number(i), QString::fromUtf16(h.tipoTotal),
            AtributosFilaListado(), QString::fromUtf16(h.texto));
    }
    l << u"</TR>"_s << u"</THEAD>"_s;
    // The page ends with the totals rows: no closing tags.
    if (paso)
        *paso = 17;
    pagina += l.join(u"\r\n"_s) + u"\r\n"_s;
    try {
        return pagina + ArmarTotales(c);
    } catch (...) {
        // The page stops before the totals rows.
        if (parcial)
            *parcial = pagina;
        throw;
    }
}

bool ListProduccionPotreros(int)
{
    auto c = basFunciones::ConexionFinca();
    ResultadoProduccion r;
    // Left or gone on past a read, the listing stops there: before the stays
    // are read the page holds its title alone and the work tables stay as
    // they were; after, it stops as inside its rows (below).
    if (!AtraparErrores(u"ListProduccionPotreros"_s, kModulo, [&] { CalcularProduccionPotreros(*c, r); })) {
        r.dejado = true;
        r.sinDatos = !r.estanciasLeidas;
        r.filaCortada.clear();
    }
    // Left before it, the listing never reached the paddock without an area.
    const bool sinArea = !r.potreroSinArea.isEmpty() && !r.dejado;
    if (sinArea)
        Dialogos::MsgBox(u"El Potrero "_s + r.potreroSinArea + u" no tiene asignada"_s +
                             u" un area, indique el area del potrero para poder trabajar"_s + u" con este listado."_s,
                         Dialogos::vbOKOnly | Dialogos::vbCritical, u"Imposible generar el listado"_s);
    // Left at the handler inside the rows, the listing stops there as at a
    // paddock without an area: the rows before it stored, Totales empty, the
    // page as far as written.
    if (!r.sinDatos) {
        if (!AtraparErrores(u"ListProduccionPotreros"_s, kModulo, [&] { guardarFilas(c, r.filas); })) {
            // The work tables are rebuilt before any row is written.
            r.dejado = true;
            r.sinDatos = true;
        } else if (!sinArea && !r.dejado) {
            // The stop leaves Totales empty; a fill that fails has told the
            // handler, and the page shows the totals saved so far.
            LlenarTotales(c);
        }
    }
    QString pagina, parcial;
    // The page's head and rows are step 0, the totals rows 17.
    Trampa trampa(0);
    if (!AtraparErrores(u"ListProduccionPotreros"_s, kModulo, [&] {
            trampa.paso = 0;
            const QDate actualizacion = FechaActualizacion(*c, u"Animales"_s);
            // The criteria's name titles the page when the filter was shown, as on every listing.
            const EstadoListado& e = estadoListado();
            pagina = PaginaProduccionPotreros(*c, actualizacion, e.bVerFiltro ? e.sTituloListado : QString(), r.filas,
                                              r.sinDatos, r.filaCortada, &trampa.paso, r.dejado, &parcial);
        }, trampa))
        pagina = parcial;  // as far as written: nothing when the head failed
    // The file is the handler's too, under the step that opens it.
    return AtraparErrores(u"ListProduccionPotreros"_s, kModulo, [&] {
        QString error;
        if (!EscribirPagina(RutaInforme(), pagina, &error))
            throw db::Error(ControlErrores::Err::ErrorAccesoRuta, error);
    }, 0);
}

}  // namespace basListados::campo
