/*
 * Writes the milk and meat pages by breed purity as HTML lines, taking the figures from an
 * indicator table already computed. Each page opens the shared frame, then walks a fixed sequence
 * of labels while a running counter supplies both the row id and the table row. The labels' order
 * therefore ties them to their figures: adding, dropping or moving one shifts every later row. The
 * database is used only for the breed names in the heading.
 */
#include "reports/PaginasPureza.h"

#include "core/ParametrosInforme.h"
#include "reports/ColumnasPureza.h"
#include "reports/IndicadoresCarne.h"
#include "reports/PaginaPureza.h"
#include "reports/TablaIndicadores.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace PaginasPureza {

namespace {

// The trailing space separates the heading from the breed name appended to it.
const QString kCabecera = u"Producción por Raza "_s;

// Page rows are numbered from the first milk row: Fila k shows row 150 + k.
constexpr int kDesplazamiento = 150;

}  // namespace

QStringList Leche(db::Connection& c, const TablaIndicadores& t, const ParametrosInforme& e)
{
    // Declared before the page object, which keeps a reference to it.
    const ColumnasPureza columnas = ColumnasPureza::DesdeEstado(e);
    QStringList l;
    PaginaPureza p(columnas, l);
    // Leaving at a breed-name read returns an empty list, since the heading writes nothing in that
    // case.
    if (!p.Encabezado(c, kCabecera, u"ImprimirProduccionGeneticaLec"_s))
        return l;
    int fila = 1;
    auto valor = [&](const QString& rotulo, int decimales) {
        // One counter drives both numbers: Fila1 shows table row 151, and the step afterwards
        // readies the next label.
        p.Valor(t, fila, rotulo, fila + kDesplazamiento, decimales);
        ++fila;
    };
    // The first two title rows carry one filler more than the columns.
    p.Espaciador(PaginaPureza::kEspacioSeccion);
    p.Titulo(u"<TD class='Tit1'>PRODUCCION LECHE (litros)</TD>"_s, 1);
    p.Vacia();
    p.Espaciador(PaginaPureza::kEspacioSubseccion);
    p.Titulo(u"<TD class='Tit2'>&nbsp;Lactancias vigentes</TD>"_s, 1);
    const std::pair<const char16_t*, int> vigentes[] = {
        {u"Inventario hembras", 0}, {u"No. hembras en ordeño", 0},  {u"% hembras en producción", 1},
        {u"Días en producción", 0}, {u"Prod. Prom. Hembra/día", 1}, {u"Producción día", 0},
        {u"Prod. total", 0}};
    // The seven current-lactation figures take Fila1 to Fila7, table rows 151 to 157.
    for (const auto& [rotulo, decimales] : vigentes)
        valor(QString::fromUtf16(rotulo), decimales);
    p.Espaciador(u"<TD><BR><TD>"_s);
    p.TituloGrafico(u"<TD class='Tit2'>&nbsp;Prod. por días de lactancia (lts.)</TD>"_s, u"LecheMes"_s);
    valor(u"1er día"_s, 1);
    // Day 1 took Fila8, so these ten points fill Fila9 to Fila18, table rows 159 to 168.
    for (int d : {30, 60, 90, 120, 150, 180, 210, 240, 270, 305})
        valor(u"%1 días"_s.arg(d), 1);
    p.Espaciador(PaginaPureza::kEspacioSubseccion);
    p.Subseccion(u"Lactancias terminadas"_s);
    const std::pair<const char16_t*, int> terminadas[] = {
        {u"Lactancias", 0},       {u"Duración lactancias", 0}, {u"Días secos", 0},
        {u"Litros lactancia", 0}, {u"Litros/hembra/día", 1},   {u"Leche en 305 días", 0}};
    // The last six rows are Fila19 to Fila24, ending at table row 174, just before the meat rows
    // begin.
    for (const auto& [rotulo, decimales] : terminadas)
        valor(QString::fromUtf16(rotulo), decimales);
    p.Espaciador(u"<TD><BR><BR><TD>"_s);
    p.Linea(u"</TABLE>"_s);
    p.Linea(u"<HR color='white'>"_s);
    return l;
}

