#pragma once

#include "core/IDataBase.h"

#include <memory>

class CListaGenerica;

namespace basFactories {

// A new data-access object: type 0 gives CDatabaseADODB, any other type
// CDatabaseDAO. An empty `database` is first replaced, in the caller's
// variable too, by the open farm's global ADO connection or DAO database;
// the new object is bound to it.
std::shared_ptr<IDataBase> CrearDataBase(int& tipo, IDataBase::DatabaseRef& database);
std::shared_ptr<IDataBase> CrearDataBase(int tipo);  // on the open farm's globals

// A new look-up list entry of list `codigo`, its data access bound to the
// open farm through that kind (0 ADO, else DAO).
std::shared_ptr<CListaGenerica> CrearListaGenerica(int codigo, int tipoConexion);

}  // namespace basFactories
