/*
 * Reads, checks and stores the weaning of an animal, either through an object's fields or through
 * static writes on the caller's connection. On an object, Init fills the fields, Validar gathers
 * messages in Error and Guardar writes in its own transaction. Guardar does not call Validar, so
 * the caller must do so first to keep one weaning per animal. Grid rows get the same rule from
 * Filas::Comprobar.
 */
#include "records/CDestete.h"

#include "core/EscritorTabla.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "records/RegistroComun.h"

using namespace registro;

namespace {
const QString kModulo = QStringLiteral("CDESTETES");
}

CDestete::CDestete() = default;

CDestete::CDestete(db::Connection& c) : m_lectura(c) {}

bool CDestete::Init(qint32 idAnimal)
{
    // The indexes in the callback follow the order of the SELECT list, so a column added or moved
    // there must be moved in both places.
    return m_lectura.Fila(QStringLiteral("Init"), kModulo,
                          QStringLiteral("SELECT IDDestete, IDAnimal, Fecha, Modificado, idTipoDestete, Creado, GuidDestete "
                                         "FROM Destetes WHERE IDAnimal = ? LIMIT 1"),
                          {idAnimal}, [this](const db::Statement& st) {
                              Cargar(st, 0, IDDestete);
                              Cargar(st, 1, IDAnimal);
                              Cargar(st, 2, Fecha);
                              Cargar(st, 3, Modificado);
                              Cargar(st, 4, idTipoDestete);
                              Cargar(st, 5, Creado);
                              Cargar(st, 6, GuidDestete);
                          });
}

bool CDestete::Validar()
{
    // Failing checks append to Error so that one call reports them together; text left from an
    // earlier call would make the final isEmpty() refuse good data.
    Error.clear();
    if (IDAnimal <= 0)
        Error += QStringLiteral("Debe seleccionar el animal para el destete") + kCrLf;
    Error += basFunciones::ValidarFechaCompleta(Fecha);
    if (!Error.isEmpty())
        Error += kCrLf;
    if (idTipoDestete <= 0)
        Error += QStringLiteral("Debe seleccionar el tipo de destete") + kCrLf;
    // The count is compared before and after because LecturaFallida() stays true once a read has
    // failed. With one earlier failure, 1 before and 1 after means this look-up ran and its answer
    // can be used.
    const int fallos = m_lectura.Fallos();
    const QVariant v = m_lectura.Escalar(QStringLiteral("SELECT 1 FROM Destetes WHERE IDAnimal = ?"), {IDAnimal},
                                         QStringLiteral("Validar"), kModulo);
    // A look-up that failed refuses the weaning rather than passing it as
    // "not weaned yet".
    if (m_lectura.Fallos() != fallos)
        Error += QStringLiteral("No se pudo leer la finca para comprobar el destete.") + kCrLf;
    else if (!v.isNull())
        Error += QStringLiteral("El animal ya fué destetado.") + kCrLf;
    return Error.isEmpty();
}

bool CDestete::Guardar()
{
    // The text is parsed before the transaction opens, so an unreadable date returns without
    // touching the table.
    const auto f = LeerFecha(Fecha);
    if (!f) {
        Error = QStringLiteral("El valor capturado no es una fecha.") + kCrLf;
        return false;
    }
    // The key is worked on in a copy, so IDDestete changes only after the commit succeeds and a
    // failed save leaves the object with its former number.
    qint32 numero = IDDestete;
    const bool ok = Atrapar(QStringLiteral("Guardar"), kModulo, [&] {
        auto c = m_lectura.compartida();
        db::Transaction t(c);
        numero = static_cast<qint32>(EscritorTabla::Guardar(*c, QStringLiteral("Destetes"), {},
                                                            {{QStringLiteral("IDAnimal"), IDAnimal},
                                                             {QStringLiteral("Fecha"), *f},
                                                             {QStringLiteral("idTipoDestete"), idTipoDestete}},
                                                            QStringLiteral("IDDestete = ?"), {IDDestete}));
        t.commit();
    });
    if (ok)
        IDDestete = numero;
    else
        Error = QStringLiteral("No se pudo guardar el destete.") + kCrLf;
    return ok;
}

void CDestete::GuardarFecha(db::Connection& c, qint32 idAnimal, const QVariant& fecha)
{
    // IDAnimal is passed apart from the date because a new row needs it, while an existing row,
    // already found by that animal, needs only its date changed.
    EscritorTabla::Guardar(c, QStringLiteral("Destetes"), {{QStringLiteral("IDAnimal"), idAnimal}},
                           {{QStringLiteral("Fecha"), fecha}}, QStringLiteral("IDAnimal = ?"), {idAnimal});
}

void CDestete::PonerTipo(db::Connection& c, qint32 idAnimal, qint64 tipo)
{
    // This only updates: an animal without a weaning row gets none here, so GuardarFecha has to
    // come first.
    EscritorTabla::Actualizar(c, QStringLiteral("Destetes"), {{QStringLiteral("idTipoDestete"), tipo}}, QStringLiteral("IDAnimal = ?"),
                              {idAnimal});
}

void CDestete::BorrarDeAnimal(db::Connection& c, qint32 idAnimal)
{
    EscritorTabla::Borrar(c, QStringLiteral("Destetes"), QStringLiteral("IDAnimal = ?"), {idAnimal});
}

qint64 CDestete::InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas)
{
    return EscritorTabla::Insertar(c, QStringLiteral("Destetes"), columnas);
}

void CDestete::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    FilasEvento::Comprobar(c, fila, valores);
    // An animal is weaned once: another row of hers refuses this one.
    const QVariant animal = ValorFinal(c, fila, valores, QStringLiteral("IDAnimal"));
    // The row being edited must not count as its own duplicate: editing rowid 7 searches the
    // animal's rows other than 7. A new row has no rowid yet, and -1 stands in because comparing
    // with NULL would match nothing and let a second weaning through.
    if (!c.scalar(QStringLiteral("SELECT 1 FROM Destetes WHERE IDAnimal = ? AND rowid <> ? LIMIT 1"),
                  {animal, fila.value_or(-1)})
             .isNull())
        Rechazar(QStringLiteral("El animal ya fué destetado."));
}
