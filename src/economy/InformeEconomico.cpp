/*
 * Builds the economic report in memory, either as one general report or as one block per activity.
 * A Periodo fixes the columns first; leerRubros then reads the items and adds their movements to
 * those columns, and completar derives totals, cost classes, herd values and margins. That order
 * matters, because completar works from the period and the items already stored in the Informe.
 * Both reports share these steps and differ in the activity filter and in which animals the
 * valuation counts.
 */
#include "economy/InformeEconomico.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "economy/ValoracionHato.h"

#include <QHash>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace InformeEconomico {

namespace {

QDate finDeMes(const QDate& d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}

// The items of one kind (1 income, 2 expense) of the active activities, or
// of one activity, with their movements of the period summed per month, in
// two statements.
// Each section traps its failures under its own name: going on passes the
// failed read, leaving ends the section with what it holds; the report goes
// on with its next section either way.
std::vector<Rubro> leerRubros(db::Connection& c, const Periodo& p, bool ingreso, std::optional<qint32> actividad = {})
{
    std::vector<Rubro> rubros;
    // Maps an item's key to its position in rubros; positions stay right when the vector grows or
    // is copied, where pointers would not.
    QHash<qint32, size_t> porId;
    const QString seccion = (ingreso ? u"Ingresos"_s : u"Egresos"_s) + (actividad ? u"PorActividad"_s : QString());
    const auto lectura = AtraparErrores(seccion, u"frmEconomia"_s, [&] {
        rubros.clear();
        porId.clear();
        db::Statement st = c.prepare(
            u"SELECT r.IDRubro, r.IDConcepto, lc.Descripcion, r.Descripcion, la.Descripcion FROM ListaRubros r "
            "LEFT JOIN ListaActividades la ON la.IDActividad = r.IDActividad "
            "LEFT JOIN ListaConceptos lc ON lc.IDConcepto = r.IDConcepto WHERE r.IDTipo = ? AND "_s
            + (actividad ? u"r.IDActividad = ?"_s : u"la.IDActividad IS NOT NULL AND (la.Activo IS NULL OR la.Activo <> 0)"_s)
            + u" ORDER BY r.IDConcepto, r.IDRubro"_s);
        st.bind(1, ingreso ? 1 : 2);
        if (actividad)
            st.bind(2, *actividad);
        while (st.next()) {
            Rubro r;
            r.concepto = st.value(1).toInt();
            r.nombreConcepto = st.value(2).toString();
            r.nombre = st.value(3).toString();
            r.actividad = st.value(4).toString();
            porId.insert(st.value(0).toInt(), rubros.size());
            rubros.push_back(r);
        }
    });
    if (!lectura.siguio())
        return rubros;
    // The items as read, before any sums. The block below starts from this copy, so running it
    // again could not add a month twice, and the positions in porId still fit.
    const std::vector<Rubro> leidos = rubros;
    AtraparErrores(seccion, u"frmEconomia"_s, [&] {
        rubros = leidos;
        // The twelve columns are twelve different months, so a movement's month
        // names its column.
        // One activity's report sums only its own items. A movement of no
        // kind is neither income nor expense.
        db::Statement m = c.prepare(
            u"SELECT IDRubro, CAST(substr(Fecha, 6, 2) AS INTEGER), SUM(Valor) FROM Economia "
            "WHERE (Ingreso <> 0) = ? AND Fecha >= ? AND Fecha < ?"_s
            + (actividad ? u" AND IDRubro IN (SELECT IDRubro FROM ListaRubros WHERE IDActividad = ?)"_s : QString())
            + u" GROUP BY IDRubro, substr(Fecha, 1, 7)"_s);
        m.bind(1, ingreso ? 1 : 0);
        m.bind(2, p.inicio());
        m.bind(3, p.proyeccion.addDays(1));  // the projection day counts, whatever its time
        if (actividad)
            m.bind(4, *actividad);
        while (m.next()) {
            const auto it = porId.constFind(m.value(0).toInt());
            const int mes = m.value(1).toInt();
            // Without an activity the query sums the movements of every item, so those of items
            // not listed, such as an inactive activity's, are dropped here.
            if (it == porId.cend() || mes < 1 || mes > p.numeroMeses)
                continue;
            Rubro& r = rubros[*it];
            const double valor = m.value(2).toDouble();  // an empty value counts 0
            // A movement of 2023-06-14 has month 6 and goes to index 5. The Total gathers the same
            // sums, so it agrees with the months.
            r.valores[mes - 1] += valor;
            r.valores[kTotal] += valor;
        }
    });
    return rubros;
}

}  // namespace

// With 15 May 2024 as the projection, January to May belong to 2024, May stopping on the 15th, and
// June to December belong to 2023. The Total column opens on 31 May 2023, so its movements start
// on 1 June 2023, where the oldest month column starts.
Periodo Periodo::General(const QDate& proyeccion)
{
    Periodo p;
    p.proyeccion = proyeccion;
    for (int m = 1; m <= kMeses; ++m) {
        const int anno = m > proyeccion.month() ? proyeccion.year() - 1 : proyeccion.year();
        Columna& c = p.meses[m - 1];
        c.inicio = QDate(anno, m, 1);
        c.fin = m == proyeccion.month() ? proyeccion : finDeMes(c.inicio);
        c.apertura = c.inicio.addDays(-1);
    }
    // Built from day 1, because 29 February has no counterpart in the year before; finDeMes then
    // finds the last day.
    p.aperturaTotal = finDeMes(QDate(proyeccion.year() - 1, proyeccion.month(), 1));
    return p;
}

