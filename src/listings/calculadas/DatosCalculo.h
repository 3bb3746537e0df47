#pragma once

// The computed columns' run state: the whole-flock reads each family
// loads once per run, the helpers that read cells and stored values, and
// the declarations of every family's cell function (ColumnasCalculadas.cpp
// holds the table of families; each family has a file of its own here).

#include "listings/columns/ColumnasCalculadas.h"
#include "listings/calculadas/LecturasCalculo.h"

#include "core/CatalogoAjustes.h"
#include "core/ControlErrores.h"
#include "core/CParametrosVarios.h"
#include "core/db/DbError.h"
#include "core/db/Connection.h"
#include "core/db/KeyTable.h"
#include "core/db/SqlFunctions.h"
#include "listings/columns/ContadorOcurrencias.h"
#include "listings/columns/EventosListados.h"
#include "listings/columns/MedidasCalculo.h"
#include "listings/columns/MotorCalculo.h"
#include "listings/columns/ProduccionAnimal.h"
#include "listings/columns/ValorPorEdad.h"
#include "listings/columns/ValoresAnimal.h"
#include "listings/pipeline/TablasListado.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <vector>

namespace basListados::calculadas {

using Qt::StringLiterals::operator""_s;

// The computed columns, by the engine's dispatch number.
enum Columna : int {
    kAnotaciones = 1, kCategoria, kRaza, kNumeroServicios, kVSP, kLactanciaPromedio, kLactanciaTotal,
    kLeche305, kDiasLactancia, kAcumuladoLecheT, kPromAcumT, kAcumulado305T, kGananciaDiaria,
    kLecheUltimoControl, kValorRelativo, kPartoVacaAnio, kPromedioLactancia, kMargenLeche, kMargenCarne,
    kMargenVaca, kValorRelativoVaca, kAcumuladoLeche, kAcumulado305, kPromAcum, kNumServ,
    kPartoEsperadoServicios, kFechaSecar, kFecha, kRazaToro, kToroUltServicio, kServicioPospartoMacho,
    kDiasAbiertos, kDiasAbiertosServicio, kPartoEsperadoPalpacion, kPartoEsperado, kEmpleadoServicio,
    kInterpartoPromedio, kPromInterp, kCriaParto, kKgAlimento, kAlimento, kKgSal, kGanPesoAcum,
    kLecheLactancia, kGruposFechas, kGruposNombres, kPartoEsperadoFecha, kPartoActualPadre,
    kServicioMachoRaza, kGananciaAcumulada, kValor, kTipoParto,
};

// A numeric farm setting's typed getter.
using Ajuste = std::optional<double> (*)(db::Connection&);


struct Datos {
    Datos(db::Connection& conexion, const PeriodoCalculo& p) : c(conexion), periodo(p) {}
    db::Connection& c;
    PeriodoCalculo periodo;
    ReglasCalculo reglas;

    // The caller's key table of the animals its rows hold (empty: every
    // animal), and the condition a read limited to them adds.
    std::function<QString()> tablaAnimales;
    QString tablaClaves;
    QString claves()
    {
        if (tablaClaves.isEmpty() && tablaAnimales)
            tablaClaves = tablaAnimales();
        return tablaClaves;
    }
    bool limitado() const { return bool(tablaAnimales); }
    // The key table of the rows' own animals for the reads only their cells
    // want: the limited run's, else one of the engine's rows when they are
    // under a third of the flock (empty: every animal). Past that one read
    // of the whole flock costs less than looking each listed animal up.
    std::function<QList<qint64>()> animalesFilas;
    static inline const QString kTablaClavesFilas = QStringLiteral("AnimalesFilasCalculo");
    std::optional<QString> tablaClavesFilas;
    QString clavesFilas()
    {
        if (limitado())
            return claves();
        if (!tablaClavesFilas)
            // Gone on without it, the reads are of every animal.
            leerEntera(
                [&] {
                    tablaClavesFilas.emplace();
                    if (animalesFilas) {
                        const QList<qint64> ids = animalesFilas();
                        if (3 * qint64(ids.size()) < c.scalar(u"SELECT COUNT(*) FROM Animales"_s).toLongLong())
                            tablaClavesFilas = db::fillKeyTable(c, kTablaClavesFilas, ids);
                    }
                },
                [&] { tablaClavesFilas.emplace(); }, [this] { tablaClavesFilas.reset(); });
        return *tablaClavesFilas;
    }
    // " WHERE col IN (...)" or " AND col IN (...)"; empty when not limited.
    QString soloListados(const QString& columna, bool conWhere)
    {
        if (!limitado())
            return {};
        return (conWhere ? u" WHERE "_s : u" AND "_s) + columna + u" IN (SELECT id FROM %1)"_s.arg(claves());
    }

