/*
 * Sets up the over-time report wizard and opens it from the ribbon; the base window does the rest,
 * told its kind by Clase::PorTiempo.
 */
#include "userlistings/frmPersonalizadoAsistente.h"

#include "core/AtraparErrores.h"
#include "core/ui/WindowManager.h"

using namespace Qt::StringLiterals;

namespace personalizado {

frmPersonalizadoAsistente::frmPersonalizadoAsistente(QWidget* parent) : AsistenteReporteVentana(Clase::PorTiempo, parent)
{
    setObjectName(QString::fromLatin1(kNombreVentana));
    setWindowTitle(u"Asistente de reportes personalizados"_s);
}

void mnuLiPersonalizado_Click(QWidget*)
{
    AtraparErrores(u"mnuLiPersonalizado_Click"_s, u"frmPrincipal"_s, [] {
        auto& wm = WindowManager::instancia();
        const QString n = QString::fromLatin1(frmPersonalizadoAsistente::kNombreVentana);
        // Static, so the factory is registered once per run; it is set after registrar returns, so
        // a throw there leaves the next click to try again.
        static bool registrada = false;
        if (!registrada) {
            wm.registrar(n, [] { return new frmPersonalizadoAsistente; });
            registrada = true;
        }
        if (QWidget* w = wm.mostrar(n))
            w->raise();
    });
}

}  // namespace personalizado
