/*
 * Loads and saves collar fixes and heat events, one object per row, and gives static access to the
 * lowest battery levels and to the marking of used fixes. Both classes work alike: Init fills the
 * public fields from a row, the caller edits them, and Guardar writes them back as an insert or an
 * update. The connection is the one given at construction or else the farm's, looked up at each
 * call. Reads and saves of the objects run inside Atrapar, which takes the routine and module
 * names for the log, while MarcarProcesados runs on the caller's connection and lets its errors
 * through.
 */
#include "records/CGraviloGps.h"

#include "core/EscritorTabla.h"
#include "core/basFuncionesConsultas.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "records/RegistroComun.h"

using namespace registro;

namespace {
// The error log files the fix's load under the class name and its other
// operations under the upper-case module name, as it always has.
const QString kModuloGps = QStringLiteral("CGRAVILOGPS");
const QString kModuloInitGps = QStringLiteral("CGraviloGps");
const QString kModuloCelos = QStringLiteral("CGRAVILOCELOS");

// A missing number reads as -1, as every record of the farm reads it.
qint32 entero(const QVariant& v)
{
    return v.isNull() ? -1 : v.toInt();
}

// An empty coordinate or battery loads as -1 here, so -1 in a loaded record can mean that nothing
// was stored.
double real(const QVariant& v)
{
    return v.isNull() ? -1 : v.toDouble();
}
}  // namespace

CGraviloGps::CGraviloGps(std::shared_ptr<db::Connection> conexion) : m_conexion(std::move(conexion)) {}

// Resolved at each call instead of being kept, so an object built without a connection asks
// ConexionFinca() again for each operation.
std::shared_ptr<db::Connection> CGraviloGps::conexion() const
{
    return m_conexion ? m_conexion : ConexionFinca();
}

// The result is declared outside the trapped block so that it can be returned after it; no fixes
// gives an empty list. The method also sets the object's own IDAnimal but leaves its other fields
// alone. Fixes with the same time are ordered by their number, which keeps the order stable
// between calls. An empty latitude or longitude reads as 0 in the list, so callers must look at
// sinPosicion before using a position: 0 alone does not tell a missing value from a real one.
std::vector<CGraviloGps::Fijo> CGraviloGps::InitByIdAnimalFechas(qint32 idAnimal, const QDateTime& desde, const QDateTime& hasta)
{
    IDAnimal = idAnimal;
    std::vector<Fijo> r;
    Atrapar(QStringLiteral("InitByIdAnimalFechas"), kModuloGps, [&] {
        r.clear();
        db::Statement st = conexion()->prepare(
            QStringLiteral("SELECT IDGraviloGps, IDAnimal, FechaHora, Latitud, Longitud FROM GraviloGps "
                           "WHERE IDAnimal = ? AND FechaHora >= ? AND FechaHora <= ? ORDER BY FechaHora, IDGraviloGps"));
        st.bind(1, idAnimal);
        st.bind(2, desde);
        st.bind(3, hasta);
        while (st.next())
            r.push_back({st.value(0).toInt(), st.value(1).toInt(), db::toDateTime(st.value(2)), st.value(3).toDouble(),
                         st.value(4).toDouble(), st.isNull(3) || st.isNull(4)});
    });
    return r;
}

// The number is stored before the read, so it stays set even when no row has it. In that case the
// other fields keep the values they had, which for a fresh object are the defaults of the class.
// Creado and Modificado are loaded as display text, and Guardar does not write them back.
void CGraviloGps::Init(qint32 idGraviloGps)
{
    IDGraviloGps = idGraviloGps;
    Atrapar(QStringLiteral("Init"), kModuloInitGps, [&] {
        db::Statement st = conexion()->prepare(QStringLiteral(
            "SELECT IDAnimal, FechaHora, Latitud, Longitud, Bateria, Creado, Modificado, GuidGraviloGps FROM GraviloGps "
            "WHERE IDGraviloGps = ?"));
        st.bind(1, idGraviloGps);
        if (!st.next())
            return;
        IDAnimal = entero(st.value(0));
        FechaHora = db::toDateTime(st.value(1));
        Latitud = real(st.value(2));
        Longitud = real(st.value(3));
        Bateria = real(st.value(4));
        Creado = db::dateTimeText(db::toDateTime(st.value(5)));
        Modificado = db::dateTimeText(db::toDateTime(st.value(6)));
        GuidGraviloGps = st.value(7).toString();
    });
}

