#pragma once

// The pass's state: the period, the coded listings' calculators it shares,
// and each own family's inputs, loaded once per pass for the table's
// animals the first time one of the family's columns asks.

#include "listings/columns/ColumnasCalculadas.h"
#include "listings/columns/TextosDeCifras.h"
#include "listings/columns/ValorPorEdad.h"
#include "records/RecorridoLactancia.h"
#include "userlistings/NombresCalculados.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
class Statement;
}

namespace basListados::inline columnas { struct PalpacionListada; struct PartoListado; }

namespace personalizado::calculo {

inline const QString kGuion = QStringLiteral("-");

struct EventosReproductivos;
struct PesajesLeidos;

// A family's figures by listed animal, in key order. The walk asks for
// each row's animal in the table's order, mostly the keys' own: the entry
// after the last one found comes first, without the scattered buckets of a
// hash of a flock.
template <typename T>
class PorAnimal {
public:
    PorAnimal() = default;
    explicit PorAnimal(const QHash<qint32, T>& mapa)
    {
        m_v.reserve(size_t(mapa.size()));
        for (auto it = mapa.cbegin(); it != mapa.cend(); ++it)
            m_v.emplace_back(it.key(), it.value());
        std::sort(m_v.begin(), m_v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    explicit PorAnimal(QHash<qint32, T>&& mapa)
    {
        m_v.reserve(size_t(mapa.size()));
        for (auto it = mapa.begin(); it != mapa.end(); ++it)
            m_v.emplace_back(it.key(), std::move(it.value()));
        mapa.clear();
        std::sort(m_v.begin(), m_v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    // Entries already in ascending key order, each key once.
    explicit PorAnimal(std::vector<std::pair<qint32, T>>&& enOrden) : m_v(std::move(enOrden)) {}
    // Null when the animal has no entry.
    const T* buscar(qint32 id) const
    {
        const size_t n = m_v.size();
        if (m_siguiente < n && m_v[m_siguiente].first == id)
            return &m_v[m_siguiente++].second;
        // The same animal again: its row's next column.
        if (m_siguiente > 0 && m_v[m_siguiente - 1].first == id)
            return &m_v[m_siguiente - 1].second;
        // Between the last one found and the next: none.
        if (m_siguiente > 0 && m_v[m_siguiente - 1].first < id && (m_siguiente == n || id < m_v[m_siguiente].first))
            return nullptr;
        const auto it = std::lower_bound(m_v.cbegin(), m_v.cend(), id,
                                         [](const auto& e, qint32 k) { return e.first < k; });
        m_siguiente = size_t(it - m_v.cbegin());
        if (it == m_v.cend() || it->first != id)
            return nullptr;
        ++m_siguiente;
        return &it->second;
    }
    T value(qint32 id, const T& otro = T()) const
    {
        const T* v = buscar(id);
        return v ? *v : otro;
    }

private:
    std::vector<std::pair<qint32, T>> m_v;
    mutable size_t m_siguiente = 0;
};

// A stored date read by hand ("yyyy-mm-dd", a time of day after it
// ignored): the whole-table reads take many. Invalid for any other text.
QDate DiaDe(const db::Statement& st, int col);

// A listed animal's own row as several families read it: whether the farm
// holds it, its sex and birth as stored, its parents (0: none).
struct FichaListada {
    bool existe = false, conNacimiento = false, sexoNulo = true;
    qint64 sexo = 0, padre = 0, madre = 0;
    QDate nacimiento;
    // A Null sex counts as a male.
    bool hembra() const { return !sexoNulo && sexo != 0; }
};
using FichasListadas = std::vector<std::pair<qint32, FichaListada>>;  // in key order
// The rows of the key table's animals, read once for the families below;
// from `compartidos` when given, the shared calculators' read.
FichasListadas LeerFichas(db::Connection& c, const QString& claves, basListados::EventosListados* compartidos = nullptr);

struct Periodo {
    QDate proyeccion;
    QDate inicial;
    QDate final;
    bool sinFila = false;  // FechasListados had no row: the dates are the defaults
};

// One ancestor's three texts.
struct Ancestro {
    QString nombre, orejera, registro;
};

// The listed animals' twelve ancestors (as CAntepasado orders them), each
// a place in `textos`, where each ancestor's texts are held once.
struct PedigrisLeidos {
    std::vector<Ancestro> textos{Ancestro{}};  // [0]: no ancestor
    std::vector<qint64> ids{0};                // each place's ancestor
    QHash<qint32, std::array<int, 12>> lineas;
    bool conOrejeras = true;                   // the ear tags read
};

struct Identificadores {
    QString orejera, certificado, otra, nacional, transponder;
};

// A calving or pregnancy check as the gestation figures read it: the stored
// date (the view compares the texts), its day, IDParto or DiasGestacion (a
// Null as 0), the row.
struct EventoLeido {
    QString fecha;
    QDate dia;
    qint64 numero = 0;
    qint64 fila = 0;
};
// The calvings and checks of a shared read of the events (see
// LeerEventosReproductivos), added by animal in the read's order.
void EventosGestacion(EventosReproductivos& e, QHash<qint32, std::vector<EventoLeido>>& partos,
                      QHash<qint32, std::vector<EventoLeido>>& chequeos);
// The shared calculators' read that read was given (null: none).
basListados::EventosListados* EventosCompartidos(const EventosReproductivos& e);

// The pregnancy checks and calvings of the listed animals, read once, and
// the record classes' gestation and open-days answers from them:
// CPalpacion::ObtenerDiasGestacionPorUltimaPalpacionFecha and
// ObtenerFechaConcepcionPorUltimaPalpacionFecha, CParto::ObtenerDiasAbiertos
// and ObtenerDiasALaConcepcion.
class GestacionesLote {
public:
    // `eventos`: a shared read of the listed animals' events to take them from.
    // `fichas`: the key table's animals' rows when the caller has read them.
    GestacionesLote(db::Connection& c, const QString& claves, EventosReproductivos* eventos = nullptr,
                    const FichasListadas* fichas = nullptr);
    qint64 DiasGestacion(qint32 animal, const QDate& fecha) const;  // 0: none
    QDate Concepcion(qint32 animal, const QDate& fecha) const;      // invalid: none
    qint64 DiasAbiertos(qint32 animal, const QDate& proyeccion);
    qint64 DiasALaConcepcion(qint32 animal, const QDate& proyeccion);

private:
    using Evento = EventoLeido;
    // The latest of `v` whose day lies in [desde, hasta], by day then entry.
    static const Evento* ultimo(const std::vector<Evento>& v, const QDate& desde, const QDate& hasta);
    QDate concepcionVista(qint32 animal) const;  // sb_FechaConcepcion's rule
    const QDate* apta(qint32 animal);
    // Days to `hasta` from her latest numbered calving when she had calved
    // by `proyeccion`, else from the day she was fit (0 before it).
    qint64 diasDesdeElInicio(qint32 animal, const QDate& proyeccion, const QDate& hasta);

    db::Connection& m_c;
    QString m_claves;
    basListados::EventosListados* m_compartidos = nullptr;  // the shared read the events came from
    PorAnimal<bool> m_hembras;
    PorAnimal<std::vector<Evento>> m_partos, m_palpaciones;  // in entry order
    std::optional<PorAnimal<QDate>> m_aptas;
};

// CControlLechero::ProduccionLechera's four figures.
struct Figuras {
    QString total = QStringLiteral("-"), promedio = QStringLiteral("-"), total305 = QStringLiteral("-"),
            dias = QStringLiteral("-");
};

// Every listed female's lactations and milk recordings, read once, and
// ProduccionLechera's figures from them at any reference date.
class ProduccionesLeche {
public:
    // `controles`: the key table's recordings when the caller has read them;
    // `eventos`: the pass's shared read of the calvings and drying-offs.
    ProduccionesLeche(db::Connection& c, const QString& claves,
                      const std::vector<basListados::ControlLeido>* controles = nullptr,
                      const FichasListadas* fichas = nullptr, basListados::EventosListados* eventos = nullptr);
    Figuras Produccion(qint32 animal, const QDate& corte) const;
    // One of Produccion's texts (0 the total, 1 the mean, 2 the 305 days,
    // 3 the days), without the others.
    QString Figura(qint32 animal, const QDate& corte, int cual) const;
    // Produccion's total as a number (0 where it shows none), without its texts.
    double Litros(qint32 animal, const QDate& corte) const;

    // The same read's dated calvings (date and entry order, the stored
    // text) and drying-offs (by date), for the medians.
    struct PartoLeido {
        QDate dia;
        qint64 numero = 0;
        bool conNumero = false;
        QString texto;
    };
    const QHash<qint32, std::vector<PartoLeido>>& Partos() const { return m_partos; }
    const QHash<qint32, std::vector<QDate>>& Secados() const { return m_secados; }

private:
    struct Lactancia {
        QDate parto, primerOrdeno, finConParto, finSinParto;
    };
    // The calvings and drying-offs from the shared read, in the order the
    // own statements give; false (nothing taken) for a stored form they
    // might order otherwise.
    bool tomarEventos(basListados::EventosListados& eventos, QHash<qint32, std::vector<QDate>>& partos);
    struct Recorrido {
        double litros = 0, litros305 = 0;
        qint64 dias = 0;
    };
    std::optional<Recorrido> recorrer(qint32 animal, const QDate& corte) const;
    static QString figura(const std::optional<Recorrido>& t, int cual);
    struct Control {
        QDate fecha;
        double litros = 0;
    };
    PorAnimal<bool> m_hembras;
    PorAnimal<std::vector<Lactancia>> m_lactancias;  // by calving date
    PorAnimal<std::vector<Control>> m_controles;     // by date, then entry order
    QHash<qint32, std::vector<PartoLeido>> m_partos;
    QHash<qint32, std::vector<QDate>> m_secados;
    mutable std::vector<RecorridoLactancia::Control> m_tramo;  // the lactation in hand's recordings
};

// CControlLechero::ObtenerDuracionLactanciaVida and ObtenerLecheLactanciaVida
// at a date: the medians of the lengths and of the litres of the lactations
// of each listed female's calvings up to it (absent: 0 and 0); `leche` read
// over the same key table. Without `conLitros` the litres' medians are 0.
QHash<qint32, std::pair<double, double>> MedianasLactancia(db::Connection& c, const QDate& fecha, const QString& claves,
                                                           const ProduccionesLeche& leche, bool conLitros = true);

struct UltimoControl {
    double litros = 0, duracion = 0, comida = 0;
};

class DatosPaso {
public:
    DatosPaso(db::Connection& c, const Periodo& periodo, QList<qint64> animales);
    ~DatosPaso();

    // The cell of one computed name for the row; nullopt when the
    // computation leaves it without a value (the pass shows "-").
    std::optional<QString> calcular(const NombreCalculado& n, int codigoComun, basListados::FilaCalculo& fila);
    std::optional<QString> celda(const NombreCalculado& n, int codigoComun, basListados::FilaCalculo& fila);

    db::Connection& c;
    Periodo periodo;
    QList<qint64> animales;  // the table's animals

    // A cell whose computation failed (an empty value where its rule needs
    // one): the error the pass hands to the central handler, taken there.
    struct Fallo {
        long numero = 0;
        QString descripcion;
    };
    std::optional<Fallo> fallo;

    // Measuring (for the benchmarks): per own family, the time its reads
    // took and the time its cells took; appended to the run's measures
    // after the shared calculators' families.
    struct Medida {
        std::int64_t cargaNs = 0, celdasNs = 0, celdas = 0;
    };
    std::array<Medida, 16> medidas{};
    std::int64_t cargaEnCurso = 0;
    // Times a family's whole-table read, inside the cell that asked for it.
    struct Carga {
        explicit Carga(DatosPaso& d);
        ~Carga();
        DatosPaso& datos;
        std::int64_t t0 = 0;
    };
    void publicarMedidas() const;

    // The table's animals as a key table, for the own families' reads.
    QString claves();
    // Their own rows, read the first time a family asks.
    const FichasListadas& fichas();

    // Shared calculators.
    basListados::ColumnasCalculadas comunes;
    std::optional<QString> celdaComun(const NombreCalculado& n, int codigo, basListados::FilaCalculo& fila);

    // Breeds.
    std::optional<PorAnimal<QString>> razas, razasPadres;
    QHash<qint32, std::pair<qint64, qint64>> padres;  // sire, dam
    bool padresLeidos = false;
    void leerPadres();
    std::optional<QString> celdaRaza(int codigo, qint32 id);

    // The lactation figures.
    std::unique_ptr<class ProduccionesLeche> leche;
    ProduccionesLeche& produccionesLeche();
    std::optional<QHash<qint32, QDate>> secados;  // latest drying-off in the period
    std::optional<QHash<qint32, std::pair<double, double>>> medianas;  // length, litres
    bool medianasConLitros = false;  // the litres' medians worked out too
    std::optional<QString> celdaLeche(int codigo, qint32 id);
    // The row's one set of lactation figures: the first column of the row
    // that needs them fills them, at its own date, and every later column
    // of the row shows them as they stand ("PromedioLactancia" leaves those
    // of the last lactation it averaged). With the row's drying-off date,
    // cleared at each new row.
    std::optional<Figuras> figurasFila;
    // The animal and end of the last lactation "PromedioLactancia" averaged:
    // its figures are worked out only when a later column of the row shows them.
    std::optional<std::pair<qint32, QDate>> promediadaFila;
    QDate secadoFila;
    void nuevaFila()
    {
        figurasFila.reset();
        promediadaFila.reset();
        secadoFila = QDate();
    }

    // The latest milk recording.
    std::optional<PorAnimal<UltimoControl>> controles;
    bool controlesCompletos = false;  // the milking time and feed read too
    std::optional<QString> celdaUltimoControl(int codigo, qint32 id);

    // Paddock at the projection date, the latest check's findings before
    // it, the body condition since the last calving.
    std::array<std::optional<PorAnimal<QString>>, 3> estancias;
    // The findings and the body condition from the shared read of the checks
    // and of the calvings, when another family of the table reads them too
    // (alone, each keeps its own read).
    bool chequeosCompartidos = false, partosCompartidos = false;
    // Told the table's rules before any cell: which reads they share.
    void prever(const std::vector<const NombreCalculado*>& reglas);
    std::optional<QString> celdaEstancia(int codigo, qint32 id);

    // Weights: each column's figures for the listed animals, by column.
    std::array<std::optional<PorAnimal<double>>, 10> pesos;
    std::optional<PorAnimal<QString>> gananciasAcumuladas;
    std::shared_ptr<PesajesLeidos> pesajes;
    basListados::TextosDeCifras textosPeso;  // each figure's text
    std::optional<QString> celdaPesos(int codigo, qint32 id);

    // The projected drying-off date.
    std::optional<PorAnimal<QString>> secadosProyectados, estados;
    std::shared_ptr<EventosReproductivos> eventos;
    std::optional<QString> celdaSecado(int codigo, qint32 id);
    // The listed animals' calvings, services and checks, each table read
    // once for the drying-off and gestation families.
    EventosReproductivos& eventosLeidos();

    // Gestation and open days.
    std::unique_ptr<GestacionesLote> gestaciones;
    std::optional<QString> celdaGestacion(int codigo, qint32 id);

    // Abortions.
    std::optional<QHash<qint32, qint64>> abortos;
    std::optional<QString> celdaAbortos(qint32 id);

    // The animal's value.
    bool valorLeido = false;
    std::optional<qint32> valorFalloEn;  // the cell whose table load failed
    std::vector<basListados::BandaValor> tablaValor;
    PorAnimal<std::pair<QDate, bool>> nacimientos;  // birth, female
    basListados::TextosDeCifras textosValor;  // each value's text
    std::optional<QString> celdaValor(qint32 id);

    // Pedigree and identifiers.
    std::optional<PedigrisLeidos> pedigris;
    std::optional<PorAnimal<std::array<int, 12>>> lineasPedigri;  // pedigris' lines
    std::array<std::optional<PorAnimal<QString>>, 5> identificadores;  // by column, each read when one asks
    std::optional<QString> celdaPedigri(int codigo, qint32 id);
    std::optional<QString> celdaIdentificacion(int codigo, qint32 id);

private:
    QString m_claves;
    std::optional<FichasListadas> m_fichas;
};

// Batch forms of the record classes' per-animal look-ups, each with the
// same rule as the method it stands for (the tests hold them equal).
// CAnimalRaza::RazaAnimal of every animal that has a composition.
// `fichas`: the key table's animals' rows when the caller has read them.
QHash<qint32, QString> RazasPorAnimal(db::Connection& c, const QString& claves = {},
                                      const FichasListadas* fichas = nullptr);
// CControlLechero's latest-recording figures at the projection date.
// `leidos`: the key table's recordings when the caller has read them.
// Without `completos` only the litres (the others 0), from those alone.
QHash<qint32, UltimoControl> UltimosControles(db::Connection& c, const QDate& proyeccion, const QString& claves,
                                             const std::vector<basListados::ControlLeido>* leidos = nullptr,
                                             bool completos = true);
// CParto::ObtenerCantidadAbortosVida at a date.
QHash<qint32, qint64> AbortosHasta(db::Connection& c, const QDate& fecha, const QString& claves);
// The values CAntepasado would hold for each animal: the twelve ancestors
// in its order (PP, MP, PM, MM, PPP, MPP, PMP, MMP, PPM, MPM, PMM, MMM).
// `fichas`: the listed animals' rows (their parents) when the caller has read them.
QHash<qint32, std::array<Ancestro, 12>> Pedigris(db::Connection& c, const QList<qint64>& animales,
                                                 const FichasListadas* fichas = nullptr);
// The same walk as the pass keeps it: each ancestor's texts once; without
// `conOrejeras` the ear tags are left for LeerOrejeras.
PedigrisLeidos LeerPedigris(db::Connection& c, const QList<qint64>& animales, const FichasListadas* fichas = nullptr,
                            bool conOrejeras = true);
void LeerOrejeras(db::Connection& c, PedigrisLeidos& leidos);
// CPastoreo::LocalizacionFechaProyeccion's paddock name at a date.
QHash<qint32, QString> PotrerosEnFecha(db::Connection& c, const QDate& dia, const QString& claves);
// CPalpacion::ObtenerHallazgoOvarico before a date. With `chequeos`, the
// checks of the key table's animals read with their findings
// (EventosListados::ConHallazgos), the latest check taken from them and
// only the findings' names read.
QHash<qint32, QString> HallazgosAntesDe(db::Connection& c, const QDate& dia, const QString& claves,
                                        const std::vector<basListados::PalpacionListada>* chequeos = nullptr);
// CCondicionCorporal::ObtenerCondicionCorporalPorFecha at a date (0: none).
// With `partos`, the key table's animals' calvings as the shared read
// holds them, her latest calving taken from there.
QHash<qint32, double> CondicionesEnFecha(db::Connection& c, const QDate& dia, const QString& claves,
                                         const std::vector<basListados::PartoListado>* partos = nullptr);
// CPesaje's weight look-ups at a date, 0 where the method gives 0:
// ObtenerPesoEntore, ObtenerPesoPromedioCriasNacimiento and ...Destete,
// ObtenerGananciaPesoDesteteUltimo, ...NacDestete, ...NacUltimo, and
// ObtenerPesoAjustadoADias at 730, 490, 240 and 120 days (in that order).
// The mating weight and the adjusted ones take `leidos` when given (else
// they read it themselves); the mating weight takes the services from
// `eventos` when given.
QHash<qint32, double> PesosEnFecha(db::Connection& c, int cual, const QDate& fecha, const QString& claves,
                                   const PesajesLeidos* leidos = nullptr,
                                   basListados::EventosListados* eventos = nullptr);
// CPesaje::GananciaPesoAcumulada of each listed animal; absent: "-".
QHash<qint32, QString> GananciasAcumuladas(db::Connection& c, const QString& claves, const PesajesLeidos* leidos = nullptr);
// The listed animals' weighings, birth days and sexes, read once for the
// two above.
// `leidas`: the key table's weighings when the caller has read them.
// `fichas`: the key table's animals' rows when the caller has read them.
std::shared_ptr<PesajesLeidos> LeerPesajes(db::Connection& c, const QString& claves,
                                           const std::vector<basListados::PesadaLeida>* leidas = nullptr,
                                           const FichasListadas* fichas = nullptr);
// The listed animals' calvings, services, checks and drying-offs as stored,
// read once for the two forms below (each reads them itself when given
// none); from `compartidos` when given, the shared calculators' read.
std::shared_ptr<EventosReproductivos> LeerEventosReproductivos(db::Connection& c, const QString& claves,
                                                               basListados::EventosListados* compartidos = nullptr);
// CSecado::ObtenerFechaProyectadaSecado at a date (absent: empty text).
QHash<qint32, QString> SecadosProyectados(db::Connection& c, const QDate& fecha, const QString& claves,
                                          EventosReproductivos* leidos = nullptr);
// basReproduccion::ObtenerEstadoReproductivoHembra at a date (a male:
// empty text).
QHash<qint32, QString> EstadosReproductivosHembra(db::Connection& c, const QDate& fecha, const QString& claves,
                                                  EventosReproductivos* leidos = nullptr,
                                                  const FichasListadas* fichas = nullptr);
// CIdentificacion::Init's identifiers of each animal (its first row).
QHash<qint32, Identificadores> IdentificadoresPorAnimal(db::Connection& c, const QString& claves);
// One of those identifiers (0 the ear tag, 1 the DNA certificate, 2 the
// other, 3 the national one, 4 the transponder) of each animal, alone.
QHash<qint32, QString> IdentificadorPorAnimal(db::Connection& c, const QString& claves, int cual);

}  // namespace personalizado::calculo