    // A read of the run's rows under the run's error policy. A read is
    // marked done only once it is whole: a failure drops what it gathered
    // (`vaciar`, which leaves it read and empty) and asks the handler under
    // the routine the cell reads for, at its step. Retrying reads again; going
    // on leaves the cell in hand without those rows, and once the cell is
    // done the read is unmarked (`desmarcar`), so the next cell that wants
    // them reads again; leaving ends the run, except in a routine that
    // traps its own failures, which returns what it reached (no rows). A
    // read that took another read gone on without its rows goes without
    // them too, as does one made while the cell holds such a read: it may
    // stand on it. True when the read is whole.
    static inline const QString kCalcular = QStringLiteral("Calcular"), kRazaAnimal = QStringLiteral("RazaAnimal"),
                                kIdentificacionAnimal = QStringLiteral("IdentificacionAnimal"),
                                kCategoriaAnimal = QStringLiteral("Categoria"),
                                kProduccionLechera = QStringLiteral("ProduccionLechera"),
                                kEstadoVSP = QStringLiteral("VSP"), kGananciaDiariaPeso = QStringLiteral("GananciaDiariaPeso"),
                                kCalculoMediana = QStringLiteral("CalculoMediana"),
                                kTipoPartoAnimal = QStringLiteral("GenerarSeleccionados");
    const QString* rutina = &kCalcular;
    // The step of its routine a read is told under (0 outside one).
    int paso = 0;
    struct EnRutina {
        EnRutina(Datos& datos, const QString& nombre) : d(datos), antes(datos.rutina), pasoAntes(datos.paso)
        {
            d.rutina = &nombre;
            d.paso = 0;
        }
        EnRutina(Datos&, QString&&) = delete;
        ~EnRutina()
        {
            d.rutina = antes;
            d.paso = pasoAntes;
        }
        EnRutina(const EnRutina&) = delete;
        EnRutina& operator=(const EnRutina&) = delete;
        Datos& d;
        const QString* antes;
        int pasoAntes;
    };
    struct EnPaso {
        EnPaso(Datos& datos, int n) : d(datos), antes(datos.paso) { d.paso = n; }
        ~EnPaso() { d.paso = antes; }
        EnPaso(const EnPaso&) = delete;
        EnPaso& operator=(const EnPaso&) = delete;
        Datos& d;
        int antes;
    };
    int lecturasSinFilas = 0;
    // Reads left at the handler in a routine that traps its own failures:
    // the routine ends there with what it reached.
    int salidasRutina = 0;
    std::vector<std::function<void()>> trasCelda;
    template <class Leer, class Vaciar>
    bool leerEntera(Leer&& leer, Vaciar&& vaciar, std::function<void()> desmarcar)
    {
        for (;;) {
            const int sinFilas = lecturasSinFilas;
            try {
                leer();
                if (lecturasSinFilas == sinFilas && trasCelda.empty())
                    return true;
                trasCelda.push_back(std::move(desmarcar));
                return false;
            } catch (const db::Error& e) {
                vaciar();
                const int r = ControlErrores::ManejoErrores(e.number, e.description, *rutina, u"basListados"_s, paso);
                const ControlErrores::Accion a = ControlErrores::Interpretar(r);
                if (a == ControlErrores::Accion::Reintentar)
                    continue;
                if (a == ControlErrores::Accion::Salir && rutina == &kCalcular) {
                    desmarcar();
                    throw FinCalculo{};
                }
                if (a == ControlErrores::Accion::Salir)
                    ++salidasRutina;
                ++lecturasSinFilas;
                trasCelda.push_back(std::move(desmarcar));
                return false;
            } catch (const FinCalculo&) {
                desmarcar();
                throw;
            } catch (const RutinaDejada&) {
                // A step of the read left at the handler (pasoDeRutina).
                vaciar();
                ++salidasRutina;
                ++lecturasSinFilas;
                trasCelda.push_back(std::move(desmarcar));
                return false;
            }
        }
    }
    // One step of a read in a routine that traps its own failures, asked on
    // its own: retrying runs it again, going on returns false (the read is
    // then taken again by the next cell), leaving ends the read in hand
    // (RutinaDejada, which leerEntera takes).
    struct RutinaDejada {};
    bool pasoDeRutina(const std::function<void()>& leer)
    {
        for (;;) {
            try {
                leer();
                return true;
            } catch (const db::Error& e) {
                const int r = ControlErrores::ManejoErrores(e.number, e.description, *rutina, u"basListados"_s, paso);
                const ControlErrores::Accion a = ControlErrores::Interpretar(r);
                if (a == ControlErrores::Accion::Reintentar)
                    continue;
                if (a == ControlErrores::Accion::Salir)
                    throw RutinaDejada{};
                ++lecturasSinFilas;
                return false;
            }
        }
    }
    // Once a cell is done: the reads it went on without are to be read again.
    void terminarCelda()
    {
        if (trasCelda.empty())
            return;
        std::vector<std::function<void()>> pendientes;
        pendientes.swap(trasCelda);
        for (const auto& f : pendientes)
            f();
    }

    // Measuring: the time the whole-flock reads of the cell in hand took.
    int profundidad = 0;
    std::int64_t cargaEnCurso = 0;
    struct Carga {
        explicit Carga(Datos& datos) : d(datos), exterior(d.profundidad++ == 0 && MidiendoCalculo())
        {
            if (exterior)
                t0 = medidas::Reloj::now();
        }
        ~Carga()
        {
            --d.profundidad;
            if (exterior)
                d.cargaEnCurso += medidas::ns(t0);
        }
        Datos& d;
        bool exterior;
        medidas::Reloj::time_point t0;
    };

    // Loaded on first use.
    bool animalesLeidos = false;
    QHash<qint32, std::optional<bool>> hembras;  // Sexo: true female, nullopt unknown
    QHash<qint32, QString> nombres;
    QHash<qint32, std::optional<qint64>> padres;
    QHash<qint32, QDate> nacimientos;
    QHash<qint32, qint64> madres;
    std::vector<qint32> ordenNombres;  // the named animals in entry order
    std::optional<QHash<QString, qint32>> porNombres;
    // The first animal bearing each name, letter case aside.
    const QHash<QString, qint32>& porNombre()
    {
        if (!porNombres) {
            Carga carga(*this);
            leerEntera(
                [&] {
                    leerTodosAnimales();
                    porNombres.emplace();
                    for (const qint32 id : ordenNombres)
                        if (const QString clave = nombres.value(id).toLower(); !porNombres->contains(clave))
                            porNombres->insert(clave, id);
                },
                [&] { porNombres.emplace(); }, [this] { porNombres.reset(); });
        }
        return *porNombres;
    }

    bool partosLeidos = false;
    QHash<qint32, std::vector<Parto>> partos;  // by date, then entry order
    QHash<qint32, int> tiposParto;             // offspring count of the calving an animal was born in
    bool tiposLeidos = false;  // a limited run reads them apart: the dam may not be listed

    // Pregnancy checks: the gestation days found by each day's first check.
    std::optional<QHash<qint32, QHash<QDate, std::optional<qint64>>>> palpaciones;

    bool celosLeidos = false;
    QHash<qint32, std::vector<Celo>> celos;  // by date, then entry order

    std::optional<EnOrden<QString>> categorias, razas;
    // A builder's read of every animal's row, for the category.
    std::optional<std::vector<AnimalCategoria>> animalesCategoria;
    std::optional<QHash<qint32, QDate>> concepciones, aptas;
    std::optional<QHash<qint64, QString>> empleados;
    std::optional<EnOrden<std::vector<Membresia>>> grupos;  // the open memberships, in the read's animal order
    QHash<qint32, qint64> tiposGuardados;  // Animales.IDTipoParto where stored

