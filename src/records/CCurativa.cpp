/*
 * Writes rows of Curativa on the caller's connection and checks those typed in a grid. The entry
 * rules build a Fila, which becomes a list of columns, while copies and grid edits arrive as ready
 * column lists. Both routes end in EscritorTabla, and the rowid is what later corrects or deletes
 * a row. The write functions do not run the checks of Filas::Comprobar.
 */
#include "records/CCurativa.h"

#include "core/db/Connection.h"

namespace {
const QString kTabla = QStringLiteral("Curativa");
}

qint64 CCurativa::Insertar(db::Connection& c, const Fila& f)
{
    EscritorTabla::Valores v{{QStringLiteral("IDAnimal"), f.animal},
                             {QStringLiteral("IDDiagnostico"), f.diagnostico},
                             {QStringLiteral("Fecha"), f.fecha}};
    // An unset optional leaves its column out of the insert, whereas one holding 0 or empty text
    // is still written.
    if (f.tratamiento)
        v.emplace_back(QStringLiteral("Tratamiento"), *f.tratamiento);
    if (f.valor)
        v.emplace_back(QStringLiteral("Valor"), *f.valor);
    if (f.idTratamiento)
        v.emplace_back(QStringLiteral("IDTratamiento"), *f.idTratamiento);
    if (f.cuenta)
        v.emplace_back(QStringLiteral("IDListaCuentasKardex"), *f.cuenta);
    return EscritorTabla::Insertar(c, kTabla, v);
}

qint64 CCurativa::Insertar(db::Connection& c, qint64 animal, qint64 diagnostico, const QDate& fecha, const QString& tratamiento,
                           double valor, qint64 idTratamiento, qint64 cuenta)
{
    Fila f(animal, diagnostico, fecha);
    // Assigning plain values sets all four optionals, so a `valor` of 0 is written as 0.
    f.tratamiento = tratamiento;
    f.valor = valor;
    f.idTratamiento = idTratamiento;
    f.cuenta = cuenta;
    return Insertar(c, f);
}

qint64 CCurativa::InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas)
{
    return EscritorTabla::Insertar(c, kTabla, columnas);
}

qint64 CCurativa::Guardar(db::Connection& c, qint64 clave, const EscritorTabla::Valores& columnas)
{
    // Only 0 means a new row; any other key goes to the update and is returned unchanged.
    if (clave == 0)
        return EscritorTabla::Insertar(c, kTabla, columnas);
    EscritorTabla::Actualizar(c, kTabla, columnas, QStringLiteral("rowid = ?"), {clave});
    return clave;
}

void CCurativa::BorrarFila(db::Connection& c, qint64 clave)
{
    EscritorTabla::Borrar(c, kTabla, QStringLiteral("rowid = ?"), {clave});
}

void CCurativa::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    FilasEvento::Comprobar(c, fila, valores);
    if (Numero(c, fila, valores, QStringLiteral("IDDiagnostico")) <= 0)
        Rechazar(QStringLiteral("Debe seleccionar el diagnóstico."));
}
