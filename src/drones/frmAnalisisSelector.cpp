/*
 * Builds a fixed-size dialog that lists the saved analyses of one kind, described by the Miembro
 * entry that SelectorAnalisis gives for it. The checked radio button decides both the columns and
 * the rows: each change of option ends in CargarAnalisis, which rebuilds the list from nothing.
 * Mouse events reach the list through an event filter, which stores the row under the pointer in
 * m_recordada; deleting and opening both act on that row and not on the tree's own selection. The
 * chosen sub-kind leaves through the Aceptar signal, and a double-click goes through the opener
 * function registered in SelectorAnalisis.
 */
#include "drones/frmAnalisisSelector.h"

#include "core/DialogService.h"
#include "core/grid/Twips.h"
#include "core/ui/TeclasDialogo.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

// m_miembro is a reference, so the entry that De returns has to outlive the dialog.
frmAnalisisSelector::frmAnalisisSelector(SelectorAnalisis::Tipo tipo, QWidget* parent)
    : QDialog(parent), m_tipo(tipo), m_miembro(SelectorAnalisis::De(tipo))
{
    setObjectName(m_miembro.ventana);
    setWindowTitle(QStringLiteral("Seleccione el tipo de análisis"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The index in the option table is also the index in m_opciones, in the object names and in
    // the Aceptar signal. The buttons share one parent, so Qt keeps them mutually exclusive.
    for (std::size_t i = 0; i < m_miembro.opciones.size(); ++i) {
        auto* r = new QRadioButton(m_miembro.opciones[i].titulo, this);
        r->setObjectName(QStringLiteral("optAnalisis%1").arg(i));
        m_opciones.push_back(r);
        // clicked is sent for the user's choice but not for setChecked, which is why code that
        // checks a button itself must call CargarAnalisis afterwards.
        connect(r, &QRadioButton::clicked, this, [this] { CargarAnalisis(); });
    }
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // No button answers Enter: a sub-kind picked by keys starts nothing
    // until Aceptar is pressed.
    aceptar->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    auto* etiqueta = new QLabel(QStringLiteral("Haga doble clic sobre el análisis que desee cargar"), this);
    etiqueta->setObjectName(QStringLiteral("Label1"));
    m_lista = new QTreeWidget(this);
    m_lista->setObjectName(QStringLiteral("lvwAnalisis"));
    m_lista->setRootIsDecorated(false);
    m_lista->header()->setSectionsClickable(false);
    // An item view receives its mouse events on the viewport; a filter on the tree itself would
    // not see them.
    m_lista->viewport()->installEventFilter(this);
    connect(aceptar, &QPushButton::clicked, this, &frmAnalisisSelector::cmdAceptar_Click);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Each kind's designed places and size, in twips: the CO2 window holds
    // five options and everything below them lower.
    const bool co2 = tipo == SelectorAnalisis::HuellaCO2;
    const bool nutricional = tipo == SelectorAnalisis::Nutricional;
    const int izquierda = co2 || nutricional ? 2280 : 2520;
    const int ancho = nutricional ? 3495 : co2 ? 3375 : 2895;
    const int alto = co2 ? 195 : 375;
    // With 360 twips per step the fifth CO2 option starts at 240 + 360 * 4 = 1680 and ends at
    // 1875, above the buttons at 1560 + 480 = 2040.
    for (std::size_t i = 0; i < m_opciones.size(); ++i)
        Twips::place(m_opciones[i], izquierda, co2 ? 240 + 360 * int(i) : 240 + 600 * int(i), ancho, alto);
    const int abajo = co2 ? 480 : 0;
    Twips::place(aceptar, 2640, 1560 + abajo, 1095, 375);
    Twips::place(cancelar, co2 ? 4200 : 4080, 1560 + abajo, 1095, 375);
    Twips::place(etiqueta, 120, 2040 + abajo, nutricional ? 7455 : 7575, 255);
    Twips::place(m_lista, 120, 2400 + abajo, 7575, 3735);
    const QSize twips = co2           ? QSize(7815, 6750)
                        : nutricional ? QSize(7830, 6285)
                        : tipo == SelectorAnalisis::CapacidadCarga ? QSize(7830, 6255)
                                                                   : QSize(7815, 6255);
    setFixedSize(Twips::toPixels(twips.width()), Twips::toPixels(twips.height()));
    // front() needs at least one option in the table. The list is loaded by hand because
    // setChecked does not trigger the clicked handler.
    m_opciones.front()->setChecked(true);
    CargarAnalisis();
}

int frmAnalisisSelector::OpcionElegida() const
{
    for (std::size_t i = 0; i < m_opciones.size(); ++i)
        if (m_opciones[i]->isChecked())
            return static_cast<int>(i);
    return 0;
}

void frmAnalisisSelector::ElegirOpcion(int indice)
{
    // An index out of range leaves the current choice and its list as they are.
    if (indice < 0 || indice >= static_cast<int>(m_opciones.size()))
        return;
    m_opciones[static_cast<std::size_t>(indice)]->setChecked(true);
    CargarAnalisis();
}

void frmAnalisisSelector::HabilitarOpcion(int indice, bool habilitada)
{
    if (indice >= 0 && indice < static_cast<int>(m_opciones.size()))
        m_opciones[static_cast<std::size_t>(indice)]->setEnabled(habilitada);
}

void frmAnalisisSelector::CargarAnalisis()
{
    const auto& opcion = m_miembro.opciones[static_cast<std::size_t>(OpcionElegida())];
    // clear() deletes the items, so the remembered pointer has to be dropped first or it would
    // dangle.
    m_recordada = nullptr;
    m_lista->clear();
    QStringList titulos;
    for (const auto& c : opcion.columnas)
        titulos << c.titulo;
    m_lista->setColumnCount(static_cast<int>(titulos.size()));
    m_lista->setHeaderLabels(titulos);
    for (std::size_t i = 0; i < opcion.columnas.size(); ++i)
        m_lista->setColumnWidth(static_cast<int>(i), Twips::toPixels(opcion.columnas[i].ancho));
    // Column 0 must hold the analysis number: deleting and opening read it back from that text.
    // The row's key travels beside it as user data.
    for (const auto& f : SelectorAnalisis::Filas(m_miembro, OpcionElegida())) {
        auto* item = new QTreeWidgetItem(m_lista, f.celdas);
        item->setData(0, Qt::UserRole, f.clave);
    }
}

void frmAnalisisSelector::cmdAceptar_Click()
{
    // Emitted before accept(), so directly connected slots run while the dialog is still open.
    emit Aceptar(OpcionElegida());
    accept();
}

void frmAnalisisSelector::EliminarRecordado()
{
    // Null after a reload, or when the last click fell on empty space below the rows.
    if (!m_recordada)
        return;
    const QString numero = m_recordada->text(0);
    // Plain boxes, without icons.
    if (Dialogos::MsgBox(QStringLiteral("%1 \"%2\"?").arg(m_miembro.pregunta, numero), Dialogos::vbYesNo)
        != Dialogos::vbYes)
        return;
    if (!SelectorAnalisis::Eliminar(m_tipo, numero.toInt())) {
        Dialogos::MsgBox(m_miembro.fallo, Dialogos::vbOKOnly);
        return;
    }
    // Reloading also forgets the deleted row. After a refusal or a failure the list and the
    // remembered row stay.
    CargarAnalisis();
}

bool frmAnalisisSelector::eventFilter(QObject* o, QEvent* e)
{
    if (o != m_lista->viewport())
        return QDialog::eventFilter(o, e);
    if (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        const bool izquierdaSuelta = e->type() == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton;
        const bool derechaPulsada = e->type() == QEvent::MouseButtonPress && m->button() == Qt::RightButton;
        // A double-click arrives after the release of its first click, so the row is already
        // remembered by then.
        if (izquierdaSuelta || derechaPulsada)
            m_recordada = m_lista->itemAt(m->position().toPoint());
        if (derechaPulsada) {
            QMenu menu(this);
            QAction* eliminar = menu.addAction(QStringLiteral("Eliminar"));
            // exec returns null when the menu is dismissed, which never equals the action.
            if (menu.exec(m->globalPosition().toPoint()) == eliminar)
                EliminarRecordado();
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonDblClick) {
        if (m_recordada) {
            // The page opens first; the window closes after it, also when
            // no such analysis was found.
            const qint32 id = m_recordada->text(0).toInt();
            if (const SelectorAnalisis::Abridor& abrir = SelectorAnalisis::AbrirAnalisis())
                abrir(m_tipo, id);
            close();
        }
        // Swallowed also with no row remembered, so the tree does not act on the double-click
        // itself.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void frmAnalisisSelector::keyPressEvent(QKeyEvent* e)
{
    // QDialog would reject on Esc; its handler runs only for keys that SinCancelar does not claim.
    if (!TeclasDialogo::SinCancelar(e))
        QDialog::keyPressEvent(e);
}
