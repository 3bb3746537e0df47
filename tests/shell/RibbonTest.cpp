#include "shell/CommandDispatcher.h"
#include "shell/EstadoMenus.h"
#include "shell/EstilosVisuales.h"
#include "shell/ModoPantalla.h"
#include "shell/Ribbon.h"
#include "shell/RibbonComandos.h"

#include "support/TestEnv.h"
#include "core/DialogService.h"
#include "core/RegTool.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>

// Readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

constexpr TipoControl B = TipoControl::Boton;
constexpr TipoControl S = TipoControl::BotonDividido;
constexpr TipoControl P = TipoControl::Popup;
constexpr TipoControl BP = TipoControl::BotonPopup;
constexpr TipoControl I = TipoControl::Item;
constexpr TipoControl C = TipoControl::Casilla;
constexpr TipoControl R = TipoControl::Radio;
constexpr TipoControl F = TipoControl::BotonPie;

// The ribbon as the catalogue gives it, in build order. `donde`: -1 tab row,
// 0 application menu, else the tab id. `lista`: the id of the split button or
// popup holding an item (-2 "Estilos", -3 "Fuente"), 0 when placed directly.
// Icon "*": the battery image chosen at start-up; "": no image.
struct FilaCatalogo {
    int donde;
    int grupo;
    int lista;
    int id;
    const char* caption;
    TipoControl tipo;
    const char* icono;
};

