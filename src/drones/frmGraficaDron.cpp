/*
 * Shows an analysed drone photo as a chart of classified cells with its nutritional values, and
 * lets the user zoom, recalculate, save and pass the values on. ProcesarImagen fills m_rejilla
 * from the photo, Pintar turns a range of that grid into m_pintura, and the chart, the value
 * labels, the spectrum, the saving and the delivery all read that last painting. A drag over the
 * chart goes through Presionado, Movido and Soltado and leaves a rectangle in m_seleccion for the
 * zoom. m_celdasX and m_celdasY hold the size of the range on display and serve as the grid size
 * of the next recalculation. A second, shared window shows the original photo beside the chart.
 */
#include "drones/frmGraficaDron.h"

#include "core/DialogService.h"
#include "core/grid/Twips.h"
#include "core/ui/ChartControl.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmGraficas.h"
#include "drones/CHistoricoDron.h"
#include "drones/EntregaPradera.h"
#include "drones/LectorImagenDron.h"
#include "drones/ProgresoDron.h"
#include "drones/frmAnalisisSelector.h"
#include "drones/frmPotreroDron.h"
#include "drones/CeldasDron.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTreeWidget>

#include <algorithm>

namespace {

using CeldasDron::kEjes;
const QString kNoDisponible = QStringLiteral("Esta función aún no está disponible en esta versión.");

// The index is not checked: serie has to be a valid position in ColoresSeries.
QColor ColorDe(int serie)
{
    const auto& c = GraficaDron::ColoresSeries()[static_cast<std::size_t>(serie)];
    return QColor(c.rojo, c.verde, c.azul);
}

}  // namespace

// ---- the cell chart ---------------------------------------------------------

LienzoCeldasDron::LienzoCeldasDron(QWidget* parent) : LienzoDron(parent), m_clase(kEjes * kEjes, -1) {}

// Redraws everything from the painting: one image pixel per cell, plus the class of each cell in
// m_clase for the mouse. A hidden class leaves its cells at -1, so they cannot start or end a
// selection either. If two visible classes held the same cell, the higher numbered one would win,
// being written last.
void LienzoCeldasDron::Mostrar(const GraficaDron::Pintura& pintura, const std::array<bool, GraficaDron::kClases>& visibles)
{
    m_imagen.fill(Qt::white);
    std::fill(m_clase.begin(), m_clase.end(), qint8(-1));
    for (int serie = 0; serie < GraficaDron::kClases; ++serie) {
        if (!visibles[static_cast<std::size_t>(serie)])
            continue;
        const QRgb color = ColorDe(serie).rgb();
        for (const auto& p : pintura.puntos[static_cast<std::size_t>(serie)]) {
            if (!CeldasDron::Dentro(p.columna, p.fila))
                continue;
            m_imagen.setPixel(p.columna - 1, kEjes - p.fila, color);
            m_clase[CeldasDron::Indice(p.columna, p.fila)] = static_cast<qint8>(serie);
        }
    }
    update();
}

void LienzoCeldasDron::Recuadro(std::optional<QRect> celdas)
{
    // An empty value takes the rectangle away at the next paint.
    m_recuadro = celdas;
    update();
}

bool LienzoCeldasDron::HayPunto(int columna, int fila) const
{
    // Checked before indexing, since a position outside the grid has no entry in m_clase.
    if (!CeldasDron::Dentro(columna, fila))
        return false;
    return m_clase[CeldasDron::Indice(columna, fila)] >= 0;
}

void LienzoCeldasDron::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect a = Area();
    p.drawImage(a, m_imagen);
    p.setPen(Qt::gray);
    // drawRect paints its right and bottom edges one pixel beyond the given size, hence the -1 to
    // keep the frame inside the area.
    p.drawRect(a.adjusted(0, 0, -1, -1));
    if (m_recuadro) {
        const QRect& r = *m_recuadro;
        // The rectangle is in cells, whose rows grow upwards, so QRect's bottom() is the highest
        // row and gives the upper corner on screen. The outline runs between the centres of the
        // corner cells.
        const QPoint arriba = CentroDe(r.left(), r.bottom());
        const QPoint abajo = CentroDe(r.right(), r.top());
        p.setPen(QPen(Qt::white, 2));
        p.drawRect(QRect(arriba, abajo).normalized());
    }
}

