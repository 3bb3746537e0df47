#pragma once

#include "capture/ConexionBascula.h"
#include "capture/ConexionLector.h"
#include "entry/frmDatosGeneral.h"

#include <memory>

class frmAnimalLista;

// "Registrar eventos generales del Animal": the multi-event window with the
// animal read from its ear tag instead of picked from a list, and the weight
// from the scale. Reading the next tag saves the pending animal first; a
// refused save keeps it and drops the tag. A child window of the main window
// (command 1415), one reader window at a time.
class frmMicrochipGeneral : public frmDatosGeneral {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmMicrochipGeneral";

    explicit frmMicrochipGeneral(QWidget* parent = nullptr);
    ~frmMicrochipGeneral() override;

    ConexionLector& lector() { return m_lector; }
    ConexionBascula& bascula() { return m_bascula; }

    // A complete code: the pending animal saved first, then the look-up.
    void EjecutarOperacion(const QString& codigo);
    void LeerChip(const QString& codigo);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    ConexionLector::Espera tmrConexion_Timer();
    void cerrarVentana();

    ConexionLector m_lector;
    ConexionBascula m_bascula;
    // Loaded on its first showing; kept after a cancel or a failed save,
    // with its list and choice, and let go after an assignment.
    std::unique_ptr<frmAnimalLista> m_animalLista;
};
