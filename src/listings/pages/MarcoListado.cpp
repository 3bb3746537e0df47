#include "listings/pages/MarcoListado.h"

#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/CatalogoAjustes.h"
#include "core/DialogService.h"
#include "core/ExigirFinca.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/SchemaObjects.h"
#include "core/db/Statement.h"
#include "listings/fast/FilasEnMemoria.h"
#include "listings/fast/LotesEnOrden.h"
#include "listings/pages/CeldasListado.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/TotalesListado.h"

#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

using namespace Qt::StringLiterals;

namespace basListados::inline paginas {

namespace {

const QString kFinLinea = u"\r\n"_s;

// The number a text starts with, as a leading-number reader takes it:
// blanks skipped, an optional sign, digits with "." as the decimal sign.
double numeroInicial(const QString& texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i).isSpace())
        ++i;
    const qsizetype inicio = i;
    if (i < texto.size() && (texto.at(i) == u'-' || texto.at(i) == u'+'))
        ++i;
    while (i < texto.size() && texto.at(i).isDigit())
        ++i;
    if (i < texto.size() && texto.at(i) == u'.') {
        ++i;
        while (i < texto.size() && texto.at(i).isDigit())
            ++i;
    }
    bool ok = false;
    const double v = texto.mid(inicio, i - inicio).toDouble(&ok);
    return ok ? v : 0.0;
}

// The bytes a cell cannot copy as they stand: those escaped, and any byte
// of a character past ASCII. One look-up a byte: a page has millions.
constexpr std::array<bool, 256> kEspeciales = [] {
    std::array<bool, 256> t{};
    for (int u = 0x80; u < 256; ++u)
        t[size_t(u)] = true;
    for (unsigned char u : {'&', '<', '>', '"', '\''})
        t[u] = true;
    return t;
}();
bool especial(unsigned char u) { return kEspeciales[u]; }

// Whether UTF-8 bytes come back unchanged from QString::fromUtf8 and
// toUtf8: well-formed and, at the start of the text, no byte-order mark
// (which fromUtf8 drops).
bool utf8Intacto(QByteArrayView t, bool alInicio)
{
    if (alInicio && t.startsWith("\xEF\xBB\xBF"))
        return false;
    return t.isValidUtf8();
}

// A stretch of a page made in memory, its first `largo` bytes in use.
struct Tramo {
    std::string bytes;
    size_t largo = 0;
};

