#include "settings/frmParametros.h"

#include "animals/AdministradorIdentificaciones.h"
#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/CParamAnalisisAutomatico.h"
#include "core/DialogService.h"
#include "core/PuertosSerie.h"
#include "core/Reloj.h"
#include "core/VariablesGlobales.h"
#include "core/basFuncionesDatos.h"
#include "core/grid/basFuncionesGrilla.h"
#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/grid/DataGridColumns.h"
#include "core/grid/GridEvents.h"
#include "core/grid/GridValueItems.h"
#include "core/grid/DataGridColumn.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/ChartControl.h"
#include "core/ui/ImagenesArbol.h"
#include "settings/ArbolEconomia.h"
#include "settings/CategoriasActividad.h"
#include "settings/MenuEconomia.h"
#include "settings/ParametrosEstocasticos.h"
#include "settings/ParametrosPaginas.h"
#include "settings/ParametrosPreventiva.h"
#include "settings/ParametrosRegistro.h"
#include "settings/ParametrosTitulos.h"
#include "settings/ParametrosValorizacion.h"
#include "settings/TiposIdentificacion.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPortInfo>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

QPointer<frmParametros> frmParametros::s_abierta;

namespace {

const QString kModulo = QStringLiteral("frmParametros");
const QString kNoDisponible = QStringLiteral("Esta función aún no está disponible en esta versión.");
constexpr int kRolClave = MenuEconomia::kRolClave;
const QColor kGris(0xAB, 0xAB, 0xAB);  // the application workspace colour

// The grids write their rows through the owner their recordset was opened with.
inline void vincular(DataGrid* g, const std::shared_ptr<adodb::Recordset>& rs)
{
    g->setDataSource(rs, rs ? rs->rows().owner() : nullptr);
}

struct Pestana {
    const char* caption;
    const char* clave;
    const char* tip;
};

const Pestana kPestanas[] = {
    {"Categorías", "Categorias", nullptr},
    {"Valorización", "Valoriza", "Valorización del inventario"},
    {"Suplementación", "Suplementacion", nullptr},
    {"Preventiva", "Preventiva", "Medicina preventiva"},
    {"Otros Indices", "Indice", nullptr},
    {"PUC", "PUC", nullptr},
    {"Contabilidad", "Contabilidad", nullptr},
    {"Inventario", "Inventario", nullptr},
    {"Productividad", "Productividad", nullptr},
    {"Identificaciones", "Identificaciones", nullptr},
    {"Títulos", "Titulos", nullptr},
    {"Puertos", "Puertos", nullptr},
    {"Otros parámetros", "Otros", nullptr},
    {"Ecosistema", "Ecosistema", nullptr},
    {"Inteligencia Artificial", "SistemaAnalisisAutomatico", nullptr},
    {"Búsqueda de Patrones", "SistemaEstocastico", nullptr},
    {"Dashboard", "DashBoard", nullptr},
};

inline int px(int twips)
{
    return twips / 15;
}

inline QLabel* rotulo(const QString& texto, QWidget* padre = nullptr)
{
    auto* l = new QLabel(texto, padre);
    return l;
}

}  // namespace

// ---- Opening, frame, tabs -------------------------------------------------------------

frmParametros::frmParametros(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmParametros"));
    setWindowTitle(QStringLiteral("Parámetros generales"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabParam"));
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_paginas = new QStackedWidget(this);
    for (const Pestana& p : kPestanas) {
        const int i = m_tabs->addTab(QString::fromUtf8(p.caption));
        m_tabs->setTabData(i, QString::fromLatin1(p.clave));
        if (p.tip)
            m_tabs->setTabToolTip(i, QString::fromUtf8(p.tip));
    }
    const QList<QWidget*> paginas{
        construirCategorias(),
        construirValorizacion(),
        construirSuplementacion(),
        construirPreventiva(),
        construirIndices(),
        construirPuc(),
        construirContabilidad(),
        construirInventario(),
        construirProductividad(),
        construirIdentificaciones(),
        construirTitulos(),
        construirPuertos(),
        construirOtros(),
        construirEcosistema(),
        construirAnalisisAutomatico(),
        construirEstocastico(),
        construirPendiente(QStringLiteral("Indicadores del tablero."), QStringLiteral("Aplicar")),
    };
    for (int i = 0; i < paginas.size(); ++i) {
        paginas[i]->setObjectName(QStringLiteral("picparam%1").arg(i + 1));
        m_paginas->addWidget(paginas[i]);
    }
    m_cmdOK = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setAutoDefault(false);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(m_cmdOK);
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_tabs);
    v->addWidget(m_paginas, 1);
    v->addLayout(abajo);
    resize(760, 560);

    // The load sequence: the first page, then what the window holds for its life.
    m_claveActual = QStringLiteral("Categorias");
    for (DataGrid* g : {m_grdPreventiva[0], m_grdPreventiva[1], m_grdPreventiva[2], m_grdPrefijos, m_grdRazas, m_grdValoriza, m_grdAnnos})
        basFunciones::ModificarDisenoGrid(*g, ModoPantalla::EsTableta());
    m_dtpValorizacion->setDate(Reloj::Hoy());
    m_dtpFechaSincronizacion->setDate(Reloj::Hoy());
    AtraparErrores(QStringLiteral("Form_Load"), kModulo, [&] {
        abrirTablasValor();
        const bool porKilo = ParametrosValorizacion::PorKilo();
        (porKilo ? m_optKilo : m_optEdad)->setChecked(true);
        CargarCategorias();
        CargarTiposIdentificacion();
        CargarParametrosAnalisisAutomatico();
    });
    connect(m_tabs, &QTabBar::currentChanged, this, &frmParametros::tabParam_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmParametros::cmdOK_Click);

    // While the window is open, a new animal is named with the choices not yet applied.
    QPointer<frmParametros> yo(this);
    AdministradorIdentificaciones::setProveedorEleccion([yo] {
        AdministradorIdentificaciones::Eleccion e;
        if (yo) {
            e.principal = yo->m_cboTipo->currentData();
            e.alterna = yo->m_cboAlterna->currentData();
        }
        return e;
    });
}

frmParametros::~frmParametros()
{
    AdministradorIdentificaciones::setProveedorEleccion(nullptr);
}

frmParametros* frmParametros::abierta()
{
    return s_abierta.data();
}

frmParametros* frmParametros::mnuHeParam_Click(QWidget* principal)
{
    if (s_abierta && s_abierta->isVisible()) {
        s_abierta->raise();
        s_abierta->activateWindow();
        return s_abierta;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* f = new frmParametros(principal);
    QApplication::restoreOverrideCursor();
    s_abierta = f;
    f->setWindowModality(Qt::ApplicationModal);
    f->show();
    f->raise();
    f->activateWindow();
    return f;
}

QString frmParametros::claveSeleccionada() const
{
    return m_tabs->tabData(m_tabs->currentIndex()).toString();
}

void frmParametros::seleccionar(const QString& clave)
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->tabData(i).toString() == clave)
            m_tabs->setCurrentIndex(i);
}

QWidget* frmParametros::pagina(const QString& clave) const
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->tabData(i).toString() == clave)
            return m_paginas->widget(i);
    return nullptr;
}

QLineEdit* frmParametros::caja(QWidget* padre, const QString& nombre, AlSalir alSalir)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nombre);
    if (alSalir) {
        m_alSalir.insert(e, std::move(alSalir));
        e->installEventFilter(this);
    }
    return e;
}

bool frmParametros::eventFilter(QObject* obj, QEvent* event)
{
    // Category drags between the two trees of "Inventario": the tab moves
    // the nodes itself, after the row is saved.
    if (m_tvwActividades && (obj == m_tvwActividades->viewport() || obj == m_tvwCategorias->viewport())) {
        auto* arbol = obj == m_tvwActividades->viewport() ? m_tvwActividades : m_tvwCategorias;
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* e = static_cast<QDropEvent*>(event);
            const bool nuestro = e->source() == m_tvwActividades || e->source() == m_tvwCategorias;
            if (nuestro) {
                e->setDropAction(Qt::MoveAction);
                e->accept();
            } else {
                e->ignore();
            }
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* e = static_cast<QDropEvent*>(event);
            auto* origen = qobject_cast<QTreeWidget*>(e->source());
            if (origen == m_tvwActividades || origen == m_tvwCategorias)
                soltarCategoria(origen, origen->currentItem(), arbol, arbol->itemAt(e->position().toPoint()));
            e->setDropAction(Qt::IgnoreAction);
            e->accept();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && m_alSalir.contains(obj) && !m_validando && !m_cerrando) {
        const auto razon = static_cast<QFocusEvent*>(event)->reason();
        // A box shown over the window, or another program, is no leave.
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
            m_validando = true;
            const bool ok = m_alSalir.value(obj)();
            m_validando = false;
            if (!ok) {
                auto* w = static_cast<QWidget*>(obj);
                QTimer::singleShot(0, w, [w] { w->setFocus(Qt::OtherFocusReason); });
            }
        }
    }
    return QDialog::eventFilter(obj, event);
}

