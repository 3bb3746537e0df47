/*
 * Works out the female reproduction figures with one column per breed-purity group and lays them
 * out as HTML lines. Generar drives the run inside a trap: Calcular fills the table, the table is
 * stored, then Pagina renders it. Calcular reads the animals' columns, the selection and the event
 * histories first, splits the selected windows by column, and after that fills the columns from
 * what was read. Calcular and Pagina each rebuild ColumnasPureza from the same ParametrosInforme,
 * so the purity settings must not change between the two calls.
 */
#include "reports/ReproduccionPorGenetica.h"

#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/AvisoInforme.h"
#include "reports/ColumnasPureza.h"
#include "reports/ContadoresDias.h"
#include "reports/FilasReproduccion.h"
#include "reports/PaginaPureza.h"
#include "reports/ReproduccionPorTiempo.h"
#include "reports/SeleccionInformes.h"
#include "reports/CorridaInforme.h"


#include <algorithm>

using namespace Qt::StringLiterals;

namespace ReproduccionPorGenetica {

namespace {

// The run's errors go to the central handler under this name.
const QString kNombreError = u"ReproduccionPorTiempo"_s;

using Etapas = CorridaInforme::Etapas<PoblacionPorTiempo::Medidas>;

// A page line: a spacer, a title, a chart title, the empty row or a value row.
struct Linea {
    // The kind decides which of the other fields count: spacers and the empty row use none of
    // them, a value row uses numero, decimales and factor, and titulo is read for a chart title
    // alone.
    enum Tipo { Espacio, EspacioSub, Seccion, Subseccion, Grafico, Vacia, Valor } tipo;
    // A bare pointer with no copy behind it, so it must point to text that lives as long as the
    // layout, as the string literals below do.
    const char16_t* texto = u"";  // title, chart key or label
    int numero = 0;               // InformePorTiempo row of a value row
    int decimales = 1;
    double factor = 1.0;
    const char16_t* titulo = u"";  // a chart title row's text
};

// The page from top to bottom, in the order Pagina writes it. Moving an entry moves the line on
// the page and shifts the running number Pagina gives to the value rows after it.
const std::vector<Linea>& disposicion()
{
    // Built at the first call and kept, so later pages share the same list and the returned
    // reference stays valid.
    static const std::vector<Linea> l = [] {
        std::vector<Linea> r;
        auto seccion = [&](const char16_t* t) {
            r.push_back({Linea::Espacio});
            r.push_back({Linea::Seccion, t});
        };
        auto subseccion = [&](const char16_t* t) {
            r.push_back({Linea::EspacioSub});
            r.push_back({Linea::Subseccion, t});
        };
        // The arguments swap places on the way in: the chart key goes to texto and the visible
        // title to titulo, the reverse of what a section title would suggest.
        auto grafico = [&](const char16_t* t, const char16_t* clave) {
            r.push_back({Linea::EspacioSub});
            r.push_back({Linea::Grafico, clave, 0, 1, 1.0, t});
        };
        // The row number ties the label to the table, so it has to be the row that
        // FilasReproduccion fills for that indicator; the position in this list plays no part in
        // finding the figure.
        auto valor = [&](int numero, const char16_t* rotulo, int decimales = 1, double factor = 1.0) {
            r.push_back({Linea::Valor, rotulo, numero, decimales, factor});
        };
        seccion(u"INTERVALOS");
        subseccion(u"Hembras Crecimiento");
        // The factor goes with the row and not with the percent sign in its label: rows 89 and 96
        // pass 100, while rows 98 and 104 keep 1. Check it when a row is added or copied.
        valor(89, u"% obser. calores 1er serv.", 1, 100.0);
        valor(90, u"Peso al servicio");
        valor(91, u"No. primeros servicios");
        valor(92, u"Edad primer servicio");
        valor(93, u"Intervalo apta-1er servicio");
        valor(94, u"No. segundos servicios");
        valor(95, u"Intervalo 1-2 serv.", 2);
        valor(96, u"% obser. calores 1-2 serv.", 1, 100.0);
        valor(97, u"No. total de servicios");
        valor(98, u"% obser. calores");
        valor(99, u"Edad concepción hemb.crecim.");
        valor(100, u"Intervalo apta-concepción");
        valor(101, u"No. partos hemb.crecim.");
        valor(102, u"Edad primer parto");
        valor(103, u"Duración gestación H.C.");
        subseccion(u"Hembras Adultas");
        valor(104, u"% obser. calores 1er serv.");
        valor(105, u"No. primeros servicios");
        valor(106, u"Intervalo parto-1er serv.");
        valor(107, u"No. segundos servicios");
        valor(108, u"Intervalo 1-2 serv.");
        valor(109, u"% obser. calores 1-2 serv.");
        valor(110, u"No. total de servicios");
        valor(111, u"% obser. calores");
        valor(112, u"Inter. 1er serv.-concep.");
        valor(113, u"Intervalo parto-concepción");
        valor(114, u"No. partos hemb.adult");
        valor(115, u"Intervalo entre partos");
        valor(116, u"Duración gestación H.A.");
        seccion(u"FERTILIDAD");
        subseccion(u"% de preñez al primer servicio");
        valor(117, u"% preñez 1er serv. hemb.crec.");
        valor(118, u"% preñez 1er serv. hemd.adult");
        grafico(u"% concepción a días postparto", u"ConcepcionDiasPosparto");
        valor(119, u"% 30 días", 1, 100.0);
        valor(120, u"% 60 días", 1, 100.0);
        valor(121, u"% 90 días", 1, 100.0);
        valor(122, u"% 120 días", 1, 100.0);
        valor(123, u"% 150 días", 1, 100.0);
        valor(124, u"% 180 días", 1, 100.0);
        valor(125, u"% 210 días", 1, 100.0);
        valor(126, u"% 240 días", 1, 100.0);
        valor(127, u"%  > 240 días", 1, 100.0);
        subseccion(u"Servicios por concepción");
        valor(128, u"serv./concepción hemb.crec.", 2);
        valor(129, u"serv./concepción hemb.adult", 2);
        grafico(u"% Concepción por Edad Novillas", u"ConcepcionEdadNovillas");
        valor(130, u"% < 24 meses");
        valor(131, u"% 24-30 meses");
        valor(132, u"% 30 a 36 meses");
        valor(133, u"% > 36 meses");
        seccion(u"PRODUCTIVIDAD HEMBRAS");
        // This section has no subsection titles, so an empty row stands between its title and its
        // first value.
        r.push_back({Linea::Vacia});
        valor(134, u"% Menos 60 días gestación");
        valor(135, u"% 60-105 días gestación");
        valor(136, u"% Más 105 días gestación");
        // Row 137 belongs to no indicator and is never shown.
        valor(138, u"% Hembras gestantes");
        seccion(u"PATOLOGIAS");
        subseccion(u"Abortos");
        valor(139, u"No. abortos hemb.crec.");
        valor(140, u"% abortos hemb.crec.");
        valor(141, u"No. abortos hemb.adult");
        valor(142, u"% abortos hemb.adult");
        valor(143, u"No. total abortos");
        valor(144, u"% total abortos");
        subseccion(u"Mortinatos");
        valor(145, u"No. mortinatos hemb.crec.");
        valor(146, u"% mortinatos hemb.crec.");
        valor(147, u"No. mortinatos hemb.adult");
        valor(148, u"% mortinatos hemb.adult");
        valor(149, u"No. total mortinatos");
        valor(150, u"% total mortinatos");
        return r;
    }();
    return l;
}

}  // namespace

// Reads come first and the work tables are written last. The columns in between are filled in
// memory from the windows of their own animals, and the state is updated along the way for each
// column.
TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const Progreso& progreso,
                          PoblacionPorTiempo::Medidas* medidas)
{
    Etapas etapa(medidas);
    // An empty callback is skipped. A callback that returns false raises error 3059, which leaves
    // Calcular at that point.
    auto reportar = [&](int porcentaje) {
        if (progreso && !progreso(u"Avance del Proceso.."_s, porcentaje))
            throw db::makeError(3059);
    };
    const int n = e.NumeroPeriodos;
    // Checked before anything is read or sized. The upper limit of 11 intervals means 12 columns
    // with the pure breed, and the column number indexes the state's date arrays further down.
    if (n < 1 || n > kMaximoIntervalos)
        throw db::Error(9, u"El número de intervalos debe estar entre 1 y %1."_s.arg(kMaximoIntervalos));
    const ColumnasPureza columnas = ColumnasPureza::DesdeEstado(e);
    TablaIndicadores tabla(FilasReproduccion::kPrimeraFila, FilasReproduccion::kUltimaFila, columnas.columnas());

    // Has to stay ahead of the parameters below, which take EdadCrecimientoIIHembra from the same
    // state.
    ContadoresDias::CargarEdadesCategorias(*c, e);
    reportar(0);
    // The breeds every event read of a column is joined to: one statement
    // of the run's trap; gone on past, no animal falls in any column.
    qint64 filasRaza = 0;
    std::unordered_map<qint32, int> columnaDe;
    // The row count is handed out through a pointer while the read runs, so it is reset together
    // with the map; after a failed read the measures show 0 rows for this table.
    if (!AvisoInforme::Sentencia(kNombreError, [&] { columnaDe = columnas.Leer(*c, &filasRaza); })) {
        columnaDe.clear();
        filasRaza = 0;
    }
    etapa(u"RazaAnimales"_s);

    // Every column has the same period, both days included.
    const QDate inicio = std::min(e.FechaInicialInforme, e.FechaFinalInforme);
    // The two dates may come in either order: 31 March and 1 March give a period from 1 to 31
    // March, so the code below can count on inicio not being after fin.
    const QDate fin = std::max(e.FechaInicialInforme, e.FechaFinalInforme);
    // The selection's calving windows span the report's interval: the
    // dialog's count of intervals is no count of months here.
    const SeleccionInformes::MotorSeleccion motor(c, ColumnasPureza::EstadoSeleccion(e), SeleccionInformes::Criterios::DelFiltro, {}, kNombreError);
    e.FiltroPorParto = motor.filtroPorParto();
    // Gestation stages look back five months before the period. Each
    // source's read is a statement of the run's trap: gone on past, the
    // columns are worked out without it. The stillbirth rates are over the
    // group's calvings, so the young per calving are not read.
    const FilasReproduccion::Historias historias(*c, motor, inicio.addMonths(-5), fin, kNombreError, false);
    etapa(u"lectura y selección"_s);

    // One selection for every column: the chosen windows, else each
    // included animal's stay in the period.
    const SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
    const SeleccionInformes::SeleccionPeriodo todas = historias.Ventanas(sel, inicio, fin);
    // Columns are numbered from 1 and this vector from 0: an animal of column 3 has its windows in
    // porColumna[2].
    std::vector<SeleccionInformes::SeleccionPeriodo> porColumna(size_t(columnas.columnas()));
    // Set for a column without animals too, so its empty set of windows still counts as a
    // selection in force.
    for (auto& s : porColumna)
        s.enVigor = true;
    // An animal without a purity column is dropped here and enters no column. The map holds one
    // column per animal, so no animal's windows are copied twice.
    for (const auto& [id, ventanas] : todas.ventanas)
        if (const auto it = columnaDe.find(id); it != columnaDe.end())
            porColumna[size_t(it->second - 1)].ventanas.emplace(id, ventanas);
    etapa(u"ventanas por columna"_s);

    FilasReproduccion::Parametros p;
    p.edadApta = e.EdadCrecimientoIIHembra;
    // The gestation limit of the report by time; the report by calving number passes
    // kGestacionPorParto instead.
    p.limiteGestacion = FilasReproduccion::kGestacionPorTiempo;
    p.porPureza = true;
    p.conHora = true;
    p.procedimiento = kNombreError;
    e.FechaInicioPeriodo = inicio;
    e.FechaFinPeriodo = fin;
    int sinNacimiento = 0;
    for (int col = 1; col <= columnas.columnas(); ++col) {
        e.ColumnaPeriodo = col;
        // Indexed by the column number itself, so element 0 is left alone.
        e.FechasDesde[size_t(col)] = inicio;
        e.FechasHasta[size_t(col)] = fin;
        e.SeleccionDinamica = true;
        const SeleccionInformes::SeleccionPeriodo& s = porColumna[size_t(col - 1)];
        FilasReproduccion::Columna(historias, p, tabla, col, inicio, fin, s);
        // Animals belong to a single column, so adding up the columns counts no female twice.
        // Those outside every column are not in the sum.
        sinNacimiento += historias.SinNacimiento(s, inicio, fin);
        // Lowered before progress is reported, so a run stopped by the callback leaves the flag
        // false.
        e.SeleccionDinamica = false;
        // Takes the number of intervals, one less than the number of columns: with 4 intervals the
        // bar is full after column 4 and the fifth is still to come.
        reportar(ReproduccionPorTiempo::Avance(col, n));
    }
    etapa(u"columnas"_s);

    // Saved after the loop, so a run that the callback stops never gets to these three writes.
    motor.GuardarIncluidos();
    motor.GuardarTempParto();
    // Stores the selection as drawn for the whole interval, not the windows split by column.
    motor.GuardarIncluidosDinamicos(sel, inicio, fin);
    etapa(u"Incluidos, TempParto e IncluidosDinamicos"_s);
    QStringList avisos = motor.avisos();
    if (sinNacimiento > 0)
        avisos << u"%1 hembras sin fecha de nacimiento quedan fuera de las edades del informe."_s.arg(sinNacimiento);
    // All notices of the run go into one log entry, and a run without notices logs nothing.
    if (!avisos.isEmpty())
        ControlErrores::ManejoErrores(ControlErrores::Err::Registro, avisos.join(u' '), kNombreError,
                                      u"basInformes"_s);
    if (medidas) {
        // This assignment replaces whatever the list held, so the counts of the other sources have
        // to be appended after it.
        medidas->filasLeidas = motor.filasLeidas();
        for (const auto& f : historias.filasLeidas())
            medidas->filasLeidas.push_back(f);
        medidas->filasLeidas.emplace_back(u"RazaAnimales"_s, filasRaza);
    }
    return tabla;
}

