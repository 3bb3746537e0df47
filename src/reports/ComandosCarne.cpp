#include "reports/ComandosCarne.h"

#include "reports/ComandosInformes.h"

using namespace Qt::StringLiterals;

namespace ComandosCarne {

void mnuProduccionPorTiempoCarne_Click(QWidget* principal)
{
    ComandosInformes::InformePorTiempo(principal, Informe::CarnePorTiempo, u"mnuProduccionPorTiempoCarne_Click"_s);
}

void mnuProduccionPorPartoCarne_Click(QWidget* principal)
{
    // Without the filter Filtro keeps the dialog's calving number.
    ComandosInformes::InformePorParto(principal, Informe::CarnePorParto, false, u"mnuProduccionPorPartoCarne_Click"_s);
}

}  // namespace ComandosCarne
