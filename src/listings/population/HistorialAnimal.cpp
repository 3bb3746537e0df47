/*
 * Builds the HTML history page of one animal, from its general data to its births, milk, weights,
 * health, paddocks and farms, and writes it to a file. The page grows as text in memory and
 * reaches the disk in a single last step, so a failure while reading still leaves a page with what
 * was gathered before it. The sections read their rows whole, merge them by date where several
 * kinds of event share a table, and add their lines to a buffer of their own. A step number
 * travels by reference through this work, and must be set before the statement it stands for,
 * because the central error handler reports a failure under it. The breed, category and milk
 * calculations take a connection and an animal and can be called apart from the page. Building the
 * page can also write to the database: a missing birth type is worked out and stored.
 */
#include "listings/population/HistorialAnimal.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Values.h"
#include "listings/pages/CeldasListado.h"
#include "listings/pages/MarcoListado.h"
#include "listings/columns/ValoresAnimal.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/TotalesListado.h"
#include "records/CAnimal.h"

#include <QHash>

#include <cmath>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados::poblacion {

// Stands in for all the lines of a section when the handler goes on past its failure; the
// section's title is already on the page by then.
const QString kSeccionIlegible = u"<P>No se pudo leer esta sección.</P>"_s;

namespace {

// Takes the place of a missing date: the period's end when FechasListados holds none, and the
// preceding birth when that one has no date.
const QDate kDiaCero(1899, 12, 30);

// One row read whole: values by position and by name (any letter case).
struct Fila {
    // The three lists run in parallel: position i in each belongs to the same column of the query.
    QStringList nombres;
    QStringList tipos;  // each column's declared type
    QVariantList valores;
    // The first column with the name wins. A name the query does not have gives an invalid
    // QVariant, which reads as null, so a misspelt or renamed column shows up as an empty cell and
    // not as an error.
    QVariant operator[](const QString& nombre) const
    {
        for (int i = 0; i < nombres.size(); ++i)
            if (nombres.at(i).compare(nombre, Qt::CaseInsensitive) == 0)
                return valores.at(i);
        return {};
    }
};

// Reads the whole result before returning, so callers can run other statements for each row and
// can go through several results side by side. Many callers use SELECT * and then count columns by
// position, which ties them to the column order of the table or view.
std::vector<Fila> filas(db::Connection& c, const QString& sql, const QVariantList& p = {})
{
    std::vector<Fila> r;
    db::Statement st = c.prepare(sql);
    st.bindAll(p);
    QStringList nombres, tipos;
    // Names and declared types are taken once, before the first row, and given to each row, so a
    // row can be passed on alone and still be read by name.
    for (int i = 0; i < st.columnCount(); ++i) {
        nombres << st.columnName(i);
        tipos << st.declaredType(i);
    }
    while (st.next()) {
        Fila f;
        f.nombres = nombres;
        f.tipos = tipos;
        for (int i = 0; i < nombres.size(); ++i)
            f.valores << st.value(i);
        r.push_back(std::move(f));
    }
    return r;
}

// An empty text counts as no value here, as null does.
bool vacio(const QVariant& v) { return v.isNull() || v.toString().isEmpty(); }

// Null becomes an invalid moment, which callers must test for with isValid before they compare or
// subtract.
QDateTime momento(const QVariant& v) { return v.isNull() ? QDateTime() : db::toDateTime(v); }
QDate fecha(const QVariant& v) { return momento(v).date(); }

// The time of day is dropped, and a value that holds no valid date gives an empty text.
QString formato(const QVariant& v, QStringView patron)
{
    const QDate d = fecha(v);
    return d.isValid() ? db::formatDateTime(d, QTime(), patron) : QString();
}

// Goes by the type the value arrived with: a date that comes as plain text is not recognised and
// is shown as it stands.
bool esFecha(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

// A value's plain text: dates in the short form (with the hour when there
// is one), numbers as plain numbers, texts as they stand; escaped.
QString plano(const QVariant& v)
{
    if (esFecha(v)) {
        const QDateTime dt = db::toDateTime(v);
        return db::formatDateTime(dt.date(), dt.time(), u"General Date");
    }
    if (v.typeId() == QMetaType::Double)
        return TextoNumero(v.toDouble());
    return EscaparHtml(v.toString());
}

// The page as lines; a "+" line is followed by an empty one.
struct Lineas {
    // Collects the page's text. The call operator ends a line with one CRLF, while mas adds a
    // second one for the empty line.
    QString t;
    void operator()(const QString& s) { t += s + u"\r\n"_s; }
    void mas(const QString& s) { t += s + u"\r\n\r\n"_s; }
};

// The handler said to leave while a section was read: the page stops there,
// with the section's lines read before the failure, the failure already
// told.
struct PaginaAbandonada {};


// A section whose reading fails goes to the central handler under the step
// it had reached: again, on past it (the page says it could not be read),
// or the page stops.
template <class Seccion>
void seccion(Lineas& l, const QString& titulo, int paso, Seccion&& escribir)
{
    // The title goes straight to the page, outside the trap, so it is neither repeated by a second
    // attempt nor lost with a failed section.
    l(titulo);
    // The section writes into its own buffer, and the page receives it only once its outcome is
    // known.
    Lineas propia;
    Trampa t(paso);
    const ResultadoPaso r = AtraparErrores(u"ListHistorialAnimal"_s, u"basListados"_s, [&] {
        // A repeated attempt starts again from here: without clearing the buffer and resetting the
        // step, the rows of the failed attempt would stand twice and the failure could be reported
        // under an old step.
        propia.t.clear();
        t.paso = paso;
        escribir(propia, t.paso);
    }, t);
    // On leaving, the lines read so far are kept first and the exception is thrown afterwards. It
    // skips the sections that remain, and ListHistorialAnimal catches it and still writes the
    // file.
    if (r.fin == FinPaso::Salida) {
        l.t += propia.t;
        throw PaginaAbandonada{};
    }
    if (r.fin == FinPaso::Siguiente)
        propia.t = kSeccionIlegible + u"\r\n"_s;
    l.t += propia.t;
}

// Null and 0 both mean that no animal is given, and need no query. An id without a row in Animales
// gives an empty name too.
QString nombreAnimal(db::Connection& c, const QVariant& id)
{
    if (id.isNull() || id.toLongLong() == 0)
        return {};
    db::Statement st = c.prepare(u"SELECT Nombre FROM Animales WHERE IDAnimal = ?"_s);
    st.bind(1, id.toLongLong());
    return st.next() ? st.value(0).toString() : QString();
}

// ---- Summary ----------------------------------------------------------------

void fila(Lineas& l, const QString& etiqueta, const QString& valor)
{
    // The value goes into the cell as it stands, so the caller must pass text that is already fit
    // for HTML; some pass a ready &nbsp;.
    l(u"<TR><TH  width='60%' align='right'>"_s + etiqueta + u"</TH>"_s);
    l.mas(u"<TD width='40%' align='right'>"_s + valor + u"</TD></TR>"_s);
}

// Closes the current box and its cell, leaves a narrow empty cell and opens the next box. Called
// twice, it sets the three boxes of the summary side by side; the last one is closed by resena
// itself.
void entreCajas(Lineas& l)
{
    l(u"</TABLE>"_s);
    l(u"</TD>"_s);
    l.mas(u"<TD width='5%'>&nbsp;</TD>"_s);
    l.mas(u"<TD width='25%'>"_s);
    l.mas(u"<TABLE border='1' width='90%'>"_s);
}

// The birth type of an animal from its dam's birth: the number of offspring
// of the birth it came in, with that type's description.
std::optional<std::pair<int, QVariant>> tipoPartoDeLaMadre(db::Connection& c, qint32 id)
{
    // The nested CASE counts filled slots from the first one and stops at the first gap: IDCria
    // and IDCria2 filled, IDCria3 empty and IDCria4 filled give 2. A dam's birth that holds the
    // animal in IDCria2 with IDCria empty gives 0. Null and 0 both count as empty.
    db::Statement st = c.prepare(
        u"SELECT k.n, l.descripcion FROM (SELECT CASE WHEN IFNULL(p.IDCria, 0) <> 0 THEN "
        "CASE WHEN IFNULL(p.IDCria2, 0) <> 0 THEN CASE WHEN IFNULL(p.IDCria3, 0) <> 0 THEN "
        "CASE WHEN IFNULL(p.IDCria4, 0) <> 0 THEN CASE WHEN IFNULL(p.IDCria5, 0) <> 0 THEN 5 ELSE 4 END "
        "ELSE 3 END ELSE 2 END ELSE 1 END ELSE 0 END AS n FROM Partos p "
        "WHERE ?1 IN (p.IDCria, p.IDCria2, p.IDCria3, p.IDCria4, p.IDCria5) ORDER BY p.Fecha, p.rowid) k "
        "JOIN ListaTipoParto l ON l.IDTipoParto = k.n LIMIT 1"_s);
    st.bind(1, id);
    // No birth names the animal as offspring, or the number found has no entry in ListaTipoParto:
    // the caller then stores nothing.
    if (!st.next())
        return std::nullopt;
    return std::make_pair(st.value(0).toInt(), st.value(1));
}

// The row must come from the query in ListHistorialAnimal that joins ListaTipoParto, since
// descripcion is read from it. proyeccion sets the age for the category, and final the last day
// whose events count for it.
void resena(Lineas& l, db::Connection& c, const Fila& a, qint32 id, const QDate& proyeccion, const QDate& final, int& paso)
{
    paso = 17;
    l.mas(u"<TABLE border='0' width='90%'>"_s);
    l.mas(u"<TR valign='top'><TD width='25%'>"_s);
    l.mas(u"<TABLE border='1' width='90%'>"_s);
    fila(l, u"Nombre animal :"_s, TextoHtm(a[u"Nombre"_s]));
    fila(l, u"Raza :"_s, EscaparHtml(RazaAnimal(c, id)));
    paso = 18;
    // Any value other than 0 is a female, so both 1 and -1 are read as true.
    fila(l, u"Sexo :"_s, a[u"Sexo"_s].toInt() != 0 ? u"Hembra"_s : u"Macho"_s);
    paso = 21;
    fila(l, u"Categoria :"_s, EscaparHtml(Categoria(c, id, proyeccion, final)));
    fila(l, u"No. Asociación :"_s, TextoHtm(a[u"NumAsoc"_s]));
    fila(l, u"Fecha nacimiento :"_s, TextoHtm(a[u"Nacimiento"_s]));
    fila(l, u"Puntaje :"_s, TextoHtm(a[u"Puntaje"_s]));
    // Null when the animal has no birth type, or one that ListaTipoParto does not know.
    QVariant tipo = a[u"descripcion"_s];
    if (tipo.isNull()) {
        // Written once: the next page finds the description through the join.
        if (const auto deLaMadre = tipoPartoDeLaMadre(c, id)) {
            // The transaction asks the connection for a shared pointer to itself, so the
            // connection must be owned by one. The type is committed before the rest of the page
            // is read, so a later failure does not undo it.
            db::Transaction t(c.shared_from_this());
            CAnimal::PonerTipoParto(c, id, deLaMadre->first);
            t.commit();
            // The row in memory still has the old null, so the description is carried over by hand
            // for this page.
            tipo = deLaMadre->second;
        }
    }
    fila(l, u"Tipo Parto :"_s, TextoHtm(tipo));
    fila(l, u"Color :"_s, TextoHtm(a[u"Color"_s]));
    entreCajas(l);
    paso = 22;
    fila(l, u"Fecha Ingreso granja :"_s, TextoHtm(a[u"FechaIngresoGranja"_s]));
    fila(l, u"Fecha Ingreso sistema :"_s, TextoHtm(a[u"IngresoSistema"_s]));
    fila(l, u"Motivo ingreso :"_s, TextoHtm(MotivoIngreso(c, a[u"MotivoDeIngreso"_s])));
    fila(l, u"Valor al Ingreso :"_s, TextoHtm(a[u"ValorIngreso"_s]));
    fila(l, u"Origen :"_s, TextoHtm(a[u"Origen"_s]));
    fila(l, u"Valor actual :"_s, TextoHtm(a[u"ValorActual"_s]));
    fila(l, u"Fecha salida :"_s, TextoHtm(a[u"FechaDeSalida"_s]));
    fila(l, u"Motivo salida :"_s, TextoHtm(MotivoSalida(c, a[u"MotivoSalida"_s])));
    fila(l, u"Valor salida :"_s, TextoHtm(a[u"ValorSalida"_s]));
    fila(l, u"Destino :"_s, TextoHtm(a[u"Destino"_s]));
    entreCajas(l);
    // The sire's row, his breed, the dam's row, her breed: each a step.
    auto pariente = [&](const QString& nombre, const QString& raza, const QVariant& idPariente, int pasoFila) {
        // Each relative uses two steps: 23 for the sire's name and 24 for his breed, 27 and 28 for
        // the dam.
        paso = pasoFila;
        fila(l, nombre, TextoHtm(nombreAnimal(c, idPariente)));
        paso = pasoFila + 1;
        // A null id leaves the cell blank. An id of 0 is still looked up, and shows the dash
        // RazaAnimal gives for an animal without breed rows.
        fila(l, raza, idPariente.isNull() ? u"&nbsp;"_s : EscaparHtml(RazaAnimal(c, idPariente.toInt())));
    };
    pariente(u"Padre :"_s, u"Raza Padre :"_s, a[u"IDPadre"_s], 23);
    fila(l, u"Número asociación padre :"_s, TextoHtm(a[u"NumAsocPadre"_s]));
    pariente(u"Madre :"_s, u"Raza Madre :"_s, a[u"IDMadre"_s], 27);
    fila(l, u"Numero asociación madre :"_s, TextoHtm(a[u"NumAsocMadre"_s]));
    paso = 33;
    fila(l, u"Transferencia embrionaria :"_s, a[u"TransferenciaEmbrion"_s].toInt() != 0 ? u"Si"_s : u"No"_s);
    fila(l, u"Madre receptora :"_s, TextoHtm(nombreAnimal(c, a[u"MadreReceptora"_s])));
    fila(l, u"Fecha de destete :"_s, TextoHtm(a[u"FechaDestete"_s]));
    fila(l, u"Fecha de castración :"_s, TextoHtm(a[u"FechaCastracion"_s]));
    l(u"</TABLE>"_s);
    l(u"</TD>"_s);
    l(u"</TR></TABLE>"_s);
}

// ---- Reproduction ------------------------------------------------------------

QString descripcionServicio(db::Connection& c, const Fila& s)
{
    // The first two columns of the view are left out by position, then the ID columns by name and
    // the nulls by value. What remains is written as name:value, with the bar in front of each
    // value except one in the last column: A=1 and a last column B=2 give "| A:1 B:2".
    QString d = u"<TD>"_s;
    const int ultima = int(s.nombres.size()) - 1;
    for (int i = 2; i <= ultima; ++i) {
        const QString& nombre = s.nombres.at(i);
        const QVariant& v = s.valores.at(i);
        if (nombre.startsWith(u"ID"_s, Qt::CaseInsensitive) || v.isNull())
            continue;
        if (i != ultima)
            d += u"| "_s;
        // The breed is worked out anew from IDToro, in place of the text in the view's column.
        // This happens only when that column is not null, since nulls were skipped above.
        const QString valor = nombre.compare(u"RazaReproductor"_s, Qt::CaseInsensitive) == 0
                                  ? EscaparHtml(RazaAnimal(c, s[u"IDToro"_s].toInt()))
                                  : plano(v);
        d += EscaparHtml(nombre) + u":"_s + valor + u" "_s;
    }
    return d + u"</TD>"_s;
}

// Here the bar follows each value except one in the last column, so A=1 and a last column B=2 give
// "A:1 | B:2". The flag chooses how values are written: TextoControl with a dash for an empty
// text, or the plain form. This one also closes the table row.
QString descripcionChequeo(const Fila& p, bool formateada)
{
    QString d = u"<TD>"_s;
    const int ultima = int(p.nombres.size()) - 1;
    for (int i = 2; i <= ultima; ++i) {
        const QVariant& v = p.valores.at(i);
        if (v.isNull())
            continue;
        d += EscaparHtml(p.nombres.at(i)) + u":"_s;
        if (formateada)
            d += v.toString().isEmpty() ? u"- "_s : EscaparHtml(TextoControl(v)) + u" "_s;
        else
            d += plano(v) + u" "_s;
        if (i != ultima)
            d += u"| "_s;
    }
    return d + u"</TD></TR>"_s;
}

// The suffix picks the offspring's columns: empty for the first one, "2" to "5" for the others, as
// in NombreCria and NombreCria2. The weight is added only when there is one.
QString lineaCria(const Fila& b, const QString& sufijo)
{
    QString t = u"Nombre Cria: "_s + EscaparHtml(b[u"NombreCria"_s + sufijo].toString()) + u" | "_s +
                (b[u"SexoCria"_s + sufijo].toInt() == -1 && !b[u"SexoCria"_s + sufijo].isNull() ? u" Sexo Cria: H "_s
                                                                                               : u" Sexo Cria: M "_s);
    const QVariant peso = b[u"PrimPesoCria"_s + sufijo];
    if (!peso.isNull())
        t += u"| PrimPesoCria: "_s + plano(peso);
    return t;
}

// The first offspring's column has no number, so n starts at 2: with 1 the name IDCria1 would be
// asked for.
bool criaPuesta(const Fila& b, int n)
{
    const QVariant v = b[u"IDCria"_s + QString::number(n)];
    return !v.isNull() && v.toLongLong() != 0;
}

// Three lists, each ordered by its own date, are merged into one table by always taking the
// earliest of their next events. The interval between births is worked out beforehand, from the
// list of births alone.
void reproduccion(Lineas& l, db::Connection& c, qint32 id, int& paso)
{
    paso = 38;
    const auto servicios = filas(c, u"SELECT * FROM sb_Servicios WHERE IDAnimal = ? ORDER BY FechaServicio"_s, {id});
    paso = 39;
    const auto chequeos = filas(c, u"SELECT * FROM sb_Palpaciones WHERE IDAnimal = ? ORDER BY FechaPalpacion"_s, {id});
    paso = 40;
    const auto partos = filas(c, u"SELECT * FROM sb_PartosHistoria WHERE IDAnimal = ? ORDER BY FechaParto"_s, {id});
    paso = 42;
    if (servicios.empty() && chequeos.empty() && partos.empty()) {
        l(kSinDatos);
        return;
    }
    l(u"<TABLE border='1' cellspacing='0' width='95%'><TR>"_s);
    l(u"<TH  width='8%'>No.Parto</TH>"_s);
    l(u"<TH  width='15%'>Fecha</TH>"_s);
    l(u"<TH  width='20%'>Evento</TH>"_s);
    l(u"<TH  width='55%'>Descripción</TH>"_s);
    l(u"</TR>"_s);

    // The interval of each birth from the one before; sized from the births read.
    QStringList intervalos;
    QDateTime anterior(kDiaCero, QTime(0, 0));
    // Intervals are in days and keep the fraction when the births carry a time. Births on 1
    // January 2020 and 1 January 2021 give 0 for the first and 366 for the second. A birth after
    // the first without a valid date shows a dash.
    for (size_t i = 0; i < partos.size(); ++i) {
        const QDateTime f = momento(partos[i][u"FechaParto"_s]);
        if (i == 0)
            intervalos << u"0"_s;
        else if (!f.isValid())
            intervalos << u"-"_s;
        else
            intervalos << TextoNumero(double(anterior.secsTo(f)) / 86400.0);
        anterior = f.isValid() ? f : QDateTime(kDiaCero, QTime(0, 0));
    }

    // Strictly earlier, and false as soon as either side has no valid date. The order of ties and
    // of undated events in the merge below rests on this.
    auto antes = [](const QVariant& x, const QVariant& y) {
        const QDateTime a = momento(x), b = momento(y);
        return a.isValid() && b.isValid() && a < b;
    };
    // One cursor for each list: services, checks and births. Each points to the next event not yet
    // written.
    size_t s = 0, k = 0, b = 0;
    bool hayParto = false;
    // The column of the birth number shows a dash until the first birth is written, and stays
    // blank in later rows that are not births.
    auto primera = [&] { return hayParto ? u"<TD>&nbsp;</TD>"_s : u"<TD>-</TD>"_s; };
    auto servicio = [&] {
        paso = 82;
        const Fila& f = servicios[s++];
        l(u"</TR><TR>"_s + primera());
        l(u"<TD>"_s + formato(f[u"FechaServicio"_s], u"d-mmm-yyyy") + u"</TD>"_s);
        l(u"<TD>Servicio</TD>"_s);
        l(descripcionServicio(c, f));
    };
    // The flag sets both the step and the look of the row. The merge passes false when a check
    // goes out ahead of a service that is still waiting, and true in its other cases.
    auto chequeo = [&](bool formateado) {
        paso = formateado ? 91 : 74;
        const Fila& f = chequeos[k++];
        if (formateado) {
            l(u"</TR><TR>"_s + primera());
            l(u"<TD>"_s + formato(f[u"FechaPalpacion"_s], u"d-mmm-yyyy") + u"</TD>"_s);
        } else {
            l(u"</TR>"_s + primera());
            l(u"<TD>"_s + plano(f[u"FechaPalpacion"_s]) + u"</TD>"_s);
        }
        l(u"<TD>Chequeo</TD>"_s);
        l(descripcionChequeo(f, formateado));
    };
    auto parto = [&] {
        paso = 101;
        const Fila& f = partos[b];
        hayParto = true;
        l(u"<TR><TD>"_s + EscaparHtml(TextoControl(f[u"IDParto"_s])) + u"</TD>"_s);
        l(u"<TD>"_s + formato(f[u"FechaParto"_s], u"d-mmm-yyyy") + u"</TD>"_s);
        l(u"<TD>Parto</TD>"_s);
        // Tested from the fifth slot down, so the highest filled slot decides: IDCria and IDCria3
        // filled with IDCria2 empty is still Trillizos. tipoPartoDeLaMadre counts differently and
        // stops at the gap.
        const QString prolificidad = criaPuesta(f, 5)   ? u"Prolificidad: Pentallizos"_s
                                     : criaPuesta(f, 4) ? u"Prolificidad: Tetrallizos"_s
                                     : criaPuesta(f, 3) ? u"Prolificidad: Trillizos"_s
                                     : criaPuesta(f, 2) ? u"Prolificidad: Gemelar"_s
                                                        : u"Prolificidad: Sencillo"_s;
        QString bloque = u"<TD><table border=0 width=100% cellspacing='0'><tr><td rowspan=7>IntervaloUltimoParto: "_s +
                         intervalos.at(qsizetype(b)) + u" | "_s + prolificidad + u"</TD><TD>"_s + lineaCria(f, {}) +
                         u"</TD></TR>"_s;
        // Here the name decides, not the id: an offspring with an id but a null name counts for
        // the litter above and gets no line of its own.
        for (int n = 2; n <= 5; ++n)
            if (!f[u"NombreCria"_s + QString::number(n)].isNull())
                bloque += u"<tr><td>"_s + lineaCria(f, QString::number(n)) + u"</TD></TR>"_s;
        l(bloque + u"</table></td>"_s);
        // Moved on only at the end, because the interval is looked up with the same index as the
        // birth.
        ++b;
    };
    // These three read the row under their cursor without a range check, so each may be called
    // only after the matching hayS, hayC or hayB has been tested.
    const auto fS = [&] { return servicios[s][u"FechaServicio"_s]; };
    const auto fC = [&] { return chequeos[k][u"FechaPalpacion"_s]; };
    const auto fB = [&] { return partos[b][u"FechaParto"_s]; };
    // Each pass writes one event and moves one cursor, so the loop ends. On equal dates the birth
    // goes first, then the service, then the check: all three on 3 May come out in that order. A
    // birth without a date goes out as soon as it is next, while an undated service or check waits
    // until the births are done and holds back those behind it in its list.
    while (s < servicios.size() || k < chequeos.size() || b < partos.size()) {
        const bool hayS = s < servicios.size(), hayC = k < chequeos.size(), hayB = b < partos.size();
        if (!hayB) {
            if (hayC && hayS)
                antes(fC(), fS()) ? chequeo(false) : servicio();
            else if (hayC)
                chequeo(true);
            else
                servicio();
        } else if (!hayC && !hayS) {
            parto();
        } else if (!hayC) {
            antes(fS(), fB()) ? servicio() : parto();
        } else if (!hayS) {
            antes(fC(), fB()) ? chequeo(true) : parto();
        } else if (antes(fS(), fB())) {
            // The service is already known to come before the birth, so only the check can still
            // come before it.
            antes(fC(), fS()) ? chequeo(false) : servicio();
        } else {
            antes(fC(), fB()) ? chequeo(true) : parto();
        }
    }
    l(u"</table>"_s);
}

// ---- Milk, weights, health, paddocks -------------------------------------------

void lechera(Lineas& l, db::Connection& c, qint32 id, const QDate& proyeccion, int& paso)
{
    // One row for each lactation, whose figures come from ProduccionLechera. The lactation itself
    // is not passed on, only a cut-off date.
    paso = 114;
    const auto lactancias = filas(c, u"SELECT * FROM sb_Lactancias WHERE IDAnimal = ? ORDER BY FechaParto"_s, {id});
    if (lactancias.empty()) {
        l(kSinDatos);
        return;
    }
    l(u"<TABLE border='1' cellspacing='0' width='95%'><TR>"_s);
    l(u"<TH  width='8%'>No.Parto</TH>"_s);
    l(u"<TH  width='15%'>Fecha Primer Ordeño</TH>"_s);
    l(u"<TH  width='8%'>Dias Lac.</TH>"_s);
    l(u"<TH  width='10%'>Produc. Acum</TH>"_s);
    l(u"<TH  width='10%'>Produc. en 305 dias</TH>"_s);
    l(u"<TH  width='10%'>Produc. Promedio</TH>"_s);
    l(u"</TR>"_s);
    paso = 115;
    for (const Fila& f : lactancias) {
        // The cut-off is the lactation's own end, without or with a following birth, and for one
        // still open the projection date. ProduccionLechera takes the last birth before that date,
        // which is how it finds its way back to this lactation.
        QDate fin = fecha(f[u"FinSinParto"_s]);
        if (!fin.isValid())
            fin = fecha(f[u"FinConParto"_s]);
        if (!fin.isValid())
            fin = proyeccion;
        const FigurasLeche m = ProduccionLechera(c, id, fin);
        paso = 116;
        l(u"<TR><TD>"_s + EscaparHtml(f[u"IDParto"_s].toString()) + u"</TD>"_s);
        l(u"<TD>"_s + formato(f[u"PrimerOrdeño"_s], u"d-mmm-yyyy") + u"</TD>"_s);
        for (const QString& x : {m.dias, m.acumulado, m.en305, m.promedio})
            l(u"<TD>"_s + x + u"</TD>"_s);
        paso = 135;  // the row's end and the next lactation's figures
        l(u"</TR>"_s);
    }
    l(u"</TABLE>"_s);
}

// The named date column is formatted as a date, and stays empty when it has none; the other
// columns show a dash for null or empty text.
QString celdaPeso(const Fila& f, int i, const QString& nombreFecha)
{
    const QVariant& v = f.valores.at(i);
    if (f.nombres.at(i).compare(nombreFecha, Qt::CaseInsensitive) == 0)
        return u"<TD>"_s + formato(v, u"d/mm/yyyy") + u"</TD>"_s;
    return vacio(v) ? u"<TD>-</TD>"_s : u"<TD>"_s + plano(v) + u"</TD>"_s;
}

void pesos(Lineas& l, db::Connection& c, qint32 id, int& paso)
{
    paso = 139;
    const auto w = filas(c, u"SELECT * FROM vw_ListPesajes_a WHERE IDAnimal = ? ORDER BY FechaPesaje"_s, {id});
    paso = 140;
    const auto k = filas(c, u"SELECT * FROM vw_ListPesajes_b WHERE IDAnimal = ? ORDER BY Fecha"_s, {id});
    if (w.empty() && k.empty()) {
        l(kSinDatos);
        return;
    }
    l(u"<TABLE border='1' cellspacing='0' width='90%'><TR>"_s);
    l(u"<TH  width='10%' rowspan='2'>Fecha pesaje</TH>"_s);
    l(u"<TH  width='30%' colspan='3'>Pesajes</TH>"_s);
    l(u"<TH  width='20%' colspan='2'>Cond.Corp.</TH>"_s);
    l(u"</TR><TR>"_s);
    l(u"<TH  width='7%'>Peso (Kg.)</TH>"_s);
    l(u"<TH  width='7%'>Gan. diaria (gr.)</TH>"_s);
    l(u"<TH  width='7%'>Gan. acum. (Kg.)</TH>"_s);
    l(u"<TH  width='10%'>Fecha</TH>"_s);
    l(u"<TH  width='5%'>Cond.</TH></TR>"_s);
    // Weighings and scores are paired by their place in each stream.
    const int columnasC = k.empty() ? 2 : int(k.front().nombres.size()) - 2;
    // Runs to the end of the longer list and fills the shorter one with dashes. With three
    // weighings and one score, rows two and three have dashes in the score's cells. Cells in one
    // row need not share a date.
    for (size_t i = 0; i < std::max(w.size(), k.size()); ++i) {
        paso = i < w.size() && i < k.size() ? 13 : 6;  // both streams, or one
        QString t = u"<TR>"_s;
        if (i < w.size()) {
            // Columns 2 to 5 make the four cells of a weighing, and the filler for a missing one
            // must have the same four.
            for (int j = 2; j <= 5 && j < w[i].nombres.size(); ++j)
                t += celdaPeso(w[i], j, u"FechaPesaje"_s);
        } else {
            t += u"<TD>-</TD>"_s.repeated(4);
        }
        if (i < k.size()) {
            for (int j = 2; j < k[i].nombres.size(); ++j)
                t += celdaPeso(k[i], j, u"Fecha"_s);
        } else {
            t += u"<TD>-</TD>"_s.repeated(columnasC);
        }
        l(t + u"</TR>"_s);
    }
    l(u"</TABLE>"_s);
}

// Column x of the row, its money as money.
QString textoCelda(const Fila& f, int x)
{
    // The index must lie within the row's values. The declared type goes along so that
    // TextoControl can tell money from a plain number.
    const QString t = TextoControl(f.valores.at(x), f.tipos.value(x));
    return t.isEmpty() ? u"&nbsp;"_s : EscaparHtml(t);
}

void salud(Lineas& l, db::Connection& c, qint32 id, int& paso)
{
    paso = 183;
    const auto k = filas(c, u"SELECT * FROM vw_ListCurativa WHERE Animal = ? ORDER BY fCurativa"_s, {id});
    paso = 184;
    const auto p = filas(c, u"SELECT * FROM vw_ListPreventEjecutado WHERE Animal = ? ORDER BY fPrevent"_s, {id});
    if (k.empty() && p.empty()) {
        l(kSinDatos);
        return;
    }
    l(u"<TABLE border='1' cellspacing='0' width='95%'><TR>"_s);
    l(u"<TH  width='15%'>Tipo Tratamiento</TH>"_s);
    l(u"<TH  width='10%'>Fecha</TH>"_s);
    l(u"<TH  width='30%'>Diagnóstico</TH>"_s);
    l(u"<TH  width='35%'>Tratamiento</TH>"_s);
    l(u"<TH  width='10%'>Valor</TH>"_s);
    l(u"</TR>"_s);
    // The curative view's columns set the row's cells for both kinds.
    paso = 186;
    // The columns are counted with a query that returns no rows, because the animal may have no
    // curative treatment and k would then have no row to count from.
    const int columnasK = int(c.prepare(u"SELECT * FROM vw_ListCurativa LIMIT 0"_s).columnCount());
    size_t i = 0, j = 0;
    // The two streams meet by their moments: a time of day decides within a day.
    while (i < k.size() || j < p.size()) {
        // The curative treatment goes first when both have the same moment, or when no preventive
        // one is left.
        const bool curativa =
            j >= p.size() || (i < k.size() && !(momento(k[i][u"fCurativa"_s]) > momento(p[j][u"fPrevent"_s])));
        paso = curativa ? 193 : 197;
        if (curativa) {
            const Fila& f = k[i++];
            l(u"<TR><TD>Curativa</TD>"_s);
            for (int x = 2; x < f.valores.size(); ++x)
                l(u"<TD>"_s + textoCelda(f, x) + u"</TD>"_s);
        } else {
            // The preventive view has no diagnosis, so a blank cell takes its place and the
            // columns after the date shift by one. With six curative columns, cells 2 to 5 become
            // the date, a blank, and preventive columns 3 and 4. A column the row lacks is left
            // blank.
            const Fila& f = p[j++];
            l(u"<TR><TD>Preventiva</TD>"_s);
            l(u"<TD>"_s + EscaparHtml(TextoControl(f[u"fPrevent"_s])) + u"</TD>"_s);
            l(u"<TD>&nbsp;</TD>"_s);
            for (int x = 4; x < columnasK; ++x)
                l(u"<TD>"_s + (x - 1 < f.valores.size() ? textoCelda(f, x - 1) : u"&nbsp;"_s) + u"</TD>"_s);
        }
        l(u"</TR>"_s);
    }
    l(u"</TABLE>"_s);
}

// Recognises by name the columns that must stay off the page, since Pastoreo is read with SELECT *
// and would show them.
bool columnaSincronizacion(const QString& nombre)
{
    return nombre.startsWith(u"Guid"_s, Qt::CaseInsensitive) || nombre.compare(u"Creado"_s, Qt::CaseInsensitive) == 0 ||
           nombre.compare(u"Modificado"_s, Qt::CaseInsensitive) == 0;
}

// Only the last two stays are shown. The row number in the order keeps stays with the same entry
// date in a fixed sequence.
void potreros(Lineas& l, db::Connection& c, qint32 id, int& paso)
{
    paso = 207;
    const auto estancias =
        filas(c, u"SELECT * FROM Pastoreo WHERE IDAnimal = ? ORDER BY FechaEntrada, rowid"_s, {id});
    if (estancias.empty()) {
        l(kSinDatos);
        return;
    }
    l(u"<TABLE border='1' cellspacing='0' width='95%'><TR>"_s);
    l(u"<TH  width='8%'>Potrero</TH>"_s);
    l(u"<TH  width='15%'>Fecha de Entrada</TH>"_s);
    l(u"<TH  width='8%'>Fecha de Salida</TH>"_s);
    l(u"</TR>"_s);
    // The last two stays.
    for (size_t i = estancias.size() >= 2 ? estancias.size() - 2 : 0; i < estancias.size(); ++i) {
        const Fila& f = estancias[i];
        paso = 210;
        l(u"<TR>"_s);
        // The cells follow the column order of Pastoreo, while the table has three fixed headings.
        // A column added there would appear as an extra cell unless it is excluded below.
        for (int x = 0; x < f.nombres.size(); ++x) {
            const QString& nombre = f.nombres.at(x);
            // The animal is the page's; synchronisation columns are no stay data.
            if (x == 1 || nombre.compare(u"IDAnimal"_s, Qt::CaseInsensitive) == 0 || columnaSincronizacion(nombre))
                continue;
            QString t;
            if (nombre.compare(u"IDPotrero"_s, Qt::CaseInsensitive) == 0) {
                paso = 212;
                db::Statement st = c.prepare(u"SELECT Nombre FROM Potreros WHERE IDPotrero = ?"_s);
                st.bind(1, f.valores.at(x));
                // A paddock that is gone, or has a null name, shows its number instead, as in
                // "Pot.No. 7".
                const QVariant n = st.next() ? st.value(0) : QVariant();
                t = n.isNull() ? u"Pot.No. "_s + f.valores.at(x).toString() : n.toString();
                t = EscaparHtml(t);
            } else {
                t = EscaparHtml(TextoControl(f.valores.at(x), f.tipos.value(x)));
            }
            l(u"<TD>"_s + (t.isEmpty() ? u"&nbsp;"_s : t) + u"</TD>"_s);
        }
        l(u"</TR>"_s);
    }
    l(u"</TABLE>"_s);
}

// Today when the period holds no projection date.
QDate fechaOHoy(const QDate& d) { return d.isValid() ? d : Reloj::Hoy(); }

}  // namespace

// Returns the finished table as text, or the no-data line when the animal has no stays. The first
// heading is the caller's and goes into the page unescaped.
QString TablaTrazabilidad(db::Connection& c, qint32 idAnimal, const QString& primeraCabeza)
{
    // Department and municipality are looked up by subqueries, so a stay whose place is unknown
    // keeps its row with an empty cell. The municipality is matched by department as well as by
    // its own number.
    const auto estancias = filas(
        c,
        u"SELECT IDAnimal, NombreFinca, NombreBaseDatos, "
        "(SELECT NombreDepartamento FROM Departamentos WHERE Departamentos.IDDepartamento = Trazabilidad.Departamento) "
        "AS Departamento, "
        "(SELECT NombreMunicipio FROM Municipios WHERE Municipios.IDDepartamento = Trazabilidad.Departamento "
        "AND Municipios.IDMunicipio = Trazabilidad.Municipio) AS Municipio, "
        "Vereda, FechaEntrada, FechaSalida FROM Trazabilidad WHERE IDAnimal = ? ORDER BY FechaEntrada"_s,
        {idAnimal});
    Lineas l;
    if (estancias.empty()) {
        l(kSinDatos);
        return l.t;
    }
    l(u"<TABLE border='1' cellspacing='0' width='100%'>"_s);
    l(u"<TR>"_s);
    for (const QString& h : {primeraCabeza, u"Base de Datos"_s, u"Departamento"_s, u"Municipio"_s, u"Vereda"_s,
                             u"Fecha Entrada"_s, u"Fecha Salida"_s})
        l(u"<TH>"_s + h + u"</TH>"_s);
    l(u"</TR>"_s);
    for (const Fila& f : estancias) {
        l(u"<TR>"_s);
        // Positions follow the SELECT above: 0 is the animal and is skipped, 1 to 5 are texts, 6
        // and 7 are the dates. A change to that list must be made here and in the headings too.
        for (int x = 1; x <= 7; ++x) {
            const QVariant& v = f.valores.at(x);
            const QString t = x >= 6 ? formato(v, u"yyyy-mm-dd") : EscaparHtml(v.toString());
            l(u"<TD>"_s + t + u"&nbsp;</TD>"_s);
        }
        l(u"</TR>"_s);
    }
    l(u"</TABLE>"_s);
    return l.t;
}

// Puts an animal's breed shares into a short text such as 50A_50B for halves of breeds A and B.
// The result is not escaped, so a page must do that itself.
QString RazaAnimal(db::Connection& c, qint32 idAnimal)
{
    db::Statement st = c.prepare(
        u"SELECT Num1, Den1, IDRaza1, Num2, Den2, IDRaza2, Num3, Den3, IDRaza3, Num4, Den4, IDRaza4 "
        "FROM RazaAnimales WHERE IDAnimal = ?"_s);
    st.bind(1, idAnimal);
    QString t;
    if (st.next()) {
        // Each of the four slots takes three columns: numerator, denominator and breed, starting
        // at 3 * i.
        for (int i = 0; i < 4; ++i) {
            const double num = st.value(3 * i).toDouble();
            const double den = st.value(3 * i + 1).toDouble();
            // A share puts its separator before the breed is looked for: a
            // slot whose breed is gone still leaves its "_".
            if (i > 0 && num != 0 && !t.isEmpty())
                t += u"_"_s;
            db::Statement r = c.prepare(u"SELECT NombreCorto FROM Razas WHERE IDRaza = ?"_s);
            r.bind(1, st.value(3 * i + 2));
            // The first slot whose breed is not found ends the list, and the slots after it are
            // not read. A null breed matches no row, so an unused slot ends it as well.
            if (!r.next())
                break;
            // Divided first, as the listings' flock read does: 57.5 over 100
            // is 57.49999… and gives 57.
            const double pct = num == 0 ? 0 : den == 0 ? num : std::nearbyint(num / den * 100.0);
            // Shares are whole percentages with halves rounded to the even neighbour: 1/8 is 12.5
            // and gives 12, 3/8 is 37.5 and gives 38. With a denominator of 0 the numerator is
            // taken as the percentage itself. A share that rounds to 0 adds no text.
            if (pct != 0)
                t += TextoNumero(pct) + r.value(0).toString();
        }
    }
    return t.isEmpty() ? u"-"_s : t;
}

// Places the animal by sex and age in months against the limits in Categorias, and past the
// growing ages by whether she has calved or whether Rep is set. Categories are found by Etiqueta,
// and the Nombre stored with it is what is returned.
QString Categoria(db::Connection& c, qint32 idAnimal, const QDate& proyeccion, const QDate& final)
{
    db::Statement st = c.prepare(u"SELECT Sexo, Nacimiento, FechaDeSalida, Rep FROM Animales WHERE IDAnimal = ?"_s);
    st.bind(1, idAnimal);
    // A birth date that reads as no date (an empty text) is none, as the
    // listings' flock read takes it.
    if (!st.next() || st.value(0).isNull() || !fecha(st.value(1)).isValid())
        return u"  -"_s;
    const bool hembra = st.value(0).toInt() != 0;
    const QDate nacimiento = fecha(st.value(1));
    const QDate salida = fecha(st.value(2));
    const bool rep = st.value(3).toInt() != 0;
    // An animal that has left keeps the age it had on leaving, whatever the projection date.
    const QDate hasta = salida.isValid() ? salida : proyeccion;
    // Only completed months count, so the animal stays in its category until the limit is fully
    // reached.
    const qint64 meses = qint64(std::floor(double(nacimiento.daysTo(hasta)) / kDiasMes));
    // A category without a row gives a limit of 0, which an age of 0 months or more never falls
    // under, so that stage is passed over.
    auto maxima = [&](const QString& etiqueta) {
        db::Statement m = c.prepare(u"SELECT Maxima FROM Categorias WHERE Etiqueta = ?"_s);
        m.bind(1, etiqueta);
        // Read as a whole number, halves to the even neighbour.
        return m.next() ? std::nearbyint(m.value(0).toDouble()) : 0.0;
    };
    auto nombre = [&](const QString& etiqueta) {
        db::Statement m = c.prepare(u"SELECT Nombre FROM Categorias WHERE Etiqueta = ?"_s);
        m.bind(1, etiqueta);
        return m.next() ? m.value(0).toString() : QString();
    };
    // The query must take the animal as its first parameter and a date limit as its second.
    auto existe = [&](const QString& sql) {
        db::Statement e = c.prepare(sql);
        e.bind(1, idAnimal);
        // The limit is the day after final and the queries compare with less than, so all of the
        // last day counts: with 30 June, an event at 15:00 that day is still found. Events after
        // the period do not change the category.
        e.bind(2, db::dateText(final.addDays(1)));
        return e.next();
    };
    const QString p = hembra ? u"Hembra"_s : u"Macho"_s;
    if (meses < maxima(p + u" Lactante"_s)) {
        const bool destetado = existe(u"SELECT 1 FROM Destetes WHERE IDAnimal = ? AND Fecha < ? LIMIT 1"_s);
        return nombre(destetado ? p + u" Crecimiento I"_s : p + u" Lactante"_s);
    }
    if (meses < maxima(p + u" Crecimiento I"_s))
        return nombre(p + u" Crecimiento I"_s);
    if (meses < maxima(p + u" Crecimiento II"_s))
        return nombre(p + u" Crecimiento II"_s);
    if (hembra)
        return nombre(existe(u"SELECT 1 FROM Partos WHERE IDAnimal = ? AND IDParto > 0 AND Fecha < ? LIMIT 1"_s)
                          ? u"Vaca"_s
                          : u"Novilla Vientre"_s);
    // Reached only by males past the growing ages; Rep separates the bull from the fattening male.
    return nombre(rep ? u"Toro"_s : u"Macho Ceba"_s);
}

// Works out days, total litres, litres at 305 days and the daily average for the last lactation
// begun before the cut-off. Males, unknown animals and lactations without a first milking return
// the figures as they were created.
FigurasLeche ProduccionLechera(db::Connection& c, qint32 idAnimal, const QDate& corte)
{
    FigurasLeche r;
    db::Statement a = c.prepare(u"SELECT Sexo FROM Animales WHERE IDAnimal = ?"_s);
    a.bind(1, idAnimal);
    if (!a.next() || a.value(0).isNull() || a.value(0).toInt() == 0)
        return r;
    db::Statement st = c.prepare(
        u"SELECT FechaParto, \"PrimerOrdeño\", FinSinParto, FinConParto FROM sb_Lactancias "
        "WHERE IDAnimal = ? AND FechaParto < ? ORDER BY FechaParto DESC LIMIT 1"_s);
    // The comparison with the cut-off is strict, so a birth on the cut-off day itself is not
    // taken.
    st.bind(1, idAnimal);
    st.bind(2, db::dateText(corte));
    if (!st.next() || st.value(1).isNull())
        return r;
    const QDate inicio = fecha(st.value(1));
    // The end is the first valid one of FinSinParto and FinConParto, and never later than the
    // cut-off; a lactation without an end runs up to the cut-off.
    QDate fin = fecha(st.value(2));
    if (!fin.isValid())
        fin = fecha(st.value(3));
    if (!fin.isValid() || fin > corte)
        fin = corte;
    // Both ends count: from 1 March to 10 March is 10 days.
    const qint64 dias = inicio.daysTo(fin) + 1;

    // In date order as the file returns it: one moment's recordings through
    // its index by animal, date and litres, the lower (an empty one) first.
    db::Statement cl = c.prepare(
        u"SELECT Fecha, Litros FROM ControlLechero WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? "
        "ORDER BY Fecha, Litros, rowid"_s);
    cl.bind(1, idAnimal);
    cl.bind(2, db::dateText(inicio));
    // With the strict comparison, recordings up to the end of the day after fin are read, although
    // that day is not in dias.
    cl.bind(3, db::dateText(fin.addDays(2)));
    const QDate dia305 = inicio.addDays(305);
    double acumulado = 0, en305 = 0;
    bool primero = true, cerrado305 = false;
    QDate previa;
    double litrosPrevios = 0;
    // The litres between two recordings are the days between them times the mean of both. A first
    // recording of 10 litres and one of 8 litres 20 days later give 10 + 20 * 9 = 190. The first
    // recording counts as a single day, whatever its distance from the first milking.
    while (cl.next()) {
        const QDate f = fecha(cl.value(0));
        const double litros = cl.value(1).toDouble();
        if (primero) {
            acumulado = litros;
            primero = false;
            // A first recording past the 305th day leaves that yield at 0.
            cerrado305 = f > dia305;
        } else {
            const double media = (litros + litrosPrevios) / 2.0;
            // The first recording past the 305th day closes that yield, with only the days up to
            // the limit. With recordings 300 and 310 days after the start and a mean of 9, it adds
            // 5 * 9 = 45, while the running total adds 90.
            if (!cerrado305 && f > dia305) {
                en305 = acumulado + double(previa.daysTo(dia305)) * media;
                cerrado305 = true;
            }
            acumulado += double(previa.daysTo(f)) * media;
        }
        // Until it is closed the 305-day yield follows the total, so a shorter lactation ends with
        // the same number in both.
        if (!cerrado305)
            en305 = acumulado;
        // Two recordings on one day are 0 days apart and add nothing between them, but the later
        // one becomes the base for the next mean.
        previa = f;
        litrosPrevios = litros;
    }
    r.acumulado = db::formatNumber(acumulado, u"0");
    // The total is already set here, while the 305-day yield and the days are not, and stay so if
    // the handler leaves. In the other branch, adding 0.0 turns the -0 of 0 litres over negative
    // days into 0, so the average carries no minus sign.
    if (dias == 0) {
        // A cut-off the day before the first milking: the average over no
        // days is a division by zero for the handler (the results' step,
        // 8), and stays without text.
        r.promedio.clear();
        const auto division = [] { throw db::Error(ControlErrores::Err::DivisionPorCero, u"División por cero"_s); };
        if (!AtraparErrores(u"ProduccionLechera"_s, u"basListados"_s, division, 8).siguio())
            return r;
    } else {
        // A cut-off before the first milking gives negative days and no
        // litres: the average of nothing, 0.00.
        r.promedio = db::formatNumber(acumulado / double(dias) + 0.0, u"0.00");
    }
    r.en305 = db::formatNumber(en305, u"0");
    r.dias = QString::number(dias);
    return r;
}

// Writes the page for one animal to ruta. The answer is that of the file step alone: a page that
// stopped early is still written and can still succeed.
bool ListHistorialAnimal(db::Connection& c, qint32 idAnimal, const QString& ruta)
{
    // Kept outside the function that fills it, so the text written before a failure is still there
    // for the file.
    Lineas l;
    Trampa pagina(1);  // the step reached, for the handler
    const auto escribirPagina = [&] {
        // The handler may run the page again, and the second run must not add to the text of the
        // first.
        l.t.clear();
        pagina.paso = 1;
        // proyeccion serves for ages and open lactations, with today in its place when missing.
        // final limits the events that count for the category, and is the date printed in the
        // heading.
        QDate proyeccion, final(kDiaCero);
        {
            db::Statement st = c.prepare(u"SELECT Proyeccion, Final FROM FechasListados LIMIT 1"_s);
            if (st.next()) {
                proyeccion = fecha(st.value(0));
                if (!st.value(1).isNull())
                    final = fecha(st.value(1));
            }
        }
        QString finca, propietario;
        pagina.paso = 3;
        {
            db::Statement st = c.prepare(
                u"SELECT Control, Valor FROM DatosFinca WHERE Control IN ('txtNomFinca', 'txtNomProp0')"_s);
            while (st.next()) {
                // A row with a null value gets a substitute text, while a row that is missing
                // leaves the name empty.
                if (st.value(0).toString().compare(u"txtNomFinca"_s, Qt::CaseInsensitive) == 0)
                    finca = st.value(1).isNull() ? u"Sin Nombre"_s : st.value(1).toString();
                else
                    propietario = st.value(1).isNull() ? u"No especificado"_s : st.value(1).toString();
            }
        }
        pagina.paso = 11;
        l.mas(u"<HTML><HEAD><meta charset='utf-8'><LINK rel='stylesheet' href='styles/Estilos.css' type='text/css'></HEAD>"_s);
        l.mas(u"<BODY><H1>Finca: "_s + EscaparHtml(finca) + u"</H1>"_s);
        l.mas(u"<P>Propietario: "_s + EscaparHtml(propietario) + u"</P>"_s);
        l.mas(u"<TABLE border='0' width='85%'>"_s);
        l.mas(u"<TR valign='top'><TD width='70%'>"_s);
        l.mas(u"<TABLE border='1' width='50%'>"_s);
        l.mas(u"<TR><TH  width='50%' align='right'>Fecha de actualización :</TH>"_s);
        l.mas(u"<TD width='50%' align='right'>"_s + FechaEncabezado(FechaActualizacion(c, u"Partos"_s)) + u"</TD></TR>"_s);
        l.mas(u"<TR><TH  width='50%' align='right'>Fecha de impresión :</TH>"_s);
        l.mas(u"<TD width='50%' align='right'>"_s + FechaEncabezado(Reloj::Hoy()) + u"</TD></TR>"_s);
        pagina.paso = 13;
        l.mas(u"<TR><TH  width='50%' align='right'>Fecha de proyección :</TH>"_s);
        l.mas(u"<TD width='50%' align='right'>"_s + FechaEncabezado(final) + u"</TD></TR>"_s);
        pagina.paso = 14;
        l(u"</TABLE>"_s);
        l(u"</TD>"_s);
        l.mas(u"<TD width='20%' align= 'right'>"_s);
        l(u"<P><img src='Animal.gif' Left='500' width='107' height='68' alt='Animal.gif (2257 bytes)'></P>"_s);
        l(u"</TD>"_s);
        l(u"</TR></TABLE>"_s);
        l(u"<H1>Historia del animal</H1>"_s);
        l(u"<H2>Reseña</H2>"_s);

        pagina.paso = 15;
        // The left join keeps an animal whose birth type is missing or unknown. Its description is
        // then null, which is what makes resena look for the type in the dam's births.
        const auto animal = filas(c,
                                  u"SELECT a.*, l.descripcion FROM Animales a LEFT JOIN ListaTipoParto l "
                                  "ON a.IDTipoParto = l.IDTipoParto WHERE a.IDAnimal = ?"_s,
                                  {idAnimal});
        // An animal that is not found gets the no-data line here, and the sections below are still
        // run for its id.
        if (animal.empty())
            l(kSinDatos);
        else
            resena(l, c, animal.front(), idAnimal, fechaOHoy(proyeccion), final, pagina.paso);

        // A section's failure is reported under the step of its first query.
        seccion(l, u"<H2>Reproducción</H2>"_s, 38, [&](Lineas& s, int& paso) { reproduccion(s, c, idAnimal, paso); });
        // The section's starting step is passed apart from the function, so that a failure before
        // its first own step already has a number.
        seccion(l, u"<H2>Producción lechera</H2>"_s, 114,
                [&](Lineas& s, int& paso) { lechera(s, c, idAnimal, fechaOHoy(proyeccion), paso); });
        seccion(l, u"<H2>Peso y condición corporal</H2>"_s, 139,
                [&](Lineas& s, int& paso) { pesos(s, c, idAnimal, paso); });
        seccion(l, u"<H2>Salud</H2>"_s, 183, [&](Lineas& s, int& paso) { salud(s, c, idAnimal, paso); });
        seccion(l, u"<H2>Ubicación en potreros</H2>"_s, 207,
                [&](Lineas& s, int& paso) { potreros(s, c, idAnimal, paso); });
        // The table arrives as one finished text, so a failure while it is read leaves none of its
        // rows on the page.
        seccion(l, u"<H2>Trazabilidad</H2>"_s, 224,
                [&](Lineas& s, int&) { s.t += TablaTrazabilidad(c, idAnimal, u"Finca"_s); });
    };
    // Left at the handler or gone on past there, the page holds what was
    // written so far, and the listing shows it all the same.
    try {
        // The result is not used on purpose: whatever the outcome, the file is written with the
        // text in l.
        AtraparErrores(u"ListHistorialAnimal"_s, u"basListados"_s, escribirPagina, pagina);
    } catch (const PaginaAbandonada&) {
    }
    // The file is the handler's too, as the page's first step.
    return AtraparErrores(u"ListHistorialAnimal"_s, u"basListados"_s, [&] {
        QString error;
        // A failed write is turned into an exception so that it reaches the user through the same
        // handler as the rest. The text is only read here, so the step can be repeated with the
        // same page.
        if (!EscribirPagina(ruta, l.t, &error))
            throw db::Error(ControlErrores::Err::ErrorAccesoRuta,
                            u"No se pudo escribir la historia del animal en %1: %2"_s.arg(ruta, error));
    }, 1);
}

// The entry for the listing itself: it uses the farm's connection and the report path that the
// listing window reads. The local pointer keeps the connection alive during the call.
bool ListHistorialAnimal(qint32 idAnimal)
{
    auto c = basFunciones::ConexionFinca();
    return ListHistorialAnimal(*c, idAnimal, RutaInforme());
}

}  // namespace basListados::poblacion
