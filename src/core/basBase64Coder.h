#pragma once

#include <QByteArray>
#include <QString>

// Base64 of texts taken one byte per character, the form HTTP Basic
// credentials travel in: a character above U+00FF becomes "?".
namespace basBase64Coder {

// Standard alphabet, "=" padding, one line; "" gives "".
QString CodificarBase64(const QString& texto);
QString CodificarBase64(const QByteArray& bytes);

// The inverse: each byte becomes the character of that code. Text that is no
// valid Base64 gives "" and *ok false. Blanks and line breaks are skipped.
QString DecodificarBase64(const QString& base64, bool* ok = nullptr);
QByteArray DecodificarBase64Bytes(const QString& base64, bool* ok = nullptr);

}  // namespace basBase64Coder
