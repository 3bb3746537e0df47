#pragma once

#include "farmfile/ControlTransferencia.h"
#include "paddocks/frmPotreros.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;


// "Transferencia de animales": the destination farm file's paddocks and
// groups as two trees, one at a time; animals dragged from the paddock
// workspace and dropped on a node move there with their history; the list
// shows the animals transferred to the clicked node, and its menu undoes
// them. A thin view over ControlTransferencia.
class frmTransferencia : public QWidget, private basTransferenciaAnimal::VistaTransferencia {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmTransferencia";

    frmTransferencia(frmPotreros* espacio, const QString& sArchivoBD, QWidget* parent = nullptr);
    ~frmTransferencia() override;

    // The open window (one at a time), or null.
    static frmTransferencia* Abierta();
    // Opens the window on the destination beside the workspace; one already
    // open closes first. Null when the destination was refused (said in a box).
    static frmTransferencia* Mostrar(frmPotreros* espacio, const QString& sArchivoBD);

    // The question of a name clash, one object per drop: the dialog by
    // default; tests script their own.
    using FabricaPregunta = std::function<std::unique_ptr<basTransferenciaAnimal::PreguntaNombres>(QWidget*)>;
    static FabricaPregunta& Pregunta();
    // The beep before a refused date.
    static std::function<void()>& Pitido();

    // The opening sequence; false when the destination cannot be used (said).
    bool Form_Load();
    void CargarPotreros();
    void CargarGrupos();
    // The list for a location (0: every location) of the paddock or the
    // group transfers.
    void CargarAnimales(qint32 locacion, bool grupos);
    void IntercambiarGrupoPotrero();
    void MostrarAnimalesTransferidos();
    // Undoes the transfers of the animals selected in the list.
    Q_INVOKABLE void DeshacerTransferencia();
    void VaciarDiccionarios();
    // One drop of the workspace's dragged animals on a tree node.
    void Soltar(QTreeWidget* arbol, QTreeWidgetItem* nodo, int cantidad);

    const basTransferenciaAnimal::ControlTransferencia& control() const { return m_control; }
    QTreeWidget* tvwGalpones() const { return m_tvwGalpones; }
    QTreeWidget* tvwGrupos() const { return m_tvwGrupos; }
    QListWidget* lvwAnimales() const { return m_lvwAnimales; }
    QCheckBox* chkGrupoPotrero() const { return m_chkGrupoPotrero; }
    QLabel* lblTotales() const { return m_lblTotales; }
    QLabel* lblTitulo2() const { return m_lblTitulo2; }
    QLineEdit* txtGuiaMovilizacion() const { return m_txtGuia; }
    QProgressBar* ProgressBar1() const { return m_progreso; }
    QPushButton* cmdCerrar() const { return m_cmdCerrar; }
    frmPotreros* espacio() const { return m_espacio; }
    QDate fechaTransferencia;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;

private:
    void Advertir(const QString& texto, bool pitido) override;
    void Progreso(int valor, int maximo) override;
    void nodoClic(QTreeWidget* arbol, QTreeWidgetItem* nodo);
    void MostrarAlertaFecha(bool visible);
    QTreeWidget* arbolDe(QObject* viewport) const;

    // One question per drop, behind the interface the control holds.
    class PreguntaPorSoltada;
    std::unique_ptr<PreguntaPorSoltada> m_pregunta;
    basTransferenciaAnimal::ControlTransferencia m_control;
    QPointer<frmPotreros> m_espacio;
    QString m_sArchivoBD;
    QTreeWidgetItem* m_resaltado = nullptr;

    QLabel* m_lblTitulo1 = nullptr;
    QLabel* m_lblTitulo2 = nullptr;
    QCheckBox* m_chkGrupoPotrero = nullptr;
    QLabel* m_lblPotreros = nullptr;
    QLabel* m_lblGrupos = nullptr;
    QTreeWidget* m_tvwGalpones = nullptr;
    QTreeWidget* m_tvwGrupos = nullptr;
    QLabel* m_lblTotales = nullptr;
    QListWidget* m_lvwAnimales = nullptr;
    QProgressBar* m_progreso = nullptr;
    QLineEdit* m_txtGuia = nullptr;
    QPushButton* m_cmdCerrar = nullptr;
    bool m_cerrado = false;
};
