/*
 * Saves the simulator pages' analyses and reopens them, with shared tables tying page fields to
 * columns. The analysis type gives the family, and the family picks the header fields, the
 * feed-row fields, the hidden drone values and the record class. Guardar goes from page to
 * database: it starts or loads a record, lays the page's fields over it and writes everything in
 * one transaction. Abrir walks the same tables the other way and returns page texts. A page whose
 * hdnIdAnalisis names a stored analysis updates that one.
 */
#include "simulators/AnalisisSimulador.h"

#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "drones/CCarbono.h"
#include "drones/CHistoricoDron.h"
#include "drones/RegistroAnalisis.h"
#include "records/RegistroComun.h"
#include "simulators/LecturaSimulador.h"

#include <cmath>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace AnalisisSimulador {

namespace {

// Feed rows on a page. Page ids count them from 0 to 5 but the Fila column from 1 to 6, so the
// code shifts by one whenever it crosses over.
constexpr int kFilas = 6;

// How a page text becomes the column's value: a decimal number, or a whole
// number of days rounded half to even.
enum class Conversion { Real, Entero };

// Serves both directions: Leer goes from id to columna, Abrir from columna to id. The conversion
// counts only on the way in, and an entry that leaves it out is read as a real number.
struct Campo {
    QString id;  // a feed row's stem ends in "[": the row and "]" follow
    QString columna;
    QString nombre;  // what the refusal calls it
    Conversion conversion = Conversion::Real;
};

struct Clase {
    QString boton;
    QString tipo;
    Familia familia;
};

// TipoDeBoton searches this list by button and FamiliaDe by type, both from the top, so a second
// entry with the same key would never be reached.
const std::vector<Clase>& Clases()
{
    static const std::vector<Clase> v = {
        {u"btnGuardarBromatologicoLechePastoreo"_s, u"BromatologicoLechePastoreo"_s, Familia::Nutricional},
        {u"btnGuardarBromatologicoCarnePastoreo"_s, u"BromatologicoCarnePastoreo"_s, Familia::Nutricional},
        // The stall-fed pages' buttons save nothing (a click recomputes);
        // an analysis of these types still reopens in its family.
        {QString(), u"BromatologicoLecheEstabulado"_s, Familia::Nutricional},
        {QString(), u"BromatologicoCarneEstabulado"_s, Familia::Nutricional},
        {u"btnGuardarMineralVacaLecha"_s, u"MineralVacaLecha"_s, Familia::Mineral},
        {u"btnGuardarMineralCarne"_s, u"MineralGanadoCarne"_s, Familia::Mineral},
        {u"btnGuardarCO2Praderas"_s, u"CO2Praderas"_s, Familia::CO2},
        {u"btnGuardarCO2Arboles"_s, u"CO2Arboles"_s, Familia::CO2},
        {u"btnGuardarCO2Leche"_s, u"CO2Leche"_s, Familia::CO2},
        {u"btnGuardarCO2Carne"_s, u"CO2Carne"_s, Familia::CO2},
        {u"btnGuardarCO2Doble"_s, u"CO2DobleProposito"_s, Familia::CO2},
        {u"btnGuardarAforoLeche"_s, u"AforoCargaLeche"_s, Familia::Aforo},
        {u"btnGuardarAforoCarne"_s, u"AforoCargaCarne"_s, Familia::Aforo},
    };
    return v;
}

// One table covers all the pages of a family, so two ids may share a column where pages name the
// same figure differently. Leer skips the id a page lacks; if a page had both filled in, the later
// entry would win.
const std::vector<Campo>& Cabecera(Familia f)
{
    static const std::vector<Campo> nutricional = {
        {u"txtPesoAnimal"_s, u"PesoAnimal"_s, u"peso del animal"_s},
        {u"txtPorGrasa"_s, u"PorcentajeGrasa"_s, u"porcentaje de grasa"_s},
        {u"txtPorProteina"_s, u"PorcentajeProteina"_s, u"porcentaje de proteína"_s},
        {u"txtLts"_s, u"PotencialLitros"_s, u"litros"_s},
        {u"txtKgsGDP"_s, u"KilosGananciaDiaria"_s, u"ganancia diaria"_s},
    };
    static const std::vector<Campo> mineral = {
        // The milk page's weight, then the meat page's.
        {u"txtPesoVaca"_s, u"PesoAnimal"_s, u"peso vivo"_s},
        {u"txtPesoAnimal"_s, u"PesoAnimal"_s, u"peso vivo"_s},
        {u"txtLitros"_s, u"Litros"_s, u"litros"_s},
        {u"txtGDP"_s, u"GDP"_s, u"ganancia diaria"_s},
        {u"txtCoefAbsorcionCa"_s, u"PotencialAbsorcionCa"_s, u"coeficiente de absorción de calcio"_s},
        {u"txtCoefAbsorcionP"_s, u"PotencialAbsorcionP"_s, u"coeficiente de absorción de fósforo"_s},
        {u"txtCoefAbsorcionMg"_s, u"PotencialAbsorcionMg"_s, u"coeficiente de absorción de magnesio"_s},
        {u"txtCoefAbsorcionK"_s, u"PotencialAbsorcionK"_s, u"coeficiente de absorción de potasio"_s},
        {u"txtCoefAbsorcionCu"_s, u"PotencialAbsorcionCu"_s, u"coeficiente de absorción de cobre"_s},
        {u"txtCoefAbsorcionFe"_s, u"PotencialAbsorcionFe"_s, u"coeficiente de absorción de hierro"_s},
        {u"txtCoefAbsorcionZn"_s, u"PotencialAbsorcionZn"_s, u"coeficiente de absorción de zinc"_s},
        {u"txtCoefAbsorcionMn"_s, u"PotencialAbsorcionMn"_s, u"coeficiente de absorción de manganeso"_s},
        {u"txtCoefAbsorcionBo"_s, u"PotencialAbsorcionBo"_s, u"coeficiente de absorción de boro"_s},
        {u"txtCoefAbsorcionS"_s, u"PotencialAbsorcionS"_s, u"coeficiente de absorción de azufre"_s},
    };
    // The capture pages carry txtKgCO2 and txtArea, the herd sheets
    // txtKgCO2M2 and txtM2: each page takes its own.
    static const std::vector<Campo> co2 = {
        {u"txtKgCO2"_s, u"KilosCO2Mt2"_s, u"kg de CO2 por metro cuadrado"_s},
        {u"txtKgCO2M2"_s, u"KilosCO2Mt2"_s, u"kg de CO2 por metro cuadrado"_s},
        {u"txtDiasPastoreo"_s, u"DiasPastoreo"_s, u"días de pastoreo"_s, Conversion::Entero},
        {u"txtDiasRecuperacion"_s, u"DiasRecuperacion"_s, u"días de recuperación"_s, Conversion::Entero},
        {u"txtArea"_s, u"Metro2"_s, u"área"_s},
        {u"txtAno"_s, u"Anio"_s, u"días del año"_s, Conversion::Entero},
        {u"txtM2"_s, u"Metro2"_s, u"metros cuadrados"_s},
        {u"txtAreaHectareas"_s, u"AreaHectareas"_s, u"área en hectáreas"_s},
        {u"txtKgsCO2AnoArboles"_s, u"KilosCO2AnioArboles"_s, u"kg de CO2 de los árboles"_s},
        {u"txtPorcentajeSuplemento"_s, u"PorcentajeSuplementacion"_s, u"porcentaje de suplemento"_s},
        {u"txtPorcentajePC"_s, u"PorcentajeProteinaCruda"_s, u"porcentaje de proteína cruda"_s},
        {u"txtPesoVacaKg"_s, u"PesoAnimal"_s, u"peso del animal"_s},
        {u"txtGDPCria"_s, u"GananciaDiariaCriaKg"_s, u"ganancia diaria de la cría"_s},
        {u"txtPesoPromedioCria"_s, u"PesoPromedioCria"_s, u"peso promedio de la cría"_s},
        {u"txtProduccionLecheLt"_s, u"ProduccionLeche"_s, u"producción de leche"_s},
        {u"txtPorcentajeVacasProduccion"_s, u"PorcentajeVacasProduccion"_s, u"porcentaje de hembras en producción"_s},
        {u"txtCriaHembrasAno"_s, u"CriasHembraAnio"_s, u"crías por hembra y año"_s},
        {u"txtKgCO2KgCarne"_s, u"KilosCO2KiloCarne"_s, u"kg de CO2 por kg de carne"_s},
        {u"txtKgCO2LtLeche"_s, u"KilosCO2LitroLeche"_s, u"kg de CO2 por litro de leche"_s},
    };
    // Day counts are taken here as real numbers: 2.5 is put as 2.5, where the CO2 table would
    // round it to 2.
    static const std::vector<Campo> aforo = {
        {u"txtAforoMetro"_s, u"Aforo"_s, u"aforo por metro cuadrado"_s},
        {u"txtDiasPastoreo"_s, u"DiasPastoreo"_s, u"días de pastoreo"_s},
        {u"txtDiasRecuperacion"_s, u"DiasRecuperacion"_s, u"días de recuperación"_s},
        {u"txtArea"_s, u"AreaFinca"_s, u"área de la finca"_s},
        {u"txtPesoAnimal"_s, u"PesoAnimal"_s, u"peso del animal"_s},
        {u"txtProduccionAnimal"_s, u"ProduccionAnimal"_s, u"producción animal"_s},
        {u"txtMateriaSeca"_s, u"PorcentajeMateriaSeca"_s, u"materia seca"_s},
        {u"txtSuplementacion"_s, u"PorcentajeSuplemento"_s, u"suplementación"_s},
        {u"txtPerdidaPastoreo"_s, u"PorcentajePerdidaPastoreo"_s, u"pérdida por pastoreo"_s},
        {u"txtPerdidaMalezas"_s, u"PorcentajePerdidaMalezas"_s, u"pérdida por malezas"_s},
        {u"txtPerdidaClima"_s, u"PorcentajePerdidaClima"_s, u"pérdida por clima"_s},
        {u"lblCapacidadCarga"_s, u"CapacidadCarga"_s, u"capacidad de carga"_s},
    };
    switch (f) {
    case Familia::Nutricional: return nutricional;
    case Familia::Mineral: return mineral;
    case Familia::CO2: return co2;
    case Familia::Aforo: break;
    }
    return aforo;
}

// The feed's name is not in these tables, because it is text and Guardar and Abrir handle it
// themselves. An empty table is how the rest of the code knows that a family has no feed rows.
const std::vector<Campo>& Fila(Familia f)
{
    static const std::vector<Campo> nutricional = {
        {u"txtMs["_s, u"MateriaSecaPorcentaje"_s, u"materia seca"_s},
        {u"txtPc["_s, u"ProteinaPorcentaje"_s, u"proteína"_s},
        {u"txtPp["_s, u"ProteinaPasantePorcentaje"_s, u"proteína pasante"_s},
        {u"txtFDN["_s, u"FDNPorcentaje"_s, u"FDN"_s},
        {u"txtFDA["_s, u"FDAPorcentaje"_s, u"FDA"_s},
        {u"txtEnergia["_s, u"Energia"_s, u"energía"_s},
        {u"txtKgAlimento["_s, u"KgAlimento"_s, u"kg de alimento"_s},
    };
    static const std::vector<Campo> mineral = {
        {u"txtMs["_s, u"MateriaSecaPorcentaje"_s, u"materia seca"_s},
        {u"txtCa["_s, u"CalcioPorcentaje"_s, u"calcio"_s},
        {u"txtP["_s, u"FosforoPorcentaje"_s, u"fósforo"_s},
        {u"txtMg["_s, u"MagnesioPorcentaje"_s, u"magnesio"_s},
        {u"txtK["_s, u"PotasioPorcentaje"_s, u"potasio"_s},
        {u"txtCu["_s, u"CobreMgKg"_s, u"cobre"_s},
        {u"txtFe["_s, u"HierroMgKg"_s, u"hierro"_s},
        {u"txtZn["_s, u"ZincMgKg"_s, u"zinc"_s},
        {u"txtMn["_s, u"ManganesoMgKg"_s, u"manganeso"_s},
        {u"txtBo["_s, u"BoroMgKg"_s, u"boro"_s},
        {u"txtS["_s, u"AzufreMgKg"_s, u"azufre"_s},
        {u"txtKgAlimento["_s, u"KgAlimento"_s, u"kg de alimento"_s},
    };
    static const std::vector<Campo> ninguna;
    switch (f) {
    case Familia::Nutricional: return nutricional;
    case Familia::Mineral: return mineral;
    default: return ninguna;
    }
}

// The drone reading a first save keeps beside the analysis, in the order
// of the owner's arguments.
QStringList Ocultos(Familia f)
{
    // GuardarLectura takes these values by position, so the order must not change on one side
    // only: v[3] is hdnFDA for the nutritional family but hdnK for the mineral one.
    switch (f) {
    case Familia::Nutricional: return {u"hdnPc"_s, u"hdnEnergia"_s, u"hdnFDN"_s, u"hdnFDA"_s};
    case Familia::Mineral:
        return {u"hdnPc"_s, u"hdnFDN"_s, u"hdnFDA"_s, u"hdnK"_s,  u"hdnP"_s,  u"hdnMg"_s, u"hdnCa"_s,
                u"hdnCu"_s, u"hdnFe"_s,  u"hdnZn"_s,  u"hdnMn"_s, u"hdnBo"_s, u"hdnS"_s};
    case Familia::CO2: return {u"hdnKgCO2Mt2"_s};
    case Familia::Aforo: break;
    }
    return {u"hdnAforo"_s};
}

// The stem "txtMs[" with i = 2 gives "txtMs[2]".
QString IdFila(const QString& raiz, int i) { return raiz + QString::number(i) + u']'; }

std::unique_ptr<RegistroAnalisis> NuevaCabecera(Familia f)
{
    switch (f) {
    case Familia::Nutricional: return std::make_unique<CAnalisisNutricional>();
    case Familia::Mineral: return std::make_unique<CAnalisisMineral>();
    case Familia::CO2: return std::make_unique<CAnalisisCO2>();
    case Familia::Aforo: break;
    }
    return std::make_unique<CAnalisisAforo>();
}

// Every family but the mineral one gets a nutritional row, so callers check first that Fila(f) is
// not empty. The row is returned as a plain RegistroAnalisis: state kept outside that type would
// be lost here.
RegistroAnalisis NuevaFila(Familia f)
{
    if (f == Familia::Mineral)
        return CAnalisisMineralDetalle();
    return CAnalisisNutricionalDetalle();
}

// Every figure 0: a new analysis stores 0 where its page has no field.
void Ceros(RegistroAnalisis& r)
{
    // These columns and the link to the parent are not figures and must not receive a 0. A new
    // text or date column in a definition needs a place in this list.
    static const QStringList textos = {u"IDPotrero"_s, u"Fecha"_s, u"Tipo"_s, u"Alimento"_s, u"Fila"_s};
    const DefinicionAnalisis& d = r.Definicion();
    for (const QString& col : d.columnas)
        if (!textos.contains(col) && col != d.padre)
            r.Poner(col, 0.0);
}

// A page cell's number; nullopt for a text that is no number.
std::optional<double> Cifra(const QString& texto)
{
    // The page's own "." is a zero it shows.
    if (texto.trimmed() == u"."_s)
        return 0.0;
    return LecturaSimulador::NumeroEstricto(texto);
}

// Whole-number day counts are 16-bit columns: a figure beyond them is an
// overflow for the handler; going on keeps the record's value, leaving
// stops the save without a message.
enum class Desborde { Guardar, Omitir, Salir };

// Expects a count already rounded. 32767 passes at once; 40000 goes to the error handler, whose
// answer becomes one of the three outcomes. A retry changes nothing in the value, so it only
// reports the same overflow again.
Desborde DesbordeEntero(double v, const QString& rutina)
{
    if (v >= -32768 && v <= 32767)
        return Desborde::Guardar;
    for (;;) {
        const int r = ControlErrores::ManejoErrores(ControlErrores::Err::Desbordamiento, u"Desbordamiento"_s, rutina,
                                                    u"basSimuladores"_s, 1);
        switch (ControlErrores::Interpretar(r)) {
        case ControlErrores::Accion::Reintentar: continue;
        case ControlErrores::Accion::Continuar: return Desborde::Omitir;
        case ControlErrores::Accion::Salir: return Desborde::Salir;
        }
    }
}

// The page's fields into the record; a field the page lacks, or leaves
// empty, keeps the record's value (0 in a new one, the stored one in a
// loaded one). nullopt when every field was taken; otherwise what the
// refusal shows (the text when a cell is no number, empty after leaving).
std::optional<QString> Leer(const PaginaModelo& p, const std::vector<Campo>& campos, RegistroAnalisis& r,
                            const QString& rutina, int fila = -1)
{
    for (const Campo& c : campos) {
        const QString id = fila < 0 ? c.id : IdFila(c.id, fila);
        if (!p.tiene(id) || p.texto(id).trimmed().isEmpty())
            continue;
        const std::optional<double> v = Cifra(p.texto(id));
        // Fields before this one are already in the record, so after a refusal the caller must
        // drop it unsaved. Messages count rows from 1: fila 2 is shown as row 3.
        if (!v)
            return fila < 0 ? u"El valor de %1 no es un número."_s.arg(c.nombre)
                            : u"El valor de %1 de la fila %2 no es un número."_s.arg(c.nombre).arg(fila + 1);
        if (c.conversion == Conversion::Entero) {
            // Rounding comes before the range check: 32767.4 becomes 32767 and fits, 32767.5
            // becomes 32768 and overflows. Under the default rounding mode 2.5 gives 2 and 3.5
            // gives 4.
            const double entero = std::nearbyint(*v);
            switch (DesbordeEntero(entero, rutina)) {
            case Desborde::Guardar: r.Poner(c.columna, static_cast<qlonglong>(entero)); break;
            case Desborde::Omitir: break;
            // An empty text, not nullopt: the caller still sees a refusal and stops, but has
            // nothing to show.
            case Desborde::Salir: return QString();
            }
        } else {
            r.Poner(c.columna, *v);
        }
    }
    return std::nullopt;
}

// The save's own name, for the error trap.
QString ProcedimientoGuardado(Familia f, const QString& tipo)
{
    switch (f) {
    case Familia::Nutricional: return u"GuardarModeloBromatologico"_s;
    case Familia::Mineral: return u"GuardarModeloMineral"_s;
    case Familia::CO2:
        return tipo == u"CO2Praderas"_s || tipo == u"CO2Arboles"_s ? u"GuardarModeloCO2"_s
                                                                   : u"GuardarModeloBalanceCO2"_s;
    case Familia::Aforo: break;
    }
    return u"GuardarModeloAforo"_s;
}

// The hidden drone values, when every one is a number.
std::optional<std::vector<double>> Lectura(const PaginaModelo& p, Familia f)
{
    // All or nothing: one hidden text that is no number discards the whole reading, and the
    // analysis is then saved without it.
    std::vector<double> v;
    for (const QString& id : Ocultos(f)) {
        const std::optional<double> x = LecturaSimulador::NumeroEstricto(p.texto(id));
        if (!x)
            return std::nullopt;
        v.push_back(*x);
    }
    return v;
}

// The vector must come from Lectura for the same family, since positions are read unchecked: four
// values for nutritional, thirteen for mineral, one for CO2 or Aforo. A false result makes Guardar
// give up the analysis too.
bool GuardarLectura(Familia f, const std::vector<double>& v, const QDate& fecha, qint32 potrero)
{
    switch (f) {
    case Familia::Nutricional: return CHistoricoDron().CrearBromatologico(fecha, potrero, v[0], v[1], v[2], v[3], 0);
    case Familia::Mineral:
        return CHistoricoDron().CrearMinerales(fecha, potrero, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                                               v[9], v[10], v[11], v[12]);
    case Familia::CO2: return CCarbono().CrearCarbono(fecha, potrero, v[0]);
    case Familia::Aforo: break;
    }
    return CHistoricoDron().CrearAforo(fecha, potrero, v[0]);
}

struct Textos {
    QString exito, fallo;
};

Textos TextosDe(Familia f, const QString& tipo)
{
    switch (f) {
    case Familia::Nutricional:
        return {u"Análisis nutricional de leche en pastoreo guardado satisfactoriamente"_s,
                u"Error al guardar el análisis nutricional de leche en pastoreo"_s};
    case Familia::Mineral:
        return {tipo == u"MineralGanadoCarne"_s ? u"Análisis minerales ovinos carne guardado satisfactoriamente"_s
                                                : u"Análisis minerales caprinos leche guardado satisfactoriamente"_s,
                u"Error al guardar el análisis mineral de vacas lecheras"_s};
    case Familia::CO2:
        return {u"Análisis capacidad de captación de CO2 guardado satisfactoriamente"_s,
                u"Error al guardar el análisis de captacion de CO2"_s};
    case Familia::Aforo: break;
    }
    return {u"Análisis capacidad de carga de leche guardado satisfactoriamente"_s,
            u"Error al guardar el análisis Aforo de leche en pastoreo"_s};
}

// Accepts whole numbers above zero, ignoring blanks around them: " 12 " gives 12, while "0", "-3"
// and "12.5" give nullopt.
std::optional<qint32> Numero(const QString& texto)
{
    bool ok = false;
    const qint32 n = texto.trimmed().toInt(&ok);
    return ok && n > 0 ? std::optional<qint32>(n) : std::nullopt;
}

QString Texto(const RegistroAnalisis& r, const QString& col) { return LecturaSimulador::TextoPlano(r.Numero(col)); }

}  // namespace

