#pragma once

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace db {
class Connection;
}

// The farm's answers to the portal: self-submitting pages of hidden fields
// written into Multifinca.htm, which the browser window loads and which
// then post themselves. Every value written into a page is escaped for
// HTML, so the browser posts it unchanged.
namespace PaginasPortal {

// What the pages take from outside the farm file.
struct Contexto {
    QString sitio;         // the portal address P (URLMultifinca)
    QDate corte;           // the report end date (FechaFinalInforme)
    QDate hoy;             // the listing period of the list fields
    bool listados = false;  // the listing fields go with the validation page
    QString codigoPortal;   // "txhMultiCod" (setting Multifinca/CodigoPortal)
};

// The program-wide flag bolListadosMultifinca: false at start, set by the
// multi-farm command; the validation page carries the listing when set.
bool& ListadosMultifinca();

// Text safe inside a quoted attribute or an element.
QString Escapar(const QString& texto);

// "<INPUT type='hidden' name='…' value='…' />", both escaped.
QString CampoOculto(const QString& nombre, const QString& valor);

// The cut-off date field, "2024-3-5" without leading zeros.
QString CampoFechaCorte(const QDate& corte);

// The farm's web code when DatosFinca holds one (a row with a value).
bool TieneCodigoWeb(db::Connection& c);

// fnHabilitarMultifinca: the farm takes part in the comparison, its web
// code reading as a number above 0 (null, 0, negative or letters: no).
bool HabilitarMultifinca(db::Connection& c);

// Registration (farm without web code: "flag" 1 and the "df" rows, to
// carga_basica.php) or validation (every value row, the list fields,
// "flag" 2, to validar_grupos.php). Its reads go to the central handler
// under EnviarDatosMultifinca, the web code step 2, the value rows 3 or 4;
// past a failed one there is no page (empty): without the web code it
// would register the farm again, without its rows post no farm at all.
std::optional<QString> PaginaDatos(const std::shared_ptr<db::Connection>& c, const Contexto& x);

// The group page: "flag" 2, the group code as received and every value
// row, to carga_multifinca.php. The rows' read goes to the central handler
// under GenerarMultifinca, step 5; past a failed one, no page.
std::optional<QString> PaginaGrupo(db::Connection& c, const QString& codigoGrupo, const Contexto& x);

// The portal entry page: the access code, posted on load.
QString PaginaPortal(const Contexto& x);

// One family of list fields: the source rebuilt into Personalizado (the
// listing period set to `hoy` first), one field per row named `prefijo` +
// the row's `clave` column (the first column when it has none) whose value
// is the second to the last column joined by "|". Empty when the source is
// missing or has no rows. Throws db::Error.
QString CamposLista(const std::shared_ptr<db::Connection>& c, const QString& fuente, const QString& prefijo,
                    const QString& clave, const QDate& hoy);

// The three families of the validation page.
QString GenerarDatosListadosWeb(const std::shared_ptr<db::Connection>& c, const QDate& hoy);
QString GenerarDatosMensajesTexto(const std::shared_ptr<db::Connection>& c, const QDate& hoy);
QString GenerarDatosMensajesEmail(const std::shared_ptr<db::Connection>& c, const QDate& hoy);

// Why the browser could not open a portal page.
enum class Falla { Conexion, Certificado };

// The program's page in place of a portal page the browser could not open:
// what happened in the farmer's words, that nothing was sent or stored,
// and the address (escaped).
QString PaginaNoAbierta(const QString& direccion, Falla falla);

// The page's bytes as the portal reads them: Latin-1, any other character
// as its numeric entity.
QByteArray Latin1(const QString& pagina);
// The page in Latin-1 over `ruta`; false with `error` after a failure.
bool Escribir(const QString& ruta, const QString& pagina, QString* error = nullptr);

}  // namespace PaginasPortal