// Writes a page line by line into a temporary file that
// replaces the target only when committed (ArchivoPagina). The page is kept as UTF-8, so a
// plain cell of the engine's text goes in without a conversion.
class Pagina {
public:
    explicit Pagina(const QString& ruta) : m_tramos(std::make_unique<TramosPagina>(ruta))
    {
        m_buffer.resize(kPrimerTramo);
    }
    // Lines made in memory on their own (a batch of rows), kept in
    // stretches (tramos()) for the page to take in their place (anexar()).
    Pagina() { m_buffer.resize(kTramo + kHolgura); }
    bool abrir() { return m_tramos->open(); }
    void linea(const QString& texto)
    {
        anadir(texto);
        poner("\r\n");
        seguir();
    }
    // A data cell's line, its text escaped, written in place.
    void celda(QStringView texto, const QString& sufijo)
    {
        m_escapado.resize(0);
        AnadirEscapado(m_escapado, texto);
        poner("<TD><NOBR>");
        anadir(m_escapado);
        anadir(sufijo);
        poner("</NOBR></TD>\r\n");
        seguir();
    }
    // The same of a text as the engine holds it, its bytes escaped in place
    // (only ASCII is ever escaped); `sufijo` already in UTF-8. A text that
    // would not come back from UTF-16 as it stands (bytes that are no UTF-8,
    // a leading byte-order mark, which QString drops) goes through the above.
    void celdaUtf8(QByteArrayView texto, QByteArrayView sufijo)
    {
        qsizetype limpio = 0;
        while (limpio < texto.size() && !especial(static_cast<unsigned char>(texto[limpio])))
            ++limpio;
        if (limpio < texto.size()) {
            if (!utf8Intacto(texto.sliced(limpio), limpio == 0)) {
                celda(QString::fromUtf8(texto), QString::fromUtf8(sufijo));
                return;
            }
            m_escapadoUtf8.resize(0);
            AnadirEscapadoUtf8(m_escapadoUtf8, texto);
            texto = m_escapadoUtf8;
        }
        // The fixed pieces copied by their known sizes.
        static constexpr char kAbre[] = "<TD><NOBR>", kCierra[] = "</NOBR></TD>\r\n";
        constexpr qsizetype abre = sizeof kAbre - 1, cierra = sizeof kCierra - 1;
        const qsizetype n = abre + texto.size() + sufijo.size() + cierra;
        if (m_usado + n > qsizetype(m_buffer.size()))
            vaciar();
        if (n > qsizetype(m_buffer.size())) {
            const QByteArrayView piezas[] = {kAbre, texto, sufijo, kCierra};
            escribirPiezas(piezas);
            seguir();
            return;
        }
        char* d = m_buffer.data() + m_usado;
        std::memcpy(d, kAbre, abre);
        d += abre;
        if (!texto.isEmpty()) {
            std::memcpy(d, texto.data(), size_t(texto.size()));
            d += texto.size();
        }
        if (!sufijo.isEmpty()) {
            std::memcpy(d, sufijo.data(), size_t(sufijo.size()));
            d += sufijo.size();
        }
        std::memcpy(d, kCierra, cierra);
        m_usado += n;
        seguir();
    }
    // Lines written as they stand, already in UTF-8 (utf8()).
    void bytes(QByteArrayView b)
    {
        poner(b);
        seguir();
    }
    // A text as the page writes it (the same encoder as linea()).
    QByteArray utf8(QStringView t) { return m_utf8.encode(t); }
    // A row's opening line with its id (IdFila) from the engine's text, when
    // the text is plain: digits for an id of twelve figures, else ASCII with
    // nothing to escape. False, and nothing written, for any other text.
    bool filaConId(const QByteArray& inicio, QByteArrayView valor, bool doceCifras, const QByteArray& fin)
    {
        if (valor.isEmpty())
            return false;
        if (doceCifras) {
            if (valor.size() > 18)
                return false;
            for (const char b : valor)
                if (b < '0' || b > '9')
                    return false;
            qsizetype k = 0;  // the number's own figures
            while (k + 1 < valor.size() && valor[k] == '0')
                ++k;
            valor = valor.sliced(k);
        } else {
            for (const char b : valor)
                if (especial(static_cast<unsigned char>(b)))
                    return false;
        }
        static constexpr char kCeros[] = "000000000000";
        const qsizetype ceros = doceCifras && valor.size() < 12 ? 12 - valor.size() : 0;
        const QByteArrayView piezas[] = {inicio, QByteArrayView(kCeros, ceros), valor, fin, "\r\n"};
        escribirPiezas(piezas);
        seguir();
        return true;
    }
    void texto(const QString& t) { anadir(t); }
    bool cerrar() { return m_tramos->commit(QByteArrayView(m_buffer.data(), std::exchange(m_usado, 0))); }
    QString error() const { return m_tramos->errorString(); }
    // The stretches made in memory, the last one too; nothing is written
    // after.
    std::vector<Tramo> tramos()
    {
        if (m_usado > 0)
            m_hechos.push_back({std::move(m_buffer), size_t(std::exchange(m_usado, 0))});
        return std::move(m_hechos);
    }
    // Stretches made in memory, after what this page holds.
    void anexar(std::vector<Tramo>&& tramos)
    {
        vaciar();
        for (Tramo& t : tramos)
            m_tramos->entregar(t.bytes, t.largo);
    }

private:
    // Bytes gather in a buffer of fixed size, written out a stretch at a
    // time; each text goes in with one copy and no bookkeeping of a
    // growing array. A full stretch goes to the file before the next one
    // fills (TramosPagina).
    static constexpr qsizetype kTramo = 1024 * 1024;
    static constexpr qsizetype kHolgura = 16 * 1024;
    // A page starts in a smaller buffer, as most pages are: a full one is
    // zeroed when made, a megabyte for each page however short.
    static constexpr qsizetype kPrimerTramo = 64 * 1024;
    void poner(QByteArrayView b)
    {
        if (m_usado + b.size() > qsizetype(m_buffer.size())) {
            vaciar();
            if (b.size() > qsizetype(m_buffer.size())) {
                if (m_tramos)
                    m_tramos->escribir(b);
                else
                    m_hechos.push_back({std::string(b.data(), size_t(b.size())), size_t(b.size())});
                return;
            }
        }
        std::memcpy(m_buffer.data() + m_usado, b.data(), size_t(b.size()));
        m_usado += b.size();
    }
    template <qsizetype N>
    void poner(const char (&literal)[N])
    {
        poner(QByteArrayView(literal, N - 1));
    }
    // A line's pieces with one check of room: a page has millions of short
    // lines.
    template <size_t N>
    void escribirPiezas(const QByteArrayView (&piezas)[N])
    {
        qsizetype n = 0;
        for (QByteArrayView b : piezas)
            n += b.size();
        if (m_usado + n > qsizetype(m_buffer.size()))
            vaciar();
        if (n > qsizetype(m_buffer.size())) {
            for (QByteArrayView b : piezas)
                poner(b);
            return;
        }
        char* d = m_buffer.data() + m_usado;
        for (QByteArrayView b : piezas) {
            std::memcpy(d, b.data(), size_t(b.size()));
            d += b.size();
        }
        m_usado += n;
    }
    void anadir(QStringView t)
    {
        if (t.isEmpty())
            return;
        const qsizetype necesario = m_utf8.requiredSpace(t.size());
        if (m_usado + necesario > qsizetype(m_buffer.size())) {
            vaciar();
            if (necesario > qsizetype(m_buffer.size()))
                m_buffer.resize(size_t(necesario));
        }
        char* fin = m_utf8.appendToBuffer(m_buffer.data() + m_usado, t);
        m_usado = fin - m_buffer.data();
    }
    // After each line: a full stretch goes to the file.
    void seguir()
    {
        if (m_usado > kTramo)
            vaciar();
    }
    void vaciar()
    {
        if (m_usado == 0)
            return;
        if (m_tramos) {
            m_tramos->entregar(m_buffer, size_t(std::exchange(m_usado, 0)));
        } else {
            m_hechos.push_back({std::move(m_buffer), size_t(std::exchange(m_usado, 0))});
            m_buffer = std::string();
        }
        if (m_buffer.size() < kTramo + kHolgura)
            m_buffer.resize(kTramo + kHolgura);
    }
    std::unique_ptr<TramosPagina> m_tramos;  // none for lines made in memory
    std::vector<Tramo> m_hechos;             // lines made in memory: their full stretches
    std::string m_buffer;  // its size is the room; the bytes in use are m_usado
    qsizetype m_usado = 0;
    QString m_escapado;
    QByteArray m_escapadoUtf8;
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

// A long page's rows from the kept copy are made in batches of this many,
// several at once (LotesEnOrden): making its bytes took twice as long as
// writing them.
constexpr size_t kFilasPorLote = 4096;
constexpr size_t kLotesEnVuelo = 4;

bool tieneGrupos(const DescriptorListado& d)
{
    for (const ColumnaListado& col : d.columnas)
        if (!col.grupo.isEmpty())
            return true;
    return false;
}

QString textoTotal(const ColumnaListado& col) { return col.cabezaTotal.isEmpty() ? col.cabeza : col.cabezaTotal; }
int anchoTotal(const ColumnaListado& col) { return col.anchoTotal > 0 ? col.anchoTotal : col.ancho; }

// Lines gathered into one text: the heads every data table repeats are laid
// out once.
struct Lineas {
    QString texto;
    void linea(const QString& t)
    {
        texto += t;
        texto += u"\r\n";
    }
};

// The heads of one table (data or totals), group heads placed after their
// column in the first row.
template <class Salida>
void cabezasEnFilas(Salida& p, const DescriptorListado& d, bool totales, bool dosFilas,
                    const std::function<QString(const ColumnaListado&, int, bool)>& cabeza)
{
    auto grupos = [&](int despuesDe) {
        for (const GrupoListado& g : d.grupos)
            if (g.despuesDe == despuesDe)
                p.linea(totales && !g.htmlTotal.isEmpty() ? g.htmlTotal : g.html);
    };
    const int n = int(d.columnas.size());
    if (dosFilas)
        grupos(-1);
    for (int i = 0; i < n; ++i) {
        const ColumnaListado& col = d.columnas[size_t(i)];
        if (!dosFilas || col.grupo.isEmpty()) {
            const QString c = cabeza(col, i, dosFilas);
            if (!c.isEmpty())
                p.linea(c);
        }
        if (dosFilas)
            grupos(i);
    }
    if (!dosFilas)
        return;
    p.linea(u"</TR>"_s);
    p.linea(u"<TR>"_s);
    for (int i = 0; i < n; ++i) {
        const ColumnaListado& col = d.columnas[size_t(i)];
        if (!col.grupo.isEmpty()) {
            const QString c = cabeza(col, i, false);
            if (!c.isEmpty())
                p.linea(c);
        }
    }
}

void cabezasDatos(Lineas& p, const DescriptorListado& d, const QStringList& nombres)
{
    if (d.cabezasPlanas) {
        p.linea(u"<TR>"_s);
        if (d.cabezasDeColumnas) {
            const QString ancho = d.anchoRepartido && !nombres.isEmpty()
                                      ? QString::number(100.0 / double(nombres.size()), 'g', 15)
                                      : QString::number(d.anchoPlano);
            for (const QString& nombre : nombres)
                p.linea(d.formaPlana.arg(ancho, EscaparHtml(nombre)));
        } else {
            for (const ColumnaListado& col : d.columnas)
                p.linea(d.formaPlana.arg(col.ancho).arg(col.cabeza));
        }
        p.linea(u"</TR>"_s);
        return;
    }
    p.linea(u"<THEAD>"_s);
    p.linea(u"<TR>"_s);
    const bool dosFilas = tieneGrupos(d);
    cabezasEnFilas(p, d, false, dosFilas, [&](const ColumnaListado& col, int pos, bool ambas) {
        return CabezaDatos(col, pos, ambas, d.antesOnclick);
    });
    p.linea(u"</TR>"_s);
    p.linea(u"</THEAD>"_s);
    p.linea(u"<TBODY>"_s);
}

void cabezasTotales(Pagina& p, const DescriptorListado& d, const QStringList& nombres)
{
    for (const QString& t : d.aperturaTotales)
        p.linea(t);
    p.linea(d.esquina);
    if (!d.lineasCabezasTotales.isEmpty()) {
        for (const QString& t : d.lineasCabezasTotales)
            p.linea(t);
        if (!d.finFilaTotales.isEmpty())
            p.linea(d.finFilaTotales);
        return;
    }
    if (d.cabezasPlanas) {
        if (d.cabezasDeColumnas) {
            for (const QString& nombre : nombres)
                p.linea(d.formaPlana.arg(d.anchoPlano).arg(EscaparHtml(nombre)));
        } else {
            for (const ColumnaListado& col : d.columnas)
                p.linea(d.formaPlana.arg(anchoTotal(col)).arg(textoTotal(col)));
        }
        p.linea(d.finFilaTotales);
        return;
    }
    const bool dosFilas = d.gruposEnTotales && tieneGrupos(d);
    cabezasEnFilas(p, d, true, dosFilas, [&](const ColumnaListado& col, int pos, bool ambas) {
        return CabezaTotal(col, pos, ambas, d.antesId);
    });
    if (!d.finFilaTotales.isEmpty())
        p.linea(d.finFilaTotales);
}

// A cell of puntoNuloOCero: "." for Null and for the text "0", else the
// text escaped, without the suffix.
void celdaPuntoNuloOCero(Pagina& p, const QVariant& v)
{
    const QString t = v.isNull() ? u"0"_s : v.toString();
    if (t == u"0")
        p.bytes("<TD><NOBR>.</NOBR></TD>\r\n");
    else
        p.celda(t, QString());
}

// Whether the page reads Personalizado whole, as the totals read it.
bool leeTablaEntera(const DescriptorListado& d)
{
    return d.consulta == u"SELECT * FROM Personalizado" || d.consulta == u"SELECT * FROM Personalizado;";
}

// The rows Personalizado is expected to give read whole: its last rowid, a
// seek where a count reads the table (the copy numbers its rows from one).
// Kept within what a page of millions of cells takes.
size_t filasPrevistas(db::Connection& c)
{
    const qint64 ultima = c.scalar(u"SELECT max(rowid) FROM Personalizado"_s).toLongLong();
    return size_t(std::clamp<qint64>(ultima, 0, qint64(1) << 22));
}

// The page's head as escribir writes it, the title line after it.
QString cabezaDe(db::Connection& c, const DescriptorListado& d, const QString& titulo)
{
    const QDate actualizacion = d.tablaActualizacion.isEmpty() ? Reloj::Hoy() : FechaActualizacion(c, d.tablaActualizacion);
    return d.cabezaPagina ? d.cabezaPagina(c, actualizacion)
           : d.periodo    ? Encabezado(c, actualizacion, *d.periodo, titulo)
                          : Encabezado(c, actualizacion, d.proyeccion, titulo);
}

// Whether the page's rows may come from a kept copy of Personalizado read
// by `st`: the page reads the whole table and writes every cell as the
// frame does, and the copy has its rows and every column, all texts.
bool copiaServible(const DescriptorListado& d, const db::Statement& st, const CopiaEnMemoria& copia)
{
    if (!leeTablaEntera(d) || d.celdaPropia || d.puntoNuloOCero)
        return false;
    if (copia.filas() == 0 || copia.columnas() != st.columnCount())
        return false;
    for (int i = 0; i < st.columnCount(); ++i)
        if (st.columnType(i) != db::ColumnType::Text)
            return false;
    return true;
}

// Everything the data rows are written from but their values, so that two
// pages of equal forms write the same rows of the same copy.
struct FormaFilas {
    FormaFilas(const DescriptorListado& d, const db::Statement& st, int longitud, Pagina& p)
        : aperturaTabla(d.aperturaTabla), prefijoFila(d.prefijoFila), celdaNula(d.celdaNula),
          atributos(AtributosFilaListado()), idTabla(d.idTabla), idDoceCifras(d.idDoceCifras),
          consecutivo(d.consecutivo), formaFila(d.formaFila), longitud(longitud),
          idComoTexto(st.columnType(0) != db::ColumnType::DateTime)
    {
        primera = st.columnName(0);
        for (int i = 1; i < st.columnCount(); ++i) {
            nombres << st.columnName(i);
            if (!d.columnasOcultas.contains(st.columnName(i), Qt::CaseInsensitive))
                visibles.push_back(i);
        }
        aperturaFila = (u"<TR id='"_s + d.prefijoFila).toUtf8();
        finAperturaFila = (u"'"_s + atributos + u">"_s).toUtf8();
        // What each table repeats, in UTF-8 once.
        Lineas lineas;
        if (d.lineasCabezas.isEmpty()) {
            cabezasDatos(lineas, d, nombres);
        } else {
            for (const QString& t : d.lineasCabezas)
                lineas.linea(t);
        }
        cabezas = p.utf8(lineas.texto);
        lineas.texto.clear();
        for (const QString& t : d.saltoPagina)
            lineas.linea(t);
        salto = p.utf8(lineas.texto);
        sufijo = p.utf8(d.sufijoCelda);
        // What closes each row, in UTF-8 once.
        lineas.texto.clear();
        if (!d.celdaFinal.isEmpty())
            lineas.linea(d.celdaFinal);
        if (d.cierreFila)
            lineas.linea(u"</TR>"_s);
        finFila = p.utf8(lineas.texto);
        // The first table holds filasMenosPrimera rows fewer (none when that
        // leaves none).
        enPrimera = std::max<qint64>(0, qint64(longitud) - d.filasMenosPrimera);
    }
    bool operator==(const FormaFilas&) const = default;

