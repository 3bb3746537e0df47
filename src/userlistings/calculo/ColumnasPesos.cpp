#include "userlistings/calculo/DatosPaso.h"

#include "core/CParametrosVarios.h"
#include "core/db/Connection.h"
#include "records/RegistroComun.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace personalizado::calculo {

// The weight look-ups of the weighing record, each as one statement over the
// listed animals: the same conditions as the per-animal reads, one seek per
// animal inside it.

namespace {

std::optional<qint64> entero(db::Connection& c, std::optional<double> (*ajuste)(db::Connection&))
{
    const std::optional<double> d = ajuste(c);
    return d ? std::optional(registro::RedondearPar(*d)) : std::nullopt;
}

QString dias(qint64 n) { return (n < 0 ? u"-"_s : u"+"_s) + QString::number(std::abs(n)) + u" days"_s; }

QHash<qint32, double> entore(db::Connection& c, const QDate& fecha, const QString& claves)
{
    QHash<qint32, double> r;
    const auto margen = entero(c, &CParametrosVarios::MargenPesoAjustado);
    if (!margen)
        return r;
    // The latest seasonal service before the date, then the weighing
    // nearest its day within the margin.
    db::Statement st = c.prepare(
        u"SELECT k.id, (SELECT p.Peso FROM (SELECT date(MAX(cs.Fecha)) AS d FROM CaloresServicios cs "
        "WHERE cs.IDAnimal = k.id AND cs.EsServicio <> 0 AND cs.EsEstacional <> 0 AND cs.Fecha < ?1) s, Pesajes p "
        "WHERE s.d IS NOT NULL AND p.IDAnimal = k.id AND p.Fecha >= date(s.d, ?2) AND p.Fecha < date(s.d, ?3) "
        "ORDER BY abs(julianday(date(p.Fecha)) - julianday(s.d)) LIMIT 1) FROM %1 k"_s.arg(claves));
    st.bindAll({fecha, dias(-*margen), dias(*margen + 1)});
    while (st.next())
        r.insert(qint32(st.int64(0)), st.real(1));
    return r;
}

QHash<qint32, double> crias(db::Connection& c, const char* columna, const QDate& fecha, const QString& claves)
{
    // Each offspring's weighing on its birth (weaning) day, under its sire
    // and under its dam.
    QHash<qint32, double> r;
    const QString parte = u"SELECT a.%1 AS padre, p.Peso AS peso FROM Pesajes p JOIN Animales a ON a.IDAnimal = p.IDAnimal "
                          "WHERE a.%1 IN (SELECT id FROM %2) AND date(p.Fecha) = date(a.%3) AND p.Fecha < ?1"_s;
    const QString col = QString::fromLatin1(columna);
    db::Statement st = c.prepare(u"SELECT padre, AVG(peso) FROM (%1 UNION ALL %2) GROUP BY padre"_s.arg(
        parte.arg(u"IDPadre"_s, claves, col), parte.arg(u"IDMadre"_s, claves, col)));
    st.bindAll({fecha});
    while (st.next())
        if (!st.isNull(1))
            r.insert(qint32(st.int64(0)), registro::FormatoDecimales(st.real(1), 2).toDouble());
    return r;
}

QHash<qint32, double> ganancias(db::Connection& c, int cual, const QDate& fecha, const QString& claves)
{
    // The birth weighing, the weaning one up to the date and the last up to it.
    QHash<qint32, double> r;
    db::Statement st = c.prepare(
        u"SELECT k.id, n.rowid, n.Peso, d.rowid, d.Peso, u.rowid, u.Peso FROM %1 k JOIN Animales a ON a.IDAnimal = k.id "
        "LEFT JOIN Pesajes n ON n.rowid = (SELECT p.rowid FROM Pesajes p WHERE p.IDAnimal = k.id "
        "AND date(p.Fecha) = date(a.Nacimiento) LIMIT 1) "
        "LEFT JOIN Pesajes d ON d.rowid = (SELECT p.rowid FROM Pesajes p WHERE p.IDAnimal = k.id "
        "AND date(p.Fecha) = date(a.FechaDestete) AND p.Fecha < ?1 LIMIT 1) "
        "LEFT JOIN Pesajes u ON u.rowid = (SELECT p.rowid FROM Pesajes p WHERE p.IDAnimal = k.id "
        "AND p.Fecha IS NOT NULL AND p.Fecha < ?1 ORDER BY p.Fecha DESC, p.rowid DESC LIMIT 1)"_s.arg(claves));
    st.bindAll({fecha.addDays(1)});
    while (st.next()) {
        const int inicio = cual == 3 ? 3 : 1;  // weaning, else birth
        const int fin = cual == 4 ? 3 : 5;     // weaning, else the last
        if (!st.isNull(inicio) && !st.isNull(fin))
            r.insert(qint32(st.int64(0)), st.real(fin + 1) - st.real(inicio + 1));
    }
    return r;
}

QHash<qint32, double> ajustados(db::Connection& c, qint64 edad, const QDate& fecha, const QString& claves)
{
    QHash<qint32, double> r;
    const auto margen = entero(c, &CParametrosVarios::MargenPesoAjustado);
    if (!margen)
        return r;
    const auto machos = entero(c, &CParametrosVarios::PesoNacimientoMachos);
    const auto hembras = entero(c, &CParametrosVarios::PesoNacimientoHembras);
    // The weighing nearest the target age within the margin, up to the date;
    // the birth weight from the birth day's weighing, else the default.
    db::Statement st = c.prepare(
        u"SELECT k.id, date(a.Nacimiento), a.Sexo, (SELECT p.Peso FROM Pesajes p WHERE p.IDAnimal = k.id "
        "AND p.Fecha >= date(a.Nacimiento) AND p.Fecha < date(a.Nacimiento, '+1 days') LIMIT 1), "
        "x.Fecha, x.Peso FROM %1 k JOIN Animales a ON a.IDAnimal = k.id "
        "JOIN Pesajes x ON x.rowid = (SELECT p.rowid FROM (SELECT date(b.Nacimiento) AS n FROM Animales b "
        "WHERE b.IDAnimal = k.id) t, Pesajes p WHERE p.IDAnimal = k.id AND p.Fecha >= date(t.n, ?2) "
        "AND p.Fecha < date(t.n, ?3) AND p.Fecha < ?1 "
        "ORDER BY abs(julianday(date(p.Fecha)) - julianday(date(t.n, ?4))) LIMIT 1) "
        "WHERE a.Nacimiento IS NOT NULL"_s.arg(claves));
    st.bindAll({fecha.addDays(1), dias(edad - *margen), dias(edad + *margen + 1), dias(edad)});
    while (st.next()) {
        const QDate nacimiento = DiaDe(st, 1);
        const QDate dia = DiaDe(st, 4);
        if (!nacimiento.isValid() || !dia.isValid())
            continue;
        double b = 0;
        if (!st.isNull(3)) {
            b = st.real(3);
        } else {
            const bool macho = !st.isNull(2) && st.int64(2) == 0;
            const auto defecto = macho ? machos : hembras;
            b = defecto ? double(*defecto) : 0;
        }
        const qint64 transcurridos = nacimiento.daysTo(dia);
        if (transcurridos <= 0)
            continue;  // a weighing on the birth day says nothing about growth
        r.insert(qint32(st.int64(0)),
                 registro::FormatoDecimales((st.real(5) - b) / double(transcurridos) * double(edad) + b, 2).toDouble());
    }
    return r;
}

}  // namespace

