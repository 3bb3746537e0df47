#pragma once

#include <QWidget>

#include <memory>

class DataGrid;
class QPushButton;
namespace adodb {
class Recordset;
}

// "Eventos": the farm's own events (date, name and comments) the animated
// chart marks, typed, corrected and deleted in a grid written by their
// owner.
class frmEventos : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNombre = QStringLiteral("frmEventos");

    explicit frmEventos(QWidget* parent = nullptr);

    void AlistarRejilla();

    DataGrid* grdEventos = nullptr;
    QPushButton* cmdCerrar = nullptr;

private:
    std::shared_ptr<adodb::Recordset> m_rs;
};
