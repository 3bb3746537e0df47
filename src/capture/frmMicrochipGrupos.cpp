/*
 * Builds the batch window that puts each animal read by tag into one group or takes it out. The
 * constructor lays out the group list, the direction pair and the treatment slots and then starts
 * the reader, whose callback passes every code to ProcesarMicrochip. That method reads the choices
 * off the window anew each time, so a change counts from the next tag on. Leaving the group box
 * goes through eventFilter, which offers to add a typed group that is not listed.
 */
#include "capture/frmMicrochipGrupos.h"

#include "core/AtraparErrores.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/ui/CajaFecha.h"
#include "records/CListaGrupo.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One text serves both the first fill and the add-if-missing step, so the list keeps its columns
// and order after a group is added.
const QString& sqlGrupos()
{
    static const QString s = QStringLiteral("SELECT IDGrupo, Descripcion FROM ListaGrupo ORDER BY Descripcion");
    return s;
}

} // namespace

frmMicrochipGrupos::frmMicrochipGrupos(QWidget* parent)
    : VentanaLoteLector(parent), m_lectura(FarmHandles::farmConnection())
{
    setObjectName(QString::fromLatin1(kNombre));
    setWindowTitle(QStringLiteral("Registrar Movimiento En Grupos"));
    rotularLista(QStringLiteral("Microchips leidos"));
    auto* f = new QFormLayout;
    m_cboGrupo = new QComboBox(this);
    m_cboGrupo->setObjectName(QStringLiteral("cboGrupo"));
    m_cboGrupo->setEditable(true);
    // Without this, Enter would put the typed text in the list as an item with no id; a new group
    // comes in only through the question in eventFilter.
    m_cboGrupo->setInsertPolicy(QComboBox::NoInsert);
    // A group typed that begins like a listed one is offered as new, not
    // completed into it.
    m_cboGrupo->setCompleter(nullptr);
    llenarLista(m_cboGrupo, sqlGrupos(), QStringLiteral("CargarComboGrupo"), objectName());
    m_cboGrupo->installEventFilter(this);
    f->addRow(QStringLiteral("Grupo"), m_cboGrupo);
    auto* sentido = new QHBoxLayout;
    m_optIngreso = new QRadioButton(QStringLiteral("Ingreso a Grupo"), this);
    m_optIngreso->setObjectName(QStringLiteral("optIngresoGrupo"));
    m_optIngreso->setChecked(true);
    m_optSalida = new QRadioButton(QStringLiteral("Salida de Grupo"), this);
    m_optSalida->setObjectName(QStringLiteral("optSalidaGrupo"));
    sentido->addWidget(m_optIngreso);
    sentido->addWidget(m_optSalida);
    // The pair stays together at its own width: stretched over a maximised
    // window, a choice reacts only on its circle and words, not on the
    // blank beside them.
    sentido->addStretch();
    f->addRow(QString(), sentido);
    cuerpo()->addLayout(f);
    crearTratamientos(QStringLiteral("Tratamientos al grupo (Opcional)"), true, QStringLiteral("Tratamiento"));
    resize(540, 600);

    // Comes last because the callback reads the group box, the direction buttons and the slots.
    iniciarLector([this](const QString& codigo) { ProcesarMicrochip(codigo); });
}

bool frmMicrochipGrupos::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_cboGrupo && e->type() == QEvent::FocusOut)
        agregarSiFalta(m_cboGrupo, QStringLiteral("¿Desea agregar el nuevo grupo?"), sqlGrupos(), [](const QString& texto) -> qint64 {
            // A group that could not be stored is told, as the treatments' list is.
            qint64 id = 0;
            // A failed Crear leaves id at 0.
            AtraparErrores(QStringLiteral("cboGrupo_LostFocus"), QString::fromLatin1(kNombre),
                           [&] { id = CListaGrupo::Crear(*FarmHandles::farmConnection(), texto, CListaGrupo::Nombre::ComoSeEscribio); });
            return id;
        }, QStringLiteral("CargarComboGrupo"), QStringLiteral("ListaGrupo"), QStringLiteral("Descripcion"),
           QStringLiteral("cboGrupo_LostFocus"));
    return VentanaLoteLector::eventFilter(o, e);
}

void frmMicrochipGrupos::ProcesarMicrochip(const QString& codigo)
{
    LecturaGrupo::Opciones o;
    o.idGrupo = qint32(seleccion(m_cboGrupo));
    o.grupo = m_cboGrupo->currentText();
    // The buttons share a parent, so Qt keeps just one of them on: false means the exit.
    o.ingreso = m_optIngreso->isChecked();
    o.fecha = dpFecha()->date();
    o.tratamientos = Tratamientos();
    // An empty result adds nothing to the list of read chips.
    if (const auto a = m_lectura.ProcesarMicrochip(codigo, o))
        AgregarLeido(*a, codigo);
}
