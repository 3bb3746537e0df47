#include "userlistings/calculo/DatosPaso.h"

#include "core/CParametrosVarios.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Values.h"
#include "listings/columns/EventosListados.h"
#include "listings/columns/ProduccionAnimal.h"
#include "listings/columns/TipoGuardado.h"
#include "records/RegistroComun.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace personalizado::calculo {

// The weight look-ups of the weighing record, each as one statement over the
// listed animals: the same conditions as the per-animal reads, one seek per
// animal inside it.

namespace {

std::optional<qint64> entero(db::Connection& c, std::optional<double> (*ajuste)(db::Connection&))
{
    const std::optional<double> d = ajuste(c);
    return d ? std::optional(registro::RedondearPar(*d)) : std::nullopt;
}

// A day as the engine's date() writes it, for comparing with stored texts.
std::string iso(const QDate& d)
{
    int anio = 0, mes = 0, dia = 0;
    d.getDate(&anio, &mes, &dia);
    char b[16];
    if (anio < 0 || anio > 9999) {
        std::snprintf(b, sizeof b, "%04d-%02d-%02d", anio, mes, dia);
        return b;
    }
    // By hand: a pass writes several per animal.
    const int cifras[8] = {anio / 1000, anio / 100 % 10, anio / 10 % 10, anio % 10, mes / 10, mes % 10, dia / 10, dia % 10};
    const int donde[8] = {0, 1, 2, 3, 5, 6, 8, 9};
    b[4] = b[7] = '-';
    for (int i = 0; i < 8; ++i)
        b[donde[i]] = char('0' + cifras[i]);
    return std::string(b, 10);
}

// The distance the statements ordered by: whole days; a stored text the
// engine reads as no date gives Null, which sorts first.
qint64 distancia(const QDate& dia, const QDate& objetivo) { return dia.isValid() ? std::abs(dia.daysTo(objetivo)) : -1; }

}  // namespace

// The listed animals' dated weighings in the covering index's order (date
// text, weight, entry), and their birth day and sex: one read each, shared
// by the weight columns of a pass.
struct PesajesLeidos {
    struct Pesada {
        std::string fecha;
        QDate dia;
        double peso = 0;
        bool pesoNulo = false;
        qint64 fila = 0;
    };
    struct Animal {
        bool existe = false, conNacimiento = false, sexoNulo = true;
        qint64 sexo = 0;
        QDate nacimiento;
        std::vector<Pesada> pesadas;
    };
    std::vector<std::pair<qint32, Animal>> animales;  // in key order
};

std::shared_ptr<PesajesLeidos> LeerPesajes(db::Connection& c, const QString& claves,
                                           const std::vector<basListados::PesadaLeida>* leidas,
                                           const FichasListadas* fichas)
{
    auto r = std::make_shared<PesajesLeidos>();
    QHash<qint32, size_t> donde;
    {
        FichasListadas propias;
        if (!fichas)
            fichas = &(propias = LeerFichas(c, claves));
        donde.reserve(qsizetype(fichas->size()));
        r->animales.reserve(fichas->size());
        for (const auto& [id, f] : *fichas) {
            PesajesLeidos::Animal a;
            a.existe = f.existe;
            a.conNacimiento = f.conNacimiento;
            a.nacimiento = f.nacimiento;
            a.sexoNulo = f.sexoNulo;
            a.sexo = f.sexo;
            donde.insert(id, r->animales.size());
            r->animales.emplace_back(id, std::move(a));
        }
    }
    std::vector<basListados::PesadaLeida> propias;
    if (!leidas)
        leidas = &(propias = basListados::LeerPesadasListadas(c, claves));
    qint32 anterior = 0;
    std::vector<PesajesLeidos::Pesada>* v = nullptr;
    for (const basListados::PesadaLeida& x : *leidas) {
        if (!v || x.animal != anterior) {
            const auto it = donde.constFind(x.animal);
            if (it == donde.cend())
                continue;
            v = &r->animales[*it].second.pesadas;
            anterior = x.animal;
        }
        v->push_back({x.fecha, x.dia, x.peso, x.pesoNulo, x.fila});
    }
    return r;
}

