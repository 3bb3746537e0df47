/*
 * Writes the reproduction, milk and meat trees as HTML pages, each held as a list of lines until
 * it is complete. A tree's writer builds its labels and frame, reads its figures once through
 * Datos, adds the header and then the boxes placed over the drawing. Reads and some calculations
 * run as steps under the central error handler, which may let the writer go on or make it leave
 * with the lines gathered so far. Pagina closes and joins the lines, and Imprimir puts the result
 * on disk.
 */
#include "multifarm/ArbolesWeb.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "listings/pages/PaginaListado.h"
#include "multifarm/PaginasPortal.h"
#include "reports/FormatoInforme.h"
#include "reports/PaginaArbol.h"

#include <cmath>
#include <functional>
#include <map>
#include <optional>

using namespace Qt::StringLiterals;
using namespace PaginaArbol;

namespace ArbolesWeb {

namespace {

// The handler's "leave" ends the writer: the page stops at the lines
// written so far, unclosed.
struct FinEscritor {
    // The page as it stood when the handler said to leave. Pagina joins these lines instead of the
    // writer's return value, which never arrives.
    QStringList lineas;
};

// One step of a tree's table under the central handler, `hecho` the page so
// far: true when it ran, false when the handler said to go on past it.
bool paso(const QString& escritor, const std::function<void()>& f, const QStringList& hecho)
{
    // The result has three outcomes: done returns true, going on returns false, and leaving
    // throws. Callers here ignore the returned value, so a step that failed must leave its targets
    // at usable defaults.
    const ResultadoPaso r = AtraparErrores(escritor, u"basInformes"_s, f);
    if (r.fin == FinPaso::Salida)
        throw FinEscritor{hecho};
    return r.fin == FinPaso::Hecho;
}

// What a tree reads: the view's value of each of its keys ("_0" rows), the
// header's cut-off date and farm count, and the offspring totals.
class Datos {
public:
    // The read is one step of the writer `escritor` after the page's frame
    // `hecho`: after going on past a failed read the tree has no rows, after
    // leaving the page ends with its frame.
    Datos(db::Connection& c, const QStringList& claves, bool medianas, const QString& escritor,
          const QStringList& hecho)
        : m_medianas(medianas)
    {
        // Run as a step, so the constructor itself can throw FinEscritor with the frame. Otherwise
        // the object is usable even after a failed read, and the date and the farm count below
        // fall back to their defaults.
        paso(escritor, [&] { leer(c, claves); }, hecho);
        // The cut-off comes from Valor in both views. Its first ten characters are tried against
        // each form in turn and the first valid date wins, so a time after a ten-character date is
        // dropped.
        const QString corte = m_valor.count(u"dfdffechacorte"_s) ? m_valor[u"dfdffechacorte"_s] : QString();
        for (const QString& f : {u"yyyy-M-d"_s, u"yyyy/M/d"_s, u"d/M/yyyy"_s}) {
            const QDate d = QDate::fromString(corte.trimmed().left(10).trimmed(), f);
            if (d.isValid()) {
                fechaCorte = d;
                break;
            }
        }
        // The zero date of the date system when there is no cut-off.
        if (!fechaCorte.isValid())
            fechaCorte = QDate(1899, 12, 30);
        // A missing or unreadable count becomes 0, which is why the milk tree tests it before
        // dividing.
        fincas = numeroDe(m_valor.count(u"dfdfnumfincas"_s) ? m_valor[u"dfdfnumfincas"_s] : QString()).value_or(0.0);
    }

    // The view's text of a key; nullopt when its row is missing.
    std::optional<QString> v(const QString& clave) const
    {
        // Medians come from Valor and sums from Sumatoria. The key is lower-cased and given "_0"
        // to match how leer stores the names. A row whose value is null is still found and gives
        // an empty text, so its box is drawn empty, while n() gives nothing for it.
        const auto& mapa = m_medianas ? m_valor : m_suma;
        const auto it = mapa.find(clave.toLower() + u"_0"_s);
        if (it == mapa.end())
            return std::nullopt;
        return it->second;
    }
    // The view's value read as a number.
    std::optional<double> n(const QString& clave) const
    {
        const auto t = v(clave);
        return t ? numeroDe(*t) : std::nullopt;
    }

    static std::optional<double> numeroDe(const QString& t)
    {
        bool ok = false;
        const double x = t.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(x))
            return std::nullopt;
        return x;
    }
    // Turns a stored sum into the text its box shows. n() parses that same text again, so the
    // calculations see the sum as TextoNumero wrote it, not the raw column value.
    static QString texto(const QVariant& v)
    {
        if (v.isNull())
            return QString();
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            return FormatoInforme::TextoNumero(v.toDouble());
        return v.toString();
    }

