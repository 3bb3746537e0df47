/*
 * Builds the supplies ledger's listings as HTML pages and writes them to fixed files in the
 * program folder. A listing method reads its rows, lays them out as a list of lines and joins them
 * with CRLF; the writing methods pick the path and hand the page builder to escribir, which
 * settles how a failure is told. The balance, period, costing and product card listings first fill
 * TempInventarioKardex with each item's last count and read it back within the same transaction.
 * The movement and costing listings also need a totals callback, so InstalarTotales has to run
 * before them.
 */
#include "inventory/ListadosKardex.h"

#include "inventory/ReglasKardex.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/CParametrosVarios.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/KeyTable.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"

#include <QSaveFile>

#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kFin = u"\r\n"_s;
const QString kVacio = u"<P><B>No hay movimientos en el kardex registrados para el período</B></P>"_s;
const QString kTabla = u"<TABLE border='1' cellspacing='0' width='90%' class='tablaListado' id='tablaDatos1'>"_s;
// Items without a count take their movements from the ledger's beginning.
const QDate kSiempre(1, 1, 1);

// Qt's escape copies the text character by character, and most cells hold
// nothing to escape: those stay as they are.
QString escapar(const QString& t)
{
    const bool nada = std::none_of(t.cbegin(), t.cend(),
                                   [](QChar c) { return c == u'<' || c == u'>' || c == u'&' || c == u'"'; });
    return nada ? t : t.toHtmlEscaped();
}

QString fecha(const QDate& d)
{
    return db::formatDateTime(d, QTime(), u"dd-mmm-yyyy");
}

QString celda(const QString& valor)
{
    // The non-breaking space follows the text even when it is empty, so a blank value still yields
    // a cell with content.
    return u"<TD>"_s + escapar(valor) + u"&nbsp;</TD>"_s;
}

QString numero(const std::optional<double>& v)
{
    // A missing figure prints as nothing, which keeps "no rows" apart from a sum that came to 0.
    return v ? ReglasKardex::Numero(*v) : QString();
}

QString cabeza(const QString& titulo, bool guion)
{
    // The title goes in unescaped, so callers pass fixed texts and no stored data.
    QString h = u"<HTML><HEAD><meta charset='utf-8'><TITLE>"_s + titulo
                + u"</TITLE><LINK rel='stylesheet' href='styles/Estilos.css' type='text/css'></HEAD>"_s + kFin;
    // Pages whose headings come from ordenable ask for the script, as those headings call
    // sortReport on a click; the plain-table pages pass false.
    if (guion)
        h += u"<script src='js/Utils.js' type='text/javascript'></script>"_s + kFin + kFin;
    return h;
}

QString ordenable(int i, int ancho, bool numerico, const QString& titulo)
{
    // i is the column's zero-based place, handed to sortReport with its kind: ordenable(2, 16,
    // true, ...) gives a width of 16% and sortReport(2, "numero").
    return u"<TH width='%1%' onclick='sortReport(%2, \"%3\");'>%4</TH>"_s.arg(ancho).arg(i).arg(
        numerico ? u"numero"_s : u"Cadena"_s, titulo);
}

// Appended in place: each + of a whole page copied it again.
QString texto(const QString& cabecera, const QStringList& lineas)
{
    QString r = cabecera;
    r += lineas.join(kFin);
    r += kFin;
    return r;
}

// A page with the totals' block after its lines, and its close.
QString conTotales(const QString& cabecera, const QStringList& lineas, const QString& bloque)
{
    // The callers end their lines with the totals table still open after its heading, so bloque
    // continues that table and goes in as markup, unescaped.
    QString r = texto(cabecera, lineas);
    r += bloque;
    r += u"</BODY>"_s;
    r += kFin;
    r += u"</HTML>"_s;
    r += kFin;
    return r;
}

// One item's figures as the balance listings read them.
struct FilaSaldo {
    qint64 id = 0;
    QString descripcion;
    std::optional<QDate> conteo;
    // Unset when the sum found nothing to add, which is not the same as 0: algo() and the cells
    // tell the two apart.
    std::optional<double> inventario, entradas, salidas;
    bool enPeriodo = false;  // an entry or exit between the run's two dates
    // A figure that is unset counts as 0: a count of 10 with entries of 5 and exits of 3 gives 12,
    // and entries of 5 alone give 5.
    double saldo() const { return inventario.value_or(0) + entradas.value_or(0) - salidas.value_or(0); }
    // Presence is tested, not size, so an item whose entries sum to 0 still has something to show.
    bool algo() const { return inventario || entradas || salidas; }
};

// The last-count step: every item's latest count before `antesDe`.
void ultimosConteos(db::Connection& c, const QDate& antesDe)
{
    // The table serves one run at a time: rows left by an earlier run would join old count days to
    // the items read next.
    c.execute(u"DELETE FROM TempInventarioKardex"_s);
    // The bound is strict, so a caller that wants a day's own counts passes the day after it: 11
    // March takes in the counts of 10 March, 10 March leaves them out. date() drops the time,
    // because the readers compare from the start of the count's day.
    c.execute(u"INSERT INTO TempInventarioKardex (IDElemento, FechaInventario) SELECT IDElemento, date(max(Fecha)) "
              "FROM InventarioKardex WHERE Fecha < ? AND IDElemento IS NOT NULL GROUP BY IDElemento"_s,
              {antesDe});
}

// The chosen items (or all) by name, with their count of TempInventarioKardex
// and the entries and exits from its day up to `hasta` (excluded), or from
// `sinConteoDesde` for an item without one; exits only of `cuentas` when
// given. `periodo` marks movements in [desde, hasta) of every account.
std::vector<FilaSaldo> figuras(db::Connection& c, const QList<qint64>& elementos, const QDate& hasta,
                               const QDate& sinConteoDesde, const QList<qint64>& cuentas,
                               const std::optional<QDate>& periodo = std::nullopt)
{
    // The count figure sums that one day's counts, so two partial counts of a day add up. Entries
    // and exits start on the count's own day, which means movements of that day are added to the
    // count. Without a count FechaInventario is Null, the first sum matches no row and coalesce
    // falls back to ?2.
    QString sql = u"SELECT LE.IDElemento, LE.Descripcion, TIK.FechaInventario, "
                  "(SELECT sum(Cantidad) FROM InventarioKardex IK WHERE IK.IDElemento = LE.IDElemento "
                  "AND IK.Fecha >= TIK.FechaInventario AND IK.Fecha < date(TIK.FechaInventario, '+1 day')), "
                  "(SELECT sum(Cantidad) FROM EntradasKardex EK WHERE EK.IDElemento = LE.IDElemento AND EK.Fecha < ?1 "
                  "AND EK.Fecha >= coalesce(TIK.FechaInventario, ?2)), "
                  "(SELECT sum(Cantidad) FROM SalidasKardex SK WHERE SK.IDElemento = LE.IDElemento AND SK.Fecha < ?1 "
                  "AND SK.Fecha >= coalesce(TIK.FechaInventario, ?2)%1), "_s;
    QString cuenta;
    if (!cuentas.isEmpty())
        cuenta = u" AND SK.IDListaCuentasKardex IN (SELECT id FROM "_s
                 + db::fillKeyTable(c, u"kardex_cuentas"_s, cuentas) + u")"_s;
    sql = sql.arg(cuenta);
    // Column 6 exists either way, as a literal 0 when no period is asked, so the reading below
    // keeps its positions. ?3 appears only with a period, and the list of bound values grows under
    // the same condition; the two have to change together.
    sql += periodo ? u"EXISTS (SELECT 1 FROM EntradasKardex EK WHERE EK.IDElemento = LE.IDElemento AND EK.Fecha >= ?3 "
                     "AND EK.Fecha < ?1) OR EXISTS (SELECT 1 FROM SalidasKardex SK WHERE SK.IDElemento = "
                     "LE.IDElemento AND SK.Fecha >= ?3 AND SK.Fecha < ?1) "_s
                   : u"0 "_s;
    sql += u"FROM ListaElementos LE LEFT JOIN TempInventarioKardex TIK ON LE.IDElemento = TIK.IDElemento"_s;
    if (!elementos.isEmpty())
        sql += u" WHERE LE.IDElemento IN (SELECT id FROM "_s + db::fillKeyTable(c, u"kardex_elementos"_s, elementos)
               + u")"_s;
    // The key breaks ties between items of the same name, so the order stays the same from run to
    // run.
    sql += u" ORDER BY LE.Descripcion, LE.IDElemento"_s;
    auto st = c.prepare(sql);
    QVariantList p{hasta, sinConteoDesde};
    if (periodo)
        p << *periodo;
    st.bindAll(p);
    // SQL's sum over no rows is Null; it is kept as an unset figure instead of becoming 0.
    const auto num = [&](int i) { return st.value(i).isNull() ? std::nullopt : std::optional<double>(st.value(i).toDouble()); };
    std::vector<FilaSaldo> r;
    while (st.next()) {
        FilaSaldo f;
        f.id = st.value(0).toLongLong();
        f.descripcion = st.value(1).toString();
        if (!st.value(2).isNull())
            f.conteo = ReglasKardex::Dia(ReglasKardex::TextoFecha(st.value(2)));
        f.inventario = num(3);
        f.entradas = num(4);
        f.salidas = num(5);
        f.enPeriodo = st.value(6).toLongLong() != 0;
        r.push_back(std::move(f));
    }
    return r;
}

