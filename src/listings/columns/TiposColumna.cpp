/*
 * Tells what kind of data a listing column holds, and converts between type numbers, SQL type
 * words and declared types. A name is looked up in two hashes keyed by its lower-cased form: first
 * the overrides a living TiposPropios has put in, then the fixed table built from kNombres; a name
 * in neither is text. The overrides are one process-wide hash without a lock, so they must be
 * filled before other threads look names up and emptied only after they finish. The functions that
 * work on type numbers and declarations keep no state.
 */
#include "listings/columns/TiposColumna.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace basListados::inline columnas {

namespace {

// Names match whole: "Lactante" is 1 but "Lactante (Si/No)" is 10, and "pe.Fecha" needs its own
// row beside "Fecha" because no prefix is stripped.
struct Nombre {
    // Case is folded when the hash is built, so capitals here are free; accents, blanks and
    // punctuation must agree exactly with the column's name.
    QString nombre;
    // A TipoDao number. A row of type 10 answers the same as no row at all, since text is the
    // default.
    int tipo;
};

// The column names listing views use, by type. Every name not here is text.
const Nombre kNombres[] = {
    // 1 (7)
    {u"Sexo"_s, 1},
    {u"Es pajilla (Si/No)"_s, 1},
    {u"Vivo (Si/No)"_s, 1},
    {u"Es transferencia embrionaria (Si/No)"_s, 1},
    {u"Es de transferencia (Si/No)"_s, 1},
    {u"Lactante"_s, 1},
    {u"EsServicio"_s, 1},
    // 3 (22)
    {u"GanPesoAcum"_s, 3},
    {u"UltimoPeso"_s, 3},
    {u"EdadDestete"_s, 3},
    {u"NumProxParto"_s, 3},
    {u"Bateria"_s, 3},
    {u"NumUltimoServicio"_s, 3},
    {u"PromInterp"_s, 3},
    {u"Interp"_s, 3},
    {u"SexoAnim"_s, 3},
    {u"Ade_Izq"_s, 3},
    {u"Ade_Der"_s, 3},
    {u"Det_Izq"_s, 3},
    {u"Det_Der"_s, 3},
    {u"KgSal"_s, 3},
    {u"año"_s, 3},
    {u"mes"_s, 3},
    {u"Maxima"_s, 3},
    {u"UltimaEsquila"_s, 3},
    {u"TipoParto"_s, 3},
    {u"Prolificidad"_s, 3},
    {u"UltimaAreaLomo"_s, 3},
    {u"UltimaProfundidad"_s, 3},
    // 4 (39)
    {u"Cria"_s, 4},
    {u"NumUltimoParto"_s, 4},
    {u"Toro"_s, 4},
    {u"ProxParto"_s, 4},
    {u"IDToro"_s, 4},
    {u"CantidadExistencia"_s, 4},
    {u"NumPartos"_s, 4},
    {u"NumServ"_s, 4},
    {u"NumParto"_s, 4},
    {u"Animal (Número)"_s, 4},
    {u"Parto número"_s, 4},
    {u"Servicios, Número"_s, 4},
    {u"Parto siguiente (Número)"_s, 4},
    {u"Cria del parto actual"_s, 4},
    {u"Servicio, Número último"_s, 4},
    {u"Servicio, Toro último"_s, 4},
    {u"Altura al sacro"_s, 4},
    {u"Perímetro escrotal"_s, 4},
    {u"Madre receptora"_s, 4},
    {u"IDAnimal"_s, 4},
    {u"EdadMeses"_s, 4},
    {u"MastitisTotal"_s, 4},
    {u"IDObservacion"_s, 4},
    {u"IDParto"_s, 4},
    {u"MáxDeIDParto"_s, 4},
    {u"IDEmpleado"_s, 4},
    {u"Numero"_s, 4},
    {u"NumeroParto"_s, 4},
    {u"IDMotivoSalida"_s, 4},
    {u"MínDeIDParto"_s, 4},
    {u"DiasGestacion"_s, 4},
    {u"NumeroPartos"_s, 4},
    {u"NumeroPartosVacas"_s, 4},
    {u"NumPartoEsperadoServicios"_s, 4},
    {u"NumeroAbortosNovillas"_s, 4},
    {u"NumeroAbortosVacas"_s, 4},
    {u"CuentaDeFecha"_s, 4},
    {u"CuentaDeIDAnimal"_s, 4},
    {u"EdadParto"_s, 4},
    // 5 (17)
    {u"Valor"_s, 5},
    {u"Izquierdo"_s, 5},
    {u"Derecho"_s, 5},
    {u"Cantidad"_s, 5},
    {u"ValorUnitario"_s, 5},
    {u"Total"_s, 5},
    {u"ValorAnterior"_s, 5},
    {u"Depreciacion"_s, 5},
    {u"ValorSalida"_s, 5},
    {u"ValorFinal"_s, 5},
    {u"ValorInicial"_s, 5},
    {u"Capitalizacion"_s, 5},
    {u"ValorTotal"_s, 5},
    {u"ValorEntrada"_s, 5},
    {u"Margen"_s, 5},
    {u"ValorDisponible"_s, 5},
    {u"ValorPromedio"_s, 5},
    // 7 (73)
    {u"Edad"_s, 7},
    {u"Latitud"_s, 7},
    {u"Longitud"_s, 7},
    {u"Kg"_s, 7},
    {u"Proteina"_s, 7},
    {u"Energia"_s, 7},
    {u"EnergiaMcal"_s, 7},
    {u"FDN"_s, 7},
    {u"FDA"_s, 7},
    {u"Aforo"_s, 7},
    {u"Carbono"_s, 7},
    {u"GDP"_s, 7},
    {u"GPesoAcum"_s, 7},
    {u"Condicion"_s, 7},
    {u"DiasAbiertos"_s, 7},
    {u"Cond"_s, 7},
    {u"DiasLactancia"_s, 7},
    {u"AcumuladoLeche"_s, 7},
    {u"PromAcum"_s, 7},
    {u"Acumulado305"_s, 7},
    {u"Litros"_s, 7},
    {u"LitrosUltimoCl"_s, 7},
    {u"DiasPosibleGestacion"_s, 7},
    {u"PesoCr"_s, 7},
    {u"Pesaje, Kg último"_s, 7},
    {u"Dias abiertos"_s, 7},
    {u"Lactancia, Dias"_s, 7},
    {u"Condicion corporal, Valor última"_s, 7},
    {u"Control lechero, Litros último"_s, 7},
    {u"Ganancia acumulada de peso (Kg)"_s, 7},
    {u"ValorIngreso"_s, 7},
    {u"Peso"_s, 7},
    {u"Area"_s, 7},
    {u"Cant"_s, 7},
    {u"CantidadDisponible"_s, 7},
    {u"CantidadFinal"_s, 7},
    {u"SaldoAnterior"_s, 7},
    {u"CantidadEntrada"_s, 7},
    {u"CantidadSalida"_s, 7},
    {u"UltLitros"_s, 7},
    {u"KgAlimento"_s, 7},
    {u"diaspostparto"_s, 7},
    {u"PromedioDePeso"_s, 7},
    {u"AcumuladoLecheT"_s, 7},
    {u"PromAcumT"_s, 7},
    {u"Acumulado305T"_s, 7},
    {u"LitrosControl"_s, 7},
    {u"PesoEntrada"_s, 7},
    {u"DiasPermanencia"_s, 7},
    {u"DGestacion"_s, 7},
    {u"GanEntSal"_s, 7},
    {u"GanAcumCiclo"_s, 7},
    {u"DiasAbiertosServicio"_s, 7},
    {u"PromedioEdad"_s, 7},
    {u"PesoAjustado"_s, 7},
    {u"ValorRelativo"_s, 7},
    {u"PartoVacaAño"_s, 7},
    {u"PromedioLactancia"_s, 7},
    {u"PesoAjustadoCrias"_s, 7},
    {u"MargenLeche"_s, 7},
    {u"MargenCarne"_s, 7},
    {u"MargenVaca"_s, 7},
    {u"ValorRelativoVaca"_s, 7},
    {u"Potasio"_s, 7},
    {u"Fosforo"_s, 7},
    {u"Magnesio"_s, 7},
    {u"Calcio"_s, 7},
    {u"Cobre"_s, 7},
    {u"Hierro"_s, 7},
    {u"Zinc"_s, 7},
    {u"Manganeso"_s, 7},
    {u"Boro"_s, 7},
    {u"Azufre"_s, 7},
    // 8 (55)
    {u"Fecha"_s, 8},
    {u"FechaHora"_s, 8},
    {u"fDestete"_s, 8},
    {u"Ingreso"_s, 8},
    {u"UltPesaje"_s, 8},
    {u"UltCondicion"_s, 8},
    {u"UltParto"_s, 8},
    {u"fUltParto"_s, 8},
    {u"fUltServicio"_s, 8},
    {u"FechaUltimaCondicion"_s, 8},
    {u"PartoEsperado"_s, 8},
    {u"FechaEntrada"_s, 8},
    {u"UltCont"_s, 8},
    {u"UltServ"_s, 8},
    {u"fultcelo"_s, 8},
    {u"FechaUltPalpacion"_s, 8},
    {u"fParto"_s, 8},
    {u"FServicio"_s, 8},
    {u"Nacimiento"_s, 8},
    {u"Fecha de Nacimiento"_s, 8},
    {u"Fecha ingreso al sistema"_s, 8},
    {u"Fecha de destete"_s, 8},
    {u"Pesaje, Fecha último"_s, 8},
    {u"Parto, Fecha último"_s, 8},
    {u"Condicion corporal, Fecha última"_s, 8},
    {u"Entrada animal, Fecha última"_s, 8},
    {u"Parto próximo, Fecha"_s, 8},
    {u"Concepción, Fecha"_s, 8},
    {u"Fecha de apta"_s, 8},
    {u"Contol lechero, Fecha último"_s, 8},
    {u"Servicio, Fecha último"_s, 8},
    {u"Ultima salida del animal (Fecha)"_s, 8},
    {u"Fecha de entrada a la finca"_s, 8},
    {u"pe.Fecha"_s, 8},
    {u"CC.Fecha"_s, 8},
    {u"PartoEsperadoPalpacion"_s, 8},
    {u"FechaAplica"_s, 8},
    {u"FechaAplic"_s, 8},
    {u"FechaSalida"_s, 8},
    {u"FechaUltimoPesaje"_s, 8},
    {u"FechaSecar"_s, 8},
    {u"UltControl"_s, 8},
    {u"EntradaAnimales.Fecha"_s, 8},
    {u"SalidaAnimales.Fecha"_s, 8},
    {u"FechaPalpacion"_s, 8},
    {u"FechaConcepcion"_s, 8},
    {u"MáxDeFecha"_s, 8},
    {u"FechaServicio"_s, 8},
    {u"FechaParto"_s, 8},
    {u"fUltCLechero"_s, 8},
    {u"UltimoPesaje"_s, 8},
    {u"fUltPalpacion"_s, 8},
    {u"PartoEsperadoServicios"_s, 8},
    {u"FechaAjuste"_s, 8},
    {u"FechaUltimaEsquila"_s, 8},
    // 10 (42)
    {u"Animal"_s, 10},
    {u"Descripcion"_s, 10},
    {u"Tratamiento"_s, 10},
    {u"Madre"_s, 10},
    {u"Padre"_s, 10},
    {u"Soporte"_s, 10},
    {u"Saldo"_s, 10},
    {u"Raza"_s, 10},
    {u"Categoria"_s, 10},
    {u"MotEnt"_s, 10},
    {u"Origen"_s, 10},
    {u"IDMadre"_s, 10},
    {u"IDPadre"_s, 10},
    {u"Empleado"_s, 10},
    {u"Nombre"_s, 10},
    {u"Color"_s, 10},
    {u"Potrero"_s, 10},
    {u"Evento"_s, 10},
    {u"Inform"_s, 10},
    {u"Ganancia"_s, 10},
    {u"UltPalpacion"_s, 10},
    {u"Hallazgo"_s, 10},
    {u"SexoCr"_s, 10},
    {u"UltInterp"_s, 10},
    {u"Animal (Nombre)"_s, 10},
    {u"Número asociación"_s, 10},
    {u"Número del padre"_s, 10},
    {u"Número asociación padre"_s, 10},
    {u"Número de la madre"_s, 10},
    {u"Número asociación madre"_s, 10},
    {u"Puntaje del animal"_s, 10},
    {u"Lactante (Si/No)"_s, 10},
    {u"Entrada animal, Valor última"_s, 10},
    {u"Entrada animal, Motivo"_s, 10},
    {u"Ganancia diaria de peso (gr)"_s, 10},
    {u"Destino"_s, 10},
    {u"DescripcionTratamiento"_s, 10},
    {u"Por"_s, 10},
    {u"XCalorXApta"_s, 10},
    {u"NombreMotivo"_s, 10},
    {u"Alimento"_s, 10},
    {u"Observaciones"_s, 10},
};

// The language runs the initializer once, even when several threads make the first call together,
// and the hash is const from then on, so reading it needs no lock.
const QHash<QString, int>& tabla()
{
    static const QHash<QString, int> t = [] {
        QHash<QString, int> h;
        // insert replaces, so of two names that differ only in case the later row would win.
        for (const Nombre& n : kNombres)
            h.insert(n.nombre.toLower(), n.tipo);
        return h;
    }();
    return t;
}

}  // namespace

