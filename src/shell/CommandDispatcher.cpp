#include "shell/CommandDispatcher.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/ProgramSettings.h"
#include "shell/EstilosVisuales.h"
#include "shell/ModoPantalla.h"
#include "shell/Ribbon.h"
#include "shell/RibbonComandos.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <exception>

static_assert(CommandDispatcher::kIdTablet == RibbonComandos::kIdTablet);
static_assert(CommandDispatcher::kIdComputador == RibbonComandos::kIdComputador);

namespace {

// The actions this version has, besides the style, font and window-list
// ranges. Every other routed id answers that the function is not available
// yet; an id moves here when the window it opens exists and its handler is
// registered.
constexpr int kComandosVivos[] = {
    400, 401, 402, 403, 407, 409, 410, 411, 412, 413,            // farm file (application menu)
    1444,                                                        // start page
    1445,                                                        // calculator
    1448,                                                        // system parameters
    801, 803, 804,                                               // animal record, animal exits
    902, 622, 623, 624,                                          // heats and services, embryo ledger
    1343, 1344, 1345,                                            // ledger options and users
    500, 701, 950, 951,                                          // farm, paddock workspace, paddock map, track map
    1449,                                                        // rows per listing page
    903, 904, 905, 906, 1002, 1003, 1004, 1102, 1103, 1104,      // data entry (frmDatos)
    1202, 1203, 1204, 1458, 1459, 618, 1326, 601, 620, 1477, 522,
    CommandDispatcher::kIdComputador, CommandDispatcher::kIdTablet,
    821,                                                         // population report by time
    918, 919, 920, 921, 922, 923, 945, 1006, 1007, 1106,         // reproduction, lactation and weaning listings
    1107, 1108, 1109, 1119, 1120, 1460, 1461,                    // weight, fattening, shearing, ultrasound
    1206, 1207, 1208, 1209, 1210, 1301,                          // health listings, abortions, calendar
    933, 1009, 820, 1110, 1211,                                  // herd monitors
    1413,                                                        // custom listing to a workbook
    1303, 1304, 1454, 1456, 939, 515,                            // genetic listings 36, 37, 67, 68, 71 and the ANOVA wizard
    944,                                                         // heats, services and conceptions by time
    823,                                                         // population report by calving number
    808, 809, 810, 811, 812, 813, 814, 815, 816, 817, 916, 917, 705, 706, 1462,  // population listings
    703, 704, 617, 523, 200, 527, 528, 503,                      // field listings: labours, production, supplements, analyses, rain
    1111, 1113,                                                  // meat reports by time and by calving number
    935, 937,                                                    // reproduction reports by time and by calving number
    1010, 1012,                                                  // milk reports by time and by calving number
    405, 406,                                                    // farm file updater and its report
    1011, 1112, 822, 936,                                        // analysis trees: milk, meat, population, reproduction
    1403, 1411,                                                  // event import: chips, weighings
    824, 825,                                                    // population by breed purity, and of a sire's offspring
    1416, 1417, 1419, 1420, 1428, 1418, 1429,                    // reader windows: record, paddock, exit, service, health, group
    806,                                                         // groups workspace
    1320,                                                        // milk market by time
    521, 1415,                                                   // multi-event entry for one animal: keyboard, reader
    1407, 1408, 1404,                                            // event import: births, milk recordings, exits
    1410, 1406, 1405, 1409,                                      // event import: weanings, checks, services, drying-offs
    1402, 1479,                                                  // event import: animals, animals with genealogy
    938, 940,                                                    // reproduction by breed purity, and of a sire's offspring
    1455, 1453, 1464, 1115,                                      // milk and meat by breed purity, and of a sire's offspring
    1421, 1422,                                                  // chute capture grids: pregnancy checks, births
    1425, 1426, 1427,                                            // chute capture grids: weanings, weighings, body condition
    1423, 1424,                                                  // chute capture grids: milk recording, drying-off
};

constexpr int kPrimerEstilo = 2890;
constexpr int kUltimoEstilo = 2902;
constexpr int kPrimeraVentana = 3000;
constexpr int kUltimaVentana = 3999;
constexpr int kPrimeraFuente = 32883;
constexpr int kUltimaFuente = 32886;
// m_AlturaFuente: ribbon font heights of "System Default", "Normal", "Large", "Extra Large".
constexpr int kAlturasFuente[] = {0, 11, 13, 16};

bool enRango(int id, int desde, int hasta)
{
    return id >= desde && id <= hasta;
}

// A route of an id that only opens its list, or runs nothing by design.
RutaComando nada(int id)
{
    RutaComando r;
    r.id = id;
    r.requiereFinca = false;
    return r;
}

std::vector<RutaComando> crearRutas()
{
    // id, action, argument, report type, listing code, iAsociacion,
    // clears the "from the animal window" flag, needs an open farm.
    return {
        {400, "mnuArAbrir_Click", 0, 0, 0, -1, false, false},
        {401, "mnuArCerrar_Click", 0, 0, 0, -1, false, true},
        {402, "mnuNueva_Click", 0, 0, 0, -1, false, false},
        {403, "GuardarReporteComo", 0, 0, 0, -1, false, true},
        nada(404),
        {405, "mnuArActualizarVersionArchivo_Click", 0, 0, 0, -1, false, false},
        {406, "mnuArActualizarVersionReporte_Click", 0, 0, 0, -1, false, true},
        {407, "mnuArActualizarTrazabilidad_Click", 0, 0, 0, -1, false, true},
        nada(408),
        {409, "SacarCopiaExterna", 0, 0, 0, -1, false, true},
        {410, "RestaurarCopiaExterna", 0, 0, 0, -1, false, false},
        {411, "mnuArImprimir_Click", 0, 0, 0, -1, false, true},
        {412, "mnuArSalir_Click", 0, 0, 0, -1, false, false},
        {413, "CompactAndRepairDataBase", 0, 0, 0, -1, false, false},
        nada(0),
        nada(1),
        {199, "ImagenDron", 4, 0, 0, -1, false, true},
        {200, "mnuLiAlim_Click", 102, 0, 0, -1, false, true},
        {500, "frmGranja", 0, 0, 0, -1, false, true},
        {501, "mnuLluvias_Click", 0, 0, 0, -1, false, true},
        {502, "mnuReLluvias_Click", 0, 0, 0, -1, false, true},
        {503, "mnuLiLluvias_Click", 0, 0, 0, -1, false, true},
        {504, "MostrarMapa", 0, 0, 0, -1, false, true},
        {505, "ImagenDron", 0, 0, 0, -1, false, true},
        {526, "ImagenDron", 1, 0, 0, -1, false, true},
        {525, "ImagenDron", 2, 0, 0, -1, false, true},
        {524, "ImagenDron", 3, 0, 0, -1, false, true},
        {506, "mnuFincaGraficoDron_Click", 0, 0, 0, -1, false, true},
        {507, "mnuDaEmail_Click", 0, 0, 0, -1, false, true},
        {508, "AbrirEventos", 0, 0, 0, -1, false, true},
        {509, "AbrirVideodata", 6, 0, 0, -1, false, true},
        {510, "AbrirRegistroHumedadTemperatura", 0, 0, 0, -1, false, true},
        {511, "mnuFincaGraficoITH_Click", 0, 0, 0, -1, false, true},
        {512, "mnuFincaGraficoTemperatura_Click", 0, 0, 0, -1, false, true},
        {513, "mnuFincaGraficoHumedad_Click", 0, 0, 0, -1, false, true},
        {514, "MostrarSistemaExperto", 0, 0, 0, -1, false, true},
        {515, "AbrirListadoAnova", 0, 0, 69, -1, false, true},
        {516, "GenerarIndicadoresEstocasticoService", 0, 0, 0, -1, false, true},
        {521, "AbrirDatosGeneral", 0, 0, 0, -1, false, true},
        {522, "AbrirRegistroDispositivos", 0, 0, 0, -1, false, true},
        {523, "mnuLiAlim_Click", 96, 0, 0, -1, false, true},
        {527, "mnuLiAlim_Click", 103, 0, 0, -1, false, true},
        {528, "mnuLiAlim_Click", 104, 0, 0, -1, false, true},
        {529, "mnuDashBoard_Click", 0, 0, 0, -1, false, true},
        {530, "mnuDashBoardView_Click", 0, 0, 0, -1, false, true},
        {531, "MostrarChat", 0, 0, 0, -1, false, true},
        {550, "mnuSimCapCO2_Click", 0, 0, 0, -1, false, true},
        {551, "mnuSimCO2Leche_Click", 0, 0, 0, -1, false, true},
        {552, "mnuSimCO2Carne_Click", 0, 0, 0, -1, false, true},
        {553, "mnuSimCO2Dobleproposito_Click", 0, 0, 0, -1, false, true},
        {554, "mnuSimCapCO2Arboles_Click", 0, 0, 0, -1, false, true},
        nada(555),
        nada(197),
        {601, "AbrirListaInsumos", 0, 0, 0, -1, false, true},
        {602, "AbrirInventarioKardex", 0, 0, 0, -1, false, true},
        {603, "mnuDaKardexEntradas_Click", 0, 0, 0, -1, false, true},
        {604, "mnuDaKardexSalidas_Click", 0, 0, 0, -1, false, true},
        {606, "AbrirListadoKardex", 31, 0, 0, -1, false, true},
        {607, "AbrirListadoKardex", 32, 0, 0, -1, false, true},
        {608, "AbrirListadoKardex", 33, 0, 0, -1, false, true},
        {609, "AbrirListadoKardex", 91, 0, 0, -1, false, true},
        {610, "AbrirListadoKardex", 92, 0, 0, -1, false, true},
        {621, "AbrirListadoKardex", 100, 0, 0, -1, false, true},
        {611, "mnuDaSemenInventario_Click", 0, 0, 0, -1, false, true},
        {612, "AbrirEntradasSemen", 0, 0, 0, -1, false, true},
        {613, "mnuDaSemenSalidas_Click", 0, 0, 0, -1, false, true},
        {614, "AbrirListadoSemen", 34, 0, 0, -1, false, true},
        {615, "AbrirListadoSemen", 35, 0, 0, -1, false, true},
        {616, "AbrirListadoSemen", 36, 0, 0, -1, false, true},
        {617, "mnuLiAlim_Click", 27, 0, 0, -1, false, true},
        {618, "mnuDaInsumosProveedores_Click", 0, 0, 0, -1, false, true},
        {619, "AbrirTransferenciaElementos", 0, 0, 0, -1, false, true},
        {620, "AbrirInsumosActivos", 0, 0, 0, -1, false, true},
        {622, "mnuDaEmbrionInventario_Click", 0, 0, 0, -1, false, true},
        {623, "AbrirEntradaEmbriones", 0, 0, 0, -1, false, true},
        {624, "mnuDaEmbrionSalidas_Click", 0, 0, 0, -1, false, true},
        {625, "AbrirListadoEmbriones", 107, 0, 0, -1, false, true},
        {626, "AbrirListadoEmbriones", 108, 0, 0, -1, false, true},
        {627, "AbrirListadoEmbriones", 109, 0, 0, -1, false, true},
        {701, "frmPotreros", 0, 0, 0, -1, false, true},
        {703, "mnuLiAlim_Click", 25, 0, 0, -1, false, true},
        {704, "mnuLiAlim_Click", 26, 0, 0, -1, false, true},
        {705, "GenerarListadoTransferenciasEntrantes", 39, 0, 0, -1, false, true},
        {706, "GenerarListadoTransferenciasSalientes", 40, 0, 0, -1, false, true},
        {707, "mnuSimCapCarga_Click", 0, 0, 0, -1, false, true},
        {801, "frmAnimal", 0, 0, 0, -1, true, true},
        nada(802),
        {803, "frmAnimal", 0, 0, 0, -1, true, true},
        {804, "mnuDaSalidas_Click", 0, 0, 0, -1, false, true},
        {805, "mnuDaIdentificaciones_Click", 0, 0, 0, -1, false, true},
        {806, "mnuDaGrupos_Click", 0, 0, 0, -1, false, true},
        nada(807),
        {808, "mnuLiPobla_Click", 1, 0, 0, -1, false, true},
        {809, "mnuLiPobla_Click", 2, 0, 0, -1, false, true},
        {810, "mnuLiPobla_Click", 3, 0, 0, -1, false, true},
        {811, "mnuLiPobla_Click", 4, 0, 0, -1, false, true},
        {812, "mnuLiPobla_Click", 5, 0, 0, -1, false, true},
        {813, "mnuLiPobla_Click", 6, 0, 0, -1, false, true},
        {814, "mnuLiPobla_Click", 7, 0, 0, -1, false, true},
        {815, "mnuLiPobla_Click", 36, 0, 0, -1, false, true},
        {816, "mnuLiPobla_Click", 52, 0, 0, -1, false, true},
        {817, "mnuLiPyNP_Click", 41, 0, 0, -1, false, true},
        {819, "mnuLiEvaAniReg_Click", 0, 0, 0, -1, false, true},
        {820, "mnuLiMonitor_Click", 0, 0, 0, -1, false, true},
        {821, "mnuPoblacionPorTiempo_Click", 0, 1, 0, -1, false, true},
        {822, "GenerarInformePoblacionPorProductividad", 0, 2, 0, -1, false, true},
        {823, "mnuPoblacionPorParto_Click", 0, 5, 0, -1, false, true},
        {824, "GenerarInformeGeneticaPoblacion", 0, 5, 0, -1, false, true},
        {825, "mnuReProductorPob_Click", 0, 5, 0, -1, false, true},
        {826, "AbrirVideodata", 1, 0, 0, -1, false, true},
        {827, "MostrarSimuladorPoblacion", 0, 0, 0, -1, false, true},
        nada(901),
        {902, "mnuDaReprodCalSer_Click", 0, 0, 0, -1, false, true},
        {903, "mnuDaReprodPalp_Click", 0, 0, 0, -1, false, true},
        {904, "mnuDaReprodPart_Click", 0, 0, 0, -1, false, true},
        {905, "mnuDaReprodCast_Click", 0, 0, 0, -1, false, true},
        {906, "mnuDaReprodTrans_Click", 0, 0, 0, -1, false, true},
        nada(915),
        {916, "mnuLiRep_Click", 8, 0, 0, -1, false, true},
        {917, "mnuLiRep_Click", 9, 0, 0, -1, false, true},
        {918, "mnuLiRep_Click", 10, 0, 0, -1, false, true},
        {919, "mnuLiRep_Click", 11, 0, 0, -1, false, true},
        {920, "mnuLiRep_Click", 12, 0, 0, -1, false, true},
        {921, "mnuLiRep_Click", 66, 0, 0, -1, false, true},
        {922, "mnuLiRep_Click", 13, 0, 0, -1, false, true},
        {923, "mnuLiRep_Click", 14, 0, 0, -1, false, true},
        {945, "mnuLiRep_Click", 95, 0, 0, -1, false, true},
        nada(932),
        {933, "mnuLiMonitorReprod_Click", 0, 0, 0, -1, false, true},
        nada(934),
        {935, "GenerarInformeReproduccionPorTiempo", 0, 1, 0, -1, false, true},
        {936, "mnuReproducciónPorProductividad_Click", 0, 2, 0, -1, false, true},
        {937, "mnuReproduccionPartosRep_Click", 0, 5, 0, -1, false, true},
        {938, "GenerarInformeGeneticaReproduccion", 0, 5, 0, -1, false, true},
        {939, "mnuLiRep_Click", 71, 5, 0, -1, false, true},
        {940, "mnuReReproductorRep_Click", 0, 5, 0, -1, false, true},
        {944, "GenerarInformeTasaPrenezPorTiempo", 0, 5, 0, -1, false, true},
        {942, "AbrirVideodata", 2, 0, 0, -1, false, true},
        {943, "MostrarSimuladorReproduccion", 0, 0, 0, -1, false, true},
        nada(947),
        nada(948),
        nada(949),
        {950, "mnuRePotrerosGPS_Click", 0, 0, 0, -1, false, true},
        {951, "mnuReAnimalesGPS_Click", 0, 0, 0, -1, false, true},
        nada(1001),
        {1002, "mnuDaProdPrimOrd_Click", 0, 0, 0, -1, false, true},
        {1003, "mnuDaProdContLech_Click", 0, 0, 0, -1, false, true},
        {1004, "mnuDaProdSec_Click", 0, 0, 0, -1, false, true},
        nada(1005),
        {1006, "mnuLiProd_Click", 15, 0, 0, -1, false, true},
        {1007, "mnuLiProd_Click", 16, 0, 0, -1, false, true},
        {1009, "mnuLiMonitorProd_Click", 0, 0, 0, -1, false, true},
        {1010, "mnuProduccionPorTiempoLeche_Click", 0, 1, 0, -1, false, true},
        {1011, "mnuProducciónPorProductividad_Click", 0, 2, 0, -1, false, true},
        {1012, "mnuProduccionPorPartoLeche_Click", 0, 1, 0, -1, false, true},
        {1015, "AbrirVideodata", 3, 0, 0, -1, false, true},
        {1016, "mnuSimProdLeche_Click", 0, 0, 0, -1, false, true},
        nada(1101),
        {1102, "mnuDaProdPeso_Click", 0, 0, 0, -1, false, true},
        {1103, "mnuDaProdCondCorp_Click", 0, 0, 0, -1, false, true},
        {1104, "mnuDaProdDest_Click", 0, 0, 0, -1, false, true},
        nada(1105),
        {1106, "mnuLiProd_Click", 18, 0, 0, -1, false, true},
        {1107, "GenerarListadoProduccionCarne", 47, 0, 0, -1, false, true},
        {1108, "GenerarListadoProduccionCarne", 19, 0, 0, -1, false, true},
        {1109, "GenerarListadoProduccionCarne", 20, 0, 0, -1, false, true},
        {1119, "GenerarListadoProduccionCarne", 83, 0, 0, -1, false, true},
        {1120, "GenerarListadoProduccionCarne", 84, 0, 0, -1, false, true},
        {1110, "mnuLiMonitorPeso_Click", 0, 0, 0, -1, false, true},
        {1111, "mnuProduccionPorTiempoCarne_Click", 0, 1, 0, -1, false, true},
        {1112, "mnuProducciónDeCarne_Click", 0, 2, 0, -1, false, true},
        {1113, "mnuProduccionPorPartoCarne_Click", 0, 1, 0, -1, false, true},
        {1115, "mnuReReproductorProCar_Click", 0, 5, 0, -1, false, true},
        {1116, "AbrirVideodata", 4, 0, 0, -1, false, true},
        {1117, "mnuSimProdCarne_Click", 0, 0, 0, -1, false, true},
        {1118, "mnuSimCeba_Click", 0, 0, 0, -1, false, true},
        nada(1201),
        {1202, "mnuDaSaludPrev_Click", 0, 0, 0, -1, false, true},
        {1203, "mnuDaSaludCur_Click", 0, 0, 0, -1, false, true},
        {1204, "mnuDaSaludMast_Click", 0, 0, 0, -1, false, true},
        nada(1205),
        {1206, "mnuLiSalu_Click", 21, 0, 0, -1, false, true},
        {1207, "mnuLiSalu_Click", 22, 0, 0, -1, false, true},
        {1208, "mnuLiSalu_Click", 23, 0, 0, -1, false, true},
        {1209, "mnuLiSalu_Click", 24, 0, 0, -1, false, true},
        {1210, "mnuLiAbor_Click", 46, 0, 0, -1, false, true},
        {1211, "mnuLiMonitorMastitis_Click", 0, 0, 0, -1, false, true},
        {1301, "mnuLiCalendario_Click", 34, 0, 0, -1, false, true},
        {1303, "mnuLiProductividad_Click", 36, 0, 0, -1, false, true},
        {1304, "mnuLiProductividad_Click", 37, 0, 0, -1, false, true},
        {1305, "AbrirListadoPersonalizadoAsistente", 0, 0, 0, -1, false, true},
        nada(1306),
        {1307, "mnuDaEconomiaIngresos_Click", 0, 0, 0, -1, false, true},
        {1308, "mnuDaEconomiaEgresos_Click", 0, 0, 0, -1, false, true},
        nada(1309),
        {1310, "mnuLiEcon_Click", 28, 0, 0, -1, false, true},
        {1311, "mnuLiEcon_Click", 29, 0, 0, -1, false, true},
        {1312, "mnuLiEcon_Click", 30, 0, 0, -1, false, true},
        nada(1313),
        {1314, "mnuReEcon_Click", 1, 0, 0, -1, false, true},
        {1315, "mnuReEcon_Click", 2, 0, 0, -1, false, true},
        {1316, "mnuDaMercado_Click", 0, 0, 0, -1, false, true},
        nada(1317),
        {1318, "mnuLiMerLeche_Click", 43, 0, 0, -1, false, true},
        nada(1319),
        {1320, "mnuReMercadoLeche_Click", 0, 6, 0, -1, false, true},
        nada(1325),
        {1326, "AbrirCapitalizacion", 0, 0, 0, -1, false, true},
        nada(1327),
        {1328, "mnuLiCont_Click", 85, 0, 0, -1, false, true},
        {1329, "mnuLiCont_Click", 86, 0, 0, -1, false, true},
        {1330, "mnuLiCont_Click", 87, 0, 0, -1, false, true},
        {1331, "mnuLiCont_Click", 88, 0, 0, -1, false, true},
        {1332, "mnuLiCont_Click", 89, 0, 0, -1, false, true},
        {1333, "mnuLiCont_Click", 90, 0, 0, -1, false, true},
        {1341, "mnuLiCont_Click", 97, 0, 0, -1, false, true},
        {1342, "mnuLiCont_Click", 98, 0, 0, -1, false, true},
        {1334, "AbrirProcesoCapitalizacion", 0, 0, 0, -1, false, true},
        {1335, "EliminarUltimaCapitalizacion", 0, 0, 0, -1, false, true},
        nada(1338),
        {1339, "AbrirCierreInventarioMensual", 0, 0, 0, -1, false, true},
        {1340, "EliminarUltimoCosteoKardex", 0, 0, 0, -1, false, true},
        {1343, "mnuDaSemenParametros_Click", 0, 0, 0, -1, false, true},
        {1344, "mnuDaContabilidadUsuariosKardex_Click", 0, 0, 0, -1, false, true},
        {1345, "AbrirAdministracionKardex", 0, 0, 0, -1, false, true},
        {1346, "mnuDaFiltroPersonalizado_Click", 0, 0, 0, -1, false, true},
        {1347, "mnuLiPersonalizado_Click", 0, 0, 0, -1, false, true},
        {1348, "mnuLiPersonalizadoCategoria_Click", 0, 0, 0, -1, false, true},
        {1349, "mnuExportarReporte_Click", 0, 0, 0, -1, false, true},
        nada(1401),
        {1402, "AbrirCargaAnimales", 0, 0, 0, -1, false, true},
        {1479, "AbrirCargaAnimalesGenealogia", 0, 0, 0, -1, false, true},
        {1403, "AbrirCargaMicrochip", 0, 0, 0, -1, false, true},
        {1404, "mnuDaCargaSalidas_Click", 0, 0, 0, -1, false, true},
        {1405, "AbrirCargaServicios", 0, 0, 0, -1, false, true},
        {1406, "mnuDaCargaPalpaciones_Click", 0, 0, 0, -1, false, true},
        {1407, "AbrirCargaPartos", 0, 0, 0, -1, false, true},
        {1408, "mnuDaCargaLeche_Click", 0, 0, 0, -1, false, true},
        {1409, "AbrirCargaSecados", 0, 0, 0, -1, false, true},
        {1410, "mnuDaCargaDestete_Click", 0, 0, 0, -1, false, true},
        {1411, "AbrirCargaPesos", 0, 0, 0, -1, false, true},
        nada(1412),
        {1478, "mnuDaCargarITH_Click", 0, 0, 0, -1, false, true},
        {1413, "ExportarListadoExcel", 0, 0, 0, -1, false, true},
        nada(1414),
        {1415, "AbrirMicrochipGeneral", 0, 0, 0, -1, false, true},
        {1416, "AbrirMicrochipAnimal", 0, 0, 0, -1, false, true},
        {1417, "AbrirMicrochipCambioPotrero", 0, 0, 0, -1, false, true},
        {1418, "AbrirMicrochipGrupos", 0, 0, 0, -1, false, true},
        {1419, "AbrirMicrochipSalida", 0, 0, 0, -1, false, true},
        {1420, "AbrirMicrochipServicios", 0, 0, 0, -1, false, true},
        {1421, "AbrirMicrochipPalpacion", 0, 0, 0, -1, false, true},
        {1422, "AbrirMicrochipPartos", 0, 0, 0, -1, false, true},
        {1423, "AbrirMicrochipControlLechero", 0, 0, 0, -1, false, true},
        {1424, "AbrirMicrochipSecado", 0, 0, 0, -1, false, true},
        {1425, "AbrirMicrochipDestetes", 0, 0, 0, -1, false, true},
        {1426, "AbrirMicrochipPesajes", 0, 0, 0, -1, false, true},
        {1427, "AbrirMicrochipCondicionCorporal", 0, 0, 0, -1, false, true},
        {1428, "AbrirMicrochipPreventiva", 0, 0, 0, -1, false, true},
        {1429, "AbrirMicrochipCurativa", 0, 0, 0, -1, false, true},
        {1430, "frmIlvoEnvioDatos", 0, 0, 0, 0, false, true},
        {1463, "frmIlvoEnvioDatos", 0, 0, 0, 2, false, true},
        {1431, "mnuHeFoto_Click", 0, 0, 0, -1, false, true},
        {1432, "AbrirLectorITH", 0, 0, 0, -1, false, true},
        {1433, "SincronizacionSistemaCentralizado", 0, 0, 0, -1, false, false},
        {1444, "MostrarPantallaInicial", 0, 0, 0, -1, false, false},
        {1445, "Calculadora", 0, 0, 0, -1, false, false},
        {1446, "frmFechas", 0, 0, 0, -1, false, false},
        {1447, "AbrirListaTemas", 0, 0, 0, -1, false, true},
        {1448, "mnuHeParam_Click", 0, 0, 0, -1, false, true},
        {1449, "mnuHeOpciones_Click", 0, 0, 0, -1, false, true},
        nada(1451),
        {1452, "SeleccionarPantallaComputador", 0, 0, 0, -1, false, false},
        {1450, "SeleccionarPantallaTablet", 0, 0, 0, -1, false, false},
        {1453, "mnuReGeneticaProCar_Click", 0, 5, 0, -1, false, true},
        {1454, "mnuLiProductividad_Click", 67, 5, 0, -1, false, true},
        {1455, "mnuReGeneticaProLec_Click", 0, 5, 0, -1, false, true},
        {1456, "mnuLiProd_Click", 68, 5, 0, -1, false, true},
        {1458, "RegistrarMedicionUltrasonido", 0, 0, 0, -1, false, true},
        {1459, "mnuDaProdLana_Click", 0, 0, 0, -1, false, true},
        {1460, "GenerarListadoProduccionCarne", 62, 0, 0, -1, false, true},
        {1461, "GenerarListadoProduccionCarne", 63, 0, 0, -1, false, true},
        {1462, "mnuGenerarListadoTomaMuestra", 0, 0, 0, -1, false, true},
        {1464, "mnuReReproductorProLec_Click", 0, 5, 0, -1, false, true},
        {1477, "AbrirDispositivosAnimal", 0, 0, 0, -1, false, true},
        {1480, "mnuLiDiferenciasInvPot", 0, 0, 0, -1, false, true},
        {1501, "InformeLechePastoreo", 0, 0, 0, -1, false, true},
        {1502, "InformeCarnePastoreo", 0, 0, 0, -1, false, true},
    };
}

// The calculator of the "Escritorio" group: the configured program, else the
// first desktop calculator found.
QString programaCalculadora()
{
    const QString configurada = ProgramSettings::value(QStringLiteral("Herramientas/Calculadora")).toString();
    if (!configurada.isEmpty())
        return QStandardPaths::findExecutable(configurada);
    for (const char* nombre : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}) {
        const QString ruta = QStandardPaths::findExecutable(QString::fromLatin1(nombre));
        if (!ruta.isEmpty())
            return ruta;
    }
    return {};
}

}  // namespace

