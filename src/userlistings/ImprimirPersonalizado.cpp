#include "userlistings/ImprimirPersonalizado.h"

#include "core/AtraparErrores.h"
#include "core/basFuncionesDatos.h"
#include "core/db/DbError.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "listings/pages/CeldasListado.h"
#include "listings/pages/MarcoListado.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/TotalesListado.h"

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

// The columns that group and sort the page, and those it lists. Names the
// table does not have neither group nor sort.
struct Eleccion {
    QStringList columnas, grupos, ordenes;
    std::vector<int> posGrupo, listadas;

    Eleccion(QStringList todas, const QStringList& agrupamiento, const QStringList& orden)
        : columnas(std::move(todas))
    {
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
        for (int i = 1; i < columnas.size(); ++i)
            if (std::find(posGrupo.begin(), posGrupo.end(), i) == posGrupo.end())
                listadas.push_back(i);
    }

    int niveles() const { return int(grupos.size()); }

    QString consulta() const
    {
        QString r = u"SELECT * FROM Personalizado"_s;
        // Every cell is text: the keys sort as the farm's texts do (case
        // and accents as the catalogues sort them), not byte by byte.
        QStringList claves;
        for (const QString& g : grupos)
            claves << db::quoteIdentifier(g) + u" COLLATE NOCASE_ES"_s;
        for (const QString& o : ordenes)
            claves << db::quoteIdentifier(o) + u" COLLATE NOCASE_ES"_s;
        if (!claves.isEmpty())
            r += u" ORDER BY "_s + claves.join(u", "_s);
        return r;
    }

    QString titulo() const
    {
        QString r;
        if (niveles() > 0)
            r += u" Agrupado por "_s + esc(grupos.join(u", "_s));
        if (!ordenes.isEmpty()) {
            if (niveles() > 0)
                r += u"</H2>"_s + kFin + u"<H2>"_s;
            r += u"Ordenado por "_s + esc(ordenes.join(u", "_s));
        }
        return r;
    }
};

std::vector<QVariantList> LeerFilas(db::Connection& c, const QString& consulta)
{
    std::vector<QVariantList> filas;
    db::Statement st = c.prepare(consulta);
    const int n = st.columnCount();
    while (st.next()) {
        QVariantList f;
        f.reserve(n);
        for (int i = 0; i < n; ++i)
            f << st.value(i);
        filas.push_back(std::move(f));
    }
    return filas;
}

// The page's text, line by line, with the groups' titles as the rows meet
// them.
class Pagina {
public:
    explicit Pagina(const Eleccion& e)
        : e_(e), memoria_(e.niveles()),
          // Every column counts for the widths, the animal's and the groups' too.
          anchoColumna_(int(std::nearbyint(100.0 / double(e.columnas.size())))),
          conTitulos_(e.niveles() >= 1 && e.niveles() <= 3)
    {
    }

    void linea(const QString& t) { h_ += t + kFin; }
    QString texto() const { return h_; }
    // The handler said to leave the page at its totals.
    bool dejada() const { return dejada_; }

    void tablas(const std::vector<QVariantList>& filas, int filasPorPagina);
    void totales(db::Connection& c);

private:
    bool difiere(const QVariantList& f, int nivel) const
    {
        const QVariant& v = f[e_.posGrupo[size_t(nivel)]];
        return !v.isNull() && v.toString() != memoria_[nivel];
    }
    bool nuevoGrupo(const QVariantList& f) const
    {
        for (int nivel = 0; conTitulos_ && nivel < e_.niveles(); ++nivel)
            if (difiere(f, nivel))
                return true;
        return false;
    }
    bool titulosGrupo(const QVariantList& actual);
    void cabezaTabla(int tabla, int grupo);
    void filaAnimal(const QVariantList& f);

    const Eleccion& e_;
    QStringList memoria_;
    const int anchoColumna_;
    const bool conTitulos_;
    QString h_;
    bool dejada_ = false;
};

