#pragma once

#include <QString>

// Rows per printed listing page (the setting FilasPorListado).
namespace basListados::inline camino {

inline constexpr int kFilasPorDefecto = 54;
inline const QString kMensajeFilas =
    QStringLiteral("El número de filas debe ser un número entero entre 1 y 32767.");

// The stored value, 54 when missing or no whole number from 1 to 32767.
int FilasPorListado();
// The stored text as it stands ("" when there is no row).
QString TextoFilasPorListado();

// Stores a typed number of rows; a text that is no whole number from 1 to
// 32767 is refused with kMensajeFilas and stores nothing.
enum class GuardadoFilas { Guardado, Rechazado, Fallido };
// A failed store goes to the handler under `procedimiento` of the options
// dialog.
GuardadoFilas GuardarFilasPorListado(const QString& texto, const QString& procedimiento);

}  // namespace basListados::camino
