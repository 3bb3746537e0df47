/*
 * Reads, saves and deletes one ledger row by its key, for record classes that describe their table
 * in a Tabla. Leer hands the row over through Columnas; the dated Guardar checks the day and
 * passes on to the plain one, which chooses between update and insert.
 */
#include "inventory/FilaLibro.h"

#include "inventory/ReglasKardex.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

namespace FilaLibro {

// -1 keeps a null apart from a stored 0.
qint64 Columnas::n(int i) const
{
    const QVariant v = m_st.value(i);
    return v.isNull() ? qint64(-1) : v.toLongLong();
}

QString Columnas::t(int i) const
{
    const QVariant v = m_st.value(i);
    return v.isNull() ? QString() : v.toString();
}

// Unlike n(), a null reads 0 here.
double Columnas::d(int i) const
{
    return m_st.value(i).toDouble();
}

QString Columnas::fecha(int i) const
{
    return ReglasKardex::TextoFecha(m_st.value(i));
}

QVariant Columnas::valor(int i) const
{
    return m_st.value(i);
}

bool Leer(db::Connection& c, const QString& consulta, const QVariant& valor,
          const std::function<void(const Columnas&)>& leer)
{
    auto st = c.prepare(consulta);
    st.bindAll({valor});
    if (!st.next())
        return false;
    // Columnas only refers to the local statement, so `leer` must copy what it needs and not keep
    // the object.
    leer(Columnas(st));
    return true;
}

bool Guardar(db::Connection& c, const Tabla& t, qint64& id, const EscritorTabla::Valores& valores, QString& error)
{
    const bool ok = AtraparErrores(QStringLiteral("Guardar"), t.modulo, [&] {
        db::Transaction tx(c.shared_from_this());
        const QString donde = t.clave + QStringLiteral(" = ?");
        // A key of 0 or less skips the query. A key such as 12 whose row is gone also leads to an
        // insert, and `id` then changes to the new key.
        const bool existe =
            id > 0 && !c.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(t.tabla, donde), {id}).isNull();
        if (existe)
            EscritorTabla::Actualizar(c, t.tabla, valores, donde, {id});
        else
            id = EscritorTabla::Insertar(c, t.tabla, valores);
        tx.commit();
    }, t.paso);
    if (!ok)
        error = QStringLiteral("No se pudo guardar ") + t.nombre + QLatin1Char('.');
    return ok;
}

bool Guardar(db::Connection& c, const Tabla& t, qint64& id, const QString& fecha, QString& error,
             const std::function<EscritorTabla::Valores(const QDate&)>& valores)
{
    // `valores` is called only with a valid day, so it need not test it.
    const auto dia = ReglasKardex::Dia(fecha);
    if (!dia) {
        error = QStringLiteral("No se pudo guardar ") + t.nombre + QStringLiteral(": la fecha no es válida.");
        return false;
    }
    return Guardar(c, t, id, valores(*dia), error);
}

void Borrar(db::Connection& c, const Tabla& t, qint64 id)
{
    EscritorTabla::Borrar(c, t.tabla, t.clave + QStringLiteral(" = ?"), {id});
}

void BorrarPor(db::Connection& c, const Tabla& t, const QString& columna, qint64 id)
{
    EscritorTabla::Borrar(c, t.tabla, columna + QStringLiteral(" = ?"), {id});
}

}  // namespace FilaLibro
