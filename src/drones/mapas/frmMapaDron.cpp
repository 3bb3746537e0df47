/*
 * Builds and drives a drone map window whose layout, colours and buttons follow the map type and
 * its profile. ProcesarImagen fills m_aCeldas from the photo; PintarClases classifies a range of
 * those cells into m_pintura and m_cifras, writes the labels, and MostrarLienzo draws the result.
 * Mouse presses and releases on the canvas store two corner cells, which zooming and calibration
 * read back. Saving and analysing work from the figures and label texts of the last painting, so a
 * range must have been painted first. The cells survive zooms and changes of mineral, so neither
 * reads the photo again.
 */
#include "drones/mapas/frmMapaDron.h"

#include "core/DialogService.h"
#include "core/EscritorTabla.h"
#include "core/LectorNumero.h"
#include "core/db/Connection.h"
#include "core/ui/ChartControl.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmGraficas.h"
#include "drones/CCarbono.h"
#include "drones/CHistoricoDron.h"
#include "drones/LectorImagenDron.h"
#include "drones/ProgresoDron.h"
#include "drones/frmAnalisisSelector.h"
#include "drones/frmGraficaDron.h"
#include "drones/frmPotreroDron.h"
#include "drones/mapas/PaginasMapaDron.h"
#include "drones/mapas/basAnalisisMineral.h"
#include "drones/mapas/basFrmDatosDron.h"
#include "drones/CeldasDron.h"
#include "records/RegistroComun.h"
#include "simulators/PraderaDron.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

using namespace MapaDron;

namespace {

using CeldasDron::kEjes;
const QString kExito = QStringLiteral("Información almacenada exitosamente.");
const QString kSinSeleccion = QStringLiteral("Seleccione primero el área post-pastoreo.");

// Label names by mineral index. The same index numbers the radio buttons, m_cifras.lblMinerales,
// the result of MediasEtiquetas and the destino table in EntregarMineralesV3, so a change of order
// here must be made in all of them.
const char* const kEtiquetasMinerales[kMinerales] = {"lblPotasio", "lblFosforo", "lblMagnesio", "lblCalcio",
                                                     "lblCobre",   "lblHierro",  "lblZinc",     "lblManganeso",
                                                     "lblBoro",    "lblAzufre"};

QColor ColorDe(const Color& c) { return QColor(c.rojo, c.verde, c.azul); }

// Fifteen significant digits let a typed decimal come back as typed: 3.9 is written as 3.9, where
// seventeen digits would give 3.8999999999999999. The calibration writes its trial values into the
// box through this.
QString Plano(double v) { return QString::number(v, 'g', 15); }

}  // namespace

// ---- the map's cells ----------------------------------------------------------

LienzoMapaDron::LienzoMapaDron(QWidget* parent) : LienzoDron(parent), m_punto(kEjes * kEjes, false) {}

// Rebuilds the raster and the point flags from nothing at each call. colores and visibles are
// indexed by series number, so both need an entry for each series in pintura.puntos. Where two
// series hold the same cell, the later one wins.
void LienzoMapaDron::Mostrar(const MapaDron::Pintura& pintura, const std::vector<Color>& colores,
                             const std::array<bool, kMaxClases>& visibles, const std::vector<Punto>& recuadro)
{
    m_imagen.fill(Qt::white);
    std::fill(m_punto.begin(), m_punto.end(), false);
    // Sets the pixel and its flag together, so HayPunto agrees with what is drawn. Cells outside
    // the axes are dropped silently.
    const auto poner = [&](const Punto& p, QRgb color) {
        if (!CeldasDron::Dentro(p.columna, p.fila))
            return;
        // Cells count from 1 with rows growing upwards, while pixels count from 0 downwards: cell
        // (1, 1) lands on pixel (0, kEjes - 1), the bottom left corner.
        m_imagen.setPixel(p.columna - 1, kEjes - p.fila, color);
        m_punto[CeldasDron::Indice(p.columna, p.fila)] = true;
    };
    for (std::size_t serie = 0; serie < pintura.puntos.size(); ++serie) {
        // A hidden class leaves its cells white and without a flag, so the mouse cannot start or
        // end a selection on them.
        if (!visibles[serie])
            continue;
        const QRgb color = ColorDe(colores[serie]).rgb();
        for (const auto& p : pintura.puntos[serie])
            poner(p, color);
    }
    // The outline goes last so that it covers the class colours. Its cells are flagged too, and so
    // can still be picked although they look like background.
    for (const auto& p : recuadro)
        poner(p, qRgb(255, 255, 255));
    update();
}

bool LienzoMapaDron::HayPunto(int columna, int fila) const
{
    // The bounds check must come before the lookup, because the index is only meaningful for a
    // cell inside the axes.
    if (!CeldasDron::Dentro(columna, fila))
        return false;
    return m_punto[CeldasDron::Indice(columna, fila)];
}

