/*
 * Turns a listing's column name into a number and computes that column's text for one row.
 * NumeroColumnaCalculada() looks the name up in one table; calcular() then finds the number's
 * family in a second one and calls its cell function on the shared Datos object, which holds the
 * run's rules, limits and loaded data. Setters such as LimitarAnimales() and CompartirPartos()
 * only store what later reads consult, so they belong before the first cell. The margin-by-age
 * table sits apart from the object: it is common to the whole process and is emptied whenever a
 * ColumnasCalculadas is built.
 */
#include "listings/columns/ColumnasCalculadas.h"

#include "listings/calculadas/DatosCalculo.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace basListados {
inline namespace columnas {

using namespace calculadas;

namespace {

// The dispatch table: names in order, the first match wins.
struct Entrada {
    int numero;
    const char16_t* nombre;
};
// The comparison ignores case but not accents, which is why "Categoria" and "Categoría" both stand
// here. Several spellings may share a number; the text must match whole, so "PromAcum" does not
// catch "PromAcumT".
const Entrada kColumnas[] = {
    {kAnotaciones, u"Columna_para_anotaciones"}, {kCategoria, u"Categoria"}, {kCategoria, u"Categoría"},
    {kRaza, u"Raza"}, {kNumeroServicios, u"Numumero de Servicios"}, {kVSP, u"VSP"},
    {kLactanciaPromedio, u"Lactancia Promedio Acumulado"}, {kLactanciaPromedio, u"Promedio Acumulado Leche"},
    {kLactanciaPromedio, u"Lactancia Prom Acumulado"}, {kLactanciaTotal, u"Lactancia Total Lts"},
    {kLeche305, u"Leche en 305 Días"}, {kDiasLactancia, u"DiasLactancia"}, {kDiasLactancia, u"Lactancia Días"},
    {kAcumuladoLecheT, u"AcumuladoLecheT"}, {kPromAcumT, u"PromAcumT"}, {kAcumulado305T, u"Acumulado305T"},
    {kGananciaDiaria, u"Ganancia Diaria Peso"}, {kLecheUltimoControl, u"Leche Ult Prod Posparto"},
    {kValorRelativo, u"ValorRelativo"}, {kPartoVacaAnio, u"PartoVacaAño"}, {kPromedioLactancia, u"PromedioLactancia"},
    {kMargenLeche, u"MargenLeche"}, {kMargenCarne, u"MargenCarne"}, {kMargenVaca, u"MargenVaca"},
    {kValorRelativoVaca, u"ValorRelativoVaca"}, {kAcumuladoLeche, u"AcumuladoLeche"}, {kAcumulado305, u"Acumulado305"},
    {kPromAcum, u"PromAcum"}, {kNumServ, u"NumServ"}, {kPartoEsperadoServicios, u"PartoEsperadoServicios"},
    {kFechaSecar, u"FechaSecar"}, {kFecha, u"Fecha"}, {kRazaToro, u"RazaToro"}, {kToroUltServicio, u"ToroUltServicio"},
    {kServicioPospartoMacho, u"Servicio Posparto Macho"}, {kDiasAbiertos, u"DiasAbiertos"},
    {kDiasAbiertos, u"Días Abiertos"}, {kDiasAbiertosServicio, u"DiasAbiertosServicio"},
    {kPartoEsperadoPalpacion, u"PartoEsperadoPalpacion"}, {kPartoEsperado, u"PartoEsperado"},
    {kEmpleadoServicio, u"EmpleadoServicio"}, {kInterpartoPromedio, u"Interparto promedio"},
    {kPromInterp, u"PromInterp"}, {kCriaParto, u"CriaParto"}, {kKgAlimento, u"KgAlimento"}, {kAlimento, u"Alimento"},
    {kKgSal, u"KgSal"}, {kGanPesoAcum, u"GanPesoAcum"}, {kLecheLactancia, u"Leche Lactancia"},
    {kGruposFechas, u"Grupos fechas"}, {kGruposNombres, u"Grupos nombres"},
    {kPartoEsperadoFecha, u"Parto esperado Fecha"}, {kPartoActualPadre, u"Parto actual Id padre"},
    {kServicioMachoRaza, u"Servicio macho raza"}, {kGananciaAcumulada, u"Ganacia acumulada"}, {kValor, u"Valor"},
    {kTipoParto, u"TipoParto"},
};

// The families of columns: each one's name (for the measures), its columns
// and its cell function, which reads through the family's loaders.
struct Familia {
    const char* nombre;
    std::vector<int> columnas;
    // Called on the run's Datos with the column number, the row and the row's animal, which
    // calcular() has already found to be present.
    std::optional<QString> (ColumnasCalculadas::Datos::*celda)(int, FilaCalculo&, qint32);
};
using D = ColumnasCalculadas::Datos;
// The position counts: familiaDe() returns an index into this table and the measures are stored in
// the same order. The first family also receives numbers that no family lists, so its cell
// function needs a default answer, and another family must not be put before it.
const Familia kFamilias[] = {
    {"Otras", {kAnotaciones, kCategoria, kRaza}, &D::celdaOtras},
    {"Servicios",
     {kNumeroServicios, kNumServ, kRazaToro, kToroUltServicio, kServicioPospartoMacho, kEmpleadoServicio,
      kServicioMachoRaza},
     &D::celdaServicios},
    {"Reproduccion",
     {kVSP, kPartoEsperadoServicios, kFecha, kDiasAbiertos, kDiasAbiertosServicio, kPartoEsperado,
      kPartoEsperadoFecha},
     &D::celdaReproduccion},
    {"Partos", {kInterpartoPromedio, kPromInterp, kCriaParto, kPartoActualPadre, kTipoParto}, &D::celdaPartos},
    {"Leche",
     {kLactanciaPromedio, kLactanciaTotal, kLeche305, kDiasLactancia, kAcumuladoLecheT, kPromAcumT, kAcumulado305T,
      kLecheUltimoControl, kPromedioLactancia, kAcumuladoLeche, kAcumulado305, kPromAcum, kFechaSecar,
      kLecheLactancia},
     &D::celdaLeche},
    {"Pesos", {kGananciaDiaria, kGanPesoAcum, kGananciaAcumulada}, &D::celdaPesos},
    {"Grupos", {kGruposFechas, kGruposNombres}, &D::celdaGrupos},
    {"Valoracion",
     {kValorRelativo, kPartoVacaAnio, kMargenLeche, kMargenCarne, kMargenVaca, kValorRelativoVaca, kValor},
     &D::celdaValoracion},
    {"Suplemento", {kKgAlimento, kAlimento, kKgSal}, &D::celdaSuplemento},
    {"Preventiva", {kPartoEsperadoPalpacion}, &D::celdaPreventiva},
};

// The family of each column number; 0 (the others) for a number no family lists.
int familiaDe(int numero)
{
    // Built once, on the first call. The array is sized by kTipoParto, so that has to stay the
    // highest column number: a family listing a higher one would write past the end. Entries no
    // family fills stay 0.
    static const auto indice = [] {
        std::array<unsigned char, kTipoParto + 1> r{};
        for (size_t f = 0; f < std::size(kFamilias); ++f)
            for (const int c : kFamilias[f].columnas)
                r[size_t(c)] = static_cast<unsigned char>(f);
        return r;
    }();
    return numero > 0 && numero < int(indice.size()) ? indice[size_t(numero)] : 0;
}

}  // namespace

}  // namespace columnas
namespace calculadas {

// One table for the process, made on first use and outliving any ColumnasCalculadas object.
std::array<MargenEdad, 26>& margenes()
{
    static std::array<MargenEdad, 26> m;
    return m;
}

}  // namespace calculadas
inline namespace columnas {

bool MismaConexion(db::Connection& a, db::Connection& b) { return a.id() == b.id(); }

// `k` holds the positions in the row of the id, the female flag, the birth date and the mother, in
// that order. With a NULL flag `hembra` keeps the type's initial value; a birth date that cannot
// be read becomes a null QDate.
NacimientoRebano NacimientoDeFila(const db::Statement& st, const std::array<int, 4>& k)
{
    NacimientoRebano n;
    n.id = st.int32(k[0]);
    if (!st.isNull(k[1]))
        n.hembra = st.int32(k[1]) != 0;
    n.nacimiento = fechaIso(st, k[2]);
    n.madre = st.int64(k[3]);
    return n;
}

// `k` holds the positions of id, female flag, name, father, birth date, mother and calving type.
// Positions 0, 1, 4 and 5 are handed on to NacimientoDeFila(), so both readers treat those fields
// alike. A NULL name or calving type leaves the field at its initial value.
AnimalRebano AnimalDeFila(const db::Statement& st, const std::array<int, 7>& k)
{
    const NacimientoRebano n = NacimientoDeFila(st, {k[0], k[1], k[4], k[5]});
    AnimalRebano a;
    a.id = n.id;
    a.hembra = n.hembra;
    if (!st.isNull(k[2]))
        a.nombre = texto(st, k[2]);
    a.padre = entero(st, k[3]);
    a.nacimiento = n.nacimiento;
    a.madre = n.madre;
    if (!st.isNull(k[6]))
        a.tipoParto = st.int64(k[6]);
    return a;
}

const std::array<MargenEdad, 26>& MargenPorEdad() { return margenes(); }
void VaciarMargenPorEdad() { margenes() = {}; }

// Where several animals share the name, the one with the lowest rowid is taken. 0 means that none
// was found.
qint32 IdentificacionAnimal(db::Connection& c, const QString& nombre)
{
    const QVariant id = c.scalar(u"SELECT IDAnimal FROM Animales WHERE Nombre = ? ORDER BY rowid LIMIT 1"_s, {nombre});
    return id.isNull() ? 0 : id.toInt();
}

// Gives 0 for a name not in the table, a number that familiaDe() sends to the first family.
int NumeroColumnaCalculada(const QString& nombre)
{
    for (const Entrada& e : kColumnas)
        if (nombre.compare(QStringView(e.nombre), Qt::CaseInsensitive) == 0)
            return e.numero;
    return 0;
}

// The digit counts of the three groups decide the order of the parts: "5/03/2024" gives parts 5,
// 3, 2024 with counts 1, 2, 4, so it is read day first. Text in no accepted form, or an impossible
// day or month, gives an invalid QDate.
QDate FechaDeCelda(const QString& textoCelda)
{
    // Read by hand: a listing has many.
    const QStringView t = QStringView(textoCelda).trimmed();
    int partes[3] = {0, 0, 0}, cifras[3] = {0, 0, 0};
    int k = 0;
    QChar separador;
    for (const QChar ch : t) {
        if (ch.isDigit() && ch.unicode() < 128) {
            partes[k] = partes[k] * 10 + (ch.unicode() - '0');
            ++cifras[k];
            continue;
        }
        // Anything after the third group is refused, except after a dashed date with a two-digit
        // day: "2024-03-05 10:20" stops at the blank and is kept, "2024/03/05 10:20" is not.
        if (k == 2) {
            if (separador == u'-' && cifras[2] == 2)
                break;  // a time of day after an ISO date
            return {};
        }
        // Refuses an empty group and mixed separators: "/3/2024" and "5/3-2024" both fail.
        if ((ch != u'/' && ch != u'-') || cifras[k] == 0 || (k == 1 && ch != separador))
            return {};
        separador = ch;
        ++k;
    }
    if (k != 2 || cifras[2] == 0)
        return {};
    if (cifras[0] == 4)
        return QDate(partes[0], partes[1], partes[2]);  // yyyy/mm/dd, yyyy-mm-dd
    // Day-first dates are taken with slashes only, so "05-03-2024" is refused.
    if (separador != u'/')
        return {};
    if (cifras[2] == 4)
        return QDate(partes[2], partes[1], partes[0]);  // d/mm/yyyy
    // Two-digit years turn at 30: 29 is read as 2029, 30 as 1930.
    if (cifras[2] == 2)
        return QDate(partes[2] < 30 ? 2000 + partes[2] : 1900 + partes[2], partes[1], partes[0]);  // d/mm/yy
    return {};
}

ColumnasCalculadas::ColumnasCalculadas(db::Connection& c, const PeriodoCalculo& periodo, const ReglasCalculo& reglas)
    : d(std::make_unique<Datos>(c, periodo))
{
    d->reglas = reglas;
    // The last run's margins are lost here; a caller that wants them reads MargenPorEdad() before
    // building another object.
    margenes() = {};
    // The gestation length the preventive-plan dates use: the run's start,
    // taken to a whole number as the runtime converts one (a half to even).
    d->gestacionInicio = int(std::nearbyint(d->parametro(&CParametrosVarios::DiasGestacion).value_or(0)));
}

// Defined here, where Datos is a complete type, as deleting the object behind `d` requires.
ColumnasCalculadas::~ColumnasCalculadas() = default;

// The function is stored, not called, so whatever it captures by reference must still be alive
// when a later read asks for it.
void ColumnasCalculadas::LimitarAnimales(std::function<QString()> tabla) { d->tablaAnimales = std::move(tabla); }

void ColumnasCalculadas::AnimalesDeFilas(std::function<QList<qint64>()> animales)
{
    d->animalesFilas = std::move(animales);
}

std::optional<QDate> ColumnasCalculadas::FinUltimaLactanciaPromediada(qint32 id)
{
    return d->finUltimaLactanciaPromediada(id);
}

// Null when the run is not limited to some animals. Otherwise the controls are read once and kept;
// the pointer leads into this object's own data and must not outlive it.
const std::vector<ControlLeido>* ColumnasCalculadas::ControlesLeche()
{
    if (!d->limitado())
        return nullptr;
    // Outside a cell: the caller times its own read.
    if (!d->controlesLeidos)
        d->controlesLeidos = LeerControlesLeche(d->c, d->claves());
    return &*d->controlesLeidos;
}

const std::vector<PesadaLeida>* ColumnasCalculadas::PesadasListadas()
{
    return d->limitado() ? &d->pesadasListadas() : nullptr;
}

EventosListados* ColumnasCalculadas::EventosDeListados() { return d->limitado() ? &d->eventos() : nullptr; }

// Has an effect on the categories only in a limited run and only if set before their first cell,
// since celdaOtras() loads them once and keeps them.
void ColumnasCalculadas::CompartirPartos() { d->partosCompartidos = true; }

void ColumnasCalculadas::CompartirPesadasCrias() { d->pesadasConCrias = true; }

// Expects the series already in date order and sorts only when two neighbours share a day, which
// then puts that day's weighings in order of `entrada`: entries 7 and 2 of one day become 2 and 7.
// A series without a repeated day is left as it came.
void OrdenarDiasDeSerie(std::vector<PesadaSerie>& serie)
{
    for (size_t i = 1; i < serie.size(); ++i)
        if (serie[i].fecha == serie[i - 1].fecha) {
            std::stable_sort(serie.begin(), serie.end(), [](const PesadaSerie& a, const PesadaSerie& b) {
                return a.fecha != b.fecha ? a.fecha < b.fecha : a.entrada < b.entrada;
            });
            return;
        }
}

void ColumnasCalculadas::TomarPesadas(std::vector<SeriePesadas> series) { d->tomarPesadas(std::move(series)); }

// The rows wait for the first category cell, which uses them only for a whole-flock read without
// shared calvings.
void ColumnasCalculadas::TomarAnimalesCategoria(std::vector<AnimalCategoria> animales)
{
    d->animalesCategoria.emplace(std::move(animales));
}

std::optional<QString> ColumnasCalculadas::calcular(int numero, FilaCalculo& fila)
{
    if (!MidiendoCalculo())
        return d->calcular(numero, fila);
    MedidasCalculo& m = MedidasUltimoCalculo();
    // The names are entered once, in the order of kFamilias, so that familiaDe() can index this
    // list too.
    if (m.familias.empty())
        for (const Familia& f : kFamilias)
            m.familias.push_back({f.nombre});
    const auto t0 = medidas::Reloj::now();
    // Set to zero for each cell, so that what it holds afterwards is the loading done by this cell
    // alone.
    d->cargaEnCurso = 0;
    std::optional<QString> r = d->calcular(numero, fila);
    const std::int64_t total = medidas::ns(t0);
    MedidasCalculo::Familia& f = m.familias[size_t(familiaDe(numero))];
    f.cargaNs += d->cargaEnCurso;
    // Loading is taken out of the cell's own time: a cell of 900 ns with 700 ns of loading adds
    // 700 to `cargaNs` and 200 to `celdasNs`.
    f.celdasNs += total - d->cargaEnCurso;
    ++f.celdas;
    return r;
}

}  // namespace columnas