CommandDispatcher::CommandDispatcher(QObject* parent) : QObject(parent) {}

CommandDispatcher::~CommandDispatcher() = default;

const std::vector<RutaComando>& CommandDispatcher::rutas()
{
    static const std::vector<RutaComando> tabla = crearRutas();
    return tabla;
}

const RutaComando* CommandDispatcher::ruta(int id)
{
    for (const RutaComando& r : rutas())
        if (r.id == id)
            return &r;
    return nullptr;
}

const std::vector<int>& CommandDispatcher::idsVivos()
{
    static const std::vector<int> ids(std::begin(kComandosVivos), std::end(kComandosVivos));
    return ids;
}

bool CommandDispatcher::isLive(int id) const
{
    if (enRango(id, kPrimerEstilo, kUltimoEstilo) || enRango(id, kPrimeraVentana, kUltimaVentana)
        || enRango(id, kPrimeraFuente, kUltimaFuente))
        return true;
    return std::find(std::begin(kComandosVivos), std::end(kComandosVivos), id) != std::end(kComandosVivos);
}

QList<int> CommandDispatcher::vivosSinHandler() const
{
    QList<int> faltan;
    for (int id : idsVivos())
        if (!m_handlers.contains(id) && id != 1445 && id != kIdComputador && id != kIdTablet)
            faltan.append(id);
    return faltan;
}

