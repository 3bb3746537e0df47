#include "inventory/frmSincronizacion.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/PresentacionColumna.h"
#include "core/Reloj.h"
#include "core/basFunciones.h"
#include "core/db/AdoConnection.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/grid/basFuncionesGrilla.h"
#include "core/grid/basFuncionesGrillaFinca.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WindowManager.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kColumnas = QStringLiteral(
    "SELECT IDVitSincronizacion, IDVitSesionOPU, IDAnimal, OvarioIzquierdo, OvarioDerecho, CondicionCorporal,"
    " Observaciones FROM VitSincronizacion WHERE IDVitSesionOPU = ?");

db::Connection& conexion()
{
    auto c = FarmHandles::farmConnection();
    if (!c)
        throw db::makeError(db::err::kInvalidObject);
    return *c;
}

const QString kModulo = QStringLiteral("frmSincronizacion");
const QString kCeldaPrueba = QStringLiteral("grdDatos_BeforeColUpdate");

// Each procedure traps its own failures for the central handler: retry runs
// the step again; going on past a step whose result the next one needs is
// taken as leaving, so nothing is done with a row that is not there.
bool intentar(const QString& procedimiento, const std::function<void()>& paso, int numeroPaso = 0)
{
    return AtraparErrores(procedimiento, kModulo, paso, numeroPaso);
}

// The field is left by then: the focus comes back once the leave is over.
void volverA(QWidget* campo)
{
    QMetaObject::invokeMethod(campo, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
}

bool aceptar(const QString& pregunta)
{
    return Dialogos::MsgBox(pregunta, Dialogos::vbOKCancel) == Dialogos::vbOK;
}

bool si(const QString& pregunta)
{
    return Dialogos::MsgBox(pregunta, Dialogos::vbYesNo) == Dialogos::vbYes;
}

CSesionOPU::Lista deCombo(const QComboBox* combo)
{
    CSesionOPU::Lista l;
    for (int i = 0; i < combo->count(); ++i)
        l.push_back({combo->itemData(i).toLongLong(), combo->itemText(i)});
    return l;
}

CSesionOPU::Lista deColumna(const GridValueItems& items)
{
    CSesionOPU::Lista l;
    for (int i = 0; i < items.Count(); ++i)
        l.push_back({items.Item(i).Value.toLongLong(), items.Item(i).DisplayValue});
    return l;
}

void valores(GridValueItems& items, const CSesionOPU::Lista& lista)
{
    items.Clear();
    items.setTranslate(true);
    items.setPresentation(dbgSortedComboBox);
    for (const CSesionOPU::Item& i : lista)
        items.Add(i.id, i.texto);
}

QComboBox* combo(QWidget* padre, const QString& nombre, bool editable)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(nombre);
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert);
    // A typed code or name stays as typed: one that begins like a listed
    // one is asked about when the field is left, not completed into it.
    if (editable)
        c->setCompleter(nullptr);
    c->setMinimumWidth(220);
    return c;
}

}  // namespace

