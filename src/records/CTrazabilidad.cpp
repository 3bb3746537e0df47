/*
 * Keeps the stays of animals on farms in the table Trazabilidad, where a null FechaSalida marks a
 * stay as open. On an object, Init finds a row and CargarPropiedades then copies it into the
 * properties, while Guardar looks its row up again by animal and entry day. The static functions
 * write on the caller's connection and let errors through; the object's methods run their database
 * work inside Atrapar. RefrescarPresentes joins the two bulk statements in one transaction.
 */
#include "records/CTrazabilidad.h"

#include "core/EscritorTabla.h"
#include "core/FarmHandles.h"
#include "core/basFuncionesDatos.h"
#include "core/basSincronizador.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"
#include "records/RegistroComun.h"

using namespace registro;

namespace {
const QString kModulo = QStringLiteral("CTRAZABILIDAD");
const QString kTabla = QStringLiteral("Trazabilidad");
constexpr int kTablaTrazabilidad = 123;

// Midnight is taken as a date without time: 2024-11-10 00:00 goes through TextoFecha, while 08:30
// that day becomes 10/11/2024 08:30:00. Null gives an empty text.
QString texto(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? TextoFecha(dt.date())
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    return v.toString();
}
}  // namespace

CTrazabilidad::CTrazabilidad() = default;

CTrazabilidad::CTrazabilidad(db::Connection& c) : m_lectura(c) {}

std::shared_ptr<db::Connection> CTrazabilidad::conexion() const
{
    return m_lectura.compartida();
}

bool CTrazabilidad::Init(qint32 idAnimal, const QString& fechaEntrada)
{
    // Cleared first, so a look-up that fails or finds nothing cannot leave the row of an earlier
    // call for CargarPropiedades.
    m_fila = -1;
    const QDate d = FechaDe(fechaEntrada);
    return Atrapar(QStringLiteral("Init"), kModulo, [&] {
        const QVariant v = conexion()->scalar(
            QStringLiteral("SELECT rowid FROM Trazabilidad WHERE IDAnimal = ? AND FechaEntrada >= ? AND FechaEntrada < ? LIMIT 1"),
            {idAnimal, d, DiaSiguiente(d)});
        m_fila = v.isNull() ? -1 : v.toLongLong();
    });
}

void CTrazabilidad::CargarPropiedades()
{
    if (m_fila < 0)
        return;
    Atrapar(QStringLiteral("CargarPropiedades"), kModulo, [&] {
        auto st = conexion()->prepare(
            QStringLiteral("SELECT IDAnimal, NombreFinca, NombreBaseDatos, Municipio, Vereda, FechaEntrada, FechaSalida, "
                           "Modificado, Creado, GuidTrazabilidad FROM Trazabilidad WHERE rowid = ?"));
        st.bindAll({m_fila});
        if (!st.next())
            return;
        IDAnimal = st.value(0).isNull() ? -1 : st.value(0).toInt();
        NombreFinca = texto(st.value(1));
        NombreBaseDatos = texto(st.value(2));
        Municipio = static_cast<qint16>(st.value(3).isNull() ? -1 : st.value(3).toInt());
        Vereda = texto(st.value(4));
        FechaEntrada = texto(st.value(5));
        FechaSalida = texto(st.value(6));
        Modificado = texto(st.value(7));
        Creado = texto(st.value(8));
        GuidTrazabilidad = texto(st.value(9));
    });
    // The row is used up, even after a failed read: another call does nothing until Init finds a
    // row again.
    m_fila = -1;
}

// The entry day is part of the key: a stay loaded with 2024-03-01 and saved with 2024-03-02 looks
// for a row of the second day and, if none exists, is inserted as a new one. An unreadable entry
// date is refused without touching the database.
bool CTrazabilidad::Guardar()
{
    const auto entrada = LeerFecha(FechaEntrada);
    if (!entrada)
        return false;
    return Atrapar(QStringLiteral("Guardar"), kModulo, [&] {
        auto c = conexion();
        db::Transaction t(c);
        const QVariant fila = c->scalar(
            QStringLiteral("SELECT rowid FROM Trazabilidad WHERE IDAnimal = ? AND FechaEntrada >= ? AND FechaEntrada < ? LIMIT 1"),
            {IDAnimal, *entrada, DiaSiguiente(*entrada)});
        const EscritorTabla::Valores valores{{QStringLiteral("NombreFinca"), NombreFinca},
                                             {QStringLiteral("NombreBaseDatos"), NombreBaseDatos},
                                             {QStringLiteral("Municipio"), Municipio},
                                             {QStringLiteral("Vereda"), Vereda},
                                             {QStringLiteral("FechaEntrada"), *entrada},
                                             {QStringLiteral("FechaSalida"), ParamFecha(FechaSalida)}};
        if (fila.isNull()) {
            EscritorTabla::Valores v{{QStringLiteral("IDAnimal"), IDAnimal}};
            v.insert(v.end(), valores.begin(), valores.end());
            EscritorTabla::Insertar(*c, kTabla, v);
        } else {
            EscritorTabla::Actualizar(*c, kTabla, valores, QStringLiteral("rowid = ?"), {fila});
        }
        t.commit();
    });
}