    struct Pesos {
        QDate primera, ultima;
        std::optional<double> pesoPrimera, pesoUltima;
    };
    // Every dated weighing by animal, in date and entry order, read once for
    // the gains, the first and last weights and the adjusted weights.
    using FilaPeso = PesadaSerie;  // fecha invalid for a date that cannot be read
    std::optional<EnOrden<std::vector<FilaPeso>>> seriesPeso;
    qint64 filasPeso = 0;  // dated weighings of the whole flock
    // The listed animals' weighings (every animal's when not limited).
    const EnOrden<std::vector<FilaPeso>>& pesadasRebano()
    {
        if (seriesPeso)
            return *seriesPeso;
        Carga carga(*this);
        leerEntera(
            [&] {
                qint64 filas = 0;
                if (limitado())
                    seriesPeso = pesadasDe(pesadasListadas(), filas);
                else if (seriesTomadas) {
                    // Handed in whole by the builder: nothing to read.
                    filas = filasTomadas;
                    seriesPeso.emplace(std::move(*seriesTomadas));
                    seriesTomadas.reset();
                } else
                    seriesPeso = leerPesadas({}, filas);
                filasPeso = filas;
                if (limitado() && filasPeso < 2)
                    filasPeso =
                        c.scalar(u"SELECT COUNT(*) FROM (SELECT 1 FROM Pesajes WHERE Fecha IS NOT NULL LIMIT 2)"_s)
                            .toLongLong();
            },
            [&] {
                seriesPeso.emplace();
                filasPeso = 0;
            },
            [this] {
                seriesPeso.reset();
                filasPeso = 0;
            });
        return *seriesPeso;
    }
    // Every animal's weighings (the limited run's median adjusted weight).
    std::optional<EnOrden<std::vector<FilaPeso>>> seriesRebano;
    const EnOrden<std::vector<FilaPeso>>& pesadasTodas()
    {
        if (!limitado())
            return pesadasRebano();
        if (!seriesRebano) {
            Carga carga(*this);
            leerEntera(
                [&] {
                    qint64 filas = 0;
                    seriesRebano = leerPesadas({}, filas);
                },
                [&] { seriesRebano.emplace(); }, [this] { seriesRebano.reset(); });
        }
        return *seriesRebano;
    }
    // A limited run's weighings of its animals, shared with the caller's own
    // weight figures.
    // A limited run's calvings, services and checks of its animals, shared
    // with the caller's own reproduction figures.
    std::optional<EventosListados> eventosLeidos;
    // The category's calved taken from the shared read of the calvings,
    // which another family of the run reads too.
    bool partosCompartidos = false;
    EventosListados& eventos()
    {
        if (!eventosLeidos)
            eventosLeidos.emplace(c, [this] { return claves(); });
        return *eventosLeidos;
    }
    std::optional<std::vector<PesadaLeida>> pesadasLeidas;
    const std::vector<PesadaLeida>& pesadasListadas()
    {
        if (!pesadasLeidas) {
            if (pesadasConCrias)
                leerPesadasConCrias();
            else
                pesadasLeidas = LeerPesadasListadas(c, claves());
        }
        return *pesadasLeidas;
    }
    // A limited run that wants both the listed animals' weighings and the
    // offspring's adjusted weights (CompartirPesadasCrias) reads them
    // together: the listed dams' offspring not listed themselves, by id,
    // with their dams, births and weighings.
    bool pesadasConCrias = false;
    struct CriaLeida {
        qint64 id = 0;
        qint64 madre = 0;
        QDate nacimiento;
    };
    std::vector<CriaLeida> criasConPesadas;
    std::vector<std::pair<qsizetype, PesadaLeida>> pesadasCrias;  // by place in criasConPesadas
    void leerPesadasConCrias();
    // The same by animal, as leerPesadas gives them (the read is in its order).
    static EnOrden<std::vector<FilaPeso>> pesadasDe(const std::vector<PesadaLeida>& leidas, qint64& filas)
    {
        EnOrden<std::vector<FilaPeso>> seriesLeidas;
        qint32 actual = 0;
        std::vector<FilaPeso>* serie = nullptr;
        bool empates = false;
        auto cerrar = [&] {
            if (serie && empates)
                std::stable_sort(serie->begin(), serie->end(), [](const FilaPeso& a, const FilaPeso& b) {
                    return a.fecha != b.fecha ? a.fecha < b.fecha : a.entrada < b.entrada;
                });
        };
        for (const PesadaLeida& x : leidas) {
            if (!serie || x.animal != actual) {
                cerrar();
                actual = x.animal;
                serie = &seriesLeidas[x.animal];
                empates = false;
            }
            const QDate f = x.formaIso ? x.dia : QDate();
            empates = empates || (!serie->empty() && serie->back().fecha == f);
            serie->push_back({f, x.pesoNulo ? std::nullopt : std::optional(x.peso), x.fila, qint32(serie->size())});
            ++filas;
        }
        cerrar();
        return seriesLeidas;
    }
    // Weighings appended by animal in the read's order (animal, stored
    // date); a day's weighings go back to their entry order as each animal
    // closes, which costs less than a sort in the statement.
    struct SeriesEnLectura {
        EnOrden<std::vector<FilaPeso>> series;
        qint32 actual = 0;
        std::vector<FilaPeso>* serie = nullptr;
        void cerrar()
        {
            if (serie)
                OrdenarDiasDeSerie(*serie);
        }
        void agregar(qint32 id, const QDate& f, std::optional<double> peso, qint64 entrada)
        {
            if (!serie || id != actual) {
                cerrar();
                actual = id;
                serie = &series[id];
            }
            serie->push_back({f, peso, entrada, qint32(serie->size())});
        }
    };
    // Dated weighings by animal, `condicion` added to the statement's WHERE.
    EnOrden<std::vector<FilaPeso>> leerPesadas(const QString& condicion, qint64& filas)
    {
        SeriesEnLectura s;
        // In the covering index's order.
        db::Statement st = c.prepare(u"SELECT IDAnimal, Fecha, Peso, rowid FROM Pesajes WHERE Fecha IS NOT NULL"_s +
                                     condicion + u" ORDER BY IDAnimal, Fecha, Peso, rowid"_s);
        while (st.next()) {
            s.agregar(st.int32(0), fechaIso(st, 1), st.isNull(2) ? std::nullopt : std::optional(st.real(2)),
                      st.int64(3));
            ++filas;
        }
        s.cerrar();
        return std::move(s.series);
    }
    // A builder's read of every dated weighing, kept until the first ask.
    std::optional<std::vector<SeriePesadas>> seriesTomadas;
    qint64 filasTomadas = 0;
    void tomarPesadas(std::vector<SeriePesadas> series)
    {
        if (seriesPeso)
            return;
        filasTomadas = 0;
        for (const SeriePesadas& s : series)
            filasTomadas += qint64(s.second.size());
        seriesTomadas.emplace(std::move(series));
    }
    std::optional<EnOrden<Pesos>> pesajes;
    std::optional<EnOrden<QString>> ganancias;
    QSet<qint32> gananciasSinDias;  // last two weighings on one day: a division by zero
    // The texts of the figures a listing writes per row, once per figure.
    TextosDeCifras textosGanancia, textosRelativo, textosPartoVaca, textosMargen, textosMargenVaca, textosLitros;
    std::optional<LecheRebano> rebano;  // every female's lactations, read once
    // A limited run's recordings of its animals, shared with the caller's
    // own lactation figures.
    std::optional<std::vector<ControlLeido>> controlesLeidos;
    const std::vector<ControlLeido>& controlesLeche()
    {
        if (!controlesLeidos) {
            Carga carga(*this);
            controlesLeidos = limitado() ? LeerControlesLeche(c, claves()) : std::vector<ControlLeido>{};
        }
        return *controlesLeidos;
    }
    Leche lecheProyeccion;  // of the animal last asked
    std::optional<qint32> lecheProyeccionDe;
    std::map<Ajuste, std::optional<double>> parametros;
    QHash<QString, std::optional<double>> parametrosIniciales;

