#include "reports/ArbolReproduccion.h"

#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "reports/ContadoresDias.h"
#include "reports/FilasReproduccion.h"
#include "reports/SeleccionInformes.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using SeleccionInformes::Intervalo;

namespace ArbolReproduccion {

namespace {

// Days of [desde, hasta) that fall inside the union of the windows (each an
// inclusive day span cut to the period).
qint64 diasEnVentanas(const std::vector<Intervalo>& ventanas, const QDate& desde, const QDate& hasta)
{
    if (!desde.isValid() || !hasta.isValid() || desde >= hasta)
        return 0;
    std::vector<std::pair<QDate, QDate>> tramos;  // half-open
    for (const Intervalo& w : ventanas) {
        const QDate a = std::max(desde, w.inicio.isValid() ? w.inicio : desde);
        const QDate b = std::min(hasta, w.fin.isValid() ? w.fin.addDays(1) : hasta);
        if (a < b)
            tramos.emplace_back(a, b);
    }
    std::sort(tramos.begin(), tramos.end());
    qint64 dias = 0;
    QDate hecho;  // days before it are counted
    for (const auto& [a, b] : tramos) {
        const QDate inicio = hecho.isValid() ? std::max(a, hecho) : a;
        if (inicio < b) {
            dias += inicio.daysTo(b);
            hecho = b;
        }
    }
    return dias;
}

}  // namespace

TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const Progreso& progreso,
                          PoblacionPorTiempo::Medidas* medidas, DiasHembras* diasHembras)
{
    QElapsedTimer reloj;
    reloj.start();
    auto etapa = [&](const QString& nombre) {
        if (medidas)
            medidas->etapas.emplace_back(nombre, double(reloj.nsecsElapsed()) / 1e9);
        reloj.restart();
    };
    auto reportar = [&](int porcentaje) {
        if (progreso && !progreso(u"Avance del Proceso.."_s, porcentaje))
            throw db::makeError(3059);
    };
    reportar(15);
    QDate inicio, fin;
    {
        db::Statement st = c->prepare(u"SELECT Inicial, Final FROM FechasListados LIMIT 1"_s);
        if (st.next()) {
            inicio = db::toDateTime(st.value(0)).date();
            fin = db::toDateTime(st.value(1)).date();
        }
    }
    if (!inicio.isValid() || !fin.isValid() || fin < inicio)
        throw db::Error(db::err::kConversion, u"El intervalo de análisis no es válido."_s);
    e.NumeroPeriodos = 0;
    e.FechaFinalInforme = fin;
    e.FechaInicioPeriodo = inicio;
    e.FechaFinPeriodo = fin;
    ContadoresDias::CargarEdadesCategorias(*c, e);
    SeleccionInformes::MotorSeleccion motor(c, e);
    const FilasReproduccion::Historias historias(*c, motor, inicio, fin);
    etapa(u"lectura y selección"_s);

    const SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
    const SeleccionInformes::SeleccionPeriodo ventanas = historias.Ventanas(sel, inicio, fin);
    e.SeleccionDinamica = true;
    TablaIndicadores filas(FilasReproduccion::kPrimeraFila, FilasReproduccion::kUltimaFila, 1);
    FilasReproduccion::Columna(historias, {e.EdadCrecimientoIIHembra, FilasReproduccion::kGestacionPorTiempo}, filas,
                               1, inicio, fin, sel);
    TablaIndicadores tabla(99, 152, 1);
    for (int f : kFilas)
        if (f <= FilasReproduccion::kUltimaFila)
            tabla.fijar(f, 1, filas.valor(f, 1));
    reportar(80);
    etapa(u"filas 99 a 116"_s);

    // The growing-female age limit: the largest of "Hembra Crecimiento II",
    // whole months (halves to even).
    int limite = 0;
    {
        const QVariant v =
            c->scalar(u"SELECT MAX(Maxima) FROM Categorias WHERE Etiqueta = 'Hembra Crecimiento II'"_s);
        if (!v.isNull())
            limite = int(std::nearbyint(v.toDouble()));
    }
    const qint64 diasLimite = qint64(std::floor(limite * 30.416));
    std::unordered_map<qint32, QDate> primerParto;
    for (const auto& [id, lista] : motor.partos())
        for (const SeleccionInformes::Parto& p : lista)
            if (p.fecha.isValid() && (!primerParto.count(id) || p.fecha < primerParto[id]))
                primerParto[id] = p.fecha;
    DiasHembras dias;
    const QDate finExclusivo = fin.addDays(1);
    for (const SeleccionInformes::Estancia& s : motor.estancias()) {
        if (s.sexo != 1 || !s.entrada.isValid())
            continue;
        const auto w = ventanas.ventanas.find(s.id);
        if (w == ventanas.ventanas.end())
            continue;
        // On the farm from the entry day to the day before the exit.
        const QDate presente = std::max(inicio, s.entrada);
        const QDate ausente = s.salida.isValid() ? std::min(finExclusivo, s.salida) : finExclusivo;
        const auto pp = primerParto.find(s.id);
        const QDate parto = pp == primerParto.end() ? QDate() : pp->second;
        if (parto.isValid())
            dias.adultas += diasEnVentanas(w->second, std::max(presente, parto), ausente);
        if (s.nacimiento.isValid()) {
            const QDate apta = s.nacimiento.addDays(diasLimite);
            const QDate hasta = parto.isValid() ? std::min(ausente, parto) : ausente;
            dias.crecimiento += diasEnVentanas(w->second, std::max(presente, apta), hasta);
        }
    }
    tabla.fijar(151, 1, double(dias.adultas / 365));
    tabla.fijar(152, 1, double(dias.crecimiento / 365));
    if (diasHembras)
        *diasHembras = dias;
    e.SeleccionDinamica = false;
    reportar(100);
    etapa(u"años de hembras"_s);
    motor.GuardarIncluidos();
    motor.GuardarTempParto();
    motor.GuardarIncluidosDinamicos(sel, inicio, fin);
    etapa(u"Incluidos, TempParto e IncluidosDinamicos"_s);
    if (medidas) {
        medidas->filasLeidas = motor.filasLeidas();
        for (const auto& f : historias.filasLeidas())
            medidas->filasLeidas.push_back(f);
    }
    return tabla;
}

TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const Progreso& progreso,
                         PoblacionPorTiempo::Medidas* medidas)
{
    TablaIndicadores t = ArbolReproduccion::Calcular(c, e, progreso, medidas);
    QElapsedTimer reloj;
    reloj.start();
    t.GuardarInformePorTiempo(c);
    if (medidas)
        medidas->etapas.emplace_back(u"InformePorTiempo"_s, double(reloj.nsecsElapsed()) / 1e9);
    return t;
}

}  // namespace ArbolReproduccion
