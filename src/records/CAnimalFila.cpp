// The writes of CAnimal's row that events imply. They sit with the table
// layer so that the event owners here (exits, identifications, offspring
// assignments) call the row's owner without reaching a layer up. Each runs on
// the caller's connection and stamps Modificado. Throw db::Error.
#include "records/CAnimal.h"

#include "core/CParametrosVarios.h"
#include "core/EscritorTabla.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Values.h"
#include "core/db/Statement.h"
#include "records/CIdentificacion.h"


namespace {

const QString kTabla = QStringLiteral("Animales");
// Has a single placeholder, so each call using it binds one value, the animal's number.
const QString kPorNumero = QStringLiteral("IDAnimal = ?");

}  // namespace

void CAnimal::AsignarMadre(db::Connection& c, qint32 idCria, qint32 idMadre)
{
    EscritorTabla::Actualizar(c, kTabla, {{QStringLiteral("IDMadre"), idMadre}}, kPorNumero, {idCria});
}

// Fills the type only where it is null or names a type absent from ListaTipoParto. An animal that
// already has a listed type keeps it, and the result is then false.
bool CAnimal::PonerTipoParto(db::Connection& c, qint32 idAnimal, int idTipoParto)
{
    return EscritorTabla::Actualizar(c, kTabla, {{QStringLiteral("IDTipoParto"), idTipoParto}},
                                     QStringLiteral("IDAnimal = ? AND (IDTipoParto IS NULL OR IDTipoParto NOT IN "
                                                    "(SELECT IDTipoParto FROM ListaTipoParto))"),
                                     {idAnimal}) > 0;
}

// False means that no row was updated, as with a number that has no animal.
bool CAnimal::Renombrar(db::Connection& c, qint64 idAnimal, const QString& nombre)
{
    return EscritorTabla::Actualizar(c, kTabla, {{QStringLiteral("Nombre"), nombre}}, kPorNumero, {idAnimal}) > 0;
}

void CAnimal::BorrarFila(db::Connection& c, qint64 idAnimal)
{
    EscritorTabla::Borrar(c, kTabla, kPorNumero, {idAnimal});
}

// Runs one update per column, so a row with both parents null is written twice. A repeated run
// finds no nulls left and changes nothing.
void CAnimal::CeroEnVezDeNulo(db::Connection& c)
{
    const QStringList columnas = c.columnNames(kTabla);
    // Each row changed is stamped, so the change reaches the other copies.
    for (const char* col : {"IDPadre", "IDMadre", "MotivoDeIngreso"})
        if (columnas.contains(QLatin1String(col), Qt::CaseInsensitive))
            EscritorTabla::Actualizar(c, kTabla, {{QString::fromLatin1(col), 0}},
                                      QStringLiteral("%1 IS NULL").arg(QLatin1String(col)), {});
}

// Makes name and ear tag distinguishable by trailing hyphens, one more than the number of other
// animals sharing the text. If two others hold "Luna" and "Luna-", this one becomes "Luna---";
// with no others it becomes "Luna-".
void CAnimal::AsignarGuionNombre(db::Connection& c, qint32 idAnimal)
{
    db::Statement st = c.prepare(QStringLiteral("SELECT a.Nombre, i.Orejera FROM Animales a "
                                                "LEFT JOIN Identificacion i ON i.IDAnimal = a.IDAnimal WHERE a.IDAnimal = ?"));
    st.bindAll({idAnimal});
    if (!st.next())
        return;
    QString nombre = st.value(0).toString();
    QString orejera = st.value(1).toString();
    // Both texts are already copied out, so the finished query is let go before the counts and the
    // write begin.
    st = db::Statement();
    // The query passed in must take the animal's number first and the text second, matching the
    // order bound below.
    const auto conGuiones = [&](QString texto, const QString& sql) {
        // Text that already ends in a hyphen is returned as it is, so a second run on the same
        // animal adds nothing.
        if (texto.endsWith(u'-'))
            return texto;
        const qint64 otros = c.scalar(sql, {idAnimal, texto}).toLongLong();
        return texto + QString(int(otros + 1), u'-');
    };
    // Hyphens are stripped from both sides before comparing, so "Luna", "Luna-" and "Luna--" count
    // as one name. That also covers inner hyphens: "A-1" matches "A1". The animal's own row is
    // excluded.
    nombre = conGuiones(nombre, QStringLiteral("SELECT count(*) FROM Animales WHERE IDAnimal <> ? AND Nombre IS NOT NULL "
                                               "AND replace(Nombre, '-', '') = replace(?, '-', '') COLLATE NOCASE_ES"));
    orejera = conGuiones(orejera, QStringLiteral("SELECT count(*) FROM Identificacion WHERE IDAnimal <> ? AND Orejera IS NOT NULL "
                                                 "AND replace(Orejera, '-', '') = replace(?, '-', '') COLLATE NOCASE_ES"));
    // Decides what Animales.Nombre receives: 1 copies the name, 2 the ear tag. With any other
    // value, or no setting (read as 0), that column stays untouched.
    const qint64 tipo = CParametrosVarios::TipoIdentificacion(c).value_or(0);
    // Both tables change under one commit, so the name in Animales cannot move without the one in
    // Identificacion. shared_from_this requires the connection to be owned by a shared_ptr.
    db::Transaction t(c.shared_from_this());
    // The identification row is updated; an animal without one keeps none.
    CIdentificacion::Actualizar(c, idAnimal, {{QStringLiteral("Nombre"), nombre}, {QStringLiteral("Orejera"), orejera}});
    if (tipo == 1 || tipo == 2)
        EscritorTabla::Actualizar(c, kTabla, {{QStringLiteral("Nombre"), tipo == 1 ? nombre : orejera}}, kPorNumero, {idAnimal});
    t.commit();
}

