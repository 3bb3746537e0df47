#pragma once

#include <QDate>

class frmMapaDron;

// What the foliar mineral map hands to the mineral pages and stores in
// the drone history, read from the window that asked last.
namespace basAnalisisMineral {

// The window whose values the next hand-over or save reads; a closed
// window counts as none.
void AsignarFormularioOrigen(frmMapaDron* ventana);
frmMapaDron* FormularioOrigen();

// Opens the milk (0) or meat (1) mineral page and hands it the pasture:
// without a window, "Pradera" with zeros; before the window has painted
// vegetation, the message and nothing handed over.
void MostrarAnalisis(int indice);

// Stores the window's protein, fibres and ten means for the paddock and
// date, and says how it went.
void GuardarHistoricoDron(const QDate& fecha, qint32 idPotrero);

}  // namespace basAnalisisMineral
