/*
 * Defines the shared globals with the values they hold until the start-up or a window changes
 * them.
 */
#include "core/VariablesGlobales.h"

int g_TipoIdentifica = 2;

namespace ModoPantalla {
int g_TipoDispositivo = kComputador;
}  // namespace ModoPantalla

namespace basDatos {
bool bArchivoExcel = false;
bool ErrorValidacion = false;
bool ComboSeleccionado = false;
bool bAbrirFichaAnimal = false;
qint32 lIDAnimalFicha = 0;
}  // namespace basDatos
