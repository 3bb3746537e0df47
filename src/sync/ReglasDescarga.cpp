#include "ReglasDescarga.h"

#include "sync/EscritorDescarga.h"
#include "sync/SincronizadorTablas.h"
#include "sync/TablasSincronizacion.h"

#include "core/ControlErrores.h"
#include "core/basSincronizador.h"
#include "core/db/Connection.h"
#include "records/CIdentificacion.h"
#include "settings/TiposIdentificacion.h"

#include <algorithm>

namespace ReglasDescarga {

namespace {

// Every identification type names a column of Identificacion: a type that
// came from another farm gets its column, if its name can be one.
void ColumnasDeTipos(db::Connection& c, const std::function<void(const QString&)>& registro)
{
    QStringList columnas = c.columnNames(QStringLiteral("Identificacion"));
    const auto tipos = TiposIdentificacion::Listar(c);
    const auto hayColumna = [&](const QString& n) {
        return std::any_of(columnas.begin(), columnas.end(),
                           [&](const QString& col) { return col.compare(n, Qt::CaseInsensitive) == 0; });
    };
    const auto hayTipo = [&](const QString& n) {
        return std::any_of(tipos.begin(), tipos.end(),
                           [&](const TiposIdentificacion::Tipo& o) { return o.nombre.compare(n, Qt::CaseInsensitive) == 0; });
    };
    for (const TiposIdentificacion::Tipo& t : tipos) {
        // The column bears the type's name as it came, edge blanks kept.
        const QString& nombre = t.nombre;
        if (hayColumna(nombre))
            continue;
        // Earlier downloads named such a type's column without its edge
        // blanks: that column stays its own, unless another type bears it.
        const QString sinBlancos = nombre.trimmed();
        if (sinBlancos != nombre && hayColumna(sinBlancos) && !hayTipo(sinBlancos))
            continue;
        const QString motivo = TiposIdentificacion::ValidarNombre(c, nombre);
        if (!motivo.isEmpty()) {
            const QString texto = QStringLiteral("La identificación \"%1\" se descargó sin su columna: %2").arg(nombre, motivo);
            if (registro)
                registro(texto + u'\n');
            ControlErrores::ManejoErrores(ControlErrores::Err::Registro, texto, QStringLiteral("SalvarTipoIdentificacion"),
                                          QStringLiteral("basSincronizador"));
            continue;
        }
        CIdentificacion::AgregarColumna(c, nombre);
        columnas << nombre;
    }
}

}  // namespace

const std::vector<Regla>& Todas()
{
    using B = Borrado;
    static const std::vector<Regla> r = [] {
    std::vector<Regla> v = {
        {0, nullptr, nullptr, B::Guid, true, {"observaciones"}, Gancho::Ninguno},
        // A note leaves the farm only with its topics' first download.
        {14, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {9, nullptr, nullptr, B::Guid, false, {}, Gancho::NumeroAnimal},
        {10, nullptr, nullptr, B::Guid, true, {"origen"}, Gancho::Ninguno},
        {12, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {13, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {15, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {18, nullptr, nullptr, B::Guid, false, {}, Gancho::Ninguno},
        {24, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {26, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {29, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {30, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {2, nullptr, nullptr, B::Nunca, false, {"unidades"}, Gancho::Ninguno},
        {31, nullptr, nullptr, B::Guid, false, {"detalle", "soporte"}, Gancho::Ninguno},
        // An e-mail setting is one row per name, whatever GUID it came under.
        {32, "control", "Control", B::Nunca, false, {}, Gancho::Ninguno},
        {33, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {105, nullptr, nullptr, B::Guid, false, {}, Gancho::Ninguno},
        {43, "control", "Control", B::GuidYNombre, false, {"valor"}, Gancho::Ninguno},
        {44, nullptr, nullptr, B::Nunca, false, {"valor"}, Gancho::Ninguno},
        {45, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {46, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {47, "nombre", "Nombre", B::GuidYNombre, false, {"valor"}, Gancho::Ninguno},
        // An identification is found by its animal: one whose animal is not
        // here would land on the row of animal 0 that every other such
        // identification lands on too, so it needs its animal.
        {50, nullptr, nullptr, B::Guid, true,
         {"nombre", "orejera", "identificacionNacional", "identificacionSanitaria"}, Gancho::Ninguno},
        {58, "etiqueta", "Etiqueta", B::Guid, false, {"evento"}, Gancho::Ninguno},
        {64, "nombre", "Descripcion", B::Nunca, false, {}, Gancho::Ninguno},
        {66, "nombre", "Descripcion", B::Guid, false, {}, Gancho::Ninguno},
        {67, "nombre", "Nombre", B::Nunca, false, {}, Gancho::Ninguno},
        {68, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {69, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {70, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {72, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {73, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {74, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {75, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {78, "nombre", "Descripcion", B::Nunca, false, {}, Gancho::Ninguno},
        {81, "nombre", "Nombre", B::GuidYNombre, false, {}, Gancho::Ninguno},
        {82, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {84, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {85, "nombre", "DescripcionTratamiento", B::Guid, false, {}, Gancho::Ninguno},
        {90, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {91, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {92, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {51, nullptr, nullptr, B::Guid, false, {}, Gancho::Ninguno},
        {52, nullptr, nullptr, B::Guid, false, {}, Gancho::Ninguno},
        {53, nullptr, nullptr, B::Guid, false, {}, Gancho::Ninguno},
        {97, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {98, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {100, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {102, nullptr, nullptr, B::Guid, false, {}, Gancho::Ninguno},
        {101, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {108, nullptr, nullptr, B::Guid, true, {}, Gancho::Ninguno},
        {111, nullptr, nullptr, B::Guid, false, {}, Gancho::Ninguno},
        {112, nullptr, nullptr, B::Nunca, false, {"alim2", "alim3", "alim4", "alim5"}, Gancho::Ninguno},
        {113, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {116, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {118, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {119, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {122, nullptr, nullptr, B::Guid, false, {"nombreCria"}, Gancho::Ninguno},
        {123, nullptr, nullptr, B::Guid, false, {"nombreFinca", "vereda"}, Gancho::Ninguno},
        {124, "usuario", "Usuario", B::Guid, false, {}, Gancho::Contrasena},
        {19, nullptr, nullptr, B::Guid, false, {}, Gancho::Ninguno},
        {38, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {54, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {89, nullptr, nullptr, B::Guid, false, {}, Gancho::Ninguno},
        {21, nullptr, nullptr, B::Guid, false, {}, Gancho::Ninguno},
        {56, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {59, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {94, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
        {107, nullptr, nullptr, B::Guid, false, {}, Gancho::LecturaClima},
        {121, nullptr, nullptr, B::Nunca, false, {}, Gancho::Ninguno},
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
    // A valuation or capitalisation of the same month takes the service's
    // object and GUID.
    regla(18).alternas = {"IDCategoria", "Anio", "Mes"};
    regla(18).alternaTomaGuid = true;
    // So does an animal's valuation of the same month.
    regla(13).alternas = {"IDAnimal", "Anio", "Mes"};
    regla(13).alternaTomaGuid = true;
    // A planned female or sire not found stays empty, not animal 0.
    regla(105).nulosSiCero = {"IDHembra", "IDToro1", "IDToro2"};
    // Offspring states -1, 3, 4 and 5 all travel as "H".
    regla(91).letrasConservadas = {{"Sexo", -1}, {"SexoCria2", -1}, {"SexoCria3", -1}, {"SexoCria4", -1}, {"SexoCria5", -1}};
    // A stay the object does not close is open.
    regla(92).nulosAntes = {"FechaSalida"};
    // An exit, a weighing, a treatment and a stay elsewhere are the object
    // as sent: what another farm cleared is cleared here. An exit keeps its
    // number, which the semen and embryo ledgers name.
    for (const int i : {53, 97, 101, 123})
        regla(i).filaEntera = true;
    for (const int i : {113, 116, 118, 119, 121, 122, 124})
        regla(i).fechaNulaEsError = true;
    // The semen ledger comes down after the supplies ledger that names it.
    regla(51).enlacesTardios = {"guidSemenEntrada"};
    regla(52).enlacesTardios = {"guidInventarioSemen"};
    regla(53).enlacesTardios = {"guidSemenSalida"};
    // The upload sends the program's service types; the breed's own list
    // may still hold one.
    regla(15).respaldos = {{"TipoServicio", "LimousinTipoServicio", "IDTipoServicio", "GuidTipoServicio"}};
    // A type of the same name takes the service's GUID; a new type gets its
    // column once the table is written.
    // The animal's own association numbers of its parents, as they were
    // given, and what the download carries beyond the upload's keys.
    regla(9).masClaves = {{"numAsocPadre", "NumAsocPadre"}, {"numAsocMadre", "NumAsocMadre"},
                          {"guidAnimalOrigen", "GuidAnimalOrigen"}, {"posicionTatuaje", "PosicionTatuaje"},
                          {"cuernos", "Cuernos"}, {"criador", "Criador"}, {"fincaNacimiento", "FincaNacimiento"},
                          {"certificadoADN", "CertificadoADN"}, {"numeroSINIGA", "NumeroSINIGA"},
                          {"tecnicoRegistrador", "TecnicoRegistrador"}, {"nombreLimousin", "NombreLimousin"},
                          {"fechaUltimaValorizacion", "FechaUltimaValorizacion", nullptr, nullptr, nullptr, true},
                          {"guidTipoServicio", "IDTipoServicio", "LimousinTipoServicio", "IDTipoServicio", "GuidTipoServicio"}};
    regla(10).masClaves = {{"guiaMovilizacion", "GuiaMovilizacion"}};
    // Places travel by name: each farm numbers its own.
    regla(9).lugar = {"paisNacimiento", "departamentoNacimiento", "municipioNacimiento", "IDPaisNacimiento",
                      "IDDepartamentoNacimiento", "IDMunicipioNacimiento", true};
    // A paddock keeps its place in this farm's tree and its kind of
    // installation; where it lies comes down with it. A paddock new here
    // takes the parent the other farm gave it: a farm rebuilt from the
    // service keeps its tree.
    regla(81).sinLeer = {"guidPotreroPadre", "tipoInstalacion"};
    regla(81).alInsertar = {"guidPotreroPadre", "IDPotreroPadre", "Potreros", "IDPotrero", "GuidListaPotrero"};
    regla(81).masClaves = {{"ubicacion", "Ubicacion"}};
    regla(89).masClaves = {{"cobertura", "Cobertura"}, {"marmoleo", "Marmoleo"}};
    regla(91).masClaves = {{"guidTipoParto", "IDTipoParto", "ListaTipoParto", "IDTipoParto", "GuidTipoParto"}};
    regla(107).masClaves = {{"guidAnimal", "IDAnimal", "Animales", "IDAnimal", "GuidAnimal"}};
    regla(123).lugar = {"nombrePais", "nombreDepartamento", "nombreMunicipio", nullptr, "Departamento", "Municipio", false};
    // The dates of these keep the clock time: collar readings, shearings,
    // air readings and fertility checks.
    regla(19).conHora = {"fechaHora"};
    regla(21).conHora = {"fechaHora"};
    regla(56).conHora = {"fecha"};
    regla(107).conHora = {"fecha"};
    regla(121).conHora = {"fecha"};
    // The land use's kind is this farm's own: its grids set it.
    regla(46).sinLeer = {"tipo"};
    // A labour's kind comes by its GUID, never by the other farm's number.
    regla(54).sinLeer = {"detalle"};
    regla(38).masClaves = {{"guidAnimal", "IDAnimal", "Animales", "IDAnimal", "GuidAnimal"}};
    regla(118).claveNombre = "nombre";
    regla(118).columnaNombre = "NombreTipoIdentificacion";
    regla(118).nombreLocal = true;  // the name is its column's
    regla(118).despues = ColumnasDeTipos;
    return v;
    }();
    return r;
}

QString Escritor(int indice)
{
    static const std::vector<std::pair<int, const char*>> nombres = {
        {0, "SalvarAborto"},
        {1, "SalvarActividadCategoria"},
        {2, "SalvarAforo"},
        {3, "SalvarAnalisisAforo"},
        {4, "SalvarAnalisisCO2"},
        {5, "SalvarAnalisisMineral"},
        {6, "SalvarAnalisisMineralDetalle"},
        {7, "SalvarAnalisisNutricional"},
        {8, "SalvarAnalisisNutricionalDetalle"},
        {9, "SalvarAnimal"},
        {10, "SalvarAnimalEntrada"},
        {11, "SalvarAnimalRaza"},
        {12, "SalvarAnimalSalida"},
        {13, "SalvarAnimalValorizacion"},
        {14, "SalvarAnotacion"},
        {15, "SalvarCalorServicio"},
        {16, "SalvarCampoListadoPersonalizado"},
        {17, "SalvarCarbono"},
        {18, "SalvarCapitalizacion"},
        {19, "SalvarGraviloCelos"},
        {20, "SalvarGraviloDispositivo"},
        {21, "SalvarGraviloGps"},
        {22, "SalvarGraviloImei"},
        {23, "SalvarColorRango"},
        {24, "SalvarCondicionCorporal"},
        {25, "SalvarConfiguracionChart"},
        {26, "SalvarControlLechero"},
        {27, "SalvarControlMastitis"},
        {28, "SalvarCorreoEnviado"},
        {29, "SalvarCurativa"},
        {30, "SalvarDestete"},
        {31, "SalvarEconomia"},
        {32, "SalvarEmailDato"},
        {33, "SalvarEmailMensaje"},
        {34, "SalvarEmbrion"},
        {35, "SalvarEmbrionKardexInventario"},
        {36, "SalvarEmbrionKardexEntrada"},
        {37, "SalvarEmbrionKardexSalida"},
        {38, "SalvarEvento"},
        {39, "SalvarFiltroListadoPersonalizado"},
        {40, "SalvarFiltroPersonalizado"},
        {41, "SalvarFiltroPersonalizadoDetalle"},
        {42, "SalvarFincaDatoAdicional"},
        {43, "SalvarFincaDatoBasico"},
        {44, "SalvarFincaDatoEquipo"},
        {45, "SalvarFincaDatoTopografia"},
        {46, "SalvarFincaDatoUso"},
        {47, "SalvarFincaParametro"},
        {48, "SalvarGrupoAnimal"},
        {49, "SalvarHistoricoDron"},
        {50, "SalvarIdentificacion"},
        {51, "SalvarKardexEntrada"},
        {52, "SalvarKardexInventario"},
        {53, "SalvarKardexSalida"},
        {54, "SalvarLaborRealizada"},
        {55, "SalvarLimiteElemento"},
        {56, "SalvarLana"},
        {57, "SalvarListaActividadEconomia"},
        {58, "SalvarListaCategoria"},
        {59, "SalvarListaComprador"},
        {61, "SalvarListaCorreo"},
        {62, "SalvarListaCuentaKardex"},
        {64, "SalvarListaDestino"},
        {65, "SalvarListaDiagnostico"},
        {66, "SalvarListaElementoKardex"},
        {67, "SalvarListaEmpleado"},
        {68, "SalvarListaGrupo"},
        {69, "SalvarListaHallazgo"},
        {70, "SalvarListaLabor"},
        {72, "SalvarListaMotivoSalida"},
        {73, "SalvarListaMotivoCompraKardex"},
        {74, "SalvarListaMotivosSalidaKardex"},
        {75, "SalvarListaMotivoVenta"},
        {78, "SalvarListaOrigen"},
        {81, "SalvarListaPotrero"},
        {82, "SalvarListaRaza"},
        {83, "SalvarListaRubroEconomia"},
        {84, "SalvarListaSemen"},
        {85, "SalvarListaTratamientoPreventivo"},
        {87, "SalvarListadoPersonalizado"},
        {88, "SalvarLluviaRegistro"},
        {89, "SalvarMedicionUltrasonido"},
        {90, "SalvarPalpacion"},
        {91, "SalvarParto"},
        {92, "SalvarPastoreo"},
        {93, "SalvarPerimetroEscrotal"},
        {94, "SalvarPersonalizadoGrupo"},
        {95, "SalvarPersonalizadoDatos"},
        {96, "SalvarPersonalizadoDetalle"},
        {97, "SalvarPesaje"},
        {98, "SalvarPosicionTatuaje"},
        {99, "SalvarPotreroPoligono"},
        {100, "SalvarPrefijo"},
        {101, "SalvarPreventivaAplicada"},
        {102, "SalvarPreventivaParametros"},
        {105, "SalvarProgramacionToros"},
        {106, "SalvarProveedores"},
        {107, "SalvarRegistroITH"},
        {108, "SalvarSecado"},
        {109, "SalvarSemenEntrada"},
        {110, "SalvarSemenInventario"},
        {111, "SalvarSemenSalida"},
        {112, "SalvarSuplementacionParametros"},
        {113, "SalvarTema"},
        {116, "SalvarTipoDestete"},
        {118, "SalvarTipoIdentificacion"},
        {119, "SalvarTipoParto"},
        {121, "SalvarMachoFertilidad"},
        {122, "SalvarTransferenciaEmbrion"},
        {123, "SalvarTrazabilidad"},
        {124, "SalvarUsuario"},
        {125, "SalvarValorizacionParametro"},
    };
    for (const auto& [i, nombre] : nombres)
        if (i == indice)
            return QString::fromLatin1(nombre);
    return {};
}

const std::vector<int>& Despacho()
{
    static const std::vector<int> indices = [] {
        std::vector<int> v;
        for (int i = 0; i <= 125; ++i)
            if (!Escritor(i).isEmpty())
                v.push_back(i);
        return v;
    }();
    return indices;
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
        const TablasSincronizacion::Tabla* descripcion = TablasSincronizacion::Descripcion(r.indice);
        if (!descripcion)
            continue;
        const Regla* regla = &r;
        // The passes run here, so the table reports once: what the last pass
        // found is the table's outcome. A table whose rows name others of
        // its own goes twice (the parent may come after its offspring),
        // unless the rule writes that reference itself once all are in.
        const int pasadas = r.gancho == Gancho::NumeroAnimal || NombraSusFilas(*descripcion, r) ? 2 : 1;
        SincronizadorTablas* corrida = &s;
        s.setEscritor(r.indice, [regla, registro, pasadas, corrida](db::Connection& c, const TablasSincronizacion::Tabla& t,
                                                                    ObjetosDescarga& objetos) {
            EscritorDescarga::Cuenta n;
            for (int vez = 0; vez < pasadas; ++vez) {
                objetos.DesdeElPrincipio();
                // The last pass alone leaves what still waits for a later table.
                if (vez == pasadas - 1)
                    n = EscritorDescarga(c, t, regla, &corrida->Atrasadas(), &corrida->EnlacesPendientes()).Aplicar(objetos);
                else
                    n = EscritorDescarga(c, t, regla, &corrida->Atrasadas()).Aplicar(objetos);
            }
            if (regla->despues)
                regla->despues(c, registro);
            // A row its save guard or a unique index refuses is dropped
            // without a word.
            if (registro && (n.omitidos || n.clavesOmitidas || n.lugaresFallidos))
                registro(QStringLiteral("%1 - pasados por alto: %2 sin GUID o sin marca de eliminado válida, "
                                        "%3 valores que la columna no admite%4\n")
                             .arg(QString::fromLatin1(t.recurso))
                             .arg(n.omitidos)
                             .arg(n.clavesOmitidas)
                             .arg(n.lugaresFallidos ? QStringLiteral(", %1 lugares sin resolver").arg(n.lugaresFallidos)
                                                    : QString()));
            // One error-log row per kind, with its count; written in the
            // table's transaction, so a table rolled back leaves none.
            const QString escritor = Escritor(t.indice);
            const std::pair<int, const char*> tipos[] = {
                {n.omitidos, "%1 objetos pasados por alto: sin GUID o sin marca de eliminado válida"},
                {n.clavesOmitidas, "%1 valores pasados por alto: la columna no los admite"},
                {n.lugaresFallidos, "%1 lugares sin resolver: no se escribió ninguna de sus columnas"},
            };
            for (const auto& [cuantos, texto] : tipos)
                if (cuantos)
                    ControlErrores::ManejoErrores(ControlErrores::Err::Registro,
                                                  QString::fromUtf8(texto).arg(cuantos), escritor,
                                                  QStringLiteral("basSincronizador"));
            return n;
        }, true);
    }
}

bool NombraSusFilas(const TablasSincronizacion::Tabla& t, const Regla& r)
{
    const QString local = basSincronizador::TablaLocal(t.indice);
    for (const EscritorDescarga::Columna& k : EscritorDescarga::Mapa(t))
        if (k.tablaRef.compare(local, Qt::CaseInsensitive) == 0 &&
            std::none_of(r.sinLeer.begin(), r.sinLeer.end(), [&](const char* c) { return k.clave == QLatin1String(c); }))
            return true;
    return false;
}

}  // namespace ReglasDescarga
