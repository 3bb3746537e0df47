/*
 * Builds two Excel workbooks with libxlsxwriter: the registration request form and the inventory
 * table. The form's look and labels are first worked out in memory by `Pagina`, then written cell
 * by cell for each page together with the animals' values, while `Formatos` turns each look into a
 * shared workbook format. Both exports go through `grabar`, which asks about an existing file,
 * lets a callback fill a temporary one and renames it. Form rows and columns count from 1, the
 * library's from 0. Failures are raised as `db::Error` inside `AtraparErrores`, whose outcome
 * decides whether the export goes on.
 */
#include "registry/LibrosIlvo.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "core/db/FileMode.h"
#include "core/db/Statement.h"
#include "records/CAnimal.h"
#include "registry/ArchivosIlvo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace LibrosIlvo {

namespace {

// ---- The request page as it ends up ------------------------------------------
// One page is rows 1..70 over columns 1..8 (A..H). A line is kept once, shared
// by the two cells it separates; the page's steps set lines in order and the
// later setting wins, as the form is drawn.

enum Linea : quint8 { kSin = 0, kFina = 1, kMedia = 2 };

// A block of cells from (f1, c1) to (f2, c2), both corners included and counted from 1. The loops
// over it expect f1 <= f2 and c1 <= c2.
struct Rango {
    int f1, c1, f2, c2;
};
Rango R(int f1, int c1, int f2, int c2) { return {f1, c1, f2, c2}; }
Rango R(int f, int c) { return {f, c, f, c}; }

// How one cell looks and the label it carries. Its borders are not here because neighbouring cells
// share them.
struct EstiloCelda {
    int relleno = 0;  // 0, 15 (192,192,192) or 48 (150,150,150)
    bool negrita = false;
    bool centrado = false;
    QString texto;
};

// The look and fixed texts of one page, producer included, without any animal. It is built once in
// the constructor and afterwards only read, so one object serves all pages of the workbook.
// Indexes start at 1, slot 0 of the arrays stays unused, and nothing checks the range.
class Pagina {
public:
    static constexpr int kFilas = 70, kColumnas = 8;

    Pagina(const ProductorIlvo& p) { construir(p); }

    const EstiloCelda& celda(int f, int c) const { return m_celdas[size_t(f)][size_t(c)]; }
    // Top, bottom, left, right; row 60 carries none.
    std::array<quint8, 4> bordes(int f, int c) const
    {
        if (f == 60)
            return {kSin, kSin, kSin, kSin};
        // The lower border of row f is the line above row f + 1, and the right one is the line
        // left of column c + 1. That is why `m_h` goes up to 71 and `m_v` up to 9.
        return {m_h[size_t(f)][size_t(c)], m_h[size_t(f + 1)][size_t(c)], m_v[size_t(f)][size_t(c)],
                m_v[size_t(f)][size_t(c + 1)]};
    }
    static const std::vector<Rango>& Combinadas()
    {
        // The top left cell of each range holds its label. The ranges must not overlap, since
        // Excel does not accept overlapping merges.
        static const std::vector<Rango> r{R(7, 1, 7, 8), R(43, 1, 43, 8), R(29, 5, 29, 7), R(33, 1, 33, 3),
                                          R(34, 5, 34, 7)};
        return r;
    }

