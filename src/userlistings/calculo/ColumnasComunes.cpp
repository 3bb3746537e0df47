/*
 * Answers the cells of one calculation pass: a name goes through calcular, which may time it, to
 * celda, which picks the calculator of its family. Common cells go to the shared calculators and
 * come back in the date form the name asks for; the other families, save the annotation blank,
 * need the row's animal. The key table and the animals' records are loaded on first use and kept
 * for the pass, and the timing sums build up in it until publicarMedidas hands them over.
 */
#include "userlistings/calculo/DatosPaso.h"

#include "core/db/Connection.h"
#include "core/db/KeyTable.h"
#include "core/db/Statement.h"
#include "listings/columns/EventosListados.h"
#include "listings/columns/MedidasCalculo.h"
#include "userlistings/FormatoColumnas.h"

#include <QStringList>

#include <chrono>
#include <iterator>

using namespace Qt::StringLiterals;

namespace personalizado::calculo {

// The callback given to comunes holds this object's address, so the pass must stay where it was
// built for as long as comunes can call it.
DatosPaso::DatosPaso(db::Connection& conexion, const Periodo& p, QList<qint64> ids)
    : c(conexion), periodo(p), animales(std::move(ids)),
      comunes(conexion, basListados::PeriodoCalculo{p.proyeccion, p.inicial, p.final, p.sinFila},
              basListados::ReglasCalculo{true, true, true, true, true, true})
{
    // The shared calculators read only the table's animals.
    comunes.LimitarAnimales([this] { return claves(); });
}

DatosPaso::~DatosPaso() = default;

// A null column gives an invalid date, so callers test only isValid() and treat a missing date and
// an unreadable one alike.
QDate DiaDe(const db::Statement& st, int col)
{
    if (st.isNull(col))
        return {};
    if (const auto d = st.diaIso(col))
        return *d;
    return st.value(col).toDate();  // another stored form: the data layer's reading
}

// The name returned is put into statements as the table their animals come from. An empty name
// means not filled yet; once it is filled, later changes to animales do not reach the table.
QString DatosPaso::claves()
{
    if (m_claves.isEmpty())
        m_claves = db::fillKeyTable(c, u"AnimalesPasoCalculado"_s, animales);
    return m_claves;
}

const FichasListadas& DatosPaso::fichas()
{
    if (!m_fichas)
        m_fichas = LeerFichas(c, claves(), comunes.EventosDeListados());
    return *m_fichas;
}

// Both sources give the same records, but only the statement sorts by id; the shared read's order
// is taken as it comes. A caller that needs key order has to check it, as ProduccionesLeche does.
FichasListadas LeerFichas(db::Connection& c, const QString& claves, basListados::EventosListados* compartidos)
{
    FichasListadas r;
    if (compartidos) {
        for (const basListados::AnimalListado& x : compartidos->Animales()) {
            FichaListada a;
            a.existe = x.existe;
            a.conNacimiento = !x.nacimiento.nula();
            a.nacimiento = x.nacimiento.diaDatos;
            a.sexoNulo = x.sexo.nulo();
            a.sexo = x.sexo.valor;
            a.padre = x.padre.valor;
            a.madre = x.madre.valor;
            r.emplace_back(x.id, a);
        }
        return r;
    }
    // The left join keeps a key with no animal behind it: its row arrives with every animal column
    // null and becomes a record with existe false.
    db::Statement st = c.prepare(u"SELECT k.id, a.IDAnimal, a.Nacimiento, a.Sexo, a.IDPadre, a.IDMadre FROM %1 k "
                                 "LEFT JOIN Animales a ON a.IDAnimal = k.id ORDER BY k.id"_s.arg(claves));
    while (st.next()) {
        FichaListada a;
        a.existe = !st.isNull(1);
        a.conNacimiento = !st.isNull(2);
        a.nacimiento = DiaDe(st, 2);
        // Kept apart from the value so that an unknown sex can still be told from a stored 0.
        a.sexoNulo = st.isNull(3);
        a.sexo = st.int64(3);
        a.padre = st.int64(4);
        a.madre = st.int64(5);
        r.emplace_back(qint32(st.int64(0)), a);
    }
    return r;
}

namespace {

// Indexed by the numeric value of Familia, as medidas is, so the order here must follow that enum.
// A family without a name here is left out of the published timings.
const char* const kNombresFamilia[] = {"Comun", "Anotacion", "Raza", "Leche", "UltimoControl", "Abortos", "Estancia", "Gestacion", "Pesos", "Secado",
                                       "Valor", "Pedigri", "Identificacion", "Pendiente"};

std::int64_t ahora()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(basListados::medidas::Reloj::now().time_since_epoch())
        .count();
}

}  // namespace

// A start of 0 marks a scope opened while not measuring, which the destructor then ignores. Scopes
// should not nest, because each adds its whole span to cargaEnCurso.
DatosPaso::Carga::Carga(DatosPaso& d) : datos(d), t0(basListados::MidiendoCalculo() ? ahora() : 0) {}

