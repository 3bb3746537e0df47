/*
 * Drives a step-by-step wizard that gathers selection criteria and ends by filtering the animals
 * for a listing or by having report chapters written. Two static tables tie each subsystem's lists
 * and number boxes to the item names their criteria are stored under. Choosing a subsystem
 * rebuilds its tabs, and choosing a tab refills the list and then lays the ticks and ranges stored
 * in table Filtro over it. A tick is stored as soon as it changes, while numbers wait in m_cajas
 * until Terminar stores them for a listing. Terminar, Cancelar and the destructor all end in
 * Descargar, which clears the filter once.
 */
#include "listings/custom/AsistenteReportes.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/LectorNumero.h"
#include "core/basFunciones.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "listings/pipeline/SeleccionListado.h"
#include "utilities/basReportes.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace basListados::inline personalizados {

namespace {

const QString kModulo = u"frmReportes"_s;
// Must stay equal to the "Kardex" spelled out in the rows of cualitativos(), or that subsystem
// gets no tabs.
const QString kKardex = u"Kardex"_s;

// Neither pointer is owned or deleted here, so an installed object has to outlive every wizard
// that may use it. A null g_seleccion also narrows what the availability methods allow.
AsistenteReportes::ISeleccion* g_seleccion = nullptr;
AsistenteReportes::IMotorReportes* g_motor = nullptr;

// The coded-listing engine with the criteria of Filtro applied.
class SeleccionMotorListados : public AsistenteReportes::ISeleccion {
public:
    bool GenerarSeleccionados(const std::shared_ptr<db::Connection>& c) override
    {
        return basListados::GenerarSeleccionados(c, true);
    }
    bool FiltrarPersonalizado(const std::shared_ptr<db::Connection>& c) override
    {
        return basListados::FiltrarPersonalizado(c);
    }
};

// The choice is made on each call, so an engine installed or removed later counts from the next
// call on.
AsistenteReportes::ISeleccion& seleccion()
{
    static SeleccionMotorListados motor;
    return g_seleccion ? *g_seleccion : motor;
}

// How LeerValores gets a list: Palabras splits the text at "|", Consulta takes the query's first
// column, Presentes ignores the text and runs its own statement, and TiposParto takes the second
// column and places it by the number in the first.
enum class Fuente { Palabras, Consulta, Presentes, TiposParto };

struct Cualitativo {
    QString subsistema;
    QString caption;
    QString clave;
    QString todos;
    Fuente fuente;
    QString texto;  // the words ("|"-separated) or the query
};

// Every animal of the sex, named or not: a name left Null is the fill's
// failure, row by row; an empty one is an entry as any other.
const QString kMachos = u"SELECT Nombre FROM Animales WHERE Sexo = 0"_s;
// The ascending order is needed by LeerValores: each description is inserted at its number's
// place, which exists only once the lower numbers are in.
const QString kTiposParto = u"SELECT IDTipoParto, descripcion FROM listaTipoParto ORDER BY IDTipoParto"_s;

const QList<Cualitativo>& cualitativos()
{
    // The order of the rows is the order of the tabs. The first field has to match a clave of
    // Subsistemas() letter for letter, because AgregaTabs compares the plain texts.
    static const QList<Cualitativo> t = {
        {u"Poblacion"_s, u"Categoría"_s, u"Categoría"_s, u"(Todos)"_s, Fuente::Consulta, u"SELECT Nombre FROM Categorias"_s},
        {u"Poblacion"_s, u"Grupo"_s, u"Grupo"_s, u"(Todos)"_s, Fuente::Consulta, u"SELECT Descripcion FROM ListaGrupo"_s},
        {u"Poblacion"_s, u"Identificación"_s, u"Identificación"_s, u"(Todos)"_s, Fuente::Presentes, {}},
        {u"Poblacion"_s, u"Sexo"_s, u"Sexo"_s, u"(Ambos)"_s, Fuente::Palabras, u"Machos|Hembras"_s},
        {u"Poblacion"_s, u"Padre"_s, u"Toro Padre"_s, u"(Todos)"_s, Fuente::Consulta, kMachos},
        {u"Poblacion"_s, u"Madre"_s, u"Vaca Madre"_s, u"(Todas)"_s, Fuente::Consulta,
         u"SELECT Nombre FROM Animales WHERE Sexo <> 0"_s},
        {u"Poblacion"_s, u"Tipo Parto"_s, u"TipoParto"_s, u"(Todas)"_s, Fuente::TiposParto, kTiposParto},
        {u"Poblacion"_s, u"Microchip"_s, u"Microchip"_s, u"(Todos)"_s, Fuente::Palabras, u"No tiene|Tiene"_s},
        {u"Poblacion"_s, u"Familia"_s, u"Familia"_s, u"(Todos)"_s, Fuente::Consulta, basListados::ObtenerConsultaFamilia()},
        {u"Reproduccion"_s, u"Macho Servicio"_s, u"Toro Servicio"_s, u"(Todos)"_s, Fuente::Consulta, kMachos},
        {u"Reproduccion"_s, u"Vacia/Preñada"_s, u"Vacia/Preñada"_s, u"(Todos)"_s, Fuente::Palabras, u"Vacia|Preñada"_s},
        {u"Reproduccion"_s, u"Tipo Concepción"_s, u"TipoConcepcion"_s, u"(Todos)"_s, Fuente::Consulta,
         u"SELECT Descripcion FROM TipoServicio"_s},
        {u"Reproduccion"_s, u"Obs. Parto"_s, u"ObservacionParto"_s, u"(Todos)"_s, Fuente::Consulta,
         u"SELECT descripcion FROM ListaObsParto"_s},
        {u"Reproduccion"_s, u"Dificultad Parto"_s, u"TipoParto"_s, u"(Todas)"_s, Fuente::TiposParto, kTiposParto},
        {u"Produccion"_s, u"Lactante/Seca"_s, u"Lactante/Seca"_s, u"(Todos)"_s, Fuente::Palabras, u"Lactante|Seca"_s},
        {u"Praderas"_s, u"Identificación Pradera"_s, u"Identificación Pradera"_s, u"(Todos)"_s, Fuente::Consulta,
         u"SELECT Nombre FROM Potreros"_s},
        {u"OrigenDestino"_s, u"Origenes"_s, u"Origenes"_s, u"(Todos)"_s, Fuente::Consulta,
         u"SELECT Origen FROM EntradaAnimales WHERE Origen IS NOT NULL GROUP BY Origen"_s},
        {u"OrigenDestino"_s, u"Destinos"_s, u"Destinos"_s, u"(Todos)"_s, Fuente::Consulta,
         u"SELECT Descripcion FROM ListaDestino"_s},
        {u"OrigenDestino"_s, u"Motivo_Entrada"_s, u"Motivo_Entrada"_s, u"(Todos)"_s, Fuente::Consulta,
         u"SELECT NombreMotivo FROM ListaMotivosEntrada"_s},
        {u"OrigenDestino"_s, u"Motivo_Salida"_s, u"Motivo_Salida"_s, u"(Todos)"_s, Fuente::Consulta,
         u"SELECT NombreMotivo FROM ListaMotivosSalida"_s},
        {u"Kardex"_s, u"Elemento"_s, u"Elemento"_s, u"(Todos)"_s, Fuente::Consulta, u"SELECT descripcion FROM ListaElementos"_s},
        {u"Kardex"_s, u"Cuenta Kardex"_s, u"CuentaKardex"_s, u"(Todos)"_s, Fuente::Consulta,
         u"SELECT descripcion FROM ListaCuentasKardex"_s},
    };
    return t;
}

// The pointer leads into the static table, so it stays valid; null when the pair is unknown, for
// instance when no subsystem is chosen and the text is empty.
const Cualitativo* buscarCualitativo(const QString& subsistema, const QString& clave)
{
    for (const Cualitativo& c : cualitativos())
        if (c.subsistema == subsistema && c.clave == clave)
            return &c;
    return nullptr;
}

// A box's number as the farmer types it ("2,5" or "2.5").
std::optional<double> numero(const QString& texto) { return LectorNumero::Numero(texto); }

// What the criterion stores: the text as typed, but a decimal comma as the
// point the selection's SQL compares ("2,5" is stored 2.5).
QString textoCriterio(const QString& caja)
{
    if (!caja.contains(u','))
        return caja;
    // A comma text that is no number is stored as typed. Fifteen significant digits keep binary
    // noise out of the text: "0,1" becomes 0.1, not 0.10000000000000001.
    const auto v = numero(caja);
    return v ? QString::number(*v, 'g', 15) : caja;
}

}  // namespace

