#include "webanalysis/stochastic/CalculadoresEstocasticos.h"

#include "core/AtraparErrores.h"
#include "core/ParametrosInforme.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "reports/ArbolReproduccion.h"
#include "reports/ArbolesAnalisis.h"
#include "reports/AvisoInforme.h"
#include "reports/FormatoInforme.h"
#include "reports/SeleccionInformes.h"
#include "webanalysis/IndicadoresSistemaExperto.h"

#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace basEstocastico {

namespace {

double fila(const TablaIndicadores& t, int f) { return t.celda(f, 1).isNull() ? 0.0 : t.valor(f, 1); }

// The parameters the derived values read.
constexpr std::array<const char16_t*, 15> kParametros = {u"CDS", u"VCDS", u"IPEHA", u"PREC", u"VTR",
                                                         u"VTD", u"VIPHA", u"PRAD", u"SLD",  u"REP",
                                                         u"CF",  u"CFA",   u"PCAL",  u"CPPL", u"VCPPL"};

bool esParametro(const QString& sigla)
{
    for (const char16_t* p : kParametros)
        if (sigla == QStringView(p))  // case-sensitive, as the formulas name them
            return true;
    return false;
}

QString fila(const EstadoEstocastico& s, const char16_t* sigla)
{
    return s.ArmarFilaIndicador(QString::fromUtf16(sigla), Formato(s.valor(QString::fromUtf16(sigla))));
}

// The sigla's value, or the farm's parameter of it when the value is 0.
double oParametro(db::Connection& c, double valor, const QString& sigla)
{
    return valor == 0.0 ? BuscarParametroEstocastico(c, sigla) : valor;
}

}  // namespace

QString CalcularIndicadoresPoblacion(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, EstadoEstocastico& s)
{
    // The population tree settles the flag the milk calculator reads.
    const TablaIndicadores t = ArbolesAnalisis::CalcularPoblacion(c, e, {}, nullptr, nullptr, &s.seleccionDinamica);
    t.GuardarInformePorTiempo(c);
    const double anios = fila(t, 151);
    double td = 0, tr = 0;
    if (anios != 0) {
        td = (fila(t, 64) + fila(t, 67)) / anios;
        tr = (fila(t, 101) + fila(t, 61)) / anios;
    }
    s.fijar(u"TD"_s, oParametro(*c, td, u"TD"_s));
    s.fijar(u"TR"_s, oParametro(*c, tr, u"TR"_s));
    return fila(s, u"TD") + fila(s, u"TR");
}

QString CalcularIndicadoresProduccionCarne(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                                           EstadoEstocastico& s)
{
    // A record whose age needs a birth date it lacks goes to the handler
    // under the calculator; going on leaves it out. Without the criteria's
    // windows every event of an included animal counts.
    const TablaIndicadores t = ArbolesAnalisis::CalcularCarne(
        c, e, {}, nullptr, nullptr, true, u"CalcularIndicadoresProduccionCarne"_s, u"basEstocastico"_s, false,
        s.seleccionDinamica ? SeleccionInformes::Forma::Ventanas : SeleccionInformes::Forma::Incluidos);
    t.GuardarInformePorTiempo(c);
    const double entradas = fila(t, 23), descartes = fila(t, 26), muertes = fila(t, 29);
    const double partos = fila(t, 114) + fila(t, 101);
    const double aniosHembra = fila(t, 151) + fila(t, 152);
    const double edadDestete = fila(t, 175), pesoDestete = fila(t, 176), pesoNacimiento = fila(t, 177);

    const double nacidosPorParto = partos < 1 ? 0.0 : entradas / partos;
    const double descarte = entradas == 0 ? 0.0 : descartes / entradas * 100;
    const double mortalidad = entradas == 0 ? 0.0 : muertes / entradas * 100;
    const double partosPorAnio = aniosHembra == 0 ? 0.0 : partos / aniosHembra;
    const double p = nacidosPorParto;
    const double bdp = p - p * descarte / 100 - p * mortalidad / 100;
    const double destetadasPorAnio = partosPorAnio * bdp;
    const double ganancia = pesoDestete - pesoNacimiento;
    if (edadDestete != 0) {
        s.fijar(u"GDES"_s, ganancia / edadDestete);
        s.fijar(u"EDES"_s, edadDestete);
    } else {
        s.fijar(u"GDES"_s, BuscarParametroEstocastico(*c, u"GDES"_s));
        s.fijar(u"EDES"_s, BuscarParametroEstocastico(*c, u"EDES"_s));
    }
    s.fijar(u"BDP"_s, bdp);
    s.fijar(u"CRD"_s, aniosHembra * destetadasPorAnio);
    s.fijar(u"PNAC"_s, pesoNacimiento != 0 ? pesoNacimiento
                                             : double(RedondearPar(BuscarParametroEstocastico(*c, u"PNAC"_s))));
    return fila(s, u"PNAC") + fila(s, u"EDES") + fila(s, u"GDES") + fila(s, u"BDP") + fila(s, u"CRD");
}

