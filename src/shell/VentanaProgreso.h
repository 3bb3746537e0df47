#pragma once

#include "core/Progreso.h"

#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

// The progress dialog of a long task on a farm file (opening checks,
// conversion, keying, copies, restore, compacting): the task reports
// through progreso(), the dialog shows the step and the percentage and
// passes the user's cancel back. It appears only when the task lasts.
class VentanaProgreso {
public:
    explicit VentanaProgreso(const QString& titulo, QWidget* padre = nullptr);
    ~VentanaProgreso();
    VentanaProgreso(const VentanaProgreso&) = delete;
    VentanaProgreso& operator=(const VentanaProgreso&) = delete;

    Progreso progreso();

private:
    QString m_titulo;
    QWidget* m_padre;
    std::unique_ptr<QProgressDialog> m_dialogo;
};
