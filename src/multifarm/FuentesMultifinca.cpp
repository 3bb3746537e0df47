#include "multifarm/FuentesMultifinca.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "multifarm/MultifincaAciento.h"
#include "multifarm/PeriodosMultifinca.h"
#include "reports/ContadoresDias.h"
#include "reports/LecturaInforme.h"
#include "reports/SeleccionInformes.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <unordered_set>

using namespace Qt::StringLiterals;
using LecturaInforme::Fecha;

FuentesMultifinca::FuentesMultifinca() = default;
FuentesMultifinca::~FuentesMultifinca() = default;
FuentesMultifinca::FuentesMultifinca(FuentesMultifinca&&) noexcept = default;
FuentesMultifinca& FuentesMultifinca::operator=(FuentesMultifinca&&) noexcept = default;

namespace {

std::optional<double> numero(const db::Statement& st, int col)
{
    if (st.isNull(col))
        return std::nullopt;
    return st.real(col);
}

// Whether a day written as 'yyyy-mm-dd' lies before `desde` or after
// `hasta` (both in that form); any other form is left to be read.
bool fueraDe(const db::Statement& st, int col, const QByteArray& desde, const QByteArray& hasta)
{
    if (st.cellType(col) != db::CellType::Text)
        return false;
    const QByteArrayView dia = st.utf8(col);
    if (dia.size() < 10)
        return false;
    const char* t = dia.data();
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < '0' || t[i] > '9')
            return false;
    if (t[4] != '-' || t[7] != '-')
        return false;
    return std::memcmp(t, desde.constData(), 10) < 0 || std::memcmp(t, hasta.constData(), 10) > 0;
}

using Control = FuentesMultifinca::Control;
using Parto = FuentesMultifinca::Parto;
using Pesaje = FuentesMultifinca::Pesaje;
using Dron = FuentesMultifinca::Dron;

// One run's reads: the connection, what they fill, and the clock that times
// each read for the benchmark.
struct Lectura {
    const std::shared_ptr<db::Connection>& c;
    FuentesMultifinca& f;
    QElapsedTimer reloj;

    void medir(const QString& que)
    {
        f.segundos.emplace_back(que, double(reloj.nsecsElapsed()) / 1e9);
        reloj.restart();
    }
    const SeleccionInformes::MotorSeleccion& m() const { return *f.motor; }
};

// The included animals' births, earliest entries and dated calvings, from
// the selection's own reads.
void LeerEstancias(Lectura& l)
{
    FuentesMultifinca& f = l.f;
    const SeleccionInformes::MotorSeleccion& m = l.m();
    for (const SeleccionInformes::Estancia& e : m.estancias()) {
        if (!m.esIncluido(e.id))
            continue;
        if (e.nacimiento.isValid())
            f.nacimientos.emplace(e.id, e.nacimiento);
        if (e.entrada.isValid()) {
            auto [it, nuevo] = f.entradas.emplace(e.id, e.entrada);
            if (!nuevo && e.entrada < it->second)
                it->second = e.entrada;
        }
    }
    for (const auto& [id, lista] : m.partos()) {
        if (!m.esIncluido(id))
            continue;
        std::vector<QDate>& v = f.partos[id];
        std::vector<Parto>& n = f.partosNumerados[id];
        for (const SeleccionInformes::Parto& p : lista)
            if (p.fecha.isValid()) {
                v.push_back(p.fecha);
                n.push_back({p.numero, p.fecha});
            }
        std::sort(v.begin(), v.end());
        std::stable_sort(n.begin(), n.end(), [](const Parto& a, const Parto& b) { return a.fecha < b.fecha; });
    }
}

// The controls come from the covering index by animal and date, and the
// first controls from the partial index of EsPrimero. A day's controls are
// put in the order of their time and litres, and the animals enter the map
// in the order of their first stored control, as a scan of the table puts
// them: the families sum the animals in the map's order, so every animal
// with a control enters it, even with none of its rows kept. That order
// takes one pass over the index; the rows themselves are sought by animal
// over the days read.
class LecturaControles {
public:
    explicit LecturaControles(Lectura& l) : l(l), c(l.c), m(l.m()), hoy(l.f.hoy) {}

