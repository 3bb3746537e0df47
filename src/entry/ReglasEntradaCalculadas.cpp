/*
 * Works out, cell by cell, the grid values that are derived from the row and from the farm's
 * records. ValorColumna and ValorCampo both end in calcular, which picks one function by the tab's
 * key and runs it as a step of AtraparErrores. Those functions read the row through the CampoFila
 * callback, wrapped in Fila, and query the farm connection. The milk and drying-off functions also
 * write shared state: the look-up must run first, because the litres they return are read from
 * EstadoEntrada::numLitrosControl afterwards.
 */
#include "entry/ReglasEntradaCalculadas.h"

#include "core/AtraparErrores.h"
#include "core/basDatos.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"
#include "entry/DisenosEntrada.h"
#include "entry/ReglasEntradaConsultas.h"
#include "entry/ReglasEntradaEstado.h"
#include "entry/ReglasEntradaUtil.h"
#include "records/basDatosRegistros.h"

#include <cmath>

namespace ReglasEntradaCalculadas {

using namespace ReglasEntradaUtil;

namespace {

// SQL text that keeps the first ten characters of the stored date, so a row saved with a time of
// day still equals the day it is compared with.
const QString kDia = QStringLiteral("substr(Fecha, 1, 10)");

bool en(const QString& tab, const char* clave)
{
    return tab == QLatin1String(clave);
}

// The first field of the first row; an invalid QVariant when there is none.
QVariant primero(const QString& sql, const QVariantList& p)
{
    db::Statement st = basFunciones::ConexionFinca()->prepare(sql);
    st.bindAll(p);
    return st.next() ? st.value(0) : QVariant();
}

// A field of the animal's row of `tabla` dated `fecha`; nullopt when none.
std::optional<QVariant> delDia(const QString& tabla, const QString& campo, long animal, const QDate& fecha)
{
    // Table and column names cannot be bound as parameters, so they are pasted into the text; the
    // callers in this file pass literals. The animal and the day are bound.
    db::Statement st = basFunciones::ConexionFinca()->prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE IDAnimal = ? AND %3 = ?").arg(campo, tabla, kDia));
    st.bindAll({qlonglong(animal), db::dateText(fecha)});
    // No row and an empty field differ: a row whose field is Null gives a filled optional holding
    // a null value, which value_or in destetes does not replace.
    if (!st.next())
        return std::nullopt;
    return st.value(0);
}

long numero(const QVariant& v)
{
    // Rounded, not cut, so a key that arrives as 41.9999 becomes 42.
    return long(std::llround(Val(v)));
}

// Holds a reference to the caller's callback, so it must not outlive the calcular call that builds
// it.
struct Fila {
    const CampoFila& campo;
    long animal() const { return numero(campo(QStringLiteral("IDAnimal"))); }
    std::optional<QDate> fecha() const { return Fecha(campo(QStringLiteral("Fecha"))); }
};

// Finds which offspring the column names by comparing it with the name field of each k, then reads
// the key field of the same k: "Cria2" stops at k = 2. A column that matches none runs k past
// kMaxCrias and stays empty.
std::optional<QVariant> partos(const QString& columna, const Fila& f)
{
    using DisenosEntrada::CampoCria;
    int k = 1;
    while (k <= DisenosEntrada::kMaxCrias && columna != DisenosEntrada::campoCria(CampoCria::Nombre, k))
        ++k;
    if (k > DisenosEntrada::kMaxCrias)
        return std::nullopt;
    const QVariant cria = f.campo(DisenosEntrada::campoCria(CampoCria::ID, k));
    // An offspring without a key, or with key 0, leaves the cell empty without a query.
    if (EsVacio(cria) || Val(cria) == 0)
        return std::nullopt;
    const QVariant nombre = primero(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {qlonglong(numero(cria))});
    if (!nombre.isValid())
        return std::nullopt;
    return nombre;
}

// A capture window's look-up is told under its own name and window; the
// entry grid's three look-ups all as "FechaControlLechero".
ReglasEntradaConsultas::NombreConsulta consulta(const VariablesVentanaEntrada& vars, const char* propia)
{
    if (vars.modulo == QLatin1String("frmDatos"))
        return {};
    return {QString::fromLatin1(propia), vars.modulo};
}

// `desdeCero`: with no earlier recording the gap and the date count from
// the zero date (the entry grid); otherwise they stay empty.
std::optional<QVariant> leche(const QString& columna, const Fila& f, VariablesVentanaEntrada& vars, bool desdeCero)
{
    const bool dias = columna == QLatin1String("DiasUltimoControl"), fechaOrdeno = columna == QLatin1String("FechaUltimoOrdeno"),
               litros = columna == QLatin1String("LitrosUltimoOrdeno");
    if (!dias && !fechaOrdeno && !litros)
        return std::nullopt;
    const auto fecha = f.fecha();
    if (!fecha)
        return std::nullopt;
    // This branch does no look-up: the date column shows the row's own day and the other two show
    // 0, while vars.FechaOrdeno and numLitrosControl keep what an earlier cell left there.
    if (Val(f.campo(QStringLiteral("EsPrimero"))) != 0) {
        // The lactation's first milking: nothing before it.
        if (fechaOrdeno)
            return FormatoDiaMes(*fecha);
        return 0;
    }
    const long animal = f.animal();
    const QDate parto = basDatos::FechaUltimoParto(animal, *fecha);
    // Looks between the last calving and the row's day. The look-up runs again for each of the
    // three columns, so the litres cell reads what its own call has just set.
    vars.FechaOrdeno =
        ReglasEntradaConsultas::FechaControlLechero2(animal, parto, *fecha, 2, consulta(vars, "FechaControlLechero2"));
    // Returned before the zero-date test: the litres cell shows what the look-up left even when no
    // earlier recording was found.
    if (litros)
        return EstadoEntrada::numLitrosControl;
    // The zero date stands for "none found". With desdeCero the days column then shows the whole
    // span since that date, a very large number, instead of an empty cell.
    if (EsFechaCero(vars.FechaOrdeno)) {
        if (!desdeCero)
            return std::nullopt;
        vars.FechaOrdeno = FechaCero();
    }
    if (dias)
        return Dias(vars.FechaOrdeno, *fecha);
    return FormatoDiaMes(vars.FechaOrdeno);
}

// The last production goes through the milk look-up and changes vars.FechaOrdeno; the body
// condition is a plain read of the score recorded on the same day.
std::optional<QVariant> secado(const QString& columna, const Fila& f, VariablesVentanaEntrada& vars)
{
    const auto fecha = f.fecha();
    const bool produccion = columna == QLatin1String("UltimaProduccion");
    if (!fecha || (!produccion && columna != QLatin1String("CondicionCorporal")))
        return std::nullopt;
    const long animal = f.animal();
    if (produccion) {
        const QDate parto = basDatos::FechaUltimoParto(animal, *fecha);
        vars.FechaOrdeno =
            ReglasEntradaConsultas::FechaControlLechero3(animal, parto, *fecha, 2, consulta(vars, "FechaControlLecheroDia"));
        return EstadoEntrada::numLitrosControl;
    }
    return delDia(QStringLiteral("CondicionCorporal"), QStringLiteral("Condicion"), animal, *fecha);
}

// A blank side adds nothing, so 3 and blank give 3; with both blank the cell stays empty instead
// of showing 0.
std::optional<QVariant> mastitis(const Fila& f)
{
    const QVariant izquierdo = f.campo(QStringLiteral("Izquierdo"));
    const QVariant derecho = f.campo(QStringLiteral("Derecho"));
    if (EsVacio(izquierdo) && EsVacio(derecho))
        return std::nullopt;
    double total = 0;
    if (!EsVacio(izquierdo))
        total += Val(izquierdo);
    if (!EsVacio(derecho))
        total += Val(derecho);
    return total;
}

// PesoCria is read from the weaned animal itself; the other three columns go through its dam,
// looking for her records of the weaning day.
std::optional<QVariant> destetes(const QString& columna, const Fila& f)
{
    const auto fecha = f.fecha();
    const bool secar = columna == QLatin1String("SecarMadre");
    if (!fecha
        || (columna != QLatin1String("PesoCria") && !secar && columna != QLatin1String("CondicionMadre")
            && columna != QLatin1String("LitrosMadre")))
        return std::nullopt;
    const long animal = f.animal();
    if (columna == QLatin1String("PesoCria"))
        return delDia(QStringLiteral("Pesajes"), QStringLiteral("Peso"), animal, *fecha).value_or(QString());

    db::Statement st = basFunciones::ConexionFinca()->prepare(QStringLiteral("SELECT IDMadre FROM Animales WHERE IDAnimal = ?"));
    st.bindAll({qlonglong(animal)});
    // An animal that is not found shows 0 under SecarMadre and leaves the dam's other columns
    // empty.
    if (!st.next())
        return secar ? std::optional<QVariant>(0) : std::nullopt;
    // A Null dam leaves the cell as it is; a dam number of 0 is looked up
    // like any other and has no records: "No" and empty cells.
    const QVariant madre = st.value(0);
    if (EsVacio(madre))
        return std::nullopt;
    const long dam = numero(madre);
    // Selects the constant 1 because the presence of a drying-off row that day is the answer, not
    // its content.
    if (secar)
        return delDia(QStringLiteral("Secado"), QStringLiteral("1"), dam, *fecha) ? 1 : 0;
    if (columna == QLatin1String("CondicionMadre"))
        return delDia(QStringLiteral("CondicionCorporal"), QStringLiteral("Condicion"), dam, *fecha).value_or(QString());
    return delDia(QStringLiteral("ControlLechero"), QStringLiteral("Litros"), dam, *fecha).value_or(QString());
}

std::optional<QVariant> peso(const QString& columna, const Fila& f, bool diasSinPeso)
{
    const auto fecha = f.fecha();
    const QVariant actual = f.campo(QStringLiteral("Peso"));
    const bool dias = columna == QLatin1String("DiasUltimoPesaje");
    // Both columns wait for the row's weight, except the days column when diasSinPeso is set.
    if (!fecha || (!dias && columna != QLatin1String("Ganancia")) || (EsVacio(actual) && !(dias && diasSinPeso)))
        return std::nullopt;
    const auto previo = ReglasEntradaConsultas::UltimoPesajeAntes(f.animal(), *fecha);
    if (!previo || previo->fecha.isNull())
        return std::nullopt;  // the animal's first weighing
    const int transcurridos = Dias(db::toDateTime(previo->fecha).date(), *fecha);
    if (dias)
        return transcurridos;
    // Gain per day: 130 now against 100 twenty days earlier gives 30 / 20 = 1.5.
    return FormatoNumeral((Val(actual) - Val(previo->peso)) / transcurridos);
}

}  // namespace

// These keys must match the branches in calcular; a tab added in one place alone is either not
// announced or yields empty cells.
bool CalculaColumnas(const QString& tab)
{
    for (const char* t : {"Partos", "Leche", "Secado", "Mastitis", "Destetes", "Peso"})
        if (en(tab, t))
            return true;
    return false;
}

namespace {

// Runs one to three read; a fourth returns before any query and ends the step without an error,
// with the value empty.
constexpr int kIntentosLectura = 3;

std::optional<QVariant> calcular(const QString& tab, const QString& columna, const CampoFila& campo,
                                 VariablesVentanaEntrada& vars, bool desdeCero, bool diasSinPeso = false, int paso = 0)
{
    std::optional<QVariant> valor;
    const Fila f{campo};
    // A cell is drawn again and again: a read that keeps failing is retried
    // a few times at the handler's word, then the cell stays empty.
    int intentos = 0;
    AtraparErrores(QStringLiteral("grdDatos_UnboundColumnFetch"), vars.modulo, [&] {
        // Each run starts from nothing, so a failed one leaves the cell empty.
        valor.reset();
        if (++intentos > kIntentosLectura)
            return;
        if (en(tab, "Partos"))
            valor = partos(columna, f);
        else if (en(tab, "Leche"))
            valor = leche(columna, f, vars, desdeCero);
        else if (en(tab, "Secado"))
            valor = secado(columna, f, vars);
        else if (en(tab, "Mastitis"))
            valor = columna == QLatin1String("Total") ? mastitis(f) : std::nullopt;
        else if (en(tab, "Destetes"))
            valor = destetes(columna, f);
        else if (en(tab, "Peso"))
            valor = peso(columna, f, diasSinPeso);
    }, paso);
    return valor;
}

}  // namespace

// Turns the column index into its name by the tab's own layout and counts milk gaps from the zero
// date.
std::optional<QVariant> ValorColumna(const QString& tab, int col, const CampoFila& campo, VariablesVentanaEntrada& vars)
{
    // The grid's fetch works a column's value out at its step 4.
    return calcular(tab, DisenosEntrada::nombreColumna(tab, col), campo, vars, true, false, 4);
}

// Here the milk columns stay empty when there is no earlier recording.
std::optional<QVariant> ValorCampo(const QString& tab, const QString& columna, const CampoFila& campo,
                                   VariablesVentanaEntrada& vars, bool diasSinPeso, int paso)
{
    return calcular(tab, columna, campo, vars, false, diasSinPeso, paso);
}

}  // namespace ReglasEntradaCalculadas
