#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace db {
class Connection;
}

// Representative values of the flock, one record per area. Every call of the
// calculator returns a fresh record: nothing of an earlier call survives.
struct CDatoRepresentativoLact {
    double TotalPromedioLitros = 0;
    double TotalPromedioLitros305 = 0;
    qint64 NumeroSecados = 0;
    double DuracionPromedioLactancia = 0;
    double LitrosVacaDia = 0;
};

struct CDatoRepresentativoDestete {
    qint64 EdadDestete = 0;
    double PesoDestete = 0;
};

struct CDatoRepresentativoPrenez {
    qint64 NumeroVacas = 0;
    qint64 NumeroVacasPrenadas = 0;
    qint64 NumeroVacasVacias = 0;
    double PorcentajeVacasPrenadas = 0;
};

struct CDatoRepresentativoConcep {
    // Classes up to 30, 60, … 240 days after the calving, then more than 240.
    std::array<qint64, 9> VacasPrenadas{};
    qint64 TotalVacasPrenadas = 0;
    double IntervaloPartoConcepcion = 0;
    double IntervaloPrimerServicioConcepcion = 0;
};

struct CDatoRepresentativoPatologia {
    qint64 NumeroAbortosNovillas = 0, PorcentajeAbortosNovillas = 0;
    qint64 NumeroAbortosVacas = 0, PorcentajeAbortosVacas = 0;
    qint64 NumeroTotalAbortos = 0, PorcentajeTotalAbortos = 0;
    qint64 NumeroMortinatosNovillas = 0, PorcentajeMortinatosNovillas = 0;
    qint64 NumeroMortinatosVacas = 0, PorcentajeMortinatosVacas = 0;
    qint64 NumeroTotalMortinatos = 0, PorcentajeTotalMortinatos = 0;
};

// Exits by sex, stage and kind: a count and the sum of ages in months.
struct CDatoRepresentativoDescarte {
    enum Etapa { Lactantes, Crecimiento1, Crecimiento2, Finalizacion, Adulto, NumEtapas };
    struct Grupo {
        qint64 numero = 0;
        qint64 totalEdad = 0;
    };
    // [hembra 0 / macho 1][muerte 0 salida / 1 muerte][etapa]
    std::array<std::array<std::array<Grupo, NumEtapas>, 2>, 2> grupos{};
    const Grupo& de(bool hembra, bool muerte, Etapa e) const { return grupos[hembra ? 0 : 1][muerte ? 1 : 0][e]; }
    qint64 NumeroHembrasAdultoSalida() const { return de(true, false, Adulto).numero; }
    qint64 NumeroHembrasAdultoMuerte() const { return de(true, true, Adulto).numero; }
};

struct CDatoRepresentativoMercLeche {
    double LitrosCuota = 0, PrecioCuota = 0, PrecioBase = 0, LitrosLeche = 0, BonifVolumen = 0;
    double PtgeProteina = 0, BonifProteina = 0, PtgeGrasa = 0, BonifGrasa = 0, SolidosTotale = 0;
    double BonifSolidos = 0, UFC = 0, BonifUFC = 0, CCSS = 0, BonifCCSS = 0, Reductasa = 0;
    double BonifReductasa = 0, Temperatura = 0, BonifTemperatura = 0, FrecRecoleccion = 0;
    double BonifFrecRecol = 0, BonifOtros = 0, PrecioTotal = 0;
    qint64 PromedioTotal = 0;
};

struct CDatoRepresentativoAnalMin {
    double MateriaSeca = 0, Calcio = 0, Fosforo = 0, Magnesio = 0, Potasio = 0, Cobre = 0;
    double Hierro = 0, Zinc = 0, Manganeso = 0, Boro = 0, Azufre = 0, KgAlimento = 0;
};

struct CDatoRepresentativoAnalBrom {
    double MateriaSeca = 0, Proteina = 0, ProteinaPasante = 0, FDN = 0, FDA = 0, Energia = 0, KgAlimento = 0;
};

struct CDatoRepresentativoAnalAforo {
    double Aforo = 0, DiasPastoreo = 0, DiasRecuperacion = 0, AreaFinca = 0, PesoAnimal = 0, ProduccionAnimal = 0;
    double PorcentajeMateriaSeca = 0, PorcentajeSuplemento = 0, PorcentajePerdidaPastoreo = 0;
    double PorcentajePerdidaMalezas = 0, PorcentajePerdidaClima = 0;
    // Per hectare: the stored capacity over the area in m² / 10000.
    double CapacidadCarga = 0;
};

struct CDatoRepresentativoAnalCO2 {
    qint64 DiasPastoreo = 0, DiasRecuperacion = 0;  // whole days, halves to even
    qint64 Anio = 0;                               // no computation fills it
    double KilosCO2Mt2 = 0, Metro2 = 0, AreaHectareas = 0, KilosCO2AnioArboles = 0, PorcentajeSuplementacion = 0;
    double PorcentajeProteinaCruda = 0, PesoAnimal = 0, ProduccionLeche = 0, ProduccionCarne = 0;
    double PorcentajeVacasProduccion = 0, PesoPromedioCria = 0, GananciaDiariaCriaKg = 0, CriasHembraAnio = 0;
    double KilosCO2LitroLeche = 0, KilosCO2KiloCarne = 0;
};

// The herd indicator calculator. Each operation reads its sources once
// (grouped or ordered by animal) and walks them in memory; the animal
// selection is one of three fixed sets, never text from outside.
class CIndicador {
public:
    enum class Seleccion {
        Presentes,           // the animals on the farm now
        Lactantes,           // of them, the females in a lactation today
        Todos,               // every animal of the farm (not straws)
        Incluidos,           // the listings' work table Incluidos
        IncluidosDinamicos,  // its dated intervals: events inside them, days inside them
    };