// ---- the window ---------------------------------------------------------------

frmGraficaDron::frmGraficaDron(int tipoAnalisis, QWidget* parent) : QWidget(parent), m_tipo(tipoAnalisis)
{
    setObjectName(QStringLiteral("frmGraficaDron"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_tipo == GraficaDron::kLecheCabras
                       ? QStringLiteral("Gráfica de análisis bromatológico caprino leche algorítmo Velmira ® V3")
                       : QStringLiteral("Gráfica de análisis bromatológico ovino carne algorítmo Velmira ® V3"));
    // Set before construirLeyenda, which copies these texts into its rows. 0 matches the option
    // that construirValores checks at the start.
    m_etiquetas = GraficaDron::AsignarEtiquetas(0);

    m_lienzo = new LienzoCeldasDron(this);
    // The order of these calls is the order of the right-hand column, because each one appends its
    // controls to m_columna. The status bar must exist before the first Refrescar, which asks for
    // its height.
    construirLeyenda();
    construirBotones();
    construirValores();
    construirEstado();

    m_zoomIn->setEnabled(false);
    m_zoomOut->setEnabled(false);
    connect(m_lienzo, &LienzoCeldasDron::presionado, this, &frmGraficaDron::Presionado);
    connect(m_lienzo, &LienzoCeldasDron::movido, this, &frmGraficaDron::Movido);
    connect(m_lienzo, &LienzoCeldasDron::soltado, this, &frmGraficaDron::Soltado);
    resize(1000, 680);
}

void frmGraficaDron::Colocar(QWidget* w, int izquierda, int ancho, bool mismaFila, int alto)
{
    // Only records the place; Refrescar sets the geometry. An alto of 0 or less means the
    // control's own size hint, and mismaFila puts the control beside the one registered just
    // before it.
    m_columna.push_back({w, izquierda, ancho, mismaFila, alto});
}

// In twips of the inner area: the chart 2200 short of its width and 1050 of
// its height; the column of controls from 2000 before the right edge, the
// values' title at 2080, "Modulador" at 1760, "Enl Mcal" at 1750 and the
// values at 940. The tops stack the controls in their order.
void frmGraficaDron::Refrescar()
{
    // Places are designed in twips while the window's size is in pixels, so every constant is
    // converted before it is mixed with width() or height().
    const auto tw = [](int t) { return Twips::toPixels(t); };
    const int ancho = width(), alto = height();
    const int barra = m_estado->sizeHint().height();
    m_estado->setGeometry(0, alto - barra, ancho, barra);
    m_lienzo->setGeometry(tw(60), tw(60), std::max(0, ancho - tw(2200)), std::max(0, alto - tw(1050)));
    // The legend takes what the other rows leave above the status bar.
    const auto altoDe = [&](const Lugar& l) { return l.alto > 0 ? tw(l.alto) : l.w->sizeHint().height(); };
    // First pass: the height of all rows but the legend's, gaps included. A control marked
    // mismaFila is skipped because its height was already weighed with the control before it, the
    // taller of the two counting.
    int resto = 0;
    for (std::size_t i = 0; i < m_columna.size(); ++i)
        if (m_columna[i].w != m_leyenda && !m_columna[i].mismaFila)
            resto += std::max(altoDe(m_columna[i]),
                              i + 1 < m_columna.size() && m_columna[i + 1].mismaFila ? altoDe(m_columna[i + 1]) : 0) +
                     tw(45);
    // In a very low window the legend stops shrinking at 900 twips, and the controls below it then
    // run past the bottom.
    const int leyenda = std::max(tw(900), alto - barra - tw(120) - resto - tw(45));
    // Second pass: y is the top of the current row and fila its height with the gap. y advances
    // only when a new row begins, so a caption and its value get the same top.
    int y = tw(60), fila = 0;
    for (const Lugar& l : m_columna) {
        if (!l.mismaFila) {
            y += fila;
            fila = 0;
        }
        // A value shares its row's height, centred beside its caption.
        const int h = l.w == m_leyenda ? leyenda : l.mismaFila && fila > 0 ? fila - tw(45) : altoDe(l);
        l.w->setGeometry(ancho - tw(l.izquierda), y, tw(l.ancho), h);
        // fila includes the gap, which is why a value's height takes it off again: with a gap of 3
        // pixels, a caption 20 high leaves fila at 23 and its value gets 20.
        fila = std::max(fila, h + tw(45));
    }
}

void frmGraficaDron::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Refrescar();
}

