#include "core/ui/IHTMLDocument.h"

namespace html {

QList<HTMLElementPtr> celdas(const HTMLElementPtr& fila)
{
    QList<HTMLElementPtr> out;
    if (!fila)
        return out;
    for (const HTMLElementPtr& c : fila->children()) {
        const QString tag = c->tagName();
        if (tag == QLatin1String("TD") || tag == QLatin1String("TH"))
            out.append(c);
    }
    return out;
}

QList<HTMLElementPtr> filasCuerpo(const HTMLElementPtr& tabla)
{
    QList<HTMLElementPtr> out;
    if (!tabla)
        return out;
    HTMLElementPtr seccion;
    for (const HTMLElementPtr& c : tabla->children()) {
        if (c->tagName() == QLatin1String("TBODY")) {
            seccion = c;
            break;
        }
    }
    for (const HTMLElementPtr& c : (seccion ? seccion : tabla)->children()) {
        if (c->tagName() == QLatin1String("TR"))
            out.append(c);
    }
    return out;
}

QString escapar(const QString& texto) { return texto.toHtmlEscaped(); }

}  // namespace html
