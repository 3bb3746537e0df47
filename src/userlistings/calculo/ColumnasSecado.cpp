#include "userlistings/calculo/DatosPaso.h"

#include "core/db/Connection.h"
#include "listings/columns/EventosListados.h"
#include "records/RegistroComun.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace personalizado::calculo {

// The projected drying-off date: 60 days before the projected calving, a
// recorded calving on or after the date, else the expected calving of the
// latest check since the last service after her last calving.

namespace {

// d.toString(Qt::ISODate) built by hand where the year has four digits:
// every listed female takes one or two.
QString textoIso(const QDate& d)
{
    const int anio = d.isValid() ? d.year() : 0;
    if (anio < 1000 || anio > 9999)
        return d.toString(Qt::ISODate);
    const int mes = d.month(), dia = d.day();
    const char16_t t[10] = {char16_t(u'0' + anio / 1000), char16_t(u'0' + anio / 100 % 10),
                            char16_t(u'0' + anio / 10 % 10), char16_t(u'0' + anio % 10), u'-',
                            char16_t(u'0' + mes / 10), char16_t(u'0' + mes % 10), u'-',
                            char16_t(u'0' + dia / 10), char16_t(u'0' + dia % 10)};
    return QString(reinterpret_cast<const QChar*>(t), 10);
}

struct Fila {
    QString fecha;  // as stored: the record compares the texts
    qint64 numero = 0;
    bool marca = false;  // a service; a check's expected calving recorded
    QDate esperado;
    qint64 fila = 0;
    QDate dia;          // the stored date read (the gestation family's)
    qint64 leido = 0;  // the number as read, Null as 0 (the gestation family's)
    qint32 animal = 0;
};

// One table's dated rows of the listed animals in one vector, each
// animal's rows together in the order read, found in key order: the
// families ask for the animals in that order, and a pass frees one block
// where it freed a hash of a flock's vectors.
class FilasPorAnimal {
public:
    struct Tramo {
        const Fila* desde = nullptr;
        const Fila* hasta = nullptr;
        const Fila* begin() const { return desde; }
        const Fila* end() const { return hasta; }
    };
    // `filas` as read; the reads come by animal, any other order is put so
    // keeping each animal's rows as read.
    explicit FilasPorAnimal(std::vector<Fila>&& filas) : m_filas(std::move(filas))
    {
        const auto porAnimal = [](const Fila& a, const Fila& b) { return a.animal < b.animal; };
        if (!std::is_sorted(m_filas.begin(), m_filas.end(), porAnimal))
            std::stable_sort(m_filas.begin(), m_filas.end(), porAnimal);
        std::vector<std::pair<qint32, std::pair<size_t, size_t>>> tramos;
        for (size_t i = 0; i < m_filas.size();) {
            size_t j = i + 1;
            while (j < m_filas.size() && m_filas[j].animal == m_filas[i].animal)
                ++j;
            tramos.push_back({m_filas[i].animal, {i, j}});
            i = j;
        }
        m_tramos = PorAnimal(std::move(tramos));
    }
    FilasPorAnimal(FilasPorAnimal&&) = default;
    FilasPorAnimal& operator=(FilasPorAnimal&&) = default;

