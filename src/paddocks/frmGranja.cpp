#include "paddocks/frmGranja.h"

#include "core/AtraparErrores.h"
#include "core/CDatosFinca.h"
#include "core/basFunciones.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/LectorNumero.h"
#include "core/Reloj.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "core/grid/DataGrid.h"
#include "core/grid/basFuncionesGrillaFinca.h"
#include "core/ui/basFuncionesVentanas.h"
#include "paddocks/LugaresGranja.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
db::Connection& conexion()
{
    return *FarmHandles::database()->connection();
}

QLineEdit* caja(const QString& nombre, QWidget* padre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nombre);
    return e;
}

QComboBox* combo(const QString& nombre, QWidget* padre, bool editable = true)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(nombre);
    c->setEditable(editable);
    // A typed place stays as typed: leaving the box looks it up or offers it.
    c->setInsertPolicy(QComboBox::NoInsert);
    if (editable)
        c->setCompleter(nullptr);
    return c;
}

void llenar(QComboBox* c, const std::vector<LugaresGranja::Lugar>& lugares)
{
    const QSignalBlocker b(c);
    c->clear();
    for (const auto& l : lugares)
        c->addItem(l.texto, l.id);
    c->setCurrentIndex(-1);
    c->setEditText(QString());
}
// The farm's measures: numbers, whatever mark the farmer types for decimals.
const std::pair<const char*, const char*> kMedidas[] = {
    {"txtHectareas", "Hectáreas"}, {"txtAltura", "Altura"},         {"txtPrecipitacion", "Precipitación"},
    {"txtTempMax", "Temp. máxima"}, {"txtTempMin", "Temp. mínima"}, {"txtHumRel", "Humedad rel"},
};

bool esMedida(const QString& nombre)
{
    for (const auto& [caja, rotulo] : kMedidas)
        if (nombre == QLatin1String(caja))
            return true;
    return false;
}

}  // namespace

