/*
 * Shows one animal's valuation history as a grid, two value labels and a chart.
 * AbrirHistorialValor keeps a single window, sets its animal and tab, and calls Construir, which
 * fills the three parts in turn. Construir also runs when the window is activated and when the tab
 * is clicked, while a click on a heading refills the grid alone. The parts share lIDAnimal and
 * otherwise read the farm database separately, each with its own error handling, so one can fail
 * while the others are still filled.
 */
#include "economy/frmDatosGrafico.h"

#include "core/grid/Twips.h"
#include "core/grid/basFuncionesGrillaFinca.h"

#include "economy/HistorialValor.h"
#include "records/CAnimal.h"

#include "core/AtraparErrores.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SqlFunctions.h"
#include "core/ui/ChartControl.h"

#include <QEvent>
#include <QHash>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kModulo = u"frmDatosGrafico"_s;
// Positions in the SELECT of AlistarRejillaValorizacion, which are also the grid's columns; a
// column moved there has to move here and in kTitulos.
constexpr int kColCategoria = 2;
constexpr int kColAnio = 3;
constexpr int kColMes = 4;
}  // namespace

namespace {
// The order matches the SELECT column by column. The texts are more than labels: a clicked
// heading's text is what HistorialValor::OrdenPorTitulo receives to choose the order.
const char* const kTitulos[] = {"ID Animal", "Edad", "Categoría", "Año", "Mes", "Valor", "Valor Actualizado", "Proceso"};
}

frmDatosGrafico::frmDatosGrafico(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(u"frmDatosGrafico"_s);
    setWindowTitle(u"Entrada de datos"_s);
    Label1 = new QLabel(u"Valor Entrada:"_s, this);
    lblValorEntrada = new QLabel(this);
    lblEtiquetaValorSalida = new QLabel(u"Valor Salida:"_s, this);
    lblValorSalida = new QLabel(this);
    tabDatos = new QTabBar(this);
    grdDatos = new QTableWidget(this);
    grdDatos->setObjectName(u"grdDatos"_s);
    grdDatos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDatos->setColumnCount(8);
    QStringList titulos;
    for (const char* t : kTitulos)
        titulos << QString::fromUtf8(t);
    grdDatos->setHorizontalHeaderLabels(titulos);
    grdDatos->verticalHeader()->hide();
    basFunciones::ModificarDisenoGrid(*grdDatos);
    chartGeneral = new ChartControl(this);
    cmdCancel = new QPushButton(u"&Cerrar"_s, this);

    grdDatos->horizontalHeader()->setDefaultSectionSize(Twips::toPixels(1500));

    // The designed places, in twips; a resize moves them by its own rules.
    Twips::place(Label1, 120, 120, 1095, 255);
    Twips::place(lblValorEntrada, 1200, 120, 1095, 255);
    Twips::place(lblEtiquetaValorSalida, 2880, 120, 1095, 255);
    Twips::place(lblValorSalida, 3840, 120, 1095, 255);
    Twips::place(tabDatos, 0, 480, 6135, 3375);
    Twips::place(grdDatos, 120, 840, 4455, 2775);
    Twips::place(chartGeneral, 6240, 0, 5760, 4485);
    Twips::place(cmdCancel, 2400, 3960, 975, 375);
    // The grid lies within the tab strip's rectangle and both are children of this window, so it
    // has to be on top to be seen and clicked.
    grdDatos->raise();
    resize(Twips::toPixels(12060), Twips::toPixels(4545));

    // tabBarClicked also fires for the tab that is already current, so clicking the one tab builds
    // the window again; a change signal would stay silent.
    connect(tabDatos, &QTabBar::tabBarClicked, this, [this](int) { Construir(); });
    connect(grdDatos->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        AlistarRejillaValorizacion(lIDAnimal, QString::fromUtf8(kTitulos[col]));
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
}

void frmDatosGrafico::PonerTab(const QString& clave, const QString& titulo)
{
    // Old tabs go first, so calling this on a window that is already open replaces its tab instead
    // of adding another.
    while (tabDatos->count() > 0)
        tabDatos->removeTab(0);
    tabDatos->addTab(titulo);
    // Construir compares this key, not the visible title, to decide whether there is something to
    // build.
    tabDatos->setTabData(0, clave);
}

bool frmDatosGrafico::event(QEvent* e)
{
    // The base class handles the event first, so the rebuild starts from a window whose activation
    // has been processed.
    const bool r = QWidget::event(e);
    // Each activation reads the animal again, in year and month order.
    if (e->type() == QEvent::WindowActivate)
        Construir();
    return r;
}

void frmDatosGrafico::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int w = Twips::fromPixels(width());
    const int h = Twips::fromPixels(height());
    if (isMinimized() || h <= 735)
        return;
    // Sizes are worked out in twips and turned into pixels when applied. At 12060 x 4545 the strip
    // gets 6060 x 3545, the grid 5820 x 3065, the chart starts at 6300 and the button goes to
    // 10965, 4050. The chart keeps its width.
    const int anchoTab = w - 6000, altoTab = h - 1000;
    tabDatos->resize(Twips::toPixels(anchoTab), Twips::toPixels(altoTab));
    chartGeneral->setGeometry(Twips::toPixels(anchoTab + 240), chartGeneral->y(), chartGeneral->width(),
                              Twips::toPixels(altoTab + 350));
    grdDatos->resize(Twips::toPixels(anchoTab - 240), Twips::toPixels(altoTab - 480));
    cmdCancel->move(Twips::toPixels(w - 1095), Twips::toPixels(h - 495));
}

