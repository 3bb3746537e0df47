#include "settings/frmParametrosComun.h"

QWidget* frmParametros::construirPuc()
{
    auto* w = new QWidget;
    m_tvwEconomia = new QTreeWidget(w);
    m_tvwEconomia->setObjectName(QStringLiteral("tvwEconomia"));
    m_tvwEconomia->setHeaderHidden(true);
    m_tvwEconomia->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tvwEconomia, &QTreeWidget::customContextMenuRequested, this, &frmParametros::economiaClicDerecho);
    m_tvwEconomia->installEventFilter(this);  // the keyboard's menu key opens no menu
    connect(m_tvwEconomia, &QTreeWidget::itemExpanded, this, &frmParametros::economiaExpandida);
    auto* v = new QVBoxLayout(w);
    v->addWidget(m_tvwEconomia);
    return w;
}

void frmParametros::ArmaArbol()
{
    // A node that cannot be added is the handler's: going on skips it,
    // leaving keeps the tree as far as it was built.
    const auto fallo = [](long numero, const QString& texto) {
        return AtraparErrores(QStringLiteral("ArmaArbol"), kModulo, [&] { throw db::Error(numero, texto); }).siguio();
    };
    // The four tables are read first, under the same trap: told to leave, the
    // tree stays as it was; told to go on, it is emptied with nothing built.
    QList<ArbolEconomia::Nodo> nodos;
    if (!AtraparErrores(QStringLiteral("ArmaArbol"), kModulo, [&] {
             nodos = ArbolEconomia::Construir(*basFunciones::ConexionFinca(), fallo);
         }).siguio())
        return;
    m_tvwEconomia->clear();
    m_nodos.clear();
    for (const auto& n : nodos) {
        QTreeWidgetItem* padre = n.padre.isEmpty() ? nullptr : m_nodos.value(n.padre);
        auto* item = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(m_tvwEconomia);
        item->setText(0, n.texto);
        item->setData(0, kRolClave, n.clave);
        // Items have no expanded image; a disabled activity keeps the open
        // one but is never left open.
        const bool rubro = n.nivel == ArbolEconomia::Nivel::Rubro;
        ImagenesArbol::Poner(item, n.desactivada ? ImagenesArbol::kGrisCerrado : ImagenesArbol::kVerdeCerrado,
                             rubro ? QString() : ImagenesArbol::kVerdeAbierto);
        if (n.desactivada)
            item->setForeground(0, kGris);
        item->setData(0, MenuEconomia::kRolDesactivada, n.desactivada);
        m_nodos.insert(n.clave, item);
    }
    m_nodos.clear();  // only for building: the menu host changes the tree afterwards
}

QTreeWidgetItem* frmParametros::nodoEconomia(const QString& clave) const
{
    for (QTreeWidgetItemIterator it(m_tvwEconomia); *it; ++it)
        if ((*it)->data(0, kRolClave).toString() == clave)
            return *it;
    return nullptr;
}

void frmParametros::economiaExpandida(QTreeWidgetItem* item)
{
    if (!item->data(0, MenuEconomia::kRolDesactivada).toBool())
        return;
    // A disabled activity folds back (found again by its key: the tree may
    // have been rebuilt meanwhile).
    const QString clave = item->data(0, kRolClave).toString();
    QTimer::singleShot(0, this, [this, clave] {
        if (QTreeWidgetItem* nodo = nodoEconomia(clave))
            nodo->setExpanded(false);
        Dialogos::MsgBox(QStringLiteral("La actividad esta desactivada. No se puede expandir"), Dialogos::vbOKOnly);
    });
}

void frmParametros::economiaClicDerecho(const QPoint& pos)
{
    QTreeWidgetItem* item = m_tvwEconomia->itemAt(pos);
    const QString clave = item ? item->data(0, kRolClave).toString() : QString();
    const auto menu = ArbolEconomia::MenuPara(clave, item && item->data(0, MenuEconomia::kRolDesactivada).toBool());
    if (menu == ArbolEconomia::Menu::Ninguno)
        return;
    if (item)
        m_tvwEconomia->setCurrentItem(item);
    if (IMenuEconomia* host = MenuEconomia::Instalado())
        host->Mostrar(menu, clave, m_tvwEconomia->viewport()->mapToGlobal(pos));
}