frmGranja::frmGranja(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmGranja"));
    setWindowTitle(QStringLiteral("Información de la Granja"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabGranja"));
    QWidget* paginas[] = {construirGenerales(), construirPropietario(), construirClima(),
                          construirEquipos(),   construirAgua(),        construirIlvo()};
    const char* titulos[] = {"Generales", "Propietario", "Clima", "Equipos", "Agua", "Datos Ilvo"};
    for (int i = 0; i < 6; ++i)
        m_tabs->addTab(paginas[i], QString::fromLatin1(titulos[i]));
    m_tabs->setTabToolTip(2, QStringLiteral("Clima y topografía"));
    m_tabs->setTabToolTip(3, QStringLiteral("Instalaciones y equipos"));
    m_tabs->setTabToolTip(4, QStringLiteral("Fuentes de agua"));
    m_tabs->setTabToolTip(5, QStringLiteral("Datos Tramvelos"));
    construirBotones();
    conectar();

    // Load: each step under its number, as the error log shows it.
    m_cargando = true;
    const bool seguir =
        AtraparErrores(QStringLiteral("Form_Load"), QStringLiteral("frmGranja"), [&] {
            basFunciones::ModificarDisenoGrid(*m_grdEquipos);
            basFunciones::ModificarDisenoGrid(*m_grdTopografia);
        }, Trampa(0)).siguio();
    // The set-up traps each of its steps under its own number; leaving it
    // ends the set-up only, and the load goes on.
    if (seguir)
        LugaresGranja::PrepararDatosGranja(conexion(), [](int paso, const std::function<void()>& cuerpo) {
            return AtraparErrores(QStringLiteral("Form_Load"), QStringLiteral("frmGranja"), cuerpo, Trampa(paso)).siguio();
        });
    if (seguir) {
        CargarPaises();
        CargarCombos();
        cargarDatos();
    }
    m_cargando = false;
}

// 1 Generales: name, place, size, kind of farm, its web alias and position.
QWidget* frmGranja::construirGenerales()
{
    auto* p1 = new QWidget;
    auto* f1 = new QFormLayout(p1);
    f1->addRow(QStringLiteral("Nombre granja :"), caja(QStringLiteral("txtNomFinca"), p1));
    m_cboPais = combo(QStringLiteral("cboPais"), p1);
    m_cboDepto = combo(QStringLiteral("cboDepto"), p1);
    m_cboMpio = combo(QStringLiteral("cboMpio"), p1);
    f1->addRow(QStringLiteral("País:"), m_cboPais);
    f1->addRow(QStringLiteral("Depto o Estado :"), m_cboDepto);
    f1->addRow(QStringLiteral("Municipio :"), m_cboMpio);
    f1->addRow(QStringLiteral("Vereda o Localidad :"), caja(QStringLiteral("txtVereda"), p1));
    f1->addRow(QStringLiteral("Hectáreas :"), caja(QStringLiteral("txtHectareas"), p1));
    m_cboExplotacion = combo(QStringLiteral("cboExplotacion"), p1);
    f1->addRow(QStringLiteral("Explotación :"), m_cboExplotacion);
    m_lblWeb = new QLabel(QStringLiteral("Alias en la Web :"), p1);
    m_lblWeb->setObjectName(QStringLiteral("lblWeb"));
    m_lblWeb->installEventFilter(this);
    auto* web = new QWidget(p1);
    m_web = new QStackedLayout(web);
    m_txtAlias = caja(QStringLiteral("txtAliasFinca"), web);
    auto* codigo = caja(QStringLiteral("txtCodigoWeb"), web);
    codigo->setReadOnly(true);
    m_web->addWidget(m_txtAlias);
    m_web->addWidget(codigo);
    f1->addRow(m_lblWeb, web);
    auto* clave = caja(QStringLiteral("txtPassword"), p1);
    basFunciones::CajaDeClave(clave);
    f1->addRow(QStringLiteral("Contraseña Web :"), clave);
    f1->addRow(QStringLiteral("Latitud :"), caja(QStringLiteral("txtLatitud"), p1));
    f1->addRow(QStringLiteral("Longitud :"), caja(QStringLiteral("txtLongitud"), p1));
    return p1;
}

// 2 Propietario: the owner's boxes and the assistant's, one pair each.
QWidget* frmGranja::construirPropietario()
{
    auto* p2 = new QWidget;
    auto* f2 = new QFormLayout(p2);
    m_cboQuien = combo(QStringLiteral("cboQuien"), p2, false);
    f2->addRow(QString(), m_cboQuien);
    for (const auto& [prefijo, etiqueta] : {std::pair{"txtNomProp", "Nombre :"}, {"txtDirecProp", "Dirección :"},
                                            {"txtTelProp", "Teléfono :"}, {"txtMailProp", "e-Mail"}}) {
        auto* par = new QWidget(p2);
        auto* pila = new QStackedLayout(par);
        pila->addWidget(caja(QString::fromLatin1(prefijo) + u'0', par));
        pila->addWidget(caja(QString::fromLatin1(prefijo) + u'1', par));
        m_personas.push_back(pila);
        f2->addRow(QString::fromUtf8(etiqueta), par);
    }
    return p2;
}

// 3 Clima: the terrain grid and the climate's figures.
QWidget* frmGranja::construirClima()
{
    auto* p3 = new QWidget;
    auto* v3 = new QVBoxLayout(p3);
    v3->addWidget(new QLabel(QStringLiteral("Topografía"), p3));
    m_grdTopografia = new DataGrid(p3);
    m_grdTopografia->setObjectName(QStringLiteral("grdTopografia"));
    v3->addWidget(m_grdTopografia, 1);
    auto* f3 = new QFormLayout;
    f3->addRow(QStringLiteral("Altura  msnm:"), caja(QStringLiteral("txtAltura"), p3));
    f3->addRow(QStringLiteral("Precipitación :"), caja(QStringLiteral("txtPrecipitacion"), p3));
    f3->addRow(QStringLiteral("Temp. máxima :"), caja(QStringLiteral("txtTempMax"), p3));
    f3->addRow(QStringLiteral("mín :"), caja(QStringLiteral("txtTempMin"), p3));
    f3->addRow(QStringLiteral("Humedad rel :"), caja(QStringLiteral("txtHumRel"), p3));
    v3->addLayout(f3);
    return p3;
}

// 4 Equipos
QWidget* frmGranja::construirEquipos()
{
    auto* p4 = new QWidget;
    auto* v4 = new QVBoxLayout(p4);
    m_grdEquipos = new DataGrid(p4);
    m_grdEquipos->setObjectName(QStringLiteral("grdEquipos"));
    v4->addWidget(m_grdEquipos);
    return p4;
}

// 5 Agua: one box per source of water.
QWidget* frmGranja::construirAgua()
{
    auto* p5 = new QWidget;
    auto* capa5 = new QVBoxLayout(p5);
    auto* fuentes = new QGroupBox(QStringLiteral("Fuentes de agua"), p5);
    capa5->addWidget(fuentes);
    capa5->addStretch(1);
    auto* v5 = new QVBoxLayout(fuentes);
    for (const auto& [nombre, texto] : {std::pair{"chkPozo", "Pozo profundo"}, {"chkRio", "Río"}, {"chkRiego", "Distrito de riego"},
                                        {"chkSuperficiales", "Aguas superficiales"}, {"chkAcueducto", "Acueducto"},
                                        {"chkOtras", "Otras"}}) {
        auto* chk = new QCheckBox(QString::fromUtf8(texto), fuentes);
        chk->setObjectName(QString::fromLatin1(nombre));
        v5->addWidget(chk);
        connect(chk, &QCheckBox::clicked, this, [this] { ValidarDatos(); });
    }
    return p5;
}

// 6 Datos Ilvo
QWidget* frmGranja::construirIlvo()
{
    auto* p6 = new QWidget;
    auto* f6 = new QFormLayout(p6);
    for (const auto& [nombre, texto] : {std::pair{"txtProductor", "Productor:"}, {"txtFolioProd", "Folio productor:"},
                                        {"txtCentroProd", "Centro de producción:"}, {"txtFolioCentroProd", "Folio centro producción:"},
                                        {"txtTecnico", "Técnico:"}, {"txtFolioTecnico", "Folio técnico:"},
                                        {"txtAsociacion", "Asociación:"}})
        f6->addRow(QString::fromUtf8(texto), caja(QString::fromLatin1(nombre), p6));
    return p6;
}

// Aceptar, Cancelar and Aplicar under the tabs.
void frmGranja::construirBotones()
{
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    m_cmdAceptar = aceptar;
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    m_cmdAplicar = new QPushButton(QStringLiteral("A&plicar"), this);
    m_cmdAplicar->setObjectName(QStringLiteral("cmdAplicar"));
    m_cmdAplicar->setEnabled(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    botones->addWidget(m_cmdAplicar);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(m_tabs, 1);
    capa->addLayout(botones);
    resize(560, 480);
    connect(m_cmdAplicar, &QPushButton::clicked, this, [this] { cmdAplicar_Click(); });
    // A save refused or failed keeps the window open on what was typed.
    connect(aceptar, &QPushButton::clicked, this, [this] {
        if (cmdAplicar_Click())
            close();
    });
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
}

// The edits that mark the window changed, the place's cascade, the owner's
// switch and the grids' stamps.
void frmGranja::conectar()
{
    for (const char* nombre : {"txtNomFinca", "txtVereda", "txtHectareas", "txtNomProp0", "txtDirecProp0", "txtTelProp0",
                               "txtMailProp0", "txtNomProp1", "txtDirecProp1", "txtTelProp1", "txtMailProp1", "txtAltura",
                               "txtPrecipitacion", "txtHumRel"})
        connect(findChild<QLineEdit*>(QString::fromLatin1(nombre)), &QLineEdit::textChanged, this, [this] { ValidarDatos(); });
    for (QComboBox* c : {m_cboPais, m_cboDepto, m_cboMpio}) {
        connect(c->lineEdit(), &QLineEdit::textEdited, this, [this] { m_lugarEditado = true; });
        c->installEventFilter(this);
    }
    connect(m_cboPais, &QComboBox::currentIndexChanged, this, [this] { cascadaPais(); });
    connect(m_cboDepto, &QComboBox::currentIndexChanged, this, [this] { cascadaDepto(); });
    connect(m_cboQuien, &QComboBox::currentIndexChanged, this, [this](int i) {
        AtraparErrores(QStringLiteral("cboQuien_Click"), QStringLiteral("frmGranja"), [&] {
            for (QStackedLayout* pila : m_personas)
                pila->setCurrentIndex(std::max(0, i));
        }, Trampa(0));
    });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) { tabGranja_Click(i); });
    // Rows written from the grids are stamped, so the change is synchronised.
    for (DataGrid* grid : {m_grdTopografia, m_grdEquipos})
        connect(grid, &DataGrid::BeforeUpdate, this, [grid](CancelArgs&) {
            if (grid->Columns().Count() >= 3)
                grid->setCellValue(grid->Row(), 2, Reloj::Ahora());
        });
    connect(m_grdTopografia, &DataGrid::clicked, this, [this] { ValidarDatos(); });
    findChild<QLineEdit*>(QStringLiteral("txtNomFinca"))->installEventFilter(this);
}

void frmGranja::CargarPaises()
{
    AtraparErrores(QStringLiteral("CargarPaises"), QStringLiteral("frmGranja"),
                   [&] { llenar(m_cboPais, LugaresGranja::Paises(conexion())); }, Trampa(0));
}

void frmGranja::CargarCombos()
{
    AtraparErrores(QStringLiteral("CargarCombos"), QStringLiteral("frmGranja"), [&] {
        llenar(m_cboDepto, LugaresGranja::Departamentos(conexion(), std::nullopt));
        llenar(m_cboExplotacion, LugaresGranja::Explotaciones(conexion()));
    }, Trampa(0));
    m_cboQuien->addItems({QStringLiteral("Propietario"), QStringLiteral("Asistente técnico")});
    m_cboQuien->setCurrentIndex(0);
}

// The lists below are emptied before the read, so a read that fails never
// leaves another country's departments or another department's towns.
void frmGranja::cascadaPais()
{
    AtraparErrores(QStringLiteral("cboPais_Click"), QStringLiteral("frmGranja"), [&] {
        if (m_cboPais->currentIndex() < 0)
            return;
        llenar(m_cboDepto, {});
        llenar(m_cboMpio, {});
        llenar(m_cboDepto, LugaresGranja::Departamentos(conexion(), m_cboPais->currentData().toInt()));
    }, Trampa(0));
}

void frmGranja::cascadaDepto()
{
    AtraparErrores(QStringLiteral("cboDepto_Click"), QStringLiteral("frmGranja"), [&] {
        if (m_cboDepto->currentIndex() < 0)
            return;
        llenar(m_cboMpio, {});
        llenar(m_cboMpio, LugaresGranja::Municipios(conexion(), m_cboDepto->currentData().toInt()));
    }, Trampa(0));
}

void frmGranja::cargarDatos()
{
    db::Connection& c = conexion();
    struct Fila {
        QString control;
        QVariant valor;
    };
    // Reading the farm data is the load's step 6: a failure there goes to
    // the handler, and leaving ends the load.
    const auto paso6 = [](auto&& paso) {
        return AtraparErrores(QStringLiteral("Form_Load"), QStringLiteral("frmGranja"), paso, Trampa(6)).siguio();
    };
    std::vector<Fila> filas;
    if (!paso6([&] {
            filas.clear();
            db::Statement st = c.prepare(QStringLiteral("SELECT Control, Valor FROM DatosFinca"));
            while (st.next())
                filas.push_back({st.value(0).toString(), st.value(1)});
        }))
        return;
    qint32 pais = -1, depto = -1, mpio = -1;
    for (const Fila& f : filas)
        if (!paso6([&] { ponerValor(f.control, f.valor, pais, depto, mpio); }))
            return;
    // The rows come in table order: the places are chosen again in cascade order.
    if (!paso6([&] {
            for (const auto& [cb, id] : {std::pair{m_cboPais, pais}, {m_cboDepto, depto}, {m_cboMpio, mpio}}) {
                const int i = id < 0 ? -1 : cb->findData(id);
                if (i >= 0)
                    cb->setCurrentIndex(i);
            }
        }))
        return;
    if (m_txtAlias->text() == QLatin1String("Demostración"))
        m_txtAlias->setEnabled(false);
}

// One stored value into the control of its name, as the farmer would put
// it there; a key no control of this window edits is not farm data any
// more and goes (with its tombstone).
void frmGranja::ponerValor(const QString& control, const QVariant& dato, qint32& pais, qint32& depto, qint32& mpio)
{
    QWidget* w = control.isEmpty() ? nullptr : findChild<QWidget*>(control);
    if (!w) {
        CDatosFinca::Quitar(conexion(), control);
        return;
    }
    const QString valor = dato.toString();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (!valor.isEmpty())
            e->setText(valor);
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        if (valor.isEmpty())
            return;
        const int i = cb->findText(valor, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i < 0)
            return;
        cb->setCurrentIndex(i);
        const qint32 id = cb->itemData(i).toInt();
        if (cb == m_cboPais)
            pais = id;
        else if (cb == m_cboDepto)
            depto = id;
        else if (cb == m_cboMpio)
            mpio = id;
    } else if (auto* chk = qobject_cast<QCheckBox*>(w)) {
        // As the box's own click would: a value it already has changes nothing.
        const bool marcada = valor.toDouble() != 0;
        if (chk->isChecked() != marcada) {
            chk->setChecked(marcada);
            ValidarDatos();
        }
    }
}

