/*
 * Builds the meat production tree as a list of HTML lines and hands it to the writer for the given
 * path. The rows are read first, then a frame with the captions and the farm box is laid down, and
 * the derived figures go on top as value boxes. The figures climb the tree: births, culls and
 * deaths give weaned calves per birth, then per year, then the total and its kilos. One flag is
 * shared by all the row reads, and once it is set the page stays at its bare frame.
 */
#include "core/db/DbError.h"
#include "reports/FormatoInforme.h"
#include "reports/PaginasArbol.h"

#include <cmath>

using namespace Qt::StringLiterals;
using namespace PaginaArbol;

namespace PaginasArbol {

namespace {

const Rotulo kRotulos[] = {
    {"Kg de carne Desteto/Período", "537px", "4px", "172px"},
    {"Crías Destetas", "333px", "68px", "85px"},
    {"Peso Destete", "748px", "68px", "86px"},
    {"Crías Destetas /Hembra/Año", "446px", "125px", "170px"},
    {"Finca:", "11px", "30px", "40px", "17px"},
    {" Fecha Inicial:", "11px", "53px", "86px", "18px"},
    {"FechaFinal:", "11px", "79px", "75px", "18px"},
    {"Partos Hembra /Año", "363px", "178px", "119px"},
    {"Crías Destetas /Parto", "571px", "178px", "148px"},
    {"Años Hembra Acumulados", "249px", "125px", "156px"},
    {"Arbol de Análisis de la Producción de Carne ", "11px", "4px", "384px", "20px", "12pt", true},
    {"Nacidos Vivos/Parto", "431px", "231px", "118px"},
    {"% Mortalidad Predestete", "571px", "231px", "147px"},
    {"Peso Nacimiento", "677px", "125px", "98px"},
    {"Peso Ganado", "831px", "125px", "77px"},
    {"Ganancia Diaria ", "748px", "178px", "96px"},
    {"Edad Destete", "881px", "178px", "80px"},
    {"% Descarte Crías", "745px", "231px", "102px"},
};

const Caja kFinca{"lblFinca", "119px", "30px", "375px"};

}  // namespace

QStringList PaginaCarne(const Datos& d)
{
    QStringList l = Marco(Pagina::Carne, kRotulos, kFinca, d);

    // Every indicator by its whole part; an empty one is told, then counts 0.
    bool salir = false;
    // The whole part is taken row by row, before any sum: births of 10.6 and 5.7 count as 15, not
    // 16.
    auto fila = [&](int n) { return std::floor(NumeroDeFila(d, n, u"ImprimirArbolProduccionCarne"_s, salir)); };
    const double nacidas = fila(23), descartes = fila(26), muertes = fila(29);
    const double partos = fila(114) + fila(101);
    const double anios = fila(151) + fila(152);
    const double edad = fila(175), pesoDestete = fila(176), pesoNacimiento = fila(177);

    // With 90 born, 100 births, 9 culled, 18 dead and 125 years: 0.9 per birth, less 10 % and 20 %
    // of it, leaves 0.63; times 0.8 births a year and 125 years gives 63, which is 90 - 9 - 18.
    const double vivosPorParto = partos == 0 ? 0.0 : nacidas / partos;
    const double descarte = nacidas < 1 ? 0.0 : descartes / nacidas * 100;
    const double mortalidad = nacidas < 1 ? 0.0 : muertes / nacidas * 100;
    const double destetadasPorParto =
        vivosPorParto - vivosPorParto * (descarte / 100) - vivosPorParto * (mortalidad / 100);
    const double partosPorAnio = anios == 0 ? 0.0 : partos / anios;
    const double destetadasPorAnio = partosPorAnio * destetadasPorParto;
    const double destetadas = anios * destetadasPorAnio;
    // Without a weaning weight the gain is 0 rather than the birth weight turned negative.
    const double ganado = pesoDestete != 0 ? pesoDestete - pesoNacimiento : 0.0;
    const double diaria = edad != 0 ? ganado / edad : 0.0;
    const double kilos = pesoDestete * destetadas;
    // The check waits until all rows are read, so nothing computed from a refused row reaches a
    // box.
    if (salir)
        return l;

    auto patron = [](double v, QStringView p) { return FormatoInforme::PatronNumerico(v, p); };
    l << LineaCaja({"lblNacidosVivosPorParto", "11.59cm", "6.589cm", "106px"}, patron(vivosPorParto, u"###0.##"))
      << LineaCaja({"lblPorcentajeDescarteCrias", "19.606cm", "6.51cm", "106px"}, patron(descarte, u"###0.##"))
      << LineaCaja({"lblMortalidadPredestete", "15.9cm", "6.51cm", "106px"}, patron(mortalidad, u"###0.##"))
      << LineaCaja({"lblCriasDestetasPorParto", "15.611cm", "5.105cm", "106px"}, patron(destetadasPorParto, u"###0.##"))
      << LineaCaja({"lblPartosHembraPorAno", "9.71cm", "5.105cm", "106px"}, patron(partosPorAnio, u"##0.##"))
      << LineaCaja({"lblPartosNovillaAno", "12.593cm", "3.703cm", "106px"}, patron(destetadasPorAnio, u"###0.##"))
      << LineaCaja({"lblAnosHembraAcumulados", "6.8cm", "3.703cm", "106px"}, FormatoInforme::TextoNumero(anios))
      << LineaCaja({"lblCriasDestetas", "8.598cm", "2.197cm", "106px"}, patron(destetadas, u"###,###,###0.#"))
      << LineaCaja({"lblEdadDestete", "23.203cm", "5.105cm", "85px"}, FormatoInforme::TextoNumero(edad))
      << LineaCaja({"lblPesoDestete", "19.5cm", "2.197cm", "106px"}, patron(pesoDestete, u"###,###0.#"))
      << LineaCaja({"lblPesoNacimiento", "18.098cm", "3.703cm", "85px"}, patron(pesoNacimiento, u"###0.#"))
      << LineaCaja({"lblPesoGanado", "21.986cm", "3.703cm", "85px"}, patron(ganado, u"###,###0.#"))
      << LineaCaja({"lblGananciaDiaria", "20.003cm", "5.105cm", "85px"}, patron(diaria, u"###0.###"))
      << LineaCaja({"lblKgsCarneDestetaPeriodo", "15.001cm", "0.61cm", "106px"}, patron(kilos, u"###,###,###"));
    l << Cierre();
    return l;
}

bool ImprimirArbolProduccionCarne(db::Connection& c, const QString& ruta, QString* error)
{
    const Datos d = Leer(c, kFilasCarne);
    // A page cut short goes to the writer like a full one; the result tells only how the writing
    // went.
    return Escribir(ruta, PaginaCarne(d), error);
}

}  // namespace PaginasArbol
