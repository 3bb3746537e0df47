#include "capture/frmMicrochipControlLechero.h"

#include "capture/DisenosCapturaLeche.h"
#include "capture/frmPrimerOrdeno.h"
#include "core/DialogService.h"
#include "core/grid/DataGrid.h"
#include "entry/GuardarEntrada.h"
#include "entry/ReglasEntradaCalculadas.h"
#include "entry/ReglasEntradaCeldas.h"
#include "entry/ReglasEntradaEstado.h"
#include "entry/ReglasEntradaUtil.h"
#include "entry/VariablesEntrada.h"
#include "records/basDatosRegistros.h"

#include "core/ui/CajaFecha.h"
#include <QFormLayout>

frmMicrochipControlLechero::frmMicrochipControlLechero(QWidget* parent)
    : MarcoCapturaGrid(DisenosCaptura::ControlLechero(), parent)
{
    setWindowTitle(QStringLiteral("Registrar Control Lechero"));
    EleccionesCaptura& e = vars().captura;
    e.sumarControlDelDia = true;
    e.descartarSinPrimerOrdeno = true;
    e.preguntarSoloAntes = true;
    e.faltaLitros = QStringLiteral("Debe capturar los litros para continuar.");
    conexion().setReconexionConCancelar(true);
    conexion().setRepetirAlFinDeLinea(true);
    // The grid alone: new rows take the working date, so no date picker
    // and no label stand over it.
    cabecera()->setRowVisible(dpFecha(), false);
    resize(900, 520);
    AlistarRejilla();
    grdDatos()->Columns()[3].setCellTip(
        QStringLiteral("El control lechero ingresado será sumado a los controles lecheros existentes en esa misma fecha"));
    IniciarCaptura();
}

void frmMicrochipControlLechero::ValidaCelda(int col)
{
    // The last recording is read within the litres' checks, step 3.
    ReglasEntradaCeldas::OpcionesPeso opciones;
    opciones.pasoControlPrevio = 3;
    ReglasEntradaCeldas::ValidaProduccion(fila(), col, opciones, vars().modulo);
}

void frmMicrochipControlLechero::ValidaFila()
{
    // The check, then the day's sum under the before-update's own trap.
    MarcoCapturaGrid::ValidaFila();
    GuardarEntrada::SumarControlDelDia(fila(), vars());
}

void frmMicrochipControlLechero::ComboSelect(int col)
{
    // A choice that leaves the female's cell empty is refused before any look-up.
    if (col == diseno().colAnimal && ReglasEntradaUtil::EsVacio(grdDatos()->Columns()[col].Value())) {
        basEntrada::ComboSeleccionado = true;
        Dialogos::MsgBox(QStringLiteral("Debe capturar el animal."), Dialogos::vbOKOnly | Dialogos::vbInformation);
        EstadoEntrada::bCancelar = true;
        return;
    }
    MarcoCapturaGrid::ComboSelect(col);
}

bool frmMicrochipControlLechero::VerificarPrimerOrdeno(qint32 idAnimal, const QDate& fecha, const QString& chip)
{
    const QDate parto = basDatos::FechaUltimoParto(idAnimal, fecha);
    if (!ReglasEntradaUtil::EsFechaCero(m_lactancia.FechaControlLechero(idAnimal, parto, 1)))
        return true;
    bool guardado = false;
    sinLecturas([&] {
        Dialogos::MsgBox(QStringLiteral("Debe registrar el primer ordeño para continuar."), Dialogos::vbInformation);
        guardado = frmPrimerOrdeno::Registrar(this, idAnimal, chip, fecha);
    });
    return guardado;
}

void frmMicrochipControlLechero::LeerChip(const QString& codigo)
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
    if (!VerificarPrimerOrdeno(animal->idAnimal, dFechaActual(), codigo)) {
        grdDatos()->setFocus();
        return;
    }
    if (!ColocarAnimal(*animal, dFechaActual()))
        return;
    SeleccionarAnimal();
}

void frmMicrochipControlLechero::UnboundColumnFetch(UnboundFetchArgs& a)
{
    MarcoCapturaGrid::UnboundColumnFetch(a);
    if (a.Col != diseno().columna(QStringLiteral("LitrosUltimoOrdeno")))
        return;
    // No earlier recording in the lactation: the litres stay empty like the
    // day count and the date beside them.
    UnboundFetchArgs fecha;
    fecha.Bookmark = a.Bookmark;
    fecha.Col = diseno().columna(QStringLiteral("FechaUltimoOrdeno"));
    const double litros = a.Value.toDouble();
    MarcoCapturaGrid::UnboundColumnFetch(fecha);
    a.Value = fecha.Value.isValid() ? QVariant(litros) : QVariant();
}