void frmDatosGrafico::Construir()
{
    // Each build puts the tab strip and the grid at their running tops.
    tabDatos->move(tabDatos->x(), Twips::toPixels(370));
    grdDatos->move(grdDatos->x(), Twips::toPixels(730));
    // Emptied before the tab is checked, so a window without a tab, or with another key, shows no
    // rows.
    grdDatos->setRowCount(0);
    if (tabDatos->count() == 0)
        return;
    tabDatos->setCurrentIndex(0);
    if (tabDatos->tabData(0).toString() != u"Valorizacion"_s)
        return;
    // The empty title asks for the default order, so an order chosen by a heading lasts only until
    // the next build.
    AlistarRejillaValorizacion(lIDAnimal, {});
    MostrarValoresAnimal();
    GraficaGeneral();
}

void frmDatosGrafico::AlistarRejillaValorizacion(qint64 idAnimal, const QString& titulo)
{
    // Done before the connection is tested: without a farm connection the grid ends up empty and
    // does not keep the rows of an earlier animal.
    grdDatos->setRowCount(0);
    auto c = FarmHandles::farmConnection();
    if (!c)
        return;
    const ResultadoPaso filas = AtraparErrores(u"AlistarRejillaValorizacion"_s, kModulo, [&] {
        // Clearing inside the body as well means that running it more than once cannot double the
        // rows.
        grdDatos->setRowCount(0);
        // The heading chooses one of the fixed orders.
        db::Statement st = c->prepare(
            u"SELECT a.Nombre, v.Edad, v.IDCategoria, v.Anio, v.Mes, v.ValorAnterior, v.Valor, v.Proceso "
            "FROM AnimalValorizacion v LEFT JOIN Animales a ON a.IDAnimal = v.IDAnimal "
            "WHERE v.IDAnimal = ? ORDER BY "_s
            + HistorialValor::OrdenPorTitulo(titulo));
        // Just the id is bound. An ORDER BY list cannot be passed as a parameter value, so it was
        // joined to the text above.
        st.bindAll({idAnimal});
        while (st.next()) {
            const int r = grdDatos->rowCount();
            grdDatos->insertRow(r);
            for (int i = 0; i < 8; ++i) {
                QString texto = st.value(i).toString();
                // A value never stored has no text to show, not a zero amount.
                if ((i == 5 || i == 6) && !st.value(i).isNull())
                    texto = db::formatNumber(st.value(i).toDouble(), u"Currency");
                auto* celda = new QTableWidgetItem(texto);
                // The cell shows the stored number for now; the raw id is kept beside it so the
                // loop at the end can look up the name without parsing text.
                if (i == kColCategoria)
                    celda->setData(Qt::UserRole, st.value(i));
                // Year and month keep the grid's general alignment of a
                // number; the age is set left, the values are text.
                if (i == kColAnio || i == kColMes)
                    celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grdDatos->setItem(r, i, celda);
            }
        }
    });
    if (!filas.siguio())
        return;
    // The category names are the column's value list, read by the grid's
    // list filler: a list that cannot be read leaves the rows showing the
    // stored numbers.
    QHash<qint64, QString> nombres;
    const bool leidas = AtraparErrores(u"CargarComboColumnaGrilla"_s, u"basFunciones"_s, [&] {
        nombres.clear();
        db::Statement st = c->prepare(u"SELECT IDCategoria, Nombre FROM Categorias ORDER BY Nombre"_s);
        while (st.next())
            nombres.insert(st.value(0).toLongLong(), st.value(1).toString());
    });
    if (!leidas)
        return;
    for (int r = 0; r < grdDatos->rowCount(); ++r)
        if (QTableWidgetItem* celda = grdDatos->item(r, kColCategoria)) {
            // A row with a null category, or with an id that Categorias does not hold, keeps the
            // text it already has.
            const QVariant id = celda->data(Qt::UserRole);
            if (!id.isNull() && nombres.contains(id.toLongLong()))
                celda->setText(nombres.value(id.toLongLong()));
        }
}

