#pragma once

#include "listings/custom/AsistenteReportes.h"
#include "reports/CatalogoInformes.h"

#include <functional>

class QWidget;

// The report engine with a screen: one run of a named report family
// (CatalogoInformes) with its progress window and busy pointer, and its page
// in a new report window. The ribbon's report commands run through it after
// their dialogs, and so does the criteria wizard's report mode, each chapter
// of a kind it finishes one run; the shell installs it at start-up.
class MotorReportes : public basListados::AsistenteReportes::IMotorReportes {
public:
    // The run; false after a failure (reported), when no window may open.
    // With `trasLaBarra` the progress window is up at once and the run asks
    // it before computing (a dialog of the report's own, given the window to
    // stand over, as the bar stays on top); false ends the run with no page.
    using TrasLaBarra = std::function<bool(QWidget* encima)>;
    static bool Correr(QWidget* principal, Informe informe, const TrasLaBarra& trasLaBarra = {});
    // The run and, when it wrote its page, the page in a new report window.
    static void CorrerYMostrar(QWidget* principal, Informe informe, const TrasLaBarra& trasLaBarra = {});

    // Kind 1 by time, 2 by productivity, 3 by calving number; chapter 1
    // population, 2 reproduction, 3 production.
    bool GenerarReporte(int tipo, int capitulo, bool continuar) override;

    // The program's one engine, handed to the wizard.
    static void Instalar();
};
