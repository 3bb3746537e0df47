/*
 * Computes average herd inventories per period column, stores them, and builds two HTML pages from
 * the stored table. Columnas lays out the column dates in ParametrosInforme, Calcular adds up
 * animal-days per group and column, and escribir turns the sums into rows 1 to 22. Generar stores
 * that result before its Pagina runs, because the pages take their values from
 * InformeProductividad and not from the table in memory. Both pages share Encabezado, Filas,
 * ComoGuardado and CeldasSinColumna, and match labels to rows purely by the order in which lines
 * are written. Most failures go through AvisoInforme, after which the code goes on with less data.
 */
#include "reports/PoblacionPorProduc.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "reports/AvisoInforme.h"
#include "reports/ContadoresDias.h"
#include "reports/FormatoInforme.h"
#include "reports/LecturaInforme.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace PoblacionPorProduc {

const QString kSinPeriodo = u"Debe indicar el período del informe (Fecha del Período)."_s;

namespace {

// Columns are numbered from 1, so the date arrays are used here at indexes 1 to 12.
constexpr int kMaximoColumnas = 12;

// One row of vw_InformePorTiempo. Calcular fills it with a braced list, so the order of the fields
// must stay that of the SELECT there. An invalid date means the row gave none.
struct Animal {
    qint32 id = 0;
    QDate entrada, salida;
    int sexo = -1;  // -1 null, 0 male, 1 female
    QDate nacimiento, destete;
    // Only 1 sends a male's adult days to toros; 0 and null both send them to machosCeba.
    int rep = -1;   // -1 null
};

// The animal-days of one column, by group.
struct Dias {
    // Plain sums over the animals, not yet divided by the length of the column. The share of a
    // single female in hembrasEdadApta can be negative, so these must stay signed.
    qint64 hembrasLactantes = 0, machosLactantes = 0, hembrasCrecimientoI = 0, machosCrecimientoI = 0,
           hembrasCrecimientoII = 0, machosCrecimientoII = 0, hembrasEdadApta = 0, machosCeba = 0, toros = 0,
           vacas = 0;
};

const QString kProcedimiento = u"PoblacionPorProduc"_s;

// `sinColumna`: the column lies past the table's 12, so each row's write
// fails for the run's trap in turn (a row whose division failed is not
// written, so not asked again).
void escribir(TablaIndicadores& t, int col, const Dias& d, qint64 diasPeriodo, db::Connection* sinColumna = nullptr)
{
    // A column of no days (unit "d"): each row divided by its days fails
    // for the central handler and, gone on from, is not written.
    constexpr double kSinDias = std::numeric_limits<double>::quiet_NaN();
    // NaN serves as the mark of a failed division, which the loop below looks for. Otherwise 60
    // animal-days over 30 days give an average of 2 animals.
    auto prom = [&](qint64 dias) { return diasPeriodo ? double(dias) / double(diasPeriodo) : kSinDias; };
    // Neither total includes adults: vacas and toros are added apart in the overall inventory and
    // are the divisors of the ratios.
    const qint64 hembras = d.hembrasLactantes + d.hembrasCrecimientoI + d.hembrasCrecimientoII + d.hembrasEdadApta;
    const qint64 machos = d.machosLactantes + d.machosCrecimientoI + d.machosCrecimientoII + d.machosCeba;
    // The position gives the row: the first element is row 1 and the last is row 22, so inserting
    // or moving one shifts the page's labels against their values. Rows 19, 20 and 22 divide
    // animal-days by animal-days, so the column's length cancels out: 300 days of young females to
    // 100 of cows is 3 in a column of any length. With no cows or no toros they are 0 and not a
    // failure.
    const double filas[kFilas] = {
        prom(d.hembrasLactantes),
        prom(d.machosLactantes),
        prom(d.hembrasLactantes + d.machosLactantes),
        prom(d.hembrasCrecimientoI),
        prom(d.machosCrecimientoI),
        prom(d.hembrasCrecimientoI + d.machosCrecimientoI),
        prom(d.hembrasCrecimientoII),
        prom(d.machosCrecimientoII),
        prom(d.hembrasCrecimientoII + d.machosCrecimientoII),
        prom(d.hembrasEdadApta),
        prom(d.machosCeba),
        prom(d.hembrasEdadApta + d.machosCeba),
        prom(d.vacas),
        prom(d.toros),
        prom(d.vacas + d.toros),
        prom(hembras + machos + d.vacas + d.toros),
        prom(hembras),
        prom(machos),
        d.vacas ? double(hembras) / double(d.vacas) : 0.0,
        d.vacas ? double(machos) / double(d.vacas) : 0.0,
        prom(d.hembrasEdadApta + d.vacas),
        d.toros ? double(d.hembrasEdadApta + d.vacas) / double(d.toros) : 0.0,
    };
    // In a column whose length is 0, the 19 averages each raise their own failure, in row order,
    // while the three ratios, which don't use the length, are still written.
    for (int fila = 1; fila <= kFilas; ++fila) {
        if (std::isnan(filas[fila - 1])) {
            AvisoInforme::PasoFallido(ControlErrores::Err::DivisionPorCero, u"División por cero"_s, kProcedimiento);
            continue;
        }
        if (sinColumna)
            AvisoInforme::FilaSinColumna(*sinColumna, col, kProcedimiento, fila, AvisoInforme::Tabla::Productividad);
        else
            t.fijar(fila, col, filas[fila - 1]);
    }
}

}  // namespace

