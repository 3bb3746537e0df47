/*
 * Maps each number of the exchange with the synchronisation service to a synchronisation name, a
 * local table and a GUID column, and leads back from name or table to number. A constant array
 * holds it all, with the number as the position, so nothing is loaded and no call has to come
 * first. The three forward lookups share one range check, while the two reverse ones scan the
 * array from the start. Beside the catalogue stands the error filter for downloads, which drops
 * three engine errors and hands the rest to the central handler.
 */
#include "basSincronizador.h"

#include "core/ControlErrores.h"

#include <array>

namespace basSincronizador {

namespace {

// One row of the catalogue. Nothing in it carries the number: position alone does, and the
// trailing comments only help the reader. Leaving a row out would still compile and would move
// each later table down by one, so a number without a table keeps its place with three empty
// texts. A blank name with the table filled in, as in 59, hides the row from the search by name
// but not from the search by table.
struct Entrada {
    const char* nombre;   // synchronisation name
    const char* tabla;    // local table
    const char* guid;     // GUID column
};

// clang-format off
constexpr std::array<Entrada, kUltimoIndice + 1> kCatalogo = {{
    {"Abortos", "Abortos", "GuidAborto"},  // 0
    {"CategoriasActividad", "CategoriasActividad", "GuidActivadCategoria"},  // 1
    {"Aforos", "Aforos", "GuidAforo"},  // 2
    {"AnalisisAforo", "AnalisisAforo", "GuidAnalisisAforo"},  // 3
    {"AnalisisCO2", "AnalisisCO2", "GuidAnalisisCO2"},  // 4
    {"AnalisisMineral", "AnalisisMineral", "GuidAnalisisMineral"},  // 5
    {"AnalisisMineralDetalle", "AnalisisMineralDetalle", "GuidAnalisisMineralDetalle"},  // 6
    {"AnalisisNutricional", "AnalisisNutricional", "GuidAnalisisNutricional"},  // 7
    {"AnalisisNutricionalDetalle", "AnalisisNutricionalDetalle", "GuidAnalisisNutricionalDetalle"},  // 8
    {"Animales", "Animales", "GuidAnimal"},  // 9
    {"EntradaAnimales", "EntradaAnimales", "GuidAnimalEntrada"},  // 10
    {"RazaAnimales", "RazaAnimales", "GuidAnimalRaza"},  // 11
    {"SalidaAnimales", "SalidaAnimales", "GuidAnimalSalida"},  // 12
    {"AnimalValorizacion", "AnimalValorizacion", "GuidAnimalValorizacion"},  // 13
    {"Anotacion", "Anotacion", "GuidAnotacion"},  // 14
    {"CaloresServicios", "CaloresServicios", "GuidCalorServicio"},  // 15
    {"CampoListadoPersonalizado", "CampoListadoPersonalizado", "GuidCampoListadoPersonalizado"},  // 16
    {"Carbono", "Carbono", "GuidCarbono"},  // 17
    {"Capitalizacion", "Capitalizacion", "GuidCapitalizacion"},  // 18
    {"GraviloCelos", "GraviloCelos", "GuidGraviloCelos"},  // 19
    {"GraviloDispositivo", "GraviloDispositivo", "GuidGraviloDispositivo"},  // 20
    {"GraviloGps", "GraviloGps", "GuidGraviloGps"},  // 21
    {"GraviloImei", "GraviloImei", "GuidGraviloImei"},  // 22
    {"ColorRango", "ColorRango", "GuidColorRango"},  // 23
    {"CondicionCorporal", "CondicionCorporal", "GuidCondicionCorporal"},  // 24
    {"ConfiguracionChart", "ConfiguracionChart", "GuidConfiguracionChart"},  // 25
    {"ControlLechero", "ControlLechero", "GuidControlLechero"},  // 26
    {"ControlMastitis", "ControlMastitis", "GuidControlMastitis"},  // 27
    {"CorreoEnviado", "CorreoEnviado", "GuidCorreoEnviado"},  // 28
    {"Curativa", "Curativa", "GuidCurativa"},  // 29
    {"Destetes", "Destetes", "GuidDestete"},  // 30
    {"Economia", "Economia", "GuidEconomia"},  // 31
    {"DatosEmail", "DatosEmail", "GuidEmailDato"},  // 32
    {"MensajesEmail", "MensajesEmail", "GuidMensajeEmail"},  // 33
    {"Embrion", "Embrion", "GuidEmbrion"},  // 34
    {"EmbrionKardexInventario", "EmbrionKardexInventario", "GuidEmbrionKardexInventario"},  // 35
    {"EmbrionKardexEntrada", "EmbrionKardexEntrada", "GuidEmbrionKardexEntrada"},  // 36
    {"EmbrionKardexSalida", "EmbrionKardexSalida", "GuidEmbrionKardexSalida"},  // 37
    {"Evento", "Evento", "GuidEvento"},  // 38
    {"FiltroListadoPersonalizado", "FiltroListadoPersonalizado", "GuidFiltroListadoPersonalizado"},  // 39
    {"FiltroPersonalizado", "FiltroPersonalizado", "GuidFiltroPersonalizado"},  // 40
    {"FiltroPersonalizadoDetalle", "FiltroPersonalizadoDetalle", "GuidFiltroPersonalizadoDetalle"},  // 41
    {"DatosFincaAdicionales", "DatosFincaAdicionales", "GuidFincaDatoAdicional"},  // 42
    {"DatosFinca", "DatosFinca", "GuidFincaDatoBasico"},  // 43
    {"DatosFincaEquipos", "DatosFincaEquipos", "GuidFincaDatoEquipo"},  // 44
    {"DatosFincaTopografia", "DatosFincaTopografia", "GuidFincaDatoTopografia"},  // 45
    {"DatosFincaUsos", "DatosFincaUsos", "GuidFincaDatoUso"},  // 46
    {"ParametrosVarios", "ParametrosVarios", "GuidFincaParametro"},  // 47
    {"Grupos", "Grupos", "GuidGrupoAnimal"},  // 48
    {"HistoricoDron", "HistoricoDron", "GuidHistoricoDron"},  // 49
    {"Identificacion", "Identificacion", "GuidIdentificacion"},  // 50
    {"EntradasKardex", "EntradasKardex", "GuidKardexEntrada"},  // 51
    {"InventarioKardex", "InventarioKardex", "GuidKardexInventario"},  // 52
    {"SalidasKardex", "SalidasKardex", "GuidKardexSalida"},  // 53
    {"Labores", "Labores", "GuidLaborRealizada"},  // 54
    {"LimiteElemento", "LimiteElemento", "GuidLimiteElemento"},  // 55
    {"Lana", "Lana", "GuidLana"},  // 56
    {"ListaActividades", "ListaActividades", "GuidListaActividadEconomia"},  // 57
    {"Categorias", "Categorias", "GuidListaCategoria"},  // 58
    {"", "ListaCompradores", "GuidListaComprador"},  // 59: written by its download, never sent
    {"", "", ""},  // 60
    {"ListaCorreo", "ListaCorreo", "GuidListaCorreo"},  // 61
    {"ListaCuentasKardex", "ListaCuentasKardex", "GuidListaCuentasKardex"},  // 62
    {"", "", ""},  // 63
    {"ListaDestino", "ListaDestino", "GuidListaDestino"},  // 64
    {"ListaDiagnosticos", "ListaDiagnosticos", "GuidListaDiagnostico"},  // 65
    {"ListaElementos", "ListaElementos", "GuidListaElementoKardex"},  // 66
    {"ListaEmpleados", "ListaEmpleados", "GuidListaEmpleado"},  // 67
    {"ListaGrupo", "ListaGrupo", "GuidListaGrupo"},  // 68
    {"ListaHallazgos", "ListaHallazgos", "GuidListaHallazgo"},  // 69
    {"ListaLabores", "ListaLabores", "GuidListaLabor"},  // 70
    {"", "", ""},  // 71
    {"ListaMotivosSalida", "ListaMotivosSalida", "GuidListaMotivoSalida"},  // 72
    {"ListaMotivosCompraKardex", "ListaMotivosCompraKardex", "GuidListaMotivosCompraKardex"},  // 73
    {"ListaMotivosSalidaKardex", "ListaMotivosSalidaKardex", "GuidListaMotivosSalidaKardex"},  // 74
    {"ListaMotivosVenta", "ListaMotivosVenta", "GuidListaMotivoVenta"},  // 75
    {"", "", ""},  // 76
    {"", "", ""},  // 77
    {"ListaOrigen", "ListaOrigen", "GuidListaOrigen"},  // 78
    {"", "", ""},  // 79
    {"", "", ""},  // 80
    {"ListaPotrero", "Potreros", "GuidListaPotrero"},  // 81
    {"Razas", "Razas", "GuidListaRaza"},  // 82
    {"ListaRubros", "ListaRubros", "GuidListaRubroEconomia"},  // 83
    {"ListaSemen", "ListaSemen", "GuidListaSemen"},  // 84
    {"ListaPreventiva", "ListaPreventiva", "GuidListaTratamientoPreventivo"},  // 85
    {"", "", ""},  // 86
    {"ListadoPersonalizado", "ListadoPersonalizado", "GuidListadoPersonalizado"},  // 87
    {"Lluvias", "Lluvias", "GuidLluviaRegistro"},  // 88
    {"MedicionUltrasonido", "MedicionUltrasonido", "GuidMedicionUltrasonido"},  // 89
    {"Palpaciones", "Palpaciones", "GuidPalpacion"},  // 90
    {"Partos", "Partos", "GuidParto"},  // 91
    {"Pastoreo", "Pastoreo", "GuidPastoreo"},  // 92
    {"PEscrotal", "PEscrotal", "GuidPerimetroEscrotal"},  // 93
    {"GruposPersonalizado", "GruposPersonalizado", "GuidPersonalizadoGrupo"},  // 94
    {"PersonalizadoDatos", "PersonalizadoDatos", "GuidPersonalizadoDatos"},  // 95
    {"PersonalizadoDetalle", "PersonalizadoDetalle", "GuidPersonalizadoDetalle"},  // 96
    {"Pesajes", "Pesajes", "GuidPesaje"},  // 97
    {"PosicionTatuaje", "PosicionTatuaje", "GuidPosicionTatuaje"},  // 98
    {"PotreroPoligono", "PotreroPoligono", "GuidPotreroPoligono"},  // 99
    {"Prefijo", "Prefijo", "GuidPrefijo"},  // 100
    {"PreventivaAplicada", "PreventivaAplicada", "GuidPreventivaAplicada"},  // 101
    {"ParamPreventiva", "ParamPreventiva", "GuidPreventivaParametros"},  // 102
    {"", "", ""},  // 103
    {"", "", ""},  // 104
    {"ProgramacionToros", "ProgramacionToros", "GuidProgramacionToros"},  // 105
    {"Proveedores", "Proveedores", "GuidProveedores"},  // 106
    {"RegistroITH", "RegistroITH", "GuidRegistroITH"},  // 107
    {"Secado", "Secado", "GuidSecado"},  // 108
    {"EntradasSemen", "EntradasSemen", "GuidSemenEntrada"},  // 109
    {"InventarioSemen", "InventarioSemen", "GuidInventarioSemen"},  // 110
    {"SalidasSemen", "SalidasSemen", "GuidSemenSalida"},  // 111
    {"ParamSup", "ParamSup", "GuidSuplementacionParametros"},  // 112
    {"ListaTemas", "ListaTemas", "GuidTema"},  // 113
    {"", "", ""},  // 114
    {"", "", ""},  // 115
    {"TipoDestete", "TipoDestete", "GuidTipoDestete"},  // 116
    {"", "", ""},  // 117
    {"TipoIdentificacion", "TipoIdentificacion", "GuidTipoIdentificacion"},  // 118
    {"ListaTipoParto", "ListaTipoParto", "GuidTipoParto"},  // 119
    {"", "", ""},  // 120
    {"Fertilidad", "Fertilidad", "GuidMachoFertilidad"},  // 121
    {"TransferenciaEmbriones", "TransferenciaEmbriones", "GuidTransferenciaEmbrion"},  // 122
    {"Trazabilidad", "Trazabilidad", "GuidTrazabilidad"},  // 123
    {"Usuario", "Usuario", "GuidUsuario"},  // 124
    {"ParamValor", "ParamValor", "GuidValorizacionParametro"},  // 125
}};
// clang-format on

const Entrada* entrada(int indice)
{
    // Both ends are included, so 0 and 125 are answered while -1 and 126 get nullptr. This test
    // has to come before the cast below, which would turn -1 into a huge index.
    if (indice < kPrimerIndice || indice > kUltimoIndice)
        return nullptr;
    return &kCatalogo[size_t(indice)];
}

}  // namespace

// A number in range with no name and a number out of range both give an empty text, though not the
// same one: the first is an empty QString, the second a null one. Test the answer with isEmpty(),
// since isNull() would tell them apart.
QString NombreTablaSincronizacion(int indice)
{
    const Entrada* e = entrada(indice);
    return e ? QString::fromLatin1(e->nombre) : QString();
}

// Name and table agree in all rows but 59 and 81, so code that takes one for the other goes wrong
// only there and is easy to miss in a test.
QString TablaLocal(int indice)
{
    const Entrada* e = entrada(indice);
    return e ? QString::fromLatin1(e->tabla) : QString();
}

// The column cannot be worked out from the table: 0 pairs "Abortos" with "GuidAborto", but 121
// pairs "Fertilidad" with "GuidMachoFertilidad". It has to be read from the row.
QString ColumnaGuid(int indice)
{
    const Entrada* e = entrada(indice);
    return e ? QString::fromLatin1(e->guid) : QString();
}

// Scans from 0 up and answers the first match. "abortos" gives 0 at the first comparison,
// "listapotrero" gives 81, and "Potreros" gives -1 because that is the table of 81 and not its
// name.
int IndicePorNombre(const QString& nombre)
{
    // Without this test an empty text would match the first blank name and answer 59.
    if (nombre.isEmpty())
        return -1;
    for (int i = kPrimerIndice; i <= kUltimoIndice; ++i)
        if (nombre.compare(QLatin1String(kCatalogo[size_t(i)].nombre), Qt::CaseInsensitive) == 0)
            return i;
    // -1 lies outside the catalogue, so passing it on to a forward lookup gives an empty text and
    // not some other table.
    return -1;
}

// The same scan over the table column, for callers that start from a local table.
// "ListaCompradores" gives 59 here although the search by name answers -1 for it, so a number
// found this way may still have no synchronisation name.
int IndicePorTabla(const QString& tabla)
{
    // Here the first blank is 60, since 59 does have a table, so an empty text would come back as
    // 60.
    if (tabla.isEmpty())
        return -1;
    for (int i = kPrimerIndice; i <= kUltimoIndice; ++i)
        if (tabla.compare(QLatin1String(kCatalogo[size_t(i)].tabla), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The one list of errors that the filter drops; a number added here also stops reaching the
// handler.
bool EsRechazoDeFila(long numero)
{
    return numero == 3022 || numero == 3201 || numero == 3317;
}

// Takes the details of an error and gives back a handler's answer, so the caller acts on the
// result. A 3022 returns Continuar and the handler never hears of it; a 3021 goes through with its
// text, procedure, module and step, and the answer is whatever the handler decides.
int FiltroErroresDescarga(long numero, const QString& descripcion, const QString& procedimiento,
                          const QString& modulo, int paso, long idAnimal)
{
    Q_UNUSED(idAnimal);  // a download's error names no animal
    if (EsRechazoDeFila(numero))
        return ControlErrores::Continuar;
    // The last argument is a fixed 0, so an idAnimal given by the caller does not reach the
    // handler.
    return ControlErrores::ManejoErrores(numero, descripcion, procedimiento, modulo, paso, 0);
}

}  // namespace basSincronizador
