#include "capture/frmMicrochipDestetes.h"

#include "capture/CapturaProduccion.h"
#include "capture/DisenosCapturaPeso.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "entry/GuardarEntrada.h"
#include "entry/ReglasEntradaCeldas.h"
#include "entry/ReglasEntradaEstado.h"
#include "entry/ReglasEntradaSeleccion.h"
#include "entry/VariablesEntrada.h"

#include "core/ui/CajaFecha.h"
#include <QFormLayout>

frmMicrochipDestetes::frmMicrochipDestetes(QWidget* parent) : VentanaCapturaPeso(DisenosCaptura::Destetes(), colPeso, parent)
{
    setWindowTitle(QStringLiteral("Registrar Destetes"));
    vars().pasosFila = VariablesVentanaEntrada::PasosFila::Destete();
    // Read rows take the working date, hand-begun ones today: no picker here.
    cabecera()->setRowVisible(dpFecha(), false);
    resize(1100, 480);

    AlistarRejilla();
    DataGrid* g = grdDatos();
    GridValueItems& secar = g->Columns()[colSecarMadre].ValueItems();
    secar.Clear();
    secar.setTranslate(true);
    secar.setPresentation(dbgComboBox);
    secar.Add(0, QStringLiteral("No"));
    secar.Add(1, QStringLiteral("Sí"));
    // The dam's cells open with "Sí" for a lamb with a known dam.
    g->Columns()[colCondicionMadre].setLocked(true);
    g->Columns()[colLitrosMadre].setLocked(true);

    IniciarCaptura();
    IniciarBascula();
}

void frmMicrochipDestetes::ValidaCelda(int col)
{
    ReglasEntradaCeldas::ValidaProduccion(fila(), col, {}, QString::fromLatin1(kNombre));
}

void frmMicrochipDestetes::ComboSelect(int col)
{
    BuscarMicrochip();
    ReglasEntradaSeleccion::ComboSelect(fila(), vars(), col);
}

void frmMicrochipDestetes::ValidaFila()
{
    // The entry's weaning save, leaving the type off the lamb's record.
    GuardarEntrada::OpcionesFila opciones;
    opciones.tipoDesteteEnFicha = false;
    EstadoEntrada::bCancelar = GuardarEntrada::AntesDeActualizar(fila(), vars(), opciones);
}

void frmMicrochipDestetes::OnAddNew()
{
    DataGrid* g = grdDatos();
    const bool enTipo = g->Col() == colTipo;
    MarcoCapturaGrid::OnAddNew();
    if (!enTipo && vars().iTipoDesteteAnterior != 0)
        g->setCellValue(g->Row(), colTipo, vars().iTipoDesteteAnterior);
}

void frmMicrochipDestetes::LeerChip(const QString& codigo)
{
    const auto animal = ObtenerAnimal(codigo, false);
    // One tag read is one hand-over: its line end arriving apart adds nothing.
    if (!animal || EsAnimalDeLaFila(animal->idAnimal))
        return;
    if (const auto d = FechaDeLaFila())
        setFechaActual(*d);
    // The check reads the row in hand, the one this read writes: a weaned
    // lamb read into an empty row is placed, and the next chip is refused.
    if (!CapturaDestete::VerificarDesteteAnterior(*FarmHandles::farmConnection(), AnimalDeLaFila(),
                                                  FilaGuardadaSinCambios()))
        return;
    if (AnimalDeLaFila() != 0 && !ConfirmarFila())
        return;
    if (!ColocarAnimal(*animal, dFechaActual()))
        return;
    // A read row carries the last written type, as a row begun by hand does.
    DataGrid* g = grdDatos();
    if (vars().iTipoDesteteAnterior != 0 && g->isCellEmpty(g->Row(), colTipo))
        g->setCellValue(g->Row(), colTipo, vars().iTipoDesteteAnterior);
    SeleccionarAnimal();
}
