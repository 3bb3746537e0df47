/*
 * Shows the paddock plan with the tracks of chosen animals over a period, next to a check list
 * where the animals are picked. Accepting the list stores the checked numbers as a comma-separated
 * string and calls back the window that opened it, which copies the string and redraws. Every
 * redraw paints the plan first, which clears the map and sets the shared box, and the tracks
 * afterwards with that box. Zoom, pan and plan type are shared with other plan windows through
 * basPoligonoPotrero, so this window sets the type again before it draws.
 */
#include "paddocks/frmCoordenadasAnimal.h"

#include "core/AtraparErrores.h"
#include "core/ui/CajaFecha.h"
#include "listings/pipeline/basListados.h"

#include "core/CParametrosVarios.h"
#include "core/basFuncionesDatos.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/grid/Twips.h"
#include "core/ui/TeclasDialogo.h"
#include "paddocks/LienzoMapa.h"
#include "paddocks/PendientesPotreros.h"
#include "paddocks/basPoligonoAnimal.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace bpp = basPoligonoPotrero;

namespace {

const QString kModuloRecorrido = QStringLiteral("frmCoordenadasAnimal");

// Opened from the ribbon with no farm too: its reads then fail in their traps.
db::Connection& conexion()
{
    return FarmHandles::farmConnectionOrClosed();
}

// The one check list of the program: left open, it outlives the track
// window that showed it and serves the next one; closed, it is loaded again.
QPointer<frmSeleccionAnimales>& listaGps()
{
    // A QPointer turns null when the dialog is destroyed, and WA_DeleteOnClose destroys it on
    // closing; that is how a closed list is noticed and built again.
    static QPointer<frmSeleccionAnimales> lista;
    return lista;
}

QPushButton* boton(const QString& texto, const QString& nombre, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    return b;
}
}  // namespace

// ---- The check list -----------------------------------------------------------

