/*
 * Varies one figure of an indicator page in even steps around its present value and records how a
 * chosen indicator responds. Validar first checks the percentage and the number of steps typed by
 * the user. Ejecutar then finds the page's tree, writes each trial value into the page, has the
 * caller's function recompute it and reads the indicator back. The page is shared state: the
 * original values are put back after each sample, and by a guard object when a run ends in the
 * middle of one.
 */
#include "animals/AnalisisSensibilidad.h"

#include "core/LectorNumero.h"
#include "core/db/SqlFunctions.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace AnalisisSensibilidad {

namespace {

struct Arbol {
    QStringList cifras;       // backed by an input box
    QStringList indicadores;  // that depend on other figures
};

// Keyed by the value of the page's TipoArbol element. The first list decides whether a figure is
// written to its input box or to its own text; an indicator outside the second list ends the run
// as NoDepende. The strings are element ids and must match the page exactly, accents included.
const QHash<QString, Arbol>& arboles()
{
    static const QHash<QString, Arbol> a = {
        {QStringLiteral("ProdLeche"),
         {{"lblDiasSecos", "lblInterparto", "lblInventarioPromedioVacas1", "lblDiasEnProduccion", "lblPromocionA150Dias"},
          {"lblLtsLechePeriodo", "lblProduccionDia", "lblPeriodo", "lblPromLtsVacaAno", "lblVacasEnProduccion",
           "lblPorcentajeVacasEnProduccion"}}},
        {QStringLiteral("ProdCarne"),
         {{"lblPartosHembraPorAno", "lblAnosHembraAcumulados", "lblNacidosVivosPorParto", "lblMortalidadPredestete",
           "lblPorcentajeDescarteCrias", "lblGananciaDiaria", "lblEdadDestete", "lblPesoNacimiento"},
          {"lblKgsCarneDestetaPeriodo", "lblCriasDestetas", "lblPesoDestete", "lblCriasDestetasHemAno", "lblPesoGanado",
           "lblCriasDestetasPorParto"}}},
        {QStringLiteral("Reproduccion"),
         {{QStringLiteral("lblPartosVacasGestación"), "lblIntervaloPartoServicio", "lblIntervaloServicioConcepcion", "lblTasaDescarte",
           "lblAnosVaca", "lblPartosNovillasGestacion", "lblEdadAptaNovillas", "lblEdadConcepcionNovillas", "lblAnosNovilla",
           "lblAnosHembraAcumulado"},
          {"lblPartosEnElPeriodo", "lblPartosHembraAno", "lblAnosHembraAcumulado", "lblPartosVacaAno", "lblPartosNovillaAno",
           "lblPartosVacas", "lblPartosNovillas", "lblIntervaloEntrePartos", "lblIntervaloAptaPartoNovillas",
           "lblIntervaloPartoConcepcion", "lblIntervaloAptaConcepcionNovillas"}}},
        {QStringLiteral("CapCarga"),
         {{"lblPerdidaPastoreo", "lblPerdidaMalezas", "lblPerdidaClima", "lblArea", "lblAforoMetro", "lblPesoAnimal",
           "lblProduccionAnimal", "lblMateriaSeca", "lblSuplementacion", "lblDiasPastoreo", "lblDiasRecuperacion"},
          {"lblCapacidadCarga", "lblForrajeDisponible", "lblConsumoAno", "lblForrajeProducido", "lblConsumoDia", "lblCiclosAno",
           "lblRotacion"}}},
        {QStringLiteral("Ceba"),
         {{"lblValorKgCompra", "lblValorKgVenta", "lblCostosFijosAsignables", "lblCostosFijos", "lblCostoVariableNovillo",
           "lblMortalidad", "lblTiempoMuertoCiclo", "lblArea", "lblCapacidadCarga", "lblGananciaDiariaPeso1", "lblPesoInicialReal",
           "lblPesoFinalDeseado", "lblGananciaDiariaPeso"},
          {"lblMargenAno", "lblCostoInicial", "lblIngresoTotal", "lblCostos", "lblKgFinal", "lblCostosVariables", "lblKgIniciales",
           "lblKgProducidosAno", "lblNovillosAno", "lblPesoGanadoUnidad", "lblNovillosCiclo", "lblNumCiclosAno",
           "lblInventarioAnimales", "lblDiasEngorde", "lblPesoAGanar"}}},
    };
    return a;
}

// Appears in both lists of Reproduccion, but has no single box: Ejecutar moves txtAnosVaca and
// txtAnosNovilla together, and tests for this case before looking in the lists.
const QString kDosCampos = QStringLiteral("lblAnosHembraAcumulado");

// Through the pattern "###.##" and read back: a half as the figure reads
// goes away from zero (1.275, held just below it, gives 1.28).
double redondear2(double v)
{
    return db::formatNumber(v, u"###.##").toDouble();
}

// The input box of an input-backed figure.
QString caja(const QString& cifra)
{
    // This figure shares the box of lblGananciaDiariaPeso. The others just swap the prefix:
    // lblArea gives txtArea.
    if (cifra == QLatin1String("lblGananciaDiariaPeso1"))
        return QStringLiteral("txtGananciaDiariaPeso");
    return QStringLiteral("txt") + cifra.mid(3);
}

struct Campo {
    HTMLElementPtr elemento;
    bool entrada = false;
    // A typed box reads as every box does ("10,5" is 10.5); a word keeps
    // its leading number.
    double leer() const
    {
        // An input holds its figure in value and any other element in its text; escribir makes the
        // same choice.
        const QString t = entrada ? elemento->value() : elemento->innerText();
        if (const auto v = LectorNumero::Numero(t, {.exponente = true}))
            return *v;
        return NumeroInicial(t);
    }
    void escribir(double v) const
    {
        if (entrada)
            elemento->setValue(TextoNumero(v));
        else
            elemento->setInnerText(TextoNumero(v));
    }
};

}  // namespace

