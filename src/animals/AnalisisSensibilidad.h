#pragma once

#include "core/ui/IHTMLDocument.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// How an indicator of a simulator tree page responds to one figure of the
// same page: the figure is stepped across a band around its value, the tree
// recomputed for each sample and the indicator read back; the page is put
// back as it was, whatever happens.
namespace AnalisisSensibilidad {

// Recomputes the tree of the page with the figure held; returns the
// indicator's element. Empty texts recompute the whole page from its inputs.
using Recalculo = std::function<HTMLElementPtr(const QString& indicador, const QString& cifra)>;
// The simulator installs its recalculation here.
Recalculo& Recalculador();

// The check of the window's boxes: empty when usable, else the message. A
// rejected box is set back to "20". The sample count is any number not
// negative (its whole part counts); 0 samples draw an empty chart.
QString Validar(bool conCifra, QString& porcentaje, QString& intervalo);
// The boxes as typed ("12,5" is 12.5); nullopt when refused.
std::optional<double> LeerPorcentaje(const QString& texto);
std::optional<int> LeerIntervalo(const QString& texto);

// The number the text begins with ("12.5kg" 12.5, "1,200" 1); 0 without one.
double NumeroInicial(const QString& texto);
// An indicator's text with "," as thousands separator; 0 when no number.
double NumeroIndicador(const QString& texto);
// Plain decimal text, "." as the point, up to 15 significant digits.
QString TextoNumero(double v);

struct Resultado {
    enum Estado { Hecho, SinArbol, NoDepende } estado = SinArbol;
    QString mensaje;  // NoDepende: the message to show
    QString titulo;   // the chart's caption and title
    std::vector<double> cifras, indicadores;
};

// Runs one statement of the run under the caller's error trap, told the
// step it belongs to; false when the caller leaves the run.
using AtraparPaso = std::function<bool(int paso, const std::function<void()>& sentencia)>;
// The samples' recomputations are step 8 of the run.
constexpr int kPasoMuestras = 8;

// The run over `pagina` for the indicator `indicador` and the figure whose
// element id is `cifra` (named `nombreCifra`), with n samples over p %.
// With `atrapar`, each recomputation runs under it: going on past a failed
// one leaves that sample's indicator at 0, leaving ends the run with no
// result (the page still put back). Without it a failure is thrown.
Resultado Ejecutar(const HTMLDocumentPtr& pagina, const QString& indicador, const QString& cifra, const QString& nombreCifra,
                   int n, double p, const Recalculo& recalcular, const AtraparPaso& atrapar = {});

}  // namespace AnalisisSensibilidad
