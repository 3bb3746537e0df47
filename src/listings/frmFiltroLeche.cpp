#include "listings/frmFiltroLeche.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/grid/Twips.h"
#include "core/ui/CajaFecha.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace basListados {

namespace {

const QString kModulo = QStringLiteral("frmFiltroLeche");

template <class W>
W* nombrar(W* w, const char* nombre)
{
    w->setObjectName(QString::fromLatin1(nombre));
    return w;
}

}  // namespace

frmFiltroLeche::frmFiltroLeche(QWidget* parent) : QWidget(parent)
{
    setObjectName(kNombre);
    setWindowTitle(QStringLiteral("Filtro Listado Leche"));
    auto etiqueta = [this](const QString& texto, const char* nombre) { return nombrar(new QLabel(texto, this), nombre); };
    dpFechaInicio = nombrar(new CajaFecha(this), "dpFechaInicio");
    dpFechaFinal = nombrar(new CajaFecha(this), "dpFechaFinal");
    cboCliente = nombrar(new QComboBox(this), "cboCliente");
    lstBonificaciones = nombrar(new QListWidget(this), "lstBonificaciones");
    lstBonificaciones->setSelectionMode(QAbstractItemView::MultiSelection);
    txtMayorQue = nombrar(new QLineEdit(this), "txtMayorQue");
    txtMenorQue = nombrar(new QLineEdit(this), "txtMenorQue");
    txtIgualA = nombrar(new QLineEdit(this), "txtIgualA");
    cmdAceptar = nombrar(new QPushButton(QStringLiteral("&Aceptar"), this), "cmdAceptar");
    cmdAceptar->setDefault(true);
    cmdCancelar = nombrar(new QPushButton(QStringLiteral("&Cancelar"), this), "cmdCancelar");
    dpFechaInicio->setCampo(QStringLiteral("Inicio del Intervalo"));
    dpFechaFinal->setCampo(QStringLiteral("Final del Intervalo"));

    // The designed places, in twips: dates left, buyer right; below, the
    // bonus list between the buttons and its criteria.
    const auto poner = [](QWidget* w, int izquierda, int arriba, int ancho, int alto) {
        w->setGeometry(Twips::toPixels(izquierda), Twips::toPixels(arriba), Twips::toPixels(ancho), Twips::toPixels(alto));
    };
    poner(etiqueta(QStringLiteral("Fecha de Proyección"), "Label3"), 1320, 120, 1575, 255);
    poner(etiqueta(QStringLiteral("Inicio del Intervalo"), "Label1"), 360, 480, 1575, 375);
    poner(dpFechaInicio, 1920, 480, 1575, 315);
    poner(etiqueta(QStringLiteral("Final del Intervalo"), "Label2"), 360, 960, 1575, 375);
    poner(dpFechaFinal, 1920, 960, 1575, 315);
    poner(etiqueta(QStringLiteral("Cliente"), "Label4"), 4560, 360, 615, 255);
    poner(cboCliente, 3720, 720, 2415, 315);
    poner(etiqueta(QStringLiteral("Bonificaciones"), "Label5"), 360, 1440, 1575, 255);
    poner(lstBonificaciones, 1920, 1440, 2655, 2085);
    poner(etiqueta(QStringLiteral("Criterios Bonificaciones"), "Label9"), 4680, 1440, 1455, 375);
    poner(etiqueta(QStringLiteral("Mayor que"), "Label6"), 4680, 2160, 855, 255);
    poner(txtMayorQue, 5640, 2160, 495, 315);
    poner(etiqueta(QStringLiteral("Menor que"), "Label7"), 4680, 2640, 975, 255);
    poner(txtMenorQue, 5640, 2640, 495, 315);
    poner(etiqueta(QStringLiteral("Igual a"), "Label8"), 4680, 3120, 975, 255);
    poner(txtIgualA, 5640, 3120, 495, 315);
    poner(cmdAceptar, 360, 2040, 1215, 375);
    poner(cmdCancelar, 360, 2760, 1215, 375);
    setFixedSize(Twips::toPixels(6360), Twips::toPixels(3735));

    connect(cmdAceptar, &QPushButton::clicked, this, &frmFiltroLeche::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
    IniciarObjetos();
}

void frmFiltroLeche::IniciarObjetos()
{
    AtraparErrores(QStringLiteral("IniciarObjetos"), kModulo, [&] {
        const auto c = FarmHandles::farmConnection();
        if (!c)
            throw db::makeError(db::err::kInvalidObject);
        cboCliente->clear();
        cboCliente->addItem(QStringLiteral("(Seleccione)"), 0);
        for (const auto& [id, nombre] : FiltroLeche::Compradores(*c))
            cboCliente->addItem(nombre, id);
        cboCliente->setCurrentIndex(-1);
        const QDate hoy = Reloj::Hoy();
        dpFechaFinal->setDate(hoy);
        dpFechaInicio->setDate(hoy.addDays(-365));
        lstBonificaciones->clear();
        lstBonificaciones->addItems(FiltroLeche::Bonificaciones(*c));
    });
}

FiltroLeche::Criterios frmFiltroLeche::Criterios() const
{
    FiltroLeche::Criterios k;
    k.inicio = dpFechaInicio->date();
    k.fin = dpFechaFinal->date();
    k.comprador = cboCliente->currentIndex() > 0 ? cboCliente->currentData().toLongLong() : 0;
    for (int i = 0; i < lstBonificaciones->count(); ++i)
        if (lstBonificaciones->item(i)->isSelected())
            k.bonificaciones << lstBonificaciones->item(i)->text();
    k.igual = txtIgualA->text();
    k.mayor = txtMayorQue->text();
    k.menor = txtMenorQue->text();
    return k;
}

QString frmFiltroLeche::validarForma() const
{
    return FiltroLeche::Validar(Criterios(), Reloj::Hoy());
}

void frmFiltroLeche::cmdAceptar_Click()
{
    const QString errores = validarForma();
    if (!errores.isEmpty()) {
        Dialogos::MsgBox(QStringLiteral("Hubo errores en los siguientes campos:") + errores,
                         Dialogos::vbOKOnly | Dialogos::vbInformation, QStringLiteral("Error en Datos"));
        return;
    }
    if (FiltroLeche::Listar(Criterios()) == basListados::Fin::Mostrado)
        close();
}

void frmFiltroLeche::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace basListados
