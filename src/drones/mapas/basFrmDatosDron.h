#pragma once

#include <QString>

class frmDatos;

// "Eliminar datos" of the map windows: the entry window on one drone
// history tab, where saved rows are deleted (their tombstones first).
namespace basFrmDatosDron {

// The entry window with this one tab, shown, 1000 pixels wide and centred.
frmDatos* IniciarCargaGrid(const QString& clave, const QString& caption);

frmDatos* AbrirDatosDronAforo();
frmDatos* AbrirDatosDronMinerales();
frmDatos* AbrirDatosDronCarbono();

}  // namespace basFrmDatosDron
