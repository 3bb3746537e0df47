#include "capture/VentanaLoteLector.h"

#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/AdoConnection.h"
#include "core/db/Connection.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

void llenar(QComboBox* c, const QString& sql)
{
    db::Statement st = FarmHandles::connection()->connection()->prepare(sql);
    while (st.next())
        c->addItem(st.value(1).toString(), st.value(0));
    c->setCurrentIndex(-1);
}

} // namespace

VentanaLoteLector::VentanaLoteLector(QWidget* parent) : VentanaLector(parent)
{
    auto* l = new QVBoxLayout(this);
    auto* fecha = new QFormLayout;
    m_dpFecha = new QDateEdit(Reloj::Hoy(), this);
    m_dpFecha->setObjectName(QStringLiteral("dpFecha"));
    m_dpFecha->setCalendarPopup(true);
    m_dpFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    fecha->addRow(QStringLiteral("Fecha"), m_dpFecha);
    l->addLayout(fecha);
    m_cuerpo = new QVBoxLayout;
    l->addLayout(m_cuerpo);
    m_grdDatos = new QTableWidget(0, 2, this);
    m_grdDatos->setObjectName(QStringLiteral("grdDatos"));
    m_grdDatos->setHorizontalHeaderLabels({QStringLiteral("Nombre"), QStringLiteral("Microchip")});
    m_grdDatos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdDatos->setColumnWidth(0, 170);
    m_grdDatos->setColumnWidth(1, 200);
    m_grdDatos->verticalHeader()->hide();
    l->addWidget(new QLabel(QStringLiteral("Microchips leídos"), this));
    l->addWidget(m_grdDatos, 1);
    l->addWidget(crearEstado());
}

void VentanaLoteLector::crearTratamientos(const QString& titulo, bool primeroActivo)
{
    auto* marco = new QGroupBox(titulo, this);
    marco->setObjectName(QStringLiteral("fraTratamientos"));
    auto* g = new QGridLayout(marco);
    g->addWidget(new QLabel(QStringLiteral("Tratamientos"), marco), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Cantidad"), marco), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Cuenta"), marco), 0, 2);
    // The treatment's name is the widest text of the row.
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 2);
    for (int i = 0; i < 3; ++i) {
        auto* t = new QComboBox(marco);
        t->setObjectName(QStringLiteral("cboTrata%1").arg(i + 1));
        t->setEditable(true);
        t->setInsertPolicy(QComboBox::NoInsert);
        // Every treatment of the list, active or not.
        llenar(t, QStringLiteral("SELECT IDPreventiva, DescripcionTratamiento FROM ListaPreventiva ORDER BY DescripcionTratamiento"));
        auto* v = new QLineEdit(marco);
        v->setObjectName(QStringLiteral("txtValor%1").arg(i + 1));
        auto* cu = new QComboBox(marco);
        cu->setObjectName(QStringLiteral("cboCuenta%1").arg(i + 1));
        llenar(cu, QStringLiteral("SELECT IDListaCuentasKardex, Descripcion FROM ListaCuentasKardex ORDER BY Descripcion"));
        t->setEnabled(i == 0 && primeroActivo);
        v->setEnabled(i == 0 && primeroActivo);
        g->addWidget(t, i + 1, 0);
        g->addWidget(v, i + 1, 1);
        g->addWidget(cu, i + 1, 2);
        m_cboTrata[size_t(i)] = t;
        m_txtValor[size_t(i)] = v;
        m_cboCuenta[size_t(i)] = cu;
        connect(t, &QComboBox::activated, this, [this, i] { slotElegido(i); });
    }
    m_cuerpo->addWidget(marco);
}

void VentanaLoteLector::slotElegido(int i)
{
    m_txtValor[size_t(i)]->setText(QStringLiteral("0"));
    if (i < 2)
        habilitarSlot(i + 2);
}

void VentanaLoteLector::habilitarSlot(int i)
{
    m_cboTrata[size_t(i - 1)]->setEnabled(true);
    m_txtValor[size_t(i - 1)]->setEnabled(true);
}

qint64 VentanaLoteLector::seleccion(const QComboBox* c)
{
    if (!c || c->currentIndex() < 0 || c->currentText() != c->itemText(c->currentIndex()))
        return 0;
    return c->currentData().toLongLong();
}

SlotsTratamiento VentanaLoteLector::Tratamientos() const
{
    SlotsTratamiento r;
    for (size_t i = 0; i < 3 && m_cboTrata[i]; ++i)
        r[i] = {seleccion(m_cboTrata[i]), m_txtValor[i]->text(), seleccion(m_cboCuenta[i])};
    return r;
}

void VentanaLoteLector::AgregarLeido(const AnimalLeido& a, const QString& codigo)
{
    const int fila = m_grdDatos->rowCount();
    m_grdDatos->insertRow(fila);
    m_grdDatos->setItem(fila, 0, new QTableWidgetItem(a.nombre));
    m_grdDatos->setItem(fila, 1, new QTableWidgetItem(codigo));
    m_grdDatos->scrollToBottom();
}

void VentanaLoteLector::llenarLista(QComboBox* c, const QString& sql)
{
    c->clear();
    db::Statement st = FarmHandles::connection()->connection()->prepare(sql);
    while (st.next())
        c->addItem(st.value(1).toString(), st.value(0));
    c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

void VentanaLoteLector::agregarSiFalta(QComboBox* c, const QString& pregunta, const QString& sql,
                                       const std::function<qint64(const QString&)>& agregar)
{
    const QString texto = c->currentText().trimmed();
    if (texto.isEmpty())
        return;
    const int hallado = c->findText(texto, Qt::MatchFixedString);
    if (hallado >= 0) {
        c->setCurrentIndex(hallado);
        return;
    }
    if (Dialogos::MsgBox(pregunta, Dialogos::vbYesNo | Dialogos::vbInformation, QStringLiteral("Nuevos Datos")) != Dialogos::vbYes)
        return;
    const qint64 id = agregar(texto);
    if (id <= 0)
        return;
    llenarLista(c, sql);
    // The new entry by its key, not by the highest key of the list.
    c->setCurrentIndex(c->findData(id));
}