// Works from the right: i = 0 is column n, ending on the final date, and each step goes one unit
// back. Without `procedimiento` a bad request stops before any date is touched; with it, each
// column fails or succeeds alone.
void Columnas(ParametrosInforme& e, const QString& procedimiento, bool pasadasEnLaCorrida)
{
    const int n = e.NumeroPeriodos;
    if (n < 1)
        return;  // no column: the page has its labels alone
    // The column arrays hold 12 columns, and a column needs its dates.
    const QString unidad = e.UnidadPeriodo.trimmed().toLower();
    // The unit is compared trimmed and in lower case; Calcular has to normalise it in the same way
    // when it works out dates for itself.
    const bool unidadValida = unidad == u"d" || unidad == u"ww" || unidad == u"m" || unidad == u"yyyy";
    if (procedimiento.isEmpty() && (n > kMaximoColumnas || !unidadValida || !e.FechaFinalInforme.isValid()))
        AvisoInforme::Detener(kSinPeriodo);
    for (int i = 0; i < n; ++i) {
        const int k = n - i;
        if (k > kMaximoColumnas) {
            // Calcular reports both failures of such a column itself when it gets there, so
            // reporting them here too would ask twice.
            if (pasadasEnLaCorrida)
                continue;
            // Both of its dates are stored, and each store fails.
            AvisoInforme::FechaSinColumna(procedimiento);
            AvisoInforme::FechaSinColumna(procedimiento);
            continue;
        }
        // Both dates are cleared so that none from an earlier layout survives; Calcular recognises
        // the column as one to skip by its invalid end date.
        if (!unidadValida || !e.FechaFinalInforme.isValid()) {
            // The date arithmetic refuses the interval; the column keeps no dates.
            e.FechasHasta[size_t(k)] = e.FechasDesde[size_t(k)] = QDate();
            AvisoInforme::PasoFallido(5, u"Llamada a procedimiento o argumento no válido"_s, procedimiento);
            continue;
        }
        // Both dates are counted from the final date and not from the neighbouring column, so
        // columns meet without gap or overlap. With months and a final date of 15 June, the last
        // column runs from 16 May to 15 June and the one before it ends on 15 May.
        e.FechasHasta[size_t(k)] = ParametrosInforme::MoverFecha(e.FechaFinalInforme, unidad, -i);
        e.FechasDesde[size_t(k)] = ParametrosInforme::MoverFecha(e.FechaFinalInforme, unidad, -(i + 1)).addDays(1);
    }
}

