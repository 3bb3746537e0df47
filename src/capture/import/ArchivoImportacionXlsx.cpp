// The .xlsx reader: the workbook's zip parts, its shared texts and styles,
// and the first sheet's cells, by a plain reading of their XML where it can.

#include "capture/import/ArchivoImportacion.h"
#include "capture/import/ApoyoImportacion.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <zip.h>

#include <array>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace importacion {

namespace {

// ---- .xlsx ----------------------------------------------------------------

struct Zip {
    // The open archive, owned by this struct: the destructor discards it on every way out,
    // refusals included. Pass a Zip by reference, since a copy would discard the same handle
    // twice.
    zip_t* z = nullptr;
    // Bytes unpacked so far over all the parts read; leer holds this running sum, not each part
    // alone, against kMaxBytes.
    qint64 leidos = 0;
    QString ruta;
    ~Zip()
    {
        if (z)
            zip_discard(z);
    }

    bool tiene(const QString& nombre) const { return zip_name_locate(z, nombre.toUtf8().constData(), 0) >= 0; }

    // Unpacks one whole part into memory. It trusts the size in the directory only as far as the
    // data bears it out: fewer bytes or more than declared refuse the file. The lines after each
    // test count on fallar not coming back.
    QByteArray leer(const QString& nombre)
    {
        const QByteArray n = nombre.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(z, n.constData(), 0, &st) != 0)
            fallar(ruta, QStringLiteral("falta la parte %1").arg(nombre));
        // Tested before the buffer is reserved, so an oversized entry costs no memory. What is
        // left is kMaxBytes less the parts already read, so many middling parts are stopped just
        // like one huge part.
        if (!(st.valid & ZIP_STAT_SIZE) || qint64(st.size) > kMaxBytes - leidos)
            fallar(ruta, QStringLiteral("el contenido descomprimido pasa de 200 MB"));
        zip_file_t* f = zip_fopen(z, n.constData(), 0);
        if (!f)
            fallar(ruta, QStringLiteral("la parte %1 está dañada").arg(nombre));
        QByteArray datos;
        datos.resize(qsizetype(st.size));
        qint64 total = 0;
        // zip_fread may hand over less than was asked for, hence the loop. An error (negative) or
        // an early end (0) leaves total short, and the size check below turns that into a refusal.
        while (total < qint64(st.size)) {
            const zip_int64_t r = zip_fread(f, datos.data() + total, zip_uint64_t(st.size - total));
            if (r <= 0)
                break;
            total += r;
        }
        // One byte more would be a lie in the directory.
        char extra;
        const zip_int64_t mas = total == qint64(st.size) ? zip_fread(f, &extra, 1) : 0;
        const bool ok = total == qint64(st.size) && mas == 0;
        // Closed before the verdict, so that a refusal doesn't leave the part open.
        zip_fclose(f);
        if (!ok)
            fallar(ruta, QStringLiteral("la parte %1 está dañada").arg(nombre));
        leidos += total;
        return datos;
    }
};

// A reader that refuses document type declarations (no entities of any kind).
void verificarXml(QXmlStreamReader& x, const QString& ruta, const QString& parte)
{
    // Called after each readNext, so a document type is refused as soon as its token appears,
    // before any element that could use its entities is read.
    if (x.tokenType() == QXmlStreamReader::DTD)
        fallar(ruta, QStringLiteral("la parte %1 declara entidades").arg(parte));
    if (x.hasError())
        fallar(ruta, QStringLiteral("la parte %1 no es XML válido (línea %2, columna %3)")
                         .arg(parte)
                         .arg(x.lineNumber())
                         .arg(x.columnNumber()));
}

// Turns a relationship's target into a zip entry name, which has no leading slash. A target
// starting with "/" counts from the package root; any other counts from the folder `base`. With
// base "xl/worksheets", "../styles.xml" drops "worksheets" and gives "xl/styles.xml"; with base
// "xl", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml".
QString resolverDestino(const QString& base, const QString& destino)
{
    if (destino.startsWith(u'/'))
        return destino.mid(1);
    QStringList partes = base.split(u'/', Qt::SkipEmptyParts);
    for (const QString& p : destino.split(u'/', Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".."))
            partes.removeLast();
        else if (p != QLatin1String("."))
            partes << p;
    }
    return partes.join(u'/');
}

// Relationships of a part: id → (type, target resolved in the zip).
struct Relacion {
    QString tipo, destino;
};
// The relationships sit beside their part, in a "_rels" folder: "xl/workbook.xml" has
// "xl/_rels/workbook.xml.rels", and an empty `parte` gives "_rels/.rels", those of the package
// itself. A part without that file has no relationships, which is no error here; the caller
// decides whether it needed one.
QHash<QString, Relacion> leerRelaciones(Zip& z, const QString& parte)
{
    const int barra = parte.lastIndexOf(u'/');
    const QString carpeta = barra < 0 ? QString() : parte.left(barra);
    const QString rels = (carpeta.isEmpty() ? QString() : carpeta + u'/') + QStringLiteral("_rels/") +
                         parte.mid(barra + 1) + QStringLiteral(".rels");
    QHash<QString, Relacion> r;
    if (!z.tiene(rels))
        return r;
    QXmlStreamReader x(z.leer(rels));
    while (!x.atEnd()) {
        x.readNext();
        verificarXml(x, z.ruta, rels);
        if (x.isStartElement() && x.name() == QLatin1String("Relationship")) {
            const auto a = x.attributes();
            // Targets are resolved against the folder of the part that owns them, not against
            // "_rels". If an id comes twice, the later one stays.
            r.insert(a.value(QLatin1String("Id")).toString(),
                     {a.value(QLatin1String("Type")).toString(),
                      resolverDestino(carpeta, a.value(QLatin1String("Target")).toString())});
        }
    }
    return r;
}

