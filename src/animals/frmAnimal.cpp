#include "animals/frmAnimal.h"

#include "animals/GraficosAnimal.h"
#include "animals/ResumenParto.h"
#include "records/basAnimales.h"
#include "animals/frmAnimalRef.h"
#include "core/ui/ChartControl.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/frmInforme.h"
#include "animals/frmTrazabilidad.h"
#include "animals/basDialogosAnimal.h"
#include "animals/frmRazas.h"
#include "animals/frmValorActual.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/VariablesGlobales.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Values.h"
#include "core/grid/DataGrid.h"
#include "core/grid/DataGridColumn.h"
#include "core/grid/GridEvents.h"
#include "core/grid/GridValueItems.h"
#include "core/ui/SelectorFecha.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmGraficas.h"
#include "records/CParto.h"
#include "records/basDatosRegistros.h"
#include "records/frmCriasCandidatas.h"

#include <QApplication>
#include <QUrl>
#include <QMdiSubWindow>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace FichaAnimal;

namespace {

frmAnimal::Enlaces& enlaces()
{
    static frmAnimal::Enlaces e;
    return e;
}

std::shared_ptr<db::Connection> conexion()
{
    return FarmHandles::farmConnection();
}

void informar(const QString& texto, int estilo = Dialogos::vbInformation, const QString& titulo = {})
{
    Dialogos::MsgBox(texto, estilo, titulo);
}

void llenar(QComboBox* cbo, const Lista& l)
{
    const QSignalBlocker b(cbo);
    cbo->clear();
    for (const Entrada& e : l)
        cbo->addItem(e.texto, e.codigo);
    cbo->setCurrentIndex(-1);
}

// Selects the first entry with the code; none when no entry has it.
void seleccionar(QComboBox* cbo, qint64 codigo, bool limpiarAntes = true)
{
    const int i = codigo < 0 ? -1 : cbo->findData(codigo);
    if (i >= 0 || limpiarAntes)
        cbo->setCurrentIndex(i);
}

qint64 codigoDe(const QComboBox* cbo)
{
    return cbo->currentIndex() < 0 ? -1 : cbo->currentData().toLongLong();
}

QDate fechaDe(const SelectorFecha* s)
{
    return s->Value().toDate();
}

QLineEdit* caja(QWidget* padre, const char* nombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    return e;
}

QComboBox* lista(QWidget* padre, const char* nombre)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

CajaFecha* cajaFecha(QWidget* padre, const char* nombre, const QString& campo)
{
    auto* e = new CajaFecha(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setPermiteVacio(true);
    e->vaciar();
    e->setCampo(campo);
    return e;
}

// A date in the text the record keeps ("" for none).
void ponerFecha(CajaFecha* caja, const QString& texto)
{
    caja->setDate(FechaDeTexto(texto));
}

SelectorFecha* selector(QWidget* padre, const char* nombre, bool vacio = false)
{
    auto* s = new SelectorFecha(padre);
    s->setObjectName(QString::fromLatin1(nombre));
    s->setPermiteVacio(vacio);
    return s;
}

const QString kPanelNoDisponible = QStringLiteral("Esta pestaña aún no está disponible en esta versión.");

}  // namespace

// ---- opening -------------------------------------------------------------------------------

void frmAnimal::setEnlaces(Enlaces e)
{
    enlaces() = std::move(e);
}

void frmAnimal::registrarVentana()
{
    WindowManager::instancia().registrar(QString::fromLatin1(kNombre), [] { return new frmAnimal; });
    basFunciones::setAbridorFichaAnimal([] {
        auto& wm = WindowManager::instancia();
        // It starts afresh on the requested animal.
        if (wm.estaCargada(QString::fromLatin1(kNombre)))
            wm.descargar(QString::fromLatin1(kNombre));
        wm.mostrar(QString::fromLatin1(kNombre));
    });
}

frmAnimal* frmAnimal::Abrir()
{
    basAnimales::DesdeFichaAnimal = false;
    return qobject_cast<frmAnimal*>(WindowManager::instancia().mostrar(QString::fromLatin1(kNombre)));
}

frmAnimal::frmAnimal(QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(kNombre));
    setWindowTitle(QStringLiteral("Animales"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Charts opened before this load are no longer found as open.
    GraficosAbiertos::Reiniciar();
    construir();
    conectarCambios();

    // Start: the selector, then the requested animal or "(Nuevo)".
    g_TipoIdentifica = 2;
    LeeIdentificaciones();
    m_cboIdentifica->setCurrentIndex(0);
    if (basDatos::bAbrirFichaAnimal) {
        const int i = m_cboIdentifica->findData(qint64(basDatos::lIDAnimalFicha));
        if (i >= 0)
            m_cboIdentifica->setCurrentIndex(i);
    }
    basDatos::bAbrirFichaAnimal = false;
    cboIdentifica_LostFocus();
}

frmAnimal::~frmAnimal()
{
    // The grids edit the arrays; let them go before the arrays do.
    m_grdAlturaSacro->unbind();
    m_grdEditar->unbind();
    m_grdLocaliza->unbind();
}

// ---- layout --------------------------------------------------------------------------------

void frmAnimal::construir()
{
    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Animal:"), this));
    m_cboIdentifica = lista(this, "cboIdentifica");
    m_cboIdentifica->setMinimumWidth(220);
    arriba->addWidget(m_cboIdentifica);
    arriba->addWidget(new QLabel(QStringLiteral("Categoría:"), this));
    m_txtCategoria = caja(this, "txtCategoria");
    m_txtCategoria->setReadOnly(true);
    arriba->addWidget(m_txtCategoria);
    arriba->addWidget(new QLabel(QStringLiteral("Edad:"), this));
    m_txtEdadAnios = caja(this, "txtEdadAnios");
    m_txtEdadMeses = caja(this, "txtEdadMeses");
    for (QLineEdit* e : {m_txtEdadAnios, m_txtEdadMeses}) {
        e->setReadOnly(true);
        e->setMaximumWidth(40);
    }
    arriba->addWidget(m_txtEdadAnios);
    arriba->addWidget(new QLabel(QStringLiteral("años"), this));
    arriba->addWidget(m_txtEdadMeses);
    arriba->addWidget(new QLabel(QStringLiteral("meses"), this));
    arriba->addStretch();
    auto boton = [this](const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        return b;
    };
    m_cmdAceptar = boton("cmdAceptar", QStringLiteral("Aceptar"));
    m_cmdCancelar = boton("cmdCancelar", QStringLiteral("Cancelar"));
    m_cmdApply = boton("cmdApply", QStringLiteral("Grabar"));
    for (QPushButton* b : {m_cmdAceptar, m_cmdCancelar, m_cmdApply})
        arriba->addWidget(b);
    raiz->addLayout(arriba);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabHistoria"));
    m_tabs->setExpanding(false);
    const std::pair<const char*, const char*> fijas[] = {{"Resena", "Reseña"},
                                                         {"Localiza", "Localización"},
                                                         {"Preventiva", "Preventiva"},
                                                         {"Curativa", "Curativa"},
                                                         {"MedicionUltrasonido", "Medición Ultrasonido"}};
    for (const auto& [clave, titulo] : fijas)
        m_tabs->setTabData(m_tabs->addTab(QString::fromUtf8(titulo)), QString::fromLatin1(clave));
    raiz->addWidget(m_tabs);

    m_paneles = new QStackedWidget(this);
    m_paneles->addWidget(construirResena());
    m_aviso = new QLabel(kPanelNoDisponible, this);
    m_aviso->setObjectName(QStringLiteral("lblNoDisponible"));
    m_aviso->setAlignment(Qt::AlignCenter);
    m_paneles->addWidget(m_aviso);
    m_panelParto = construirParto();
    m_paneles->addWidget(m_panelParto);
    m_panelMediciones = construirMediciones();
    m_paneles->addWidget(m_panelMediciones);
    m_panelEditor = construirEditor();
    m_paneles->addWidget(m_panelEditor);
    m_panelLocaliza = construirLocaliza();
    m_paneles->addWidget(m_panelLocaliza);
    m_panelSalud = construirSalud();
    m_paneles->addWidget(m_panelSalud);
    raiz->addWidget(m_paneles, 1);

    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmAnimal::cmdAceptar_Click);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &frmAnimal::cmdCancelar_Click);
    connect(m_cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(m_cboIdentifica, &QComboBox::activated, this, [this] { cboIdentifica_LostFocus(); });
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int i) {
        // A click on the tab already selected runs the switch too.
        if (i == m_tabs->currentIndex())
            tabHistoria_Click();
    });
    connect(m_tabs, &QTabBar::currentChanged, this, [this] {
        if (!m_cargando)
            tabHistoria_Click();
    });
}