void frmGranja::ValidarDatos()
{
    m_cmdAplicar->setEnabled(true);
}

bool frmGranja::ValidarDatos2()
{
    const QString error = LugaresGranja::ValidarPosicion(findChild<QLineEdit*>(QStringLiteral("txtLatitud"))->text(),
                                                         findChild<QLineEdit*>(QStringLiteral("txtLongitud"))->text());
    m_datosValidos = error.isEmpty();
    if (!m_datosValidos) {
        Dialogos::MsgBox(error, Dialogos::vbOKOnly | Dialogos::vbInformation, QStringLiteral("Error en Datos"));
        return false;
    }
    for (const auto& [nombre, rotulo] : kMedidas) {
        auto* e = findChild<QLineEdit*>(QString::fromLatin1(nombre));
        if (!e || e->text().trimmed().isEmpty())
            continue;
        const LectorNumero::Lectura l = LectorNumero::Leer(e->text());
        if (!l.valida()) {
            m_datosValidos = false;
            Dialogos::MsgBox(LectorNumero::Mensaje(l, e->text(), QString::fromUtf8(rotulo)),
                             Dialogos::vbOKOnly | Dialogos::vbInformation, QStringLiteral("Error en Datos"));
            e->setFocus();
            return false;
        }
    }
    return true;
}

