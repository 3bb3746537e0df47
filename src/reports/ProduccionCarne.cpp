#include "reports/ProduccionCarne.h"

#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/AvisoInforme.h"
#include "reports/ContadoresDias.h"
#include "reports/CorridaInforme.h"
#include "reports/FormatoInforme.h"
#include "reports/IndicadoresCarne.h"
#include "reports/PoblacionPorProduc.h"
#include "reports/ReproduccionPorTiempo.h"
#include "reports/SeleccionInformes.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString kModulo = u"basInformes"_s;
const QString kProcedimiento = u"ProduccionPorTiempo"_s;

using CorridaInforme::Reportar;
using Etapas = CorridaInforme::Etapas<PoblacionPorTiempo::Medidas>;

// A period's rows in the order its blocks write them.
std::vector<int> filasEscritas()
{
    std::vector<int> v;
    for (int f = IndicadoresCarne::kPrimeraFila; f <= IndicadoresCarne::kUltimaFila; ++f)
        v.push_back(f);
    return v;
}

}  // namespace

namespace ProduccionCarnePorTiempo {

TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const Progreso& progreso,
                          PoblacionPorTiempo::Medidas* medidas)
{
    Etapas etapa(medidas);
    const int n = e.NumeroPeriodos;
    TablaIndicadores tabla(IndicadoresCarne::kPrimeraFila, IndicadoresCarne::kUltimaFila,
                           std::clamp(n, 0, AvisoInforme::kMaximoColumnas));

    ContadoresDias::CargarEdadesCategorias(*c, e);
    Reportar(progreso, 5);
    const SeleccionInformes::MotorSeleccion motor(c, e, SeleccionInformes::Criterios::DelFiltro, {}, kProcedimiento);
    e.FiltroPorParto = motor.filtroPorParto();
    etapa(u"selección"_s);
    // The weighings and the weanings, each read once for every period, are
    // each one statement of the run's trap.
    IndicadoresCarne::Calculador calculo(*c, motor, e, n > 0 ? e.InicioInforme() : QDate(), e.FechaFinalInforme,
                                         kProcedimiento, kModulo, kProcedimiento);
    etapa(u"pesajes y destetes"_s);
    motor.GuardarIncluidos();
    motor.GuardarTempParto();
    etapa(u"Incluidos y TempParto"_s);

    SeleccionInformes::SeleccionPeriodo ultima;
    for (int p = 0; p < n; ++p) {
        const QDate fin = e.FinPeriodo(p), inicio = e.InicioPeriodo(p);
        const int col = n - p;
        e.FechaInicioPeriodo = inicio;
        e.FechaFinPeriodo = fin;
        e.ColumnaPeriodo = col;
        // Gone on past a period without a column, its progress step still runs.
        if (col > AvisoInforme::kMaximoColumnas) {
            AvisoInforme::PeriodoSinColumna(*c, col, kProcedimiento, filasEscritas());
            // The period is still worked out, so a failure of its data is
            // asked as in any other; its figures have no column to go to.
            TablaIndicadores fuera =
                TablaIndicadores::EnMemoria(IndicadoresCarne::kPrimeraFila, IndicadoresCarne::kUltimaFila, col);
            SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
            e.SeleccionDinamica = sel.enVigor;
            calculo.Columna(fuera, col, inicio, fin, sel);
        } else {
            e.FechasDesde[size_t(col)] = inicio;
            e.FechasHasta[size_t(col)] = fin;
            SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
            e.SeleccionDinamica = sel.enVigor;
            calculo.Columna(tabla, col, inicio, fin, sel);
            ultima = std::move(sel);
        }
        Reportar(progreso, ReproduccionPorTiempo::Avance(p + 1, n));
    }
    etapa(u"períodos"_s);
    // FechasListados as the last period computed (the oldest, column 1)
    // leaves it, as the other reports by time do; a store of its own for the
    // run's trap, gone on past with the period it held.
    if (n > 0) {
        AvisoInforme::Sentencia(kProcedimiento,
                                [&] { basFunciones::GuardarFechasListados(*c, e.FechaInicioPeriodo, e.FechaFinPeriodo); });
        motor.GuardarIncluidosDinamicos(ultima, e.FechaInicioPeriodo, e.FechaFinPeriodo);
    }
    etapa(u"IncluidosDinamicos"_s);
    if (!motor.avisos().isEmpty())
        ControlErrores::ManejoErrores(ControlErrores::Err::Registro, motor.avisos().join(u' '),
                                      kProcedimiento, kModulo);
    calculo.RegistrarAviso(kProcedimiento);
    CorridaInforme::FilasLeidas(medidas, motor.filasLeidas(), calculo.filasLeidas());
    return tabla;
}

