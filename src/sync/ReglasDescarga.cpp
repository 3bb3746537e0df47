#include "ReglasDescarga.h"

#include "sync/EscritorDescarga.h"
#include "sync/SincronizadorTablas.h"
#include "sync/TablasSincronizacion.h"

#include <algorithm>

namespace ReglasDescarga {

const std::vector<Regla>& Todas()
{
    using B = Borrado;
    static const std::vector<Regla> r = [] {
    std::vector<Regla> v = {
        {0, nullptr, nullptr, B::Guid, true, {"observaciones"}, Gancho::Ninguno},
        {9, nullptr, nullptr, B::Guid, false, {}, Gancho::NumeroAnimal},
        {10, nullptr, nullptr, B::Guid, true, {"origen"}, Gancho::Ninguno},
        {12, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {13, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {15, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {24, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {26, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {29, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {30, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {2, nullptr, nullptr, B::Guid, false, {"unidades"}, Gancho::Ninguno},
        {31, nullptr, nullptr, B::Guid, false, {"detalle", "soporte"}, Gancho::Ninguno},
        {32, nullptr, nullptr, B::Conserva, false, {}, Gancho::Ninguno},
        {43, "control", "Control", B::GuidYNombre, false, {"valor"}, Gancho::Ninguno},
        {44, nullptr, nullptr, B::Conserva, false, {"valor"}, Gancho::Ninguno},
        {45, nullptr, nullptr, B::Conserva, false, {}, Gancho::Ninguno},
        {46, nullptr, nullptr, B::Conserva, false, {}, Gancho::Ninguno},
        {47, "nombre", "Nombre", B::GuidYNombre, false, {"valor"}, Gancho::Ninguno},
        {50, nullptr, nullptr, B::Guid, true,
         {"nombre", "orejera", "identificacionNacional", "identificacionSanitaria"}, Gancho::Ninguno},
        {58, "etiqueta", "Etiqueta", B::Guid, false, {"evento"}, Gancho::Ninguno},
        {64, "nombre", "Descripcion", B::Conserva, false, {}, Gancho::Ninguno},
        {66, "nombre", "Descripcion", B::Guid, false, {}, Gancho::Ninguno},
        {67, "nombre", "Nombre", B::Conserva, false, {}, Gancho::Ninguno},
        {68, nullptr, nullptr, B::Conserva, false, {}, Gancho::Ninguno},
        {69, nullptr, nullptr, B::Conserva, false, {}, Gancho::Ninguno},
        {70, nullptr, nullptr, B::Conserva, false, {}, Gancho::Ninguno},
        {72, nullptr, nullptr, B::Conserva, false, {}, Gancho::Ninguno},
        {73, nullptr, nullptr, B::Conserva, false, {}, Gancho::Ninguno},
        {74, nullptr, nullptr, B::Conserva, false, {}, Gancho::Ninguno},
        {75, nullptr, nullptr, B::Conserva, false, {}, Gancho::Ninguno},
        {78, "nombre", "Descripcion", B::Conserva, false, {}, Gancho::Ninguno},
        {81, "nombre", "Nombre", B::GuidYNombre, false, {}, Gancho::Ninguno},
        {82, nullptr, nullptr, B::Conserva, false, {}, Gancho::Ninguno},
        {84, nullptr, nullptr, B::Conserva, false, {}, Gancho::Ninguno},
        {85, "nombre", "DescripcionTratamiento", B::Guid, false, {}, Gancho::Ninguno},
        {90, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {91, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {92, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {97, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {98, nullptr, nullptr, B::Conserva, false, {}, Gancho::Ninguno},
        {100, nullptr, nullptr, B::Conserva, false, {}, Gancho::Ninguno},
        {102, nullptr, nullptr, B::Guid, false, {}, Gancho::Ninguno},
        {101, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {108, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {111, nullptr, nullptr, B::Guid, false, {}, Gancho::Ninguno},
        {112, nullptr, nullptr, B::Conserva, false, {"alim2", "alim3", "alim4", "alim5"}, Gancho::Ninguno},
        {113, nullptr, nullptr, B::Conserva, false, {}, Gancho::Ninguno},
        {116, nullptr, nullptr, B::Conserva, false, {}, Gancho::Ninguno},
        {118, nullptr, nullptr, B::Conserva, false, {}, Gancho::Ninguno},
        {119, nullptr, nullptr, B::Conserva, false, {}, Gancho::Ninguno},
        {122, nullptr, nullptr, B::Guid, false, {"nombreCria"}, Gancho::Ninguno},
        {123, nullptr, nullptr, B::Guid, false, {"nombreFinca", "vereda"}, Gancho::Ninguno},
    };
    const auto regla = [&v](int indice) -> Regla& {
        return *std::find_if(v.begin(), v.end(), [indice](const Regla& x) { return x.indice == indice; });
    };
    // A heat recorded here on the same day takes the service's values; a
    // service recorded here that day stands.
    regla(15).alternas = {"IDAnimal", "Fecha"};
    regla(15).noSiLocal = "EsServicio";
    regla(90).columnaMinima = "DiasGestacion";
    regla(90).recortes = {{"tratamiento", 50}};
    // One identification per animal: the service's takes the row over.
    regla(50).alternas = {"IDAnimal"};
    regla(50).alternaTomaGuid = true;
    regla(112).filaUnica = true;
    regla(112).alternaTomaGuid = true;
    regla(111).guidsSinBuscar = {{"guidServicio", "GuidServicio"}};
    regla(29).ceroSiNulo = {"IDTratamiento"};
    regla(102).nulosSiCero = {"Edad", "Frecuencia", "Dias"};
    regla(102).gancho = Gancho::SexoPlan;
    return v;
    }();
    return r;
}

const Regla* Buscar(int indice)
{
    for (const Regla& r : Todas())
        if (r.indice == indice)
            return &r;
    return nullptr;
}

void Instalar(SincronizadorTablas& s, std::function<void(const QString&)> registro)
{
    for (const Regla& r : Todas()) {
        if (!TablasSincronizacion::Buscar(r.indice))
            continue;
        const Regla* regla = &r;
        s.setEscritor(r.indice, [regla, registro](db::Connection& c, const TablasSincronizacion::Tabla& t,
                                                  const JSON::JsonColeccion& objetos) {
            const EscritorDescarga::Cuenta n = EscritorDescarga(c, t, regla).Aplicar(objetos);
            if (registro && (n.omitidos || n.rechazados || n.clavesOmitidas))
                registro(QStringLiteral("%1 - pasados por alto: %2 sin GUID o sin marca de eliminado válida, %3 rechazados, "
                                        "%4 valores que la columna no admite\n")
                             .arg(QString::fromLatin1(t.recurso))
                             .arg(n.omitidos)
                             .arg(n.rechazados)
                             .arg(n.clavesOmitidas));
        });
    }
}

}  // namespace ReglasDescarga