// The leave check of the focused box, run before anything that takes the
// focus from it without a focus change (a tab click, "Aceptar").
bool frmParametros::validarFoco()
{
    QWidget* w = QApplication::focusWidget();
    if (!w || !m_alSalir.contains(w) || m_validando)
        return true;
    m_validando = true;
    const bool ok = m_alSalir.value(w)();
    m_validando = false;
    if (!ok)
        w->setFocus(Qt::OtherFocusReason);
    return ok;
}

void frmParametros::tabParam_Click(int indice)
{
    const QString nueva = m_tabs->tabData(indice).toString();
    if (nueva == m_claveActual)
        return;
    if (!validarFoco()) {
        // The box keeps the focus, so the page stays.
        QSignalBlocker b(m_tabs);
        seleccionar(m_claveActual);
        return;
    }
    guardarAlSalirDe(m_claveActual);
    m_claveActual = nueva;
    m_paginas->setCurrentIndex(indice);
    AtraparErrores(QStringLiteral("tabParam_Click"), kModulo, [&] {
        if (nueva == QLatin1String("Valoriza")) {
            AlistaValorizacion(hembraSeleccionada());
        } else if (nueva == QLatin1String("Suplementacion")) {
            CargarSuplementacion();
        } else if (nueva == QLatin1String("Preventiva")) {
            AlistarPreventiva();
        } else if (nueva == QLatin1String("Indice")) {
            CargarIndices();
        } else if (nueva == QLatin1String("PUC")) {
            ArmaArbol();
        } else if (nueva == QLatin1String("Inventario")) {
            ArbolesInventario();
        } else if (nueva == QLatin1String("Productividad")) {
            CargarProductividad();
        } else if (nueva == QLatin1String("Titulos")) {
            CargarTitulos();
        } else if (nueva == QLatin1String("Puertos")) {
            CargarParametrosDispositivos();
        } else if (nueva == QLatin1String("Otros")) {
            CargarOtros();
        } else if (nueva == QLatin1String("SistemaEstocastico")) {
            AlistarEstocastico();
        } else if (nueva == QLatin1String("Contabilidad")) {
            AlistarKardex();
        }
    });
}

void frmParametros::guardarAlSalirDe(const QString& clave)
{
    if (clave == QLatin1String("Suplementacion"))
        GrabarSuplementacion();
    else if (clave == QLatin1String("Productividad"))
        GrabarProductividad();
}

void frmParametros::cmdOK_Click()
{
    if (!validarFoco())
        return;
    const QString clave = claveSeleccionada();
    bool ok = true;
    if (clave == QLatin1String("Suplementacion"))
        ok = GrabarSuplementacion();
    else if (clave == QLatin1String("Productividad"))
        ok = GrabarProductividad();
    else if (clave == QLatin1String("Otros"))
        ok = GrabarOtros();
    // A save that failed keeps the window open on its page.
    if (ok)
        cerrar();
}

void frmParametros::cerrar()
{
    if (Form_Unload()) {
        m_cerrando = true;
        m_descargada = true;
        QDialog::done(QDialog::Accepted);
    }
}

void frmParametros::reject()
{
    cerrar();
}

void frmParametros::closeEvent(QCloseEvent* event)
{
    if (m_descargada || Form_Unload()) {
        m_cerrando = true;
        m_descargada = true;
        event->accept();
        return;
    }
    event->ignore();
}

// What closing stores: on "Valorización" only, the salvage values and a
// pending table row, which can refuse the close.
bool frmParametros::Form_Unload()
{
    bool ok = true;
    AtraparErrores(QStringLiteral("Form_Unload"), kModulo, [&] {
        if (claveSeleccionada() != QLatin1String("Valoriza"))
            return;
        ParametrosValorizacion::GuardarSalvamento(m_txtEdadSalvamento->text(), m_txtValorSalvamento->text());
        if (m_grdValoriza->DataChanged() && !m_grdValoriza->Update())
            ok = false;
    });
    return ok;
}

QWidget* frmParametros::construirPendiente(const QString& texto, const QString& boton)
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->addWidget(new QLabel(texto));
    if (!boton.isEmpty()) {
        auto* b = new QPushButton(boton);
        connect(b, &QPushButton::clicked, this, [] { Dialogos::MsgBox(kNoDisponible, Dialogos::vbOKOnly | Dialogos::vbInformation); });
        v->addWidget(b, 0, Qt::AlignLeft);
    }
    v->addStretch();
    return w;
}

// ---- Categorías -----------------------------------------------------------------------------

QWidget* frmParametros::construirCategorias()
{
    static const char* const kEtiquetas[] = {"Hembra Lactante", "Macho Lactante", "Hembra Crecimiento I", "Macho Crecimiento I",
                                             "Hembra Crecimiento II", "Macho Crecimiento II", "Hembra apta", "Macho Ceba",
                                             "Hembra adulta", "Reproductor"};
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->addWidget(rotulo(QStringLiteral("Nombre")), 0, 1);
    g->addWidget(rotulo(QStringLiteral("Edad Límite")), 0, 2);
    for (int id = 1; id <= 10; ++id) {
        const bool hembra = id % 2 == 1;
        const int n = (id + 1) / 2;
        g->addWidget(rotulo(QString::fromUtf8(kEtiquetas[id - 1])), id, 0);
        QLineEdit* nombre = caja(w, QStringLiteral("txt%1%2").arg(QChar(hembra ? u'H' : u'M')).arg(n),
                                 [this, id] { return ParametrosCategorias::GuardarNombre(id, m_nombres[id - 1]->text()); });
        m_nombres[id - 1] = nombre;
        g->addWidget(nombre, id, 1);
        if (id <= 6) {
            QLineEdit* edad = caja(w, QStringLiteral("txtEdad%1%2").arg(QChar(hembra ? u'H' : u'M')).arg(n),
                                   [this, id] { return ParametrosCategorias::GuardarEdad(id, m_edades[id - 1]->text()); });
            m_edades[id - 1] = edad;
            g->addWidget(edad, id, 2);
        }
    }
    g->setRowStretch(11, 1);
    return w;
}

void frmParametros::CargarCategorias()
{
    for (const auto& f : ParametrosCategorias::Cargar()) {
        m_nombres[f.id - 1]->setText(f.nombre);
        if (f.id <= 6)
            m_edades[f.id - 1]->setText(f.maxima);
    }
}

// ---- Valorización -------------------------------------------------------------------------------