namespace {

using Pesadas = std::vector<PesajesLeidos::Pesada>;

// The first weighing (in index order) dated in [desde, hasta) and before
// `tope` when given, nearest `objetivo` when given: the statements' LIMIT 1
// over that order keeps the first of equal distances.
const PesajesLeidos::Pesada* buscar(const Pesadas& v, const std::string& desde, const std::string& hasta,
                                    const std::string* tope, const QDate* objetivo)
{
    const PesajesLeidos::Pesada* mejor = nullptr;
    qint64 d = 0;
    for (const auto& p : v) {
        if (p.fecha < desde || p.fecha >= hasta || (tope && p.fecha >= *tope))
            continue;
        if (!objetivo)
            return &p;
        const qint64 x = distancia(p.dia, *objetivo);
        if (!mejor || x < d) {
            mejor = &p;
            d = x;
        }
    }
    return mejor;
}

// The latest seasonal service of each listed animal before the date, as
// date(MAX(Fecha)) gives it, from the shared read of the services; nullopt
// when a service's date is stored in another form than a plain valid day
// (the engine's own ordering and date() then decide).
std::optional<QHash<qint32, QDate>> serviciosEstacionales(basListados::EventosListados& eventos, const QDate& fecha)
{
    const QString tope = db::dateText(fecha);
    if (tope.size() != 10)
        return std::nullopt;
    QHash<qint32, QDate> r;
    const basListados::CeloListado* mayor = nullptr;
    auto anotar = [&] {
        if (mayor)
            r.insert(mayor->animal, mayor->fecha.dia);
        mayor = nullptr;
    };
    for (const basListados::CeloListado& x : eventos.Celos()) {
        if (mayor && x.animal != mayor->animal)
            anotar();
        if (!x.servicioSql || !x.estacionalSql || x.fecha.nula())
            continue;
        if (x.fecha.tipo != basListados::kTipoTexto || x.fecha.texto.size() != 10 || !x.fecha.dia.isValid())
            return std::nullopt;
        if (x.fecha.texto < tope && (!mayor || x.fecha.texto > mayor->fecha.texto))
            mayor = &x;
    }
    anotar();
    return r;
}

QHash<qint32, double> entore(db::Connection& c, const QDate& fecha, const QString& claves, const PesajesLeidos& leidos,
                             basListados::EventosListados* eventos)
{
    QHash<qint32, double> r;
    const auto margen = entero(c, &CParametrosVarios::MargenPesoAjustado);
    if (!margen)
        return r;
    // The latest seasonal service before the date, then the weighing
    // nearest its day within the margin.
    std::optional<QHash<qint32, QDate>> compartidos;
    if (eventos)
        compartidos = serviciosEstacionales(*eventos, fecha);
    QHash<qint32, QDate> servicios;
    if (compartidos) {
        servicios = std::move(*compartidos);
    } else {
        db::Statement st = c.prepare(
            u"SELECT IDAnimal, date(MAX(Fecha)) FROM CaloresServicios WHERE IDAnimal IN (SELECT id FROM %1) "
            "AND EsServicio <> 0 AND EsEstacional <> 0 AND Fecha < ?1 GROUP BY IDAnimal"_s.arg(claves));
        st.bindAll({fecha});
        while (st.next())
            if (const QDate d = DiaDe(st, 1); d.isValid())
                servicios.insert(qint32(st.int64(0)), d);
    }
    for (const auto& [id, a] : leidos.animales) {
        const auto s = servicios.constFind(id);
        const PesajesLeidos::Pesada* p =
            s == servicios.cend() ? nullptr
                                  : buscar(a.pesadas, iso(s->addDays(-*margen)), iso(s->addDays(*margen + 1)), nullptr, &*s);
        r.insert(id, p ? p->peso : 0);
    }
    return r;
}

QHash<qint32, double> crias(db::Connection& c, const char* columna, const QDate& fecha, const QString& claves)
{
    // Each offspring's weighing on its birth (weaning) day, under its sire
    // and under its dam.
    QHash<qint32, double> r;
    const QString parte = u"SELECT a.%1 AS padre, p.Peso AS peso FROM Pesajes p JOIN Animales a ON a.IDAnimal = p.IDAnimal "
                          "WHERE a.%1 IN (SELECT id FROM %2) AND date(p.Fecha) = date(a.%3) AND p.Fecha < ?1"_s;
    const QString col = QString::fromLatin1(columna);
    db::Statement st = c.prepare(u"SELECT padre, AVG(peso) FROM (%1 UNION ALL %2) GROUP BY padre"_s.arg(
        parte.arg(u"IDPadre"_s, claves, col), parte.arg(u"IDMadre"_s, claves, col)));
    st.bindAll({fecha});
    while (st.next())
        if (!st.isNull(1))
            r.insert(qint32(st.int64(0)), registro::FormatoDecimales(st.real(1), 2).toDouble());
    return r;
}

QHash<qint32, double> ganancias(db::Connection& c, int cual, const QDate& fecha, const QString& claves)
{
    // The birth weighing, the weaning one up to the date and the last up to it.
    QHash<qint32, double> r;
    db::Statement st = c.prepare(
        u"SELECT k.id, n.rowid, n.Peso, d.rowid, d.Peso, u.rowid, u.Peso FROM %1 k JOIN Animales a ON a.IDAnimal = k.id "
        "LEFT JOIN Pesajes n ON n.rowid = (SELECT p.rowid FROM Pesajes p WHERE p.IDAnimal = k.id "
        "AND date(p.Fecha) = date(a.Nacimiento) LIMIT 1) "
        "LEFT JOIN Pesajes d ON d.rowid = (SELECT p.rowid FROM Pesajes p WHERE p.IDAnimal = k.id "
        "AND date(p.Fecha) = date(a.FechaDestete) AND p.Fecha < ?1 LIMIT 1) "
        "LEFT JOIN Pesajes u ON u.rowid = (SELECT p.rowid FROM Pesajes p WHERE p.IDAnimal = k.id "
        "AND p.Fecha IS NOT NULL AND p.Fecha < ?1 ORDER BY p.Fecha DESC, p.rowid DESC LIMIT 1)"_s.arg(claves));
    st.bindAll({fecha.addDays(1)});
    while (st.next()) {
        const int inicio = cual == 3 ? 3 : 1;  // weaning, else birth
        const int fin = cual == 4 ? 3 : 5;     // weaning, else the last
        if (!st.isNull(inicio) && !st.isNull(fin))
            r.insert(qint32(st.int64(0)), st.real(fin + 1) - st.real(inicio + 1));
    }
    return r;
}

QHash<qint32, double> ajustados(db::Connection& c, qint64 edad, const QDate& fecha, const PesajesLeidos& leidos)
{
    QHash<qint32, double> r;
    const auto margen = entero(c, &CParametrosVarios::MargenPesoAjustado);
    if (!margen)
        return r;
    const auto machos = entero(c, &CParametrosVarios::PesoNacimientoMachos);
    const auto hembras = entero(c, &CParametrosVarios::PesoNacimientoHembras);
    // The weighing nearest the target age within the margin, up to the date;
    // the birth weight from the birth day's weighing, else the default.
    const std::string tope = iso(fecha.addDays(1));
    for (const auto& [id, a] : leidos.animales) {
        if (!a.existe || !a.conNacimiento || !a.nacimiento.isValid())
            continue;
        const QDate& nacimiento = a.nacimiento;
        const QDate objetivo = nacimiento.addDays(edad);
        const PesajesLeidos::Pesada* x = buscar(a.pesadas, iso(nacimiento.addDays(edad - *margen)),
                                                iso(nacimiento.addDays(edad + *margen + 1)), &tope, &objetivo);
        if (!x || !x->dia.isValid())
            continue;
        const PesajesLeidos::Pesada* primero =
            buscar(a.pesadas, iso(nacimiento), iso(nacimiento.addDays(1)), nullptr, nullptr);
        double b = 0;
        if (primero && !primero->pesoNulo) {
            b = primero->peso;
        } else {
            const bool macho = !a.sexoNulo && a.sexo == 0;
            const auto defecto = macho ? machos : hembras;
            if (!defecto)
                continue;  // no birth weight to start from
            b = double(*defecto);
        }
        const qint64 transcurridos = nacimiento.daysTo(x->dia);
        if (transcurridos <= 0)
            continue;  // a weighing on the birth day says nothing about growth
        r.insert(id, registro::FormatoDecimales((x->peso - b) / double(transcurridos) * double(edad) + b, 2).toDouble());
    }
    return r;
}

}  // namespace

