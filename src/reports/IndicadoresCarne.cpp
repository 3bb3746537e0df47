#include "reports/IndicadoresCarne.h"

#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "reports/AvisoInforme.h"
#include "reports/FormatoInforme.h"
#include "reports/LecturaInforme.h"
#include "reports/Medianas.h"
#include "reports/SeleccionInformes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

using namespace Qt::StringLiterals;
using SeleccionInformes::Estancia;
using SeleccionInformes::Intervalo;

namespace IndicadoresCarne {

std::optional<int> Cubeta(qint64 dias)
{
    if (dias < 15)
        return 0;
    for (int k = 1; k < kCubetas; ++k) {
        const qint64 mes = k <= 12 ? k : 2 * (k - 6);
        if (dias >= 30 * mes - 15 && dias < 30 * mes + 15)
            return k;
    }
    return std::nullopt;
}

std::optional<int> EdadMeses(const QDate& nacimiento, const QDate& fecha)
{
    if (!nacimiento.isValid() || !fecha.isValid())
        return std::nullopt;
    return 12 * (fecha.year() - nacimiento.year()) + (fecha.month() - nacimiento.month());
}

int Clase(const Animal& a, bool adulta, const QDate& referencia, const ParametrosInforme& l)
{
    if (a.sexo < 0)
        return 0;
    const std::optional<int> edad = EdadMeses(a.nacimiento, referencia);
    auto menor = [&](int limite) { return edad && *edad < limite; };
    if (a.sexo == 1) {
        if (adulta)
            return 9;
        if (!a.destetado && menor(l.EdadLactanteHembra))
            return 1;
        if (menor(l.EdadCrecimientoIHembra))
            return 3;
        if (menor(l.EdadCrecimientoIIHembra))
            return 5;
        return 7;
    }
    if (!a.destetado && menor(l.EdadLactanteMacho))
        return 2;
    if (menor(l.EdadCrecimientoIMacho))
        return 4;
    if (menor(l.EdadCrecimientoIIMacho))
        return 6;
    return a.rep == 0 ? 8 : 10;
}

double MedianaEntera(std::vector<double> valores)
{
    if (valores.empty())
        return 0.0;
    // The pattern "0": a half as the figure reads goes up, though a mean of
    // weighings may hold it a hair below.
    return FormatoInforme::Redondear(Medianas::Mediana(std::move(valores)), 0);
}

namespace {

// Days as Julian day numbers: comparisons and differences without QDate.
using Dia = qint64;

struct Pesaje {
    qint32 id = 0;
    Dia dia = 0;
    qint64 rowid = 0;
    double peso = 0;
    const Estancia* animal = nullptr;  // its stay, looked up once
    int pesado = -1;                   // its animal in Datos::pesados
};

struct Destete {
    qint32 id = 0;
    Dia dia = 0;
    int sexo = -1;
    QDate nacimiento;
};

// What the calvings of one female tell the classes.
struct PartosAnimal {
    QDate primeroPositivo;      // earliest dated calving numbered above 0
    bool algunoNoCero = false;  // any calving not numbered 0, dated or not
};

enum Sexo { Hembra, Macho };

// The rows of one sex: weaning age, weaning weight, then the 27 buckets.
constexpr int kFilaBase[2] = {175, 204};
constexpr int kFilaKilos = 233;
constexpr int kFilaSalidas = 244;

}  // namespace

struct Calculador::Datos {
    const SeleccionInformes::MotorSeleccion& motor;
    const ParametrosInforme& estado;
    std::vector<Pesaje> pesajes;  // by animal, day, rowid
    std::unordered_map<qint32, std::pair<int, int>> porAnimal;
    std::vector<qint32> ids;  // the weighed animals in IDAnimal order: sums add up alike on every run
    // Those animals' stays, weighings and calvings, looked up once for every
    // column (in the order of ids).
    struct Pesado {
        qint32 id = 0;
        const Estancia* animal = nullptr;
        std::pair<int, int> rango;
        const PartosAnimal* partos = nullptr;
    };
    std::vector<Pesado> pesados;
    std::vector<int> porDia;  // indexes of pesajes by day, rowid
    std::vector<Destete> destetes;
    std::unordered_map<qint32, const Estancia*> animales;
    std::unordered_map<qint32, PartosAnimal> partos;
    std::unordered_set<qint64> destetesSinNacimiento;
    std::unordered_set<qint64> pesajesSinNacimiento;
    qint64 leidosPesajes = 0, leidosDestetes = 0;
    qint64 pesajesSinPeso = 0;
    QString procedimientoDestete;
    QString procedimientoPeso;  // the run's trap for a weighing without a weight
    QString moduloPeso;
    QString procedimientoPesajeSinNacimiento;
    QString trampaProcedimiento, trampaModulo;  // the animated series' trap

