#pragma once

// Counts the progress windows shown while it lives: an import runs under
// the hourglass alone.

#include "core/ui/frmBarra.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

namespace fincaprueba {

class VigiaBarra : public QObject {
public:
    VigiaBarra() { qApp->installEventFilter(this); }
    ~VigiaBarra() override { qApp->removeEventFilter(this); }
    int vistas = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && qobject_cast<frmBarra*>(o))
            ++vistas;
        return false;
    }
};

}  // namespace fincaprueba