    // The lines before row k (from 0): the first table's opening, and where
    // a table is full a break and the next one's.
    void antesDeFila(Pagina& q, size_t k) const
    {
        const auto abrir = [&](qint64 tabla) {
            q.linea(idTabla ? aperturaTabla + QString::number(tabla) + u"'>"_s : aperturaTabla);
            q.bytes(cabezas);
        };
        if (k == 0)
            abrir(1);
        const qint64 despues = qint64(k) - enPrimera;
        if (despues < 0 || despues % longitud != 0)
            return;
        q.bytes(salto);
        abrir(2 + despues / longitud);
    }
    // Row k's opening and its running number. `id`: the id cell's text when
    // the engine holds it as one; `idLargo` gives it otherwise.
    template <class IdLargo>
    void abrirFila(Pagina& q, size_t k, const QByteArrayView* id, const IdLargo& idLargo) const
    {
        switch (formaFila) {
        case DescriptorListado::FormaFila::Id:
            if (idComoTexto && id && q.filaConId(aperturaFila, *id, idDoceCifras, finAperturaFila))
                break;
            q.linea(u"<TR id='"_s + IdFila(prefijoFila, idLargo(), idDoceCifras) + u"'"_s + atributos + u">"_s);
            break;
        case DescriptorListado::FormaFila::SinId:
            q.linea(u"<TR"_s + atributos + u">"_s);
            break;
        case DescriptorListado::FormaFila::Simple:
            q.linea(u"<TR>"_s);
            break;
        }
        if (consecutivo)
            q.linea(u"<TD><NOBR>"_s + QString::number(qint64(k) + 1) + u"</NOBR></TD>"_s);
    }

