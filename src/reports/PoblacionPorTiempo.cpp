#include "reports/PoblacionPorTiempo.h"

#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/AvisoInforme.h"
#include "reports/ContadoresDias.h"
#include "reports/FormatoInforme.h"
#include "reports/SeleccionInformes.h"
#include "reports/CorridaInforme.h"
#include "reports/ReproduccionPorTiempo.h"

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;
using SeleccionInformes::Estancia;
using SeleccionInformes::Intervalo;

namespace PoblacionPorTiempo {

namespace {

// Report classes and sexes, in the order of the rows.
enum Clase { Lactante, CrecimientoI, CrecimientoII, Finalizacion, Adulto, kClases };
enum Sexo { Hembra, Macho };

using Cuentas = std::array<std::array<qint64, 2>, kClases>;


// What the calvings of one female tell the classing.
struct PartosAnimal {
    QDate primeroPositivo;  // earliest dated calving numbered above 0
    QDate primeroNoCero;    // earliest dated calving not numbered 0
    bool algunoNoCero = false;  // any calving not numbered 0, dated or not
};

struct Limites {
    int lactante[2], crecimientoI[2], crecimientoII[2];
};

// Months from birth to an event by calendar months, the days ignored.
std::optional<int> mesesCalendario(const QDate& nacimiento, const QDate& fecha)
{
    if (!nacimiento.isValid())
        return std::nullopt;
    return 12 * (fecha.year() - nacimiento.year()) + (fecha.month() - nacimiento.month());
}

// Months of the inventory: whole days \ 30, truncated.
std::optional<int> mesesInventario(const QDate& nacimiento, const QDate& fecha)
{
    if (!nacimiento.isValid())
        return std::nullopt;
    return int(nacimiento.daysTo(fecha) / 30);
}

bool menor(const std::optional<int>& edad, int limite) { return edad && *edad < limite; }

// The class of an animal that is not an adult female. `lactante` says
// whether the weaning rule lets it be a suckling.
Clase clasePorEdad(const std::optional<int>& edad, Sexo s, bool lactante, int rep, const Limites& l)
{
    if (lactante && menor(edad, l.lactante[s]))
        return Lactante;
    if (menor(edad, l.crecimientoI[s]))
        return CrecimientoI;
    if (menor(edad, l.crecimientoII[s]))
        return CrecimientoII;
    if (s == Hembra)
        return Finalizacion;
    return rep == 0 ? Finalizacion : Adulto;  // a null flag counts as a breeding male
}

bool dentro(const std::vector<Intervalo>* ventanas, const QDate& fecha)
{
    if (!ventanas)
        return false;
    for (const Intervalo& w : *ventanas)
        if (!(fecha < w.inicio) && !(fecha > w.fin))
            return true;
    return false;
}

struct Periodo {
    Cuentas inventario{}, entradas{}, salidas{}, muertes{};
    // Ages at exit and at death: the count of animals with a birth date and
    // the sum of their ages.
    Cuentas edadesSalida{}, contadosSalida{}, edadesMuerte{}, contadosMuerte{};
    qint64 primerizas = 0;
};

void escribirPeriodo(TablaIndicadores& t, int col, const Periodo& p)
{
    auto f = [&](int fila, double v) { t.fijar(fila, col, v); };
    const Cuentas& inv = p.inventario;
    // Herd structure (rows 1 to 16).
    for (int k = 0; k < kClases; ++k) {
        f(1 + 3 * k, double(inv[k][Hembra]));
        f(2 + 3 * k, double(inv[k][Macho]));
        f(3 + 3 * k, double(inv[k][Hembra] + inv[k][Macho]));
    }
    qint64 total = 0;
    for (int k = 0; k < kClases; ++k)
        total += inv[k][Hembra] + inv[k][Macho];
    f(16, double(total));
    // Population relations (rows 17 to 22).
    const qint64 hembras = inv[Lactante][Hembra] + inv[CrecimientoI][Hembra] + inv[CrecimientoII][Hembra] +
                           inv[Finalizacion][Hembra];
    const qint64 machos = inv[Lactante][Macho] + inv[CrecimientoI][Macho] + inv[CrecimientoII][Macho] +
                          inv[Finalizacion][Macho];
    const qint64 adultas = inv[Adulto][Hembra], reproductores = inv[Adulto][Macho];
    f(17, double(hembras));
    f(18, double(machos));
    f(19, adultas ? double(hembras) / double(adultas) : 0.0);
    f(20, adultas ? FormatoInforme::Redondear(double(machos) / double(adultas), 2) : 0.0);
    f(21, double(inv[Finalizacion][Hembra] + adultas));
    f(22, reproductores ? double(inv[Finalizacion][Hembra] + adultas) / double(reproductores) : 0.0);
    // Movements (rows 23 to 68).
    for (int k = 0; k < Adulto; ++k) {
        const int base = 23 + 9 * k;
        const Cuentas* mov[] = {&p.entradas, &p.salidas, &p.muertes};
        for (int m = 0; m < 3; ++m) {
            const auto& c = (*mov[m])[k];
            f(base + 3 * m, double(c[Hembra] + c[Macho]));
            f(base + 3 * m + 1, double(c[Hembra]));
            f(base + 3 * m + 2, double(c[Macho]));
        }
    }
    const auto& ea = p.entradas[Adulto];
    f(59, double(ea[Hembra] + ea[Macho]));
    f(60, double(p.primerizas));
    f(61, double(ea[Hembra]));
    f(62, double(ea[Macho]));
    const auto& sa = p.salidas[Adulto];
    f(63, double(sa[Hembra] + sa[Macho]));
    f(64, double(sa[Hembra]));
    f(65, double(sa[Macho]));
    const auto& ma = p.muertes[Adulto];
    f(66, double(ma[Hembra] + ma[Macho]));
    f(67, double(ma[Hembra]));
    f(68, double(ma[Macho]));
    // Average ages (rows 69 to 88).
    for (int k = 0; k < kClases; ++k)
        for (int s = 0; s < 2; ++s) {
            const qint64 ns = p.contadosSalida[k][s], nm = p.contadosMuerte[k][s];
            f(69 + 2 * k + s, ns ? double(p.edadesSalida[k][s]) / double(ns) : 0.0);
            f(79 + 2 * k + s, nm ? double(p.edadesMuerte[k][s]) / double(nm) : 0.0);
        }
}

void reportar(const Progreso& progreso, int porcentaje)
{
    if (progreso && !progreso(u"Avance del Proceso.."_s, porcentaje))
        throw db::makeError(3059);
}

}  // namespace

struct Clasificador::Datos {
    const SeleccionInformes::MotorSeleccion& motor;
    Limites lim;
    std::unordered_map<qint32, PartosAnimal> partos;
    // First calvings: (animal, date) of each dated calving numbered 1.
    std::vector<std::pair<qint32, QDate>> primeros;
    PartosAnimal sinPartos;
    QString procedimiento;
    QString modulo;  // a trap of another module: entries too
    bool edadDeTodaEntrada = false;

