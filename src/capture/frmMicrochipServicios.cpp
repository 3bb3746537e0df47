/*
 * Records a service for the animal behind a chip code, with the sire, inseminator, remarks, date
 * and treatments on screen at that moment. The constructor loads the sires for the base window's
 * date, fills the inseminators and then starts the reader, which calls ProcesarMicrochip. That
 * method packs the choices for m_lectura and passes an animal that comes back to AgregarLeido.
 * Leaving the inseminator list goes through the event filter, where an unknown name can be stored
 * as a new employee.
 */
#include "capture/frmMicrochipServicios.h"

#include "core/AtraparErrores.h"
#include "core/CListaGenerica.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/ui/CajaFecha.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString& sqlInseminadores()
{
    static const QString s = QStringLiteral("SELECT IDEmpleado, Nombre FROM ListaEmpleados ORDER BY Nombre");
    return s;
}

} // namespace

frmMicrochipServicios::frmMicrochipServicios(QWidget* parent)
    : VentanaLoteLector(parent), m_lectura(FarmHandles::farmConnection())
{
    setObjectName(QString::fromLatin1(kNombre));
    setWindowTitle(QStringLiteral("Registrar Servicio"));
    auto* f = new QFormLayout;
    m_cboToro = new QComboBox(this);
    m_cboToro->setObjectName(QStringLiteral("cboToro"));
    m_cboInseminador = new QComboBox(this);
    m_cboInseminador->setObjectName(QStringLiteral("cboInseminador"));
    m_cboInseminador->setEditable(true);
    m_cboInseminador->setInsertPolicy(QComboBox::NoInsert);
    m_cboInseminador->setCompleter(nullptr);  // typed text stays as typed
    // An editable combo box is the focus proxy of its line edit, so the loss of focus reaches the
    // combo box itself and the filter belongs there.
    m_cboInseminador->installEventFilter(this);
    m_txtObservaciones = new QLineEdit(this);
    m_txtObservaciones->setObjectName(QStringLiteral("txtObservaciones"));
    f->addRow(QStringLiteral("Reproductor"), m_cboToro);
    f->addRow(QStringLiteral("Inseminador"), m_cboInseminador);
    f->addRow(QStringLiteral("Observaciones"), m_txtObservaciones);
    cuerpo()->addLayout(f);
    // The sire list is not editable and has no event filter: a sire can be picked here but not
    // added.
    CargarCboToro();
    llenarLista(m_cboInseminador, sqlInseminadores(), QStringLiteral("CargarComboInseminador"), objectName());
    crearTratamientos(QStringLiteral("Tratamientos hechos al momento del servicio (Opcional)"));
    resize(540, 600);

    iniciarLector([this](const QString& codigo) { ProcesarMicrochip(codigo); });
}

void frmMicrochipServicios::CargarCboToro()
{
    // Built once at opening: present breeders born by the date, and every straw.
    AtraparErrores(QStringLiteral("CargarCboToro"), objectName(), [&] {
        m_cboToro->clear();
        // The flags hold -1 for yes. Sexo = 0 binds both branches, while presence and birth date
        // bind breeders alone. With the date at 10 May, a breeder born that day is listed and one
        // born on the 11th is not; a straw is listed whatever its birth date. A breeder with a
        // null birth date fails the comparison and is left out.
        db::Statement st = FarmHandles::farmConnection()->prepare(
            QStringLiteral("SELECT IDAnimal, Nombre FROM Animales WHERE Sexo = 0 AND ((Rep = -1 AND Presente = -1 "
                           "AND date(Nacimiento) <= date(?)) OR EsPajilla = -1) ORDER BY Nombre"));
        st.bind(1, dpFecha()->date());
        // The name is what the user sees; the id travels with it as the item's data.
        while (st.next())
            m_cboToro->addItem(st.value(1).toString(), st.value(0));
    });
    // Picks the first sire by name, or nothing when the list is empty.
    m_cboToro->setCurrentIndex(m_cboToro->count() > 0 ? 0 : -1);
}

bool frmMicrochipServicios::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_cboInseminador && e->type() == QEvent::FocusOut)
        cboInseminador_LostFocus();
    return VentanaLoteLector::eventFilter(o, e);
}

void frmMicrochipServicios::cboInseminador_LostFocus()
{
    agregarSiFalta(m_cboInseminador, QStringLiteral("¿Desea agregar el nuevo inseminador?"), sqlInseminadores(),
                   [this](const QString& texto) -> qint64 {
                       // A new row with the text as typed, blanks and all.
                       CListaGenerica empleados;
                       empleados.setListaActual(3);
                       empleados.setTrampa(QStringLiteral("cboInseminador_LostFocus"), objectName());
                       empleados.setDescripcion(texto);
                       // IDLista is read after a successful save; a refused one gives 0 in place
                       // of an id.
                       return empleados.Guardar(CListaGenerica::Alta::ComoEscrito) ? qint64(empleados.IDLista()) : 0;
                   },
                   QStringLiteral("CargarComboInseminador"), QStringLiteral("ListaEmpleados"), QStringLiteral("Nombre"),
                   QStringLiteral("cboInseminador_LostFocus"));
}

void frmMicrochipServicios::ProcesarMicrochip(const QString& codigo)
{
    LecturaServicio::Opciones o;
    o.idToro = qint32(seleccion(m_cboToro));
    o.idEmpleado = qint32(seleccion(m_cboInseminador));
    o.observaciones = m_txtObservaciones->text();
    o.fecha = dpFecha()->date();
    // The treatments are collected again at every read, so a change in the slots applies from the
    // next animal on.
    o.tratamientos = Tratamientos();
    if (const auto a = m_lectura.ProcesarMicrochip(codigo, o))
        AgregarLeido(*a, codigo);
}
