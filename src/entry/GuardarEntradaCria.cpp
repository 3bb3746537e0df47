/*
 * Passes a newborn to CAnimal::CrearCria and reports a missing breed, and turns certain birth
 * outcomes into a CCurativa row for the dam; both write through the caller's connection and open
 * no transaction here.
 */
#include "entry/GuardarEntradaCria.h"

#include "records/CAnimal.h"
#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "records/CCurativa.h"

#include <optional>

namespace GuardarEntradaCria {

long CrearFichaAnimal(db::Connection& c, const QString& nombre, int sexo, const QDate& nacimiento, long& madre,
                      long& padre, int motivoIngreso, std::optional<long> padreAceptado,
                      const std::function<void(const QString&)>& aviso, const CAnimal::ReglaCria& regla,
                      const CAnimal::PasoCria& pasos)
{
    const CAnimal::Cria cria =
        CAnimal::CrearCria(c, nombre, sexo, nacimiento, madre, padre, motivoIngreso, padreAceptado, regla, pasos);
    // The animal has already been created by now, so an empty breed only raises a message and the
    // new id is still returned.
    if (cria.raza.isEmpty()) {
        if (aviso)
            aviso(CAnimal::kSinRazaCria);
        else
            Dialogos::MsgBox(CAnimal::kSinRazaCria, Dialogos::vbOKOnly | Dialogos::vbInformation);
    }
    return cria.id;
}

void CrearCurativaParto(db::Connection& c, int tipoParto, long idMadre, const QDate& fecha)
{
    int diagnostico = 0;
    if (tipoParto == 3)
        diagnostico = 20;
    else if (tipoParto == 4)
        diagnostico = 21;
    else
        return;
    // Reached only with diagnostico at 20 or 21, so the initial 0 is never stored.
    CCurativa::Fila f(idMadre, diagnostico, fecha);
    f.valor = 0;
    f.tratamiento = QStringLiteral("+");
    CCurativa::Insertar(c, f);
}

}  // namespace GuardarEntradaCria
