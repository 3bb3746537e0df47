#include "capture/import/ArchivoImportacion.h"
#include "capture/import/LecturaAislada.h"

#include "core/db/Values.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <freexl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <cstring>
#include <iterator>

namespace importacion {

ErrorLectura::ErrorLectura(const QString& mensaje)
    : std::runtime_error(mensaje.toStdString()), m_mensaje(mensaje)
{
}

namespace {

[[noreturn]] void fallar(const QString& ruta, const QString& motivo)
{
    throw ErrorLectura(QStringLiteral("No se pudo leer el archivo %1: %2.").arg(QFileInfo(ruta).fileName(), motivo));
}

void comprobarCelda(const QString& ruta, qint64 fila, int col, const Celda& c)
{
    if (fila < 1 || fila > kMaxFilas)
        fallar(ruta, QStringLiteral("la hoja pasa de %1 filas").arg(kMaxFilas));
    if (col < 1 || col > kMaxColumnas)
        fallar(ruta, QStringLiteral("la hoja tiene columnas más allá de XFD"));
    if (c.texto.size() > kMaxCaracteresCelda)
        fallar(ruta, QStringLiteral("la celda %1%2 pasa de %3 caracteres").arg(LetrasColumna(col)).arg(fila).arg(kMaxCaracteresCelda));
}

void ponerCelda(ArchivoLeido& a, const QString& ruta, qint64 fila, int col, Celda c)
{
    comprobarCelda(ruta, fila, col, c);
    if (qint64(a.filas.size()) < fila)
        a.filas.resize(size_t(fila));
    auto& f = a.filas[size_t(fila - 1)];
    if (int(f.size()) < col) {
        // A row is mostly as wide as the one above: made that wide at its
        // first cell instead of grown cell by cell.
        if (f.empty() && fila >= 2)
            f.reserve(std::max(size_t(col), a.filas[size_t(fila - 2)].size()));
        f.resize(size_t(col));
    }
    f[size_t(col - 1)] = std::move(c);
}

// QString::number's text of a whole number, without its locale machinery
// (a sheet of chips is mostly such numbers).
QString textoEntero(qint64 v)
{
    char buf[24];
    const auto fin = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return QString::fromLatin1(buf, qsizetype(fin - buf));
}

// Numbers as the program writes them: "." and up to 15 significant digits,
// whole numbers below 10^15 without exponent.
QString textoNumero(double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return textoEntero(qint64(v));
    // A number without exponent whose shortest exact text has at most 15
    // significant digits: that text is the one Qt writes, and the standard
    // library gives it several times faster (a sheet of weights is mostly
    // such numbers). Longer ones round, and rounding is left to Qt.
    if (const double a = std::fabs(v); a >= 1e-4 && a < 1e15) {
        char buf[64];
        const auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        if (ec == std::errc()) {
            int cifras = 0;
            bool empezado = false;
            for (const char* p = buf; p < fin; ++p)
                if (*p >= '0' && *p <= '9' && (empezado = empezado || *p != '0'))
                    ++cifras;
            if (cifras <= 15)
                return QString::fromLatin1(buf, qsizetype(fin - buf));
        }
    }
    return QString::number(v, 'g', 15);
}

// A whole number of up to 15 digits with no sign or leading zero: its text
// is the one textoNumero gives.
bool esEnteroCorto(const QString& t)
{
    if (t.isEmpty() || t.size() > 15 || (t.size() > 1 && t[0] == u'0'))
        return false;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A cell's number; locale-free, and quick for the plain forms.
std::optional<double> leerDoble(const QString& t)
{
    char buf[64];
    if (t.size() < qsizetype(sizeof buf)) {
        qsizetype n = 0;
        for (const QChar c : t) {
            if (c.unicode() > 0x7F)
                break;
            buf[n++] = char(c.unicode());
        }
        // Only the plain forms: signs, digits, point, exponent; words go the long way.
        if (n == t.size() && n > 0 && (std::isdigit(uchar(buf[0])) || buf[0] == '-' || buf[0] == '.')) {
            double v = 0;
            const auto [fin, ec] = std::from_chars(buf, buf + n, v);
            if (ec == std::errc() && fin == buf + n)
                return v;
        }
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// A serial a date cell can hold: the workbook's days end at 9999-12-31
// (2,958,465). Anything past (1e300, an infinity) is read as the number it
// is, never turned into a day count it does not fit in.
bool serialDeFecha(double serial)
{
    return std::fabs(serial) < 2958466.0;
}

QDate diaSerial(double serial, bool base1904)
{
    const qint64 dias = qint64(std::floor(serial));
    QDate d;
    if (base1904)
        d = QDate(1904, 1, 1).addDays(dias);
    else if (dias >= 61)
        d = QDate(1899, 12, 30).addDays(dias);
    else
        d = QDate(1899, 12, 31).addDays(dias);  // before the 1900 leap-year slip
    return d;
}

QString textoSerialFecha(double serial, bool base1904) { return db::dateText(diaSerial(serial, base1904)); }

// The moment of a serial with a time of day, to the second; empty at midnight.
QString momentoSerial(double serial, bool base1904)
{
    const qint64 segundos = std::llround((serial - std::floor(serial)) * 86400.0);
    if (segundos <= 0 || segundos >= 86400)
        return {};
    return db::dateTimeText(QDateTime(diaSerial(serial, base1904), QTime(0, 0).addSecs(int(segundos))));
}

// ---- .xlsx ----------------------------------------------------------------

struct Zip {
    zip_t* z = nullptr;
    qint64 leidos = 0;
    QString ruta;
    ~Zip()
    {
        if (z)
            zip_discard(z);
    }

    bool tiene(const QString& nombre) const { return zip_name_locate(z, nombre.toUtf8().constData(), 0) >= 0; }

    QByteArray leer(const QString& nombre)
    {
        const QByteArray n = nombre.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(z, n.constData(), 0, &st) != 0)
            fallar(ruta, QStringLiteral("falta la parte %1").arg(nombre));
        if (!(st.valid & ZIP_STAT_SIZE) || qint64(st.size) > kMaxBytes - leidos)
            fallar(ruta, QStringLiteral("el contenido descomprimido pasa de 200 MB"));
        zip_file_t* f = zip_fopen(z, n.constData(), 0);
        if (!f)
            fallar(ruta, QStringLiteral("la parte %1 está dañada").arg(nombre));
        QByteArray datos;
        datos.resize(qsizetype(st.size));
        qint64 total = 0;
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
    if (x.tokenType() == QXmlStreamReader::DTD)
        fallar(ruta, QStringLiteral("la parte %1 declara entidades").arg(parte));
    if (x.hasError())
        fallar(ruta, QStringLiteral("la parte %1 no es XML válido (línea %2, columna %3)")
                         .arg(parte)
                         .arg(x.lineNumber())
                         .arg(x.columnNumber()));
}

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
            r.insert(a.value(QLatin1String("Id")).toString(),
                     {a.value(QLatin1String("Type")).toString(),
                      resolverDestino(carpeta, a.value(QLatin1String("Target")).toString())});
        }
    }
    return r;
}

QString textoDeElemento(QXmlStreamReader& x, const QString& ruta, const QString& parte)
{
    // Text of <t> children, leaving phonetic runs out.
    QString t;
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
    verificarXml(x, ruta, parte);
    return t;
}

bool formatoEsFecha(int id, const QString& codigo)
{
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return true;
    if (codigo.isEmpty())
        return false;
    bool comillas = false, corchete = false;
    for (int i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo[i];
        if (c == u'\\') {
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

int columnaDeReferencia(QStringView ref, qint64* fila)
{
    int col = 0, i = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        col = col * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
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
    enum class Pieza { Inicio, Fin, Texto, FinDocumento, Otra };

    explicit XmlDirecto(const QByteArray& xml)
        : m_p(xml.constData()), m_fin(xml.constData() + xml.size())
    {
    }

    // Moves to the next piece; Otra when the plain reading stops here.
    Pieza siguiente()
    {
        m_pieza = paso();
        return m_pieza;
    }

    // The element just started (Inicio): its local name, its attributes by
    // qualified name.
    std::string_view nombre() const { return m_local; }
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
            case Pieza::Fin:
                return true;
            default:
                return false;
            }
        }
    }

private:
    struct Abierto {
        std::string_view calificado;
        size_t prefijos;  // declarations in force before it
    };

    // A name's characters by a table: a sheet's names are read some
    // millions of times, each character a look-up instead of five tests.
    static constexpr unsigned char kInicio = 1, kResto = 2;
    static constexpr std::array<unsigned char, 256> kClases = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c) {
            const bool inicio = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
            t[size_t(c)] = (inicio ? kInicio | kResto : 0) | ((c >= '0' && c <= '9') || c == '-' || c == '.' ? kResto : 0);
        }
        return t;
    }();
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
        if (u[0] >= 0xC2 && u[0] <= 0xDF)
            cp = u[0] & 0x1F, n = 2;
        else if (u[0] >= 0xE0 && u[0] <= 0xEF)
            cp = u[0] & 0x0F, n = 3;
        else if (u[0] >= 0xF0 && u[0] <= 0xF4)
            cp = u[0] & 0x07, n = 4;
        else
            return false;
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
            const bool hex = e[1] == 'x';
            const std::string_view d = e.substr(hex ? 2 : 1);
            uint cp = 0;
            const auto [q, ec] = std::from_chars(d.data(), d.data() + d.size(), cp, hex ? 16 : 10);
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
            if (c == alto || c == '&' || c == '<' || uchar(c) < 0x20 || uchar(c) >= 0x80 || c == ']')
                break;
            ++m_p;
        }
        if (m_p < m_fin && *m_p == alto) {
            salida = std::string_view(inicio, size_t(m_p - inicio));
            return true;
        }
        buffer.assign(inicio, size_t(m_p - inicio));
        while (m_p < m_fin && *m_p != alto) {
            const char c = *m_p;
            if (c == '&') {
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
        int orden = 0;
        for (;;) {
            const bool habia = m_p < m_fin && blanco(*m_p);
            blancos();
            if (m_fin - m_p >= 2 && m_p[0] == '?' && m_p[1] == '>') {
                m_p += 2;
                return orden >= 1;
            }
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

    Pieza etiquetaInicio()
    {
        ++m_p;  // "<"
        std::string_view prefijo;
        if (!leerNombre(m_calificado, prefijo, m_local))
            return Pieza::Otra;
        const size_t prefijosAntes = m_prefijos.size();
        m_atributos.clear();
        size_t usados = 0;
        std::string_view prefijosUsados[8];
        if (!prefijo.empty())
            prefijosUsados[usados++] = prefijo;
        bool vacio = false;
        for (;;) {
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
            std::string& buffer = m_buffers[m_atributos.size() % kBuffers];
            std::string_view valor;
            if (m_atributos.size() >= kBuffers || !caracteres(comilla, true, buffer, valor))
                return Pieza::Otra;
            ++m_p;
            for (const auto& a : m_atributos) {
                // The same name twice; prefixed names alike in their local
                // part could share a namespace: both go the long way.
                if (a.first == cal)
                    return Pieza::Otra;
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
        if (m_pila.empty() && m_raizCerrada)
            return Pieza::Otra;
        if (vacio) {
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
        if (m_p >= m_fin || *m_p != '>' || m_pila.empty() || m_pila.back().calificado != cal)
            return Pieza::Otra;
        ++m_p;
        m_prefijos.resize(m_pila.back().prefijos);
        m_pila.pop_back();
        if (m_pila.empty())
            m_raizCerrada = true;
        m_local = loc;
        return Pieza::Fin;
    }

    Pieza paso()
    {
        if (m_pieza == Pieza::Otra || m_pieza == Pieza::FinDocumento)
            return Pieza::Otra;
        if (m_finPendiente) {
            // An empty element's end, as the general reader gives it.
            m_finPendiente = false;
            if (m_pila.empty())
                m_raizCerrada = true;
            return Pieza::Fin;
        }
        if (!m_empezado) {
            m_empezado = true;
            if (!declaracion())
                return Pieza::Otra;
        }
        if (m_pila.empty()) {
            blancos();
            if (m_p >= m_fin)
                return m_raizCerrada ? Pieza::FinDocumento : Pieza::Otra;
            if (*m_p != '<' || m_fin - m_p < 2 || m_p[1] == '!' || m_p[1] == '?' || m_p[1] == '/')
                return Pieza::Otra;
            return etiquetaInicio();
        }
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

    static constexpr size_t kBuffers = 16;

    const char* m_p;
    const char* m_fin;
    Pieza m_pieza = Pieza::Inicio;
    bool m_empezado = false, m_raizCerrada = false, m_finPendiente = false;
    std::string_view m_calificado, m_local, m_texto;
    std::vector<std::pair<std::string_view, std::string_view>> m_atributos;
    std::string m_buffers[kBuffers];
    std::string m_bufferTexto;
    std::vector<Abierto> m_pila;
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
                --prof;
            }
            break;
        case XmlDirecto::Pieza::Fin:
            --prof;
            if (x.nombre() == "rPh")
                fonetica = false;
            break;
        case XmlDirecto::Pieza::Texto:
            break;
        default:
            return false;
        }
    }
    return true;
}

}  // namespace

QString LetrasColumna(int k)
{
    QString s;
    while (k > 0) {
        const int r = (k - 1) % 26;
        s.prepend(QChar(u'A' + r));
        k = (k - 1) / 26;
    }
    return s;
}

bool EsLibro(const QString& ruta)
{
    const QString l = ruta.toLower();
    return l.endsWith(QLatin1String("xls")) || l.endsWith(QLatin1String("xlsx"));
}

// What the cells of a workbook's first sheet are read with.
struct Libro {
    QString hoja;  // the sheet's part
    bool base1904 = false;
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
    const QByteArray xml = z.leer(parte);
    if (directa) {
        if (leerCompartidosDirecto(xml, l))
            return l;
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
    QHash<int, QString> codigos;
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
                l.base1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (x.name() == QLatin1String("sheet") && idHoja.isEmpty()) {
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
    if (tipo == u"e" || (hayFormula && (!hayValor || valor.isEmpty()) && tipo != u"str"))
        c.ilegible = true;
    else if (tipo == u"s") {
        bool ok = false;
        const int i = valor.toInt(&ok);
        if (!ok || i < 0 || i >= l.compartidos.size())
            fallar(ruta, QStringLiteral("la celda %1%2 nombra un texto que no existe").arg(LetrasColumna(col)).arg(fila));
        c.texto = l.compartidos[i];
    } else if (tipo == u"inlineStr" || tipo == u"str")
        c.texto = valor;
    else if (tipo == u"b")
        c.texto = valor == u"1" ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
    else if (hayValor && !valor.isEmpty()) {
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
            if (!ref || ref->empty())
                ++col;
            else {
                // Letters and digits, "B12".
                size_t i = 0;
                int c = 0;
                while (i < ref->size() && i < 3 && (*ref)[i] >= 'A' && (*ref)[i] <= 'Z')
                    c = c * 26 + ((*ref)[i++] - 'A' + 1);
                qint64 f = 0;
                if (i == 0 || !soloDigitos(ref->substr(i), 18, f))
                    return false;
                col = c;
                if (f > 0)
                    fila = f;
            }
            if (fila == 0)
                fila = 1;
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
            Celda celda;
            if (tipo == "e" || (hayFormula && (!hayValor || valor.empty()) && tipo != "str"))
                celda.ilegible = true;
            else if (tipo == "s") {
                int i = 0;
                if (!soloDigitos(std::string_view(valor), 9, i) || i >= l.compartidos.size())
                    return false;
                celda.texto = l.compartidos[i];
            } else if (tipo == "inlineStr" || tipo == "str")
                celda.texto = QString::fromUtf8(valor.data(), qsizetype(valor.size()));
            else if (tipo == "b")
                celda.texto = valor == "1" ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
            else if (hayValor && !valor.empty()) {
                const bool fecha = estilo < l.estiloFecha.size() && l.estiloFecha[estilo];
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
    z.z = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z.z)
        fallar(ruta, QStringLiteral("no es un libro .xlsx o está incompleto"));
    const Libro l = leerLibro(z, ruta, directa);
    const QString& hoja = l.hoja;
    const QByteArray xml = z.leer(hoja);
    if (directa) {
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
    return leerXlsx(ruta, true);
}

ArchivoLeido LeerXlsxConLectorGeneral(const QString& ruta)
{
    return leerXlsx(ruta, false);
}

ArchivoLeido LeerXls(const QString& ruta)
{
    // The .xls library is not safe on a malformed file: never in this process.
    return LeerLibroAislado(ruta);
}

namespace {

quint32 u32(const QByteArray& b, qsizetype p)
{
    const auto* d = reinterpret_cast<const uchar*>(b.constData()) + p;
    return quint32(d[0]) | quint32(d[1]) << 8 | quint32(d[2]) << 16 | quint32(d[3]) << 24;
}

quint16 u16(const QByteArray& b, qsizetype p)
{
    const auto* d = reinterpret_cast<const uchar*>(b.constData()) + p;
    return quint16(d[0] | d[1] << 8);
}

// The workbook stream of a compound file, read as the .xls library reads
// it. Anything this reading does not understand leaves it closed, and the
// callers leave the file to the library.
class Compuesto {
public:
    explicit Compuesto(const QString& ruta) : m_f(ruta) { m_abierto = abrir(); }
    bool abierto() const { return m_abierto; }
    // The stream's length and sectors in order, up to its end, a sector
    // that is not in the file or as many as the file holds.
    quint32 largo() const { return m_largo; }
    const QList<quint32>& sectores() const { return m_sectores; }
    // Its chain whole: every sector in the file, none twice.
    bool cadenaSana() const { return m_cadenaSana; }
    // Whether the library takes the same entry for the book: it looks only
    // at the directory's first sector and by the name alone.
    bool entradaComoLaLibreria() const { return m_entradaComoLaLibreria; }
    // As the library tells: a file with a mini stream keeps there the
    // streams up to its cutoff.
    bool enMiniFlujo() const { return m_sectoresMini > 0 && m_largo <= m_corte; }
    // The file's offset of the stream's byte `p`.
    qint64 posicion(quint32 p) const { return m_tam + qint64(m_sectores[p / m_tam]) * m_tam + p % m_tam; }
    // The stream's first `largo` bytes (fewer where it ends first); empty
    // when one of their sectors is not in the file.
    QByteArray leer(qint64 largo)
    {
        // Sectors that follow one another in the file are read in one call:
        // a book's stream is mostly a single run of them.
        const qsizetype n = qsizetype(std::min<qint64>(m_sectores.size(), std::max<qint64>(0, largo + m_tam - 1) / m_tam));
        QByteArray r(n * m_tam, Qt::Uninitialized);
        for (qsizetype i = 0, j = 0; i < n; i = j) {
            for (j = i + 1; j < n && m_sectores[j] == m_sectores[j - 1] + 1;)
                ++j;
            // A run is in the file when its last sector is.
            const qint64 bytes = (j - i) * m_tam;
            if (!enArchivo(m_sectores[j - 1]) || !m_f.seek(m_tam + qint64(m_sectores[i]) * m_tam) ||
                m_f.read(r.data() + i * m_tam, bytes) != bytes)
                return QByteArray();
        }
        if (r.size() < largo && m_roto)
            return QByteArray();
        return r.left(largo);
    }

private:
    // The size is read once: a check a sector was a call to the system.
    bool enArchivo(quint32 n) const { return qint64(n) < m_cuenta && m_tam + (qint64(n) + 1) * m_tam <= m_bytes; }
    QByteArray sector(quint32 n)
    {
        if (!enArchivo(n) || !m_f.seek(m_tam + qint64(n) * m_tam))
            return QByteArray();
        const QByteArray s = m_f.read(m_tam);
        return s.size() == m_tam ? s : QByteArray();
    }
    quint32 siguiente(quint32 n)
    {
        const qint64 porSector = m_tam / 4;
        if (n / porSector >= quint32(m_fat.size()))
            return 0xFFFFFFFE;
        QByteArray& s = m_sectoresFat[m_fat.at(n / porSector)];
        if (s.isNull())
            s = sector(m_fat.at(n / porSector));
        return s.isEmpty() ? 0xFFFFFFFE : u32(s, (n % porSector) * 4);
    }
    // The chain from `n` covering `largo` bytes; `roto` when it meets a
    // sector not in the file.
    QList<quint32> cadena(quint32 n, qint64 largo, bool& roto)
    {
        QList<quint32> r;
        roto = false;
        for (qint64 pasos = 0; n < 0xFFFFFFFA && qint64(r.size()) * m_tam < largo && pasos <= m_cuenta; ++pasos) {
            if (!enArchivo(n)) {
                roto = true;
                break;
            }
            r << n;
            n = siguiente(n);
        }
        return r;
    }

    // No entry before `hasta` the library would take for the book: each
    // name, to its first nul, neither "Workbook" nor "Book".
    static bool ningunLibroAntes(const QByteArray& directorio, qsizetype hasta)
    {
        for (qsizetype e = 0; e < hasta; e += 128) {
            const int largoNombre = u16(directorio, e + 0x40);
            if (largoNombre > 64 || largoNombre % 2 != 0)
                return false;
            QString nombre =
                QString::fromUtf16(reinterpret_cast<const char16_t*>(directorio.constData() + e), largoNombre / 2);
            if (const qsizetype nul = nombre.indexOf(QChar(0)); nul >= 0)
                nombre.truncate(nul);
            if (nombre == u"Workbook" || nombre == u"Book")
                return false;
        }
        return true;
    }

    bool abrir()
    {
        if (!m_f.open(QIODevice::ReadOnly))
            return false;
        m_bytes = m_f.size();
        const QByteArray cab = m_f.read(512);
        if (cab.size() < 512 || !cab.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
            return false;
        const int desplazamiento = u16(cab, 0x1E);
        if (desplazamiento != 9 && desplazamiento != 12)
            return false;
        m_tam = qint64(1) << desplazamiento;
        m_cuenta = (m_bytes + m_tam - 1) / m_tam;
        // The FAT's sectors: the header's 109 entries, then the DIFAT chain.
        const quint32 nFat = u32(cab, 0x2C);
        for (int i = 0; i < 109 && quint32(m_fat.size()) < nFat; ++i)
            m_fat << u32(cab, 0x4C + 4 * i);
        for (quint32 d = u32(cab, 0x44); quint32(m_fat.size()) < nFat && d < 0xFFFFFFFA;) {
            const QByteArray s = sector(d);
            if (s.isEmpty() || m_fat.size() > m_cuenta)
                return false;
            for (qint64 i = 0; i + 4 < m_tam && quint32(m_fat.size()) < nFat; i += 4)
                m_fat << u32(s, i);
            d = u32(s, m_tam - 4);
        }
        m_corte = u32(cab, 0x38);
        m_sectoresMini = u32(cab, 0x40);
        bool roto = false;
        m_sectores = cadena(u32(cab, 0x30), m_cuenta * m_tam, roto);
        m_roto = roto;
        const QByteArray directorio = leer(m_cuenta * m_tam);
        for (qsizetype e = 0; e + 128 <= directorio.size(); e += 128) {
            const int largoNombre = u16(directorio, e + 0x40);
            if (directorio.at(e + 0x42) != 2 || largoNombre < 2 || largoNombre > 64)
                continue;
            const QString nombre = QString::fromUtf16(reinterpret_cast<const char16_t*>(directorio.constData() + e),
                                                      largoNombre / 2 - 1);
            if (nombre != u"Workbook" && nombre != u"Book")
                continue;
            m_largo = u32(directorio, e + 0x78);
            m_entradaComoLaLibreria = e < m_tam && u16(directorio, e + largoNombre - 2) == 0 &&
                                      ningunLibroAntes(directorio, e);
            // A stream under the cutoff lives in the mini stream; real books never do.
            if (m_largo < m_corte)
                return false;
            m_sectores = cadena(u32(directorio, e + 0x74), m_largo, roto);
            m_roto = roto;
            m_cadenaSana = !roto && qint64(m_sectores.size()) == (qint64(m_largo) + m_tam - 1) / m_tam &&
                           QSet<quint32>(m_sectores.begin(), m_sectores.end()).size() == m_sectores.size();
            return true;
        }
        return false;
    }

    QFile m_f;
    bool m_abierto = false, m_roto = false, m_cadenaSana = false, m_entradaComoLaLibreria = false;
    qint64 m_tam = 512, m_cuenta = 0, m_bytes = 0;
    QList<quint32> m_fat, m_sectores;
    QHash<quint32, QByteArray> m_sectoresFat;
    quint32 m_largo = 0, m_corte = 0, m_sectoresMini = 0;
};

// Whether the workbook stream of a compound file carries the encryption
// record (FILEPASS) in its globals: the .xls library gives no handle for
// such a book and would only say it holds no sheet. Anything this reading
// does not understand answers false and is left to the library.
bool LibroCifrado(Compuesto& c)
{
    if (!c.abierto())
        return false;
    // The record follows the globals' BOF: their first records are enough.
    const QByteArray libro = c.leer(std::min<qint64>(c.largo(), 65536));
    for (qsizetype p = 0; p + 4 <= libro.size();) {
        const quint16 tipo = u16(libro, p);
        if (tipo == 0x002F)
            return true;
        if (tipo == 0x000A)
            return false;
        p += 4 + u16(libro, p + 2);
    }
    return false;
}

// ---- .xls dates without the library's day-by-day count ------------------
//
// The .xls library turns a date cell's serial into its day by stepping one
// day at a time from 1900: tens of microseconds a cell, most of a sheet of
// dates' reading. Here the library reads a copy of the file whose cell
// styles name no date format, so it gives those cells' numbers, and the
// numbers become the texts the library would have written. Which cells are
// dates is found by walking the records as the library does, with its
// rules; at anything this walk is not sure of, the library reads the file
// itself.

enum class Clase : quint8 { Ninguna, Fecha, FechaHora, Hora };

// The library's class of a format code: letters counted anywhere in it.
Clase claseDeCodigo(QStringView codigo)
{
    int y = 0, m = 0, d = 0, h = 0, s = 0;
    for (const QChar c : codigo) {
        const char16_t u = c.unicode();
        if (u == 0)
            break;  // the library reads the code as a C string
        const char l = u < 0x80 ? char(u | 0x20) : '\0';  // ASCII letters in either case
        y += l == 'y';
        m += l == 'm';
        d += l == 'd';
        h += l == 'h';
        s += l == 's';
    }
    if (y && m && d && h)
        return Clase::FechaHora;
    if ((y && m) || (m && d))
        return Clase::Fecha;
    if ((h && m) || (m && s))
        return Clase::Hora;
    return Clase::Ninguna;
}

// The library's day of serial `cuenta`: from 1900-01-01 (1904-01-02 in
// the 1904 system), one day a step, every fourth year a leap year. Its
// text with a time of day starts the same.
QString textoDiaXls(qint64 cuenta, bool base1904)
{
    const qint64 pasos = (cuenta > 1 ? cuenta - 1 : 0) + (base1904 ? 1 : 0);
    qint64 anio = (base1904 ? 1904 : 1900) + 4 * (pasos / 1461);
    qint64 dia = pasos % 1461;
    bool bisiesto = true;
    if (dia >= 366) {
        dia -= 366;
        anio += 1 + dia / 365;
        dia %= 365;
        bisiesto = false;
    }
    static constexpr int kDias[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int mes = 0;
    while (dia >= kDias[mes] + (mes == 1 && bisiesto ? 1 : 0)) {
        dia -= kDias[mes] + (mes == 1 && bisiesto ? 1 : 0);
        ++mes;
    }
    // "%04lld-%02d-%02d" by hand, a few times quicker than snprintf on a
    // sheet of dates; the year, from 1900 on, has four digits or more.
    char buf[32];
    char* p = std::to_chars(buf, buf + 20, anio).ptr;
    const auto dosCifras = [&p](int n) {
        *p++ = '-';
        *p++ = char('0' + n / 10);
        *p++ = char('0' + n % 10);
    };
    dosCifras(mes + 1);
    dosCifras(int(dia) + 1);
    return QString::fromLatin1(buf, qsizetype(p - buf));
}

// The library's time of day of `valor`, "hh:mm:ss".
QString textoHoraXls(double valor)
{
    const int segundos = int(std::lround(86400.0 * (valor - std::floor(valor))));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", segundos / 3600, segundos % 3600 / 60, segundos % 60);
    return QString::fromLatin1(buf);
}

// What the walk found: the first sheet's numeric date cells by (row,
// column) and the stream offsets of every style's format field.
struct FechasXls {
    QHash<quint32, Clase> celdas;  // row << 16 | column
    QList<quint32> camposFormato;
    quint16 sinFecha = 0;          // a format number no rule takes for a date
    bool base1904 = false;
};

// An RK value: a whole number, or one of hundredths, or a double's high half.
double valorRk(quint32 rk)
{
    if ((rk & 0x03) == 0x02)
        return double(qint32(rk) >> 2);
    if ((rk & 0x03) == 0x03)
        return double(qint32(rk) >> 2) / 100.0;
    quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return (rk & 0x01) ? v / 100.0 : v;
}

// The walk over the workbook stream; nullopt where it is not sure.
std::optional<FechasXls> fechasXls(const QByteArray& b)
{
    constexpr quint16 kBof = 0x0809, kEof = 0x000A, kHoja = 0x0085, kFormato = 0x041E, kEstilo = 0x00E0,
                      kModo = 0x0022, kClave = 0x002F, kDimension = 0x0200, kNumero = 0x0203, kRk = 0x027E,
                      kMulRk = 0x00BD, kLogico = 0x0205, kEtiqueta = 0x0204, kEtiquetaSst = 0x00FD;
    FechasXls r;
    QList<quint16> estilos;            // each style's format number
    QList<std::pair<quint16, Clase>> formatos;  // the date-like ones, in order
    QList<quint32> hojas;              // the sheets' offsets
    QList<quint32> inicios;            // the offsets of the sheets' BOF
    QList<bool> conDimension;          // and whether each has its DIMENSION
    int estado = -1;                   // the library's: -1 start, 1 in a part, 0 between parts
    bool enPrimera = false, celdaVista = false;
    qint64 pasosFecha = 0;
    const auto clase = [&](quint16 xf) {
        if (xf >= estilos.size())
            return Clase::Ninguna;
        const quint16 f = estilos[xf];
        if (f >= 14 && f <= 17)
            return Clase::Fecha;
        if ((f >= 18 && f <= 21) || (f >= 45 && f <= 47))
            return Clase::Hora;
        if (f == 22)
            return Clase::FechaHora;
        for (const auto& [n, c] : formatos)
            if (n == f)
                return c;
        return Clase::Ninguna;
    };
    // A numeric cell as the library sets it; false where the walk stops.
    const auto numerica = [&](quint16 fila, quint16 col, quint16 xf, double valor) {
        const Clase c = clase(xf);
        if (c == Clase::Fecha || c == Clase::FechaHora) {
            // The library's count is a C int; its days step one by one.
            if (!std::isfinite(valor) || std::fabs(valor) > 2e9)
                return false;
            pasosFecha += std::max<qint64>(0, qint64(std::floor(valor)));
        } else if (c == Clase::Hora && (!std::isfinite(valor) || std::fabs(valor) > 2e9))
            return false;
        if (enPrimera) {
            if (c == Clase::Ninguna)
                r.celdas.remove(quint32(fila) << 16 | col);
            else if (r.celdas.size() < 2'000'000)
                r.celdas.insert(quint32(fila) << 16 | col, c);
            else
                return false;
        }
        return true;
    };
    qsizetype p = 0;
    while (p + 4 <= b.size()) {
        const quint16 tipo = u16(b, p), largo = u16(b, p + 2);
        if (tipo == 0 && largo == 0)
            break;  // the library's other end of the stream
        const qsizetype d = p + 4;
        if (largo > 8224 || d + largo > b.size())
            return std::nullopt;
        const auto hay = [&](int n) { return largo >= n; };
        if (tipo == 0x003C) {
            // CONTINUE: the library reads it only for the shared texts.
        } else if (estado == -1) {
            if (tipo != kBof || !hay(4) || u16(b, d) != 0x0600)
                return std::nullopt;
            estado = 1;
        } else if (estado == 0) {
            if (tipo != kBof || !hojas.contains(quint32(p)) || inicios.contains(quint32(p)))
                return std::nullopt;
            inicios << quint32(p);
            conDimension << false;
            enPrimera = quint32(p) == hojas.first();
            estado = 1;
        } else if (tipo == kEof) {
            estado = 0;
            enPrimera = false;
        } else if (tipo == kClave) {
            return std::nullopt;
        } else if (tipo == kModo) {
            if (!hay(2) || celdaVista)
                return std::nullopt;
            r.base1904 = u16(b, d) != 0;
        } else if (tipo == kHoja) {
            if (!hay(4) || !inicios.isEmpty() || hojas.contains(u32(b, d)))
                return std::nullopt;
            hojas << u32(b, d);
        } else if (tipo == kEstilo) {
            if (!hay(4) || estilos.size() >= 8192)
                return std::nullopt;
            estilos << u16(b, d + 2);
            r.camposFormato << quint32(d + 2);
        } else if (tipo == kFormato) {
            // Number, length, flags and the code: one byte or two a letter.
            if (!hay(5) || (uchar(b[d + 4]) & 0xFE) != 0)
                return std::nullopt;
            const int n = u16(b, d + 2);
            const bool ancho = uchar(b[d + 4]) & 0x01;
            if (!hay(5 + n * (ancho ? 2 : 1)))
                return std::nullopt;
            QString codigo;
            for (int k = 0; k < n; ++k)
                codigo += QChar(ancho ? u16(b, d + 5 + 2 * k) : quint16(uchar(b[d + 5 + k])));
            if (const Clase c = claseDeCodigo(codigo); c != Clase::Ninguna) {
                if (formatos.size() >= 2048)
                    return std::nullopt;
                formatos.push_back({u16(b, d), c});
            }
        } else if (tipo == kDimension) {
            // A second one, or one after cells, sizes the sheet again.
            if (inicios.isEmpty() || conDimension.last() || (enPrimera && celdaVista))
                return std::nullopt;
            conDimension.last() = true;
        } else if (tipo == kNumero || tipo == kRk || tipo == kMulRk || tipo == kLogico || tipo == kEtiqueta ||
                   tipo == kEtiquetaSst) {
            if (inicios.isEmpty() || !hay(6))
                return std::nullopt;
            if (!conDimension.last())
                return std::nullopt;
            celdaVista = true;
            const quint16 fila = u16(b, d), col = u16(b, d + 2);
            if (tipo == kNumero) {
                if (!hay(14))
                    return std::nullopt;
                double v = 0;
                std::memcpy(&v, b.constData() + d + 6, sizeof v);
                if (!numerica(fila, col, u16(b, d + 4), v))
                    return std::nullopt;
            } else if (tipo == kRk) {
                if (!hay(10) || !numerica(fila, col, u16(b, d + 4), valorRk(u32(b, d + 6))))
                    return std::nullopt;
            } else if (tipo == kMulRk) {
                // The library's loop: a style and a value every six bytes.
                quint16 c = col;
                for (int off = 4; off + 6 < largo; off += 6, ++c)
                    if (!numerica(fila, c, u16(b, d + off), valorRk(u32(b, d + off + 2))))
                        return std::nullopt;
            } else if (enPrimera) {
                r.celdas.remove(quint32(fila) << 16 | col);
            }
        }
        p = d + largo;
    }
    // Sheets the stream does not start, and stepping the library would take
    // long enough to meet its time limit: the library itself.
    if (hojas.isEmpty() || inicios.size() != hojas.size() || conDimension.contains(false) ||
        pasosFecha > 10'000'000'000LL)
        return std::nullopt;
    // A format number of no rule: not a built-in date and no date-like code.
    for (quint16 n = 0;; ++n)
        if (!(n >= 14 && n <= 22) && !(n >= 45 && n <= 47) &&
            std::none_of(formatos.begin(), formatos.end(), [n](const auto& f) { return f.first == n; })) {
            r.sinFecha = n;
            break;
        }
    return r;
}

// A private copy of the book with every style's format field set to
// `sinFecha`, its name already gone (a reading cut short leaves no copy
// of the farmer's book behind); null when it cannot be made.
std::unique_ptr<QTemporaryFile> copiaSinFechas(const QString& ruta, const Compuesto& c, const FechasXls& f)
{
    QFile origen(ruta);
    if (!origen.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray bytes = origen.readAll();
    for (quint32 campo : f.camposFormato)
        for (quint32 k = 0; k < 2; ++k) {
            const qint64 pos = c.posicion(campo + k);
            if (pos >= bytes.size())
                return nullptr;
            bytes[pos] = char((f.sinFecha >> (8 * k)) & 0xFF);
        }
    auto copia = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/veskarol-xls-XXXXXX"));
    if (!copia->open() || copia->write(bytes) != bytes.size() || !copia->flush() ||
        ::unlink(QFile::encodeName(copia->fileName()).constData()) != 0)
        return nullptr;
    return copia;
}

void leerXls(const QString& ruta, bool directa, const FilaLeida& entregar)
{
    Compuesto compuesto(ruta);
    if (LibroCifrado(compuesto))
        fallar(ruta, QStringLiteral("el libro está protegido con contraseña"));
    // The library reads the copy when the walk is sure of every date cell.
    std::optional<FechasXls> fechas;
    std::unique_ptr<QTemporaryFile> copia;
    if (directa && compuesto.abierto() && compuesto.cadenaSana() && compuesto.entradaComoLaLibreria() &&
        !compuesto.enMiniFlujo()) {
        fechas = fechasXls(compuesto.leer(compuesto.largo()));
        if (fechas)
            copia = copiaSinFechas(ruta, compuesto, *fechas);
        if (!copia)
            fechas.reset();
    }
    const void* h = nullptr;
    const QByteArray leida =
        copia ? QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(copia->handle()) : QFile::encodeName(ruta);
    const int r = freexl_open(leida.constData(), &h);
    std::unique_ptr<const void, void (*)(const void*)> cierre(h, [](const void* p) {
        if (p)
            freexl_close(p);
    });
    if (r != FREEXL_OK) {
        if (r == FREEXL_BIFF_PASSWORD)
            fallar(ruta, QStringLiteral("el libro está protegido con contraseña"));
        fallar(ruta, QStringLiteral("no es un libro .xls o está dañado"));
    }
    unsigned int protegido = 0;
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &protegido) == FREEXL_OK && protegido == FREEXL_BIFF_OBFUSCATED)
        fallar(ruta, QStringLiteral("el libro está protegido con contraseña"));
    unsigned int hojas = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &hojas) != FREEXL_OK || hojas == 0 ||
        freexl_select_active_worksheet(h, 0) != FREEXL_OK)
        fallar(ruta, QStringLiteral("no contiene ninguna hoja"));
    unsigned int filas = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(h, &filas, &cols) != FREEXL_OK)
        fallar(ruta, QStringLiteral("no contiene ninguna hoja"));
    if (qint64(filas) > kMaxFilas)
        fallar(ruta, QStringLiteral("la hoja pasa de %1 filas").arg(kMaxFilas));
    std::vector<Celda> fila;
    for (unsigned int f = 0; f < filas; ++f) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(h, f, c, &v) != FREEXL_OK)
                fallar(ruta, QStringLiteral("la celda %1%2 está dañada").arg(LetrasColumna(c + 1)).arg(f + 1));
            Celda celda;
            // A date cell of the copy: the text the library gives the book's.
            const Clase clase = fechas && (v.type == FREEXL_CELL_INT || v.type == FREEXL_CELL_DOUBLE)
                                    ? fechas->celdas.value(f << 16 | c, Clase::Ninguna)
                                    : Clase::Ninguna;
            const bool entero = v.type == FREEXL_CELL_INT;
            if (clase == Clase::Hora) {
                celda.texto = entero ? QStringLiteral("00:00:00") : textoHoraXls(v.value.double_value);
            } else if (clase != Clase::Ninguna) {
                const qint64 cuenta = entero ? v.value.int_value : qint64(std::floor(v.value.double_value));
                celda.texto = textoDiaXls(cuenta, fechas->base1904).left(10);
            } else {
                switch (v.type) {
                case FREEXL_CELL_INT:
                    celda.texto = textoEntero(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    celda.texto = textoNumero(v.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_TIME:
                    celda.texto = QString::fromUtf8(v.value.text_value);
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                    celda.texto = QString::fromUtf8(v.value.text_value).left(10);
                    break;
                default:
                    continue;
                }
            }
            if (celda.texto.isEmpty())
                continue;
            comprobarCelda(ruta, qint64(f) + 1, c + 1, celda);
            if (fila.size() <= size_t(c))
                fila.resize(size_t(c) + 1);
            fila[c] = std::move(celda);
        }
        if (!fila.empty()) {
            // A row is mostly as wide as the one before: the next is made
            // that wide at once, whether or not this one was taken.
            const size_t ancho = fila.size();
            entregar(qint64(f) + 1, fila);
            fila.clear();
            fila.reserve(ancho);
        }
    }
}

ArchivoLeido juntarFilas(const QString& ruta, bool directa)
{
    ArchivoLeido a;
    a.esLibro = true;
    leerXls(ruta, directa, [&a](qint64 numero, std::vector<Celda>& celdas) {
        a.filas.resize(size_t(numero - 1));
        a.filas.push_back(std::move(celdas));
    });
    return a;
}

}  // namespace

ArchivoLeido LeerXlsConLectorGeneral(const QString& ruta)
{
    return juntarFilas(ruta, false);
}

ArchivoLeido LeerXlsEnProceso(const QString& ruta)
{
    return juntarFilas(ruta, true);
}

void LeerXlsPorFilas(const QString& ruta, const FilaLeida& entregar)
{
    leerXls(ruta, true, entregar);
}

ArchivoLeido LeerTexto(const QByteArray& bytes, const QString& ruta)
{
    if (bytes.isEmpty())
        fallar(ruta, QStringLiteral("el archivo está vacío"));
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        fallar(ruta, QStringLiteral("es un libro de cálculo, no un archivo de texto"));

    QString texto;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        texto = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        texto = d(bytes.mid(2));
        if (d.hasError())
            fallar(ruta, QStringLiteral("el texto UTF-16 está dañado"));
    } else {
        if (bytes.contains('\0'))
            fallar(ruta, QStringLiteral("no es un archivo de texto"));
        QStringDecoder utf8(QStringConverter::Utf8);
        texto = utf8(bytes);
        if (utf8.hasError()) {
            QStringDecoder w("windows-1252");
            texto = w.isValid() ? QString(w(bytes)) : QString::fromLatin1(bytes);
        }
    }
    if (texto.contains(QChar(0)))
        fallar(ruta, QStringLiteral("no es un archivo de texto"));

    // RFC 4180 records; a line ends at CR LF, LF or CR.
    ArchivoLeido a;
    std::vector<Celda> campos;
    QString campo;
    bool comillas = false, citado = false;
    qint32 linea = 1, inicio = 1;
    auto cerrarCampo = [&] {
        if (campo.size() > kMaxCaracteresCelda)
            fallar(ruta, QStringLiteral("un campo de la línea %1 pasa de %2 caracteres").arg(inicio).arg(kMaxCaracteresCelda));
        campos.push_back({std::move(campo), false});
        campo = QString();
        citado = false;
    };
    auto cerrarRegistro = [&] {
        cerrarCampo();
        const bool vacio = campos.size() == 1 && campos[0].texto.isEmpty();
        // The next record is mostly as wide: made so at once, not grown field by field.
        const size_t ancho = campos.size();
        if (!vacio) {
            if (qint64(a.filas.size()) >= kMaxFilas)
                fallar(ruta, QStringLiteral("pasa de %1 líneas").arg(kMaxFilas));
            a.filas.push_back(std::move(campos));
            a.lineas.push_back(inicio);
        }
        campos.clear();
        campos.reserve(ancho);
    };
    // Read through a pointer: the string's own operator[] checks for a
    // shared copy at every character.
    const QChar* const t = texto.constData();
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = t[i];
        if (comillas) {
            if (c == u'"') {
                if (i + 1 < n && t[i + 1] == u'"') {
                    campo += u'"';
                    ++i;
                } else
                    comillas = false;
            } else {
                if (c == u'\n' || (c == u'\r' && !(i + 1 < n && t[i + 1] == u'\n')))
                    ++linea;
                campo += c;
            }
            continue;
        }
        if (c == u'"' && campo.isEmpty() && !citado) {
            comillas = citado = true;
        } else if (campo.isEmpty() && !citado && c != u',' && c != u'\r' && c != u'\n') {
            // A field not quoted runs to its delimiter: taken in one copy.
            qsizetype j = i + 1;
            while (j < n && t[j] != u',' && t[j] != u'\r' && t[j] != u'\n')
                ++j;
            campo = QString(t + i, j - i);
            i = j - 1;
        } else if (c == u',') {
            cerrarCampo();
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && t[i + 1] == u'\n')
                ++i;
            cerrarRegistro();
            inicio = ++linea;
        } else {
            campo += c;
        }
    }
    if (!campo.isEmpty() || !campos.empty() || citado)
        cerrarRegistro();
    return a;
}

ArchivoLeido LeerArchivo(const QString& ruta)
{
    const QString l = ruta.toLower();
    if (l.endsWith(QLatin1String("xlsx")))
        return LeerXlsx(ruta);
    if (l.endsWith(QLatin1String("xls")))
        return LeerXls(ruta);
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        fallar(ruta, f.errorString());
    if (f.size() > kMaxBytes)
        fallar(ruta, QStringLiteral("pasa de 200 MB"));
    return LeerTexto(f.readAll(), ruta);
}

}  // namespace importacion
