#include "listings/reproduction/ListadosReproduccion.h"
#include "listings/reproduction/HistorialPesajes.h"
#include "listings/reproduction/Lactancias.h"
#include "listings/reproduction/PreventivaEjecutada.h"
#include "listings/reproduction/PreventivaPlan.h"

#include "core/AtraparErrores.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/SchemaObjects.h"
#include "listings/columns/MotorCalculo.h"
#include "listings/columns/TiposColumna.h"
#include "listings/pages/MarcoListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/basListados.h"

using namespace Qt::StringLiterals;

namespace basListados::reproduccion {

namespace {

const QString kModulo = u"basListados"_s;

// Widths: names 12, dates 10, figures 8, texts 14 (percent of the page).
ColumnaReproduccion nombre() { return {u"Nombre"_s, u"Nombre"_s, 12}; }
ColumnaReproduccion fecha(const QString& n, const QString& cabeza) { return {n, cabeza, 10}; }
ColumnaReproduccion cifra(const QString& n, const QString& cabeza) { return {n, cabeza, 8}; }
ColumnaReproduccion texto(const QString& n, const QString& cabeza) { return {n, cabeza, 14}; }

std::vector<ListadoReproduccion> tabla()
{
    const bool P = true, I = false;  // page head with the projection date, or the period
    return {
        {10, u"ListProximosCalores"_s, u"<H2>Próximos Calores</H2>"_s, {}, P,
         {nombre(), cifra(u"NumUltimoParto"_s, u"Número Parto"_s), fecha(u"fultcelo"_s, u"Último Celo/Servicio"_s),
          fecha(u"Fecha"_s, u"Próximo Celo"_s)}},
        {11, u"ListServicios"_s, u"<H2>Historial de servicios</H2>"_s, u"vw_ListServicios"_s, I,
         {nombre(), fecha(u"Fecha"_s, u"Fecha Servicio"_s), cifra(u"NumServ"_s, u"Número Servicio"_s),
          texto(u"Servicio"_s, u"Tipo Servicio"_s), texto(u"Macho"_s, u"Macho"_s), texto(u"Empleado"_s, u"Empleado"_s),
          texto(u"Observaciones"_s, u"Observaciones"_s)}},
        {12, u"ListPalpaciones"_s, u"<H2>Hembras para Control Reproductivo</H2>"_s, u"vw_ListPalpaciones"_s, P,
         {nombre(), cifra(u"Edad"_s, u"Edad"_s), cifra(u"NumUltimoParto"_s, u"Número Parto"_s),
          fecha(u"fUltParto"_s, u"Último Parto"_s), fecha(u"fUltServicio"_s, u"Último Servicio"_s),
          cifra(u"DiasPosibleGestacion"_s, u"Días desde Servicio"_s)}},
        {13, u"HembrasPreñadas"_s, u"<H2>Información de hembras preñadas</H2>"_s, u"vw_ListHembrasPreñadas"_s, P,
         {nombre(), cifra(u"Edad"_s, u"Edad"_s), cifra(u"NumUltimoParto"_s, u"Número Parto"_s),
          fecha(u"fUltParto"_s, u"Último Parto"_s), fecha(u"FechaConcepcion"_s, u"Fecha Concepción"_s),
          cifra(u"DGestacion"_s, u"Días Gestación"_s), fecha(u"PartoEsperado"_s, u"Parto Esperado"_s)}},
        {14, u"PartosOcurridos"_s, u"<H2>Partos ocurridos</H2>"_s, u"vw_ListPartosOcurridos"_s, I,
         {nombre(), fecha(u"Fecha"_s, u"Fecha Parto"_s), cifra(u"NumParto"_s, u"Número Parto"_s),
          texto(u"Tipo"_s, u"Tipo Parto"_s), cifra(u"Prolificidad"_s, u"Crías"_s), texto(u"Cria1"_s, u"Cría"_s),
          cifra(u"SexoCr"_s, u"Sexo Cría"_s), cifra(u"PesoCr"_s, u"Peso Cría"_s)}},
        {15, u"LactanciasVigentes"_s, u"<H2>Lactancias vigentes</H2>"_s, u"vw_ListLactVigentes"_s, P,
         {nombre(), cifra(u"NumUltimoParto"_s, u"Número Parto"_s), fecha(u"fUltParto"_s, u"Fecha Parto"_s),
          cifra(u"DiasLactancia"_s, u"Días Lactancia"_s), fecha(u"UltControl"_s, u"Último Control"_s),
          cifra(u"UltLitros"_s, u"Litros Último Control"_s), cifra(u"AcumuladoLeche"_s, u"Acumulado Lts"_s),
          cifra(u"PromAcum"_s, u"Promedio Lts/Día"_s)}},
        {16, u"LactanciasTerminadas"_s, u"<H2>Lactancias terminadas</H2>"_s, u"vw_ListLactTerminadas"_s, I,
         {nombre(), cifra(u"NumParto"_s, u"Número Parto"_s), fecha(u"fParto"_s, u"Fecha Parto"_s),
          fecha(u"Fecha"_s, u"Fecha Secado"_s), cifra(u"DiasLactancia"_s, u"Días Lactancia"_s),
          cifra(u"AcumuladoLeche"_s, u"Acumulado Lts"_s), cifra(u"PromAcum"_s, u"Promedio Lts/Día"_s),
          cifra(u"Acumulado305"_s, u"Leche 305 Días"_s)}},
        {17, u"VacasSecar"_s, u"<H2>Hembras a secar</H2>"_s, u"vw_ListVacasSecar"_s, P,
         {nombre(), cifra(u"NumUltimoParto"_s, u"Número Parto"_s), fecha(u"fUltParto"_s, u"Fecha Parto"_s),
          cifra(u"DiasLactancia"_s, u"Días Lactancia"_s), fecha(u"FechaConcepcion"_s, u"Fecha Concepción"_s),
          fecha(u"PartoEsperado"_s, u"Parto Esperado"_s), fecha(u"FechaSecar"_s, u"Fecha Secado"_s)}},
        {18, u"Destetes"_s, u"<H2>Animales a Destetar</H2>"_s, u"vw_ListDestetes"_s, P,
         {nombre(), texto(u"Sexo"_s, u"Sexo"_s), fecha(u"Nacimiento"_s, u"Nacimiento"_s), cifra(u"Edad"_s, u"Edad"_s),
          texto(u"Madre"_s, u"Madre"_s), cifra(u"Peso"_s, u"Último Peso"_s),
          fecha(u"FechaUltimoPesaje"_s, u"Fecha Último Pesaje"_s)}},
        {19, u"ListUltimoPesaje"_s, u"<H2>Ultimo pesaje y/o condición corporal</H2>"_s, u"vw_ListGanPeso"_s, P,
         {nombre(), texto(u"Sexo"_s, u"Sexo"_s), cifra(u"Edad"_s, u"Edad"_s), fecha(u"UltPesaje"_s, u"Fecha Pesaje"_s),
          cifra(u"Peso"_s, u"Peso Kg"_s), cifra(u"GDP"_s, u"Ganancia Diaria Gr"_s),
          fecha(u"UltCondicion"_s, u"Fecha Condición"_s), cifra(u"Condicion"_s, u"Condición Corporal"_s)}},
        {20, u"Pesajes"_s, u"<H2>Historial Pesajes y Condiciones Corporales</H2>"_s, u"vw_ListHistorialPesajes"_s, I,
         {nombre(), texto(u"Sexo"_s, u"Sexo"_s), fecha(u"Fecha"_s, u"Fecha"_s), cifra(u"Peso"_s, u"Peso Kg"_s),
          cifra(u"Condicion"_s, u"Condición Corporal"_s), cifra(u"GDP"_s, u"Ganancia Diaria Gr"_s)}},
        {21, u"PreventivaAplicar"_s, u"<H2>Medicina preventiva (por aplicar)</H2>"_s, u"vw_ListPreventivaPlan"_s, I,
         {nombre(), cifra(u"Edad"_s, u"Edad"_s), texto(u"Sexo"_s, u"Sexo"_s), texto(u"Categoria"_s, u"Categoría"_s),
          cifra(u"NProxParto"_s, u"Próximo Parto"_s), fecha(u"PartoEsperadoPalpacion"_s, u"Parto Esperado"_s),
          texto(u"DescripcionTratamiento"_s, u"Tratamiento"_s), fecha(u"FechaAplica"_s, u"Fecha Aplicación"_s),
          texto(u"Por"_s, u"Según"_s), cifra(u"Dias"_s, u"Días/Meses"_s)}},
        {22, u"PreventivaEjecutado"_s, u"<H2>Medicina preventiva (ejecutado)</H2>"_s,
         u"vw_ListPreventEjecutadoPeriodo"_s, I,
         {nombre(), fecha(u"fPrevent"_s, u"Fecha"_s), texto(u"Tratamiento"_s, u"Tratamiento"_s),
          cifra(u"Valor"_s, u"Valor"_s)}},
        {23, u"CasosClinicos"_s, u"<H2>Tratamientos clínicos</H2>"_s, u"vw_ListCurativaPeriodo"_s, I,
         {nombre(), fecha(u"fCurativa"_s, u"Fecha"_s), texto(u"Diagnostico"_s, u"Diagnóstico"_s),
          texto(u"Tratamiento"_s, u"Tratamiento"_s), cifra(u"Valor"_s, u"Valor"_s)}},
        {24, u"Mastitis"_s, u"<H2>Prueba de mastitis</H2>"_s, u"vw_ListPruebaMastitis"_s, I,
         {nombre(), fecha(u"Fecha"_s, u"Fecha"_s), cifra(u"Izquierdo"_s, u"Izquierdo"_s),
          cifra(u"Derecho"_s, u"Derecho"_s), cifra(u"MastitisTotal"_s, u"Total Mastitis"_s)}},
        {34, u"CalendarioEventos"_s, u"<H2>Calendario de eventos</H2>"_s, {}, P,
         {nombre(), texto(u"NombreEvento"_s, u"Evento"_s), fecha(u"Fecha"_s, u"Fecha"_s)}},
        {46, u"ListAbortos"_s, u"<H2>Abortos</H2>"_s, u"vw_AbortosAnimales"_s, I,
         {nombre(), fecha(u"Fecha"_s, u"Fecha"_s), texto(u"EdadFeto"_s, u"Edad Feto"_s), texto(u"Sexo"_s, u"Sexo Feto"_s),
          texto(u"Observaciones"_s, u"Observaciones"_s)}},
        {47, u"ListDestetes"_s, u"<H2>Destetes</H2>"_s, u"vw_Destetes"_s, I,
         {nombre(), texto(u"Sexo"_s, u"Sexo"_s), fecha(u"Fecha"_s, u"Fecha Destete"_s), cifra(u"Edad"_s, u"Edad"_s),
          texto(u"Tipo"_s, u"Tipo Destete"_s), cifra(u"Peso"_s, u"Peso Kg"_s)}},
        {62, u"ListUltimaEsquila"_s, u"<H2>Ultima Esquila</H2>"_s, u"vw_ListUltimaEsquila"_s, P,
         {nombre(), texto(u"Sexo"_s, u"Sexo"_s), cifra(u"Edad"_s, u"Edad"_s),
          fecha(u"FechaUltimaEsquila"_s, u"Fecha Esquila"_s), cifra(u"UltimaEsquila"_s, u"Lana Kg"_s)}},
        {63, u"ListUltimaMedicionUltrasonido"_s, u"<H2>Ultimo medición ultrasonido</H2>"_s,
         u"vw_ListMedicionUltrasonido"_s, P,
         {nombre(), texto(u"Sexo"_s, u"Sexo"_s), cifra(u"Edad"_s, u"Edad"_s), fecha(u"Fecha"_s, u"Fecha"_s),
          cifra(u"Peso"_s, u"Peso Kg"_s), cifra(u"UltimaAreaLomo"_s, u"Área Lomo"_s),
          cifra(u"UltimaProfundidad"_s, u"Profundidad"_s), texto(u"Cobertura"_s, u"Cobertura"_s),
          texto(u"Marmoleo"_s, u"Marmoleo"_s)}},
        {66, u"ListPalpado"_s, u"<H2>Controles Reproductivos Realizados</H2>"_s, u"vw_ListPalpado"_s, P,
         {nombre(), fecha(u"Fecha"_s, u"Fecha"_s), cifra(u"DiasGestacion"_s, u"Días Gestación"_s),
          texto(u"Hallazgo"_s, u"Hallazgo"_s), texto(u"Tratamiento"_s, u"Tratamiento"_s)}},
        {83, u"ListSalidaEngorde"_s, u"<H2>Engorde Salida de Animales</H2>"_s, u"vw_ListSalidaEngorde"_s, I,
         {nombre(), texto(u"Sexo"_s, u"Sexo"_s), fecha(u"FechaEntrada"_s, u"Fecha Entrada"_s),
          cifra(u"PesoEntrada"_s, u"Peso Entrada"_s), fecha(u"FechaSalida"_s, u"Fecha Salida"_s),
          cifra(u"Peso"_s, u"Peso Salida"_s), cifra(u"DiasPermanencia"_s, u"Días Permanencia"_s),
          cifra(u"GanEntSal"_s, u"Ganancia Diaria Gr"_s)}},
        {84, u"SeguimientoEngorde"_s, u"<H2>Engorde Seguimiento Animales</H2>"_s, u"vw_ListSeguimientoEngorde"_s, P,
         {nombre(), texto(u"Sexo"_s, u"Sexo"_s), cifra(u"Edad"_s, u"Edad"_s), fecha(u"FechaEntrada"_s, u"Fecha Entrada"_s),
          cifra(u"PesoEntrada"_s, u"Peso Entrada"_s), fecha(u"UltPesaje"_s, u"Último Pesaje"_s),
          cifra(u"Peso"_s, u"Último Peso"_s), cifra(u"DiasPermanencia"_s, u"Días Permanencia"_s),
          cifra(u"GanEntSal"_s, u"Ganancia Diaria Gr"_s)}},
        {95, u"ListHembrasVistasCelo"_s, u"<H2>Hembras vistas en celo</H2>"_s, u"vw_ListHembrasVistasCelo"_s, I,
         {nombre(), fecha(u"Fecha"_s, u"Fecha Celo"_s), cifra(u"NumUltimoParto"_s, u"Número Parto"_s),
          texto(u"Observaciones"_s, u"Observaciones"_s)}},
    };
}

// A date of the query as the pages show dates ("d/mm/yyyy").
QString dma(const QString& expresion)
{
    return u"ltrim(strftime('%d', %1), '0') || strftime('/%m/%Y', %1)"_s.arg(expresion);
}

// The next heat of the present females not pregnant (ISO dates).
QString consultaCalores()
{
    const QString ciclo = QString::number(kDiasCicloCelo);
    return uR"(SELECT u.IDAnimal AS Animal, u.Nombre AS Nombre, u.NumUltimoParto AS NumUltimoParto, u.L AS fultcelo,
       date(substr(u.L, 1, 10), '+' || (%1 * MAX(1, CAST((julianday(k.P) - julianday(substr(u.L, 1, 10)) + %1 - 1) / %1 AS INTEGER)))
            || ' days') AS Fecha
FROM (SELECT s.IDAnimal AS IDAnimal, s.Nombre AS Nombre, s.NumUltimoParto AS NumUltimoParto,
             (SELECT MAX(c.Fecha) FROM CaloresServicios c WHERE c.IDAnimal = s.IDAnimal AND c.Fecha < k.P1) AS L
      FROM sb_PresentesListado s, sb_FechasListado k WHERE s.Sexo <> 0) u, sb_FechasListado k
WHERE u.L IS NOT NULL AND julianday(k.P) - julianday(substr(u.L, 1, 10)) <= %2
  AND NOT EXISTS (SELECT 1 FROM sb_FechaConcepcion f WHERE f.IDAnimal = u.IDAnimal)
  AND NOT EXISTS (SELECT 1 FROM Partos p WHERE p.IDAnimal = u.IDAnimal AND p.IDParto > 0 AND p.Fecha > u.L
                    AND p.Fecha < k.P1))"_s.arg(ciclo, QString::number(kDiasCicloCelo * kCiclosPrevistos));
}

// A builder's steps as one transaction (a nested builder's is a savepoint
// of it); a failure goes to the central handler and rolls everything back.
// WorkTables only for steps that write no farm row outside a farm
// transaction of their own.
bool construir(const std::shared_ptr<db::Connection>& c, const QString& procedimiento,
               const std::function<bool()>& pasos, db::Durability durabilidad = db::Durability::Farm)
{
    bool hecho = false;
    const bool sinError = AtraparErrores(procedimiento, kModulo, [&] {
        db::Transaction t(c, durabilidad);
        hecho = pasos();
        if (hecho)
            t.commit();
    });
    return sinError && hecho;
}

}  // namespace

