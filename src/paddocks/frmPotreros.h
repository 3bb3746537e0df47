#pragma once

#include "paddocks/ServiciosPotreros.h"

#include <QDate>
#include <QStringList>
#include <QWidget>

#include <QList>

#include <functional>
#include <optional>

class CCalorServicio;
class QAbstractItemView;
class CajaFecha;
class QMimeData;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The paddock workspace, the window a farm opens on: the paddock tree (and
// the root paddocks as a list), the animals of the chosen paddock on the
// chosen day, and moves by dragging animals onto a paddock. Closing it closes
// the farm, after its question and after every other window has gone.
class frmPotreros : public QWidget {
    Q_OBJECT
public:
    explicit frmPotreros(QWidget* parent = nullptr);

    // The main window's part of closing a farm (file, menus, flags), run
    // after the workspace has unloaded the other windows.
    static std::function<void()>& AlCerrarFinca();

    enum class Cierre { Abierta, Cancelada, Retenida, Cerrada };
    // How the last attempt to close ended: the question answered Cancel, or
    // another window kept the farm open.
    Cierre ultimoCierre() const { return m_cierre; }

    void Form_Load();
    void CargarPotreros();
    void CargarAnimales(qint32 potrero);
    // With `seleccion`, only those animals ("Filtro Animales").
    void CargarLvwAnimales(qint32 potrero, const std::optional<QList<qint64>>& seleccion = std::nullopt);
    void tvwGalpones_NodeClick(QTreeWidgetItem* nodo);
    void MostrarUltimaSincronizacion();
    void ActualizarTipoIdentificacion();

    // The drop of the dragged animals (m_colItems) on a paddock: the tree
    // checks the animal's current paddock and reloads the list; the paddock
    // list removes the moved items.
    void SoltarEnArbol(QTreeWidgetItem* destino);
    void SoltarEnLista(QListWidgetItem* destino);

    CajaFecha* dtFecha() const { return m_dtFecha; }
    QTreeWidget* tvwGalpones() const { return m_tvwGalpones; }
    QListWidget* lvwPotreros() const { return m_lvwPotreros; }
    QListWidget* lvwAnimales() const { return m_lvwAnimales; }
    QLabel* Label1() const { return m_label1; }
    QLabel* Label3() const { return m_label3; }
    qint32 IDPotreroActual() const { return m_idPotreroActual; }
    // Keys of the animals of the current drag, in list order.
    QStringList m_colItems;
    // The data a drag of the selected animals carries: their count as text,
    // and a mark of this window so drops from elsewhere are refused.
    QMimeData* datosArrastre() const;
    bool esArrastrePropio(const QMimeData* datos) const;
    // The key of the current paddock element (tree node or list item).
    QString claveNodoActual() const { return m_claveNodoActual; }

    // The paddock menu of a right click on the tree or the paddock list, at
    // `punto` (the view's viewport): the item there is selected first.
    void MenuPotrero(QAbstractItemView* vista, const QPoint& punto);
    // The animal menu of a right click on the animal list, at `punto`.
    void MenuAnimal(const QPoint& punto);
    // The record window on the animal of the item (closed and opened anew).
    // The record of the item's animal; a failure is reported under
    // `procedimiento` of `modulo` (the window's own when empty).
    // `ocupado`: the busy pointer shows while the record opens (the double
    // click and Enter of the list).
    void AbrirFichaAnimal(QListWidgetItem* item, const QString& procedimiento, bool ocupado = false,
                          const QString& modulo = {});
    void mnuAnNuevo_Click();
    // The selected animals of the list, in list order.
    QList<qint64> AnimalesSeleccionados() const;
    // "&Salud": one treatment for the selected animals.
    void mnuAnSalud_Click();
    // "Listado Animales Potrero": coded listing 80 under the hourglass.
    void mnuAnListado_Click();
    // "Salida Animal": the exits window on the selection, then the list again.
    void mnuAnSalidas_Click();
    // "Servicios": the services dialog, then its accept.
    void mnuAnServicios_Click();
    // Records the service for the selected animals and shows them on the
    // heat and service grid (the hook below), or says why nothing was written.
    void fServicios_Aceptar(const CCalorServicio& servicio, const ServiciosPotreros::Salida& salida);
    // The main window's opening of the heat and service grid on the listed
    // animals and day; `estacional` shows the end of the mating period.
    static std::function<void(const QDate&, const QList<qint64>&, bool)>& AbrirRejillaServicios();
    void mnuPoNuevo_Click();
    // "Activar Transferencia Animal": the present animals' stays stamped
    // with this farm, then the destination farm file asked for.
    void mnuTransferir_Click();
    void mnuFiltroPotrero_Click();
    void mnuPoPropiedades_Click();
    void mnuPoBorrar_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QHBoxLayout* construirBarra();
    void construirListas();
    void conectar();
    void nodosHijos(QTreeWidgetItem* nodo, qint32 id);
    // A name edited in place, stored as typed; the other control shows the
    // old name until the paddocks load again. The old name comes back into
    // the edited control when the write fails.
    void renombrar(const QString& clave, const QString& nombre, const QString& procedimiento,
                   const std::function<void(const QString&)>& devolver);
    // Runs one drop: the checks and the move per animal, boxes for refusals.
    QStringList soltar(qint32 destino, bool comprobarOrigen);
    void iniciarArrastre();
    bool esDestinoValido(const QString& clave) const;
    // The paddock the paddock menu's commands act on: the one selected in
    // the list when it is in front, else in the tree; its text too.
    std::optional<std::pair<qint32, QString>> potreroSeleccionado() const;

    CajaFecha* m_dtFecha = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_lblTotalAnimales = nullptr;
    QLabel* m_lblTipoIdentificacion = nullptr;
    QLabel* m_lblUltimaSincronizacion = nullptr;
    QTabWidget* m_pestanas = nullptr;
    QTreeWidget* m_tvwGalpones = nullptr;
    QListWidget* m_lvwPotreros = nullptr;
    QListWidget* m_lvwAnimales = nullptr;
    qint32 m_idPotreroActual = 0;
    QString m_claveNodoActual;
    // What the animal list holds: a paddock's animals on a day, all of them,
    // as the farm stood after its last change then.
    struct Listado {
        qint32 potrero = 0;
        QDate dia;
        int total = 0;
    };
    void listar(qint32 potrero, const QDate& dia, const std::optional<QList<qint64>>& seleccion);
    std::optional<Listado> m_listado;
    void mostrarTotal(int total);
    bool m_editando = false;
    Cierre m_cierre = Cierre::Abierta;

    friend class ListaAnimalesPotrero;
    friend class DestinoPotreros;
};
