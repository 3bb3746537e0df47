/*
 * Reads first milkings, drying-offs and milk recordings into memory for the reports. Each function
 * hands Compartir a text key and a lambda that runs the query, and returns a shared pointer to
 * const data, so a caller can't change what others may hold. Rows whose date can't be read are
 * left out.
 */
#include "reports/LecturasLeche.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "reports/LecturaInforme.h"
#include "reports/SeleccionInformes.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace LecturasLeche {

std::shared_ptr<const std::vector<Primero>> Primeros(const std::shared_ptr<db::Connection>& c)
{
    return SeleccionInformes::LecturaCompartida::Compartir<std::vector<Primero>>(c, u"ControlLechero.primeros"_s, [&] {
        std::vector<Primero> r;
        // The filter on EsPrimero drops nulls as well as zeros. No order is asked for, and an
        // animal may appear more than once.
        db::Statement st =
            c->prepare(u"SELECT IDAnimal, Fecha FROM ControlLechero WHERE EsPrimero <> 0 AND Fecha IS NOT NULL"_s);
        while (st.next()) {
            const QDate f = LecturaInforme::Fecha(st, 1);
            if (f.isValid())
                r.push_back({st.int32(0), f});
        }
        return r;
    });
}

std::shared_ptr<const std::unordered_map<qint32, std::vector<QDate>>> Secados(const std::shared_ptr<db::Connection>& c)
{
    using Mapa = std::unordered_map<qint32, std::vector<QDate>>;
    return SeleccionInformes::LecturaCompartida::Compartir<Mapa>(c, u"Secado"_s, [&] {
        Mapa r;
        db::Statement st = c->prepare(u"SELECT IDAnimal, Fecha FROM Secado WHERE Fecha IS NOT NULL"_s);
        while (st.next()) {
            const QDate f = LecturaInforme::Fecha(st, 1);
            if (f.isValid())
                r[st.int32(0)].push_back(f);
        }
        // The query gives no order, so each animal's days are sorted here, oldest first; repeated
        // days stay.
        for (auto& [id, v] : r)
            std::sort(v.begin(), v.end());
        return r;
    });
}

std::shared_ptr<const std::vector<Control>> Controles(const std::shared_ptr<db::Connection>& c, const QDate& desde,
                                                      const QDate& hasta)
{
    // Both days are part of the key, so different ranges never share a result: 1 to 31 January
    // 2000 gives "ControlLechero 2451545 2451575".
    const QString clave = u"ControlLechero %1 %2"_s.arg(desde.toJulianDay()).arg(hasta.toJulianDay());
    return SeleccionInformes::LecturaCompartida::Compartir<std::vector<Control>>(c, clave, [&] {
        std::vector<Control> r;
        // `hasta` itself is left out, so a caller who wants that day must pass the next one.
        db::Statement st = c->prepare(u"SELECT IDAnimal, Fecha, Litros, EsPrimero FROM ControlLechero "
                                      u"WHERE Fecha >= ? AND Fecha < ?"_s);
        st.bind(1, desde);
        st.bind(2, hasta);
        while (st.next()) {
            Control k;
            k.fecha = LecturaInforme::Fecha(st, 1);
            if (!k.fecha.isValid())
                continue;
            k.id = st.int32(0);
            // A null is not read as a number: `litros` keeps its initial value.
            if (!st.isNull(2))
                k.litros = st.real(2);
            k.primero = !st.isNull(3) && st.int64(3) != 0;
            k.segundos = LecturaInforme::SegundosDelDia(st, 1);
            r.push_back(k);
        }
        return r;
    });
}

}  // namespace LecturasLeche
