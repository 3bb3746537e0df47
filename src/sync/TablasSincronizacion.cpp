/*
 * Holds the fixed descriptions of the synchronised tables and turns one of them into the SELECT an
 * upload reads. Buscar and Descripcion find a table by its index, and EnLista gives the listed
 * ones by place. ConsultaEnvio joins a table's keys, row source and order with the conditions of
 * one kind of upload, while ClaveGuid searches the same keys for the one that carries the row's
 * own GUID. The descriptions are constants built on first use and handed out by pointer or
 * reference. ConsultaEnvio returns only text, so whoever runs it must bind the dates in the order
 * of the placeholders.
 */
#include "TablasSincronizacion.h"

#include "core/basSincronizador.h"

#include <QStringList>

#include <algorithm>

namespace TablasSincronizacion {

namespace {

// The service's resource of every index, 0 to 125.
const char* const kRecursos[] = {
    "aborto",
    "actividadcategoria",
    "aforo",
    "analisisaforo",
    "analisisco2",
    "analisismineral",
    "analisismineraldetalle",
    "analisisnutricional",
    "analisisnutricionaldetalle",
    "animal",
    "animalentrada",
    "animalraza",
    "animalsalida",
    "animalvalorizacion",
    "anotacion",
    "calorservicio",
    "campolistadopersonalizado",
    "carbono",
    "capitalizacion",
    "gravilocelos",
    "gravilodispositivo",
    "gravilogps",
    "graviloimei",
    "colorrango",
    "condicioncorporal",
    "configuracionchart",
    "controllechero",
    "controlmastitis",
    "correoenviado",
    "curativa",
    "destete",
    "economia",
    "emaildato",
    "emailmensaje",
    "embrion",
    "embrionkardexinventario",
    "embrionkardexentrada",
    "embrionkardexsalida",
    "evento",
    "filtrolistadopersonalizado",
    "filtropersonalizado",
    "filtropersonalizadodetalle",
    "fincadatoadicional",
    "fincadatobasico",
    "fincadatoequipo",
    "fincadatotopografia",
    "fincadatouso",
    "fincaparametro",
    "grupoanimal",
    "historicodron",
    "identificacion",
    "kardexentrada",
    "kardexinventario",
    "kardexsalida",
    "laborrealizada",
    "limiteelemento",
    "lana",
    "listaactividadeconomia",
    "listacategoria",
    "listacomprador",
    "listaconceptoeconomia",
    "listacorreo",
    "listacuentakardex",
    "listadepartamento",
    "listadestino",
    "listadiagnostico",
    "listaelementokardex",
    "listaempleado",
    "listagrupo",
    "listahallazgo",
    "listalabor",
    "listamotivoentrada",
    "listamotivosalida",
    "listamotivocomprakardex",
    "listamotivosalidakardex",
    "listamotivoventa",
    "listamunicipio",
    "listaobservacionparto",
    "listaorigen",
    "listapais",
    "listaparteutero",
    "listapotrero",
    "listaraza",
    "listarubroeconomia",
    "listasemen",
    "listatratamientopreventivo",
    "listaunidad",
    "listadopersonalizado",
    "lluviaregistro",
    "medicionultrasonido",
    "palpacion",
    "parto",
    "pastoreo",
    "perimetroescrotal",
    "personalizadogrupo",
    "personalizadodatos",
    "personalizadodetalle",
    "pesaje",
    "posiciontatuaje",
    "potreropoligono",
    "prefijo",
    "preventivaaplicada",
    "preventivaparametros",
    "productividadfactor",
    "productividadindicador",
    "programaciontoros",
    "proveedor",
    "registroith",
    "secado",
    "semenentrada",
    "semeninventario",
    "semensalida",
    "suplementacionparametros",
    "tema",
    "tipoconcepcion",
    "tipocuentaeconomia",
    "tipodestete",
    "tipoexplotacion",
    "tipoidentificacion",
    "tipoparto",
    "tipopastoreo",
    "machofertilidad",
    "transferenciaembrion",
    "trazabilidad",
    "usuario",
    "valorizacionparametro",
};

// The upload objects of the 84 listed tables: the rows read, the alias the
// date filter applies to, the order, and each key with the expression that
// fills it, in the order the service reads them.
const std::vector<Tabla>& Todas()
{
    // Each entry gives, in order, the index, the place in the list, a readable name, the resource,
    // the text after FROM, the alias of the table's own rows, the ORDER BY text and the keys. The
    // join kind decides which rows are read: INNER JOIN drops a row whose parent is not found,
    // LEFT JOIN keeps it with a NULL parent GUID. An Aborto row without its animal is left out,
    // while a Destete row without its type still goes. Mid(x, 2, 36) skips one character and takes
    // the next 36, so a GUID stored in braces, 38 characters long, goes up bare.
    static const std::vector<Tabla> t = {
        {0, 33, "Aborto", "aborto", "Abortos ab Inner Join Animales a ON ab.IDAnimal = a.IDAnimal", "ab", "ab.Fecha",
         {{"guidAborto", "Mid(ab.GuidAborto, 2, 36)"}, {"guidAnimal", "Mid(a.guidAnimal, 2, 36)"}, {"aborto", "ab.Aborto"}, {"fecha", "ab.Fecha"}, {"edadFeto", "ab.EdadFeto"}, {"sexo", "IIF(ab.Sexo=0, 'M', 'H')"}, {"observaciones", "ab.Observaciones"}, {"fechaActualizacion", "ab.Modificado"}, {"fechaCreacion", "ab.Creado"}}},
        {1, 34, "Actividad Categoría", "actividadcategoria", "(CategoriasActividad ca Inner Join ListaActividades la ON ca.IDActividad = la.IDActividad) Inner Join Categorias c ON ca.IDCategoria = c.IDCategoria", "ca", "",
         {{"guidActividadCategoria", "Mid(ca.GuidActivadCategoria, 2, 36)"}, {"guidListaActividadEconomia", "Mid(la.GuidListaActividadEconomia, 2, 36)"}, {"guidListaCategoria", "Mid(c.GuidListaCategoria, 2, 36)"}, {"guidFinca", "'603B19D6-6585-4E26-9D56-991642A9CB6B'"}, {"fechaActualizacion", "ca.Modificado"}, {"fechaCreacion", "ca.Creado"}}},
        {2, 35, "Aforo", "aforo", "Aforos a INNER JOIN Potreros p ON a.IDPotrero=p.IDPotrero", "a", "",
         {{"guidAforo", "Mid(a.GuidAforo, 2, 36)"}, {"guidListaPotrero", "Mid(p.GuidListaPotrero, 2, 36)"}, {"fecha", "a.Fecha"}, {"aforo", "a.Aforo"}, {"unidades", "a.Unidades"}, {"fechaActualizacion", "a.Modificado"}, {"fechaCreacion", "a.Creado"}}},
        {9, 10, "Animal", "animal", "(((((((Animales a LEFT JOIN Animales p ON a.IDPadre = p.IDAnimal) LEFT JOIN Animales m ON a.IDMadre = m.IDAnimal) LEFT JOIN Animales mr ON a.MadreReceptora = mr.IDAnimal) LEFT JOIN ListaMotivosEntrada lme ON a.Motivodeingreso = lme.IDMotivoEntrada) LEFT JOIN ListaMotivosSalida lms ON a.Motivosalida = lms.IDMotivoSalida) LEFT JOIN TipoConcepcion tc ON a.idTipoConcepcion = tc.idTipoConcepcion) LEFT JOIN ListaTipoParto ltp ON a.IDTipoParto = ltp.IDTipoParto)", "a", "",
         {{"guidAnimal", "Mid(a.guidAnimal, 2, 36)"}, {"nombre", "a.Nombre"}, {"nombreAlterno", "a.NombreAlterno"}, {"numAsoc", "a.NumAsoc"}, {"sexo", "IIF(a.Sexo=0, 'M', 'H')"}, {"esPajilla", "IIF(a.EsPajilla=0, 'false', 'true')"}, {"nacimiento", "a.Nacimiento"}, {"ingresoSistema", "a.IngresoSistema"}, {"fechaDestete", "a.FechaDestete"}, {"color", "a.Color"}, {"guidPadre", "Mid(p.guidAnimal, 2, 36)"}, {"numAsocPadre", "p.NumAsoc"}, {"guidMadre", "Mid(m.guidAnimal, 2, 36)"}, {"numAsocMadre", "m.NumAsoc"}, {"puntaje", "a.Puntaje"}, {"historia", "a.Historia"}, {"rep", "IIF(a.Rep=0, 'false', 'true')"}, {"presente", "IIF(a.Presente=0, 'false', 'true')"}, {"vivo", "IIF(a.Vivo=0, 'false', 'true')"}, {"transferenciaEmbrion", "IIF(a.TransferenciaEmbrion=0, 'false', 'true')"}, {"guidMadreReceptora", "Mid(mr.guidAnimal, 2, 36)"}, {"edadEmbrion", "a.EdadEmbrion"}, {"fechaIngresoGranja", "a.Fechaingresogranja"}, {"guidListaMotivoEntrada", "Mid(lme.GuidListaMotivoEntrada, 2, 36)"}, {"fechaSalida", "a.Fechadesalida"}, {"guidListaMotivoSalida", "Mid(lms.GuidListaMotivoSalida, 2, 36)"}, {"fechaCastracion", "a.FechaCastracion"}, {"valorIngreso", "a.ValorIngreso"}, {"valorActual", "a.ValorActual"}, {"valorSalida", "IIF(IsNull(a.ValorSalida), 0, a.ValorSalida)"}, {"origen", "a.Origen"}, {"destino", "a.Destino"}, {"comentarios", "a.Comentarios"}, {"familia", "a.Familia"}, {"guidTipoParto", "Mid(ltp.GuidTipoParto, 2, 36)"}, {"numeroMicrochip", "a.NumeroMicrochip"}, {"guidTipoConcepcion", "Mid(tc.GuidTipoConcepcion, 2, 36)"}, {"fechaActualizacion", "a.Modificado"}, {"fechaCreacion", "a.Creado"}}},
        {10, 11, "Animal Entrada", "animalentrada", "(EntradaAnimales ea INNER JOIN Animales a ON ea.IDAnimal = a.IDAnimal) LEFT JOIN ListaMotivosEntrada lme ON ea.IDMotivoEntrada = lme.IDMotivoEntrada", "ea", "",
         {{"guidAnimalEntrada", "Mid(ea.GuidAnimalEntrada, 2, 36)"}, {"fecha", "ea.Fecha"}, {"guidAnimal", "Mid(a.guidAnimal, 2, 36)"}, {"guidListaMotivoEntrada", "Mid(lme.GuidListaMotivoEntrada, 2, 36)"}, {"origen", "ea.Origen"}, {"fechaCreacion", "ea.Creado"}, {"fechaActualizacion", "ea.Modificado"}}},
        {11, 13, "Animal Raza", "animalraza", "((((RazaAnimales ra INNER JOIN Animales a ON ra.IDAnimal = a.IDAnimal) INNER JOIN Razas r1 ON ra.IDRaza1 = r1.IDRaza) LEFT JOIN Razas r2 ON ra.IDRaza2 = r2.IDRaza) LEFT JOIN Razas r3 ON ra.IDRaza3 = r3.IDRaza) LEFT JOIN Razas r4 ON ra.IDRaza4 = r4.IDRaza", "ra", "",
         {{"guidAnimalRaza", "Mid(ra.GuidAnimalRaza, 2, 36)"}, {"guidAnimal", "Mid(a.guidAnimal, 2, 36)"}, {"guidRaza1", "Mid(r1.GuidListaRaza, 2, 36)"}, {"num1", "IIF(IsNull(ra.Num1), 0, ra.Num1)"}, {"den1", "IIF(IsNull(ra.Den1), 0, ra.Den1)"}, {"guidRaza2", "Mid(r2.GuidListaRaza, 2, 36)"}, {"num2", "IIF(IsNull(ra.Num2), 0, ra.Num2)"}, {"den2", "IIF(IsNull(ra.Den2), 0, ra.Den2)"}, {"guidRaza3", "Mid(r3.GuidListaRaza, 2, 36)"}, {"num3", "IIF(IsNull(ra.Num3), 0, ra.Num3)"}, {"den3", "IIF(IsNull(ra.Den3), 0, ra.Den3)"}, {"guidRaza4", "Mid(r4.GuidListaRaza, 2, 36)"}, {"num4", "IIF(IsNull(ra.Num4), 0, ra.Num4)"}, {"den4", "IIF(IsNull(ra.Den4), 0, ra.Den4)"}, {"fechaCreacion", "ra.Creado"}, {"fechaActualizacion", "ra.Modificado"}}},
        {12, 31, "Animal Salida", "animalsalida", "((((SalidaAnimales sa INNER JOIN Animales a ON sa.IDAnimal = a.IDAnimal) INNER JOIN ListaMotivosSalida lms ON sa.IDMotivoSalida = lms.IDMotivoSalida) LEFT JOIN ListaMotivosVenta lmv ON sa.IDMotivoVenta = lmv.IDMotivoVenta) LEFT JOIN ListaDiagnosticos ld ON sa.IDDiagnostico = ld.IDDiagnostico)LEFT JOIN ListaDestino ldes ON sa.Destino = ldes.IDDestino", "sa", "",
         {{"guidAnimalSalida", "Mid(sa.GuidAnimalSalida, 2, 36)"}, {"fecha", "sa.Fecha"}, {"guidAnimal", "Mid(a.guidAnimal, 2, 36)"}, {"guidListaMotivoSalida", "Mid(lms.GuidListaMotivoSalida, 2, 36)"}, {"guidListaMotivoVenta", "Mid(lmv.GuidListaMotivoVenta, 2, 36)"}, {"guidListaDiagnostico", "Mid(ld.GuidListaDiagnostico, 2, 36)"}, {"guidListaDestino", "Mid(ldes.GuidListaDestino, 2, 36)"}, {"guiaMovilizacion", "sa.GuiaMovilizacion"}, {"factura", "sa.Factura"}, {"actaDefuncion", "sa.ActaDefuncion"}, {"observaciones", "sa.Observaciones"}, {"peso", "sa.Peso"}, {"valor", "sa.Valor"}, {"fechaCreacion", "sa.Creado"}, {"fechaActualizacion", "sa.Modificado"}}},
        {14, 79, "Anotaciones", "anotacion", "Anotacion a INNER JOIN ListaTemas lt ON a.IDListaTemas = lt.IDListaTemas", "a", "",
         {{"guidAnotacion", "Mid(a.GuidAnotacion, 2, 36)"}, {"guidTema", "Mid(lt.GuidTema, 2, 36)"}, {"nombre", "a.Descripcion"}, {"texto", "a.Texto"}, {"fechaCreacion", "a.Creado"}, {"fechaActualizacion", "a.Modificado"}}},
        {15, 14, "Calor Servicio", "calorservicio", "(((CaloresServicios cs INNER JOIN Animales a ON cs.IDAnimal = a.IDAnimal) LEFT JOIN Animales t ON cs.IDToro = t.IDAnimal) LEFT JOIN ListaEmpleados le ON cs.IDEmpleado = le.IDEmpleado)LEFT JOIN TipoServicio ts ON cs.IDTipoServicio = ts.IDTipoServicio", "cs", "",
         {{"guidCalorServicio", "Mid(cs.GuidCalorServicio, 2, 36)"}, {"guidAnimal", "Mid(a.guidAnimal, 2, 36)"}, {"guidMacho", "Mid(t.guidAnimal, 2, 36)"}, {"guidTipoServicio", "Mid(ts.guidTipoServicio, 2, 36)"}, {"esEstacional", "IIF(cs.EsEstacional=0, 'false', 'true')"}, {"guidListaEmpleado", "Mid(le.GuidListaEmpleado, 2, 36)"}, {"fecha", "cs.Fecha"}, {"fechaFinPeriodoMonta", "cs.FechaFinPeriodoMonta"}, {"observaciones", "cs.Observaciones"}, {"esServicio", "IIF(cs.EsServicio=0, 'false', 'true')"}, {"fechaCreacion", "cs.Creado"}, {"fechaActualizacion", "cs.Modificado"}}},
        {18, 80, "Capitalización", "capitalizacion", "(Capitalizacion cs INNER JOIN Categorias a ON cs.IDCategoria = a.IDCategoria)", "cs", "",
         {{"guidCapitalizacion", "Mid(cs.GuidCapitalizacion, 2, 36)"}, {"guidCategoria", "Mid(a.GuidListaCategoria, 2, 36)"}, {"anio", "cs.Anio"}, {"mes", "cs.Mes"}, {"valor", "cs.Valor"}, {"fechaCreacion", "cs.Creado"}, {"fechaActualizacion", "cs.Modificado"}}},
        {19, 81, "Celos Gravilo", "gravilocelos", "GraviloCelos cc inner join animales as a on cc.idhembra = a.idanimal", "cc", "",
         {{"guidGraviloCelos", "Mid(cc.GuidGraviloCelos, 2, 36)"}, {"guidHembra", "Mid(a.guidAnimal, 2, 36)"}, {"guidToro", "(Select Mid(a.guidAnimal, 2, 36) from animales as a where idanimal = cc.IDToro)"}, {"fechaHora", "cc.FechaHora"}, {"transmisorImei", "cc.TransmisorImei"}, {"transmisorBateria", "cc.TransmisorBateria"}, {"transmisorSenal", "cc.TransmisorSenal"}, {"lectorImei", "cc.LectorImei"}, {"lectorBateria", "cc.LectorBateria"}, {"fechaCreacion", "cc.Creado"}, {"fechaActualizacion", "cc.Modificado"}}},
        {20, 84, "Gravilo Dispositivo", "gravilodispositivo", "GraviloDispositivo cd", "cd", "",
         {{"guidGraviloDispositivo", "Mid(cd.GuidGraviloDispositivo, 2, 36)"}, {"imei", "cd.Imei"}, {"tipoDispositivo", "cd.TipoDispositivo"}, {"fechaCreacion", "cd.Creado"}, {"fechaActualizacion", "cd.Modificado"}}},
        {21, 83, "Gravilo GPS", "gravilogps", "GraviloGps cg", "cg", "",
         {{"guidGraviloGps", "Mid(cg.GuidGraviloGps, 2, 36)"}, {"guidAnimal", "(select Mid(a.guidAnimal, 2, 36) from animales as a where idanimal = cg.IDAnimal)"}, {"fechaHora", "cg.FechaHora"}, {"latitud", "cg.Latitud"}, {"longitud", "cg.Longitud"}, {"bateria", "cg.Bateria"}, {"procesado", "cg.Procesado"}, {"fechaCreacion", "cg.Creado"}, {"fechaActualizacion", "cg.Modificado"}}},
        {22, 82, "Imei Gravilo", "graviloimei", "GraviloImei ci", "ci", "",
         {{"guidGraviloImei", "Mid(ci.GuidGraviloImei, 2, 36)"}, {"guidAnimal", "(select Mid(a.guidAnimal, 2, 36) from animales as a where a.idanimal = ci.idanimal)"}, {"imei", "ci.Imei"}, {"tipoDispositivo", "ci.TipoDispositivo"}, {"nombreAnimalGravilo", "ci.NombreAnimalGravilo"}, {"fechaCreacion", "ci.Creado"}, {"fechaActualizacion", "ci.Modificado"}}},
        {24, 15, "Condición Corporal", "condicioncorporal", "CondicionCorporal cc Inner Join Animales a ON cc.IDAnimal = a.IDAnimal", "cc", "cc.Fecha",
         {{"guidCondicionCorporal", "Mid(cc.GuidCondicionCorporal, 2, 36)"}, {"guidAnimal", "Mid(a.guidAnimal, 2, 36)"}, {"fecha", "cc.Fecha"}, {"condicion", "cc.Condicion"}, {"fechaCreacion", "cc.Creado"}, {"fechaActualizacion", "cc.Modificado"}}},
        {26, 16, "Control Lechero", "controllechero", "ControlLechero cl Inner Join Animales a ON cl.IDAnimal = a.IDAnimal", "cl", "cl.Fecha",
         {{"guidControlLechero", "Mid(cl.GuidControlLechero, 2, 36)"}, {"guidAnimal", "Mid(a.GuidAnimal, 2, 36)"}, {"fecha", "cl.Fecha"}, {"litros", "cl.Litros"}, {"esPrimero", "IIF(cl.EsPrimero=0, 'false', 'true')"}, {"grasa", "cl.Grasa"}, {"proteina", "cl.Proteina"}, {"diasLactancia", "cl.DiasLactancia"}, {"fechaCreacion", "cl.Creado"}, {"fechaActualizacion", "cl.Modificado"}}},
        {27, 36, "Control Mastitis", "controlmastitis", "ControlMastitis cm Inner Join Animales a ON cm.IDAnimal = a.IDAnimal", "cm", "cm.Fecha",
         {{"guidControlMastitis", "Mid(cm.GuidControlMastitis, 2, 36)"}, {"guidAnimal", "Mid(a.guidAnimal, 2, 36)"}, {"fecha", "cm.Fecha"}, {"izquierdo", "cm.Izquierdo"}, {"derecho", "cm.Derecho"}, {"fechaCreacion", "cm.Creado"}, {"fechaActualizacion", "cm.Modificado"}}},
        {29, 37, "Curativa", "curativa", "(((Curativa c INNER JOIN Animales a ON c.IDAnimal = a.IDAnimal) INNER JOIN ListaDiagnosticos l ON c.IDDiagnostico = l.IDDiagnostico) INNER JOIN ListaPreventiva lp ON c.IDTratamiento = lp.IDPreventiva) LEFT JOIN ListaCuentasKardex lck ON c.IDListaCuentasKardex = lck.IDListaCuentasKardex", "c", "",
         {{"guidCurativa", "Mid(c.GuidCurativa, 2, 36)"}, {"guidAnimal", "Mid(a.GuidAnimal, 2, 36)"}, {"guidTratamiento", "Mid(lp.GuidListaTratamientoPreventivo, 2, 36)"}, {"guidListaDiagnostico", "Mid(l.GuidListaDiagnostico, 2, 36)"}, {"guidListaCuentaKardex", "Mid(lck.GuidListaCuentasKardex, 2, 36)"}, {"fecha", "c.Fecha"}, {"tratamiento", "c.Tratamiento"}, {"valor", "c.Valor"}, {"fechaCreacion", "c.Creado"}, {"fechaActualizacion", "c.Modificado"}}},
        {30, 38, "Destete", "destete", "(Destetes d INNER JOIN Animales a ON d.IDAnimal = a.IDAnimal) LEFT JOIN TipoDestete td ON d.idTipoDestete=td.idTipoDestete", "d", "",
         {{"guidDestete", "Mid(d.GuidDestete, 2, 36)"}, {"guidAnimal", "Mid(a.GuidAnimal, 2, 36)"}, {"fecha", "d.Fecha"}, {"guidTipoDestete", "Mid(td.GuidTipoDestete, 2, 36)"}, {"fechaCreacion", "d.Creado"}, {"fechaActualizacion", "d.Modificado"}}},
        {31, 39, "Economía", "economia", "(Economia e INNER JOIN ListaActividades la ON e.IDActividad = la.IDActividad) INNER JOIN ListaRubros lr ON e.IDRubro = lr.IDRubro", "e", "",
         {{"guidEconomia", "Mid(e.GuidEconomia, 2, 36)"}, {"guidListaActividadEconomia", "Mid(la.GuidListaActividadEconomia, 2, 36)"}, {"guidListaRubroEconomia", "Mid(lr.GuidListaRubroEconomia, 2, 36)"}, {"fecha", "e.Fecha"}, {"detalle", "e.Detalle"}, {"valor", "e.Valor"}, {"soporte", "e.Soporte"}, {"egresoIngreso", "IIF(e.Ingreso=0, 'E', 'I')"}, {"fechaCreacion", "e.Creado"}, {"fechaActualizacion", "e.Modificado"}}},
        {32, 40, "Email Datos", "emaildato", "DatosEmail d", "d", "",
         {{"guidEmailDato", "Mid(d.GuidEmailDato, 2, 36)"}, {"control", "d.Control"}, {"valor", "d.Valor"}, {"fechaCreacion", "d.Creado"}, {"fechaActualizacion", "d.Modificado"}}},
        {33, 41, "Email Mensaje", "emailmensaje", "MensajesEmail m", "m", "",
         {{"guidEmailMensaje", "Mid(m.GuidMensajeEmail, 2, 36)"}, {"dia", "IIF(IsNull(m.Dia), 0, m.Dia)"}, {"mes", "IIF(IsNull(m.Mes), 0, m.Mes)"}, {"ano", "IIF(IsNull(m.Año), 0, m.Año)"}, {"comentario", "m.Comentario"}, {"animal", "m.Animal"}, {"activa", "IIF(m.Activa=0, 'false', 'true')"}, {"fechaCreacion", "m.Creado"}, {"fechaActualizacion", "m.Modificado"}}},
        {34, 54, "Embrión", "embrion", "((((Embrion d LEFT JOIN Animales p ON d.IDPadre = p.IDAnimal) LEFT JOIN Animales m ON d.IDMadre = m.IDAnimal) LEFT JOIN Proveedores pr ON d.IDProveedor = pr.IDProveedores) LEFT JOIN ListaElementos e ON d.IDElemento = e.IDElemento)", "d", "",
         {{"nombre", "d.Nombre"}, {"guidEmbrion", "Mid(d.GuidEmbrion, 2, 36)"}, {"guidPadre", "Mid(p.GuidAnimal, 2, 36)"}, {"guidMadre", "Mid(m.GuidAnimal, 2, 36)"}, {"guidProveedor", "Mid(pr.GuidProveedores, 2, 36)"}, {"guidElemento", "Mid(e.GuidListaElementoKardex, 2, 36)"}, {"fechaCreacion", "d.Creado"}, {"fechaActualizacion", "d.Modificado"}}},
        {35, 55, "Embrión Kárdex Inventario", "embrionkardexinventario", "((EmbrionKardexInventario d left JOIN Embrion e ON d.IDEmbrion = e.IDEmbrion) left JOIN InventarioKardex k ON d.IDKardexInventario = k.IDInventarioKardex)", "d", "",
         {{"guidEmbrionKardexInventario", "Mid(d.GuidEmbrionKardexInventario, 2, 36)"}, {"guidEmbrion", "Mid(e.GuidEmbrion, 2, 36)"}, {"guidKardexInventario", "Mid(k.GuidKardexInventario, 2, 36)"}, {"fecha", "d.Fecha"}, {"valor", "d.Valor"}, {"fechaCreacion", "d.Creado"}, {"fechaActualizacion", "d.Modificado"}}},
        {36, 56, "Embrión Kárdex Entrada", "embrionkardexentrada", "(((EmbrionKardexEntrada d left JOIN Embrion e ON d.IDEmbrion = e.IDEmbrion) left JOIN EntradasKardex k ON d.IDKardexEntrada = k.IDEntradaKardex) left JOIN ListaMotivosCompraKardex me ON d.IDMotivoEntrada = me.IDListaMotivosCompraKardex)", "d", "",
         {{"guidEmbrionKardexEntrada", "Mid(d.GuidEmbrionKardexEntrada, 2, 36)"}, {"guidEmbrion", "Mid(e.GuidEmbrion, 2, 36)"}, {"guidKardexEntrada", "Mid(k.GuidKardexEntrada, 2, 36)"}, {"guidMotivoEntrada", "Mid(me.GuidListaMotivosCompraKardex, 2, 36)"}, {"fecha", "d.Fecha"}, {"valor", "d.Valor"}, {"factura", "d.Factura"}, {"fechaCreacion", "d.Creado"}, {"fechaActualizacion", "d.Modificado"}}},
        {37, 57, "Embrión Kárdex Salida", "embrionkardexsalida", "((((EmbrionKardexSalida d left JOIN Embrion e ON d.IDEmbrion = e.IDEmbrion) left JOIN SalidasKardex k ON d.IDKardexSalida = k.IDSalidaKardex) left JOIN ListaMotivosSalidaKardex ms ON d.IDMotivoSalida = ms.IDListaMotivosSalidaKardex) left JOIN ListaCuentasKardex ck ON d.IDCuentaKardex = ck.IDListaCuentasKardex)", "d", "",
         {{"guidEmbrionKardexSalida", "Mid(d.GuidEmbrionKardexSalida, 2, 36)"}, {"guidEmbrion", "Mid(e.GuidEmbrion, 2, 36)"}, {"guidKardexSalida", "Mid(k.GuidKardexSalida, 2, 36)"}, {"guidMotivoSalida", "Mid(ms.GuidListaMotivosSalidaKardex, 2, 36)"}, {"guidCuentaKardex", "Mid(ck.GuidListaCuentasKardex, 2, 36)"}, {"fecha", "d.Fecha"}, {"valor", "d.Valor"}, {"fechaCreacion", "d.Creado"}, {"fechaActualizacion", "d.Modificado"}}},
        {38, 29, "Eventos", "evento", "Evento e", "e", "",
         {{"guidEvento", "Mid(e.GuidEvento, 2, 36)"}, {"fecha", "e.Fecha"}, {"nombre", "e.Nombre"}, {"comentarios", "e.Comentarios"}, {"fechaCreacion", "e.Creado"}, {"fechaActualizacion", "e.Modificado"}}},
        {42, 42, "Finca Dato Adicional", "fincadatoadicional", "DatosFincaAdicionales d", "d", "",
         {{"guidFincaDatoAdicional", "Mid(d.GuidFincaDatoAdicional, 2, 36)"}, {"codigo", "d.CodParametro"}, {"nombre", "d.NomParametro"}, {"valor", "d.ValParametro"}, {"fechaCreacion", "d.Creado"}, {"fechaActualizacion", "d.Modificado"}}},
        {43, 43, "Finca Dato Básico", "fincadatobasico", "DatosFinca df", "df", "",
         {{"guidFincaDatoBasico", "Mid(df.GuidFincaDatoBasico, 2, 36)"}, {"control", "df.Control"}, {"valor", "df.Valor"}, {"fechaCreacion", "df.Creado"}, {"fechaActualizacion", "df.Modificado"}}},
        {44, 44, "Finca Dato Equipo", "fincadatoequipo", "DatosFincaEquipos dfe", "dfe", "",
         {{"guidFincaDatoEquipo", "Mid(dfe.GuidFincaDatoEquipo, 2, 36)"}, {"nombre", "dfe.Nombre"}, {"valor", "dfe.Valor"}, {"fechaCreacion", "dfe.Creado"}, {"fechaActualizacion", "dfe.Modificado"}}},
        {45, 45, "Finca Dato Topografía", "fincadatotopografia", "DatosFincaTopografia dft", "dft", "",
         {{"guidFincaDatoTopografia", "Mid(dft.GuidFincaDatoTopografia, 2, 36)"}, {"nombre", "dft.Nombre"}, {"valor", "dft.Valor"}, {"fechaCreacion", "dft.Creado"}, {"fechaActualizacion", "dft.Modificado"}}},
        {46, 46, "Finca Dato Uso", "fincadatouso", "DatosFincaUsos dfu", "dfu", "",
         {{"guidFincaDatoUso", "Mid(dfu.GuidFincaDatoUso, 2, 36)"}, {"tipo", "dfu.Tipo"}, {"nombre", "dfu.Nombre"}, {"valor", "dfu.Valor"}, {"fechaCreacion", "dfu.Creado"}, {"fechaActualizacion", "dfu.Modificado"}}},
        {47, 47, "Finca Parámetros Varios", "fincaparametro", "ParametrosVarios p", "p", "",
         {{"guidFincaParametro", "Mid(p.GuidFincaParametro, 2, 36)"}, {"nombre", "p.Nombre"}, {"valor", "p.Valor"}, {"fechaCreacion", "p.Creado"}, {"fechaActualizacion", "p.Modificado"}}},
        {48, 48, "Grupo Animal", "grupoanimal", "(Grupos g INNER JOIN Animales a ON g.IDAnimal = a.IDAnimal) INNER JOIN ListaGrupo lg ON g.IDGrupo = lg.IDGrupo", "g", "",
         {{"guidGrupoAnimal", "Mid(g.GuidGrupoAnimal, 2, 36)"}, {"guidListaGrupo", "Mid(lg.GuidListaGrupo, 2, 36)"}, {"guidAnimal", "Mid(a.GuidAnimal, 2, 36)"}, {"fechaEntrada", "g.FechaEntrada"}, {"fechaSalida", "g.FechaSalida"}, {"fechaCreacion", "g.Creado"}, {"fechaActualizacion", "g.Modificado"}}},
        {49, 77, "Histórico Dron", "historicodron", "(HistoricoDron g INNER JOIN Potreros a ON g.IDPotrero = a.IDPotrero)", "g", "",
         {{"guidHistoricoDron", "Mid(g.GuidHistoricoDron, 2, 36)"}, {"guidListaPotrero", "Mid(a.GuidListaPotrero, 2, 36)"}, {"fecha", "g.Fecha"}, {"proteina", "g.Proteina"}, {"energia", "g.Energia"}, {"fdn", "g.FDN"}, {"fda", "g.FDA"}, {"aforo", "g.Aforo"}, {"potasio", "g.Potasio"}, {"fosforo", "g.Fosforo"}, {"magnesio", "g.Magnesio"}, {"calcio", "g.Calcio"}, {"cobre", "g.Cobre"}, {"hierro", "g.Hierro"}, {"zinc", "g.Zinc"}, {"manganeso", "g.Manganeso"}, {"boro", "g.Boro"}, {"azufre", "g.Azufre"}, {"fechaCreacion", "g.Creado"}, {"fechaActualizacion", "g.Modificado"}}},
        {50, 49, "Identificación", "identificacion", "(Identificacion i INNER JOIN Animales a ON i.IDAnimal = a.IDAnimal)", "i", "",
         {{"guidIdentificacion", "Mid(i.GuidIdentificacion, 2, 36)"}, {"guidAnimal", "Mid(a.GuidAnimal, 2, 36)"}, {"nombre", "i.Nombre"}, {"orejera", "i.Orejera"}, {"identificacionNacional", "i.IdentificacionNacional"}, {"identificacionSanitaria", "i.IdentificacionSanitaria"}, {"fechaCreacion", "i.Creado"}, {"fechaActualizacion", "i.Modificado"}}},
        {51, 50, "Kardex Entrada", "kardexentrada", "((((EntradasKardex ek INNER JOIN ListaElementos le ON ek.IDElemento = le.IDElemento) left join ListaMotivosCompraKardex lmc on ek.IDMotivoCompraKardex = lmc.IDListaMotivosCompraKardex) left join Proveedores p on ek.IDProveedor = p.IDProveedores) left join EntradasSemen es on ek.IDEntradaSemen = es.IDEntradaSemen)", "ek", "",
         {{"guidKardexEntrada", "Mid(ek.GuidKardexEntrada, 2, 36)"}, {"guidMotivoCompraKardex", "Mid(lmc.GuidListaMotivosCompraKardex, 2, 36)"}, {"guidListaElementoKardex", "Mid(le.GuidListaElementoKardex, 2, 36)"}, {"fecha", "ek.Fecha"}, {"proveedor", "ek.Proveedor"}, {"factura", "ek.Factura"}, {"cantidad", "ek.Cantidad"}, {"valorUnitario", "ek.Valor"}, {"restante", "ek.Restante"}, {"guidProveedor", "Mid(p.GuidProveedores, 2, 36)"}, {"guidSemenEntrada", "Mid(es.GuidSemenEntrada, 2, 36)"}, {"usuario", "ek.Usuario"}, {"fechaCreacion", "ek.Creado"}, {"fechaActualizacion", "ek.Modificado"}}},
        {52, 51, "Kardex Inventario", "kardexinventario", "(InventarioKardex ik INNER JOIN ListaElementos le ON ik.IDElemento = le.IDElemento) left join InventarioSemen ism on ik.IDInventarioSemen = ism.IDInventarioSemen", "ik", "",
         {{"guidKardexInventario", "Mid(ik.GuidKardexInventario, 2, 36)"}, {"guidInventarioSemen", "Mid(ism.GuidInventarioSemen, 2, 36)"}, {"guidListaElementoKardex", "Mid(le.GuidListaElementoKardex, 2, 36)"}, {"fecha", "ik.Fecha"}, {"cantidad", "ik.Cantidad"}, {"valor", "ik.Valor"}, {"observaciones", "ik.Observaciones"}, {"usuario", "ik.Usuario"}, {"fechaCreacion", "ik.Creado"}, {"fechaActualizacion", "ik.Modificado"}}},
        {53, 52, "Kardex Salida", "kardexsalida", "((((SalidasKardex sk INNER JOIN ListaElementos le ON sk.IDElemento = le.IDElemento) left join ListaMotivosSalidaKardex lms on sk.IDMotivoSalidaKardex = lms.IDListaMotivosSalidaKardex) left join ListaCuentasKardex lck on sk.IDListaCuentasKardex = lck.IDListaCuentasKardex) left join Animales a on sk.IDAnimal = a.IDAnimal) left join SalidasSemen ss on ss.IDSalidaSemen = sk.IDSalidaSemen", "sk", "",
         {{"guidKardexSalida", "Mid(sk.GuidKardexSalida, 2, 36)"}, {"guidListaCuentaKardex", "Mid(lck.GuidListaCuentasKardex, 2, 36)"}, {"guidSemenSalida", "Mid(ss.GuidSemenSalida, 2, 36)"}, {"guidListaElementoKardex", "Mid(le.GuidListaElementoKardex, 2, 36)"}, {"fecha", "sk.Fecha"}, {"motivo", "sk.Motivo"}, {"guidMotivoSalidaKardex", "Mid(lms.GuidListaMotivosSalidaKardex, 2, 36)"}, {"cantidad", "sk.Cantidad"}, {"valor", "sk.Valor"}, {"usuario", "sk.Usuario"}, {"guidAnimal", "Mid(a.GuidAnimal, 2, 36)"}, {"fechaCreacion", "sk.Creado"}, {"fechaActualizacion", "sk.Modificado"}}},
        {54, 53, "Labor Realizada", "laborrealizada", "(((((Labores l LEFT JOIN ListaLabores ll ON l.Detalle=ll.IDLabor)INNER JOIN Potreros p ON l.IDPotrero = p.IDPotrero) LEFT JOIN ListaUnidad lu ON l.Unidades = lu.IDUnidad) LEFT JOIN ListaElementos le ON l.IDElemento = le.IDElemento) LEFT JOIN ListaCuentasKardex lck ON l.IDListaCuentasKardex = lck.IDListaCuentasKardex)", "l", "",
         {{"guidLaborRealizada", "Mid(l.GuidLaborRealizada, 2, 36)"}, {"guidListaPotrero", "Mid(p.GuidListaPotrero, 2, 36)"}, {"fecha", "l.Fecha"}, {"guidListaLabor", "Mid(ll.GuidListaLabor, 2, 36)"}, {"detalle", "l.Detalle"}, {"cantidad", "l.Cantidad"}, {"guidListaUnidad", "Mid(lu.GuidListaUnidad, 2, 36)"}, {"guidListaElementoKardex", "Mid(le.GuidListaElementoKardex, 2, 36)"}, {"guidListaCuentaKardex", "Mid(lck.GuidListaCuentasKardex, 2, 36)"}, {"valor", "l.Valor"}, {"fechaCreacion", "l.Creado"}, {"fechaActualizacion", "l.Modificado"}}},
        {56, 19, "Lana", "lana", "Lana l INNER JOIN Animales a ON l.IDAnimal = a.IDAnimal", "l", "",
         {{"guidLana", "Mid(l.GuidLana, 2, 36)"}, {"guidAnimal", "Mid(a.GuidAnimal, 2, 36)"}, {"fecha", "l.Fecha"}, {"kilos", "l.LanaKilos"}, {"fechaCreacion", "l.Creado"}, {"fechaActualizacion", "l.Modificado"}}},
        {57, 1, "Lista Actividad Economía", "listaactividadeconomia", "ListaActividades l", "l", "",
         {{"guidListaActividadEconomia", "Mid(l.GuidListaActividadEconomia, 2, 36)"}, {"nombre", "l.Descripcion"}, {"activo", "IIF(l.Activo=0, 'false', 'true')"}, {"fechaCreacion", "l.Creado"}, {"fechaActualizacion", "l.Modificado"}}},
        {58, 2, "Lista Categoría", "listacategoria", "Categorias c", "c", "",
         {{"guidListaCategoria", "Mid(c.GuidListaCategoria, 2, 36)"}, {"sexo", "IIF(c.Sexo=0, 'M', 'H')"}, {"etiqueta", "c.Etiqueta"}, {"nombre", "c.Nombre"}, {"maxima", "c.Maxima"}, {"evento", "c.Evento"}, {"fechaCreacion", "c.Creado"}, {"fechaActualizacion", "c.Modificado"}}},
        {64, 3, "Lista Destino", "listadestino", "ListaDestino d", "d", "",
         {{"guidListaDestino", "Mid(d.GuidListaDestino, 2, 36)"}, {"nombre", "d.Descripcion"}, {"departamento", "d.Departamento"}, {"municipio", "d.Municipio"}, {"vereda", "d.Vereda"}, {"direccion", "d.Direccion"}, {"propietario", "d.Propietario"}, {"identificacion", "d.Identificacion"}, {"contacto", "d.Contacto"}, {"telefono", "d.Telefono"}, {"correo", "d.Correo"}, {"fechaCreacion", "d.Creado"}, {"fechaActualizacion", "d.Modificado"}}},
        {65, 20, "Lista Diagnóstico", "listadiagnostico", "ListaDiagnosticos d", "d", "",
         {{"guidListaDiagnostico", "Mid(d.GuidListaDiagnostico, 2, 36)"}, {"nombre", "d.Descripcion"}, {"fechaCreacion", "d.Creado"}, {"fechaActualizacion", "d.Modificado"}}},
        {66, 21, "Lista Elemento Kardex", "listaelementokardex", "ListaElementos le", "le", "",
         {{"guidListaElementoKardex", "Mid(le.GuidListaElementoKardex, 2, 36)"}, {"nombre", "le.Descripcion"}, {"fechaCreacion", "le.Creado"}, {"fechaActualizacion", "le.Modificado"}}},
        {67, 4, "Lista Empleado", "listaempleado", "ListaEmpleados le", "le", "",
         {{"guidListaEmpleado", "Mid(le.GuidListaEmpleado, 2, 36)"}, {"nombre", "le.Nombre"}, {"fechaCreacion", "le.Creado"}, {"fechaActualizacion", "le.Modificado"}}},
        {68, 22, "Lista Grupo", "listagrupo", "ListaGrupo lg", "lg", "",
         {{"guidListaGrupo", "Mid(lg.GuidListaGrupo, 2, 36)"}, {"nombre", "lg.Descripcion"}, {"fechaCreacion", "lg.Creado"}, {"fechaActualizacion", "lg.Modificado"}}},
        {69, 23, "Lista Hallazgo", "listahallazgo", "ListaHallazgos lh INNER JOIN ListaPartes lp ON lh.Parte = lp.IDParte", "lh", "",
         {{"guidListaHallazgo", "Mid(lh.GuidListaHallazgo, 2, 36)"}, {"guidListaParteUtero", "Mid(lp.GuidListaParteUtero, 2, 36)"}, {"izquierdo", "IIF(lh.Izquierdo=0, 'false', 'true')"}, {"derecho", "IIF(lh.Derecho=0, 'false', 'true')"}, {"nombre", "lh.Descripcion"}, {"fechaCreacion", "lh.Creado"}, {"fechaActualizacion", "lh.Modificado"}}},
        {70, 24, "Lista Labor", "listalabor", "ListaLabores ll", "ll", "",
         {{"guidListaLabor", "Mid(ll.GuidListaLabor, 2, 36)"}, {"nombre", "ll.Descripcion"}, {"fechaCreacion", "ll.Creado"}, {"fechaActualizacion", "ll.Modificado"}}},
        {72, 5, "Lista Motivo Salida", "listamotivosalida", "ListaMotivosSalida l", "l", "",
         {{"guidListaMotivoSalida", "Mid(l.GuidListaMotivoSalida, 2, 36)"}, {"nombre", "l.NombreMotivo"}, {"fechaCreacion", "l.Creado"}, {"fechaActualizacion", "l.Modificado"}}},
        {73, 6, "Lista Motivo Compra Kardex", "listamotivocomprakardex", "ListaMotivosCompraKardex l", "l", "",
         {{"guidListaMotivoCompraKardex", "Mid(l.GuidListaMotivosCompraKardex, 2, 36)"}, {"descripcion", "l.Descripcion"}, {"fechaCreacion", "l.Creado"}, {"fechaActualizacion", "l.Modificado"}}},
        {74, 7, "Lista Motivo Salida Kardex", "listamotivosalidakardex", "ListaMotivosSalidaKardex l", "l", "",
         {{"guidListaMotivoSalidaKardex", "Mid(l.GuidListaMotivosSalidaKardex, 2, 36)"}, {"descripcion", "l.Descripcion"}, {"fechaCreacion", "l.Creado"}, {"fechaActualizacion", "l.Modificado"}}},
        {78, 25, "Lista Origen", "listaorigen", "ListaOrigen l", "l", "",
         {{"guidListaOrigen", "Mid(l.GuidListaOrigen, 2, 36)"}, {"nombre", "l.Descripcion"}, {"fechaCreacion", "l.Creado"}, {"fechaActualizacion", "l.Modificado"}}},
        {81, 8, "Lista Potrero", "listapotrero", "(Potreros p LEFT JOIN ListaPastoreo lp ON p.IDPastoreo = lp.IDPastoreo) left join Potreros p1 on p.IDPotreroPadre = p1.IDPotrero", "p", "",
         {{"guidListaPotrero", "Mid(p.GuidListaPotrero, 2, 36)"}, {"nombre", "p.Nombre"}, {"area", "IIF(IsNull(p.Area), 0, p.Area)"}, {"fuentesAgua", "p.FuentesDeAgua"}, {"tipoPasto", "p.TipoPasto"}, {"topografia", "p.Topografia"}, {"guidTipoPastoreo", "Mid(lp.GuidTipoPastoreo, 2, 36)"}, {"activo", "IIF(p.Activo=0, 'false', 'true')"}, {"guidPotreroPadre", "Mid(p1.GuidListaPotrero, 2, 36)"}, {"tipoInstalacion", "p.TipoInstalacion"}, {"fechaCreacion", "p.Creado"}, {"fechaActualizacion", "p.Modificado"}}},
        {82, 9, "Lista Raza", "listaraza", "Razas R", "r", "",
         {{"guidListaRaza", "Mid(r.GuidListaRaza, 2, 36)"}, {"nombre", "r.Nombre"}, {"nombreCorto", "r.NombreCorto"}, {"fechaCreacion", "r.Creado"}, {"fechaActualizacion", "r.Modificado"}}},
        {83, 26, "Lista Rubro Economía", "listarubroeconomia", "((ListaRubros lr INNER JOIN ListaActividades la ON lr.IDActividad = la.IDActividad) INNER JOIN ListaTipos lt ON lr.IDTipo = lt.IDTipo) INNER JOIN ListaConceptos lc ON lr.IDConcepto = lc.IDConcepto", "lr", "",
         {{"guidListaRubroEconomia", "Mid(lr.GuidListaRubroEconomia, 2, 36)"}, {"guidListaActividadEconomia", "Mid(la.GuidListaActividadEconomia, 2, 36)"}, {"guidTipoCuentaEconomia", "Mid(lt.GuidTipoCuentaEconomia, 2, 36)"}, {"guidListaConceptoEconomia", "Mid(lc.GuidListaConceptoEconomia, 2, 36)"}, {"nombre", "lr.Descripcion"}, {"fechaCreacion", "lr.Creado"}, {"fechaActualizacion", "lr.Modificado"}}},
        {84, 27, "Lista Semen", "listasemen", "ListaSemen ls", "ls", "",
         {{"guidListaSemen", "Mid(ls.GuidListaSemen, 2, 36)"}, {"nombre", "ls.Descripcion"}, {"fechaCreacion", "ls.Creado"}, {"fechaActualizacion", "ls.Modificado"}}},
        {85, 32, "Lista Tratamiento Preventivo", "listatratamientopreventivo", "ListaPreventiva l", "l", "",
         {{"guidListaTratamientoPreventivo", "Mid(l.GuidListaTratamientoPreventivo, 2, 36)"}, {"nombre", "l.DescripcionTratamiento"}, {"activo", "l.Activo"}, {"fechaCreacion", "l.Creado"}, {"fechaActualizacion", "l.Modificado"}}},
        {88, 58, "Lluvia Registro", "lluviaregistro", "Lluvias l", "l", "",
         {{"guidLluviaRegistro", "Mid(l.GuidLluviaRegistro, 2, 36)"}, {"fecha", "l.Fecha"}, {"cantidad", "l.Cantidad"}, {"fechaCreacion", "l.Creado"}, {"fechaActualizacion", "l.Modificado"}}},
        {89, 73, "Medición Ultrasonido", "medicionultrasonido", "MedicionUltrasonido mu INNER JOIN Animales a ON mu.IDAnimal = a.IDAnimal", "mu", "",
         {{"guidMedicionUltrasonido", "Mid(mu.GuidMedicionUltrasonido, 2, 36)"}, {"guidAnimal", "Mid(a.GuidAnimal, 2, 36)"}, {"fecha", "mu.Fecha"}, {"areaLomo", "mu.AreaLomo"}, {"profundidad", "mu.Profundidad"}, {"peso", "mu.Peso"}, {"nombreTecnicoMuestra", "mu.CodigoTecnicoMuestra"}, {"nombreTecnicoInterpreta", "mu.CodigoTecnicoInterpreta"}, {"fechaCreacion", "mu.Creado"}, {"fechaActualizacion", "mu.Modificado"}}},
        {90, 59, "Palpación", "palpacion", "((((Palpaciones p INNER JOIN Animales a ON p.IDAnimal = a.IDAnimal) LEFT JOIN ListaHallazgos h1 ON p.IDHallazgoOvarico = h1.IDHallazgo) LEFT JOIN ListaHallazgos h2 ON p.IDHallazgoUtero = h2.IDHallazgo) LEFT JOIN ListaHallazgos h3 ON p.IDHallazgoCervix = h3.IDHallazgo) LEFT JOIN ListaHallazgos h4 ON p.IDHallazgoSecrecion = h4.IDHallazgo", "p", "",
         {{"guidPalpacion", "Mid(p.GuidPalpacion, 2, 36)"}, {"guidAnimal", "Mid(a.GuidAnimal, 2, 36)"}, {"guidHallazgoOvarico", "Mid(h1.GuidListaHallazgo, 2, 36)"}, {"guidHallazgoUtero", "Mid(h2.GuidListaHallazgo, 2, 36)"}, {"guidHallazgoCervix", "Mid(h3.GuidListaHallazgo, 2, 36)"}, {"guidHallazgoSecrecion", "Mid(h4.GuidListaHallazgo, 2, 36)"}, {"fecha", "p.Fecha"}, {"diasGestacion", "p.DiasGestacion"}, {"estimarPorPalpacion", "p.EstimarPorPalpacion"}, {"tratamiento", "p.Tratamiento"}, {"fechaPartoEsperado", "p.FechaPartoEsperado"}, {"fechaCreacion", "p.Creado"}, {"fechaActualizacion", "p.Modificado"}}},
        {91, 17, "Parto", "parto", "((((((Partos p INNER JOIN Animales a ON p.IDAnimal = a.IDAnimal) LEFT JOIN Animales c1 ON p.IDCria = c1.IDAnimal) LEFT JOIN Animales c2 ON p.IDCria2 = c2.IDAnimal) LEFT JOIN Animales c3 ON p.IDCria3 = c3.IDAnimal) LEFT JOIN Animales c4 ON p.IDCria4 = c4.IDAnimal) LEFT JOIN Animales c5 ON p.IDCria5 = c5.IDAnimal) LEFT JOIN ListaObsParto l ON p.IDObservacion  = l.IDObservacion", "p", "",
         {{"guidParto", "Mid(p.GuidParto, 2, 36)"}, {"guidAnimal", "Mid(a.GuidAnimal, 2, 36)"}, {"numParto", "p.IDParto"}, {"guidListaObservacionParto", "Mid(l.GuidListaObservacionParto, 2, 36)"}, {"fecha", "p.Fecha"}, {"fechaPrimerControl", "p.FechaPrimerControl"}, {"guidCria", "Mid(c1.GuidAnimal, 2, 36)"}, {"sexo", "IIF(p.Sexo=0, 'M', 'H')"}, {"peso", "p.Peso"}, {"guidCria2", "Mid(c2.GuidAnimal, 2, 36)"}, {"sexoCria2", "IIF(p.SexoCria2=0, 'M', 'H')"}, {"pesoCria2", "IIF(IsNull(p.PesoCria2), 0, p.PesoCria2)"}, {"guidCria3", "Mid(c3.GuidAnimal, 2, 36)"}, {"sexoCria3", "IIF(p.SexoCria3=0, 'M', 'H')"}, {"pesoCria3", "IIF(IsNull(p.PesoCria3), 0, p.PesoCria3)"}, {"guidCria4", "Mid(c4.GuidAnimal, 2, 36)"}, {"sexoCria4", "IIF(p.SexoCria4=0, 'M', 'H')"}, {"pesoCria4", "IIF(IsNull(p.PesoCria4), 0, p.PesoCria4)"}, {"guidCria5", "Mid(c5.GuidAnimal, 2, 36)"}, {"sexoCria5", "IIF(p.SexoCria5=0, 'M', 'H')"}, {"pesoCria5", "IIF(IsNull(p.PesoCria5), 0, p.PesoCria5)"}, {"fechaCreacion", "p.Creado"}, {"fechaActualizacion", "p.Modificado"}}},
        {92, 12, "Pastoreo", "pastoreo", "(Pastoreo p INNER JOIN Potreros pot ON p.IDPotrero = pot.IDPotrero) INNER JOIN Animales a ON p.IDAnimal = a.IDAnimal", "p", "",
         {{"guidPastoreo", "Mid(p.GuidPastoreo, 2, 36)"}, {"guidListaPotrero", "Mid(pot.GuidListaPotrero, 2, 36)"}, {"guidAnimal", "Mid(a.GuidAnimal, 2, 36)"}, {"fechaEntrada", "p.FechaEntrada"}, {"fechaSalida", "p.FechaSalida"}, {"fechaCreacion", "p.Creado"}, {"fechaActualizacion", "p.Modificado"}}},
        {93, 62, "Perímetro Escrotal", "perimetroescrotal", "PEscrotal p INNER JOIN Animales a ON p.IDAnimal = a.IDAnimal", "p", "",
         {{"guidPerimetroEscrotal", "Mid(p.GuidPerimetroEscrotal, 2, 36)"}, {"guidAnimal", "Mid(a.GuidAnimal, 2, 36)"}, {"fecha", "p.Fecha"}, {"valor", "p.PEscrotal"}, {"fechaCreacion", "p.Creado"}, {"fechaActualizacion", "p.Modificado"}}},
        {94, 71, "Personalizado Grupo", "personalizadogrupo", "GruposPersonalizado g", "g", "",
         {{"guidPersonalizadoGrupo", "Mid(g.GuidPersonalizadoGrupo, 2, 36)"}, {"listado", "g.Listado"}, {"campo", "g.Campo"}, {"fechaCreacion", "g.Creado"}, {"fechaActualizacion", "g.Modificado"}}},
        {97, 18, "Pesaje", "pesaje", "Pesajes p Inner Join Animales a ON p.IDAnimal = a.IDAnimal", "p", "p.Fecha",
         {{"guidAnimal", "Mid(a.guidAnimal, 2, 36)"}, {"fecha", "p.Fecha"}, {"peso", "p.Peso"}, {"condicion", "p.Condicion"}, {"fechaActualizacion", "p.Modificado"}, {"fechaCreacion", "p.Creado"}, {"guidPesaje", "Mid(p.GuidPesaje, 2, 36)"}}},
        {99, 70, "Potrero Polígono", "potreropoligono", "PotreroPoligono pp Inner Join Potreros p ON pp.IDPotrero = p.IDPotrero", "pp", "",
         {{"guidPotreroPoligono", "Mid(pp.GuidPotreroPoligono, 2, 36)"}, {"guidPotrero", "Mid(p.GuidListaPotrero, 2, 36)"}, {"latitud", "pp.Latitud"}, {"longitud", "pp.Longitud"}, {"fechaActualizacion", "pp.Modificado"}, {"fechaCreacion", "pp.Creado"}}},
        {100, 63, "Prefijo", "prefijo", "Prefijo p INNER JOIN Razas r ON p.IDRaza = r.IDRaza", "p", "",
         {{"guidPrefijo", "Mid(p.GuidPrefijo, 2, 36)"}, {"guidListaRaza", "Mid(r.GuidListaRaza, 2, 36)"}, {"nombre", "p.Prefijo"}, {"fechaCreacion", "p.Creado"}, {"fechaActualizacion", "p.Modificado"}}},
        {101, 64, "Preventiva Aplicada", "preventivaaplicada", "((PreventivaAplicada p INNER JOIN Animales a ON p.IDAnimal = a.IDAnimal) INNER JOIN ListaPreventiva lp ON p.IDPreventiva = lp.IDPreventiva)left JOIN ListaCuentasKardex lck ON p.IDListaCuentasKardex = lck.IDListaCuentasKardex", "p", "",
         {{"guidPreventivaAplicada", "Mid(p.GuidPreventivaAplicada, 2, 36)"}, {"guidAnimal", "Mid(a.GuidAnimal, 2, 36)"}, {"guidListaTratamientoPreventivo", "Mid(lp.GuidListaTratamientoPreventivo, 2, 36)"}, {"guidListaCuentaKardex", "Mid(lck.GuidListaCuentasKardex, 2, 36)"}, {"fecha", "p.Fecha"}, {"valor", "p.Valor"}, {"fechaCreacion", "p.Creado"}, {"fechaActualizacion", "p.Modificado"}}},
        {102, 65, "Preventiva Parámetros", "preventivaparametros", "ParamPreventiva p INNER JOIN ListaPreventiva lp ON p.IDTratamiento = lp.IDPreventiva", "p", "",
         {{"guidPreventivaParametros", "Mid(p.GuidPreventivaParametros, 2, 36)"}, {"edad", "IIF(IsNull(p.Edad), 0, p.Edad)"}, {"sexo", "IIF(IsNull(p.Sexo), '', IIF(p.Sexo=0, 'M', 'H'))"}, {"fecha", "p.Fecha"}, {"guidListaTratamientoPreventivo", "Mid(lp.GuidListaTratamientoPreventivo, 2, 36)"}, {"frecuencia", "IIF(IsNull(p.Frecuencia), 0, p.Frecuencia)"}, {"dias", "IIF(IsNull(p.Dias), 0, p.Dias)"}, {"fechaCreacion", "p.Creado"}, {"fechaActualizacion", "p.Modificado"}}},
        {106, 28, "Proveedor", "proveedor", "Proveedores AS Pi", "Pi", "",
         {{"guidProveedor", "Mid(Pi.GuidProveedores, 2, 36)"}, {"nombre", "Pi.Nombre"}, {"telefono", "Pi.Telefono"}, {"direccion", "Pi.Direccion"}, {"mail", "Pi.Mail"}, {"contacto", "Pi.Contacto"}, {"fechaCreacion", "Pi.Creado"}, {"fechaActualizacion", "Pi.Modificado"}}},
        {107, 30, "Registros ITH", "registroith", "RegistroITH ri", "ri", "",
         {{"guidRegistroITH", "Mid(ri.GuidRegistroITH, 2, 36)"}, {"numeroDispositivo", "ri.NumeroDispositivo"}, {"fecha", "ri.Fecha"}, {"temperatura", "ri.Temperatura"}, {"humedad", "ri.Humedad"}, {"iTH", "ri.ITH"}, {"fechaCreacion", "ri.Creado"}, {"fechaActualizacion", "ri.Modificado"}}},
        {108, 60, "Secado", "secado", "Secado s INNER JOIN Animales a ON s.IDAnimal = a.IDAnimal", "s", "",
         {{"guidSecado", "Mid(s.GuidSecado, 2, 36)"}, {"guidAnimal", "Mid(a.GuidAnimal, 2, 36)"}, {"fecha", "s.Fecha"}, {"diasLactancia", "s.DiasLactancia"}, {"fechaCreacion", "s.Creado"}, {"fechaActualizacion", "s.Modificado"}}},
        {109, 66, "Semen Entrada", "semenentrada", "((EntradasSemen es INNER JOIN Animales ls ON es.IDElemento = ls.IDAnimal) LEFT JOIN Proveedores pr ON pr.IDProveedores = es.IDProveedor) LEFT JOIN ListaMotivosEntrada me ON me.IDMotivoEntrada = es.IDMotivoEntrada", "es", "",
         {{"guidSemenEntrada", "Mid(es.GuidSemenEntrada, 2, 36)"}, {"guidMotivoEntrada", "Mid(me.GuidListaMotivoEntrada, 2, 36)"}, {"guidProveedor", "Mid(pr.GuidProveedores, 2, 36)"}, {"guidListaSemen", "Mid(ls.GuidAnimal, 2, 36)"}, {"fecha", "es.Fecha"}, {"proveedor", "es.Proveedor"}, {"cantidad", "es.Cantidad"}, {"factura", "es.Factura"}, {"valorUnitario", "es.Valor"}, {"restante", "es.Restante"}, {"fechaCreacion", "es.Creado"}, {"fechaActualizacion", "es.Modificado"}}},
        {110, 67, "Semen Inventario", "semeninventario", "InventarioSemen i INNER JOIN Animales ls ON i.IDElemento = ls.IDAnimal", "i", "",
         {{"guidSemenInventario", "Mid(i.GuidInventarioSemen, 2, 36)"}, {"guidListaSemen", "Mid(ls.GuidAnimal, 2, 36)"}, {"fecha", "i.Fecha"}, {"cantidad", "i.Cantidad"}, {"valor", "i.Valor"}, {"observaciones", "i.Observaciones"}, {"fechaCreacion", "i.Creado"}, {"fechaActualizacion", "i.Modificado"}}},
        {111, 68, "Semen Salida", "semensalida", "((SalidasSemen s INNER JOIN Animales ls ON s.IDElemento = ls.IDAnimal) LEFT JOIN ListaCuentasKardex ck ON ck.IDListaCuentasKardex = s.IDCuentaKardex) LEFT JOIN ListaMotivosSalidaKardex ms ON ms.IDListaMotivosSalidaKardex = s.IDMotivoSalida", "s", "",
         {{"guidSemenSalida", "Mid(s.GuidSemenSalida, 2, 36)"}, {"guidMotivoSalida", "Mid(ms.GuidListaMotivosSalidaKardex, 2, 36)"}, {"guidCuentaKardex", "Mid(ck.GuidListaCuentasKardex, 2, 36)"}, {"guidListaSemen", "Mid(ls.GuidAnimal, 2, 36)"}, {"fecha", "s.Fecha"}, {"motivo", "s.Motivo"}, {"cantidad", "s.Cantidad"}, {"guidServicio", "Mid(s.GuidServicio, 2, 36)"}, {"valor", "s.Valor"}, {"fechaCreacion", "s.Creado"}, {"fechaActualizacion", "s.Modificado"}}},
        {112, 61, "Suplementación Parámetros", "suplementacionparametros", "ParamSup p", "p", "",
         {{"guidSuplementacionParametros", "Mid(p.GuidSuplementacionParametros, 2, 36)"}, {"diasPostParto1", "p.DiasPostParto1"}, {"diasPostParto2", "p.DiasPostParto2"}, {"diasPostParto3", "p.DiasPostParto3"}, {"ltsXKg1", "p.LtsXKg1"}, {"ltsXKg2", "p.LtsXKg2"}, {"ltsXKg3", "p.LtsXKg3"}, {"ltsXKg4", "p.LtsXKg4"}, {"ltsAlim1", "p.LtsAlim1"}, {"alim1", "p.Alim1"}, {"ltsAlim2", "p.LtsAlim2"}, {"alim2", "p.Alim2"}, {"ltsAlim3", "p.LtsAlim3"}, {"alim3", "p.Alim3"}, {"ltsAlim4", "p.LtsAlim4"}, {"alim4", "p.Alim4"}, {"ltsAlim5", "p.LtsAlim5"}, {"alim5", "p.Alim5"}, {"ltsSal1", "p.LtsSal1"}, {"gramosSal1", "p.GramosSal1"}, {"ltsSal2", "p.LtsSal2"}, {"gramosSal2", "p.GramosSal2"}, {"ltsSal3", "p.LtsSal3"}, {"gramosSal3", "p.GramosSal3"}, {"ltsSal4", "p.LtsSal4"}, {"gramosSal4", "p.GramosSal4"}, {"ltsSal5", "p.LtsSal5"}, {"gramosSal5", "p.GramosSal5"}, {"fechaCreacion", "p.Creado"}, {"fechaActualizacion", "p.Modificado"}}},
        {113, 78, "Temas", "tema", "ListaTemas lt", "lt", "",
         {{"guidTema", "Mid(lt.GuidTema, 2, 36)"}, {"nombre", "lt.Descripcion"}, {"fechaCreacion", "lt.Creado"}, {"fechaActualizacion", "lt.Modificado"}}},
        {118, 69, "Tipo Identificación", "tipoidentificacion", "TipoIdentificacion ti", "ti", "",
         {{"guidTipoIdentificacion", "Mid(ti.GuidTipoIdentificacion, 2, 36)"}, {"nombre", "ti.NombreTipoIdentificacion"}, {"fechaCreacion", "ti.Creado"}, {"fechaActualizacion", "ti.Modificado"}}},
        {121, 72, "Macho Fertilidad", "machofertilidad", "Fertilidad tf INNER JOIN Animales a ON tf.IDAnimal = a.IDAnimal", "tf", "",
         {{"guidMachoFertilidad", "Mid(tf.GuidMachoFertilidad, 2, 36)"}, {"guidAnimal", "Mid(a.GuidAnimal, 2, 36)"}, {"fecha", "tf.Fecha"}, {"descripcion", "tf.Descripcion"}, {"fechaCreacion", "tf.Creado"}, {"fechaActualizacion", "tf.Modificado"}}},
        {122, 74, "Transferencia Embrión", "transferenciaembrion", "(((TransferenciaEmbriones te INNER JOIN Animales a ON te.IDAnimal = a.IDAnimal) INNER JOIN Animales m ON te.IDMadreGenetica = m.IDAnimal) LEFT JOIN Animales p ON te.IDPadre = p.IDAnimal)", "te", "",
         {{"guidTransferenciaEmbrion", "Mid(te.GuidTransferenciaEmbrion, 2, 36)"}, {"guidAnimal", "Mid(a.GuidAnimal, 2, 36)"}, {"fecha", "te.Fecha"}, {"guidMadreGenetica", "Mid(m.GuidAnimal, 2, 36)"}, {"guidPadre", "Mid(p.GuidAnimal, 2, 36)"}, {"nombreCria", "te.IDCria"}, {"edadEmbrion", "te.EdadEmbrion"}, {"fechaCreacion", "te.Creado"}, {"fechaActualizacion", "te.Modificado"}}},
        {123, 75, "Trazabilidad", "trazabilidad", "(((Trazabilidad t INNER JOIN Animales a ON t.IDAnimal = a.IDAnimal) LEFT JOIN Departamentos d ON t.Departamento = d.IDDepartamento) LEFT JOIN Municipios m ON t.Municipio = m.IDMunicipio AND t.Departamento = m.IDDepartamento) LEFT JOIN Paises p ON d.IDPais = p.IDPais", "t", "",
         {{"guidTrazabilidad", "Mid(t.GuidTrazabilidad, 2, 36)"}, {"guidAnimal", "Mid(a.GuidAnimal, 2, 36)"}, {"nombreFinca", "t.NombreFinca"}, {"nombreBaseDatos", "t.NombreBaseDatos"}, {"nombrePais", "p.Nombre"}, {"nombreDepartamento", "d.NombreDepartamento"}, {"nombreMunicipio", "m.NombreMunicipio"}, {"vereda", "t.Vereda"}, {"fechaEntrada", "t.FechaEntrada"}, {"fechaSalida", "t.FechaSalida"}, {"fechaCreacion", "t.Creado"}, {"fechaActualizacion", "t.Modificado"}}},
        {125, 76, "Valorización Parámetros", "valorizacionparametro", "ParamValor pv", "pv", "",
         {{"guidValorizacionParametro", "Mid(pv.GuidValorizacionParametro, 2, 36)"}, {"fecha", "pv.Fecha"}, {"edad", "pv.Edad"}, {"valor", "pv.Valor"}, {"porKilo", "IIF(pv.PorKilo=0, 'false', 'true')"}, {"sexo", "IIF(pv.Sexo=0, 'M', 'H')"}, {"fechaCreacion", "pv.Creado"}, {"fechaActualizacion", "pv.Modificado"}}},
    };
    // The vector is built once, on the first call, and is const from then on, so pointers to its
    // elements stay valid until the program ends. Buscar, Descripcion and EnLista hand out such
    // pointers and rely on this. Making the vector changeable, or returning it by value, would
    // leave them dangling. The entries stand in order of index, with gaps: index 9 is the fourth
    // element, so an index must be searched for and cannot be used as a position.
    return t;
}

// The tables the window never runs: the service still serves them and the
// dispatch writes them when asked for their number. Written as the upload
// object they would have, so one reading of the keys serves every table.
const std::vector<Tabla>& SoloDescarga()
{
    // The entries have the same eight values as the listed ones, with a place of 0 because they
    // have none in the list. The alias is x throughout, and the parents, where there are some, are
    // r1, r2 and r3. Every join here is a LEFT JOIN. The key that names a parent, such as
    // guidListaPotrero in index 3, shows through its expression, Mid(r1.GuidListaPotrero, 2, 36),
    // which joined table the GUID belongs to, and the join condition shows which column of x holds
    // the local id.
    static const std::vector<Tabla> t = {
        {3, 0, "AnalisisAforo", "analisisaforo", "AnalisisAforo x LEFT JOIN Potreros r1 ON x.IDPotrero = r1.IDPotrero", "x", "",
         {{"guidAnalisisAforo", "Mid(x.GuidAnalisisAforo, 2, 36)"}, {"fecha", "x.Fecha"}, {"guidListaPotrero", "Mid(r1.GuidListaPotrero, 2, 36)"}, {"tipo", "x.Tipo"}, {"aforo", "x.Aforo"}, {"diasPastoreo", "x.DiasPastoreo"}, {"diasRecuperacion", "x.DiasRecuperacion"}, {"areaFinca", "x.AreaFinca"}, {"pesoAnimal", "x.PesoAnimal"}, {"produccionAnimal", "x.ProduccionAnimal"}, {"porcentajeMateriaSeca", "x.PorcentajeMateriaSeca"}, {"porcentajeSuplemento", "x.PorcentajeSuplemento"}, {"porcentajePerdidaPastoreo", "x.PorcentajePerdidaPastoreo"}, {"porcentajePerdidaMalezas", "x.PorcentajePerdidaMalezas"}, {"porcentajePerdidaClima", "x.PorcentajePerdidaClima"}, {"capacidadCarga", "x.CapacidadCarga"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {4, 0, "AnalisisCO2", "analisisco2", "AnalisisCO2 x LEFT JOIN Potreros r1 ON x.IDPotrero = r1.IDPotrero", "x", "",
         {{"guidAnalisisCO2", "Mid(x.GuidAnalisisCO2, 2, 36)"}, {"fecha", "x.Fecha"}, {"guidListaPotrero", "Mid(r1.GuidListaPotrero, 2, 36)"}, {"tipo", "x.Tipo"}, {"diasPastoreo", "x.DiasPastoreo"}, {"diasRecuperacion", "x.DiasRecuperacion"}, {"anio", "x.Anio"}, {"kilosCO2Mt2", "x.KilosCO2Mt2"}, {"metro2", "x.Metro2"}, {"areaHectareas", "x.AreaHectareas"}, {"kilosCO2AnioArboles", "x.KilosCO2AnioArboles"}, {"porcentajeSuplementacion", "x.PorcentajeSuplementacion"}, {"porcentajeProteinaCruda", "x.PorcentajeProteinaCruda"}, {"pesoAnimal", "x.PesoAnimal"}, {"produccionLeche", "x.ProduccionLeche"}, {"produccionCarne", "x.ProduccionCarne"}, {"porcentajeVacasProduccion", "x.PorcentajeVacasProduccion"}, {"pesoPromedioCria", "x.PesoPromedioCria"}, {"gananciaDiariaCriaKg", "x.GananciaDiariaCriaKg"}, {"criasHembraAnio", "x.CriasHembraAnio"}, {"kilosCO2LitroLeche", "x.KilosCO2LitroLeche"}, {"kilosCO2KiloCarne", "x.KilosCO2KiloCarne"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {5, 0, "AnalisisMineral", "analisismineral", "AnalisisMineral x LEFT JOIN Potreros r1 ON x.IDPotrero = r1.IDPotrero", "x", "",
         {{"guidAnalisisMineral", "Mid(x.GuidAnalisisMineral, 2, 36)"}, {"fecha", "x.Fecha"}, {"guidListaPotrero", "Mid(r1.GuidListaPotrero, 2, 36)"}, {"tipo", "x.Tipo"}, {"pesoAnimal", "x.PesoAnimal"}, {"litros", "x.Litros"}, {"gdp", "x.GDP"}, {"potencialAbsorcionCa", "x.PotencialAbsorcionCa"}, {"potencialAbsorcionP", "x.PotencialAbsorcionP"}, {"potencialAbsorcionMg", "x.PotencialAbsorcionMg"}, {"potencialAbsorcionK", "x.PotencialAbsorcionK"}, {"potencialAbsorcionCu", "x.PotencialAbsorcionCu"}, {"potencialAbsorcionFe", "x.PotencialAbsorcionFe"}, {"potencialAbsorcionZn", "x.PotencialAbsorcionZn"}, {"potencialAbsorcionMn", "x.PotencialAbsorcionMn"}, {"potencialAbsorcionBo", "x.PotencialAbsorcionBo"}, {"potencialAbsorcionS", "x.PotencialAbsorcionS"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {6, 0, "AnalisisMineralDetalle", "analisismineraldetalle", "AnalisisMineralDetalle x LEFT JOIN AnalisisMineral r1 ON x.IDAnalisisMineral = r1.IDAnalisisMineral", "x", "",
         {{"guidAnalisisMineralDetalle", "Mid(x.GuidAnalisisMineralDetalle, 2, 36)"}, {"guidAnalisisMineral", "Mid(r1.GuidAnalisisMineral, 2, 36)"}, {"fila", "x.Fila"}, {"alimento", "x.Alimento"}, {"materiaSecaPorcentaje", "x.MateriaSecaPorcentaje"}, {"calcioPorcentaje", "x.CalcioPorcentaje"}, {"fosforoPorcentaje", "x.FosforoPorcentaje"}, {"magnesioPorcentaje", "x.MagnesioPorcentaje"}, {"potasioPorcentaje", "x.PotasioPorcentaje"}, {"cobreMgKg", "x.CobreMgKg"}, {"hierroMgKg", "x.HierroMgKg"}, {"zincMgKg", "x.ZincMgKg"}, {"manganesoMgKg", "x.ManganesoMgKg"}, {"boroMgKg", "x.BoroMgKg"}, {"azufreMgKg", "x.AzufreMgKg"}, {"kgAlimento", "x.KgAlimento"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {7, 0, "AnalisisNutricional", "analisisnutricional", "AnalisisNutricional x LEFT JOIN Potreros r1 ON x.IDPotrero = r1.IDPotrero", "x", "",
         {{"guidAnalisisNutricional", "Mid(x.GuidAnalisisNutricional, 2, 36)"}, {"fecha", "x.Fecha"}, {"guidListaPotrero", "Mid(r1.GuidListaPotrero, 2, 36)"}, {"tipo", "x.Tipo"}, {"pesoAnimal", "x.PesoAnimal"}, {"potencialLitros", "x.PotencialLitros"}, {"porcentajeGrasa", "x.PorcentajeGrasa"}, {"porcentajeProteina", "x.PorcentajeProteina"}, {"kilosGananciaDiaria", "x.KilosGananciaDiaria"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {8, 0, "AnalisisNutricionalDetalle", "analisisnutricionaldetalle", "AnalisisNutricionalDetalle x LEFT JOIN AnalisisNutricional r1 ON x.IDAnalisisNutricional = r1.IDAnalisisNutricional", "x", "",
         {{"guidAnalisisNutricionalDetalle", "Mid(x.GuidAnalisisNutricionalDetalle, 2, 36)"}, {"guidAnalisisNutricional", "Mid(r1.GuidAnalisisNutricional, 2, 36)"}, {"fila", "x.Fila"}, {"alimento", "x.Alimento"}, {"materiaSecaPorcentaje", "x.MateriaSecaPorcentaje"}, {"proteinaPorcentaje", "x.ProteinaPorcentaje"}, {"proteinaPasantePorcentaje", "x.ProteinaPasantePorcentaje"}, {"fdnPorcentaje", "x.FDNPorcentaje"}, {"fdaPorcentaje", "x.FDAPorcentaje"}, {"energia", "x.Energia"}, {"kgAlimento", "x.KgAlimento"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {13, 0, "AnimalValorizacion", "animalvalorizacion", "(AnimalValorizacion x LEFT JOIN Animales r1 ON x.IDAnimal = r1.IDAnimal) LEFT JOIN Categorias r2 ON x.IDCategoria = r2.IDCategoria", "x", "",
         {{"guidAnimalValorizacion", "Mid(x.GuidAnimalValorizacion, 2, 36)"}, {"guidAnimal", "Mid(r1.GuidAnimal, 2, 36)"}, {"edad", "x.Edad"}, {"guidCategoria", "Mid(r2.GuidListaCategoria, 2, 36)"}, {"anio", "x.Anio"}, {"mes", "x.Mes"}, {"valorAnterior", "x.ValorAnterior"}, {"valor", "x.Valor"}, {"proceso", "x.Proceso"}, {"cerrado", "x.Cerrado"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {16, 0, "CampoListadoPersonalizado", "campolistadopersonalizado", "CampoListadoPersonalizado x LEFT JOIN ListadoPersonalizado r1 ON x.IDListadoPersonalizado = r1.IDListadoPersonalizado", "x", "",
         {{"guidCampoListadoPersonalizado", "Mid(x.GuidCampoListadoPersonalizado, 2, 36)"}, {"guidListadoPersonalizado", "Mid(r1.GuidListadoPersonalizado, 2, 36)"}, {"idCampoPersonalizado", "x.IDCampoPersonalizado"}, {"agrupado", "x.Agrupado"}, {"ordenado", "x.Ordenado"}, {"orden", "x.Orden"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {17, 0, "Carbono", "carbono", "Carbono x LEFT JOIN Potreros r1 ON x.IDPotrero = r1.IDPotrero", "x", "",
         {{"guidCarbono", "Mid(x.GuidCarbono, 2, 36)"}, {"guidListaPotrero", "Mid(r1.GuidListaPotrero, 2, 36)"}, {"fecha", "x.Fecha"}, {"carbono", "x.Carbono"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {23, 0, "ColorRango", "colorrango", "ColorRango x LEFT JOIN ConfiguracionChart r1 ON x.IDConfiguracionChart = r1.IDConfiguracionChart", "x", "",
         {{"guidColorRango", "Mid(x.GuidColorRango, 2, 36)"}, {"idColor", "x.IDColor"}, {"guidConfiguracionChart", "Mid(r1.GuidConfiguracionChart, 2, 36)"}, {"minValor", "x.MinValor"}, {"maxValor", "x.MaxValor"}, {"orden", "x.Orden"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {25, 0, "ConfiguracionChart", "configuracionchart", "ConfiguracionChart x", "x", "",
         {{"guidConfiguracionChart", "Mid(x.GuidConfiguracionChart, 2, 36)"}, {"idListaIndicadorMultifinca", "x.IDListaIndicadorMultifinca"}, {"limiteInferior", "x.LimiteInferior"}, {"limiteSuperior", "x.LimiteSuperior"}, {"mostrarValor", "x.MostrarValor"}, {"sufijoNumero", "x.SufijoNumero"}, {"tema", "x.Tema"}, {"mostrarToolTip", "x.MostrarToolTip"}, {"valor", "x.Valor"}, {"activo", "x.Activo"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {28, 0, "CorreoEnviado", "correoenviado", "CorreoEnviado x LEFT JOIN LimiteElemento r1 ON x.IDLimiteElemento = r1.IDLimiteElemento", "x", "",
         {{"guidCorreoEnviado", "Mid(x.GuidCorreoEnviado, 2, 36)"}, {"guidLimiteElemento", "Mid(r1.GuidLimiteElemento, 2, 36)"}, {"fecha", "x.Fecha"}, {"tipoCorreo", "x.TipoCorreo"}, {"enviado", "x.Enviado"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {39, 0, "FiltroListadoPersonalizado", "filtrolistadopersonalizado", "(FiltroListadoPersonalizado x LEFT JOIN ListadoPersonalizado r1 ON x.IDListadoPersonalizado = r1.IDListadoPersonalizado) LEFT JOIN FiltroPersonalizado r2 ON x.IDFiltroPersonalizado = r2.IDFiltroPersonalizado", "x", "",
         {{"guidFiltroListadoPersonalizado", "Mid(x.GuidFiltroListadoPersonalizado, 2, 36)"}, {"guidListadoPersonalizado", "Mid(r1.GuidListadoPersonalizado, 2, 36)"}, {"guidFiltroPersonalizado", "Mid(r2.GuidFiltroPersonalizado, 2, 36)"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {40, 0, "FiltroPersonalizado", "filtropersonalizado", "FiltroPersonalizado x", "x", "",
         {{"guidFiltroPersonalizado", "Mid(x.GuidFiltroPersonalizado, 2, 36)"}, {"nombre", "x.Nombre"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {41, 0, "FiltroPersonalizadoDetalle", "filtropersonalizadodetalle", "FiltroPersonalizadoDetalle x LEFT JOIN FiltroPersonalizado r1 ON x.IDFiltroPersonalizado = r1.IDFiltroPersonalizado", "x", "",
         {{"guidFiltroPersonalizadoDetalle", "Mid(x.GuidFiltroPersonalizadoDetalle, 2, 36)"}, {"guidFiltroPersonalizado", "Mid(r1.GuidFiltroPersonalizado, 2, 36)"}, {"subsistema", "x.Subsistema"}, {"item", "x.Item"}, {"tipo", "x.Tipo"}, {"valor", "x.Valor"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {55, 0, "LimiteElemento", "limiteelemento", "LimiteElemento x LEFT JOIN ListaElementos r1 ON x.IDElemento = r1.IDElemento", "x", "",
         {{"guidLimiteElemento", "Mid(x.GuidLimiteElemento, 2, 36)"}, {"guidListaElementoKardex", "Mid(r1.GuidListaElementoKardex, 2, 36)"}, {"cantidadMinima", "x.CantidadMinima"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {59, 0, "ListaCompradores", "listacomprador", "ListaCompradores x", "x", "",
         {{"guidListaComprador", "Mid(x.GuidListaComprador, 2, 36)"}, {"nombre", "x.Descripcion"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {61, 0, "ListaCorreo", "listacorreo", "ListaCorreo x", "x", "",
         {{"guidListaCorreo", "Mid(x.GuidListaCorreo, 2, 36)"}, {"correo", "x.Correo"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {62, 0, "ListaCuentasKardex", "listacuentakardex", "ListaCuentasKardex x", "x", "",
         {{"guidListaCuentaKardex", "Mid(x.GuidListaCuentasKardex, 2, 36)"}, {"nombre", "x.Descripcion"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {75, 0, "ListaMotivosVenta", "listamotivoventa", "ListaMotivosVenta x", "x", "",
         {{"guidListaMotivoVenta", "Mid(x.GuidListaMotivoVenta, 2, 36)"}, {"descripcion", "x.Descripcion"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {87, 0, "ListadoPersonalizado", "listadopersonalizado", "ListadoPersonalizado x", "x", "",
         {{"guidListadoPersonalizado", "Mid(x.GuidListadoPersonalizado, 2, 36)"}, {"nombre", "x.Nombre"}, {"incluirNoPresentes", "x.IncluirNoPresentes"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {95, 0, "PersonalizadoDatos", "personalizadodatos", "PersonalizadoDatos x", "x", "",
         {{"guidPersonalizadoDatos", "Mid(x.GuidPersonalizadoDatos, 2, 36)"}, {"nombre", "x.Nombre"}, {"fecha", "x.Fecha"}, {"tipoPeriodo", "x.TipoPeriodo"}, {"periodos", "x.Periodos"}, {"periodicidad", "x.Periodicidad"}, {"temporal", "x.Temporal"}, {"tipo", "x.Tipo"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {96, 0, "PersonalizadoDetalle", "personalizadodetalle", "(PersonalizadoDetalle x LEFT JOIN PersonalizadoDatos r1 ON x.IDPersonalizadoDatos = r1.IDPersonalizadoDatos) LEFT JOIN FiltroPersonalizado r2 ON x.IDFiltroPersonalizado = r2.IDFiltroPersonalizado", "x", "",
         {{"guidPersonalizadoDetalle", "Mid(x.GuidPersonalizadoDetalle, 2, 36)"}, {"guidPersonalizadoDatos", "Mid(r1.GuidPersonalizadoDatos, 2, 36)"}, {"guidFiltroPersonalizado", "Mid(r2.GuidFiltroPersonalizado, 2, 36)"}, {"idCampoPersonalizado", "x.IDCampoPersonalizado"}, {"idTotalesOperaciones", "x.IDTotalesOperaciones"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {98, 0, "PosicionTatuaje", "posiciontatuaje", "PosicionTatuaje x", "x", "",
         {{"guidPosicionTatuaje", "Mid(x.GuidPosicionTatuaje, 2, 36)"}, {"nombre", "x.Posicion"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {105, 0, "ProgramacionToros", "programaciontoros", "((ProgramacionToros x LEFT JOIN Animales r1 ON x.IDHembra = r1.IDAnimal) LEFT JOIN Animales r2 ON x.IDToro1 = r2.IDAnimal) LEFT JOIN Animales r3 ON x.IDToro2 = r3.IDAnimal", "x", "",
         {{"guidProgramacionToros", "Mid(x.GuidProgramacionToros, 2, 36)"}, {"guidHembra", "Mid(r1.GuidAnimal, 2, 36)"}, {"guidToro1", "Mid(r2.GuidAnimal, 2, 36)"}, {"guidToro2", "Mid(r3.GuidAnimal, 2, 36)"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {116, 0, "TipoDestete", "tipodestete", "TipoDestete x", "x", "",
         {{"guidTipoDestete", "Mid(x.GuidTipoDestete, 2, 36)"}, {"nombre", "x.TipoDestete"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {119, 0, "ListaTipoParto", "tipoparto", "ListaTipoParto x", "x", "",
         {{"guidTipoParto", "Mid(x.GuidTipoParto, 2, 36)"}, {"nombre", "x.descripcion"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},
        {124, 0, "Usuario", "usuario", "Usuario x", "x", "",
         {{"guidUsuario", "Mid(x.GuidUsuario, 2, 36)"}, {"usuario", "x.Usuario"}, {"password", "x.Password"}, {"nombre", "x.Nombre"}, {"fechaCreacion", "x.Creado"}, {"fechaActualizacion", "x.Modificado"}}},

    };
    // As with the listed tables, this is one constant vector for the life of the program, so
    // Descripcion may return the address of an element. No index stands in both vectors; an index
    // added to both would be answered from the listed one, and its entry here would never be
    // reached.
    return t;
}

}  // namespace

// Gives the service's resource name by using the index directly as a position in kRecursos. That
// array therefore has to keep one string for every index, in order: a string added or removed in
// the middle would shift the resource of every index after it. It covers more than the
// descriptions do. Index 60, for instance, has the resource listaconceptoeconomia here, although
// Descripcion finds no table for it. Where a description exists, the same resource name is also
// its fourth value, so a change must be made in both places.
QString Recurso(int indice)
{
    // The array holds 126 strings, so 0 to 125 are accepted, while -1 and 126 both give a null
    // QString. The caller can tell a bad index by isEmpty, since none of the strings is empty. The
    // size is taken from the array itself, so the limit follows when a resource is added at the
    // end.
    if (indice < 0 || indice >= int(std::size(kRecursos)))
        return {};
    // The names are plain ASCII in lower case, for which Latin-1 decoding gives the right text. A
    // resource with an accent would need fromUtf8, as the expressions in ConsultaEnvio do. Each
    // call builds a new QString, so the caller owns its result.
    return QString::fromLatin1(kRecursos[indice]);
}

// Finds a table among the 84 listed ones and nowhere else. Null therefore also answers for an
// index that has a resource and a description but no place in the list: Buscar(3) is null, while
// Descripcion(3) gives AnalisisAforo. A caller that can meet any index has to check the result
// before using it. The pointer belongs to the constant vector, so it must not be deleted and may
// be kept.
const Tabla* Buscar(int indice)
{
    // The loop variable has to be a reference. With a copy, the address returned would be that of
    // a local object that is gone when the function ends. The indexes are unique in the vector, so
    // the first match is the only one, and a scan of 84 entries is short enough to do without a
    // map.
    for (const Tabla& t : Todas())
        if (t.indice == indice)
            return &t;
    // Reached for a negative index, for one past the last resource and for one that is not in the
    // list. The three cases are not told apart; Recurso is what separates an index outside the
    // range from one that merely has no listed table.
    return nullptr;
}

// Finds a table whether or not it has a place in the list, so it answers for every index Buscar
// does and for those of SoloDescarga too. Some valid indexes are in neither vector, such as 60, 63
// or 71, and give null even though Recurso names their resource. To learn whether a table is in
// the list, use Buscar, or test that lugar is not 0 on the result.
const Tabla* Descripcion(int indice)
{
    // The listed tables are tried first, which spares the second scan for them. As the two vectors
    // share no index, the order of the searches does not change the result.
    if (const Tabla* t = Buscar(indice))
        return t;
    // An index that gets here is not a listed one. Index 124 passes through Buscar without a match
    // and is found here as Usuario, with lugar 0. The elements are taken by reference for the same
    // reason as in Buscar: the address returned has to be that of the stored entry.
    for (const Tabla& t : SoloDescarga())
        if (t.indice == indice)
            return &t;
    // Null here means that no description exists at all, so the index has no keys, row source or
    // alias. Neither ConsultaEnvio nor ClaveGuid can be called for it, since both take a Tabla by
    // reference.
    return nullptr;
}

// Gives the listed tables in order of lugar, which is not the order of the index. The first is
// Lista Actividad Economía, with index 57 and place 1, and Animal, with index 9, comes tenth.
// Paddocks and breeds stand at 8 and 9, ahead of the animals at 10, and pasturing, which names
// both a paddock and an animal, follows at 12. The order does not put every parent first, though:
// Kardex Entrada at 50 names Semen Entrada at 66. Tables of SoloDescarga do not appear.
const std::vector<const Tabla*>& EnLista()
{
    // The lambda is called on the spot, so the list is filled and sorted once, during the first
    // call, and is const for every later one. Initialisation of a local static is guarded by the
    // language, so two threads that make the first call together still get one finished list.
    static const std::vector<const Tabla*> lista = [] {
        // Only pointers are gathered, which keeps the long key lists from being copied and makes
        // the sort move addresses alone. It also means that an element of this list and the result
        // of Buscar for the same index are the same object, so they may be compared by address.
        std::vector<const Tabla*> l;
        // Taking the address is right because t refers to an element of the static vector. Calling
        // Todas here also makes sure that vector is built before the list that points into it.
        for (const Tabla& t : Todas())
            l.push_back(&t);
        // std::sort does not keep the order of equal elements, so the result is fixed only because
        // no two listed tables share a lugar. The places run from 1 to 84 without gaps, so after
        // the sort the table with place n is at position n - 1: Animal, with place 10, is element
        // 9. A new table needs a place of its own, and putting it in the middle means raising the
        // places that follow.
        std::sort(l.begin(), l.end(), [](const Tabla* a, const Tabla* b) { return a->lugar < b->lugar; });
        // The vector returned becomes the static list itself, so nothing refers to the lambda's
        // local variable afterwards.
        return l;
    }();
    // Callers get a reference to the shared list. The order can be relied on for as long as the
    // program runs, and a caller that wants another order or a subset has to copy the pointers
    // into its own vector.
    return lista;
}

// Builds the SELECT for one kind of upload, in which each column is named after the JSON key it
// fills. The dates stay as placeholders: Cambiadas has two, the first for Creado and the second
// for Modificado, Nuevas has one for Creado, and Todas has none. Whoever binds them must follow
// that count and order. The version and the ids of `forzadas` are written into the text instead.
// These ids are rowids of the table behind the alias; Cambiadas leaves them out, Nuevas adds them,
// and Todas takes no notice of them.
QString ConsultaEnvio(const Tabla& t, Envio envio, qint32 version, const QList<qint64>& forzadas)
{
    // The alias qualifies every condition below. Many row sources join tables that have Creado,
    // Modificado and rowid of their own, and some join Animales several times, so a bare column
    // name would be ambiguous. It must be the alias of the table being uploaded, not of a parent:
    // for Pesaje it is p, the weighings, while a stands for the animals.
    const QString a = QString::fromLatin1(t.alias);
    QStringList condiciones;
    // Together with the condition for Nuevas, this splits the rows by their creation date, so one
    // row does not go up in both calls. Take D as 10:00:00. A row created at 09:00:00 and changed
    // at 10:00:00 is read here. One created at 10:00:00 is read here as well, because Creado <= D
    // holds and Creado > D does not. One created at 10:00:01 is left for Nuevas, even if it was
    // changed since. The first placeholder belongs to Creado and the second to Modificado.
    if (envio == Envio::Cambiadas) {
        // Up to D: a row created in the upload's own second and changed later
        // would be in neither set with a strict comparison. From D on: stamps
        // count whole seconds, and a row changed in D's second after the
        // upload read its rows would go never; one that went then goes again,
        // which the service takes as the same row.
        condiciones << a + QStringLiteral(".Creado <= ?") << a + QStringLiteral(".Modificado >= ?");
    }
    // Holds the forced rowids as text for an IN or NOT IN list. Being empty is a case of its own
    // below: no rowid condition is written then, and the query depends on the dates alone.
    QStringList ids;
    // The ids are 64-bit integers turned into decimal digits, so they can stand in the SQL without
    // quotes or escaping. Writing them there also keeps the number of placeholders independent of
    // the list's length, so the binding is the same for no ids and for many.
    for (qint64 id : forzadas)
        ids << QString::number(id);
    // This is the counterpart of the OR in the branch for Nuevas. A row in `forzadas` may well
    // have been created before D and changed after it, so the dates alone would choose it here
    // while Nuevas takes it by its rowid. With ids 4 and 9 and the alias lg, the condition becomes
    // lg.rowid NOT IN (4,9). An empty list skips this step but does not enter the branch below,
    // which tests the kind of upload again.
    if (envio == Envio::Cambiadas && !ids.isEmpty()) {
        // A row just given its GUID goes once, with the new rows.
        condiciones << QStringLiteral("%1.rowid NOT IN (%2)").arg(a, ids.join(u','));
    } else if (envio == Envio::Nuevas) {
        // The comparison is strict because a row created exactly at D already meets the Creado <=
        // D of Cambiadas. If this were >=, such a row could be sent twice in the same run, once as
        // changed and once as new.
        QString nuevas = a + QStringLiteral(".Creado > ?");
        // Without forced rows the date condition stays as it is. With them it has to be widened,
        // since their creation date may be earlier than D and would otherwise keep them out of
        // both calls, Cambiadas having excluded them by rowid.
        if (!ids.isEmpty()) {
            // The outer parentheses matter because the conditions are joined by AND further down,
            // and AND binds tighter than OR. In table 81 the text would otherwise read as Creado >
            // ? OR (rowid IN (...) AND p.IdPotrero<>0), and the paddock 0 could go up through its
            // creation date alone. For the alias lg and ids 4 and 9 the result is (lg.Creado > ?
            // OR lg.rowid IN (4,9)). The three values are filled in by one call to arg, which does
            // not search inserted text for further markers.
            nuevas = QStringLiteral("(%1 OR %2.rowid IN (%3))").arg(nuevas, a, ids.join(u','));
        }
        // Added as a single condition in either form, so Nuevas always has exactly one
        // placeholder, however many forced rows there are.
        condiciones << nuevas;
    }
    // Todas has no date condition, hence no placeholder to bind. It reads the whole table except
    // for the template rows, and the forced rowids are not needed, because a row's creation date
    // plays no part in whether it is chosen.
    if (envio == Envio::Todas) {
        // Every farm holds the template's seeded rows (their GUIDs carry a
        // "5" where the program's random ones carry a "4"): a first run
        // leaves out those still as the template made them, which would
        // overwrite the account's edited ones.
        const QString g = QStringLiteral("%1.%2").arg(a, basSincronizador::ColumnaGuid(t.indice));
        // In a stored GUID the brace, 8 digits, a hyphen, 4 digits and a hyphen fill positions 1
        // to 15, so position 16 is the version digit. IFNULL matters for a row without a GUID: a
        // plain comparison with NULL could make the whole NOT come out NULL, and WHERE would drop
        // the row, whereas '' = '5' is false and keeps it. IS also treats two empty stamps as
        // equal, which = would not. A template row edited since has a Modificado that differs from
        // Creado, and so goes up.
        condiciones << QStringLiteral("NOT (IFNULL(substr(%1, 16, 1), '') = '5' AND %2.Modificado IS %2.Creado)").arg(g, a);
    }
    // This applies to every kind of upload, since it stands outside the branches above. The alias
    // is written out as p, which has to match the alias of entry 81; p1 in the same row source is
    // the parent paddock and is not filtered. Should the alias of that entry change, this text
    // must change with it.
    if (t.indice == 81)  // the paddock 0 is every farm's own and never goes up
        condiciones << QStringLiteral("p.IdPotrero<>0");

    // From here on the text is put together in the order SQL requires: columns, FROM, WHERE and
    // ORDER BY. The conditions were gathered first because they are written after the row source,
    // although nothing in them depends on the columns.
    QString sql = QStringLiteral("SELECT ");
    // The columns follow the order of the claves, so changing that order in a table changes the
    // order of the result too. The first column is already a key of the body, with no rowid ahead
    // of it. The expression is decoded as UTF-8 because Email Mensaje reads the column m.Año,
    // which Latin-1 decoding would garble; the keys are ASCII. Every column leaves a comma behind
    // it, which is correct only because the version always follows.
    for (const Clave& c : t.claves)
        sql += QString::fromUtf8(c.expresion) + QStringLiteral(" AS ") + QString::fromLatin1(c.clave) + QStringLiteral(", ");
    // The version comes last and closes the list after the final comma. As a number in the text it
    // gives the same value in every row: with version 7 the list ends in 7 as version. The row
    // source is taken whole, joins and parentheses included, so the aliases it declares are those
    // used by the expressions, the conditions and the order.
    sql += QString::number(version) + QStringLiteral(" as version FROM ") + QString::fromUtf8(t.filas);
    // The three kinds handled above each add at least one condition, so they always get a WHERE.
    // The test keeps the SQL valid for a kind that adds none, where a bare WHERE would be a syntax
    // error. AND joins whole conditions, so any that contains an OR has to bring its own
    // parentheses, as the one for Nuevas does.
    if (!condiciones.isEmpty())
        sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    // Tests the first character, so an empty string means that no order is asked for, and the rows
    // then come in whatever order the database reads them. The pointer itself must not be null; a
    // table without an order has "" in its entry. Aborto and Pesaje, for example, are read by
    // Fecha. The text goes in as it stands, so it needs its alias, because Fecha alone could also
    // be a column of a joined table.
    if (*t.orden)
        sql += QStringLiteral(" ORDER BY ") + QString::fromLatin1(t.orden);
    // For Lista Grupo with Nuevas, version 7 and no forced rows the text is: SELECT
    // Mid(lg.GuidListaGrupo, 2, 36) AS guidListaGrupo, lg.Descripcion AS nombre, lg.Creado AS
    // fechaCreacion, lg.Modificado AS fechaActualizacion, 7 as version FROM ListaGrupo lg WHERE
    // lg.Creado > ?. With the forced ids 4 and 9 only the condition changes, to (lg.Creado > ? OR
    // lg.rowid IN (4,9)).
    return sql;
}

// Singles out two keys by table and name: texto of Anotaciones, index 14, and valor of Finca
// Parámetros Varios, index 47. For any other pair the answer is false, including an index that
// does not exist. The key is the JSON name used in the claves, not the column it is read from.
bool EsMemoConEntidades(int indice, const QString& clave)
{
    // The index is needed beside the key because several tables have a key called valor: Economía
    // uses it at index 31 and Finca Dato Básico at 43, and both give false. The comparison
    // respects case, so Texto would not match texto. If one of these two keys is renamed in its
    // table's entry, it has to be renamed here as well, or the answer silently turns false.
    return (indice == 14 && clave == QLatin1String("texto")) || (indice == 47 && clave == QLatin1String("valor"));
}

// Finds the JSON key under which a table's own GUID travels, by comparing the expressions rather
// than the names. The names would not do, because key and column can differ: Semen Inventario
// fills guidSemenInventario from GuidInventarioSemen. Nor would the first key do, because Embrión
// starts with nombre, and Pesaje starts with the animal's GUID and ends with its own. It works for
// tables of both vectors, as they write their GUID expression in the same form.
QString ClaveGuid(const Tabla& t)
{
    // This is the same source of the column name that ConsultaEnvio uses for its template
    // condition, so both look at the same GUID. The name it gives has to be the one in the table's
    // entry, apart from upper and lower case, or no key will match below.
    const QString columna = basSincronizador::ColumnaGuid(t.indice);
    // Rebuilds the expression exactly as the entries write it. The alias is what separates a row's
    // own GUID from that of another row of the same table: in Lista Potrero, p.GuidListaPotrero is
    // the paddock itself and p1.GuidListaPotrero its parent. The spacing counts too, since whole
    // strings are compared; an entry written as Mid(p.GuidPesaje,2,36), without the spaces, would
    // not be found.
    const QString propia = QStringLiteral("Mid(%1.%2, 2, 36)").arg(QString::fromLatin1(t.alias), columna);
    // Case is ignored because the entries spell the same column in more than one way, such as
    // guidAnimal and GuidAnimal, which SQL does not distinguish either. The whole expression has
    // to match, so a key that reads the same column through a joined alias is passed over. In
    // Animal, guidPadre reads p.guidAnimal and guidMadre reads m.guidAnimal, while only the key
    // that reads a.guidAnimal can match the alias a. The first match ends the search.
    for (const Clave& c : t.claves)
        if (QString::fromUtf8(c.expresion).compare(propia, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(c.clave);
    // An empty result means that no key of the table is filled from its own GUID column in the
    // expected form. Nothing is reported here, so the caller has to test for it before looking the
    // key up in an object.
    return {};
}

}  // namespace TablasSincronizacion
