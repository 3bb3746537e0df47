#pragma once

#include <QDialog>

#include <memory>

namespace db {
class Connection;
}
class QKeyEvent;
class QListWidget;
class QPushButton;

namespace personalizado {

// "Reportes personalizados": the open farm's saved reports, each with a
// check box, sorted by name; "Aceptar" copies the ticked ones into the
// farm file the dialog was opened on.
class frmPersonalizados : public QDialog {
    Q_OBJECT
public:
    // `otraFinca`: the other farm, held open until the dialog goes.
    frmPersonalizados(std::shared_ptr<db::Connection> otraFinca, QWidget* parent = nullptr);

    QListWidget* lstReportes = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

protected:
    // No cancel button: Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void aceptar();
    std::shared_ptr<db::Connection> m_otraFinca;
};

// The ribbon's "Exportar Reportes": the other farm file asked first (a
// cancel ends it), the open farm refused before anything opens, then the
// list of reports.
void mnuExportarReporte_Click(QWidget* principal);

// The list of reports over the other farm file, once it opens as a farm;
// otherwise its message and nothing more.
void ExportarReportePersonalizado(const QString& otraFinca, QWidget* principal);

}  // namespace personalizado