TablaIndicadores Columnas(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                          const SeleccionInformes::MotorSeleccion& motor,
                          const std::vector<SeleccionInformes::Intervalo>& ventanas, const Progreso& progreso)
{
    const int n = int(ventanas.size());
    TablaIndicadores tabla =
        TablaIndicadores::EnMemoria(IndicadoresCarne::kPrimeraFila, IndicadoresCarne::kUltimaFila, n);
    if (n == 0)
        return tabla;
    ContadoresDias::CargarEdadesCategorias(*c, e);
    e.FiltroPorParto = motor.filtroPorParto();
    QDate desde = ventanas.front().inicio, hasta = ventanas.front().fin;
    for (const auto& v : ventanas) {
        desde = std::min(desde, v.inicio);
        hasta = std::max(hasta, v.fin);
    }
    // The series' own trap hears of a weighing without a weight too: the
    // last weighing of a period or of an exit's window that has none adds
    // nothing (an earlier one does not stand in for it).
    IndicadoresCarne::Calculador calculo(*c, motor, e, desde, hasta, u"CalcularSerieProduccionCarne"_s,
                                         u"basVideodata"_s);
    calculo.TrampaSinNacimiento(u"CalcularSerieProduccionCarne"_s, u"basVideodata"_s);
    for (int i = 0; i < n; ++i) {
        const auto& v = ventanas[size_t(i)];
        calculo.Columna(tabla, i + 1, v.inicio, v.fin, motor.Dinamica(v.inicio, v.fin));
        if (progreso && !progreso(u"Avance del Proceso.."_s, ReproduccionPorTiempo::AvanceSerie(i + 1, ventanas)))
            throw db::makeError(3059);
    }
    return tabla;
}

TablaIndicadores Columnas(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                          const std::vector<SeleccionInformes::Intervalo>& ventanas, const Progreso& progreso)
{
    if (ventanas.empty())
        return TablaIndicadores::EnMemoria(IndicadoresCarne::kPrimeraFila, IndicadoresCarne::kUltimaFila, 0);
    const SeleccionInformes::MotorSeleccion motor(c, e, SeleccionInformes::Criterios::Ninguno);
    return Columnas(c, e, motor, ventanas, progreso);
}

void Pagina(const TablaIndicadores& tabla, const ParametrosInforme& e, QStringList& l)
{
    // Columns past the table's (a run beyond 12 periods) are asked, not shown.
    const int n = std::max(tabla.columnas(), e.NumeroPeriodos);
    const QString trampa = u"ImprimirProduccionPorTiempo"_s;
    l << u"<H2>Producción por tiempo</H2>"_s << u"<TABLE width='90%'>"_s;
    // The page stores the periods' dates again, the newest first.
    for (int k = n; k > tabla.columnas(); --k) {
        AvisoInforme::FechaSinColumna(trampa);
        AvisoInforme::FechaSinColumna(trampa);
    }
    // The width is the header rows', after the title.
    AvisoInforme::SinColumnas(e.NumeroPeriodos, trampa);
    const QString ancho = IndicadoresCarne::AnchoColumna(n);
    for (const auto& [id, fechas] : {std::pair{u"Desde"_s, &e.FechasDesde}, std::pair{u"Hasta"_s, &e.FechasHasta}}) {
        l << u"<TR ID='%1'>"_s.arg(id) << u"<TH  width='25%'>%1</TH>"_s.arg(id);
        for (int k = 1; k <= n; ++k) {
            if (k > tabla.columnas())
                AvisoInforme::FechaSinColumna(trampa);
            else
                l << u"<TH  width='%1%'>%2</TH>"_s.arg(ancho, FormatoInforme::FechaMesDia((*fechas)[size_t(k)]));
        }
        l << u"</TR>"_s;
    }
    IndicadoresCarne::Cuerpo(tabla, n, l, trampa);
}

TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                         const Progreso& progreso, PoblacionPorTiempo::Medidas* medidas)
{
    // The store is one statement of the run's trap: gone on past, the page
    // is written from the table computed and the stored one stays as it was.
    return CorridaInforme::Generar(ProduccionCarnePorTiempo::Calcular, ProduccionCarnePorTiempo::Pagina, c, e, cuerpo,
                                   progreso, medidas, kProcedimiento);
}

}  // namespace ProduccionCarnePorTiempo

namespace ProduccionPorProduc {

void Pagina(db::Connection& c, ParametrosInforme& e, QStringList& l)
{
    l << u"<H2>Producción por productividad</H2>"_s << u"<TABLE width='100%'>"_s;
    // Column dates that cannot be laid out are the page's failures for the
    // handler, after its title; gone on from, the table has at most its
    // twelve columns.
    PoblacionPorProduc::Columnas(e, u"ProduccionPorProduc"_s);
    e.ColumnaPeriodo = e.NumeroPeriodos;
    l << PoblacionPorProduc::Encabezado(e, u"Desde"_s, u"Hasta"_s, u"ProduccionPorProduc"_s);
    const auto filas = PoblacionPorProduc::Filas(c, 97, 179, std::clamp(e.NumeroPeriodos, 0, 12), u"ProduccionPorProduc"_s);
    size_t leida = 0;
    // Each row one line: its label, then "</TD><TD>" and the stored value
    // per column, nothing after the last one; a record the table lacks
    // leaves the label alone.
    auto dato = [&](const QString& etiqueta) {
        QString linea = u"<TR><TD class='Elem'>&nbsp;&nbsp;"_s + etiqueta + u"</TD>"_s;
        if (leida < filas.size()) {
            for (const QVariant& v : filas[leida])
                linea += u"</TD><TD>"_s + PoblacionPorProduc::ComoGuardado(v);
            PoblacionPorProduc::CeldasSinColumna(e, u"ProduccionPorProduc"_s);
        }
        ++leida;
        l << linea;
    };
    auto seccion = [&](const QString& titulo, const QStringList& etiquetas) {
        l << u"<TR><TD class='Tit2'>&nbsp;"_s + titulo + u"</TD>"_s;
        for (const QString& t : etiquetas)
            dato(t);
    };
    QStringList bandas;
    for (int m = 0; m < 12; ++m)
        bandas << u"%1-%2 meses"_s.arg(m).arg(m + 1);
    for (int m = 12; m < 40; m += 2)
        bandas << u"%1-%2 meses"_s.arg(m).arg(m + 2);

    l << u"<TR><TD class='Tit1'>PRODUCCION LECHE</TD>"_s << u"<TR></TR>"_s;
    seccion(u"Productividad leche"_s,
            {u"Total días leche"_s, u"Total días secos"_s, u"Total días vaca"_s, u"Años vaca"_s,
             u"Días leche/año vaca"_s, u"Días secos/año vaca"_s, u"Total litros de leche"_s,
             u"Litros leche/día vaca"_s, u"Litros leche/año vaca"_s, u"Litros leche/Ha/año"_s});
    seccion(u"Delta leche"_s, {u"0-30 días"_s, u"30-60 días"_s, u"60-90 días"_s, u"90-120 días"_s, u"120-150 días"_s,
                               u"150-180 días"_s, u"180-210 días"_s, u"210-240 días"_s, u"240-270 días"_s,
                               u"270-305 días"_s});
    l << u"<TR></TR>"_s << u"<TR><TD class='Tit1'>PRODUCCION CARNE</TD>"_s << u"<TR></TR>"_s;
    seccion(u"Edad destete"_s, {u"Hembras"_s, u"Machos"_s});
    seccion(u"Ganancia diaria hembras (mediana)"_s, bandas);
    seccion(u"Ganancia diaria machos (mediana)"_s, bandas);
    seccion(u"Kilogramos producidos estimado"_s,
            {u"Hembras lactantes"_s, u"Machos lactantes"_s, u"Hembras crecimiento I"_s, u"Machos crecimiento I"_s,
             u"Hembras crecimiento II"_s, u"Machos crecimiento II"_s, u"Hembras Edad Apta"_s, u"Machos de ceba"_s,
             u"Kilogramos totales"_s});
    l << u"</TABLE><hr color='White'>"_s;
}

}  // namespace ProduccionPorProduc
