/*
 * Serves the three semen windows from one fixed definition per mode, so that table names, captions
 * and switches come from De and not from the windows. Periodo builds the grid's query from that
 * definition and hands it back unrun with its parameters, while RevisarFila checks a typed row
 * through the same readers that give its date and quantity. Stock questions go to LibroSemen, and
 * CrearPajilla writes a new sire together with its semen item. Nothing is kept between calls
 * beyond the constant definitions.
 */
#include "inventory/MovimientoSemen.h"

#include "inventory/LibroKardex.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/LectorFecha.h"
#include "core/LectorNumero.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "records/CAnimal.h"

#include <cmath>

namespace MovimientoSemen {

// The definitions are function statics, so the returned reference stays valid for the life of the
// program. Two modes head their third field with another word than its column: counts show
// Observaciones under Proveedor, exits show Motivo under Responsable.
const Definicion& De(Modo modo)
{
    static const Definicion kInventario{
        QStringLiteral("FrmSemenInventario"), QStringLiteral("frmSemenInventario"), QStringLiteral("Inventario Semen"),
        QStringLiteral("Inventario Semen"),   QStringLiteral("Inventario"),         QStringLiteral("InventarioSemen"),
        QStringLiteral("Observaciones"),      QStringLiteral("Proveedor"),          true,
        false};
    static const Definicion kEntradas{
        QStringLiteral("FrmSemenEntradas"), QStringLiteral("frmSemenEntradas"), QStringLiteral("Entrada Semen"),
        QStringLiteral("Entradas Semen"),   QStringLiteral("Entradas"),         QStringLiteral("EntradasSemen"),
        QStringLiteral("Proveedor"),        QStringLiteral("Proveedor"),        true,
        false};
    static const Definicion kSalidas{
        QStringLiteral("FrmSemenSalidas"), QStringLiteral("frmSemenSalidas"), QStringLiteral("Salidas Semen"),
        QStringLiteral("Salidas Semen"),   QStringLiteral("Salidas"),         QStringLiteral("SalidasSemen"),
        QStringLiteral("Motivo"),          QStringLiteral("Responsable"),     false,
        true};
    switch (modo) {
    case Modo::Inventario:
        return kInventario;
    case Modo::Entradas:
        return kEntradas;
    case Modo::Salidas:
        // Exits leave the switch for the final return, which gives the function a result on every
        // path.
        break;
    }
    return kSalidas;
}

QStringList Campos(Modo modo)
{
    return {QStringLiteral("Fecha"), QStringLiteral("Elemento"), De(modo).tercerCampo, QStringLiteral("Cantidad")};
}

Consulta Periodo(Modo modo, const QDate& d, const QString& orden)
{
    const Definicion& m = De(modo);
    Consulta q;
    q.sql = QStringLiteral("SELECT Fecha, IDElemento AS Elemento, %1, Cantidad FROM %2 ").arg(m.tercerCampo, m.tabla);
    if (modo == Modo::Inventario) {
        // Every row of the latest count day on or before the date, whatever
        // time of day a row carries.
        q.sql += QStringLiteral("WHERE Fecha >= (SELECT date(max(Fecha)) FROM InventarioSemen WHERE Fecha < ?) "
                                "AND Fecha < date((SELECT date(max(Fecha)) FROM InventarioSemen WHERE Fecha < ?), "
                                "'+1 day')");
        // Each subquery takes its own copy of the bound, the day after the date. With a latest
        // count on 10 March at 08:00 and 15 March asked, the rows run from 10 March up to, not
        // including, 11 March. Without any count the subqueries are Null and no row matches.
        q.params = {d.addDays(1), d.addDays(1)};
    } else {
        q.sql += QStringLiteral("WHERE Fecha >= ? AND Fecha < ?");
        // addMonths stops at the end of a shorter month: 31 March starts from the last day of
        // February.
        q.params = {d.addMonths(-1), d.addDays(1)};
    }
    // Only a field of the grid sorts; the text never reaches the SQL otherwise.
    for (const QString& campo : Campos(modo))
        if (campo.compare(orden, Qt::CaseInsensitive) == 0)
            q.sql += QStringLiteral(" ORDER BY ") + campo;
    return q;
}

std::vector<Pajilla> Pajillas(db::Connection& c)
{
    // IDAnimal breaks ties, so sires with the same name keep a steady order.
    auto st = c.prepare(QStringLiteral("SELECT IDAnimal, Nombre FROM Animales WHERE EsPajilla <> 0 "
                                       "ORDER BY Nombre, IDAnimal"));
    std::vector<Pajilla> r;
    while (st.next())
        r.push_back({st.value(0).toLongLong(), st.value(1).toString()});
    return r;
}

std::optional<QDate> LeerFecha(const QString& texto)
{
    const QDate d = LectorFecha::Fecha(texto);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<qint64> LeerCantidad(const QString& texto)
{
    LectorNumero::Opciones o;
    o.negativos = false;
    o.entero = true;
    const auto n = LectorNumero::Numero(texto, o);
    if (!n)
        return std::nullopt;
    return qint64(*n);
}

// Stops at the first fault. The column numbers follow the order of Campos; the third field, column
// 2, is free and goes unchecked. A good date with a blank sire gives column 1, even if the
// quantity is wrong too.
std::optional<Fallo> RevisarFila(const QString& fecha, const QString& elemento, const QString& cantidad)
{
    if (!LeerFecha(fecha.trimmed()))
        return Fallo{0, kSinFecha};
    if (elemento.trimmed().isEmpty())
        return Fallo{1, kSinElemento};
    if (!LeerCantidad(cantidad))
        return Fallo{3, kCantidadMala};
    return std::nullopt;
}

// Rounding to two decimals first could change the result: 2.504 would become 2.50 and then 2,
// while rounding it once gives 3.
qint64 Disponible(db::Connection& c, qint64 toro, const QDate& dia)
{
    // The ledger's own rule, as CSemenInventario::ObtenerExistenciasSemenPorFecha
    // gives it; never the latest count day of the whole ledger.
    // The sum as it comes, taken to the whole number once (a half to even).
    return qint64(db::redondeoPar(LibroSemen::Disponible(c, toro, dia, false)));
}

std::optional<QDate> DiaInventario(db::Connection& c, qint64 toro, const QDate& dia)
{
    return LibroSemen::FechaInventario(c, toro, dia);
}

std::optional<qint64> CrearPajilla(db::Connection& c, const QString& nombre, const QString& procedimiento,
                                   const QString& modulo)
{
    // Set only after the commit, so a refusal by GrabarPajilla or an exception on the way leaves
    // it empty and the caller never gets the number of an uncommitted sire.
    std::optional<qint64> id;
    AtraparErrores(procedimiento, modulo, [&] {
        db::Transaction t(c.shared_from_this());
        const QDate hoy = Reloj::Hoy();
        CAnimal a(c);
        // The sire is named as the name was typed: edge blanks make another name.
        a.setNombreAnimal(nombre);
        a.setFechaIngresoSistema(hoy);
        a.setFechaNacimiento(hoy);
        a.setFechaIngresoGranja(hoy);
        a.setEsPajilla(true);
        a.setEsReproductor(true);
        if (!a.GrabarPajilla())
            return;
        const qint64 n = qint64(a.IDAnimal());
        // The semen item the supplies count makes its "Semen_" item from:
        // the sire's number, once.
        if (c.scalar(QStringLiteral("SELECT count(*) FROM ListaSemen WHERE IDElemento = ?"), {n}).toLongLong() == 0)
            EscritorTabla::Insertar(c, QStringLiteral("ListaSemen"),
                                    {{QStringLiteral("IDElemento"), n}, {QStringLiteral("Descripcion"), QString::number(n)}});
        t.commit();
        id = n;
    });
    return id;
}

}  // namespace MovimientoSemen
