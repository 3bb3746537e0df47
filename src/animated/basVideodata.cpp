/*
 * Fills InformacionVideoData with one row per period and indicator and then with the computed
 * values. GenerarVideodata writes the rows, moves the delayed indicators' windows, runs the
 * family's calculators once over the distinct windows and finally puts all rows under the main
 * indicator's dates. Generar wraps that run in an error trap for callers that want an empty result
 * instead of an exception. The axis choices and the count of end dates are kept for the whole
 * process, outside any one run.
 */
#include "animated/basVideodata.h"

#include "animated/CalculadorSerie.h"
#include "core/AtraparErrores.h"
#include "core/basFuncionesDatos.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"

#include <algorithm>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace basVideodata {

namespace {

int g_fechasFinales = 0;

QDate Mover(const QDate& d, const QString& unidad, qint64 n) { return ParametrosInforme::MoverFecha(d, unidad, n); }

// A stored row held in memory. The rowid leads back to it in the table, and the dates are those it
// is computed over, which differ from the final stored ones when the indicator is delayed.
struct Fila {
    qint64 rowid;
    int codigo;
    int periodo;
    QDate inicio, fin;
};

std::vector<Fila> LeerFilas(db::Connection& c)
{
    std::vector<Fila> r;
    db::Statement st = c.prepare(
        u"SELECT rowid, CodigoIndicador, Periodo, FechaInicial, FechaFinal FROM InformacionVideoData ORDER BY rowid"_s);
    while (st.next())
        r.push_back({st.value(0).toLongLong(), st.value(1).toInt(), st.value(2).toInt(), st.value(3).toDate(),
                     st.value(4).toDate()});
    return r;
}

}  // namespace

QString ProcedimientoSerie(int familia)
{
    switch (familia) {
    case 1: return u"CalcularSeriePoblacion"_s;
    case 2: return u"CalcularSerieReproduccion"_s;
    case 3: return u"CalcularSerieProduccionLeche"_s;
    case 4: return u"CalcularSerieProduccionCarne"_s;
    case 5: return u"CalcularSerieClima"_s;
    default: return u"GenerarVideodata"_s;
    }
}

// Case and outer spaces are ignored, so " Semanas " gives ww. Any other word, an empty one
// included, falls to months.
QString CodigoUnidad(const QString& palabra)
{
    const QString p = palabra.trimmed().toLower();
    if (p == u"dias" || p == u"días")
        return u"d"_s;
    if (p == u"semanas")
        return u"ww"_s;
    if (p == u"años")
        return u"yyyy"_s;
    return u"m"_s;
}

// Built from the newest back, numbered so that 1 is the oldest. Each window is one unit long, and
// longitud is the distance between end dates. With an end of 15 June, 3 periods, longitud 2 and
// months, number 3 is 16 May to 15 June, number 2 is 16 March to 15 April and number 1 is 16
// January to 15 February.
std::vector<Periodo> Periodos(const QDate& fin, int periodos, int longitud, const QString& unidad)
{
    std::vector<Periodo> r;
    for (int i = 0; i < periodos; ++i) {
        // Widened before multiplying, so a long span does not overflow int.
        const QDate f = Mover(fin, unidad, -qint64(i) * longitud);
        r.push_back({periodos - i, Mover(f, unidad, -1).addDays(1), f});
    }
    return r;
}

