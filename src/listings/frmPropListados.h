#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace basListados {

// "Propiedades del listado ...": a saved custom listing's name, creation
// date, fields, grouping and ordering fields; Aceptar renames it (with its
// grouping rows) when the name changed. A refused name keeps the window
// open with the current name back in the box.
class frmPropListados : public QDialog {
    Q_OBJECT
public:
    explicit frmPropListados(const QString& listado, QWidget* parent = nullptr);

    // What a rename then does to the wizard's list of saved listings (the
    // wizard installs it: empty it and fill it again).
    static void setAlRenombrar(std::function<void()> f);

    QTabWidget* tabOpciones = nullptr;
    QLineEdit* txtNombre = nullptr;
    QLabel* lblFecha = nullptr;
    QListWidget* lstCampos = nullptr;
    QListWidget* lstGrupos = nullptr;
    QListWidget* lstOrden = nullptr;
    bool renombrado() const { return m_renombrado; }

    void cmdAceptar_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QString m_actual;
    bool m_renombrado = false;
};

}  // namespace basListados
