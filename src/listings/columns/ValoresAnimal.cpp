#include "listings/columns/ValoresAnimal.h"

#include "core/db/Connection.h"
#include "core/db/Values.h"
#include "listings/columns/EventosListados.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados::inline columnas {

namespace {

// The day of a stored date ("yyyy-MM-dd", with or without a time), read
// straight from the statement: a whole flock is read at once.
QDate diaDe(const db::Statement& st, int col)
{
    if (st.cellType(col) != db::CellType::Text)
        return {};
    return st.diaIso(col).value_or(QDate());
}

}  // namespace

QString CalculeEdad(double meses)
{
    const double anios = std::floor(meses / 12.0);
    // A whole number of months keeps its exact remainder.
    const double resto = std::floor(meses - 12.0 * anios + 1e-9);
    const qint64 m = qint64(resto);
    return QString::number(qint64(anios)) + (m >= 10 ? u"."_s : u".0"_s) + QString::number(m);
}

double MesesDeEdad(const QString& texto)
{
    const QString t = texto.trimmed();
    const qsizetype punto = t.indexOf(u'.');
    bool ok = false;
    if (punto < 0) {
        const double v = t.toDouble(&ok);
        return ok ? v * 12.0 : 0.0;
    }
    const double anios = t.left(punto).toDouble(&ok);
    if (!ok)
        return 0.0;
    const double meses = t.mid(punto + 1).toDouble(&ok);
    return anios * 12.0 + (ok ? meses : 0.0);
}

AnimalCategoria LeerAnimalCategoria(const db::Statement& st, int desde)
{
    return {st.int32(desde), !st.isNull(desde + 1), st.int32(desde + 1), diaDe(st, desde + 2),
            diaDe(st, desde + 3), st.int32(desde + 4)};
}