const std::vector<ListadoReproduccion>& ListadosReproduccion()
{
    static const std::vector<ListadoReproduccion> t = tabla();
    return t;
}

const ListadoReproduccion* ListadoDeCodigo(int codigo)
{
    for (const ListadoReproduccion& l : ListadosReproduccion())
        if (l.codigo == codigo)
            return &l;
    return nullptr;
}

QString OrdenColumna(const QString& nombre)
{
    switch (TipoColumna(nombre)) {
    case kByte: case kEntero: case kLargo: case kMoneda: case kSimple: case kDoble:
        return u"numero"_s;
    default:
        return u"Cadena"_s;
    }
}

QString ConsultaProximosCalores()
{
    return u"SELECT Animal, Nombre, IFNULL(NumUltimoParto, '-'), %1, %2 FROM Personalizado "
           "ORDER BY Fecha, Nombre COLLATE NOCASE_ES"_s.arg(dma(u"substr(fultcelo, 1, 10)"_s), dma(u"Fecha"_s));
}

bool TablaProximosCalores(const std::shared_ptr<db::Connection>& c)
{
    return construir(c, u"TablaProximosCalores"_s, [&] {
        TerminarLecturas(*c, u"Personalizado"_s);
        TerminarLecturas(*c, u"Totales"_s);
        db::dropWorkTable(*c, u"Personalizado"_s);
        db::dropWorkTable(*c, u"Totales"_s);
        c->execute(u"CREATE TABLE Personalizado (Animal TEXT (255), Nombre TEXT (255), NumUltimoParto TEXT (255), "
                   "fultcelo TEXT (255), Fecha TEXT (255))"_s);
        c->execute(u"INSERT INTO Personalizado (Animal, Nombre, NumUltimoParto, fultcelo, Fecha) "
                   "SELECT Animal, Nombre, NumUltimoParto, fultcelo, Fecha FROM (%1)"_s.arg(consultaCalores()));
        return true;
    });
}