bool frmGranja::cmdAplicar_Click()
{
    if (!ValidarDatos2())
        return false;
    db::Connection& c = conexion();
    // The stored keys are the save's first read: one that fails is the
    // save's for the handler, and nothing is written.
    QStringList claves;
    if (!AtraparErrores(QStringLiteral("cmdAplicar_Click"), QStringLiteral("frmGranja"), [&] {
            claves.clear();
            db::Statement st = c.prepare(QStringLiteral("SELECT Control FROM DatosFinca"));
            while (st.next())
                claves << st.value(0).toString();
        }, Trampa(0)))
        return false;
    // A failure goes to the central handler; whatever it answers the data
    // were not all written, so the window is not taken as saved.
    bool fallo = false;
    const bool guardado = AtraparErrores(QStringLiteral("cmdAplicar_Click"), QStringLiteral("frmGranja"), [&] {
        db::Transaction t(c.shared_from_this());
        CDatosFinca& datos = CDatosFinca::Instancia();
        for (const QString& clave : claves) {
            QWidget* w = clave.isEmpty() ? nullptr : findChild<QWidget*>(clave);
            if (!w) {
                // A key stored since the window opened that no control edits:
                // the handler is told, and going on passes to the next key.
                const ResultadoPaso r = AtraparErrores(
                    QStringLiteral("cmdAplicar_Click"), QStringLiteral("frmGranja"),
                    [&] { throw db::Error(730, QStringLiteral("No existe el control '%1' en la ventana.").arg(clave)); },
                    Trampa(0));
                if (!r.siguio()) {
                    fallo = true;
                    return;
                }
                continue;
            }
            std::optional<QString> valor;
            if (auto* e = qobject_cast<QLineEdit*>(w); e && esMedida(clave) && !e->text().trimmed().isEmpty())
                valor = QString::number(LectorNumero::Leer(e->text()).valor, 'g', 15);
            else if (e && !e->text().isEmpty())
                valor = e->text();
            else if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->currentIndex() >= 0)
                valor = cb->currentText();
            else if (auto* chk = qobject_cast<QCheckBox*>(w))
                valor = chk->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
            // A value not written was told by the handler already: the
            // save ends there, nothing of it kept.
            if (valor && !datos.Guardar(clave, *valor)) {
                fallo = true;
                return;
            }
        }
        t.commit();
    }, Trampa(0));
    if (!guardado || fallo)
        CDatosFinca::LiberarInstancia();  // what it holds was not all written
    return guardado && !fallo;
}

