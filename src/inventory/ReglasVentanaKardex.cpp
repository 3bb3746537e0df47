#include "inventory/ReglasVentanaKardex.h"

#include "inventory/CEmbrionKardexSalida.h"
#include "inventory/CKardexEntrada.h"
#include "inventory/CKardexInventario.h"
#include "inventory/CKardexSalida.h"
#include "inventory/ReglasKardex.h"

#include "core/LectorFecha.h"
#include "core/LectorNumero.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"

#include <cmath>

namespace ReglasVentanaKardex {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool vacio(const QVariant& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() || v.toString().trimmed() == QLatin1String("0");
}

// The stored row's date, empty for a new row: a stored row of a closed
// month takes no change at all.
QString fechaGuardada(db::Connection& c, Ventana v, qint64 id)
{
    if (id <= 0)
        return {};
    switch (v) {
    case Ventana::Entradas: {
        CKardexEntrada e(c);
        e.Init(id);
        return e.IDEntradaKardex == id ? e.Fecha : QString();
    }
    case Ventana::Inventario: {
        CKardexInventario i(c);
        i.Init(id);
        return i.Fecha;
    }
    case Ventana::Salidas: {
        CKardexSalida s(c);
        s.Init(id);
        return s.Fecha;
    }
    }
    return {};
}

QString textoFecha(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(Qt::ISODate);
    return v.toString();
}

}  // namespace

QDate MesAntes(const QDate& dia)
{
    // QDate::addMonths already falls back to the month's last day.
    return dia.addMonths(-1);
}

Rango RevisarRango(Ventana v, const QDate& desde, const QDate& hasta, const QDate& hoy)
{
    Rango r{desde, hasta, {}, false};
    if (hasta > hoy) {
        r.hasta = hoy;
        r.mensaje = QStringLiteral("La fecha \"hasta\" no debe ser mayor a la fecha actual");
    } else if (desde > hoy) {
        r.desde = v == Ventana::Entradas ? hoy : v == Ventana::Inventario ? MesAntes(hasta) : MesAntes(hoy);
        r.mensaje = QStringLiteral("La fecha \"desde\" no debe ser mayor a la fecha actual");
    } else if (desde > hasta) {
        r.desde = MesAntes(hasta);
        r.mensaje = QStringLiteral("La fecha \"desde\" no debe ser mayor a la fecha \"hasta\"");
    } else {
        r.recargar = true;
    }
    return r;
}

QString RevisarCelda(db::Connection& c, Ventana v, const Celda& celda)
{
    if (!ReglasKardex::EsModificable(c, fechaGuardada(c, v, celda.idFila)))
        return QStringLiteral("No se puede modificar el registro, pues ya está cerrado.") + kCrLf;
    QString r;
    if (v == Ventana::Entradas && celda.campo.compare(QLatin1String("IDProveedor"), Qt::CaseInsensitive) == 0) {
        bool numero = false;
        celda.valor.toString().toLongLong(&numero);
        if (!numero || celda.valor.isNull())
            r += QStringLiteral("El proveedor no existe. Debe crearlo primero en el registro de proveedores.") + kCrLf;
    } else if (celda.campo.compare(QLatin1String("Fecha"), Qt::CaseInsensitive) == 0) {
        const auto dia = Dia(celda.valor, celda.valor.toString());
        if (dia && !ReglasKardex::EsModificable(c, dia->toString(Qt::ISODate)))
            r += QStringLiteral("No se puede crear el registro, pues la fecha que intenta ingresar ya está cerrada.") +
                 kCrLf;
    }
    return r;
}

std::optional<QDate> Dia(const QVariant& fecha, const QString& texto)
{
    if (fecha.metaType().id() == QMetaType::QDate)
        return fecha.toDate();
    if (fecha.metaType().id() == QMetaType::QDateTime)
        return fecha.toDateTime().date();
    for (const QString& t : {textoFecha(fecha), texto}) {
        if (t.trimmed().isEmpty())
            continue;
        if (const auto d = ReglasKardex::Dia(t.trimmed()))
            return d;
        if (const auto d = LectorFecha::Momento(t.trimmed()))
            return d->date();
    }
    return std::nullopt;
}

