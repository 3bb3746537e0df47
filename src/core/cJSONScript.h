#pragma once

#include <QString>
#include <QVariant>

// Builds the members of the JSON texts the program sends (indicator uploads).
class cJSONScript {
public:
    // The shared instance the upload builders use.
    static cJSONScript& instancia();

    // One member: "key":"value", with the value as text. Both are escaped, so a
    // quote or backslash in a farm's data cannot break the message.
    QString GetItemValueJson(const QString& clave, const QVariant& valor) const;

    // A value as the program writes it in text: numbers with "." and up to 15
    // significant digits, Booleans True/False, dates dd/MM/yyyy (with the time
    // when there is one), null as "".
    static QString ValorComoTexto(const QVariant& valor);
};
