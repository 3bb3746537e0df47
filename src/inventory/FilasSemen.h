#pragma once

#include "core/PropietarioFilas.h"

// The rows of one semen ledger table as its grid window types them: the
// straw sire must be one (a row never names an animal that is no straw
// sire), the straws a whole number not below zero. The table's owner gives
// its own table name and any check of its own.
class FilasSemen : public PropietarioFilas {
public:
    explicit FilasSemen(QString tabla) : PropietarioFilas(std::move(tabla)) {}

protected:
    void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
};
