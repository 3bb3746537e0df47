#include "reports/SeleccionInformes.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/MultiRowInsert.h"
#include "core/db/SchemaObjects.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "listings/pipeline/Incluidos.h"
#include "listings/pipeline/TablasListado.h"
#include "reports/AvisoInforme.h"
#include "reports/LecturaInforme.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <cmath>
#include <optional>
#include <tuple>
#include <unordered_map>

// Only for the window tables' batch insert, whose writer binds the engine's
// statement itself.

using namespace Qt::StringLiterals;

namespace SeleccionInformes {

namespace {

using LecturaInforme::Fecha;
using LecturaInforme::SiNo;

struct Animal {
    qint32 id = 0;
    qint64 clave = 0;  // IDAnimal as stored
    bool fueraDeVista = false;  // a straw: EsPajilla neither null nor 0
    QString nombre;
    int sexo = -1;  // -1 null, 0 male, 1 female
    qint32 padre = 0;
    qint32 madre = 0;
    QString familia;
    QDate nacimiento;
    QDate ingresoGranja, salidaGranja;  // Animales.FechaIngresoGranja, FechaDeSalida
};

struct Criterio {
    QString subsistema, item;
    int tipo = 0;
    QString valor;
};

// The calving-number criterion as the windows read it.
struct CriterioParto {
    enum Tipo { Exacto, Menor, Mayor, Entre } tipo = Exacto;
    int n = 0;  // exactly n, below m (n), above k (n)
    int m = 0;  // Entre: above n and below m
};

// The number after the sign, as a whole number; text that is not a number
// reads as 0.
int numeroCriterio(const QString& valor)
{
    bool ok = false;
    const double v = valor.mid(1).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    return int(std::nearbyint(v));  // halves to the even number
}

// A text column's cell without a variant per cell; any other storage
// takes the value conversion.
QString texto(const db::Statement& st, int i)
{
    const db::CellType tipo = st.cellType(i);
    return tipo == db::CellType::Text || tipo == db::CellType::Null ? st.text(i) : st.value(i).toString();
}

// Whether a unique index on IDAnimal alone (not partial) keeps the table at
// one row per animal.
bool unaFilaPorAnimal(db::Connection& c, const QString& tabla)
{
    db::Statement indices = c.prepare(u"PRAGMA index_list(%1)"_s.arg(db::quoteIdentifier(tabla)));
    QStringList unicos;
    while (indices.next())
        if (indices.int64(2) != 0 && !(indices.columnCount() > 4 && indices.int64(4) != 0))
            unicos << indices.text(1);
    for (const QString& indice : unicos) {
        db::Statement columnas = c.prepare(u"PRAGMA index_info(%1)"_s.arg(db::quoteIdentifier(indice)));
        QStringList nombres;
        while (columnas.next())
            nombres << columnas.text(2);
        if (nombres.size() == 1 && nombres.first().compare(u"IDAnimal"_s, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// What an engine reads before applying any criterion; the same for every
// engine of a run over unchanged tables.
struct Fuentes {
    std::vector<Criterio> filtro;
    std::vector<Animal> animales;  // by IDAnimal
    QHash<qint32, int> indiceAnimal;
    std::vector<Estancia> vista;   // the report view, by IDAnimal
    Partos partos;
    std::optional<double> maximaCrecimientoII;  // months, fraction kept
    std::vector<std::pair<QString, qint64>> filas;
    bool conNombres = false;  // the names and families were read
    // A source a selection routine's trap gave up: the selection reads it
    // as empty, whatever the run's own read of it then gives.
    bool vistaSinSeleccion = false, partosSinSeleccion = false;
    // The routine was left while it applied the calving-number criterion,
    // which then keeps every animal it had.
    bool pasoPartoDejado = false;
    // Still to be read as statements of the run's trap.
    bool vistaPendiente = false, partosPendientes = false;
    // Read on first use, then shared by every engine of the shared read.
    mutable std::map<std::pair<QDate, QDate>, std::unique_ptr<EntradasVista>> entradas;
};

// The live shared read of this thread, if any.
thread_local LecturaCompartida* t_lectura = nullptr;

// The selection routines, whose traps the engine's reads go to first.
const QString kRutinaSeleccion = u"GenerarSeleccionadosInformes"_s;
const QString kRutinaParto = u"CalcularIntervaloPorParto"_s;
const QString kRutinaDinamica = u"GenerarSeleccionadosDinamicos"_s;

// The numbers each routine passes over without a message.
const std::vector<long>& silenciosos(const QString& rutina)
{
    using namespace db::err;
    static const std::vector<long> seleccion{kDropMissingTable, kNoCurrentRecord, kItemNotFound, kTableNotFound};
    static const std::vector<long> parto{kDropMissingTable, kTableExists};
    static const std::vector<long> dinamica{kDropMissingTable, kTableExists, kNoCurrentRecord, kTableNotFound};
    return rutina == kRutinaSeleccion ? seleccion : rutina == kRutinaParto ? parto : dinamica;
}

// How a read under a routine's trap ended.
enum class Fin {
    Leido,   // it read
    Pasado,  // it failed and was passed over, in silence or told to go on
    Dejado,  // it failed and the routine was told to leave
};

// One read of a selection routine, under that routine's trap (step 0): its
// silent numbers pass without a message, any other failure goes to the
// central handler; retry reads again. A run already ended below (3021) is
// no read of the routine's: it passes through.
template <class Leer>
Fin LeerEnRutina(const QString& rutina, Leer&& leer)
{
    bool callado = false;
    Trampa trampa(0);
    trampa.antes = [](const db::Error& e) {
        if (e.number == ControlErrores::Err::SinRegistroActual)
            throw;
    };
    const std::vector<long>& mudos = silenciosos(rutina);
    const ResultadoPaso r = AtraparErrores(
        rutina, u"basInformes"_s,
        [&] {
            callado = false;
            try {
                leer();
            } catch (const db::Error& e) {
                if (e.number == ControlErrores::Err::SinRegistroActual ||
                    std::find(mudos.begin(), mudos.end(), e.number) == mudos.end())
                    throw;
                callado = true;
            }
        },
        trampa);
    if (r.fin == FinPaso::Salida)
        return Fin::Dejado;
    return r.fin == FinPaso::Hecho && !callado ? Fin::Leido : Fin::Pasado;
}

}  // namespace

struct LecturaCompartida::Datos {
    const db::Connection* c = nullptr;
    QString trampa;
    std::shared_ptr<const Fuentes> conFiltro, sinFiltro;
    // The rows last written to the selection tables inside the scope.
    std::optional<std::vector<qint32>> incluidos;
    std::optional<std::vector<std::tuple<qint32, QDate, QDate>>> tempParto, dinamicos;
    std::map<QString, std::shared_ptr<const void>> otras;
    LecturaCompartida* anterior = nullptr;
    bool activa = false;
};

LecturaCompartida::LecturaCompartida(const std::shared_ptr<db::Connection>& c, const QString& trampaCorrida)
    : d(std::make_unique<Datos>())
{
    d->c = c.get();
    d->trampa = trampaCorrida;
    // Inside a scope of the same connection this one adds nothing.
    d->activa = !(t_lectura && t_lectura->d->c == d->c);
    if (!d->activa)
        return;
    d->anterior = t_lectura;
    t_lectura = this;
}

LecturaCompartida::~LecturaCompartida()
{
    if (d->activa)
        t_lectura = d->anterior;
}

bool LecturaCompartida::Activa(const std::shared_ptr<db::Connection>& c)
{
    return t_lectura && t_lectura->d->c == c.get();
}

std::shared_ptr<const void> LecturaCompartida::buscar(const std::shared_ptr<db::Connection>& c, const QString& clave)
{
    if (!t_lectura || t_lectura->d->c != c.get())
        return nullptr;
    const auto it = t_lectura->d->otras.find(clave);
    return it == t_lectura->d->otras.end() ? nullptr : it->second;
}

void LecturaCompartida::guardar(const std::shared_ptr<db::Connection>& c, const QString& clave,
                                std::shared_ptr<const void> v)
{
    if (t_lectura && t_lectura->d->c == c.get())
        t_lectura->d->otras[clave] = std::move(v);
}

struct MotorSeleccion::Datos {
    std::shared_ptr<db::Connection> c;
    const ParametrosInforme& estado;
    std::vector<Criterio> filtro;
    std::shared_ptr<const Fuentes> fuentes;              // shared within a LecturaCompartida
    std::shared_ptr<Fuentes> leidas;  // the same, when this engine read them
    // The calvings as the selection reads them.
    const Partos& partosSeleccion() const
    {
        static const Partos ninguno;
        return fuentes->partosSinSeleccion ? ninguno : fuentes->partos;
    }
    const std::vector<Animal>& animales() const { return fuentes->animales; }
    const std::vector<Estancia>& vista() const { return fuentes->vista; }
    const Partos& partos() const { return fuentes->partos; }
    std::vector<qint32> incluidos;
    QSet<qint32> conjuntoIncluidos;
    // The same as one mark per IDAnimal: the reports ask it per event and
    // per window.
    std::vector<bool> marcas;
    bool filtroPorParto = false;
    Ventanas ventanasParto;
    // Stays of every value of the group and paddock criteria, in value order.
    bool hayGrupos = false, hayPraderas = false;
    std::vector<Ventanas> estanciasGrupos, estanciasPraderas;
    // The first value of the criterion when it names no group or paddock.
    std::optional<QString> grupoInexistente, praderaInexistente;
    QStringList avisos;
    std::vector<std::pair<QString, qint64>> filas;
    bool leerFiltro = true;
    Reglas reglas;
    // The run's trap; empty: a failed read throws to the caller.
    QString trampa;
    // The dynamic selection was left: every period in force, no window.
    bool dinamicaDejada = false;

    Datos(const std::shared_ptr<db::Connection>& con, const ParametrosInforme& e) : c(con), estado(e) {}

    void contar(const QString& tabla, qint64 n) { filas.emplace_back(tabla, n); }

    void marcar()
    {
        marcas.clear();
        if (incluidos.empty())
            return;
        const auto [minimo, maximo] = std::minmax_element(incluidos.begin(), incluidos.end());
        if (*minimo < 0 || *maximo > (1 << 26))
            return;  // ids out of reach of a mark: the set answers alone
        marcas.assign(size_t(*maximo) + 1, false);
        for (qint32 id : incluidos)
            marcas[size_t(id)] = true;
    }
    bool incluido(qint32 id) const
    {
        if (!marcas.empty() || incluidos.empty())
            return id >= 0 && size_t(id) < marcas.size() && marcas[size_t(id)];
        return conjuntoIncluidos.contains(id);
    }

    const Animal* animal(qint32 id) const
    {
        const auto it = fuentes->indiceAnimal.constFind(id);
        return it == fuentes->indiceAnimal.cend() ? nullptr : &fuentes->animales[size_t(*it)];
    }

    QStringList valores(const QString& subsistema, const QString& item, int tipo) const
    {
        QStringList r;
        for (const Criterio& f : filtro)
            if (f.subsistema == subsistema && f.item == item && f.tipo == tipo)
                r << f.valor;
        return r;
    }

    void leer();
    void leerFuentes(Fuentes& f) const;
    void leerParaLaCorrida();
    // A read of `rutina`: under its trap when the run has one.
    template <class Leer>
    Fin enRutina(const QString& rutina, Leer&& leer) const
    {
        if (trampa.isEmpty()) {
            leer();
            return Fin::Leido;
        }
        return LeerEnRutina(rutina, std::forward<Leer>(leer));
    }
    void seleccionar();
    void ventanas();
    std::unordered_map<qint64, Ventanas> estancias(const QString& tabla, const QString& columnaId,
                                                   const std::vector<qint64>& ids);
    // Birth + the growth II limit × 30.416 days: the selection takes the
    // limit as stored, the calving windows in whole months.
    std::optional<QDate> edadApta(const Animal& a, bool mesesEnteros) const;
};

void MotorSeleccion::Datos::leer()
{
    LecturaCompartida::Datos* compartida =
        t_lectura && t_lectura->d->c == c.get() ? t_lectura->d.get() : nullptr;
    std::shared_ptr<const Fuentes>* guardada =
        compartida ? (leerFiltro ? &compartida->conFiltro : &compartida->sinFiltro) : nullptr;
    if (guardada && *guardada) {
        fuentes = *guardada;
    } else {
        auto f = std::make_shared<Fuentes>();
        leerFuentes(*f);
        fuentes = f;
        leidas = f;
        if (guardada)
            *guardada = fuentes;
    }
    filtro = fuentes->filtro;
    filas = fuentes->filas;
}

namespace {

// The exit reasons by animal (one row each, `leer`: else none): by position
// when the ids are small, else through a map. -1 for none or a null reason.
class MotivosSalida {
public:
    MotivosSalida(db::Connection& c, bool leer)
    {
        std::vector<std::pair<qint64, int>> salidas;
        if (leer) {
            db::Statement st = c.prepare(u"SELECT IDAnimal, IDMotivoSalida FROM SalidaAnimales"_s);
            while (st.next())
                if (st.cellType(0) == db::CellType::Integer)
                    salidas.emplace_back(st.int64(0), st.isNull(1) ? -1 : st.int32(1));
        }
        qint64 menor = 0, mayor = 0;
        for (const auto& [id, m] : salidas) {
            menor = std::min(menor, id);
            mayor = std::max(mayor, id);
        }
        if (menor >= 0 && mayor < (qint64(1) << 26)) {
            m_porId.assign(salidas.empty() ? 0 : size_t(mayor) + 1, -1);
            // A unique index allows no id twice; keep the first anyway
            // (written last).
            for (auto it = salidas.rbegin(); it != salidas.rend(); ++it)
                m_porId[size_t(it->first)] = it->second;
        } else {
            for (const auto& [id, m] : salidas)
                m_motivos.emplace(id, m);
        }
    }
    int de(qint64 id) const
    {
        if (m_motivos.empty())
            return id >= 0 && size_t(id) < m_porId.size() ? m_porId[size_t(id)] : -1;
        const auto it = m_motivos.find(id);
        return it == m_motivos.end() ? -1 : it->second;
    }

private:
    std::vector<int> m_porId;
    std::unordered_map<qint64, int> m_motivos;
};

// Animales once for both reads: each animal, and with `unaPorAnimal` its
// stay as vw_InformePorTiempo gives it, the entry rows read only for the
// animals whose entry day they give. The names and families only with
// `conNombres`.
void leerAnimales(db::Connection& c, Fuentes& f, bool conNombres, bool unaPorAnimal)
{
    const MotivosSalida motivos(c, unaPorAnimal);
    // The stays without FechaIngresoGranja: the entry row's day, if any, else the birth.
    std::unordered_map<qint64, size_t> sinIngreso;
    {
        // The ids are the rows: the last one bounds their number.
        const qint64 ultimo = c.scalar(u"SELECT max(IDAnimal) FROM Animales"_s).toLongLong();
        if (ultimo > 0 && ultimo < (qint64(1) << 22)) {
            f.animales.reserve(size_t(ultimo));
            f.indiceAnimal.reserve(qsizetype(ultimo));
        }
    }
    db::Statement st = c.prepare(conNombres ? u"SELECT IDAnimal, Nombre, Sexo, IDPadre, IDMadre, Familia, Nacimiento, "
                                              u"EsPajilla, FechaIngresoGranja, FechaDeSalida, FechaDestete, Rep "
                                              u"FROM Animales ORDER BY IDAnimal"_s
                                            : u"SELECT IDAnimal, NULL, Sexo, IDPadre, IDMadre, NULL, Nacimiento, "
                                              u"EsPajilla, FechaIngresoGranja, FechaDeSalida, FechaDestete, Rep "
                                              u"FROM Animales ORDER BY IDAnimal"_s);
    while (st.next()) {
        Animal a;
        const qint64 id = st.int64(0);
        a.id = st.int32(0);
        if (conNombres) {
            a.nombre = texto(st, 1);
            a.familia = texto(st, 5);
        }
        a.sexo = SiNo(st, 2);
        a.padre = st.int32(3);
        a.madre = st.int32(4);
        a.nacimiento = Fecha(st, 6);
        a.ingresoGranja = Fecha(st, 8);
        a.salidaGranja = Fecha(st, 9);
        a.clave = id;
        // The view's "EsPajilla = 0 OR EsPajilla IS NULL" on a column of
        // numeric affinity: a text there equals no number.
        using db::CellType;
        const CellType pajilla = st.cellType(7);
        a.fueraDeVista = !(pajilla == CellType::Null ||
                           ((pajilla == CellType::Integer || pajilla == CellType::Real) && st.real(7) == 0.0));
        if (unaPorAnimal && !a.fueraDeVista) {
            Estancia e;
            e.id = a.id;
            // COALESCE(FechaIngresoGranja, the entry row's Fecha, Nacimiento)
            if (!st.isNull(8)) {
                e.entrada = a.ingresoGranja;
            } else {
                e.entrada = a.nacimiento;
                sinIngreso.emplace(id, f.vista.size());
            }
            e.salida = a.salidaGranja;
            e.sexo = a.sexo;
            e.nacimiento = a.nacimiento;
            e.destete = Fecha(st, 10);
            e.rep = SiNo(st, 11);
            e.motivoSalida = motivos.de(id);
            f.vista.push_back(e);
        }
        f.indiceAnimal.insert(a.id, int(f.animales.size()));
        f.animales.push_back(std::move(a));
    }
    f.filas.emplace_back(u"Animales"_s, qint64(f.animales.size()));
    if (sinIngreso.empty())
        return;
    db::Statement entradas = c.prepare(u"SELECT IDAnimal, Fecha FROM EntradaAnimales"_s);
    while (entradas.next()) {
        if (entradas.cellType(0) != db::CellType::Integer || entradas.isNull(1))
            continue;
        const auto it = sinIngreso.find(entradas.int64(0));
        if (it != sinIngreso.end())
            f.vista[it->second].entrada = Fecha(entradas, 1);
    }
}

// The stays as vw_InformePorTiempo itself gives them, one per animal.
void leerVista(db::Connection& c, Fuentes& f)
{
    db::Statement st = c.prepare(u"SELECT IDAnimal, FechaEntrada, FechaSalida, sexo, nacimiento, FechaDestete, rep, "
                                 u"IDMotivoSalida FROM vw_InformePorTiempo ORDER BY IDAnimal"_s);
    while (st.next()) {
        Estancia e;
        e.id = st.int32(0);
        e.entrada = Fecha(st, 1);
        e.salida = Fecha(st, 2);
        e.sexo = SiNo(st, 3);
        e.nacimiento = Fecha(st, 4);
        e.destete = Fecha(st, 5);
        e.rep = SiNo(st, 6);
        e.motivoSalida = st.isNull(7) ? -1 : st.int32(7);
        f.vista.push_back(e);
    }
}

// The calvings, from the covering (animal, date, number) index in one pass,
// then put in the order of animal, number (empty first) and row: the
// (animal, number) index would fetch every row for its date.
void leerPartos(db::Connection& c, Fuentes& f)
{
    struct Fila {
        bool animalVacio, numeroVacio;
        qint32 animal;
        double numero;
        qint64 rowid;
        Parto parto;
    };
    std::vector<Fila> filas;
    db::Statement st = c.prepare(u"SELECT IDAnimal, IDParto, Fecha, rowid FROM Partos"_s);
    while (st.next())
        filas.push_back({st.isNull(0), st.isNull(1), st.int32(0), st.real(1), st.int64(3),
                        {st.int32(1), Fecha(st, 2), LecturaInforme::SegundosDelDia(st, 2)}});
    std::sort(filas.begin(), filas.end(), [](const Fila& x, const Fila& y) {
        return std::tie(x.animal, y.animalVacio, y.numeroVacio, x.numero, x.rowid) <
               std::tie(y.animal, x.animalVacio, x.numeroVacio, y.numero, y.rowid);
    });
    for (const Fila& x : filas)
        f.partos[x.animal].push_back(x.parto);
    f.filas.emplace_back(u"Partos"_s, qint64(filas.size()));
}

}  // namespace

namespace {

// The stays and the animals, read again from nothing: vw_InformePorTiempo
// read as its parts, matched here instead of looked up per animal. Without
// a unique index on IDAnimal an animal may have several entry or exit rows,
// of which the view takes the latest: then the view itself is read.
void leerEstancias(db::Connection& c, Fuentes& f)
{
    f.animales.clear();
    f.indiceAnimal.clear();
    f.vista.clear();
    const bool unaPorAnimal = unaFilaPorAnimal(c, u"EntradaAnimales"_s) && unaFilaPorAnimal(c, u"SalidaAnimales"_s);
    leerAnimales(c, f, f.conNombres, unaPorAnimal);
    if (!unaPorAnimal)
        leerVista(c, f);
    f.filas.emplace_back(u"vw_InformePorTiempo"_s, qint64(f.vista.size()));
}

void sinEstancias(Fuentes& f)
{
    f.animales.clear();
    f.indiceAnimal.clear();
    f.vista.clear();
}

}  // namespace

void MotorSeleccion::Datos::leerFuentes(Fuentes& f) const
{
    if (leerFiltro && c->hasTable(u"Filtro"_s)) {
        const Fin fin = enRutina(kRutinaSeleccion, [&] {
            f.filtro.clear();
            db::Statement st = c->prepare(u"SELECT Subsistema, Item, Tipo, Valor FROM Filtro ORDER BY rowid"_s);
            while (st.next())
                f.filtro.push_back({st.value(0).toString(), st.value(1).toString(), st.value(2).toInt(),
                                    st.value(3).toString()});
        });
        if (fin != Fin::Leido)
            f.filtro.clear();  // no criterion of any item
        f.filas.emplace_back(u"Filtro"_s, qint64(f.filtro.size()));
    }
    // Only the name and family criteria look at those texts.
    f.conNombres = std::any_of(f.filtro.begin(), f.filtro.end(), [](const Criterio& k) {
        return k.subsistema == u"Poblacion" && k.tipo == 1 &&
               (k.item == u"Identificación" || k.item == u"Padre" || k.item == u"Toro Padre" ||
                k.item == u"Vaca Madre" || k.item == u"Familia");
    });
    const bool criterioParto = std::any_of(f.filtro.begin(), f.filtro.end(), [](const Criterio& k) {
        return k.subsistema == u"Poblacion" && k.item == u"NumeroParto" && k.tipo == 2;
    });
    // The report view is the selection's first read; given up there, the
    // selection has no animal and the run reads the stays for itself.
    if (enRutina(kRutinaSeleccion, [&] { leerEstancias(*c, f); }) != Fin::Leido) {
        sinEstancias(f);
        f.vistaSinSeleccion = f.vistaPendiente = true;
    }
    // The calvings: the selection's adult females and the calving windows
    // read them with a calving-number criterion (of no animal when the
    // selection has none), else the run alone.
    auto losPartos = [&] {
        f.partos.clear();
        leerPartos(*c, f);
    };
    if (trampa.isEmpty()) {
        losPartos();
    } else if (criterioParto && !f.vistaSinSeleccion) {
        const Fin fin = LeerEnRutina(kRutinaSeleccion, losPartos);
        if (fin != Fin::Leido) {
            f.partos.clear();
            f.partosSinSeleccion = f.partosPendientes = true;
            f.pasoPartoDejado = fin == Fin::Dejado;
        }
    } else {
        f.partosSinSeleccion = f.vistaSinSeleccion;
        f.partosPendientes = true;
    }
    // The breeding age's limit, read by the selection's adult females and by
    // the calving windows (the latter once the former was left or had no
    // animal); without a calving-number criterion nothing of the run reads
    // it, and a failure only leaves it unknown.
    auto maxima = [&] {
        f.maximaCrecimientoII.reset();
        const QVariant v = c->scalar(u"SELECT Maxima FROM Categorias WHERE Etiqueta = ? ORDER BY IDCategoria LIMIT 1"_s,
                                     {u"Hembra Crecimiento II"_s});
        if (v.isValid() && !v.isNull())
            f.maximaCrecimientoII = v.toDouble();
    };
    if (trampa.isEmpty()) {
        maxima();
    } else if (criterioParto) {
        const bool dejada = f.vistaSinSeleccion || f.pasoPartoDejado;
        const Fin fin = LeerEnRutina(dejada ? kRutinaParto : kRutinaSeleccion, maxima);
        if (fin != Fin::Leido)
            f.maximaCrecimientoII.reset();
        if (fin == Fin::Dejado && !dejada)
            f.pasoPartoDejado = true;
    } else {
        try {
            maxima();
        } catch (const db::Error& e) {
            if (e.number == ControlErrores::Err::SinRegistroActual)
                throw;
            f.maximaCrecimientoII.reset();
        }
    }
}

// The run's own reads of what no routine read for it: its statements, under
// its trap; gone on past, that source gives no rows.
void MotorSeleccion::Datos::leerParaLaCorrida()
{
    if (!leidas || trampa.isEmpty())
        return;
    Fuentes& f = *leidas;
    const size_t contadas = f.filas.size();
    if (f.vistaPendiente) {
        f.vistaPendiente = false;
        if (!AvisoInforme::Sentencia(trampa, [&] { leerEstancias(*c, f); }))
            sinEstancias(f);
    }
    if (f.partosPendientes) {
        f.partosPendientes = false;
        if (!AvisoInforme::Sentencia(trampa, [&] {
                f.partos.clear();
                leerPartos(*c, f);
            }))
            f.partos.clear();
    }
    filas.insert(filas.end(), f.filas.begin() + std::ptrdiff_t(contadas), f.filas.end());
}

std::optional<QDate> MotorSeleccion::Datos::edadApta(const Animal& a, bool mesesEnteros) const
{
    if (!fuentes->maximaCrecimientoII || !a.nacimiento.isValid())
        return std::nullopt;
    const double meses =
        mesesEnteros ? std::nearbyint(*fuentes->maximaCrecimientoII) : *fuentes->maximaCrecimientoII;  // halves to even
    return a.nacimiento.addDays(std::llround(meses * 30.416));
}

void MotorSeleccion::Datos::seleccionar()
{
    std::vector<qint32> quedan;
    for (const Estancia& e : vista())
        if (!fuentes->vistaSinSeleccion && (quedan.empty() || quedan.back() != e.id))
            quedan.push_back(e.id);
    auto aplicar = [&](const QStringList& valoresItem, auto&& cumple) {
        if (valoresItem.isEmpty())
            return;
        std::erase_if(quedan, [&](qint32 id) {
            for (const QString& v : valoresItem)
                if (cumple(id, v))
                    return false;
            return true;
        });
    };
    const QString pob = u"Poblacion"_s;

    // Identification: the first animal with that name, as the database
    // compares names; a name of no animal selects none.
    {
        const QStringList nombres = valores(pob, u"Identificación"_s, 1);
        QSet<qint32> elegidos;
        for (const QString& v : nombres)
            for (const Animal& a : animales())
                if (db::compareTextNoCase(a.nombre, v) == 0) {
                    elegidos.insert(a.id);
                    break;
                }
        if (!nombres.isEmpty())
            std::erase_if(quedan, [&](qint32 id) { return !elegidos.contains(id); });
    }
    // "Hembras" the females, "Machos" the males; an animal of no recorded
    // sex is a male or, by the rule asked for, neither.
    const bool sinSexoEsMacho = reglas.sinSexoEsMacho;
    aplicar(valores(pob, u"Sexo"_s, 1), [&](qint32 id, const QString& v) {
        const Animal* a = animal(id);
        if (!a)
            return false;
        if (a->sexo == 1)
            return v == u"Hembras";
        return v == u"Machos" && (a->sexo == 0 || sinSexoEsMacho);
    });
    // A parent that names no animal fails every value.
    auto nombrePadre = [&](qint32 idPadre) -> std::optional<QString> {
        if (idPadre == 0)
            return QString();
        const Animal* p = animal(idPadre);
        return p ? std::optional(p->nombre) : std::nullopt;
    };
    // The filter dialog writes the sire as "Padre"; "Toro Padre" is read too:
    // reading only the latter would drop every sire the dialog chose.
    aplicar(valores(pob, u"Padre"_s, 1) + valores(pob, u"Toro Padre"_s, 1), [&](qint32 id, const QString& v) {
        const Animal* a = animal(id);
        const auto n = a ? nombrePadre(a->padre) : std::nullopt;
        return n && *n == v;
    });
    aplicar(valores(pob, u"Vaca Madre"_s, 1), [&](qint32 id, const QString& v) {
        const Animal* a = animal(id);
        const auto n = a ? nombrePadre(a->madre) : std::nullopt;
        return n && *n == v;
    });
    aplicar(valores(pob, u"Familia"_s, 1), [&](qint32 id, const QString& v) {
        const Animal* a = animal(id);
        return a && a->familia == v;
    });
    // A calving-number criterion keeps the adult females: a dated calving,
    // or a female of breeding age by the report's last day.
    if (!valores(pob, u"NumeroParto"_s, 2).isEmpty() && !fuentes->pasoPartoDejado) {
        std::erase_if(quedan, [&](qint32 id) {
            const auto it = partosSeleccion().find(id);
            if (it != partosSeleccion().end())
                for (const Parto& p : it->second)
                    if (p.fecha.isValid())
                        return false;
            const Animal* a = animal(id);
            if (!a || a->sexo != 1)
                return true;
            const auto apta = edadApta(*a, false);
            return !apta || *apta > estado.FechaFinalInforme;
        });
    }
    incluidos = std::move(quedan);
    for (qint32 id : incluidos)
        conjuntoIncluidos.insert(id);
    marcar();
}

void MotorSeleccion::Datos::ventanas()
{
    QStringList criterios = valores(u"Poblacion"_s, u"NumeroParto"_s, 2);
    std::sort(criterios.begin(), criterios.end());  // text order: "<" before "=" before ">"
    const QDate finInforme = estado.FechaFinalInforme;
    if (criterios.isEmpty()) {
        QDate inicio;
        if (estado.NumeroPeriodos > 0) {
            inicio = estado.InicioInforme();
        } else {
            QVariant v;
            const Fin leido = enRutina(kRutinaParto, [&] { v = c->scalar(u"SELECT Inicial FROM FechasListados LIMIT 1"_s); });
            if (leido == Fin::Dejado) {
                filtroPorParto = false;  // left with TempParto as far as filled: empty
                return;
            }
            inicio = leido == Fin::Leido ? db::toDateTime(v).date() : QDate();
        }
        for (qint32 id : incluidos)
            ventanasParto[id].push_back({inicio, finInforme});
        filtroPorParto = false;
        return;
    }
    CriterioParto cp;
    const QString& primero = criterios.first();
    if (primero.startsWith(u'<')) {
        cp.m = numeroCriterio(primero);
        if (criterios.size() > 1) {
            cp.tipo = CriterioParto::Entre;
            cp.n = numeroCriterio(criterios.at(1));
        } else {
            cp.tipo = CriterioParto::Menor;
        }
    } else if (primero.startsWith(u'=')) {
        cp.tipo = CriterioParto::Exacto;
        cp.n = numeroCriterio(primero);
    } else {
        cp.tipo = CriterioParto::Mayor;
        cp.n = numeroCriterio(primero);
    }

    // A date the window needs and the farm lacks (a calving's, or the birth
    // for the breeding age) is the handler's, once for each; going on leaves
    // the animal without that window. Leaving ends the report: without its
    // windows it would count every adult female, whatever her calving. The
    // placeholder calving 0 every female has is undated by design: no
    // question for it.
    const auto faltaFecha = [](int parto) {
        if (parto == 0)
            return;
        if (!AvisoInforme::Preguntar(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s,
                                     u"CalcularIntervaloPorParto"_s))
            AvisoInforme::Abandonar();
    };
    const std::vector<Parto> ninguno;
    for (qint32 id : incluidos) {
        const auto it = partosSeleccion().find(id);
        const std::vector<Parto>& lista = it == partosSeleccion().end() ? ninguno : it->second;
        const Animal* a = animal(id);
        // The first calving numbered from c (or after c) and the one after it.
        auto desde = [&](int numero, bool estricto) {
            return std::find_if(lista.begin(), lista.end(),
                                [&](const Parto& p) { return estricto ? p.numero > numero : p.numero >= numero; });
        };
        // The end by the "below m" rule: nullopt for no window.
        auto finMenor = [&]() -> std::optional<QDate> {
            const auto p = desde(cp.m, false);
            if (p == lista.end())
                return finInforme;
            if (p->numero != cp.m)
                return std::nullopt;
            if (!p->fecha.isValid()) {
                faltaFecha(p->numero);
                return std::nullopt;
            }
            return p->fecha.addDays(-1);
        };
        auto apta = [&]() -> std::optional<QDate> {
            const auto f = a ? edadApta(*a, true) : std::nullopt;
            // Without the category's limit the look-up finds no row, which
            // the handler passes over.
            if (!f && a && fuentes->maximaCrecimientoII)
                faltaFecha(-1);
            return f;
        };
        std::optional<Intervalo> v;
        switch (cp.tipo) {
        case CriterioParto::Exacto: {
            const auto p = desde(cp.n, false);
            if (p == lista.end() || p->numero != cp.n)
                break;
            if (!p->fecha.isValid()) {
                faltaFecha(p->numero);
                break;
            }
            const auto sig = std::next(p);
            if (sig == lista.end()) {
                v = Intervalo{p->fecha, finInforme};
            } else if (sig->fecha.isValid()) {
                v = Intervalo{p->fecha, sig->fecha.addDays(-1)};
            } else {
                faltaFecha(sig->numero);
            }
            break;
        }
        case CriterioParto::Menor: {
            const auto inicio = apta();
            if (!inicio)
                break;
            const auto fin = finMenor();
            if (fin && *inicio <= *fin)
                v = Intervalo{*inicio, *fin};
            break;
        }
        case CriterioParto::Entre:
        case CriterioParto::Mayor: {
            const auto p = desde(cp.n, true);
            if (p == lista.end())
                break;
            std::optional<QDate> inicio = p->fecha.isValid() ? std::optional(p->fecha) : apta();
            if (!inicio)
                break;
            if (cp.tipo == CriterioParto::Mayor) {
                v = Intervalo{*inicio, finInforme};
            } else {
                const auto fin = finMenor();
                if (fin && *inicio <= *fin)
                    v = Intervalo{*inicio, *fin};
            }
            break;
        }
        }
        if (v)
            ventanasParto[id].push_back(*v);
    }
    filtroPorParto = true;
}

// The stays of the included animals in the chosen groups or paddocks, in
// one read, by group or paddock number.
std::unordered_map<qint64, Ventanas> MotorSeleccion::Datos::estancias(const QString& tabla, const QString& columnaId,
                                                                     const std::vector<qint64>& ids)
{
    std::unordered_map<qint64, Ventanas> r;
    if (ids.empty())
        return r;
    QStringList marcas;
    for (size_t i = 0; i < ids.size(); ++i)
        marcas << u"?"_s;
    db::Statement st = c->prepare(u"SELECT %1, IDAnimal, FechaEntrada, FechaSalida FROM %2 WHERE %1 IN (%3) ORDER BY rowid"_s
                                      .arg(columnaId, tabla, marcas.join(u',')));
    for (size_t i = 0; i < ids.size(); ++i)
        st.bind(int(i) + 1, ids[i]);
    qint64 n = 0;
    while (st.next()) {
        ++n;
        const qint32 animal = st.int32(1);
        if (conjuntoIncluidos.contains(animal))
            r[st.int64(0)][animal].push_back({Fecha(st, 2), Fecha(st, 3)});
    }
    contar(tabla, n);
    return r;
}

MotorSeleccion::MotorSeleccion(const std::shared_ptr<db::Connection>& c, const ParametrosInforme& estado,
                               Criterios criterios, Reglas reglas, const QString& trampaCorrida)
    : d(std::make_unique<Datos>(c, estado))
{
    d->leerFiltro = criterios == Criterios::DelFiltro;
    d->reglas = reglas;
    d->trampa = trampaCorrida;
    if (d->trampa.isEmpty() && t_lectura && t_lectura->d->c == c.get())
        d->trampa = t_lectura->d->trampa;
    d->leer();
    d->seleccionar();
    d->ventanas();
    // Groups and paddocks: the number of each value (the first by that
    // description or name, as the database compares), then the stays of all
    // of them in one read. A group or paddock that does not exist adds no stay.
    auto cargar = [&](const QString& subsistema, const QString& item, const QString& lista, const QString& campoNombre,
                      const QString& campoId, const QString& tablaEstancias, std::vector<Ventanas>& destino,
                      std::optional<QString>& inexistente) {
        const QStringList vals = d->valores(subsistema, item, 1);
        // Left, the routine reads nothing more: no period has a window.
        if (d->dinamicaDejada)
            return !vals.isEmpty();
        std::vector<std::optional<qint64>> numeros;
        std::vector<qint64> existentes;
        for (const QString& v : vals) {
            QVariant id;
            // A look-up gone on past names nothing.
            const Fin fin = d->enRutina(kRutinaDinamica, [&] {
                id = c->scalar(u"SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1 LIMIT 1"_s.arg(campoId, lista, campoNombre),
                               {v});
            });
            if (fin == Fin::Dejado) {
                d->dinamicaDejada = true;
                return true;
            }
            if (fin == Fin::Pasado)
                id = QVariant();
            numeros.push_back(id.isNull() || !id.isValid() ? std::nullopt : std::optional(id.toLongLong()));
            if (numeros.back())
                existentes.push_back(*numeros.back());
        }
        std::unordered_map<qint64, Ventanas> todas;
        const Fin fin = d->enRutina(kRutinaDinamica, [&] { todas = d->estancias(tablaEstancias, campoId, existentes); });
        if (fin == Fin::Dejado) {
            d->dinamicaDejada = true;
            return true;
        }
        if (fin == Fin::Pasado)
            todas.clear();  // the criterion's stays: none
        for (const auto& n : numeros)
            destino.push_back(n ? todas[*n] : Ventanas{});
        if (!numeros.empty() && !numeros.front())
            inexistente = vals.front();
        return !vals.isEmpty();
    };
    d->hayGrupos = cargar(u"Poblacion"_s, u"Grupo"_s, u"ListaGrupo"_s, u"Descripcion"_s, u"IDGrupo"_s, u"Grupos"_s,
                          d->estanciasGrupos, d->grupoInexistente);
    d->hayPraderas = cargar(u"Praderas"_s, u"Pradera"_s, u"Potreros"_s, u"Nombre"_s, u"IDPotrero"_s, u"Pastoreo"_s,
                            d->estanciasPraderas, d->praderaInexistente);
    // After the routines, the run's own statements.
    d->leerParaLaCorrida();
}

MotorSeleccion::~MotorSeleccion() = default;

void MotorSeleccion::CambiarCriterioParto(const QString& valor)
{
    std::erase_if(d->filtro, [](const Criterio& f) {
        return f.subsistema == u"Poblacion" && f.item == u"NumeroParto" && f.tipo == 2;
    });
    d->filtro.push_back({u"Poblacion"_s, u"NumeroParto"_s, 2, valor});
    d->ventanasParto.clear();
    d->ventanas();
}

void MotorSeleccion::QuitarCriterioParto()
{
    std::erase_if(d->filtro, [](const Criterio& f) {
        return f.subsistema == u"Poblacion" && f.item == u"NumeroParto" && f.tipo == 2;
    });
    d->ventanasParto.clear();
    d->ventanas();
}

void MotorSeleccion::RestringirA(const QSet<qint32>& animales)
{
    std::erase_if(d->incluidos, [&](qint32 id) { return !animales.contains(id); });
    d->conjuntoIncluidos.intersect(animales);
    d->marcar();
}

void MotorSeleccion::FijarVentanasParto(Ventanas ventanas)
{
    d->ventanasParto = std::move(ventanas);
    d->filtroPorParto = true;
}

const std::vector<qint32>& MotorSeleccion::incluidos() const { return d->incluidos; }
const std::vector<Estancia>& MotorSeleccion::estancias() const { return d->vista(); }
const Partos& MotorSeleccion::partos() const { return d->partos(); }
const EntradasVista& MotorSeleccion::entradas(const QDate& desde, const QDate& hasta) const
{
    std::unique_ptr<EntradasVista>& e = d->fuentes->entradas[{desde, hasta}];
    if (e)
        return *e;
    if (d->trampa.isEmpty())
        e = std::make_unique<EntradasVista>(*d->c, desde, hasta);
    else if (!AvisoInforme::Sentencia(d->trampa, [&] { e = std::make_unique<EntradasVista>(*d->c, desde, hasta); }))
        e = std::make_unique<EntradasVista>();  // gone on past: no entry in those days
    return *e;
}
void MotorSeleccion::RecorrerAnimalesDeVista(
    const std::function<void(qint64, qint32, int, const QDate&)>& animal) const
{
    for (const Animal& a : d->animales())
        if (!a.fueraDeVista)
            animal(a.clave, a.id, a.sexo, a.nacimiento);
}
bool MotorSeleccion::esIncluido(qint32 id) const { return d->incluido(id); }
bool MotorSeleccion::filtroPorParto() const { return d->filtroPorParto; }
const Ventanas& MotorSeleccion::ventanasParto() const { return d->ventanasParto; }
const QStringList& MotorSeleccion::avisos() const { return d->avisos; }
const std::vector<std::pair<QString, qint64>>& MotorSeleccion::filasLeidas() const { return d->filas; }

namespace {

// The later start (on a tie, or when one is empty, the new stay's), the
// earlier end (an empty end gives way; two stay empty); a pair whose start
// lies after its end goes.
std::vector<Intervalo> intersecar(const std::vector<Intervalo>& acumulado, const std::vector<Intervalo>& nuevos)
{
    std::vector<Intervalo> r;
    for (const Intervalo& a : acumulado)
        for (const Intervalo& b : nuevos) {
            Intervalo x;
            x.inicio = (a.inicio.isValid() && b.inicio.isValid() && a.inicio > b.inicio) ? a.inicio : b.inicio;
            if (!a.fin.isValid())
                x.fin = b.fin;
            else if (!b.fin.isValid())
                x.fin = a.fin;
            else
                x.fin = a.fin < b.fin ? a.fin : b.fin;
            if (x.inicio.isValid() && x.fin.isValid() && x.inicio > x.fin)
                continue;
            r.push_back(x);
        }
    return r;
}

// The stays of one value that overlap the period: entry before its last day
// and exit after its first day (or none), both strict.
std::vector<Intervalo> enPeriodo(const std::vector<Intervalo>& estancias, const QDate& inicio, const QDate& fin)
{
    std::vector<Intervalo> r;
    for (const Intervalo& e : estancias)
        if (e.inicio.isValid() && e.inicio < fin && (!e.fin.isValid() || e.fin > inicio))
            r.push_back(e);
    return r;
}

// Each animal's intervals after intersecting every value of one criterion;
// without the criterion, the whole period.
Ventanas porCriterio(bool hay, const std::vector<Ventanas>& valores, const std::vector<qint32>& incluidos,
                     const QDate& inicio, const QDate& fin)
{
    Ventanas r;
    if (!hay) {
        for (qint32 id : incluidos)
            r[id].push_back({inicio, fin});
        return r;
    }
    for (qint32 id : incluidos) {
        std::vector<Intervalo> acumulado;
        for (size_t i = 0; i < valores.size(); ++i) {
            const auto it = valores[i].find(id);
            const std::vector<Intervalo> propias =
                it == valores[i].end() ? std::vector<Intervalo>{} : enPeriodo(it->second, inicio, fin);
            acumulado = i == 0 ? propias : intersecar(acumulado, propias);
            if (acumulado.empty())
                break;
        }
        if (!acumulado.empty())
            r[id] = std::move(acumulado);
    }
    return r;
}

}  // namespace

namespace {

// Each included animal's farm stay that overlaps the period, in IDAnimal
// order (Animales is read so): one pass, no look-up.
template <class Incluido, class Visita>
void recorrerEstanciasGranja(const std::vector<Animal>& animales, Incluido&& incluido, const QDate& inicio,
                             const QDate& fin, Visita&& visita)
{
    for (const Animal& a : animales) {
        if (!a.ingresoGranja.isValid() || !(a.ingresoGranja < fin) ||
            (a.salidaGranja.isValid() && !(a.salidaGranja > inicio)) || !incluido(a.id))
            continue;
        visita(a.id, Intervalo{a.ingresoGranja, a.salidaGranja.isValid() ? a.salidaGranja : fin});
    }
}

}  // namespace

Ventanas MotorSeleccion::EstanciasGranja(const QDate& inicio, const QDate& fin) const
{
    Ventanas r;
    r.reserve(d->incluidos.size());
    recorrerEstanciasGranja(d->animales(), [&](qint32 id) { return d->incluido(id); }, inicio, fin,
                            [&](qint32 id, const Intervalo& v) { r[id].push_back(v); });
    return r;
}

SeleccionPeriodo MotorSeleccion::Dinamica(const QDate& inicio, const QDate& fin) const
{
    SeleccionPeriodo s;
    s.enVigor = d->hayGrupos || d->hayPraderas || d->filtroPorParto;
    if (!s.enVigor)
        return s;  // the caller reads the included animals; the stays are written on request
    if (d->dinamicaDejada)
        return s;  // the routine was left: in force, with no window
    // A first group or paddock that names nothing leaves its criterion
    // without stays; the handler hears of it (the statement of its stays,
    // with no number in it, is the engine's syntax error), and "leave" ends
    // the period's selection with no window at all.
    for (const std::optional<QString>* inexistente : {&d->grupoInexistente, &d->praderaInexistente}) {
        if (!*inexistente || !d->reglas.avisarInexistente)
            continue;
        const int r = ControlErrores::ManejoErrores(db::err::kSyntax, db::messageFor(db::err::kSyntax),
                                                    u"GenerarSeleccionadosDinamicos"_s, u"basInformes"_s);
        if (ControlErrores::Interpretar(r) == ControlErrores::Accion::Salir)
            return s;
    }
    const Ventanas grupos = porCriterio(d->hayGrupos, d->estanciasGrupos, d->incluidos, inicio, fin);
    const Ventanas praderas = porCriterio(d->hayPraderas, d->estanciasPraderas, d->incluidos, inicio, fin);
    for (qint32 id : d->incluidos) {
        const auto g = grupos.find(id);
        const auto t = d->ventanasParto.find(id);
        const auto p = praderas.find(id);
        if (g == grupos.end() || t == d->ventanasParto.end() || p == praderas.end())
            continue;
        std::vector<Intervalo> propias;
        for (const Intervalo& a : g->second)
            for (const Intervalo& b : t->second)
                for (const Intervalo& e : p->second) {
                    // The latest start and the earliest end, empties skipped.
                    QDate i = inicio, f = fin;
                    for (const Intervalo* x : {&a, &b, &e}) {
                        if (x->inicio.isValid() && x->inicio > i)
                            i = x->inicio;
                        if (x->fin.isValid() && x->fin < f)
                            f = x->fin;
                    }
                    if (i <= f)
                        propias.push_back({i, f});
                }
        if (!propias.empty())
            s.ventanas[id] = std::move(propias);
    }
    return s;
}

namespace {

using FilaVentana = std::tuple<qint32, QDate, QDate>;

// A date as the program stores it, each distinct day formatted once.
class TextosFecha {
public:
    void bind(db::Statement& st, int i, const QDate& dia)
    {
        if (!dia.isValid()) {
            st.bindNull(i);
            return;
        }
        auto it = m_textos.constFind(dia.toJulianDay());
        if (it == m_textos.cend())
            it = m_textos.insert(dia.toJulianDay(), db::dateText(dia).toUtf8());
        st.lendUtf8(i, *it);
    }

private:
    QHash<qint64, QByteArray> m_textos;  // stable while bound: never erased
};

// A window table dropped and written again with its rows, in one transaction.
// `insertar` ends in the VALUES keyword; the rows go in their order, many
// to a statement: a whole flock is written, and one statement per row costs
// more than its row.
void escribirVentanas(db::Connection& c, const QString& tabla, const QString& crear, const QString& insertar,
                      const std::vector<FilaVentana>& filas)
{
    basListados::TerminarLecturas(c, tabla);
    db::Transaction t(c.shared_from_this());
    db::dropWorkTable(c, tabla);
    c.execute(crear);
    TextosFecha textos;
    db::MultiRowInsert(c, insertar, 3, 100).write(filas.size(), [&](db::Statement& st, int p, size_t k) {
        const auto& [id, inicio, fin] = filas[k];
        st.bindInt64(p, id);
        textos.bind(st, p + 1, inicio);
        textos.bind(st, p + 2, fin);
    });
    t.commit();
}

}  // namespace

// Inside a shared read the engines mostly write the same rows again: a table
// is written only when its rows differ from the last ones written there.
LecturaCompartida::Datos* MotorSeleccion::compartida() const
{
    return t_lectura && t_lectura->d->c == d->c.get() ? t_lectura->d.get() : nullptr;
}

void MotorSeleccion::GuardarIncluidos() const
{
    LecturaCompartida::Datos* l = compartida();
    if (l && l->incluidos == d->incluidos)
        return;
    if (l)
        l->incluidos.reset();
    basListados::EscribirIncluidos(*d->c, d->incluidos);
    if (l)
        l->incluidos = d->incluidos;
}

void MotorSeleccion::GuardarTempParto() const
{
    std::vector<FilaVentana> filas;
    for (qint32 id : d->incluidos) {
        const auto it = d->ventanasParto.find(id);
        if (it == d->ventanasParto.end())
            continue;
        for (const Intervalo& v : it->second)
            filas.emplace_back(id, v.inicio, v.fin);
    }
    LecturaCompartida::Datos* l = compartida();
    if (l && l->tempParto == filas)
        return;
    if (l)
        l->tempParto.reset();
    escribirVentanas(*d->c, u"TempParto"_s,
                     u"CREATE TABLE TempParto (IDAnimal INTEGER, FechaInicio1 DATETIME, FechaFin1 DATETIME, "
                     u"FechaInicio2 DATETIME, FechaFin2 DATETIME, FechaInicial DATETIME, FechaFinal DATETIME)"_s,
                     u"INSERT INTO TempParto (IDAnimal, FechaInicial, FechaFinal) VALUES"_s, filas);
    if (l)
        l->tempParto = std::move(filas);
}

void MotorSeleccion::GuardarIncluidosDinamicos(const SeleccionPeriodo& periodo, const QDate& inicio,
                                               const QDate& fin) const
{
    std::vector<FilaVentana> filas;
    if (periodo.enVigor) {
        for (qint32 id : d->incluidos) {
            const auto it = periodo.ventanas.find(id);
            if (it != periodo.ventanas.end())
                for (const Intervalo& v : it->second)
                    filas.emplace_back(id, v.inicio, v.fin);
        }
    } else {
        recorrerEstanciasGranja(d->animales(), [&](qint32 id) { return d->incluido(id); }, inicio, fin,
                                [&](qint32 id, const Intervalo& v) { filas.emplace_back(id, v.inicio, v.fin); });
    }
    LecturaCompartida::Datos* l = compartida();
    if (l && l->dinamicos == filas)
        return;
    if (l)
        l->dinamicos.reset();
    escribirVentanas(*d->c, u"IncluidosDinamicos"_s,
                     u"CREATE TABLE IncluidosDinamicos (IDAnimal INTEGER, FechaInicio DATETIME, FechaFin DATETIME)"_s,
                     u"INSERT INTO IncluidosDinamicos (IDAnimal, FechaInicio, FechaFin) VALUES"_s, filas);
    if (l)
        l->dinamicos = std::move(filas);
}

void GenerarSeleccionadosInformes(const std::shared_ptr<db::Connection>& c, const ParametrosInforme& estado)
{
    MotorSeleccion(c, estado).GuardarIncluidos();
}

bool CalcularIntervaloPorParto(const std::shared_ptr<db::Connection>& c, const ParametrosInforme& estado)
{
    MotorSeleccion m(c, estado);
    m.GuardarTempParto();
    return m.filtroPorParto();
}

bool GenerarSeleccionadosDinamicos(const std::shared_ptr<db::Connection>& c, const ParametrosInforme& estado,
                                   const QDate& inicio, const QDate& fin)
{
    MotorSeleccion m(c, estado);
    const SeleccionPeriodo s = m.Dinamica(inicio, fin);
    m.GuardarIncluidosDinamicos(s, inicio, fin);
    return s.enVigor;
}

EntradasVista::EntradasVista(db::Connection& c) : EntradasVista(c, QDate(), QDate()) {}

EntradasVista::EntradasVista(db::Connection& c, const QDate& desde, const QDate& hasta)
{
    const bool rango = desde.isValid() && hasta.isValid();
    db::Statement st = c.prepare(rango ? u"SELECT IDAnimal, Fecha FROM EntradaAnimales WHERE Fecha >= ?1 AND Fecha < ?2"_s
                                       : u"SELECT IDAnimal, Fecha FROM EntradaAnimales"_s);
    if (rango)
        st.bindAll({desde.toString(Qt::ISODate), hasta.addDays(1).toString(Qt::ISODate)});
    Filas leidas;
    qint32 menor = 0, mayor = 0;
    while (st.next()) {
        ++m_filas_leidas;
        if (st.cellType(0) != db::CellType::Integer)
            continue;
        const QDate f = Fecha(st, 1);
        if (!f.isValid() || (rango && (f < desde || hasta < f)))
            continue;
        const qint32 id = st.int32(0);
        menor = leidas.empty() ? id : std::min(menor, id);
        mayor = leidas.empty() ? id : std::max(mayor, id);
        leidas.emplace_back(id, f);
    }
    if (leidas.empty() || menor < 0 || mayor >= (1 << 22)) {
        std::sort(leidas.begin(), leidas.end());
        m_filas = std::move(leidas);
        return;
    }
    // Placed by animal number in one pass: each animal's rows together.
    m_inicio.assign(size_t(mayor) + 2, 0);
    for (const auto& [id, f] : leidas)
        ++m_inicio[size_t(id) + 1];
    for (size_t i = 1; i < m_inicio.size(); ++i)
        m_inicio[i] += m_inicio[i - 1];
    m_filas.resize(leidas.size());
    std::vector<quint32> siguiente(m_inicio.begin(), m_inicio.end() - 1);
    for (const auto& fila : leidas)
        m_filas[siguiente[size_t(fila.first)]++] = fila;
}

std::pair<EntradasVista::Filas::const_iterator, EntradasVista::Filas::const_iterator>
EntradasVista::filasDe(qint32 id) const
{
    if (m_inicio.empty()) {
        const auto it = std::lower_bound(m_filas.begin(), m_filas.end(), std::pair{id, QDate()});
        auto fin = it;
        while (fin != m_filas.end() && fin->first == id)
            ++fin;
        return {it, fin};
    }
    if (id < 0 || size_t(id) + 1 >= m_inicio.size())
        return {m_filas.end(), m_filas.end()};
    return {m_filas.begin() + m_inicio[size_t(id)], m_filas.begin() + m_inicio[size_t(id) + 1]};
}

QDate EntradasVista::ultimaFila(qint32 id) const
{
    QDate u;
    const auto [desde, hasta] = filasDe(id);
    for (auto it = desde; it != hasta; ++it)
        u = std::max(u, it->second);
    return u;
}

}  // namespace SeleccionInformes