    // The blocks a further page takes whole from the first once its
    // pictures are placed: the producer block twice, the signatures, the
    // two headings and the labels of column A.
    static bool Copiada(int f, int c)
    {
        // Rows 38..41 are the producer block of rows 2..5 moved down by 36. The animals' values,
        // in columns 2..8 of rows 8..24 and 44..68, lie outside these blocks, so dropping the
        // copies removes no animal.
        static const Rango bloques[] = {R(2, 1, 5, 2), R(38, 1, 41, 2), R(28, 1, 34, 7), R(7, 1, 7, 8),
                                        R(43, 1, 43, 8), R(8, 1, 24, 1), R(44, 1, 68, 1)};
        for (const Rango& r : bloques)
            if (f >= r.f1 && f <= r.f2 && c >= r.c1 && c <= r.c2)
                return true;
        return false;
    }

private:
    // Lays the page out in an order that matters: the upper block, its copy 36 rows lower,
    // corrections to that copy, the genealogy block, then most of the texts. A look changed in
    // rows 2..24 before the copy also appears in rows 38..60; changed after it, it stays in the
    // upper block only.
    void construir(const ProductorIlvo& p)
    {
        for (int f = 1; f <= kFilas; ++f)
            m_celdas[size_t(f)][1].negrita = true;  // column A is bold

        cuadricula(R(7, 1, 7, 8), kMedia);
        estilo(R(7, 1, 7, 8), [](EstiloCelda& e) { e.relleno = 15, e.centrado = true; });
        estilo(R(14, 1), [](EstiloCelda& e) { e.relleno = 15; });
        estilo(R(8, 1, 8, 8), [](EstiloCelda& e) { e.relleno = 48, e.centrado = true; });
        cuadricula(R(8, 1, 24, 8), kFina);
        marcoConFilas(R(8, 1, 24, 1));
        for (int c = 2; c <= 8; ++c)
            marcoConFilas(R(9, c, 24, c));
        marco(R(2, 1, 5, 1), kMedia);
        horizontalesInternas(R(2, 1, 5, 1), kMedia);
        for (int f = 2; f <= 5; ++f) {
            marco(R(f, 2, f, 5), kMedia);
            // With the inner verticals gone, columns 2..5 read as one field although they are not
            // merged.
            sinVerticalesInternas(R(f, 2, f, 5));
        }
        for (const Rango& r : {R(29, 5, 29, 7), R(33, 1, 33, 3), R(34, 5, 34, 7), R(31, 5)})
            estilo(r, [](EstiloCelda& e) { e.negrita = true, e.centrado = true; });
        // Only the upper line is set: it is the line to sign on, with the caption below it.
        for (const Rango& r : {R(29, 5, 29, 7), R(33, 1, 33, 3), R(34, 5, 34, 7)})
            for (int c = r.c1; c <= r.c2; ++c)
                m_h[size_t(r.f1)][size_t(c)] = kMedia;
        texto(29, 5, u"NOMBRE ,FOLIO Y FIRMA DEL TÉCNICO"_s);
        texto(33, 1, u"SELLO,  FIRMA, FOLIO  DE LA ASOCIACIÓN"_s);
        texto(34, 5, u"NOMBRE Y FIRMA DEL PRODUCTOR"_s);
        texto(31, 5, u"FOLIO TÉCNICO"_s);
        cuadricula(R(31, 6), kMedia);

        // Rows 2..24 again at 38..60, then A50 without the sub-heading fill.
        for (int f = 2; f <= 24; ++f)
            for (int c = 1; c <= 8; ++c) {
                EstiloCelda e = m_celdas[size_t(f)][size_t(c)];
                // Fill, bold and centring go down with the copy, texts do not: the lower block
                // gets its own labels from `productiva`.
                e.texto.clear();
                m_celdas[size_t(f + 36)][size_t(c)] = e;
            }
        for (int f = 2; f <= 25; ++f)
            for (int c = 1; c <= 8; ++c)
                m_h[size_t(f + 36)][size_t(c)] = m_h[size_t(f)][size_t(c)];
        for (int f = 2; f <= 24; ++f)
            for (int c = 1; c <= 9; ++c)
                m_v[size_t(f + 36)][size_t(c)] = m_v[size_t(f)][size_t(c)];
        // 14 + 36 = 50: the fill of the TATUAJE row has landed on FECHA A 120 DÍAS, an ordinary
        // label.
        m_celdas[50][1].relleno = m_celdas[49][1].relleno;
        cuadricula(R(60, 1, 60, 8), kSin);
        for (int c = 1; c <= 8; ++c)
            m_h[60][size_t(c)] = kMedia;

        cuadricula(R(63, 1, 64, 8), kFina);
        cuadricula(R(67, 1, 68, 8), kFina);
        for (const Rango& r : {R(61, 1, 61, 6), R(62, 1), R(66, 1)})
            estilo(r, [](EstiloCelda& e) { e.relleno = 15; });
        marco(R(61, 1, 61, 6), kMedia);
        marco(R(62, 1), kMedia);
        marco(R(66, 1), kMedia);
        for (int c = 1; c <= 8; ++c) {
            marco(R(63, c, 64, c), kMedia);
            marco(R(67, c, 68, c), kMedia);
        }

        const QString productor[4][2] = {{u"NOMBRE DEL PRODUCTOR"_s, p.strProductor},
                                         {u"FOLIO"_s, p.strFolProd},
                                         {u"CENTRO DE PRODUCCION"_s, p.strCenProd},
                                         {u"FOLIO"_s, p.strFolCenProd}};
        // The producer stands at rows 2..5 and again at 38..41, because each half of the page is
        // numbered as a sheet of its own.
        for (int i = 0; i < 4; ++i)
            for (int mitad : {0, 36}) {
                texto(2 + i + mitad, 1, productor[i][0]);
                texto(2 + i + mitad, 2, productor[i][1]);
            }
        const QStringList basica{u"INFORMACIÓN BÁSICA"_s, u"NÚMERO DE ANIMAL"_s, u"NO CHIP"_s, u"PREFIJO"_s,
                                 u"AÑO NACIMIENTO"_s, u"LETRA AÑO NACIMIENTO"_s, u"IDENTIFICACION"_s, u"TATUAJE"_s,
                                 u"OREJA DERECHA"_s, u"OREJA IZQUIERDA"_s, u"COLA"_s, u"NOMBRE ANIMAL"_s, u"SEXO"_s,
                                 u"RAZA"_s, u"% PUREZA"_s, u"COLOR"_s, u"TIPO PARTO"_s, u"TIPO CONCEPCIÓN"_s};
        // Labels and values meet only by row number: entry i lands on row 7 + i, and `mapa` has to
        // use the same row. COLA, entry 10, is row 17 and takes column 8 of the check-list. An
        // entry inserted here would move the later labels away from their values.
        for (int i = 0; i < basica.size(); ++i)
            texto(7 + i, 1, basica[i]);
        const QStringList productiva{u"INFORMACIÓN PRODUCTIVA"_s, u"NÚMERO ANIMAL"_s, u"IDENTIFICACION"_s,
                                     u"FECHA DE NACIMIENTO"_s, u"PESO NACIMIENTO"_s, u"CIRC. ESCROTAL"_s,
                                     u"PESO 120 DÍAS"_s, u"FECHA A 120 DÍAS"_s, u"PESO A 150 DÍAS"_s,
                                     u"FECHA A 150 DÍAS"_s, u"PESO 210 DÍAS (HEMBRAS)"_s, u"FECHA A 210 DÍAS"_s,
                                     u"FECHA DE EVALUACIÓN"_s, u"PESO DE EVALUACIÓN"_s, u"FECHA DE DESTETE"_s,
                                     u"PESO DESTETE"_s, u"TIPO DESTETE"_s};
        for (int i = 0; i < productiva.size(); ++i)
            texto(43 + i, 1, productiva[i]);
        // The empty entry keeps row 65 blank between the father's block and the mother's.
        const QStringList genealogica{u"INFORMACIÓN GENEALÓGICA"_s, u"PADRE"_s, u"AMCO FOLIO"_s,
                                      u"IDENTIFICACIÓN COMPLETA"_s, QString(), u"MADRE"_s, u"AMCO FOLIO"_s,
                                      u"IDENTIFICACIÓN COMPLETA"_s};
        for (int i = 0; i < genealogica.size(); ++i)
            texto(61 + i, 1, genealogica[i]);
    }

