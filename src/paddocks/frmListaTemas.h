#pragma once

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

// "Temas": the farm's notebook, topics and their annotations in a tree.
// A right click pops the topics menus; a name edited in place is renamed
// through the owner; a double click on an annotation opens its editor.
class frmListaTemas : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNombre = QStringLiteral("frmListaTemas");

    explicit frmListaTemas(QWidget* parent = nullptr);

    QTreeWidget* trvListaTemas = nullptr;

    // Reads the topics and annotations again.
    void Cargar();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void Renombrar(QTreeWidgetItem* nodo);
    void Abrir(QTreeWidgetItem* nodo);
    bool m_cargando = false;
};
