/*
 * Builds the reports of temperature, humidity and ITH by period: the average for each hour of the
 * day, with the period's rain below. Instalar registers one descriptor per measure; running it
 * calls Calcular, which fills a table with one column per period, then saves that table and has
 * Pagina turn it into HTML. The three reports share this code and differ in the Miembro that De
 * picks. The device filter is a value shared by them all, read when a report runs, so it has to be
 * set before the run.
 */
#include "climate/informes/ClimaPorTiempo.h"

#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "reports/AvisoInforme.h"
#include "reports/CatalogoInformes.h"
#include "reports/CorridaInforme.h"
#include "reports/FormatoInforme.h"
#include "reports/ReproduccionPorTiempo.h"

#include <QVariantList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace ClimaPorTiempo {

namespace {

// 0 stands for all devices: Calcular then adds no filter. The value stays from one run to the next
// until it is set again.
int g_dispositivo = 0;

// What sets one measure apart from the others. The cell name also serves as the report's name in
// error handling.
struct Miembro {
    const char* columna;  // the measure's column: fixed here, never from data
    const char* titulo;
    const char* celda;    // the chart cells' name
};

// Picks by position, so the entries must follow the order of Medida, whose values count from 1:
// value 2 reads miembros[1], the humidity.
const Miembro& De(Medida m)
{
    static const Miembro miembros[] = {
        {"Temperatura", "Temperatura por tiempo", "TemperaturaPorTiempo"},
        {"Humedad", "Humedad por tiempo", "HumedadPorTiempo"},
        {"ITH", "ITH por tiempo", "ITHPorTiempo"},
    };
    return miembros[int(m) - 1];
}

// The periods as a table of the statement: (column, first day, day after
// the last), each bound as a date.
QString Periodos(const ParametrosInforme& e, QVariantList& params)
{
    QStringList filas;
    for (int col = 1; col <= e.NumeroPeriodos; ++col) {
        // Columns count up while period numbers count down: with 3 periods, column 1 takes period
        // 2 and column 3 takes period 0. Calcular pairs its heading dates in the same way, and the
        // two must agree.
        const int p = e.NumeroPeriodos - col;
        filas << QStringLiteral("(%1, ?, ?)").arg(col);
        // The end is exclusive so that the last day counts whole: for a period ending on 31
        // January the bound is 1 February, and a reading at 23:00 on the 31st is still inside.
        params << e.InicioPeriodo(p) << e.FinPeriodo(p).addDays(1);
    }
    // These placeholders open the statement, so a caller adds its own parameters after this call.
    return u"WITH p(col, desde, hasta) AS (VALUES "_s + filas.join(u", "_s) + u") "_s;
}

// The marker takes the row number: 1 to 24 for the hours, 25 for the average, 26 for the rain.
const QString kFila = QStringLiteral(
    "<TR class='Normal' id='Fila%1' onmouseover=\"style.cursor='hand'; style.color='brown'\" "
    "onmouseout=\"style.color='black'\">");

}  // namespace

int Dispositivo()
{
    return g_dispositivo;
}

void FijarDispositivo(int dispositivo)
{
    g_dispositivo = dispositivo;
}

