#include "CuerpoSubida.h"

#include "TablasSincronizacion.h"
#include "core/JSON.h"
#include "core/db/Statement.h"

#include <QDateTime>
#include <QLocale>

#include <charconv>
#include <cstring>

namespace {

// The stored "yyyy-MM-dd[ HH:mm[:ss[.zzz]]]" as the service reads it,
// straight from the text: working out a local date and time would ask the
// system for its zone file for every value. Empty when it is not such a
// date.
QString FechaDelTexto(const QString& s)
{
    const auto digitos = [&s](int desde, int n, int& valor) {
        valor = 0;
        for (int i = desde; i < desde + n; ++i) {
            if (s[i] < u'0' || s[i] > u'9')
                return false;
            valor = valor * 10 + (s[i].unicode() - u'0');
        }
        return true;
    };
    const int n = int(s.size());
    if (n != 10 && n != 16 && n != 19 && n != 23)
        return {};
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    if (!digitos(0, 4, y) || s[4] != u'-' || !digitos(5, 2, mo) || s[7] != u'-' || !digitos(8, 2, d) ||
        !QDate::isValid(y, mo, d))
        return {};
    if (n == 10)
        return s + QStringLiteral("T00:00:00 +0000");
    if ((s[10] != u' ' && s[10] != u'T') || !digitos(11, 2, h) || s[13] != u':' || !digitos(14, 2, mi) ||
        (n > 16 && (s[16] != u':' || !digitos(17, 2, se))) || (n == 23 && s[19] != u'.') || !QTime::isValid(h, mi, se))
        return {};
    return s.left(10) + u'T' + s.mid(11, 5) + u':' + (n > 16 ? s.mid(17, 2) : QStringLiteral("00")) + QStringLiteral(" +0000");
}

// A value the quick paths below leave alone (a date that is no stored date
// text, a blob, a number in a text column, a text beyond ASCII), read
// through the variant as it always was.
QString TextoValor(const db::Statement& st, int col, db::ColumnType tipo)
{
    if (tipo == db::ColumnType::DateTime) {
        const QString texto = st.text(col);
        if (const QString f = FechaDelTexto(texto.trimmed()); !f.isEmpty())
            return f;
    }
    const QVariant v = st.value(col);
    switch (tipo) {
    case db::ColumnType::DateTime: {
        const QDateTime dt = db::toDateTime(v);
        // Local time as the service has always read it; the offset is a
        // constant of the format, not a conversion.
        return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral(" +0000") : v.toString();
    }
    case db::ColumnType::Boolean: return st.int64(col) != 0 ? QStringLiteral("true") : QStringLiteral("false");
    default: break;
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral(" +0000");
    default: return v.toString();
    }
}

// A date column holding an empty or blank text: no date, left out as a Null.
bool SinFecha(const db::CellView& v)
{
    if (v.type != db::CellType::Text)
        return false;
    for (int i = 0; i < v.size; ++i)
        if (v.bytes[i] != ' ')
            return false;
    return true;
}

bool Digitos(const char* s, int n, int& valor)
{
    valor = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        valor = valor * 10 + (s[i] - '0');
    }
    return true;
}

}  // namespace

CuerpoSubida::CuerpoSubida(db::Statement& st, int indice, QList<qint64>* filas)
    : m_st(st), m_filas(filas), m_primera(filas ? 1 : 0)
{
    const int columnas = st.columnCount();
    for (int i = 0; i < columnas; ++i) {
        const QString nombre = st.columnName(i);
        m_nombres.push_back((JSON::EscaparTexto(nombre) + u':').toUtf8());
        m_entidades.push_back(TablasSincronizacion::EsMemoConEntidades(indice, nombre));
        m_tipos.push_back(st.columnType(i));  // read once: each read parses the declaration
    }
}

qint64 CuerpoSubida::Leer(char* destino, qint64 n)
{
    // What the last call left (part of a row) moves to the front; rows are
    // added until the request is filled, so the buffer stays near its size.
    if (m_pos > 0) {
        m_buf.erase(0, size_t(m_pos));
        m_pos = 0;
    }
    while (qint64(m_buf.size()) < n && anexar()) {
    }
    const qint64 k = std::min<qint64>(n, qint64(m_buf.size()));
    std::memcpy(destino, m_buf.data(), size_t(k));
    m_pos = k;
    return k;
}

QByteArray CuerpoSubida::Resto()
{
    while (anexar()) {
    }
    QByteArray r(m_buf.data() + m_pos, qsizetype(m_buf.size()) - m_pos);
    m_buf.clear();
    m_pos = 0;
    return r;
}

void CuerpoSubida::Rebobinar()
{
    m_st.rewind();
    m_buf.clear();
    m_pos = 0;
    m_cuenta = 0;
    m_empezado = m_terminado = false;
    if (m_filas)
        m_filas->clear();
}

bool CuerpoSubida::anexar()
{
    if (m_terminado)
        return false;
    if (!m_empezado) {
        m_empezado = true;
        m_buf += '[';
    }
    if (!m_st.next()) {
        m_buf += ']';
        m_terminado = true;
        return true;
    }
    if (m_cuenta++ > 0)
        m_buf += ',';
    if (m_filas)
        m_filas->append(m_st.int64(0));
    m_buf += '{';
    bool primero = true;
    const int columnas = int(m_nombres.size());
    for (int i = m_primera; i < columnas; ++i) {
        const db::CellView v = m_st.view(i);
        if (v.type == db::CellType::Null || (m_tipos[size_t(i)] == db::ColumnType::DateTime && SinFecha(v)))
            continue;
        if (!primero)
            m_buf += ',';
        primero = false;
        m_buf.append(m_nombres[size_t(i)].constData(), size_t(m_nombres[size_t(i)].size()));
        anexarValor(i, v);
    }
    m_buf += '}';
    return true;
}