std::optional<DescriptorListado> DescriptorReproduccion(int codigo)
{
    const ListadoReproduccion* l = ListadoDeCodigo(codigo);
    if (!l)
        return std::nullopt;
    DescriptorListado d;
    d.procedimiento = l->escritor;
    d.titulo = l->titulo;
    d.proyeccion = l->proyeccion;
    for (const ColumnaReproduccion& col : l->columnas) {
        ColumnaListado c;
        c.cabeza = col.cabeza;
        c.ancho = col.ancho;
        c.orden = OrdenColumna(col.nombre);
        c.tipoTotal = c.orden == u"numero" ? u"Numero"_s : u"Cadena"_s;
        d.columnas.push_back(c);
    }
    // Neither the next heats nor the calendar have totals.
    if (codigo == 10)
        d.consulta = ConsultaProximosCalores();
    if (codigo == 10 || codigo == 34)
        d.totales = false;
    return d;
}

bool EscribirListadoReproduccion(int codigo)
{
    const auto d = DescriptorReproduccion(codigo);
    if (!d)
        return false;
    auto c = basFunciones::ConexionFinca();
    return EscribirListado(*c, *d);
}

bool TablaPesajes(const std::shared_ptr<db::Connection>& c)
{
    // The history writes temporary tables and the listing's copy alone. A
    // long history's page is begun while its rows commit.
    const auto empezar = [](db::Connection& conexion, const CopiaEnMemoria& copia) {
        const auto d = DescriptorReproduccion(20);
        return d ? EmpezarListado(conexion, *d, copia) : nullptr;
    };
    return construir(c, u"TablaPesajes"_s, [&] { return CopiarHistorialPesajes(c, empezar); },
                     db::Durability::WorkTables);
}

