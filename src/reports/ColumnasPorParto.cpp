/*
 * Runs a report once per calving number over one shared date interval, handing each column's
 * selection to a callback. The constructor puts the first number's row in Filtro before it builds
 * the selection engine; Recorrer then changes the number inside the engine and writes the work
 * tables after the loop. The flag criterioQuitado tells the destructor whether Filtro still has to
 * be cleared.
 */
#include "reports/ColumnasPorParto.h"

#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/AvisoInforme.h"
#include "reports/DatosPartos.h"
#include "reports/ReproduccionPorTiempo.h"
#include "reports/SeleccionInformes.h"
#include "utilities/basReportes.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kPoblacion = u"Poblacion"_s;
const QString kNumeroParto = u"NumeroParto"_s;
constexpr int kCuantitativo = 2;

// Filtro's calving-number rows replaced by `valor` (none when empty).
void fijarCriterio(const std::shared_ptr<db::Connection>& c, const QString& valor)
{
    // The delete and the insert share one commit, so the old number does not go without the new
    // one arriving.
    db::Transaction t(c);
    basReportes::EliminarCriterio(*c, kPoblacion, kNumeroParto, kCuantitativo);
    if (!valor.isEmpty())
        basReportes::AgregarCriterio(*c, kPoblacion, kNumeroParto, valor, kCuantitativo);
    t.commit();
}

}  // namespace

const QString ColumnasPorParto::kSinRango = u"Máximo 12 Columnas."_s;

// Keeps the caller's ParametrosInforme by reference, so that object must outlive this one.
struct ColumnasPorParto::Datos {
    Datos(const std::shared_ptr<db::Connection>& con, ParametrosInforme& estado) : c(con), e(estado) {}
    std::shared_ptr<db::Connection> c;
    ParametrosInforme& e;
    std::optional<SeleccionInformes::MotorSeleccion> motor;
    bool criterioQuitado = false;
    bool dejarSiguiente = false;
    QString procedimiento;
};

ColumnasPorParto::ColumnasPorParto(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                                   const QString& procedimiento, bool dejarSiguiente, bool pasadasDeDoce)
    : d(std::make_unique<Datos>(c, e))
{
    d->procedimiento = procedimiento;
    d->dejarSiguiente = dejarSiguiente;
    d->criterioQuitado = true;  // nothing of ours to take back yet
    if (!pasadasDeDoce)
        ComprobarRango(e);
    // Once construction completes, the lowered flag makes the destructor clear Filtro unless
    // Recorrer got there first.
    d->criterioQuitado = false;
    fijarCriterio(c, DatosPartos::ValorCriterio(e.PartoDesde));
    d->motor.emplace(c, e, SeleccionInformes::Criterios::DelFiltro, SeleccionInformes::Reglas{}, procedimiento);
}

ColumnasPorParto::~ColumnasPorParto()
{
    if (d->criterioQuitado)
        return;
    // An exception leaving a destructor would end the program, so a db::Error goes to the handler
    // instead.
    try {
        fijarCriterio(d->c, {});
    } catch (const db::Error& err) {
        ControlErrores::ManejoErrores(err.number, err.description, d->procedimiento, u"basInformes"_s);
    }
}

void ColumnasPorParto::ComprobarRango(const ParametrosInforme& e, const QString& procedimiento)
{
    // The column arrays and tables hold 12 columns; an empty range runs none.
    if (e.NumeroPeriodos <= DatosPartos::kMaximoColumnas)
        return;
    if (procedimiento.isEmpty())
        AvisoInforme::Detener(kSinRango);
    // The first column's slot lies past the arrays: "retry" meets it again.
    ReproduccionPorTiempo::AtraparCorrida(procedimiento, []() -> bool {
        throw db::Error(ControlErrores::Err::SubindiceFueraDeRango, u"Subíndice fuera del intervalo"_s);
    });
}

int ColumnasPorParto::Columnas(const ParametrosInforme& e) { return std::max(0, e.NumeroPeriodos); }

const SeleccionInformes::MotorSeleccion& ColumnasPorParto::motor() const { return *d->motor; }

void ColumnasPorParto::Recorrer(const Paso& paso, const Progreso& progreso)
{
    ParametrosInforme& e = d->e;
    SeleccionInformes::MotorSeleccion& motor = *d->motor;
    const int n = Columnas(e);
    const QDate inicio = e.FechaInicialInforme, fin = e.FechaFinalInforme;
    e.FechaInicioPeriodo = inicio;
    e.FechaFinPeriodo = fin;
    // Runs after the column has been handed over, so a stop keeps that column's work but skips the
    // table writes below; the destructor then clears Filtro. Without a callback nothing stops the
    // run.
    auto reportar = [&](int porcentaje) {
        if (progreso && !progreso(u"Avance del Proceso.."_s, porcentaje))
            throw db::makeError(3059);
    };
    QStringList avisos;
    SeleccionInformes::SeleccionPeriodo ultima;
    for (int j = 1; j <= n; ++j) {
        // With PartoDesde 2 and n 3, columns 1, 2 and 3 take calvings 2, 3 and 4 and date slots 3,
        // 2 and 1.
        const int k = e.PartoDesde + j - 1;
        // Column j keeps its dates in slot n - j + 1 (every slot holds the
        // same interval); past slot 12 each of the two stores fails.
        const int ranura = n - j + 1;
        if (ranura > AvisoInforme::kMaximoColumnas) {
            AvisoInforme::FechaSinColumna(d->procedimiento);
            AvisoInforme::FechaSinColumna(d->procedimiento);
        } else {
            e.FechasHasta[size_t(ranura)] = fin;
            e.FechasDesde[size_t(ranura)] = inicio;
        }
        // The number must change before Dinamica selects, and the state gets the matching filter
        // before the callback reads it.
        motor.CambiarCriterioParto(DatosPartos::ValorCriterio(k));
        e.FiltroPorParto = motor.filtroPorParto();
        SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
        e.SeleccionDinamica = true;
        e.ColumnaPeriodo = j;
        // Columna refers to the local selection, which is moved from just below, so the callback
        // must copy whatever it wants to keep.
        paso(Columna{j, k, inicio, fin, sel});
        avisos << motor.avisos();
        ultima = std::move(sel);
        reportar(ReproduccionPorTiempo::Avance(j, n));
    }
    motor.GuardarIncluidos();
    motor.GuardarTempParto();
    motor.GuardarIncluidosDinamicos(ultima, inicio, fin);
    // The swap after each column runs after the last one too.
    fijarCriterio(d->c, d->dejarSiguiente && n >= 1 ? DatosPartos::ValorCriterio(e.PartoDesde + n) : QString());
    // Raised only after Filtro was rewritten: if that throws, the destructor tries again, and if
    // it succeeds, a row left for the next number survives.
    d->criterioQuitado = true;
    // A warning repeated by several columns is logged once.
    avisos.removeDuplicates();
    if (!avisos.isEmpty())
        ControlErrores::ManejoErrores(ControlErrores::Err::Registro, avisos.join(u' '), d->procedimiento,
                                      u"basInformes"_s);
}

std::vector<std::pair<QString, qint64>> ColumnasPorParto::filasLeidas() const { return d->motor->filasLeidas(); }