// Leaving out Null families here matters to the list fill, which raises an error for each Null
// row.
QString ObtenerConsultaFamilia()
{
    return u"SELECT distinct Familia as Descripcion FROM Animales where Familia is not null and Familia <> '' "_s;
}

void AsistenteReportes::instalarSeleccion(ISeleccion* s) { g_seleccion = s; }
void AsistenteReportes::instalarMotorReportes(IMotorReportes* m) { g_motor = m; }

const QList<AsistenteReportes::Pestana>& AsistenteReportes::Subsistemas()
{
    // The position is the subsystem's index throughout: the panel table in ElegirSubsistema
    // follows the same order, and SubsistemaDisponible counts on the kardex being last.
    static const QList<Pestana> t = {
        {u"Población"_s, basListados::kPoblacion},   {u"Reproducción"_s, basListados::kReproduccion},
        {u"Producción"_s, basListados::kProduccion}, {u"Praderas"_s, basListados::kPraderas},
        {u"OrigenDestino"_s, basListados::kOrigenDestino}, {u"Kárdex"_s, kKardex},
    };
    return t;
}

const QList<AsistenteReportes::Parametro>& AsistenteReportes::Parametros()
{
    // The position in this table is also the row in m_cajas, so both have to grow together. item
    // is the name the criterion is stored under, and regla decides what SalirCaja accepts and
    // clears.
    static const QList<Parametro> t = {
        {basListados::kPoblacion, u"Edad meses"_s, u"EdadMeses"_s, Regla::Numero},
        {basListados::kPoblacion, u"Número parto"_s, u"NumeroParto"_s, Regla::Numero},
        {basListados::kReproduccion, u"Días abiertos"_s, u"DiasAbiertos"_s, Regla::Numero},
        {basListados::kReproduccion, u"Días gestación"_s, u"DiasGestacion"_s, Regla::Numero},
        {basListados::kReproduccion, u"Número servicios"_s, u"NumeroServicios"_s, Regla::Numero},
        {basListados::kReproduccion, u"Días del Último Servicio"_s, u"DiasUltServ"_s, Regla::Numero},
        // A bound that is no number would fail every animal silently; its
        // boxes keep one another's text, and a save stores "=" alone then.
        {basListados::kProduccion, u"Ultima Producción de Leche"_s, u"UltProdLeche"_s, Regla::Libre},
        {basListados::kProduccion, u"Días en Lactancia"_s, u"ProdPromLeche"_s, Regla::Numero},
        {basListados::kProduccion, u"Producción Acumulada"_s, u"ProdAcumulada"_s, Regla::Numero},
        {basListados::kProduccion, u"Producción en 305 días"_s, u"Prod305dias"_s, Regla::Numero},
        {basListados::kProduccion, u"Condición Corporal"_s, u"CondicionCorporal"_s, Regla::Condicion},
        {basListados::kProduccion, u"Peso"_s, u"Peso"_s, Regla::Numero},
    };
    return t;
}