bool TablaPreventiva(const std::shared_ptr<db::Connection>& c)
{
    return construir(c, u"TablaPreventiva"_s, [&] {
        PrepararPreventivaPlan(c);
        if (!GeneraTablaConCeldas(c, QString::fromLatin1(kVistaCopiaPreventiva),
                                  QString::fromLatin1(kCalculadasPreventiva)))
            return false;
        CeldasPlanPorParto(*c);
        // Plan rows the engine found no day for in the period.
        c->execute(u"DELETE FROM Personalizado WHERE FechaAplica = '-' OR FechaAplica IS NULL"_s);
        c->execute(u"CREATE INDEX IF NOT EXISTS Personalizado_FechaAplica ON Personalizado (FechaAplica)"_s);
        return true;
    });
}

bool TablaLactancias(const std::shared_ptr<db::Connection>& c, int codigo)
{
    // The views are of this connection alone; the copy is its own transaction.
    if (!AtraparErrores(u"TablaLactancias"_s, kModulo, [&] { PrepararLactancias(*c); }))
        return false;
    return GeneraTabla(c, QString::fromLatin1(codigo == 15 ? kVistaLactanciasVigentes : kVistaLactanciasTerminadas));
}

bool TablaCalendario(const std::shared_ptr<db::Connection>& c)
{
    return construir(c, u"TablaCalendario"_s, [&] {
        // The calendar looks ahead from the projection date.
        const basFunciones::FechasListados f = basFunciones::ObtenerFechasListados();
        if (f.Inicial < f.Proyeccion && !basFunciones::GuardarFechasListados(f.Proyeccion, f.Proyeccion, f.Final))
            return false;
        if (!TablaPreventiva(c))
            return false;
        const QString ciclo = QString::number(kDiasCicloCelo);
        TerminarLecturas(*c, u"Personalizado"_s);
        db::dropWorkTable(*c, u"Personalizado2"_s);
        c->execute(u"CREATE TABLE Personalizado2 (Animal TEXT (255), Nombre TEXT (255), NombreEvento TEXT (255), "
                   "Fecha TEXT (255))"_s);
        c->execute(uR"(INSERT INTO Personalizado2 (Animal, Nombre, NombreEvento, Fecha)
SELECT Animal, Nombre, Evento, Fecha FROM (
  SELECT h.Animal AS Animal, h.Nombre AS Nombre, 'Celo esperado' AS Evento, h.Fecha AS Fecha, 1 AS Orden
  FROM (%1) h, sb_FechasListado k WHERE h.Fecha BETWEEN k.P AND k.F
  UNION ALL
  SELECT h.Animal, h.Nombre, 'Celo esperado', date(h.Fecha, '+%2 days'), 1
  FROM (%1) h, sb_FechasListado k WHERE date(h.Fecha, '+%2 days') BETWEEN k.P AND k.F
  UNION ALL
  SELECT s.IDAnimal, s.Nombre, 'Parto esperado', date(f.FechaConcepcion, '+' || k.G || ' days'), 2
  FROM sb_PresentesListado s JOIN sb_FechaConcepcion f ON f.IDAnimal = s.IDAnimal, sb_FechasListado k
  WHERE s.Sexo <> 0 AND date(f.FechaConcepcion, '+' || k.G || ' days') BETWEEN k.P AND k.F
  UNION ALL
  SELECT l.IDAnimal, l.Nombre, 'Secado', date(f.FechaConcepcion, '+' || (k.G - 60) || ' days'), 3
  FROM sb_LactanciasVigentes l JOIN sb_FechaConcepcion f ON f.IDAnimal = l.IDAnimal, sb_FechasListado k
  WHERE f.FechaConcepcion > substr(l.fUltParto, 1, 10)
    AND date(f.FechaConcepcion, '+' || (k.G - 60) || ' days') BETWEEN k.P AND k.F
  UNION ALL
  SELECT p.Animal, p.Nombre, p.DescripcionTratamiento, replace(p.FechaAplica, '/', '-'), 4
  FROM Personalizado p, sb_FechasListado k
  WHERE length(p.FechaAplica) > 1 AND replace(p.FechaAplica, '/', '-') BETWEEN k.P AND k.F)
ORDER BY Fecha, Orden, Nombre)"_s.arg(consultaCalores(), ciclo));
        db::dropWorkTable(*c, u"Personalizado"_s);
        db::dropWorkTable(*c, u"Totales"_s);
        c->execute(u"ALTER TABLE Personalizado2 RENAME TO Personalizado"_s);
        // The second run shows the dates as the pages do.
        Calcular(*c);
        return true;
    });
}

void RegistrarEscritoresReproduccion()
{
    // Their page is the frame's: it gathers the totals in the read that writes it.
    for (const ListadoReproduccion& l : ListadosReproduccion())
        RegistrarEscritorConTotales(l.codigo, [](int codigo) { return EscribirListadoReproduccion(codigo); });
    RegistrarConstructorTabla(10, [](const auto& c) { return TablaProximosCalores(c); });
    RegistrarConstructorTabla(15, [](const auto& c) { return TablaLactancias(c, 15); });
    RegistrarConstructorTabla(16, [](const auto& c) { return TablaLactancias(c, 16); });
    RegistrarConstructorTabla(20, [](const auto& c) { return TablaPesajes(c); });
    RegistrarConstructorTabla(21, [](const auto& c) { return TablaPreventiva(c); });
    RegistrarConstructorTabla(34, [](const auto& c) { return TablaCalendario(c); });
    RegistrarConstructorTabla(22, TablaPreventivaEjecutada);
    RegistrarConstructorTabla(23, [](const auto& c) { return GeneraTabla(c, u"vw_ListCurativaPeriodo"_s); });
}

}  // namespace basListados::reproduccion
