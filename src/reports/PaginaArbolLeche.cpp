/*
 * Builds the milk production tree as HTML lines and hands it to the writer for the given path.
 * Most boxes show a table row as it comes; only the count of dry females and the length of the
 * period are worked out here. Boxes and number reads alternate on purpose, because a read that
 * asks to leave ends the page with the boxes written so far.
 */
#include "core/db/DbError.h"
#include "reports/FormatoInforme.h"
#include "reports/PaginasArbol.h"

#include <cmath>

using namespace Qt::StringLiterals;
using namespace PaginaArbol;

namespace PaginasArbol {

namespace {

// The inventory caption appears twice because the tree uses that figure in two branches, beside
// the females in milk and beside the dry ones. Row 151 fills both boxes.
const Rotulo kRotulos[] = {
    {"Fecha Inicial:", "64px", "53px", "86px", "18px"},
    {"FechaFinal:", "64px", "79px", "75px", "18px"},
    {"Lts de leche/Período", "499px", "8px", "124px"},
    {"Producción/Día", "329px", "68px", "92px"},
    {"Período", "726px", "68px", "52px"},
    {"Hembras En Producción", "469px", "125px", "157px"},
    {"Finca:", "64px", "30px", "40px", "17px", "10pt"},
    {"Invent. Prom. Hembras", "363px", "178px", "159px"},
    {"% Hembras en Producción", "578px", "178px", "164px"},
    {"Prom. Lts/hembra/dia", "170px", "125px", "139px"},
    {"Arbol de Producción de Leche", "64px", "4px", "206px", "17px", "10pt"},
    {"Invent. Prom. Hembras", "12.593cm", "6.111cm", "139px"},
    {"No Hembras Secas", "711px", "231px", "109px"},
    {"Leche Prom Curva", "242px", "178px", "110px"},
    {"Días Producción", "117px", "178px", "100px"},
    {"Fecha Inicial", "650px", "125px", "73px"},
    {"Fecha Final", "797px", "125px", "67px"},
};

const Caja kFinca{"lblFinca", "119px", "30px", "375px"};

}  // namespace

QStringList PaginaLeche(const Datos& d)
{
    QStringList l = Marco(Pagina::Leche, kRotulos, kFinca, d);

    // The dry females: the inventory less the females in milk, each by its
    // whole part. An empty one is told and leaves the count as it was;
    // leaving ends the page there.
    const QString escritor = u"ImprimirArbolProduccionLeche"_s;
    bool salir = false;
    const QVariant r151 = d.fila(151);
    const QVariant r152 = d.fila(152);
    l << LineaCaja({"lblInventarioPromedioVacas1", "12.807cm", "6.51cm", "106px"}, TextoParteEntera(r151));
    // Flooring comes before the subtraction: 120.7 and 80.9 give 120 - 80 = 40, where the floor of
    // the difference would be 39.
    double secas = std::floor(NumeroDeFila(d, 151, escritor, salir));
    if (salir)
        return l;
    l << LineaCaja({"lblInventarioPromedioVacas2", "9.71cm", "5.105cm", "106px"}, TextoParteEntera(r151))
      << LineaCaja({"lblVacasEnProduccion", "12.593cm", "3.703cm", "106px"}, TextoPlano(r152));
    secas -= std::floor(NumeroDeFila(d, 152, escritor, salir));
    if (salir)
        return l;
    l << LineaCaja({"lblPorcentajeVacasEnProduccion", "15.611cm", "5.105cm", "106px"}, TextoPlano(d.fila(153)))
      << LineaCaja({"lblDiasEnProduccion", "125px", "193px", "85px"}, TextoPlano(d.fila(154)))
      << LineaCaja({"lblPromLtsVacaAno", "4.605cm", "3.703cm", "106px"},
                   FormatoInforme::PatronNumerico(d.fila(155), u"###.##"))
      << LineaCaja({"lblProduccionDia", "8.598cm", "2.197cm", "106px"},
                   FormatoInforme::PatronNumerico(d.fila(156), u"###,###,###,###"))
      << LineaCaja({"lblLtsLechePeriodo", "13.388cm", "0.61cm", "106px"},
                   FormatoInforme::PatronNumerico(d.fila(157), u"###,###,###,###"))
      << LineaCaja({"lblPromocionA150Dias", "6.51cm", "5.105cm", "85px"}, TextoPlano(d.fila(163)))
      << LineaCaja({"lblArbolFechaInicial", "17.092cm", "3.703cm", "85px"}, TextoFecha(d.inicial))
      << LineaCaja({"lblArbolFechaFinal", "20.798cm", "3.703cm", "85px"}, TextoFecha(d.final_));
    // The last day is not counted in: 1 to 31 January gives 30. If either date is invalid the box
    // stays empty.
    const QString periodo =
        d.inicial.isValid() && d.final_.isValid() ? QString::number(d.inicial.daysTo(d.final_)) : QString();
    l << LineaCaja({"lblPeriodo", "18.39cm", "2.197cm", "106px"}, periodo);
    // A row the table lacks leaves the count unwritten.
    const bool ambas = d.filas.count(151) && d.filas.count(152);
    // The cast keeps the count in plain digits, since QString::number on a double turns to an
    // exponent beyond six digits. A row that is present but empty still gives a count, with 0 in
    // its place.
    l << LineaCaja({"lblNoVacasSecas", "18.6cm", "6.51cm", "106px"}, ambas ? QString::number(qint64(secas)) : QString());
    l << Cierre();
    return l;
}

bool ImprimirArbolProduccionLeche(db::Connection& c, const QString& ruta, QString* error)
{
    const Datos d = Leer(c, kFilasLeche);
    // The error pointer is passed to the writer alone; reading the rows does not receive it.
    return Escribir(ruta, PaginaLeche(d), error);
}

}  // namespace PaginasArbol
