#include "economy/frmPeriodoListado.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/TeclasDialogo.h"
#include "economy/ListadoEconomia.h"
#include "economy/frmEconoWeb.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

void llenar(QComboBox* combo, db::Connection& c, const QString& sql)
{
    db::Statement st = c.prepare(sql);
    while (st.next())
        combo->addItem(st.value(0).toString());
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

}  // namespace

frmPeriodoListado::frmPeriodoListado(std::shared_ptr<db::Connection> c, QWidget* parent)
    : QDialog(parent), m_c(std::move(c))
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblFechaIni = new QLabel(u"Fecha inicial"_s, this);
    dtpFechaIni = new CajaFecha(Reloj::Hoy().addDays(-30), this);
    lblFechaFin = new QLabel(u"Fecha de corte:"_s, this);
    dtpFechaFin = new CajaFecha(Reloj::Hoy(), this);
    lblActividad = new QLabel(u"Actividad"_s, this);
    cboActividad = new QComboBox(this);
    cboActividad->setObjectName(u"cboActividad"_s);
    cboActividad->setEditable(true);
    cboActividad->setInsertPolicy(QComboBox::NoInsert);
    // The filters take the text as typed: nothing completes it.
    cboActividad->setCompleter(nullptr);
    lblConcepto = new QLabel(u"Concepto"_s, this);
    cboConcepto = new QComboBox(this);
    cboConcepto->setObjectName(u"cboConcepto"_s);
    cboConcepto->setEditable(true);
    cboConcepto->setInsertPolicy(QComboBox::NoInsert);
    cboConcepto->setCompleter(nullptr);
    lblFechaIni->setBuddy(dtpFechaIni);
    lblFechaFin->setBuddy(dtpFechaFin);
    lblActividad->setBuddy(cboActividad);
    lblConcepto->setBuddy(cboConcepto);
    cmdOK = new QPushButton(u"&Aceptar"_s, this);
    cmdCancel = new QPushButton(u"&Cancelar"_s, this);
    // No default button: Enter presses a button only where it has the focus.
    for (QPushButton* b : {cmdOK, cmdCancel})
        b->setAutoDefault(false);

    // Each list is a step of its own: going on past a list that cannot be
    // read still fills the other.
    AtraparErrores(u"Form_Load"_s, u"frmPeriodoListado"_s, [&] {
        llenar(cboActividad, *m_c,
               u"SELECT DISTINCT Descripcion FROM ListaActividades WHERE (Activo IS NULL OR Activo <> 0) "
               "AND Descripcion IS NOT NULL ORDER BY Descripcion"_s);
    });
    AtraparErrores(u"Form_Load"_s, u"frmPeriodoListado"_s, [&] {
        llenar(cboConcepto, *m_c,
               u"SELECT DISTINCT Descripcion FROM ListaRubros WHERE Descripcion IS NOT NULL ORDER BY Descripcion"_s);
    });

    auto* l = new QGridLayout(this);
    l->addWidget(lblFechaIni, 0, 0);
    l->addWidget(dtpFechaIni, 0, 1);
    l->addWidget(lblFechaFin, 1, 0);
    l->addWidget(dtpFechaFin, 1, 1);
    l->addWidget(lblActividad, 2, 0);
    l->addWidget(cboActividad, 2, 1);
    l->addWidget(lblConcepto, 3, 0);
    l->addWidget(cboConcepto, 3, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdOK);
    botones->addWidget(cmdCancel);
    l->addLayout(botones, 4, 0, 1, 2);
    // A fixed border: the dialog keeps the size of its controls.
    l->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &frmPeriodoListado::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmPeriodoListado::cmdOK_Click()
{
    const QString tipo = windowTitle();
    if (tipo != QLatin1String("Ingresos") && tipo != QLatin1String("Egresos"))
        return;
    const ListadoEconomia::Filtro f{tipo, dtpFechaIni->date(), dtpFechaFin->date(), cboActividad->currentText(),
                                    cboConcepto->currentText()};
    bool escrita = false;
    AtraparErrores(u"cmdOK_Click"_s, u"frmPeriodoListado"_s, [&] {
        const QString ruta = ListadoEconomia::Ruta(f);
        // Each step of the listing goes to the central handler under the
        // listing's own name, and the answer acts on that step alone: gone on
        // past its read, the page lists nothing. Left at the read, or a page
        // that could not be written, opens no window, never the old page.
        const QString listado = u"ListadoEconomia"_s;
        const QString modulo = u"frmEconomia"_s;
        std::vector<ListadoEconomia::Movimiento> filas;
        const ResultadoPaso lectura =
            AtraparErrores(listado, modulo, [&] { filas = ListadoEconomia::Leer(*m_c, f); }, Trampa(4));
        if (lectura.fin == FinPaso::Salida)
            return;
        if (!lectura)
            filas.clear();
        escrita = AtraparErrores(listado, modulo, [&] {
            QString error;
            if (!ListadoEconomia::Escribir(f, filas, ruta, &error))
                throw db::Error(ControlErrores::Err::ErrorAccesoRuta, u"No se pudo escribir el listado: "_s + error);
        }, Trampa(5));
        if (!escrita)
            return;
        hide();
        frmEconoWeb::Abrir(parentWidget(), u"Economia"_s, ruta);
    });
    if (escrita)
        accept();
}

void frmPeriodoListado::Redimensionar()
{
    // The cut-off date alone: the start date goes and the dialog closes up.
    lblFechaIni->hide();
    dtpFechaIni->hide();
    adjustSize();
}

namespace ComandosEconomia {

void AbrirListadoEconomia(std::shared_ptr<db::Connection> c, QWidget* parent, int codigo)
{
    if (codigo != 28 && codigo != 29)
        return;
    // The income and expense listings share one dialog: a click finds the
    // one open (the expenses' stays open beside the main window) and sets
    // its kind and period again, its lists as they stand.
    static QPointer<frmPeriodoListado> dialogo;
    if (!dialogo || !dialogo->isVisible() || dialogo->Conexion() != c.get() || dialogo->parentWidget() != parent) {
        dialogo = new frmPeriodoListado(std::move(c), parent);
        dialogo->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialogo->setWindowTitle(codigo == 28 ? u"Ingresos"_s : u"Egresos"_s);
    dialogo->dtpFechaIni->setDate(Reloj::Hoy().addDays(-30));
    dialogo->dtpFechaFin->setDate(Reloj::Hoy());
    if (codigo == 28) {
        // Income holds the main window until it closes; an expenses' dialog
        // left open becomes it, shown again as modal.
        dialogo->hide();
        dialogo->exec();
        return;
    }
    dialogo->setModal(false);
    dialogo->show();
    dialogo->raise();
    dialogo->activateWindow();
}

}  // namespace ComandosEconomia

void frmPeriodoListado::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::BotonesSencillos(*this, e))
        QDialog::keyPressEvent(e);
}
