#include "userlistings/calculo/DatosPaso.h"

#include "core/db/Connection.h"
#include "core/db/KeyTable.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace personalizado::calculo {

// Pedigree and identification: the values the pedigree work table would
// hold, walked in memory from one read of the animals' parents, then the
// ancestors' own texts, so the pass never rebuilds that table.

namespace {

// The ancestors' ear tags (each one's first row) into their places.
void leerOrejeras(db::Connection& c, const QString& claves, const QHash<qint64, int>& lugares, PedigrisLeidos& r)
{
    db::Statement st = c.prepare(
        u"SELECT IDAnimal, Orejera FROM Identificacion WHERE IDAnimal IN (SELECT id FROM %1) "
        "ORDER BY IDAnimal, rowid"_s.arg(claves));
    qint64 anterior = 0;  // its first row counts
    while (st.next())
        if (const qint64 id = st.int64(0); id != anterior) {
            anterior = id;
            r.textos[size_t(lugares.value(id))].orejera = st.text(1);
        }
}

}  // namespace

PedigrisLeidos LeerPedigris(db::Connection& c, const QList<qint64>& animales, const FichasListadas* fichas,
                            bool conOrejeras)
{
    // The parents (numbers only) of the listed animals, then of those
    // parents, one generation per read, up to the great-grandparents (read
    // to know the farm holds them), walked to each listed animal's twelve
    // ancestors; then the texts of those ancestors alone.
    QHash<qint64, std::pair<qint64, qint64>> padres;
    {
        padres.reserve(qsizetype(animales.size()) * 3);
        QList<qint64> generacion = animales;
        QSet<qint64> siguiente;  // each once: many share a sire
        const auto anotar = [&](qint64 id, qint64 padre, qint64 madre) {
            padres.insert(id, {padre, madre});
            for (const qint64 p : {padre, madre})
                if (p != 0)
                    siguiente.insert(p);
        };
        // The parents not read yet make the next generation.
        const auto avanzar = [&] {
            generacion.clear();
            for (const qint64 p : siguiente)
                if (!padres.contains(p))
                    generacion << p;
            siguiente.clear();
        };
        int nivel = 0;
        if (fichas) {
            // The listed animals' parents come with their rows.
            for (const auto& [id, a] : *fichas)
                if (a.existe)
                    anotar(id, a.padre, a.madre);
            avanzar();
            nivel = 1;
        }
        for (; nivel < 4 && !generacion.isEmpty(); ++nivel) {
            const QString claves = db::fillKeyTable(c, u"GeneracionPedigri"_s, generacion);
            db::Statement st = c.prepare(
                u"SELECT IDAnimal, IDPadre, IDMadre FROM Animales WHERE IDAnimal IN (SELECT id FROM %1)"_s.arg(claves));
            while (st.next())
                anotar(st.int64(0), st.int64(1), st.int64(2));
            avanzar();
        }
    }
    // An ancestor counts when the farm holds it and every animal between;
    // a parent of 0 ends the line. Each generation from the one below, in
    // CAntepasado's order (PP, MP, PM, MM, PPP, MPP, ..., each path read
    // from the right: P the father, M the mother).
    struct Nodo {
        qint64 id = 0;
        const std::pair<qint64, qint64>* padres = nullptr;  // null: not held
    };
    const auto nodo = [&](qint64 id) {
        if (id == 0)
            return Nodo{};
        const auto it = padres.constFind(id);
        return it == padres.cend() ? Nodo{} : Nodo{id, &*it};
    };
    const auto padre = [&](const Nodo& n) { return n.padres ? nodo(n.padres->first) : Nodo{}; };
    const auto madre = [&](const Nodo& n) { return n.padres ? nodo(n.padres->second) : Nodo{}; };
    PedigrisLeidos r;
    QHash<qint64, int> lugares;  // each ancestor's place in r.textos
    r.lineas.reserve(qsizetype(animales.size()));
    for (const qint64 id : animales) {
        const Nodo animal = nodo(id);
        if (!animal.padres || r.lineas.contains(qint32(id)))
            continue;
        const Nodo p = padre(animal), m = madre(animal);
        const Nodo abuelos[4] = {padre(p), madre(p), padre(m), madre(m)};
        Nodo linea[12];
        for (int k = 0; k < 4; ++k) {
            linea[k] = abuelos[k];
            linea[4 + 2 * k] = padre(abuelos[k]);
            linea[5 + 2 * k] = madre(abuelos[k]);
        }
        std::array<int, 12> fila{};
        for (size_t k = 0; k < 12; ++k)
            if (linea[k].padres) {
                const auto it = lugares.constFind(linea[k].id);
                if (it != lugares.cend()) {
                    fila[k] = *it;
                } else {
                    fila[k] = int(r.textos.size());
                    lugares.insert(linea[k].id, fila[k]);
                    r.textos.emplace_back();
                    r.ids.push_back(linea[k].id);
                }
            }
        r.lineas.insert(qint32(id), fila);
    }
    if (!lugares.isEmpty()) {
        const QString claves = db::fillKeyTable(c, u"AncestrosPedigri"_s, lugares.keys());
        {
            db::Statement st = c.prepare(
                u"SELECT IDAnimal, Nombre, NumAsoc FROM Animales WHERE IDAnimal IN (SELECT id FROM %1)"_s.arg(claves));
            while (st.next()) {
                Ancestro& a = r.textos[size_t(lugares.value(st.int64(0)))];
                a.nombre = st.text(1);
                a.registro = st.text(2);
            }
        }
        if (conOrejeras)
            leerOrejeras(c, claves, lugares, r);
    }
    r.conOrejeras = conOrejeras;
    return r;
}

