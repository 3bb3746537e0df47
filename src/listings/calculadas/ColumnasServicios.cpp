#include "listings/calculadas/DatosCalculo.h"

namespace basListados::calculadas {

// Services and sires.

const Celo* Datos::celoDelDia(qint32 id, const QDate& d, std::optional<int> segundos)
{
    leerCelos();
    const auto it = celos.constFind(id);
    if (it == celos.cend())
        return nullptr;
    const Celo* primero = nullptr;
    for (const Celo& x : *it) {
        if (x.fecha != d)
            continue;
        if (x.segundos == segundos.value_or(0))
            return &x;
        if (!primero)
            primero = &x;
    }
    // A day whose rows all carry a time still names its service.
    return segundos ? nullptr : primero;
}

std::optional<QString> Datos::celdaServicios(int numero, FilaCalculo& fila, qint32 id)
{
    const QDate& p = periodo.proyeccion;
    auto fechaCelda = [&](const QString& nombre) { return FechaDeCelda(fila.celda(nombre).value_or(QString())); };
    switch (numero) {
    case kNumeroServicios: case kNumServ:
        return QString::number(ContadorOcurrencias(id));
    case kRazaToro: {
        {
            // The sire's number by his name: a read that fails is told there.
            EnRutina en(*this, kIdentificacionAnimal);
            leerAnimales();
        }
        if (!fila.tieneColumna(u"Toro"_s)) {
            // No name to read; going on, it is no sire.
            ElementoNoEncontrado(u"Toro"_s);
            return kGuion;
        }
        const std::optional<QString> celdaToro = fila.celda(u"Toro"_s);
        if (!celdaToro && reglas.toroNuloAlManejador && fila.tieneCelda(u"Toro"_s)) {
            UsoNoValidoDeNull();  // no name to look the sire up by
            return std::nullopt;
        }
        const QString toro = celdaToro.value_or(QString());
        std::optional<qint32> toroId;
        {
            EnRutina en(*this, kIdentificacionAnimal);
            const auto it = porNombre().constFind(toro.toLower());
            if (it != porNombre().cend())
                toroId = *it;
        }
        return toroId ? razaDe(*toroId) : kGuion;
    }
    case kToroUltServicio: case kEmpleadoServicio: {
        const QDate f = fechaCelda(u"fUltServicio"_s);
        const Celo* x = f.isValid() ? celoDelDia(id, f) : nullptr;
        if (!x)
            return kGuion;
        if (numero == kToroUltServicio) {
            asegurarToros();
            return nombreDe(x->toro);
        }
        if (!x->empleado || *x->empleado <= 0)
            return kGuion;
        if (!empleados) {
            Carga carga(*this);
            leerEntera(
                [&] {
                    empleados.emplace();
                    db::Statement st = c.prepare(u"SELECT IDEmpleado, Nombre FROM ListaEmpleados"_s);
                    while (st.next())
                        empleados->insert(st.int64(0), st.isNull(1) ? QString() : texto(st, 1));
                },
                [&] { empleados.emplace(); }, [this] { empleados.reset(); });
        }
        const auto it = empleados->constFind(*x->empleado);
        if (it == empleados->cend())
            return std::nullopt;  // a removed employee: no name to show
        return *it;  // an employee without a name leaves the cell empty
    }
    case kServicioPospartoMacho: {
        // The sire of the latest service between the latest calving before
        // the projection date and that date, both included.
        const Parto* parto = partoAntes(id, p, false);
        if (!parto)
            return kGuion;
        // The latest by the time of day too; the row of that moment is the
        // first entered, a heat as well as a service.
        leerCelos();
        const Celo* servicio = nullptr;
        for (const Celo& x : de(celos, id))
            if (x.servicio && x.fecha >= parto->fecha && x.fecha <= p
                && (!servicio || x.fecha > servicio->fecha
                    || (x.fecha == servicio->fecha && x.segundos > servicio->segundos)))
                servicio = &x;
        if (!servicio)
            return kGuion;
        const Celo* x = servicio;
        for (const Celo& y : de(celos, id))
            if (y.fecha == servicio->fecha && y.segundos == servicio->segundos) {
                x = &y;
                break;
            }
        asegurarToros();
        return nombreDe(x->toro);
    }
    case kServicioMachoRaza: {
        // The row of the latest service's moment, the first entered then.
        leerCelos();
        const Celo* ultimo = nullptr;
        for (const Celo& x : de(celos, id))
            if (x.servicio
                && (!ultimo || x.fecha > ultimo->fecha || (x.fecha == ultimo->fecha && x.segundos > ultimo->segundos)))
                ultimo = &x;
        const Celo* x = ultimo ? celoDelDia(id, ultimo->fecha, ultimo->segundos) : nullptr;
        return x && x->toro ? razaDe(x->toro) : kGuion;
    }
    default:
        return kGuion;
    }
}

}  // namespace basListados::calculadas
