// The animal's history copied by the transfer: its event rows, movement
// and traceability records, breeds and identifications, offspring and
// births, services, health and genetic values.
#include "farmfile/basTransferenciaAnimal.h"
#include "farmfile/TransferenciaFilas.h"

#include "animals/CAnimalValorizacion.h"
#include "core/CListaPreventiva.h"
#include "core/ControlErrores.h"
#include "core/EscritorTabla.h"
#include "core/basFunciones.h"
#include "core/Reloj.h"
#include "core/RegistroErroresDiferido.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "records/CAborto.h"
#include "records/CAnimal.h"
#include "records/CAnimalEntrada.h"
#include "records/CAnimalRaza.h"
#include "records/CCalorServicio.h"
#include "records/CCondicionCorporal.h"
#include "records/CControlLechero.h"
#include "records/CCurativa.h"
#include "records/CDestete.h"
#include "records/CIdentificacion.h"
#include "records/CListaDiagnosticos.h"
#include "records/CPalpacion.h"
#include "records/CPerimetroEscrotal.h"
#include "records/CPesaje.h"
#include "records/CPreventivaAplicada.h"
#include "records/CSecado.h"
#include "records/CListaDestino.h"
#include "records/CParto.h"
#include "records/CTrazabilidad.h"
#include "records/CGrupoAnimal.h"
#include "records/CSalidaAnimal.h"

#include <QFileInfo>
#include <QHash>
#include <QUuid>

#include <optional>