frmSeleccionAnimales::frmSeleccionAnimales(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSeleccionAnimales"));
    setWindowTitle(QStringLiteral("Seleccione animales GPS"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    m_todos = new QCheckBox(QStringLiteral("Todos"), this);
    m_todos->setObjectName(QStringLiteral("chkTodos"));
    m_todos->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("lstAnimalGps"));
    auto* aceptar = boton(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), this);
    auto* cancelar = boton(QStringLiteral("Cancelar"), QStringLiteral("cmdCancelar"), this);
    // Without this, QDialog would make Enter press one of the buttons by itself; the keys are left
    // to keyPressEvent.
    aceptar->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addWidget(aceptar);
    botones->addStretch(1);
    botones->addWidget(cancelar);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(m_todos);
    capa->addWidget(m_lista, 1);
    capa->addLayout(botones);
    // A fixed dialog of 4590 x 4605 twips, grown where the font needs more.
    Twips::fixAtLeast(this, 4590, 4605);

    // A list that cannot be read is the handler's; it shows what was read.
    AtraparErrores(QStringLiteral("Form_Load"), QStringLiteral("frmSeleccionAnimales"), [&] {
        m_lista->clear();
        // The join keeps animals that have a GraviloImei row, and DISTINCT lists an animal with
        // several such rows once. The number in the ordering keeps namesakes in a steady order.
        db::Statement st = conexion().prepare(QStringLiteral(
            "SELECT DISTINCT a.IDAnimal, a.Nombre FROM Animales a INNER JOIN GraviloImei g ON g.IDAnimal = a.IDAnimal "
            "ORDER BY a.Nombre, a.IDAnimal"));
        while (st.next()) {
            const qint32 id = st.value(0).toInt();
            auto* item = new QListWidgetItem(st.value(1).toString() + QStringLiteral("  ") + QString(4, QChar(0x2022)), m_lista);
            // The number travels with the item, hidden from view; ObtenerCadenaIds reads it back
            // from this role.
            item->setData(Qt::UserRole, id);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            // The row takes the colour of the animal's dots, so the list doubles as the map's
            // legend.
            item->setForeground(LienzoMapa::ColorEmpaquetado(basPoligonoAnimal::ObtenerColorAnimal(id)));
        }
    }, Trampa(1));
    connect(m_todos, &QCheckBox::clicked, this, [this](bool marcado) {
        for (int i = 0; i < m_lista->count(); ++i)
            m_lista->item(i)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    });
    connect(aceptar, &QPushButton::clicked, this, [this] {
        // Stored before the call, since the track window reads sIdAnimales from inside
        // EjecutarAccionAceptar. The list stays open afterwards, so another choice can be tried.
        sIdAnimales = ObtenerCadenaIds();
        // The cast gives null when there is no caller or it does not take selections; the click
        // then only updates the string.
        if (auto* llamador = dynamic_cast<ILlamadorSeleccion*>(frmLlamador.data()))
            llamador->EjecutarAccionAceptar();
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::close);
}

void frmSeleccionAnimales::keyPressEvent(QKeyEvent* e)
{
    // Whatever the helper does not handle goes on to QDialog, so its usual keys keep working.
    if (!TeclasDialogo::BotonesSencillos(*this, e))
        QDialog::keyPressEvent(e);
}

QString frmSeleccionAnimales::ObtenerCadenaIds() const
{
    // In list order, which is by name and not by number: "45,12" is possible. Nothing checked
    // gives an empty string, which later draws no track.
    QStringList ids;
    for (int i = 0; i < m_lista->count(); ++i)
        if (m_lista->item(i)->checkState() == Qt::Checked)
            ids << QString::number(m_lista->item(i)->data(Qt::UserRole).toInt());
    return ids.join(u',');
}

// ---- The track window ----------------------------------------------------------

frmCoordenadasAnimal::frmCoordenadasAnimal(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCoordenadasAnimal"));
    setWindowTitle(QStringLiteral("Polígono de Geo-posición de recorrido de animales"));
    setAttribute(Qt::WA_DeleteOnClose);

    // From midnight a week ago to now, on the program's clock.
    const QDateTime ahora = Reloj::Ahora();
    m_fechaInicio = new CajaFecha(ahora.date().addDays(-7), this);
    m_fechaInicio->setObjectName(QStringLiteral("dpFechaInicio"));
    m_horaInicio = new QTimeEdit(QTime(0, 0), this);
    m_horaInicio->setObjectName(QStringLiteral("dpHoraInicio"));
    m_fechaFin = new CajaFecha(ahora.date(), this);
    m_fechaFin->setObjectName(QStringLiteral("dpFechaFin"));
    m_horaFin = new QTimeEdit(ahora.time(), this);
    m_horaFin->setObjectName(QStringLiteral("dpHoraFin"));
    for (CajaFecha* d : {m_fechaInicio, m_fechaFin}) {
        d->setCalendarPopup(true);
    }
    // Seconds are shown because they count in the period that Inicio and Fin build.
    for (QTimeEdit* t : {m_horaInicio, m_horaFin})
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto* elegir = boton(QStringLiteral("Seleccione GPS"), QStringLiteral("cmdSeleccionAnimales"), this);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Animal"), this));
    arriba->addWidget(elegir);
    arriba->addSpacing(16);
    arriba->addWidget(new QLabel(QStringLiteral("Fecha inicio período"), this));
    arriba->addWidget(m_fechaInicio);
    arriba->addWidget(m_horaInicio);
    arriba->addSpacing(16);
    arriba->addWidget(new QLabel(QStringLiteral("Fecha fin período"), this));
    arriba->addWidget(m_fechaFin);
    arriba->addWidget(m_horaFin);
    arriba->addStretch(1);
    auto* lblTitulo = new QLabel(QStringLiteral("Polígono de Geo-posición"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));

    // The map is the parent of the name label, the zoom buttons and the panning cross, so they
    // float over the drawing and use its coordinates.
    m_mapa = new LienzoMapa(this);
    m_mapa->setMinimumSize(420, 260);
    m_lblNombre = new QLabel(m_mapa);
    m_lblNombre->setObjectName(QStringLiteral("lblNombrePotrero"));
    QFont grande = m_lblNombre->font();
    grande.setBold(true);
    grande.setPointSizeF(13.5);
    m_lblNombre->setFont(grande);
    m_lblNombre->setGeometry(8, 48, 300, 25);
    // Zoom at the map's top left, the panning cross at its lower left, as on the paddock map.
    auto* lblZoom = new QLabel(QStringLiteral("Zoom"), m_mapa);
    lblZoom->move(24, 0);
    auto* cruz = new QWidget(m_mapa);
    cruz->setObjectName(QStringLiteral("frmDesplazamiento"));
    cruz->resize(75, 75);
    // One row per button: text, object name, position, the code MoverPlano switches on, and
    // whether it belongs to the cross. The position is relative to its parent, so ">" at 50, 25 is
    // the right-hand cell of the 75 x 75 cross, while "+" at 8, 16 is measured from the map's
    // corner.
    const struct {
        const char* texto;
        const char* nombre;
        int x, y, codigo;
        bool enCruz;
    } pan[] = {{"^", "cmdArriba", 25, 0, 0, true},    {"<", "cmdIzquierda", 0, 25, 1, true},
               {"X", "cmdCentrar", 25, 25, 4, true},  {">", "cmdDerecha", 50, 25, 3, true},
               {"v", "cmdAbajo", 25, 50, 2, true},    {"+", "cmdZoomMas", 8, 16, 5, false},
               {"-", "cmdZoomMenos", 40, 16, 6, false}};
    for (const auto& b : pan) {
        auto* x = boton(QString::fromLatin1(b.texto), QString::fromLatin1(b.nombre), b.enCruz ? cruz : m_mapa);
        x->setGeometry(b.x, b.y, 25, 25);
        // The code is copied into the lambda because `b` refers to an array that is gone once the
        // constructor ends.
        connect(x, &QPushButton::clicked, this, [this, c = b.codigo] { MoverPlano(c); });
    }
    // Set before the filter is installed, because eventFilter uses m_cruz without testing it.
    m_cruz = cruz;
    m_mapa->installEventFilter(this);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    auto* listado = boton(QStringLiteral("Listado Geoposición Animales"), QStringLiteral("cmdListadoGeoPosicion"), this);
    auto* cerrar = boton(QStringLiteral("&Cerrar"), QStringLiteral("cmdCancel"), this);
    botones->addWidget(listado);
    botones->addWidget(cerrar);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(arriba);
    capa->addWidget(lblTitulo);
    capa->addWidget(m_mapa, 1);
    capa->addLayout(botones);
    resize(Twips::toPixels(14655), Twips::toPixels(7680));  // its designed inner size

    // The load has no trap: a scale that cannot be read fails the opening,
    // under the trap of whoever opens the window.
    bpp::Zoom = int(basFunciones::ObtenerZoomPotrero(basFunciones::TrampaZoom::DelLlamador));

    // Connected once the fields have their starting values, so building the window draws nothing.
    // From here on each change of a date or time redraws plan and tracks.
    for (CajaFecha* d : {m_fechaInicio, m_fechaFin})
        connect(d, &CajaFecha::dateChanged, this, [this] { DibujarMapa(); });
    for (QTimeEdit* t : {m_horaInicio, m_horaFin})
        connect(t, &QTimeEdit::timeChanged, this, [this] { DibujarMapa(); });
    // The coordinates come in the map's drawing units, the same as those stored in m_plano.
    // Outside every outline no query is made; over a paddock its name is read on each move.
    connect(m_mapa, &LienzoMapa::MovimientoRaton, this, [this](double x, double y) {
        AtraparErrores(QStringLiteral("picMapaPotrero_MouseMove"), kModuloRecorrido, [&] {
            const qint32 p = bpp::ObtenerIdPotreroPoligono(x, y, m_plano);
            m_lblNombre->setText(p == 0 ? QStringLiteral("No identificado")
                                        : conexion().scalar(QStringLiteral("SELECT Nombre FROM Potreros WHERE IDPotrero = ?"), {p}).toString());
        }, Trampa(1));
    });
    connect(elegir, &QPushButton::clicked, this, [this] {
        // A list already open is reused with its checks as they are. Making this window the caller
        // means that Aceptar now answers here, even if another window opened the list.
        if (!listaGps())
            listaGps() = new frmSeleccionAnimales(window());
        frmSeleccionAnimales* lista = listaGps();
        lista->frmLlamador = this;
        lista->show();
        lista->raise();
        lista->activateWindow();
    });
    connect(listado, &QPushButton::clicked, this,
            [] { basListados::PasosListados(101); });
    connect(cerrar, &QPushButton::clicked, this, &QWidget::close);
}

frmCoordenadasAnimal::~frmCoordenadasAnimal() = default;

frmSeleccionAnimales* frmCoordenadasAnimal::seleccion() const
{
    // Null while no list is open.
    return listaGps();
}

void frmCoordenadasAnimal::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only the first showing draws; hiding the window and showing it again does not come back
    // here.
    if (!m_cargado) {
        m_cargado = true;  // the plan alone, once the map has its size
        DibujarMapa();
    }
}

