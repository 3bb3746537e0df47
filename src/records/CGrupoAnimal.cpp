/*
 * Keeps the memberships of animals in groups: it validates them, opens, closes and deletes them,
 * singly or for many animals at once. An open membership is a row whose FechaSalida is NULL, and
 * nearly every condition here rests on that. The object methods use the connection given at
 * construction, and GuardarValidando runs the checks before Guardar, which does not repeat the
 * test for an existing open membership. The static methods run on the caller's connection and
 * return the number of rows touched.
 */
#include "records/CGrupoAnimal.h"

#include "core/EscritorTabla.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "records/CListaGrupo.h"
#include "records/RegistroComun.h"

using namespace registro;

namespace {
const QString kModulo = QStringLiteral("CGRUPOS");
const QString kTabla = QStringLiteral("Grupos");
}  // namespace

// shared_from_this needs a connection that is already held by a shared_ptr; one on the stack would
// throw here. The object then shares its ownership, so the connection lives at least as long as
// the object.
CGrupoAnimal::CGrupoAnimal(db::Connection& c) : m_c(c.shared_from_this()), m_lectura(c) {}

// Looks up by group alone and takes one row, with no order to say which member it is. The
// positions passed to Cargar follow the column order of the SELECT, so the two must change
// together.
bool CGrupoAnimal::Init(qint32 idGrupo)
{
    IDGrupo = idGrupo;
    return m_lectura.Fila(QStringLiteral("Init"), kModulo,
                          QStringLiteral("SELECT IDGrupo, IDAnimal, FechaEntrada, FechaSalida, Modificado, Creado, "
                                         "GuidGrupoAnimal FROM Grupos WHERE IDGrupo = ? LIMIT 1"),
                          {idGrupo}, [this](const db::Statement& st) {
                              Cargar(st, 0, IDGrupo);
                              Cargar(st, 1, IDAnimal);
                              Cargar(st, 2, FechaEntrada);
                              Cargar(st, 3, FechaSalida);
                              Cargar(st, 4, Modificado);
                              Cargar(st, 5, Creado);
                              Cargar(st, 6, GuidGrupoAnimal);
                          });
}

// Collects all the problems, one line for each, instead of stopping at the first. An empty result
// means the fields are acceptable.
QString CGrupoAnimal::ValidarDatosBasicos()
{
    QString t;
    if (IDAnimal == 0)
        t += QStringLiteral("Debe ingresar el animal.") + kCrLf;
    if (IDGrupo == 0) {
        t += QStringLiteral("Debe ingresar el grupo.") + kCrLf;
    } else {
        CListaGrupo g(*m_c);
        // A group that could not be read refuses the membership.
        if (!g.Init(IDGrupo))
            t += QStringLiteral("No se pudo leer el grupo.") + kCrLf;
        else if (g.IDGrupo == 0)
            t += QStringLiteral("El grupo no es válido.") + kCrLf;
    }
    if (FechaEntrada.isEmpty())
        t += QStringLiteral("Debe ingresar la fecha de entrada al grupo.") + kCrLf;
    else if (!LeerFecha(FechaEntrada))
        t += QStringLiteral("La fecha de entrada al grupo no es válida.") + kCrLf;
    // An empty exit day is valid and means the animal is still in the group; a text that is
    // present must be a readable date.
    if (!FechaSalida.isEmpty() && !LeerFecha(FechaSalida))
        t += QStringLiteral("La fecha de salida del grupo no es válida.") + kCrLf;
    return t;
}

QString CGrupoAnimal::moduloTrampa() const
{
    return m_moduloTrampa.isEmpty() ? kModulo : m_moduloTrampa;
}

