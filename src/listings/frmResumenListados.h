#pragma once

#include <QDialog>

namespace basListados {

// "Resumen de listados": the summary fields of a custom listing (Min, Max,
// Med, Suma). Nothing in it is read yet: the listing's totals come from
// its page.
class frmResumenListados : public QDialog {
    Q_OBJECT
public:
    explicit frmResumenListados(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace basListados
