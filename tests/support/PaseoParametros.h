#pragma once

#include "support/Paseo.h"

#include "settings/frmParametros.h"

#include <QString>

// The parameters window opened by its ribbon command (1448), once it is the
// active window; nullptr when it did not come up.
inline frmParametros* abrirParametros(paseo::Paseo& p)
{
    frmParametros* f = nullptr;
    p.alAparecer(QStringLiteral("Parámetros generales"), [&f](QWidget* w) { f = qobject_cast<frmParametros*>(w); });
    p.pulsar(1448);
    if (!p.esperarRespuestas() || !f)
        return nullptr;
    return paseo::Paseo::esperar([f] { return f->isVisible() && f->isActiveWindow(); }) ? f : nullptr;
}
