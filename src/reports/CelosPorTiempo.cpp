#include "reports/CelosPorTiempo.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "reports/AvisoInforme.h"
#include "reports/ContadoresDias.h"
#include "reports/ContadoresReproduccion.h"
#include "reports/FormatoInforme.h"
#include "reports/LecturaInforme.h"
#include "reports/SeleccionInformes.h"
#include "reports/CorridaInforme.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <set>

using namespace Qt::StringLiterals;
using ContadoresDias::HistoriaReproductiva;
using SeleccionInformes::Estancia;
using SeleccionInformes::Intervalo;
using SeleccionInformes::Ventanas;

namespace CelosPorTiempo {

namespace {

// One heat-detection event of a collar.
struct EventoCollar {
    QDate dia;
    int hora = 0;  // 0 to 23
    qint32 hembra = 0, toro = 0;
    std::optional<QString> transmisor;  // none: a null identifier (one group of its own)
    std::optional<double> bateria, senal, lector;
};

// A level stored as text: the value when it reads as a number.
std::optional<double> nivel(const db::Statement& st, int col)
{
    switch (st.cellType(col)) {
    case db::CellType::Integer:
    case db::CellType::Real:
        return st.real(col);
    case db::CellType::Text: {
        bool ok = false;
        const double v = QString::fromUtf8(st.utf8(col)).trimmed().toDouble(&ok);
        return ok && std::isfinite(v) ? std::optional(v) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// The hour of day of a date-and-time column; a date alone is hour 0.
int hora(const db::Statement& st, int col)
{
    if (st.cellType(col) == db::CellType::Text) {
        const QByteArrayView texto = st.utf8(col);
        const auto* t = reinterpret_cast<const unsigned char*>(texto.data());
        const qsizetype n = texto.size();
        if (n == 10)
            return 0;
        if (n >= 13 && (t[10] == ' ' || t[10] == 'T') && t[11] >= '0' && t[11] <= '2' && t[12] >= '0' && t[12] <= '9') {
            const int h = (t[11] - '0') * 10 + (t[12] - '0');
            if (h < 24)
                return h;
        }
        return db::parseDateTime(QString::fromUtf8(texto)).time().hour();
    }
    const QTime h = db::toDateTime(QVariant(st.real(col))).time();
    return h.isValid() ? h.hour() : 0;
}

// Every collar event, by day; `leidas` is set once the read is whole.
std::vector<EventoCollar> eventosCollar(db::Connection& c, qint64& leidas)
{
    std::vector<EventoCollar> r;
    db::Statement st = c.prepare(u"SELECT FechaHora, IDHembra, IDToro, TransmisorImei, TransmisorBateria, "
                                 u"TransmisorSenal, LectorBateria FROM GraviloCelos WHERE FechaHora IS NOT NULL"_s);
    qint64 n = 0;
    while (st.next()) {
        ++n;
        EventoCollar e;
        e.dia = LecturaInforme::Fecha(st, 0);
        if (!e.dia.isValid())
            continue;
        e.hora = hora(st, 0);
        e.hembra = st.int32(1);
        e.toro = st.int32(2);
        if (!st.isNull(3))
            e.transmisor = st.value(3).toString();
        e.bateria = nivel(st, 4);
        e.senal = nivel(st, 5);
        e.lector = nivel(st, 6);
        r.push_back(std::move(e));
    }
    std::stable_sort(r.begin(), r.end(), [](const EventoCollar& a, const EventoCollar& b) { return a.dia < b.dia; });
    leidas = n;
    return r;
}

bool dentro(const std::vector<Intervalo>* ventanas, const QDate& dia)
{
    if (!ventanas)
        return false;
    for (const Intervalo& w : *ventanas)
        if ((!w.inicio.isValid() || !(dia < w.inicio)) && (!w.fin.isValid() || !(dia > w.fin)))
            return true;
    return false;
}

// Maiden and adult days as the engine counts them (end − start), plus the
// period's last day when the span reaches it: a female present all period
// averages one.
qint64 diasNovilla(const QDate& inicio, const QDate& fin, const Estancia& a, const QDate& madurez,
                   const QDate& primerParto)
{
    const qint64 d = ContadoresDias::NumeroDiasNovilla(inicio, fin, a.entrada, a.salida, madurez, primerParto);
    const bool hastaElFin =
        !(primerParto.isValid() && primerParto < fin) && !(a.salida.isValid() && a.salida < fin);
    return d > 0 && hastaElFin ? d + 1 : d;
}

qint64 diasVaca(const QDate& inicio, const QDate& fin, const Estancia& a, const QDate& primerParto)
{
    const qint64 d = ContadoresDias::NumeroDiasVaca(inicio, fin, a.entrada, a.salida, primerParto);
    const bool hastaElFin = !(a.salida.isValid() && a.salida < fin);
    return d > 0 && hastaElFin ? d + 1 : d;
}

// A double as its 15-digit text reads back.
double quinceCifras(double v) { return QString::number(v, 'g', 15).toDouble(); }

// An average of levels, rounded half to even; 0 without one.
double promedio(double suma, qint64 n) { return n > 0 ? std::nearbyint(suma / double(n)) : 0.0; }

void reportar(const Progreso& progreso, int porcentaje)
{
    if (progreso && !progreso(u"Avance del Proceso.."_s, porcentaje))
        throw db::makeError(3059);
}

// The sums of one period.
struct Periodo {
    qint64 transmisores = 0;
    double bateria = 0, senal = 0, lector = 0;
    std::array<qint64, 24> horas{};
    qint64 diasToro = 0;
    qint64 diasNovilla = 0, diasNovillaVacia = 0, diasVaca = 0, diasVacaVacia = 0;
    qint64 HM = 0, HA = 0, SM = 0, SA = 0, CM = 0, CA = 0;
};

void escribirPeriodo(TablaIndicadores& t, int col, const Periodo& p, double L)
{
    auto f = [&](int fila, double v) { t.fijar(fila, col, v); };
    using FormatoInforme::Redondear;
    const double N = double(p.transmisores);
    f(91, N);
    f(92, p.bateria);
    f(93, p.senal);
    f(94, p.lector);

    const double T = std::floor(double(p.diasToro) / L);
    const double diasHembras = double(p.diasNovilla + p.diasVaca);
    const double vacias = double(p.diasNovillaVacia + p.diasVacaVacia);
    const double hembras = std::floor(diasHembras / L), hembrasVacias = std::floor(vacias / L);
    f(95, T);
    f(96, std::floor(double(p.diasNovilla) / L));
    f(97, std::floor(double(p.diasNovillaVacia) / L));
    f(98, std::floor(double(p.diasVaca) / L));
    f(99, std::floor(double(p.diasVacaVacia) / L));
    f(100, hembras);
    f(101, hembrasVacias);
    f(102, N != 0 ? Redondear(hembras / N, 2) : 0.0);
    f(103, N != 0 ? Redondear(hembrasVacias / N, 2) : 0.0);
    f(104, T != 0 ? Redondear(hembras / T, 2) : 0.0);
    f(105, T != 0 ? Redondear(hembrasVacias / T, 2) : 0.0);

    // Detection: heats over those expected of the open females in L / 21 cycles.
    const double ciclos = L / 21.0;
    const double omd = double(p.diasNovillaVacia), oad = double(p.diasVacaVacia);
    const double HM = double(p.HM), HA = double(p.HA), HT = HM + HA;
    const double DM = omd > 0 ? HM / ((omd / L) * ciclos) * 100.0 : 0.0;
    const double DA = oad > 0 ? HA / ((oad / L) * ciclos) * 100.0 : 0.0;
    const double DT = omd + oad > 0 ? HT / ((oad / L) * ciclos + (omd / L) * ciclos) * 100.0 : 0.0;
    f(106, HM);
    f(107, Redondear(DM, 2));
    f(108, HA);
    f(109, Redondear(DA, 2));
    f(110, HT);
    f(111, Redondear(DT, 2));
    for (int h = 0; h < 24; ++h)
        f(112 + h, double(p.horas[size_t(h)]));

    const double SM = double(p.SM), SA = double(p.SA), ST = SM + SA;
    f(136, SM);
    f(137, HM > 0 ? Redondear(SM / HM * 100.0, 0) : 0.0);
    f(138, SA);
    f(139, HA > 0 ? Redondear(SA / HA * 100.0, 0) : 0.0);
    f(140, ST);
    f(141, HT > 0 ? Redondear(ST / HT * 100.0, 0) : 0.0);

    const double CM = double(p.CM), CA = double(p.CA);
    const double RM = SM != 0 ? CM / SM * 100.0 : 0.0;
    const double RA = SA != 0 ? CA / SA * 100.0 : 0.0;
    const double RT = ST != 0 ? (CM + CA) / ST * 100.0 : 0.0;
    f(142, CM);
    f(143, HM != 0 ? quinceCifras(CM / HM * 100.0) : 0.0);
    f(144, quinceCifras(RM));
    f(145, RM != 0 ? quinceCifras(DM * RM / 100.0) : 0.0);
    f(146, CA);
    f(147, HA != 0 ? quinceCifras(CA / HA * 100.0) : 0.0);
    f(148, quinceCifras(RA));
    f(149, RA != 0 ? quinceCifras(DA * RA / 100.0) : 0.0);
    f(150, CM + CA);
    f(151, quinceCifras(RT));
    f(152, RT != 0 ? quinceCifras(DT * RT / 100.0) : 0.0);
}

// One period's days and the windows of its selected animals.
struct Ventana {
    QDate inicio, fin;
    const Ventanas& ventanas;
    const std::vector<Intervalo>* de(qint32 id) const
    {
        const auto it = ventanas.find(id);
        return it == ventanas.end() ? nullptr : &it->second;
    }
};

// Collars: the period's events whose female or male is selected that day.
void sumarCollares(const std::vector<EventoCollar>& eventos, const Ventana& v, Periodo& per)
{
    std::set<std::optional<QString>> transmisores;
    double bateria = 0, senal = 0, lector = 0;
    qint64 nb = 0, ns = 0, nl = 0;
    auto it = std::lower_bound(eventos.begin(), eventos.end(), v.inicio,
                               [](const EventoCollar& a, const QDate& d) { return a.dia < d; });
    for (; it != eventos.end() && !(it->dia > v.fin); ++it) {
        if (!dentro(v.de(it->hembra), it->dia) && !dentro(v.de(it->toro), it->dia))
            continue;
        transmisores.insert(it->transmisor);
        ++per.horas[size_t(it->hora)];
        if (it->bateria) {
            bateria += *it->bateria;
            ++nb;
        }
        if (it->senal) {
            senal += *it->senal;
            ++ns;
        }
        if (it->lector) {
            lector += *it->lector;
            ++nl;
        }
    }
    per.transmisores = qint64(transmisores.size());
    per.bateria = promedio(bateria, nb);
    per.senal = promedio(senal, ns);
    per.lector = promedio(lector, nl);
}

// The histories of the run, each table read once. A table whose read
// failed is read again by the next step that needs it, under that step's
// own routine and number, until a read succeeds: only a failure adds asks.
class Lecturas {
public:
    Lecturas(db::Connection& c, const SeleccionInformes::Partos& partos, ContadoresDias::FilasLeidas& filas)
        : m_c(c), m_filas(filas), m_historias(ContadoresDias::DesdePartos(partos))
    {
        for (const ContadoresDias::Tabla t : {ContadoresDias::Tabla::Palpaciones, ContadoresDias::Tabla::CaloresServicios}) {
            try {
                ContadoresDias::LeerTabla(m_c, t, m_historias, &m_filas);
                leida(t) = true;
            } catch (const std::exception&) {
                // Told to the handler by the first step that needs it.
            }
        }
    }

    bool completas() const { return m_palpaciones && m_calores; }
    const ContadoresDias::Historias& todas() const { return m_historias; }
    const HistoriaReproductiva& de(qint32 id) const
    {
        static const HistoriaReproductiva sinHistoria;
        const auto it = m_historias.find(id);
        return it == m_historias.end() ? sinHistoria : it->second;
    }

    // The table, read now if it was not: a failure is asked under
    // `procedimiento` at `paso`, and the handler's answer is the result.
    FinPaso pedir(ContadoresDias::Tabla t, const QString& procedimiento, int paso)
    {
        if (leida(t))
            return FinPaso::Hecho;
        const ResultadoPaso r = AtraparErrores(
            procedimiento, u"basInformes"_s,
            [&] {
                ContadoresDias::LeerTabla(m_c, t, m_historias, &m_filas);
                leida(t) = true;
            },
            Trampa(paso));
        return r.fin;
    }

    // A counter's look-up of one female's conceptions at its step: after
    // "go on" the step finds nothing, after "leave" the counter gives 0.
    ContadoresDias::Concepciones concepciones(const QString& procedimiento, qint32 id)
    {
        return [this, procedimiento, id](int paso) -> const std::vector<QDate>* {
            static const std::vector<QDate> ninguna;
            switch (pedir(ContadoresDias::Tabla::Palpaciones, procedimiento, paso)) {
            case FinPaso::Hecho:
                return &de(id).concepciones;
            case FinPaso::Siguiente:
                return &ninguna;
            case FinPaso::Salida:
                break;
            }
            return nullptr;
        };
    }

    // One female's heats in the period, counted under their own routine
    // (0 when the read is gone on past or left).
    qint64 calores(qint32 id, const QDate& inicio, const QDate& fin)
    {
        if (pedir(ContadoresDias::Tabla::CaloresServicios, u"NumeroCaloresPeriodoAnimal"_s, 1) != FinPaso::Hecho)
            return 0;
        return ContadoresDias::NumeroCaloresPeriodoAnimal(inicio, fin, de(id));
    }

private:
    bool& leida(ContadoresDias::Tabla t) { return t == ContadoresDias::Tabla::Palpaciones ? m_palpaciones : m_calores; }

    db::Connection& m_c;
    ContadoresDias::FilasLeidas& m_filas;
    ContadoresDias::Historias m_historias;
    bool m_palpaciones = false, m_calores = false;
};

// The flock: each selected sire's days, and each selected female's maiden
// and adult days, open or not, with her heats. `entrePasadas`, when given,
// runs after the maiden pass and before the adult pass.
void sumarRebano(const SeleccionInformes::MotorSeleccion& motor, Lecturas& lecturas,
                 const std::optional<double>& maxima, const Ventana& v, Periodo& per,
                 const std::function<void()>& entrePasadas = {})
{
    // With every table read each female is visited once; after a failed read
    // the maiden pass runs over all of them before the adult pass, so the
    // counters ask in their report's order.
    const bool completas = lecturas.completas();
    auto pasada = [&](bool novillas, bool vacas) {
        qint32 anterior = 0;
        bool primero = true;
        for (const Estancia& a : motor.estancias()) {
            if (!primero && a.id == anterior)
                continue;
            primero = false;
            anterior = a.id;
            if (!v.de(a.id))
                continue;
            if (a.sexo == 0) {
                if (a.rep == 1 && novillas)
                    per.diasToro += ContadoresDias::NumeroDiasToro(v.inicio, v.fin, a.entrada, a.salida);
                continue;
            }
            if (a.sexo != 1)
                continue;
            const HistoriaReproductiva& h = lecturas.de(a.id);
            const QDate primerParto = h.partos.empty() ? QDate() : h.partos.front();
            const qint64 calores = completas ? ContadoresDias::NumeroCaloresPeriodoAnimal(v.inicio, v.fin, h) : 0;
            if (novillas) {
                const QDate madurez = ContadoresDias::FechaMadurez(a.nacimiento, maxima);
                const qint64 dn = diasNovilla(v.inicio, v.fin, a, madurez, primerParto);
                per.diasNovilla += dn;
                per.diasNovillaVacia +=
                    completas ? ContadoresDias::NumeroDiasNovillaVacia(v.inicio, v.fin, a.entrada, a.salida, madurez, h)
                              : ContadoresDias::NumeroDiasNovillaVacia(
                                    v.inicio, v.fin, a.entrada, a.salida, madurez, h,
                                    lecturas.concepciones(u"NumeroDiasNovillaVacia"_s, a.id));
                if (dn > 0)
                    per.HM += completas ? calores : lecturas.calores(a.id, v.inicio, v.fin);
            }
            if (vacas) {
                const qint64 dv = diasVaca(v.inicio, v.fin, a, primerParto);
                per.diasVaca += dv;
                per.diasVacaVacia +=
                    completas ? ContadoresDias::NumeroDiasVacaVacia(v.inicio, v.fin, a.entrada, a.salida, h)
                              : ContadoresDias::NumeroDiasVacaVacia(v.inicio, v.fin, a.entrada, a.salida, h,
                                                                    lecturas.concepciones(u"NumeroDiasVacaVacia"_s, a.id));
                if (dv > 0)
                    per.HA += completas ? calores : lecturas.calores(a.id, v.inicio, v.fin);
            }
        }
    };
    if (completas && !entrePasadas) {
        pasada(true, true);
    } else {
        pasada(true, false);
        if (entrePasadas)
            entrePasadas();
        pasada(false, true);
    }
}

// Services and conceptions inside a window of their animal. A service after
// any calving is an adult's; a conception after one numbered above 0;
// conceptions are distinct (animal, day) pairs.
void sumarServicios(const ContadoresDias::Historias& historias, const Ventana& v, Periodo& per)
{
    for (const auto& [id, h] : historias) {
        const auto* w = v.de(id);
        if (!w)
            continue;
        for (auto s = std::lower_bound(h.servicios.begin(), h.servicios.end(), v.inicio);
             s != h.servicios.end() && !(*s > v.fin); ++s) {
            if (!dentro(w, *s))
                continue;
            const bool adulta = !h.partos.empty() && h.partos.front() < *s;
            ++(adulta ? per.SA : per.SM);
        }
        QDate previa;
        for (auto x = std::lower_bound(h.concepciones.begin(), h.concepciones.end(), v.inicio);
             x != h.concepciones.end() && !(*x > v.fin); ++x) {
            if (*x == previa || !dentro(w, *x))
                continue;
            previa = *x;
            const bool adulta = !h.partosNumerados.empty() && h.partosNumerados.front() < *x;
            ++(adulta ? per.CA : per.CM);
        }
    }
}

}  // namespace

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
    if (n < 1 || e.Periodicidad < 1 || !e.FechaFinalInforme.isValid())
        throw db::Error(ControlErrores::Err::ValorPropiedadNoValido, u"No se ha fijado el período del informe."_s);
    TablaIndicadores tabla(kPrimeraFila, kUltimaFila, std::min(n, AvisoInforme::kMaximoColumnas));

    ContadoresDias::CargarEdadesCategorias(*c, e);
    reportar(progreso, 0);

    const SeleccionInformes::MotorSeleccion motor(c, e, SeleccionInformes::Criterios::DelFiltro, {}, u"ReproduccionPorTiempoTasaPrenez"_s);
    e.FiltroPorParto = motor.filtroPorParto();
    ContadoresDias::FilasLeidas filas = motor.filasLeidas();
    Lecturas lecturas(*c, motor.partos(), filas);
    // The collar events and the maiden age limit, each read once for the
    // run under its trap: gone on past, the run goes on without them.
    const QString trampa = u"ReproduccionPorTiempoTasaPrenez"_s;
    std::vector<EventoCollar> eventos;
    qint64 leidasCollar = 0;
    AvisoInforme::Sentencia(trampa, [&] { eventos = eventosCollar(*c, leidasCollar); });
    filas.emplace_back(u"GraviloCelos"_s, leidasCollar);
    std::optional<double> maxima;
    AvisoInforme::Sentencia(trampa, [&] { maxima = ContadoresDias::MaximaCrecimientoII(*c); });
    etapa(u"lectura y selección"_s);
    motor.GuardarIncluidos();
    motor.GuardarTempParto();
    etapa(u"Incluidos y TempParto"_s);

    // A table still unread is asked for again by the run's own services and
    // conceptions steps; "go on" leaves their counts 0.
    auto pedir = [&](ContadoresDias::Tabla t) {
        if (lecturas.pedir(t, trampa, 0) == FinPaso::Salida)
            AvisoInforme::Abandonar();
    };
    int avance = 0;
    SeleccionInformes::SeleccionPeriodo ultima;
    for (int k = 0; k < n; ++k) {
        const QDate fin = e.FinPeriodo(k), inicio = e.InicioPeriodo(k);
        const int col = n - k;
        e.FechaInicioPeriodo = inicio;
        e.FechaFinPeriodo = fin;
        e.ColumnaPeriodo = col;
        // Gone on past a period without a column, its progress step still runs.
        if (col > AvisoInforme::kMaximoColumnas) {
            // Its dates, then each row write after the selection, with the
            // period still worked out between them so that a failure of its
            // own data is asked where any other period asks it; its figures
            // have no column to go to. The hour rows are cleared at once and
            // counted up once per collar event.
            AvisoInforme::PeriodoSinColumna(*c, col, trampa, {});
            const auto escribir = [&](int desde, int hasta) {
                for (int fila = desde; fila <= hasta; ++fila)
                    AvisoInforme::FilaSinColumna(*c, col, trampa, fila);
            };
            const SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
            e.SeleccionDinamica = true;
            const Ventanas propias = sel.enVigor ? Ventanas() : motor.EstanciasGranja(inicio, fin);
            const Ventana v{inicio, fin, sel.enVigor ? sel.ventanas : propias};
            Periodo per;
            sumarCollares(eventos, v, per);
            escribir(kPrimeraFila, 95);
            sumarRebano(motor, lecturas, maxima, v, per, [&] { escribir(96, 97); });
            escribir(98, 111);
            escribir(112, 112);
            for (int h = 0; h < 24; ++h)
                for (qint64 i = 0; i < per.horas[size_t(h)]; ++i)
                    AvisoInforme::FilaSinColumna(*c, col, trampa, 112 + h);
            pedir(ContadoresDias::Tabla::CaloresServicios);
            escribir(136, 141);
            pedir(ContadoresDias::Tabla::Palpaciones);
            escribir(142, kUltimaFila);
            e.SeleccionDinamica = false;
        } else {
            e.FechasDesde[size_t(col)] = inicio;
            e.FechasHasta[size_t(col)] = fin;
            const double L = double(inicio.daysTo(fin) + 1);

            SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
            e.SeleccionDinamica = true;
            const Ventanas propias = sel.enVigor ? Ventanas() : motor.EstanciasGranja(inicio, fin);
            const Ventana v{inicio, fin, sel.enVigor ? sel.ventanas : propias};
            Periodo per;
            sumarCollares(eventos, v, per);
            sumarRebano(motor, lecturas, maxima, v, per);
            pedir(ContadoresDias::Tabla::CaloresServicios);
            pedir(ContadoresDias::Tabla::Palpaciones);
            sumarServicios(lecturas.todas(), v, per);
            escribirPeriodo(tabla, col, per, L);
            e.SeleccionDinamica = false;
            ultima = std::move(sel);
        }

        // Progress: 100 / n more each period (halves to even); from 90 on, done.
        avance += int(std::nearbyint(100.0 / n));
        reportar(progreso, avance < 90 ? avance : 100);
    }
    etapa(u"períodos"_s);
    motor.GuardarIncluidosDinamicos(ultima, e.FechaInicioPeriodo, e.FechaFinPeriodo);
    etapa(u"IncluidosDinamicos"_s);
    if (!motor.avisos().isEmpty())
        ControlErrores::ManejoErrores(ControlErrores::Err::Registro, motor.avisos().join(u' '),
                                      u"ReproduccionPorTiempoTasaPrenez"_s,
                                      u"basInformes"_s);
    if (medidas)
        medidas->filasLeidas = std::move(filas);
    return tabla;
}

namespace {

const char16_t* const kRotulos[62] = {
    u"Nº de transmisores.",
    u"Transmisor Bater&iacute;a %",
    u"Transmisor Señal %",
    u"Lector Bater&iacute;a",
    u"Nº de Carneros",
    u"Borrega Vientre (pomedio periodo)",
    u"Borrega Vientre Vac&iacute;as",
    u"Ovejas (promedio periodo)",
    u"Ovejas Vac&iacute;as",
    u"Total Hembras (promedio periodo)",
    u"Hembras Vac&iacute;as",
    u"Hembras / Carnero con Equipo",
    u"Hembras Vac&iacute;as / Carnero con Equipo",
    u"Hembras / Carnero",
    u"Hembras Vac&iacute;as / Carnero",
    u"Nº Celos Borregas Vientre",
    u"% Detecci&oacute;n de Celos Borregas Vientre",
    u"Nº Celos Ovejas",
    u"% Detecci&oacute;n de Celos Ovejas",
    u"Nº Celos Total",
    u"% Detecci&oacute;n de Celos",
    u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11",
    u"12", u"13", u"14", u"15", u"16", u"17", u"18", u"19", u"20", u"21", u"22", u"23",
    u"Nº Servicios Borregas Vientre",
    u"% Celos Servidos Borregas Vientre",
    u"Nº Servicios Ovejas",
    u"% Celos Servidos Ovejas",
    u"Nº Servicios",
    u"% Celos Servidos",
    u"Concepciones Borregas Vientre",
    u"% Celos con Preñez Borregas Vientre",
    u"% Servicios con Preñez Borregas Vientre",
    u"Tasa de Preñez Borregas Vientre",
    u"Concepciones Ovejas",
    u"% Celos con Preñez Ovejas",
    u"% Servicios con Preñez Ovejas",
    u"Tasa de Preñez Ovejas",
    u"Concepciones",
    u"% Servicios con Preñez",
    u"Tasa de Preñez",
};

// The sections: heading cell and first and last page row.
struct Seccion {
    const char16_t* encabezado;
    int desde, hasta;
};
constexpr Seccion kSecciones[] = {
    {u"<TD class='Tit2'>&nbsp;Equipo detector de celos</TD>", 1, 4},
    {u"<TD class='Tit2'>&nbsp;Poblaci&oacute;n</TD>", 5, 15},
    {u"<TD class='Tit2'>&nbsp;Celos</TD>", 16, 21},
    {u"<TD class='Tit2'>&nbsp;Horas Celos</TD>", 22, 45},
    {u"<TD class='Tit1'>Servicios</TD>", 46, 51},
    {u"<TD class='Tit2'>&nbsp;Concepciones</TD>", 52, 62},
};

}  // namespace

void Pagina(const TablaIndicadores& tabla, const ParametrosInforme& e, QStringList& l)
{
    const int n = std::max(tabla.columnas(), e.NumeroPeriodos);
    const QString ancho = FormatoInforme::TextoNumero(65.0 / double(n + 1));
    // Columns past the table's (a run beyond 12 periods) are asked, not
    // shown; the page first stores the periods' dates again, the newest first.
    const QString trampa = u"ImprimirReproduccionPorTiempoTazaPrenez"_s;
    for (int k = n; k > tabla.columnas(); --k) {
        AvisoInforme::FechaSinColumna(trampa);
        AvisoInforme::FechaSinColumna(trampa);
    }
    l << u"<H2>Informe de calor-servicio-concepci&oacute;n (Periodicidad m&aacute;xima de un año)</H2>"_s
      << u"<TABLE width='90%'>"_s;
    // The date rows: "width" in the start dates, "WIDTH" in the end dates and the goal cells.
    l << u"<TR ID='Desde'>"_s << u"<TH  width='25%'>&nbsp;</TH>"_s;
    for (int j = 1; j <= n; ++j) {
        if (j > tabla.columnas())
            AvisoInforme::FechaSinColumna(trampa);
        else
            l << u"<TH  width='%1%'>%2</TH>"_s.arg(ancho, FormatoInforme::FechaMesDia(e.FechasDesde[size_t(j)]));
    }
    l << u"<TH  WIDTH='%1%'>Meta</TH>"_s.arg(ancho) << u"</TR>"_s;
    l << u"<TR ID='Hasta'>"_s << u"<TH  width='25%'>&nbsp;</TH>"_s;
    for (int j = 1; j <= n; ++j) {
        if (j > tabla.columnas())
            AvisoInforme::FechaSinColumna(trampa);
        else
            l << u"<TH  WIDTH='%1%'>%2</TH>"_s.arg(ancho, FormatoInforme::FechaMesDia(e.FechasHasta[size_t(j)]));
    }
    l << u"<TH  WIDTH='%1%'>Meta</TH>"_s.arg(ancho) << u"</TR>"_s;
    l << u"<TR>"_s << u"<TD><BR><BR></TD>"_s << u"</TR>"_s;
    l << u"<TR>"_s << u"<TD class='Tit1'>INDICADOR</TD>"_s;
    for (int j = 1; j <= n; ++j)
        l << u"<TD>&nbsp;</TD>"_s;
    l << u"</TR>"_s;

    for (const Seccion& s : kSecciones) {
        const bool servicios = s.desde == 46;
        const bool horas = s.desde == 22;
        l << u"<TR>"_s << (servicios ? u"<TD><BR><BR></TD>"_s : u"<TD><BR></TD>"_s) << u"</TR>"_s;
        l << u"<TR>"_s << QString::fromUtf16(s.encabezado);
        for (int j = 1; j <= n; ++j)
            l << (horas ? u"<TD name='HorasCelos' id='HorasCelos%1'><img src='res/Graficos.jpg' "
                          u"onmouseover=\"style.cursor='hand'\"></TD>"_s.arg(j)
                        : u"<TD>&nbsp;</TD>"_s);
        l << u"</TR>"_s;
        if (servicios)
            l << u"<TR>"_s << u"<TD><BR></TD>"_s << u"</TR>"_s;
        for (int k = s.desde; k <= s.hasta; ++k) {
            l << u"<TR class='Normal' id='Fila%1' onmouseover=\"style.cursor='hand'; style.color='brown'\" "
                 u"onmouseout=\"style.color='black'\">"_s.arg(k);
            l << u"<TD class='Elem'>&nbsp;&nbsp;"_s + QString::fromUtf16(kRotulos[k - 1]) + u"</TD>"_s;
            const int decimales = k == 8 ? 2 : 1;
            for (int j = 1; j <= n; ++j) {
                if (j > tabla.columnas())
                    AvisoInforme::CeldaSinColumna(trampa);
                else
                    l << u"<TD>"_s + FormatoInforme::Patron(tabla.celda(kPrimeraFila - 1 + k, j), decimales) +
                             u"</TD>"_s;
            }
            l << u"</TR>"_s;
        }
    }
    l << u"</TABLE>"_s << u"<HR color='White'>"_s;
}

QStringList Pagina(const TablaIndicadores& tabla, const ParametrosInforme& e)
{
    QStringList l;
    Pagina(tabla, e, l);
    return l;
}

TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                         const Progreso& progreso, Medidas* medidas)
{
    TablaIndicadores t = Calcular(c, e, progreso, medidas);
    CorridaInforme::Etapas<Medidas> etapa(medidas);
    // The store is one transaction under the run's trap: gone on past, the
    // page is still written from the table computed.
    AvisoInforme::Sentencia(u"ReproduccionPorTiempoTasaPrenez"_s, [&] { t.GuardarInformePorTiempo(c); });
    etapa(u"InformePorTiempo"_s);
    Pagina(t, e, cuerpo);
    etapa(u"página"_s);
    return t;
}

}  // namespace CelosPorTiempo
