#include "userlistings/ImprimirPersonalizado.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "listings/CeldasListado.h"
#include "listings/MarcoListado.h"
#include "listings/PaginaListado.h"
#include "listings/TotalesListado.h"

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace personalizado {

namespace {

const QString kFin = u"\r\n"_s;

QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

QString esc(const QString& t) { return basListados::EscaparHtml(t); }

// A width as the page writes it: a point, no trailing zeros.
QString ancho(double v) { return QString::number(v, 'g', 10); }

// The row id: the animal's number in twelve digits.
QString idFila(const QVariant& v)
{
    bool ok = false;
    const qlonglong n = texto(v).trimmed().toLongLong(&ok);
    return ok && n >= 0 ? QString::number(n).rightJustified(12, u'0') : esc(texto(v));
}

}  // namespace

QString PaginaPersonalizada(db::Connection& c, const QStringList& agrupamiento, const QStringList& orden,
                            int filasPorPagina)
{
    const int L = std::max(1, filasPorPagina);
    const QStringList columnas = c.columnNames(u"Personalizado"_s);
    // Names the table does not have neither group nor sort.
    QStringList grupos, ordenes;
    std::vector<int> posGrupo;
    for (const QString& g : agrupamiento) {
        const int i = int(columnas.indexOf(g));
        if (i > 0 && !grupos.contains(g)) {
            grupos << g;
            posGrupo.push_back(i);
        }
    }
    for (const QString& o : orden)
        if (columnas.contains(o))
            ordenes << o;
    const int k = int(grupos.size());
    std::vector<int> listadas;
    for (int i = 1; i < columnas.size(); ++i)
        if (std::find(posGrupo.begin(), posGrupo.end(), i) == posGrupo.end())
            listadas.push_back(i);

    QString h;
    auto linea = [&](const QString& t) { h += t + kFin; };
    linea(basListados::Encabezado(c, basListados::FechaActualizacion(c, u"Animales"_s), true, QString()));
    linea(u"<H2>Listado personalizado</H2>"_s);
    QString consulta = u"SELECT * FROM Personalizado"_s;
    QStringList claves;
    for (const QString& g : grupos)
        claves << db::quoteIdentifier(g);
    for (const QString& o : ordenes)
        claves << db::quoteIdentifier(o);
    if (!claves.isEmpty())
        consulta += u" ORDER BY "_s + claves.join(u", "_s);
    QString texto_;
    if (k > 0)
        texto_ += u" Agrupado por "_s + esc(grupos.join(u", "_s));
    if (!ordenes.isEmpty()) {
        if (k > 0)
            texto_ += u"</H2>"_s + kFin + u"<H2>"_s;
        texto_ += u"Ordenado por "_s + esc(ordenes.join(u", "_s));
    }
    linea(u"<H2>"_s + texto_ + u"</H2>"_s);

    std::vector<QVariantList> filas;
    {
        db::Statement st = c.prepare(consulta);
        const int n = st.columnCount();
        while (st.next()) {
            QVariantList f;
            f.reserve(n);
            for (int i = 0; i < n; ++i)
                f << st.value(i);
            filas.push_back(std::move(f));
        }
    }
    if (filas.empty()) {
        linea(basListados::kSinDatos);
        return h;
    }

    // Every column counts for the widths, the animal's and the groups' too.
    const int anchoColumna = int(std::nearbyint(100.0 / double(columnas.size())));
    const bool conTitulos = k >= 1 && k <= 3;
    QStringList memoria(k);
    auto difiere = [&](const QVariantList& f, int nivel) {
        const QVariant& v = f[posGrupo[size_t(nivel)]];
        return !v.isNull() && v.toString() != memoria[nivel];
    };
    size_t fila = 0;
    int tabla = 1;
    // The group of each table, for the sorting script: a head click sorts
    // the rows of one group's tables together, never across groups.
    int grupo = 0;
    bool trasSalto = false;
    while (fila < filas.size()) {
        const QVariantList& actual = filas[fila];
        if (conTitulos) {
            bool forzado = false;
            bool nuevoGrupo = false;
            for (int nivel = 0; nivel < k; ++nivel) {
                if (!forzado && !difiere(actual, nivel))
                    continue;
                const QVariant& v = actual[posGrupo[size_t(nivel)]];
                const QString nombre = esc(grupos[nivel]) + u"= "_s;
                if (k == 1)
                    linea(u"<H3>"_s + nombre + esc(texto(v)) + u"</H3>"_s);
                else if (nivel == 0)
                    linea(u"<H2>"_s + nombre + esc(basListados::TextoControl(v)) + u"</H2>"_s);
                else if (k == 2)
                    linea(u"<H3>     "_s + nombre + esc(texto(v)) + u"</H3>"_s);
                else if (nivel == 1)
                    linea(u"<h3>     "_s + nombre + esc(basListados::TextoControl(v)) + u"</h3>"_s);
                else
                    linea(u"<h4>         "_s + nombre + esc(basListados::TextoControl(v)) + u"</h4>"_s);
                memoria[nivel] = texto(v);
                forzado = true;
                nuevoGrupo = true;
            }
            if (nuevoGrupo || grupo == 0)
                ++grupo;
        }
        linea(u"<TABLE border='1' cellspacing='0' width='90%' class='tablaListado' id='tablaDatos"_s
              + QString::number(tabla++) + u"'"_s
              + (conTitulos ? u" data-grupo='"_s + QString::number(grupo) + u"'"_s : QString()) + u">"_s);
        linea(u"<THEAD>"_s);
        linea(u"<TR>"_s);
        for (size_t p = 0; p < listadas.size(); ++p)
            linea(u"<TH onclick='sortReport(%1, \"Cadena\");' width='%2%'>"_s.arg(p).arg(anchoColumna)
                  + esc(columnas[listadas[p]]) + u"</TH>"_s);
        linea(u"</TR>"_s);
        linea(u"</THEAD>"_s);
        linea(u"<TBODY>"_s);
        int contador = trasSalto ? 0 : basListados::kFilasPrimeraPagina;
        trasSalto = false;
        while (fila < filas.size() && contador < L) {
            const QVariantList& f = filas[fila];
            bool otroGrupo = false;
            for (int nivel = 0; conTitulos && nivel < k && !otroGrupo; ++nivel)
                otroGrupo = difiere(f, nivel);
            if (otroGrupo)
                break;
            linea(u"<TR id='Animal"_s + idFila(f[0])
                  + u"' onmouseover=\"style.cursor='hand'; style.color='brown'\" onmouseout=\"style.color='black'\">"_s);
            for (int i : listadas)
                linea(u"<TD><NOBR>"_s + esc(texto(f[i])) + u"</NOBR></TD>"_s);
            linea(u"</TR>"_s);
            ++contador;
            ++fila;
        }
        linea(u"</TBODY></TABLE>"_s);
        if (fila >= filas.size())
            break;
        if (contador >= L) {
            linea(u"<HR class='Salto'>"_s);
            trasSalto = true;
        }
    }

    linea(u"<H2>Totales</H2>"_s);
    linea(u"<TABLE border='1' cellspacing='0' width='90%'>"_s);
    linea(u"<TR>"_s);
    linea(u"<TH width='"_s + ancho(0.3 * anchoColumna) + u"%'>&nbsp;</TH>"_s);
    for (size_t p = 0; p < listadas.size(); ++p)
        linea(u"<TH  width='"_s + ancho(p == 0 ? 0.7 * anchoColumna : anchoColumna) + u"%' id='totalColumna"_s
              + QString::number(p) + u"' tipoDato='Cadena' "_s + basListados::AtributosFilaListado() + u">"_s
              + esc(columnas[listadas[p]]) + u"</TH>"_s);
    linea(u"</TR>"_s);
    // The seven rows as the totals wrote them (already in their formats),
    // the listed columns only.
    if (c.hasTable(u"Totales"_s)) {
        const QStringList nombres = c.columnNames(u"Totales"_s);
        db::Statement st = c.prepare(u"SELECT * FROM Totales ORDER BY rowid"_s);
        int p = 0;
        while (st.next()) {
            linea(u"<TR>"_s);
            if (p <= 6)
                linea(u"<TH  width='6%'>"_s + QString::fromUtf16(basListados::kEtiquetasTotales[p]) + u"</TH>"_s);
            for (int i = 1; i < nombres.size(); ++i)
                if (!grupos.contains(nombres[i]))
                    linea(u"<TD><NOBR>"_s + esc(texto(st.value(i))) + u"</NOBR></TD>"_s);
            linea(u"</TR>"_s);
            ++p;
        }
    }
    linea(u"</TABLE>"_s);
    return h;
}

bool Imprimir(db::Connection& c, const QStringList& agrupamiento, const QStringList& orden, QString* error)
{
    return basListados::EscribirPagina(basListados::RutaInforme(),
                                       PaginaPersonalizada(c, agrupamiento, orden, basListados::LongitudPagina(c)), error);
}

QString ObtenerCamposSinAgrupamiento(db::Connection& c, const QString& tabla, const QStringList& agrupamiento)
{
    QStringList r;
    for (const QString& n : c.columnNames(tabla))
        if (!agrupamiento.contains(n))
            r << u'[' + n + u']';
    return r.join(u", "_s);
}

QStringList ObtenerArregloCampos(db::Connection& c, const QString& tabla) { return c.columnNames(tabla); }

}  // namespace personalizado