namespace basTransferenciaAnimal {

using namespace filas;

// ---- event tables ---------------------------------------------------------

namespace {

// A copied event row goes through its table's owner; the tables without one
// through the table writer.
void insertarCopia(db::Connection& c, const QString& tabla, const EscritorTabla::Valores& fila)
{
    using Copia = qint64 (*)(db::Connection&, const EscritorTabla::Valores&);
    // Maps a table name to the static function of the class that owns its rows. The lookup is
    // case-sensitive, and a table not listed here yields a null pointer, which sends the row to
    // the general writer. A new owner class with an InsertarCopia of this signature needs an entry
    // here to receive the copied rows.
    static const QHash<QString, Copia> kDuenos{{QStringLiteral("CondicionCorporal"), &CCondicionCorporal::InsertarCopia},
                                              {QStringLiteral("ControlLechero"), &CControlLechero::InsertarCopia},
                                              {QStringLiteral("Destetes"), &CDestete::InsertarCopia},
                                              {QStringLiteral("Palpaciones"), &CPalpacion::InsertarCopia},
                                              {QStringLiteral("Pesajes"), &CPesaje::InsertarCopia},
                                              {QStringLiteral("PEscrotal"), &CPerimetroEscrotal::InsertarCopia},
                                              {QStringLiteral("Secado"), &CSecado::InsertarCopia},
                                              {QStringLiteral("Abortos"), &CAborto::InsertarCopia}};
    if (const Copia copia = kDuenos.value(tabla))
        copia(c, fila);
    else
        EscritorTabla::Insertar(c, tabla, fila);
}

}  // namespace

// Copies the rows one event table holds for the source animal to the destination animal, matching
// columns by name so the two farm files may differ in columns. Rows are written while the source
// cursor is still open, and each day check sees the rows inserted earlier in the same call. Two
// source rows of one day therefore end as one, the first that is read.
void TransferenciaAnimal::CopiaDatos(qint32 idOrigen, qint32 idDestino, const QString& tabla)
{
    // The table name is pasted into the SQL text below, where it cannot be a bound parameter, so a
    // name outside the fixed list is refused before any query is built.
    if (!TablasDatos().contains(tabla))
        throw db::Error(3265, QStringLiteral("Tabla no copiable: ") + tabla);
    // A source farm without this table has nothing to copy, which is not an error: the call ends
    // and the transfer goes on.
    if (!m_origen->hasTable(tabla))
        return;
    // The destination's columns decide what is carried over. A source column it does not have is
    // skipped in the loop below, without stopping the row.
    const QStringList columnas = m_destino->columnNames(tabla);
    const QString clave = claveContador(*m_destino, tabla);
    const QString guid = columnaGuid(columnas);
    const QDateTime ahora = Reloj::Ahora();

    db::Statement st = m_origen->prepare(QStringLiteral("SELECT * FROM %1 WHERE IDAnimal = ?").arg(tabla));
    st.bindAll({idOrigen});
    // The position of the date is searched once, ignoring case, and -1 means the source has no
    // such column. The date is then taken by position for each row.
    int columnaFecha = -1;
    for (int i = 0; i < st.columnCount(); ++i)
        if (st.columnName(i).compare(QLatin1String("Fecha"), Qt::CaseInsensitive) == 0)
            columnaFecha = i;
    while (st.next()) {
        // The date is bound twice in the check below because equality with NULL is never true in
        // SQL. The second test lets an undated row match an undated one, so the animal gets at
        // most one undated event from here. For dated rows date() drops the hour: 2024-03-05 08:00
        // and 2024-03-05 17:30 are the same day.
        const QVariant fecha = columnaFecha >= 0 ? st.value(columnaFecha) : QVariant();
        // One event per day: a day the destination animal has stays as it is.
        const bool hay = m_destino
                             ->scalar(QStringLiteral("SELECT 1 FROM %1 WHERE IDAnimal = ? AND "
                                                     "(date(Fecha) = date(?) OR (Fecha IS NULL AND ? IS NULL)) LIMIT 1")
                                          .arg(tabla),
                                      {idDestino, fecha, fecha})
                             .isValid();
        if (hay)
            continue;
        Fila fila;
        for (int i = 0; i < st.columnCount(); ++i) {
            const QString nombre = st.columnName(i);
            // The counter column is left out so that the destination numbers the row itself. The
            // source's number could already belong to another row there.
            if (!contiene(columnas, nombre) || nombre.compare(clave, Qt::CaseInsensitive) == 0)
                continue;
            if (nombre.compare(guid, Qt::CaseInsensitive) == 0 && guidUsado(*m_destino, tabla, guid, st.value(i)))
                continue;  // a GUID the destination already holds: the row gets a new one
            fila.emplace_back(nombre, st.value(i));
        }
        // These three are put after the column loop because the source row brings its own animal
        // number and stamps under the same names, and the destination's values have to stand in
        // their place.
        poner(fila, QStringLiteral("IDAnimal"), idDestino);
        poner(fila, QStringLiteral("Modificado"), ahora);
        poner(fila, QStringLiteral("Creado"), ahora);
        insertarCopia(*m_destino, tabla, fila);
    }
}

// ---- movement records ----------------------------------------------------

void TransferenciaAnimal::RegistraSalida(qint32 idOrigen, const QString& guia)
{
    // Written in the source farm, unlike most of this transfer. The reason for the exit is looked
    // up in the source's own catalogue, since its numbers are valid in that file alone.
    CSalidaAnimal salida(*m_origen);
    salida.Fecha = m_fecha.toString(Qt::ISODate);
    salida.IDAnimal = idOrigen;
    salida.IDMotivoSalida = BuscarMotivoSalida(QStringLiteral("Transferencia"), *m_origen);
    salida.Destino = m_idListaDestino;
    salida.GuiaMovilizacion = guia;
    // The exit keeps the value the close-out gave by age (or the one the
    // animal had when no value table was in force), not 0.
    salida.Valor = m_origen->scalar(QStringLiteral("SELECT ValorSalida FROM Animales WHERE IDAnimal = ?"), {idOrigen}).toDouble();
    // The record object reports failure by returning false and may leave a text in Error. That
    // text is passed on when there is one, otherwise a general message, so that the exception is
    // not thrown with an empty message.
    if (!salida.GuardarSalidaPastoreo())
        throw db::Error(3000, salida.Error.isEmpty() ? QStringLiteral("No se pudo registrar la salida del animal.")
                                                      : salida.Error.trimmed());
}

// The counterpart of RegistraSalida in the destination farm: the entry carries the same transfer
// date, m_fecha, and a reason looked up in the destination's catalogue. Here failure comes back as
// a text instead of a bool, and an empty text means success.
void TransferenciaAnimal::RegistraEntrada(qint32 idDestino, qint32 potrero)
{
    CAnimalEntrada entrada(*m_destino);
    entrada.IDMotivoEntrada = entrada.BuscarMotivoIngreso(QStringLiteral("Transferencia"));
    const QString error = entrada.RegistraEntrada(idDestino, m_fecha.toString(Qt::ISODate), potrero);
    if (!error.isEmpty())
        throw db::Error(3000, error.trimmed());
}

// Makes the copied animal a member of a destination group from the transfer date on. Validation
// and saving have different weight: Guardar runs after ValidarDatos has returned an empty text,
// and its failure alone throws.
void TransferenciaAnimal::RegistraGrupo(qint32 idDestino, qint32 grupo)
{
    CGrupoAnimal miembro(*m_destino);
    miembro.FechaEntrada = m_fecha.toString(Qt::ISODate);
    miembro.IDAnimal = idDestino;
    miembro.IDGrupo = grupo;
    // A refused membership (no such group, already a member) is dropped
    // silently; a membership that cannot be written fails the animal.
    if (miembro.ValidarDatos().isEmpty() && !miembro.Guardar())
        throw db::Error(3000, QStringLiteral("No se pudo guardar el animal en el grupo."));
}

// ---- traceability ----------------------------------------------------------

namespace {

// A farm value of DatosFinca; null when missing or blank, else as stored.
QVariant valorFinca(db::Connection& c, const QString& control)
{
    const QVariant v = c.scalar(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = ? LIMIT 1"), {control});
    // Three cases end as the same null: no row, a NULL value and a text of blanks. Callers can
    // then test isNull alone. The trimming serves the test, so a value with blanks around it is
    // returned with them.
    if (!v.isValid() || v.isNull() || basFunciones::Trim(v.toString()).isEmpty())
        return {};
    return v.toString();
}

// A place of the farm data as the catalogue's number: a number as it
// stands, a name looked up (within the department for a municipality),
// else null: a name never goes into a number column.
QVariant lugar(db::Connection& c, const QVariant& v, const QString& sql, const QVariantList& extra)
{
    // Nothing is looked up for a blank farm value, so a farm that never filled in its place gets a
    // null in the record.
    if (v.isNull())
        return {};
    // The flag tells a real 0 from a text that is no number, as toInt returns 0 for both. For
    // example " 25 " gives 25 without a query, while a text such as "Norte" leaves the flag false
    // and goes to the lookup by name.
    bool esNumero = false;
    const int n = v.toString().trimmed().toInt(&esNumero);
    if (esNumero)
        return n;
    // The name is bound first and the extra values after it, so the SQL passed in must have its
    // placeholders in that order.
    QVariantList params{v.toString().trimmed()};
    params += extra;
    const QVariant id = c.scalar(sql, params);
    return id.isValid() && !id.isNull() ? id : QVariant();
}

}  // namespace

// Notes in the source farm's records where the animal went: the stays open there are handled
// first, then one is added with the destination farm's name, file name and place. The place data
// is read from the destination and the row is written to the source.
void TransferenciaAnimal::RegistraTrazabilidad(qint32 idOrigen)
{
    // This has to come before the new stay is added. That stay has no exit date, so in the
    // opposite order it would itself be among the open ones.
    CTrazabilidad::CerrarAbiertas(*m_origen, idOrigen, m_fecha);
    // The stay hangs from the animal's row in the source. When that row is not there, no new stay
    // is written and the call ends without an error.
    if (!m_origen->scalar(QStringLiteral("SELECT 1 FROM Animales WHERE IDAnimal = ?"), {idOrigen}).isValid())
        return;
    // The department is resolved before the municipality because it narrows that search: two
    // departments may have a municipality of the same name. If the department is null, the
    // condition "? IS NULL" holds and the name alone decides, with LIMIT 1 taking one match.
    const QVariant depto = lugar(*m_destino, valorFinca(*m_destino, QStringLiteral("cboDepto")),
                                 QStringLiteral("SELECT IDDepartamento FROM Departamentos WHERE NombreDepartamento = ? LIMIT 1"), {});
    const QVariant mpio = lugar(*m_destino, valorFinca(*m_destino, QStringLiteral("cboMpio")),
                                QStringLiteral("SELECT IDMunicipio FROM Municipios WHERE NombreMunicipio = ? "
                                               "AND (? IS NULL OR IDDepartamento = ?) LIMIT 1"),
                                {depto, depto});
    // The null exit date marks the stay as the current one. The file name is stored without its
    // folder, so the record does not depend on where the destination file lies.
    CTrazabilidad::Agregar(*m_origen,
                            {{QStringLiteral("IDAnimal"), idOrigen},
                             {QStringLiteral("NombreFinca"), valorFinca(*m_destino, QStringLiteral("txtNomFinca"))},
                             {QStringLiteral("NombreBaseDatos"), QFileInfo(m_destino->path()).fileName()},
                             {QStringLiteral("Departamento"), depto},
                             {QStringLiteral("Municipio"), mpio},
                             {QStringLiteral("Vereda"), valorFinca(*m_destino, QStringLiteral("txtVereda"))},
                             {QStringLiteral("FechaEntrada"), m_fecha},
                             {QStringLiteral("FechaSalida"), QVariant()}});
}

// Builds the destination animal's chain of stays from two sources: first the entries that name an
// origin, then the stays recorded in the source farm. The order gives the entries precedence,
// since a stay beginning on a day already taken is skipped. The same check keeps a repeated
// transfer from adding a dated stay again.
void TransferenciaAnimal::CompletaTrazabilidad(qint32 idOrigen, qint32 idDestino)
{
    const QDateTime ahora = Reloj::Ahora();
    // The first candidate of a calendar day wins, rows added here included.
    const auto hayDia = [&](const QVariant& dia) {
        // The query runs anew for each candidate, so it takes in the rows this method has just
        // inserted as well as those present before. An entry at 07:00 and a stay at 15:00 of the
        // same day count as one.
        return m_destino
            ->scalar(QStringLiteral("SELECT 1 FROM Trazabilidad WHERE IDAnimal = ? AND date(FechaEntrada) = date(?) LIMIT 1"),
                     {idDestino, dia})
            .isValid();
    };
    // The columns are read by position because two of them are called Fecha: 0 is the entry date,
    // 1 the origin and 2 the exit date. The LEFT JOIN keeps an entry whose animal has no exit,
    // with a null exit date. With several exits the join repeats the entry, and the day check
    // leaves the first repetition.
    db::Statement entradas = m_origen->prepare(
        QStringLiteral("SELECT e.Fecha, e.Origen, s.Fecha FROM EntradaAnimales e LEFT JOIN SalidaAnimales s ON s.IDAnimal = e.IDAnimal "
                       "WHERE e.IDAnimal = ? AND e.Origen IS NOT NULL AND e.Origen <> '' AND e.IDMotivoEntrada IN (2, 3)"));
    entradas.bindAll({idOrigen});
    while (entradas.next()) {
        if (hayDia(entradas.value(0)))
            continue;
        CTrazabilidad::Agregar(*m_destino,
                                {{QStringLiteral("IDAnimal"), idDestino},
                                 {QStringLiteral("NombreFinca"), entradas.value(1)},
                                 {QStringLiteral("Departamento"), 0},
                                 {QStringLiteral("Municipio"), 0},
                                 {QStringLiteral("FechaEntrada"), entradas.value(0)},
                                 {QStringLiteral("FechaSalida"), entradas.value(2)},
                                 {QStringLiteral("Modificado"), ahora},
                                 {QStringLiteral("Creado"), ahora}});
    }
    // The names in this list double as the destination's column names in the loop below, and
    // FechaEntrada is read as position 5. Adding or moving a column before it means changing that
    // index as well.
    db::Statement estancias = m_origen->prepare(QStringLiteral(
        "SELECT NombreFinca, NombreBaseDatos, Departamento, Municipio, Vereda, FechaEntrada, FechaSalida FROM Trazabilidad "
        "WHERE IDAnimal = ?"));
    estancias.bindAll({idOrigen});
    while (estancias.next()) {
        if (hayDia(estancias.value(5)))
            continue;
        EscritorTabla::Valores fila{{QStringLiteral("IDAnimal"), idDestino}};
        for (int i = 0; i < estancias.columnCount(); ++i)
            fila.emplace_back(estancias.columnName(i), estancias.value(i));
        fila.emplace_back(QStringLiteral("Modificado"), ahora);
        fila.emplace_back(QStringLiteral("Creado"), ahora);
        CTrazabilidad::Agregar(*m_destino, fila);
    }
}

// ---- breeds and identifications -------------------------------------------

void TransferenciaAnimal::RegistraRaza(qint32 idOrigen, qint32 idDestino)
{
    // An existing composition is never replaced.
    if (m_destino->scalar(QStringLiteral("SELECT 1 FROM RazaAnimales WHERE IDAnimal = ? LIMIT 1"), {idDestino}).isValid())
        return;
    // One composition row holds four slots, in columns numbered 1 to 4. With no such row in the
    // source, the destination animal is left without a composition.
    const auto fila = leerFila(*m_origen, QStringLiteral("SELECT * FROM RazaAnimales WHERE IDAnimal = ? LIMIT 1"), {idOrigen});
    if (!fila)
        return;
    const QDateTime ahora = Reloj::Ahora();
    // The braces start the four breeds at 0, which is the value a slot keeps when one of the
    // checks below skips it.
    std::array<double, 4> razas{};
    std::array<QVariant, 4> num, den;  // as the source holds them, Null kept
    for (int i = 0; i < 4; ++i) {
        const QString k = QString::number(i + 1);
        // The fraction is read before the breed is checked, so a slot that ends without a breed
        // still keeps its numerator and denominator. The loop index is one lower than the column
        // number: i = 1 reads Num2, Den2 and IDRaza2.
        num[size_t(i)] = valor(*fila, QStringLiteral("Num") + k);
        den[size_t(i)] = valor(*fila, QStringLiteral("Den") + k);
        const qint32 id = numero(valor(*fila, QStringLiteral("IDRaza") + k));
        if (id <= 0)
            continue;
        // Breeds travel by name; a slot whose breed the source lacks gets none.
        const auto raza = leerFila(*m_origen, QStringLiteral("SELECT Nombre, NombreCorto FROM Razas WHERE IDRaza = ?"), {id});
        if (!raza)
            continue;
        const QVariant nombre = valor(*raza, QStringLiteral("Nombre"));
        // Breed numbers differ between farms, so the name is the link. If slot 1 points to breed 7
        // in the source and the destination has the same name under 3, the slot gets 3. A name not
        // found is added, and a later slot with the same name then finds that new row. With
        // duplicate names the lowest number is taken.
        const QVariant enDestino = m_destino->scalar(QStringLiteral("SELECT IDRaza FROM Razas WHERE Nombre = ? ORDER BY IDRaza LIMIT 1"), {nombre});
        razas[size_t(i)] = enDestino.isValid() && !enDestino.isNull()
                               ? enDestino.toDouble()
                               : double(EscritorTabla::Insertar(*m_destino, QStringLiteral("Razas"),
                                                                {{QStringLiteral("Nombre"), nombre},
                                                                 {QStringLiteral("NombreCorto"), valor(*raza, QStringLiteral("NombreCorto"))},
                                                                 {QStringLiteral("Modificado"), ahora},
                                                                 {QStringLiteral("Creado"), ahora}}));
    }
    // All four slots are written in one call after the loop, so the breeds found or added above
    // and the fractions go in together.
    CAnimalRaza::EscribirFracciones(*m_destino, idDestino, razas, num, den);
}

// Gives the destination animal the source's name and identification marks. The incoming animal
// keeps its values unchanged, and a different animal already using one of them is renamed. The
// four columns are checked one by one, so a clash in one leaves the others alone.
void TransferenciaAnimal::CopiaIdentificaciones(qint32 idOrigen, qint32 idDestino)
{
    const auto fila = leerFila(*m_origen,
                               QStringLiteral("SELECT Nombre, Orejera, IdentificacionNacional, IdentificacionSanitaria FROM Identificacion "
                                              "WHERE IDAnimal = ? LIMIT 1"),
                               {idOrigen});
    if (!fila)
        return;
    EscritorTabla::Valores copia;
    for (const auto& [columna, v] : *fila) {
        // The value is added to the copy before the null test, so an empty mark is still written
        // as null. Nulls skip only the search for a clash.
        copia.emplace_back(columna, v);
        if (v.isNull())
            continue;
        // Another destination animal bearing the value gives way with "@".
        const auto existe = [&](const QString& texto, bool otros) {
            // The second argument switches the animal test on or off inside one query. With true,
            // rows of the destination animal itself do not count, as its own value is no clash.
            // With false, "? = 0" holds and any row with the value counts. The column name is safe
            // to paste in since it comes from the fixed SELECT above.
            return m_destino
                ->scalar(QStringLiteral("SELECT 1 FROM Identificacion WHERE %1 = ? AND (? = 0 OR IDAnimal <> ?) LIMIT 1").arg(columna),
                         {texto, otros ? 1 : 0, idDestino})
                .isValid();
        };
        const QString texto = v.toString();
        if (!existe(texto, true))
            continue;
        // The replacement must be free among all animals, this one included, hence the false. If
        // "A12" is taken by another animal, "@A12" is tried first, and when that exists too,
        // "@@A12", with one more sign per round until no row has it.
        QString nuevo = u'@' + texto;
        while (existe(nuevo, false))
            nuevo.prepend(u'@');
        // The other animal gives up the value before the copy is written after the loop, so the
        // two never hold it at the same time.
        CIdentificacion::CederValor(*m_destino, columna, texto, nuevo);
    }
    CIdentificacion::Escribir(*m_destino, idDestino, copia);
}

// ---- offspring and births --------------------------------------------------

qint32 TransferenciaAnimal::ResolverNombre(const QString& nombre, const QString& pregunta, const Fila& fuente,
                                           const std::function<qint32(const QString&)>& copiar)
{
    // Decides which destination animal stands for a source animal known by name. Without a
    // namesake the copy callback runs with the original name. With one, the answer either takes
    // the existing animal's number or has the callback create another under the name given. The
    // result is whatever the callback returns, so callers must check for 0 or less.
    const auto coincidencia =
        leerFila(*m_destino, QStringLiteral("SELECT IDAnimal, Nombre FROM Animales WHERE Nombre = ? ORDER BY IDAnimal LIMIT 1"), {nombre});
    Q_UNUSED(fuente);
    if (!coincidencia)
        return copiar(nombre);
    const QString encontrado = valor(*coincidencia, QStringLiteral("Nombre")).toString();
    RespuestaNombre respuesta;
    // When later matches are accepted in advance no question is shown, and the default values of
    // RespuestaNombre decide what happens below.
    if (!m_pregunta.AceptarPosteriores())
        respuesta = m_pregunta.Preguntar(pregunta, encontrado, *m_destino);
    if (respuesta.mismoAnimal)
        return numero(valor(*coincidencia, QStringLiteral("IDAnimal")));
    return copiar(basFunciones::Trim(respuesta.nombreDestino));
}

// Brings one offspring to the destination and returns its number there. The sire is settled first,
// because both the new row and the link of an offspring already copied need his destination
// number. A result of -1 means the source has no such animal and none was copied; 0 means the copy
// was given up. Callers treat both as no offspring.
qint32 TransferenciaAnimal::CopiaCria(qint32 idCria, qint32 idMadreOrigen, qint32 idMadreDestino)
{
    const auto nombreEn = [this](qint32 id) {
        return m_origen->scalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {id}).toString();
    };
    const auto cria = leerFila(*m_origen, QStringLiteral("SELECT * FROM Animales WHERE IDAnimal = ?"), {idCria});
    // An animal already met in this transfer has its pair in m_copiados. Looking there first
    // avoids copying it twice and asking about its name again.
    const qint32 ya = buscarCopiado(idCria);
    if (!cria)
        return ya > 0 ? ya : -1;
    const QString nombreCria = valor(*cria, QStringLiteral("Nombre")).toString();
    const QString nombreMadre = nombreEn(idMadreOrigen);

