#include "economy/frmPeriodoListadoSemen.h"

#include "core/grid/Twips.h"

#include "economy/PaginasSemen.h"
#include "economy/frmEconoWeb.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/TeclasDialogo.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
const QString kModulo = u"frmPeriodoListadoSemen"_s;
const QString kSaldos = u"Saldos"_s;
}  // namespace

frmPeriodoListadoSemen::frmPeriodoListadoSemen(db::Connection& c, QWidget* principal)
    : QDialog(principal), m_c(c), m_principal(principal)
{
    setObjectName(kModulo);
    Picture1 = new QLabel(this);
    Picture1->setPixmap(QPixmap(QDir(AppPaths::shareDir()).filePath(u"res/SemenSaldoList32.png"_s)));
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setMinimumWidth(120);
    Label5 = new QLabel(u"Se calculan los movimientos de semen en el periodo :"_s, this);
    Label5->setWordWrap(true);
    Label1 = new QLabel(u"Fecha inicial"_s, this);
    dtpFechaIni = new CajaFecha(Reloj::Hoy(), this);
    dtpFechaIni->setObjectName(u"dtpFechaIni"_s);
    Label1->setBuddy(dtpFechaIni);
    Label2 = new QLabel(u"Fecha de corte:"_s, this);
    dtpFechaFin = new CajaFecha(Reloj::Hoy(), this);
    dtpFechaFin->setObjectName(u"dtpFechaFin"_s);
    Label2->setBuddy(dtpFechaFin);
    Label4 = new QLabel(u"Reproductor"_s, this);
    cboConcepto = new QComboBox(this);
    cboConcepto->setObjectName(u"cboConcepto"_s);
    cboConcepto->setEditable(true);
    cboConcepto->setInsertPolicy(QComboBox::NoInsert);
    // The sire goes to the page as typed: nothing completes it.
    cboConcepto->setCompleter(nullptr);
    cboConcepto->setMinimumWidth(140);
    Label4->setBuddy(cboConcepto);
    cmdOK = new QPushButton(u"&Aceptar"_s, this);
    cmdCancel = new QPushButton(u"&Cancelar"_s, this);
    // No default button: Enter presses a button only where it has the focus.
    for (QPushButton* b : {cmdOK, cmdCancel})
        b->setAutoDefault(false);

    auto* datos = new QGridLayout;
    datos->addWidget(Label5, 0, 0, 1, 2);
    datos->addWidget(Label1, 1, 0);
    datos->addWidget(dtpFechaIni, 1, 1);
    datos->addWidget(Label2, 2, 0);
    datos->addWidget(dtpFechaFin, 2, 1);
    datos->addWidget(Label4, 3, 0);
    datos->addWidget(cboConcepto, 3, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdOK);
    botones->addWidget(cmdCancel);
    datos->addLayout(botones, 4, 0, 1, 2);
    auto* capa = new QHBoxLayout(this);
    capa->addWidget(Picture1);
    capa->addLayout(datos, 1);

    // Load: the distinct sire names, ascending; any text may be typed.
    AtraparErrores(u"Form_Load"_s, kModulo, [&] {
        auto st = m_c.prepare(u"SELECT DISTINCT Nombre FROM Animales WHERE EsPajilla <> 0 AND Nombre IS NOT NULL "
                              "ORDER BY Nombre"_s);
        while (st.next())
            cboConcepto->addItem(st.value(0).toString());
    });
    cboConcepto->setCurrentIndex(-1);
    cboConcepto->setEditText(QString());

    connect(cmdOK, &QPushButton::clicked, this, &frmPeriodoListadoSemen::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmPeriodoListadoSemen::Preparar(int tipo)
{
    const QDate hoy = Reloj::Hoy();
    dtpFechaFin->setDate(hoy);
    const bool saldos = tipo == 36;
    setWindowTitle(tipo == 34 ? PaginasSemen::kEntradas : tipo == 35 ? PaginasSemen::kSalidas : kSaldos);
    dtpFechaIni->setDate(hoy.addDays(-30));
    // Balances take no start date: its box goes, its label stays.
    dtpFechaIni->setVisible(!saldos);
    cboConcepto->setEnabled(!saldos);
    cboConcepto->setVisible(!saldos);
    Label4->setVisible(!saldos);
    // The designed 7185 twips of width (more only where the controls need it)
    // and 5300 of height, whichever listing.
    resize(std::max(Twips::toPixels(7185), minimumSizeHint().width()), Twips::toPixels(5300));
}

void frmPeriodoListadoSemen::AbrirListadoSemen(db::Connection& c, QWidget* principal, int tipo)
{
    if (tipo < 34 || tipo > 36)
        return;
    frmPeriodoListadoSemen dialogo(c, principal);
    dialogo.Preparar(tipo);
    dialogo.exec();
}

void frmPeriodoListadoSemen::cmdOK_Click()
{
    const QString tipo = windowTitle();
    const bool saldos = tipo == kSaldos;
    const QString ruta = saldos ? PaginasSemen::RutaSaldos() : PaginasSemen::RutaMovimientos(tipo);
    // Each step of the page's run goes to the central handler under the
    // page's own name, and the answer acts on that step alone; the sire goes
    // as typed.
    const QString procedimiento = saldos ? u"ListadoSaldos"_s : u"ListadoSemen"_s;
    const PaginasSemen::Paso paso = [&](int n, const std::function<void()>& sentencia) {
        return AtraparErrores(procedimiento, u"FrmSemenInventario"_s, sentencia, Trampa(n)).fin;
    };
    const bool escrita =
        saldos ? PaginasSemen::EscribirSaldos(m_c, dtpFechaFin->date(), paso)
               : PaginasSemen::EscribirMovimientos(m_c, tipo, dtpFechaIni->date(), dtpFechaFin->date(),
                                                   cboConcepto->currentText(), paso);
    accept();
    // A page that was not written opens no window: an older page would
    // read as this run's.
    if (!escrita)
        return;
    frmEconoWeb::Abrir(m_principal, saldos ? u"Inventario Semen"_s : u"Semen"_s, ruta);
}

void frmPeriodoListadoSemen::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::BotonesSencillos(*this, e))
        QDialog::keyPressEvent(e);
}
