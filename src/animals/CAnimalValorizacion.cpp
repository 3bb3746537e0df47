#include "animals/CAnimalValorizacion.h"

#include "core/AtraparErrores.h"
#include "core/CatalogoAjustes.h"
#include "core/CParametrosVarios.h"
#include "core/EscritorTabla.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"

#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace {

const QString kModulo = u"CAnimalValorizacion"_s;
const QString kProcedimiento = u"GenerarValorizacion"_s;

// A step of the run that fails goes to the central handler; true when it
// said to go on past the step.
bool sigueTrasFallo(long numero, const QString& texto, const QString& procedimiento = kProcedimiento)
{
    return AtraparErrores(procedimiento, kModulo, [&] { throw db::Error(numero, texto); }, Trampa(1)).siguio();
}

const QString kTabla = u"AnimalValorizacion"_s;

// The age rule of CAnimal::EdadAnimal and CCategoria: whole months of
// 30.416 days, frozen at an exit before the date (never below 1 then).
int edadMeses(const QDate& nacimiento, const QDate& salida, const QDate& fecha)
{
    if (!nacimiento.isValid())
        return 0;
    auto meses = [](const QDate& a, const QDate& b) { return int(std::floor(double(a.daysTo(b)) / 30.416)); };
    if (salida.isValid() && salida < fecha) {
        const int e = meses(nacimiento, salida);
        return e < 0 ? 1 : e;
    }
    return meses(nacimiento, fecha);
}