QWidget* frmParametros::construirValorizacion()
{
    auto* w = new QWidget;
    auto* metodo = new QGroupBox(QStringLiteral("Método de valorización"), w);
    metodo->setObjectName(QStringLiteral("Frame7"));
    m_optEdad = new QRadioButton(QStringLiteral("Por edad"), metodo);
    m_optEdad->setObjectName(QStringLiteral("OptEdad"));
    m_optKilo = new QRadioButton(QStringLiteral("Por Kg."), metodo);
    m_optKilo->setObjectName(QStringLiteral("OptKilo"));
    auto* hm = new QHBoxLayout(metodo);
    hm->addWidget(m_optEdad);
    hm->addWidget(m_optKilo);
    // Only the farmer's choice stores the method; the load selects without storing.
    connect(m_optEdad, &QRadioButton::clicked, this, [this] { metodoElegido(false); });
    connect(m_optKilo, &QRadioButton::clicked, this, [this] { metodoElegido(true); });

    m_tabSexo = new QTabBar(w);
    m_tabSexo->setObjectName(QStringLiteral("tabSexo"));
    m_tabSexo->addTab(QStringLiteral("Macho"));
    m_tabSexo->setTabData(0, QStringLiteral("Macho"));
    m_tabSexo->addTab(QStringLiteral("Hembra"));
    m_tabSexo->setTabData(1, QStringLiteral("Hembra"));
    connect(m_tabSexo, &QTabBar::currentChanged, this, [this] {
        AtraparErrores(QStringLiteral("tabSexo_Click"), kModulo, [&] { AlistaValorizacion(hembraSeleccionada()); });
    });

    m_dtpValorizacion = new CajaFecha(w);
    m_dtpValorizacion->setObjectName(QStringLiteral("dtpValorizacion"));
    m_dtpValorizacion->setCalendarPopup(true);
    m_dtpValorizacion->installEventFilter(this);
    connect(m_dtpValorizacion, &CajaFecha::editingFinished, this, [this] {
        AtraparErrores(QStringLiteral("dtpValorizacion_LostFocus"), kModulo, [&] {
            if (!ParametrosValorizacion::ValidarFecha(m_dtpValorizacion->date())) {
                QSignalBlocker b(m_dtpValorizacion);
                m_dtpValorizacion->setDate(Reloj::Hoy());
    m_dtpFechaSincronizacion->setDate(Reloj::Hoy());
                return;
            }
            abrirTablasValor();
            AlistaValorizacion(hembraSeleccionada());
        });
    });

    m_grdValoriza = new DataGrid(w);
    m_grdValoriza->setObjectName(QStringLiteral("grdValoriza"));
    connect(m_grdValoriza, &DataGrid::BeforeUpdate, this, &frmParametros::grdValoriza_BeforeUpdate);

    m_txtEdadSalvamento = caja(w, QStringLiteral("txtEdadSalvamento"));
    m_txtValorSalvamento = caja(w, QStringLiteral("txtValorSalvamento"));
    auto* cmdSubirExcel = new QPushButton(QStringLiteral("Subir datos excel"), w);
    cmdSubirExcel->setObjectName(QStringLiteral("cmdSubirExcel"));
    connect(cmdSubirExcel, &QPushButton::clicked, this,
            [] { Dialogos::MsgBox(kNoDisponible, Dialogos::vbOKOnly | Dialogos::vbInformation); });
    m_chart = new ChartControl(w);
    m_chart->setObjectName(QStringLiteral("ChartValor"));
    m_chart->setMinimumSize(300, 220);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(metodo);
    auto* fecha = new QHBoxLayout;
    fecha->addWidget(rotulo(QStringLiteral("Fecha final:")));
    fecha->addWidget(m_dtpValorizacion);
    fecha->addStretch();
    izquierda->addLayout(fecha);
    izquierda->addWidget(m_tabSexo);
    izquierda->addWidget(m_grdValoriza, 1);
    auto* salv = new QFormLayout;
    salv->addRow(QStringLiteral("Edad salvamento (Meses):"), m_txtEdadSalvamento);
    salv->addRow(QStringLiteral("Valor salvamento:"), m_txtValorSalvamento);
    izquierda->addLayout(salv);
    izquierda->addWidget(cmdSubirExcel, 0, Qt::AlignLeft);
    auto* h = new QHBoxLayout(w);
    h->addLayout(izquierda, 1);
    h->addWidget(m_chart, 1);
    return w;
}

bool frmParametros::hembraSeleccionada() const
{
    return m_tabSexo->tabData(m_tabSexo->currentIndex()).toString() == QLatin1String("Hembra");
}

// The four working sets: male per kg, female per kg, male by age, female by age.
void frmParametros::abrirTablasValor()
{
    const QDate d = m_dtpValorizacion->date();
    m_tablas[0] = ParametrosValorizacion::AbrirTabla(false, true, d);
    m_tablas[1] = ParametrosValorizacion::AbrirTabla(true, true, d);
    m_tablas[2] = ParametrosValorizacion::AbrirTabla(false, false, d);
    m_tablas[3] = ParametrosValorizacion::AbrirTabla(true, false, d);
}

void frmParametros::AlistaValorizacion(bool hembra)
{
    m_txtEdadSalvamento->setText(ParametrosValorizacion::EdadSalvamento());
    m_txtValorSalvamento->setText(ParametrosValorizacion::ValorSalvamento());
    const int i = (m_optKilo->isChecked() ? 0 : 2) + (hembra ? 1 : 0);
    vincular(m_grdValoriza, m_tablas[i]);
    AlistaRejillaValor();
    GraficaValor();
}

void frmParametros::AlistaRejillaValor()
{
    struct Col {
        const char* caption;
        const char* formato;
        bool visible;
        int ancho;
    };
    static const Col kCols[] = {{"Fecha", "dd-MMM-yyyy", true, 1500}, {"Edad (Meses)", "", true, 1300},
                                {"Valor", "Currency", true, 1500},    {"Sexo", "", false, 1000},
                                {"Por Kilo", "", false, 1000},        {"Modificado", "dd-MMM-yyyy", false, 1000},
                                {"Guid", "", false, 1000}};
    DataGridColumns& cols = m_grdValoriza->Columns();
    for (int i = 0; i < cols.Count() && i < 7; ++i) {
        cols[i].setCaption(QString::fromUtf8(kCols[i].caption));
        cols[i].setNumberFormat(QString::fromLatin1(kCols[i].formato));
        cols[i].setVisible(kCols[i].visible);
        cols[i].setWidth(kCols[i].ancho);
    }
}

// The chart of the table shown: value against age; a per-kilogram table is
// charted against age too ("Valor por Kg.").
void frmParametros::GraficaValor()
{
    ContenidoGrafico& c = m_chart->Content();
    c.quitarSeries();
    c.leyendaVisible = false;
    auto rs = m_grdValoriza->DataSource();
    const auto puntos = rs ? ParametrosValorizacion::Serie(*rs, QStringLiteral("Edad")) : QList<ParametrosValorizacion::Punto>();
    if (!puntos.isEmpty()) {
        SerieGrafico& s = c.agregarSerie(QString(), EstiloSerie::Linea);
        s.etiquetasValor = false;
        for (const auto& p : puntos)
            s.agregarPunto(p.x, p.valor);
        c.ejeY.titulo = m_optKilo->isChecked() ? QStringLiteral("Valor por Kg.") : QStringLiteral("Valor por Edad");
        c.ejeX.titulo = QStringLiteral("Edad");
        c.ejeX.anguloEtiquetas = 270;
        c.ejeY.decimales = 0;
    }
    m_chart->Actualizar();
}

void frmParametros::metodoElegido(bool porKilo)
{
    AtraparErrores(porKilo ? QStringLiteral("OptKilo_Click") : QStringLiteral("OptEdad_Click"), kModulo, [&] {
        ParametrosValorizacion::GuardarMetodo(porKilo);
        const int i = (porKilo ? 0 : 2) + (hembraSeleccionada() ? 1 : 0);
        vincular(m_grdValoriza, m_tablas[i]);
        AlistaRejillaValor();
    });
}

void frmParametros::grdValoriza_BeforeUpdate(CancelArgs& a)
{
    DataGrid* g = m_grdValoriza;
    const int fila = g->Row();
    const int columna = ParametrosValorizacion::ValidarFila(g->cellValue(fila, 0), g->cellValue(fila, 1), g->cellValue(fila, 2));
    // The owner checks the row again and fixes its sex and method; this
    // check puts the cursor on the failing cell first.
    if (columna >= 0) {
        a.Cancel = 1;
        g->setCol(columna);
    }
}

// ---- Suplementación --------------------------------------------------------------------------------

QWidget* frmParametros::construirSuplementacion()
{
    using M = ModeloSuplementacion;
    auto* w = new QWidget;
    auto campo = [&](const QString& nombre, M::Campo c) {
        QLineEdit* e = caja(w, nombre, c.tipo == M::Ratio ? AlSalir() : AlSalir([this, c] {
            // The leave check may empty the box ("0"): show what the page holds afterwards.
            const bool ok = m_sup.salir(c);
            mostrarSuplementacion();
            return ok;
        }));
        m_camposSup.insert(e, c);
        connect(e, &QLineEdit::textEdited, this, [this, c](const QString& t) {
            m_sup.cambiar(c, t);
            mostrarSuplementacion();
        });
        return e;
    };
    auto* dias = new QGroupBox(QStringLiteral("Días postparto"), w);
    auto* gd = new QGridLayout(dias);
    const char* const kTercios[] = {"1er tercio hasta", "2o tercio hasta", "3er tercio hasta"};
    for (int i = 0; i < 3; ++i) {
        gd->addWidget(rotulo(QString::fromUtf8(kTercios[i])), i, 0);
        gd->addWidget(campo(QStringLiteral("txtDiasPosparto%1").arg(i), {M::Limite, i}), i, 1);
        gd->addWidget(rotulo(QStringLiteral("días")), i, 2);
    }
    auto* ratios = new QGroupBox(QStringLiteral("Lts. Leche / Kg.Concentrado"), w);
    auto* gr = new QGridLayout(ratios);
    for (int i = 0; i < 4; ++i) {
        m_rotulos[i] = rotulo(m_sup.rotulo(i));
        m_rotulos[i]->setObjectName(QStringLiteral("Label%1").arg(4 + i));
        gr->addWidget(m_rotulos[i], i, 0);
        gr->addWidget(campo(QStringLiteral("txtLtsKg%1").arg(i), {M::Ratio, i}), i, 1);
        gr->addWidget(rotulo(QStringLiteral("Lts./Kg.")), i, 2);
    }
    auto* alimento = new QGroupBox(QStringLiteral("Alimento por producción"), w);
    auto* ga = new QGridLayout(alimento);
    ga->addWidget(rotulo(QStringLiteral("Hasta (Lts.)")), 0, 0);
    ga->addWidget(rotulo(QStringLiteral("Alimento")), 0, 1);
    auto* sal = new QGroupBox(QStringLiteral("Sal por nivel de producción"), w);
    auto* gs = new QGridLayout(sal);
    gs->addWidget(rotulo(QStringLiteral("Hasta (Lts.)")), 0, 0);
    for (int i = 0; i < 5; ++i) {
        ga->addWidget(campo(QStringLiteral("txtAlimentoLts%1").arg(i), {M::UmbralAlimento, i}), i + 1, 0);
        ga->addWidget(campo(QStringLiteral("txtAlimento%1").arg(i), {M::Alimento, i}), i + 1, 1);
        gs->addWidget(campo(QStringLiteral("txtLtsSal%1").arg(i), {M::UmbralSal, i}), i + 1, 0);
        gs->addWidget(campo(QStringLiteral("txtSal%1").arg(i), {M::Sal, i}), i + 1, 1);
        gs->addWidget(rotulo(QStringLiteral("gr./día")), i + 1, 2);
    }
    auto* g = new QGridLayout(w);
    g->addWidget(dias, 0, 0);
    g->addWidget(ratios, 0, 1);
    g->addWidget(alimento, 1, 0);
    g->addWidget(sal, 1, 1);
    g->setRowStretch(2, 1);
    return w;
}

