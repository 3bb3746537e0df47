/*
 * Builds a window with four independent date calculations and fills their result boxes when the
 * button is pressed. The constructor makes the fields through two small factories, groups them in
 * frames and sets the starting values: today in the date boxes and the initial gestation in two of
 * the day boxes. An event filter on the day boxes empties invalid text as the focus leaves. The
 * arithmetic is delegated to CalculadoraFechas, and errors are trapped so that the window stays
 * usable.
 */
#include "utilities/frmFechas.h"

#include "core/AtraparErrores.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/ui/CajaFecha.h"
#include "utilities/CalculadoraFechas.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kModulo = QStringLiteral("frmFechas");

// Adding a row gives the field to the group box as its new parent, so from then on the frame owns
// it. Rows appear in the order of the list.
QGroupBox* marco(const QString& titulo, const QList<QPair<QString, QWidget*>>& filas, QWidget* padre)
{
    auto* g = new QGroupBox(titulo, padre);
    auto* f = new QFormLayout(g);
    for (const auto& [texto, w] : filas)
        f->addRow(texto, w);
    return g;
}

}  // namespace

frmFechas::frmFechas(QWidget* parent) : QWidget(parent)
{
    setObjectName(kNombre);
    setWindowTitle(QStringLiteral("Calculadora de Fechas"));

    // The fields must exist before the frames below are built, because each frame is handed the
    // pointers.
    dpFecha = fecha(QStringLiteral("dpFecha"));
    txtRestar = cuenta(QStringLiteral("txtRestar"));
    txtSumar = cuenta(QStringLiteral("txtSumar"));
    dpFechaAnt = fecha(QStringLiteral("dpFechaAnt"));
    dpFechaPos = fecha(QStringLiteral("dpFechaPos"));
    dpFechaInicial = fecha(QStringLiteral("dpFechaInicial"));
    dpFechaFinal = fecha(QStringLiteral("dpFechaFinal"));
    txtDias = cuenta(QStringLiteral("txtDias"));
    dpFechaServ = fecha(QStringLiteral("dpFechaServ"));
    txtDiasGest = cuenta(QStringLiteral("txtDiasGest"));
    dpPartoEsp = fecha(QStringLiteral("dpPartoEsp"));
    dpPartoEsp2 = fecha(QStringLiteral("dpPartoEsp2"));
    txtDiasGest2 = cuenta(QStringLiteral("txtDiasGest2"));
    dpFechaServ2 = fecha(QStringLiteral("dpFechaServ2"));
    cmdCalcular = new QPushButton(QStringLiteral("&Calcular"), this);
    cmdCalcular->setObjectName(QStringLiteral("cmdCalcular"));

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(marco(QStringLiteral("Restar y Sumar a Fechas"),
                             {{QStringLiteral("Fecha"), dpFecha}, {QStringLiteral("Restar"), txtRestar},
                              {QStringLiteral("Sumar"), txtSumar}, {QStringLiteral("Fecha Anterior"), dpFechaAnt},
                              {QStringLiteral("Fecha Posterior"), dpFechaPos}},
                             this),
                       0, 0);
    rejilla->addWidget(marco(QStringLiteral("Diferencia entre Fechas"),
                             {{QStringLiteral("Fecha Inicial"), dpFechaInicial},
                              {QStringLiteral("Fecha Final"), dpFechaFinal}, {QStringLiteral("Días"), txtDias}},
                             this),
                       0, 1);
    rejilla->addWidget(marco(QStringLiteral("Cálculo de Parto"),
                             {{QStringLiteral("Fecha Servicio"), dpFechaServ},
                              {QStringLiteral("Días de Gestación"), txtDiasGest},
                              {QStringLiteral("Parto Esperado"), dpPartoEsp}},
                             this),
                       1, 0);
    rejilla->addWidget(marco(QStringLiteral("Cálculo de Servicio"),
                             {{QStringLiteral("Fecha de Parto"), dpPartoEsp2},
                              {QStringLiteral("Días de Gestación"), txtDiasGest2},
                              {QStringLiteral("Cálculo Servicio"), dpFechaServ2}},
                             this),
                       1, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(rejilla);
    l->addWidget(cmdCalcular, 0, Qt::AlignRight);
    connect(cmdCalcular, &QPushButton::clicked, this, &frmFechas::cmdCalcular_Click);

    // If reading the gestation fails, both boxes stay empty and the constructor goes on to the
    // dates.
    AtraparErrores(QStringLiteral("Form_Load"), kModulo, [&] {
        // Without a farm the calculator still works, with the default gestation.
        const auto c = FarmHandles::farmConnection();
        const QString gestacion = CalculadoraFechas::DiasGestacionInicial(c.get());
        txtDiasGest->setText(gestacion);
        txtDiasGest2->setText(gestacion);
    });
    // By now the date boxes are children of the frames, not of the window; findChildren searches
    // at every depth and still reaches them. A date box added later gets today's date too,
    // provided it is created before this loop.
    const QDate hoy = Reloj::Hoy();
    for (CajaFecha* d : findChildren<CajaFecha*>())
        d->setDate(hoy);
}

QLineEdit* frmFechas::cuenta(const QString& nombre)
{
    auto* t = new QLineEdit(this);
    t->setObjectName(nombre);
    // The window remains the filter after the box moves into a frame, so eventFilter keeps seeing
    // its focus changes. This holds for txtDias too, although it shows a result.
    t->installEventFilter(this);
    return t;
}

CajaFecha* frmFechas::fecha(const QString& nombre)
{
    auto* d = new CajaFecha(this);
    d->setObjectName(nombre);
    d->setCalendarPopup(true);
    return d;
}

bool frmFechas::eventFilter(QObject* o, QEvent* e)
{
    // The type is tested first because the filter sees every event of the boxes. Text is judged
    // only on leaving, so a half-typed number is not wiped.
    if (e->type() == QEvent::FocusOut)
        if (auto* t = qobject_cast<QLineEdit*>(o); t && !CalculadoraFechas::TextoValido(t->text()))
            t->clear();
    // The event is passed on even after clearing, since the box still has to handle its own loss
    // of focus.
    return QWidget::eventFilter(o, e);
}

void frmFechas::cmdCalcular_Click()
{
    using namespace CalculadoraFechas;
    // Read once, so that all the sums work with the same day even if midnight passes between them.
    const QDate hoy = Reloj::Hoy();
    // Each result on its own: a failing one leaves the others computed.
    AtraparErrores(QStringLiteral("cmdCalcular_Click"), kModulo,
                   [&] { dpFechaAnt->setDate(Restar(dpFecha->date(), txtRestar->text(), hoy)); });
    AtraparErrores(QStringLiteral("cmdCalcular_Click"), kModulo,
                   [&] { dpFechaPos->setDate(Sumar(dpFecha->date(), txtSumar->text(), hoy)); });
    // Here the day count is the result: whatever was typed in txtDias is overwritten.
    AtraparErrores(QStringLiteral("cmdCalcular_Click"), kModulo, [&] {
        txtDias->setText(QString::number(Diferencia(dpFechaInicial->date(), dpFechaFinal->date())));
    });
    // The birth and service sums do not feed each other: dpPartoEsp is written here, while the
    // last sum reads dpPartoEsp2, which the user sets.
    AtraparErrores(QStringLiteral("cmdCalcular_Click"), kModulo,
                   [&] { dpPartoEsp->setDate(Sumar(dpFechaServ->date(), txtDiasGest->text(), hoy)); });
    AtraparErrores(QStringLiteral("cmdCalcular_Click"), kModulo,
                   [&] { dpFechaServ2->setDate(Restar(dpPartoEsp2->date(), txtDiasGest2->text(), hoy)); });
}