    Tramo de(qint32 id) const
    {
        const std::pair<size_t, size_t>* t = m_tramos.buscar(id);
        return t ? Tramo{m_filas.data() + t->first, m_filas.data() + t->second} : Tramo{};
    }
    const std::vector<Fila>& filas() const { return m_filas; }  // by animal

private:
    std::vector<Fila> m_filas;
    PorAnimal<std::pair<size_t, size_t>> m_tramos;  // each animal's range of m_filas
};

FilasPorAnimal::Tramo de(const FilasPorAnimal& f, qint32 id) { return f.de(id); }

FilasPorAnimal leer(db::Connection& c, const QString& sql)
{
    std::vector<Fila> r;
    db::Statement st = c.prepare(sql);
    while (st.next()) {
        r.push_back({st.text(1), st.isNull(2) ? -1 : st.int64(2), st.int64(3) != 0, DiaDe(st, 4), st.int64(5),
                     DiaDe(st, 1), st.int64(2)});
        r.back().animal = qint32(st.int64(0));
    }
    return FilasPorAnimal(std::move(r));
}

// The dated rows of a shared read in the form the reads above give.
template <typename T, typename Forma>
FilasPorAnimal comoFilas(const std::vector<T>& filas, Forma forma)
{
    std::vector<Fila> r;
    r.reserve(filas.size());
    for (const T& x : filas)
        if (!x.fecha.nula()) {
            r.push_back(forma(x));
            r.back().animal = x.animal;
        }
    return FilasPorAnimal(std::move(r));
}

Fila fila(const basListados::FechaLeida& f, qint64 numero, bool marca, const QDate& esperado, qint64 entrada,
          qint64 leido)
{
    return {f.texto, numero, marca, esperado, entrada, f.diaDatos, leido};
}

}  // namespace

// Each table read when a column first asks for it, from the shared
// calculators' read of the same rows when there is one.
struct EventosReproductivos {
    db::Connection& c;
    QString de;  // the key table's condition
    basListados::EventosListados* compartidos = nullptr;
    std::optional<FilasPorAnimal> p, s, x, y;

    const FilasPorAnimal& partos()
    {
        if (!p && compartidos)
            p = comoFilas(compartidos->Partos(), [](const basListados::PartoListado& e) {
                return fila(e.fecha, e.numero.nulo() ? -1 : e.numero.valor, false, {}, e.fila, e.numero.valor);
            });
        if (!p)
            p = leer(c, u"SELECT IDAnimal, Fecha, IDParto, 0, NULL, rowid FROM Partos WHERE Fecha IS NOT NULL"_s + de);
        return *p;
    }
    const FilasPorAnimal& servicios()
    {
        if (!s && compartidos)
            s = comoFilas(compartidos->Celos(),
                      [](const basListados::CeloListado& e) { return fila(e.fecha, 0, e.servicioSql, {}, e.fila, 0); });
        if (!s)
            s = leer(c, u"SELECT IDAnimal, Fecha, 0, EsServicio <> 0, NULL, rowid FROM CaloresServicios "
                        "WHERE Fecha IS NOT NULL"_s + de);
        return *s;
    }
    const FilasPorAnimal& chequeos()
    {
        if (!x && compartidos)
            x = comoFilas(compartidos->Palpaciones(), [](const basListados::PalpacionListada& e) {
                return fila(e.fecha, e.dias.nulo() ? -1 : e.dias.valor, false, e.esperado.diaDatos, e.fila, e.dias.valor);
            });
        if (!x)
            x = leer(c, u"SELECT IDAnimal, Fecha, DiasGestacion, 0, FechaPartoEsperado, rowid FROM Palpaciones "
                        "WHERE Fecha IS NOT NULL"_s + de);
        return *x;
    }
    const FilasPorAnimal& secados()
    {
        if (!y && compartidos)
            y = comoFilas(compartidos->Secados(),
                      [](const basListados::SecadoListado& e) { return fila(e.fecha, 0, false, {}, e.fila, 0); });
        if (!y)
            y = leer(c, u"SELECT IDAnimal, Fecha, 0, 0, NULL, rowid FROM Secado WHERE Fecha IS NOT NULL"_s + de);
        return *y;
    }
};

std::shared_ptr<EventosReproductivos> LeerEventosReproductivos(db::Connection& c, const QString& claves,
                                                               basListados::EventosListados* compartidos)
{
    return std::make_shared<EventosReproductivos>(
        EventosReproductivos{c, u" AND IDAnimal IN (SELECT id FROM %1)"_s.arg(claves), compartidos, {}, {}, {}, {}});
}

basListados::EventosListados* EventosCompartidos(const EventosReproductivos& e) { return e.compartidos; }

