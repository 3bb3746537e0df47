// frmAnimal: the record tab ("Reseña"): its layout, loading and saving.

#include "animals/frmAnimal.h"
#include "core/AtraparErrores.h"
#include "animals/ControlesAnimal.h"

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
#include "core/LectorNumero.h"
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

#include <cmath>
#include <optional>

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
using namespace ControlesAnimal;

// ---- layout --------------------------------------------------------------------------------

QWidget* frmAnimal::construirResena()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("picHistoria1"));
    Rejilla r{p, new QGridLayout(p)};
    construirResenaIdentidad(r);
    construirResenaPadres(r);
    construirResenaSexo(r);
    construirResenaIngreso(r);
    construirResenaOrigen(r);
    construirResenaBotones(r);
    return p;
}

// Number, names and the three dates.
void frmAnimal::construirResenaIdentidad(Rejilla& r)
{
    QWidget* p = r.p;
    m_txtNumero = caja(p, "txtNumero");
    m_txtNombre = caja(p, "txtNombre");
    m_txtAsociacion = caja(p, "txtAsociacion");
    m_txtMicrochip = caja(p, "txtMicrochip");
    r.par(QStringLiteral("Número"), m_txtNumero, 0);
    r.par(QStringLiteral("Nombre"), m_txtNombre, 2);
    r.par(QStringLiteral("Nro. Asociación"), m_txtAsociacion, 4);
    ++r.fila;
    m_dtpNacimiento = selector(p, "dtpNacimiento");
    m_dtpIngresoSistema = selector(p, "dtpIngresoSistema");
    m_dtpIngresoGranja = selector(p, "dtpIngresoGranja");
    m_dtpNacimiento->editor()->setCampo(QStringLiteral("Nacimiento"));
    m_dtpIngresoSistema->editor()->setCampo(QStringLiteral("Ingreso sistema"));
    m_dtpIngresoGranja->editor()->setCampo(QStringLiteral("Ingreso granja"));
    m_lblFechaNacimiento = new QLabel(QStringLiteral("Nacimiento"), p);
    r.g->addWidget(m_lblFechaNacimiento, r.fila, 0);
    r.g->addWidget(m_dtpNacimiento, r.fila, 1);
    r.par(QStringLiteral("Ingreso sistema"), m_dtpIngresoSistema, 2);
    r.par(QStringLiteral("Ingreso granja"), m_dtpIngresoGranja, 4);
    ++r.fila;
}

// The sire's and the dam's rows; "..." beside each picks the parent by reference.
void frmAnimal::construirResenaPadres(Rejilla& r)
{
    QWidget* p = r.p;
    auto progenitor = [&](const QString& quien, QComboBox*& cbo, QLineEdit*& asociacion, QLineEdit*& raza) {
        const QByteArray n = quien.toLatin1();
        cbo = lista(p, QByteArray("cbo" + n).constData());
        asociacion = caja(p, QByteArray("txtAsociacion" + n).constData());
        raza = caja(p, QByteArray("txtRaza" + n).constData());
        QLabel* l = r.par(quien, cbo, 0, QByteArray("lbl" + n).constData());
        l->installEventFilter(this);
        r.par(QStringLiteral("Asoc. ") + quien.toLower(), asociacion, 2);
        r.par(QStringLiteral("Raza ") + quien.toLower(), raza, 4);
    };
    progenitor(QStringLiteral("Padre"), m_cboPadre, m_txtAsociacionPadre, m_txtRazaPadre);
    ++r.fila;
    progenitor(QStringLiteral("Madre"), m_cboMadre, m_txtAsociacionMadre, m_txtRazaMadre);
    // Not typed in: a click opens the breed window for that parent.
    for (QLineEdit* e : {m_txtRazaPadre, m_txtRazaMadre}) {
        e->setReadOnly(true);
        e->installEventFilter(this);
    }
    for (auto [nombre, fila0, hembra] : {std::tuple{"cmdPadre", r.fila - 1, false}, std::tuple{"cmdMadre", r.fila, true}}) {
        auto* b = new QPushButton(QStringLiteral("..."), p);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setMaximumWidth(30);
        b->setToolTip(hembra ? QStringLiteral("Madre por referencia") : QStringLiteral("Padre por referencia"));
        r.g->addWidget(b, fila0, 6);
        connect(b, &QPushButton::clicked, this, [this, h = hembra] { cmdPadreReferencia_Click(h); });
    }
    ++r.fila;
}

