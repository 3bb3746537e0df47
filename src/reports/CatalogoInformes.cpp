/*
 * Maps each report to the code that computes and writes it, together with its number pair, its
 * kind of period and the data step it needs first. The table is built on first use and kept for
 * the life of the process; Instalar appends rows to it, and the look-ups scan it from the front by
 * name or by pair. Each row's computer adapts one report module to a common signature, and many go
 * through bajo, which traps failures under a procedure name. PeriodoDelTipo answers from its own
 * switch and not from the rows.
 */
#include "reports/CatalogoInformes.h"

#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "reports/CelosPorTiempo.h"
#include "reports/InformeDron.h"
#include "reports/GeneticaPoblacion.h"
#include "reports/MercadoLeche.h"
#include "reports/PaginaPersonalizada.h"
#include "reports/PoblacionPorParto.h"
#include "reports/PoblacionPorProduc.h"
#include "reports/PoblacionPorTiempo.h"
#include "reports/ProduccionCarne.h"
#include "reports/ProduccionCarnePorParto.h"
#include "reports/ProduccionLeche.h"
#include "reports/ProduccionLechePorParto.h"
#include "reports/ProduccionPureza.h"
#include "reports/ReproduccionPorGenetica.h"
#include "reports/ReproduccionPorParto.h"
#include "reports/ReproduccionPorTiempo.h"

#include <QtGlobal>

#include <algorithm>