    // The reports' traps name step 0 and animal 0, whichever animal failed.
    void avisarSinEdad() const
    {
        if (procedimiento.isEmpty())
            return;
        AvisoInforme::PasoFallido(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s, procedimiento,
                                  0, modulo.isEmpty() ? u"basInformes"_s : modulo);
    }

    const PartosAnimal& de(qint32 id) const
    {
        const auto it = partos.find(id);
        return it == partos.end() ? sinPartos : it->second;
    }
};

Clasificador::Clasificador(const SeleccionInformes::MotorSeleccion& motor, const ParametrosInforme& e,
                           const QString& procedimiento, const QString& modulo, bool edadDeTodaEntrada)
    : d(std::make_unique<Datos>(Datos{motor,
                                      {{e.EdadLactanteHembra, e.EdadLactanteMacho},
                                       {e.EdadCrecimientoIHembra, e.EdadCrecimientoIMacho},
                                       {e.EdadCrecimientoIIHembra, e.EdadCrecimientoIIMacho}},
                                      {},
                                      {},
                                      {},
                                      procedimiento,
                                      modulo,
                                      edadDeTodaEntrada}))
{
    for (const auto& [id, lista] : motor.partos()) {
        PartosAnimal pa;
        for (const SeleccionInformes::Parto& p : lista) {
            if (p.numero != 0)
                pa.algunoNoCero = true;
            if (!p.fecha.isValid())
                continue;
            if (p.numero > 0 && (!pa.primeroPositivo.isValid() || p.fecha < pa.primeroPositivo))
                pa.primeroPositivo = p.fecha;
            if (p.numero != 0 && (!pa.primeroNoCero.isValid() || p.fecha < pa.primeroNoCero))
                pa.primeroNoCero = p.fecha;
            if (p.numero == 1)
                d->primeros.emplace_back(id, p.fecha);
        }
        d->partos.emplace(id, pa);
    }
}

Clasificador::~Clasificador() = default;

void Clasificador::Columna(TablaIndicadores& tabla, int col, const QDate& inicio, const QDate& fin,
                           const SeleccionInformes::SeleccionPeriodo& sel) const
{
    calcular(tabla, [col](qint32) { return col; }, col, col, inicio, fin, sel, false);
}

void Clasificador::Columnas(TablaIndicadores& tabla, const std::function<int(qint32)>& columnaDe, const QDate& inicio,
                            const QDate& fin, const SeleccionInformes::SeleccionPeriodo& sel) const
{
    calcular(tabla, columnaDe, 1, tabla.columnas(), inicio, fin, sel, true);
}

void Clasificador::calcular(TablaIndicadores& tabla, const std::function<int(qint32)>& columnaDe, int primera,
                            int ultima, const QDate& inicio, const QDate& fin,
                            const SeleccionInformes::SeleccionPeriodo& sel, bool porAnimal) const
{
    const SeleccionInformes::MotorSeleccion& motor = d->motor;
    const Limites& lim = d->lim;
    auto ventanas = [&](qint32 id) -> const std::vector<Intervalo>* {
        const auto it = sel.ventanas.find(id);
        return it == sel.ventanas.end() ? nullptr : &it->second;
    };
    // A movement counts when the animal is selected, or, with windows,
    // when its date lies inside one of them.
    auto cuentaEn = [&](qint32 id, const QDate& fecha) {
        return sel.enVigor ? dentro(ventanas(id), fecha) : motor.esIncluido(id);
    };
    // The columns by purity share one period: an entry or exit of it counts
    // for every animal the criteria select, whenever its windows fall.
    auto movimientoCuenta = [&](qint32 id, const QDate& fecha) {
        if (!porAnimal || !sel.enVigor)
            return cuentaEn(id, fecha);
        const auto* w = ventanas(id);
        return w && !w->empty();
    };

    std::vector<Periodo> periodos(size_t(std::max(ultima - primera + 1, 0)));
    auto columna = [&](qint32 id) -> Periodo* {
        const int col = columnaDe(id);
        return col >= primera && col <= ultima ? &periodos[size_t(col - primera)] : nullptr;
    };
    // The column's entries, read once for it (under the run's trap when the
    // engine has one: gone on past, the column has none).
    const SeleccionInformes::EntradasVista& entradas = motor.entradas(inicio, fin);
    auto cadaEntrada = [&](const Estancia& a, auto&& f) { entradas.cada(a, f); };
    for (const Estancia& a : motor.estancias()) {
        Periodo* destino = columna(a.id);
        if (!destino)
            continue;
        // Every entry of the period, both days included: an animal that came
        // in twice counts twice.
        auto entra = [&](const QDate& dia) { return !(dia < inicio) && !(dia > fin) && movimientoCuenta(a.id, dia); };
        if (a.sexo < 0) {
            // An animal without sex counts nowhere; where the age at entry is
            // taken first, an entry without a birth date still fails.
            if (d->edadDeTodaEntrada && !a.nacimiento.isValid())
                cadaEntrada(a, [&](const QDate& dia) {
                    if (entra(dia))
                        d->avisarSinEdad();
                });
            continue;
        }
        Periodo& per = *destino;
        const Sexo s = a.sexo == 1 ? Hembra : Macho;
        const PartosAnimal& pa = d->de(a.id);

        // Inventory on the period's last day: entered by then and not left.
        if (a.entrada.isValid() && !(a.entrada > fin) && (!a.salida.isValid() || a.salida > fin)) {
            bool cuenta = false;
            if (!sel.enVigor) {
                cuenta = motor.esIncluido(a.id);
            } else if (const auto* w = ventanas(a.id)) {
                for (const Intervalo& v : *w)
                    if (!(a.entrada > v.fin) && (!a.salida.isValid() || a.salida > v.inicio)) {
                        cuenta = true;
                        break;
                    }
            }
            if (cuenta) {
                Clase k;
                if (s == Hembra && pa.primeroPositivo.isValid() && !(pa.primeroPositivo > fin)) {
                    k = Adulto;
                } else {
                    const bool sinDestetar = !a.destete.isValid() || a.destete > fin;
                    k = clasePorEdad(mesesInventario(a.nacimiento, fin), s, sinDestetar, a.rep, lim);
                }
                ++per.inventario[k][s];
            }
        }
        cadaEntrada(a, [&](const QDate& dia) {
            if (!entra(dia))
                return;
            // The age at entry is a whole number: an empty one fails (with
            // `edadDeTodaEntrada` also for an adult female, whose class needs
            // none). Gone on from, the entry is classed as an animal of no
            // age (not by the age of the entry before it).
            const std::optional<int> edad = mesesCalendario(a.nacimiento, dia);
            if (!edad && d->edadDeTodaEntrada)
                d->avisarSinEdad();
            Clase k;
            if (s == Hembra && pa.primeroNoCero.isValid() && !(pa.primeroNoCero > fin)) {
                k = Adulto;
            } else {
                const bool sinDestetar = !a.destete.isValid() || a.destete > dia;
                if (!edad && !d->edadDeTodaEntrada)
                    d->avisarSinEdad();
                k = clasePorEdad(edad, s, sinDestetar, a.rep, lim);
            }
            ++per.entradas[k][s];
        });
        // Exits and deaths of the period (reason 2 is a death).
        if (a.salida.isValid() && !(a.salida < inicio) && !(a.salida > fin) && movimientoCuenta(a.id, a.salida)) {
            const std::optional<int> edad = mesesCalendario(a.nacimiento, a.salida);
            const Clase k =
                s == Hembra && pa.algunoNoCero ? Adulto : clasePorEdad(edad, s, !a.destete.isValid(), a.rep, lim);
            const bool muerte = a.motivoSalida == 2;
            ++(muerte ? per.muertes : per.salidas)[k][s];
            if (edad) {
                ++(muerte ? per.contadosMuerte : per.contadosSalida)[k][s];
                (muerte ? per.edadesMuerte : per.edadesSalida)[k][s] += *edad;
            } else {
                // The exit stays counted; adding its empty age fails.
                d->avisarSinEdad();
            }
        }
    }
    // By purity the first calvings carry no breed condition: every column
    // shows those of all the selected animals.
    qint64 primerizasDeTodas = 0;
    for (const auto& [id, fecha] : d->primeros)
        if (!(fecha < inicio) && !(fecha > fin) && cuentaEn(id, fecha)) {
            if (porAnimal)
                ++primerizasDeTodas;
            else if (Periodo* per = columna(id))
                ++per->primerizas;
        }
    if (porAnimal)
        for (Periodo& per : periodos)
            per.primerizas = primerizasDeTodas;
    for (int col = primera; col <= ultima; ++col)
        escribirPeriodo(tabla, col, periodos[size_t(col - primera)]);
}

const std::vector<int>& OrdenEscritura()
{
    static const std::vector<int> orden = [] {
        std::vector<int> v;
        for (int f = 1; f <= 22; ++f)
            v.push_back(f);
        for (int f : {23, 24, 25, 32, 33, 34, 41, 42, 43, 50, 51, 52, 59, 60, 61, 62, 26, 27, 28, 35, 36, 37, 44, 45,
                      46, 53, 54, 55, 63, 64, 65, 29, 30, 31, 38, 39, 40, 47, 48, 49, 56, 57, 58, 66, 67, 68})
            v.push_back(f);
        for (int f = 69; f <= 88; ++f)
            v.push_back(f);
        return v;
    }();
    return orden;
}

TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const Progreso& progreso,
                          Medidas* medidas)
{
    QElapsedTimer reloj;
    reloj.start();
    auto etapa = [&](const QString& nombre) {
        if (medidas)
            medidas->etapas.emplace_back(nombre, double(reloj.nsecsElapsed()) / 1e9);
        reloj.restart();
    };
    const int n = e.NumeroPeriodos;
    // A period beyond the 12 columns fails its dates for the run's own
    // trap, period by period.
    TablaIndicadores tabla(1, kFilas, std::clamp(n, 0, AvisoInforme::kMaximoColumnas));

    ContadoresDias::CargarEdadesCategorias(*c, e);
    reportar(progreso, 0);

    const SeleccionInformes::MotorSeleccion motor(c, e, SeleccionInformes::Criterios::DelFiltro, {}, u"GenerarReporte"_s);
    e.FiltroPorParto = motor.filtroPorParto();
    // The age at entry is taken before the class, as in the series.
    const Clasificador clasificador(motor, e, u"GenerarReporte"_s, {}, true);
    etapa(u"lectura y selección"_s);
    motor.GuardarIncluidos();
    motor.GuardarTempParto();
    etapa(u"Incluidos y TempParto"_s);

    SeleccionInformes::SeleccionPeriodo ultima;
    int avance = 0;
    for (int p = 0; p < n; ++p) {
        // Progress: 100 / n more as each period starts (halves to even); from 90 on, done.
        avance += int(std::nearbyint(100.0 / n));
        reportar(progreso, avance < 90 ? avance : 100);
        const QDate fin = e.FinPeriodo(p), inicio = e.InicioPeriodo(p);
        const int col = n - p;
        e.FechaInicioPeriodo = inicio;
        e.FechaFinPeriodo = fin;
        e.ColumnaPeriodo = col;
        if (col > AvisoInforme::kMaximoColumnas) {
            // No column holds the period: its dates and row writes fail in turn.
            AvisoInforme::PeriodoSinColumna(*c, col, u"GenerarReporte"_s, OrdenEscritura());
            // The period is still worked out, so a failure of its data is
            // asked as in any other; its figures have no column to go to.
            TablaIndicadores fuera = TablaIndicadores::EnMemoria(1, kFilas, col);
            SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
            e.SeleccionDinamica = sel.enVigor;
            clasificador.Columna(fuera, col, inicio, fin, sel);
            continue;
        }
        e.FechasDesde[size_t(col)] = inicio;
        e.FechasHasta[size_t(col)] = fin;
        SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
        e.SeleccionDinamica = sel.enVigor;
        clasificador.Columna(tabla, col, inicio, fin, sel);
        ultima = std::move(sel);
    }
    if (n == 0)
        reportar(progreso, 100);  // no period to fill the bar
    etapa(u"períodos"_s);
    if (n > 0)
        motor.GuardarIncluidosDinamicos(ultima, e.FechaInicioPeriodo, e.FechaFinPeriodo);
    etapa(u"IncluidosDinamicos"_s);
    if (!motor.avisos().isEmpty())
        ControlErrores::ManejoErrores(ControlErrores::Err::Registro, motor.avisos().join(u' '), u"GenerarReporte"_s,
                                      u"basInformes"_s);
    if (medidas)
        medidas->filasLeidas = motor.filasLeidas();
    return tabla;
}

