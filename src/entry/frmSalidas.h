#pragma once

#include <QDialog>
#include <QList>

#include <functional>

class QComboBox;
class CajaFecha;
class QPushButton;

// "Salidas Múltiples": one exit from the farm for every animal selected in
// the paddock workspace. The program keeps one instance: "Aceptar" only
// hides it, so the next opening shows the day and lists chosen last;
// "Cancelar" ends it.
class frmSalidas : public QDialog {
    Q_OBJECT
public:
    // The kept instance, made on first use; `seleccion` answers the selected
    // animals in list order when the user accepts.
    static frmSalidas& Instancia(QWidget* parent, std::function<QList<qint64>()> seleccion);
    // Ends the kept instance (the farm closes).
    static void Liberar();

    void CargarComboMotivo();
    void CargarComboDestino();
    void cboMotivo_LostFocus();
    void cboDestino_LostFocus();
    void cmdAceptar_Click();
    void cmdCancelar_Click();

    CajaFecha* dpFecha() const { return m_fecha; }
    QComboBox* cboMotivo() const { return m_cboMotivo; }
    QComboBox* cboDestino() const { return m_cboDestino; }

    // "Cancelar" or Esc: nothing written, the instance ends.
    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    explicit frmSalidas(QWidget* parent);
    // Leaving a list with a typed text: the existing entry chosen, or the new
    // one added after the question.
    void alSalirDeLista(QComboBox* lista, const QString& procedimiento);

    std::function<QList<qint64>()> m_seleccion;
    CajaFecha* m_fecha = nullptr;
    QComboBox* m_cboMotivo = nullptr;
    QComboBox* m_cboDestino = nullptr;
    QPushButton* m_cmdAceptar = nullptr;
    QPushButton* m_cmdCancelar = nullptr;
};
