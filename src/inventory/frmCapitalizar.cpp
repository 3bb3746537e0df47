#include "inventory/frmCapitalizar.h"

#include "inventory/CKardexInventario.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

frmCapitalizar::frmCapitalizar(db::Connection& c, QWidget* parent) : QDialog(parent), m_c(c)
{
    setObjectName(QStringLiteral("frmCapitalizar"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Costear Inventario Kardex"));
    lblTitulo = new QLabel(QStringLiteral("Seleccione el año y el mes a costear"), this);
    lblTitulo->setAlignment(Qt::AlignCenter);
    cboAnio = new QComboBox(this);
    cboAnio->setObjectName(QStringLiteral("cboAnio"));
    cboMes = new QComboBox(this);
    cboMes->setObjectName(QStringLiteral("cboMes"));
    cmdCapitalizar = new QPushButton(QStringLiteral("Costear"), this);
    cmdCapitalizar->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    auto* rejilla = new QGridLayout;
    auto* lblAnio = new QLabel(QStringLiteral("&Año"), this);
    lblAnio->setBuddy(cboAnio);
    auto* lblMes = new QLabel(QStringLiteral("&Mes"), this);
    lblMes->setBuddy(cboMes);
    rejilla->addWidget(lblAnio, 0, 0);
    rejilla->addWidget(cboAnio, 0, 1);
    rejilla->addWidget(lblMes, 1, 0);
    rejilla->addWidget(cboMes, 1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdCapitalizar);
    botones->addWidget(cmdCancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(lblTitulo);
    todo->addLayout(rejilla);
    todo->addLayout(botones);
    connect(cboAnio, &QComboBox::activated, this, [this] { CargarMeses(); });
    connect(cmdCapitalizar, &QPushButton::clicked, this, &frmCapitalizar::cmdCapitalizar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

void frmCapitalizar::Form_Load()
{
    AtraparErrores(QStringLiteral("Form_Load"), QStringLiteral("frmCapitalizar"), [&] {
        auto st = m_c.prepare(QStringLiteral("SELECT DISTINCT Anio FROM cns_InventarioKardexAnioMes ORDER BY Anio"));
        st.bindAll({});
        while (st.next())
            cboAnio->addItem(st.value(0).toString(), st.value(0).toInt());
    });
    if (cboAnio->count() > 0)
        cboAnio->setCurrentIndex(0);
    CargarMeses();
    cboAnio->setFocus();
}

void frmCapitalizar::CargarMeses()
{
    cboMes->clear();
    if (cboAnio->currentIndex() < 0)
        return;
    AtraparErrores(QStringLiteral("CargarMeses"), QStringLiteral("frmCapitalizar"), [&] {
        auto st = m_c.prepare(
            QStringLiteral("SELECT DISTINCT Mes FROM cns_InventarioKardexAnioMes WHERE Anio = ? ORDER BY Mes"));
        st.bindAll({cboAnio->currentData()});
        while (st.next())
            cboMes->addItem(basFunciones::DevolverMes(st.value(0).toInt()), st.value(0).toInt());
    });
    if (cboMes->count() > 0)
        cboMes->setCurrentIndex(0);
}

void frmCapitalizar::cmdCapitalizar_Click()
{
    bool ok = false;
    QString motivo;
    if (cboAnio->currentIndex() >= 0 && cboMes->currentIndex() >= 0) {
        CKardexInventario costeo(m_c);
        ok = costeo.GenerarCosteo(cboAnio->currentData().toInt(), cboMes->currentData().toInt());
        motivo = costeo.Error();
    }
    if (ok)
        Dialogos::MsgBox(QStringLiteral("Costeo generado correctamente"), Dialogos::vbOKOnly);
    else
        Dialogos::MsgBox(QStringLiteral("Hubo errores al costear. Revise los datos.") +
                             (motivo.isEmpty() ? QString() : QStringLiteral("\r\n") + motivo),
                         Dialogos::vbOKOnly);
    accept();
}