    void texto(int f, int c, const QString& t) { m_celdas[size_t(f)][size_t(c)].texto = t; }
    void estilo(const Rango& r, const std::function<void(EstiloCelda&)>& cambio)
    {
        for (int f = r.f1; f <= r.f2; ++f)
            for (int c = r.c1; c <= r.c2; ++c)
                cambio(m_celdas[size_t(f)][size_t(c)]);
    }
    // Sets the lines inside and around the range. Lines r.f2 + 1 and r.c2 + 1 are its lower and
    // right edges, so the borders of the neighbouring cells change too.
    void cuadricula(const Rango& r, quint8 l)
    {
        for (int f = r.f1; f <= r.f2 + 1; ++f)
            for (int c = r.c1; c <= r.c2; ++c)
                m_h[size_t(f)][size_t(c)] = l;
        for (int f = r.f1; f <= r.f2; ++f)
            for (int c = r.c1; c <= r.c2 + 1; ++c)
                m_v[size_t(f)][size_t(c)] = l;
    }
    // Sets the four outer edges and leaves the inner lines as earlier steps set them, which lets a
    // medium box go over a thin grid.
    void marco(const Rango& r, quint8 l)
    {
        for (int c = r.c1; c <= r.c2; ++c)
            m_h[size_t(r.f1)][size_t(c)] = m_h[size_t(r.f2 + 1)][size_t(c)] = l;
        for (int f = r.f1; f <= r.f2; ++f)
            m_v[size_t(f)][size_t(r.c1)] = m_v[size_t(f)][size_t(r.c2 + 1)] = l;
    }
    void horizontalesInternas(const Rango& r, quint8 l)
    {
        for (int f = r.f1 + 1; f <= r.f2; ++f)
            for (int c = r.c1; c <= r.c2; ++c)
                m_h[size_t(f)][size_t(c)] = l;
    }
    void sinVerticalesInternas(const Rango& r)
    {
        for (int f = r.f1; f <= r.f2; ++f)
            for (int c = r.c1 + 1; c <= r.c2; ++c)
                m_v[size_t(f)][size_t(c)] = kSin;
    }
    // A medium box with thin lines between the rows.
    void marcoConFilas(const Rango& r)
    {
        marco(r, kMedia);
        horizontalesInternas(r, kFina);
    }

    std::array<std::array<EstiloCelda, kColumnas + 1>, kFilas + 1> m_celdas{};
    std::array<std::array<quint8, kColumnas + 1>, kFilas + 2> m_h{};  // above row f
    std::array<std::array<quint8, kColumnas + 2>, kFilas + 1> m_v{};  // left of column c
};

// ---- Writing -------------------------------------------------------------------

// The formats of one workbook, made once per distinct look.
class Formatos {
public:
    explicit Formatos(lxw_workbook* libro) : m_libro(libro) {}

