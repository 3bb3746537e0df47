#include "webanalysis/IndicadoresSistemaExperto.h"

#include "core/AtraparErrores.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "reports/ArbolReproduccion.h"
#include "reports/ArbolesAnalisis.h"
#include "reports/AvisoInforme.h"
#include "reports/ContadoresDias.h"
#include "reports/FormatoInforme.h"
#include "reports/LecturaInforme.h"
#include "reports/LecturasLeche.h"
#include "reports/Medianas.h"
#include "reports/PoblacionPorTiempo.h"
#include "reports/SeleccionInformes.h"
#include "webanalysis/basAnalisisAutomatico.h"

#include <QLocale>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using namespace Qt::StringLiterals;

namespace basAnalisisAutomatico {

namespace {

double fila(const TablaIndicadores& t, int f) { return t.celda(f, 1).isNull() ? 0.0 : t.valor(f, 1); }

QString campo(const char16_t* nombre, double valor) { return CampoOculto(QString::fromUtf16(nombre), FormatoIndicador(valor)); }

// The rows of one table copied into a wider one (only the cells set).
void copiar(const TablaIndicadores& de, TablaIndicadores& a)
{
    for (int f = de.primeraFila(); f <= de.ultimaFila(); ++f)
        if (f >= a.primeraFila() && f <= a.ultimaFila() && !de.celda(f, 1).isNull())
            a.fijar(f, 1, de.valor(f, 1));
}

// The period as the report state's first column, as the trees leave it.
void fijarPeriodo(ParametrosInforme& e, const QDate& inicio, const QDate& fin)
{
    e.NumeroPeriodos = 0;
    e.FechaFinalInforme = fin;
    e.FechaInicioPeriodo = inicio;
    e.FechaFinPeriodo = fin;
    e.ColumnaPeriodo = 1;
    e.FechasDesde[1] = inicio;
    e.FechasHasta[1] = fin;
}

}  // namespace

std::pair<QDate, QDate> PeriodoAnalisis(db::Connection& c)
{
    QDate inicio, fin;
    db::Statement st = c.prepare(u"SELECT Inicial, Final FROM FechasListados LIMIT 1"_s);
    if (st.next()) {
        inicio = LecturaInforme::Fecha(st, 0);
        fin = LecturaInforme::Fecha(st, 1);
    }
    // A first day after the last is taken as stored: its spans have no days.
    if (!inicio.isValid() || !fin.isValid())
        throw db::Error(db::err::kConversion, u"El intervalo de análisis no es válido."_s);
    return {inicio, fin};
}

// ---- Population -------------------------------------------------------------

namespace {

// A row written from a sum of the class counters, or a ratio of such a sum.
struct FilaSumada {
    int fila;
    std::vector<int> sumandos;
    int divisor = 0;  // a ratio: the counter row below the sum; 0 for the sum
    int decimales = -1;
};

// The population's class counters and the sums written from them are
// 16-bit. Each increment past 32,767 is an overflow for the calculator's
// trap (past it the increment is skipped), a sum passing it fails its row
// (past it the row is not written); leaving ends the calculator with the
// rows written before.
class TopeDieciseisBits {
public:
    TopeDieciseisBits(TablaIndicadores& t, std::shared_ptr<db::Connection> c) : m_t(t), m_c(std::move(c)) {}