    struct Promedio {
        QString valor, lista;
    };

    bool gestacionLeida = false;
    std::optional<int> gestacion;  // DiasGestacion as the cells read it

    int grupoEdad = 0;               // the age group of the row (above 25: none)
    std::optional<double> medianaPeso;  // the run's median adjusted weight
    // Per dam: her offspring's adjusted weights summed in tenths of a kilo,
    // and their count. Whole tenths add exactly, so the mean does not hang
    // on the order the offspring are met in.
    std::optional<QHash<qint32, std::pair<qint64, int>>> pesosCrias;

    // The supplementation parameters: the first row of ParamSup, by column.
    bool paramSupLeido = false;
    std::optional<QHash<QString, QVariant>> paramSup;

    // The same, by band (1 to 5): limits as numbers, allowances as shown.
    struct Suplemento {
        // A Null day or litre limit matches no stage or band at all.
        std::array<std::optional<double>, 6> diasPostParto{}, ltsAlim{}, ltsSal{};
        std::array<std::optional<double>, 6> ltsXKg{};  // Null: no ratio
        std::array<QString, 6> alim, gramosSal;
        std::optional<double> limiteKg;  // LimiteSuplementacionKg; empty: no cap
    };
    std::optional<std::optional<Suplemento>> tablaSup;

    // Pregnancy checks in date order, for the preventive-plan dates.
    struct Palpacion {
        QDate fecha;
        qint64 dias = 0;
        bool partoEsperado = false;  // an expected calving date recorded
        bool sinDias = false;        // DiasGestacion empty: the check dates no conception
    };
    std::optional<QHash<qint32, std::vector<Palpacion>>> chequeos;
    const std::vector<Palpacion>& chequeosDe(qint32 id)
    {
        leerPalpaciones();
        static const std::vector<Palpacion> ninguno;
        const auto it = chequeos->constFind(id);
        return it == chequeos->cend() ? ninguno : *it;
    }
    std::optional<int> gestacionInicio;  // DiasGestacion as the run read it at its start (0 when missing)

    // The pregnancy checks, in one read: in entry order, and (a whole-flock
    // run) the gestation days each day's first check found. A limited run
    // keeps its checks' rows in the shared read: it works those days out
    // only when a cell asks (leerDiasDePalpacion), where every listed
    // animal's days were hashed whether a column read them or not.
    void leerPalpaciones()
    {
        if (chequeos)
            return;
        Carga carga(*this);
        leerEntera([&] { leerChequeos(); },
                   [&] {
                       chequeos.emplace();
                       palpaciones.emplace();
                   },
                   [this] {
                       chequeos.reset();
                       palpaciones.reset();
                   });
    }
    void leerChequeos()
    {
        chequeos.emplace();
        if (limitado()) {
            for (const PalpacionListada& x : eventos().Palpaciones())
                if (x.fecha.dia.isValid())
                    (*chequeos)[x.animal].push_back(
                        {x.fecha.dia, x.dias.opcional().value_or(0), !x.esperado.nula(), !x.dias.opcional()});
            return;
        }
        palpaciones.emplace();
        auto anotar = [this](qint32 id, const QDate& f, std::optional<qint64> dias, bool esperado) {
            auto& delDia = (*palpaciones)[id];
            if (!f.isValid())
                return;
            (*chequeos)[id].push_back({f, dias.value_or(0), esperado, !dias});
            if (!delDia.contains(f))
                delDia.insert(f, dias);  // the day's first check
        };
        db::Statement st = c.prepare(
            u"SELECT IDAnimal, Fecha, DiasGestacion, FechaPartoEsperado FROM Palpaciones ORDER BY rowid"_s);
        while (st.next())
            anotar(st.int32(0), fechaIso(st, 1), entero(st, 2), !st.isNull(3));
    }
    // The gestation days each day's first check found, by animal.
    void leerDiasDePalpacion()
    {
        leerPalpaciones();
        if (palpaciones)
            return;
        Carga carga(*this);
        leerEntera(
            [&] {
                palpaciones.emplace();
                for (const PalpacionListada& x : eventos().Palpaciones())
                    if (x.fecha.dia.isValid())
                        if (auto& delDia = (*palpaciones)[x.animal]; !delDia.contains(x.fecha.dia))
                            delDia.insert(x.fecha.dia, x.dias.opcional());
            },
            [&] { palpaciones.emplace(); }, [this] { palpaciones.reset(); });
    }

    // The preventive plan's lines by treatment (letter case aside) and day
    // count: the first line's count.
    std::optional<QHash<QPair<QString, double>, std::optional<double>>> lineasPlan;

    // A limited run reads the listed animals' rows first and the others its
    // cells name (sires, offspring and theirs) a generation at a time; the
    // by-name and whole-flock figures read them all.
    bool todosLeidos = false;
    QSet<qint32> animalesVistos;  // read or looked for, in a limited run
    bool torosLeidos = false, criasLeidas = false;

    void anotarAnimal(const AnimalRebano& a)
    {
        if (!todosLeidos) {
            if (animalesVistos.contains(a.id))
                return;  // read already
            animalesVistos.insert(a.id);
        }
        hembras.insert(a.id, a.hembra);
        if (a.nombre) {
            nombres.insert(a.id, *a.nombre);
            ordenNombres.push_back(a.id);
        }
        padres.insert(a.id, a.padre);
        if (a.nacimiento.isValid())
            nacimientos.insert(a.id, a.nacimiento);
        if (a.madre != 0)
            madres.insert(a.id, a.madre);
        if (a.tipoParto)
            tiposGuardados.insert(a.id, *a.tipoParto);
    }
    void leerFilasAnimales(const QString& condicion)
    {
        db::Statement st = c.prepare(
            u"SELECT IDAnimal, Sexo, Nombre, IDPadre, Nacimiento, IDMadre, IDTipoParto FROM Animales"_s + condicion +
            u" ORDER BY rowid"_s);
        while (st.next())
            anotarAnimal(AnimalDeFila(st, {0, 1, 2, 3, 4, 5, 6}));
    }