    void Leer()
    {
        leerPrimeros();
        desdeSecados();
        finTexto = fin.toString(Qt::ISODate).toLatin1();
        primerasFilas();
        if (porValor)
            animalesPorForma();
        listarLecturas();
        const qint64 n = leerFilas();
        if (porValor)
            completarPrimeros();
        l.f.filasLeidas.emplace_back(u"ControlLechero"_s, n);
        guardarEnOrden();
        l.medir(u"ControlLechero"_s);
    }

private:
    struct Primeros {
        std::vector<qint64> filas;  // rowids, ascending
        std::vector<QDate> fechas;  // ascending
        std::vector<std::pair<qint64, QDate>> dias;  // (rowid, day) as read
    };
    struct Animal {
        qint64 primera = 0;  // the first stored control's rowid
        std::vector<Control> v;
    };

    void leerPrimeros()
    {
        db::Statement st = c->prepare(u"SELECT rowid, EsPrimero, IDAnimal, Fecha FROM ControlLechero "
                                      u"WHERE EsPrimero <> 0 AND Fecha IS NOT NULL"_s);
        while (st.next())
            if (st.int32(1) != 0) {
                Primeros& p = primeros[st.int32(2)];
                p.filas.push_back(st.int64(0));
                p.fechas.push_back(Fecha(st, 3));
                p.dias.emplace_back(p.filas.back(), p.fechas.back());
            }
        for (auto& [id, p] : primeros) {
            std::sort(p.filas.begin(), p.filas.end());
            std::sort(p.fechas.begin(), p.fechas.end());
        }
    }

    // The families read a control only in the twelve months, or from the
    // first milking of a lactation a drying-off of the months ends (its
    // litres), or when it is a first milking (the spans in milk, whenever
    // they started). Each animal keeps its rows from the earliest such
    // start; the rest are passed over unparsed.
    void desdeSecados()
    {
        const FuentesMultifinca& f = l.f;
    for (const auto& [id, ss] : f.secados) {
        const auto p = primeros.find(id);
        if (p == primeros.end())
            continue;
        const std::vector<QDate>& fs = p->second.fechas;
        for (const QDate& s : ss) {
            if (periodos.NumeroDe(s) == 0)
                continue;
            const auto it = std::lower_bound(fs.begin(), fs.end(), s);
            if (it == fs.begin() || !std::prev(it)->isValid() || !(*std::prev(it) < inicio))
                continue;
            auto [d, nueva] = desde.emplace(id, *std::prev(it));
            if (!nueva && *std::prev(it) < d->second)
                d->second = *std::prev(it);
        }
    }
    const QByteArray finTexto = fin.toString(Qt::ISODate).toLatin1();
    }

    // Each animal's first stored control, from a pass over the covering
    // index that returns a row per animal. Only animal keys stored as
    // integers of the animals' range are then sought by value; any other key
    // takes the whole read, which takes it as an id.
    void primerasFilas()
    {
        db::Statement st = c->prepare(u"SELECT IDAnimal, min(rowid) FROM ControlLechero WHERE Fecha IS NOT NULL "
                                      u"GROUP BY IDAnimal"_s);
        while (porValor && st.next()) {
            const qint64 clave = st.int64(0);
            if (st.cellType(0) != db::CellType::Integer || clave != qint64(qint32(clave)))
                porValor = false;
            else if (m.esIncluido(qint32(clave)))
                porAnimal[qint32(clave)].primera = st.int64(1);
        }
        if (!porValor)
            porAnimal.clear();
    }

    // The animals with a day in a form that sorts outside the year-first
    // texts, from the date index: below '0-' (numbers, leading blanks) or
    // from the first non-ASCII character on (other blanks, blobs). Their
    // rows are read whole.
    void animalesPorForma()
    {
        std::unordered_set<qint32> otras;
        db::Statement st = c->prepare(
            u"SELECT IDAnimal FROM ControlLechero INDEXED BY ix_ControlLechero_Fecha WHERE Fecha < '0-' "
            u"UNION ALL SELECT IDAnimal FROM ControlLechero INDEXED BY ix_ControlLechero_Fecha WHERE Fecha >= ?1"_s);
        st.bindAll({QString(QChar(0x80))});
        while (st.next())
            otras.insert(st.int32(0));
        for (const auto& [id, a] : porAnimal)
            (otras.count(id) ? todas : enRango).push_back(id);
        std::sort(enRango.begin(), enRango.end());
        std::sort(todas.begin(), todas.end());
    }

