/*
 * Works out a table of indicators per interval, stores it and writes it as lines of HTML. Generar
 * runs the steps in order: Calcular reads the data and fills the table, the table is saved, and
 * ImprimirDronPorTiempo turns the same table into the page. Calcular also writes the column dates
 * into the parameters object, and the page takes its two date rows from there, so printing must
 * follow Calcular with that same object. Tables, dates and page columns count from 1, while the
 * vectors read count from 0.
 */
#include "reports/InformeDron.h"

#include "climate/DronPorTiempo.h"
#include "core/ParametrosInforme.h"
#include "reports/AvisoInforme.h"
#include "reports/CorridaInforme.h"
#include "reports/FormatoInforme.h"
#include "reports/ReproduccionPorTiempo.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace InformeDron {

namespace {

// Several page rows may share one `fuente`. With `mcal` a stored 6.4 becomes 6.4 / 0.64 / 4.18,
// about 2.39; the table itself keeps 6.4.
struct FilaPagina {
    const char16_t* etiqueta;
    int fuente;  // the InformePorTiempo row
    int decimales;
    bool mcal;  // divided by 0.64, then by 4.18
};

// Energy twice: as stored (MJ) and as metabolisable energy in Mcal.
const FilaPagina kFilas[] = {
    {u"Enl Mjul", 1, 2, false},  {u"EM Mcal", 1, 2, true},    {u"Proteina", 2, 1, false}, {u"FDN", 3, 1, false},
    {u"FDA", 4, 1, false},       {u"Aforo", 5, 1, false},     {u"CO2", 6, 1, false},      {u"Potasio", 7, 1, false},
    {u"Fósforo", 8, 1, false},   {u"Magnesio", 9, 1, false},  {u"Calcio", 10, 1, false},  {u"Cobre", 11, 1, false},
    {u"Hierro", 12, 1, false},   {u"Zinc", 13, 1, false},     {u"Manganeso", 14, 1, false}, {u"Boro", 15, 1, false},
    {u"Azufre", 16, 1, false},
};

const QString kProcedimiento = QStringLiteral("DronPorTiempo");

}  // namespace

qint32& PotreroElegido()
{
    // One value for the whole process: what a caller assigns through the reference stays for later
    // runs until it is assigned again.
    static qint32 potrero = 0;
    return potrero;
}

TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, qint32 potrero)
{
    // Each read is handed to the lambda, so a failure is dealt with around that read alone and the
    // lambda's result goes back to the reading code.
    const std::vector<DronPorTiempo::Columna> columnas =
        DronPorTiempo::Calcular(*c, e, potrero, [](const std::function<void()>& lectura) {
            return AvisoInforme::Sentencia(kProcedimiento, lectura);
        });
    // The dates come from a separate call and are paired with the columns by position, so both
    // vectors must keep the same order.
    const std::vector<DronPorTiempo::Intervalo> iv = DronPorTiempo::Intervalos(e);
    TablaIndicadores t(1, DronPorTiempo::kFilas, int(columnas.size()));
    for (size_t col = 0; col < columnas.size(); ++col) {
        // Column 0 of the vectors goes to index 1 of the date lists and to column 1 of the table.
        e.FechasDesde[col + 1] = iv[col].desde;
        e.FechasHasta[col + 1] = iv[col].hasta;
        for (int f = 0; f < DronPorTiempo::kFilas; ++f)
            t.fijar(f + 1, int(col) + 1, columnas[col][size_t(f)]);
    }
    return t;
}

QStringList ImprimirDronPorTiempo(const TablaIndicadores& tabla, const ParametrosInforme& e)
{
    const int n = tabla.columnas();
    // The label column takes 25% and the others share 65% in n + 1 parts: four intervals get 13%
    // each. The extra part also keeps the division valid when there are no columns.
    const QString ancho = FormatoInforme::TextoNumero(65.0 / double(n + 1));
    QStringList l;
    l << u"<H2>Dron por tiempo</H2>"_s << u"<TABLE width='90%'>"_s;
    l << u"<TR ID='Desde'>"_s << u"<TH  width='25%'>&nbsp;</TH>"_s;
    for (int j = 1; j <= n; ++j)
        l << u"<TH  width='%1%'>%2</TH>"_s.arg(ancho, FormatoInforme::FechaMesDia(e.FechasDesde[size_t(j)]));
    l << u"</TR>"_s;
    l << u"<TR ID='Hasta'>"_s << u"<TH  width='25%'>&nbsp;</TH>"_s;
    for (int j = 1; j <= n; ++j)
        l << u"<TH  WIDTH='%1%'>%2</TH>"_s.arg(ancho, FormatoInforme::FechaMesDia(e.FechasHasta[size_t(j)]));
    l << u"</TR>"_s;
    l << u"<TR>"_s << u"<TD><BR><BR></TD>"_s << u"</TR>"_s;
    l << u"<TR>"_s << u"<TD class='Tit1'>INTERVALOS</TD>"_s;
    for (int j = 1; j <= n; ++j)
        l << u"<TD>&nbsp;</TD>"_s;
    l << u"</TR>"_s;
    l << u"<TR>"_s << u"<TD><BR></TD>"_s << u"</TR>"_s;
    l << u"<TR>"_s << u"<TD class='Tit2'>&nbsp;Indicador</TD>"_s;
    for (int j = 1; j <= n; ++j)
        l << u"<TD>&nbsp;</TD>"_s;
    l << u"</TR>"_s;
    int k = 0;
    for (const FilaPagina& f : kFilas) {
        // The id follows the position on the page, not the table row: "Fila3" is Proteina, read
        // from row 2.
        ++k;
        l << u"<TR class='Normal' id='Fila%1' onmouseover=\"style.cursor='hand'; style.color='brown'\" "
             u"onmouseout=\"style.color='black'\">"_s.arg(k);
        l << u"<TD class='Elem'>&nbsp;&nbsp;"_s + QString::fromUtf16(f.etiqueta) + u"</TD>"_s;
        for (int j = 1; j <= n; ++j)
        {
            const double v = tabla.valor(f.fuente, j);
            l << u"<TD>"_s + FormatoInforme::Patron(f.mcal ? v / 0.64 / 4.18 : v, f.decimales) + u"</TD>"_s;
        }
        l << u"</TR>"_s;
    }
    l << u"</TABLE>"_s << u"<HR color='White'>"_s;
    return l;
}

TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                         const Progreso& progreso)
{
    CorridaInforme::Reportar(progreso, 0);
    TablaIndicadores t = Calcular(c, e, PotreroElegido());
    // Gone on past, nothing is stored and the page is still written.
    AvisoInforme::Sentencia(kProcedimiento, [&] { t.GuardarInformePorTiempo(c); });
    // The intervals are read together; the bar takes each one's step.
    const int n = t.columnas();
    for (int col = 1; col <= n; ++col)
        CorridaInforme::Reportar(progreso, ReproduccionPorTiempo::Avance(col, n));
    // Without columns the loop above reports nothing, so the end of the bar is reported here.
    if (n == 0)
        CorridaInforme::Reportar(progreso, 100);
    cuerpo << ImprimirDronPorTiempo(t, e);
    return t;
}

}  // namespace InformeDron