QWidget* frmAnimal::construirResena()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("picHistoria1"));
    auto* g = new QGridLayout(p);
    int fila = 0;
    auto etiqueta = [&](const QString& t, int f, int c) { g->addWidget(new QLabel(t, p), f, c); };

    m_txtNumero = caja(p, "txtNumero");
    m_txtNombre = caja(p, "txtNombre");
    m_txtAsociacion = caja(p, "txtAsociacion");
    m_txtMicrochip = caja(p, "txtMicrochip");
    etiqueta(QStringLiteral("Número"), fila, 0);
    g->addWidget(m_txtNumero, fila, 1);
    etiqueta(QStringLiteral("Nombre"), fila, 2);
    g->addWidget(m_txtNombre, fila, 3);
    etiqueta(QStringLiteral("Nro. Asociación"), fila, 4);
    g->addWidget(m_txtAsociacion, fila, 5);
    ++fila;
    m_dtpNacimiento = selector(p, "dtpNacimiento");
    m_dtpIngresoSistema = selector(p, "dtpIngresoSistema");
    m_dtpIngresoGranja = selector(p, "dtpIngresoGranja");
    m_dtpNacimiento->editor()->setCampo(QStringLiteral("Nacimiento"));
    m_dtpIngresoSistema->editor()->setCampo(QStringLiteral("Ingreso sistema"));
    m_dtpIngresoGranja->editor()->setCampo(QStringLiteral("Ingreso granja"));
    m_lblFechaNacimiento = new QLabel(QStringLiteral("Nacimiento"), p);
    g->addWidget(m_lblFechaNacimiento, fila, 0);
    g->addWidget(m_dtpNacimiento, fila, 1);
    etiqueta(QStringLiteral("Ingreso sistema"), fila, 2);
    g->addWidget(m_dtpIngresoSistema, fila, 3);
    etiqueta(QStringLiteral("Ingreso granja"), fila, 4);
    g->addWidget(m_dtpIngresoGranja, fila, 5);
    ++fila;
    m_cboPadre = lista(p, "cboPadre");
    m_txtAsociacionPadre = caja(p, "txtAsociacionPadre");
    m_txtRazaPadre = caja(p, "txtRazaPadre");
    auto* lblPadre = new QLabel(QStringLiteral("Padre"), p);
    lblPadre->setObjectName(QStringLiteral("lblPadre"));
    lblPadre->installEventFilter(this);
    g->addWidget(lblPadre, fila, 0);
    g->addWidget(m_cboPadre, fila, 1);
    etiqueta(QStringLiteral("Asoc. padre"), fila, 2);
    g->addWidget(m_txtAsociacionPadre, fila, 3);
    etiqueta(QStringLiteral("Raza padre"), fila, 4);
    g->addWidget(m_txtRazaPadre, fila, 5);
    ++fila;
    m_cboMadre = lista(p, "cboMadre");
    m_txtAsociacionMadre = caja(p, "txtAsociacionMadre");
    m_txtRazaMadre = caja(p, "txtRazaMadre");
    auto* lblMadre = new QLabel(QStringLiteral("Madre"), p);
    lblMadre->setObjectName(QStringLiteral("lblMadre"));
    lblMadre->installEventFilter(this);
    g->addWidget(lblMadre, fila, 0);
    g->addWidget(m_cboMadre, fila, 1);
    etiqueta(QStringLiteral("Asoc. madre"), fila, 2);
    g->addWidget(m_txtAsociacionMadre, fila, 3);
    etiqueta(QStringLiteral("Raza madre"), fila, 4);
    g->addWidget(m_txtRazaMadre, fila, 5);
    for (QLineEdit* e : {m_txtRazaPadre, m_txtRazaMadre})
        e->setReadOnly(true);
    for (auto [nombre, fila0, hembra] : {std::tuple{"cmdPadre", fila - 1, false}, std::tuple{"cmdMadre", fila, true}}) {
        auto* b = new QPushButton(QStringLiteral("..."), p);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setMaximumWidth(30);
        b->setToolTip(hembra ? QStringLiteral("Madre por referencia") : QStringLiteral("Padre por referencia"));
        g->addWidget(b, fila0, 6);
        connect(b, &QPushButton::clicked, this, [this, h = hembra] { cmdPadreReferencia_Click(h); });
    }
    ++fila;

    // Sex frame.
    m_fraSexo = new QGroupBox(QStringLiteral("Sexo"), p);
    m_fraSexo->setObjectName(QStringLiteral("fraSexo"));
    auto* s = new QGridLayout(m_fraSexo);
    m_optSex[0] = new QRadioButton(QStringLiteral("Macho"), m_fraSexo);
    m_optSex[1] = new QRadioButton(QStringLiteral("Hembra"), m_fraSexo);
    m_optSex[0]->setObjectName(QStringLiteral("optSex1"));
    m_optSex[1]->setObjectName(QStringLiteral("optSex2"));
    m_chkReprod = new QCheckBox(QStringLiteral("Reprod."), m_fraSexo);
    m_chkPajilla = new QCheckBox(QStringLiteral("Pajilla"), m_fraSexo);
    m_chkCastrado = new QCheckBox(QStringLiteral("Castrado"), m_fraSexo);
    m_chkReprod->setObjectName(QStringLiteral("chkReprod"));
    m_chkPajilla->setObjectName(QStringLiteral("chkPajilla"));
    m_chkCastrado->setObjectName(QStringLiteral("chkCastrado"));
    m_dtFechaCastrado = selector(m_fraSexo, "dtFechaCastrado");
    m_txtNumeroParto = caja(m_fraSexo, "txtNumeroParto");
    m_dtFechaParto = selector(m_fraSexo, "dtFechaParto");
    m_dtFechaCastrado->editor()->setCampo(QStringLiteral("Fecha castración"));
    m_dtFechaParto->editor()->setCampo(QStringLiteral("Fecha parto"));
    s->addWidget(m_optSex[0], 0, 0);
    s->addWidget(m_optSex[1], 0, 1);
    s->addWidget(m_chkReprod, 0, 2);
    s->addWidget(m_chkPajilla, 0, 3);
    s->addWidget(m_chkCastrado, 1, 0);
    s->addWidget(m_dtFechaCastrado, 1, 1);
    s->addWidget(new QLabel(QStringLiteral("Número Parto"), m_fraSexo), 1, 2);
    s->addWidget(m_txtNumeroParto, 1, 3);
    s->addWidget(m_dtFechaParto, 1, 4);
    g->addWidget(m_fraSexo, fila, 0, 1, 6);
    ++fila;

    m_cboMotivoIngreso = lista(p, "cboMotivoIngreso");
    m_chkPresente = new QCheckBox(QStringLiteral("Presente"), p);
    m_chkPresente->setObjectName(QStringLiteral("chkPresente"));
    m_txtFechaSalida = cajaFecha(p, "txtFechaSalida", QStringLiteral("Fecha salida"));
    m_cboMotivoSalida = lista(p, "cboMotivoSalida");
    etiqueta(QStringLiteral("Motivo ingreso"), fila, 0);
    g->addWidget(m_cboMotivoIngreso, fila, 1);
    g->addWidget(m_chkPresente, fila, 2);
    etiqueta(QStringLiteral("Fecha salida"), fila, 3);
    g->addWidget(m_txtFechaSalida, fila, 4);
    g->addWidget(m_cboMotivoSalida, fila, 5);
    ++fila;
    m_txtFechaDestete = cajaFecha(p, "txtFechaDestete", QStringLiteral("Fecha destete"));
    m_cmbTipoDestete = lista(p, "cmbTipoDestete");
    m_cboTipoParto = lista(p, "cboTipoParto");
    etiqueta(QStringLiteral("Fecha destete"), fila, 0);
    g->addWidget(m_txtFechaDestete, fila, 1);
    etiqueta(QStringLiteral("Tipo destete"), fila, 2);
    g->addWidget(m_cmbTipoDestete, fila, 3);
    etiqueta(QStringLiteral("Tipo parto"), fila, 4);
    g->addWidget(m_cboTipoParto, fila, 5);
    ++fila;
    m_cmbTipoConcepcion = lista(p, "cmbTipoConcepcion");
    m_cmbPosicionPrefijo = lista(p, "cmbPosicionPrefijo");
    m_cmbPosicIdentif = lista(p, "cmbPosicIdentif");
    m_cmbPosConsLetra = lista(p, "cmbPosConsLetra");
    etiqueta(QStringLiteral("Concepción"), fila, 0);
    g->addWidget(m_cmbTipoConcepcion, fila, 1);
    etiqueta(QStringLiteral("Pos. Prefijo"), fila, 2);
    g->addWidget(m_cmbPosicionPrefijo, fila, 3);
    etiqueta(QStringLiteral("Pos.Identif."), fila, 4);
    g->addWidget(m_cmbPosicIdentif, fila, 5);
    ++fila;
    etiqueta(QStringLiteral("Pos.Cns.Letra"), fila, 0);
    g->addWidget(m_cmbPosConsLetra, fila, 1);
    m_txtColor = caja(p, "txtColor");
    m_txtPuntaje = caja(p, "txtPuntaje");
    etiqueta(QStringLiteral("Color"), fila, 2);
    g->addWidget(m_txtColor, fila, 3);
    etiqueta(QStringLiteral("Puntaje"), fila, 4);
    g->addWidget(m_txtPuntaje, fila, 5);
    ++fila;

    m_chkEmbrion = new QCheckBox(QStringLiteral("Transf. embriones"), p);
    m_chkEmbrion->setObjectName(QStringLiteral("chkEmbrion"));
    m_fraTransferencia = new QWidget(p);
    m_fraTransferencia->setObjectName(QStringLiteral("fraTransferencia"));
    auto* t = new QHBoxLayout(m_fraTransferencia);
    t->setContentsMargins(0, 0, 0, 0);
    m_cboMadreReceptora = lista(m_fraTransferencia, "cboMadreReceptora");
    m_txtEdadEmbrion = caja(m_fraTransferencia, "txtEdadEmbrion");
    t->addWidget(new QLabel(QStringLiteral("Receptora"), m_fraTransferencia));
    t->addWidget(m_cboMadreReceptora);
    t->addWidget(new QLabel(QStringLiteral("Edad embrión"), m_fraTransferencia));
    t->addWidget(m_txtEdadEmbrion);
    g->addWidget(m_chkEmbrion, fila, 0);
    g->addWidget(m_fraTransferencia, fila, 1, 1, 3);
    m_txtMicrochip->setParent(p);
    auto* lblMicrochip = new QLabel(QStringLiteral("Microchip"), p);
    lblMicrochip->setObjectName(QStringLiteral("Label64"));
    lblMicrochip->installEventFilter(this);
    g->addWidget(lblMicrochip, fila, 4);
    g->addWidget(m_txtMicrochip, fila, 5);
    m_cmdCapturarMicrochip = new QPushButton(QStringLiteral("..."), p);
    m_cmdCapturarMicrochip->setObjectName(QStringLiteral("cmdCapturarMicrochip"));
    m_cmdCapturarMicrochip->setMaximumWidth(30);
    m_cmdCapturarMicrochip->setToolTip(QStringLiteral("Leer el microchip"));
    g->addWidget(m_cmdCapturarMicrochip, fila, 6);
    connect(m_cmdCapturarMicrochip, &QPushButton::clicked, this, &frmAnimal::cmdCapturarMicrochip_Click);
    ++fila;
    m_txtFamilia = caja(p, "txtFamilia");
    m_txtRaza = caja(p, "txtRaza");
    m_txtRaza->setReadOnly(true);
    m_cmdRaza = new QPushButton(QStringLiteral("Raza..."), p);
    m_cmdRaza->setObjectName(QStringLiteral("cmdRaza"));
    etiqueta(QStringLiteral("Familia"), fila, 0);
    g->addWidget(m_txtFamilia, fila, 1);
    etiqueta(QStringLiteral("Raza"), fila, 2);
    g->addWidget(m_txtRaza, fila, 3, 1, 2);
    g->addWidget(m_cmdRaza, fila, 5);
    ++fila;
    m_txtComentarios = new QTextEdit(p);
    m_txtComentarios->setObjectName(QStringLiteral("txtComentarios"));
    m_txtComentarios->setAcceptRichText(false);
    m_txtComentarios->setTabChangesFocus(true);
    m_txtComentarios->setMaximumHeight(60);
    etiqueta(QStringLiteral("Comentarios"), fila, 0);
    g->addWidget(m_txtComentarios, fila, 1, 1, 5);
    ++fila;

    auto* botones = new QHBoxLayout;
    auto boton = [&](const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto, p);
        b->setObjectName(QString::fromLatin1(nombre));
        botones->addWidget(b);
        return b;
    };
    m_cmdEliminar = boton("cmdEliminar", QStringLiteral("Borrar"));
    m_cmdGrupos = boton("cmdGrupos", QStringLiteral("Grupos"));
    m_cmdGenealogia = boton("cmdGenealogia", QStringLiteral("Genealogía"));
    m_cmdValor = boton("cmdValor", QStringLiteral("Valor"));
    m_cmdIdentifica = boton("cmdIdentifica", QStringLiteral("Foto"));
    m_cmdTrazabilidad = boton("cmdTrazabilidad", QStringLiteral("Trazabilidad"));
    m_ComdHistoria = boton("ComdHistoria", QStringLiteral("Historia"));
    botones->addStretch();
    g->addLayout(botones, fila, 0, 1, 6);
    g->setRowStretch(fila + 1, 1);

    connect(m_cmdEliminar, &QPushButton::clicked, this, &frmAnimal::cmdEliminar_Click);
    const std::pair<QPushButton*, Enlaces::Comando Enlaces::*> comandos[] = {{m_cmdGrupos, &Enlaces::abrirGrupos},
                                                                             {m_cmdGenealogia, &Enlaces::abrirGenealogia},
                                                                             {m_cmdValor, &Enlaces::abrirValor},
                                                                             {m_ComdHistoria, &Enlaces::abrirHistoria}};
    for (const auto& [b, comando] : comandos)
        connect(b, &QPushButton::clicked, this, [this, comando = comando] {
            const Enlaces::Comando& abrir = enlaces().*comando;
            if (abrir)
                abrir(m_cboIdentifica->currentData().toLongLong(), m_cboIdentifica->currentText().trimmed());
            else
                noDisponible();
        });
    connect(m_cmdIdentifica, &QPushButton::clicked, this, &frmAnimal::cmdIdentifica_Click);
    connect(m_cmdTrazabilidad, &QPushButton::clicked, this, &frmAnimal::cmdTrazabilidad_Click);
    connect(m_cmdRaza, &QPushButton::clicked, this, &frmAnimal::cmdRaza_Click);
    return p;
}

// Every edit of the record tab marks it changed; a few fields also show,
// hide or fill their neighbours.
void frmAnimal::conectarCambios()
{
    for (QLineEdit* e : {m_txtNombre, m_txtAsociacion, m_txtMicrochip, m_txtFamilia, m_txtColor, m_txtPuntaje,
                         static_cast<QLineEdit*>(m_txtFechaDestete), static_cast<QLineEdit*>(m_txtFechaSalida),
                         m_txtAsociacionPadre, m_txtAsociacionMadre, m_txtEdadEmbrion, m_txtNumeroParto})
        connect(e, &QLineEdit::textChanged, this, &frmAnimal::marcarCambio);
    connect(m_txtComentarios, &QTextEdit::textChanged, this, &frmAnimal::marcarCambio);
    connect(m_txtNumero, &QLineEdit::textChanged, this, [this] {
        if (m_cargando)
            return;
        m_estado.cambioNumero = true;
        basAnimales::FichaAnimalModificada = true;
        m_fraSexo->setEnabled(NumeroDe(m_txtNumero->text()) > 0);
    });
    for (SelectorFecha* s : {m_dtpNacimiento, m_dtpIngresoSistema, m_dtpIngresoGranja, m_dtFechaCastrado})
        connect(s, &SelectorFecha::Change, this, &frmAnimal::marcarCambio);
    connect(m_dtFechaParto, &SelectorFecha::Change, this, [this] {
        if (m_cargando)
            return;
        m_estado.cambioFechaParto = true;
        basAnimales::FichaAnimalModificada = true;
    });
    for (QComboBox* c : {m_cboMotivoIngreso, m_cboMotivoSalida, m_cboTipoParto, m_cmbTipoConcepcion, m_cmbTipoDestete,
                         m_cmbPosicionPrefijo, m_cmbPosConsLetra, m_cmbPosicIdentif, m_cboMadreReceptora})
        connect(c, &QComboBox::currentIndexChanged, this, &frmAnimal::marcarCambio);
    // An exit reason puts today in an empty exit date.
    connect(m_cboMotivoSalida, &QComboBox::activated, this, [this] {
        if (codigoDe(m_cboMotivoSalida) > 0 && m_cboIdentifica->currentIndex() <= 0) {
            Dialogos::MsgBox(QStringLiteral("No puede registrar la salida del animal sin haberlo creado."), Dialogos::vbOKOnly);
            m_cboMotivoSalida->setCurrentIndex(m_cboMotivoSalida->count() > 0 ? 0 : -1);
            return;
        }
        // A motive puts today in the exit date; none empties it.
        m_txtFechaSalida->setDate(codigoDe(m_cboMotivoSalida) > 0 ? Reloj::Hoy() : QDate());
    });
    auto padre = [this](QComboBox* cbo, QLineEdit* raza, QLineEdit* asociacion) {
        connect(cbo, &QComboBox::currentIndexChanged, this, [this, cbo, raza, asociacion] {
            if (m_cargando)
                return;
            marcarCambio();
            const qint64 id = codigoDe(cbo);
            raza->setText(id > 0 ? DatosRaza(*conexion(), id).texto : QString());
            asociacion->setText(id > 0 ? conexion()->scalar(QStringLiteral("SELECT NumAsoc FROM Animales WHERE IDAnimal = ?"), {id})
                                             .toString()
                                       : QString());
            asociacion->setEnabled(id > 0);
        });
    };
    padre(m_cboPadre, m_txtRazaPadre, m_txtAsociacionPadre);
    padre(m_cboMadre, m_txtRazaMadre, m_txtAsociacionMadre);
    connect(m_optSex[0], &QRadioButton::clicked, this, [this] { optSex_Click(1); });
    connect(m_optSex[1], &QRadioButton::clicked, this, [this] { optSex_Click(2); });
    connect(m_chkPajilla, &QCheckBox::toggled, this, [this](bool marcada) {
        marcarCambio();
        m_chkPresente->setEnabled(!marcada);
        if (marcada) {
            m_chkPresente->setChecked(false);
            m_chkReprod->setChecked(true);
            if (!m_cargando && !m_optSex[0]->isChecked()) {
                m_optSex[0]->setChecked(true);
                optSex_Click(1);
            }
        } else if (!m_cargando) {
            m_chkPresente->setChecked(true);
        }
    });
    connect(m_chkReprod, &QCheckBox::toggled, this, &frmAnimal::marcarCambio);
    connect(m_chkPresente, &QCheckBox::toggled, this, &frmAnimal::marcarCambio);
    connect(m_chkCastrado, &QCheckBox::toggled, this, [this](bool marcada) {
        marcarCambio();
        m_dtFechaCastrado->setVisible(marcada);
        if (marcada && !m_cargando)
            m_dtFechaCastrado->setValue(Reloj::Hoy());
    });
    for (QWidget* w : {static_cast<QWidget*>(m_txtNombre), static_cast<QWidget*>(m_txtFechaDestete),
                       static_cast<QWidget*>(m_txtFechaSalida)})
        w->installEventFilter(this);
    // A calving number shows its date picker, on the stored date when there is one.
    connect(m_txtNumeroParto, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.trimmed().isEmpty()) {
            m_txtNumeroParto->setText(QStringLiteral("0"));
            return;
        }
        const qint64 n = NumeroDe(t);
        m_dtFechaParto->setVisible(n > 0);
        if (n <= 0 || m_cargando)
            return;
        const QVariant f = conexion()->scalar(QStringLiteral("SELECT Fecha FROM Partos WHERE IDAnimal = ? AND IDParto = ?"),
                                              {NumeroDe(m_txtNumero->text()), n});
        m_dtFechaParto->setValue(f.isNull() ? QVariant(Reloj::Hoy()) : QVariant(db::toDateTime(f).date()));
    });
    connect(m_chkEmbrion, &QCheckBox::toggled, this, [this](bool marcada) {
        marcarCambio();
        m_fraTransferencia->setVisible(marcada);
        if (marcada && m_cboMadreReceptora->count() > 0 && m_cboMadreReceptora->currentIndex() < 0)
            m_cboMadreReceptora->setCurrentIndex(0);
    });
}

