/*
 * Works out the date calculator's results from typed text, with one parser, Dias, behind both the
 * box check and the sums.
 */
#include "utilities/CalculadoraFechas.h"

#include "core/CatalogoAjustes.h"
#include "core/CParametrosVarios.h"
#include "core/LectorNumero.h"

#include <cmath>

namespace CalculadoraFechas {

QString DiasGestacionInicial(db::Connection* c)
{
    const QString porDefecto = QString::number(kDiasGestacionPorDefecto);
    // The farm's row gives its value, even empty; the default only without it.
    if (!c || !CParametrosVarios::Existe(*c, ajustes::finca::DiasGestacion))
        return porDefecto;
    return CParametrosVarios::Texto(*c, ajustes::finca::DiasGestacion);
}

std::optional<double> Dias(const QString& texto)
{
    return LectorNumero::Numero(texto);
}

bool TextoValido(const QString& texto)
{
    return Dias(texto).has_value();
}

namespace {

QDate Mover(const QDate& fecha, double dias)
{
    // Floor, not the cast alone, which would cut towards zero: -1.5 gives -2, where the cast would
    // give -1.
    return fecha.addDays(static_cast<qint64>(std::floor(dias)));
}

}  // namespace

QDate Sumar(const QDate& fecha, const QString& dias, const QDate& hoy)
{
    const auto n = Dias(dias);
    // Tests for a number, not for non-zero: "0" gives `fecha` back, not `hoy`.
    return n ? Mover(fecha, *n) : hoy;
}

QDate Restar(const QDate& fecha, const QString& dias, const QDate& hoy)
{
    const auto n = Dias(dias);
    // Negated before the floor, so taking 1.5 moves two days back while adding 1.5 moves one
    // forward.
    return n ? Mover(fecha, -*n) : hoy;
}

qint64 Diferencia(const QDate& inicial, const QDate& final_)
{
    return std::llabs(inicial.daysTo(final_));
}

}  // namespace CalculadoraFechas