QString CalcularIndicadoresProduccionLeche(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                                           EstadoEstocastico& s)
{
    double rendimiento180 = 0;
    basAnalisisAutomatico::OpcionesLeche opciones;
    opciones.porVentanas = s.seleccionDinamica;
    opciones.rendimiento180 = &rendimiento180;
    // Its own trap's module; a one-day period sends 0 litres per day, no division.
    opciones.modulo = u"basEstocastico"_s;
    opciones.dividirUnDia = false;
    const basAnalisisAutomatico::Indicadores r = basAnalisisAutomatico::CalcularIndicadoresProduccionLeche(c, e, opciones);
    const double rendimiento150 = fila(r.filas, 163);
    s.fijar(u"DS"_s, fila(r.filas, 171));
    s.fijar(u"PPL"_s, double(RedondearPar(rendimiento150)));
    s.fijar(u"DELT"_s, oParametro(*c, (rendimiento150 - rendimiento180) / 30, u"DELT"_s));
    s.fijar(u"IPHA"_s, fila(r.filas, 151));
    return fila(s, u"DS") + fila(s, u"PPL") + fila(s, u"DELT") + fila(s, u"IPHA");
}

QString CalcularIndicadoresReproduccion(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                                        EstadoEstocastico& s)
{
    // A maiden conception or a female without a birth date goes to the
    // handler under the calculator, as in the tree's own run. Without the
    // criteria's windows every calving of an included animal counts, as in
    // the milk rows.
    ArbolReproduccion::DiasHembras dias;
    const TablaIndicadores t =
        ArbolReproduccion::Calcular(c, e, {}, nullptr, &dias,
                                    s.seleccionDinamica ? SeleccionInformes::Forma::Ventanas
                                                        : SeleccionInformes::Forma::Incluidos,
                                    u"CalcularIndicadoresReproduccion"_s, u"basEstocastico"_s);
    t.GuardarInformePorTiempo(c);
    const double crecimiento = fila(t, 101), adultas = fila(t, 114);
    const double aniosAdultas = fila(t, 151), aniosCrecimiento = fila(t, 152);
    // Held as its row shows it: two decimals.
    s.fijar(u"PHAA"_s, aniosAdultas != 0 ? FormatoInforme::Redondear(adultas / aniosAdultas, 2) : 0.0);
    s.fijar(u"PBVA"_s, aniosCrecimiento != 0 ? FormatoInforme::Redondear(crecimiento / aniosCrecimiento, 2) : 0.0);
    const double diasHembra = double(dias.adultas + dias.crecimiento);
    s.fijar(u"PHA"_s, diasHembra != 0 ? (adultas + crecimiento) / (diasHembra / 365) : 0.0);
    s.fijar(u"IPBV"_s, aniosCrecimiento);
    return fila(s, u"PBVA") + fila(s, u"PHAA") + fila(s, u"PHA") + fila(s, u"IPBV");
}

QString FilasDerivadas(EstadoEstocastico& s, const QDate& inicio, const QDate& fin)
{
    auto v = [&](const char16_t* sigla) { return s.valor(QString::fromUtf16(sigla)); };
    QString r;
    auto poner = [&](const char16_t* sigla, double valor) {
        s.fijar(QString::fromUtf16(sigla), valor);
        r += fila(s, sigla);
    };
    poner(u"PER", double(inicio.daysTo(fin)));
    poner(u"IPH", v(u"IPHA") + v(u"IPBV"));
    const double daa = 365 - 270 * v(u"PHAA") - v(u"IPEHA") * v(u"TD");
    poner(u"DAA", daa);
    if (daa == 365) {
        // No calvings and no open days: no lactation length can follow.
        s.conErrores = true;
        poner(u"DAP", 0);
        poner(u"DL", 0);
    } else {
        poner(u"DAP", 270 * daa / (365 - daa));
        poner(u"DL", v(u"DAP") + 270 - v(u"DS"));
    }
    poner(u"LL", v(u"IPHA") * v(u"PHAA") * v(u"DL") * v(u"PPL"));
    poner(u"IL", v(u"LL") * v(u"PREC"));
    poner(u"TVCPPL", v(u"PPL") != 0 ? v(u"CPPL") / v(u"PPL") * v(u"LL") * v(u"VCPPL") : 0.0);
    poner(u"TVCDS", v(u"IPHA") * v(u"PHAA") * v(u"DS") * v(u"CDS") * v(u"VCDS"));
    poner(u"TCTR", v(u"IPHA") * v(u"TR") * v(u"VTR"));
    poner(u"ITD", v(u"IPHA") * v(u"TD") * v(u"TD") * v(u"VTD"));
    poner(u"TVIPHA", v(u"IPHA") * v(u"VIPHA"));
    const double costos = v(u"TVCPPL") + v(u"TVCDS") + v(u"PRAD") + v(u"SLD") + v(u"REP") + v(u"CF") + v(u"CFA") +
                          v(u"TCTR");
    poner(u"PYG", v(u"IL") - costos + v(u"ITD"));
    poner(u"COSTLL", v(u"LL") != 0 ? (costos - v(u"ITD")) / v(u"LL") * v(u"PCAL") : 0.0);
    poner(u"IPHAI", v(u"IPHA") * v(u"TR") + v(u"IPHA") - v(u"IPHA") * v(u"TD"));
    r += fila(s, u"CF");
    r += fila(s, u"CFA");
    return r;
}