    struct Aspecto {
        int relleno = 0;
        bool negrita = false, centrado = false, texto = false, fecha = false;
        std::array<quint8, 4> bordes{};
        bool arial = true;
        auto clave() const
        {
            // Every field has to be listed here: two looks that differ only in a missing one would
            // compare equal and share a format.
            return std::tuple(relleno, negrita, centrado, texto, fecha, bordes, arial);
        }
        bool operator<(const Aspecto& o) const { return clave() < o.clave(); }
    };

    // Returns the format for a look, making it on first use. The workbook owns the formats and
    // frees them on closing, so the map holds plain pointers that are good only until
    // `workbook_close`.
    lxw_format* de(const Aspecto& a)
    {
        auto it = m_hechos.find(a);
        if (it != m_hechos.end())
            return it->second;
        lxw_format* f = workbook_add_format(m_libro);
        // Without `arial` the font stays the library's default, as the inventory has it.
        if (a.arial) {
            format_set_font_name(f, "Arial");
            format_set_font_size(f, 9);
        }
        if (a.negrita)
            format_set_bold(f);
        if (a.centrado)
            format_set_align(f, LXW_ALIGN_CENTER);
        if (a.relleno) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            // 15 gives the lighter grey; any other fill except 0 comes out as the darker one.
            format_set_bg_color(f, a.relleno == 15 ? 0xC0C0C0 : 0x969696);
        }
        if (a.texto)
            format_set_num_format_index(f, 49);  // "@"
        if (a.fecha)
            format_set_num_format(f, "dd/mm/yyyy");
        const auto linea = [](quint8 l) -> uint8_t { return l == kMedia ? LXW_BORDER_MEDIUM : l == kFina ? LXW_BORDER_THIN : LXW_BORDER_NONE; };
        // The order is that of `Pagina::bordes`: top, bottom, left, right.
        format_set_top(f, linea(a.bordes[0]));
        format_set_bottom(f, linea(a.bordes[1]));
        format_set_left(f, linea(a.bordes[2]));
        format_set_right(f, linea(a.bordes[3]));
        m_hechos.emplace(a, f);
        return f;
    }

private:
    lxw_workbook* m_libro;
    std::map<Aspecto, lxw_format*> m_hechos;
};

// Asks before replacing and tells "El archivo no fue grabado" when the user
// declines; writes through `escribir` into a private temporary file renamed
// over `ruta`, a failed step going to the central handler under the
// writer's procedure and module.
bool grabar(const QString& ruta, const std::function<lxw_error(const QByteArray&)>& escribir,
            const QString& procedimiento, const QString& modulo)
{
    // The question comes before anything is written, so declining leaves the existing file as it
    // was.
    if (QFile::exists(ruta) && Dialogos::MsgBox(QString::fromUtf8(kReemplazar), Dialogos::vbYesNo) != Dialogos::vbYes) {
        Dialogos::MsgBox(QString::fromUtf8(kNoGrabado), Dialogos::vbOKOnly);
        return false;
    }
    return AtraparErrores(procedimiento, modulo, [&] {
        const QString temporal = ruta + u".tmp~"_s;
        // Clears what an earlier attempt may have left under this name.
        QFile::remove(temporal);
        if (!db::createPrivateFile(temporal))
            throw db::Error(db::err::kEngine, u"No se pudo crear el archivo %1."_s.arg(QDir::toNativeSeparators(ruta)));
        // The rename is tried only after `escribir` returned without error, so `ruta` keeps its
        // old contents until a complete file is ready. The message names the final path, not the
        // temporary one.
        if (escribir(QFile::encodeName(temporal)) != LXW_NO_ERROR || !db::renameDurably(temporal, ruta)) {
            QFile::remove(temporal);
            throw db::Error(db::err::kEngine, u"No se pudo escribir el archivo %1."_s.arg(QDir::toNativeSeparators(ruta)));
        }
    });
}

// Takes rows and columns counted from 1 and gives the library those counted from 0. An empty text
// still writes a blank cell, because fill and borders belong to the cell and would be missing
// without it.
void escribirTexto(lxw_worksheet* h, int fila, int col, const QString& t, lxw_format* f)
{
    if (t.isEmpty())
        worksheet_write_blank(h, lxw_row_t(fila - 1), lxw_col_t(col - 1), f);
    else
        worksheet_write_string(h, lxw_row_t(fila - 1), lxw_col_t(col - 1), t.toUtf8().constData(), f);
}

// An animal's value on the page: a number, a text, or a date as dd/MM/yyyy text.
struct Valor {
    enum Tipo { Numero, Texto, Fecha } tipo = Texto;
    QVariant v;
};