Periodo Periodo::DelAnno(const QDate& proyeccion)
{
    Periodo p;
    p.proyeccion = proyeccion;
    p.numeroMeses = proyeccion.month();
    // The months after the projection also get dates, but numeroMeses keeps them out of the sums
    // and the herd values.
    for (int m = 1; m <= kMeses; ++m) {
        Columna& c = p.meses[m - 1];
        c.inicio = QDate(proyeccion.year(), m, 1);
        c.fin = m == proyeccion.month() ? proyeccion : finDeMes(c.inicio);
        c.apertura = c.inicio.addDays(-1);
    }
    p.aperturaTotal = QDate(proyeccion.year() - 1, 12, 31);
    return p;
}

namespace {

// Totals, cost classes, the herd by `valor` and the margins of an Informe
// whose items are read.
void completar(Informe& inf, const std::function<double(const QDate&)>& valor,
               const std::function<bool(const QDate&)>& hayTabla)
{
    const Periodo& p = inf.periodo;
    for (const Rubro& r : inf.egresos) {
        // An expense of a concept outside these three classes counts in totalEgresos but in none
        // of the margins.
        Celdas* clase = r.concepto == kCostosVariables        ? &inf.costosVariables
                        : r.concepto == kCostosFijosAsignables ? &inf.costosFijosAsignables
                        : r.concepto == kCostosFijos           ? &inf.costosFijos
                                                               : nullptr;
        for (int i = 0; i <= kTotal; ++i) {
            inf.totalEgresos[i] += r.valores[i];
            if (clase)
                (*clase)[i] += r.valores[i];
        }
    }
    for (const Rubro& r : inf.ingresos)
        for (int i = 0; i <= kTotal; ++i)
            inf.totalIngresos[i] += r.valores[i];

    // Columns past numeroMeses keep a herd value of 0, and leerRubros puts no movements there, so
    // their margins come out as 0.
    for (int i = 0; i < p.numeroMeses; ++i) {
        inf.inventarioInicial[i] = valor(p.meses[i].apertura);
        inf.inventarioFinal[i] = valor(p.meses[i].fin);
        inf.valorRegistrado[i] = hayTabla(p.meses[i].fin);
    }
    // The Total's herd is valued at the two ends of the period; adding up the monthly values would
    // count the same animals many times.
    inf.inventarioInicial[kTotal] = valor(p.aperturaTotal);
    inf.inventarioFinal[kTotal] = valor(p.proyeccion);

    for (int i = 0; i <= kTotal; ++i) {
        // Income of 100, variable costs of 30 and a herd going from 500 to 520 give a bruto of 90;
        // assignable fixed costs of 20 leave a neto of 70, and fixed costs of 25 leave 45.
        inf.bruto[i] = inf.totalIngresos[i] - inf.costosVariables[i] + inf.inventarioFinal[i] - inf.inventarioInicial[i];
        inf.neto[i] = inf.bruto[i] - inf.costosFijosAsignables[i];
        inf.perdidasGanancias[i] = inf.neto[i] - inf.costosFijos[i];
    }
}

}  // namespace

Informe Calcular(db::Connection& c, const Periodo& p, const ValoracionHato::Valoracion& v)
{
    Informe inf;
    inf.periodo = p;
    inf.egresos = leerRubros(c, p, false);
    inf.ingresos = leerRubros(c, p, true);
    completar(inf, [&v](const QDate& d) { return v.ValorAl(d); }, [&v](const QDate& d) { return v.HayTablaAl(d); });
    return inf;
}

std::vector<BloqueActividad> CalcularPorActividad(db::Connection& c, const Periodo& p,
                                                  const std::vector<Actividad>& actividades,
                                                  const ValoracionHato::Valoracion& v)
{
    std::vector<BloqueActividad> bloques;
    for (const Actividad& a : actividades) {
        BloqueActividad b;
        b.actividad = a;
        b.informe.periodo = p;
        b.informe.egresos = leerRubros(c, p, false, a.id);
        b.informe.ingresos = leerRubros(c, p, true, a.id);
        // An activity's categories are part of its valuation: a failed read
        // is told as the valuation's, and the activity is then worth 0.
        std::vector<int> categorias;
        const bool leidas = AtraparErrores(u"Valoriza_Actividad_Edad"_s, u"frmEconomia"_s, [&] {
            categorias.clear();
            db::Statement cat = c.prepare(u"SELECT IDCategoria FROM CategoriasActividad WHERE IDActividad = ? "
                                          "AND IDCategoria IS NOT NULL ORDER BY IDCategoria"_s);
            cat.bind(1, a.id);
            while (cat.next())
                categorias.push_back(cat.value(0).toInt());
        });
        // A list read halfway would value only some of the animals and look like a full result, so
        // it is dropped.
        if (!leidas)
            categorias.clear();
        // The herd value is limited to the activity's categories, while the presence of a table of
        // values is asked by date alone.
        completar(
            b.informe, [&](const QDate& d) { return v.ValorAl(d, categorias); },
            [&v](const QDate& d) { return v.HayTablaAl(d); });
        bloques.push_back(std::move(b));
    }
    return bloques;
}

// The key order set here becomes the order of the blocks when the list is passed to
// CalcularPorActividad.
std::vector<Actividad> ActividadesActivas(db::Connection& c)
{
    std::vector<Actividad> r;
    db::Statement st = c.prepare(u"SELECT IDActividad, Descripcion FROM ListaActividades "
                                 "WHERE Activo IS NULL OR Activo <> 0 ORDER BY IDActividad"_s);
    while (st.next())
        r.push_back({st.value(0).toInt(), st.value(1).toString()});
    return r;
}

}  // namespace InformeEconomico