    // Valid once the constructor has ended, so the trees can count days from it without testing
    // it.
    QDate fechaCorte;
    // Farms in the group, kept as a double because it is only printed or used as a divisor.
    double fincas = 0;

private:
    // Fetches the wanted rows in one query and fills both maps from it, so v() can serve either
    // view without reading again.
    void leer(db::Connection& c, const QStringList& claves)
    {
        m_valor.clear();
        m_suma.clear();
        QStringList marcas;
        QVariantList nombres;
        for (const QString& k : claves) {
            marcas << u"?"_s;
            nombres << k + u"_0"_s;
        }
        nombres << u"dfdfFechaCorte"_s << u"dfdfNumFincas"_s;
        marcas << u"?"_s << u"?"_s;
        // One placeholder goes in for each bound name, the two header names included. The marks
        // and the names must grow together, or the binding no longer fits the statement.
        db::Statement st = c.prepare(u"SELECT NomCampo, Valor, Sumatoria FROM MultifincaUltimo WHERE NomCampo IN ("_s +
                                     marcas.join(u',') + u") ORDER BY NomCampo"_s);
        st.bindAll(nombres);
        while (st.next()) {
            const QString n = st.value(0).toString().toLower();
            // Names are folded to lower case, so two rows may share a key. The first one in
            // NomCampo order is kept.
            if (m_valor.count(n))
                continue;
            m_valor[n] = st.value(1).isNull() ? QString() : st.value(1).toString();
            m_suma[n] = texto(st.value(2));
        }
    }