QString comoTexto(const Valor& x)
{
    if (x.tipo == Valor::Fecha) {
        if (x.v.isNull() || x.v.toString().isEmpty())
            return {};
        // A date held as text is read from its first ten characters, so 2021-03-07 12:00:00 gives
        // 07/03/2021. A text that is no ISO date goes out unchanged.
        const QDate d = x.v.typeId() == QMetaType::QString ? QDate::fromString(x.v.toString().left(10), Qt::ISODate)
                                                            : x.v.toDate();
        return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : x.v.toString();
    }
    return ArchivosIlvo::TextoPlano(x.v);
}

// The cell map: row of the page -> value of the row `f` of the check-list.
std::map<int, Valor> mapa(const CSeleccionIlvo::Fila& f, int n)
{
    // Reads by column number up to 33 without checking, so `valores` needs at least 34 entries.
    const auto col = [&](int i) { return f.valores[size_t(i)]; };
    const auto T = [&](int i) { return Valor{Valor::Texto, col(i)}; };
    const auto D = [&](int i) { return Valor{Valor::Fecha, col(i)}; };
    // The running number stands in both the basic and the productive block. Row 9 is the chip
    // number with its spaces removed, and row 18, labelled NOMBRE ANIMAL, gets a null value of
    // text kind.
    std::map<int, Valor> m{{8, {Valor::Numero, n}}, {44, {Valor::Numero, n}},
                           {9, {Valor::Texto, ArchivosIlvo::TextoPlano(col(1)).remove(u' ')}},
                           {18, {Valor::Texto, QVariant()}}, {45, T(5)}, {46, D(16)}};
    for (int i = 2; i <= 5; ++i)
        m[8 + i] = T(i);
    // Row 14 is the TATUAJE sub-heading and takes no value, hence the offset grows from 8 to 9:
    // columns 6..8 go to rows 15..17.
    for (int i = 6; i <= 8; ++i)
        m[9 + i] = T(i);
    // Columns 10..15 go to rows 19..24; column 9 is not used on this page.
    for (int i = 10; i <= 15; ++i)
        m[9 + i] = T(i);
    // Pairs of page row and check-list column. The last four are the parents' folios and
    // identifications. The dates have a list of their own because they go through `D`, which has
    // them turned into dd/MM/yyyy.
    const std::pair<int, int> productiva[] = {{47, 17}, {48, 18}, {49, 19}, {51, 21}, {53, 23}, {56, 26},
                                              {58, 28}, {59, 29}, {63, 30}, {64, 31}, {67, 32}, {68, 33}};
    for (const auto& [fila, i] : productiva)
        m[fila] = T(i);
    const std::pair<int, int> fechas[] = {{50, 20}, {52, 22}, {54, 24}, {55, 25}, {57, 27}};
    for (const auto& [fila, i] : fechas)
        m[fila] = D(i);
    return m;
}

const QString kModulo = u"frmIlvoEnviaDatos"_s;
// What a picture's scale and move steps meet when no picture was placed.
constexpr long kSinImagen = 438;

EstiloCelda sinTexto(EstiloCelda e)
{
    // `e` is a copy, so the page shared by all sheets keeps its label.
    e.texto.clear();
    return e;
}

// A failure of the request's own steps, for the error handler.
[[noreturn]] void fallar(long numero, const QString& texto) { throw db::Error(numero, texto); }

// Without its picture file each step that scales or moves a picture fails
// and is reported under the procedure laying out the page: four scales and
// two moves for each of the page's two pictures. False when the handler
// said to leave that procedure.
bool reportarImagen(const QString& procedimiento, const QString& imagen)
{
    // Up to twelve reports for one page, each with its own answer; the first answer other than
    // going on ends them.
    for (int copia = 0; copia < 2; ++copia)
        for (int paso = 0; paso < 6; ++paso) {
            const ResultadoPaso r = AtraparErrores(procedimiento, kModulo, [&] {
                fallar(kSinImagen, u"No se encontró la imagen "_s + QDir::toNativeSeparators(imagen));
            });
            if (!r.siguio())
                return false;
        }
    return true;
}

