#pragma once

#include "utilities/Recordatorios.h"

#include <QWidget>

#include <memory>

class DataGrid;
class QLineEdit;
class QPushButton;
struct CancelArgs;
namespace adodb {
class Recordset;
}

// "Mensajes a e-mail": the addressing data in boxes at the top, saved by
// Guardar, and below a grid of dated reminders that writes each row as it is
// left. The same window in its text-message form is "Mensajes de Texto a
// Celular".
class frmMensajesEmail : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNombre = QStringLiteral("frmMensajesEmail");
    static inline const QString kNombreTexto = QStringLiteral("frmMensajesTexto");

    explicit frmMensajesEmail(Recordatorios::Tipo tipo = Recordatorios::Tipo::Email, QWidget* parent = nullptr);

    void cmdGuardar_Click();

    DataGrid* grdDatos = nullptr;
    QPushButton* cmdGuardar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    // The addressing boxes, in the order of their rows.
    QList<QLineEdit*> cajas;

private:
    void AlistarGrilla();
    void CargarTextos();
    void antesDeFila(CancelArgs& a);

    Recordatorios::Tipo m_tipo;
    QString m_modulo;
    std::shared_ptr<adodb::Recordset> m_rs;
};