// Without the farmer's own engine installed, the coded-listing engine judges
// the criteria: it knows no kardex treatments, no days since the last
// service and no inversion, so those controls stay disabled rather than
// ignored. The program installs the engine at start-up, which judges them all.
bool AsistenteReportes::SubsistemaDisponible(int indice)
{
    // The 5 lets indices 0 to 4 through and shuts out the kardex at index 5.
    return indice >= 0 && indice < (g_seleccion ? Subsistemas().size() : 5);
}
bool AsistenteReportes::ParametroDisponible(int indice)
{
    // GuardarCriteriosCuantitativos asks this too, so text left in the boxes of an unavailable
    // parameter is not stored.
    return g_seleccion ? indice >= 0 && indice < Parametros().size() : Parametros().value(indice).item != u"DiasUltServ"_s;
}
bool AsistenteReportes::InversionDisponible() { return g_seleccion != nullptr; }

AsistenteReportes::AsistenteReportes(EstadoListado& estado, bool cargarFiltro, bool guardarFiltro,
                                     qint32 idFiltroPersonalizado)
    : m_estado(estado)
{
    m_estado.bInvertirSeleccion = false;
    // This has to come before ElegirSubsistema(0), which already reads the stored ticks and
    // ranges. A listing starts directly at the criteria, step 2, with the first subsystem chosen;
    // a report starts at step 1 with none chosen here.
    basReportes::ConfigurarFiltroInforme(cargarFiltro, guardarFiltro, idFiltroPersonalizado);
    if (modo() == Modo::Listado) {
        m_paso = 2;
        ElegirSubsistema(0);
    } else {
        m_paso = 1;
    }
    m_anterior = false;
    m_siguiente = true;
}

