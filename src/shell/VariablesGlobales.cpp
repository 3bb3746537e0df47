/*
 * Defines the variable the header declares extern, set before main runs.
 */
#include "VariablesGlobales.h"

int g_TipoIdentifica = 2;