bool CGraviloGps::Guardar()
{
    // The new number goes to a local first and reaches the object only after the trapped block
    // succeeded. A failed insert therefore leaves IDGraviloGps at its old value, and a later
    // Guardar takes the same path again.
    qint32 numero = IDGraviloGps;
    const bool ok = Atrapar(QStringLiteral("Guardar"), kModuloGps, [&] {
        auto c = conexion();
        const EscritorTabla::Valores v{{QStringLiteral("IDAnimal"), IDAnimal},
                                       {QStringLiteral("FechaHora"), FechaHora},
                                       {QStringLiteral("Latitud"), Latitud},
                                       {QStringLiteral("Longitud"), Longitud},
                                       {QStringLiteral("Bateria"), Bateria}};
        // A positive number is not enough for an update, because the row may be gone. With
        // IDGraviloGps = 7 and no row 7, the fix is inserted and the object takes the number the
        // insert returns. With 0 the first test fails and the lookup is not run at all.
        if (IDGraviloGps > 0 && !c->scalar(QStringLiteral("SELECT 1 FROM GraviloGps WHERE IDGraviloGps = ?"), {IDGraviloGps}).isNull())
            EscritorTabla::Actualizar(*c, QStringLiteral("GraviloGps"), v, QStringLiteral("IDGraviloGps = ?"), {IDGraviloGps});
        else
            numero = qint32(EscritorTabla::Insertar(*c, QStringLiteral("GraviloGps"), v));
    });
    if (ok)
        IDGraviloGps = numero;
    return ok;
}

int CGraviloGps::ObtenerNivelBateriaMasBajo()
{
    return basFunciones::NivelBateriaCollarMasBajo();
}

// The day is matched on the first ten characters of the stored time, so `dia` must have exactly
// the form yyyy-MM-dd. The condition Procesado = 0 leaves out fixes already marked, so a second
// call for the same animal and day changes nothing and returns 0.
qint64 CGraviloGps::MarcarProcesados(db::Connection& c, qint32 idAnimal, const QString& dia)
{
    return EscritorTabla::Actualizar(c, QStringLiteral("GraviloGps"), {{QStringLiteral("Procesado"), -1}},
                                     QStringLiteral("IDAnimal = ? AND substr(FechaHora, 1, 10) = ? AND Procesado = 0"),
                                     {idAnimal, dia});
}

CGraviloCelos::CGraviloCelos(std::shared_ptr<db::Connection> conexion) : m_conexion(std::move(conexion)) {}

std::shared_ptr<db::Connection> CGraviloCelos::conexion() const
{
    return m_conexion ? m_conexion : ConexionFinca();
}

// Works as the fix's Init does: the number is set first, and a missing row leaves the remaining
// fields as they were. A missing female or male loads as -1, whereas the device fields, batteries
// and signal included, are plain text and load as empty strings.
void CGraviloCelos::Init(qint32 idGraviloCelos)
{
    IDGraviloCelos = idGraviloCelos;
    Atrapar(QStringLiteral("Init"), kModuloCelos, [&] {
        db::Statement st = conexion()->prepare(QStringLiteral(
            "SELECT IDHembra, IDToro, FechaHora, TransmisorImei, TransmisorBateria, TransmisorSenal, LectorImei, LectorBateria, "
            "Creado, Modificado, GuidGraviloCelos FROM GraviloCelos WHERE IDGraviloCelos = ?"));
        st.bind(1, idGraviloCelos);
        if (!st.next())
            return;
        IDHembra = entero(st.value(0));
        IDToro = entero(st.value(1));
        FechaHora = db::toDateTime(st.value(2));
        TransmisorImei = st.value(3).toString();
        TransmisorBateria = st.value(4).toString();
        TransmisorSenal = st.value(5).toString();
        LectorImei = st.value(6).toString();
        LectorBateria = st.value(7).toString();
        Creado = db::dateTimeText(db::toDateTime(st.value(8)));
        Modificado = db::dateTimeText(db::toDateTime(st.value(9)));
        GuidGraviloCelos = st.value(10).toString();
    });
}

// Updates when the number is positive and its row exists, and otherwise inserts under a new
// number. All eight data columns are written from the fields, so an existing event has to be
// loaded with Init before a single field is changed, or the others are overwritten with defaults.
bool CGraviloCelos::Guardar()
{
    qint32 numero = IDGraviloCelos;
    const bool ok = Atrapar(QStringLiteral("Guardar"), kModuloCelos, [&] {
        auto c = conexion();
        const EscritorTabla::Valores v{{QStringLiteral("IDHembra"), IDHembra},
                                       {QStringLiteral("IDToro"), IDToro},
                                       {QStringLiteral("FechaHora"), FechaHora},
                                       {QStringLiteral("TransmisorImei"), TransmisorImei},
                                       {QStringLiteral("TransmisorBateria"), TransmisorBateria},
                                       {QStringLiteral("TransmisorSenal"), TransmisorSenal},
                                       {QStringLiteral("LectorImei"), LectorImei},
                                       {QStringLiteral("LectorBateria"), LectorBateria}};
        if (IDGraviloCelos > 0
            && !c->scalar(QStringLiteral("SELECT 1 FROM GraviloCelos WHERE IDGraviloCelos = ?"), {IDGraviloCelos}).isNull())
            EscritorTabla::Actualizar(*c, QStringLiteral("GraviloCelos"), v, QStringLiteral("IDGraviloCelos = ?"), {IDGraviloCelos});
        else
            numero = qint32(EscritorTabla::Insertar(*c, QStringLiteral("GraviloCelos"), v));
    });
    // Only a successful save may change the object's number.
    if (ok)
        IDGraviloCelos = numero;
    return ok;
}

int CGraviloCelos::ObtenerNivelBateriaMasBajo()
{
    return basFunciones::NivelBateriaArnesMasBajo();
}
