#pragma once

#include <QDate>
#include <QIODevice>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

// Writes a farm file from the template: a steady flock that keeps breeding to
// the last day of the history. Founders are bought before the history; then
// year by year the ewes are served, checked, give birth (live young become
// animals as the entry window makes them, dead young and abortions are the
// dam's treatment rows), milk, dry off and are culled; lambs are weaned and
// either kept as replacements and breeding rams or sold; rams are bought now
// and then. Around that: weighings, body condition, wool, mastitis checks,
// ultrasound, treatments, preventive plans and their applications, groups,
// paddock stays, traceability and climate readings; the heat-detector
// collar events of the last year; the supplies ledger behind the treatments
// (items, yearly counts, purchases and exits).
//
// Consistent by construction: every event falls within its animal's stay on
// the farm and within the history; one paddock stay and one group at a time;
// a birth follows its service by the gestation length and comes from a dam
// that is on the farm; a sire is a breeding male on the farm, old enough and
// never the ewe's own sire. Every animal has a unique chip. Keys come from the
// inserts; synchronised rows get their GUID and stamps from the seed, so the
// same seed gives the same file. Everything goes in one transaction through
// prepared statements.
namespace db {
class Connection;
}

namespace farmgen {

struct Opciones {
    int animales = 1000;              // animal records in the file
    // Above 0: the flock is sized by the animals present on the last day
    // instead, and the records are what such a flock accumulates over the
    // history (about five per present animal over eight years); `animales`
    // is then ignored.
    int presentes = 0;
    quint64 semilla = 1;
    int anios = 8;                    // years of history
    QDate fin = QDate(2024, 12, 31);  // last day of the history
};

struct Resumen {
    qint64 animales = 0;
    qint64 presentes = 0;  // on the farm on the last day
    qint64 eventos = 0;  // rows written to every table
    double segundos = 0;
    std::vector<std::pair<QString, qint64>> filas;  // rows per table written to, at the end
};

// `plantilla` is the template farm file; `salida` must not exist yet. The
// file is keyed with the program's farm key. At least 10 animals (records,
// or present ones when `presentes` is set) and 1 to 40 years. Throws
// db::Error on failure (the output is then removed, a file that was there
// before is left alone). `progreso` gets the fraction done.
Resumen Generar(const QString& plantilla, const QString& salida, const Opciones& opciones,
                const std::function<void(double)>& progreso = {});

// Concepts of the template's economy tree the generated items stand under:
// sales, and the report's variable, assignable fixed and fixed costs.
constexpr int kConceptoVentas = 1;
constexpr int kCostosVariables = 3;
constexpr int kCostosFijosAsignables = 4;
constexpr int kCostosFijos = 5;

// The farm's economic activity with its own items of income and expense,
// so an income or an expense can be typed on a generated farm. Generar
// writes it last, with a random stream of its own: every other row of the
// file, and the movements (which carry no activity), stay as they were.
// Returns the rows written.
qint64 EscribirActividades(db::Connection& c, const Opciones& o);

// Writes every table of the farm file `finca` to `salida` as text, in the
// order of the table names and of the rows' keys: the table's name, then
// one line per row with its values separated by tabs (NULL as \N). Two
// files with the same rows give the same bytes, whatever their cipher salt.
// Throws db::Error.
void Volcar(const QString& finca, QIODevice& salida);

// The heat-detector collars of the year up to `fin` on an open farm: a
// transmitter on every ram that served in it, and an event for nine heats
// in ten that his service followed the next day, at a time of the heat's
// day, with the transmitter's and the reader's levels as text (the
// transmitter's battery drains over the year). Rows, GUIDs and stamps come
// from `semilla`. Answers the rows written. Throws db::Error.
qint64 EscribirCelosCollar(db::Connection& c, const QDate& fin, quint64 semilla);

}  // namespace farmgen
