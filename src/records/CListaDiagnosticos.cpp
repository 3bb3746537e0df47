/*
 * Finds and adds diagnoses in ListaDiagnosticos on the caller's connection. Only ObtenerCrear
 * looks before it adds.
 */
#include "records/CListaDiagnosticos.h"

#include "core/db/Connection.h"

namespace {
const QString kTabla = QStringLiteral("ListaDiagnosticos");
}

qint64 CListaDiagnosticos::Crear(db::Connection& c, const QString& descripcion)
{
    return EscritorTabla::Insertar(c, kTabla, {{QStringLiteral("Descripcion"), descripcion}});
}

qint64 CListaDiagnosticos::Buscar(db::Connection& c, const QString& descripcion)
{
    // No match gives a null value, which toLongLong turns into 0. The order settles which row
    // answers when several match.
    return c
        .scalar(QStringLiteral("SELECT IDDiagnostico FROM ListaDiagnosticos WHERE trim(Descripcion) = trim(?) COLLATE NOCASE_ES "
                               "ORDER BY IDDiagnostico LIMIT 1"),
                {descripcion})
        .toLongLong();
}

qint64 CListaDiagnosticos::ObtenerCrear(db::Connection& c, const QString& descripcion)
{
    if (const qint64 hay = Buscar(c, descripcion); hay != 0)
        return hay;
    // Crear stores the text as given, so the trimming has to happen here.
    return Crear(c, descripcion.trimmed());
}

qint64 CListaDiagnosticos::InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas)
{
    return EscritorTabla::Insertar(c, kTabla, columnas);
}
