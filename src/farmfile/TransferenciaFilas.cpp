/*
 * Reads rows as lists of column names and values and answers what the transfer asks while copying
 * them: whether the destination has a column, which key is its own, whether a GUID is taken. Names
 * are compared without regard to case, so a row fits a table of the other file that spells its
 * columns differently.
 */
#include "farmfile/TransferenciaFilas.h"

#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"

namespace basTransferenciaAnimal::filas {

std::optional<Fila> leerFila(db::Connection& c, const QString& sql, const QVariantList& params)
{
    db::Statement st = c.prepare(sql);
    st.bindAll(params);
    if (!st.next())
        return std::nullopt;
    Fila f;
    f.reserve(size_t(st.columnCount()));
    for (int i = 0; i < st.columnCount(); ++i)
        f.emplace_back(st.columnName(i), st.value(i));
    return f;
}

// A column that is not in the row and one that holds Null look alike to the caller.
QVariant valor(const Fila& f, const QString& columna)
{
    for (const auto& [nombre, v] : f)
        if (nombre.compare(columna, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

void poner(Fila& f, const QString& columna, const QVariant& v)
{
    for (auto& [nombre, actual] : f)
        if (nombre.compare(columna, Qt::CaseInsensitive) == 0) {
            actual = v;
            return;
        }
    f.emplace_back(columna, v);
}

bool contiene(const QStringList& l, const QString& s) { return l.contains(s, Qt::CaseInsensitive); }

std::vector<Fila> leerFilas(db::Connection& c, const QString& sql, const QVariantList& params)
{
    std::vector<Fila> filas;
    db::Statement st = c.prepare(sql);
    st.bindAll(params);
    while (st.next()) {
        Fila f;
        for (int i = 0; i < st.columnCount(); ++i)
            f.emplace_back(st.columnName(i), st.value(i));
        filas.push_back(std::move(f));
    }
    return filas;
}

Columna columnaDestino(db::Connection& destino, const QString& tabla, QStringList& columnas, const QString& columna,
                       const QString& procedimiento)
{
    // A retry reloads the caller's own list, so a column added meanwhile is found and the row's
    // later columns use the fresh list too. The break leaves the switch alone; the loop then tests
    // again.
    while (!contiene(columnas, columna)) {
        const db::Error e = db::makeError(db::err::kItemNotFound, columna);
        switch (ControlErrores::Interpretar(ControlErrores::ManejoErrores(e.number, e.description, procedimiento,
                                                                          QStringLiteral("basTransferenciaAnimal"), 0, 0))) {
        case ControlErrores::Accion::Reintentar:
            columnas = destino.columnNames(tabla);
            break;
        case ControlErrores::Accion::Continuar:
            return Columna::Omitir;
        case ControlErrores::Accion::Salir:
            return Columna::Salir;
        }
    }
    return Columna::Copiar;
}

QString claveContador(db::Connection& c, const QString& tabla)
{
    // `tabla` is one of the fixed list of copied tables.
    db::Statement st = c.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(tabla));
    while (st.next()) {
        // Field 5 of table_info is the column's place in the primary key, counted from 1, and 0
        // outside it.
        if (st.value(5).toInt() != 1)
            continue;
        const QString n = st.value(1).toString();
        if (n.compare(QLatin1String("IDAnimal"), Qt::CaseInsensitive) != 0)
            return n;
    }
    return {};
}

QString columnaGuid(const QStringList& columnas)
{
    for (const QString& c : columnas)
        if (c.startsWith(QLatin1String("Guid"), Qt::CaseInsensitive))
            return c;
    return {};
}

bool guidUsado(db::Connection& c, const QString& tabla, const QString& columna, const QVariant& guid)
{
    // Without a GUID column or a value nothing can clash, so no query is run.
    if (columna.isEmpty() || guid.isNull() || guid.toString().isEmpty())
        return false;
    return c.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(tabla, columna), {guid}).isValid();
}

qint32 numero(const QVariant& v) { return v.isNull() ? 0 : qint32(v.toLongLong()); }

QVariant padreDestino(qint32 idDestino, const QVariant& origen)
{
    if (idDestino > 0)
        return idDestino;
    // With no copy, a source parent of 4000 gives 0, while 0, -1 or Null gives -1.
    return numero(origen) > 0 ? 0 : -1;
}

}  // namespace basTransferenciaAnimal::filas
