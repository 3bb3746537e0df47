#include "settings/frmParametrosComun.h"

QWidget* frmParametros::construirInventario()
{
    auto* w = new QWidget;
    auto arbol = [&](const QString& nombre) {
        auto* t = new QTreeWidget(w);
        t->setObjectName(nombre);
        t->setHeaderHidden(true);
        t->setDragEnabled(true);
        t->setAcceptDrops(true);
        t->setDragDropMode(QAbstractItemView::DragDrop);
        t->setDefaultDropAction(Qt::MoveAction);
        t->viewport()->installEventFilter(this);
        return t;
    };
    m_tvwActividades = arbol(QStringLiteral("tvwActividades"));
    m_tvwCategorias = arbol(QStringLiteral("tvwCategorias"));
    auto* g = new QGridLayout(w);
    g->addWidget(rotulo(QStringLiteral("Asocie las categorías con la actividad a la que pertenecen.")), 0, 0, 1, 2);
    g->addWidget(rotulo(QStringLiteral("ACTIVIDAD")), 1, 0);
    g->addWidget(rotulo(QStringLiteral("CATEGORIA")), 1, 1);
    g->addWidget(m_tvwActividades, 2, 0);
    g->addWidget(m_tvwCategorias, 2, 1);
    return w;
}

void frmParametros::ArbolesInventario()
{
    auto c = basFunciones::ConexionFinca();
    // The build's reads are its own steps: a failure is told under its name,
    // going on builds the trees from what could be read.
    const auto paso = [](const auto& f) { return AtraparErrores(QStringLiteral("ArbolesInventario"), kModulo, f).siguio(); };
    m_tvwActividades->clear();
    m_tvwCategorias->clear();
    if (!paso([&] {
            db::Transaction t(c);
            CategoriasActividad::Completar(*c);
            t.commit();
        }))
        return;
    QHash<qint64, QTreeWidgetItem*> actividades;
    decltype(CategoriasActividad::Actividades(*c)) leidas;
    if (!paso([&] { leidas = CategoriasActividad::Actividades(*c); }))
        return;
    for (const auto& a : leidas) {
        auto* item = new QTreeWidgetItem(m_tvwActividades, {a.descripcion});
        item->setData(0, kRolClave, CategoriasActividad::ClaveActividad(a.id));
        ImagenesArbol::Poner(item, ImagenesArbol::kVerdeCerrado, ImagenesArbol::kVerdeAbierto);
        item->setFlags(item->flags() & ~Qt::ItemIsDragEnabled);  // activities stay where they are
        actividades.insert(a.id, item);
    }
    decltype(CategoriasActividad::Asignaciones(*c)) asignaciones;
    if (!paso([&] { asignaciones = CategoriasActividad::Asignaciones(*c); }))
        return;
    for (const auto& f : asignaciones) {
        // A row of an activity that is gone has nowhere to stand, one of a
        // category that is gone no name: the handler's, to skip or to stop.
        // Only -1 is "no activity": an empty one names the node "A", which
        // is none.
        QTreeWidgetItem* padre = f.actividad == -1 || f.sinActividad ? nullptr : actividades.value(f.actividad);
        if (f.sinNombre || f.sinActividad || (f.actividad != -1 && !padre)) {
            const long numero = f.sinNombre ? ControlErrores::Err::UsoNoValidoDeNull : ArbolEconomia::kSinElemento;
            const QString texto = f.sinNombre      ? QStringLiteral("Uso no válido de Null")
                                  : f.sinActividad ? QStringLiteral("No se encontró el elemento: A")
                                                   : QStringLiteral("No se encontró el elemento: A%1").arg(f.actividad);
            if (!AtraparErrores(QStringLiteral("ArbolesInventario"), kModulo, [&] { throw db::Error(numero, texto); }).siguio())
                break;
            continue;
        }
        QTreeWidgetItem* item = padre ? new QTreeWidgetItem(padre, {f.nombre}) : new QTreeWidgetItem(m_tvwCategorias, {f.nombre});
        item->setData(0, kRolClave, CategoriasActividad::ClaveCategoria(f.actividad, f.categoria));
        ImagenesArbol::Poner(item, ImagenesArbol::kVerdeCerrado);
        item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
    }
}

void frmParametros::soltarCategoria(QTreeWidget* origen, QTreeWidgetItem* nodo, QTreeWidget* arbol, QTreeWidgetItem* destino)
{
    if (!nodo)
        return;
    const qint64 categoria = CategoriasActividad::CategoriaDeClave(nodo->data(0, kRolClave).toString());
    if (categoria < 0)
        return;
    qint64 actividad = -1;
    if (arbol == m_tvwActividades) {
        // Only an activity takes a drop.
        if (!destino || destino->parent())
            return;
        // A move goes by the names shown: onto an activity of the name of its
        // own, the category stays.
        if (origen == m_tvwActividades && nodo->parent() && nodo->parent()->text(0) == destino->text(0))
            return;
        actividad = CategoriasActividad::ActividadDeClave(destino->data(0, kRolClave).toString());
    } else if (origen == m_tvwCategorias) {
        return;
    }
    qint64 cambiadas = 0;
    // Each tree's drop handler is its own trap.
    const QString trampa = arbol == m_tvwActividades ? QStringLiteral("tvwActividades_DragDrop")
                                                     : QStringLiteral("tvwCategorias_DragDrop");
    if (!AtraparErrores(trampa, kModulo, [&] {
            auto c = basFunciones::ConexionFinca();
            db::Transaction t(c);
            cambiadas = CategoriasActividad::Asignar(*c, categoria, actividad);
            t.commit();
        }))
        return;
    if (cambiadas == 0) {
        Dialogos::MsgBox(QStringLiteral("La categoría ya no está en la lista de asignaciones: se vuelven a cargar las categorías y actividades."),
                         Dialogos::vbOKOnly | Dialogos::vbInformation);
        ArbolesInventario();
        return;
    }
    // The row is saved: the node follows it.
    QTreeWidgetItem* padreAnterior = nodo->parent();
    if (padreAnterior && padreAnterior->childCount() == 1)
        padreAnterior->setExpanded(false);
    if (padreAnterior)
        padreAnterior->removeChild(nodo);
    else
        origen->takeTopLevelItem(origen->indexOfTopLevelItem(nodo));
    if (arbol == m_tvwActividades)
        destino->addChild(nodo);
    else
        m_tvwCategorias->addTopLevelItem(nodo);
}
