#pragma once

#include <QWidget>

class DataGrid;
class QComboBox;
class QPushButton;

// "Información de Grupos": every group membership of one animal, open or
// closed, oldest entry first. Read-only.
class frmGridGrupos : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNombreVentana = QStringLiteral("frmGridGrupos");

    explicit frmGridGrupos(QWidget* parent = nullptr);

    void CargaListaAnimales();
    void AlistaRejillaGrupos(qint64 idAnimal);
    // The window on the animal whose list text is `texto` (the animal
    // window's identification); nothing chosen when no entry has it.
    static frmGridGrupos* Mostrar(const QString& texto);

    QComboBox* cboAnimal() const { return m_cboAnimal; }
    DataGrid& grdGrupos() const { return *m_grid; }

private:
    QComboBox* m_cboAnimal = nullptr;
    DataGrid* m_grid = nullptr;
    QPushButton* m_cmdCerrar = nullptr;
};