// Expects the reader on a start element and leaves it on that element's end. The <t> pieces of
// rich text are joined: <si><r><t>ab</t></r><rPh><t>x</t></rPh><r><t>c</t></r></si> gives "abc".
// textoDirecto must keep giving the same result.
QString textoDeElemento(QXmlStreamReader& x, const QString& ruta, const QString& parte)
{
    // Text of <t> children, leaving phonetic runs out.
    QString t;
    // Elements open, counting the one the caller stands on; it reaches 0 at that one's end.
    int prof = 1;
    bool fonetica = false;
    while (prof > 0 && !x.atEnd()) {
        x.readNext();
        verificarXml(x, ruta, parte);
        if (x.isStartElement()) {
            ++prof;
            if (x.name() == QLatin1String("rPh"))
                fonetica = true;
            else if (x.name() == QLatin1String("t") && !fonetica)
                t += x.readElementText(), --prof;
        } else if (x.isEndElement()) {
            --prof;
            if (x.name() == QLatin1String("rPh"))
                fonetica = false;
        }
    }
    // An error makes atEnd true and ends the loop without a further check, as when a <t> holds an
    // element; without this call a cut text would pass for a whole one.
    verificarXml(x, ruta, parte);
    return t;
}

// Tells whether a number format shows a date, first by its id and then by its code. Any d, m or y
// outside quotes, brackets and escapes is enough: "yyyy-mm-dd" is a date at its first letter,
// while "0.00" is none. An id outside the ranges with no code of its own is not a date.
bool formatoEsFecha(int id, const QString& codigo)
{
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return true;
    if (codigo.isEmpty())
        return false;
    // Quoted text and bracketed marks are not date fields: the d in 0"d" and the one in [Red]0
    // must not turn a plain number into a date.
    bool comillas = false, corchete = false;
    for (int i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo[i];
        if (c == u'\\') {
            // A backslash makes the next character literal, so both are passed over: 0\m shows a
            // number followed by an m.
            ++i;
            continue;
        }
        if (c == u'"')
            comillas = !comillas;
        else if (!comillas && c == u'[')
            corchete = true;
        else if (!comillas && c == u']')
            corchete = false;
        else if (!comillas && !corchete) {
            const QChar l = c.toLower();
            if (l == u'd' || l == u'm' || l == u'y')
                return true;
        }
    }
    return false;
}

// Splits a reference such as "AB12": A gives 1, then B gives 1 * 26 + 2 = 28, and the rest gives
// row 12. Columns count from 1, and a reference with no letters gives 0. A row that can't be read
// is given as 0, which the caller takes as "stay on the current row".
int columnaDeReferencia(QStringView ref, qint64* fila)
{
    int col = 0, i = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        col = col * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        // Stopping at the first value past the limit keeps a long run of letters from overflowing
        // `col`. The row is left untouched then, so the caller must have set it beforehand.
        if (col > kMaxColumnas)
            return kMaxColumnas + 1;
        ++i;
    }
    if (fila) {
        bool ok = false;
        *fila = ref.mid(i).toLongLong(&ok);
        if (!ok)
            *fila = 0;
    }
    return col;
}

// ---- Plain XML read straight from its bytes --------------------------------
//
// A sheet holds hundreds of thousands of cells, and the general XML reader
// spends most of a workbook's reading on them and on the shared texts. As
// spreadsheet programs write those parts, they use a small part of XML:
// elements, attributes, text, the five named entities and character
// references, namespace prefixes. This reading takes exactly that part,
// checking it as strictly as the general reader does; at anything else (a
// comment, a section, a document type, a carriage return, a doubtful byte
// or any fault, XML or of the sheet) it gives up and the general reader
// reads the part from its start, so every refusal and its message stay the
// general reader's.

class XmlDirecto {
public:
    // What one step yields. <c><v>5</v></c> gives Inicio, Inicio, Texto, Fin, Fin. An empty
    // element such as <v/> gives Inicio and then Fin too, so callers can count depth without a
    // special case.
    enum class Pieza { Inicio, Fin, Texto, FinDocumento, Otra };

    // Keeps pointers into `xml` and no copy, so the byte array must outlive this object and stay
    // unchanged while it reads.
    explicit XmlDirecto(const QByteArray& xml)
        : m_p(xml.constData()), m_fin(xml.constData() + xml.size())
    {
    }

    // Moves to the next piece; Otra when the plain reading stops here.
    Pieza siguiente()
    {
        // The last piece is kept because paso looks at it: once the reading has stopped or
        // finished, further calls give Otra.
        m_pieza = paso();
        return m_pieza;
    }

    // The element just started (Inicio): its local name, its attributes by
    // qualified name.
    std::string_view nombre() const { return m_local; }
    // Null when the element lacks the attribute, which callers tell apart from an empty value. The
    // match is on the name as written, prefix included. The pointer holds only until the next
    // start tag, which empties the list.
    const std::string_view* atributo(std::string_view calificado) const
    {
        for (const auto& a : m_atributos)
            if (a.first == calificado)
                return &a.second;
        return nullptr;
    }
    // The text just read (Texto), entities resolved.
    std::string_view texto() const { return m_texto; }

    // The text of the element just started up to its end; false when it
    // holds an element (the general reader refuses that too) or stops.
    bool textoDeElemento(std::string& t)
    {
        t.clear();
        for (;;) {
            switch (siguiente()) {
            case Pieza::Texto:
                t.append(m_texto);
                break;
            // The end tag is consumed here, so a caller that counts depth must not wait for it. An
            // empty element comes straight to this case and leaves `t` empty.
            case Pieza::Fin:
                return true;
            default:
                return false;
            }
        }
    }

private:
    // An element still waiting for its end tag. Its name is a view into the sheet, to be matched
    // letter by letter with the closing one.
    struct Abierto {
        std::string_view calificado;
        size_t prefijos;  // declarations in force before it
    };

