#pragma once

#include "entry/Rechazo.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

// The production rows' rules (weighing, wool, body condition, milk,
// first milking, drying-off, weaning, ultrasound): the checks on typed
// values, and the records a row implies besides its own, written through
// the tables' owners on the caller's connection and transaction.
namespace ReglasProduccion {

// ---- Checks -------------------------------------------------------------------------------

struct OpcionesKilos {
    QString falta;
    QString noPositivo = QStringLiteral("El valor en kilos debe ser mayor que cero.");
};
inline OpcionesKilos opcionesPeso()
{
    return {QStringLiteral("Debe capturar el peso para continuar.")};
}
inline OpcionesKilos opcionesLana()
{
    return {QStringLiteral("Debe capturar los kilos de lana para continuar.")};
}
// A weight or wool weight: given and above zero.
std::optional<Rechazo> RevisarKilos(const std::optional<double>& kilos, const OpcionesKilos& opciones);

struct OpcionesCondicion {
    QString falta = QStringLiteral("Debe capturar la condición corporal para continuar.");
};
std::optional<Rechazo> RevisarCondicion(const std::optional<double>& condicion, const OpcionesCondicion& opciones = {});

struct OpcionesLeche {
    QString noPositivo = QStringLiteral("La cantidad de leche debe ser mayor a 0.");
    // 0 litres pass, only a negative quantity is refused (the first milking).
    bool ceroAdmitido = false;
};
std::optional<Rechazo> RevisarLeche(double litros, const OpcionesLeche& opciones = {});

struct OpcionesDestete {
    QString faltaAnimal = QStringLiteral("Falta el nombre del animal.");
    QString yaDestetado = QStringLiteral("Este animal ya tiene registrado un destete.");
};
// One weaning per animal. `animal` empty: none chosen.
std::optional<Rechazo> RevisarDestete(db::Connection& c, const std::optional<long>& animal, const OpcionesDestete& opciones = {});

struct Ultrasonido {
    QDate fecha;
    std::optional<long> animal;  // empty: none chosen
    double areaLomo = 0;
    double peso = 0;
    bool conMuestreador = false;
    bool conInterpretador = false;
    bool nueva = true;
};
struct OpcionesUltrasonido {
    QString faltaAnimal = QStringLiteral("Debe seleccionar primero el animal.");
    QString medicionDelDia = QStringLiteral("Ya existe una medición registrada para el animal el día %1.");  // %1 date
    QString areaNoPositiva = QStringLiteral("El área de lomo debe ser mayor a cero.");
    QString pesoNegativo = QStringLiteral("El valor en kilos no puede ser menor a cero.");
    QString faltaMuestreador = QStringLiteral("Debe capturar el código del técnico que toma la muestra para continuar.");
    QString faltaInterpretador = QStringLiteral("Debe capturar el código del técnico que interpreta para continuar.");
};
// One measurement per animal and day; a loin area, a weight not below zero
// and both technicians.
std::optional<Rechazo> RevisarUltrasonido(db::Connection& c, const Ultrasonido& u, const OpcionesUltrasonido& opciones = {});

// ---- Writes -------------------------------------------------------------------------------

// A first milking opens the lactation of the female's latest calving that
// has none yet.
void GuardarPrimerOrdeno(db::Connection& c, long hembra, const QDate& fecha);

struct Secado {
    QDate fecha;
    long hembra = 0;
    std::optional<int> diasLactancia;
    std::optional<double> litros;     // the day's last yield, when milked
    std::optional<double> condicion;  // the body condition scored at the drying-off
};
// The last production as a milk recording of the day (nothing for no milk)
// and the day's body condition, which replaces the day's score.
// `antesDeCondicion` runs before the day's condition is read;
// `escrituraCondicion`, when given, runs the write that follows the read
// (the day's row updated or a new one), so that its caller can trap it alone.
using Escritura = std::function<void(const std::function<void()>& escribir)>;
void GuardarSecado(db::Connection& c, const Secado& s, const std::function<void()>& antesDeCondicion = {},
                   const Escritura& escrituraCondicion = {});

struct Destete {
    QDate fecha;
    long animal = 0;
    std::optional<long> tipo;  // idTipoDestete
    double peso = 0;           // 0: not weighed
    bool secarMadre = false;
    long madre = 0;            // 0: dam unknown
    std::optional<double> condicionMadre;
    std::optional<double> litrosMadre;
    // The weaning type goes on the animal's record too (the chute window
    // writes only the date there).
    bool tipoEnFicha = true;
};
// The dam's records of the weaning day: score and milk when none exist that
// day, and her drying-off when she is dried.
// The reads of a weaning's records, told to the caller before each.
enum class LecturaDestete { CondicionMadre, LecheMadre, SecadoMadre, Peso };
using AntesDeDestete = std::function<void(LecturaDestete)>;
void GuardarDesteteMadre(db::Connection& c, const Destete& d, const AntesDeDestete& antes = {});
// The weaned animal's date (and type, unless the dam is dried) on its
// record, and its weight as the day's weighing when the day has none.
void GuardarDestete(db::Connection& c, const Destete& d, const AntesDeDestete& antes = {});

// The measured weight as the day's weighing when the day has none.
void GuardarPesoUltrasonido(db::Connection& c, long animal, const QDate& fecha, double peso);

}  // namespace ReglasProduccion