// Builds one line per date array, so a column without a slot fails twice, once in each row: 14
// columns asked for under a `procedimiento` give four failures.
QStringList Encabezado(const ParametrosInforme& e, const QString& primeraDesde, const QString& primeraHasta,
                       const QString& procedimiento)
{
    const int n = procedimiento.isEmpty() ? std::clamp(e.NumeroPeriodos, 0, kMaximoColumnas)
                                          : std::max(e.NumeroPeriodos, 0);
    if (!procedimiento.isEmpty())
        AvisoInforme::SinColumnas(e.NumeroPeriodos, procedimiento);
    // The first cell takes 35 percent and the columns share the other 65: four columns get 16.25
    // each. With no columns the text stays empty and unused, which avoids dividing by zero.
    const QString ancho = n > 0 ? FormatoInforme::TextoNumero(65.0 / double(n)) : QString();
    QStringList l;
    for (const auto& [primera, fechas] : {std::pair{primeraDesde, &e.FechasDesde}, std::pair{primeraHasta, &e.FechasHasta}}) {
        QString linea = u"<TR><TH  width='35%'>"_s + primera + u"</TH>"_s;
        for (int k = 1; k <= n; ++k) {
            if (k > kMaximoColumnas) {
                AvisoInforme::FechaSinColumna(procedimiento);
                continue;
            }
            linea += u"<TH  WIDTH='%1%'>%2</TH>"_s.arg(ancho, FormatoInforme::FechaMesDia((*fechas)[size_t(k)]));
        }
        l << linea + u"</TR>"_s;
    }
    return l;
}

// Called once for each line that has values, so 14 columns mean two failures per line; with 12 or
// fewer the loop does nothing.
void CeldasSinColumna(const ParametrosInforme& e, const QString& procedimiento)
{
    for (int k = kMaximoColumnas + 1; k <= e.NumeroPeriodos; ++k)
        AvisoInforme::CeldaSinColumna(procedimiento);
}

// Rows are found by their place in the order of numero, not by its value: 70 to 96 becomes LIMIT
// 27 OFFSET 69. Labels and values therefore agree only while the table has one row for each numero
// from 1 on.
std::vector<std::vector<QVariant>> Filas(db::Connection& c, int desde, int hasta, int columnas,
                                         const QString& procedimiento)
{
    std::vector<std::vector<QVariant>> r;
    QStringList campos;
    // The value columns are named by numbers, so the quotes are needed: a bare 1 in the SELECT
    // would be the constant 1, not the column.
    for (int k = 1; k <= columnas; ++k)
        campos << u"\"%1\""_s.arg(k);
    const auto leer = [&] {
        // The trap may run this read again, and rows left from a broken attempt would then appear
        // twice.
        r.clear();
        db::Statement st = c.prepare(u"SELECT numero%1 FROM InformeProductividad ORDER BY numero LIMIT ? OFFSET ?"_s.arg(
            campos.isEmpty() ? QString() : u", "_s + campos.join(u", "_s)));
        st.bind(1, hasta - desde + 1);
        st.bind(2, desde - 1);
        while (st.next()) {
            // Index 0 of the result is numero, so value column k is also result index k.
            std::vector<QVariant> fila;
            for (int k = 1; k <= columnas; ++k)
                fila.push_back(st.value(k));
            r.push_back(std::move(fila));
        }
    };
    // When the failure is gone on past, rows read before it are dropped too, so a page never shows
    // part of a read.
    if (procedimiento.isEmpty())
        leer();
    else if (!AvisoInforme::Sentencia(procedimiento, leer))
        r.clear();
    return r;
}

// Text that isn't a number is returned unchanged, so a stored text value still reaches the page.
QString ComoGuardado(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    bool ok = false;
    const double x = v.toDouble(&ok);
    return ok ? FormatoInforme::TextoNumero(x) : v.toString();
}