AsistenteReportes::~AsistenteReportes()
{
    // A wizard dropped without an end leaves nothing behind.
    if (!m_descargado)
        Descargar();
}

AsistenteReportes::Modo AsistenteReportes::modo() const
{
    // Read from the shared state on each call, not kept, so a change of bGenerandoListado during
    // the wizard changes the path its steps take.
    return m_estado.bGenerandoListado ? Modo::Listado : Modo::Reporte;
}

void AsistenteReportes::Siguiente()
{
    // A report goes from step 1 to 2 to 3, while a listing goes from 2 straight to 5. From step 3
    // on there is no further "next".
    if (m_paso < 3 && modo() == Modo::Reporte)
        ++m_paso;
    else
        m_paso = 5;
    m_anterior = true;
    if (m_paso >= 3)
        m_siguiente = false;
    // Entering the criteria step: the qualitative tabs wait for a subsystem.
    if (m_paso == 2 && m_cualitativo >= 0) {
        // What is passed is a list's clave, not a subsystem's, and no row has such a subsystem:
        // AgregaTabs therefore only empties the tabs and leaves none chosen. value() returns a
        // copy, which keeps the text alive while AgregaTabs clears the list it came from.
        AgregaTabs(m_cualitativos.value(m_cualitativo).clave);
        m_lista.clear();
    }
}

void AsistenteReportes::Anterior()
{
    // The criteria are the first step of a listing, so going back always lands there, with no way
    // further back.
    if (modo() == Modo::Listado) {
        m_paso = 2;
        m_anterior = false;
        m_siguiente = true;
        return;
    }
    // Step 5 goes back to the criteria, not to step 4: 5 becomes 2, 3 becomes 2, 2 becomes 1, and
    // 1 stays.
    m_paso = std::max(1, m_paso == 5 ? 2 : m_paso - 1);
    m_siguiente = true;
    if (m_paso == 1)
        m_anterior = false;
}

void AsistenteReportes::ElegirSubsistema(int indice)
{
    // A refused index changes nothing: the present subsystem, its tabs and its list remain.
    if (indice < 0 || indice >= Subsistemas().size() || !SubsistemaDisponible(indice))
        return;
    m_subsistema = indice;
    m_lista.clear();
    // Indexed in the order of Subsistemas(); the check above keeps the index inside only while
    // both have the same length, so a new subsystem needs an entry here as well.
    static const Panel paneles[] = {Panel::Poblacion, Panel::Reproduccion, Panel::Produccion,
                                    Panel::Ninguno,   Panel::Ninguno,      Panel::Kardex};
    m_panel = paneles[indice];
    AgregaTabs(Subsistemas()[indice].clave);
    ElegirCualitativo(0);
}

// m_cualitativo is an index into the list being rebuilt, so it is reset along with it; the caller
// has to choose a tab afterwards.
void AsistenteReportes::AgregaTabs(const QString& subsistema)
{
    m_cualitativos.clear();
    m_cualitativo = -1;
    for (const Cualitativo& c : cualitativos())
        if (c.subsistema == subsistema)
            m_cualitativos.append({c.caption, c.clave});
}

