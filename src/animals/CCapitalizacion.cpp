/*
 * Moves one row of the Capitalizacion table between the database and an object holding its fields.
 * The three lookups differ in their condition and share one loader, which fills the object and
 * tells whether a row was found. Guardar goes the other way: it writes the amount under its
 * category, year and month, then reads back what the stored row holds besides. The nested class
 * checks typed cells for a triple that is already stored.
 */
#include "animals/CCapitalizacion.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/db/Connection.h"

using namespace Qt::StringLiterals;

namespace {
const QString kTabla = u"Capitalizacion"_s;
const QString kModulo = u"CCapitalizacion"_s;
}

// donde becomes part of the SQL text, so callers pass fixed conditions and leave their values to
// params. hallada is set last, after the fields, so neither an empty result nor a failed read
// counts as found.
bool CCapitalizacion::cargar(const QString& procedimiento, const QString& donde, const QVariantList& params)
{
    bool hallada = false;
    AtraparErrores(procedimiento, kModulo, [&] {
        db::Statement st = m_c.prepare(u"SELECT IDCapitalizacion, IDCategoria, Anio, Mes, Valor, Creado, Modificado, "
                                       "GuidCapitalizacion FROM Capitalizacion WHERE "_s
                                       + donde + u" ORDER BY IDCapitalizacion LIMIT 1"_s);
        st.bindAll(params);
        if (!st.next())
            return;
        // A Null number loads as -1, a Null text or date as empty text.
        const auto numero = [&](int i) { return st.value(i).isNull() ? -1 : st.value(i).toLongLong(); };
        m_id = numero(0);
        m_categoria = qint32(numero(1));
        m_anio = int(numero(2));
        m_mes = int(numero(3));
        m_valor = st.value(4).isNull() ? -1 : st.value(4).toDouble();
        m_creado = st.value(5).toString();
        m_modificado = st.value(6).toString();
        m_guid = st.value(7).toString();
        hallada = true;
    }, 1);
    return hallada;
}

bool CCapitalizacion::Init(qint64 idCapitalizacion)
{
    // The number is set before the read: when no row has it, m_id holds the requested number while
    // the other fields keep their earlier values.
    m_id = idCapitalizacion;
    return cargar(u"Init"_s, u"IDCapitalizacion = ?"_s, {idCapitalizacion});
}

bool CCapitalizacion::BuscarExistente(qint32 idCategoria, int anio, int mes)
{
    return cargar(u"BuscarExistente"_s, u"IDCategoria = ? AND Anio = ? AND Mes = ?"_s, {idCategoria, anio, mes});
}

bool CCapitalizacion::BuscarPorAnioMes(int anio, int mes)
{
    // Several categories can share a month; the ordering in cargar then picks the row with the
    // lowest IDCapitalizacion.
    return cargar(u"BuscarPorAnioMes"_s, u"Anio = ? AND Mes = ?"_s, {anio, mes});
}

bool CCapitalizacion::Guardar()
{
    return AtraparErrores(u"Guardar"_s, kModulo, [&] {
        db::Transaction t(m_c.shared_from_this());
        m_id = EscritorTabla::Guardar(m_c, kTabla,
                                      {{u"IDCategoria"_s, m_categoria}, {u"Anio"_s, m_anio}, {u"Mes"_s, m_mes}},
                                      {{u"Valor"_s, m_valor}}, u"IDCategoria = ? AND Anio = ? AND Mes = ?"_s,
                                      {m_categoria, m_anio, m_mes});
        // The GUID and the two stamps are not among the values handed to the writer, so the object
        // takes them from the stored row, inside the same transaction.
        auto st = m_c.prepare(u"SELECT GuidCapitalizacion, Creado, Modificado FROM Capitalizacion "
                              "WHERE IDCapitalizacion = ?"_s);
        st.bindAll({m_id});
        if (st.next()) {
            m_guid = st.value(0).toString();
            m_creado = st.value(1).toString();
            m_modificado = st.value(2).toString();
        }
        t.commit();
    }, 1).siguio();
}

CCapitalizacion::Filas::Filas() : PropietarioFilas(kTabla) {}

void CCapitalizacion::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // A row goes in as typed, empty cells and all: the run passes over a row
    // without its category and tells the handler of one without its amount.
    const QVariant categoria = ValorFinal(c, fila, valores, u"IDCategoria"_s);
    const QVariant anio = ValorFinal(c, fila, valores, u"Anio"_s);
    const QVariant mes = ValorFinal(c, fila, valores, u"Mes"_s);
    // An edited row must not collide with itself, hence the _rowid_ test; a new row passes -1
    // there. An empty cell binds as Null, which equals nothing in SQL, so an incomplete row is
    // never a duplicate.
    if (!c.scalar(u"SELECT 1 FROM Capitalizacion WHERE IDCategoria = ? AND Anio = ? AND Mes = ? AND _rowid_ <> ? LIMIT 1"_s,
                  {categoria, anio, mes, fila.value_or(-1)})
             .isNull())
        Rechazar(u"Ya existe un valor a capitalizar para esa categoría, año y mes."_s);
}
