#include "reports/MercadoLeche.h"

#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "reports/AvisoInforme.h"
#include "reports/FormatoInforme.h"
#include "reports/LecturaInforme.h"
#include "reports/Medianas.h"
#include "reports/PaginaLeche.h"
#include "reports/ReproduccionPorTiempo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace MercadoLeche {

namespace {

const QString kProcedimiento = QStringLiteral("ProduccionPorTiempo");

constexpr int kFiguras = kUltimaFila - kPrimeraFila + 1;
static_assert(std::size(kColumnas) == kFiguras);

struct Factura {
    QDate fecha;
    std::array<double, kFiguras> valores{};
    std::array<bool, kFiguras> nulo{};
};

// Every invoice from `desde` to `hasta`, both days in, read once.
std::vector<Factura> facturas(db::Connection& c, const QDate& desde, const QDate& hasta)
{
    QString columnas;
    for (const char* col : kColumnas)
        columnas += u", "_s + QLatin1StringView(col);
    db::Statement st = c.prepare(u"SELECT Fecha"_s + columnas + u" FROM Mercado WHERE Fecha >= ? AND Fecha < ?"_s);
    st.bindAll({desde, hasta.addDays(1)});
    std::vector<Factura> lista;
    while (st.next()) {
        Factura f;
        f.fecha = LecturaInforme::Fecha(st, 0);
        if (!f.fecha.isValid())
            continue;
        for (int i = 0; i < kFiguras; ++i) {
            f.nulo[size_t(i)] = st.isNull(i + 1);
            f.valores[size_t(i)] = f.nulo[size_t(i)] ? 0.0 : st.real(i + 1);
        }
        lista.push_back(f);
    }
    return lista;
}

}  // namespace

TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const Progreso& progreso)
{
    // No column runs no period, and a periodicity of 0 or less gives periods
    // that end before they begin: no invoice, every figure 0.
    const int n = e.NumeroPeriodos;
    TablaIndicadores tabla(kPrimeraFila, kUltimaFila, std::clamp(n, 0, AvisoInforme::kMaximoColumnas));
    if (progreso && !progreso(u"Avance del Proceso.."_s, 5))
        throw db::makeError(3059);

    // Every period's invoices in one statement of the run's trap; gone on
    // past, no period has one.
    std::vector<Factura> todas;
    if (n > 0)
        AvisoInforme::Sentencia(kProcedimiento,
                                [&] { todas = facturas(*c, e.InicioPeriodo(n - 1), e.FechaFinalInforme); });
    for (int k = 0; k < n; ++k) {
        const int col = n - k;
        const QDate inicio = e.InicioPeriodo(k), fin = e.FinPeriodo(k);
        e.FechaInicioPeriodo = inicio;
        e.FechaFinPeriodo = fin;
        e.ColumnaPeriodo = col;
        // A period without a column fails its dates and each row write in
        // turn; gone on past, its progress step still runs.
        const bool sinColumna = col > AvisoInforme::kMaximoColumnas;
        if (sinColumna) {
            AvisoInforme::PeriodoSinColumna(*c, col, kProcedimiento, {});
        } else {
            e.FechasDesde[size_t(col)] = inicio;
            e.FechasHasta[size_t(col)] = fin;
        }
        // Figure by figure, each invoice of the period in turn; a null figure
        // cannot be read as a number: the central handler hears of it and,
        // gone on from, the value is left out.
        for (int i = 0; i < kFiguras; ++i) {
            std::vector<double> valores;
            for (const Factura& f : todas) {
                if (f.fecha < inicio || f.fecha > fin)
                    continue;
                if (f.nulo[size_t(i)])
                    AvisoInforme::PasoFallido(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s,
                                              kProcedimiento);
                else
                    valores.push_back(f.valores[size_t(i)]);
            }
            if (sinColumna)
                AvisoInforme::FilaSinColumna(*c, col, kProcedimiento, kPrimeraFila + i);
            else
                tabla.fijar(kPrimeraFila + i, col, FormatoInforme::Redondear(Medianas::Mediana(std::move(valores)), 2));
        }
        if (progreso && !progreso(u"Avance del Proceso.."_s, ReproduccionPorTiempo::Avance(k + 1, n)))
            throw db::makeError(3059);
    }
    // As the loop leaves it: the oldest period; gone on past, as it was.
    if (n > 0)
        AvisoInforme::Sentencia(kProcedimiento,
                                [&] { basFunciones::GuardarFechasListados(*c, e.FechaInicioPeriodo, e.FechaFinPeriodo); });
    return tabla;
}

void Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
             const Progreso& progreso)
{
    const TablaIndicadores t = Calcular(c, e, progreso);
    // One transaction under the run's trap; gone on past, nothing is stored
    // and the page is still written from the table.
    AvisoInforme::Sentencia(kProcedimiento, [&] { t.GuardarInformePorTiempo(c); });
    PaginaLeche::MercadoLeche(t, e, cuerpo);
}

}  // namespace MercadoLeche
