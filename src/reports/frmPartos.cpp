/*
 * Collects the period and the calving-number limits of a report and turns them into a starting
 * number and a count of columns. Building the dialog clears the criteria in Filtro; accepting it
 * checks the boxes, lets DatosPartos work out the range, adds the first criterion and then fills
 * the report state. A failed check or an abandoned calculation returns before the criterion is
 * added and keeps the dialog open. The caller reads bResponse.
 */
#include "reports/frmPartos.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/ParametrosInforme.h"
#include "core/Reloj.h"
#include "core/grid/Twips.h"
#include "core/ui/CajaFecha.h"
#include "reports/DatosPartos.h"
#include "utilities/basReportes.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kPoblacion = u"Poblacion"_s;
const QString kNumeroParto = u"NumeroParto"_s;
// The Tipo under which calving-number criteria are stored in Filtro.
constexpr int kCuantitativo = 2;

}  // namespace

frmPartos::frmPartos(ParametrosInforme& estado, db::Connection& c, QWidget* parent)
    : QDialog(parent), m_estado(estado), m_conexion(c)
{
    setObjectName(u"frmPartos"_s);
    setWindowTitle(u"Datos Partos"_s);
    // Left only through its two buttons (Esc is Cancelar).
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    const QDate hoy = Reloj::Hoy();
    auto fecha = [&](const char* nombre, const QDate& valor) {
        auto* d = new CajaFecha(valor, this);
        d->setObjectName(QString::fromLatin1(nombre));
        d->setCalendarPopup(true);
        return d;
    };
    // Controls are created in the order in which the form shows them, since Qt's Tab key follows
    // creation order unless told otherwise.
    DPInicial = fecha("DPInicial", hoy.addDays(-365));
    DPProyeccion = fecha("DPProyeccion", hoy);
    for (int i = 0; i < 3; ++i) {
        txtNumeroParto[size_t(i)] = new QLineEdit(this);
        txtNumeroParto[size_t(i)]->setObjectName(u"txtNumeroParto%1"_s.arg(i));
        // The index is captured by value: 0 is the lower bound, 1 the upper bound, 2 the exact
        // number.
        connect(txtNumeroParto[size_t(i)], &QLineEdit::textChanged, this, [this, i] { txtNumeroParto_Change(i); });
    }
    chkFiltro = new QCheckBox(u"Ver Filtro"_s, this);
    chkFiltro->setObjectName(u"chkFiltro"_s);
    cmdAceptar = new QPushButton(u"&Aceptar"_s, this);
    cmdAceptar->setObjectName(u"cmdAceptar"_s);
    cmdAceptar->setDefault(true);
    cmdCancelar = new QPushButton(u"&Cancelar"_s, this);
    cmdCancelar->setObjectName(u"cmdCancelar"_s);
    cmdCancelar->setAutoDefault(false);

    auto* Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setPixmap(QPixmap(QDir(AppPaths::shareDir()).filePath(u"res/Parto32.png"_s)));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumWidth(90);

    auto* campos = new QFormLayout;
    campos->addRow(u"Fecha Inicial para movimientos"_s, DPInicial);
    campos->addRow(u"Fecha Proyección"_s, DPProyeccion);
    auto* lblPartos = new QLabel(u"Parto mayor a"_s, this);
    lblPartos->setObjectName(u"lblPartos"_s);
    campos->addRow(lblPartos, txtNumeroParto[0]);
    campos->addRow(u"Parto menor a"_s, txtNumeroParto[1]);
    campos->addRow(u"Parto igual a"_s, txtNumeroParto[2]);
    campos->addRow(QString(), chkFiltro);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    auto* derecha = new QVBoxLayout;
    derecha->addLayout(campos);
    derecha->addLayout(botones);
    auto* l = new QHBoxLayout(this);
    l->addWidget(Image1);
    l->addLayout(derecha);

    connect(cmdAceptar, &QPushButton::clicked, this, &frmPartos::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmPartos::cmdCancelar_Click);
    // 6315 x 3435 twips, grown where the font needs more; left only through its buttons.
    Twips::fixAtLeast(this, 6315, 3435);

    // The criteria of an earlier report go, under the opening's trap.
    basReportes::BorrarFiltro(m_conexion, u"Form_Load"_s, u"frmPartos"_s, 0);
}

