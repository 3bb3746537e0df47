/*
 * Builds a list entry in shared ownership and sets its list code before its connection kind.
 */
#include "basFactories.h"

#include "core/CListaGenerica.h"

namespace basFactories {

std::shared_ptr<CListaGenerica> CrearListaGenerica(int codigo, int tipoConexion)
{
    auto lista = std::make_shared<CListaGenerica>();
    lista->setListaActual(codigo);
    lista->setTipoConexion(tipoConexion);
    return lista;
}

}  // namespace basFactories