// The titles of the levels the row starts; true when it starts a group.
bool Pagina::titulosGrupo(const QVariantList& actual)
{
    const int k = e_.niveles();
    bool forzado = false;
    for (int nivel = 0; nivel < k; ++nivel) {
        if (!forzado && !difiere(actual, nivel))
            continue;
        const QVariant& v = actual[e_.posGrupo[size_t(nivel)]];
        const QString nombre = esc(e_.grupos[nivel]) + u"= "_s;
        if (k == 1)
            linea(u"<H3>"_s + nombre + esc(personalizado::texto(v)) + u"</H3>"_s);
        else if (nivel == 0)
            linea(u"<H2>"_s + nombre + esc(basListados::TextoControl(v)) + u"</H2>"_s);
        else if (k == 2)
            linea(u"<H3>     "_s + nombre + esc(personalizado::texto(v)) + u"</H3>"_s);
        else if (nivel == 1)
            linea(u"<h3>     "_s + nombre + esc(basListados::TextoControl(v)) + u"</h3>"_s);
        else
            linea(u"<h4>         "_s + nombre + esc(basListados::TextoControl(v)) + u"</h4>"_s);
        memoria_[nivel] = personalizado::texto(v);
        forzado = true;
    }
    return forzado;
}

void Pagina::cabezaTabla(int tabla, int grupo)
{
    linea(u"<TABLE border='1' cellspacing='0' width='90%' class='tablaListado' id='tablaDatos"_s
          + QString::number(tabla) + u"'"_s
          + (conTitulos_ ? u" data-grupo='"_s + QString::number(grupo) + u"'"_s : QString()) + u">"_s);
    linea(u"<THEAD>"_s);
    linea(u"<TR>"_s);
    for (size_t p = 0; p < e_.listadas.size(); ++p)
        linea(u"<TH onclick='sortReport(%1, \"Cadena\");' width='%2%'>"_s.arg(p).arg(anchoColumna_)
              + esc(e_.columnas[e_.listadas[p]]) + u"</TH>"_s);
    linea(u"</TR>"_s);
    linea(u"</THEAD>"_s);
    linea(u"<TBODY>"_s);
}

void Pagina::filaAnimal(const QVariantList& f)
{
    linea(u"<TR id='Animal"_s + idFila(f[0])
          + u"' onmouseover=\"style.cursor='hand'; style.color='brown'\" onmouseout=\"style.color='black'\">"_s);
    for (int i : e_.listadas)
        linea(u"<TD><NOBR>"_s + esc(personalizado::texto(f[i])) + u"</NOBR></TD>"_s);
    linea(u"</TR>"_s);
}

