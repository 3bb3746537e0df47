/*
 * Saves, reads and retires single paddocks straight against the database. Guardar checks the typed
 * area first, then writes the name and the description inside one transaction, so the number that
 * CPotrero::Crear returns can feed the description step. Borrar passes numbered steps through a
 * trap the caller may supply, and each answer decides whether the next step runs. No state is kept
 * between calls: the connection and the arguments carry everything.
 */
#include "paddocks/DetallePotrero.h"

#include "core/LectorNumero.h"
#include "paddocks/CPotrero.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "records/RegistroComun.h"

#include <optional>

namespace DetallePotrero {

LectorNumero::Lectura LeerArea(const QString& texto)
{
    return LectorNumero::Leer(texto, {.negativos = false});
}

Guardado Guardar(db::Connection& c, qint32 idPotrero, bool nombreCambiado, const QString& nombre, bool conDescripcion,
                 const Descripcion& d, QString* error)
{
    // The flags are raised as each write is done, so a refused area returns them all false with
    // the number passed in.
    Guardado g;
    g.idPotrero = idPotrero;
    const bool nuevo = idPotrero == 0;
    // An area that is no number stops the save before anything is written.
    const LectorNumero::Lectura area = LeerArea(d.area);
    // An empty box is let through here and only text that cannot be read is refused. Without
    // conDescripcion the area is not looked at, so a bad one cannot block a change of name.
    if (conDescripcion && !area && !area.vacia()) {
        if (error)
            *error = LectorNumero::Mensaje(area, d.area, kNombreArea);
        return g;
    }
    db::Transaction t(c.shared_from_this());
    if (nombreCambiado) {
        if (nuevo) {
            g.idPotrero = CPotrero::Crear(c, nombre);
            g.creado = true;
        } else {
            CPotrero::CambiarNombre(c, idPotrero, nombre);
        }
        g.nombreGuardado = true;
    }
    // The number is still 0 when a new paddock came without a changed name; there is then no row
    // to describe and the description is skipped.
    if (conDescripcion && d.idPastoreo != 0 && g.idPotrero != 0) {
        CPotrero::GuardarDescripcion(c, g.idPotrero,
                                     {area.valor, d.fuentesDeAgua, d.tipoPasto, d.topografia, d.idPastoreo});
        g.descripcionGuardada = true;
    }
    t.commit();
    return g;
}

std::optional<Descripcion> Leer(db::Connection& c, qint32 idPotrero)
{
    db::Statement st = c.prepare(QStringLiteral(
        "SELECT Area, FuentesDeAgua, TipoPasto, Topografia, IDPastoreo FROM Potreros WHERE IDPotrero = ?"));
    st.bind(1, idPotrero);
    if (!st.next())
        return std::nullopt;
    Descripcion d;
    // As a number reads as text: its fifteen digits, so a save of the box
    // stores the area it showed.
    if (!st.value(0).isNull())
        d.area = QString::number(st.value(0).toDouble(), 'g', 15);
    d.fuentesDeAgua = st.value(1).toString();
    d.tipoPasto = st.value(2).toString();
    d.topografia = st.value(3).toString();
    d.idPastoreo = st.value(4).toInt();
    return d;
}

std::vector<AnimalEnPotrero> AnimalesEnFecha(db::Connection& c, qint32 idPotrero, const QDate& dia)
{
    std::vector<AnimalEnPotrero> r;
    db::Statement st = c.prepare(QStringLiteral(
        "SELECT IDAnimal, Nombre, FechaEntrada FROM cns_Pastoreo WHERE IDPotrero = ?1 AND FechaEntrada < ?2 "
        "AND (FechaSalida IS NULL OR FechaSalida >= ?2) ORDER BY Nombre, IDAnimal"));
    st.bind(1, idPotrero);
    // The bound is the day after, so an entry at any hour of the day counts. For the 10th the
    // limit is the 11th: a stay entered on the 10th is listed, one that left on the 10th is not.
    st.bind(2, registro::DiaSiguiente(dia));
    while (st.next())
        r.push_back({st.value(0).toInt(), st.value(1).toString(), db::toDateTime(st.value(2)).date()});
    return r;
}

Borrado Borrar(db::Connection& c, qint32 idPotrero, const CorrerPaso& correr)
{
    // Without a trap the steps run directly and a db::Error reaches the caller.
    const CorrerPaso paso = correr ? correr : CorrerPaso([](int, const std::function<void()>& cuerpo) {
        cuerpo();
        return true;
    });
    // Starts true so that a failed read the caller chooses to pass does not look like a missing
    // row.
    bool existe = true;
    if (!paso(3, [&] {
            existe = !c.scalar(QStringLiteral("SELECT 1 FROM Potreros WHERE IDPotrero = ?"), {idPotrero}).isNull();
        }))
        return Borrado::NoExiste;
    if (!existe)
        return Borrado::NoExiste;
    if (idPotrero == 0 || idPotrero == 1)
        return Borrado::Protegido;
    // Stays empty unless the count succeeds, which keeps a failed count apart from a count of
    // zero.
    std::optional<qint64> animales;
    if (!paso(5, [&] {
            animales = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Pastoreo WHERE IDPotrero = ? AND FechaSalida IS NULL"),
                                {idPotrero})
                           .toLongLong();
        })
        || !animales)
        return Borrado::NoExiste;
    if (*animales > 0)
        return Borrado::ConAnimales;
    if (!paso(6, [&] { CPotrero::Desactivar(c, idPotrero); }))
        return Borrado::NoExiste;
    return Borrado::Desactivado;
}

QString TextoBorrado(Borrado b)
{
    switch (b) {
    case Borrado::Protegido:
        return QStringLiteral("No se puede borrar el potrero inicial o Todos los potreros.");
    case Borrado::ConAnimales:
        return QStringLiteral("El potrero no se puede borrar por que tiene animales.\r\n"
                              "Traslade los animales antes de borrar el potrero");
    // Desactivado and NoExiste both give an empty text, so a caller that must tell them apart
    // needs the enum value.
    default:
        return {};
    }
}

}  // namespace DetallePotrero
