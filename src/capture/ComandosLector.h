#pragma once

// The reader windows' commands of the main window.
namespace ComandosLector {

// Registers the reader windows with the window manager (once, at start-up).
void RegistrarVentanas();

// Closes every open reader window, so none holds the reader's port.
void CerrarFormasMicrochip();

// 1416: closes the reader windows and the animal record, then shows
// "Abrir Ficha Animal".
void AbrirMicrochipAnimal();

// 1417: "Registrar Cambio Potrero".
void AbrirMicrochipCambioPotrero();

// 1419: "Registrar Salida".
void AbrirMicrochipSalida();

// 1420: "Registrar Servicio".
void AbrirMicrochipServicios();

// 1428: "Registrar Salud Preventiva".
void AbrirMicrochipPreventiva();

// 1418: "Registrar Movimiento En Grupos".
void AbrirMicrochipGrupos();

// 1429: "Registrar Curativa".
void AbrirMicrochipCurativa();

// 1421: "Chequeo Reproductivo".
void AbrirMicrochipPalpacion();

// 1422: "Registrar Partos".
void AbrirMicrochipPartos();

// 1423: "Registrar Control Lechero".
void AbrirMicrochipControlLechero();

// 1424: "Registrar Secado".
void AbrirMicrochipSecado();

// 1415: "Registrar eventos generales del Animal", the animal read from its tag.
void AbrirMicrochipGeneral();

} // namespace ComandosLector
