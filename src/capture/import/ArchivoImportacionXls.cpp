// The .xls reader: the .xls library run on the book (in a child process,
// LecturaAislada.h), with its date cells found by a walk over the records.

#include "capture/import/ArchivoImportacion.h"
#include "capture/import/ApoyoImportacion.h"
#include "capture/import/LecturaAislada.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryFile>

#include <freexl.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

namespace importacion {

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
// the 1904 system), one day a step, every fourth year a leap year; in the
// short date form, as the library's own date text is taken.
struct DiaXls {
    qint64 anio;
    int mes, dia;
};

DiaXls diaXls(qint64 cuenta, bool base1904)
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
    return {anio, mes + 1, int(dia) + 1};
}

QString textoDiaXls(qint64 cuenta, bool base1904)
{
    const DiaXls d = diaXls(cuenta, base1904);
    return textoFechaCorta(d.anio, d.mes, d.dia);
}

// The library's time of day of `valor`, "hh:mm:ss".
QString textoHoraXls(double valor)
{
    const int segundos = int(std::lround(86400.0 * (valor - std::floor(valor))));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", segundos / 3600, segundos % 3600 / 60, segundos % 60);
    return QString::fromLatin1(buf);
}

// The moment the library writes for a date-and-time cell of `valor`,
// "yyyy-mm-dd hh:mm:ss"; empty at midnight, as a day alone.
QString momentoXls(double valor, bool base1904)
{
    const QString hora = textoHoraXls(valor);
    if (hora == u"00:00:00")
        return {};
    const DiaXls d = diaXls(qint64(std::floor(valor)), base1904);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d ", static_cast<long long>(d.anio), d.mes, d.dia);
    return QString::fromLatin1(buf) + hora;
}

// The moment of the library's own date-and-time text; empty at midnight.
QString momentoDeTextoXls(const QString& texto)
{
    if (texto.size() < 19 || texto[10] != u' ' || QStringView(texto).mid(11, 8) == u"00:00:00")
        return {};
    return texto.left(19);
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

// A FORMAT record's code at `d`: number, length, flags and the code, one
// byte or two a letter; nullopt when the record does not hold it.
std::optional<QString> codigoDeFormato(const QByteArray& b, qsizetype d, quint16 largo)
{
    if (largo < 5 || (uchar(b[d + 4]) & 0xFE) != 0)
        return std::nullopt;
    const int n = u16(b, d + 2);
    const bool ancho = uchar(b[d + 4]) & 0x01;
    if (largo < 5 + n * (ancho ? 2 : 1))
        return std::nullopt;
    QString codigo;
    for (int k = 0; k < n; ++k)
        codigo += QChar(ancho ? u16(b, d + 5 + 2 * k) : quint16(uchar(b[d + 5 + k])));
    return codigo;
}

// A format number of no rule: not a built-in date and no date-like code.
quint16 formatoSinFecha(const QList<std::pair<quint16, Clase>>& formatos)
{
    for (quint16 n = 0;; ++n)
        if (!(n >= 14 && n <= 22) && !(n >= 45 && n <= 47) &&
            std::none_of(formatos.begin(), formatos.end(), [n](const auto& f) { return f.first == n; }))
            return n;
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
            const auto codigo = codigoDeFormato(b, d, largo);
            if (!codigo)
                return std::nullopt;
            if (const Clase c = claseDeCodigo(*codigo); c != Clase::Ninguna) {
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
    r.sinFecha = formatoSinFecha(formatos);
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
    // A reading of every hour of a day keeps the hour: a date-and-time
    // cell's moment goes beside its text, which is the day alone.
    MomentosFila momentos;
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
                celda.texto = textoDiaXls(cuenta, fechas->base1904);
                // The cell's value, not its format: a day shown alone keeps
                // the hour the cell holds.
                if (!entero)
                    if (QString m = momentoXls(v.value.double_value, fechas->base1904); !m.isEmpty())
                        momentos.emplace_back(size_t(c), std::move(m));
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
                    celda.texto = fechaCortaDeIso(QString::fromUtf8(v.value.text_value));
                    break;
                case FREEXL_CELL_DATETIME: {
                    const QString texto = QString::fromUtf8(v.value.text_value);
                    celda.texto = fechaCortaDeIso(texto);
                    if (QString m = momentoDeTextoXls(texto); !m.isEmpty())
                        momentos.emplace_back(size_t(c), std::move(m));
                    break;
                }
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
            entregar(qint64(f) + 1, fila, momentos);
            fila.clear();
            fila.reserve(ancho);
        }
        momentos.clear();
    }
}

ArchivoLeido juntarFilas(const QString& ruta, bool directa)
{
    ArchivoLeido a;
    a.esLibro = true;
    leerXls(ruta, directa, [&a](qint64 numero, std::vector<Celda>& celdas, const MomentosFila& momentos) {
        a.filas.resize(size_t(numero - 1));
        a.filas.push_back(std::move(celdas));
        for (const auto& [col, m] : momentos)
            a.momentos[{size_t(numero - 1), col}] = m;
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

}  // namespace importacion
