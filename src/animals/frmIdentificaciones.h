#pragma once

#include "animals/AdministradorIdentificaciones.h"

#include <QDialog>

#include <memory>

class DataGrid;
class QKeyEvent;
struct CancelArgs;
struct ColUpdateArgs;
namespace adodb {
class Recordset;
}

// "Administrador de Identificaciones": every row of Identificacion in one
// editable grid. An edit of the farm's main identification column renames
// the animal, in the same transaction as the row, and is refused when another
// animal already bears the name. A header click orders by that column.
class frmIdentificaciones : public QDialog {
    Q_OBJECT
public:
    explicit frmIdentificaciones(QWidget* parent = nullptr);

    DataGrid* grdIdentificaciones() const { return m_grid; }
    const AdministradorIdentificaciones& administrador() const { return m_admin; }

    void AlistarRejilla();
    void HeadClick(int col);

protected:
    // "&Cerrar" is neither the default nor a cancel button: Enter in the
    // grid stays there, Esc does nothing; Enter on the button closes.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cargar();
    void reabrir(const QString& sql);
    void enlazar();
    void antesDeColumna(ColUpdateArgs& a);
    void antesDeFila(CancelArgs& a);

    AdministradorIdentificaciones m_admin;
    DataGrid* m_grid = nullptr;
    std::shared_ptr<adodb::Recordset> m_rs;
    QString m_nombrePendiente;
    qint64 m_animalPendiente = 0;
};
