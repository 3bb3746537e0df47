#include "basFactories.h"

#include "core/CDatabaseAdaptador.h"
#include "core/CListaGenerica.h"
#include "core/FarmHandles.h"

namespace basFactories {

namespace {

bool isEmpty(const IDataBase::DatabaseRef& d)
{
    if (std::holds_alternative<std::monostate>(d))
        return true;
    if (auto p = std::get_if<std::shared_ptr<dao::Database>>(&d))
        return !*p;
    return !std::get<std::shared_ptr<adodb::Connection>>(d);
}

}  // namespace

std::shared_ptr<IDataBase> CrearDataBase(int& tipo, IDataBase::DatabaseRef& database)
{
    std::shared_ptr<IDataBase> result;
    if (tipo != 0) {
        if (isEmpty(database))
            database = FarmHandles::database();
        result = std::make_shared<CDatabaseDAO>();
    } else {
        if (isEmpty(database))
            database = FarmHandles::connection();
        result = std::make_shared<CDatabaseADODB>();
    }
    result->setDatabase(database);
    return result;
}

std::shared_ptr<IDataBase> CrearDataBase(int tipo)
{
    IDataBase::DatabaseRef none;
    return CrearDataBase(tipo, none);
}

std::shared_ptr<CListaGenerica> CrearListaGenerica(int codigo, int tipoConexion)
{
    auto lista = std::make_shared<CListaGenerica>();
    lista->setListaActual(codigo);
    lista->setTipoConexion(tipoConexion);
    return lista;
}

}  // namespace basFactories
