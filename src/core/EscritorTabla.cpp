#include "EscritorTabla.h"

#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/basSincronizador.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"

#include <QHash>

#include <optional>

namespace EscritorTabla {

namespace {

const QString kCreado = QStringLiteral("Creado");
const QString kModificado = QStringLiteral("Modificado");

// A real table of the file with its columns as the file spells them.
struct Tabla {
    QString nombre;
    // The name as the file spells it and in lower case -> the quoted name.
    QHash<QString, QString> columnas;
    int indice = -1;  // catalogue number, -1 when not synchronised
    QString guid;     // GUID column of a synchronised table

    // The quoted column; null when the table has none such (case ignored).
    const QString* columna(const QString& nombre) const
    {
        auto it = columnas.constFind(nombre);
        if (it == columnas.constEnd())
            it = columnas.constFind(nombre.toLower());
        return it == columnas.constEnd() ? nullptr : &*it;
    }
};

Tabla leerTabla(db::Connection& c, const QString& nombre)
{
    // Views and unknown names are refused before any SQL is built from them.
    if (nombre.trimmed().isEmpty() || !c.hasTable(nombre))
        throw db::makeError(db::err::kTableNotFound, nombre);
    Tabla t;
    t.nombre = nombre;
    for (const QString& col : c.columnNames(nombre)) {
        t.columnas.insert(col, db::quoteIdentifier(col));
        t.columnas.insert(col.toLower(), db::quoteIdentifier(col));
    }
    t.indice = basSincronizador::IndicePorTabla(nombre);
    if (t.indice >= 0 && t.columna(basSincronizador::ColumnaGuid(t.indice)))
        t.guid = basSincronizador::ColumnaGuid(t.indice);
    return t;
}

// What the file says of its tables, read once per open file: a save writes
// several rows and each would otherwise read the catalogue again. A name
// known here was a real table when read; a column not known is looked up
// again before it is refused, so a column added since is found. A table or
// column removed since fails in the engine, with nothing written.
struct Esquema {
    const void* handle = nullptr;
    QString ruta;
    QHash<QString, Tabla> tablas;
};

Esquema& esquemaDe(db::Connection& c)
{
    thread_local Esquema esquema;
    if (esquema.handle != c.id() || esquema.ruta != c.path())
        esquema = Esquema{c.id(), c.path(), {}};
    return esquema;
}

bool conoce(const Tabla& t, const Valores& valores)
{
    for (const auto& par : valores)
        if (!t.columna(par.first))
            return false;
    return true;
}

// The table as the file has it, for writing `valores` and `clave`.
const Tabla& tablaReal(db::Connection& c, const QString& nombre, const Valores& valores = {},
                       const Valores& clave = {})
{
    Esquema& esquema = esquemaDe(c);
    const QString llave = nombre.toLower();
    auto it = esquema.tablas.find(llave);
    if (it == esquema.tablas.end())
        it = esquema.tablas.insert(llave, leerTabla(c, nombre));
    else if (!conoce(*it, valores) || !conoce(*it, clave))
        *it = leerTabla(c, nombre);
    return *it;
}

// The checked, quoted column names of `valores`.
QStringList columnasComprobadas(const Tabla& t, const Valores& valores)
{
    QStringList cols;
    cols.reserve(int(valores.size()));
    for (const auto& par : valores) {
        const QString* columna = t.columna(par.first);
        if (!columna)
            throw db::makeError(db::err::kItemNotFound, t.nombre + u'.' + par.first);
        cols << *columna;
    }
    return cols;
}

QString condicion(const QString& donde)
{
    if (donde.trimmed().isEmpty())
        throw db::Error(db::err::kSyntax,
                        QStringLiteral("Falta la condición que elige las filas que se escriben."));
    return QStringLiteral(" WHERE ") + donde;
}

// Puts `valor` in the column unless the caller gave it a value of its own. A
// column given as Null (or a GUID as empty text: a row copied from an older
// file that never had one) counts as left out, so a new row still gets its
// GUID and stamps and a change its Modificado.
void sellar(Valores& valores, const QString& columna, const QVariant& valor, bool esGuid = false)
{
    for (auto& [col, v] : valores)
        if (col.compare(columna, Qt::CaseInsensitive) == 0) {
            if (v.isNull() || (esGuid && v.toString().isEmpty()))
                v = valor;
            return;
        }
    valores.emplace_back(columna, valor);
}

// `valores` with the stamps a synchronised table wants and the caller left out.
Valores conSellosAlta(const Tabla& t, Valores valores)
{
    if (t.indice < 0)
        return valores;
    const QDateTime ahora = Reloj::Ahora();
    if (!t.guid.isEmpty())
        sellar(valores, t.guid, basFunciones::GenerarGuid(false, true), true);
    if (t.columna(kCreado))
        sellar(valores, kCreado, ahora);
    if (t.columna(kModificado))
        sellar(valores, kModificado, ahora);
    return valores;
}

Valores conSelloCambio(const Tabla& t, Valores valores)
{
    if (t.indice >= 0 && t.columna(kModificado))
        sellar(valores, kModificado, Reloj::Ahora());
    return valores;
}

qint64 insertar(db::Connection& c, const Tabla& t, const Valores& dados, bool sellar = true)
{
    const Valores valores = sellar ? conSellosAlta(t, dados) : dados;
    const QStringList cols = columnasComprobadas(t, valores);
    QString sql = QStringLiteral("INSERT INTO ") + db::quoteIdentifier(t.nombre);
    QVariantList params;
    if (valores.empty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        params.reserve(int(valores.size()));
        for (const auto& par : valores)
            params << par.second;
        sql += QStringLiteral(" (%1) VALUES (%2)")
                   .arg(cols.join(QStringLiteral(", ")),
                        QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    }
    c.execute(sql, params);
    return c.lastInsertRowId();
}

qint64 actualizar(db::Connection& c, const Tabla& t, const Valores& dados, const QString& donde,
                  const QVariantList& params, bool sellar = true)
{
    const QString where = condicion(donde);
    const Valores valores = sellar ? conSelloCambio(t, dados) : dados;
    if (valores.empty())
        return 0;
    const QStringList cols = columnasComprobadas(t, valores);
    QStringList asignaciones;
    QVariantList p;
    for (qsizetype i = 0; i < cols.size(); ++i) {
        asignaciones << cols[i] + QStringLiteral(" = ?");
        p << valores[size_t(i)].second;
    }
    p += params;
    return c.execute(QStringLiteral("UPDATE %1 SET %2").arg(db::quoteIdentifier(t.nombre), asignaciones.join(u", "))
                         + where,
                     p);
}

}  // namespace

Insercion::Insercion(db::Connection& c, const QString& tabla, const QStringList& columnas) : m_c(c)
{
    Valores dados;
    for (const QString& col : columnas)
        dados.emplace_back(col, QVariant());
    const Tabla& t = tablaReal(c, tabla, dados);
    // The stamps the table wants and the caller leaves out, after its columns.
    const Valores valores = conSellosAlta(t, dados);
    m_columnas = int(columnas.size());
    for (size_t i = size_t(m_columnas); i < valores.size(); ++i) {
        const QString& col = valores[i].first;
        if (col == t.guid)
            m_guid = true;
        else if (col == kCreado)
            m_creado = true;
        else if (col == kModificado)
            m_modificado = true;
    }
    const QStringList cols = columnasComprobadas(t, valores);
    m_st = c.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(db::quoteIdentifier(t.nombre), cols.join(QStringLiteral(", ")),
                              QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
}

qint64 Insercion::Insertar(const QVariantList& valores)
{
    if (valores.size() != m_columnas)
        throw db::Error(db::err::kTooFewParameters,
                        QStringLiteral("La inserción espera %1 valores y recibió %2.").arg(m_columnas).arg(valores.size()));
    // The stamps come last and keep their values from row to row.
    m_st.rewind();
    int i = 1;
    for (const QVariant& v : valores)
        m_st.bind(i++, v);
    if (m_guid)
        m_st.bind(i++, basFunciones::GenerarGuid(false, true));
    if (m_creado || m_modificado) {
        // The stamp carries whole seconds: a long run leaves the text it
        // bound for the last row until the clock moves on, the same text
        // the moment itself would store.
        const QDateTime ahora = Reloj::Ahora();
        if (ahora != m_sellado || !m_sellado.isValid()) {
            const QVariant texto = db::dateTimeText(ahora);
            if (m_creado)
                m_st.bind(i, texto);
            if (m_modificado)
                m_st.bind(i + (m_creado ? 1 : 0), texto);
            m_sellado = ahora;
        }
    }
    m_st.run();
    return m_c.lastInsertRowId();
}

QList<qint64> AsignarGuidsFaltantes(db::Connection& c, const QString& tabla)
{
    const Tabla& t = tablaReal(c, tabla);
    QList<qint64> filas;
    if (t.guid.isEmpty())
        return filas;
    const QString guid = *t.columna(t.guid);
    {
        db::Statement st = c.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE %2 IS NULL OR length(%2) = 0")
                                         .arg(db::quoteIdentifier(t.nombre), guid));
        while (st.next())
            filas << st.int64(0);
    }
    if (filas.isEmpty())
        return filas;
    db::Transaction tx(c.shared_from_this());
    for (qint64 fila : filas)
        actualizar(c, t, {{t.guid, basFunciones::GenerarGuid(false, true)}}, QStringLiteral("rowid = ?"), {fila});
    tx.commit();
    return filas;
}

bool EsSincronizada(const QString& tabla) { return basSincronizador::IndicePorTabla(tabla) >= 0; }

qint64 Insertar(db::Connection& c, const QString& tabla, const Valores& valores)
{
    // One statement: atomic without a savepoint of its own.
    return insertar(c, tablaReal(c, tabla, valores), valores);
}

qint64 Actualizar(db::Connection& c, const QString& tabla, const Valores& valores, const QString& donde,
                  const QVariantList& params)
{
    return actualizar(c, tablaReal(c, tabla, valores), valores, donde, params);
}

qint64 Guardar(db::Connection& c, const QString& tabla, const Valores& clave, const Valores& valores,
               const QString& donde, const QVariantList& params)
{
    const Tabla& t = tablaReal(c, tabla, valores, clave);
    columnasComprobadas(t, clave);
    const QString where = condicion(donde);
    // The look-up and the one write that follows must see the same rows. A
    // caller's transaction already holds the file's write lock (it begins
    // IMMEDIATE), so inside one nothing else is needed; alone, a transaction
    // of our own takes the lock first. A savepoint would add a sub-journal
    // write to every save for no gain: only one statement writes.
    std::optional<db::Transaction> tx;
    if (c.transactionDepth() == 0)
        tx.emplace(c.shared_from_this());
    const QVariant existente = c.scalar(
        QStringLiteral("SELECT rowid FROM %1%2 ORDER BY rowid LIMIT 1").arg(db::quoteIdentifier(t.nombre), where),
        params);
    qint64 escrita = 0;
    if (!existente.isNull()) {
        actualizar(c, t, valores, donde, params);
        escrita = existente.toLongLong();
    } else {
        Valores todos = clave;
        todos.insert(todos.end(), valores.begin(), valores.end());
        escrita = insertar(c, t, todos);
    }
    if (tx)
        tx->commit();
    return escrita;
}

qint64 Borrar(db::Connection& c, const QString& tabla, const QString& donde, const QVariantList& params)
{
    const Tabla& t = tablaReal(c, tabla);
    const QString where = condicion(donde);
    if (t.indice >= 0 && !t.guid.isEmpty() && !basSincronizador::NombreTablaSincronizacion(t.indice).isEmpty())
        return basFunciones::EliminarConRegistro(c.shared_from_this(), t.indice, donde, params);
    db::Transaction tx(c.shared_from_this());
    const qint64 n = c.execute(QStringLiteral("DELETE FROM ") + db::quoteIdentifier(t.nombre) + where, params);
    tx.commit();
    return n;
}

void RegistrarLapida(db::Connection& c, const QString& tabla, const QString& guid)
{
    const Tabla& t = tablaReal(c, tabla);
    if (t.indice < 0)
        throw db::makeError(db::err::kTableNotFound, tabla);
    c.execute(QStringLiteral("INSERT INTO RegistroEliminado (NombreTabla, FechaModificacion, GuidRegistro) "
                             "VALUES (?, ?, ?)"),
              {basSincronizador::NombreTablaSincronizacion(t.indice), Reloj::Ahora(), basFunciones::NormalizarGuid(guid)});
}

namespace Descarga {

namespace {

const Tabla& tablaConGuid(db::Connection& c, const QString& tabla, const Valores& valores = {})
{
    const Tabla& t = tablaReal(c, tabla, valores);
    if (t.guid.isEmpty())
        throw db::makeError(db::err::kTableNotFound, tabla);
    return t;
}

// The stored form: 38 characters with braces, whether the wire's 36 or not,
// in the letter case it came in (the GUID columns compare case aside).
QString conLlaves(const QString& guid)
{
    const QString g = basFunciones::NormalizarGuid(guid.trimmed());
    return g.startsWith(u'{') ? g : u'{' + g + u'}';
}

}  // namespace

qint64 Guardar(db::Connection& c, const QString& tabla, const QString& guid, const Valores& valores)
{
    const Tabla& t = tablaConGuid(c, tabla, valores);
    const QString llave = conLlaves(guid);
    const QString donde = *t.columna(t.guid) + QStringLiteral(" = ?");
    const QVariant existente = c.scalar(
        QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid LIMIT 1").arg(db::quoteIdentifier(t.nombre), donde),
        {llave});
    if (!existente.isNull()) {
        actualizar(c, t, valores, donde, {llave}, false);
        return existente.toLongLong();
    }
    Valores todos = valores;
    todos.emplace_back(t.guid, llave);
    return insertar(c, t, todos, false);
}

qint64 Borrar(db::Connection& c, const QString& tabla, const QString& guid)
{
    const Tabla& t = tablaConGuid(c, tabla);
    return c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(db::quoteIdentifier(t.nombre), *t.columna(t.guid)),
                     {conLlaves(guid)});
}

qint64 Vaciar(db::Connection& c, const QString& tabla)
{
    const Tabla& t = tablaReal(c, tabla);
    if (t.indice < 0)
        throw db::makeError(db::err::kTableNotFound, tabla);
    return c.execute(QStringLiteral("DELETE FROM ") + db::quoteIdentifier(t.nombre));
}

}  // namespace Descarga

}  // namespace EscritorTabla
