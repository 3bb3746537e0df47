#include "animals/frmFactsIndicArbol.h"

#include "animals/IndicadorFactores.h"
#include "core/AppPaths.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/DbError.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesVentanas.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using basFunciones::twipsAPixeles;

frmFactsIndicArbol::frmFactsIndicArbol(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmFactsIndicArbol"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Factores Asociados al Indicador"));
    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QGroupBox(this);
    arriba->setObjectName(QStringLiteral("frmModificar1"));
    auto* a = new QVBoxLayout(arriba);
    a->addWidget(new QLabel(QStringLiteral("Valores y criterios de diagnóstico:"), arriba));
    txDescripcion = new QPlainTextEdit(arriba);
    txDescripcion->setObjectName(QStringLiteral("txDescripcion"));
    txDescripcion->setReadOnly(true);
    a->addWidget(txDescripcion);
    a->addWidget(new QLabel(QStringLiteral("Factores Asociados:"), arriba));
    lvwFactores = new QListWidget(arriba);
    lvwFactores->setObjectName(QStringLiteral("lvwFactores"));
    a->addWidget(lvwFactores);
    a->addWidget(new QLabel(QStringLiteral("Doble clic para activar búsqueda en internet."), arriba));
    raiz->addWidget(arriba);

    auto* marco = new QGroupBox(QStringLiteral("Análisis de sensibilidad"), this);
    marco->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(marco);
    Label3 = new QLabel(marco);
    Label3->setObjectName(QStringLiteral("Label3"));
    cboVariable = new QComboBox(marco);
    cboVariable->setObjectName(QStringLiteral("cboVariable"));
    txtIntervalo = new QLineEdit(marco);
    txtIntervalo->setObjectName(QStringLiteral("txtIntervalo"));
    txtPorcentaje = new QLineEdit(marco);
    txtPorcentaje->setObjectName(QStringLiteral("txtPorcentaje"));
    cmdGraficar = new QPushButton(QStringLiteral("Graficar"), marco);
    cmdGraficar->setObjectName(QStringLiteral("cmdGraficar"));
    cmdGraficar->setEnabled(false);
    g->addWidget(Label3, 0, 0);
    g->addWidget(cboVariable, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Nº de muestras"), marco), 1, 0);
    g->addWidget(txtIntervalo, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("% Rango de juego"), marco), 1, 2);
    g->addWidget(txtPorcentaje, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("%"), marco), 1, 4);
    g->addWidget(cmdGraficar, 2, 3);
    raiz->addWidget(marco);
    marco->hide();

    connect(lvwFactores, &QListWidget::itemDoubleClicked, this, &frmFactsIndicArbol::lvwFactores_DblClick);
    // The analysis itself runs with the simulator's recalculation.
    connect(cmdGraficar, &QPushButton::clicked, this, [] {
        Dialogos::MsgBox(QStringLiteral("Esta opción aún no está disponible en esta versión."));
    });
    resize(twipsAPixeles(6500), twipsAPixeles(4680));
}

frmFactsIndicArbol* frmFactsIndicArbol::Abrir(const HTMLDocumentPtr& pagina, const QString& id, const QString& nombre)
{
    auto* w = new frmFactsIndicArbol;
    if (pagina && pagina->allItem(QStringLiteral("TipoArbol"))) {
        w->Label3->setText(nombre + QStringLiteral(" respecto a "));
        w->cmdGraficar->setEnabled(true);
        w->txtIntervalo->setText(QStringLiteral("20"));
        w->txtPorcentaje->setText(QStringLiteral("20"));
        for (int i = 1; i < pagina->allLength(); ++i) {
            const HTMLElementPtr e = pagina->allItem(i);
            if (!e || e->tagName().compare(QLatin1String("SPAN"), Qt::CaseInsensitive) != 0)
                continue;
            const QString n = e->getAttribute(QStringLiteral("name"));
            if (!n.isEmpty() && n != QLatin1String("TipoArbol"))
                w->cboVariable->addItem(n, i);
        }
        w->findChild<QGroupBox*>(QStringLiteral("Frame1"))->show();
        w->resize(w->width(), twipsAPixeles(7300));
    }
    w->m_strFactor = id;
    WindowManager::instancia().mostrarNueva(w, false);
    return w;
}

bool frmFactsIndicArbol::event(QEvent* ev)
{
    if (ev->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(ev);
}

void frmFactsIndicArbol::Form_Activate()
{
    std::shared_ptr<db::Connection> plantilla;
    try {
        db::OpenOptions lectura;
        lectura.access = db::Access::ReadOnly;
        plantilla = db::Connection::open(AppPaths::templateFarmFile(), FarmHandles::farmKey(), lectura);
    } catch (const db::Error&) {
        Dialogos::MsgBox(QStringLiteral("No se encontró la plantilla de fincas 'pFinca.bkp'"), Dialogos::vbExclamation,
                         QStringLiteral("Error Accediendo a la Plantilla"));
        return;
    }
    try {
        const IndicadorFactores::Indicador i = IndicadorFactores::Leer(*plantilla, m_strFactor);
        if (i.encontrado) {
            setWindowTitle(i.nombre);
            txDescripcion->setPlainText(i.texto);
        }
        lvwFactores->clear();
        lvwFactores->addItems(i.factores);
    } catch (const db::Error& e) {
        Dialogos::MsgBox(QStringLiteral("No se pudo leer el indicador: ") + e.description, Dialogos::vbExclamation);
    }
    plantilla->close();
}

void frmFactsIndicArbol::lvwFactores_DblClick()
{
    const QString factor = lvwFactores->currentItem() ? lvwFactores->currentItem()->text() : QString();
    QString pais;
    try {
        if (auto base = FarmHandles::database())
            pais = IndicadorFactores::Pais(*base->connection());
    } catch (const db::Error&) {
        // No farm to read: the search goes without a country.
    }
    const QUrl url = IndicadorFactores::UrlBusqueda(IndicadorFactores::SitioBusqueda(), factor, pais);
    basFunciones::RedirecionHTML(QStringLiteral("Búsqueda Google Académico"), url.toString(QUrl::FullyEncoded));
}
