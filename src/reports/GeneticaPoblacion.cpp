#include "reports/GeneticaPoblacion.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "listings/pages/PaginaListado.h"
#include "reports/AvisoInforme.h"
#include "reports/ColumnasPureza.h"
#include "reports/ContadoresDias.h"
#include "reports/CorridaInforme.h"
#include "reports/FormatoInforme.h"
#include "reports/ReproduccionPorTiempo.h"
#include "reports/SeleccionInformes.h"

#include <QElapsedTimer>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace GeneticaPoblacion {

namespace {

// The run's one trap: its statements and the page's go to the central
// handler under this name.
const QString kTrampa = u"GeneticaAnimales"_s;

void reportar(const Progreso& progreso, int porcentaje)
{
    if (progreso && !progreso(u"Avance del Proceso.."_s, porcentaje))
        throw db::makeError(3059);
}

QString escapar(const QString& t) { return basListados::EscaparHtml(t); }

// The labels of this page where they differ from the page by time.
const char16_t* rotulo(int fila, const char16_t* porTiempo)
{
    switch (fila) {
    case 13:
        return u"&nbsp;&nbsp;Inv. final hemb. adult";
    case 14:
        return u"&nbsp;&nbsp;Inv. final reproductores";
    case 19:
        return u"&nbsp;&nbsp;Relación hembra L-CI-CII-F/Hemb. Adult";
    default:
        return porTiempo;
    }
}

}  // namespace

TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const Progreso& progreso,
                          PoblacionPorTiempo::Medidas* medidas)
{
    QElapsedTimer reloj;
    reloj.start();
    auto etapa = [&](const QString& nombre) {
        if (medidas)
            medidas->etapas.emplace_back(nombre, double(reloj.nsecsElapsed()) / 1e9);
        reloj.restart();
    };
    const int n = e.NumeroPeriodos;
    if (n < 1 || n > kMaximoIntervalos)
        throw db::Error(9, u"El número de intervalos debe estar entre 1 y %1."_s.arg(kMaximoIntervalos));
    const ColumnasPureza columnas = ColumnasPureza::DesdeEstado(e);
    TablaIndicadores tabla(1, kFilas, columnas.columnas());

    ContadoresDias::CargarEdadesCategorias(*c, e);
    reportar(progreso, 0);
    // The breeds every query of a column is joined to: one statement of the
    // run's trap; gone on past, no animal falls in any column.
    qint64 filasRaza = 0;
    std::unordered_map<qint32, int> columnaDe;
    if (!AvisoInforme::Sentencia(kTrampa, [&] { columnaDe = columnas.Leer(*c, &filasRaza); })) {
        columnaDe.clear();
        filasRaza = 0;
    }
    etapa(u"RazaAnimales"_s);

    const ParametrosInforme vista = ColumnasPureza::EstadoSeleccion(e);
    const SeleccionInformes::MotorSeleccion motor(c, vista, SeleccionInformes::Criterios::DelFiltro, {}, kTrampa);
    e.FiltroPorParto = motor.filtroPorParto();
    // The entries read is a statement of the run's trap: gone on past, no
    // column has entries.
    const PoblacionPorTiempo::Clasificador clasificador(motor, e, kTrampa, {}, false);
    etapa(u"lectura y selección"_s);
    motor.GuardarIncluidos();
    motor.GuardarTempParto();
    etapa(u"Incluidos y TempParto"_s);

    // Every column has the same period, both days included, whichever
    // order the dates came in.
    const QDate inicio = std::min(e.FechaInicialInforme, e.FechaFinalInforme);
    const QDate fin = std::max(e.FechaInicialInforme, e.FechaFinalInforme);
    e.FechaInicioPeriodo = inicio;
    e.FechaFinPeriodo = fin;
    e.ColumnaPeriodo = columnas.columnas();
    for (int col = 1; col <= columnas.columnas(); ++col) {
        e.FechasDesde[size_t(col)] = inicio;
        e.FechasHasta[size_t(col)] = fin;
    }
    const SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
    e.SeleccionDinamica = sel.enVigor;
    clasificador.Columnas(
        tabla,
        [&](qint32 id) {
            const auto it = columnaDe.find(id);
            return it == columnaDe.end() ? 0 : it->second;
        },
        inicio, fin, sel);
    // The columns are counted together; the bar takes each column's step,
    // 100 / n more over the n + 1 columns.
    for (int col = 1; col <= columnas.columnas(); ++col)
        reportar(progreso, ReproduccionPorTiempo::Avance(col, n));
    etapa(u"columnas"_s);
    motor.GuardarIncluidosDinamicos(sel, inicio, fin);
    etapa(u"IncluidosDinamicos"_s);
    if (!motor.avisos().isEmpty())
        ControlErrores::ManejoErrores(ControlErrores::Err::Registro, motor.avisos().join(u' '), kTrampa,
                                      u"basInformes"_s);
    if (medidas) {
        medidas->filasLeidas = motor.filasLeidas();
        medidas->filasLeidas.emplace_back(u"RazaAnimales"_s, filasRaza);
    }
    return tabla;
}

