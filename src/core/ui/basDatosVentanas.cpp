/*
 * Tidies the text of whichever input has the keyboard focus: the focused widget is resolved to its
 * line edit, the text is optionally normalised as a date, and the whole content ends up selected.
 */
#include "core/ui/basDatosVentanas.h"

#include "core/basDatos.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace basDatos {

namespace {

QLineEdit* cajaDeTexto(QWidget* control)
{
    if (auto* caja = qobject_cast<QLineEdit*>(control))
        return caja;
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->lineEdit();  // null unless editable
    return nullptr;
}

}  // namespace

void NormalizarFechaControlActivo(bool normalizar)
{
    if (QLineEdit* caja = cajaDeTexto(QApplication::focusWidget())) {
        if (normalizar) {
            const QString texto = NormalizarFechaTexto(caja->text());
            // An unchanged text is not set again, because setText clears the undo history.
            if (texto != caja->text())
                caja->setText(texto);
        }
        caja->setSelection(0, int(caja->text().size()));
    }
    QCoreApplication::processEvents();
}

}  // namespace basDatos
