#include "userlistings/calculo/DatosPaso.h"

#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/db/KeyTable.h"
#include "core/db/Values.h"
#include "listings/columns/EventosListados.h"
#include "listings/columns/ProduccionAnimal.h"
#include "listings/columns/TipoGuardado.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include <QStringList>

using namespace Qt::StringLiterals;

namespace personalizado::calculo {

// The latest milk recording and the abortions, as the record classes'
// look-ups give them, for all the table's animals in one read each.

QHash<qint32, UltimoControl> UltimosControles(db::Connection& c, const QDate& proyeccion, const QString& claves,
                                             const std::vector<basListados::ControlLeido>* leidos, bool completos)
{
    QHash<qint32, UltimoControl> r;
    // Each listed animal's latest recording dated up to the projection day
    // (a time of day included), of two of one stored date the last in the
    // covering index (the higher litres), which the look-up's read by date
    // descending returns first: the dates from that index in its order (the
    // pass's shared read of it when given), then the chosen rows alone, only
    // when the figures the index lacks are asked for.
    std::vector<const basListados::ControlLeido*> elegidos;
    std::vector<basListados::ControlLeido> propios;
    if (!leidos)
        leidos = &(propios = basListados::LeerControlesLeche(c, claves));
    // "Fecha < ?" as SQLite compares a stored date with the bound day: a
    // number sorts before any text, a blob after; texts byte by byte.
    const QDate limite = proyeccion.addDays(1);
    const QByteArray limiteTexto = db::dateText(limite).toUtf8();
    auto antes = [&](const basListados::ControlLeido& x) {
        if (x.nula || x.tipo == basListados::kTipoBlob)
            return false;
        if (x.tipo != basListados::kTipoTexto)
            return true;
        return x.otra.isNull() ? x.dia < limite : x.otra.toUtf8() < limiteTexto;
    };
    const basListados::ControlLeido* grupo = nullptr;
    const basListados::ControlLeido* elegido = nullptr;
    for (const basListados::ControlLeido& x : *leidos) {
        if (!antes(x))
            continue;
        if (grupo && x.animal == grupo->animal && x.mismaFecha(*grupo)) {
            elegido = &x;
            continue;
        }
        if (grupo && x.animal != grupo->animal)
            elegidos.push_back(elegido);
        grupo = &x;
        elegido = &x;
    }
    if (elegido)
        elegidos.push_back(elegido);
    if (elegidos.empty())
        return r;
    if (!completos) {
        for (const basListados::ControlLeido* x : elegidos)
            r.insert(x->animal, {x->litros, 0, 0});
        return r;
    }
    QList<qint64> filas;
    filas.reserve(qsizetype(elegidos.size()));
    for (const basListados::ControlLeido* x : elegidos)
        filas << x->fila;
    const QString tabla = db::fillKeyTable(c, u"UltimosControlesPaso"_s, filas);
    db::Statement st = c.prepare(u"SELECT IDAnimal, Litros, DuracionOrdeno, CantidadComida FROM ControlLechero "
                                 "WHERE rowid IN (SELECT id FROM %1)"_s.arg(tabla));
    while (st.next())
        r.insert(qint32(st.int64(0)), {st.real(1), st.real(2), st.real(3)});
    return r;
}

QHash<qint32, qint64> AbortosHasta(db::Connection& c, const QDate& fecha, const QString& claves)
{
    QHash<qint32, qint64> r;
    db::Statement st = c.prepare(u"SELECT IDAnimal, COUNT(*) FROM Abortos WHERE Fecha < ? "
                                 "AND IDAnimal IN (SELECT id FROM %1) GROUP BY IDAnimal"_s.arg(claves));
    st.bindAll({fecha.addDays(1)});
    while (st.next())
        r.insert(qint32(st.int64(0)), st.int64(1));
    return r;
}

namespace {

// PotrerosEnFecha's names in key order, as the pass holds them: the key
// table and the statement both come in that order, so each name goes to
// its place with no hash of the flock to build and sort.
std::vector<std::pair<qint32, QString>> potrerosEnOrden(db::Connection& c, const QDate& dia, const QString& claves)
{
    // A stay ending on the day does not cover it; without a stay, the
    // paddock numbered 0 (the whole farm). Of the stays covering the day the
    // latest entry, and of one entry the later entered, from the covering
    // index alone: no sort per animal, no row fetched.
    QHash<qint64, QString> nombres;
    {
        db::Statement st = c.prepare(u"SELECT IDPotrero, Nombre FROM Potreros"_s);
        while (st.next())
            nombres.insert(st.int64(0), st.text(1));
    }
    const QString todos = nombres.value(0);
    const auto porClave = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::vector<std::pair<qint32, QString>> r;
    {
        db::Statement st = c.prepare(u"SELECT id FROM %1"_s.arg(claves));
        while (st.next())
            r.emplace_back(qint32(st.int64(0)), todos);
    }
    if (!std::is_sorted(r.begin(), r.end(), porClave))
        std::sort(r.begin(), r.end(), porClave);
    r.erase(std::unique(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.first == b.first; }), r.end());
    db::Statement st = c.prepare(
        u"SELECT k.id, x.IDPotrero, MAX(x.rowid) FROM %1 k JOIN Pastoreo x ON x.IDAnimal = k.id "
        "AND x.FechaEntrada = (SELECT s.FechaEntrada FROM Pastoreo s WHERE s.IDAnimal = k.id AND s.FechaEntrada < ?1 "
        "AND (s.FechaSalida IS NULL OR s.FechaSalida >= ?1) ORDER BY s.FechaEntrada DESC LIMIT 1) "
        "AND (x.FechaSalida IS NULL OR x.FechaSalida >= ?1) GROUP BY k.id"_s.arg(claves));
    st.bindAll({dia.addDays(1)});
    size_t j = 0;  // the next key's place
    while (st.next()) {
        // A paddock number matches a paddock's key only as a whole number.
        const db::CellType tipo = st.cellType(1);
        const qint32 id = qint32(st.int64(0));
        QString nombre = tipo == db::CellType::Null      ? todos
                         : tipo == db::CellType::Integer ? nombres.value(st.int64(1))
                                                         : QString();
        if (j >= r.size() || r[j].first != id)
            j = size_t(std::lower_bound(r.begin(), r.end(), std::pair{id, QString()}, porClave) - r.begin());
        if (j < r.size() && r[j].first == id)
            r[j].second = std::move(nombre);
        else
            r.insert(r.begin() + qsizetype(j), {id, std::move(nombre)});
        ++j;
    }
    return r;
}

}  // namespace

