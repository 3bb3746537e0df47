#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace db {
class Connection;
}

namespace ValoracionHato {
class Valoracion;
}

// The general economic report as data: twelve month columns ending with the
// projection date (January first, the months after the projection month
// from the year before), the income and expense items of the active
// activities, the herd's opening and closing value and the three margins.
// The page writer only lays these out.
namespace InformeEconomico {

constexpr int kMeses = 12;
constexpr int kTotal = kMeses;  // the Total cell after the twelve months

// One month column: its movements from `inicio` to `fin`, its herd opened
// at `apertura` (the day before `inicio`) and closed at `fin`.
struct Columna {
    QDate inicio, fin, apertura;
};

struct Periodo {
    QDate proyeccion;
    std::array<Columna, kMeses> meses;  // index 0 is January
    int numeroMeses = kMeses;           // the columns shown, from January
    // The Total column: opens on the last day of the projection month a
    // year earlier; its movements run from the next day to the projection.
    QDate aperturaTotal;
    QDate inicio() const { return aperturaTotal.addDays(1); }

    static Periodo General(const QDate& proyeccion);
    // The report by activity: January of the projection's year to the
    // projection's month; the Total column opens on 31 December before.
    static Periodo DelAnno(const QDate& proyeccion);
};

using Celdas = std::array<double, kMeses + 1>;  // the months, then the Total

struct Rubro {
    int concepto = 0;
    QString nombreConcepto, nombre, actividad;
    Celdas valores{};
};

// Expense concepts read by the margins.
constexpr int kCostosVariables = 3;
constexpr int kCostosFijosAsignables = 4;
constexpr int kCostosFijos = 5;

struct Informe {
    Periodo periodo;
    std::vector<Rubro> egresos, ingresos;  // by concept, then item number
    Celdas totalEgresos{}, totalIngresos{};
    Celdas costosVariables{}, costosFijosAsignables{}, costosFijos{};
    Celdas inventarioInicial{}, inventarioFinal{};
    std::array<bool, kMeses> valorRegistrado{};  // a table of values in force at the month's close
    // Each month's change; the Total column over the whole period.
    Celdas bruto{}, neto{}, perdidasGanancias{};
};

// Reads the items and the movements of the period in two statements and
// values the herd in memory. Throws db::Error.
Informe Calcular(db::Connection& c, const Periodo& p, const ValoracionHato::Valoracion& v);

struct Actividad {
    qint32 id = 0;
    QString nombre;
};

struct BloqueActividad {
    Actividad actividad;
    Informe informe;  // its own items, its own animals' value, its margins
};

// The report by activity: one block per activity, in the order given, each
// with its items (whatever the activity's state), its movements and the
// value of the animals whose category at each date is one of the
// activity's; nothing carries from one block to the next. Needs a
// valuation read with its categories. Throws db::Error.
std::vector<BloqueActividad> CalcularPorActividad(db::Connection& c, const Periodo& p,
                                                  const std::vector<Actividad>& actividades,
                                                  const ValoracionHato::Valoracion& v);

// The active activities (an empty state is active), by number.
std::vector<Actividad> ActividadesActivas(db::Connection& c);

}  // namespace InformeEconomico