void frmAnimal::marcarCambio()
{
    if (!m_cargando)
        basAnimales::FichaAnimalModificada = true;
}

void frmAnimal::noDisponible()
{
    informar(QStringLiteral("Esta opción aún no está disponible en esta versión."));
}

// ---- lists ---------------------------------------------------------------------------------

void frmAnimal::LeeIdentificaciones()
{
    try {
        llenar(m_cboIdentifica, Identificaciones(*conexion(), g_TipoIdentifica));
    } catch (const db::Error& e) {
        informar(QStringLiteral("No se pudo leer la lista de animales: ") + e.description, Dialogos::vbExclamation);
    }
}

void frmAnimal::cargarCombosPadres()
{
    llenar(m_cboPadre, Padres(*conexion(), false, g_TipoIdentifica));
    const Lista madres = Padres(*conexion(), true, g_TipoIdentifica);
    llenar(m_cboMadre, madres);
    // The recipient list keeps the order it is given.
    llenar(m_cboMadreReceptora, madres);
}

void frmAnimal::llenarListas()
{
    const Listas l = ListasResena(*conexion());
    llenar(m_cboMotivoIngreso, l.motivosIngreso);
    m_cboMotivoIngreso->setCurrentIndex(l.motivosIngreso.empty() ? -1 : 0);
    llenar(m_cmbTipoConcepcion, l.tiposConcepcion);
    m_cmbTipoConcepcion->setCurrentIndex(l.tiposConcepcion.size() > 2 ? 2 : -1);
    llenar(m_cmbTipoDestete, l.tiposDestete);
    m_cmbTipoDestete->setCurrentIndex(l.tiposDestete.empty() ? -1 : 0);
    for (QComboBox* c : {m_cmbPosicionPrefijo, m_cmbPosicIdentif, m_cmbPosConsLetra})
        llenar(c, l.posiciones);
    llenar(m_cboMotivoSalida, l.motivosSalida);
    llenar(m_cboTipoParto, l.tiposParto);
    cargarCombosPadres();
}

// ---- the tab strip -------------------------------------------------------------------------

QStringList frmAnimal::clavesPestanas() const
{
    QStringList c;
    for (int i = 0; i < m_tabs->count(); ++i)
        c << m_tabs->tabData(i).toString();
    return c;
}

int frmAnimal::NumeroParto(const QString& clave)
{
    static const QRegularExpression digitos(QStringLiteral("^Parto(\\d+)$"));
    const auto m = digitos.match(clave);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

void frmAnimal::quitarPestanasParto()
{
    const bool antes = m_cargando;
    m_cargando = true;
    for (int i = 0; i < m_tabs->count();)
        if (m_tabs->tabData(i).toString().startsWith(QStringLiteral("Parto")))
            m_tabs->removeTab(i);
        else
            ++i;
    m_cargando = antes;
}

void frmAnimal::agregarPestanaParto(int numero)
{
    const QString clave = QStringLiteral("Parto%1").arg(numero, 2, 10, QLatin1Char('0'));
    if (clavesPestanas().contains(clave))
        return;
    const bool antes = m_cargando;
    m_cargando = true;
    m_tabs->setTabData(m_tabs->addTab(QStringLiteral("Parto %1").arg(numero)), clave);
    m_cargando = antes;
}

void frmAnimal::ponerPestanasSexo(bool macho)
{
    const bool antes = m_cargando;
    m_cargando = true;
    if (m_tabs->count() < 5) {
        const std::pair<const char*, const char*> fijas[] = {
            {"Localiza", "Localización"}, {"Preventiva", "Preventiva"}, {"Curativa", "Curativa"},
            {"MedicionUltrasonido", "Medición Ultrasonido"}};
        for (const auto& [clave, titulo] : fijas)
            m_tabs->setTabData(m_tabs->addTab(QString::fromUtf8(titulo)), QString::fromLatin1(clave));
    } else {
        while (m_tabs->count() > 5)
            m_tabs->removeTab(m_tabs->count() - 1);
    }
    if (macho) {
        const std::pair<const char*, const char*> propias[] = {
            {"Perimetro", "P.Escrotal"}, {"Fertilidad", "Fertilidad"}, {"Peso", "Peso"}, {"Lana", "Lana"}};
        for (const auto& [clave, titulo] : propias)
            m_tabs->setTabData(m_tabs->addTab(QString::fromLatin1(titulo)), QString::fromLatin1(clave));
        m_tabs->setTabToolTip(m_tabs->count() - 1, QStringLiteral("Evaluación de fertilidad"));
    }
    m_cargando = antes;
}

void frmAnimal::seleccionarPestana(int indice)
{
    const bool antes = m_cargando;
    m_cargando = true;
    m_tabs->setCurrentIndex(indice);
    m_cargando = antes;
    tabHistoria_Click();
}

void frmAnimal::tabHistoria_Click()
{
    // Leaving the editor by another tab closes it.
    if (m_cmdApply->text() == QLatin1String("C&errar"))
        m_cmdApply->setText(QStringLiteral("&Aplicar"));
    const QString clave = m_tabs->tabData(m_tabs->currentIndex()).toString();
    if (m_cboIdentifica->currentIndex() <= 0 && clave != QLatin1String("Resena")) {
        informar(QStringLiteral("Debe seleccionar un animal."));
        seleccionarPestana(0);
        return;
    }
    if (clave == QLatin1String("Resena")) {
        m_paneles->setCurrentIndex(0);
        AlistarResenaAnimal();
        return;
    }
    if (clave == QLatin1String("Localiza")) {
        m_paneles->setCurrentWidget(m_panelLocaliza);
        AlistaRejillaLocalizacion();
        return;
    }
    using MedicionesAnimal::Tipo;
    if (clave == QLatin1String("Peso") || clave == QLatin1String("Lana") || clave == QLatin1String("Perimetro")) {
        m_paneles->setCurrentWidget(m_panelMediciones);
        AlistaRejillaMediciones(clave == QLatin1String("Peso")   ? Tipo::Peso
                                : clave == QLatin1String("Lana") ? Tipo::Lana
                                                                 : Tipo::Perimetro);
        return;
    }
    const std::pair<const char*, SaludAnimal::Tipo> salud[] = {{"MedicionUltrasonido", SaludAnimal::Tipo::Ultrasonido},
                                                               {"Fertilidad", SaludAnimal::Tipo::Fertilidad},
                                                               {"Preventiva", SaludAnimal::Tipo::Preventiva},
                                                               {"Curativa", SaludAnimal::Tipo::Curativa}};
    for (const auto& [nombre, tipo] : salud) {
        if (clave == QLatin1String(nombre)) {
            m_paneles->setCurrentWidget(m_panelSalud);
            AlistaRejillaSalud(tipo);
            return;
        }
    }
    if (const int parto = NumeroParto(clave); clave.startsWith(QLatin1String("Parto"))) {
        m_paneles->setCurrentWidget(m_panelParto);
        CargarDatosParto(parto);
        return;
    }
    m_paneles->setCurrentIndex(1);
}

void frmAnimal::optSex_Click(int index)
{
    const bool macho = index == 1;
    ponerPestanasSexo(macho);
    if (enlaces().categoria && fechaDe(m_dtpNacimiento).isValid()) {
        const int cat = enlaces().categoria(fechaDe(m_dtpNacimiento), macho ? 0 : -1, NumeroDe(m_txtNumero->text()));
        const QString nombre = conexion()->scalar(QStringLiteral("SELECT Nombre FROM Categorias WHERE IDCategoria = ?"), {cat}).toString();
        if (!nombre.isEmpty())
            m_txtCategoria->setText(nombre);
    }
    for (QCheckBox* c : {m_chkCastrado, m_chkPajilla, m_chkReprod}) {
        if (!macho)
            c->setChecked(false);
        c->setEnabled(macho);
    }
    m_dtFechaCastrado->setVisible(false);
    m_txtNumeroParto->setEnabled(!macho);
    if (macho)
        m_dtFechaParto->setVisible(false);
    m_txtNumeroParto->setText(QStringLiteral("0"));
    marcarCambio();
}

// ---- the calving tab ----------------------------------------------------------------------

QWidget* frmAnimal::construirParto()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("picHistoria5"));
    auto* g = new QGridLayout(p);
    QFont fija(QStringLiteral("Monospace"));
    fija.setStyleHint(QFont::TypeWriter);
    auto cajaSolo = [&](const char* nombre) {
        QLineEdit* e = caja(p, nombre);
        e->setReadOnly(true);
        return e;
    };
    auto listaFija = [&](const char* nombre) {
        QComboBox* c = lista(p, nombre);
        c->setFont(fija);
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        return c;
    };
    int fila = 0;
    auto par = [&](const QString& etiqueta, QWidget* w, int col, const char* nombreEtiqueta = nullptr) {
        auto* l = new QLabel(etiqueta, p);
        if (nombreEtiqueta)
            l->setObjectName(QString::fromLatin1(nombreEtiqueta));
        g->addWidget(l, fila, col);
        g->addWidget(w, fila, col + 1);
    };
    par(QStringLiteral("Fecha parto"), cajaSolo("txtFechaParto"), 0);
    par(QStringLiteral("Prolificidad"), cajaSolo("txtTipoParto"), 2);
    par(QStringLiteral("Interparto"), cajaSolo("txtInterparto"), 4);
    ++fila;
    par(QStringLiteral("Fecha parto anterior"), cajaSolo("txtFechaPartoAnterior"), 0, "LabelPartoAnterior");
    par(QStringLiteral("Días Abiertos"), cajaSolo("txtDiasAbiertos"), 2);
    m_cmdBorrar = new QPushButton(QStringLiteral("Borrar Parto ..."), p);
    m_cmdBorrar->setObjectName(QStringLiteral("cmdBorrar"));
    connect(m_cmdBorrar, &QPushButton::clicked, this, &frmAnimal::cmdBorrar_Click);
    g->addWidget(m_cmdBorrar, fila, 5);
    ++fila;
    par(QStringLiteral("Cría"), listaFija("cboCriaParto"), 0, "lblCria");
    if (auto* lblCria = p->findChild<QLabel*>(QStringLiteral("lblCria")))
        lblCria->installEventFilter(this);
    par(QStringLiteral("Sexo"), cajaSolo("txtSexoParto"), 2);
    par(QStringLiteral("Peso al Nacer"), cajaSolo("txtPesoNacimientoCria"), 4);
    ++fila;
    par(QStringLiteral("Pesajes cría"), listaFija("cboCriaPeso"), 0);
    ++fila;
    g->addWidget(new QLabel(QStringLiteral("Servicios"), p), fila, 0);
    g->addWidget(listaFija("cboServicioParto"), fila, 1, 1, 5);
    ++fila;
    g->addWidget(new QLabel(QStringLiteral("Ctrl. Reprod."), p), fila, 0);
    g->addWidget(listaFija("cboPalpacionParto"), fila, 1, 1, 5);
    ++fila;
    par(QStringLiteral("Parto esperado"), cajaSolo("txtFechaEsperada"), 0);
    par(QStringLiteral("Serv/Ctrl.Repr."), cajaSolo("txtPalpServ"), 2);
    ++fila;
    g->addWidget(new QLabel(QStringLiteral("Abortos"), p), fila, 0);
    g->addWidget(listaFija("cboAbortos"), fila, 1, 1, 5);
    ++fila;
    par(QStringLiteral("Pesajes"), listaFija("cboPeso"), 0);
    par(QStringLiteral("Cond. corp."), listaFija("cboCondicion"), 2);
    par(QStringLiteral("Lana (Kgs)"), listaFija("cboLana"), 4);
    ++fila;
    auto* leche = new QGroupBox(QStringLiteral("Producción lechera"), p);
    leche->setObjectName(QStringLiteral("fraLeche"));
    auto* l = new QGridLayout(leche);
    l->addWidget(new QLabel(QStringLiteral("Controles  lecheros"), leche), 0, 0);
    QComboBox* cboLeche = lista(leche, "cboLeche");
    cboLeche->setFont(fija);
    l->addWidget(cboLeche, 0, 1, 1, 5);
    const std::pair<const char*, const char*> cajas[] = {{"txtOrdeno", "1er ordeño"}, {"txtLitros", "Lt. lact."},
                                                         {"txt305Dias", "305 d."},    {"txtDuracion", "Dias lact."},
                                                         {"txtPromedio", "Prom."},    {"txtSecado", "Secado"}};
    int k = 0;
    for (const auto& [nombre, titulo] : cajas) {
        QLineEdit* e = caja(leche, nombre);
        e->setReadOnly(true);
        l->addWidget(new QLabel(QString::fromUtf8(titulo), leche), 1 + k / 3, (k % 3) * 2);
        l->addWidget(e, 1 + k / 3, (k % 3) * 2 + 1);
        ++k;
    }
    g->addWidget(leche, fila, 0, 1, 6);
    g->setRowStretch(fila + 1, 1);
    connect(p->findChild<QComboBox*>(QStringLiteral("cboCriaParto")), &QComboBox::activated, this, &frmAnimal::cboCriaParto_Click);
    p->findChild<QComboBox*>(QStringLiteral("cboCriaParto"))->installEventFilter(this);
    // "..." beside a list opens the event-entry window on that event.
    // Each opens its ribbon command's entry window and places it over this
    // one: top and left offsets, width and height, in twips.
    struct Entrada {
        const char* nombre;
        int comando;
        QRect lugar;  // x = left offset, y = top offset
    };
    const Entrada entradas[] = {{"cmdServicios", 902, {400, 2750, 15000, 4000}},
                                {"cmdPalpaciones", 903, {400, 3350, 10300, 4000}},
                                {"cmdPartos", 904, {400, 4050, 14000, 4000}},
                                {"cmdPesajes", 1102, {4000, 3950, 9000, 4000}},
                                {"cmdCondicionesCorporales", 1103, {4000, 3950, 6000, 4000}},
                                {"cmdLana", 1459, {4000, 5150, 6000, 4000}},
                                {"cmdControlLechero", 1003, {5500, 3950, 12300, 4000}},
                                {"cmdSecados", 1004, {4000, 3950, 10000, 4000}}};
    auto* botones = new QHBoxLayout;
    botones->addWidget(new QLabel(QStringLiteral("Registrar:"), p));
    const char* titulos[] = {"Servicios", "Ctrl. Repr.", "Partos", "Pesajes", "Cond. corp.", "Lana", "Leche", "Secados"};
    int t = 0;
    for (const Entrada& e : entradas) {
        auto* b = new QPushButton(QString::fromUtf8(titulos[t++]) + QStringLiteral(" ..."), p);
        b->setObjectName(QString::fromLatin1(e.nombre));
        connect(b, &QPushButton::clicked, this, [this, id = e.comando, lugar = e.lugar] {
            if (!enlaces().abrirEntrada) {
                noDisponible();
                return;
            }
            enlaces().abrirEntrada(id);
            DimensionarFrmDatos(lugar.y(), lugar.x(), lugar.width(), lugar.height());
        });
        botones->addWidget(b);
    }
    botones->addStretch();
    g->setRowStretch(fila + 1, 0);
    g->addLayout(botones, fila + 1, 0, 1, 6);
    auto* otros = new QHBoxLayout;
    auto otro = [&](const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto, p);
        b->setObjectName(QString::fromLatin1(nombre));
        otros->addWidget(b);
        return b;
    };
    connect(otro("cmdVincularCria", QStringLiteral("Vincular Cría")), &QPushButton::clicked, this, &frmAnimal::cmdVincularCria_Click);
    connect(otro("cmdGrafLecheActual", QStringLiteral("Lact. Act.")), &QPushButton::clicked, this,
            &frmAnimal::cmdGrafLecheActual_Click);
    otros->addStretch();
    ++fila;
    g->addLayout(otros, fila + 1, 0, 1, 6);
    construirBotonesGraficos(p, g, fila + 2);
    g->setRowStretch(fila + 3, 1);
    // F2 released on a list opens the editor of its events.
    const std::pair<const char*, const char*> atajos[] = {
        {"cboServicioParto", "Servicios"}, {"cboPalpacionParto", "Palpaciones"}, {"cboAbortos", "Abortos"}, {"cboPeso", "Peso"},
        {"cboLana", "Lana"},               {"cboCondicion", "Condicion"},        {"cboLeche", "Leche"},     {"txtSecado", "Secado"}};
    for (const auto& [control, tipo] : atajos)
        if (QWidget* w = p->findChild<QWidget*>(QString::fromLatin1(control))) {
            w->setProperty("tipoEvento", QString::fromLatin1(tipo));
            w->setToolTip(QStringLiteral("Oprima F2 para editar"));
            w->installEventFilter(this);
        }
    // The captions are shortcuts to the same editors: a double-click, or a
    // single click on the milk recordings' caption.
    struct Rotulo {
        const char* texto;
        const char* nombre;
        const char* tipo;
        bool simple;
    };
    const Rotulo rotulos[] = {{"Servicios", "lblServicion", "Servicios", false},
                              {"Ctrl. Reprod.", "lblCtrlReproductivo", "Palpaciones", false},
                              {"Abortos", "lblAbortos", "Abortos", false},
                              {"Pesajes", "lblPeso", "Peso", false},
                              {"Cond. corp.", "lblCondicionCorp", "Condicion", false},
                              {"Lana (Kgs)", "lblKgsLana", "Lana", false},
                              {"Controles  lecheros", "lblControlesLecheros", "Leche", true},
                              {"Secado", "lblSecado", "Secado", false}};
    const auto etiquetas = p->findChildren<QLabel*>();
    for (const Rotulo& r : rotulos) {
        for (QLabel* l : etiquetas) {
            if (l->text() != QString::fromUtf8(r.texto) || !l->property("editorRotulo").isNull())
                continue;
            l->setObjectName(QString::fromLatin1(r.nombre));
            l->setProperty("editorRotulo", QString::fromLatin1(r.tipo));
            l->setProperty("editorClicSimple", r.simple);
            l->installEventFilter(this);
            break;
        }
    }
    return p;
}