// Sex frame: sex, breeding, straw, castration and the calving it came from.
void frmAnimal::construirResenaSexo(Rejilla& r)
{
    m_fraSexo = new QGroupBox(QStringLiteral("Sexo"), r.p);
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
    m_dtFechaCastrado->setVisible(false);  // shown by "Castrado"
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
    m_lblParto = new QLabel(QStringLiteral("Número Parto"), m_fraSexo);
    m_lblParto->setObjectName(QStringLiteral("lblParto"));
    s->addWidget(m_lblParto, 1, 2);
    s->addWidget(m_txtNumeroParto, 1, 3);
    s->addWidget(m_dtFechaParto, 1, 4);
    r.g->addWidget(m_fraSexo, r.fila, 0, 1, 6);
    ++r.fila;
}

// Entry and exit, weaning, calving and conception, the identification's
// layout, colour and score.
void frmAnimal::construirResenaIngreso(Rejilla& r)
{
    QWidget* p = r.p;
    m_cboMotivoIngreso = lista(p, "cboMotivoIngreso");
    m_chkPresente = new QCheckBox(QStringLiteral("Presente"), p);
    m_chkPresente->setObjectName(QStringLiteral("chkPresente"));
    m_txtFechaSalida = cajaFecha(p, "txtFechaSalida", QStringLiteral("Fecha salida"));
    m_cboMotivoSalida = lista(p, "cboMotivoSalida");
    r.par(QStringLiteral("Motivo ingreso"), m_cboMotivoIngreso, 0);
    r.g->addWidget(m_chkPresente, r.fila, 2);
    r.par(QStringLiteral("Fecha salida"), m_txtFechaSalida, 3);
    r.g->addWidget(m_cboMotivoSalida, r.fila, 5);
    ++r.fila;
    m_txtFechaDestete = cajaFecha(p, "txtFechaDestete", QStringLiteral("Fecha destete"));
    m_cmbTipoDestete = lista(p, "cmbTipoDestete");
    m_cboTipoParto = lista(p, "cboTipoParto");
    r.par(QStringLiteral("Fecha destete"), m_txtFechaDestete, 0);
    r.par(QStringLiteral("Tipo destete"), m_cmbTipoDestete, 2);
    r.par(QStringLiteral("Tipo parto"), m_cboTipoParto, 4);
    ++r.fila;
    m_cmbTipoConcepcion = lista(p, "cmbTipoConcepcion");
    m_cmbPosicionPrefijo = lista(p, "cmbPosicionPrefijo");
    m_cmbPosicIdentif = lista(p, "cmbPosicIdentif");
    m_cmbPosConsLetra = lista(p, "cmbPosConsLetra");
    r.par(QStringLiteral("Concepción"), m_cmbTipoConcepcion, 0);
    r.par(QStringLiteral("Pos. Prefijo"), m_cmbPosicionPrefijo, 2);
    r.par(QStringLiteral("Pos.Identif."), m_cmbPosicIdentif, 4);
    ++r.fila;
    r.par(QStringLiteral("Pos.Cns.Letra"), m_cmbPosConsLetra, 0);
    m_txtColor = caja(p, "txtColor");
    m_txtPuntaje = caja(p, "txtPuntaje");
    r.par(QStringLiteral("Color"), m_txtColor, 2);
    r.par(QStringLiteral("Puntaje"), m_txtPuntaje, 4);
    ++r.fila;
}