    // The counters of a group, counted before the rows up to `escritas`
    // were written.
    void contadores(std::initializer_list<int> filas, int escritas)
    {
        for (int f : filas)
            for (double v = fila(m_t, f); v > kTope; --v) {
                desborda(escritas);
                m_t.fijar(f, 1, kTope);
            }
    }
    // The sums, in the order they are written.
    void sumas(std::initializer_list<FilaSumada> filas)
    {
        for (const FilaSumada& s : filas) {
            double suma = 0;
            for (int f : s.sumandos)
                suma += fila(m_t, f);
            if (suma > kTope) {
                desborda(s.fila - 1);
                m_omitidas.insert(s.fila);
                continue;
            }
            double v = suma;
            if (s.divisor)
                v = fila(m_t, s.divisor) > 0 ? suma / fila(m_t, s.divisor) : 0.0;
            if (s.decimales >= 0)
                v = FormatoInforme::Redondear(v, s.decimales);
            m_t.fijar(s.fila, 1, v);
        }
    }
    // The table as it is stored: the rows that failed left out.
    TablaIndicadores guardable() const { return copia(m_t.ultimaFila()); }

private:
    static constexpr double kTope = 32767;

    void desborda(int escritas)
    {
        try {
            AvisoInforme::PasoFallido(ControlErrores::Err::Desbordamiento, u"Desbordamiento"_s,
                                      u"CalcularIndicadoresPoblacion"_s, 0, u"basAnalisisAutomatico"_s);
        } catch (const db::Error&) {
            copia(escritas).GuardarInformePorTiempo(m_c);
            throw;
        }
    }
    TablaIndicadores copia(int hasta) const
    {
        TablaIndicadores r(m_t.primeraFila(), m_t.ultimaFila(), 1);
        for (int f = m_t.primeraFila(); f <= hasta; ++f)
            if (!m_t.celda(f, 1).isNull() && !m_omitidas.count(f))
                r.fijar(f, 1, m_t.valor(f, 1));
        return r;
    }

