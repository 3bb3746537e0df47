#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class CorridaSincronizacion;
class ServicioSincronizacion;

// "Sincronizacion Web": the synchronised tables in their order with what
// each run sent and received, the farm's web credentials, the log, and the
// progress. Thin over CorridaSincronizacion. It cannot be closed while a run
// is under way; the run repaints it but takes no input.
class frmSincronizacionWeb : public QDialog {
    Q_OBJECT
public:
    explicit frmSincronizacionWeb(QWidget* parent = nullptr);
    ~frmSincronizacionWeb() override;

    // Full download of a farm file just made from the template.
    bool m_DescargaTotal = false;

    // Prepares the credential boxes for the mode: typed in a full download,
    // the farm's own (shown, not editable) otherwise.
    void CargarUsuario();
    void cmdEjecutar_Click();

    QTreeWidget* lvwSincronizacion() const { return m_lista; }
    QLineEdit* txtUsuario() const { return m_usuario; }
    QLineEdit* txtPassword() const { return m_password; }
    QPushButton* cmdEjecutar() const { return m_ejecutar; }
    QPlainTextEdit* txtLogErrores() const { return m_log; }
    QProgressBar* ProgressBar1() const { return m_progreso; }
    bool enCurso() const { return m_enCurso; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void CargarTablas();
    void mostrarFila(int fila);
    void repintar();

    QTreeWidget* m_lista = nullptr;
    QLineEdit* m_usuario = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_ejecutar = nullptr;
    QPlainTextEdit* m_log = nullptr;
    QProgressBar* m_progreso = nullptr;
    bool m_enCurso = false;
    std::unique_ptr<ServicioSincronizacion> m_servicio;
    std::unique_ptr<CorridaSincronizacion> m_corrida;
};
