/*
 * Works out the calving columns of a listing row: the mean calving interval, a calving's calf, the
 * sire of the latest calf and the birth type. celdaPartos picks the case by column number, takes
 * dates from the row's own cells and the rest from tables kept in Datos. The load calls stand
 * before the look-ups in those tables, and a figure that can't be had comes out as kGuion.
 */
#include "listings/calculadas/DatosCalculo.h"

namespace basListados::calculadas {

// Calvings and offspring.

QString Datos::interparto(qint32 id, const QDate& r)
{
    if (!r.isValid())
        return kGuion;
    leerPartos();
    const auto it = partos.constFind(id);
    if (it == partos.cend())
        return kGuion;
    qint64 n = 0;
    QDate primero;
    for (const Parto& p : *it)
        if (p.fecha < r) {
            // The first calving met starts the span, so the stored order must run from the oldest.
            // Calvings at days 0 and 400 with r at day 780 give 780 / 2 = 390.
            if (n++ == 0)
                primero = p.fecha;
        }
    if (n < 2)
        return kGuion;
    return QString::number(redondeoPatron(double(primero.daysTo(r)) / double(n)));
}

std::optional<QString> Datos::celdaPartos(int numero, FilaCalculo& fila, qint32 id)
{
    auto fechaCelda = [&](const QString& nombre) { return FechaDeCelda(fila.celda(nombre).value_or(QString())); };
    switch (numero) {
    case kInterpartoPromedio: {
        const Parto* ultimo = ultimoParto(id);
        return ultimo ? interparto(id, ultimo->fecha) : kGuion;
    }
    case kPromInterp:
        return interparto(id, fechaCelda(u"fParto"_s));
    case kCriaParto: {
        const QDate f = fechaCelda(u"FUltParto"_s);
        if (!f.isValid())
            return kGuion;
        asegurarCrias();
        for (const Parto& x : de(partos, id))
            if (x.fecha == f)  // only the day's first calving
                return x.cria ? nombreTal(*x.cria) : kGuion;
        return kGuion;
    }
    case kPartoActualPadre: {
        leerCriasPartos();
        const Parto* ultimo = ultimoParto(id);
        if (!ultimo || !ultimo->cria)
            return kGuion;
        asegurarCrias();
        // A calf missing from padres yields the default value, which reads as no sire.
        const auto padre = padres.value(qint32(*ultimo->cria));
        return padre ? nombreDe(padre) : kGuion;
    }
    case kTipoParto: {
        // The birth type's own routine tells its failures.
        EnRutina en(*this, kTipoPartoAnimal);
        leerAnimales();
        // A stored type is the type, 0 included.
        if (const auto it = tiposGuardados.constFind(id); it != tiposGuardados.cend())
            return QString::number(*it);
        leerTiposParto();
        const auto it = tiposParto.constFind(id);
        return it == tiposParto.cend() ? kGuion : QString::number(*it);
    }
    default:
        return kGuion;
    }
}

}  // namespace basListados::calculadas
