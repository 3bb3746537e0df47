#pragma once

#include <stdexcept>
#include <string>

namespace veskcalc {

// Why a calculation stopped. The numbers follow the classic run-time error
// numbers so the program's central error handler can log them as it logs
// any other failure; callers treat every failure alike.
enum class CodigoError : int {
    Ninguno = 0,
    ArgumentoNoValido = 5,     // logarithm of zero, root of a negative number...
    Desbordamiento = 6,        // a result beyond the range of a double or an integer
    ElementoInexistente = 9,   // no item at that position or under that key
    DivisionPorCero = 11,
    TipoNoValido = 13,         // a number was needed and something else was found
    ClaveDuplicada = 457,      // the key is already in the collection
    FaltaMemoria = 7,
    Interno = 51,
};

// Every failure inside Veskcalc travels as this exception until the edge of
// the component, where it becomes an Estado (IAnova.h). It never crosses the
// shared-library boundary.
class Error : public std::runtime_error {
public:
    Error(CodigoError codigo, const std::string& mensaje)
        : std::runtime_error(mensaje), codigo_(codigo) {}
    CodigoError codigo() const noexcept { return codigo_; }

private:
    CodigoError codigo_;
};

}  // namespace veskcalc