    // Chooses the map v() looks in. The header's date and farm count do not depend on it.
    bool m_medianas;
    // Both maps hold the same keys, as each row read enters the two together. A null becomes an
    // empty text, which keeps "row present without a value" apart from "row missing".
    std::map<QString, QString> m_valor;
    std::map<QString, QString> m_suma;
};

QString general(double x) { return FormatoInforme::TextoNumero(x); }
// Puts "0" where the pattern yields no text at all. The milk tree calls PatronNumerico directly
// for some boxes, and those keep an empty text as it comes.
QString patron(double x, QStringView p)
{
    const QString t = FormatoInforme::PatronNumerico(x, p);
    return t.isEmpty() ? u"0"_s : t;
}

QString vista(bool medianas) { return medianas ? u"medianas"_s : u"sumatorias"_s; }

// The UTF-8 bytes stay in a named local because the label is handed a bare pointer into them,
// which must remain valid until LineaRotulo returns.
QString rotulo(const QString& texto, const char* izquierda, const char* arriba, const char* ancho,
               const char* alto = "15px", const char* fuente = nullptr)
{
    const QByteArray t = texto.toUtf8();
    return LineaRotulo({t.constData(), izquierda, arriba, ancho, alto, fuente});
}

PaginaArbol::Pagina paginaDe(Arbol a)
{
    using PaginaArbol::Pagina;
    // Whatever is neither reproduction nor milk is taken as meat, so a fourth tree would need its
    // own case here and in dibujo.
    return a == Arbol::Reproduccion ? Pagina::Reproduccion : a == Arbol::Leche ? Pagina::Leche : Pagina::Carne;
}

// The drawing of the farm's own trees under the web title, written before
// the first read.
QStringList dibujo(Arbol a, const QStringList& rotulos)
{
    // The title and the character set are replaced by position, so this relies on CabezaYDibujo
    // returning the title as its third line and the charset as its fourth. A line added before
    // them there would make these assignments overwrite the wrong ones.
    QStringList l = CabezaYDibujo(paginaDe(a), rotulos);
    l[2] = a == Arbol::Reproduccion ? u"<TITLE>Arbol de Análisis Web de Reproducción</TITLE>"_s
           : a == Arbol::Leche      ? u"<TITLE>Arbol de Análisis Web Producción de Leche</TITLE>"_s
                                    : u"<TITLE>Arbol de Análisis Web Producción de Carne</TITLE>"_s;
    // Single-byte pages: the milk tree declares Latin-1, the other two
    // Windows-1252 (the same letters for every accent they hold).
    l[3] = a == Arbol::Leche ? u"<META http-equiv='Content-Type' content='text/html; charset=iso-8859-1'>"_s
                             : u"<META content='text/html; charset=windows-1252' http-equiv=Content-Type>"_s;
    return l;
}

// The farm count in the farm's box and the 365 days back from the cut-off.
QStringList encabezado(Arbol a, const Caja& finca, const Datos& d)
{
    // The start is 365 days back, not a calendar year: a cut-off of 31 December 2024 gives 1
    // January 2024, as that year has 366 days. With no cut-off the dates run from 30 December 1898
    // to 30 December 1899.
    return Encabezado(paginaDe(a), finca, general(d.fincas), d.fechaCorte.addDays(-365), d.fechaCorte);
}

// A box with the stored text, absent when the row is missing.
void guardado(QStringList& l, const Caja& caja, const std::optional<QString>& t)
{
    // The text comes from the database, so it is escaped before it enters the HTML. An empty text
    // still draws its box.
    if (t)
        l << LineaCaja(caja, PaginasPortal::Escapar(*t));
}

// Mixes boxes that show the stored text as it is with boxes worked out from the same rows. Stored
// boxes vanish when their row is missing, while most of the worked-out ones are always written and
// then show 0.
QStringList reproduccion(db::Connection& c, bool medianas)
{
    QStringList rotulos;
    rotulos << rotulo(u"Partos en el período:"_s, "559px", "8px", "121px") << rotulo(u"Partos Hembra/Año"_s, "10.292cm", "1.798cm", "121px")
            << rotulo(u"Años Hembra Acumulado"_s, "707px", "68px", "149px")
            << rotulo(u"Inter Parto -Servicio"_s, "106px", "351px", "120px")
            << rotulo(u"Inter Servicio-Concepción"_s, "249px", "351px", "152px")
            << rotulo(u"Intervalo Parto-Concepción"_s, "158px", "295px", "159px") << rotulo(u"Gestación"_s, "45px", "295px", "66px")
            << rotulo(u"Partos Hemb.Adul."_s, "117px", "185px", "129px") << rotulo(u"Años Hemb.Adul."_s, "268px", "185px", "107px")
            << rotulo(u"Partos Hemb.Adul./ Año"_s, "178px", "125px", "146px")
            << rotulo(u"Intervalo apta parto Hemb.Crecim."_s, "510px", "238px", "200px")
            << rotulo(u"Partos Hemb.Crecim./Año"_s, "616px", "125px", "145px")
            << rotulo(u"Intervalo entre partos"_s, "91px", "238px", "134px")
            << rotulo(u"No de Granjas Analizadas en "_s + vista(medianas) + u":"_s, "15px", "6px", "250px", "17px", "10pt")
            << rotulo(u"Fecha Inicial:"_s, "15px", "34px", "86px", "18px") << rotulo(u"FechaFinal:"_s, "15px", "64px", "75px", "18px")
            << rotulo(u"Edad de Apta Hemb.Crecim."_s, "533px", "351px", "155px")
            << rotulo(u"Edad Concepción Hemb.Crecim."_s, "677px", "351px", "175px") << rotulo(u"Gestación"_s, "484px", "295px", "60px")
            << rotulo(u"Inter Apta-Concepción Hemb.Crecim."_s, "582px", "295px", "220px")
            << rotulo(u"Partos Hemb.Crecim."_s, "548px", "185px", "117px") << rotulo(u"Años Hemb.Crecim."_s, "718px", "185px", "117px");
    // The frame must exist before Datos is built, because it is what the page keeps if the handler
    // leaves during the read.
    QStringList l = dibujo(Arbol::Reproduccion, rotulos);
    const Datos d(c,
                  {u"dfpobtNumHembrasAdulto"_s, u"dfpobtNumHembrasFinalizacion"_s, u"dfreprodtEdadConcepcionNovillas"_s,
                   u"dfreprodtGestacionNovilla"_s, u"dfreprodtGestacionVacas"_s, u"dfreprodtHembraCrecimientoII"_s,
                   u"dfreprodtInterv1erServConcepcion"_s, u"dfreprodtIntervaloAptaConcep"_s,
                   u"dfreprodtIntervaloEntrePartos"_s, u"dfreprodtIntervaloParto1erServ"_s,
                   u"dfreprodtIntervPartoConcepcion"_s, u"dfreprodtNumPartosNovillas"_s, u"dfreprodtNumPartosVacas"_s},
                  medianas, u"ImprimirArbolWebReproduccion"_s, l);
    l << encabezado(Arbol::Reproduccion, {"lblFinca", "275px", "6px", "100px"}, d);

    // A and C are the years of adult and growing females and T their sum; P gathers the births of
    // both groups. With 100 and 50 years and 70 and 20 births, RA is 0.7, RC is 0.4 and the
    // overall figure is 90 / 150 = 0.6.
    double T = 0, A = 0, C = 0, G = 0, E = 0, RA = 0, RC = 0, P = 0;
    guardado(l, {"lblAnosVaca", "6.589cm", "5.212cm", "106px"}, d.v(u"dfpobtNumHembrasAdulto"_s));
    if (const auto x = d.n(u"dfpobtNumHembrasAdulto"_s))
        T = A = *x;
    guardado(l, {"lblAnosNovilla", "18.6cm", "5.291cm", "106px"}, d.v(u"dfpobtNumHembrasFinalizacion"_s));
    // C has to be set before the births are read further down, since RC divides by it there. T
    // already holds the adults' years at this point, or 0 without that row.
    if (const auto x = d.n(u"dfpobtNumHembrasFinalizacion"_s)) {
        T = *x + T;
        C = *x;
    }
    // Cut to whole days, not rounded, so 812.7 shows as 812. This box is left out when the row is
    // missing.
    if (const auto x = d.n(u"dfreprodtEdadConcepcionNovillas"_s))
        l << LineaCaja({"lblEdadConcepcionNovillas", "18.6cm", "9.71cm", "106px"}, general(std::floor(*x)));
    guardado(l, {"lblPartosNovillasGestacion", "12.09cm", "8.202cm", "106px"}, d.v(u"dfreprodtGestacionNovilla"_s));
    // Rounded here and again once the interval is added below, and both roundings count: 280.5
    // becomes 280, and with 95.4 gives 375.4 and then 375, where rounding only the sum of 375.9
    // would give 376.
    if (const auto x = d.n(u"dfreprodtGestacionNovilla"_s))
        G = Entero(*x);
    guardado(l, {"lblPartosVacasGestación", "0.61cm", "8.202cm", "106px"}, d.v(u"dfreprodtGestacionVacas"_s));
    if (const auto x = d.n(u"dfreprodtHembraCrecimientoII"_s))
        E = Entero(*x);
    // Written outside the test, so a missing age shows as 0 and does not remove the box.
    l << LineaCaja({"lblEdadAptaNovillas", "14.209cm", "9.71cm", "106px"}, general(E));
    guardado(l, {"lblIntervaloServicioConcepcion", "7.196cm", "9.71cm", "106px"}, d.v(u"dfreprodtInterv1erServConcepcion"_s));
    guardado(l, {"lblIntervaloAptaConcepcionNovillas", "16.51cm", "8.202cm", "106px"}, d.v(u"dfreprodtIntervaloAptaConcep"_s));
    // Without this row G stays at the gestation alone, and that is what the apt-to-calving box
    // then shows.
    if (const auto x = d.n(u"dfreprodtIntervaloAptaConcep"_s))
        G = Entero(*x + G);
    guardado(l, {"lblIntervaloEntrePartos", "2.804cm", "6.693cm", "106px"}, d.v(u"dfreprodtIntervaloEntrePartos"_s));
    guardado(l, {"lblIntervaloPartoServicio", "2.911cm", "9.71cm", "106px"}, d.v(u"dfreprodtIntervaloParto1erServ"_s));
    guardado(l, {"lblIntervaloPartoConcepcion", "5.001cm", "8.202cm", "106px"}, d.v(u"dfreprodtIntervPartoConcepcion"_s));
    guardado(l, {"lblPartosNovillas", "14.394cm", "5.291cm", "106px"}, d.v(u"dfreprodtNumPartosNovillas"_s));
    if (const auto x = d.n(u"dfreprodtNumPartosNovillas"_s)) {
        // With no years for the group the rate stays at 0 and the births still count in P.
        if (C != 0)
            RC = *x / C;
        P = *x;
    }
    guardado(l, {"lblPartosVacas", "2.7cm", "5.212cm", "106px"}, d.v(u"dfreprodtNumPartosVacas"_s));
    if (const auto x = d.n(u"dfreprodtNumPartosVacas"_s)) {
        if (A != 0)
            RA = *x / A;
        P = *x + P;
    }
    // These boxes come last because they need the totals of both groups. T is tested here as well,
    // since neither group may have any years.
    l << LineaCaja({"lblIntervaloAptaPartoNovillas", "14.394cm", "6.693cm", "106px"}, general(G))
      << LineaCaja({"lblPartosVacaAno", "4.605cm", "3.703cm", "106px"}, patron(RA, u"#0.##"))
      << LineaCaja({"lblPartosNovillaAno", "16.403cm", "3.703cm", "106px"}, patron(RC, u"#0.##"))
      << LineaCaja({"lblPartosHembraAno", "10.688cm", "2.197cm", "106px"}, T != 0 ? patron(P / T, u"#0.##") : u"0"_s)
      << LineaCaja({"lblAnosHembraAcumulado", "19.393cm", "2.197cm", "106px"}, general(T))
      << LineaCaja({"lblPartosEnElPeriodo", "15.001cm", "0.61cm", "106px"}, general(P));
    return l;
}

// Shows the stored figures together with three worked out here: the mean percentage per farm, the
// litres of the period and the dry females.
QStringList leche(db::Connection& c, bool medianas)
{
    QStringList rotulos;
    rotulos << rotulo(u"Arbol de Producción de Leche"_s, "64px", "4px", "206px", "17px", "10pt")
            << rotulo(u"No Granjas Analizadas en "_s + vista(medianas) + u":"_s, "64px", "30px", "230px", "17px", "10pt")
            << rotulo(u"Fecha Inicial:"_s, "64px", "53px", "86px", "18px") << rotulo(u"FechaFinal:"_s, "64px", "79px", "75px", "18px")
            << rotulo(u"Lts de leche / Período"_s, "499px", "8px", "130px") << rotulo(u"Producción /Día"_s, "329px", "68px", "96px")
            << rotulo(u"Período"_s, "726px", "68px", "52px") << rotulo(u"Hembr. En Producción"_s, "469px", "125px", "157px")
            << rotulo(u"Invent. Prom. Hembr."_s, "363px", "178px", "159px")
            << rotulo(u"% Hembr. en Producción"_s, "578px", "178px", "164px")
            << rotulo(u"Prom. Lts/Hembr./dia"_s, "170px", "125px", "139px")
            << rotulo(u"Invent. Prom. Hembr."_s, "12.593cm", "6.111cm", "139px")
            << rotulo(u"No Hembr. Secas"_s, "711px", "231px", "109px") << rotulo(u"Prom a 150 Días"_s, "242px", "178px", "110px")
            << rotulo(u"Días Producción"_s, "117px", "178px", "100px") << rotulo(u"Fecha Inicial"_s, "650px", "125px", "73px")
            << rotulo(u"Fecha Final"_s, "797px", "125px", "67px");
    QStringList l = dibujo(Arbol::Leche, rotulos);
    const Datos d(c,
                  {u"dfprodtDiasEnProduccion"_s, u"dfprodtInventarioVacas"_s, u"dfprodtPorcentVacasProd"_s,
                   u"dfprodtProdDiaLactancia150"_s, u"dfprodtProdPromVacaDia"_s, u"dfprodtProduccionDia"_s,
                   u"dfprodtVacasOrdeno"_s},
                  medianas, u"ImprimirArbolWebProduccionLeche"_s, l);
    l << encabezado(Arbol::Leche, {"lblFinca", "294px", "30px", "100px"}, d);

    // N starts as the whole inventory and ends as the dry females, once those in milk are taken
    // off. L is the litres per day.
    double N = 0, L = 0;
    guardado(l, {"lblDiasEnProduccion", "125px", "193px", "85px"}, d.v(u"dfprodtDiasEnProduccion"_s));
    // The same whole number goes into two boxes of the drawing, and N keeps it for the subtraction
    // further down.
    if (const auto x = d.n(u"dfprodtInventarioVacas"_s)) {
        l << LineaCaja({"lblInventarioPromedioVacas1", "12.807cm", "6.51cm", "106px"}, general(std::floor(*x)));
        N = Entero(std::floor(*x));
        l << LineaCaja({"lblInventarioPromedioVacas2", "9.71cm", "5.105cm", "106px"}, general(std::floor(*x)));
    }
    // Both views fill this one box: the medians with the stored text, the sums with a mean. A
    // summed 340 over 4 farms shows 85.
    const Caja porcentaje{"lblPorcentajeVacasEnProduccion", "15.611cm", "5.105cm", "106px"};
    if (medianas) {
        guardado(l, porcentaje, d.v(u"dfprodtPorcentVacasProd"_s));
    } else if (const auto x = d.n(u"dfprodtPorcentVacasProd"_s)) {
        // The group's sum of percentages over its farms; no farm is a
        // division by zero for the handler, and the box is left out.
        paso(
            u"ImprimirArbolWebProduccionLeche"_s,
            [&] {
                // Dividing doubles by zero raises nothing and would give an infinite or undefined
                // figure, so the error is thrown by hand to reach the handler.
                if (d.fincas == 0)
                    throw db::Error(ControlErrores::Err::DivisionPorCero, u"División por cero"_s);
                l << LineaCaja(porcentaje, general(*x / d.fincas));
            },
            l);
    }
    guardado(l, {"lblPromocionA150Dias", "6.51cm", "5.105cm", "85px"}, d.v(u"dfprodtProdDiaLactancia150"_s));
    if (const auto x = d.n(u"dfprodtProdPromVacaDia"_s))
        l << LineaCaja({"lblPromLtsVacaAno", "4.605cm", "3.703cm", "106px"}, FormatoInforme::PatronNumerico(*x, u"###.##"));
    if (const auto x = d.n(u"dfprodtProduccionDia"_s)) {
        L = *x;
        l << LineaCaja({"lblProduccionDia", "8.598cm", "2.197cm", "106px"},
                       FormatoInforme::PatronNumerico(*x, u"###,###,###,###"));
    }
    // One day's litres over the 365 days of the period: 1000 a day gives 365000. Without the daily
    // row L is 0 and the box is still written.
    l << LineaCaja({"lblLtsLechePeriodo", "13.388cm", "0.61cm", "106px"},
                   FormatoInforme::PatronNumerico(L * 365, u"###,###,###,###"));
    guardado(l, {"lblVacasEnProduccion", "12.593cm", "3.703cm", "106px"}, d.v(u"dfprodtVacasOrdeno"_s));
    // Both counts are cut to whole animals before subtracting: an inventory of 120.8 and 84.6 in
    // milk give 120 - 84 = 36 dry.
    if (const auto x = d.n(u"dfprodtVacasOrdeno"_s))
        N = Entero(N - std::floor(*x));
    // Must go back the same number of days as encabezado, or the dates in the tree and in the
    // header would differ. The period box therefore comes to 365 for each cut-off, which agrees
    // with the factor used for the litres.
    const QDate inicial = d.fechaCorte.addDays(-365);
    l << LineaCaja({"lblArbolFechaInicial", "17.092cm", "3.703cm", "85px"}, TextoFecha(inicial))
      << LineaCaja({"lblArbolFechaFinal", "20.798cm", "3.703cm", "85px"}, TextoFecha(d.fechaCorte))
      << LineaCaja({"lblPeriodo", "18.39cm", "2.197cm", "106px"}, general(double(inicial.daysTo(d.fechaCorte))))
      << LineaCaja({"lblNoVacasSecas", "18.6cm", "6.51cm", "106px"}, general(N));
    return l;
}

// The total of an indicator's period rows, from Valor in both views;
// nullopt when no row holds a figure.
std::optional<double> totalPeriodos(db::Connection& c, const QString& indicador)
{
    // Names that begin with the indicator match, the compared length being the indicator's own.
    // Its "_0" row is excluded, or it would be added on top of the periods.
    db::Statement st = c.prepare(u"SELECT Valor FROM MultifincaUltimo WHERE substr(NomCampo, 1, ?) = ? AND NomCampo <> ?"_s);
    st.bindAll({int(indicador.size()), indicador, indicador + u"_0"_s});
    std::optional<double> total;
    while (st.next()) {
        const QString t = st.value(0).toString().trimmed();
        // Null and blank values are passed over without making a total, so rows holding nothing
        // else still give nullopt.
        if (t.isEmpty())
            continue;
        bool ok = false;
        const double x = t.toDouble(&ok);
        // A text that is no number adds 0 but does make a total: "12", "" and "x" give 12, and "x"
        // alone gives 0 instead of nullopt.
        total = total.value_or(0.0) + (ok ? x : 0.0);
    }
    return total;
}

// Unlike the other two trees, this one copies no stored text into its boxes; they are all worked
// out from the figures. They are written together at the end, so leaving during the counts gives a
// page with the frame and the header only.
QStringList carne(db::Connection& c, bool medianas)
{
    QStringList rotulos;
    rotulos << rotulo(u"Kg de carne Desteto/Período"_s, "537px", "4px", "172px") << rotulo(u"Crías Destetas"_s, "333px", "68px", "85px")
            << rotulo(u"Peso Destete"_s, "748px", "68px", "86px") << rotulo(u"Crías Destetas /Hembra/Año"_s, "446px", "125px", "170px")
            << rotulo(u"No Fincas Analizadas en "_s + vista(medianas) + u":"_s, "11px", "30px", "200px", "17px", "8pt")
            << rotulo(u"Fecha Inicial:"_s, "11px", "53px", "86px", "18px") << rotulo(u"FechaFinal:"_s, "11px", "79px", "75px", "18px")
            << rotulo(u"Partos Hembra /Año"_s, "363px", "178px", "119px") << rotulo(u"Crías Destetas /Parto"_s, "571px", "178px", "148px")
            << rotulo(u"Años Hembra Acumulados"_s, "249px", "125px", "156px")
            << rotulo(u"Arbol de Análisis de la Producción de Carne"_s, "11px", "4px", "384px", "20px", "12pt")
            << rotulo(u"Nacidos Vivos/Parto"_s, "431px", "231px", "118px")
            << rotulo(u"% Mortalidad Predestete"_s, "571px", "231px", "147px")
            << rotulo(u"Peso Nacimiento"_s, "677px", "125px", "98px") << rotulo(u"Peso Ganado"_s, "831px", "125px", "77px")
            << rotulo(u"Ganancia Diaria"_s, "748px", "178px", "96px") << rotulo(u"Edad Destete"_s, "881px", "178px", "80px")
            << rotulo(u"% Descarte Crías"_s, "745px", "231px", "102px");
    QStringList l = dibujo(Arbol::Carne, rotulos);
    const Datos d(c,
                  {u"dfpobtNumHembrasAdulto"_s, u"dfpobtNumHembrasFinalizacion"_s, u"dfprodtEdadDesteteHembras"_s,
                   u"dfprodtEdadDesteteMachos"_s, u"dfprodtPesoDesteteHembras"_s, u"dfprodtPesoDesteteMachos"_s,
                   u"dfprodtPesoNacimientoHembras"_s, u"dfprodtPesoNacimientoMachos"_s, u"dfreprodtNumPartosNovillas"_s,
                   u"dfreprodtNumPartosVacas"_s},
                  medianas, u"ImprimirArbolWebProduccionCarne"_s, l);
    l << encabezado(Arbol::Carne, {"lblFinca", "215px", "30px", "100px"}, d);

    // AF and CF are female years, BN and BA births, and EL, SL and ML the sucklings that entered,
    // left and died. Starting at 0 lets the guards further down treat a missing figure as none.
    double AF = 0, CF = 0, BN = 0, BA = 0, EL = 0, SL = 0, ML = 0;
    double ED = 0, PD = 0, PN = 0, PG = 0, GD = 0;
    // The years are rounded and the births cut to whole numbers here, while the reproduction tree
    // uses them as read, so births per female may differ slightly between the two pages.
    if (const auto x = d.n(u"dfpobtNumHembrasAdulto"_s))
        AF = Entero(*x);
    if (const auto x = d.n(u"dfpobtNumHembrasFinalizacion"_s))
        CF = Entero(*x);
    // Females and males cut to their whole parts before they are averaged;
    // without the males the average stays at the females'.
    if (const auto x = d.n(u"dfprodtEdadDesteteHembras"_s))
        ED = std::floor(*x);
    // Weaning ages of 210.7 and 215.9 become 210 and 215, and the mean of 212.5 keeps its half.
    // The two weights are averaged in the same way.
    if (const auto x = d.n(u"dfprodtEdadDesteteMachos"_s))
        ED = (std::floor(*x) + ED) / 2;
    if (const auto x = d.n(u"dfprodtPesoDesteteHembras"_s))
        PD = std::floor(*x);
    if (const auto x = d.n(u"dfprodtPesoDesteteMachos"_s))
        PD = (std::floor(*x) + PD) / 2;
    if (const auto x = d.n(u"dfprodtPesoNacimientoHembras"_s))
        PN = std::floor(*x);
    if (const auto x = d.n(u"dfprodtPesoNacimientoMachos"_s))
        PN = (std::floor(*x) + PN) / 2;
    if (const auto x = d.n(u"dfreprodtNumPartosNovillas"_s))
        BN = Entero(std::floor(*x));
    if (const auto x = d.n(u"dfreprodtNumPartosVacas"_s))
        BA = Entero(std::floor(*x));
    // A sum over no rows is empty: that count fails through the handler and
    // stays 0 when it goes on.
    for (const auto& [indicador, cuenta] : {std::pair{u"dfreprodtEntradasLactantes"_s, &EL},
                                            {u"dfreprodtSalidasLactantes"_s, &SL},
                                            {u"dfreprodtMuertesLactantes"_s, &ML}})
        paso(
            u"ImprimirArbolWebProduccionCarne"_s,
            [&, indicador = indicador, cuenta = cuenta] {
                // Each indicator is a step of its own, so going on past one without figures still
                // lets the next be read.
                const std::optional<double> total = totalPeriodos(c, indicador);
                if (!total)
                    throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s);
                *cuenta = Entero(*total);
            },
            l);

