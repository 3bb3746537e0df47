#pragma once

#include "capture/LecturaGrupo.h"
#include "capture/VentanaLoteLector.h"

class QComboBox;
class QRadioButton;

// "Registrar Movimiento En Grupos": each read puts the animal into the
// chosen group or takes it out.
class frmMicrochipGrupos : public VentanaLoteLector {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmMicrochipGrupos";

    explicit frmMicrochipGrupos(QWidget* parent = nullptr);

    QComboBox* cboGrupo() const { return m_cboGrupo; }
    QRadioButton* optIngresoGrupo() const { return m_optIngreso; }
    QRadioButton* optSalidaGrupo() const { return m_optSalida; }
    void ProcesarMicrochip(const QString& codigo);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QComboBox* m_cboGrupo = nullptr;
    QRadioButton* m_optIngreso = nullptr;
    QRadioButton* m_optSalida = nullptr;
    LecturaGrupo m_lectura;
};