QDateTime medianoche(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

struct Animal {
    qint32 id = 0;
    QString nombre;
    bool hembra = false;
    bool reproductor = false;
    QDate nacimiento, salida, destete;
    QVariant valorIngreso;
};

struct Categoria {
    qint32 id = 0;
    int sexo = 0;
    double maxima = 0;
};

struct Param {
    QDateTime fecha;
    int sexo = 0;
    int edad = 0;
    double valor = 0;
};

// What a month's run reads of the flock, in a few statements.
struct Rebano {
    QDate fin, anterior;  // the month's end and the previous month's
    QDateTime haceUnAnio;
    std::map<qint32, Animal> animales;  // IDAnimal order
    // The first calving of each female; she is in 9 once it lies before the date.
    std::unordered_map<qint32, QDateTime> primerParto;
    // The latest value on or before the previous month's end.
    std::unordered_map<qint32, double> valorPrevio;
    std::vector<Categoria> categorias;
    std::vector<Param> params;
};

// Held at the month's end: entered by then and not gone (an animal
// leaves on its exit day). By calendar day: a time of day stored with an
// entry or exit on the last day moves neither across it.
std::unordered_set<qint32> presentesAl(db::Connection& c, const QDate& fin)
{
    std::unordered_set<qint32> presentes;
    db::Statement st = c.prepare(
        u"SELECT IDAnimal FROM vw_InformePorTiempo WHERE FechaEntrada IS NOT NULL AND substr(FechaEntrada, 1, 10) <= ? "
        "AND (FechaSalida IS NULL OR substr(FechaSalida, 1, 10) > ?)"_s);
    st.bindAll({fin, fin});
    while (st.next())
        presentes.insert(st.value(0).toInt());
    return presentes;
}

std::map<qint32, Animal> leerAnimales(db::Connection& c, const std::unordered_set<qint32>& presentes)
{
    std::map<qint32, Animal> animales;
    db::Statement st = c.prepare(
        u"SELECT IDAnimal, Nombre, Sexo, Rep, Nacimiento, FechaDeSalida, FechaDestete, ValorIngreso FROM Animales"_s);
    while (st.next()) {
        const qint32 id = st.value(0).toInt();
        if (!presentes.count(id))
            continue;
        Animal a;
        a.id = id;
        a.nombre = st.value(1).toString();
        a.hembra = !st.value(2).isNull() && st.value(2).toInt() != 0;
        a.reproductor = !st.value(2).isNull() && !st.value(2).toBool() && st.value(3).toBool();
        a.nacimiento = db::toDateTime(st.value(4)).date();
        a.salida = db::toDateTime(st.value(5)).date();
        a.destete = db::toDateTime(st.value(6)).date();
        a.valorIngreso = st.value(7);
        animales.emplace(id, std::move(a));
    }
    return animales;
}

// The first calvings, latest values, categories and value table.
void leerRebano(db::Connection& c, Rebano& r)
{
    {
        db::Statement st = c.prepare(u"SELECT IDAnimal, MIN(Fecha) FROM Partos WHERE IDParto > 0 GROUP BY IDAnimal"_s);
        while (st.next())
            r.primerParto[st.value(0).toInt()] = db::toDateTime(st.value(1));
    }
    {
        std::unordered_map<qint32, std::pair<qint64, qint64>> ultimo;  // (month number, key)
        db::Statement st = c.prepare(
            u"SELECT IDAnimal, Anio * 12 + Mes, IDAnimalValorizacion, Valor FROM AnimalValorizacion "
            "WHERE Anio * 12 + Mes <= ? AND Valor IS NOT NULL"_s);
        st.bindAll({r.anterior.year() * 12 + r.anterior.month()});
        while (st.next()) {
            const qint32 id = st.value(0).toInt();
            const std::pair<qint64, qint64> orden{st.value(1).toLongLong(), st.value(2).toLongLong()};
            auto it = ultimo.find(id);
            if (it == ultimo.end() || it->second < orden) {
                ultimo[id] = orden;
                r.valorPrevio[id] = st.value(3).toDouble();
            }
        }
    }
    {
        db::Statement st =
            c.prepare(u"SELECT IDCategoria, Sexo, Maxima FROM Categorias WHERE Maxima < 240 ORDER BY Maxima"_s);
        while (st.next())
            r.categorias.push_back({st.value(0).toInt(), st.value(1).toBool() ? -1 : 0, st.value(2).toDouble()});
    }
    {
        db::Statement st = c.prepare(u"SELECT Fecha, Sexo, Edad, Valor FROM ParamValor ORDER BY _rowid_"_s);
        while (st.next())
            r.params.push_back({db::toDateTime(st.value(0)), st.value(1).toBool() ? -1 : 0, st.value(2).toInt(), st.value(3).toDouble()});
    }
    // Parameters dated after the day a year back, by calendar day.
    r.haceUnAnio = medianoche(r.anterior.addYears(-1).addDays(1));
}

// The category at the month's end, as CCategoria::CalculaCategoriaAnimal gives it.
qint32 categoriaDe(const Rebano& r, const Animal& a)
{
    const int sexo = a.hembra ? -1 : 0;
    const int edad = edadMeses(a.nacimiento, a.salida, r.fin);
    qint32 k = 0;
    bool hallada = false;
    for (const Categoria& c : r.categorias)
        if (c.sexo == sexo && c.maxima > edad) {
            k = c.id;
            hallada = true;
            break;
        }
    if (!hallada) {
        if (a.hembra) {
            const auto p = r.primerParto.find(a.id);
            k = p != r.primerParto.end() && p->second.isValid() && p->second < medianoche(r.fin) ? 9 : 7;
        } else {
            k = a.reproductor ? 10 : 8;
        }
    }
    if (a.destete.isValid() && a.destete < r.fin) {
        if (k == 1)
            k = 3;
        else if (k == 2)
            k = 4;
    }
    return k;
}

// The value at the previous month's end: its latest valuation, else its
// entry value, else the value table of its sex and age then.
double valorDe(const Rebano& r, const Animal& a)
{
    if (const auto v = r.valorPrevio.find(a.id); v != r.valorPrevio.end())
        return v->second;
    if (!a.valorIngreso.isNull() && a.valorIngreso.toDouble() > 0)
        return a.valorIngreso.toDouble();
    const int sexo = a.hembra ? -1 : 0;
    const int edad = std::max(0, edadMeses(a.nacimiento, a.salida, r.anterior));
    std::optional<int> banda;
    for (const Param& p : r.params)
        if (p.sexo == sexo && p.fecha >= r.haceUnAnio && p.edad <= edad && (!banda || p.edad > *banda))
            banda = p.edad;
    if (!banda)
        return 0.0;
    for (const Param& p : r.params)
        if (p.sexo == sexo && p.fecha >= r.haceUnAnio && p.edad == *banda)
            return p.valor;
    return 0.0;
}

// Each growing animal takes the share of the month's last row that reaches
// it, its category's or the one of all growing categories (0): a later row
// replaces what an earlier one gave.
// A row without its amount is told to the central handler: passed over on
// going on, the run left (nullopt) otherwise; `fallo` records either.
std::optional<std::unordered_map<qint32, double>> participaciones(db::Connection& c, int anio, int mes,
                                                                  const std::vector<CAnimalValorizacion::Fila>& tabla,
                                                                  std::map<qint32, int>& cuenta, int crecimiento,
                                                                  bool& fallo)
{
    std::unordered_map<qint32, double> participacion;
    db::Statement st =
        c.prepare(u"SELECT IDCategoria, Valor FROM Capitalizacion WHERE Anio = ? AND Mes = ? ORDER BY IDCapitalizacion"_s);
    st.bindAll({anio, mes});
    while (st.next()) {
        const int cat = st.value(0).toInt();
        if (st.value(0).isNull() || cat < 0 || cat > 8)
            continue;
        if (st.value(1).isNull()) {
            fallo = true;
            // The capitalising step's own failure, under its own name.
            if (!sigueTrasFallo(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s,
                                u"GenerarCapitalizacion"_s))
                return std::nullopt;
            continue;
        }
        const int n = cat == 0 ? crecimiento : cuenta[cat];
        if (n <= 0)
            continue;
        const double parte = st.value(1).toDouble() / n;
        for (const CAnimalValorizacion::Fila& f : tabla)
            if (f.idCategoria != 9 && f.idCategoria != 10 && (cat == 0 || f.idCategoria == cat))
                participacion[f.idAnimal] = parte;
    }
    return participacion;
}

}  // namespace