void LienzoMapaDron::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect a = Area();
    p.fillRect(rect(), QColor(235, 235, 235));
    p.drawImage(a, m_imagen);
    p.setPen(Qt::gray);
    // A one pixel pen draws a rectangle one pixel wider and taller than its size, so the frame is
    // pulled in by one to stay inside the area.
    p.drawRect(a.adjusted(0, 0, -1, -1));
}

// ---- the frame -----------------------------------------------------------------------

frmMapaDron::frmMapaDron(MapaDron::Tipo tipo, QWidget* parent)
    : QWidget(parent), m_tipo(tipo), m_perfil(PerfilDe(tipo))
{
    setObjectName(m_perfil.ventana);
    // The window deletes itself when closed, so code that keeps a pointer to it needs a guarded
    // one such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_perfil.titulo);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Qt::white);
    setPalette(fondo);
    m_sVineta = QString(4, QChar(0x2022));
    m_visibles.fill(true);
    // The class names must be loaded before construirLeyenda, which reads one for each class of
    // the profile.
    m_aClases = CargarClases(m_tipo, m_intVariable);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 0);
    auto* cuerpo = new QHBoxLayout;
    raiz->addLayout(cuerpo, 1);
    m_lienzo = new LienzoMapaDron(this);
    cuerpo->addWidget(m_lienzo, 1);
    auto* columna = new QVBoxLayout;
    columna->setSpacing(4);
    auto* lado = new QWidget(this);
    lado->setLayout(columna);
    // The mineral windows need the wider column because their values take four grid columns, two
    // pairs of option and figure, instead of two.
    lado->setFixedWidth(EsMineral(m_tipo) ? 250 : 215);
    cuerpo->addWidget(lado);

    auto* encabezado = new QLabel(m_perfil.encabezado, lado);
    encabezado->setObjectName(QStringLiteral("lblComponentes"));
    QFont negrita = encabezado->font();
    negrita.setBold(true);
    encabezado->setFont(negrita);
    columna->addWidget(encabezado);
    construirValores(lado, columna);
    construirBotones(lado, columna);
    construirLeyenda(lado, columna);
    construirOcultos(lado, columna);
    raiz->addWidget(construirEstado());

    // Both buttons exist only once construirBotones has run. Zoom In waits for a finished
    // selection and Zoom Out for a zoom.
    m_zoomIn->setEnabled(false);
    m_zoomOut->setEnabled(false);
    connect(m_lienzo, &LienzoMapaDron::presionado, this, &frmMapaDron::Presionado);
    connect(m_lienzo, &LienzoMapaDron::movido, this, &frmMapaDron::Movido);
    connect(m_lienzo, &LienzoMapaDron::soltado, this, &frmMapaDron::Soltado);
    resize(EsMineral(m_tipo) ? 900 : 860, 660);
}