    // A name's characters by a table: a sheet's names are read some
    // millions of times, each character a look-up instead of five tests.
    static constexpr unsigned char kInicio = 1, kResto = 2;
    // Built at compile time, one entry for each byte value. Letters and "_" may start a name and
    // go on in it; digits, "-" and "." may only go on. Bytes from 0x80 up have no class, so a name
    // with an accented letter goes to the general reader.
    static constexpr std::array<unsigned char, 256> kClases = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c) {
            const bool inicio = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
            t[size_t(c)] = (inicio ? kInicio | kResto : 0) | ((c >= '0' && c <= '9') || c == '-' || c == '.' ? kResto : 0);
        }
        return t;
    }();
    // The cast to uchar matters: a plain char may be negative and would index outside the table.
    static bool inicioNombre(char c) { return kClases[uchar(c)] & kInicio; }
    static bool restoNombre(char c) { return kClases[uchar(c)] & kResto; }
    static bool blanco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    void blancos()
    {
        while (m_p < m_fin && blanco(*m_p))
            ++m_p;
    }

    // A name of ASCII letters, digits, "_", "-", "." with at most one
    // prefix; its prefix, when any, in `prefijo`.
    bool leerNombre(std::string_view& calificado, std::string_view& prefijo, std::string_view& local)
    {
        const char* inicio = m_p;
        if (m_p >= m_fin || !inicioNombre(*m_p))
            return false;
        while (m_p < m_fin && restoNombre(*m_p))
            ++m_p;
        const char* dosPuntos = nullptr;
        if (m_p < m_fin && *m_p == ':') {
            dosPuntos = m_p++;
            if (m_p >= m_fin || !inicioNombre(*m_p))
                return false;
            while (m_p < m_fin && restoNombre(*m_p))
                ++m_p;
        }
        calificado = std::string_view(inicio, size_t(m_p - inicio));
        if (dosPuntos) {
            prefijo = std::string_view(inicio, size_t(dosPuntos - inicio));
            local = std::string_view(dosPuntos + 1, size_t(m_p - dosPuntos - 1));
        } else {
            prefijo = {};
            local = calificado;
        }
        return true;
    }

    // One UTF-8 character of two to four bytes at m_p, strictly: no
    // overlong form, no surrogate, nothing past U+10FFFF, not U+FFFE/U+FFFF.
    bool utf8(std::string& destino)
    {
        const auto* u = reinterpret_cast<const uchar*>(m_p);
        const qsizetype resto = m_fin - m_p;
        uint cp = 0;
        int n = 0;
        // Starting at 0xC2 already shuts out overlong two-byte forms; those of three and four
        // bytes show only in the finished code point, which is tested below.
        if (u[0] >= 0xC2 && u[0] <= 0xDF)
            cp = u[0] & 0x1F, n = 2;
        else if (u[0] >= 0xE0 && u[0] <= 0xEF)
            cp = u[0] & 0x0F, n = 3;
        else if (u[0] >= 0xF0 && u[0] <= 0xF4)
            cp = u[0] & 0x07, n = 4;
        else
            return false;
        // Must come before the loop, which reads n - 1 more bytes: a character cut off at the end
        // of the part would be read past the buffer.
        if (resto < n)
            return false;
        for (int i = 1; i < n; ++i) {
            if ((u[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (u[i] & 0x3F);
        }
        if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF) ||
            cp == 0xFFFE || cp == 0xFFFF)
            return false;
        destino.append(m_p, size_t(n));
        m_p += n;
        return true;
    }

    // "&...;" at m_p: a named entity of the five or a character reference
    // of an XML character, appended as UTF-8.
    bool entidad(std::string& destino)
    {
        // The ";" is sought within 12 bytes only, enough for "&#x10FFFF;" with its 10. A stray "&"
        // is thus given up at once, without a search through the rest of the sheet.
        const char* fin = static_cast<const char*>(std::memchr(m_p, ';', size_t(std::min<qsizetype>(m_fin - m_p, 12))));
        if (!fin)
            return false;
        const std::string_view e(m_p + 1, size_t(fin - m_p - 1));
        m_p = fin + 1;
        if (e == "amp")
            destino += '&';
        else if (e == "lt")
            destino += '<';
        else if (e == "gt")
            destino += '>';
        else if (e == "quot")
            destino += '"';
        else if (e == "apos")
            destino += '\'';
        else if (e.size() >= 2 && e[0] == '#') {
            // For "&#xE9;" the digits are "E9", read in base 16 as 233 and appended as the bytes
            // C3 A9. Only a small "x" marks hexadecimal; with a capital one the digits fail to
            // parse as decimal.
            const bool hex = e[1] == 'x';
            const std::string_view d = e.substr(hex ? 2 : 1);
            uint cp = 0;
            const auto [q, ec] = std::from_chars(d.data(), d.data() + d.size(), cp, hex ? 16 : 10);
            // The whole run of digits must be used up: "&#12a;" stops from_chars at the "a" and is
            // refused, as is a number too large for `cp`.
            if (d.empty() || ec != std::errc() || q != d.data() + d.size() || (d[0] == '+' || d[0] == '-'))
                return false;
            const bool valido = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                                (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
            if (!valido)
                return false;
            const QByteArray u = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1).toUtf8();
            destino.append(u.constData(), size_t(u.size()));
        } else
            return false;
        return true;
    }

    // Characters up to `alto` (a quote, or "<" for text), checked; views
    // into the sheet when nothing was resolved, else into `buffer`.
    bool caracteres(char alto, bool enAtributo, std::string& buffer, std::string_view& salida)
    {
        const char* inicio = m_p;
        // The quick run: plain ASCII with nothing to resolve.
        while (m_p < m_fin) {
            const char c = *m_p;
            // "]" ends the quick run because it may open the "]]>" that text must not hold; the
            // slower loop below looks at what follows it.
            if (c == alto || c == '&' || c == '<' || uchar(c) < 0x20 || uchar(c) >= 0x80 || c == ']')
                break;
            ++m_p;
        }
        if (m_p < m_fin && *m_p == alto) {
            salida = std::string_view(inicio, size_t(m_p - inicio));
            return true;
        }
        // What the quick run passed over is copied first, so the rest is appended in order:
        // "a&amp;b" starts with "a", gains "&", then "b".
        buffer.assign(inicio, size_t(m_p - inicio));
        while (m_p < m_fin && *m_p != alto) {
            const char c = *m_p;
            if (c == '&') {
                // Any reference within an attribute goes to the general reader; only text has its
                // entities resolved here.
                if (enAtributo || !entidad(buffer))
                    return false;
            } else if (c == '<') {
                return false;
            } else if (uchar(c) >= 0x80) {
                if (!utf8(buffer))
                    return false;
            } else if (uchar(c) < 0x20) {
                // Tabs and line feeds in text as they stand; a carriage
                // return or any in an attribute (the reader normalises
                // them) goes the long way, with every other control.
                if (enAtributo || (c != '\t' && c != '\n'))
                    return false;
                buffer += c;
                ++m_p;
            } else if (c == ']') {
                if (!enAtributo && m_fin - m_p >= 3 && m_p[1] == ']' && m_p[2] == '>')
                    return false;
                buffer += c;
                ++m_p;
            } else {
                buffer += c;
                ++m_p;
            }
        }
        if (m_p >= m_fin)
            return false;
        salida = buffer;
        return true;
    }

    bool prefijoDeclarado(std::string_view p) const
    {
        // From the innermost declaration outwards. etiquetaFin cuts the list back, so what it
        // holds is what the elements now open declare, plus those of the tag being read.
        for (auto it = m_prefijos.rbegin(); it != m_prefijos.rend(); ++it)
            if (*it == p)
                return true;
        return false;
    }

    // The declaration "<?xml ...?>" of version 1.0 in UTF-8, at the start.
    bool declaracion()
    {
        static constexpr std::string_view kAbre = "<?xml";
        if (size_t(m_fin - m_p) < kAbre.size() || std::string_view(m_p, kAbre.size()) != kAbre)
            return true;
        m_p += kAbre.size();
        // The last item taken: 1 version, 2 encoding, 3 standalone. Each may only follow a lower
        // one, which enforces the order and bars repeats. Encoding may be left out, so standalone
        // can follow version directly; version may not, hence the test for at least 1 at the end.
        int orden = 0;
        for (;;) {
            const bool habia = m_p < m_fin && blanco(*m_p);
            blancos();
            if (m_fin - m_p >= 2 && m_p[0] == '?' && m_p[1] == '>') {
                m_p += 2;
                return orden >= 1;
            }
            // Items need blank space between them. It also turns away a name that merely begins
            // with "<?xml", such as "<?xmlfoo".
            if (!habia)
                return false;
            std::string_view cal, pre, loc;
            if (!leerNombre(cal, pre, loc) || !pre.empty())
                return false;
            blancos();
            if (m_p >= m_fin || *m_p != '=')
                return false;
            ++m_p;
            blancos();
            if (m_p >= m_fin || (*m_p != '"' && *m_p != '\''))
                return false;
            const char comilla = *m_p++;
            const char* v = m_p;
            while (m_p < m_fin && *m_p != comilla)
                ++m_p;
            if (m_p >= m_fin)
                return false;
            const std::string_view valor(v, size_t(m_p - v));
            ++m_p;
            if (cal == "version" && orden == 0 && valor == "1.0")
                orden = 1;
            else if (cal == "encoding" && orden == 1 && QByteArrayView(valor.data(), qsizetype(valor.size())).compare("utf-8", Qt::CaseInsensitive) == 0)
                orden = 2;
            else if (cal == "standalone" && orden >= 1 && orden <= 2 && (valor == "yes" || valor == "no"))
                orden = 3;
            else
                return false;
        }
    }

    // Reads a whole start tag and sets the name and attributes callers ask for. The element is put
    // on the stack only once its attributes, prefixes and place in the document have passed.
    Pieza etiquetaInicio()
    {
        ++m_p;  // "<"
        std::string_view prefijo;
        if (!leerNombre(m_calificado, prefijo, m_local))
            return Pieza::Otra;
        // The count before this tag's own declarations, to which the list returns when the element
        // closes.
        const size_t prefijosAntes = m_prefijos.size();
        m_atributos.clear();
        size_t usados = 0;
        // Prefixes are gathered here and looked up only after the last attribute, since a tag may
        // use a prefix before declaring it: <a r:id="1" xmlns:r="u">. A tag that needs more than
        // eight goes to the general reader.
        std::string_view prefijosUsados[8];
        if (!prefijo.empty())
            prefijosUsados[usados++] = prefijo;
        bool vacio = false;
        for (;;) {
            // Whether blank space came before this point: an attribute must have some, while ">"
            // and "/>" need none.
            const bool habia = m_p < m_fin && blanco(*m_p);
            blancos();
            if (m_p >= m_fin)
                return Pieza::Otra;
            if (*m_p == '>') {
                ++m_p;
                break;
            }
            if (*m_p == '/') {
                if (m_fin - m_p < 2 || m_p[1] != '>')
                    return Pieza::Otra;
                m_p += 2;
                vacio = true;
                break;
            }
            if (!habia)
                return Pieza::Otra;
            std::string_view cal, pre, loc;
            if (!leerNombre(cal, pre, loc))
                return Pieza::Otra;
            blancos();
            if (m_p >= m_fin || *m_p != '=')
                return Pieza::Otra;
            ++m_p;
            blancos();
            if (m_p >= m_fin || (*m_p != '"' && *m_p != '\''))
                return Pieza::Otra;
            const char comilla = *m_p++;
            // Each attribute has its own buffer, because its value may be a view into it that has
            // to last as long as the list. The remainder only keeps the index in range: the next
            // test refuses a seventeenth attribute before its buffer is written.
            std::string& buffer = m_buffers[m_atributos.size() % kBuffers];
            std::string_view valor;
            if (m_atributos.size() >= kBuffers || !caracteres(comilla, true, buffer, valor))
                return Pieza::Otra;
            // Past the closing quote, on which caracteres stopped.
            ++m_p;
            for (const auto& a : m_atributos) {
                // The same name twice; prefixed names alike in their local
                // part could share a namespace: both go the long way.
                if (a.first == cal)
                    return Pieza::Otra;
                // With "a:id" already there, "b:id" stops the reading: if both prefixes name one
                // namespace they are the same attribute twice, and namespaces are not compared
                // here.
                const size_t dp = a.first.find(':');
                if (dp != std::string_view::npos && !pre.empty() && a.first.substr(dp + 1) == loc)
                    return Pieza::Otra;
            }
            if (pre == "xmlns") {
                if (loc == "xml" || loc == "xmlns" || valor.empty())
                    return Pieza::Otra;
                m_prefijos.push_back(loc);
            } else if (cal == "xmlns") {
                // A default namespace: names without a prefix are found by
                // their local part either way.
            } else if (!pre.empty() && pre != "xml") {
                if (usados == std::size(prefijosUsados))
                    return Pieza::Otra;
                prefijosUsados[usados++] = pre;
            }
            m_atributos.emplace_back(cal, valor);
        }
        for (size_t i = 0; i < usados; ++i)
            if (!prefijoDeclarado(prefijosUsados[i]))
                return Pieza::Otra;
        if (prefijo == "xml" || prefijo == "xmlns")
            return Pieza::Otra;
        // A second element outside the root: a document has only one.
        if (m_pila.empty() && m_raizCerrada)
            return Pieza::Otra;
        if (vacio) {
            // An empty element never goes on the stack, so no end tag will undo its declarations;
            // they are dropped at once, and the flag makes the next step give its Fin.
            m_prefijos.resize(prefijosAntes);
            m_finPendiente = true;
        } else
            m_pila.push_back({m_calificado, prefijosAntes});
        return Pieza::Inicio;
    }

    Pieza etiquetaFin()
    {
        m_p += 2;  // "</"
        std::string_view cal, pre, loc;
        if (!leerNombre(cal, pre, loc))
            return Pieza::Otra;
        blancos();
        // The name must match the innermost open element as written, prefix included, so crossed
        // tags such as <a><b></a> stop the reading.
        if (m_p >= m_fin || *m_p != '>' || m_pila.empty() || m_pila.back().calificado != cal)
            return Pieza::Otra;
        ++m_p;
        m_prefijos.resize(m_pila.back().prefijos);
        m_pila.pop_back();
        if (m_pila.empty())
            m_raizCerrada = true;
        // nombre() thus works on Fin as well, which textoDirecto needs to see where a phonetic run
        // closes. After an empty element the name of its start is still in place.
        m_local = loc;
        return Pieza::Fin;
    }

    // One step of the reading. The order counts: first whether it has already stopped, then an end
    // still owed by an empty element, then the declaration, and only then what stands at m_p,
    // which is read differently outside the root and within it.
    Pieza paso()
    {
        if (m_pieza == Pieza::Otra || m_pieza == Pieza::FinDocumento)
            return Pieza::Otra;
        if (m_finPendiente) {
            // An empty element's end, as the general reader gives it.
            m_finPendiente = false;
            // The root itself may be an empty element; it counts as closed only when its Fin is
            // given.
            if (m_pila.empty())
                m_raizCerrada = true;
            return Pieza::Fin;
        }
        // Tried once, at the very first byte. Anywhere else "<?" gives up below, and so does a
        // byte order mark, which is not a "<".
        if (!m_empezado) {
            m_empezado = true;
            if (!declaracion())
                return Pieza::Otra;
        }
        if (m_pila.empty()) {
            blancos();
            // The end is a good one only after a closed root; an empty part or one of blanks alone
            // goes to the general reader.
            if (m_p >= m_fin)
                return m_raizCerrada ? Pieza::FinDocumento : Pieza::Otra;
            if (*m_p != '<' || m_fin - m_p < 2 || m_p[1] == '!' || m_p[1] == '?' || m_p[1] == '/')
                return Pieza::Otra;
            return etiquetaInicio();
        }
        // The bytes ran out with an element still open.
        if (m_p >= m_fin)
            return Pieza::Otra;
        if (*m_p == '<') {
            if (m_fin - m_p < 2 || m_p[1] == '!' || m_p[1] == '?')
                return Pieza::Otra;
            return m_p[1] == '/' ? etiquetaFin() : etiquetaInicio();
        }
        if (!caracteres('<', false, m_bufferTexto, m_texto))
            return Pieza::Otra;
        return Pieza::Texto;
    }

    // Attributes one tag may have before the reading gives up.
    static constexpr size_t kBuffers = 16;

    const char* m_p;
    const char* m_fin;
    // Starts as Inicio only because paso would take Otra or FinDocumento for a reading already
    // over.
    Pieza m_pieza = Pieza::Inicio;
    // In turn: the declaration has been tried, the root element has closed, and an empty element
    // still owes its Fin.
    bool m_empezado = false, m_raizCerrada = false, m_finPendiente = false;
    std::string_view m_calificado, m_local, m_texto;
    std::vector<std::pair<std::string_view, std::string_view>> m_atributos;
    std::string m_buffers[kBuffers];
    // Kept apart from the attribute buffers, so reading text leaves the attribute values of the
    // last start tag alone.
    std::string m_bufferTexto;
    // Open elements, outermost first; empty means outside the root.
    std::vector<Abierto> m_pila;
    // Prefixes declared by the open elements, in order of declaration; each element on the stack
    // remembers how many came before its own.
    std::vector<std::string_view> m_prefijos;
};

