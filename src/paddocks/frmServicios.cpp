#include "paddocks/frmServicios.h"

#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "core/ui/CajaFecha.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The seasonal mating: its service has an end date.
constexpr int kTipoEstacional = 6;

// Fills a list from a fixed query: the key in column 0, the text in 1.
void llenar(QComboBox* combo, const QString& sql)
{
    combo->clear();
    try {
        db::Statement st = FarmHandles::farmConnection()->prepare(sql);
        while (st.next())
            combo->addItem(st.value(1).toString(), st.value(0));
    } catch (const db::Error& e) {
        ControlErrores::ManejoErrores(e.number, e.description, QStringLiteral("Form_Load"), QStringLiteral("frmServicios"));
    }
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}
}  // namespace

frmServicios::frmServicios(QWidget* parent) : QDialog(parent), m_servicio(*basFunciones::ConexionFinca())
{
    setObjectName(QStringLiteral("frmServicios"));
    setWindowTitle(QStringLiteral("Servicios Múltiple"));
    m_dtFecha = new CajaFecha(QDate::currentDate(), this);
    m_dtFecha->setObjectName(QStringLiteral("dtFecha"));
    m_dtFecha->setCalendarPopup(true);
    m_cboTipo = new QComboBox(this);
    m_cboTipo->setObjectName(QStringLiteral("cboTipoServicio"));
    m_dtFechaFin = new CajaFecha(QDate::currentDate(), this);
    m_dtFechaFin->setObjectName(QStringLiteral("dtFechaFin"));
    m_dtFechaFin->setCalendarPopup(true);
    m_cboToro = new QComboBox(this);
    m_cboToro->setObjectName(QStringLiteral("cboToro"));
    m_cboEmpleado = new QComboBox(this);
    m_cboEmpleado->setObjectName(QStringLiteral("cboEmpleado"));
    m_cboMotivo = new QComboBox(this);
    m_cboMotivo->setObjectName(QStringLiteral("cboMotivoSalida"));
    m_cboCuenta = new QComboBox(this);
    m_cboCuenta->setObjectName(QStringLiteral("cboCuentaKardex"));

    auto* formulario = new QFormLayout;
    formulario->addRow(QStringLiteral("Fecha:"), m_dtFecha);
    formulario->addRow(QStringLiteral("Tipo de servicio:"), m_cboTipo);
    m_lblFechaFin = new QLabel(QStringLiteral("Fin período de monta:"), this);
    formulario->addRow(m_lblFechaFin, m_dtFechaFin);
    formulario->addRow(QStringLiteral("Macho o pajilla:"), m_cboToro);
    formulario->addRow(QStringLiteral("Encargado:"), m_cboEmpleado);
    formulario->addRow(QStringLiteral("Motivo salida kárdex:"), m_cboMotivo);
    formulario->addRow(QStringLiteral("Cuenta kárdex:"), m_cboCuenta);
    auto* botones = new QDialogButtonBox(this);
    QPushButton* aceptar = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    aceptar->setDefault(true);
    QPushButton* cancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    connect(aceptar, &QPushButton::clicked, this, &frmServicios::cmdAceptar_Click);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(formulario);
    capa->addWidget(botones);

    llenar(m_cboTipo, QStringLiteral("SELECT IDTipoServicio, Descripcion FROM TipoServicio ORDER BY Descripcion"));
    // Present males, then straw sires, by name.
    llenar(m_cboToro, QStringLiteral("SELECT IDAnimal, Nombre FROM Animales WHERE Sexo = 0 AND (Presente <> 0 OR EsPajilla <> 0) "
                                     "ORDER BY Nombre"));
    llenar(m_cboEmpleado, QStringLiteral("SELECT IDEmpleado, Nombre FROM ListaEmpleados ORDER BY Nombre"));
    llenar(m_cboMotivo, QStringLiteral("SELECT IDListaMotivosSalidaKardex, Descripcion FROM ListaMotivosSalidaKardex ORDER BY Descripcion"));
    llenar(m_cboCuenta, QStringLiteral("SELECT IDListaCuentasKardex, Descripcion FROM ListaCuentasKardex ORDER BY Descripcion"));
    connect(m_cboTipo, &QComboBox::currentIndexChanged, this, &frmServicios::tipoCambiado);
    tipoCambiado();
}

void frmServicios::tipoCambiado()
{
    const bool estacional = m_cboTipo->currentData().toInt() == kTipoEstacional;
    m_lblFechaFin->setVisible(estacional);
    m_dtFechaFin->setVisible(estacional);
}

void frmServicios::cmdAceptar_Click()
{
    CCalorServicio& s = m_servicio;
    s.Fecha = m_dtFecha->date().toString(QStringLiteral("dd/MM/yyyy"));
    s.FechaFinPeriodoMonta = m_dtFechaFin->isVisibleTo(this) ? m_dtFechaFin->date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    s.IDToro = m_cboToro->currentData().toInt();
    s.IDEmpleado = m_cboEmpleado->currentData().toInt();
    s.IDTipoServicio = m_cboTipo->currentData().toInt();
    s.EsServicio = true;
    s.EsEstacional = s.IDTipoServicio == kTipoEstacional;
    s.Observaciones = m_cboTipo->currentText();
    m_salida.motivoSalida = m_cboMotivo->currentData().toInt();
    m_salida.cuentaKardex = m_cboCuenta->currentData().toInt();
    m_salida.empleado = m_cboEmpleado->currentText();
    accept();
}