DatosPaso::Carga::~Carga()
{
    if (t0 != 0)
        datos.cargaEnCurso += ahora() - t0;
}

// Appends to the list, so a second call in the same pass would enter each family again. The loop
// starts at 1 because common cells are not timed here.
void DatosPaso::publicarMedidas() const
{
    if (!basListados::MidiendoCalculo())
        return;
    auto& familias = basListados::MedidasUltimoCalculo().familias;
    for (size_t f = 1; f < std::size(kNombresFamilia); ++f)
        if (medidas[f].celdas > 0)
            familias.push_back({kNombresFamilia[f], medidas[f].cargaNs, medidas[f].celdasNs, medidas[f].celdas});
}

std::optional<QString> DatosPaso::calcular(const NombreCalculado& n, int codigoComun, basListados::FilaCalculo& fila)
{
    if (n.familia == Familia::Comun || !basListados::MidiendoCalculo())
        return celda(n, codigoComun, fila);
    // Reset for each cell, so the loading found afterwards belongs to this one. If the cell takes
    // 900 ns and 700 of them pass inside Carga scopes, 700 go to cargaNs and 200 to celdasNs.
    cargaEnCurso = 0;
    const std::int64_t t0 = ahora();
    std::optional<QString> r = celda(n, codigoComun, fila);
    Medida& m = medidas[size_t(n.familia)];
    const std::int64_t total = ahora() - t0;
    m.cargaNs += cargaEnCurso;
    m.celdasNs += total - cargaEnCurso;
    ++m.celdas;
    return r;
}

std::optional<QString> DatosPaso::celda(const NombreCalculado& n, int codigoComun, basListados::FilaCalculo& fila)
{
    // Answered before the animal is looked up, so a row without one still gets its blank of 30
    // characters: two dots around 28 spaces.
    if (n.familia == Familia::Anotacion)
        return u"."_s + QString(28, u' ') + u"."_s;
    if (n.familia == Familia::Comun)
        return celdaComun(n, codigoComun, fila);
    const std::optional<qint32> id = fila.animal();
    if (!id)
        return std::nullopt;  // no animal: nothing to compute from
    switch (n.familia) {
    case Familia::Raza:
        return celdaRaza(n.codigo, *id);
    case Familia::Leche:
        return celdaLeche(n.codigo, *id);
    case Familia::UltimoControl:
        return celdaUltimoControl(n.codigo, *id);
    case Familia::Estancia:
        return celdaEstancia(n.codigo, *id);
    case Familia::Pesos:
        return celdaPesos(n.codigo, *id);
    case Familia::Secado:
        return celdaSecado(n.codigo, *id);
    case Familia::Gestacion:
        return celdaGestacion(n.codigo, *id);
    case Familia::Abortos:
        return celdaAbortos(*id);
    case Familia::Valor:
        return celdaValor(*id);
    case Familia::Pedigri:
        return celdaPedigri(n.codigo, *id);
    case Familia::Identificacion:
        return celdaIdentificacion(n.codigo, *id);
    default:
        return std::nullopt;
    }
}

// The coded listings' calculator of the same rule; where the two engines
// write one value in different forms, this table's form.
std::optional<QString> DatosPaso::celdaComun(const NombreCalculado& n, int codigo, basListados::FilaCalculo& fila)
{
    if (codigo == 0)
        return std::nullopt;
    // Besides its text, a PromedioLactancia cell can leave promediadaFila set. The next celdaLeche
    // call with a code under 8 takes the row's figures at that date and clears it, so the order of
    // the columns affects what the row shows.
    std::optional<QString> v = comunes.calcular(codigo, fila);
    // The lactations it averaged leave the row the figures of the last one,
    // taken at its end.
    if (QStringView(n.comun) == u"PromedioLactancia" && fila.animal())
        if (const std::optional<QDate> fin = comunes.FinUltimaLactanciaPromediada(*fila.animal()))
            promediadaFila.emplace(*fila.animal(), *fin);
    if (!v || n.forma == Forma::Tal)
        return v;
    // Each date of the list is rewritten on its own; an item that does not read as a date stays as
    // it was.
    if (n.forma == Forma::ListaDMesA) {
        QStringList fechas = v->split(u", "_s);
        for (QString& f : fechas)
            if (const QDate d = FechaCelda(f); d.isValid())
                f = DiaMesAnio(d);
        return fechas.join(u", "_s);
    }
    // A value that is not a date is returned untouched instead of turning into an empty text.
    const QDate d = FechaCelda(*v);
    if (!d.isValid())
        return v;
    // For 5 March 2024, FechaAmd gives 2024/03/05 and FechaIso gives 2024-03-05.
    switch (n.forma) {
    case Forma::FechaAmd:
        return d.toString(u"yyyy/MM/dd"_s);
    case Forma::FechaDMesA:
        return DiaMesAnio(d);
    case Forma::FechaIso:
        return d.toString(u"yyyy-MM-dd"_s);
    default:
        return v;
    }
}

}  // namespace personalizado::calculo