void EventosGestacion(EventosReproductivos& e, QHash<qint32, std::vector<EventoLeido>>& partos,
                      QHash<qint32, std::vector<EventoLeido>>& chequeos)
{
    auto pasar = [](const FilasPorAnimal& de, QHash<qint32, std::vector<EventoLeido>>& a) {
        std::vector<EventoLeido>* v = nullptr;
        qint32 animal = 0;
        for (const Fila& f : de.filas()) {
            if (!v || f.animal != animal) {
                animal = f.animal;
                v = &a[animal];
            }
            v->push_back({f.fecha, f.dia, f.leido, f.fila});
        }
    };
    pasar(e.partos(), partos);
    pasar(e.chequeos(), chequeos);
}

QHash<qint32, QString> SecadosProyectados(db::Connection& c, const QDate& fecha, const QString& claves,
                                          EventosReproductivos* leidos)
{
    std::shared_ptr<EventosReproductivos> propios;
    if (!leidos)
        leidos = (propios = LeerEventosReproductivos(c, claves)).get();
    const auto& partos = leidos->partos();
    const auto& servicios = leidos->servicios();
    const auto& chequeos = leidos->chequeos();
    const QString dia = textoIso(fecha), siguiente = textoIso(fecha.addDays(1));
    QHash<qint32, QString> r;
    db::Statement ids = c.prepare(u"SELECT id FROM %1"_s.arg(claves));
    while (ids.next()) {
        const qint32 id = qint32(ids.int64(0));
        QDate proyectado;
        // A recorded calving on or after the date: the latest of them.
        const Fila* registrado = nullptr;
        for (const Fila& p : de(partos, id))
            if (p.fecha >= dia && (!registrado || p.fecha > registrado->fecha))
                registrado = &p;
        if (registrado) {
            proyectado = QDate::fromString(registrado->fecha.left(10), Qt::ISODate);
        } else {
            // Her calving of the highest number up to the day.
            const Fila* parto = nullptr;
            for (const Fila& p : de(partos, id))
                if (p.fecha < siguiente && (!parto || p.numero > parto->numero ||
                                            (p.numero == parto->numero && p.fecha > parto->fecha)))
                    parto = &p;
            const QDate dParto = parto ? QDate::fromString(parto->fecha.left(10), Qt::ISODate) : QDate();
            const QString desde = dParto.isValid() && !registro::EsFechaCero(dParto)
                                      ? textoIso(dParto.addDays(1))
                                      : u"1900-01-01"_s;
            const Fila* servicio = nullptr;
            for (const Fila& s : de(servicios, id))
                if (s.marca && s.fecha >= desde && s.fecha < dia &&
                    (!servicio || s.fecha > servicio->fecha || (s.fecha == servicio->fecha && s.fila > servicio->fila)))
                    servicio = &s;
            if (servicio) {
                const QString desdeServicio = servicio->fecha.left(10);
                const Fila* chequeo = nullptr;
                for (const Fila& x : de(chequeos, id))
                    if (x.fecha >= desdeServicio && x.fecha < siguiente &&
                        (!chequeo || x.fecha > chequeo->fecha || (x.fecha == chequeo->fecha && x.fila > chequeo->fila)))
                        chequeo = &x;
                if (chequeo && chequeo->numero > 0)
                    proyectado = chequeo->esperado;
            }
        }
        if (proyectado.isValid() && !registro::EsFechaCero(proyectado))
            r.insert(id, registro::TextoFecha(proyectado.addDays(-60)));
    }
    return r;
}

