/*
 * Turns database values into cell texts and builds the rows of the totals table from Totales.
 * TextoHtm escapes its text and fills an empty cell, while TextoControl returns the text
 * unescaped. ArmarTotales first reads the column names and declared types, classes each column by
 * the rules asked for, and then picks a format for each cell from the row's position and the
 * column's class. The reason look-ups and the totals run inside AtraparErrores and give an empty
 * text when they fail.
 */
#include "listings/pages/CeldasListado.h"

#include "core/AtraparErrores.h"
#include "core/basFuncionesConsultas.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Values.h"
#include "listings/columns/TipoCampo.h"
#include "listings/columns/TiposColumna.h"
#include "listings/columns/ValoresAnimal.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/TotalesListado.h"

#include <QDateTime>
#include <QStringList>

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados::inline paginas {

namespace {

// A failed read goes to the handler under the look-up's own name; going on
// or leaving gives no name, and the caller goes on with its page.
QString motivo(db::Connection& c, const QString& procedimiento, const QString& tabla, const QString& campoId,
               const QVariant& id)
{
    // A missing id is an ordinary case, so it returns before the look-up and nothing reaches the
    // handler.
    if (id.isNull() || !id.isValid())
        return {};
    QString nombre;
    AtraparErrores(procedimiento, u"basListados"_s, [&] {
        const QVariant v = basFunciones::NombreDeCodigo(c, tabla, campoId, u"NombreMotivo"_s, id);
        nombre = v.isNull() ? QString() : v.toString();
    });
    return nombre;
}

bool esFecha(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::QDate || t == QMetaType::QDateTime;
}

QString fechaCelda(const QVariant& v) { return db::formatDateTime(db::toDateTime(v).date(), QTime(), u"d-mmm-yyyy"); }

}  // namespace

QString MotivoIngreso(db::Connection& c, const QVariant& id)
{
    return motivo(c, u"MotivoIngreso"_s, u"ListaMotivosEntrada"_s, u"IDMotivoEntrada"_s, id);
}

QString MotivoSalida(db::Connection& c, const QVariant& id)
{
    return motivo(c, u"MotivoSalida"_s, u"ListaMotivosSalida"_s, u"IDMotivoSalida"_s, id);
}

double Valido0(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return 0.0;
    bool ok = false;
    const double d = valor.toString().trimmed().toDouble(&ok);
    return ok ? d : 0.0;
}

QString TextoHtm(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return u"&nbsp;"_s;
    if (esFecha(valor))
        return fechaCelda(valor);
    const QString t = valor.typeId() == QMetaType::Double ? TextoNumero(valor.toDouble()) : valor.toString();
    return t.isEmpty() ? u"&nbsp;"_s : EscaparHtml(t);
}

QString TextoControl(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    switch (valor.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return valor.toString();
    case QMetaType::Double: case QMetaType::Float:
        return TextoNumero(valor.toDouble());
    case QMetaType::QDate: case QMetaType::QDateTime:
        return fechaCelda(valor);
    case QMetaType::QString:
        return valor.toString();
    default:
        return {};
    }
}

QString TextoControl(const QVariant& valor, QStringView tipoDeclarado)
{
    // `ok` stays false for a column of another type, for a null and for a value that does not
    // convert; those fall back to the plain form below.
    const bool moneda = tipoDeclarado.compare(u"CURRENCY", Qt::CaseInsensitive) == 0
                        || tipoDeclarado.compare(u"MONEY", Qt::CaseInsensitive) == 0;
    bool ok = false;
    const double v = moneda && !valor.isNull() ? valor.toDouble(&ok) : 0.0;
    return ok ? db::formatNumber(v, u"$###,###,##0") : TextoControl(valor);
}

QString AtributosFilaListado()
{
    return u" onmouseover=\"style.cursor='hand'; style.color='brown'\" onmouseout=\"style.color='black'\""_s;
}

QString ArmarTotales(db::Connection& c) { return ArmarTotales(c, {}); }

QString ArmarTotales(db::Connection& c, const QStringList& omitidas)
{
    return ArmarTotales(c, omitidas, ReglasTotales::Listado);
}

QString ArmarTotales(db::Connection& c, const QStringList& omitidas, ReglasTotales reglas)
{
    QString r;
    const bool hecho = AtraparErrores(u"ArmarTotales"_s, u"basListados"_s, [&] {
        QStringList nombres, tipos;
        {
            // Fields 1 and 2 of table_info are the column's name and declared type. They come in
            // table order, so index i here is also index i in the SELECT * further down.
            db::Statement info = c.prepare(u"PRAGMA table_info(Totales)"_s);
            while (info.next()) {
                nombres << info.value(1).toString();
                tipos << info.value(2).toString().toUpper();
            }
        }
        // Per column, not per cell: the seven rows ask the same.
        std::vector<int> clases(size_t(nombres.size()));
        std::vector<bool> fuera(size_t(nombres.size()));
        // Index 0 is left at its defaults, because the label cell takes the place of the first
        // column.
        for (int i = 1; i < nombres.size(); ++i) {
            clases[size_t(i)] = reglas == ReglasTotales::Listado ? TipoColumna(nombres.at(i)) : TipoCampo(nombres.at(i));
            fuera[size_t(i)] = omitidas.contains(nombres.at(i), Qt::CaseInsensitive);
        }
        db::Statement st = c.prepare(u"SELECT * FROM Totales ORDER BY rowid"_s);
        int p = 0;
        while (st.next()) {
            r += u"<TR>\r\n"_s;
            // A row past the seventh gets no label cell, which keeps the index into the labels at
            // 6 or below.
            if (p <= 6)
                r += u"<TH  width='6%'>"_s + QString::fromUtf16(kEtiquetasTotales[p]) + u"</TH>\r\n"_s;
            for (int i = 1; i < nombres.size(); ++i) {
                const QString& nombre = nombres.at(i);
                if (fuera[size_t(i)])
                    continue;
                const QVariant v = st.value(i);
                QString celda;
                // The class alone brings the currency form only in the mean row (p = 2). In the
                // rows after the first other than the mean, the column named Valor gets it
                // whatever its class, and other amounts print as stored.
                const bool moneda = clases[size_t(i)] == kMoneda;
                if (p == 2 && nombre.compare(u"Edad"_s, Qt::CaseInsensitive) == 0) {
                    // The mean age is kept as its age text; printed the same way.
                    celda = CalculeEdad(std::round(MesesDeEdad(v.toString())));
                } else if ((p == 2 && moneda) || (p != 0 && p != 2 && nombre.compare(u"Valor"_s, Qt::CaseInsensitive) == 0)) {
                    // The farmer's listings' rules store amounts already in the currency form.
                    const QString t = v.toString().trimmed();
                    // Valido0 would read a text such as "$1,200" as 0, so a text already in
                    // currency form is kept as it stands.
                    const bool yaMoneda = t.startsWith(u'$') || t.startsWith(u"-$");
                    celda = v.isNull() ? QString()
                                       : EscaparHtml(yaMoneda ? t : db::formatNumber(Valido0(v), u"Currency"));
                } else if (p == 2 && clases[size_t(i)] == kFecha) {
                    // Tested before the DOUBLE case, so that a mean date in a column declared as a
                    // number does not go through the 0.0 mask.
                    celda = TextoHtm(v);
                } else if (p == 2 && tipos.at(i).startsWith(u"DOUBLE") && !v.isNull()) {
                    // Nulls are kept out of this branch, since Valido0 would turn them into a mean
                    // of 0.0; they end as a blank cell instead.
                    celda = TextoHtm(db::formatNumber(Valido0(v), u"0.0"));
                } else {
                    celda = TextoHtm(v);
                }
                r += u"<TD><NOBR>"_s + celda + u"</NOBR></TD>\r\n"_s;
            }
            r += u"</TR>\r\n"_s;
            ++p;
        }
    });
    // Rows built before a failure are dropped, so the caller gets the whole body or nothing.
    return hecho ? r : QString();
}

}  // namespace basListados::paginas