const FilaCatalogo kCatalogo[] = {
    {0, 0, 0, 400, "&Abrir Granja", I, "Abrir32.png"},
    {0, 0, 0, 401, "&Cerrar Granja", I, "Cerrar32.png"},
    {0, 0, 0, 402, "Crear Granja", I, "Nuevo32.png"},
    {0, 0, 0, 403, "&Guardar como... (reportes)", I, "Guardar32.png"},
    {0, 0, 0, 404, "&Actualización Archivo Granja", S, "Actualizar.png"},
    {0, 0, 404, 405, "Convertir una granja existe a la versión actual", I, ""},
    {0, 0, 404, 406, "Ver reporte de diferencias de la granja actual", I, ""},
    {0, 0, 404, 407, "Actualizar trazabilidad", I, ""},
    {0, 0, 404, 413, "Compactar base de datos", I, ""},
    {0, 0, 0, 408, "&Copia de Seguridad", S, "Backup32.png"},
    {0, 0, 408, 409, "Sacar backup", I, ""},
    {0, 0, 408, 410, "Restaurar", I, ""},
    {0, 0, 0, 411, "&Imprimir", I, "Imprimir32.png"},
    {0, 0, 0, 412, "Salir", F, ""},
    {-1, 0, 0, 0, "Ventanas", BP, ""},
    {-1, 0, 0, 1, "Opciones", P, ""},
    {-1, 0, 1, 0, "Estilos", P, ""},
    {-1, 0, -2, 2890, "Office 2007 Blue", I, ""},
    {-1, 0, -2, 2891, "Office 2007 Silver", I, ""},
    {-1, 0, -2, 2892, "Office 2007 Black", I, ""},
    {-1, 0, -2, 2893, "Office 2007 Aqua", I, ""},
    {-1, 0, -2, 2894, "Windows 7 Scenic", I, ""},
    {-1, 0, -2, 2895, "Office 2010 Blue", I, ""},
    {-1, 0, -2, 2896, "Office 2010 Silver", I, ""},
    {-1, 0, -2, 2897, "Office 2010 Black", I, ""},
    {-1, 0, -2, 2899, "Office 2013", I, ""},
    {-1, 0, -2, 2900, "VisualStudio 2015 Blue", I, ""},
    {-1, 0, -2, 2901, "VisualStudio 2015 Dark", I, ""},
    {-1, 0, -2, 2902, "VisualStudio 2015 Light", I, ""},
    {-1, 0, -2, 2898, "System", I, ""},
    {-1, 0, 1, 0, "Fuente", P, ""},
    {-1, 0, -3, 32883, "System Default", R, ""},
    {-1, 0, -3, 32884, "Normal", R, ""},
    {-1, 0, -3, 32885, "Large", R, ""},
    {-1, 0, -3, 32886, "Extra Large", R, ""},
    {101, 132, 0, 500, "&Granja", B, "Finca32.png"},
    {101, 177, 0, 1346, "Filtros", B, "Filtro32.png"},
    {101, 177, 0, 1305, "Listado", B, "PersonalizadoList32.png"},
    {101, 177, 0, 1347, "Reporte Tiempo", B, "PorTiempo32.png"},
    {101, 177, 0, 1348, "Reporte Categoría", B, "Personalizado32.png"},
    {101, 177, 0, 1349, "Exportar Reportes", B, "ExportarRep32.png"},
    {101, 136, 0, 1301, "Calendario Eventos", B, "CalendarioEventosList32.png"},
    {101, 136, 0, 507, "Programación E-mail", B, "CalendarioWeb32.png"},
    {101, 137, 0, 514, "Autodiagnóstico", B, "InteligenciaArtificial32.png"},
    {101, 137, 0, 531, "Chat VSK", B, "InteligenciaArtificial32.png"},
    {101, 137, 0, 515, "Anova", B, "Anova32.png"},
    {101, 137, 0, 516, "Proyecciones", B, "Estocastico32.png"},
    {101, 138, 0, 508, "Eventos", B, "Eventos32.png"},
    {101, 138, 0, 509, "General", B, "Videodata32.png"},
    {101, 202, 0, 1303, "Pesos Ajustados", B, "Grupo32.png"},
    {101, 202, 0, 1304, "Valor Relativo Vaca", B, "ProductividadList32.png"},
    {101, 193, 0, 521, "Entrada Multiple", B, "EntradaManual.png"},
    {101, 203, 0, 529, "Generar", B, "PorTiempo32.png"},
    {101, 203, 0, 530, "Visualizar", B, "EconomiaList32.png"},
    {101, 191, 0, 948, "Batería Cuellera", B, "*"},
    {101, 191, 0, 949, "Batería Chaleco", B, "*"},
    {102, 134, 0, 524, "Captación CO²", B, "Drone32.png"},
    {102, 134, 0, 528, "Listado", B, "Potrero32.png"},
    {102, 134, 0, 506, "Informe", B, "DroneInforme32.png"},
    {102, 134, 0, 555, "Huella de Carbono", S, "Simulador32.png"},
    {102, 134, 555, 550, "Captación de CO2", I, "Simulador32.png"},
    {102, 134, 555, 554, "Captación CO2 Árboles", I, "Simulador32.png"},
    {102, 134, 555, 551, "Huella CO2 en Leche", I, "Simulador32.png"},
    {102, 134, 555, 552, "Huella CO2 en Carne", I, "Simulador32.png"},
    {102, 134, 555, 553, "Huella CO2 en Doblepropósito", I, "Simulador32.png"},
    {102, 133, 0, 504, "Mapa", B, "Mapa32.png"},
    {102, 132, 0, 501, "Registrar", B, "LluviasEntrada32.png"},
    {102, 132, 0, 503, "Listado", B, "LluviasListado32.png"},
    {102, 132, 0, 502, "Informe", B, "LluviasInforme32.png"},
    {102, 135, 0, 510, "Registrar", B, "Humedad32.png"},
    {102, 135, 0, 522, "Dispositivos", B, "OpcionesPantalla.png"},
    {102, 135, 0, 512, "Temperatura", B, "LectorTemperatura32.png"},
    {102, 135, 0, 513, "Humedad", B, "LectorHumedadITH32.png"},
    {102, 135, 0, 511, "ITH", B, "LectorITH32.png"},
    {103, 189, 0, 618, "Proveedores", B, "PersonalizadoList32.png"},
    {103, 140, 0, 197, "Insumos", S, "SuplementacionList32.png"},
    {103, 140, 197, 601, "Lista Insumos", I, "SuplementacionList32.png"},
    {103, 140, 197, 620, "Insumos Activos", I, "PorTiempo32.png"},
    {103, 140, 0, 602, "Inventario", B, "KardexInventario32.png"},
    {103, 140, 0, 603, "Entradas", B, "KardexEntradas32.png"},
    {103, 140, 0, 604, "Salidas", B, "KardexSalidas32.png"},
    {103, 140, 0, 619, "Transferencia", B, "KardexSalidas32.png"},
    {103, 142, 0, 606, "Entradas", B, "KardexEntradasList32.png"},
    {103, 142, 0, 607, "Salidas", B, "KardexSalidasList32.png"},
    {103, 142, 0, 608, "Saldo", B, "KardexSaldoList32.png"},
    {103, 142, 0, 609, "Movimientos Periodo", B, "KardexSaldoList32.png"},
    {103, 142, 0, 621, "Costeo Periodo", B, "Economia32.png"},
    {103, 142, 0, 610, "Ficha Producto", B, "KardexSaldoList32.png"},
    {103, 141, 0, 611, "Inventario", B, "SemenInventario32.png"},
    {103, 141, 0, 612, "Entradas", B, "SemenEntradas32.png"},
    {103, 141, 0, 613, "Salidas", B, "SemenSalidas32.png"},
    {103, 143, 0, 614, "Entradas", B, "SemenEntradasList32.png"},
    {103, 143, 0, 615, "Salidas", B, "SemenSalidasList32.png"},
    {103, 143, 0, 616, "Saldo", B, "SemenSaldoList32.png"},
    {103, 204, 0, 622, "Inventario", B, "SemenInventario32.png"},
    {103, 204, 0, 623, "Entradas", B, "SemenEntradas32.png"},
    {103, 204, 0, 624, "Salidas", B, "SemenSalidas32.png"},
    {103, 205, 0, 625, "Entradas", B, "SemenEntradasList32.png"},
    {103, 205, 0, 626, "Salidas", B, "SemenSalidasList32.png"},
    {103, 205, 0, 627, "Saldo", B, "SemenSaldoList32.png"},
    {103, 144, 0, 617, "Listado", B, "SuplementacionList32.png"},
    {104, 195, 0, 505, "Bromatológico Caprinos Leche", B, "Drone32.png"},
    {104, 195, 0, 1501, "Lechería Cabras", B, "LechePasto.png"},
    {104, 196, 0, 526, "Bromatológico Ovinos Carne", B, "Drone32.png"},
    {104, 196, 0, 1502, "Carne Ovinos", B, "CarnePasto.png"},
    {104, 188, 0, 523, "Listado", B, "Potrero32.png"},
    {104, 188, 0, 506, "Informe", B, "DroneInforme32.png"},
    {104, 198, 0, 199, "Minerales", B, "DroneMinerales32.png"},
    {104, 198, 0, 200, "Listado", B, "Potrero32.png"},
    {105, 145, 0, 701, "Potrero", B, "Potrero32.png"},
    {105, 201, 0, 525, "Aforo", B, "Drone32.png"},
    {105, 201, 0, 527, "Listado", B, "Potrero32.png"},
    {105, 201, 0, 506, "Informe", B, "DroneInforme32.png"},
    {105, 146, 0, 703, "Costos Potreros", B, "PotreroLaboresPotreroList32.png"},
    {105, 146, 0, 704, "Producción Potreros", B, "PotreroProduccion32.png"},
    {105, 146, 0, 705, "Entrada Ganado", B, "PotreroEntradaGanadoList32.png"},
    {105, 146, 0, 706, "Salida Ganado", B, "PotreroSalidaGanadoList32.png"},
    {105, 147, 0, 707, "Capacidad de Carga", B, "Simulador32.png"},
    {106, 148, 0, 801, "Animal", B, "Animal32.png"},
    {106, 148, 0, 802, "Datos", S, "Poblacion32.png"},
    {106, 148, 802, 803, "Ficha Animal", I, ""},
    {106, 148, 802, 804, "Salidas", I, ""},
    {106, 148, 802, 805, "Identificaciones", I, ""},
    {106, 148, 0, 806, "Grupos", B, "Grupo32.png"},
    {106, 149, 0, 820, "Población", B, "GraficoControl32.png"},
    {106, 150, 0, 807, "Poblacionales", S, "PoblacionList32.png"},
    {106, 150, 807, 808, "Inventario Animales", I, ""},
    {106, 150, 807, 813, "Entradas Animales", I, ""},
    {106, 150, 807, 814, "Salidas Animales", I, ""},
    {106, 150, 807, 809, "Historias", I, ""},
    {106, 150, 807, 811, "Inventario Hembras en Crecimiento", I, ""},
    {106, 150, 807, 810, "Inventario Hembras Adultas", I, ""},
    {106, 150, 807, 812, "Inventario Machos", I, ""},
    {106, 150, 807, 815, "Trazabilidad", I, ""},
    {106, 150, 807, 816, "Identificaciones", I, ""},
    {106, 150, 807, 817, "Inventario P y NP", I, ""},
    {106, 150, 807, 819, "Animales para Registro", I, ""},
    {106, 151, 0, 821, "Tiempo", B, "PorTiempo32.png"},
    {106, 151, 0, 822, "Productividad", B, "PorProductividad32.png"},
    {106, 151, 0, 823, "Número Parto", B, "Parto32.png"},
    {106, 151, 0, 824, "Cruzamiento", B, "Cruzamiento32.png"},
    {106, 151, 0, 825, "Reproductor", B, "Reproductor32.png"},
    {106, 152, 0, 826, "Población", B, "Videodata32.png"},
    {106, 153, 0, 827, "Población", B, "SimuladorPoblacion32.png"},
    {107, 154, 0, 901, "Natural", S, "ReproduccionNatural32.png"},
    {107, 154, 901, 902, "Calores y servicios", I, ""},
    {107, 154, 901, 903, "Palpaciones", I, ""},
    {107, 154, 901, 904, "Partos", I, ""},
    {107, 154, 901, 905, "Castraciones", I, ""},
    {107, 154, 901, 906, "Transferencia de embriones", I, ""},
    {107, 155, 0, 932, "Control Reproductivo", S, "GraficoControl32.png"},
    {107, 155, 932, 933, "Vacía/Preñada", I, ""},
    {107, 155, 932, 934, "Control Reproductivo", I, ""},
    {107, 156, 0, 915, "Natural", S, "ReproduccionNaturalList32.png"},
    {107, 156, 915, 916, "Hembras en Crecimiento Vacías", I, ""},
    {107, 156, 915, 917, "Hembras Adultas Vacías", I, ""},
    {107, 156, 915, 918, "Hembras en Celo", I, ""},
    {107, 156, 915, 919, "Servicios en un Período", I, ""},
    {107, 156, 915, 920, "Hembras para Control Reproductivo", I, ""},
    {107, 156, 915, 921, "Controles Reproductivos Realizados", I, ""},
    {107, 156, 915, 922, "Hembras Preñadas", I, ""},
    {107, 156, 915, 923, "Partos en un Período", I, ""},
    {107, 156, 915, 1210, "Abortos en un Período", I, ""},
    {107, 157, 0, 935, "Tiempo", B, "PorTiempo32.png"},
    {107, 157, 0, 936, "Productividad", B, "PorProductividad32.png"},
    {107, 157, 0, 937, "Número Parto", B, "Parto32.png"},
    {107, 157, 0, 938, "Cruzamientos", B, "Cruzamiento32.png"},
    {107, 157, 0, 939, "Heredabilidad", B, "Genetica32.png"},
    {107, 157, 0, 940, "Reproductor", B, "Reproductor32.png"},
    {107, 157, 0, 944, "Tasa preñez", B, "PorTiempo32.png"},
    {107, 158, 0, 942, "Reproducción", B, "Videodata32.png"},
    {107, 159, 0, 943, "Reproducción", B, "Simulador32.png"},
    {108, 160, 0, 1001, "&Leche", S, "Leche32.png"},
    {108, 160, 1001, 1002, "1er Ordeño", I, ""},
    {108, 160, 1001, 1003, "Control Lechero", I, ""},
    {108, 160, 1001, 1004, "Secado", I, ""},
    {108, 161, 0, 1009, "Producción Leche", B, "GraficoControl32.png"},
    {108, 162, 0, 1005, "&Leche", S, "LecheList32.png"},
    {108, 162, 1005, 1006, "Lactancias Vigentes", I, ""},
    {108, 162, 1005, 1007, "Lactancias Terminadas", I, ""},
    {108, 163, 0, 1010, "Tiempo", B, "PorTiempo32.png"},
    {108, 163, 0, 1011, "Productividad", B, "PorProductividad32.png"},
    {108, 163, 0, 1012, "Número Parto", B, "Parto32.png"},
    {108, 163, 0, 1455, "Cruzamientos", B, "Cruzamiento32.png"},
    {108, 163, 0, 1456, "Heredabilidad", B, "Genetica32.png"},
    {108, 163, 0, 1464, "Reproductor", B, "Reproductor32.png"},
    {108, 164, 0, 1015, "Leche", B, "Videodata32.png"},
    {108, 165, 0, 1016, "Leche", B, "Simulador32.png"},
    {109, 166, 0, 1101, "&Carne", S, "Carne32.png"},
    {109, 166, 1101, 1102, "Peso", I, ""},
    {109, 166, 1101, 1103, "Condición Corporal", I, ""},
    {109, 166, 1101, 1104, "Destetes", I, ""},
    {109, 166, 1101, 1458, "Medición Ultrasonido", I, ""},
    {109, 167, 0, 1110, "Peso", B, "GraficoControl32.png"},
    {109, 168, 0, 1105, "&Carne", S, "CarneList32.png"},
    {109, 168, 1105, 1108, "Ganancia de Peso y Condición Corporal", I, ""},
    {109, 168, 1105, 1109, "Pesajes y/o Cond. Corp. en un Período", I, ""},
    {109, 168, 1105, 1106, "Crías a Destetar", I, ""},
    {109, 168, 1105, 1107, "Destetes en un Período", I, ""},
    {109, 168, 1105, 1461, "Medición Ultrasonido", I, ""},
    {109, 168, 1105, 1120, "Engorde Seguimiento Animales", I, ""},
    {109, 168, 1105, 1119, "Engorde Salida de Animales", I, ""},
    {109, 169, 0, 1111, "Tiempo", B, "PorTiempo32.png"},
    {109, 169, 0, 1112, "Productividad", B, "PorProductividad32.png"},
    {109, 169, 0, 1113, "Número Parto", B, "Parto32.png"},
    {109, 169, 0, 1453, "Cruzamientos", B, "Cruzamiento32.png"},
    {109, 169, 0, 1454, "Heredabilidad", B, "Genetica32.png"},
    {109, 169, 0, 1115, "Reproductor", B, "Reproductor32.png"},
    {109, 170, 0, 1116, "Cría", B, "Videodata32.png"},
    {109, 171, 0, 1117, "Cría", B, "Simulador32.png"},
    {109, 171, 0, 1118, "Ceba", B, "Simulador32.png"},
    {110, 172, 0, 1459, "&Lana", B, "LanaReg32.png"},
    {110, 173, 0, 1460, "&Lana", B, "LanaList32.png"},
    {111, 174, 0, 1201, "&Salud", S, "Salud32.png"},
    {111, 174, 1201, 1202, "Salud Preventiva", I, ""},
    {111, 174, 1201, 1203, "Salud Curativa", I, ""},
    {111, 174, 1201, 1204, "Prueba Mastitis", I, ""},
    {111, 175, 0, 1211, "Mastitis", B, "GraficoControl32.png"},
    {111, 176, 0, 1205, "&Salud", S, "SaludList32.png"},
    {111, 176, 1205, 1206, "Salud Preventiva (Por Aplicar)", I, ""},
    {111, 176, 1205, 1207, "Salud Preventiva (Ejecutado)", I, ""},
    {111, 176, 1205, 1208, "Casos Clínicos", I, ""},
    {111, 176, 1205, 1209, "Prueba de Mastitis", I, ""},
    {111, 176, 1205, 1462, "Toma de muestras", I, ""},
    {112, 178, 0, 1306, "Registrar", S, "Economia32.png"},
    {112, 178, 1306, 1307, "Ingresos", I, ""},
    {112, 178, 1306, 1308, "Egresos", I, ""},
    {112, 178, 0, 1309, "Listados", S, "EconomiaList32.png"},
    {112, 178, 1309, 1310, "Ingresos", I, ""},
    {112, 178, 1309, 1311, "Egresos", I, ""},
    {112, 178, 1309, 1312, "Valor Inventario Ganadero", I, ""},
    {112, 178, 0, 1313, "Informes", S, "EconomiaList32.png"},
    {112, 178, 1313, 1314, "General", I, ""},
    {112, 178, 1313, 1315, "Por Actividades", I, ""},
    {112, 179, 0, 1316, "Registrar", B, "Mercado32.png"},
    {112, 179, 0, 1317, "Listados", S, "MercadoList32.png"},
    {112, 179, 1317, 1318, "Leche", I, ""},
    {112, 179, 0, 1319, "Informes", S, "MercadoList32.png"},
    {112, 179, 1319, 1320, "Leche", I, ""},
    {112, 194, 0, 1325, "Registrar", S, "Economia32.png"},
    {112, 194, 1325, 1326, "Valor a Capitalizar", I, ""},
    {112, 194, 1325, 1334, "Proceso de Capitalización y Depreciación", I, ""},
    {112, 194, 1325, 1335, "Eliminar Última Capitalización y Depreciación", I, ""},
    {112, 194, 0, 1327, "Listados", S, "EconomiaList32.png"},
    {112, 194, 1327, 1328, "Valorización y Depreciación Activo Fijo Biológico (Ovejas y Reproductores)", I, ""},
    {112, 194, 1327, 1341, "Depreciación Activo Fijo Biológico en un Periodo", I, ""},
    {112, 194, 1327, 1342, "Depreciación Activo Fijo Biológico en Ciclo de Vida", I, ""},
    {112, 194, 1327, 1329, "Salidas Activo Fijo Biológico (Ovejas y Reproductores)", I, ""},
    {112, 194, 1327, 1330, "Entradas Activo Fijo Biológico (Borregas de vientre al parto, entrada ovejas y/o reproductores)", I, ""},
    {112, 194, 1327, 1331, "Capitalización Activo Biológico en proceso de crecimiento y/o engorde", I, ""},
    {112, 194, 1327, 1332, "Salidas Activo Biológico Proceso de crecimiento - engorde", I, ""},
    {112, 194, 1327, 1333, "Entradas Activo Biológico entradas de animales a crecimiento y engorde", I, ""},
    {112, 194, 0, 1338, "Kardex", S, "Economia32.png"},
    {112, 194, 1338, 1339, "Cierre Inventario Mensual", I, ""},
    {112, 194, 1338, 1340, "Eliminar Último Costeo", I, ""},
    {112, 194, 1338, 1343, "Parámetros", I, ""},
    {112, 194, 1338, 1344, "Usuarios Kárdex", I, ""},
    {112, 194, 1338, 1345, "Administración Kárdex", I, ""},
    {120, 180, 0, 1401, "&Importar", S, "Excel32.png"},
    {120, 180, 1401, 1402, "Animal", I, ""},
    {120, 180, 1401, 1479, "Animal Genealogía", I, ""},
    {120, 180, 1401, 1403, "Microchip", I, ""},
    {120, 180, 1401, 1404, "Salidas", I, ""},
    {120, 180, 1401, 1405, "Servicios", I, ""},
    {120, 180, 1401, 1406, "Controles Reproductivos", I, ""},
    {120, 180, 1401, 1407, "Partos", I, ""},
    {120, 180, 1401, 1408, "Control Lechero", I, ""},
    {120, 180, 1401, 1409, "Secado", I, ""},
    {120, 180, 1401, 1410, "Destete", I, ""},
    {120, 180, 1401, 1411, "Peso", I, ""},
    {120, 180, 1401, 1412, "Datos Adicionales", I, ""},
    {120, 180, 1401, 1478, "ITH", I, ""},
    {120, 180, 0, 1413, "Exportar", B, "Excel32.png"},
    {120, 181, 0, 1414, "Lector Microchip", S, "SensorMicrochip32.png"},
    {120, 181, 1414, 1415, "Entrada Múltiple", I, ""},
    {120, 181, 1414, 1416, "Ficha Animal", I, ""},
    {120, 181, 1414, 1417, "Movimiento Potreros", I, ""},
    {120, 181, 1414, 1418, "Grupos", I, ""},
    {120, 181, 1414, 1419, "Salida Animales", I, ""},
    {120, 181, 1414, 1420, "Servicios", I, ""},
    {120, 181, 1414, 1421, "Control Reproductivo", I, ""},
    {120, 181, 1414, 1422, "Partos", I, ""},
    {120, 181, 1414, 1423, "Control Lechero", I, ""},
    {120, 181, 1414, 1424, "Secados", I, ""},
    {120, 181, 1414, 1425, "Destetes", I, ""},
    {120, 181, 1414, 1426, "Peso", I, ""},
    {120, 181, 1414, 1427, "Condición Corporal", I, ""},
    {120, 181, 1414, 1428, "Salud Preventiva", I, ""},
    {120, 181, 1414, 1429, "Salud Curativa", I, ""},
    {120, 181, 0, 1431, "Cámara", B, "Camara32.png"},
    {120, 181, 0, 1432, "Lector ITH", B, "LectorITH32.png"},
    {120, 181, 0, 1477, "Animal Dispositivo", B, "Poblacion32.png"},
    {120, 182, 0, 1433, "Sincronizar", B, "SincronizacionInternet32.png"},
    {120, 206, 0, 1480, "Discrepancias Inv. - Potrero", B, "Poblacion32.png"},
    {120, 183, 0, 1430, "Envío Datos Ilvo", B, "Ilvo32.png"},
    {120, 187, 0, 1463, "Datos C.O.C", B, "Notepad32.png"},
    {120, 185, 0, 1444, "Pantalla Inicial", B, "PantallaInicial32.png"},
    {120, 185, 0, 1445, "Calculadora", B, "Calculadora32.png"},
    {120, 185, 0, 1446, "Calculadora de Fechas", B, "CalculadoraFechas32.png"},
    {120, 185, 0, 1447, "Anotaciones", B, "Notepad32.png"},
    {120, 191, 0, 947, "GPS Animales", S, "Mapa32.png"},
    {120, 191, 947, 950, "Rotación", I, ""},
    {120, 191, 947, 951, "Recorridos", I, ""},
    {120, 191, 0, 945, "Detección de Celos", B, "Reproductor32.png"},
    {120, 186, 0, 1448, "Parámetros", B, "Configuracion32.png"},
    {120, 186, 0, 1449, "Ajustar Listado", B, "AjustarImpresion32.png"},
    {120, 186, 0, 1451, "Opciones Pantalla", S, "OpcionesPantalla.png"},
    {120, 186, 1451, 1452, "Computador", C, ""},
    {120, 186, 1451, 1450, "Tablet", C, ""},
};

