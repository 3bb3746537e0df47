/*
 * Builds two HTML pages from the database, the semen movements of a period and the straw balances
 * at a cut-off date, and writes them to the program folder. Both builders run in numbered steps
 * under a Paso callback: read the rows, make the header, then write the file. The callback's
 * answer decides the course: Salida at the read gives no page, Salida at the header gives an empty
 * one, and Siguiente goes on without that step's result. The Listado functions use the same
 * builders with sinTrampa, so there a failure reaches the caller as an exception.
 */
#include "economy/PaginasSemen.h"

#include "inventory/LibroKardex.h"
#include "inventory/ReglasKardex.h"
#include "listings/pages/MarcoListado.h"
#include "listings/pages/PaginaListado.h"

#include "core/AppPaths.h"
#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"

#include <QStringList>

#include <functional>
#include <optional>

#include <unordered_map>

using namespace Qt::StringLiterals;

namespace PaginasSemen {

namespace {

const QString kFin = u"\r\n"_s;
const QString kVacio = u"<P><B>No hay movimientos en el kardex registrados para el período</B></P>"_s;

QString celda(const QString& valor)
{
    // The space entity is added after escaping, so it stays markup and an empty value still leaves
    // something in the cell.
    return u"<TD>"_s + basListados::EscaparHtml(valor) + u"&nbsp;</TD>"_s;
}

QString cabeza(db::Connection& c)
{
    return basListados::Encabezado(c, basListados::FechaActualizacion(c, u"Animales"_s), true, QString());
}

void tresBR(QStringList& l)
{
    l << u"<BR>"_s << u"<BR>"_s << u"<BR>"_s;
}

QString texto(const QStringList& lineas, const QString& cabecera)
{
    QString h = cabecera;
    // The line end is added only if the header lacks one, so the body starts on its own line
    // without a blank one before it; an empty header adds nothing.
    if (!h.isEmpty() && !h.endsWith(kFin))
        h += kFin;
    return h + lineas.join(kFin) + kFin;
}

// Without `error` a failure is thrown, for the caller's trap to hand on.
bool escribir(const QString& ruta, const std::function<QString()>& pagina, QString* error)
{
    QString html;
    try {
        // The page is computed before the file is touched, so a failed read leaves the old page
        // alone. Only db::Error is turned into text; other exceptions pass through.
        html = pagina();
    } catch (const db::Error& e) {
        if (!error)
            throw;
        *error = e.description;
        return false;
    }
    // Collected locally because error may be null; the thrown text adds the path, while *error
    // gets the reason alone.
    QString motivo;
    if (basListados::EscribirPagina(ruta, html, &motivo))
        return true;
    if (!error)
        throw db::Error(ControlErrores::Err::ErrorAccesoRuta, u"No se pudo escribir "_s + ruta + u": "_s + motivo);
    *error = motivo;
    return false;
}

}  // namespace

namespace {

// A step run bare: its failure goes on to the caller.
FinPaso sinTrampa(int, const std::function<void()>& s)
{
    // Returns only after success, so under it the builders never see Salida or Siguiente.
    s();
    return FinPaso::Hecho;
}

// The movement page by its steps, each under `paso`: empty when the run was
// left before the page was begun (at its read).
std::optional<QString> movimientos(db::Connection& c, const QString& tipo, const QDate& inicio, const QDate& fin,
                                   const QString& reproductor, const Paso& paso)
{
    // A kind other than kEntradas means exits; RutaMovimientos makes the same choice, so content
    // and file name agree.
    const bool entradas = tipo == kEntradas;
    QString sql = entradas ? u"SELECT m.Fecha, a.Nombre, m.Proveedor, m.Cantidad FROM EntradasSemen m "_s
                           : u"SELECT m.Fecha, a.Nombre, m.Motivo, m.Cantidad FROM SalidasSemen m "_s;
    // The left join keeps a movement whose animal is not found, with an empty name; filtering by
    // sire then leaves such rows out. The end date counts whole: a fin of 2024-03-31 reads up to
    // before 2024-04-01.
    sql += u"LEFT JOIN Animales a ON a.IDAnimal = m.IDElemento WHERE m.Fecha >= ? AND m.Fecha < ?"_s;
    QVariantList p{inicio, fin.addDays(1)};
    if (!reproductor.isEmpty()) {
        sql += u" AND a.Nombre = ?"_s;
        p << reproductor;
    }
    sql += u" ORDER BY m.Fecha, m._rowid_"_s;

    // The rows are read whole first; gone on past, the page has none.
    QStringList filas;
    qint64 total = 0;
    const FinPaso lectura = paso(3, [&] {
        // Cleared inside the step, so that a callback that runs it again does not double the rows
        // or the total.
        filas.clear();
        total = 0;
        auto st = c.prepare(sql);
        st.bindAll(p);
        while (st.next()) {
            // A date that cannot be read leaves its cell empty, and the row still counts in the
            // total.
            const auto dia = ReglasKardex::Dia(ReglasKardex::TextoFecha(st.value(0)));
            filas << u"<TR>"_s << celda(dia ? basListados::FechaEncabezado(*dia) : QString())
                  << celda(st.value(1).toString()) << celda(st.value(2).toString()) << celda(st.value(3).toString())
                  << u"</TR>"_s;
            total += st.value(3).toLongLong();
        }
    });
    if (lectura == FinPaso::Salida)
        return std::nullopt;
    // A read that broke off may have left some rows; dropping them avoids a table and total that
    // look complete.
    if (lectura == FinPaso::Siguiente) {
        filas.clear();
        total = 0;
    }
    // Left at the header, the page begun holds nothing.
    QString cabecera;
    // An empty string, unlike nullopt, is still a page: escribirPorPasos writes it over the old
    // one. After Siguiente the page goes on without the header.
    if (paso(5, [&] { cabecera = cabeza(c); }) == FinPaso::Salida)
        return QString();

    QStringList l;
    l << u"<BODY>"_s << u"<H2>"_s + basListados::EscaparHtml(tipo) + u"</H2>"_s
      << u"<P><B>Fecha de Inicio:</B>"_s + basListados::FechaEncabezado(inicio) + u"</P><P><B>Fecha de Corte:</B>"_s
             + basListados::FechaEncabezado(fin) + u"</P>"_s;
    tresBR(l);
    if (filas.isEmpty()) {
        l << kVacio;
    } else {
        l << u"<TABLE border='1' width='100%'>"_s << u"<TR>"_s << u"<TH >Fecha</TH>"_s << u"<TH > Reproductor </TH>"_s
          << (entradas ? u"<TH >Proveedor</TH>"_s : u"<TH >Responsable</TH>"_s) << u"<TH >Cantidad</TH>"_s
          << u"</TR>"_s;
        l << filas;
        l << u"<TR>"_s << u"<TD ></TD>"_s << u"<TD ></TD>"_s << u"<TD >TOTAL</TD>"_s
          << u"<TD >"_s + QString::number(total) + u" </TD>"_s << u"</TABLE>"_s;
    }
    l << u"</BODY>"_s << u"</HTML>"_s;
    return texto(l, cabecera);
}

// The balance page by its steps, as the movement page.
std::optional<QString> saldos(db::Connection& c, const QDate& corte, const Paso& paso)
{
    // The whole ledger's figures in one statement, then the straw sires by
    // name: together the page's read.
    QStringList filas;
    double contado = 0, entrado = 0, salido = 0, saldo = 0;
    const FinPaso lectura = paso(3, [&] {
        filas.clear();
        contado = entrado = salido = saldo = 0;
        std::unordered_map<qint64, ReglasKardex::Figuras> figuras;
        // Indexed by animal, so the loop below finds each sire's figures without a query of its
        // own.
        for (auto& f : LibroSemen::FigurasEnFecha(c, corte))
            figuras.emplace(f.id, std::move(f));
        auto st = c.prepare(u"SELECT IDAnimal, Nombre FROM Animales WHERE EsPajilla <> 0 ORDER BY Nombre, IDAnimal"_s);
        while (st.next()) {
            const auto it = figuras.find(st.value(0).toLongLong());
            const ReglasKardex::Figuras* f = it == figuras.end() ? nullptr : &it->second;
            const bool conConteo = f && f->conteo;
            const bool conEntradas = f && f->conEntradas;
            const bool conSalidas = f && f->conSalidas;
            // A missing figure counts as 0 in the sums but shows as an empty cell, so it differs
            // from a true zero. With a count of 10, entries 5 and exits 3 the balance is 12; with
            // no count, entries 5 and exits 2 give 3.
            const double q = conConteo ? f->inventario.Cantidad : 0;
            const double e = conEntradas ? f->entradas.Cantidad : 0;
            const double s = conSalidas ? f->salidas.Cantidad : 0;
            const bool algo = conConteo || conEntradas || conSalidas;
            filas << u"<TR>"_s << celda(st.value(1).toString())
                  << celda(conConteo ? basListados::FechaEncabezado(*f->conteo) : QString())
                  << celda(conConteo ? ReglasKardex::Numero(q) : QString())
                  << celda(conEntradas ? ReglasKardex::Numero(e) : QString())
                  << celda(conSalidas ? ReglasKardex::Numero(s) : QString())
                  << celda(algo ? ReglasKardex::Numero(q + e - s) : QString()) << u"</TR>"_s;
            contado += q;
            entrado += e;
            salido += s;
            saldo += q + e - s;
        }
    });
    if (lectura == FinPaso::Salida)
        return std::nullopt;
    if (lectura == FinPaso::Siguiente) {
        filas.clear();
        contado = entrado = salido = saldo = 0;
    }
    QString cabecera;
    if (paso(5, [&] { cabecera = cabeza(c); }) == FinPaso::Salida)
        return QString();

    QStringList l;
    l << u"<BODY>"_s << u"<H2>Inventario Semen</H2>"_s
      << u"<P><B>Fecha de Corte:</B>"_s + basListados::FechaEncabezado(corte) + u"</P>"_s;
    tresBR(l);
    // Sires without figures still have a row, so this is reached only when there are no straw
    // sires or the read was passed over.
    if (filas.isEmpty()) {
        l << kVacio;
    } else {
        l << u"<TABLE border='1' width='100%'>"_s << u"<TR>"_s << u"<TH >Elemento</TH>"_s
          << u"<TH >Fecha Inventario</TH>"_s << u"<TH >Cantidad Inicial</TH>"_s << u"<TH >Entradas</TH>"_s
          << u"<TH >Salidas</TH>"_s << u"<TH >Saldo</TH>"_s << u"</TR>"_s;
        l << filas;
        l << u"<TD></TD><TD></TD><TD>"_s + ReglasKardex::Numero(contado) + u"</TD><TD>"_s + ReglasKardex::Numero(entrado)
                 + u" </TD><TD>"_s + ReglasKardex::Numero(salido) + u"</TD><TD> "_s + ReglasKardex::Numero(saldo)
                 + u"</TD>"_s
          << u"</TABLE>"_s;
    }
    l << u"</BODY>"_s << u"</HTML>"_s;
    return texto(l, cabecera);
}

// Writes the page a run built, under `paso`. False when none was written:
// the old page would then read as this run's.
bool escribirPorPasos(const QString& ruta, const std::optional<QString>& html, const Paso& paso)
{
    if (!html)
        return false;
    // The write error is thrown inside the step so that paso, not this function, deals with it;
    // without the throw the step could count as Hecho.
    return paso(4, [&] {
        QString motivo;
        if (!basListados::EscribirPagina(ruta, *html, &motivo))
            throw db::Error(ControlErrores::Err::ErrorAccesoRuta, u"No se pudo escribir "_s + ruta + u": "_s + motivo);
    }) == FinPaso::Hecho;
}

}  // namespace

QString ListadoSemen(db::Connection& c, const QString& tipo, const QDate& inicio, const QDate& fin,
                     const QString& reproductor)
{
    // The optional always holds a page here, since sinTrampa never returns Salida.
    return *movimientos(c, tipo, inicio, fin, reproductor, sinTrampa);
}

QString ListadoSaldos(db::Connection& c, const QDate& corte)
{
    return *saldos(c, corte, sinTrampa);
}

QString RutaMovimientos(const QString& tipo)
{
    // The kind names the file only as one of the two pages, never as a path.
    return AppPaths::programFolder() + u'/' + (tipo == kEntradas ? kEntradas : kSalidas) + u"Semen.htm"_s;
}

QString RutaSaldos()
{
    return AppPaths::programFolder() + u"/SaldosSemen.htm"_s;
}

bool EscribirListadoSemen(db::Connection& c, const QString& tipo, const QDate& inicio, const QDate& fin,
                          const QString& reproductor, QString* error)
{
    return escribir(RutaMovimientos(tipo), [&] { return ListadoSemen(c, tipo, inicio, fin, reproductor); }, error);
}

bool EscribirListadoSaldos(db::Connection& c, const QDate& corte, QString* error)
{
    return escribir(RutaSaldos(), [&] { return ListadoSaldos(c, corte); }, error);
}

bool EscribirMovimientos(db::Connection& c, const QString& tipo, const QDate& inicio, const QDate& fin,
                         const QString& reproductor, const Paso& paso)
{
    // Steps 3 and 5 run while the argument is being built, so step 4 comes last, and only if they
    // left a page.
    return escribirPorPasos(RutaMovimientos(tipo), movimientos(c, tipo, inicio, fin, reproductor, paso), paso);
}

bool EscribirSaldos(db::Connection& c, const QDate& corte, const Paso& paso)
{
    return escribirPorPasos(RutaSaldos(), saldos(c, corte, paso), paso);
}

}  // namespace PaginasSemen