// Returns the values without the all-entry, which ElegirCualitativo adds. *ok becomes false when
// the trapped read as a whole fails; *dejar becomes true when the handler ends the fill over a
// single row, and the values read up to then are still returned. An unknown clave gives an empty
// list and no error.
QStringList AsistenteReportes::LeerValores(const QString& clave, bool* ok, bool* dejar)
{
    QStringList valores;
    *dejar = false;
    const QString subsistema = Subsistemas().value(m_subsistema).clave;
    const Cualitativo* cu = buscarCualitativo(subsistema, clave);
    *ok = true;
    if (!cu)
        return valores;
    auto leer = [&] {
        // Starting from empty keeps entries from doubling should the reader be run more than once.
        valores.clear();
        auto c = basFunciones::ConexionFinca();
        if (cu->fuente == Fuente::Presentes) {
            // One statement for the whole flock, on the present flag itself
            // (the presence view is missing from files made before it). An
            // animal without a name is listed by its empty name.
            db::Statement st = c->prepare(u"SELECT Nombre FROM Animales WHERE Presente <> 0"_s);
            while (st.next())
                valores << (st.isNull(0) ? u""_s : st.value(0).toString());
            return;
        }
        db::Statement st = c->prepare(cu->texto);
        const bool tipos = cu->fuente == Fuente::TiposParto;
        const int col = tipos ? 1 : 0;
        while (st.next()) {
            // A birth type goes to its number's place after the all-entry:
            // one numbered past the list's end (a gap in the numbers) cannot
            // be placed, the handler's; going on leaves it out. A number 0
            // stands first after the all-entry.
            if (tipos) {
                // The all-entry is not in valores yet, so number n belongs at index n - 1 and may
                // be at most one past the present size. With numbers 1, 2 and 4, the list holds
                // two entries when 4 arrives; 4 is greater than 3, so it goes to the handler.
                const qint64 lugar = st.int64(0);
                if (lugar < 0 || lugar > valores.size() + 1) {
                    const auto fuera = [] {
                        throw db::Error(ControlErrores::Err::SinDatos,
                                        u"Llamada a procedimiento o argumento no válido"_s);
                    };
                    if (!AtraparErrores(u"tabCualitativos_Click"_s, kModulo, fuera).siguio()) {
                        *dejar = true;
                        return;
                    }
                    continue;
                }
            }
            if (!st.value(col).isNull()) {
                if (tipos)
                    valores.insert(std::max<qsizetype>(st.int64(0) - 1, 0), st.value(col).toString());
                else
                    valores << st.value(col).toString();
                continue;
            }
            // An empty entry cannot go into the list: the handler's, row by
            // row; going on passes over it, leaving ends the fill.
            const auto vacia = [] {
                throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s);
            };
            if (!AtraparErrores(u"tabCualitativos_Click"_s, kModulo, vacia).siguio()) {
                *dejar = true;
                return;
            }
        }
    };
    // Fixed words need no database and so no trap. They are sorted below like the queried names,
    // so "Vacia|Preñada" is listed with Preñada first.
    if (cu->fuente == Fuente::Palabras)
        valores = cu->texto.split(u'|');
    else
        *ok = AtraparErrores(u"tabCualitativos_Click"_s, kModulo, leer);
    // Birth types keep the order of their numbers.
    if (cu->fuente != Fuente::TiposParto)
        std::stable_sort(valores.begin(), valores.end(),
                         [](const QString& a, const QString& b) { return db::compareTextNoCase(a, b) < 0; });
    return valores;
}

