#include "capture/frmMicrochipPesajes.h"

#include "capture/CapturaProduccion.h"
#include "capture/DisenosCapturaPeso.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "entry/ReglasEntradaCeldas.h"
#include "entry/ReglasEntradaEstado.h"
#include "entry/ReglasEntradaUtil.h"
#include "entry/VariablesEntrada.h"

#include "core/ui/CajaFecha.h"
#include <QLabel>
#include <QVBoxLayout>

namespace {

std::shared_ptr<db::Connection> finca()
{
    return FarmHandles::farmConnection();
}

} // namespace

frmMicrochipPesajes::frmMicrochipPesajes(QWidget* parent) : VentanaCapturaPeso(DisenosCaptura::Pesajes(), colPeso, parent)
{
    setWindowTitle(QStringLiteral("Registrar Pesajes"));
    // As at the pregnancy check: only the treatments wait for the slot
    // before them; the accounts are open from the start.
    MarcoTratamientosCaptura::Forma forma;
    forma.cuentaConSlot = false;
    m_marco = new MarcoTratamientosCaptura(QStringLiteral("Tratamientos al pesaje (Opcional)"), QStringLiteral("Tratamientos"),
                                           MarcoTratamientosCaptura::Lista::Todos, forma, this);
    cuerpo()->addWidget(m_marco);
    cuerpo()->addWidget(new QLabel(QStringLiteral("Microchips leídos"), this));
    resize(760, 540);
    // A code whose line end arrives on its own is handed over again: the
    // row it started is then written first, and its check judges it.
    conexion().setRepetirAlFinDeLinea(true);

    AlistarRejilla();
    IniciarCaptura();
    IniciarBascula();
    m_marco->Cargar();
}

void frmMicrochipPesajes::ValidaCelda(int col)
{
    ReglasEntradaCeldas::ValidaProduccion(
        fila(), col, ReglasEntradaCeldas::OpcionesPeso{QStringLiteral("ganancia"), true, true, 4}, QString::fromLatin1(kNombre));
}

void frmMicrochipPesajes::ComboSelect(int)
{
    // A picked animal skips the next cell check; its chip follows the check.
    basEntrada::ComboSeleccionado = true;
}

void frmMicrochipPesajes::ValidaFila()
{
    EstadoEntrada::bCancelar = false;
    const QVariant peso = grdDatos()->cellValue(grdDatos()->Row(), colPeso);
    const std::optional<double> kilos =
        ReglasEntradaUtil::EsVacio(peso) ? std::nullopt : std::optional<double>(ReglasEntradaUtil::Val(peso));
    const QDate fecha = FechaDeLaFila().value_or(dpFecha()->date());
    if (!CapturaPesaje::ValidaFila(*finca(), AnimalDeLaFila(), fecha, kilos, FilaGuardadaSinCambios()))
        EstadoEntrada::bCancelar = true;
}

void frmMicrochipPesajes::LeerChip(const QString& codigo)
{
    // A chip of the row's own animal is a chip like any other: the row is
    // kept and a second one started.
    const auto animal = ObtenerAnimal(codigo, false);
    if (!animal)
        return;
    const QDate fecha = dpFecha()->date();
    const SlotsTratamiento tratamientos = m_marco->Tratamientos();
    // The check reads the row in hand: its animal and its date.
    if (!CapturaPesaje::ValidaCaptura(*finca(), AnimalDeLaFila(), FechaDeLaFila().value_or(QDate()), tratamientos))
        return;
    if (AnimalDeLaFila() != 0 && !ConfirmarFila())
        return;
    if (!ColocarAnimal(*animal, fecha))
        return;
    m_tratamientos.GrabarTratamientos(finca(), animal->idAnimal, fecha, tratamientos);
}
