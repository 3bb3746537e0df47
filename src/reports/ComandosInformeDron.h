#pragma once

class QWidget;

namespace ComandosInformeDron {

// 506, the drone analyses by time: the period dialog, the paddock dialog,
// the report and its page in a new report window. Cancel or the close box
// of either dialog ends it with no page and no window.
void mnuFincaGraficoDron_Click(QWidget* principal);

}  // namespace ComandosInformeDron
