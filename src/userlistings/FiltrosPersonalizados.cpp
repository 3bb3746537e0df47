/*
 * Reads and writes saved filters through the shared connection `m_c`: a header row in
 * FiltroPersonalizado and its criteria rows in FiltroPersonalizadoDetalle. Lookups run inside
 * AtraparErrores and local writes inside EnTransaccion, so their callers get a plain result, while
 * ClonarDetalle leaves both the transaction and the errors to its caller. The header object
 * carries the current number and name: a lookup, Guardar or Agregar sets the number that
 * Renombrar, Usos, EliminarFiltroGuardado and ClonarDetalle then work on. Criteria travel in bulk
 * between the work table Filtro and the saved rows, and InstalarFiltrosGuardados hooks loading and
 * storing into basReportes.
 */
#include "userlistings/FiltrosPersonalizados.h"
#include "userlistings/TransaccionAtrapada.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "utilities/basReportes.h"

using namespace Qt::StringLiterals;

namespace personalizado {

namespace {

const QString kModulo = u"CFILTROPERSONALIZADO"_s;
const QString kModuloDetalle = u"CFILTROPERSONALIZADODETALLE"_s;
// Table numbers for EliminarConRegistro, which takes a number where the SQL here uses a name; each
// must stay paired with its table.
constexpr int kTablaFiltro = 40;
constexpr int kTablaDetalle = 41;

// Returned as a QVariant so that it can stand directly in the lists of bound values.
QVariant ahora() { return Reloj::Ahora(); }

}  // namespace

CFiltroPersonalizado::CFiltroPersonalizado(std::shared_ptr<db::Connection> c) : m_c(std::move(c)) {}

bool CFiltroPersonalizado::ObtenerFiltroPersonalizado(qint32 id)
{
    bool hallado = false;
    AtraparErrores(u"ObtenerFiltroPersonalizado"_s, kModulo, [&] {
        db::Statement st =
            m_c->prepare(u"SELECT IDFiltroPersonalizado, Nombre FROM FiltroPersonalizado WHERE IDFiltroPersonalizado = ?"_s);
        st.bindAll({id});
        // The properties are written only once a row is there, so a miss keeps the previous filter
        // loaded.
        if ((hallado = st.next())) {
            IDFiltroPersonalizado = st.value(0).toInt();
            Nombre = st.value(1).toString();
        }
    }, 1);
    return hallado;
}

// Names can repeat, since Agregar never checks them. The lowest number wins, the same choice
// Guardar makes.
bool CFiltroPersonalizado::BuscarPorNombre(const QString& nombre)
{
    bool hallado = false;
    AtraparErrores(u"BuscarPorNombre"_s, kModulo, [&] {
        db::Statement st = m_c->prepare(u"SELECT IDFiltroPersonalizado, Nombre FROM FiltroPersonalizado "
                                        "WHERE Nombre = ? ORDER BY IDFiltroPersonalizado"_s);
        st.bindAll({nombre});
        if ((hallado = st.next())) {
            IDFiltroPersonalizado = st.value(0).toInt();
            Nombre = st.value(1).toString();
        }
    }, 1);
    return hallado;
}

// The number already in the object plays no part. With "Toros" stored as 3 and 7, an object
// holding 7 stamps row 3 and leaves with number 3.
bool CFiltroPersonalizado::Guardar()
{
    // Held apart from the property until the transaction has succeeded, so a failed write cannot
    // leave the object with a number that was never stored.
    qint32 id = 0;
    const bool ok = EnTransaccion(m_c, u"Guardar"_s, kModulo, [&] {
        const QVariant hay = m_c->scalar(
            u"SELECT IDFiltroPersonalizado FROM FiltroPersonalizado WHERE Nombre = ? ORDER BY IDFiltroPersonalizado"_s,
            {Nombre});
        if (hay.isNull()) {
            m_c->execute(u"INSERT INTO FiltroPersonalizado (Nombre, Creado, Modificado) VALUES (?, ?, ?)"_s,
                         {Nombre, ahora(), ahora()});
            // Must directly follow the insert: another insert on this connection would change the
            // answer.
            id = qint32(m_c->lastInsertRowId());
        } else {
            id = hay.toInt();
            m_c->execute(u"UPDATE FiltroPersonalizado SET Nombre = ?, Modificado = ? WHERE IDFiltroPersonalizado = ?"_s,
                         {Nombre, ahora(), id});
        }
    }, 1);
    if (ok)
        IDFiltroPersonalizado = id;
    return ok;
}

bool CFiltroPersonalizado::Agregar()
{
    qint32 id = 0;
    const bool ok = EnTransaccion(m_c, u"Agregar"_s, kModulo, [&] {
        m_c->execute(u"INSERT INTO FiltroPersonalizado (Nombre, Creado, Modificado) VALUES (?, ?, ?)"_s,
                     {Nombre, ahora(), ahora()});
        id = qint32(m_c->lastInsertRowId());
    }, 1);
    if (ok)
        IDFiltroPersonalizado = id;
    return ok;
}

// Needs the number set beforehand. Nombre changes only after the write succeeds, so on failure the
// object still shows the old name.
bool CFiltroPersonalizado::Renombrar(const QString& nombre)
{
    const bool ok = EnTransaccion(m_c, u"Renombrar"_s, kModulo, [&] {
        m_c->execute(u"UPDATE FiltroPersonalizado SET Nombre = ?, Modificado = ? WHERE IDFiltroPersonalizado = ?"_s,
                     {nombre, ahora(), IDFiltroPersonalizado});
    }, 1);
    if (ok)
        Nombre = nombre;
    return ok;
}

// Only a preview, as nothing is reserved: the final number comes from the insert. Numbers 2 and 5
// give 6, and the gap is not filled. A failed query leaves the initial 1.
qint32 CFiltroPersonalizado::ObtenerSiguienteID()
{
    qint32 r = 1;
    AtraparErrores(u"ObtenerSiguienteID"_s, kModulo, [&] {
        r = m_c->scalar(u"SELECT IFNULL(MAX(IDFiltroPersonalizado), 0) + 1 FROM FiltroPersonalizado"_s).toInt();
    }, 1);
    return r;
}

QStringList CFiltroPersonalizado::Usos()
{
    QStringList r;
    AtraparErrores(u"Usos"_s, kModulo, [&] {
        // UNION drops repeats across both halves, so a listing and a report of the same name
        // appear once. IFNULL turns a missing name into an empty text, which still counts as a
        // use. Both halves share the single bound value through ?1.
        db::Statement st = m_c->prepare(
            u"SELECT DISTINCT IFNULL(l.Nombre, '') FROM FiltroListadoPersonalizado f "
            "JOIN ListadoPersonalizado l ON l.IDListadoPersonalizado = f.IDListadoPersonalizado "
            "WHERE f.IDFiltroPersonalizado = ?1 "
            "UNION SELECT DISTINCT IFNULL(d.Nombre, '') FROM PersonalizadoDetalle x "
            "JOIN PersonalizadoDatos d ON d.IDPersonalizadoDatos = x.IDPersonalizadoDatos "
            "WHERE x.IDFiltroPersonalizado = ?1 ORDER BY 1"_s);
        st.bindAll({IDFiltroPersonalizado});
        while (st.next())
            r << st.value(0).toString();
    }, 1);
    return r;
}

bool CFiltroPersonalizado::EliminarFiltroGuardado()
{
    const QStringList usos = Usos();
    if (!usos.isEmpty()) {
        Dialogos::MsgBox(u"El filtro está en uso en "_s + usos.join(u", "_s) + u'.', Dialogos::vbOKOnly);
        return false;
    }
    return EnTransaccion(m_c, u"EliminarFiltro"_s, kModulo, [&] {
        // Criteria go before their header, and both deletions share one transaction, so a failure
        // in the second also undoes the first.
        basFunciones::EliminarConRegistro(m_c, kTablaDetalle, u"IDFiltroPersonalizado = ?"_s, {IDFiltroPersonalizado});
        basFunciones::EliminarConRegistro(m_c, kTablaFiltro, u"IDFiltroPersonalizado = ?"_s, {IDFiltroPersonalizado});
    }, 1);
}

void CFiltroPersonalizado::ClonarDetalle(db::Connection& otra, qint32 idEnOtra)
{
    // A tombstone that cannot be written stops the copy: the old lines,
    // deleted without it, would live on at the peers.
    basFunciones::EliminarConRegistro(otra.shared_from_this(), kTablaDetalle, u"IDFiltroPersonalizado = ?"_s, {idEnOtra});
    // Read from this database while the loop writes to the other. The filter may be 4 here and 9
    // there: the 4 selects the rows, the 9 is written into them. Reading by number keeps the
    // criteria in their order.
    db::Statement st = m_c->prepare(u"SELECT Subsistema, Item, Tipo, Valor FROM FiltroPersonalizadoDetalle "
                                    "WHERE IDFiltroPersonalizado = ? ORDER BY IDFiltroPersonalizadoDetalle"_s);
    st.bindAll({IDFiltroPersonalizado});
    while (st.next())
        otra.execute(u"INSERT INTO FiltroPersonalizadoDetalle (IDFiltroPersonalizado, Subsistema, Item, Tipo, Valor, "
                     "Creado, Modificado) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                     {idEnOtra, st.value(0), st.value(1), st.value(2), st.value(3), ahora(), ahora()});
}

CFiltroPersonalizadoDetalle::CFiltroPersonalizadoDetalle(std::shared_ptr<db::Connection> c) : m_c(std::move(c)) {}

bool CFiltroPersonalizadoDetalle::InsertarFiltros(qint32 id)
{
    return EnTransaccion(m_c, u"InsertarFiltros"_s, kModuloDetalle, [&] {
        basFunciones::EliminarConRegistro(m_c, kTablaDetalle, u"IDFiltroPersonalizado = ?"_s, {id});
        // Without a Filtro table there are no criteria to copy, and the filter ends up with none,
        // as its old rows are already deleted.
        if (!m_c->hasTable(u"Filtro"_s))
            return;
        // Copied inside the database in one statement; rowid order keeps the criteria in the
        // sequence they have in Filtro.
        m_c->execute(u"INSERT INTO FiltroPersonalizadoDetalle (IDFiltroPersonalizado, Subsistema, Item, Tipo, Valor, "
                     "Creado, Modificado) SELECT ?, Subsistema, Item, Tipo, Valor, ?, ? FROM Filtro ORDER BY rowid"_s,
                     {id, ahora(), ahora()});
    }, 1);
}

bool CFiltroPersonalizadoDetalle::InsertarFiltrosGuardados(qint32 id)
{
    // Filtro is a work table: its copy needs no sync of the file.
    return bool(AtraparErrores(u"InsertarFiltrosGuardados"_s, kModuloDetalle, [&] {
        // Opened by hand instead of through EnTransaccion, to choose the durability.
        db::Transaction t(m_c, db::Durability::WorkTables);
        basReportes::AnadirFiltroGuardado(*m_c, id);
        t.commit();
    }, 1));
}

// Must run before the wizard loads or stores a saved filter through these two hooks. Running it
// again just assigns the same handlers.
void InstalarFiltrosGuardados()
{
    basReportes::CargadorFiltroGuardado() = [](db::Connection& c, qint32 id) {
        // Loading goes straight to basReportes; true means only that the call returned without
        // throwing.
        basReportes::CargarFiltroGuardado(c, id);
        return true;
    };
    basReportes::GuardadorFiltroGuardado() = [](db::Connection& c, qint32 id) {
        // The detail class keeps a shared pointer, so the connection passed in must already be
        // owned by one.
        return CFiltroPersonalizadoDetalle(c.shared_from_this()).InsertarFiltros(id);
    };
}

}  // namespace personalizado
