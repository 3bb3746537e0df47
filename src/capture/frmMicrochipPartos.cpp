#include "capture/frmMicrochipPartos.h"

#include "capture/CapturaReproduccion.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "entry/DisenosEntrada.h"
#include "entry/ReglasEntradaCeldas.h"
#include "entry/ReglasEntradaUtil.h"

#include "core/ui/CajaFecha.h"

frmMicrochipPartos::frmMicrochipPartos(QWidget* parent) : MarcoCapturaGrid(DisenosCaptura::Partos(), parent)
{
    setWindowTitle(QStringLiteral("Registrar Partos"));
    vars().opcionesParto = ReglasParto::Opciones::Captura();
    vars().pasosFila = VariablesVentanaEntrada::PasosFila::Partos();
    resize(900, 480);
    // A code whose line end arrives on its own is handed over again: the
    // row it started is then written first, and its check judges it.
    conexion().setRepetirAlFinDeLinea(true);
    AlistarRejilla();
    IniciarCaptura();
}

void frmMicrochipPartos::ValidaCelda(int col)
{
    ReglasEntradaCeldas::ValidaReproduccion(fila(), col, QString::fromLatin1(kNombre));
}

void frmMicrochipPartos::ValidaFila()
{
    const bool nueva = fila().esNueva();
    MarcoCapturaGrid::ValidaFila();
    if (EstadoEntrada::bCancelar || !nueva)
        return;
    // The slots the birth did not fill hold no offspring: 0, not empty.
    using DisenosEntrada::CampoCria;
    for (int k = 1; k <= DisenosEntrada::kMaxCrias; ++k) {
        const QString id = DisenosEntrada::campoCria(CampoCria::ID, k);
        if (ReglasEntradaUtil::EsVacio(fila().valorCampo(id)))
            fila().setValorCampo(id, 0);
    }
}

void frmMicrochipPartos::LeerChip(const QString& codigo)
{
    // A second read of the row's own dam is a read like any other: the row
    // in hand is committed first, and its check judges it.
    const auto animal = ObtenerAnimal(codigo, true);
    if (!animal)
        return;
    if (const auto d = FechaDeLaFila())
        setFechaActual(*d);
    if (!CapturaReproduccion::ValidaFechaParto(*FarmHandles::farmConnection(), animal->idAnimal, animal->nombre,
                                               dFechaActual()))
        return;
    if (AnimalDeLaFila() != 0 && !ConfirmarFila())
        return;
    // A chip row is dated today, whatever the row before.
    if (!ColocarAnimal(*animal, Reloj::Hoy()))
        return;
    SeleccionarAnimal();
}