// Where each id goes: action name, argument, report type set before it.
struct FilaDespacho {
    int id;
    const char* accion;
    int argumento;
    int tipoReporte;
};

const FilaDespacho kDespacho[] = {
    {400, "mnuArAbrir_Click", 0, 0},
    {401, "mnuArCerrar_Click", 0, 0},
    {402, "mnuNueva_Click", 0, 0},
    {403, "GuardarReporteComo", 0, 0},
    {404, "", 0, 0},
    {405, "mnuArActualizarVersionArchivo_Click", 0, 0},
    {406, "mnuArActualizarVersionReporte_Click", 0, 0},
    {407, "mnuArActualizarTrazabilidad_Click", 0, 0},
    {408, "", 0, 0},
    {409, "SacarCopiaExterna", 0, 0},
    {410, "RestaurarCopiaExterna", 0, 0},
    {411, "mnuArImprimir_Click", 0, 0},
    {412, "mnuArSalir_Click", 0, 0},
    {413, "CompactAndRepairDataBase", 0, 0},
    {0, "", 0, 0},
    {1, "", 0, 0},
    {199, "ImagenDron", 4, 0},
    {200, "mnuLiAlim_Click", 102, 0},
    {500, "frmGranja", 0, 0},
    {501, "mnuLluvias_Click", 0, 0},
    {502, "mnuReLluvias_Click", 0, 0},
    {503, "mnuLiLluvias_Click", 0, 0},
    {504, "MostrarMapa", 0, 0},
    {505, "ImagenDron", 0, 0},
    {526, "ImagenDron", 1, 0},
    {525, "ImagenDron", 2, 0},
    {524, "ImagenDron", 3, 0},
    {506, "mnuFincaGraficoDron_Click", 0, 0},
    {507, "mnuDaEmail_Click", 0, 0},
    {508, "AbrirEventos", 0, 0},
    {509, "AbrirVideodata", 6, 0},
    {510, "AbrirRegistroHumedadTemperatura", 0, 0},
    {511, "mnuFincaGraficoITH_Click", 0, 0},
    {512, "mnuFincaGraficoTemperatura_Click", 0, 0},
    {513, "mnuFincaGraficoHumedad_Click", 0, 0},
    {514, "MostrarSistemaExperto", 0, 0},
    {515, "AbrirListadoAnova", 0, 0},
    {516, "GenerarIndicadoresEstocasticoService", 0, 0},
    {521, "AbrirDatosGeneral", 0, 0},
    {522, "AbrirRegistroDispositivos", 0, 0},
    {523, "mnuLiAlim_Click", 96, 0},
    {527, "mnuLiAlim_Click", 103, 0},
    {528, "mnuLiAlim_Click", 104, 0},
    {529, "mnuDashBoard_Click", 0, 0},
    {530, "mnuDashBoardView_Click", 0, 0},
    {531, "MostrarChat", 0, 0},
    {550, "mnuSimCapCO2_Click", 0, 0},
    {551, "mnuSimCO2Leche_Click", 0, 0},
    {552, "mnuSimCO2Carne_Click", 0, 0},
    {553, "mnuSimCO2Dobleproposito_Click", 0, 0},
    {554, "mnuSimCapCO2Arboles_Click", 0, 0},
    {555, "", 0, 0},
    {197, "", 0, 0},
    {601, "AbrirListaInsumos", 0, 0},
    {602, "AbrirInventarioKardex", 0, 0},
    {603, "mnuDaKardexEntradas_Click", 0, 0},
    {604, "mnuDaKardexSalidas_Click", 0, 0},
    {606, "AbrirListadoKardex", 31, 0},
    {607, "AbrirListadoKardex", 32, 0},
    {608, "AbrirListadoKardex", 33, 0},
    {609, "AbrirListadoKardex", 91, 0},
    {610, "AbrirListadoKardex", 92, 0},
    {621, "AbrirListadoKardex", 100, 0},
    {611, "mnuDaSemenInventario_Click", 0, 0},
    {612, "AbrirEntradasSemen", 0, 0},
    {613, "mnuDaSemenSalidas_Click", 0, 0},
    {614, "AbrirListadoSemen", 34, 0},
    {615, "AbrirListadoSemen", 35, 0},
    {616, "AbrirListadoSemen", 36, 0},
    {617, "mnuLiAlim_Click", 27, 0},
    {618, "mnuDaInsumosProveedores_Click", 0, 0},
    {619, "AbrirTransferenciaElementos", 0, 0},
    {620, "AbrirInsumosActivos", 0, 0},
    {622, "mnuDaEmbrionInventario_Click", 0, 0},
    {623, "AbrirEntradaEmbriones", 0, 0},
    {624, "mnuDaEmbrionSalidas_Click", 0, 0},
    {625, "AbrirListadoEmbriones", 107, 0},
    {626, "AbrirListadoEmbriones", 108, 0},
    {627, "AbrirListadoEmbriones", 109, 0},
    {701, "frmPotreros", 0, 0},
    {703, "mnuLiAlim_Click", 25, 0},
    {704, "mnuLiAlim_Click", 26, 0},
    {705, "GenerarListadoTransferenciasEntrantes", 39, 0},
    {706, "GenerarListadoTransferenciasSalientes", 40, 0},
    {707, "mnuSimCapCarga_Click", 0, 0},
    {801, "frmAnimal", 0, 0},
    {802, "", 0, 0},
    {803, "frmAnimal", 0, 0},
    {804, "mnuDaSalidas_Click", 0, 0},
    {805, "mnuDaIdentificaciones_Click", 0, 0},
    {806, "mnuDaGrupos_Click", 0, 0},
    {807, "", 0, 0},
    {808, "mnuLiPobla_Click", 1, 0},
    {809, "mnuLiPobla_Click", 2, 0},
    {810, "mnuLiPobla_Click", 3, 0},
    {811, "mnuLiPobla_Click", 4, 0},
    {812, "mnuLiPobla_Click", 5, 0},
    {813, "mnuLiPobla_Click", 6, 0},
    {814, "mnuLiPobla_Click", 7, 0},
    {815, "mnuLiPobla_Click", 36, 0},
    {816, "mnuLiPobla_Click", 52, 0},
    {817, "mnuLiPyNP_Click", 41, 0},
    {819, "mnuLiEvaAniReg_Click", 0, 0},
    {820, "mnuLiMonitor_Click", 0, 0},
    {821, "mnuPoblacionPorTiempo_Click", 0, 1},
    {822, "GenerarInformePoblacionPorProductividad", 0, 2},
    {823, "mnuPoblacionPorParto_Click", 0, 5},
    {824, "GenerarInformeGeneticaPoblacion", 0, 5},
    {825, "mnuReProductorPob_Click", 0, 5},
    {826, "AbrirVideodata", 1, 0},
    {827, "MostrarSimuladorPoblacion", 0, 0},
    {901, "", 0, 0},
    {902, "mnuDaReprodCalSer_Click", 0, 0},
    {903, "mnuDaReprodPalp_Click", 0, 0},
    {904, "mnuDaReprodPart_Click", 0, 0},
    {905, "mnuDaReprodCast_Click", 0, 0},
    {906, "mnuDaReprodTrans_Click", 0, 0},
    {915, "", 0, 0},
    {916, "mnuLiRep_Click", 8, 0},
    {917, "mnuLiRep_Click", 9, 0},
    {918, "mnuLiRep_Click", 10, 0},
    {919, "mnuLiRep_Click", 11, 0},
    {920, "mnuLiRep_Click", 12, 0},
    {921, "mnuLiRep_Click", 66, 0},
    {922, "mnuLiRep_Click", 13, 0},
    {923, "mnuLiRep_Click", 14, 0},
    {945, "mnuLiRep_Click", 95, 0},
    {932, "", 0, 0},
    {933, "mnuLiMonitorReprod_Click", 0, 0},
    {934, "", 0, 0},
    {935, "GenerarInformeReproduccionPorTiempo", 0, 1},
    {936, "mnuReproducciónPorProductividad_Click", 0, 2},
    {937, "mnuReproduccionPartosRep_Click", 0, 5},
    {938, "GenerarInformeGeneticaReproduccion", 0, 5},
    {939, "mnuLiRep_Click", 71, 5},
    {940, "mnuReReproductorRep_Click", 0, 5},
    {944, "GenerarInformeTasaPrenezPorTiempo", 0, 5},
    {942, "AbrirVideodata", 2, 0},
    {943, "MostrarSimuladorReproduccion", 0, 0},
    {947, "", 0, 0},
    {948, "", 0, 0},
    {949, "", 0, 0},
    {950, "mnuRePotrerosGPS_Click", 0, 0},
    {951, "mnuReAnimalesGPS_Click", 0, 0},
    {1001, "", 0, 0},
    {1002, "mnuDaProdPrimOrd_Click", 0, 0},
    {1003, "mnuDaProdContLech_Click", 0, 0},
    {1004, "mnuDaProdSec_Click", 0, 0},
    {1005, "", 0, 0},
    {1006, "mnuLiProd_Click", 15, 0},
    {1007, "mnuLiProd_Click", 16, 0},
    {1009, "mnuLiMonitorProd_Click", 0, 0},
    {1010, "mnuProduccionPorTiempoLeche_Click", 0, 1},
    {1011, "mnuProducciónPorProductividad_Click", 0, 2},
    {1012, "mnuProduccionPorPartoLeche_Click", 0, 1},
    {1015, "AbrirVideodata", 3, 0},
    {1016, "mnuSimProdLeche_Click", 0, 0},
    {1101, "", 0, 0},
    {1102, "mnuDaProdPeso_Click", 0, 0},
    {1103, "mnuDaProdCondCorp_Click", 0, 0},
    {1104, "mnuDaProdDest_Click", 0, 0},
    {1105, "", 0, 0},
    {1106, "mnuLiProd_Click", 18, 0},
    {1107, "GenerarListadoProduccionCarne", 47, 0},
    {1108, "GenerarListadoProduccionCarne", 19, 0},
    {1109, "GenerarListadoProduccionCarne", 20, 0},
    {1119, "GenerarListadoProduccionCarne", 83, 0},
    {1120, "GenerarListadoProduccionCarne", 84, 0},
    {1110, "mnuLiMonitorPeso_Click", 0, 0},
    {1111, "mnuProduccionPorTiempoCarne_Click", 0, 1},
    {1112, "mnuProducciónDeCarne_Click", 0, 2},
    {1113, "mnuProduccionPorPartoCarne_Click", 0, 1},
    {1115, "mnuReReproductorProCar_Click", 0, 5},
    {1116, "AbrirVideodata", 4, 0},
    {1117, "mnuSimProdCarne_Click", 0, 0},
    {1118, "mnuSimCeba_Click", 0, 0},
    {1201, "", 0, 0},
    {1202, "mnuDaSaludPrev_Click", 0, 0},
    {1203, "mnuDaSaludCur_Click", 0, 0},
    {1204, "mnuDaSaludMast_Click", 0, 0},
    {1205, "", 0, 0},
    {1206, "mnuLiSalu_Click", 21, 0},
    {1207, "mnuLiSalu_Click", 22, 0},
    {1208, "mnuLiSalu_Click", 23, 0},
    {1209, "mnuLiSalu_Click", 24, 0},
    {1210, "mnuLiAbor_Click", 46, 0},
    {1211, "mnuLiMonitorMastitis_Click", 0, 0},
    {1301, "mnuLiCalendario_Click", 34, 0},
    {1303, "mnuLiProductividad_Click", 36, 0},
    {1304, "mnuLiProductividad_Click", 37, 0},
    {1305, "AbrirListadoPersonalizadoAsistente", 0, 0},
    {1306, "", 0, 0},
    {1307, "mnuDaEconomiaIngresos_Click", 0, 0},
    {1308, "mnuDaEconomiaEgresos_Click", 0, 0},
    {1309, "", 0, 0},
    {1310, "mnuLiEcon_Click", 28, 0},
    {1311, "mnuLiEcon_Click", 29, 0},
    {1312, "mnuLiEcon_Click", 30, 0},
    {1313, "", 0, 0},
    {1314, "mnuReEcon_Click", 1, 0},
    {1315, "mnuReEcon_Click", 2, 0},
    {1316, "mnuDaMercado_Click", 0, 0},
    {1317, "", 0, 0},
    {1318, "mnuLiMerLeche_Click", 43, 0},
    {1319, "", 0, 0},
    {1320, "mnuReMercadoLeche_Click", 0, 6},
    {1325, "", 0, 0},
    {1326, "AbrirCapitalizacion", 0, 0},
    {1327, "", 0, 0},
    {1328, "mnuLiCont_Click", 85, 0},
    {1329, "mnuLiCont_Click", 86, 0},
    {1330, "mnuLiCont_Click", 87, 0},
    {1331, "mnuLiCont_Click", 88, 0},
    {1332, "mnuLiCont_Click", 89, 0},
    {1333, "mnuLiCont_Click", 90, 0},
    {1341, "mnuLiCont_Click", 97, 0},
    {1342, "mnuLiCont_Click", 98, 0},
    {1334, "AbrirProcesoCapitalizacion", 0, 0},
    {1335, "EliminarUltimaCapitalizacion", 0, 0},
    {1338, "", 0, 0},
    {1339, "AbrirCierreInventarioMensual", 0, 0},
    {1340, "EliminarUltimoCosteoKardex", 0, 0},
    {1343, "mnuDaSemenParametros_Click", 0, 0},
    {1344, "mnuDaContabilidadUsuariosKardex_Click", 0, 0},
    {1345, "AbrirAdministracionKardex", 0, 0},
    {1346, "mnuDaFiltroPersonalizado_Click", 0, 0},
    {1347, "mnuLiPersonalizado_Click", 0, 0},
    {1348, "mnuLiPersonalizadoCategoria_Click", 0, 0},
    {1349, "mnuExportarReporte_Click", 0, 0},
    {1401, "", 0, 0},
    {1402, "AbrirCargaAnimales", 0, 0},
    {1479, "AbrirCargaAnimalesGenealogia", 0, 0},
    {1403, "AbrirCargaMicrochip", 0, 0},
    {1404, "mnuDaCargaSalidas_Click", 0, 0},
    {1405, "AbrirCargaServicios", 0, 0},
    {1406, "mnuDaCargaPalpaciones_Click", 0, 0},
    {1407, "AbrirCargaPartos", 0, 0},
    {1408, "mnuDaCargaLeche_Click", 0, 0},
    {1409, "AbrirCargaSecados", 0, 0},
    {1410, "mnuDaCargaDestete_Click", 0, 0},
    {1411, "AbrirCargaPesos", 0, 0},
    {1412, "", 0, 0},
    {1478, "mnuDaCargarITH_Click", 0, 0},
    {1413, "ExportarListadoExcel", 0, 0},
    {1414, "", 0, 0},
    {1415, "AbrirMicrochipGeneral", 0, 0},
    {1416, "AbrirMicrochipAnimal", 0, 0},
    {1417, "AbrirMicrochipCambioPotrero", 0, 0},
    {1418, "AbrirMicrochipGrupos", 0, 0},
    {1419, "AbrirMicrochipSalida", 0, 0},
    {1420, "AbrirMicrochipServicios", 0, 0},
    {1421, "AbrirMicrochipPalpacion", 0, 0},
    {1422, "AbrirMicrochipPartos", 0, 0},
    {1423, "AbrirMicrochipControlLechero", 0, 0},
    {1424, "AbrirMicrochipSecado", 0, 0},
    {1425, "AbrirMicrochipDestetes", 0, 0},
    {1426, "AbrirMicrochipPesajes", 0, 0},
    {1427, "AbrirMicrochipCondicionCorporal", 0, 0},
    {1428, "AbrirMicrochipPreventiva", 0, 0},
    {1429, "AbrirMicrochipCurativa", 0, 0},
    {1430, "frmIlvoEnvioDatos", 0, 0},
    {1463, "frmIlvoEnvioDatos", 0, 0},
    {1431, "mnuHeFoto_Click", 0, 0},
    {1432, "AbrirLectorITH", 0, 0},
    {1433, "SincronizacionSistemaCentralizado", 0, 0},
    {1444, "MostrarPantallaInicial", 0, 0},
    {1445, "Calculadora", 0, 0},
    {1446, "frmFechas", 0, 0},
    {1447, "AbrirListaTemas", 0, 0},
    {1448, "mnuHeParam_Click", 0, 0},
    {1449, "mnuHeOpciones_Click", 0, 0},
    {1451, "", 0, 0},
    {1452, "SeleccionarPantallaComputador", 0, 0},
    {1450, "SeleccionarPantallaTablet", 0, 0},
    {1453, "mnuReGeneticaProCar_Click", 0, 5},
    {1454, "mnuLiProductividad_Click", 67, 5},
    {1455, "mnuReGeneticaProLec_Click", 0, 5},
    {1456, "mnuLiProd_Click", 68, 5},
    {1458, "RegistrarMedicionUltrasonido", 0, 0},
    {1459, "mnuDaProdLana_Click", 0, 0},
    {1460, "GenerarListadoProduccionCarne", 62, 0},
    {1461, "GenerarListadoProduccionCarne", 63, 0},
    {1462, "mnuGenerarListadoTomaMuestra", 0, 0},
    {1464, "mnuReReproductorProLec_Click", 0, 5},
    {1477, "AbrirDispositivosAnimal", 0, 0},
    {1480, "mnuLiDiferenciasInvPot", 0, 0},
    {1501, "InformeLechePastoreo", 0, 0},
    {1502, "InformeCarnePastoreo", 0, 0},
};