    // The sire of the offspring, as a reference animal without parents.
    qint32 padre = -1;
    // From here padre has three states: -1 when the source names no sire, 0 when it names one that
    // is not in its own animal table, and a positive destination number when he was found, matched
    // or copied.
    const qint32 idPadre = numero(valor(*cria, QStringLiteral("IDPadre")));
    if (idPadre > 0) {
        padre = buscarCopiado(idPadre);
        if (padre <= 0) {
            const auto toro = leerFila(*m_origen, QStringLiteral("SELECT * FROM Animales WHERE IDAnimal = ?"), {idPadre});
            if (toro) {
                const QString nombreToro = valor(*toro, QStringLiteral("Nombre")).toString();
                padre = ResolverNombre(nombreToro,
                                       QStringLiteral("Se esta intentando copiar informacion del animal ") + nombreToro +
                                           QStringLiteral(", el cual es padre de la cria ") + nombreCria + QStringLiteral(" del animal ") +
                                           nombreMadre + QStringLiteral(". Ya hay informacion de un animal con este nombre en la finca. Es el mismo?"),
                                       *toro, [&](const QString& nombre) {
                                           const qint32 n = InsertarReferencia(*toro, nombre, 0, 0, true, QStringLiteral("CopiaCria"));
                                           if (n > 0)
                                               RegistraRaza(idPadre, n);
                                           return n;
                                       });
                if (padre <= 0)
                    return 0;  // left at a column the destination lacks
                // The pair is kept so that other offspring of the same sire, and services by him,
                // reuse this number without a new question.
                m_copiados.emplace_back(idPadre, padre);
            } else {
                padre = 0;
            }
        }
    }
    const QVariant padreCopiado = valor(*cria, QStringLiteral("IDPadre"));
    // Chooses what goes into IDPadre of a new offspring. A resolved sire gives his destination
    // number. A sire named but absent gives 0: a source value of 41 must not be carried, since 41
    // could be another animal here. With no sire named, the source's null or 0 is kept as it was.
    const QVariant padreCria = padre > 0 ? QVariant(padre) : (numero(padreCopiado) > 0 ? QVariant(0) : padreCopiado);

