#pragma once

#include "core/db/Statement.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The paddock production listing (code 26): each paddock's stays grouped
// into occupation periods, with the milk and the meat they produced. The
// stays, milk recordings and weighings are read once per run; everything
// else is worked out in memory.
namespace basListados::campo {

// One stay of vw_ListProduccionPotreros.
struct Estancia {
    qint32 animal = 0;
    QDate entrada;
    QDate salida;
    std::optional<int> edadMeses;
};

// One kept stay of a paddock's rotation table (IntervaloDiasRotacion).
struct FilaRotacion {
    int periodo = 0;      // 1, 2, ... in the order of the periods
    int descanso = 0;     // rest days before the period: 0 for the first
    qint32 animal = 0;
    double dias = 0;      // the stay's days (the first row's as they come)
    QDate entradaMedia;   // the period's mean entry and exit dates
    QDate salidaMedia;
    QDate inicioCorrido;  // the period's running start and end when the row was written
    QDate finCorrido;
    std::optional<int> edadMeses;
};

// Groups one paddock's stays (by ascending entry) into periods: stays that
// overlap or touch share a period. Leading stays of a day or less are
// skipped, later ones only when shorter than a day. Mean dates move the
// period's bounds by the mean offsets, rounded half to even.
std::vector<FilaRotacion> IntervaloDiasRotacion(const std::vector<Estancia>& estancias);

// A weighing of sb_ProduccionCarne.
struct PesajeEdad {
    QDate fecha;
    int edadMeses = 0;
    double peso = 0;
    bool hembra = false;
};

// One age group of a window's growth table (ProduccionCarne).
struct GrupoEdad {
    int edad = 0;
    double pesoMedio = 0;
    double ganancia = 0;  // kg a day; kKgSinDatos when it cannot be measured
};

inline constexpr double kKgSinDatos = -1000;

// The farm's birth-day mean weight as a window's growth table reads it:
// `leida` false when the read failed and was gone past (0 kg at birth),
// `dejada` when the handler said to leave there (the table stays as left:
// no gain from the first month on). A failed read is read again by the
// next table that needs it.
struct MediaAlNacer {
    MediaAlNacer(double v = 0) : valor(v) {}
    double valor = 0;
    bool leida = true;
    bool dejada = false;
};

// The weighings of a run, indexed by age and date, so that the growth
// table of any window is found without reading them again.
class CrecimientoPorEdad {
public:
    // `mediaNacimiento`: the farm's birth-day mean weight, asked for only
    // when a window weighs both sexes at one month. `sinLectura`: the
    // weighings could not be read, and every window gains 0 kg.
    CrecimientoPorEdad(std::vector<PesajeEdad> pesajes, double nacimientoMachos, double nacimientoHembras,
                       std::function<MediaAlNacer()> mediaNacimiento, bool sinLectura = false);
    ~CrecimientoPorEdad();
    CrecimientoPorEdad(const CrecimientoPorEdad&) = delete;
    CrecimientoPorEdad& operator=(const CrecimientoPorEdad&) = delete;

    // The growth table of the weighings strictly inside the window, by
    // ascending age, at most 180 groups (older ages left out). A group's
    // gain runs to the next group; the last takes the one before it (none
    // before: kKgSinDatos); one month runs from the birth weight.
    std::vector<GrupoEdad> Tabla(const QDate& inicio, const QDate& fin) const;

