/*
 * Builds the value and text pairs of the drop-down lists by composing a SELECT over a list table,
 * running it and picking two columns by position. The list queries start from camposLista, which
 * checks the table and fixes the field order, so the select list, the caller's column numbers and
 * the order field refer to the same sequence. Names enter the SQL quoted and already checked,
 * while outside values travel as '?' parameters. Buscar works the other way round: it folds both
 * texts with plegar and compares them in memory. No state is kept between calls.
 */
#include "entry/ListasEntrada.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"

#include <functional>

namespace ListasEntrada {

namespace {

// Error 3078 is the engine's "cannot find the table or query".
constexpr long kTablaNoExiste = 3078;
constexpr long kCampoNoExiste = 3265;

QString iso(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

// Views are accepted as well as tables. The check runs before the name goes into any SQL, so a
// wrong table gives this message instead of a failed statement.
void exigirTabla(db::Connection& c, const QString& tabla)
{
    if (!c.hasTable(tabla) && !c.hasView(tabla))
        throw db::Error(kTablaNoExiste,
                        QStringLiteral("No se encuentra la tabla o consulta '%1' en la granja.").arg(tabla));
}

// A name taken into SQL must be one of the given fields (case ignored); the
// field's own spelling is returned.
QString exigirCampo(const QStringList& campos, const QString& nombre)
{
    for (const auto& c : campos)
        if (c.compare(nombre, Qt::CaseInsensitive) == 0)
            return c;
    throw db::Error(kCampoNoExiste, QStringLiteral("El campo '%1' no existe en esta lista.").arg(nombre));
}

QString seleccion(const QStringList& campos)
{
    QStringList q;
    for (const auto& c : campos)
        q << db::quoteIdentifier(c);
    return q.join(QStringLiteral(", "));
}

// The column numbers are zero-based positions in the select list of `sql`, so the caller must
// build that list in the order of camposLista. `admitir` sees the whole row before the pair is
// copied and a false drops it, which lets a filter use a column that the pair does not carry.
Items leer(db::Connection& c, const QString& sql, const QVariantList& params, int columna1, int columna2,
           const std::function<bool(db::Statement&)>& admitir = {})
{
    Items items;
    auto st = c.prepare(sql);
    st.bindAll(params);
    while (st.next()) {
        if (admitir && !admitir(st))
            continue;
        items.push_back({st.value(columna1), st.value(columna2).toString()});
    }
    return items;
}

// NULL and an empty text both mean the animal has not left. The outer parentheses are needed
// because callers join this with AND: without them the OR would bind last, and a row with an empty
// date would get past the other conditions, the one on Sexo included.
const QString kSinSalida = QStringLiteral("(FechaDeSalida IS NULL OR FechaDeSalida = '')");

}  // namespace

QStringList camposLista(db::Connection& c, const QString& tabla)
{
    exigirTabla(c, tabla);
    // The list tables keep number and text first; these tables' files hold
    // their columns in another order.
    if (tabla.compare(QStringLiteral("Animales"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("IDAnimal"), QStringLiteral("Nombre"), QStringLiteral("NombreAlterno"),
                QStringLiteral("FechaDestete"), QStringLiteral("Nacimiento"), QStringLiteral("Sexo")};
    if (tabla.compare(QStringLiteral("ListaHallazgos"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("IDHallazgo"), QStringLiteral("Derecho"), QStringLiteral("Izquierdo"),
                QStringLiteral("Parte"), QStringLiteral("Descripcion")};
    if (tabla.compare(QStringLiteral("ListaPreventiva"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("IDPreventiva"), QStringLiteral("DescripcionTratamiento"), QStringLiteral("Activo")};
    return c.columnNames(tabla);
}

// On Leche and Secado `incluirNoPresentes` is not consulted, since departed females are listed
// there in any case. On the other tabs it decides both whether they are listed and how their names
// look. `fecha` matters only to Leche, Secado and Ordeno.
Items Hembras(db::Connection& c, const QString& claveTab, int columna1, int columna2, const QString& campoOrden,
              const QDate& fecha, bool incluirNoPresentes)
{
    const QStringList campos = camposLista(c, QStringLiteral("Animales"));
    const QString orden = db::quoteIdentifier(exigirCampo(campos, campoOrden));

    if (claveTab == QLatin1String("Leche") || claveTab == QLatin1String("Secado")) {
        // Every female born by the date, on the farm or not, that has calved
        // at least once (at any date).
        const QString sql = QStringLiteral("SELECT ") + seleccion(campos)
                            + QStringLiteral(", (SELECT MAX(p.Fecha) FROM Partos p WHERE p.IDAnimal ="
                                             " Animales.IDAnimal) AS UltimoParto FROM Animales WHERE Sexo = -1"
                                             " AND date(Nacimiento) <= date(?) ORDER BY ")
                            + orden;
        // The last calving is selected after the list fields, so its position equals their count:
        // six fields take positions 0 to 5 and it is column 6. Putting it last keeps columna1 and
        // columna2 pointing at the same fields as on the other tabs. For a female without calvings
        // MAX gives NULL, and the filter drops her while reading.
        const int ultimo = int(campos.size());
        return leer(c, sql, {iso(fecha)}, columna1, columna2,
                    [ultimo](db::Statement& st) { return !st.value(ultimo).isNull(); });
    }

    QStringList sel;
    for (const auto& campo : campos) {
        // A departed female shows in brackets, so "Luna" reads "[Luna]". The expression takes the
        // place of the plain field, which keeps the positions of the fields after it.
        if (campo == QLatin1String("Nombre") && incluirNoPresentes)
            sel << QStringLiteral("CASE WHEN ") + kSinSalida + QStringLiteral(" THEN Nombre ELSE '[' || Nombre || ']' END AS Nombre");
        else
            sel << db::quoteIdentifier(campo);
    }
    QString sql = QStringLiteral("SELECT ") + sel.join(QStringLiteral(", ")) + QStringLiteral(" FROM Animales WHERE Sexo = -1");
    if (!incluirNoPresentes)
        sql += QStringLiteral(" AND ") + kSinSalida;
    // Filled only together with the '?' of the Ordeno condition, so the bound values match the
    // placeholders: one on that tab, none on the others.
    QVariantList params;
    if (claveTab == QLatin1String("Ordeno")) {
        // A real calving on or before the row's date.
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM Partos p WHERE p.IDAnimal = Animales.IDAnimal"
                              " AND p.IDParto > 0 AND date(p.Fecha) <= date(?))");
        params << iso(fecha);
    }
    sql += QStringLiteral(" ORDER BY ") + orden;
    return leer(c, sql, params, columna1, columna2);
}

Items Toros(db::Connection& c, const QString& claveTab, int columna1, int columna2, const QString& campoOrden,
            const QDate& fecha)
{
    const QStringList campos = camposLista(c, QStringLiteral("Animales"));
    // Sexo = 0 applies to both kinds of male. The inner parentheses hold the three conditions of a
    // bull together, so a straw passes by EsPajilla = -1 alone, whatever its birth date or
    // presence.
    const QString sql = QStringLiteral("SELECT ") + seleccion(campos)
                        + QStringLiteral(" FROM Animales WHERE Sexo = 0 AND ((Rep = -1 AND Presente = -1"
                                         " AND date(Nacimiento) <= date(?)) OR EsPajilla = -1) ORDER BY ")
                        + db::quoteIdentifier(exigirCampo(campos, campoOrden));
    Items items;
    // Added outside the query so that the ORDER BY cannot move it from the first place. Its value
    // 0 is the bull number that ReglasCalorServicio::TipoParaToro turns into an unserved heat.
    if (claveTab == QLatin1String("Calores"))
        items.push_back({0, QStringLiteral("(Calor no servido)")});
    const Items toros = leer(c, sql, {iso(fecha)}, columna1, columna2);
    items.insert(items.end(), toros.begin(), toros.end());
    return items;
}

Items General(db::Connection& c, const QString& claveTab, const QString& tabla, int indice, int columna1,
              int columna2, const QString& campoOrden)
{
    const QStringList campos = camposLista(c, tabla);
    QString sql = QStringLiteral("SELECT ") + seleccion(campos) + QStringLiteral(" FROM ") + db::quoteIdentifier(tabla);
    QVariantList params;
    if (tabla.compare(QStringLiteral("ListaHallazgos"), Qt::CaseInsensitive) == 0) {
        // Columns 4 and 5 are the ovaries (part 0), 6 the uterus, 7 the secretion.
        sql += QStringLiteral(" WHERE Parte = ?");
        // Columns 4 and 5 give part 0, column 6 gives 6 - 5 = 1 and column 7 gives 7 - 5 = 2.
        // `indice` is used for this table only.
        params << (indice == 4 || indice == 5 ? 0 : indice - 5);
    } else if (tabla.compare(QStringLiteral("Animales"), Qt::CaseInsensitive) == 0) {
        // A NULL straw flag counts as 0. A plain EsPajilla = 0 would lose those animals, because
        // comparing NULL with 0 is not true in SQL.
        sql += QStringLiteral(" WHERE ") + kSinSalida + QStringLiteral(" AND IFNULL(EsPajilla, 0) = 0");
    }
    if (!campoOrden.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + db::quoteIdentifier(exigirCampo(campos, campoOrden));

    std::function<bool(db::Statement&)> admitir;
    // indexOf gives -1 for a table without this field, and then no filter is set and all rows
    // pass. For Animales the position is 3. An empty `admitir` is how leer knows there is nothing
    // to filter.
    const int destete = int(campos.indexOf(QStringLiteral("FechaDestete")));
    if (claveTab == QLatin1String("Destetes") && tabla.compare(QStringLiteral("TipoDestete"), Qt::CaseInsensitive) != 0
        && destete >= 0) {
        admitir = [destete](db::Statement& st) {
            const QVariant v = st.value(destete);
            return v.isNull() || v.toString().isEmpty();
        };
    }
    return leer(c, sql, params, columna1, columna2, admitir);
}

Items Fija(const QString& nombre)
{
    if (nombre == QLatin1String("EstimarPor"))
        return {{0, QStringLiteral("Servicio")}, {-1, QStringLiteral("Ctrl.Repr.")}};
    return {};
}

// Relies on the first field of camposLista being the row's number. The filters of Hembras, Toros
// and General are not applied, so a row they would leave out is still found here.
std::optional<ItemLista> FilaPorId(db::Connection& c, const QString& tabla, int columna1, int columna2,
                                   const QVariant& id)
{
    const QStringList campos = camposLista(c, tabla);
    const QString sql = QStringLiteral("SELECT ") + seleccion(campos) + QStringLiteral(" FROM ")
                        + db::quoteIdentifier(tabla) + QStringLiteral(" WHERE ") + db::quoteIdentifier(campos.value(0))
                        + QStringLiteral(" = ?");
    const Items items = leer(c, sql, {id}, columna1, columna2);
    if (items.empty())
        return std::nullopt;
    return items.front();
}

QString plegar(const QString& texto)
{
    // Form D splits an accented letter into its base and a combining mark, and the loop then drops
    // the marks. Lowering the case first lets the test for a plain n cover Ñ too. "José  Ñandú"
    // becomes "jose ñandu": the double blank shrinks to one, both acute accents go, and n plus
    // tilde is put back together as ñ.
    const QString d = texto.simplified().toLower().normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(d.size());
    for (int i = 0; i < d.size(); ++i) {
        const QChar ch = d.at(i);
        if (ch.category() == QChar::Mark_NonSpacing) {
            // ñ is a letter of its own, not an accented n.
            if (ch.unicode() == 0x0303 && !r.isEmpty() && r.back() == QLatin1Char('n'))
                r.back() = QChar(0x00F1);
            continue;
        }
        r.append(ch);
    }
    return r;
}

qint64 Buscar(db::Connection& c, const QString& tabla, const QString& campoId, const QString& campoTexto,
              const QString& texto, const QVariantMap& filtro)
{
    exigirTabla(c, tabla);
    const QStringList columnas = c.columnNames(tabla);
    const QString id = db::quoteIdentifier(exigirCampo(columnas, campoId));
    const QString txt = db::quoteIdentifier(exigirCampo(columnas, campoTexto));
    const QString buscado = plegar(texto);
    // A text of blanks folds to nothing and would match a row whose own text is empty, so it is
    // answered as not found. The table and both field names are checked before this, so a wrong
    // one raises an error even for an empty text.
    if (buscado.isEmpty())
        return 0;
    QStringList condiciones;
    QVariantList valores;
    // Condition and value are appended in the same pass, so the order of the '?' marks is the
    // order of the bound values. The keys become SQL names and go through the same check as the
    // other fields.
    for (auto it = filtro.begin(); it != filtro.end(); ++it) {
        condiciones << db::quoteIdentifier(exigirCampo(columnas, it.key())) + QStringLiteral(" = ?");
        valores << it.value();
    }
    const QString donde = condiciones.isEmpty() ? QString()
                                                : QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    // Lists are short; the oldest row wins when two only differ in accents.
    auto st = c.prepare(QStringLiteral("SELECT ") + id + QStringLiteral(", ") + txt + QStringLiteral(" FROM ")
                        + db::quoteIdentifier(tabla) + donde + QStringLiteral(" ORDER BY ") + id);
    st.bindAll(valores);
    while (st.next()) {
        if (plegar(st.value(1).toString()) == buscado)
            return st.value(0).toLongLong();
    }
    return 0;
}

}  // namespace ListasEntrada