    // Example for the chain below: 100 births, 125 female years, 90 entered, 9 left and 18 dead.
    // NV is 0.9, DC 10 and MP 20, so CP is 0.9 - 0.09 - 0.18 = 0.63 weaned per birth.
    const double NV = BA + BN != 0 ? EL / (BA + BN) : 0.0;
    // Both percentages are taken over the calves that entered, and with none they stay at 0
    // instead of dividing by zero.
    const double DC = EL > 0 ? SL / EL * 100 : 0.0;
    const double MP = EL > 0 ? ML / EL * 100 : 0.0;
    const double CP = NV - NV * DC / 100 - NV * MP / 100;
    // Carrying on the example, PH is 100 / 125 = 0.8 and CH is 0.8 * 0.63 = 0.504 weaned per
    // female and year.
    const double PH = AF + CF != 0 ? (BA + BN) / (AF + CF) : 0.0;
    const double CH = PH * CP;
    const double T = AF + CF;
    // The years cancel out again: 125 * 0.504 is 63, the same as 90 - 9 - 18.
    const double CD = T * CH;
    // Without a weaning weight the gain stays at 0; subtracting anyway would show the birth weight
    // as a loss.
    if (PD != 0)
        PG = PD - PN;
    // Gain per day of age at weaning: 180 kg less 35 kg over 210 days is about 0.69. The test
    // avoids a division by zero when there is no age.
    if (ED != 0)
        GD = PG / ED;
    // Patterns shorten only the text shown. The kilos in the last box come from the unrounded PD
    // and CD, so multiplying the figures printed on the page may give a slightly different result.
    l << LineaCaja({"lblNacidosVivosPorParto", "11.59cm", "6.589cm", "106px"}, patron(NV, u"###0.##"))
      << LineaCaja({"lblPorcentajeDescarteCrias", "19.606cm", "6.51cm", "106px"}, patron(DC, u"###0.##"))
      << LineaCaja({"lblMortalidadPredestete", "15.9cm", "6.51cm", "106px"}, patron(MP, u"###0.##"))
      << LineaCaja({"lblCriasDestetasPorParto", "15.611cm", "5.105cm", "106px"}, patron(CP, u"###0.##"))
      << LineaCaja({"lblPartosHembraPorAno", "9.71cm", "5.105cm", "106px"}, patron(PH, u"##0.##"))
      << LineaCaja({"lblPartosNovillaAno", "12.593cm", "3.703cm", "106px"}, patron(CH, u"###0.##"))
      << LineaCaja({"lblAnosHembraAcumulados", "6.8cm", "3.703cm", "106px"}, general(T))
      << LineaCaja({"lblCriasDestetas", "8.598cm", "2.197cm", "106px"}, patron(CD, u"###,###,###0.#"))
      << LineaCaja({"lblEdadDestete", "23.203cm", "5.105cm", "85px"}, general(ED))
      << LineaCaja({"lblPesoDestete", "19.5cm", "2.197cm", "106px"}, patron(PD, u"###,###0.#"))
      << LineaCaja({"lblPesoNacimiento", "18.098cm", "3.703cm", "85px"}, patron(PN, u"###0.#"))
      << LineaCaja({"lblPesoGanado", "21.986cm", "3.703cm", "85px"}, patron(PD != 0 ? PG : 0.0, u"###,###0.#"))
      << LineaCaja({"lblGananciaDiaria", "20.003cm", "5.105cm", "85px"}, patron(ED != 0 ? GD : 0.0, u"###0.###"))
      << LineaCaja({"lblKgsCarneDestetaPeriodo", "15.001cm", "0.61cm", "106px"}, patron(PD * CD, u"###,###,###"));
    return l;
}

}  // namespace