// Works on a copy of the text taken at the start. The clear() calls fire textChanged and come back
// here with an empty text, for which neither test does anything, so the nesting ends after one
// level. With 3 as lower bound, typing 5 in the exact box empties the bound and keeps the 5.
void frmPartos::txtNumeroParto_Change(int indice)
{
    QLineEdit* caja = txtNumeroParto[size_t(indice)];
    const QString texto = caja->text();
    if (!texto.isEmpty()) {
        // "Parto igual a" and the two bounds exclude each other.
        if (indice == 2) {
            txtNumeroParto[0]->clear();
            txtNumeroParto[1]->clear();
        } else {
            txtNumeroParto[2]->clear();
        }
    }
    // A key that makes the text no number empties the box.
    if (!texto.isEmpty() && !DatosPartos::EsNumero(texto))
        caja->clear();
}

void frmPartos::cmdAceptar_Click()
{
    // The boxes are read once, so the checks, the calculation and the dates written to the state
    // all work on the same values.
    const DatosPartos::Entrada entrada{DPInicial->date(), DPProyeccion->date(), txtNumeroParto[0]->text(),
                                       txtNumeroParto[1]->text(), txtNumeroParto[2]->text()};
    // Today is passed in rather than read inside the checks, which keeps them free of the clock.
    // An empty list means that all is valid.
    const QStringList errores = DatosPartos::Validar(entrada, Reloj::Hoy());
    if (!errores.isEmpty()) {
        Dialogos::MsgBox(u"Errores en los siguientes campos:\r\n"_s + errores.join(u"\r\n"_s) + u"\r\n"_s,
                         Dialogos::vbOKOnly | Dialogos::vbInformation, u"Error en Datos"_s);
        return;
    }
    m_estado.Periodicidad = 1;
    m_estado.FechaFinalInforme = entrada.proyeccion;
    m_estado.FechaInicialInforme = entrada.inicial;
    // A calving number past 16 bits is acceptance's overflow, under the step
    // the checks left; leaving it keeps the dialog open.
    const std::optional<DatosPartos::Rango> calculado = DatosPartos::Calcular(entrada, [](const std::function<void()>& f) {
        return AtraparErrores(u"cmdAceptar_Click"_s, u"frmPartos"_s, f, 5).siguio();
    });
    if (!calculado)
        return;
    const DatosPartos::Rango rango = *calculado;
    // The criterion's own trap: whatever the handler answers, acceptance
    // goes on (each column of the report puts its criterion again).
    AtraparErrores(u"AgregarCriterio"_s, u"frmPartos"_s, [&] {
        // Only the first calving number of the range is put in Filtro here, as the value that
        // ValorCriterio makes of rango.desde.
        basReportes::AgregarCriterio(m_conexion, kPoblacion, kNumeroParto, DatosPartos::ValorCriterio(rango.desde),
                                     kCuantitativo);
    });
    m_estado.UnidadPeriodo = u"m"_s;
    // The report starts at this calving number and runs for the number of columns worked out with
    // it; both come from the same Rango and have to be stored together.
    m_estado.PartoDesde = rango.desde;
    m_estado.NumeroPeriodos = rango.columnas;
    m_estado.VerFiltro = chkFiltro->isChecked();
    // Set ahead of accept(), so that code reacting to the end of the dialog reads the right
    // answer.
    bResponse = true;
    accept();
}

void frmPartos::cmdCancelar_Click()
{
    bResponse = false;
    // The base version is named on purpose: the override of reject() calls this method and would
    // never end.
    QDialog::reject();
}

// Esc reaches QDialog as reject(), so it counts as Cancelar and clears bResponse.
void frmPartos::reject() { cmdCancelar_Click(); }

// Uses the overload that takes no connection, unlike cmdAceptar_Click, which passes the dialog's
// own.
bool frmPartos::AgregarCriterioParto(const QString& subsistema, const QString& item, const QString& valor, int tipo)
{
    return basReportes::AgregarCriterio(subsistema, item, valor, tipo);
}

// Two values stored under the same subsystem, item and type are removed together, whichever of
// them the caller names.
bool frmPartos::EliminarCriterio(const QString& subsistema, const QString& item, const QString& valor, int tipo)
{
    Q_UNUSED(valor);  // every row of the subsystem, item and type goes
    return basReportes::EliminarCriterio(subsistema, item, tipo);
}