// With the map 400 high the cross goes to 400 - 75 - 8 = 317. The floor of 80 keeps it below the
// name label, which ends at 48 + 25 = 73. The event is only watched, not consumed, so the map
// still handles its own resize.
bool frmCoordenadasAnimal::eventFilter(QObject* o, QEvent* e)
{
    // The panning cross keeps to the map's lower left corner.
    if (o == m_mapa && e->type() == QEvent::Resize)
        m_cruz->move(8, std::max(80, m_mapa->height() - m_cruz->height() - 8));
    return QWidget::eventFilter(o, e);
}

QDateTime frmCoordenadasAnimal::Inicio() const
{
    // Date and time sit in separate fields and are joined here; both ends of the period belong to
    // it.
    return QDateTime(m_fechaInicio->date(), m_horaInicio->time());
}

QDateTime frmCoordenadasAnimal::Fin() const
{
    return QDateTime(m_fechaFin->date(), m_horaFin->time());
}

void frmCoordenadasAnimal::EjecutarAccionAceptar()
{
    AtraparErrores(QStringLiteral("EjecutarAccion"), kModuloRecorrido, [&] {
        // The string is copied, so the tracks can still be redrawn after the list has been closed.
        if (frmSeleccionAnimales* lista = listaGps())
            IdsAnimales = lista->sIdAnimales;
        DibujarMapa();
    }, Trampa(1));
}

