/*
 * Builds the paddock map window and keeps the paddock chosen in the combo, the grid of its outline
 * points and the plan on the canvas in step. The constructor lays out and loads the controls and
 * then connects them; the first show selects the entry with id 0, which runs the same path as a
 * user's choice: store the id, fill the grid, draw. Drawing, panning and zooming leave their
 * result in m_plano, which the mouse handlers use to turn a pointer position into a paddock id.
 * Scale and plan type live in basPoligonoPotrero and are shared with the paddock detail dialog.
 */
#include "paddocks/frmCoordenadasPotrero.h"

#include "core/Reloj.h"
#include "core/ui/CajaFecha.h"
#include "listings/pipeline/basListados.h"
#include "paddocks/frmSeleccionListados.h"

#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/basFuncionesDatos.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/grid/basFuncionesGrilla.h"
#include "core/ui/basFuncionesCombos.h"
#include "core/ui/basFuncionesVentanas.h"
#include "paddocks/LienzoMapa.h"
#include "paddocks/PendientesPotreros.h"
#include "utilities/basReportes.h"
#include "paddocks/basPotreros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace bpp = basPoligonoPotrero;

namespace {
// The name the error handler receives from this window's traps. It differs from the class name, so
// look for this text when following a reported error back to this code.
const QString kModulo = QStringLiteral("frmPotreroCoordenadas");
// Used for the combo at the top and for the grid's paddock column, so both offer the same
// paddocks: the active ones without the row whose id is 1.
const QString kCondicionPotreros = QStringLiteral("Activo = -1 and IDPotrero <> 1");

// Opened from the ribbon with no farm too: its reads then fail in their traps.
db::Connection& conexion()
{
    return FarmHandles::farmConnectionOrClosed();
}

// The object name lets a button be found by name from outside. The parent widget owns the button,
// so callers may drop the pointer.
QPushButton* boton(const QString& texto, const QString& nombre, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    return b;
}
}  // namespace