// Usable with no farm open; everything else is disabled.
const std::set<int> kUsablesInicial = {
    0, 1, 400, 402, 404, 405, 408, 410, 412, 413,
    2890, 2891, 2892, 2893, 2894, 2895, 2896, 2897, 2898, 2899, 2900, 2901, 2902,
    32883, 32884, 32885, 32886,
    1433, 1444, 1445, 1451, 1452, 1450, 947, 950, 951, 945,
};
// Disabled with a farm open.
const std::set<int> kDeshabilitadosNormal = {405, 410, 413, 1463};

// The section a control was built in: -1 tab row, 0 application menu, else its tab.
int seccion(const RibbonControl* c)
{
    while (c->padre())
        c = c->padre();
    if (c->grupo())
        return c->grupo()->tab()->id();
    return (c->tipo() == BP || (c->tipo() == P && c->id() == 1)) ? -1 : 0;
}

int listaDe(const RibbonControl* c)
{
    if (!c->padre())
        return 0;
    if (c->padre()->caption() == QLatin1String("Estilos"))
        return -2;
    if (c->padre()->caption() == QLatin1String("Fuente"))
        return -3;
    return c->padre()->id();
}

class RibbonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EstilosVisuales::reiniciar();
        ribbon.construir({});
    }

    Ribbon ribbon;
};

