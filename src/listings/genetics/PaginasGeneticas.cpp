#include "listings/genetics/PaginasGeneticas.h"

#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/CatalogoAjustes.h"
#include "core/DialogService.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "listings/columns/ColumnasCalculadas.h"
#include "listings/fast/FilasEnMemoria.h"
#include "listings/genetics/AnalisisGenetico.h"
#include "listings/genetics/PesosAjustados.h"
#include "listings/pages/CeldasListado.h"
#include "listings/pages/MarcoListado.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/DeclaracionesListado.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/OpcionesListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"
#include "listings/pipeline/basListados.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados::inline genetica {

namespace {

const QString kFin = u"\r\n"_s;
const QString kSalto = u"<HR class='Salto'>"_s;

// Personalizado read whole: column names and rows, in stored order. A text
// of a text column (nearly every cell) is kept as its bytes, all in one
// buffer, and written to the page from them; any other value as the
// statement reads it.
struct Filas {
    QStringList columnas;
    struct Celda {
        quint32 desde = 0, largo = 0;
        qint32 otro = -1;  // its place in `otros`, for a value not kept as bytes
    };
    // The rows' cells one after another, a row's `ancho` together: one
    // buffer for a whole flock, where each row had one of its own.
    struct Tabla {
        size_t ancho = 0, cuenta = 0;
        std::vector<Celda> celdas;
        size_t size() const { return cuenta; }
        bool empty() const { return cuenta == 0; }
        const Celda* operator[](size_t fila) const { return celdas.data() + fila * ancho; }
        Celda* nueva()
        {
            celdas.resize(celdas.size() + ancho);
            ++cuenta;
            return celdas.data() + celdas.size() - ancho;
        }
    } filas;
    std::string bytes;
    std::vector<QVariant> otros;

