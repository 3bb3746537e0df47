/*
 * Reads and saves the destinations of ListaDestino. The instance methods work through m_lectura
 * and report failure as false or 0, while the static ones use the caller's connection and let
 * db::Error pass. Both look-ups of the object go through cargar, which fills the fields from one
 * row. Saving decides between insert and update by the description, not by the number the object
 * holds.
 */
#include "records/CListaDestino.h"

#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "records/RegistroComun.h"

using namespace registro;

namespace {
const QString kModulo = QStringLiteral("CLISTADESTINO");
}

bool CListaDestino::cargar(const QString& procedimiento, const QString& condicion, const QVariant& valor)
{
    // The condition becomes part of the SQL text, so it must be a fixed text of this class; the
    // value travels apart, as a bound parameter. The fields are set only in the callback, whose
    // indexes follow the order of the SELECT list: a column added in the middle shifts those after
    // it.
    return m_lectura.Fila(procedimiento, kModulo,
                          QStringLiteral("SELECT IDDestino, Descripcion, Departamento, Municipio, Vereda, Direccion, "
                                         "Propietario, Identificacion, Contacto, Telefono, Correo, Creado, Modificado, "
                                         "GuidListaDestino FROM ListaDestino WHERE %1 LIMIT 1")
                              .arg(condicion),
                          {valor}, [this](const db::Statement& st) {
                              Cargar(st, 0, IDDestino);
                              Cargar(st, 1, Descripcion);
                              Cargar(st, 2, Departamento);
                              Cargar(st, 3, Municipio);
                              Cargar(st, 4, Vereda);
                              Cargar(st, 5, Direccion);
                              Cargar(st, 6, Propietario);
                              Cargar(st, 7, Identificacion);
                              Cargar(st, 8, Contacto);
                              Cargar(st, 9, Telefono);
                              Cargar(st, 10, Correo);
                              Cargar(st, 11, Creado);
                              Cargar(st, 12, Modificado);
                              Cargar(st, 13, GuidListaDestino);
                          });
}

bool CListaDestino::Init(qint32 idDestino)
{
    return cargar(QStringLiteral("Init"), QStringLiteral("IDDestino = ?"), idDestino);
}

bool CListaDestino::ObtenerPorDescripcion(const QString& descripcion)
{
    return cargar(QStringLiteral("ObtenerPorDescripcion"), QStringLiteral("Descripcion = ?"), descripcion);
}

// Works on a second object, so the fields of this one stay as they are. That object starts with
// number 0, and a 0 after a read that ran therefore means the description is not in the list.
qint32 CListaDestino::ObtenerCrearIDDestino(const QString& descripcion)
{
    CListaDestino otro;
    // A look-up that failed adds no second row of a known destination.
    if (!otro.ObtenerPorDescripcion(descripcion))
        return 0;
    if (otro.IDDestino == 0) {
        otro.Descripcion = descripcion;
        if (!otro.Guardar())
            return 0;
    }
    return otro.IDDestino;
}

qint32 CListaDestino::ObtenerCrear(db::Connection& c, const QString& descripcion)
{
    // Crear can leave several rows with one description; the order makes the lowest number win
    // each time, so of rows 4 and 9 the answer is 4.
    const QVariant hay = c.scalar(QStringLiteral("SELECT IDDestino FROM ListaDestino WHERE Descripcion = ? ORDER BY IDDestino LIMIT 1"),
                                  {descripcion});
    if (!hay.isNull())
        return qint32(hay.toLongLong());
    return Crear(c, descripcion);
}

qint32 CListaDestino::Crear(db::Connection& c, const QString& descripcion)
{
    // Added by its name alone, the destination's other texts are empty, not
    // missing, as the record's own save writes them.
    EscritorTabla::Valores v{{QStringLiteral("Descripcion"), descripcion}};
    for (const char* columna : {"Departamento", "Municipio", "Vereda", "Direccion", "Propietario", "Identificacion",
                                "Contacto", "Telefono", "Correo"})
        v.emplace_back(QLatin1String(columna), QStringLiteral(""));
    return qint32(EscritorTabla::Insertar(c, QStringLiteral("ListaDestino"), v));
}

bool CListaDestino::Guardar()
{
    // The number is worked out in a local and reaches IDDestino only after the block succeeded, so
    // a failed save leaves the object with its old number.
    qint32 numero = IDDestino;
    const bool ok = Atrapar(QStringLiteral("Guardar"), kModulo, [&] {
        auto c = m_lectura.compartida();
        db::Transaction t(c);
        numero = IDDestino;
        const EscritorTabla::Valores textos{
            {QStringLiteral("Descripcion"), Descripcion},   {QStringLiteral("Departamento"), Departamento},
            {QStringLiteral("Municipio"), Municipio},       {QStringLiteral("Vereda"), Vereda},
            {QStringLiteral("Direccion"), Direccion},       {QStringLiteral("Propietario"), Propietario},
            {QStringLiteral("Identificacion"), Identificacion}, {QStringLiteral("Contacto"), Contacto},
            {QStringLiteral("Telefono"), Telefono},         {QStringLiteral("Correo"), Correo}};
        // The look-up and the write share one transaction. An object loaded as 7 whose description
        // was changed to one the list lacks gets a new row and takes that row's number; row 7 is
        // not touched.
        if (c->scalar(QStringLiteral("SELECT 1 FROM ListaDestino WHERE Descripcion = ?"), {Descripcion}).isNull())
            numero = static_cast<qint32>(EscritorTabla::Insertar(*c, QStringLiteral("ListaDestino"), textos));
        else
            EscritorTabla::Actualizar(*c, QStringLiteral("ListaDestino"), textos, QStringLiteral("IDDestino = ?"), {numero});
        t.commit();
    });
    if (ok)
        IDDestino = numero;
    return ok;
}
