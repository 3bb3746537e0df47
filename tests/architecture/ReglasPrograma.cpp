/*
 * Supplies, as plain data, the rules that this program's source tree is held to: which files may
 * write each database table, which may handle a recordset, how the folders are layered, and which
 * namespace belongs to a folder. Small functions in the unnamed namespace build one list apiece,
 * and ReglasPrograma gathers them into a Reglas value for its caller; EspaciosPrograma stands
 * apart and returns its pairs directly. Nothing is cached or shared, so every call builds fresh
 * lists. Paths are relative to src/; permission entries carry no extension, and one ending in a
 * slash stands for a whole folder.
 */
#include "ReglasPrograma.h"

#include "core/basSincronizador.h"

namespace arquitectura {

using namespace Qt::StringLiterals;

namespace {

// The owner table, one row per table (or set of tables with one owner):
// docs/architecture.md points here instead of listing the owners itself.
std::vector<Permiso> Duenos()
{
    // A row reads as table, the files allowed to write it, and a note. The note is left empty when
    // the path says enough; otherwise it names the class inside the file, as CProveedor does for
    // Proveedores, or the occasion for the write. A table has one row here, so a further writer
    // joins that row's list: RazaAnimales names both records/CAnimalRaza and animals/CAnimalRaza.
    // The reverse is free: one file may own many tables, as userlistings/ListadosPersonalizados
    // owns three. Renaming or moving a file means changing its path in every row that holds it, in
    // the other lists too.
    return {
        {u"Animales"_s, {u"records/CAnimalFila"_s, u"animals/CAnimal"_s, u"animals/CAnimalBuscar"_s,
                         u"animals/CAnimalFicha"_s, u"animals/CAnimalGrabar"_s}, {}},
        {u"Partos"_s, {u"records/CParto"_s}, {}},
        {u"HistoricoDron"_s, {u"drones/CHistoricoDron"_s}, {}},
        {u"Carbono"_s, {u"drones/CCarbono"_s}, {}},
        {u"MultifincaAciento"_s, {u"multifarm/MultifincaAciento"_s}, {}},
        {u"MultifincaUltimo"_s, {u"multifarm/ResultadosMultifinca"_s, u"multifarm/MultifincaUltimo"_s},
         u"the portal's values by name, and the names the template ships reaching a farm"_s},
        {u"ConfiguracionChart"_s, {u"indicators/CConfiguracionChart"_s}, {}},
        {u"ColorRango"_s, {u"indicators/CColorRango"_s}, {}},
        {u"AnalisisAforo"_s, {u"drones/RegistroAnalisis"_s}, u"CAnalisisAforo"_s},
        {u"AnalisisCO2"_s, {u"drones/RegistroAnalisis"_s}, u"CAnalisisCO2"_s},
        {u"AnalisisMineral"_s, {u"drones/RegistroAnalisis"_s}, u"CAnalisisMineral"_s},
        {u"AnalisisMineralDetalle"_s, {u"drones/RegistroAnalisis"_s}, u"CAnalisisMineralDetalle"_s},
        {u"AnalisisNutricional"_s, {u"drones/RegistroAnalisis"_s}, u"CAnalisisNutricional"_s},
        {u"AnalisisNutricionalDetalle"_s, {u"drones/RegistroAnalisis"_s}, u"CAnalisisNutricionalDetalle"_s},
        {u"Pesajes"_s, {u"records/CPesaje"_s}, {}},
        {u"ControlLechero"_s, {u"records/CControlLechero"_s}, {}},
        {u"CondicionCorporal"_s, {u"records/CCondicionCorporal"_s}, {}},
        {u"Secado"_s, {u"records/CSecado"_s}, {}},
        {u"Palpaciones"_s, {u"records/CPalpacion"_s}, {}},
        {u"CaloresServicios"_s, {u"records/CCalorServicio"_s}, {}},
        {u"Destetes"_s, {u"records/CDestete"_s}, {}},
        {u"Curativa"_s, {u"records/CCurativa"_s}, {}},
        {u"PreventivaAplicada"_s, {u"records/CPreventivaAplicada"_s}, {}},
        {u"Abortos"_s, {u"records/CAborto"_s}, {}},
        {u"ListaDiagnosticos"_s, {u"records/CListaDiagnosticos"_s}, {}},
        {u"EntradaAnimales"_s, {u"records/CAnimalEntrada"_s}, {}},
        {u"SalidaAnimales"_s, {u"records/CSalidaAnimal"_s}, {}},
        {u"Trazabilidad"_s, {u"records/CTrazabilidad"_s}, {}},
        {u"RazaAnimales"_s, {u"records/CAnimalRaza"_s, u"animals/CAnimalRaza"_s}, {}},
        {u"Identificacion"_s, {u"records/CIdentificacion"_s}, {}},
        {u"ParametrosVarios"_s, {u"core/CParametrosVarios"_s}, {}},
        {u"DatosFinca"_s, {u"core/CDatosFinca"_s}, {}},
        {u"InventarioKardex"_s, {u"inventory/CKardexInventario"_s}, {}},
        {u"EntradasKardex"_s, {u"inventory/CKardexEntrada"_s}, {}},
        {u"SalidasKardex"_s, {u"inventory/CKardexSalida"_s}, {}},
        {u"ListaElementos"_s, {u"inventory/CListasKardex"_s}, u"CElementoKardex and CListaElementos"_s},
        {u"Proveedores"_s, {u"inventory/CListasKardex"_s}, u"CProveedor"_s},
        {u"ListaPreventiva"_s, {u"core/CListaPreventiva"_s}, {}},
        {u"InventarioSemen"_s, {u"inventory/CSemenInventario"_s}, {}},
        {u"EntradasSemen"_s, {u"inventory/CSemenEntrada"_s}, {}},
        {u"SalidasSemen"_s, {u"inventory/CSemenSalida"_s}, {}},
        {u"ListaSemen"_s, {u"inventory/MovimientoSemen"_s}, {}},
        {u"Embrion"_s, {u"inventory/CEmbrion"_s}, {}},
        {u"EmbrionKardexInventario"_s, {u"inventory/CEmbrionKardexInventario"_s}, {}},
        {u"EmbrionKardexEntrada"_s, {u"inventory/CEmbrionKardexEntrada"_s}, {}},
        {u"EmbrionKardexSalida"_s, {u"inventory/CEmbrionKardexSalida"_s}, {}},
        {u"TransferenciaEmbriones"_s, {u"core/CTransferenciaEmbriones"_s}, {}},
        {u"LimiteElemento"_s, {u"inventory/CLimiteElemento"_s}, {}},
        {u"CorreoEnviado"_s, {u"inventory/CCorreoEnviado"_s}, {}},
        {u"ListaCorreo"_s, {u"inventory/CListaCorreo"_s}, {}},
        {u"Categorias"_s, {u"settings/ParametrosPaginas"_s}, u"ParametrosCategorias"_s},
        {u"CategoriasActividad"_s, {u"settings/CategoriasActividad"_s}, {}},
        {u"TipoIdentificacion"_s, {u"settings/TiposIdentificacion"_s}, {}},
        {u"ParamSup"_s, {u"settings/ModeloSuplementacion"_s}, {}},
        {u"ParamEstocastico"_s, {u"settings/ParametrosEstocasticos"_s}, {}},
        {u"ParamAnalisisAutomatico"_s, {u"core/CParamAnalisisAutomatico"_s}, {}},
        {u"DatosCentralizacion"_s, {u"core/CDatosCentralizacion"_s}, {}},
        {u"ParamValor"_s, {u"animals/cValor"_s}, u"one valuation row; the parameters window's grid too"_s},
        {u"Razas"_s, {u"animals/EditorRazas"_s}, u"a new breed; the parameters window's grid too"_s},
        {u"Pastoreo"_s, {u"records/CPastoreo"_s}, {}},
        {u"PotreroPoligono"_s, {u"records/CPotreroPoligono"_s}, {}},
        {u"GraviloGps"_s, {u"records/CGraviloGps"_s}, {}},
        {u"GraviloCelos"_s, {u"records/CGraviloGps"_s}, {}},
        {u"Potreros"_s, {u"paddocks/CPotrero"_s, u"paddocks/basPotreros"_s}, u"basPotreros: the root"_s},
        {u"ListaActividades"_s, {u"paddocks/CatalogoEconomia"_s}, {}},
        {u"AnimalValorizacion"_s, {u"animals/CAnimalValorizacion"_s}, {}},
        {u"Capitalizacion"_s, {u"animals/CCapitalizacion"_s}, {}},
        {u"Economia"_s, {u"economy/CEconomia"_s}, {}},
        {u"Mercado"_s, {u"economy/CMercado"_s}, {}},
        {u"ListaCompradores"_s, {u"economy/VentaLeche"_s}, u"a buyer typed in the milk sales window"_s},
        {u"ListaMotivosBonificacionLeche"_s, {u"economy/VentaLeche"_s}, u"a bonus reason typed in the milk sales window"_s},
        {u"ListaRubros"_s, {u"paddocks/CatalogoEconomia"_s}, {}},
        {u"Grupos"_s, {u"records/CGrupoAnimal"_s}, {}},
        {u"ListaGrupo"_s, {u"records/CListaGrupo"_s}, {}},
        {u"ListaDestino"_s, {u"records/CListaDestino"_s}, {}},
        {u"ListaOrigen"_s, {u"records/CListaOrigen"_s}, {}},
        {u"GruposPersonalizado"_s, {u"listings/custom/ListadosGuardados"_s}, {}},
        {u"Filtro"_s, {u"utilities/basReportes"_s}, {}},
        {u"CampoPersonalizado"_s, {u"userlistings/CCampoPersonalizado"_s}, u"the catalogue ships with the template"_s},
        {u"ListadoPersonalizado"_s, {u"userlistings/ListadosPersonalizados"_s}, {}},
        {u"CampoListadoPersonalizado"_s, {u"userlistings/ListadosPersonalizados"_s}, {}},
        {u"FiltroListadoPersonalizado"_s, {u"userlistings/ListadosPersonalizados"_s}, {}},
        {u"FiltroPersonalizado"_s, {u"userlistings/FiltrosPersonalizados"_s}, {}},
        {u"FiltroPersonalizadoDetalle"_s, {u"userlistings/FiltrosPersonalizados"_s}, u"also into another farm's file, on its connection"_s},
        {u"PersonalizadoDatos"_s, {u"userlistings/ReportesPersonalizados"_s}, {}},
        {u"PersonalizadoDetalle"_s, {u"userlistings/ReportesPersonalizados"_s}, {}},
        {u"Lluvias"_s, {u"climate/CLluvias"_s}, {}},
        {u"RegistroITH"_s, {u"climate/CRegistroITH"_s}, {}},
        {u"Evento"_s, {u"animated/CEvento"_s}, {}},
        {u"MensajesEmail"_s, {u"utilities/Recordatorios"_s}, {}},
        {u"MensajesTexto"_s, {u"utilities/Recordatorios"_s}, {}},
        {u"DatosEmail"_s, {u"utilities/Recordatorios"_s}, {}},
        {u"DatosCelular"_s, {u"utilities/Recordatorios"_s}, {}},
        {u"ListaLabores"_s, {u"paddocks/RejillasPotrero"_s}, {}},
        {u"ListaTemas"_s, {u"paddocks/CatalogoTemas"_s}, {}},
        {u"Anotacion"_s, {u"paddocks/CatalogoTemas"_s}, {}},
        {u"InformePorParto"_s, {u"reports/DatosPorParto"_s}, {}},
        {u"InformePorTiempo"_s, {u"reports/TablaIndicadores"_s}, u"the indicator rows' values and their year"_s},
        {u"InformePorTiempoPersonalizado"_s, {u"userlistings/CPersonalizado"_s, u"userlistings/CPersonalizadoInforme"_s, u"userlistings/InformesPersonalizados"_s}, u"the lines of the farmer's report over time"_s},
        {u"ReporteActualizador"_s, {u"farmfile/ActualizadorFinca"_s}, {}},
        {u"EliminadosActualizador"_s, {u"farmfile/ActualizadorFinca"_s}, {}},
        {u"TransferenciaFinca"_s, {u"farmfile/basTransferenciaAnimal"_s}, {}},
        {u"ListaMotivosSalida"_s, {u"records/CListaMotivosSalida"_s}, {}},
        {u"PEscrotal"_s, {u"records/CPerimetroEscrotal"_s}, {}},
        {u"Lana"_s, {u"records/CLana"_s}, {}},
        {u"ListaHallazgos"_s, {u"records/CListaHallazgos"_s}, {}},
        {u"VitSesionOPU"_s, {u"inventory/CSesionOPU"_s}, {}},
        {u"VitSincronizacion"_s, {u"inventory/CSesionOPU"_s}, {}},
        {u"VitTecnico"_s, {u"inventory/CSesionOPU"_s}, {}},
        {u"VitProtocolo"_s, {u"inventory/CSesionOPU"_s}, {}},
        {u"Usuario"_s, {u"core/CUsuario"_s}, {}},
        {u"FechasListados"_s, {u"core/basFuncionesDatos"_s}, u"GuardarFechasListados"_s},
        {u"RegistroEliminado"_s, {u"core/basFuncionesDatos"_s, u"core/EscritorTabla"_s, u"core/CDatosCentralizacion"_s},
         u"the tombstones: written before each delete, cleared with the synchronisation bookkeeping"_s},
        {u"RegistroErrores"_s, {u"core/FarmHandles"_s}, u"the error handler's log"_s},
        {u"Paises"_s, {u"paddocks/LugaresGranja"_s}, {}},
        {u"Departamentos"_s, {u"paddocks/LugaresGranja"_s}, {}},
        {u"Municipios"_s, {u"paddocks/LugaresGranja"_s}, {}},
        {u"ListaEmpleados"_s, {u"core/CListaGenerica"_s}, u"a coded list"_s},
        {u"ListaCuentasKardex"_s, {u"core/CListaGenerica"_s}, u"a coded list"_s},
        {u"ListaMotivosCompraKardex"_s, {u"core/CListaGenerica"_s}, u"a coded list"_s},
        {u"ListaMotivosSalidaKardex"_s, {u"core/CListaGenerica"_s}, u"a coded list"_s},
    };
}

// Work tables: rebuilt by each run that needs them, synchronised nowhere,
// written by the folder or class that builds them.
std::vector<Permiso> TablasDeTrabajo()
{
    // One text shared by the four rows whose tables the listing runs rebuild, so their reason
    // stays worded alike.
    const QString listados = u"rebuilt by each listing run"_s;
    // Names that look alike are separate tables with separate writers: PersonalizadoTemp belongs
    // to the whole listings/ folder, PersonalizadoTmp to two classes of userlistings.
    // Personalizado is the one table both folders may write, so it names both; neither folder lies
    // inside the other, though "userlistings/" ends with the text "listings/", and only a match
    // from the start of the path keeps them apart. No table stands both here and in Duenos; a
    // table that changes from one kind to the other moves its row.
    return {
        {u"Personalizado"_s, {u"listings/"_s, u"userlistings/"_s}, listados},
        {u"Personalizado2"_s, {u"listings/"_s}, listados},
        {u"PersonalizadoTemp"_s, {u"listings/"_s}, listados},
        {u"PersonalizadoTmp"_s, {u"userlistings/CPersonalizado"_s, u"userlistings/ApoyoPersonalizado"_s}, u"the copy a report keeps between its lines"_s},
        {u"PersonalizadoFiltradoTmp"_s, {u"userlistings/CPersonalizado"_s, u"userlistings/CPersonalizadoInforme"_s}, u"the run's selections of saved filters"_s},
        {u"CategoriasPersonalizado"_s, {u"userlistings/CPersonalizado"_s, u"userlistings/CPersonalizadoInforme"_s}, u"the categories of a report by category"_s},
        {u"PeriodosInforme"_s, {u"userlistings/CPersonalizado"_s, u"userlistings/CPersonalizadoInforme"_s}, u"the period rows of a report over time (temp)"_s},
        {u"PeriodosClaves"_s, {u"userlistings/CPersonalizado"_s}, u"the animals one period of a report over time reads (temp)"_s},
        {u"LecturasAbiertos"_s, {u"userlistings/LecturasPersonalizado"_s}, u"each animal's open-days dates for one report run (temp)"_s},
        {u"HembrasPorParto"_s, {u"reports/DatosPorParto"_s}, u"the females' calving numbers of one report by calving (temp)"_s},
        {u"HembrasPorPartoDias"_s, {u"reports/DatosPorParto"_s}, u"the days each female's calvings are counted to, in one report by calving (temp)"_s},
        {u"Totales"_s, {u"listings/"_s}, listados},
        {u"TempInventarioKardex"_s, {u"inventory/ListadosKardex"_s}, u"each item's last count for one supplies listing"_s},
        {u"Incluidos"_s, {u"listings/"_s}, u"the selection of a listing or a report"_s},
        {u"ANOVA"_s, {u"listings/genetics/AnalisisGenetico"_s}, u"results of the genetic listings"_s},
        {u"HEREDABILIDAD"_s, {u"listings/genetics/AnalisisGenetico"_s}, u"results of the genetic listings"_s},
        {u"PesajesAjuste"_s, {u"listings/genetics/PesosAjustados"_s}, u"the adjusted weights of one listing"_s},
        {u"AnimalesInventario"_s, {u"listings/population/InventarioPyNP"_s}, u"each animal's last weighing, paddock and parents' names for one inventory"_s},
        {u"PesajesSalidas"_s, {u"listings/population/Salidas"_s}, u"the weighings of each animal that left, for one exits listing"_s},
        {u"PesajesEntradas"_s, {u"listings/population/Salidas"_s}, u"the last weighing of each animal that entered, for one entries listing"_s},
        {u"CalculadasMovimientos"_s, {u"listings/population/Salidas"_s}, u"each moved animal's breed and category for one entries or exits copy"_s},
        {u"CalculadasInventario"_s, {u"listings/population/InventarioPyNP"_s}, u"each animal's breed and category for one inventory's copy"_s},
        {u"RazasCopia"_s, {u"listings/pipeline/TablasListado"_s}, u"each listed animal's breed for one copy that fills its breeds"_s},
        {u"PresentesPreventiva"_s, {u"listings/reproduction/PreventivaPlan"_s}, u"the present animals of one preventive plan"_s},
        {u"CalculadasPreventiva"_s, {u"listings/reproduction/PreventivaPlan"_s}, u"each animal's category and expected calving for one preventive plan's copy"_s},
        {u"AnimalesTraslado"_s, {u"listings/population/TrasladosPotrero"_s}, u"each animal's values for one paddock-moves listing"_s},
        {u"PotrerosTraslado"_s, {u"listings/population/TrasladosPotrero"_s}, u"the paddocks' names for one paddock-moves listing"_s},
        {u"ClavesTraslado"_s, {u"listings/population/TrasladosPotrero"_s}, u"the animals of one paddock-moves listing"_s},
        {u"FacturasFiltroLeche"_s, {u"listings/pipeline/FiltroLeche"_s}, u"the invoices one milk-market filter chose"_s},
        {u"FilasSinColumna"_s, {u"listings/pipeline/TablasCampo"_s}, u"the rows of one work table while it loses a column"_s},
        {u"FilasNumeradas"_s, {u"listings/pipeline/TablasCampo"_s}, u"the rows of one work table while its keys are numbered again"_s},
        {u"LaboresDeFilas"_s, {u"listings/field/ListadosCampo"_s}, u"the rows of one labours' copy with each row's labour"_s},
        {u"AnimalesHistorialPesajes"_s, {u"listings/reproduction/HistorialPesajes"_s}, u"the animals of one weighing history, in its order"_s},
        {u"FilasHistorialPesajes"_s, {u"listings/reproduction/HistorialPesajes"_s}, u"the rows of one weighing history"_s},
        {u"tmpPastoreo"_s, {u"listings/pipeline/CriteriosPotrero"_s}, u"the paddock criterion of one listing"_s},
        {u"SeleccionIlvo"_s, {u"registry/CSeleccionIlvo"_s}, u"the breed registry's check-list, refilled at each load"_s},
        {u"TempParto"_s, {u"reports/SeleccionInformes"_s}, u"the report selection"_s},
        {u"IncluidosDinamicos"_s, {u"reports/SeleccionInformes"_s}, u"the report selection"_s},
        {u"tempmediana"_s, {u"reports/Medianas"_s}, u"one median's values"_s},
        {u"tempmediana1"_s, {u"reports/Medianas"_s}, u"one median's values"_s},
        {u"PastoreoVisual"_s, {u"paddocks/EspacioPotreros"_s}, u"the paddock workspace's animal list"_s},
        {u"ANTEPASADOS"_s, {u"records/CAntepasado"_s}, u"one pedigree's ancestors"_s},
        {u"RangoAntepasados"_s, {u"records/CAntepasado"_s}, u"one pedigree's ancestors"_s},
        {u"VeskObjetos"_s, {u"core/db/DaoSchema"_s, u"core/db/SchemaObjects"_s, u"core/db/SavedQueries"_s}, u"the data layer's catalogue of saved queries and tables"_s},
        {u"VeskRelaciones"_s, {u"core/db/DaoSchema"_s}, u"the data layer's catalogue of relations"_s},
        {u"InformacionVideoData"_s, {u"animated/basVideodata"_s}, u"the animated chart's last generation"_s},
        {u"LactantesIndicador"_s, {u"indicators/CIndicador"_s}, u"the lactating females one page of indicators filters by"_s},
        {u"PresentesIndicador"_s, {u"indicators/CIndicador"_s}, u"the present animals one page of indicators filters by"_s},
        {u"IdentificacionCambios"_s, {u"records/CambiosIdentificacion"_s}, u"the animals written since the last identification pass (temp)"_s},
        {u"IdentificacionAlineada"_s, {u"records/CambiosIdentificacion"_s}, u"the columns the last identification pass left in line (temp)"_s},
    };
}

// The exceptions docs/architecture.md states: the updater levels a farm file
// to the template in one run, the transfer copies an animal's rows between
// two farm files. "*" is a table named at run time.
std::vector<Permiso> ExcepcionesDocumentadas()
{
    // Both reasons are shared by several rows. They are about the file that writes, not the table,
    // so a further table for the same file takes the same text.
    const QString actualizador = u"the updater levels the file to the template"_s;
    const QString transferencia = u"the transfer copies an animal's rows into another farm file"_s;
    // A file with a "*" row still has rows for the tables it names outright. The updater shows it:
    // "*" covers the tables it is handed while it runs, and Potreros, TipoIdentificacion,
    // EntradasKardex and sqlite_sequence are spelled out beside it. The last of these is SQLite's
    // own table of AUTOINCREMENT counters, and it has no owner in Duenos. Potreros does have one,
    // paddocks/CPotrero with basPotreros, and its row here adds a writer without changing who owns
    // the table.
    return {
        {u"*"_s, {u"farmfile/ActualizadorFinca"_s}, actualizador},
        {u"Potreros"_s, {u"farmfile/ActualizadorFinca"_s}, actualizador},
        {u"TipoIdentificacion"_s, {u"farmfile/ActualizadorFinca"_s}, actualizador},
        {u"EntradasKardex"_s, {u"farmfile/ActualizadorFinca"_s}, actualizador},
        {u"sqlite_sequence"_s, {u"farmfile/ActualizadorFinca"_s}, actualizador},
        {u"*"_s, {u"farmfile/basTransferenciaHistoria"_s}, transferencia},
        {u"Razas"_s, {u"farmfile/basTransferenciaHistoria"_s}, transferencia},
        {u"Aforos"_s, {u"drones/mapas/frmMapaDron"_s},
         u"the forage map adds the paddock's measurement through the table writer in its save's transaction"_s},
    };
}

// Known write bypasses: each is a table written around its owner. The
// list only shrinks; the test fails when one of them is gone and its row
// is still here.
std::vector<Permiso> ExcepcionesConocidas()
{
    // The empty braces make an empty vector, so this list grants nothing at present: a write
    // outside its table's owner has to be covered by the work tables, the documented exceptions or
    // the generic writers. A row added here takes the same three parts as in Duenos, with the
    // reason in the last.
    return {
    };
}

// Files that write a table whose name they are handed: the writers every
// owner goes through, and the few that act on every table of a kind.
std::vector<Permiso> EscritoresGenericos()
{
    // Every row says "*" because the table is known only when the writer is called, so the file is
    // what gets the permission and the note tells which tables it reaches. Tables written through
    // core/CTablaNombreValor, core/CListaGenerica or inventory/FilaLibro are declared in
    // descriptors, and those three have matching entries in r.descriptores below. A file can be in
    // both lists, as drones/RegistroAnalisis is: Duenos gives its six tables by name, and the row
    // here covers the writes that take the name from a definition.
    return {
        {u"*"_s, {u"core/EscritorTabla"_s}, u"the table writer"_s},
        {u"*"_s, {u"core/basFuncionesDatos"_s}, u"EliminarConRegistro, the tombstoned delete by catalogue number"_s},
        {u"*"_s, {u"core/CTablaNombreValor"_s}, u"the name/value tables of its owners (declared as descriptors)"_s},
        {u"*"_s, {u"core/CListaGenerica"_s}, u"the coded lists (declared as descriptors)"_s},
        {u"*"_s, {u"inventory/FilaLibro"_s}, u"the ledger records' row save (declared as descriptors)"_s},
        {u"*"_s, {u"core/db/RowSet"_s}, u"the recordset binding of the grids"_s},
        {u"*"_s, {u"core/PropietarioFilas"_s}, u"the owners' row writes for grids, each owner naming its own table"_s},
        {u"*"_s, {u"core/db/SchemaObjects"_s}, u"a make-table: the DAO shape's and the custom listing's"_s},
        {u"*"_s, {u"core/db/KeyTable"_s}, u"the connection's temporary key tables"_s},
        {u"*"_s, {u"entry/EventosEntrada"_s}, u"the tombstone of a row the entry grid deletes"_s},
        {u"*"_s, {u"animals/CAnimal"_s, u"animals/CAnimalFicha"_s}, u"an animal renumbered or deleted in every table that names it"_s},
        {u"*"_s, {u"animals/SaludAnimal"_s}, u"MedicionUltrasonido and Fertilidad, which it owns"_s},
        {u"*"_s, {u"records/CIdentificacion"_s}, u"Identificacion rebuilt when a type column is renamed"_s},
        {u"*"_s, {u"listings/genetics/AnalisisGenetico"_s, u"listings/pipeline/TablasCampo"_s}, u"the listings' work tables"_s},
        {u"*"_s, {u"reports/TablaIndicadores"_s}, u"the cells of the report tables it owns"_s},
        {u"*"_s, {u"userlistings/PasoCalculado"_s}, u"the user-defined listing table its builder names, emptied and written again"_s},
        {u"*"_s, {u"drones/RegistroAnalisis"_s}, u"the six analysis tables, each named by its definition"_s},
    };
}

// Reads go through db::Connection and its statements; the recordset shapes
// (the DAO and ADO classes) stay where a window binds a recordset to a
// grid, as adapters over the connection.
QStringList CabecerasDeRecordsets()
{
    // These are header paths with their extension, unlike the reader lists: they name what gets
    // included, not who may include it. A new recordset header under core/db has to be added here
    // to count as one.
    return {u"core/db/DaoDatabase.h"_s,   u"core/db/DaoRecordset.h"_s,
            u"core/db/DaoSchema.h"_s,    u"core/db/AdoConnection.h"_s, u"core/db/AdoRecordset.h"_s};
}

// Pairs files with the reason they may touch a recordset. There is no table name, since the
// permission is about the kind of access: entry/EventosEntrada is listed here for the recordset
// its window binds, and again in EscritoresGenericos for the tombstones it writes, and neither row
// stands in for the other.
std::vector<Lector> LectoresDeRecordsets()
{
    // One reason covers a group, so a new window that binds a recordset to a grid joins the long
    // fourth row, and a helper that opens the recordset for its window joins the fifth. The first
    // entry is the folder core/db/, which takes in the adapters themselves; the grid classes are
    // named one by one, so other files in core/grid gain nothing from them.
    return {
        {{u"core/db/"_s}, u"the DAO and ADO adapters over db::Connection"_s},
        {{u"core/FarmHandles"_s}, u"keeps the open farm's handles"_s},
        {{u"core/grid/DataGrid"_s, u"core/grid/GridSource"_s}, u"the grid's binding of a recordset"_s},
        {{u"animals/frmIdentificaciones"_s, u"animals/frmTrazabilidad"_s, u"capture/MarcoCapturaGrid"_s,
          u"capture/frmMicrochipCurativa"_s, u"inventory/frmSemenMovimiento"_s, u"economy/frmEconomia"_s, u"entry/CGridCalorServicio"_s, u"entry/CGridEmbrionLibro"_s,
          u"entry/CGridTransferenciaEmbrion"_s, u"entry/CGridUsuarioKardex"_s, u"entry/frmDatos"_s,
          u"entry/frmGridGrupos"_s, u"entry/frmSalud"_s, u"farmfile/frmReporteActualizador"_s,
          u"inventory/frmKardex"_s, u"inventory/frmKardexMovimiento"_s,
          u"inventory/frmSincronizacion"_s,
          u"paddocks/frmCoordenadasPotrero"_s, u"paddocks/frmDetallePotrero"_s, u"paddocks/frmGranja"_s,
          u"settings/frmParametros"_s, u"settings/frmParametrosComun"_s, u"utilities/frmLluviasRegistro"_s,
          u"utilities/frmMensajesEmail"_s,
          u"climate/frmITH"_s, u"indicators/PestanaDashboard"_s, u"animated/frmEventos"_s,
          u"registry/frmIlvoEnvioDatos"_s},
         u"windows that bind a recordset to a grid"_s},
        {{u"entry/EventosEntrada"_s, u"settings/ParametrosPreventiva"_s, u"settings/ParametrosRegistro"_s,
          u"settings/ParametrosValorizacion"_s, u"indicators/CColorRango"_s},
         u"open or handle the recordset their window binds to a grid"_s},
    };
}

// Found by this test: readers that still take the DAO or ADO handle (most
// of them only to reach the connection behind it, FarmHandles::farmConnection
// now) or keep one as a member. A moved reader takes its row with it.
std::vector<Lector> LectoresPorMover()
{
    // Empty, so no reader is waiting to be moved: a file that handles a recordset belongs in
    // LectoresDeRecordsets with a reason, or reaches the data through the connection.
    // ReglasPrograma still fills lectoresPorMover from this function.
    return {
    };
}

}  // namespace

// Gathers the lists above and adds the short ones that need no function of their own. Order counts
// in capas, which runs from the bottom layer to the top, so inserting a folder in the wrong place
// changes what it may depend on. A subfolder can rank apart from its parent: drones is tenth and
// drones/mapas sixteenth, above listings and reports, while core/db comes just below core. The
// layer of a nested folder therefore has to be looked up by its own path before its parent's.
Reglas ReglasPrograma()
{
    Reglas r;
    r.duenos = Duenos();
    r.tablasDeTrabajo = TablasDeTrabajo();
    // The two kinds of exception stay in separate fields, so a reader of the rules can tell a
    // lasting permission from one whose list is meant to shrink.
    r.excepcionesDocumentadas = ExcepcionesDocumentadas();
    r.excepcionesConocidas = ExcepcionesConocidas();
    r.escritoresGenericos = EscritoresGenericos();
    // The three descriptor types through which an owner hands its table's name to a shared writer:
    // inventory/FilaLibro, core/CTablaNombreValor and core/CListaGenerica, the same files that
    // EscritoresGenericos marks as declared by descriptors. A new writer of this kind needs an
    // entry in both places, or its owners' tables would be hidden behind the "*".
    r.descriptores = {{u"FilaLibro::Tabla"_s, 0}, {u"CTablaNombreValor::Tabla"_s, 0}, {u"CListaGenerica::Definicion"_s, 1, 6}};
    // Bottom first. Within the window areas: the ledger before the entry
    // that spends it, the chute capture on the entry rules, listings before
    // the reports built on them, the economy on the report engine, the
    // transfer on the listings' values, the farmer's own listings on both,
    // and the paddock workspace, which opens windows of most areas, last.
    r.capas = {u"statistics"_s, u"core/db"_s, u"core"_s, u"records"_s, u"climate"_s, u"utilities"_s, u"animals"_s,
               u"inventory"_s, u"settings"_s, u"drones"_s, u"entry"_s, u"capture"_s, u"listings"_s, u"reports"_s,
               u"simulators"_s, u"drones/mapas"_s, u"webanalysis"_s, u"multifarm"_s, u"webanalysis/stochastic"_s, u"climate/import"_s, u"climate/informes"_s,
               u"userlistings"_s, u"economy"_s, u"indicators"_s, u"animated"_s, u"farmfile"_s, u"paddocks"_s,
               u"registry"_s, u"sync"_s, u"shell"_s};
    // Window code can be reached two ways, through the project's own libraries, named here, or
    // through Qt's modules, named next. Both are CMake target names, so they have to match the
    // link lines letter for letter. Qt6::Core, which carries no user interface, is not in the
    // second list.
    r.bibliotecasDeVentanas = {u"vesk_core_grid"_s, u"vesk_shell"_s};
    r.modulosDeVentanas = {u"Qt6::Widgets"_s, u"Qt6::Gui"_s, u"Qt6::PrintSupport"_s, u"Qt6::WebEngineWidgets"_s,
                           u"Qt6::WebChannel"_s, u"Qt6::Charts"_s, u"Qt6::Test"_s};
    // Some deletes give their table by catalogue number, as the EliminarConRegistro note says, so
    // the number has to be turned into a name before an owner can be looked up. The lambda asks
    // the program's own TablaLocal, which keeps a second copy of that catalogue out of this file.
    // It captures nothing and so stays valid after this function returns.
    r.tablaDeNumero = [](int n) { return basSincronizador::TablaLocal(n); };
    r.cabecerasDeRecordsets = CabecerasDeRecordsets();
    r.lectoresDeRecordsets = LectoresDeRecordsets();
    // Accepted readers and readers still to be moved are handed over separately; a file that is
    // moved leaves this list without needing a row in the other.
    r.lectoresPorMover = LectoresPorMover();
    return r;
}

// Pairs a folder with the namespace its code is expected to open. The pairs are written out
// because no rule derives one from the other: listings/pipeline goes with basListados::camino and
// userlistings with personalizado, while calculadas keeps its name. A folder without a row has no
// namespace set here.
std::vector<EspacioCarpeta> EspaciosPrograma()
{
    // Each subfolder's namespace is nested in its parent's, so code in listings/pages, in
    // basListados::paginas, sees the names declared in basListados without qualifying them. Moving
    // a subfolder's namespace out of its parent's would break such unqualified uses. Prefixes
    // overlap: a file under listings/fast also lies under listings, so the longer path is the one
    // that gives basListados::rapidos.
    return {
        {u"listings"_s, u"basListados"_s},
        {u"listings/pipeline"_s, u"basListados::camino"_s},
        {u"listings/pages"_s, u"basListados::paginas"_s},
        {u"listings/columns"_s, u"basListados::columnas"_s},
        {u"listings/genetics"_s, u"basListados::genetica"_s},
        {u"listings/fast"_s, u"basListados::rapidos"_s},
        {u"listings/custom"_s, u"basListados::personalizados"_s},
        {u"listings/field"_s, u"basListados::campo"_s},
        {u"listings/population"_s, u"basListados::poblacion"_s},
        {u"listings/reproduction"_s, u"basListados::reproduccion"_s},
        {u"listings/calculadas"_s, u"basListados::calculadas"_s},
        {u"userlistings"_s, u"personalizado"_s},
        {u"userlistings/calculo"_s, u"personalizado::calculo"_s},
    };
}

}  // namespace arquitectura