std::vector<Linea> Disposicion(bool separador)
{
    std::vector<Linea> l;
    auto t1 = [&](const char16_t* t) { l.push_back({Linea::Titulo1, 0, u"Tit1", t}); };
    auto t2 = [&](const char16_t* t) { l.push_back({Linea::Titulo2, 0, u"Tit2", t}); };
    auto vacia = [&] { l.push_back({Linea::Vacia}); };
    int k = 0;
    auto elem = [&](const char16_t* t) { l.push_back({Linea::Dato, ++k, u"Elem", t}); };
    auto sub = [&](const char16_t* t) { l.push_back({Linea::Dato, ++k, u"Tit2", t}); };

    t1(u"ESTRUCTURA DEL HATO");
    vacia();
    t2(u"&nbsp;Lactantes (L)");
    elem(u"&nbsp;&nbsp;Inv. final de hembras lactantes");
    elem(u"&nbsp;&nbsp;Inv. final de machos lactantes");
    elem(u"&nbsp;&nbsp;Inv. total lactantes");
    t2(u"&nbsp;Crecimiento I (C I)");
    elem(u"&nbsp;&nbsp;Inv. final de hembras crecimiento I");
    elem(u"&nbsp;&nbsp;Inv. final de machos crecimiento I");
    elem(u"&nbsp;&nbsp;Inv. total crecimiento I");
    t2(u"&nbsp;Crecimiento II (C II)");
    elem(u"&nbsp;&nbsp;Inv. final de hembras crecimiento II");
    elem(u"&nbsp;&nbsp;Inv. final de machos crecimiento II");
    elem(u"&nbsp;&nbsp;Inv. total crecimiento II");
    t2(u"&nbsp;Finalización (F)");
    elem(u"&nbsp;&nbsp;Inv. final hembras edad apta");
    elem(u"&nbsp;&nbsp;Inv. final de machos de ceba");
    elem(u"&nbsp;&nbsp;Inv. total finalización");
    t2(u"&nbsp;Adultos");
    elem(u"&nbsp;&nbsp;Inv. final hemb.adult");
    elem(u"&nbsp;&nbsp;Inv. final Reproductores");
    elem(u"&nbsp;&nbsp;Inv. total adultos");
    elem(u"&nbsp;&nbsp;Inv. total");
    vacia();
    t1(u"RELACIONES POBLACIONALES");
    vacia();
    elem(u"&nbsp;&nbsp;Total hembras L-CI-CII-F");
    elem(u"&nbsp;&nbsp;Total machos L-CI-CII-F");
    elem(u"&nbsp;&nbsp;Relación hembra L-CI-CII-F/Hemb.Adult");
    elem(u"&nbsp;&nbsp;Relación macho L-CI-CII-F/Hemb.Adult");
    elem(u"&nbsp;&nbsp;Total vientres");
    elem(u"&nbsp;&nbsp;Relación VIENTRE/REPRODUCTOR");
    if (separador)
        l.push_back({Linea::Separador});
    vacia();
    t1(u"MOVIMIENTOS DE INVENTARIO");
    vacia();
    struct Grupo {
        const char16_t* titulo;
        const char16_t* hembras;
        const char16_t* machos;
    };
    const Grupo grupos[] = {{u"&nbsp;-Lactantes-", u"&nbsp;&nbsp;Hembras", u"&nbsp;&nbsp;Machos"},
                            {u"&nbsp;-Crecimiento I-", u"&nbsp;&nbsp;Hembras", u"&nbsp;&nbsp;Machos"},
                            {u"&nbsp;-Crecimiento II-", u"&nbsp;&nbsp;Hembras", u"&nbsp;&nbsp;Machos"},
                            {u"&nbsp;-Finalización-", u"&nbsp;&nbsp;Hembras Edad Apta", u"&nbsp;&nbsp;Machos de ceba"}};
    for (const Grupo& g : grupos) {
        t2(g.titulo);
        for (const char16_t* mov : {u"&nbsp;Entradas", u"&nbsp;Salidas", u"&nbsp;Muertes"}) {
            sub(mov);
            elem(g.hembras);
            elem(g.machos);
        }
        vacia();
    }
    t2(u"&nbsp;-Adultos-");
    sub(u"&nbsp;Entradas");
    elem(u"&nbsp;&nbsp;Primerizas al parto");
    elem(u"&nbsp;&nbsp;Hembras Adultas");
    elem(u"&nbsp;&nbsp;Reproductores");
    for (const char16_t* mov : {u"&nbsp;Salidas", u"&nbsp;Muertes"}) {
        sub(mov);
        elem(u"&nbsp;&nbsp;Hembras Adultas");
        elem(u"&nbsp;&nbsp;Reproductores");
    }
    vacia();
    t1(u"EDADES");
    vacia();
    for (const char16_t* titulo : {u"&nbsp;Edad salida", u"&nbsp;Edad muerte"}) {
        t2(titulo);
        for (const char16_t* nombre :
             {u"&nbsp;&nbsp;Hembras Lactantes", u"&nbsp;&nbsp;Machos Lactantes", u"&nbsp;&nbsp;Hembras Crecimiento I",
              u"&nbsp;&nbsp;Machos Crecimiento I", u"&nbsp;&nbsp;Hembras Crecimiento II",
              u"&nbsp;&nbsp;Machos Crecimiento II", u"&nbsp;&nbsp;Hembras Edad Apta", u"&nbsp;&nbsp;Machos de Ceba",
              u"&nbsp;&nbsp;Hembras Adultas", u"&nbsp;&nbsp;Reproductores"})
            elem(nombre);
    }
    return l;
}

