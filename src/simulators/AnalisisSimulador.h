#pragma once

#include "simulators/PaginaModelo.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// A simulator page kept as the analysis of a paddock on a date: the ration
// (nutrition and mineral) pages with their feed rows, the CO2 pages and the
// carrying-capacity pages. The save reads the page model once and writes
// the analysis, its feed rows and, on a first save, the drone reading the
// page came from, all in one transaction; the reopening gives the texts the
// page is filled with.
namespace AnalisisSimulador {

enum class Familia { Nutricional, Mineral, CO2, Aforo };

// The analysis type of a save button ("btnGuardarCO2Leche" → "CO2Leche");
// empty for a button that keeps no analysis.
QString TipoDeBoton(const QString& idBoton);
std::optional<Familia> FamiliaDe(const QString& tipo);

// The ids a save of that family reads from the page.
QStringList IdsDe(Familia familia);

struct Desenlace {
    bool guardado = false;
    QString mensaje;  // empty: nothing to show
    QString titulo;
};

// Stores the page as the analysis of the paddock on the date. On success
// the analysis's number is written into the model's `hdnIdAnalisis`. A
// ration page without a first feed gives nothing and no message; a cell
// that is no number refuses the save before anything is written.
Desenlace Guardar(PaginaModelo& pagina, const QDate& fecha, qint32 potrero, const QString& tipo);

// The date and paddock of the stored analysis the page names, for the
// picker; nullopt when the page names none.
std::optional<std::pair<QDate, qint32>> Guardado(Familia familia, const QString& hdnIdAnalisis);

// The paddock the picker is preset with for a page never saved: 0 for the
// ration, CO2 and carrying-capacity kinds (the tree's paddock 0, or its
// first root, stays marked); none for the mineral kinds, whose picker opens
// with nothing marked.
std::optional<qint32> PotreroSinGuardar(Familia familia);

// What a reopening shows: the page's type (it chooses the page), the texts
// to write, in order, and whether the page is recomputed after.
struct Apertura {
    QString tipo;
    std::vector<std::pair<QString, QString>> textos;
    // A mineral analysis without feed rows fills its page and leaves it
    // as filled.
    bool recalcular = true;
};
// nullopt when no analysis of that family has the number.
std::optional<Apertura> Abrir(Familia familia, qint32 id);

}  // namespace AnalisisSimulador