    // What several operations read alike, kept for calculators that share
    // it (one page's codes): each female's first calving, and the selected
    // females' stays by selection. A calculator keeps them for its life.
    struct Lecturas {
        struct Estancia {
            QDate entrada;
            QDate salida;
        };
        std::optional<std::unordered_map<qint32, std::vector<QDate>>> partos;  // dated, ascending
        std::optional<std::unordered_map<qint32, QDate>> primerosPartos;
        std::map<int, std::unordered_map<qint32, Estancia>> hembras;
        // Every female of the farm (not straws) with her stay and whether
        // she is present: the fixed selections' stays come from it.
        struct Hembra {
            qint32 id;
            bool presente;
            Estancia estancia;
        };
        std::optional<std::vector<Hembra>> todasHembras;
        // The lactating females with their latest calving, in the
        // connection's temporary table LactantesIndicador: filled once.
        bool lactantes = false;
        // The present animals, in temp.PresentesIndicador: filled once.
        bool presentes = false;
    };

    CIndicador(db::Connection& c, Seleccion s = Seleccion::Presentes,
               std::shared_ptr<Lecturas> lecturas = std::make_shared<Lecturas>())
        : m_c(c), m_sel(s), m_lecturas(std::move(lecturas))
    {
    }
    void setSeleccion(Seleccion s) { m_sel = s; }

    // Average adult females present per day of [inicio, fin], rounded half to even.
    qint64 ObtenerInventarioPromedioVacasPeriodo(const QDate& inicio, const QDate& fin);
    // Average females in milk per day: each day of a female counts once.
    qint64 ObtenerVacasProduccion(const QDate& inicio, const QDate& fin);
    // The average litres of each selected female's latest recording.
    double ObtenerPromedioUltimoControl();
    qint64 ObtenerProduccionPromedioVacaDia() { return redondeoPar(ObtenerPromedioUltimoControl()); }
    CDatoRepresentativoLact ObtenerDatoRepresentativoLactanciaActiva(const QDate& hoy);
    CDatoRepresentativoLact ObtenerDatosRepresentativosLactanciaTerminadaEntreFechas(const QDate& inicio,
                                                                                     const QDate& fin);
    CDatoRepresentativoPrenez ObtenerDatoRepresentativoPrenezVacas();
    // sexo: -1 females, 0 males.
    CDatoRepresentativoDestete ObtenerDatosDestete(const QDate& inicio, const QDate& fin, int sexo);
    // Both from one read: the females' first, the males' second.
    std::array<CDatoRepresentativoDestete, 2> ObtenerDatosDesteteHembrasYMachos(const QDate& inicio, const QDate& fin);
    // The selection's dry-offs of [inicio, fin].
    qint64 ObtenerNumeroSecados(const QDate& inicio, const QDate& fin);
    double ObtenerEdadConcepcionNovillas(const QDate& inicio, const QDate& fin);
    CDatoRepresentativoConcep ObtenerDatoRepresentativoConcepcion(const QDate& inicio, const QDate& fin);
    CDatoRepresentativoPatologia ObtenerDatosRepresentativosPatologias(const QDate& inicio, const QDate& fin);
    // Loads the category age limits itself.
    CDatoRepresentativoDescarte ObtenerDatoRepresentativoDescarte(const QDate& inicio, const QDate& fin);
    CDatoRepresentativoMercLeche ObtenerDatosMercadoLeche(const QDate& inicio, const QDate& fin);
    CDatoRepresentativoAnalMin ObtenerDatosRepresentativosAnalisisMineralPromedio(const QDate& inicio,
                                                                                  const QDate& fin);
    CDatoRepresentativoAnalMin ObtenerDatosRepresentativosAnalisisMineralUltimo(const QDate& fecha);
    CDatoRepresentativoAnalBrom ObtenerDatosRepresentativosAnalisisBromatologicoPromedio(const QDate& inicio,
                                                                                         const QDate& fin);
    CDatoRepresentativoAnalBrom ObtenerDatosRepresentativosAnalisisBromatologicoUltimo(const QDate& fecha);
    CDatoRepresentativoAnalAforo ObtenerDatosRepresentativosAnalisisAforoPromedio(const QDate& inicio,
                                                                                  const QDate& fin);
    CDatoRepresentativoAnalAforo ObtenerDatosRepresentativosAnalisisAforoUltimo(const QDate& fecha);
    // Every kind of analysis averaged together.
    CDatoRepresentativoAnalCO2 ObtenerDatosRepresentativosAnalisisCO2Promedio(const QDate& inicio, const QDate& fin);
    CDatoRepresentativoAnalCO2 ObtenerDatosRepresentativosAnalisisCO2Ultimo(const QDate& fecha, const QString& tipo);

    // Round half to even, as the stored whole figures are.
    static qint64 redondeoPar(double v);
    // A whole percentage: formatted to `decimales` first, then made whole.
    static qint64 PorcentajeEntero(qint64 parte, qint64 todo, int decimales);

private:
    // " AND <col> IN (…)" for the selection; the dynamic set keeps events
    // whose date lies in one of the animal's intervals.
    QString filtro(const QString& columnaAnimal, const QString& columnaFecha) const;

    const std::unordered_map<qint32, std::vector<QDate>>& partos();
    const std::unordered_map<qint32, QDate>& primerosPartos();
    const std::unordered_map<qint32, Lecturas::Estancia>& hembras();
    // Fills temp.LactantesIndicador when these readings have not yet.
    void llenarLactantes() const;
    // Fills temp.PresentesIndicador when these readings have not yet.
    void llenarPresentes() const;

    db::Connection& m_c;
    Seleccion m_sel;
    std::shared_ptr<Lecturas> m_lecturas;
};