bool frmAnimal::eventFilter(QObject* objeto, QEvent* evento)
{
    if (const QVariant rotulo = objeto->property("editorRotulo"); rotulo.isValid()) {
        const bool simple = objeto->property("editorClicSimple").toBool();
        if (evento->type() == (simple ? QEvent::MouseButtonRelease : QEvent::MouseButtonDblClick)) {
            EditarDatos(rotulo.toString(), NumeroParto(m_tabs->tabData(m_tabs->currentIndex()).toString()));
            return true;
        }
    }
    if (evento->type() == QEvent::KeyPress && objeto->objectName() == QLatin1String("cboCriaParto")) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            cboCriaParto_Enter();
            return true;
        }
    }
    // Leaving a box by the user's own move (not to a message or a pop-up).
    if (evento->type() == QEvent::FocusOut && !m_cargando) {
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
            if (objeto == m_txtNombre && m_cboIdentifica->currentIndex() <= 0) {
                // A new animal always takes the proposed number.
                m_txtNumero->setText(QString::number(NumeroPropuesto(*conexion())));
                m_txtNumero->setEnabled(false);
            } else if (objeto == m_txtFechaDestete && !m_txtFechaDestete->text().trimmed().isEmpty()) {
                const QDate d = FechaDeTexto(m_txtFechaDestete->text());
                if (!d.isValid() || (fechaDe(m_dtpNacimiento).isValid() && d < fechaDe(m_dtpNacimiento))) {
                    informar(!d.isValid() ? QStringLiteral("Debe capturar una fecha válida.")
                                          : QStringLiteral("La fecha de destete no puede ser menor a la fecha del nacimiento."));
                    m_txtFechaDestete->vaciar();
                } else {
                    m_txtFechaDestete->setDate(d);
                }
            } else if (objeto == m_txtFechaSalida) {
                const QString t = m_txtFechaSalida->text().trimmed();
                const QDate d = FechaDeTexto(t);
                if (!t.isEmpty() && m_cboIdentifica->currentIndex() <= 0) {
                    Dialogos::MsgBox(QStringLiteral("No puede registrar la salida del animal sin haberlo creado."), Dialogos::vbOKOnly);
                    m_txtFechaSalida->vaciar();
                } else if (t.isEmpty()) {
                    if (m_cboMotivoSalida->count() > 0)
                        m_cboMotivoSalida->setCurrentIndex(0);
                } else if (!d.isValid()) {
                    informar(QStringLiteral("Debe ser fecha."));
                    m_txtFechaSalida->vaciar();
                } else if (fechaDe(m_dtpIngresoGranja).isValid() && d < fechaDe(m_dtpIngresoGranja)) {
                    informar(QStringLiteral("La fecha de salida no puede ser menor a la de ingreso a la finca."));
                    m_txtFechaSalida->vaciar();
                } else {
                    m_txtFechaSalida->setDate(d);
                }
            }
        }
    }
    if (evento->type() == QEvent::MouseButtonRelease && objeto->objectName() == QLatin1String("lblMadre")) {
        lblMadre_Click();
        return true;
    }
    if (evento->type() == QEvent::MouseButtonRelease && objeto->objectName() == QLatin1String("lblCria")) {
        lblCria_Click();
        return true;
    }
    if (evento->type() == QEvent::MouseButtonDblClick && objeto->objectName() == QLatin1String("lblPadre")) {
        lblPadre_DblClick();
        return true;
    }
    // A double-click on the chip's caption tells when it was assigned.
    if (evento->type() == QEvent::MouseButtonDblClick && objeto->objectName() == QLatin1String("Label64")) {
        const qint64 id = NumeroDe(m_txtNumero->text());
        if (id > 0) {
            const QVariant f = conexion()->scalar(QStringLiteral("SELECT FechaAsignMicro FROM Animales WHERE IDAnimal = ?"), {id});
            const QDate d = db::toDateTime(f).date();
            if (d.isValid())
                Dialogos::MsgBox(QStringLiteral("La fecha de asignación del microchip fue el ") + QLocale().toString(d, QLocale::ShortFormat));
        }
        return true;
    }
    if (evento->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F2) {
        const QString tipo = objeto->property("tipoEvento").toString();
        if (!tipo.isEmpty()) {
            EditarDatos(tipo, NumeroParto(m_tabs->tabData(m_tabs->currentIndex()).toString()));
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// ---- the location grid ---------------------------------------------------------------------

QWidget* frmAnimal::construirLocaliza()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("picHistoria3"));
    auto* v = new QVBoxLayout(p);
    m_grdLocaliza = new DataGrid(p);
    m_grdLocaliza->setObjectName(QStringLiteral("grdLocaliza"));
    v->addWidget(m_grdLocaliza);
    connect(m_grdLocaliza, &DataGrid::BeforeColUpdate, this, &frmAnimal::grdLocaliza_BeforeColUpdate);
    connect(m_grdLocaliza, &DataGrid::BeforeUpdate, this, &frmAnimal::grdLocaliza_BeforeUpdate);
    connect(m_grdLocaliza, &DataGrid::BeforeDelete, this, &frmAnimal::grdLocaliza_BeforeDelete);
    return p;
}

void frmAnimal::AlistaRejillaLocalizacion()
{
    const qint64 id = m_cboIdentifica->currentData().toLongLong();
    std::vector<EstanciasAnimal::Estancia> filas;
    std::vector<std::pair<qint64, QString>> potreros;
    try {
        filas = EstanciasAnimal::Leer(*conexion(), id);
        potreros = EstanciasAnimal::Potreros(*conexion());
    } catch (const db::Error& e) {
        informar(QStringLiteral("No se pudo leer la localización: ") + e.description, Dialogos::vbExclamation);
    }
    m_grdLocaliza->ClearFields();
    m_grdLocaliza->unbind();
    m_estancias.ReDim(0, int(filas.size()) - 1, 0, 3);
    for (int i = 0; i < int(filas.size()); ++i) {
        const auto& f = filas[size_t(i)];
        m_estancias.setValue(i, 0, f.potrero);
        m_estancias.setValue(i, 1, f.entrada);
        m_estancias.setValue(i, 2, f.salida.isValid() ? QVariant(f.salida) : QVariant());
        m_estancias.setValue(i, 3, f.clave);
    }
    m_grdLocaliza->setArray(&m_estancias);
    m_grdLocaliza->setAllowAddNew(true);
    m_grdLocaliza->setAllowDelete(true);
    m_grdLocaliza->setAllowUpdate(true);
    DataGridColumns& cols = m_grdLocaliza->Columns();
    cols[0].setCaption(QStringLiteral("Potrero"));
    cols[0].setWidth(2000);
    GridValueItems& items = cols[0].ValueItems();
    items.Clear();
    items.setTranslate(true);
    items.setPresentation(dbgComboBox);
    for (const auto& [numero, nombre] : potreros)
        items.Add(numero, nombre);
    cols[1].setCaption(QStringLiteral("Fecha Entrada"));
    cols[2].setCaption(QStringLiteral("Fecha Salida"));
    for (int c : {1, 2}) {
        cols[c].setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
        cols[c].setWidth(1200);
    }
    cols[3].setVisible(false);
}

void frmAnimal::grdLocaliza_BeforeColUpdate(ColUpdateArgs& args)
{
    if (args.ColIndex != 1 && args.ColIndex != 2)
        return;
    DataGridColumn& col = m_grdLocaliza->Columns()[args.ColIndex];
    const QVariant v = col.Value();
    const QString t = v.typeId() == QMetaType::QDate ? TextoFecha(v.toDate()) : v.toString();
    if (t.trimmed().isEmpty() && args.ColIndex == 2) {
        col.setValue(QVariant());
        return;
    }
    const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : FechaDeTexto(t);
    if (!d.isValid() || d > Reloj::Hoy()) {
        informar(!d.isValid() ? QStringLiteral("No es fecha ni hora") : QStringLiteral("La fecha no puede ser mayor a hoy"));
        args.Cancel = 1;
        return;
    }
    col.setValue(d);
}

void frmAnimal::grdLocaliza_BeforeUpdate(CancelArgs& args)
{
    const int fila = m_grdLocaliza->Row();
    auto fecha = [&](int c) {
        const QVariant v = m_grdLocaliza->cellValue(fila, c);
        return v.typeId() == QMetaType::QDate ? v.toDate() : FechaDeTexto(v.toString());
    };
    EstanciasAnimal::Estancia e;
    e.clave = m_grdLocaliza->cellValue(fila, 3).toLongLong();
    e.potrero = m_grdLocaliza->cellValue(fila, 0).toLongLong();
    e.entrada = fecha(1);
    e.salida = fecha(2);
    if (const QString error = EstanciasAnimal::Validar(e); !error.isEmpty()) {
        informar(error);
        args.Cancel = 1;
        return;
    }
    try {
        m_grdLocaliza->setCellValue(fila, 3, EstanciasAnimal::Guardar(*conexion(), m_cboIdentifica->currentData().toLongLong(), e));
    } catch (const db::Error& err) {
        informar(QStringLiteral("No se pudo guardar la estancia: ") + err.description, Dialogos::vbExclamation);
        args.Cancel = 1;
    }
}

void frmAnimal::grdLocaliza_BeforeDelete(CancelArgs& args)
{
    const qint64 clave = m_grdLocaliza->cellValue(m_grdLocaliza->Row(), 3).toLongLong();
    if (clave <= 0)
        return;
    try {
        EstanciasAnimal::Borrar(*conexion(), clave);
    } catch (const db::Error& e) {
        informar(QStringLiteral("No se pudo borrar la estancia; no se borró nada: ") + e.description, Dialogos::vbExclamation);
        args.Cancel = 1;
    }
}

