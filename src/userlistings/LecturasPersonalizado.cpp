#include "userlistings/SeleccionPersonalizado.h"

#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/KeyTable.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "listings/columns/ProduccionAnimal.h"
#include "listings/columns/ValoresAnimal.h"
#include "listings/pipeline/Incluidos.h"
#include "listings/pipeline/SeleccionListado.h"
#include "listings/pipeline/TablasListado.h"
#include "userlistings/IndicePorAnimal.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;

// The readings the criteria of a report take at its dates (reproductive
// states, ages, weights, groups, open days), for a whole set of animals at
// once; the judging of the criteria themselves is SeleccionPersonalizado.cpp.
namespace personalizado {

namespace {

// Each row's animal and its text as stored, read without typed values.
QHash<qint32, QString> textosCrudos(db::Connection& c, const QString& sql, const QVariantList& p = {})
{
    QHash<qint32, QString> r;
    db::Statement st = c.prepare(sql);
    st.bindAll(p);
    while (st.next())
        if (!st.isNull(1))
            r.insert(st.int32(0), QString::fromUtf8(st.utf8(1)));
    return r;
}

// The animals of the key table, driven from it: given a condition on the
// animal, the planner would scan every animal and look each one up in the
// keys.
QString deClaves(const QString& claves)
{
    return u" FROM %1 k CROSS JOIN Animales a ON a.IDAnimal = k.id"_s.arg(claves);
}

// The latest calving day before ?1 of the animal a (as the GROUP BY of the
// whole-flock forms gives it).
const QString kPartoAntes = u"(SELECT substr(MAX(p.Fecha), 1, 10) FROM Partos p WHERE p.IDAnimal = a.IDAnimal AND p.Fecha < ?1)"_s;

}  // namespace

QHash<qint32, QString> TextosIdentidad(db::Connection& c, const QString& item, const QString& claves)
{
    QString sql;
    if (item == u"Sexo"_s)
        sql = u"SELECT a.IDAnimal, CASE WHEN a.Sexo IS NOT NULL AND a.Sexo <> 0 THEN 'Hembras' ELSE 'Machos' END"_s
              + deClaves(claves);
    else if (item == u"Toro Padre"_s)
        sql = u"SELECT a.IDAnimal, p.Nombre"_s + deClaves(claves)
              + u" JOIN Animales p ON p.IDAnimal = a.IDPadre AND a.IDPadre <> 0"_s;
    else if (item == u"Vaca Madre"_s)
        sql = u"SELECT a.IDAnimal, m.Nombre"_s + deClaves(claves)
              + u" JOIN Animales m ON m.IDAnimal = a.IDMadre AND a.IDMadre <> 0"_s;
    else if (item == u"Microchip"_s)
        sql = u"SELECT a.IDAnimal, CASE WHEN IFNULL(a.NumeroMicrochip, '') <> '' THEN 'Tiene' ELSE 'No tiene' END"_s
              + deClaves(claves);
    else if (item == u"Familia"_s)
        sql = u"SELECT a.IDAnimal, a.Familia"_s + deClaves(claves);
    if (sql.isEmpty())
        return basListados::TextosIdentidad(c, item);
    return textosCrudos(c, sql);
}

namespace {

// The conception date of sb_FechaConcepcion, for the animal a only: no
// date of the reading bounds it.
const QString kConcepcion =
    u"(SELECT strftime('%Y-%m-%d', julianday(substr(pa.Fecha, 1, 10)) - pa.DiasGestacion) FROM Palpaciones pa "
    "WHERE pa.rowid = (SELECT x.rowid FROM Palpaciones x WHERE x.IDAnimal = a.IDAnimal AND x.DiasGestacion > 0 "
    "AND x.Fecha = (SELECT MAX(y.Fecha) FROM Palpaciones y WHERE y.IDAnimal = a.IDAnimal) ORDER BY x.rowid DESC LIMIT 1) "
    "AND pa.Fecha > IFNULL((SELECT MAX(z.Fecha) FROM Partos z WHERE z.IDAnimal = a.IDAnimal AND z.IDParto > 0), ''))"_s;

// The reproductive state of the animal a at ?1 (?2 the next day), with the
// conception date given.
QString estadoReproductivo(const QString& concepcion)
{
    return u"CASE WHEN a.Sexo IS NOT NULL AND a.Sexo = 0 THEN '&nbsp;' "
           "WHEN %1 IS NOT NULL THEN CASE WHEN %2 IS NOT NULL THEN 'P' "
           "  WHEN EXISTS (SELECT 1 FROM CaloresServicios s WHERE s.IDAnimal = a.IDAnimal AND s.EsServicio <> 0 "
           "    AND s.Fecha >= %1 AND s.Fecha < ?2) THEN 'S' ELSE 'V' END "
           "WHEN EXISTS (SELECT 1 FROM Palpaciones p WHERE p.IDAnimal = a.IDAnimal AND p.Fecha < ?2 "
           "  AND p.FechaPartoEsperado IS NOT NULL) THEN 'P' "
           "WHEN EXISTS (SELECT 1 FROM CaloresServicios s WHERE s.IDAnimal = a.IDAnimal AND s.EsServicio <> 0 "
           "  AND s.Fecha < ?2) THEN 'S' ELSE 'V' END"_s.arg(kPartoAntes, concepcion);
}

// The dates of a reading at several dates as a derived table (n, f1 the
// date, f2 the next day) of parameters from ?desde on, bound as the
// one-date forms bind theirs, so each compares as the parameter it stands
// for; `p` takes the values.
QString fechasLectura(const QList<QDate>& fechas, int desde, QVariantList& p)
{
    QStringList filas;
    for (int i = 0; i < fechas.size(); ++i) {
        const int k = desde + 2 * i;
        filas << u"SELECT %1 AS n, ?%2 AS f1, ?%3 AS f2"_s.arg(i).arg(k).arg(k + 1);
        p << fechas.at(i) << fechas.at(i).addDays(1);
    }
    return u"("_s + filas.join(u" UNION ALL "_s) + u")"_s;
}

// A one-date statement's parameters as the date table's columns.
QString aFechas(QString sql)
{
    return sql.replace(u"?1"_s, u"f.f1"_s).replace(u"?2"_s, u"f.f2"_s);
}

// Whether a statement's column holds a plain text of a day, which compares
// byte by byte as the statements compare it.
bool esDiaTexto(const db::Statement& st, int i)
{
    if (st.cellType(i) != db::CellType::Text)
        return false;
    const QByteArrayView t = st.utf8(i);
    return t.size() >= 10 && t[4] == '-'
           && std::none_of(t.begin(), t.end(), [](char ch) { return static_cast<unsigned char>(ch) > 0x7f; });
}

// A group's stay with a stored entry day, its days as stored.
struct Estancia {
    qint32 id = 0;
    QByteArray entrada;
    std::optional<QByteArray> salida;  // none while open
};

const QString kDelGrupo =
    u"g.IDGrupo = (SELECT IDGrupo FROM ListaGrupo WHERE Descripcion = ?1 ORDER BY IDGrupo LIMIT 1)"_s;

// The group's stays with an entry day (of the animals of the keys, when
// given); nullopt when a stored day is not a plain text, which the
// statement must judge.
std::optional<std::vector<Estancia>> estanciasGrupo(db::Connection& c, const QString& descripcion, const QString& claves)
{
    const QString deLasClaves = claves.isEmpty() ? QString() : u" AND g.IDAnimal IN (SELECT id FROM %1)"_s.arg(claves);
    db::Statement st =
        c.prepare(u"SELECT g.IDAnimal, g.FechaEntrada, g.FechaSalida FROM Grupos g WHERE "_s + kDelGrupo + deLasClaves);
    st.bindAll({descripcion});
    std::vector<Estancia> r;
    const auto texto = [&](int i) {
        return st.utf8(i).toByteArray();
    };
    while (st.next()) {
        // A stay without entry day is in no date's group.
        if (st.isNull(1))
            continue;
        const bool abierta = st.isNull(2);
        if (!esDiaTexto(st, 1) || (!abierta && !esDiaTexto(st, 2)))
            return std::nullopt;
        Estancia e;
        e.id = st.int32(0);
        e.entrada = texto(1);
        if (!abierta)
            e.salida = texto(2);
        r.push_back(std::move(e));
    }
    return r;
}

// The statement's text comparisons, byte by byte: in the group on the day
// before `siguiente`.
bool enLaEstancia(const Estancia& e, QByteArrayView siguiente)
{
    return QByteArrayView(e.entrada) < siguiente && (!e.salida || !(QByteArrayView(*e.salida) < siguiente));
}

}  // namespace

QHash<QDate, QSet<qint32>> AnimalesEnGrupoFechas(db::Connection& c, const QString& descripcion, const QList<QDate>& fechas,
                                                  const QString& claves)
{
    QHash<QDate, QSet<qint32>> r;
    for (const QDate& d : fechas)
        r[d];
    if (fechas.isEmpty())
        return r;
    const QString deLasClaves = claves.isEmpty() ? QString() : u" AND g.IDAnimal IN (SELECT id FROM %1)"_s.arg(claves);
    const QString& delGrupo = kDelGrupo;
    // The stays read once and each judged at every date here, while every
    // stored day is a plain text (the statement below judges any other form).
    if (const std::optional<std::vector<Estancia>> estancias = estanciasGrupo(c, descripcion, claves)) {
        for (const QDate& d : fechas) {
            const QByteArray siguiente = db::dateText(d.addDays(1)).toUtf8();
            QSet<qint32>& en = r[d];
            for (const Estancia& e : *estancias)
                if (enLaEstancia(e, siguiente))
                    en.insert(e.id);
        }
        return r;
    }
    QVariantList p{descripcion};
    const QString tabla = fechasLectura(fechas, 2, p);
    // The stays read once, each against every date, from the table itself:
    // the view's joins add only names, with a look-up per stay.
    db::Statement st = c.prepare(
        u"SELECT f.n, g.IDAnimal FROM Grupos g CROSS JOIN %1 f WHERE %2 AND g.FechaEntrada < f.f2 "
        "AND (g.FechaSalida IS NULL OR g.FechaSalida >= f.f2)%3"_s.arg(tabla, delGrupo, deLasClaves));
    st.bindAll(p);
    while (st.next())
        r[fechas.at(st.int32(0))].insert(st.int32(1));
    return r;
}

namespace {

// A stored day's text kept in its row, a day with its time of day at most:
// the rows of a whole flock's events are many, an allocation each costs.
struct DiaGuardado {
    static constexpr int kLargo = 26;
    char t[kLargo];
    quint8 n = 0;
    QByteArrayView vista() const { return QByteArrayView(t, n); }
    // Its first ten bytes (the day of a day with a time).
    QByteArrayView dia() const { return QByteArrayView(t, std::min<int>(n, 10)); }
};

// One dated row of an animal: its date as stored, its row number, and up to
// three yes/no columns of the statement (its own comparisons, so each reads
// as the template's statements read it).
struct FilaFechada {
    DiaGuardado fecha;
    qint64 fila = 0;
    bool b[3] = {false, false, false};
    bool operator<(const FilaFechada& o) const
    {
        return fecha.vista() != o.fecha.vista() ? fecha.vista() < o.fecha.vista() : fila < o.fila;
    }
};

// Each animal's dated rows of one kind (id, date, row number, then the
// yes/no columns), oldest first; false when a date is not a plain text of a
// day (a number, or a text the statement would read otherwise: the
// byte-wise comparisons below then would not be the statement's own) or is
// longer than a row keeps.
bool fechasPorAnimal(db::Connection& c, const QString& sql, QHash<qint32, std::vector<FilaFechada>>& r)
{
    db::Statement st = c.prepare(sql);
    const int banderas = std::min(3, st.columnCount() - 3);
    while (st.next()) {
        if (!esDiaTexto(st, 1))
            return false;
        const QByteArrayView dia = st.utf8(1);
        if (dia.size() > DiaGuardado::kLargo)
            return false;
        FilaFechada f;
        f.fecha.n = quint8(dia.size());
        std::memcpy(f.fecha.t, dia.data(), f.fecha.n);
        f.fila = st.int64(2);
        for (int i = 0; i < banderas; ++i)
            f.b[i] = st.int32(3 + i) != 0;
        r[st.int32(0)].push_back(std::move(f));
    }
    for (auto& v : r)
        std::sort(v.begin(), v.end());
    return true;
}

// kConcepcion IS NOT NULL from the animal's rows: its latest check (of the
// latest day with days of gestation, the last entered) is after its latest
// real calving and its conception day can be written.
bool concebida(const std::vector<FilaFechada>& palpaciones, const std::vector<FilaFechada>& partos)
{
    enum { kEsperado, kConDias, kDiaEscrito };
    if (palpaciones.empty())
        return false;
    const QByteArrayView ultimo = palpaciones.back().fecha.vista();
    const FilaFechada* elegida = nullptr;
    for (auto it = palpaciones.rbegin(); it != palpaciones.rend() && it->fecha.vista() == ultimo; ++it)
        if (it->b[kConDias]) {
            elegida = &*it;
            break;
        }
    if (!elegida || !elegida->b[kDiaEscrito])
        return false;
    // The latest calving with a number; none compares as an empty text.
    for (auto it = partos.rbegin(); it != partos.rend(); ++it)
        if (it->b[0])
            return ultimo > it->fecha.vista();
    return !ultimo.isEmpty();
}

using FilasPorAnimal = QHash<qint32, std::vector<FilaFechada>>;

// The calvings, services and pregnancy checks of the animals of the keys,
// as the states read them; false as fechasPorAnimal.
bool eventosPorAnimal(db::Connection& c, const QString& claves, FilasPorAnimal& partos, FilasPorAnimal& servicios,
                      FilasPorAnimal& palpaciones)
{
    // The keys drive each reading through the table's animal index: joined
    // plainly, the planner scans the whole event table, every animal's rows.
    const QString de = u" FROM %1 k CROSS JOIN %2 x ON x.IDAnimal = k.id WHERE x.Fecha IS NOT NULL"_s;
    // The heats and the checks are read from their covering indexes alone,
    // partial on this term: only a whole number equals a key, so it drops
    // no row the keys match.
    const QString cubriente = u" AND typeof(x.IDAnimal) = 'integer'"_s;
    return fechasPorAnimal(c, u"SELECT x.IDAnimal, x.Fecha, x.rowid, x.IDParto > 0"_s + de.arg(claves, u"Partos"_s), partos)
           && fechasPorAnimal(c, u"SELECT x.IDAnimal, x.Fecha, x.rowid"_s + de.arg(claves, u"CaloresServicios"_s)
                                     + u" AND x.EsServicio <> 0"_s + cubriente,
                              servicios)
           && fechasPorAnimal(c, u"SELECT x.IDAnimal, x.Fecha, x.rowid, x.FechaPartoEsperado IS NOT NULL, "
                                 "x.DiasGestacion > 0, strftime('%Y-%m-%d', julianday(substr(x.Fecha, 1, 10)) - "
                                 "x.DiasGestacion) IS NOT NULL"_s
                                     + de.arg(claves, u"Palpaciones"_s) + cubriente,
                              palpaciones);
}

// Each animal of the keys and whether it is a male.
std::vector<std::pair<qint32, bool>> machosDe(db::Connection& c, const QString& claves)
{
    std::vector<std::pair<qint32, bool>> r;
    db::Statement st = c.prepare(u"SELECT a.IDAnimal, a.Sexo IS NOT NULL AND a.Sexo = 0"_s + deClaves(claves));
    while (st.next())
        r.emplace_back(st.int32(0), st.int32(1) != 0);
    return r;
}

// What of an animal's state no date changes: whether it conceived after its
// latest calving, and its first check with an expected calving.
struct FijoDelEstado {
    bool concepcion = false;
    bool conEsperado = false;
    DiaGuardado esperado;
};

FijoDelEstado fijoDelEstado(bool macho, const std::vector<FilaFechada>& partos,
                            const std::vector<FilaFechada>& palpaciones)
{
    FijoDelEstado r;
    r.concepcion = !macho && concebida(palpaciones, partos);
    for (const FilaFechada& f : palpaciones)
        if (f.b[0]) {
            r.conEsperado = true;
            r.esperado = f.fecha;
            break;
        }
    return r;
}

// The state at the day `d1` (`d2` the next day's text) from the animal's
// calvings and services.
const QString& estadoEnElDia(bool macho, const FijoDelEstado& fijo, const std::vector<FilaFechada>& pa,
                             const std::vector<FilaFechada>& se, QByteArrayView d1, QByteArrayView d2)
{
    static const QString kMacho = u"&nbsp;"_s, kP = u"P"_s, kS = u"S"_s, kV = u"V"_s;
    const auto antes = [](const std::vector<FilaFechada>& v, QByteArrayView dia) {
        return std::lower_bound(v.begin(), v.end(), dia,
                                [](const FilaFechada& f, QByteArrayView d) { return f.fecha.vista() < d; });
    };
    if (macho)
        return kMacho;
    if (auto it = antes(pa, d1); it != pa.begin()) {
        // The day of the latest calving before the date.
        const QByteArrayView parto = std::prev(it)->fecha.dia();
        const auto s = antes(se, parto);
        return fijo.concepcion ? kP : s != se.end() && s->fecha.vista() < d2 ? kS : kV;
    }
    if (fijo.conEsperado && fijo.esperado.vista() < d2)
        return kP;
    if (!se.empty() && se.front().fecha.vista() < d2)
        return kS;
    return kV;
}

// The state of each animal (and whether it is a male) at every date, from
// its rows.
void estadosDeFilas(const QList<QDate>& fechas, const std::vector<std::pair<qint32, bool>>& machos,
                    const FilasPorAnimal& partos, const FilasPorAnimal& servicios, const FilasPorAnimal& palpaciones,
                    const std::function<void(qint32, int, const QString&)>& dar)
{
    std::vector<QByteArray> d1, d2;
    for (const QDate& d : fechas) {
        d1.push_back(db::dateText(d).toLatin1());
        d2.push_back(db::dateText(d.addDays(1)).toLatin1());
    }
    static const std::vector<FilaFechada> kNinguna;
    const auto de_ = [](const QHash<qint32, std::vector<FilaFechada>>& h, qint32 id) -> const std::vector<FilaFechada>& {
        const auto it = h.constFind(id);
        return it == h.cend() ? kNinguna : *it;
    };
    for (const auto& [id, macho] : machos) {
        const std::vector<FilaFechada>& pa = de_(partos, id);
        const std::vector<FilaFechada>& se = de_(servicios, id);
        const FijoDelEstado fijo = fijoDelEstado(macho, pa, de_(palpaciones, id));
        for (int i = 0; i < fechas.size(); ++i)
            dar(id, i, estadoEnElDia(macho, fijo, pa, se, d1[size_t(i)], d2[size_t(i)]));
    }
}

// The states of estadoReproductivo at every date from each animal's
// calvings, services and pregnancy checks read once (the statement reads
// them again for every animal and date, and its conception date with four
// look-ups); nullopt when a date is stored so that the statement must
// judge it.
bool estadosPorFilas(db::Connection& c, const QList<QDate>& fechas, const QString& claves,
                     const std::function<void(qint32, int, const QString&)>& dar,
                     const std::vector<std::pair<qint32, bool>>* machos = nullptr)
{
    FilasPorAnimal partos, servicios, palpaciones;
    if (!eventosPorAnimal(c, claves, partos, servicios, palpaciones))
        return false;
    // Each animal of the keys and whether it is a male: read here, or as
    // the caller read them (the same statement's answer).
    if (machos)
        estadosDeFilas(fechas, *machos, partos, servicios, palpaciones, dar);
    else
        estadosDeFilas(fechas, machosDe(c, claves), partos, servicios, palpaciones, dar);
    return true;
}

// The same by date and animal.
std::optional<QHash<QDate, QHash<qint32, QString>>> estadosPorFecha(db::Connection& c, const QList<QDate>& fechas,
                                                                    const QString& claves)
{
    QHash<QDate, QHash<qint32, QString>> r;
    for (const QDate& d : fechas)
        r[d];
    // Every date is in: the tables stay where they are.
    std::vector<QHash<qint32, QString>*> porDia;
    for (const QDate& d : fechas)
        porDia.push_back(&r[d]);
    if (!estadosPorFilas(c, fechas, claves, [&](qint32 id, int i, const QString& e) { porDia[size_t(i)]->insert(id, e); }))
        return std::nullopt;
    return r;
}

}  // namespace

// An animal whose events the run has read: its calvings and services and
// what of its state no date changes, worked out once for every period.
struct FichaEstado {
    bool enFinca = false;  // the farm has it
    bool macho = false;
    FijoDelEstado fijo;
    std::vector<FilaFechada> partos, servicios;
    unsigned vuelta = 0;  // the last reading that gave its state
};

struct EventosReproductivos::Datos {
    std::vector<FichaEstado> fichas;
    IndicePorAnimal fichaDe;  // every animal read
    unsigned vueltas = 0;
    bool conSentencia = false;  // a stored date needs the statement
    struct Textos {
        QSet<qint32> leidos;
        QHash<qint32, QString> textos;
    };
    QHash<QString, Textos> identidad;  // by item
    QSet<qint32> conNacido;
    QHash<qint32, Nacido> nacidos;  // of those born on a day the statement reads
    QHash<QString, std::optional<std::vector<Estancia>>> grupos;  // by description
    // The weighings, calvings and drying-offs by animal: no period end
    // bounds what they keep.
    LecturasInforme porAnimal{QList<QDate>(), u"EventosPorLeer"_s};
};

namespace {

// The animals, once each, that `leidos` lacks (then marked read) as a key
// table, or empty when there is none.
QString sinLeer(db::Connection& c, QSet<qint32>& leidos, const std::vector<qint32>& animales)
{
    QList<qint64> nuevos;
    for (qint32 id : animales)
        if (!leidos.contains(id)) {
            leidos.insert(id);
            nuevos << id;
        }
    return nuevos.isEmpty() ? QString() : db::fillKeyTable(c, u"EventosClaves"_s, nuevos);
}

}  // namespace

EventosReproductivos::EventosReproductivos() : m_d(std::make_unique<Datos>()) {}
EventosReproductivos::~EventosReproductivos() = default;

std::optional<QHash<qint32, QString>> EventosReproductivos::Estados(db::Connection& c, const QDate& fecha,
                                                                   const std::vector<qint32>& animales)
{
    Datos& d = *m_d;
    if (d.conSentencia)
        return std::nullopt;
    std::vector<qint32> nuevos;
    {
        QSet<qint32> vistos;
        for (qint32 id : animales)
            if (!d.fichaDe.contains(id) && !vistos.contains(id)) {
                vistos.insert(id);
                nuevos.push_back(id);
            }
    }
    if (!nuevos.empty()) {
        // The animals are marked read only once all of their rows are in.
        const QString claves = db::fillKeyTable(c, u"EventosClaves"_s, QList<qint64>(nuevos.begin(), nuevos.end()));
        FilasPorAnimal partos, servicios, palpaciones;
        const bool leidos = eventosPorAnimal(c, claves, partos, servicios, palpaciones);
        const std::vector<std::pair<qint32, bool>> machos = leidos ? machosDe(c, claves)
                                                                   : std::vector<std::pair<qint32, bool>>{};
        // The keys serve this reading alone.
        c.execute(u"DROP TABLE IF EXISTS "_s + claves);
        if (!leidos) {
            d.conSentencia = true;
            return std::nullopt;
        }
        // An animal the farm lacks is read too, and given no state.
        for (qint32 id : nuevos) {
            d.fichaDe.insert(id, int(d.fichas.size()));
            d.fichas.emplace_back();
        }
        for (const auto& [id, macho] : machos) {
            FichaEstado& f = d.fichas[size_t(d.fichaDe.buscar(id))];
            f.enFinca = true;
            f.macho = macho;
        }
        static const std::vector<FilaFechada> kNinguna;
        for (qint32 id : nuevos) {
            FichaEstado& f = d.fichas[size_t(d.fichaDe.buscar(id))];
            if (!f.enFinca)
                continue;
            f.partos = partos.take(id);
            f.servicios = servicios.take(id);
            const auto pl = palpaciones.constFind(id);
            f.fijo = fijoDelEstado(f.macho, f.partos, pl == palpaciones.cend() ? kNinguna : *pl);
        }
    }
    const QByteArray d1 = db::dateText(fecha).toLatin1(), d2 = db::dateText(fecha.addDays(1)).toLatin1();
    const unsigned vuelta = ++d.vueltas;
    QHash<qint32, QString> r;
    r.reserve(qsizetype(animales.size()));
    for (qint32 id : animales) {
        FichaEstado& f = d.fichas[size_t(d.fichaDe.buscar(id))];
        if (f.vuelta == vuelta)
            continue;
        f.vuelta = vuelta;
        if (f.enFinca)
            r.insert(id, estadoEnElDia(f.macho, f.fijo, f.partos, f.servicios, d1, d2));
    }
    return r;
}

QHash<qint32, QString> EstadosReproductivos(db::Connection& c, const QDate& proyeccion, const QString& claves)
{
    // Each animal's events read once through the tables' animal indexes
    // beat the statement's look-ups, at one date too (measured on the saved
    // listing's ewes); the statement judges a date stored otherwise.
    if (auto porFilas = estadosPorFecha(c, {proyeccion}, claves))
        return porFilas->value(proyeccion);
    return textosCrudos(c, u"SELECT a.IDAnimal, "_s + estadoReproductivo(kConcepcion) + deClaves(claves),
                        {proyeccion, proyeccion.addDays(1)});
}

QHash<QDate, QHash<qint32, QString>> EstadosReproductivosFechas(db::Connection& c, const QList<QDate>& proyecciones,
                                                                const QString& claves)
{
    QHash<QDate, QHash<qint32, QString>> r;
    for (const QDate& d : proyecciones)
        r[d];
    if (proyecciones.isEmpty())
        return r;
    if (auto porFilas = estadosPorFecha(c, proyecciones, claves))
        return *std::move(porFilas);
    QVariantList p;
    const QString tabla = fechasLectura(proyecciones, 1, p);
    // The conception date once per animal, then the state at each date.
    c.execute(u"DROP TABLE IF EXISTS temp.LecturasConcepcion"_s);
    c.execute(u"CREATE TEMP TABLE LecturasConcepcion AS SELECT a.IDAnimal AS id, %1 AS fc"_s.arg(kConcepcion)
              + deClaves(claves));
    db::Statement st = c.prepare(u"SELECT f.n, a.IDAnimal, "_s + aFechas(estadoReproductivo(u"x.fc"_s))
                                 + u" FROM %1 f, temp.LecturasConcepcion x JOIN Animales a ON a.IDAnimal = x.id"_s.arg(tabla));
    st.bindAll(p);
    while (st.next())
        if (!st.isNull(2))
            r[proyecciones.at(st.int32(0))].insert(st.int32(1), QString::fromUtf8(st.utf8(2)));
    st.reset();
    c.execute(u"DROP TABLE IF EXISTS temp.LecturasConcepcion"_s);
    return r;
}

QHash<qint32, QString> LactantesSecas(db::Connection& c, const QDate& proyeccion, const QString& claves)
{
    QHash<qint32, QString> r;
    db::Statement st = c.prepare(
        u"SELECT x.IDAnimal, x.Sexo, x.Parto, EXISTS (SELECT 1 FROM Secado s WHERE s.IDAnimal = x.IDAnimal "
        "AND s.Fecha >= x.Parto AND s.Fecha < ?2) FROM (SELECT a.IDAnimal AS IDAnimal, a.Sexo AS Sexo, %1 AS Parto"_s.arg(
            kPartoAntes)
        + deClaves(claves) + u") x"_s);
    st.bindAll({proyeccion, proyeccion.addDays(1)});
    while (st.next()) {
        const qint32 id = st.int32(0);
        // An unknown sex counts as female.
        if (!st.isNull(1) && st.int32(1) == 0)
            r.insert(id, u"&nbsp;"_s);
        else if (!st.isNull(2))
            r.insert(id, st.int32(3) != 0 ? u"Seca"_s : u"Lactante"_s);
        else
            r.insert(id, u"-"_s);
    }
    return r;
}

QHash<qint32, double> UltimosPesos(db::Connection& c, const QDate& fecha, const QString& claves)
{
    return basListados::ValoresPorAnimal(
        c,
        u"SELECT a.IDAnimal, (SELECT p.Peso FROM Pesajes p WHERE p.IDAnimal = a.IDAnimal AND p.Fecha < ?1 "
        "AND p.Peso IS NOT NULL ORDER BY p.Fecha DESC, p.Peso DESC, p.rowid DESC LIMIT 1)"_s
            + deClaves(claves),
        {fecha.addDays(1)});
}

namespace {

const QString kEdadMeses = u"(julianday(substr(IFNULL(a.FechaDeSalida, ?1), 1, 10)) - "
                           "julianday(substr(a.Nacimiento, 1, 10))) / 30.416"_s;

}  // namespace

QHash<qint32, double> EdadesMeses(db::Connection& c, const QDate& proyeccion, const QString& claves)
{
    return basListados::ValoresPorAnimal(c,
                                         u"SELECT a.IDAnimal, "_s + kEdadMeses + deClaves(claves)
                                             + u" WHERE a.Nacimiento IS NOT NULL"_s,
                                         {proyeccion});
}

namespace {

// The julian day of each date as the one-date statement takes it (?1).
std::vector<std::optional<double>> diasJulianos(db::Connection& c, const QList<QDate>& fechas)
{
    std::vector<std::optional<double>> r;
    db::Statement dia = c.prepare(u"SELECT julianday(substr(?1, 1, 10))"_s);
    for (const QDate& d : fechas) {
        dia.reset();
        dia.bind(1, d);
        std::optional<double> v;
        if (dia.next() && !dia.isNull(0))
            v = dia.real(0);
        r.push_back(v);
    }
    return r;
}

// Each animal of the key table with a birth day, by the julian days the
// one-date statement reads.
void leerNacidos(db::Connection& c, const QString& claves, const std::function<void(qint32, const Nacido&)>& dar)
{
    db::Statement st = c.prepare(u"SELECT a.IDAnimal, a.FechaDeSalida IS NULL, julianday(substr(a.FechaDeSalida, 1, 10)), "
                                 "julianday(substr(a.Nacimiento, 1, 10))"_s
                                 + deClaves(claves) + u" WHERE a.Nacimiento IS NOT NULL"_s);
    while (st.next()) {
        if (st.isNull(3))
            continue;
        Nacido n;
        n.enFinca = st.int32(1) != 0;
        if (!n.enFinca && st.isNull(2))
            continue;
        n.salida = st.real(2);
        n.nacimiento = st.real(3);
        dar(st.int32(0), n);
    }
}

// The statement's own arithmetic on those julian days: the same double.
std::optional<double> edadMeses(const Nacido& n, const std::optional<double>& fin)
{
    if (n.enFinca && !fin)
        return std::nullopt;
    return ((n.enFinca ? *fin : n.salida) - n.nacimiento) / 30.416;
}

}  // namespace

QHash<QDate, QHash<qint32, double>> EdadesMesesFechas(db::Connection& c, const QList<QDate>& proyecciones,
                                                      const QString& claves)
{
    QHash<QDate, QHash<qint32, double>> r;
    for (const QDate& d : proyecciones)
        r[d];
    if (proyecciones.isEmpty())
        return r;
    // The days' and each animal's julian days once.
    const std::vector<std::optional<double>> fin = diasJulianos(c, proyecciones);
    // Every date is in: the tables stay where they are.
    std::vector<QHash<qint32, double>*> porDia;
    for (const QDate& d : proyecciones)
        porDia.push_back(&r[d]);
    leerNacidos(c, claves, [&](qint32 id, const Nacido& n) {
        for (size_t i = 0; i < fin.size(); ++i)
            if (const std::optional<double> e = edadMeses(n, fin[i]))
                porDia[i]->insert(id, *e);
    });
    return r;
}

const QHash<qint32, QString>& EventosReproductivos::Identidad(db::Connection& c, const QString& item,
                                                             const std::vector<qint32>& animales)
{
    Datos::Textos& t = m_d->identidad[item];
    QSet<qint32> antes = t.leidos;
    if (const QString claves = sinLeer(c, t.leidos, animales); !claves.isEmpty()) {
        try {
            const QHash<qint32, QString> leidos = TextosIdentidad(c, item, claves);
            c.execute(u"DROP TABLE IF EXISTS "_s + claves);  // the keys serve this reading alone
            for (auto it = leidos.cbegin(); it != leidos.cend(); ++it)
                t.textos.insert(it.key(), it.value());
        } catch (...) {
            t.leidos = std::move(antes);  // read again the next time
            throw;
        }
    }
    return t.textos;
}

QHash<qint32, double> EventosReproductivos::Edades(db::Connection& c, const QDate& fecha,
                                                   const std::vector<qint32>& animales)
{
    Datos& d = *m_d;
    QSet<qint32> antes = d.conNacido;
    if (const QString claves = sinLeer(c, d.conNacido, animales); !claves.isEmpty()) {
        try {
            leerNacidos(c, claves, [&](qint32 id, const Nacido& n) { d.nacidos.insert(id, n); });
            c.execute(u"DROP TABLE IF EXISTS "_s + claves);
        } catch (...) {
            d.conNacido = std::move(antes);
            throw;
        }
    }
    const std::optional<double> fin = diasJulianos(c, {fecha}).front();
    QHash<qint32, double> r;
    r.reserve(qsizetype(animales.size()));
    for (qint32 id : animales)
        if (const auto it = d.nacidos.constFind(id); it != d.nacidos.cend())
            if (const std::optional<double> e = edadMeses(*it, fin))
                r.insert(id, *e);
    return r;
}

std::optional<QSet<qint32>> EventosReproductivos::EnGrupo(db::Connection& c, const QString& descripcion,
                                                          const QDate& fecha)
{
    auto it = m_d->grupos.find(descripcion);
    if (it == m_d->grupos.end())
        it = m_d->grupos.insert(descripcion, estanciasGrupo(c, descripcion, {}));
    if (!*it)
        return std::nullopt;
    const QByteArray siguiente = db::dateText(fecha.addDays(1)).toUtf8();
    QSet<qint32> r;
    for (const Estancia& e : **it)
        if (enLaEstancia(e, siguiente))
            r.insert(e.id);
    return r;
}

std::optional<QHash<qint32, double>> EventosReproductivos::Pesos(db::Connection& c, const QDate& fecha,
                                                                const std::vector<qint32>& animales)
{
    auto r = m_d->porAnimal.Pesos(c, fecha, animales);
    c.execute(u"DROP TABLE IF EXISTS temp.EventosPorLeer"_s);  // the keys serve this reading alone
    return r;
}

std::optional<QHash<qint32, QString>> EventosReproductivos::Lactancias(db::Connection& c, const QDate& fecha,
                                                                       const std::vector<qint32>& animales)
{
    auto r = m_d->porAnimal.Lactancias(c, fecha, animales);
    c.execute(u"DROP TABLE IF EXISTS temp.EventosPorLeer"_s);
    return r;
}

bool LecturasInforme::Cubre(db::Connection& c, const QDate& fecha, const std::vector<qint32>& animales)
{
    if (!m_fechas.contains(fecha))
        return false;
    if (m_claves.isEmpty()) {
        m_animales = QSet<qint32>(animales.begin(), animales.end());
        m_primeros = animales;
        m_claves = db::fillKeyTable(c, u"LecturasClaves"_s, QList<qint64>(animales.begin(), animales.end()));
        return true;
    }
    // A report's judgings mostly start from the first one's rows: compared
    // whole, they need no look-up each.
    return animales == m_primeros
           || std::all_of(animales.begin(), animales.end(), [&](qint32 id) { return m_animales.contains(id); });
}

const QSet<qint32>& LecturasInforme::EnGrupo(db::Connection& c, const QString& descripcion, const QDate& fecha)
{
    auto it = m_grupos.find(descripcion);
    if (it == m_grupos.end())
        it = m_grupos.insert(descripcion, AnimalesEnGrupoFechas(c, descripcion, m_fechas, m_claves));
    return (*it)[fecha];
}

const std::vector<LecturasInforme::DelAnimal>& LecturasInforme::delAnimal(db::Connection& c)
{
    if (!m_delAnimal) {
        // TextosIdentidad's sex, estadosPorFilas' male and leerNacidos' days,
        // each as its own statement reads it.
        std::vector<DelAnimal> r;
        db::Statement st = c.prepare(u"SELECT a.IDAnimal, a.Sexo IS NOT NULL AND a.Sexo <> 0, a.Sexo IS NOT NULL AND a.Sexo = 0, "
                                     "a.FechaDeSalida IS NULL, julianday(substr(a.FechaDeSalida, 1, 10)), "
                                     "CASE WHEN a.Nacimiento IS NOT NULL THEN julianday(substr(a.Nacimiento, 1, 10)) END"_s
                                     + deClaves(m_claves));
        while (st.next()) {
            DelAnimal d;
            d.id = st.int32(0);
            d.hembra = st.int32(1) != 0;
            d.macho = st.int32(2) != 0;
            const bool enFinca = st.int32(3) != 0;
            if (!st.isNull(5) && (enFinca || !st.isNull(4))) {
                Nacido n;
                n.enFinca = enFinca;
                n.salida = st.real(4);
                n.nacimiento = st.real(5);
                d.nacido = n;
            }
            r.push_back(d);
        }
        m_delAnimal = std::move(r);
    }
    return *m_delAnimal;
}

const QHash<qint32, QString>& LecturasInforme::Identidad(db::Connection& c, const QString& item)
{
    auto it = m_identidad.find(item);
    if (it == m_identidad.end()) {
        if (item == u"Sexo"_s) {
            static const QString kHembras = u"Hembras"_s, kMachos = u"Machos"_s;
            QHash<qint32, QString> sexos;
            sexos.reserve(qsizetype(delAnimal(c).size()));
            for (const DelAnimal& d : delAnimal(c))
                sexos.insert(d.id, d.hembra ? kHembras : kMachos);
            it = m_identidad.insert(item, std::move(sexos));
        } else {
            it = m_identidad.insert(item, TextosIdentidad(c, item, m_claves));
        }
    }
    return *it;
}

bool LecturasInforme::EstadosEnMemoria(db::Connection& c)
{
    if (!m_estadosLeidos) {
        m_estadosLeidos = true;
        std::vector<const QString*> letras;
        const auto n = size_t(m_fechas.size());
        std::vector<std::pair<qint32, bool>> machos;
        machos.reserve(delAnimal(c).size());
        for (const DelAnimal& d : delAnimal(c))
            machos.emplace_back(d.id, d.macho);
        // An animal's dates come one after another: its place is sought once.
        qint32 ultimo = 0;
        int pos = -1;
        m_enMemoria = estadosPorFilas(c, m_fechas, m_claves, [&](qint32 id, int i, const QString& e) {
            if (pos < 0 || id != ultimo) {
                auto it = m_posEstado.constFind(id);
                if (it == m_posEstado.cend()) {
                    it = m_posEstado.insert(id, int(letras.size() / n));
                    letras.resize(letras.size() + n, nullptr);
                }
                ultimo = id;
                pos = *it;
            }
            letras[size_t(pos) * n + size_t(i)] = &e;
        }, &machos);
        m_letras = std::move(letras);
    }
    return m_enMemoria;
}

const QString* LecturasInforme::Estado(int dia, qint32 id) const
{
    const auto it = m_posEstado.constFind(id);
    return it == m_posEstado.cend() ? nullptr : m_letras[size_t(*it) * size_t(m_fechas.size()) + size_t(dia)];
}

int LecturasInforme::Dia(const QDate& fecha) const { return int(m_fechas.indexOf(fecha)); }

const QHash<qint32, QString>& LecturasInforme::Estados(db::Connection& c, const QDate& fecha)
{
    if (!m_estados)
        m_estados = EstadosReproductivosFechas(c, m_fechas, m_claves);
    return (*m_estados)[fecha];
}

QHash<qint32, double> LecturasInforme::Edades(db::Connection& c, const QDate& fecha, const std::vector<qint32>& animales)
{
    if (!m_edadesLeidas) {
        m_edadesLeidas = true;
        m_finEdades = diasJulianos(c, m_fechas);
        for (const DelAnimal& d : delAnimal(c))
            if (d.nacido)
                m_nacidos.insert(d.id, *d.nacido);
    }
    QHash<qint32, double> r;
    const qsizetype i = m_fechas.indexOf(fecha);
    if (i < 0)
        return r;
    r.reserve(qsizetype(animales.size()));
    for (qint32 id : animales)
        if (const auto it = m_nacidos.constFind(id); it != m_nacidos.cend())
            if (const std::optional<double> e = edadMeses(*it, m_finEdades[size_t(i)]))
                r.insert(id, *e);
    return r;
}



namespace {

// sb_FechaConcepcion, sb_UltimoParto and sb_FechaApta for the animal a,
// none bounded by the reading's date.
const QString kConcepcionAbiertos =
    u"(SELECT strftime('%Y-%m-%d', julianday(substr(pa.Fecha, 1, 10)) - pa.DiasGestacion) FROM Palpaciones pa "
    "WHERE pa.rowid = (SELECT x.rowid FROM Palpaciones x WHERE x.IDAnimal = a.IDAnimal AND x.DiasGestacion > 0 "
    "AND x.Fecha = (SELECT MAX(y.Fecha) FROM Palpaciones y WHERE y.IDAnimal = a.IDAnimal) ORDER BY x.rowid DESC LIMIT 1) "
    "AND pa.Fecha > IFNULL((SELECT MAX(z.Fecha) FROM Partos z WHERE z.IDAnimal = a.IDAnimal AND z.IDParto > 0), ''))"_s;
const QString kUltimoPartoAbiertos = u"(SELECT q.Fecha FROM Partos q WHERE q.IDAnimal = a.IDAnimal AND q.IDParto > 0 "
                                     "AND q.Fecha IS NOT NULL ORDER BY q.Fecha DESC, q.IDParto DESC LIMIT 1)"_s;
// The day the female a was fit for breeding: her birth plus the months of
// EdadAptaNovillas, bound as parameter `n`.
QString aptaAbiertos(int n)
{
    return u"(CASE WHEN ?%1 > 0 AND (a.Sexo IS NULL OR a.Sexo <> 0) AND a.Nacimiento IS NOT NULL "
           "THEN strftime('%Y-%m-%d', substr(a.Nacimiento, 1, 10), '+' || ?%1 || ' months') END)"_s.arg(n);
}

// The whole months of EdadAptaNovillas (its fraction dropped, as a whole
// number of months is what a date moves by); 0 without the setting.
qint64 mesesAptaNovillas(db::Connection& c)
{
    const std::optional<double> m = CParametrosVarios::EdadAptaNovillas(c);
    return m && std::isfinite(*m) ? qint64(std::trunc(*m)) : 0;
}

// The open days of the animal a at ?1: `parto` whether it calved before,
// `fc`, `up`, `fa` the three dates above.
QString diasAbiertos(const QString& parto, const QString& fc, const QString& up, const QString& fa)
{
    return u"CASE WHEN a.Sexo IS NULL THEN 0 WHEN a.Sexo = 0 THEN -1 "
           "WHEN %1 THEN "
           "  CAST(round(julianday(IFNULL(%2, ?1)) - julianday(substr(%3, 1, 10))) AS INTEGER) "
           "ELSE CASE WHEN %4 IS NULL THEN -1 "
           "  ELSE MAX(-1, CAST(round(julianday(IFNULL(%2, ?1)) - julianday(%4)) AS INTEGER)) END END"_s.arg(parto, fc, up,
                                                                                                             fa);
}

}  // namespace

QHash<qint32, double> DiasAbiertosAnimales(db::Connection& c, const QDate& fecha, const QString& claves)
{
    return basListados::ValoresPorAnimal(
        c,
        u"SELECT a.IDAnimal, "_s
            + diasAbiertos(u"EXISTS (SELECT 1 FROM Partos p WHERE p.IDAnimal = a.IDAnimal AND p.Fecha < ?1)"_s,
                           kConcepcionAbiertos, kUltimoPartoAbiertos, aptaAbiertos(2))
            + deClaves(claves),
        {fecha, mesesAptaNovillas(c)});
}

QString LecturasInforme::porLeer(db::Connection& c, QSet<qint32>& leidos, const std::vector<qint32>& animales)
{
    QList<qint64> nuevos;
    for (qint32 id : animales)
        if (!leidos.contains(id)) {
            leidos.insert(id);
            nuevos << id;
        }
    return nuevos.isEmpty() ? QString() : db::fillKeyTable(c, m_porLeer, nuevos);
}

std::optional<QHash<qint32, double>> LecturasInforme::Pesos(db::Connection& c, const QDate& fecha,
                                                            const std::vector<qint32>& animales)
{
    if (m_pesosPorSentencia)
        return std::nullopt;
    if (const QString claves = porLeer(c, m_conPesos, animales); !claves.isEmpty()) {
        // The weighed rows from the animal-and-day index, as UltimosPesos
        // reads them.
        db::Statement st = c.prepare(u"SELECT a.IDAnimal, p.Fecha, p.rowid, p.Peso"_s + deClaves(claves)
                                     + u" JOIN Pesajes p INDEXED BY ix_Pesajes_IDAnimal_Fecha_Peso ON p.IDAnimal = a.IDAnimal "
                                       "WHERE p.Fecha IS NOT NULL AND p.Peso IS NOT NULL"_s);
        QSet<qint32> leidos;
        while (st.next()) {
            if (!esDiaTexto(st, 1)) {
                m_pesosPorSentencia = true;
                return std::nullopt;
            }
            const qint32 id = st.int32(0);
            leidos.insert(id);
            m_pesajes[id].push_back({st.utf8(1).toByteArray(), st.int64(2), st.real(3)});
        }
        for (qint32 id : leidos) {
            auto& v = m_pesajes[id];
            std::sort(v.begin(), v.end(), [](const Pesaje& x, const Pesaje& y) {
                return std::tie(x.fecha, x.peso, x.fila) < std::tie(y.fecha, y.peso, y.fila);
            });
        }
    }
    // Of the weighings before the next day, the last of the latest moment
    // (the heaviest), as UltimosPesos reads them.
    const QByteArray hasta = db::dateText(fecha.addDays(1)).toLatin1();
    QHash<qint32, double> r;
    for (qint32 id : animales) {
        const auto it = m_pesajes.constFind(id);
        if (it == m_pesajes.cend())
            continue;
        const std::vector<Pesaje>& v = *it;
        const auto menor = [](const Pesaje& x, const QByteArray& d) { return x.fecha < d; };
        auto fin = std::lower_bound(v.begin(), v.end(), hasta, menor);
        if (fin == v.begin())
            continue;
        r.insert(id, std::prev(fin)->peso);
    }
    return r;
}

std::optional<QHash<qint32, QString>> LecturasInforme::Lactancias(db::Connection& c, const QDate& fecha,
                                                                   const std::vector<qint32>& animales)
{
    if (m_lactanciaPorSentencia)
        return std::nullopt;
    if (const QString claves = porLeer(c, m_conLactancia, animales); !claves.isEmpty()) {
        db::Statement sexo = c.prepare(u"SELECT a.IDAnimal, a.Sexo"_s + deClaves(claves));
        while (sexo.next())
            // An unknown sex counts as female.
            m_lactancias[sexo.int32(0)].macho = !sexo.isNull(1) && sexo.int32(1) == 0;
        for (const bool partos : {true, false}) {
            db::Statement st = c.prepare(u"SELECT a.IDAnimal, x.Fecha"_s + deClaves(claves)
                                         + u" JOIN %1 x ON x.IDAnimal = a.IDAnimal WHERE x.Fecha IS NOT NULL"_s.arg(
                                             partos ? u"Partos"_s : u"Secado"_s));
            while (st.next()) {
                if (!esDiaTexto(st, 1)) {
                    m_lactanciaPorSentencia = true;
                    return std::nullopt;
                }
                Lactancia& l = m_lactancias[st.int32(0)];
                (partos ? l.partos : l.secados)
                    .emplace_back(st.utf8(1).toByteArray());
            }
        }
        for (qint32 id : animales)
            if (auto it = m_lactancias.find(id); it != m_lactancias.end()) {
                std::sort(it->partos.begin(), it->partos.end());
                std::sort(it->secados.begin(), it->secados.end());
            }
    }
    // The latest calving day before the date, and a drying-off from it up to
    // the date.
    const QByteArray dia = db::dateText(fecha).toLatin1();
    const QByteArray siguiente = db::dateText(fecha.addDays(1)).toLatin1();
    static const QString kMacho = u"&nbsp;"_s, kSeca = u"Seca"_s, kLactante = u"Lactante"_s, kSin = u"-"_s;
    QHash<qint32, QString> r;
    for (qint32 id : animales) {
        const auto it = m_lactancias.constFind(id);
        if (it == m_lactancias.cend())
            continue;  // not an animal of the farm
        if (it->macho) {
            r.insert(id, kMacho);
            continue;
        }
        const auto p = std::lower_bound(it->partos.begin(), it->partos.end(), dia);
        if (p == it->partos.begin()) {
            r.insert(id, kSin);
            continue;
        }
        const QByteArray parto = std::prev(p)->left(10);
        const auto s = std::lower_bound(it->secados.begin(), it->secados.end(), parto);
        r.insert(id, s != it->secados.end() && *s < siguiente ? kSeca : kLactante);
    }
    return r;
}

QHash<qint32, double> LecturasInforme::DiasAbiertos(db::Connection& c, const QDate& fecha,
                                                    const std::vector<qint32>& animales)
{
    // What no date bounds, once per animal: the three dates and its first
    // calving (it calved before the date when that one is earlier).
    if (m_conAbiertos.isEmpty())
        c.execute(u"DROP TABLE IF EXISTS temp.LecturasAbiertos"_s);
    if (const QString claves = porLeer(c, m_conAbiertos, animales); !claves.isEmpty()) {
        const qint64 meses = mesesAptaNovillas(c);
        c.execute(u"CREATE TEMP TABLE IF NOT EXISTS LecturasAbiertos AS SELECT a.IDAnimal AS id, %1 AS fc, %2 AS up, "
                  "%3 AS fa, (SELECT MIN(p.Fecha) FROM Partos p WHERE p.IDAnimal = a.IDAnimal) AS primero FROM Animales a "
                  "WHERE 0"_s.arg(kConcepcionAbiertos, kUltimoPartoAbiertos, aptaAbiertos(1)),
                  {meses});
        c.execute(u"INSERT INTO temp.LecturasAbiertos SELECT a.IDAnimal, %1, %2, %3, "
                  "(SELECT MIN(p.Fecha) FROM Partos p WHERE p.IDAnimal = a.IDAnimal)"_s.arg(
                      kConcepcionAbiertos, kUltimoPartoAbiertos, aptaAbiertos(1))
                  + deClaves(claves),
                  {meses});
    }
    const QString claves = db::fillKeyTable(c, u"LecturasAbiertosClaves"_s, QList<qint64>(animales.begin(), animales.end()));
    return basListados::ValoresPorAnimal(
        c,
        u"SELECT a.IDAnimal, "_s + diasAbiertos(u"x.primero < ?1"_s, u"x.fc"_s, u"x.up"_s, u"x.fa"_s) + deClaves(claves)
            + u" JOIN temp.LecturasAbiertos x ON x.id = a.IDAnimal"_s,
        {fecha});
}

}  // namespace personalizado