Recalculo& Recalculador()
{
    // Returned by reference so that a caller can install the function. Ejecutar does not look
    // here; it uses the one passed to it.
    static Recalculo r;
    return r;
}

std::optional<double> LeerPorcentaje(const QString& texto)
{
    return LectorNumero::Numero(texto, {.negativos = false});
}

std::optional<int> LeerIntervalo(const QString& texto)
{
    // Any count the box reads, 0 and a fraction too (its whole part is the
    // count); one beyond a whole number's range would overflow the loop.
    const auto n = LectorNumero::Numero(texto, {.negativos = false});
    // 12.7 gives 12 and 2147483646.9 gives 2147483646, while 2147483647 is refused.
    if (!n || *n >= 2147483647.0)
        return std::nullopt;
    return int(std::floor(*n));
}

// Returns the text to show, empty when everything is in order. porcentaje and intervalo are
// changed in place, but only where they could not be read, so a good entry stays as typed.
QString Validar(bool conCifra, QString& porcentaje, QString& intervalo)
{
    QString t;
    const QString fin = QStringLiteral("\r\n");
    if (!conCifra)
        t += QStringLiteral("- Debe seleccionar una variable aleatorizable") + fin;
    if (!LeerPorcentaje(porcentaje)) {
        t += QStringLiteral("- El porcentaje debe ser numérico") + fin;
        porcentaje = QStringLiteral("20");
    }
    if (!LeerIntervalo(intervalo)) {
        t += QStringLiteral("- El intervalo debe ser numérico");
        intervalo = QStringLiteral("20");
    }
    // The heading goes in last because only now is it known whether there is any error to list.
    if (!t.isEmpty())
        t.prepend(QStringLiteral("En los siguientes criterios hubo errores:") + fin);
    return t;
}