    QString primera;      // Personalizado's first column
    QStringList nombres;  // and the others
    std::vector<int> visibles;
    QString aperturaTabla, prefijoFila, celdaNula, atributos;
    QByteArray cabezas, salto, sufijo, finFila, aperturaFila, finAperturaFila;
    bool idTabla, idDoceCifras, consecutivo;
    DescriptorListado::FormaFila formaFila;
    int longitud;
    qint64 enPrimera = 0;
    bool idComoTexto;
};

// The rows of a kept copy, written as the read in escribir writes a row
// whose cells are texts or none. They only read the copy, so batches of
// them are made on threads at once. With `parar` set the rest is left.
void filasDeCopia(Pagina& p, const FormaFilas& forma, const CopiaEnMemoria& copia,
                  const std::atomic<bool>* parar = nullptr)
{
    const auto filas = [&](Pagina& q, size_t desde, size_t hasta) {
        for (size_t k = desde; k < hasta; ++k) {
            forma.antesDeFila(q, k);
            QByteArrayView t;
            const bool texto = forma.formaFila == DescriptorListado::FormaFila::Id && copia.celda(k, 0, t);
            forma.abrirFila(q, k, texto ? &t : nullptr, [&] { return texto ? QString::fromUtf8(t) : QString(); });
            for (int i : forma.visibles) {
                if (copia.celda(k, i, t))
                    q.celdaUtf8(t, forma.sufijo);
                else
                    q.linea(forma.celdaNula);
            }
            q.bytes(forma.finFila);
        }
    };
    const size_t n = copia.filas();
    const size_t lotes = (n + kFilasPorLote - 1) / kFilasPorLote;
    if (lotes == 1) {
        filas(p, 0, n);
        return;
    }
    LotesEnOrden(
        lotes, kLotesEnVuelo,
        [&](size_t i) {
            Pagina q;
            if (!parar || !parar->load())
                filas(q, i * kFilasPorLote, std::min(n, (i + 1) * kFilasPorLote));
            return q.tramos();
        },
        [&](std::vector<Tramo>&& tramos) { p.anexar(std::move(tramos)); });
}

// The totals of a kept copy read by `st`, worked out on threads of their own.
std::unique_ptr<TotalesEnMemoria> totalesDeCopia(const db::Statement& st, const CopiaEnMemoria& copia)
{
    return std::make_unique<TotalesEnMemoria>(st, copia.filas(), [m = &copia](size_t k, int i, QByteArrayView& t) {
        return m->celda(k, i, t);
    });
}

// A page begun from a kept copy while the copy commits: its head, title and
// rows, written on a thread of its own into the page's temporary file. The
// page's writer takes it only when the page it would write is this one
// (sirve): the same file, head and title, and the same copy, untouched,
// written in the same form; else it is dropped with its file.
class PaginaTemprana : public UsoDeCopia {
public:
    PaginaTemprana(QString ruta, QString cabeza, QString tituloLinea, FormaFilas forma, std::unique_ptr<Pagina> p,
                   std::unique_ptr<TotalesEnMemoria> totales)
        : m_ruta(std::move(ruta)), m_cabeza(std::move(cabeza)), m_titulo(std::move(tituloLinea)),
          m_forma(std::move(forma)), m_pagina(std::move(p)), m_totales(std::move(totales))
    {
    }
    ~PaginaTemprana() override
    {
        m_parar = true;
        if (m_hilo.joinable())
            m_hilo.join();
    }
    PaginaTemprana(const PaginaTemprana&) = delete;
    PaginaTemprana& operator=(const PaginaTemprana&) = delete;