// Embryo transfer, the microchip and its reader, family, breed and comments.
void frmAnimal::construirResenaOrigen(Rejilla& r)
{
    QWidget* p = r.p;
    m_chkEmbrion = new QCheckBox(QStringLiteral("Transf. embriones"), p);
    m_chkEmbrion->setObjectName(QStringLiteral("chkEmbrion"));
    m_fraTransferencia = new QWidget(p);
    m_fraTransferencia->setObjectName(QStringLiteral("fraTransferencia"));
    m_fraTransferencia->setVisible(false);  // shown by "Transf. embriones"
    auto* t = new QHBoxLayout(m_fraTransferencia);
    t->setContentsMargins(0, 0, 0, 0);
    m_cboMadreReceptora = lista(m_fraTransferencia, "cboMadreReceptora");
    m_txtEdadEmbrion = caja(m_fraTransferencia, "txtEdadEmbrion");
    t->addWidget(new QLabel(QStringLiteral("Receptora"), m_fraTransferencia));
    t->addWidget(m_cboMadreReceptora);
    t->addWidget(new QLabel(QStringLiteral("Edad embrión"), m_fraTransferencia));
    t->addWidget(m_txtEdadEmbrion);
    r.g->addWidget(m_chkEmbrion, r.fila, 0);
    r.g->addWidget(m_fraTransferencia, r.fila, 1, 1, 3);
    m_txtMicrochip->setParent(p);
    r.par(QStringLiteral("Microchip"), m_txtMicrochip, 4, "Label64")->installEventFilter(this);
    m_cmdCapturarMicrochip = new QPushButton(QStringLiteral("..."), p);
    m_cmdCapturarMicrochip->setObjectName(QStringLiteral("cmdCapturarMicrochip"));
    m_cmdCapturarMicrochip->setMaximumWidth(30);
    m_cmdCapturarMicrochip->setToolTip(QStringLiteral("Leer el microchip"));
    r.g->addWidget(m_cmdCapturarMicrochip, r.fila, 6);
    connect(m_cmdCapturarMicrochip, &QPushButton::clicked, this, &frmAnimal::cmdCapturarMicrochip_Click);
    ++r.fila;
    m_txtFamilia = caja(p, "txtFamilia");
    m_txtRaza = caja(p, "txtRaza");
    m_txtRaza->setReadOnly(true);
    m_cmdRaza = new QPushButton(QStringLiteral("Raza..."), p);
    m_cmdRaza->setObjectName(QStringLiteral("cmdRaza"));
    r.par(QStringLiteral("Familia"), m_txtFamilia, 0);
    r.rotulo(QStringLiteral("Raza"), 2);
    r.g->addWidget(m_txtRaza, r.fila, 3, 1, 2);
    r.g->addWidget(m_cmdRaza, r.fila, 5);
    ++r.fila;
    m_txtComentarios = new QTextEdit(p);
    m_txtComentarios->setObjectName(QStringLiteral("txtComentarios"));
    m_txtComentarios->setAcceptRichText(false);
    m_txtComentarios->setTabChangesFocus(true);
    m_txtComentarios->setMaximumHeight(60);
    r.rotulo(QStringLiteral("Comentarios"), 0);
    r.g->addWidget(m_txtComentarios, r.fila, 1, 1, 5);
    ++r.fila;
}

