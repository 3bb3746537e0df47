/*
 * Builds a fixed-size picker of animals and hands back the numbers of the selected rows. The
 * constructor does nearly everything: widgets first, then the button handlers, then the load, so
 * the list is already filled when the dialog is shown. Each row carries its animal's number inside
 * its key, and AnimalesSeleccionados takes it out again, so the two must agree on the key format.
 */
#include "animals/frmAnimalesTrazabilidad.h"

#include "animals/basDialogosAnimal.h"
#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/ui/basFuncionesVentanas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmAnimalesTrazabilidad::frmAnimalesTrazabilidad(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAnimalesTrazabilidad"));
    setWindowTitle(QStringLiteral("Selección De Animales"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* etiqueta = new QLabel(
        QStringLiteral("La siguiente lista muestra los animales que tienen al menos una entrada a la finca registrada."), this);
    etiqueta->setObjectName(QStringLiteral("Label1"));
    etiqueta->setWordWrap(true);
    m_lista = new QTreeWidget(this);
    m_lista->setObjectName(QStringLiteral("lvwAnimales"));
    m_lista->setHeaderHidden(true);
    m_lista->setRootIsDecorated(false);
    m_lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    aceptar->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(etiqueta);
    l->addWidget(m_lista);
    l->addLayout(botones);
    // 8010 x 5490 twips, with a fixed border.
    setFixedSize(Twips::toPixels(8010), Twips::toPixels(5490));
    // The flag is written before accept() so that it already holds the outcome when the dialog
    // finishes.
    connect(aceptar, &QPushButton::clicked, this, [this] {
        m_bCancel = false;
        accept();
    });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        m_bCancel = true;
        reject();
    });

    // Esc and the close box run neither button handler, so "cancelled" has to be the starting
    // state.
    m_bCancel = true;
    AtraparErrores(QStringLiteral("Form_Load"), QStringLiteral("frmAnimalesTrazabilidad"), [&] {
        QList<basFunciones::FilaListView> filas;
        // Animal 12 becomes a row with key "k12" and its name as the text.
        for (const auto& [id, nombre] : basDialogosAnimal::AnimalesConEntrada())
            filas << basFunciones::FilaListView{QStringLiteral("k") + QString::number(id), nombre, {}, false, {}};
        basFunciones::CargarListViewFilas(m_lista, filas);
        // The icon is set after the load because the items exist only from then on; one QIcon
        // serves all the rows.
        const QIcon icono(AppPaths::shareDir() + QStringLiteral("/res/Animal32.png"));
        for (int i = 0; i < m_lista->topLevelItemCount(); ++i)
            m_lista->topLevelItem(i)->setIcon(0, icono);
    });
}

QList<qint64> frmAnimalesTrazabilidad::AnimalesSeleccionados() const
{
    QList<qint64> r;
    for (int i = 0; i < m_lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_lista->topLevelItem(i);
        // mid(1) drops the leading "k", so "k12" gives 12. A key whose remainder is not a number
        // would give 0, as toLongLong does on failure.
        if (item->isSelected())
            r << basFunciones::claveItem(item).mid(1).toLongLong();
    }
    return r;
}
