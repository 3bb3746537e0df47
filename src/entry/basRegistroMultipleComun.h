#pragma once

// What the multi-event window's source files share.

#include "entry/basRegistroMultiple.h"
#include "entry/ReglasEntradaUtil.h"

#include "core/AtraparErrores.h"

#include <QString>

#include <utility>

namespace registromultiple::comun {

inline const QString kFinLinea = QStringLiteral("\r\n");

// A day as the event tables store it: the first ten characters of Fecha.
inline const QString kDia = QStringLiteral("substr(Fecha, 1, 10)");

// A statement of a frame's check that comes after one of its questions, under
// the check's own trap at its step: a retry runs this statement again, never
// the question before it. False when it did not run: the check then ends
// refused, as one whose trap was left (the frame is not written unchecked).
template <class Sentencia>
bool SentenciaDelChequeo(const QString& chequeo, int paso, Sentencia&& s)
{
    return AtraparErrores(chequeo, QStringLiteral("frmDatosGeneral"), std::forward<Sentencia>(s), Trampa(paso)).fin
           == FinPaso::Hecho;
}

}  // namespace registromultiple::comun