// Copies one Identificacion column into Nombre, and optionally a second into NombreAlterno, with a
// single UPDATE over the animals selected by the scope. An empty alterna leaves NombreAlterno
// alone. The value returned is what execute reports for that update.
qint64 CAnimal::NombrarPorIdentificacion(db::Connection& c, const QString& principal, const QString& alterna,
                                         const AlcanceAnimales& animal)
{
    const QStringList columnas = c.columnNames(QStringLiteral("Identificacion"));
    // Column names cannot be bound as parameters, so they are checked against the table's real
    // columns before going into the SQL. The match is case-sensitive.
    auto real = [&](const QString& col) { return columnas.contains(col); };
    if (!real(principal) || (!alterna.isEmpty() && !real(alterna)))
        throw db::Error(db::err::kEngine, QStringLiteral("La identificación \"%1\" no es una columna de Identificacion.")
                                              .arg(real(principal) ? alterna : principal));
    // One row of Identificacion per animal is the rule; the lowest row wins otherwise.
    auto valor = [](const QString& col) {
        // Correlated on the outer Animales row, so the same text serves both in the SET list and
        // in the comparison. Without the ORDER BY, which of several rows is taken would be left to
        // the engine.
        return QStringLiteral("(SELECT i.%1 FROM Identificacion i WHERE i.IDAnimal = Animales.IDAnimal "
                              "ORDER BY i.IDIdentificacion LIMIT 1)").arg(db::quoteIdentifier(col));
    };
    // Names compare as stored (BINARY): a change of case is a change.
    QString sets = QStringLiteral("Nombre = %1").arg(valor(principal));
    // IS NOT treats null as an ordinary value: null against "Luna" is a change, null against null
    // is not. Rows that already match are left out, so their Modificado is not stamped.
    QString cambia = QStringLiteral("Nombre IS NOT %1 COLLATE BINARY").arg(valor(principal));
    if (!alterna.isEmpty()) {
        sets += QStringLiteral(", NombreAlterno = %1").arg(valor(alterna));
        cambia += QStringLiteral(" OR NombreAlterno IS NOT %1 COLLATE BINARY").arg(valor(alterna));
    }
    // The placeholder for Modificado stands before the WHERE clause in the statement, so its value
    // must be first in the list; those belonging to the condition come after it.
    QVariantList params{Reloj::Ahora()};
    const QString donde =
        animal.Condicion(QStringLiteral("IDAnimal IN (SELECT IDAnimal FROM Identificacion) AND (%1)").arg(cambia),
                         QStringLiteral("IDAnimal"), params);
    return c.execute(QStringLiteral("UPDATE Animales SET %1, Modificado = ? WHERE %2").arg(sets, donde), params);
}

// The animal's row stays in the table; leaving is expressed by Presente = 0 together with the exit
// columns.
void CAnimal::RegistrarSalida(db::Connection& c, qint32 idAnimal, const QDate& fecha, const QVariant& valor,
                     const QVariant& destino, const QVariant& motivo)
{
    EscritorTabla::Actualizar(c, kTabla,
                              {{QStringLiteral("FechaDeSalida"), fecha},
                               {QStringLiteral("ValorSalida"), valor},
                               {QStringLiteral("Destino"), destino},
                               {QStringLiteral("MotivoSalida"), motivo},
                               {QStringLiteral("Presente"), 0}},
                              kPorNumero, {idAnimal});
}

