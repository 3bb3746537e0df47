#include "userlistings/calculo/DatosPaso.h"

#include "core/db/Connection.h"
#include "core/db/KeyTable.h"

#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <string_view>

using namespace Qt::StringLiterals;

namespace personalizado::calculo {

// Pedigree and identification: the values the pedigree work table would
// hold, walked in memory from one read of the animals' parents, then the
// ancestors' own texts, so the pass never rebuilds that table.

namespace {

// Each ancestor's path, the animal's parent last (P father, M mother).
const char* const kCaminos[12] = {"PP", "MP", "PM", "MM", "PPP", "MPP", "PMP", "MMP", "PPM", "MPM", "PMM", "MMM"};

}  // namespace

QHash<qint32, std::array<Ancestro, 12>> Pedigris(db::Connection& c, const QList<qint64>& animales,
                                                 const FichasListadas* fichas)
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
            sqlite3_stmt* raw = st.raw();
            while (st.next())
                anotar(sqlite3_column_int64(raw, 0), sqlite3_column_int64(raw, 1), sqlite3_column_int64(raw, 2));
            avanzar();
        }
    }
    std::vector<std::pair<qint32, std::array<qint64, 12>>> lineas;
    QSet<qint64> vistos;
    QSet<qint64> ancestros;  // each once: many share a sire
    for (const qint64 id : animales) {
        if (!vistos.contains(id) && padres.contains(id))
            vistos.insert(id);
        else
            continue;
        std::array<qint64, 12> fila{};
        for (int k = 0; k < 12; ++k) {
            // Up one generation per letter, from the right; a step through
            // an animal the farm does not hold ends the line.
            const std::string_view camino(kCaminos[k]);
            qint64 actual = id;
            bool linea = true;
            for (size_t i = camino.size(); i-- > 0 && linea;) {
                const auto it = padres.constFind(actual);
                if (it == padres.cend()) {
                    linea = false;
                    break;
                }
                actual = camino[i] == 'P' ? it->first : it->second;
                linea = actual != 0;
            }
            if (linea && padres.contains(actual)) {
                fila[size_t(k)] = actual;
                ancestros.insert(actual);
            }
        }
        lineas.emplace_back(qint32(id), fila);
    }
    QHash<qint64, Ancestro> textos;
    if (!ancestros.isEmpty()) {
        const QString claves = db::fillKeyTable(c, u"AncestrosPedigri"_s, ancestros.values());
        {
            db::Statement st = c.prepare(
                u"SELECT IDAnimal, Nombre, NumAsoc FROM Animales WHERE IDAnimal IN (SELECT id FROM %1)"_s.arg(claves));
            while (st.next())
                textos.insert(st.int64(0), {st.text(1), QString(), st.text(2)});
        }
        db::Statement st = c.prepare(
            u"SELECT IDAnimal, Orejera FROM Identificacion WHERE IDAnimal IN (SELECT id FROM %1) "
            "ORDER BY IDAnimal, rowid"_s.arg(claves));
        QSet<qint64> conOrejera;
        while (st.next())
            if (!conOrejera.contains(st.int64(0))) {
                conOrejera.insert(st.int64(0));
                textos[st.int64(0)].orejera = st.text(1);
            }
    }
    QHash<qint32, std::array<Ancestro, 12>> r;
    r.reserve(qsizetype(lineas.size()));
    for (const auto& [id, fila] : lineas) {
        std::array<Ancestro, 12> a;
        for (size_t k = 0; k < 12; ++k)
            if (fila[k] != 0)
                a[k] = textos.value(fila[k]);
        r.insert(id, std::move(a));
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

QHash<qint32, QString> IdentificadorPorAnimal(db::Connection& c, const QString& claves, int cual)
{
    static const char* const kColumnas[] = {"Orejera", "CertificadoADN", "Otra", "IdentificacionNacional", "Transponder"};
    QHash<qint32, QString> r;
    db::Statement st = c.prepare(u"SELECT IDAnimal, %2 FROM Identificacion WHERE IDAnimal IN (SELECT id FROM %1) "
                                 "ORDER BY IDAnimal, rowid"_s.arg(claves, QLatin1StringView(kColumnas[std::clamp(cual, 0, 4)])));
    while (st.next()) {
        const qint32 id = qint32(st.int64(0));
        if (!r.contains(id))
            r.insert(id, st.text(1));
    }
    return r;
}

std::optional<QString> DatosPaso::celdaPedigri(int codigo, qint32 id)
{
    if (!pedigris) {
        Carga carga(*this);
        pedigris = Pedigris(c, animales, &fichas());
    }
    // A gap in the pedigree is the empty text, never "-".
    const auto it = pedigris->constFind(id);
    if (it == pedigris->cend())
        return QString();
    const Ancestro& a = (*it)[size_t(codigo / 3)];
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
        mapa = IdentificadorPorAnimal(c, claves(), cual);
    }
    const auto it = mapa->constFind(id);
    if (it == mapa->cend() || QStringView(*it).trimmed().isEmpty())
        return kGuion;
    return *it;
}

}  // namespace personalizado::calculo