void Pagina(const TablaIndicadores& tabla, const ParametrosInforme& e, QStringList& l)
{
    // Columns past the table's (a run beyond 12 periods) are asked, not shown.
    const int n = std::max(tabla.columnas(), e.NumeroPeriodos);
    l << u"<H2>Población por tiempo</H2>"_s << u"<TABLE id='MyTable' width='100%'>"_s;
    const QString ancho = FormatoInforme::TextoNumero(65.0 / double(n + 1));
    for (const auto& [id, fechas] : {std::pair{u"Desde"_s, &e.FechasDesde}, std::pair{u"Hasta"_s, &e.FechasHasta}}) {
        l << u"<TR id='%1'>"_s.arg(id) << u"<TH  width='35%'>&nbsp;</TH>"_s;
        for (int j = 1; j <= n; ++j) {
            if (j > tabla.columnas())
                AvisoInforme::FechaSinColumna(u"GenerarReporte"_s);
            else
                l << u"<TH  width='%1%'>%2</TH>"_s.arg(ancho, FormatoInforme::FechaMesDia((*fechas)[size_t(j)]));
        }
        l << u"</TR>"_s;
    }
    EscribirFilas(l, Disposicion(false), tabla, n, {12, u"<TR><TD>&nbsp;</TD></TR>"_s, {}, u"GenerarReporte"_s});
    l << u"</TABLE>"_s << u"<HR color='White'>"_s;
}