// An index outside the tabs means no tab: the list stays empty, but the stored ranges are still
// loaded.
void AsistenteReportes::ElegirCualitativo(int indice)
{
    m_lista.clear();
    m_cualitativo = indice >= 0 && indice < m_cualitativos.size() ? indice : -1;
    if (m_cualitativo >= 0) {
        const Pestana& p = m_cualitativos[m_cualitativo];
        const Cualitativo* cu = buscarCualitativo(Subsistemas().value(m_subsistema).clave, p.clave);
        if (cu) {
            // The all-entry goes in first and ticked. Marcar, DobleClic and SeleccionadosLista
            // know it by position 0 alone, so nothing may be put before it. The values follow
            // unticked and must all be in before SeleccionadosLista, which finds them by their
            // text.
            m_lista.append({cu->todos, true});
            bool ok = true, dejar = false;
            for (const QString& v : LeerValores(p.clave, &ok, &dejar))
                m_lista.append({v, false});
            if (dejar)
                return;  // the handler ended the fill: no stored ticks, no ranges
        }
    }
    SeleccionadosLista();
    SeleccionadosCuantitativos();
}

void AsistenteReportes::SeleccionadosLista()
{
    // While this is false, Marcar only sets the tick and stores nothing, so showing stored ticks
    // does not write them again. It is set back after the trapped read, whether that worked or
    // not.
    m_listaCargada = false;
    if (m_cualitativo >= 0 && !m_lista.isEmpty()) {
        const QString s = Subsistemas().value(m_subsistema).clave;
        const QString i = m_cualitativos[m_cualitativo].clave;
        AtraparErrores(u"SeleccionadosLista"_s, kModulo, [&] {
            auto c = basFunciones::ConexionFinca();
            if (!c->hasTable(u"Filtro"_s))
                return;
            // Tipo 1 marks the ticked values; the ranges are in the same table as Tipo 2.
            db::Statement st = c->prepare(u"SELECT Valor FROM Filtro WHERE Subsistema = ? AND Item = ? AND Tipo = 1"_s);
            st.bindAll({s, i});
            bool alguno = false;
            while (st.next()) {
                const QString v = st.value(0).toString();
                // Starting at 1 keeps a stored value that reads like the all-entry from ticking
                // it. The loop goes on after a match because animals can share a name, and one
                // stored row then ticks every namesake.
                for (int k = 1; k < m_lista.size(); ++k)
                    if (m_lista[k].texto == v) {
                        m_lista[k].marcada = true;
                        alguno = true;
                    }
            }
            if (alguno)
                m_lista[0].marcada = false;
        });
    }
    m_listaCargada = true;
}

// Keeps the ticks and the stored criteria in step, with the all-entry standing for "no criterion".
// Ticking a value stores it and unticks the all-entry; ticking the all-entry removes each ticked
// value. With Hembras and Machos ticked, ticking "(Ambos)" removes both criteria and leaves only
// itself ticked.
void AsistenteReportes::Marcar(int indice, bool marcada)
{
    if (indice < 0 || indice >= m_lista.size() || m_cualitativo < 0)
        return;
    m_lista[indice].marcada = marcada;
    if (!m_listaCargada)
        return;
    const QString s = Subsistemas().value(m_subsistema).clave;
    const QString i = m_cualitativos[m_cualitativo].clave;
    // The all-entry is the one at position 0: any value, "(" or not, can be chosen.
    if (marcada) {
        if (indice > 0) {
            basReportes::AgregarCriterio(s, i, m_lista[indice].texto, basReportes::kCualitativo);
            m_lista[0].marcada = false;
        } else {
            for (int k = 1; k < m_lista.size(); ++k)
                if (m_lista[k].marcada) {
                    basReportes::QuitarCriterio(s, i, m_lista[k].texto, basReportes::kCualitativo);
                    m_lista[k].marcada = false;
                }
        }
        return;
    }
    if (indice > 0) {
        // A namesake elsewhere in the list shares the row: it goes unticked too.
        basReportes::QuitarCriterio(s, i, m_lista[indice].texto, basReportes::kCualitativo);
        for (int k = 1; k < m_lista.size(); ++k)
            if (m_lista[k].texto == m_lista[indice].texto)
                m_lista[k].marcada = false;
    }
    // The index check at the top guarantees an entry at position 0, so starting one past the
    // beginning is valid even for a list of one. Unticking the last value, or the all-entry while
    // no value is ticked, puts the all-entry's tick back.
    const bool alguno = std::any_of(m_lista.cbegin() + 1, m_lista.cend(), [](const Entrada& e) { return e.marcada; });
    if (!alguno)
        m_lista[0].marcada = true;
}