// ---- the health, ultrasound and fertility grid ---------------------------------------------

QWidget* frmAnimal::construirSalud()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("picHistoria4"));
    auto* v = new QVBoxLayout(p);
    m_grdDatos = new DataGrid(p);
    m_grdDatos->setObjectName(QStringLiteral("grdDatos"));
    v->addWidget(m_grdDatos);
    connect(m_grdDatos, &DataGrid::BeforeColUpdate, this, &frmAnimal::grdDatos_BeforeColUpdate);
    connect(m_grdDatos, &DataGrid::BeforeUpdate, this, &frmAnimal::grdDatos_BeforeUpdate);
    connect(m_grdDatos, &DataGrid::BeforeDelete, this, &frmAnimal::grdDatos_BeforeDelete);
    return p;
}

void frmAnimal::AlistaRejillaSalud(SaludAnimal::Tipo tipo)
{
    using SaludAnimal::Tipo;
    m_tipoSalud = tipo;
    m_tablaRejilla = SaludAnimal::ClaveRejilla(tipo);
    const qint64 id = m_cboIdentifica->currentData().toLongLong();
    const auto& columnas = SaludAnimal::Columnas(tipo);
    std::vector<SaludAnimal::Fila> filas;
    SaludAnimal::Lista tratamientos, activos, diagnosticos, cuentas;
    try {
        filas = SaludAnimal::Leer(*conexion(), tipo, id);
        if (tipo == Tipo::Preventiva || tipo == Tipo::Curativa) {
            tratamientos = SaludAnimal::Tratamientos(*conexion(), false);
            activos = SaludAnimal::Tratamientos(*conexion(), true);
            diagnosticos = SaludAnimal::Diagnosticos(*conexion());
            cuentas = SaludAnimal::Cuentas(*conexion());
        }
    } catch (const db::Error& e) {
        informar(QStringLiteral("No se pudieron leer los registros: ") + e.description, Dialogos::vbExclamation);
    }
    m_grdDatos->ClearFields();
    m_grdDatos->unbind();
    m_salud.ReDim(0, int(filas.size()) - 1, 0, int(columnas.size()));
    for (int i = 0; i < int(filas.size()); ++i) {
        const auto& f = filas[size_t(i)];
        m_salud.setValue(i, 0, f.clave);
        for (int c = 0; c < f.valores.size(); ++c)
            m_salud.setValue(i, c + 1, f.valores[c]);
    }
    m_grdDatos->setArray(&m_salud);
    // New preventive treatments come from the entry window, with their supplies.
    m_grdDatos->setAllowAddNew(tipo != Tipo::Preventiva);
    m_grdDatos->setAllowDelete(true);
    // A stored curative row is not changed here.
    m_grdDatos->setAllowUpdate(tipo != Tipo::Curativa);
    DataGridColumns& cols = m_grdDatos->Columns();
    cols[0].setVisible(false);
    for (int c = 0; c < int(columnas.size()); ++c) {
        const SaludAnimal::Columna& col = columnas[size_t(c)];
        DataGridColumn& g = cols[c + 1];
        g.setCaption(col.titulo);
        g.setWidth(col.ancho);
        if (col.clase == SaludAnimal::Clase::Fecha)
            g.setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
        if (col.clase != SaludAnimal::Clase::Lista)
            continue;
        const SaludAnimal::Lista& lista = col.campo == QLatin1String("IDPreventiva")        ? tratamientos
                                          : col.campo == QLatin1String("Tratamiento")     ? activos
                                          : col.campo == QLatin1String("IDDiagnostico")   ? diagnosticos
                                                                                          : cuentas;
        GridValueItems& items = g.ValueItems();
        items.Clear();
        items.setTranslate(true);
        items.setPresentation(col.campo == QLatin1String("IDPreventiva") || col.campo == QLatin1String("IDDiagnostico")
                                  ? dbgComboBox
                                  : dbgSortedComboBox);
        for (const auto& [numero, nombre] : lista)
            items.Add(numero, nombre);
    }
}

void frmAnimal::grdDatos_BeforeColUpdate(ColUpdateArgs& args)
{
    if (args.ColIndex < 1)
        return;
    DataGridColumn& col = m_grdDatos->Columns()[args.ColIndex];
    const SaludAnimal::Celda celda = SaludAnimal::ValidarCelda(m_tipoSalud, args.ColIndex - 1, col.Value(), Reloj::Hoy());
    if (!celda.error.isEmpty()) {
        informar(celda.error);
        args.Cancel = 1;
        m_grdDatos->setFocus();
        return;
    }
    col.setValue(celda.valor);
}

void frmAnimal::grdDatos_BeforeUpdate(CancelArgs& args)
{
    const int fila = m_grdDatos->Row();
    const int n = int(SaludAnimal::Columnas(m_tipoSalud).size());
    QVariantList valores;
    for (int c = 1; c <= n; ++c)
        valores << (m_grdDatos->isCellEmpty(fila, c) ? QVariant() : m_grdDatos->cellValue(fila, c));
    if (const int falta = SaludAnimal::ColumnaFaltante(m_tipoSalud, valores); falta >= 0) {
        args.Cancel = 1;
        const QString columna = m_grdDatos->Columns()[falta + 1].Caption();
        if (Dialogos::MsgBox(QStringLiteral("Falta información columna ") + columna
                                 + QStringLiteral(". Quiere perder el registro que está modificando?"),
                             Dialogos::vbYesNo)
            == Dialogos::vbYes)
            QTimer::singleShot(0, m_grdDatos, [g = QPointer<DataGrid>(m_grdDatos)] {
                if (g)
                    g->cancelEdit();
            });
        m_grdDatos->setFocus();
        return;
    }
    // Cells typed before a check ran are checked again as a whole row.
    for (int c = 0; c < n; ++c) {
        const SaludAnimal::Celda celda = SaludAnimal::ValidarCelda(m_tipoSalud, c, valores[c], Reloj::Hoy());
        if (!celda.error.isEmpty()) {
            informar(celda.error);
            args.Cancel = 1;
            m_grdDatos->setFocus();
            return;
        }
        valores[c] = celda.valor;
    }
    try {
        const qint64 clave = SaludAnimal::Guardar(*conexion(), m_tipoSalud, m_cboIdentifica->currentData().toLongLong(),
                                                  m_grdDatos->cellValue(fila, 0).toLongLong(), valores);
        m_grdDatos->setCellValue(fila, 0, clave);
        m_grabado = false;
    } catch (const db::Error& e) {
        informar(QStringLiteral("No se pudo guardar la fila: ") + e.description, Dialogos::vbExclamation);
        args.Cancel = 1;
    }
    m_grdDatos->setFocus();
}

void frmAnimal::grdDatos_BeforeDelete(CancelArgs& args)
{
    const qint64 clave = m_grdDatos->cellValue(m_grdDatos->Row(), 0).toLongLong();
    if (clave <= 0)
        return;
    try {
        SaludAnimal::Borrar(*conexion(), m_tipoSalud, clave, enlaces().quitarSalidaKardex);
    } catch (const db::Error& e) {
        informar(QStringLiteral("No se pudo borrar la fila; no se borró nada: ") + e.description, Dialogos::vbExclamation);
        args.Cancel = 1;
    }
}

// ---- the past-event editor -----------------------------------------------------------------

QWidget* frmAnimal::construirEditor()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("picHistoria6"));
    auto* v = new QVBoxLayout(p);
    m_grdEditar = new DataGrid(p);
    m_grdEditar->setObjectName(QStringLiteral("grdEditar"));
    v->addWidget(m_grdEditar);
    connect(m_grdEditar, &DataGrid::BeforeColUpdate, this, &frmAnimal::grdEditar_BeforeColUpdate);
    connect(m_grdEditar, &DataGrid::BeforeUpdate, this, &frmAnimal::grdEditar_BeforeUpdate);
    connect(m_grdEditar, &DataGrid::BeforeDelete, this, &frmAnimal::grdEditar_BeforeDelete);
    connect(m_grdEditar, &DataGrid::AfterDelete, this, [this] {
        // The array row went: the rows as read follow it.
        if (m_filaBorrada >= 0 && m_filaBorrada < int(m_filasEditor.size()))
            m_filasEditor.erase(m_filasEditor.begin() + m_filaBorrada);
        m_filaBorrada = -1;
    });
    return p;
}

bool frmAnimal::editorAbierto() const
{
    return m_paneles->currentWidget() == m_panelEditor;
}

void frmAnimal::EditarDatos(const QString& tipo, int parto)
{
    using EditorEventos::Clase;
    const qint64 id = m_cboIdentifica->currentData().toLongLong();
    const EditorEventos::Diseno d = EditorEventos::DisenoDe(tipo);
    if (d.tabla.isEmpty() || id <= 0)
        return;
    std::vector<EditorEventos::Fila> filas;
    try {
        filas = EditorEventos::Leer(*conexion(), tipo, id, EditorEventos::PeriodoParto(*conexion(), id, parto));
    } catch (const db::Error& e) {
        informar(QStringLiteral("No se pudieron leer los registros: ") + e.description, Dialogos::vbExclamation);
        return;
    }
    // An empty drying-off editor opens empty; the others say there is nothing.
    if (filas.empty() && tipo != QLatin1String("Secado")) {
        informar(QStringLiteral("No hay registros para editar en esta opción."));
        m_cmdApply->setText(QStringLiteral("&Aplicar"));
        tabHistoria_Click();
        return;
    }
    m_tipoEditor = tipo;
    m_filasEditor = filas;
    const int columnas = int(d.columnas.size());
    m_grdEditar->ClearFields();
    m_grdEditar->unbind();
    m_eventos.ReDim(0, int(filas.size()) - 1, 0, columnas - 1);
    for (int i = 0; i < int(filas.size()); ++i)
        for (int k = 0; k < columnas; ++k)
            m_eventos.setValue(i, k, filas[size_t(i)].valores.value(k));
    m_grdEditar->setArray(&m_eventos);
    m_grdEditar->setAllowAddNew(false);
    m_grdEditar->setAllowDelete(true);
    m_grdEditar->setAllowUpdate(true);
    DataGridColumns& cols = m_grdEditar->Columns();
    for (int k = 0; k < columnas; ++k) {
        const EditorEventos::Columna& c = d.columnas[size_t(k)];
        DataGridColumn& g = cols[k];
        g.setCaption(c.titulo);
        g.setVisible(c.visible);
        if (c.clase == Clase::Fecha) {
            g.setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
            g.setWidth(1200);
        }
        // The stamp and the GUID are the row's own.
        g.setLocked(c.clase == Clase::Sello || c.clase == Clase::Guid);
        if (c.clase == Clase::Casilla)
            g.ValueItems().setPresentation(dbgCheckBox);
        if (c.clase == Clase::Lista) {
            GridValueItems& items = g.ValueItems();
            items.Clear();
            items.setTranslate(true);
            items.setPresentation(dbgComboBox);
            for (const auto& [valor, texto] : EditorEventos::ListaDe(*conexion(), tipo, k))
                items.Add(valor, texto);
            g.setWidth(2000);
        }
    }
    m_paneles->setCurrentWidget(m_panelEditor);
    m_cmdApply->setText(QStringLiteral("C&errar"));
}

void frmAnimal::cerrarEditor()
{
    if (m_grdEditar->DataChanged() && !m_grdEditar->Update())
        return;  // the pending row was refused: the editor stays
    m_cmdApply->setText(QStringLiteral("&Aplicar"));
    m_tipoEditor.clear();
    tabHistoria_Click();
}

EditorEventos::Fila frmAnimal::filaEditor(int fila) const
{
    EditorEventos::Fila f;
    if (fila >= 0 && fila < int(m_filasEditor.size()))
        f.clave = m_filasEditor[size_t(fila)].clave;
    for (int k = 0; k < m_eventos.Count(2); ++k)
        f.valores << m_grdEditar->cellValue(fila, k);
    return f;
}

void frmAnimal::grdEditar_BeforeColUpdate(ColUpdateArgs& args)
{
    DataGridColumn& col = m_grdEditar->Columns()[args.ColIndex];
    QVariant valor;
    const QString error = EditorEventos::Validar(m_tipoEditor, args.ColIndex, col.Value(), valor);
    if (!error.isEmpty()) {
        informar(error);
        args.Cancel = 1;
        return;
    }
    col.setValue(valor);
}

void frmAnimal::grdEditar_BeforeUpdate(CancelArgs& args)
{
    const int fila = m_grdEditar->Row();
    if (fila < 0 || fila >= int(m_filasEditor.size())) {
        args.Cancel = 1;
        return;
    }
    const EditorEventos::Fila nueva = filaEditor(fila);
    try {
        EditorEventos::Guardar(*conexion(), m_tipoEditor, m_cboIdentifica->currentData().toLongLong(), m_filasEditor[size_t(fila)],
                               nueva);
        m_filasEditor[size_t(fila)] = nueva;
        // The stamp the row now carries.
        for (int k = 0; k < m_eventos.Count(2); ++k)
            if (m_grdEditar->Columns()[k].Caption() == QLatin1String("Modificado"))
                m_grdEditar->setCellValue(fila, k, Reloj::Ahora());
    } catch (const db::Error& e) {
        informar(QStringLiteral("No se pudo guardar la fila: ") + e.description, Dialogos::vbExclamation);
        args.Cancel = 1;
    }
}

void frmAnimal::grdEditar_BeforeDelete(CancelArgs& args)
{
    const int fila = m_grdEditar->Row();
    if (fila < 0 || fila >= int(m_filasEditor.size())) {
        args.Cancel = 1;
        return;
    }
    try {
        EditorEventos::Borrar(*conexion(), m_tipoEditor, m_cboIdentifica->currentData().toLongLong(), m_filasEditor[size_t(fila)]);
        m_filaBorrada = fila;
    } catch (const db::Error& e) {
        informar(QStringLiteral("No se pudo borrar la fila; no se borró nada: ") + e.description, Dialogos::vbExclamation);
        args.Cancel = 1;
    }
}