QString CTrazabilidad::DeshacerUltimaTrazabilidad(qint32 idAnimal)
{
    Atrapar(QStringLiteral("DeshacerUltimaTrazabilidad"), kModulo, [&] { Deshacer(*conexion(), idAnimal); });
    return {};
}

// The order matters: with a stay from 2024-01-05 to 2024-06-01 and an open one from 2024-06-02,
// the open one is deleted first and then the earlier one loses its FechaSalida. Reopened first, it
// would match the delete as well.
void CTrazabilidad::Deshacer(db::Connection& c, qint32 idAnimal)
{
    db::Transaction t(c.shared_from_this());
    // Every open stay goes, each with its tombstone, on the file it lives in.
    basFunciones::EliminarConRegistro(c.shared_from_this(), kTablaTrazabilidad,
                                      QStringLiteral("IDAnimal = ? AND FechaSalida IS NULL"), {idAnimal});
    // The entry day of the first stay read that ended last reopens every
    // stay of the animal that entered that day.
    const QVariant entrada = c.scalar(
        QStringLiteral("SELECT FechaEntrada FROM Trazabilidad WHERE IDAnimal = ? AND FechaSalida = "
                       "(SELECT MAX(FechaSalida) FROM Trazabilidad WHERE IDAnimal = ?) ORDER BY rowid LIMIT 1"),
        {idAnimal, idAnimal});
    // Nothing is reopened when no stay has ended; the deletion is still committed.
    if (!entrada.isNull()) {
        const QDate d = db::toDateTime(entrada).date();
        EscritorTabla::Actualizar(c, kTabla, {{QStringLiteral("FechaSalida"), QVariant()}},
                                  QStringLiteral("IDAnimal = ? AND FechaEntrada >= ? AND FechaEntrada < ?"),
                                  {idAnimal, d, DiaSiguiente(d)});
    }
    t.commit();
}

CTrazabilidad::Refresco CTrazabilidad::RefrescarPresentes(db::Connection& c, const DatosFinca& f, const QDateTime& ahora)
{
    Refresco r;
    db::Transaction tx(c.shared_from_this());
    // Opening comes first, so the rewrite also reaches the new rows: with 10 present animals, 3 of
    // them without an open stay and the others with one each, insertadas is 3 and actualizadas 10.
    r.insertadas = AbrirFaltantes(c, f, ahora);
    r.actualizadas = ReescribirAbiertas(c, f, ahora);
    tx.commit();
    return r;
}

// NOT EXISTS makes a repeated run insert nothing for an animal that already has an open stay. An
// animal without rows in EntradaAnimales gets a null FechaEntrada. `ahora` is bound twice, for
// Creado and Modificado, after the five farm values in column order.
qint64 CTrazabilidad::AbrirFaltantes(db::Connection& c, const DatosFinca& f, const QDateTime& ahora)
{
    return c.execute(
        QStringLiteral(
            "INSERT INTO Trazabilidad (IDAnimal, NombreFinca, NombreBaseDatos, Departamento, Municipio, Vereda, "
            "FechaEntrada, FechaSalida, Creado, Modificado) "
            "SELECT a.IDAnimal, ?, ?, ?, ?, ?, "
            "(SELECT MAX(e.Fecha) FROM EntradaAnimales e WHERE e.IDAnimal = a.IDAnimal), NULL, ?, ? "
            "FROM Animales a WHERE a.Presente <> 0 "
            "AND NOT EXISTS (SELECT 1 FROM Trazabilidad t WHERE t.IDAnimal = a.IDAnimal AND t.FechaSalida IS NULL)"),
        {f.nombre, f.archivo, f.departamento, f.municipio, f.vereda, ahora, ahora});
}

// Closed stays, and open ones of animals no longer present, keep the farm data they had.
qint64 CTrazabilidad::ReescribirAbiertas(db::Connection& c, const DatosFinca& f, const QDateTime& ahora)
{
    return EscritorTabla::Actualizar(
        c, kTabla,
        {{QStringLiteral("NombreFinca"), f.nombre},
         {QStringLiteral("NombreBaseDatos"), f.archivo},
         {QStringLiteral("Departamento"), f.departamento},
         {QStringLiteral("Municipio"), f.municipio},
         {QStringLiteral("Vereda"), f.vereda},
         {QStringLiteral("Modificado"), ahora}},
        QStringLiteral("FechaSalida IS NULL AND IDAnimal IN (SELECT IDAnimal FROM Animales WHERE Presente <> 0)"), {});
}

// Stays already closed keep their date because only rows with a null FechaSalida match; without an
// open stay nothing changes.
void CTrazabilidad::CerrarAbiertas(db::Connection& c, qint32 idAnimal, const QVariant& fecha)
{
    EscritorTabla::Actualizar(c, kTabla, {{QStringLiteral("FechaSalida"), fecha}},
                              QStringLiteral("IDAnimal = ? AND FechaSalida IS NULL"), {idAnimal});
}

qint64 CTrazabilidad::Agregar(db::Connection& c, const EscritorTabla::Valores& columnas)
{
    return EscritorTabla::Insertar(c, kTabla, columnas);
}
