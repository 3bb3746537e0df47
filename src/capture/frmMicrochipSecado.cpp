#include "capture/frmMicrochipSecado.h"

#include "capture/DisenosCapturaLeche.h"
#include "entry/ReglasEntradaCeldas.h"

#include "core/ui/CajaFecha.h"
#include <QFormLayout>

frmMicrochipSecado::frmMicrochipSecado(QWidget* parent) : MarcoCapturaGrid(DisenosCaptura::Secado(), parent)
{
    setWindowTitle(QStringLiteral("Registrar Secado"));
    EleccionesCaptura& e = vars().captura;
    e.avisarSinControles = true;
    e.exigirUltimaProduccion = true;
    e.unSecadoPorDia = true;
    e.secadoSinDias = true;
    // The pick counts from its flags: the later drying-off is read at 5,
    // the last calving at 6.
    e.pasoSecadoPosterior = 5;
    e.pasoLactanciaSecado = 6;
    vars().pasosFila = VariablesVentanaEntrada::PasosFila::Secado();
    conexion().setRepetirAlFinDeLinea(true);
    // The grid alone: new rows take the working date, so no date picker
    // and no label stand over it.
    cabecera()->setRowVisible(dpFecha(), false);
    resize(760, 520);
    AlistarRejilla();
    IniciarCaptura();
}

void frmMicrochipSecado::ValidaCelda(int col)
{
    ReglasEntradaCeldas::ValidaProduccion(fila(), col, {}, QString::fromLatin1(kNombre));
}

void frmMicrochipSecado::LeerChip(const QString& codigo)
{
    const auto animal = ObtenerAnimal(codigo, true);
    // A chip of the current row's animal writes that row first, as any
    // other chip does: a repeat is refused by the row's own check.
    if (!animal)
        return;
    if (const auto d = FechaDeLaFila())
        setFechaActual(*d);
    if (AnimalDeLaFila() != 0 && !ConfirmarFila())
        return;
    if (!ColocarAnimal(*animal, dFechaActual()))
        return;
    SeleccionarAnimal();
}