void frmAnimal::CargarDatosParto(int parto)
{
    const qint64 id = m_cboIdentifica->currentData().toLongLong();
    ResumenParto::Resumen r;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        r = ResumenParto::Cargar(*conexion(), id, parto, fechaDe(m_dtpNacimiento));
    } catch (const db::Error& e) {
        QApplication::restoreOverrideCursor();
        informar(QStringLiteral("No se pudo leer el parto: ") + e.description, Dialogos::vbExclamation);
        return;
    }
    QApplication::restoreOverrideCursor();
    auto poner = [this](const char* nombre, const QString& t) {
        if (auto* e = m_panelParto->findChild<QLineEdit*>(QString::fromLatin1(nombre)))
            e->setText(t);
    };
    auto listaDe = [this](const char* nombre, const ResumenParto::Lineas& l) {
        if (auto* c = m_panelParto->findChild<QComboBox*>(QString::fromLatin1(nombre))) {
            c->clear();
            for (const auto& x : l)
                c->addItem(x.texto, x.dato);
            c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        }
    };
    poner("txtFechaParto", r.txtFechaParto);
    poner("txtTipoParto", r.txtTipoParto);
    poner("txtInterparto", r.txtInterparto);
    poner("txtFechaPartoAnterior", r.txtFechaPartoAnterior);
    m_panelParto->findChild<QLabel*>(QStringLiteral("LabelPartoAnterior"))->setText(r.etiquetaAnterior);
    poner("txtSexoParto", r.txtSexoParto);
    poner("txtPesoNacimientoCria", r.txtPesoNacimientoCria);
    poner("txtFechaEsperada", r.txtFechaEsperada);
    poner("txtPalpServ", r.txtPalpServ);
    poner("txtDiasAbiertos", r.diasAbiertos);
    poner("txtOrdeno", r.ordeno);
    poner("txtLitros", r.litros);
    poner("txt305Dias", r.dias305);
    poner("txtDuracion", r.duracion);
    poner("txtPromedio", r.promedio);
    poner("txtSecado", r.secado);
    listaDe("cboCriaParto", r.crias);
    listaDe("cboCriaPeso", r.pesosCria);
    listaDe("cboServicioParto", r.servicios);
    listaDe("cboPalpacionParto", r.palpaciones);
    listaDe("cboAbortos", r.abortos);
    listaDe("cboPeso", r.pesos);
    listaDe("cboCondicion", r.condicion);
    listaDe("cboLana", r.lana);
    listaDe("cboLeche", r.leche);
    m_panelParto->findChild<QGroupBox*>(QStringLiteral("fraLeche"))->setVisible(r.conParto);
    m_cmdBorrar->setEnabled(r.borrarHabilitado);
}

// ---- the measurement grid ------------------------------------------------------------------

QWidget* frmAnimal::construirMediciones()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("picHistoria2"));
    auto* v = new QVBoxLayout(p);
    m_lblNoGraf = new QLabel(QStringLiteral("No hay datos para generar el gráfico"), p);
    m_lblNoGraf->setObjectName(QStringLiteral("LabelNoGraf"));
    v->addWidget(m_lblNoGraf);
    m_chartPerimetro = new ChartControl(p);
    m_chartPerimetro->setObjectName(QStringLiteral("ChartPerimetro"));
    m_chartPerimetro->setMinimumHeight(340);  // room for the upright age labels
    m_chartPerimetro->setVisible(false);
    v->addWidget(m_chartPerimetro, 2);
    connect(m_chartPerimetro, &ChartControl::DblClick, this, &frmAnimal::ChartPerimetro_DblClick);
    m_grdAlturaSacro = new DataGrid(p);
    m_grdAlturaSacro->setObjectName(QStringLiteral("grdAlturaSacro"));
    v->addWidget(m_grdAlturaSacro, 1);
    connect(m_grdAlturaSacro, &DataGrid::BeforeColUpdate, this, &frmAnimal::grdAlturaSacro_BeforeColUpdate);
    connect(m_grdAlturaSacro, &DataGrid::BeforeUpdate, this, &frmAnimal::grdAlturaSacro_BeforeUpdate);
    connect(m_grdAlturaSacro, &DataGrid::BeforeDelete, this, &frmAnimal::grdAlturaSacro_BeforeDelete);
    connect(m_grdAlturaSacro, &DataGrid::AfterUpdate, this, [this] { m_cmdApply->setEnabled(true); });
    return p;
}

void frmAnimal::AlistaRejillaMediciones(MedicionesAnimal::Tipo tipo)
{
    using MedicionesAnimal::Tipo;
    m_tipoMedicion = tipo;
    const qint64 id = m_cboIdentifica->currentData().toLongLong();
    std::vector<MedicionesAnimal::Fila> filas;
    try {
        filas = MedicionesAnimal::Leer(*conexion(), tipo, id);
    } catch (const db::Error& e) {
        informar(QStringLiteral("No se pudieron leer las mediciones: ") + e.description, Dialogos::vbExclamation);
    }
    const int columnas = tipo == Tipo::Peso ? 4 : 3;
    m_grdAlturaSacro->ClearFields();
    m_grdAlturaSacro->unbind();
    m_mediciones.ReDim(0, int(filas.size()) - 1, 0, columnas - 1);
    for (int i = 0; i < int(filas.size()); ++i) {
        const auto& f = filas[size_t(i)];
        m_mediciones.setValue(i, 0, f.clave);
        m_mediciones.setValue(i, 1, f.fecha);
        m_mediciones.setValue(i, 2, f.valor);
        if (tipo == Tipo::Peso && f.ganancia)
            m_mediciones.setValue(i, 3, std::round(*f.ganancia * 1000) / 1000);
    }
    m_grdAlturaSacro->setArray(&m_mediciones);
    m_grdAlturaSacro->setAllowAddNew(true);
    m_grdAlturaSacro->setAllowDelete(true);
    m_grdAlturaSacro->setAllowUpdate(true);
    DataGridColumns& cols = m_grdAlturaSacro->Columns();
    cols[0].setVisible(false);
    cols[1].setCaption(QStringLiteral("Fecha"));
    cols[1].setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
    cols[1].setWidth(1000);
    cols[2].setCaption(MedicionesAnimal::Columna(tipo));
    cols[2].setWidth(tipo == Tipo::Peso ? 500 : 1000);
    if (tipo == Tipo::Peso) {
        cols[3].setCaption(QStringLiteral("Gan Diaria"));
        cols[3].setNumberFormat(QStringLiteral("#0.###"));
        cols[3].setWidth(1000);
        cols[3].setLocked(true);  // computed, never stored
    }
    const bool hay = GraficaMedicion(tipo);
    m_chartPerimetro->setVisible(hay);
    m_lblNoGraf->setVisible(!hay);
}

bool frmAnimal::GraficaMedicion(MedicionesAnimal::Tipo tipo)
{
    using MedicionesAnimal::Tipo;
    const qint64 id = m_cboIdentifica->currentData().toLongLong();
    ContenidoGrafico& g = m_chartPerimetro->Content();
    bool hay = false;
    try {
        hay = tipo == Tipo::Lana
                  ? GraficosAnimal::MachoLana(*conexion(), id, g)
                  : GraficosAnimal::Macho(*conexion(), id, MedicionesAnimal::Tabla(tipo), MedicionesAnimal::Columna(tipo), g);
    } catch (const db::Error& e) {
        informar(QStringLiteral("No se pudo dibujar el gráfico: ") + e.description, Dialogos::vbExclamation);
        return false;
    }
    if (!hay)
        return false;
    // The tag says which presentation is on show: "0" the line, "1" the bars.
    m_chartPerimetro->Tag = tipo == Tipo::Lana ? QStringLiteral("1") : QStringLiteral("0");
    m_chartPerimetro->Actualizar();
    return true;
}

void frmAnimal::ChartPerimetro_DblClick()
{
    ContenidoGrafico& g = m_chartPerimetro->Content();
    if (g.series.empty())
        return;
    const bool barras = m_chartPerimetro->Tag.trimmed().toDouble() != 0;
    g.series.front().estilo = barras ? EstiloSerie::Linea : EstiloSerie::Barra;
    g.series.front().etiquetasValor = false;
    m_chartPerimetro->Tag = barras ? QStringLiteral("0") : QStringLiteral("1");
    m_chartPerimetro->Actualizar();
}

void frmAnimal::grdAlturaSacro_BeforeColUpdate(ColUpdateArgs& args)
{
    DataGridColumn& col = m_grdAlturaSacro->Columns()[args.ColIndex];
    const QVariant v = col.Value();
    const QString t = v.typeId() == QMetaType::QDate ? FichaAnimal::TextoFecha(v.toDate()) : v.toString();
    if (args.ColIndex == 1) {
        const QString error = MedicionesAnimal::ValidarFecha(t);
        if (!error.isEmpty()) {
            informar(error);
            args.Cancel = 1;
            return;
        }
        const QDate d = FechaDeTexto(t);
        if (d > Reloj::Hoy()) {
            informar(QStringLiteral("La fecha no puede ser posterior a hoy."));
            args.Cancel = 1;
            return;
        }
        col.setValue(d);
    } else if (args.ColIndex == 2) {
        const QString error = MedicionesAnimal::ValidarNumero(t);
        if (!error.isEmpty()) {
            informar(error);
            args.Cancel = 1;
            return;
        }
        col.setValue(*MedicionesAnimal::Numero(t));
    }
}

void frmAnimal::grdAlturaSacro_BeforeUpdate(CancelArgs& args)
{
    const int fila = m_grdAlturaSacro->Row();
    for (int c = 1; c <= 2; ++c) {
        if (!m_grdAlturaSacro->isCellEmpty(fila, c))
            continue;
        args.Cancel = 1;
        const QString columna = m_grdAlturaSacro->Columns()[c].Caption();
        if (Dialogos::MsgBox(QStringLiteral("Falta información columna ") + columna
                                 + QStringLiteral(". Quiere perder el registro que está modificando?"),
                             Dialogos::vbYesNo | Dialogos::vbQuestion)
            == Dialogos::vbYes)
            QTimer::singleShot(0, m_grdAlturaSacro, [g = QPointer<DataGrid>(m_grdAlturaSacro)] {
                if (g)
                    g->cancelEdit();
            });
        m_grdAlturaSacro->setFocus();
        return;
    }
    const QDate fecha = FechaDeTexto(m_grdAlturaSacro->cellText(fila, 1));
    const QVariant celdaFecha = m_grdAlturaSacro->cellValue(fila, 1);
    const QDate dia = celdaFecha.typeId() == QMetaType::QDate ? celdaFecha.toDate() : fecha;
    const auto valor = MedicionesAnimal::Numero(m_grdAlturaSacro->cellValue(fila, 2).toString());
    if (!dia.isValid() || !valor) {
        informar(!dia.isValid() ? QStringLiteral("Debe capturar una fecha válida") : QStringLiteral("Debe digitar un número"));
        args.Cancel = 1;
        return;
    }
    try {
        const qint64 clave = MedicionesAnimal::Guardar(*conexion(), m_tipoMedicion, m_cboIdentifica->currentData().toLongLong(),
                                                       m_grdAlturaSacro->cellValue(fila, 0).toLongLong(), dia, *valor);
        m_grdAlturaSacro->setCellValue(fila, 0, clave);
    } catch (const db::Error& e) {
        informar(QStringLiteral("No se pudo guardar la fila: ") + e.description, Dialogos::vbExclamation);
        args.Cancel = 1;
    }
}

void frmAnimal::grdAlturaSacro_BeforeDelete(CancelArgs& args)
{
    const qint64 clave = m_grdAlturaSacro->cellValue(m_grdAlturaSacro->Row(), 0).toLongLong();
    if (clave <= 0)
        return;
    try {
        MedicionesAnimal::Borrar(*conexion(), m_tipoMedicion, clave);
    } catch (const db::Error& e) {
        informar(QStringLiteral("No se pudo borrar la fila: ") + e.description, Dialogos::vbExclamation);
        args.Cancel = 1;
    }
}

// ---- loading -------------------------------------------------------------------------------

void frmAnimal::cboIdentifica_LostFocus()
{
    m_lblFechaNacimiento->setVisible(true);
    m_dtpNacimiento->setVisible(true);
    const bool nuevo = m_cboIdentifica->currentIndex() <= 0;
    basAnimales::AnimalNuevo = nuevo;
    m_estado.animalNuevo = nuevo;
    for (QPushButton* b : {m_cmdGrupos, m_cmdGenealogia, m_cmdValor, m_cmdEliminar, m_cmdIdentifica, m_cmdTrazabilidad, m_ComdHistoria})
        b->setEnabled(!nuevo);
    m_txtNumeroParto->setReadOnly(!nuevo);
    m_txtNumeroParto->setStyleSheet(nuevo ? QStringLiteral("background-color: #FFFF00;") : QString());
    m_dtFechaParto->setEnabled(nuevo);
    // The pending breed of another animal is not this one's.
    if (basAnimales::SentenciaRazaPendiente
        && !basAnimales::SentenciaRazaPendiente->EsDe(double(m_cboIdentifica->currentData().toLongLong()), QString()))
        basAnimales::SentenciaRazaPendiente.reset();
    seleccionarPestana(0);
}

bool frmAnimal::seleccionarAnimal(qint64 idAnimal)
{
    const int i = m_cboIdentifica->findData(idAnimal);
    if (i < 0)
        return false;
    m_cboIdentifica->setCurrentIndex(i);
    cboIdentifica_LostFocus();
    return true;
}

void frmAnimal::BorraDatosResena()
{
    for (QLineEdit* e : {m_txtNombre, m_txtMicrochip, m_txtNumero, m_txtAsociacion, m_txtPuntaje, m_txtRaza, m_txtColor,
                         m_txtCategoria, m_txtEdadAnios, m_txtEdadMeses})
        e->clear();
    m_txtFechaDestete->vaciar();
    m_txtFechaSalida->vaciar();
    m_txtComentarios->clear();
    for (SelectorFecha* s : {m_dtFechaCastrado, m_dtpIngresoGranja, m_dtpNacimiento})
        s->setValue(Reloj::Hoy());
    m_cboMotivoSalida->setCurrentIndex(-1);
    for (auto [cbo, raza, asociacion] : {std::tuple{m_cboPadre, m_txtRazaPadre, m_txtAsociacionPadre},
                                         std::tuple{m_cboMadre, m_txtRazaMadre, m_txtAsociacionMadre}}) {
        cbo->setCurrentIndex(-1);
        raza->clear();
        asociacion->clear();
        raza->setEnabled(false);
        asociacion->setEnabled(false);
    }
    for (QCheckBox* c : {m_chkPajilla, m_chkReprod, m_chkCastrado, m_chkEmbrion})
        c->setChecked(false);
    quitarPestanasParto();
    while (m_tabs->count() > 5)
        m_tabs->removeTab(m_tabs->count() - 1);
    for (QRadioButton* o : m_optSex) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    m_txtNumeroParto->setText(QStringLiteral("0"));
    m_dtFechaParto->setVisible(false);
    m_dtFechaCastrado->setVisible(false);
    m_fraTransferencia->setVisible(false);
}

