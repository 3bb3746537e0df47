/*
 * Sets up the by-category report wizard and opens it from the ribbon, differing from a plain base
 * window only in Clase::PorCategoria, its name and its title.
 */
#include "userlistings/frmPersonalizadoAsistenteCategoria.h"

#include "core/AtraparErrores.h"
#include "core/ui/WindowManager.h"

using namespace Qt::StringLiterals;

namespace personalizado {

frmPersonalizadoAsistenteCategoria::frmPersonalizadoAsistenteCategoria(QWidget* parent) : AsistenteReporteVentana(Clase::PorCategoria, parent)
{
    setObjectName(QString::fromLatin1(kNombreVentana));
    setWindowTitle(u"Asistente de reportes personalizados por categoría"_s);
}

void mnuLiPersonalizadoCategoria_Click(QWidget*)
{
    AtraparErrores(u"mnuLiPersonalizadoCategoria_Click"_s, u"frmPrincipal"_s, [] {
        auto& wm = WindowManager::instancia();
        // The same constant is the window's object name and its key in the manager, so registrar
        // and mostrar must both use it.
        const QString n = QString::fromLatin1(frmPersonalizadoAsistenteCategoria::kNombreVentana);
        static bool registrada = false;
        if (!registrada) {
            wm.registrar(n, [] { return new frmPersonalizadoAsistenteCategoria; });
            registrada = true;
        }
        // A null from mostrar is passed over without a message.
        if (QWidget* w = wm.mostrar(n))
            w->raise();
    });
}

}  // namespace personalizado