lxw_error escribirSolicitud(const QByteArray& archivo, const ProductorIlvo& p,
                            const std::vector<CSeleccionIlvo::Fila>& filas)
{
    // Holds pointers into `filas`, which must stay unchanged until the pages are written.
    std::vector<const CSeleccionIlvo::Fila*> marcadas;
    for (const auto& f : filas)
        if (f.seleccionada())
            marcadas.push_back(&f);
    // Rounds up: 7 ticked animals give (7 + 6) / 7 = 1 page, 8 give 2 and 15 give 3. With none
    // ticked, one page is still written as an empty form.
    const int paginas = marcadas.empty() ? 1 : int((marcadas.size() + 6) / 7);
    const Pagina pagina(p);

    lxw_workbook* libro = workbook_new(archivo.constData());
    if (!libro)
        return LXW_ERROR_CREATING_XLSX_FILE;
    lxw_worksheet* h = workbook_add_worksheet(libro, "Hoja1");
    Formatos formatos(libro);
    worksheet_set_zoom(h, 60);
    Formatos::Aspecto a;
    // A column format shows only in cells that are never written, and the rows get no format of
    // their own. Bold in A and plain in B..H are therefore the defaults that the cell loop below
    // compares with.
    worksheet_set_column(h, 0, 0, 28.57, formatos.de([&] { auto x = a; x.negrita = true; return x; }()));
    worksheet_set_column(h, 1, 7, 17.57, formatos.de(a));
    // Every cell of the sheet is Arial 9, also beyond the page.
    worksheet_set_column(h, 8, LXW_COL_MAX - 1, LXW_DEF_COL_WIDTH, formatos.de(a));

    // The rows of an animal's slot that hold text: a further page takes the
    // first page's formats, so its empty slots are text cells too.
    std::set<int> filasDeTexto;
    {
        // An empty row is run through `mapa` just to learn the kind of each page row; 35 entries
        // cover the indexes it reads.
        CSeleccionIlvo::Fila vacia;
        vacia.valores.resize(35);
        for (const auto& [fila, v] : mapa(vacia, 0))
            if (v.tipo != Valor::Numero)
                filasDeTexto.insert(fila);
    }

    const QString imagen = Imagen();
    const bool hayImagen = QFileInfo::exists(imagen);
    const QByteArray rutaImagen = QFile::encodeName(imagen);

    for (int pg = 0; pg < paginas; ++pg) {
        // Page row f is sheet row base + f: row 8 of the second page is sheet row 78.
        const int base = 70 * pg;
        worksheet_set_row(h, lxw_row_t(base), 39.75, nullptr);
        for (int f = 2; f <= 70; ++f)
            worksheet_set_row(h, lxw_row_t(base + f - 1), 15, nullptr);

        // The first page's pictures come with its layout, before any animal.
        if (pg == 0 && !hayImagen)
            reportarImagen(u"FormatearPaginaExcel"_s, imagen);
        // A further page's layout left at its pictures keeps no copied block
        // (producer, signatures, headings, labels).
        bool copias = true;

        // The animals of this page, by row of the page and column; a chip
        // number told missing before the run leaves its cell empty.
        std::map<std::pair<int, int>, Valor> valores;
        for (int c = 2; c <= 8; ++c) {
            // Seven slots, B to H, to a page: column 2 of the second page gives 7 * 1 + 2 - 2 = 7,
            // the eighth ticked animal, which is shown with number 8.
            const size_t i = size_t(7 * pg + c - 2);
            if (i >= marcadas.size())
                break;
            for (auto& [fila, v] : mapa(*marcadas[i], int(i) + 1))
                valores[{fila, c}] = v;
            // The page count guarantees an animal in column 2 of each further page, so the picture
            // reports come once per page, after that animal's values are read.
            if (c == 2 && pg > 0 && !hayImagen)
                copias = reportarImagen(u"PegarFormatos"_s, imagen);
        }

        const auto aspecto = [&](int f, int c, bool texto) {
            // The look comes from the page even where `copias` drops a label, so fills and borders
            // stay.
            const EstiloCelda& e = pagina.celda(f, c);
            Formatos::Aspecto x;
            x.relleno = e.relleno;
            x.negrita = e.negrita;
            x.centrado = e.centrado;
            x.texto = texto;
            x.bordes = pagina.bordes(f, c);
            return x;
        };
        const auto combinada = [&](int f, int c) -> const Rango* {
            for (const Rango& r : Pagina::Combinadas())
                if (f >= r.f1 && f <= r.f2 && c >= r.c1 && c <= r.c2)
                    return &r;
            return nullptr;
        };
        // Merging gives the whole range the format of its first cell. It has to come before the
        // cell loop, which then gives the remaining cells their own borders; merging afterwards
        // would overwrite them.
        for (const Rango& r : Pagina::Combinadas()) {
            const QString t = copias || !Pagina::Copiada(r.f1, r.c1) ? pagina.celda(r.f1, r.c1).texto : QString();
            worksheet_merge_range(h, lxw_row_t(base + r.f1 - 1), lxw_col_t(r.c1 - 1), lxw_row_t(base + r.f2 - 1),
                                  lxw_col_t(r.c2 - 1), t.toUtf8().constData(), formatos.de(aspecto(r.f1, r.c1, false)));
        }
        for (int f = 1; f <= 70; ++f)
            for (int c = 1; c <= 8; ++c) {
                const Rango* m = combinada(f, c);
                if (m && f == m->f1 && c == m->c1)
                    continue;  // written with its merge
                const auto it = valores.find({f, c});
                const EstiloCelda& e = copias || !Pagina::Copiada(f, c) ? pagina.celda(f, c) : sinTexto(pagina.celda(f, c));
                const int fila = base + f;
                if (it != valores.end()) {
                    const Valor& v = it->second;
                    if (v.tipo == Valor::Numero)
                        worksheet_write_number(h, lxw_row_t(fila - 1), lxw_col_t(c - 1), v.v.toDouble(),
                                               formatos.de(aspecto(f, c, false)));
                    else
                        escribirTexto(h, fila, c, comoTexto(v), formatos.de(aspecto(f, c, true)));
                    continue;
                }
                // On the first page an empty slot falls through to the general case below and gets
                // no text format.
                if (pg > 0 && c >= 2 && filasDeTexto.count(f)) {
                    escribirTexto(h, fila, c, QString(), formatos.de(aspecto(f, c, true)));
                    continue;
                }
                const Formatos::Aspecto x = aspecto(f, c, false);
                // True when the look differs from the column's default. A cell such as A26, with
                // no text, fill or border, is not written and shows the column's format.
                const bool propio = x.relleno || x.centrado || x.negrita != (c == 1) || x.bordes != std::array<quint8, 4>{};
                if (!e.texto.isEmpty() || propio || m)
                    escribirTexto(h, fila, c, e.texto, formatos.de(x));
            }
        if (hayImagen) {
            lxw_image_options o{};
            o.x_offset = 12;  // 9 pt
            o.y_offset = 25;  // 18.75 pt
            // The two factors together leave 0.4845 of the picture's size.
            o.x_scale = 0.57 * 0.85;
            o.y_scale = 0.57 * 0.85;
            worksheet_insert_image_opt(h, lxw_row_t(base), 6, rutaImagen.constData(), &o);
            // Zero-based base + 34 is page row 35, just above the second half of the form.
            worksheet_insert_image_opt(h, lxw_row_t(base + 34), 6, rutaImagen.constData(), &o);
        }
    }

    if (!marcadas.empty()) {
        // Each page counts as two sheets, numbered at its rows 1 and 37. With two pages, i = 2
        // gives row 70 * 1 + 1 = 71 and the text HOJA 3 DE 4. An empty form gets neither numbers
        // nor a print area.
        const int m = 2 * paginas;
        Formatos::Aspecto numero;
        numero.negrita = numero.centrado = true;
        for (int i = 0; i < m; ++i) {
            const int fila = 70 * (i / 2) + (i % 2 == 0 ? 1 : 37);
            escribirTexto(h, fila, 8, u"HOJA %1 DE %2"_s.arg(i + 1).arg(m), formatos.de(numero));
        }
        worksheet_print_area(h, 0, 0, lxw_row_t(70 * paginas - 1), 7);
    }
    worksheet_set_landscape(h);
    worksheet_set_paper(h, 5);
    // Left, right, top and bottom in inches: 31, 6, 19 and 19 mm. The margin of header and footer
    // below is 8 mm.
    worksheet_set_margins(h, 1.22047244094488, 0.236220472440945, 0.748031496062992, 0.748031496062992);
    lxw_header_footer_options margen{};
    margen.margin = 0.31496062992126;
    // In Excel's header codes &C centres, &R aligns to the right and &P is the page number; the
    // line feed splits the header into two lines.
    worksheet_set_header_opt(h, "&C&\"Arial,Normal\"Tramvelos \nSOLICITUD DE REGISTRO DE PUREZA", &margen);
    worksheet_set_footer_opt(h, "&R&P", &margen);
    worksheet_set_print_scale(h, 93);
    // The file is put together only here, and closing also frees the sheet and the formats. The
    // error code goes back to `grabar`, which turns it into the reported failure.
    return workbook_close(libro);
}

