#pragma once

#include <memory>

namespace db {
class Connection;
}

// The data steps the dispatcher runs before the pages by calving number and
// by productivity: herd figures by calving number (0 to 10, one column of
// InformePorParto each) collected from the template's views, which count the
// females by their dated calvings over the FechasListados interval, and the
// rates and shares derived from them. No page reads these rows; they stay in
// the farm file until the next run.
//
// Each step's reads (one per view) and its store are statements of the
// step's own trap, named after it (step 0): a retry runs the statement
// again, going on takes it as no rows (its row stays as it stood), leaving
// stores the cells worked out so far.
namespace basInformes {

// subtipo 1: rows 1 to 11 (each figure summed per calving number); 3: row
// 65; any other: nothing.
void GenerarDatosPorParto(const std::shared_ptr<db::Connection>& c, int subtipo);

// subtipo 1: rows 1 to 11 (of several view rows of one calving number the
// last read stays); 2: rows 13 to 35 (13 to 24 the maiden females' heats,
// 25 the adult females'; 26 to 35 as 2 to 11); 3: row 65; any other:
// nothing.
void GenerarDatosPorProductividad(const std::shared_ptr<db::Connection>& c, int subtipo);

}  // namespace basInformes
