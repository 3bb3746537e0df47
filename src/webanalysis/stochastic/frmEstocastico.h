#pragma once

class QWidget;
class frmMultifinca;

// Command 516, "Proyecciones": the projection period, the run against the
// stochastic service with the progress window on screen, and a new
// "Damur Estocástico" window for each run, signed in as the farm. The
// sign-in address is kept in no history.
namespace ComandosEstocastico {

void GenerarIndicadoresEstocasticoService(QWidget* principal);

// The report window the last run opened (null when none).
frmMultifinca* UltimaVentana();

}  // namespace ComandosEstocastico