    // The kilograms an animal of that age gains over the window
    // (TotalKgsProducidos): the window's days times the gain of its age,
    // else of the age a month younger, else older; 0 when none is there;
    // kKgSinDatos with fewer than two weighings in the window.
    double TotalKgsProducidos(const QDate& inicio, const QDate& fin, int edad) const;

private:
    struct Datos;
    std::unique_ptr<Datos> d;
};

// The whole months from a birth to a day as the engine counts them with
// strftime(): (years * 12 + months) less one when the day of the month is
// before the birth's. Read from a row holding, for each, its date() text and
// its stored value: the years, months and days strftime() prints are those
// date() prints (its year at most four characters), but for a time alone,
// which date() leaves at 2000-01-01 and strftime() moves by its hours and
// zone; that day goes to the engine. No value when either date() is null.
class MesesDesde {
public:
    explicit MesesDesde(db::Connection& c);
    ~MesesDesde();
    MesesDesde(const MesesDesde&) = delete;
    MesesDesde& operator=(const MesesDesde&) = delete;
    std::optional<qint64> operator()(const db::Statement& st, int dia, int crudoDia, int nacimiento, int crudoNacimiento);

private:
    db::Connection& m_c;
    db::Statement m_motor;
};

// The farm's birth-day mean weight: the mean weight of the weighings on
// their animal's birth day, of the first such day; 0 when there is none.
// Throws db::Error.
double MediaPesoAlNacer(db::Connection& c);

// A stay of vw_ListProduccionPotreros with its paddock's name and area.
struct EstanciaPotrero {
    QString potrero;
    Estancia estancia;
    double area = 0;
};

// vw_ListProduccionPotreros' stays with both days, in its order; stays that
// tie on paddock, entry and animal in the order of their rows. Throws
// db::Error.
std::vector<EstanciaPotrero> EstanciasProduccion(db::Connection& c, MesesDesde& edad);

// sb_ProduccionCarne's weighings strictly inside (desde, hasta), in its
// order; weighings that tie on age and day in the order of the index by
// animal, day and weight. Throws db::Error.
std::vector<PesajeEdad> PesajesProduccion(db::Connection& c, MesesDesde& edad, const QDate& desde, const QDate& hasta);

// The rows of listing 26 and what stops it.
struct ResultadoProduccion {
    bool sinDatos = false;             // no stay longer than a day
    bool dejado = false;               // the handler said to leave: the rows before it stand
    bool estanciasLeidas = false;      // the view's stays were read
    QString potreroSinArea;            // the first listed paddock without an area
    std::vector<QStringList> filas;    // the 13 texts of Personalizado per row
    // The row the listing stopped in, as far as it got: the first row of the
    // paddock without an area (its name twice and the texts of cells 2 to
    // 7), or the row whose cell the handler was told to leave.
    QStringList filaCortada;
};

// Works the listing out from the farm (one read of the stays, the milk
// recordings and the weighings). Throws db::Error.
ResultadoProduccion CalcularProduccionPotreros(db::Connection& c);
// The same into `r`, which keeps what was worked out when a read fails.
void CalcularProduccionPotreros(db::Connection& c, ResultadoProduccion& r);

// The 13 columns of the listing's work tables.
QStringList ColumnasProduccionPotreros();

// The page of listing 26 from its rows (or its no-data form), totals from
// Totales; it ends with the totals rows, without closing tags. With a cut
// row (a paddock without an area) the page ends after that row's cells;
// `dejada` (left at the handler) ends it after the last row, or after the
// title when `sinDatos` (the stays were never read). A failure of the totals
// rows leaves the page before them in `parcial`.
// `paso`, when given, turns 17 as the totals rows are read.
QString PaginaProduccionPotreros(db::Connection& c, const QDate& actualizacion, const QString& titulo,
                                 const std::vector<QStringList>& filas, bool sinDatos,
                                 const QStringList& filaCortada = {}, int* paso = nullptr, bool dejada = false,
                                 QString* parcial = nullptr);

// The writer of code 26 (ListProduccionPotreros): the rows into
// Personalizado and Totales and the page. A paddock without an area says so
// and stops the listing there: the page and Personalizado keep what came
// before it, Totales stays empty; so does a row the handler was told to
// leave, or a read that fails, left or gone on past. False when no page
// was written.
bool ListProduccionPotreros(int codigo);

}  // namespace basListados::campo