void frmParametros::mostrarSuplementacion()
{
    for (auto it = m_camposSup.cbegin(); it != m_camposSup.cend(); ++it) {
        QLineEdit* e = it.key();
        if (e->text() != m_sup.texto(it.value())) {
            QSignalBlocker b(e);
            e->setText(m_sup.texto(it.value()));
        }
        e->setEnabled(m_sup.habilitado(it.value()));
    }
    for (int i = 0; i < 4; ++i) {
        m_rotulos[i]->setText(m_sup.rotulo(i));
        m_rotulos[i]->setEnabled(m_sup.intervaloHabilitado(i));
    }
}

void frmParametros::CargarSuplementacion()
{
    m_sup.cargar(*basFunciones::ConexionFinca());
    mostrarSuplementacion();
}

bool frmParametros::GrabarSuplementacion()
{
    return AtraparErrores(QStringLiteral("GrabarSuplementacion"), kModulo, [&] {
        auto c = basFunciones::ConexionFinca();
        db::Transaction t(c);
        m_sup.guardar(*c);
        t.commit();
    });
}

// ---- Inventario -----------------------------------------------------------------------------------------

QWidget* frmParametros::construirInventario()
{
    auto* w = new QWidget;
    auto arbol = [&](const QString& nombre) {
        auto* t = new QTreeWidget(w);
        t->setObjectName(nombre);
        t->setHeaderHidden(true);
        t->setDragEnabled(true);
        t->setAcceptDrops(true);
        t->setDragDropMode(QAbstractItemView::DragDrop);
        t->setDefaultDropAction(Qt::MoveAction);
        t->viewport()->installEventFilter(this);
        return t;
    };
    m_tvwActividades = arbol(QStringLiteral("tvwActividades"));
    m_tvwCategorias = arbol(QStringLiteral("tvwCategorias"));
    auto* g = new QGridLayout(w);
    g->addWidget(rotulo(QStringLiteral("Asocie las categorías con la actividad a la que pertenecen.")), 0, 0, 1, 2);
    g->addWidget(rotulo(QStringLiteral("ACTIVIDAD")), 1, 0);
    g->addWidget(rotulo(QStringLiteral("CATEGORIA")), 1, 1);
    g->addWidget(m_tvwActividades, 2, 0);
    g->addWidget(m_tvwCategorias, 2, 1);
    return w;
}

void frmParametros::ArbolesInventario()
{
    auto c = basFunciones::ConexionFinca();
    {
        db::Transaction t(c);
        CategoriasActividad::Completar(*c);
        t.commit();
    }
    m_tvwActividades->clear();
    m_tvwCategorias->clear();
    QHash<qint64, QTreeWidgetItem*> actividades;
    for (const auto& a : CategoriasActividad::Actividades(*c)) {
        auto* item = new QTreeWidgetItem(m_tvwActividades, {a.descripcion});
        item->setData(0, kRolClave, CategoriasActividad::ClaveActividad(a.id));
        ImagenesArbol::Poner(item, ImagenesArbol::kVerdeCerrado, ImagenesArbol::kVerdeAbierto);
        item->setFlags(item->flags() & ~Qt::ItemIsDragEnabled);  // activities stay where they are
        actividades.insert(a.id, item);
    }
    for (const auto& f : CategoriasActividad::Asignaciones(*c)) {
        QTreeWidgetItem* item = nullptr;
        if (f.actividad < 0)
            item = new QTreeWidgetItem(m_tvwCategorias, {f.nombre});
        else if (QTreeWidgetItem* padre = actividades.value(f.actividad))
            item = new QTreeWidgetItem(padre, {f.nombre});
        // A row of an activity that is gone has nowhere to stand.
        if (item) {
            item->setData(0, kRolClave, CategoriasActividad::ClaveCategoria(f.actividad, f.categoria));
            ImagenesArbol::Poner(item, ImagenesArbol::kVerdeCerrado);
            item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
        }
    }
}

void frmParametros::soltarCategoria(QTreeWidget* origen, QTreeWidgetItem* nodo, QTreeWidget* arbol, QTreeWidgetItem* destino)
{
    if (!nodo)
        return;
    const qint64 categoria = CategoriasActividad::CategoriaDeClave(nodo->data(0, kRolClave).toString());
    if (categoria < 0)
        return;
    qint64 actividad = -1;
    if (arbol == m_tvwActividades) {
        // Only an activity takes a drop.
        if (!destino || destino->parent())
            return;
        if (origen == m_tvwActividades && nodo->parent() == destino)
            return;
        actividad = CategoriasActividad::ActividadDeClave(destino->data(0, kRolClave).toString());
    } else if (origen == m_tvwCategorias) {
        return;
    }
    qint64 cambiadas = 0;
    if (!AtraparErrores(QStringLiteral("tvwActividades_DragDrop"), kModulo, [&] {
            auto c = basFunciones::ConexionFinca();
            db::Transaction t(c);
            cambiadas = CategoriasActividad::Asignar(*c, categoria, actividad);
            t.commit();
        }))
        return;
    if (cambiadas == 0) {
        Dialogos::MsgBox(QStringLiteral("La categoría ya no está en la lista de asignaciones: se vuelven a cargar las categorías y actividades."),
                         Dialogos::vbOKOnly | Dialogos::vbInformation);
        ArbolesInventario();
        return;
    }
    // The row is saved: the node follows it.
    QTreeWidgetItem* padreAnterior = nodo->parent();
    if (padreAnterior && padreAnterior->childCount() == 1)
        padreAnterior->setExpanded(false);
    if (padreAnterior)
        padreAnterior->removeChild(nodo);
    else
        origen->takeTopLevelItem(origen->indexOfTopLevelItem(nodo));
    if (arbol == m_tvwActividades)
        destino->addChild(nodo);
    else
        m_tvwCategorias->addTopLevelItem(nodo);
}

// ---- Títulos, Ecosistema ---------------------------------------------------------------------------

QWidget* frmParametros::construirTitulos()
{
    auto* w = new QWidget;
    m_chkMostrarLogo = new QCheckBox(QStringLiteral("Mostrar Imagen en Informes"), w);
    m_chkMostrarLogo->setObjectName(QStringLiteral("chkMostrarLogo"));
    m_chkMostrarTitulo = new QCheckBox(QStringLiteral("Mostrar Título en Informes"), w);
    m_chkMostrarTitulo->setObjectName(QStringLiteral("chkMostrarTitulo"));
    auto encabezados = [this] { ParametrosTitulos::GuardarEncabezados(m_chkMostrarTitulo->isChecked(), m_chkMostrarLogo->isChecked()); };
    connect(m_chkMostrarLogo, &QCheckBox::clicked, this, encabezados);
    connect(m_chkMostrarTitulo, &QCheckBox::clicked, this, encabezados);
    // The title is stored when editing ends, and never empty.
    m_txtTitulo = caja(w, QStringLiteral("txtTitulo"), [this] {
        if (m_tituloModificado && ParametrosTitulos::GuardarTitulo(m_txtTitulo->text()))
            m_tituloModificado = false;
        return true;
    });
    connect(m_txtTitulo, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_tituloModificado = true;
        m_chkMostrarTitulo->setEnabled(!t.isEmpty());
    });
    m_txtLogo = new QLineEdit(w);
    m_txtLogo->setObjectName(QStringLiteral("txtLogo"));
    m_txtLogo->setReadOnly(true);
    m_imgLogo = new QLabel(w);
    m_imgLogo->setObjectName(QStringLiteral("imgLogo"));
    m_imgLogo->setFixedSize(160, 100);
    m_imgLogo->setScaledContents(true);
    auto* logo = new QPushButton(QStringLiteral("&Logo"), w);
    logo->setObjectName(QStringLiteral("cmdLogo"));
    connect(logo, &QPushButton::clicked, this, [this] {
        const QString elegida = Dialogos::servicio().AbrirArchivo(
            QStringLiteral("Imagen personalizada Informes"), QDir(AppPaths::programFolder()).filePath(QStringLiteral("imagenes")),
            QStringLiteral("Archivos de Imagen (bmp, gif, jpg)|*.bmp;*.gif;*.jpg"));
        if (elegida.isEmpty())
            return;
        const QString copia = ParametrosTitulos::CopiarLogo(elegida);
        if (copia.isEmpty() || !ParametrosTitulos::GuardarImagen(copia))
            return;
        m_txtLogo->setText(copia);
        m_chkMostrarLogo->setEnabled(true);
        m_imgLogo->setPixmap(QPixmap(copia));
    });
    auto* f = new QFormLayout(w);
    f->addRow(m_chkMostrarLogo);
    f->addRow(m_chkMostrarTitulo);
    f->addRow(QStringLiteral("Títulos personalizados Informes"), m_txtTitulo);
    auto* h = new QHBoxLayout;
    h->addWidget(m_txtLogo, 1);
    h->addWidget(logo);
    f->addRow(QStringLiteral("Imagen personalizada Informes"), h);
    f->addRow(QString(), m_imgLogo);
    return w;
}