    // The kept rows, sought by animal in the covering index: the days the
    // families may read, from the earliest start on, as a year-first text
    // with '-' or '/' (one range holds both), and every row of an animal
    // with a day in another form.
    void listarLecturas()
    {
        // The keys go into the text in lists of a few thousand, well within
        // a statement's length limit on any farm.
        const auto buscar = [&](const std::vector<qint32>& ids, const QString& dias, const QVariantList& valores) {
            constexpr size_t kPorLista = 5000;
            for (size_t i = 0; i < ids.size(); i += kPorLista) {
                QString lista;
                for (size_t k = i; k < std::min(ids.size(), i + kPorLista); ++k) {
                    if (k > i)
                        lista += u',';
                    lista += QString::number(ids[k]);
                }
                lecturas.emplace_back(u"SELECT IDAnimal, Fecha, Litros, rowid FROM ControlLechero "
                                      u"INDEXED BY ix_ControlLechero_IDAnimal_Fecha_Litros WHERE IDAnimal IN (%1) AND %2"_s
                                          .arg(lista, dias),
                                      valores);
            }
        };
        if (!porValor) {
            lecturas.emplace_back(u"SELECT IDAnimal, Fecha, Litros, rowid FROM ControlLechero WHERE Fecha IS NOT NULL "
                                  u"ORDER BY IDAnimal, Fecha, Litros"_s,
                                  QVariantList{});
        } else {
            QDate primerDia = inicio;
            for (const auto& [id, d] : desde)
                primerDia = std::min(primerDia, d);
            buscar(enRango, u"Fecha >= ?1 AND Fecha < ?2"_s,
                   {primerDia.toString(u"yyyy-MM-dd"_s), fin.addDays(1).toString(u"yyyy/MM/dd"_s)});
            buscar(todas, u"Fecha IS NOT NULL"_s, {});
        }
    }

    qint64 leerFilas()
    {
        qint64 n = 0;
        for (const auto& [texto, valores] : lecturas) {
            db::Statement st = c->prepare(texto);
            st.bindAll(valores);
            bool hay = false, incluido = false;
            qint32 actual = 0;
            Animal* animal = nullptr;
            const std::vector<qint64>* filasPrimeras = nullptr;
            QDate limite;
            QByteArray limiteTexto;
            while (st.next()) {
                ++n;
                const qint32 id = st.int32(0);
                if (!hay || id != actual) {
                    // The rows come by animal: one look-up per animal.
                    hay = true;
                    actual = id;
                    incluido = m.esIncluido(id);
                    if (!incluido)
                        continue;
                    auto [it, nuevo] = porAnimal.try_emplace(id);
                    animal = &it->second;
                    if (nuevo)
                        animal->primera = st.int64(3);
                    const auto p = primeros.find(id);
                    filasPrimeras = p == primeros.end() ? nullptr : &p->second.filas;
                    const auto d = desde.find(id);
                    const QDate nuevoLimite = d == desde.end() ? inicio : d->second;
                    if (nuevoLimite != limite) {
                        limite = nuevoLimite;
                        limiteTexto = limite.toString(Qt::ISODate).toLatin1();
                    }
                }
                if (!incluido)
                    continue;
                const qint64 fila = st.int64(3);
                const bool primero =
                    filasPrimeras && std::binary_search(filasPrimeras->begin(), filasPrimeras->end(), fila);
                if (!porValor)
                    animal->primera = std::min(animal->primera, fila);
                if (!primero && fueraDe(st, 1, limiteTexto, finTexto))
                    continue;
                const QDate fecha = Fecha(st, 1);
                if (primero || (fecha.isValid() && !(fecha < limite) && !(fecha > fin)))
                    animal->v.push_back({fecha, numero(st, 2), primero, fila, LecturaInforme::SegundosDelDia(st, 1)});
            }
        }
        return n;
    }

