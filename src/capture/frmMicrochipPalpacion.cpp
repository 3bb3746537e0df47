/*
 * Runs the grid where reproductive checks are entered by tag or by hand. LeerChip stores the
 * treatments for the female read, has the row in hand written and then places her in a new row;
 * ComboSelect and ValidaFila watch over the picks and the row before it is written, and
 * AfterUpdate moves the animal once it has been. EstadoEntrada::bCancelar carries a refusal out of
 * the row check, and m_metodoVaciado carries the emptied method from the pick to that check.
 */
#include "capture/frmMicrochipPalpacion.h"

#include "capture/CapturaReproduccion.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"
#include "core/grid/DataGrid.h"
#include "core/ui/CajaFecha.h"
#include "entry/ReglasEntradaCeldas.h"
#include "entry/ReglasEntradaSeleccion.h"
#include "entry/ReglasEntradaUtil.h"
#include "entry/VariablesEntrada.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

db::Connection& finca()
{
    return *FarmHandles::farmConnection();
}

// Compares only the first ten characters of the stored date, so a time of day behind it does not
// matter. ComboSelect counts before a pick and QuitarFilaSiReabsorcion after it.
qint64 palpacionesDelDia(qint32 idAnimal, const QDate& dia)
{
    return finca()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM Palpaciones WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = ?"),
                {idAnimal, db::dateText(dia)})
        .toLongLong();
}

} // namespace

frmMicrochipPalpacion::frmMicrochipPalpacion(QWidget* parent) : MarcoCapturaGrid(DisenosCaptura::Palpaciones(), parent)
{
    setWindowTitle(QStringLiteral("Chequeo Reproductivo"));
    vars().opcionesPalpacion = ReglasPalpacion::Opciones::Captura();
    vars().pasosFila = VariablesVentanaEntrada::PasosFila::Palpacion();
    m_cboPotreroDestino = new QComboBox(this);
    m_cboPotreroDestino->setObjectName(QStringLiteral("cboPotreroDestino"));
    cabecera()->addRow(QStringLiteral("Potrero Destino"), m_cboPotreroDestino);

    // Every treatment of the list, active or not; the accounts always open.
    MarcoTratamientosCaptura::Forma forma;
    forma.cuentaConSlot = false;
    m_marco = new MarcoTratamientosCaptura(QStringLiteral("Tratamientos al chequeo reproductivo (Opcional)"),
                                           QStringLiteral("Tratamiento"), MarcoTratamientosCaptura::Lista::Todos, forma, this);
    cuerpo()->addWidget(m_marco);
    cuerpo()->addWidget(new QLabel(QStringLiteral("Microchips leídos"), this));
    resize(820, 560);
    // A code whose line end arrives on its own is handed over again: the
    // row it started is then written first, and its check judges it.
    conexion().setRepetirAlFinDeLinea(true);

    CargarCombosTratamiento();
    AlistarRejilla();
    // Capture starts once the lists and the grid are ready, as a read uses both the slots and the
    // row.
    IniciarCaptura();
}

void frmMicrochipPalpacion::CargarComboPotreroDestino()
{
    AtraparErrores(QStringLiteral("CargarComboPotreroDestino"), QString::fromLatin1(kNombre), [&] {
        m_cboPotreroDestino->clear();
        // The blank entry carries -1, which AfterUpdate takes as no move; it stays first so that
        // index 0 selects it.
        m_cboPotreroDestino->addItem(QString(), -1);
        db::Statement st = finca().prepare(QStringLiteral("SELECT IDPotrero, Nombre FROM Potreros ORDER BY Nombre"));
        while (st.next())
            m_cboPotreroDestino->addItem(st.value(1).toString(), st.value(0));
        m_cboPotreroDestino->setCurrentIndex(0);
    });
}

void frmMicrochipPalpacion::CargarCombosTratamiento()
{
    CargarComboPotreroDestino();
    m_marco->Cargar();
}

void frmMicrochipPalpacion::ValidaCelda(int col)
{
    ReglasEntradaCeldas::ValidaReproduccion(fila(), col, QString::fromLatin1(kNombre));
}

// Detects a check written during the pick by comparing counts: 0 before and 1 after drops the row,
// while 1 before and 1 after keeps it, since that check was already there.
void frmMicrochipPalpacion::QuitarFilaSiReabsorcion(qint32 idAnimal, qint64 antes)
{
    const auto d = FechaDeLaFila();
    if (idAnimal == 0 || !d || palpacionesDelDia(idAnimal, *d) <= antes)
        return;
    // The reabsorption is the day's check: the row would only be refused.
    grdDatos()->ReBind();
    // Both flags are shared and outlive the dropped row; left set, they would act on the next one.
    basEntrada::ComboSeleccionado = false;
    EstadoEntrada::bCancelar = false;
}

