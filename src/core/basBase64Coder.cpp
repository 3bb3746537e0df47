/*
 * Converts text to Base64 and back through Latin-1 bytes; the text overloads wrap the byte ones,
 * so the validity check sits in DecodificarBase64Bytes alone.
 */
#include "basBase64Coder.h"

namespace basBase64Coder {

QString CodificarBase64(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    // "ñ" (U+00F1) becomes the byte F1, but "€" (U+20AC) becomes "?", which decoding cannot turn
    // back.
    for (const QChar c : texto)
        bytes.append(c.unicode() > 0xFF ? '?' : char(c.unicode()));
    return CodificarBase64(bytes);
}

QString CodificarBase64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray DecodificarBase64Bytes(const QString& base64, bool* ok)
{
    QByteArray limpio;
    limpio.reserve(base64.size());
    bool valido = true;
    for (const QChar c : base64) {
        if (c.isSpace())
            continue;
        // Tested before the cast to char, which would cut U+0141 down to 0x41 and let it pass as a
        // valid "A".
        if (c.unicode() > 0x7F) {
            valido = false;
            break;
        }
        limpio.append(char(c.unicode()));
    }
    QByteArray r;
    if (valido) {
        auto res = QByteArray::fromBase64Encoding(limpio, QByteArray::AbortOnBase64DecodingErrors);
        valido = res.decodingStatus == QByteArray::Base64DecodingStatus::Ok;
        if (valido)
            r = std::move(res.decoded);
    }
    if (ok)
        *ok = valido;
    return r;
}

QString DecodificarBase64(const QString& base64, bool* ok)
{
    return QString::fromLatin1(DecodificarBase64Bytes(base64, ok));
}

}  // namespace basBase64Coder