namespace {
// Shared by every TiposPropios and every thread. Being a local static, the hash exists by its
// first use, whatever the order of static construction.
QHash<QString, int>& propios()
{
    static QHash<QString, int> t;
    return t;
}
}  // namespace

// With an override of "Edad" to 10 in place, "EDAD" folds to "edad" and gives 10; once the
// override is gone the table gives 7 again.
int TipoColumna(const QString& nombre)
{
    // QString::toLower folds accented capitals too ("Á" → "á", "Ñ" → "ñ")
    // and leaves every other character as it stands.
    const QString clave = nombre.toLower();
    // Looked up before the table, so an override hides the table's row for that name. constFind
    // and cend leave the hash unchanged, which lets several threads look names up at once as long
    // as none inserts or clears.
    if (!propios().isEmpty())
        if (const auto it = propios().constFind(clave); it != propios().cend())
            return *it;
    // An unknown or empty name is not an error: it comes back as text.
    return tabla().value(clave, kTexto);
}

// Adds to whatever the shared hash already holds; a name given twice keeps its last type.
TiposPropios::TiposPropios(const std::vector<std::pair<QString, int>>& tipos)
{
    // Folded the same way as in TipoColumna; a key stored with its capitals would never be found.
    for (const auto& [nombre, tipo] : tipos)
        propios().insert(nombre.toLower(), tipo);
}

