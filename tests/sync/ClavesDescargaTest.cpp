#include "FincaSincronizacion.h"

#include "climate/CRegistroITH.h"

#include "core/basSincronizador.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"
#include "sync/EscritorDescarga.h"
#include "sync/ReglasDescarga.h"
#include "sync/TablasSincronizacion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace {

// Every key each download table reads, the column it fills and how:
//   t as received, v as received when not empty, d the day alone,
//   f day and clock, b flag, s sex letter, S a plan's sex letter, i income
//   letter, a an animal by GUID, B a GUID kept in braces without a look-up,
//   - read by a rule's hook; a table's name: the local id of its row of the
//   GUID sent.
// Places, passwords and the other rules with hooks of their own are tested
// with their rules.
struct Claves {
    // The table's number in the download, the one value handed to TablasSincronizacion,
    // basSincronizador and ReglasDescarga alike, so a wrong number here would check one table's
    // keys against another table.
    int indice;
    // Triples of key, column and form, parted by " | " with single spaces inside. Adjacent
    // literals are joined as they stand, so a piece that ends in a bar needs its trailing space or
    // the next triple would not be split off.
    const char* claves;
};
// The order of the entries carries no meaning, and gaps in the numbers are allowed. A number that
// the download dispatches and that has a description must be here, though, or the check at the end
// of the first test fails for it. When a rule starts to read a new key, its triple belongs here
// too; otherwise the key is either not sent at all or, if the upload also sends it, expected to
// leave its column alone.
const Claves kClaves[] = {
    {0, "guidAnimal IDAnimal a | aborto Aborto t | fecha Fecha d | edadFeto EdadFeto t | sexo Sexo s | "
         "observaciones Observaciones v | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {1, "guidListaActividadEconomia IDActividad ListaActividades | guidListaCategoria IDCategoria Categorias | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {2, "guidListaPotrero IDPotrero Potreros | fecha Fecha d | aforo Aforo t | unidades Unidades v | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {3, "fecha Fecha d | guidListaPotrero IDPotrero Potreros | tipo Tipo t | aforo Aforo t | "
         "diasPastoreo DiasPastoreo t | diasRecuperacion DiasRecuperacion t | areaFinca AreaFinca t | "
         "pesoAnimal PesoAnimal t | produccionAnimal ProduccionAnimal t | "
         "porcentajeMateriaSeca PorcentajeMateriaSeca t | porcentajeSuplemento PorcentajeSuplemento t | "
         "porcentajePerdidaPastoreo PorcentajePerdidaPastoreo t | "
         "porcentajePerdidaMalezas PorcentajePerdidaMalezas t | "
         "porcentajePerdidaClima PorcentajePerdidaClima t | capacidadCarga CapacidadCarga t | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {4, "fecha Fecha d | guidListaPotrero IDPotrero Potreros | tipo Tipo t | diasPastoreo DiasPastoreo t | "
         "diasRecuperacion DiasRecuperacion t | anio Anio t | kilosCO2Mt2 KilosCO2Mt2 t | metro2 Metro2 t | "
         "areaHectareas AreaHectareas t | kilosCO2AnioArboles KilosCO2AnioArboles t | "
         "porcentajeSuplementacion PorcentajeSuplementacion t | "
         "porcentajeProteinaCruda PorcentajeProteinaCruda t | pesoAnimal PesoAnimal t | "
         "produccionLeche ProduccionLeche t | produccionCarne ProduccionCarne t | "
         "porcentajeVacasProduccion PorcentajeVacasProduccion t | pesoPromedioCria PesoPromedioCria t | "
         "gananciaDiariaCriaKg GananciaDiariaCriaKg t | criasHembraAnio CriasHembraAnio t | "
         "kilosCO2LitroLeche KilosCO2LitroLeche t | kilosCO2KiloCarne KilosCO2KiloCarne t | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {5, "fecha Fecha d | guidListaPotrero IDPotrero Potreros | tipo Tipo t | pesoAnimal PesoAnimal t | "
         "litros Litros t | gdp GDP t | potencialAbsorcionCa PotencialAbsorcionCa t | "
         "potencialAbsorcionP PotencialAbsorcionP t | potencialAbsorcionMg PotencialAbsorcionMg t | "
         "potencialAbsorcionK PotencialAbsorcionK t | potencialAbsorcionCu PotencialAbsorcionCu t | "
         "potencialAbsorcionFe PotencialAbsorcionFe t | potencialAbsorcionZn PotencialAbsorcionZn t | "
         "potencialAbsorcionMn PotencialAbsorcionMn t | potencialAbsorcionBo PotencialAbsorcionBo t | "
         "potencialAbsorcionS PotencialAbsorcionS t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {6, "guidAnalisisMineral IDAnalisisMineral AnalisisMineral | fila Fila t | alimento Alimento t | "
         "materiaSecaPorcentaje MateriaSecaPorcentaje t | calcioPorcentaje CalcioPorcentaje t | "
         "fosforoPorcentaje FosforoPorcentaje t | magnesioPorcentaje MagnesioPorcentaje t | "
         "potasioPorcentaje PotasioPorcentaje t | cobreMgKg CobreMgKg t | hierroMgKg HierroMgKg t | "
         "zincMgKg ZincMgKg t | manganesoMgKg ManganesoMgKg t | boroMgKg BoroMgKg t | azufreMgKg AzufreMgKg t | "
         "kgAlimento KgAlimento t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {7, "fecha Fecha d | guidListaPotrero IDPotrero Potreros | tipo Tipo t | pesoAnimal PesoAnimal t | "
         "potencialLitros PotencialLitros t | porcentajeGrasa PorcentajeGrasa t | "
         "porcentajeProteina PorcentajeProteina t | kilosGananciaDiaria KilosGananciaDiaria t | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {8, "guidAnalisisNutricional IDAnalisisNutricional AnalisisNutricional | fila Fila t | "
         "alimento Alimento t | materiaSecaPorcentaje MateriaSecaPorcentaje t | "
         "proteinaPorcentaje ProteinaPorcentaje t | proteinaPasantePorcentaje ProteinaPasantePorcentaje t | "
         "fdnPorcentaje FDNPorcentaje t | fdaPorcentaje FDAPorcentaje t | energia Energia t | "
         "kgAlimento KgAlimento t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {9, "nombre Nombre t | nombreAlterno NombreAlterno t | numAsoc NumAsoc t | sexo Sexo s | "
         "esPajilla EsPajilla b | nacimiento Nacimiento d | ingresoSistema IngresoSistema d | "
         "fechaDestete FechaDestete d | color Color t | guidPadre IDPadre a | numAsocPadre NumAsocPadre t | "
         "guidMadre IDMadre a | numAsocMadre NumAsocMadre t | puntaje Puntaje t | historia Historia t | "
         "rep Rep b | presente Presente b | vivo Vivo b | transferenciaEmbrion TransferenciaEmbrion b | "
         "guidMadreReceptora MadreReceptora a | edadEmbrion EdadEmbrion t | "
         "fechaIngresoGranja Fechaingresogranja d | guidListaMotivoEntrada Motivodeingreso ListaMotivosEntrada | "
         "fechaSalida Fechadesalida d | guidListaMotivoSalida Motivosalida ListaMotivosSalida | "
         "fechaCastracion FechaCastracion d | valorIngreso ValorIngreso t | valorActual ValorActual t | "
         "valorSalida ValorSalida t | origen Origen t | destino Destino t | comentarios Comentarios t | "
         "numeroMicrochip NumeroMicrochip t | posicionTatuaje PosicionTatuaje t | "
         "guidTipoParto IDTipoParto ListaTipoParto | cuernos Cuernos b | familia Familia t | criador Criador t | "
         "fincaNacimiento FincaNacimiento t | certificadoADN CertificadoADN t | numeroSINIGA NumeroSINIGA t | "
         "tecnicoRegistrador TecnicoRegistrador t | guidTipoServicio IDTipoServicio LimousinTipoServicio | "
         "nombreLimousin NombreLimousin t | guidTipoConcepcion IDTipoConcepcion TipoConcepcion | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f | guidAnimalOrigen GuidAnimalOrigen t | "
         "fechaUltimaValorizacion FechaUltimaValorizacion d"},
    {10, "fecha Fecha d | guidAnimal IDAnimal a | guidListaMotivoEntrada IDMotivoEntrada ListaMotivosEntrada | "
         "origen Origen v | guiaMovilizacion GuiaMovilizacion t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {11, "guidAnimal IDAnimal a | guidRaza1 IDRaza1 Razas | num1 Num1 t | den1 Den1 t | "
         "guidRaza2 IDRaza2 Razas | num2 Num2 t | den2 Den2 t | guidRaza3 IDRaza3 Razas | num3 Num3 t | "
         "den3 Den3 t | guidRaza4 IDRaza4 Razas | num4 Num4 t | den4 Den4 t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {12, "fecha Fecha d | guidAnimal IDAnimal a | guidListaMotivoSalida IDMotivoSalida ListaMotivosSalida | "
         "guidListaMotivoVenta IDMotivoVenta ListaMotivosVenta | "
         "guidListaDiagnostico IDDiagnostico ListaDiagnosticos | guidListaDestino Destino ListaDestino | "
         "guiaMovilizacion GuiaMovilizacion t | factura Factura t | actaDefuncion ActaDefuncion t | "
         "observaciones Observaciones t | peso Peso t | valor Valor t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {13, "guidAnimal IDAnimal a | edad Edad t | guidCategoria IDCategoria Categorias | anio Anio t | mes Mes t | "
         "valorAnterior ValorAnterior t | valor Valor t | proceso Proceso t | cerrado Cerrado b | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {14, "guidTema IDListaTemas ListaTemas | nombre Descripcion t | texto Texto t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {15, "guidAnimal IDAnimal a | guidMacho IDToro a | guidListaEmpleado IDEmpleado ListaEmpleados | "
         "guidTipoServicio IDTipoServicio LimousinTipoServicio | fecha Fecha d | observaciones Observaciones t | "
         "esServicio EsServicio b | esEstacional EsEstacional b | fechaFinPeriodoMonta FechaFinPeriodoMonta d | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {16, "guidListadoPersonalizado IDListadoPersonalizado ListadoPersonalizado | "
         "idCampoPersonalizado IDCampoPersonalizado t | agrupado Agrupado t | ordenado Ordenado t | "
         "orden Orden t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {17, "guidListaPotrero IDPotrero Potreros | fecha Fecha d | carbono Carbono t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {18, "guidCategoria IDCategoria Categorias | anio Anio t | mes Mes t | valor Valor t | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {19, "guidHembra IDHembra a | guidToro IDToro a | fechaHora FechaHora f | transmisorImei TransmisorImei t | "
         "transmisorBateria TransmisorBateria t | transmisorSenal TransmisorSenal t | lectorImei LectorImei t | "
         "lectorBateria LectorBateria t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {20, "imei Imei t | tipoDispositivo TipoDispositivo t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {21, "guidAnimal IDAnimal a | fechaHora FechaHora f | latitud Latitud t | longitud Longitud t | "
         "bateria Bateria t | procesado Procesado b | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {22, "guidAnimal IDAnimal a | imei Imei t | tipoDispositivo TipoDispositivo t | "
         "nombreAnimalGravilo NombreAnimalGravilo t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {23, "idColor IDColor t | guidConfiguracionChart IDConfiguracionChart ConfiguracionChart | "
         "minValor MinValor t | maxValor MaxValor t | orden Orden t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {24, "guidAnimal IDAnimal a | fecha Fecha d | condicion Condicion t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {25, "idListaIndicadorMultifinca IDListaIndicadorMultifinca t | limiteInferior LimiteInferior t | "
         "limiteSuperior LimiteSuperior t | mostrarValor MostrarValor t | sufijoNumero SufijoNumero t | "
         "tema Tema t | mostrarToolTip MostrarToolTip t | valor Valor t | activo Activo t | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {26, "guidAnimal IDAnimal a | fecha Fecha d | litros Litros t | esPrimero EsPrimero b | grasa Grasa t | "
         "proteina Proteina t | diasLactancia DiasLactancia t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {27, "guidAnimal IDAnimal a | fecha Fecha d | izquierdo Izquierdo t | derecho Derecho t | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {28, "guidLimiteElemento IDLimiteElemento LimiteElemento | fecha Fecha d | tipoCorreo TipoCorreo t | "
         "enviado Enviado b | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {29, "guidAnimal IDAnimal a | guidListaDiagnostico IDDiagnostico ListaDiagnosticos | "
         "guidTratamiento IDTratamiento ListaPreventiva | "
         "guidListaCuentaKardex IDListaCuentasKardex ListaCuentasKardex | fecha Fecha d | "
         "tratamiento Tratamiento t | valor Valor t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {30, "guidAnimal IDAnimal a | fecha Fecha d | guidTipoDestete idTipoDestete TipoDestete | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {31, "guidListaActividadEconomia IDActividad ListaActividades | guidListaRubroEconomia IDRubro ListaRubros | "
         "fecha Fecha d | detalle Detalle v | valor Valor t | soporte Soporte v | egresoIngreso Ingreso i | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {32, "control Control t | valor Valor t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {33, "dia Dia t | mes Mes t | ano Año t | comentario Comentario t | animal Animal t | activa Activa b | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {34, "nombre Nombre t | guidPadre IDPadre a | guidMadre IDMadre a | guidProveedor IDProveedor Proveedores | "
         "guidElemento IDElemento ListaElementos | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {35, "guidEmbrion IDEmbrion Embrion | guidKardexInventario IDKardexInventario InventarioKardex | "
         "fecha Fecha d | valor Valor t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {36, "guidEmbrion IDEmbrion Embrion | guidKardexEntrada IDKardexEntrada EntradasKardex | "
         "guidMotivoEntrada IDMotivoEntrada ListaMotivosCompraKardex | fecha Fecha d | valor Valor t | "
         "factura Factura t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {37, "guidEmbrion IDEmbrion Embrion | guidKardexSalida IDKardexSalida SalidasKardex | "
         "guidMotivoSalida IDMotivoSalida ListaMotivosSalidaKardex | "
         "guidCuentaKardex IDCuentaKardex ListaCuentasKardex | fecha Fecha d | valor Valor t | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {38, "guidAnimal IDAnimal a | fecha Fecha d | nombre Nombre t | comentarios Comentarios t | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {39, "guidListadoPersonalizado IDListadoPersonalizado ListadoPersonalizado | "
         "guidFiltroPersonalizado IDFiltroPersonalizado FiltroPersonalizado | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {40, "nombre Nombre t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {41, "guidFiltroPersonalizado IDFiltroPersonalizado FiltroPersonalizado | subsistema Subsistema t | "
         "item Item t | tipo Tipo t | valor Valor t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {42, "codigo CodParametro t | nombre NomParametro t | valor ValParametro t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {43, "control Control t | valor Valor v | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {44, "nombre Nombre t | valor Valor v | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {45, "nombre Nombre t | valor Valor t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {46, "nombre Nombre t | valor Valor t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {47, "nombre Nombre t | valor Valor v | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {48, "guidListaGrupo IDGrupo ListaGrupo | guidAnimal IDAnimal a | fechaEntrada FechaEntrada d | "
         "fechaSalida FechaSalida d | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {49, "guidListaPotrero IDPotrero Potreros | fecha Fecha d | proteina Proteina t | energia Energia t | "
         "fdn FDN t | fda FDA t | aforo Aforo t | potasio Potasio t | fosforo Fosforo t | magnesio Magnesio t | "
         "calcio Calcio t | cobre Cobre t | hierro Hierro t | zinc Zinc t | manganeso Manganeso t | "
         "boro Boro t | azufre Azufre t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {50, "guidAnimal IDAnimal a | nombre Nombre v | orejera Orejera v | "
         "identificacionNacional IdentificacionNacional v | identificacionSanitaria IdentificacionSanitaria v | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {51, "guidListaElementoKardex IDElemento ListaElementos | fecha Fecha d | proveedor Proveedor t | "
         "cantidad Cantidad t | valorUnitario Valor t | restante Restante t | factura Factura t | "
         "guidMotivoCompraKardex IDMotivoCompraKardex ListaMotivosCompraKardex | "
         "guidProveedor IDProveedor Proveedores | guidSemenEntrada IDEntradaSemen EntradasSemen | "
         "usuario Usuario t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {52, "guidListaElementoKardex IDElemento ListaElementos | fecha Fecha d | cantidad Cantidad t | "
         "valor Valor t | observaciones Observaciones t | usuario Usuario t | "
         "guidInventarioSemen IDInventarioSemen InventarioSemen | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {53, "guidListaElementoKardex IDElemento ListaElementos | fecha Fecha d | motivo Motivo t | "
         "guidMotivoSalidaKardex IDMotivoSalidaKardex ListaMotivosSalidaKardex | cantidad Cantidad t | "
         "valor Valor t | guidAnimal IDAnimal a | usuario Usuario t | "
         "guidListaCuentaKardex IDListaCuentasKardex ListaCuentasKardex | "
         "guidSemenSalida IDSalidaSemen SalidasSemen | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {54, "guidListaPotrero IDPotrero Potreros | guidListaElementoKardex IDElemento ListaElementos | "
         "guidListaLabor Detalle ListaLabores | guidListaCuentaKardex IDListaCuentasKardex ListaCuentasKardex | "
         "fecha Fecha d | cantidad Cantidad t | guidListaUnidad Unidades ListaUnidad | valor Valor t | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {55, "guidListaElementoKardex IDElemento ListaElementos | cantidadMinima CantidadMinima t | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {56, "guidAnimal IDAnimal a | fecha Fecha f | kilos LanaKilos t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {57, "nombre Descripcion t | activo Activo b | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {58, "sexo Sexo s | etiqueta Etiqueta t | nombre Nombre t | maxima Maxima t | evento Evento v | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {59, "nombre Descripcion t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {61, "correo Correo t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {62, "nombre Descripcion t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {64, "nombre Descripcion t | departamento Departamento t | municipio Municipio t | vereda Vereda t | "
         "direccion Direccion t | propietario Propietario t | identificacion Identificacion t | "
         "contacto Contacto t | telefono Telefono t | correo Correo t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {65, "nombre Descripcion t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {66, "nombre Descripcion t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {67, "nombre Nombre t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {68, "nombre Descripcion t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {69, "guidListaParteUtero Parte ListaPartes | izquierdo Izquierdo b | derecho Derecho b | "
         "nombre Descripcion t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {70, "nombre Descripcion t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {72, "nombre NombreMotivo t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {73, "descripcion Descripcion t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {74, "descripcion Descripcion t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {75, "descripcion Descripcion t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {78, "nombre Descripcion t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {81, "nombre Nombre t | area Area t | fuentesAgua FuentesDeAgua t | tipoPasto TipoPasto t | "
         "topografia Topografia t | guidTipoPastoreo IDPastoreo ListaPastoreo | activo Activo b | "
         "ubicacion Ubicacion t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {82, "nombre Nombre t | nombreCorto NombreCorto t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {83, "guidListaActividadEconomia IDActividad ListaActividades | guidTipoCuentaEconomia IDTipo ListaTipos | "
         "guidListaConceptoEconomia IDConcepto ListaConceptos | nombre Descripcion t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {84, "nombre Descripcion t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {85, "nombre DescripcionTratamiento t | activo Activo b | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {87, "nombre Nombre t | incluirNoPresentes IncluirNoPresentes b | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {88, "fecha Fecha d | cantidad Cantidad t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {89, "guidAnimal IDAnimal a | fecha Fecha d | areaLomo AreaLomo t | cobertura Cobertura t | "
         "marmoleo Marmoleo t | profundidad Profundidad t | peso Peso t | "
         "nombreTecnicoMuestra CodigoTecnicoMuestra t | nombreTecnicoInterpreta CodigoTecnicoInterpreta t | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {90, "guidAnimal IDAnimal a | guidHallazgoOvarico IDHallazgoOvarico ListaHallazgos | "
         "guidHallazgoUtero IDHallazgoUtero ListaHallazgos | "
         "guidHallazgoCervix IDHallazgoCervix ListaHallazgos | "
         "guidHallazgoSecrecion IDHallazgoSecrecion ListaHallazgos | fecha Fecha d | "
         "diasGestacion DiasGestacion t | estimarPorPalpacion EstimarPorPalpacion b | "
         "tratamiento Tratamiento t | fechaPartoEsperado FechaPartoEsperado d | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {91, "guidAnimal IDAnimal a | numParto IDParto t | guidListaObservacionParto IDObservacion ListaObsParto | "
         "guidTipoParto IDTipoParto ListaTipoParto | fecha Fecha d | fechaPrimerControl FechaPrimerControl d | "
         "guidCria IDCria a | sexo Sexo s | peso Peso t | guidCria2 IDCria2 a | sexoCria2 SexoCria2 s | "
         "pesoCria2 PesoCria2 t | guidCria3 IDCria3 a | sexoCria3 SexoCria3 s | pesoCria3 PesoCria3 t | "
         "guidCria4 IDCria4 a | sexoCria4 SexoCria4 s | pesoCria4 PesoCria4 t | guidCria5 IDCria5 a | "
         "sexoCria5 SexoCria5 s | pesoCria5 PesoCria5 t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {92, "guidListaPotrero IDPotrero Potreros | guidAnimal IDAnimal a | fechaEntrada FechaEntrada d | "
         "fechaSalida FechaSalida d | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {93, "guidAnimal IDAnimal a | fecha Fecha d | valor PEscrotal t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {94, "listado Listado t | campo Campo t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {95, "nombre Nombre t | fecha Fecha d | tipoPeriodo TipoPeriodo t | periodos Periodos t | "
         "periodicidad Periodicidad t | temporal Temporal b | tipo Tipo t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {96, "guidPersonalizadoDatos IDPersonalizadoDatos PersonalizadoDatos | "
         "guidFiltroPersonalizado IDFiltroPersonalizado FiltroPersonalizado | "
         "idCampoPersonalizado IDCampoPersonalizado t | idTotalesOperaciones IDTotalesOperaciones t | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {97, "guidAnimal IDAnimal a | fecha Fecha d | peso Peso t | condicion Condicion t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {98, "nombre Posicion t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {99, "guidPotrero IDPotrero Potreros | latitud Latitud t | longitud Longitud t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {100, "guidListaRaza idRaza Razas | nombre Prefijo t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {101, "guidAnimal IDAnimal a | guidListaTratamientoPreventivo IDPreventiva ListaPreventiva | "
         "guidListaCuentaKardex IDListaCuentasKardex ListaCuentasKardex | fecha Fecha d | valor Valor t | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {102, "guidListaTratamientoPreventivo IDTratamiento ListaPreventiva | edad Edad t | sexo Sexo S | "
         "fecha Fecha d | frecuencia Frecuencia t | dias Dias t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {105, "guidHembra IDHembra a | guidToro1 IDToro1 a | guidToro2 IDToro2 a | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {106, "nombre Nombre t | telefono Telefono t | direccion Direccion t | mail Mail t | contacto Contacto t | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {107, "guidAnimal IDAnimal a | numeroDispositivo NumeroDispositivo t | fecha Fecha f | "
         "temperatura Temperatura t | humedad Humedad t | iTH ITH t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {108, "guidAnimal IDAnimal a | fecha Fecha d | diasLactancia DiasLactancia t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {109, "guidListaSemen IDElemento a | fecha Fecha d | proveedor Proveedor t | cantidad Cantidad t | "
         "valorUnitario Valor t | restante Restante t | guidMotivoEntrada IDMotivoEntrada ListaMotivosEntrada | "
         "guidProveedor IDProveedor Proveedores | factura Factura t | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {110, "guidListaSemen IDElemento a | fecha Fecha d | cantidad Cantidad t | valor Valor t | "
         "observaciones Observaciones t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {111, "guidListaSemen IDElemento a | fecha Fecha d | motivo Motivo t | cantidad Cantidad t | valor Valor t | "
         "guidMotivoSalida IDMotivoSalida ListaMotivosSalidaKardex | "
         "guidCuentaKardex IDCuentaKardex ListaCuentasKardex | guidServicio GuidServicio B | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {112, "diasPostParto1 DiasPostParto1 t | diasPostParto2 DiasPostParto2 t | diasPostParto3 DiasPostParto3 t | "
         "ltsXKg1 LtsXKg1 t | ltsXKg2 LtsXKg2 t | ltsXKg3 LtsXKg3 t | ltsXKg4 LtsXKg4 t | ltsAlim1 LtsAlim1 t | "
         "alim1 Alim1 t | ltsAlim2 LtsAlim2 t | alim2 Alim2 v | ltsAlim3 LtsAlim3 t | alim3 Alim3 v | "
         "ltsAlim4 LtsAlim4 t | alim4 Alim4 v | ltsAlim5 LtsAlim5 t | alim5 Alim5 v | ltsSal1 LtsSal1 t | "
         "gramosSal1 GramosSal1 t | ltsSal2 LtsSal2 t | gramosSal2 GramosSal2 t | ltsSal3 LtsSal3 t | "
         "gramosSal3 GramosSal3 t | ltsSal4 LtsSal4 t | gramosSal4 GramosSal4 t | ltsSal5 LtsSal5 t | "
         "gramosSal5 GramosSal5 t | fechaCreacion Creado f | fechaActualizacion Modificado f"},
    {113, "fechaCreacion Creado f | fechaActualizacion Modificado f | nombre Descripcion t"},
    {116, "fechaCreacion Creado f | fechaActualizacion Modificado f | nombre TipoDestete t"},
    {118, "fechaCreacion Creado f | fechaActualizacion Modificado f | nombre NombreTipoIdentificacion t"},
    {119, "fechaCreacion Creado f | fechaActualizacion Modificado f | nombre Descripcion t"},
    {121, "fechaCreacion Creado f | fechaActualizacion Modificado f | guidAnimal IDAnimal a | fecha Fecha f | "
         "descripcion Descripcion t"},
    {122, "fechaCreacion Creado f | fechaActualizacion Modificado f | guidAnimal IDAnimal a | fecha Fecha d | "
         "guidMadreGenetica IDMadreGenetica a | guidPadre IDPadre a | nombreCria IDCria v | "
         "edadEmbrion EdadEmbrion t"},
    {123, "guidAnimal IDAnimal a | nombreFinca NombreFinca v | nombreBaseDatos NombreBaseDatos t | "
         "vereda Vereda v | fechaEntrada FechaEntrada d | fechaSalida FechaSalida d | fechaCreacion Creado f | "
         "fechaActualizacion Modificado f"},
    {124, "fechaCreacion Creado f | fechaActualizacion Modificado f | usuario Usuario t | password Password - | "
         "nombre Nombre t"},
    {125, "fecha Fecha d | edad Edad t | valor Valor t | porKilo PorKilo b | sexo Sexo s | "
         "fechaCreacion Creado f | fechaActualizacion Modificado f"},
};

// The tables a reference names: their id and GUID columns.
struct Referida {
    // Compared letter for letter with the third word of a triple, capitals included.
    const char* tabla;
    // The referenced table's own number column. It can differ from the column that points to it:
    // IDProveedor in a kardex entry points to IDProveedores in Proveedores, and IDKardexSalida
    // points to IDSalidaKardex.
    const char* id;
    // The GUID column cannot be worked out from the key either: guidProveedor is looked up in
    // GuidProveedores, and guidTratamiento in GuidListaTratamientoPreventivo.
    const char* guid;
};
// The first test uses these names to insert a row for a reference to find. A table newly named as
// a form in kClaves needs a line here, or the test stops at its ASSERT_NE with the table's name.
const Referida kReferidas[] = {
    {"AnalisisMineral", "IDAnalisisMineral", "GuidAnalisisMineral"},
    {"AnalisisNutricional", "IDAnalisisNutricional", "GuidAnalisisNutricional"},
    {"Categorias", "IDCategoria", "GuidListaCategoria"},
    {"ConfiguracionChart", "IDConfiguracionChart", "GuidConfiguracionChart"},
    {"Embrion", "IDEmbrion", "GuidEmbrion"},
    {"EntradasKardex", "IDEntradaKardex", "GuidKardexEntrada"},
    {"EntradasSemen", "IDEntradaSemen", "GuidSemenEntrada"},
    {"FiltroPersonalizado", "IDFiltroPersonalizado", "GuidFiltroPersonalizado"},
    {"InventarioKardex", "IDInventarioKardex", "GuidKardexInventario"},
    {"InventarioSemen", "IDInventarioSemen", "GuidInventarioSemen"},
    {"LimiteElemento", "IDLimiteElemento", "GuidLimiteElemento"},
    {"LimousinTipoServicio", "IDTipoServicio", "GuidTipoServicio"},
    {"ListaActividades", "IDActividad", "GuidListaActividadEconomia"},
    {"ListaConceptos", "IDConcepto", "GuidListaConceptoEconomia"},
    {"ListaCuentasKardex", "IDListaCuentasKardex", "GuidListaCuentasKardex"},
    {"ListaDestino", "IDDestino", "GuidListaDestino"},
    {"ListaDiagnosticos", "IDDiagnostico", "GuidListaDiagnostico"},
    {"ListaElementos", "IDElemento", "GuidListaElementoKardex"},
    {"ListaEmpleados", "IDEmpleado", "GuidListaEmpleado"},
    {"ListaGrupo", "IDGrupo", "GuidListaGrupo"},
    {"ListaHallazgos", "IDHallazgo", "GuidListaHallazgo"},
    {"ListaLabores", "IDLabor", "GuidListaLabor"},
    {"ListaMotivosCompraKardex", "IDListaMotivosCompraKardex", "GuidListaMotivosCompraKardex"},
    {"ListaMotivosEntrada", "IDMotivoEntrada", "GuidListaMotivoEntrada"},
    {"ListaMotivosSalida", "IDMotivoSalida", "GuidListaMotivoSalida"},
    {"ListaMotivosSalidaKardex", "IDListaMotivosSalidaKardex", "GuidListaMotivosSalidaKardex"},
    {"ListaMotivosVenta", "IDMotivoVenta", "GuidListaMotivoVenta"},
    {"ListaObsParto", "IDObservacion", "GuidListaObservacionParto"},
    {"ListaPartes", "IDParte", "GuidListaParteUtero"},
    {"ListaPastoreo", "IDPastoreo", "GuidTipoPastoreo"},
    {"ListaPreventiva", "IDPreventiva", "GuidListaTratamientoPreventivo"},
    {"ListaRubros", "IDRubro", "GuidListaRubroEconomia"},
    {"ListaTemas", "IDListaTemas", "GuidTema"},
    {"ListaTipoParto", "IDTipoParto", "GuidTipoParto"},
    {"ListaTipos", "IDTipo", "GuidTipoCuentaEconomia"},
    {"ListaUnidad", "IDUnidad", "GuidListaUnidad"},
    {"ListadoPersonalizado", "IDListadoPersonalizado", "GuidListadoPersonalizado"},
    {"PersonalizadoDatos", "IDPersonalizadoDatos", "GuidPersonalizadoDatos"},
    {"Potreros", "IDPotrero", "GuidListaPotrero"},
    {"Proveedores", "IDProveedores", "GuidProveedores"},
    {"Razas", "IDRaza", "GuidListaRaza"},
    {"SalidasKardex", "IDSalidaKardex", "GuidKardexSalida"},
    {"SalidasSemen", "IDSalidaSemen", "GuidSemenSalida"},
    {"TipoConcepcion", "idTipoConcepcion", "GuidTipoConcepcion"},
    {"TipoDestete", "idTipoDestete", "GuidTipoDestete"},
};

// The GUIDs are held bare, the form in which the objects send them. The farm's columns hold them
// in braces, so each statement below that stores or looks for one adds the braces itself.
const QString kAnimal = QStringLiteral("E0000070-0000-4000-8000-000000000000");
// The row under test: it stands in the table before the object arrives in the first test and in
// the entry test, so there the download has to update it and not add another.
const QString kFila = QStringLiteral("C1A7E000-0000-4000-8000-000000000001");
// A second row for the weighings, and in the first test a GUID that belongs to no row inserted
// there.
const QString kOtra = QStringLiteral("C1A7E000-0000-4000-8000-000000000002");
// A date-time with an offset none of the service's own zones use.
const QString kFecha = QStringLiteral("2024-05-20T14:30:00 +0100");
// What a day-only column must hold after kFecha is sent: the same day at midnight, with 14:30
// dropped.
const QDateTime kDia(QDate(2024, 5, 20), QTime(0, 0));
// What a day-and-clock column must hold: 14:30 as written in kFecha. Were the +0100 offset
// applied, a farm on UTC would read 13:30 and the comparison would fail.
const QDateTime kHora(QDate(2024, 5, 20), QTime(14, 30));

// One parsed triple. It is built with braces in member order, here in Leer and again for the
// unread keys of the first test, so moving a member would change the meaning of both.
struct Clave {
    QString clave, columna;
    char forma;      // 'R': a reference to `tabla`
    QString tabla;
};

// Splits the text of an entry into its triples. "guidAnimal IDAnimal a" gives form 'a' and an
// empty table, while "guidRaza1 IDRaza1 Razas" gives form 'R' and the table Razas.
std::vector<Clave> Leer(const char* texto)
{
    std::vector<Clave> r;
    // The text is read as UTF-8 because a column name can carry a letter outside ASCII, as Año
    // does in table 33.
    for (const QString& parte : QString::fromUtf8(texto).split(QStringLiteral(" | "))) {
        // Three words are taken for granted: a triple with fewer would make p[2] run past the end
        // of the list, and a doubled space would push an empty word into one of the places.
        const QStringList p = parte.split(u' ');
        // The length alone tells the two kinds apart: the forms are one character long, so a
        // longer word is the name of a referenced table.
        if (p[2].size() > 1)
            r.push_back({p[0], p[1], 'R', p[2]});
        else
            r.push_back({p[0], p[1], p[2].at(0).toLatin1(), {}});
    }
    return r;
}

// What a column holding any of these values before must hold afterwards.
QVariant Antes(char forma, db::ColumnType tipo)
{
    // The old value must be 0 for the sex form because Caso then sends "H" and expects -1; the
    // change from 0 to -1 is what shows that the letter was written.
    if (forma == 's')
        return 0;  // a held state of an offspring stays
    // The old values are chosen apart from the ones Caso expects: "antes" against a text that
    // starts with "v-", the year 2000 against 2024, and for a number column 77 against 5, the
    // animal 7 or a reference number above 50000.
    switch (tipo) {
    case db::ColumnType::Text: return QStringLiteral("antes");
    case db::ColumnType::DateTime: return QDate(2000, 1, 1);
    default: return 77;
    }
}

// The value sent for a key, and what its column must read back.
std::pair<QJsonValue, QVariant> Caso(char forma, db::ColumnType tipo, const QString& clave)
{
    // Forms with a meaning of their own are settled first, whatever the column's type. Forms 't'
    // and 'v' break out and are settled by the type below; they get the same values here, since
    // the two differ just for an empty value and nothing empty is sent. 'R' and '-' do not come
    // here, as the caller handles them before.
    switch (forma) {
    // The same text is sent for 'd' and 'f', so what tells them apart is the expected side:
    // midnight of 20 May for the day alone, 14:30 of that day for day and clock.
    case 'd': return {kFecha, kDia};
    case 'f': return {kFecha, kHora};
    // Flags are sent as the text "true", not as a JSON boolean, and are expected as -1, the number
    // this test uses for yes.
    case 'b': return {QStringLiteral("true"), -1};
    case 's': return {QStringLiteral("H"), -1};
    // The plan's letter is tried with "M" and expected as 0, while the form above uses "H" and -1,
    // so between them both letters are covered.
    case 'S': return {QStringLiteral("M"), 0};
    case 'i': return {QStringLiteral("I"), -1};
    // 7 is the number of the animal that the test inserts under kAnimal before its loop; the
    // column must hold that local number and not the GUID that was sent.
    case 'a': return {kAnimal, 7};
    // No row of the first test carries kOtra, so a look-up would find nothing. The GUID itself,
    // put in braces, is what must arrive.
    case 'B': return {kOtra, u'{' + kOtra + u'}'};
    default: break;
    }
    // Reached by the plain forms. The column's declared type decides what kind of text is sent and
    // what is expected back.
    switch (tipo) {
    // The key is part of the value, so two text keys that landed in each other's columns would be
    // noticed: nombreAlterno must read back "v-nombreAlterno", not "v-nombre".
    case db::ColumnType::Text: return {QStringLiteral("v-") + clave, QStringLiteral("v-") + clave};
    case db::ColumnType::Boolean: return {QStringLiteral("true"), -1};
    // A plain form on a date column keeps the clock: 14:30 is expected, as for 'f'.
    case db::ColumnType::DateTime: return {kFecha, kHora};
    // Numbers travel as text too: "5" is sent and the number 5 is expected.
    default: return {QStringLiteral("5"), 5};
    }
}

// Compares a value read from the farm with the expected one by meaning and not by variant type,
// since the database may hand back a text or a number where the expected side is a date or a flag.
// The order of the tests matters: a date must be dealt with before the fall to plain text or
// numbers.
bool Igual(const QVariant& leido, const QVariant& esperado, db::ColumnType tipo)
{
    // An empty column matches just an expected empty value. Without this, the number comparison at
    // the end would take a null for 0 and pass a column that was left empty.
    if (leido.isNull() || esperado.isNull())
        return leido.isNull() == esperado.isNull();
    // Both sides go through db::toDateTime, so the plain QDate that Antes gives can be compared
    // with what the column returns.
    if (esperado.typeId() == QMetaType::QDateTime || esperado.typeId() == QMetaType::QDate || tipo == db::ColumnType::DateTime)
        return db::toDateTime(leido) == db::toDateTime(esperado);
    // Flags are compared as yes or no: an expected -1 stands for yes whichever non-zero number is
    // read, and an expected 0 for no.
    if (tipo == db::ColumnType::Boolean)
        return leido.toBool() == (esperado.toDouble() != 0);
    // The expected side picks the comparison here, so a GUID in braces or a "v-" text is matched
    // letter for letter.
    if (esperado.typeId() == QMetaType::QString)
        return leido.toString() == esperado.toString();
    // What is left is compared as numbers, so a column that returns 5.0 matches an expected 5.
    return leido.toDouble() == esperado.toDouble();
}

// Each table's object carries every key its table reads: each column takes
// the value sent, whether or not this farm's upload sends that key. The
// keys the upload sends that the table does not read leave their columns.
TEST(ClavesDescarga, CadaTablaEscribeCadaClaveQueLee)
{
    // One copy of the template farm serves all the tables in the loop; the transaction that is
    // opened and rolled back for each of them keeps one table's rows out of the next one's check.
    auto c = fincaprueba::abrir(fincaprueba::copiarPlantilla());
    // Inserted outside the transactions, so that the animal is still there after each rollback for
    // the keys of form 'a' in the next table.
    c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, GuidAnimal) VALUES (7, 'Oveja', ?)"),
               {u'{' + kAnimal + u'}'});
    // Collects the numbers met in kClaves for the closing check.
    QSet<int> vistas;
    for (const Claves& t : kClaves) {
        SCOPED_TRACE(t.indice);
        // Noted before the table can be skipped below, so a table the farm does not keep still
        // counts as listed in the closing check.
        vistas << t.indice;
        // The description is dereferenced further down, to build the object and the writer, so the
        // test has to stop here when a listed number has none.
        const TablasSincronizacion::Tabla* tabla = TablasSincronizacion::Descripcion(t.indice);
        ASSERT_TRUE(tabla);
        const QString local = basSincronizador::TablaLocal(t.indice);
        if (local.isEmpty())
            continue;  // a writer whose table the farm does not keep
        // The column that finds the row under test in each UPDATE and SELECT below.
        const QString columnaGuid = basSincronizador::ColumnaGuid(t.indice);
        // Keyed by the column's name in lower case, because a triple may spell a column with other
        // capitals than the table's declaration; each look-up lowers its name as well.
        QHash<QString, db::ColumnType> tipos;
        {
            // table_info gives one row per column, with the name in field 1 and the declared type
            // in field 2. The inner block ends the life of the statement before the transaction
            // below begins.
            db::Statement info = c->prepare(QStringLiteral("PRAGMA table_info(%1)").arg(db::quoteIdentifier(local)));
            while (info.next())
                tipos.insert(info.text(1).toLower(), db::columnTypeFromDeclaration(info.text(2)));
        }
        const std::vector<Clave> claves = Leer(t.claves);
        // The keys that the table's rule reads and the columns those keys fill. They serve to pick
        // the keys that must have no effect.
        QSet<QString> leidas, escritas;
        for (const Clave& k : claves) {
            leidas << k.clave;
            escritas << k.columna.toLower();
        }
        // The upload's keys no table rule reads: sent too, and left alone.
        std::vector<Clave> ajenas;
        // Three conditions pick a key of the upload's map. Its rule does not read it, the farm's
        // table has its column, and no key that is read fills that column. The last one matters
        // because a column filled through another key would rightly change, and expecting its old
        // value would then fail.
        for (const EscritorDescarga::Columna& m : EscritorDescarga::Mapa(*tabla))
            if (!leidas.contains(m.clave) && tipos.contains(m.columna.toLower()) && !escritas.contains(m.columna.toLower()))
                ajenas.push_back({m.clave, m.columna, 't', {}});

        // The two lists go through the same steps. The loops tell them apart by address, where
        // lista == &claves means that the key is read and its value must arrive.
        const std::vector<Clave>* const listas[] = {&claves, &ajenas};
        // Covers the clearing of the table, the inserted rows and the download itself, all undone
        // at the end of this pass.
        db::Transaction tx(c);
        // Clears the table of its template rows. IS NOT also matches rows whose GUID is null,
        // which <> would leave standing. The condition spares the animal 7 when the table is
        // Animales, since the 'a' keys need it.
        c->execute(QStringLiteral("DELETE FROM %1 WHERE %2 IS NOT ?").arg(db::quoteIdentifier(local), db::quoteIdentifier(columnaGuid)),
                   {u'{' + kAnimal + u'}'});
        // Table 9 is Animales, where 7 is taken: the row under test gets the number 8, so a father
        // or mother read back as 7 is clearly another animal. Elsewhere the GUID alone is inserted
        // and the database supplies the rest of the row.
        if (t.indice == 9)
            c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, GuidAnimal) VALUES (8, ?)"), {u'{' + kFila + u'}'});
        else
            c->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(db::quoteIdentifier(local), db::quoteIdentifier(columnaGuid)),
                       {u'{' + kFila + u'}'});
        // The object starts with the table's own GUID key and with "eliminado" false, so it stands
        // for a row that exists and not for a deletion. The loop below adds the other keys.
        QJsonObject o{{TablasSincronizacion::ClaveGuid(*tabla), kFila}, {QStringLiteral("eliminado"), false}};
        // What each column must read back, kept by key. It is filled before the write and used
        // after it, so the expectation does not depend on anything the writer did.
        QHash<QString, QVariant> esperados;
        // Counts the references of this table alone, so the numbers start again at 50001 for the
        // next one.
        int referencias = 0;
        // One pass for each key sets the column to its old value, adds the sent value to the
        // object and notes the expected result. All of it has to be done before the object is
        // turned into text below.
        for (const std::vector<Clave>* lista : listas)
            for (const Clave& k : *lista) {
                // A key of form '-' is neither sent nor checked, as with the password in table
                // 124; the same test in the reading loop keeps the two in step.
                if (k.forma == '-')
                    continue;
                // Fails with the table and column named when a triple points to a column the farm
                // does not have. The unread keys were already filtered by this condition, so just
                // a triple in kClaves can trip it.
                ASSERT_TRUE(tipos.contains(k.columna.toLower())) << local.toStdString() << "." << k.columna.toStdString();
                const db::ColumnType tipo = tipos.value(k.columna.toLower());
                // The new row holds nothing but its GUID and defaults. Giving the column a known
                // old value lets the check see both a value that was written over it and, for
                // unread keys, one that was left in place.
                c->execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                               .arg(db::quoteIdentifier(local), db::quoteIdentifier(k.columna), db::quoteIdentifier(columnaGuid)),
                           {Antes(k.forma, tipo), u'{' + kFila + u'}'});
                // A reference needs a row to point to and is handled after this block; the other
                // forms get both their values from Caso.
                if (k.forma != 'R') {
                    const auto [valor, esperado] = Caso(k.forma, tipo, k.clave);
                    o.insert(k.clave, valor);
                    // A key that is read must bring its new value. One that is not must leave the
                    // old one: a text column keeps "antes" although "v-" and the key's name was
                    // sent.
                    esperados.insert(k.clave, lista == &claves ? esperado : Antes(k.forma, tipo));
                    continue;
                }
                // The referenced row, under a number no other table's row holds.
                const auto r = std::find_if(std::begin(kReferidas), std::end(kReferidas),
                                            [&](const Referida& x) { return k.tabla == QLatin1String(x.tabla); });
                // Guards the use of r just below, which would otherwise read past the end of
                // kReferidas.
                ASSERT_NE(r, std::end(kReferidas)) << k.tabla.toStdString();
                // The first reference gets 50001, the second 50002 and so on. Because the numbers
                // differ, four breed keys that all point to Razas must come back as 50001 to
                // 50004, each in its own column, and a mix-up between them shows.
                const int id = 50000 + ++referencias;
                // The number is padded with zeros to the 12 digits of a GUID's last group: 50001
                // gives an ending of 000000050001, which cannot coincide with kFila or kOtra.
                const QString g = QStringLiteral("C1A7E000-0000-4000-8000-%1").arg(id, 12, 10, QLatin1Char('0'));
                // The row is added to the referenced table with just its number and its GUID in
                // braces, which is all a look-up by GUID has to go on.
                c->execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                               .arg(db::quoteIdentifier(k.tabla), db::quoteIdentifier(QString::fromLatin1(r->id)),
                                    db::quoteIdentifier(QString::fromLatin1(r->guid))),
                           {id, u'{' + g + u'}'});
                // The GUID is sent bare and the local number is expected, so the column is right
                // just when the look-up went through the referenced table.
                o.insert(k.clave, g);
                esperados.insert(k.clave, id);
            }
        // The object goes through text and the program's own JSON parser, wrapped in an array,
        // because Aplicar takes the parser's result and not Qt's JSON types.
        const auto objetos = JSON::ParsearJson(QString::fromUtf8(QJsonDocument(QJsonArray{o}).toJson()));
        ASSERT_TRUE(objetos);
        // The writer gets the open connection, so it works on the rows prepared above, together
        // with the rules that belong to this table's number.
        const auto cuenta = EscritorDescarga(*c, *tabla, ReglasDescarga::Buscar(t.indice)).Aplicar(*objetos);
        // One object was sent, so one must be counted as saved. This does not stop the test: if
        // the count is wrong, the column checks below still run and tell which values are missing.
        EXPECT_EQ(cuenta.guardados, 1);
        // The same two lists in the same order as when the object was built. Each column is read
        // with a query of its own, found by the GUID in braces.
        for (const std::vector<Clave>* lista : listas)
            for (const Clave& k : *lista) {
                if (k.forma == '-')
                    continue;
                const db::ColumnType tipo = tipos.value(k.columna.toLower());
                const QVariant leido = c->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                     .arg(db::quoteIdentifier(k.columna), db::quoteIdentifier(local),
                                                          db::quoteIdentifier(columnaGuid)),
                                                 {u'{' + kFila + u'}'});
                const QVariant esperado = esperados.value(k.clave);
                // The message begins with "not read: " when the key came from the upload's map and
                // should have had no effect, so a failure tells at once whether a value was lost
                // or wrongly written.
                EXPECT_TRUE(Igual(leido, esperado, tipo))
                    << (lista == &claves ? "" : "not read: ") << k.clave.toStdString() << " -> " << local.toStdString() << "."
                    << k.columna.toStdString() << " holds " << leido.toString().toStdString() << ", expected "
                    << esperado.toString().toStdString();
            }
        // Brings back the deleted template rows and removes the inserted ones. Without it the next
        // table that refers to the same list would insert the number 50001 there a second time.
        tx.rollback();
    }
    // Every table the download writes is in the table above.
    for (int indice : ReglasDescarga::Despacho()) {
        // Dispatched numbers without a description are passed over, since the loop above could not
        // have tested them.
        if (TablasSincronizacion::Descripcion(indice)) {
            // This catches a table that was given to the download but has no entry in kClaves; its
            // number is printed, and the remaining ones are still checked.
            EXPECT_TRUE(vistas.contains(indice)) << indice;
        }
    }
}

// Later runs of one table against the stand-in, with the tables' rules
// plugged in as the run plugs them.
class DescargaTabla : public fincasinc::FincaSincronizacion {
protected:
    void SetUp() override
    {
        // The base comes first: the next line dereferences `sincronizador`, which nothing in this
        // class creates.
        FincaSincronizacion::SetUp();
        // Besides putting the rules in, this passes a function that gathers messages in
        // `registro`. The tests print that text when a run fails, and the weighings test also
        // checks what it does not contain.
        ReglasDescarga::Instalar(*sincronizador, [this](const QString& l) { registro += l; });
        // The animal that the objects below name through guidAnimal. Without it their look-up
        // would have no row to find, and the 7 expected in an air reading could not come out.
        sql("INSERT INTO Animales (IDAnimal, Nombre, GuidAnimal) VALUES (7, 'Oveja', ?)", {u'{' + kAnimal + u'}'});
    }
    // Runs the download of one table with `arreglo`, the text of a JSON array, as the service's
    // answer. It returns the run's result and leaves the judging to the test.
    SincronizadorTablas::Resultado bajar(int indice, const QString& arreglo)
    {
        const QString nombre = basSincronizador::NombreTablaSincronizacion(indice);
        // A record of an earlier run is needed for this to be a later one. It is made with version
        // 50 when there is none; an existing record is left as it stands, so a second call within
        // a test starts from whatever version the first one left.
        if (uno("SELECT COUNT(*) FROM DatosCentralizacion WHERE NombreTabla = ?", {nombre}).toInt() == 0)
            sql("INSERT INTO DatosCentralizacion (NombreTabla, FechaUltimoEnvio, FechaUltimaDescarga, "
                "VersionUltimaDescarga) VALUES (?, ?, ?, 50)",
                {nombre, fincasinc::F("2030-01-01T00:00:00"), fincasinc::F("2030-01-01T00:00:00")});
        // The answer has to be queued before the run asks for it. It is tied to GET and to the
        // table's own resource, and sent as UTF-8 because a test's text may hold letters such as
        // ñ.
        servicio.programar("GET", TablasSincronizacion::Recurso(indice), {200, arreglo.toUtf8()});
        // 57 is the version handed to this run. It lies above the 50 recorded before, so a test
        // can see by reading it back that the table's version moved.
        return sincronizador->SincronizarTabla(indice, QStringLiteral("finca1"), QStringLiteral("clave"), 57);
    }
    // Takes the name under which DatosCentralizacion records the table, not its number.
    int version(const char* tabla)
    {
        return uno("SELECT VersionUltimaDescarga FROM DatosCentralizacion WHERE NombreTabla = ?", {QString::fromLatin1(tabla)})
            .toInt();
    }
};

// A service in another zone: the weighing keeps its day and the stamp its
// clock time as written. A date that reads as none, the empty text among
// them, is not written (a weighing, which comes down whole, is left without
// it) and the rest of the object is:
// the table is never refused for it and its version moves.
TEST_F(DescargaTabla, FechasDeCualquierZonaYFechaIlegible)
{
    // The change stamp is fixed at 06:15 with an offset of -0300, while the creation stamp is a
    // parameter with +0100 by default. One object thus carries two zones, and both clock times
    // must come out as written.
    const QString pesaje = QStringLiteral(
        "{\"guidPesaje\":\"%1\",\"guidAnimal\":\"%2\",\"fecha\":\"%3\",\"peso\":\"%4\","
        "\"fechaCreacion\":\"%5\",\"fechaActualizacion\":\"2024-05-21T06:15:00 -0300\",\"eliminado\":false}");
    // Fills the template in one call, so the marks %1 to %5 are replaced together. The creation
    // stamp has a default because just one of the cases sends an unreadable one.
    const auto objeto = [&](const QString& guid, const char* fecha, const char* peso, const char* creado = "2024-05-20T23:30:00 +0100") {
        return pesaje.arg(guid, kAnimal, QString::fromUtf8(fecha), QString::fromUtf8(peso), QString::fromUtf8(creado));
    };
    const QString filas = QStringLiteral("SELECT group_concat(ifnull(Fecha, '-') || '/' || Peso || '/' || Creado || '/' || Modificado, ' ') "
                                         "FROM (SELECT Fecha, Peso, Creado, Modificado FROM Pesajes ORDER BY GuidPesaje = '{%1}')")
                              .arg(kOtra);
    // The cases run in order on the same farm and each expects what the earlier ones left. The
    // first creates both rows, the second replaces kFila's and must not touch kOtra's, and the
    // third gives kOtra's its date. Moving or removing one changes what the following ones must
    // expect. Inside this test the type hides the function of the same name.
    struct Caso {
        // Names the case in a failure's trace.
        const char* que;
        // The service's answer. In the first case 23:30 lies close to midnight on purpose of the
        // check: moved to a zone one hour further east it would fall on 21 May, while the expected
        // day is 20 May.
        QString arreglo;
        QString esperado;  // the row of kFila, then the row of kOtra
    } casos[] = {
        {"una fecha ilegible en una fila nueva: sin fecha, el resto escrito",
         u'[' + objeto(kFila, "2024-05-20T23:30:00 +0100", "31.5") + u',' + objeto(kOtra, "20 de mayo", "30") + u']',
         QStringLiteral("2024-05-20/31.5/2024-05-20 23:30:00/2024-05-21 06:15:00 "
                        "-/30.0/2024-05-20 23:30:00/2024-05-21 06:15:00")},
        // A weighing comes down whole: the date it does not carry is empty.
        {"una fecha vacía en la pesada que reemplaza: sin fecha; un sello ilegible como estaba",
         u'[' + objeto(kFila, "", "40", "mañana") + u']',
         QStringLiteral("-/40.0/2024-05-20 23:30:00/2024-05-21 06:15:00 "
                        "-/30.0/2024-05-20 23:30:00/2024-05-21 06:15:00")},
        {"la fecha llega después", u'[' + objeto(kOtra, "2024-05-22T00:00:00Z", "30") + u']',
         QStringLiteral("-/40.0/2024-05-20 23:30:00/2024-05-21 06:15:00 "
                        "2024-05-22/30.0/2024-05-20 23:30:00/2024-05-21 06:15:00")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        // The case before left 57 behind, and without the reset the check that the version reaches
        // 57 would pass on that old value. When there is no record yet this changes nothing and
        // bajar makes one with 50.
        sql("UPDATE DatosCentralizacion SET VersionUltimaDescarga = 50 WHERE NombreTabla = 'Pesajes'");
        const auto r = bajar(97, k.arreglo);
        ASSERT_TRUE(r.ok) << r.mensaje.toStdString() << registro.toStdString();
        // An unreadable date must not hold the table back, so the version has to move in the cases
        // that carry one as well.
        EXPECT_EQ(version("Pesajes"), 57);
        // In the second case kFila goes from "2024-05-20/31.5" to "-/40.0": the empty date clears
        // the day, whereas the unreadable creation stamp leaves 23:30 as it was. Weights are sent
        // as text and read back as real numbers, which is why 30 shows as 30.0.
        EXPECT_EQ(uno(filas.toUtf8().constData()).toString(), k.esperado);
    }
    // Looks through the messages of all three runs. The search minds capitals and takes any
    // message with the word "fecha" in it, whatever it is about.
    EXPECT_FALSE(registro.contains(QStringLiteral("fecha"))) << registro.toStdString();
}

// Air readings come down through their owner: a reading of a device and
// moment this farm holds takes the service's values and GUID, and the same
// object again changes that one row. Matched by its GUID alone, a reading of
// the logger taken on two farms would be held twice, which the capture
// (one reading per device and moment) never does.
TEST_F(DescargaTabla, LecturasDelClimaUnaPorDispositivoYMomento)
{
    // Two readings of device 3 are stored as a capture would store them, at 14:30 and at 15:30.
    // The first is the one the service also has; the second shares the device but not the moment,
    // so it must stay apart.
    CRegistroITH::Lectura l;
    l.dispositivo = 3;
    l.fecha = QDateTime(QDate(2024, 5, 20), QTime(14, 30));
    l.temperatura = 25;
    l.humedad = 60;
    CRegistroITH::Guardar(*finca->conexion(), l);
    // Just the moment has changed in `l`; device, temperature and humidity are carried over from
    // the first reading.
    l.fecha = QDateTime(QDate(2024, 5, 20), QTime(15, 30));
    CRegistroITH::Guardar(*finca->conexion(), l);
    // Same device and same clock time as the first reading, but with a GUID the test has not given
    // to either row and with other values: 26 for 25 and 61 for 60.
    const QString lectura = QStringLiteral(
        "[{\"guidRegistroITH\":\"%1\",\"guidAnimal\":\"%2\",\"numeroDispositivo\":\"3\",\"fecha\":\"2024-05-20T14:30:00 -0500\","
        "\"temperatura\":\"26\",\"humedad\":\"61\",\"iTH\":\"75.5\",\"fechaCreacion\":\"2024-05-20T14:31:00 -0500\","
        "\"fechaActualizacion\":\"2024-05-20T14:32:00 -0500\",\"eliminado\":false}]")
                                .arg(kFila, kAnimal);
    // In the first pass the row can be matched by device and moment; in the second it already
    // carries the service's GUID and values. Both passes must end in the same state.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        const auto r = bajar(107, lectura);
        ASSERT_TRUE(r.ok) << r.mensaje.toStdString() << registro.toStdString();
        // Still the two readings of the start. A count of 3 would mean that the object was added
        // as a new row beside the 14:30 one.
        EXPECT_EQ(uno("SELECT COUNT(*) FROM RegistroITH").toInt(), 2);
        // The row is picked by its moment and not by its GUID, so this shows that the 14:30
        // reading itself took the GUID, the animal 7 and the new values. A null in any of the
        // joined columns would make the whole text null and fail the comparison.
        EXPECT_EQ(uno("SELECT GuidRegistroITH || '/' || IDAnimal || '/' || Temperatura || '/' || Humedad || '/' || ITH || '/' || "
                      "Modificado FROM RegistroITH WHERE Fecha = '2024-05-20 14:30:00'")
                      .toString(),
                  QStringLiteral("{%1}/7/26.0/61.0/75.5/2024-05-20 14:32:00").arg(kFila));
    }
}

// A setting's braces and backslashes travel as character references; it
// arrives as it was typed, so a mail password or a path works on every farm.
TEST_F(DescargaTabla, UnParametroLlegaComoSeEscribio)
{
    // The value holds three references: &#123; is an opening brace, &#92; a backslash and &#125; a
    // closing brace. In the JSON they are plain characters, so decoding them is left to the
    // download and not to the parser.
    const auto r = bajar(47, QStringLiteral("[{\"guidFincaParametro\":\"%1\",\"nombre\":\"PasswordCorreoInsumo\","
                                            "\"valor\":\"&#123;cl&#92;ave&#125;\",\"eliminado\":false}]")
                                 .arg(kFila));
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString() << registro.toStdString();
    // The doubled backslash is C++ spelling for a single one, matching the one reference that was
    // sent.
    EXPECT_EQ(uno("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'PasswordCorreoInsumo'").toString(),
              QStringLiteral("{cl\\ave}"));
}

// An entry's movement permit is written even when empty; its origin only
// when it says something.
TEST_F(DescargaTabla, EntradaConGuiaVacia)
{
    // The row starts with both fields filled, so keeping the one and emptying the other can be
    // told apart afterwards. It carries kFila, the GUID that the object names.
    sql("INSERT INTO EntradaAnimales (IDAnimal, Fecha, Origen, GuiaMovilizacion, GuidAnimalEntrada) "
        "VALUES (7, '2024-01-01', 'Feria', 'G-1', ?)",
        {u'{' + kFila + u'}'});
    // Both keys are present with an empty text, which is not the same as leaving them out: the two
    // columns differ in what their rule does with an empty value, forms 'v' and 't' of table 10 in
    // kClaves.
    const auto r = bajar(10, QStringLiteral("[{\"guidAnimalEntrada\":\"%1\",\"guidAnimal\":\"%2\",\"origen\":\"\","
                                            "\"guiaMovilizacion\":\"\",\"eliminado\":false}]")
                                 .arg(kFila, kAnimal));
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString() << registro.toStdString();
    // quote() makes the difference between an empty text and a null visible: the first gives two
    // quote marks, the second the word NULL. The permit must therefore be the empty text that was
    // sent, while the origin still reads Feria.
    EXPECT_EQ(uno("SELECT Origen || '/' || quote(GuiaMovilizacion) FROM EntradaAnimales").toString(), QStringLiteral("Feria/''"));
}

}  // namespace