void EscribirFilas(QStringList& l, const std::vector<Linea>& disposicion, const TablaIndicadores& tabla, int columnas,
                   const EstiloFilas& estilo)
{
    for (const Linea& x : disposicion) {
        switch (x.tipo) {
        case Linea::Titulo1:
        case Linea::Titulo2:
            l << u"<TR>"_s << u"<TD class='%1'>%2</TD>"_s.arg(QString::fromUtf16(x.clase), QString::fromUtf16(x.texto));
            for (int i = 0; i < estilo.blancos; ++i)
                l << u"<TD>&nbsp;</TD>"_s;
            l << u"</TR>"_s;
            break;
        case Linea::Vacia:
            l << u"<TR></TR>"_s;
            break;
        case Linea::Separador:
            l << estilo.separador;
            break;
        case Linea::Dato: {
            l << u"<TR class='Normal' id='Fila%1' onmouseover=\"style.cursor='hand'; style.color='brown'\" "
                 u"onmouseout=\"style.color='black'\">"_s.arg(x.fila);
            const QString rotulo = estilo.rotulo ? estilo.rotulo(x) : QString::fromUtf16(x.texto);
            l << u"<TD class='%1'>%2</TD>"_s.arg(QString::fromUtf16(x.clase), rotulo);
            const int decimales = x.fila == 19 ? 2 : 1;
            for (int j = 1; j <= columnas; ++j) {
                if (j > tabla.columnas())
                    AvisoInforme::CeldaSinColumna(estilo.procedimiento);
                else
                    l << u"<TD>"_s + FormatoInforme::Patron(tabla.celda(x.fila, j), decimales) + u"</TD>"_s;
            }
            l << u"</TR>"_s;
            break;
        }
        }
    }
}

TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
             const Progreso& progreso, Medidas* medidas)
{
    // The run's trap: its own reads and the store are statements of it,
    // anything else fails the run, which a retry runs again from its start.
    const qsizetype inicio = cuerpo.size();
    return ReproduccionPorTiempo::AtraparCorrida(u"GenerarReporte"_s, [&] {
        cuerpo.resize(inicio);
        return CorridaInforme::Generar(PoblacionPorTiempo::Calcular, PoblacionPorTiempo::Pagina, c, e, cuerpo,
                                       progreso, medidas, u"GenerarReporte"_s);
    });
}

}  // namespace PoblacionPorTiempo
