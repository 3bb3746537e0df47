#pragma once

#include <QWidget>

#include <memory>

class DataGrid;
class QPushButton;
namespace adodb {
class Recordset;
}

// "Captura Manual de ITH": every stored reading, oldest first, in a grid
// where the farmer types new ones and corrects or deletes stored ones. A
// new row begun in the temperature or humidity, or with the space bar in
// the date, starts at the current moment; the rows are written by the
// table's owner (one per device and moment, the index on save, the
// tombstone before a delete).
class frmITH : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNombre = QStringLiteral("frmITH");
    enum Columna { kId = 0, kFecha, kTemperatura, kHumedad, kIndice, kModificado, kDispositivo };

    explicit frmITH(QWidget* parent = nullptr);

    void AlistarRejilla();
    // The row check; false after its message.
    bool ValidaFila();

    DataGrid* grdRegistroITH = nullptr;
    QPushButton* cmdCerrar = nullptr;

private:
    void Prellenar();

    std::shared_ptr<adodb::Recordset> m_rs;
    int m_teclaFecha = -1;  // the key that began the last edit of the date
};
