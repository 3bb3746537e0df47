/*
 * Reads groups, animals and memberships for lists, and opens new memberships through CGrupoAnimal.
 * The list queries share one reader that depends on column order, and days are compared as
 * half-open ranges so that a time of day does not matter. The key functions turn ids into item
 * keys, and LeerClave turns those back into ids.
 */
#include "entry/GruposAnimales.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "records/CGrupoAnimal.h"

namespace GruposAnimales {

namespace {

// Drops the time of day. A null gives an invalid QDate, which is how an open membership shows.
QDate dia(const QVariant& v)
{
    return v.isNull() ? QDate() : db::toDateTime(v).date();
}

// Columns are read by position: id, text and, with `conGrupo`, group and exit date. A query passed
// here must keep that order.
QList<Fila> leer(db::Connection& c, const QString& sql, const QVariantList& p, bool conGrupo)
{
    QList<Fila> filas;
    db::Statement st = c.prepare(sql);
    st.bindAll(p);
    while (st.next()) {
        Fila f;
        f.id = st.value(0).toLongLong();
        f.texto = st.value(1).toString();
        if (conGrupo) {
            f.grupo = st.value(2).toLongLong();
            f.salida = dia(st.value(3));
        }
        filas << f;
    }
    return filas;
}

}  // namespace

QList<Fila> Grupos(db::Connection& c)
{
    return leer(c, QStringLiteral("SELECT IDGrupo, Descripcion FROM ListaGrupo ORDER BY Descripcion"), {}, false);
}

// An animal entered or gone at 15:00 on the 10th is compared with the 11th, so both count for the
// 10th. The IS NOT NULL is needed because a single null inside NOT IN would empty the whole list.
// Without `presentes` the day is ignored and no order is asked for.
QList<Fila> Animales(db::Connection& c, bool presentes, const QDate& d)
{
    if (!presentes)
        return leer(c, QStringLiteral("SELECT IDAnimal, Nombre FROM Animales"), {}, false);
    // Day granularity: anything stamped on the day counts as on the day.
    return leer(c,
                QStringLiteral("SELECT IDAnimal, Nombre FROM Animales "
                               "WHERE IDAnimal IN (SELECT IDAnimal FROM EntradaAnimales WHERE Fecha < ?1) "
                               "AND IDAnimal NOT IN (SELECT IDAnimal FROM SalidaAnimales WHERE Fecha < ?1 AND IDAnimal IS NOT NULL) "
                               "ORDER BY Nombre"),
                {d.addDays(1)}, false);
}

QList<Fila> Miembros(db::Connection& c, qint64 grupo, const QDate& d)
{
    // For the 10th, ?2 is the 11th: an entry late on the 10th is in, an exit on the 10th is out,
    // and an exit on the 11th is still a member.
    return leer(c,
                QStringLiteral("SELECT IDAnimal, Nombre, IDGrupo, FechaSalida FROM cns_Grupos "
                               "WHERE IDGrupo = ?1 AND FechaEntrada < ?2 AND (FechaSalida >= ?2 OR FechaSalida IS NULL) "
                               "ORDER BY Nombre"),
                {grupo, d.addDays(1)}, true);
}

QList<Fila> GruposDelAnimal(db::Connection& c, qint64 animal)
{
    return leer(c,
                QStringLiteral("SELECT IDGrupo, Descripcion FROM cns_Grupos WHERE IDAnimal = ? AND FechaSalida IS NULL "
                               "ORDER BY Descripcion"),
                {animal}, false);
}

QString Ingresar(db::Connection& c, qint64 animal, qint64 grupo, const QDate& d, bool* avisado,
                 const QString& procedimiento, const QString& modulo)
{
    if (avisado)
        *avisado = false;
    CGrupoAnimal g(c);
    // Set before the checks and the save, so that a failure in either is told under the caller's
    // routine.
    if (!procedimiento.isEmpty())
        g.setTrampa(procedimiento, modulo);
    g.IDAnimal = qint32(animal);
    g.IDGrupo = qint32(grupo);
    g.FechaEntrada = d.toString(Qt::ISODate);
    const QString rechazo = g.ValidarDatos();
    if (rechazo == CGrupoAnimal::YaEnElGrupo())
        return QStringLiteral("El animal ya está presente en este grupo.");
    // Any other refusal (a group deleted meanwhile or unreadable) in its own words.
    if (!rechazo.isEmpty()) {
        // A failed read is known only by this sentence inside the refusal; if CGrupoAnimal changes
        // its wording, this must follow.
        if (avisado)
            *avisado = rechazo.contains(QStringLiteral("No se pudo leer el grupo."));
        return rechazo.trimmed().replace(registro::kCrLf, QStringLiteral("\n"));
    }
    if (!g.Guardar()) {
        if (avisado)
            *avisado = true;
        return QStringLiteral("No se pudo guardar el animal en el grupo.");
    }
    return {};
}

QList<Estancia> Historia(db::Connection& c, qint64 animal)
{
    QList<Estancia> r;
    // The description comes from a subquery, so a stay in a deleted group is still listed, with an
    // empty text. The rowid settles entries with equal dates.
    db::Statement st = c.prepare(QStringLiteral(
        "SELECT g.IDGrupo, g.FechaEntrada, g.FechaSalida, "
        "(SELECT l.Descripcion FROM ListaGrupo l WHERE l.IDGrupo = g.IDGrupo) "
        "FROM Grupos g WHERE g.IDAnimal = ? ORDER BY g.FechaEntrada, g.rowid"));
    st.bindAll({animal});
    while (st.next())
        r << Estancia{st.value(0).toLongLong(), dia(st.value(1)), dia(st.value(2)), st.value(3).toString()};
    return r;
}

QList<Fila> ListaHistoria(db::Connection& c)
{
    // Sorting uses the stored name and not the bracketed text, so animals that are gone stay in
    // their alphabetical place.
    return leer(c,
                QStringLiteral("SELECT IDAnimal, CASE WHEN Presente <> 0 THEN Nombre ELSE '[' || Nombre || '  NP]' END "
                               "FROM Animales ORDER BY Nombre"),
                {}, false);
}

QString ClaveAnimal(qint64 animal)
{
    return QStringLiteral("k%1").arg(animal, 10, 10, QLatin1Char('0'));
}

QString ClaveGrupo(qint64 grupo)
{
    return QStringLiteral("k%1").arg(grupo, 4, 10, QLatin1Char('0'));
}

QString ClaveMiembro(qint64 animal, qint64 grupo)
{
    // Animal 42 in group 7 gives "k0000000042G0007".
    return ClaveAnimal(animal) + QStringLiteral("G%1").arg(grupo, 4, 10, QLatin1Char('0'));
}

Clave LeerClave(const QString& clave)
{
    Clave r;
    if (!clave.startsWith(QLatin1Char('k')))
        return r;
    const qsizetype g = clave.indexOf(QLatin1Char('G'));
    // In "k0000000042G0007" the G is at index 11, so ten digits are taken and give 42. Without a
    // G, -1 takes the rest: "k0007" gives 7 and leaves `grupo` at 0. A key without the leading k
    // gives zeros.
    r.numero = clave.mid(1, g < 0 ? -1 : g - 1).toLongLong();
    if (g >= 0)
        r.grupo = clave.mid(g + 1).toLongLong();
    return r;
}

}  // namespace GruposAnimales
