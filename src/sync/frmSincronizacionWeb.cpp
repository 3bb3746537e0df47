/*
 * Builds the synchronisation window by hand and runs one synchronisation from it. The constructor
 * lays out the widgets and fills the list; CargarUsuario then sets the credential boxes according
 * to m_DescargaTotal, so the flag must be set before that call. The button checks the credentials,
 * creates the service and then the run that works on it, and hands the run a set of hooks through
 * which it reports back to the list, the log, the bar and the status bar. The run executes on the
 * calling thread, so the window stays alive only through repintar, and m_enCurso blocks closing
 * until Ejecutar returns.
 */
#include "frmSincronizacionWeb.h"

#include "sync/CorridaSincronizacion.h"
#include "sync/TablasSincronizacion.h"

#include "core/AtraparErrores.h"
#include "core/BarraEstado.h"
#include "core/CDatosFinca.h"
#include "core/basFunciones.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/basDatos.h"
#include "core/grid/Twips.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesVentanas.h"
#include "paddocks/frmPotreros.h"
#include "records/CPastoreo.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Answers nullptr while the window is not loaded, so callers test the pointer before using it.
frmPotreros* espacioPotreros()
{
    auto& wm = WindowManager::instancia();
    return wm.estaCargada(QStringLiteral("frmPotreros")) ? wm.ventana<frmPotreros>(QStringLiteral("frmPotreros")) : nullptr;
}

}  // namespace

