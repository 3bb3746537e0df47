#include "shell/RibbonComandos.h"

#include <QHash>

#include <algorithm>

namespace RibbonComandos {

namespace {

constexpr TipoControl B = TipoControl::Boton;
constexpr TipoControl S = TipoControl::BotonDividido;
constexpr TipoControl P = TipoControl::Popup;
constexpr TipoControl BP = TipoControl::BotonPopup;
constexpr TipoControl I = TipoControl::Item;
constexpr TipoControl C = TipoControl::Casilla;
constexpr TipoControl R = TipoControl::Radio;
constexpr TipoControl F = TipoControl::BotonPie;

// An item of a list: no image of its own unless given.
DefControl it(int id, const char* caption, const char* icono = nullptr)
{
    return DefControl{id, caption, I, icono};
}

std::vector<DefControl> crearMenuArchivo()
{
    return {
        {400, "&Abrir Granja", I, "Abrir32.png"},
        {401, "&Cerrar Granja", I, "Cerrar32.png"},
        {402, "Crear Granja", I, "Nuevo32.png"},
        {403, "&Guardar como... (reportes)", I, "Guardar32.png"},
        {404, "&Actualización Archivo Granja", S, "Actualizar.png",
         {it(405, "Convertir una granja existe a la versión actual"),
          it(406, "Ver reporte de diferencias de la granja actual"),
          it(407, "Actualizar trazabilidad"),
          it(413, "Compactar base de datos")},
         true},
        {408, "&Copia de Seguridad", S, "Backup32.png", {it(409, "Sacar backup"), it(410, "Restaurar")}},
        {411, "&Imprimir", I, "Imprimir32.png"},
        {412, "Salir", F},
    };
}

std::vector<DefControl> crearFilaPestanas()
{
    DefControl ventanas{kIdVentanas, "Ventanas", BP};
    DefControl estilos{0, "Estilos", P, nullptr,
                       {it(2890, "Office 2007 Blue"), it(2891, "Office 2007 Silver"),
                        it(2892, "Office 2007 Black"), it(2893, "Office 2007 Aqua"),
                        it(2894, "Windows 7 Scenic"), it(2895, "Office 2010 Blue"),
                        it(2896, "Office 2010 Silver"), it(2897, "Office 2010 Black"),
                        it(2899, "Office 2013"), it(2900, "VisualStudio 2015 Blue"),
                        it(2901, "VisualStudio 2015 Dark"), it(2902, "VisualStudio 2015 Light"),
                        // Last, although its id lies between 2897 and 2899.
                        it(2898, "System")}};
    DefControl fuente{0, "Fuente", P, nullptr,
                      {{32883, "System Default", R},
                       {32884, "Normal", R, nullptr, {}, true},
                       {32885, "Large", R},
                       {32886, "Extra Large", R}}};
    DefControl opciones{kIdOpciones, "Opciones", P, nullptr, {estilos, fuente}};
    return {ventanas, opciones};
}

std::vector<DefTab> crearTabs()
{
    std::vector<DefTab> t;

    t.push_back({101, "Inicio", {
        {132, "Registrar", true, {{500, "&Granja", B, "Finca32.png"}}},
        {177, "Personalizado", true, {
            {1346, "Filtros", B, "Filtro32.png"},
            {1305, "Listado", B, "PersonalizadoList32.png"},
            {1347, "Reporte Tiempo", B, "PorTiempo32.png"},
            {1348, "Reporte Categoría", B, "Personalizado32.png"},
            {1349, "Exportar Reportes", B, "ExportarRep32.png"}}},
        {136, "Trabajos de Campo", true, {
            {1301, "Calendario Eventos", B, "CalendarioEventosList32.png"},
            {507, "Programación E-mail", B, "CalendarioWeb32.png"}}},
        {137, "Gestión del Conocimiento", true, {
            {514, "Autodiagnóstico", B, "InteligenciaArtificial32.png"},
            {531, "Chat VSK", B, "InteligenciaArtificial32.png"},
            {515, "Anova", B, "Anova32.png"},
            {516, "Proyecciones", B, "Estocastico32.png"}}},
        {138, "Videodata", true, {
            {508, "Eventos", B, "Eventos32.png"},
            {509, "General", B, "Videodata32.png"}}},
        {202, "Ranking de Animales", false, {
            {1303, "Pesos Ajustados", B, "Grupo32.png"},
            {1304, "Valor Relativo Vaca", B, "ProductividadList32.png"}}},
        {193, "Entrada Multiple", true, {{521, "Entrada Multiple", B, "EntradaManual.png"}}},
        {203, "Dashboard", true, {
            {529, "Generar", B, "PorTiempo32.png"},
            {530, "Visualizar", B, "EconomiaList32.png"}}},
        {191, "Electrónica", true, {
            {kIdBateriaCuellera, "Batería Cuellera", B, "BateriaGpsGreen.png"},
            {kIdBateriaChaleco, "Batería Chaleco", B, "BateriaArnesGreen.png"}}},
    }});

    t.push_back({102, "Ambiente", {
        {134, "Dron", true, {
            {524, "Captación CO²", B, "Drone32.png"},
            {528, "Listado", B, "Potrero32.png"},
            {506, "Informe", B, "DroneInforme32.png"},
            {555, "Huella de Carbono", S, "Simulador32.png", {
                it(550, "Captación de CO2", "Simulador32.png"),
                it(554, "Captación CO2 Árboles", "Simulador32.png"),
                it(551, "Huella CO2 en Leche", "Simulador32.png"),
                it(552, "Huella CO2 en Carne", "Simulador32.png"),
                it(553, "Huella CO2 en Doblepropósito", "Simulador32.png")}}}},
        {133, "Geo-posición", true, {{504, "Mapa", B, "Mapa32.png"}}},
        {132, "Lluvias", true, {
            {501, "Registrar", B, "LluviasEntrada32.png"},
            {503, "Listado", B, "LluviasListado32.png"},
            {502, "Informe", B, "LluviasInforme32.png"}}},
        {135, "Estrés Calórico", true, {
            {510, "Registrar", B, "Humedad32.png"},
            {522, "Dispositivos", B, "OpcionesPantalla.png"},
            {512, "Temperatura", B, "LectorTemperatura32.png"},
            {513, "Humedad", B, "LectorHumedadITH32.png"},
            {511, "ITH", B, "LectorITH32.png"}}},
    }});

    t.push_back({103, "Insumos", {
        {189, "Proveedores", false, {{618, "Proveedores", B, "PersonalizadoList32.png"}}},
        {140, "Registrar Kardex", false, {
            {197, "Insumos", S, "SuplementacionList32.png", {
                it(601, "Lista Insumos", "SuplementacionList32.png"),
                it(620, "Insumos Activos", "PorTiempo32.png")}},
            {602, "Inventario", B, "KardexInventario32.png"},
            {603, "Entradas", B, "KardexEntradas32.png"},
            {604, "Salidas", B, "KardexSalidas32.png"},
            {619, "Transferencia", B, "KardexSalidas32.png"}}},
        {142, "Listados Kardex", false, {
            {606, "Entradas", B, "KardexEntradasList32.png"},
            {607, "Salidas", B, "KardexSalidasList32.png"},
            {608, "Saldo", B, "KardexSaldoList32.png"},
            {609, "Movimientos Periodo", B, "KardexSaldoList32.png"},
            {621, "Costeo Periodo", B, "Economia32.png"},
            {610, "Ficha Producto", B, "KardexSaldoList32.png"}}},
        {141, "Registrar Semen", false, {
            {611, "Inventario", B, "SemenInventario32.png"},
            {612, "Entradas", B, "SemenEntradas32.png"},
            {613, "Salidas", B, "SemenSalidas32.png"}}},
        {143, "Listados Semen", false, {
            {614, "Entradas", B, "SemenEntradasList32.png"},
            {615, "Salidas", B, "SemenSalidasList32.png"},
            {616, "Saldo", B, "SemenSaldoList32.png"}}},
        {204, "Registrar Embrión", false, {
            {622, "Inventario", B, "SemenInventario32.png"},
            {623, "Entradas", B, "SemenEntradas32.png"},
            {624, "Salidas", B, "SemenSalidas32.png"}}},
        {205, "Listados Embrión", false, {
            {625, "Entradas", B, "SemenEntradasList32.png"},
            {626, "Salidas", B, "SemenSalidasList32.png"},
            {627, "Saldo", B, "SemenSaldoList32.png"}}},
        {144, "Suplementación", true, {{617, "Listado", B, "SuplementacionList32.png"}}},
    }});

    t.push_back({104, "Nutrición", {
        {195, "Dron Caprinos", true, {
            {505, "Bromatológico Caprinos Leche", B, "Drone32.png"},
            {1501, "Lechería Cabras", B, "LechePasto.png"}}},
        {196, "Dron Ovinos", true, {
            {526, "Bromatológico Ovinos Carne", B, "Drone32.png"},
            {1502, "Carne Ovinos", B, "CarnePasto.png"}}},
        {188, "Listados e informes", true, {
            {523, "Listado", B, "Potrero32.png"},
            {506, "Informe", B, "DroneInforme32.png"}}},
        {198, "Dron Minerales", true, {
            {199, "Minerales", B, "DroneMinerales32.png"},
            {200, "Listado", B, "Potrero32.png"}}},
    }});

    t.push_back({105, "Potreros", {
        {145, "Registrar", true, {{701, "Potrero", B, "Potrero32.png"}}},
        {201, "Dron", true, {
            {525, "Aforo", B, "Drone32.png"},
            {527, "Listado", B, "Potrero32.png"},
            {506, "Informe", B, "DroneInforme32.png"}}},
        {146, "Listados", false, {
            {703, "Costos Potreros", B, "PotreroLaboresPotreroList32.png"},
            {704, "Producción Potreros", B, "PotreroProduccion32.png"},
            {705, "Entrada Ganado", B, "PotreroEntradaGanadoList32.png"},
            {706, "Salida Ganado", B, "PotreroSalidaGanadoList32.png"}}},
        {147, "Simulador", false, {{707, "Capacidad de Carga", B, "Simulador32.png"}}},
    }});

    t.push_back({106, "Población", {
        {148, "Registrar", false, {
            {801, "Animal", B, "Animal32.png"},
            {802, "Datos", S, "Poblacion32.png", {
                it(803, "Ficha Animal"), it(804, "Salidas"), it(805, "Identificaciones")}},
            {806, "Grupos", B, "Grupo32.png"}}},
        {149, "Gráfico de Control", true, {{820, "Población", B, "GraficoControl32.png"}}},
        {150, "Listados", false, {
            {807, "Poblacionales", S, "PoblacionList32.png", {
                it(808, "Inventario Animales"), it(813, "Entradas Animales"),
                it(814, "Salidas Animales"), it(809, "Historias"),
                it(811, "Inventario Hembras en Crecimiento"), it(810, "Inventario Hembras Adultas"),
                it(812, "Inventario Machos"), it(815, "Trazabilidad"), it(816, "Identificaciones"),
                it(817, "Inventario P y NP"), it(819, "Animales para Registro")}}}},
        {151, "Informes", false, {
            {821, "Tiempo", B, "PorTiempo32.png"},
            {822, "Productividad", B, "PorProductividad32.png"},
            {823, "Número Parto", B, "Parto32.png"},
            {824, "Cruzamiento", B, "Cruzamiento32.png"},
            {825, "Reproductor", B, "Reproductor32.png"}}},
        {152, "Videodata", false, {{826, "Población", B, "Videodata32.png"}}},
        {153, "Simulador", false, {{827, "Población", B, "SimuladorPoblacion32.png"}}},
    }});

    t.push_back({107, "Reproducción", {
        {154, "Registrar", false, {
            {901, "Natural", S, "ReproduccionNatural32.png", {
                it(902, "Calores y servicios"), it(903, "Palpaciones"), it(904, "Partos"),
                it(905, "Castraciones"), it(906, "Transferencia de embriones")}}}},
        {155, "Gráficos de Control", true, {
            {932, "Control Reproductivo", S, "GraficoControl32.png", {
                it(933, "Vacía/Preñada"), it(934, "Control Reproductivo")}}}},
        {156, "Listados", false, {
            {915, "Natural", S, "ReproduccionNaturalList32.png", {
                it(916, "Hembras en Crecimiento Vacías"), it(917, "Hembras Adultas Vacías"),
                it(918, "Hembras en Celo"), it(919, "Servicios en un Período"),
                it(920, "Hembras para Control Reproductivo"),
                it(921, "Controles Reproductivos Realizados"), it(922, "Hembras Preñadas"),
                it(923, "Partos en un Período"), it(1210, "Abortos en un Período")}}}},
        {157, "Informes", false, {
            {935, "Tiempo", B, "PorTiempo32.png"},
            {936, "Productividad", B, "PorProductividad32.png"},
            {937, "Número Parto", B, "Parto32.png"},
            {938, "Cruzamientos", B, "Cruzamiento32.png"},
            {939, "Heredabilidad", B, "Genetica32.png"},
            {940, "Reproductor", B, "Reproductor32.png"},
            {944, "Tasa preñez", B, "PorTiempo32.png"}}},
        {158, "Videodata", false, {{942, "Reproducción", B, "Videodata32.png"}}},
        {159, "Simulador", false, {{943, "Reproducción", B, "Simulador32.png"}}},
    }});

    t.push_back({108, "Producción Leche", {
        {160, "  Registrar  ", true, {
            {1001, "&Leche", S, "Leche32.png", {
                it(1002, "1er Ordeño"), it(1003, "Control Lechero"), it(1004, "Secado")}}}},
        {161, "Gráficos de Control", true, {{1009, "Producción Leche", B, "GraficoControl32.png"}}},
        {162, "  Listados  ", true, {
            {1005, "&Leche", S, "LecheList32.png", {
                it(1006, "Lactancias Vigentes"), it(1007, "Lactancias Terminadas")}}}},
        {163, "Informes", false, {
            {1010, "Tiempo", B, "PorTiempo32.png"},
            {1011, "Productividad", B, "PorProductividad32.png"},
            {1012, "Número Parto", B, "Parto32.png"},
            {1455, "Cruzamientos", B, "Cruzamiento32.png"},
            {1456, "Heredabilidad", B, "Genetica32.png"},
            {1464, "Reproductor", B, "Reproductor32.png"}}},
        {164, "Videodata", false, {{1015, "Leche", B, "Videodata32.png"}}},
        {165, "Simulador", false, {{1016, "Leche", B, "Simulador32.png"}}},
    }});

    t.push_back({109, "Producción Carne", {
        {166, "  Registrar  ", true, {
            {1101, "&Carne", S, "Carne32.png", {
                it(1102, "Peso"), it(1103, "Condición Corporal"), it(1104, "Destetes"),
                it(1458, "Medición Ultrasonido")}}}},
        {167, "Gráficos de Control", true, {{1110, "Peso", B, "GraficoControl32.png"}}},
        {168, "  Listados  ", true, {
            {1105, "&Carne", S, "CarneList32.png", {
                it(1108, "Ganancia de Peso y Condición Corporal"),
                it(1109, "Pesajes y/o Cond. Corp. en un Período"), it(1106, "Crías a Destetar"),
                it(1107, "Destetes en un Período"), it(1461, "Medición Ultrasonido"),
                it(1120, "Engorde Seguimiento Animales"), it(1119, "Engorde Salida de Animales")}}}},
        {169, "Informes", false, {
            {1111, "Tiempo", B, "PorTiempo32.png"},
            {1112, "Productividad", B, "PorProductividad32.png"},
            {1113, "Número Parto", B, "Parto32.png"},
            {1453, "Cruzamientos", B, "Cruzamiento32.png"},
            {1454, "Heredabilidad", B, "Genetica32.png"},
            {1115, "Reproductor", B, "Reproductor32.png"}}},
        {170, "Videodata", false, {{1116, "Cría", B, "Videodata32.png"}}},
        {171, "Simuladores", false, {
            {1117, "Cría", B, "Simulador32.png"},
            {1118, "Ceba", B, "Simulador32.png"}}},
    }});

    t.push_back({110, "Producción Lana", {
        {172, "  Registrar  ", true, {{1459, "&Lana", B, "LanaReg32.png"}}},
        {173, "  Listados  ", true, {{1460, "&Lana", B, "LanaList32.png"}}},
    }});

    t.push_back({111, "Salud", {
        {174, " Registrar ", true, {
            {1201, "&Salud", S, "Salud32.png", {
                it(1202, "Salud Preventiva"), it(1203, "Salud Curativa"), it(1204, "Prueba Mastitis")}}}},
        {175, "Gráficos de Control", true, {{1211, "Mastitis", B, "GraficoControl32.png"}}},
        {176, " Listado ", true, {
            {1205, "&Salud", S, "SaludList32.png", {
                it(1206, "Salud Preventiva (Por Aplicar)"), it(1207, "Salud Preventiva (Ejecutado)"),
                it(1208, "Casos Clínicos"), it(1209, "Prueba de Mastitis"),
                it(1462, "Toma de muestras")}}}},
    }});

    t.push_back({112, "Administración", {
        {178, "Economía", false, {
            {1306, "Registrar", S, "Economia32.png", {it(1307, "Ingresos"), it(1308, "Egresos")}},
            {1309, "Listados", S, "EconomiaList32.png", {
                it(1310, "Ingresos"), it(1311, "Egresos"), it(1312, "Valor Inventario Ganadero")}},
            {1313, "Informes", S, "EconomiaList32.png", {it(1314, "General"), it(1315, "Por Actividades")}}}},
        {179, "Mercado", false, {
            {1316, "Registrar", B, "Mercado32.png"},
            {1317, "Listados", S, "MercadoList32.png", {it(1318, "Leche")}},
            {1319, "Informes", S, "MercadoList32.png", {it(1320, "Leche")}}}},
        {194, "Contabilidad", false, {
            {1325, "Registrar", S, "Economia32.png", {
                it(1326, "Valor a Capitalizar"), it(1334, "Proceso de Capitalización y Depreciación"),
                it(1335, "Eliminar Última Capitalización y Depreciación")}},
            {1327, "Listados", S, "EconomiaList32.png", {
                it(1328, "Valorización y Depreciación Activo Fijo Biológico (Ovejas y Reproductores)"),
                it(1341, "Depreciación Activo Fijo Biológico en un Periodo"),
                it(1342, "Depreciación Activo Fijo Biológico en Ciclo de Vida"),
                it(1329, "Salidas Activo Fijo Biológico (Ovejas y Reproductores)"),
                it(1330, "Entradas Activo Fijo Biológico (Borregas de vientre al parto, entrada ovejas y/o "
                         "reproductores)"),
                it(1331, "Capitalización Activo Biológico en proceso de crecimiento y/o engorde"),
                it(1332, "Salidas Activo Biológico Proceso de crecimiento - engorde"),
                it(1333, "Entradas Activo Biológico entradas de animales a crecimiento y engorde")}},
            {1338, "Kardex", S, "Economia32.png", {
                it(1339, "Cierre Inventario Mensual"), it(1340, "Eliminar Último Costeo"),
                it(1343, "Parámetros"), it(1344, "Usuarios Kárdex"), it(1345, "Administración Kárdex")}}}},
    }});

    t.push_back({120, "Herramientas", {
        {180, "Excel", false, {
            {1401, "&Importar", S, "Excel32.png", {
                it(1402, "Animal"), it(1479, "Animal Genealogía"), it(1403, "Microchip"),
                it(1404, "Salidas"), it(1405, "Servicios"), it(1406, "Controles Reproductivos"),
                it(1407, "Partos"), it(1408, "Control Lechero"), it(1409, "Secado"), it(1410, "Destete"),
                it(1411, "Peso"), it(1412, "Datos Adicionales"), it(1478, "ITH")}},
            {1413, "Exportar", B, "Excel32.png"}}},
        {181, "Electrónica", false, {
            {1414, "Lector Microchip", S, "SensorMicrochip32.png", {
                it(1415, "Entrada Múltiple"), it(1416, "Ficha Animal"), it(1417, "Movimiento Potreros"),
                it(1418, "Grupos"), it(1419, "Salida Animales"), it(1420, "Servicios"),
                it(1421, "Control Reproductivo"), it(1422, "Partos"), it(1423, "Control Lechero"),
                it(1424, "Secados"), it(1425, "Destetes"), it(1426, "Peso"),
                it(1427, "Condición Corporal"), it(1428, "Salud Preventiva"), it(1429, "Salud Curativa")}},
            {1431, "Cámara", B, "Camara32.png"},
            {1432, "Lector ITH", B, "LectorITH32.png"},
            {1477, "Animal Dispositivo", B, "Poblacion32.png"}}},
        {182, "Web", false, {{1433, "Sincronizar", B, "SincronizacionInternet32.png"}}},
        {206, "List. especiales", false, {{1480, "Discrepancias Inv. - Potrero", B, "Poblacion32.png"}}},
        {183, "I.L.V.O.", false, {{1430, "Envío Datos Ilvo", B, "Ilvo32.png"}}},
        {187, "C.O.C.", false, {{1463, "Datos C.O.C", B, "Notepad32.png"}}},
        {185, "Escritorio", false, {
            {1444, "Pantalla Inicial", B, "PantallaInicial32.png"},
            {1445, "Calculadora", B, "Calculadora32.png"},
            {1446, "Calculadora de Fechas", B, "CalculadoraFechas32.png"},
            {1447, "Anotaciones", B, "Notepad32.png"}}},
        {191, "Dispositivos", true, {
            {947, "GPS Animales", S, "Mapa32.png", {it(950, "Rotación"), it(951, "Recorridos")}},
            {945, "Detección de Celos", B, "Reproductor32.png"}}},
        {186, "Configuración", false, {
            {1448, "Parámetros", B, "Configuracion32.png"},
            {1449, "Ajustar Listado", B, "AjustarImpresion32.png"},
            {1451, "Opciones Pantalla", S, "OpcionesPantalla.png", {
                {1452, "Computador", C},
                {kIdTablet, "Tablet", C}}}}},
    }});

    return t;
}

void reunirIconos(const std::vector<DefControl>& lista, QHash<int, QString>& mapa)
{
    for (const DefControl& c : lista) {
        if (c.icono && !mapa.contains(c.id))
            mapa.insert(c.id, QString::fromUtf8(c.icono));
        reunirIconos(c.items, mapa);
    }
}

const QHash<int, QString>& mapaIconos()
{
    static const QHash<int, QString> mapa = [] {
        QHash<int, QString> m;
        m.insert(kIdBotonAplicacion, QStringLiteral("vesk32.png"));
        reunirIconos(menuArchivo(), m);
        for (const DefTab& t : tabs())
            for (const DefGrupo& g : t.grupos)
                reunirIconos(g.controles, m);
        return m;
    }();
    return mapa;
}

}  // namespace

const std::vector<DefControl>& menuArchivo()
{
    static const std::vector<DefControl> menu = crearMenuArchivo();
    return menu;
}

const std::vector<DefControl>& filaPestanas()
{
    static const std::vector<DefControl> fila = crearFilaPestanas();
    return fila;
}

const std::vector<DefTab>& tabs()
{
    static const std::vector<DefTab> lista = crearTabs();
    return lista;
}

QString archivoIcono(int id)
{
    return mapaIconos().value(id);
}

std::vector<int> idsConIcono()
{
    std::vector<int> ids;
    for (auto it = mapaIconos().cbegin(); it != mapaIconos().cend(); ++it)
        ids.push_back(it.key());
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace RibbonComandos
