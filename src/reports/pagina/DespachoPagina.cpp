/*
 * Decides from the clicked element's tag, id and parent which callback of AccionesPagina a click
 * reaches. DespacharClic first climbs from inline wrappers to the cell, then hands headers, cells
 * and images to a helper each, which reads ids and attributes and calls out through llamar. A
 * helper that finds the page lacking something it reads logs the step and makes no call. Nothing
 * is kept between clicks, and each path answers false, so the browser's default action is
 * cancelled.
 */
#include "reports/pagina/DespachoPagina.h"

#include "core/ui/FechaMesCorto.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace pagina {

namespace {

// The click's trap: its own reads fail under the dispatcher, at the step
// reached (4 a header, 5 a cell's drill-down, 6 a chart button), with the
// run-time's own words for what the page lacked.
const QString kDespacho = QStringLiteral("m_docHTML_onclick");
constexpr int kPasoEncabezado = 4;
constexpr int kPasoCelda = 5;
constexpr int kPasoImagen = 6;
const QString kObjetoNoEstablecido = QStringLiteral("Variable de tipo Object o la variable de bloque With no está establecida");
const QString kUsoNoValidoDeNull = QStringLiteral("Uso no válido de Null");
const QString kTiposNoCoinciden = QStringLiteral("No coinciden los tipos");

void registrar(const AccionesPagina& a, int paso, const QString& texto)
{
    if (a.registrarError)
        a.registrarError(kDespacho, paso, texto);
}

// Every click's default action is cancelled (a link is not followed, a box
// not ticked); the page's own scripts still run.
constexpr bool kAccionPropia = false;

// An action nobody installed is an empty std::function, and calling one would throw
// std::bad_function_call; here it counts as a click without effect.
template <typename F, typename... Args>
bool llamar(const F& f, Args&&... args)
{
    if (f)
        f(std::forward<Args>(args)...);
    return kAccionPropia;
}

HTMLElementPtr padre(const HTMLElementPtr& e) { return e ? e->parentElement() : nullptr; }
QString etiqueta(const HTMLElementPtr& e) { return e ? e->tagName() : QString(); }

// A header's column: the digits after its prefix.
bool encabezado(const HTMLElementPtr& th, qsizetype largo, const AccionesPagina& a,
                const std::function<void(int, const QString&, const QString&)>& grafico)
{
    bool ok = false;
    // What follows the prefix must be a whole number that fits 16 bits: with largo 12,
    // "totalColumna3" gives 3, while "totalColumna" alone leaves an empty text, so ok is false and
    // the click is logged.
    const int columna = th->id().mid(largo).toShort(&ok);
    const QString tipo = th->getAttribute(u"tipoDato"_s);
    if (!ok || columna < 0 || tipo.isNull()) {
        registrar(a, kPasoEncabezado, tipo.isNull() ? kUsoNoValidoDeNull : kTiposNoCoinciden);
        return kAccionPropia;
    }
    return llamar(grafico, columna, th->innerText(), tipo);
}

// The drill-down of a user-defined report's value cell.
bool desglose(const IHTMLDocument& pagina, const HTMLElementPtr& celda, bool porCategoria, const AccionesPagina& a)
{
    const HTMLElementPtr desde = pagina.getElementById(u"Desde"_s);
    bool okFiltro = false, okMes = false;
    const qint32 filtro = padre(celda) ? padre(celda)->getAttribute(u"idfiltro"_s).toInt(&okFiltro) : 0;
    // idmes counts from 0 among the children of the Desde row: idmes 2 takes the third heading,
    // and with four children only 0 to 3 pass the range check below.
    const int mes = celda->getAttribute(u"idmes"_s).toShort(&okMes);
    if (!desde || !okFiltro || !okMes) {
        registrar(a, kPasoCelda, !desde ? kObjetoNoEstablecido : kUsoNoValidoDeNull);
        return kAccionPropia;
    }
    const QList<HTMLElementPtr> hijos = desde->children();
    if (mes < 0 || mes >= hijos.size()) {
        registrar(a, kPasoCelda, kObjetoNoEstablecido);
        return kAccionPropia;
    }
    const QString texto = hijos[mes]->innerText();
    if (porCategoria)
        return llamar(a.listadoPorCategoria, filtro, texto);
    const QDate inicio = LeerFechaEncabezado(texto);
    if (!inicio.isValid()) {
        registrar(a, kPasoCelda, kTiposNoCoinciden);
        return kAccionPropia;
    }
    return llamar(a.listadoPorFecha, filtro, inicio);
}

bool celda(const IHTMLDocument& pagina, const HTMLElementPtr& e, const AccionesPagina& a)
{
    // The row is normally the parent. e is still a NOBR when a SUBRPT inside one was clicked, and
    // the row then lies two levels up. The plain padre(e)->id() needs no null check, since
    // DespacharClic sends other tags here only under a TR.
    const QString fila = e->tagName() == u"NOBR"_s ? (padre(padre(e)) ? padre(padre(e))->id() : QString())
                                                     : padre(e)->id();
    const QString contenido = e->innerHTML().toUpper();
    // Drill-down marks are looked for before the row's id, so a marked cell in a "Fila" row opens
    // its listing and not the row's chart. The closing bracket in the search text keeps SUBRPTCAT
    // from matching here.
    if (contenido.contains(u"<SUBRPT>"_s))
        return desglose(pagina, e, false, a);
    if (contenido.contains(u"<SUBRPTCAT>"_s))
        return desglose(pagina, e, true, a);
    if (fila.startsWith(u"Fila"_s))
        return llamar(a.graficoInforme, fila);
    // "Animal" fills positions 0 to 5, so "Animal1234" gives "1234"; at most 12 characters are
    // taken.
    if (fila.startsWith(u"Animal"_s))
        return llamar(a.fichaAnimal, fila.mid(6, 12));
    if (fila.startsWith(u"Economia General"_s))
        return llamar(a.graficoEconomia, fila);
    return kAccionPropia;
}

bool imagen(const IHTMLDocument& pagina, const HTMLElementPtr& e, const AccionesPagina& a)
{
    const HTMLElementPtr p = padre(e);
    const QString id = p ? p->id() : QString();
    if (id.isEmpty())
        return kAccionPropia;
    const HTMLElementPtr boton = pagina.getElementById(id);
    if (!boton) {
        registrar(a, kPasoImagen, u"No hay elemento %1."_s.arg(id));
        return kAccionPropia;
    }
    const QString tipo = boton->name();
    if (!EsTipoGraficoVertical(tipo))
        return kAccionPropia;
    // "LecheMes" is eight characters long, so the id "LecheMes3" leaves "3" as the column.
    return llamar(a.graficoVertical, tipo, id.mid(tipo.size()));
}

}  // namespace

