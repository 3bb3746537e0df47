/*
 * Runs a logger download over a serial port and shows its progress. Iniciar opens the port and the
 * raw copy, then sends the prompt; from there readyRead drives Recibir, which copies each line,
 * passes it to the protocol and sends back the answer. The protocol calls Guardar for each record
 * that fits, and its result decides whether the logger gets an answer. Terminar ends a finished
 * session, while done and the destructor cover a window closed earlier; all three release port and
 * file through Cerrar.
 */
#include "climate/frmCargaITH.h"

#include "climate/CRegistroITH.h"
#include "core/AppPaths.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/PuertosSerie.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/ui/TeclasDialogo.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// With AP in the format the hours run on the 12-hour clock: 14:30 shows as 02:30:00 PM.
const QString kFormatoMomento = QStringLiteral("yyyy/MM/dd hh:mm:ss AP");

}  // namespace

frmCargaITH::frmCargaITH(QWidget* parent)
    : QDialog(parent), m_protocolo([this](const ProtocoloLoggerITH::Lectura& l) { return Guardar(l); })
{
    setObjectName(kNombre);
    setWindowTitle(QStringLiteral("Cargar ITH"));
    cboPuertoSalida = new QComboBox(this);
    cboPuertoSalida->setObjectName(QStringLiteral("cboPuertoSalida"));
    // The item data is the port number, and 0 marks that none is chosen; AbrirPuerto tests for it.
    cboPuertoSalida->addItem(QStringLiteral("Seleccionar Puerto"), 0);
    for (int i = 1; i <= 30; ++i)
        cboPuertoSalida->addItem(PuertosSerie::Nombre(i), i);
    cmdIniciar = new QPushButton(QStringLiteral("Iniciar"), this);
    cmdIniciar->setObjectName(QStringLiteral("cmdIniciar"));
    cmdCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
    // Keeps Enter elsewhere in the dialog from pressing a button, which QDialog does with
    // auto-default ones.
    cmdIniciar->setAutoDefault(false);
    cmdCerrar->setAutoDefault(false);
    barITH = new QProgressBar(this);
    barITH->setObjectName(QStringLiteral("barITH"));
    // A range of 0 to 1 at value 0 draws an empty bar; 0 to 0 would show Qt's busy animation
    // instead.
    barITH->setRange(0, 1);
    barITH->setValue(0);
    lvwRegistrosCargados = new QTreeWidget(this);
    lvwRegistrosCargados->setObjectName(QStringLiteral("lvwRegistrosCargados"));
    lvwRegistrosCargados->setRootIsDecorated(false);
    lvwRegistrosCargados->setHeaderLabels({QStringLiteral("Fecha Medición"), QStringLiteral("Temperatura"),
                                           QStringLiteral("Humedad")});
    // The layout's widths (2500 and 1500 twips) at 15 twips a pixel.
    lvwRegistrosCargados->header()->resizeSection(0, 167);
    lvwRegistrosCargados->header()->resizeSection(1, 100);
    lvwRegistrosCargados->header()->resizeSection(2, 100);

    auto* titulo = new QLabel(QStringLiteral("Lector ITH"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    auto* puerto = new QHBoxLayout;
    puerto->addWidget(new QLabel(QStringLiteral("Puerto Salida"), this));
    puerto->addWidget(cboPuertoSalida);
    puerto->addStretch();
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdIniciar);
    botones->addWidget(cmdCerrar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(titulo);
    l->addWidget(new QLabel(QStringLiteral("Seleccione el número de puerto en que se encuentra el dispositivo."), this));
    l->addLayout(puerto);
    l->addWidget(lvwRegistrosCargados);
    l->addWidget(barITH);
    l->addLayout(botones);
    resize(460, 420);

    connect(&m_puerto, &QSerialPort::readyRead, this, &frmCargaITH::Recibir);
    connect(cmdIniciar, &QPushButton::clicked, this, &frmCargaITH::Iniciar);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::reject);
}

frmCargaITH::~frmCargaITH()
{
    Cerrar();
}

QString frmCargaITH::RutaCopia()
{
    return QDir(AppPaths::programFolder()).filePath(QStringLiteral("DatosRecibos.txt"));
}

// Returns true only with the port open and configured. Every refusal has already been told to the
// user and leaves the port closed, so the caller just stops.
bool frmCargaITH::AbrirPuerto()
{
    // A port that does not open is said in a plain box: OK alone, no icon.
    const int numero = cboPuertoSalida->currentData().toInt();
    if (numero == 0) {
        Dialogos::MsgBox(QStringLiteral("Seleccione el número de puerto en que se encuentra el dispositivo."),
                         Dialogos::vbOKOnly);
        return false;
    }
    const QString nombre = PuertosSerie::Nombre(numero);
    const QString ruta = PuertosSerie::RutaDePuerto(numero);
    if (ruta.isEmpty()) {
        Dialogos::MsgBox(QStringLiteral("No hay un dispositivo asignado al puerto %1 en este equipo.").arg(nombre),
                         Dialogos::vbOKOnly);
        return false;
    }
    m_puerto.setPortName(ruta);
    // The system's error text is shown only when the device path exists; a missing path is taken
    // as a device that is switched off.
    if (!m_puerto.open(QIODevice::ReadWrite)) {
        Dialogos::MsgBox(QFileInfo::exists(ruta) ? m_puerto.errorString()
                                                 : QStringLiteral("Verifique que el dispositivo se encuentra encendido"),
                         Dialogos::vbOKOnly);
        return false;
    }
    if (!m_puerto.setBaudRate(9600) || !m_puerto.setDataBits(QSerialPort::Data8)
        || !m_puerto.setParity(QSerialPort::NoParity) || !m_puerto.setStopBits(QSerialPort::OneStop)
        || !m_puerto.setFlowControl(QSerialPort::HardwareControl)) {
        // The text is taken before close(), which resets the device's error string.
        const QString motivo = m_puerto.errorString();
        m_puerto.close();
        Dialogos::MsgBox(motivo, Dialogos::vbOKOnly);
        return false;
    }
    // Pseudo-terminals and some adapters have no modem lines: not a failure.
    m_puerto.setDataTerminalReady(true);
    m_puerto.clearError();
    return true;
}

// The order matters: the copy is open before the prompt goes out, so the first line received can
// be written to it, and a copy that fails to open closes the port again for the next try. Both
// buttons stay disabled until Terminar, which prevents a second start during a session.
void frmCargaITH::Iniciar()
{
    if (!AbrirPuerto())
        return;
    m_copia.setFileName(RutaCopia());
    // A raw copy that cannot be made ends the start silently, as any other
    // failure while starting.
    if (!m_copia.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        m_puerto.close();
        return;
    }
    lvwRegistrosCargados->clear();
    barITH->setRange(0, 1);
    barITH->setValue(0);
    cmdIniciar->setEnabled(false);
    cmdCerrar->setEnabled(false);
    m_puerto.write((m_protocolo.Iniciar() + QStringLiteral("\r\n")).toLatin1());
}

// The protocol's store callback. The row gets whole numbers but the index of the unrounded values,
// while the list shows the unrounded ones: 24.6 is stored as 25 and listed as 24.6.
bool frmCargaITH::Guardar(const ProtocoloLoggerITH::Lectura& l)
{
    try {
        CRegistroITH::Guardar(*FarmHandles::farmConnection(),
                              {l.dispositivo, l.momento, double(CRegistroITH::Redondear(l.temperatura)),
                               double(CRegistroITH::Redondear(l.humedad)), l.ith});
    } catch (const db::Error&) {
        return false;  // no answer: nothing stored, the line is dropped
    }
    auto* item = new QTreeWidgetItem(lvwRegistrosCargados);
    item->setText(0, l.momento.toString(kFormatoMomento));
    item->setText(1, QString::number(l.temperatura, 'g', 15));
    item->setText(2, QString::number(l.humedad, 'g', 15));
    // The protocol sets its total only after this returns, so 0 marks the first record, whose
    // index is the highest. With 5 readings the range becomes 0 to 5, index 5 gives 5 - 5 + 1 = 1
    // and index 1 fills the bar at 5.
    if (m_protocolo.Total() == 0)
        barITH->setRange(0, l.indice);
    barITH->setValue(barITH->maximum() - l.indice + 1);
    return true;
}

void frmCargaITH::Recibir()
{
    const QStringList lineas = m_protocolo.Recibir(m_puerto.readAll());
    for (const QString& linea : lineas) {
        if (!m_puerto.isOpen())
            return;
        // Written before the protocol judges the line, so refused and unanswered lines are in the
        // copy too; the flush hands each one to the system at once.
        m_copia.write(linea.toLatin1() + '\n');
        m_copia.flush();
        const QString respuesta = m_protocolo.Linea(linea, Reloj::Ahora());
        if (!respuesta.isEmpty()) {
            m_puerto.write((respuesta + QStringLiteral("\r\n")).toLatin1());
            m_puerto.flush();
        }
        // Terminar has closed the port and the copy, so any lines left in this batch are dropped.
        if (m_protocolo.Terminada()) {
            Terminar();
            return;
        }
    }
}

// Can be called repeatedly, since each part is closed only if open; done and the destructor may
// both run it.
void frmCargaITH::Cerrar()
{
    if (m_puerto.isOpen()) {
        // Gives the last answer up to 200 ms to leave, such as the "ok" to a logger that had no
        // readings.
        m_puerto.waitForBytesWritten(200);
        m_puerto.close();
    }
    if (m_copia.isOpen())
        m_copia.close();
}

// Port and copy are closed and the buttons enabled before the message appears, so no more data is
// handled while it is up.
void frmCargaITH::Terminar()
{
    Cerrar();
    cmdIniciar->setEnabled(true);
    cmdCerrar->setEnabled(true);
    Dialogos::MsgBox(kTerminada, Dialogos::vbOKOnly);
}

// The Cerrar button arrives here through reject(), as does closing the window by its frame, which
// works even while that button is disabled.
void frmCargaITH::done(int r)
{
    // Closed mid-session: the port and the raw copy go with the window.
    Cerrar();
    QDialog::done(r);
}

// A key that SinCancelar claims stops here and does not reach QDialog, whose own handling closes
// the dialog on Escape.
void frmCargaITH::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::SinCancelar(e))
        QDialog::keyPressEvent(e);
}
