#include "listings/columns/ProduccionAnimal.h"

#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "listings/columns/EventosListados.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#include <optional>

using namespace Qt::StringLiterals;

namespace basListados::inline columnas {

namespace {

// The day of a stored "yyyy-mm-dd" date (a time after it ignored), read by
// hand: the recordings of a whole flock are read at once.
QDate dia(const db::Statement& st, int col)
{
    return st.diaIso(col).value_or(QDate());
}

// Halves away from zero, as the "0" and "#,###" patterns round: a half as
// the figure reads (162.4999... for 1.3 kg over 8 days gives 163).
double redondeo(double v) { return db::redondeoComoSeLee(v, 0); }

}  // namespace

QHash<qint32, QString> GananciasDiarias(db::Connection& c)
{
    QHash<qint32, QString> r;
    // The rows of sb_GanDiariaPeso read straight from the table: the view's
    // running columns would be worked out for every weighing.
    if (c.scalar(u"SELECT COUNT(*) FROM (SELECT 1 FROM Pesajes WHERE Fecha IS NOT NULL LIMIT 2)"_s).toLongLong() < 2) {
        db::Statement st = c.prepare(u"SELECT DISTINCT IDAnimal FROM Pesajes WHERE Fecha IS NOT NULL"_s);
        while (st.next())
            r.insert(st.value(0).toInt(), u"0"_s);
        return r;
    }
    // The last two weighings of each animal, in one ordered read: the
    // index's order, of one moment the lighter first.
    db::Statement st = c.prepare(
        u"SELECT IDAnimal, Fecha, Peso FROM Pesajes WHERE Fecha IS NOT NULL ORDER BY IDAnimal, Fecha, Peso, rowid"_s);
    qint32 actual = 0;
    bool hay = false;
    std::optional<std::pair<QDate, double>> previo, ultimo;
    TextosDeCifras textos;
    auto cerrar = [&] {
        if (hay)
            r.insert(actual, GananciaDiaria(previo, *ultimo, textos));
    };
    while (st.next()) {
        const qint32 id = st.int32(0);
        if (!hay || id != actual) {
            cerrar();
            actual = id;
            hay = true;
            previo.reset();
            ultimo.reset();
        }
        previo = ultimo;
        ultimo = std::pair{dia(st, 1), st.real(2)};
    }
    cerrar();
    return r;
}

namespace {

// The gain in grams a day (nullopt: "-"; 0: no text).
std::optional<double> gramosDia(const std::optional<std::pair<QDate, double>>& previo, const std::pair<QDate, double>& ultimo)
{
    if (!previo)
        return std::nullopt;
    const qint64 dias = previo->first.daysTo(ultimo.first);
    if (dias == 0)
        return 0.0;
    // Halves to the even kilogram, as the weight is read.
    const double gramos = (std::nearbyint(ultimo.second) - previo->second) / double(dias) * 1000.0;
    return redondeo(gramos);
}

}  // namespace

QString GananciaDiaria(const std::optional<std::pair<QDate, double>>& previo, const std::pair<QDate, double>& ultimo)
{
    const std::optional<double> g = gramosDia(previo, ultimo);
    if (!g)
        return u"-"_s;
    return *g == 0 ? QString() : db::formatNumber(*g, u"#,###");
}

QString GananciaDiaria(const std::optional<std::pair<QDate, double>>& previo, const std::pair<QDate, double>& ultimo,
                       TextosDeCifras& textos)
{
    const std::optional<double> g = gramosDia(previo, ultimo);
    if (!g)
        return u"-"_s;
    if (*g == 0)
        return QString();
    return textos.texto(*g, [](double x) { return db::formatNumber(x, u"#,###"); });
}

namespace {

// A female's lactation: the calving that opens it, its first milking, its
// end by drying off (the first drying-off before the next calving) and its
// end by the next calving.
using Lactancia = LecheRebano::Lactancia;
using Control = LecheRebano::Control;
using FuentesLeche = LecheRebano::Fuentes;

using PartosLactancia = LecheRebano::PartosLactancia;

// `comoLaLectura`: a day's recordings keep the order the read by date
// returns them in (by time of day, then litres) instead of their entry order.
FuentesLeche leerFuentes(db::Connection& c, PartosLactancia partos, QSet<qint32> conParto, const QString& claves = {},
                         const std::vector<ControlLeido>* leidos = nullptr,
                         const std::vector<SecadoListado>* secadosLeidos = nullptr, bool comoLaLectura = false,
                         const LecheRebano::PasoLectura& pasoControles = {});

FuentesLeche leerFuentes(db::Connection& c)
{
    PartosLactancia partos;
    QSet<qint32> conParto;
    {
        // Every dated calving: a female's numbered ones open her lactations;
        // any keeps her recordings.
        db::Statement st = c.prepare(u"SELECT p.IDAnimal, p.Fecha, p.IDParto, a.Sexo <> 0 AND p.IDParto > 0 "
                                     "FROM Partos p LEFT JOIN Animales a ON a.IDAnimal = p.IDAnimal "
                                     "WHERE p.Fecha IS NOT NULL ORDER BY p.rowid"_s);
        while (st.next()) {
            const qint32 id = st.int32(0);
            const QDate d = dia(st, 1);
            if (!d.isValid())
                continue;
            conParto.insert(id);
            if (st.isNull(3) || st.int32(3) == 0)
                continue;
            partos[id].emplace_back(d, st.int64(2));
        }
    }
    // The criteria's lactation yield, which reads each lactation by date.
    return leerFuentes(c, std::move(partos), std::move(conParto), {}, nullptr, nullptr, true);
}

FuentesLeche leerFuentes(db::Connection& c, PartosLactancia partos, QSet<qint32> conParto, const QString& claves,
                         const std::vector<ControlLeido>* leidos, const std::vector<SecadoListado>* secadosLeidos,
                         bool comoLaLectura, const LecheRebano::PasoLectura& pasoControles)
{
    const QString solo = claves.isEmpty() ? QString() : u" AND IDAnimal IN (SELECT id FROM %1)"_s.arg(claves);
    FuentesLeche f;
    f.conParto = std::move(conParto);
    QHash<qint32, std::vector<QDate>>& secados = f.secados;
    // The recordings' days alone, when their litres could not be read.
    QHash<qint32, std::vector<QDate>> primerosDias;
    if (f.conParto.isEmpty())
        return f;
    if (!partos.isEmpty() && secadosLeidos && !claves.isEmpty()) {
        // The same rows and days (sorted by day below, so any order serves).
        for (const SecadoListado& x : *secadosLeidos)
            if (!x.fecha.nula() && partos.contains(x.animal))
                secados[x.animal].push_back(x.fecha.dia);
    } else if (!partos.isEmpty()) {
        db::Statement st = c.prepare(u"SELECT IDAnimal, Fecha FROM Secado WHERE Fecha IS NOT NULL"_s + solo);
        while (st.next())
            if (const qint32 id = st.int32(0); partos.contains(id))
                secados[id].push_back(dia(st, 1));
    }
    {
        // In the covering index's order; a day's recordings go back to their
        // entry order below (unless `comoLaLectura`), which costs less than a
        // sort in the statement.
        qint32 actual = 0;
        std::vector<Control>* lista = nullptr;
        std::vector<qint64> entradas;
        bool empates = false;
        auto cerrar = [&] {
            if (!lista || !empates)
                return;
            std::vector<size_t> orden(lista->size());
            for (size_t i = 0; i < orden.size(); ++i)
                orden[i] = i;
            std::sort(orden.begin(), orden.end(), [&](size_t a, size_t b) {
                const Control &x = (*lista)[a], &y = (*lista)[b];
                return x.fecha != y.fecha ? x.fecha < y.fecha : entradas[a] < entradas[b];
            });
            std::vector<Control> ordenada;
            ordenada.reserve(orden.size());
            for (const size_t i : orden)
                ordenada.push_back((*lista)[i]);
            *lista = std::move(ordenada);
        };
        auto anotar = [&](qint32 id, const QDate& d, double litros, bool sinLitros, qint64 fila, int segundos) {
            if (!lista || id != actual) {
                cerrar();
                actual = id;
                lista = f.conParto.contains(id) ? &f.controles[id] : nullptr;
                entradas.clear();
                empates = false;
            }
            // A date that cannot be read counts in no lactation.
            if (lista && d.isValid()) {
                empates = empates || (!lista->empty() && lista->back().fecha == d);
                lista->push_back({d, litros, segundos, sinLitros});
                entradas.push_back(fila);
            }
        };
        if (leidos && !claves.isEmpty()) {
            for (const ControlLeido& x : *leidos)
                if (!x.nula)
                    anotar(x.animal, x.dia, x.litros, x.sinLitros, x.fila,
                           x.otra.isNull() ? 0 : db::segundosIso(x.otra));
        } else {
            const auto leer = [&] {
                f.controles.clear();
                lista = nullptr;
                db::Statement st = c.prepare(u"SELECT IDAnimal, Fecha, Litros, rowid FROM ControlLechero WHERE Fecha IS NOT NULL"_s +
                                             solo + u" ORDER BY IDAnimal, Fecha"_s);
                qint64 leido = 0;
                while (st.next()) {
                    const QByteArrayView texto = st.utf8(1);
                    anotar(st.int32(0), db::diaIso(texto.data(), int(texto.size())).value_or(QDate()), st.real(2),
                           st.isNull(2), comoLaLectura ? leido++ : st.int64(3), db::segundosIso(texto.data(), texto.size()));
                }
            };
            if (!pasoControles) {
                leer();
            } else if (!pasoControles(leer)) {
                // Gone on without the recordings: the lactations still begin
                // at their first milking, the day of their first recording.
                f.controles.clear();
                lista = nullptr;
                db::Statement st = c.prepare(u"SELECT IDAnimal, Fecha FROM ControlLechero WHERE Fecha IS NOT NULL"_s + solo +
                                             u" ORDER BY IDAnimal, Fecha"_s);
                while (st.next())
                    if (const qint32 id = st.int32(0); f.conParto.contains(id)) {
                        const QByteArrayView texto = st.utf8(1);
                        if (const auto d = db::diaIso(texto.data(), int(texto.size())))
                            primerosDias[id].push_back(*d);
                    }
            }
        }
        cerrar();
    }
    for (auto it = partos.begin(); it != partos.end(); ++it) {
        std::vector<std::pair<QDate, qint64>>& pn = *it;
        std::stable_sort(pn.begin(), pn.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<QDate> p;
        for (const auto& x : pn)
            p.push_back(x.first);
        std::vector<QDate>& s = secados[it.key()];
        std::sort(s.begin(), s.end());
        const std::vector<Control>& ctl = f.controles[it.key()];
        std::vector<Lactancia>& l = f.lactancias[it.key()];
        for (size_t i = 0; i < p.size(); ++i) {
            Lactancia x{p[i], pn[i].second, {}, {}, {}};
            const auto siguiente = std::upper_bound(p.begin(), p.end(), p[i]);
            if (siguiente != p.end())
                x.conParto = *siguiente;
            auto antesDelFin = [&](const QDate& d) { return !x.conParto.isValid() || d < x.conParto; };
            const auto sec = std::lower_bound(s.begin(), s.end(), p[i]);
            if (sec != s.end() && sec->isValid() && antesDelFin(*sec))
                x.sinParto = *sec;
            const auto pri = std::upper_bound(ctl.begin(), ctl.end(), p[i],
                                              [](const QDate& d, const Control& k) { return d < k.fecha; });
            if (pri != ctl.end() && antesDelFin(pri->fecha))
                x.inicio = pri->fecha;
            if (const auto dias = primerosDias.constFind(it.key()); dias != primerosDias.cend()) {
                const auto d = std::upper_bound(dias->begin(), dias->end(), p[i]);
                if (d != dias->end() && antesDelFin(*d))
                    x.inicio = *d;
            }
            l.push_back(x);
        }
    }
    return f;
}

// A lactation's litres, its first 305 days' and its days in milk; none
// without a first milking.
struct Recorrido {
    bool conInicio = false;
    double total = 0, total305 = 0;
    qint64 dias = 0;
};

// The walk of a female's latest lactation begun before the cut-off, from
// its first milking to its end or the cut-off; nullopt without such a
// lactation.
std::optional<Recorrido> recorrer(const FuentesLeche& f, qint32 id, const QDate& corte)
{
    const auto it = f.lactancias.constFind(id);
    if (it == f.lactancias.cend())
        return std::nullopt;
    const Lactancia* ultima = nullptr;
    for (const Lactancia& l : *it)
        if (l.parto < corte)
            ultima = &l;
    if (!ultima)
        return std::nullopt;
    if (!ultima->inicio.isValid())
        return Recorrido{};
    const QDate inicio = ultima->inicio;
    QDate fin = ultima->sinParto.isValid() ? ultima->sinParto : ultima->conParto;
    if (!fin.isValid() || corte < fin)
        fin = corte;
    // Each recording within the lactation (to the day after its end).
    double total = 0, total305 = 0, litrosPrevios = 0;
    QDate fechaPrevia;
    bool primero = false, marca305 = false;
    const QDate d305 = inicio.addDays(305), tope = fin.addDays(1);
    static const std::vector<Control> ninguno;
    const auto controles = f.controles.constFind(id);
    const std::vector<Control>& ks = controles == f.controles.cend() ? ninguno : *controles;
    // The recordings are in date order: start at the lactation's first.
    const auto desde = std::lower_bound(ks.begin(), ks.end(), inicio,
                                        [](const Control& k, const QDate& d) { return k.fecha < d; });
    for (auto ik = desde; ik != ks.end(); ++ik) {
        const Control& k = *ik;
        if (k.fecha > tope)
            break;
        if (k.fecha > d305 && !marca305) {
            marca305 = true;
            if (fechaPrevia.isValid())
                total305 += (litrosPrevios + k.litros) / 2.0 * double(fechaPrevia.daysTo(d305));
        }
        if (!primero) {
            primero = true;
            total = k.litros;
        } else {
            total += (litrosPrevios + k.litros) / 2.0 * double(fechaPrevia.daysTo(k.fecha));
        }
        litrosPrevios = k.litros;
        fechaPrevia = k.fecha;
        if (!marca305)
            total305 = total;
    }
    return Recorrido{true, total, total305, inicio.daysTo(fin) + 1};
}

// Its four figures.
std::optional<Leche> figuras(const FuentesLeche& f, qint32 id, const QDate& corte)
{
    const std::optional<Recorrido> t = recorrer(f, id, corte);
    if (!t)
        return std::nullopt;
    Leche r;
    if (!t->conInicio)
        return r;
    r.total = QString::number(qint64(redondeo(t->total)));
    r.promedio = t->dias > 0 ? db::formatNumber(t->total / double(t->dias), u"0.00") : u"-"_s;
    r.total305 = QString::number(qint64(redondeo(t->total305)));
    r.dias = QString::number(t->dias);
    return r;
}

}  // namespace

LecheRebano::LecheRebano(db::Connection& c) : f(leerFuentes(c)) {}

LecheRebano::LecheRebano(db::Connection& c, PartosLactancia partos, QSet<qint32> conParto, const QString& claves,
                         const std::vector<ControlLeido>* leidos, const std::vector<SecadoListado>* secados,
                         const PasoLectura& pasoControles)
    : f(leerFuentes(c, std::move(partos), std::move(conParto), claves, leidos, secados, false, pasoControles))
{
}

namespace {

// A stored date as the user listings read it: "yyyy-mm-dd" digit by digit (a
// stray character reading -1), any other form through the data layer.
QDate diaDatos(const db::Statement& st, int col)
{
    if (st.isNull(col))
        return {};
    if (const auto d = st.diaIso(col))
        return *d;
    return st.value(col).toDate();
}

// One row of a weighings' read (IDAnimal, Fecha, Peso, rowid).
PesadaLeida pesadaDeFila(const db::Statement& st)
{
    PesadaLeida x;
    x.animal = st.int32(0);
    const QByteArrayView fecha = st.utf8(1);
    const char* const t = fecha.data() ? fecha.data() : "";
    const int n = int(fecha.size());
    x.fecha.assign(t, size_t(n));
    x.formaIso = n >= 10 && t[4] == '-' && t[7] == '-';
    // The text in hand read as db::diaIso reads it: a pass reads every
    // weighing.
    const std::optional<QDate> d = x.formaIso ? db::diaIso(t, n) : std::nullopt;
    x.dia = d ? *d : diaDatos(st, 1);
    x.pesoNulo = st.isNull(2);
    x.peso = st.real(2);
    x.fila = st.int64(3);
    return x;
}

}  // namespace

std::vector<PesadaLeida> LeerPesadasListadas(db::Connection& c, const QString& claves)
{
    std::vector<PesadaLeida> r;
    db::Statement st = c.prepare(u"SELECT IDAnimal, Fecha, Peso, rowid FROM Pesajes WHERE IDAnimal IN (SELECT id FROM %1) "
                                 "AND Fecha IS NOT NULL ORDER BY IDAnimal, Fecha, Peso, rowid"_s.arg(claves));
    while (st.next())
        r.push_back(pesadaDeFila(st));
    return r;
}

std::vector<PesadaLeida> LeerPesadasListadas(db::Connection& c, const QString& claves, const QString& otras,
                                             const QList<qint64>& idsOtras,
                                             std::vector<std::pair<qsizetype, PesadaLeida>>& deOtras)
{
    std::vector<PesadaLeida> r;
    deOtras.clear();
    // Both key tables hold whole numbers: the same match as either alone.
    db::Statement st = c.prepare(u"SELECT IDAnimal, Fecha, Peso, rowid FROM Pesajes WHERE IDAnimal IN "
                                 "(SELECT id FROM %1 UNION ALL SELECT id FROM %2) "
                                 "AND Fecha IS NOT NULL ORDER BY IDAnimal, Fecha, Peso, rowid"_s.arg(claves, otras));
    // The rows come by animal: the place of the next offspring moves on with
    // them, where a search per weighing cost more than the weighing.
    size_t j = 0;
    qint64 previo = std::numeric_limits<qint64>::min();
    while (st.next()) {
        const qint64 id = st.int64(0);
        if (id < previo)
            j = size_t(std::lower_bound(idsOtras.begin(), idsOtras.end(), id) - idsOtras.begin());
        else
            while (j < size_t(idsOtras.size()) && idsOtras[qsizetype(j)] < id)
                ++j;
        previo = id;
        if (j < size_t(idsOtras.size()) && idsOtras[qsizetype(j)] == id)
            deOtras.emplace_back(qsizetype(j), pesadaDeFila(st));
        else
            r.push_back(pesadaDeFila(st));
    }
    return r;
}

std::vector<ControlLeido> LeerControlesLeche(db::Connection& c, const QString& claves)
{
    std::vector<ControlLeido> r;
    db::Statement st = c.prepare(u"SELECT IDAnimal, Fecha, Litros, rowid FROM ControlLechero "
                                 "WHERE IDAnimal IN (SELECT id FROM %1) ORDER BY IDAnimal, Fecha"_s.arg(claves));
    while (st.next()) {
        ControlLeido x;
        x.animal = st.int32(0);
        x.litros = st.real(2);
        x.sinLitros = st.isNull(2);
        x.fila = st.int64(3);
        x.tipo = TipoDe(st, 1);  // before the text read converts it
        if (x.tipo == kTipoNulo) {
            x.nula = true;
        } else {
            const QByteArrayView fecha = st.utf8(1);
            const char* const t = fecha.data();
            const int n = int(fecha.size());
            // One reading by hand serves both forms; only another stored
            // form goes to the data layer's.
            const std::optional<QDate> d = db::diaIso(t, n);
            x.dia = d.value_or(QDate());
            x.diaDatos = d ? *d : diaDatos(st, 1);
            if (n != 10 || !x.dia.isValid())
                x.otra = QString::fromUtf8(t, n);
        }
        r.push_back(std::move(x));
    }
    return r;
}

const std::vector<QDate>& LecheRebano::Secados(qint32 animal) const
{
    static const std::vector<QDate> ninguno;
    const auto it = f.secados.constFind(animal);
    return it == f.secados.cend() ? ninguno : *it;
}

std::optional<Leche> LecheRebano::Figuras(qint32 animal, const QDate& corte) const { return figuras(f, animal, corte); }

std::optional<double> LecheRebano::Total(qint32 animal, const QDate& corte) const
{
    const std::optional<Recorrido> t = recorrer(f, animal, corte);
    if (!t || !t->conInicio)
        return std::nullopt;
    return double(qint64(redondeo(t->total)));
}

const std::vector<LecheRebano::Control>& LecheRebano::Controles(qint32 animal) const
{
    static const std::vector<Control> ninguno;
    const auto it = f.controles.constFind(animal);
    return it == f.controles.cend() ? ninguno : *it;
}

const std::vector<LecheRebano::Lactancia>& LecheRebano::Lactancias(qint32 animal) const
{
    static const std::vector<Lactancia> ninguna;
    const auto it = f.lactancias.constFind(animal);
    return it == f.lactancias.cend() ? ninguna : *it;
}

QHash<qint32, Leche> ProduccionesLecheras(db::Connection& c, const QDate& corte)
{
    const LecheRebano leche(c);
    QHash<qint32, Leche> r;
    for (auto it = leche.f.lactancias.cbegin(); it != leche.f.lactancias.cend(); ++it)
        if (const auto l = leche.Figuras(it.key(), corte))
            r.insert(it.key(), *l);
    return r;
}

}  // namespace basListados::columnas