// Reads animals and first calvings once, then for each column goes through all the animals and
// adds their days to one Dias, which escribir writes out. Failed reads leave empty lists, so the
// columns are still written, with zero sums.
TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const Progreso& progreso,
                          PoblacionPorTiempo::Medidas* medidas)
{
    QElapsedTimer reloj;
    reloj.start();
    // Restarting the clock at each stage makes the times separate spans and not running totals.
    auto etapa = [&](const QString& nombre) {
        if (medidas)
            medidas->etapas.emplace_back(nombre, double(reloj.nsecsElapsed()) / 1e9);
        reloj.restart();
    };
    // No progress window: the run reads each source once.
    Q_UNUSED(progreso);
    // Must come before the column loop, which takes its dates from the arrays filled here.
    Columnas(e, kProcedimiento, true);
    // n keeps the full number asked for while the table is capped at 12, so columns past the 12th
    // still go through the loop and raise their failures.
    const int n = std::max(0, e.NumeroPeriodos);
    TablaIndicadores tabla(1, kFilas, std::min(n, kMaximoColumnas));
    // Has to come before the category limits below, which are taken from the ages in `e`.
    ContadoresDias::CargarEdadesCategorias(*c, e);

    // The animals and their first calvings, each read once for every
    // column as one statement of the run's trap: retried alone; gone on
    // past, the columns are counted as if it had given no rows.
    std::vector<Animal> animales;
    const auto leerAnimales = [&] {
        // Emptied on each attempt, so a retry doesn't count animals twice.
        animales.clear();
        db::Statement st = c->prepare(u"SELECT IDAnimal, FechaEntrada, FechaSalida, sexo, nacimiento, FechaDestete, rep "
                                      u"FROM vw_InformePorTiempo"_s);
        while (st.next())
            animales.push_back({st.int32(0), LecturaInforme::Fecha(st, 1), LecturaInforme::Fecha(st, 2),
                                LecturaInforme::SiNo(st, 3), LecturaInforme::Fecha(st, 4), LecturaInforme::Fecha(st, 5),
                                LecturaInforme::SiNo(st, 6)});
    };
    if (!AvisoInforme::Sentencia(kProcedimiento, leerAnimales))
        animales.clear();
    std::unordered_map<qint32, QDate> primeros;
    // Each female's first calving, which the adult day counter reads under
    // its own trap: left or gone on past, no female is adult and the run goes
    // on.
    Trampa trampaVaca;
    // The bare throw passes on the error being handled, so it is valid only while the trap is
    // inside its catch. This one error number thus leaves the trap instead of being dealt with
    // under the counter's name.
    trampaVaca.antes = [](const db::Error& err) {
        if (err.number == ControlErrores::Err::SinRegistroActual)
            throw;
    };
    if (!AtraparErrores(u"NumeroDiasVaca"_s, u"basInformes"_s,
                        [&] { primeros = ContadoresDias::PrimerosPartos(*c); }, trampaVaca))
        primeros.clear();
    if (medidas)
        medidas->filasLeidas = {{u"vw_InformePorTiempo"_s, qint64(animales.size())},
                                {u"Partos (primer parto de cada hembra)"_s, qint64(primeros.size())}};
    etapa(u"lectura"_s);

    // Taken once, so that every animal and column is measured against the same day even if the run
    // passes midnight.
    const QDate hoy = Reloj::Hoy();
    // Category limits in days, 30 to the month; the three female limits
    // serve both sexes.
    const int lactante = 30 * e.EdadLactanteHembra, crecimientoI = 30 * e.EdadCrecimientoIHembra,
              crecimientoII = 30 * e.EdadCrecimientoIIHembra;
    for (int i = 0; i < n; ++i) {
        const int k = n - i;
        QDate inicio, fin;
        if (k > kMaximoColumnas) {
            // Its dates have no slot: each store fails for the run's trap;
            // the column is still counted, and each row write then fails.
            fin = ParametrosInforme::MoverFecha(e.FechaFinalInforme, e.UnidadPeriodo.trimmed().toLower(), -i);
            inicio = ParametrosInforme::MoverFecha(e.FechaFinalInforme, e.UnidadPeriodo.trimmed().toLower(), -(i + 1))
                         .addDays(1);
            AvisoInforme::FechaSinColumna(kProcedimiento);
            AvisoInforme::FechaSinColumna(kProcedimiento);
            // Tested only after both store failures have been raised; without valid dates there is
            // nothing to count and no row is tried.
            if (!fin.isValid() || !inicio.isValid())
                continue;
        } else {
            // A column without its dates was put to the handler while the
            // columns were laid out.
            if (!e.FechasHasta[size_t(k)].isValid())
                continue;
            inicio = e.FechasDesde[size_t(k)];
            fin = e.FechasHasta[size_t(k)];
        }
        // These three fields are overwritten by each counted column, so after the loop they
        // describe the last one counted, normally the leftmost.
        e.FechaInicioPeriodo = inicio;
        e.FechaFinPeriodo = fin;
        e.ColumnaPeriodo = k;
        Dias d;
        for (const Animal& a : animales) {
            // Entered by the column's end and still in the herd at it.
            if (!a.entrada.isValid() || a.entrada > fin || (a.salida.isValid() && !(a.salida > fin)) || a.sexo < 0)
                continue;
            // An animal still in the herd is counted as if it left today, which gives the day
            // counter a closed stay.
            const QDate salidaConteo = a.salida.isValid() ? a.salida : hoy;
            // The stay and the column are the same for the four age classes; only the age window
            // passed in changes.
            auto dias = [&](const QDate& desde, const QDate& hasta) {
                return ContadoresDias::NumeroDiasAnimalCategoria(a.entrada, salidaConteo, desde, hasta, inicio, fin);
            };
            const auto p = primeros.find(a.id);
            // A female without a recorded first calving is passed on with an invalid date.
            const QDate primerParto = p == primeros.end() ? QDate() : p->second;
            // A cow from the column's first day, as the days subtracted below.
            const qint64 vacas = a.sexo == 1 ? ContadoresDias::NumeroDiasVaca(inicio, fin, a.entrada, a.salida, primerParto) : 0;
            // Added before the test of the birth date, so a cow without one still counts among the
            // cows though she takes no part in the age classes.
            d.vacas += vacas;
            // Without a birth date no age window can be drawn: each of the
            // four counts that needs one fails for the handler and, gone on
            // from, adds nothing.
            if (!a.nacimiento.isValid()) {
                // Four rounds, one for each of the counts lact, ci, cii and adulto below.
                for (int cuenta = 0; cuenta < 4; ++cuenta)
                    AvisoInforme::PasoFallido(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s,
                                              kProcedimiento);
                continue;
            }
            const QDate n0 = a.nacimiento;
            // Weaning closes the suckling window and opens growth I. Without a weaning date the
            // age limit takes its place: a limit of 8 months gives birth plus 240 days.
            const QDate destete = a.destete.isValid() ? a.destete : n0.addDays(lactante);
            const qint64 lact = dias(n0, destete);
            const qint64 ci = dias(destete, n0.addDays(crecimientoI));
            const qint64 cii = dias(n0.addDays(crecimientoI), n0.addDays(crecimientoII));
            // The last window has no upper age, so it is closed with today's date.
            const qint64 adulto = dias(n0.addDays(crecimientoII), hoy);
            if (a.sexo == 1) {
                d.hembrasLactantes += lact;
                d.hembrasCrecimientoI += ci;
                d.hembrasCrecimientoII += cii;
                // Cow days are taken out of the adult window so they aren't counted in both
                // groups. With 30 adult days, 10 of them as a cow, 20 go to hembrasEdadApta and 10
                // to vacas. With 5 adult days but 30 as a cow, the share is -25, which cancels the
                // days her younger classes already hold.
                const qint64 vacaHastaHoy = ContadoresDias::NumeroDiasVaca(inicio, fin, a.entrada, salidaConteo, primerParto);
                // A female that calved before the age limit was a cow
                // before she was of that age: her share is negative.
                d.hembrasEdadApta += adulto - vacaHastaHoy;
            } else {
                d.machosLactantes += lact;
                d.machosCrecimientoI += ci;
                d.machosCrecimientoII += cii;
                (a.rep == 1 ? d.toros : d.machosCeba) += adulto;
            }
        }
        // The divisor is the difference between the two dates: 1 to 30 June gives 29, and a column
        // of a single day gives 0, the case that escribir marks as failed. The connection is
        // passed only for a column the table lacks.
        escribir(tabla, k, d, inicio.daysTo(fin), k > kMaximoColumnas ? c.get() : nullptr);
    }
    etapa(u"columnas"_s);
    return tabla;
}

