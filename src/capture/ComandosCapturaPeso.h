#pragma once

// The main window's commands of the chute windows that weigh, score and wean.
namespace ComandosCapturaPeso {

// Registers the three windows with the window manager (once, at start-up).
void RegistrarVentanas();

// 1426: "Registrar Pesajes".
void AbrirMicrochipPesajes();
// 1427: "Registrar Condición Corporal".
void AbrirMicrochipCondicionCorporal();
// 1425: "Registrar Destetes".
void AbrirMicrochipDestetes();

} // namespace ComandosCapturaPeso
