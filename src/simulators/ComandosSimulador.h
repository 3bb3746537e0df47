#pragma once

class QWidget;
class WebBrowser;

// The ribbon's simulator commands: each writes its page into the report
// page file and shows it in a new page window, bound to the simulator
// page events. A page that cannot be written shows why and opens no window.
namespace ComandosSimulador {

// 1016, milk production.
void mnuSimProdLeche_Click(QWidget* principal);
// 1117, meat production.
void mnuSimProdCarne_Click(QWidget* principal);
// 943, reproduction.
void MostrarSimuladorReproduccion(QWidget* principal);
// 707, carrying capacity of a milk flock.
void mnuSimCapCarga_Click(QWidget* principal);
// 550 and 554, CO2 captured by pastures and by trees.
void mnuSimCapCO2_Click(QWidget* principal);
void mnuSimCapCO2Arboles_Click(QWidget* principal);
// 551, 552 and 553, the CO2 balance sheets of a milk, a meat and a
// dual-purpose flock.
void mnuSimCO2Leche_Click(QWidget* principal);
void mnuSimCO2Carne_Click(QWidget* principal);
void mnuSimCO2Dobleproposito_Click(QWidget* principal);
// 1118, fattening.
void mnuSimCeba_Click(QWidget* principal);
// 827, population dynamics.
void MostrarSimuladorPoblacion(QWidget* principal);

// The mineral balance pages of the program folder, shown as they ship.
void InformeMineralesLeche(QWidget* principal);
void InformeMineralesCarne(QWidget* principal);
// 1501 to 1504, the ration pages of the program folder.
void InformeLechePastoreo(QWidget* principal);
void InformeCarnePastoreo(QWidget* principal);
void InformeCarneEstabulado(QWidget* principal);
void InformeLecheEstabulado(QWidget* principal);

// The drone chart's "Analizar": its pasture becomes the first feed row of
// the grazing milk page (choice 0) or meat page (choice 1), opened anew and
// recomputed once loaded. Set as the drone charts' receiver at start-up.
void InstalarPraderaDron();
// The carrying-capacity pages of a milk and of a meat flock, as a saved
// analysis reopens them.
void InformeCapacidadCargaLeche(QWidget* principal);
void InformeCapacidadCargaCarne(QWidget* principal);

// The browser of the page window shown last by these commands; null once
// it has closed.
WebBrowser* UltimaPagina();

}  // namespace ComandosSimulador
