#include "reports/ProduccionPureza.h"

#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/AlcanceColumna.h"
#include "reports/AvisoInforme.h"
#include "reports/ColumnasPureza.h"
#include "reports/ContadoresDias.h"
#include "reports/IndicadoresCarne.h"
#include "reports/IndicadoresLeche.h"
#include "reports/PaginasPureza.h"
#include "reports/ReproduccionPorTiempo.h"
#include "reports/SeleccionInformes.h"
#include "reports/CorridaInforme.h"


#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace ProduccionPureza {

namespace {

const QString kProcedimiento = u"ProduccionPorTiempo"_s;
const QString kModulo = u"basInformes"_s;

void reportar(const Progreso& progreso, int porcentaje)
{
    if (progreso && !progreso(u"Avance del Proceso.."_s, porcentaje))
        throw db::makeError(3059);
}

using Etapas = CorridaInforme::Etapas<Medidas>;

// What both runs share: the purity of every animal, the selection of the
// interval and who is on the farm on its last day.
struct Marco {
    ColumnasPureza columnas;
    qint64 filasRaza;
    std::unordered_map<qint32, int> columnaDe;
    QDate inicio, fin;
    ParametrosInforme vista;
    SeleccionInformes::MotorSeleccion motor;
    SeleccionInformes::SeleccionPeriodo sel;
    std::unordered_set<qint32> presentes;

    Marco(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e)
        : columnas(ColumnasPureza::DesdeEstado(e)),
          filasRaza(0),
          columnaDe(columnas.Leer(*c, &filasRaza)),
          inicio(std::min(e.FechaInicialInforme, e.FechaFinalInforme)),
          fin(std::max(e.FechaInicialInforme, e.FechaFinalInforme)),
          vista(ColumnasPureza::EstadoSeleccion(e)),
          motor(c, vista, SeleccionInformes::Criterios::DelFiltro, {}, QStringLiteral("ProduccionPorTiempo"))
    {
        e.FiltroPorParto = motor.filtroPorParto();
        // Every column has the same period, both days included.
        e.FechaInicioPeriodo = inicio;
        e.FechaFinPeriodo = fin;
        for (int col = 1; col <= columnas.columnas(); ++col) {
            e.FechasDesde[size_t(col)] = inicio;
            e.FechasHasta[size_t(col)] = fin;
        }
        sel = motor.Dinamica(inicio, fin);
        e.SeleccionDinamica = sel.enVigor;
        for (const SeleccionInformes::Estancia& a : motor.estancias())
            if (a.entrada.isValid() && !(a.entrada > fin) && (!a.salida.isValid() || a.salida > fin))
                presentes.insert(a.id);
    }

    AlcanceColumna alcance(int col) const
    {
        return {[this, col](qint32 id) {
                    const auto it = columnaDe.find(id);
                    return it != columnaDe.end() && it->second == col;
                },
                [this](qint32 id) { return presentes.count(id) > 0; }};
    }

    // The work tables as the selection leaves them, FechasListados holding
    // the interval, and one log row for what the run left out.
    void cerrar(db::Connection& c, const QStringList& mas) const
    {
        motor.GuardarIncluidos();
        motor.GuardarTempParto();
        // The column's period and its dynamic selection are written by a
        // column: a negative count of intervals runs none. Every column
        // stores the same period, so it is stored once, a statement of the
        // run's trap: gone on past, FechasListados keeps what it held.
        if (columnas.columnas() > 0) {
            motor.GuardarIncluidosDinamicos(sel, inicio, fin);
            AvisoInforme::Sentencia(kProcedimiento, [&] { basFunciones::GuardarFechasListados(c, inicio, fin); });
        }
        QStringList avisos = motor.avisos();
        avisos << mas;
        avisos.removeAll(QString());
        avisos.removeDuplicates();
        if (!avisos.isEmpty())
            ControlErrores::ManejoErrores(ControlErrores::Err::Registro, avisos.join(u' '), kProcedimiento, kModulo);
    }

    void filas(Medidas* m, const std::vector<std::pair<QString, qint64>>& mas) const
    {
        if (!m)
            return;
        m->filasLeidas = motor.filasLeidas();
        m->filasLeidas.emplace_back(u"RazaAnimales"_s, filasRaza);
        for (const auto& f : mas)
            m->filasLeidas.push_back(f);
    }
};

// No interval leaves the pure column alone, a negative count no column
// (the page is still written); above the dialog's limit the pure column
// would fall outside InformePorTiempo.
void comprobarIntervalos(const ParametrosInforme& e)
{
    if (e.NumeroPeriodos > kMaximoIntervalos)
        throw db::makeError(db::err::kItemNotFound, QString::number(kMaximoIntervalos + 2));
}

// Progress after each column: 100 / N more, over the N + 1 columns of N
// intervals, so the bar is full a column before the end (with no interval,
// full at the one column).
void avance(const Progreso& progreso, int hechas, const ParametrosInforme& e)
{
    reportar(progreso, ReproduccionPorTiempo::Avance(hechas, e.NumeroPeriodos));
}

}  // namespace

