#pragma once

#include <QWidget>

#include <memory>

class DataGrid;
namespace adodb {
class Recordset;
}

// "Eventos": the farm's own events (date and name) the animated chart
// marks, typed, corrected and deleted in a grid written by their owner.
class frmEventos : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNombre = QStringLiteral("frmEventos");

    explicit frmEventos(QWidget* parent = nullptr);

    void AlistarRejilla();

    DataGrid* grdEventos = nullptr;

private:
    std::shared_ptr<adodb::Recordset> m_rs;
};