// The classes' legend: the first three with their colour; a ticked class is drawn.
void frmGraficaDron::construirLeyenda()
{
    m_leyenda = new QTreeWidget(this);
    m_leyenda->setObjectName(QStringLiteral("lvwFiltro"));
    m_leyenda->setHeaderHidden(true);
    m_leyenda->setRootIsDecorated(false);
    m_cargando = true;
    // RefrescarLienzo reads the row of each class by its index, so there must be no fewer rows
    // than kClases and their order must be the classes' order.
    for (int i = 0; i < 12; ++i) {
        auto* item = new QTreeWidgetItem(m_leyenda);
        const bool muestra = i < 3;
        item->setText(0, muestra ? QStringLiteral("\u2022\u2022\u2022\u2022 ") + m_etiquetas[static_cast<std::size_t>(i)]
                                 : m_etiquetas[static_cast<std::size_t>(i)]);
        item->setCheckState(0, Qt::Checked);
        if (muestra)
            item->setForeground(0, ColorDe(i));
    }
    m_cargando = false;
    Colocar(m_leyenda, 2000, 1900);
    // itemChanged is sent for a new text as well as for a tick. m_cargando lets code rename rows
    // without a repaint for each one.
    connect(m_leyenda, &QTreeWidget::itemChanged, this, [this] {
        if (!m_cargando)
            RefrescarLienzo();
    });
}

void frmGraficaDron::construirBotones()
{
    // Creates, connects and stacks one button, so the order of the calls below is the order on
    // screen.
    const auto boton = [&](const QString& texto, const char* nombre, void (frmGraficaDron::*m)()) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        connect(b, &QPushButton::clicked, this, m);
        Colocar(b, 2000, 1900);
        return b;
    };
    m_zoomIn = boton(QStringLiteral("Zoom In"), "cmdZoomIn", &frmGraficaDron::cmdZoomIn_Click);
    m_zoomOut = boton(QStringLiteral("Zoom Out"), "cmdZoomOut", &frmGraficaDron::cmdZoomOut_Click);
    boton(QStringLiteral("Foto"), "cmdImagenOriginal", &frmGraficaDron::cmdImagenOriginal_Click);
    boton(QStringLiteral("Guardar"), "cmdGuardarResultado", &frmGraficaDron::cmdGuardarResultado_Click);
    auto* modulador = new QLabel(QStringLiteral("Modulador"), this);
    modulador->setObjectName(QStringLiteral("lblModulador"));
    Colocar(modulador, 1760, 1660);
    m_modulador = new QSlider(Qt::Horizontal, this);
    m_modulador->setObjectName(QStringLiteral("sldModulador"));
    // Nothing is connected to the slider: its value is read in Pintar, so moving it shows no
    // effect until the next zoom or recalculation.
    m_modulador->setRange(0, 35);
    m_modulador->setValue(0);
    modulador->setBuddy(m_modulador);
    Colocar(m_modulador, 2000, 1900);
    boton(QStringLiteral("Recalcular"), "cmdRecalcular", &frmGraficaDron::cmdRecalcular_Click);
    boton(QStringLiteral("Analizar"), "cmdEnviar", &frmGraficaDron::cmdEnviar_Click);
    boton(QStringLiteral("Espectro gráfico"), "cmdEspectroGrafico", &frmGraficaDron::cmdEspectroGrafico_Click);
}