QString CGrupoAnimal::ValidarDatos()
{
    const QString t = ValidarDatosBasicos();
    if (!t.isEmpty())
        return t;
    // Escalar gives null both when no open membership exists and when the query failed. Comparing
    // the failure count before and after tells them apart: 2 before and 3 after means this read
    // failed, and the membership is refused. LecturaFallida() would not do, since it stays true
    // after any earlier failure.
    const int fallos = m_lectura.Fallos();
    const QVariant abierta = m_lectura.Escalar(QStringLiteral("SELECT 1 FROM Grupos WHERE IDAnimal = ? AND IDGrupo = ? AND "
                                                              "FechaSalida IS NULL"),
                                               {IDAnimal, IDGrupo}, procedimientoTrampa(QStringLiteral("ValidarDatos")),
                                               moduloTrampa());
    if (m_lectura.Fallos() != fallos)
        return QStringLiteral("No se pudo leer el grupo.") + kCrLf;
    return abierta.isNull() ? QString() : YaEnElGrupo();
}

QString CGrupoAnimal::YaEnElGrupo()
{
    return QStringLiteral("El animal ya está en el grupo.") + kCrLf;
}

// The answer is also kept in Error, and an empty text means the row was saved. Guardar is not
// reached when validation finds something.
QString CGrupoAnimal::GuardarValidando()
{
    Error = ValidarDatos();
    if (Error.isEmpty() && !Guardar())
        Error = QStringLiteral("No se pudo guardar el animal en el grupo.") + kCrLf;
    return Error;
}

bool CGrupoAnimal::Guardar()
{
    const auto entrada = LeerFecha(FechaEntrada);
    if (!entrada)
        return false;  // no membership without its entry day
    const auto salida = LeerFecha(FechaSalida);
    return Atrapar(procedimientoTrampa(QStringLiteral("Guardar")), moduloTrampa(), [&] {
        auto& c = m_c;
        db::Transaction t(c);
        // One open membership per animal and group.
        EscritorTabla::Valores valores{{QStringLiteral("FechaEntrada"), *entrada}};
        // Without a readable exit day the column is left out of the values instead of being
        // written as empty.
        if (salida)
            valores.emplace_back(QStringLiteral("FechaSalida"), *salida);
        // The subquery picks at most one open row by its rowid. Closed stays of the same animal in
        // the group do not match, so the history is left alone.
        EscritorTabla::Guardar(
            *c, kTabla, {{QStringLiteral("IDGrupo"), IDGrupo}, {QStringLiteral("IDAnimal"), IDAnimal}}, valores,
            QStringLiteral("rowid = (SELECT rowid FROM Grupos WHERE IDAnimal = ? AND IDGrupo = ? AND FechaSalida IS NULL "
                           "LIMIT 1)"),
            {IDAnimal, IDGrupo});
        t.commit();
    });
}

// Moves the animal between milking-machine groups. If it is open in group 3 and IDGrupo is 5, the
// membership in 3 closes today and one in 5 opens on the entry day. If it is already open in
// IDGrupo nothing is written, and if it is in no such group the ordinary Guardar does the work.
bool CGrupoAnimal::GuardarMaquinaOrdeno()
{
    const auto entrada = LeerFecha(FechaEntrada);
    if (!entrada)
        return false;
    bool ok = true;
    bool usarGuardar = false;
    ok = Atrapar(QStringLiteral("GuardarMaquinaOrdeno"), kModulo, [&] {
        auto& c = m_c;
        db::Transaction t(c);
        auto st = c->prepare(QStringLiteral("SELECT g.IDGrupo FROM Grupos g JOIN ListaGrupo l ON l.IDGrupo = g.IDGrupo "
                                            "WHERE g.IDAnimal = ? AND g.FechaSalida IS NULL AND l.EsGrupoMaquinaOrdeno <> 0"));
        st.bindAll({IDAnimal});
        bool alguno = false;
        while (st.next()) {
            alguno = true;
            if (st.value(0).toInt() == IDGrupo)
                return;  // already open in this group: nothing changes
        }
        // Guardar opens a transaction of its own, so it is not called from here. The flag
        // postpones it until this block, and its transaction with it, has ended.
        if (!alguno) {
            usarGuardar = true;
            return;
        }
        EscritorTabla::Actualizar(*c, kTabla, {{QStringLiteral("FechaSalida"), Reloj::Hoy()}},
                                  QStringLiteral("IDAnimal = ? AND FechaSalida IS NULL AND IDGrupo IN (SELECT IDGrupo "
                                                 "FROM ListaGrupo WHERE EsGrupoMaquinaOrdeno <> 0)"),
                                  {IDAnimal});
        // The loop above saw only groups marked as milking-machine groups. If the target is not
        // marked as one, the animal may already be open in it without having been noticed, and an
        // unconditional insert would give a second open membership.
        if (c->scalar(QStringLiteral("SELECT 1 FROM Grupos WHERE IDAnimal = ? AND IDGrupo = ? AND FechaSalida IS NULL"),
                      {IDAnimal, IDGrupo})
                .isNull())
            EscritorTabla::Insertar(*c, kTabla,
                                    {{QStringLiteral("IDGrupo"), IDGrupo},
                                     {QStringLiteral("IDAnimal"), IDAnimal},
                                     {QStringLiteral("FechaEntrada"), *entrada}});
        t.commit();
    });
    if (ok && usarGuardar)
        return Guardar();
    return ok;
}

