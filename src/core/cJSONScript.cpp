/*
 * Turns a key and a QVariant into one member of a JSON object, first giving the value a text form
 * by its type and then escaping it. The shared object holds no state.
 */
#include "cJSONScript.h"

#include "JSON.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

cJSONScript& cJSONScript::instancia()
{
    static cJSONScript s;
    return s;
}

QString cJSONScript::GetItemValueJson(const QString& clave, const QVariant& valor) const
{
    return JSON::EscaparTexto(clave) + QLatin1Char(':') + JSON::EscaparTexto(ValorComoTexto(valor));
}

QString cJSONScript::ValorComoTexto(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valor.toDouble();
        // Infinity and NaN have no number to send and go out as an empty text.
        if (!std::isfinite(d))
            return {};
        // Fifteen digits hide binary rounding: 0.1 + 0.2 gives 0.3. Very large values take an
        // exponent, so 1e20 comes out as 1E+20.
        QString t = QString::number(d, 'g', 15);
        t.replace(QLatin1Char('e'), QLatin1Char('E'));
        return t;
    }
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default:
        return valor.toString();
    }
}