    const Estancia* animal(qint32 id) const
    {
        const auto it = animales.find(id);
        return it == animales.end() ? nullptr : it->second;
    }
    const PartosAnimal* partosDe(qint32 id) const
    {
        const auto it = partos.find(id);
        return it == partos.end() ? nullptr : &it->second;
    }
    // The animal's weighings [primero, ultimo) in day order.
    std::pair<int, int> rango(qint32 id) const
    {
        const auto it = porAnimal.find(id);
        return it == porAnimal.end() ? std::pair{0, 0} : it->second;
    }
    // The first weighing of the animal's last day in [desde, hasta] that
    // `vale` accepts; -1 without one.
    template <typename Vale>
    int ultimo(qint32 id, Dia desde, Dia hasta, const Vale& vale) const
    {
        return ultimoEn(rango(id), desde, hasta, vale);
    }
    template <typename Vale>
    int ultimoEn(std::pair<int, int> r, Dia desde, Dia hasta, const Vale& vale) const
    {
        const auto [b, e] = r;
        auto it = std::upper_bound(pesajes.begin() + b, pesajes.begin() + e, hasta,
                                   [](Dia d, const Pesaje& p) { return d < p.dia; });
        int k = int(it - pesajes.begin()) - 1;
        while (k >= b && pesajes[size_t(k)].dia >= desde && !vale(pesajes[size_t(k)].dia))
            --k;
        if (k < b || pesajes[size_t(k)].dia < desde)
            return -1;
        const Dia dia = pesajes[size_t(k)].dia;
        while (k > b && pesajes[size_t(k - 1)].dia == dia)
            --k;
        return k;
    }
    // The mean weight of the animal's weighings in [desde, hasta].
    std::optional<double> media(qint32 id, Dia desde, Dia hasta) const
    {
        const auto [b, e] = rango(id);
        auto it = std::lower_bound(pesajes.begin() + b, pesajes.begin() + e, desde,
                                   [](const Pesaje& p, Dia d) { return p.dia < d; });
        double suma = 0;
        int n = 0;
        for (; it != pesajes.begin() + e && it->dia <= hasta; ++it) {
            if (std::isnan(it->peso))
                continue;  // the average of the weights there are
            suma += it->peso;
            ++n;
        }
        if (n == 0)
            return std::nullopt;
        return suma / n;
    }
};

Calculador::Calculador(db::Connection& c, const SeleccionInformes::MotorSeleccion& motor,
                       const ParametrosInforme& estado, const QDate& desde, const QDate& hasta,
                       const QString& procedimientoPeso, const QString& moduloPeso,
                       const QString& procedimientoLecturas)
    : d(std::make_unique<Datos>(Datos{motor, estado, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, 0, 0, 0, {},
                                      procedimientoPeso, moduloPeso, {}, {}, {}}))
{
    for (const Estancia& a : motor.estancias())
        d->animales.emplace(a.id, &a);
    for (const auto& [id, lista] : motor.partos()) {
        PartosAnimal pa;
        for (const SeleccionInformes::Parto& p : lista) {
            if (p.numero != 0)
                pa.algunoNoCero = true;
            if (p.numero > 0 && p.fecha.isValid() && (!pa.primeroPositivo.isValid() || p.fecha < pa.primeroPositivo))
                pa.primeroPositivo = p.fecha;
        }
        d->partos.emplace(id, pa);
    }
    if (!desde.isValid() || !hasta.isValid() || hasta < desde)
        return;

    // Each read is one statement of the run's trap, when it has one; a read
    // retried or gone on past starts from nothing, so no row of a failed
    // attempt is counted.
    auto leer = [&](const auto& vaciar, const auto& paso) {
        if (procedimientoLecturas.isEmpty()) {
            paso();
            return;
        }
        if (!AvisoInforme::Sentencia(procedimientoLecturas, [&] {
                vaciar();
                paso();
            }))
            vaciar();
    };

    // A stored time of day never hides a weighing: the day's bounds are
    // taken as [first day, day after the last).
    auto vaciarPesajes = [this] {
        d->pesajes.clear();
        d->pesajesSinPeso = 0;
        d->leidosPesajes = 0;
    };
    leer(vaciarPesajes, [&] {
        // Most of the table: from its covering index in one pass rather
        // than through the date index row by row; put in order below.
        db::Statement st = c.prepare(u"SELECT IDAnimal, Fecha, Peso, rowid FROM Pesajes "
                                     u"WHERE +Fecha >= ? AND +Fecha < ?"_s);
        st.bindAll({desde.addDays(-15), hasta.addDays(9)});
        while (st.next()) {
            // A weighing without a weight is none; under the run's trap it
            // stays, its weight not a number, to fail where it is used.
            if (st.isNull(2)) {
                ++d->pesajesSinPeso;
                if (d->procedimientoPeso.isEmpty())
                    continue;
            }
            const QDate f = LecturaInforme::Fecha(st, 1);
            if (!f.isValid())
                continue;
            d->pesajes.push_back({st.int32(0), f.toJulianDay(), st.int64(3),
                                  st.isNull(2) ? std::numeric_limits<double>::quiet_NaN() : st.real(2), nullptr});
        }
        d->leidosPesajes = qint64(d->pesajes.size()) + (d->procedimientoPeso.isEmpty() ? d->pesajesSinPeso : 0);
    });
    auto& p = d->pesajes;
    std::sort(p.begin(), p.end(), [](const Pesaje& a, const Pesaje& b) {
        return std::tie(a.id, a.dia, a.rowid) < std::tie(b.id, b.dia, b.rowid);
    });
    for (int i = 0; i < int(p.size());) {
        int j = i;
        while (j < int(p.size()) && p[size_t(j)].id == p[size_t(i)].id)
            ++j;
        d->porAnimal.emplace(p[size_t(i)].id, std::pair{i, j});
        d->ids.push_back(p[size_t(i)].id);
        i = j;
    }
    for (const qint32 id : d->ids) {
        d->pesados.push_back({id, d->animal(id), d->rango(id), d->partosDe(id)});
        for (int k = d->pesados.back().rango.first; k < d->pesados.back().rango.second; ++k) {
            p[size_t(k)].animal = d->pesados.back().animal;
            p[size_t(k)].pesado = int(d->pesados.size()) - 1;
        }
    }
    d->porDia.resize(p.size());
    for (int i = 0; i < int(p.size()); ++i)
        d->porDia[size_t(i)] = i;
    std::sort(d->porDia.begin(), d->porDia.end(), [&p](int a, int b) {
        return std::tie(p[size_t(a)].dia, p[size_t(a)].rowid) < std::tie(p[size_t(b)].dia, p[size_t(b)].rowid);
    });

    auto vaciarDestetes = [this] {
        d->destetes.clear();
        d->leidosDestetes = 0;
    };
    leer(vaciarDestetes, [&] {
        // The weanings of vw_destete: its animals are the stays' (no straws),
        // their birth and sex already read; the weanings from their covering
        // index, in the order of the table.
        db::Statement st = c.prepare(u"SELECT IDAnimal, Fecha, rowid FROM Destetes WHERE +Fecha >= ? AND +Fecha < ?"_s);
        st.bindAll({desde, hasta.addDays(1)});
        std::vector<std::pair<qint64, Destete>> leidos;
        while (st.next()) {
            const QDate f = LecturaInforme::Fecha(st, 1);
            const Estancia* a = f.isValid() ? d->animal(st.int32(0)) : nullptr;
            if (a)
                leidos.push_back({st.int64(2), {a->id, f.toJulianDay(), a->sexo, a->nacimiento}});
        }
        std::sort(leidos.begin(), leidos.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        for (const auto& [rowid, w] : leidos)
            d->destetes.push_back(w);
        d->leidosDestetes = qint64(d->destetes.size());
    });
}

Calculador::~Calculador() = default;

void Calculador::Columna(TablaIndicadores& t, int col, const QDate& inicio, const QDate& fin,
                         const SeleccionInformes::SeleccionPeriodo& sel, const AlcanceColumna& alcance)
{
    const Dia i0 = inicio.toJulianDay(), f0 = fin.toJulianDay();
    const SeleccionInformes::MotorSeleccion& motor = d->motor;
    // An event counts when its animal is selected, or, with windows in
    // force, when its day lies inside one of the animal's windows.
    auto enSeleccion = [&](qint32 id, Dia dia) {
        if (!alcance.Toma(id))
            return false;
        if (!sel.enVigor)
            return motor.esIncluido(id);
        const auto it = sel.ventanas.find(id);
        if (it == sel.ventanas.end())
            return false;
        for (const Intervalo& w : it->second)
            if ((!w.inicio.isValid() || dia >= w.inicio.toJulianDay()) &&
                (!w.fin.isValid() || dia <= w.fin.toJulianDay()))
                return true;
        return false;
    };
    // Every row but the exits asks, without windows, for presence too.
    auto cuenta = [&](qint32 id, Dia dia) {
        return enSeleccion(id, dia) && (sel.enVigor || alcance.Presente(id));
    };

    // A weighing without a weight cannot be added: it fails for the run's
    // trap and, gone on from, adds nothing.
    // A sum takes it as a Null (94); a growth bucket's insert has no value
    // to insert (3134).
    auto conPeso = [&](const Pesaje& x, bool insercion = false) {
        if (!std::isnan(x.peso))
            return true;
        if (insercion)
            AvisoInforme::PasoFallido(db::err::kInsertSyntax,
                                      db::messageFor(db::err::kInsertSyntax),
                                      d->procedimientoPeso, 0, d->moduloPeso);
        else
            AvisoInforme::PasoFallido(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s,
                                      d->procedimientoPeso, 0, d->moduloPeso);
        return false;
    };
    std::array<std::vector<double>, 2> edades, pesos;
    std::array<std::array<std::vector<double>, kCubetas>, 2> cubetas;

    // Weaning: every weaning of the column adds its age; its weight is the
    // mean of the weighings 8 days either side, whatever the period and the
    // selection say of them.
    for (size_t i = 0; i < d->destetes.size(); ++i) {
        const Destete& w = d->destetes[i];
        if (w.dia < i0 || w.dia > f0 || w.sexo < 0 || !cuenta(w.id, w.dia))
            continue;
        const int s = w.sexo == 1 ? Hembra : Macho;
        if (w.nacimiento.isValid())
            edades[size_t(s)].push_back(double(w.dia - w.nacimiento.toJulianDay()));
        else {
            d->destetesSinNacimiento.insert(qint64(i));
            if (!d->trampaProcedimiento.isEmpty())
                AvisoInforme::PasoFallido(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s,
                                          d->trampaProcedimiento, 0, d->trampaModulo);
            if (!d->procedimientoDestete.isEmpty())
                AvisoInforme::PasoFallido(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s,
                                          d->procedimientoDestete);
        }
        if (const auto m = d->media(w.id, w.dia - 8, w.dia + 8))
            pesos[size_t(s)].push_back(*m);
    }

    // Growth curve: each weighing of the column in the bucket of its age.
    const auto& p = d->pesajes;
    auto desde = std::lower_bound(d->porDia.begin(), d->porDia.end(), i0,
                                  [&p](int k, Dia dia) { return p[size_t(k)].dia < dia; });
    for (auto it = desde; it != d->porDia.end() && p[size_t(*it)].dia <= f0; ++it) {
        const Pesaje& x = p[size_t(*it)];
        const Estancia* a = x.animal;
        if (!a || a->sexo < 0 || !cuenta(x.id, x.dia))
            continue;
        if (!a->nacimiento.isValid()) {
            if (!d->trampaProcedimiento.isEmpty())
                AvisoInforme::PasoFallido(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s,
                                          d->trampaProcedimiento, 0, d->trampaModulo);
            d->pesajesSinNacimiento.insert(x.rowid);
            if (!d->procedimientoPesajeSinNacimiento.isEmpty())
                AvisoInforme::PasoFallido(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s,
                                          d->procedimientoPesajeSinNacimiento);
            continue;
        }
        if (const auto k = Cubeta(x.dia - a->nacimiento.toJulianDay()))
            if (conPeso(x, true))
                cubetas[size_t(a->sexo == 1 ? Hembra : Macho)][size_t(*k)].push_back(x.peso);
    }

    for (int s = 0; s < 2; ++s) {
        const int base = kFilaBase[s];
        t.fijar(base, col, MedianaEntera(std::move(edades[size_t(s)])));
        t.fijar(base + 1, col, MedianaEntera(std::move(pesos[size_t(s)])));
        for (int k = 0; k < kCubetas; ++k)
            t.fijar(base + 2 + k, col, MedianaEntera(std::move(cubetas[size_t(s)][size_t(k)])));
    }

    auto datosAnimal = [](const Estancia& a) {
        return Animal{a.sexo, a.nacimiento, a.destete.isValid(), a.rep};
    };
    auto escribirSumas = [&](int fila, const std::array<double, 10>& sumas) {
        double total = 0;
        for (int k = 0; k < 10; ++k) {
            t.fijar(fila + k, col, sumas[size_t(k)]);
            total += sumas[size_t(k)];
        }
        t.fijar(fila + 10, col, total);
    };

    // Kilos: each animal's last weighing of the column, by its class on the
    // column's last day (a calving numbered above 0 dated before it makes a
    // female adult).
    // Only the animals weighed in the column have a last weighing in it;
    // they are taken in IDAnimal order all the same.
    std::array<double, 10> kilos{};
    std::vector<int> pesadosEnColumna;
    for (auto it = desde; it != d->porDia.end() && p[size_t(*it)].dia <= f0; ++it)
        pesadosEnColumna.push_back(p[size_t(*it)].pesado);
    std::sort(pesadosEnColumna.begin(), pesadosEnColumna.end());
    pesadosEnColumna.erase(std::unique(pesadosEnColumna.begin(), pesadosEnColumna.end()), pesadosEnColumna.end());
    for (const int indice : pesadosEnColumna) {
        const Datos::Pesado& w = d->pesados[size_t(indice)];
        const Estancia* a = w.animal;
        if (!a || a->sexo < 0)
            continue;
        const qint32 id = w.id;
        const int k = d->ultimoEn(w.rango, i0, f0, [&](Dia dia) { return cuenta(id, dia); });
        if (k < 0)
            continue;
        const PartosAnimal* pa = w.partos;
        const bool adulta = pa && pa->primeroPositivo.isValid() && pa->primeroPositivo < fin;
        const int clase = Clase(datosAnimal(*a), adulta, fin, d->estado);
        if (clase > 0 && conPeso(p[size_t(k)]))
            kilos[size_t(clase - 1)] += p[size_t(k)].peso;
    }
    escribirSumas(kFilaKilos, kilos);

    // Exits with a reason other than death: the last weighing of the 15
    // days up to the exit, by the class on the exit day (any calving not
    // numbered 0 makes a female adult).
    std::array<double, 10> salidas{};
    for (const Estancia& a : motor.estancias()) {
        if (!a.salida.isValid() || a.motivoSalida < 0 || a.motivoSalida == 2 || a.sexo < 0)
            continue;
        const Dia dia = a.salida.toJulianDay();
        if (dia < i0 || dia > f0 || !enSeleccion(a.id, dia))
            continue;
        const int k = d->ultimo(a.id, dia - 15, dia, [](Dia) { return true; });
        if (k < 0)
            continue;
        const PartosAnimal* pa = d->partosDe(a.id);
        const int clase = Clase(datosAnimal(a), pa && pa->algunoNoCero, a.salida, d->estado);
        if (clase > 0 && conPeso(p[size_t(k)]))
            salidas[size_t(clase - 1)] += p[size_t(k)].peso;
    }
    escribirSumas(kFilaSalidas, salidas);
}

void Calculador::AvisarDesteteSinNacimiento(const QString& procedimiento) { d->procedimientoDestete = procedimiento; }

void Calculador::AvisarPesajeSinNacimiento(const QString& procedimiento)
{
    d->procedimientoPesajeSinNacimiento = procedimiento;
}

void Calculador::TrampaSinNacimiento(const QString& procedimiento, const QString& modulo)
{
    d->trampaProcedimiento = procedimiento;
    d->trampaModulo = modulo;
}

void Calculador::RegistrarAviso(const QString& procedimiento) const
{
    const QString texto = aviso();
    if (!texto.isEmpty())
        ControlErrores::ManejoErrores(ControlErrores::Err::Registro, texto, procedimiento, QStringLiteral("basInformes"));
}

QString Calculador::aviso() const
{
    const qsizetype destetes = qsizetype(d->destetesSinNacimiento.size()),
                    pesajes = qsizetype(d->pesajesSinNacimiento.size());
    QString t;
    if (destetes > 0 || pesajes > 0)
        t = u"Producción de carne: %1 destetes y %2 pesajes de animales sin fecha de nacimiento no cuentan en las "
            u"edades al destete ni en la curva de crecimiento."_s.arg(destetes).arg(pesajes);
    // Under the run's trap each one was put to the handler where it counted.
    if (d->pesajesSinPeso > 0 && d->procedimientoPeso.isEmpty())
        t += (t.isEmpty() ? u"Producción de carne: "_s : u" "_s) +
             u"%1 pesajes sin peso no cuentan."_s.arg(d->pesajesSinPeso);
    return t;
}

std::vector<std::pair<QString, qint64>> Calculador::filasLeidas() const
{
    return {{u"Pesajes"_s, d->leidosPesajes}, {u"vw_destete"_s, d->leidosDestetes}};
}

QString AnchoColumna(int columnas)
{
    return columnas > 0 ? FormatoInforme::TextoNumero(65.0 / double(columnas)) : QString();
}

QStringList Cuerpo(const TablaIndicadores& t)
{
    QStringList l;
    Cuerpo(t, t.columnas(), l, {});
    return l;
}

void Cuerpo(const TablaIndicadores& t, int n, QStringList& l, const QString& trampa)
{
    auto titulo = [&](const QString& celda) {
        l << u"<TR>"_s << celda;
        for (int k = 0; k < n; ++k)
            l << u"<TD>&nbsp;</TD>"_s;
        l << u"</TR>"_s;
    };
    int fila = 25;
    auto dato = [&](const QString& etiqueta) {
        l << u"<TR class='Normal' id='Fila%1' onmouseover=\"style.cursor='hand'; style.color='brown'\" "
             u"onmouseout=\"style.color='black'\">"_s.arg(fila);
        l << u"<TD class='Elem'>&nbsp;&nbsp;"_s + etiqueta + u"</TD>"_s;
        for (int k = 1; k <= n; ++k) {
            if (k > t.columnas())
                AvisoInforme::CeldaSinColumna(trampa);
            else
                l << u"<TD>"_s + FormatoInforme::Patron(t.celda(fila + 150, k), 0) + u"</TD>"_s;
        }
        l << u"</TR>"_s;
        ++fila;
    };
    auto espacio = [&] { l << u"<TR>"_s << u"<TD><BR><TD>"_s << u"</TR>"_s; };
    auto curva = [&](bool hembra) {
        l << u"<TR>"_s << u"<TD class='Tit2'>Curva de crecimiento</TD>"_s;
        for (int k = 1; k <= n; ++k)
            l << (hembra ? u"<TD Name='PesoMesHembra' id='PesoMesHembra%1'><img src='res/Grafico.jpg' "
                           u"onmouseover=\"style.cursor='hand'\"></TD>"_s
                         : u"<TD name='PesoMesMacho' id='PesoMesMacho%1'><img src='res/Grafico.jpg' "
                           u"onclick=\"style.cursor='hand'\"></TD>"_s)
                     .arg(k);
        l << u"</TR>"_s;
        dato(u"Nacimiento"_s);
        dato(u"1 mes"_s);
        for (int k = 2; k < kCubetas; ++k)
            dato(u"%1 meses"_s.arg(k <= 12 ? k : 2 * (k - 6)));
    };

    l << u"<TR>"_s << u"<TD><BR><BR></TD>"_s << u"</TR>"_s;
    l << u"<TR>"_s << u"<TD><BR><BR><TD>"_s << u"</TR>"_s;
    titulo(u"<TD class='Tit1'>PRODUCCION CARNE</TD>"_s);
    l << u"<TR></TR>"_s;
    espacio();
    titulo(u"<TD class='Tit2'>Peso hembra (kgs)</TD>"_s);
    dato(u"Edad destete"_s);
    dato(u"Peso destete"_s);
    curva(true);
    espacio();
    titulo(u"<TD class='Tit2'>&nbsp;Peso macho (kgs)</TD>"_s);
    dato(u"Edad destete"_s);
    dato(u"Peso destete"_s);
    curva(false);
    espacio();

    titulo(u"<TD class='Tit2'>&nbsp;Total kilos</TD>"_s);
    const QString clases[] = {u"Hembras lactantes"_s,      u"Machos lactantes"_s,       u"Hembras crecimiento I"_s,
                              u"Machos crecimiento I"_s,   u"Hembras crecimiento II"_s, u"Machos crecimiento II"_s,
                              u"Hembras en edad de aptas"_s, u"Machos de ceba"_s,       u"Hemb.Adult."_s,
                              u"Reproductores"_s,          u"Kg. totales"_s};
    for (const QString& e : clases)
        dato(e);
    l << u"<TR>"_s << u"<TD><BR></TD>"_s << u"</TR>"_s;
    titulo(u"<TD class='Tit2'>&nbsp;Peso salida</TD>"_s);
    for (int k = 0; k < 11; ++k)
        dato(k == 6 ? u"Hembras en crecimiento"_s : k == 8 ? u"hemb.adult."_s : k == 10 ? u"Kgs Total"_s : clases[k]);
    l << u"</TABLE>"_s << u"<HR color='white'>"_s;
}

}  // namespace IndicadoresCarne