// One table per group and page; a page break after a full page.
void Pagina::tablas(const std::vector<QVariantList>& filas, int filasPorPagina)
{
    const int L = std::max(1, filasPorPagina);
    size_t fila = 0;
    int tabla = 1;
    // The group of each table, for the sorting script: a head click sorts
    // the rows of one group's tables together, never across groups.
    int grupo = 0;
    bool trasSalto = false;
    while (fila < filas.size()) {
        if (conTitulos_ && (titulosGrupo(filas[fila]) || grupo == 0))
            ++grupo;
        cabezaTabla(tabla++, grupo);
        int contador = trasSalto ? 0 : basListados::kFilasPrimeraPagina;
        trasSalto = false;
        while (fila < filas.size() && contador < L && !nuevoGrupo(filas[fila])) {
            filaAnimal(filas[fila]);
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
}

void Pagina::totales(db::Connection& c)
{
    linea(u"<H2>Totales</H2>"_s);
    linea(u"<TABLE border='1' cellspacing='0' width='90%'>"_s);
    linea(u"<TR>"_s);
    linea(u"<TH width='"_s + ancho(0.3 * anchoColumna_) + u"%'>&nbsp;</TH>"_s);
    for (size_t p = 0; p < e_.listadas.size(); ++p)
        linea(u"<TH  width='"_s + ancho(p == 0 ? 0.7 * anchoColumna_ : anchoColumna_) + u"%' id='totalColumna"_s
              + QString::number(p) + u"' tipoDato='Cadena' "_s + basListados::AtributosFilaListado() + u">"_s
              + esc(e_.columnas[e_.listadas[p]]) + u"</TH>"_s);
    linea(u"</TR>"_s);
    // The seven rows as the totals wrote them (already in their formats),
    // the listed columns only: step 17 of the page. Going on past a failed
    // read leaves the table without rows; leaving ends the page at its head.
    QString filas;
    const ResultadoPaso leidas = AtraparErrores(u"Imprimir"_s, u"CPersonalizado"_s, [&] {
        filas.clear();
        if (!c.hasTable(u"Totales"_s))
            return;
        const QStringList nombres = c.columnNames(u"Totales"_s);
        db::Statement st = c.prepare(u"SELECT * FROM Totales ORDER BY rowid"_s);
        int p = 0;
        while (st.next()) {
            filas += u"<TR>"_s + kFin;
            if (p <= 6)
                filas += u"<TH  width='6%'>"_s + QString::fromUtf16(basListados::kEtiquetasTotales[p]) + u"</TH>"_s + kFin;
            for (int i = 1; i < nombres.size(); ++i)
                if (!e_.grupos.contains(nombres[i]))
                    filas += u"<TD><NOBR>"_s + esc(personalizado::texto(st.value(i))) + u"</NOBR></TD>"_s + kFin;
            filas += u"</TR>"_s + kFin;
            ++p;
        }
    }, 17);
    if (!leidas.siguio()) {
        dejada_ = true;
        return;
    }
    if (leidas)
        h_ += filas;
    linea(u"</TABLE>"_s);
}

}  // namespace

QString PaginaPersonalizada(db::Connection& c, const QStringList& agrupamiento, const QStringList& orden,
                            int filasPorPagina, bool* dejada, std::optional<QString>* parcial)
{
    if (dejada)
        *dejada = false;
    if (parcial)
        parcial->reset();
    std::optional<Eleccion> e;
    std::optional<Pagina> pagina;
    try {
        e.emplace(c.columnNames(u"Personalizado"_s), agrupamiento, orden);
        pagina.emplace(*e);
        pagina->linea(basListados::Encabezado(c, basListados::FechaActualizacion(c, u"Animales"_s), true, QString()));
        pagina->linea(u"<H2>Listado personalizado</H2>"_s);
        pagina->linea(u"<H2>"_s + e->titulo() + u"</H2>"_s);
        const std::vector<QVariantList> filas = LeerFilas(c, e->consulta());
        if (filas.empty()) {
            pagina->linea(basListados::kSinDatos);
            return pagina->texto();
        }
        pagina->tablas(filas, filasPorPagina);
        pagina->totales(c);
    } catch (...) {
        // The caller's trap hears the failure; the page stops there.
        if (parcial)
            *parcial = pagina ? pagina->texto() : QString();
        throw;
    }
    if (dejada)
        *dejada = pagina->dejada();
    return pagina->texto();
}

bool Imprimir(db::Connection& c, const QStringList& agrupamiento, const QStringList& orden, QString* error,
              bool* dejada, std::optional<QString>* parcial)
{
    // Left at the totals, the page is written as far as it got.
    const QString html = PaginaPersonalizada(c, agrupamiento, orden, basListados::LongitudPagina(c), dejada, parcial);
    return basListados::EscribirPagina(basListados::RutaInforme(), html, error);
}

bool EscribirParaVentana(const QStringList& agrupamiento, const QStringList& orden)
{
    bool escrito = false;
    std::optional<QString> parcial;
    // A page file that cannot be written is the handler's too.
    const ResultadoPaso r = AtraparErrores(u"Imprimir"_s, u"CPersonalizado"_s, [&] {
        QString error;
        if (!Imprimir(*basFunciones::ConexionFinca(), agrupamiento, orden, &error, nullptr, &parcial))
            throw db::Error(ControlErrores::Err::ErrorAccesoRuta, u"No se pudo escribir el listado: "_s + error);
        escrito = true;
    });
    if (r.fin == FinPaso::Hecho || !parcial)
        return escrito;
    // Left or gone on past before its totals, the page stops at the failed
    // statement and its window shows it.
    return AtraparErrores(u"Imprimir"_s, u"CPersonalizado"_s, [&] {
        QString error;
        if (!basListados::EscribirPagina(basListados::RutaInforme(), *parcial, &error))
            throw db::Error(ControlErrores::Err::ErrorAccesoRuta, u"No se pudo escribir el listado: "_s + error);
    });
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