    // False when no thread could start: nothing is begun.
    bool empezar(const CopiaEnMemoria& copia)
    {
        try {
            m_hilo = std::thread([this, &copia] {
                try {
                    m_pagina->texto(m_cabeza);
                    m_pagina->linea(m_titulo);
                    filasDeCopia(*m_pagina, m_forma, copia, &m_parar);
                    m_hecha = !m_parar.load();
                } catch (...) {
                    m_hecha = false;
                }
            });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }
    bool sirve(const QString& ruta, const QString& cabeza, const QString& tituloLinea, const FormaFilas& forma) const
    {
        return ruta == m_ruta && cabeza == m_cabeza && tituloLinea == m_titulo && forma == m_forma;
    }
    // The page with its rows written, once they are; none when they failed.
    std::unique_ptr<Pagina> tomar()
    {
        m_hilo.join();
        return m_hecha ? std::move(m_pagina) : nullptr;
    }
    // The copy's totals, begun with the page.
    std::unique_ptr<TotalesEnMemoria> totales() { return std::move(m_totales); }

private:
    QString m_ruta, m_cabeza, m_titulo;
    FormaFilas m_forma;
    std::unique_ptr<Pagina> m_pagina;
    std::unique_ptr<TotalesEnMemoria> m_totales;
    std::atomic<bool> m_parar{false};
    bool m_hecha = false;
    std::thread m_hilo;
};

// The page, streamed; throws on a database failure, `fase` then telling
// where. With `totales`, the totals are gathered from the rows read and
// appended to Totales before the page shows them (a fill that fails has
// told the handler; the page goes on with the totals saved so far). `p`
// may be replaced by the page begun beside the copy's commit, when it is
// this one. The head and title line, once made, are in
// `cabezaPendiente` until they are on the page: a run left before then still
// has them, as the page writes them first.
void escribir(db::Connection& c, const DescriptorListado& d, std::unique_ptr<Pagina>& p, const QString& ruta,
              const QString& titulo, bool totales, FaseListado& fase, std::optional<QString>& cabezaPendiente)
{
    fase = FaseListado::Cabeza;
    cabezaPendiente.reset();
    const QString cabeza = cabezaDe(c, d, titulo);
    cabezaPendiente = cabeza + d.titulo + kFinLinea;
    const int longitud = LongitudPagina(c);

    fase = FaseListado::AbrirTabla;
    db::Statement st = c.prepare(d.consulta);
    // The rows the copy kept, when the page reads the whole table and
    // writes every cell as the frame does: the table is not read back.
    std::unique_ptr<CopiaEnMemoria> copia;
    if (leeTablaEntera(d) && !d.celdaPropia && !d.puntoNuloOCero)
        copia = TomarCopiaEnMemoria(c);
    else
        OlvidarCopiaEnMemoria();
    if (copia && !copiaServible(d, st, *copia))
        copia.reset();
    // After the copy: it ends before the copy's rows go.
    std::unique_ptr<UsoDeCopia> uso = copia ? copia->soltarUso() : nullptr;
    fase = FaseListado::ProbarTabla;
    bool hay = copia ? true : st.next();
    if (!hay) {
        // No row: no totals either.
        fase = FaseListado::SinDatos;
        cabezaPendiente.reset();
        p->texto(cabeza);
        p->linea(d.titulo);
        p->linea(kSinDatos);
        for (const QString& t : d.cierreSinDatos)
            p->linea(t);
        return;
    }
    fase = FaseListado::TablaDatos;  // the forms below are the tables' heads
    const FormaFilas forma(d, st, longitud, *p);
    const std::vector<int>& visibles = forma.visibles;

    // Columns whose engine text is the cell's text (a date column's value
    // is read as a date and shown as one).
    std::vector<char> comoTexto(size_t(st.columnCount()));
    for (int i : visibles)
        comoTexto[size_t(i)] = !d.celdaPropia && st.columnType(i) != db::ColumnType::DateTime;
    // The rows begun beside the commit, when they are this page's.
    auto* temprana = dynamic_cast<PaginaTemprana*>(uso.get());
    std::unique_ptr<Pagina> empezada =
        temprana && temprana->sirve(ruta, cabeza, d.titulo, forma) ? temprana->tomar() : nullptr;
    // One of another page stops now, not beside this one.
    if (!empezada)
        uso.reset();
    // Each cell goes to the totals once the page has read it; the columns
    // the rows do not show (the id, the hidden ones) after the row.
    std::optional<TotalesDeLectura> recogidas;
    // The kept copy's totals are worked out from its own cells, on threads
    // of their own while the page is written (or was, begun with it).
    std::unique_ptr<TotalesEnMemoria> deCopia;
    std::vector<int> noMostradas;
    if (totales && copia) {
        if (empezada)
            deCopia = temprana->totales();
        if (!deCopia)
            deCopia = totalesDeCopia(st, *copia);
    } else if (totales) {
        recogidas.emplace(st, filasPrevistas(c));
        for (int i = 0; i < st.columnCount(); ++i)
            if (std::find(visibles.begin(), visibles.end(), i) == visibles.end())
                noMostradas.push_back(i);
    }

    cabezaPendiente.reset();
    if (empezada) {
        p = std::move(empezada);
    } else {
        p->texto(cabeza);
        p->linea(d.titulo);
        if (copia)
            filasDeCopia(*p, forma, *copia);
    }
    for (size_t k = 0; hay && !copia; ++k) {
        forma.antesDeFila(*p, k);
        fase = FaseListado::AperturaFila;
        const bool texto = d.formaFila == DescriptorListado::FormaFila::Id && forma.idComoTexto &&
                           st.cellType(0) == db::CellType::Text;
        const QByteArrayView id = texto ? st.utf8(0) : QByteArrayView();
        forma.abrirFila(*p, k, texto ? &id : nullptr, [&] { return st.value(0).toString(); });
        fase = FaseListado::Celda;
        for (int i : visibles) {
            // The cell read in one look-up, not one for its type and
            // another for its text: a page has millions.
            if (const db::CellView valor = comoTexto[size_t(i)] ? st.view(i) : db::CellView{};
                valor.type == db::CellType::Text) {
                const QByteArrayView t(valor.bytes, valor.size);
                // A leading byte-order mark, which the text drops, may
                // hide a "0": such a cell goes the long way.
                if (!d.puntoNuloOCero || !t.startsWith("\xEF\xBB\xBF")) {
                    if (!d.puntoNuloOCero)
                        p->celdaUtf8(t, forma.sufijo);
                    else
                        p->celdaUtf8(t == "0" ? QByteArrayView(".") : t, {});
                    if (recogidas)
                        recogidas->texto(i, t);
                    continue;
                }
            }
            std::optional<QString> propia;
            const QVariant v = st.value(i);
            if (d.celdaPropia)
                propia = d.celdaPropia(forma.nombres.at(i - 1), v);
            if (propia)
                p->linea(*propia);
            else if (d.puntoNuloOCero)
                celdaPuntoNuloOCero(*p, v);
            else if (v.isNull())
                p->linea(d.celdaNula);
            else
                p->celda(v.toString(), d.sufijoCelda);
            if (recogidas)
                recogidas->leer(st, i);
        }
        if (recogidas)
            for (int i : noMostradas)
                recogidas->leer(st, i);
        fase = FaseListado::FinFila;
        p->bytes(forma.finFila);
        fase = FaseListado::Bucle;
        hay = st.next();
    }
    fase = FaseListado::FinUltima;
    for (const QString& t : d.finUltimaTabla)
        p->linea(t);
    fase = FaseListado::FilasTotales;
    // A fill that fails has told the handler; the page goes on with the
    // totals saved so far.
    if (recogidas) {
        st.reset();
        recogidas->llenar(c.shared_from_this());
    }
    if (deCopia)
        deCopia->llenar(c.shared_from_this());
    if (!d.totales)
        return;
    fase = FaseListado::CabezasTotales;
    cabezasTotales(*p, d, forma.nombres);
    fase = FaseListado::FilasTotales;
    p->texto(ArmarTotales(c, d.columnasOcultas));
    fase = FaseListado::Etiquetas;
    for (const QString& t : d.cierre)
        p->linea(t);
}

// The title the run's page is written with (EscribirListado).
QString tituloDeLaCorrida()
{
    const EstadoListado& e = estadoListado();
    return e.bVerFiltro ? e.sTituloListado : QString();
}

// With `totales`, the run left the totals to the page (bTotalesEnPagina).
// With no farm (`c` null) the page is opened and its head's read fails.
bool escribirListado(db::Connection* c, const DescriptorListado& d, const QString& ruta, const QString& titulo,
                     bool totales, bool* dejada)
{
    if (dejada)
        *dejada = false;
    // A page that reads otherwise leaves them to their own read, first.
    const bool enLectura = totales && leeTablaEntera(d);
    if (totales && !enLectura && c)
        LlenarTotales(c->shared_from_this());  // its failure told, as above
    // The phase is kept as the page goes; only a failure turns it into the
    // listing's step, which the handler reads after `antes`.
    FaseListado fase = FaseListado::Apertura;
    Trampa trampa;
    trampa.antes = [&](const db::Error&) { trampa.paso = d.pasos[size_t(fase)]; };
    // The page as far as it got, kept for a run the farmer leaves; none once
    // the file itself has failed.
    std::unique_ptr<Pagina> p;
    std::optional<QString> cabezaPendiente;
    const ResultadoPaso r = AtraparErrores(
        d.procedimiento, u"basListados"_s,
        [&] {
            // The file that cannot be opened or completed is the handler's
            // too, under the step of its phase.
            fase = FaseListado::Apertura;
            p = std::make_unique<Pagina>(ruta);
            if (!p->abrir()) {
                const QString error = p->error();
                p.reset();
                throw db::Error(ControlErrores::Err::ErrorAccesoRuta, u"No se pudo escribir el listado en %1: %2"_s.arg(ruta, error));
            }
            if (!c) {
                fase = FaseListado::Cabeza;
                basFunciones::ExigirFinca(nullptr);
            }
            escribir(*c, d, p, ruta, titulo, enLectura, fase, cabezaPendiente);
            fase = fase == FaseListado::SinDatos ? FaseListado::CierreSinDatos : FaseListado::CierreTrasTotales;
            if (!p->cerrar()) {
                const QString error = p->error();
                p.reset();
                throw db::Error(ControlErrores::Err::ErrorAccesoRuta, u"No se pudo escribir el listado en %1: %2"_s.arg(ruta, error));
            }
        },
        trampa);
    if (r.fin == FinPaso::Hecho || !p)
        return bool(r);
    if (dejada)
        *dejada = r.fin == FinPaso::Salida;
    if (cabezaPendiente)
        p->texto(*cabezaPendiente);
    // Left at the handler or gone on past, the page stops at the failed
    // statement and is shown as it stands; a file that cannot take it is
    // the handler's too.
    trampa.paso = d.pasos[size_t(fase == FaseListado::SinDatos ? FaseListado::CierreSinDatos : FaseListado::CierreTrasTotales)];
    trampa.antes = nullptr;
    return AtraparErrores(
        d.procedimiento, u"basListados"_s,
        [&] {
            if (!p || !p->cerrar()) {
                const QString error = p ? p->error() : QString();
                p.reset();
                throw db::Error(ControlErrores::Err::ErrorAccesoRuta, u"No se pudo escribir el listado en %1: %2"_s.arg(ruta, error));
            }
            p.reset();
        },
        trampa);
}

}  // namespace

int LongitudPagina(const std::optional<QString>& valor, ReglaLongitud regla)
{
    if (!valor)
        return 54;
    const double v = std::nearbyint(numeroInicial(*valor));  // the default rounding: half to even
    if (regla == ReglaLongitud::Entero16) {
        if (v < -32768 || v > 32767)
            throw db::Error(ControlErrores::Err::Desbordamiento, u"Desbordamiento"_s);
        return int(v);
    }
    return v >= 1 && v <= 32767 ? int(v) : 54;
}

int LongitudPagina(db::Connection& c, ReglaLongitud regla)
{
    // The stored text as it stands: "40 filas" is 40, not a value to drop.
    const ajustes::Ajuste& filas = ajustes::finca::FilasPorListado;
    return LongitudPagina(CParametrosVarios::Existe(c, filas) ? std::optional(CParametrosVarios::Texto(c, filas))
                                                               : std::nullopt,
                          regla);
}

QString IdFila(const QString& prefijo, const QString& valor, bool doceCifras)
{
    if (doceCifras) {
        bool ok = false;
        const qlonglong n = valor.trimmed().toLongLong(&ok);
        if (ok && n >= 0)
            return prefijo + u"%1"_s.arg(n, 12, 10, QLatin1Char('0'));
    }
    return prefijo + EscaparHtml(valor);
}

QString CabezaDatos(const ColumnaListado& col, int posicion, bool dosFilas, const QString& antesOnclick)
{
    QString r = u"<TH  width='"_s + QString::number(col.ancho) + u"%'"_s + col.atributo;
    if (col.orden.isEmpty())
        return r + (dosFilas ? u" rowspan='2'"_s : QString()) + u">"_s + col.cabeza + u"</TH>"_s;
    r += dosFilas ? u" rowspan='2' "_s : antesOnclick;
    return r + u"onclick='sortReport("_s + QString::number(posicion) + u", \""_s + col.orden + u"\");'>"_s +
           col.cabeza + u"</TH>"_s;
}

QString CabezaTotal(const ColumnaListado& col, int posicion, bool dosFilas, const QString& antesId)
{
    if (!col.totalPlano.isEmpty())
        return col.totalPlano;
    if (col.tipoTotal.isEmpty())
        return {};
    return u"<TH  width='"_s + QString::number(anchoTotal(col)) + u"%'"_s + col.atributo +
           (dosFilas ? u" rowspan='2'"_s : QString()) + antesId + u"id='totalColumna"_s + QString::number(posicion) +
           u"' tipoDato='"_s + col.tipoTotal + u"' "_s + AtributosFilaListado() + u">"_s + textoTotal(col) +
           u"</TH>"_s;
}

QDate FechaActualizacion(db::Connection& c, const QString& tabla)
{
    // SQLite keeps no change date of a table; the data layer's catalogue does.
    if (!c.hasTable(QLatin1String(db::kObjectsTable)))
        return {};
    db::Statement st = c.prepare(u"SELECT Modificado FROM VeskObjetos WHERE Nombre = ?"_s);
    st.bindAll({tabla});
    return st.next() ? st.value(0).toDateTime().date() : QDate();
}

bool EscribirListado(db::Connection& c, const DescriptorListado& d, const QString& ruta, const QString& titulo,
                     bool* dejada)
{
    return escribirListado(&c, d, ruta, titulo, false, dejada);
}

bool EscribirListado(db::Connection& c, const DescriptorListado& d)
{
    EstadoListado& e = estadoListado();
    const bool totales = std::exchange(e.bTotalesEnPagina, false);
    return escribirListado(&c, d, RutaInforme(), tituloDeLaCorrida(), totales, nullptr);
}

bool EscribirListadoDeLaFinca(const DescriptorListado& d)
{
    const auto c = FarmHandles::farmConnection();
    EstadoListado& e = estadoListado();
    const bool totales = std::exchange(e.bTotalesEnPagina, false);
    return escribirListado(c.get(), d, RutaInforme(), tituloDeLaCorrida(), totales && c, nullptr);
}

std::unique_ptr<UsoDeCopia> EmpezarListado(db::Connection& c, const DescriptorListado& d, const CopiaEnMemoria& copia)
{
    // Only a time saving: when anything fails here the page is made as ever.
    try {
        const QString ruta = RutaInforme();
        db::Statement st = c.prepare(d.consulta);
        if (!copiaServible(d, st, copia))
            return nullptr;
        auto p = std::make_unique<Pagina>(ruta);
        if (!p->abrir())
            return nullptr;
        FormaFilas forma(d, st, LongitudPagina(c), *p);
        auto temprana = std::make_unique<PaginaTemprana>(ruta, cabezaDe(c, d, tituloDeLaCorrida()), d.titulo,
                                                         std::move(forma), std::move(p), totalesDeCopia(st, copia));
        if (!temprana->empezar(copia))
            return nullptr;
        return temprana;
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace basListados::paginas