void CommandDispatcher::registerHandler(int id, Handler handler)
{
    if (handler)
        m_handlers.insert(id, std::move(handler));
    else
        m_handlers.remove(id);
}

void CommandDispatcher::registerAccion(const QString& accion, std::function<void(int)> handler)
{
    for (const RutaComando& r : rutas()) {
        if (accion != QLatin1String(r.accion))
            continue;
        const int argumento = r.argumento;
        registerHandler(r.id, handler ? Handler([handler, argumento] { handler(argumento); }) : Handler());
    }
}

bool CommandDispatcher::hayFinca() const
{
    return farmOpen ? farmOpen() : ControlErrores::hayFincaAbierta();
}

bool CommandDispatcher::rechazar(int id, Resultado motivo)
{
    m_ultimo = motivo;
    if (motivo == Resultado::NoDisponible)
        Dialogos::MsgBox(kMensajeNoDisponible, Dialogos::vbInformation);
    else if (motivo == Resultado::SinFinca)
        Dialogos::MsgBox(kMensajeSinFinca, Dialogos::vbExclamation);
    emit comandoRechazado(id, motivo);
    return false;
}

bool CommandDispatcher::execute(int id)
{
    // Window list, styles and font heights act at once and touch no farm.
    if (enRango(id, kPrimeraVentana, kUltimaVentana)) {
        SeleccionarVentana(id);
        m_ultimo = Resultado::Ejecutado;
        return true;
    }
    if (enRango(id, kPrimerEstilo, kUltimoEstilo)) {
        EstilosVisuales::SetStyle(id, m_ribbon);
        m_ultimo = Resultado::Ejecutado;
        emit comandoEjecutado(id);
        return true;
    }
    if (enRango(id, kPrimeraFuente, kUltimaFuente)) {
        if (m_ribbon)
            m_ribbon->setAlturaFuente(kAlturasFuente[id - kPrimeraFuente]);
        m_ultimo = Resultado::Ejecutado;
        emit comandoEjecutado(id);
        return true;
    }

    const RutaComando* r = ruta(id);
    if (!r) {
        m_ultimo = Resultado::Desconocido;
        return false;
    }
    if (r->accion[0] == '\0') {
        // A list's own id runs nothing (its click opens the list); any other
        // command with nothing behind it says so instead of doing nothing.
        const RibbonControl* c = m_ribbon ? m_ribbon->control(id) : nullptr;
        if (c && c->tipo() != TipoControl::BotonDividido && c->tipo() != TipoControl::Popup
            && c->tipo() != TipoControl::BotonPopup)
            return rechazar(id, Resultado::NoDisponible);
        m_ultimo = Resultado::Ejecutado;
        return true;
    }
    // A long command yields to the event loop; a click meanwhile must not
    // start another one inside it (say, closing the farm under a listing).
    if (m_ocupado)
        return rechazar(id, Resultado::Ocupado);
    if (!isLive(id))
        return rechazar(id, Resultado::NoDisponible);
    if (r->requiereFinca && !hayFinca())
        return rechazar(id, Resultado::SinFinca);

    Handler handler = m_handlers.value(id);
    if (!handler && !esPropio(id)) {
        qWarning("Comando %d sin acción registrada", id);
        return rechazar(id, Resultado::NoDisponible);
    }

    if (r->tipoReporte != 0)
        m_valores.tipoReporte = r->tipoReporte;
    if (r->codigoListado != 0)
        m_valores.codigoListado = r->codigoListado;
    if (r->asociacion >= 0)
        m_valores.iAsociacion = r->asociacion;
    if (r->limpiaDesdeAnimal)
        m_valores.desdeVentanaAnimal = false;
    m_valores.argumento = r->argumento;

    struct Ocupado {
        bool& bandera;
        explicit Ocupado(bool& b) : bandera(b) { bandera = true; }
        ~Ocupado() { bandera = false; }
    } ocupado(m_ocupado);

    try {
        if (handler)
            handler();
        else
            ejecutarPropio(id);
    } catch (const std::exception& e) {
        // Handlers trap their own errors; one that escapes is logged and shown.
        const QString texto = QString::fromLocal8Bit(e.what());
        ControlErrores::ManejoErrores(ControlErrores::Err::Registro, texto, QStringLiteral("EjecutarComando"),
                                      QStringLiteral("frmPrincipal"), 1);
        Dialogos::MsgBox(texto, Dialogos::vbCritical);
        m_ultimo = Resultado::Ejecutado;
        return false;
    }
    m_ultimo = Resultado::Ejecutado;
    emit comandoEjecutado(id);
    return true;
}

