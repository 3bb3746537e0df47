#pragma once

#include <QString>

namespace personalizado {

// An entry of the wizards' lists and drop-downs: the item data (a row's
// number) and its text.
struct ElementoLista {
    qint32 id = 0;
    QString texto;
    bool operator==(const ElementoLista&) const = default;
};

}  // namespace personalizado
