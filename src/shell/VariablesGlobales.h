#pragma once

// Program-wide values the start-up sets.
//
// g_TipoIdentifica: how the animal, paddock and entry windows list and choose
// animals; 2 (by name) at every start, whatever the options window stored.
extern int g_TipoIdentifica;