// Digits only, at most `max` of them: their value.
template <typename T>
bool soloDigitos(std::string_view t, size_t max, T& v)
{
    if (t.empty() || t.size() > max)
        return false;
    v = 0;
    for (const char c : t) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + T(c - '0');
    }
    return true;
}

// What textoDeElemento does, over the quick reading.
bool textoDirecto(XmlDirecto& x, std::string& t, std::string& trozo)
{
    t.clear();
    int prof = 1;
    bool fonetica = false;
    while (prof > 0) {
        switch (x.siguiente()) {
        case XmlDirecto::Pieza::Inicio:
            ++prof;
            if (x.nombre() == "rPh")
                fonetica = true;
            else if (x.nombre() == "t" && !fonetica) {
                if (!x.textoDeElemento(trozo))
                    return false;
                t += trozo;
                // textoDeElemento has already taken the </t>, so no Fin will come to undo the
                // count made above.
                --prof;
            }
            break;
        case XmlDirecto::Pieza::Fin:
            --prof;
            if (x.nombre() == "rPh")
                fonetica = false;
            break;
        // Text outside a <t>, such as the blanks of an indented part, doesn't belong to the value.
        case XmlDirecto::Pieza::Texto:
            break;
        default:
            return false;
        }
    }
    return true;
}

}  // namespace

