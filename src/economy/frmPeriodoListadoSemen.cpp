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

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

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
    Label4->setBuddy(cboConcepto);
    cmdOK = new QPushButton(u"&Aceptar"_s, this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(u"&Cancelar"_s, this);

    // The designed places, in twips.
    const auto poner = [](QWidget* w, int izquierda, int arriba, int ancho, int alto) {
        w->setGeometry(Twips::toPixels(izquierda), Twips::toPixels(arriba), Twips::toPixels(ancho), Twips::toPixels(alto));
    };
    poner(Picture1, 360, 480, 2655, 3615);
    poner(Label5, 3480, 360, 3375, 495);
    poner(Label1, 3480, 1160, 1335, 255);
    poner(dtpFechaIni, 5040, 1200, 1500, 315);
    poner(Label2, 3480, 1760, 1335, 255);
    poner(dtpFechaFin, 5040, 1680, 1500, 315);
    poner(Label4, 3480, 2655, 1095, 255);
    poner(cboConcepto, 4680, 2640, 2055, 315);
    poner(cmdOK, 3600, 3600, 1335, 375);
    poner(cmdCancel, 5280, 3600, 1335, 375);
    resize(Twips::toPixels(7185), Twips::toPixels(5300));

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
    // The designed height, whichever listing.
    resize(width(), Twips::toPixels(5300));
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
    // The page's failure goes to the central handler under the page's own
    // name; the sire goes as typed.
    const bool escrita = AtraparErrores(saldos ? u"ListadoSaldos"_s : u"ListadoSemen"_s, u"FrmSemenInventario"_s, [&] {
        if (saldos)
            PaginasSemen::EscribirListadoSaldos(m_c, dtpFechaFin->date());
        else
            PaginasSemen::EscribirListadoSemen(m_c, tipo, dtpFechaIni->date(), dtpFechaFin->date(),
                                               cboConcepto->currentText());
    });
    accept();
    // A page that could not be written opens no window: an older page would
    // read as this run's.
    if (!escrita)
        return;
    frmEconoWeb::Abrir(m_principal, saldos ? u"Inventario Semen"_s : u"Semen"_s, ruta);
}
