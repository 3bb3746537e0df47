#pragma once

#include "listings/AsistenteReportes.h"

class QWidget;

// The criteria wizard's report mode: each chapter of a kind it finishes is
// one run of the report engine, with the progress window of a ribbon
// report. The shell installs it at start-up.
class MotorReportes : public AsistenteReportes::IMotorReportes {
public:
    // Kind 1 by time, 2 by productivity, 3 by calving number; chapter 1
    // population, 2 reproduction, 3 production.
    bool GenerarReporte(int tipo, int capitulo, bool continuar) override;

    // The program's one engine, handed to the wizard.
    static void Instalar();
};