// Entries without a button are passed over; otherwise an empty idBoton would match the first
// stall-fed type. An unknown button gives an empty text.
QString TipoDeBoton(const QString& idBoton)
{
    for (const Clase& c : Clases())
        if (!c.boton.isEmpty() && c.boton == idBoton)
            return c.tipo;
    return {};
}

// Finds the types without a button too, so a stall-fed analysis still gets its family. An unknown
// type gives nullopt, on which Guardar ends without saving.
std::optional<Familia> FamiliaDe(const QString& tipo)
{
    for (const Clase& c : Clases())
        if (c.tipo == tipo)
            return c.familia;
    return std::nullopt;
}

// Lists the ids that saving and reopening use for a family. The nutritional one has the analysis
// number, 5 header fields, 4 hidden values and 6 rows of 8 cells, 58 ids in all.
QStringList IdsDe(Familia f)
{
    QStringList ids{u"hdnIdAnalisis"_s};
    for (const Campo& c : Cabecera(f))
        ids << c.id;
    ids << Ocultos(f);
    if (!Fila(f).empty())
        for (int i = 0; i < kFilas; ++i) {
            ids << IdFila(u"txtAlimento["_s, i);
            for (const Campo& c : Fila(f))
                ids << IdFila(c.id, i);
        }
    ids.removeDuplicates();
    return ids;
}

