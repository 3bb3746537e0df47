#pragma once

#include <QDate>
#include <QDialog>

class CajaFecha;
class QTreeWidget;

// Picks the paddock and the date a drone estimate is stored for. The
// answer goes to the opener through Aceptar; the dialog checks first that
// a paddock is chosen and that the date is not after today.
class frmPotreroDron : public QDialog {
    Q_OBJECT
public:
    explicit frmPotreroDron(QWidget* parent = nullptr);

    // Preset: the date and the paddock (one below the loaded levels loads
    // its branch first).
    void ConfigurarAnalisis(const QDate& fecha, qint32 idPotrero);
    QTreeWidget* Arbol() const { return m_arbol; }
    CajaFecha* Fecha() const { return m_fecha; }

    void cmdAceptar_Click();

signals:
    void Aceptar(const QDate& fecha, qint32 idPotrero);

private:
    void Cargar();
    QTreeWidget* m_arbol = nullptr;
    CajaFecha* m_fecha = nullptr;
};