// The match is exact, case included. A kind added here also needs its entry in kTiposVerticales of
// GraficosInforme.cpp, or its button opens a chart without points.
bool EsTipoGraficoVertical(const QString& nombre)
{
    static const QStringList tipos = {u"LecheMes"_s, u"PesoMesHembra"_s, u"PesoMesMacho"_s,
                                      u"ConcepcionEdadNovillas"_s, u"ConcepcionDiasPosparto"_s,
                                      u"TemperaturaPorTiempo"_s, u"HumedadPorTiempo"_s, u"ITHPorTiempo"_s};
    return tipos.contains(nombre);
}

QDate LeerFechaEncabezado(const QString& texto)
{
    const QString t = texto.trimmed();
    // The C locale has English month names whatever the user's language, so "Mar-01-2024" reads
    // the same everywhere.
    const QDate d = QLocale::c().toDate(t, u"MMM-dd-yyyy"_s);
    return d.isValid() ? d : FechaMesCorto::Leer(t);
}

bool DespacharClic(const IHTMLDocument& pagina, const HTMLElementPtr& fuente, const AccionesPagina& a)
{
    // Runs before the null check, so even a click without an element closes the window.
    if (a.cerrarFactores)
        a.cerrarFactores();
    HTMLElementPtr e = fuente;
    if (!e)
        return kAccionPropia;
    if (e->tagName() == u"NOBR"_s && padre(e))
        e = padre(e);
    const QString mayus = e->tagName().toUpper();
    // Tested after the NOBR step, so a click on a NOBR inside a SUBRPT climbs twice and still
    // reaches the cell.
    if ((mayus == u"SUBRPT"_s || mayus == u"SUBRPTCAT"_s) && padre(e))
        e = padre(e);

    const QString tag = e->tagName();
    if (tag == u"HTML"_s)
        return kAccionPropia;
    // Headers go first: a TH normally sits in a TR too, and the parent test below would take it
    // for a cell.
    if (tag == u"TH"_s) {
        const QString id = e->id();
        if (id.startsWith(u"totalColumna"_s))
            return encabezado(e, 12, a, a.ocurrencias);
        if (id.startsWith(u"valoresColumna"_s))
            return encabezado(e, 14, a, a.valores);
        return kAccionPropia;
    }
    if (etiqueta(padre(e)) == u"TR"_s || tag == u"NOBR"_s)
        return celda(pagina, e, a);
    if (tag == u"IMG"_s)
        return imagen(pagina, e, a);
    if (tag == u"SPAN"_s) {
        if (e->id().isEmpty())
            return kAccionPropia;
        return llamar(a.factores, e->id(), e->name());
    }
    if (tag == u"LABEL"_s) {
        if (e->id() == u"lblBalancePorcentaje"_s)
            return llamar(a.graficoHorizontal, u"BalancePorcentaje"_s);
        return kAccionPropia;
    }
    if (tag == u"INPUT"_s) {
        const QString id = e->id();
        if (id.isEmpty() || e->getAttribute(u"type"_s).compare(u"checkbox"_s, Qt::CaseInsensitive) == 0)
            return kAccionPropia;
        // One of the save buttons saves; any other input recomputes.
        if (a.guardar && a.guardar(id))
            return kAccionPropia;
    }
    // Any other element recomputes a tree or simulator page.
    if (pagina.allItem(u"TipoArbol"_s))
        return llamar(a.recalcular);
    return kAccionPropia;
}

}  // namespace pagina
