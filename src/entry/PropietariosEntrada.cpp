/*
 * Maps the keys of the entry tabs to factories of row owners. De looks a tab up by key, while
 * DeTabla goes through the same map and compares the table name each owner reports. The map is
 * built on first use and only read afterwards. Owners are not kept here, so each successful call
 * hands out a new object.
 */
#include "entry/PropietariosEntrada.h"

#include "animals/CAnimalValorizacion.h"
#include "animals/CCapitalizacion.h"
#include "core/CListaPreventiva.h"
#include "drones/CCarbono.h"
#include "drones/CHistoricoDron.h"
#include "inventory/CListasKardex.h"
#include "records/CAnimal.h"
#include "records/CCondicionCorporal.h"
#include "records/CControlLechero.h"
#include "records/CControlMastitis.h"
#include "records/CCurativa.h"
#include "records/CDestete.h"
#include "records/CGraviloDispositivo.h"
#include "records/CGraviloImei.h"
#include "records/CLana.h"
#include "records/CMedicionUltrasonido.h"
#include "records/CPalpacion.h"
#include "records/CParto.h"
#include "records/CPesaje.h"
#include "records/CPreventivaAplicada.h"
#include "records/CProgramacionToros.h"
#include "records/CSecado.h"

#include <functional>
#include <map>

namespace PropietariosEntrada {

namespace {

// The lambda returns the base pointer type, so factories of different owners fit in one map. F
// must be default-constructible and derive from PropietarioFilas.
template <class F>
std::function<std::shared_ptr<PropietarioFilas>()> de()
{
    return [] { return std::make_shared<F>(); };
}

using Fabrica = std::function<std::shared_ptr<PropietarioFilas>()>;

// Several tabs may share an owner type: Leche and Ordeno both use CControlLechero::Filas. A new
// tab needs its own entry even when its owner is already listed.
const std::map<QString, Fabrica>& duenos()
{
    static const std::map<QString, Fabrica> porTab{
        {QStringLiteral("Palpaciones"), de<CPalpacion::Filas>()},
        {QStringLiteral("Partos"), de<CParto::Filas>()},
        {QStringLiteral("Castraciones"), de<CAnimal::FilasCastracion>()},
        {QStringLiteral("Leche"), de<CControlLechero::Filas>()},
        {QStringLiteral("Ordeno"), de<CControlLechero::Filas>()},
        {QStringLiteral("Peso"), de<CPesaje::Filas>()},
        {QStringLiteral("Proveedores"), de<CProveedor::Filas>()},
        {QStringLiteral("Lana"), de<CLana::Filas>()},
        {QStringLiteral("CondicionCorporal"), de<CCondicionCorporal::Filas>()},
        {QStringLiteral("Destetes"), de<CDestete::Filas>()},
        {QStringLiteral("Secado"), de<CSecado::Filas>()},
        {QStringLiteral("Preventiva"), de<CPreventivaAplicada::Filas>()},
        {QStringLiteral("Curativa"), de<CCurativa::Filas>()},
        {QStringLiteral("Mastitis"), de<CControlMastitis::Filas>()},
        {QStringLiteral("MedicionUltrasonido"), de<CMedicionUltrasonido::Filas>()},
        {QStringLiteral("Insumos"), de<CListaElementos::Filas>()},
        {QStringLiteral("Eventos"), de<CListaPreventiva::Filas>()},
        {QStringLiteral("DispositivoGravilo"), de<CGraviloImei::Filas>()},
        {QStringLiteral("RegistroDispositivo"), de<CGraviloDispositivo::Filas>()},
        {QStringLiteral("ProgramarToros"), de<CProgramacionToros::Filas>()},
        {QStringLiteral("Capitalizacion"), de<CCapitalizacion::Filas>()},
        {QStringLiteral("Valorizacion"), de<CAnimalValorizacion::Filas>()},
        {QStringLiteral("DatosDronBromatologico"), de<CHistoricoDron::Filas>()},
        {QStringLiteral("DatosDronAforo"), de<CHistoricoDron::Filas>()},
        {QStringLiteral("DatosDronMinerales"), de<CHistoricoDron::Filas>()},
        {QStringLiteral("DatosDronCarbono"), de<CCarbono::Filas>()},
    };
    return porTab;
}

}  // namespace

std::shared_ptr<PropietarioFilas> De(const QString& clave)
{
    // The key must match in letter case, unlike the table name in DeTabla.
    const auto it = duenos().find(clave);
    return it == duenos().end() ? nullptr : it->second();
}

std::shared_ptr<PropietarioFilas> DeTabla(const QString& tabla)
{
    // Only an owner knows its table, so each candidate is built just to be asked and is dropped
    // when it does not match. The map runs in key order: if several owners report the same table,
    // the one whose key sorts first is returned, with Leche ahead of Ordeno.
    for (const auto& [clave, fabrica] : duenos()) {
        auto dueno = fabrica();
        if (dueno->Tabla().compare(tabla, Qt::CaseInsensitive) == 0)
            return dueno;
    }
    return nullptr;
}

const QStringList& SinDueno()
{
    // The list is empty; being static, it keeps the returned reference valid after the call.
    static const QStringList claves;
    return claves;
}

}  // namespace PropietariosEntrada