std::optional<double> Cantidad(const Fila& f)
{
    if (f.cantidad.isValid() && !f.cantidad.isNull()) {
        const int t = f.cantidad.metaType().id();
        if (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Float)
            return f.cantidad.toDouble();
    }
    const QString texto = f.cantidadTexto.trimmed().isEmpty() ? f.cantidad.toString() : f.cantidadTexto;
    return LectorNumero::Numero(texto.trimmed());
}

Rechazo RevisarFila(db::Connection& c, Ventana v, const Fila& f)
{
    Rechazo r;
    const auto dia = Dia(f.fecha, f.fechaTexto);
    if (f.fechaTexto.trimmed().isEmpty() || !dia) {
        r.lineas = QStringLiteral("Debe relacionar la transacción con una fecha válida.") + kCrLf;
        r.columna = 0;
        return r;
    }
    if (f.elementoTexto.trimmed().isEmpty() || f.idElemento <= 0) {
        r.lineas = QStringLiteral("Debe relacionar algún elemento en la transacción.") + kCrLf;
        r.columna = 1;
        return r;
    }
    const auto cantidad = Cantidad(f);
    const bool cantidadMala = !cantidad || *cantidad < 0;
    if (v != Ventana::Salidas) {
        if (cantidadMala) {
            r.lineas = QStringLiteral("Cantidad no válida.") + kCrLf;
            r.columna = 3;
        }
        return r;
    }
    if (cantidadMala) {
        r.lineas += QStringLiteral("Cantidad no válida.") + kCrLf;
        r.columna = 2;
    }
    if (vacio(f.motivo))
        r.lineas += QStringLiteral("Debe seleccionar un motivo de salida.") + kCrLf;
    if (vacio(f.cuenta))
        r.lineas += QStringLiteral("Debe seleccionar una cuenta de kardex") + kCrLf;
    CKardexSalida guardada(c);
    if (f.idFila > 0) {
        guardada.Init(f.idFila);
        // A mirrored semen exit names its sire: another item would leave it behind.
        if (guardada.IDSalidaSemen > 0 && guardada.IDElemento() != f.idElemento)
            r.lineas += QStringLiteral("Elimine la salida y regístrela de nuevo.") + kCrLf;
    }
    CKardexSalida s(c);
    s.IDSalidaKardex = f.idFila;
    if (!s.ValidarSalidaEnFechaDesdeCurativa(cantidad.value_or(0), f.idElemento, *dia))
        r.lineas += s.Error() + kCrLf;
    return r;
}

QString TextoDisponible(db::Connection& c, qint64 idElemento, const QDate& dia)
{
    return TextoCantidadDisponible(ReglasKardex::Disponible(c, idElemento, dia, ReglasKardex::kKardex, false));
}

QString TextoCantidadDisponible(double disponible)
{
    // The sum as it comes, taken to the whole number once: a half to even
    // (3.496 gives 3, not 3.5 and then 4).
    return QStringLiteral("Cantidad Disponible: ") + QString::number(qint64(db::redondeoPar(disponible)));
}

double ValorSalida(db::Connection& c, qint64 idElemento, const QDate& dia, double cantidad)
{
    CKardexSalida s(c);
    return ReglasKardex::Moneda(cantidad * s.ObtenerValorPonderadoEnFecha(idElemento, dia));
}

qint64 BuscarElemento(db::Connection& c, const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return 0;
    const QVariant id = c.scalar(QStringLiteral("SELECT IDElemento FROM ListaElementos WHERE trim(Descripcion) = trim(?) "
                                                "COLLATE NOCASE_ES ORDER BY IDElemento LIMIT 1"),
                                 {texto});
    return id.isNull() ? 0 : id.toLongLong();
}

QString RevisarEliminarEntrada(db::Connection& c, qint64 idEntradaKardex)
{
    CEmbrionKardexSalida e(c);
    if (e.ValidarEmbrionConSalidaDesdeEntradaKardex(idEntradaKardex))
        return {};
    return e.Error() + kCrLf + kCrLf + QStringLiteral("Elimine primero la salida para poder eliminar esta entrada.");
}

QString RevisarEliminarInventario(db::Connection& c, qint64 idInventarioKardex)
{
    CEmbrionKardexSalida e(c);
    if (e.ValidarEmbrionConSalidaDesdeInventarioKardex(idInventarioKardex))
        return {};
    return e.Error() + kCrLf + kCrLf + QStringLiteral("Elimine primero la salida para poder eliminar este inventario.");
}

}  // namespace ReglasVentanaKardex
