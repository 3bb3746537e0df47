#include "listings/frmFiltroLeche.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/ui/CajaFecha.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString kModulo = QStringLiteral("frmFiltroLeche");

// Places in twips, as the window was drawn.
QRect twips(int x, int y, int w, int h)
{
    return {x / 15, y / 15, w / 15, h / 15};
}

template <class W>
W* poner(W* w, const char* nombre, const QRect& r)
{
    w->setObjectName(QString::fromLatin1(nombre));
    w->setGeometry(r);
    return w;
}

}  // namespace

frmFiltroLeche::frmFiltroLeche(QWidget* parent) : QWidget(parent)
{
    setObjectName(kNombre);
    setWindowTitle(QStringLiteral("Filtro Listado Leche"));
    setFixedSize(6360 / 15, 3735 / 15);
    auto etiqueta = [this](const QString& texto, const char* nombre, const QRect& r) {
        poner(new QLabel(texto, this), nombre, r);
    };
    etiqueta(QStringLiteral("Fecha de Proyección"), "Label3", twips(1320, 120, 1575, 255));
    etiqueta(QStringLiteral("Inicio del Intervalo"), "Label1", twips(360, 480, 1575, 375));
    dpFechaInicio = poner(new CajaFecha(this), "dpFechaInicio", twips(1920, 480, 1575, 315));
    etiqueta(QStringLiteral("Final del Intervalo"), "Label2", twips(360, 960, 1575, 375));
    dpFechaFinal = poner(new CajaFecha(this), "dpFechaFinal", twips(1920, 960, 1575, 315));
    etiqueta(QStringLiteral("Cliente"), "Label4", twips(4560, 360, 615, 255));
    cboCliente = poner(new QComboBox(this), "cboCliente", twips(3720, 720, 2415, 315));
    etiqueta(QStringLiteral("Bonificaciones"), "Label5", twips(360, 1440, 1575, 255));
    lstBonificaciones = poner(new QListWidget(this), "lstBonificaciones", twips(1920, 1440, 2655, 2085));
    lstBonificaciones->setSelectionMode(QAbstractItemView::MultiSelection);
    etiqueta(QStringLiteral("Criterios Bonificaciones"), "Label9", twips(4680, 1440, 1455, 375));
    etiqueta(QStringLiteral("Mayor que"), "Label6", twips(4680, 2160, 855, 255));
    txtMayorQue = poner(new QLineEdit(this), "txtMayorQue", twips(5640, 2160, 495, 315));
    etiqueta(QStringLiteral("Menor que"), "Label7", twips(4680, 2640, 975, 255));
    txtMenorQue = poner(new QLineEdit(this), "txtMenorQue", twips(5640, 2640, 495, 315));
    etiqueta(QStringLiteral("Igual a"), "Label8", twips(4680, 3120, 975, 255));
    txtIgualA = poner(new QLineEdit(this), "txtIgualA", twips(5640, 3120, 495, 315));
    cmdAceptar = poner(new QPushButton(QStringLiteral("&Aceptar"), this), "cmdAceptar", twips(360, 2040, 1215, 375));
    cmdAceptar->setDefault(true);
    cmdCancelar = poner(new QPushButton(QStringLiteral("&Cancelar"), this), "cmdCancelar", twips(360, 2760, 1215, 375));
    // The labels sit over the date boxes' left; the boxes are read by their names.
    dpFechaInicio->setCampo(QStringLiteral("Inicio del Intervalo"));
    dpFechaFinal->setCampo(QStringLiteral("Final del Intervalo"));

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