void CuerpoSubida::anexarValor(int col, const db::CellView& v)
{
    const db::ColumnType tipo = m_tipos[size_t(col)];
    if (tipo == db::ColumnType::Boolean) {
        // The engine's own reading of a stored number or text as a whole number.
        const qint64 n = v.type == db::CellType::Integer ? v.integer : m_st.int64(col);
        m_buf += n != 0 ? "\"true\"" : "\"false\"";
        return;
    }
    const auto numero = [this](double d) {
        m_buf += '"';
        const QByteArray texto = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        m_buf.append(texto.constData(), size_t(texto.size()));
        m_buf += '"';
    };
    if (tipo != db::ColumnType::DateTime) {
        // What the variant of each stored type and declaration turns into.
        switch (v.type) {
        case db::CellType::Integer:
            if (tipo == db::ColumnType::Real || tipo == db::ColumnType::Currency) {
                numero(double(v.integer));
            } else {
                char b[24];
                const auto fin = std::to_chars(b, b + sizeof b, v.integer).ptr;
                m_buf += '"';
                m_buf.append(b, size_t(fin - b));
                m_buf += '"';
            }
            return;
        case db::CellType::Real:
            if (tipo != db::ColumnType::Text) {
                numero(v.real);
                return;
            }
            break;
        case db::CellType::Text: anexarTexto(v.bytes, v.size, m_entidades[size_t(col)]); return;
        default: break;
        }
    } else if (v.type == db::CellType::Text && anexarFecha(v.bytes, v.size)) {
        return;
    }
    anexarEscapado(TextoValor(m_st, col, tipo), m_entidades[size_t(col)]);
}

void CuerpoSubida::anexarEscapado(QString texto, bool entidades)
{
    if (entidades) {
        texto.replace(u'\\', QStringLiteral("&#92;"));
        texto.replace(u'{', QStringLiteral("&#123;"));
        texto.replace(u'}', QStringLiteral("&#125;"));
    }
    QString escapado;
    JSON::AnexarEscapado(escapado, texto);
    const QByteArray utf8 = escapado.toUtf8();
    m_buf.append(utf8.constData(), size_t(utf8.size()));
}

void CuerpoSubida::anexarTexto(const char* s, qsizetype n, bool entidades)
{
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) {
            // Beyond ASCII the text goes through its UTF-16 form, which is
            // what mends an ill-formed sequence the way it always was.
            anexarEscapado(QString::fromUtf8(s, n), entidades);
            return;
        }
    static const char hex[] = "0123456789abcdef";
    m_buf += '"';
    qsizetype desde = 0;  // the run of plain bytes not yet copied
    for (qsizetype i = 0; i < n; ++i) {
        const char c = s[i];
        const char* sustituto = nullptr;
        char control[7];
        switch (c) {
        case '"': sustituto = "\\\""; break;
        case '\\': sustituto = entidades ? "&#92;" : "\\\\"; break;
        case '\b': sustituto = "\\b"; break;
        case '\f': sustituto = "\\f"; break;
        case '\n': sustituto = "\\n"; break;
        case '\r': sustituto = "\\r"; break;
        case '\t': sustituto = "\\t"; break;
        case '{':
            if (entidades)
                sustituto = "&#123;";
            break;
        case '}':
            if (entidades)
                sustituto = "&#125;";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                std::memcpy(control, "\\u00", 4);
                control[4] = hex[(c >> 4) & 0xf];
                control[5] = hex[c & 0xf];
                control[6] = 0;
                sustituto = control;
            }
        }
        if (!sustituto)
            continue;
        m_buf.append(s + desde, size_t(i - desde));
        m_buf += sustituto;
        desde = i + 1;
    }
    m_buf.append(s + desde, size_t(n - desde));
    m_buf += '"';
}

bool CuerpoSubida::anexarFecha(const char* s, qsizetype n)
{
    // Only the stored forms exactly; one with spaces around it, or anything
    // else, goes the long way.
    if (n != 10 && n != 16 && n != 19 && n != 23)
        return false;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    if (!Digitos(s, 4, y) || s[4] != '-' || !Digitos(s + 5, 2, mo) || s[7] != '-' || !Digitos(s + 8, 2, d) ||
        !QDate::isValid(y, mo, d))
        return false;
    if (n == 10) {
        m_buf += '"';
        m_buf.append(s, 10);
        m_buf += "T00:00:00 +0000\"";
        return true;
    }
    if ((s[10] != ' ' && s[10] != 'T') || !Digitos(s + 11, 2, h) || s[13] != ':' || !Digitos(s + 14, 2, mi) ||
        (n > 16 && (s[16] != ':' || !Digitos(s + 17, 2, se))) || (n == 23 && s[19] != '.') || !QTime::isValid(h, mi, se))
        return false;
    m_buf += '"';
    m_buf.append(s, 10);
    m_buf += 'T';
    m_buf.append(s + 11, 5);
    m_buf += ':';
    m_buf.append(n > 16 ? s + 17 : "00", 2);
    m_buf += " +0000\"";
    return true;
}