// The digital bromatology: the variable drawn and the value of each.
void frmGraficaDron::construirValores()
{
    auto* titulo = new QLabel(QStringLiteral("Bromatológico digital"), this);
    titulo->setObjectName(QStringLiteral("lblComponentes"));
    Colocar(titulo, 2080, 1980);
    const QStringList opciones{QStringLiteral("Prot. %"), QStringLiteral("Enl Mjul"), QStringLiteral("FDN %"),
                               QStringLiteral("FDA %")};
    auto* grupo = new QButtonGroup(this);
    const char* const nombres[] = {"lblProteina", "lblEnergia", "lblMegaCalorias", "lblFDN", "lblFDA"};
    // Five values share four options: the energy has a second figure, in Mcal, with a plain
    // caption in place of a radio button.
    for (int i = 0; i < 5; ++i) {
        if (i == 2) {
            auto* rotulo = new QLabel(QStringLiteral("Enl Mcal"), this);
            rotulo->setObjectName(QStringLiteral("lblTituloMcal"));
            Colocar(rotulo, 1750, 810);
        } else {
            // Closes the gap left by the Mcal row: values 0 and 1 keep their number, while 3
            // becomes option 2 (FDN) and 4 becomes option 3 (FDA).
            const int opcion = i < 2 ? i : i - 1;
            auto* r = new QRadioButton(opciones[opcion], this);
            r->setObjectName(QStringLiteral("optVariable%1").arg(opcion));
            grupo->addButton(r, opcion);
            m_opciones[static_cast<std::size_t>(opcion)] = r;
            Colocar(r, 2000, 1060);
        }
        auto* valor = new QLabel(QStringLiteral("0"), this);
        valor->setObjectName(QString::fromLatin1(nombres[i]));
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_valores[static_cast<std::size_t>(i)] = valor;
        // Must follow its caption directly, as the last argument ties it to the row of the control
        // registered before.
        Colocar(valor, 940, 840, true);
    }
    // Checking from code does not send idClicked, so optVariable_Click does not run here.
    m_opciones[0]->setChecked(true);
    connect(grupo, &QButtonGroup::idClicked, this, &frmGraficaDron::optVariable_Click);
}

QStatusBar* frmGraficaDron::construirEstado()
{
    m_estado = new QStatusBar(this);
    m_estado->setObjectName(QStringLiteral("StatusBarGraf"));
    m_estado->setSizeGripEnabled(false);
    m_panel1 = new QLabel(this);
    m_panel2 = new QLabel(this);
    // Equal stretch factors give both panels the same share of the bar.
    m_estado->addWidget(m_panel1, 1);
    m_estado->addWidget(m_panel2, 1);
    return m_estado;
}

// Analyses the photo again at the current grid size and replaces m_rejilla only on success; after
// a failure the earlier grid stays and the message goes to error, if given. It paints nothing: the
// caller has to follow it with a painting.
bool frmGraficaDron::ProcesarImagen(QString* error)
{
    QString mensaje;
    auto rejilla = ProgresoDron::Analizar(this, m_RutaArchivo, m_celdasX, m_celdasY, 30, &mensaje);
    if (!rejilla) {
        if (error)
            *error = mensaje;
        return false;
    }
    m_rejilla = std::move(*rejilla);
    return true;
}

// Paints the whole grid, and does nothing while no photo has been processed.
void frmGraficaDron::PintarProteina() { cmdZoomOut_Click(); }

// Paints the cells from x1 to x2 and y1 to y2, counted from 1 with both ends included. The result
// is kept in m_pintura, so later steps work on exactly what is shown. The old selection is dropped
// because it belonged to the previous picture.
void frmGraficaDron::Pintar(int x1, int x2, int y1, int y2)
{
    m_pintura = GraficaDron::PintarCeldas(m_rejilla, x1, x2, y1, y2, m_modulador->value(), m_tipo);
    const auto textos = GraficaDron::TextosValores(m_pintura.valores);
    for (std::size_t i = 0; i < 5; ++i)
        m_valores[i]->setText(textos[i]);
    m_seleccion.reset();
    m_lienzo->Recuadro(std::nullopt);
    RefrescarLienzo();
}

// Filters the stored painting by the ticks without computing it again. Hiding a class therefore
// changes neither the values nor the proportions of the spectrum.
void frmGraficaDron::RefrescarLienzo()
{
    std::array<bool, GraficaDron::kClases> visibles{};
    for (int i = 0; i < GraficaDron::kClases; ++i)
        visibles[static_cast<std::size_t>(i)] = m_leyenda->topLevelItem(i)->checkState(0) == Qt::Checked;
    m_lienzo->Mostrar(m_pintura, visibles);
}

QString frmGraficaDron::TextoValor(int i) const { return m_valores[static_cast<std::size_t>(i)]->text(); }