frmSincronizacion::frmSincronizacion(QWidget* parent) : QWidget(parent), m_filas(std::make_shared<CSesionOPU::Filas>())
{
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Sincronización"));

    cboSesionOPU = combo(this, QStringLiteral("cboSesionOPU"), true);
    cboTecnico = combo(this, QStringLiteral("cboTecnico"), true);
    cboUbicacion = combo(this, QStringLiteral("cboUbicacion"), false);
    cboProtocolo = combo(this, QStringLiteral("cboProtocolo"), true);
    dtpInicio = new CajaFecha(Reloj::Hoy(), this);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpInicio->setCampo(QStringLiteral("Inicio Sincronización"));

    auto* cabecera = new QGridLayout;
    const std::pair<const char*, QWidget*> campos[] = {{"Sesión OPU", cboSesionOPU},
                                                       {"Técnico", cboTecnico},
                                                       {"Ubicación", cboUbicacion},
                                                       {"Protocolo", cboProtocolo},
                                                       {"Inicio Sincronización", dtpInicio}};
    int k = 0;
    for (const auto& [etiqueta, campo] : campos) {
        auto* l = new QLabel(QString::fromUtf8(etiqueta), this);
        l->setBuddy(campo);
        cabecera->addWidget(l, k / 3, (k % 3) * 2);
        cabecera->addWidget(campo, k / 3, (k % 3) * 2 + 1);
        campo->installEventFilter(this);
        ++k;
    }

    auto* pestanas = new QTabWidget(this);
    pestanas->setObjectName(QStringLiteral("tabSincronizacion"));
    auto* marco = new QWidget(pestanas);
    marco->setObjectName(QStringLiteral("picSincronizacion"));
    grdDatos = new DataGrid(marco);
    grdDatos->setObjectName(QStringLiteral("grdDatos"));
    auto* lm = new QVBoxLayout(marco);
    lm->addWidget(grdDatos);
    pestanas->addTab(marco, QStringLiteral("Sincronización"));

    cmdCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(cmdCerrar);

    auto* l = new QVBoxLayout(this);
    l->addLayout(cabecera);
    l->addWidget(pestanas, 1);
    l->addLayout(abajo);
    resize(960, 540);

    connect(cmdCerrar, &QPushButton::clicked, this, &QWidget::close);
    connect(grdDatos, &DataGrid::BeforeColEdit, this, &frmSincronizacion::antesDeEditar);
    connect(grdDatos, &DataGrid::ComboSelect, this, [this](int) { m_comboSeleccionado = true; });
    connect(grdDatos, &DataGrid::BeforeColUpdate, this, &frmSincronizacion::antesDeColumna);
    connect(grdDatos, &DataGrid::BeforeUpdate, this, &frmSincronizacion::antesDeFila);
    connect(grdDatos, &DataGrid::OnAddNew, this, &frmSincronizacion::alAgregar);
    connect(grdDatos, &DataGrid::Error, this, &frmSincronizacion::errorRejilla);
    connect(grdDatos, &DataGrid::AfterUpdate, this, [this] {
        m_guardandoFila = false;
    });

    // Each list is filled under its own trap: one that fails leaves the others.
    intentar(QStringLiteral("CargarComboSesionOPU"), [&] { llenar(cboSesionOPU, CSesionOPU(conexion()).Sesiones()); });
    intentar(QStringLiteral("CargarComboTecnico"), [&] { llenar(cboTecnico, CSesionOPU(conexion()).Tecnicos()); });
    intentar(QStringLiteral("CargarComboUbicacion"), [&] { llenar(cboUbicacion, CSesionOPU(conexion()).Potreros()); });
    intentar(QStringLiteral("CargarComboProtocolo"), [&] { llenar(cboProtocolo, CSesionOPU(conexion()).Protocolos()); });
    basFunciones::ModificarDisenoGrid(*grdDatos);
    enlazar(QStringLiteral("AlistarRejillaSincronizacion"));
    grdDatos->setEnabled(false);
}

frmSincronizacion::~frmSincronizacion() = default;

void frmSincronizacion::closeEvent(QCloseEvent* e)
{
    m_cerrando = true;
    QWidget::closeEvent(e);
}

void frmSincronizacion::showEvent(QShowEvent* e)
{
    m_cerrando = false;
    QWidget::showEvent(e);
}

void frmSincronizacion::Abrir()
{
    auto& wm = WindowManager::instancia();
    static bool registrada = false;
    if (!registrada) {
        registrada = true;
        wm.registrar(kNombreVentana, [] { return new frmSincronizacion; });
    }
    wm.mostrar(kNombreVentana);
}

qint64 frmSincronizacion::SesionSeleccionada() const
{
    return cboSesionOPU->currentIndex() < 0 ? 0 : cboSesionOPU->currentData().toLongLong();
}

void frmSincronizacion::llenar(QComboBox* c, const CSesionOPU::Lista& lista)
{
    c->clear();
    for (const CSesionOPU::Item& i : lista)
        c->addItem(i.texto, i.id);
    c->setCurrentIndex(-1);
}

void frmSincronizacion::seleccionar(QComboBox* c, const QVariant& id)
{
    if (id.isNull()) {
        c->setCurrentIndex(-1);
        return;
    }
    // A stored number no longer listed leaves the field as it was.
    const int i = c->findData(id.toLongLong());
    if (i >= 0)
        c->setCurrentIndex(i);
}