// CargarUsuario is not called here, because m_DescargaTotal still has its default value during
// construction.
frmSincronizacionWeb::frmSincronizacionWeb(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSincronizacionWeb"));
    setWindowTitle(QStringLiteral("Sincronizacion Web"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* titulo = new QLabel(QStringLiteral("Sincronización Ecosistema Informático"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);
    titulo->setAlignment(Qt::AlignCenter);
    auto* explicacion = new QLabel(QStringLiteral("Si desea ud sincronizar la base de datos local, con la base de datos "
                                                  "en línea presione el botón ejecutar. Este proceso tomará algunos minutos."),
                                   this);
    explicacion->setWordWrap(true);

    m_lista = new QTreeWidget(this);
    m_lista->setObjectName(QStringLiteral("lvwSincronizacion"));
    m_lista->setRootIsDecorated(false);
    m_lista->setUniformRowHeights(true);
    m_lista->setHeaderLabels({QStringLiteral("Tabla"), QStringLiteral("Nuevos Enviados"), QStringLiteral("Actualizados Enviados"),
                              QStringLiteral("Descargados"), QStringLiteral("Eliminados Enviados")});

    m_usuario = new QLineEdit(this);
    m_usuario->setObjectName(QStringLiteral("txtUsuario"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    basFunciones::CajaDeClave(m_password);
    auto* lblUsuario = new QLabel(QStringLiteral("Usuario"), this);
    lblUsuario->setBuddy(m_usuario);
    auto* lblPassword = new QLabel(QStringLiteral("Password"), this);
    lblPassword->setBuddy(m_password);
    m_ejecutar = new QPushButton(QStringLiteral("Ejecutar"), this);
    m_ejecutar->setObjectName(QStringLiteral("cmdEjecutar"));
    // Push buttons in a QDialog are auto-default; without this, Enter in a text box could start
    // the run.
    m_ejecutar->setAutoDefault(false);
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("txtLogErrores"));
    m_log->setReadOnly(true);
    m_progreso = new QProgressBar(this);
    m_progreso->setObjectName(QStringLiteral("ProgressBar1"));
    m_progreso->setTextVisible(false);

    // The designed places, in twips, in a window of fixed size.
    Twips::place(titulo, 3840, 120, 6375, 495);
    Twips::place(explicacion, 240, 600, 10455, 615);
    Twips::place(m_lista, 120, 1320, 13815, 4335);
    Twips::place(lblUsuario, 120, 5820, 2175, 375);
    Twips::place(m_usuario, 2520, 5760, 2535, 400);
    Twips::place(lblPassword, 5280, 5820, 2175, 375);
    Twips::place(m_password, 7680, 5760, 2535, 400);
    Twips::place(m_ejecutar, 12240, 5760, 1695, 375);
    Twips::place(m_log, 120, 6240, 13815, 2535);
    Twips::place(m_progreso, 120, 8880, 13815, 375);
    // Otherwise the last column would stretch to the edge and ignore the width set below.
    m_lista->header()->setStretchLastSection(false);
    for (int i = 0; i < m_lista->columnCount(); ++i)
        m_lista->setColumnWidth(i, Twips::toPixels(2000));
    // The lowest widget, the bar, ends at 8880 + 375 = 9255 twips, and the widest at 120 + 13815 =
    // 13935, so both fit.
    setFixedSize(Twips::toPixels(14115), Twips::toPixels(9300));

    connect(m_ejecutar, &QPushButton::clicked, this, &frmSincronizacionWeb::cmdEjecutar_Click);
    CargarTablas();
}

// Defined here because the header only forward-declares the service and the run, and unique_ptr
// needs the complete types to delete them. Members die in reverse order of declaration, so the run
// goes before the service it works on.
frmSincronizacionWeb::~frmSincronizacionWeb() = default;

// Items are added in the order of EnLista(), and mostrarFila finds them by position alone, so the
// list must not be sorted or filtered.
void frmSincronizacionWeb::CargarTablas()
{
    m_lista->clear();
    for (const TablasSincronizacion::Tabla* t : TablasSincronizacion::EnLista()) {
        auto* item = new QTreeWidgetItem(m_lista, {t->Titulo(), QStringLiteral("0"), QStringLiteral("0"),
                                                   QStringLiteral("0"), QStringLiteral("0")});
        // The key carries the synchronisation number, not the row: a table with indice 7 gets "k7"
        // wherever it stands in the list.
        item->setData(0, Qt::UserRole, QStringLiteral("k%1").arg(t->indice));
    }
}

void frmSincronizacionWeb::CargarUsuario()
{
    m_usuario->setEnabled(m_DescargaTotal);
    m_password->setEnabled(m_DescargaTotal);
    if (m_DescargaTotal)
        return;
    if (!FarmHandles::isFarmOpen())
        return;
    // Released first so that Instancia() does not hand back an object held from before.
    CDatosFinca::LiberarInstancia();
    const CDatosFinca& datos = CDatosFinca::Instancia();
    m_usuario->setText(datos.AliasFinca());
    m_password->setText(datos.Password());
    // Only truly empty texts stop here; a text of blanks passes and is caught when the button is
    // pressed.
    if (m_usuario->text().isEmpty() || m_password->text().isEmpty()) {
        m_ejecutar->setEnabled(false);
        Dialogos::MsgBox(QStringLiteral("Debe diligenciar el usuario y el password en los parámetros de la finca."),
                         Dialogos::vbOKOnly);
    }
}

void frmSincronizacionWeb::repintar()
{
    // Paint only: a click or a key waits until the run is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// `fila` counts from 0 and indexes both the run's rows and the list's items, so the two must match
// in order and length. Needs m_corrida to exist.
void frmSincronizacionWeb::mostrarFila(int fila)
{
    const auto& f = m_corrida->filas()[size_t(fila)];
    QTreeWidgetItem* item = m_lista->topLevelItem(fila);
    item->setText(1, f.nuevos);
    item->setText(2, f.actualizados);
    item->setText(3, f.descargados);
    item->setText(4, f.eliminados);
    m_lista->scrollToItem(item);
}

// Checks run before anything is changed: a blank credential or a missing connection returns with
// the log, the bar and the button as they were, and the user can try again.
void frmSincronizacionWeb::cmdEjecutar_Click()
{
    // Blank is blanks only, as the runtime's Trim; both texts go out untrimmed.
    if (basFunciones::Trim(m_usuario->text()).isEmpty()) {
        m_usuario->setFocus();
        Dialogos::MsgBox(QStringLiteral("Debe diligenciar el nombre de usuario."), Dialogos::vbOKOnly | Dialogos::vbCritical);
        return;
    }
    if (basFunciones::Trim(m_password->text()).isEmpty()) {
        m_password->setFocus();
        Dialogos::MsgBox(QStringLiteral("Debe diligenciar el password."), Dialogos::vbOKOnly | Dialogos::vbCritical);
        return;
    }
    auto conexion = FarmHandles::isFarmOpen() ? FarmHandles::farmConnection() : nullptr;
    if (!conexion)
        return;
    const QString usuario = m_usuario->text(), clave = m_password->text();
    m_log->clear();
    m_ejecutar->setEnabled(false);  // one run per opening
    // One step per listed table; the progress hook passes its number straight to the bar.
    m_progreso->setRange(0, m_lista->topLevelItemCount());
    m_progreso->setValue(0);

    // Kept in a member, and created before the run, because the run works on it for its whole
    // length.
    m_servicio = std::make_unique<ServicioSincronizacion>(ServicioSincronizacion::DeAjustes());
    QElapsedTimer reloj;
    reloj.start();
    // The lambda owns a copy of the running timer, hence `mutable`. Repaints are spaced by more
    // than 100 ms: with calls at 40, 90 and 130 ms only the third repaints, and counting starts
    // again from there.
    m_servicio->setAlProgresar([this, reloj]() mutable {
        if (reloj.elapsed() > 100) {
            reloj.restart();
            repintar();
        }
    });
    m_corrida = std::make_unique<CorridaSincronizacion>(conexion, *m_servicio, m_DescargaTotal);
    CorridaSincronizacion::Ganchos g;
    g.corregirPastoreos = [conexion] { CPastoreo(conexion).CorregirPastoreos(); };
    g.moverAnimalesGps = [conexion] { CPastoreo(conexion).MoverAnimalesGPS(); };
    // Looks the window up when the hook fires, as it may not be loaded then; the animal count in
    // the status bar is refreshed either way.
    g.recargarPotreros = [] {
        if (frmPotreros* p = espacioPotreros())
            p->CargarPotreros();
        basDatos::stBarPanel(basDatos::kPanelTotalAnimales,
                             basDatos::ContarAnimalesEnFinca() + QStringLiteral(" Animales en la finca "));
    };
    g.filaCambiada = [this](int fila) { mostrarFila(fila); };
    g.registro = [this](const QString& l) {
        // insertPlainText writes at the cursor, which a click in the log can move, and adds no
        // line break of its own.
        m_log->moveCursor(QTextCursor::End);
        m_log->insertPlainText(l);
    };
    g.progreso = [this](int n) { m_progreso->setValue(n); };
    g.repintar = [this] { repintar(); };
    m_corrida->setGanchos(std::move(g));

    m_enCurso = true;
    QString mensaje;
    const auto fin = m_corrida->Ejecutar(usuario, clave, mensaje);
    // Cleared before the message boxes, so the window can be closed again once the result is
    // shown.
    m_enCurso = false;
    if (fin == CorridaSincronizacion::Fin::Interrumpida)
        return;  // the handler has had its say
    if (fin == CorridaSincronizacion::Fin::Completa) {
        Dialogos::MsgBox(mensaje, Dialogos::vbOKOnly);
        // Looked up again here, after the message box, which runs its own event loop. A failure in
        // the refresh is trapped apart from the finished run.
        if (frmPotreros* p = espacioPotreros())
            AtraparErrores(QStringLiteral("cmdEjecutar_Click"), QStringLiteral("frmSincronizacionWeb"),
                           [p] { p->MostrarUltimaSincronizacion(); });
    } else {
        Dialogos::MsgBox(mensaje, Dialogos::vbOKOnly | Dialogos::vbCritical);
    }
}

void frmSincronizacionWeb::closeEvent(QCloseEvent* e)
{
    if (m_enCurso) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Esc reaches a dialog through reject() without a close event, so closeEvent alone would not hold
// the window open.
void frmSincronizacionWeb::reject()
{
    if (!m_enCurso)
        QDialog::reject();
}
