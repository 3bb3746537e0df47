#include "listings/VentanasListado.h"
#include "listings/genetics/PaginasGeneticas.h"

#include "listings/field/ListadosCampo.h"
#include "listings/field/frmBromatologicoFiltro.h"
#include "listings/field/frmPeriodoProyContab.h"
#include "listings/pipeline/FiltrosCampo.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmGraficas.h"
#include "listings/frmGruposLista.h"
#include "listings/frmIncluidos.h"
#include "listings/frmListado.h"
#include "listings/frmParametrosMuestreo.h"
#include "listings/frmPeriodoProyeccion.h"
#include "listings/frmReportes.h"
#include "listings/pages/ListasAnimalesGrafico.h"
#include "listings/pipeline/GruposListado.h"
#include "listings/reproduction/VentanasMonitor.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPushButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace basListados {

namespace {

// A run's question is asked with the pointer, even under its hourglass.
void preguntarConPuntero(QDialog& dialogo)
{
    const bool espera = QApplication::overrideCursor() != nullptr;
    if (espera)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    dialogo.exec();
    if (espera)
        QApplication::restoreOverrideCursor();
}

}  // namespace

void VentanasListado::PeriodoProyeccion(EstadoListado& e)
{
    frmPeriodoProyeccion dialogo(e, QApplication::activeWindow());
    preguntarConPuntero(dialogo);
}

void VentanasListado::PeriodoContable(EstadoListado& e)
{
    campo::frmPeriodoProyContab dialogo(e, QApplication::activeWindow());
    preguntarConPuntero(dialogo);
}

QString VentanasListado::FiltroPotreros(EstadoListado& e)
{
    basListados::FiltroAnalisis& filtro = basListados::filtroAnalisis();
    campo::frmBromatologicoFiltro dialogo(e, filtro, QApplication::activeWindow());
    preguntarConPuntero(dialogo);
    // The paddock map's one paddock serves one run.
    filtro.soloPotrero.reset();
    return e.bListadoCancelado ? QString() : filtro.idPotreros;
}

QPair<QString, QString> VentanasListado::FiltroLabores(EstadoListado& e)
{
    campo::frmLaboresFiltro dialogo(e, QApplication::activeWindow());
    preguntarConPuntero(dialogo);
    return {dialogo.sIdPotreros, dialogo.sIdLabores};
}

void VentanasListado::AsistenteCriterios(EstadoListado& e) { frmReportes::Mostrar(e); }

void VentanasListado::NuevaVentana(EstadoListado& e)
{
    // A window not shown by its run (cancelled, chart) goes with the next.
    if (m_actual && !m_actual->isVisible())
        m_actual->deleteLater();
    m_actual = new frmListado();
    e.fListadoActual = m_actual;
}

void VentanasListado::Titulo(EstadoListado&, const QString& titulo)
{
    if (m_actual)
        m_actual->setCaption(titulo);
}

void VentanasListado::MostrarVentana(EstadoListado&)
{
    if (!m_actual)
        return;
    m_actual->Cargar();
    WindowManager::instancia().mostrarNueva(m_actual);
}

void VentanasListado::MostrarEnviarAGrupo(EstadoListado&)
{
    if (!m_actual)
        return;
    m_actual->Cargar();
    m_actual->cmdEnviarAGrupo->setVisible(true);
    m_actual->EnviarAGrupo = [ventana = m_actual.data()] {
        frmGruposLista grupos(ventana);
        if (grupos.exec() != QDialog::Accepted || grupos.DialogResult != 1)
            return;
        // The animals of the listing run last, as the work table holds them.
        if (basListados::EnviarAnimalesAGrupo(basFunciones::ConexionFinca(), grupos.ListaGrupos()) >= 0)
            Dialogos::MsgBox(QString::fromUtf16(basListados::kMensajeEnviados), Dialogos::vbOKOnly);
    };
}

void VentanasListado::ElegirAnimal(EstadoListado& e)
{
    frmIncluidos dialogo(e, QApplication::activeWindow());
    preguntarConPuntero(dialogo);
}

void VentanasListado::ParametrosMuestreo(EstadoListado& e)
{
    // Loaded at the first run, or again after it was unloaded.
    if (!m_muestreo)
        m_muestreo = new frmParametrosMuestreo(e, QApplication::activeWindow());
    preguntarConPuntero(*m_muestreo);
    if (e.bListadoCancelado)
        DescargarParametrosMuestreo();
}

void VentanasListado::DescargarParametrosMuestreo()
{
    delete m_muestreo.data();
}

void VentanasListado::AbrirLibro(const QString& ruta)
{
    // The system's program for workbooks; no command line is built.
    QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}

bool VentanasListado::Grafico(int codigo)
{
    return reproduccion::VentanasMonitor::MostrarGrafico(codigo) != nullptr;
}

void VentanasListado::Espera(bool activa)
{
    if (activa) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_esperas;
    } else if (m_esperas > 0) {
        QApplication::restoreOverrideCursor();
        --m_esperas;
    }
}

frmListado* MostrarFrmListado(bool mostrarGuardar, const QString& titulo, const QString& direccion,
                                             std::function<void(WebBrowser*)> guardar)
{
    auto* v = new frmListado();
    v->cmdGuardar->setVisible(mostrarGuardar);
    v->cmdPrint->setVisible(!mostrarGuardar);  // the two share the top-left place
    v->GuardarBehaviour = std::move(guardar);
    v->setWindowTitle(titulo);
    v->Cargar(direccion);
    WindowManager::instancia().mostrarNueva(v);
    return v;
}

void VentanasListado::instalar()
{
    static VentanasListado ventanas;
    basListados::instalarVentanas(&ventanas);
    basListados::campo::RegistrarEscritoresCampo();
    instalarListasGrafico();
    basListados::RegistrarEscritoresGeneticos();
}

// The chart windows' animal lists read and write through the listings.
void VentanasListado::instalarListasGrafico()
{
    using namespace ListasAnimalesGrafico;
    auto conexion = [] { return FarmHandles::farmConnection(); };
    ListasGrafico& l = ListasGrafico::instalado();
    l.cargar = [conexion](bool xy, int tipo) {
        Lista lista;
        const auto c = conexion();
        if (!c || !ListaDe(xy, tipo, &lista))
            return TablaListaGrafico();
        // No trap of its own: a failed read is the calling monitor's.
        return Cargar(*c, lista);
    };
    l.escribir = [conexion](bool xy, int tipo, const TablaListaGrafico& datos, QString* ruta, QString* error) {
        Lista lista;
        const auto c = conexion();
        if (!c || !ListaDe(xy, tipo, &lista))
            return false;
        // The list's failure is the central handler's, under the list's own
        // name; a page not written whole is not shown (it would read as this
        // list).
        Q_UNUSED(error);
        bool escrita = false;
        Trampa trampa;
        AtraparErrores(Procedimiento(lista), xy ? u"frmGraficaXYPuntos"_s : u"frmGraficas"_s, [&] {
            // The file that cannot be made is the run-time's path error.
            if (!Escribir(*c, lista, datos, ruta, nullptr, &trampa.paso))
                throw db::Error(ControlErrores::Err::ErrorAccesoRuta, u"Error de acceso a la ruta o el archivo"_s);
            escrita = true;
        }, trampa);
        return escrita;
    };
}

}  // namespace basListados