// The record's commands under it.
void frmAnimal::construirResenaBotones(Rejilla& r)
{
    auto* botones = new QHBoxLayout;
    auto boton = [&](const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto, r.p);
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
    r.g->addLayout(botones, r.fila, 0, 1, 6);
    r.g->setRowStretch(r.fila + 1, 1);

    connect(m_cmdEliminar, &QPushButton::clicked, this, &frmAnimal::cmdEliminar_Click);
    const std::pair<QPushButton*, Enlaces::Comando Enlaces::*> comandos[] = {{m_cmdGrupos, &Enlaces::abrirGrupos},
                                                                             {m_cmdGenealogia, &Enlaces::abrirGenealogia},
                                                                             {m_cmdValor, &Enlaces::abrirValor},
                                                                             {m_ComdHistoria, &Enlaces::abrirHistoria}};
    for (const auto& [b, comando] : comandos)
        connect(b, &QPushButton::clicked, this, [this, comando = comando] {
            const Enlaces::Comando& abrir = enlaces().*comando;
            if (abrir)
                // The entry's text as listed: the group window finds its entry by it.
                abrir(m_cboIdentifica->currentData().toLongLong(), m_cboIdentifica->currentText());
            else
                noDisponible();
        });
    connect(m_cmdIdentifica, &QPushButton::clicked, this, &frmAnimal::cmdIdentifica_Click);
    connect(m_cmdTrazabilidad, &QPushButton::clicked, this, &frmAnimal::cmdTrazabilidad_Click);
    connect(m_cmdRaza, &QPushButton::clicked, this, &frmAnimal::cmdRaza_Click);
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
        // The sex follows the number also as a record loads: an animal shown
        // after a number was erased gets its frame back, "(Nuevo)" has none
        // until its number is proposed.
        m_fraSexo->setEnabled(NumeroDe(m_txtNumero->text()) > 0);
        if (m_cargando)
            return;
        // Only the number's own flag: the save renumbers, Cancelar asks nothing.
        m_estado.cambioNumero = true;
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
    auto padre = [this](QComboBox* cbo, QLineEdit* raza, QLineEdit* asociacion, const QString& clic) {
        connect(cbo, &QComboBox::currentIndexChanged, this, [this, cbo, raza, asociacion, clic] {
            if (m_cargando)
                return;
            marcarCambio();
            // No parent chosen: the boxes close and keep their texts.
            if (cbo->currentIndex() < 0) {
                raza->setEnabled(false);
                asociacion->setEnabled(false);
                return;
            }
            const qint64 id = codigoDe(cbo);
            // The animal's own breed stays: emptied, the save would work it
            // out from the parents and drop a parent's breed accepted in its
            // breed window, which waits for this save.
            asociacion->setEnabled(true);
            // The reads are the handler's, never an end of the program: the
            // composition under its own routine's trap, the registry number
            // under the click's; going on past either leaves its box as it was.
            Raza datos;
            if (AtraparErrores(QStringLiteral("CargarDatosRaza"), QStringLiteral("frmAnimal"),
                               [&] { datos = DatosRaza(*conexion(), id); }))
                raza->setText(datos.texto);
            // A parent without a recorded breed leaves the box open to its click.
            raza->setEnabled(raza->text().trimmed().isEmpty());
            // The parent's own registry number, also without a recorded breed:
            // the save writes the box back to the parent.
            AtraparErrores(clic, QStringLiteral("frmAnimal"), [&] {
                asociacion->setText(
                    conexion()->scalar(QStringLiteral("SELECT NumAsoc FROM Animales WHERE IDAnimal = ?"), {id}).toString());
            });
        });
    };
    padre(m_cboPadre, m_txtRazaPadre, m_txtAsociacionPadre, QStringLiteral("cboPadre_Click"));
    padre(m_cboMadre, m_txtRazaMadre, m_txtAsociacionMadre, QStringLiteral("cboMadre_Click"));
    connect(m_optSex[0], &QRadioButton::clicked, this, [this] { optSex_Click(1); });
    connect(m_optSex[1], &QRadioButton::clicked, this, [this] { optSex_Click(2); });
    connect(m_chkPajilla, &QCheckBox::toggled, this, [this](bool marcada) {
        marcarCambio();
        // A straw has no age.
        m_frmEdad->setVisible(!marcada);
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
    // A breeding male shows the category its saved record will show.
    connect(m_chkReprod, &QCheckBox::toggled, this, [this] {
        marcarCambio();
        if (!m_cargando && m_optSex[0]->isChecked())
            mostrarCategoria(true, QStringLiteral("chkReprod_Click"));
    });
    connect(m_chkPresente, &QCheckBox::toggled, this, &frmAnimal::marcarCambio);
    connect(m_chkCastrado, &QCheckBox::toggled, this, [this](bool marcada) {
        marcarCambio();
        m_dtFechaCastrado->setVisible(marcada);
        if (marcada && !m_cargando)
            m_dtFechaCastrado->setValue(Reloj::Hoy());
    });
    for (QWidget* w : {static_cast<QWidget*>(m_txtNombre), static_cast<QWidget*>(m_txtNumero),
                       static_cast<QWidget*>(m_txtFechaDestete), static_cast<QWidget*>(m_txtFechaSalida),
                       static_cast<QWidget*>(m_cboMotivoIngreso), static_cast<QWidget*>(m_txtAsociacion),
                       static_cast<QWidget*>(m_txtAsociacionPadre), static_cast<QWidget*>(m_txtAsociacionMadre),
                       static_cast<QWidget*>(m_txtNumeroParto), static_cast<QWidget*>(m_txtPuntaje)})
        w->installEventFilter(this);
    // Leaving the birth date shows the age the saved record will show: a
    // count of calendar months would add a month whenever the birth day of
    // the month is still ahead.
    connect(m_dtpNacimiento, &SelectorFecha::LostFocus, this, [this] {
        const QDate nacimiento = fechaDe(m_dtpNacimiento);
        if (m_cargando || !nacimiento.isValid())
            return;
        const Edad edad = EdadDeAnimal(nacimiento, FechaDeTexto(m_txtFechaSalida->text()));
        m_txtEdadAnios->setText(QString::number(edad.anios));
        m_txtEdadMeses->setText(QString::number(edad.meses));
        // The category follows the date typed, as the saved record shows it:
        // the sex chosen first had it from the date the box opened with.
        if (m_optSex[0]->isChecked() || m_optSex[1]->isChecked())
            mostrarCategoria(m_optSex[0]->isChecked(), QStringLiteral("dtpNacimiento_LostFocus"));
    });
    // A calving number shows its date picker, on the stored date when there is one.
    connect(m_txtNumeroParto, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.trimmed().isEmpty()) {
            m_txtNumeroParto->setText(QStringLiteral("0"));
            return;
        }
        txtNumeroParto_Change(t);
    });
    connect(m_chkEmbrion, &QCheckBox::toggled, this, [this](bool marcada) {
        marcarCambio();
        m_fraTransferencia->setVisible(marcada);
        // Ticked by hand the recipient starts again from the first female; the
        // loading sets the stored one after.
        if (marcada && !m_cargando && m_cboMadreReceptora->count() > 0)
            m_cboMadreReceptora->setCurrentIndex(0);
    });
}

