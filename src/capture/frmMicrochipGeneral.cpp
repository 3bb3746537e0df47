#include "capture/frmMicrochipGeneral.h"

#include "capture/frmAnimalLista.h"
#include "core/grid/Twips.h"
#include "core/ui/WindowManager.h"
#include "records/CAnimal.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmMicrochipGeneral::frmMicrochipGeneral(QWidget* parent) : frmDatosGeneral(Cabecera::Microchip, parent)
{
    setObjectName(QString::fromLatin1(kNombre));
    setWindowTitle(QStringLiteral("Registrar eventos generales del Animal"));

    basRegistroMultiple& m = modulo();
    m.ContadorEspera = 1;
    m.TiempoEsperaLector = m.BuscarTiempoEsperaLector();
    m.asignarMicrochip = [this](const QString& chip) -> qint32 {
        if (!m_animalLista)
            m_animalLista = std::make_unique<frmAnimalLista>(this);
        frmAnimalLista& d = *m_animalLista;
        d.setMicrochip(chip);
        d.exec();
        const qint32 id = d.Exito() && d.oAnimalMicro ? qint32(d.oAnimalMicro->IDAnimal()) : 0;
        if (id > 0)
            m_animalLista.reset();
        return id;
    };

    // The scale opens with the weighing box, as a typed weight needs no port;
    // a port that does not open leaves the weight to be typed. Every reading
    // goes into the weight box, which takes it only when it is a number.
    m_bascula.setFallosCallados(true);
    connect(chkActivarControlPeso, &QCheckBox::clicked, this, [this] { m_bascula.InicializarCommBascula(); });
    connect(&m_bascula, &ConexionBascula::peso, this, [this](const QString& texto, double) { txtKgs->setText(texto); });
    connect(&m_bascula, &ConexionBascula::otraLectura, txtKgs, &QLineEdit::setText);

    connect(&m_lector, &ConexionLector::cerrarVentana, this, &frmMicrochipGeneral::cerrarVentana, Qt::QueuedConnection);
    m_lector.setOperacion([this](const QString& codigo) { EjecutarOperacion(codigo); });
    m_lector.setEsperaPropia([this] { return tmrConexion_Timer(); }, [this] { modulo().ResetearTimer(); });
    m.detenerTimer = [this] { m_lector.DetenerTimer(); };
    // Its client area is 18990 x 8775 twips when it opens, more only where its controls need it.
    resize(QSize(Twips::toPixels(18990), Twips::toPixels(8775)).expandedTo(minimumSizeHint()));
    m_lector.setTextoPuertoErrado(QStringLiteral("Puerto del lector errado. Verificar el puerto."));
    m_lector.setFallosCallados(false);
    m_lector.setTrampaApertura(QString::fromLatin1(kNombre));
    m_lector.setReconexionConCancelar(true);
    m_lector.Iniciar();
}

frmMicrochipGeneral::~frmMicrochipGeneral() = default;

void frmMicrochipGeneral::EjecutarOperacion(const QString& codigo)
{
    // A refused save keeps the pending animal on the window and drops this code.
    if (modulo().RegistroPendiente && !GrabarRegistro())
        return;
    LeerChip(codigo);
}

void frmMicrochipGeneral::LeerChip(const QString& codigo)
{
    basRegistroMultiple& m = modulo();
    m.BufferLector = codigo;
    txtMicrochip->setText(codigo);
    registromultiple::PanelAnimal panel;
    if (m.ObtenerAnimalChip(codigo, panel)) {
        mostrarPanel(panel);
    } else {
        // The animal before was saved or had nothing pending: a "Grabar" now
        // must not write its frames again under the chip just read.
        m.IDAnimalActual = -1;
        m.NombreAnimalActual.clear();
        mostrarPanel({});
    }
    PrecargarInformacion();
}

ConexionLector::Espera frmMicrochipGeneral::tmrConexion_Timer()
{
    registromultiple::MarcosRegistro marcos = leerMarcos();
    const auto r = modulo().tmrConexion_Timer(marcos);
    switch (r) {
    case basRegistroMultiple::Espera::Sigue:
        return ConexionLector::Espera::Sigue;
    case basRegistroMultiple::Espera::Reconectar:
        return ConexionLector::Espera::Reconectar;
    case basRegistroMultiple::Espera::Cerrar:
    case basRegistroMultiple::Espera::Pausada:
        break;
    }
    // The save ran: the window shows its outcome.
    escribirMarcos(marcos);
    lblGrabar->setText(modulo().lblGrabar);
    return r == basRegistroMultiple::Espera::Cerrar ? ConexionLector::Espera::Cerrar : ConexionLector::Espera::Pausada;
}

void frmMicrochipGeneral::cerrarVentana()
{
    auto& wm = WindowManager::instancia();
    const QString nombre = QString::fromLatin1(kNombre);
    if (wm.estaCargada(nombre) && wm.ventana(nombre) == this)
        wm.descargar(this);
    else
        close();
}

void frmMicrochipGeneral::closeEvent(QCloseEvent* e)
{
    frmDatosGeneral::closeEvent(e);
    if (!e->isAccepted())
        return;
    m_lector.Cerrar();
    m_bascula.Cerrar();
}

bool frmMicrochipGeneral::event(QEvent* e)
{
    // While a box or dialog waits, tags and weights queue and come after it.
    if (e->type() == QEvent::WindowBlocked) {
        m_lector.Retener();
        m_bascula.Retener();
    } else if (e->type() == QEvent::WindowUnblocked) {
        m_lector.Soltar();
        m_bascula.Soltar();
    }
    return frmDatosGeneral::event(e);
}
