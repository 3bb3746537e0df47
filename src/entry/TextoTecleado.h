#pragma once

#include <QString>

// A text typed into a list cell of an entry grid instead of picked from its
// list (a pick raises ComboSelect and is never a typed text). Each column
// follows the rule its window gives it:
//   - SoloDeLista: only a pick counts; the typed text is refused with
//     kDebeSeleccionar, whether or not it reads like an entry;
//   - NuevaEntrada: the typed text is a new entry of the list; the
//     question kPreguntaCrear is always asked and the list is not searched
//     first (a Yes may add an entry of a text the list already holds).
// The windows say which of their columns take which rule; this is where
// the words and the question are one.
namespace TextoTecleado {

enum class Regla { SoloDeLista, NuevaEntrada };

inline const QString kDebeSeleccionar = QStringLiteral("Debe seleccionar un registro de la lista desplegable.");
inline const QString kPreguntaCrear = QStringLiteral("El registro no existe. Desea crearlo?.");

// The refusal of SoloDeLista: an information box.
void Rechazar(const QString& mensaje = kDebeSeleccionar);
// The question of NuevaEntrada (Yes and No, no icon): true on Yes.
bool PreguntarCrear();

}  // namespace TextoTecleado