    if (ya > 0) {
        // Met earlier in this transfer: linked to its dam and sire here.
        Fila cambios{{QStringLiteral("IDMadre"), idMadreDestino}};
        // The sire is changed only when one was resolved, so an unresolved one does not erase what
        // the destination row already has.
        if (padre > 0)
            cambios.emplace_back(QStringLiteral("IDPadre"), padre);
        CAnimal::EscribirFicha(*m_destino, ya, cambios);
        return ya;
    }
    const qint32 resultado = ResolverNombre(
        nombreCria,
        QStringLiteral("Se esta intentando copiar informacion del animal ") + nombreCria + QStringLiteral(", el cual figura como cria del animal ") +
            nombreMadre + QStringLiteral(". Ya hay informacion de un animal con este nombre en la finca. Es el mismo?"),
        *cria, [&](const QString& nombre) {
            // This part runs for a new animal alone. When the answer was that the namesake is the
            // same animal, its number is returned without entering here, and its parents and
            // breeds stay untouched.
            const qint32 n = InsertarReferencia(*cria, nombre, 0, idMadreDestino, true, QStringLiteral("CopiaCria"));
            if (n <= 0)
                return 0;
            CAnimal::EscribirFicha(*m_destino, n, {{QStringLiteral("IDPadre"), padreCria}});
            RegistraRaza(idCria, n);
            return n;
        });
    // A failed copy is not remembered, so a later birth or row naming this offspring tries again
    // instead of finding a useless number.
    if (resultado > 0)
        m_copiados.emplace_back(idCria, resultado);
    return resultado;
}

// Copies the dam's births, translating up to five offspring numbers per birth through CopiaCria.
// IDParto is carried over with the other columns and, together with the animal, tells whether a
// birth is already in the destination.
void TransferenciaAnimal::CopiaPartos(qint32 idOrigen, qint32 idDestino)
{
    static const QStringList kCrias{QStringLiteral("IDCria"), QStringLiteral("IDCria2"), QStringLiteral("IDCria3"),
                                    QStringLiteral("IDCria4"), QStringLiteral("IDCria5")};
    const QStringList columnas = m_destino->columnNames(QStringLiteral("Partos"));
    const QString guid = columnaGuid(columnas);
    // The births are read into memory and the statement ends with its block, so no cursor is open
    // on the table while CopiaCria reads the source and may ask questions.
    std::vector<Fila> partos;
    {
        db::Statement st = m_origen->prepare(QStringLiteral("SELECT * FROM Partos WHERE IDAnimal = ?"));
        st.bindAll({idOrigen});
        while (st.next()) {
            Fila f;
            for (int i = 0; i < st.columnCount(); ++i)
                f.emplace_back(st.columnName(i), st.value(i));
            partos.push_back(std::move(f));
        }
    }
    const QDateTime ahora = Reloj::Ahora();
    for (const Fila& parto : partos) {
        // The offspring first, whether or not the birth is already there.
        std::array<qint32, 5> crias{};
        // The position in this array matches the one in kCrias, so the results can be put back in
        // their own columns. A slot with no offspring stays at 0.
        for (int i = 0; i < 5; ++i)
            if (const qint32 c = numero(valor(parto, kCrias[i])); c != 0)
                crias[size_t(i)] = CopiaCria(c, idOrigen, idDestino);
        // IS is used in place of = because it also matches two nulls, so a birth without a number
        // is not added again when the dam already has one without a number.
        if (m_destino->scalar(QStringLiteral("SELECT 1 FROM Partos WHERE IDAnimal = ? AND IDParto IS ? LIMIT 1"),
                              {idDestino, valor(parto, QStringLiteral("IDParto"))})
                .isValid())
            continue;
        Fila fila;
        for (const auto& [columna, v] : parto) {
            if (!contiene(columnas, columna))
                continue;
            if (columna.compare(guid, Qt::CaseInsensitive) == 0 && guidUsado(*m_destino, QStringLiteral("Partos"), guid, v))
                continue;
            fila.emplace_back(columna, v);
        }
        poner(fila, QStringLiteral("IDAnimal"), idDestino);
        // An offspring without a number here is left out, never the source's.
        for (int i = 0; i < 5; ++i)
            if (numero(valor(parto, kCrias[i])) != 0)
                poner(fila, kCrias[i], crias[size_t(i)] > 0 ? crias[size_t(i)] : 0);
        poner(fila, QStringLiteral("Modificado"), ahora);
        poner(fila, QStringLiteral("Creado"), ahora);
        CParto::InsertarCopia(*m_destino, fila);
    }
}

// ---- services --------------------------------------------------------------

qint32 TransferenciaAnimal::resolverToro(qint32 idToro, const QString& nombreHembra, bool& salir)
{
    // Finds or creates the destination animal for the bull of a service. A return of 0 has two
    // meanings told apart by salir: left untouched, the source has no such bull and the service is
    // still copied; set to true, the bull could not be created and the caller stops copying
    // services.
    if (const qint32 ya = buscarCopiado(idToro); ya > 0)
        return ya;
    const auto toro = leerFila(*m_origen, QStringLiteral("SELECT * FROM Animales WHERE IDAnimal = ?"), {idToro});
    if (!toro)
        return 0;
    const QString nombre = valor(*toro, QStringLiteral("Nombre")).toString();
    const qint32 resultado =
        ResolverNombre(nombre,
                       QStringLiteral("Se esta intentando copiar informacion del animal ") + nombre +
                           QStringLiteral(", el cual tiene un reporte de servicio al animal ") + nombreHembra +
                           QStringLiteral(". Ya hay informacion de un animal con este nombre en la finca. Es el mismo?"),
                       *toro, [&](const QString& n) {
                           const qint32 id = InsertarReferencia(*toro, n, 0, 0, true, QStringLiteral("CopiaCalores"));
                           if (id > 0)
                               RegistraRaza(idToro, id);
                           return id;
                       });
    if (resultado <= 0) {
        salir = true;  // left at a column the destination lacks
        return 0;
    }
    // Remembered for the whole transfer, so a bull with many services is asked about and copied
    // once.
    m_copiados.emplace_back(idToro, resultado);
    return resultado;
}

// Copies heats and services, adding the bulls they name as reference animals. Rows already
// inserted remain when the method leaves early, because it returns without undoing them.
void TransferenciaAnimal::CopiaCalores(qint32 idOrigen, qint32 idDestino)
{
    const QString tabla = QStringLiteral("CaloresServicios");
    QStringList columnas = m_destino->columnNames(tabla);
    const QString clave = claveContador(*m_destino, tabla);
    const QString guid = columnaGuid(columnas);
    const QString hembra = m_origen->scalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {idOrigen}).toString();
    std::vector<Fila> filas;
    {
        db::Statement st = m_origen->prepare(QStringLiteral("SELECT * FROM CaloresServicios WHERE IDAnimal = ?"));
        st.bindAll({idOrigen});
        while (st.next()) {
            Fila f;
            for (int i = 0; i < st.columnCount(); ++i)
                f.emplace_back(st.columnName(i), st.value(i));
            filas.push_back(std::move(f));
        }
    }
    const QDateTime ahora = Reloj::Ahora();
    for (const Fila& fuente : filas) {
        // One record per day: a heat and a service of a day are one.
        if (m_destino
                ->scalar(QStringLiteral("SELECT 1 FROM CaloresServicios WHERE IDAnimal = ? AND date(Fecha) = date(?) LIMIT 1"),
                         {idDestino, valor(fuente, QStringLiteral("Fecha"))})
                .isValid())
            continue;
        Fila fila;
        for (const auto& [columna, v] : fuente) {
            if (columna.compare(clave, Qt::CaseInsensitive) == 0)
                continue;
            // A row begun and not saved is dropped with the services after it.
            const Columna c = columnaDestino(*m_destino, tabla, columnas, columna, QStringLiteral("CopiaCalores"));
            if (c == Columna::Salir)
                return;
            if (c == Columna::Omitir)
                continue;
            if (columna.compare(guid, Qt::CaseInsensitive) == 0 && guidUsado(*m_destino, tabla, guid, v))
                continue;
            fila.emplace_back(columna, v);
        }
        // The bull is resolved after the day check, so a service that is not going to be copied
        // neither asks a question nor creates an animal.
        const qint32 idToro = numero(valor(fuente, QStringLiteral("IDToro")));
        if (idToro > 0) {
            bool salir = false;
            const qint32 toro = resolverToro(idToro, hembra, salir);
            if (salir)
                return;
            // The source's bull number was copied with the other columns and must be replaced: it
            // has meaning in the source file alone. An absent bull leaves 0.
            poner(fila, QStringLiteral("IDToro"), toro > 0 ? toro : 0);
        }
        poner(fila, QStringLiteral("IDAnimal"), idDestino);
        // The employee is cleared for the same reason: the number belongs to the source farm's
        // staff and could point to a different person here.
        poner(fila, QStringLiteral("IDEmpleado"), QVariant());
        poner(fila, QStringLiteral("Modificado"), ahora);
        poner(fila, QStringLiteral("Creado"), ahora);
        CCalorServicio::InsertarCopia(*m_destino, fila);
    }
}