QDate CAnimalValorizacion::FinDeMes(int anio, int mes)
{
    return QDate(anio, mes, 1).addMonths(1).addDays(-1);
}

QDate CAnimalValorizacion::FinDeMesAnterior(int anio, int mes)
{
    return QDate(anio, mes, 1).addDays(-1);
}

bool CAnimalValorizacion::Calcular(int anio, int mes, std::vector<Fila>& filas)
{
    filas.clear();
    m_error.clear();
    m_fallo = false;
    if (mes < 1 || mes > 12 || anio < 1) {
        m_error = u"Seleccione el año y el mes."_s;
        return false;
    }
    Rebano rebano;
    rebano.fin = FinDeMes(anio, mes);
    rebano.anterior = FinDeMesAnterior(anio, mes);
    const QDate fin = rebano.fin;
    const std::unordered_set<qint32> presentes = presentesAl(m_c, fin);
    if (presentes.empty())
        return true;
    rebano.animales = leerAnimales(m_c, presentes);
    leerRebano(m_c, rebano);

    std::vector<Fila> tabla;
    tabla.reserve(rebano.animales.size());
    std::map<qint32, int> cuenta;
    int crecimiento = 0;
    for (const auto& [id, a] : rebano.animales) {
        Fila f;
        f.idAnimal = id;
        f.idCategoria = categoriaDe(rebano, a);
        f.edad = edadMeses(a.nacimiento, a.salida, fin);
        f.valorAnterior = valorDe(rebano, a);
        // A category outside the ten has no counter: the central handler is
        // told, and going on keeps the animal as a growing one of its own
        // category, so only the shares of all growing animals reach it.
        if (f.idCategoria < 1 || f.idCategoria > 10) {
            m_error = u"No se pudo hallar la categoría de valorización del animal "_s + a.nombre
                      + u". Revise su sexo y su fecha de nacimiento."_s;
            m_fallo = true;
            if (!sigueTrasFallo(ControlErrores::Err::SubindiceFueraDeRango, m_error))
                return false;
        } else {
            ++cuenta[f.idCategoria];
        }
        if (f.idCategoria != 9 && f.idCategoria != 10)
            ++crecimiento;
        tabla.push_back(f);
    }

    const auto participacion = participaciones(m_c, anio, mes, tabla, cuenta, crecimiento, m_fallo);
    if (!participacion)
        return false;

    const bool depreciar = cuenta[9] > 0 || cuenta[10] > 0;
    double edadSalvamento = 0, valorSalvamento = 0;
    if (depreciar) {
        const auto n = CParametrosVarios::Numero(m_c, ajustes::finca::EdadDeSalvamento);
        const auto r = CParametrosVarios::Numero(m_c, ajustes::finca::ValorDeSalvamento);
        if (!n || !r) {
            // Adults would be valued at 0: the run is refused, and the
            // central handler tells why (the window's box says only that
            // the run failed).
            m_error = u"Defina la edad y el valor de salvamento en los parámetros de valorización."_s;
            sigueTrasFallo(db::err::kEngine, m_error);
            return false;
        }
        // A 16-bit whole number of months: a half goes to the even one.
        edadSalvamento = db::redondeoPar(*n);
        valorSalvamento = *r;
    }

    for (Fila f : tabla) {
        if (f.idCategoria == 9 || f.idCategoria == 10) {
            // The distance to the salvage value spread over the months left,
            // this one included; at or past the salvage age, the salvage value.
            const double restantes = edadSalvamento - f.edad + 1;
            f.valor = restantes > 0 ? f.valorAnterior - (f.valorAnterior - valorSalvamento) / restantes : valorSalvamento;
            f.proceso = u"D"_s;
        } else {
            const auto p = participacion->find(f.idAnimal);
            if (p == participacion->end())
                continue;
            f.valor = f.valorAnterior + p->second;
            f.proceso = u"C"_s;
        }
        filas.push_back(f);
    }
    return true;
}