QHash<qint32, double> PesosEnFecha(db::Connection& c, int cual, const QDate& fecha, const QString& claves)
{
    static const qint64 kEdades[] = {730, 490, 240, 120};
    switch (cual) {
    case 0:
        return entore(c, fecha, claves);
    case 1:
        return crias(c, "Nacimiento", fecha, claves);
    case 2:
        return crias(c, "FechaDestete", fecha, claves);
    case 3: case 4: case 5:
        return ganancias(c, cual, fecha, claves);
    default:
        return ajustados(c, kEdades[cual - 6], fecha, claves);
    }
}

QHash<qint32, QString> GananciasAcumuladas(db::Connection& c, const QString& claves)
{
    // The last weighing's gain since birth: from the first weighing's weight
    // when it came within the first days, else from the sex's default
    // birth weight (a Null sex a female's).
    QHash<qint32, QString> r;
    const auto diasPrimerPeso = entero(c, &CParametrosVarios::DiasPrimerPeso);
    const auto machos = entero(c, &CParametrosVarios::PDefectoMachos);
    const auto hembras = entero(c, &CParametrosVarios::PDefectoHembras);
    db::Statement st = c.prepare(
        u"SELECT k.id, w.Peso, w.Fecha, a.Nacimiento, a.Sexo, "
        "(SELECT MIN(m.Fecha) FROM Pesajes m WHERE m.IDAnimal = k.id), "
        "(SELECT f.Peso FROM (SELECT date(MIN(m.Fecha)) AS d FROM Pesajes m WHERE m.IDAnimal = k.id) t, Pesajes f "
        "WHERE f.IDAnimal = k.id AND f.Fecha >= t.d AND f.Fecha < date(t.d, '+1 days') LIMIT 1) "
        "FROM %1 k JOIN Animales a ON a.IDAnimal = k.id "
        "JOIN Pesajes w ON w.rowid = (SELECT x.rowid FROM Pesajes x WHERE x.IDAnimal = k.id AND x.Fecha IS NOT NULL "
        "ORDER BY x.Fecha DESC, x.rowid DESC LIMIT 1)"_s.arg(claves));
    while (st.next()) {
        const QDate l = DiaDe(st, 2), n = DiaDe(st, 3), f = DiaDe(st, 5);
        if (!l.isValid() || !n.isValid() || l == n || !f.isValid())
            continue;
        const double w = st.real(1);
        double cifra = 0;
        if (diasPrimerPeso && n.daysTo(f) < *diasPrimerPeso) {
            const qint64 d = f.daysTo(l);
            if (d <= 0)
                continue;  // the only weighing lies within the first days
            cifra = (w - st.real(6)) / double(d);
        } else {
            const bool macho = !st.isNull(4) && st.int64(4) == 0;
            const auto defecto = macho ? machos : hembras;
            const qint64 d = n.daysTo(l);
            if (!defecto || d <= 0)
                continue;
            cifra = (w - double(*defecto)) / double(d);
        }
        if (std::isfinite(cifra))
            r.insert(qint32(st.int64(0)), registro::FormatoDecimales(cifra, 3));
    }
    return r;
}

std::optional<QString> DatosPaso::celdaPesos(int codigo, qint32 id)
{
    if (codigo == 10) {
        if (!gananciasAcumuladas) {
            Carga carga(*this);
            gananciasAcumuladas = GananciasAcumuladas(c, claves());
        }
        return gananciasAcumuladas->value(id, kGuion);
    }
    auto& mapa = pesos[size_t(codigo)];
    if (!mapa) {
        Carga carga(*this);
        mapa = PesosEnFecha(c, codigo, periodo.proyeccion, claves());
    }
    const double v = mapa->value(id);
    return v == 0 ? kGuion : QString::number(v);
}

}  // namespace personalizado::calculo