namespace {

// The categories of the animals `leer` hands to its argument, each as
// LeerAnimalCategoria reads it.
std::vector<std::pair<qint32, QString>>
categoriasDe(db::Connection& c, const QDate& proyeccion, const QDate& final, const QString& claves,
             EventosListados* eventos,
             const std::function<void(const std::function<void(const AnimalCategoria&)>&)>& leer,
             const PasoCategoria& paso, const std::function<void(int)>& alPaso)
{
    const auto enPaso = [&](int n) {
        if (alPaso)
            alPaso(n);
    };
    // A read gone on past or left at the handler: its test counts as passed.
    auto leerPaso = [&](const std::function<void()>& leerSet) {
        if (!paso) {
            leerSet();
            return true;
        }
        return paso(leerSet);
    };
    // The labels' maximum ages; without them no label holds.
    QHash<QString, int> etiquetas;
    bool conEtiquetas = true;
    enPaso(5);
    if (!leerPaso([&] {
            etiquetas.clear();
            db::Statement st = c.prepare(u"SELECT Etiqueta, Maxima FROM Categorias"_s);
            while (st.next())
                // The maximum age read as a whole number, halves to the even neighbour.
                etiquetas.insert(st.value(0).toString().toLower(), int(std::nearbyint(st.value(1).toDouble())));
        })) {
        etiquetas.clear();
        conEtiquetas = false;
    }
    auto maxima = [&](const QString& e) { return etiquetas.value(e.toLower(), 0); };
    const int hLact = maxima(u"Hembra Lactante"_s), hC1 = maxima(u"Hembra Crecimiento I"_s),
              hC2 = maxima(u"Hembra Crecimiento II"_s);
    const int mLact = maxima(u"Macho Lactante"_s), mC1 = maxima(u"Macho Crecimiento I"_s),
              mC2 = maxima(u"Macho Crecimiento II"_s);

    // The animals first: their ages tell whether any needs its weaning
    // (the young) or its calvings (the grown females) at all.
    struct Fila {
        qint32 id;
        bool conDatos, hembra, reproductor;
        qint64 edad;
    };
    std::vector<Fila> filas;
    bool conDestete = false, conParto = false;
    // Sex (Null: no data), birth and exit days, breeder flag, each as
    // LeerAnimalCategoria reads them.
    enPaso(1);
    leer([&](const AnimalCategoria& a) {
        Fila f{a.id, false, false, false, 0};
        if (a.conSexo && a.nacimiento.isValid()) {
            const QDate referencia = a.salida.isValid() ? a.salida : proyeccion;
            f.conDatos = true;
            f.edad = qint64(std::floor(double(a.nacimiento.daysTo(referencia)) / kDiasMes));
            f.hembra = a.sexo != 0;
            f.reproductor = a.rep != 0;
            conDestete = conDestete || f.edad < (f.hembra ? hLact : mLact);
            conParto = conParto || (f.hembra && f.edad >= hLact && f.edad >= hC1 && f.edad >= hC2);
        }
        filas.push_back(f);
    });

    // The weaned and the calved by the end date, each from one read of its
    // table's animal index, rather than two look-ups per animal.
    const QString de = claves.isEmpty() ? QString() : u" AND IDAnimal IN (SELECT id FROM %1)"_s.arg(claves);
    const QDate fin = final.addDays(1);  // a stored time of day never hides the day
    auto conjunto = [&](bool hace, const QString& sql) {
        QSet<qint32> ids;
        if (!hace)
            return ids;
        db::Statement st = c.prepare(sql);
        st.bind(1, fin);
        while (st.next())
            ids.insert(st.int32(0));
        return ids;
    };
    enPaso(4);
    QSet<qint32> destetados;
    const bool todosDestetados = !leerPaso([&] {
        destetados = conjunto(conDestete, u"SELECT DISTINCT IDAnimal FROM Destetes WHERE Fecha < ?1"_s + de);
    });
    // The calved from the shared read of the calvings as the statement
    // judges them: a number above 0 or any text or blob (which sort after
    // numbers), dated before the day. A fractional number is left to it.
    std::optional<QSet<qint32>> leidas;
    if (conParto && eventos && !claves.isEmpty() && fin.isValid()) {
        const QString limite = db::dateText(fin);
        leidas.emplace();
        for (const PartoListado& x : eventos->Partos()) {
            if (x.numero.tipo == kTipoReal) {
                leidas.reset();
                break;
            }
            if (!x.numero.nulo() && (x.numero.tipo != kTipoEntero || x.numero.valor > 0) &&
                AntesDelDia(x.fecha, limite))
                leidas->insert(x.animal);
        }
    }
    QSet<qint32> paridas;
    const bool todasParidas = !leerPaso([&] {
        paridas = leidas ? *leidas
                         : conjunto(conParto, u"SELECT DISTINCT IDAnimal FROM Partos WHERE IDParto > 0 AND Fecha < ?1"_s + de);
    });

    // The ten categories' names, looked up once rather than per animal. A
    // label or a name that cannot be read gives the empty text, as a label
    // the table lacks does.
    QHash<QString, QString> nombresLeidos;
    enPaso(6);
    if (!conEtiquetas || !leerPaso([&] {
            nombresLeidos.clear();
            db::Statement st = c.prepare(u"SELECT Etiqueta, Nombre FROM Categorias"_s);
            while (st.next())
                nombresLeidos.insert(st.value(0).toString().toLower(), st.value(1).toString());
        }))
        nombresLeidos.clear();
    auto nombre = [&](const QString& e) { return nombresLeidos.value(e.toLower()); };
    enum Etiqueta { kHLactante, kHCrecimiento1, kHCrecimiento2, kVaca, kNovilla, kMLactante, kMCrecimiento1,
                    kMCrecimiento2, kToro, kCeba };
    const QString nombres[] = {nombre(u"Hembra Lactante"_s), nombre(u"Hembra Crecimiento I"_s),
                               nombre(u"Hembra Crecimiento II"_s), nombre(u"Vaca"_s), nombre(u"Novilla Vientre"_s),
                               nombre(u"Macho Lactante"_s), nombre(u"Macho Crecimiento I"_s),
                               nombre(u"Macho Crecimiento II"_s), nombre(u"Toro"_s), nombre(u"Macho Ceba"_s)};
    const QString sinDatos = u"  -"_s;

    std::vector<std::pair<qint32, QString>> r;
    r.reserve(filas.size());
    for (const Fila& f : filas) {
        const qint32 id = f.id;
        if (!f.conDatos) {
            r.emplace_back(id, sinDatos);
            continue;
        }
        const qint64 edad = f.edad;
        Etiqueta etiqueta;
        if (f.hembra) {
            if (edad < hLact)
                etiqueta = todosDestetados || destetados.contains(id) ? kHCrecimiento1 : kHLactante;
            else if (edad < hC1)
                etiqueta = kHCrecimiento1;
            else if (edad < hC2)
                etiqueta = kHCrecimiento2;
            else
                etiqueta = todasParidas || paridas.contains(id) ? kVaca : kNovilla;
        } else {
            if (edad < mLact)
                etiqueta = todosDestetados || destetados.contains(id) ? kMCrecimiento1 : kMLactante;
            else if (edad < mC1)
                etiqueta = kMCrecimiento1;
            else if (edad < mC2)
                etiqueta = kMCrecimiento2;
            else
                etiqueta = f.reproductor ? kToro : kCeba;
        }
        r.emplace_back(id, nombres[etiqueta]);
    }
    // By animal, an animal read twice keeping its later row.
    const auto porAnimal = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(r.cbegin(), r.cend(), porAnimal))
        std::stable_sort(r.begin(), r.end(), porAnimal);
    size_t n = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        if (n > 0 && r[n - 1].first == r[i].first)
            --n;
        if (n != i)
            r[n] = std::move(r[i]);
        ++n;
    }
    r.resize(n);
    return r;
}

}  // namespace

