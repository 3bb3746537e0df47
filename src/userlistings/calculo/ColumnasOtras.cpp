#include "userlistings/calculo/DatosPaso.h"

#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SqlFunctions.h"
#include "records/RegistroComun.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace personalizado::calculo {

// Breeds and the animal's value.

namespace {

struct Composicion {
    std::array<qint64, 8> v;
    bool operator==(const Composicion& o) const { return v == o.v; }
};
size_t qHash(const Composicion& k, size_t semilla = 0) { return qHashRange(k.v.cbegin(), k.v.cend(), semilla); }

// RazasPorAnimal's texts in key order, each animal once: a read in key
// order gives them so, with no hash of the flock to build and sort.
std::vector<std::pair<qint32, QString>> razasEnOrden(db::Connection& c, const QString& claves,
                                                     const FichasListadas* fichas)
{
    // The breeds' short names by key: a farm has a handful, read once
    // rather than joined four times per composition. A slot's breed is
    // named only when its key is stored as a whole number, as the join
    // on the breed's own key matches it.
    QHash<qint64, qint64> lugares;  // key → place in `nombres`
    QStringList nombres;
    {
        db::Statement st = c.prepare(u"SELECT IDRaza, NombreCorto FROM Razas"_s);
        while (st.next()) {
            lugares.insert(st.int64(0), nombres.size());
            nombres << st.text(1);
        }
    }
    // `claves`: a key table, or a parenthesised set of numbers. A key
    // table's read states the term the covering index is partial on (its
    // keys are whole numbers: only a whole number stored equals one).
    const QString donde = claves.isEmpty()          ? QString()
                          : claves.startsWith(u'(') ? u" WHERE ra.IDAnimal IN %1"_s.arg(claves)
                                                    : u" WHERE ra.IDAnimal IN (SELECT id FROM %1) "
                                                      "AND typeof(ra.IDAnimal) = 'integer'"_s.arg(claves);
    // The key table's own rows tell which of its animals the farm holds;
    // any other set asks Animales.
    const bool conFichas = fichas && !claves.isEmpty() && !claves.startsWith(u'(');
    auto existe = [&](qint32 id) {
        const auto it = std::lower_bound(fichas->cbegin(), fichas->cend(), id,
                                         [](const auto& f, qint32 k) { return f.first < k; });
        return it != fichas->cend() && it->first == id && it->second.existe;
    };
    db::Statement st = c.prepare(u"SELECT ra.IDAnimal, ra.Num1, ra.Den1, ra.Num2, ra.Den2, ra.Num3, ra.Den3, "
                                 "ra.Num4, ra.Den4, ra.IDRaza1, ra.IDRaza2, ra.IDRaza3, ra.IDRaza4, ra.rowid "
                                 "FROM RazaAnimales ra"_s +
                                 (conFichas ? QString() : u" JOIN Animales a ON a.IDAnimal = ra.IDAnimal"_s) + donde);
    std::vector<std::pair<qint32, QString>> v;
    QHash<qint32, QString> r;  // once the read leaves key order
    // Compositions repeat across a flock: each distinct one written once,
    // from the few percentages of a few breeds each also written once.
    QHash<Composicion, QString> textos;
    QHash<std::pair<qint64, qint64>, QString> piezas;
    // Each slot's percentage and breed's place (-1 unnamed, -2 an empty slot).
    auto composicion = [&] {
        Composicion clave{{0, -2, 0, -2, 0, -2, 0, -2}};
        for (int i = 0; i < 4; ++i) {
            const double num = st.real(1 + 2 * i);
            const double den = st.real(2 + 2 * i);
            if (!(num > 0) || den == 0)
                continue;
            clave.v[size_t(2 * i)] = registro::RedondearPar(num / den * 100);
            clave.v[size_t(2 * i + 1)] = st.cellType(9 + i) == db::CellType::Integer
                                             ? lugares.value(st.int64(9 + i), -1)
                                             : -1;
        }
        return clave;
    };
    qint32 anterior = 0;
    bool primera = true, enOrden = true;
    struct Elegida {
        qint32 id;
        qint64 fila;
        Composicion clave;
    };
    std::optional<Elegida> elegida;  // the current animal's row that counts
    auto escribir = [&](const Elegida& e) {
        auto t = textos.constFind(e.clave);
        if (t == textos.cend()) {
            QString texto;
            for (int i = 0; i < 4; ++i) {
                const qint64 nombre = e.clave.v[size_t(2 * i + 1)];
                if (nombre == -2)
                    continue;
                if (i > 0)
                    texto += u' ';
                const std::pair<qint64, qint64> parte{e.clave.v[size_t(2 * i)], nombre};
                auto pieza = piezas.constFind(parte);
                if (pieza == piezas.cend())
                    pieza = piezas.insert(parte, QString::number(parte.first) + u"% "_s +
                                                     (nombre < 0 ? QString() : nombres.at(qsizetype(nombre))));
                texto += *pieza;
            }
            t = textos.insert(e.clave, texto);
        }
        if (enOrden)
            v.emplace_back(e.id, *t);
        else
            r.insert(e.id, *t);
    };
    while (st.next()) {
        const qint32 id = st.int32(0);
        const qint64 fila = st.int64(13);
        // The animal's first row in entry order, as the single look-up
        // reads it. In key order an animal's rows come together; the
        // covering index gives them in its own order, so the lowest rowid
        // of the run counts.
        if (!primera && id == anterior) {
            if (elegida && elegida->id == id && fila < elegida->fila)
                *elegida = {id, fila, composicion()};
            continue;
        }
        if (elegida) {
            escribir(*elegida);
            elegida.reset();
        }
        if (enOrden && !primera && id < anterior) {
            enOrden = false;
            for (auto& [k, t] : v)
                r.insert(k, std::move(t));
            v.clear();
        }
        if (!enOrden && r.contains(id))
            continue;
        primera = false;
        anterior = id;
        if (conFichas && !existe(id))
            continue;
        elegida = Elegida{id, fila, composicion()};
    }
    if (elegida)
        escribir(*elegida);
    if (!enOrden) {
        v.reserve(size_t(r.size()));
        for (auto it = r.begin(); it != r.end(); ++it)
            v.emplace_back(it.key(), std::move(it.value()));
        std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    return v;
}

}  // namespace

QHash<qint32, QString> RazasPorAnimal(db::Connection& c, const QString& claves, const FichasListadas* fichas)
{
    QHash<qint32, QString> r;
    for (auto& [id, t] : razasEnOrden(c, claves, fichas))
        r.insert(id, std::move(t));
    return r;
}

void DatosPaso::leerPadres()
{
    if (padresLeidos)
        return;
    padresLeidos = true;
    Carga carga(*this);
    db::Statement st = c.prepare(
        u"SELECT IDAnimal, IDPadre, IDMadre FROM Animales WHERE IDAnimal IN (SELECT id FROM %1)"_s.arg(claves()));
    while (st.next())
        padres.insert(qint32(st.int64(0)), {st.int64(1), st.int64(2)});
}

std::optional<QString> DatosPaso::celdaRaza(int codigo, qint32 id)
{
    // The listed animals' own, or their parents' (each read when a column asks).
    auto& mapa = codigo == 0 ? razas : razasPadres;
    if (!mapa) {
        Carga carga(*this);
        mapa.emplace(codigo == 0 ? razasEnOrden(c, claves(), &fichas())
                                 : razasEnOrden(c, u"(SELECT IDPadre FROM Animales WHERE IDAnimal IN (SELECT id FROM %1) "
                                               "UNION SELECT IDMadre FROM Animales WHERE IDAnimal IN "
                                               "(SELECT id FROM %1))"_s.arg(claves()), nullptr));
    }
    auto de = [&](qint64 animal) {
        const QString t = mapa->value(qint32(animal));
        return t.isEmpty() ? kGuion : t;
    };
    if (codigo == 0)
        return de(id);
    leerPadres();
    const auto it = padres.constFind(id);
    const qint64 padre = it == padres.cend() ? 0 : (codigo == 1 ? it->first : it->second);
    return padre > 0 ? de(padre) : kGuion;
}

std::optional<QString> DatosPaso::celdaValor(qint32 id)
{
    // A failed load is loaded again when the handler retries the same cell;
    // once it went on to another cell the table stays as far as it was read.
    if (valorFalloEn && *valorFalloEn != id)
        valorFalloEn.reset();
    if (!valorLeido || valorFalloEn) {
        Carga carga(*this);
        valorFalloEn.reset();
        try {
            // An empty age, value or sex in the parameters is the handler's.
            basListados::CargarTablaValorPorEdad(c, periodo.proyeccion, tablaValor);
        } catch (const db::Error& e) {
            valorFalloEn = id;
            fallo = Fallo{e.number, e.description};
        }
        if (!valorLeido) {
            // A Null sex is valued as a male.
            QHash<qint32, std::pair<QDate, bool>> leidos;
            for (const auto& [id, a] : fichas())
                if (a.existe)
                    leidos.insert(id, {a.nacimiento, a.hembra()});
            nacimientos = PorAnimal(leidos);
        }
        valorLeido = true;
        if (valorFalloEn)
            return std::nullopt;
    }
    const auto* it = nacimientos.buscar(id);
    if (!it)
        return std::nullopt;
    if (!it->first.isValid()) {
        // No birth date: no age to value.
        fallo = Fallo{ControlErrores::Err::UsoNoValidoDeNull, QStringLiteral("Uso no válido de Null")};
        return std::nullopt;
    }
    // The values are the table's bands': each written once.
    const double v = basListados::ValorPorEdad(it->first, periodo.proyeccion, it->second, tablaValor);
    return textosValor.texto(v, [](double x) { return db::formatNumber(x, u"General Number"); });
}

}  // namespace personalizado::calculo