    void leerAnimales()
    {
        if (animalesLeidos)
            return;
        animalesLeidos = true;
        Carga carga(*this);
        leerEntera([&] { leerAnimalesDeLaCorrida(); }, [&] { vaciarAnimales(); },
                   [this] {
                       vaciarAnimales();
                       animalesLeidos = todosLeidos = false;
                   });
    }
    // The animals' maps emptied, as before any read.
    void vaciarAnimales()
    {
        animalesVistos.clear();
        hembras.clear();
        nombres.clear();
        padres.clear();
        nacimientos.clear();
        madres.clear();
        tiposGuardados.clear();
        ordenNombres.clear();
    }
    void leerAnimalesDeLaCorrida()
    {
        if (!limitado()) {
            todosLeidos = true;
            leerFilasAnimales({});
            return;
        }
        // The listed rows from the run's shared read, in key order, which is
        // rowid order (IDAnimal is the rowid) as leerFilasAnimales reads.
        for (const AnimalListado& a : eventos().Animales()) {
            animalesVistos.insert(a.id);
            if (!a.existe)
                continue;
            hembras.insert(a.id, a.sexo.nulo() ? std::nullopt : std::optional(qint32(a.sexo.valor) != 0));
            if (!a.nombre.isNull()) {
                nombres.insert(a.id, a.nombre);
                ordenNombres.push_back(a.id);
            }
            padres.insert(a.id, a.padre.opcional());
            if (a.nacimiento.dia.isValid())
                nacimientos.insert(a.id, a.nacimiento.dia);
            if (a.madre.valor != 0)
                madres.insert(a.id, a.madre.valor);
            if (!a.tipoParto.nulo())
                tiposGuardados.insert(a.id, a.tipoParto.valor);
        }
    }

    // A whole-flock run over a builder's offered births (NacimientosOfrecidos)
    // finds an animal's birth, sex and dam there: the maps above, read from
    // the same rows, would hold the same values, and a weights or
    // valuation cell needs nothing else of them. Made once; null when
    // limited, nothing is offered, or the numbers are not all distinct and
    // ascending (the maps keep the last of a repeated number).
    struct IndiceOfrecidos {
        const std::vector<NacimientoRebano>* filas = nullptr;
        qint32 base = 0;
        std::vector<int> puesto;  // by number - base, -1 none; empty: search
        const NacimientoRebano* buscar(qint32 id) const
        {
            if (!puesto.empty()) {
                const qint64 k = qint64(id) - base;
                if (k < 0 || k >= qint64(puesto.size()) || puesto[size_t(k)] < 0)
                    return nullptr;
                return &(*filas)[size_t(puesto[size_t(k)])];
            }
            const auto it = std::lower_bound(filas->cbegin(), filas->cend(), id,
                                             [](const NacimientoRebano& a, qint32 v) { return a.id < v; });
            return it != filas->cend() && it->id == id ? &*it : nullptr;
        }
    };
    std::optional<std::optional<IndiceOfrecidos>> indiceOfrecidos;
    const IndiceOfrecidos* ofrecidos()
    {
        if (!indiceOfrecidos) {
            Carga carga(*this);
            indiceOfrecidos.emplace();
            const std::vector<NacimientoRebano>* f = limitado() ? nullptr : NacimientosOfrecidos::De(c);
            if (!f || f->empty())
                return nullptr;
            for (size_t i = 1; i < f->size(); ++i)
                if ((*f)[i - 1].id >= (*f)[i].id)
                    return nullptr;
            IndiceOfrecidos x;
            x.filas = f;
            x.base = f->front().id;
            const qint64 tramo = qint64(f->back().id) - x.base;
            if (tramo < qint64(f->size()) * 4 + 1024) {
                x.puesto.assign(size_t(tramo) + 1, -1);
                for (size_t i = 0; i < f->size(); ++i)
                    x.puesto[size_t((*f)[i].id - x.base)] = int(i);
            }
            indiceOfrecidos->emplace(std::move(x));
        }
        return *indiceOfrecidos ? &**indiceOfrecidos : nullptr;
    }
    QDate nacimientoDe(qint32 id)
    {
        if (const IndiceOfrecidos* x = ofrecidos()) {
            const NacimientoRebano* a = x->buscar(id);
            return a ? a->nacimiento : QDate();
        }
        leerAnimales();
        return nacimientos.value(id);
    }
    std::optional<bool> hembraDe(qint32 id)
    {
        if (const IndiceOfrecidos* x = ofrecidos()) {
            const NacimientoRebano* a = x->buscar(id);
            return a ? a->hembra : std::nullopt;
        }
        leerAnimales();
        return hembras.value(id);
    }
    qint64 madreDe(qint32 id)
    {
        if (const IndiceOfrecidos* x = ofrecidos()) {
            const NacimientoRebano* a = x->buscar(id);
            return a ? a->madre : 0;
        }
        leerAnimales();
        return madres.value(id);
    }

    // Every animal of the file, in entry order, as an unlimited run holds them.
    void leerTodosAnimales()
    {
        leerAnimales();
        if (todosLeidos)
            return;
        todosLeidos = true;
        Carga carga(*this);
        leerEntera(
            [&] {
                vaciarAnimales();
                leerFilasAnimales({});
            },
            [&] { vaciarAnimales(); },
            [this] {
                vaciarAnimales();
                animalesLeidos = todosLeidos = false;
            });
    }

