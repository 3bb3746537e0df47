#include "entry/ReglasEntradaCalculadas.h"

#include "core/AtraparErrores.h"
#include "core/basDatos.h"
#include "records/basDatosRegistros.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"
#include "entry/ReglasEntradaConsultas.h"
#include "entry/ReglasEntradaEstado.h"
#include "entry/ReglasEntradaUtil.h"

#include <cmath>

namespace ReglasEntradaCalculadas {

using namespace ReglasEntradaUtil;

namespace {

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
    db::Statement st = basFunciones::ConexionFinca()->prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE IDAnimal = ? AND %3 = ?").arg(campo, tabla, kDia));
    st.bindAll({qlonglong(animal), db::dateText(fecha)});
    if (!st.next())
        return std::nullopt;
    return st.value(0);
}

long numero(const QVariant& v)
{
    return long(std::llround(Val(v)));
}

struct Fila {
    const CampoFila& campo;
    long animal() const { return numero(campo(QStringLiteral("IDAnimal"))); }
    std::optional<QDate> fecha() const { return Fecha(campo(QStringLiteral("Fecha"))); }
};

std::optional<QVariant> partos(int col, const Fila& f)
{
    if (col < 3 || col > 19 || (col - 3) % 4 != 0)
        return std::nullopt;
    const int k = (col - 3) / 4;
    const QVariant cria = f.campo(k == 0 ? QStringLiteral("IDCria") : QStringLiteral("IDCria%1").arg(k + 1));
    if (EsVacio(cria) || Val(cria) == 0)
        return std::nullopt;
    const QVariant nombre = primero(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {qlonglong(numero(cria))});
    if (!nombre.isValid())
        return std::nullopt;
    return nombre;
}

std::optional<QVariant> leche(int col, const Fila& f, VariablesVentanaEntrada& vars)
{
    if (col < 4 || col > 6)
        return std::nullopt;
    const auto fecha = f.fecha();
    if (!fecha)
        return std::nullopt;
    if (Val(f.campo(QStringLiteral("EsPrimero"))) != 0) {
        // The lactation's first milking: nothing before it.
        if (col == 5)
            return FormatoDiaMes(*fecha);
        return 0;
    }
    const long animal = f.animal();
    const QDate parto = basDatos::FechaUltimoParto(animal, *fecha);
    vars.FechaOrdeno = ReglasEntradaConsultas::FechaControlLechero2(animal, parto, *fecha, 2);
    if (col == 6)
        return EstadoEntrada::numLitrosControl;
    // No earlier recording in the lactation: no gap or date to show.
    if (EsFechaCero(vars.FechaOrdeno))
        return std::nullopt;
    if (col == 4)
        return Dias(vars.FechaOrdeno, *fecha);
    return FormatoDiaMes(vars.FechaOrdeno);
}

std::optional<QVariant> secado(int col, const Fila& f, VariablesVentanaEntrada& vars)
{
    const auto fecha = f.fecha();
    if (!fecha || (col != 3 && col != 4))
        return std::nullopt;
    const long animal = f.animal();
    if (col == 3) {
        const QDate parto = basDatos::FechaUltimoParto(animal, *fecha);
        vars.FechaOrdeno = ReglasEntradaConsultas::FechaControlLechero3(animal, parto, *fecha, 2);
        return EstadoEntrada::numLitrosControl;
    }
    return delDia(QStringLiteral("CondicionCorporal"), QStringLiteral("Condicion"), animal, *fecha);
}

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

std::optional<QVariant> destetes(int col, const Fila& f)
{
    const auto fecha = f.fecha();
    if (!fecha || col < 3 || col > 6)
        return std::nullopt;
    const long animal = f.animal();
    if (col == 3)
        return delDia(QStringLiteral("Pesajes"), QStringLiteral("Peso"), animal, *fecha).value_or(QString());

    db::Statement st = basFunciones::ConexionFinca()->prepare(QStringLiteral("SELECT IDMadre FROM Animales WHERE IDAnimal = ?"));
    st.bindAll({qlonglong(animal)});
    if (!st.next())
        return col == 4 ? std::optional<QVariant>(0) : std::nullopt;
    const QVariant madre = st.value(0);
    if (EsVacio(madre) || Val(madre) == 0)
        return std::nullopt;
    const long dam = numero(madre);
    if (col == 4)
        return delDia(QStringLiteral("Secado"), QStringLiteral("1"), dam, *fecha) ? 1 : 0;
    if (col == 5)
        return delDia(QStringLiteral("CondicionCorporal"), QStringLiteral("Condicion"), dam, *fecha).value_or(QString());
    return delDia(QStringLiteral("ControlLechero"), QStringLiteral("Litros"), dam, *fecha).value_or(QString());
}

std::optional<QVariant> peso(int col, const Fila& f)
{
    const auto fecha = f.fecha();
    const QVariant actual = f.campo(QStringLiteral("Peso"));
    if (!fecha || (col != 3 && col != 4) || EsVacio(actual))
        return std::nullopt;
    db::Statement st = basFunciones::ConexionFinca()->prepare(
        QStringLiteral("SELECT Fecha, Peso FROM Pesajes WHERE IDAnimal = ? AND Peso > 0 AND %1 < ? ORDER BY Fecha DESC")
            .arg(kDia));
    st.bindAll({qlonglong(f.animal()), db::dateText(*fecha)});
    if (!st.next())
        return std::nullopt;  // the animal's first weighing
    const auto anterior = Fecha(st.value(0));
    if (!anterior)
        return std::nullopt;
    const int dias = Dias(*anterior, *fecha);
    if (col == 3)
        return dias;
    return FormatoNumeral((Val(actual) - Val(st.value(1))) / dias);
}

}  // namespace

bool CalculaColumnas(const QString& tab)
{
    for (const char* t : {"Partos", "Leche", "Secado", "Mastitis", "Destetes", "Peso"})
        if (en(tab, t))
            return true;
    return false;
}

std::optional<QVariant> ValorColumna(const QString& tab, int col, const CampoFila& campo, VariablesVentanaEntrada& vars)
{
    std::optional<QVariant> valor;
    const Fila f{campo};
    AtraparErrores(QStringLiteral("grdDatos_UnboundColumnFetch"), QStringLiteral("frmDatos"), [&] {
        if (en(tab, "Partos"))
            valor = partos(col, f);
        else if (en(tab, "Leche"))
            valor = leche(col, f, vars);
        else if (en(tab, "Secado"))
            valor = secado(col, f, vars);
        else if (en(tab, "Mastitis"))
            valor = col == 4 ? mastitis(f) : std::nullopt;
        else if (en(tab, "Destetes"))
            valor = destetes(col, f);
        else if (en(tab, "Peso"))
            valor = peso(col, f);
    });
    return valor;
}

}  // namespace ReglasEntradaCalculadas