std::optional<QString> ColumnasCalculadas::Datos::calcular(int numero, FilaCalculo& fila)
{
    // Answered before the animal is looked for, so a row without one still gets its space for
    // notes: two dots with 28 blanks between them.
    if (numero == kAnotaciones)
        return u"."_s + QString(28, u' ') + u"."_s;
    const std::optional<qint32> animal = fila.animal();
    if (!animal)
        return std::nullopt;  // no animal: nothing to compute from
    // The destructor calls terminarCelda() however the cell function ends, by a return or by an
    // exception. It is declared after the animal test, so a row without an animal does not reach
    // it.
    struct Fin {
        Datos& d;
        ~Fin() { d.terminarCelda(); }
    } fin{*this};
    return (this->*kFamilias[size_t(familiaDe(numero))].celda)(numero, fila, *animal);
}

// The first category cell loads the categories for the whole run and later ones only look them up.
std::optional<QString> ColumnasCalculadas::Datos::celdaOtras(int numero, FilaCalculo&, qint32 id)
{
    switch (numero) {
    case kCategoria:
        if (!categorias) {
            Carga carga(*this);
            // Categoria tells its own failures.
            EnRutina en(*this, kCategoriaAnimal);
            // Each read is told under its step: the animals' 1, the weaning
            // and calving tests 4, the labels' 5, their names' 6.
            EnPaso animales(*this, 1);
            // The second function leaves an empty map, with which the lookup below gives the dash
            // for any animal; the third leaves none, so the next category cell loads again.
            leerEntera(
                [&] {
                    // The shared events are used only in a limited run, and then only if sharing
                    // was asked for or they already hold the calvings.
                    EventosListados* partos =
                        limitado() && (partosCompartidos || eventos().PartosLeidos()) ? &eventos() : nullptr;
                    const QString claves = clavesFilas();
                    // The labels, the weaning and calving tests and the names
                    // each under the routine's trap. Left without the labels
                    // or the names, nothing is decided: the cell in hand takes
                    // the empty text, and the next cell reads them again.
                    const PasoCategoria paso = [this](const std::function<void()>& leer) {
                        // `this->` is needed: the lambda's own name hides the member `paso`. An
                        // abandoned routine is caught only in steps 5 and 6; in the others the
                        // exception goes on outwards.
                        if (this->paso != 5 && this->paso != 6)
                            return pasoDeRutina(leer);
                        try {
                            return pasoDeRutina(leer);
                        } catch (const RutinaDejada&) {
                            ++salidasRutina;
                            ++lecturasSinFilas;
                            return false;
                        }
                    };
                    // Keeps the member `paso` at the step being read, which the test in the lambda
                    // above depends on.
                    const auto alPaso = [this](int n) { this->paso = n; };
                    // The builder's rows stand for the whole flock's read alone.
                    if (animalesCategoria && claves.isEmpty() && !partos)
                        categorias.emplace(
                            CategoriasEnOrden(c, periodo.proyeccion, periodo.final, *animalesCategoria, {}, paso, alPaso));
                    else
                        categorias.emplace(
                            CategoriasEnOrden(c, periodo.proyeccion, periodo.final, claves, partos, paso, alPaso));
                    // Dropped whichever branch ran, so a later load in this object reads the
                    // animals from the database.
                    animalesCategoria.reset();
                },
                [&] { categorias.emplace(); }, [this] { categorias.reset(); });
        }
        // An animal without a category gets a dash after two blanks, not the plain kGuion of an
        // unknown column.
        return categorias->value(id, u"  -"_s);
    case kRaza:
        return razaFila(id);
    default:
        return kGuion;
    }
}

}  // namespace basListados