void frmAnimal::AlistarResenaAnimal()
{
    m_cargando = true;
    m_txtNumero->setEnabled(true);
    try {
        llenarListas();
        m_txtEdadAnios->setText(QStringLiteral("0"));
        m_txtEdadMeses->setText(QStringLiteral("0"));
        m_txtAsociacion->clear();
        for (SelectorFecha* s : {m_dtpIngresoGranja, m_dtpIngresoSistema, m_dtpNacimiento})
            s->setValue(Reloj::Hoy());
        m_chkPresente->setChecked(true);
        m_chkPresente->setEnabled(true);
        const qint64 id = m_cboIdentifica->currentIndex() <= 0 ? 0 : m_cboIdentifica->currentData().toLongLong();
        m_estado.seleccionado = id;
        m_estado.fechaSalidaCargada = QDate();
        if (id == 0) {
            BorraDatosResena();
            basAnimales::TextoRazaActual.clear();
        } else if (const auto k = Cargar(conexion(), id, enlaces().categoria)) {
            mostrar(*k);
        }
    } catch (const db::Error& e) {
        informar(QStringLiteral("No se pudo leer el animal: ") + e.description, Dialogos::vbExclamation);
    }
    m_cargando = false;
    basAnimales::FichaAnimalModificada = false;
    basAnimales::MicrochipCapturado = false;
    m_estado.cambioNumero = false;
    m_estado.cambioMicrochip = false;
    m_estado.cambioFechaParto = false;
}

void frmAnimal::mostrar(const Cargada& k)
{
    const Resena& r = k.resena;
    m_txtNombre->setText(r.nombre);
    m_txtNumero->setText(r.numero);
    m_txtAsociacion->setText(r.asociacion);
    m_txtMicrochip->setText(r.microchip);
    m_txtFamilia->setText(r.familia);
    m_dtpNacimiento->setValue(r.nacimiento.isValid() ? QVariant(r.nacimiento) : QVariant());
    m_txtEdadAnios->setText(QString::number(k.edad.anios));
    m_txtEdadMeses->setText(QString::number(k.edad.meses));
    m_dtpIngresoSistema->setValue(r.ingresoSistema.isValid() ? QVariant(r.ingresoSistema) : QVariant());
    m_dtpIngresoGranja->setValue(r.ingresoGranja.isValid() ? QVariant(r.ingresoGranja) : QVariant());
    m_txtPuntaje->setText(r.puntaje);
    m_txtColor->setText(r.color);
    seleccionar(m_cboPadre, r.padre);
    m_txtRazaPadre->setText(k.razaPadre);
    m_txtAsociacionPadre->setText(r.asociacionPadre);
    seleccionar(m_cboMadre, r.madre);
    m_txtRazaMadre->setText(k.razaMadre);
    m_txtAsociacionMadre->setText(r.asociacionMadre);
    m_txtAsociacionPadre->setEnabled(r.padre > 0);
    m_txtAsociacionMadre->setEnabled(r.madre > 0);

    const bool macho = r.sexo == 1;
    m_optSex[macho ? 0 : 1]->setChecked(true);
    optSex_Click(macho ? 1 : 2);
    if (macho) {
        m_chkPajilla->setChecked(r.pajilla);
        m_lblFechaNacimiento->setVisible(!r.pajilla);
        m_dtpNacimiento->setVisible(!r.pajilla);
        if (r.pajilla) {
            while (m_tabs->count() > 1)
                m_tabs->removeTab(1);
        }
        m_chkReprod->setChecked(r.reproductor);
        m_chkCastrado->setChecked(r.castrado);
        m_chkCastrado->setEnabled(!r.castrado);
        m_dtFechaCastrado->setVisible(r.castrado);
        if (r.castrado)
            m_dtFechaCastrado->setValue(r.castracion);
    }
    if (k.categoria)
        m_txtCategoria->setText(k.nombreCategoria);
    seleccionar(m_cboMotivoIngreso, r.motivoIngreso, false);
    ponerFecha(m_txtFechaSalida, r.fechaSalida);
    m_estado.fechaSalidaCargada = k.fechaSalidaCargada;
    seleccionar(m_cboMotivoSalida, r.motivoSalida);
    m_chkEmbrion->setChecked(r.embrion);
    m_fraTransferencia->setVisible(r.embrion);
    if (r.embrion) {
        seleccionar(m_cboMadreReceptora, r.receptora, false);
        m_txtEdadEmbrion->setText(r.edadEmbrion);
    }
    quitarPestanasParto();
    if (!macho) {
        for (int n : k.partos)
            agregarPestanaParto(n);
        m_txtNumeroParto->setText(r.numeroParto);
        m_dtFechaParto->setVisible(false);
    }
    m_chkPresente->setChecked(r.presente);
    seleccionar(m_cboTipoParto, r.tipoParto);
    seleccionar(m_cmbPosicionPrefijo, r.posicionPrefijo);
    seleccionar(m_cmbPosConsLetra, r.posicionLetra);
    seleccionar(m_cmbPosicIdentif, r.posicionIdentificacion);
    seleccionar(m_cmbTipoConcepcion, r.tipoConcepcion);
    seleccionar(m_cmbTipoDestete, r.tipoDestete);
    ponerFecha(m_txtFechaDestete, r.fechaDestete);
    m_txtComentarios->setPlainText(r.comentarios);
    m_txtRaza->setText(k.raza);
    basAnimales::TextoRazaActual = k.raza;
}

// ---- saving --------------------------------------------------------------------------------

Resena frmAnimal::leerResena() const
{
    Resena r;
    r.numero = m_txtNumero->text();
    r.nombre = m_txtNombre->text();
    r.asociacion = m_txtAsociacion->text();
    r.microchip = m_txtMicrochip->text();
    r.familia = m_txtFamilia->text();
    r.color = m_txtColor->text();
    r.puntaje = m_txtPuntaje->text();
    r.comentarios = m_txtComentarios->toPlainText();
    r.sexo = m_optSex[0]->isChecked() ? 1 : m_optSex[1]->isChecked() ? 2 : 0;
    r.pajilla = m_chkPajilla->isChecked();
    r.reproductor = m_chkReprod->isChecked();
    r.castrado = m_chkCastrado->isChecked();
    r.castracion = fechaDe(m_dtFechaCastrado);
    r.embrion = m_chkEmbrion->isChecked();
    r.presente = m_chkPresente->isChecked();
    r.nacimiento = fechaDe(m_dtpNacimiento);
    r.ingresoSistema = fechaDe(m_dtpIngresoSistema);
    r.ingresoGranja = fechaDe(m_dtpIngresoGranja);
    r.fechaDestete = m_txtFechaDestete->text();
    r.fechaSalida = m_txtFechaSalida->text();
    r.tipoDestete = codigoDe(m_cmbTipoDestete);
    r.padre = codigoDe(m_cboPadre);
    r.madre = codigoDe(m_cboMadre);
    r.receptora = codigoDe(m_cboMadreReceptora);
    r.asociacionPadre = m_txtAsociacionPadre->text();
    r.asociacionMadre = m_txtAsociacionMadre->text();
    r.edadEmbrion = m_txtEdadEmbrion->text();
    r.motivoIngreso = codigoDe(m_cboMotivoIngreso);
    r.motivoSalida = codigoDe(m_cboMotivoSalida);
    r.tipoParto = codigoDe(m_cboTipoParto);
    r.tipoConcepcion = codigoDe(m_cmbTipoConcepcion);
    r.posicionPrefijo = codigoDe(m_cmbPosicionPrefijo);
    r.posicionLetra = codigoDe(m_cmbPosConsLetra);
    r.posicionIdentificacion = codigoDe(m_cmbPosicIdentif);
    r.numeroParto = m_txtNumeroParto->text();
    r.fechaParto = fechaDe(m_dtFechaParto);
    r.fechaPartoVisible = m_dtFechaParto->isVisibleTo(this) && m_dtFechaParto->isEnabled();
    return r;
}

void frmAnimal::enfocar(const QString& campo)
{
    QWidget* w = campo == QLatin1String("optSex") ? static_cast<QWidget*>(m_optSex[0]) : findChild<QWidget*>(campo);
    if (w)
        w->setFocus();
}

bool frmAnimal::ValidaResena()
{
    return grabar(false);
}