// ---- health ----------------------------------------------------------------

// A catalogue entry carried by its text: the destination's number for the
// source's entry `id`, added when missing; 0 when the source has no such entry.
qint32 TransferenciaAnimal::entradaCatalogo(const QString& tabla, const QString& columnaId, const QString& columnaTexto, qint32 id,
                                            bool conSellos)
{
    const QVariant texto =
        m_origen->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columnaTexto, tabla, columnaId), {id});
    // An invalid result means the query found no row, so there is no text to look for or add. The
    // callers skip the row or store 0.
    if (!texto.isValid())
        return 0;
    // The text must match as the database compares it, and the lowest number wins among repeated
    // texts. For example, source entry 5 whose text the destination holds under 9 and 14 becomes
    // 9.
    const QVariant hay =
        m_destino->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1 LIMIT 1").arg(columnaId, tabla, columnaTexto), {texto});
    if (hay.isValid() && !hay.isNull())
        return hay.toInt();
    if (tabla == QLatin1String("ListaPreventiva")) {
        // Treatments are kept by their owner, which adds one by its text.
        CListaPreventiva tratamiento(*m_destino);
        tratamiento.DescripcionTratamiento = texto.toString();
        // Both conditions are needed: a save that succeeds without giving a number would leave the
        // health record pointing at nothing. The exception fails the copy instead of storing a 0.
        if (!tratamiento.Guardar() || tratamiento.IDPreventiva <= 0)
            throw db::Error(3000, QStringLiteral("No se pudo registrar el tratamiento %1 en la finca destino.").arg(texto.toString()));
        return qint32(tratamiento.IDPreventiva);
    }
    EscritorTabla::Valores nueva{{columnaTexto, texto}};
    if (conSellos) {
        const QDateTime ahora = Reloj::Ahora();
        nueva.emplace_back(QStringLiteral("Modificado"), ahora);
        nueva.emplace_back(QStringLiteral("Creado"), ahora);
    }
    if (tabla == QLatin1String("ListaDiagnosticos"))
        return qint32(CListaDiagnosticos::InsertarCopia(*m_destino, nueva));
    return qint32(EscritorTabla::Insertar(*m_destino, tabla, nueva));
}