Resultado GenerarVideodata(const std::shared_ptr<db::Connection>& c, const Peticion& p, const Progreso& progreso)
{
    // Looked up before the table is touched, so a family that cannot run leaves the last
    // generation in place.
    const std::vector<const CalculadorSerie*> calculadores = CalculadoresSerie::ParaFamilia(p.familia);
    if (calculadores.empty())
        throw db::Error(9, u"Los indicadores de esta familia aún no se pueden animar."_s);
    Resultado r;
    r.calculadores = int(calculadores.size());
    r.maximoBarra = 100 * r.calculadores;

    // The delete, the rows and their values are committed together at the end.
    db::Transaction t(c);
    c->execute(u"DELETE FROM InformacionVideoData"_s);
    for (const Periodo& per : Periodos(p.fin, p.periodos, p.longitud, p.unidad)) {
        auto insertar = [&](int codigo) {
            c->execute(u"INSERT INTO InformacionVideoData (Periodo, FechaInicial, FechaFinal, CodigoIndicador) "
                       u"VALUES (?, ?, ?, ?)"_s,
                       {per.numero, per.inicio, per.fin, codigo});
        };
        insertar(p.principal);
        for (const CIndicadorVideoData& o : p.otros)
            insertar(o.CodigoIndicador);
    }
    // A delayed indicator is computed over windows R units later (the rows
    // read once, moved in memory as they are written).
    std::vector<Fila> filas = LeerFilas(*c);
    // With a delay of 2 and months, the window 16 May to 15 June becomes 16 July to 15 August.
    // Memory and table move together, because the values are later matched by the dates in filas.
    for (const CIndicadorVideoData& o : p.otros) {
        if (o.Retardo == 0)
            continue;
        for (Fila& f : filas)
            if (f.codigo == o.CodigoIndicador) {
                f.inicio = Mover(f.inicio, p.unidad, o.Retardo);
                f.fin = Mover(f.fin, p.unidad, o.Retardo);
                c->execute(u"UPDATE InformacionVideoData SET FechaInicial = ?, FechaFinal = ? WHERE rowid = ?"_s,
                           {f.inicio, f.fin, f.rowid});
            }
    }

    // Collected after the delays, so moved windows count too. Three consecutive monthly periods
    // plus an indicator delayed by 1 give 4 end dates and 4 windows, not 6, as the overlapping
    // ones are shared.
    std::set<QDate> finales;
    std::map<std::pair<QDate, QDate>, int> indice;  // (end, start) → window
    for (const Fila& f : filas) {
        finales.insert(f.fin);
        indice.emplace(std::pair(f.fin, f.inicio), 0);
    }
    r.fechasFinales = int(finales.size());
    std::vector<SeleccionInformes::Intervalo> ventanas;
    for (auto& [clave, k] : indice) {
        // Numbered from 1 in order of end date, matching the table's columns.
        k = int(ventanas.size()) + 1;
        ventanas.push_back({clave.second, clave.first});
    }

    FuentesSerie fuentes(c);
    // Each calculator moves the bar up to 100 above where it found it: one
    // that stops short (or fails) leaves the next its place.
    int barra = 0;
    for (int i = 0; i < r.calculadores; ++i) {
        const CalculadorSerie& calc = *calculadores[size_t(i)];
        // Kept by value, since barra changes while the calculator reports. A calculator that
        // starts at 100 and reports 40 shows 140; if the one before stopped at 60, it starts from
        // 60.
        const int desde = barra;
        const Progreso parte = progreso ? Progreso([&, desde](const QString& paso, int pc) {
            barra = desde + std::clamp(pc, 0, 100);
            return progreso(paso, barra);
        })
                                        : Progreso();
        // Each family's calculator traps its failures under its own name; a
        // calculator left keeps its codes' values as they were.
        std::optional<TablaIndicadores> calculada;
        Trampa trampa;
        // The bare throw passes on the error being handled, so this hook has to be called from
        // inside the catch. Other errors return to the trap, which decides how to go on.
        trampa.antes = [](const db::Error& e) {
            if (e.number == 3059)
                throw;  // the user's cancel ends the whole generation
        };
        try {
            if (!AtraparErrores(ProcedimientoSerie(calc.Familia()), u"basVideodata"_s,
                                [&] { calculada.emplace(calc.Calcular(c, ventanas, parte, fuentes)); }, trampa))
                continue;
        } catch (const CalculadorSerie::Dejado&) {
            continue;  // its own trap was told to leave: the handler has had its say
        }
        const TablaIndicadores& tabla = *calculada;
        // The milk and growth series leave the last window they walked as
        // the listing period, as their walk of the windows does.
        if ((calc.Familia() == 3 || calc.Familia() == 4) && !ventanas.empty())
            basFunciones::GuardarFechasListados(*c, ventanas.back().inicio, ventanas.back().fin);
        // A row belongs to the calculator whose code range holds it; other rows wait for theirs.
        // The column is always found, as indice was built from these same rows after the delays.
        for (const Fila& f : filas) {
            if (f.codigo < calc.PrimerCodigo() || f.codigo > calc.UltimoCodigo())
                continue;
            const int col = indice.at(std::pair(f.fin, f.inicio));
            const QVariant v = CalculadoresSerie::Valor(tabla, f.codigo, col);
            c->execute(u"UPDATE InformacionVideoData SET ValorCalculado = ? WHERE rowid = ?"_s, {v, f.rowid});
        }
    }
    // Every indicator is shown under the main indicator's dates.
    if (!p.otros.empty())
        c->execute(u"UPDATE InformacionVideoData SET "
                   u"FechaInicial = (SELECT m.FechaInicial FROM InformacionVideoData m WHERE m.CodigoIndicador = ? "
                   u"AND m.Periodo = InformacionVideoData.Periodo), "
                   u"FechaFinal = (SELECT m.FechaFinal FROM InformacionVideoData m WHERE m.CodigoIndicador = ? "
                   u"AND m.Periodo = InformacionVideoData.Periodo) "
                   u"WHERE CodigoIndicador <> ?"_s,
                   {p.principal, p.principal, p.principal});
    t.commit();
    // Set only after the commit, so a failed or cancelled generation leaves the previous count.
    // With the rows now under shared dates, ReproductorVideodata, which groups by end and start,
    // plays a delayed indicator in the main one's period.
    g_fechasFinales = r.fechasFinales;
    return r;
}

// A failure the trap takes, cancelling included, comes back as nullopt; hecho is filled only once
// GenerarVideodata has returned.
std::optional<Resultado> Generar(const std::shared_ptr<db::Connection>& c, const Peticion& p, const Progreso& progreso)
{
    std::optional<Resultado> hecho;
    const ResultadoPaso r =
        AtraparErrores(u"GenerarVideodata"_s, u"basVideodata"_s, [&] { hecho = GenerarVideodata(c, p, progreso); });
    if (!r)
        return std::nullopt;
    return hecho;
}

// Returned by reference so that choices can be written into it. Keys are "k" plus the code and
// false means the secondary axis; ReproductorVideodata::Leer reads them when it loads the series.
QHash<QString, bool>& Ejes()
{
    static QHash<QString, bool> ejes;
    return ejes;
}

int FechasFinales() { return g_fechasFinales; }

}  // namespace basVideodata
