#pragma once

class QDialog;
class QKeyEvent;

// The keys of a dialog whose buttons are all plain ones, no default and no
// cancel button among them: Enter presses only a button that has the focus
// and Esc does nothing (Qt would press the first button and close the
// dialog). Called from the dialog's keyPressEvent; true when the key was
// taken there.
namespace TeclasDialogo {

bool BotonesSencillos(QDialog& dialogo, QKeyEvent* e);

// Enter alone: a dialog without a default button whose Esc is left as Qt
// has it.
bool SinPredeterminado(QDialog& dialogo, QKeyEvent* e);

// Esc alone does nothing: a dialog with a default button but no cancel one.
bool SinCancelar(QKeyEvent* e);

}  // namespace TeclasDialogo