// Each layout entry becomes one call on PaginaPureza, which appends its lines to l.
QStringList Pagina(db::Connection& c, const TablaIndicadores& tabla, const ParametrosInforme& e)
{
    const ColumnasPureza columnas = ColumnasPureza::DesdeEstado(e);
    QStringList l;
    PaginaPureza p(columnas, l);
    // When the header cannot be written, the page ends with the lines it has so far, without
    // indicator rows or closing tags.
    if (!p.Encabezado(c, u"Reproducción por Raza "_s, u"ImprimirReproduccionPorGenetica"_s))
        return l;
    // Counts value rows alone, from 1: table row 89 is number 1, row 136 is 48, row 138 is 49
    // because 137 is absent, and row 150 is 61.
    int fila = 0;
    for (const Linea& x : disposicion()) {
        const QString texto = QString::fromUtf16(x.texto);
        switch (x.tipo) {
        case Linea::Espacio:
            p.Espaciador(PaginaPureza::kEspacioSeccion);
            break;
        case Linea::EspacioSub:
            p.Espaciador(PaginaPureza::kEspacioSubseccion);
            break;
        case Linea::Seccion:
            p.Seccion(texto);
            break;
        case Linea::Subseccion:
            p.Subseccion(texto);
            break;
        case Linea::Grafico:
            p.TituloGrafico(u"<TD class='Tit2'>&nbsp;"_s + QString::fromUtf16(x.titulo) + u"</TD>"_s, texto);
            break;
        case Linea::Vacia:
            p.Vacia();
            break;
        case Linea::Valor:
            p.Valor(tabla, ++fila, texto, x.numero, x.decimales, x.factor);
            break;
        }
    }
    p.Linea(u"</TABLE>"_s);
    p.Linea(u"<HR color='White'>"_s);
    return l;
}

TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                         const Progreso& progreso, PoblacionPorTiempo::Medidas* medidas)
{
    return ReproduccionPorTiempo::AtraparCorrida(kNombreError, [&] {
        TablaIndicadores t = ReproduccionPorGenetica::Calcular(c, e, progreso, medidas);
        // A second stage clock, started once Calcular has finished with its own, so storing and
        // page writing are measured apart.
        Etapas etapa(medidas);
        // The store is one statement of the run: gone on past, the stored
        // figures stay as they were and the page is still written.
        AvisoInforme::Sentencia(kNombreError, [&] { t.GuardarInformePorTiempo(c); });
        etapa(u"InformePorTiempo"_s);
        // Pagina returns the whole body before anything is appended, so a failure inside it leaves
        // cuerpo as it was.
        cuerpo << Pagina(*c, t, e);
        etapa(u"página"_s);
        return t;
    });
}

}  // namespace ReproduccionPorGenetica
