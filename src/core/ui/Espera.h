#pragma once

#include <QtGlobal>

// Long runs: the hourglass while they work, and yields to the event loop so
// that the windows repaint and a progress window moves.

// Shows the busy cursor for its lifetime; nested ones stack.
class CursorEspera {
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

// Processes the pending events once (paints, timers, the progress window).
// Typing and clicks wait, so a long run is not re-entered from the keyboard.
void DoEvents();