QString GenerarIndicadoresEstocastico(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                                      EstadoEstocastico& s, const QDate& inicio, const QDate& fin,
                                      const Progreso& progreso)
{
    auto avanzar = [&](int porcentaje) {
        if (progreso && !progreso(u"Procesando datos..."_s, porcentaje))
            throw db::makeError(3059);
    };
    QString texto;
    // A step that fails outside the calculators goes to this routine's trap;
    // past it, as after leaving, the set is incomplete and never uploaded.
    const auto paso = [&](int numero, const auto& hacer) {
        if (!AtraparErrores(u"GenerarIndicadoresEstocastico"_s, u"basEstocastico"_s, hacer, numero))
            AvisoInforme::Abandonar();
    };
    paso(2, [&] {
        texto.clear();
        db::Statement st = c->prepare(u"SELECT IDParamEstocastico, Sigla, Valor FROM ParamEstocastico "
                                      u"ORDER BY IDParamEstocastico"_s);
        while (st.next()) {
            if (st.isNull(1) || st.isNull(2)) {
                // A row without its code or value goes to the central
                // handler: past it the row is not sent; leaving ends the run.
                const ResultadoPaso fila = AtraparErrores(u"GenerarIndicadoresEstocastico"_s, u"basEstocastico"_s, [] {
                    throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s);
                }, 2);
                if (!fila.siguio())
                    AvisoInforme::Abandonar();
                continue;
            }
            const QString sigla = st.text(1);
            const double valor = st.real(2);
            texto += s.ArmarFilaIndicador(sigla, FormatoInforme::TextoNumero(valor));
            if (esParametro(sigla))
                s.fijar(sigla, valor);
        }
    });
    avanzar(10);

    // The trees read their period from FechasListados.
    std::optional<SeleccionInformes::LecturaCompartida> lecturaCompartida;
    paso(4, [&] {
        if (!c->scalar(u"SELECT COUNT(*) FROM FechasListados"_s).toLongLong())
            basFunciones::GuardarFechasListados(*c, inicio, fin);
        // The four read the animals and calvings once.
        lecturaCompartida.emplace(c);
    });

    avanzar(20);
    // Each calculator traps its failures under its own name. A set missing
    // a calculator's rows is never uploaded: the service would project the
    // farm from figures that were not computed.
    const auto calcular = [&](const QString& nombre, const std::function<QString()>& calculador) {
        Trampa trampa;
        trampa.antes = [](const db::Error& x) {
            if (x.number == 3059)
                throw;  // the user's cancel
        };
        if (!AtraparErrores(nombre, u"basEstocastico"_s, [&] { texto += calculador(); }, trampa))
            AvisoInforme::Abandonar();
    };
    calcular(u"CalcularIndicadoresPoblacion"_s, [&] { return CalcularIndicadoresPoblacion(c, e, s); });
    avanzar(40);
    calcular(u"CalcularIndicadoresProduccionCarne"_s, [&] { return CalcularIndicadoresProduccionCarne(c, e, s); });
    avanzar(60);
    calcular(u"CalcularIndicadoresProduccionLeche"_s, [&] { return CalcularIndicadoresProduccionLeche(c, e, s); });
    avanzar(80);
    calcular(u"CalcularIndicadoresReproduccion"_s, [&] { return CalcularIndicadoresReproduccion(c, e, s); });
    texto += FilasDerivadas(s, inicio, fin);
    e.SeleccionDinamica = false;
    return u'[' + texto.mid(1) + u']';
}

}  // namespace basEstocastico