// A value shown in the column, kept by name for the commands and tests.
QLabel* frmMapaDron::etiquetaValor(QWidget* lado, const QString& nombre, QGridLayout* g, int f, int c)
{
    auto* l = new QLabel(lado);
    l->setObjectName(nombre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(44);
    // Registering the label by name lets PintarClases and TextoEtiqueta reach it without a member
    // for each figure. A repeated name would replace the earlier entry.
    m_etiquetas[nombre] = l;
    g->addWidget(l, f, c);
    return l;
}

// Adds a button to the side column and connects its click to the given method. The order of the
// calls is therefore the order of the buttons on screen.
QPushButton* frmMapaDron::botonLado(QWidget* lado, QVBoxLayout* columna, const QString& texto, const char* nombre,
                                    void (frmMapaDron::*m)())
{
    auto* b = new QPushButton(texto, lado);
    b->setObjectName(QString::fromLatin1(nombre));
    connect(b, &QPushButton::clicked, this, m);
    columna->addWidget(b);
    return b;
}

// The window's figures: forage, CO2, or the minerals to choose from.
void frmMapaDron::construirValores(QWidget* lado, QVBoxLayout* columna)
{
    auto* valores = new QGridLayout;
    int fila = 0;
    // Adds one row with a caption and an edit box. It advances the shared row counter itself,
    // whereas the rows written out below do so through fila++ in their last call.
    const auto caja = [&](const QString& nombre, const QString& texto, const QString& titulo) {
        auto* rotulo = new QLabel(titulo, lado);
        auto* e = new QLineEdit(texto, lado);
        e->setObjectName(nombre);
        e->setMaximumWidth(52);
        rotulo->setBuddy(e);
        valores->addWidget(rotulo, fila, 0);
        valores->addWidget(e, fila, 1);
        ++fila;
        return e;
    };
    // The boxes made here decide what NumeroDe finds later: the forage window has both, the CO2
    // window only the energy one, and the mineral windows neither, so those pointers stay null.
    if (m_tipo == Tipo::Aforo) {
        valores->addWidget(new QLabel(QStringLiteral("Aforo Kg/mt2"), lado), fila, 0);
        etiquetaValor(lado, QStringLiteral("lblAforo"), valores, fila++, 1);
        m_energia = caja(QStringLiteral("txtEnergiaInicial"), QStringLiteral("3.9"), QStringLiteral("ENL (Mj) linea base"));
        m_materiaSeca = caja(QStringLiteral("txtMateriaSeca"), QStringLiteral("18"), QStringLiteral("Materia Seca %"));
        valores->addWidget(new QLabel(QStringLiteral("Cobert. Pradera %"), lado), fila, 0);
        etiquetaValor(lado, QStringLiteral("lblPorcentajeCobertura"), valores, fila++, 1);
    } else if (m_tipo == Tipo::CO2) {
        valores->addWidget(new QLabel(QStringLiteral("Kg CO² /mt²"), lado), fila, 0);
        etiquetaValor(lado, QStringLiteral("lblCO2"), valores, fila++, 1);
        m_energia = caja(QStringLiteral("txtEnergiaInicial"), QStringLiteral("3.9"), QStringLiteral("Enl MJul"));
    } else {
        construirMinerales(lado, valores);
    }
    columna->addLayout(valores);
}

// One option per mineral in two columns, each beside its value.
void frmMapaDron::construirMinerales(QWidget* lado, QGridLayout* valores)
{
    auto* grupo = new QButtonGroup(this);
    for (int m = 0; m < kMinerales; ++m) {
        auto* o = new QRadioButton(OpcionesMinerales()[static_cast<std::size_t>(m)], lado);
        o->setObjectName(QStringLiteral("optVariable%1").arg(m));
        // The first four minerals and the last, sulphur, are given in percent; the five from
        // copper to boron are in mg/kg.
        const bool porciento = m < 4 || m == 9;
        // Version 3 repeats the unit on its options; version 4 only on the labels.
        if (m_tipo == Tipo::MineralV3)
            o->setToolTip(m == 8 ? QStringLiteral("mg/kh") : (porciento ? QStringLiteral("%") : QStringLiteral("mg/kg")));
        grupo->addButton(o, m);
        m_opciones[static_cast<std::size_t>(m)] = o;
        // Five rows, two blocks: index 7 gives row 2 and column 2, with its value in column 3,
        // while index 2 sits on the same row in columns 0 and 1.
        const int f = m % 5, c = m < 5 ? 0 : 2;
        valores->addWidget(o, f, c);
        QLabel* l = etiquetaValor(lado, QString::fromLatin1(kEtiquetasMinerales[m]), valores, f, c + 1);
        l->setToolTip(porciento ? QStringLiteral("%") : QStringLiteral("mg/kg"));
    }
    // Checking the button from code does not emit idClicked, so optVariable_Click is not run here,
    // where the legend it writes to has not been built yet.
    m_opciones[0]->setChecked(true);
    connect(grupo, &QButtonGroup::idClicked, this, &frmMapaDron::optVariable_Click);
}

void frmMapaDron::construirBotones(QWidget* lado, QVBoxLayout* columna)
{
    const auto boton = [&](const QString& texto, const char* nombre, void (frmMapaDron::*m)()) {
        return botonLado(lado, columna, texto, nombre, m);
    };
    // Calibration reads and writes the energy box, so a profile that sets calibra must belong to a
    // window that has one.
    if (m_perfil.calibra)
        boton(QStringLiteral("Punto Post-Pastoreo"), "cmdCalibrarPostpastoreo", &frmMapaDron::cmdCalibrarPostpastoreo_Click);
    m_zoomIn = boton(QStringLiteral("Zoom In"), "cmdZoomIn", &frmMapaDron::cmdZoomIn_Click);
    m_zoomOut = boton(QStringLiteral("Zoom Out"), "cmdZoomOut", &frmMapaDron::cmdZoomOut_Click);
    boton(QStringLiteral("Foto"), "cmdImagenOriginal", &frmMapaDron::cmdImagenOriginal_Click);
    boton(QStringLiteral("Guardar"), "cmdGuardarResultado", &frmMapaDron::cmdGuardarResultado_Click);
    boton(QStringLiteral("Analizar"), "cmdEnviar", &frmMapaDron::cmdEnviar_Click);
    boton(QStringLiteral("Espectro gráfico"), "cmdEspectro", &frmMapaDron::cmdEspectro_Click);
    if (m_perfil.eliminaDatos)
        boton(QStringLiteral("Eliminar datos"), "cmdEliminarDatos", &frmMapaDron::cmdEliminarDatos_Click);
}

// The classes' legend: a ticked class is drawn.
void frmMapaDron::construirLeyenda(QWidget* lado, QVBoxLayout* columna)
{
    m_leyenda = new QTreeWidget(lado);
    m_leyenda->setObjectName(QStringLiteral("lvwFiltro"));
    m_leyenda->setHeaderHidden(true);
    m_leyenda->setRootIsDecorated(false);
    m_leyenda->setMinimumHeight(140);
    m_bCargando = true;
    for (int k = 0; k < m_perfil.clases; ++k) {
        auto* item = new QTreeWidgetItem(m_leyenda);
        item->setText(0, m_sVineta + QLatin1Char(' ') + m_aClases[static_cast<std::size_t>(k)]);
        // The first three classes take their colour from the profile and are bold. They are also
        // the ones optVariable_Click leaves alone when the mineral changes.
        if (k < 3) {
            item->setForeground(0, ColorDe(m_perfil.leyenda[static_cast<std::size_t>(k)]));
            QFont f = item->font(0);
            f.setBold(true);
            item->setFont(0, f);
        }
        item->setCheckState(0, Qt::Checked);
    }
    m_bCargando = false;
    columna->addWidget(m_leyenda, 1);
    // Ticking a class only redraws the painting already held; the figures and labels are not
    // computed again. Text changes raise this signal as well, which is why code that rewrites the
    // items sets m_bCargando first.
    connect(m_leyenda, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (m_bCargando)
            return;
        // The position in the list is the series number, so the legend must keep the order of the
        // profile's classes. An item that is not at the top level gives -1 and is ignored.
        const int k = m_leyenda->indexOfTopLevelItem(item);
        if (k < 0 || k >= m_perfil.clases)
            return;
        m_visibles[static_cast<std::size_t>(k)] = item->checkState(0) == Qt::Checked;
        MostrarLienzo();
    });
}

