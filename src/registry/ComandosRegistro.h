#pragma once

class QWidget;

// The breed registry's commands and what the shell installs at start-up.
namespace ComandosRegistro {

// The check-list for the association (2: the second one), loaded when it
// is not open, brought to the front when it is.
void AbrirEnvioDatos(QWidget* principal, int asociacion);

// The writers of listings 59, 60 and 61, which complete the producer record
// through the farm window.
void Instalar();

}  // namespace ComandosRegistro