namespace CatalogoInformes {

namespace {

using C = std::shared_ptr<db::Connection>;
using E = ParametrosInforme;
using P = PeriodoInforme;
using D = DatosPrevios;

// A computer's failure goes to the central handler under its own
// procedure's name and ends the run without its table (the dispatcher
// still closes the page, with what the run's writer wrote of it). Run
// again, the page drops what the failed run wrote.
template <class F>
void bajo(const QString& procedimiento, QStringList& cuerpo, F&& computar)
{
    // Taken once, outside the trapped step, so that each attempt cuts back to the same point: if
    // the body holds 5 lines on entry and a failed attempt added 3, the next one starts again from
    // 5. Lines written by earlier steps are kept.
    const qsizetype inicio = cuerpo.size();
    ReproduccionPorTiempo::AtraparCorrida(procedimiento, [&] {
        cuerpo.resize(inicio);
        computar();
        return true;
    });
}

// The outer lambdas capture nothing and get all their state as arguments, so a row can be run many
// times. The inner ones given to bajo borrow those arguments by reference and must not outlive the
// call.
std::vector<DescriptorInforme> crear()
{
    return {
        {Informe::PoblacionPorTiempo, 1, 1, P::PorTiempo, D::Ninguno,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso& p) {
             PoblacionPorTiempo::Generar(c, e, cuerpo, p);
         }},
        {Informe::ReproduccionPorTiempo, 1, 2, P::PorTiempo, D::Ninguno,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso& p) {
             // Called without bajo, so an error that Generar lets out goes straight to the
             // computer's caller and the body is not cut back here. The reproduction rows by
             // calving number and by purity do the same.
             ReproduccionPorTiempo::Generar(c, e, cuerpo, p);
         }},
        {Informe::LechePorTiempo, 1, 3, P::PorTiempo, D::Ninguno,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso& p) {
             // This procedure name is also used for meat by time, milk and meat by purity and the
             // milk market, so the name alone does not tell which family failed.
             bajo(QStringLiteral("ProduccionPorTiempo"), cuerpo,
                  [&] { ProduccionLeche::GenerarPorTiempo(c, e, cuerpo, p); });
         }},
        {Informe::CarnePorTiempo, 1, 4, P::PorTiempo, D::Ninguno,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso& p) {
             bajo(QStringLiteral("ProduccionPorTiempo"), cuerpo,
                  [&] { ProduccionCarnePorTiempo::Generar(c, e, cuerpo, p); });
         }},
        {Informe::CelosPorTiempo, 1, 5, P::PorTiempo, D::Ninguno,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso& p) {
             // The same name that CelosPorTiempo gives its own inner traps, so the handler sees
             // one procedure for the whole run.
             bajo(QStringLiteral("ReproduccionPorTiempoTasaPrenez"), cuerpo,
                  [&] { CelosPorTiempo::Generar(c, e, cuerpo, p); });
         }},
        {Informe::DronPorTiempo, 9, 1, P::PorTiempo, D::Ninguno,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso& p) {
             bajo(QStringLiteral("DronPorTiempo"), cuerpo, [&] { InformeDron::Generar(c, e, cuerpo, p); });
         }},

        // By productivity: the data step stores the chapter's records of
        // InformeProductividad; the population page computes its own rows.
        {Informe::PoblacionPorProductividad, 2, 1, P::Productividad, D::PorProductividad,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso& p) {
             bajo(QStringLiteral("PoblacionPorProduc"), cuerpo, [&] { PoblacionPorProduc::Generar(c, e, cuerpo, p); });
         }},
        {Informe::ReproduccionPorProductividad, 2, 2, P::Productividad, D::PorProductividad,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso&) {
             // Takes no progress callback, as with the production page below, so neither reports
             // any advance while it is written.
             bajo(QStringLiteral("ReproduccionPorProduc"), cuerpo,
                  [&] { ReproduccionPorProduc::Pagina(*c, e, cuerpo); });
         }},
        {Informe::ProduccionPorProductividad, 2, 3, P::Productividad, D::PorProductividad,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso&) {
             bajo(QStringLiteral("ProduccionPorProduc"), cuerpo, [&] { ProduccionPorProduc::Pagina(*c, e, cuerpo); });
         }},

        // By calving number from the criteria wizard: its data step, then the
        // page the ribbon's report writes.
        {Informe::PoblacionPorPartoAsistente, 3, 1, P::Intervalo, D::PorParto,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso& p) {
             // Same call and trap name as the ribbon's row (7, 1); only the data step and the
             // identifiers differ. A change to Generar reaches both reports.
             bajo(QStringLiteral("PoblacionPorParto"), cuerpo, [&] { PoblacionPorParto::Generar(c, e, cuerpo, p); });
         }},
        {Informe::ReproduccionPorPartoAsistente, 3, 2, P::Intervalo, D::PorParto,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso& p) {
             ReproduccionPorParto::Generar(c, e, cuerpo, p);
         }},
        {Informe::CarnePorPartoAsistente, 3, 3, P::Intervalo, D::PorParto,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso& p) {
             bajo(QStringLiteral("ProduccionCarnePorParto"), cuerpo,
                  [&] { ProduccionCarnePorParto::Generar(c, e, cuerpo, p); });
         }},

        // By breed purity (824, 938, 1455, 1453, and the sire variants).
        {Informe::PoblacionPorPureza, 5, 1, P::Intervalo, D::Ninguno,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso& p) {
             bajo(QStringLiteral("GeneticaAnimales"), cuerpo, [&] { GeneticaPoblacion::Generar(c, e, cuerpo, p); });
         }},
        {Informe::ReproduccionPorPureza, 5, 2, P::Intervalo, D::Ninguno,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso& p) {
             ReproduccionPorGenetica::Generar(c, e, cuerpo, p);
         }},
        {Informe::LechePorPureza, 5, 3, P::Intervalo, D::Ninguno,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso& p) {
             bajo(QStringLiteral("ProduccionPorTiempo"), cuerpo,
                  [&] { ProduccionPureza::GenerarLeche(c, e, cuerpo, p); });
         }},
        {Informe::CarnePorPureza, 5, 4, P::Intervalo, D::Ninguno,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso& p) {
             bajo(QStringLiteral("ProduccionPorTiempo"), cuerpo,
                  [&] { ProduccionPureza::GenerarCarne(c, e, cuerpo, p); });
         }},

        {Informe::MercadoLeche, 6, 1, P::PorTiempo, D::Ninguno,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso& p) {
             bajo(QStringLiteral("ProduccionPorTiempo"), cuerpo, [&] { MercadoLeche::Generar(c, e, cuerpo, p); });
         }},

        // By calving number from the ribbon, after "Datos Partos".
        {Informe::PoblacionPorParto, 7, 1, P::Intervalo, D::Ninguno,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso& p) {
             bajo(QStringLiteral("PoblacionPorParto"), cuerpo, [&] { PoblacionPorParto::Generar(c, e, cuerpo, p); });
         }},
        {Informe::ReproduccionPorParto, 7, 2, P::Intervalo, D::Ninguno,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso& p) {
             ReproduccionPorParto::Generar(c, e, cuerpo, p);
         }},
        {Informe::LechePorParto, 7, 3, P::Intervalo, D::Ninguno,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso& p) {
             bajo(QStringLiteral("ProduccionCamadaPorParto"), cuerpo,
                  [&] { ProduccionLechePorParto::Generar(c, e, cuerpo, p); });
         }},
        {Informe::CarnePorParto, 7, 4, P::Intervalo, D::Ninguno,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso& p) {
             bajo(QStringLiteral("ProduccionCarnePorParto"), cuerpo,
                  [&] { ProduccionCarnePorParto::Generar(c, e, cuerpo, p); });
         }},

        // The user-defined report pages.
        {Informe::PersonalizadoPorTiempo, 10, 1, P::Fecha, D::Ninguno,
         [](const C& c, E& e, QStringList& cuerpo, const Progreso&) {
             PaginaPersonalizada::ImprimirPersonalizadoPorTiempo(*c, e, cuerpo);
         }},
        {Informe::PersonalizadoCategorico, 10, 2, P::Fecha, D::Ninguno,
         [](const C& c, E&, QStringList& cuerpo, const Progreso&) {
             // The state is left unnamed because this page is not given it: unlike the page by
             // time, it works from the connection alone.
             PaginaPersonalizada::ImprimirPersonalizadoCategorico(*c, cuerpo);
         }},
    };
}

}  // namespace