// Copies curative treatments, whose diagnosis and treatment are numbers of each farm's own
// catalogues and are translated through entradaCatalogo.
void TransferenciaAnimal::CopiaCurativa(qint32 idOrigen, qint32 idDestino)
{
    const QDateTime ahora = Reloj::Ahora();
    for (const Fila& fuente : leerFilas(*m_origen, QStringLiteral("SELECT * FROM Curativa WHERE IDAnimal = ?"), {idOrigen})) {
        // The diagnosis has to be translated before the duplicate check, because that check
        // compares destination numbers. A record whose diagnosis the source's catalogue lacks is
        // not copied.
        const qint32 diagnostico = entradaCatalogo(QStringLiteral("ListaDiagnosticos"), QStringLiteral("IDDiagnostico"),
                                                   QStringLiteral("Descripcion"), numero(valor(fuente, QStringLiteral("IDDiagnostico"))), true);
        if (diagnostico <= 0)
            continue;
        const QVariant fecha = valor(fuente, QStringLiteral("Fecha"));
        const QVariant tratamiento = valor(fuente, QStringLiteral("Tratamiento"));
        // Same day, same diagnosis, same text: a row without text matches none.
        if (m_destino
                ->scalar(QStringLiteral("SELECT 1 FROM Curativa WHERE IDAnimal = ? AND IDDiagnostico = ? AND date(Fecha) = date(?) "
                                        "AND Tratamiento = ? LIMIT 1"),
                         {idDestino, diagnostico, fecha, tratamiento})
                .isValid())
            continue;
        // The treatment travels by its text; the account is this farm's own.
        const qint32 idTratamiento = numero(valor(fuente, QStringLiteral("IDTratamiento")));
        // Translated after the duplicate check, so a skipped record does not add its treatment to
        // the destination's catalogue. Unlike the diagnosis, a missing treatment does not drop the
        // record: it is stored with 0 and keeps its free text.
        const qint32 tratamientoDestino =
            idTratamiento > 0 ? entradaCatalogo(QStringLiteral("ListaPreventiva"), QStringLiteral("IDPreventiva"),
                                                QStringLiteral("DescripcionTratamiento"), idTratamiento, true)
                              : 0;
        CCurativa::InsertarCopia(*m_destino, {{QStringLiteral("IDAnimal"), idDestino},
                                              {QStringLiteral("IDDiagnostico"), diagnostico},
                                              {QStringLiteral("Fecha"), fecha},
                                              {QStringLiteral("Tratamiento"), tratamiento},
                                              {QStringLiteral("Valor"), valor(fuente, QStringLiteral("Valor"))},
                                              {QStringLiteral("IDTratamiento"), tratamientoDestino},
                                              {QStringLiteral("IDListaCuentasKardex"), 0},
                                              {QStringLiteral("Modificado"), ahora},
                                              {QStringLiteral("Creado"), ahora}});
    }
}

