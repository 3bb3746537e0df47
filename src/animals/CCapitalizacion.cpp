#include "animals/CCapitalizacion.h"

#include "core/EscritorTabla.h"
#include "core/db/Connection.h"

using namespace Qt::StringLiterals;

namespace {
const QString kTabla = u"Capitalizacion"_s;
}

bool CCapitalizacion::cargar(const QString& donde, const QVariantList& params)
{
    db::Statement st = m_c.prepare(u"SELECT IDCapitalizacion, IDCategoria, Anio, Mes, Valor, GuidCapitalizacion "
                                   "FROM Capitalizacion WHERE "_s
                                   + donde + u" ORDER BY IDCapitalizacion LIMIT 1"_s);
    st.bindAll(params);
    if (!st.next())
        return false;
    m_id = st.value(0).toLongLong();
    m_categoria = st.value(1).toInt();
    m_anio = st.value(2).toInt();
    m_mes = st.value(3).toInt();
    m_valor = st.value(4).isNull() ? -1 : st.value(4).toDouble();
    m_guid = st.value(5).toString();
    return true;
}

bool CCapitalizacion::Init(qint64 idCapitalizacion)
{
    return cargar(u"IDCapitalizacion = ?"_s, {idCapitalizacion});
}

bool CCapitalizacion::BuscarExistente(qint32 idCategoria, int anio, int mes)
{
    return cargar(u"IDCategoria = ? AND Anio = ? AND Mes = ?"_s, {idCategoria, anio, mes});
}

void CCapitalizacion::Guardar()
{
    db::Transaction t(m_c.shared_from_this());
    m_id = EscritorTabla::Guardar(m_c, kTabla,
                                  {{u"IDCategoria"_s, m_categoria}, {u"Anio"_s, m_anio}, {u"Mes"_s, m_mes}},
                                  {{u"Valor"_s, m_valor}}, u"IDCategoria = ? AND Anio = ? AND Mes = ?"_s,
                                  {m_categoria, m_anio, m_mes});
    m_guid = m_c.scalar(u"SELECT GuidCapitalizacion FROM Capitalizacion WHERE IDCapitalizacion = ?"_s, {m_id}).toString();
    t.commit();
}

CCapitalizacion::Filas::Filas() : PropietarioFilas(kTabla) {}

void CCapitalizacion::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    const QVariant categoria = ValorFinal(c, fila, valores, u"IDCategoria"_s);
    const QVariant anio = ValorFinal(c, fila, valores, u"Anio"_s);
    const QVariant mes = ValorFinal(c, fila, valores, u"Mes"_s);
    if (categoria.isNull())
        Rechazar(u"Debe seleccionar la categoría."_s);
    if (anio.isNull() || anio.toInt() < 1)
        Rechazar(u"Debe ingresar el año."_s);
    if (mes.isNull() || mes.toInt() < 1 || mes.toInt() > 12)
        Rechazar(u"Debe seleccionar el mes."_s);
    if (ValorFinal(c, fila, valores, u"Valor"_s).isNull())
        Rechazar(u"Debe ingresar el valor a capitalizar."_s);
    if (!c.scalar(u"SELECT 1 FROM Capitalizacion WHERE IDCategoria = ? AND Anio = ? AND Mes = ? AND _rowid_ <> ? LIMIT 1"_s,
                  {categoria, anio, mes, fila.value_or(-1)})
             .isNull())
        Rechazar(u"Ya existe un valor a capitalizar para esa categoría, año y mes."_s);
}