// Any number but 0 shows the picker, a negative one too; a text that is no
// number hides it. Also as a record loads: its last calving's date shows.
void frmAnimal::txtNumeroParto_Change(const QString& t)
{
    const std::optional<double> n = LectorNumero::Numero(t);
    m_dtFechaParto->setVisible(n && *n != 0);
    if (!n || *n == 0)
        return;
    // A stored date that cannot be read is the handler's; going on
    // leaves today.
    QDate fecha = Reloj::Hoy();
    if (*n > 0)
        AtraparErrores(QStringLiteral("txtNumeroParto_Change"), QStringLiteral("frmAnimal"), [&] {
            const QVariant f =
                conexion()->scalar(QStringLiteral("SELECT Fecha FROM Partos WHERE IDAnimal = ? AND IDParto = ?"),
                                   {NumeroDe(m_txtNumero->text()), qint64(std::nearbyint(*n))});
            if (!f.isNull())
                fecha = db::toDateTime(f).date();
        });
    m_dtFechaParto->setValue(QVariant(fecha));
}

// ---- loading -------------------------------------------------------------------------------

void frmAnimal::cboIdentifica_LostFocus()
{
    m_lblFechaNacimiento->setVisible(true);
    m_dtpNacimiento->setVisible(true);
    const bool nuevo = m_cboIdentifica->currentIndex() <= 0;
    m_idCargado = nuevo ? 0 : m_cboIdentifica->currentData().toLongLong();
    basAnimales::AnimalNuevo = nuevo;
    m_estado.animalNuevo = nuevo;
    // The photo, traceability and history buttons stay open for a new animal.
    for (QPushButton* b : {m_cmdGrupos, m_cmdGenealogia, m_cmdValor, m_cmdEliminar})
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

void frmAnimal::txtRazaMadre_Click()
{
    razaPadre_Click(m_cboMadre, m_txtRazaMadre, QStringLiteral("Debe seleccionar la Hembra para continuar."));
}

void frmAnimal::txtRazaPadre_Click()
{
    razaPadre_Click(m_cboPadre, m_txtRazaPadre, QStringLiteral("Debe seleccionar el padre."));
}

void frmAnimal::razaPadre_Click(QComboBox* cbo, QLineEdit* raza, const QString& aviso)
{
    if (cbo->currentIndex() < 0) {
        informar(aviso);
        cbo->setFocus();
        return;
    }
    // The window shows the parent's stored breed only when the box names
    // one; the animal's own breed text is kept for its own breed window.
    const QString propia = basAnimales::TextoRazaActual;
    basAnimales::TextoRazaActual = raza->text().trimmed().isEmpty() ? QString() : raza->text();
    const qint64 id = codigoDe(cbo);
    frmRazas razas(this);
    razas.txtNombre()->setText(cbo->currentText());
    razas.txtNumero()->setText(QString::number(id));
    razas.txtNombre()->setEnabled(false);
    razas.txtNumero()->setEnabled(false);
    razas.setAnimal(double(id));
    // Accepted, the parent's breed waits for this record's save.
    razas.exec();
    raza->setText(basAnimales::TextoRazaActual);
    basAnimales::TextoRazaActual = propia;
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
    while (m_tabs->count() > 6)
        m_tabs->removeTab(m_tabs->count() - 1);
    for (QRadioButton* o : m_optSex) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    m_txtNumeroParto->setText(QStringLiteral("0"));
    m_dtFechaParto->setVisible(false);
}

void frmAnimal::AlistarResenaAnimal()
{
    m_cargando = true;
    m_txtNumero->setEnabled(true);
    // A failed read goes to the central handler: a retry reads again, going
    // on leaves the tab as far as it got, leaving also keeps its flags.
    const QString rutina = QStringLiteral("AlistarReseñaAnimal");
    const QString modulo = QStringLiteral("frmAnimal");
    try {
        if (AtraparErrores(rutina, modulo, [&] { llenarListas(); }, 1).fin == FinPaso::Salida)
            throw CargaDetenida{};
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
        } else {
            // The reads after the animal's row are steps of their own: going
            // on passes over one, leaving shows the animal as far as it was
            // read, never the one shown before.
            const PasoLectura paso = [&](int numero, const std::function<void()>& leer) {
                return AtraparErrores(rutina, modulo, leer, numero).fin != FinPaso::Salida;
            };
            std::optional<Cargada> k;
            if (AtraparErrores(rutina, modulo, [&] { k = Cargar(conexion(), id, enlaces().categoria, paso); }, 23).fin
                == FinPaso::Salida)
                throw CargaDetenida{};
            if (k)
                mostrar(*k);
            if (k && k->interrumpida)
                throw CargaDetenida{};
        }
    } catch (const db::Error& e) {
        // A read while the record is shown: the tab keeps what it got.
        if (ControlErrores::Interpretar(ControlErrores::ManejoErrores(e.number, e.description, rutina, modulo, 24))
            == ControlErrores::Accion::Salir) {
            m_cargando = false;
            return;
        }
    } catch (const CargaDetenida&) {
        // Left at the handler's word: the tab keeps what it had and its
        // change flags stay as they were.
        m_cargando = false;
        return;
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
    m_txtRazaPadre->setEnabled(false);
    m_txtRazaMadre->setEnabled(false);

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
        // The same text raises no change: the picker follows this animal's number.
        const bool igual = m_txtNumeroParto->text() == r.numeroParto;
        m_txtNumeroParto->setText(r.numeroParto);
        if (igual)
            txtNumeroParto_Change(r.numeroParto);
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
        // A failure was told by the central handler already.
        if (!res.mensaje.isEmpty())
            informar(res.mensaje, Dialogos::vbExclamation);
        if (res.tipo == Resultado::Rechazado)
            enfocar(QStringLiteral("txtNumero"));
        return false;
    }
    basAnimales::AnimalNuevo = false;
    basAnimales::FichaAnimalModificada = false;
    basAnimales::MicrochipCapturado = false;
    // The value of a bought or transferred animal is asked as part of every
    // save (the one the exits window's acceptance runs too), before the
    // location's warning and the confirmation.
    if (res.valorActual) {
        frmValorActual valor(QString::number(res.numero), fechaDe(m_dtpIngresoGranja), this);
        valor.lblOrigen()->setText(QStringLiteral("Origen :"));
        valor.chkNuevo()->setText(QStringLiteral("Nuevo origen"));
        valor.exec();
    }
    if (!res.aviso.isEmpty())
        informar(res.aviso, Dialogos::vbExclamation, QStringLiteral("Error en Datos"));
    // A new reason on the same exit day is the exit's own change.
    if (res.motivoSalidaCambiado)
        informar(QStringLiteral("Modificación realizada"), Dialogos::vbOKOnly, QStringLiteral("Veskarol"));
    else
        informar(QStringLiteral("Creación o modificación realizada."));
    if (res.pastoreoCambiado)
        emit PastoreoCambiado(res.numero);
    const bool entregar = res.entregarSalida && !desdeSalidas && enlaces().abrirSalidas;
    basAnimales::DesdeFichaAnimal = entregar;
    basAnimales::ModoVentanaEntradas = entregar ? 1 : basAnimales::ModoVentanaEntradas;
    LeeIdentificaciones();
    seleccionarAnimal(res.numero);
    // The save's own calving tabs read "Parto3"; those of a record shown read "Parto 3".
    for (int i = 0; i < m_tabs->count(); ++i)
        if (const QString clave = m_tabs->tabData(i).toString(); clave.startsWith(QLatin1String("Parto")))
            m_tabs->setTabText(i, QStringLiteral("Parto%1").arg(NumeroParto(clave)));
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
    // Every save takes the calving box's yellow away, refused or not; only a
    // save that went through locks it.
    m_txtNumeroParto->setStyleSheet(QString());
    bool sinPendientes = true;
    if (m_tabs->tabData(m_tabs->currentIndex()).toString() == QLatin1String("Resena")
        && (basAnimales::FichaAnimalModificada || m_estado.cambioNumero || m_estado.cambioFechaParto
            || basAnimales::MicrochipCapturado))
        sinPendientes = ValidaResena();
    m_grabado = sinPendientes;
    if (sinPendientes) {
        m_txtNumeroParto->setReadOnly(true);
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
        if (Dialogos::MsgBox(QStringLiteral("Desea perder las modificaciones realizadas."), Dialogos::vbYesNo)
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