// Copies preventive treatments with a fixed set of columns. One application per animal, treatment
// and day is kept, so two different treatments on the same day both arrive.
void TransferenciaAnimal::CopiaPreventiva(qint32 idOrigen, qint32 idDestino)
{
    for (const Fila& fuente : leerFilas(*m_origen, QStringLiteral("SELECT * FROM PreventivaAplicada WHERE IDAnimal = ?"), {idOrigen})) {
        const qint32 tratamiento = entradaCatalogo(QStringLiteral("ListaPreventiva"), QStringLiteral("IDPreventiva"),
                                                   QStringLiteral("DescripcionTratamiento"),
                                                   numero(valor(fuente, QStringLiteral("IDPreventiva"))), true);
        // Without a treatment the record would say nothing, so here, in contrast to CopiaCurativa,
        // a missing entry skips the whole row.
        if (tratamiento <= 0)
            continue;
        const QVariant fecha = valor(fuente, QStringLiteral("Fecha"));
        if (m_destino
                ->scalar(QStringLiteral("SELECT 1 FROM PreventivaAplicada WHERE IDAnimal = ? AND IDPreventiva = ? AND date(Fecha) = date(?) LIMIT 1"),
                         {idDestino, tratamiento, fecha})
                .isValid())
            continue;
        CPreventivaAplicada::InsertarCopia(*m_destino, {{QStringLiteral("IDAnimal"), idDestino},
                                                        {QStringLiteral("IDPreventiva"), tratamiento},
                                                        {QStringLiteral("Fecha"), fecha},
                                                        {QStringLiteral("Valor"), valor(fuente, QStringLiteral("Valor"))}});
    }
}