    // A first milking outside the days read counts by its day alone: no
    // family reads litres outside them.
    void completarPrimeros()
    {
        for (auto& [id, a] : porAnimal) {
            const auto p = primeros.find(id);
            if (p == primeros.end())
                continue;
            std::vector<qint64> leidas;
            for (const Control& k : a.v)
                leidas.push_back(k.fila);
            std::sort(leidas.begin(), leidas.end());
            for (const auto& [fila, dia] : p->second.dias)
                if (!std::binary_search(leidas.begin(), leidas.end(), fila))
                    a.v.push_back({dia, std::nullopt, true, fila});
        }
    }

    void guardarEnOrden()
    {
        FuentesMultifinca& f = l.f;
        std::vector<std::pair<qint64, qint32>> orden;  // (first rowid, animal)
        orden.reserve(porAnimal.size());
        for (auto& [id, a] : porAnimal) {
            // As a read of one lactation by its date gives them through the
            // index by animal, date and litres: a day's controls by their
            // time, those of one moment by their litres (empty first), then
            // as stored.
            std::sort(a.v.begin(), a.v.end(), [](const Control& x, const Control& y) {
                const auto clave = [](const Control& k) {
                    return std::make_tuple(k.fecha, k.segundos, k.litros.has_value(), k.litros.value_or(0.0), k.fila);
                };
                return clave(x) < clave(y);
            });
            orden.emplace_back(a.primera, id);
        }
        std::sort(orden.begin(), orden.end());
        for (const auto& [primera, id] : orden)
            f.controles.emplace(id, std::move(porAnimal[id].v));
    }

    Lectura& l;
    const std::shared_ptr<db::Connection>& c;
    const SeleccionInformes::MotorSeleccion& m;
    const QDate hoy;
    const PeriodosMultifinca periodos{hoy};
    const QDate inicio = periodos.Inicio(), fin = periodos.FechaFinal();
    std::unordered_map<qint32, Primeros> primeros;
    std::unordered_map<qint32, QDate> desde;
    QByteArray finTexto;
    std::unordered_map<qint32, Animal> porAnimal;
    bool porValor = true;
    std::vector<qint32> enRango, todas;  // sought over the days, read whole
    std::vector<std::pair<QString, QVariantList>> lecturas;
};