lxw_error escribirInventario(const QByteArray& archivo, const ProductorIlvo& p, db::Connection& c)
{
    lxw_workbook* libro = workbook_new(archivo.constData());
    if (!libro)
        return LXW_ERROR_CREATING_XLSX_FILE;
    lxw_worksheet* h = workbook_add_worksheet(libro, "Hoja1");
    Formatos formatos(libro);
    Formatos::Aspecto texto, fecha;
    texto.arial = fecha.arial = false;
    texto.texto = true;
    fecha.fecha = true;
    lxw_format* fTexto = formatos.de(texto);
    lxw_format* fFecha = formatos.de(fecha);

    const QStringList titulos{u"NÚMERO CHIP"_s, u"NÚMERO REGISTRO"_s, u"IDENTIFICACIÓN"_s, u"SEXO"_s, u"RAZA"_s,
                              u"FOLIO PRODUCTOR"_s, u"PRODUCTOR"_s, u"FOLIO CENTRO PROD"_s, u"CENTRO PRODUCCIÓN"_s,
                              u"FOLIO TÉCNICO"_s, u"TÉCNICO"_s, u"FECHA CAPTURA"_s, u"ASOCIACIÓN"_s, u"ESTADO"_s,
                              u"NO CHIP MADRE"_s, u"REGISTRO MADRE"_s, u"ID MADRE"_s, u"NO CHIP PADRE"_s,
                              u"REGISTRO PADRE"_s, u"ID PADRE"_s};
    // Index 2 is sheet row 3. Headings and values are matched by position alone, so `titulos` and
    // `celdas` below must keep the same order and length.
    for (int i = 0; i < titulos.size(); ++i)
        worksheet_write_string(h, 2, lxw_col_t(i), titulos[i].toUtf8().constData(), nullptr);

    CAnimal animal(c);
    auto st = animal.AnimalesInventarioIlvo();
    lxw_row_t fila = 3;
    // Without a result set the workbook holds only its headings.
    while (st && st->next()) {
        // Positions are those of the query's columns. To follow the headings, the mother's
        // registration (15) goes before her identification (14), and the father's 18 before 17.
        const auto v = [&](int i) { return st->value(i); };
        // Column: value and whether it is a text cell.
        const std::pair<QVariant, bool> celdas[] = {
            {v(1), true},  {v(2), true},  {v(3), true},
            {v(4).toString() == u"Hembra"_s ? u"H"_s : u"M"_s, false},
            {v(21), false}, {p.strFolProd, true}, {p.strProductor, false}, {p.strFolCenProd, true},
            {p.strCenProd, true}, {p.strFolTecn, true}, {p.strTecnico, true}, {v(20), false},
            {p.strAsociac, false}, {p.strEstado, false}, {v(13), true}, {v(15), true}, {v(14), true},
            {v(16), true}, {v(18), true}, {v(17), true}};
        lxw_col_t col = 0;
        for (const auto& [valor, esTexto] : celdas) {
            // Written as text, an identifier stays as it reads: 00123 keeps its zeros and a long
            // number all its digits.
            if (esTexto) {
                const QString t = ArchivosIlvo::TextoPlano(valor);
                if (t.isEmpty())
                    worksheet_write_blank(h, fila, col, fTexto);
                else
                    worksheet_write_string(h, fila, col, t.toUtf8().constData(), fTexto);
            } else if (valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate) {
                // A plain date becomes midnight. The cell shows dd/mm/yyyy, while a time of day
                // remains in its value.
                const QDateTime d = valor.toDateTime();
                lxw_datetime x{d.date().year(), d.date().month(), d.date().day(), d.time().hour(), d.time().minute(),
                               double(d.time().second())};
                worksheet_write_datetime(h, fila, col, &x, fFecha);
            } else if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::LongLong ||
                       valor.typeId() == QMetaType::Int) {
                worksheet_write_number(h, fila, col, valor.toDouble(), nullptr);
            } else if (!valor.isNull() && !valor.toString().isEmpty()) {
                worksheet_write_string(h, fila, col, valor.toString().toUtf8().constData(), nullptr);
            }
            // Moves on even when nothing was written; otherwise the values after an empty one
            // would slip under the wrong heading.
            ++col;
        }
        ++fila;
    }
    return workbook_close(libro);
}

}  // namespace