TEST_F(RibbonTest, CadaControlDelCatalogoConSuTextoTipoLugarEImagen)
{
    const QList<RibbonControl*> todos = ribbon.todosLosControles();
    ASSERT_EQ(todos.size(), qsizetype(std::size(kCatalogo))) << "controles de más o de menos";

    // Build order within each section follows the catalogue.
    std::map<int, std::vector<const RibbonControl*>> construidos;
    for (const RibbonControl* c : todos)
        construidos[seccion(c)].push_back(c);
    std::map<int, size_t> siguiente;
    const QString carpetaRes = QDir(testenv::shareDir()).filePath(QStringLiteral("res"));

    for (const FilaCatalogo& f : kCatalogo) {
        SCOPED_TRACE(::testing::Message() << "id " << f.id << " \"" << f.caption << "\"");
        const auto& lista = construidos[f.donde];
        const size_t i = siguiente[f.donde]++;
        ASSERT_LT(i, lista.size());
        const RibbonControl* c = lista[i];
        EXPECT_EQ(c->id(), f.id);
        EXPECT_EQ(c->caption(), QString::fromUtf8(f.caption));
        EXPECT_EQ(nombreTipoControl(c->tipo()), nombreTipoControl(f.tipo));
        EXPECT_EQ(listaDe(c), f.lista);
        if (f.grupo != 0) {
            ASSERT_NE(c->padre() ? c->padre()->grupo() : c->grupo(), nullptr);
            EXPECT_EQ(c->grupo()->id(), f.grupo);
        }
        const QString icono = QString::fromUtf8(f.icono);
        if (icono.isEmpty()) {
            EXPECT_FALSE(ribbon.tieneIcono(f.id));
        } else {
            EXPECT_TRUE(ribbon.tieneIcono(f.id));
            EXPECT_FALSE(c->accion()->icon().isNull());
            if (icono != QLatin1String("*")) {
                EXPECT_EQ(RibbonComandos::archivoIcono(f.id), icono);
                EXPECT_TRUE(QFileInfo::exists(QDir(carpetaRes).filePath(icono))) << qPrintable(icono);
            }
        }
    }
    EXPECT_TRUE(ribbon.tieneIcono(RibbonComandos::kIdBotonAplicacion));
    for (const char* bateria : {"BateriaGpsRed.png", "BateriaArnesRed.png", "vesk32.png"})
        EXPECT_TRUE(QFileInfo::exists(QDir(carpetaRes).filePath(QString::fromLatin1(bateria)))) << bateria;
}

