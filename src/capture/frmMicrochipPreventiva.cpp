/*
 * Applies a chosen main treatment, with its value and account, to the animal behind a chip code
 * delivered by the reader. The constructor fills the lists and then starts the reader, whose
 * callback enters ProcesarMicrochip; that method takes the screen's values afresh at every read
 * and passes them to m_lectura. An animal that comes back goes on to AgregarLeido, and an empty
 * result adds nothing. Separately, the event filter watches the treatment list lose focus, so that
 * text it lacks can be stored as a new treatment.
 */
#include "capture/frmMicrochipPreventiva.h"

#include "core/CListaPreventiva.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/ui/CajaFecha.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString& sqlTratamientos()
{
    static const QString s =
        QStringLiteral("SELECT IDPreventiva, DescripcionTratamiento FROM ListaPreventiva ORDER BY DescripcionTratamiento");
    return s;
}

} // namespace

frmMicrochipPreventiva::frmMicrochipPreventiva(QWidget* parent)
    : VentanaLoteLector(parent), m_lectura(FarmHandles::farmConnection())
{
    setObjectName(QString::fromLatin1(kNombre));
    setWindowTitle(QStringLiteral("Registrar Salud Preventiva"));
    m_cboTratamiento = new QComboBox(this);
    m_cboTratamiento->setObjectName(QStringLiteral("cboTratamiento"));
    m_cboTratamiento->setEditable(true);
    // Without NoInsert, Enter would put the typed text in the list as an item with no stored id
    // behind it.
    m_cboTratamiento->setInsertPolicy(QComboBox::NoInsert);
    m_cboTratamiento->setCompleter(nullptr);  // typed text stays as typed
    llenarLista(m_cboTratamiento, sqlTratamientos(), QStringLiteral("CargarComboTratamiento"), objectName());
    // Filling a combo box makes its first item current; -1 undoes that, so no treatment is
    // preselected.
    m_cboTratamiento->setCurrentIndex(-1);
    m_cboTratamiento->installEventFilter(this);
    m_txtValor = new QLineEdit(QStringLiteral("0"), this);
    m_txtValor->setObjectName(QStringLiteral("txtValor"));
    m_cboCuenta = new QComboBox(this);
    m_cboCuenta->setObjectName(QStringLiteral("cboCuenta"));
    llenarLista(m_cboCuenta, QStringLiteral("SELECT IDListaCuentasKardex, Descripcion FROM ListaCuentasKardex ORDER BY Descripcion"),
                QStringLiteral("Cargar"), objectName());
    m_cboCuenta->setCurrentIndex(-1);
    // One frame holds the main treatment and, below it, the three more.
    crearTratamientos(QStringLiteral("Tratamientos de salud preventiva"), false, QStringLiteral("Tratamientos"), true);
    tratamientosMarco()->PonerFilaPrincipal(m_cboTratamiento, m_txtValor, m_cboCuenta);
    // The activated signal comes from the user's choice and not from index changes made in code; a
    // treatment added on leaving the list is covered by cboTratamiento_LostFocus.
    connect(m_cboTratamiento, &QComboBox::activated, this, [this] { habilitarSlot(1); });
    resize(540, 600);

    // Started last, because the callback reads the lists, the value and the treatments built
    // above.
    iniciarLector([this](const QString& codigo) { ProcesarMicrochip(codigo); });
}

bool frmMicrochipPreventiva::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_cboTratamiento && e->type() == QEvent::FocusOut)
        cboTratamiento_LostFocus();
    return VentanaLoteLector::eventFilter(o, e);
}

void frmMicrochipPreventiva::cboTratamiento_LostFocus()
{
    // Added to the main list only: the slots see it when the window opens again.
    agregarSiFalta(m_cboTratamiento, QStringLiteral("¿Desea agregar el nuevo tratamiento?"), sqlTratamientos(),
                   [this](const QString& texto) -> qint64 {
                       CListaPreventiva tratamiento(*FarmHandles::farmConnection());
                       tratamiento.setTrampa(QStringLiteral("cboTratamiento_LostFocus"), objectName());
                       tratamiento.DescripcionTratamiento = texto;
                       // The id is read after Guardar succeeds; a failed save gives 0, the value
                       // the check below treats as no selection.
                       return tratamiento.Guardar() ? tratamiento.IDPreventiva : 0;
                   },
                   QStringLiteral("CargarComboTratamiento"), QStringLiteral("ListaPreventiva"),
                   QStringLiteral("DescripcionTratamiento"), QStringLiteral("cboTratamiento_LostFocus"));
    if (seleccion(m_cboTratamiento) != 0)
        habilitarSlot(1);
}

void frmMicrochipPreventiva::ProcesarMicrochip(const QString& codigo)
{
    LecturaPreventiva::Opciones o;
    o.idTratamiento = seleccion(m_cboTratamiento);
    // The value goes over as typed, with no conversion to a number here.
    o.cantidad = m_txtValor->text();
    o.cuenta = seleccion(m_cboCuenta);
    o.fecha = dpFecha()->date();
    o.adicionales = Tratamientos();
    if (const auto a = m_lectura.ProcesarMicrochip(codigo, o))
        AgregarLeido(*a, codigo);
}