void frmMicrochipPalpacion::ComboSelect(int col)
{
    const bool hembra = col == diseno().colAnimal;
    const qint32 id = hembra ? AnimalDeLaFila() : 0;
    const auto d = FechaDeLaFila();
    // Has to be counted before the base handles the pick, because the pick itself may write the
    // reabsorption.
    const qint64 antes = hembra && d ? palpacionesDelDia(id, *d) : 0;
    MarcoCapturaGrid::ComboSelect(col);
    if (hembra)
        QuitarFilaSiReabsorcion(id, antes);
    const int metodo = fila().columnaDeCampo(QStringLiteral("EstimarPorPalpacion"));
    // Read after the base has applied the pick, so choosing a real method later clears the flag
    // again.
    if (col == metodo)
        m_metodoVaciado = ReglasEntradaUtil::EsVacio(fila().valor(metodo));
}

void frmMicrochipPalpacion::OnAddNew()
{
    // A new row's method cell is merely unset, which ValidaFila lets through to the base check.
    m_metodoVaciado = false;
    MarcoCapturaGrid::OnAddNew();
}

void frmMicrochipPalpacion::ValidaFila()
{
    // An emptied method is none: the row would be stored as a check by hand
    // that found her empty.
    const int metodo = fila().columnaDeCampo(QStringLiteral("EstimarPorPalpacion"));
    // Both tests are needed: the flag tells an emptied cell from one never set, and the cell may
    // have been filled since the pick.
    if (m_metodoVaciado && ReglasEntradaUtil::EsVacio(fila().valor(metodo))) {
        Dialogos::MsgBox(vars().opcionesPalpacion.metodoInvalido, Dialogos::vbOKOnly | Dialogos::vbInformation);
        EstadoEntrada::bCancelar = true;
        return;
    }
    MarcoCapturaGrid::ValidaFila();
}

void frmMicrochipPalpacion::LeerChip(const QString& codigo)
{
    const auto animal = ObtenerAnimal(codigo, false);
    // Stopping here comes before the treatments are stored, so a tag taken as the row's own animal
    // does not treat her again.
    if (!animal || EsAnimalDeLaFila(animal->idAnimal))
        return;
    // Taken once, so the quantities checked are the very ones stored.
    const SlotsTratamiento tratamientos = Tratamientos();
    if (!TratamientosLector::ValidarCantidades(tratamientos))
        return;
    // The female in the chute is treated as she is read, before the row in
    // hand is kept: a refused row leaves her unplaced but treated.
    m_tratamientos.GrabarTratamientosServicio(FarmHandles::farmConnection(), animal->idAnimal, dpFecha()->date(),
                                              tratamientos);
    // The date of the row in hand carries over to the next one, and is read while that row is
    // still current.
    if (const auto d = FechaDeLaFila())
        setFechaActual(*d);
    // A row without an animal needs no writing and is filled by this read; a refused one stays in
    // hand and the new female is not placed.
    if (AnimalDeLaFila() != 0 && !ConfirmarFila())
        return;
    if (!ColocarAnimal(*animal, dFechaActual()))
        return;
    SeleccionarAnimal();
}

void frmMicrochipPalpacion::AfterUpdate()
{
    // The animal of the row just written, whoever typed or read it.
    const qint32 id = AnimalDeLaFila();
    // With nothing selected, currentData is invalid and converts to 0, not -1, so the index is
    // tested as well.
    const qint32 destino = qint32(m_cboPotreroDestino->currentData().toLongLong());
    if (id == 0 || destino == -1 || m_cboPotreroDestino->currentIndex() < 0)
        return;
    // The row is already written at this point; an error in the move is caught here and does not
    // take the check back.
    AtraparErrores(QStringLiteral("grdDatos_AfterUpdate"), QString::fromLatin1(kNombre), [&] {
        db::Connection& c = finca();
        const QString nombre = c.scalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {id}).toString();
        const QDate fecha = dpFecha()->date();
        // Filled in by ValidarCambioPotrero and used only when its answer is Mover.
        qint32 origen = 0;
        if (CapturaReproduccion::ValidarCambioPotrero(c, nombre, id, destino, m_cboPotreroDestino->currentText(), fecha, origen)
            == CapturaReproduccion::Traslado::Mover)
            CapturaReproduccion::TrasladarPotreroDestino(c, id, origen, destino, fecha);
    });
}
