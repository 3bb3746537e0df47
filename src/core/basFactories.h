#pragma once

#include <memory>

class CListaGenerica;

namespace basFactories {

// A new look-up list entry of list `codigo`, its data access bound to the
// open farm through that kind (0 ADO, else DAO).
std::shared_ptr<CListaGenerica> CrearListaGenerica(int codigo, int tipoConexion);

}  // namespace basFactories