    std::string_view texto(const Celda& k) const { return std::string_view(bytes).substr(k.desde, k.largo); }
    // The cell as the statement reads it.
    QVariant valor(size_t fila, int col) const
    {
        const Celda& k = filas[fila][size_t(col)];
        if (k.otro >= 0)
            return otros[size_t(k.otro)];
        const std::string_view t = texto(k);
        return QVariant(QString::fromUtf8(t.data(), qsizetype(t.size())));
    }
};

QString etiquetaFila(const QVariant& animal, const QString& extra = {});
// What follows the row id of a data row's tag, its line's end included.
const std::string kCierreEtiqueta = (u"'"_s + AtributosFilaListado() + u">"_s + kFin).toStdString();

// The bytes a cell's text is written with as they stand: ASCII that needs
// no escape. A table look per byte, where a page has millions.
constexpr std::array<bool, 256> kLlano = [] {
    std::array<bool, 256> t{};
    for (int ch = 0; ch < 0x80; ++ch)
        t[size_t(ch)] = ch != '&' && ch != '<' && ch != '>' && ch != '"' && ch != '\'';
    return t;
}();

// The page file escribir has open while the page is made: the page's text
// goes to it a stretch at a time. Taken by the page's text, once per page.
TramosPagina* g_tramos = nullptr;
// Where the page's text not yet in its file goes when a failure ends the
// page: a run left at the handler keeps the page as far as written.
std::string* g_restoDejado = nullptr;

// The page being written, one piece a line, as the UTF-8 the file holds: a
// page of a large flock runs to tens of megabytes. With a file to go to,
// each full stretch goes there as the next one fills, in two buffers that
// stay; else the page is built whole.
class Texto {
public:
    Texto() : tramos_(std::exchange(g_tramos, nullptr)), excepciones_(std::uncaught_exceptions())
    {
        if (tramos_)
            h_.reserve(kTramo + kHolgura);
    }
    ~Texto()
    {
        if (tramos_ && g_restoDejado && std::uncaught_exceptions() > excepciones_)
            *g_restoDejado = std::move(h_);
    }
    Texto(const Texto&) = delete;
    Texto& operator=(const Texto&) = delete;
    Texto& operator<<(const QString& linea)
    {
        anadir(linea);
        h_ += "\r\n";
        seguir();
        return *this;
    }
    // A data cell's line, written in place: a page holds one per animal and
    // column, so no piece of it is built apart.
    void celda(const QVariant& v)
    {
        h_ += "<TD><NOBR>";
        if (!v.isNull()) {
            const QString texto = v.toString();
            if (std::any_of(texto.cbegin(), texto.cend(), [](QChar ch) {
                    return ch == u'&' || ch == u'<' || ch == u'>' || ch == u'"' || ch == u'\'';
                }))
                anadir(EscaparHtml(texto));
            else
                anadir(texto);
        }
        h_ += "</NOBR></TD>\r\n";
        seguir();
    }
    // The same from the cell's bytes: most are ASCII without a character to
    // escape, appended as they are.
    void celda(const Filas& f, size_t fila, int col)
    {
        const Filas::Celda& k = f.filas[fila][size_t(col)];
        if (k.otro >= 0) {
            celda(f.otros[size_t(k.otro)]);
            return;
        }
        const std::string_view t = f.texto(k);
        if (!std::all_of(t.cbegin(), t.cend(), [](char ch) { return kLlano[static_cast<unsigned char>(ch)]; })) {
            celda(f.valor(fila, col));
            return;
        }
        h_ += "<TD><NOBR>";
        h_.append(t);
        h_ += "</NOBR></TD>\r\n";
        seguir();
    }
    // A data row's tag, as etiquetaFila writes it, in place: an animal
    // stored as plain digits (nearly every row) needs no value of its own.
    void etiqueta(const Filas& f, size_t fila, const QString& extra)
    {
        const Filas::Celda& k = f.filas[fila][0];
        const std::string_view t = k.otro < 0 ? f.texto(k) : std::string_view();
        size_t cero = 0;
        while (cero + 1 < t.size() && t[cero] == '0')
            ++cero;
        const std::string_view cifras = t.substr(cero);
        if (t.empty() || cifras.size() > 18 ||
            !std::all_of(t.cbegin(), t.cend(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
            *this << etiquetaFila(f.valor(fila, 0), extra);
            return;
        }
        h_ += "<TR id='Animal";
        if (cifras.size() < 12)
            h_.append(12 - cifras.size(), '0');
        h_.append(cifras);
        anadir(extra);
        h_ += kCierreEtiqueta;
        seguir();
    }
    // The room of a page built whole; one that goes out by stretches has its own.
    void reservar(qsizetype bytes)
    {
        if (!tramos_)
            h_.reserve(size_t(bytes));
    }
    qsizetype largo() const { return qsizetype(h_.size()); }
    // The page, or what follows its last stretch.
    std::string utf8() && { return std::move(h_); }

private:
    static constexpr size_t kTramo = 1024 * 1024;
    static constexpr size_t kHolgura = 16 * 1024;
    // After each line: a full stretch goes to the file.
    void seguir()
    {
        if (tramos_ && h_.size() >= kTramo) {
            tramos_->entregar(h_, h_.size());
            h_.clear();
            h_.reserve(kTramo + kHolgura);
        }
    }

    // A line of ASCII (nearly every one) is copied as it is, without a
    // conversion of its own.
    void anadir(QStringView s)
    {
        const char16_t* p = s.utf16();
        const qsizetype n = s.size();
        if (!std::all_of(p, p + n, [](char16_t ch) { return ch < 0x80; })) {
            const QByteArray u = s.toUtf8();
            h_.append(u.constData(), size_t(u.size()));
            return;
        }
        const size_t desde = h_.size();
        h_.resize(desde + size_t(n));
        char* d = h_.data() + desde;
        for (qsizetype i = 0; i < n; ++i)
            d[i] = char(p[i]);
    }

    TramosPagina* tramos_;
    const int excepciones_;
    std::string h_;
};

// The totals of a run that left them to the page: gathered from the page's
// read of Personalizado and appended to Totales before the page shows them,
// so the table is read once. A fill that fails has told the handler; the
// page goes on with the totals saved so far.
struct TotalesPagina {};
TotalesPagina* g_totales = nullptr;  // the page's, while it is written
int g_pasoPagina = 0;  // the step a failure of the page goes to the handler under

Filas leerPersonalizado(db::Connection& c)
{
    Filas f;
    db::Statement st = c.prepare(u"SELECT * FROM Personalizado"_s);
    const int n = st.columnCount();
    std::vector<char> deTexto(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        f.columnas << st.columnName(i);
        deTexto[size_t(i)] = st.columnType(i) == db::ColumnType::Text;
    }
    // A whole ordinary table reads in rowid order, the totals' own.
    TotalesPagina* const totales = std::exchange(g_totales, nullptr);  // once per page
    // The cells the copy kept, every one a text or none, while the table is
    // as the copy left it: the table is not read back. Their totals are
    // worked out on threads of their own meanwhile.
    if (const std::unique_ptr<CopiaEnMemoria> copia = TomarCopiaEnMemoria(c);
        copia && copia->columnas() == n && std::all_of(deTexto.cbegin(), deTexto.cend(), [](char t) { return t; })) {
        std::optional<TotalesEnMemoria> deCopia;
        if (totales)
            deCopia.emplace(st, copia->filas(),
                            [m = copia.get()](size_t k, int i, QByteArrayView& t) { return m->celda(k, i, t); });
        f.filas.ancho = size_t(n);
        f.filas.celdas.reserve(copia->filas() * size_t(n));
        for (size_t k = 0; k < copia->filas(); ++k) {
            Filas::Celda* const fila = f.filas.nueva();
            for (int i = 0; i < n; ++i) {
                QByteArrayView t;
                if (copia->celda(k, i, t)) {
                    fila[i].desde = quint32(f.bytes.size());
                    fila[i].largo = quint32(t.size());
                    f.bytes.append(t.data(), size_t(t.size()));
                } else {
                    fila[i].otro = qint32(f.otros.size());
                    f.otros.emplace_back();
                }
            }
        }
        if (deCopia)
            deCopia->llenar(c.shared_from_this());
        return f;
    }
    std::optional<TotalesDeLectura> recogidas;
    if (totales)
        recogidas.emplace(st);
    f.filas.ancho = size_t(n);
    while (st.next()) {
        Filas::Celda* const fila = f.filas.nueva();
        for (int i = 0; i < n; ++i) {
            Filas::Celda& k = fila[i];
            // A text column's text reads as its UTF-8 bytes (db::readValue).
            if (const db::CellView v = deTexto[size_t(i)] ? st.view(i) : db::CellView{}; v.type == db::CellType::Text) {
                const QByteArrayView t(v.bytes, v.size);
                k.desde = quint32(f.bytes.size());
                k.largo = quint32(t.size());
                f.bytes.append(t.data(), k.largo);
                if (recogidas)
                    recogidas->texto(i, t);
            } else {
                k.otro = qint32(f.otros.size());
                f.otros.push_back(st.value(i));
                // After the value: the totals' read of it as text converts it.
                if (recogidas)
                    recogidas->leer(st, i);
            }
        }
    }
    if (recogidas) {
        st.reset();
        recogidas->llenar(c.shared_from_this());
    }
    return f;
}

// The row tag: "Animal" and the animal's number in twelve digits (a text
// that is no number as it stands), then `extra` before the closing quote.
QString etiquetaFila(const QVariant& animal, const QString& extra)
{
    bool ok = false;
    const qlonglong n = animal.toString().trimmed().toLongLong(&ok);
    const QString id = !ok    ? EscaparHtml(animal.toString())
                       : n >= 0 ? QString::number(n).rightJustified(12, u'0')
                                : db::formatNumber(double(n), u"000000000000");
    return u"<TR id='Animal"_s + id + extra + u"'"_s + AtributosFilaListado() + u">"_s;
}

QString celda(const QVariant& v)
{
    return u"<TD><NOBR>"_s + (v.isNull() ? QString() : EscaparHtml(v.toString())) + u"</NOBR></TD>"_s;
}

bool esAlterno(const QString& columna) { return columna.compare(u"NombreAlterno"_s, Qt::CaseInsensitive) == 0; }

// The shown positions: every column after the first, NombreAlterno aside
// when `sinAlterno`.
std::vector<int> mostradas(const QStringList& columnas, bool sinAlterno)
{
    std::vector<int> r;
    for (int i = 1; i < columnas.size(); ++i)
        if (!(sinAlterno && esAlterno(columnas[i])))
            r.push_back(i);
    return r;
}

// A header cell of the two-row pages (36, 67, 68, 71): a column of the
// code's row with its sort index (its position), or a group cell.
struct Cabecera {
    int fila;  // 1 or 2
    int indice = -1;  // -1: a group cell
    ColumnaListado columna;
    GrupoListado grupo;
};

QString ancho(int porciento) { return QString::number(porciento) + u"%"_s; }

// The heads of a row: a column outside a group spans both rows, a group's
// cell stands after the column its row names, over the columns that name it.
std::vector<Cabecera> cabecerasDeFila(const DeclaracionListado& f)
{
    std::vector<Cabecera> r;
    const std::vector<ColumnaListado> columnas = ColumnasDePagina(f);
    const std::vector<GrupoListado> grupos = GruposDePagina(f);
    for (int i = -1; i < int(columnas.size()); ++i) {
        if (i >= 0) {
            const ColumnaListado& k = columnas[size_t(i)];
            r.push_back({k.grupo.isEmpty() ? 1 : 2, i, k, {}});
        }
        for (const GrupoListado& g : grupos)
            if (g.despuesDe == i)
                r.push_back({1, -1, {}, g});
    }
    return r;
}

QString celdaCabecera(const Cabecera& k)
{
    if (k.indice < 0)
        return k.grupo.html;
    const ColumnaListado& c = k.columna;
    const QString span = k.fila == 1 ? u" rowspan='2'"_s : QString();
    return u"<TH  width='%1'%2%3 onclick='sortReport(%4, \"%5\");'>%6</TH>"_s.arg(ancho(c.ancho), span, c.atributo)
        .arg(k.indice)
        .arg(c.orden, c.cabeza);
}

QString celdaTotal(const Cabecera& k)
{
    if (k.indice < 0)
        return k.grupo.htmlTotal.isEmpty() ? k.grupo.html : k.grupo.htmlTotal;
    const ColumnaListado& c = k.columna;
    const QString span = k.fila == 1 ? u" rowspan='2'"_s : QString();
    return u"<TH  width='%1'%2%3 id='totalColumna%4' tipoDato='%5' %6>%7</TH>"_s
        .arg(ancho(c.anchoTotal > 0 ? c.anchoTotal : c.ancho), span, c.atributo)
        .arg(k.indice)
        .arg(c.tipoTotal, AtributosFilaListado(), c.cabezaTotal.isEmpty() ? c.cabeza : c.cabezaTotal);
}

// The same heads without sorting, as lines from the first "<TR>" to the
// last "</TR>"; the totals' with their own widths.
QStringList cabecerasPlanas(const std::vector<Cabecera>& cabeceras, bool totales)
{
    QStringList r{u"<TR>"_s};
    for (int fila : {1, 2}) {
        if (fila == 2)
            r << u"</TR>"_s << u"<TR>"_s;
        for (const Cabecera& k : cabeceras) {
            if (k.fila != fila)
                continue;
            if (k.indice < 0) {
                r << k.grupo.html;
                continue;
            }
            const ColumnaListado& c = k.columna;
            r << u"<TH  width='%1'%2>%3</TH>"_s.arg(ancho(totales && c.anchoTotal > 0 ? c.anchoTotal : c.ancho),
                                                 fila == 1 ? u" rowspan='2'"_s : QString(), c.cabeza);
        }
    }
    r << u"</TR>"_s;
    return r;
}

// The row of a code these pages lay out.
const DeclaracionListado& fila(int codigo) { return *DeclaracionDe(codigo); }

// A listing page's figures: page length and the dates.
int filas() { return std::max(1, FilasPorListado()); }

QString titulo() { return estadoListado().sTituloListado; }

// The heritability section of 67, 68 and 71: the population heading and the
// sire table, sires by contribution.
void seccionHeredabilidad(db::Connection& c, Texto& t, const QStringList& encabezados)
{
    const QStringList columnas = {u"Animal"_s, u"Variable"_s, u"VariablePromedio"_s, u"Heredabilidad"_s,
                                  u"AporteGenetico"_s};
    const QVariant pob = c.scalar(u"SELECT Heredabilidad FROM HEREDABILIDAD WHERE Animal = ? LIMIT 1"_s,
                                  {kPoblacionHeredabilidad});
    const bool hay = c.scalar(u"SELECT COUNT(*) FROM HEREDABILIDAD WHERE Animal = ?"_s, {kPoblacionHeredabilidad})
                         .toInt() > 0;
    if (hay)
        t << u"<H2>Heredabilidad del caracter en la población: "_s + TextoHeredabilidad(u"Heredabilidad"_s, pob) +
                 u"</H2>"_s;
    else
        t << u"<H2>Heredabilidad del caracter en la población</H2>"_s;
    t << u"<TABLE border='1' cellspacing='0' width='90%' id='tablaValores1' >"_s << u"<TR>"_s;
    for (int i = 0; i < encabezados.size(); ++i)
        t << u"<TH  width='10%' rowspan='1' id='valoresColumna%1' tipoDato='%2' %3>%4</TH>"_s.arg(i)
                 .arg(i == 0 ? u"Cadena"_s : u"Numero"_s, AtributosFilaListado(), encabezados[i]);
    t << u"</TR>"_s;
    QString cuerpo;
    db::Statement st = c.prepare(
        u"SELECT Animal, Variable, VariablePromedio, Heredabilidad, AporteGenetico FROM HEREDABILIDAD "
        "WHERE Animal <> ? OR Animal IS NULL ORDER BY AporteGenetico DESC, rowid"_s);
    st.bindAll({kPoblacionHeredabilidad});
    // A flock's sires share a few rounded figures: each column's text of a
    // stored real is made once.
    std::array<QHash<quint64, QString>, 5> textos;
    // Each piece appended in its place: no joined copies per cell.
    while (st.next()) {
        cuerpo += u"<TR>"_s;
        cuerpo += kFin;
        for (int i = 0; i < 5; ++i) {
            const QVariant v = st.value(i);
            auto celda = [&] { return TextoHtm(i == 0 ? v.toString() : TextoHeredabilidad(columnas[i], v)); };
            cuerpo += u"<TD><NOBR>"_s;
            if (i > 0 && v.typeId() == QMetaType::Double) {
                const quint64 bits = std::bit_cast<quint64>(v.toDouble());
                auto it = textos[size_t(i)].constFind(bits);
                if (it == textos[size_t(i)].cend())
                    it = textos[size_t(i)].insert(bits, celda());
                cuerpo += *it;
            } else {
                cuerpo += celda();
            }
            cuerpo += u"</NOBR></TD>"_s;
            cuerpo += kFin;
        }
        cuerpo += u"</TR>"_s;
        cuerpo += kFin;
    }
    t << cuerpo << u"</TABLE>"_s;
}

// The data tables of 67, 68 and 71 (sortable head, one table per printed
// page, the first 13 rows shorter), then the totals with the same head.
struct FormaDosFilas {
    QString cierreTabla;        // after the table number: "' >" or "' > "
    std::vector<Cabecera> cabeceras;  // the data tables' and the totals' heads
    int posicionFecha = -1;     // the position whose date joins the row id
    QString finTotales2;        // "</TR>" or "</TR> "
};

void tablasDosFilas(db::Connection& c, Texto& t, const Filas& f, const FormaDosFilas& forma)
{
    const std::vector<int> cols = mostradas(f.columnas, true);
    t.reservar(t.largo() + qsizetype(f.filas.size()) * qsizetype(160 + 40 * cols.size()));
    const int limite = filas();
    int numero = 1;
    int cuenta = 13;
    size_t i = 0;
    // Every data table repeats the same head: its lines are laid out once.
    QStringList cabeza{u"<THEAD>"_s};
    for (int fila : {1, 2}) {
        cabeza << u"<TR>"_s;
        for (const Cabecera& k : forma.cabeceras)
            if (k.fila == fila)
                cabeza << celdaCabecera(k);
        cabeza << u"</TR>"_s;
    }
    cabeza << u"</THEAD>"_s << u"<TBODY>"_s;
    while (i < f.filas.size()) {
        t << u"<TABLE border='1' cellspacing='0' width='90%' class='tablaListado' id='tablaDatos"_s +
                 QString::number(numero++) + forma.cierreTabla;
        for (const QString& l : cabeza)
            t << l;
        while (i < f.filas.size() && cuenta < limite) {
            QString extra;
            if (forma.posicionFecha >= 0 && forma.posicionFecha < int(f.columnas.size())) {
                const QDate d = FechaDeCelda(f.valor(i, forma.posicionFecha).toString());
                if (d.isValid())
                    extra = d.toString(u"yyyyMMdd"_s);
            }
            t.etiqueta(f, i, extra);
            for (int col : cols)
                t.celda(f, i, col);
            t << u"</TR>"_s;
            ++cuenta;
            ++i;
        }
        t << u"</TBODY>"_s << u"</TABLE>"_s;
        if (i < f.filas.size()) {
            cuenta = 0;
            t << kSalto;
        }
    }
    t << u"<H2>Totales</H2>"_s << u"<TABLE border='1' cellspacing='0' width='90%'>"_s << u"<TR>"_s
      << u"<TH  width='10%' rowspan='2'>&nbsp;</TH>"_s;
    for (const Cabecera& k : forma.cabeceras)
        if (k.fila == 1)
            t << celdaTotal(k);
    t << u"</TR>"_s << u"<TR>"_s;
    for (const Cabecera& k : forma.cabeceras)
        if (k.fila == 2)
            t << celdaTotal(k);
    t << forma.finTotales2;
    t << ArmarTotales(c) << u"</TABLE>"_s;
}

const QStringList kEncabezadosPeso = {u"Reproductor evaluado"_s, u"Peso promedio hijos Reproductor"_s,
                                      u"Aporte genético del Reproductor"_s,
                                      u"Heredabilidad del caracter sin éste Reproductor"_s,
                                      u"Heredabilidad del caracter de éste Reproductor"_s};

QStringList encabezadosHeredabilidad(const QString& variable)
{
    return {u"Reproductor Evaluado"_s, variable, u"Aporte genético del Reproductor"_s,
            u"Heredabilidad de caracter sin éste Reproductor"_s, u"Heredabilidad de caracter de éste Reproductor"_s};
}

// The adjustment age as stored: the titles name it as the farmer wrote it.
QString edadAjuste(db::Connection& c)
{
    return CParametrosVarios::Texto(c, ajustes::finca::EdadAjustePeso);
}

// 68 and 71: the two-row page with the date in the row id and the
// heritability section after the totals.
std::string paginaHeredabilidad(db::Connection& c, const FechasPagina& fechas, const QString& tituloLinea,
                               const FormaDosFilas& forma, const QStringList& encabezados)
{
    Texto t;
    t << Encabezado(c, fechas.animales, true, titulo());
    t << tituloLinea;
    const Filas f = leerPersonalizado(c);
    if (f.filas.empty()) {
        t << kSinDatos << u"</BODY>"_s << u"</HTML>"_s;
        return std::move(t).utf8();
    }
    tablasDosFilas(c, t, f, forma);
    g_pasoPagina = 37;  // the heritability section has a step of its own
    seccionHeredabilidad(c, t, encabezados);
    t << u"</BODY>"_s << u"</HTML>"_s;
    return std::move(t).utf8();
}

std::string pesosAjustados(db::Connection& c, const FechasPagina& fechas)
{
    Texto t;
    t << Encabezado(c, fechas.animales, true, titulo());
    const QString edad = edadAjuste(c);
    const DeclaracionListado& declarada = fila(36);
    t << (edad.isEmpty() ? u"<H2>%1 (Por definir Edad de Ajuste)</H2>"_s.arg(declarada.titulo)
                         : u"<H2>%1 a %2 dias</H2>"_s.arg(declarada.titulo, EscaparHtml(edad)));
    const Filas f = leerPersonalizado(c);
    if (f.filas.empty()) {
        t << kSinDatos;
        return std::move(t).utf8();
    }
    const std::vector<int> cols = mostradas(f.columnas, false);
    t.reservar(t.largo() + qsizetype(f.filas.size()) * qsizetype(160 + 40 * cols.size()));
    // The head of the data tables and of the totals, plain.
    const std::vector<Cabecera> cabeceras = cabecerasDeFila(declarada);
    const QStringList cabezaDatos = cabecerasPlanas(cabeceras, false);
    const int limite = filas();
    int cuenta = 13;
    size_t i = 0;
    while (i < f.filas.size()) {
        t << u"<TABLE border='1' cellspacing='0' width='90%'>"_s;
        for (const QString& l : cabezaDatos)
            t << l;
        while (i < f.filas.size() && cuenta < limite) {
            t.etiqueta(f, i, {});
            for (int col : cols)
                t.celda(f, i, col);
            t << u"</TR>"_s;
            ++cuenta;
            ++i;
        }
        t << u"</TABLE>"_s;
        if (i < f.filas.size()) {
            cuenta = 0;
            t << kSalto;
        }
    }
    t << u"<H2>Totales</H2>"_s << u"<TABLE border='1' cellspacing='0' width='90%'>"_s << u"<TR>"_s
      << u"<TH  width='10%' rowspan='2'>&nbsp;</TH>"_s;
    const QStringList cabezaTotales = cabecerasPlanas(cabeceras, true);
    for (int k = 1; k < cabezaTotales.size(); ++k)  // after the corner, in its row
        t << cabezaTotales[k];
    t << ArmarTotales(c) << u"</TABLE>"_s << u"</BODY>"_s << u"</HTML>"_s;
    return std::move(t).utf8();
}

std::string pesosHeredabilidad(db::Connection& c, const FechasPagina& fechas)
{
    Texto t;
    t << Encabezado(c, fechas.animales, true, titulo());
    const DeclaracionListado& declarada = fila(67);
    t << (edadAjuste(c).isEmpty() ? u"<H2>%1 (Por definir Edad de Ajuste)</H2>"_s.arg(declarada.titulo)
                                  : TituloDePagina(declarada));
    const Filas f = leerPersonalizado(c);
    if (f.filas.empty()) {
        t << kSinDatos;
        return std::move(t).utf8();
    }
    const FormaDosFilas forma{u"' > "_s, cabecerasDeFila(declarada), -1, u"</TR>"_s};
    tablasDosFilas(c, t, f, forma);
    seccionHeredabilidad(c, t, kEncabezadosPeso);
    t << u"</BODY>"_s << u"</HTML>"_s;
    return std::move(t).utf8();
}

std::string lecheHeredabilidad(db::Connection& c, const FechasPagina& fechas)
{
    const DeclaracionListado& declarada = fila(68);
    const FormaDosFilas forma{u"' >"_s, cabecerasDeFila(declarada), 4, u"</TR>"_s};
    return paginaHeredabilidad(c, fechas, TituloDePagina(declarada), forma,
                               encabezadosHeredabilidad(u"Lactancia a 305 días Hijas del Reproductor"_s));
}

std::string prolificidadHeredabilidad(db::Connection& c, const FechasPagina& fechas)
{
    const DeclaracionListado& declarada = fila(71);
    const FormaDosFilas forma{u"' >"_s, cabecerasDeFila(declarada), 4, u"</TR> "_s};
    return paginaHeredabilidad(c, fechas, TituloDePagina(declarada), forma,
                               encabezadosHeredabilidad(u"Prolificidad Hijas del Reproductor"_s));
}

std::string valorRelativo(db::Connection& c, const FechasPagina& fechas)
{
    Texto t;
    t << Encabezado(c, fechas.partos, true, titulo());
    const DeclaracionListado& declarada = fila(37);
    t << TituloDePagina(declarada);
    const Filas f = leerPersonalizado(c);
    if (f.filas.empty()) {
        t << kSinDatos;
        return std::move(t).utf8();
    }
    QStringList cabeceras, cabecerasTotales;
    for (const ColumnaListado& k : ColumnasDePagina(declarada)) {
        const QString cabeza = u"<TH  width='%1'>%2</TH>"_s;
        cabeceras << cabeza.arg(ancho(k.ancho), k.cabeza);
        cabecerasTotales << cabeza.arg(ancho(k.ancho), k.cabezaTotal.isEmpty() ? k.cabeza : k.cabezaTotal);
    }
    const int limite = filas();
    int cuenta = 13;
    size_t i = 0;
    while (i < f.filas.size()) {
        t << u"<TABLE border='1' cellspacing='0' width='90%'>"_s << u"<TR>"_s;
        for (const QString& k : cabeceras)
            t << k;
        t << u"</TR>"_s;
        while (i < f.filas.size() && cuenta < limite) {
            t << etiquetaFila(f.valor(i, 0));
            for (int k = 1; k < int(f.columnas.size()); ++k) {
                const QVariant v = f.valor(i, k);
                t << (v.isNull() ? u"<TD>&nbsp;</TD>"_s : celda(v));
            }
            t << u"</TR>"_s;
            ++cuenta;
            ++i;
        }
        t << u"</TABLE>"_s;
        if (i < f.filas.size() && cuenta >= limite) {
            cuenta = 0;
            t << kSalto;
        }
    }
    // The mean margins by age of every female of the build.
    t << u"<H2>Medias de Margen Hembra por Edad</H2>"_s << u"<TABLE border='1' cellspacing='0' width='90%'>"_s;
    const auto& m = MargenPorEdad();
    const QString atributos =
        u" onmouseover=\"style.cursor='hand'; style.color='brown'\" onmouseout=\"style.color='black'\">"_s;
    t << u"<TR id='Desde'>"_s << u"<TD width='10%'>Edad</TD>"_s;
    for (size_t e = 0; e < m.size(); ++e)
        if (m[e].cuenta > 0)
            t << u"<TH width='10%'>"_s + QString::number(e) + u"</TH>"_s;
    t << u"</TR>"_s;
    t << u"<TR class='Normal' id='Fila1'"_s + atributos << u"<TH width='10%' class='Elem'><NOBR>Media Margen</NOBR></TH>"_s;
    for (const MargenEdad& x : m)
        if (x.cuenta > 0)
            t << u"<TD width='10%'>"_s + db::formatNumber(x.suma / double(x.cuenta), u"##,##0") + u"</TD>"_s;
    t << u"</TR>"_s;
    t << u"<TR class='Normal' id='Fila2'"_s + atributos << u"<TH width='10%' class='Elem'><NOBR>Num. Datos</NOBR></TH>"_s;
    for (const MargenEdad& x : m)
        if (x.cuenta > 0)
            t << u"<TD width='10%'>"_s + QString::number(x.cuenta) + u"</TD>"_s;
    t << u"</TR>"_s << u"</TABLE><BR><BR>"_s;
    t << u"<H2>Totales</H2>"_s << u"<TABLE border='1' cellspacing='0' width='90%'>"_s << u"<TR>"_s
      << u"<TH  width='10%'>&nbsp;</TH>"_s;
    for (const QString& k : cabecerasTotales)
        t << k;
    t << u"</TR>"_s << ArmarTotales(c) << u"</TABLE>"_s << u"</BODY>"_s << u"</HTML>"_s;
    return std::move(t).utf8();
}

// The analysis' two tables, read by the page and by the workbook.
const QString kNivelesAnova = u"SELECT Animal, Variable, Frecuencia FROM ANOVA ORDER BY Frecuencia, rowid"_s;
const QString kVarianzaAnova =
    u"SELECT SumaCuadradosGrupo, GradosLibertad, MedianaCuadratica, FRatio, PAcumulado, SumaCuadradosResidual, "
    "GradosLibertadMuestra, MedianaCuadraticaResidual, SumaCuadradosTotal, GradosLibertadTotal, "
    "MedianaCuadraticaTotal FROM ANOVA WHERE Animal = ? LIMIT 1"_s;
const QStringList kColumnasVarianza{u"Origen"_s, u"SS"_s, u"DF"_s, u"MS"_s, u"F"_s, u"Prob > F"_s,
                                    u"¿Hay diferencia?"_s};

bool hayDiferencia(const QVariant& p) { return !p.isNull() && p.toDouble() < 0.05; }

std::string anova(db::Connection& c, const FechasPagina& fechas)
{
    Texto t;
    t << Encabezado(c, fechas.animales, true, titulo());
    t << u"<H2>Listado personalizado Anova</H2>"_s;
    const Filas f = leerPersonalizado(c);
    if (f.filas.empty()) {
        t << kSinDatos;
        return std::move(t).utf8();
    }
    const std::vector<int> cols = mostradas(f.columnas, false);
    // A failed step goes to the handler, which repeats it, goes past it
    // (leaving its figure at 0) or ends the page where it stands.
    auto paso = [](auto&& cuerpo) {
        return AtraparErrores(u"PersonalizadoAnova"_s, u"basListados"_s, cuerpo).siguio();
    };
    // Widths from the first row's values; a value it lacks is no length.
    std::vector<int> anchos(cols.size(), 0);
    for (size_t k = 0; k < cols.size(); ++k)
        if (!paso([&] {
                const QVariant valor = f.valor(0, cols[k]);
                if (valor.isNull())
                    throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s);
                anchos[k] = int(valor.toString().size());
            }))
            return std::move(t).utf8();
    int limite = 0;
    if (!paso([&] { limite = LongitudPagina(c, ReglaLongitud::Entero16); }))
        return std::move(t).utf8();
    int numero = 0;
    int cuenta = 13;
    size_t i = 0;
    while (i < f.filas.size()) {
        t << u"<TABLE border='1' cellspacing='0' style='width:10% !important' class='tablaListado' id='tablaDatos"_s +
                 QString::number(numero) + u"' >"_s;
        t << u"<TR>"_s;
        for (size_t k = 0; k < cols.size(); ++k)
            t << u"<TH  width='%1%' ><NOBR>%2</NOBR></TH>"_s.arg(anchos[k]).arg(EscaparHtml(f.columnas[cols[k]]));
        t << u"</TR>"_s;
        // Every table holds at least one row, whatever the page length.
        int enTabla = 0;
        while (i < f.filas.size() && (cuenta < limite || enTabla == 0)) {
            t << etiquetaFila(f.valor(i, 0));
            for (int col : cols)
                t.celda(f, i, col);
            t << u"</TR>"_s;
            ++cuenta;
            ++enTabla;
            ++i;
        }
        t << u"</TABLE>"_s;
        if (i >= f.filas.size())
            break;
        t << kSalto;
        ++numero;
        cuenta = 0;
    }
    // Level results, by frequency, the population row among them.
    t << u"<H2>Resultados de nivel</H2>"_s
      << u"<TABLE border='1' cellspacing='0' id='tablaValores1' style='widht:10% !important' >"_s << u"<TR>"_s;
    t << u"<TH  rowspan='1' id='valoresColumna0' tipoDato='Cadena' "_s + AtributosFilaListado() + u">Grupo</TH>"_s;
    t << u"<TH  rowspan='1' id='valoresColumna1' tipoDato='Numero' "_s + AtributosFilaListado() + u">Promedio</TH>"_s;
    t << u"<TH  rowspan='1' id='valoresColumna2' tipoDato='Numero' "_s + AtributosFilaListado() +
             u">Frecuencia</TH>"_s;
    t << u"</TR>"_s;
    QString niveles;
    {
        db::Statement st = c.prepare(kNivelesAnova);
        while (st.next()) {
            niveles += u"<TR>"_s + kFin;
            niveles += u"<TD><NOBR>"_s + TextoHtm(st.value(0)) + u"</NOBR></TD>"_s + kFin;
            // The mean as the analysis stored it (two decimals): no pattern's point after a whole mean.
            niveles += u"<TD><NOBR>"_s + TextoHtm(st.value(1)) + u"</NOBR></TD>"_s + kFin;
            niveles += u"<TD><NOBR>"_s + TextoHtm(st.value(2)) + u"</NOBR></TD>"_s + kFin;
            niveles += u"</TR>"_s + kFin;
        }
    }
    t << niveles << u"</TABLE>"_s;
    // The analysis of variance.
    t << u"<H2>Análisis de varianza</H2>"_s << u"<TABLE border='1' cellspacing='0' >"_s << u"<TR>"_s;
    for (const QString& h : kColumnasVarianza)
        t << u"<TH  width='10%' rowspan='1' "_s + AtributosFilaListado() + u">"_s + h + u"</TH>"_s;
    t << u"</TR>"_s;
    QString varianza;
    auto v = [&](const QString& texto) { varianza += u"<TD><NOBR>"_s + texto + u"</NOBR></TD>"_s + kFin; };
    const QString vacio = u"&nbsp;"_s;
    db::Statement st = c.prepare(kVarianzaAnova);
    st.bindAll({kPoblacionAnova});
    if (st.next()) {
        const QVariant p = st.value(4);
        const bool hay = hayDiferencia(p);
        varianza += u"<TR>"_s + kFin;
        v(u"Entre grupos"_s);
        v(TextoAnova(u"SumaCuadradosGrupo"_s, st.value(0)));
        v(TextoAnova(u"GradosLibertad"_s, st.value(1)));
        v(TextoAnova(u"MedianaCuadratica"_s, st.value(2)));
        v(TextoAnova(u"FRatio"_s, st.value(3)));
        v(TextoAnova(u"PAcumulado"_s, p));
        v(hay ? u"SI"_s : u"NO"_s);
        varianza += u"</TR>"_s + kFin + u"<TR>"_s + kFin;
        v(u"Dentro de los grupos"_s);
        v(TextoAnova(u"SumaCuadradosResidual"_s, st.value(5)));
        v(TextoAnova(u"GradosLibertadMuestra"_s, st.value(6)));
        v(TextoAnova(u"MedianaCuadraticaResidual"_s, st.value(7)));
        v(vacio), v(vacio), v(vacio);
        varianza += u"</TR>"_s + kFin + u"<TR>"_s + kFin;
        v(u"Total"_s);
        v(TextoAnova(u"SumaCuadradosTotal"_s, st.value(8)));
        v(TextoAnova(u"GradosLibertadTotal"_s, st.value(9)));
        v(TextoAnova(u"MedianaCuadraticaTotal"_s, st.value(10)));
        v(vacio), v(vacio), v(vacio);
        varianza += u"</TR>"_s + kFin;
    } else {
        varianza += u"<TR>"_s + kFin;
        v(kSinDatosSuficientes);
        for (int k = 0; k < 6; ++k)
            v(vacio);
        varianza += u"</TR>"_s + kFin;
    }
    t << varianza << u"</TABLE>"_s;
    return std::move(t).utf8();
}

QString deUtf8(const std::string& u) { return QString::fromUtf8(u.data(), qsizetype(u.size())); }

}  // namespace

QString PaginaPesosAjustados(db::Connection& c, const FechasPagina& f) { return deUtf8(pesosAjustados(c, f)); }
QString PaginaPesosHeredabilidad(db::Connection& c, const FechasPagina& f)
{
    return deUtf8(pesosHeredabilidad(c, f));
}
QString PaginaLecheHeredabilidad(db::Connection& c, const FechasPagina& f)
{
    return deUtf8(lecheHeredabilidad(c, f));
}
QString PaginaProlificidadHeredabilidad(db::Connection& c, const FechasPagina& f)
{
    return deUtf8(prolificidadHeredabilidad(c, f));
}
QString PaginaValorRelativo(db::Connection& c, const FechasPagina& f) { return deUtf8(valorRelativo(c, f)); }
QString PaginaAnova(db::Connection& c, const FechasPagina& f) { return deUtf8(anova(c, f)); }

QList<TablaLibro> TablasAnova(db::Connection& c)
{
    TablaLibro niveles{u"Resultados de nivel"_s, {u"Grupo"_s, u"Promedio"_s, u"Frecuencia"_s}, {}};
    db::Statement st = c.prepare(kNivelesAnova);
    while (st.next())
        niveles.filas.append({st.value(0), st.value(1), st.value(2)});
    TablaLibro varianza{u"Análisis de varianza"_s, kColumnasVarianza, {}};
    db::Statement v = c.prepare(kVarianzaAnova);
    v.bindAll({kPoblacionAnova});
    if (v.next()) {
        const QVariant p = v.value(4);
        varianza.filas.append({u"Entre grupos"_s, v.value(0), v.value(1), v.value(2), v.value(3), p,
                               hayDiferencia(p) ? u"SI"_s : u"NO"_s});
        varianza.filas.append({u"Dentro de los grupos"_s, v.value(5), v.value(6), v.value(7)});
        varianza.filas.append({u"Total"_s, v.value(8), v.value(9), v.value(10)});
    } else {
        varianza.filas.append({kSinDatosSuficientes});
    }
    return {niveles, varianza};
}

namespace {

// Writes a page whole; a failure is told and leaves the old page. With the
// run's totals left to the page (bTotalesEnPagina), its read fills them.
bool escribir(const QString& procedimiento,
              const std::function<std::string(db::Connection&, const FechasPagina&)>& pagina)
{
    const bool enPagina = std::exchange(estadoListado().bTotalesEnPagina, false);
    auto c = basFunciones::ConexionFinca();
    if (!c)
        return false;
    std::string html;
    TotalesPagina totales;
    struct Recogida {
        explicit Recogida(TotalesPagina* t) { g_totales = t; }
        ~Recogida() { g_totales = nullptr; }
    } recogida(enPagina ? &totales : nullptr);
    // The page goes to its file as it is made; a file that cannot be opened
    // leaves it to be made whole, and the write below tells why.
    std::optional<TramosPagina> tramos(std::in_place, RutaInforme());
    if (!tramos->open())
        tramos.reset();
    struct Salida {
        explicit Salida(TramosPagina* t) { g_tramos = t; }
        ~Salida() { g_tramos = nullptr; }
    } salida(tramos ? &*tramos : nullptr);
    Trampa trampaPagina;
    trampaPagina.antes = [&](const db::Error&) { trampaPagina.paso = g_pasoPagina; };
    struct Resto {
        explicit Resto(std::string* r) { g_restoDejado = r; }
        ~Resto() { g_restoDejado = nullptr; }
    } resto(&html);
    const ResultadoPaso r = AtraparErrores(procedimiento, u"basListados"_s, [&] {
        g_pasoPagina = 0;
        html.clear();
        const FechasPagina fechas{FechaActualizacion(*c, u"Animales"_s), FechaActualizacion(*c, u"Partos"_s)};
        html = pagina(*c, fechas);
    }, trampaPagina);
    // Left at the handler or gone on past, the page streamed to its file
    // ends where the failure stopped it and is still shown; with no file
    // there is none.
    if (!r && !tramos)
        return false;
    // The file is the handler's too, as the page's first step (the milk and
    // prolificacy pages report 0 for all of theirs); the page streamed to
    // its file is committed once.
    const bool pasoCero = procedimiento == u"LactanciasTerminadasHeredabilidad"_s
                          || procedimiento == u"ListProlificidadHeredabilidad"_s;
    Trampa archivo(pasoCero ? 0 : 1);
    archivo.unaVez = tramos.has_value();
    return AtraparErrores(procedimiento, u"basListados"_s, [&] {
        QString error;
        const bool escrita = tramos ? tramos->commit(html) : EscribirPaginaUtf8(RutaInforme(), html, &error);
        if (tramos && !escrita)
            error = tramos->errorString();
        if (!escrita)
            throw db::Error(ControlErrores::Err::ErrorAccesoRuta, error);
    }, archivo);
}

}  // namespace

bool PersonalizadoAnova()
{
    EstadoListado& e = estadoListado();
    auto c = basFunciones::ConexionFinca();
    if (!c)
        return false;
    // A cancelled criteria wizard leaves every row the ANOVA wizard built.
    if (e.bVerFiltro && ventanas()) {
        ventanas()->AsistenteCriterios(e);
        e.bListadoCancelado = false;
    }
    // An analysis that cannot run has told its own trap and left no
    // population row: the page still lists the rows and says so.
    GenerarAnovaPersonalizado(c, e.strColumnaAgrupamiento, e.strColumnaResultado);
    return escribir(u"PersonalizadoAnova"_s, anova);
}

namespace {

// The page each row of the genetic family shows, laid out here from its row.
struct PaginaGenetica {
    int codigo;
    std::string (*hacer)(db::Connection&, const FechasPagina&);
    bool conTotales;  // its page reads Personalizado whole before it shows the totals
};

const PaginaGenetica* paginaGenetica(int codigo)
{
    static const PaginaGenetica paginas[] = {{36, pesosAjustados, true},
                                             {37, valorRelativo, false},
                                             {67, pesosHeredabilidad, true},
                                             {68, lecheHeredabilidad, false},
                                             {71, prolificidadHeredabilidad, false}};
    for (const PaginaGenetica& p : paginas)
        if (p.codigo == codigo)
            return &p;
    return nullptr;
}

}  // namespace

bool TienePaginaGenetica(int codigo) { return paginaGenetica(codigo) != nullptr; }

bool EscribirListadoGenetico(int codigo)
{
    if (codigo == 69)
        return PersonalizadoAnova();
    const PaginaGenetica* p = paginaGenetica(codigo);
    const DeclaracionListado* d = DeclaracionDe(codigo);
    return p && d && escribir(d->escritor, p->hacer);
}

void RegistrarEscritoresGeneticos()
{
    for (int codigo : CodigosDeFamilia(Familia::Genetica)) {
        const PaginaGenetica* p = paginaGenetica(codigo);
        if (!p)
            continue;  // a row with no page here: the declarations test names it
        if (p->conTotales)
            RegistrarEscritorConTotales(codigo, EscribirListadoGenetico);
        else
            RegistrarEscritor(codigo, EscribirListadoGenetico);
        if (fila(codigo).constructor.nombre == u"TablaPesosAjustados"_s)
            RegistrarConstructorTabla(codigo, TablaPesosAjustados);
    }
    // The analysis of variance heads its page with the columns it was asked
    // for: its row declares none.
    RegistrarEscritor(69, EscribirListadoGenetico);
}

}  // namespace basListados::genetica