void frmParametros::CargarTitulos()
{
    const auto e = ParametrosTitulos::Cargar();
    m_chkMostrarLogo->setEnabled(!e.imagen.isNull());
    m_imgLogo->clear();
    if (!e.imagen.isNull()) {
        const QString ruta = ParametrosTitulos::RutaImagen(e.imagen.toString());
        if (QFileInfo::exists(ruta))
            m_imgLogo->setPixmap(QPixmap(ruta));
    }
    m_chkMostrarTitulo->setEnabled(!e.titulo.isNull());
    if (!e.titulo.isNull()) {
        QSignalBlocker b(m_txtTitulo);
        m_txtTitulo->setText(e.titulo.toString());
        m_chkMostrarTitulo->setEnabled(!m_txtTitulo->text().isEmpty());
    }
    m_tituloModificado = false;
    // Any other value leaves the boxes as they are.
    static const QStringList kValores{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    const int v = kValores.indexOf(e.ver);
    if (v >= 0) {
        m_chkMostrarTitulo->setChecked(v & 1);
        m_chkMostrarLogo->setChecked(v & 2);
    }
}

QWidget* frmParametros::construirEcosistema()
{
    auto* w = new QWidget;
    m_dtpFechaSincronizacion = new CajaFecha(w);
    m_dtpFechaSincronizacion->setObjectName(QStringLiteral("dtpFechaSincronizacion"));
    m_dtpFechaSincronizacion->setCalendarPopup(true);
    auto* desde = new QPushButton(QStringLiteral("Sincronizar desde"), w);
    desde->setObjectName(QStringLiteral("cmdSincronizarDesde"));
    connect(desde, &QPushButton::clicked, this, [this] { ParametrosTitulos::SincronizarDesde(m_dtpFechaSincronizacion->date()); });
    auto* borrar = new QPushButton(QStringLiteral("Borrar"), w);
    borrar->setObjectName(QStringLiteral("cmdBorrarDatosCentralizacion"));
    connect(borrar, &QPushButton::clicked, this, [] { ParametrosTitulos::BorrarDatosCentralizacion(); });
    auto* g = new QGridLayout(w);
    g->addWidget(rotulo(QStringLiteral("Sincronizar datos de centralización del Ecosistema desde")), 0, 0);
    g->addWidget(m_dtpFechaSincronizacion, 0, 1);
    g->addWidget(desde, 0, 2);
    g->addWidget(rotulo(QStringLiteral("Borrrar datos de centralización del Ecosistema")), 1, 0);
    g->addWidget(borrar, 1, 2);
    g->setRowStretch(2, 1);
    return w;
}

// ---- Preventiva ---------------------------------------------------------------------------------

QWidget* frmParametros::construirPreventiva()
{
    auto* w = new QWidget;
    m_chkKardex = new QCheckBox(QStringLiteral("Grabar movimientos de elementos en kardex"), w);
    m_chkKardex->setObjectName(QStringLiteral("chkGrabarMovimientosKardex"));
    // Only the farmer's click stores it: preparing the page sets it silently.
    connect(m_chkKardex, &QCheckBox::clicked, this,
            [](bool marcado) { ParametrosPreventiva::GuardarGrabarMovimientosKardex(marcado); });
    auto* nuevo = new QPushButton(QStringLiteral("Nuevo Tratamiento"), w);
    nuevo->setObjectName(QStringLiteral("cmdNuevoTratamiento"));
    connect(nuevo, &QPushButton::clicked, this, &frmParametros::nuevoTratamiento);
    static const char* const kTitulos[] = {"Por edad (Meses)", "Por fecha", "Días post-parto o pre-parto"};
    static const char* const kNombres[] = {"grdEdad", "grdFecha", "grdParto"};
    auto* g = new QGridLayout(w);
    g->addWidget(m_chkKardex, 0, 0);
    g->addWidget(nuevo, 0, 1, Qt::AlignRight);
    for (int plan = 0; plan < 3; ++plan) {
        auto* caja = new QGroupBox(QString::fromUtf8(kTitulos[plan]), w);
        auto* v = new QVBoxLayout(caja);
        m_grdPreventiva[plan] = new DataGrid(caja);
        m_grdPreventiva[plan]->setObjectName(QString::fromLatin1(kNombres[plan]));
        v->addWidget(m_grdPreventiva[plan]);
        connect(m_grdPreventiva[plan], &DataGrid::BeforeUpdate, this, [this, plan](CancelArgs& a) { preventiva_BeforeUpdate(plan, a); });
        g->addWidget(caja, plan == 2 ? 2 : 1, plan == 1 ? 1 : 0, 1, plan == 2 ? 2 : 1);
    }
    return w;
}

void frmParametros::AlistarPreventiva()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_chkKardex->setChecked(ParametrosPreventiva::GrabarMovimientosKardex());
    const auto tratamientos = ParametrosPreventiva::Tratamientos();
    struct Col {
        const char* caption;
        int ancho;  // 0: hidden
    };
    // Edad, Sexo, Fecha, IDTratamiento, Frecuencia, Dias, Modificado
    static const Col kCols[3][7] = {
        {{"Edad", 900}, {"Sexo", 1000}, {"Fecha", 0}, {"Tratamiento", 3600}, {"Frecuencia", 0}, {"Dias", 0}, {"Modificado", 0}},
        {{"Edad", 0}, {"Sexo", 0}, {"Fecha", 1200}, {"Tratamiento", 4580}, {"Frecuencia", 0}, {"Dias", 0}, {"Modificado", 0}},
        {{"Edad", 0}, {"Sexo", 0}, {"Fecha", 0}, {"Tratamiento", 4600}, {"Frecuencia", 0}, {"Dias", 900}, {"Modificado", 0}},
    };
    for (int plan = 0; plan < 3; ++plan) {
        DataGrid* g = m_grdPreventiva[plan];
        g->ClearFields();
        vincular(g, ParametrosPreventiva::AbrirPlan(ParametrosPreventiva::Plan(plan)));
        g->setAllowAddNew(true);
        g->setAllowDelete(true);
        DataGridColumns& cols = g->Columns();
        for (int i = 0; i < cols.Count() && i < 7; ++i) {
            cols[i].setCaption(QString::fromLatin1(kCols[plan][i].caption));
            cols[i].setVisible(kCols[plan][i].ancho > 0);
            if (kCols[plan][i].ancho > 0)
                cols[i].setWidth(kCols[plan][i].ancho);
        }
        if (cols.Count() > 3) {
            GridValueItems& items = cols[3].ValueItems();
            items.Clear();
            items.setTranslate(true);
            items.setPresentation(dbgSortedComboBox);
            for (const auto& t : tratamientos)
                items.Add(t.id, t.nombre);
        }
        if (plan == ParametrosPreventiva::PorEdad && cols.Count() > 1) {
            GridValueItems& sexo = cols[1].ValueItems();
            sexo.Clear();
            sexo.setTranslate(true);
            sexo.setPresentation(dbgSortedComboBox);
            sexo.Add(0, QStringLiteral("Macho"));
            sexo.Add(1, QStringLiteral("Hembra"));
            sexo.Add(2, QStringLiteral("Ambos"));
        }
    }
    QApplication::restoreOverrideCursor();
}

