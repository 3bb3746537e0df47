#include "listings/pipeline/basListados.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFuncionesArchivos.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/LargerCache.h"
#include "listings/fast/FilasEnMemoria.h"
#include "listings/fast/FormasListado.h"
#include "listings/genetics/AnalisisGenetico.h"
#include "listings/pages/LibroListado.h"
#include "listings/columns/TiposColumna.h"
#include "listings/pages/MarcoListado.h"
#include "listings/pipeline/DeclaracionesListado.h"
#include "listings/pipeline/SeleccionListado.h"
#include "listings/pipeline/TablasCampo.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"
#include "utilities/basReportes.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <optional>

using namespace Qt::StringLiterals;

namespace basListados::inline camino {

namespace {

IVentanasListado* g_ventanas = nullptr;

QHash<int, Escritor>& escritores()
{
    static QHash<int, Escritor> e;
    return e;
}

// The codes whose writer fills the totals from its page's read.
QSet<int>& conTotales()
{
    static QSet<int> e;
    return e;
}

// The run's totals left to the page while it is written, on every way out.
class TotalesEnPagina {
public:
    TotalesEnPagina(EstadoListado& e, bool enPagina) : m_e(e) { m_e.bTotalesEnPagina = enPagina; }
    ~TotalesEnPagina() { m_e.bTotalesEnPagina = false; }
    TotalesEnPagina(const TotalesEnPagina&) = delete;
    TotalesEnPagina& operator=(const TotalesEnPagina&) = delete;

private:
    EstadoListado& m_e;
};

const QString kSinPagina = u"Este listado aún no está disponible en esta versión."_s;

// The hourglass for the run, back to the pointer on every way out.
class Espera {
public:
    Espera()
    {
        if (g_ventanas)
            g_ventanas->Espera(true);
    }
    ~Espera()
    {
        if (g_ventanas)
            g_ventanas->Espera(false);
    }
};

bool en(int codigo, std::initializer_list<int> codigos)
{
    return std::find(codigos.begin(), codigos.end(), codigo) != codigos.end();
}

// The copy a run kept for its page goes with the run, on every way out.
struct SoltarCopia {
    ~SoltarCopia() { OlvidarCopiaEnMemoria(); }
};

// The listing's animals: through the criteria wizard when the filter is to
// be seen (no screen cancels), else the saved selection and filter. How the
// run ends when it ends here; nothing when it goes on.
std::optional<Fin> SeleccionarAnimales(const std::shared_ptr<db::Connection>& c, EstadoListado& e)
{
    if (e.bVerFiltro) {
        if (g_ventanas)
            g_ventanas->AsistenteCriterios(e);
        else
            e.bListadoCancelado = true;
        if (e.bListadoCancelado)
            return Fin::Cancelado;
    } else if (!GenerarSeleccionados(c, false) || !FiltrarPersonalizado(c)) {
        return Fin::Fallo;
    }
    return std::nullopt;
}

// How a listing ends once its page is written: no page, the workbook
// alone, or the window shown.
Fin mostrada(EstadoListado& e, Salida salida)
{
    if (salida == Salida::Fallo)
        return Fin::SinPagina;
    if (salida == Salida::SinVentana)
        return Fin::Libro;
    if (g_ventanas)
        g_ventanas->MostrarVentana(e);
    return Fin::Mostrado;
}

// PasosListados past a build that found no farm open (only the devices
// group's listing runs without one): the selection, totals and page, each
// routine telling the handler of each of its steps that reads the farm (a
// leave ends that routine) and the run going on to the next, up to the
// window over the page as written.
Fin SinFinca(EstadoListado& e, int codigo)
{
    const std::shared_ptr<db::Connection> ninguna;
    if (g_ventanas)
        g_ventanas->NuevaVentana(e);
    if (!SinSeleccion(codigo)) {
        // The criteria asked for are still asked for: the wizard's own finish
        // or cancel decides, as with a farm.
        if (e.bVerFiltro) {
            if (const auto fin = SeleccionarAnimales(ninguna, e))
                return *fin;
        } else {
            GenerarSeleccionados(ninguna, false);
            FiltrarPersonalizado(ninguna);
        }
    }
    if (!SinTotales(codigo))
        LlenarTotales(ninguna);
    if (EsGrafico(codigo)) {
        if (g_ventanas)
            g_ventanas->Grafico(codigo);
        return Fin::Grafico;
    }
    const Salida salida = GenerarListado(codigo);
    if (e.bListadoCancelado)
        return Fin::Cancelado;
    return mostrada(e, salida);
}

}  // namespace

bool FiltrarLabores(const std::shared_ptr<db::Connection>& c, const QString& lista)
{
    QVariantList ids;
    static const QRegularExpression numero(u"-?\\d+"_s);
    for (auto it = numero.globalMatch(lista); it.hasNext();)
        ids << it.next().captured().toLongLong();
    if (ids.isEmpty())
        return true;
    return AtraparErrores(u"FiltrarLabores"_s, u"basListados"_s, [&] {
        QStringList marcas;
        for (int i = 0; i < ids.size(); ++i)
            marcas << u"?"_s;
        db::Transaction t(c, db::Durability::WorkTables);
        // A row without a paddock is no row of another paddock: it stays.
        c->execute(u"DELETE FROM Personalizado WHERE idpotrero <> '-' AND CAST(idpotrero AS INTEGER) NOT IN (%1)"_s.arg(
                       marcas.join(u", "_s)),
                   ids);
        t.commit();
    }, 1).siguio();
}

void instalarVentanas(IVentanasListado* v) { g_ventanas = v; }
IVentanasListado* ventanas() { return g_ventanas; }

void RegistrarEscritor(int codigo, Escritor escritor)
{
    escritores().insert(codigo, std::move(escritor));
    conTotales().remove(codigo);
}
void RegistrarEscritorConTotales(int codigo, Escritor escritor)
{
    escritores().insert(codigo, std::move(escritor));
    conTotales().insert(codigo);
}
bool TieneEscritor(int codigo) { return escritores().contains(codigo); }
bool TotalesEnSuPagina(int codigo) { return conTotales().contains(codigo); }
void QuitarEscritores()
{
    escritores().clear();
    conTotales().clear();
}

QString TituloListado(int codigo)
{
    static const QHash<int, QString> titulos = {
        {1, u"Inventario por Animal"_s},
        {3, u"Información Vigente Hembras Adultas"_s},
        {4, u"Información Vigente Hembras en Crecimiento"_s},
        {5, u"Información Vigente de Machos"_s},
        {6, u"Entradas de animales"_s},
        {7, u"Salidas de animales"_s},
        {8, u"Hembras en Crecimiento Vacías"_s},
        {9, u"Hembras Adultos Vacias"_s},
        {10, u"Próximos Calores"_s},
        {11, u"Información Servicios"_s},
        {12, u"Control Reproductivo"_s},
        {13, u"Hembras Preñadas"_s},
        {14, u"Partos Ocurridos"_s},
        {15, u"Lactancias Vigentes"_s},
        {16, u"Lactancias Terminadas"_s},
        {17, u"Hembras a Secar"_s},
        {18, u"Destetes"_s},
        {19, u"Ultimo pesaje y/o condición corporal"_s},
        {20, u"Historial Pesajes y Condiciones Corporales"_s},
        {21, u"Medicina Preventiva (Por Aplicar)"_s},
        {22, u"Medicina Preventiva (Ejecutado)"_s},
        {23, u"Medicina Curativa"_s},
        {24, u"Mastitis"_s},
        {25, u"Labores en Potreros"_s},
        {26, u"Labores en Potreros"_s},
        {27, u"Suplementación"_s},
        {28, u"Economía -Ingresos"_s},
        {29, u"Economía -Egresos"_s},
        {30, u"Valorización del Inventario Ganadero"_s},
        {31, u"Entrada de Elementos"_s},
        {32, u"Salida de Elementos"_s},
        {34, u"Calendario de Eventos"_s},
        {36, u"Pesos Ajustados"_s},
        {37, u"Valor Relativo por Hembra Adulta"_s},
        {39, u"Transferencias Entrantes entre potreros"_s},
        {40, u"Transferencias Salientes entre potreros"_s},
        {41, u"Inventario de Animales Presentes y No Presentes"_s},
        {46, u"Listado de Abortos"_s},
        {47, u"Listado de Destetes"_s},
        {59, u"Listado Solicitudes de Registro I.L.V.O."_s},
        {60, u"Listado Información Inventario I.L.V.O."_s},
        {61, u"Listado Evaluación Animales para Registro I.L.V.O."_s},
        {62, u"Ultima esquila"_s},
        {63, u"Ultima medición ultrasonido"_s},
        {66, u"Palpaciones Realizadas"_s},
        {67, u"Heredabilidad de Peso"_s},
        {68, u"Heredabilidad de Leche"_s},
        {71, u"Heredabilidad de Prolificidad"_s},
        {77, u"Información Lluvias"_s},
        {78, u"Información Videodata"_s},
        {80, u"Inventario por Potrero"_s},
        {83, u"Engorde Salida de Animales"_s},
        {84, u"Engorde Seguimiento Animales"_s},
        {85, u"Depreciación Activo Fijo Biológico (Ovejas y Reproductores)"_s},
        {86, u"Salidas Activo Fijo Biológico (Ovejas y Reproductores)"_s},
        {87, u"Entradas Activo Fijo Biológico (Borrega de vientre al parto, entrada ovejas y/o reproductores)"_s},
        {88, u"Capitalización Activo Biológico en proceso de crecimiento y/o engorde"_s},
        {89, u"Salidas Activo Biológico Proceso de crecimiento - engorde"_s},
        {90, u"Entradas Activo Biológico entradas de animales a crecimiento y engorde"_s},
        {95, u"Hembras Vistas en Celo"_s},
        {96, u"Bromatológico"_s},
        {97, u"Depreciación Activo Fijo Biológico en un Periodo"_s},
        {98, u"Depreciación Activo Fijo Biológico en Ciclo de Vida"_s},
        {101, u"Geoposición de Animales"_s},
        {102, u"Minerales"_s},
        {103, u"Aforo Técnica RGB"_s},
        {104, u"Sequestro de CO2 Técnica RGB"_s},
        {2, u"Historial de cada Animal"_s},
        {35, u"Personalizado"_s},
        {110, u"Discrepancia Inventario vs. Potrero"_s},
        {69, u"Personalizado Anova"_s},
    };
    return titulos.value(codigo);
}

QList<QPair<qint32, QString>> AnimalesIncluidos(db::Connection& c)
{
    QList<QPair<qint32, QString>> r;
    if (!c.hasTable(u"Incluidos"_s))
        return r;
    db::Statement st = c.prepare(
        u"SELECT i.IDAnimal, a.Nombre FROM Incluidos i "
        "LEFT JOIN Animales a ON a.IDAnimal = i.IDAnimal "
        "WHERE i.IDAnimal IN (SELECT IDAnimal FROM sb_Presentes) ORDER BY a.Nombre COLLATE NOCASE_ES, i.IDAnimal"_s);
    while (st.next())
        r.append({st.value(0).toInt(), st.value(1).toString()});
    return r;
}

bool SinDialogoPeriodo(int codigo) { return en(codigo, {25, 78, 80, 96, 102, 103, 104, 110}); }
bool SinSeleccion(int codigo) { return en(codigo, {25, 26, 77, 78, 80, 96, 102, 103, 104}); }
bool SinTotales(int codigo) { return en(codigo, {2, 10, 26, 34}); }
bool EsGrafico(int codigo) { return en(codigo, {49, 50, 51, 53, 70, 75}); }

bool EscribirLibroListado(const QStringList& grupos, const QStringList& orden, const QString& titulo,
                          const QList<TablaLibro>& tablas, bool alManejador)
{
    const QString ruta = basFunciones::RutaLibroExcelDestino();
    QString error;
    bool escrito = false;
    // The handler hears the export's step that failed.
    Trampa trampa(1);
    if (!AtraparErrores(u"ExcelPersonalizado"_s, u"basListados"_s, [&] {
            trampa.paso = 1;
            auto c = basFunciones::ConexionFinca();
            if (!c || ruta.isEmpty()) {
                if (alManejador)
                    throw db::Error(ControlErrores::Err::ErrorAccesoRuta, u"No se eligió el libro de destino."_s);
                return;
            }
            CabeceraLibro cabecera;
            trampa.paso = 3;
            cabecera.proyeccion = basFunciones::ObtenerFechasListados().Proyeccion;
            trampa.paso = 5;
            cabecera.actualizacion = FechaActualizacion(*c, u"Animales"_s);
            cabecera.impresion = Reloj::Hoy();
            if (!titulo.isEmpty())
                cabecera.titulo = titulo;
            cabecera.tablas = tablas;
            escrito = ExcelPersonalizado(*c, ruta, grupos, orden, cabecera, &error, &trampa.paso);
            if (!escrito && alManejador)
                throw db::Error(ControlErrores::Err::ErrorAccesoRuta,
                                error.isEmpty() ? u"No se eligió el libro de destino."_s : error);
        }, trampa))
        return false;  // the trap told the user
    if (!escrito) {
        Dialogos::MsgBox(error.isEmpty() ? u"No se eligió el libro de destino."_s : error,
                         Dialogos::vbOKOnly | Dialogos::vbCritical);
        return false;
    }
    if (g_ventanas)
        g_ventanas->AbrirLibro(ruta);
    return true;
}

Salida GenerarListado(int codigo)
{
    EstadoListado& e = estadoListado();
    e.bGenerandoListado = true;
    if (codigo == 35 && e.bExportarExcel) {
        // With the filter to be seen the criteria wizard comes first; the
        // workbook is written whichever way it closes.
        if (e.bVerFiltro && g_ventanas)
            g_ventanas->AsistenteCriterios(e);
        if (!EscribirLibroListado(e.gruposExcel, e.ordenExcel, {}, {}, true))
            return Salida::Fallo;
        e.bGenerandoListado = false;
        return Salida::SinVentana;
    }
    const auto it = escritores().constFind(codigo);
    if (it == escritores().cend()) {
        Dialogos::MsgBox(kSinPagina, Dialogos::vbOKOnly | Dialogos::vbInformation);
        return Salida::Fallo;
    }
    // The history page is of one animal, chosen among those included.
    if (codigo == 2) {
        if (g_ventanas)
            g_ventanas->ElegirAnimal(e);
        else
            e.bListadoCancelado = true;
        if (e.bListadoCancelado)
            return Salida::Fallo;
    }
    // The custom listing and the inventory discrepancy get their own window.
    if ((codigo == 35 || codigo == 110) && g_ventanas)
        g_ventanas->NuevaVentana(e);
    if (!(*it)(codigo)) {
        // The writer told the user why. The run is over: a flag left set
        // would make the next criteria wizard serve a listing.
        e.bGenerandoListado = false;
        return Salida::Fallo;
    }
    if (codigo == 35 && g_ventanas)
        g_ventanas->MostrarEnviarAGrupo(e);
    // The milk-market listing keeps the window's own caption.
    if (codigo != 79 && g_ventanas)
        g_ventanas->Titulo(e, TituloListado(codigo));
    e.bGenerandoListado = false;
    return Salida::Ventana;
}

Fin PasosListados(int codigo)
{
    EstadoListado& e = estadoListado();
    Espera espera;
    const SoltarCopia soltar;
    const DeclaracionListado* declaracion = DeclaracionDe(codigo);
    const TiposPropios tipos(declaracion ? declaracion->tiposPropios : std::vector<std::pair<QString, int>>{});
    e.bListadoCancelado = false;
    e.iCodigoListado = codigo;

    if (codigo == 85 || codigo == 88) {
        if (g_ventanas)
            g_ventanas->PeriodoContable(e);
        else
            e.bListadoCancelado = true;
    } else if (codigo == 80 || codigo == 110) {
        const QDate hoy = Reloj::Hoy();
        if (!basFunciones::GuardarFechasListados(hoy, basFunciones::FechaCero(), hoy))
            return Fin::Fallo;
    } else if (!SinDialogoPeriodo(codigo)) {
        if (g_ventanas)
            g_ventanas->PeriodoProyeccion(e);
        else
            e.bListadoCancelado = true;
    }
    QString potreros;
    if (en(codigo, {96, 102, 103, 104}) && !e.bListadoCancelado) {
        if (g_ventanas)
            potreros = g_ventanas->FiltroPotreros(e);
        else
            e.bListadoCancelado = true;
    }
    QPair<QString, QString> labores;
    if (codigo == 25 && !e.bListadoCancelado) {
        if (g_ventanas)
            labores = g_ventanas->FiltroLabores(e);
        else
            e.bListadoCancelado = true;
    }
    if (e.bListadoCancelado)
        return Fin::Cancelado;
    // The farm is first read by the table's build, once the dialogs are
    // answered: with none open each of its steps fails in turn to the
    // handler, and so do each later routine's, up to the window over the
    // page as far as written.
    const std::shared_ptr<db::Connection> c = FarmHandles::farmConnection();
    if (!c) {
        GenerarTabla(c, codigo);
        return SinFinca(e, codigo);
    }
    // From the copy to the page a listing over a large flock reads more
    // pages than the connection's cache holds, many of them twice.
    std::optional<db::LargerCache> cache;
    if (UsarRapida(ConForma::CacheMayor, true))
        cache.emplace(*c);
    // The events calendar looks a month past the period, on accept only.
    if (codigo == 34) {
        const basFunciones::FechasListados f = basFunciones::ObtenerFechasListados();
        if (!basFunciones::GuardarFechasListados(f.Proyeccion, f.Inicial, f.Final.addDays(31)))
            return Fin::Fallo;
    }

    // A build that failed has told the handler and, being one transaction,
    // left the last listing's tables: going on would list them under this one.
    if (!GenerarTabla(c, codigo))
        return Fin::Fallo;
    if (en(codigo, {96, 102, 103, 104}) && !FiltrarLabores(c, potreros))
        return Fin::Fallo;
    if (codigo == 25 && (!FiltrarLabores(c, labores.first) || !FiltrarPorLabor(c, labores.second)))
        return Fin::Fallo;
    // The running balances of the income, expense and supply listings.
    if (en(codigo, {28, 29}) && !AcumularSaldos(c, u"Valor"_s))
        return Fin::Fallo;
    if (en(codigo, {31, 32}) && !AcumularSaldos(c, u"Total"_s))
        return Fin::Fallo;

    if (g_ventanas)
        g_ventanas->NuevaVentana(e);

    // A work table without animals (the milk market) keeps all its rows.
    const bool sinAnimales = c->hasTable(u"Personalizado"_s) && !TieneColumnaAnimal(*c);
    if (!SinSeleccion(codigo) && !sinAnimales) {
        if (const auto fin = SeleccionarAnimales(c, e))
            return *fin;
    }

    // The heritability listings analyse the animals chosen.
    AnalisisDelListado(c, codigo);

    const bool totales = !SinTotales(codigo) && c->hasTable(u"Personalizado"_s);
    // The frame's page reads every row anyway: the totals come from that read.
    const bool totalesEnPagina = totales && !EsGrafico(codigo) && conTotales().contains(codigo);
    // The fill answers the handler itself: whatever it answered, the run
    // goes on to its page, with the totals saved so far.
    if (totales && !totalesEnPagina)
        LlenarTotales(c);

    if (EsGrafico(codigo)) {
        if (g_ventanas)
            g_ventanas->Grafico(codigo);
        return Fin::Grafico;
    }
    const Salida salida = [&] {
        const TotalesEnPagina enPagina(e, totalesEnPagina);
        return GenerarListado(codigo);
    }();
    if (e.bListadoCancelado)
        return Fin::Cancelado;
    return mostrada(e, salida);
}

bool GenerarListadoTomaMuestra()
{
    EstadoListado& e = estadoListado();
    e.bGenerandoListado = true;
    const auto it = escritores().constFind(64);
    if (it == escritores().cend()) {
        Dialogos::MsgBox(kSinPagina, Dialogos::vbOKOnly | Dialogos::vbInformation);
        return false;
    }
    // A writer that gave up has told the user; the run ends as a listing all
    // the same.
    const bool escrita = (*it)(64);
    if (escrita && g_ventanas)
        g_ventanas->Titulo(e, u"Toma de muestras"_s);
    e.bGenerandoListado = false;
    return escrita;
}

Fin ListaTomaMuestras()
{
    EstadoListado& e = estadoListado();
    Espera espera;
    e.bListadoCancelado = false;
    e.iCodigoListado = 64;
    if (g_ventanas)
        g_ventanas->ParametrosMuestreo(e);
    else
        e.bListadoCancelado = true;
    if (e.bListadoCancelado)
        return Fin::Cancelado;
    // The dialog is unloaded once the page is written, or the run fails; a
    // run cancelled in the criteria wizard leaves it as it was.
    auto descargar = [](Fin fin) {
        if (g_ventanas)
            g_ventanas->DescargarParametrosMuestreo();
        return fin;
    };
    auto c = basFunciones::ConexionFinca();
    if (!GenerarTabla(c, 64))
        return descargar(Fin::Fallo);
    if (g_ventanas)
        g_ventanas->NuevaVentana(e);
    if (const auto fin = SeleccionarAnimales(c, e))
        return *fin == Fin::Cancelado ? *fin : descargar(*fin);
    LlenarTotales(c);  // its failure told, the page shows the totals saved
    const bool escrita = GenerarListadoTomaMuestra();
    descargar(Fin::Mostrado);
    return mostrada(e, escrita ? Salida::Ventana : Salida::Fallo);
}

Fin GenerarListadoDirecto(int codigo, bool verFiltro, bool mostrarAsistente)
{
    EstadoListado& e = estadoListado();
    Espera espera;
    const SoltarCopia soltar;
    auto c = basFunciones::ConexionFinca();
    std::optional<db::LargerCache> cache;  // as in PasosListados
    if (UsarRapida(ConForma::CacheMayor, true))
        cache.emplace(*c);
    if (g_ventanas)
        g_ventanas->NuevaVentana(e);
    e.bVerFiltro = verFiltro;
    // The paddock's criterion and period, left by the map before it asked.
    if (!basReportes::CrearFiltrosPredefinidos())
        return Fin::Fallo;
    if (!GenerarTabla(c, codigo))
        return Fin::Fallo;  // as in PasosListados
    // A cancelled wizard does not stop the listing.
    if (mostrarAsistente && g_ventanas)
        g_ventanas->AsistenteCriterios(e);
    if (c->hasTable(u"Personalizado"_s) && TieneColumnaAnimal(*c)) {
        if (!GenerarSeleccionados(c, verFiltro) || !FiltrarPersonalizado(c))
            return Fin::Fallo;
    }
    AnalisisDelListado(c, codigo);
    LlenarTotales(c);  // its failure told, the page shows the totals saved
    return mostrada(e, GenerarListado(codigo));
}

}  // namespace basListados::camino