    // The rows of `ids` not yet read, in one read.
    void asegurarAnimales(const QList<qint64>& ids)
    {
        leerAnimales();
        if (todosLeidos)
            return;
        QList<qint64> faltan;
        QSet<qint32> pedidos;
        for (const qint64 id : ids)
            if (id > 0 && id <= std::numeric_limits<qint32>::max() && !animalesVistos.contains(qint32(id)) &&
                !pedidos.contains(qint32(id))) {
                pedidos.insert(qint32(id));
                faltan << id;
            }
        if (faltan.isEmpty())
            return;
        Carga carga(*this);
        // Rows read before a failure are dropped: looked for again, they
        // would be taken for read already.
        const auto quitar = [this](const QSet<qint32>& ids) {
            for (const qint32 id : ids) {
                hembras.remove(id);
                nombres.remove(id);
                padres.remove(id);
                nacimientos.remove(id);
                madres.remove(id);
                tiposGuardados.remove(id);
            }
            ordenNombres.erase(std::remove_if(ordenNombres.begin(), ordenNombres.end(),
                                              [&ids](qint32 id) { return ids.contains(id); }),
                               ordenNombres.end());
        };
        leerEntera(
            [&] {
                const QString t = db::fillKeyTable(c, u"AnimalesCalculoParientes"_s, faltan);
                leerFilasAnimales(u" WHERE IDAnimal IN (SELECT id FROM %1)"_s.arg(t));
            },
            [&] { quitar(pedidos); },
            [this, pedidos, quitar] {
                quitar(pedidos);
                animalesVistos.subtract(pedidos);
            });
        animalesVistos.unite(pedidos);  // those the file lacks, too
    }
    // The animals one field of the events names (a sire, an offspring),
    // where it names one.
    template <class Evento>
    static QList<qint64> idsDe(const QHash<qint32, std::vector<Evento>>& eventos, std::optional<qint64> Evento::*campo)
    {
        QList<qint64> ids;
        for (const auto& v : eventos)
            for (const Evento& x : v)
                if (x.*campo)
                    ids << *(x.*campo);
        return ids;
    }
    // The sires of the listed animals' heats and services.
    void asegurarToros()
    {
        if (torosLeidos)
            return;
        torosLeidos = true;
        leerEntera(
            [&] {
                leerCelos();
                asegurarAnimales(idsDe(celos, &Celo::toro));
            },
            [] {}, [this] { torosLeidos = false; });
    }
    // A limited run's calvings read their offspring apart: most columns
    // need only the index that holds the animal, day and number.
    bool criasPartosLeidas = false;
    void leerCriasPartos()
    {
        leerPartos();
        if (criasPartosLeidas || !limitado())
            return;
        criasPartosLeidas = true;
        Carga carga(*this);
        const auto sinCrias = [this] {
            for (auto& v : partos)
                for (Parto& x : v)
                    x.cria.reset();
        };
        leerEntera(
            [&] {
                const QHash<qint64, EnteroLeido>& crias = eventos().Crias();
                for (auto& v : partos)
                    for (Parto& x : v)
                        x.cria = crias.value(x.fila).opcional();
            },
            sinCrias,
            [this, sinCrias] {
                sinCrias();
                criasPartosLeidas = false;
            });
    }
    // The listed dams' offspring, then the offspring's sires.
    void asegurarCrias()
    {
        if (criasLeidas)
            return;
        criasLeidas = true;
        leerEntera([&] { leerCriasYPadres(); }, [] {}, [this] { criasLeidas = false; });
    }
    void leerCriasYPadres()
    {
        leerCriasPartos();
        const QList<qint64> ids = idsDe(partos, &Parto::cria);
        asegurarAnimales(ids);
        QList<qint64> sires;
        for (const qint64 cria : std::as_const(ids))
            if (const auto padre = padres.value(qint32(cria)))
                sires << *padre;
        asegurarAnimales(sires);
    }

    void leerPartos()
    {
        if (partosLeidos)
            return;
        partosLeidos = true;
        Carga carga(*this);
        const bool todos = !limitado();
        tiposLeidos = todos;
        const auto vaciar = [this, todos] {
            partos.clear();
            if (todos)
                tiposParto.clear();
        };
        leerEntera([&] { leerFilasPartos(); }, vaciar,
                   [this, todos, vaciar] {
                       vaciar();
                       partosLeidos = criasPartosLeidas = false;
                       if (todos)
                           tiposLeidos = false;
                   });
    }
    void leerFilasPartos()
    {
        partos.clear();
        if (limitado()) {
            for (const PartoListado& x : eventos().Partos())
                if (x.fecha.dia.isValid())
                    partos[x.animal].push_back({x.fecha.dia, x.numero.opcional(), std::nullopt, x.fila});
        } else {
            db::Statement st = c.prepare(
                u"SELECT IDAnimal, Fecha, IDParto, IDCria, IDCria2, IDCria3, IDCria4, IDCria5 FROM Partos ORDER BY rowid"_s);
            while (st.next()) {
                const qint32 madre = st.int32(0);
                const QDate f = fechaIso(st, 1);
                if (f.isValid())
                    partos[madre].push_back({f, entero(st, 2), entero(st, 3)});
                anotarTipoParto(st, 3);
            }
        }
        for (auto& v : partos)
            std::stable_sort(v.begin(), v.end(), [](const Parto& a, const Parto& b) { return a.fecha < b.fecha; });
    }

    // Each offspring's birth: the first calving naming it; the places
    // filled, in order, up to the first empty one (the five offspring
    // columns from `desde`).
    void anotarTipoParto(const db::Statement& st, int desde)
    {
        int n = 0;
        while (n < 5 && st.int64(desde + n) != 0)
            ++n;
        for (int i = 0; i < 5; ++i) {
            const qint64 cria = st.int64(desde + i);
            if (cria != 0 && !tiposParto.contains(qint32(cria)))
                tiposParto.insert(qint32(cria), n);
        }
    }
    void leerTiposParto()
    {
        leerPartos();
        if (tiposLeidos)
            return;
        tiposLeidos = true;
        Carga carga(*this);
        leerEntera(
            [&] {
                tiposParto.clear();
                db::Statement st =
                    c.prepare(u"SELECT IDCria, IDCria2, IDCria3, IDCria4, IDCria5 FROM Partos ORDER BY rowid"_s);
                while (st.next())
                    anotarTipoParto(st, 0);
            },
            [&] { tiposParto.clear(); },
            [this] {
                tiposParto.clear();
                tiposLeidos = false;
            });
    }

    void leerCelos()
    {
        if (celosLeidos)
            return;
        celosLeidos = true;
        Carga carga(*this);
        leerEntera([&] { leerFilasCelos(); }, [&] { celos.clear(); },
                   [this] {
                       celos.clear();
                       celosLeidos = torosLeidos = false;
                   });
    }
    void leerFilasCelos()
    {
        celos.clear();
        if (limitado()) {
            // As the stored EsServicio reads as a 32-bit number: its low 32 bits.
            for (const CeloListado& x : eventos().Celos())
                if (x.fecha.dia.isValid())
                    celos[x.animal].push_back({x.fecha.dia, x.toro.opcional(), x.empleado.opcional(),
                                               qint32(x.servicio.valor) != 0, db::segundosIso(x.fecha.texto)});
        } else {
            db::Statement st =
                c.prepare(u"SELECT IDAnimal, Fecha, IDToro, IDEmpleado, EsServicio FROM CaloresServicios ORDER BY rowid"_s);
            while (st.next()) {
                const QByteArrayView texto = st.utf8(1);
                const QDate f = db::diaIso(texto.data(), int(texto.size())).value_or(QDate());
                if (f.isValid())
                    celos[st.int32(0)].push_back({f, entero(st, 2), entero(st, 3), st.int32(4) != 0,
                                                  db::segundosIso(texto.data(), texto.size())});
            }
        }
        for (auto& v : celos)
            std::stable_sort(v.begin(), v.end(), [](const Celo& a, const Celo& b) { return a.fecha < b.fecha; });
    }

