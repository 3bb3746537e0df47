#pragma once

#include "core/ui/IHTMLDocument.h"

#include <functional>

class QWidget;

// The page the main window follows (its page events, charts and simulator
// recalculation act on it). Page windows hand their document in whenever
// they become active; the main window installs the receiver that binds its
// events to the document. The last document stays followed after its window
// has closed, until another one is handed in.
namespace PaginaSeguida {

using Receptor = std::function<void(const HTMLDocumentPtr&)>;

void setReceptor(Receptor receptor);
void asignar(const HTMLDocumentPtr& documento);
HTMLDocumentPtr actual();

// Hands `documento()` in each time `ventana` (or the MDI frame around it)
// becomes the active window, its first display included.
void alActivar(QWidget* ventana, std::function<HTMLDocumentPtr()> documento);

}  // namespace PaginaSeguida
