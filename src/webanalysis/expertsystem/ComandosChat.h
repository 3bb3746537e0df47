#pragma once

class QWidget;

// Command 531, "Chat VSK": the one chat object of the program, wired to the
// analysis-interval dialog (its filter box is not offered: the run uses the
// report criteria as they stand), the progress window and the desktop's
// browser.
namespace ComandosChat {

void MostrarChat(QWidget* principal);

}  // namespace ComandosChat