QHash<qint32, QString> EstadosReproductivosHembra(db::Connection& c, const QDate& fecha, const QString& claves,
                                                  EventosReproductivos* leidos, const FichasListadas* fichas)
{
    std::shared_ptr<EventosReproductivos> propios;
    if (!leidos)
        leidos = (propios = LeerEventosReproductivos(c, claves)).get();
    const auto& partos = leidos->partos();
    const auto& servicios = leidos->servicios();
    const auto& chequeos = leidos->chequeos();
    const auto& secados = leidos->secados();
    const QString dia = textoIso(fecha), siguiente = textoIso(fecha.addDays(1));
    auto ultimo = [](const FilasPorAnimal::Tramo& v, const QString& desde, const QString& hasta, bool soloMarcados) {
        const Fila* r = nullptr;
        for (const Fila& x : v)
            if ((!soloMarcados || x.marca) && x.fecha >= desde && x.fecha < hasta &&
                (!r || x.fecha > r->fecha || (x.fecha == r->fecha && x.fila > r->fila)))
                r = &x;
        return r;
    };
    QHash<qint32, QString> r;
    FichasListadas propias;
    if (!fichas)
        fichas = &(propias = LeerFichas(c, claves));
    for (const auto& [id, a] : *fichas) {
        // A male, and an animal without a sex or without a row: no state.
        if (!a.existe || a.sexoNulo || a.sexo == 0) {
            r.insert(id, QString());
            continue;
        }
        QString estado;
        const Fila* parto = ultimo(de(partos, id), QString(), siguiente, false);
        if (parto)
            estado = u"Parida"_s;
        // A drying-off from that calving to the next one on or after the date.
        const QString desde = parto ? parto->fecha.left(10) : u"0001-01-01"_s;
        const Fila* proximo = nullptr;
        for (const Fila& p : de(partos, id))
            if (p.fecha >= dia && (!proximo || p.fecha < proximo->fecha))
                proximo = &p;
        const QString hasta = proximo ? textoIso(QDate::fromString(proximo->fecha.left(10), Qt::ISODate).addDays(1))
                                      : siguiente;
        for (const Fila& s : de(secados, id))
            if (s.fecha >= desde && s.fecha < hasta) {
                estado = u"Seca"_s;
                break;
            }
        // The service after her calving of the highest number up to the date.
        const Fila* numerado = nullptr;
        for (const Fila& p : de(partos, id))
            if (p.fecha < siguiente &&
                (!numerado || p.numero > numerado->numero || (p.numero == numerado->numero && p.fecha > numerado->fecha)))
                numerado = &p;
        const QDate dNumerado = numerado ? QDate::fromString(numerado->fecha.left(10), Qt::ISODate) : QDate();
        const QString desdeServicio = dNumerado.isValid() && !registro::EsFechaCero(dNumerado)
                                          ? textoIso(dNumerado.addDays(1))
                                          : u"1900-01-01"_s;
        if (ultimo(de(servicios, id), desdeServicio, dia, true))
            estado = u"Servida"_s;
        if (const Fila* chequeo = ultimo(de(chequeos, id), QString(), siguiente, false)) {
            if (estado.isEmpty())
                estado = u"Palpada"_s;
            estado += chequeo->numero > 0 ? u" preñada"_s : u" vacía"_s;
        }
        r.insert(id, estado.isEmpty() ? u"Vacía"_s : estado);
    }
    return r;
}

EventosReproductivos& DatosPaso::eventosLeidos()
{
    if (!eventos)
        eventos = LeerEventosReproductivos(c, claves(), comunes.EventosDeListados());
    return *eventos;
}

std::optional<QString> DatosPaso::celdaSecado(int codigo, qint32 id)
{
    auto& mapa = codigo == 0 ? secadosProyectados : estados;
    if (!mapa) {
        Carga carga(*this);
        // Both columns from one read of each event table.
        mapa.emplace(codigo == 0 ? SecadosProyectados(c, periodo.proyeccion, claves(), &eventosLeidos())
                                 : EstadosReproductivosHembra(c, periodo.proyeccion, claves(), &eventosLeidos(), &fichas()));
    }
    const QString t = mapa->value(id);
    return t.isEmpty() ? kGuion : t;
}

}  // namespace personalizado::calculo
