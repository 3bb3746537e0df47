#pragma once

#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/basListados.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace db {
class Connection;
}

// The milk-market listing (code 79) chosen by invoice period, buyer and
// conditions on the bonuses: the listing's table is made from the view
// vw_MercadoLeche and keeps only the chosen sales; the page's head shows the
// filter's period.
namespace basListados::inline camino {
namespace FiltroLeche {

inline constexpr int kCodigo = 79;

struct Criterios {
    QDate inicio, fin;
    qint64 comprador = 0;          // 0: every buyer
    QStringList bonificaciones;    // names without the "Bonif" prefix
    QString igual, mayor, menor;   // as typed
};

// Empty when the choices are good, else one line per fault, each after CR LF.
QString Validar(const Criterios& k, const QDate& hoy);

// The bonus columns of Mercado in table order, without their first five letters.
QStringList Bonificaciones(db::Connection& c);
// The buyers, (id, name), by name.
QList<QPair<qint64, QString>> Compradores(db::Connection& c);

// Builds Personalizado and Totales from the view and keeps the chosen sales,
// in the view's order. Values are bound; a bonus name must be a column of
// Mercado. False when the table could not be built (told); throws db::Error.
bool ArmarTabla(const std::shared_ptr<db::Connection>& c, const Criterios& k);

// The whole run on the open farm: the table, its totals, the page (its head
// with the filter's period) and the listing window. FechasListados is left
// as it was.
basListados::Fin Listar(const Criterios& k);

// The period the page's head shows while a filtered run writes it.
std::optional<basListados::PeriodoEncabezado> PeriodoDelFiltro();
void FijarPeriodo(std::optional<basListados::PeriodoEncabezado> periodo);

}  // namespace FiltroLeche
}  // namespace basListados::camino
