#pragma once

#include "core/ui/IHTMLDocument.h"

#include <QDate>
#include <QString>
#include <functional>

// The click dispatcher of the followed page: which element of a listing,
// report, tree or simulator page was clicked, and what that asks of the
// program. It only reads the page; what a click does is handed in, so the
// main window opens windows and tests record the calls.
namespace pagina {

struct AccionesPagina {
    // A listing row: the animal's number as the row id writes it.
    std::function<void(const QString& numero)> fichaAnimal;
    // A totals or values header: column, the header's text, its tipoDato.
    std::function<void(int columna, const QString& texto, const QString& tipoDato)> ocurrencias;
    std::function<void(int columna, const QString& texto, const QString& tipoDato)> valores;
    // A report row ("Fila<n>") and an economy row ("Economia General…").
    std::function<void(const QString& fila)> graficoInforme;
    std::function<void(const QString& fila)> graficoEconomia;
    // A chart button: the kind and the rest of its cell's id.
    std::function<void(const QString& tipo, const QString& columna)> graficoVertical;
    std::function<void(const QString& tipo)> graficoHorizontal;
    // A value of a user-defined report: its filter and period or category.
    std::function<void(qint32 filtro, const QDate& inicio)> listadoPorFecha;
    std::function<void(qint32 filtro, const QString& categoria)> listadoPorCategoria;
    // Tree and simulator pages: an indicator, a save button, a recomputation.
    std::function<void(const QString& id, const QString& nombre)> factores;
    // A save button: true when the id is one of the save buttons and the
    // page's save was offered; false leaves the input to the recomputation.
    std::function<bool(const QString& id)> guardar;
    std::function<void()> recalcular;
    // Every click first closes the factors window an earlier click opened.
    std::function<void()> cerrarFactores;
    // One line in the error log for a page that lacks what a branch reads:
    // the click's own reads under the dispatcher with the step reached.
    std::function<void(const QString& procedimiento, int paso, const QString& texto)> registrarError;
};

// The eight kinds of chart buttons.
bool EsTipoGraficoVertical(const QString& nombre);

// Dispatches a click on `fuente`. Answers whether the click's default
// action may take place: never.
bool DespacharClic(const IHTMLDocument& pagina, const HTMLElementPtr& fuente, const AccionesPagina& acciones);

// A start date of a user-defined report's header ("Mar-01-2024"); the
// program's short-month form is read too. Invalid when it is neither.
QDate LeerFechaEncabezado(const QString& texto);

}  // namespace pagina
