/*
 * Moves each animal whose tag is read to the paddock picked in the window. The reader's callback
 * gathers the paddock, date and treatments on screen and passes them to m_lectura, and a read that
 * yields an animal is added to the window's list.
 */
#include "capture/frmMicrochipCambioPotrero.h"

#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/ui/CajaFecha.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

frmMicrochipCambioPotrero::frmMicrochipCambioPotrero(QWidget* parent)
    : VentanaLoteLector(parent), m_lectura(FarmHandles::farmConnection())
{
    setObjectName(QString::fromLatin1(kNombre));
    setWindowTitle(QStringLiteral("Registrar Cambio Potrero"));
    auto* f = new QFormLayout;
    m_cboPotreroDestino = new QComboBox(this);
    m_cboPotreroDestino->setObjectName(QStringLiteral("cboPotreroDestino"));
    llenarLista(m_cboPotreroDestino, QStringLiteral("SELECT IDPotrero, Nombre FROM Potreros ORDER BY Nombre"),
                QStringLiteral("CargarComboPotrero"), objectName());
    f->addRow(QStringLiteral("Potrero Destino"), m_cboPotreroDestino);
    cuerpo()->addLayout(f);
    crearTratamientos(QStringLiteral("Tratamientos al cambiar de potrero (Opcional)"));
    resize(520, 520);

    // Started once the controls exist, since the callback reads them.
    iniciarLector([this](const QString& codigo) { ProcesarMicrochip(codigo); });
}

void frmMicrochipCambioPotrero::ProcesarMicrochip(const QString& codigo)
{
    LecturaPotrero::Opciones o;
    // Taken afresh on every read, so a new choice applies from the next tag; with no paddock
    // picked the id is 0.
    o.idPotreroDestino = qint32(m_cboPotreroDestino->currentData().toLongLong());
    o.potreroDestino = m_cboPotreroDestino->currentText();
    o.fecha = dpFecha()->date();
    o.tratamientos = Tratamientos();
    if (const auto a = m_lectura.ProcesarMicrochip(codigo, o))
        AgregarLeido(*a, codigo);
}