// Works only while the all-entry is ticked, and sets the tick in the list alone: no criterion is
// stored and the all-entry keeps its tick.
void AsistenteReportes::DobleClic(int indice)
{
    if (indice <= 0 || indice >= m_lista.size() || !m_lista[0].marcada || m_lista[indice].marcada)
        return;
    m_listaCargada = false;
    m_lista[indice].marcada = true;
    m_listaCargada = true;
}

// Both ends of the condition score's range count: "6" passes and "6,5" does not. Under the other
// rules any number will do, negative ones included.
bool AsistenteReportes::Aceptable(int parametro, const QString& texto)
{
    const auto v = numero(texto);
    if (!v)
        return false;
    if (Parametros().value(parametro).regla == Regla::Condicion)
        return *v >= 0 && *v <= 6;
    return true;
}

// Tells whether the box may be left; false only for text that Aceptable refuses. A blank box may
// be left and clears nothing. Libre parameters have their text checked as well, but skip the
// clearing of the other boxes.
bool AsistenteReportes::SalirCaja(int parametro, int indice)
{
    if (parametro < 0 || parametro >= Parametros().size() || indice < 0 || indice > 2)
        return true;
    const QString& t = m_cajas[parametro][indice];
    // Blank is blanks only, as the runtime's Trim: a tab is a text to check.
    if (basFunciones::Trim(t).isEmpty())
        return true;
    if (!Aceptable(parametro, t))
        return false;
    if (Parametros()[parametro].regla == Regla::Libre)
        return true;
    // An exact value and a range exclude each other, and the box left last wins: with 10 and 20 as
    // bounds, leaving 15 in the "=" box empties both, and leaving a bound empties "=".
    if (indice == kIgual) {
        m_cajas[parametro][kMayor].clear();
        m_cajas[parametro][kMenor].clear();
    } else {
        m_cajas[parametro][kIgual].clear();
    }
    return true;
}

// Puts the stored ranges of the current subsystem back into their boxes. The first character picks
// the box and the rest is its text: ">10" puts "10" into the kMayor box. A value without a sign,
// such as "Preventiva", is passed over. Rows come in rowid order, so the later of two for the same
// box wins, and a box without a stored row keeps what it holds.
void AsistenteReportes::SeleccionadosCuantitativos()
{
    const QString s = Subsistemas().value(m_subsistema).clave;
    AtraparErrores(u"SeleccionadosCuantitativos"_s, kModulo, [&] {
        auto c = basFunciones::ConexionFinca();
        if (!c->hasTable(u"Filtro"_s))
            return;
        db::Statement st = c->prepare(u"SELECT Item, Valor FROM Filtro WHERE Subsistema = ? AND Tipo = 2 ORDER BY rowid"_s);
        st.bindAll({s});
        while (st.next()) {
            const QString item = st.value(0).toString();
            const QString valor = st.value(1).toString();
            int indice = -1;
            if (valor.startsWith(u'>'))
                indice = kMayor;
            else if (valor.startsWith(u'<'))
                indice = kMenor;
            else if (valor.startsWith(u'='))
                indice = kIgual;
            if (indice < 0)
                continue;
            for (int p = 0; p < Parametros().size(); ++p)
                if (Parametros()[p].subsistema == s && Parametros()[p].item == item)
                    m_cajas[p][indice] = valor.mid(1);
        }
    });
}

