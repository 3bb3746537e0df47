#pragma once

#include "listings/custom/ListadoPersonalizado.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;

namespace basListados {

// "Asistente de listados personalizados": five steps (a saved listing, the
// columns, up to three grouping levels, the order, a name to save under)
// over EleccionPersonalizado; "Terminar" builds Personalizado and prints
// listing 35. One instance: after a listing is printed the window is hidden
// and keeps its step and lists for the next opening; "Cancelar" unloads it.
class frmListados : public QDialog {
    Q_OBJECT
public:
    explicit frmListados(QWidget* parent = nullptr);
    ~frmListados() override;

    // The loaded wizard, or null.
    static frmListados* Instancia();
    // Loads the wizard when needed and shows it modally; `habilitarSiguiente`
    // (the workbook export) enables "Siguiente >" first.
    static void Mostrar(QWidget* parent, bool habilitarSiguiente = false);
    // Unloads the wizard.
    static void Descargar();

    // Command 1413 (ExportarListadoExcel): the period dialog with its Excel
    // box ticked and hidden, the destination workbook made from the
    // template, then the wizard; the listing goes to that workbook.
    static void ExportarListadoExcel(QWidget* principal);
    // The page writer of listing 35.
    static void Instalar();

    // LLenarAnteriores: appends the saved listings, or the one entry
    // "(No hay listados personalizados)".
    void LLenarAnteriores();

    const basListados::EleccionPersonalizado& eleccion() const { return m_e; }
    int paso() const { return m_e.paso; }

    QStackedWidget* picPaso = nullptr;
    QListWidget* lstAnteriores = nullptr;
    QListWidget* lstColumnas = nullptr;
    QListWidget* lstAgrupables = nullptr;
    QListWidget* lstGrupos = nullptr;
    QPushButton* cmdAgrega = nullptr;
    QPushButton* cmdQuita = nullptr;
    QListWidget* lstOrden = nullptr;
    QPushButton* cmdUP = nullptr;
    QPushButton* cmdDown = nullptr;
    QPushButton* cmdResumen = nullptr;
    QCheckBox* chkGuardar = nullptr;
    QLineEdit* txtNombre = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdTerminar = nullptr;

    void cmdNext_Click();
    void cmdPrev_Click();
    void cmdAgrega_Click();
    void cmdQuita_Click();
    void cmdUP_Click();
    void cmdDown_Click();
    void cmdResumen_Click();
    void cmdTerminar_Click();
    void cmdCancel_Click();

    void reject() override;  // Esc: Cancelar

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* construirAnteriores();
    QWidget* construirColumnas();
    QWidget* construirGrupos();
    QWidget* construirOrden();
    QWidget* construirGuardar();
    void construirBotones();
    void conectar();
    void Form_Load();
    void mostrarPaso();
    void pintarListas();
    void menuAnteriores(const QPoint& global);
    QStringList elegidos(QListWidget* lista) const;

    basListados::EleccionPersonalizado m_e;
    bool m_pintando = false;
    bool m_construyendo = false;
};

}  // namespace basListados