    TablaIndicadores& m_t;
    std::shared_ptr<db::Connection> m_c;
    std::unordered_set<int> m_omitidas;
};

}  // namespace

Indicadores CalcularIndicadoresPoblacion(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e)
{
    const auto [inicio, fin] = PeriodoAnalisis(*c);
    fijarPeriodo(e, inicio, fin);
    ContadoresDias::CargarEdadesCategorias(*c, e);
    const SeleccionInformes::MotorSeleccion motor(c, e);
    e.FiltroPorParto = motor.filtroPorParto();
    e.SeleccionDinamica = false;
    const PoblacionPorTiempo::Clasificador clasificador(motor, e, u"CalcularIndicadoresPoblacion"_s,
                                                        u"basAnalisisAutomatico"_s);
    TablaIndicadores t(1, PoblacionPorTiempo::kFilas, 1);
    // Incluidos alone: no group, paddock or calving windows.
    clasificador.Columna(t, 1, inicio, fin, SeleccionInformes::SeleccionPeriodo{});
    {
        TopeDieciseisBits tope(t, c);
        tope.contadores({1, 2, 4, 5, 7, 8, 10, 11, 13, 14}, 0);
        tope.sumas({{3, {1, 2}},
                    {6, {4, 5}},
                    {9, {7, 8}},
                    {12, {10, 11}},
                    {15, {13, 14}},
                    {16, {1, 2, 4, 5, 7, 8, 10, 11, 13, 14}},
                    {17, {1, 4, 7, 10}},
                    {18, {2, 5, 8, 11}},
                    {19, {1, 4, 7, 10}, 13},
                    {20, {2, 5, 8, 11}, 13, 2},
                    {21, {10, 13}},
                    {22, {10, 13}, 14}});
        tope.contadores({24, 25, 33, 34, 42, 43, 51, 52, 61, 62}, 22);
        tope.sumas({{23, {24, 25}}, {32, {33, 34}}, {41, {42, 43}}, {50, {51, 52}}, {59, {61, 62}}});
        t = tope.guardable();
    }
    t.GuardarInformePorTiempo(c);

    auto por100 = [&](int a, int b) { return DividirSeguro(fila(t, a), fila(t, b)) * 100; };
    QString campos;
    campos += campo(u"txtPorcentajeMortalidadHembraReposicion", por100(57, 10));
    campos += campo(u"txtPorcentajeMortalidadHembraCrecimientoI", por100(39, 4));
    campos += campo(u"txtPorcentajeMortalidadHembraCrecimientoIi", por100(48, 7));
    campos += campo(u"txtPorcentajeHembrasLactantesVacas", por100(1, 13));
    campos += campo(u"txtPorcentajeHembrasCrecimientoIVacas", por100(4, 13));
    campos += campo(u"txtPorcentajeHembrasCrecimientoIiVacas", por100(7, 13));
    campos += campo(u"txtPorcentajeHembrasReposicionVacas", por100(10, 13));
    campos += campo(u"txtPorcentajeMortalidadVacas", por100(67, 13));
    campos += campo(u"txtPorcentajeTasaSalida", por100(64, 13));
    // Without the parameter's row the expert system gets a bare "0". An
    // area that is empty or no number is a conversion error for the
    // calculator's trap: retry reads it again, past it the field is left out.
    AtraparErrores(u"CalcularIndicadoresPoblacion"_s, u"basAnalisisAutomatico"_s, [&] {
        db::Statement st =
            c->prepare(u"SELECT Valor FROM ParamAnalisisAutomatico WHERE IDParamAnalisisAutomatico = 5"_s);
        if (!st.next()) {
            campos += CampoOculto(u"txtCapacidadDeCargaVacasHa"_s, u"0"_s);
            return;
        }
        bool numero = false;
        const double area = st.isNull(0) ? 0.0 : QLocale::c().toDouble(st.text(0).trimmed(), &numero);
        if (!numero)
            throw db::Error(ControlErrores::Err::TiposNoCoinciden, u"No coinciden los tipos"_s);
        campos += campo(u"txtCapacidadDeCargaVacasHa", DividirSeguro(fila(t, 13), area));
    });
    return {std::move(t), campos};
}

// ---- Meat -------------------------------------------------------------------

QString ImprimirIndicadoresProduccionCarne(db::Connection& c)
{
    std::unordered_map<int, double> v;
    db::Statement st = c.prepare(u"SELECT \"Número\", \"1\" FROM InformePorTiempo "
                                 u"WHERE \"Número\" IN (23, 26, 29, 101, 114, 175, 176, 177)"_s);
    while (st.next()) {
        if (!st.isNull(1)) {
            v[int(st.int64(0))] = std::floor(st.real(1));
            continue;
        }
        // An empty row goes to the central handler; past it that input is 0,
        // leaving it ends the fields.
        const ResultadoPaso paso =
            AtraparErrores(u"ImprimirIndicadoresProduccionCarne"_s, u"basAnalisisAutomatico"_s, [] {
                throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s);
            });
        if (!paso.siguio())
            AvisoInforme::Abandonar();
    }
    // The five counts and the calvings' sum are 16-bit: beyond them is an
    // overflow for the trap; past it the value stays 0, leaving ends the fields.
    auto desborda = [](double x) { return x > 32767 || x < -32768; };
    auto desbordamiento = [] {
        const ResultadoPaso paso =
            AtraparErrores(u"ImprimirIndicadoresProduccionCarne"_s, u"basAnalisisAutomatico"_s, [] {
                throw db::Error(ControlErrores::Err::Desbordamiento, u"Desbordamiento"_s);
            });
        if (!paso.siguio())
            AvisoInforme::Abandonar();
    };
    for (int f : {23, 26, 29, 101, 114})
        if (v.count(f) && desborda(v[f])) {
            v.erase(f);
            desbordamiento();
        }
    auto n = [&](int f) { return v.count(f) ? v[f] : 0.0; };
    double partos = n(101) + n(114);
    if (desborda(partos)) {
        partos = 0;
        desbordamiento();
    }
    const double nacidosPorParto = partos != 0 ? n(23) / partos : 0.0;
    const double descarte = n(23) < 1 ? 0.0 : n(26) / n(23) * 100;
    const double mortalidad = n(23) < 1 ? 0.0 : n(29) / n(23) * 100;
    double diferencia = 0, ganancia = 0;
    if (n(176) != 0)
        diferencia = n(176) - n(177);
    if (n(175) != 0)
        ganancia = diferencia / n(175);
    QString campos;
    campos += campo(u"txtPesoNacimientoKilogramos", n(177));
    campos += campo(u"txtGananciaDiaGramos", ganancia * 1000);
    campos += campo(u"txtNacidosVivosParto", nacidosPorParto);
    campos += campo(u"txtPorcentajeMortalidadPredestete", mortalidad);
    campos += campo(u"txtPorcentajeDescarteCrias", descarte);
    return campos;
}