QHash<qint32, QString> PotrerosEnFecha(db::Connection& c, const QDate& dia, const QString& claves)
{
    QHash<qint32, QString> r;
    for (auto& [id, nombre] : potrerosEnOrden(c, dia, claves))
        r.insert(id, std::move(nombre));
    return r;
}

namespace {

// A stored date as SQLite orders it, for the rules below: a whole number
// before any text. A real is left to the statements (the shared read keeps
// no exact value of it); a blob is never before the bound day.
struct FechaSql {
    bool texto = false;
    qint64 numero = 0;
    QStringView t;
};
std::optional<FechaSql> fechaSql(const basListados::FechaLeida& f)
{
    if (f.tipo == basListados::kTipoTexto)
        return FechaSql{true, 0, f.texto};
    if (f.tipo != basListados::kTipoEntero)
        return std::nullopt;
    bool ok = false;
    const qint64 v = f.texto.toLongLong(&ok);  // the engine's decimal text of the stored number
    if (!ok)
        return std::nullopt;
    return FechaSql{false, v, {}};
}
int comparar(const FechaSql& a, const FechaSql& b)
{
    if (a.texto != b.texto)
        return a.texto ? 1 : -1;
    if (a.texto)
        return basListados::OrdenBinario(a.t, b.t);
    return a.numero < b.numero ? -1 : a.numero > b.numero ? 1 : 0;
}

// The first `n` characters of a text, as substr() counts them.
QString primeros(const QString& t, qsizetype n)
{
    qsizetype k = 0;
    for (qsizetype visto = 0; k < t.size() && visto < n; ++visto)
        k += t[k].isHighSurrogate() && k + 1 < t.size() && t[k + 1].isLowSurrogate() ? 2 : 1;
    return t.left(k);
}

// The findings as the statement below takes them from the shared read;
// false (nothing taken) where a stored form lies outside its rule.
bool hallazgosLeidos(db::Connection& c, const QDate& dia, const std::vector<basListados::PalpacionListada>& chequeos,
                     QHash<qint32, QString>& r)
{
    const QString limite = db::dateText(dia);
    if (limite.isEmpty())
        return false;  // bound as Null: left to the statement
    // Per animal (the read comes by animal, then entry) the latest dated
    // check before the day, of one date the last entered.
    std::vector<const basListados::PalpacionListada*> elegidos;
    const basListados::PalpacionListada* elegido = nullptr;
    std::optional<FechaSql> mejor;
    for (const basListados::PalpacionListada& x : chequeos) {
        if (elegido && x.animal != elegido->animal) {
            elegidos.push_back(elegido);
            elegido = nullptr;
        }
        if (!basListados::AntesDelDia(x.fecha, limite))
            continue;
        const std::optional<FechaSql> f = fechaSql(x.fecha);
        if (!f)
            return false;
        if (!elegido || comparar(*f, *mejor) >= 0) {
            elegido = &x;
            mejor = f;
        }
    }
    if (elegido)
        elegidos.push_back(elegido);
    QHash<qint64, QString> nombres;
    db::Statement st = c.prepare(u"SELECT IDHallazgo, Descripcion FROM ListaHallazgos"_s);
    while (st.next())
        nombres.insert(st.int64(0), st.text(1));
    for (const basListados::PalpacionListada* x : elegidos) {
        QStringList partes;
        // The key column holds a whole number as one: any other stored
        // value (a text that is no number, a fraction) names no finding.
        for (const basListados::EnteroLeido& h : x->hallazgos)
            if (h.tipo == basListados::kTipoEntero)
                if (const QString d = nombres.value(h.valor); !d.isEmpty())
                    partes << d;
        r.insert(x->animal, partes.join(u", "_s));
    }
    return true;
}

// Each animal's latest calving day as the statement below compares it
// (the first ten characters of the greatest stored date before `limite`);
// false where a stored form lies outside the rule.
bool ultimosPartos(const std::vector<basListados::PartoListado>& partos, const QString& limite,
                   QHash<qint32, QString>& r)
{
    const basListados::PartoListado* elegido = nullptr;
    std::optional<FechaSql> mejor;
    const auto anotar = [&] {
        if (elegido)
            r.insert(elegido->animal, primeros(elegido->fecha.texto, 10));
        elegido = nullptr;
    };
    for (const basListados::PartoListado& x : partos) {
        if (elegido && x.animal != elegido->animal)
            anotar();
        if (!basListados::AntesDelDia(x.fecha, limite))
            continue;
        const std::optional<FechaSql> f = fechaSql(x.fecha);
        if (!f)
            return false;
        if (!elegido || comparar(*f, *mejor) > 0) {
            elegido = &x;
            mejor = f;
        }
    }
    anotar();
    return true;
}

}  // namespace

