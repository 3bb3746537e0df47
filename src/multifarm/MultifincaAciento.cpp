/*
 * Keeps a table of name and text pairs, written in two ways and read in one. DatoMultifinca stores
 * a single pair, or empties the table, with failures trapped, while Reemplazar swaps the whole
 * content in a transaction and lets failures out. Both writers create the table first when it is
 * absent. Leer is built on Recorrer, so the two share one prefix rule and one order.
 */
#include "multifarm/MultifincaAciento.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "reports/FormatoInforme.h"

using namespace Qt::StringLiterals;

namespace MultifincaAciento {

namespace {

// The template's definition (resources/schema/040-tables-m-p.sql).
constexpr auto kCrear =
    u"CREATE TABLE IF NOT EXISTS MultifincaAciento (NomCampo TEXT COLLATE NOCASE_ES, Valor TEXT COLLATE NOCASE_ES)";

// The name must be the text "0" exactly. A text value must be "0" too, so "0.0" is stored as data,
// while a numeric 0 or 0.0 empties the table. Null is ruled out first, as it must be stored as
// empty text.
bool esVaciar(const QString& nombre, const QVariant& valor)
{
    if (nombre != u"0"_s || valor.isNull())
        return false;
    if (valor.typeId() == QMetaType::QString)
        return valor.toString() == u"0"_s;
    bool ok = false;
    const double v = valor.toDouble(&ok);
    return ok && v == 0.0;
}

}  // namespace

void CrearSiFalta(db::Connection& c)
{
    if (!c.hasTable(u"MultifincaAciento"_s))
        c.execute(QString::fromUtf16(kCrear));
}

QString Texto(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatoInforme::TextoNumero(valor.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return QString::number(valor.toLongLong());
    case QMetaType::Bool:
        // True is stored as "-1", not "1", so a reader must test for non-zero.
        return valor.toBool() ? u"-1"_s : u"0"_s;
    default:
        return valor.toString();
    }
}

void DatoMultifinca(db::Connection& c, const QString& nombre, const QVariant& valor)
{
    // Its own trap: step 2 while emptying, 1 while storing; past a failure
    // the row is not stored (or the table not emptied).
    const bool vaciar = esVaciar(nombre, valor);
    AtraparErrores(u"DatoMultifinca"_s, u"basInformes"_s, [&] {
        CrearSiFalta(c);
        if (vaciar) {
            c.execute(u"DELETE FROM MultifincaAciento"_s);
            return;
        }
        const QString texto = Texto(valor);
        // SQLite counts a matched row even when its text stays the same, so 0 means that no row
        // has this name and storing an equal value twice adds no second row.
        if (c.execute(u"UPDATE MultifincaAciento SET Valor = ? WHERE NomCampo = ?"_s, {texto, nombre}) == 0)
            c.execute(u"INSERT INTO MultifincaAciento (NomCampo, Valor) VALUES (?, ?)"_s, {nombre, texto});
    }, vaciar ? 2 : 1);
}

void Reemplazar(const std::shared_ptr<db::Connection>& c, const Filas& filas)
{
    CrearSiFalta(*c);
    db::Transaction t(c);
    c->execute(u"DELETE FROM MultifincaAciento"_s);
    db::Statement st = c->prepare(u"INSERT INTO MultifincaAciento (NomCampo, Valor) VALUES (?, ?)"_s);
    // There is no lookup by name here, since the table has just been emptied: a name given twice
    // in `filas` is inserted twice.
    for (const auto& [nombre, valor] : filas) {
        st.bind(1, nombre);
        st.bind(2, valor);
        st.run();
        st.reset();
    }
    t.commit();
}

Filas Leer(db::Connection& c, QStringView prefijo)
{
    Filas r;
    // The views die with each call, so the texts are copied into strings of their own.
    Recorrer(c, prefijo, [&](QByteArrayView nombre, QByteArrayView valor) {
        r.emplace_back(QString::fromUtf8(nombre), QString::fromUtf8(valor));
    });
    return r;
}

void Recorrer(db::Connection& c, QStringView prefijo,
              const std::function<void(QByteArrayView nombre, QByteArrayView valor)>& f)
{
    // Reading never creates the table; an absent one simply gives no rows.
    if (!c.hasTable(u"MultifincaAciento"_s))
        return;
    db::Statement st = c.prepare(u"SELECT NomCampo, Valor FROM MultifincaAciento ORDER BY rowid"_s);
    while (st.next()) {
        // The value read only for a name kept: the registration page keeps
        // a few of thousands.
        const QByteArrayView nombre = st.utf8(0);
        if (prefijo.isEmpty() || QString::fromUtf8(nombre).startsWith(prefijo, Qt::CaseInsensitive))
            f(nombre, st.utf8(1));
    }
}

}  // namespace MultifincaAciento