Indicadores CalcularIndicadoresProduccionCarne(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e)
{
    // A record whose age needs a birth date it lacks, and a female of the
    // female-years without her entry or birth date, go to the handler under
    // the calculator; going on leaves them out.
    TablaIndicadores t = ArbolesAnalisis::CalcularCarne(c, e, {}, nullptr, nullptr, false,
                                                        u"CalcularIndicadoresProduccionCarne"_s,
                                                        u"basAnalisisAutomatico"_s, true);
    t.GuardarInformePorTiempo(c);
    return {std::move(t), ImprimirIndicadoresProduccionCarne(*c)};
}

// ---- Milk -------------------------------------------------------------------

namespace {

struct Control {
    QDate fecha;
    std::optional<double> litros;
    bool primero = false;
    int segundos = 0;  // its time of day
};

// The latest date of `fechas` (sorted) strictly before `dia`.
QDate ultimaAntes(const std::vector<QDate>& fechas, const QDate& dia)
{
    auto it = std::lower_bound(fechas.begin(), fechas.end(), dia);
    return it == fechas.begin() ? QDate() : *std::prev(it);
}

// The animals of Incluidos, as the selection left it.
std::unordered_set<qint32> leerIncluidos(db::Connection& c)
{
    std::unordered_set<qint32> r;
    db::Statement st = c.prepare(u"SELECT IDAnimal FROM Incluidos"_s);
    while (st.next())
        r.insert(qint32(st.int64(0)));
    return r;
}

// The lactation rows 158 to 174 of the included animals, in memory from one
// read of each event table.
// `cuenta` says whether an event of the period counts (its animal's
// windows); `rendimiento180`, when given, gets the 165-194-day median.
void FilasLactancia(const std::shared_ptr<db::Connection>& c, const std::unordered_set<qint32>& incluidos,
                    const QDate& inicio, const QDate& fin, TablaIndicadores& t,
                    const std::function<bool(qint32, const QDate&)>& cuenta, double* rendimiento180,
                    const QString& modulo)
{
    auto esIncluido = [&](qint32 id) { return incluidos.count(id) > 0; };
    auto sinLitros = [&modulo] {
        AvisoInforme::PasoFallido(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s,
                                  u"CalcularIndicadoresProduccionLeche"_s, 0, modulo);
    };
    // First milkings of any date (few rows), dryings-off, then only the
    // recordings from the earliest lactation start a drying-off of the period
    // needs; the milk tree has read them for the period.
    std::unordered_map<qint32, std::vector<QDate>> primeros;
    const auto lecturaPrimeros = LecturasLeche::Primeros(c);
    for (const LecturasLeche::Primero& p : *lecturaPrimeros)
        if (esIncluido(p.id))
            primeros[p.id].push_back(p.fecha);
    for (auto& [id, v] : primeros)
        std::sort(v.begin(), v.end());
    std::unordered_map<qint32, std::vector<QDate>> secados;
    const auto lecturaSecados = LecturasLeche::Secados(c);
    for (const auto& [id, v] : *lecturaSecados)
        if (esIncluido(id))
            secados.emplace(id, v);
    QDate desde = inicio;
    for (const auto& [id, v] : secados)
        for (const QDate& s : v)
            if (inicio <= s && s <= fin)
                if (const auto it = primeros.find(id); it != primeros.end())
                    if (const QDate f = ultimaAntes(it->second, s); f.isValid() && f < desde)
                        desde = f;
    std::unordered_map<qint32, std::vector<Control>> controles;
    auto agregar = [&](const std::shared_ptr<const std::vector<LecturasLeche::Control>>& filas) {
        for (const LecturasLeche::Control& k : *filas)
            if (esIncluido(k.id))
                controles[k.id].push_back({k.fecha, k.litros, k.primero, k.segundos});
    };
    // By date, as one read from `desde` would give them.
    if (desde < inicio)
        agregar(LecturasLeche::Controles(c, desde, inicio));
    agregar(LecturasLeche::Controles(c, inicio, fin.addDays(1)));
    // A lactation read by its date through the index by animal, date and
    // litres: a day's recordings by their time, one moment's by their litres
    // (empty first), then as read.
    const auto orden = [](const Control& k) {
        return std::make_tuple(k.fecha, k.segundos, k.litros.has_value(), k.litros.value_or(0.0));
    };
    for (auto& [id, v] : controles)
        std::stable_sort(v.begin(), v.end(), [&](const Control& a, const Control& b) { return orden(a) < orden(b); });
    std::unordered_map<qint32, std::vector<QDate>> partos;
    {
        db::Statement st = c->prepare(u"SELECT IDAnimal, Fecha FROM Partos WHERE Fecha IS NOT NULL"_s);
        while (st.next()) {
            const qint32 id = qint32(st.int64(0));
            const QDate f = LecturaInforme::Fecha(st, 1);
            if (esIncluido(id) && f.isValid())
                partos[id].push_back(f);
        }
    }
    for (auto& [id, v] : partos)
        std::sort(v.begin(), v.end());
    const auto horasParto = LecturaInforme::HorasDePartos(*c);
    auto enPeriodo = [&](const QDate& d) { return inicio <= d && d <= fin; };
    static const std::vector<QDate> kNinguna;
    auto de = [&](const std::unordered_map<qint32, std::vector<QDate>>& m, qint32 id) -> const std::vector<QDate>& {
        auto it = m.find(id);
        return it == m.end() ? kNinguna : it->second;
    };

    // Stages: days since the latest calving strictly before the recording;
    // the start takes up to 15 days, 15 included.
    struct Etapa {
        int fila, desde, hasta;  // desde <= d < hasta
    };
    const Etapa etapas[] = {{158, INT_MIN, 15}, {160, 45, 75}, {163, 135, 165}, {166, 225, 255}, {168, 290, 320}};
    std::vector<double> porEtapa[5];
    std::vector<double> a180;
    for (const auto& [id, v] : controles)
        for (const Control& k : v) {
            if (!enPeriodo(k.fecha) || !cuenta(id, k.fecha))
                continue;
            const QDate parto = ultimaAntes(de(partos, id), k.fecha);
            if (!parto.isValid())
                continue;
            // A time of day on either date makes the days a fraction.
            const double d = LecturaInforme::DiasDesdeParto(horasParto, id, parto, k.fecha, k.segundos);
            if (k.litros && d >= 165 && d < 195)
                a180.push_back(*k.litros);
            for (size_t i = 0; i < 5; ++i)
                if (i == 0 ? d <= 15 : d >= etapas[i].desde && d < etapas[i].hasta) {
                    // A stage recording without litres is no figure: the
                    // handler hears of it, going on leaves it out.
                    if (!k.litros)
                        sinLitros();
                    else
                        porEtapa[i].push_back(*k.litros);
                    break;
                }
        }
    for (size_t i = 0; i < 5; ++i)
        t.fijar(etapas[i].fila, 1, Medianas::Mediana(porEtapa[i]));
    if (rendimiento180)
        *rendimiento180 = Medianas::Mediana(a180);

    // Dryings-off of the period: lactation length from the last first milking
    // before each, and the lactation's litres by trapezoids.
    qint64 secadosPeriodo = 0;
    std::vector<double> duraciones, totales, totales305;
    for (const auto& [id, v] : secados)
        for (const QDate& s : v) {
            if (!enPeriodo(s) || !cuenta(id, s))
                continue;
            ++secadosPeriodo;
            const QDate f = ultimaAntes(de(primeros, id), s);
            if (!f.isValid())
                continue;
            duraciones.push_back(double(f.daysTo(s)));
            // A recording without litres is reported and left out of the
            // lactation: counted as 0 litres it would lower the total.
            std::vector<const Control*> lactancia;
            for (const Control& k : controles[id])
                if (f <= k.fecha && k.fecha <= s) {
                    if (k.litros)
                        lactancia.push_back(&k);
                    else
                        sinLitros();
                }
            if (lactancia.empty())
                continue;
            // A test's litres and each mean held in single precision; the
            // sums in double.
            double total = 0, total305 = 0;
            QDate p = lactancia.front()->fecha;
            float l = float(*lactancia.front()->litros);
            const QDate dia305 = f.addDays(305);
            for (size_t i = 1; i < lactancia.size(); ++i) {
                const QDate tf = lactancia[i]->fecha;
                const double m = *lactancia[i]->litros;
                const double antes = total;
                total += double(float((double(l) + m) / 2)) * double(p.daysTo(tf));
                if (f.daysTo(tf) <= 305)
                    total305 = total;
                else if (p < dia305)  // the pair that crosses day 305 gives its first litres up to it
                    total305 = antes + l * double(p.daysTo(dia305));
                p = tf;
                l = float(m);
            }
            totales.push_back(total);
            totales305.push_back(total305);
        }
    t.fijar(169, 1, double(secadosPeriodo));
    const double duracion = Medianas::Mediana(duraciones);
    t.fijar(170, 1, duracion);
    const double porLactancia = Medianas::Mediana(totales);
    t.fijar(172, 1, porLactancia);
    t.fijar(173, 1, duracion > 0 && !totales.empty() ? porLactancia / duracion : 0.0);
    t.fijar(174, 1, Medianas::Mediana(totales305));

    // Dry period: calvings of the period after an earlier one whose last
    // drying-off comes after the last first milking.
    std::vector<double> secos;
    for (const auto& [id, v] : partos)
        for (const QDate& parto : v) {
            if (!enPeriodo(parto) || !cuenta(id, parto) || !ultimaAntes(v, parto).isValid())
                continue;
            const QDate secado = ultimaAntes(de(secados, id), parto);
            const QDate primero = ultimaAntes(de(primeros, id), parto);
            if (secado.isValid() && primero.isValid() && secado > primero)
                secos.push_back(double(secado.daysTo(parto)));
        }
    t.fijar(171, 1, Medianas::Mediana(secos));
}

// Each animal's windows of IncluidosDinamicos (an open end runs on).
std::unordered_map<qint32, std::vector<std::pair<QDate, QDate>>> leerVentanas(db::Connection& c)
{
    std::unordered_map<qint32, std::vector<std::pair<QDate, QDate>>> r;
    db::Statement st = c.prepare(u"SELECT IDAnimal, FechaInicio, FechaFin FROM IncluidosDinamicos"_s);
    while (st.next())
        r[qint32(st.int64(0))].emplace_back(LecturaInforme::Fecha(st, 1), LecturaInforme::Fecha(st, 2));
    return r;
}

}  // namespace