// vw_destete and vw_pesajes without their look-up of the animal per row: the
// animals they keep (no straws) read once, the weanings and weighings in the
// views' order, that of each covering index by animal and date.
void LeerDestetesYPesajes(Lectura& l)
{
    FuentesMultifinca& f = l.f;
    const std::shared_ptr<db::Connection>& c = l.c;
    const SeleccionInformes::MotorSeleccion& m = l.m();
    const QDate& hoy = f.hoy;
    const auto medir = [&](const QString& que) { l.medir(que); };
    struct Animal {
        QDate nacimiento;
        int sexo;
    };
    // The selection's read of Animales gives them: no second read.
    std::unordered_map<qint64, Animal> animales;
    animales.reserve(m.estancias().size());  // only looked up: its buckets are of no order
    m.RecorrerAnimalesDeVista([&](qint64 clave, qint32 id, int sexo, const QDate& nacimiento) {
        if (m.esIncluido(id))
            animales.emplace(clave, Animal{nacimiento, sexo});
    });
    // The views' join takes a row whose animal equals a key as a
    // number: an integer, or a real of an integer's value.
    const auto animalDe = [&](const db::Statement& st) -> const Animal* {
        qint64 clave = 0;
        const db::CellType tipo = st.cellType(0);
        if (tipo == db::CellType::Integer) {
            clave = st.int64(0);
        } else if (tipo == db::CellType::Real) {
            const double d = st.real(0);
            if (!(d >= -9.2e18 && d <= 9.2e18) || double(qint64(d)) != d)
                return nullptr;
            clave = qint64(d);
        } else {
            return nullptr;
        }
        const auto it = animales.find(clave);
        return it == animales.end() ? nullptr : &it->second;
    };
    const auto unidas = [&](const QString& vista, const QString& sql, const QVariantList& valores, auto&& fila) {
        db::Statement st = c->prepare(sql);
        st.bindAll(valores);
        qint64 n = 0;
        while (st.next())
            if (const Animal* a = animalDe(st)) {
                ++n;
                fila(st.int32(0), st, *a);
            }
        f.filasLeidas.emplace_back(vista, n);
        medir(vista);
    };
    // The weaning ages and weights take the twelve months' weanings; the
    // weights by age their weighings, the weaning weights those up to 8
    // days either side of a weaning: the date indexes give just those.
    // A day is read from a year-first text with '-' or '/', after any
    // leading blank; the values that sort below '0-' (numbers, blanks)
    // are still read, as only such forms can hold a day read otherwise.
    const PeriodosMultifinca periodos(hoy);
    const QString dias = u"(Fecha < '0-' OR Fecha >= ?1 AND Fecha < ?2 OR Fecha >= ?3 AND Fecha < ?4)"_s;
    const auto limites = [](const QDate& desde, const QDate& hasta) {
        const QString guion = u"yyyy-MM-dd"_s, barra = u"yyyy/MM/dd"_s;
        return QVariantList{desde.toString(guion), hasta.toString(guion), desde.toString(barra),
                            hasta.toString(barra)};
    };
    unidas(u"vw_destete"_s,
           u"SELECT IDAnimal, Fecha FROM Destetes WHERE %1 ORDER BY IDAnimal, Fecha, rowid"_s.arg(dias),
           limites(periodos.Inicio(), periodos.FechaFinal().addDays(1)), [&](qint32 id, const db::Statement& st, const Animal& a) {
               f.destetes.push_back({id, Fecha(st, 1), a.nacimiento, a.sexo});
           });
    // The weighings of the three ranges from the covering date index
    // (the engine reads a row in two ranges once), sorted as the scan of
    // the animal index gave them, which read every weighing of the farm.
    // Keys of the plain kinds are put in that order in memory, without
    // the engine's sort of the whole read.
    const QVariantList limitesPesajes = limites(periodos.Inicio().addDays(-8), periodos.FechaFinal().addDays(9));
    const auto pesaje = [&](qint32 id, const QDate& dia, const std::optional<double>& peso, const Animal& a) {
        Pesaje p{id, dia, a.nacimiento, peso, a.sexo};
        if (p.peso)
            f.pesos[id].emplace_back(p.fecha, *p.peso);
        f.pesajes.push_back(std::move(p));
    };
    if (const auto enOrden = LecturaInforme::PesajesEnOrden(
            *c, u"INDEXED BY ix_Pesajes_Fecha WHERE %1"_s.arg(dias), limitesPesajes)) {
        qint64 n = 0;
        for (const LecturaInforme::PesajeLeido& x : *enOrden) {
            const auto it = animales.find(x.animal);
            if (it == animales.end())
                continue;
            ++n;
            pesaje(qint32(x.animal), x.dia, x.peso, it->second);
        }
        f.filasLeidas.emplace_back(u"vw_pesajes"_s, n);
        medir(u"vw_pesajes"_s);
    } else {
        unidas(u"vw_pesajes"_s,
               u"SELECT IDAnimal, Fecha, Peso FROM Pesajes INDEXED BY ix_Pesajes_Fecha WHERE %1 "
               u"ORDER BY IDAnimal, Fecha, Peso, rowid"_s.arg(dias),
               limitesPesajes, [&](qint32 id, const db::Statement& st, const Animal& a) {
                   pesaje(id, Fecha(st, 1), numero(st, 2), a);
               });
    }
}

