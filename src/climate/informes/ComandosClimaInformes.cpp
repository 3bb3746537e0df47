/*
 * Runs the three climate report commands through one shared path, each differing only in its
 * report and in the procedure name its failures are reported under. The period goes into the
 * shared ParametrosInforme, which is then read to fill the device dialog. Each step can end the
 * command before the next one starts.
 */
#include "climate/informes/ComandosClimaInformes.h"

#include "climate/informes/ClimaPorTiempo.h"
#include "climate/informes/frmDispositivosITH.h"
#include "core/AtraparErrores.h"
#include "core/ParametrosInforme.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "reports/MotorReportes.h"
#include "reports/frmPeriodoInforme.h"
#include "utilities/basReportes.h"

#include <QCheckBox>

#include <memory>

using namespace Qt::StringLiterals;

namespace ComandosClimaInformes {

void InformeClima(QWidget* principal, Informe informe, const QString& procedimiento)
{
    ClimaPorTiempo::Instalar();
    ParametrosInforme& e = ParametrosInforme::actual();
    e.TipoInforme = 8;
    {
        // "Ver Filtro" shows but is not read: the readings have no animals
        // to filter.
        frmPeriodoInforme periodo(e, principal);
        // The result of exec() is not used: bResponse alone tells whether to go on.
        periodo.exec();
        if (!periodo.bResponse)
            return;
    }
    e.VerFiltro = false;
    std::shared_ptr<db::Connection> c;
    // "Go on past it" also ends the command here, because the result is true only when the step
    // ran; otherwise c would still be null below.
    if (!AtraparErrores(procedimiento, u"frmPrincipal"_s, [&] { c = basFunciones::ConexionFinca(); }, 1))
        return;
    if (!basReportes::BorrarFiltro(*c, procedimiento, u"frmPrincipal"_s, 2))
        return;
    // The progress window comes up first, the device dialog over it.
    MotorReportes::CorrerYMostrar(principal, informe, [&](QWidget* encima) {
        // Built inside the callback, so the devices are looked up for the range already chosen.
        frmDispositivosITH dispositivos(*c, e.InicioInforme(), e.FechaFinalInforme, encima);
        return dispositivos.exec() == QDialog::Accepted;
    });
}

void mnuFincaGraficoTemperatura_Click(QWidget* principal)
{
    InformeClima(principal, Informe::TemperaturaPorTiempo, u"mnuFincaGraficoTemperatura_Click"_s);
}

void mnuFincaGraficoHumedad_Click(QWidget* principal)
{
    InformeClima(principal, Informe::HumedadPorTiempo, u"mnuFincaGraficoHumedad_Click"_s);
}

void mnuFincaGraficoITH_Click(QWidget* principal)
{
    InformeClima(principal, Informe::ITHPorTiempo, u"mnuFincaGraficoITH_Click"_s);
}

}  // namespace ComandosClimaInformes
