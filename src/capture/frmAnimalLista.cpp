#include "capture/frmAnimalLista.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/grid/GridValueItems.h"
#include "core/ui/TeclasDialogo.h"
#include "records/CAnimal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// The prompt sorts before every name.
const QString kSeleccione = QStringLiteral("                 Seleccione");

} // namespace

frmAnimalLista::frmAnimalLista(QWidget* parent) : QDialog(parent), oAnimalMicro(std::make_shared<CAnimal>())
{
    setObjectName(QStringLiteral("frmAnimalLista"));
    setWindowTitle(QStringLiteral("Lista Animales"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Animal"), this), 0, 0);
    m_cboIdentifica = new QComboBox(this);
    m_cboIdentifica->setObjectName(QStringLiteral("cboIdentifica"));
    g->addWidget(m_cboIdentifica, 0, 1, 1, 2);
    auto* asignar = new QPushButton(QStringLiteral("Asignar Microchip"), this);
    asignar->setObjectName(QStringLiteral("cmdAsignar"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // No button of this window answers Enter: a pick in the list must not
    // give the chip away before the farmer presses the button.
    asignar->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    g->addWidget(asignar, 1, 1);
    g->addWidget(cancelar, 1, 2);
    connect(asignar, &QPushButton::clicked, this, &frmAnimalLista::cmdAsignar_Click);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::hide);
    LeeIdentificaciones();
    // A fixed border of 3735 x 1635 twips, grown only where the font needs it.
    setFixedSize(sizeHint().expandedTo(QSize(249, 109)));
}

frmAnimalLista::~frmAnimalLista() = default;

void frmAnimalLista::LeeIdentificaciones()
{
    m_cboIdentifica->clear();
    m_cboIdentifica->addItem(kSeleccione, -1);
    // The animals' read is the trap's step 2: retry reads them again; going
    // on or leaving keeps the list as read so far.
    QList<QPair<QString, qint64>> animales;
    AtraparErrores(
        QStringLiteral("LeeIdentificaciones"), QStringLiteral("frmAnimalLista"),
        [&] {
            animales.clear();
            db::Statement st = FarmHandles::farmConnection()->prepare(
                QStringLiteral("SELECT IDAnimal, Nombre, Presente FROM Animales ORDER BY Nombre"));
            while (st.next()) {
                const QString nombre = st.value(1).toString();
                // Only a stored 0 marks an animal that has left: an empty mark is no 0.
                const bool fuera = !st.value(2).isNull() && st.value(2).toInt() == 0;
                animales.append({fuera ? QStringLiteral("[%1  NP]").arg(nombre) : nombre,
                                 st.value(0).toLongLong()});
            }
        },
        2);
    // Sorted by the text shown, as a sorted list keeps its entries, whatever
    // the machine's language (the bracket of a departed animal is a sign).
    const QCollator orden = GridValueItems::ordenDeLista();
    std::stable_sort(animales.begin(), animales.end(),
                     [&](const auto& a, const auto& b) { return orden.compare(a.first, b.first) < 0; });
    for (const auto& [texto, id] : animales)
        m_cboIdentifica->addItem(texto, id);
    m_cboIdentifica->setCurrentIndex(-1);
}

void frmAnimalLista::cmdAsignar_Click()
{
    m_exito = false;
    const qint64 id = m_cboIdentifica->currentIndex() >= 0 ? m_cboIdentifica->currentData().toLongLong() : -1;
    if (id <= 0) {
        Dialogos::MsgBox(QStringLiteral("Debe seleccionar un animal de la lista."));
        return;
    }
    // The assignment is the trap's step 1: retry runs it again; going on
    // hides the list with nothing assigned (Exito false); leaving ends the
    // click with the list still open.
    const ResultadoPaso r = AtraparErrores(
        QStringLiteral("cmdAsignar_Click"), QStringLiteral("frmAnimalLista"),
        [&] {
            CAnimal buscador;
            oAnimalMicro = buscador.BuscarAnimal(long(id), false);
            if (oAnimalMicro) {
                oAnimalMicro->setMicrochip(m_microchip);
                m_exito = oAnimalMicro->GrabarAnimal();
            }
        },
        1);
    if (!r)
        m_exito = false;
    if (r.siguio())
        hide();
}

void frmAnimalLista::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::SinCancelar(e))
        QDialog::keyPressEvent(e);
}