void frmParametros::preventiva_BeforeUpdate(int plan, CancelArgs& a)
{
    DataGrid* g = m_grdPreventiva[plan];
    const int fila = g->Row();
    const int columna = ParametrosPreventiva::ValidarFila(ParametrosPreventiva::Plan(plan), g->cellValue(fila, 1), g->cellValue(fila, 2),
                                                          g->cellValue(fila, 3), g->cellValue(fila, 5));
    if (columna >= 0) {
        a.Cancel = 1;
        g->setCol(columna);
    }
}

void frmParametros::nuevoTratamiento()
{
    const bool evento = Dialogos::MsgBox(QStringLiteral("¿Desea crear un evento?\r\nSI: Evento\r\nNO: Insumo"),
                                         Dialogos::vbYesNo | Dialogos::vbQuestion, QStringLiteral("Tipo de tratamiento"))
                        == Dialogos::vbYes;
    const auto nombre = evento ? Dialogos::servicio().InputBox(QStringLiteral("Escriba el nombre del nuevo evento"), QStringLiteral("Adicionar evento"), QString())
                               : Dialogos::servicio().InputBox(QStringLiteral("Escriba el nombre del nuevo insumo"), QStringLiteral("Adicionar insumo"), QString());
    if (!nombre || nombre->isEmpty())
        return;
    if (ParametrosPreventiva::NuevoTratamiento(evento, *nombre) == 0)
        return;
    // The lists offer the new treatment; the plan rows are not read again.
    const auto tratamientos = ParametrosPreventiva::Tratamientos();
    for (DataGrid* g : m_grdPreventiva) {
        if (g->Columns().Count() <= 3)
            continue;
        GridValueItems& items = g->Columns()[3].ValueItems();
        items.Clear();
        for (const auto& t : tratamientos)
            items.Add(t.id, t.nombre);
        g->Refresh();
    }
}

// ---- Otros Indices, Productividad, Contabilidad, Otros parámetros ---------------------------------------

QWidget* frmParametros::construirIndices()
{
    struct Fila {
        const char* clave;
        const char* caja;
        const char* etiqueta;
    };
    static const Fila kFilas[] = {
        {"DiasGestacion", "txtDiasGestacion", "Dias de Gestación"},
        {"PesoNacimientoMachos", "txtPesoNacimientoMachos", "Peso predeterminado para crias macho al nacimiento"},
        {"PesoNacimientoHembras", "txtPesoNacimientoHembras", "Peso predeterminado crias hembra al nacimiento"},
        {"DiasPrimerPeso", "TxtEdadPredeterminada", "Edad para peso predeterminado Crías"},
        {"EdadDestete", "TxtEdadDestete", "Edad Destete (Meses)"},
    };
    auto* w = new QWidget;
    auto* f = new QFormLayout(w);
    for (const Fila& k : kFilas) {
        const QString clave = QString::fromLatin1(k.clave);
        const QString etiqueta = QString::fromUtf8(k.etiqueta);
        QLineEdit* e = caja(w, QString::fromLatin1(k.caja), [this, clave, etiqueta] {
            return ParametrosIndices::Guardar(clave, m_indices.value(clave)->text(), etiqueta);
        });
        m_indices.insert(clave, e);
        f->addRow(QString::fromUtf8(k.etiqueta), e);
    }
    return w;
}

void frmParametros::CargarIndices()
{
    for (auto it = m_indices.cbegin(); it != m_indices.cend(); ++it)
        it.value()->setText(ParametrosIndices::Cargar(it.key()));
}

QWidget* frmParametros::construirProductividad()
{
    static const char* const kEtiquetas[] = {
        "Edad de Ajuste Peso (Listados de Productividad)",
        "Costo de Producción Litro de Leche",
        "Precio de Venta Litro de Leche",
        "Costo de Producción Kg. de Carne",
        "Precio de Venta Kg. de Carne",
        "Edad de Apta Hembras (en Meses)",
        "Días de margen para el Cálculo del Peso Ajustado. Afecta la presición de los datos de registro para la Ilvo.",
    };
    auto* w = new QWidget;
    auto* g1 = new QGroupBox(QStringLiteral("Listado de Valor Relativo Hembra"), w);
    auto* f1 = new QFormLayout(g1);
    auto* g2 = new QGroupBox(QStringLiteral("Listado de Pesos Ajustados"), w);
    auto* f2 = new QFormLayout(g2);
    for (int i = 0; i < 7; ++i) {
        m_productividad[i] = caja(w, QStringLiteral("Txt") + QString::fromLatin1(ParametrosProductividad::Claves()[i].nombre));
        m_productividad[i]->setAccessibleName(QString::fromUtf8(kEtiquetas[i]));
        auto* etiqueta = rotulo(QString::fromUtf8(kEtiquetas[i]));
        etiqueta->setWordWrap(true);
        (i == 0 || i == 6 ? f2 : f1)->addRow(etiqueta, m_productividad[i]);
    }
    auto* v = new QVBoxLayout(w);
    v->addWidget(g1);
    v->addWidget(g2);
    v->addStretch();
    return w;
}

void frmParametros::CargarProductividad()
{
    const auto valores = ParametrosProductividad::Cargar();
    for (int i = 0; i < 7; ++i)
        m_productividad[i]->setText(valores[i]);
}

bool frmParametros::GrabarProductividad()
{
    std::array<QString, 7> valores, campos;
    for (int i = 0; i < 7; ++i) {
        valores[i] = m_productividad[i]->text();
        campos[i] = m_productividad[i]->accessibleName();
    }
    return ParametrosProductividad::Grabar(valores, campos);
}

QWidget* frmParametros::construirContabilidad()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->addWidget(rotulo(QStringLiteral("Parámetros de contabilidad")));
    m_txtPeriodo = caja(w, QStringLiteral("txtPeriodoCostoPromedio"));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Período para costo promedio insumos"), m_txtPeriodo);
    v->addLayout(f);
    auto* b = new QPushButton(QStringLiteral("Guardad contabilidad"), w);
    b->setObjectName(QStringLiteral("cmdGuardarContabilidad"));
    connect(b, &QPushButton::clicked, this, [this] { ParametrosOtros::GuardarContabilidad(m_txtPeriodo->text()); });
    v->addWidget(b, 0, Qt::AlignLeft);
    v->addStretch();
    return w;
}

void frmParametros::AlistarKardex()
{
    m_txtPeriodo->setText(ParametrosOtros::AlistarKardex());
}

QWidget* frmParametros::construirOtros()
{
    auto* w = new QWidget;
    auto* g = new QGroupBox(QStringLiteral("Correos parametrizados para la Ilvo"), w);
    auto* f = new QFormLayout(g);
    m_txtCorreoPrincipal = caja(g, QStringLiteral("txtCorreoPrincipalIlvo"));
    m_txtCorreoSecundario = caja(g, QStringLiteral("txtCorreoSecundarioIlvo"));
    f->addRow(QStringLiteral("Correo principal"), m_txtCorreoPrincipal);
    f->addRow(QStringLiteral("Correo secundario"), m_txtCorreoSecundario);
    auto* v = new QVBoxLayout(w);
    v->addWidget(g);
    v->addStretch();
    return w;
}

void frmParametros::CargarOtros()
{
    const auto correos = ParametrosOtros::CargarOtros();
    m_txtCorreoPrincipal->setText(correos[0]);
    m_txtCorreoSecundario->setText(correos[1]);
}

bool frmParametros::GrabarOtros()
{
    return ParametrosOtros::GrabarOtros(m_txtCorreoPrincipal->text(), m_txtCorreoSecundario->text());
}

// ---- PUC ----------------------------------------------------------------------------------------------

QWidget* frmParametros::construirPuc()
{
    auto* w = new QWidget;
    m_tvwEconomia = new QTreeWidget(w);
    m_tvwEconomia->setObjectName(QStringLiteral("tvwEconomia"));
    m_tvwEconomia->setHeaderHidden(true);
    m_tvwEconomia->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tvwEconomia, &QTreeWidget::customContextMenuRequested, this, &frmParametros::economiaClicDerecho);
    connect(m_tvwEconomia, &QTreeWidget::itemExpanded, this, &frmParametros::economiaExpandida);
    auto* v = new QVBoxLayout(w);
    v->addWidget(m_tvwEconomia);
    return w;
}