// Hours 0 to 23 go to rows 1 to 24 and the rain to kFilaLluvia. It also writes the periods' dates
// into e, from index 1 as the columns are, where Pagina takes its headings from. A 0 in the table
// means no reading as well as a measured 0. Hours and rain are read apart, so a failure passed
// over in one leaves the other's figures standing.
TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, Medida medida,
                          int dispositivo, const Progreso& progreso)
{
    const int n = std::max(0, e.NumeroPeriodos);
    TablaIndicadores t(kPrimeraFila, kUltimaFila, n);
    for (int col = 1; col <= n; ++col) {
        const int p = n - col;
        e.FechasDesde[size_t(col)] = e.InicioPeriodo(p);
        e.FechasHasta[size_t(col)] = e.FinPeriodo(p);
        for (int fila = kPrimeraFila; fila <= kUltimaFila; ++fila)
            t.fijar(fila, col, 0);
    }
    CorridaInforme::Reportar(progreso, 0);
    // Without periods the VALUES list would be empty, which SQL doesn't accept, so the run ends
    // here with a full bar.
    if (n == 0) {
        CorridaInforme::Reportar(progreso, 100);
        return t;
    }
    const QString procedimiento = QString::fromLatin1(De(medida).celda);
    const auto ceros = [&](int desde, int hasta) {
        for (int col = 1; col <= n; ++col)
            for (int fila = desde; fila <= hasta; ++fila)
                t.fijar(fila, col, 0);
    };
    // Every period's hours in one statement of the report's trap: a retry
    // starts its rows over, and gone on past they stay as no reading.
    const bool horas = AvisoInforme::Sentencia(procedimiento, [&] {
        ceros(1, 24);
        QVariantList params;
        // A column name can't be bound as a parameter, so it is put into the text from the fixed
        // list in De. arg() replaces only %1; '%H' is no marker for it and reaches strftime
        // unchanged. Readings at 14:05 and 14:50 of the same period are averaged together as hour
        // 14.
        const QString sql = Periodos(e, params)
                            + QStringLiteral("SELECT p.col, CAST(strftime('%H', r.Fecha) AS INTEGER), AVG(r.%1) "
                                             "FROM p JOIN RegistroITH r ON r.Fecha >= p.desde AND r.Fecha < p.hasta ")
                                  .arg(QString::fromLatin1(De(medida).columna))
                            + (dispositivo != 0 ? u"WHERE r.NumeroDispositivo = ? "_s : QString())
                            + u"GROUP BY 1, 2"_s;
        if (dispositivo != 0)
            params << dispositivo;
        auto st = c->prepare(sql);
        st.bindAll(params);
        // Hour 14 is written in row 15. An average is null when none of the hour's readings has
        // this measure, and the cell then keeps its 0.
        while (st.next())
            if (!st.value(2).isNull() && st.value(1).toInt() >= 0 && st.value(1).toInt() < 24)
                t.fijar(st.value(1).toInt() + 1, st.value(0).toInt(), st.value(2).toDouble());
    });
    // A failure partway through may leave some hours filled; they are cleared so that a partial
    // read doesn't pass for a whole one.
    if (!horas)
        ceros(1, 24);
    // The rainfall likewise, in one statement.
    const bool lluvia = AvisoInforme::Sentencia(procedimiento, [&] {
        ceros(kFilaLluvia, kFilaLluvia);
        QVariantList params;
        // The rain has no device filter: its total is the same whichever device is chosen.
        auto st = c->prepare(Periodos(e, params)
                             + u"SELECT p.col, SUM(l.Cantidad) FROM p JOIN Lluvias l ON l.Fecha >= p.desde AND l.Fecha < p.hasta "
                               u"GROUP BY 1"_s);
        st.bindAll(params);
        while (st.next())
            if (!st.value(1).isNull())
                t.fijar(kFilaLluvia, st.value(0).toInt(), st.value(1).toDouble());
    });
    if (!lluvia)
        ceros(kFilaLluvia, kFilaLluvia);
    // The periods are read together; the bar takes each period's step,
    // 100 / n more, full from 90.
    for (int col = 1; col <= n; ++col)
        CorridaInforme::Reportar(progreso, ReproduccionPorTiempo::Avance(col, n));
    return t;
}

QString Celda(double valor) { return FormatoInforme::Patron(valor, 1); }