void frmGranja::tabGranja_Click(int indice)
{
    AtraparErrores(QStringLiteral("tabGranja_Click"), QStringLiteral("frmGranja"), [&] { enlazarRejilla(indice); },
                   Trampa(0));
}

// The terrain or equipment grid bound afresh to its table; leaving a tab
// drops a row still being typed.
void frmGranja::enlazarRejilla(int indice)
{
    if (m_rsGrilla) {
        m_grdTopografia->unbind();
        m_grdEquipos->unbind();
        m_rsGrilla.reset();
    }
    const auto ado = FarmHandles::connection();
    if (!ado || (indice != 2 && indice != 3))
        return;
    DataGrid* grid = indice == 2 ? m_grdTopografia : m_grdEquipos;
    m_rsGrilla = ado->OpenRecordset(indice == 2 ? QStringLiteral("SELECT Nombre, Valor, Modificado FROM DatosFincaTopografia")
                                                : QStringLiteral("SELECT Nombre, Valor, Modificado FROM DatosFincaEquipos"));
    grid->ClearFields();
    grid->setDataSource(m_rsGrilla, LugaresGranja::FilasDeLaGranja(indice == 2));
    grid->setAllowAddNew(true);
    grid->setAllowUpdate(true);
    grid->setAllowDelete(true);
    if (grid->Columns().Count() >= 2) {
        grid->Columns()[0].setCaption(QStringLiteral("Descripción"));
        grid->Columns()[0].setWidth(2500);
        grid->Columns()[1].setCaption(indice == 2 ? QStringLiteral("Porcentaje") : QStringLiteral("Valor"));
        grid->Columns()[1].setWidth(1250);
        if (indice == 2) {
            grid->Columns()[1].setAlignment(dbgCenter);
        } else {
            grid->Columns()[1].setHeadAlignment(dbgCenter);
            grid->Columns()[1].setNumberFormat(QStringLiteral("Currency"));
        }
    }
    if (grid->Columns().Count() >= 3)
        grid->Columns()[2].setVisible(false);
}