// The listing's reads in one transaction, so TempInventarioKardex holds
// this run's counts from its filling to its last read.
template <typename F>
auto enTransaccion(db::Connection& c, F&& f)
{
    // shared_from_this needs the connection to be held by a shared_ptr already. If f throws, the
    // commit is skipped and the exception goes on to the caller. The callers return finished
    // values, with their statements closed inside f, so nothing is still reading when the commit
    // comes.
    db::Transaction t(c.shared_from_this());
    auto r = f();
    t.commit();
    return r;
}

QString filasSaldo(const std::vector<FilaSaldo>& filas, bool filtrado)
{
    QStringList l;
    for (const auto& f : filas) {
        // An item with no figure leaves the balance cell blank instead of showing 0. filtrado
        // picks the balance's format, one or two decimals or the ledger's own number format; the
        // other figures use the ledger's format in both cases.
        l << u"<TR>"_s << celda(f.descripcion) << celda(f.conteo ? fecha(*f.conteo) : QString())
          << celda(numero(f.inventario)) << celda(numero(f.entradas)) << celda(numero(f.salidas))
          << celda(!f.algo() ? QString()
                             : filtrado ? ListadosKardex::UnoODosDecimales(f.saldo()) : ReglasKardex::Numero(f.saldo()))
          << u"</TR>"_s;
    }
    return l.join(kFin);
}

// The totals rows are the listing's step 17: a failure there is told
// under the listing's name and the window's; going on writes the page
// without them, leaving writes no page (the handler has heard of it).
QString totalesDelListado(const QString& procedimiento, const ListadosKardex::Totales& totales, db::Connection& c,
                          const QStringList& columnas, const QList<QStringList>& filas)
{
    // The trap tells a failure of the callback itself. The kCancelled thrown after it is the sign
    // by which escribir writes no page and returns false, without telling the failure a second
    // time.
    QString bloque;
    if (!AtraparErrores(procedimiento, u"frmKardexInventario"_s, [&] { bloque = totales(c, columnas, filas); }, 17)
             .siguio())
        throw db::makeError(db::err::kCancelled);  // told already: no page, nothing more said
    return bloque;
}

// Without `error` a failure is thrown, for the caller's trap to hand on;
// one the handler was told of already writes no page and is not thrown.
bool escribir(const QString& ruta, const std::function<QString()>& pagina, QString* error)
{
    QString html;
    try {
        // The page is built whole before the file is opened, so a failed read leaves the page
        // already on disk as it was. Only db::Error is caught here; other exceptions pass through
        // to the caller.
        html = pagina();
    } catch (const db::Error& e) {
        // This comes before the test of error on purpose: a failure already told must not be
        // rethrown even when the caller gave no place for the text.
        if (e.number == db::err::kCancelled) {
            if (error)
                *error = e.description;
            return false;
        }
        if (!error)
            throw;
        *error = e.description;
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place on commit, so a write that fails
    // halfway does not leave a cut page under the real name.
    QSaveFile f(ruta);
    // UTF-8 has to match the charset that cabeza declares. Opening, writing and committing are
    // tested in that order, and the first to fail supplies errorString().
    if (!f.open(QIODevice::WriteOnly) || f.write(html.toUtf8()) < 0 || !f.commit()) {
        if (!error)
            throw db::Error(ControlErrores::Err::ErrorAccesoRuta, u"No se pudo escribir "_s + ruta + u": "_s + f.errorString());
        *error = f.errorString();
        return false;
    }
    return true;
}

ListadosKardex::Totales& totalesInstalados()
{
    // A local static is built on first use, so the callback can be installed even while other
    // units' globals are still being set up.
    static ListadosKardex::Totales t;
    return t;
}

// "col IN (…)" over the connection's key table, or nothing for no restriction.
QString enClaves(db::Connection& c, const QString& columna, const QString& tabla, const QList<qint64>& ids)
{
    // Building the text also fills the key table on c, so the clause has to run on that same
    // connection. An empty list means no restriction, not an empty result.
    return ids.isEmpty() ? QString()
                         : u" AND "_s + columna + u" IN (SELECT id FROM "_s + db::fillKeyTable(c, tabla, ids) + u")"_s;
}

QString totalCabeza(int i, int ancho, bool numerico, const QString& titulo)
{
    // The last three texts go in through one arg call, so a percent sign with a digit in a title
    // is not taken for a place marker.
    return u"<TH  width='%1%' id='totalColumna%2' tipoDato='%3' %4>%5</TH>"_s.arg(ancho).arg(i).arg(
        numerico ? u"Numero"_s : u"Cadena"_s, ListadosKardex::AtributosFila(), titulo);
}

}  // namespace

void ListadosKardex::InstalarTotales(Totales totales)
{
    // The new callback replaces the one before. Installing an empty one makes ListadoKardex and
    // ListadoSaldosContabilidad throw until another is set.
    totalesInstalados() = std::move(totales);
}

QString ListadosKardex::AtributosFila()
{
    return u" onmouseover=\"style.cursor='hand'; style.color='brown'\" onmouseout=\"style.color='black'\""_s;
}