QString Imagen() { return AppPaths::programFolder() + u"/imagenes/RegistroIlvoCompleto.JPG"_s; }

// The chip numbers are checked before the replace question, with one report for each ticked animal
// whose value is null. An empty text is not null and raises no report.
bool Solicitud(const QString& ruta, const ProductorIlvo& p, const std::vector<CSeleccionIlvo::Fila>& filas)
{
    // A ticked animal without chip number is told; going on leaves its chip
    // cell empty, leaving writes no request.
    for (const auto& f : filas)
        if (f.seleccionada() && f.valores[1].isNull()
            && !AtraparErrores(u"ExportarSolicitudRegistro"_s, kModulo, [] {
                    fallar(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s);
                }).siguio())
            return false;
    return grabar(ruta, [&](const QByteArray& archivo) { return escribirSolicitud(archivo, p, filas); },
                  u"ExportarSolicitudRegistro"_s, kModulo);
}

bool Solicitud(const QString& ruta, const ProductorIlvo& p,
               const std::function<std::vector<CSeleccionIlvo::Fila>()>& leer)
{
    std::vector<CSeleccionIlvo::Fila> filas;
    // Reading comes before the other overload's checks and its question about the file, so a
    // failed read leaves `ruta` untouched. `filas` is assigned only when `leer` returns.
    if (!AtraparErrores(u"ExportarSolicitudRegistro"_s, kModulo, [&] { filas = leer(); }))
        return false;
    return Solicitud(ruta, p, filas);
}

bool Inventario(const QString& ruta, const ProductorIlvo& p, db::Connection& c)
{
    // The query runs inside the callback, after the replace question. A failure while reading
    // therefore reaches the same trap, and the rename is not carried out.
    return grabar(ruta, [&](const QByteArray& archivo) { return escribirInventario(archivo, p, c); },
                  u"ExportarInformacionInventario"_s, u"frmIlvoImprimir"_s);
}

}  // namespace LibrosIlvo