void frmParametros::ArmaArbol()
{
    m_tvwEconomia->clear();
    m_nodos.clear();
    for (const auto& n : ArbolEconomia::Construir(*basFunciones::ConexionFinca())) {
        QTreeWidgetItem* padre = n.padre.isEmpty() ? nullptr : m_nodos.value(n.padre);
        auto* item = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(m_tvwEconomia);
        item->setText(0, n.texto);
        item->setData(0, kRolClave, n.clave);
        // Items have no expanded image; a disabled activity keeps the open
        // one but is never left open.
        const bool rubro = n.nivel == ArbolEconomia::Nivel::Rubro;
        ImagenesArbol::Poner(item, n.desactivada ? ImagenesArbol::kGrisCerrado : ImagenesArbol::kVerdeCerrado,
                             rubro ? QString() : ImagenesArbol::kVerdeAbierto);
        if (n.desactivada)
            item->setForeground(0, kGris);
        item->setData(0, MenuEconomia::kRolDesactivada, n.desactivada);
        m_nodos.insert(n.clave, item);
    }
    m_nodos.clear();  // only for building: the menu host changes the tree afterwards
}

QTreeWidgetItem* frmParametros::nodoEconomia(const QString& clave) const
{
    for (QTreeWidgetItemIterator it(m_tvwEconomia); *it; ++it)
        if ((*it)->data(0, kRolClave).toString() == clave)
            return *it;
    return nullptr;
}

void frmParametros::economiaExpandida(QTreeWidgetItem* item)
{
    if (!item->data(0, MenuEconomia::kRolDesactivada).toBool())
        return;
    // A disabled activity folds back (found again by its key: the tree may
    // have been rebuilt meanwhile).
    const QString clave = item->data(0, kRolClave).toString();
    QTimer::singleShot(0, this, [this, clave] {
        if (QTreeWidgetItem* nodo = nodoEconomia(clave))
            nodo->setExpanded(false);
        Dialogos::MsgBox(QStringLiteral("La actividad esta desactivada. No se puede expandir"), Dialogos::vbOKOnly);
    });
}

void frmParametros::economiaClicDerecho(const QPoint& pos)
{
    QTreeWidgetItem* item = m_tvwEconomia->itemAt(pos);
    const QString clave = item ? item->data(0, kRolClave).toString() : QString();
    const auto menu = ArbolEconomia::MenuPara(clave, item && item->data(0, MenuEconomia::kRolDesactivada).toBool());
    if (menu == ArbolEconomia::Menu::Ninguno)
        return;
    if (item)
        m_tvwEconomia->setCurrentItem(item);
    if (IMenuEconomia* host = MenuEconomia::Instalado())
        host->Mostrar(menu, clave, m_tvwEconomia->viewport()->mapToGlobal(pos));
}

// ---- Identificaciones ----------------------------------------------------------------------------------

QWidget* frmParametros::construirIdentificaciones()
{
    auto* w = new QWidget;
    m_grdTipos = new QTableWidget(0, 1, w);
    m_grdTipos->setObjectName(QStringLiteral("grdTipoIdentificacion"));
    m_grdTipos->setHorizontalHeaderLabels({QStringLiteral("Tipo Identificación")});
    m_grdTipos->horizontalHeader()->setStretchLastSection(true);
    connect(m_grdTipos, &QTableWidget::cellChanged, this, [this](int fila, int) { tipoEditado(fila); });
    m_cboTipo = new QComboBox(w);
    m_cboTipo->setObjectName(QStringLiteral("cboTipoIdentificacion"));
    m_cboAlterna = new QComboBox(w);
    m_cboAlterna->setObjectName(QStringLiteral("cboIdentificacionAlterna"));
    auto* aplicar = new QPushButton(QStringLiteral("Aplicar"), w);
    aplicar->setObjectName(QStringLiteral("cmdAplicarIdentificaciones"));
    connect(aplicar, &QPushButton::clicked, this, [this] {
        if (m_cboTipo->currentIndex() < 0) {
            Dialogos::MsgBox(QStringLiteral("Escoja la identificación principal."), Dialogos::vbOKOnly);
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        TiposIdentificacion::Aplicar(m_cboTipo->currentData().toLongLong(), m_cboAlterna->currentData());
        QApplication::restoreOverrideCursor();
    });
    m_chkPrefijos = new QCheckBox(QStringLiteral("Poner prefijo a identificaciones animales Ilvo"), w);
    m_chkPrefijos->setObjectName(QStringLiteral("chkIdPrefijos"));
    connect(m_chkPrefijos, &QCheckBox::clicked, this, [](bool marcado) { ParametrosRegistro::GuardarPonerPrefijos(marcado); });
    m_grdPrefijos = new DataGrid(w);
    m_grdPrefijos->setObjectName(QStringLiteral("grdPrefijRazas"));
    m_grdAnnos = new DataGrid(w);
    m_grdAnnos->setObjectName(QStringLiteral("grdAnnosLetras"));
    auto* editarRazas = new QPushButton(QStringLiteral("Editar Razas"), w);
    editarRazas->setObjectName(QStringLiteral("cmdEditarRazas"));
    connect(editarRazas, &QPushButton::clicked, this, &frmParametros::cmdEditarRazas_Click);

    auto* identificaciones = new QWidget;
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(rotulo(QStringLiteral("Tipos de identificaciones disponibles")));
    izquierda->addWidget(m_grdTipos, 1);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Identificación principal"), m_cboTipo);
    f->addRow(QStringLiteral("Identificación alterna:"), m_cboAlterna);
    f->addRow(aplicar);
    f->addRow(m_chkPrefijos);
    f->addRow(editarRazas);
    izquierda->addLayout(f);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(rotulo(QStringLiteral("Prefijos por razas de la Ilvo")));
    derecha->addWidget(m_grdPrefijos, 1);
    derecha->addWidget(rotulo(QStringLiteral("Letras por años de la Ilvo")));
    derecha->addWidget(m_grdAnnos, 1);
    auto* h = new QHBoxLayout(identificaciones);
    h->addLayout(izquierda, 1);
    h->addLayout(derecha, 1);

    // The breeds panel stands in the page's place while it is open.
    auto* razas = new QWidget;
    razas->setObjectName(QStringLiteral("picrazas"));
    m_grdRazas = new DataGrid(razas);
    m_grdRazas->setObjectName(QStringLiteral("grdRazas"));
    auto* regresar = new QPushButton(QStringLiteral("Regresar"), razas);
    regresar->setObjectName(QStringLiteral("cmdRegresarId"));
    connect(regresar, &QPushButton::clicked, this, &frmParametros::cmdRegresarId_Click);
    auto* vr = new QVBoxLayout(razas);
    vr->addWidget(rotulo(QStringLiteral("Razas disponibles")));
    vr->addWidget(m_grdRazas, 1);
    vr->addWidget(regresar, 0, Qt::AlignRight);

    m_panelesId = new QStackedWidget(w);
    m_panelesId->addWidget(identificaciones);
    m_panelesId->addWidget(razas);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_panelesId);
    return w;
}

void frmParametros::CargarPrefijosYLetras()
{
    vincular(m_grdPrefijos, ParametrosRegistro::AbrirPrefijos());
    DataGridColumns& p = m_grdPrefijos->Columns();
    if (p.Count() >= 3) {
        // The breed is chosen by name from the list; the cell keeps its number.
        p[0].setCaption(QStringLiteral("Raza"));
        p[0].setWidth(1800);
        GridValueItems& razas = p[0].ValueItems();
        razas.Clear();
        razas.setTranslate(true);
        razas.setPresentation(dbgSortedComboBox);
        for (const auto& r : ParametrosRegistro::Razas())
            razas.Add(r.first, r.second);
        p[1].setCaption(QStringLiteral("Prefijo"));
        p[1].setWidth(1000);
        p[2].setVisible(false);
    }
    vincular(m_grdAnnos, ParametrosRegistro::AbrirAnnos());
    DataGridColumns& a = m_grdAnnos->Columns();
    if (a.Count() >= 3) {
        a[0].setCaption(QStringLiteral("Año"));
        a[0].setWidth(1000);
        a[1].setCaption(QStringLiteral("Letra"));
        a[1].setWidth(1000);
        a[2].setVisible(false);
    }
    const QVariant poner = ParametrosRegistro::PonerPrefijos();
    if (!poner.isNull())
        m_chkPrefijos->setChecked(poner.toString() == QLatin1String("1"));
}

void frmParametros::cmdEditarRazas_Click()
{
    m_panelesId->setCurrentIndex(1);
    vincular(m_grdRazas, ParametrosRegistro::AbrirRazas());
    DataGridColumns& c = m_grdRazas->Columns();
    if (c.Count() >= 4) {
        c[0].setVisible(false);
        c[1].setCaption(QStringLiteral("Nombre"));
        c[1].setWidth(2500);
        c[2].setCaption(QStringLiteral("Nombre corto"));
        c[2].setWidth(1200);
        c[3].setVisible(false);
    }
}

void frmParametros::cmdRegresarId_Click()
{
    // A pending breed row is written first; a refused one keeps the panel.
    if (m_grdRazas->DataChanged() && !m_grdRazas->Update())
        return;
    CargarTiposIdentificacion();
    m_panelesId->setCurrentIndex(0);
}