TEST_F(RibbonTest, PestanasEnOrdenYMarcasDeConstruccion)
{
    const QStringList esperadas = {"Inicio", "Ambiente", "Insumos", "Nutrición", "Potreros", "Población",
                                   "Reproducción", "Producción Leche", "Producción Carne", "Producción Lana",
                                   "Salud", "Administración", "Herramientas"};
    ASSERT_EQ(ribbon.pestanas()->count(), esperadas.size());
    for (int i = 0; i < esperadas.size(); ++i)
        EXPECT_EQ(ribbon.pestanas()->tabText(i), esperadas[i]);

    EXPECT_EQ(ribbon.controles(506).size(), 3);
    EXPECT_EQ(ribbon.grupos(132).size(), 2);
    EXPECT_EQ(ribbon.grupos(191).size(), 2);
    EXPECT_EQ(ribbon.botonAplicacion()->text(), QStringLiteral("Archivo"));
    EXPECT_EQ(ribbon.control(0)->marcador(), QStringLiteral("mnuVentanas"));
    EXPECT_TRUE(ribbon.control(404)->separadorAntes());
    EXPECT_TRUE(ribbon.control(32884)->separadorAntes());
    // Computer mode: "Computador" ticked; no font item ticked at build time.
    EXPECT_TRUE(ribbon.control(1452)->marcado());
    EXPECT_FALSE(ribbon.control(1450)->marcado());
    for (int id = 32883; id <= 32886; ++id)
        EXPECT_FALSE(ribbon.control(id)->marcado());
}

TEST(RibbonModo, TabletMarcaTabletYArchivoRecienteSeOfrece)
{
    Ribbon ribbon;
    ribbon.construir({true, QStringLiteral("/no/existe/Granja.fin"), {}});
    EXPECT_TRUE(ribbon.control(1450)->marcado());
    EXPECT_FALSE(ribbon.control(1452)->marcado());
    ASSERT_NE(ribbon.accionArchivoReciente(), nullptr);
    EXPECT_TRUE(ribbon.accionArchivoReciente()->isVisible());

    QSignalSpy elegido(&ribbon, &Ribbon::archivoRecienteElegido);
    QSignalSpy comandos(&ribbon, &Ribbon::commandTriggered);
    ribbon.accionArchivoReciente()->trigger();
    ASSERT_EQ(elegido.size(), 1);
    EXPECT_EQ(elegido[0][0].toString(), QStringLiteral("/no/existe/Granja.fin"));
    EXPECT_EQ(comandos.size(), 0);

    ribbon.setArchivoReciente({});
    EXPECT_FALSE(ribbon.accionArchivoReciente()->isVisible());
}

