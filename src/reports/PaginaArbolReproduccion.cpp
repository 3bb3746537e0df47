/*
 * Builds the reproduction tree as HTML lines and hands it to the writer for the given path. A
 * local table drives the first part: it pairs each row with its box and says whether the row is
 * also needed as a number. The numbers are collected in a map and give the births per year, the
 * totals and the interval to calving, written in a second group of boxes. One figure, the age at
 * which young females are fit, comes from the categories table and not from the rows, so it is
 * queried separately and passed in.
 */
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/FormatoInforme.h"
#include "reports/PaginasArbol.h"

#include <cmath>

using namespace Qt::StringLiterals;
using namespace PaginaArbol;

namespace PaginasArbol {

namespace {

const Rotulo kRotulos[] = {
    {"Partos en el período:", "559px", "8px", "121px"},
    {"Partos Hembra/Año", "10.292cm", "1.798cm", "121px"},
    {"Años Hembra Acumulado", "707px", "68px", "149px"},
    {"Inter Parto -Servicio", "106px", "351px", "120px"},
    {"Inter Servicio-Concepción", "249px", "351px", "152px"},
    {"Intervalo Parto-Concepción", "158px", "295px", "159px"},
    {"Gestación", "45px", "295px", "66px"},
    {"Partos Hemb.Adult", "117px", "185px", "129px"},
    {"Años Hemb.Adult.", "268px", "181px", "107px"},
    {"Partos Hemb.Adult/Año", "178px", "125px", "146px"},
    {"Intervalo apta parto Hemb.Crec.", "510px", "238px", "192px"},
    {"Partos Hemb.Crec./Año", "616px", "125px", "135px"},
    {"Intervalo entre partos", "91px", "238px", "134px"},
    {"Finca:", "15px", "6px", "40px", "17px", "10pt"},
    {"Fecha Inicial:", "15px", "34px", "86px", "18px"},
    {"FechaFinal:", "15px", "64px", "75px", "18px"},
    {"Edad de Apta", "533px", "351px", "155px"},
    {"Edad Concepción", "677px", "351px", "155px"},
    {"Gestación", "484px", "295px", "60px"},
    {"Inter Apta - Concepción Hemb.Crec.", "582px", "295px", "209px"},
    {"Partos Hemb.Crec.", "548px", "185px", "107px"},
    {"Años Hemb.Crec.", "718px", "185px", "107px"},
};

const Caja kFinca{"lblFinca", "83px", "6px", "448px"};

}  // namespace

QStringList PaginaReproduccion(const Datos& d, int edadApta)
{
    QStringList l = Marco(Pagina::Reproduccion, kRotulos, kFinca, d);

    // The twelve rows in order, each box written before the page takes its
    // row as a number (to add or divide it): an empty one is told, then
    // counts 0; leaving ends the page there.
    bool salir = false;
    // Holds only the rows marked numero. Reading another one gives 0 without a notice, so a row
    // used in the sums below must keep that mark.
    std::map<int, double> r;
    auto plano = [&](int n) { return TextoPlano(d.fila(n)); };
    // The order of the entries sets both the order of the boxes and the order in which empty rows
    // are told. A row not marked numero is only shown, so when empty it cannot end the page.
    const struct {
        int fila;
        Caja caja;
        bool entera;    // the box shows the whole part
        bool numero;    // the page counts the row
    } recorrido[] = {
        {99, {"lblEdadConcepcionNovillas", "18.6cm", "9.71cm", "106px"}, true, false},
        {100, {"lblIntervaloAptaConcepcionNovillas", "16.51cm", "8.202cm", "106px"}, false, true},
        {101, {"lblPartosNovillas", "14.394cm", "5.291cm", "106px"}, false, true},
        {103, {"lblPartosNovillasGestacion", "12.09cm", "8.202cm", "106px"}, false, true},
        {106, {"lblIntervaloPartoServicio", "2.911cm", "9.71cm", "106px"}, false, false},
        {112, {"lblIntervaloServicioConcepcion", "7.196cm", "9.71cm", "106px"}, false, false},
        {113, {"lblIntervaloPartoConcepcion", "5.001cm", "8.202cm", "106px"}, false, false},
        {114, {"lblPartosVacas", "2.7cm", "5.212cm", "106px"}, false, true},
        {115, {"lblIntervaloEntrePartos", "2.804cm", "6.693cm", "106px"}, false, false},
        {116, {"lblPartosVacasGestación", "0.61cm", "8.202cm", "106px"}, false, false},
        {151, {"lblAnosVaca", "6.589cm", "5.212cm", "106px"}, false, true},
        {152, {"lblAnosNovilla", "18.6cm", "5.291cm", "106px"}, false, true},
    };
    for (const auto& k : recorrido) {
        l << LineaCaja(k.caja, k.entera ? TextoParteEntera(d.fila(k.fila)) : plano(k.fila));
        if (k.numero) {
            // The number keeps its decimals here; entera affects only the text in the box. If row
            // 101 asks to leave, the page ends after the boxes of 99, 100 and 101.
            r[k.fila] = NumeroDeFila(d, k.fila, u"ImprimirArbolReproduccion"_s, salir);
            if (salir)
                return l;
        }
    }
    const double r101 = r[101], r114 = r[114], r151 = r[151], r152 = r[152];
    // Each step rounds to the even whole number (10.5 + 150 → 160).
    const qint64 aptaParto = qint64(std::nearbyint(double(qint64(std::nearbyint(r[100]))) + r[103]));
    // The overall rate further down divides total births by total years and is not the mean of
    // these two: 90 / 100 and 16 / 20 give 0.9 and 0.8, but 106 / 120 is about 0.88.
    const double adultas = r151 == 0 ? 0.0 : r114 / r151;
    const double crecimiento = r152 == 0 ? 0.0 : r101 / r152;
    const double anios = r151 + r152;
    const double partos = r101 + r114;

    l << LineaCaja({"lblEdadAptaNovillas", "14.209cm", "9.71cm", "106px"}, QString::number(edadApta))
      << LineaCaja({"lblIntervaloAptaPartoNovillas", "14.394cm", "6.693cm", "106px"}, QString::number(aptaParto))
      << LineaCaja({"lblPartosVacaAno", "4.605cm", "3.703cm", "106px"}, FormatoInforme::PatronNumerico(adultas, u"#0.##"))
      << LineaCaja({"lblPartosNovillaAno", "16.403cm", "3.703cm", "106px"},
                   FormatoInforme::PatronNumerico(crecimiento, u"#0.##"))
      << LineaCaja({"lblPartosHembraAno", "10.688cm", "2.197cm", "106px"},
                   anios != 0 ? FormatoInforme::PatronNumerico(partos / anios, u"#0.##") : u"0"_s)
      << LineaCaja({"lblAnosHembraAcumulado", "19.393cm", "2.197cm", "106px"}, FormatoInforme::TextoNumero(anios))
      << LineaCaja({"lblPartosEnElPeríodo", "15.001cm", "0.61cm", "106px"}, FormatoInforme::TextoNumero(partos));
    l << Cierre();
    return l;
}

bool ImprimirArbolReproduccion(db::Connection& c, const QString& ruta, QString* error)
{
    const Datos d = Leer(c, kFilasReproduccion);
    int edadApta = 0;
    // MAX over no matching row yields null, and the age then stays 0. The category is found by its
    // exact label, so renaming it in the table has the same effect.
    const QVariant v = c.scalar(u"SELECT MAX(Maxima) FROM Categorias WHERE Etiqueta = 'Hembra Crecimiento II'"_s);
    if (!v.isNull())
        edadApta = int(std::nearbyint(v.toDouble()));
    return Escribir(ruta, PaginaReproduccion(d, edadApta), error);
}

}  // namespace PaginasArbol
