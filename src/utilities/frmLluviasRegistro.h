#pragma once

#include <QWidget>

#include <memory>

class CajaFecha;
class DataGrid;
class QRadioButton;
namespace adodb {
class Recordset;
}

// "Lluvias": the daily rainfall typed in a grid ("Adicionar", the grid
// starts empty) or looked up by period, newest first, to be corrected or
// deleted ("Consultar"). The rows are written by the table's owner.
class frmLluviasRegistro : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNombre = QStringLiteral("frmLluviasRegistro");

    explicit frmLluviasRegistro(QWidget* parent = nullptr);

    void AlistarRejilla(bool consultar);

    CajaFecha* dtpInicio = nullptr;
    CajaFecha* dtpFin = nullptr;
    QRadioButton* optAdicionar = nullptr;
    QRadioButton* optConsultar = nullptr;
    DataGrid* grdLluvias = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mostrarPeriodo(bool visible);

    std::shared_ptr<adodb::Recordset> m_rs;
};
