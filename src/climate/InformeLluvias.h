#pragma once

#include <QList>
#include <QString>

#include <array>
#include <map>
#include <memory>

namespace db {
class Connection;
}

// The rainfall report's reads: the years with rain and a year's monthly
// totals, from the views vw_lluvias and vw_lluvias_total.
namespace InformeLluvias {

struct TotalMes {
    int ano = 0;
    int mes = 0;  // 1..12
    double total = 0;
};

// The years that have rainfall records, ascending.
QList<int> Anos(db::Connection& c);
// The months of the year that have rows, in calendar order.
QList<TotalMes> TotalesDelAno(db::Connection& c, int ano);
// Twelve monthly totals, January first; a month without rows is 0.
std::array<double, 12> DoceMeses(db::Connection& c, int ano);
// The same for several years, read in one pass over the records: a chart
// of many years asks for them together.
std::map<int, std::array<double, 12>> DoceMesesDe(db::Connection& c, const QList<int>& anos);
// Every year's months in one read, as the window opens: its years, a
// year's months and twelve months of any year come from it, with the
// figures the reads above give.
struct Lluvias {
    QList<TotalMes> totales;  // by year, then month
    // The farm as it was read: its connection, the file's commits by other
    // connections, this connection's own changes and the schema.
    struct Sello {
        std::weak_ptr<const db::Connection> conexion;
        qint64 datos = -1, propios = -1, esquema = -1;
    } sello;
    // Whether `c` is still the farm read, unchanged since.
    bool vigente(db::Connection& c) const;

    QList<int> anos() const;
    QList<TotalMes> delAno(int ano) const;
    std::map<int, std::array<double, 12>> doceMesesDe(const QList<int>& anos) const;
};
Lluvias Leer(db::Connection& c);
// DoceMesesDe from `leidas` while the farm has not changed since it was
// read, else afresh.
std::map<int, std::array<double, 12>> DoceMesesDe(db::Connection& c, const QList<int>& anos, const Lluvias& leidas);
// The month's full name in the user's language.
QString NombreMes(int mes);

}  // namespace InformeLluvias