Indicadores CalcularIndicadoresProduccionLeche(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e)
{
    return CalcularIndicadoresProduccionLeche(c, e, OpcionesLeche{});
}

Indicadores CalcularIndicadoresProduccionLeche(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                                               const OpcionesLeche& opciones)
{
    // The tree and the lactation rows read the recordings once.
    const SeleccionInformes::LecturaCompartida lectura(c);
    // The static form counts every included animal over the period; the
    // dynamic one keeps the criteria's windows.
    // A lactation whose ewe has no entry row, and a period without days or
    // of one day (the averages' divisors), go to the handler under the
    // calculator; going on counts the lactation from its own start or her
    // stay's, and an average as 0.
    const TablaIndicadores arbol = ArbolesAnalisis::CalcularLeche(
        c, e, {}, nullptr,
        opciones.porVentanas ? SeleccionInformes::Forma::Ventanas : SeleccionInformes::Forma::Incluidos,
        u"CalcularIndicadoresProduccionLeche"_s, u"CalcularIndicadoresProduccionLeche"_s, opciones.modulo,
        opciones.dividirUnDia);
    const auto [inicio, fin] = PeriodoAnalisis(*c);
    TablaIndicadores t(151, 174, 1);
    copiar(arbol, t);
    // The tree leaves Incluidos and IncluidosDinamicos as its selection built them.
    std::function<bool(qint32, const QDate&)> cuenta = [](qint32, const QDate&) { return true; };
    std::unordered_map<qint32, std::vector<std::pair<QDate, QDate>>> ventanas;
    if (opciones.porVentanas) {
        ventanas = leerVentanas(*c);
        cuenta = [&ventanas](qint32 id, const QDate& dia) {
            const auto it = ventanas.find(id);
            if (it == ventanas.end())
                return false;
            for (const auto& [desde, hasta] : it->second)
                if ((!desde.isValid() || desde <= dia) && (!hasta.isValid() || dia <= hasta))
                    return true;
            return false;
        };
    }
    FilasLactancia(c, leerIncluidos(*c), inicio, fin, t, cuenta, opciones.rendimiento180, opciones.modulo);
    t.GuardarInformePorTiempo(c);

    QString campos;
    campos += campo(u"txtLecheInicio", fila(t, 158));
    campos += campo(u"txtLeche60Dias", fila(t, 160));
    campos += campo(u"txtLeche150Dias", fila(t, 163));
    campos += campo(u"txtLeche240Dias", fila(t, 166));
    campos += campo(u"txtLeche305Dias", fila(t, 168));
    campos += campo(u"txtDiasSecos", fila(t, 171));
    campos += campo(u"txtPromedioDiasLeche", fila(t, 154));
    return {std::move(t), campos};
}