// The place typed in a combo is looked for when the combo is left, and
// created when the farmer says so.
void frmGranja::comprobarLugar(QComboBox* cb)
{
    if ((cb == m_cboDepto && m_cboPais->currentIndex() < 0) || (cb == m_cboMpio && m_cboDepto->currentIndex() < 0))
        return;
    const QString texto = cb->currentText();
    // Blanks only, as the runtime's Trim: a tab or a no-break space is part of the place.
    const QString buscado = basFunciones::Trim(texto);
    if (buscado.isEmpty()) {
        if (cb == m_cboPais) {
            llenar(m_cboDepto, {});
            llenar(m_cboMpio, {});
        } else if (cb == m_cboDepto) {
            llenar(m_cboMpio, {});
        }
        return;
    }
    if (!m_lugarEditado)
        return;
    int hallado = -1;
    for (int i = 0; i < cb->count(); ++i) {
        const QString item = cb == m_cboPais ? cb->itemText(i).left(std::max(0, int(cb->itemText(i).size()) - 5)) : cb->itemText(i);
        // The item as it stands: only the typed text is trimmed.
        if (item.compare(buscado, Qt::CaseInsensitive) == 0)
            hallado = i;
    }
    if (hallado >= 0) {
        cb->setCurrentIndex(hallado);
        m_lugarEditado = false;
        return;
    }
    const QString cual = cb == m_cboPais ? QStringLiteral("país") : cb == m_cboDepto ? QStringLiteral("departamento") : QStringLiteral("municipio");
    if (cb == m_cboPais)
        llenar(m_cboDepto, {});
    else if (cb == m_cboDepto)
        llenar(m_cboMpio, {});
    m_lugarEditado = false;
    if (Dialogos::MsgBox(QStringLiteral("El %1 no se encuentra en la base de datos. Desea crearlo?").arg(cual),
                         Dialogos::vbYesNo, QStringLiteral("Veskarol"))
        != Dialogos::vbYes) {
        (cb == m_cboMpio ? m_cboMpio : m_cboPais)->setFocus();
        return;
    }
    if (cb == m_cboPais) {
        CrearPais(texto);
        CargarPaises();
        basFunciones::fncSelLista(m_cboPais, m_textoPaisCreado);
        return;
    }
    try {
        // The new place is chosen again by the text typed, as the country is.
        if (cb == m_cboDepto) {
            LugaresGranja::CrearDepartamento(conexion(), texto, m_cboPais->currentData().toInt());
            cascadaPais();
            basFunciones::fncSelLista(m_cboDepto, texto);
        } else {
            LugaresGranja::CrearMunicipio(conexion(), texto, m_cboDepto->currentData().toInt());
            cascadaDepto();
            basFunciones::fncSelLista(m_cboMpio, texto);
        }
    } catch (const db::Error& e) {
        Dialogos::MsgBox(e.description, Dialogos::vbOKOnly | Dialogos::vbExclamation);
    }
}

