#include "paddocks/EspacioPotreros.h"

#include "core/AtraparErrores.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/KeyTable.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "paddocks/basPotreros.h"
#include "records/CPastoreo.h"
#include "records/RegistroComun.h"

#include <QSet>

#include <algorithm>

namespace EspacioPotreros {

namespace {

// PastoreoVisual made to hold exactly `animales` (each once).
void rellenarVisual(db::Connection& c, const std::vector<qint32>& animales)
{
    db::Transaction t(c.shared_from_this());
    c.execute(QStringLiteral("DELETE FROM PastoreoVisual"));
    db::Statement ins = c.prepare(QStringLiteral("INSERT INTO PastoreoVisual (IDAnimal) VALUES (?)"));
    for (const qint32 a : animales) {
        ins.reset();
        ins.bindInt64(1, a);
        ins.run();
    }
    t.commit();
}

// Whether PastoreoVisual already holds exactly `animales` (sorted, each once).
bool visualIgual(db::Connection& c, const std::vector<qint32>& animales)
{
    db::Statement st = c.prepare(QStringLiteral("SELECT IDAnimal FROM PastoreoVisual ORDER BY IDAnimal"));
    std::size_t i = 0;
    while (st.next()) {
        if (i == animales.size() || st.isNull(0) || st.int64(0) != animales[i])
            return false;
        ++i;
    }
    return i == animales.size();
}

}  // namespace

std::vector<AnimalListado> ListarAnimales(db::Connection& c, qint32 potrero, const QDate& dia,
                                          const std::optional<QList<qint64>>& seleccion)
{
    QString union_;
    if (seleccion)
        union_ = QStringLiteral(" INNER JOIN ") + db::fillKeyTable(c, QStringLiteral("SeleccionPotreros"), *seleccion)
                 + QStringLiteral(" s ON s.id = v.IDAnimal");
    const QString campos = QStringLiteral("v.IDAnimal, v.Nombre, v.FechaEntrada");
    const QString desde = QStringLiteral(
        " FROM cns_PastoreoGalpon v%1 "
        "WHERE (v.IDJaula = ?1 OR v.IDCorral = ?1 OR v.IDGalpon = ?1 OR v.IDGranja = ?1) AND v.FechaEntrada < ?2 ")
                              .arg(union_);
    // The stays open on the day are two ranges of the open stays' index (no
    // exit, or a later one), each stating the index's term: an OR of the two
    // would read the whole history. A farm not brought up to date lacks the
    // index: there its narrow index by animal is read in one pass (the
    // animal range asks for it). Sorted by name afterwards (the + keeps the
    // name's collation).
    const QString abiertas =
        QStringLiteral("SELECT ") + campos + desde + QStringLiteral("AND typeof(v.IDAnimal) = 'integer' AND v.FechaSalida ");
    db::Statement st = c.prepare(
        c.hasIndex(QStringLiteral("ix_Pastoreo_Abiertas"))
            ? QStringLiteral("SELECT DISTINCT IDAnimal, Nombre, FechaEntrada FROM (") + abiertas
                  + QStringLiteral("IS NULL UNION ALL ") + abiertas
                  + QStringLiteral(">= ?2) ORDER BY +Nombre, IDAnimal, FechaEntrada")
            : QStringLiteral("SELECT DISTINCT ") + campos + desde
                  + QStringLiteral("AND (v.FechaSalida IS NULL OR v.FechaSalida >= ?2) "
                                   "AND v.IDAnimal >= -9223372036854775808 ORDER BY +v.Nombre, v.IDAnimal, v.FechaEntrada"));
    st.bind(1, potrero);
    st.bind(2, registro::DiaSiguiente(dia));
    std::vector<AnimalListado> r;
    QSet<QString> claves;
    // One work-table row per row listed, an animal with two stays twice.
    std::vector<qint32> visual;
    while (st.next()) {
        AnimalListado a;
        a.idAnimal = st.value(0).toInt();
        a.nombre = st.value(1).toString();
        // The stored day read digit by digit; another form goes the long way.
        const std::optional<QDate> entrada = st.diaIso(2);
        a.entrada = entrada && entrada->isValid() ? *entrada : db::toDateTime(st.value(2)).date();
        a.clave = basPotreros::ClaveAnimal(a.idAnimal, a.entrada);
        visual.push_back(a.idAnimal);
        if (claves.contains(a.clave))
            continue;
        claves.insert(a.clave);
        r.push_back(std::move(a));
    }
    st = db::Statement();
    // The work table holds exactly the rows of this listing; one that
    // holds them already is not written again.
    std::sort(visual.begin(), visual.end());
    if (!visualIgual(c, visual))
        FarmHandles::trasVerificar(c, QStringLiteral("ListarAnimales"), QStringLiteral("EspacioPotreros"),
                                   [conexion = c.shared_from_this(), visual = std::move(visual)] {
                                       rellenarVisual(*conexion, visual);
                                   });
    return r;
}

void VaciarVisual(db::Connection& c)
{
    if (!visualIgual(c, {}))
        FarmHandles::trasVerificar(c, QStringLiteral("ListarAnimales"), QStringLiteral("EspacioPotreros"),
                                   [conexion = c.shared_from_this()] { rellenarVisual(*conexion, {}); });
}

QString TextoRechazo(Rechazo r)
{
    switch (r) {
    case Rechazo::MismoDia:
        return QStringLiteral("No se permite entrar y sacar un animal el mísmo día");
    case Rechazo::TrasladoPosterior:
        return QStringLiteral("No se permite trasladar un animal cuya ultima fecha \r\n"
                              "de traslado es superior a la fecha de traslado actual");
    case Rechazo::MismaInstalacion:
        return QStringLiteral("La instalación origen y destino son la misma. Movimiento no permitido.");
    case Rechazo::ClaveInvalida:
        return QStringLiteral("El elemento arrastrado no es un animal de la lista.");
    case Rechazo::Ninguno:
        break;
    }
    return {};
}

qint32 localizacionActual(db::Connection& c, qint32 idAnimal)
{
    const QVariant v = c.scalar(QStringLiteral("SELECT IDPotrero FROM Pastoreo WHERE FechaSalida IS NULL AND IDAnimal = ? "
                                               "ORDER BY FechaEntrada DESC, rowid DESC LIMIT 1"),
                                {idAnimal});
    return v.isNull() ? 0 : v.toInt();
}

Rechazo Mover(db::Connection& c, const QString& claveAnimal, qint32 destino, const QDate& dia, bool comprobarOrigen)
{
    const auto clave = basPotreros::LeerClaveAnimal(claveAnimal);
    if (!clave)
        return Rechazo::ClaveInvalida;
    if (clave->entrada == dia)
        return Rechazo::MismoDia;
    const QDate ultimo = CPastoreo::UltimoTraslado(c, clave->idAnimal);
    if (ultimo.isValid() && ultimo > dia)
        return Rechazo::TrasladoPosterior;
    if (comprobarOrigen) {
        // The open stay's read reports under its own name; past a failure the
        // animal counts as in no paddock.
        qint32 origen = 0;
        AtraparErrores(QStringLiteral("localizacionActual"), QStringLiteral("frmPotreros"),
                       [&] { origen = localizacionActual(c, clave->idAnimal); });
        if (origen == destino)
            return Rechazo::MismaInstalacion;
    }
    CPastoreo::Trasladar(c, clave->idAnimal, destino, dia);
    return Rechazo::Ninguno;
}

}  // namespace EspacioPotreros
