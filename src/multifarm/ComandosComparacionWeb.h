#pragma once

class QWidget;

// The comparison commands over the group's last results: the pages by time
// (1434 population, 1436 milk, 1438 meat; the reproduction one has no
// number) and the trees (1435 reproduction, 1437 milk, 1439 meat). Each
// asks whether the farm takes part, then medians or sums, then writes its
// page and shows it in a new report window.
namespace ComandosComparacionWeb {

void GenerarWebPoblacionPorTiempo(QWidget* principal);
void GenerarWebProduccionLechePorTiempo(QWidget* principal);
void GenerarWebProduccionCarnePorTiempo(QWidget* principal);
void GenerarWebReproduccionPorTiempo(QWidget* principal);
void mnuWebArbolRep_Click(QWidget* principal);
void mnuWebArbolLeche_Click(QWidget* principal);
void mnuWebArbolCarne_Click(QWidget* principal);

}  // namespace ComandosComparacionWeb