void frmDatosGrafico::MostrarValoresAnimal()
{
    auto c = FarmHandles::farmConnection();
    if (!c)
        return;
    AtraparErrores(u"MostrarValoresAnimal"_s, kModulo, [&] {
        // The animal's own look-up reports a failed read; an animal it could
        // not give leaves the labels as they were.
        CAnimal buscador;
        const std::shared_ptr<CAnimal> animal = buscador.BuscarAnimal(long(lIDAnimal), false);
        if (!animal)
            return;
        // Zero and negative amounts give an empty text. Others show up to 15 significant digits
        // without padding, so 1250000.5 reads "1250000.5".
        auto texto = [](double x) { return x > 0 ? QString::number(x, 'g', 15) : QString(); };
        lblValorEntrada->setText(texto(animal->ValorIngreso()));
        const bool presente = animal->Presente();
        // An animal still present has no exit to show, so caption and amount are hidden together;
        // both return when the window is reused for an animal that has left.
        lblEtiquetaValorSalida->setVisible(!presente);
        lblValorSalida->setVisible(!presente);
        if (!presente)
            lblValorSalida->setText(texto(animal->ValorSalida()));
    });
}

bool frmDatosGrafico::GraficaGeneral()
{
    auto c = FarmHandles::farmConnection();
    if (!c)
        return false;
    QList<HistorialValor::Punto> puntos;
    // Every age is measured from the birth date: without one the chart is
    // not drawn, whatever the handler answers.
    const bool leidos = AtraparErrores(u"GraficaGeneral"_s, kModulo, [&] {
        const QDate nacimiento = HistorialValor::ValoresAnimal(*c, lIDAnimal).nacimiento;
        // Thrown inside the body so that AtraparErrores deals with it like a failed read, and
        // leidos comes back false.
        if (!nacimiento.isValid())
            throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s);
        puntos = HistorialValor::Puntos(nacimiento, HistorialValor::Cierres(*c, lIDAnimal));
    });
    if (!leidos)
        return false;
    // With no points the previous line is removed and the chart repainted; otherwise it would
    // still show the last animal drawn.
    if (puntos.isEmpty()) {
        chartGeneral->Content().quitarSeries();
        chartGeneral->Actualizar();
        return false;
    }
    ContenidoGrafico& g = chartGeneral->Content();
    // The content outlives each build, so without this every activation would add one more line.
    g.quitarSeries();
    g.leyendaVisible = false;
    SerieGrafico& s = g.agregarSerie(QString(), EstiloSerie::Linea);
    s.etiquetasValor = false;
    for (const auto& p : puntos)
        s.agregarPunto(p.edad, p.valor);
    g.ejeY.titulo = u"Valorización animal"_s;
    g.ejeY.decimales = 0;
    g.ejeX.titulo = u"Fecha"_s;
    g.ejeX.anguloEtiquetas = 270;
    chartGeneral->Actualizar();
    return true;
}

namespace ComandosEconomia {

frmDatosGrafico* AbrirHistorialValor(qint64 idAnimal)
{
    // QPointer turns null by itself when WA_DeleteOnClose destroys the window, so the next call
    // creates a new one instead of using a dead pointer.
    static QPointer<frmDatosGrafico> ventana;
    if (!ventana) {
        ventana = new frmDatosGrafico;
        ventana->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Animal and tab are set before the window is shown, because showing it can activate it and so
    // run Construir at once.
    ventana->lIDAnimal = idAnimal;
    ventana->PonerTab(u"Valorizacion"_s, u"Valorización"_s);
    ventana->show();
    ventana->raise();
    ventana->activateWindow();
    // A window that was already active gets no new activation event, so the change of animal needs
    // this direct call.
    ventana->Construir();
    return ventana;
}

}  // namespace ComandosEconomia