// Copies the mastitis checks, one per day, with the day check made before the columns are
// examined. A day already present therefore cannot cause the early exit below.
void TransferenciaAnimal::CopiaMastitis(qint32 idOrigen, qint32 idDestino)
{
    const QString tabla = QStringLiteral("ControlMastitis");
    QStringList columnas = m_destino->columnNames(tabla);
    const QString clave = claveContador(*m_destino, tabla);
    const QString guid = columnaGuid(columnas);
    const QDateTime ahora = Reloj::Ahora();
    for (const Fila& fuente : leerFilas(*m_origen, QStringLiteral("SELECT * FROM ControlMastitis WHERE IDAnimal = ?"), {idOrigen})) {
        if (m_destino
                ->scalar(QStringLiteral("SELECT 1 FROM ControlMastitis WHERE IDAnimal = ? AND date(Fecha) = date(?) LIMIT 1"),
                         {idDestino, valor(fuente, QStringLiteral("Fecha"))})
                .isValid())
            continue;
        Fila fila;
        for (const auto& [columna, v] : fuente) {
            // Two names are compared so that IDControl is left out even where it is not the column
            // found as the counter.
            if (columna.compare(clave, Qt::CaseInsensitive) == 0 || columna.compare(QLatin1String("IDControl"), Qt::CaseInsensitive) == 0)
                continue;
            const Columna c = columnaDestino(*m_destino, tabla, columnas, columna, QStringLiteral("CopiaMastitis"));
            if (c == Columna::Salir)
                return;  // the check begun is dropped, the later ones not copied
            if (c == Columna::Omitir)
                continue;
            if (columna.compare(guid, Qt::CaseInsensitive) == 0 && guidUsado(*m_destino, tabla, guid, v))
                continue;
            fila.emplace_back(columna, v);
        }
        poner(fila, QStringLiteral("IDAnimal"), idDestino);
        poner(fila, QStringLiteral("Modificado"), ahora);
        poner(fila, QStringLiteral("Creado"), ahora);
        EscritorTabla::Insertar(*m_destino, tabla, fila);
    }
}

// ---- genetic values --------------------------------------------------------

void TransferenciaAnimal::CopiaEPDACC(qint32 idOrigen, qint32 idDestino)
{
    const QDateTime ahora = Reloj::Ahora();
    for (const QString& tabla : {QStringLiteral("AnimalEPD"), QStringLiteral("AnimalACC")}) {
        // At most one row per animal: the destination's own stays.
        if (m_destino->scalar(QStringLiteral("SELECT 1 FROM %1 WHERE IDAnimal = ? LIMIT 1").arg(tabla), {idDestino}).isValid())
            continue;
        const auto fila = leerFila(*m_origen, QStringLiteral("SELECT * FROM %1 WHERE IDAnimal = ? LIMIT 1").arg(tabla), {idOrigen});
        if (!fila)
            continue;
        QStringList columnas = m_destino->columnNames(tabla);
        // The names of the columns and the counter are read again for each table, since they
        // belong to that table alone.
        const QString clave = claveContador(*m_destino, tabla);
        Fila copia;
        for (const auto& [columna, v] : *fila) {
            if (columna.compare(clave, Qt::CaseInsensitive) == 0)
                continue;
            // Leaving drops the row begun, and the second table with it.
            const Columna c = columnaDestino(*m_destino, tabla, columnas, columna, QStringLiteral("CopiaEPDACC"));
            if (c == Columna::Salir)
                return;
            // An omitted column falls through without an entry, so the row is inserted with the
            // remaining ones.
            if (c == Columna::Copiar)
                copia.emplace_back(columna, v);
        }
        poner(copia, QStringLiteral("IDAnimal"), idDestino);
        poner(copia, QStringLiteral("Modificado"), ahora);
        poner(copia, QStringLiteral("Creado"), ahora);
        EscritorTabla::Insertar(*m_destino, tabla, copia);
    }
}

}  // namespace basTransferenciaAnimal