// The bulk form of the exit: one update covers each animal listed in the id column of tablaClaves.
// That name is placed in the SQL text, so it must be a plain table name. Unlike RegistrarSalida it
// sets ValorSalida to null and does not touch Destino.
qint64 CAnimal::RegistrarSalidas(db::Connection& c, const QString& tablaClaves, const QDate& fecha,
                                 const QVariant& motivo)
{
    return EscritorTabla::Actualizar(c, kTabla,
                                     {{QStringLiteral("Presente"), 0},
                                      {QStringLiteral("FechaDeSalida"), fecha},
                                      {QStringLiteral("MotivoSalida"), motivo},
                                      {QStringLiteral("ValorSalida"), QVariant()}},
                                     QStringLiteral("IDAnimal IN (SELECT id FROM %1)").arg(tablaClaves), {});
}

// Undoes an exit and records the new arrival in one update. Presente goes back to -1, the value
// for present here, while RegistrarSalida writes 0. The exit date and destination become null, but
// the exit reason and value become 0.
void CAnimal::RegistrarReingreso(db::Connection& c, qint32 idAnimal, const QDate& fecha, const QVariant& valor,
                        const QVariant& origen, const QVariant& motivo)
{
    EscritorTabla::Actualizar(c, kTabla,
                              {{QStringLiteral("Presente"), -1},
                               {QStringLiteral("FechaDeSalida"), QVariant()},
                               {QStringLiteral("MotivoSalida"), 0},
                               {QStringLiteral("Destino"), QVariant()},
                               {QStringLiteral("ValorSalida"), 0},
                               {QStringLiteral("FechaIngresoGranja"), fecha},
                               {QStringLiteral("ValorIngreso"), valor},
                               {QStringLiteral("Origen"), origen},
                               {QStringLiteral("MotivoDeIngreso"), motivo}},
                              kPorNumero, {idAnimal});
}

// Writes the parent's number over itself: for mother 12, rows with IDMadre = 12 get 12 again. No
// data changes; the update is there for the Modificado stamp that comes with it.
void CAnimal::SellarCrias(db::Connection& c, qint64 idProgenitor, bool hembra)
{
    const QString columna = hembra ? QStringLiteral("IDMadre") : QStringLiteral("IDPadre");
    EscritorTabla::Actualizar(c, QStringLiteral("Animales"), {{columna, idProgenitor}}, columna + QStringLiteral(" = ?"),
                              {idProgenitor});
}

qint64 CAnimal::FilasCastracion::Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // A save without a row number would add an animal, which this grid does not allow; only
    // existing rows go on to the general save.
    if (!fila)
        Rechazar(QStringLiteral("Los animales se agregan desde su ficha."));
    return PropietarioFilas::Guardar(c, fila, valores);
}

// Refuses whatever row is given, without looking at the database.
void CAnimal::FilasCastracion::Eliminar(db::Connection&, qint64)
{
    Rechazar(QStringLiteral("Los animales se eliminan desde su ficha."));
}

// Checks each column offered and refuses any besides Nombre and FechaCastracion, matching names
// without regard to case.
void CAnimal::FilasCastracion::Comprobar(db::Connection&, std::optional<qint64>, const Valores& valores)
{
    for (const auto& [columna, valor] : valores) {
        if (columna.compare(QLatin1String("FechaCastracion"), Qt::CaseInsensitive) == 0) {
            // An empty date is accepted, which lets a castration date be removed.
            if (valor.isNull() || valor.toString().isEmpty())
                continue;
            const QDateTime fecha = db::toDateTime(valor);
            if (!fecha.isValid())
                Rechazar(QStringLiteral("Debe ingresar una fecha de castración válida."));
            // Only the day is compared, so any hour of today passes: on 10 March, 10 March 18:00
            // is accepted and 11 March is refused.
            if (fecha.date() > Reloj::Hoy())
                Rechazar(QStringLiteral("La fecha no puede ser mayor a hoy."));
        } else if (columna.compare(QLatin1String("Nombre"), Qt::CaseInsensitive) == 0) {
            // Any typed name is the animal's, blanks included; a name with no
            // value at all would make every later load of the animal fail.
            if (valor.isNull())
                Rechazar(QStringLiteral("Debe ingresar el nombre del animal."));
        } else {
            Rechazar(QStringLiteral("En las castraciones solo se escriben el nombre y la fecha de castración."));
        }
    }
}
