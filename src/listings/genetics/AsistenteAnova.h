#pragma once

#include "listings/custom/ListadoPersonalizado.h"

#include <QList>
#include <QString>
#include <QStringList>

// The ANOVA wizard (frmListadosAnova): one grouping and one response column
// of the custom listing's catalogue, an optional name to store the choice
// under, and the finish that builds Personalizado through the custom
// listing's builder and runs listing 69. The window is a thin view over
// EleccionAnova.
namespace basListados::inline genetica {

inline const QString kVistaAgrupamiento = QStringLiteral("vw_ListPersonalizadoAgrupamiento");
inline const QString kVistaResultado = QStringLiteral("vw_ListPersonalizadoResultado");

// Messages and titles of the wizard.
inline const QString kTituloOpcionInvalida = QStringLiteral("Opción inválida");
inline const QString kSoloUnAgrupamiento = QStringLiteral("Debe seleccionar solo un elemento de la lista de agrupamiento");
inline const QString kSoloUnResultado = QStringLiteral("Debe seleccionar solo un elemento de la lista de resultado");
inline const QString kNingunAgrupamiento = QStringLiteral(
    "Seleccione algún elemento de la lista de agrupamiento \r\no \"Cancelar\" para abandonar este cuadro de diálogo");
inline const QString kNingunResultado = QStringLiteral(
    "Seleccione algún elemento de la lista de resultado \r\no \"Cancelar\" para abandonar este cuadro de diálogo");
inline const QString kTerminarSinResultado = QStringLiteral(
    "Seleccione algún elemento de la lista resultado\r\no \"Cancelar\" para abandonar este cuadro de diálogo");
inline const QString kSeleccionarDatos = QStringLiteral("Debe seleccionar un Agrupamiento y un resultado de las listas");
inline const QString kListadoGenerado = QStringLiteral("El listado se generó con éxito");
inline const QString kTituloLibroAnova = QStringLiteral("LISTADO PERSONALIZADO ANOVA");

// The candidates of a list: the columns of `vista` that the catalogue
// offers, sorted as the wizard lists them. The response list leaves out
// the columns the display conversion rewrites (Edad would read as
// "years.months").
QStringList CandidatosAnova(const QString& vista);

struct EleccionAnova {
    int paso = 0;  // 0 grouping, 1 response, 2 name
    QList<EntradaMarcada> agrupamiento;
    QList<EntradaMarcada> resultado;
    bool guardar = false;
    QString nombre;

    // Loads both lists (Form_Load).
    void Cargar();
    // "Siguiente >": checks the list of the step and moves on; false (after
    // the message) when it stays.
    bool Siguiente();
    // "< Anterior": one step back, unchecked.
    void Anterior();
    // "Terminar" is enabled exactly when the box is clear or a name is typed.
    bool PuedeTerminar() const { return !guardar || !nombre.isEmpty(); }
    // The first ticked entries, in list order ("" for none).
    QString Agrupamiento() const;
    QString Resultado() const;
};

// The finish's build (GenerarListadoPersonalizado of the wizard): the checks
// first (step, name, response), then the work tables and the stored listing
// "p_" + name in one transaction; the chosen columns go to the run state.
// A refusal tells why and leaves the old tables. True when built.
bool GenerarListadoAnova(const EleccionAnova& e);

// "Terminar": the build, then listing 69 in a new listing window and, when
// a workbook was chosen for the run (bExportarExcel), its rows and results
// in that workbook, then "El listado se generó con éxito". False when it
// stopped (told).
bool TerminarAsistenteAnova(const EleccionAnova& e);

}  // namespace basListados::genetica