// What the cells of a workbook's first sheet are read with.
struct Libro {
    QString hoja;  // the sheet's part
    bool base1904 = false;
    // Cells of type "s" name these by position from 0, so an empty text must keep its place.
    QStringList compartidos;
    QVector<bool> estiloFecha;  // per cell style: it shows a date
};

// The shared texts as leerCompartidos reads them, or false to read them that way.
bool leerCompartidosDirecto(const QByteArray& xml, QStringList& l)
{
    XmlDirecto x(xml);
    std::string t, trozo;
    for (;;) {
        switch (x.siguiente()) {
        case XmlDirecto::Pieza::FinDocumento:
            return true;
        case XmlDirecto::Pieza::Otra:
            return false;
        case XmlDirecto::Pieza::Inicio:
            if (x.nombre() == "si") {
                if (!textoDirecto(x, t, trozo))
                    return false;
                // Added even when empty: leaving one out would shift every later text onto the
                // wrong cells.
                l << QString::fromUtf8(t.data(), qsizetype(t.size()));
            }
            break;
        default:
            break;
        }
    }
}

QStringList leerCompartidos(Zip& z, const QString& ruta, const QString& parte, bool directa)
{
    QStringList l;
    // Unpacked once for both readings. A second z.leer would count the same bytes again towards
    // the limit for the whole file.
    const QByteArray xml = z.leer(parte);
    if (directa) {
        if (leerCompartidosDirecto(xml, l))
            return l;
        // Drops what the quick reading had added before it gave up; otherwise those texts would
        // appear twice and shift the indexes.
        l.clear();
    }
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        verificarXml(x, ruta, parte);
        if (x.isStartElement() && x.name() == QLatin1String("si"))
            l << textoDeElemento(x, ruta, parte);
    }
    return l;
}

