#include "core/ui/ConsolaNavegador.h"

#include <QRegularExpression>

namespace ConsolaNavegador {

QString SinConsultas(const QString& texto)
{
    // An address: a scheme, then anything up to a blank or a quote; its
    // user part (up to an "@" before the host ends) and everything from "?"
    // or "#" on are dropped.
    static const QRegularExpression direccion(
        QStringLiteral(R"(\b([a-zA-Z][a-zA-Z0-9+.\-]*:(?://)?)(?:[^\s/?#@'"<>]*@)?([^\s?#'"<>]*)(?:[?#][^\s'"<>]*)?)"));
    QString r;
    qsizetype desde = 0;
    for (auto it = direccion.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        r += texto.mid(desde, m.capturedStart() - desde);
        r += m.captured(1) + m.captured(2);
        desde = m.capturedEnd();
    }
    r += texto.mid(desde);
    return r;
}

}  // namespace ConsolaNavegador