// Reads only the table and the dates in e, so Calcular must have run on the same e before.
QStringList Pagina(const TablaIndicadores& t, const ParametrosInforme& e, Medida medida)
{
    const Miembro& m = De(medida);
    const int n = t.columnas();
    // The periods share 65% as if there were one more of them: 4 periods get 65 / 5 = 13% each,
    // beside the 25% of the label column. The extra one also keeps the division valid with no
    // periods.
    const QString ancho = FormatoInforme::TextoNumero(65.0 / (n + 1));
    const QString celda = QString::fromLatin1(m.celda);
    QStringList l;
    l << u"<H2>"_s + QString::fromLatin1(m.titulo) + u"</H2>"_s << u"<TABLE width='90%'>"_s;
    l << u"<TR ID='Desde'>"_s << u"<TH  width='25%'>&nbsp;</TH>"_s;
    for (int c = 1; c <= n; ++c)
        l << u"<TH  width='"_s + ancho + u"%'>"_s + FormatoInforme::FechaMesDia(e.FechasDesde[size_t(c)]) + u"</TH>"_s;
    l << u"</TR>"_s << u"<TR ID='Hasta'>"_s << u"<TH  width='25%'>&nbsp;</TH>"_s;
    for (int c = 1; c <= n; ++c)
        l << u"<TH  WIDTH='"_s + ancho + u"%'>"_s + FormatoInforme::FechaMesDia(e.FechasHasta[size_t(c)]) + u"</TH>"_s;
    l << u"</TR>"_s << u"<TR>"_s << u"<TD><BR><BR></TD>"_s << u"</TR>"_s;
    l << u"<TR>"_s << u"<TD class='Tit1'>INTERVALOS</TD>"_s;
    for (int c = 1; c <= n; ++c)
        l << u"<TD>&nbsp;</TD>"_s;
    l << u"</TR>"_s << u"<TR>"_s << u"<TD class='Tit2'>&nbsp;</TD>"_s;
    // The name is common to the row and the id adds the column, as in HumedadPorTiempo2 for the
    // second period.
    for (int c = 1; c <= n; ++c)
        l << QStringLiteral("<TD name='%1' id='%1%2'><img src='res/Grafico.jpg' onmouseover=\"style.cursor='hand'\"></TD>")
                 .arg(celda)
                 .arg(c);
    l << u"</TR>"_s << u"<TR>"_s << u"<TD><BR></TD>"_s << u"</TR>"_s;
    l << u"<TR>"_s << u"<TD class='Tit2'>&nbsp;Hora</TD>"_s;
    for (int c = 1; c <= n; ++c)
        l << u"<TD>&nbsp;</TD>"_s;
    l << u"</TR>"_s;
    for (int h = 0; h < 24; ++h) {
        l << kFila.arg(h + 1) << QStringLiteral("<TD class='Elem'>&nbsp;&nbsp;%1</TD>").arg(h);
        for (int c = 1; c <= n; ++c)
            l << u"<TD>"_s + Celda(t.valor(h + 1, c)) + u"</TD>"_s;
        l << u"</TR>"_s;
    }
    // The period's average: of its non-zero hours only.
    l << kFila.arg(25) << u"<TD class='Elem'>&nbsp;&nbsp;Promedio período</TD>"_s;
    for (int c = 1; c <= n; ++c) {
        // If the only hours with readings average 20 and 24, the result is 44 / 2 = 22, not 44 /
        // 24. With no such hour it is 0 and nothing is divided.
        double suma = 0;
        int horas = 0;
        for (int h = 1; h <= 24; ++h)
            if (t.valor(h, c) != 0) {
                suma += t.valor(h, c);
                ++horas;
            }
        l << u"<TD>"_s + Celda(horas ? suma / horas : 0) + u"</TD>"_s;
    }
    l << u"</TR>"_s << u"<TR>"_s << u"<TD><BR></TD>"_s << u"</TR>"_s;
    l << kFila.arg(26) << u"<TD class='Elem'>&nbsp;&nbsp;Milímetros de lluvia</TD>"_s;
    for (int c = 1; c <= n; ++c)
        l << u"<TD>"_s + Celda(t.valor(kFilaLluvia, c)) + u"</TD>"_s;
    l << u"</TR>"_s << u"</TABLE>"_s << u"<HR color='White'>"_s;
    return l;
}

// The measure is captured by value because the descriptor is used after this call has ended. The
// device is asked for at each run, so a later FijarDispositivo takes effect without installing
// again.
void Instalar()
{
    const auto familia = [](Informe informe, Medida medida) {
        return DescriptorInforme{informe, 8, int(medida), PeriodoInforme::PorTiempo, DatosPrevios::Ninguno,
                                 [medida](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                                          QStringList& cuerpo, const Progreso& p) {
                                     // A failure goes to the handler under the report's own name.
                                     const QString nombre = QString::fromLatin1(De(medida).celda);
                                     ReproduccionPorTiempo::AtraparCorrida(nombre, [&] {
                                         // Comes first because it also fills the dates that Pagina
                                         // prints.
                                         const TablaIndicadores t = Calcular(c, e, medida, Dispositivo(), p);
                                         // One statement of the trap; gone on past, the page is
                                         // still written from the table.
                                         AvisoInforme::Sentencia(nombre, [&] { t.GuardarInformePorTiempo(c); });
                                         cuerpo << Pagina(t, e, medida);
                                         return true;
                                     });
                                 }};
    };
    CatalogoInformes::Instalar(familia(Informe::TemperaturaPorTiempo, Medida::Temperatura));
    CatalogoInformes::Instalar(familia(Informe::HumedadPorTiempo, Medida::Humedad));
    CatalogoInformes::Instalar(familia(Informe::ITHPorTiempo, Medida::ITH));
}

}  // namespace ClimaPorTiempo

namespace ClimaPorTiempo {

// Lists each device once if it has a reading from desde to hasta, both days whole: the upper bound
// is the day after hasta, exclusive. Readings without a device are passed over, and the list is
// empty when none remain.
QList<int> DispositivosEntre(db::Connection& c, const QDate& desde, const QDate& hasta)
{
    auto st = c.prepare(u"SELECT DISTINCT NumeroDispositivo FROM RegistroITH WHERE Fecha >= ? AND Fecha < ? "
                        u"AND NumeroDispositivo IS NOT NULL"_s);  // the file's order: the dialog sorts nothing
    st.bindAll({desde, hasta.addDays(1)});
    QList<int> r;
    while (st.next())
        r << st.value(0).toInt();
    return r;
}

}  // namespace ClimaPorTiempo
