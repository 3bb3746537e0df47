/*
 * Runs a one-way analysis of variance over a collection of series and appends the sums, degrees of
 * freedom, mean squares, F and P to that same collection. Each group first gains its own Media,
 * which the later sums read back by key. ejecutar keeps its figures unrounded and asks for the
 * upper tail of F directly, while ejecutar2 stores rounded sums and works on from those. The inner
 * functions fail by throwing; the public methods wrap them in proteger, which turns the failure
 * into an Estado.
 */
#include "statistics/Anova.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <new>
#include <string>

#include "statistics/Aritmetica.h"
#include "statistics/Comunes.h"
#include "statistics/DistribucionF.h"

// Layout of the collections while an analysis runs. The outer collection
// holds k series (each a collection of plain values) and then, appended one
// by one, the results. The building blocks count their ranges from the end
// ("the last item is the Media"), so each of them is right only in the state
// in which its analysis calls it; that is why their order below is fixed.
//
// Ejecutar centres on the grand mean of all values (weighted by group size),
// not on the plain mean of the group means, which inflated F for groups of
// unequal size. Ejecutar2 divides the stored (rounded) sums, so a residual
// sum that stores as 0 fails as no variation.

namespace veskcalc {

using namespace Aritmetica;

namespace {

constexpr int kDecimales = 6;
constexpr int kDecimalesP = 8;

// Shifts the decimals left, adds one half and takes the floor, so halves go up and not away from
// zero: with no decimals 2.5 gives 3 but -2.5 gives -2. A product too large for a double fails as
// an overflow instead of being stored.
double redondear(double numero, std::int32_t decimales)
{
    constexpr const char* aqui = "RoundAmount";
    const double escala = Comunes::Potencia(10.0, decimales);
    const double r = std::floor(Comprobar(Comprobar(numero * escala, aqui) + 1.0 / 2.0, aqui));
    return Dividir(r, escala, aqui);
}

double cuadrado(double d, const char* aqui) { return Comprobar(d * d, aqui); }

// Names a group for an error message: by its key in guillemets, or by its position counted from 1
// when it has none, as in "número 2".
std::string nombreGrupo(const Coleccion& s, int i)
{
    const std::string& clave = s.Key(i);
    return clave.empty() ? "número " + std::to_string(i) : "«" + clave + "»";
}

// The reference points into s itself, so a Media or SC added through it becomes part of the
// analysed collection and is there for the later steps.
Coleccion& serieDe(Coleccion& s, int i)
{
    Elemento& e = s.Item(i);
    if (!e.esColeccion())
        throw Error(CodigoError::TipoNoValido,
                    "El grupo " + nombreGrupo(s, i) + " no es una serie de valores.");
    return e.coleccion();
}

double calculateMedia(const Coleccion& itm)
{
    constexpr const char* aqui = "CalculateMedia";
    double suma = 0.0;
    for (int p = 1; p <= itm.Count(); ++p)
        suma = Comprobar(suma + itm.Numero(p), aqui);
    return Dividir(suma, itm.Count(), aqui);
}

// The mean of series i of s, with the failures a farmer can act on named.
double mediaDeGrupo(const Coleccion& s, int i, const Coleccion& serie)
{
    // Tested ahead of calculateMedia, whose own failure on an empty series is a bare division by
    // zero that does not say which group is to blame.
    if (serie.Count() == 0)
        throw Error(CodigoError::DivisionPorCero,
                    "El grupo " + nombreGrupo(s, i) + " no tiene valores.");
    for (int p = 1; p <= serie.Count(); ++p)
        if (!serie.Item(p).esNumero())
            throw Error(CodigoError::TipoNoValido, "El valor " + std::to_string(p) + " del grupo " +
                                                       nombreGrupo(s, i) + " no es un número.");
    return calculateMedia(serie);
}

// Sum of squared deviations of one series from its own mean. The Media must already be its last
// item: it is read by key and the loop stops one short, so that it is not counted as a value.
double calculateSC(const Coleccion& itm)
{
    constexpr const char* aqui = "CalculateSC";
    const double media = itm.Numero("Media");
    double suma = 0.0;
    for (int p = 1; p <= itm.Count() - 1; ++p)
        suma = Comprobar(suma + cuadrado(itm.Numero(p) - media, aqui), aqui);
    return suma;
}

// Here itm holds plain values only. The mean comes as an argument, so the loop covers the last
// item too, unlike calculateSC.
double calculateSCT2(const Coleccion& itm, double media)
{
    constexpr const char* aqui = "CalculateSCT2";
    double suma = 0.0;
    for (int p = 1; p <= itm.Count(); ++p)
        suma = Comprobar(suma + cuadrado(itm.Numero(p) - media, aqui), aqui);
    return suma;
}

// Total sum of squares about the grand mean. It expects s to end with the grand Media and each
// series with its own, hence the two loops that stop one short. Called after SCT has been
// appended, the outer loop would take the Media for a series.
double calculateSCT(const Coleccion& itm)
{
    constexpr const char* aqui = "CalculateSCT";
    const double media = itm.Numero("Media");
    double suma = 0.0;
    for (int i = 1; i <= itm.Count() - 1; ++i) {
        const Coleccion& serie = itm.Item(i).coleccion();
        for (int j = 1; j <= serie.Count() - 1; ++j)
            suma = Comprobar(suma + cuadrado(serie.Numero(j) - media, aqui), aqui);
    }
    return suma;
}

// Sum of squares between groups: the squared distance of each group mean from the grand mean,
// times the number of values in the group. Two results, Media and SCT, follow the series at this
// point. Means 2 and 6 from 3 and 2 values, about a grand mean of 3.6, give 3·2.56 + 2·5.76 =
// 19.2.
double calculateSCF(const Coleccion& itm)
{
    constexpr const char* aqui = "CalculateSCF";
    const double media = itm.Numero("Media");
    double suma = 0.0;
    for (int i = 1; i <= itm.Count() - 2; ++i) {
        const Coleccion& serie = itm.Item(i).coleccion();
        const double termino =
            Comprobar(cuadrado(media - serie.Numero("Media"), aqui) * (serie.Count() - 1), aqui);
        suma = Comprobar(suma + termino, aqui);
    }
    return suma;
}

// Sum of squares within groups, each value against the mean of its own series. Media, SCT and SCF
// follow the series by now, so the outer loop leaves out three items.
double calculateSCR(const Coleccion& itm)
{
    constexpr const char* aqui = "CalculateSCR";
    double suma = 0.0;
    for (int i = 1; i <= itm.Count() - 3; ++i) {
        const Coleccion& serie = itm.Item(i).coleccion();
        const double media = serie.Numero("Media");
        for (int j = 1; j <= serie.Count() - 1; ++j)
            suma = Comprobar(suma + cuadrado(serie.Numero(j) - media, aqui), aqui);
    }
    return suma;
}

// Total degrees of freedom, the number of values less one. Four results follow the series, and
// each series counts one item too many because of its Media: sizes 4 and 3 give 3 + 2 - 1 = 4.
std::int32_t calculateSCTgl(const Coleccion& itm)
{
    double suma = 0.0;
    for (int i = 1; i <= itm.Count() - 4; ++i)
        suma += itm.Item(i).coleccion().Count() - 1;
    return AEntero32(suma - 1.0, "CalculateSCTgl");
}

// Largest residual sum of squares that rounding alone can produce from
// groups whose values are all equal: each deviation from a computed mean is
// off by at most about (n + 1)·ε·max|x|. Below it there is no variation
// within the groups, and F would be noise divided by noise.
double ruidoResidual(const Coleccion& s, int k, int resultadosPorSerie)
{
    double maximo = 0.0;
    int nMayor = 0;
    int total = 0;
    for (int i = 1; i <= k; ++i) {
        const Coleccion& serie = s.Item(i).coleccion();
        const int n = serie.Count() - resultadosPorSerie;
        nMayor = std::max(nMayor, n);
        total += n;
        for (int j = 1; j <= n; ++j)
            maximo = std::max(maximo, std::fabs(serie.Numero(j)));
    }
    // For two groups of three values no larger than 100 this is 16·4·2.2e-16·100, about 1.4e-12,
    // and the limit returned is 6 times its square, about 1.2e-23. The limit grows with the data,
    // so it suits small and large readings alike.
    const double desvio = 16.0 * (nMayor + 1) * std::numeric_limits<double>::epsilon() * maximo;
    return total * desvio * desvio;
}

[[noreturn]] void faltanGrupos()
{
    throw Error(CodigoError::DivisionPorCero, "No hay grupos que analizar.");
}

[[noreturn]] void unSoloGrupo()
{
    throw Error(CodigoError::DivisionPorCero,
                "Hace falta más de un grupo para el análisis de varianza.");
}

[[noreturn]] void sinGradosResiduales()
{
    throw Error(CodigoError::DivisionPorCero,
                "Cada grupo tiene un solo valor: no quedan grados de libertad residuales.");
}

[[noreturn]] void sinVariacion()
{
    throw Error(CodigoError::DivisionPorCero,
                "No hay variación dentro de los grupos: los valores de cada grupo son todos iguales.");
}

// k is read before anything is appended, so on entry s must hold the series and nothing else. The
// group means are stored unrounded; the sums, the grand mean and the figures after them are
// rounded as they are stored.
void ejecutar2(Coleccion& s)
{
    constexpr const char* aqui = "Ejecutar2";
    const int k = s.Count();

    for (int i = 1; i <= k; ++i) {
        Coleccion& serie = serieDe(s, i);
        const double media = mediaDeGrupo(s, i, serie);
        serie.Add(media, "Media");
    }

    // The running total adds the unrounded sums and is rounded once, when SR is stored, so the
    // rounding of each SC does not build up in it.
    double residual = 0.0;
    for (int i = 1; i <= k; ++i) {
        Coleccion& serie = serieDe(s, i);
        const double sc = calculateSC(serie);
        residual = Comprobar(residual + sc, aqui);
        serie.Add(redondear(sc, kDecimales), "SC");
    }

    // Gathers the values of all groups in one plain series. Every series ends with Media and SC by
    // now, which the loop leaves out.
    Coleccion todos;
    for (int i = 1; i <= k; ++i) {
        const Coleccion& serie = serieDe(s, i);
        for (int p = 1; p <= serie.Count() - 2; ++p)
            todos.Add(serie.Item(p));
    }

    if (todos.Count() == 0)
        faltanGrupos();
    const double media = calculateMedia(todos);
    const double mediaGuardada = redondear(media, kDecimales);
    s.Add(mediaGuardada, "Media");
    s.Add(redondear(calculateSCT2(todos, media), kDecimales), "SCT");

    // Media and SCT have joined the k series, so Count() - 3 is k - 1. This line must run before
    // gl itself is added, or the count would be one too high.
    const std::int32_t gl = s.Count() - 3;
    const std::int32_t glT = todos.Count() - 1;
    const std::int32_t glR = glT - gl;
    s.Add(gl, "gl");
    s.Add(glT, "glT");
    s.Add(glR, "glR");

    // About the stored (rounded) grand mean; the quotients below divide the
    // stored sums.
    double entre = 0.0;
    // Media, SCT, gl, glT and glR now follow the series, so Count() - 5 is k again.
    for (int i = 1; i <= s.Count() - 5; ++i) {
        const Coleccion& serie = serieDe(s, i);
        const int n = serie.Count() - 2;
        entre = Comprobar(entre + Comprobar(n * cuadrado(serie.Numero("Media") - mediaGuardada, aqui), aqui), aqui);
    }
    s.Add(redondear(entre, kDecimales), "SS");
    s.Add(redondear(residual, kDecimales), "SR");

    // With a single group the divisor below would be 0. The sums stored so far stay in s when this
    // fails.
    if (gl == 0)
        unSoloGrupo();
    const double ms = Dividir(s.Numero("SS"), s.Item("gl").entero(), aqui);
    s.Add(redondear(ms, kDecimales), "MS");

    if (glR == 0)
        sinGradosResiduales();
    // SR has six decimals, so a residual sum under 0.0000005 is already 0 here and ends in
    // sinVariacion.
    const double mr = Dividir(s.Numero("SR"), s.Item("glR").entero(), aqui);
    s.Add(redondear(mr, kDecimales), "MR");

    // A residual sum that stores as 0: no variation within the groups.
    if (mr == 0.0)
        sinVariacion();
    // Divides the full quotients ms and mr, not the rounded MS and MR just stored, so F can differ
    // slightly from what a reader gets by dividing the two listed figures.
    const double f = Dividir(ms, mr, aqui);
    s.Add(redondear(f, kDecimales), "FRatio");

    // The upper tail comes from a subtraction and is kept to eight decimals, so a probability
    // under 0.000000005 is stored as 0.
    const double p = 1.0 - DistribucionF::DistribucionFAcumulada(gl, glR, f);
    s.Add(redondear(p, kDecimalesP), "P");
}

void ejecutar(Coleccion& s)
{
    constexpr const char* aqui = "Ejecutar";
    const int k = s.Count();

    double sumaPonderada = 0.0;
    double n = 0.0;
    for (int i = 1; i <= k; ++i) {
        Coleccion& serie = serieDe(s, i);
        const double media = mediaDeGrupo(s, i, serie);
        serie.Add(media, "Media");
        const double ni = serie.Count() - 1;
        sumaPonderada = Comprobar(sumaPonderada + Comprobar(ni * media, aqui), aqui);
        n += ni;
    }
    if (n == 0.0)
        faltanGrupos();
    s.Add(Dividir(sumaPonderada, n, aqui), "Media");

    // Each sum is appended before the next is computed, because calculateSCF, calculateSCR and
    // calculateSCTgl each expect one more result at the end of s than the one before.
    s.Add(calculateSCT(s), "SCT");
    const double scf = calculateSCF(s);
    s.Add(scf, "SCF");
    const double scr = calculateSCR(s);
    s.Add(scr, "SCR");

    const std::int32_t sctgl = calculateSCTgl(s);
    // The series are followed by Media, SCT, SCF and SCR, so Count() - 5 is k - 1.
    const std::int32_t scfgl = s.Count() - 5;
    const std::int32_t scrgl = sctgl - scfgl;
    s.Add(sctgl, "SCTgl");
    s.Add(scfgl, "SCFgl");
    s.Add(scrgl, "SCRgl");

    if (scfgl == 0)
        unSoloGrupo();
    const double mca = Dividir(scf, scfgl, aqui);
    s.Add(mca, "MCA");
    if (scrgl == 0)
        sinGradosResiduales();
    const double mce = Dividir(scr, scrgl, aqui);
    s.Add(mce, "MCE");

    // Equal values can leave a tiny residual instead of an exact 0, so the sum is compared with
    // the rounding limit. Each series carries one result here, its Media, which is the 1 passed
    // on.
    if (scr <= ruidoResidual(s, k, 1))
        sinVariacion();
    const double f = Dividir(mca, mce, aqui);
    s.Add(f, "FRatio");

    // Asks for the upper tail itself, so a very small P does not lose its digits in a subtraction
    // from 1.
    s.Add(DistribucionF::DistribucionFComplemento(scfgl, scrgl, f), "P");
}

// The edge of the component: failures become an Estado here.
template <class Paso>
Estado proteger(Paso&& paso) noexcept
{
    try {
        paso();
        return {};
    } catch (const Error& e) {
        return {e.codigo(), e.what()};
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so its handler must stand before the general one
        // to keep its own code.
        return {CodigoError::FaltaMemoria, "No hay memoria suficiente para el cálculo."};
    } catch (const std::exception& e) {
        return {CodigoError::Interno,
                std::string("Error interno del componente de estadística: ") + e.what()};
    } catch (...) {
        return {CodigoError::Interno, "Error interno del componente de estadística."};
    }
}

}  // namespace

Estado Anova::Ejecutar(Coleccion& SeriesCollection) noexcept
{
    return proteger([&] { ejecutar(SeriesCollection); });
}

Estado Anova::Ejecutar2(Coleccion& SeriesCollection) noexcept
{
    return proteger([&] { ejecutar2(SeriesCollection); });
}

// As in the other methods with a resultado, the assignment comes after the calculation, so a
// failure leaves the caller's variable as it was.
Estado Anova::CalculateSC(const Coleccion& itm, double& resultado) noexcept
{
    return proteger([&] { resultado = calculateSC(itm); });
}

Estado Anova::CalculateSCTgl(const Coleccion& itm, std::int32_t& resultado) noexcept
{
    return proteger([&] { resultado = calculateSCTgl(itm); });
}

Estado Anova::CalculateSCR(const Coleccion& itm, double& resultado) noexcept
{
    return proteger([&] { resultado = calculateSCR(itm); });
}

Estado Anova::CalculateSCF(const Coleccion& itm, double& resultado) noexcept
{
    return proteger([&] { resultado = calculateSCF(itm); });
}

Estado Anova::CalculateSCT2(const Coleccion& itm, double media, double& resultado) noexcept
{
    return proteger([&] { resultado = calculateSCT2(itm, media); });
}

Estado Anova::CalculateSCT(const Coleccion& itm, double& resultado) noexcept
{
    return proteger([&] { resultado = calculateSCT(itm); });
}

Estado Anova::RoundAmount(double numero, std::int32_t decimales, double& resultado) noexcept
{
    return proteger([&] { resultado = redondear(numero, decimales); });
}

Estado Anova::CalculateMedia(const Coleccion& itm, double& resultado) noexcept
{
    return proteger([&] { resultado = calculateMedia(itm); });
}

}  // namespace veskcalc
