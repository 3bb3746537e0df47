#include "capture/frmMicrochipCondicionCorporal.h"

#include "capture/CapturaProduccion.h"
#include "capture/DisenosCapturaPeso.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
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

frmMicrochipCondicionCorporal::frmMicrochipCondicionCorporal(QWidget* parent)
    : VentanaCapturaProduccion(DisenosCaptura::CondicionCorporal(), parent)
{
    setWindowTitle(QStringLiteral("Registrar Condición Corporal"));
    m_marco = new MarcoTratamientosCaptura(QStringLiteral("Tratamientos a la condición corporal (Opcional)"),
                                           QStringLiteral("Tratamientos"), MarcoTratamientosCaptura::Lista::Activos, this);
    cuerpo()->addWidget(m_marco);
    cuerpo()->addWidget(new QLabel(QStringLiteral("Microchips leídos"), this));
    resize(720, 520);
    // A code whose line end arrives on its own is handed over again: the
    // row it started is then written first, and its check judges it.
    conexion().setRepetirAlFinDeLinea(true);

    AlistarRejilla();
    IniciarCaptura();
    m_marco->Cargar();
}

void frmMicrochipCondicionCorporal::ValidaCelda(int col)
{
    ReglasEntradaCeldas::ValidaProduccion(fila(), col, {}, QString::fromLatin1(kNombre));
}

void frmMicrochipCondicionCorporal::ComboSelect(int)
{
    // A picked animal skips the next cell check; typed names are refused there.
    basEntrada::ComboSeleccionado = true;
}

void frmMicrochipCondicionCorporal::ValidaFila()
{
    EstadoEntrada::bCancelar = false;
    const QVariant v = grdDatos()->cellValue(grdDatos()->Row(), colCondicion);
    const std::optional<double> condicion =
        ReglasEntradaUtil::EsVacio(v) ? std::nullopt : std::optional<double>(ReglasEntradaUtil::Val(v));
    const QDate fecha = FechaDeLaFila().value_or(Reloj::Hoy());
    if (!CapturaCondicion::ValidaFila(*finca(), AnimalDeLaFila(), fecha, condicion, FilaGuardadaSinCambios()))
        EstadoEntrada::bCancelar = true;
}

void frmMicrochipCondicionCorporal::LeerChip(const QString& codigo)
{
    // A chip of the row's own animal is a chip like any other: the row is
    // committed and a second one started.
    const auto animal = ObtenerAnimal(codigo, false);
    if (!animal)
        return;
    // A read row and its treatments are dated today, whatever the picker
    // shows; the picker dates the treatments' supply exits.
    const QDate hoy = Reloj::Hoy();
    const SlotsTratamiento tratamientos = m_marco->Tratamientos();
    // The check reads the row in hand, the one this read commits.
    if (!CapturaCondicion::ValidarCaptura(*finca(), AnimalDeLaFila(), FechaDeLaFila().value_or(QDate()), tratamientos,
                                          m_tratamientos, FilaGuardadaSinCambios()))
        return;
    if (AnimalDeLaFila() != 0 && !ConfirmarFila())
        return;
    if (!ColocarAnimal(*animal, hoy))
        return;
    m_tratamientos.GrabarTratamientos(finca(), animal->idAnimal, hoy, tratamientos, dpFecha()->date());
}