void frmMapaDron::construirOcultos(QWidget* lado, QVBoxLayout* columna)
{
    // Made and placed but never shown: the classification still reads the
    // slider, the forage still writes its fibres.
    auto* recalcular =
        botonLado(lado, columna, QStringLiteral("Recalcular"), "cmdRecalcular", &frmMapaDron::cmdRecalcular_Click);
    recalcular->hide();
    auto* rotuloModulador = new QLabel(QStringLiteral("Modulador"), lado);
    rotuloModulador->hide();
    m_modulador = new QSlider(Qt::Horizontal, lado);
    m_modulador->setObjectName(QStringLiteral("sldModulador"));
    m_modulador->setRange(0, 35);
    // The slider is hidden, so this value is what PintarClases passes on as the modulator unless
    // code changes it.
    m_modulador->setValue(6);
    m_modulador->hide();
    if (m_tipo == Tipo::Aforo) {
        auto* fibras = new QGridLayout;
        auto* fdn = new QLabel(QStringLiteral("FDN %"), lado);
        auto* fda = new QLabel(QStringLiteral("FDA %"), lado);
        fibras->addWidget(fdn, 0, 0);
        fibras->addWidget(fda, 1, 0);
        etiquetaValor(lado, QStringLiteral("lblFDN"), fibras, 0, 1)->hide();
        etiquetaValor(lado, QStringLiteral("lblFDA"), fibras, 1, 1)->hide();
        fdn->hide();
        fda->hide();
        columna->addLayout(fibras);
    }
}

QStatusBar* frmMapaDron::construirEstado()
{
    m_estado = new QStatusBar(this);
    m_estado->setObjectName(QStringLiteral("StatusBarGraf"));
    m_estado->setSizeGripEnabled(false);
    m_panel1 = new QLabel(this);
    m_panel2 = new QLabel(this);
    m_aviso = new QLabel(this);
    m_aviso->setObjectName(QStringLiteral("lblAviso"));
    m_estado->addWidget(m_panel1, 1);
    m_estado->addWidget(m_panel2, 1);
    m_estado->addWidget(m_aviso, 2);
    return m_estado;
}

// Looks the name up without inserting it: a label this type of window does not have reads as an
// empty string, the same as a label not yet filled.
QString frmMapaDron::TextoEtiqueta(const QString& nombre) const
{
    const auto it = m_etiquetas.find(nombre);
    return it == m_etiquetas.end() ? QString() : it->second->text();
}

// Gives no value both for a window without the box and for text that is not a number, so callers
// need only one test.
std::optional<double> frmMapaDron::NumeroDe(QLineEdit* caja) const
{
    if (!caja)
        return std::nullopt;
    return LectorNumero::Numero(caja->text().trimmed());
}

bool frmMapaDron::ProcesarImagen(QString* error)
{
    QString mensaje;
    // The grid pair in force: after a zoom the photo is cut to it.
    auto rejilla = ProgresoDron::Analizar(this, m_RutaArchivo, m_intCeldasX, m_intCeldasY, 30, &mensaje);
    if (!rejilla) {
        if (error)
            *error = mensaje;
        return false;
    }
    // The cells are replaced only after the analysis has succeeded; on failure the earlier map can
    // still be painted and zoomed.
    m_aCeldas = std::move(*rejilla);
    return true;
}

// Paints the whole grid by the same path as Zoom Out, so it needs ProcesarImagen to have succeeded
// and does nothing while there are no cells.
void frmMapaDron::PintarProteina() { cmdZoomOut_Click(); }

// Activating the layout applies pending changes at once instead of when the event loop next gets
// to them.
void frmMapaDron::Refrescar()
{
    if (layout())
        layout()->activate();
}