// Empties the whole hash, not just the names this object added, so the lives of two objects must
// not overlap: the first to go would take the other's names with it.
TiposPropios::~TiposPropios()
{
    propios().clear();
}

// Not the same set as the types TipoColumnaSQL declares DOUBLE: 9 and 11 are DOUBLE there but not
// numeric here, and 15 is LONG there but not numeric here.
bool EsTipoNumerico(int tipoDao)
{
    switch (tipoDao) {
    case 2: case 3: case 4: case 5: case 6: case 7: case 16: case 19: case 20: case 21:
        return true;
    default:
        return false;
    }
}

// Each result starts with its own blank, so the caller can append it directly to the bracketed
// name.
QString TipoColumnaSQL(int tipoDao)
{
    switch (tipoDao) {
    // Yes/no columns are declared as text too, not as a number.
    case 1: case 10: case 12: case 17: case 18:
        return u" TEXT (50)"_s;
    // Whole numbers and currency share DOUBLE with the fractional kinds, so the declared type no
    // longer tells them apart.
    case 2: case 3: case 4: case 5: case 6: case 7: case 9: case 11:
    case 16: case 19: case 20: case 21:
        return u" DOUBLE"_s;
    // Dates are kept as text, with more room than the plain text kinds.
    case 8: case 22: case 23:
        return u" TEXT (120)"_s;
    case 15:
        return u" LONG"_s;
    // Also reached by 0, TipoDaoDeclarado's answer for a declaration it does not know.
    default:
        return u" "_s;
    }
}

