/*
 * Wraps elementary floating-point operations so that a result that is not finite ends the
 * calculation with an Error. Comprobar is the common gate, and the other functions pass their
 * operands or results through it after testing their own domain.
 */
#include "statistics/Aritmetica.h"

#include <cmath>
#include <string>

#include "statistics/Error.h"

namespace veskcalc::Aritmetica {

namespace {

// Gives "División por cero (Ejecutar)." when donde is "Ejecutar"; a null or empty donde leaves the
// brackets out.
std::string conLugar(const char* mensaje, const char* donde)
{
    std::string r(mensaje);
    if (donde && *donde) {
        r += " (";
        r += donde;
        r += ')';
    }
    r += '.';
    return r;
}

}  // namespace

void FallaDivisionPorCero(const char* donde)
{
    throw Error(CodigoError::DivisionPorCero, conLugar("División por cero", donde));
}

void FallaDesbordamiento(const char* donde)
{
    throw Error(CodigoError::Desbordamiento,
                conLugar("Desbordamiento: el resultado es demasiado grande", donde));
}

void FallaArgumentoNoValido(const char* donde)
{
    throw Error(CodigoError::ArgumentoNoValido,
                conLugar("Operación no válida: argumento fuera del dominio de la función", donde));
}

double Comprobar(double resultado, const char* donde)
{
    if (std::isnan(resultado))
        FallaArgumentoNoValido(donde);
    if (std::isinf(resultado))
        FallaDesbordamiento(donde);
    return resultado;
}

double Dividir(double dividendo, double divisor, const char* donde)
{
    // The operands are checked first because a finite number over an infinity gives 0, which the
    // check on the quotient would let through.
    Comprobar(dividendo, donde);
    Comprobar(divisor, donde);
    if (divisor == 0.0)
        FallaDivisionPorCero(donde);
    return Comprobar(dividendo / divisor, donde);
}

double Logaritmo(double x, const char* donde)
{
    if (!(x > 0.0))  // also catches NaN
        FallaArgumentoNoValido(donde);
    return Comprobar(std::log(x), donde);
}

double RaizCuadrada(double x, const char* donde)
{
    if (!(x >= 0.0))
        FallaArgumentoNoValido(donde);
    return Comprobar(std::sqrt(x), donde);
}

double Exponencial(double x, const char* donde)
{
    // The inner check matters for minus infinity, whose exponential is a plain 0.
    return Comprobar(std::exp(Comprobar(x, donde)), donde);
}

std::int32_t AEntero32(double x, const char* donde)
{
    // The range is tested after rounding: 2147483647.4 still fits, while 2147483647.5 rounds to
    // 2147483648 and fails. The cast would be undefined outside it.
    const double r = std::nearbyint(Comprobar(x, donde));
    if (r < -2147483648.0 || r > 2147483647.0)
        FallaDesbordamiento(donde);
    return static_cast<std::int32_t>(r);
}

}  // namespace veskcalc::Aritmetica