    QHash<qint32, QDate> fechasDeVista(const QString& sql)
    {
        Carga carga(*this);
        QHash<qint32, QDate> r;
        db::Statement st = c.prepare(sql);
        while (st.next()) {
            const QDate d = fechaIso(st, 1);
            if (d.isValid())
                r.insert(st.int32(0), d);
        }
        return r;
    }
    // sb_FechaConcepcion's rule over a limited run's checks and calvings,
    // already read: her latest check day's last check with days of
    // gestation, when that day comes after her latest numbered calving.
    // Only where every date it compares is a day as text (their text order
    // is then the view's) and every number a stored integer; nullopt for
    // any other form, which the view judges.
    std::optional<QHash<qint32, QDate>> concepcionesLeidas()
    {
        const auto dia = [](const FechaLeida& f) {
            if (f.nula())
                return true;
            if (f.tipo != kTipoTexto || !f.dia.isValid())
                return false;
            return std::all_of(f.texto.cbegin(), f.texto.cend(), [](QChar ch) { return ch.unicode() < 0x80; });
        };
        const auto numero = [](const EnteroLeido& e) { return e.nulo() || e.tipo == kTipoEntero; };
        QHash<qint32, QString> ultimoParto;
        for (const PartoListado& x : eventos().Partos()) {
            if (!dia(x.fecha) || !numero(x.numero))
                return std::nullopt;
            if (!x.fecha.nula() && !x.numero.nulo() && x.numero.valor > 0) {
                QString& u = ultimoParto[x.animal];
                if (x.fecha.texto > u)
                    u = x.fecha.texto;
            }
        }
        const std::vector<PalpacionListada>& chequeos = eventos().Palpaciones();
        QHash<qint32, QString> ultimoDia;
        for (const PalpacionListada& x : chequeos) {
            if (!dia(x.fecha) || !numero(x.dias))
                return std::nullopt;
            if (!x.fecha.nula()) {
                QString& u = ultimoDia[x.animal];
                if (u.isNull() || x.fecha.texto > u)
                    u = x.fecha.texto;
            }
        }
        QHash<qint32, const PalpacionListada*> elegida;
        for (const PalpacionListada& x : chequeos) {
            if (x.fecha.nula() || x.dias.nulo() || x.dias.valor <= 0 || x.fecha.texto != ultimoDia.value(x.animal))
                continue;
            const PalpacionListada*& e = elegida[x.animal];
            if (!e || x.fila > e->fila)
                e = &x;
        }
        QHash<qint32, QDate> r;
        for (auto it = elegida.cbegin(); it != elegida.cend(); ++it) {
            const PalpacionListada& x = **it;
            if (!(x.fecha.texto > ultimoParto.value(it.key(), u""_s)))
                continue;
            // The view's date arithmetic gives the same day while the result
            // is a four-digit year.
            if (x.dias.valor > 3660000)
                return std::nullopt;
            const QDate d = x.fecha.dia.addDays(-x.dias.valor);
            if (!d.isValid() || d.year() < 1000)
                return std::nullopt;
            r.insert(it.key(), d);
        }
        return r;
    }
    const QHash<qint32, QDate>& concepcion()
    {
        if (!concepciones)
            leerEntera(
                [&] {
                    std::optional<QHash<qint32, QDate>> leidas;
                    if (limitado()) {
                        Carga carga(*this);
                        leidas = concepcionesLeidas();
                    }
                    if (!leidas)
                        leidas = fechasDeVista(u"SELECT IDAnimal, FechaConcepcion FROM sb_FechaConcepcion"_s +
                                               soloListados(u"IDAnimal"_s, true));
                    concepciones = std::move(leidas);
                },
                [&] { concepciones.emplace(); }, [this] { concepciones.reset(); });
        return *concepciones;
    }
    const QHash<qint32, QDate>& apta()
    {
        if (!aptas)
            leerEntera(
                [&] {
                    std::optional<QHash<qint32, QDate>> leidas;
                    if (limitado() && eventos().AptasEnAnimales()) {
                        Carga carga(*this);
                        leidas.emplace();
                        for (const AnimalListado& a : eventos().Animales())
                            if (a.existe && a.apta.dia.isValid())
                                leidas->insert(a.id, a.apta.dia);
                    }
                    if (!leidas)
                        leidas = fechasDeVista(u"SELECT IDAnimal, FechaApta FROM sb_FechaApta"_s +
                                               soloListados(u"IDAnimal"_s, true));
                    aptas = std::move(leidas);
                },
                [&] { aptas.emplace(); }, [this] { aptas.reset(); });
        return *aptas;
    }

    std::optional<int> diasGestacion()
    {
        if (!gestacionLeida) {
            gestacionLeida = true;
            if (const auto n = parametro(&CParametrosVarios::DiasGestacion))
                gestacion = int(std::floor(*n));
        }
        return gestacion;
    }

    // The breed read tells its failures under the step it is at, inside
    // RazaAnimal only.
    std::function<void(int)> alPasoRaza()
    {
        if (rutina != &kRazaAnimal)
            return {};
        return [this](int n) { paso = n; };
    }
    const EnOrden<QString>& raza()
    {
        if (!razas) {
            Carga carga(*this);
            leerEntera([&] { razas.emplace(RazasAnimalesEnOrden(c, {}, alPasoRaza())); }, [&] { razas.emplace(); },
                       [this] { razas.reset(); });
        }
        return *razas;
    }
    QString razaDe(std::optional<qint64> id)
    {
        if (!id)
            return kGuion;
        if (!razas) {
            EnRutina en(*this, kRazaAnimal);
            EnPaso composicion(*this, 1);
            raza();
        }
        return raza().value(qint32(*id), kGuion);
    }
    // The breed of a row's own animal: from the flock's when read, else
    // from a read of the rows' animals alone.
    std::optional<EnOrden<QString>> razasFilas;
    QString razaFila(qint32 id)
    {
        if (razas || limitado())
            return razaDe(id);
        if (!razasFilas) {
            EnRutina en(*this, kRazaAnimal);
            EnPaso composicion(*this, 1);
            Carga carga(*this);
            leerEntera([&] { razasFilas.emplace(RazasAnimalesEnOrden(c, clavesFilas(), alPasoRaza())); },
                       [&] { razasFilas.emplace(); }, [this] { razasFilas.reset(); });
        }
        return razasFilas->value(id, kGuion);
    }

    // The animal's name as stored, an empty one empty; "-" when the farm has
    // no such animal.
    QString nombreTal(qint64 id)
    {
        leerAnimales();
        if (!todosLeidos && !animalesVistos.contains(qint32(id)))
            asegurarAnimales({id});
        if (!hembras.contains(qint32(id)))
            return kGuion;
        return nombres.value(qint32(id));
    }