void LeerOrejeras(db::Connection& c, PedigrisLeidos& leidos)
{
    if (leidos.conOrejeras)
        return;
    leidos.conOrejeras = true;
    if (leidos.ids.size() < 2)
        return;  // no ancestor
    QHash<qint64, int> lugares;
    lugares.reserve(qsizetype(leidos.ids.size()));
    for (size_t i = 1; i < leidos.ids.size(); ++i)
        lugares.insert(leidos.ids[i], int(i));
    leerOrejeras(c, db::fillKeyTable(c, u"AncestrosPedigri"_s, lugares.keys()), lugares, leidos);
}

QHash<qint32, std::array<Ancestro, 12>> Pedigris(db::Connection& c, const QList<qint64>& animales,
                                                 const FichasListadas* fichas)
{
    const PedigrisLeidos leidos = LeerPedigris(c, animales, fichas);
    QHash<qint32, std::array<Ancestro, 12>> r;
    r.reserve(leidos.lineas.size());
    for (auto it = leidos.lineas.cbegin(); it != leidos.lineas.cend(); ++it) {
        std::array<Ancestro, 12> a;
        for (size_t k = 0; k < 12; ++k)
            a[k] = leidos.textos[size_t((*it)[k])];
        r.insert(it.key(), std::move(a));
    }
    return r;
}

QHash<qint32, Identificadores> IdentificadoresPorAnimal(db::Connection& c, const QString& claves)
{
    QHash<qint32, Identificadores> r;
    db::Statement st = c.prepare(u"SELECT IDAnimal, Orejera, CertificadoADN, Otra, IdentificacionNacional, Transponder "
                                 "FROM Identificacion WHERE IDAnimal IN (SELECT id FROM %1) ORDER BY IDAnimal, rowid"_s.arg(claves));
    while (st.next()) {
        const qint32 id = qint32(st.int64(0));
        if (!r.contains(id))
            r.insert(id, {st.text(1), st.text(2), st.text(3), st.text(4), st.text(5)});
    }
    return r;
}

namespace {

// IdentificadorPorAnimal's texts in key order, each animal's first row:
// the statement's own order, with no hash of the flock to build and sort.
std::vector<std::pair<qint32, QString>> identificadorEnOrden(db::Connection& c, const QString& claves, int cual)
{
    static const char* const kColumnas[] = {"Orejera", "CertificadoADN", "Otra", "IdentificacionNacional", "Transponder"};
    std::vector<std::pair<qint32, QString>> r;
    db::Statement st = c.prepare(u"SELECT IDAnimal, %2 FROM Identificacion WHERE IDAnimal IN (SELECT id FROM %1) "
                                 "ORDER BY IDAnimal, rowid"_s.arg(claves, QLatin1StringView(kColumnas[std::clamp(cual, 0, 4)])));
    while (st.next()) {
        const qint32 id = qint32(st.int64(0));
        if (r.empty() || r.back().first != id)
            r.emplace_back(id, st.text(1));
    }
    // A key beyond a whole number's range orders apart: by key, the first row kept.
    const auto porClave = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(r.begin(), r.end(), porClave)) {
        std::stable_sort(r.begin(), r.end(), porClave);
        r.erase(std::unique(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.first == b.first; }), r.end());
    }
    return r;
}

}  // namespace

QHash<qint32, QString> IdentificadorPorAnimal(db::Connection& c, const QString& claves, int cual)
{
    QHash<qint32, QString> r;
    for (auto& [id, texto] : identificadorEnOrden(c, claves, cual))
        r.insert(id, std::move(texto));
    return r;
}

std::optional<QString> DatosPaso::celdaPedigri(int codigo, qint32 id)
{
    if (!pedigris) {
        Carga carga(*this);
        // The ancestors' ear tags only once a column shows one.
        pedigris = LeerPedigris(c, animales, &fichas(), false);
        lineasPedigri.emplace(pedigris->lineas);
    }
    if (codigo % 3 == 1 && !pedigris->conOrejeras) {
        Carga carga(*this);
        LeerOrejeras(c, *pedigris);
    }
    // A gap in the pedigree is the empty text, never "-".
    const auto* it = lineasPedigri->buscar(id);
    if (!it)
        return QString();
    const Ancestro& a = pedigris->textos[size_t((*it)[size_t(codigo / 3)])];
    switch (codigo % 3) {
    case 0:
        return a.nombre;
    case 1:
        return a.orejera;
    default:
        return a.registro;
    }
}

std::optional<QString> DatosPaso::celdaIdentificacion(int codigo, qint32 id)
{
    // Each column reads its own identifier: a listing seldom shows them all.
    const int cual = codigo >= 0 && codigo <= 3 ? codigo : 4;
    auto& mapa = identificadores[size_t(cual)];
    if (!mapa) {
        Carga carga(*this);
        mapa.emplace(identificadorEnOrden(c, claves(), cual));
    }
    const auto* it = mapa->buscar(id);
    // Blanks alone are no identifier; a tab or a no-break space is one.
    if (!it || std::all_of(it->cbegin(), it->cend(), [](QChar ch) { return ch == u' '; }))
        return kGuion;
    return *it;
}

}  // namespace personalizado::calculo
