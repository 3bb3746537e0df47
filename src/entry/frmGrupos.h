#pragma once

#include "entry/VentanaGrupos.h"

#include <QString>
#include <QWidget>

class CajaFecha;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMimeData;
class QPushButton;
class QRadioButton;
class ListaGrupos;

// "Grupos": the groups, the animals, and a third list with the members of
// the chosen group on "Fecha del movimiento" (or the groups of one animal).
// An animal dragged onto a group joins it on that day; a member dragged back
// onto the animals leaves it. The right-click menus are the menu host's.
class frmGrupos : public QWidget, public IVentanaGrupos {
    Q_OBJECT
public:
    static inline const QString kNombreVentana = QStringLiteral("frmGrupos");
    static inline const QString kTipoArrastre = QStringLiteral("application/x-veskarol-grupos");

    explicit frmGrupos(QWidget* parent = nullptr);

    // IVentanaGrupos.
    QDate FechaMovimiento() const override;
    void CargarGrupos() override;
    void SeleccionarGrupo(qint32 idGrupo) override;
    void CargarAnimalesGrupo() override;

    void CargarAnimales();
    // The groups of the animal selected in the animal list, in the third list.
    void lvwAnimal_DblClick();

    // The drag of `item` from one of the window's lists: its data, which
    // names the list it came from.
    QMimeData* datosArrastre(QListWidget* origen, QListWidgetItem* item) const;
    // A drop of `datos` on `destino` at `punto` (viewport coordinates); the
    // highlight follows a drag over the group list.
    bool AlPasar(QListWidget* destino, const QMimeData* datos, const QPoint& punto);
    void AlSoltar(QListWidget* destino, const QMimeData* datos, const QPoint& punto);
    // The right-button menus.
    void AlMenu(QListWidget* lista, const QPoint& punto);

    QListWidget* lvwGrupo() const;
    QListWidget* lvwAnimal() const;
    QListWidget* lvwAnimalesOGrupos() const;
    CajaFecha* dtpFecha() const { return m_fecha; }
    QRadioButton* optPresentes(int i) const { return i == 0 ? m_presentes : m_todos; }
    QLabel* lblCantidadAnimales() const { return m_cantidad; }
    QLabel* lblCantidadAnimales2() const { return m_cantidad2; }
    // "A" while the third list shows members, "G" while it shows groups.
    QString modoTercera() const { return m_modo; }
    qint32 grupoMarcado() const { return m_marcado; }

private:
    void marcar(qint32 grupo);
    qint32 grupoSeleccionado() const;

    ListaGrupos* m_lvwGrupo = nullptr;
    ListaGrupos* m_lvwAnimal = nullptr;
    ListaGrupos* m_lvwTercera = nullptr;
    CajaFecha* m_fecha = nullptr;
    QRadioButton* m_presentes = nullptr;
    QRadioButton* m_todos = nullptr;
    QLabel* m_cantidad = nullptr;
    QLabel* m_cantidad2 = nullptr;
    QPushButton* m_cmdCerrar = nullptr;
    QString m_modo;
    qint32 m_marcado = 0;
    qint32 m_animalTercera = 0;  // the animal whose groups the third list shows
};