// Drops the painting, the outline and any zoom, but keeps the analysed cells and the last figures.
// That is what lets another mineral be painted without reading the photo again.
void frmMapaDron::ConfigurarGrafica()
{
    m_intCeldasX = kEjes;
    m_intCeldasY = kEjes;
    m_visibles.fill(true);
    m_pintura = {};
    m_recuadro.clear();
}

// Classifies the cells of an inclusive range counted from 1, with x1 <= x2 and y1 <= y2, then
// refreshes labels, box marks, notice and canvas. The result says whether the painting was
// complete; even when it was not, the screen has already been updated.
bool frmMapaDron::PintarClases(int x1, int x2, int y1, int y2)
{
    Entradas e;
    e.energiaBase = NumeroDe(m_energia);
    e.materiaSeca = NumeroDe(m_materiaSeca);
    e.modulador = m_modulador->value();
    e.mineral = m_intVariable;
    // m_cifras is handed over as it stands, not cleared first, so a figure that Pintar does not
    // write keeps its value from the earlier range.
    m_pintura = MapaDron::Pintar(m_tipo, m_aCeldas, x1, x2, y1, y2, e, m_cifras);
    m_recuadro.clear();
    // Set once and not cleared by later ranges: it records that some painting of this window had
    // vegetation, which the version 3 save requires.
    if (m_pintura.vegetacion > 0 && EsMineral(m_tipo))
        m_hayVegetacion = true;
    const auto poner = [this](const char* nombre, const QString& texto) {
        const auto it = m_etiquetas.find(QString::fromLatin1(nombre));
        if (it != m_etiquetas.end())
            it->second->setText(texto);
    };
    if (m_tipo == Tipo::Aforo) {
        poner("lblAforo", m_cifras.lblAforo);
        poner("lblPorcentajeCobertura", m_cifras.lblCobertura);
        poner("lblFDN", m_cifras.lblFDN);
        poner("lblFDA", m_cifras.lblFDA);
    } else if (m_tipo == Tipo::CO2) {
        poner("lblCO2", m_cifras.lblCO2);
    } else {
        for (int m = 0; m < kMinerales; ++m)
            poner(kEtiquetasMinerales[m], m_cifras.lblMinerales[static_cast<std::size_t>(m)]);
    }
    // A box that is not a number is marked; the bar says why.
    const QString rojo = QStringLiteral("background: #ffc8c8;");
    if (m_energia)
        m_energia->setStyleSheet(e.energiaBase ? QString() : rojo);
    // A dry matter of zero is marked as well, although it is a valid number; for the energy box
    // only unreadable text counts.
    if (m_materiaSeca)
        m_materiaSeca->setStyleSheet(e.materiaSeca && *e.materiaSeca != 0 ? QString() : rojo);
    m_aviso->setText(m_pintura.aviso);
    MostrarLienzo();
    return m_pintura.completa;
}

void frmMapaDron::MostrarLienzo()
{
    // Draws from state already held, so it serves a new painting, a ticked class and a new outline
    // alike without classifying again.
    m_lienzo->Mostrar(m_pintura, std::vector<Color>(m_perfil.colores.begin(), m_perfil.colores.end()), m_visibles,
                      m_recuadro);
}

void frmMapaDron::cmdZoomOut_Click()
{
    if (m_aCeldas.Vacia())
        return;
    // Only the carbon window stops on an incomplete painting, keeping its buttons and grid pair as
    // they were. The other types go on and return to the full grid.
    if (!PintarClases(1, m_aCeldas.Columnas(), 1, m_aCeldas.Filas()) && m_tipo == Tipo::CO2)
        return;
    m_zoomIn->setEnabled(false);
    m_zoomOut->setEnabled(false);
    m_intCeldasX = kEjes;
    m_intCeldasY = kEjes;
}

// Paints the rectangle between the two stored corners. The corners may have been dragged in either
// direction, so they are sorted here rather than when they are stored.
void frmMapaDron::AmpliarSeleccion()
{
    const bool hecha = PintarClases(std::min(m_intXInicial, m_intXFinal), std::max(m_intXInicial, m_intXFinal),
                                    std::min(m_intYInicial, m_intYFinal), std::max(m_intYInicial, m_intYFinal));
    // In the carbon window a failed painting ends the zoom too.
    if (!hecha && m_tipo == Tipo::CO2)
        return;
    // Both ends count: columns 40 to 89 give 50 cells, and a single cell gives 1. This pair is
    // what ProcesarImagen and Espectro use from then on.
    m_intCeldasX = std::abs(m_intXFinal - m_intXInicial) + 1;
    m_intCeldasY = std::abs(m_intYFinal - m_intYInicial) + 1;
    m_zoomOut->setEnabled(true);
}

void frmMapaDron::cmdZoomIn_Click() { AmpliarSeleccion(); }