void frmParametros::CargarTiposIdentificacion()
{
    auto c = basFunciones::ConexionFinca();
    const auto tipos = TiposIdentificacion::Listar(*c);
    m_cargandoTipos = true;
    m_grdTipos->setRowCount(0);
    m_grdTipos->setRowCount(int(tipos.size()) + 1);  // the last line takes a new type
    for (int i = 0; i < tipos.size(); ++i) {
        auto* item = new QTableWidgetItem(tipos[i].nombre);
        item->setData(Qt::UserRole, tipos[i].id);
        m_grdTipos->setItem(i, 0, item);
    }
    m_grdTipos->setItem(int(tipos.size()), 0, new QTableWidgetItem);
    m_cargandoTipos = false;
    const QVariant principal = m_cboTipo->count() ? m_cboTipo->currentData()
                                                  : QVariant(CParametrosVarios::Texto(*c, QStringLiteral("TipoIdentificacion")));
    const QVariant alterna = m_cboAlterna->count() ? m_cboAlterna->currentData()
                                                   : QVariant(CParametrosVarios::Texto(*c, QStringLiteral("IdentificacionAlterna")));
    QSignalBlocker b1(m_cboTipo), b2(m_cboAlterna);
    m_cboTipo->clear();
    m_cboAlterna->clear();
    m_cboAlterna->addItem(QString(), QVariant());
    for (const auto& t : tipos) {
        m_cboTipo->addItem(t.nombre, t.id);
        m_cboAlterna->addItem(t.nombre, t.id);
    }
    auto elegir = [](QComboBox* cbo, const QVariant& v) {
        cbo->setCurrentIndex(-1);
        for (int i = 0; i < cbo->count(); ++i)
            if (!cbo->itemData(i).isNull() && cbo->itemData(i).toLongLong() == v.toString().trimmed().toLongLong()
                && !v.toString().trimmed().isEmpty())
                cbo->setCurrentIndex(i);
    };
    elegir(m_cboTipo, principal);
    elegir(m_cboAlterna, alterna);
    if (m_cboAlterna->currentIndex() < 0)
        m_cboAlterna->setCurrentIndex(0);
    CargarPrefijosYLetras();
}

void frmParametros::tipoEditado(int fila)
{
    if (m_cargandoTipos)
        return;
    QTableWidgetItem* item = m_grdTipos->item(fila, 0);
    if (!item)
        return;
    const QVariant id = item->data(Qt::UserRole);
    if (id.isNull()) {
        if (item->text().trimmed().isEmpty())
            return;
        TiposIdentificacion::Agregar(item->text());
    } else {
        TiposIdentificacion::Renombrar(id.toLongLong(), item->text());
    }
    // The list shows what the file holds: a refused edit comes back as it was.
    QTimer::singleShot(0, this, [this] { CargarTiposIdentificacion(); });
}

// ---- Puertos ----------------------------------------------------------------------------------------------

QWidget* frmParametros::construirPuertos()
{
    auto* w = new QWidget;
    auto puertos = [&](const QString& nombre) {
        auto* c = new QComboBox(w);
        c->setObjectName(nombre);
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
        c->setToolTip(QStringLiteral("Dispositivo de este equipo que corresponde al puerto"));
        // The device this machine maps the chosen number to.
        connect(puerto, &QComboBox::currentIndexChanged, c, [c](int n) { c->setCurrentText(PuertosSerie::RutaDePuerto(n)); });
        return c;
    };
    m_cboPuertoSensor = puertos(QStringLiteral("cboPuertoSensor"));
    m_cboPuertoBascula = puertos(QStringLiteral("cboPuertoBascula"));
    m_cboVelocidadSensor = velocidades(QStringLiteral("cboVelocidadSensor"));
    m_cboVelocidadBascula = velocidades(QStringLiteral("cboVelocidadBascula"));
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
    for (QComboBox* c : {m_cboDispositivoSensor, m_cboDispositivoBascula}) {
        c->clear();
        c->addItems(rutas);
    }
    const auto e = ParametrosDispositivos::Cargar();
    m_cboPuertoSensor->setCurrentIndex(e.puertoSensor);
    m_cboPuertoBascula->setCurrentIndex(e.puertoBascula);
    m_cboDispositivoSensor->setCurrentText(PuertosSerie::RutaDePuerto(e.puertoSensor));
    m_cboDispositivoBascula->setCurrentText(PuertosSerie::RutaDePuerto(e.puertoBascula));
    m_txtTiempoEspera->setText(e.tiempoEspera);
    m_cboVelocidadSensor->setCurrentIndex(e.velocidadSensor);
    m_cboVelocidadBascula->setCurrentIndex(e.velocidadBascula);
}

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
    if (e.puertoSensor > 0)
        PuertosSerie::AsignarRuta(e.puertoSensor, m_cboDispositivoSensor->currentText());
    if (e.puertoBascula > 0)
        PuertosSerie::AsignarRuta(e.puertoBascula, m_cboDispositivoBascula->currentText());
}

// ---- Búsqueda de Patrones, Inteligencia Artificial ------------------------------------------------------------

QWidget* frmParametros::construirEstocastico()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->addWidget(rotulo(QStringLiteral("Ingrese los siguientes parámetros para análisis estocástico.")));
    m_panelEstocastico = new QWidget(w);
    m_panelEstocastico->setObjectName(QStringLiteral("panelEstocastico"));
    v->addWidget(m_panelEstocastico, 1);
    auto* guardar = new QPushButton(QStringLiteral("Guardar"), w);
    guardar->setObjectName(QStringLiteral("cmdGuardarEstocastico"));
    connect(guardar, &QPushButton::clicked, this, &frmParametros::guardarEstocastico);
    v->addWidget(guardar, 0, Qt::AlignRight);
    return w;
}

void frmParametros::AlistarEstocastico()
{
    // Built once per opening: a second visit keeps what was typed.
    if (m_panelEstocastico->findChild<QLineEdit*>())
        return;
    for (const auto& k : ParametrosEstocasticos::Disposicion()) {
        auto* l = new QLabel(k.nombre, m_panelEstocastico);
        l->setObjectName(QStringLiteral("lbl") + k.sigla);
        l->setGeometry(px(k.x), px(k.y), px(ParametrosEstocasticos::kAnchoEtiqueta), px(ParametrosEstocasticos::kAlto) + 2);
        l->show();
        auto* e = new QLineEdit(k.valor, m_panelEstocastico);
        e->setObjectName(QStringLiteral("txt") + k.sigla);
        e->setGeometry(px(k.x + ParametrosEstocasticos::kDesplazamientoCaja), px(k.y), px(ParametrosEstocasticos::kAnchoCaja),
                       px(ParametrosEstocasticos::kAlto) + 4);
        e->show();
    }
}

void frmParametros::guardarEstocastico()
{
    QList<std::pair<QString, QString>> valores;
    for (QLineEdit* e : m_panelEstocastico->findChildren<QLineEdit*>())
        valores.append({e->objectName().mid(3), e->text()});
    ParametrosEstocasticos::Guardar(valores);
}

QWidget* frmParametros::construirAnalisisAutomatico()
{
    static const char* const kEtiquetas[] = {"% Materia Seca Carne",  "% Materia Seca Leche", "Edad a Mercado (Días)",
                                             "Capacidad de carga (Hembras Adultas/Ha)", "Area para hembras adultas",
                                             "Peso Adulto Promedio",  "Peso a Edad de Apta"};
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->addWidget(rotulo(QStringLiteral("Ingrese los siguientes parámetros para análisis automático.")));
    auto* f = new QFormLayout;
    for (int i = 0; i < 7; ++i) {
        m_paa[i] = caja(w, QStringLiteral("txtPAA%1").arg(i + 1), [this, i] {
            CParamAnalisisAutomatico& p = CParamAnalisisAutomatico::Instancia();
            if (p.GuardarParametro(i, m_paa[i]->text()))
                return true;
            if (!p.Error().isEmpty())
                Dialogos::MsgBox(p.Error(), Dialogos::vbOKOnly | Dialogos::vbExclamation,
                                 QStringLiteral("Parámetros de Análisis Automático"));
            return false;
        });
        f->addRow(QString::fromUtf8(kEtiquetas[i]), m_paa[i]);
    }
    v->addLayout(f);
    v->addStretch();
    return w;
}

void frmParametros::CargarParametrosAnalisisAutomatico()
{
    auto c = basFunciones::ConexionFinca();
    db::Statement st = c->prepare(
        QStringLiteral("SELECT IDParamAnalisisAutomatico, Valor FROM ParamAnalisisAutomatico ORDER BY IDParamAnalisisAutomatico"));
    while (st.next()) {
        const int id = st.value(0).toInt();
        if (id >= 1 && id <= 7)
            m_paa[id - 1]->setText(st.value(1).toString());
    }
}
