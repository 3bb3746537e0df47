#pragma once

#include <QtGlobal>

// Program-wide values that windows and logic of several areas read. The
// start-up sets the first two; the rest are flags one window leaves for the
// next, all on the program's one (GUI) thread.

// How the animal, paddock and entry windows list and choose animals; 2 (by
// name) at every start, whatever the options window stored.
extern int g_TipoIdentifica;

// Display mode of this run, computer or tablet, read once at start-up (see
// the shell's ModoPantalla). Tablet mode enlarges the fonts and rows of lists
// and grids.
namespace ModoPantalla {

constexpr int kComputador = 1;
constexpr int kTablet = 2;

extern int g_TipoDispositivo;

inline bool EsTableta() { return g_TipoDispositivo == kTablet; }

}  // namespace ModoPantalla

namespace basDatos {

// While true the listing pipeline hands its listing to the workbook writer.
extern bool bArchivoExcel;
// Set when the user cancelled a question that a validation asked.
extern bool ErrorValidacion;
// Shared by the entry grids: the last cell change came from a drop-down.
extern bool ComboSeleccionado;
// The animal record opens on this animal (see CargarFichaAnimal).
extern bool bAbrirFichaAnimal;
extern qint32 lIDAnimalFicha;

}  // namespace basDatos
