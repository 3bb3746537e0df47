/*
 * Chooses a reader by the file name's ending and turns comma-separated text into rows of cells.
 * LeerArchivo hands workbooks to LeerXlsx or LeerXls; other files it loads whole and gives to
 * LeerTexto, which settles the encoding first and then splits the decoded text in one pass.
 * Refusals go through fallar, which is given the path for the message.
 */
#include "capture/import/ArchivoImportacion.h"
#include "capture/import/ApoyoImportacion.h"

#include <QFile>
#include <QStringDecoder>

#include <vector>

namespace importacion {

ErrorLectura::ErrorLectura(const QString& mensaje)
    : std::runtime_error(mensaje.toStdString()), m_mensaje(mensaje)
{
}

// Bijective base 26: there is no zero digit, hence the k - 1 before both the remainder and the
// division. For 703 the remainders are 0, 0, 0, giving "AAA"; zero or a negative k gives an empty
// string.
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

ArchivoLeido LeerTexto(const QByteArray& bytes, const QString& ruta)
{
    if (bytes.isEmpty())
        fallar(ruta, QStringLiteral("el archivo está vacío"));
    // A workbook under another name is caught by its leading bytes, ahead of the zero-byte test,
    // so the message says what it is.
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
        // Bytes that are not valid UTF-8 are decoded again from the start as windows-1252, or as
        // Latin-1 where Qt has no such codec.
        if (utf8.hasError()) {
            QStringDecoder w("windows-1252");
            texto = w.isValid() ? QString(w(bytes)) : QString::fromLatin1(bytes);
        }
    }
    // Repeated on the decoded text because the branches with a byte order mark skip the byte test.
    if (texto.contains(QChar(0)))
        fallar(ruta, QStringLiteral("no es un archivo de texto"));

    // RFC 4180 records; a line ends at CR LF, LF or CR.
    ArchivoLeido a;
    std::vector<Celda> campos;
    QString campo;
    // citado outlasts the closing quote until the field ends, so "ab"cd reads as abcd and a quote
    // cannot reopen the field.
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
        // A lone comma makes two empty fields and is kept as a record.
        const bool vacio = campos.size() == 1 && campos[0].texto.isEmpty();
        // The next record is mostly as wide: made so at once, not grown field by field.
        const size_t ancho = campos.size();
        if (!vacio) {
            if (qint64(a.filas.size()) >= kMaxFilas)
                fallar(ruta, QStringLiteral("pasa de %1 líneas").arg(kMaxFilas));
            a.filas.push_back(std::move(campos));
            a.lineas.push_back(inicio);
        }
        // push_back may have moved the vector's contents away; clear makes it surely empty before
        // reuse.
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
                // CR LF inside quotes counts once, at the LF, though both characters stay in the
                // field.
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
            // The loop's ++i then lands on the delimiter itself, which closes the field or record.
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
    // Closes a last record with no line end; after a final line break nothing is pending, so no
    // extra record appears.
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
    // Checked before readAll, so an oversized file is never loaded into memory.
    if (f.size() > kMaxBytes)
        fallar(ruta, QStringLiteral("pasa de 200 MB"));
    return LeerTexto(f.readAll(), ruta);
}

}  // namespace importacion