frmCoordenadasPotrero::frmCoordenadasPotrero(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCoordenadasPotrero"));
    setWindowTitle(QStringLiteral("Polígono de Geo-posición de rotación de potreros"));
    // Closing destroys the window, so whoever opened it must not use a plain pointer to it
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    QHBoxLayout* arriba = construirCabecera();
    auto* lblPrincipal = new QLabel(QStringLiteral("Polígono de Geo-posición"), this);
    lblPrincipal->setAlignment(Qt::AlignCenter);
    m_lblGrid = new QLabel(QStringLiteral("Geo-posiciones"), this);
    for (QLabel* l : {lblPrincipal, m_lblGrid}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grdDatos"));
    construirMapa();
    QHBoxLayout* abajo = construirPie();

    auto* centro = new QGridLayout;
    centro->addWidget(m_lblGrid, 0, 0);
    centro->addWidget(m_grid, 1, 0);
    // The map spans both rows beside the label and the grid, and its column takes the spare width.
    // When those two are hidden the layout gives the map their space without any resizing code.
    centro->addWidget(m_mapa, 0, 1, 2, 1);
    centro->setColumnStretch(1, 1);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(arriba);
    capa->addWidget(lblPrincipal);
    capa->addLayout(centro, 1);
    capa->addLayout(abajo);
    // At 15 twips to the pixel, 14655 / 15 = 977 and 7665 / 15 = 511.
    resize(977, 511);  // 14655 × 7665 twips

    // Load: tomorrow's occupied view at the stored scale.
    m_dpFecha->setDate(Reloj::Hoy().addDays(1));
    // Set by hand because the date box is not connected yet. It is read back from the box, so the
    // shared date is the one the user sees.
    bpp::FechaProyeccion = m_dpFecha->date();
    // The load has no trap: a scale that cannot be read fails the opening,
    // under the trap of whoever opens the window.
    bpp::Zoom = int(basFunciones::ObtenerZoomPotrero(basFunciones::TrampaZoom::DelLlamador));
    LimpiarColumnasGrid();
    basFunciones::CargarComboGralTipoConexion(m_cboPotrero, QStringLiteral("Potreros"), QStringLiteral("Nombre"),
                                              QStringLiteral("IDPotrero"), QStringLiteral("Nombre"), false,
                                              kCondicionPotreros);
    // m_mapaAmpliado starts as true, so the window opens with the map alone and the points grid
    // hidden.
    AjustarTamanoMapa();
    // Connected once loaded, so the load draws nothing.
    conectar();
}

// The paddock, the projection date and the occupied paddocks' view.
QHBoxLayout* frmCoordenadasPotrero::construirCabecera()
{
    auto* lblPotrero = new QLabel(QStringLiteral("Potrero"), this);
    m_cboPotrero = new QComboBox(this);
    m_cboPotrero->setObjectName(QStringLiteral("cboPotrero"));
    m_cboPotrero->setMinimumWidth(170);
    lblPotrero->setBuddy(m_cboPotrero);
    auto* lblFecha = new QLabel(QStringLiteral("Fecha de proyección"), this);
    m_dpFecha = new CajaFecha(this);
    m_dpFecha->setObjectName(QStringLiteral("dpFechaProyeccion"));
    m_dpFecha->setCalendarPopup(true);
    lblFecha->setBuddy(m_dpFecha);
    m_cmdOcupados = boton(QStringLiteral("Potreros en pastoreo"), QStringLiteral("cmdPotrerosPasotreo"), this);
    for (QLabel* l : {lblPotrero, lblFecha}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    // This layout has no parent until the constructor adds it to the main one, which then owns it.
    // The widgets in it already belong to the window.
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(lblPotrero);
    arriba->addWidget(m_cboPotrero);
    arriba->addSpacing(16);
    arriba->addWidget(lblFecha);
    arriba->addWidget(m_dpFecha);
    arriba->addSpacing(16);
    arriba->addWidget(m_cmdOcupados);
    arriba->addStretch(1);
    return arriba;
}

// The map with the name under the pointer, the zoom and the panning cross over it.
void frmCoordenadasPotrero::construirMapa()
{
    m_mapa = new LienzoMapa(this);
    m_mapa->setMinimumSize(400, 250);
    // The label, the zoom buttons and the cross are children of the map and sit in no layout: they
    // float over the drawing at fixed positions in the map's own coordinates.
    m_lblNombre = new QLabel(m_mapa);
    m_lblNombre->setObjectName(QStringLiteral("lblNombrePotrero"));
    QFont grande = m_lblNombre->font();
    grande.setBold(true);
    grande.setPointSizeF(13.5);
    m_lblNombre->setFont(grande);
    m_lblNombre->setGeometry(8, 48, 300, 25);
    auto* lblZoom = new QLabel(QStringLiteral("Zoom"), m_mapa);
    lblZoom->move(24, 0);
    auto* mas = boton(QStringLiteral("+"), QStringLiteral("cmdZoomMas"), m_mapa);
    auto* menos = boton(QStringLiteral("-"), QStringLiteral("cmdZoomMenos"), m_mapa);
    mas->setGeometry(8, 16, 25, 25);
    menos->setGeometry(40, 16, 25, 25);
    auto* cruz = new QWidget(m_mapa);
    cruz->setObjectName(QStringLiteral("frmDesplazamiento"));
    cruz->resize(75, 75);
    // A 3 × 3 arrangement of 25-pixel cells inside the 75-pixel cross. The last number is the code
    // MoverPlano switches on: 0 up, 1 left, 2 down, 3 right, 4 centre. The zoom buttons below
    // continue with 5 and 6, so a new button needs a code there too.
    const struct {
        const char* texto;
        const char* nombre;
        int x, y, codigo;
    } pan[] = {{"^", "cmdArriba", 25, 0, 0}, {"<", "cmdIzquierda", 0, 25, 1}, {"X", "cmdCentrar", 25, 25, 4},
               {">", "cmdDerecha", 50, 25, 3}, {"v", "cmdAbajo", 25, 50, 2}};
    for (const auto& p : pan) {
        auto* b = boton(QString::fromLatin1(p.texto), QString::fromLatin1(p.nombre), cruz);
        b->setGeometry(p.x, p.y, 25, 25);
        // The code is copied into the lambda, because the table is a local that no longer exists
        // when the button is clicked.
        connect(b, &QPushButton::clicked, this, [this, c = p.codigo] { MoverPlano(c); });
    }
    m_cruz = cruz;
    // m_cruz must be set before the filter goes in: eventFilter moves the cross on a resize of the
    // map without testing the pointer.
    m_mapa->installEventFilter(this);
    connect(mas, &QPushButton::clicked, this, [this] { MoverPlano(5); });
    connect(menos, &QPushButton::clicked, this, [this] { MoverPlano(6); });
}

// Polygons, opening at start, the animals' listing and Cerrar.
QHBoxLayout* frmCoordenadasPotrero::construirPie()
{
    auto* cmdPoligonos = boton(QStringLiteral("Crear polígonos potreros"), QStringLiteral("cmdPoligonos"), this);
    m_chkAbrirAlInicio = new QCheckBox(QStringLiteral("Abrir esta ventana al iniciar el programa"), this);
    m_chkAbrirAlInicio->setObjectName(QStringLiteral("chkAbrirAlInicio"));
    auto* cmdListado = boton(QStringLiteral("Listado Geoposición Animales"), QStringLiteral("cmdListadoGeoPosicion"), this);
    auto* cmdCerrar = boton(QStringLiteral("&Cerrar"), QStringLiteral("cmdCancel"), this);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(cmdPoligonos);
    abajo->addWidget(m_chkAbrirAlInicio);
    abajo->addStretch(1);
    abajo->addWidget(cmdListado);
    abajo->addWidget(cmdCerrar);
    connect(cmdPoligonos, &QPushButton::clicked, this, [this] {
        // Switches between the map alone and the map with the points grid beside it, where the
        // outline points are typed.
        m_mapaAmpliado = !m_mapaAmpliado;
        AjustarTamanoMapa();
    });
    connect(cmdListado, &QPushButton::clicked, this,
            [] { basListados::PasosListados(101); });
    connect(cmdCerrar, &QPushButton::clicked, this, &QWidget::close);
    return abajo;
}

// Must run after the initial load and only once per window; a second call would connect the
// lambdas again and run each handler twice.
void frmCoordenadasPotrero::conectar()
{
    connect(m_cboPotrero, &QComboBox::currentIndexChanged, this, [this] { elegirPotrero(); });
    connect(m_dpFecha, &CajaFecha::dateChanged, this, [this](const QDate& d) {
        // The shared date is updated before the redraw, so code that reads it while drawing sees
        // the new day.
        bpp::FechaProyeccion = d;
        DibujarPotrerosOcupados();
    });
    connect(m_cmdOcupados, &QPushButton::clicked, this, [this] { DibujarPotrerosOcupados(); });
    connect(m_mapa, &LienzoMapa::MovimientoRaton, this, [this](double x, double y) {
        // Kept for the double click, which ignores its own coordinates and looks up the paddock
        // under the last mouse move.
        m_ultimoX = x;
        m_ultimoY = y;
        AtraparErrores(QStringLiteral("picMapaPotrero_MouseMove"), kModulo,
                       [&] { MostrarNombrePotrero(bpp::ObtenerIdPotreroPoligono(x, y, m_plano)); }, Trampa(1));
    });
    connect(m_mapa, &LienzoMapa::DobleClic, this, [this](double, double) {
        AtraparErrores(QStringLiteral("picMapaPotrero_DblClick"), kModulo, [&] {
            const qint32 p = bpp::ObtenerIdPotreroPoligono(m_ultimoX, m_ultimoY, m_plano);
            // Id 0 means that no paddock was found at that point, so there is nothing to list.
            if (p == 0)
                return;
            // The current paddock and the listing criteria are set before the dialog opens,
            // because the listings started from it work with them. exec() holds this handler until
            // the dialog closes.
            basPotreros::g_IDPotrero = p;
            IniciarFiltroPotrero(p);
            frmSeleccionListados seleccion(p, this);
            seleccion.exec();
        }, Trampa(1));
    });
    connect(m_chkAbrirAlInicio, &QCheckBox::toggled, this, [](bool marcado) {
        // Saved at once on each tick, with no need to press another button. showEvent blocks this
        // signal when it only shows the stored value.
        CParametrosVarios::Instancia().GuardarParametro(CParametrosVarios::kMapaAlIniciarPrograma,
                                                        marcado ? QStringLiteral("1") : QStringLiteral("0"));
    });
    // A grid point always belongs to the paddock chosen, never to the root.
    connect(m_grid, &DataGrid::OnAddNew, this, [this] {
        // Column 1 is IDPotrero, which is hidden while one paddock is chosen, so the user could
        // not fill it in. With id 0 the column is visible and the paddock is picked in the row.
        if (m_idPotrero != 0)
            m_grid->setCellValue(m_grid->Row(), 1, m_idPotrero);
    });
}

// Runs on every show: the start-up setting is read again each time, while the first drawing
// happens once.
void frmCoordenadasPotrero::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A setting that cannot be read must not end the program: the handler
    // is told and the box keeps what it showed.
    bool marcado = m_chkAbrirAlInicio->isChecked();
    AtraparErrores(QStringLiteral("Form_Activate"), kModulo, [&] {
        marcado = CParametrosVarios::MapaAlIniciarPrograma(conexion());
    });
    if (m_chkAbrirAlInicio->isChecked() != marcado) {
        // Without the blocker, setChecked would emit toggled and write back the setting that was
        // just read.
        const QSignalBlocker b(m_chkAbrirAlInicio);
        m_chkAbrirAlInicio->setChecked(marcado);
    }
    if (!m_dibujado) {
        m_dibujado = true;
        // Drawn once the map has its size: the root's occupied view. The
        // selection runs the paddock choice once (it starts from none).
        basFunciones::SeleccionarComboPorId(m_cboPotrero, 0);
    }
}

// Places the cross by hand since no layout does. On a map 400 pixels high it goes to 400 - 75 - 8
// = 317; the floor of 80 keeps it below the name label, which ends at 48 + 25 = 73.
bool frmCoordenadasPotrero::eventFilter(QObject* o, QEvent* e)
{
    // The pan cross keeps to the map's lower left corner.
    if (o == m_mapa && e->type() == QEvent::Resize)
        m_cruz->move(8, std::max(80, m_mapa->height() - m_cruz->height() - 8));
    // The event is passed on, so the map still handles its own resize.
    return QWidget::eventFilter(o, e);
}

// Handles a choice in the combo. An index below 0 means no entry is selected and leaves grid and
// plan as they are. The id is stored before drawing because DibujarSeleccion reads it from the
// member.
void frmCoordenadasPotrero::elegirPotrero()
{
    if (m_cboPotrero->currentIndex() < 0)
        return;
    m_idPotrero = m_cboPotrero->currentData().toInt();
    AlistarGridCoordendadas(m_idPotrero);
    DibujarSeleccion();
}

// Id 0 draws the occupied view for the projection date, another id draws that paddock's plan. The
// button that redraws the occupied view is enabled only for id 0.
void frmCoordenadasPotrero::DibujarSeleccion()
{
    if (m_idPotrero != 0) {
        bpp::TipoPlano = 0;
        m_plano = bpp::PintarPlano(conexion(), *m_mapa, m_idPotrero);
        m_cmdOcupados->setEnabled(false);
    } else {
        bpp::TipoPlano = 1;
        DibujarPotrerosOcupados();
        m_cmdOcupados->setEnabled(true);
    }
}

// Replaces m_plano together with the picture, so the paddock lookup under the mouse matches what
// is on screen.
void frmCoordenadasPotrero::DibujarPotrerosOcupados()
{
    m_plano = bpp::PintarPotrerosOcupados(conexion(), *m_mapa, m_dpFecha->date());
}

// Pans, centres or zooms the current plan. The zoom codes 5 and 6 also store the scale they get
// back, so the next opening of the window starts from it; panning stores nothing. An unknown code
// moves nothing.
void frmCoordenadasPotrero::MoverPlano(int codigo)
{
    bpp::TipoPlano = 1;
    db::Connection& c = conexion();
    switch (codigo) {
    case 0: bpp::MoverPlanoArriba(c, *m_mapa, m_idPotrero); break;
    case 1: bpp::MoverPlanoIzquierda(c, *m_mapa, m_idPotrero); break;
    case 2: bpp::MoverPlanoAbajo(c, *m_mapa, m_idPotrero); break;
    case 3: bpp::MoverPlanoDerecha(c, *m_mapa, m_idPotrero); break;
    case 4: bpp::CentrarPlano(c, *m_mapa, m_idPotrero); break;
    case 5:
        CParametrosVarios::Instancia().GuardarParametro(CParametrosVarios::kZoomPotrero,
                                                        QString::number(bpp::AcercarPlano(c, *m_mapa, m_idPotrero)));
        break;
    case 6:
        CParametrosVarios::Instancia().GuardarParametro(CParametrosVarios::kZoomPotrero,
                                                        QString::number(bpp::AlejarPlano(c, *m_mapa, m_idPotrero)));
        break;
    default: break;
    }
    // The move leaves its plan in the shared variable. Without this copy the mouse would still be
    // matched against the outlines as they lay before the move.
    m_plano = bpp::PlanoActual;
}

void frmCoordenadasPotrero::AjustarTamanoMapa()
{
    m_grid->setVisible(!m_mapaAmpliado);
    m_lblGrid->setVisible(!m_mapaAmpliado);
}

// Used when the points could not be read: the grid lets go of its data before its columns are
// cleared.
void frmCoordenadasPotrero::vaciarGrid()
{
    m_grid->unbind();
    LimpiarColumnasGrid();
}

void frmCoordenadasPotrero::LimpiarColumnasGrid()
{
    m_grid->ClearFields();
}

// Fills the grid with one paddock's points, or with those of all paddocks when the id is 0.
// Reading and binding are trapped separately, so a failed read can empty the grid before anything
// is bound.
void frmCoordenadasPotrero::AlistarGridCoordendadas(qint32 potrero)
{
    const auto ado = FarmHandles::connection();
    // Step 1 reads the points, step 2 binds and lays the grid out.
    m_rs.reset();
    if (!AtraparErrores(QStringLiteral("AlistarGridCoordendadas"), kModulo, [&] {
            if (!ado)
                throw db::makeError(db::err::kInvalidObject);
            // The order of these six columns matters: the layout table below goes by position, and
            // the OnAddNew handler writes the paddock into column 1.
            const QString base = QStringLiteral("SELECT IDPotreroPoligono, IDPotrero, Latitud, Longitud, Modificado, "
                                                "GuidPotreroPoligono FROM PotreroPoligono");
            m_rs = potrero != 0 ? ado->OpenRecordset(base + QStringLiteral(" WHERE IDPotrero = ? ORDER BY IDPotreroPoligono"),
                                                     {potrero})
                                : ado->OpenRecordset(base + QStringLiteral(" ORDER BY IDPotrero, IDPotreroPoligono"));
        }, Trampa(1)).siguio()) {
        vaciarGrid();
        return;
    }
    AtraparErrores(QStringLiteral("AlistarGridCoordendadas"), kModulo, [&] {
        // Points that were not read leave the grid empty, not another
        // paddock's points under this one.
        if (!m_rs) {
            vaciarGrid();
            return;
        }
        LimpiarColumnasGrid();
        // The points' owner refuses one of the root and stamps each write.
        m_grid->setDataSource(m_rs, std::make_shared<basPoligonoPotrero::Filas>());
        // One entry per selected column, in the order of the query. The paddock column shows only
        // with id 0, since otherwise it would repeat the same paddock in all rows.
        const struct {
            int ancho;
            const char* titulo;
            bool visible;
        } columnas[] = {{1300, "", false}, {1300, "Potrero", potrero == 0}, {1200, "Latitud", true},
                        {1200, "Longitud", true}, {0, "", false}, {0, "", false}};
        for (int i = 0; i < 6 && i < m_grid->Columns().Count(); ++i) {
            DataGridColumn& col = m_grid->Columns()[i];
            // A width of 0 in the table leaves the column's width alone.
            if (columnas[i].ancho > 0)
                col.setWidth(columnas[i].ancho);
            col.setCaption(QString::fromUtf8(columnas[i].titulo));
            col.setAlignment(2);
            col.setVisible(columnas[i].visible);
        }
        // Needed only when the paddock column is visible: it shows names in place of ids and lets
        // a new point be given its paddock.
        if (potrero == 0)
            basFunciones::CargarComboColumnaGrilla(*m_grid, 1, QStringLiteral("Potreros"), QStringLiteral("IDPotrero"),
                                                   QStringLiteral("Nombre"), 1300, kCondicionPotreros,
                                                   QStringLiteral("Nombre"), QString(), QVariant(), 3);
    }, Trampa(2));
}

// Runs on mouse moves, so an identified paddock costs one name query for each move; id 0 costs
// none.
void frmCoordenadasPotrero::MostrarNombrePotrero(qint32 potrero)
{
    m_lblNombre->setText(potrero == 0 ? QStringLiteral("No identificado") : ObtenerNombrePotrero(potrero));
}

void frmCoordenadasPotrero::IniciarFiltroPotrero(qint32 potrero)
{
    AtraparErrores(QStringLiteral("IniciarFiltroPotrero"), kModulo, [&] {
        // Cleared first, so criteria left by an earlier listing do not narrow this one.
        basReportes::LimpiarFiltros();
        basReportes::AgregarFiltro({QStringLiteral("Praderas"), QStringLiteral("Identificación Pradera"),
                                    ObtenerNombrePotrero(potrero), basReportes::kCualitativo});
        // An early start date makes the period cover everything up to the map's projection date.
        basReportes::FechaInicialFiltro = QDate(1900, 1, 1);
        basReportes::FechaFinalFiltro = m_dpFecha->date();
    }, Trampa(1));
}

// Has no trap of its own: a failed query reaches the caller, and both the mouse move and
// IniciarFiltroPotrero call it inside theirs.
QString frmCoordenadasPotrero::ObtenerNombrePotrero(qint32 potrero) const
{
    return conexion().scalar(QStringLiteral("SELECT Nombre FROM Potreros WHERE IDPotrero = ?"), {potrero}).toString();
}
