#pragma once

#include "core/DialogService.h"

#include <QString>

// A check's refusal: the message the window shows, in its box style. The
// rules hand it back; the caller shows it (the entry grid) or logs it (an
// import), and writes nothing of the unit.
struct Rechazo {
    QString mensaje;
    int estilo = Dialogos::vbOKOnly | Dialogos::vbInformation;
};