    QString nombreDe(std::optional<qint64> id)
    {
        leerAnimales();
        if (!id)
            return kGuion;
        if (!todosLeidos && !animalesVistos.contains(qint32(*id)))
            asegurarAnimales({*id});  // a name no batch above read
        const QString n = nombres.value(qint32(*id));
        return n.isEmpty() ? kGuion : n;
    }

    // Latest calving strictly before (or on, `incluido`) the date.
    const Parto* partoAntes(qint32 id, const QDate& d, bool incluido)
    {
        leerPartos();
        const auto it = partos.constFind(id);
        if (it == partos.cend())
            return nullptr;
        const Parto* r = nullptr;
        for (const Parto& p : *it)
            if (p.fecha < d || (incluido && p.fecha == d))
                r = &p;
        return r;
    }
    // sb_UltimoParto: the latest numbered calving, of two on a day the higher number.
    const Parto* ultimoParto(qint32 id)
    {
        leerPartos();
        const auto it = partos.constFind(id);
        if (it == partos.cend())
            return nullptr;
        const Parto* r = nullptr;
        for (const Parto& p : *it)
            if (p.numero && *p.numero > 0 && (!r || p.fecha > r->fecha || (p.fecha == r->fecha && *p.numero > *r->numero)))
                r = &p;
        return r;
    }

    // The number a farm setting's text begins with (numeroInicial: a comma
    // ends it, no number is 0); nullopt without a row or with a Null value.
    // Read once per run.
    std::optional<double> parametroInicial(const ajustes::Ajuste& ajuste)
    {
        const auto it = parametrosIniciales.constFind(ajuste.nombre());
        if (it != parametrosIniciales.cend())
            return *it;
        Carga carga(*this);
        std::optional<double> v;
        const QString nombre = ajuste.nombre();
        // Gone on without it, the setting has no value for the cell in hand.
        leerEntera(
            [&] {
                const QVariantList valores = CParametrosVarios::Valores(c, ajuste);
                if (!valores.isEmpty() && !valores.first().isNull())
                    v = numeroInicial(valores.first().toString());
                parametrosIniciales.insert(nombre, v);
            },
            [&] { v.reset(); }, [this, nombre] { parametrosIniciales.remove(nombre); });
        return v;
    }

    // A numeric farm setting, read once per run.
    std::optional<double> parametro(Ajuste ajuste)
    {
        const auto it = parametros.find(ajuste);
        if (it != parametros.end())
            return it->second;
        Carga carga(*this);
        std::optional<double> v;
        leerEntera(
            [&] {
                v = ajuste(c);
                parametros.emplace(ajuste, v);
            },
            [&] { v.reset(); }, [this, ajuste] { parametros.erase(ajuste); });
        return v;
    }

    // Notes, category and breed.
    std::optional<QString> celdaOtras(int numero, FilaCalculo& fila, qint32 id);

    // Services and sires.
    // The first heat or service row of the animal entered at the moment
    // given (a day and its seconds); without seconds, the first of the day
    // stored as the day alone, or else the day's first.
    const Celo* celoDelDia(qint32 id, const QDate& d, std::optional<int> segundos = std::nullopt);
    std::optional<QString> celdaServicios(int numero, FilaCalculo& fila, qint32 id);

    // Open days and expected calving.
    // The reproductive state at the projection date (EstadosReproductivos'
    // rule, from the run's maps): "&nbsp;" for a male; after a calving
    // before the date, "P" with a conception since, "S" served since the
    // calving, else "V"; never calved, "P" with a check recording an
    // expected calving, "S" served, else "V".
    QString estadoReproductivo(qint32 id);
    // The expected calving from the conception (yyyy-mm-dd): "-" without
    // one, none without the gestation's days.
    std::optional<QString> partoEsperado(qint32 id);
    std::optional<QString> celdaReproduccion(int numero, FilaCalculo& fila, qint32 id);

    // Calvings and offspring.
    // Mean interval of the calvings before R ending at R: "-" with fewer than two.
    QString interparto(qint32 id, const QDate& r);
    std::optional<QString> celdaPartos(int numero, FilaCalculo& fila, qint32 id);

    // Milk.
    const LecheRebano& lactancias();
    void leerLactancias();
    Leche figuras(qint32 id, const QDate& corte);
    // The litres of a female's latest recording from her latest calving on
    // or before the projection date up to that date; "&nbsp;" for a male;
    // nullopt for an animal the farm does not hold.
    std::optional<QString> litrosUltimoControl(qint32 id);
    // The figures at a female's latest drying-off from the period's start to
    // the projection date, both included; nullopt without one.
    std::optional<Leche> alSecado(qint32 id);
    // The mean total of the lactations whose calving lies in the period,
    // each counted to its own end (an open one to the projection date), and
    // the list of those calvings.
    std::optional<Promedio> promedioLactancia(qint32 id);
    // The end of the last lactation promedioLactancia takes; none when it
    // takes none.
    std::optional<QDate> finUltimaLactanciaPromediada(qint32 id);
    std::optional<QString> celdaLeche(int numero, FilaCalculo& fila, qint32 id);

    // Weight gains.
    // Each animal's first weighing (the first row of its first day) and its
    // last, in one ordered read.
    const EnOrden<Pesos>& pesos();
    std::optional<QString> celdaPesos(int numero, FilaCalculo& fila, qint32 id);

    // Groups.
    void leerGrupos();
    std::optional<QString> celdaGrupos(int numero, FilaCalculo& fila, qint32 id);

    // Valuation and margins.
    // The adjusted weights as vw_PesosAjustados gives them, worked out in
    // memory from one ordered read of the weighings: their median and each
    // dam's offspring's (sb_PesosAjustadosVacaMadre's rows).
    // `mediana`: the median is wanted, else the dams' offspring means.
    void leerPesosAjustados(bool mediana);
    std::optional<QString> celdaValoracion(int numero, FilaCalculo& fila, qint32 id);

    // Supplement feeding.
    const std::optional<QHash<QString, QVariant>>& suplementacion();
    const std::optional<Suplemento>& tablaSuplemento();
    std::optional<QString> celdaSuplemento(int numero, FilaCalculo& fila, qint32 id);

    // Preventive-plan dates by calving.
    std::optional<double> diasDelPlan(const QString& tratamiento, double dias);
    std::optional<QString> celdaPreventiva(int numero, FilaCalculo& fila, qint32 id);

    std::optional<QString> calcular(int numero, FilaCalculo& fila);
};

}  // namespace basListados::calculadas