namespace {

// A value stored as 0 (or none) is the item's mean entry cost of the
// window times the quantity: the window's sums are differences of each
// item's running sums by day, from one ordered read of the entries.
class CostoPromedio {
public:
    // Reads the entries from the beginning up to and including fin, not just the listing's period,
    // because an exit's cost window may open before the period does. It is meant to run once per
    // object: a second call would add its days after the sums already held and break their order.
    void leer(db::Connection& c, const QDate& fin, int meses)
    {
        meses_ = meses;
        auto e = c.prepare(u"SELECT IDElemento, date(Fecha), sum(Valor), sum(Cantidad) FROM EntradasKardex "
                           "WHERE IDElemento IS NOT NULL AND Fecha < ? GROUP BY IDElemento, date(Fecha) "
                           "ORDER BY IDElemento, date(Fecha)"_s);
        e.bindAll({fin.addDays(1)});
        while (e.next()) {
            // The query's order by item and day is what makes this a running sum. Entries of 10
            // units for 100 and later 5 units for 80 leave the pairs (100, 10) and (180, 15). A
            // Null sum reads as 0.
            auto& v = acumulado_[e.value(0).toLongLong()];
            const double pv = v.empty() ? 0 : v.back().valor, pq = v.empty() ? 0 : v.back().cantidad;
            v.push_back({QDate::fromString(e.value(1).toString(), Qt::ISODate), pv + e.value(2).toDouble(),
                         pq + e.value(3).toDouble()});
        }
    }

    // Both ends come from hasta, so the window's value and quantity are the sums up to the exit's
    // day less the sums up to the day before the window opens.
    std::optional<double> costo(qint64 id, const QDate& dia, double cantidad) const
    {
        const Acumulado* h = hasta(id, dia);
        // With 6 months and an exit on 15 July this takes the sums up to 14 January, so entries
        // from 15 January to 15 July, both included, make the mean.
        const Acumulado* d = hasta(id, dia.addMonths(-meses_).addDays(-1));
        const double q = (h ? h->cantidad : 0) - (d ? d->cantidad : 0);
        // No cost is given when the item had no entry by that day, when both ends land on the same
        // sums (no entry inside the window), or when the window's quantity is 0 and cannot divide.
        if (!h || h == d || q == 0)
            return std::nullopt;
        // With sums of (180, 15) and nothing before the window, the mean is 180 / 15 = 12, and an
        // exit of 3 units costs 36.
        return ((h->valor - (d ? d->valor : 0)) / q) * cantidad;
    }

private:
    struct Acumulado {
        QDate dia;
        double valor, cantidad;
    };

    // The running sums on or before a day, none before the first entry.
    const Acumulado* hasta(qint64 id, const QDate& dia) const
    {
        const auto it = acumulado_.find(id);
        if (it == acumulado_.end())
            return nullptr;
        const auto& v = it->second;
        // upper_bound finds the first day after dia, so the element before it is the last one on
        // or before dia. It relies on the ascending days that leer stores. When the first day is
        // already later there is no element before it, hence nullptr.
        auto k = std::upper_bound(v.begin(), v.end(), dia, [](const QDate& d, const Acumulado& a) { return d < a.dia; });
        return k == v.begin() ? nullptr : &*(k - 1);
    }

    std::unordered_map<qint64, std::vector<Acumulado>> acumulado_;
    int meses_ = 6;
};

QString SqlEntradas(db::Connection& c, const ListadosKardex& k, QVariantList& p)
{
    // LeerMovimientos takes these columns by position, so their order cannot change alone. The
    // left joins keep a movement whose item, supplier or reason is not found; its name is then
    // Null and the cell empty.
    QString sql = u"SELECT EK.IDElemento, EK.Fecha, LE.Descripcion, P.Nombre, EK.Factura, M.Descripcion, EK.Cantidad, "
                  "EK.Valor, EK.Usuario FROM EntradasKardex EK "
                  "LEFT JOIN ListaElementos LE ON LE.IDElemento = EK.IDElemento "
                  "LEFT JOIN Proveedores P ON P.IDProveedores = EK.IDProveedor "
                  "LEFT JOIN ListaMotivosCompraKardex M ON M.IDListaMotivosCompraKardex = EK.IDMotivoCompraKardex "
                  "WHERE EK.Fecha >= ? AND EK.Fecha < ?"_s
                  + enClaves(c, u"EK.IDElemento"_s, u"kardex_elementos"_s, k.sIdElementos)
                  + enClaves(c, u"EK.IDProveedor"_s, u"kardex_proveedores"_s, k.sIdProveedores);
    // The marks are positional. p arrives holding the two dates, and the invoices are added after
    // them, in the order in which their marks stand in the text.
    if (!k.sFacturas.isEmpty()) {
        QStringList marcas;
        for (const auto& f : k.sFacturas) {
            marcas << u"?"_s;
            p << f;
        }
        // coalesce lets an empty invoice in the list also match the rows where the invoice is
        // Null.
        sql += u" AND coalesce(EK.Factura, '') IN ("_s + marcas.join(u", "_s) + u")"_s;
    }
    return sql + u" ORDER BY EK.Fecha, EK.IDEntradaKardex"_s;
}

QString SqlSalidas(db::Connection& c, const ListadosKardex& k)
{
    // From the fourth column on these positions differ from those of SqlEntradas: quantity and
    // value are 4 and 5 here, 6 and 7 there. LeerMovimientos and the column names in ListadoKardex
    // follow each layout.
    return u"SELECT SK.IDElemento, SK.Fecha, LE.Descripcion, M.Descripcion, SK.Cantidad, SK.Valor, "
           "CK.Descripcion, A.Nombre, SK.Usuario "_s
           "FROM SalidasKardex SK LEFT JOIN ListaElementos LE ON LE.IDElemento = SK.IDElemento "
           "LEFT JOIN ListaMotivosSalidaKardex M ON M.IDListaMotivosSalidaKardex = SK.IDMotivoSalidaKardex "
           "LEFT JOIN ListaCuentasKardex CK ON CK.IDListaCuentasKardex = SK.IDListaCuentasKardex "
           "LEFT JOIN Animales A ON A.IDAnimal = SK.IDAnimal "
           "WHERE SK.Fecha >= ? AND SK.Fecha < ?"_s
           + enClaves(c, u"SK.IDElemento"_s, u"kardex_elementos"_s, k.sIdElementos)
           + enClaves(c, u"SK.IDMotivoSalidaKardex"_s, u"kardex_motivos"_s, k.sIdMotivos)
           + enClaves(c, u"SK.IDListaCuentasKardex"_s, u"kardex_cuentas"_s, k.sIdCuentasKardex)
           + u" ORDER BY SK.Fecha, SK.IDSalidaKardex"_s;
}

// The cells read straight from the statement where the stored value gives
// the same text or number as its typed reading, which a year of exits
// would otherwise pay for value by value; anything else is read typed, as
// before.
class CeldasMovimiento {
public:
    // Keeps a reference and reads whatever row the statement stands on, so one object serves the
    // whole loop and must not outlive the statement.
    explicit CeldasMovimiento(db::Statement& st) : st_(st) {}

    QString leido(int i) const
    {
        switch (st_.cellType(i)) {
        case db::CellType::Null: return QString();
        case db::CellType::Integer: return QString::number(st_.int64(i));
        case db::CellType::Text: return st_.text(i);
        default: return st_.value(i).toString();
        }
    }

    // The number as value(i).toDouble() reads it; none for a Null.
    std::optional<double> cifra(int i) const
    {
        switch (st_.cellType(i)) {
        case db::CellType::Null: return std::nullopt;
        case db::CellType::Integer:
        case db::CellType::Real: return st_.real(i);
        default: return st_.value(i).toDouble();
        }
    }

    QString num(int i) const
    {
        const auto v = cifra(i);
        return v ? ReglasKardex::Numero(*v) : QString();
    }

