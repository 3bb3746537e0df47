#pragma once

#include <cstdint>

// Checked floating-point steps. The calculations of Veskcalc treat a
// division by zero, an overflow or an invalid operation as a failure of the
// whole calculation (a veskcalc::Error), never as an infinity or a NaN that
// would travel on into a listing; an underflow just gives zero (or a
// subnormal), as IEEE arithmetic does by itself.
//
// `donde` names the procedure for the message; it may be null.
namespace veskcalc::Aritmetica {

// Returns `resultado` when finite; fails with an overflow for an infinity
// and with an invalid operation for a NaN.
double Comprobar(double resultado, const char* donde);

double Dividir(double dividendo, double divisor, const char* donde);
double Logaritmo(double x, const char* donde);    // x <= 0 fails
double RaizCuadrada(double x, const char* donde); // x < 0 fails
double Exponencial(double x, const char* donde);  // overflow fails, underflow gives 0

// Whole-number conversion with the range of a 32-bit integer (halves to
// even); out of range is an overflow.
std::int32_t AEntero32(double x, const char* donde);

[[noreturn]] void FallaDivisionPorCero(const char* donde);
[[noreturn]] void FallaDesbordamiento(const char* donde);
[[noreturn]] void FallaArgumentoNoValido(const char* donde);

}  // namespace veskcalc::Aritmetica
