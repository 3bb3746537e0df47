#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct ParametrosInforme;

namespace db {
class Connection;
}

// What the report filter dialog offers: its subsystems, their criteria tabs
// and the entries of each tab.
namespace FiltroInformes {

struct Pestana {
    QString subsistema;  // key of the subsystem tab
    QString item;        // key of the criteria tab (Filtro.Item)
    QString titulo;      // its caption
    QString todos;       // the all-entry; empty for the calving-number panel
};

struct Subsistema {
    QString clave, titulo;
};

const std::vector<Subsistema>& Subsistemas();
std::vector<Pestana> Pestanas(const QString& subsistema);

// The entries of a tab after its all-entry, sorted. The identification tab
// lists the animals present in the span that ends on FechaFinalInforme and
// starts NumeroPeriodos × Periodicidad units before it (that date itself).
QStringList Entradas(db::Connection& c, const ParametrosInforme& estado, const Pestana& pestana);

}  // namespace FiltroInformes