QHash<qint32, QString> HallazgosAntesDe(db::Connection& c, const QDate& dia, const QString& claves,
                                        const std::vector<basListados::PalpacionListada>* chequeos)
{
    QHash<qint32, QString> r;
    if (chequeos && hallazgosLeidos(c, dia, *chequeos, r))
        return r;
    r.clear();
    db::Statement st = c.prepare(
        u"SELECT k.id, o.Descripcion, u.Descripcion, x.Descripcion, s.Descripcion FROM %1 k "
        "JOIN Palpaciones p ON p.rowid = (SELECT y.rowid FROM Palpaciones y WHERE y.IDAnimal = k.id "
        "AND y.Fecha IS NOT NULL AND y.Fecha < ?1 ORDER BY y.Fecha DESC, y.rowid DESC LIMIT 1) "
        "LEFT JOIN ListaHallazgos o ON o.IDHallazgo = p.IDHallazgoOvarico "
        "LEFT JOIN ListaHallazgos u ON u.IDHallazgo = p.IDHallazgoUtero "
        "LEFT JOIN ListaHallazgos x ON x.IDHallazgo = p.IDHallazgoCervix "
        "LEFT JOIN ListaHallazgos s ON s.IDHallazgo = p.IDHallazgoSecrecion"_s.arg(claves));
    st.bindAll({dia});
    while (st.next()) {
        const qint32 id = qint32(st.int64(0));
        if (r.contains(id))
            continue;
        QStringList partes;
        for (int i = 1; i <= 4; ++i)
            if (const QString d = st.text(i); !d.isEmpty())
                partes << d;
        r.insert(id, partes.join(u", "_s));
    }
    return r;
}

