#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
namespace db {
class Connection;
}

// "Validación de nombres en transferencias": during a transfer between farm
// files, asks whether an animal whose name exists in the destination farm is
// the same animal, or takes another name for it there. The transfer keeps
// one object for its whole run: AceptarPosteriores lasts as long as it.
class frmTransferenciaNombres : public QDialog {
    Q_OBJECT
public:
    explicit frmTransferenciaNombres(QWidget* parent = nullptr);

    // The transfer's destination farm, where a new name must be free.
    void setBaseFinca(std::shared_ptr<db::Connection> finca) { m_finca = std::move(finca); }
    // Back to the initial state for one clash: the question, and the clashing
    // name in both boxes, "Es el mismo animal" ticked.
    void Preparar(const QString& pregunta, const QString& nombre);

    bool AceptarPosteriores() const { return m_aceptarPosteriores; }
    bool MismoAnimal() const;
    // The name for the destination farm, trimmed.
    QString NombreDestino() const;

    QLabel* Label() const { return m_pregunta; }
    QCheckBox* chkMismoAnimal() const { return m_mismo; }
    QCheckBox* chkAceptarPosteriores() const { return m_posteriores; }
    QLineEdit* txtNombreAnimalOrigen() const { return m_origen; }
    QLineEdit* txtNombreAnimalDestino() const { return m_destinoNombre; }
    QGroupBox* Frame2() const { return m_nombres; }

    bool ValidarNombreDestino();
    void cmdAceptar_Click();

protected:
    // Aceptar is neither the default nor a cancel button: Enter presses only
    // a button in focus, Esc does nothing.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void mismoAnimal(bool marcado);
    QLabel* m_pregunta = nullptr;
    QCheckBox* m_mismo = nullptr;
    QGroupBox* m_nombres = nullptr;
    QLineEdit* m_origen = nullptr;
    QLineEdit* m_destinoNombre = nullptr;
    QCheckBox* m_posteriores = nullptr;
    bool m_aceptarPosteriores = false;
    std::shared_ptr<db::Connection> m_finca;
};