bool frmAnimal::grabar(bool desdeSalidas)
{
    // A date still being typed is read (or refused) before anything is saved.
    for (SelectorFecha* s : {m_dtpNacimiento, m_dtpIngresoSistema, m_dtpIngresoGranja, m_dtFechaCastrado, m_dtFechaParto})
        if (!s->editor()->Comprobar())
            return false;
    const Resena r = leerResena();
    m_estado.animalNuevo = basAnimales::AnimalNuevo;
    m_estado.cambioMicrochip = m_estado.cambioMicrochip || basAnimales::MicrochipCapturado;
    if (!desdeSalidas) {
        if (const auto rechazo = Validar(*conexion(), r, m_estado.animalNuevo, m_txtRaza->text())) {
            informar(rechazo->mensaje);
            enfocar(rechazo->campo);
            if (rechazo->abrirRazas)
                cmdRaza_Click();
            return false;
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Resultado res = Grabar(conexion(), r, m_estado);
    QApplication::restoreOverrideCursor();
    if (res.tipo != Resultado::Grabado) {
        informar(res.mensaje, Dialogos::vbExclamation);
        if (res.tipo == Resultado::Rechazado)
            enfocar(QStringLiteral("txtNumero"));
        return false;
    }
    basAnimales::AnimalNuevo = false;
    basAnimales::FichaAnimalModificada = false;
    basAnimales::MicrochipCapturado = false;
    if (!res.aviso.isEmpty())
        informar(res.aviso, Dialogos::vbExclamation, QStringLiteral("Error en Datos"));
    informar(QStringLiteral("Creación o modificación realizada."));
    if (res.pastoreoCambiado)
        emit PastoreoCambiado(res.numero);
    if (res.valorActual && !desdeSalidas) {
        frmValorActual valor(QString::number(res.numero), fechaDe(m_dtpIngresoGranja), this);
        valor.lblOrigen()->setText(QStringLiteral("Origen :"));
        valor.chkNuevo()->setText(QStringLiteral("Nuevo origen"));
        valor.exec();
    }
    const bool entregar = res.entregarSalida && !desdeSalidas && enlaces().abrirSalidas;
    basAnimales::DesdeFichaAnimal = entregar;
    basAnimales::ModoVentanaEntradas = entregar ? 1 : basAnimales::ModoVentanaEntradas;
    LeeIdentificaciones();
    seleccionarAnimal(res.numero);
    if (entregar) {
        // The record is saved; the exit typed waits on screen for the exits
        // window, which records it.
        m_cargando = true;
        ponerFecha(m_txtFechaSalida, r.fechaSalida);
        seleccionar(m_cboMotivoSalida, r.motivoSalida);
        m_cargando = false;
        m_salidaPendiente = true;
        QPointer<frmAnimal> yo(this);
        enlaces().abrirSalidas(this, res.numero, r.fechaSalida, r.motivoSalida, [yo] {
            if (yo)
                yo->fEntrada_Aceptar();
        });
    }
    return true;
}

void frmAnimal::fEntrada_Aceptar()
{
    if (!m_salidaPendiente)
        return;
    m_salidaPendiente = false;
    // The exits window stored the exit: the record is read again as it now
    // stands and saved once more, as the record of an animal that has left.
    AlistarResenaAnimal();
    grabar(true);
}

bool frmAnimal::cmdApply_Click()
{
    if (editorAbierto()) {
        cerrarEditor();
        return true;
    }
    bool sinPendientes = true;
    if (m_tabs->tabData(m_tabs->currentIndex()).toString() == QLatin1String("Resena")
        && (basAnimales::FichaAnimalModificada || m_estado.cambioNumero || m_estado.cambioFechaParto
            || basAnimales::MicrochipCapturado))
        sinPendientes = ValidaResena();
    m_grabado = sinPendientes;
    if (sinPendientes) {
        m_txtNumeroParto->setReadOnly(true);
        m_txtNumeroParto->setStyleSheet(QString());
        m_dtFechaParto->setEnabled(false);
    }
    return sinPendientes;
}

void frmAnimal::cmdAceptar_Click()
{
    const bool pendiente = basAnimales::FichaAnimalModificada || m_estado.cambioNumero || m_estado.cambioFechaParto;
    if (m_grabado && !pendiente) {
        m_grabado = false;
        close();
        return;
    }
    if (!cmdApply_Click())
        return;  // a refused or failed save keeps the window and its edits
    m_grabado = false;
    close();
}

void frmAnimal::cmdCancelar_Click()
{
    if (basAnimales::FichaAnimalModificada) {
        if (Dialogos::MsgBox(QStringLiteral("Desea perder las modificaciones realizadas."), Dialogos::vbYesNo | Dialogos::vbQuestion)
            != Dialogos::vbYes)
            return;
    }
    basAnimales::FichaAnimalModificada = false;
    basAnimales::MicrochipCapturado = false;
    basAnimales::SentenciaRazaPendiente.reset();
    close();
}

void frmAnimal::closeEvent(QCloseEvent* e)
{
    // Closing by the frame drops the edits unasked, and a breed chosen for
    // them.
    basAnimales::FichaAnimalModificada = false;
    basAnimales::MicrochipCapturado = false;
    basAnimales::SentenciaRazaPendiente.reset();
    QWidget::closeEvent(e);
}

// ---- commands ------------------------------------------------------------------------------

void frmAnimal::cmdEliminar_Click()
{
    const qint64 id = m_cboIdentifica->currentIndex() <= 0 ? 0 : m_cboIdentifica->currentData().toLongLong();
    if (id <= 0)
        return;
    if (Dialogos::MsgBox(QStringLiteral("Al eliminar un Animal se borra toda su información asociada y no se puede recuperar. "
                                        "Desea continuar?"),
                         Dialogos::vbOKCancel | Dialogos::vbQuestion)
        != Dialogos::vbOK)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Resultado res = Borrar(conexion(), id);
    QApplication::restoreOverrideCursor();
    if (res.tipo != Resultado::Grabado) {
        informar(res.mensaje, Dialogos::vbExclamation);
        return;
    }
    LeeIdentificaciones();
    m_cboIdentifica->setCurrentIndex(0);
    cboIdentifica_LostFocus();
}

void frmAnimal::cmdBorrar_Click()
{
    const int indice = m_tabs->currentIndex();
    const int parto = NumeroParto(m_tabs->tabData(indice).toString());
    const qint64 madre = m_cboIdentifica->currentData().toLongLong();
    if (parto <= 0 || madre <= 0)
        return;
    if (Dialogos::MsgBox(QStringLiteral("Al borrar este parto se borra toda la información asociada. Desea continuar ?."),
                         Dialogos::vbYesNo | Dialogos::vbQuestion)
        != Dialogos::vbYes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Resultado res = BorrarParto(conexion(), madre, parto);
    QApplication::restoreOverrideCursor();
    if (res.tipo != Resultado::Grabado) {
        informar(res.mensaje, Dialogos::vbExclamation);
        return;
    }
    m_cargando = true;
    m_tabs->removeTab(indice);
    LeeIdentificaciones();
    m_cboIdentifica->setCurrentIndex(std::max(0, m_cboIdentifica->findData(madre)));
    m_cargando = false;
    seleccionarPestana(std::max(0, indice - 1));
}

bool frmAnimal::irAAnimal(qint64 idAnimal)
{
    if (idAnimal <= 0)
        return false;
    if (m_cboIdentifica->findData(idAnimal) < 0)
        LeeIdentificaciones();
    const int i = m_cboIdentifica->findData(idAnimal);
    if (i < 0)
        return false;
    m_cboIdentifica->setCurrentIndex(i);
    m_tabs->setFocus();
    cboIdentifica_LostFocus();
    return true;
}

void frmAnimal::lblMadre_Click()
{
    if (m_cboMadre->currentIndex() >= 0)
        irAAnimal(codigoDe(m_cboMadre));
}

void frmAnimal::lblPadre_DblClick()
{
    if (m_cboPadre->currentIndex() >= 0)
        irAAnimal(codigoDe(m_cboPadre));
}

void frmAnimal::MostrarCriasCandidatas(const QDate& fecha)
{
    frmCriasCandidatas candidatas(this);
    candidatas.pIdMadre = qint32(m_cboIdentifica->currentData().toLongLong());
    candidatas.pNacimiento = fecha;
    candidatas.exec();
    CargarDatosParto(NumeroParto(m_tabs->tabData(m_tabs->currentIndex()).toString()));
}

void frmAnimal::cmdVincularCria_Click()
{
    const QDate fecha = FechaDeTexto(m_panelParto->findChild<QLineEdit*>(QStringLiteral("txtFechaParto"))->text());
    if (!fecha.isValid()) {
        informar(QStringLiteral("Este parto no tiene fecha registrada: no hay crías que vincular."));
        return;
    }
    MostrarCriasCandidatas(fecha);
}

void frmAnimal::cmdGrafLecheActual_Click()
{
    if (m_panelParto->findChild<QComboBox*>(QStringLiteral("cboLeche"))->currentText()
        == QLatin1String("No hay controles registrados para este parto")) {
        informar(QStringLiteral("Es imposible generar el gráfico ya que no hay controles registrados en este parto"),
                 Dialogos::vbExclamation);
        return;
    }
    GraficaLecheParto(partoActual());
}

void frmAnimal::lblCria_Click()
{
    auto* crias = m_panelParto->findChild<QComboBox*>(QStringLiteral("cboCriaParto"));
    const int parto = NumeroParto(m_tabs->tabData(m_tabs->currentIndex()).toString());
    if (crias->count() == 0 || crias->currentText().isEmpty()) {
        // No offspring: the animals born that day can be linked to the calving.
        const QDate fecha = FechaDeTexto(m_panelParto->findChild<QLineEdit*>(QStringLiteral("txtFechaParto"))->text());
        if (!fecha.isValid())
            return;
        MostrarCriasCandidatas(fecha);
        return;
    }
    if (crias->currentIndex() >= 0)
        irAAnimal(crias->currentData().toLongLong());
}

void frmAnimal::cboCriaParto_Click()
{
    auto* crias = m_panelParto->findChild<QComboBox*>(QStringLiteral("cboCriaParto"));
    const qint64 id = crias->currentData().toLongLong();
    const QVariant sexo = conexion()->scalar(QStringLiteral("SELECT Sexo FROM Animales WHERE IDAnimal = ?"), {id});
    m_panelParto->findChild<QLineEdit*>(QStringLiteral("txtSexoParto"))
        ->setText(sexo.isNull() ? QString() : sexo.toBool() ? QStringLiteral("Hembra") : QStringLiteral("Macho"));
    auto* pesos = m_panelParto->findChild<QComboBox*>(QStringLiteral("cboCriaPeso"));
    pesos->clear();
    for (const auto& l : ResumenParto::ListaPesajes(*conexion(), id, QStringLiteral("No hay pesajes registrados para la cria")))
        pesos->addItem(l.texto, l.dato);
    pesos->setCurrentIndex(0);
}

void frmAnimal::cmdPadreReferencia_Click(bool hembra)
{
    frmAnimalRef ref(hembra, this);
    ref.setNacimientoHijo(fechaDe(m_dtpNacimiento));
    connect(&ref, &frmAnimalRef::PadreCreado, this, [this](qint64 id, bool esHembra) {
        // The lists are read again and the new parent chosen.
        const bool antes = m_cargando;
        m_cargando = true;
        const qint64 padre = codigoDe(m_cboPadre), madre = codigoDe(m_cboMadre);
        cargarCombosPadres();
        seleccionar(m_cboPadre, padre);
        seleccionar(m_cboMadre, madre);
        LeeIdentificaciones();
        m_cboIdentifica->setCurrentIndex(std::max(0, m_cboIdentifica->findData(m_estado.seleccionado)));
        m_cargando = antes;
        seleccionar(esHembra ? m_cboMadre : m_cboPadre, id);
    });
    ref.exec();
}

void frmAnimal::cboCriaParto_Enter()
{
    auto* crias = m_panelParto->findChild<QComboBox*>(QStringLiteral("cboCriaParto"));
    if (crias->currentText().isEmpty() || crias->currentIndex() < 0)
        return;
    const qint64 cria = crias->currentData().toLongLong();
    const int parto = NumeroParto(m_tabs->tabData(m_tabs->currentIndex()).toString());
    if (Dialogos::MsgBox(QStringLiteral("¿Desea quitar esta cría de este parto?"), Dialogos::vbYesNo | Dialogos::vbQuestion)
        != Dialogos::vbYes)
        return;
    try {
        db::Transaction t(conexion());
        CParto::QuitarCriaDeParto(*conexion(), qint32(m_cboIdentifica->currentData().toLongLong()), qint32(parto), qint32(cria));
        t.commit();
    } catch (const db::Error& e) {
        informar(QStringLiteral("No se pudo quitar la cría del parto: ") + e.description, Dialogos::vbExclamation);
        return;
    }
    CargarDatosParto(parto);
}

void frmAnimal::cmdRaza_Click()
{
    basAnimales::FichaAnimalModificada = true;
    const qint64 numero = NumeroDe(m_txtNumero->text());
    if (m_cboMadre->currentIndex() >= 0 && m_cboPadre->currentIndex() >= 0) {
        // From the parents: shown now, written by the save.
        basAnimales::TextoRazaActual.clear();
        try {
            const basDatos::ComposicionCria cria =
                basDatos::CalcularComposicionCria(*conexion(), long(codigoDe(m_cboPadre)), long(codigoDe(m_cboMadre)));
            ComposicionRaza pendiente;
            pendiente.IDAnimal = numero > 0 ? double(numero) : -1;
            pendiente.NombreAnimal = m_txtNombre->text().trimmed();
            pendiente.IDRaza = cria.raza;
            pendiente.Num = cria.num;
            pendiente.Den = cria.den;
            basAnimales::SentenciaRazaPendiente = pendiente;
            m_txtRaza->setText(cria.texto);
        } catch (const db::Error& e) {
            informar(QStringLiteral("No se pudo calcular la raza de los padres: ") + e.description, Dialogos::vbExclamation);
            return;
        }
    } else {
        if (!m_txtRazaMadre->text().isEmpty() && !m_txtRazaPadre->text().isEmpty()) {
            basAnimales::TextoRazaActual = m_txtRaza->text();
            return;
        }
        if (m_txtRazaMadre->text().isEmpty())
            m_cboMadre->setCurrentIndex(-1);
        if (m_txtRazaPadre->text().isEmpty())
            m_cboPadre->setCurrentIndex(-1);
        frmRazas razas(this);
        razas.setAnimal(numero > 0 ? double(numero) : -1);
        const QString nombre = m_txtNombre->text().trimmed();
        razas.txtNombre()->setText(m_txtNombre->text());
        razas.txtNombre()->setEnabled(nombre.isEmpty());
        razas.txtNumero()->setText(numero > 0 ? m_txtNumero->text() : QString());
        razas.txtNumero()->setEnabled(numero == 0);
        razas.setWindowTitle(QStringLiteral("Raza Animal ") + m_txtNombre->text());
        // The box changes only when the breed window is accepted.
        if (razas.exec() != QDialog::Accepted)
            return;
        m_txtRaza->setText(basAnimales::strRazaN);
    }
    basAnimales::TextoRazaActual = m_txtRaza->text();
    m_txtColor->setFocus();
}

void frmAnimal::DimensionarFrmDatos(int arriba, int izquierda, int ancho, int alto)
{
    constexpr int kTwipsPorPixel = 15;
    QWidget* datos = WindowManager::instancia().estaCargada(QStringLiteral("frmDatos"))
                         ? WindowManager::instancia().ventana(QStringLiteral("frmDatos"))
                         : nullptr;
    if (!datos)
        return;
    QWidget* suyo = WindowManager::marco(datos) ? static_cast<QWidget*>(WindowManager::marco(datos)) : datos;
    QWidget* mio = WindowManager::marco(this) ? static_cast<QWidget*>(WindowManager::marco(this)) : this;
    suyo->setGeometry(mio->x() + izquierda / kTwipsPorPixel, mio->y() + arriba / kTwipsPorPixel, ancho / kTwipsPorPixel,
                      alto / kTwipsPorPixel);
}

void frmAnimal::cmdIdentifica_Click()
{
    const QString texto = m_cboIdentifica->currentText().trimmed();
    const QString pagina = basDialogosAnimal::EscribirPaginaFoto(basDialogosAnimal::NombreFincaAbierta(), texto);
    if (pagina.isEmpty()) {
        informar(QStringLiteral("No se pudo escribir la página de la foto en la carpeta del programa."), Dialogos::vbExclamation);
        return;
    }
    // One page window for the photos: a second photo replaces the first.
    auto& wm = WindowManager::instancia();
    const QString nombre = QStringLiteral("frmInformeFoto");
    if (!wm.ventana(nombre))
        wm.registrar(nombre, [] { return new frmInforme; });
    auto* ventana = wm.ventana<frmInforme>(nombre);
    if (!ventana)
        return;
    ventana->setWindowTitle(QStringLiteral("Foto Animal: ") + texto);
    ventana->resize(7000 / 15, 3500 / 15);
    wm.mostrar(nombre);
    if (QMdiSubWindow* marco = WindowManager::marco(ventana))
        marco->resize(7000 / 15, 3500 / 15);
    ventana->webInforme->Navigate(QUrl::fromLocalFile(pagina).toString());
}

void frmAnimal::cmdTrazabilidad_Click()
{
    auto& wm = WindowManager::instancia();
    const QString nombre = QStringLiteral("frmTrazabilidad");
    if (!wm.ventana(nombre))
        wm.registrar(nombre, [] { return new frmTrazabilidad; });
    auto* ventana = wm.ventana<frmTrazabilidad>(nombre);
    if (!ventana)
        return;
    // No entry with the selector's text: the window opens with none chosen.
    ventana->SeleccionarAnimal(m_cboIdentifica->currentText());
    wm.mostrar(nombre);
}

void frmAnimal::cmdCapturarMicrochip_Click()
{
    if (!enlaces().capturarMicrochip) {
        noDisponible();
        return;
    }
    const std::optional<QString> codigo = enlaces().capturarMicrochip(this);
    if (!codigo)
        return;
    if (!codigo->trimmed().isEmpty()) {
        m_txtMicrochip->setText(codigo->trimmed());
        basAnimales::FichaAnimalModificada = true;
        basAnimales::MicrochipCapturado = true;
        m_estado.cambioMicrochip = true;
        ErrCambiarIdAnimal();
        return;
    }
    if (Dialogos::MsgBox(QStringLiteral("¿Desea dejar en blanco el microchip de animal?"), Dialogos::vbYesNo | Dialogos::vbQuestion)
        == Dialogos::vbYes) {
        m_txtMicrochip->clear();
        basAnimales::FichaAnimalModificada = true;
        basAnimales::MicrochipCapturado = true;
        m_estado.cambioMicrochip = true;
    }
}

void frmAnimal::ErrCambiarIdAnimal()
{
    try {
        const FichaAnimal::NombrePrefijado r =
            FichaAnimal::PrefijarNombre(*conexion(), NumeroDe(m_txtNumero->text()), m_txtNombre->text());
        for (const QString& m : r.mensajes)
            informar(m);
        if (r.nombre)
            m_txtNombre->setText(*r.nombre);
    } catch (const db::Error& e) {
        informar(QStringLiteral("No se pudo dar el prefijo al nombre: ") + e.description, Dialogos::vbExclamation);
    }
}