bool frmSincronizacion::eventFilter(QObject* objeto, QEvent* evento)
{
    // A window being closed or hidden moves its focus about: no field is left then.
    if (evento->type() == QEvent::FocusOut && !m_atendiendo && !m_cerrando && isVisible()
        && static_cast<QWidget*>(objeto)->isVisible()) {
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        // A field is left for another of this window. A box of ours or the
        // field's own list takes the focus for a moment; the frame's title
        // bar (its X) or another window takes it with the field still
        // current: none is a leave. A field left on the way to "Cerrar" is
        // checked and written as any other, so that nothing changed is lost;
        // only an empty window (no session typed or chosen) closes unasked.
        QWidget* destino = QApplication::focusWidget();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason && destino && isAncestorOf(destino)
            && !(destino == cmdCerrar && ventanaVacia())) {
            m_atendiendo = true;
            if (objeto == cboSesionOPU)
                cboSesionOPU_LostFocus();
            else if (objeto == cboTecnico)
                cboTecnico_LostFocus();
            else if (objeto == cboProtocolo)
                cboProtocolo_LostFocus();
            else if (objeto == cboUbicacion)
                cboUbicacion_LostFocus();
            else if (objeto == dtpInicio)
                dtpInicio_LostFocus();
            m_atendiendo = false;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

bool frmSincronizacion::ventanaVacia() const
{
    return basFunciones::Trim(cboSesionOPU->currentText()).isEmpty() && SesionSeleccionada() <= 0;
}

void frmSincronizacion::cboSesionOPU_LostFocus()
{
    const QString codigo = basFunciones::Trim(cboSesionOPU->currentText());
    if (codigo.isEmpty()) {
        Dialogos::MsgBox(CSesionOPU::kFaltaSesion, Dialogos::vbOKOnly);
        return;
    }
    if (const auto id = CSesionOPU::Buscar(deCombo(cboSesionOPU), codigo)) {
        cboSesionOPU->setCurrentIndex(cboSesionOPU->findData(*id));
    } else {
        if (!aceptar(QStringLiteral("La sesión OPU no existe, desea crear una nueva?"))) {
            volverA(cboSesionOPU);
            return;
        }
        qint64 nueva = 0;
        if (!intentar(QStringLiteral("cboSesionOPU_LostFocus"),
                      [&] { nueva = CSesionOPU(conexion()).CrearSesion(codigo); }))
            return;
        cboSesionOPU->addItem(codigo, nueva);
        cboSesionOPU->setCurrentIndex(cboSesionOPU->count() - 1);
        // The other fields are the new session's only once left.
        grdDatos->setEnabled(true);
        CargarSincronizaciones();
        return;
    }
    std::optional<CSesionOPU::Sesion> s;
    if (!intentar(QStringLiteral("cboSesionOPU_LostFocus"),
                  [&] { s = CSesionOPU(conexion()).LeerSesion(SesionSeleccionada()); }))
        return;
    // A listed session gone from the file since the list was read: its
    // (empty) rows are shown, but the grid takes no recipient for it.
    if (!s) {
        CargarSincronizaciones();
        return;
    }
    seleccionar(cboTecnico, s->tecnico);
    seleccionar(cboUbicacion, s->potrero);
    seleccionar(cboProtocolo, s->protocolo);
    dtpInicio->setDate(s->inicio.isValid() ? s->inicio : Reloj::Hoy());
    grdDatos->setEnabled(true);
    CargarSincronizaciones();
}

bool frmSincronizacion::conSesion(const QString& procedimiento,
                                  const std::function<void(CSesionOPU&, qint64)>& poner)
{
    // Without a session the update has no row to write: a failure for the
    // handler under the field's procedure, and nothing is written.
    return intentar(procedimiento, [&] {
        const qint64 sesion = SesionSeleccionada();
        if (sesion <= 0)
            throw db::Error(db::err::kInvalidObject, CSesionOPU::kFaltaSesion);
        CSesionOPU s(conexion());
        poner(s, sesion);
    });
}

void frmSincronizacion::nombreLista(QComboBox* c, const QString& tabla)
{
    const bool tecnico = tabla == QLatin1String("VitTecnico");
    const QString nombre = basFunciones::Trim(c->currentText());
    if (nombre.isEmpty()) {
        Dialogos::MsgBox(tecnico ? QStringLiteral("Debe diligenciar el campo Técnico")
                                 : QStringLiteral("Debe diligenciar el campo Protocolo"),
                         Dialogos::vbOKOnly);
        return;
    }
    std::optional<qint64> id = CSesionOPU::Buscar(deCombo(c), nombre);
    if (id) {
        c->setCurrentIndex(c->findData(*id));
    } else {
        if (!aceptar(tecnico ? QStringLiteral("El técnico no existe, desea crear uno nuevo?")
                             : QStringLiteral("El protocolo no existe, desea crear uno nuevo?"))) {
            volverA(c);
            return;
        }
        qint64 nuevo = 0;
        if (!intentar(tecnico ? QStringLiteral("CrearTecnico") : QStringLiteral("CrearProtocolo"), [&] {
                CSesionOPU s(conexion());
                nuevo = tecnico ? s.CrearTecnico(nombre) : s.CrearProtocolo(nombre);
            }))
            return;
        c->addItem(nombre, nuevo);
        c->setCurrentIndex(c->count() - 1);
        id = nuevo;
    }
    conSesion(tecnico ? QStringLiteral("cboTecnico_LostFocus") : QStringLiteral("cboProtocolo_LostFocus"),
              [&](CSesionOPU& s, qint64 sesion) {
        if (tecnico)
            s.PonerTecnico(sesion, *id);
        else
            s.PonerProtocolo(sesion, *id);
    });
}

void frmSincronizacion::cboTecnico_LostFocus()
{
    nombreLista(cboTecnico, QStringLiteral("VitTecnico"));
}

void frmSincronizacion::cboProtocolo_LostFocus()
{
    nombreLista(cboProtocolo, QStringLiteral("VitProtocolo"));
}

void frmSincronizacion::cboUbicacion_LostFocus()
{
    if (cboUbicacion->currentIndex() < 0) {
        Dialogos::MsgBox(CSesionOPU::kFaltaUbicacion, Dialogos::vbOKOnly);
        return;
    }
    const qint64 potrero = cboUbicacion->currentData().toLongLong();
    conSesion(QStringLiteral("cboUbicacion_LostFocus"),
              [&](CSesionOPU& s, qint64 sesion) { s.PonerPotrero(sesion, potrero); });
}

void frmSincronizacion::dtpInicio_LostFocus()
{
    const QDate dia = dtpInicio->date();
    if (!dia.isValid())
        return;
    conSesion(QStringLiteral("dtpInicio_LostFocus"), [&](CSesionOPU& s, qint64 sesion) { s.PonerInicio(sesion, dia); });
}

void frmSincronizacion::CargarSincronizaciones()
{
    enlazar(QStringLiteral("CargarSincronizaciones"));
}

void frmSincronizacion::enlazar(const QString& procedimiento)
{
    const qint64 sesion = SesionSeleccionada();
    if (!intentar(procedimiento, [&] {
        const auto ado = FarmHandles::connection();
        if (!ado)
            throw db::makeError(db::err::kInvalidObject);
        auto rs = ado->OpenRecordset(kColumnas, {sesion > 0 ? sesion : -1});
        grdDatos->setDataSource(rs, m_filas);
        const char* titulos[] = {"", "", "Receptora", "Ovario Izquierdo", "Ovario Derecho", "Cond. Corp", "Observaciones"};
        for (int c = 0; c < grdDatos->Columns().Count() && c < 7; ++c) {
            DataGridColumn& col = grdDatos->Columns()[c];
            col.setCaption(QString::fromUtf8(titulos[c]));
            col.setVisible(c > kSesion);
            col.setWidth(c == kObservaciones ? 3200 : 2000);
            if (c >= kReceptora && c <= kDerecho)
                col.setAlignment(dbgLeft);  // names, not numbers
        }
        }))
        return;
    llenarValores();
}

void frmSincronizacion::llenarValores()
{
    if (grdDatos->Columns().Count() <= kDerecho)
        return;
    intentar(QStringLiteral("CargarComboHembra"), [&] {
        valores(grdDatos->Columns()[kReceptora].ValueItems(), CSesionOPU(conexion()).Hembras());
    });
    intentar(QStringLiteral("CargarComboHallazgos"), [&] {
        const CSesionOPU::Lista hallazgos = CSesionOPU(conexion()).Hallazgos();
        valores(grdDatos->Columns()[kIzquierdo].ValueItems(), hallazgos);
        valores(grdDatos->Columns()[kDerecho].ValueItems(), hallazgos);
    });
}

void frmSincronizacion::antesDeEditar(ColEditArgs& a)
{
    if (a.ColIndex == kReceptora || a.ColIndex == kIzquierdo || a.ColIndex == kDerecho)
        m_comboSeleccionado = false;
}

void frmSincronizacion::antesDeColumna(ColUpdateArgs& a)
{
    if (m_comboSeleccionado) {
        m_comboSeleccionado = false;
        return;
    }
    if (a.ColIndex != kReceptora && a.ColIndex != kIzquierdo && a.ColIndex != kDerecho)
        return;
    const QVariant v = grdDatos->Columns()[a.ColIndex].Value();
    // A picked entry arrives as its number; typed text is ours to resolve.
    if (v.typeId() != QMetaType::QString)
        return;
    if (a.ColIndex == kReceptora) {
        if (!v.toString().trimmed().isEmpty())
            receptora(a, v.toString());
        return;
    }
    // Blanks alone are no finding; a tab or a no-break space is typed text.
    if (!basFunciones::Trim(v.toString()).isEmpty())
        hallazgo(a, v.toString());
}

void frmSincronizacion::receptora(ColUpdateArgs& a, const QString& texto)
{
    // A typed name is not looked up: a female already listed is picked from
    // the list, and a name typed is a new recipient if the farmer says so,
    // even one another animal bears.
    if (!si(CSesionOPU::kPreguntaAnimal)) {
        a.Cancel = 1;
        return;
    }
    if (cboUbicacion->currentIndex() < 0) {
        Dialogos::MsgBox(CSesionOPU::kFaltaUbicacion, Dialogos::vbOKOnly);
        a.Cancel = 1;
        return;
    }
    qint64 id = 0;
    // Step 1: the cell check once the user has answered Yes. The breed row
    // and the move fail under their own names, and are not told twice.
    Trampa trampa(1);
    trampa.antes = [](const db::Error& e) {
        if (e.number == db::err::kCancelled)
            throw;
    };
    bool creada = false;
    try {
        creada = AtraparErrores(kCeldaPrueba, kModulo, [&] {
            id = CSesionOPU(conexion()).CrearReceptora(texto, cboUbicacion->currentData().toLongLong(),
                                                       dtpInicio->date());
        }, trampa);
    } catch (const db::Error& e) {
        // Only a step's own failure, already told under its name, comes here.
        if (e.number != db::err::kCancelled)
            throw;
        creada = false;
    }
    if (!creada) {
        a.Cancel = 1;
        return;
    }
    grdDatos->Columns()[kReceptora].ValueItems().Add(id, texto);
    grdDatos->Columns()[kReceptora].setValue(id);
}

void frmSincronizacion::hallazgo(ColUpdateArgs& a, const QString& texto)
{
    if (const auto id = CSesionOPU::Buscar(deColumna(grdDatos->Columns()[a.ColIndex].ValueItems()), texto)) {
        grdDatos->Columns()[a.ColIndex].setValue(*id);
        return;
    }
    if (!si(CSesionOPU::kPreguntaHallazgo)) {
        a.Cancel = 1;
        return;
    }
    qint64 id = 0;
    if (!intentar(kCeldaPrueba, [&] { id = CSesionOPU(conexion()).CrearHallazgo(texto); }, 1)) {
        a.Cancel = 1;
        return;
    }
    // Offered at once on both ovaries.
    grdDatos->Columns()[kIzquierdo].ValueItems().Add(id, texto);
    grdDatos->Columns()[kDerecho].ValueItems().Add(id, texto);
    grdDatos->Columns()[a.ColIndex].setValue(id);
}

void frmSincronizacion::antesDeFila(CancelArgs& a)
{
    if (cboUbicacion->currentIndex() < 0) {
        Dialogos::MsgBox(CSesionOPU::kFaltaUbicacion, Dialogos::vbOKOnly);
        a.Cancel = 1;
        return;
    }
    // The owner's save moves the female and notes her check on this header.
    m_filas->Potrero = cboUbicacion->currentData();
    m_filas->Inicio = dtpInicio->date();
    m_guardandoFila = true;
}

void frmSincronizacion::alAgregar()
{
    grdDatos->Columns()[kSesion].setValue(SesionSeleccionada());
}

void frmSincronizacion::errorRejilla(DataErrorArgs& a)
{
    // The owner's refusal of a row, and a typed cell the grid cannot store,
    // are told in their own words; any other failure of the row's save is
    // the save's, for the central handler. The row stays as typed and
    // unsaved: retry saves it again.
    const bool guardando = std::exchange(m_guardandoFila, false);
    if (!guardando || a.DataError == int(db::err::kOwnerRefused))
        return;
    a.Response = 0;
    // The move failed under its own name and was told there.
    if (a.DataError == int(db::err::kCancelled))
        return;
    const int respuesta = ControlErrores::ManejoErrores(a.DataError, a.Description,
                                                        QStringLiteral("grdDatos_BeforeUpdate"), kModulo, 0, 0);
    if (ControlErrores::Interpretar(respuesta) == ControlErrores::Accion::Reintentar)
        QMetaObject::invokeMethod(grdDatos, [g = QPointer<DataGrid>(grdDatos)] {
            if (g)
                g->Update();
        }, Qt::QueuedConnection);
}
