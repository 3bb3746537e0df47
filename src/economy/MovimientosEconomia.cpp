/*
 * Builds the SQL and bound values for the income and expense grids, checks a row's entries and
 * reads the lists of years, activities and items. The two query builders only return text and
 * parameters for the caller to run, while the list readers run their own statements on the
 * connection passed in. Both builders start from kCampos and must keep the column order of
 * Columna. No state is kept between calls; today's date comes in as an argument.
 */
#include "economy/MovimientosEconomia.h"

#include "core/LectorFecha.h"
#include "core/LectorNumero.h"
#include "core/db/Connection.h"

using namespace Qt::StringLiterals;

namespace MovimientosEconomia {

namespace {

// Ends in a comma, so a query must go on with more columns and must alias Economia as e.
const QString kCampos = u"SELECT e.Fecha, e.IDActividad AS Actividad, "_s;

// The day one calendar month back: the same day, or the month's last.
QDate unMesAntes(const QDate& hoy)
{
    return hoy.addMonths(-1);
}

}  // namespace

Consulta Movimientos(const Filtro& f)
{
    Consulta q;
    q.sql = kCampos
            + u"(SELECT r.Descripcion FROM ListaRubros r WHERE r.IDRubro = e.IDRubro) AS Concepto, e.Detalle, e.Valor, "
              "e.Ingreso, e.IDRubro, e.IDTransaccion FROM Economia e WHERE e.Ingreso = ?"_s;
    // Income is matched as -1 and expense as 0. Parameters are positional: each condition added
    // below must append its values in the order of its marks.
    q.params << (f.ingreso ? -1 : 0);
    // A stored date may carry a time: a day's rows run up to the next day.
    switch (f.modo) {
    // Returns early, so a chosen month or year has no effect here. With today at 2024-03-31 the
    // rows run from 2024-02-29 to before 2024-04-01.
    case Modo::Apertura:
        q.sql += u" AND e.Fecha >= ? AND e.Fecha < ?"_s;
        q.params << unMesAntes(f.hoy) << f.hoy.addDays(1);
        return q;
    case Modo::Adicionar:
        q.sql += u" AND e.Fecha >= ?"_s;
        q.params << f.hoy.addDays(1);
        break;
    case Modo::Consultas:
        break;
    }
    if (f.mes) {
        // Dates are read as text beginning yyyy-MM: in 2024-03-15 the two characters from the
        // sixth are 03, cast to 3 to match the bound number.
        q.sql += u" AND CAST(substr(e.Fecha, 6, 2) AS INTEGER) = ?"_s;
        q.params << *f.mes;
    }
    if (f.anio) {
        q.sql += u" AND CAST(substr(e.Fecha, 1, 4) AS INTEGER) = ?"_s;
        q.params << *f.anio;
    }
    return q;
}

Consulta Ordenada(bool ingreso, bool adicionar, const QString& titulo, const QDate& hoy)
{
    Consulta q;
    q.sql = kCampos
            + u"r.Descripcion AS Concepto, e.Detalle, e.Valor, e.Ingreso, e.IDRubro, e.IDTransaccion "
              "FROM Economia e LEFT JOIN ListaRubros r ON r.IDRubro = e.IDRubro WHERE e.Ingreso = ?"_s;
    q.params << (ingreso ? -1 : 0);
    if (adicionar) {
        q.sql += u" AND e.Fecha >= ? AND e.Fecha < ?"_s;
        q.params << unMesAntes(hoy) << hoy.addDays(1);
    }
    // The heading names the column; only these five are sorted on.
    static const QList<QPair<QString, QString>> orden{{u"Fecha"_s, u"e.Fecha"_s},
                                                      {u"IDActividad"_s, u"e.IDActividad"_s},
                                                      {u"Concepto"_s, u"r.Descripcion"_s},
                                                      {u"Detalle"_s, u"e.Detalle"_s},
                                                      {u"Valor"_s, u"e.Valor"_s}};
    // Only text from the list is joined to the SQL, never the heading itself. IDTransaccion breaks
    // ties, so equal values keep a fixed order.
    for (const auto& [cabecera, columna] : orden)
        if (cabecera == titulo) {
            q.sql += u" ORDER BY "_s + columna + u", e.IDTransaccion"_s;
            break;
        }
    return q;
}

std::optional<Rechazo> ValidaRegistro(const QVariant& fecha, const QString& actividad, const QString& concepto,
                                      const QVariant& valor, const QDate& hoy)
{
    QDate dia;
    // Date types are used as they are and other types are read as typed text. Null leaves dia
    // invalid, which is refused just below.
    if (fecha.metaType().id() == QMetaType::QDate)
        dia = fecha.toDate();
    else if (fecha.metaType().id() == QMetaType::QDateTime)
        dia = fecha.toDateTime().date();
    else if (!fecha.isNull())
        dia = LectorFecha::Fecha(fecha.toString().trimmed());
    if (!dia.isValid())
        return Rechazo{kFecha, u"Debe relacionar el asiento con una fecha"_s};
    if (dia > hoy)
        return Rechazo{kFecha, u"La fecha que intenta registrar es posterior a la actual."_s};
    // The cells show the names as stored: only an empty text is missing.
    if (actividad.isEmpty())
        return Rechazo{kActividad, u"Debe relacionar el asiento con una actividad y un concepto"_s};
    if (concepto.isEmpty())
        return Rechazo{kConcepto, u"Debe relacionar el asiento con un concepto"_s};
    // Numeric cells pass without parsing; other types pass only if their text reads as a number,
    // and null does not.
    const bool numero = valor.metaType().id() == QMetaType::Double || valor.metaType().id() == QMetaType::Int
                        || valor.metaType().id() == QMetaType::LongLong
                        || (!valor.isNull() && LectorNumero::Numero(valor.toString().trimmed()).has_value());
    if (!numero)
        return Rechazo{kValor, u"Valor no válido"_s};
    return std::nullopt;
}

QList<int> Anios(db::Connection& c)
{
    QList<int> r;
    // Empty dates are left out, since their cast would offer 0 as a year.
    db::Statement st = c.prepare(u"SELECT DISTINCT CAST(substr(Fecha, 1, 4) AS INTEGER) AS Anio FROM Economia "
                                 "WHERE Fecha IS NOT NULL AND Fecha <> '' ORDER BY Anio DESC"_s);
    while (st.next())
        r << st.value(0).toInt();
    return r;
}

QList<QPair<qint64, QString>> Actividades(db::Connection& c)
{
    QList<QPair<qint64, QString>> r;
    db::Statement st = c.prepare(u"SELECT IDActividad, Descripcion FROM ListaActividades ORDER BY IDActividad"_s);
    while (st.next())
        r.append({st.value(0).toLongLong(), st.value(1).toString()});
    return r;
}

QList<QPair<qint64, QString>> Conceptos(db::Connection& c, qint64 idActividad, bool ingreso)
{
    QList<QPair<qint64, QString>> r;
    db::Statement st = c.prepare(u"SELECT IDRubro, Descripcion FROM ListaRubros WHERE IDActividad = ? AND IDTipo = ? "
                                 "ORDER BY Descripcion, IDRubro"_s);
    // ListaRubros marks the kind as 1 for income and 2 for expense, unlike the -1 and 0 of
    // Economia.Ingreso.
    st.bindAll({idActividad, ingreso ? 1 : 2});
    while (st.next())
        r.append({st.value(0).toLongLong(), st.value(1).toString()});
    return r;
}

QString AbreviaturaMes(int mes)
{
    static const char* const k[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
    // Month 3 reads k[2], Mar; a number outside 1 to 12 gives a null string instead of reading
    // past the table.
    return mes >= 1 && mes <= 12 ? QString::fromLatin1(k[mes - 1]) : QString();
}

}  // namespace MovimientosEconomia