bool CAnimalValorizacion::GenerarValorizacion(int anio, int mes)
{
    m_escritas = 0;
    bool calculado = false;
    // A failed read or write goes to the central handler: retrying runs the
    // month again, anything else leaves it unwritten.
    const bool escrito = AtraparErrores(kProcedimiento, kModulo, [&] {
        m_escritas = 0;
        db::Transaction t(m_c.shared_from_this());
        std::vector<Fila> filas;
        calculado = Calcular(anio, mes, filas);
        if (!calculado)
            return;
        // The listings of the valued flock read the year that ends with the
        // month, projected to its last day.
        const QDate fin = FinDeMes(anio, mes);
        basFunciones::GuardarFechasListados(m_c, fin, fin.addYears(-1), fin);
        std::unordered_map<qint32, qint64> existentes;
        {
            db::Statement st = m_c.prepare(
                u"SELECT IDAnimal, MIN(IDAnimalValorizacion) FROM AnimalValorizacion WHERE Anio = ? AND Mes = ? GROUP BY IDAnimal"_s);
            st.bindAll({anio, mes});
            while (st.next())
                existentes[st.value(0).toInt()] = st.value(1).toLongLong();
        }
        EscritorTabla::Insercion nuevas(m_c, kTabla,
                                        {u"IDAnimal"_s, u"IDCategoria"_s, u"Anio"_s, u"Mes"_s, u"Edad"_s,
                                         u"ValorAnterior"_s, u"Valor"_s, u"Proceso"_s, u"Cerrado"_s});
        for (const Fila& f : filas) {
            if (const auto e = existentes.find(f.idAnimal); e != existentes.end()) {
                EscritorTabla::Actualizar(m_c, kTabla,
                                          {{u"IDCategoria"_s, f.idCategoria},
                                           {u"Edad"_s, f.edad},
                                           {u"ValorAnterior"_s, f.valorAnterior},
                                           {u"Valor"_s, f.valor},
                                           {u"Proceso"_s, f.proceso},
                                           {u"Cerrado"_s, true}},
                                          u"IDAnimalValorizacion = ?"_s, {e->second});
            } else {
                nuevas.Insertar({f.idAnimal, f.idCategoria, anio, mes, f.edad, f.valorAnterior, f.valor, f.proceso, true});
            }
            ++m_escritas;
        }
        t.commit();
    }, Trampa(1));
    if (!escrito) {
        m_escritas = 0;
        return false;
    }
    // A step passed over on the handler's word still fails the run.
    return calculado && !m_fallo;
}