// Only the start of the declaration is compared, so lengths and longer spellings pass:
// "varchar(50)" gives 10 and "DATETIME" gives 8. No prefix tested here begins another, so the
// order of the tests does not affect the result.
int TipoDaoDeclarado(const QString& declaracion)
{
    // Both steps are needed because startsWith compares exactly, case and leading blanks included.
    const QString d = declaracion.trimmed().toUpper();
    if (d.isEmpty())
        return 0;
    // Every integer declaration becomes a long (4), never 2 or 3. A word with INT further in, such
    // as "BIGINT", does not match and ends as 0.
    if (d.startsWith(u"INT"))
        return kLargo;
    if (d.startsWith(u"REAL") || d.startsWith(u"DOUBLE") || d.startsWith(u"FLOAT") || d.startsWith(u"NUMERIC"))
        return kDoble;
    if (d.startsWith(u"CURRENCY"))
        return kMoneda;
    if (d.startsWith(u"DATE"))
        return kFecha;
    if (d.startsWith(u"BOOL"))
        return kSiNo;
    // VARCHAR needs its own test, as it does not start with CHAR.
    if (d.startsWith(u"TEXT") || d.startsWith(u"CHAR") || d.startsWith(u"VARCHAR"))
        return kTexto;
    // Distinct from kTexto: the caller can tell an unrecognised declaration from a declared text
    // column.
    return 0;
}

}  // namespace basListados::columnas
