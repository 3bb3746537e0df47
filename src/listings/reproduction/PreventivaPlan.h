#pragma once

#include <memory>

namespace db {
class Connection;
}

// The work table of the preventive plan (21, and the calendar's treatments):
// the rows vw_ListPreventivaPlan gives, without reading every animal of the
// file once per branch of the view. The animals present at the projection
// date, with their age and latest calving then, are picked once into a
// temporary table; a temporary view then joins the plan to them as the
// template's view does, with the same columns and the same order, tied rows
// included.
namespace basListados::reproduccion {

// Name of the temporary view of the template's rows.
inline constexpr const char* kVistaPreventivaPlan = "vw_ListPreventivaPlanListado";
// The same rows with the category and the expected calving the
// computed-column engine would write into them (but for the rows counted by
// calving): the view the copy reads.
inline constexpr const char* kVistaCopiaPreventiva = "vw_ListPreventivaPlanCopia";
// The temporary table of the cells that view joins, worked out per animal
// for one copy alone.
inline constexpr const char* kCalculadasPreventiva = "CalculadasPreventiva";

// Fills the temporary tables and makes the temporary views. Throws db::Error.
void PrepararPreventivaPlan(const std::shared_ptr<db::Connection>& c);

// The plan rows counted by calving in the copy just made (the copy leaves
// their dates "-"): the expected calving and the day to apply, by the
// engine's rule for them, from the cells as the copy wrote them, as the
// engine's pass over the whole table would write them; those it finds no
// day for stay "-". Throws db::Error.
void CeldasPlanPorParto(db::Connection& c);

}  // namespace basListados::reproduccion
