#pragma once

#include "core/CListaPreventiva.h"

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QListWidget;
class QTreeWidget;

// The database fillers of combo boxes, lists and list views: each reads its
// rows from the open farm and hands them to the fillers of
// basFuncionesVentanas. Table, column, condition and order texts are the
// callers' own constants; typed texts are always bound as values. Failures
// go to the central handler under the name each entry gives, and a retry
// reads again from the start.
namespace basDatos {

// Appends, without clearing and without selecting, one entry per row of
// "SELECT * FROM tabla WHERE 1=1 <condicion> ORDER BY orden": the text from
// column `posicionTexto`, the item data (32-bit) from `posicionDato`, both
// 0-based. Handler: "CargarComboGeneral".
void CargarComboGeneral(const QString& tabla, int posicionDato, int posicionTexto, const QString& orden,
                        const QString& condicion, QComboBox* combo);

// A treatment typed in a combo that has no entry for it: asks whether it is
// an event (Yes: a ListaPreventiva row) or a supply (No: that row and the
// ListaElementos item of the same text `crearInsumo` finds or adds). After
// either, reloads the combo with every treatment and selects the typed
// text. Cancel adds nothing and sets ErrorValidacion. Answers the box's
// answer; 0 for an empty text. `comoEscrito`: the typed text is a new row
// even when the list has it (else that row is kept).
int CrearPreventiva(const QString& texto, QComboBox* combo, const CreadorInsumo& crearInsumo, bool comoEscrito = false);

}  // namespace basDatos

namespace basFunciones {

// Clears the control, adds a blank entry with data 0 when asked, then one
// entry per row of "SELECT DISTINCT id, texto FROM tabla WHERE condicion
// ORDER BY orden" on the farm. Handler: "CargarComboGralDBFinca".
void CargarComboGralDBFinca(QComboBox* combo, const QString& tabla, const QString& texto, const QString& campoId,
                            const QString& orden, bool blancoPrimero, const QString& condicion);
void CargarComboGralDBFinca(QListWidget* lista, const QString& tabla, const QString& texto,
                            const QString& campoId, const QString& orden, bool blancoPrimero,
                            const QString& condicion);

// The same read through the connection kind (0 ADO, else DAO); "1" or ""
// as condition reads every row. A Null text shows as "", a key that is no
// number keeps its entry with data 0. Handler: "CargarComboGral".
void CargarComboGralTipoConexion(QComboBox* combo, const QString& tabla, const QString& campoTexto,
                                 const QString& campoId, const QString& orden, bool blancoPrimero,
                                 const QString& condicion, int tipoConexion = 0);
void CargarComboGralTipoConexion(QListWidget* lista, const QString& tabla, const QString& campoTexto,
                                 const QString& campoId, const QString& orden, bool blancoPrimero,
                                 const QString& condicion, int tipoConexion = 0, bool conCasillas = false);

// The same, each entry's text the month name of its text column
// (DevolverMes). Handler: "CargarComboGral".
void CargarComboMeses(QComboBox* combo, const QString& tabla, const QString& campoTexto, const QString& campoId,
                      const QString& orden, bool blancoPrimero, const QString& condicion);

// The active treatments (Activo = -1) by text, no blank entry; the combo is
// emptied first. Handlers: "CargarComboPreventivas", "CargarComboPreventivasDBFinca".
void CargarComboPreventivas(QComboBox* combo);
void CargarComboPreventivasDBFinca(QComboBox* combo);

// Selects the typed text's entry when the table has the text. Otherwise
// asks "El registro no existe." / "¿Desea agregarlo?" (title "Agregar
// Datos"); Yes adds the text, refills the combo by text and selects it; No
// leaves the combo as it was. Handler: "BuscarRegCombo". A list whose
// table has an owner of its own passes `agregar`: it stores the text as
// typed and gives the new row's key (0 when refused), and that row is
// selected by its key. A window whose own handler traps the call passes its
// procedure and module for the report.
void BuscarRegCombo(QComboBox* combo, const QString& texto, const QString& tabla, const QString& campoTexto,
                    const QString& campoId, const std::function<qint64(const QString&)>& agregar = {},
                    const QString& procedimiento = {}, const QString& modulo = {});

// An editable combo left with a typed text and no entry chosen: asks
// `pregunta` with "{dato}" replaced by the text (Yes/No); Yes adds the text
// to generic list `lista` (CListaGenerica), refills the combo from that
// list's table (its text, id and order columns) and selects the new entry.
// `bandera` is not used. Always true.
bool ValidarCrearItemCombo(QComboBox* combo, int lista, const QString& campoTexto, const QString& campoId,
                           const QString& campoOrden, const QString& pregunta, bool bandera,
                           const QString& condicion, int tipoConexion);

// Empties the list view and fills it with the distinct key, text and
// `extras` columns of `desde` meeting `condicion` ("" for every row), in
// `orden`. An item is ticked when its first extra column is 1. Handler:
// "CargarListViewGral".
void CargarListViewGral(QTreeWidget* vista, const QString& desde, const QString& campoTexto,
                        const QString& campoClave, const QString& orden, bool blancoPrimero,
                        const QString& condicion, bool vineta, const QStringList& extras = {},
                        int tipoConexion = 1);

// One item per file of the folder whose name matches the regular expression
// `patron` ("" for every file), in name order; the key and the text are the
// file name.
void CargarListViewGralArchivos(QTreeWidget* vista, const QString& carpeta, bool blancoPrimero,
                                const QString& patron, bool vineta);

}  // namespace basFunciones