QStringList Carne(db::Connection& c, const TablaIndicadores& t, const ParametrosInforme& e)
{
    const ColumnasPureza columnas = ColumnasPureza::DesdeEstado(e);
    QStringList l;
    PaginaPureza p(columnas, l);
    if (!p.Encabezado(c, kCabecera, u"ImprimirProduccionGenetica"_s))
        return l;
    // Continues the numbering after the 24 milk rows, so the first meat label reads table row 175.
    int fila = 25;
    auto valor = [&](const QString& rotulo) {
        p.Valor(t, fila, rotulo, fila + kDesplazamiento, 0);
        ++fila;
    };
    // The growth-curve icons: the female's take the hand on hover, the
    // male's on a click.
    auto curva = [&](bool hembra) {
        p.Linea(u"<TR>"_s);
        p.Linea(u"<TD class='Tit2'>Curva de crecimiento</TD>"_s);
        for (int k = 1; k <= p.columnas(); ++k)
            p.Linea((hembra ? u"<TD Name='PesoMesHembra' id='PesoMesHembra%1'><img src='res/Grafico.jpg' "
                              u"onmouseover=\"style.cursor='hand'\"></TD>"_s
                            : u"<TD name='PesoMesMacho' id='PesoMesMacho%1'><img src='res/Grafico.jpg' "
                              u"onclick=\"style.cursor='hand'\"></TD>"_s)
                        .arg(k));
        p.Linea(u"</TR>"_s);
        valor(u"Nacimiento"_s);
        valor(u"1 mes"_s);
        // Steps are monthly up to 12, then two-monthly: k = 12 gives 12 months, 13 gives 14 and 14
        // gives 16. The bound comes from the meat indicators, so changing it moves every row after
        // the curve.
        for (int k = 2; k < IndicadoresCarne::kCubetas; ++k)
            valor(u"%1 meses"_s.arg(k <= 12 ? k : 2 * (k - 6)));
    };
    auto peso = [&](bool hembra) {
        p.Espaciador(u"<TD><BR><TD>"_s);
        p.Titulo(hembra ? u"<TD class='Tit2'>Peso hembra (kgs)</TD>"_s
                        : u"<TD class='Tit2'>&nbsp;Peso macho (kgs)</TD>"_s);
        valor(u"Edad destete"_s);
        valor(u"Peso destete"_s);
        curva(hembra);
    };
    p.Espaciador(PaginaPureza::kEspacioSeccion);
    p.Seccion(u"PRODUCCION CARNE"_s);
    p.Vacia();
    // Females must come first, as the counter runs on: each call uses kCubetas + 2 rows, two for
    // weaning and the rest for the curve.
    peso(true);
    peso(false);
    const QString clases[] = {u"Hembras lactantes"_s,        u"Machos lactantes"_s,       u"Hembras crecimiento I"_s,
                              u"Machos crecimiento I"_s,     u"Hembras crecimiento II"_s, u"Machos crecimiento II"_s,
                              u"Hembras en edad de aptas"_s, u"Machos de ceba"_s,         u"Hemb.Adult."_s,
                              u"Reproductores"_s};
    p.Espaciador(u"<TD><BR><TD>"_s);
    p.Subseccion(u"Total kilos"_s);
    // Ten classes and their total take eleven rows. The exit-weight block below repeats the same
    // list, so a class there sits eleven table rows further on.
    for (const QString& clase : clases)
        valor(clase);
    valor(u"Kg. totales"_s);
    p.Espaciador(PaginaPureza::kEspacioSubseccion);
    p.Subseccion(u"Peso salida"_s);
    for (const QString& clase : clases)
        valor(clase);
    valor(u"Kgs Total"_s);
    p.Linea(u"</TABLE>"_s);
    p.Linea(u"<HR color='white'>"_s);
    return l;
}

}  // namespace PaginasPureza
