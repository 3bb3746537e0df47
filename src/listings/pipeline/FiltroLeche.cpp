#include "listings/pipeline/FiltroLeche.h"

#include "core/AtraparErrores.h"
#include "core/LectorNumero.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"

namespace basListados::FiltroLeche {

namespace {

std::optional<basListados::PeriodoEncabezado>& periodo()
{
    static std::optional<basListados::PeriodoEncabezado> p;
    return p;
}

// A box of blanks is not empty, and no number.
bool numeroONada(const QString& t)
{
    return t.isEmpty() || LectorNumero::Numero(t).has_value();
}

QVariant valor(const QString& t)
{
    return *LectorNumero::Numero(t);
}

}  // namespace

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
    for (const QString& nombre : c.columnNames(QStringLiteral("Mercado")))
        if (nombre.left(5).toUpper() == QLatin1String("BONIF"))
            r << nombre.mid(5);
    return r;
}

QList<QPair<qint64, QString>> Compradores(db::Connection& c)
{
    QList<QPair<qint64, QString>> r;
    auto st = c.prepare(QStringLiteral(
        "SELECT DISTINCT IDComprador, IFNULL(Descripcion, '') FROM ListaCompradores ORDER BY Descripcion, IDComprador"));
    while (st.next())
        r.append({st.value(0).toLongLong(), st.value(1).toString()});
    return r;
}

bool ArmarTabla(const std::shared_ptr<db::Connection>& c, const Criterios& k)
{
    const QString vista = QStringLiteral("vw_MercadoLeche");
    // The chosen sales.
    // Each sale's day as date() gives it, a plain one without its parser;
    // the period's days are worked out once, not on every sale.
    QString donde = basListados::DiaDe(QStringLiteral("m.Fecha")) + QStringLiteral(" BETWEEN ? AND ?");
    QVariantList p;
    {
        db::Statement dias = c->prepare(QStringLiteral("SELECT date(?), date(?)"));
        dias.bindAll({k.inicio, k.fin});
        dias.next();
        for (int i : {0, 1})
            p << (dias.isNull(i) ? QVariant() : QVariant(dias.text(i)));
    }
    if (k.comprador != 0) {
        donde += QStringLiteral(" AND m.IDComprador = ?");
        p << k.comprador;
    }
    const QStringList columnas = Bonificaciones(*c);
    const bool igual = !k.igual.isEmpty(), mayor = !k.mayor.isEmpty(), menor = !k.menor.isEmpty();
    for (const QString& b : k.bonificaciones) {
        if (!columnas.contains(b, Qt::CaseInsensitive)) {
            // Refused after the whole view's copy, as when the choice came last.
            if (!basListados::GeneraTabla(c, vista))
                return false;
            throw db::Error(db::err::kOwnerRefused, QStringLiteral("Mercado no tiene la bonificación %1.").arg(b));
        }
        const QString col = QStringLiteral("m.\"Bonif%1\"").arg(b);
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
    // A farm without the view is told so by the copy.
    if (!c->hasView(vista) && !c->hasTable(vista))
        return basListados::GeneraTabla(c, vista);
    // Only the chosen sales are copied: their keys, then the view read
    // through them. The unary plus leaves the keys a test on the view's own
    // scan of Mercado, which keeps its plan: the rows come in its order, the
    // others left out, as the copy of every sale less the rest gave them.
    // The keys stand for the statement that follows the view's copy: when
    // they fail, that copy stands, as for a refused bonus above (gone on
    // past, the page lists it, never the last run's rows).
    try {
        basListados::RegistrarDiasEntre(*c);
        db::Transaction t(c);
        c->execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS FacturasFiltroLeche (IDMercado INTEGER PRIMARY KEY)"));
        c->execute(QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS vw_MercadoLecheElegidas AS SELECT * FROM "
                                  "vw_MercadoLeche AS v "
                                  "WHERE +v.IDMercado IN (SELECT IDMercado FROM temp.FacturasFiltroLeche)"));
        c->execute(QStringLiteral("DELETE FROM temp.FacturasFiltroLeche"));
        c->execute(QStringLiteral("INSERT INTO temp.FacturasFiltroLeche (IDMercado) SELECT m.IDMercado FROM Mercado m "
                                  "WHERE %1")
                       .arg(donde),
                   p);
        t.commit();
    } catch (...) {
        if (!basListados::GeneraTabla(c, vista))
            return false;
        throw;
    }
    return basListados::GeneraTabla(c, QStringLiteral("vw_MercadoLecheElegidas"));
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
    struct Restaurar {
        ~Restaurar() { FijarPeriodo(std::nullopt); }
    } restaurar;
    bool armada = false;
    // A failed statement is the handler's; told to go on, the page shows what the table holds.
    const ResultadoPaso paso =
        AtraparErrores(QStringLiteral("cmdAceptar_Click"), QStringLiteral("frmFiltroLeche"), [&] { armada = ArmarTabla(c, k); });
    // A copy that failed has told the handler and, being one transaction,
    // left the last run's tables: going on would list them under this one.
    if (!paso.siguio() || (paso && !armada))
        return Fin::Fallo;
    // A frame's page reads the whole table: the totals come from that read.
    const bool enPagina = basListados::TotalesEnSuPagina(kCodigo);
    // The fill answers the handler itself: whatever it answered, the page
    // is written with the totals saved so far.
    if (!enPagina)
        basListados::LlenarTotales(c);
    const basListados::Salida salida = [&] {
        struct Quitar {
            EstadoListado& e;
            ~Quitar() { e.bTotalesEnPagina = false; }
        } quitar{e};
        e.bTotalesEnPagina = enPagina;
        return basListados::GenerarListado(kCodigo);
    }();
    if (salida == basListados::Salida::Fallo)
        return Fin::SinPagina;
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

}  // namespace basListados::FiltroLeche