void frmCoordenadasAnimal::DibujarMapa()
{
    // The type is shared, and another window may have left it on occupied paddocks.
    bpp::TipoPlano = 0;
    // Paddock 0 means no outline is highlighted. The plan is kept in the window's own member
    // because PlanoActual can be replaced by any other window that pans or zooms.
    m_plano = bpp::PintarPlano(conexion(), *m_mapa, 0);
    PintarRecorrido();
}

void frmCoordenadasAnimal::PintarRecorrido()
{
    // Read after the plan has been painted, so that box and pan are the ones its outlines were
    // placed with.
    const bpp::Extremos caja = bpp::ExtremosPlano;
    const bpp::Desplazamiento d = bpp::DesplazamientoPlano;
    m_puntos = 0;
    AtraparErrores(QStringLiteral("PintarRecorrido"), kModuloRecorrido, [&] {
        // Reset again inside the trap because a retry runs this whole block: 40 dots counted
        // before a failure would otherwise be added to the second pass.
        m_puntos = 0;
        // Skipping empty parts matters with no selection: splitting an empty string would
        // otherwise give one part, read as animal 0.
        for (const QString& id : IdsAnimales.split(u',', Qt::SkipEmptyParts))
            m_puntos += basPoligonoAnimal::PintarRecorrido(conexion(), *m_mapa, id.toInt(), Inicio(), Fin(), caja, d);
    }, Trampa(1));
}

// The codes are those of the constructor's button table; 6, zooming out, falls to the default
// branch. The pan calls change and repaint in one go, and the 0 passed to each again means no
// highlighted paddock.
void frmCoordenadasAnimal::MoverPlano(int codigo)
{
    bpp::TipoPlano = 0;
    db::Connection& c = conexion();
    switch (codigo) {
    case 0: bpp::MoverPlanoArriba(c, *m_mapa, 0); break;
    case 1: bpp::MoverPlanoIzquierda(c, *m_mapa, 0); break;
    case 2: bpp::MoverPlanoAbajo(c, *m_mapa, 0); break;
    case 3: bpp::MoverPlanoDerecha(c, *m_mapa, 0); break;
    case 4: bpp::CentrarPlano(c, *m_mapa, 0); break;
    case 5:
        // AcercarPlano runs first, as the argument, and the scale it returns is what gets saved;
        // panning is not saved.
        CParametrosVarios::Instancia().GuardarParametro(CParametrosVarios::kZoomPotrero,
                                                        QString::number(bpp::AcercarPlano(c, *m_mapa, 0)));
        break;
    default:
        CParametrosVarios::Instancia().GuardarParametro(CParametrosVarios::kZoomPotrero,
                                                        QString::number(bpp::AlejarPlano(c, *m_mapa, 0)));
        break;
    }
    // The calls above return a number and leave their plan in PlanoActual, so it is copied from
    // there for the mouse lookup.
    m_plano = bpp::PlanoActual;
    // Repainting the plan wipes the dots, so the tracks are drawn again at the new position and
    // scale.
    PintarRecorrido();
}
