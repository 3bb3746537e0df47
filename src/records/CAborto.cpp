/*
 * Adds, corrects and deletes rows of Abortos through EscritorTabla. Registrar works out the
 * animal's next number itself, while InsertarCopia writes the columns exactly as it is given them.
 */
#include "records/CAborto.h"

#include "core/db/Connection.h"

namespace {
const QString kTabla = QStringLiteral("Abortos");
}

qint64 CAborto::Registrar(db::Connection& c, qint64 hembra, const QDate& fecha, int edadFeto, const QString& observaciones,
                          const QVariant& sexo)
{
    // Takes the number of the animal's latest row by date: if that holds 2, the new one gets 3.
    // With no row, or no number in it, counting starts at 1.
    const QVariant ultimo = c.scalar(QStringLiteral("SELECT Aborto FROM Abortos WHERE IDAnimal = ? ORDER BY Fecha DESC"), {hembra});
    const int numero = ultimo.isNull() ? 1 : ultimo.toInt() + 1;
    return EscritorTabla::Insertar(c, kTabla,
                                   {{QStringLiteral("IDAnimal"), hembra}, {QStringLiteral("Aborto"), numero},
                                    {QStringLiteral("Fecha"), fecha}, {QStringLiteral("EdadFeto"), edadFeto},
                                    {QStringLiteral("Sexo"), sexo}, {QStringLiteral("Observaciones"), observaciones}});
}

qint64 CAborto::InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas)
{
    return EscritorTabla::Insertar(c, kTabla, columnas);
}

void CAborto::Corregir(db::Connection& c, qint64 clave, qint64 hembra, const EscritorTabla::Valores& columnas)
{
    // Both the rowid and the animal must match, so a key belonging to another animal changes
    // nothing.
    EscritorTabla::Actualizar(c, kTabla, columnas, QStringLiteral("rowid = ? AND IDAnimal = ?"), {clave, hembra});
}

void CAborto::BorrarFila(db::Connection& c, qint64 clave, qint64 hembra)
{
    EscritorTabla::Borrar(c, kTabla, QStringLiteral("rowid = ? AND IDAnimal = ?"), {clave, hembra});
}