bool CommandDispatcher::esPropio(int id) const
{
    return id == 1445 || id == kIdComputador || id == kIdTablet;
}

void CommandDispatcher::ejecutarPropio(int id)
{
    if (id == 1445) {
        const QString programa = programaCalculadora();
        if (programa.isEmpty() || !QProcess::startDetached(programa, {})) {
            Dialogos::MsgBox(QStringLiteral("No se encontró una calculadora instalada en el equipo."),
                             Dialogos::vbExclamation);
        }
        return;
    }
    if (id == kIdComputador || id == kIdTablet)
        cambiarModoPantalla(id == kIdTablet);
}

void CommandDispatcher::cambiarModoPantalla(bool tablet)
{
    // The ticked option is the mode of this run: choosing it does nothing.
    RibbonControl* opcion = m_ribbon ? m_ribbon->control(tablet ? kIdTablet : kIdComputador) : nullptr;
    if (opcion && opcion->marcado())
        return;
    const bool cerrar = tablet ? ModoPantalla::SeleccionarPantallaTablet()
                               : ModoPantalla::SeleccionarPantallaComputador();
    if (!cerrar)
        return;
    if (salir)
        salir();
    else if (m_ribbon && m_ribbon->window())
        m_ribbon->window()->close();
}

void CommandDispatcher::conectar(Ribbon* ribbon)
{
    if (m_ribbon)
        disconnect(m_ribbon, nullptr, this, nullptr);
    m_ribbon = ribbon;
    if (!ribbon)
        return;
    connect(ribbon, &Ribbon::commandTriggered, this, [this](int id) { execute(id); });
    connect(ribbon, &Ribbon::ventanasPorAbrir, this, &CommandDispatcher::LlenarListaVentanas);
}

