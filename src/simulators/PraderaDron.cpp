#include "simulators/PraderaDron.h"

namespace PraderaDron {

double& AforoPendiente()
{
    static double v = 0;
    return v;
}

double& KgCO2Mt2Pendiente()
{
    static double v = 0;
    return v;
}

}  // namespace PraderaDron
