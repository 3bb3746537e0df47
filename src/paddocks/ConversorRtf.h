#pragma once

#include <QString>

class QTextDocument;

// The notes' rich text as RTF, limited to what the notes editor offers:
// paragraphs, bold, italic, underline, font name and size. Control words
// beyond those are dropped when reading; their text stays.
namespace ConversorRtf {

QString EscribirRtf(const QTextDocument& documento);
// Fills `documento` from `texto`; a text that is not RTF is read as plain
// paragraphs.
void LeerRtf(const QString& texto, QTextDocument& documento);
bool EsRtf(const QString& texto);

}  // namespace ConversorRtf