// ---- Reproduction -----------------------------------------------------------

Indicadores CalcularIndicadoresReproduccion(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e)
{
    // Incluidos alone, as the population and milk rows.
    // A maiden conception without a birth date goes to the handler under
    // the calculator; going on leaves it out of rows 99 and 100.
    const TablaIndicadores arbol =
        ArbolReproduccion::Calcular(c, e, {}, nullptr, nullptr, SeleccionInformes::Forma::Incluidos,
                                    u"CalcularIndicadoresReproduccion"_s, u"basAnalisisAutomatico"_s);
    TablaIndicadores t(99, 181, 1);
    copiar(arbol, t);
    // Without a calving-to-conception or a calving-to-first-service median
    // there is no interval to send; a negative one would be a false figure.
    const double concepcion = fila(t, 113), primerServicio = fila(t, 106);
    t.fijar(181, 1, concepcion != 0 && primerServicio != 0 ? concepcion - primerServicio : 0.0);
    t.GuardarInformePorTiempo(c);

    QString campos;
    campos += campo(u"txtGestacionNovillas", fila(t, 103));
    campos += campo(u"txtGestacionVacas", fila(t, 116));
    campos += campo(u"txtIntervaloAptaConcepcion", fila(t, 100));
    campos += campo(u"txtDiasPartoServicio", fila(t, 106));
    campos += campo(u"txtDiasServicioConcepcion", fila(t, 181));
    return {std::move(t), campos};
}

}  // namespace basAnalisisAutomatico
