#pragma once

#include "capture/TratamientosLector.h"

#include <QGroupBox>

#include <array>

class QComboBox;
class QLineEdit;

// The frame of up to three treatments given to every animal a reader
// window reads: a treatment, its quantity and its supply account per slot.
// Slot 2 opens once slot 1 has a treatment, slot 3 once slot 2 has one;
// choosing a treatment sets its quantity to "0".
class MarcoTratamientosCaptura : public QGroupBox {
    Q_OBJECT
public:
    enum class Lista {
        Todos,   // every treatment of the list
        Activos, // the active ones; a typed text that is no entry may become one
    };
    // How the window has its slots.
    struct Forma {
        bool cuentaConSlot = true; // an account list opens with its slot (else always open)
        bool primeroAbierto = true; // slot 1 open at start (else it waits for AbrirSlot(1))
        bool filaPrincipal = false; // a first row for the window's own treatment (PonerFilaPrincipal)
    };

    MarcoTratamientosCaptura(const QString& titulo, const QString& etiquetaTratamiento, Lista lista, Forma forma,
                             QWidget* parent = nullptr);
    MarcoTratamientosCaptura(const QString& titulo, const QString& etiquetaTratamiento, Lista lista, QWidget* parent = nullptr)
        : MarcoTratamientosCaptura(titulo, etiquetaTratamiento, lista, Forma{}, parent)
    {
    }

    // Fills the treatment and account lists (once, at load).
    void Cargar();
    // Opens slot `i` (1 to 3).
    void AbrirSlot(int i);
    // The window's own treatment, quantity and account as the frame's first
    // row, above the slots (Forma::filaPrincipal).
    void PonerFilaPrincipal(QWidget* tratamiento, QWidget* cantidad, QWidget* cuenta);
    // The slots as the user left them: a typed text that is no entry selects nothing.
    SlotsTratamiento Tratamientos() const;
    // The item data of the selected entry whose text is the combo's text; 0 otherwise.
    static qint64 Seleccion(const QComboBox* c);

    QComboBox* cboTrata(int i) const { return m_cboTrata[size_t(i - 1)]; }
    QLineEdit* txtValor(int i) const { return m_txtValor[size_t(i - 1)]; }
    QComboBox* cboCuenta(int i) const { return m_cboCuenta[size_t(i - 1)]; }

private:
    void cboTrata_Click(int i);
    void cboTrata_LostFocus(int i);

    Lista m_lista;
    Forma m_forma;
    std::array<QComboBox*, 3> m_cboTrata{};
    std::array<QLineEdit*, 3> m_txtValor{};
    std::array<QComboBox*, 3> m_cboCuenta{};
};