QHash<qint32, double> CondicionesEnFecha(db::Connection& c, const QDate& dia, const QString& claves,
                                         const std::vector<basListados::PartoListado>* partos)
{
    QHash<qint32, double> r;
    const QString limite = db::dateText(dia.addDays(1));
    QHash<qint32, QString> ultimos;
    if (partos && !limite.isEmpty() && ultimosPartos(*partos, limite, ultimos)) {
        // The chosen score's date against her latest calving day (or the
        // first day) as the statement compares the two: texts byte by
        // byte, a number before any text, a blob after.
        db::Statement st = c.prepare(
            u"SELECT k.id, c.Condicion, c.Fecha FROM %1 k "
            "JOIN CondicionCorporal c ON c.rowid = (SELECT x.rowid FROM CondicionCorporal x "
            "WHERE x.IDAnimal = k.id AND x.Fecha < ?1 ORDER BY x.Fecha DESC, x.rowid DESC LIMIT 1)"_s.arg(claves));
        st.bindAll({dia.addDays(1)});
        const QByteArray primero = QByteArrayLiteral("0001-01-01");
        while (st.next()) {
            if (st.isNull(1))
                continue;
            const qint32 id = qint32(st.int64(0));
            const db::CellType tipo = st.cellType(2);
            bool desde = tipo == db::CellType::Blob;
            if (tipo == db::CellType::Text) {
                const QByteArrayView t = st.utf8(2);
                const std::string_view fecha(t.data(), size_t(t.size()));
                const auto it = ultimos.constFind(id);
                const QByteArray parto = it == ultimos.cend() ? primero : it->toUtf8();
                desde = fecha >= std::string_view(parto.constData(), size_t(parto.size()));
            }
            if (desde)
                r.insert(id, st.real(1));
        }
        return r;
    }
    // The latest score from the day of her latest calving up to the date
    // (of one date the last entered): per animal one step down each covering
    // index from the date (the score's entry, the calving's day), then the
    // chosen score alone. Grouping every row of both indexes cost twice as
    // much. The unary plus keeps the stored date's comparison with the
    // calving's day free of the column's numeric affinity, as a bare MAX()
    // compares it.
    db::Statement st = c.prepare(
        u"SELECT k.id, c.Condicion FROM %1 k "
        "JOIN CondicionCorporal c ON c.rowid = (SELECT x.rowid FROM CondicionCorporal x "
        "WHERE x.IDAnimal = k.id AND x.Fecha < ?1 ORDER BY x.Fecha DESC, x.rowid DESC LIMIT 1) "
        "WHERE +c.Fecha >= IFNULL((SELECT substr(f, 1, 10) FROM (SELECT MAX(p.Fecha) AS f FROM Partos p "
        "WHERE p.IDAnimal = k.id AND p.Fecha IS NOT NULL AND p.Fecha < ?1)), '0001-01-01')"_s.arg(claves));
    st.bindAll({dia.addDays(1)});
    while (st.next())
        if (!st.isNull(1))
            r.insert(qint32(st.int64(0)), st.real(1));
    return r;
}