void CommandDispatcher::setMdiArea(QMdiArea* area)
{
    m_mdi = area;
}

void CommandDispatcher::LlenarListaVentanas(QMenu* menu)
{
    if (!menu)
        return;
    menu->clear();
    m_ventanas.clear();
    if (!m_mdi)
        return;
    int contador = 1;
    const QList<QMdiSubWindow*> ventanas = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* marco : ventanas) {
        if (!marco->isVisible())
            continue;
        if (kPrimeraVentana + contador > kUltimaVentana)
            break;
        QWidget* ventana = marco->widget() ? marco->widget() : marco;
        QString titulo = ventana->windowTitle();
        if (titulo.isEmpty())
            titulo = marco->windowTitle();
        const int id = kPrimeraVentana + contador;
        // A literal "&" in a caption is no access key here.
        QAction* item = menu->addAction(QString(titulo).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setData(id);
        connect(item, &QAction::triggered, this, [this, id] { execute(id); });
        m_ventanas.insert(id, marco);
        ++contador;
    }
}

bool CommandDispatcher::SeleccionarVentana(int id)
{
    QWidget* ventana = m_ventanas.value(id);
    if (!ventana)
        return false;   // closed since the list was filled
    if (auto* marco = qobject_cast<QMdiSubWindow*>(ventana)) {
        if (marco->isMinimized())
            marco->showNormal();
        if (QMdiArea* area = marco->mdiArea())
            area->setActiveSubWindow(marco);
        if (marco->widget())
            marco->widget()->setFocus();
        return true;
    }
    ventana->raise();
    ventana->activateWindow();
    return true;
}