// The groups of vw_Palpaciones (one row per animal and conception day) in
// the view's order, sorted and made unique here: the view reads every check
// through the animal and date index and sorts them through a temporary
// tree. Its grouping compares the animal as stored: numbers by value,
// before texts by their bytes.
void LeerConcepciones(Lectura& l)
{
    FuentesMultifinca& f = l.f;
    const std::shared_ptr<db::Connection>& c = l.c;
    const SeleccionInformes::MotorSeleccion& m = l.m();
    struct Fila {
        int clase;          // -1 null, 0 number, 1 text, 2 blob
        double numero;
        std::string bytes;  // of a text or blob animal
        std::string dia;    // the conception day's text
        qint32 id;
        QDate fecha;
    };
    std::vector<Fila> filas;
    db::Statement st = c->prepare(u"SELECT IDAnimal, date(Fecha, '-' || DiasGestacion || ' days') FROM Palpaciones "
                                  u"WHERE DiasGestacion > 0 AND Fecha IS NOT NULL"_s);
    while (st.next()) {
        const db::CellType tipo = st.cellType(0);
        if (st.isNull(1))
            continue;
        const qint32 id = st.int32(0);
        if (!m.esIncluido(id))
            continue;
        Fila x{0, 0, {}, {}, id, Fecha(st, 1)};
        if (tipo == db::CellType::Null) {
            x.clase = -1;
        } else if (tipo == db::CellType::Integer || tipo == db::CellType::Real) {
            x.numero = st.real(0);
        } else {
            x.clase = tipo == db::CellType::Text ? 1 : 2;
            const QByteArrayView b = tipo == db::CellType::Text ? st.utf8(0) : st.blob(0);
            x.bytes.assign(b.data(), size_t(b.size()));
        }
        const QByteArrayView dia = st.utf8(1);
        x.dia.assign(dia.data(), size_t(dia.size()));
        filas.push_back(std::move(x));
    }
    const auto clave = [](const Fila& x) { return std::tie(x.clase, x.numero, x.bytes, x.dia); };
    std::sort(filas.begin(), filas.end(), [&](const Fila& x, const Fila& y) { return clave(x) < clave(y); });
    filas.erase(std::unique(filas.begin(), filas.end(),
                            [&](const Fila& x, const Fila& y) { return clave(x) == clave(y); }),
                filas.end());
    for (const Fila& x : filas) {
        f.concepciones[x.id].push_back(x.fecha);
        f.filasConcepcion.emplace_back(x.id, x.fecha);
    }
    f.filasLeidas.emplace_back(u"vw_Palpaciones"_s, qint64(filas.size()));
    l.medir(u"vw_Palpaciones"_s);
}

// Each animal's rows by day, in the order read within a day: sorted here
// rather than by the statements, which would sort every row.
void OrdenarPorDia(Lectura& l)
{
    FuentesMultifinca& f = l.f;
    auto porDia = [](auto& mapa, auto fecha) {
        for (auto& [id, v] : mapa)
            std::stable_sort(v.begin(), v.end(), [&](const auto& a, const auto& b) { return fecha(a) < fecha(b); });
    };
    const auto dia = [](const QDate& d) { return d; };
    porDia(f.secados, dia);
    porDia(f.servicios, dia);
    porDia(f.celos, dia);
    porDia(f.concepciones, dia);
    porDia(f.pesos, [](const std::pair<QDate, double>& x) { return x.first; });
    l.medir(u"orden por día"_s);
}

void LeerMaximaCategoria5(Lectura& l)
{
    db::Statement st = l.c->prepare(u"SELECT Maxima FROM Categorias WHERE IDCategoria = 5"_s);
    if (st.next())
        l.f.maximaCategoria5 = st.isNull(0) ? QString() : MultifincaAciento::Texto(st.value(0));
}

