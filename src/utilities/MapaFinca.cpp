#include "utilities/MapaFinca.h"

#include "core/CDatosFinca.h"
#include "core/DialogService.h"
#include "core/CatalogoAjustes.h"
#include "core/LectorNumero.h"

namespace MapaFinca {

namespace {

Abridor& abridor()
{
    static Abridor a;
    return a;
}

}  // namespace

double Coordenada(const QString& texto, double porDefecto)
{
    // Only an empty text is "not recorded"; blanks alone are a wrong record.
    if (texto.isEmpty())
        return porDefecto;
    // Read as the farm window accepted it: "4,6" and "4.6" alike.
    const LectorNumero::Lectura l = LectorNumero::Leer(texto);
    return l ? l.valor : 0.0;
}

QString Direccion(const QString& host, double latitud, double longitud)
{
    QString base = host.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + QStringLiteral("/maps/@") + QString::number(latitud, 'g', 15) + u',' +
           QString::number(longitud, 'g', 15) + QStringLiteral(",1000m/data=!3m1!1e3");
}

void InstalarAbridor(Abridor a)
{
    abridor() = std::move(a);
}

bool Mostrar()
{
    const QString host = ajustes::Texto(ajustes::programa::DireccionMapa);
    if (host.trimmed().isEmpty()) {
        Dialogos::MsgBox(kFaltaDireccion, Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return false;
    }
    // The farm's data read under the command's own trap, step 1 (no
    // coordinate settled yet): leaving ends the command with no map; going
    // on takes the coordinates as not recorded.
    const CDatosFinca finca(CDatosFinca::conexionFincaAbierta(),
                            {QStringLiteral("MostrarMapa"), QStringLiteral("frmPrincipal"), 1, {}});
    if (finca.LecturaAbandonada())
        return false;
    const QUrl url(Direccion(host, Coordenada(finca.Latitud(), kLatitudPorDefecto),
                             Coordenada(finca.Longitud(), kLongitudPorDefecto)));
    // The browser's outcome is not looked at: nothing opening says nothing.
    return abridor() && abridor()(url);
}

}  // namespace MapaFinca