std::pair<int, int> CAnimalValorizacion::UltimaLeida()
{
    const QVariant anio = m_c.scalar(u"SELECT MAX(Anio) FROM AnimalValorizacion"_s);
    if (anio.isNull())
        return {0, 0};
    const QVariant mes = m_c.scalar(u"SELECT MAX(Mes) FROM AnimalValorizacion WHERE Anio = ?"_s, {anio});
    return {anio.toInt(), mes.isNull() ? 0 : mes.toInt()};
}

std::pair<int, int> CAnimalValorizacion::ObtenerUltimaValorizacion()
{
    m_error.clear();
    std::pair<int, int> r{0, 0};
    const ResultadoPaso paso = AtraparErrores(u"ObtenerUltimaValorizacion"_s, kModulo,
                                              [&] { r = UltimaLeida(); }, Trampa(1));
    if (!paso)
        m_error = paso.descripcion.isEmpty() ? u"No se pudo leer la última valorización."_s : paso.descripcion;
    return r;
}

bool CAnimalValorizacion::EliminarUltimaValorizacion()
{
    m_error.clear();
    bool borrado = false;
    const ResultadoPaso paso = AtraparErrores(u"EliminarUltimaValorizacion"_s, kModulo, [&] {
        db::Transaction t(m_c.shared_from_this());
        const auto [anio, mes] = UltimaLeida();
        if (anio == 0)
            return;
        EscritorTabla::Borrar(m_c, kTabla, u"Anio = ? AND Mes = ?"_s, {anio, mes});
        t.commit();
        borrado = true;
    }, Trampa(1));
    if (!paso)
        m_error = paso.descripcion.isEmpty() ? u"No se pudo eliminar la valorización."_s : paso.descripcion;
    return borrado;
}

QVariant CAnimalValorizacion::ObtenerFechaUltimaValorizacion(qint32 idAnimal)
{
    // A read that fails is told under this routine; past it, no date.
    QVariant v;
    AtraparErrores(u"ObtenerFechaUltimaValorizacion"_s, u"CANIMALVALORIZACION"_s, [&] {
        v = m_c.scalar(u"SELECT MAX(Creado) FROM AnimalValorizacion WHERE IDAnimal = ? "
                       "AND Anio = (SELECT MAX(Anio) FROM AnimalValorizacion)"_s,
                       {idAnimal});
    }, Trampa(1));
    return v.isValid() ? v : QVariant();
}

CAnimalValorizacion::Filas::Filas() : PropietarioFilas(kTabla) {}

void CAnimalValorizacion::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    const QVariant animal = ValorFinal(c, fila, valores, u"IDAnimal"_s);
    const QVariant anio = ValorFinal(c, fila, valores, u"Anio"_s);
    const QVariant mes = ValorFinal(c, fila, valores, u"Mes"_s);
    if (anio.isNull() || mes.isNull() || mes.toInt() < 1 || mes.toInt() > 12)
        Rechazar(u"Debe ingresar el año y el mes (1 a 12) de la valorización."_s);
    if (!c.scalar(u"SELECT 1 FROM AnimalValorizacion WHERE IDAnimal = ? AND Anio = ? AND Mes = ? AND _rowid_ <> ? LIMIT 1"_s,
                  {animal, anio, mes, fila.value_or(-1)})
             .isNull())
        Rechazar(u"El animal ya tiene una valorización de ese año y mes."_s);
}