// The pastures count every row of the farm, whatever the selection; the
// notices' addresses too.
void LeerDeLaFinca(Lectura& l)
{
    FuentesMultifinca& f = l.f;
    const std::shared_ptr<db::Connection>& c = l.c;
    const auto medir = [&](const QString& que) { l.medir(que); };
    auto todas = [&](const QString& tabla, const QString& sql, auto&& fila) {
        db::Statement st = c->prepare(sql);
        qint64 n = 0;
        while (st.next()) {
            ++n;
            fila(st);
        }
        f.filasLeidas.emplace_back(tabla, n);
        medir(tabla);
    };
    todas(u"HistoricoDron"_s,
          u"SELECT Fecha, Energia, Proteina, FDN, FDA, Potasio, Fosforo, Magnesio, Calcio, Cobre, Hierro, Zinc, "
          "Manganeso, Boro, Azufre FROM HistoricoDron WHERE Fecha IS NOT NULL"_s,
          [&](const db::Statement& st) {
              Dron d{Fecha(st, 0), {}};
              for (int k = 0; k < 14; ++k)
                  d.v[size_t(k)] = numero(st, k + 1);
              f.drones.push_back(d);
          });
    todas(u"Aforos"_s, u"SELECT Fecha, Aforo FROM Aforos WHERE Fecha IS NOT NULL"_s,
          [&](const db::Statement& st) { f.aforos.emplace_back(Fecha(st, 0), numero(st, 1)); });
    todas(u"Carbono"_s, u"SELECT Fecha, Carbono FROM Carbono WHERE Fecha IS NOT NULL"_s,
          [&](const db::Statement& st) { f.carbonos.emplace_back(Fecha(st, 0), numero(st, 1)); });
    auto texto = [](const db::Statement& st, int col) {
        const char* t = st.utf8(col).data();
        return t ? QString::fromUtf8(t) : QString();
    };
    todas(u"DatosCelular"_s, u"SELECT Control, Valor FROM DatosCelular ORDER BY rowid"_s,
          [&](const db::Statement& st) { f.celulares.emplace_back(texto(st, 0), texto(st, 1)); });
    todas(u"DatosEmail"_s, u"SELECT Control, Valor FROM DatosEmail ORDER BY rowid"_s,
          [&](const db::Statement& st) { f.correos.emplace_back(texto(st, 0), texto(st, 1)); });
}

}  // namespace

FuentesMultifinca FuentesMultifinca::Leer(const std::shared_ptr<db::Connection>& c, const ParametrosInforme& estado,
                                          const QDate& hoy)
{
    FuentesMultifinca f;
    f.estado = estado;
    f.hoy = hoy;
    Lectura l{c, f, {}};
    l.reloj.start();
    const auto medir = [&](const QString& que) { l.medir(que); };
    ContadoresDias::CargarEdadesCategorias(*c, f.estado);
    f.motor = std::make_unique<SeleccionInformes::MotorSeleccion>(c, f.estado);
    const SeleccionInformes::MotorSeleccion& m = *f.motor;
    f.filasLeidas = m.filasLeidas();
    medir(u"selección"_s);
    LeerEstancias(l);
    f.horasPartos = LecturaInforme::HorasDePartos(*c);

    auto leer = [&](const QString& tabla, const QString& sql, auto&& fila) {
        db::Statement st = c->prepare(sql);
        qint64 n = 0;
        while (st.next()) {
            ++n;
            const qint32 id = st.int32(0);
            if (m.esIncluido(id))
                fila(id, st);
        }
        f.filasLeidas.emplace_back(tabla, n);
        medir(tabla);
    };
    leer(u"Secado"_s, u"SELECT IDAnimal, Fecha FROM Secado WHERE Fecha IS NOT NULL"_s,
         [&](qint32 id, const db::Statement& st) { f.secados[id].push_back(Fecha(st, 1)); });
    LecturaControles(l).Leer();
    leer(u"vw_ControlLechero"_s, u"SELECT IDAnimal, FechaSalida FROM vw_ControlLechero WHERE FechaSalida IS NOT NULL"_s,
         [&](qint32 id, const db::Statement& st) { f.salidas[id] = Fecha(st, 1); });
    LeerDestetesYPesajes(l);
    leer(u"CaloresServicios"_s,
         u"SELECT IDAnimal, Fecha, EsServicio FROM CaloresServicios WHERE Fecha IS NOT NULL"_s,
         [&](qint32 id, const db::Statement& st) {
             const QDate d = Fecha(st, 1);
             f.celos[id].push_back(d);
             if (LecturaInforme::SiNo(st, 2) == 1)
                 f.servicios[id].push_back(d);
         });
    LeerConcepciones(l);
    OrdenarPorDia(l);
    LeerMaximaCategoria5(l);
    LeerDeLaFinca(l);
    return f;
}