// The country typed is created with the code asked for; an empty answer,
// Cancel too, gives an empty code.
void frmGranja::CrearPais(const QString& texto)
{
    const auto respuesta =
        Dialogos::servicio().InputBox(QStringLiteral("Introduzca el código del pais"), QStringLiteral("Veskarol"), texto);
    const QString codigo = LugaresGranja::CodigoPais(respuesta);
    const QString nombre = m_cboPais->currentText();
    if (AtraparErrores(QStringLiteral("CrearPais"), QStringLiteral("frmGranja"),
                       [&] { LugaresGranja::CrearPais(conexion(), nombre, codigo); }, 3))
        m_textoPaisCreado = nombre + QStringLiteral(" (") + codigo + QStringLiteral(")");
}

// Aceptar is the window's default button and Cancelar its cancel button:
// Enter not taken by the control in focus accepts (a button in focus is
// pressed instead), Escape closes writing nothing. A place being typed is
// checked when it is left, and the grids keep Enter for their rows, so
// Enter there accepts nothing.
void frmGranja::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier)) {
        QWidget* foco = QApplication::focusWidget();
        for (QWidget* propio : {static_cast<QWidget*>(m_cboPais), static_cast<QWidget*>(m_cboDepto),
                                static_cast<QWidget*>(m_cboMpio), static_cast<QWidget*>(m_grdTopografia),
                                static_cast<QWidget*>(m_grdEquipos)})
            if (foco && (foco == propio || propio->isAncestorOf(foco)))
                return;
        auto* boton = qobject_cast<QPushButton*>(foco);
        (boton && isAncestorOf(boton) ? boton : m_cmdAceptar)->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool frmGranja::eventFilter(QObject* o, QEvent* e)
{
    // Entering the farm's name, however it is entered, takes the whole text
    // (after the click has placed its cursor).
    if (e->type() == QEvent::FocusIn && o->objectName() == QLatin1String("txtNomFinca"))
        QTimer::singleShot(0, static_cast<QLineEdit*>(o), &QLineEdit::selectAll);
    if (e->type() == QEvent::FocusOut && !m_cargando)
        for (QComboBox* cb : {m_cboPais, m_cboDepto, m_cboMpio})
            if (o == cb) {
                QTimer::singleShot(0, this, [this, cb] { comprobarLugar(cb); });
                break;
            }
    if (o == m_lblWeb && e->type() == QEvent::MouseButtonDblClick) {
        const bool alias = m_lblWeb->text() == QLatin1String("Alias en la Web :");
        m_web->setCurrentIndex(alias ? 1 : 0);
        m_lblWeb->setText(alias ? QStringLiteral("Código Web :") : QStringLiteral("Alias en la Web :"));
        return true;
    }
    return QWidget::eventFilter(o, e);
}
