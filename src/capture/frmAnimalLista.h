#pragma once

#include <QDialog>

#include <memory>

class CAnimal;
class QComboBox;
class QKeyEvent;

// "Lista Animales": gives a chip that no animal has to the animal the user
// picks, and saves it.
class frmAnimalLista : public QDialog {
    Q_OBJECT
public:
    explicit frmAnimalLista(QWidget* parent = nullptr);
    ~frmAnimalLista() override;

    QString Microchip() const { return m_microchip; }
    void setMicrochip(const QString& chip) { m_microchip = chip; }
    // The chip was assigned and saved.
    bool Exito() const { return m_exito; }
    // The animal that received the chip.
    std::shared_ptr<CAnimal> oAnimalMicro;

    QComboBox* cboIdentifica() const { return m_cboIdentifica; }
    void LeeIdentificaciones();
    void cmdAsignar_Click();

protected:
    // No cancel button: Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QComboBox* m_cboIdentifica = nullptr;
    QString m_microchip;
    bool m_exito = false;
};