// Analyses the photo again at the grid pair in force, then paints all of the new cells. On failure
// it stops before painting, so the map on screen stays.
void frmMapaDron::cmdRecalcular_Click()
{
    QString error;
    if (!ProcesarImagen(&error)) {
        Dialogos::MsgBox(error, Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return;
    }
    cmdZoomOut_Click();
}

void frmMapaDron::Presionado(const QPoint& pos)
{
    const auto celda = m_lienzo->CeldaEn(pos);
    if (celda && m_lienzo->HayPunto(celda->x(), celda->y())) {
        m_intXInicial = celda->x();
        m_intYInicial = celda->y();
        m_panel1->setText(QStringLiteral("Punto inicial: %1, %2").arg(celda->x()).arg(celda->y()));
    } else {
        // Cells count from 1, so zero can stand for no starting point.
        m_intXInicial = 0;
        m_intYInicial = 0;
        m_panel1->clear();
    }
}

void frmMapaDron::Movido(const QPoint& pos)
{
    // The text of the first panel doubles as the sign that a selection has begun: without a valid
    // starting cell, moving the mouse reports nothing.
    if (m_panel1->text().isEmpty())
        return;
    const auto celda = m_lienzo->CeldaEn(pos);
    if (celda && m_lienzo->HayPunto(celda->x(), celda->y()))
        m_panel2->setText(QStringLiteral("Punto final: %1, %2").arg(celda->x()).arg(celda->y()));
}

// Ends the selection: stores the second corner, builds the outline and enables Zoom In. Releasing
// where no point is shown cancels the selection and zeroes both corners, which calibration takes
// as nothing selected.
void frmMapaDron::Soltado(const QPoint& pos)
{
    const auto celda = m_lienzo->CeldaEn(pos);
    if (!celda || !m_lienzo->HayPunto(celda->x(), celda->y())) {
        m_panel1->clear();
        m_panel2->clear();
        m_intXInicial = m_intYInicial = m_intXFinal = m_intYFinal = 0;
        m_zoomIn->setEnabled(false);
        return;
    }
    m_panel2->setText(QStringLiteral("Punto final: %1, %2").arg(celda->x()).arg(celda->y()));
    m_intXFinal = celda->x();
    m_intYFinal = celda->y();
    m_recuadro.clear();
    const int pasoX = m_intXInicial < m_intXFinal ? 1 : -1;
    const int pasoY = m_intYInicial < m_intYFinal ? 1 : -1;
    // Walks from corner to corner in either direction and keeps only the border. From (10, 20) to
    // (12, 18) the steps are +1 and -1, nine cells are visited and eight kept, all but (11, 19).
    // The exit test comes after the work and before the step, so equal corners still give their
    // one cell.
    for (int x = m_intXInicial;; x += pasoX) {
        for (int y = m_intYInicial;; y += pasoY) {
            if (x == m_intXInicial || x == m_intXFinal || y == m_intYInicial || y == m_intYFinal)
                m_recuadro.push_back({x, y});
            if (y == m_intYFinal)
                break;
        }
        if (x == m_intXFinal)
            break;
    }
    MostrarLienzo();
    m_zoomIn->setEnabled(true);
}

// Switches the mineral windows to another mineral. The index and class names must change before
// the repaint at the end, which classifies by m_intVariable and always covers the whole grid.
void frmMapaDron::optVariable_Click(int indice)
{
    m_intVariable = indice;
    m_aClases = CargarClases(m_tipo, m_intVariable);
    ConfigurarGrafica();
    if (m_opciones[static_cast<std::size_t>(indice)]->isChecked()) {
        // Without this flag each new text or tick would reach the itemChanged handler and redraw
        // the canvas, at a point where the painting has just been emptied.
        m_bCargando = true;
        for (int k = 3; k < m_perfil.clases; ++k) {
            QTreeWidgetItem* item = m_leyenda->topLevelItem(k);
            item->setText(0, m_aClases[static_cast<std::size_t>(k)]);
            item->setCheckState(0, Qt::Checked);
        }
        m_bCargando = false;
    }
    cmdZoomOut_Click();
}

std::vector<std::pair<QString, double>> frmMapaDron::Espectro() const
{
    return MapaDron::Espectro(m_tipo, m_aClases, m_pintura, m_intCeldasX, m_intCeldasY);
}

void frmMapaDron::cmdEspectro_Click()
{
    if (EsMineral(m_tipo))
        m_aClases = CargarClases(m_tipo, m_intVariable);
    // A profile without a series name of its own takes the twelfth class name, so such a type
    // needs at least twelve classes loaded.
    const QString serieNombre = m_perfil.serieEspectro.isEmpty() ? m_aClases[11] : m_perfil.serieEspectro;
    MostrarEspectroDron(serieNombre, Espectro(), 2);
}

void frmMapaDron::cmdImagenOriginal_Click() { frmImagenDron::MostrarJunto(this, m_RutaArchivo); }

// Searches for the energy base line that brings the selected area's figure to zero, repainting
// that area for each trial. It needs a selection and a readable number to start from.
void frmMapaDron::cmdCalibrarPostpastoreo_Click()
{
    if (m_intXInicial == 0 && m_intYInicial == 0 && m_intXFinal == 0 && m_intYFinal == 0) {
        Dialogos::MsgBox(kSinSeleccion, Dialogos::vbOKOnly | Dialogos::vbInformation);
        return;
    }
    const std::optional<double> inicial = NumeroDe(m_energia);
    if (!inicial) {
        AmpliarSeleccion();  // marks the box and says why
        return;
    }
    // The trial value travels through the edit box because PintarClases reads its input there. An
    // incomplete painting or one with a notice returns no value, so its figure is not taken for a
    // result.
    const auto conBase = [this](double base) -> std::optional<double> {
        m_energia->setText(Plano(base));
        AmpliarSeleccion();
        if (!m_pintura.completa || !m_pintura.aviso.isEmpty())
            return std::nullopt;
        return m_tipo == Tipo::Aforo ? m_cifras.aforo : m_cifras.proporcion;
    };
    const Calibracion r = Calibrar(*inicial, conBase);
    // Writes the base line that was settled on, which need not be the last one tried.
    m_energia->setText(Plano(r.energiaBase));
    if (r.fin == Calibracion::Limite)
        m_aviso->setText(QStringLiteral("La calibración se detuvo tras %1 pasos sin llegar a 0.").arg(r.pasos));
    else if (r.fin == Calibracion::CambioSigno)
        m_aviso->setText(QStringLiteral("La calibración pasó sobre 0: queda la línea base más cercana."));
}

void frmMapaDron::cmdGuardarResultado_Click()
{
    // Written as a negation so that a figure that is not a number is turned away along with zero
    // and negative ones.
    if (m_tipo == Tipo::Aforo && !(m_cifras.aforo > 0)) {
        Dialogos::MsgBox(QStringLiteral("Debe calcular el punto post-pastoreo, para obtener el valor del aforo"),
                         Dialogos::vbOKOnly);
        return;
    }
    // GuardarHistoricoDron is later called with only a date and a paddock, so the window the
    // values come from has to be registered before the dialog opens.
    if (m_tipo == Tipo::MineralV4)
        basAnalisisMineral::AsignarFormularioOrigen(this);
    // A dialog still held from before is deleted through the event loop rather than on the spot.
    // The guarded pointer turns null by itself once its dialog is gone.
    if (fPotreroDron)
        fPotreroDron->deleteLater();
    fPotreroDron = new frmPotreroDron(this);
    fPotreroDron->setAttribute(Qt::WA_DeleteOnClose);
    connect(fPotreroDron, &frmPotreroDron::Aceptar, this, &frmMapaDron::fPotreroDron_Aceptar);
    fPotreroDron->exec();
}

void frmMapaDron::GuardarAforo(const QDate& fecha, qint32 idPotrero)
{
    // The history row and the paddock's forage row stand or fall together.
    bool ok = false;
    {
        auto c = registro::ConexionFinca();
        // A file that takes no writes refuses the transaction's start.
        std::optional<db::Transaction> t;
        CHistoricoDron historico;
        if (registro::Atrapar(QStringLiteral("fPotreroDron_Aceptar"), m_perfil.ventana, [&] { t.emplace(c); })
            && historico.CrearAforo(fecha, idPotrero, m_cifras.aforo)) {
            // The commit is the last step inside the guarded call, after both rows are written, so
            // ok cannot become true when the insert fails. The enclosing block ends before the
            // message, so the transaction and connection are not held while the box waits.
            ok = registro::Atrapar(QStringLiteral("fPotreroDron_Aceptar"), m_perfil.ventana, [&] {
                EscritorTabla::Insertar(*c, QStringLiteral("Aforos"),
                                        {{QStringLiteral("IDPotrero"), idPotrero},
                                         {QStringLiteral("Fecha"), fecha},
                                         {QStringLiteral("Aforo"), m_cifras.aforo}});
                t->commit();
            });
        }
    }
    if (ok)
        Dialogos::MsgBox(kExito, Dialogos::vbOKOnly);
    else
        Dialogos::MsgBox(QStringLiteral("Hubo errores al guardar la información."),
                         Dialogos::vbOKOnly | Dialogos::vbCritical);
}

// Stores the figures of the last painting under the date and paddock chosen in the dialog. Nothing
// is computed again here, so a zoomed window saves the figures of the zoomed range.
void frmMapaDron::fPotreroDron_Aceptar(const QDate& fecha, qint32 idPotrero)
{
    switch (m_tipo) {
    case Tipo::Aforo:
        GuardarAforo(fecha, idPotrero);
        return;
    case Tipo::CO2:
        if (CCarbono().CrearCarbono(fecha, idPotrero, m_cifras.carbono))
            Dialogos::MsgBox(kExito, Dialogos::vbOKOnly);
        else
            Dialogos::MsgBox(QStringLiteral("Hubo errores al guardar la información."), Dialogos::vbOKOnly);
        return;
    case Tipo::MineralV4:
        basAnalisisMineral::GuardarHistoricoDron(fecha, idPotrero);
        return;
    case Tipo::MineralV3: {
        // The last vegetation cell's protein and fibres as plain decimals,
        // the labels' means as they stand. A chart without vegetation has
        // no means to store: said as a failure, never as a success.
        const auto m = MediasEtiquetas();
        const auto& u = m_cifras.ultima;
        if (m_hayVegetacion
            && CHistoricoDron().CrearMinerales(fecha, idPotrero, u.proteina, u.fdn, u.fda, m[0], m[1], m[2], m[3], m[4],
                                               m[5], m[6], m[7], m[8], m[9], CHistoricoDron::Cifras::ComoVienen,
                                               QStringLiteral("fPotreroDron_Aceptar"), m_perfil.ventana))
            Dialogos::MsgBox(kExito, Dialogos::vbOKOnly);
        else
            Dialogos::MsgBox(QStringLiteral("Hubo errores al guardad la información."),
                             Dialogos::vbOKOnly | Dialogos::vbCritical);
        return;
    }
    }
}

// Reads the means back from the label texts, so the values are those on screen rounded to two
// decimals. An empty label converts to 0, unlike in EntregarMineralesV3, where it is skipped.
std::array<double, kMinerales> frmMapaDron::MediasEtiquetas() const
{
    std::array<double, kMinerales> m{};
    for (int i = 0; i < kMinerales; ++i)
        m[static_cast<std::size_t>(i)] =
            Redondear(TextoEtiqueta(QString::fromLatin1(kEtiquetasMinerales[i])).toDouble(), 2);
    return m;
}

// Opens the selector that suits the map type without blocking the window, so the user may paint
// another range before answering; the figures used are those in force at the answer.
void frmMapaDron::cmdEnviar_Click()
{
    if (m_tipo == Tipo::MineralV4)
        basAnalisisMineral::AsignarFormularioOrigen(this);
    frmAnalisisSelector* selector = nullptr;
    if (m_tipo == Tipo::Aforo)
        selector = new frmAnalisisCapacidadCargaSelector(this);
    else if (m_tipo == Tipo::CO2)
        selector = new frmAnalisisHuellaCO2Selector(this);
    else
        selector = new frmAnalisisMineralSelector(this);
    selector->setAttribute(Qt::WA_DeleteOnClose);
    // Only the selector opened last answers; an older one just closes.
    connect(selector, &frmAnalisisSelector::Aceptar, this, [this, selector](int indice) {
        // The guarded pointer names the newest selector, so an answer from one opened earlier
        // fails this comparison.
        if (fSelector == selector)
            fSelector_Aceptar(indice);
    });
    fSelector = selector;
    selector->show();
}

void frmMapaDron::EntregarMineralesV3()
{
    // Only the name and the minerals are handed over; a label that is not a
    // number (empty before the first range with vegetation) leaves that
    // mineral's pending value as it was.
    PraderaDron::Pradera p = PraderaDron::PraderaPendiente();
    p.alimento = QStringLiteral("Pradera");
    // Pointers into the local copy p, in the order of kEtiquetasMinerales, so that one loop can
    // fill fields that have separate names. They are only valid while p lives.
    double* destino[kMinerales] = {&p.potasio, &p.fosforo, &p.magnesio, &p.calcio, &p.cobre,
                                   &p.hierro,  &p.zinc,    &p.manganeso, &p.boro,  &p.azufre};
    for (int i = 0; i < kMinerales; ++i) {
        bool ok = false;
        const double v = TextoEtiqueta(QString::fromLatin1(kEtiquetasMinerales[i])).toDouble(&ok);
        if (ok)
            *destino[i] = Redondear(v, 2);
    }
    PraderaDron::EntregarPradera(p);
}

// Leaves the figure where the analysis page will look for it before opening that page; in the
// other order the page could start from the earlier value.
void frmMapaDron::fSelector_Aceptar(int indice)
{
    switch (m_tipo) {
    case Tipo::Aforo:
        PraderaDron::AforoPendiente() = m_cifras.aforo;
        PaginasMapaDron::AbrirCapacidadCarga(indice);
        return;
    case Tipo::CO2:
        PraderaDron::KgCO2Mt2Pendiente() = m_cifras.carbono;
        PaginasMapaDron::AbrirCaptacionCO2(indice);
        return;
    case Tipo::MineralV4:
        basAnalisisMineral::MostrarAnalisis(indice);
        return;
    case Tipo::MineralV3:
        // The labels as they stand, those of an earlier range when the last
        // one had no vegetation; no page opens.
        EntregarMineralesV3();
        return;
    }
}

// Both mineral versions open the same history tab.
void frmMapaDron::cmdEliminarDatos_Click()
{
    if (m_tipo == Tipo::Aforo)
        basFrmDatosDron::AbrirDatosDronAforo();
    else if (m_tipo == Tipo::CO2)
        basFrmDatosDron::AbrirDatosDronCarbono();
    else
        basFrmDatosDron::AbrirDatosDronMinerales();
}
