/*
 * Takes one free chip code from the reader and hands it to the caller of Capturar, which runs the
 * dialog modally. Each read replaces the code held in m_SerialCode and shown in the box, and the
 * way the dialog ends decides whether that code is returned. Reading does not close the dialog, so
 * another tag can be read before accepting.
 */
#include "capture/frmMicrochipCaptura.h"

#include "capture/BusquedaChip.h"
#include "capture/ComandosLector.h"
#include "core/FarmHandles.h"
#include "core/basDatos.h"
#include "core/db/Connection.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

frmMicrochipCaptura::frmMicrochipCaptura(QWidget* parent)
    : VentanaLector(parent)
{
    setObjectName(QString::fromLatin1(kNombre));
    setWindowTitle(QStringLiteral("Captura Microchip"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Por favor lea la orejera."), this));
    m_txtMicrochip = new QLineEdit(this);
    m_txtMicrochip->setObjectName(QStringLiteral("txtMicrochip"));
    // Display only: the code comes from the reader, not from typing.
    m_txtMicrochip->setEnabled(false);
    l->addWidget(m_txtMicrochip);
    auto* botones = new QHBoxLayout;
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    aceptar->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    l->addLayout(botones);
    connect(aceptar, &QPushButton::clicked, this, [this] {
        m_SerialCode = m_txtMicrochip->text();
        bolAceptar = true;
        conexion().Cerrar();
        accept();
    });
    connect(cancelar, &QPushButton::clicked, this, &frmMicrochipCaptura::reject);
    setEscCancela(true);  // "Cancelar" is the cancel button
    // A fixed dialog of 4230 x 1485 twips, grown only where the font needs it.
    setFixedSize(sizeHint().expandedTo(QSize(282, 99)));

    iniciarLector([this](const QString& codigo) { ProcesarMicrochip(codigo); });
}

void frmMicrochipCaptura::ProcesarMicrochip(const QString& codigo)
{
    const QString chip = basDatos::FormatearCodigoChip(codigo);
    // A refused chip also drops the code of an earlier good read, so accepting afterwards gives
    // back an empty string and not the previous tag.
    m_SerialCode = BusquedaChip::ValidarMicrochipLibre(*FarmHandles::farmConnection(), chip) ? chip : QString();
    m_txtMicrochip->setText(m_SerialCode);
}

void frmMicrochipCaptura::reject()
{
    // Escape cancels. Closed any other way the dialog hands back the code it
    // shows (only whole, checked codes are ever kept), as "Aceptar" does.
    if (!m_cerrando) {
        m_SerialCode.clear();
        bolAceptar = false;
    }
    conexion().Cerrar();
    VentanaLector::reject();
}

void frmMicrochipCaptura::closeEvent(QCloseEvent* e)
{
    // QDialog answers a close event by calling reject(), the same function Escape and the cancel
    // button reach; the flag, up only during this call, lets reject() tell them apart.
    m_cerrando = true;
    VentanaLector::closeEvent(e);
    m_cerrando = false;
}

std::optional<QString> frmMicrochipCaptura::Capturar(QWidget* padre)
{
    ComandosLector::CerrarFormasMicrochip();
    // Ours to delete: the reader windows delete themselves on closing.
    std::unique_ptr<frmMicrochipCaptura> d(new frmMicrochipCaptura(padre));
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->setWindowModality(Qt::ApplicationModal);
    d->exec();
    // The result of exec() would not do here: closing the window ends in reject() too, yet leaves
    // bolAceptar true and its code counts. Callers must tell nullopt, a cancel, from an empty
    // string, accepted without a chip.
    if (!d->bolAceptar)
        return std::nullopt;
    return d->m_SerialCode;
}