// Each call of `dato` or `elem` uses up the next row read, while `fija` uses none. The 69 calls
// must therefore stay in row order, and a line added, removed or changed from one kind to the
// other shifts all the values after it.
void Pagina(db::Connection& c, const ParametrosInforme& e, QStringList& l)
{
    const int n = std::clamp(e.NumeroPeriodos, 0, kMaximoColumnas);
    l << u"<H2>Población por productividad</H2>"_s << u"<TABLE width='100%'>"_s;
    l << Encabezado(e, u"Desde"_s, u"Hasta"_s, kProcedimiento);
    const auto filas = Filas(c, 1, 69, n, kProcedimiento);
    int leida = 0;
    // An indicator line: its label, then each value; the line is left open.
    auto dato = [&](const QString& etiqueta, bool dosDecimales) {
        QString linea = etiqueta;
        // A line without a stored row gets its label alone, and no failures are raised for columns
        // past the 12th.
        if (size_t(leida) < filas.size()) {
            for (const QVariant& v : filas[size_t(leida)]) {
                linea += u"</TD><TD>"_s;
                // Null is kept out of the rounding, since it would convert to 0 and show as 0.00
                // instead of an empty cell. A value of 2.5 shows as 2.50 here and as 2.5 in the
                // other lines.
                if (dosDecimales && !v.isNull())
                    linea += QString::number(FormatoInforme::Redondear(v.toDouble(), 2), 'f', 2);
                else
                    linea += ComoGuardado(v);
            }
            CeldasSinColumna(e, kProcedimiento);
        }
        // Advances even when the row is absent, so labels and rows stay in step.
        ++leida;
        l << linea;
    };
    auto elem = [&](const QString& t, bool dos = false) { dato(u"<TR><TD class='Elem'>&nbsp;&nbsp;"_s + t + u"</TD>"_s, dos); };
    auto fija = [&](const QString& t) { l << t; };
    fija(u"<TR><TD class='Tit1'>ESTRUCTURA DEL HATO</TD>"_s);
    fija(u"<TR></TR>"_s);
    fija(u"<TR><TD class='Tit2'>&nbsp;Lactantes (L)</TD>"_s);
    elem(u"Inv. promedio de hembras lactantes"_s);
    elem(u"Inv. promedio de machos lactantes"_s);
    elem(u"Inv. promedio lactantes"_s);
    fija(u"<TR><TD class='Tit2'>&nbsp;Crecimiento I (C I)</TD>"_s);
    elem(u"Inv. promedio de hembras crecimiento I"_s);
    elem(u"Inv. promedio de machos crecimiento I"_s);
    elem(u"Inv. promedio crecimiento I"_s);
    fija(u"<TR><TD class='Tit2'>&nbsp;Crecimiento II (C II)</TD>"_s);
    elem(u"Inv. promedio de hembras crecimiento II"_s);
    elem(u"Inv. promedio de machos crecimiento II"_s);
    elem(u"Inv. promedio crecimiento II"_s);
    fija(u"<TR><TD class='Tit2'>&nbsp;Finalización (F)</TD>"_s);
    elem(u"Inv. promedio Hembras Edad Apta"_s);
    elem(u"Inv. promedio de machos de ceba"_s);
    elem(u"Inv. promedio finalización"_s);
    fija(u"<TR><TD class='Tit2'>&nbsp;Adultos</TD>"_s);
    elem(u"Inv. promedio vacas"_s);
    elem(u"Inv. promedio toros"_s);
    elem(u"Inv. promedio adultos"_s);
    // Styled like a heading but a data line: it shows row 16, the whole inventory.
    dato(u"<TR><TD class='Tit1'>&nbsp;&nbsp;Inv. total</TD>"_s, false);
    fija(u"<TR></TR>"_s);
    fija(u"<TR><TD class='Tit1'>RELACIONES POBLACIONALES</TD>"_s);
    fija(u"<TR></TR>"_s);
    elem(u"Prom. hembras lactancia-crecimiento-finalización"_s);
    elem(u"Prom. machos lactancia-crecimiento-finalización"_s);
    elem(u"Relación hembra L-CI-CII-F/VACA"_s, true);
    elem(u"Relación macho  L-CI-CII-F/VACA"_s, true);
    elem(u"Promedio vientres"_s, true);
    elem(u"Relación VIENTRE/TORO"_s, true);
    fija(u"<TR></TR>"_s);
    fija(u"<TR><TD class='Tit1'>MOVIMIENTOS DE INVENTARIO</TD>"_s);
    fija(u"<TR></TR>"_s);
    struct Grupo {
        QString titulo, hembras, machos;
    };
    const Grupo grupos[] = {
        {u"-Lactantes-</b>"_s, u"Hembras"_s, u"Machos"_s},
        {u"-Crecimiento I-</b>"_s, u"Hembras"_s, u"Machos"_s},
        {u"-Crecimiento II-"_s, u"Hembras"_s, u"Machos"_s},
        {u"-Finalización-"_s, u"Hembras Edad Apta"_s, u"Machos de ceba"_s},
    };
    bool primero = true;
    // Each group takes nine rows, three rates with a total, a female and a male line: rows 23 to
    // 31 for the first, up to 50 to 58 for the fourth.
    for (const Grupo& g : grupos) {
        if (!primero)
            fija(u"<TR></TR>"_s);
        fija(u"<TR><TD class='Tit2'>&nbsp;"_s + g.titulo + u"</TD>"_s);
        for (const QString& tasa : {u"Tasa de reposición"_s, u"Tasa de salida"_s, u"Tasa de mortalidad"_s}) {
            // Row 23, the first replacement rate, alone of the block in "0.00".
            dato(u"<TR><TD class='Tit2'>&nbsp;"_s + tasa + u"</TD>"_s, primero && tasa == u"Tasa de reposición");
            elem(g.hembras);
            elem(g.machos);
        }
        primero = false;
    }
    fija(u"<TR></TR>"_s);
    fija(u"<TR><TD class='Tit2'>&nbsp;-Adultos-</TD>"_s);
    // The adult block has uneven sections, so it is written out by hand: rows 59 to 63, 64 to 66
    // and 67 to 69.
    dato(u"<TR><TD class='Tit2'>&nbsp;Tasa de reposición</TD>"_s, false);
    elem(u"Primerizas al parto/inv. prom. hemb. adult."_s);
    elem(u"Hembras Adultas/inv. prom. Hemb. Adultas"_s);
    elem(u"Entradas/inv. prom. Hembras Adultas"_s);
    elem(u"Reproductores/inv. prom. Reproductores"_s);
    dato(u"<TR><TD class='Tit2'>&nbsp;Tasa de salida</TD>"_s, false);
    elem(u"Hembras Adultas/inv. prom. Hembras Adultas"_s);
    elem(u"Reproductores/inv. prom. toros"_s);
    dato(u"<TR><TD class='Tit2'>&nbsp;Tasa de mortalidad</TD>"_s, false);
    elem(u"Hembras Adultas/inv. prom. Hembras Adultas"_s);
    elem(u"Reproductores/inv. prom. toros"_s);
    fija(u"<TR></TR>"_s);
    l << u"</TABLE><hr color='White'>"_s;
}

