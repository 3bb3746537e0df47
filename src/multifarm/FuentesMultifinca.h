#pragma once

#include "core/ParametrosInforme.h"
#include "reports/LecturaInforme.h"

#include <QDate>
#include <QString>

#include <array>

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace SeleccionInformes {
class MotorSeleccion;
}

namespace db {
class Connection;
}

// What a multi-farm run reads, once for the whole run: the report
// selection (stays, calvings, the animals included) and the event rows of
// the included animals, each animal's rows in date order. The families
// class them into the twelve periods in memory.
struct FuentesMultifinca {
    struct Control {
        QDate fecha;
        // Empty litres stay out of totals and medians; a first milking
        // outside the days any family reads litres of has none.
        std::optional<double> litros;
        bool primero = false;
        qint64 fila = 0;  // rowid: the stored order of one moment's equal controls
        int segundos = 0;  // its time of day
    };
    struct Destete {
        qint32 id = 0;
        QDate fecha, nacimiento;
        int sexo = -1;  // -1 null, 0 male, 1 female
    };
    struct Pesaje {
        qint32 id = 0;
        QDate fecha, nacimiento;
        std::optional<double> peso;
        int sexo = -1;
    };

    ParametrosInforme estado;  // the run's period settings and category ages
    std::unique_ptr<SeleccionInformes::MotorSeleccion> motor;
    QDate hoy;

    // By animal, each in the order of its date and time, then litres.
    std::unordered_map<qint32, std::vector<Control>> controles;
    std::unordered_map<qint32, std::vector<QDate>> partos;   // dated calvings of any number
    LecturaInforme::HorasPartos horasPartos;                  // their times of day, where stored
    std::unordered_map<qint32, std::vector<QDate>> secados;
    std::unordered_map<qint32, std::vector<std::pair<QDate, double>>> pesos;  // weighings with a weight
    std::unordered_map<qint32, QDate> salidas;      // the animal's exit (vw_ControlLechero)
    std::unordered_map<qint32, QDate> entradas;     // the earliest stay's entry (the stay rule)
    std::vector<Destete> destetes;                  // vw_destete, included animals
    std::vector<Pesaje> pesajes;                    // vw_pesajes, included animals

    // Reproduction: numbered calvings (dated, by date), services and every
    // heat or service record, conceptions (vw_Palpaciones), birth dates.
    struct Parto {
        qint32 numero = 0;
        QDate fecha;
    };
    std::unordered_map<qint32, std::vector<Parto>> partosNumerados;
    std::unordered_map<qint32, std::vector<QDate>> servicios;
    std::unordered_map<qint32, std::vector<QDate>> celos;
    std::unordered_map<qint32, std::vector<QDate>> concepciones;
    std::vector<std::pair<qint32, QDate>> filasConcepcion;  // one per view row
    std::unordered_map<qint32, QDate> nacimientos;
    std::optional<QString> maximaCategoria5;  // no row of category 5: none

    // Pastures, the whole farm (no selection): each row's day and values.
    struct Dron {
        QDate fecha;
        std::array<std::optional<double>, 14> v;  // Energia, Proteina, FDN, FDA, then the ten minerals
    };
    std::vector<Dron> drones;
    std::vector<std::pair<QDate, std::optional<double>>> aforos, carbonos;

    // Reminder contacts: (Control, Valor) of DatosCelular and of DatosEmail.
    std::vector<std::pair<QString, QString>> celulares, correos;

    std::vector<std::pair<QString, qint64>> filasLeidas;
    std::vector<std::pair<QString, double>> segundos;  // per read, for the benchmark

    FuentesMultifinca();
    ~FuentesMultifinca();
    FuentesMultifinca(FuentesMultifinca&&) noexcept;
    FuentesMultifinca& operator=(FuentesMultifinca&&) noexcept;

    // Reads everything for a run with these period settings. Throws
    // db::Error.
    static FuentesMultifinca Leer(const std::shared_ptr<db::Connection>& c, const ParametrosInforme& estado,
                                  const QDate& hoy);
};