bool CGrupoAnimal::EliminarAnimalesGrupo(qint32 idGrupo)
{
    return Atrapar(QStringLiteral("EliminarAnimalesGrupo"), kModulo, [&] { BorrarDelGrupo(*m_c, idGrupo); });
}

qint64 CGrupoAnimal::BorrarDelGrupo(db::Connection& c, qint32 idGrupo)
{
    return EscritorTabla::Borrar(c, kTabla, QStringLiteral("IDGrupo = ?"), {idGrupo});
}

qint64 CGrupoAnimal::VaciarGrupoTemporal(db::Connection& c, qint32 idGrupo)
{
    // The group is uploaded like any other while the farm is open, so its
    // memberships leave with their tombstones: without them the service
    // would keep them and hand them back on a later download.
    return BorrarDelGrupo(c, idGrupo);
}

// `claves` is put into the SQL text because a table name cannot be bound; it must name a table
// with an `id` column. The statement is prepared once and run again for each group with new
// values. With two groups and three animals, one of them already open in the first group, the
// result is 2 + 3 = 5.
qint64 CGrupoAnimal::AgregarAnimales(db::Connection& c, const QList<qint32>& grupos, const QString& claves,
                                     const QDate& fecha)
{
    const QDateTime ahora = Reloj::Ahora();
    qint64 agregadas = 0;
    db::Statement st = c.prepare(
        QStringLiteral("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada, Creado, Modificado) "
                       "SELECT ?1, k.id, ?2, ?3, ?3 FROM %1 k WHERE NOT EXISTS (SELECT 1 FROM Grupos g "
                       "WHERE g.IDAnimal = k.id AND g.IDGrupo = ?1 AND g.FechaSalida IS NULL)")
            .arg(claves));
    for (qint32 grupo : grupos) {
        st.reset();
        st.bindAll({grupo, fecha, ahora});
        agregadas += st.run();
    }
    return agregadas;
}

// The row stays as history with its exit day filled in. Returns 0 when the animal has no open
// membership there.
qint64 CGrupoAnimal::SacarDeGrupo(db::Connection& c, qint32 idAnimal, qint32 idGrupo, const QDate& fecha)
{
    return EscritorTabla::Actualizar(c, kTabla, {{QStringLiteral("FechaSalida"), fecha}},
                                     QStringLiteral("IDAnimal = ? AND IDGrupo = ? AND FechaSalida IS NULL"), {idAnimal, idGrupo});
}

// Unlike SacarDeGrupo this removes the row itself. Earlier memberships that were already closed
// remain.
qint64 CGrupoAnimal::BorrarDeGrupo(db::Connection& c, qint32 idAnimal, qint32 idGrupo)
{
    return EscritorTabla::Borrar(c, kTabla, QStringLiteral("IDAnimal = ? AND IDGrupo = ? AND FechaSalida IS NULL"),
                                 {idAnimal, idGrupo});
}
