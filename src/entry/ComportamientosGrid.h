#pragma once

// The grid behaviours of the entry window, installed at start-up as the
// factory CrearGrid asks: 1 heats and services, 2 embryo stock counts,
// 3 embryo entries, 4 embryo exits, 5 embryo transfers, 6 ledger users;
// nothing for another number.
namespace ComportamientosGrid {

void Instalar();

}  // namespace ComportamientosGrid
