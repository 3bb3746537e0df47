#include "capture/PropietariosCaptura.h"

#include "entry/PropietariosEntrada.h"
#include "records/CPesaje.h"
#include "records/FilasEvento.h"

namespace PropietariosCaptura {

std::shared_ptr<PropietarioFilas> De(const QString& tabla)
{
    std::shared_ptr<PropietarioFilas> dueno = tabla.compare(QStringLiteral("Pesajes"), Qt::CaseInsensitive) == 0
                                                  ? std::make_shared<CPesaje::Filas>(CPesaje::Filas::Tope::SinTope)
                                                  : PropietariosEntrada::DeTabla(tabla);
    if (auto* evento = dynamic_cast<FilasEvento*>(dueno.get()))
        evento->Elegir(FilasEvento::Fecha::DeLaVentana);
    return dueno;
}

}  // namespace PropietariosCaptura
