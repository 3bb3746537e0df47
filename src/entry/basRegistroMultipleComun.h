#pragma once

// What the multi-event window's source files share.

#include "entry/basRegistroMultiple.h"
#include "entry/ReglasEntradaUtil.h"

#include <QString>

namespace registromultiple::comun {

inline const QString kFinLinea = QStringLiteral("\r\n");

// A day as the event tables store it: the first ten characters of Fecha.
inline const QString kDia = QStringLiteral("substr(Fecha, 1, 10)");

}  // namespace registromultiple::comun

