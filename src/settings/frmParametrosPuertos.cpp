/*
 * Lets the user pick a serial port, device path and speed for the tag reader and the scale, plus
 * the reader's wait time. A port list's index is the port number itself, with 0 for none, so
 * indexes pass unchanged between the page, ParametrosDispositivos and PuertosSerie. The settings
 * go through ParametrosDispositivos, while the path behind each port number is kept by
 * PuertosSerie. Loading fills the device lists before it selects anything, and applying stores the
 * paths only after the settings are accepted.
 */
#include "settings/frmParametrosComun.h"

QWidget* frmParametros::construirPuertos()
{
    auto* w = new QWidget;
    auto puertos = [&](const QString& nombre) {
        auto* c = new QComboBox(w);
        c->setObjectName(nombre);
        // This entry takes index 0, so the ports added next sit at their own number: index 3 is
        // port 3.
        c->addItem(QStringLiteral("Seleccionar Puerto"));
        for (int i = 1; i <= PuertosSerie::kMaximo; ++i)
            c->addItem(PuertosSerie::Nombre(i));
        return c;
    };
    auto velocidades = [&](const QString& nombre) {
        auto* c = new QComboBox(w);
        c->setObjectName(nombre);
        c->addItems(ParametrosDispositivos::Velocidades());
        return c;
    };
    auto dispositivo = [&](const QString& nombre, QComboBox* puerto) {
        auto* c = new QComboBox(w);
        c->setObjectName(nombre);
        c->setEditable(true);
        // A typed path is used as it is: it is not added to the list, and without a completer it
        // is not turned into a similar listed device.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
        c->setToolTip(QStringLiteral("Dispositivo de este equipo que corresponde al puerto"));
        // The device this machine maps the chosen number to.
        connect(puerto, &QComboBox::currentIndexChanged, c, [c](int n) { c->setCurrentText(PuertosSerie::RutaDePuerto(n)); });
        return c;
    };
    m_cboPuertoSensor = puertos(QStringLiteral("cboPuertoSensor"));
    m_cboPuertoBascula = puertos(QStringLiteral("cboPuertoBascula"));
    m_cboVelocidadSensor = velocidades(QStringLiteral("cboVelocidadSensor"));
    m_cboVelocidadBascula = velocidades(QStringLiteral("cboVelocidadBascula"));
    // The port lists must exist by now, because each device box connects to the signal of its own
    // port list.
    m_cboDispositivoSensor = dispositivo(QStringLiteral("cboDispositivoSensor"), m_cboPuertoSensor);
    m_cboDispositivoBascula = dispositivo(QStringLiteral("cboDispositivoBascula"), m_cboPuertoBascula);
    m_txtTiempoEspera = caja(w, QStringLiteral("txtTiempoEsperaLector"));
    m_txtTiempoEspera->setToolTip(QStringLiteral("Tiempo de espera para el apagado del lector"));
    auto* lector = new QGroupBox(QStringLiteral("Lector"), w);
    auto* fl = new QFormLayout(lector);
    fl->addRow(QStringLiteral("Puerto"), m_cboPuertoSensor);
    fl->addRow(QStringLiteral("Dispositivo"), m_cboDispositivoSensor);
    fl->addRow(QStringLiteral("Velocidad"), m_cboVelocidadSensor);
    fl->addRow(QStringLiteral("Tiempo espera"), m_txtTiempoEspera);
    auto* bascula = new QGroupBox(QStringLiteral("Báscula"), w);
    auto* fb = new QFormLayout(bascula);
    fb->addRow(QStringLiteral("Puerto"), m_cboPuertoBascula);
    fb->addRow(QStringLiteral("Dispositivo"), m_cboDispositivoBascula);
    fb->addRow(QStringLiteral("Velocidad"), m_cboVelocidadBascula);
    auto* aplicar = new QPushButton(QStringLiteral("Aplicar"), w);
    aplicar->setObjectName(QStringLiteral("cmdAplicarPuertos"));
    connect(aplicar, &QPushButton::clicked, this, &frmParametros::aplicarPuertos);
    auto* v = new QVBoxLayout(w);
    v->addWidget(rotulo(QStringLiteral("Seleccione los puertos a utilizar")));
    auto* h = new QHBoxLayout;
    h->addWidget(lector);
    h->addWidget(bascula);
    v->addLayout(h);
    v->addWidget(aplicar, 0, Qt::AlignRight);
    v->addStretch();
    return w;
}

void frmParametros::CargarParametrosDispositivos()
{
    // Serial devices this machine lists; pseudo-terminals and links are typed.
    QStringList rutas;
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts())
        rutas << p.systemLocation();
    // Has to precede the selections below, since clearing a box also drops its text.
    for (QComboBox* c : {m_cboDispositivoSensor, m_cboDispositivoBascula}) {
        c->clear();
        c->addItems(rutas);
    }
    // What was read before a port the list cannot show stays on the page;
    // the failure then goes to the tab's trap, and the rest is not loaded.
    std::optional<db::Error> fallo;
    const auto e = ParametrosDispositivos::Cargar(&fallo);
    m_cboPuertoSensor->setCurrentIndex(e.puertoSensor);
    m_cboPuertoBascula->setCurrentIndex(e.puertoBascula);
    // Set explicitly because currentIndexChanged fires only when the index really changes. If port
    // 2 was already selected and is loaded again, no signal comes, and the box would keep the text
    // left by refilling its list.
    m_cboDispositivoSensor->setCurrentText(PuertosSerie::RutaDePuerto(e.puertoSensor));
    m_cboDispositivoBascula->setCurrentText(PuertosSerie::RutaDePuerto(e.puertoBascula));
    m_cboVelocidadSensor->setCurrentIndex(e.velocidadSensor);
    m_cboVelocidadBascula->setCurrentIndex(e.velocidadBascula);
    if (fallo)
        throw *fallo;
    // A stored empty wait time leaves the box as it stands.
    if (!e.tiempoEspera.isEmpty())
        m_txtTiempoEspera->setText(e.tiempoEspera);
}

// Stores the page in two stages: the settings first, then the device path of each chosen port. If
// Aplicar returns false, no path is assigned.
void frmParametros::aplicarPuertos()
{
    ParametrosDispositivos::Estado e;
    e.puertoSensor = m_cboPuertoSensor->currentIndex();
    e.puertoBascula = m_cboPuertoBascula->currentIndex();
    e.tiempoEspera = m_txtTiempoEspera->text();
    e.velocidadSensor = m_cboVelocidadSensor->currentIndex();
    e.velocidadBascula = m_cboVelocidadBascula->currentIndex();
    if (!ParametrosDispositivos::Aplicar(e))
        return;
    // Index 0 is the prompt and -1 is no selection, so neither has a port number to map.
    if (e.puertoSensor > 0)
        PuertosSerie::AsignarRuta(e.puertoSensor, m_cboDispositivoSensor->currentText());
    if (e.puertoBascula > 0)
        PuertosSerie::AsignarRuta(e.puertoBascula, m_cboDispositivoBascula->currentText());
}