std::vector<std::pair<qint32, QString>> CategoriasEnOrden(db::Connection& c, const QDate& proyeccion, const QDate& final,
                                                          const QString& claves, EventosListados* eventos,
                                                          const PasoCategoria& paso,
                                                          const std::function<void(int)>& alPaso)
{
    return categoriasDe(c, proyeccion, final, claves, eventos, [&](const auto& anotar) {
        if (eventos && !claves.isEmpty() && eventos->AnimalesLeidos()) {
            // The key table's own rows, already read for another family: the
            // held ones, in key order as the statement gives them.
            const auto dia = [](const FechaLeida& x) { return x.tipo == kTipoTexto ? x.dia : QDate(); };
            for (const AnimalListado& a : eventos->Animales())
                if (a.existe)
                    anotar({a.id, !a.sexo.nulo(), qint32(a.sexo.valor), dia(a.nacimiento), dia(a.salida),
                            qint32(a.rep.valor)});
            return;
        }
        // The term lets the read come from the flock's covering index alone;
        // the key is always a whole number, so it leaves no row out.
        db::Statement st = c.prepare(
            u"SELECT a.IDAnimal, a.Sexo, a.Nacimiento, a.FechaDeSalida, a.Rep FROM Animales a "
            "WHERE typeof(a.IDAnimal) = 'integer'"_s +
            (claves.isEmpty() ? QString() : u" AND a.IDAnimal IN (SELECT id FROM %1)"_s.arg(claves)));
        while (st.next())
            anotar(LeerAnimalCategoria(st, 0));
    }, paso, alPaso);
}

std::vector<std::pair<qint32, QString>> CategoriasEnOrden(db::Connection& c, const QDate& proyeccion, const QDate& final,
                                                          const std::vector<AnimalCategoria>& animales,
                                                          const QString& claves, const PasoCategoria& paso,
                                                          const std::function<void(int)>& alPaso)
{
    return categoriasDe(
        c, proyeccion, final, claves, nullptr,
        [&](const auto& anotar) {
            for (const AnimalCategoria& a : animales)
                anotar(a);
        },
        paso, alPaso);
}

QHash<qint32, QString> Categorias(db::Connection& c, const QDate& proyeccion, const QDate& final, const QString& claves)
{
    QHash<qint32, QString> r;
    for (auto& [id, categoria] : CategoriasEnOrden(c, proyeccion, final, claves))
        r.insert(id, std::move(categoria));
    return r;
}

QHash<qint32, double> UltimosPesos(db::Connection& c, const QDate& fecha)
{
    QHash<qint32, double> r;
    // One look-up per animal on the (IDAnimal, Fecha) index inside one
    // statement; of two weighings on the latest day the first written counts.
    db::Statement st = c.prepare(
        u"SELECT a.IDAnimal, (SELECT p.Peso FROM Pesajes p WHERE p.IDAnimal = a.IDAnimal AND p.Fecha < ?1 "
        "AND p.Peso IS NOT NULL ORDER BY p.Fecha DESC, p.rowid LIMIT 1) FROM Animales a"_s);
    st.bind(1, fecha.addDays(1));
    while (st.next())
        if (!st.isNull(1))
            r.insert(st.int32(0), st.real(1));
    return r;
}

}  // namespace basListados::columnas