TablaIndicadores CalcularLeche(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                               const Progreso& progreso, Medidas* medidas)
{
    comprobarIntervalos(e);
    Etapas etapa(medidas);
    ContadoresDias::CargarEdadesCategorias(*c, e);
    reportar(progreso, 5);
    const Marco m(c, e);
    const int total = std::max(m.columnas.columnas(), 0);
    TablaIndicadores tabla(IndicadoresLeche::kPrimeraFila, IndicadoresLeche::kUltimaFila, total);
    etapa(u"pureza y selección"_s);
    // Each source, read once for every column, is one statement of the
    // run's trap: gone on past, the columns are worked out without its rows.
    IndicadoresLeche::Fuente fuente(*c, m.motor, m.inicio, m.fin, Reloj::Hoy(), kProcedimiento, kModulo,
                                    IndicadoresLeche::Fuente::Lecturas::Atrapadas);
    fuente.AvisosDeEntrada();
    etapa(u"lectura"_s);
    const int dias = int(m.inicio.daysTo(m.fin)) + 1;
    for (int col = 1; col <= total; ++col) {
        e.ColumnaPeriodo = col;
        fuente.Columna(tabla, col, m.sel, m.inicio, m.fin, dias, m.alcance(col));
        avance(progreso, col, e);
    }
    etapa(u"columnas"_s);
    m.cerrar(*c, {});
    etapa(u"tablas de trabajo"_s);
    m.filas(medidas, fuente.filasLeidas());
    return tabla;
}

TablaIndicadores CalcularCarne(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                               const Progreso& progreso, Medidas* medidas)
{
    comprobarIntervalos(e);
    Etapas etapa(medidas);
    ContadoresDias::CargarEdadesCategorias(*c, e);
    reportar(progreso, 5);
    const Marco m(c, e);
    const int total = std::max(m.columnas.columnas(), 0);
    TablaIndicadores tabla(IndicadoresCarne::kPrimeraFila, IndicadoresCarne::kUltimaFila, total);
    etapa(u"pureza y selección"_s);
    // The weighings and the weanings, each read once for every column, are
    // each one statement of the run's trap.
    IndicadoresCarne::Calculador calculo(*c, m.motor, e, m.inicio, m.fin, kProcedimiento, kModulo, kProcedimiento);
    calculo.AvisarDesteteSinNacimiento(kProcedimiento);
    calculo.AvisarPesajeSinNacimiento(kProcedimiento);
    etapa(u"pesajes y destetes"_s);
    for (int col = 1; col <= total; ++col) {
        e.ColumnaPeriodo = col;
        calculo.Columna(tabla, col, m.inicio, m.fin, m.sel, m.alcance(col));
        avance(progreso, col, e);
    }
    etapa(u"columnas"_s);
    m.cerrar(*c, {calculo.aviso()});
    etapa(u"tablas de trabajo"_s);
    m.filas(medidas, calculo.filasLeidas());
    return tabla;
}

namespace {

template <typename Calculo, typename Pagina>
TablaIndicadores generar(Calculo calcular, Pagina pagina, const std::shared_ptr<db::Connection>& c,
                         ParametrosInforme& e, QStringList& cuerpo, const Progreso& progreso, Medidas* medidas)
{
    TablaIndicadores t = calcular(c, e, progreso, medidas);
    Etapas etapa(medidas);
    // The store is one statement of the run's trap: gone on past, the page
    // is written from the table computed and the stored one stays as it was.
    AvisoInforme::Sentencia(kProcedimiento, [&] { t.GuardarInformePorTiempo(c); });
    etapa(u"InformePorTiempo"_s);
    cuerpo << pagina(*c, t, e);
    etapa(u"página"_s);
    return t;
}

}  // namespace

TablaIndicadores GenerarLeche(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                              const Progreso& progreso, Medidas* medidas)
{
    return generar(CalcularLeche, PaginasPureza::Leche, c, e, cuerpo, progreso, medidas);
}

TablaIndicadores GenerarCarne(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                              const Progreso& progreso, Medidas* medidas)
{
    return generar(CalcularCarne, PaginasPureza::Carne, c, e, cuerpo, progreso, medidas);
}

}  // namespace ProduccionPureza
