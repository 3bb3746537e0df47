#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace personalizado {

// The pass that finishes a freshly built user-defined listing table: blank
// cells become "-", plain columns are formatted by their names and every
// "Calculado" cell gets the value computed for its column and row's animal.
// The listing engine calls it after each build; the computed-columns engine
// implements it.
class IPasoCalculado {
public:
    virtual ~IPasoCalculado() = default;
    // Rewrites `tabla` in place on `c`, in one transaction. Reads the run's
    // dates from FechasListados. Throws db::Error when a read or write fails.
    virtual void Calcular(db::Connection& c, const QString& tabla) = 0;
};

}  // namespace personalizado