TEST_F(RibbonTest, UnClicSaleComoSuIdYUnaCasillaNoCambiaSuMarca)
{
    QSignalSpy comandos(&ribbon, &Ribbon::commandTriggered);
    for (int id : {500, 1001, 1002, 400, 405, 2901, 32885, 1450}) {
        for (RibbonControl* c : ribbon.controles(id))
            c->accion()->trigger();
    }
    QList<int> ids;
    for (const auto& s : comandos)
        ids << s[0].toInt();
    EXPECT_EQ(ids, (QList<int>{500, 1001, 1002, 400, 405, 2901, 32885, 1450}));
    // The tick shows the mode of this run until the restart.
    EXPECT_FALSE(ribbon.control(1450)->marcado());
}

TEST_F(RibbonTest, EstadosInicialYNormalSegunLaTabla)
{
    ASSERT_TRUE(AplicarEstado(ribbon, QStringLiteral("Inicial")));
    for (const RibbonControl* c : ribbon.todosLosControles())
        EXPECT_EQ(c->usable(), kUsablesInicial.count(c->id()) == 1)
            << "Inicial, id " << c->id() << " " << qPrintable(c->caption());

    ASSERT_TRUE(AplicarEstado(ribbon, QStringLiteral("Normal")));
    for (const RibbonControl* c : ribbon.todosLosControles())
        EXPECT_EQ(c->usable(), kDeshabilitadosNormal.count(c->id()) == 0)
            << "Normal, id " << c->id() << " " << qPrintable(c->caption());

    // Back and forth gives the same result; another spelling changes nothing.
    ASSERT_TRUE(AplicarEstado(ribbon, QStringLiteral("Inicial")));
    ASSERT_TRUE(AplicarEstado(ribbon, QStringLiteral("Inicial")));
    EXPECT_FALSE(AplicarEstado(ribbon, QStringLiteral("inicial")));
    EXPECT_FALSE(AplicarEstado(ribbon, QStringLiteral("Normal ")));
    EXPECT_EQ(ribbon.estadoMenus(), QStringLiteral("Inicial"));
    for (const RibbonControl* c : ribbon.todosLosControles())
        EXPECT_EQ(c->usable(), kUsablesInicial.count(c->id()) == 1) << "id " << c->id();
}

TEST_F(RibbonTest, LaReconstruccionConservaEstadoEstiloYFuente)
{
    AplicarEstado(ribbon, QStringLiteral("Inicial"));
    EstilosVisuales::SetStyle(2901, &ribbon);
    ribbon.setAlturaFuente(16);
    ribbon.reconstruir();

    EXPECT_FALSE(ribbon.control(500)->usable());
    EXPECT_TRUE(ribbon.control(400)->usable());
    EXPECT_EQ(ribbon.controles(506).size(), 3);
    EXPECT_EQ(EstilosVisuales::g_EstiloActual(), 2901);
    EXPECT_EQ(ribbon.styleSheet(), EstilosVisuales::hojaRibbon(2901));
    EXPECT_EQ(ribbon.font().pixelSize(), 16);
    EXPECT_TRUE(ribbon.tieneIcono(500));
}

// --- Visual styles --------------------------------------------------------

TEST(EstilosVisualesTest, TemaBotonYTooltipPorEstilo)
{
    struct Caso {
        int id;
        int tema;
        int boton;
        int tooltip;
    };
    // Applied in this order: System keeps the tool-tip style of Office 2013.
    const Caso casos[] = {
        {2890, 6, 0, 5}, {2895, 6, 1, 5}, {2899, 12, 1, 8}, {2898, 1, 0, 8},
        {2900, 16, 1, 5}, {2901, 16, 1, 5}, {2894, 6, 1, 5},
    };
    EstilosVisuales::reiniciar();
    Ribbon ribbon;
    ribbon.construir({});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        EstilosVisuales::SetStyle(c.id, &ribbon);
        EXPECT_EQ(EstilosVisuales::g_EstiloActual(), c.id);
        EXPECT_EQ(EstilosVisuales::temaActual(), c.tema);
        EXPECT_EQ(ribbon.estiloBotonAplicacion(), c.boton);
        EXPECT_EQ(EstilosVisuales::estiloTooltip(), c.tooltip);
    }
    EXPECT_EQ(EstilosVisuales::tabla().size(), 13u);
    // Outside the styles: remembered, nothing applied.
    EstilosVisuales::SetStyle(2903, &ribbon);
    EXPECT_EQ(EstilosVisuales::g_EstiloActual(), 2903);
    EXPECT_EQ(EstilosVisuales::temaActual(), 6);
}

// --- Dispatcher -----------------------------------------------------------

class DespachoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EstilosVisuales::reiniciar();
        ribbon.construir({});
        despachador.conectar(&ribbon);
        despachador.farmOpen = [this] { return fincaAbierta; };
    }

    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
    Ribbon ribbon;
    CommandDispatcher despachador;
    bool fincaAbierta = true;
};

TEST_F(DespachoTest, CadaIdDelRibbonLlegaASuAccionOAlAvisoDeNoDisponible)
{
    // Every command id on the ribbon has a route, and the table has no other.
    std::set<int> enRibbon;
    for (const RibbonControl* c : ribbon.todosLosControles())
        if (!(c->id() >= 2890 && c->id() <= 2902) && !(c->id() >= 32883 && c->id() <= 32886))
            enRibbon.insert(c->id());
    std::set<int> enTabla;
    for (const RutaComando& r : CommandDispatcher::rutas())
        enTabla.insert(r.id);
    EXPECT_EQ(enRibbon, enTabla);

    // Record what each live action receives.
    std::vector<std::pair<int, int>> llamadas;   // id, argument
    for (int id : CommandDispatcher::idsVivos())
        if (id != 1445 && id != CommandDispatcher::kIdTablet && id != CommandDispatcher::kIdComputador)
            despachador.registerHandler(id, [&, id] { llamadas.push_back({id, despachador.valores().argumento}); });
    EXPECT_TRUE(despachador.vivosSinHandler().isEmpty());

    for (const FilaDespacho& f : kDespacho) {
        SCOPED_TRACE(::testing::Message() << "id " << f.id << " " << f.accion);
        const RutaComando* r = CommandDispatcher::ruta(f.id);
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r->accion, f.accion);
        EXPECT_EQ(r->argumento, f.argumento);
        EXPECT_EQ(r->tipoReporte, f.tipoReporte);
        if (f.id == 1445 || f.id == 1450 || f.id == 1452)
            continue;   // own actions, tested apart
        dialogos.limpiar();
        llamadas.clear();
        const bool corrio = despachador.execute(f.id);
        if (QLatin1String(f.accion).isEmpty()) {
            EXPECT_TRUE(corrio);
            EXPECT_TRUE(llamadas.empty());
            EXPECT_TRUE(dialogos.mensajes().empty());
        } else if (despachador.isLive(f.id)) {
            EXPECT_TRUE(corrio);
            ASSERT_EQ(llamadas.size(), 1u);
            EXPECT_EQ(llamadas[0], std::make_pair(f.id, f.argumento));
        } else {
            EXPECT_FALSE(corrio);
            EXPECT_EQ(despachador.ultimoResultado(), CommandDispatcher::Resultado::NoDisponible);
            EXPECT_EQ(dialogos.textosMostrados(), QStringList{CommandDispatcher::kMensajeNoDisponible});
        }
    }
}

TEST_F(DespachoTest, ValoresCompartidosAntesDelManejador)
{
    EXPECT_EQ(CommandDispatcher::ruta(515)->codigoListado, 69);
    EXPECT_EQ(CommandDispatcher::ruta(1463)->asociacion, 2);
    EXPECT_EQ(CommandDispatcher::ruta(1430)->asociacion, 0);
    EXPECT_TRUE(CommandDispatcher::ruta(801)->limpiaDesdeAnimal);
    EXPECT_TRUE(CommandDispatcher::ruta(803)->limpiaDesdeAnimal);
    EXPECT_FALSE(CommandDispatcher::ruta(804)->limpiaDesdeAnimal);
    // Handlers of a later window bind by action name and get the argument.
    std::vector<int> argumentos;
    despachador.registerAccion(QStringLiteral("mnuLiPobla_Click"), [&](int a) { argumentos.push_back(a); });
    EXPECT_FALSE(despachador.isLive(808));   // not on the list: still answers "not available"
    EXPECT_FALSE(despachador.execute(808));
    EXPECT_TRUE(argumentos.empty());
}

