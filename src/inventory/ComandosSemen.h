#pragma once

class QWidget;

// The ribbon's "Registrar Semen" commands: each shows the program's one
// counts, entries or exits window, made at its first use and brought to the
// front afterwards with the date, rows and order it had.
namespace ComandosSemen {

void mnuDaSemenInventario_Click(QWidget* principal);
void AbrirEntradasSemen(QWidget* principal);
void mnuDaSemenSalidas_Click(QWidget* principal);

}  // namespace ComandosSemen