void DatosPaso::prever(const std::vector<const NombreCalculado*>& reglas)
{
    bool hallazgos = false, condiciones = false, categoria = false, reproductivas = false, leche = false;
    bool pesadas = false, crias = false;
    const int kCategoria = basListados::NumeroColumnaCalculada(u"Categoria"_s);
    const int kPartoVaca = basListados::NumeroColumnaCalculada(u"PartoVacaAño"_s);
    const int kPesos[] = {basListados::NumeroColumnaCalculada(u"Ganancia Diaria Peso"_s),
                          basListados::NumeroColumnaCalculada(u"GanPesoAcum"_s),
                          basListados::NumeroColumnaCalculada(u"Ganacia acumulada"_s)};
    for (const NombreCalculado* n : reglas) {
        if (!n)
            continue;
        const int comun =
            n->familia == Familia::Comun ? basListados::NumeroColumnaCalculada(QString::fromUtf16(n->comun)) : 0;
        const bool pesoComun = comun > 0 && std::find(std::begin(kPesos), std::end(kPesos), comun) != std::end(kPesos);
        // The listed animals' weighings, and the offspring's adjusted
        // weights the rate of calvings writes beside it.
        pesadas = pesadas || n->familia == Familia::Pesos || pesoComun;
        crias = crias || (comun > 0 && comun == kPartoVaca);
        hallazgos = hallazgos || (n->familia == Familia::Estancia && n->codigo == 1);
        condiciones = condiciones || (n->familia == Familia::Estancia && n->codigo == 2);
        categoria = categoria || (comun > 0 && comun == kCategoria);
        // These read the calvings and the checks through the shared read.
        reproductivas = reproductivas || n->familia == Familia::Secado || n->familia == Familia::Gestacion;
        leche = leche || n->familia == Familia::Leche;
    }
    chequeosCompartidos = hallazgos && reproductivas;
    partosCompartidos = int(condiciones) + int(categoria) + int(reproductivas || leche) >= 2;
    if (partosCompartidos && categoria)
        comunes.CompartirPartos();
    if (pesadas && crias)
        comunes.CompartirPesadasCrias();
    // The shared calculators' families may read the checks before the
    // findings' column asks: read with them, the findings come from there.
    if (hallazgos)
        if (basListados::EventosListados* e = comunes.EventosDeListados())
            e->ConHallazgos();
}

std::optional<QString> DatosPaso::celdaEstancia(int codigo, qint32 id)
{
    auto& mapa = estancias[size_t(codigo)];
    if (!mapa) {
        Carga carga(*this);
        if (codigo == 0) {
            mapa.emplace(potrerosEnOrden(c, periodo.proyeccion, claves()));
        } else if (codigo == 1) {
            basListados::EventosListados* e = comunes.EventosDeListados();
            const bool compartidos =
                e && (e->PalpacionesConHallazgos() || (chequeosCompartidos && !e->PalpacionesLeidas()));
            mapa.emplace(HallazgosAntesDe(c, periodo.proyeccion, claves(), compartidos ? &e->Palpaciones() : nullptr));
        } else {
            basListados::EventosListados* e = comunes.EventosDeListados();
            const bool compartidos = e && (e->PartosLeidos() || partosCompartidos);
            QHash<qint32, QString> textos;
            const QHash<qint32, double> cs =
                CondicionesEnFecha(c, periodo.proyeccion, claves(), compartidos ? &e->Partos() : nullptr);
            for (auto it = cs.cbegin(); it != cs.cend(); ++it)
                textos.insert(it.key(), db::formatNumber(*it, u"General Number"));
            mapa.emplace(textos);
        }
    }
    if (codigo == 2) {
        const QString t = mapa->value(id);
        return t.isEmpty() || t == u"0" ? kGuion : t;
    }
    return mapa->value(id);  // empty text when there is none
}

std::optional<QString> DatosPaso::celdaUltimoControl(int codigo, qint32 id)
{
    // The litres come with the shared read of the recordings; the milking
    // time and feed only from the rows, read when a column asks for them.
    if (!controles || (codigo != 0 && !controlesCompletos)) {
        Carga carga(*this);
        controlesCompletos = codigo != 0;
        controles.emplace(UltimosControles(c, periodo.proyeccion, claves(), comunes.ControlesLeche(), controlesCompletos));
    }
    // Without a recording the figures are 0, never "-".
    const UltimoControl u = controles->value(id);
    return db::formatNumber(codigo == 0 ? u.litros : codigo == 1 ? u.duracion : u.comida, u"General Number");
}

std::optional<QString> DatosPaso::celdaAbortos(qint32 id)
{
    if (!abortos) {
        Carga carga(*this);
        abortos = AbortosHasta(c, periodo.proyeccion, claves());
    }
    const qint64 n = abortos->value(id);
    return n == 0 ? kGuion : QString::number(n);
}

}  // namespace personalizado::calculo