// Rounds to the nearest whole number under the default rounding mode, with halves going to the
// even one: 2.5 gives 2 and 3.5 gives 4, where std::round would give 3 and 4. The result stays a
// double, so a large figure cannot overflow an integer.
double Entero(double x) { return std::nearbyint(x); }

QString Pagina(db::Connection& c, Arbol arbol, bool medianas)
{
    // Filled only when a writer returns normally. If one leaves by FinEscritor this list is still
    // empty, which is why the handler uses the lines carried by the exception.
    QStringList l;
    try {
        switch (arbol) {
        case Arbol::Reproduccion: l = reproduccion(c, medianas); break;
        case Arbol::Leche: l = leche(c, medianas); break;
        case Arbol::Carne: l = carne(c, medianas); break;
        }
    } catch (const FinEscritor& fin) {
        // Left: the page ends where its writer stopped, without its close.
        return fin.lineas.join(u"\r\n"_s) + u"\r\n"_s;
    }
    // Only a page whose writer reached its end gets the closing lines. Either way the lines are
    // joined with CR LF and the text ends with one.
    l << Cierre();
    return l.join(u"\r\n"_s) + u"\r\n"_s;
}

// Builds the whole page in memory before touching the disk, so a database error that gets this far
// leaves the file at ruta as it was. A page cut short by the handler is not an error here: it is
// written like a finished one.
bool Imprimir(db::Connection& c, Arbol arbol, bool medianas, const QString& ruta, QString* error)
{
    QString pagina;
    try {
        pagina = Pagina(c, arbol, medianas);
    } catch (const db::Error& e) {
        // The caller may pass null for error when only the result matters.
        if (error)
            *error = e.description;
        return false;
    }
    // One byte a letter, as the page declares; another character as its
    // numeric entity.
    return PaginasPortal::Escribir(ruta, pagina, error);
}

}  // namespace ArbolesWeb
