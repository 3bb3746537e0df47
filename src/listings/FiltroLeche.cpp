/*
 * Produces the milk sales listing for a date range, optionally narrowed by buyer and bonus values.
 * Validar checks the criteria as typed, Bonificaciones and Compradores supply the choices, and
 * Listar runs the sequence: fix the period, build and trim the work table through ArmarTabla, fill
 * the totals, generate the page. The period is shared state that lasts only while Listar runs,
 * unless FijarPeriodo is called from elsewhere.
 */
#include "listings/FiltroLeche.h"

#include "core/AtraparErrores.h"
#include "core/LectorNumero.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "listings/EstadoListado.h"
#include "listings/TablasListado.h"
#include "listings/TotalesListado.h"

namespace FiltroLeche {

namespace {

// Empty outside a listing run; PeriodoDelFiltro returns a copy of it.
std::optional<basListados::PeriodoEncabezado>& periodo()
{
    static std::optional<basListados::PeriodoEncabezado> p;
    return p;
}

bool numeroONada(const QString& t)
{
    return t.trimmed().isEmpty() || LectorNumero::Numero(t).has_value();
}

// Needs text that holds a number: the optional is dereferenced unchecked. Validar rejects the
// rest, and ArmarTabla skips blank boxes before calling.
QVariant valor(const QString& t)
{
    return *LectorNumero::Numero(t);
}

}  // namespace

// Gathers every failed check as its own line rather than stopping at the first; an empty result
// means the criteria can be used.
QString Validar(const Criterios& k, const QDate& hoy)
{
    QString r;
    if (k.fin < k.inicio)
        r += QStringLiteral("\r\n- La fecha inicial no puede ser mayor a la fecha inicial");
    if (k.inicio > hoy || k.fin > hoy)
        r += QStringLiteral("\r\n- Las fechas de proyección no pueden ser mayores a la fecha actual");
    if (!numeroONada(k.igual) || !numeroONada(k.mayor) || !numeroONada(k.menor))
        r += QStringLiteral("\r\n- Los valores de las bonificaciones deben ser numéricos");
    return r;
}

QStringList Bonificaciones(db::Connection& c)
{
    QStringList r;
    // The prefix is matched in any case and cut off, so a column BonifGrasa is offered as "Grasa";
    // ArmarTabla puts the prefix back.
    for (const QString& nombre : c.columnNames(QStringLiteral("Mercado")))
        if (nombre.left(5).toUpper() == QLatin1String("BONIF"))
            r << nombre.mid(5);
    return r;
}

QList<QPair<qint64, QString>> Compradores(db::Connection& c)
{
    QList<QPair<qint64, QString>> r;
    // DISTINCT works on the pair, so a buyer stored with two descriptions appears twice.
    auto st = c.prepare(QStringLiteral(
        "SELECT DISTINCT IDComprador, IFNULL(Descripcion, '') FROM ListaCompradores ORDER BY Descripcion, IDComprador"));
    while (st.next())
        r.append({st.value(0).toLongLong(), st.value(1).toString()});
    return r;
}

// The condition grows together with p: each "?" added to donde needs its value appended at the
// same moment, since they are matched by position. False means GeneraTabla did not build the
// table, and nothing is deleted.
bool ArmarTabla(const std::shared_ptr<db::Connection>& c, const Criterios& k)
{
    if (!basListados::GeneraTabla(c, QStringLiteral("vw_MercadoLeche")))
        return false;
    // The chosen sales; the rest of the view's rows leave the table.
    QString donde = QStringLiteral("date(m.Fecha) BETWEEN date(?) AND date(?)");
    QVariantList p = {k.inicio, k.fin};
    // Zero stands for no buyer filter.
    if (k.comprador != 0) {
        donde += QStringLiteral(" AND m.IDComprador = ?");
        p << k.comprador;
    }
    const QStringList columnas = Bonificaciones(*c);
    const bool igual = !k.igual.trimmed().isEmpty(), mayor = !k.mayor.trimmed().isEmpty(),
               menor = !k.menor.trimmed().isEmpty();
    for (const QString& b : k.bonificaciones) {
        // A column name can't be bound as a parameter and goes into the SQL text, so it must first
        // be one of the table's real columns.
        if (!columnas.contains(b, Qt::CaseInsensitive))
            throw db::Error(db::err::kOwnerRefused, QStringLiteral("Mercado no tiene la bonificación %1.").arg(b));
        const QString col = QStringLiteral("m.\"Bonif%1\"").arg(b);
        // An exact value overrides the other two boxes. One limit alone is strict, while both
        // together include their ends: 2 and 8 keep 2, 5 and 8, but 2 alone drops 2. The same
        // values apply to each chosen bonus, and all of them must hold.
        if (igual) {
            donde += QStringLiteral(" AND %1 = ?").arg(col);
            p << valor(k.igual);
        } else if (mayor && !menor) {
            donde += QStringLiteral(" AND %1 > ?").arg(col);
            p << valor(k.mayor);
        } else if (!mayor && menor) {
            donde += QStringLiteral(" AND %1 < ?").arg(col);
            p << valor(k.menor);
        } else if (mayor && menor) {
            // In the boxes' order: "8" and "2" keep nothing.
            donde += QStringLiteral(" AND %1 BETWEEN ? AND ?").arg(col);
            p << valor(k.mayor) << valor(k.menor);
        }
    }
    // When no sale meets the condition the inner select is empty and the table loses all its rows.
    c->execute(QStringLiteral("DELETE FROM Personalizado WHERE CAST(IDMercado AS INTEGER) NOT IN "
                              "(SELECT m.IDMercado FROM Mercado m WHERE %1)")
                   .arg(donde),
               p);
    return true;
}

basListados::Fin Listar(const Criterios& k)
{
    using basListados::Fin;
    auto c = basFunciones::ConexionFinca();
    EstadoListado& e = estadoListado();
    basListados::IVentanasListado* v = basListados::ventanas();
    if (v)
        v->NuevaVentana(e);
    FijarPeriodo(basListados::PeriodoEncabezado{k.inicio, k.fin});
    // Clears the period on every way out, early returns and exceptions included, so a later
    // listing doesn't inherit it.
    struct Restaurar {
        ~Restaurar() { FijarPeriodo(std::nullopt); }
    } restaurar;
    bool armada = false;
    // A failed statement is the handler's; told to go on, the page shows what the table holds.
    const ResultadoPaso paso =
        AtraparErrores(QStringLiteral("cmdAceptar_Click"), QStringLiteral("frmFiltroLeche"), [&] { armada = ArmarTabla(c, k); });
    // The second test covers a run without an error in which ArmarTabla still returned false.
    if (!paso.siguio() || (paso && !armada))
        return Fin::Fallo;
    if (!basListados::LlenarTotales(c))
        return Fin::Fallo;
    const basListados::Salida salida = basListados::GenerarListado(kCodigo);
    if (salida == basListados::Salida::Fallo)
        return Fin::SinPagina;
    // Shown only once the page has been generated; with no window host installed the listing is
    // still produced.
    if (v)
        v->MostrarVentana(e);
    return Fin::Mostrado;
}

std::optional<basListados::PeriodoEncabezado> PeriodoDelFiltro()
{
    return periodo();
}

void FijarPeriodo(std::optional<basListados::PeriodoEncabezado> p)
{
    periodo() = p;
}

}  // namespace FiltroLeche
