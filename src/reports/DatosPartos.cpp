#include "reports/DatosPartos.h"

#include "core/ControlErrores.h"
#include "core/LectorNumero.h"
#include "core/db/DbError.h"

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace DatosPartos {

namespace {

std::optional<double> numero(const QString& texto)
{
    return LectorNumero::Numero(texto);
}

bool vacio(const QString& t) { return t.trimmed().isEmpty(); }

// The first and last calving numbers as the dialog computes them, in wide
// arithmetic so that no typed number overflows.
std::pair<double, double> extremos(const Entrada& e)
{
    if (const auto igual = numero(e.igual)) {
        const double n = std::nearbyint(*igual);
        return {n, n};
    }
    const auto mayor = numero(e.mayor);
    const auto menor = numero(e.menor);
    const double desde = mayor ? std::nearbyint(*mayor + 1) : 1.0;
    const double hasta = menor ? std::nearbyint(*menor - 1) : 10.0;
    return {desde, hasta};
}

}  // namespace

bool EsNumero(const QString& texto) { return numero(texto).has_value(); }

QStringList Validar(const Entrada& e, const QDate& hoy)
{
    QStringList l;
    if (e.proyeccion > hoy || e.inicial > hoy)
        l << u"- Las fechas no pueden ser superiores a la fecha actual"_s;
    if (e.proyeccion < e.inicial)
        l << u"- Las fechas inicial no puede ser superior a la de proyección"_s;
    const bool ninguno = vacio(e.mayor) && vacio(e.menor) && vacio(e.igual);
    if (ninguno)
        l << u"- Debe ingresar un valor numérico en por lo menos uno de los parámetros de partos"_s;
    const bool cero = e.menor == u"0" || e.igual == u"0";
    if (cero)
        l << u"- Debe ingresar valores superiores a 0 para parto menor a y parto igual a"_s;
    if (!ninguno && !cero) {
        // A box holding text that is not a number counts as empty, as the
        // dialog empties such a box while it is typed. A range of no calving
        // number passes (the report then has no column); one wider than the
        // report's columns cannot be laid out.
        const auto [desde, hasta] = extremos(e);
        if (hasta - desde + 1 > kMaximoColumnas)
            l << kRangoAncho;
    }
    return l;
}

std::optional<Rango> Calcular(const Entrada& e, const Paso& paso)
{
    const auto entero16 = [](double v) {
        const double n = std::nearbyint(v);
        if (n < -32768 || n > 32767)
            throw db::Error(ControlErrores::Err::Desbordamiento, u"Desbordamiento"_s);
        return int(n);
    };
    int desde = 0, hasta = 0, igual = 0;
    const auto mayor = numero(e.mayor), menor = numero(e.menor), igualA = numero(e.igual);
    if (!paso([&] { desde = mayor ? entero16(*mayor + 1) : 1; }))
        return std::nullopt;
    if (!paso([&] { hasta = menor ? entero16(*menor - 1) : 10; }))
        return std::nullopt;
    if (igualA) {
        if (!paso([&] { igual = entero16(*igualA); }))
            return std::nullopt;
        desde = hasta = igual;
    }
    int columnas = 0;
    if (!paso([&] { columnas = igual != 0 ? 1 : entero16(double(hasta) - double(desde) + 1); }))
        return std::nullopt;
    return Rango{desde, columnas};
}

QString ValorCriterio(int parto) { return u"="_s + QString::number(parto); }

}  // namespace DatosPartos