// Per cell style, whether its number format shows a date.
QVector<bool> leerEstilos(Zip& z, const QString& ruta, const QString& parte)
{
    QVector<bool> e;
    QXmlStreamReader x(z.leer(parte));
    // Format codes by id. They are looked up as each <xf> comes by, so this relies on the <numFmt>
    // elements standing before <cellXfs>.
    QHash<int, QString> codigos;
    // Only the <xf> within <cellXfs> count, since a cell's "s" is a position in that list. Those
    // of <cellStyleXfs> have the same name and would shift it.
    bool enXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        verificarXml(x, ruta, parte);
        if (x.isStartElement()) {
            const auto a = x.attributes();
            if (x.name() == QLatin1String("numFmt"))
                codigos.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
            else if (x.name() == QLatin1String("cellXfs"))
                enXfs = true;
            else if (enXfs && x.name() == QLatin1String("xf")) {
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                // An id without a code of its own gives an empty one, and formatoEsFecha then goes
                // by the id alone.
                e << formatoEsFecha(id, codigos.value(id));
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs"))
            enXfs = false;
    }
    return e;
}

// The workbook part, its first sheet, shared texts and date styles.
Libro leerLibro(Zip& z, const QString& ruta, bool directa)
{
    // Filled in an order that matters: the workbook part gives the sheet's relationship id, and
    // only the workbook's relationships turn it into a part name. `directa` concerns the shared
    // texts alone; the other parts read here always use the general reader.
    Libro l;
    // The workbook part, through the package's relationships.
    QString libro = QStringLiteral("xl/workbook.xml");
    for (const Relacion& r : leerRelaciones(z, QString()))
        if (r.tipo.endsWith(QLatin1String("/officeDocument")))
            libro = r.destino;
    if (!z.tiene(libro))
        fallar(ruta, QStringLiteral("no contiene un libro"));

    QString idHoja;
    {
        QXmlStreamReader x(z.leer(libro));
        while (!x.atEnd()) {
            x.readNext();
            verificarXml(x, ruta, libro);
            if (!x.isStartElement())
                continue;
            if (x.name() == QLatin1String("workbookPr")) {
                const auto v = x.attributes().value(QLatin1String("date1904"));
                // A missing attribute reads as empty, which leaves the usual date base in force.
                l.base1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (x.name() == QLatin1String("sheet") && idHoja.isEmpty()) {
                // By local name, since the attribute carries a prefix ("r:id") that each workbook
                // may choose; "sheetId" has another local name and doesn't match. Once an id is
                // found, later sheets are passed over.
                for (const auto& a : x.attributes())
                    if (a.name() == QLatin1String("id"))
                        idHoja = a.value().toString();
            }
        }
    }
    const auto rels = leerRelaciones(z, libro);
    if (idHoja.isEmpty() || !rels.contains(idHoja) || !z.tiene(rels[idHoja].destino))
        fallar(ruta, QStringLiteral("no contiene ninguna hoja"));
    l.hoja = rels[idHoja].destino;
    // Both parts are optional. Without shared texts the list stays empty, and any cell that names
    // one is refused; without styles no cell counts as a date.
    for (const Relacion& r : rels) {
        if (r.tipo.endsWith(QLatin1String("/sharedStrings")) && z.tiene(r.destino))
            l.compartidos << leerCompartidos(z, ruta, r.destino, directa);
        else if (r.tipo.endsWith(QLatin1String("/styles")) && z.tiene(r.destino))
            l.estiloFecha << leerEstilos(z, ruta, r.destino);
    }
    return l;
}

// One cell's value from its children (<v>, <f>, <is>), as its type and
// style read it; a date's moment goes to `a`.
Celda leerCelda(QXmlStreamReader& x, const QString& ruta, const Libro& l, QStringView tipo, int estilo, qint64 fila,
                int col, ArchivoLeido& a)
{
    const QString& hoja = l.hoja;
    QString valor;
    bool hayValor = false, hayFormula = false;
    // Children: <v>, <f>, <is>.
    int prof = 1;
    while (prof > 0 && !x.atEnd()) {
        x.readNext();
        verificarXml(x, ruta, hoja);
        if (x.isStartElement()) {
            const QStringView hijo = x.name();
            if (hijo == u"v") {
                valor = x.readElementText();
                hayValor = true;
            } else if (hijo == u"f") {
                x.readElementText();
                hayFormula = true;
            } else if (hijo == u"is") {
                valor = textoDeElemento(x, ruta, hoja);
                hayValor = true;
            } else
                ++prof;
        } else if (x.isEndElement())
            --prof;
    }
    verificarXml(x, ruta, hoja);
    Celda c;
    // A formula with no stored result has nothing to show, so the cell is marked unreadable and
    // not taken as empty. Type "str" is the exception: there an empty result is a real empty text.
    if (tipo == u"e" || (hayFormula && (!hayValor || valor.isEmpty()) && tipo != u"str"))
        c.ilegible = true;
    else if (tipo == u"s") {
        bool ok = false;
        const int i = valor.toInt(&ok);
        // A cell of this type without <v> fails here too, as an empty text is no number.
        if (!ok || i < 0 || i >= l.compartidos.size())
            fallar(ruta, QStringLiteral("la celda %1%2 nombra un texto que no existe").arg(LetrasColumna(col)).arg(fila));
        c.texto = l.compartidos[i];
    } else if (tipo == u"inlineStr" || tipo == u"str")
        c.texto = valor;
    else if (tipo == u"b")
        c.texto = valor == u"1" ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
    else if (tipo == u"d" && hayValor && !valor.isEmpty()) {
        // A date written out (ISO 8601) is a date cell like a serial under a
        // date style; a value that is no day stays as it is written.
        const QDateTime m = db::parseDateTime(valor);
        if (m.isValid()) {
            c.texto = textoFechaCorta(m.date());
            if (m.time() != QTime(0, 0))
                a.momentos[{size_t(fila - 1), size_t(col - 1)}] = db::dateTimeText(m);
        } else
            c.texto = valor;
    } else if (hayValor && !valor.isEmpty()) {
        // The style index comes from the file and may be negative or past the list; such a cell is
        // read as an ordinary number.
        const bool fecha = estilo >= 0 && estilo < l.estiloFecha.size() && l.estiloFecha[estilo];
        if (!fecha && esEnteroCorto(valor))
            c.texto = valor;  // already as the program writes it
        else if (const auto v = leerDoble(valor); !v)
            c.texto = valor;
        else if (fecha && serialDeFecha(*v)) {
            c.texto = textoSerialFecha(*v, l.base1904);
            if (QString m = momentoSerial(*v, l.base1904); !m.isEmpty())
                a.momentos[{size_t(fila - 1), size_t(col - 1)}] = std::move(m);
        } else
            c.texto = textoNumero(*v);
    }
    return c;
}

namespace {

// The sheet as LeerXlsx's loop reads it, or false to read it that way.
bool leerHojaDirecta(const QByteArray& xml, const Libro& l, ArchivoLeido& a)
{
    XmlDirecto x(xml);
    qint64 fila = 0;
    int col = 0;
    std::string valor, trozo;
    for (;;) {
        const auto pieza = x.siguiente();
        if (pieza == XmlDirecto::Pieza::FinDocumento)
            return true;
        if (pieza == XmlDirecto::Pieza::Otra)
            return false;
        if (pieza != XmlDirecto::Pieza::Inicio)
            continue;
        const std::string_view nombre = x.nombre();
        if (nombre == "row") {
            const std::string_view* r = x.atributo("r");
            if (!r || r->empty())
                fila = fila + 1;
            else if (!soloDigitos(*r, 18, fila))
                return false;
            col = 0;
            if (fila < 1 || fila > kMaxFilas)
                return false;
        } else if (nombre == "c") {
            const std::string_view* ref = x.atributo("r");
            const std::string_view* t = x.atributo("t");
            const std::string_view tipo = t ? *t : std::string_view();
            int estilo = 0;
            if (const std::string_view* s = x.atributo("s"); s && !soloDigitos(*s, 9, estilo))
                return false;
            // A cell without a reference stands just right of the previous one; the row start set
            // `col` to 0, so the first falls in column 1.
            if (!ref || ref->empty())
                ++col;
            else {
                // Letters and digits, "B12".
                size_t i = 0;
                int c = 0;
                // Three letters at most: a fourth stays in the rest and fails the digit test.
                // "AB12" gives 1, then 1 * 26 + 2 = 28, and row 12. Small letters or a missing row
                // number are left to columnaDeReferencia.
                while (i < ref->size() && i < 3 && (*ref)[i] >= 'A' && (*ref)[i] <= 'Z')
                    c = c * 26 + ((*ref)[i++] - 'A' + 1);
                qint64 f = 0;
                if (i == 0 || !soloDigitos(ref->substr(i), 18, f))
                    return false;
                col = c;
                // Row 0 in a reference leaves the current row standing, as in the general reading.
                if (f > 0)
                    fila = f;
            }
            // Cells that come before any <row> belong to the first row.
            if (fila == 0)
                fila = 1;
            // Tested before the children, because the position is also the key under which a
            // date's moment is stored.
            if (col < 1 || col > kMaxColumnas || fila > kMaxFilas)
                return false;
            // Its children: <v>, <f>, <is>, at any depth.
            bool hayValor = false, hayFormula = false;
            int prof = 1;
            while (prof > 0) {
                switch (x.siguiente()) {
                case XmlDirecto::Pieza::Inicio:
                    if (x.nombre() == "v") {
                        if (!x.textoDeElemento(valor))
                            return false;
                        hayValor = true;
                    } else if (x.nombre() == "f") {
                        if (!x.textoDeElemento(trozo))
                            return false;
                        hayFormula = true;
                    } else if (x.nombre() == "is") {
                        // The inline text goes into `valor` just like a <v>, with `trozo` only as
                        // working space; the type decides later how it is read.
                        if (!textoDirecto(x, valor, trozo))
                            return false;
                        hayValor = true;
                    } else
                        ++prof;
                    break;
                case XmlDirecto::Pieza::Fin:
                    --prof;
                    break;
                case XmlDirecto::Pieza::Texto:
                    break;
                default:
                    return false;
                }
            }
            // From here on the cases and their order are those of leerCelda. What it would refuse
            // returns false here.
            Celda celda;
            if (tipo == "e" || (hayFormula && (!hayValor || valor.empty()) && tipo != "str"))
                celda.ilegible = true;
            else if (tipo == "s") {
                int i = 0;
                // Digits alone can't be negative, so only the upper end needs a test.
                if (!soloDigitos(std::string_view(valor), 9, i) || i >= l.compartidos.size())
                    return false;
                celda.texto = l.compartidos[i];
            } else if (tipo == "inlineStr" || tipo == "str")
                celda.texto = QString::fromUtf8(valor.data(), qsizetype(valor.size()));
            else if (tipo == "b")
                celda.texto = valor == "1" ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
            else if (tipo == "d")
                return false;  // a date written out: the general reader's
            else if (hayValor && !valor.empty()) {
                const bool fecha = estilo < l.estiloFecha.size() && l.estiloFecha[estilo];
                // Up to 15 digits with no leading zero: "120" and "0" stay as written and skip the
                // conversion, while "007" goes through the number and loses its zeros. The first
                // test on valor[0] relies on the value not being empty, as checked above.
                const bool entero = valor.size() <= 15 && (valor.size() == 1 || valor[0] != '0') &&
                                    std::all_of(valor.begin(), valor.end(), [](char c) { return c >= '0' && c <= '9'; });
                if (!fecha && entero)
                    celda.texto = QString::fromLatin1(valor.data(), qsizetype(valor.size()));
                else {
                    // The plain forms leerDoble takes without the locale.
                    double v = 0;
                    const char* fin = valor.data() + valor.size();
                    if (valor.size() >= 64 || !(std::isdigit(uchar(valor[0])) || valor[0] == '-' || valor[0] == '.'))
                        return false;
                    const auto [q, ec] = std::from_chars(valor.data(), fin, v);
                    // The number must take up the whole value. Trailing characters or a size
                    // beyond a double's range go to the general reader.
                    if (ec != std::errc() || q != fin)
                        return false;
                    if (fecha && serialDeFecha(v)) {
                        celda.texto = textoSerialFecha(v, l.base1904);
                        if (QString m = momentoSerial(v, l.base1904); !m.isEmpty())
                            a.momentos[{size_t(fila - 1), size_t(col - 1)}] = std::move(m);
                    } else
                        celda.texto = textoNumero(v);
                }
            }
            if (celda.texto.size() > kMaxCaracteresCelda)
                return false;
            // Empty cells are not stored, but an unreadable one is, though it has no text.
            if (celda.ilegible || !celda.texto.isEmpty())
                ponerCelda(a, QString(), fila, col, std::move(celda));
        }
    }
}

ArchivoLeido leerXlsx(const QString& ruta, bool directa)
{
    Zip z;
    z.ruta = ruta;
    int err = 0;
    // ZIP_CHECKCONS has libzip check the archive's structure more strictly on opening, so a
    // damaged file is refused here and not halfway through its parts.
    z.z = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z.z)
        fallar(ruta, QStringLiteral("no es un libro .xlsx o está incompleto"));
    const Libro l = leerLibro(z, ruta, directa);
    const QString& hoja = l.hoja;
    // Read once and used by both readings, so the sheet counts only once towards the size limit;
    // it has to live as long as the quick reading, which points into it.
    const QByteArray xml = z.leer(hoja);
    if (directa) {
        // A result of its own: if the quick reading gives up, the cells and moments it had stored
        // vanish with it, and the general reading starts from an empty one.
        ArchivoLeido a;
        a.esLibro = true;
        if (leerHojaDirecta(xml, l, a))
            return a;
    }

    ArchivoLeido a;
    a.esLibro = true;
    QXmlStreamReader x(xml);
    qint64 fila = 0;
    int col = 0;
    // A sheet holds hundreds of thousands of cells: names are compared as
    // views and each cell's attributes are looked at once.
    while (!x.atEnd()) {
        x.readNext();
        verificarXml(x, ruta, hoja);
        if (!x.isStartElement())
            continue;
        const QStringView nombre = x.name();
        if (nombre == u"row") {
            const auto r = x.attributes().value(QLatin1String("r"));
            // A number that can't be read becomes 0, which the range test below refuses.
            fila = r.isEmpty() ? fila + 1 : r.toLongLong();
            col = 0;
            if (fila < 1 || fila > kMaxFilas)
                fallar(ruta, QStringLiteral("la hoja pasa de %1 filas").arg(kMaxFilas));
        } else if (nombre == u"c") {
            const QXmlStreamAttributes at = x.attributes();
            QStringView ref, tipo;
            int estilo = 0;
            for (const QXmlStreamAttribute& atr : at) {
                const QStringView n = atr.qualifiedName();
                if (n == u"r")
                    ref = atr.value();
                else if (n == u"t")
                    tipo = atr.value();
                else if (n == u"s")
                    estilo = atr.value().toInt();
            }
            if (ref.isEmpty())
                ++col;
            else {
                qint64 f = 0;
                col = columnaDeReferencia(ref, &f);
                if (f > 0)
                    fila = f;
            }
            if (fila == 0)
                fila = 1;
            // Moves the reader to this cell's </c>, so the loop goes on with the next cell and
            // never meets the children itself.
            Celda c = leerCelda(x, ruta, l, tipo, estilo, fila, col, a);
            if (c.ilegible || !c.texto.isEmpty())
                ponerCelda(a, ruta, fila, col, std::move(c));
            else if (col > kMaxColumnas)
                fallar(ruta, QStringLiteral("la hoja tiene columnas más allá de XFD"));
        }
    }
    return a;
}

}  // namespace

ArchivoLeido LeerXlsx(const QString& ruta)
{
    // Tries the quick reading first; each of the two parts it covers, the shared texts and the
    // sheet, falls back to the general reader on its own.
    return leerXlsx(ruta, true);
}

ArchivoLeido LeerXlsxConLectorGeneral(const QString& ruta)
{
    // Shared texts and cells go through the general reader from the start.
    return leerXlsx(ruta, false);
}

}  // namespace importacion
