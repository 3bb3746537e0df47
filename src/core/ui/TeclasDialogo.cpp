/*
 * Takes Enter and Esc away from QDialog's own handling; a false return leaves the key to the
 * caller.
 */
#include "core/ui/TeclasDialogo.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace TeclasDialogo {

bool BotonesSencillos(QDialog& dialogo, QKeyEvent* e)
{
    return SinPredeterminado(dialogo, e) || SinCancelar(e);
}

bool SinPredeterminado(QDialog& dialogo, QKeyEvent* e)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
        return false;
    if (auto* boton = qobject_cast<QPushButton*>(dialogo.focusWidget()))
        boton->click();
    // Accepted even when no button has the focus, so Enter then does nothing.
    e->accept();
    return true;
}

bool SinCancelar(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Escape)
        return false;
    e->accept();
    return true;
}

}  // namespace TeclasDialogo