// Takes the number at the start and ignores the rest: "12.5 kg" gives 12.5, "1e3" gives 1 and
// "abc" gives 0.
double NumeroInicial(const QString& texto)
{
    static const QRegularExpression numero(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = numero.match(texto);
    return m.hasMatch() ? QLocale::c().toDouble(m.captured(0).trimmed()) : 0.0;
}

// Commas are dropped as thousands separators, so "1,234.5" gives 1234.5. The whole text must then
// be a number: "12 kg" gives 0 here, where NumeroInicial would give 12.
double NumeroIndicador(const QString& texto)
{
    QString t = texto.trimmed();
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    return ok ? v : 0.0;
}

QString TextoNumero(double v)
{
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 is written as 0.3. From 1e15 up
    // the text has an exponent, which Campo::leer accepts.
    return QString::number(v, 'g', 15);
}

// Returns the samples as two parallel lists. An early return leaves the state that Resultado
// starts with, and may carry the samples taken up to then.
Resultado Ejecutar(const HTMLDocumentPtr& pagina, const QString& indicador, const QString& cifra, const QString& nombreCifra,
                   int n, double p, const Recalculo& recalcular, const AtraparPaso& atrapar)
{
    Resultado r;
    const HTMLElementPtr tipo = pagina ? pagina->allItem(QStringLiteral("TipoArbol")) : HTMLElementPtr();
    if (!tipo)
        return r;
    const QString clase = tipo->value().isEmpty() ? tipo->getAttribute(QStringLiteral("value")) : tipo->value();
    const auto it = arboles().constFind(clase);
    if (it == arboles().constEnd())
        return r;
    const Arbol& arbol = *it;

    Campo campo, pareja;
    const bool dosCampos = clase == QLatin1String("Reproduccion") && cifra == kDosCampos;
    if (dosCampos) {
        campo = {pagina->getElementById(QStringLiteral("txtAnosVaca")), true};
        pareja = {pagina->getElementById(QStringLiteral("txtAnosNovilla")), true};
    } else if (arbol.cifras.contains(cifra)) {
        campo = {pagina->getElementById(caja(cifra)), true};
    } else {
        campo = {pagina->getElementById(cifra), false};
    }
    // Tested before anything is written, so a page lacking a box is left untouched.
    if (!campo.elemento || (dosCampos && !pareja.elemento))
        return r;
    const double v = campo.leer();
    const double w = dosCampos ? pareja.leer() : 0.0;

    const bool reproduccion = clase == QLatin1String("Reproduccion");
    // p is the width of the whole range, half on each side: v = 100, p = 20 and n = 20 give 90 to
    // 110 in steps of 1. The samples run from 90 to 109, as the upper end is never reached. With n
    // = 0 the step is not finite, but the loop that would use it does not run.
    double bajo = v - v * p / 200, alto = v + v * p / 200;
    double paso = (alto - bajo) / n;
    if (reproduccion)
        paso = redondear2(paso);
    // The partner moves over its own range in the same number of steps. Without a partner w is 0
    // and these values go unused.
    double bajo2 = w - w * p / 200;
    double paso2 = redondear2(((w + w * p / 200) - bajo2) / n);

    const HTMLElementPtr elementoIndicador = pagina->getElementById(indicador);
    const QString nombreIndicador = elementoIndicador ? elementoIndicador->getAttribute(QStringLiteral("name")) : QString();
    if (!arbol.indicadores.contains(indicador)) {
        r.estado = Resultado::NoDepende;
        r.mensaje = nombreIndicador + QStringLiteral(" no depende de otras variables para su comportamiento");
        return r;
    }

    // One recomputation, under the caller's trap when there is one; false
    // when the run is to end.
    const auto recalculo = [&](const QString& a, const QString& b, HTMLElementPtr* devuelto) {
        // Without a function to call the run still goes on; the result stays null and the
        // indicator is recorded as 0.
        if (!recalcular)
            return true;
        const auto sentencia = [&] {
            HTMLElementPtr e = recalcular(a, b);
            if (devuelto)
                *devuelto = std::move(e);
        };
        if (!atrapar) {
            sentencia();
            return true;
        }
        // The trap runs the statement itself and decides whether the run continues; its false is
        // passed up to the loop.
        return atrapar(kPasoMuestras, sentencia);
    };

    // The figure and its partner go back, and the page is recomputed, on
    // every way out of the run.
    struct Restaurar {
        const Campo& campo;
        const Campo& pareja;
        double v, w;
        bool dos;
        const decltype(recalculo)& recalcular;
        // True only while a trial value may be on the page, so the destructor does nothing after a
        // sample that was already put back.
        bool pendiente = false;
        ~Restaurar()
        {
            if (!pendiente)
                return;
            campo.escribir(v);
            if (dos)
                pareja.escribir(w);
            // The values are written back first so that this recomputation works from the original
            // figures. Its answer is ignored, since the run is ending anyway.
            recalcular(QString(), QString(), nullptr);
        }
    } restaurar{campo, pareja, v, w, dosCampos, recalculo};

    for (int k = 0; k < n; ++k) {
        // Raised before the first write, so that leaving at any point from here on restores the
        // page.
        restaurar.pendiente = true;
        campo.escribir(bajo);
        if (dosCampos)
            pareja.escribir(bajo2);
        HTMLElementPtr resultado;
        if (!recalculo(indicador, cifra, &resultado))
            return r;
        r.indicadores.push_back(resultado ? NumeroIndicador(resultado->innerText()) : 0.0);
        // Pushed together with the indicator, so equal positions belong to one sample. For the
        // double figure it is the sum of both boxes: with 6 and 2, p = 20 and n = 20, the first is
        // 5.4 + 1.8 = 7.2 and the second 5.46 + 1.82 = 7.28.
        r.cifras.push_back(dosCampos ? bajo + bajo2 : redondear2(bajo));
        // ProdLeche rounds at each step and the rounded value carries on: from 9.36 with a step of
        // 0.104 it goes to 9.46 and 9.56, where the other trees go to 9.464 and 9.568.
        bajo = clase == QLatin1String("ProdLeche") ? redondear2(bajo + paso) : bajo + paso;
        if (dosCampos)
            bajo2 += paso2;
        campo.escribir(v);
        if (dosCampos)
            pareja.escribir(w);
        // Lowered before the recomputation: the boxes are already back, so if this call ends the
        // run the guard does not recompute a second time.
        restaurar.pendiente = false;
        if (!recalculo(QString(), QString(), nullptr))
            return r;
    }
    // Reached only when all n samples were taken, so Hecho marks a complete run.
    r.estado = Resultado::Hecho;
    r.titulo = QStringLiteral("Comportamiento de '") + nombreIndicador + QStringLiteral("' respecto a '") + nombreCifra + QStringLiteral("'");
    return r;
}

}  // namespace AnalisisSensibilidad