namespace {

std::vector<DescriptorInforme>& registro()
{
    // Built on the first call, which the language makes happen once even with several threads. The
    // reference is mutable so that Instalar can append.
    static std::vector<DescriptorInforme> familias = crear();
    return familias;
}

}  // namespace

const std::vector<DescriptorInforme>& Familias()
{
    return registro();
}

void Instalar(const DescriptorInforme& familia)
{
    auto& f = registro();
    // Only the name is compared: a second row for a known name is dropped even if its pair or
    // computer differs. Appending may reallocate the vector, so references from De and pointers
    // from DelPar must not be held across the installation of a new family.
    if (std::none_of(f.cbegin(), f.cend(), [&](const DescriptorInforme& d) { return d.informe == familia.informe; }))
        f.push_back(familia);
}

const DescriptorInforme& De(Informe informe)
{
    const auto& f = Familias();
    const auto it = std::find_if(f.cbegin(), f.cend(), [&](const DescriptorInforme& d) { return d.informe == informe; });
    // The row must exist. The temperature, humidity and ITH reports are not in crear, so they have
    // to be installed before they are asked for here. The assertion is checked in debug builds
    // only; use DelPar when absence is a normal outcome.
    Q_ASSERT(it != f.cend());
    return *it;
}

const DescriptorInforme* DelPar(int tipo, int subtipo)
{
    // The first match wins, so a family installed later under a pair already taken would not be
    // found this way.
    for (const DescriptorInforme& d : Familias())
        if (d.tipo == tipo && d.subtipo == subtipo)
            return &d;
    return nullptr;
}

// Has to agree with the period column of the rows in crear: a new tipo, or a changed period, needs
// an edit in both places.
PeriodoInforme PeriodoDelTipo(int tipo)
{
    // The purity and sire dialogs (5) and those by calving number (3, 7)
    // set an interval of their own; the span of NumeroPeriodos months
    // before its end would name the wrong months.
    switch (tipo) {
    case 2:
        return PeriodoInforme::Productividad;
    case 3:
    case 5:
    case 7:
        return PeriodoInforme::Intervalo;
    case 10:
        return PeriodoInforme::Fecha;
    // Types 1, 6 and 9 end here, and so does a number without a row, such as 4: the result does
    // not prove that the type exists.
    default:
        return PeriodoInforme::PorTiempo;
    }
}

const DescriptorInforme* DelAsistente(int tipo, int capitulo)
{
    // The limits are needed because DelPar knows more pairs than the wizard offers: (1, 4) would
    // find meat by time, yet it gives null here, while (3, 3) passes and finds
    // CarnePorPartoAsistente.
    if (tipo < 1 || tipo > 3 || capitulo < 1 || capitulo > 3)
        return nullptr;
    return DelPar(tipo, capitulo);
}

}  // namespace CatalogoInformes