// Replaces the whole set of quantitative criteria, for all subsystems and not just the one on
// show. Deleting first is what makes an emptied box lose its old criterion. If the deletion fails
// nothing is added, so old and new bounds are not mixed.
bool AsistenteReportes::GuardarCriteriosCuantitativos()
{
    bool ok = AtraparErrores(u"BorrarCriteriosCuantitativos"_s, kModulo, [&] {
        basReportes::EliminarCriteriosDeTipo(*basFunciones::ConexionFinca(), basReportes::kCuantitativo);
    });
    if (!ok)
        return false;
    // Each AgregarCriterio call stands to the left of "&& ok", so it runs even after an earlier
    // one failed; one failure still makes the final result false.
    for (int p = 0; p < Parametros().size(); ++p) {
        if (!ParametroDisponible(p))
            continue;
        const Parametro& par = Parametros()[p];
        const auto& cj = m_cajas[p];
        for (const QString& v : basReportes::ValoresCuantitativos(textoCriterio(cj[kIgual]), textoCriterio(cj[kMayor]),
                                                                  textoCriterio(cj[kMenor])))
            ok = basReportes::AgregarCriterio(par.subsistema, par.item, v, basReportes::kCuantitativo) && ok;
    }
    // Stored under the quantitative kind, so the deletion above also clears the treatment chosen
    // before.
    if (tratamiento != Tratamiento::Ninguno)
        ok = basReportes::AgregarCriterio(kKardex, u"TablaSalud"_s,
                                          tratamiento == Tratamiento::Preventiva ? u"Preventiva"_s : u"Curativa"_s,
                                          basReportes::kCuantitativo)
             && ok;
    return ok;
}

void AsistenteReportes::InvertirSeleccion() { m_estado.bInvertirSeleccion = !m_estado.bInvertirSeleccion; }

AsistenteReportes::Fin AsistenteReportes::Terminar(bool* abrirReporte)
{
    // Cleared first, so that every way out that writes no report page answers false.
    if (abrirReporte)
        *abrirReporte = false;
    // Checked before anything is stored or cleared, so the wizard can go on with all its criteria
    // intact.
    if (guardarNombre && basFunciones::Trim(nombre).isEmpty()) {
        Dialogos::MsgBox(u"Debe asociarle un nombre al listado"_s, Dialogos::vbOKOnly);
        return Fin::Sigue;
    }
    m_estado.sTituloListado = guardarNombre ? nombre : QString();
    if (modo() == Modo::Listado) {
        // A failed store stops the selection: a listing cut by half its
        // criteria would look complete.
        if (GuardarCriteriosCuantitativos()) {
            // The custom filter runs only when the selection before it succeeded.
            auto c = basFunciones::ConexionFinca();
            if (seleccion().GenerarSeleccionados(c))
                seleccion().FiltrarPersonalizado(c);
        }
    } else if (tipo >= 1 && tipo <= 3 && std::any_of(capitulos.cbegin(), capitulos.cend(), [](bool b) { return b; })) {
        if (!g_motor) {
            Dialogos::MsgBox(u"Esta función aún no está disponible en esta versión."_s,
                             Dialogos::vbOKOnly | Dialogos::vbInformation);
        } else {
            bool continuar = false;
            bool hecho = false;
            // Chapters are numbered from 1. continuar is false for the first chosen chapter and
            // true for those after it: with only the second and third chosen, the calls are (tipo,
            // 2, false) and (tipo, 3, true). A failure stops the loop and resets hecho, even if an
            // earlier chapter was written.
            for (int k = 0; k < 3; ++k) {
                if (!capitulos[k])
                    continue;
                if (!g_motor->GenerarReporte(tipo, k + 1, continuar)) {
                    hecho = false;
                    break;
                }
                continuar = true;
                hecho = true;
            }
            // Only a page this finish wrote is shown, never an older one.
            if (abrirReporte)
                *abrirReporte = hecho;
        }
    }
    // The filter has to be saved before Descargar, which clears and closes it.
    basReportes::GuardarFiltro();
    Descargar();
    return Fin::Terminado;
}

// bListadoCancelado in the shared state is how a caller learns of the cancellation. Unlike
// Terminar, this does not call GuardarFiltro.
void AsistenteReportes::Cancelar()
{
    m_estado.bListadoCancelado = true;
    Descargar();
}

void AsistenteReportes::Descargar()
{
    if (m_descargado)
        return;
    // Set before the clean-up, so the destructor running after Terminar or Cancelar does not clear
    // the shared filter a second time.
    m_descargado = true;
    basReportes::LimpiarFiltros();
    basReportes::CerrarFiltro();
    basReportes::ReiniciarPropiedades();
}

}  // namespace basListados::personalizados