// Reads the whole page before writing, so a refused cell ends the save with no part of the
// analysis stored. The page itself changes only after a successful commit. The given date and
// paddock also replace those of an analysis already stored.
Desenlace Guardar(PaginaModelo& p, const QDate& fecha, qint32 potrero, const QString& tipo)
{
    const std::optional<Familia> familia = FamiliaDe(tipo);
    if (!familia)
        return {};
    const Familia f = *familia;
    const bool racion = !Fila(f).empty();
    // The first feed decides whether there is a ration to save: with its name empty the call ends
    // here, even if later rows are filled in.
    if (racion && p.texto(IdFila(u"txtAlimento["_s, 0)).isEmpty())
        return {};

    std::unique_ptr<RegistroAnalisis> cabecera = NuevaCabecera(f);
    // The zeros go in before the load; put in afterwards, they would wipe the stored figures that
    // empty fields are meant to keep.
    Ceros(*cabecera);
    if (const std::optional<qint32> n = Numero(p.texto(u"hdnIdAnalisis"_s)))
        cabecera->Init(*n);
    const bool nuevo = cabecera->Id() == 0;
    cabecera->Poner(u"IDPotrero"_s, potrero);
    cabecera->Poner(u"Fecha"_s, fecha);
    const QString rutina = ProcedimientoGuardado(f, tipo);
    if (const std::optional<QString> r = Leer(p, Cabecera(f), *cabecera, rutina))
        return {false, *r, {}};
    cabecera->Poner(u"Tipo"_s, tipo);

    std::vector<RegistroAnalisis> filas;
    for (int i = 0; racion && i < kFilas; ++i) {
        const QString alimento = p.texto(IdFila(u"txtAlimento["_s, i));
        // The ration ends at the first row without a feed: with names in rows 0, 1 and 3, only 0
        // and 1 are taken. This leaves filas without gaps, its index i matching stored row i + 1.
        if (alimento.isEmpty())
            break;
        RegistroAnalisis fila = NuevaFila(f);
        Ceros(fila);
        // A stored row of that number keeps what the page leaves empty.
        if (!nuevo)
            FilasAnalisis::ObtenerPorFila(fila, cabecera->Id(), i + 1);
        fila.Poner(u"Alimento"_s, alimento);
        if (const std::optional<QString> r = Leer(p, Fila(f), fila, rutina, i))
            return {false, *r, {}};
        filas.push_back(std::move(fila));
    }

    const Textos textos = TextosDe(f, tipo);
    const qint32 idAntes = cabecera->Id();
    // Only a first save carries a reading; later saves of the same analysis would hand the same
    // drone figures over again.
    const std::optional<std::vector<double>> lectura = nuevo ? Lectura(p, f) : std::nullopt;
    bool ok = false;
    try {
        // The drone reading, the analysis and its rows stand or fall together.
        db::Transaction t(registro::ConexionFinca());
        // A missing reading is no failure, but one that fails to save skips the analysis. Families
        // with feed rows store header and rows together, the others the header alone.
        ok = (!lectura || GuardarLectura(f, *lectura, fecha, potrero))
            && (racion ? FilasAnalisis::GuardarPagina(*cabecera, filas) : cabecera->Guardar());
        // Reached only when both steps succeeded; a false from either leaves the block with
        // nothing committed.
        if (ok)
            t.commit();
    } catch (const db::Error&) {
        ok = false;
    }
    if (!ok) {
        cabecera->PonerId(idAntes);
        return {false, textos.fallo, {}};
    }
    // The next save from this page finds the number, loads this record and updates it. Written
    // only after success, so a failed first save leaves the page as it was.
    p.escribir(u"hdnIdAnalisis"_s, QString::number(cabecera->Id()));
    return {true, textos.exito, {}};
}