QHash<qint32, double> PesosEnFecha(db::Connection& c, int cual, const QDate& fecha, const QString& claves,
                                   const PesajesLeidos* leidos, basListados::EventosListados* eventos)
{
    static const qint64 kEdades[] = {730, 490, 240, 120};
    std::shared_ptr<PesajesLeidos> propios;
    auto pesajes = [&]() -> const PesajesLeidos& {
        if (leidos)
            return *leidos;
        propios = LeerPesajes(c, claves);
        return *propios;
    };
    switch (cual) {
    case 0:
        return entore(c, fecha, claves, pesajes(), eventos);
    case 1:
        return crias(c, "Nacimiento", fecha, claves);
    case 2:
        return crias(c, "FechaDestete", fecha, claves);
    case 3: case 4: case 5:
        return ganancias(c, cual, fecha, claves);
    default:
        return ajustados(c, kEdades[cual - 6], fecha, pesajes());
    }
}

QHash<qint32, QString> GananciasAcumuladas(db::Connection& c, const QString& claves, const PesajesLeidos* leidos)
{
    // The last weighing's gain since birth: from the first weighing's weight
    // when it came within the first days, else from the sex's default
    // birth weight (a Null sex a female's).
    QHash<qint32, QString> r;
    const auto diasPrimerPeso = entero(c, &CParametrosVarios::DiasPrimerPeso);
    const auto machos = entero(c, &CParametrosVarios::PDefectoMachos);
    const auto hembras = entero(c, &CParametrosVarios::PDefectoHembras);
    std::shared_ptr<PesajesLeidos> propios;
    if (!leidos) {
        propios = LeerPesajes(c, claves);
        leidos = propios.get();
    }
    for (const auto& [id, a] : leidos->animales) {
        if (!a.existe || a.pesadas.empty())
            continue;
        // The latest by date, of one date the last entered; the earliest
        // date, and the first weighing of its day.
        const PesajesLeidos::Pesada* ultima = &a.pesadas.back();
        for (auto it = a.pesadas.rbegin(); it != a.pesadas.rend() && it->fecha == a.pesadas.back().fecha; ++it)
            if (it->fila > ultima->fila)
                ultima = &*it;
        const PesajesLeidos::Pesada& minima = a.pesadas.front();
        const QDate l = ultima->dia, n = a.nacimiento, f = minima.dia;
        if (!l.isValid() || !n.isValid() || l == n || !f.isValid())
            continue;
        const PesajesLeidos::Pesada* primera = buscar(a.pesadas, iso(f), iso(f.addDays(1)), nullptr, nullptr);
        const double w = ultima->peso;
        // Without the setting the figure has no birth weight to start from: "-".
        if (!diasPrimerPeso)
            continue;
        double cifra = 0;
        if (n.daysTo(f) < *diasPrimerPeso) {
            const qint64 d = f.daysTo(l);
            if (d <= 0)
                continue;  // the only weighing lies within the first days
            cifra = (w - (primera ? primera->peso : 0)) / double(d);
        } else {
            const bool macho = !a.sexoNulo && a.sexo == 0;
            const auto defecto = macho ? machos : hembras;
            const qint64 d = n.daysTo(l);
            if (!defecto || d <= 0)
                continue;
            cifra = (w - double(*defecto)) / double(d);
        }
        if (std::isfinite(cifra))
            r.insert(id, registro::FormatoDecimales(cifra, 3));
    }
    return r;
}

std::optional<QString> DatosPaso::celdaPesos(int codigo, qint32 id)
{
    if (codigo == 10) {
        if (!gananciasAcumuladas) {
            Carga carga(*this);
            if (!pesajes)
                pesajes = LeerPesajes(c, claves(), comunes.PesadasListadas(), &fichas());
            gananciasAcumuladas.emplace(GananciasAcumuladas(c, claves(), pesajes.get()));
        }
        return gananciasAcumuladas->value(id, kGuion);
    }
    auto& mapa = pesos[size_t(codigo)];
    if (!mapa) {
        Carga carga(*this);
        if (!pesajes && (codigo == 0 || codigo >= 6))
            pesajes = LeerPesajes(c, claves(), comunes.PesadasListadas(), &fichas());
        mapa.emplace(PesosEnFecha(c, codigo, periodo.proyeccion, claves(), pesajes.get(), comunes.EventosDeListados()));
    }
    const double v = mapa->value(id);
    if (v == 0)
        return kGuion;
    // Weights repeat across a flock: each distinct one written once.
    return textosPeso.texto(v, [](double x) { return db::formatNumber(x, u"General Number"); });
}

}  // namespace personalizado::calculo
