/*
 * Reads numbered tables through the element interface alone, so it works over any document
 * implementation. filasTablas finds each table, takes its rows from filasCuerpo and splits them
 * with celdas.
 */
#include "core/ui/IHTMLDocument.h"

#include <algorithm>

QList<QStringList> IHTMLDocument::filasTablas(const QString& prefijo, const QList<int>& celdas, int desde) const
{
    QList<QStringList> out;
    for (int t = 1;; ++t) {
        const HTMLElementPtr tabla = getElementById(prefijo + QString::number(t));
        // The lookup also matches by name, so the id is compared to stop an element that merely
        // has that name from passing as a table.
        if (!tabla || tabla->id() != prefijo + QString::number(t))
            break;
        const QList<HTMLElementPtr> filas = html::filasCuerpo(tabla);
        for (int r = std::max(desde, 0); r < filas.size(); ++r) {
            const QList<HTMLElementPtr> cs = html::celdas(filas[r]);
            QStringList fila;
            // Each output row has one entry per requested index: {0, 5} on a three-cell row gives
            // the first cell's text and "".
            for (int k : celdas)
                fila.append(k >= 0 && k < cs.size() ? cs[k]->innerText() : QStringLiteral(""));
            out.append(fila);
        }
    }
    return out;
}

namespace html {

QList<HTMLElementPtr> celdas(const HTMLElementPtr& fila)
{
    QList<HTMLElementPtr> out;
    if (!fila)
        return out;
    // Only direct children are examined, so cells of a table nested inside a cell are not mixed
    // in.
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