QStringList Pagina(db::Connection& c, const TablaIndicadores& tabla, const ParametrosInforme& e)
{
    const ColumnasPureza columnas = ColumnasPureza::DesdeEstado(e);
    const int n = tabla.columnas();

    // Breed names: the main one, then the secondary ones by IDRaza, two
    // reads and two steps of the run's trap. Gone on from, a read leaves its
    // names empty; left, the page is not written.
    QString nombrePrincipal;
    const ResultadoPaso principal = AtraparErrores(kTrampa, u"basInformes"_s, [&] {
        nombrePrincipal.clear();
        db::Statement st = c.prepare(u"SELECT Nombre FROM Razas WHERE IDRaza = ?"_s);
        st.bind(1, columnas.razaPrincipal());
        if (st.next())
            nombrePrincipal = escapar(st.value(0).toString());
    });
    if (!principal.siguio())
        return {};
    QString titulo = nombrePrincipal;
    std::vector<qint32> secundarias = columnas.secundarias();
    std::sort(secundarias.begin(), secundarias.end());
    secundarias.erase(std::unique(secundarias.begin(), secundarias.end()), secundarias.end());
    if (!secundarias.empty()) {
        QStringList nombresSecundarios;
        const ResultadoPaso otras = AtraparErrores(kTrampa, u"basInformes"_s, [&] {
            nombresSecundarios.clear();
            db::Statement st = c.prepare(u"SELECT IDRaza, Nombre FROM Razas"_s);
            std::map<qint32, QString> nombres;
            while (st.next())
                nombres.emplace(st.value(0).toInt(), st.value(1).toString());
            for (qint32 id : secundarias)
                if (const auto it = nombres.find(id); it != nombres.end())
                    nombresSecundarios << escapar(it->second);
        });
        if (!otras.siguio())
            return {};
        if (otras && !nombresSecundarios.isEmpty())
            titulo += u" cruzada con "_s + nombresSecundarios.join(u", "_s);
    }

    QStringList l;
    l << u"<H2>Genética de Animales - Raza "_s + titulo + u"</H2>"_s << u"<TABLE id='MyTable' width='100%'>"_s;
    l << u"<TR id='Desde'>"_s << u"<TH  width='35%'>% de Raza "_s + nombrePrincipal + u"</TH>"_s;
    for (int col = 1; col <= n; ++col)
        l << u"<TH  width='%1%'>%2</TH>"_s.arg(columnas.AnchoDesde(), columnas.Desde(col));
    l << u"</TR>"_s;
    l << u"<TR id='Hasta'>"_s << u"<TH  width='35%'>&nbsp;</TH>"_s;
    for (int col = 1; col <= n; ++col)
        l << u"<TH  width='%1%'>%2</TH>"_s.arg(columnas.AnchoHasta(), columnas.Hasta(col));
    l << u"</TR>"_s;

    PoblacionPorTiempo::EscribirFilas(
        l, PoblacionPorTiempo::Disposicion(true), tabla, n,
        {12, u"<tr><td>&nbsp;</TD></tr>"_s,
         [](const PoblacionPorTiempo::Linea& x) { return QString::fromUtf16(rotulo(x.fila, x.texto)); },
         kTrampa});
    l << u"</TABLE>"_s << u"<HR color='White'>"_s;
    return l;
}

TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                         const Progreso& progreso, PoblacionPorTiempo::Medidas* medidas)
{
    // The store is one statement of the run: gone on past, the stored
    // figures stay as they were and the page is still written.
    return CorridaInforme::Generar(
        GeneticaPoblacion::Calcular,
        [&c](const TablaIndicadores& tabla, const ParametrosInforme& estado) { return Pagina(*c, tabla, estado); }, c, e,
        cuerpo, progreso, medidas, kTrampa);
}

}  // namespace GeneticaPoblacion