    qint64 entero(int i) const
    {
        return st_.cellType(i) == db::CellType::Integer ? st_.int64(i) : st_.value(i).toLongLong();
    }

    // A stored yyyy-MM-dd is its own day, and its ISO text: a valid day of
    // a four-digit year prints back as the same ten characters. Any other
    // form goes through the typed reading and the ledger's date rule.
    std::optional<QDate> dia(int i, QString& iso) const
    {
        // A cell that is not text gives an empty view, so the length test sends it to the typed
        // reading below.
        if (const QByteArrayView texto = st_.cellType(i) == db::CellType::Text ? st_.utf8(i) : QByteArrayView();
            texto.size() == 10) {
            const char* t = texto.data();
            const auto digito = [&](int k) { return t[k] >= '0' && t[k] <= '9'; };
            // The ten characters are tested before any arithmetic: digits in eight places and a
            // dash at 4 and 7. "2024-03-05" passes, while "05/03/2024" falls through.
            if (digito(0) && digito(1) && digito(2) && digito(3) && t[4] == '-' && digito(5) && digito(6)
                && t[7] == '-' && digito(8) && digito(9)) {
                // Each digit is weighed by its place: "2024" is 2*1000 + 0*100 + 2*10 + 4, and
                // "03" is 0*10 + 3.
                const QDate d((t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0'),
                              (t[5] - '0') * 10 + (t[6] - '0'), (t[8] - '0') * 10 + (t[9] - '0'));
                // The shape alone is not enough: "2024-02-30" has its digits in place but is no
                // day, and goes on to the ledger's date rule.
                if (d.isValid()) {
                    iso = QString::fromLatin1(t, 10);
                    return d;
                }
            }
        }
        // When no day can be read iso is emptied too, so the date cell is blank and does not keep
        // an older text.
        const auto d = ReglasKardex::Dia(ReglasKardex::TextoFecha(st_.value(i)));
        iso = d ? d->toString(Qt::ISODate) : QString();
        return d;
    }

private:
    db::Statement& st_;
};

// The movements' rows, nine cells each, with an exit's missing value
// costed at the window's mean.
QList<QStringList> LeerMovimientos(db::Statement& st, bool entradas, const CostoPromedio& promedio)
{
    const CeldasMovimiento m(st);
    QList<QStringList> filas;
    while (st.next()) {
        QString iso;
        const auto dia = m.dia(1, iso);
        QStringList f;
        f.reserve(9);  // both kinds' nine cells, without growing the row
        // The first four cells are laid out alike for both kinds. Cell 0 is the item's key, kept
        // for the totals callback; the page itself does not show it.
        f << m.leido(0) << iso << m.leido(2) << m.leido(3);
        if (entradas)
            f << m.leido(4) << m.leido(5) << m.num(6) << m.num(7) << m.leido(8);
        else {
            std::optional<double> valor;
            const auto guardado = m.cifra(5);
            // A stored 0 counts as missing, the same as Null. The mean needs the exit's day to
            // place its window, so a row without a readable day keeps an empty value cell, as does
            // one for which costo finds no mean.
            if (guardado && *guardado != 0)
                valor = guardado;
            else if (dia)
                valor = promedio.costo(m.entero(0), *dia, m.cifra(4).value_or(0));
            f << m.num(4) << (valor ? ListadosKardex::UnoODosDecimales(*valor) : QString()) << m.leido(6)
              << m.leido(7) << m.leido(8);
        }
        filas << std::move(f);
    }
    return filas;
}

// One column's heading in both tables of the page. The list and the totals have widths and kinds
// of their own, since the same column may sort as a number in one and stand as text in the other.
struct ColumnaMovimiento {
    const char* titulo;
    int ancho, anchoTotal;
    bool numerico, numericoTotal;
};

// The rows' lines as one text, joined as the list joins its lines; each
// line break goes in with the tag after it.
QString CuerpoMovimientos(const QList<QStringList>& filas)
{
    const QString abreFila = kFin + u"<TR>"_s, abreCelda = kFin + u"<TD>"_s, cierraFila = kFin + u"</TR>"_s;
    QString cuerpo;
    // A rough size per row, set aside at once so that a long listing does not move the text again
    // and again as it grows; a wrong guess costs only memory or another move.
    cuerpo.reserve(filas.size() * 256);
    for (const auto& f : filas) {
        // The first row goes without a line break, because joining the page's lines already puts
        // one before this text.
        cuerpo += cuerpo.isEmpty() ? u"<TR>"_s : abreFila;
        // Starts at 1 to pass over the item's key in cell 0; the eight cells left line up with the
        // eight headings of PaginaMovimientos.
        for (int i = 1; i < f.size(); ++i) {
            cuerpo += abreCelda;
            cuerpo += escapar(f.at(i));
            cuerpo += u"&nbsp;</TD>"_s;
        }
        cuerpo += cierraFila;
    }
    return cuerpo;
}

QString PaginaMovimientos(bool entradas, const QDate& inicio, const QDate& fin, const QStringList& facturas,
                          const QList<QStringList>& filas, const QString& bloque)
{
    // Both tables hold eight headings, in the order of cells 1 to 8 as LeerMovimientos lays them
    // out. The loops below count to 8 by hand, so a new column means changing these tables, the
    // loops, the reader and the SQL.
    static const ColumnaMovimiento kEntradas[] = {
        {"Fecha", 10, 10, false, false},    {"Elemento", 25, 15, false, false}, {"Proveedor", 15, 15, false, false},
        {"Factura", 15, 15, false, false},  {"Motivo", 15, 15, false, false},   {"Cantidad", 10, 10, true, true},
        {"Valor", 10, 10, true, true},      {"Usuario", 10, 10, true, true}};
    static const ColumnaMovimiento kSalidas[] = {
        {"Fecha", 15, 15, false, false},       {"Elemento", 25, 15, false, false},
        {"Motivo", 20, 20, false, false},      {"Cantidad", 5, 5, true, true},
        {"Valor Total", 5, 5, true, true},     {"Cuenta kardex", 15, 15, false, false},
        {"Animal", 15, 15, true, false},       {"Usuario", 15, 15, true, false}};
    const ColumnaMovimiento* cols = entradas ? kEntradas : kSalidas;
    const QString titulo = entradas ? u"Entradas"_s : u"Salidas"_s;

    QStringList l;
    l << u"<BODY>"_s << u"<H2>"_s + titulo + u"</H2>"_s << u"<P><B>Fecha de Inicio:</B>"_s + fecha(inicio) + u"</P>"_s
      << u"<P><B>Fecha de Corte:</B>"_s + fecha(fin) + u"</P>"_s << u"<BR>"_s;
    // On the exits page facturas is printed as the names of the ledger accounts. For entries the
    // same list has served as the invoice filter in SqlEntradas and is not printed.
    l << (!entradas && !facturas.isEmpty()
              ? u"<H2>Cuentas de kardex: "_s + escapar(facturas.join(u", "_s)) + u"</H2><BR>"_s
              : u"<BR>"_s)
      << u"<BR>"_s;
    if (filas.isEmpty()) {
        l << kVacio;
    } else {
        l << kTabla << u"<THEAD>"_s << u"<TR>"_s;
        for (int i = 0; i < 8; ++i)
            l << ordenable(i, cols[i].ancho, cols[i].numerico, QString::fromUtf8(cols[i].titulo));
        l << u"</TR>"_s << u"</THEAD>"_s << u"<TBODY>"_s;
        l << CuerpoMovimientos(filas) << u"</TBODY>"_s << u"</TABLE>"_s;
    }
    // The totals table has one blank heading before the eight columns, for the label of each
    // totals row. It is written even when the period has no movements.
    l << u"<H2>Totales</H2>"_s << u"<TABLE border='1' cellspacing='0' width='90%'>"_s << u"<THEAD>"_s << u"<TR>"_s
      << u"<TH  width='10%'>&nbsp;</TH>"_s;
    for (int i = 0; i < 8; ++i)
        l << totalCabeza(i, cols[i].anchoTotal, cols[i].numericoTotal, QString::fromUtf8(cols[i].titulo));
    l << u"</TR>"_s << u"</THEAD>"_s;
    return conTotales(cabeza(titulo, true), l, bloque);
}

}  // namespace

QString ListadosKardex::ListadoKardex(db::Connection& c, const QString& tipo, const QDate& inicio,
                                      const QDate& fin) const
{
    const Totales& totales = totalesInstalados();
    // Tested before any read, so a listing that cannot be finished stops without querying.
    if (!totales)
        throw db::Error(0, u"Los totales de los listados no están disponibles."_s);
    // Any kind other than "Entradas" is treated as exits.
    const bool entradas = tipo == u"Entradas"_s;
    // The day after fin, compared with <, takes in the whole last day even where Fecha carries a
    // time: a fin of 31 March reads everything before 1 April.
    QVariantList p{inicio, fin.addDays(1)};
    // Stays empty for entries, which show their stored value. For exits it is filled before the
    // rows are read, and a period setting that is no number becomes 0 months, which narrows the
    // window to the exit's own day.
    CostoPromedio promedio;
    QString sql;
    if (entradas) {
        sql = SqlEntradas(c, *this, p);
    } else {
        // A settings object of its own: the period as the file holds it now.
        promedio.leer(c, fin, CParametrosVarios(c.shared_from_this()).PeriodoCostoPromedio().toInt());
        sql = SqlSalidas(c, *this);
    }
    auto st = c.prepare(sql);
    st.bindAll(p);
    const QList<QStringList> filas = LeerMovimientos(st, entradas, promedio);
    // The names the totals callback finds the cells by. They match the nine cells of a row by
    // position, so the two lists follow the two branches of LeerMovimientos.
    const QStringList columnas =
        entradas ? QStringList{u"IDElemento"_s, u"Fecha"_s, u"Elemento"_s, u"Dato"_s, u"Factura"_s, u"Motivo"_s,
                               u"Cantidad"_s, u"Valor"_s, u"Usuario"_s}
                 : QStringList{u"IDElemento"_s, u"Fecha"_s, u"Elemento"_s, u"Dato"_s, u"Cantidad"_s, u"Valor"_s,
                               u"CuentaKardex"_s, u"Animal"_s, u"Usuario"_s};
    const QString bloque = totalesDelListado(u"ListadoKardex"_s, totales, c, columnas, filas);
    return PaginaMovimientos(entradas, inicio, fin, sFacturas, filas, bloque);
}

QString ListadosKardex::ListadoSaldosContabilidad(db::Connection& c, const QDate& inicio, const QDate& fin) const
{
    const Totales& totales = totalesInstalados();
    if (!totales)
        throw db::Error(0, u"Los totales de los listados no están disponibles."_s);
    const QDate primero(fin.year(), fin.month(), 1);
    struct Costeo {
        QString descripcion;
        double cantInv, valInv, cantEnt, valEnt, disp, valDisp, unitario, cantSal, valSal, cantFin, valFin;
    };
    const std::vector<Costeo> filas = enTransaccion(c, [&] {
        // The opening count is the last one on or before the first day of the end month. With fin
        // on 20 May a count of 1 May opens the item, and one of 10 May is not used.
        ultimosConteos(c, primero.addDays(1));
        const QString suma = u"(SELECT sum(%1) FROM %2 T WHERE T.IDElemento = LE.IDElemento AND %3)"_s;
        const QString conteo = u"T.Fecha >= TIK.FechaInventario AND T.Fecha < date(TIK.FechaInventario, '+1 day')"_s;
        // Movements run from the count's day, which may lie before inicio, through the end of fin;
        // an item without a count starts at inicio.
        const QString rango = u"T.Fecha >= coalesce(TIK.FechaInventario, ?1) AND T.Fecha < ?2"_s;
        QString cuenta;
        if (!sIdCuentasKardex.isEmpty())
            cuenta = u" AND T.IDListaCuentasKardex IN (SELECT id FROM "_s
                     + db::fillKeyTable(c, u"kardex_cuentas"_s, sIdCuentasKardex) + u")"_s;
        QStringList cols;
        // The loop fixes the result's positions: quantities of counts, entries and exits are
        // columns 2, 3 and 4, their values 5, 6 and 7. The readings below depend on it. The
        // account filter narrows exits alone.
        for (const char* campo : {"Cantidad", "Valor"}) {
            const QString f = QLatin1String(campo);
            cols << suma.arg(f, u"InventarioKardex"_s, conteo) << suma.arg(f, u"EntradasKardex"_s, rango)
                 << suma.arg(f, u"SalidasKardex"_s, rango + cuenta);
        }
        // Column 8 tells whether the item moved between inicio and fin, whatever its count day and
        // whatever accounts are chosen.
        cols << u"EXISTS (SELECT 1 FROM EntradasKardex T WHERE T.IDElemento = LE.IDElemento AND T.Fecha >= ?1 AND "
                "T.Fecha < ?2) OR EXISTS (SELECT 1 FROM SalidasKardex T WHERE T.IDElemento = LE.IDElemento AND "
                "T.Fecha >= ?1 AND T.Fecha < ?2)"_s;
        QString sql = u"SELECT LE.Descripcion, TIK.FechaInventario IS NOT NULL, "_s + cols.join(u", "_s)
                      + u" FROM ListaElementos LE LEFT JOIN TempInventarioKardex TIK ON LE.IDElemento = TIK.IDElemento"_s;
        if (!sIdElementos.isEmpty())
            sql += u" WHERE LE.IDElemento IN (SELECT id FROM "_s
                   + db::fillKeyTable(c, u"kardex_elementos"_s, sIdElementos) + u")"_s;
        sql += u" ORDER BY LE.Descripcion, LE.IDElemento"_s;
        auto st = c.prepare(sql);
        st.bindAll({inicio, fin.addDays(1)});
        const auto n = [&](int i) { return st.value(i).isNull() ? 0.0 : st.value(i).toDouble(); };
        const auto r2 = [](double v) { return ReglasKardex::Redondear(v, 2); };
        std::vector<Costeo> r;
        while (st.next()) {
            const bool conConteo = st.value(1).toBool();
            // With bExcluirNulos an item goes when it has no counted quantity and did not move in
            // the period, even if older movements gave it sums.
            if (bExcluirNulos && st.value(2).isNull() && !st.value(8).toBool())
                continue;
            Costeo k;
            k.descripcion = st.value(0).toString();
            // Without a count by the first day of the end month the item
            // opens at zero, its movements counted from the start date.
            k.cantInv = r2(conConteo ? n(2) : 0);
            k.valInv = r2(conConteo ? n(5) : 0);
            k.cantEnt = n(3);
            k.valEnt = n(6);
            k.cantSal = n(4);
            k.valSal = n(7);
            // A count of 10 worth 100 and entries of 5 worth 80 give 15 available worth 180, at 12
            // each. Exits of 3 worth 36 then leave 12 worth 144. Each derived figure is rounded
            // before the next one uses it, so the steps follow from the rounded amounts.
            k.disp = r2(k.cantInv + k.cantEnt);
            k.valDisp = r2(k.valInv + k.valEnt);
            // Nothing available would mean dividing by zero, so the unit value is set to 0.
            k.unitario = k.disp == 0 ? 0 : r2(k.valDisp / k.disp);
            k.cantFin = r2(k.disp - k.cantSal);
            k.valFin = r2(k.valDisp - k.valSal);
            r.push_back(k);
        }
        return r;
    });

    // Thirteen names for the totals callback. The first stands for an empty cell that each row
    // carries in front, so that the description sits in the second cell as the names say; the
    // page's twelve titles leave it out.
    const QStringList columnas{u"Dumy"_s,           u"Descripcion"_s,     u"SaldoAnterior"_s,   u"ValorAnterior"_s,
                               u"CantidadEntrada"_s, u"ValorEntrada"_s,   u"CantidadDisponible"_s,
                               u"ValorDisponible"_s, u"ValorUnitario"_s,  u"CantidadSalida"_s,  u"ValorSalida"_s,
                               u"CantidadFinal"_s,   u"ValorTotal"_s};
    const QStringList titulos{u"Elemento"_s,
                              u"Inventario Inicial Cantidad"_s,
                              u"Valor Inventario Inicial"_s,
                              u"Entradas Cantidad"_s,
                              u"Valor Entradas"_s,
                              u"Inventario Disponible Cantidad"_s,
                              u"Valor Inventario Disponible"_s,
                              u"Valor Unitario Promedio"_s,
                              u"Salidas Inventario Cantidad"_s,
                              u"Valor Salidas Inventario"_s,
                              u"Inventario Final Cantidad"_s,
                              u"Valor Inventario Final"_s};
    QList<QStringList> datos;
    QStringList l;
    l << u"<BODY>"_s << u"<H2>Costeo en un Periodo</H2>"_s
      << u"<P><B>Fecha de Inicio:</B>"_s + fecha(inicio) + u"</P>"_s
      << u"<P><B>Fecha de Finalización:</B>"_s + fecha(fin) + u"</P>"_s << u"<BR>"_s;
    l << (sFacturas.isEmpty() ? u"<BR>"_s
                              : u"<H3>Cuentas de kardex: "_s + escapar(sFacturas.join(u", "_s)) + u"</H3><BR>"_s);
    const auto td = [](const QString& t) { return u"<TD>"_s + (t.isEmpty() ? u"&nbsp;"_s : escapar(t)) + u"</TD>"_s; };
    // Quantities in the number format, values in the currency format.
    const auto q = [](double v) { return db::formatNumber(v, u"Standard"); };
    const auto m = [](double v) { return db::formatNumber(v, u"Currency"); };
    if (filas.empty()) {
        l << u"<P><B>No hay costeos en el kardex registrados para el período</B></P>"_s;
    } else {
        l << kTabla << u"<THEAD>"_s << u"<TR>"_s;
        for (int i = 0; i < titulos.size(); ++i)
            l << ordenable(i, i == 0 ? 12 : 8, i != 0, titulos.at(i));
        l << u"</TR>"_s << u"</THEAD>"_s;
        for (const auto& k : filas) {
            // Runs beside v and marks the quantities. The unit value in the seventh place is
            // money, which is why the marks do not simply alternate; adding a figure means
            // changing both arrays and the loop's 11.
            static constexpr bool kCantidad[] = {true, false, true, false, true, false,
                                                 false, true, false, true, false};
            const double v[] = {k.cantInv, k.valInv, k.cantEnt, k.valEnt, k.disp,  k.valDisp,
                                k.unitario, k.cantSal, k.valSal, k.cantFin, k.valFin};
            QStringList fila{QString(), k.descripcion};
            l << u"<TR>"_s + td(k.descripcion);
            for (int i = 0; i < 11; ++i) {
                // The callback receives the figure in the ledger's number format, while the page
                // shows the Standard or Currency one, so the totals do not have to read currency
                // text.
                fila << ReglasKardex::Numero(v[i]);
                l << td(kCantidad[i] ? q(v[i]) : m(v[i]));
            }
            l << u"</TR>"_s;
            datos << fila;
        }
        l << u"</TABLE>"_s;
    }
    const QString bloque = totalesDelListado(u"ListadoSaldosContabilidad"_s, totales, c, columnas, datos);
    l << u"<H2>Totales</H2>"_s << u"<TABLE border='1' cellspacing='0' width='90%'>"_s << u"<THEAD>"_s << u"<TR>"_s
      << u"<TH  width='3%'>&nbsp;</TH>"_s;
    for (int i = 0; i < titulos.size(); ++i)
        l << totalCabeza(i, i == 0 ? 9 : 8, i != 0, titulos.at(i));
    l << u"</TR>"_s << u"</THEAD>"_s;
    return conTotales(cabeza(u"Costeo en un periodo"_s, true), l, bloque);
}

ListadosKardex& ListadosKardex::Programa()
{
    // One object shared by the whole program: filters set on it stay for the next caller until
    // changed.
    static ListadosKardex programa;
    return programa;
}

QString ListadosKardex::UnoODosDecimales(double valor)
{
    const double r = ReglasKardex::Redondear(valor, 2);
    QString t = QString::number(r, 'f', 2);
    // One trailing zero is dropped, not two: 12.34 stays, 12.50 becomes 12.5 and 12.00 becomes
    // 12.0.
    if (t.endsWith(u'0'))
        t.chop(1);
    // A negative zero left by the rounding would print as -0.0, so it is turned into 0.0.
    return t == u"-0.0"_s ? u"0.0"_s : t;
}

QString ListadosKardex::ListadoSaldos(db::Connection& c, const QDate& corte) const
{
    auto filas = enTransaccion(c, [&] {
        // Only counts before the day of corte can open the balance, while the movements run
        // through corte itself.
        ultimosConteos(c, corte);
        return figuras(c, sIdElementos, corte.addDays(1), kSiempre, {});
    });
    // An item without a count or movements is dropped, but one whose balance comes to 0 stays,
    // since algo() looks at the figures and not at their sum.
    if (bExcluirNulos)
        std::erase_if(filas, [](const FilaSaldo& f) { return !f.algo(); });
    QStringList l;
    l << u"<BODY>"_s << u"<H2>Saldos</H2>"_s << u"<P><B>Fecha de Corte:</B>"_s + fecha(corte) + u"</P>"_s << u"<BR>"_s
      << u"<BR>"_s << u"<BR>"_s;
    if (filas.empty()) {
        l << kVacio;
    } else {
        l << kTabla << u"<THEAD>"_s << u"<TR>"_s << ordenable(0, 20, false, u"Elemento"_s)
          << ordenable(1, 16, false, u"Fecha Inventario"_s) << ordenable(2, 16, true, u"Cantidad Inicial"_s)
          << ordenable(3, 16, true, u"Entradas"_s) << ordenable(4, 16, true, u"Salidas"_s)
          << ordenable(5, 16, true, u"Saldo"_s) << u"</TR>"_s << u"</THEAD>"_s << filasSaldo(filas, true)
          << u"</TABLE>"_s;
    }
    l << u"</BODY>"_s << u"</HTML>"_s;
    return texto(cabeza(u"Saldos"_s, true), l);
}

QString ListadosKardex::ListadoSaldosSinFiltro(db::Connection& c, const QDate& corte)
{
    const auto filas = enTransaccion(c, [&] {
        // Here a count made on the day of corte does open the balance. This listing takes all
        // items and keeps those without figures.
        ultimosConteos(c, corte.addDays(1));
        return figuras(c, {}, corte.addDays(1), kSiempre, {});
    });
    QStringList l;
    l << u"<BODY>"_s << u"<H2>Saldos</H2>"_s << u"<P><B>Fecha de Corte:</B>"_s + fecha(corte) + u"</P>"_s << u"<BR>"_s
      << u"<BR>"_s << u"<BR>"_s;
    if (filas.empty()) {
        l << kVacio;
    } else {
        l << u"<TABLE border='1' width='100%'>"_s << u"<TR>"_s << u"<TH >Elemento</TH>"_s
          << u"<TH >Fecha Inventario</TH>"_s << u"<TH >Cantidad Inicial</TH>"_s << u"<TH >Entradas</TH>"_s
          << u"<TH >Salidas</TH>"_s << u"<TH >Saldo</TH>"_s << u"</TR>"_s << filasSaldo(filas, false) << u"</TABLE>"_s;
    }
    l << u"</BODY>"_s << u"</HTML>"_s;
    return texto(cabeza(u"Saldos"_s, false), l);
}

QString ListadosKardex::ListadoMovimientosSinFiltro(db::Connection& c, const QString& tipo, const QDate& inicio,
                                                   const QDate& fin)
{
    const bool entradas = tipo == u"Entradas"_s;
    // The kind names the page only as one of the two, never as a path or markup.
    const QString titulo = entradas ? u"Entradas"_s : u"Salidas"_s;
    // Supplier and reason come from text columns of the movement rows themselves, not from the
    // lists that the filtered listing joins.
    auto st = c.prepare(entradas ? u"SELECT M.Fecha, LE.Descripcion, M.Proveedor, M.Cantidad FROM EntradasKardex M "
                                   "LEFT JOIN ListaElementos LE ON LE.IDElemento = M.IDElemento "
                                   "WHERE M.Fecha >= ? AND M.Fecha < ? ORDER BY M.Fecha, M.IDEntradaKardex"_s
                                 : u"SELECT M.Fecha, LE.Descripcion, M.Motivo, M.Cantidad FROM SalidasKardex M "
                                   "LEFT JOIN ListaElementos LE ON LE.IDElemento = M.IDElemento "
                                   "WHERE M.Fecha >= ? AND M.Fecha < ? ORDER BY M.Fecha, M.IDSalidaKardex"_s);
    st.bindAll({inicio, fin.addDays(1)});
    QStringList filas;
    while (st.next()) {
        // A date that cannot be read leaves its cell empty; the row is still listed.
        const auto dia = ReglasKardex::Dia(ReglasKardex::TextoFecha(st.value(0)));
        filas << u"<TR>"_s << celda(dia ? fecha(*dia) : QString()) << celda(st.value(1).toString())
              << celda(st.value(2).toString())
              << celda(st.value(3).isNull() ? QString() : ReglasKardex::Numero(st.value(3).toDouble())) << u"</TR>"_s;
    }
    QStringList l;
    l << u"<BODY>"_s << u"<H2>"_s + titulo + u"</H2>"_s << u"<P><B>Fecha de Inicio:</B>"_s + fecha(inicio) + u"</P>"_s
      << u"<P><B>Fecha de Corte:</B>"_s + fecha(fin) + u"</P>"_s << u"<BR>"_s << u"<BR>"_s << u"<BR>"_s;
    if (filas.isEmpty()) {
        l << kVacio;
    } else {
        l << u"<TABLE border='1' width='100%'>"_s << u"<TR>"_s << u"<TH >Fecha</TH>"_s << u"<TH >Elemento</TH>"_s
          << (entradas ? u"<TH >Proveedor</TH>"_s : u"<TH >Motivo</TH>"_s) << u"<TH >Cantidad</TH>"_s << u"</TR>"_s
          << filas << u"</TABLE>"_s;
    }
    l << u"</BODY>"_s << u"</HTML>"_s;
    return texto(cabeza(titulo, false), l);
}

bool ListadosKardex::EscribirMovimientosSinFiltro(db::Connection& c, const QString& tipo, const QDate& inicio,
                                                  const QDate& fin, QString* error)
{
    // The path uses the same test as the page's title, so another kind is treated as exits in both
    // and the two agree.
    return escribir(Ruta(tipo == u"Entradas"_s ? Entradas : Salidas),
                    [&] { return ListadoMovimientosSinFiltro(c, tipo, inicio, fin); }, error);
}

QString ListadosKardex::ListadoSaldosPeriodo(db::Connection& c, const QDate& inicio, const QDate& fin) const
{
    const QDate sigFin = fin.addDays(1);
    const QDate primero(fin.year(), fin.month(), 1);
    struct Corrida {
        std::vector<FilaSaldo> finales, filas;
    };
    auto r = enTransaccion(c, [&] {
        Corrida k;
        // The final balance from the count on or before the month's first day, every account.
        ultimosConteos(c, primero.addDays(1));
        k.finales = figuras(c, sIdElementos, sigFin, kSiempre, {});
        // Refilling the table wipes the counts of the first pass, so finales has to be read before
        // this line. The two passes can open from different counts: with fin on 20 May and a count
        // of 10 May, the rows start on the 10th and the final balance at the last count up to 1
        // May.
        ultimosConteos(c, sigFin);
        k.filas = figuras(c, sIdElementos, sigFin, kSiempre, sIdCuentasKardex, inicio);
        return k;
    });
    // Joins the two passes by item. Both read the same selection in the same transaction, so each
    // row finds its balance here.
    std::unordered_map<qint64, double> saldo;
    for (const auto& f : r.finales)
        saldo[f.id] = f.saldo();
    // An item stays if it has a count or moved between inicio and fin; entries or exits from
    // before inicio alone do not keep it.
    if (bExcluirNulos)
        std::erase_if(r.filas, [](const FilaSaldo& f) { return !f.inventario && !f.enPeriodo; });

    QStringList l;
    l << u"<BODY>"_s << u"<H2>Movimientos en un Periodo</H2>"_s
      << u"<P><B>Fecha de Inicio:</B>"_s + fecha(inicio) + u"</P>"_s
      << u"<P><B>Fecha de Finalización:</B>"_s + fecha(fin) + u"</P>"_s << u"<BR>"_s;
    l << (sFacturas.isEmpty() ? u"<BR>"_s
                              : u"<H3>Cuentas de kardex: "_s + escapar(sFacturas.join(u", "_s)) + u"</H3><BR>"_s);
    if (r.filas.empty()) {
        l << kVacio;
    } else {
        l << kTabla << u"<THEAD>"_s << u"<TR>"_s << ordenable(0, 28, false, u"Elemento"_s)
          << ordenable(1, 18, true, u"Saldo anterior"_s) << ordenable(2, 18, true, u"Entradas"_s)
          << ordenable(3, 18, true, u"Salidas"_s) << ordenable(4, 18, true, u"Saldo final"_s) << u"</TR>"_s
          << u"</THEAD>"_s;
        for (const auto& f : r.filas)
            l << u"<TR>"_s << celda(f.descripcion) << celda(numero(f.inventario)) << celda(numero(f.entradas))
              << celda(numero(f.salidas)) << celda(ReglasKardex::Numero(saldo[f.id])) << u"</TR>"_s;
        l << u"</TABLE>"_s;
    }
    l << u"</BODY>"_s << u"</HTML>"_s;
    return texto(cabeza(u"Movimientos en un periodo"_s, true), l);
}

QString ListadosKardex::ListadoFichaProducto(db::Connection& c, const QDate& inicio, const QDate& fin) const
{
    struct Movimiento {
        QString tipo;
        QDate dia;
        double cantidad = 0;
    };
    struct Corrida {
        QString nombre;
        double apertura = 0;
        std::vector<Movimiento> movimientos;
    };
    // The card covers one product, the first chosen. With none chosen the empty list restricts
    // nothing, and the card takes the first item by name.
    const QList<qint64> uno = sIdElementos.mid(0, 1);
    const Corrida k = enTransaccion(c, [&] {
        Corrida r;
        // The opening balance: the last count before the start and the movements since, up to the day before.
        ultimosConteos(c, inicio);
        const auto filas = figuras(c, uno, inicio, kSiempre, {});
        // Without an item the page is still made, with a blank name, an opening of 0 and no
        // movements.
        if (filas.empty())
            return r;
        r.nombre = filas.front().descripcion;
        r.apertura = filas.front().saldo();
        // The period's counts, entries and exits: by day, each day's counts first.
        auto st = c.prepare(u"SELECT * FROM (SELECT 0 AS t, Fecha, Cantidad, _rowid_ AS n FROM InventarioKardex WHERE IDElemento = ?1 AND Fecha >= ?2 "
                            "AND Fecha < ?3 UNION ALL SELECT 1, Fecha, Cantidad, _rowid_ FROM EntradasKardex WHERE IDElemento "
                            "= ?1 AND Fecha >= ?2 AND Fecha < ?3 UNION ALL SELECT 2, Fecha, Cantidad, _rowid_ FROM "
                            "SalidasKardex WHERE IDElemento = ?1 AND Fecha >= ?2 AND Fecha < ?3) "
                            "ORDER BY date(Fecha), t, n"_s);
        st.bindAll({filas.front().id, inicio, fin.addDays(1)});
        while (st.next()) {
            // t both orders and names the row: 0 a count, 1 an entry, 2 an exit. Sorting by it
            // within a day puts counts ahead of that day's movements.
            const int t = st.value(0).toInt();
            const auto dia = ReglasKardex::Dia(ReglasKardex::TextoFecha(st.value(1)));
            r.movimientos.push_back({t == 0 ? u"Inventario"_s : t == 1 ? u"Entrada"_s : u"Salida"_s,
                                     dia.value_or(QDate()), st.value(2).toDouble()});
        }
        return r;
    });

    QStringList l;
    l << u"<BODY>"_s << u"<H2>Ficha de Producto</H2>"_s << u"<P><B>Fecha de Inicio:</B>"_s + fecha(inicio) + u"</P>"_s
      << u"<P><B>Fecha de Finalización:</B>"_s + fecha(fin) + u"</P>"_s
      << u"<H2>Producto: "_s + escapar(k.nombre) + u"</H2><BR>"_s << u"<BR>"_s;
    l << kTabla << u"<THEAD>"_s << u"<TR>"_s << ordenable(0, 30, false, u"Tipo Movimiento"_s)
      << ordenable(1, 26, true, u"Fecha"_s) << ordenable(2, 26, true, u"Cantidad"_s)
      << ordenable(3, 26, true, u"Saldo"_s) << u"</TR>"_s << u"</THEAD>"_s;
    double saldo = k.apertura;
    l << u"<TR>"_s << celda(u"Saldo Anterior"_s) << celda(QString()) << celda(ReglasKardex::Numero(k.apertura))
      << celda(ReglasKardex::Numero(saldo)) << u"</TR>"_s;
    // A day's counts together are its stock: the first sets the balance, the others add to it.
    std::optional<QDate> diaConteo;
    for (const auto& m : k.movimientos) {
        if (m.tipo == u"Inventario"_s) {
            // From a balance of 12, a count of 10 sets it to 10 and a second count of 4 on the
            // same day makes it 14; an entry of 5 then gives 19. This holds because the query puts
            // a day's counts together, with no movement between them.
            saldo = diaConteo == m.dia ? saldo + m.cantidad : m.cantidad;
            diaConteo = m.dia;
        } else {
            saldo += m.tipo == u"Entrada"_s ? m.cantidad : -m.cantidad;
        }
        l << u"<TR>"_s << celda(m.tipo) << celda(m.dia.toString(basFunciones::kFormatoFechaCorta))
          << celda(ReglasKardex::Numero(m.cantidad)) << celda(ReglasKardex::Numero(saldo)) << u"</TR>"_s;
    }
    l << u"</TABLE>"_s << u"</BODY>"_s << u"</HTML>"_s;
    return texto(cabeza(u"Ficha de Producto"_s, true), l);
}

QString ListadosKardex::Ruta(Tipo tipo)
{
    const char* nombre = "SaldosKardex.htm";
    switch (tipo) {
    case Saldos: break;
    case Entradas: nombre = "EntradasKardex.htm"; break;
    case Salidas: nombre = "SalidasKardex.htm"; break;
    // The period and costing listings share one file, so writing either replaces the other's page.
    case Movimientos:
    case Costeo: nombre = "MovimientosKardex.htm"; break;
    case Ficha: nombre = "FichaProductoKardex.htm"; break;
    }
    return AppPaths::programFolder() + u'/' + QLatin1String(nombre);
}

QString ListadosKardex::RutaSaldosSinFiltro()
{
    // The unfiltered balances go to the same file as the filtered ones; the last one written is
    // the one found there.
    return Ruta(Saldos);
}

bool ListadosKardex::Escribir(db::Connection& c, Tipo tipo, const QDate& inicio, const QDate& fin,
                              QString* error) const
{
    return escribir(
        Ruta(tipo),
        [&] {
            if (tipo == Costeo)
                return ListadoSaldosContabilidad(c, inicio, fin);
            if (tipo == Entradas || tipo == Salidas)
                return ListadoKardex(c, tipo == Entradas ? u"Entradas"_s : u"Salidas"_s, inicio, fin);
            // Saldos takes fin as its cutoff day and does not use inicio. The last branch is the
            // product card, the one kind left by then.
            return tipo == Saldos        ? ListadoSaldos(c, fin)
                   : tipo == Movimientos ? ListadoSaldosPeriodo(c, inicio, fin)
                                         : ListadoFichaProducto(c, inicio, fin);
        },
        error);
}

QString ListadosKardex::Procedimiento(Tipo tipo)
{
    // For movements and costing these are the same names that the totals step tells its failures
    // under, so both sides have to be renamed together.
    switch (tipo) {
    case Entradas:
    case Salidas: return u"ListadoKardex"_s;
    case Movimientos: return u"ListadoSaldosPeriodo"_s;
    case Ficha: return u"ListadoFichaProducto"_s;
    case Costeo: return u"ListadoSaldosContabilidad"_s;
    case Saldos: break;
    }
    return u"ListadoSaldos"_s;
}

bool ListadosKardex::EscribirSaldosSinFiltro(db::Connection& c, const QDate& corte, QString* error)
{
    return escribir(RutaSaldosSinFiltro(), [&] { return ListadosKardex::ListadoSaldosSinFiltro(c, corte); }, error);
}
