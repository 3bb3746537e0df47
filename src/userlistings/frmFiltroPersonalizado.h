#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QTabBar;
class QTableWidget;

namespace personalizado {
class EditorFiltros;

// "Filtros personalizados": the farm's saved filters by name. A name typed
// in the last, empty row adds a filter; typing over a name renames it;
// "Eliminar" (right-click or Supr) deletes one not in use; "Crear/Editar"
// opens the criteria wizard on the row's filter, storing its criteria when
// the wizard finishes.
class frmFiltroPersonalizado : public QWidget {
    Q_OBJECT
public:
    static inline const char* kNombreVentana = "frmFiltroPersonalizado";

    explicit frmFiltroPersonalizado(QWidget* parent = nullptr);
    ~frmFiltroPersonalizado() override;

    QTabBar* tabDatos = nullptr;
    QTableWidget* grdDatos = nullptr;
    QLabel* picFiltro = nullptr;

    // Reloads the grid from the table (the tab's click).
    void AlistarRejillaFiltros();
    // The criteria wizard on the filter of that row (a new row is stored
    // first); false when nothing was opened.
    bool EditarCriterios(int fila);
    bool EliminarFila(int fila);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void celdaCambiada(int fila, int columna);
    qint32 idDeFila(int fila) const;
    void recargarLuego();

    std::unique_ptr<personalizado::EditorFiltros> m_editor;
    bool m_cargando = false;
};

// The ribbon's "Filtros": one window, shown beside the others.
void mnuDaFiltroPersonalizado_Click(QWidget* principal);

}  // namespace personalizado