// The table returned is the one computed, even when storing it failed and the page therefore shows
// older figures.
TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                         const Progreso& progreso, PoblacionPorTiempo::Medidas* medidas)
{
    TablaIndicadores t = PoblacionPorProduc::Calcular(c, e, progreso, medidas);
    QElapsedTimer reloj;
    reloj.start();
    // One statement of the run's trap: gone on past, nothing is stored and
    // the page shows the table as it stood.
    AvisoInforme::Sentencia(kProcedimiento, [&] { t.GuardarInformeProductividad(c); });
    if (medidas)
        medidas->etapas.emplace_back(u"InformeProductividad"_s, double(reloj.nsecsElapsed()) / 1e9);
    reloj.restart();
    PoblacionPorProduc::Pagina(*c, e, cuerpo);
    if (medidas)
        medidas->etapas.emplace_back(u"página"_s, double(reloj.nsecsElapsed()) / 1e9);
    return t;
}

}  // namespace PoblacionPorProduc

namespace ReproduccionPorProduc {

// The title goes out first, so it is already in the page if laying out the columns ends the run.
// Columnas is called here without `pasadasEnLaCorrida`, because no calculation follows that would
// report the columns past the 12th.
void Pagina(db::Connection& c, ParametrosInforme& e, QStringList& l)
{
    l << u"<H2>Reproducción por productividad</H2>"_s << u"<TABLE width='100%'>"_s;
    // Column dates that cannot be laid out are the page's failures for the
    // handler, after its title; gone on from, the table has at most its
    // twelve columns.
    PoblacionPorProduc::Columnas(e, u"ReproduccionPorProduc"_s);
    e.ColumnaPeriodo = e.NumeroPeriodos;
    l << PoblacionPorProduc::Encabezado(e, u"&nbsp;"_s, u"&nbsp;"_s, u"ReproduccionPorProduc"_s);
    const int n = std::clamp(e.NumeroPeriodos, 0, PoblacionPorProduc::kMaximoColumnas);
    // Reads 27 rows for the 27 data lines below: 70 to 77 for heifers, 78 to 84 for cows, 85 for
    // the total and 86 to 96 for productivity. As on the population page, the order of the calls
    // is what ties a label to its row.
    const auto filas = PoblacionPorProduc::Filas(c, 70, 96, n, u"ReproduccionPorProduc"_s);
    int leida = 0;
    auto dato = [&](const QString& etiqueta) {
        QString linea = etiqueta;
        if (size_t(leida) < filas.size()) {
            // No line is rounded here; each value appears as ComoGuardado gives it.
            for (const QVariant& v : filas[size_t(leida)])
                linea += u"</TD><TD>"_s + PoblacionPorProduc::ComoGuardado(v);
            PoblacionPorProduc::CeldasSinColumna(e, u"ReproduccionPorProduc"_s);
        }
        ++leida;
        l << linea;
    };
    auto elem = [&](const QString& t) { dato(u"<TR><TD class='Elem'>&nbsp;&nbsp;"_s + t + u"</TD>"_s); };
    l << u"<TR><TD class='Tit1'>INTERVALOS</TD>"_s << u"<TR></TR>"_s << u"<TR><TD class='Tit2'>&nbsp;Novillas</TD>"_s;
    for (const QString& t : {u"Intervalo apta-1er servicio"_s, u"Intervalo 1-2 servicio"_s,
                             u"Intervalo 1er serv.-concepción"_s, u"Intervalo apta-eliminación"_s,
                             u"Intervalo 1er serv.-eliminación"_s, u"Intervalo apta-concepción"_s,
                             u"Días gestación"_s, u"Total días novilla"_s})
        elem(t);
    l << u"<TR><TD class='Tit2'>&nbsp;Vacas</TD>"_s;
    for (const QString& t : {u"Intervalo parto-1er serv."_s, u"Intervalo 1-2 servicio"_s,
                             u"Intervalo 1er serv.-concepción"_s, u"Intervalo parto-eliminación"_s,
                             u"Intervalo parto-concepción"_s, u"Días gestación"_s, u"Total días vaca"_s})
        elem(t);
    dato(u"<TR><TD class='Elem'>&nbsp;Total días hembra</TD>"_s);
    l << u"<TR></TR>"_s << u"<TR><TD class='Tit1'>PRODUCTIVIDAD</TD>"_s << u"<TR></TR>"_s;
    for (const QString& t : {u"Días novilla"_s, u"Años novilla"_s, u"Inv. prom. novillas"_s,
                             u"Partos hembra crecimiento año"_s, u"Días vaca"_s, u"Años vaca"_s, u"Inv. prom. vacas"_s,
                             u"Partos/Hembra Adulta año"_s, u"Años hembra"_s, u"Partos/hembra año"_s,
                             u"Inv. prom. hembras"_s})
        elem(t);
    l << u"</TABLE><hr color='White'>"_s;
}

}  // namespace ReproduccionPorProduc