void frmGraficaDron::cmdZoomOut_Click()
{
    if (m_rejilla.Vacia())
        return;
    // Pintar has to run on a filled grid, which the test above ensures, since the range would
    // otherwise be 1 to 0.
    Pintar(1, m_rejilla.Columnas(), 1, m_rejilla.Filas());
    m_zoomIn->setEnabled(false);
    m_zoomOut->setEnabled(false);
    // Back to the full size, so the next recalculation cuts the photo into kEjes by kEjes cells
    // unless a new zoom comes first.
    m_celdasX = kEjes;
    m_celdasY = kEjes;
}

void frmGraficaDron::cmdZoomIn_Click()
{
    // Pintar clears the selection but leaves this button as it is, so a second click can arrive
    // with nothing to zoom.
    if (!m_seleccion)
        return;
    // A copy, because Pintar resets m_seleccion while the size is still needed afterwards. QRect
    // counts both edges: columns 11 to 20 give a width of 10. top() is the lower row number, so it
    // goes first in the range.
    const QRect r = *m_seleccion;
    Pintar(r.left(), r.right(), r.top(), r.bottom());
    m_celdasX = r.width();
    m_celdasY = r.height();
    m_zoomOut->setEnabled(true);
}

void frmGraficaDron::cmdRecalcular_Click()
{
    // The grid pair of a zoom becomes the photo's rows and columns.
    QString error;
    if (!ProcesarImagen(&error)) {
        // Returning here keeps the former painting, its zoom and its values on display.
        Dialogos::MsgBox(error, Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return;
    }
    // Paints the new grid whole and only then sets the pair back to kEjes, after ProcesarImagen
    // has used the zoomed size.
    cmdZoomOut_Click();
}

// Starts a selection only on a drawn point. The text of the first panel doubles as the sign that a
// drag has a valid start, so it is set and cleared together with m_inicio.
void frmGraficaDron::Presionado(const QPoint& pos)
{
    const auto celda = m_lienzo->CeldaEn(pos);
    if (celda && m_lienzo->HayPunto(celda->x(), celda->y())) {
        m_inicio = *celda;
        m_panel1->setText(QStringLiteral("Punto inicial: %1, %2").arg(celda->x()).arg(celda->y()));
    } else {
        m_inicio.reset();
        m_panel1->clear();
    }
}

void frmGraficaDron::Movido(const QPoint& pos)
{
    // No valid start, so there is no end point to report.
    if (m_panel1->text().isEmpty())
        return;
    const auto celda = m_lienzo->CeldaEn(pos);
    // Over an empty or hidden cell the panel keeps the last valid end point.
    if (celda && m_lienzo->HayPunto(celda->x(), celda->y()))
        m_panel2->setText(QStringLiteral("Punto final: %1, %2").arg(celda->x()).arg(celda->y()));
}

void frmGraficaDron::Soltado(const QPoint& pos)
{
    const auto celda = m_lienzo->CeldaEn(pos);
    // Both ends must lie on drawn points; the order of the tests guards the uses of celda.
    if (!m_inicio || m_panel1->text().isEmpty() || !celda || !m_lienzo->HayPunto(celda->x(), celda->y())) {
        // Released off the points (or with no start): no rectangle to zoom.
        m_panel1->clear();
        m_panel2->clear();
        m_inicio.reset();
        m_seleccion.reset();
        m_zoomIn->setEnabled(false);
        return;
    }
    m_panel2->setText(QStringLiteral("Punto final: %1, %2").arg(celda->x()).arg(celda->y()));
    // Either corner first: the same rectangle.
    m_seleccion = QRect(QPoint(std::min(m_inicio->x(), celda->x()), std::min(m_inicio->y(), celda->y())),
                        QPoint(std::max(m_inicio->x(), celda->x()), std::max(m_inicio->y(), celda->y())));
    // Starting at cell (20, 5) and releasing at (11, 14) selects columns 11 to 20 and rows 5 to
    // 14, ten by ten cells. A plain click gives a rectangle of a single cell, which can be zoomed
    // too.
    m_lienzo->Recuadro(m_seleccion);
    m_zoomIn->setEnabled(true);
}

// Renames the bands for the chosen variable, in m_etiquetas and in the legend. The painting and
// the values stay as they are; the spectrum picks up the new names when it is next opened.
void frmGraficaDron::optVariable_Click(int indice)
{
    m_variable = indice;
    m_etiquetas = GraficaDron::AsignarEtiquetas(indice);
    // Without the flag each setText would repaint the chart through itemChanged.
    m_cargando = true;
    for (int i = GraficaDron::kPrimeraBanda; i <= GraficaDron::kUltimaBanda; ++i)
        m_leyenda->topLevelItem(i)->setText(0, m_etiquetas[static_cast<std::size_t>(i)]);
    m_cargando = false;
}

// Lists each band's share of the cells on display, then soil and inert matter. The counts come
// from the last painting and the total from the pair of cell counts: 25 points in a zoom of 10 by
// 10 cells give 25 percent. A class with no points still gets its row, with 0.
std::vector<std::pair<QString, double>> frmGraficaDron::Espectro() const
{
    std::vector<std::pair<QString, double>> filas;
    const auto agregar = [&](int serie) {
        filas.emplace_back(m_etiquetas[static_cast<std::size_t>(serie)],
                           basDrones::CalcularProporcion(
                               static_cast<std::int64_t>(m_pintura.puntos[static_cast<std::size_t>(serie)].size()),
                               m_celdasX, m_celdasY));
    };
    for (int i = GraficaDron::kPrimeraBanda; i <= GraficaDron::kUltimaBanda; ++i)
        agregar(i);
    agregar(GraficaDron::kSuelo);
    agregar(GraficaDron::kInertes);
    return filas;
}

void frmGraficaDron::cmdEspectroGrafico_Click() { MostrarEspectroDron(m_etiquetas[11], Espectro()); }

void MostrarEspectroDron(const QString& nombre, const std::vector<std::pair<QString, double>>& filas, int decimalesEjeY)
{
    // The window has no parent and is deleted when it closes, so nobody keeps a pointer to it.
    auto* ventana = new frmGraficasXY(nullptr);
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    ventana->setWindowTitle(QStringLiteral("Espectro"));
    ContenidoGrafico& c = ventana->MyChart->Content();
    // The chart's existing series go first, leaving the spectrum as the only one.
    c.series.clear();
    SerieGrafico& serie = c.agregarSerie(nombre, EstiloSerie::Barra);
    serie.etiquetasValor = true;
    for (const auto& [etiqueta, valor] : filas)
        serie.puntos.push_back({etiqueta, valor, {}});
    c.titulos = {QStringLiteral("Espectro")};
    c.leyendaVisible = true;
    c.ejeX.titulo = nombre;
    c.ejeX.anguloEtiquetas = 270;
    c.ejeY.titulo = QStringLiteral("Proporción de la muestra");
    c.ejeY.decimales = decimalesEjeY;
    // Called once the content is complete, before the window is shown.
    ventana->MyChart->Actualizar();
    WindowManager::instancia().mostrarNueva(ventana);
}

void frmGraficaDron::cmdImagenOriginal_Click() { frmImagenDron::MostrarJunto(this, m_RutaArchivo); }

void frmImagenDron::MostrarJunto(QWidget* junto, const QString& ruta)
{
    frmImagenDron* foto = Compartida();
    // An unreadable photo stops here: nothing is shown or tiled, and the shared window stays ready
    // for the next try.
    if (!foto->MostrarImagen(ruta))
        return;
    // Only a window without a frame yet is handed to the window manager; one already managed is
    // just brought back with its new picture.
    if (!WindowManager::marco(foto))
        WindowManager::instancia().mostrarNueva(foto);
    foto->show();
    basFunciones::fnMosaicoVentanas(junto, foto);
}

void frmGraficaDron::cmdGuardarResultado_Click()
{
    if (fPotreroDron)
        fPotreroDron->deleteLater();
    fPotreroDron = new frmPotreroDron(this);
    fPotreroDron->setAttribute(Qt::WA_DeleteOnClose);
    // Connected before exec(), which does not return until the dialog is closed.
    connect(fPotreroDron, &frmPotreroDron::Aceptar, this, &frmGraficaDron::fPotreroDron_Aceptar);
    fPotreroDron->exec();
}

// Stores the values of the last painting, so after a zoom it is the selected area that is saved
// and not the whole photo. The energy is the one that belongs to this window's kind.
void frmGraficaDron::fPotreroDron_Aceptar(const QDate& fecha, qint32 idPotrero)
{
    CHistoricoDron historico;
    const auto& v = m_pintura.valores;
    if (historico.CrearBromatologico(fecha, idPotrero, v.proteina, GraficaDron::ObtenerEnergia(v, m_tipo), v.fdn,
                                     v.fda, 0))
        Dialogos::MsgBox(QStringLiteral("Información almacenada exitosamente."), Dialogos::vbOKOnly);
    else
        Dialogos::MsgBox(QStringLiteral("Hubo errores al guardar la información"),
                         Dialogos::vbOKOnly | Dialogos::vbCritical);
}

void frmGraficaDron::cmdEnviar_Click()
{
    // Only the option of this window's kind can be chosen.
    auto* selector = new frmAnalisisNutricionalSelector(this);
    // The option's number in the selector: 0 for goat milk, 1 for any other kind.
    const int propia = m_tipo == GraficaDron::kLecheCabras ? 0 : 1;
    for (int i = 0; i < int(SelectorAnalisis::De(SelectorAnalisis::Nutricional).opciones.size()); ++i)
        selector->HabilitarOpcion(i, i == propia);
    // The selector starts on option 0, so a window of the other kind has to move it; this also
    // loads the matching list.
    selector->ElegirOpcion(propia);
    connect(selector, &frmAnalisisSelector::Aceptar, this, &frmGraficaDron::fAnalisisNutricionalSelector_Aceptar);
    fAnalisisNutricionalSelector = selector;
    // Shown without blocking: the answer comes later through the signal connected above.
    selector->show();
}

// indice takes the place that m_tipo has when saving, so the selector's options and the analysis
// kinds must keep the same numbering for the energy to come out in the right unit.
void frmGraficaDron::fAnalisisNutricionalSelector_Aceptar(int indice)
{
    // The values of the last painting, the energy in the chosen page's unit.
    const auto& v = m_pintura.valores;
    if (!EntregaPradera::Entregar(indice, {v.proteina, GraficaDron::ObtenerEnergia(v, indice), v.fdn, v.fda}))
        Dialogos::MsgBox(kNoDisponible, Dialogos::vbOKOnly | Dialogos::vbInformation);
}

// ---- the photo window -----------------------------------------------------------

frmImagenDron::frmImagenDron(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmImagenDron"));
    setWindowTitle(QStringLiteral("Imagen original"));
    m_imagen = new QLabel(this);
    m_imagen->setObjectName(QStringLiteral("imgOriginal"));
    m_cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    m_cerrar->setObjectName(QStringLiteral("cmdCerrar"));
    // The window manager gets the first chance to unload the window; when it answers false the
    // window closes itself.
    connect(m_cerrar, &QPushButton::clicked, this, [this] {
        if (!WindowManager::instancia().descargar(this))
            close();
    });
    resize(600, 500);
}

// Hands out one photo window for the whole program. It deletes itself on closing, which sets the
// QPointer to null, and the next call then creates a new one.
frmImagenDron* frmImagenDron::Compartida()
{
    static QPointer<frmImagenDron> una;
    if (!una) {
        una = new frmImagenDron(nullptr);
        una->setAttribute(Qt::WA_DeleteOnClose);
    }
    return una;
}

// Replaces the picture only after the file has loaded; on failure the former one stays and the
// caller gets false.
bool frmImagenDron::MostrarImagen(const QString& ruta)
{
    QImage imagen(ruta);
    // A picture that does not load ends the command without a word.
    if (imagen.isNull())
        return false;
    m_original = imagen;
    Estirar();
    return true;
}

// The picture fills its box whatever its proportions.
void frmImagenDron::Estirar()
{
    // Scaled each time from the untouched original, so repeated resizing does not degrade the
    // picture. An empty label or a missing picture is left alone.
    if (!m_original.isNull() && !m_imagen->size().isEmpty())
        m_imagen->setPixmap(QPixmap::fromImage(m_original.scaled(m_imagen->size(), Qt::IgnoreAspectRatio)));
}

void frmImagenDron::resizeEvent(QResizeEvent*)
{
    // In twips of the inner area: the picture to 200 short of its width and
    // 700 of its height, "Cerrar" 1650 from the right and 500 from the bottom.
    const auto tw = [](int t) { return Twips::toPixels(t); };
    m_imagen->setGeometry(tw(100), tw(100), std::max(0, width() - tw(200)), std::max(0, height() - tw(700)));
    m_cerrar->setGeometry(width() - tw(1650), height() - tw(500), tw(1455), tw(375));
    // Comes after the label has its new geometry, because the scaling reads the label's size.
    Estirar();
}