std::optional<std::pair<QDate, qint32>> Guardado(Familia f, const QString& hdnIdAnalisis)
{
    const std::optional<qint32> n = Numero(hdnIdAnalisis);
    if (!n)
        return std::nullopt;
    std::unique_ptr<RegistroAnalisis> r = NuevaCabecera(f);
    if (!r->Init(*n))
        return std::nullopt;
    const QVariant fecha = r->Valor(u"Fecha"_s);
    // A stored date may carry a time, of which only the day is kept; a value that does not read as
    // a date and time is converted as a plain date.
    const QDateTime cuando = fecha.toDateTime();
    return std::make_pair(cuando.isValid() ? cuando.date() : fecha.toDate(), r->Valor(u"IDPotrero"_s).toInt());
}

// Callers must tell the two answers apart: the mineral family has no value at all, the others
// paddock number 0.
std::optional<qint32> PotreroSinGuardar(Familia f)
{
    if (f == Familia::Mineral)
        return std::nullopt;
    return 0;
}

std::optional<Apertura> Abrir(Familia f, qint32 id)
{
    std::unique_ptr<RegistroAnalisis> r = NuevaCabecera(f);
    if (id <= 0 || !r->Init(id))
        return std::nullopt;
    Apertura a;
    a.tipo = r->Texto(u"Tipo"_s);
    a.textos.emplace_back(u"hdnIdAnalisis"_s, QString::number(r->Id()));
    // Ids that share a column each get its text: a mineral analysis with PesoAnimal 450 yields it
    // for both txtPesoVaca and txtPesoAnimal. Whoever applies the list must allow for ids the page
    // lacks.
    for (const Campo& c : Cabecera(f))
        a.textos.emplace_back(c.id, Texto(*r, c.columna));
    if (!Fila(f).empty()) {
        const DefinicionAnalisis& d =
            f == Familia::Mineral ? DefinicionMineralDetalle() : DefinicionNutricionalDetalle();
        const std::vector<RegistroAnalisis> filas = FilasAnalisis::Detalle(d, id);
        // A nutritional analysis always asks for the recalculation, a mineral one only when it has
        // stored rows. CO2 and Aforo skip this block and keep the default.
        a.recalcular = f != Familia::Mineral || !filas.empty();
        for (const RegistroAnalisis& fila : filas) {
            // Stored row 1 fills txtAlimento[0]. A row numbered outside 1 to 6, or whose number
            // does not convert and so counts as 0, has no cells on the page and is left out.
            const int i = fila.Valor(u"Fila"_s).toInt() - 1;
            if (i < 0 || i >= kFilas)
                continue;
            a.textos.emplace_back(IdFila(u"txtAlimento["_s, i), fila.Texto(u"Alimento"_s));
            for (const Campo& c : Fila(f))
                a.textos.emplace_back(IdFila(c.id, i), Texto(fila, c.columna));
        }
    }
    return a;
}

}  // namespace AnalisisSimulador
