#pragma once

#include "core/db/DbError.h"

#include <QString>

#include <memory>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The self-diagnosis page: the farm's analysis parameters and the four
// calculators' indicators as hidden fields of one form, frmSistemaExperto,
// that posts itself to the expert system's capture page once loaded.
namespace basAnalisisAutomatico {

inline constexpr char16_t kRutaCaptura[] = u"/VeskSE/Captura.aspx";
inline constexpr char16_t kPagina[] = u"IndicadoresSistemaExperto.html";

// The expert system's address (setting SistemaExperto/DireccionServicio),
// as the browser window's caption shows it.
QString DireccionServicio();

// The capture page on that address: https, or http to 127.0.0.1 only with
// SistemaExperto/PermitirHttpLocal. Empty, with the reason in `error`, when
// the address is missing, is not a web address or is plain http elsewhere.
QString DireccionCaptura(QString* error);

// The page's fields in order: the four fixed ones, the stored parameters of
// ids 1, 2, 3, 5, 6 and 7 as their stored text, the population, meat, milk
// and reproduction fields and txtEdadAptaMeses (the category-5 limit). The
// calculators store their rows on the way. A calculator's failure goes to
// the central handler under its name and then throws CalculoInformado;
// other failures throw db::Error.
// A calculator that failed, already reported by the central handler.
struct CalculoInformado : db::Error {
    using db::Error::Error;
};

QString GenerarIndicadoresSistemaExperto(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado);

// The whole page text around the fields, posting to `accion`.
QString TextoPagina(const QString& accion, const QString& campos);

// Computes the fields and writes the page to `ruta` as Latin-1 with CR LF
// lines, replacing it only once it is whole. False, the file untouched,
// when a calculator, a read or the write fails: the central handler has
// said it and `error` is left empty.
bool GenerarIndicadoresSistemaExpertoHTML(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                                          const QString& accion, const QString& ruta, QString* error);

}  // namespace basAnalisisAutomatico
