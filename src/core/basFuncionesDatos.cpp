/*
 * Keeps the farm database's bookkeeping: tombstones for deleted rows, the synchronisation records,
 * the listing period and a few stored settings. The tombstone routines take a catalogue number,
 * have basSincronizador turn it into table and column names, build the SQL from those and run it
 * on a connection obtained from FarmHandles or handed in by the caller. A tombstone has to be
 * written before its DELETE, since its GUID is read from the row itself. Failures travel in three
 * ways: some routines answer false without a message, some report through AtraparErrores, and the
 * rest throw to the caller.
 */
#include "basFuncionesDatos.h"
#include "core/CDatosCentralizacion.h"

#include "core/EscritorTabla.h"
#include "core/AtraparErrores.h"
#include "core/CListaPreventiva.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFunciones.h"
#include "core/basSincronizador.h"
#include "core/CatalogoAjustes.h"
#include "core/CParametrosVarios.h"
#include "core/db/Connection.h"
#include "core/db/RowSet.h"

#include <QLocale>
#include <QRandomGenerator>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <sys/random.h>

namespace basFunciones {

namespace {

const QString kModulo = QStringLiteral("basFunciones");

// Callers bind the values by position: catalogue name, time, GUID. A change of column order here
// has to be repeated in each argument list.
const QString kInsertarTumba = QStringLiteral(
    "INSERT INTO RegistroEliminado (NombreTabla, FechaModificacion, GuidRegistro) VALUES (?, ?, ?)");

// Returns the error instead of throwing it, so that the `throw` stays visible at the place of use.
db::Error sinObjeto()
{
    return db::Error(ControlErrores::Err::ObjetoNoEstablecido,
                     QStringLiteral("La variable de objeto no está establecida: no hay una finca abierta."));
}

bool tieneColumna(db::Connection& c, const QString& tabla, const QString& columna)
{
    for (const QString& n : c.columnNames(tabla))
        if (n.compare(columna, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Tombstones of the rows meeting the condition, as one INSERT ... SELECT.
QString sqlTumbasPorCondicion(const QString& tabla, const QString& columnaGuid, const QString& condicion)
{
    // The two `?` of the SELECT come before any in the condition, so the parameter list must start
    // with the catalogue name and the time, followed by the condition's own values. The condition
    // is appended after arg() has run, so a `%1` inside it would not be taken for a place marker.
    QString sql = QStringLiteral("INSERT INTO RegistroEliminado (NombreTabla, FechaModificacion, GuidRegistro) "
                                 "SELECT ?, ?, %1 FROM %2")
                      .arg(db::quoteIdentifier(columnaGuid), db::quoteIdentifier(tabla));
    // A blank condition leaves out the WHERE, which selects every row of the table.
    if (!condicion.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + condicion;
    return sql;
}

// One tombstone per row about to be deleted, a row without a GUID too; a
// GUID that has its tombstone already gets no second one, whose delete the
// upload would send to the service twice.
QString sqlTumbasDelBorrado(const QString& tabla, const QString& columnaGuid, const QString& condicion)
{
    // A null GUID equals nothing in SQL, so NOT EXISTS holds for it and the row still gets its
    // tombstone. The outer column carries its table's name to keep it apart from the columns of
    // `r`.
    QString donde = QStringLiteral("NOT EXISTS (SELECT 1 FROM RegistroEliminado r WHERE r.GuidRegistro = %1.%2)")
                        .arg(db::quoteIdentifier(tabla), db::quoteIdentifier(columnaGuid));
    // The parentheses keep an OR in the condition together: without them `a = ? OR b = ?` would
    // apply the duplicate test to the `b` half only.
    if (!condicion.trimmed().isEmpty())
        donde = u'(' + condicion + QStringLiteral(") AND ") + donde;
    return sqlTumbasPorCondicion(tabla, columnaGuid, donde);
}

// An invalid date gives an empty text. Exactly midnight counts as a date without a time, while one
// second past midnight shows the time as well.
QString textoFecha(const QDateTime& dt)
{
    if (!dt.isValid())
        return {};
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(kFormatoFechaCorta);
    return dt.toString(kFormatoFechaCorta + QStringLiteral(" HH:mm:ss"));
}

}  // namespace

// The result is never null, so callers can use it directly. Holding the returned pointer keeps the
// connection alive for as long as they work with it.
std::shared_ptr<db::Connection> ConexionFinca()
{
    auto c = FarmHandles::farmConnection();
    if (!c)
        throw sinObjeto();
    return c;
}

// Only 0 selects the grid handle; any other number falls through to the farm connection. Both
// paths throw the same error number when their handle is not open.
std::shared_ptr<db::Connection> ConexionFincaTipo(int tipoConexion)
{
    if (tipoConexion == 0) {
        auto c = FarmHandles::gridConnection();
        if (!c)
            throw db::Error(ControlErrores::Err::ObjetoNoEstablecido,
                            QStringLiteral("Variable de objeto no establecida: no hay una finca abierta."));
        return c;
    }
    return ConexionFinca();
}

QString NormalizarGuid(const QString& guid)
{
    QString s = guid;
    // The order of the two steps does not matter, but both are needed: "{guid {AB}}" becomes
    // "{AB}}" here and "{AB}" after the next line. The match is case-sensitive.
    s.replace(QStringLiteral("{guid {"), QStringLiteral("{"));
    s.replace(QStringLiteral("}}"), QStringLiteral("}"));
    return s;
}

QString GenerarGuid(bool minusculas, bool llaves)
{
    // An import gives each of many rows a GUID: the system's random bytes
    // are drawn 4 KiB at a time instead of one call to the system a GUID,
    // from the kernel's generator: Qt's system generator takes them from
    // the processor's instruction, four bytes a call, far slower here.
    thread_local std::array<quint32, 1024> azar;
    // Starting at the full size makes the first call on each thread fill the buffer. Each thread
    // has its own buffer and position, so no lock is needed and two threads do not share bytes.
    thread_local size_t usados = azar.size();
    // A GUID takes four 32-bit words, so one fill of 1024 words serves 256 GUIDs.
    if (usados + 4 > azar.size()) {
        // A request of this size may come back short or fail. In either case the whole buffer is
        // filled again from Qt's generator, so no stale or zero words are used.
        if (getrandom(azar.data(), sizeof azar, 0) != ssize_t(sizeof azar))
            QRandomGenerator::system()->fillRange(azar.data(), azar.size());
        usados = 0;
    }
    uchar b[16];
    std::memcpy(b, azar.data() + usados, sizeof b);
    usados += 4;
    // The high half of byte 6 is replaced by 4 and the low half stays random: 0xAB becomes 0x4B.
    b[6] = uchar((b[6] & 0x0F) | 0x40);  // version 4
    // Only the top two bits are fixed, as binary 10: 0xFF becomes 0xBF, so this digit is 8, 9, A
    // or B.
    b[8] = uchar((b[8] & 0x3F) | 0x80);  // the standard's variant
    const char* cifras = minusculas ? "0123456789abcdef" : "0123456789ABCDEF";
    // 32 digits and 4 hyphens make 36 characters, and the braces add 2. The text starts
    // uninitialised, so the code below has to write every position exactly once.
    QString s(llaves ? 38 : 36, Qt::Uninitialized);
    QChar* p = s.data();
    if (llaves)
        *p++ = u'{';
    for (int i = 0; i < 16; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give the groups 8-4-4-4-12.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *p++ = u'-';
        *p++ = QLatin1Char(cifras[b[i] >> 4]);
        *p++ = QLatin1Char(cifras[b[i] & 0xF]);
    }
    if (llaves)
        *p = u'}';
    return s;
}

bool RegistrarEliminacion(int tabla, QString& guid, int tipoConexion)
{
    // Done before the table is looked up, so the caller's variable is normalised even when the
    // answer is false.
    guid = NormalizarGuid(guid);
    const QString nombre = basSincronizador::NombreTablaSincronizacion(tabla);
    if (nombre.isEmpty())
        return false;
    try {
        // A tombstone's failure is the caller's business only: no handler.
        ConexionFincaTipo(tipoConexion)->execute(kInsertarTumba, {nombre, Reloj::Ahora(), guid});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool RegistrarEliminacionDao(int tabla, const QString& guid)
{
    const QString nombre = basSincronizador::NombreTablaSincronizacion(tabla);
    if (nombre.isEmpty())
        return false;
    try {
        ConexionFinca()->execute(kInsertarTumba, {nombre, Reloj::Ahora(), guid});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Unlike EliminarConRegistro, this opens no transaction and does not skip GUIDs that already have
// a tombstone, so calling it twice for the same rows writes two sets. True means the statement
// ran, even if no row met the condition.
bool RegistrarEliminacionesPorCondicion(int tabla, const QString& columnaGuid, const QString& condicion,
                                        db::Connection& conexion, const QVariantList& parametros)
{
    const QString nombre = basSincronizador::NombreTablaSincronizacion(tabla);
    const QString local = basSincronizador::TablaLocal(tabla);
    if (nombre.isEmpty() || local.isEmpty())
        return false;
    try {
        // Checked first because the column name goes into the SQL text; an unknown column answers
        // false with nothing written.
        if (!tieneColumna(conexion, local, columnaGuid))
            return false;
        QVariantList p{nombre, Reloj::Ahora()};
        // The condition's values must follow the name and the time, matching the order of the
        // placeholders in the SELECT.
        p += parametros;
        conexion.execute(sqlTumbasPorCondicion(local, columnaGuid, condicion), p);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A blank condition deletes the whole table. The count returned is that of the DELETE, which can
// exceed the tombstones written when some GUIDs already had theirs.
qint64 EliminarConRegistro(const std::shared_ptr<db::Connection>& conexion, int tabla, const QString& condicion,
                           const QVariantList& parametros)
{
    const QString nombre = basSincronizador::NombreTablaSincronizacion(tabla);
    const QString local = basSincronizador::TablaLocal(tabla);
    const QString guid = basSincronizador::ColumnaGuid(tabla);
    if (!conexion)
        throw sinObjeto();
    if (nombre.isEmpty() || local.isEmpty())
        throw db::makeError(db::err::kTableNotFound, QString::number(tabla));
    // Covers both statements. An exception before commit() leaves neither the tombstones nor the
    // deletion behind.
    db::Transaction t(conexion);
    QVariantList p{nombre, Reloj::Ahora()};
    p += parametros;
    // Must run before the DELETE, because the SELECT reads the GUIDs from the rows that are about
    // to go. It takes `p` with the two leading values, while the DELETE takes `parametros` alone.
    conexion->execute(sqlTumbasDelBorrado(local, guid, condicion), p);
    QString borrar = QStringLiteral("DELETE FROM ") + db::quoteIdentifier(local);
    if (!condicion.trimmed().isEmpty())
        borrar += QStringLiteral(" WHERE ") + condicion;
    const qint64 n = conexion->execute(borrar, parametros);
    t.commit();
    return n;
}

void InstalarLapidasEnBorrados()
{
    // The lambda captures nothing and works on the connection it is handed, so it does not depend
    // on which farm was open when it was installed. A table that matches no catalogue entry passes
    // through without a tombstone.
    db::setDeleteHook([](db::Connection& c, const QString& tabla, const QString& donde, const QVariantList& p) {
        for (int i = basSincronizador::kPrimerIndice; i <= basSincronizador::kUltimoIndice; ++i) {
            const QString guid = basSincronizador::ColumnaGuid(i);
            // A table nothing sends (the milk buyers) keeps no tombstones.
            if (guid.isEmpty() || basSincronizador::NombreTablaSincronizacion(i).isEmpty() ||
                basSincronizador::TablaLocal(i).compare(tabla, Qt::CaseInsensitive) != 0)
                continue;
            QVariantList parametros{basSincronizador::NombreTablaSincronizacion(i), Reloj::Ahora()};
            parametros += p;
            c.execute(sqlTumbasDelBorrado(tabla, guid, donde), parametros);
            // Stops at the first matching entry, so one delete runs one tombstone statement.
            return;
        }
    });
}

bool CrearRegistroCentralizacion(const QString& nombreTabla)
{
    return AtraparErrores(QStringLiteral("GenerarArchivoLog"), kModulo, [&] {
        // The connection is fetched inside the trap, so having no open farm is reported to the
        // handler like any other failure.
        CDatosCentralizacion::Asegurar(*ConexionFinca(), nombreTabla);
    });
}

bool CrearRegistroCentralizacion(db::Connection& c, const QString& nombreTabla)
{
    return AtraparErrores(QStringLiteral("GenerarArchivoLog"), kModulo,
                          [&] { CDatosCentralizacion::Asegurar(c, nombreTabla); });
}

QString ObtenerFechaUltimoEnvio()
{
    QString texto;
    AtraparErrores(QStringLiteral("ObtenerFechaUltimoEnvio"), kModulo, [&] {
        // MAX over an empty table yields a null, not an error, which becomes the empty text below.
        const QVariant v = ConexionFinca()->scalar(
            QStringLiteral("SELECT MAX(FechaUltimoEnvio) FROM DatosCentralizacion"));
        texto = v.isNull() ? QString() : textoFecha(db::toDateTime(v));
    });
    return texto;
}

QString UltimaVersionEcosistema()
{
    QString texto;
    AtraparErrores(QStringLiteral("UltimaVersionEcosistema"), kModulo, [&] {
        const QVariant v = ConexionFinca()->scalar(
            QStringLiteral("SELECT VersionUltimaDescarga FROM DatosCentralizacion WHERE NombreTabla = ?"),
            {QStringLiteral("EntradasKardex")});
        texto = v.isNull() ? QString() : QString::number(v.toLongLong());
    });
    return texto;
}

// Day zero of the OLE Automation date scale, used here to stand for "no date".
QDate FechaCero() { return QDate(1899, 12, 30); }

FechasListados ObtenerFechasListados()
{
    // Begins with zero dates so that an empty table needs no further work: the early return below
    // counts as success and leaves `leidas` true, which tells it apart from a failed read.
    FechasListados f{FechaCero(), FechaCero(), FechaCero()};
    f.leidas = AtraparErrores(QStringLiteral("ObtenerListaIds"), kModulo, [&] {
        db::Statement st = ConexionFinca()->prepare(
            QStringLiteral("SELECT Inicial, Final, Proyeccion FROM FechasListados LIMIT 1"));
        if (!st.next())
            return;
        auto fecha = [&](int col) {
            const QDateTime dt = db::toDateTime(st.value(col));
            return dt.isValid() ? dt.date() : FechaCero();
        };
        f.Inicial = fecha(0);
        f.Final = fecha(1);
        f.Proyeccion = fecha(2);
    });
    return f;
}

// The three dates share one type, so swapped arguments would still compile. The order is
// projection, start, end, which differs from the column order in ObtenerFechasListados.
void EscribirFechasListados(const QDate& proyeccion, const QDate& inicial, const QDate& final)
{
    auto c = ConexionFinca();
    if (!c)
        throw sinObjeto();
    GuardarFechasListados(*c, proyeccion, inicial, final);
}

bool GuardarFechasListados(const QDate& proyeccion, const QDate& inicial, const QDate& final)
{
    return AtraparErrores(QStringLiteral("GuardarFechasListados"), kModulo,
                          [&] { EscribirFechasListados(proyeccion, inicial, final); });
}

void GuardarFechasListados(db::Connection& c, const QDate& inicial, const QDate& final)
{
    // shared_from_this() requires that the connection is already owned by a shared_ptr; one built
    // on the stack would throw here.
    db::Transaction t(c.shared_from_this(), db::Durability::WorkTables);
    const QVariantList p{inicial, final};
    // The UPDATE has no WHERE, so a count of 0 can only mean an empty table, and only then is a
    // row inserted. That new row names no Proyeccion.
    if (c.execute(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), p) == 0)
        c.execute(QStringLiteral("INSERT INTO FechasListados (Inicial, Final) VALUES (?, ?)"), p);
    t.commit();
}

void GuardarFechasListados(db::Connection& c, const QDate& proyeccion, const QDate& inicial, const QDate& final)
{
    // The period is the next listing's choice again: a power cut may give
    // back the one before, nothing else.
    db::Transaction t(c.shared_from_this(), db::Durability::WorkTables);
    const QVariantList p{proyeccion, inicial, final};
    if (c.execute(QStringLiteral("UPDATE FechasListados SET Proyeccion = ?, Inicial = ?, Final = ?"), p) == 0)
        c.execute(QStringLiteral("INSERT INTO FechasListados (Proyeccion, Inicial, Final) VALUES (?, ?, ?)"), p);
    t.commit();
}

int ObtenerPuerto(const QString& clave)
{
    auto c = FarmHandles::gridConnection();
    if (!c)
        throw sinObjeto();
    const QString texto = CParametrosVarios::Texto(*c, clave).trimmed();
    int puerto = 0;
    if (!texto.isEmpty()) {
        // A short whole number, as the value is converted: a half to the
        // even port, beyond the short range an overflow.
        bool ok = false;
        // The C locale reads the point as the decimal sign whatever the system's language is.
        const double numero = QLocale::c().toDouble(texto, &ok);
        if (!ok)
            throw db::Error(ControlErrores::Err::TiposNoCoinciden,
                            QStringLiteral("No coinciden los tipos de datos: el puerto \"%1\" no es un número.").arg(texto));
        // Rounding comes before the range test: 2.5 gives 2 and 3.5 gives 4, while 32767.4 still
        // fits and 32767.5 becomes 32768 and overflows. The isfinite test catches texts that parse
        // as infinity or NaN.
        const double r = std::nearbyint(numero);
        if (!std::isfinite(r) || r < std::numeric_limits<qint16>::min() || r > std::numeric_limits<qint16>::max())
            throw db::Error(ControlErrores::Err::Desbordamiento,
                            QStringLiteral("Desbordamiento: el puerto \"%1\" no es un número de puerto.").arg(texto));
        puerto = int(r);
    }
    // Reached by a missing or blank setting, by a stored 0 and by a value that rounds to 0, such
    // as 0.4.
    if (puerto == 0) {
        const bool bascula = clave.compare(ajustes::finca::PuertoBascula.nombre(), Qt::CaseInsensitive) == 0;
        Dialogos::MsgBox(bascula ? QStringLiteral("Es necesario que defina el puerto asociado a la bascula.")
                                 : QStringLiteral("Es necesario que defina el puerto asociado al sensor."),
                         Dialogos::vbOKOnly);
    }
    return puerto;
}

long ObtenerZoomPotrero(TrampaZoom trampa)
{
    long zoom = 0;
    // The reading is one lambda so that both trap modes run the same steps. It assigns `zoom` only
    // once it has a value, so a trapped failure leaves the 0 set above.
    const auto leer = [&] {
        const auto c = ConexionFinca();
        const QString texto = CParametrosVarios::Texto(*c, ajustes::finca::ZoomPotrero);
        // Only an empty setting takes the default: written as the opening's
        // other such rows are, once the day's check passed (never into a farm
        // open for reading). Any other text is converted, and one that is no
        // number goes to the handler with the setting left as stored.
        if (texto.isEmpty()) {
            FarmHandles::trasVerificar(*c, QStringLiteral("ObtenerZoomPotrero"), kModulo, [] {
                CParametrosVarios::Instancia().GuardarParametro(CParametrosVarios::kZoomPotrero,
                                                                ajustes::finca::ZoomPotrero.defecto());
            });
            // The default is answered directly, without relying on the write above having taken
            // place.
            zoom = ajustes::finca::ZoomPotrero.defecto().toLongLong();
            return;
        }
        // The setting is read a second time as a number; an empty result means that the text could
        // not be converted. `texto` then serves for the message.
        const auto guardado = CParametrosVarios::ZoomPotrero(*c);
        if (!guardado)
            throw db::Error(ControlErrores::Err::TiposNoCoinciden,
                            QStringLiteral("No coinciden los tipos de datos: la escala \"%1\" no es un número.").arg(texto));
        zoom = long(std::nearbyint(*guardado));  // halves to even
    };
    if (trampa == TrampaZoom::DelLlamador)
        leer();
    else
        AtraparErrores(QStringLiteral("ObtenerZoomPotrero"), kModulo, leer);
    return zoom;
}

bool CrearElementosFaltantes()
{
    std::shared_ptr<db::Connection> c;
    // The trap covers only obtaining the connection; the work on the list runs outside it. `c`
    // stays in scope so that the connection outlives the temporary CListaPreventiva that uses it.
    if (!AtraparErrores(QStringLiteral("CrearElementosFaltantes"), kModulo, [&] { c = ConexionFinca(); }))
        return false;
    return CListaPreventiva(*c).CrearElementosFaltantes();
}

bool ActualizarElemento(const QString& anterior, const QString& nuevo)
{
    std::shared_ptr<db::Connection> c;
    // Follows the same two steps as CrearElementosFaltantes: without a farm it answers false after
    // the handler has been told, and neither name is touched.
    if (!AtraparErrores(QStringLiteral("ActualizarElemento"), kModulo, [&] { c = ConexionFinca(); }))
        return false;
    return CListaPreventiva(*c).ActualizarElemento(anterior, nuevo);
}

}  // namespace basFunciones
