#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class CajaFecha;
class QKeyEvent;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The paddock tree of the drone dialogs: the active roots with their
// children, a deeper level read when its parent is clicked, keys "k" and
// the number in at least three digits.
namespace ArbolPotrerosDron {
// `procedimiento`: the loading a failed read of the roots is told under
// (the picker's own routine, or the report dialog's load).
void Cargar(QTreeWidget* arbol, const QString& procedimiento = QStringLiteral("CargarPotreros"));
void AlClic(QTreeWidget* arbol, QTreeWidgetItem* nodo);
// Selects the paddock; false when it is none of the tree's (the selection
// then stays). `cargarRama` reads the branches down to it first; without it
// only the nodes already loaded are looked at.
bool Seleccionar(QTreeWidget* arbol, qint32 idPotrero, bool cargarRama = true);
qint32 Numero(const QTreeWidgetItem* nodo);
}  // namespace ArbolPotrerosDron

// Picks the paddock and the date a drone estimate is stored for. The
// answer goes to the opener through Aceptar; the dialog checks first that
// a paddock is chosen and that the date is not after today.
class frmPotreroDron : public QDialog {
    Q_OBJECT
public:
    explicit frmPotreroDron(QWidget* parent = nullptr);

    // Preset from a saved analysis: its date and paddock.
    void ConfigurarAnalisis(const QDate& fecha, qint32 idPotrero);
    QTreeWidget* Arbol() const { return m_arbol; }
    CajaFecha* Fecha() const { return m_fecha; }

    void cmdGuardar_Click();

signals:
    void Aceptar(const QDate& fecha, qint32 idPotrero);

protected:
    // No cancel button: Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QTreeWidget* m_arbol = nullptr;
    CajaFecha* m_fecha = nullptr;
    QLabel* m_titulo = nullptr;
    QLabel* m_etiquetaFecha = nullptr;
};

// The drone report's paddock: only Aceptar changes iSeleccionado (0, all
// paddocks, until one is accepted).
class frmInformeDron : public QDialog {
    Q_OBJECT
public:
    explicit frmInformeDron(QWidget* parent = nullptr);

    qint32 iSeleccionado = 0;
    bool bCancelar = false;
    QTreeWidget* Arbol() const { return m_arbol; }

    // Each opening reads the tree again.
    int exec() override;
    void cmdAceptar_Click();
    void cmdCancelar_Click();

protected:
    // No cancel button: Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QTreeWidget* m_arbol = nullptr;
};
