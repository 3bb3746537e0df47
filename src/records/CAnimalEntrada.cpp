/*
 * Loads an animal's entry row from EntradaAnimales into public fields and writes it back, turning
 * column values into text and numbers on the way. The instance methods share those fields and the
 * connection reached through m_lectura, and run their database work inside Atrapar, so a failure
 * comes back as false, a message line or a zero. RegistraEntrada chains the save with the grazing
 * step. The static methods work directly on the connection they are given and set no trap of their
 * own.
 */
#include "records/CAnimalEntrada.h"

#include "core/EscritorTabla.h"
#include "core/FarmHandles.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "records/CPastoreo.h"
#include "records/RegistroComun.h"

using namespace registro;

namespace {
const QString kModulo = QStringLiteral("CENTRADAANIMALES");

// Null gives an empty string. A date whose time is exactly midnight is shown without a time; any
// other gets one, as in "05/03/2024 14:30:00".
QString texto(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? TextoFecha(dt.date()) : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    return v.toString();
}
// Null reads as -1, so a loaded field without a value differs from the 0 of a fresh object.
qint32 numero(const QVariant& v)
{
    return v.isNull() ? -1 : v.toInt();
}
}  // namespace

CAnimalEntrada::CAnimalEntrada() = default;

CAnimalEntrada::CAnimalEntrada(db::Connection& c) : m_lectura(c) {}

std::shared_ptr<db::Connection> CAnimalEntrada::conexion() const
{
    return m_lectura.compartida();
}

bool CAnimalEntrada::Init(qint32 idAnimal)
{
    IDAnimal = idAnimal;
    return Atrapar(QStringLiteral("Init"), kModulo, [&] {
        auto st = conexion()->prepare(
            QStringLiteral("SELECT IDEntradaAnimales, Fecha, IDAnimal, IDMotivoEntrada, IDTransaccion, IDGranja, Origen, "
                           "GuiaMovilizacion, Modificado, Creado, GuidAnimalEntrada FROM EntradaAnimales WHERE IDAnimal = ? LIMIT 1"));
        st.bindAll({idAnimal});
        // With no row, only IDAnimal has changed; the call still counts as a successful read.
        if (!st.next())
            return;
        IDEntradaAnimales = numero(st.value(0));
        Fecha = texto(st.value(1));
        IDAnimal = numero(st.value(2));
        IDMotivoEntrada = numero(st.value(3));
        IDTransaccion = numero(st.value(4));
        IDGranja = numero(st.value(5));
        Origen = texto(st.value(6));
        GuiaMovilizacion = texto(st.value(7));
        Modificado = texto(st.value(8));
        Creado = texto(st.value(9));
        GuidAnimalEntrada = texto(st.value(10));
    });
}

bool CAnimalEntrada::Guardar()
{
    // The text date is turned into a parameter first, so one that yields null ends the save before
    // the database is touched.
    const QVariant fecha = ParamFecha(Fecha);
    if (fecha.isNull())
        return false;
    // Kept outside the trap so that the field takes the new number only once the commit has gone
    // through; after a failure it holds its former value.
    qint32 nuevo = IDEntradaAnimales;
    const bool ok = Atrapar(QStringLiteral("Guardar"), kModulo, [&] {
        auto c = conexion();
        db::Transaction t(c);
        // One entry per animal: the key is the entry row's own number.
        nuevo = static_cast<qint32>(EscritorTabla::Guardar(*c, QStringLiteral("EntradaAnimales"),
                                                           {{QStringLiteral("IDAnimal"), IDAnimal}},
                                                           {{QStringLiteral("Fecha"), fecha},
                                                            {QStringLiteral("IDMotivoEntrada"), IDMotivoEntrada},
                                                            {QStringLiteral("IDTransaccion"), IDTransaccion},
                                                            {QStringLiteral("IDGranja"), IDGranja},
                                                            {QStringLiteral("Origen"), Origen},
                                                            {QStringLiteral("GuiaMovilizacion"), GuiaMovilizacion}},
                                                           QStringLiteral("IDAnimal = ?"), {IDAnimal}));
        t.commit();
    });
    if (ok)
        IDEntradaAnimales = nuevo;
    return ok;
}

// The two steps are independent: a failed save does not stop the grazing step, so the result can
// carry one line, both or none. The remaining columns are saved from the fields as they stand, so
// fill those before calling.
QString CAnimalEntrada::RegistraEntrada(qint32 idAnimal, const QString& fecha, qint32 idPotrero)
{
    QString resultado;
    IDAnimal = idAnimal;
    Fecha = fecha;
    if (!Guardar())
        resultado += QStringLiteral("No se pudo registrar la entrada del animal al sistema") + kCrLf;
    const auto dia = LeerFecha(fecha);
    // A date that cannot be read short-circuits here, so RegistrarEntrada is not called and the
    // grazing line is added.
    const bool ok = dia && Atrapar(QStringLiteral("RegistraEntrada"), kModulo, [&] {
        // Moves after the entry, and any left open, go with their tombstones.
        CPastoreo::RegistrarEntrada(*conexion(), idAnimal, idPotrero, *dia);
    });
    if (!ok)
        resultado += QStringLiteral("No se pudo registrar la entrada a pastoreo del animal al sistema") + kCrLf;
    return resultado;
}

qint16 CAnimalEntrada::BuscarMotivoIngresoBD(const QString& nombre, db::Connection& c)
{
    m_lectura = Lectura(c);
    return BuscarMotivoIngreso(nombre);
}

// Looks for the exact name, then for the 'Otros' row. If neither is found, or the query fails, v
// stays null and the result is 0.
qint16 CAnimalEntrada::BuscarMotivoIngreso(const QString& nombre)
{
    QVariant v;
    Atrapar(QStringLiteral("BuscarMotivoIngreso"), kModulo, [&] {
        auto c = conexion();
        v = c->scalar(QStringLiteral("SELECT IDMotivoEntrada FROM ListaMotivosEntrada WHERE NombreMotivo = ? LIMIT 1"), {nombre});
        if (v.isNull())
            v = c->scalar(QStringLiteral("SELECT IDMotivoEntrada FROM ListaMotivosEntrada WHERE NombreMotivo = 'Otros' LIMIT 1"));
    });
    return static_cast<qint16>(v.toInt());
}

void CAnimalEntrada::PonerOrigen(db::Connection& c, qint32 idAnimal, const QDate& dia, const QString& origen)
{
    // The half-open range catches entries that carry a time: for 5 March it takes 00:00 up to
    // 23:59:59 and leaves out 6 March 00:00.
    EscritorTabla::Actualizar(c, QStringLiteral("EntradaAnimales"), {{QStringLiteral("Origen"), origen}},
                              QStringLiteral("IDAnimal = ? AND Fecha >= ? AND Fecha < ?"), {idAnimal, dia, dia.addDays(1)});
}

qint64 CAnimalEntrada::Insertar(db::Connection& c, const EscritorTabla::Valores& fila)
{
    return EscritorTabla::Insertar(c, QStringLiteral("EntradaAnimales"), fila);
}

// Filters on the row's own number, unlike PonerOrigen, which goes by animal and day.
void CAnimalEntrada::Corregir(db::Connection& c, qint64 idEntrada, const EscritorTabla::Valores& columnas)
{
    EscritorTabla::Actualizar(c, QStringLiteral("EntradaAnimales"), columnas, QStringLiteral("IDEntradaAnimales = ?"),
                              {idEntrada});
}
