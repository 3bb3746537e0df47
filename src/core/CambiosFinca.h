#pragma once

#include <QtGlobal>

namespace FarmHandles {

// Rows written through the farm's two handles since they opened: a window
// that shows the farm is made again when this moved since it last read it.
// 0 with no farm open; -2 when it cannot be read (read again).
qint64 cambios();

}  // namespace FarmHandles