TEST_F(DespachoTest, SinFincaAbiertaSeNiegaConUnMensaje)
{
    fincaAbierta = false;
    int abrir = 0, cerrar = 0;
    despachador.registerHandler(400, [&] { ++abrir; });
    despachador.registerHandler(401, [&] { ++cerrar; });
    EXPECT_TRUE(despachador.execute(400));
    EXPECT_FALSE(despachador.execute(401));
    EXPECT_EQ(despachador.ultimoResultado(), CommandDispatcher::Resultado::SinFinca);
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{CommandDispatcher::kMensajeSinFinca});
    EXPECT_EQ(abrir, 1);
    EXPECT_EQ(cerrar, 0);
    // The devices group stays usable in "Inicial", but its commands need a farm.
    for (int id : {945, 950, 951})
        EXPECT_TRUE(CommandDispatcher::ruta(id)->requiereFinca) << id;
}

TEST_F(DespachoTest, NoEmpiezaUnSegundoComandoMientrasCorreUnoLargo)
{
    bool dentro = false;
    int cerrar = 0;
    despachador.registerHandler(401, [&] { ++cerrar; });
    despachador.registerHandler(409, [&] {
        dentro = despachador.execute(401);
        EXPECT_EQ(despachador.ultimoResultado(), CommandDispatcher::Resultado::Ocupado);
        // The window list and the style stay usable meanwhile.
        EXPECT_TRUE(despachador.execute(2902));
    });
    EXPECT_TRUE(despachador.execute(409));
    EXPECT_FALSE(dentro);
    EXPECT_EQ(cerrar, 0);
    EXPECT_TRUE(dialogos.mensajes().empty());
    EXPECT_TRUE(despachador.execute(401));
    EXPECT_EQ(cerrar, 1);

    // An exception leaves the dispatcher free for the next command.
    despachador.registerHandler(407, [] { throw std::runtime_error("fallo de prueba"); });
    EXPECT_FALSE(despachador.execute(407));
    EXPECT_FALSE(despachador.ocupado());
    EXPECT_TRUE(despachador.execute(401));
}

TEST_F(DespachoTest, IdDesconocidoNoHaceNada)
{
    EXPECT_FALSE(despachador.execute(9999));
    EXPECT_EQ(despachador.ultimoResultado(), CommandDispatcher::Resultado::Desconocido);
    EXPECT_TRUE(dialogos.mensajes().empty());
}

TEST_F(DespachoTest, FuenteYEstiloDesdeElRibbon)
{
    const std::pair<int, int> casos[] = {{32884, 11}, {32885, 13}, {32886, 16}, {32883, 0}};
    for (auto [id, altura] : casos) {
        ribbon.control(id)->accion()->trigger();
        EXPECT_EQ(ribbon.alturaFuente(), altura) << id;
    }
    ribbon.control(2901)->accion()->trigger();
    EXPECT_EQ(EstilosVisuales::g_EstiloActual(), 2901);
    EXPECT_EQ(ribbon.styleSheet(), EstilosVisuales::hojaRibbon(2901));
}

TEST_F(DespachoTest, ListaDeVentanasActivaLaElegida)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    despachador.setMdiArea(&area);
    auto nueva = [&](const QString& titulo) {
        auto* w = new QLabel(titulo);
        w->setWindowTitle(titulo);
        QMdiSubWindow* s = area.addSubWindow(w);
        s->show();
        return s;
    };
    QMdiSubWindow* a = nueva(QStringLiteral("Listado"));
    QMdiSubWindow* b = nueva(QStringLiteral("Listado"));
    QMdiSubWindow* oculta = nueva(QStringLiteral("Oculta"));
    oculta->hide();

    QMenu* menu = ribbon.menuVentanas();
    ASSERT_NE(menu, nullptr);
    emit ribbon.ventanasPorAbrir(menu);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Listado"));
    EXPECT_EQ(menu->actions()[1]->data().toInt(), 3002);

    area.setActiveSubWindow(b);
    menu->actions()[0]->trigger();
    EXPECT_EQ(area.activeSubWindow(), a);

    // A window closed after the list was filled: its item does nothing.
    delete a;
    EXPECT_TRUE(despachador.execute(3001));
    EXPECT_FALSE(despachador.SeleccionarVentana(3001));

    emit ribbon.ventanasPorAbrir(menu);
    EXPECT_EQ(menu->actions().size(), 1);
}

TEST_F(DespachoTest, CambioDeModoPantalla)
{
    int salidas = 0;
    despachador.salir = [&] { ++salidas; };
    const QString clave = QString::fromLatin1(RegTool::kClaveProducto);
    RegTool::DeleteValue(RegTool::HKEY_CURRENT_USER, clave, QStringLiteral("TipoDispositivo"));

    // The ticked option (computer mode) asks nothing.
    EXPECT_TRUE(despachador.execute(1452));
    EXPECT_TRUE(dialogos.mensajes().empty());

    dialogos.encolarRespuesta(Dialogos::vbCancel);
    EXPECT_TRUE(despachador.execute(1450));
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes()[0].texto, ModoPantalla::kPreguntaCambio);
    EXPECT_EQ(dialogos.mensajes()[0].botones, int(Dialogos::vbOKCancel));
    EXPECT_EQ(salidas, 0);
    EXPECT_EQ(ModoPantalla::LeerTipoDispositivo(), ModoPantalla::kComputador);

    dialogos.encolarRespuesta(Dialogos::vbOK);
    EXPECT_TRUE(despachador.execute(1450));
    EXPECT_EQ(salidas, 1);
    EXPECT_EQ(RegTool::QueryKeyValue(RegTool::HKEY_CURRENT_USER, clave, QStringLiteral("TipoDispositivo")).toString(),
              QStringLiteral("Tablet"));
    EXPECT_EQ(ModoPantalla::LeerTipoDispositivo(), ModoPantalla::kTablet);
    RegTool::DeleteValue(RegTool::HKEY_CURRENT_USER, clave, QStringLiteral("TipoDispositivo"));
}

TEST(ModoPantallaTest, SoloTabletExactoEsModoTableta)
{
    const std::pair<const char*, int> casos[] = {
        {"Tablet", 2}, {"TABLET", 1}, {"tablet", 1}, {"Tablet ", 1}, {"Computador", 1}, {"", 1},
    };
    for (auto [texto, modo] : casos)
        EXPECT_EQ(ModoPantalla::tipoDesdeTexto(QString::fromLatin1(texto)), modo) << texto;
}

// Shows the ribbon in a main window and grabs it; with VESKAROL_SCREENSHOT_DIR
// set the picture is kept there (run under xvfb-run to see real fonts).
TEST(RibbonCaptura, SeMuestraConPestanasTextosEIconos)
{
    EstilosVisuales::reiniciar();
    QMainWindow ventana;
    auto* ribbon = new Ribbon;
    ribbon->construir({false, QStringLiteral("/home/granjero/Granjas/La Esperanza.fin"), {}});
    EstilosVisuales::SetStyle(EstilosVisuales::kEstiloInicial, ribbon);
    AplicarEstado(*ribbon, QStringLiteral("Normal"));
    ventana.setMenuWidget(ribbon);
    auto* area = new QMdiArea;
    ventana.setCentralWidget(area);
    ventana.resize(1280, 400);
    ventana.show();
    QImage imagen = ventana.grab().toImage();
    ASSERT_FALSE(imagen.isNull());
    // The ribbon is drawn, not blank: its top rows carry more than one colour.
    QSet<QRgb> colores;
    for (int x = 0; x < imagen.width(); x += 7)
        for (int y = 0; y < 120; y += 5)
            colores.insert(imagen.pixel(x, y));
    EXPECT_GT(colores.size(), 10);

    const QString carpeta = qEnvironmentVariable("VESKAROL_SCREENSHOT_DIR");
    if (!carpeta.isEmpty()) {
        QDir().mkpath(carpeta);
        imagen.save(QDir(carpeta).filePath(QStringLiteral("ribbon.png")));
        ribbon->setTabActual(120);
        AplicarEstado(*ribbon, QStringLiteral("Inicial"));
        ventana.grab().save(QDir(carpeta).filePath(QStringLiteral("ribbon-herramientas-inicial.png")));
        ribbon->setTabActual(101);
        EstilosVisuales::SetStyle(2901, ribbon);
        AplicarEstado(*ribbon, QStringLiteral("Normal"));
        ventana.grab().save(QDir(carpeta).filePath(QStringLiteral("ribbon-oscuro.png")));
    }
}

}  // namespace
