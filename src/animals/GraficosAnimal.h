#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace db {
class Connection;
}
struct ContenidoGrafico;
enum class FinPaso;

// The charts of one animal: each builder reads the animal's rows and fills a
// chart content, so what a chart shows is checked without a screen. A
// builder that finds nothing to draw says why and leaves the content as it
// was; the caller then makes no window.
namespace GraficosAnimal {

struct Medicion {
    QDate fecha;
    double valor = 0;
};

// Measurements joined by straight lines and sampled from the first to the
// last: once a day over a span of 9 days or less, else at `puntos` dates
// spread evenly (the last on the last measurement). An interval of two
// measurements of one day takes the later one, unless `sinDias` is given:
// then that interval's slope is a division by zero it reports (told whether
// the curve is the daily one); going on keeps the slope before it, so the
// point takes the earlier measurement, and false ends the sampling there
// (`dejado` set). Values rounded half to even when `redondear`.
std::vector<Medicion> Remuestrear(const std::vector<Medicion>& filas, int puntos, bool redondear,
                                  const std::function<bool(bool diaria)>& sinDias = {}, bool* dejado = nullptr);

// The age on `fecha` of an animal born on `nacimiento`, as chart axes show it.
QString EdadEn(const QDate& nacimiento, const QDate& fecha);

struct Resultado {
    bool dibujado = false;
    bool alFrente = false;  // an open chart of the caption was brought to the front
    bool interrumpido = false;  // a read failed and the central handler ended the chart
    QString titulo;   // the window's caption and the chart's title
    QString mensaje;  // why nothing was drawn
};

// Weighings of an animal, at most 20 points ("Pesajes - Animal " + nombre).
// The birth date, the count and the rows are steps 2, 3 and 4 of
// "GraficaPesaje" for the central handler, a weighing without a date step
// 16 (going on leaves it out); past any other failure nothing is drawn.
Resultado Pesaje(db::Connection& c, qint64 idAnimal, const QString& nombre, ContenidoGrafico& g);

// Measurements of `tabla`.`columna` of an animal in the embedded chart, at
// most 10 points, not rounded; false when the animal has none. The birth
// date and the count are step 1 of "GraficaMacho", the rows step 3, a row
// without a date step 7 (the only row) or 8 (going on leaves it out); when
// the handler ends the drawing `interrumpido` is set and the answer is
// false before the count, true after: the chart shows as far as it got.
bool Macho(db::Connection& c, qint64 idAnimal, const QString& tabla, const QString& columna, ContenidoGrafico& g,
           bool* interrumpido = nullptr);

// Wool records of an animal as bars in the embedded chart (earlier series
// removed); false when it has none. The birth date and the records are
// steps 2 and 4 of "GraficaMachoLana", a record without a date step 10
// (going on leaves it out); when the handler ends the drawing the answer is
// still true, with `interrumpido` set: the chart shows as far as it got.
bool MachoLana(db::Connection& c, qint64 idAnimal, ContenidoGrafico& g, bool* interrumpido = nullptr);

// Body-condition scorings (`lana` false) or wool records, one bar each.
// The birth date and the rows are steps 2 and 4 of "GraficaCondicionCorporal"
// or "GraficaLana", a row without a date step 12 (going on leaves it out);
// a chart the handler ended is `interrumpido`.
Resultado Barras(db::Connection& c, qint64 idAnimal, const QString& nombre, bool lana, ContenidoGrafico& g);

// The persistence of the lactation that calving `parto` opened: the change
// of each month's mean yield over the month before, brought to 30 days.
// Once the calving's and the next calving's dates are known, `traerAbierta`
// is asked about the caption: when it brought an open chart to the front
// nothing more is read (`alFrente`). The two dates and the recordings are
// steps 3, 8 and 21 of "GraficaHembra"; past a failed one nothing is drawn
// (`interrumpido`).
Resultado Persistencia(db::Connection& c, qint64 idAnimal, const QString& nombre, int parto, ContenidoGrafico& g,
                       const std::function<bool(const QString&)>& traerAbierta = {});

// Curative and preventive treatments at the animal's age in years, from the
// birth date shown in the window. A kind that cannot be read goes to the
// central handler; false when its answer was to leave (no chart then).
inline const QString kSerieIlegible = QStringLiteral(" (no se pudo leer)");
bool Salud(db::Connection& c, qint64 idAnimal, const QDate& nacimiento, ContenidoGrafico& g);

// Heats, services, the conception day and pregnancy checks of calving
// `parto`'s period, in days from its start (for calving 0, the end of the
// growth category "Hembra Crecimiento II" after `nacimiento`) to the next
// calving or `hoy`. The conception day is `esperada` less the gestation
// length (280 days unless set); none without `esperada`. Each read goes to
// the central handler as its own step of "GraficaReproduccion"; an answer
// to leave gives no chart and no message. Once the period and the gestation
// are known, `traerAbierta` is asked about the caption: when it brought an
// open chart to the front nothing more is read (`alFrente`).
Resultado Reproduccion(db::Connection& c, qint64 idAnimal, const QString& nombre, int parto, const QDate& nacimiento,
                       const QDate& esperada, const QDate& hoy, ContenidoGrafico& g,
                       const std::function<bool(const QString&)>& traerAbierta = {});

// One lactation curve "Parto n" added to a several-lactations chart; false
// (with the reason) when that calving has no date. The calving's date, the
// next calving's and the recordings are steps 2, 6 and 15 of
// "GraficaLecheVarias"; past a failed one the calving gets no series and
// false, with how the step ended in `fin`.
bool LecheVarias(db::Connection& c, qint64 idAnimal, int parto, ContenidoGrafico& g, QString* mensaje = nullptr,
                 FinPaso* fin = nullptr);

}  // namespace GraficosAnimal
