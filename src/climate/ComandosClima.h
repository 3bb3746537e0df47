#pragma once

class QWidget;

// The ribbon's commands of the air readings.
namespace ComandosClima {

// "Lector ITH": the logger download, modal over the main window.
void AbrirLectorITH(QWidget* principal);

}  // namespace ComandosClima
